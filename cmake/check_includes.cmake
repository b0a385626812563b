# Refuses an include that runs the wrong way between layers (the rules are in
# layers.cmake). Run by the build as:
#   cmake -DLAYER=level1 -DUSES=level1,common,console -DFILES=<list> -DROOT=<source dir>
#         [-DSTAMP=<file written when all is well>] -P check_includes.cmake

cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" uses "${USES}")
file(STRINGS "${FILES}" files)

# The top directories of src/ that are layers; an include that starts with one of
# them is the project's own, whatever its brackets.
set(project_dirs console common frontend level1 level2 app platform)

# Below the hosts nothing touches a device, a clock, a thread or a descriptor.
set(host_only_system "^(curses|ncurses|ncursesw/|term\\.h|SDL|emscripten|unistd\\.h|fcntl\\.h|poll\\.h|termios\\.h|sys/|signal\\.h|csignal|thread|chrono|pthread\\.h|dlfcn\\.h)")
set(is_host FALSE)
if(LAYER MATCHES "^platform/")
  set(is_host TRUE)
endif()

string(REPLACE ";" ", " uses_text "${uses}")
set(faults 0)
foreach(file ${files})
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(path "${CMAKE_MATCH_2}")
    set(shown_include "${CMAKE_MATCH_1}${path}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      string(APPEND shown_include ">")
    else()
      string(APPEND shown_include "\"")
    endif()
    string(REGEX MATCH "^[^/]+" top "${path}")
    if(top IN_LIST project_dirs)
      if(top STREQUAL "platform")
        string(REGEX MATCH "^platform/[^/]+" target "${path}")
      else()
        set(target "${top}")
      endif()
      if(NOT target IN_LIST uses)
        message(NOTICE "${shown}:${number}: #include ${shown_include}: "
                       "src/${LAYER} may include only ${uses_text}")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(NOT is_host AND path MATCHES "${host_only_system}")
      message(NOTICE "${shown}:${number}: #include ${shown_include}: "
                     "device, clock and thread headers belong to the hosts (src/platform), not to src/${LAYER}")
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
