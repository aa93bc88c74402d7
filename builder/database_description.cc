// SPDX-License-Identifier: MIT
#include "builder/database_description.h"

#include <array>
#include <vector>

#include "builder/description_text.h"

namespace {

// Turns a line-based text into a database plan plus settings for the file headers and sizes, and
// composes the database from them. ParseDescription hands each line to ParseLine, which looks up
// its first word in kKeywords and calls that entry's handler with the rest. Handlers share a
// ParseState and fill in the individual or marriage begun last, so the order of lines matters.
// RINs named by marriages are gathered on the way and checked at the end, which lets a marriage
// come before its people. ComposeDescribedDatabase then builds the records and lays the file
// settings over the result.
enum class Block { kAny, kIndividual, kMarriage };

// A RIN named by a marriage, checked once every individual is known.
struct RinUse {
  int32_t rin;
  int line;
  // A view of a string literal, so it stays valid for as long as the list is kept.
  std::string_view role;
};

struct ParseState {
  explicit ParseState(DatabaseDescription& d) : description(d) {}
  // The caller's object, filled in place. After an error it holds whatever the lines before had
  // set.
  DatabaseDescription& description;
  int line = 0;
  // kAny here means that no individual or marriage has begun. In a Keyword it means that the word
  // is allowed everywhere.
  Block block = Block::kAny;
  int noteLines = 0;  // note lines since the individual or notebreak began
  std::vector<RinUse> rinUses;
};

using Handler = bool (*)(ParseState& state, std::string_view value,
                         std::string& error);

struct Keyword {
  // Must be in lower case, since ParseLine folds the word it read before comparing.
  std::string_view word;
  Block block;
  Handler handler;
};

// The individual begun last. back() needs a list that is not empty, which holds because these
// handlers run only in an individual block, and StartIndividual adds the entry before it sets that
// block. The reference ends with the next individual added, since the vector may move its
// elements.
IndividualPlan& Person(ParseState& state) {
  return state.description.plan.individuals.back();
}

// The marriage begun last, under the same conditions as Person: only StartMarriage opens a
// marriage block, after adding the entry.
MarriagePlan& Couple(ParseState& state) {
  return state.description.plan.marriages.back();
}

bool StartIndividual(ParseState& state, std::string_view value,
                     std::string& error) {
  IndividualPlan person;
  person.line = state.line;
  // Without a value the RIN stays 0, which leaves the numbering to ComposeDatabase. A bad RIN
  // returns before anything is added.
  if (!value.empty() && !ParseRin(value, person.rin, error)) return false;
  state.description.plan.individuals.push_back(person);
  state.block = Block::kIndividual;
  // The first note of this person must not begin with a line break on account of the notes of the
  // one before.
  state.noteLines = 0;
  return true;
}

bool StartMarriage(ParseState& state, std::string_view value,
                   std::string& error) {
  MarriagePlan marriage;
  marriage.line = state.line;
  if (!value.empty() && !ParseRin(value, marriage.ref, error)) return false;
  state.description.plan.marriages.push_back(marriage);
  // Individual keywords are refused from here on until another individual line. There is no going
  // back to the person before.
  state.block = Block::kMarriage;
  return true;
}

// The field is a template argument and not a parameter, so each use is a plain function that fits
// the Handler pointer in the table.
template <std::string IndividualPlan::*field>
bool SetName(ParseState& state, std::string_view value, std::string& error) {
  return DecodeNameText(value, Person(state).*field, error);
}

bool SetGivenNames(ParseState& state, std::string_view value,
                   std::string& error) {
  std::vector<std::string_view> words = Words(value);
  // Checked before anything is stored. "Anna Maria" gives given1 and given2 and leaves given3 as
  // it was, while a single name with a blank in it has to come through given1.
  if (words.size() > 3) {
    error =
        "at most three given names (use given1..given3 for names "
        "with blanks)";
    return false;
  }
  IndividualPlan& person = Person(state);
  std::array<std::string*, 3> given = {&person.given1, &person.given2,
                                       &person.given3};
  for (size_t i = 0; i < words.size(); ++i) {
    if (!DecodeNameText(words[i], *given[i], error)) return false;
  }
  return true;
}

bool SetSex(ParseState& state, std::string_view value, std::string& error) {
  std::string sex;
  if (!DecodeText(value, sex, error)) return false;
  // The length is taken after decoding, so a character written in a longer form still counts as
  // one byte.
  if (sex.size() != 1) {
    error = "sex is one character (M, F, D, ...)";
    return false;
  }
  // The byte is kept as it is, with no check against M, F or D, so that tests can store unusual
  // values.
  Person(state).sex = static_cast<uint8_t>(sex[0]);
  return true;
}

bool ParsePlace(std::string_view value, EventPlan& event, std::string& error) {
  std::array<std::string, 4>& places = event.places;
  // Both arrays are cleared first, so a later place replaces the earlier one whole and leaves none
  // of its parts behind.
  places = {};
  event.emptyParts = {};
  if (value.empty()) return true;
  size_t part = 0;
  while (true) {
    size_t comma = value.find(',');
    // Tested before the part is stored, as index 4 would be past the end of both arrays. A comma
    // after the fourth part already counts as the start of a fifth and is refused.
    if (part == 4) {
      error = "a place has at most four parts";
      return false;
    }
    const std::string_view text = Trim(value.substr(0, comma));
    // Two quote marks ask for a part that is there but has no letters, unlike a blank between
    // commas. In 'Linz, , "", Austria' the second part is missing and the third gets its
    // emptyParts flag.
    if (text == "\"\"") {
      event.emptyParts[part] = true;
    } else if (!DecodeNameText(text, places[part], error)) {
      return false;
    }
    ++part;
    // This was the last part. The test comes after storing, so a value without a comma is one
    // part.
    if (comma == std::string_view::npos) return true;
    value.remove_prefix(comma + 1);
  }
}

bool ParseDate(std::string_view value, std::string& date, std::string& error) {
  // Used only to check the date, so that an error is reported with its line. The plan keeps the
  // text, from which the bytes are made again when composing.
  PafDate check;
  if (!ParseBuilderDate(value, check, error)) return false;
  date = std::string(value);
  return true;
}

// DATE [| PLACE]
bool ParseEvent(std::string_view value, EventPlan& event, std::string& error) {
  size_t bar = value.find('|');
  // Without a bar the place is left alone, so a marriage may give date and place on separate lines
  // in either order. With a bar, the text after it replaces the place, even when it is blank.
  if (bar == std::string_view::npos) return ParseDate(value, event.date, error);
  return ParseDate(Trim(value.substr(0, bar)), event.date, error) &&
         ParsePlace(Trim(value.substr(bar + 1)), event, error);
}

template <EventPlan IndividualPlan::*event>
bool SetEvent(ParseState& state, std::string_view value, std::string& error) {
  return ParseEvent(value, Person(state).*event, error);
}

bool SetId(ParseState& state, std::string_view value, std::string& error) {
  std::string& id = Person(state).id;
  if (!DecodeText(value, id, error)) return false;
  // The limit applies to the decoded bytes, which are what the record has to hold.
  if (id.size() > static_cast<size_t>(kIdSize)) {
    error = "an ID has at most 10 characters";
    return false;
  }
  return true;
}

bool AddNote(ParseState& state, std::string_view value, std::string& error) {
  std::string line;
  if (!DecodeText(value, line, error)) return false;
  std::string& notes = Person(state).notes;
  // Counting lines, instead of testing whether the notes are empty, keeps a blank first line and
  // avoids a break right after a form feed. The notes A and B, a notebreak and the note C give
  // "A\nB\fC".
  if (state.noteLines++ > 0) notes += '\n';
  notes += line;
  return true;
}

bool BreakNote(ParseState& state, std::string_view value, std::string& error) {
  if (!value.empty()) {
    error = "notebreak takes no value";
    return false;
  }
  Person(state).notes += '\f';
  // The form feed already parts the texts, so the next note starts without a line break.
  state.noteLines = 0;
  return true;
}

template <int32_t MarriagePlan::*field>
bool SetSpouse(ParseState& state, std::string_view value, std::string& error) {
  if (!ParseRin(value, Couple(state).*field, error)) return false;
  // 0 stands for no spouse and names nobody, so there is nothing to look up later.
  if (Couple(state).*field != 0) {
    state.rinUses.push_back(
        {Couple(state).*field, state.line,
         field == &MarriagePlan::husband ? "husband" : "wife"});
  }
  return true;
}

bool SetMarriageDate(ParseState& state, std::string_view value,
                     std::string& error) {
  // Takes the same form as an individual's event, so a place may follow the date after a bar.
  return ParseEvent(value, Couple(state).marriage, error);
}

bool SetMarriagePlace(ParseState& state, std::string_view value,
                      std::string& error) {
  return ParsePlace(value, Couple(state).marriage, error);
}

bool AddChildren(ParseState& state, std::string_view value,
                 std::string& error) {
  for (std::string_view word : Words(value)) {
    int32_t rin = 0;
    if (!ParseRin(word, rin, error)) return false;
    // 0 marks the end of the sibling chain and so cannot stand for a child.
    if (rin == 0) {
      error = "a child's RIN cannot be 0";
      return false;
    }
    // Added to the end, so several children lines make one chain: "children 5 3" and then
    // "children 4" give 5, 3, 4.
    Couple(state).children.push_back(rin);
    state.rinUses.push_back({rin, state.line, "child"});
  }
  return true;
}

// set FIELD VALUE, checked on a blank record at once.
bool SetField(ParseState& state, std::string_view value, std::string& error) {
  std::vector<std::string_view> words = Words(value);
  FieldOverride set;
  // The count is tested first, as words[1] exists only when there are two words.
  if (words.size() != 2 || !ParseNumber(words[1], set.value)) {
    error = "expected: set FIELD NUMBER";
    return false;
  }
  set.field = std::string(words[0]);
  // Scratch records, thrown away afterwards. Trying the override on them reports a bad field or
  // value at its own line instead of later, when the database is composed.
  IndividualRecord individual;
  MarriageRecord marriage;
  bool known = state.block == Block::kIndividual
                   ? SetIndividualField(individual, set.field, set.value)
                   : SetMarriageField(marriage, set.field, set.value);
  if (!known) {
    error = "no field \"" + set.field + "\" that takes " +
            std::to_string(set.value);
    return false;
  }
  // Kept in the order given and applied only when the records are composed.
  if (state.block == Block::kIndividual) {
    Person(state).overrides.push_back(set);
  } else {
    Couple(state).overrides.push_back(set);
  }
  return true;
}

// The two words of a file-level line; the second may hold blanks.
bool SplitFileSetting(std::string_view value, std::string& which,
                      std::string_view& rest, std::string& error) {
  size_t blank = value.find_first_of(" \t");
  which = Lower(value.substr(0, blank));
  // Stays a view into the text. When there is no second word it is empty, and the callers turn
  // that down with messages of their own.
  rest = blank == std::string_view::npos ? std::string_view()
                                         : Trim(value.substr(blank));
  if (which != "individuals" && which != "marriages") {
    error = "expected individuals or marriages";
    return false;
  }
  return true;
}

bool SetCount(ParseState& state, std::string_view value, std::string& error) {
  std::string which;
  std::string_view rest;
  uint32_t count = 0;
  if (!SplitFileSetting(value, which, rest, error)) return false;
  // Nine digits fit in int32_t, so the cast below cannot overflow. The number is not held to 32767
  // or compared with the plan, since a false header count is a use of this setting.
  if (!ParseNumber(rest, count) || count > 999999999) {
    error = "expected: count individuals|marriages NUMBER";
    return false;
  }
  (which == "individuals" ? state.description.individualCount
                          : state.description.marriageCount) =
      static_cast<int32_t>(count);
  return true;
}

bool SetCountField(ParseState& state, std::string_view value,
                   std::string& error) {
  std::string which;
  std::string_view rest;
  std::string field;
  if (!SplitFileSetting(value, which, rest, error) ||
      !DecodeText(rest, field, error)) {
    return false;
  }
  // Measured after decoding. The content is not checked, so the header can be given text that is
  // no number.
  if (field.empty() || field.size() > static_cast<size_t>(kHeaderCountWidth)) {
    error = "a count field has 1 to 10 characters";
    return false;
  }
  (which == "individuals" ? state.description.individualCountField
                          : state.description.marriageCountField) = field;
  return true;
}

bool SetTruncation(ParseState& state, std::string_view value,
                   std::string& error) {
  std::vector<std::string_view> words = Words(value);
  uint32_t bytes = 0;
  if (words.size() != 2 || !ParseNumber(words[1], bytes)) {
    error = "expected: truncate FILE BYTES";
    return false;
  }
  DatabaseDescription& d = state.description;
  std::string file = Lower(words[0]);
  // Picks the size setting that belongs to the named file, so one assignment serves all four.
  // Names are compared in lower case, and NAME2.DAT matches as well as name2.dat.
  int64_t* target = file == "indiv2.dat"   ? &d.individualFileBytes
                    : file == "marr2.dat"  ? &d.marriageFileBytes
                    : file == "name2.dat"  ? &d.nameFileBytes
                    : file == "notes2.dat" ? &d.notesFileBytes
                                           : nullptr;
  if (target == nullptr) {
    error = "no database file \"" + std::string(words[0]) + "\"";
    return false;
  }
  *target = bytes;
  return true;
}

// The order of entries does not matter, but the size 26 has to change along with them. The word
// set is listed twice with the same handler, once for each kind of block, and SetField looks at
// the block to choose the record.
constexpr std::array<Keyword, 26> kKeywords = {{
    {"individual", Block::kAny, StartIndividual},
    {"marriage", Block::kAny, StartMarriage},
    {"count", Block::kAny, SetCount},
    {"countfield", Block::kAny, SetCountField},
    {"truncate", Block::kAny, SetTruncation},
    {"surname", Block::kIndividual, SetName<&IndividualPlan::surname>},
    {"given", Block::kIndividual, SetGivenNames},
    {"given1", Block::kIndividual, SetName<&IndividualPlan::given1>},
    {"given2", Block::kIndividual, SetName<&IndividualPlan::given2>},
    {"given3", Block::kIndividual, SetName<&IndividualPlan::given3>},
    {"title", Block::kIndividual, SetName<&IndividualPlan::title>},
    {"sex", Block::kIndividual, SetSex},
    {"birth", Block::kIndividual, SetEvent<&IndividualPlan::birth>},
    {"christening", Block::kIndividual, SetEvent<&IndividualPlan::christening>},
    {"death", Block::kIndividual, SetEvent<&IndividualPlan::death>},
    {"burial", Block::kIndividual, SetEvent<&IndividualPlan::burial>},
    {"id", Block::kIndividual, SetId},
    {"note", Block::kIndividual, AddNote},
    {"notebreak", Block::kIndividual, BreakNote},
    {"set", Block::kIndividual, SetField},
    {"husband", Block::kMarriage, SetSpouse<&MarriagePlan::husband>},
    {"wife", Block::kMarriage, SetSpouse<&MarriagePlan::wife>},
    {"date", Block::kMarriage, SetMarriageDate},
    {"place", Block::kMarriage, SetMarriagePlace},
    {"children", Block::kMarriage, AddChildren},
    {"set", Block::kMarriage, SetField},
}};

bool ParseLine(ParseState& state, std::string_view line, std::string& error) {
  line = Trim(line);
  // A # starts a comment only at the beginning of a line. Further on it is part of the value.
  if (line.empty() || line[0] == '#') return true;
  size_t blank = line.find_first_of(" \t");
  std::string word = Lower(line.substr(0, blank));
  std::string_view value =
      blank == std::string_view::npos ? "" : Trim(line.substr(blank));
  bool knownWord = false;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word != word) continue;
    knownWord = true;
    // When the block does not fit, the search goes on, because the word may have a second entry:
    // in a marriage, set passes over the individual's entry and matches the later one.
    if (keyword.block == Block::kAny || keyword.block == state.block) {
      return keyword.handler(state, value, error);
    }
  }
  // Tells a misplaced keyword from a misspelt one.
  error = knownWord ? "\"" + word + "\" outside its individual or marriage"
                    : "unknown keyword \"" + word + "\"";
  return false;
}

// Every RIN a marriage names must be described somewhere in the text.
bool CheckRinUses(const ParseState& state, std::string& error) {
  // One more than the highest RIN, so that a RIN is its own index and 0 is never marked.
  std::vector<bool> described(kMaxRecordIndex + 1, false);
  int32_t previous = 0;
  for (const IndividualPlan& person : state.description.plan.individuals) {
    // Must number people as ComposeDatabase does. Individuals without a RIN, with 7 and without
    // one again become 1, 7 and 8.
    previous = person.rin != 0 ? person.rin : previous + 1;
    // A RIN beyond the limit is passed over to stay inside the vector. ComposeDatabase refuses it
    // with a message.
    if (previous <= kMaxRecordIndex) described[previous] = true;
  }
  for (const RinUse& use : state.rinUses) {
    // The index is not checked here, so a use must hold a RIN of at most kMaxRecordIndex.
    if (!described[use.rin]) {
      // Names the line of the marriage keyword, not the last line read. ParseDescription returns
      // this message without adding a line number of its own.
      error = "line " + std::to_string(use.line) + ": " +
              std::string(use.role) + " RIN " + std::to_string(use.rin) +
              " is not described";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseDescription(std::string_view text, DatabaseDescription& description,
                      std::string& error) {
  // Drops what an earlier call left, so the same object can be used again.
  description = DatabaseDescription{};
  ParseState state(description);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 mark
  while (!text.empty()) {
    // Counted before the line is looked at, so blank lines and comments count too and the numbers
    // match those in an editor.
    ++state.line;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break uses up the rest, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!ParseLine(state, line, error)) {
      error = "line " + std::to_string(state.line) + ": " + error;
      return false;
    }
  }
  return CheckRinUses(state, error);
}

bool ComposeDescribedDatabase(const DatabaseDescription& description,
                              BuiltDatabase& built, std::string& error) {
  // Comes first because it fills in the true counts, which the settings below then replace.
  if (!ComposeDatabase(description.plan, built, error)) return false;
  // Tests whether a count was given and not its value, so an explicit 0 takes effect.
  if (description.individualCount) {
    built.individualCount = *description.individualCount;
  }
  if (description.marriageCount) {
    built.marriageCount = *description.marriageCount;
  }
  // Copied even when the text did not set them, so a built object used before keeps no earlier
  // settings.
  built.individualCountField = description.individualCountField;
  built.marriageCountField = description.marriageCountField;
  built.individualFileBytes = description.individualFileBytes;
  built.marriageFileBytes = description.marriageFileBytes;
  built.nameFileBytes = description.nameFileBytes;
  built.notesFileBytes = description.notesFileBytes;
  // Nothing is on disk yet. The caller still has to write the database.
  return true;
}
