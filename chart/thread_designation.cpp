#include "chart/thread_designation.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kestrova::chart {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// A number as the catalogue writes its pitches: "1.50" and "01.5" are "1.5"; nullopt for
// anything but digits with at most one ".".
std::optional<std::string> CatalogueDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view wholeDigits = text.substr(0, point);
  const std::string_view fractionDigits =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) { return std::ranges::all_of(part, IsDigit); };
  if (!digits(wholeDigits) || !digits(fractionDigits)) return std::nullopt;
  if (wholeDigits.empty() && fractionDigits.empty()) return std::nullopt;
  std::string whole(wholeDigits);
  std::string fraction(fractionDigits);
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? whole : whole + "." + fraction;
}

double PitchValue(std::string_view pitch) {
  double value = 0;
  std::from_chars(pitch.data(), pitch.data() + pitch.size(), value);
  return value;
}

// Every catalogue thread, the sets' first in their order, then the other metric fine ones.
template <typename Visit>
void EachThread(Visit visit) {
  for (const ThreadSet& set : BuiltInThreadSets()) {
    for (const CatalogueThread& thread : set.threads) visit(CatalogueMatch{&set, &thread});
  }
  const ThreadSet* fine = FindThreadSet("metric-fine");
  for (const CatalogueThread& thread : OtherMetricFineThreads()) {
    visit(CatalogueMatch{fine, &thread});
  }
}

// "1/4-20" names "1/4-20 UNC": the whole designation but its last word, the series.
bool NamesWithoutSeries(std::string_view designation, std::string_view name) {
  if (designation.find('-') == std::string_view::npos) return false;
  if (name.size() <= designation.size() + 1 || name[designation.size()] != ' ') return false;
  if (name.find(' ', designation.size() + 1) != std::string_view::npos) return false;
  return SameIgnoringCase(name.substr(0, designation.size()), designation);
}

std::vector<CatalogueMatch> NamedMatches(std::string_view designation) {
  std::vector<CatalogueMatch> matches;
  EachThread([&](const CatalogueMatch& match) {
    if (SameIgnoringCase(match.thread->name, designation) ||
        NamesWithoutSeries(designation, match.thread->name)) {
      matches.push_back(match);
    }
  });
  return matches;
}

// "M12x1.75": a metric-coarse size and a pitch that ISO 261 lists for it.
std::optional<DesignationReading> ReadMetric(std::string_view text) {
  const std::size_t times = text.find_first_of("xX");
  if (times == std::string_view::npos) return std::nullopt;
  const std::span<const CatalogueThread> sizes = FindThreadSet("metric-coarse")->threads;
  const auto size = std::ranges::find_if(sizes, [&](const CatalogueThread& thread) {
    return SameIgnoringCase(thread.name, Trimmed(text.substr(0, times)));
  });
  if (size == sizes.end()) return std::nullopt;
  const std::optional<std::string> pitch = CatalogueDecimal(Trimmed(text.substr(times + 1)));
  if (!pitch) return std::nullopt;
  // The coarse pitch first, the fine ones after it from coarsest to finest.
  std::vector<CatalogueMatch> listed;
  EachThread([&](const CatalogueMatch& match) {
    if (match.set->family == ThreadFamily::kIsoMetric && match.thread->diameter == size->diameter) {
      listed.push_back(match);
    }
  });
  std::stable_sort(listed.begin() + 1, listed.end(), [](const auto& left, const auto& right) {
    return PitchValue(left.thread->pitch) > PitchValue(right.thread->pitch);
  });
  DesignationReading reading;
  for (const CatalogueMatch& match : listed) {
    if (match.thread->pitch == *pitch) {
      reading.matches.push_back(match);
      return reading;
    }
  }
  reading.refusal = std::string(size->name) + " has pitches ";
  for (const CatalogueMatch& match : listed) {
    if (match.thread != listed.front().thread) reading.refusal += ", ";
    reading.refusal += match.thread->pitch;
  }
  return reading;
}

// An inch designation taken apart: "1 1/4-7 UNC", "#10-32", "1/2 BSW".
struct InchShape {
  std::string_view size;  // "1 1/4", "10", "1/2"
  bool numbered = false;  // written with its "#"
  std::optional<std::string> tpi;
  std::string_view series;  // "UNC", or empty
};

std::optional<InchShape> InchShapeOf(std::string_view text) {
  InchShape shape;
  std::size_t end = text.size();
  while (end > 0 && IsLetter(text[end - 1])) --end;
  shape.series = text.substr(end);
  std::string_view rest = Trimmed(text.substr(0, end));
  if (rest.starts_with('#')) {
    shape.numbered = true;
    rest.remove_prefix(1);
  }
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    shape.tpi = CatalogueDecimal(Trimmed(rest.substr(dash + 1)));
    if (!shape.tpi) return std::nullopt;
    rest = Trimmed(rest.substr(0, dash));
  }
  if (rest.empty() || !IsDigit(rest.front()) || !IsDigit(rest.back())) return std::nullopt;
  if (!std::ranges::all_of(rest, [](char c) { return IsDigit(c) || c == '/' || c == ' '; })) {
    return std::nullopt;
  }
  shape.size = rest;
  return shape;
}

// "10-32", "1/4 UNC", "1/4-20UNC", "1/2-12 BSW": an inch size of the catalogue with its
// threads per inch, its series or both. A "#" written names only a number size; one left out
// names either.
std::optional<DesignationReading> ReadInch(std::string_view text) {
  const std::optional<InchShape> typed = InchShapeOf(text);
  if (!typed || (!typed->tpi && typed->series.empty())) return std::nullopt;
  struct Sized {
    CatalogueMatch match;
    std::string_view series;
  };
  std::vector<Sized> sized;
  EachThread([&](const CatalogueMatch& match) {
    if (match.set->unit != PitchUnit::kThreadsPerInch) return;
    const std::optional<InchShape> shape = InchShapeOf(match.thread->name);
    if (!shape || shape->size != typed->size || (typed->numbered && !shape->numbered)) return;
    if (!typed->series.empty() && !SameIgnoringCase(shape->series, typed->series)) return;
    sized.push_back({match, shape->series});
  });
  if (sized.empty()) return std::nullopt;
  DesignationReading reading;
  for (const Sized& thread : sized) {
    if (!typed->tpi || thread.match.thread->pitch == *typed->tpi) {
      reading.matches.push_back(thread.match);
    }
  }
  if (!reading.matches.empty()) return reading;
  // "1/2 BSW has 12 tpi"; without a series, each thread's series after its threads per inch.
  reading.refusal = (typed->numbered ? "#" : "") + std::string(typed->size);
  if (!typed->series.empty()) reading.refusal += " " + std::string(sized.front().series);
  reading.refusal += " has ";
  for (std::size_t n = 0; n < sized.size(); ++n) {
    if (n > 0) reading.refusal += ", ";
    reading.refusal += sized[n].match.thread->pitch;
    if (typed->series.empty()) {
      reading.refusal += (n == 0 ? " tpi " : " ") + std::string(sized[n].series);
    }
  }
  if (!typed->series.empty()) reading.refusal += " tpi";
  return reading;
}

}  // namespace

DesignationReading ReadDesignation(std::string_view text) {
  DesignationReading reading{NamedMatches(text), {}};
  if (!reading.matches.empty()) return reading;
  if (std::optional<DesignationReading> metric = ReadMetric(text)) return std::move(*metric);
  if (std::optional<DesignationReading> inch = ReadInch(text)) return std::move(*inch);
  return reading;
}

}  // namespace kestrova::chart
