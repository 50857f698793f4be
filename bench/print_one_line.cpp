// The yardstick for kestrova-calc as a whole process: a C++ program that prints one line.
//   hyperfine -N --warmup 20 build/release/cli/kestrova-calc build/release/bench/print_one_line
#include <iostream>

int main() {
  std::cout << "Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0\n";
}
