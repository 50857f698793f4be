#pragma once

#include <optional>
#include <string>
#include <string_view>

// How far a train's pitch error may run before a thread leaves its tolerance class, from the
// published thread standards. Pure functions; every source is named beside its formula and
// in the README's section on tolerances.

namespace kestrova::chart {

enum class ToleranceStandard { kIsoMetric, kUnified };

// A tolerance class for the pitch diameter of the thread being cut: ISO 965-1 "6g", "6H",
// "4h", "5H", "6e" ..., or ASME B1.1 "1A" to "3B". An ISO position letter sets the allowance
// (where the zone lies), not the zone's width, so it does not change the length judged.
struct ToleranceClass {
  ToleranceStandard standard = ToleranceStandard::kIsoMetric;
  int grade = 6;          // ISO tolerance grade, or the Unified class number
  bool internal = false;  // a nut thread: ISO G or H, Unified B
  char letter = 'g';      // ISO position (e f g h, G H), or Unified 'A' / 'B'

  friend bool operator==(const ToleranceClass&, const ToleranceClass&) = default;
};

// Reads "6g", "6H", "2A", "3B" ...; nullopt for anything that is not a class of either
// standard (ISO external grades 3 to 9 with e, f, g, h; internal 4 to 8 with G, H; Unified
// 1 to 3 with A or B).
std::optional<ToleranceClass> ParseToleranceClass(std::string_view text);
std::string ToleranceClassName(const ToleranceClass& toleranceClass);

// The pitch a train cuts relative to the pitch wanted, minus one: positive when the thread
// comes out coarser. Pitch is the inverse of TPI, so this is wanted / cut - 1; it differs
// from the window's error, which is relative to the TPI and changes sign.
double RelativePitchError(double wantedTpi, double cutTpi);

// The lead error accumulated over `length` (in the unit of length), signed as above.
double LeadError(double relativePitchError, double length);

// The change in pitch diameter that takes up a lead error `leadError` on a thread of flank
// angle `flankAngleDegrees`: |δ|·cot(α/2), 1.732·|δ| at 60°, 1.921·|δ| at 55°. The flanks
// meet the mating thread's one half-angle out of line per unit of axial shift.
double DiametralEquivalent(double leadError, double flankAngleDegrees);

// The longest length of engagement over which the diametral equivalent of the accumulated
// lead error stays within `pitchDiameterTolerance` (result in that unit); nullopt when the
// train is exact and any length fits.
std::optional<double> LongestEngagement(double relativePitchError, double pitchDiameterTolerance,
                                        double flankAngleDegrees);

// ISO 965-1 pitch-diameter tolerance in µm, Td2 for an external and TD2 for an internal
// class, for a nominal diameter of 0.99 to 355 mm; nullopt outside that range.
std::optional<double> IsoPitchDiameterTolerance(double diameterMm, double pitchMm,
                                                const ToleranceClass& toleranceClass);

// ISO 965-1's normal length of engagement (group N), in mm: over `above` up to `upTo`;
// nullopt where the standard's table has no such pitch for the diameter.
struct EngagementRange {
  double above = 0;
  double upTo = 0;
};
std::optional<EngagementRange> IsoNormalEngagement(double diameterMm, double pitchMm);

// ASME B1.1 pitch-diameter tolerance in inches for a basic major diameter in inches.
double UnifiedPitchDiameterTolerance(double diameterInches, double tpi,
                                     const ToleranceClass& toleranceClass);

// The length of engagement ASME B1.1's tolerances are based on: the basic major diameter.
double UnifiedNormalEngagement(double diameterInches);

}  // namespace kestrova::chart
