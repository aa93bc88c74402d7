// SPDX-License-Identifier: MIT
// What an import could not take over as it stood: faults of the GEDCOM
// file, texts cut, dates not held, characters replaced, records beyond what
// the database holds. Kept as one message per case with its line number,
// and counted for the summary.
#ifndef LINDEN_GEDCOM_IMPORT_REPORT_H_
#define LINDEN_GEDCOM_IMPORT_REPORT_H_

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class ReportKind {
  kFault,            // the file breaks the GEDCOM rules here
  kLink,             // a link the database cannot hold as given
  kRecordsDropped,   // records beyond 32767 individuals, families, ...
  kTextCut,          // a name, place part or ID cut to its field
  kPlaceFolded,      // a place of more than four parts
  kDateNotHeld,      // a date the packed form cannot hold at all
  kDatePartlyHeld,   // a date held in part (a range, a calendar, a phrase)
  kCharacters,       // characters without a code-page-437 byte
  kNotImported,      // a line that went neither into a field nor the notes
  kCount,
};

struct ReportMessage {
  int32_t line = 0;  // 0: not tied to a line
  ReportKind kind = ReportKind::kFault;
  std::string text;  // UTF-8, printable
};

// Records the summary names for each kind of case.
constexpr size_t kRecordsNamed = 5;
// Structures not imported listed by name, far more than a real file has.
constexpr size_t kStructuresListed = 1000;

struct ImportReport {
  std::array<int32_t, static_cast<size_t>(ReportKind::kCount)> counts{};
  // The record the cases come from while it is read ("@I12@", "HEAD"), or
  // empty; then `recordAt` names the record of a line, when set.
  std::string record;
  std::function<std::string(int32_t line)> recordAt;
  // The first records of each kind of case, for the summary.
  std::array<std::vector<std::string>, static_cast<size_t>(ReportKind::kCount)>
      firstRecords;
  int32_t replacedCharacters = 0;  // every character, not every text
  // Every message when set; else only the first `faultLimit` faults are
  // kept (the others are counted), so that a file of a million cases
  // needs no memory for them.
  bool keepAll = true;
  int32_t faultLimit = 100;
  std::vector<ReportMessage> messages;
  // What went neither into a field nor the notes, by structure
  // ("INDI.CHAN"), with its count: the first kStructuresListed structures,
  // the lines of any others counted together.
  std::map<std::string, int32_t, std::less<>> notImported;
  int32_t otherStructures = 0;
  // Lines shown whatever the options: how the file was read, how the RINs
  // were given.
  std::vector<std::string> notices;
};

// The name a record goes by in the report: its identifier, else its tag.
std::string ReportRecordName(std::string_view xref, std::string_view tag);

// Adds one case. `text` may hold text from the file: control characters
// are shown as "?".
void AddReport(ImportReport& report, ReportKind kind, int32_t line,
               std::string_view text);
int32_t ReportCount(const ImportReport& report, ReportKind kind);
// One line that went nowhere: `what` names its structure ("INDI.CHAN",
// "REPO record").
void AddNotImported(ImportReport& report, std::string_view what,
                    int32_t line);
void AddNotice(ImportReport& report, std::string_view text);

// The messages in line order: all of them when `verbose`, else only the
// faults of the file (at most `faultLimit`, then how many more there are).
void PrintReportMessages(const ImportReport& report, bool verbose,
                         int32_t faultLimit, std::ostream& out);
// The notices, one per line.
void PrintReportNotices(const ImportReport& report, std::ostream& out);
// One line per kind that happened, with its count and the first records
// it happened in, then the structures not imported.
void PrintReportSummary(const ImportReport& report, std::ostream& out);

// The text with control characters (and malformed UTF-8) shown as "?", cut
// to about `limit` characters with "..." for messages.
std::string PrintableText(std::string_view utf8, size_t limit = 60);

#endif  // LINDEN_GEDCOM_IMPORT_REPORT_H_
