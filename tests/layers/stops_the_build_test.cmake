# A wrong include of each kind stops a real build: a small project of probe
# layers, checked by the very grumwold_layer() the game's build uses, is built;
# the layer with only right includes builds, and every other stops with its
# file, line and rule named. Run by CTest as
#   cmake -DLAYERS=<cmake/layers.cmake> -DWORK=<scratch dir> -DGENERATOR=<generator>
#         -DCXX=<c++ compiler> -P stops_the_build_test.cmake

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
set(src ${WORK}/source/src)

# layer | file | its includes (lines joined by ;;) | the line refused, or "builds"
set(layers
  "console|probe.cpp|#include \"console/screen.hpp\"@#include <vector>|builds"
  "level1|probe.cpp|#include \"common/state.hpp\"@#include \"../level2/sewer.hpp\"|probe.cpp:2: #include \"../level2/sewer.hpp\" (that is level2/sewer.hpp)"
  "level2|probe.cpp|#include <cstdio>|probe.cpp:1: #include <cstdio>"
  "frontend|probe.cpp|#include <iostream>|probe.cpp:1: #include <iostream>"
  "common|probe.cpp|#include <ctime>|probe.cpp:1: #include <ctime>"
  "app|probe.cpp|#include <filesystem>|probe.cpp:1: #include <filesystem>"
  "platform/core|probe.hpp|#include \"platform/terminal/glyphs.hpp\"|probe.hpp:1: #include \"platform/terminal/glyphs.hpp\""
  "platform/audio|probe.cpp|#include \"app/run.hpp\"|probe.cpp:1: #include \"app/run.hpp\""
  "platform/terminal|probe.cpp|#include \"../window/window_host.hpp\"|probe.cpp:1: #include \"../window/window_host.hpp\" (that is platform/window/window_host.hpp)"
)
# A second refusal in the core, a device header in a source file.
set(core_device "#include <SDL2/SDL.h>")

set(project "cmake_minimum_required(VERSION 3.20)\nproject(layer_probe CXX)\ninclude(${LAYERS})\n")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 layer)
  list(GET fields 1 name)
  list(GET fields 2 includes)
  string(REPLACE "@" "\n" includes "${includes}")
  file(WRITE ${src}/${layer}/${name} "${includes}\n")
  string(REPLACE "/" "_" target "probe_${layer}")
  if(name STREQUAL "probe.hpp")
    file(WRITE ${src}/${layer}/probe.cpp "${core_device}\n")
  endif()
  string(APPEND project "add_library(${target} STATIC src/${layer}/probe.cpp)\n"
    "target_include_directories(${target} PRIVATE src)\n"
    "grumwold_layer(${layer} ${target})\n")
endforeach()
# The files the right includes name.
file(WRITE ${src}/console/screen.hpp "#pragma once\n")
file(WRITE ${src}/common/state.hpp "#pragma once\n")
file(WRITE ${src}/level2/sewer.hpp "#pragma once\n")
file(WRITE ${src}/platform/window/window_host.hpp "#pragma once\n")
file(WRITE ${WORK}/source/CMakeLists.txt "${project}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe project did not configure:\n${output}")
endif()
# Keep going past the first failure, so that every layer's check runs.
if(GENERATOR MATCHES "Ninja")
  set(keep_going -- -k 0)
else()
  set(keep_going -- -k)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build ${keep_going}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(failures "")
if(status EQUAL 0)
  string(APPEND failures "\n  the build went through")
endif()
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 layer)
  list(GET fields 3 refused)
  string(REPLACE "/" "_" target "probe_${layer}")
  file(GLOB_RECURSE built ${WORK}/build/*${CMAKE_STATIC_LIBRARY_PREFIX}${target}.a ${WORK}/build/*${target}.lib)
  if(refused STREQUAL "builds")
    if(NOT built)
      string(APPEND failures "\n  src/${layer}, with only right includes, was not built")
    endif()
    continue()
  endif()
  if(built)
    string(APPEND failures "\n  src/${layer} was built despite: ${refused}")
  endif()
  string(FIND "${output}" "src/${layer}/${refused}: " at)
  if(at EQUAL -1)
    string(APPEND failures "\n  the build did not name: src/${layer}/${refused}")
  endif()
endforeach()
string(FIND "${output}" "src/platform/core/probe.cpp:1: #include <SDL2/SDL.h>: device" at)
if(at EQUAL -1)
  string(APPEND failures "\n  the build did not name the core's device header")
endif()

if(failures)
  message(FATAL_ERROR "The include check did not stop the build as it should:${failures}\n\nThe build said:\n${output}")
endif()
