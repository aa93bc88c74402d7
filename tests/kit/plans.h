// SPDX-License-Identifier: MIT
// Database descriptions for the builder in a line each: a person, an
// event, a couple with their children. Tests that need more of a person
// start from Person and fill in the rest.
#ifndef LINDEN_TESTS_KIT_PLANS_H_
#define LINDEN_TESTS_KIT_PLANS_H_

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/database_builder.h"

// RIN 0: the next RIN after the person before (1 first).
inline IndividualPlan Person(int32_t rin, std::string given1,
                             std::string surname, uint8_t sex = 'M') {
  IndividualPlan person;
  person.rin = rin;
  person.given1 = std::move(given1);
  person.surname = std::move(surname);
  person.sex = sex;
  return person;
}

inline EventPlan Event(std::string date, std::array<std::string, 4> places) {
  EventPlan event;
  event.date = std::move(date);
  event.places = std::move(places);
  return event;
}

inline MarriagePlan Couple(int32_t ref, int32_t husband, int32_t wife,
                           std::vector<int32_t> children = {}) {
  MarriagePlan couple;
  couple.ref = ref;
  couple.husband = husband;
  couple.wife = wife;
  couple.children = std::move(children);
  return couple;
}

#endif  // LINDEN_TESTS_KIT_PLANS_H_
