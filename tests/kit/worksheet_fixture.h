// SPDX-License-Identifier: MIT
// Helpers shared by the worksheet tests: run settings for each target, a
// readable form of printed or written bytes, and a fixture that builds a
// database and writes worksheets from it (plans.h gives the descriptions).
#ifndef LINDEN_TESTS_KIT_WORKSHEET_FIXTURE_H_
#define LINDEN_TESTS_KIT_WORKSHEET_FIXTURE_H_

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/database_builder.h"
#include "database/database_view.h"
#include "platform/run_settings.h"
#include "tests/kit/plans.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"
#include "worksheet/worksheet_writer.h"

// A notes record: the link to the next, then the text ("\n" stands for the
// line-break byte 1), then filler.
using NoteBytes = std::array<uint8_t, kNoteRecordSize>;
inline NoteBytes Note(uint16_t next, std::string_view text) {
  NoteBytes record{};
  record[0] = static_cast<uint8_t>(next & 0xFF);
  record[1] = static_cast<uint8_t>(next >> 8);
  for (size_t i = 0; i < text.size() && i < kNoteTextSize; ++i) {
    record[2 + i] = text[i] == '\n' ? 1 : static_cast<uint8_t>(text[i]);
  }
  return record;
}

// The worksheet of `rin` to the target's device, read through a view of
// the settings' database made for it, as the program writes one worksheet.
inline void WriteOneWorksheet(int32_t rin, IndividualRecord& individual,
                              MarriageRecord& marriage,
                              const RunSettings& settings) {
  DatabaseView view(RunDatabaseDir(settings));
  WorksheetWriter(rin, individual, marriage, settings, view, nullptr);
}

// Line ends CR LF as "\n", the printer's usual control bytes by name
// (<SI> 15, <DC2> 18, <FF> 12, <ESC> 27), any other control byte, a lone
// CR or a lone LF as <xx> in hexadecimal.
inline std::string ShowBytes(std::string_view bytes) {
  std::string shown;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      shown += '\n';
      ++i;
    } else if (c == 15) {
      shown += "<SI>";
    } else if (c == 18) {
      shown += "<DC2>";
    } else if (c == 12) {
      shown += "<FF>";
    } else if (c == 27) {
      shown += "<ESC>";
    } else if (c < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

// `count` empty lines as ShowBytes shows them.
inline std::string EmptyLines(int count) { return std::string(count, '\n'); }

inline RunSettings SettingsFor(int16_t target) {
  RunSettings settings;
  settings.outputTarget = target;
  return settings;
}

// The lines of `text` (line ends "\n") from the first line that starts
// with `prefix` to the end.
inline std::string LinesFrom(const std::string& text,
                             std::string_view prefix) {
  size_t start = 0;
  while (start < text.size()) {
    if (std::string_view(text).substr(start).rfind(prefix, 0) == 0) {
      return text.substr(start);
    }
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

// A database in a temporary directory, the run settings that go with it,
// a printer double and the scripted console.
class WorksheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.printNotes = kFalse;
  }

  // Composes the database, lets `damage` change the records, writes it and
  // takes its counts into the settings.
  void Build(const DatabasePlan& plan,
             const std::function<void(BuiltDatabase&)>& damage = {}) {
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    if (damage) damage(built);
    ASSERT_TRUE(WriteDatabase(built, dir.path(), error)) << error;
    settings.individualCount = built.individualCount;
    settings.marriageCount = built.marriageCount;
    settings.databaseDir = PadPathField(dir.Prefix());
    settings.outputFileName = PadPathField(OutputPath());
  }

  // A database of one individual whose NOTES2.DAT holds `records` from
  // index 1 on.
  void BuildNotes(const std::vector<NoteBytes>& records) {
    DatabasePlan plan;
    plan.individuals = {Person(1, "Ann", "Lee", 'F')};
    Build(plan, [&records](BuiltDatabase& db) {
      db.notes.resize(1);
      db.notes.insert(db.notes.end(), records.begin(), records.end());
    });
  }

  std::string OutputPath() const { return dir.File("PRINT.DAT"); }

  // The worksheet of `rin` in the output file, as ShowBytes shows it.
  std::string FileWorksheet(int32_t rin) {
    settings.outputTarget = OutputFile;
    WriteOneWorksheet(rin, individual, marriage, settings);
    return ShowBytes(ReadHostFile(OutputPath()));
  }

  // The printed bytes of the worksheet of `rin`, as ShowBytes shows them.
  std::string PrintedWorksheet(int32_t rin) {
    settings.outputTarget = OutputPrinter;
    size_t start = printer.received.size();
    WriteOneWorksheet(rin, individual, marriage, settings);
    return ShowBytes(printer.received.substr(start));
  }

  HeadlessPlatform platform;
  PrinterDouble printer;
  TempDirectory dir;
  BuiltDatabase built;
  RunSettings settings;
  IndividualRecord individual;
  MarriageRecord marriage;
};

#endif  // LINDEN_TESTS_KIT_WORKSHEET_FIXTURE_H_
