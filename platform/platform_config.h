// SPDX-License-Identifier: MIT
// The platform configuration: which host directory each drive letter is,
// where printed output goes and in which form, and how the output file is
// encoded. A small text file of `KEY = VALUE` lines,
// looked for at $LINDEN_CONFIG, else $XDG_CONFIG_HOME/linden/linden.conf,
// else ~/.config/linden/linden.conf; without one the defaults hold.
#ifndef LINDEN_PLATFORM_PLATFORM_CONFIG_H_
#define LINDEN_PLATFORM_PLATFORM_CONFIG_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"

class PosixFileSystem;

enum class PrinterKind : int16_t {
  kNone,     // nothing configured: the printer is never on
  kDevice,   // a printer port device file (/dev/lp0, /dev/usb/lp0)
  kCommand,  // a shell command taking each worksheet on its standard input
  kFile,     // a host file the printed bytes are appended to
};

// What the printer is sent, whatever its kind.
enum class PrinterFormat : int16_t {
  kRaw,   // the program's own stream: code page 437, printer codes, CR LF
  kText,  // UTF-8 with LF line ends and form feeds, no printer codes
  kPdf,   // one PDF document per print job
};

// The paper a PDF is laid out on.
enum class PaperSize : int16_t {
  kA4,
  kLetter,
};

// The paper of the environment's LC_PAPER locale: Letter for the North
// American sizes, A4 for every other size and when no locale can be loaded
// (the C locale's paper is A4).
PaperSize PaperOfLocale();
// Letter for paper 216 mm wide (Letter, Legal), else A4.
PaperSize PaperOfWidth(int widthMillimetres);

struct PrinterTarget {
  PrinterKind kind = PrinterKind::kNone;
  std::string target;  // the device or file path, or the command
  PrinterFormat format = PrinterFormat::kRaw;
  PaperSize paper = PaperOfLocale();
  // How long a device may refuse bytes before it counts as not on.
  int32_t waitMilliseconds = 3000;
  // How long a print command may take for one worksheet.
  int32_t commandMilliseconds = 60000;
};

// How the output file target writes its text.
enum class FileEncoding : int16_t {
  kCp437,  // the program's own bytes: code page 437, CR LF
  kUtf8,   // UTF-8 with LF line ends
};

struct PlatformConfig {
  DriveMap drives = DefaultDriveMap();
  PrinterTarget printer;
  FileEncoding fileEncoding = FileEncoding::kCp437;
};

// The forms the run's printer and output file write in, from the
// configuration. Installed once at start-up; until then, and in programs
// that install none, the program's own bytes.
struct OutputForms {
  PrinterFormat printerFormat = PrinterFormat::kRaw;
  PaperSize paper = PaperSize::kA4;  // of PDF jobs
  FileEncoding fileEncoding = FileEncoding::kCp437;
};

OutputForms OutputFormsOf(const PlatformConfig& config);
void InstallOutputForms(const OutputForms& forms);
const OutputForms& InstalledOutputForms();

// The file the configuration is read from; empty when no location can be
// named (no $LINDEN_CONFIG, $XDG_CONFIG_HOME nor home directory).
std::string PlatformConfigPath();
// Reads the configuration from PlatformConfigPath() into `config`. A missing
// file leaves `config` as it is; a file named by $LINDEN_CONFIG must exist.
// Returns one message per problem (a bad line, an unreadable file), ready to
// be printed; the lines concerned are ignored.
std::vector<std::string> LoadPlatformConfig(PlatformConfig& config);
// The same for one file; `mustExist` makes a missing file a problem.
std::vector<std::string> LoadPlatformConfigFile(const std::string& path,
                                                bool mustExist,
                                                PlatformConfig& config);
// Applies the lines of `text` to `config`; `origin` names the file in the
// messages ("origin:line: ...").
std::vector<std::string> ParsePlatformConfig(std::string_view text,
                                             std::string_view origin,
                                             PlatformConfig& config);
// Puts the configured drives into the file system.
void InstallDriveMap(const PlatformConfig& config, PosixFileSystem& files);

#endif  // LINDEN_PLATFORM_PLATFORM_CONFIG_H_
