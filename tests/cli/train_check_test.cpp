#include "cli/train_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calc/entry_texts.h"

namespace kestrova {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Lathe LatheOf(const std::string& leadscrew, bool metric, const std::string& kludge) {
  EntryTexts entries{leadscrew, "", "1", kludge, {}, metric, false};
  entries.gears.fill("0");
  const std::vector<std::string> onHand = {"20", "24", "30", "40", "50", "60", "25"};
  std::copy(onHand.begin(), onHand.end(), entries.gears.begin());
  return ReadLathe(entries, '.');
}

struct CutCase {
  std::string leadscrew;
  bool metric;
  std::string kludge;
  std::vector<int> teeth;
  std::string heading;
  std::string cuts;
};

// Worked by hand: TPI = lead TPI · A·B / (C·D), pitch = 25.4 mm / TPI.
TEST(TrainCheck, CutsWhatTheTrainCuts) {
  const std::vector<CutCase> cases = {
      // 8 · 40/20
      {"8", false, "1", {40, 20}, "Train 40 20 (simple: A D)", "Cuts 16 TPI, pitch 1.587 mm"},
      // 25.4/3 TPI · 50·40/(60·25): pitch 3 · 60·25/(50·40) = 2.25 mm
      {"3",
       true,
       "1",
       {50, 40, 60, 25},
       "Train 50 40 60 25 (compound: A B C D)",
       "Cuts 11.28 TPI, pitch 2.25 mm"},
      // 8 · kludge 2 · 20/40
      {"8", false, "2", {20, 40}, "Train 20 40 (simple: A D)", "Cuts 8 TPI, pitch 3.175 mm"},
      // a gear not on hand is said so
      {"8",
       false,
       "1",
       {127, 20},
       "Train 127 20 (simple: A D), not all of them among the gears "
       "on hand",
       "Cuts 50.8 TPI, pitch 0.5 mm"},
      // 8 · 60·50·40/(24·25·20) = 80 TPI
      {"8",
       false,
       "1",
       {60, 50, 40, 24, 25, 20},
       "Train 60 50 40 24 25 20 (three pairs: A B E C D F)",
       "Cuts 80 TPI, pitch 0.317 mm"},
  };
  for (const CutCase& each : cases) {
    const auto lines = Lines(CheckTrain(LatheOf(each.leadscrew, each.metric, each.kludge),
                                        std::nullopt, each.teeth, '.'));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], each.heading);
    EXPECT_EQ(lines[1], each.cuts);
    EXPECT_EQ(lines[2],
              "Nearest catalogue threads (error in %; lead error; longest engagement within 6g "
              "or 2A, the share of it the lead error takes over the normal one, ✓ when at most "
              "50 %):");
    EXPECT_EQ(lines.size(), 3 + kCheckedThreads) << "no geometry, no fit lines";
  }
}

TEST(TrainCheck, NearestThreadsFirstWithTheWindowsErrorText) {
  const auto lines = Lines(CheckTrain(LatheOf("8", false, "1"), std::nullopt, {60, 40}, ','));
  // 12 TPI exactly; the next nearest the pipe threads' 11.5 TPI: (12 - 11.5) / 11.5, 4.347 %
  // as the window writes it; then 2 mm, 12.7 TPI: (12.7 - 12) / 12.7 = 5.511 %.
  EXPECT_EQ(lines[1], "Cuts 12 TPI, pitch 2,116 mm");
  EXPECT_TRUE(lines[3].starts_with("  12 TPI  error 0  ")) << lines[3];
  EXPECT_TRUE(
      lines[4].starts_with("  11,5 TPI  error 4,347  lead -1058,3 µm/in (-41,67 thou)  "
                           "1-11.5 NPT, "))
      << lines[4];
  EXPECT_TRUE(lines[5].starts_with("  2 mm  error 5,511  lead ")) << lines[5];
  EXPECT_NE(lines[5].find("  M14, "), std::string::npos) << lines[5];
}

// 36 60 32 32 cuts 1.5 mm 0.344 % coarse: 86.4 µm over 25 mm. Of the 1.5 mm threads M12x1.5
// (6g Td2 140 µm, normal engagement up to 16 mm) takes the largest share: 0.003456·16·√3 /
// 0.140 = 68.4 %, more than half, and its lead error takes the whole 140 µm at 23.4 mm. At a
// lead share of 70 % it keeps its class; within 4h (90 µm) it takes 106.3 %, shown
// rounded up.
TEST(TrainCheck, LeadErrorAndEngagementByTheClassesAsked) {
  const auto lines =
      Lines(CheckTrain(LatheOf("8", false, "1"), std::nullopt, {36, 60, 32, 32}, '.'));
  EXPECT_TRUE(
      lines[3].starts_with("  1.5 mm  error 0.344  lead +86.4 µm/25 mm  engagement "
                           "23.4 mm, 69 % ✗ (M12x1.5)  M10, "))
      << lines[3];
  chart::ToleranceSettings loose;
  loose.leadSharePercent = 70;
  const auto within =
      Lines(CheckTrain(LatheOf("8", false, "1"), std::nullopt, {36, 60, 32, 32}, ',', loose));
  EXPECT_NE(within[2].find("✓ when at most 70 %"), std::string::npos) << within[2];
  EXPECT_NE(within[3].find("engagement 23,4 mm, 69 % ✓ (M12x1.5)"), std::string::npos) << within[3];
  chart::ToleranceSettings tolerance;
  tolerance.metric = chart::ParseToleranceClass("4h").value();
  const auto strict =
      Lines(CheckTrain(LatheOf("8", false, "1"), std::nullopt, {36, 60, 32, 32}, '.', tolerance));
  EXPECT_NE(strict[2].find("within 4h or 2A"), std::string::npos) << strict[2];
  EXPECT_TRUE(
      strict[3].starts_with("  1.5 mm  error 0.344  lead +86.4 µm/25 mm  engagement "
                            "15.0 mm, 107 % ✗ (M12x1.5)  M10, "))
      << strict[3];
  // A thread no tolerance judges shows its lead error only.
  EXPECT_NE(strict[6].find(" lead "), std::string::npos);
}

// Module 2 keeps the centre distances whole: each arrangement of 40 30 20 24 worked out.
TEST(TrainCheck, EachArrangementOnTheLathe) {
  const Geometry geometry{2, 80, 40, 62, 10, 10, 60};
  const auto lines = Lines(CheckTrain(LatheOf("8", false, "1"), geometry, {40, 30, 20, 24}, '.'));
  const std::vector<std::string> fits(lines.end() - 5, lines.end());
  // Each expected line is one literal split over source lines, not two missing a comma.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  EXPECT_EQ(fits, (std::vector<std::string>{
                      "On the lathe (module 2 mm):",
                      "  stud 24, middle stud 30 (meshing the stud gear) and 20, leadscrew 40: "
                      "stud to middle 54 mm, middle to leadscrew 60 mm: fits",
                      "  stud 24, middle stud 40 (meshing the stud gear) and 20, leadscrew 30: "
                      "stud to middle 64 mm, middle to leadscrew 50 mm: the 40 on the middle "
                      "stud hits the leadscrew",
                      "  stud 20, middle stud 30 (meshing the stud gear) and 24, leadscrew 40: "
                      "stud to middle 50 mm, middle to leadscrew 64 mm: the banjo cannot reach",
                      "  stud 20, middle stud 40 (meshing the stud gear) and 24, leadscrew 30: "
                      "stud to middle 60 mm, middle to leadscrew 54 mm: fits"}));
  // NOLINTEND(bugprone-suspicious-missing-comma)
  // A simple train takes its idler from the gears left: 40 20 leaves 24, the smallest.
  const auto simple = Lines(CheckTrain(LatheOf("8", false, "1"), geometry, {40, 20}, '.'));
  EXPECT_EQ(simple.back(),
            "  stud 20, idler 24, leadscrew 40: stud to middle 44 mm, middle to leadscrew 64 mm: "
            "the banjo cannot reach");
}

// Six gears go on with two middle studs: one arrangement, its angle and both studs' places,
// or the rule the nearest one breaks. By hand for the first: M2 at (74, 0) is 2·(24+50)/2
// from L; M1 at (59.88, 83.82) is 60 = 2·(20+40)/2 from S at (0, 80) and 85 = 2·(25+60)/2
// from M2, and 103 from L, within the reach.
TEST(TrainCheck, SixGearsOnTwoMiddleStuds) {
  const std::vector<int> train = {60, 50, 40, 24, 25, 20};
  const auto fitted =
      Lines(CheckTrain(LatheOf("8", false, "1"), Geometry{2, 80, 40, 150, 10, 10, 60}, train, '.'));
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  EXPECT_EQ(std::vector<std::string>(fitted.end() - 3, fitted.end()),
            (std::vector<std::string>{
                "On the lathe with two middle studs (module 2 mm; the leadscrew at (0, 0) mm, "
                "the stud at (0, 80) mm):",
                "  stud 20, first middle stud 40 (meshing the stud gear) and 25 behind, second "
                "middle stud 60 behind and 24, leadscrew 50: stud to first middle 60 mm, first "
                "to second middle 85 mm, second middle to leadscrew 74 mm: fits",
                "  second middle stud at 0.0° about the leadscrew, at (74, 0) mm; first middle "
                "stud at (59.88, 83.82) mm"}));
  const auto broken =
      Lines(CheckTrain(LatheOf("8", false, "1"), Geometry{2, 80, 40, 62, 10, 10, 60}, train, ','));
  EXPECT_EQ(broken.back(),
            "  stud 25, first middle stud 50 (meshing the stud gear) and 24 behind, second middle "
            "stud 60 behind and 20, leadscrew 40: stud to first middle 75 mm, first to second "
            "middle 84 mm, second middle to leadscrew 60 mm: the 60 on the second middle stud "
            "hits the leadscrew");
  // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// The lead of the train's starts, and the stud's whole teeth to the next start, or the
// compound's pitch where the stud's teeth do not share out.
TEST(TrainCheck, StartsLineSaysHowToIndex) {
  struct StartsCase {
    const char* kludge;
    std::vector<int> teeth;
    int starts;
    std::string line;
  };
  const std::vector<StartsCase> cases{
      // 8 TPI · 40/30: 10.66 TPI, lead 2.381 mm; D = 30 teeth turn 15 for half a turn.
      {"1",
       {40, 30},
       2,
       "2 starts: pitch 1.190 mm of the lead 2.381 mm; next start: stud 15 teeth of the 30-tooth "
       "stud gear\n"},
      {"1",
       {40, 30},
       4,
       "4 starts: pitch 0.595 mm of the lead 2.381 mm; next start: compound 0.595 mm\n"},
      // A kludge factor of 2 halves the stud's turn per spindle turn, and the lead.
      {"2",
       {40, 60, 40, 30},
       3,
       "3 starts: pitch 0.264 mm of the lead 0.793 mm; next start: stud 5 teeth of the 30-tooth "
       "stud gear\n"},
  };
  for (const StartsCase& c : cases) {
    EXPECT_EQ(StartsCheckLine(LatheOf("8", false, c.kludge), c.kludge, c.teeth, c.starts, '.'),
              c.line);
  }
}

// The dial's line reads the kludge factor as typed, with either separator.
TEST(TrainCheck, DialLineSaysWhenToCloseTheHalfNut) {
  struct DialCase {
    std::vector<std::int32_t> gears;
    std::int32_t lines;
    std::string kludge;
    std::vector<int> teeth;
    std::string line;
  };
  const std::vector<DialCase> cases{
      {{16}, 8, "1", {48, 32}, "Thread dial 16T, 8 lines: any line\n"},
      {{16}, 8, "1", {40, 30}, "Thread dial 16T, 8 lines: keep closed\n"},
      {{16}, 8, "1,5", {40, 30}, "Thread dial 16T, 8 lines: anywhere\n"},
      {{14, 16},
       2,
       "1",
       {32, 56},
       "Thread dial 14T, 16T, 2 lines: 14T any line; 16T keep closed\n"},
      // Three pairs by their ratio: 48·20·30/(32·20·30) = 3/2 leads a pitch; 40·30·25/(30·24·20)
      // = 25/12, and 12 does not divide 16.
      {{16}, 8, "1", {48, 20, 30, 32, 20, 30}, "Thread dial 16T, 8 lines: any line\n"},
      {{16}, 8, "1", {40, 30, 25, 30, 24, 20}, "Thread dial 16T, 8 lines: keep closed\n"},
  };
  for (const DialCase& c : cases) {
    EXPECT_EQ(DialCheckLine(ThreadDial{c.gears, c.lines}, c.kludge, c.teeth), c.line);
  }
}

}  // namespace
}  // namespace kestrova
