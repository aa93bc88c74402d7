// SPDX-License-Identifier: MIT
#include "gedcom/import_report.h"

#include <algorithm>
#include <ostream>

#include "gedcom/pc_text.h"

namespace {

// Collects the cases an import could not take over and prints them as messages, notices and a
// summary. AddReport raises the kind's count first, then may note the record and keep the message,
// so the counts stay complete where messages are dropped. AddNotImported tallies the structure and
// then goes through AddReport as well. The printing functions only read the ImportReport and take
// their totals from its counts. keepAll and faultLimit have to be set before cases are added,
// since a dropped message cannot be recovered.
struct KindText {
  ReportKind kind;
  const char* summary;  // follows the count
};

// The order of the rows is the order of the summary lines. A kind without a row here would still
// be counted but never printed.
constexpr KindText kKindTexts[] = {
    {ReportKind::kFault, "faults in the GEDCOM file (see the messages)"},
    {ReportKind::kLink, "links the database cannot hold as given"},
    {ReportKind::kRecordsDropped, "records beyond what the database holds"},
    {ReportKind::kTextCut, "texts cut to their field (16 bytes, ID 10)"},
    {ReportKind::kPlaceFolded, "places of more than four parts folded"},
    {ReportKind::kDateNotHeld,
     "dates the database cannot hold (left empty, kept in the notes)"},
    {ReportKind::kDatePartlyHeld,
     "dates held in part (the whole date kept in the notes)"},
    {ReportKind::kCharacters, "texts with characters replaced"},
    {ReportKind::kNotImported,
     "lines neither in a field nor in the notes (listed below)"},
};

// Valid for every kind but kCount, which is the size of the arrays and so one past their end.
size_t Index(ReportKind kind) { return static_cast<size_t>(kind); }

std::string LinePrefix(int32_t line) {
  return line > 0 ? "line " + std::to_string(line) + ": " : "";
}

// The pointers lead into report.messages, so they hold only until a message is added or the report
// goes away.
std::vector<const ReportMessage*> InLineOrder(const ImportReport& report) {
  std::vector<const ReportMessage*> ordered;
  ordered.reserve(report.messages.size());
  for (const ReportMessage& message : report.messages) {
    ordered.push_back(&message);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ReportMessage* a, const ReportMessage* b) {
                     return a->line < b->line;
                   });
  return ordered;
}

// ", in @I1@, @I4@ (--verbose lists each)": the first records of the kind,
// "and others" when there are more.
std::string RecordsNamed(const ImportReport& report, ReportKind kind) {
  const std::vector<std::string>& named = report.firstRecords[Index(kind)];
  if (named.empty()) return "";
  std::string text = ", in ";
  for (size_t i = 0; i < named.size(); ++i) {
    text += (i > 0 ? ", " : "") + named[i];
  }
  if (named.size() == kRecordsNamed) text += " and others";
  return text + " (--verbose lists each)";
}

}  // namespace

std::string PrintableText(std::string_view utf8, size_t limit) {
  std::string out;
  size_t position = 0;
  size_t shown = 0;
  while (position < utf8.size()) {
    // Tested only while text remains, so a text of exactly `limit` characters gets no dots: with
    // limit 3, "abc" stays and "abcd" becomes "abc...".
    if (shown == limit) {
      out += "...";
      break;
    }
    char32_t c = NextUtf8Character(utf8, position);
    bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    AppendUtf8Character(out, control ? U'?' : c);
    ++shown;
  }
  return out;
}

std::string ReportRecordName(std::string_view xref, std::string_view tag) {
  return xref.empty() ? PrintableText(tag, 20)
                      : "@" + PrintableText(xref, 20) + "@";
}

void AddReport(ImportReport& report, ReportKind kind, int32_t line,
               std::string_view text) {
  int32_t count = ++report.counts[Index(kind)];
  std::vector<std::string>& named = report.firstRecords[Index(kind)];
  if (named.size() < kRecordsNamed) {
    // The record being read wins; recordAt is asked only without one and for a real line. This
    // comes before the early return below, so the summary can name records whose messages are not
    // kept.
    std::string record = !report.record.empty() ? report.record
                         : report.recordAt && line > 0 ? report.recordAt(line)
                                                       : "";
    if (!record.empty() &&
        std::find(named.begin(), named.end(), record) == named.end()) {
      named.push_back(std::move(record));
    }
  }
  // The count already includes this case: with a faultLimit of 100 the 100th fault is kept and the
  // 101st only counted. Other kinds keep no message at all here.
  if (!report.keepAll &&
      (kind != ReportKind::kFault || count > report.faultLimit)) {
    return;
  }
  report.messages.push_back({line, kind, PrintableText(text, 400)});
}

void AddNotImported(ImportReport& report, std::string_view what,
                    int32_t line) {
  auto known = report.notImported.find(what);
  if (known != report.notImported.end()) {
    ++known->second;
  } else if (report.notImported.size() < kStructuresListed) {
    // Once the list is full, names already in it go on counting above; a new name only raises
    // otherStructures, once per line.
    report.notImported.emplace(std::string(what), 1);
  } else {
    ++report.otherStructures;
  }
  AddReport(report, ReportKind::kNotImported, line,
            std::string(what) + " not imported");
}

void AddNotice(ImportReport& report, std::string_view text) {
  report.notices.push_back(PrintableText(text, 400));
}

int32_t ReportCount(const ImportReport& report, ReportKind kind) {
  return report.counts[Index(kind)];
}

void PrintReportMessages(const ImportReport& report, bool verbose,
                         int32_t faultLimit, std::ostream& out) {
  int32_t faults = 0;
  for (const ReportMessage* message : InLineOrder(report)) {
    bool fault = message->kind == ReportKind::kFault;
    if (!verbose && !fault) continue;
    if (!verbose && ++faults > faultLimit) continue;
    out << LinePrefix(message->line) << message->text << '\n';
  }
  // Taken from the counts because not every fault need have a kept message: 130 faults at a limit
  // of 100 give "... and 30 more faults".
  int32_t allFaults = ReportCount(report, ReportKind::kFault);
  if (!verbose && allFaults > faultLimit) {
    out << "... and " << allFaults - faultLimit
        << " more faults (--verbose shows them all)\n";
  }
}

void PrintReportNotices(const ImportReport& report, std::ostream& out) {
  for (const std::string& notice : report.notices) out << notice << '\n';
}

void PrintReportSummary(const ImportReport& report, std::ostream& out) {
  for (const KindText& entry : kKindTexts) {
    int32_t count = ReportCount(report, entry.kind);
    if (count == 0) continue;
    out << "  " << entry.summary << ": " << count;
    if (entry.kind == ReportKind::kCharacters) {
      out << " (" << report.replacedCharacters << " characters)";
    }
    out << RecordsNamed(report, entry.kind) << '\n';
  }
  // otherStructures grows only once the map is full, so an empty map means there is nothing more
  // to print.
  if (report.notImported.empty()) return;
  out << "Not imported (no field holds them and they are not in the "
         "notes):\n";
  for (const auto& [what, count] : report.notImported) {
    out << "  " << what << ": " << count << '\n';
  }
  if (report.otherStructures > 0) {
    out << "  structures beyond the first " << kStructuresListed << ": "
        << report.otherStructures << '\n';
  }
}
