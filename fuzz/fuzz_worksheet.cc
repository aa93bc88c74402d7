// SPDX-License-Identifier: MIT
// Whole worksheets of an arbitrary database (all four files from the input)
// for the output file and the printer, written twice: once as the program
// writes them (a view for each worksheet, the output file or the printer
// as the device) and once as linden-sheet does (one view for the run, its
// stream sink). The two must give the same bytes, in the program's own
// form and in UTF-8 (the output file with `file encoding = utf-8`, the
// text printer, linden-sheet's utf8).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/database_view.h"
#include "database/records.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform_config.h"
#include "platform/run_settings.h"
#include "sheet/sheet_devices.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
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

// The program's bytes for the worksheets up to `last`, through its device.
std::string ProgramBytes(const RunSettings& settings, int32_t last, bool utf8,
                         FuzzPlatform& platform, PrinterDouble& printer,
                         IndividualRecord& individual,
                         MarriageRecord& marriage) {
  OutputForms forms;
  forms.fileEncoding = utf8 ? FileEncoding::kUtf8 : FileEncoding::kCp437;
  forms.printerFormat = utf8 ? PrinterFormat::kText : PrinterFormat::kRaw;
  ScopedOutputForms installed(forms);
  printer.lineWidth = 80;
  platform.files.files.erase("PRINT.DAT");
  printer.received.clear();
  for (int32_t rin = 1; rin <= last; ++rin) {
    DatabaseView own(kFuzzDir);  // as the program writes one worksheet
    WorksheetWriter(rin, individual, marriage, settings, own, nullptr);
  }
  return settings.outputTarget == OutputFile ? platform.files.files["PRINT.DAT"]
                                             : printer.received;
}

// linden-sheet's bytes for the same worksheets: its stream sink in the
// form it writes for the target.
std::string SheetBytes(const RunSettings& settings, int32_t last, bool utf8,
                       IndividualRecord& individual, MarriageRecord& marriage) {
  ByteForm form = ByteForm::kCp437;
  if (utf8) {
    form = settings.outputTarget == OutputPrinter ? ByteForm::kUtf8
                                                  : ByteForm::kUtf8CrLf;
  }
  std::string bytes;
  SheetSink sink(
      [&bytes](std::string_view block) {
        bytes.append(block);
        return true;
      },
      form);
  DatabaseView view(kFuzzDir, kWholeDatabaseCacheBytes, kScanBlockSize);
  for (int32_t rin = 1; rin <= last; ++rin) {
    WorksheetWriter(rin, individual, marriage, settings, view, &sink);
  }
  sink.Finish();
  if (form != ByteForm::kUtf8CrLf) return bytes;
  // The file's UTF-8 has LF line ends where linden-sheet keeps CR LF; a
  // CR of the data is a glyph in both.
  std::string lf;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      continue;
    }
    lf.push_back(bytes[i]);
  }
  return lf;
}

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
      for (bool utf8 : {false, true}) {
        const std::string device = ProgramBytes(
            settings, last, utf8, platform, printer, individual, marriage);
        if (SheetBytes(settings, last, utf8, individual, marriage) != device) {
          std::fprintf(stderr, "linden-sheet and the %s differ%s\n",
                       target == OutputFile ? "output file" : "printer",
                       utf8 ? " in UTF-8" : "");
          std::abort();
        }
      }
    }
    endedNormally = true;
  } catch (const ProgramEnded&) {
  } catch (const ScriptExhausted&) {
  }
  CheckFilesUntouched(platform.files, endedNormally);
  return 0;
}
