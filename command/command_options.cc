// SPDX-License-Identifier: MIT
#include "command/command_options.h"

#include <getopt.h>

#include <string>

namespace {

// getopt_long returns the letter of a one-letter option, or these values
// (beyond every letter) for the long names.
constexpr int kHelpCode = 1000;
constexpr int kVersionCode = 1001;
// The option at index i gets the code 1002 + i, so the third one gets 1004. This must stay the
// highest of the codes, because OptionIndex takes everything from here up as an index.
constexpr int kFirstOptionCode = 1002;

// `longOptions` points into the strings of `names`. Moving the table keeps those strings in place,
// but a copy would still point into the table it was copied from.
struct OptionTable {
  std::vector<std::string> names;  // kept for the C strings below
  std::vector<option> longOptions;
  std::string letters = ":";  // ':' first: a missing value is told apart
};

bool LetterTaken(std::span<const CommandOption> options, char letter) {
  for (const CommandOption& option : options) {
    if (option.letter == letter) return true;
  }
  return false;
}

OptionTable MakeTable(std::span<const CommandOption> options) {
  OptionTable table;
  table.names.reserve(options.size() + 2);
  table.names.emplace_back("help");
  table.names.emplace_back("version");
  for (const CommandOption& option : options) {
    table.names.emplace_back(option.name);
  }
  // The C strings are taken once `names` is complete. Growth after this point could move the
  // strings and leave these pointers dangling.
  table.longOptions.push_back(
      {table.names[0].c_str(), no_argument, nullptr, kHelpCode});
  table.longOptions.push_back(
      {table.names[1].c_str(), no_argument, nullptr, kVersionCode});
  for (size_t i = 0; i < options.size(); ++i) {
    int hasValue = options[i].value.empty() ? no_argument : required_argument;
    table.longOptions.push_back({table.names[i + 2].c_str(), hasValue, nullptr,
                                 kFirstOptionCode + static_cast<int>(i)});
    // A colon after a letter tells getopt_long that it takes a value. Options o (with a value) and
    // q (without) give ":o:qh" once the free h is added below.
    if (options[i].letter != 0) {
      table.letters += options[i].letter;
      if (hasValue == required_argument) table.letters += ':';
    }
  }
  if (!LetterTaken(options, 'h')) table.letters += 'h';
  // getopt_long finds the end of the table by this all-zero entry.
  table.longOptions.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// The index of the program's option that getopt_long's code stands for, or
// -1 for --help, --version and letters that are no option.
int OptionIndex(std::span<const CommandOption> options, int code) {
  if (code >= kFirstOptionCode) return code - kFirstOptionCode;
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].letter != 0 && options[i].letter == code) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Turns a code back into the form the user typed, so that messages name "-o" for the letter and
// "--output" for the long name of the same option.
std::string SpelledOption(std::span<const CommandOption> options, int code) {
  if (code == kHelpCode) return "--help";
  if (code == kVersionCode) return "--version";
  int index = OptionIndex(options, code);
  if (index < 0) return std::string("-") + static_cast<char>(code);
  if (code < kFirstOptionCode) return std::string("-") + options[index].letter;
  return "--" + std::string(options[index].name);
}

// An unknown or ambiguous long option, as written in `word`.
std::string LongOptionError(const OptionTable& table, std::string_view word) {
  if (!word.starts_with("--")) return "unknown option " + std::string(word);
  // In "--colour=red" the '=' is at 8, which leaves 6 characters, "colour". Without '=' the count
  // is huge and substr stops at the end of the word.
  std::string_view name = word.substr(2, word.find('=') - 2);
  std::string matches;
  int count = 0;
  for (const std::string& known : table.names) {
    if (std::string_view(known).starts_with(name)) {
      matches += (count++ == 0 ? "--" : ", --") + known;
    }
  }
  // An empty name, as in "--=x", is the beginning of every known name and is reported as unknown
  // instead.
  if (count > 1 && !name.empty()) {
    return "option --" + std::string(name) + " is ambiguous (" + matches + ")";
  }
  return "unknown option --" + std::string(name);
}

}  // namespace

// `line` is cleared first but filled while reading, so after a false result it may hold the
// options read before the error.
bool ParseCommandLine(const std::vector<std::string>& arguments,
                      std::span<const CommandOption> options, CommandLine& line,
                      std::string& error) {
  line = CommandLine{};
  OptionTable table = MakeTable(options);
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  // getopt_long starts reading at the second word, so the first needs a placeholder.
  words.emplace_back("program");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken after `words` is complete. getopt_long reorders these pointers, not the
  // caller's arguments.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  optind = 0;  // glibc: start afresh, also after an earlier parse
  opterr = 0;  // the messages are made here
  int code;
  while ((code = getopt_long(argc, argv.data(), table.letters.c_str(),
                             table.longOptions.data(), nullptr)) != -1) {
    if (code == ':') {
      int index = OptionIndex(options, optopt);
      error = SpelledOption(options, optopt) + " needs " +
              std::string(index >= 0 ? options[index].value : "a value");
      return false;
    }
    if (code == '?') {
      // optopt tells three errors apart: the code of a known long option given a value it does not
      // take, an unknown letter, or 0 for a long name that matched nothing or too much.
      if (optopt >= kHelpCode) {
        error = SpelledOption(options, optopt) + " takes no value";
      } else if (optopt != 0) {
        error = std::string("unknown option -") + static_cast<char>(optopt);
      } else {
        error = LongOptionError(table, argv[optind - 1]);
      }
      return false;
    }
    if (code == kHelpCode || (code == 'h' && !LetterTaken(options, 'h'))) {
      line.help = true;
    } else if (code == kVersionCode) {
      line.version = true;
    } else {
      int index = OptionIndex(options, code);
      std::string value = optarg != nullptr ? optarg : "";
      // getopt_long accepts "--output=" as having a value, so the empty one is refused here.
      if (!options[index].value.empty() && value.empty()) {
        error = SpelledOption(options, code) + " needs " +
                std::string(options[index].value);
        return false;
      }
      line.given.push_back({static_cast<size_t>(index), value});
    }
  }
  // By now getopt_long has moved the operands behind the options, so "db 1 --quiet 2" leaves db, 1
  // and 2 here.
  for (int i = optind; i < argc; ++i) line.operands.push_back(argv[i]);

  if (line.help || line.version) {
    // The check waits for the whole line, so the order of the words does not matter.
    const bool alone = line.given.empty() && line.operands.empty() &&
                       !(line.help && line.version);
    if (!alone) {
      error = std::string(line.help ? "--help" : "--version") +
              " takes no other arguments";
      return false;
    }
  }
  return true;
}

std::string UsageErrorText(std::string_view program, std::string_view error,
                           std::string_view usage) {
  // `usage` must end with a newline, or the hint would join its last line.
  std::string text = std::string(program) + ": " + std::string(error) + "\n";
  text += usage;
  text += "Try '" + std::string(program) + " --help' for more.\n";
  return text;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + LINDEN_VERSION + "\n";
}

std::string FileLineMessage(std::string_view program, std::string_view file,
                            int line, std::string_view what) {
  std::string text = std::string(program) + ": " + std::string(file) + ":";
  if (line > 0) text += std::to_string(line) + ":";
  return text + " " + std::string(what);
}
