# SPDX-License-Identifier: MIT
# Fails when a folder's own code includes a folder that is not below it.
# Runs inside the configure step and as `cmake -P` with
# -DLINDEN_LAYERS_TABLE=<table written at configure> -DLINDEN_LAYERS_ROOT=<tree>.
include(${LINDEN_LAYERS_TABLE})
set(project_folders ${LINDEN_LAYERS} ${LINDEN_TEST_FOLDERS})
set(violations "")
foreach(layer IN LISTS LINDEN_LAYERS)
  file(GLOB_RECURSE files RELATIVE ${LINDEN_LAYERS_ROOT}
    ${LINDEN_LAYERS_ROOT}/${layer}/*.h ${LINDEN_LAYERS_ROOT}/${layer}/*.cc)
  list(SORT files)
  foreach(file IN LISTS files)
    if(file MATCHES "_(test|benchmark|fuzzer)\\.cc$")
      continue()
    endif()
    list(FIND LINDEN_TEST_FILES ${file} test_index)
    if(NOT test_index EQUAL -1)
      continue()
    endif()
    file(STRINGS ${LINDEN_LAYERS_ROOT}/${file} includes
      REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/([^\"]*)\".*$" "\\1;\\2"
        parts "${line}")
      list(GET parts 0 folder)
      list(GET parts 1 header)
      if(folder STREQUAL layer)
        continue()
      endif()
      list(FIND project_folders ${folder} known)
      list(FIND LINDEN_LAYER_${layer} ${folder} allowed)
      if(NOT known EQUAL -1 AND allowed EQUAL -1)
        set(below "${LINDEN_LAYER_${layer}}")
        string(REPLACE ";" " " below "${below}")
        if(below STREQUAL "")
          set(below "nothing")
        endif()
        string(APPEND violations
          "  ${file}: includes ${folder}/${header}; ${layer} may include only ${below}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT violations STREQUAL "")
  message(FATAL_ERROR
    "Includes from a lower folder to a higher one "
    "(cmake/LindenLayers.cmake lists what each folder may include):\n"
    "${violations}")
endif()
