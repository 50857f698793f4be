// kestrova-chart run as a real process: exit codes, and what goes to stdout and stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/child_process.h"

namespace kestrova {
namespace {

using testing::RunProcess;

using testing::kPlainLocale;

// One run of the program and what must come of it. The table below fills the members by position,
// so their order is part of every case: a new member belongs at the end, with a default, or the
// strings of the existing cases shift into the wrong members without a compile error where the
// types agree.
struct Invocation {
  // Also the last part of the test's name, through the lambda that ends the table. GoogleTest
  // takes only letters, digits and underscores there and wants each name once, so a blank, a
  // hyphen or a repeated name stops the whole suite from registering.
  std::string name;
  // One element is one argument, blanks and all. No shell is named in these cases, so the ";" in
  // '1,25mm;M10' needs no quoting. Options appear both as two elements ('--threads', '1.5mm') and
  // as one ('--threads=1.5mm'), so that both spellings are exercised.
  std::vector<std::string> arguments;
  // The locale decides how figures are written: the same 1.5 mm row reads '1.505 mm' under the
  // plain locale and '1,505 mm' under de_DE.UTF-8, a locale the machine must have for that case to
  // pass. The cases that set SOURCE_DATE_EPOCH write out LC_ALL=C beside it, because they give
  // their own list in place of kPlainLocale.
  std::vector<std::string> environment;
  // The table expects 2 where an option is misused or its form is wrong, such as an unknown format
  // or '--suggest 0', and 1 where the run is refused later, such as a leadscrew of 'abc', a gear
  // set file that is not there or a chart with too many trains. Scripts can tell the two apart, so
  // a change of code is a change of behaviour.
  int exitCode;
  // "" accepts whatever the output starts with; cases that care only about one row leave it so and
  // rely on outHolds.
  std::string outStart;  // the output starts with it; a failure writes no output at all
  // Only the start is compared, so the usage text or the list of thread forms may follow a
  // message. It is not tied to failure: DateNotANumber exits 0, writes its page and still has a
  // warning here.
  std::string errStart;  // the error output starts with it; "" means none at all
  // May stand anywhere in the output. Cases that look for a CSV row can begin it with the line
  // break before the row, which pins the match to the row's first column:
  // '\n2.309090909090909,11,,2,simple,60,,,44,' is the second-ranked train for 11 TPI, with 8 x 60
  // / 44 = 10.909 TPI, and 25.4 / 11 gives the pitch in front. The default "" is found in any
  // string, an empty one too, so failures and cases without it pass that check.
  std::string outHolds = "";
  // GoogleTest finds this through the argument's type and prints the case's name; without it a
  // failure would show the struct as raw bytes.
  friend void PrintTo(const Invocation& c, std::ostream* os) { *os << c.name; }
};

// Holds no state of its own and serves only to carry the parameter type. Each case starts a new
// process, so the cases can run alone or in any order.
class KestrovaChart : public ::testing::TestWithParam<Invocation> {};

// Judges a case in three independent steps: the exit code, then each stream, then the text that
// the output must hold. They all use EXPECT, so a wrong exit code does not hide what the program
// wrote, which is usually what explains it.
TEST_P(KestrovaChart, ExitCodeAndStreams) {
  const Invocation& c = GetParam();
  // KESTROVA_CHART_PATH is a macro that the build has to define as the program's path in quotes;
  // the shell tests below turn it into a std::string to build their commands.
  const auto result = RunProcess(KESTROVA_CHART_PATH, c.arguments, c.environment);
  EXPECT_EQ(result.exitCode, c.exitCode);
  // Branches on the code the case expects, not on the one that came back. A run that should
  // succeed but fails is therefore still held to outStart, and one that should fail but succeeds
  // is still held to silence on stdout.
  if (c.exitCode != 0) {
    // Compared as a whole, so half a chart written before an error is noticed counts as a failure.
    // A caller that pipes the output never gets rows from a refused run.
    EXPECT_EQ(result.out, "");
  } else {
    // The message shows the first 400 characters only, because a chart in this table can run to
    // 10000 rows.
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out.substr(0, 400);
  }
  // Separate from the exit code, since a successful run may warn. A case that expects nothing must
  // get nothing, so a stray warning on an otherwise good chart fails it.
  if (c.errStart.empty()) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
  }
  // Runs for failures too, where outHolds is left at "" and is found at position 0 even in the
  // empty output. A failure case must therefore not give it any text.
  EXPECT_NE(result.out.find(c.outHolds), std::string::npos) << result.out.substr(0, 400);
}

// Appended to the messages about threads that cannot be read. As errStart is matched from the
// start, the two line breaks here prove that the message ends exactly where the case says, and
// that the list of valid forms follows after an empty line.
const std::string kThreadForms = "\n\nValid items of --threads";

// A full lathe: 24 different sizes, one for each slot, which gives the plan cases and the memory
// test below far more trains to weigh than the initial gears do. The 127 makes exact metric
// threads possible, since 25.4 is 127/5: from 8 TPI, 127 over 20 gives 50.8 TPI, which is 0.5 mm.
// SuggestOverOnePairOnAFullLathe has the same list with a 90 in place of the 127, so there the
// advice has a gear to find.
const std::string kTwentyFourGears =
    "20,24,25,28,30,32,35,36,40,44,45,48,50,52,55,56,60,63,65,70,72,75,80,127";

// A banjo for the window's initial gears; each case adds its largest gear.
const std::vector<std::string> kGeometry = {
    "--module",        "1.5", "--stud-to-leadscrew",  "110", "--reach", "50-130",
    "--stud-keep-out", "12",  "--leadscrew-keep-out", "14"};

// Joins two argument lists, so that a case can put kGeometry before or after its own options;
// kGeometry leaves out --largest-gear, which each such case has to supply. At least one operand
// must be a real vector, as a list in bare braces cannot stand beside a +, which is why those
// cases spell out std::vector<std::string>.
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
  // first is the function's own copy, so the shared kGeometry is never changed, whichever side it
  // is on.
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KestrovaChart,
    ::testing::Values(
        // 8 TPI, 1.5 mm: 25·50·80 / (30·35·45) on two middle studs, at 52.5, 63.75 and
        // 82.5 mm, M1 and M2 where the first angle that fits stands them.
        Invocation{"PairsThreeWithGeometryFitsTwoMiddleStuds",
                   std::vector<std::string>{"--pairs", "3", "--largest-gear", "80", "--gears",
                                            "20,25,30,35,40,45,50,55,60,65,70,75,80,80",
                                            "--threads", "1.5mm", "--format", "csv"} +
                       kGeometry,
                   kPlainLocale, 0,
                   "pitch_mm,tpi,names,rank,kind,driven_a,driven_b,driven_e,driver_c,driver_d,"
                   "driver_f,cut_tpi,cut_pitch_mm,error_percent,error_text,within,changes,stud,"
                   "middle_in,middle_out,middle2_in,middle2_out,idler,leadscrew,"
                   "stud_to_middle_mm,middle_to_leadscrew_mm,middle_to_middle2_mm,"
                   "middle2_to_leadscrew_mm,middle_x_mm,middle_y_mm,middle2_x_mm,middle2_y_mm,"
                   "fits,",
                   "",
                   ",three-pair,25,50,80,30,35,45,16.93121693121693,1.5001875,"
                   "0.012498437695295038,0.012,yes,stud middle-in middle-out middle2-in "
                   "middle2-out leadscrew,45,25,35,50,30,,80,52.5,,63.75,82.5,37.71942186768635,"
                   "73.48294625839175,78.72482710259284,24.670865361127152,yes,"},
        // Without a 127 every metric coarse row is set up with three pairs on the two middle
        // studs, and the plan saves changes over the whole chart.
        Invocation{"PairsThreeWithGeometryIsPlanned",
                   std::vector<std::string>{
                       "--pairs", "3", "--fewest-changes", "--largest-gear", "80", "--gears",
                       "20,25,30,35,40,45,50,55,60,65,70,75,80,80", "--threads", "metric-coarse"} +
                       kGeometry,
                   kPlainLocale, 0, "Thread chart", "",
                   "\nFewest changes: 46 changes saved; 17 rows cut less exactly than their "
                   "best train"},
        Invocation{"PairsOneChartsSimpleTrains",
                   {"--pairs=1", "--threads", "11tpi", "--format", "csv", "--alternatives", "2"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "\n2.309090909090909,11,,2,simple,60,,,44,"},
        // Without a 127, two pairs leave most metric rows out of reach and the advice is a
        // 127; a third pair reaches all but three, and a gear of 18 brings those within.
        Invocation{"SuggestOverThreePairs",
                   {"--suggest", "1", "--pairs", "3", "--gears",
                    "20,25,30,35,40,45,50,55,60,65,70,75,80,24", "--max-error", "0.05", "--threads",
                    "metric-coarse", "--format", "csv"},
                   kPlainLocale,
                   0,
                   "round,teeth,pitch_mm,tpi,names,kind,driven_a,driven_b,driver_c,driver_d,"
                   "driven_e,driver_f,cut_tpi,",
                   "",
                   "\r\n1,18,0.3,84.66666666666667,M1.4,three-pair,40,50,18,24,80,35,"
                   "84.65608465608466,"},
        Invocation{"SuggestOverTwoPairsAsEver",
                   {"--suggest", "1", "--pairs", "2", "--gears",
                    "20,25,30,35,40,45,50,55,60,65,70,75,80,24", "--max-error", "0.05", "--threads",
                    "metric-coarse"},
                   kPlainLocale,
                   0,
                   "Gears to add:",
                   "",
                   "17 of 23 rows out of reach; gears of 18 to 127 teeth tried.\n\n"
                   "Round 1: add a gear of 127 teeth, 17 more rows within reach"},
        // Two pairs reach 12 TPI with a 19 beside the 20, 25 and 40; one pair wants a 27.
        Invocation{"SuggestOverOnePair",
                   {"--pairs=1", "--suggest", "1", "--threads", "12tpi", "--gears", "20,25,40",
                    "--max-error", "2", "--teeth", "18-30"},
                   kPlainLocale,
                   0,
                   "Gears to add:",
                   "",
                   "Round 1: add a gear of 27 teeth, 1 more row within reach\n"
                   "    12 TPI: A 40, D 27;"},
        // Every slot full and no 127: the advice goes beyond the 24 slots, and a 127 with
        // one gear of the set cuts ten metric rows exactly.
        Invocation{"SuggestOverOnePairOnAFullLathe",
                   {"--pairs=1", "--suggest", "1", "--gears",
                    "20,24,25,28,30,32,35,36,40,44,45,48,50,52,55,56,60,63,65,70,72,75,80,90",
                    "--max-error", "0.05", "--threads", "metric-coarse"},
                   kPlainLocale,
                   0,
                   "Gears to add:",
                   "",
                   "20 of 23 rows out of reach; gears of 18 to 127 teeth tried.\n\n"
                   "Round 1: add a gear of 127 teeth, 10 more rows within reach\n"
                   "    0.5 mm (M3): A 127, D 20; cuts 0.5 mm, error 0 %\n"},
        Invocation{"PairsOutOfRange",
                   {"--pairs", "0"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --pairs takes the most pairs of gears a train may have"},
        Invocation{"PairsTwoChartsAsEver",
                   {"--pairs", "2", "--threads", "12tpi"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "12 TPI"},
        Invocation{"EveryBuiltInSet",
                   {},
                   kPlainLocale,
                   0,
                   "Thread chart: leadscrew 8 TPI, kludge factor 1, maximum error 1 %\n"
                   "gears 32 36 44 48 50 60 80 80 32\n",
                   "",
                   "0.19 mm"},
        Invocation{
            "OneThread",
            {"--threads=1.5mm", "--max-error", "2"},
            kPlainLocale,
            0,
            "",
            "",
            "1.5 mm  1  36  60  32  32    32         60          32         36  1.505 mm  0.344"},
        // Where "," is the decimal comma, ";" separates the items.
        Invocation{
            "DecimalCommaList", {"--threads", "1,25mm;M10"}, kPlainLocale, 0, "", "", "1.5 mm "},
        Invocation{
            "CommaLocale",
            {"--threads", "1.5mm", "--max-error", "2"},
            {"LC_ALL=de_DE.UTF-8"},
            0,
            "",
            "",
            "1,5 mm  1  36  60  32  32    32         60          32         36  1,505 mm  0,344"},
        Invocation{"Csv",
                   {"--threads", "12tpi", "--format", "csv"},
                   kPlainLocale,
                   0,
                   "pitch_mm,tpi,names,rank,kind,driven_a,driven_b,driver_c,driver_d,cut_tpi,"
                   "cut_pitch_mm,error_percent,error_text,within,changes,stud,middle_in,"
                   "middle_out,idler,leadscrew,stud_to_middle_mm,middle_to_leadscrew_mm,fits,"
                   "lead_error_um_per_25mm,lead_error_um_per_inch,lead_error_thou_per_inch,"
                   "longest_engagement_mm,longest_engagement_in,normal_engagement_ok,"
                   "td2_share_percent,strictest_name,dial,starts,lead_mm,indexing,gearbox,"
                   "gearbox_ratio\r\n"
                   "2.1166666666666667,12,,1,simple,48,,,32,12,2.1166666666666667,0,0,yes,"
                   "stud middle-in leadscrew,32,,,,48,,,,0,0,0,,,,,,,1,2.1166666666666667,,,\r\n",
                   ""},
        // 12 TPI from an 8 TPI leadscrew: 2 pitches make 3 leads, every line of a 16-tooth,
        // 8-line dial; a 15-tooth gear never comes back to a safe mark.
        Invocation{
            "Dial",
            {"--threads", "12tpi", "--format", "csv", "--dial-teeth", "15,16", "--dial-lines", "1"},
            kPlainLocale,
            0,
            "pitch_mm",
            "",
            ",15T keep closed; 16T any line,1,2.1166666666666667,,,\r\n"},
        // Two starts of 1.5 mm: the train cuts the 3 mm lead; its 50-tooth stud gear turns
        // 25 teeth for half a spindle turn.
        Invocation{"Starts",
                   {"--threads", "1.5mm", "--starts", "2", "--format", "csv"},
                   kPlainLocale,
                   0,
                   "pitch_mm",
                   "",
                   ",2,3,stud 25 teeth,,\r\n"},
        Invocation{"StartsOfNone",
                   {"--threads", "1.5mm", "--starts", "0"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --starts"},
        Invocation{"DialLinesDoNotDivide",
                   {"--threads", "12tpi", "--dial-teeth", "16,15", "--dial-lines", "2"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: the dial's 2 lines do not divide the 15-tooth dial gear."},
        Invocation{"DialWithoutGear",
                   {"--threads", "12tpi", "--dial-lines", "8"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --dial-lines needs the dial's gear: give --dial-teeth."},
        Invocation{"DialTeethMalformed",
                   {"--threads", "12tpi", "--dial-teeth", "16,", "--dial-lines", "8"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --dial-teeth takes whole numbers of teeth, separated by "
                   "\",\", from 1 to 100000, not '16,'"},
        Invocation{"Html",
                   {"--threads", "me", "--format", "html"},
                   kPlainLocale,
                   0,
                   "<!DOCTYPE html>",
                   "",
                   "Date: 2001-09-09"},
        // A date that is no sane time is left for today's, with a warning.
        Invocation{"DateNotANumber",
                   {"--threads", "me", "--format", "html"},
                   {"LC_ALL=C", "SOURCE_DATE_EPOCH=abc"},
                   0,
                   "<!DOCTYPE html>",
                   "kestrova-chart: warning: SOURCE_DATE_EPOCH 'abc' is not a number of seconds "
                   "since 1970; using today\n"},
        Invocation{"DateBeyondTheYear9999",
                   {"--threads", "me", "--format", "html"},
                   {"LC_ALL=C", "SOURCE_DATE_EPOCH=99999999999999999999"},
                   0,
                   "<!DOCTYPE html>",
                   "kestrova-chart: warning: SOURCE_DATE_EPOCH '99999999999999999999'"},
        Invocation{"LastDateOfTheYear9999",
                   {"--threads", "me", "--format", "html"},
                   {"LC_ALL=C", "SOURCE_DATE_EPOCH=253402300799"},
                   0,
                   "<!DOCTYPE html>",
                   "",
                   "Date: 9999-12-31"},
        Invocation{"Suggest",
                   {"--suggest", "1", "--teeth", "20-40", "--threads", "ba"},
                   kPlainLocale,
                   0,
                   "Gears to add:",
                   "",
                   "Round 1: add a gear of "},
        Invocation{"UnknownSet",
                   {"--threads", "unc,whitworth"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: cannot read thread 'whitworth': write a set name (unc), a "
                   "designation (M8, 1/4-20), a pitch with its unit (1.25mm, 11.5tpi) or a range "
                   "(tpi:8-40)" +
                       kThreadForms},
        Invocation{"MalformedThread",
                   {"--threads", "1,5mm"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: cannot read thread '1,5mm': \",\" separates the items; write "
                   "1.5mm, or separate the items with \";\" (1,5mm;M10)" +
                       kThreadForms},
        Invocation{"MalformedRange",
                   {"--threads", "tpi:20-8"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: malformed thread 'tpi:20-8': FROM is above TO" + kThreadForms},
        Invocation{"UnknownFormat",
                   {"--format", "pdf"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --format takes text, csv, json, markdown or html, not "
                   "'pdf'\n\nUsage: kestrova-chart"},
        Invocation{"TeethWithoutSuggest",
                   {"--teeth", "20-30"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --teeth needs --suggest\n"},
        Invocation{"BadTeethRange",
                   {"--suggest", "1", "--teeth", "30-20"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --teeth takes FROM-TO"},
        Invocation{"NoRounds",
                   {"--suggest", "0"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --suggest takes a whole number from 1 to 24, not '0'"},
        Invocation{"NegativeAlternatives",
                   {"--alternatives=-1"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --alternatives takes a whole number"},
        // The window reads the leadscrew before the gears, and reports only the first.
        Invocation{"BadLeadscrewFirst",
                   {"--leadscrew", "abc", "--gears", "x"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: 'abc' is not a valid floating point value.\n"},
        Invocation{"BadGearBeforeKludge",
                   {"--gears", "32,x", "--kludge", "q"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: 'x' is not a valid integer value.\n"},
        Invocation{"BadMaxError",
                   {"--max-error", "1,5"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: '1,5' is not a valid floating point value.\n"},
        // A leadscrew or kludge factor of 0 cuts no thread, and a metric row or leadscrew
        // would divide by it: refused before any row, naming the option.
        Invocation{"MetricLeadscrewOfZero",
                   {"--metric-leadscrew", "--leadscrew", "0"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --leadscrew must not be 0.\n"},
        Invocation{"LeadscrewOfZeroWithMetricRow",
                   {"--leadscrew", "0", "--threads", "1.5mm"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --leadscrew must not be 0.\n"},
        Invocation{"LeadscrewThatIsZeroAsADouble",
                   {"--leadscrew", "1e-400", "--threads", "1.5mm"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --leadscrew must not be 0.\n"},
        // Figures far beyond any lathe are written in full, never as bytes of a buffer the
        // conversion could not fill; a lead whose figures would overflow is refused.
        Invocation{
            "HugeLeadErrorInText",
            {"--threads", "M10", "--leadscrew", "1e-100"},
            kPlainLocale,
            0,
            "Thread chart: leadscrew 1E-100 TPI",
            "",
            "  2.8575E101 mm  100      +4.7625E105 µm/25 mm  0.00 mm, 3.74949635047581E105 % ✗ "},
        Invocation{
            "HugeLeadErrorInMarkdown",
            {"--threads", "M10", "--leadscrew", "1e-100", "--format", "markdown"},
            kPlainLocale,
            0,
            "# Thread chart",
            "",
            "| 2.8575E101 mm | 100 | +4.7625E105 µm/25 mm | 0.00 mm, 3.74949635047581E105 % ✗ |"},
        Invocation{"LeadBeyondAnyFigure",
                   {"--threads", "M10", "--metric-leadscrew", "--leadscrew", "1e308"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --leadscrew '1e308' takes the lead beyond the figures a chart "
                   "can show: the leadscrew in TPI, times the kludge factor, must be from 1E-250 "
                   "to 1E250.\n"},
        Invocation{"SecondClassOfAStandard",
                   {"--class", "6g", "--class", "4h"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --class takes one class per standard; 4h follows 6g\n"},
        Invocation{"KludgeOfZero",
                   {"--kludge", "0", "--suggest", "1", "--threads", "unc"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --kludge must not be 0.\n"},
        // The leadscrew's own message comes first, as in the window.
        Invocation{"BadLeadscrewBeforeKludgeOfZero",
                   {"--leadscrew", "x", "--kludge", "0"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: 'x' is not a valid floating point value.\n"},
        Invocation{"MissingGearset",
                   {"--gearset", "/nonexistent/gears.txt"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: "},
        // Reading one's own memory from address 0 fails as no file does: a bare number in
        // the window, said in words here.
        Invocation{"GearsetErrorInWords",
                   {"--gearset", "/proc/self/mem"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: I/O error 5: input/output error.\n"},
        // M10 on the default lathe: 86.4 µm too long over 25 mm, within 6g up to 22 mm,
        // but over its normal engagement (up to 15 mm) that takes 69 % of 6g's tolerance,
        // more than half; 70 % allowed, it keeps its class. 6H allows 30.1 mm, and a 40 mm
        // nut would take 133.02 % of it, shown rounded up.
        Invocation{"Tolerance",
                   {"--threads", "metric-coarse"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "0.344    +86.4 µm/25 mm     22.0 mm, 69 % ✗"},
        Invocation{"LeadShare",
                   {"--threads", "M10", "--lead-share", "70"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "0.344    +86.4 µm/25 mm  22.0 mm, 69 % ✓"},
        Invocation{"BadLeadShare",
                   {"--lead-share", "100.5"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --lead-share takes the percent of the pitch-diameter tolerance "
                   "a train's lead error may take, above 0 and at most 100, with \".\" as the "
                   "decimal point, not '100.5'\n\nUsage:"},
        Invocation{"ClassAndLength",
                   {"--threads", "metric-coarse", "--class", "6H", "--class=3B", "--length", "40"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "0.344    +86.4 µm/25 mm     30.1 mm, 134 % ✗"},
        Invocation{"WithinTolerance",
                   {"--threads", "metric-coarse", "--within-tolerance", "--format", "csv"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "1.5,16.933333333333334,M10,1,compound,36,60,32,32,"},
        Invocation{"UnknownClass",
                   {"--class", "6k"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --class takes an ISO 965-1 class such as 6g, 6h, 4h, 6e, 6H "
                   "or 5H, or a Unified class 1A, 2A, 3A, 1B, 2B or 3B, not '6k'\n\nUsage:"},
        Invocation{"BadLength",
                   {"--length", "0"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --length takes a length of engagement in mm above 0"},
        // The plan on charts where every train is within the error, and on the finest
        // metric range: bounded by the set-ups it weighs per row, and says so.
        Invocation{"PlanWhereEveryTrainIsWithin",
                   {"--fewest-changes", "--gears", kTwentyFourGears, "--max-error", "1e300",
                    "--threads", "tpi:1-400"},
                   kPlainLocale,
                   0,
                   "",
                   "",
                   "weighed only the 1024 set-ups of the smallest error on 400 rows"},
        Invocation{"PlanOfTheFinestMetricRange",
                   {"--fewest-changes", "--gears", kTwentyFourGears, "--max-error", "5",
                    "--threads", "mm:0.001-10:0.001", "--format", "json"},
                   kPlainLocale,
                   0,
                   "{",
                   "",
                   "\"plan_set_ups\": 209"},
        Invocation{"PlanAtAHundredPercent",
                   {"--fewest-changes", "--gears", kTwentyFourGears, "--max-error", "100"},
                   kPlainLocale,
                   0,
                   "Thread chart:",
                   ""},
        Invocation{"PlanWithKludgeZero",
                   {"--fewest-changes", "--gears", kTwentyFourGears, "--max-error", "1e300",
                    "--threads", "tpi:1-400", "--kludge", "0"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: --kludge must not be 0"},
        // A chart shows at most 50000 trains, rows x (1 + alternatives): 2500 x 20 is made,
        // 2381 x 21 refused before any work, with the limit named.
        Invocation{"AsManyTrainsAsAChartShows",
                   {"--threads", "tpi:1-2500", "--alternatives", "19"},
                   kPlainLocale,
                   0,
                   "Thread chart:",
                   ""},
        Invocation{"OneTrainTooMany",
                   {"--threads", "tpi:1-2381", "--alternatives", "20", "--format", "json"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-chart: Too many trains to show: 2381 rows x (1 + 20 alternatives) "
                   "is more than 50000 trains; ask for fewer threads or alternatives.\n"},
        // With a geometry: the centre distances and the fit of each set-up.
        Invocation{"GeometryInCsv",
                   kGeometry + std::vector<std::string>{"--largest-gear", "127", "--threads",
                                                        "1.5mm,4mm", "--format", "csv"},
                   kPlainLocale, 0, "pitch_mm,", "",
                   "stud middle-in middle-out "
                   "leadscrew,32,36,32,,60,51,69,yes,86.41975308641969,,,,,,,,,1,1.5,,,\r\n"
                   "4,6.35,,1,simple,48,,,60,6.4,3.96875,0.7874015748031609,0.787,yes,"
                   "stud middle-out "
                   "leadscrew,60,,,36,48,72,63,yes,-195.31250000000279,,,,,,,,,1,4,,,\r\n"},
        Invocation{"NoTrainFits",
                   kGeometry + std::vector<std::string>{"--largest-gear", "50", "--threads", "4mm"},
                   kPlainLocale, 0, "", "",
                   "the 60 is larger than the largest gear  3.968 mm  0.787    -195.3 µm/25 mm     "
                   "         "
                   "no train fits"},
        Invocation{"AllTrainsMarksWhatDoesNotFit",
                   kGeometry + std::vector<std::string>{"--largest-gear", "50", "--threads", "4mm",
                                                        "--all-trains"},
                   kPlainLocale, 0, "", "",
                   "the 60 is larger than the largest gear  3.968 mm  0.787    -195.3 µm/25 mm     "
                   "         "
                   "       stud"},
        Invocation{"AllTrainsWithSuggest",
                   {"--suggest", "1", "--all-trains"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-chart: --suggest lists gears, not trains: it takes no "
                   "--alternatives, --fewest-changes or --all-trains\n"},
        Invocation{"Help", {"--help"}, kPlainLocale, 0, "Usage: kestrova-chart", ""},
        Invocation{"Version", {"--version"}, kPlainLocale, 0, "kestrova-chart ", ""}),
    [](const auto& info) { return info.param.name; });

// Checks that a chart which could not be written is not reported as a success. Output may wait in
// a buffer until the end, so the program can learn of the loss as late as its last flush and has
// to look at the result of that too.
TEST(KestrovaChartOutput, LostWriteExitsOneWithTheReason) {
  // The shell is here for its redirection. /dev/full is a Linux device that opens normally and
  // then refuses every write as if the disk were full, which makes the fault repeatable without
  // filling anything. The chart is the shell's only command, so the shell's exit code is the
  // program's.
  const auto result =
      RunProcess("/bin/sh", {"-c", std::string(KESTROVA_CHART_PATH) + " --threads unc >/dev/full"},
                 kPlainLocale);
  EXPECT_EQ(result.exitCode, 1);
  // The whole text is compared, so nothing may follow the reason. The words after 'write error: '
  // are the system's own for a full device, and the plain locale keeps them in English.
  EXPECT_EQ(result.err, "kestrova-chart: write error: No space left on device\n");
  EXPECT_EQ(result.out, "");
}

// Memory that runs out is reported, not an abort. The address space is capped below what
// this chart needs.
TEST(KestrovaChartOutput, OutOfMemoryExitsOneWithTheReason) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer reserves a huge range of addresses for its shadow memory at start, so under the
  // cap the program would die before reaching any code of its own. GTEST_SKIP returns from the
  // test, so nothing below it runs.
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap";
#endif
  // ulimit -v counts in units of 1024 bytes and limits all mapped addresses, the program's code
  // and libraries included; a cap set too low would stop it from loading at all. && keeps the
  // chart from running uncapped if the limit cannot be set, and exec puts the program in the
  // shell's place. The request is 10000 rows x (1 + 4 alternatives) = 50000 trains, exactly the
  // most a chart may show: one more would be refused for its size, with another message, before
  // memory ran short.
  const auto result =
      RunProcess("/bin/sh",
                 {"-c", "ulimit -v 16000 && exec " + std::string(KESTROVA_CHART_PATH) +
                            " --threads tpi:1-10000 --alternatives 4"},
                 kPlainLocale);
  // An abort would end the process by a signal instead, and the shell's exec leaves no one in
  // between to turn that into a plain 1.
  EXPECT_EQ(result.exitCode, 1);
  // An exact match also shows that the message itself could still be produced when an allocation
  // had just failed.
  EXPECT_EQ(result.err, "kestrova-chart: out of memory\n");
}

// The largest chart accepted, in the form that takes the most memory per train: every
// train within the error, a geometry, the fewest-changes plan over every set-up, as JSON.
// It is made within 500 MB of address space.
TEST(KestrovaChartOutput, TheLargestChartFitsInFiveHundredMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  // Skipped for the same reason as above: even this larger cap is far below what the sanitizer
  // reserves.
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap";
#endif
  // Steps of 0.001 mm from 0.001 to 10 make 10000 rows, and with 4 alternatives each that is 50000
  // trains, the limit again. The error bound of 1e300 lets every train count as within, and
  // --all-trains keeps those that do not fit the banjo, so neither the error nor the geometry
  // thins the chart out. Lowering any of these figures would leave the test passing while it no
  // longer measures the worst case.
  std::string command = "ulimit -v 500000 && exec " + std::string(KESTROVA_CHART_PATH) +
                        " --threads mm:0.001-10:0.001 --alternatives 4 --gears " +
                        kTwentyFourGears +
                        " --max-error 1e300 --fewest-changes --all-trains --format json"
                        " --largest-gear 127";
  // The arguments are joined with blanks and read again by the shell, without quoting. That works
  // because no element of kGeometry holds a blank or a character that the shell treats specially;
  // one that did would need quotes here, though not in the table above.
  for (const std::string& argument : kGeometry) command += " " + argument;
  // The redirection is added last so that it applies to the chart's command and not to ulimit. It
  // throws the very long JSON away instead of collecting it in the test's own memory; stderr still
  // comes back to be checked.
  const auto result = RunProcess("/bin/sh", {"-c", command + " >/dev/null"}, kPlainLocale);
  // Under the cap, 0 means that the chart was finished: had an allocation failed, the program
  // would exit 1, as the test before this one shows.
  EXPECT_EQ(result.exitCode, 0);
  // Also rules out a complaint from the shell, for example that the limit could not be set.
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace kestrova
