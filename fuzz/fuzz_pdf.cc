// SPDX-License-Identifier: MIT
// The PDF sink on an arbitrary database (all four files from the input):
// linden-sheet's document of the first worksheets, the page length and
// compressed printing from the first input byte. The document must be
// made, begin as a PDF and end as one, whatever the records hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/database_view.h"
#include "database/records.h"
#include "fuzz/fuzz_support.h"
#include "pdf/pdf_library.h"
#include "platform/run_settings.h"
#include "sheet/sheet_devices.h"
#include "tests/kit/test_database.h"
#include "worksheet/worksheet_writer.h"

namespace {

constexpr int32_t kMostWorksheets = 8;

RunSettings SettingsFor(uint8_t choice) {
  RunSettings settings;
  settings.outputTarget = OutputPrinter;
  settings.databaseDir = PadPathField(kFuzzDir);
  settings.compressed = (choice & 1) ? kTrue : kFalse;
  settings.printNotes = (choice & 2) ? kTrue : kFalse;
  settings.topMargin = (choice & 4) ? 0 : 6;
  settings.paperHeight = (choice & 8) ? 20 : 66;
  settings.compressOnCount = (choice >> 4) % 6;
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || !PdfUnavailable().empty()) return 0;
  static const char* const kNames[] = {"INDIV2.DAT", "MARR2.DAT",
                                       "NAME2.DAT", "NOTES2.DAT"};
  FuzzPlatform platform;
  SplitIntoFiles(data + 1, size - 1, kNames, 4, platform.files);
  IndividualRecord individual;
  MarriageRecord marriage;
  RunSettings settings = SettingsFor(data[0]);
  std::string head;
  std::string tail;
  bool endedNormally = false;
  PdfSink pdf = MakeSheetPdfSink(
      [&](std::string_view bytes) {
        if (head.size() < 8) head.append(bytes.substr(0, 8 - head.size()));
        tail.append(bytes);
        if (tail.size() > 64) tail.erase(0, tail.size() - 64);
        return true;
      },
      settings, PaperSize::kA4, false);
  try {
    settings.individualCount = RecordCountAt(kFuzzDir, kIndividualFile);
    settings.marriageCount = RecordCountAt(kFuzzDir, kMarriageFile);
    DatabaseView view(kFuzzDir, kWholeDatabaseCacheBytes, kScanBlockSize);
    const int32_t last = std::min(settings.individualCount, kMostWorksheets);
    for (int32_t rin = 1; rin <= last; ++rin) {
      WorksheetWriter(rin, individual, marriage, settings, view, &pdf);
    }
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  if (!pdf.Finish() || head.rfind("%PDF-", 0) != 0 ||
      tail.find("%%EOF") == std::string::npos) {
    std::fprintf(stderr, "the PDF was not made whole\n");
    std::abort();
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
