// SPDX-License-Identifier: MIT
#include "tests/kit/shell_support.h"

#include "database/records.h"
#include "platform/cp437.h"
#include "tests/kit/test_database.h"

// Writes a minimal database to the host's disk, sets up a shell state that points at it, and finds
// text on the screen model. StartShellFor takes the number of individuals from its caller and does
// not count them in the files, so pass the number given to WriteTinyDatabase.
void WriteTinyDatabase(const std::string& hostDirectory, int32_t individuals,
                       int32_t marriages) {
  WriteHostFile(hostDirectory + "/NAME2.DAT",
                std::string(kNameEntrySize, '\0'));
  std::string people = HeaderBytes(kIndividualRecordSize, individuals);
  IndividualRecord man;
  man.sex = 'M';
  uint8_t record[kIndividualRecordSize];
  EncodeIndividual(man, record);
  for (int32_t i = 0; i < individuals; ++i) {
    people.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  WriteHostFile(hostDirectory + "/INDIV2.DAT", people);
  std::string couples = HeaderBytes(kMarriageRecordSize, marriages);
  // With no marriages this adds nothing, and the file is its header alone.
  couples.append(std::string(size_t(marriages) * kMarriageRecordSize, '\0'));
  WriteHostFile(hostDirectory + "/MARR2.DAT", couples);
}

std::string DosDirectory(const TempDirectory& directory) {
  return directory.path() + "\\";
}

void StartShellFor(ShellState& state, const TempDirectory& directory,
                   int32_t individuals) {
  InitShellState(state);
  state.databaseDir = DosDirectory(directory);
  // Both copies of the directory come from one string, so the plain and the padded form agree.
  state.settings.databaseDir = PadPathField(state.databaseDir);
  state.settings.individualCount = individuals;
}

int ScreenRowOf(std::string_view text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Each row is searched by itself, so text that runs over two rows is not found.
    if (ScreenRowUtf8(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

bool ScreenShows(std::string_view text) { return ScreenRowOf(text) != 0; }

std::string ScreenText(int row, int column, int count) {
  // Columns count from 1.
  std::string cells = ScreenRowText(row).substr(column - 1);
  // Cut before the conversion: a cell is one byte in CP437 but can take several in UTF-8.
  if (count >= 0 && cells.size() > size_t(count)) cells.resize(count);
  while (!cells.empty() && cells.back() == ' ') cells.pop_back();
  return Cp437ToUtf8(cells);
}
