#include "sheet/gaps_report.h"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"
#include "sheet/sheet_rins.h"
#include "sheet/sheet_stop.h"

namespace {

constexpr std::string_view kCsvHeader =
    "RIN,name,fact,earliest,latest,place,reasons";
constexpr std::string_view kNoReasons = "no known date to go by";
constexpr size_t kRangeWidth = 9;  // "1800-1834", "from 1800"
constexpr size_t kReasonIndent = 2 + kRangeWidth + 2;

// Conflicts first (they ask for a second look), then the ranges from the
// earliest, then the facts whose years are unknown.
int RangeClass(const YearRange& range) {
  if (IsConflict(range)) return 0;
  return IsBounded(range) ? 1 : 2;
}

bool SameRange(const YearRange& a, const YearRange& b) {
  return a.earliest == b.earliest && a.latest == b.latest;
}

// The place groups in the order of their parts from the last (a country's
// places together), the facts without a place last; within a place, by
// range; within a range, in the order collected.
std::vector<size_t> PlanOrder(const GapsPlan& plan) {
  std::vector<size_t> order(plan.facts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const GapsFact& a = plan.facts[x];
    const GapsFact& b = plan.facts[y];
    if (a.placeKey.empty() != b.placeKey.empty()) return b.placeKey.empty();
    if (a.placeKey != b.placeKey) return a.placeKey < b.placeKey;
    const YearRange& ra = a.estimate.range;
    const YearRange& rb = b.estimate.range;
    if (RangeClass(ra) != RangeClass(rb)) {
      return RangeClass(ra) < RangeClass(rb);
    }
    if (ra.earliest != rb.earliest) return ra.earliest < rb.earliest;
    return ra.latest < rb.latest;
  });
  return order;
}

// The facts that set the range, joined by "; "; for a conflict the two
// that disagree, each with the bound it sets.
std::string Reasons(const GapsEstimate& estimate) {
  const std::vector<std::string>& reasons = estimate.reasons;
  if (reasons.empty()) return std::string(kNoReasons);
  if (IsConflict(estimate.range) && reasons.size() == 2) {
    return reasons[0] + ", so from " + std::to_string(estimate.range.earliest) +
           "; but " + reasons[1] + ", so by " +
           std::to_string(estimate.range.latest);
  }
  std::string text;
  for (size_t i = 0; i < reasons.size(); ++i) {
    if (i > 0) text += "; ";
    text += reasons[i];
  }
  return text;
}

// The reasons, and where the place came from.
std::string WhyAndWhere(const GapsFact& fact) {
  std::string text = Reasons(fact.estimate);
  if (!fact.placeSource.empty()) text += "; place: " + fact.placeSource;
  return text;
}

std::string Count(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void PutLine(std::ostream& out, const std::string& cp437Line) {
  out << Cp437ToUtf8(cp437Line) << '\n';
}

// "Karl WEBER (RIN 1)", with the spouse of a marriage or its MRIN.
std::string Who(const GapsFact& fact) {
  std::string who = fact.name + " (RIN " + std::to_string(fact.rin) + ")";
  if (!fact.with.empty()) who += " with " + fact.with;
  if (fact.mrin != 0) who += ", MRIN " + std::to_string(fact.mrin);
  return who;
}

// The fact as one CSV field names it: "marriage date with Mary JONES (RIN
// 2)", "wife (MRIN 5)".
std::string CsvFact(const GapsFact& fact) {
  std::string what = fact.what;
  if (!fact.with.empty()) what += " with " + fact.with;
  if (fact.mrin != 0) what += " (MRIN " + std::to_string(fact.mrin) + ")";
  return what;
}

std::string FirstWord(const std::string& what) {
  return what.substr(0, what.find(' '));
}

// Two facts of one event of one individual, with the same years, reasons
// and place, share a line ("death date and place").
bool ShareLine(const GapsFact& a, const GapsFact& b) {
  return a.rin == b.rin && a.with == b.with && a.mrin == b.mrin &&
         SameRange(a.estimate.range, b.estimate.range) &&
         a.estimate.reasons == b.estimate.reasons &&
         a.placeSource == b.placeSource && a.placeKey == b.placeKey &&
         FirstWord(a.what) == FirstWord(b.what) &&
         a.what.find(' ') != std::string::npos &&
         b.what.find(' ') != std::string::npos;
}

// "death date" and "death place" as "death date and place"; with a part
// before the last that holds "and" already, commas: "birth day and month,
// place part 4".
std::string JoinFacts(const std::vector<const GapsFact*>& facts) {
  if (facts.size() == 1) return facts[0]->what;
  const std::string word = FirstWord(facts[0]->what);
  std::vector<std::string> rests;
  bool anyAnd = false;
  for (const GapsFact* fact : facts) {
    rests.push_back(fact->what.substr(word.size() + 1));
  }
  // Commas when a part before the last holds "and" already.
  for (size_t i = 0; i + 1 < rests.size(); ++i) {
    anyAnd = anyAnd || rests[i].find(" and ") != std::string::npos;
  }
  std::string text = word + " ";
  for (size_t i = 0; i < rests.size(); ++i) {
    if (i > 0) text += (i + 1 == rests.size() && !anyAnd) ? " and " : ", ";
    text += rests[i];
  }
  return text;
}

std::string BirthText(const YearRange& range) {
  if (IsConflict(range)) return "birth years in conflict";
  if (!IsBounded(range)) return "birth years unknown";
  return "birth " + RangeText(range);
}

std::string RangeColumn(const YearRange& range) {
  if (IsConflict(range)) return "conflict";
  if (!IsBounded(range)) return "unknown";
  return RangeText(range);
}

std::string Year(int32_t year) { return std::to_string(year); }

void ReportStop(const SheetStopped& stop, std::ostream& err) {
  err << "linden-sheet: the plan stopped:\n";
  WriteSheetStop(stop, err);
}

}  // namespace

void WriteGapsText(const GapsPlan& plan, std::ostream& out) {
  const std::vector<size_t> order = PlanOrder(plan);
  size_t places = 0;
  size_t conflicts = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const GapsFact& fact = plan.facts[order[i]];
    if (IsConflict(fact.estimate.range)) ++conflicts;
    if (!fact.placeKey.empty() &&
        (i == 0 || plan.facts[order[i - 1]].placeKey != fact.placeKey)) {
      ++places;
    }
  }
  PutLine(out, "Research plan: " +
                    Count(plan.facts.size(), "missing fact", "missing facts") +
                    " of " +
                    Count(static_cast<size_t>(plan.individuals), "individual",
                          "individuals") +
                    ", in " + Count(places, "place", "places") + " (" +
                    Count(conflicts, "conflict", "conflicts") + ")");
  size_t i = 0;
  while (i < order.size()) {
    const GapsFact& head = plan.facts[order[i]];
    size_t end = i;
    while (end < order.size() &&
           plan.facts[order[end]].placeKey == head.placeKey) {
      ++end;
    }
    PutLine(out, "");
    PutLine(out, (head.placeKey.empty() ? std::string("No known place")
                                         : head.place) +
                      ": " + Count(end - i, "fact", "facts"));
    for (size_t at = i; at < end;) {
      std::vector<const GapsFact*> shared{&plan.facts[order[at]]};
      for (++at; at < end && ShareLine(*shared[0], plan.facts[order[at]]);
           ++at) {
        shared.push_back(&plan.facts[order[at]]);
      }
      const GapsFact& fact = *shared[0];
      std::string range = RangeColumn(fact.estimate.range);
      range.resize(std::max(range.size(), kRangeWidth), ' ');
      PutLine(out, "  " + range + "  " + JoinFacts(shared) + " of " +
                       Who(fact));
      PutLine(out, std::string(kReasonIndent, ' ') + WhyAndWhere(fact));
    }
    i = end;
  }
  if (!plan.endOfLine.empty()) {
    PutLine(out, "");
    PutLine(out, "End of line: " +
                      Count(plan.endOfLine.size(), "individual",
                            "individuals") +
                      " with no parents' marriage");
    for (const GapsEndOfLine& person : plan.endOfLine) {
      std::string line = "  " + person.name + " (RIN " +
                         std::to_string(person.rin) + "): " +
                         BirthText(person.birth.range);
      if (!person.place.empty()) line += ", " + person.place;
      PutLine(out, line);
    }
  }
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

void WriteGapsCsv(const GapsPlan& plan, std::ostream& out) {
  out << kCsvHeader << "\r\n";
  for (const GapsFact& fact : plan.facts) {
    const YearRange& range = fact.estimate.range;
    std::string reasons = WhyAndWhere(fact);
    if (IsConflict(range)) reasons = "conflict: " + reasons;
    const std::string fields[] = {
        std::to_string(fact.rin),
        fact.name,
        CsvFact(fact),
        HasEarliest(range) ? Year(range.earliest) : "",
        HasLatest(range) ? Year(range.latest) : "",
        fact.place,
        reasons,
    };
    std::string row;
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i > 0) row += ',';
      row += CsvField(Cp437ToUtf8(fields[i]));
    }
    out << row << "\r\n";
  }
}

int WriteGapsPlan(const GapsRequest& request, std::ostream& out,
                  std::ostream& err) {
  bool failed = false;
  GapsPlan plan;
  try {
    GapsDatabase database;
    OpenGapsDatabase(database, request.databaseDir);
    std::vector<int32_t> rins;
    if (request.all) {
      for (int32_t rin = 1; rin <= database.individualCount; ++rin) {
        if (IsGapsIndividual(database, rin) &&
            !IsEmptyIndividual(GapsIndividual(database, rin))) {
          rins.push_back(rin);
        }
      }
    }
    auto isDeleted = [&](int32_t rin) {
      return !IsGapsIndividual(database, rin);
    };
    for (int32_t rin : request.rins) {
      if (CheckSheetRin(rin, database.individualCount, isDeleted, err)) {
        rins.push_back(rin);
      } else {
        failed = true;
      }
    }
    CollectGaps(database, rins, plan);
  } catch (const SheetStopped& stop) {
    ReportStop(stop, err);
    return 1;
  }
  if (request.csv) {
    WriteGapsCsv(plan, out);
  } else {
    WriteGapsText(plan, out);
  }
  out.flush();
  if (!out) {
    err << "linden-sheet: cannot write the plan\n";
    return 1;
  }
  return failed ? 1 : 0;
}
