// SPDX-License-Identifier: MIT
// The full-screen "Individual Search" form.
#ifndef LINDEN_SEARCH_SEARCH_FORM_H_
#define LINDEN_SEARCH_SEARCH_FORM_H_

// Clears the screen in the colours in effect and writes rows 1-21 of the
// form; the cursor is left at the start of row 22.
void DrawSearchForm();

#endif  // LINDEN_SEARCH_SEARCH_FORM_H_
