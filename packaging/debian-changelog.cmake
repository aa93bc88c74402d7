# SPDX-License-Identifier: MIT
# Writes the package's changelog in Debian's format from CHANGELOG.md:
# each "## VERSION - YYYY-MM-DD" section becomes an entry
#
#   linden (VERSION) unstable; urgency=medium
#
#     * an item, its later lines indented
#
#    -- MAINTAINER  Mon, 21 Dec 2026 00:00:00 +0000
#
# Run as cmake -DCHANGELOG=FILE -DOUTPUT=FILE -DPACKAGE=NAME
# -DMAINTAINER=TEXT [-DDISTRIBUTION=unstable] [-DURGENCY=medium] -P this.
foreach(required CHANGELOG OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "debian-changelog: -D${required}= is missing")
  endif()
endforeach()
if(NOT DEFINED DISTRIBUTION)
  set(DISTRIBUTION unstable)
endif()
if(NOT DEFINED URGENCY)
  set(URGENCY medium)
endif()

# linden_rfc2822_date(YEAR MONTH DAY VARIABLE): the day at midnight UTC as
# Debian's changelog writes it; the weekday by Sakamoto's method.
function(linden_rfc2822_date year month day variable)
  math(EXPR month "${month}")
  math(EXPR day "${day}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  list(GET months ${index} month_name)
  math(EXPR weekday
    "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  list(GET weekdays ${weekday} weekday_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${variable}
    "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

set(text "")
set(trailer "")
set(entries 0)
file(STRINGS ${CHANGELOG} lines)
foreach(line IN LISTS lines)
  string(REPLACE "`" "" line "${line}")
  if(line MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    set(version ${CMAKE_MATCH_1})
    linden_rfc2822_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}
      date)
    if(entries GREATER 0)
      string(APPEND text "${trailer}\n")
    endif()
    string(APPEND text
      "${PACKAGE} (${version}) ${DISTRIBUTION}; urgency=${URGENCY}\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n")
    math(EXPR entries "${entries} + 1")
  elseif(entries EQUAL 0 OR line STREQUAL "")
    # The preamble, and the blank lines between items.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ +(.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND text "  ${line}\n")
  endif()
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "debian-changelog: ${CHANGELOG} has no release section")
endif()
string(APPEND text "${trailer}")
file(WRITE ${OUTPUT} "${text}")
