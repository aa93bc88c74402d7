// The platform configuration: which host directory each drive letter is and
// where printed output goes. A small text file of `KEY = VALUE` lines,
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

struct PrinterTarget {
  PrinterKind kind = PrinterKind::kNone;
  std::string target;  // the device or file path, or the command
  // How long a device may refuse bytes before it counts as not on.
  int32_t waitMilliseconds = 3000;
  // How long a print command may take for one worksheet.
  int32_t commandMilliseconds = 60000;
};

struct PlatformConfig {
  DriveMap drives = DefaultDriveMap();
  PrinterTarget printer;
};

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
