#include "sheet/gaps_report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <ostream>

#include "platform/cp437.h"
#include "sheet/gaps_output.h"
#include "sheet/gaps_words.h"
#include "sheet/sheet_rins.h"
#include "sheet/sheet_stop.h"

namespace {

constexpr size_t kRangeWidth = 9;  // "1800-1834", "from 1800"
constexpr size_t kReasonIndent = 2 + kRangeWidth + 2;

constexpr uint64_t kCollectedMask = (uint64_t{1} << 30) - 1;

// The facts in the order written: by place group (none last), then
// conflicts, ranges from the earliest and unknown years; equal ones in the
// order collected. Each fact's order (which ends in its place among the
// facts collected) is put in its group's bucket, and each bucket sorted as
// plain numbers.
struct OrderedFacts {
  const std::deque<GapsFact>& facts;
  std::vector<uint64_t> orders;
  std::vector<uint32_t> starts;  // of each group's facts, then of none's

  size_t size() const { return orders.size(); }
  const GapsFact& operator[](size_t at) const {
    return facts[static_cast<size_t>(orders[at] & kCollectedMask)];
  }
};

OrderedFacts PlanOrder(const GapsPlan& plan) {
  const size_t noPlace = plan.places.size();
  auto bucket = [&](const GapsFact& fact) -> size_t {
    return fact.place == 0 ? noPlace : plan.places[fact.place].group;
  };
  OrderedFacts ordered{plan.facts, {}, std::vector<uint32_t>(noPlace + 2, 0)};
  std::vector<uint32_t>& starts = ordered.starts;
  for (const GapsFact& fact : plan.facts) ++starts[bucket(fact) + 1];
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  ordered.orders.resize(plan.facts.size());
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  for (const GapsFact& fact : plan.facts) {
    ordered.orders[next[bucket(fact)]++] = fact.order;
  }
  for (size_t b = 0; b + 1 < starts.size(); ++b) {
    std::sort(ordered.orders.begin() + starts[b],
              ordered.orders.begin() + starts[b + 1]);
  }
  return ordered;
}

// The first word of the fact's name when it has more than one ("birth" of
// "birth date"); -1 for the one-word facts, which share no line.
int FirstWord(const GapsFact& fact) {
  switch (fact.what) {
    case GapsWhat::kDate:
    case GapsWhat::kPlace: return static_cast<int>(fact.event);
    case GapsWhat::kGivenName: return 10;
    case GapsWhat::kParents: return 11;
    default: return -1;
  }
}

bool SameReasons(const GapsPlan& plan, const GapsFact& a, const GapsFact& b) {
  if (a.estimate == b.estimate) return true;
  std::string textA, textB;
  const GapsEstimate x = KeptEstimate(plan.estimates[a.estimate]);
  const GapsEstimate y = KeptEstimate(plan.estimates[b.estimate]);
  if (x.reasonCount != y.reasonCount) return false;
  for (size_t i = 0; i < x.reasonCount; ++i) {
    textA += '\n';
    AppendReason(textA, x.reasons[i]);
    textB += '\n';
    AppendReason(textB, y.reasons[i]);
  }
  return textA == textB;
}

// Two facts of one event of one individual, with the same years, reasons
// and place, share a line ("death date and place").
bool ShareLine(const GapsPlan& plan, const GapsFact& a, const GapsFact& b) {
  return a.rin == b.rin && a.partner == b.partner &&
         a.partnerIsMrin == b.partnerIsMrin &&
         (a.order >> 30) == (b.order >> 30) &&
         a.source == b.source && FirstWord(a) >= 0 &&
         FirstWord(a) == FirstWord(b) && SameReasons(plan, a, b);
}

// "death date" and "death place" as "death date and place"; with a part
// before the last that holds "and" already, commas: "birth day and month,
// place part 4".
void AppendJoined(std::string& out, const OrderedFacts& facts, size_t from,
                  size_t to,
                  std::vector<std::string>& rests) {
  if (to - from == 1) {
    AppendWhat(out, facts[from]);
    return;
  }
  rests.resize(to - from);
  std::string word;
  for (size_t i = from; i < to; ++i) {
    std::string& rest = rests[i - from];
    rest.clear();
    AppendWhat(rest, facts[i]);
    const size_t blank = rest.find(' ');
    if (i == from) word = rest.substr(0, blank);
    rest.erase(0, blank + 1);
  }
  bool anyAnd = false;
  for (size_t i = 0; i + 1 < rests.size(); ++i) {
    anyAnd = anyAnd || rests[i].find(" and ") != std::string::npos;
  }
  out += word;
  out += ' ';
  for (size_t i = 0; i < rests.size(); ++i) {
    if (i > 0) out += (i + 1 == rests.size() && !anyAnd) ? " and " : ", ";
    out += rests[i];
  }
}

void AppendCount(std::string& out, size_t count, const char* one,
                 const char* many) {
  AppendNumber(out, static_cast<int64_t>(count));
  out += ' ';
  out += count == 1 ? one : many;
}

// "Karl WEBER (RIN 1)", with the spouse of a marriage or its MRIN, into
// the output: the names as glyphs, the rest ASCII.
void PutWho(GapsOutput& output, GapsDatabase& database, GapsNameCache& names,
            const GapsFact& fact) {
  std::string& out = output.block;
  output.PutCp437(names.Of(database, fact.rin));
  out += " (RIN ";
  AppendNumber(out, fact.rin);
  out += ')';
  if (FactSpouse(fact) != 0) {
    out += " with ";
    output.PutCp437(names.Of(database, FactSpouse(fact)));
    out += " (RIN ";
    AppendNumber(out, FactSpouse(fact));
    out += ')';
  }
  if (FactMrin(fact) != 0) {
    out += ", MRIN ";
    AppendNumber(out, FactMrin(fact));
  }
}

void AppendRangeColumn(std::string& out, const YearRange& range) {
  const size_t start = out.size();
  if (IsConflict(range)) {
    out += "conflict";
  } else if (!IsBounded(range)) {
    out += "unknown";
  } else {
    AppendRange(out, range);
  }
  while (out.size() - start < kRangeWidth) out += ' ';
}

void WriteEndOfLine(GapsDatabase& database, const GapsPlan& plan,
                    GapsOutput& output, std::string& line) {
  output.PutLine("");
  line = "End of line: ";
  AppendCount(line, plan.endOfLine.size(), "individual", "individuals");
  line += " with no parents' marriage";
  output.PutLine(line);
  for (const GapsEndOfLine& person : plan.endOfLine) {
    line = "  ";
    AppendFullName(line, database, person.rin);
    line += " (RIN ";
    AppendNumber(line, person.rin);
    line += "): ";
    const YearRange range = KeptRange(plan.estimates[person.estimate]);
    if (IsConflict(range)) {
      line += "birth years in conflict";
    } else if (!IsBounded(range)) {
      line += "birth years unknown";
    } else {
      line += "birth ";
      AppendRange(line, range);
    }
    if (person.place != 0) {
      line += ", ";
      AppendPlace(line, database, plan.places[person.place]);
    }
    output.PutLine(line);
    output.Spill();
    if (output.failed) return;
  }
}

// Reads the names of every individual the plan names (its places were
// read as they were chosen), so that a damaged file stops the plan before
// a byte of it is written.
void ReadNames(GapsDatabase& database, const GapsPlan& plan,
               GapsNameCache& names) {
  for (const GapsFact& fact : plan.facts) {
    names.Of(database, fact.rin);
    if (FactSpouse(fact) != 0) names.Of(database, FactSpouse(fact));
  }
}

void ReportStop(const SheetStopped& stop, std::ostream& err) {
  err << "linden-sheet: the plan stopped:\n";
  WriteSheetStop(stop, err);
}

}  // namespace

// The reasons, and where the place came from.
void AppendWhyAndWhere(std::string& out, const GapsPlan& plan,
                       const GapsFact& fact) {
  AppendReasons(out, KeptEstimate(plan.estimates[fact.estimate]));
  if (FactSource(fact).whose != GapsWhose::kNone) {
    out += "; place: ";
    AppendPlaceSource(out, FactSource(fact));
  }
}


bool WriteGapsText(GapsDatabase& database, const GapsPlan& plan,
                   GapsNameCache& names, const GapsWriter& write) {
  const OrderedFacts facts = PlanOrder(plan);
  const size_t buckets = facts.starts.size() - 1;  // the last: no place
  size_t places = 0;
  for (size_t b = 0; b + 1 < buckets; ++b) {
    if (facts.starts[b] != facts.starts[b + 1]) ++places;
  }
  size_t conflicts = 0;
  for (const GapsFact& fact : plan.facts) {
    if (IsConflict(FactYears(fact))) ++conflicts;
  }
  GapsOutput output(write);
  std::string line = "Research plan: ";
  AppendCount(line, facts.size(), "missing fact", "missing facts");
  line += " of ";
  AppendCount(line, static_cast<size_t>(plan.individuals), "individual",
              "individuals");
  line += ", in ";
  AppendCount(line, places, "place", "places");
  line += " (";
  AppendCount(line, conflicts, "conflict", "conflicts");
  line += ')';
  output.PutLine(line);
  std::vector<std::string> rests;
  for (size_t b = 0; b < buckets && !output.failed; ++b) {
    const size_t i = facts.starts[b];
    const size_t end = facts.starts[b + 1];
    if (i == end) continue;
    const GapsFact& head = facts[i];
    output.PutLine("");
    line.clear();
    if (head.place == 0) {
      line += "No known place";
    } else {
      AppendPlace(line, database, plan.places[head.place]);
    }
    line += ": ";
    AppendCount(line, end - i, "fact", "facts");
    output.PutLine(line);
    for (size_t at = i; at < end && !output.failed;) {
      const size_t first = at;
      const GapsFact& fact = facts[first];
      for (++at; at < end && ShareLine(plan, facts[first], facts[at]); ++at) {
      }
      // The words of the plan are ASCII, their own glyphs: they go into
      // the block as they are made, the names from the database as glyphs.
      std::string& out = output.block;
      out += "  ";
      AppendRangeColumn(out, FactYears(facts[first]));
      out += "  ";
      AppendJoined(out, facts, first, at, rests);
      out += " of ";
      PutWho(output, database, names, fact);
      out += '\n';
      out.append(kReasonIndent, ' ');
      AppendWhyAndWhere(out, plan, fact);
      out += '\n';
      output.Spill();
    }
  }
  if (!plan.endOfLine.empty() && !output.failed) {
    WriteEndOfLine(database, plan, output, line);
  }
  output.Flush();
  return !output.failed;
}

int WriteGapsPlan(const GapsRequest& request, const GapsWriter& write,
                  std::ostream& err, GapsEnd& end) {
  end = GapsEnd{};
  bool failed = false;
  GapsDatabase database;
  GapsPlan plan;
  std::optional<GapsNameCache> names;
  try {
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
    names.emplace(database);
    ReadNames(database, plan, *names);
  } catch (const SheetStopped& stop) {
    ReportStop(stop, err);
    end.stopped = true;
    return 1;
  }
  // Every text of the plan has been read: writing it reads nothing more.
  const bool written = request.csv
                           ? WriteGapsCsv(database, plan, *names, write)
                           : WriteGapsText(database, plan, *names, write);
  if (!written) {
    end.writeFailed = true;
    return 1;
  }
  return failed ? 1 : 0;
}
