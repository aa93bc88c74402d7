// SPDX-License-Identifier: MIT
// Finding a typed name or place in the tree of NAME2.DAT.
#ifndef LINDEN_DATABASE_NAME_LOOKUP_H_
#define LINDEN_DATABASE_NAME_LOOKUP_H_

#include <string_view>

#include "database/records.h"

struct DatabaseView;

// The NameRef whose text equals `name` without regard to case (a-z only),
// or 0 after showing "Name not found in NAME2.DAT.  Hit <Enter>" on row 23
// and waiting for a key (which closes the view). `name` is not empty.
NameRef FindName(DatabaseView& view, std::string_view name);

#endif  // LINDEN_DATABASE_NAME_LOOKUP_H_
