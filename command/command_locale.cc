// SPDX-License-Identifier: MIT
#include "command/command_locale.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <string_view>

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  // An unknown locale leaves the C locale, whose character set is ASCII.
  if (std::setlocale(LC_ALL, "") != nullptr) {
    const std::string_view codeset = nl_langinfo(CODESET);
    utf8 = codeset == "UTF-8" || codeset == "utf8";
  }
  std::setlocale(LC_ALL, previous.c_str());
  return utf8;
}
