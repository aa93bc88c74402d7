// SPDX-License-Identifier: MIT
// Name, place and note texts from which generated families are drawn, all
// in code page 437 and short enough for a name entry.
#ifndef LINDEN_BUILDER_FAMILY_NAMES_H_
#define LINDEN_BUILDER_FAMILY_NAMES_H_

#include <array>
#include <span>
#include <string_view>

// A place of four parts: town, county or district, state or province,
// country.
using FamilyPlace = std::array<std::string_view, 4>;

std::span<const std::string_view> FamilySurnames();
std::span<const std::string_view> MaleGivenNames();
std::span<const std::string_view> FemaleGivenNames();
std::span<const std::string_view> FamilyTitles();
std::span<const FamilyPlace> FamilyPlaces();
// Sentences of which generated notes are made.
std::span<const std::string_view> NoteSentences();

#endif  // LINDEN_BUILDER_FAMILY_NAMES_H_
