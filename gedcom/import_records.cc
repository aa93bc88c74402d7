// SPDX-License-Identifier: MIT
#include "gedcom/import_records.h"

#include <algorithm>

#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/pc_text.h"

std::string At(std::string_view xref) { return "@" + std::string(xref) + "@"; }

// Adds the record's identifier to the index; a repeated one keeps the first.
std::string_view IndexXref(XrefIndex& index, const GedcomNode& record,
                           int32_t value, ImportReport& report) {
  if (record.xref.empty()) {
    AddReport(report, ReportKind::kFault, record.line,
              record.tag + " record without an identifier: nothing can "
                           "point to it");
    return {};
  }
  auto [entry, added] = index.emplace(record.xref, value);
  // A pointer may come before its record: KeepLinks has then entered the identifier with
  // kOnlyPointedTo, and the record now fills in its value. That is no repeated identifier.
  if (!added && entry->second == kOnlyPointedTo) {
    entry->second = value;
  } else if (!added) {
    AddReport(report, ReportKind::kFault, record.line,
              "identifier " + At(record.xref) +
                  " used again; pointers go to the first record");
  }
  // A view of the index's key and not of the record's text, so it does not depend on the record
  // being kept in memory.
  return entry->first;
}

// Whether another record kept in the database may follow.
bool RoomFor(const GedcomNode& record, size_t kept, int32_t& leftOut,
             std::string_view kind, ImportReport& report) {
  // `kept` counts the records already there, so the last free place is given out at one below the
  // limit.
  if (kept < static_cast<size_t>(kMaxRecordIndex)) return true;
  AddReport(report, ReportKind::kRecordsDropped, record.line,
            std::string(kind) + " " + At(record.xref) +
                " left out: the database holds 32767");
  ++leftOut;
  return false;
}

// Whether notes text of this size may be kept; reports it when not.
bool WithinBudget(GedcomConversion& conversion, std::string& text,
                  const GedcomNode& record) {
  // An empty text costs nothing and passes even when the budget is used up.
  if (text.empty()) return true;
  if (conversion.noteBytes + text.size() <= kNotesBudget) {
    conversion.noteBytes += text.size();
    return true;
  }
  AddReport(*conversion.report, ReportKind::kRecordsDropped, record.line,
            "notes of " + At(record.xref) +
                " left out: the notes file holds 32767 records");
  // The text is left out whole, not cut, and adds nothing to the count, so a shorter one that
  // follows may still fit.
  std::string().swap(text);
  return false;
}

// The lists share one budget in the order given, so the earlier ones are served first. With room
// for 2 links, a list of 5 keeps its first 2 and 3 count as dropped.
void KeepLinks(GedcomConversion& conversion, const GedcomNode& record,
               XrefIndex& targets,
               std::initializer_list<std::vector<GedcomPointer>*> lists) {
  size_t dropped = 0;
  for (std::vector<GedcomPointer>* list : lists) {
    const size_t room =
        kLinkBudget - std::min(kLinkBudget, conversion.links);
    if (list->size() > room) {
      dropped += list->size() - room;
      list->resize(room);
    }
    list->shrink_to_fit();
    for (GedcomPointer& pointer : *list) {
      // try_emplace leaves the value of a known record alone and adds a placeholder for an unknown
      // one. The pointer then views the index's key, so repeated pointers share one copy of the
      // identifier.
      auto entry =
          targets.try_emplace(std::string(pointer.xref), kOnlyPointedTo).first;
      pointer.xref = entry->first;
    }
    conversion.links += list->size();
  }
  if (dropped > 0) {
    AddReport(*conversion.report, ReportKind::kRecordsDropped, record.line,
              std::to_string(dropped) + " links of " + At(record.xref) +
                  " left out: the import keeps 300000 links");
  }
}

void KeepShared(GedcomConversion& conversion,
                std::unordered_map<std::string, SharedText>& table,
                const GedcomNode& record, std::string text) {
  ImportReport& report = *conversion.report;
  // Taken before the checks, so a record that is then left out has its own report here and still
  // counts as taken.
  Take(&record);
  if (record.xref.empty()) {
    AddReport(report, ReportKind::kFault, record.line,
              record.tag + " record without an identifier left out");
    return;
  }
  // The fixed cost and the identifier count too, so a great many records with little or no text
  // also use up the budget.
  const size_t cost = kSharedEntryCost + record.xref.size() + text.size();
  if (conversion.sharedBytes + cost > kSharedBudget) {
    // Resolve looks at this count: once a record has been left out, a pointer to an unknown one is
    // no longer called a fault.
    ++conversion.sharedLeftOut;
    AddReport(report, ReportKind::kRecordsDropped, record.line,
              record.tag + " " + At(record.xref) +
                  " left out: no room for more records that others point "
                  "to");
    return;
  }
  conversion.sharedBytes += cost;
  // A note's text goes into the notes file; the other records give a title.
  if (&table == &conversion.notes) WithinBudget(conversion, text, record);
  SharedText shared{std::move(text), record.line, record.tag, false};
  if (!table.emplace(record.xref, std::move(shared)).second) {
    AddReport(report, ReportKind::kFault, record.line,
              "identifier " + At(record.xref) + " used again; left out");
  }
}

std::string SourceTitle(const GedcomNode& source) {
  // TITL goes before ABBR, and a blank one is passed over. Only the line that gives the title is
  // taken; with neither, the source is named by its identifier.
  for (const char* tag : {"TITL", "ABBR"}) {
    if (const GedcomNode* title = FindChild(source, tag)) {
      std::string text = SquashBlanks(NodeText(*title));
      if (!text.empty()) {
        Take(title);
        return text;
      }
    }
  }
  return At(source.xref);
}

void ReadHeader(GedcomConversion& conversion, const GedcomNode& header) {
  Take(&header);
  // linden-export's files write each byte of the code page as its letter.
  const GedcomNode* source = FindChild(header, "SOUR");
  const bool fromLinden =
      source != nullptr && SquashBlanks(source->value) == "LINDEN";
  ReadCodePageLettersExactly(fromLinden);
  // Has to be settled before the first name enters the pool, as it decides how InternEntry forms
  // its keys; a later change would mix folded keys with exact ones.
  conversion.names.exactCase = fromLinden;
  const GedcomNode* gedc = FindChild(header, "GEDC");
  const GedcomNode* version = gedc != nullptr ? FindChild(*gedc, "VERS")
                                              : nullptr;
  // The settings above come first, so they hold for a header without a version too.
  if (version == nullptr) return;
  conversion.version = SquashBlanks(version->value);
  // The dot matters: "7.0.14" is meant, but "70.1" is not.
  if (conversion.version.starts_with("7.")) {
    AddNotice(*conversion.report,
              "Read as GEDCOM 7.0 (its header gives version " +
                  conversion.version + ").");
  }
}

// The lines of a record that went neither into a field nor the notes,
// named by the tag above them and their own.
void ReportUnused(const GedcomNode& node, ImportReport& report) {
  // Goes down only into lines that were used. An unused line is reported once, without the lines
  // below it: an unused AGE under a used BIRT gives "BIRT.AGE".
  for (const GedcomNode& child : node.children) {
    // These lines continue the text of the line above them and are not data of their own.
    if (child.tag == "CONT" || child.tag == "CONC") continue;
    if (child.used) {
      ReportUnused(child, report);
    } else {
      AddNotImported(report, node.tag + "." + child.tag, child.line);
    }
  }
}
