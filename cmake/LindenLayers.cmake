# SPDX-License-Identifier: MIT
# The layers of the source tree. Each folder's own code may include only its
# own headers and those of the folders listed for it here, all of them
# below it; its CMake library links the same folders. Test code (the
# *_test.cc, *_benchmark.cc and *_fuzzer.cc files and the test library's
# sources) belongs to the test binaries and may include any folder.
set(LINDEN_LAYER_platform "")
# Printed pages as PDF documents, just above the platform.
set(LINDEN_LAYER_pdf platform)
# The command-line programs' own floor: options, standard output and
# messages, the progress line and the output file. Only programs use it.
set(LINDEN_LAYER_command platform)
set(LINDEN_LAYER_ui platform)
set(LINDEN_LAYER_dates platform)
set(LINDEN_LAYER_database dates ui platform)
set(LINDEN_LAYER_worksheet database dates ui pdf platform)
set(LINDEN_LAYER_search database dates ui platform)
set(LINDEN_LAYER_shell worksheet search database dates ui pdf platform)
set(LINDEN_LAYER_app shell worksheet search database dates ui pdf command
  platform)
# Beside the program: the database builder and its commands, the GEDCOM
# import on the builder, linden-sheet on the shell.
set(LINDEN_LAYER_builder database dates ui platform)
set(LINDEN_LAYER_tools builder database dates ui command platform)
set(LINDEN_LAYER_gedcom builder database dates ui command platform)
set(LINDEN_LAYER_sheet shell worksheet search database dates ui pdf command
  platform)
# linden-export: the database read as the worksheet reads it, written with
# the import's character tables and date reader.
set(LINDEN_LAYER_export worksheet gedcom builder database dates ui pdf command
  platform)
set(LINDEN_LAYERS platform pdf command ui dates database worksheet search
  shell app builder tools gedcom sheet export)
# Folders that hold only test, benchmark and fuzz code; no layer includes
# them.
set(LINDEN_TEST_FOLDERS tests bench fuzz)

# Marks the sources of `target` as test code.
function(linden_test_files target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
    set_property(GLOBAL APPEND PROPERTY LINDEN_TEST_FILES ${path})
  endforeach()
endfunction()

# Checks every include against the table now, and again in the test
# layers_respected (an include added after configuring).
function(linden_check_layers)
  get_property(test_files GLOBAL PROPERTY LINDEN_TEST_FILES)
  set(table "${CMAKE_BINARY_DIR}/linden_layers.cmake")
  set(text "set(LINDEN_LAYERS ${LINDEN_LAYERS})\n")
  string(APPEND text "set(LINDEN_TEST_FOLDERS ${LINDEN_TEST_FOLDERS})\n")
  foreach(layer IN LISTS LINDEN_LAYERS)
    string(APPEND text "set(LINDEN_LAYER_${layer} ${LINDEN_LAYER_${layer}})\n")
  endforeach()
  string(APPEND text "set(LINDEN_TEST_FILES ${test_files})\n")
  file(WRITE ${table} "${text}")
  set(LINDEN_LAYERS_TABLE ${table})
  set(LINDEN_LAYERS_ROOT ${PROJECT_SOURCE_DIR})
  include(${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  if(LINDEN_BUILD_TESTS)
    add_test(NAME layers_respected
      COMMAND ${CMAKE_COMMAND} -DLINDEN_LAYERS_TABLE=${table}
        -DLINDEN_LAYERS_ROOT=${PROJECT_SOURCE_DIR}
        -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
    # The check itself: a database file that includes the shell is refused.
    add_test(NAME layers_refuse_upward_include
      COMMAND ${CMAKE_COMMAND} -DLINDEN_LAYERS_TABLE=${table}
        -DLINDEN_LAYERS_ROOT=${PROJECT_SOURCE_DIR}/tests/testdata/layers
        -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
    set_tests_properties(layers_refuse_upward_include PROPERTIES
      PASS_REGULAR_EXPRESSION
      "database/upward.cc: includes shell/main_flow.h; database may include only dates ui platform")
  endif()
endfunction()
