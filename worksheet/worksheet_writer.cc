/*
 * Writes one person's worksheet line by line in a fixed order: heading, identity line, birth,
 * parents, later events, marriages, notes. The person's record is copied first, because the two
 * record arguments are then overwritten with parents and family. The sound code, the parents'
 * names and the title are ready before the output is opened. Lines are made in a buffer of the
 * working space that is refilled each time. Compressed printing is switched off around the
 * parents, and a deleted record ends in a notice on the screen before any output is opened.
 */
#include "worksheet/worksheet_writer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "database/database_view.h"
#include "dates/packed_date.h"
#include "platform/cp437.h"
#include "ui/console.h"
#include "ui/screen_colours.h"
#include "ui/wait_key.h"
#include "worksheet/marriages.h"
#include "worksheet/name_format.h"
#include "worksheet/notes.h"
#include "worksheet/output_channel.h"

namespace {

constexpr std::string_view kMissingParent = "___________________________";
constexpr int kNoticeRow = 23;
constexpr int kNoticeBlanks = 60;
// Columns count from 1: the label's first character stands in the column named here.
constexpr int kSexColumn = 20;
constexpr int kSoundexColumn = 30;
constexpr int kIdColumn = 50;
// Room for the longest event line: label, date and four place parts.
constexpr size_t kLineReserve = 160;

// Sound codes of A-Z; -1 separates (vowels, H, W, Y) and is never written.
constexpr std::array<int8_t, 26> kSoundCodes = {
    -1, 1, 2, 3, -1, 1, 2, -1, -1, 2, 2, 4, 5,   // A-M
    5, -1, 1, 2, 6, 2, 3, -1, 1, -1, 2, -1, 2};  // N-Z

// Clears the row in normal colours, shows the notice, waits for a key and clears the row again.
// The other rows keep their text.
void ShowDeletedNotice() {
  SetNormalColours();
  MoveCursor(kNoticeRow, 1);
  WriteText(std::string(kNoticeBlanks, ' '));
  MoveCursor(kNoticeRow, 1);
  SetAlertColours();
  WriteText("Individual record is deleted.  Hit <Enter>");
  // Back to normal before the wait, so that the blanks written afterwards also wipe out the alert
  // colours.
  SetNormalColours();
  WaitKey();
  MoveCursor(kNoticeRow, 1);
  WriteText(std::string(kNoticeBlanks, ' '));
}

// The parent's full name in `name`, or the rule when the RIN is outside
// the individuals.
void ParentName(DatabaseView& view, int32_t rin, const RunSettings& settings,
                IndividualRecord& individual, std::string& name) {
  name.clear();
  if (rin < 1 || rin > settings.individualCount) {
    name.assign(kMissingParent);
    return;
  }
  // Overwrites `individual`, so a caller can't rely on what it held before.
  ReadIndividual(view, rin, individual);
  AppendFullName(view, individual, name);
}

void ReadParents(DatabaseView& view, const IndividualRecord& self,
                 IndividualRecord& individual, MarriageRecord& marriage,
                 const RunSettings& settings, WorksheetWork& work) {
  // Both names start as the rule, which stands when there is no parents' marriage and also
  // replaces the names a reused working space still holds.
  work.fatherName.assign(kMissingParent);
  work.motherName.assign(kMissingParent);
  // Read wherever it points; only the parents' RINs are held to the count.
  if (self.parentsMarriage == 0) return;
  ReadMarriage(view, self.parentsMarriage, marriage);
  const int32_t father = marriage.husband;
  const int32_t mother = marriage.wife;
  ParentName(view, father, settings, individual, work.fatherName);
  ParentName(view, mother, settings, individual, work.motherName);
}

void PutCentredHeading(WorksheetOutput& output, const std::string& title,
                       std::string& line) {
  // A title of 30 characters gets (80 - 30) / 2 = 25 blanks. One of 82 or more would give a
  // negative number, which must be raised to 0 before it becomes a size.
  const int blanks = (80 - static_cast<int>(title.size())) / 2;
  line.assign(static_cast<size_t>(std::max(blanks, 0)), ' ');
  line += title;
  PutLine(output, line);
}

// The ID without its trailing NULs.
std::string_view IdText(const IndividualRecord& self) {
  // Blanks and NULs inside the ID are kept. The result points into `self`, so it is good only as
  // long as that record is.
  std::string_view id(reinterpret_cast<const char*>(self.id.data()),
                      self.id.size());
  while (!id.empty() && id.back() == '\0') id.remove_suffix(1);
  return id;
}

// A line of 8 characters and column 20 give 19 characters, so the next text starts in column 20. A
// line that already reaches the column is neither cut nor given a blank.
void PadToColumn(std::string& line, int column) {
  if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
}

void PutIdentityLine(WorksheetOutput& output, int32_t rin,
                     const IndividualRecord& self, std::string_view soundex,
                     std::string& line) {
  line.assign("RIN: ");
  line += FormatNumber(rin);
  PadToColumn(line, kSexColumn);
  line += "Sex: ";
  line += static_cast<char>(self.sex);
  PadToColumn(line, kSoundexColumn);
  line += "Soundex: ";
  line += soundex;
  PadToColumn(line, kIdColumn);
  line += "ID: ";
  line += IdText(self);
  PutLine(output, line);
}

// True only for the printer in normal print; the file, the screen and a compressed printout keep
// date and place on one line.
bool SplitForm(const RunSettings& settings) {
  return settings.outputTarget == OutputPrinter &&
         settings.compressed == kFalse;
}

// "Birth:" and the like: the date text and the event place, on two lines
// in the split form. `line` is the buffer the lines are made in.
void PutEvent(WorksheetOutput& output, const RunSettings& settings,
              DatabaseView& view, std::string_view label,
              const IndividualRecord& self, IndividualEvent event,
              std::string& line) {
  line.assign(label);
  // The table gives the member that holds this event's date, so one function serves birth,
  // christening, death and burial.
  AppendPafDate(self.*kEventFields[event].date, line);
  if (SplitForm(settings)) {
    PutLine(output, line);
    line.assign(" at ");
  } else {
    line += " at ";
  }
  AppendEventPlace(view, self, event, line);
  PutLine(output, line);
}

void PutParents(WorksheetOutput& output, const RunSettings& settings,
                WorksheetWork& work) {
  // The printer gets the switch to normal print in place of the empty line, which is why "Father:"
  // follows the birth directly on paper.
  if (settings.outputTarget == OutputPrinter) {
    CompressedOff(output);
  } else {
    PutLine(output, "");
  }
  work.line.assign("Father: ");
  work.line += work.fatherName;
  PutLine(output, work.line);
  PutLine(output, "");
  work.line.assign("Mother: ");
  work.line += work.motherName;
  PutLine(output, work.line);
}

void PutLaterEvents(WorksheetOutput& output, const RunSettings& settings,
                    DatabaseView& view, const IndividualRecord& self,
                    std::string& line) {
  SetPrinterLineWidth(output);
  // Undoes the switch to normal print that PutParents made on the printer; the marriages and notes
  // that follow stay compressed.
  CompressedOn(output);
  PutLine(output, "");
  PutEvent(output, settings, view, "Christening:", self, kChristeningEvent,
           line);
  PutEvent(output, settings, view, "Death:", self, kDeathEvent, line);
  PutEvent(output, settings, view, "Burial:", self, kBurialEvent, line);
}

void PutNotes(WorksheetOutput& output, const RunSettings& settings,
              DatabaseView& view, const IndividualRecord& self) {
  // Any value but kFalse prints the notes. The heading comes out even when the person has none.
  if (settings.printNotes == kFalse) return;
  PutLine(output, "");
  PutLine(output, "NOTES:");
  CheckPage(output);
  WriteNotes(output, view, self.notes);
}

}  // namespace

void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings,
                     DatabaseView& view, OutputSink* sink) {
  WorksheetWork work;
  WorksheetWriter(rin, individual, marriage, settings, view, sink, work);
}

void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings,
                     DatabaseView& view, OutputSink* sink,
                     WorksheetWork& work) {
  ReadIndividual(view, rin, individual);
  // Tested before the output is opened, so a deleted record leaves no file and no print job
  // behind.
  if (individual.sex == 'D') {
    ShowDeletedNotice();
    return;
  }
  // The individual's own record stays here; the buffers serve the others.
  const IndividualRecord self = individual;
  std::string& line = work.line;
  // The line buffer holds the surname only until the sound code is made from it, and is then free
  // for the worksheet's lines.
  line.clear();
  AppendNameText(view, self.surname, line);
  const std::string soundex = ComputeSoundex(line);
  ReadParents(view, self, individual, marriage, settings, work);
  work.title.assign("Worksheet for ");
  AppendFullName(view, self, work.title);

  WorksheetOutput output;
  if (sink != nullptr) {
    OpenWorksheetOutput(output, settings, work.title, *sink);
  } else {
    OpenWorksheetOutput(output, settings, work.title);
  }
  line.reserve(kLineReserve);
  PutCentredHeading(output, work.title, line);
  PutIdentityLine(output, rin, self, soundex, line);
  SetPrinterLineWidth(output);
  CompressedOn(output);
  PutEvent(output, settings, view, "Birth:", self, kBirthEvent, line);
  PutParents(output, settings, work);
  PutLaterEvents(output, settings, view, self, line);
  // The two records are overwritten again here, so what comes after must use `self`.
  WriteMarriages(output, view, self, individual, marriage, settings,
                 work.family);
  PutNotes(output, settings, view, self);
  CloseWorksheetOutput(output);
}

std::string ComputeSoundex(std::string_view surname) {
  std::string letters;
  // Blanks, digits, hyphens and apostrophes drop out first, so letters on either side of them
  // count as neighbours.
  for (char c : surname) {
    c = UpperCaseLetter(c);
    if (c >= 'A' && c <= 'Z') letters += c;
  }
  std::string code;
  if (!letters.empty()) code += letters[0];
  for (size_t i = 1; i < letters.size(); ++i) {
    // A letter is skipped when its code equals that of the letter just before it, the first letter
    // included. TYMCZAK gives T, 5 for M, 2 for C, nothing for Z beside C, and 2 for K because the
    // A stands between: T522. In PFISTER the F has the code of P and is dropped: P236.
    const int8_t digit = kSoundCodes[letters[i] - 'A'];
    const int8_t before = kSoundCodes[letters[i - 1] - 'A'];
    if (digit != before && digit >= 1) code += static_cast<char>('0' + digit);
  }
  // Pads and cuts in one step: S53 becomes S53000 and then S530, while an empty code stays at
  // three zeros.
  code += "000";
  return code.substr(0, 4);
}
