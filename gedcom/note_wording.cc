// SPDX-License-Identifier: MIT
#include "gedcom/note_wording.h"

#include <iterator>

namespace {

// Every tag the notes name, with the label its lines start with. Events
// and attributes of persons and families share one list (CENS, RESI and
// EVEN stand in both).
constexpr TagWording kWordings[] = {
    // Events of a person.
    {"BIRT", "Birth", TagKind::kEvent},
    {"CHR", "Christening", TagKind::kEvent},
    {"BAPM", "Baptism", TagKind::kEvent},
    {"DEAT", "Death", TagKind::kEvent},
    {"BURI", "Burial", TagKind::kEvent},
    {"CREM", "Cremation", TagKind::kEvent},
    {"ADOP", "Adoption", TagKind::kEvent},
    {"BARM", "Bar mitzvah", TagKind::kEvent},
    {"BASM", "Bat mitzvah", TagKind::kEvent},
    {"BLES", "Blessing", TagKind::kEvent},
    {"CHRA", "Adult christening", TagKind::kEvent},
    {"CONF", "Confirmation", TagKind::kEvent},
    {"FCOM", "First communion", TagKind::kEvent},
    {"ORDN", "Ordination", TagKind::kEvent},
    {"NATU", "Naturalisation", TagKind::kEvent},
    {"EMIG", "Emigration", TagKind::kEvent},
    {"IMMI", "Immigration", TagKind::kEvent},
    {"CENS", "Census", TagKind::kEvent},
    {"PROB", "Probate", TagKind::kEvent},
    {"WILL", "Will", TagKind::kEvent},
    {"GRAD", "Graduation", TagKind::kEvent},
    {"RETI", "Retirement", TagKind::kEvent},
    {"EVEN", "Event", TagKind::kEvent},  // its TYPE, when given, instead
    // Attributes of a person.
    {"CAST", "Caste", TagKind::kEvent},
    {"DSCR", "Description", TagKind::kEvent},
    {"EDUC", "Education", TagKind::kEvent},
    {"IDNO", "ID number", TagKind::kEvent},
    {"NATI", "Nationality", TagKind::kEvent},
    {"NCHI", "Number of children", TagKind::kEvent},
    {"NMR", "Number of marriages", TagKind::kEvent},
    {"OCCU", "Occupation", TagKind::kEvent},
    {"PROP", "Property", TagKind::kEvent},
    {"RELI", "Religion", TagKind::kEvent},
    {"RESI", "Residence", TagKind::kEvent},
    {"SSN", "Social security number", TagKind::kEvent},
    {"TITL", "Title", TagKind::kEvent},
    {"FACT", "Fact", TagKind::kEvent},  // its TYPE, when given, instead
    // Latter-day Saint ordinances.
    {"BAPL", "LDS baptism", TagKind::kEvent},
    {"CONL", "LDS confirmation", TagKind::kEvent},
    {"ENDL", "LDS endowment", TagKind::kEvent},
    {"INIL", "LDS initiatory", TagKind::kEvent},
    {"SLGC", "LDS sealing to parents", TagKind::kEvent},
    {"SLGS", "LDS sealing to spouse", TagKind::kEvent},
    // Events of a family.
    {"MARR", "Marriage", TagKind::kEvent},
    {"ANUL", "Annulment", TagKind::kEvent},
    {"DIV", "Divorce", TagKind::kEvent},
    {"DIVF", "Divorce filed", TagKind::kEvent},
    {"ENGA", "Engagement", TagKind::kEvent},
    {"MARB", "Marriage banns", TagKind::kEvent},
    {"MARC", "Marriage contract", TagKind::kEvent},
    {"MARL", "Marriage licence", TagKind::kEvent},
    {"MARS", "Marriage settlement", TagKind::kEvent},
    // Structures named in the notes.
    {"NAME", "Name", TagKind::kStructure},
    {"SOUR", "Source", TagKind::kStructure},
    {"OBJE", "Media", TagKind::kStructure},
    {"ASSO", "Associate", TagKind::kStructure},
    {"REFN", "ID", TagKind::kStructure},
};

// GEDCOM 7's roles of an associate (ASSO ROLE).
constexpr std::string_view kRoleWords[][2] = {
    {"CHIL", "child"},      {"CLERGY", "clergy"},
    {"FATH", "father"},     {"FRIEND", "friend"},
    {"GODP", "godparent"},  {"HUSB", "husband"},
    {"MOTH", "mother"},     {"MULTIPLE", "sibling of a multiple birth"},
    {"NGHBR", "neighbour"}, {"OFFICIATOR", "officiator"},
    {"PARENT", "parent"},   {"SPOU", "spouse"},
    {"WIFE", "wife"},       {"WITN", "witness"},
    {"OTHER", "other"},
};

// Compares whole tags, case included, so "birt" or an empty tag finds nothing. A linear search is
// enough for a table this small, and its rows can stand in any order. The pointer leads into the
// constant table and stays valid for the whole run; callers must test it for null.
const TagWording* Find(std::string_view tag) {
  for (const TagWording& wording : kWordings) {
    if (wording.tag == tag) return &wording;
  }
  return nullptr;
}

}  // namespace

// Answers for structures as well as events: "REFN" gives "ID" just as "BIRT" gives "Birth". The
// view points at a string literal, so it can be kept without a copy.
std::string_view TagLabel(std::string_view tag) {
  const TagWording* wording = Find(tag);
  return wording != nullptr ? wording->label : std::string_view();
}

// The reverse of TagLabel, which works because no two rows share a label. If a new row repeated
// one, only the first tag would ever come back, so labels have to stay distinct.
std::string_view LabelTag(std::string_view label) {
  for (const TagWording& wording : kWordings) {
    // The whole label must match: "Birth" gives "BIRT", while a longer text such as "Birth source"
    // gives an empty view. A caller has to split off what follows the label first.
    if (wording.label == label) return wording.tag;
  }
  return {};
}

std::string_view RoleWord(std::string_view role) {
  // Each row is a pair of code and word, taken apart by position, so the code has to stand first.
  // Codes match in capitals only.
  for (const auto& [code, word] : kRoleWords) {
    if (code == role) return word;
  }
  return {};
}

// Having a label is not enough: "SOUR" has one, but its kind is kStructure and the answer is
// false. Attributes such as "OCCU" are listed as kEvent and count as events.
bool IsEventTag(std::string_view tag) {
  const TagWording* wording = Find(tag);
  return wording != nullptr && wording->kind == TagKind::kEvent;
}

std::string SubLabel(std::string_view label, std::string_view word) {
  // Without a label the word opens the line itself and takes a capital: "source note" becomes
  // "Source note", with only the first letter changed.
  if (label.empty()) {
    std::string text(word);
    // The test for an empty text comes first, so text[0] is there to read. Small and capital ASCII
    // letters lie 32 apart ('s' is 115, 'S' is 83); the range test leaves digits, capitals and the
    // bytes of non-ASCII letters alone.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 32;
    return text;
  }
  // After a label the word keeps its own case, as in "Birth source".
  return std::string(label) + " " + std::string(word);
}
