// Whole worksheets of an arbitrary database (all four files from the input)
// for the output file and the printer, written twice: once as the program
// writes them (a view for each worksheet, the output file or the printer
// as the device) and once as linden-sheet does (one view for the run, a
// memory sink). The two must give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/database_view.h"
#include "database/records.h"
#include "fuzz/fuzz_support.h"
#include "platform/run_settings.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_database.h"
#include "worksheet/output_channel.h"
#include "worksheet/output_sink.h"
#include "worksheet/worksheet_writer.h"

namespace {

// A few settings come from the first input byte, so that the printer's
// split forms, codes and page breaks are reached too.
RunSettings SettingsFor(uint8_t choice, int16_t target) {
  RunSettings settings;
  settings.outputTarget = target;
  settings.databaseDir = PadPathField(kFuzzDir);
  settings.outputFileName = PadPathField("C:\\FUZZ\\PRINT.DAT");
  settings.compressed = (choice & 1) ? kTrue : kFalse;
  settings.printNotes = (choice & 2) ? kTrue : kFalse;
  settings.topMargin = (choice & 4) ? 0 : 6;
  settings.paperHeight = (choice & 8) ? 20 : 66;
  settings.compressOnCount = (choice >> 4) % 6;
  settings.rightMargin = (choice & 0x40) ? 70 : 0;
  return settings;
}

constexpr int32_t kMostWorksheets = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"INDIV2.DAT", "MARR2.DAT",
                                       "NAME2.DAT", "NOTES2.DAT"};
  FuzzPlatform platform;
  PrinterDouble printer;
  SplitIntoFiles(data + 1, size - 1, kNames, 4, platform.files);
  IndividualRecord individual;
  MarriageRecord marriage;
  bool endedNormally = false;
  try {
    int32_t individuals = RecordCountAt(kFuzzDir, kIndividualFile);
    int32_t marriages = RecordCountAt(kFuzzDir, kMarriageFile);
    for (int16_t target : {OutputFile, OutputPrinter}) {
      RunSettings settings = SettingsFor(data[0], target);
      settings.individualCount = individuals;
      settings.marriageCount = marriages;
      const int32_t last = std::min(individuals, kMostWorksheets);
      ResetPrinterLineWidth();
      platform.files.files.erase("PRINT.DAT");
      printer.received.clear();
      for (int32_t rin = 1; rin <= last; ++rin) {
        DatabaseView own(kFuzzDir);  // as the program writes one worksheet
        WorksheetWriter(rin, individual, marriage, settings, own, nullptr);
      }
      const std::string device = target == OutputFile
                                     ? platform.files.files["PRINT.DAT"]
                                     : printer.received;
      ResetPrinterLineWidth();
      MemorySink sink;
      DatabaseView view(kFuzzDir, kWholeDatabaseCacheBytes, kScanBlockSize);
      for (int32_t rin = 1; rin <= last; ++rin) {
        WorksheetWriter(rin, individual, marriage, settings, view, &sink);
      }
      if (sink.bytes != device) {
        std::fprintf(stderr, "the memory sink and the %s differ\n",
                     target == OutputFile ? "output file" : "printer");
        std::abort();
      }
    }
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
