// SPDX-License-Identifier: MIT
#include "builder/family_names.h"

namespace {

// Accented letters are code page 437 bytes: \x81 u-umlaut, \x82 e-acute,
// \x84 a-umlaut, \x86 a-ring, \x87 c-cedilla, \x8A e-grave, \x94 o-umlaut,
// \x99 O-umlaut, \x9A U-umlaut, \xA0 a-acute, \xA1 i-acute, \xA2 o-acute,
// \xA3 u-acute, \xA4 n-tilde.
constexpr std::string_view kSurnames[] = {
    "ANDERSON", "BAKER",    "BARNES",   "BECKER",    "BERGSTR\x99M",
    "BISHOP",   "BRANDT",   "BROOKS",   "CARLSSON",  "CARTER",
    "CHAPMAN",  "CLARK",    "COLLINS",  "CRANE",     "DAHL",
    "DAVIES",   "DUBOIS",   "DUNCAN",   "EDWARDS",   "EKSTR\x99M",
    "ELLIS",    "ERIKSEN",  "EVANS",    "FISCHER",   "FLETCHER",
    "FOSTER",   "FRANKLIN", "GARC\xA1" "A", "GIBSON", "GRAHAM",
    "GREEN",    "HALL",     "HANSEN",   "HARDING",   "HARRIS",
    "HAYES",    "HOFFMANN", "HOLM",     "HUGHES",    "IBA\xA4" "EZ",
    "JACKSON",  "JENSEN",   "JOHANSSON", "JONES",    "KELLER",
    "KENNEDY",  "KRAUSE",   "LAMBERT",  "LARSEN",    "LEF\x8A" "VRE",
    "LINDQVIST", "LOPEZ",   "MARSH",    "MARTIN",    "MEYER",
    "MILLER",   "MOORE",    "M\x9ALLER", "MURPHY",   "NEUMANN",
    "NIELSEN",  "NILSSON",  "NORRIS",   "OLSEN",     "OWEN",
    "PALMER",   "PARKER",   "PEDERSEN", "PERKINS",   "PETERSEN",
    "PRICE",    "QUINN",    "REED",     "RICHTER",   "ROBERTS",
    "ROUSSEAU", "SANDBERG", "SCHMIDT",  "SCHR\x99" "DER", "SCOTT",
    "SHAW",     "SIMMONS",  "SMITH",    "STEWART",   "SVENSSON",
    "TAYLOR",   "THOMPSON", "TURNER",   "VOGEL",     "WAGNER",
    "WALKER",   "WARD",     "WATSON",   "WEBER",     "WELLS",
    "WHITE",    "WILLIAMS", "WOLF",     "WRIGHT",    "YOUNG",
    "ZIMMERMANN",
};

// Given names are in mixed case, while the surnames above are in capitals. AddPerson may draw up
// to three times from this list for one man, and nothing stops the same name from coming up twice.
// The order matters as well: a draw is an index, so inserting, removing or moving an entry changes
// the database that a seed gives.
constexpr std::string_view kMaleNames[] = {
    "Aaron",   "Albert",  "Alfred",  "Andreas", "Anton",   "Arthur",
    "August",  "Benjamin", "Carl",   "Charles", "Daniel",  "David",
    "Edward",  "Emil",    "Erik",    "Ernst",   "Francis", "Frederick",
    "George",  "Gustav",  "Hans",    "Heinrich", "Henry",  "Hugo",
    "Isaac",   "Jacob",   "James",   "Johann",  "John",    "Jos\x82",
    "Joseph",  "Karl",    "Lars",    "Lewis",   "Ludwig",  "Magnus",
    "Martin",  "Matthew", "Nils",    "Olaf",    "Oscar",   "Otto",
    "Patrick", "Paul",    "Peter",   "Philip",  "Ren\x82", "Richard",
    "Robert",  "Samuel",  "Sebastian", "Simon", "Stephen", "Sven",
    "Thomas",  "Timothy", "Walter",  "Wilhelm", "William", "Zacharias",
};

// A \x escape takes in every hex digit that follows it. "Jos\x82" "fine" is therefore split in
// two, as the f would otherwise become part of the code; "Ang\x82lique" needs no split, because l
// is not a hex digit. Two more codes are used here: \x89 is e-diaeresis and \x8B is i-diaeresis.
constexpr std::string_view kFemaleNames[] = {
    "Ada",      "Agnes",    "Alice",    "Amalie",   "Anna",     "Astrid",
    "Barbara",  "Beatrice", "Bertha",   "Brigitte", "Caroline", "Catherine",
    "Charlotte", "Clara",   "Dorothea", "Edith",    "Eleanor",  "Elisabeth",
    "Elizabeth", "Ellen",   "Emma",     "Frida",    "Gertrud",  "Greta",
    "Hannah",   "Helena",   "Hilda",    "Ida",      "Ingrid",   "Johanna",
    "Josefina", "Karin",    "Laura",    "Louise",   "Lucy",     "Magdalena",
    "Margaret", "Maria",    "Martha",   "Mary",     "Mathilde", "Nora",
    "Olga",     "Rebecca",  "Rosa",     "Ruth",     "Sarah",    "Sigrid",
    "Sofia",    "Susanna",  "Th\x82r\x8Ase", "Ulrika", "Victoria", "Wilma",
    "Zo\x89",   "Ana\x8Bs", "In\x82s",  "Bj\x94rg", "Jos\x82" "fine",
    "Ang\x82lique",
};

// AddPerson gives a title to about 2 people in 100 and draws from the whole list whatever the
// person's sex.
constexpr std::string_view kTitles[] = {"Dr.", "Rev.", "Capt.", "Sir",
                                        "Col.", "Prof."};

// The parts must run from the smallest area to the largest, because Event shortens a place by
// leaving out parts at the end. Each part becomes a text of its own and has to fit the 17 bytes of
// a name entry, hence "Schleswig-Holst.", as the full name has 18 letters and signs. Where a
// region has no separate name, the town's is repeated, so that all four parts are filled. The code
// \x93 is o-circumflex. A country with more rows is drawn more often, since each row has the same
// chance.
constexpr FamilyPlace kPlaces[] = {
    {"Boston", "Suffolk", "Massachusetts", "USA"},
    {"Salem", "Essex", "Massachusetts", "USA"},
    {"Hartford", "Hartford", "Connecticut", "USA"},
    {"Albany", "Albany", "New York", "USA"},
    {"Lancaster", "Lancaster", "Pennsylvania", "USA"},
    {"Springfield", "Clark", "Ohio", "USA"},
    {"Dayton", "Montgomery", "Ohio", "USA"},
    {"Richmond", "Henrico", "Virginia", "USA"},
    {"Milwaukee", "Milwaukee", "Wisconsin", "USA"},
    {"St. Paul", "Ramsey", "Minnesota", "USA"},
    {"Provo", "Utah", "Utah", "USA"},
    {"Ogden", "Weber", "Utah", "USA"},
    {"Salt Lake City", "Salt Lake", "Utah", "USA"},
    {"Omaha", "Douglas", "Nebraska", "USA"},
    {"Sacramento", "Sacramento", "California", "USA"},
    {"York", "Yorkshire", "England", "UK"},
    {"Leeds", "Yorkshire", "England", "UK"},
    {"Norwich", "Norfolk", "England", "UK"},
    {"Bristol", "Gloucestershire", "England", "UK"},
    {"Exeter", "Devon", "England", "UK"},
    {"Chester", "Cheshire", "England", "UK"},
    {"Cardiff", "Glamorgan", "Wales", "UK"},
    {"Perth", "Perthshire", "Scotland", "UK"},
    {"Aberdeen", "Aberdeenshire", "Scotland", "UK"},
    {"Cork", "Cork", "Munster", "Ireland"},
    {"Galway", "Galway", "Connacht", "Ireland"},
    {"M\x81nchen", "Oberbayern", "Bayern", "Germany"},
    {"N\x81rnberg", "Mittelfranken", "Bayern", "Germany"},
    {"K\x94ln", "K\x94ln", "Rheinland", "Germany"},
    {"L\x81" "beck", "L\x81" "beck", "Schleswig-Holst.", "Germany"},
    {"Hamburg", "Hamburg", "Hamburg", "Germany"},
    {"Stuttgart", "Stuttgart", "W\x81rttemberg", "Germany"},
    {"G\x94ttingen", "G\x94ttingen", "Hannover", "Germany"},
    {"Z\x81rich", "Z\x81rich", "Z\x81rich", "Switzerland"},
    {"Bern", "Bern", "Bern", "Switzerland"},
    {"Linz", "Linz", "Ober\x94sterreich", "Austria"},
    {"Graz", "Graz", "Steiermark", "Austria"},
    {"Lyon", "Rh\x93ne", "Lyonnais", "France"},
    {"Orl\x82" "ans", "Loiret", "Orl\x82" "anais", "France"},
    {"Qu\x82" "bec", "Qu\x82" "bec", "Qu\x82" "bec", "Canada"},
    {"Montr\x82" "al", "Montr\x82" "al", "Qu\x82" "bec", "Canada"},
    {"G\x94teborg", "G\x94teborg", "V\x84stra G\x94taland", "Sweden"},
    {"Malm\x94", "Malm\x94hus", "Sk\x86ne", "Sweden"},
    {"Uppsala", "Uppsala", "Uppland", "Sweden"},
    {"Bergen", "Hordaland", "Vestlandet", "Norway"},
    {"Trondheim", "S\x94r-Tr\x94ndelag", "Tr\x94ndelag", "Norway"},
    {"Odense", "Odense", "Fyn", "Denmark"},
    {"Aarhus", "Aarhus", "Jylland", "Denmark"},
    {"Sevilla", "Sevilla", "Andaluc\xA1" "a", "Spain"},
    {"C\xA0" "diz", "C\xA0" "diz", "Andaluc\xA1" "a", "Spain"},
    {"Le\xA2" "n", "Le\xA2" "n", "Castilla", "Spain"},
    {"Logro\xA4o", "La Rioja", "Castilla", "Spain"},
};

// NoteText strings these together at random and may repeat one, so each has to make sense alone
// and after any other. They carry no blank or line break at the end, because NoteText adds the
// separator itself. As note text they are not bound by the length of a name entry.
constexpr std::string_view kSentences[] = {
    "Family record in the parish register.",
    "Emigrated with two brothers.",
    "Listed in the census as a farmer.",
    "Worked as a blacksmith all his life.",
    "Served in the militia for three years.",
    "Letters kept by a granddaughter.",
    "Baptism witnessed by an uncle.",
    "Inherited the family farm.",
    "Moved west after the harvest failed.",
    "Buried beside the first wife.",
    "The family bible gives another year.",
    "Known by her second given name.",
    "Land deed signed with a mark.",
    "Kept an inn on the market square.",
    "A will names six surviving children.",
    "Ship's list spells the surname oddly.",
};

}  // namespace

// The span takes its length from the array, so a new entry can be drawn without any other change.
// It refers to constant data that lasts for the whole run, and callers may keep views of it. The
// list must keep at least one entry, as Random::Pick divides by its size.
std::span<const std::string_view> FamilySurnames() { return kSurnames; }
// Used for sex 'M'; AddPerson takes the other list for anyone else.
std::span<const std::string_view> MaleGivenNames() { return kMaleNames; }
// Has the same element type as the male list, which lets AddPerson choose between the two in one
// expression.
std::span<const std::string_view> FemaleGivenNames() { return kFemaleNames; }
// Unlike the names, a title is optional, and most people are generated without one.
std::span<const std::string_view> FamilyTitles() { return kTitles; }
// AddMarriage keeps pointers to single entries as family homes, so this must go on returning
// lasting storage and never a temporary copy.
std::span<const FamilyPlace> FamilyPlaces() { return kPlaces; }
// NoteText draws from here 1 to 3 times for a short note and 8 to 14 times for a long one.
std::span<const std::string_view> NoteSentences() { return kSentences; }
