// SPDX-License-Identifier: MIT
// The run-wide settings: record counts, output target, printer settings,
// database directory and output file name. Text fields are fixed-length and
// blank-padded.
#ifndef LINDEN_PLATFORM_RUN_SETTINGS_H_
#define LINDEN_PLATFORM_RUN_SETTINGS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kPathFieldLength = 60;
using PathField = std::array<char, kPathFieldLength>;

enum OutputTarget : int16_t {
  OutputNone = 0,
  OutputScreen = 1,
  OutputPrinter = 2,
  OutputFile = 3,
};

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

struct RunSettings {
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  int16_t compressed = kFalse;
  int16_t outputTarget = OutputNone;
  int16_t printNotes = kTrue;
  PathField databaseDir = BlankPathField();
  std::array<uint8_t, 5> compressOnCodes = {15, 255, 255, 255, 255};
  std::array<uint8_t, 5> compressOffCodes = {18, 255, 255, 255, 255};
  int16_t compressOnCount = 1;
  int16_t compressOffCount = 1;
  int16_t topMargin = 6;
  int16_t bottomMargin = 6;
  int16_t leftMargin = 0;
  int16_t rightMargin = 0;
  int16_t paperHeight = 66;
  int16_t paperWidth = 80;
  PathField outputFileName = BlankPathField();

  static constexpr PathField BlankPathField() {
    PathField field{};
    for (char& c : field) c = ' ';
    return field;
  }
};

// The text blank-padded or cut to the field's 60 characters.
inline PathField PadPathField(std::string_view text) {
  PathField field = RunSettings::BlankPathField();
  for (size_t i = 0; i < text.size() && i < field.size(); ++i) {
    field[i] = text[i];
  }
  return field;
}

// The field without its trailing blanks.
inline std::string TrimPathField(const PathField& field) {
  std::string text(field.data(), field.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The database directory of the run, ending in a separator: the field
// without its trailing blanks. Every reader of the settings takes the
// directory from here.
inline std::string_view RunDatabaseDir(const RunSettings& settings) {
  std::string_view text(settings.databaseDir.data(),
                        settings.databaseDir.size());
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

#endif  // LINDEN_PLATFORM_RUN_SETTINGS_H_
