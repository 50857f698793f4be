#include "calc/thread_dial.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

GearTrain Simple(std::int32_t a, std::int32_t d) {
  return {TrainKind::kSimple, a, 0, 0, d, 0, 0};
}

GearTrain Compound(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return {TrainKind::kCompound, a, b, c, d, 0, 0};
}

// Printed plates, each row the thread's TPI as a simple train on the lathe's leadscrew
// (driven over driver = thread TPI / leadscrew TPI), and what the dial truly allows.
struct PlateCase {
  const char* what;
  GearTrain train;
  ThreadDial dial;
  const char* kludge;
  const char* verdict;
};

const ThreadDial kDial16x8{{16}, 8};

TEST(ThreadDial, PrintedPlatesAndTrains) {
  const std::vector<PlateCase> cases{
      // A 12-inch lathe, 8 TPI leadscrew, 16-tooth dial, 8 lines: its plate says 4 TPI
      // engages anywhere, but 4 TPI is 2 pitches a lead, so only the lines are safe.
      {"8 TPI ls, 4 TPI", Simple(4, 8), kDial16x8, "1", "any line"},
      {"8 TPI ls, 8 TPI", Simple(8, 8), kDial16x8, "1", "anywhere"},
      {"8 TPI ls, 16 TPI", Simple(16, 8), kDial16x8, "1", "anywhere"},
      {"8 TPI ls, 12 TPI", Simple(12, 8), kDial16x8, "1", "any line"},
      {"8 TPI ls, 20 TPI", Simple(20, 8), kDial16x8, "1", "any line"},
      {"8 TPI ls, 10 TPI", Simple(10, 8), kDial16x8, "1", "every 2 lines"},
      {"8 TPI ls, 14 TPI", Simple(14, 8), kDial16x8, "1", "every 2 lines"},
      {"8 TPI ls, 13 TPI", Simple(13, 8), kDial16x8, "1", "every 4 lines"},
      {"8 TPI ls, 9 TPI", Simple(9, 8), kDial16x8, "1", "every 4 lines"},
      {"8 TPI ls, 11½ TPI", Compound(23, 20, 40, 8), kDial16x8, "1", "one line"},
      {"8 TPI ls, 4½ TPI", Compound(9, 20, 40, 8), kDial16x8, "1", "one line"},
      // A 4 TPI leadscrew, 16-tooth dial with 4 numbered and 4 plain lines.
      {"4 TPI ls, 8 TPI", Simple(8, 4), kDial16x8, "1", "anywhere"},
      {"4 TPI ls, 6 TPI", Simple(6, 4), kDial16x8, "1", "any line"},
      {"4 TPI ls, 7 TPI", Simple(7, 4), kDial16x8, "1", "every 2 lines"},
      {"4 TPI ls, 3½ TPI", Compound(7, 20, 40, 4), kDial16x8, "1", "every 4 lines"},
      {"4 TPI ls, 2¼ TPI", Compound(9, 20, 80, 4), kDial16x8, "1", "one line"},
      // An inexact train, 1.5 mm from 8 TPI without a 127: 36·60/(34·30) = 36/17 leads a
      // pitch, near 127/60 but not equal, so no mark comes back to the groove.
      {"inexact 1.5 mm", Compound(36, 60, 34, 30), kDial16x8, "1", "keep closed"},
      // Exact 1.5 mm through a 127 on an inch leadscrew: 127/60, whole leads only every 60
      // pitches, which no 16-tooth dial shows.
      {"1.5 mm through 127", Compound(127, 20, 30, 40), kDial16x8, "1", "keep closed"},
      {"1.5 mm through 127, 120T dial",
       Compound(127, 20, 30, 40),
       {{120}, 8},
       "1",
       "every 4 lines"},
      {"127 cancelled", Compound(127, 40, 127, 40), kDial16x8, "1", "anywhere"},
      // The kludge factor of a box multiplies the TPI: 13 TPI from a 26/8 train at 0.5.
      {"kludge 2, 13 TPI", Simple(13, 16), kDial16x8, "2", "every 4 lines"},
      {"kludge 0.5", Simple(26, 8), kDial16x8, "0.5", "every 4 lines"},
      {"kludge 0,5", Simple(26, 8), kDial16x8, "0,5", "every 4 lines"},
      {"kludge not a plain decimal", Simple(8, 8), kDial16x8, "1e0", "keep closed"},
      // Several dial gears: 7 TPI on a 4 TPI leadscrew is 4 pitches in 7 leads, b = 4.
      {"several gears",
       Simple(7, 4),
       {{14, 15, 16}, 1},
       "1",
       "14T keep closed; 15T keep closed; 16T any line"},
      {"several gears, b=2", Simple(6, 4), {{14, 16}, 2}, "1", "14T one line; 16T any line"},
      {"several gears, b=7", Simple(4, 7), {{14, 16}, 2}, "1", "14T any line; 16T keep closed"},
  };
  for (const PlateCase& c : cases) {
    EXPECT_EQ(DialText(c.dial, c.kludge, c.train), c.verdict) << c.what;
  }
}

// A narrow column's verdict: one gear's words as they are, several gears' as letters.
TEST(ThreadDial, ShortTextGivesEachGearsVerdictAsALetter) {
  struct ShortCase {
    const char* what;
    GearTrain train;
    ThreadDial dial;
    const char* text;
  };
  const ShortCase cases[] = {
      {"one gear keeps its words", Simple(7, 4), {{16}, 8}, "every 2 lines"},
      {"several gears", Simple(7, 4), {{14, 15, 16}, 1}, "14:C 15:C 16:L"},
      {"one line and any line", Simple(6, 4), {{14, 16}, 2}, "14:O 16:L"},
      {"every 4 lines", Compound(127, 20, 30, 40), {{120, 16}, 8}, "120:4L 16:C"},
      {"anywhere", Simple(8, 8), {{14, 16}, 2}, "14:A 16:A"},
  };
  for (const ShortCase& c : cases) {
    EXPECT_EQ(DialShortText(c.dial, "1", c.train), c.text) << c.what;
  }
  EXPECT_EQ(DialShortLegend(),
            "A anywhere, L any line, O one line, KL every K lines, C keep closed");
}

// The rule against a walk over the dial: line j is safe when every time the dial shows it
// (j·s + r·T pitches after the first pass, for every turn r) the pitches are whole leads.
std::string BruteForceVerdict(std::uint64_t p, std::uint64_t q, std::int32_t teeth,
                              std::int32_t lines) {
  const auto safeAt = [&](std::uint64_t pitches) { return pitches * p % q == 0; };
  if (safeAt(1)) return "anywhere";
  const auto spacing = static_cast<std::uint64_t>(teeth / lines);
  std::vector<bool> safe;
  for (std::int32_t j = 0; j < lines; ++j) {
    bool always = true;
    for (std::uint64_t r = 0; r < q; ++r) {
      always = always && safeAt(static_cast<std::uint64_t>(j) * spacing +
                                r * static_cast<std::uint64_t>(teeth));
    }
    safe.push_back(always);
  }
  if (!safe[0]) return "keep closed";
  std::int32_t every = lines;
  for (std::int32_t j = 1; j < lines; ++j) {
    if (safe[static_cast<std::size_t>(j)]) {
      every = j;
      break;
    }
  }
  for (std::int32_t j = 0; j < lines; ++j) {
    EXPECT_EQ(safe[static_cast<std::size_t>(j)], j % every == 0);
  }
  return every == 1       ? "any line"
         : every == lines ? "one line"
                          : "every " + std::to_string(every) + " lines";
}

TEST(ThreadDial, AgreesWithAWalkOverTheDial) {
  for (std::uint64_t p = 1; p <= 40; ++p) {
    for (std::uint64_t q = 1; q <= 40; ++q) {
      if (std::gcd(p, q) != 1) continue;
      for (const auto& [teeth, lines] :
           {std::pair{16, 8}, std::pair{16, 4}, std::pair{15, 5}, std::pair{24, 6},
            std::pair{32, 8}, std::pair{14, 7}, std::pair{20, 1}}) {
        EXPECT_EQ(DialVerdictText(JudgeDial({p, q}, teeth, lines)),
                  BruteForceVerdict(p, q, teeth, lines))
            << p << "/" << q << " on " << teeth << "T, " << lines << " lines";
      }
    }
  }
}

TEST(ThreadDial, UnevenGearIsNamed) {
  EXPECT_EQ(UnevenDialGear({{14, 16}, 2}), std::nullopt);
  EXPECT_EQ(UnevenDialGear({{16, 15, 14}, 2}), 15);
  EXPECT_EQ(UnevenDialGear({{16}, 0}), 16);
  EXPECT_EQ(UnevenDialGear({{0}, 1}), 0);
}

TEST(ThreadDial, ExactDecimals) {
  EXPECT_EQ(ExactDecimal("2"), (ExactRatio{2, 1}));
  EXPECT_EQ(ExactDecimal("1.25"), (ExactRatio{5, 4}));
  EXPECT_EQ(ExactDecimal("0,20"), (ExactRatio{1, 5}));
  EXPECT_EQ(ExactDecimal(".5"), (ExactRatio{1, 2}));
  for (const char* bad : {"", "0", "0.0", "-1", "1.2.3", "1e3", " 1", "99999999999999999999"}) {
    EXPECT_EQ(ExactDecimal(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace kestrova
