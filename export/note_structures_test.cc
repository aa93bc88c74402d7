// SPDX-License-Identifier: MIT
#include "export/note_structures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The structures as "TAG value|type|date|place [sources]" lines.
std::string Describe(const NoteStructures& taken) {
  std::string text;
  for (const NoteStructure& fact : taken.structures) {
    text += fact.tag + " " + fact.value + "|" + fact.type + "|" + fact.date + "|" +
            fact.place;
    for (const std::string& source : fact.sources) text += " [" + source + "]";
    text += "\n";
  }
  return text;
}

struct Case {
  const char* notes;
  const char* structures;
  const char* rest;
};

TEST(NoteStructuresTest, TakesOnlyLinesThatReadBackOneWay) {
  const Case cases[] = {
      {"Occupation: Miller", "OCCU Miller|||\n", ""},
      {"Occupation: Miller, 1880, Paragould, Greene, Arkansas",
       "OCCU Miller||1880|Paragould, Greene, Arkansas\n", ""},
      // Without a date the parts cannot be told apart: all is the value.
      {"Occupation: Miller, Paragould", "OCCU Miller, Paragould|||\n", ""},
      {"Census: 1 JUN 1880, Paragould, Arkansas", "CENS ||1 JUN 1880|Paragould, Arkansas\n"
       , ""},
      {"Census: Census of Craig Smith", "CENS |Census of Craig Smith||\n", ""},
      {"Residence", "RESI |||\n", ""},
      {"Census: enumeration, ABT 1880", "CENS |enumeration|ABT 1880|\n", ""},
      // Two dates, a date the export would not write back, an age, a
      // family's line, an event the fields hold, an unknown label.
      {"Census: 1880, 1890", "", "Census: 1880, 1890"},
      {"Census: BET 1880 AND 1890, Paragould", "", "Census: BET 1880 AND 1890, Paragould"},
      {"Census: abt 1880", "", "Census: abt 1880"},
      {"Retirement: 1920, age 65", "", "Retirement: 1920, age 65"},
      {"Divorce (with Mary Smith): 1890", "", "Divorce (with Mary Smith): 1890"},
      {"Death: age 70, cause Fever", "", "Death: age 70, cause Fever"},
      {"Military service: 1917, France", "", "Military service: 1917, France"},
      {"Occupation", "", "Occupation"},
      {"Occupation: , 1880", "", "Occupation: , 1880"},
      // Citations: of the person, and of the event the line before became.
      {"Source: Census of 1880, p. 12", "SOUR Census of 1880, p. 12|||\n", ""},
      {"Census: 1880\nCensus source: Roll 52, 1880: text",
       "CENS ||1880| [Roll 52, 1880: text]\n", ""},
      {"Census: 1880\nfree text\nCensus source: Roll 52", "CENS ||1880|\n",
       "free text\nCensus source: Roll 52"},
      {"Birth source: Parish book", "", "Birth source: Parish book"},
      // An event's note takes its label: after a line of that label it
      // cannot be told from a second event.
      {"Census: 1900\nCensus: 1910", "CENS ||1900|\n", "Census: 1910"},
      {"Census: Witness name: John Doe", "", "Census: Witness name: John Doe"},
      {"first\n\nOccupation: Miller\nlast", "OCCU Miller|||\n", "first\n\nlast"},
  };
  for (const Case& c : cases) {
    const NoteStructures taken = TakeNoteStructures(c.notes, GedcomVersion::k551);
    EXPECT_EQ(Describe(taken), c.structures) << c.notes;
    EXPECT_EQ(taken.rest, c.rest) << c.notes;
  }
}

TEST(NoteStructuresTest, LeavesValuesTooLongForTheVersion) {
  const std::string line = "Occupation: " + std::string(91, 'x');
  EXPECT_TRUE(TakeNoteStructures(line, GedcomVersion::k551).structures.empty());
  const std::string title = "Source: " + std::string(249, 'x');
  EXPECT_EQ(TakeNoteStructures(title, GedcomVersion::k551).rest, title);
}

}  // namespace
