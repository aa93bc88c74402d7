// SPDX-License-Identifier: MIT
#include "database/individual_summary.h"

#include <string>

#include "database/database_view.h"
#include "dates/packed_date.h"
#include "ui/console.h"

namespace {

// Where each value goes on the form: two columns after its label's colon.
struct NameSpot {
  int row;
  int column;
  NameRef IndividualRecord::*field;
};

constexpr NameSpot kNameSpots[] = {
    {3, 10, &IndividualRecord::surname}, {3, 36, &IndividualRecord::given1},
    {4, 9, &IndividualRecord::given2},   {4, 36, &IndividualRecord::given3},
    {4, 61, &IndividualRecord::title},
};
constexpr int kSexRow = 3;
constexpr int kSexColumn = 59;

// An event's date behind its label, its four places on the two rows below:
// parts 1 and 3 in column 9, parts 2 and 4 in column 44. In the order of
// the events.
struct EventSpot {
  int dateRow;
  int dateColumn;
};

constexpr EventSpot kEventSpots[kIndividualEventCount] = {
    {6, 13}, {10, 19}, {14, 13}, {18, 14}};
constexpr int kPlaceColumns[] = {9, 44, 9, 44};

void WriteAt(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  WriteText(text);
}

void ShowEvent(DatabaseView& view, const EventSpot& spot,
               const EventFields& fields, const IndividualRecord& individual) {
  WriteAt(spot.dateRow, spot.dateColumn,
          FormatPafDate(individual.*fields.date));
  for (int part = 0; part < kPlaceParts; ++part) {
    const int row = spot.dateRow + 1 + part / 2;
    WriteAt(row, kPlaceColumns[part],
            ReadNameText(view, individual.*fields.places[part]));
    WriteLineEnd();
  }
}

}  // namespace

void ShowIndividualSummary(DatabaseView& view, int fore, int back,
                           const IndividualRecord& individual) {
  SetColours(fore, back);
  for (const NameSpot& spot : kNameSpots) {
    WriteAt(spot.row, spot.column, ReadNameText(view, individual.*spot.field));
  }
  WriteAt(kSexRow, kSexColumn,
          std::string(1, static_cast<char>(individual.sex)));
  for (int event = 0; event < kIndividualEventCount; ++event) {
    ShowEvent(view, kEventSpots[event], kEventFields[event], individual);
  }
}
