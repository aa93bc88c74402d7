#include "sheet/gaps_report.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "platform/cp437.h"
#include "sheet/gaps_csv.h"
#include "sheet/gaps_words.h"
#include "sheet/sheet_stop.h"

namespace {

constexpr std::string_view kCsvHeader =
    "RIN,name,fact,earliest,latest,place,reasons\r\n";
constexpr size_t kRangeWidth = 9;  // "1800-1834", "from 1800"
constexpr size_t kReasonIndent = 2 + kRangeWidth + 2;
constexpr size_t kBlockBytes = 64 * 1024;

// The output, handed to the writer in blocks of 64 KiB.
struct Output {
  const GapsWriter& write;
  std::string block;
  bool failed = false;

  explicit Output(const GapsWriter& writer) : write(writer) {
    block.reserve(kBlockBytes + 4096);
  }
  void Flush() {
    if (!failed && !block.empty() && !write(block)) failed = true;
    block.clear();
  }
  void Spill() {
    if (block.size() >= kBlockBytes) Flush();
  }
  // Code page 437 text as UTF-8: the printable ASCII bytes are their own
  // glyphs.
  void PutCp437(std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c >= 0x20 && c < 0x7F) continue;
      block.append(text.data() + start, i - start);
      AppendUtf8Text(block, text.substr(i, 1));
      start = i + 1;
    }
    block.append(text.data() + start, text.size() - start);
  }
  // One CSV field of code page 437 text, as AppendCsvField writes the
  // guarded UTF-8 text: the glyphs of the bytes that need them (CR and LF
  // among them) are no commas, quotes or line ends, and the guard's
  // characters are ASCII, their own glyphs.
  void PutCsvText(std::string_view text) {
    bool quoted = false;
    for (char c : text) quoted = quoted || c == ',' || c == '"';
    if (quoted) block += '"';
    if (CsvTextNeedsGuard(text) && text.front() != '\t' &&
        text.front() != '\r') {
      block += '\'';
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c >= 0x20 && c < 0x7F && c != '"') continue;
      block.append(text.data() + start, i - start);
      if (c == '"') {
        block += "\"\"";
      } else {
        AppendUtf8Text(block, text.substr(i, 1));
      }
      start = i + 1;
    }
    block.append(text.data() + start, text.size() - start);
    if (quoted) block += '"';
  }
  // A line of code page 437 text and its LF.
  void PutLine(std::string_view text) {
    PutCp437(text);
    block += '\n';
  }
};

// The sort key of a fact: its place group (none last), then conflicts,
// ranges from the earliest and unknown years; the fact's place in the
// plan last, so that equal keys keep the order collected.
struct SortKey {
  uint64_t high;
  uint64_t low;
  uint32_t Fact() const { return static_cast<uint32_t>(low); }
  uint32_t Group() const { return static_cast<uint32_t>(high >> 32); }
  // The fact's range, class and years, and its years alone.
  uint64_t Range() const { return (high & 0xFFFFFFFFu) ^ (low >> 32 << 32); }
  YearRange Years() const;
  bool operator<(const SortKey& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
};

constexpr int64_t kYearBias = int64_t{1} << 21;  // above every |year| used

YearRange SortKey::Years() const {
  return {static_cast<int32_t>(static_cast<int64_t>(high & (kYearBias * 2 - 1)) -
                               kYearBias),
          static_cast<int32_t>(static_cast<int64_t>(low >> 32) - kYearBias)};
}

uint64_t RangeClass(const YearRange& range) {
  if (IsConflict(range)) return 0;
  return IsBounded(range) ? 1 : 2;
}

std::vector<SortKey> PlanOrder(const GapsPlan& plan) {
  std::vector<SortKey> keys;
  keys.reserve(plan.facts.size());
  for (size_t i = 0; i < plan.facts.size(); ++i) {
    const GapsFact& fact = plan.facts[i];
    const YearRange range = KeptRange(plan.estimates[fact.estimate]);
    const uint64_t group =
        fact.place == 0 ? 0xFFFFFFFFu : plan.places[fact.place].group;
    const uint64_t earliest = static_cast<uint64_t>(
        std::clamp<int64_t>(range.earliest, -kYearBias + 1, kYearBias - 1) +
        kYearBias);
    const uint64_t latest = static_cast<uint64_t>(
        std::clamp<int64_t>(range.latest, -kYearBias + 1, kYearBias - 1) +
        kYearBias);
    keys.push_back({(group << 32) | (RangeClass(range) << 22) | earliest,
                    (latest << 32) | i});
  }
  std::sort(keys.begin(), keys.end());
  return keys;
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
bool ShareLine(const GapsPlan& plan, const SortKey& x, const SortKey& y) {
  const GapsFact& a = plan.facts[x.Fact()];
  const GapsFact& b = plan.facts[y.Fact()];
  return a.rin == b.rin && a.partner == b.partner &&
         a.partnerIsMrin == b.partnerIsMrin && x.Range() == y.Range() &&
         a.source == b.source && FirstWord(a) >= 0 &&
         FirstWord(a) == FirstWord(b) && SameReasons(plan, a, b);
}

// "death date" and "death place" as "death date and place"; with a part
// before the last that holds "and" already, commas: "birth day and month,
// place part 4".
void AppendJoined(std::string& out, const GapsPlan& plan,
                  const std::vector<SortKey>& keys, size_t from, size_t to,
                  std::vector<std::string>& rests) {
  if (to - from == 1) {
    AppendWhat(out, plan.facts[keys[from].Fact()]);
    return;
  }
  rests.resize(to - from);
  std::string word;
  for (size_t i = from; i < to; ++i) {
    std::string& rest = rests[i - from];
    rest.clear();
    AppendWhat(rest, plan.facts[keys[i].Fact()]);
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

// The full name of the last individual asked for: the facts of one
// individual mostly come together.
struct NameCache {
  int32_t rin = -1;
  std::string name;

  const std::string& Of(GapsDatabase& database, int32_t of) {
    if (of != rin) {
      name.clear();
      AppendFullName(name, database, of);
      rin = of;
    }
    return name;
  }
};

// "Karl WEBER (RIN 1)", with the spouse of a marriage or its MRIN.
void AppendWho(std::string& out, GapsDatabase& database, NameCache& names,
               const GapsFact& fact) {
  out += names.Of(database, fact.rin);
  out += " (RIN ";
  AppendNumber(out, fact.rin);
  out += ')';
  if (FactSpouse(fact) != 0) {
    out += " with ";
    AppendFullName(out, database, FactSpouse(fact));
    out += " (RIN ";
    AppendNumber(out, FactSpouse(fact));
    out += ')';
  }
  if (FactMrin(fact) != 0) {
    out += ", MRIN ";
    AppendNumber(out, FactMrin(fact));
  }
}

// The reasons, and where the place came from.
void AppendWhyAndWhere(std::string& out, const GapsPlan& plan,
                       const GapsFact& fact) {
  AppendReasons(out, KeptEstimate(plan.estimates[fact.estimate]));
  if (FactSource(fact).whose != GapsWhose::kNone) {
    out += "; place: ";
    AppendPlaceSource(out, FactSource(fact));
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
                    Output& output, std::string& line) {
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

void ReportStop(const SheetStopped& stop, std::ostream& err) {
  err << "linden-sheet: the plan stopped:\n";
  WriteSheetStop(stop, err);
}

}  // namespace

bool WriteGapsText(GapsDatabase& database, const GapsPlan& plan,
                   const GapsWriter& write) {
  const std::vector<SortKey> keys = PlanOrder(plan);
  size_t places = 0;
  size_t conflicts = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const GapsFact& fact = plan.facts[keys[i].Fact()];
    if (IsConflict(keys[i].Years())) ++conflicts;
    if (fact.place != 0 && (i == 0 || keys[i - 1].Group() != keys[i].Group())) {
      ++places;
    }
  }
  Output output(write);
  std::string line = "Research plan: ";
  AppendCount(line, plan.facts.size(), "missing fact", "missing facts");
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
  NameCache names;
  size_t i = 0;
  while (i < keys.size() && !output.failed) {
    const GapsFact& head = plan.facts[keys[i].Fact()];
    size_t end = i;
    while (end < keys.size() && keys[end].Group() == keys[i].Group()) ++end;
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
      const GapsFact& fact = plan.facts[keys[first].Fact()];
      for (++at; at < end && ShareLine(plan, keys[first], keys[at]); ++at) {
      }
      line = "  ";
      AppendRangeColumn(line, keys[first].Years());
      line += "  ";
      AppendJoined(line, plan, keys, first, at, rests);
      line += " of ";
      AppendWho(line, database, names, fact);
      output.PutLine(line);
      line.assign(kReasonIndent, ' ');
      AppendWhyAndWhere(line, plan, fact);
      output.PutLine(line);
      output.Spill();
    }
    i = end;
  }
  if (!plan.endOfLine.empty() && !output.failed) {
    WriteEndOfLine(database, plan, output, line);
  }
  output.Flush();
  return !output.failed;
}

bool WriteGapsCsv(GapsDatabase& database, const GapsPlan& plan,
                  const GapsWriter& write) {
  Output output(write);
  output.block += kCsvHeader;
  std::string text;
  NameCache names;
  // One text field: UTF-8, guarded, quoted where needed.
  auto field = [&](bool first) {
    if (!first) output.block += ',';
    output.PutCsvText(text);
    text.clear();
  };
  for (const GapsFact& fact : plan.facts) {
    if (output.failed) break;
    const YearRange range = KeptRange(plan.estimates[fact.estimate]);
    AppendNumber(output.block, fact.rin);
    output.block += ',';
    text += names.Of(database, fact.rin);
    field(true);
    AppendWhat(text, fact);
    if (FactSpouse(fact) != 0) {
      text += " with ";
      AppendFullName(text, database, FactSpouse(fact));
      text += " (RIN ";
      AppendNumber(text, FactSpouse(fact));
      text += ')';
    }
    if (FactMrin(fact) != 0) {
      text += " (MRIN ";
      AppendNumber(text, FactMrin(fact));
      text += ')';
    }
    field(false);
    output.block += ',';
    if (HasEarliest(range)) AppendNumber(output.block, range.earliest);
    output.block += ',';
    if (HasLatest(range)) AppendNumber(output.block, range.latest);
    AppendPlace(text, database, plan.places[fact.place]);
    field(false);
    if (IsConflict(range)) text += "conflict: ";
    AppendWhyAndWhere(text, plan, fact);
    field(false);
    output.block += "\r\n";
    output.Spill();
  }
  output.Flush();
  return !output.failed;
}

int WriteGapsPlan(const GapsRequest& request, const GapsWriter& write,
                  std::ostream& err, bool& writeFailed) {
  writeFailed = false;
  bool failed = false;
  try {
    GapsDatabase database;
    GapsPlan plan;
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
      for (int32_t rin : request.rins) {
        if (rin < 1 || rin > database.individualCount) {
          err << "linden-sheet: RIN " << rin << " is out of range (the "
              << "database holds RINs 1 to " << database.individualCount
              << ")\n";
          failed = true;
        } else if (!IsGapsIndividual(database, rin)) {
          err << "linden-sheet: RIN " << rin << " is a deleted record\n";
          failed = true;
        } else {
          rins.push_back(rin);
        }
      }
      CollectGaps(database, rins, plan);
      // Name texts are read as the plan is written.
      const bool written = request.csv ? WriteGapsCsv(database, plan, write)
                                       : WriteGapsText(database, plan, write);
      if (!written) {
        writeFailed = true;
        return 1;
      }
    } catch (const SheetStopped& stop) {
      ReportStop(stop, err);
      return 1;
    }
  } catch (const std::bad_alloc&) {
    err << "linden-sheet: cannot make the research plan: out of memory\n";
    return 1;
  }
  return failed ? 1 : 0;
}
