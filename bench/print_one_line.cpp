// The yardstick for kestrova-calc as a whole process: a C++ program that prints one line.
//   farm-bench -n 30 --vs build/release/bench/print_one_line -- build/release/cli/kestrova-calc
#include <iostream>

int main() {
  std::cout << "Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0\n";
}
