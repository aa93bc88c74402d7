// SPDX-License-Identifier: MIT
// The whole import, short of writing the files, on arbitrary bytes: the
// reader must take any text, and the conversion must never hand the
// builder records it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builder/database_builder.h"
#include "gedcom/character_set.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CharacterSetChoice choice = DetectCharacterSet(bytes);
  std::string text = DecodeToUtf8(bytes, choice.set);
  ImportReport report;
  GedcomFile file = ReadGedcom(text, CharacterSetName(choice.set), report);
  if (!file.isGedcom) return 0;
  BuiltDatabase built;
  ImportTotals totals;
  std::string error;
  if (!ConvertGedcomFile(file, built, report, totals, error)) std::abort();
  return 0;
}
