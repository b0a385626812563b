# Refuses an include that runs the wrong way between layers (the rules are in
# layers.cmake). Run by the build as:
#   cmake -DLAYER=level1 -DFILES=<list> -DROOT=<source dir>
#         [-DSTAMP=<file written when all is well>] -P check_includes.cmake
#
# A quoted include is looked for first in the including file's own folder, as
# the compiler does, so "../level2/sewer.hpp" is held to the rules as
# "level2/sewer.hpp" is; an include that reaches outside src/ is refused.

cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
grumwold_layer_uses(${LAYER} uses)
grumwold_layer_refused_headers(${LAYER} refused refused_why)
file(STRINGS "${FILES}" files)
set(src "${ROOT}/src")

# The top directories of src/ that are layers; an include that starts with one of
# them is the project's own, whatever its brackets.
set(project_dirs console common frontend level1 level2 app platform)

string(REPLACE ";" ", " uses_text "${uses}")
set(faults 0)
foreach(file ${files})
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  get_filename_component(folder "${file}" DIRECTORY)
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(bracket "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(shown_include "${bracket}${path}")
    if(bracket STREQUAL "<")
      string(APPEND shown_include ">")
    else()
      string(APPEND shown_include "\"")
    endif()
    set(where "${shown}:${number}: #include ${shown_include}")

    # Where the include lands, relative to src/.
    set(target_path "${path}")
    if(bracket STREQUAL "\"" AND (EXISTS "${folder}/${path}" OR path MATCHES "^\\.\\.?/"))
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE landed)
      cmake_path(RELATIVE_PATH landed BASE_DIRECTORY "${src}" OUTPUT_VARIABLE target_path)
    elseif(path MATCHES "(^|/)\\.\\.?/")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${src}" NORMALIZE OUTPUT_VARIABLE landed)
      cmake_path(RELATIVE_PATH landed BASE_DIRECTORY "${src}" OUTPUT_VARIABLE target_path)
    endif()
    if(target_path MATCHES "^\\.\\./" OR target_path STREQUAL "..")
      message(NOTICE "${where}: reaches outside src/; src/${LAYER} may include only ${uses_text}")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()

    string(REGEX MATCH "^[^/]+" top "${target_path}")
    if(top IN_LIST project_dirs)
      if(top STREQUAL "platform")
        string(REGEX MATCH "^platform/[^/]+" target "${target_path}")
      else()
        set(target "${top}")
      endif()
      # A layer may be allowed whole or one file of it (platform/core: the tone
      # interface of platform/audio alone).
      if(NOT target IN_LIST uses AND NOT target_path IN_LIST uses)
        if(NOT target_path STREQUAL path)
          set(where "${where} (that is ${target_path})")
        endif()
        message(NOTICE "${where}: src/${LAYER} may include only ${uses_text}")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(refused AND path MATCHES "${refused}")
      message(NOTICE "${where}: ${refused_why}, not to src/${LAYER}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) in src/${LAYER} run the wrong way between layers "
                      "(the rules: cmake/layers.cmake, docs/architecture.md)")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "")
endif()
