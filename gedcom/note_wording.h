// SPDX-License-Identifier: MIT
// The words the notes use for what the database has no field for: one
// label per GEDCOM event, attribute and structure, and the few fixed
// phrases around them. README's table of notes lines says the same.
#ifndef LINDEN_GEDCOM_NOTE_WORDING_H_
#define LINDEN_GEDCOM_NOTE_WORDING_H_

#include <string>
#include <string_view>

enum class TagKind {
  kNone,        // not a tag the notes name
  kEvent,       // an event or attribute of a person or a family
  kStructure,   // names another structure (SOUR, OBJE, NAME, ...)
};

struct TagWording {
  std::string_view tag;
  std::string_view label;
  TagKind kind;
};

// The label of a tag ("OCCU" -> "Occupation"), or an empty view.
std::string_view TagLabel(std::string_view tag);
// The tag whose label is `label` ("Occupation" -> "OCCU"), or an empty
// view.
std::string_view LabelTag(std::string_view label);
// Whether the tag is an event or attribute the notes give a line.
bool IsEventTag(std::string_view tag);
// The word for a GEDCOM 7 associate's ROLE ("GODP" -> "godparent"), or an
// empty view for a value that is none of them.
std::string_view RoleWord(std::string_view role);

// Fixed phrases of the notes lines.
inline constexpr std::string_view kSourceWord = "source";    // "Birth source"
inline constexpr std::string_view kSourceNoteWord = "source note";
inline constexpr std::string_view kMediaWord = "media";      // "Birth media"
inline constexpr std::string_view kAlsoKnownAs = "Also known as";
inline constexpr std::string_view kNicknameLabel = "Nickname";
inline constexpr std::string_view kFamilyLabel = "Marriage";  // family notes
inline constexpr std::string_view kAgeWord = "age";           // "age 45"
inline constexpr std::string_view kCauseWord = "cause";       // "cause Fever"
inline constexpr std::string_view kAdoptedBy = "by";   // "Adoption: ..., by"
inline constexpr std::string_view kRinWord = "RIN";    // "John Smith (RIN 12)"

// "Birth" + "source" -> "Birth source"; an empty label gives "Source".
std::string SubLabel(std::string_view label, std::string_view word);

#endif  // LINDEN_GEDCOM_NOTE_WORDING_H_
