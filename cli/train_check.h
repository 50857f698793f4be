#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/gearbox.h"
#include "calc/geometry.h"
#include "calc/lathe.h"
#include "calc/thread_dial.h"
#include "chart/train_tolerance.h"

namespace kestrova {

// How many catalogue threads a check lists, nearest first.
inline constexpr std::size_t kCheckedThreads = 5;

// What kestrova-calc --check says of one train on the lathe: the thread it cuts in TPI and
// in mm, the catalogue threads nearest to it with the window's error text for each, the
// lead error and, where `tolerance`'s classes judge the thread, the longest engagement
// within tolerance; and with a geometry how each arrangement goes on, or which rule it
// breaks, with its centre distances. teeth: A, B, C, D, or A, D for a simple train, or
// A, B, E, C, D, F for three pairs, which goes on a banjo with two middle studs: the
// arrangement that fits, its angle and both middle studs' places, or the rule the one that
// comes nearest breaks. Throws the window's EMathError where the arithmetic faults.
std::string CheckTrain(const Lathe& lathe, const std::optional<Geometry>& geometry,
                       const std::vector<int>& teeth, char decimalSeparator,
                       const chart::ToleranceSettings& tolerance = {});

// The line --check adds for a machine with a thread dial, "Thread dial 16T, 8 lines: any
// line" or "Thread dial 14T, 16T, 2 lines: 14T any line; 16T keep closed". The kludge
// factor is its text as entered; a gearbox's ratio follows the train.
std::string DialCheckLine(const ThreadDial& dial, const std::string& kludgeText,
                          const std::vector<int>& teeth, ExactRatio boxRatio = {});

// The box's ratio for the --levers positions: ratio 1 on a lathe without a box and
// without --levers. Throws an Exception saying what to give where they do not match.
ExactRatio CheckedBoxRatio(const Gearbox& box, const std::optional<std::string>& levers);

// The line --check --starts adds: the lead the train cuts is that of `starts` starts, and how
// to index to the next one with the D gear on the stud: "2 starts: pitch 1.490 mm of the lead
// 2.981 mm; next start: stud 25 teeth".
std::string StartsCheckLine(const Lathe& lathe, const std::string& kludgeText,
                            const std::vector<int>& teeth, int starts, char decimalSeparator);

}  // namespace kestrova
