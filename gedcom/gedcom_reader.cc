#include "gedcom/gedcom_reader.h"

#include "gedcom/pc_text.h"

namespace {

constexpr int kHighestLevel = 99;
constexpr int32_t kLinesPerStep = 4096;  // between steps of the progress line

struct ParsedLine {
  bool levelRead = false;
  int16_t level = 0;
  std::string xref;
  std::string tag;
  std::string value;
  bool pointer = false;
};

struct ReaderState {
  GedcomFile file;
  std::vector<GedcomNode*> open;  // open[n]: the last node of level n
  bool quiet = false;  // lines under a left-out line go without a message
  ImportReport* report = nullptr;
  std::string_view setName;
};

void Fault(ReaderState& state, int32_t line, const std::string& text) {
  AddReport(*state.report, ReportKind::kFault, line, text);
}

// The next line of the text; line ends are CR LF, LF CR, CR or LF.
std::string_view NextLine(std::string_view text, size_t& position) {
  size_t start = position;
  size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    position = text.size();
    return text.substr(start);
  }
  position = end + 1;
  char first = text[end];
  if (position < text.size() && text[position] != first &&
      (text[position] == '\r' || text[position] == '\n')) {
    ++position;
  }
  return text.substr(start, end - start);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view text, size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
}

bool IsTagCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '_';
}

bool ParseLevel(std::string_view text, size_t& at, ParsedLine& parsed,
                std::string& fault) {
  SkipBlanks(text, at);
  size_t start = at;
  int level = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at - start < 3) level = level * 10 + (text[at] - '0');
    ++at;
  }
  if (at == start) {
    fault = "the line does not start with a level number";
  } else if (level > kHighestLevel || at - start > 2) {
    fault = "level " + std::string(text.substr(start, at - start)) +
            " is too deep for GEDCOM";
  } else if (at < text.size() && !IsBlank(text[at])) {
    fault = "no blank after the level number";
  } else {
    parsed.level = static_cast<int16_t>(level);
    parsed.levelRead = true;
    return true;
  }
  return false;
}

bool ParseXref(std::string_view text, size_t& at, ParsedLine& parsed,
               std::string& fault) {
  SkipBlanks(text, at);
  if (at >= text.size() || text[at] != '@') return true;
  size_t close = text.find('@', at + 1);
  if (close == std::string_view::npos || close == at + 1 ||
      (close + 1 < text.size() && !IsBlank(text[close + 1]))) {
    fault = "the record identifier is not closed by @";
    return false;
  }
  parsed.xref = std::string(text.substr(at + 1, close - at - 1));
  at = close + 1;
  return true;
}

bool IsPointer(std::string_view value) {
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' &&
         value[1] != '#' &&
         value.find('@', 1) == value.size() - 1;
}

std::string Unescape(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    text += value[i];
    if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
  }
  return text;
}

bool ParseTagAndValue(std::string_view text, size_t& at, ParsedLine& parsed,
                      std::string& fault) {
  SkipBlanks(text, at);
  size_t start = at;
  while (at < text.size() && !IsBlank(text[at])) {
    char c = text[at++];
    if (!IsTagCharacter(c)) {
      fault = "\"" + std::string(text.substr(start)) + "\" holds no tag";
      return false;
    }
    parsed.tag += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  if (parsed.tag.empty()) {
    fault = "no tag after the level number";
    return false;
  }
  if (at < text.size()) ++at;  // the one blank before the value
  std::string_view value = text.substr(at);
  parsed.pointer = IsPointer(value);
  parsed.value = parsed.pointer ? std::string(value.substr(1, value.size() - 2))
                                : Unescape(value);
  return true;
}

bool ParseLine(std::string_view text, ParsedLine& parsed, std::string& fault) {
  size_t at = 0;
  return ParseLevel(text, at, parsed, fault) &&
         ParseXref(text, at, parsed, fault) &&
         ParseTagAndValue(text, at, parsed, fault);
}

// Control characters become U+FFFD; reports them, bytes that were not
// valid in the character set, and a line over the GEDCOM length.
std::string CheckLineText(ReaderState& state, int32_t number,
                          std::string_view text) {
  std::string checked;
  bool controls = false, invalid = false;
  size_t characters = 0, position = 0;
  while (position < text.size()) {
    char32_t c = NextUtf8Character(text, position);
    bool control = (c < 0x20 && c != '\t') || c == 0x7F;
    controls = controls || control;
    invalid = invalid || c == 0xFFFD;
    AppendUtf8Character(checked, control ? 0xFFFD : c);
    ++characters;
  }
  if (controls) Fault(state, number, "control characters replaced by ?");
  if (invalid) {
    Fault(state, number, "bytes that are not valid " +
                             std::string(state.setName) + " replaced by ?");
  }
  if (characters > kGedcomLineLimit) {
    Fault(state, number, "the line is longer than 255 characters (kept)");
  }
  return checked;
}

GedcomNode MakeNode(int32_t number, ParsedLine& parsed) {
  GedcomNode node;
  node.line = number;
  node.level = parsed.level;
  node.xref = std::move(parsed.xref);
  node.tag = std::move(parsed.tag);
  node.value = std::move(parsed.value);
  node.pointer = parsed.pointer;
  return node;
}

// Hangs the node under the open node one level up; false when that level
// is not open (a level that jumps).
bool PlaceNode(ReaderState& state, GedcomNode node) {
  size_t level = static_cast<size_t>(node.level);
  if (level == 0) {
    state.file.records.push_back(std::move(node));
    state.open.assign(1, &state.file.records.back());
    return true;
  }
  if (level > state.open.size() || state.open.empty()) return false;
  GedcomNode* parent = state.open[level - 1];
  parent->children.push_back(std::move(node));
  state.open.resize(level);
  state.open.push_back(&parent->children.back());
  return true;
}

// Reads one line; false when the reading is over (no GEDCOM, or TRLR).
bool ReadLine(ReaderState& state, int32_t number, std::string_view raw) {
  std::string text = CheckLineText(state, number, raw);
  ParsedLine parsed;
  std::string fault;
  bool parsedOk = ParseLine(text, parsed, fault);
  if (!state.file.isGedcom) {
    if (!parsedOk || parsed.level != 0 || parsed.tag != "HEAD") {
      Fault(state, number, "this is not a GEDCOM file: it does not begin "
                           "with a \"0 HEAD\" line");
      return false;
    }
    state.file.isGedcom = true;
  }
  if (!parsedOk && parsed.levelRead && parsed.level == 0) {
    // The lines under a record line that cannot be read have no record.
    Fault(state, number, fault + "; the line and the lines under it left out");
    state.open.clear();
    state.quiet = true;
    return true;
  }
  if (!parsedOk) {
    Fault(state, number, fault + "; line left out");
    return true;
  }
  if (parsed.level == 0 && parsed.tag == "TRLR") {
    state.file.hasTrailer = true;
    return false;
  }
  int16_t level = parsed.level;
  size_t depth = state.open.size();
  if (PlaceNode(state, MakeNode(number, parsed))) {
    state.quiet = false;
  } else if (!state.quiet) {
    Fault(state, number, "level " + std::to_string(level) +
                             " follows level " + std::to_string(depth - 1) +
                             "; line and the lines under it left out");
    state.quiet = true;
  }
  return true;
}

bool IsEmpty(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

int64_t CountLines(std::string_view text) {
  int64_t count = 0;
  for (size_t position = 0; position < text.size(); ++count) {
    NextLine(text, position);
  }
  return count;
}

}  // namespace

GedcomFile ReadGedcom(std::string_view utf8, std::string_view setName,
                      ImportReport& report, ProgressLine* progress) {
  ReaderState state;
  state.report = &report;
  state.setName = setName;
  if (progress != nullptr && progress->wanted) {
    NextProgressStage(*progress, "lines", CountLines(utf8));
  }
  size_t position = 0;
  int32_t number = 0;
  bool going = true;
  while (going && position < utf8.size()) {
    std::string_view line = NextLine(utf8, position);
    ++number;
    if (!IsEmpty(line)) going = ReadLine(state, number, line);
    if (progress != nullptr && number % kLinesPerStep == 0) {
      StepProgress(*progress, number);
    }
  }
  if (!state.file.isGedcom && going) {
    Fault(state, 0, "this is not a GEDCOM file: it holds no \"0 HEAD\" line");
  } else if (state.file.isGedcom && !state.file.hasTrailer) {
    Fault(state, number, "the file ends without its \"0 TRLR\" line (is it "
                         "complete?)");
  }
  while (state.file.hasTrailer && position < utf8.size()) {
    std::string_view line = NextLine(utf8, position);
    ++number;
    if (!IsEmpty(line)) {
      Fault(state, number, "text after the \"0 TRLR\" line left out");
      break;
    }
  }
  return std::move(state.file);
}

std::string NodeText(const GedcomNode& node) {
  std::string text = node.value;
  for (const GedcomNode& child : node.children) {
    if (child.tag == "CONC") {
      text += child.value;
    } else if (child.tag == "CONT") {
      text += '\n';
      text += child.value;
    }
  }
  return text;
}

const GedcomNode* FindChild(const GedcomNode& node, std::string_view tag) {
  for (const GedcomNode& child : node.children) {
    if (child.tag == tag) return &child;
  }
  return nullptr;
}
