// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_families.h"

#include <algorithm>
#include <string_view>

#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/note_wording.h"

namespace {

// Turns family records into families and then ties them to the persons as parents, children and
// chains of marriages. ConvertFamily handles one record and only collects its pointers, notes and
// marriage. LinkFamilies works on all families at once: it resolves the pointers to indices, keeps
// them in a Linking that its steps pass along, and settles contradictions by keeping one answer
// and usually reporting the rest. Only then does it fill the records and chains. SpouseLines is
// called separately to lay out a family's notes for one spouse.
constexpr int32_t kNone = -1;

// Working state of one LinkFamilies call. The references belong to the caller; the vectors are
// sized once for all families or persons and are indexed by position in the two deques, not by RIN
// or marriage reference.
struct Linking {
  std::deque<ImportedPerson>& persons;
  std::deque<ImportedFamily>& families;
  const XrefIndex& personIndex;
  const XrefIndex& familyIndex;
  const LeftOutRecords& leftOut;
  ImportReport& report;
  std::vector<int32_t> husband;  // person index by family, or kNone
  std::vector<int32_t> wife;
  std::vector<std::vector<int32_t>> children;  // person indices by family
  // Built by CollectRoles from husband and wife, so it is empty until the families are settled.
  std::vector<std::vector<int32_t>> husbandOf;  // family indices by person
  std::vector<std::vector<int32_t>> wifeOf;
};

std::string At(std::string_view xref) { return "@" + std::string(xref) + "@"; }

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The index a pointer names; kNone for a record left out of the database
// (quietly) or one that does not exist (reported, unless records of its
// kind were left out: it may be one of them).
int32_t Resolve(Linking& link, const XrefIndex& index,
                const GedcomPointer& pointer, std::string_view tag,
                std::string_view kind) {
  // A negative entry is no usable index and is treated like a missing one from here on.
  auto found = index.find(std::string(pointer.xref));
  if (found != index.end() && found->second >= 0) return found->second;
  // The address of the map tells which count of left-out records applies, so callers must pass the
  // map held in link, not a copy of it.
  const int32_t leftOut = &index == &link.personIndex ? link.leftOut.persons
                                                      : link.leftOut.families;
  if (leftOut > 0) return kNone;
  AddReport(link.report, ReportKind::kFault, pointer.line,
            std::string(tag) + " points to " + At(pointer.xref) +
                ", which is no " + std::string(kind) + " record; left out");
  return kNone;
}

int32_t ResolvePerson(Linking& link, const GedcomPointer& pointer,
                      std::string_view tag) {
  return Resolve(link, link.personIndex, pointer, tag, "individual");
}

int32_t ResolveSpouse(Linking& link, const std::vector<GedcomPointer>& lines,
                      std::string_view tag) {
  int32_t spouse = kNone;
  for (const GedcomPointer& pointer : lines) {
    int32_t person = ResolvePerson(link, pointer, tag);
    // A pointer that resolves to no one does not use up the place, so a later line can still fill
    // it. Lines for persons 1, 1 and 2 give person 1 and one report, for person 2; the repeat
    // passes quietly.
    if (person == kNone) continue;
    if (spouse == kNone) {
      spouse = person;
    } else if (person != spouse) {
      AddReport(link.report, ReportKind::kLink, pointer.line,
                "a second " + std::string(tag) + " " + At(pointer.xref) +
                    " left out: a marriage holds one husband and one wife");
    }
  }
  return spouse;
}

void ResolveFamily(Linking& link, size_t f) {
  ImportedFamily& family = link.families[f];
  // Both spouses are settled before the children, because a child is checked against them below.
  link.husband[f] = ResolveSpouse(link, family.husbands, "HUSB");
  link.wife[f] = ResolveSpouse(link, family.wives, "WIFE");
  // Dropping the wife here means a person never holds both roles in one family, which the lists
  // and chains by role rely on.
  if (link.husband[f] != kNone && link.husband[f] == link.wife[f]) {
    AddReport(link.report, ReportKind::kLink, family.line,
              "family " + At(family.xref) +
                  " has the same individual as HUSB and WIFE; WIFE left out");
    link.wife[f] = kNone;
  }
  for (const GedcomPointer& pointer : family.children) {
    int32_t child = ResolvePerson(link, pointer, "CHIL");
    if (child == kNone) continue;
    // Keeps each child once in the list and never as its own parent. A missing spouse is kNone,
    // which no resolved child can equal.
    if (Contains(link.children[f], child) || child == link.husband[f] ||
        child == link.wife[f]) {
      AddReport(link.report, ReportKind::kLink, pointer.line,
                "CHIL " + At(pointer.xref) +
                    " is already in this family (as child or spouse); left "
                    "out");
      continue;
    }
    link.children[f].push_back(child);
  }
}

// A FAMC line whose family has no CHIL line for the person adds the child.
void AddChildrenOfFamc(Linking& link) {
  for (size_t p = 0; p < link.persons.size(); ++p) {
    const ImportedPerson& person = link.persons[p];
    for (const GedcomPointer& pointer : person.parentFamilies) {
      int32_t f = Resolve(link, link.familyIndex, pointer, "FAMC", "family");
      // The list grows as children are added, so a second FAMC line to the same family finds the
      // person there and adds nothing.
      if (f == kNone || Contains(link.children[f], static_cast<int32_t>(p))) {
        continue;
      }
      // A spouse of the family is not made its child as well; the FAMC line is passed over without
      // a report.
      if (link.husband[f] == static_cast<int32_t>(p) ||
          link.wife[f] == static_cast<int32_t>(p)) {
        continue;
      }
      AddReport(link.report, ReportKind::kLink, pointer.line,
                "FAMC " + At(pointer.xref) +
                    " has no CHIL line for this individual; taken as a child");
      // Children added this way stand after those of the CHIL lines, in the order of the persons.
      link.children[f].push_back(static_cast<int32_t>(p));
    }
  }
}

// The family to keep as the person's parents among `candidates`: the first
// FAMC by birth (or without PEDI), else the first FAMC, else the first.
int32_t ChooseParents(Linking& link, const ImportedPerson& person,
                      const std::vector<int32_t>& candidates) {
  int32_t anyFamc = kNone;
  for (const GedcomPointer& pointer : person.parentFamilies) {
    // Looked up directly and not through Resolve, which has already reported bad FAMC pointers in
    // AddChildrenOfFamc and would report them twice.
    auto found = link.familyIndex.find(std::string(pointer.xref));
    if (found == link.familyIndex.end() || found->second < 0 ||
        !Contains(candidates, found->second)) {
      continue;
    }
    if (pointer.byBirth) {
      // The first FAMC by birth ends the search, even when another FAMC stands before it. With
      // FAMC lines to 5 (not by birth) and 2 (by birth), family 2 is kept.
      return found->second;
    }
    if (anyFamc == kNone) anyFamc = found->second;
  }
  // Needs at least one candidate; the only caller passes two or more. They are in family order, so
  // front is the earliest family.
  return anyFamc != kNone ? anyFamc : candidates.front();
}

void KeepOneParentsFamily(Linking& link) {
  // The families of each child are gathered first, so removing the child from a family below does
  // not disturb the list being walked.
  std::vector<std::vector<int32_t>> candidates(link.persons.size());
  for (size_t f = 0; f < link.families.size(); ++f) {
    for (int32_t child : link.children[f]) {
      candidates[child].push_back(static_cast<int32_t>(f));
    }
  }
  for (size_t p = 0; p < link.persons.size(); ++p) {
    // A person in one family or none has nothing to choose. For the others, each candidate but the
    // kept one loses the child, with one report per family.
    if (candidates[p].size() < 2) continue;
    int32_t kept = ChooseParents(link, link.persons[p], candidates[p]);
    for (int32_t f : candidates[p]) {
      if (f == kept) continue;
      std::erase(link.children[f], static_cast<int32_t>(p));
      AddReport(link.report, ReportKind::kLink, link.persons[p].line,
                At(link.persons[p].xref) + " is a child of " +
                    At(link.families[f].xref) + " too; the database holds "
                    "one parents' family, " + At(link.families[kept].xref));
    }
  }
}

// The person's families in one role (`inFileOrder`): those of the FAMS
// lines first, in their order, then the others.
std::vector<int32_t> OrderRole(Linking& link, size_t p,
                               const std::vector<int32_t>& inFileOrder) {
  // Families 1, 4 and 6 with FAMS lines to 6 and 1 give 6, 1, 4. A FAMS family in which the person
  // does not hold this role is skipped, so the result has the same families as inFileOrder, only
  // reordered.
  std::vector<int32_t> ordered;
  for (const GedcomPointer& pointer : link.persons[p].spouseFamilies) {
    auto found = link.familyIndex.find(std::string(pointer.xref));
    if (found == link.familyIndex.end() || found->second < 0) continue;
    int32_t f = found->second;
    if (Contains(inFileOrder, f) && !Contains(ordered, f)) {
      ordered.push_back(f);
    }
  }
  for (int32_t f : inFileOrder) {
    if (!Contains(ordered, f)) ordered.push_back(f);
  }
  return ordered;
}

// Only reports; the HUSB and WIFE lines decide who is a spouse, and a FAMS line alone adds no one.
// A pointer to no family is reported by Resolve.
void CheckFamsLines(Linking& link, size_t p) {
  int32_t person = static_cast<int32_t>(p);
  for (const GedcomPointer& pointer : link.persons[p].spouseFamilies) {
    int32_t f = Resolve(link, link.familyIndex, pointer, "FAMS", "family");
    if (f == kNone || link.husband[f] == person || link.wife[f] == person) {
      continue;
    }
    AddReport(link.report, ReportKind::kLink, pointer.line,
              "FAMS " + At(pointer.xref) +
                  " but that family names this individual neither HUSB nor "
                  "WIFE; left out");
  }
}

void CollectRoles(Linking& link) {
  // Families are visited in order, so each list starts in file order before OrderRole puts the
  // FAMS families first.
  for (size_t f = 0; f < link.families.size(); ++f) {
    if (link.husband[f] != kNone) {
      link.husbandOf[link.husband[f]].push_back(static_cast<int32_t>(f));
    }
    if (link.wife[f] != kNone) {
      link.wifeOf[link.wife[f]].push_back(static_cast<int32_t>(f));
    }
  }
  for (size_t p = 0; p < link.persons.size(); ++p) {
    CheckFamsLines(link, p);
    // OrderRole returns a new list, so its argument can be replaced by the result.
    link.husbandOf[p] = OrderRole(link, p, link.husbandOf[p]);
    link.wifeOf[p] = OrderRole(link, p, link.wifeOf[p]);
  }
}

// The worksheet follows a man's marriages as husband and anyone else's as
// wife; a sex the file leaves open is taken from the only role held (one it
// gives as neither, SEX X, stays U).
void SettleSex(Linking& link, size_t p) {
  ImportedPerson& person = link.persons[p];
  // A reference into the record, so the sex settled here is what LinkFamilies reads when it picks
  // the first marriage.
  uint8_t& sex = person.record.sex;
  bool husband = !link.husbandOf[p].empty();
  bool wife = !link.wifeOf[p].empty();
  // An open sex becomes M with marriages only as husband and F with marriages only as wife. With
  // both roles or none it stays as it was.
  if (sex != 'M' && sex != 'F' && !person.sexNeither) {
    if (husband && !wife) sex = 'M';
    if (wife && !husband) sex = 'F';
  }
  bool followsHusband = sex == 'M';
  // Anyone not M is followed as wife, so a person of open sex holding both roles is reported for
  // the marriages as husband.
  if ((followsHusband && wife) || (!followsHusband && husband)) {
    AddReport(link.report, ReportKind::kLink, person.line,
              At(person.xref) + " is " + (followsHusband ? "WIFE" : "HUSB") +
                  " of a family but of sex " + std::string(1, sex) +
                  "; the worksheet cannot list that marriage");
  }
}

void ChainRole(const std::vector<int32_t>& role,
               const std::vector<int32_t>& refs,
               std::vector<MarriageRef>& next) {
  // Links each family to the next in the same role. For 6, 1, 4 it sets next[6] to refs[1] and
  // next[1] to refs[4]; next[4] keeps the 0 that ends the chain. Writing k + 1 < size keeps an
  // empty list from wrapping below zero.
  for (size_t k = 0; k + 1 < role.size(); ++k) {
    next[role[k]] = static_cast<MarriageRef>(refs[role[k + 1]]);
  }
}

}  // namespace

std::string SpouseLines(const std::deque<ImportedPerson>& persons,
                        const ImportedFamily& family, int32_t other) {
  std::string with;
  // A negative index or an empty name leaves with empty, so the marks simply vanish from the text.
  if (other >= 0 && !persons[other].displayName.empty()) {
    with = " (with " + persons[other].displayName + ")";
  }
  std::string lines;
  lines.reserve(family.notes.size());
  for (char c : family.notes) {
    // The mark stands between label and colon, so "A", mark, ": b" becomes "A (with NAME): b". The
    // family's own notes are left unchanged for the other spouse's copy.
    if (c == kWithSpouse) {
      lines += with;
    } else {
      lines += c;
    }
  }
  return lines;
}

namespace {

// The family's lines go to the notes of both spouses, each naming the
// other; a family without either has no one to hold them. They are put in
// as each spouse's notes are laid out, so that no spouse's notes are copied
// to make room for them here.
void ShareFamilyNotes(Linking& link, size_t f, FamilyChains& chains) {
  ImportedFamily& family = link.families[f];
  const int32_t spouses[2] = {link.husband[f], link.wife[f]};
  if (family.notes.empty()) return;
  if (spouses[0] == kNone && spouses[1] == kNone) {
    AddNotImported(link.report, "FAM without HUSB or WIFE (its notes)",
                   family.line);
    // Swapping with an empty string lets go of the memory as well, which clear() need not do.
    std::string().swap(family.notes);
    return;
  }
  for (int i = 0; i < 2; ++i) {
    if (spouses[i] == kNone) continue;
    // The third value is the other spouse and may be kNone, which SpouseLines takes as no name.
    chains.spouseNotes.push_back(
        {spouses[i], static_cast<int32_t>(f), spouses[1 - i]});
  }
}

void FillFamily(Linking& link, size_t f, const std::vector<int32_t>& rins) {
  ImportedFamily& family = link.families[f];
  // RINs are looked up by person index; 0 stands for no spouse.
  family.record.husband = static_cast<StoredRin>(
      link.husband[f] != kNone ? rins[link.husband[f]] : 0);
  family.record.wife = static_cast<StoredRin>(
      link.wife[f] != kNone ? rins[link.wife[f]] : 0);
  family.childRins.clear();
  // Filled backwards: children with RINs 11, 12, 13 are held as 13, 12, 11. Code that reads
  // childRins must not take it for the order of the CHIL lines.
  for (auto child = link.children[f].rbegin();
       child != link.children[f].rend(); ++child) {
    family.childRins.push_back(rins[*child]);
  }
}

}  // namespace

ImportedFamily ConvertFamily(const GedcomNode& record, ImportReport& report,
                             MarriagePlan& plan) {
  ImportedFamily family;
  Take(&record);
  family.line = record.line;
  plan = MarriagePlan{};
  plan.line = record.line;
  plan.marriage.rawDate = PafDate{};
  // FactLines only views this string, so it must live as long as lines does.
  const std::string with(1, kWithSpouse);
  FactLines lines{family.notes, with, report};
  const GedcomNode* marriage = FindChild(record, "MARR");
  for (const GedcomNode& child : record.children) {
    const std::string& tag = child.tag;
    if (tag == "HUSB" || tag == "WIFE" || tag == "CHIL") {
      Take(&child);
      // The line is marked as used first, so a void pointer or plain text is dropped without being
      // left unmarked.
      if (!child.pointer || IsVoidPointer(child)) continue;
      GedcomPointer pointer{child.value, child.line, true};
      if (tag == "HUSB") family.husbands.push_back(pointer);
      if (tag == "WIFE") family.wives.push_back(pointer);
      if (tag == "CHIL") family.children.push_back(pointer);
    } else if (&child == marriage) {
      ConvertEvent(child, TagLabel(tag), report, plan.marriage,
                   family.notes, with);
      // The event's date and place went to the plan just before, so this call adds only what else
      // the marriage holds, such as a cause or notes.
      AddEventLines(child, TagLabel(tag), true, lines);
    } else if (tag == "NOTE" || tag == "SNOTE") {
      AddNoteOf(child, kFamilyLabel, lines);
    } else if (tag == "SOUR") {
      AddCitation(child, kFamilyLabel, lines);
    } else if (tag == "OBJE") {
      AddMedia(child, kFamilyLabel, lines);
    } else if (IsEventTag(tag)) {
      AddEventLines(child, EventLabel(child), false, lines);
    }
  }
  return family;
}

void LinkFamilies(std::deque<ImportedPerson>& persons,
                  std::deque<ImportedFamily>& families,
                  const XrefIndex& personIndex, const XrefIndex& familyIndex,
                  const LeftOutRecords& leftOut,
                  const std::vector<int32_t>& rins,
                  const std::vector<int32_t>& refs, ImportReport& report,
                  FamilyChains& chains) {
  const size_t n = persons.size(), m = families.size();
  Linking link{persons, families, personIndex, familyIndex, leftOut, report,
               std::vector<int32_t>(m, kNone), std::vector<int32_t>(m, kNone),
               std::vector<std::vector<int32_t>>(m),
               std::vector<std::vector<int32_t>>(n),
               std::vector<std::vector<int32_t>>(n)};
  // The order of these steps matters. A FAMC line can name any family, so all spouses must be
  // resolved before children are added from it; surplus parents can be dropped only once all
  // children are in; and roles are collected from the settled spouses.
  for (size_t f = 0; f < m; ++f) ResolveFamily(link, f);
  AddChildrenOfFamc(link);
  KeepOneParentsFamily(link);
  CollectRoles(link);
  // Every entry starts as 0, which stays for a person without a marriage to follow and for the
  // last family of a chain.
  chains.firstMarriage.assign(n, 0);
  chains.husbandNext.assign(m, 0);
  chains.wifeNext.assign(m, 0);
  for (size_t p = 0; p < n; ++p) {
    SettleSex(link, p);
    // SettleSex has to run first, since it may set the sex that decides which of the two lists
    // starts the person's chain.
    const auto& walked = persons[p].record.sex == 'M' ? link.husbandOf[p]
                                                    : link.wifeOf[p];
    if (!walked.empty()) {
      chains.firstMarriage[p] = static_cast<MarriageRef>(refs[walked[0]]);
    }
    // Both roles are chained whatever the sex, because each family has separate links for its
    // husband and its wife.
    ChainRole(link.husbandOf[p], refs, chains.husbandNext);
    ChainRole(link.wifeOf[p], refs, chains.wifeNext);
  }
  for (size_t f = 0; f < m; ++f) {
    ShareFamilyNotes(link, f, chains);
    FillFamily(link, f, rins);
  }
  // Groups the entries by person. The stable sort keeps each person's families in the order they
  // were added: (7, family 0), (3, family 1), (7, family 2) become 3 with family 1, then 7 with
  // families 0 and 2.
  std::stable_sort(chains.spouseNotes.begin(), chains.spouseNotes.end(),
                   [](const SpouseNotes& a, const SpouseNotes& b) {
                     return a.person < b.person;
                   });
}
