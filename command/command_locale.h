// SPDX-License-Identifier: MIT
// The character set of the user's locale, for the programs that follow it
// in what they write to files and pipes.
#ifndef LINDEN_COMMAND_COMMAND_LOCALE_H_
#define LINDEN_COMMAND_COMMAND_LOCALE_H_

// True when the locale the environment names (LC_ALL, LC_CTYPE, LANG) has
// UTF-8 as its character set. The program's own locale is left as it was.
bool LocaleIsUtf8();

#endif  // LINDEN_COMMAND_COMMAND_LOCALE_H_
