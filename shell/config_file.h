// SPDX-License-Identifier: MIT
// LINDEN.CFG, the printer settings saved in the database directory: twelve
// text lines, each ended by CR LF.
#ifndef LINDEN_SHELL_CONFIG_FILE_H_
#define LINDEN_SHELL_CONFIG_FILE_H_

#include <string>
#include <string_view>

#include "platform/run_settings.h"

constexpr std::string_view kConfigFileName = "LINDEN.CFG";
// Where a new configuration is written before it replaces the old one.
constexpr std::string_view kNewConfigFileName = "LINDEN.NEW";

// The file's bytes for the printer settings of `settings`.
std::string FormatConfigFile(const RunSettings& settings);
// Takes the printer settings from the text of a configuration file. A
// line that is missing, or a field that does not hold a value the setting
// can take, leaves that setting as it was; nothing here fails.
void ApplyConfigText(std::string_view text, RunSettings& settings);

// Writes `databaseDir` + LINDEN.CFG, replacing an earlier file. A file
// that cannot be written is a run-time error.
void SaveConfigFile(std::string_view databaseDir, const RunSettings& settings);
// Reads `databaseDir` + LINDEN.CFG into the printer settings. A file that
// cannot be opened or read is a run-time error; damaged content is not.
void LoadConfigFile(std::string_view databaseDir, RunSettings& settings);

#endif  // LINDEN_SHELL_CONFIG_FILE_H_
