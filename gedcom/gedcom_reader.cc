// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_reader.h"

#include "gedcom/pc_text.h"

namespace {

// Builds GEDCOM records, as trees of nodes, from a source of text lines. Each line that is not
// blank passes through CheckLineText and ParseLine, and ReadLine then starts a record at level 0
// or hangs the node under an open one with PlaceNode. A record is complete only when the next
// level-0 line or the end arrives, so NextGedcomRecord hands it over at that point.
// StartGedcomReader must come first; ReadGedcom does the whole loop for text already in memory.
// GedcomReader carries the state between lines, above all `open`, the path of nodes a line can
// hang from.
constexpr int kHighestLevel = 99;

// `levelRead` stays set when a later part of the line fails, which lets ReadLine tell a broken
// record line from a broken line inside a record.
struct ParsedLine {
  bool levelRead = false;
  int16_t level = 0;
  std::string xref;
  std::string tag;
  std::string value;
  bool pointer = false;
};

// A fault of a line, told of the record being read.
void Fault(GedcomReader& state, int32_t line, const std::string& text) {
  state.report->record =
      state.hasRecord ? ReportRecordName(state.record.xref, state.record.tag)
                      : "";
  AddReport(*state.report, ReportKind::kFault, line, text);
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
    // Digits after the third are not added, so a long number cannot overflow; more than two digits
    // are refused below, even "007".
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
  // "@I1@ INDI" gives I1, while "@@" and "@I1@INDI" are refused. A line without @ here is no
  // fault, as the identifier is optional.
  if (close == std::string_view::npos || close == at + 1 ||
      (close + 1 < text.size() && !IsBlank(text[close + 1]))) {
    fault = "the record identifier is not closed by @";
    return false;
  }
  parsed.xref = std::string(text.substr(at + 1, close - at - 1));
  at = close + 1;
  return true;
}

// The one further @ must be the last character, so "@I1@" is a pointer but "@A@ and @B@" is text.
// A value starting "@#", as in a calendar escape such as "@#DJULIAN@", is text too.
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
    // Skips the second of a pair: "a@@b" becomes "a@b", and a lone @ stays.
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
  // Further blanks belong to the value; a CONC line may need them to keep two words apart.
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
// valid in the character set, and a line over the GEDCOM length. A plain
// line is its own text; another is rewritten into `checked`.
std::string_view CheckLineText(GedcomReader& state, int32_t number,
                               std::string_view text, std::string& checked) {
  // The result views either `text` or `checked`, so both must outlive its use.
  if (IsPlainAscii(text) && text.size() <= kGedcomLineLimit) return text;
  checked.clear();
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

// Hangs the node under the open node one level up, a CONT or CONC line
// onto the value above it; false when that level is not open (a level
// that jumps).
bool PlaceNode(GedcomReader& state, GedcomNode node) {
  size_t level = static_cast<size_t>(node.level);
  // Level n needs levels 0 to n - 1 open: after a level 1 line `open` holds two nodes, so level 2
  // fits and level 3 is a jump. Level 0 must not come here, as level - 1 would wrap.
  if (level > state.open.size() || state.open.empty()) return false;
  GedcomNode* parent = state.open[level - 1];
  state.recordText += node.value.size();
  // The sum does not shrink within a record, so once it is over the limit no later line is kept.
  if (state.recordText > kRecordTextLimit) {
    if (!state.textFull) {
      Fault(state, node.line,
            "the record holds more than 10 MiB of text; the rest is left "
            "out");
      state.textFull = true;
    }
    state.open.resize(level);
    state.quiet = true;
    return true;
  }
  // Under a pointer, or with an identifier of its own, such a line becomes an ordinary child; a
  // pointer's value must stay the bare identifier.
  if ((node.tag == "CONT" || node.tag == "CONC") && !parent->pointer &&
      node.xref.empty()) {
    size_t added = node.value.size() + (node.tag == "CONT" ? 1 : 0);
    if (parent->value.size() + added > kTextLimit) {
      if (state.cutText != parent) {
        Fault(state, node.line,
              "the text is longer than 9 MiB; the rest is left out");
        state.cutText = parent;
      }
    } else {
      if (node.tag == "CONT") parent->value += '\n';
      parent->value += node.value;
    }
    // The joined line is not opened itself and its parent stays open, so "1 NOTE a", "2 CONT b",
    // "2 CONC c" gives "a\nbc".
    state.open.resize(level);
    return true;
  }
  if (++state.recordLines > kRecordLineLimit) {
    if (state.recordLines == kRecordLineLimit + 1) {
      Fault(state, node.line,
            "the record has more than 100000 lines; the rest is left out");
    }
    state.open.resize(level);
    state.quiet = true;
    return true;
  }
  parent->children.push_back(std::move(node));
  // push_back may move the siblings in memory. Cutting `open` back to the ancestors drops the
  // pointers to them; the ancestors live in other vectors and do not move.
  state.open.resize(level);
  state.open.push_back(&parent->children.back());
  return true;
}

// Starts the next record; hands over the one read so far.
bool StartRecord(GedcomReader& state, GedcomNode node, GedcomNode& done) {
  bool handed = state.hasRecord;
  if (handed) done = std::move(state.record);
  state.record = std::move(node);
  state.hasRecord = true;
  state.recordLines = 0;
  state.recordText = 0;
  state.textFull = false;
  // `open` points into the reader itself, so a GedcomReader must not be copied or moved while a
  // record is being read.
  state.open.assign(1, &state.record);
  return handed;
}

// Hands over the record read so far, if any.
bool EndRecord(GedcomReader& state, GedcomNode& done) {
  // With nothing open, PlaceNode refuses lines until the next record starts.
  state.open.clear();
  if (!state.hasRecord) return false;
  done = std::move(state.record);
  state.record = GedcomNode{};
  state.hasRecord = false;
  return true;
}

// Reads one line; true when it completes a record (then in `done`).
bool ReadLine(GedcomReader& state, std::string_view raw, GedcomNode& done) {
  int32_t number = state.number;
  std::string checked;
  std::string_view text = CheckLineText(state, number, raw, checked);
  ParsedLine parsed;
  std::string fault;
  bool parsedOk = ParseLine(text, parsed, fault);
  if (!state.isGedcom) {
    if (!parsedOk || parsed.level != 0 || parsed.tag != "HEAD") {
      Fault(state, number, "this is not a GEDCOM file: it does not begin "
                           "with a \"0 HEAD\" line");
      state.ended = true;
      return false;
    }
    state.isGedcom = true;
  }
  if (!parsedOk && parsed.levelRead && parsed.level == 0) {
    // The lines under a record line that cannot be read have no record.
    Fault(state, number, fault + "; the line and the lines under it left out");
    // EndRecord still hands over the record before this line, which is complete.
    state.quiet = true;
    return EndRecord(state, done);
  }
  if (!parsedOk) {
    Fault(state, number, fault + "; line left out");
    return false;
  }
  if (parsed.level == 0 && parsed.tag == "TRLR") {
    state.hasTrailer = true;
    state.ended = true;
    return EndRecord(state, done);
  }
  int16_t level = parsed.level;
  size_t depth = state.open.size();
  if (level == 0) {
    state.quiet = false;
    return StartRecord(state, MakeNode(number, parsed), done);
  }
  if (PlaceNode(state, MakeNode(number, parsed))) {
    // Beyond the line limit PlaceNode has set `quiet`, and it must stay set so the lines under a
    // dropped one give no messages.
    if (state.recordLines <= kRecordLineLimit) state.quiet = false;
  } else if (!state.quiet) {
    Fault(state, number, "level " + std::to_string(level) +
                             " follows level " + std::to_string(depth - 1) +
                             "; line and the lines under it left out");
    state.quiet = true;
  }
  return false;
}

bool IsEmpty(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

}  // namespace

void StartGedcomReader(GedcomReader& reader, LineSource next,
                       std::string_view setName, ImportReport& report) {
  reader = GedcomReader{};
  reader.next = std::move(next);
  reader.report = &report;
  reader.setName = std::string(setName);
}

bool NextGedcomRecord(GedcomReader& reader, GedcomNode& record) {
  std::string line;
  while (!reader.ended) {
    if (!reader.next(line)) {
      // The last record is still handed over here and the next call gives false. The fault comes
      // before EndRecord, while the record's name is known.
      reader.ended = true;
      if (!reader.isGedcom) {
        Fault(reader, 0,
              "this is not a GEDCOM file: it holds no \"0 HEAD\" line");
      } else {
        Fault(reader, reader.number, "the file ends without its \"0 TRLR\" "
                                     "line (is it complete?)");
      }
      return EndRecord(reader, record);
    }
    // Blank lines are skipped but counted, which keeps message numbers in step with the lines of
    // the source.
    ++reader.number;
    if (!IsEmpty(line) && ReadLine(reader, line, record)) return true;
  }
  if (reader.hasTrailer) {
    // Only blank lines may follow the trailer.
    while (reader.next(line)) {
      ++reader.number;
      if (!IsEmpty(line)) {
        Fault(reader, reader.number,
              "text after the \"0 TRLR\" line left out");
        break;
      }
    }
    reader.hasTrailer = true;
    // A later call comes through here again; the empty source keeps it from reading on and
    // reporting once more.
    reader.next = [](std::string&) { return false; };
  }
  return false;
}

GedcomFile ReadGedcom(std::string_view utf8, std::string_view setName,
                      ImportReport& report) {
  size_t position = 0;
  auto next = [&](std::string& line) {
    if (position >= utf8.size()) return false;
    size_t start = position;
    size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      position = utf8.size();
      line = std::string(utf8.substr(start));
      return true;
    }
    position = end + 1;
    // "\r\n" is passed as one end, while "\n\n" is two, so blank lines keep their numbers.
    if (position < utf8.size() && utf8[position] != utf8[end] &&
        (utf8[position] == '\r' || utf8[position] == '\n')) {
      ++position;
    }
    line = std::string(utf8.substr(start, end - start));
    return true;
  };
  GedcomReader reader;
  StartGedcomReader(reader, next, setName, report);
  GedcomFile file;
  GedcomNode record;
  while (NextGedcomRecord(reader, record)) {
    file.records.push_back(std::move(record));
  }
  file.isGedcom = reader.isGedcom;
  file.hasTrailer = reader.hasTrailer;
  return file;
}

// Only direct children are looked at, in their order: "a" with CONC "b" and CONT "c" gives
// "ab\nc".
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

// The pointer leads into `node`, so it is good only while the node and its children stay in place.
const GedcomNode* FindChild(const GedcomNode& node, std::string_view tag) {
  for (const GedcomNode& child : node.children) {
    if (child.tag == tag) return &child;
  }
  return nullptr;
}
