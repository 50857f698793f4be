#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kestrova::chart {

enum class PitchUnit { kMillimetre, kThreadsPerInch };

// The thread form a set follows. It fixes the angle between the flanks and the standard that
// gives the form's tolerances.
enum class ThreadFamily {
  kIsoMetric,           // ISO 68-1, tolerances ISO 965
  kUnified,             // ASME B1.1
  kWhitworth,           // BS 84 (BSW, BSF)
  kPipeParallel,        // ISO 228 (G)
  kPipeTaper,           // ISO 7 (R)
  kBritishAssociation,  // BS 93
  kModelEngineer,       // Whitworth form at a constant pitch
  kCycle,               // BS 811 (CEI)
  kTrapezoidal,         // ISO 2901 to 2904 (Tr)
  kAcme,                // ASME B1.5
  kNationalPipeTaper,   // ASME B1.20.1 (NPT)
};

// The included angle between the two flanks of a thread of that family, in degrees.
double ThreadAngleDegrees(ThreadFamily family);

// A thread of a published standard: its designation, its pitch written as the decimal text a
// user would type (in mm, or in threads per inch) and its nominal diameter, the basic major
// diameter, in the set's unit (mm for a set measured in mm, inches for one in threads per
// inch). For a taper pipe thread it is the diameter at the gauge plane (R) or the pipe's
// outside diameter (NPT).
struct CatalogueThread {
  std::string_view name;
  std::string_view pitch;
  double diameter = 0;
};

struct ThreadSet {
  std::string_view name;
  PitchUnit unit;
  ThreadFamily family;
  std::span<const CatalogueThread> threads;
};

// Every built-in set, in the order a chart of all of them lists its names.
std::span<const ThreadSet> BuiltInThreadSets();

// The set of that name, written in any case, or nullptr.
const ThreadSet* FindThreadSet(std::string_view name);

struct CatalogueMatch {
  const ThreadSet* set = nullptr;
  const CatalogueThread* thread = nullptr;
};

// The fine pitches ISO 261 lists for the metric-coarse sizes beyond those of the metric-fine
// set ("M14x1.25"). No set holds them: a list names them one by one.
std::span<const CatalogueThread> OtherMetricFineThreads();

// The catalogue thread of that name, exactly as the catalogue writes it, in a set or among
// the other metric fine threads (whose set is metric-fine); nullopt for any other name.
std::optional<CatalogueMatch> CatalogueThreadNamed(std::string_view name);

// Whether two texts are equal when their ASCII letters are compared without case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kestrova::chart
