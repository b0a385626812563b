# The include check on small files of each layer: a table of includes, each
# with whether the build must refuse it. Run by CTest as
#   cmake -DSCRIPT=<check_includes.cmake> -DWORK=<scratch dir> -P check_includes_test.cmake

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layers.cmake)

# layer | include line | expected: ok or the rule broken
set(cases
  "level1|#include \"common/game_state.hpp\"|ok"
  "level1|#include \"console/screen.hpp\"|ok"
  "level1|#include \"platform/terminal/glyphs.hpp\"|refused"
  "level1|#include \"app/run_game.hpp\"|refused"
  "level2|#include \"level1/level1.hpp\"|refused"
  "level2|  #  include <level1/frame.hpp>|refused"
  "frontend|#include \"level2/level2.hpp\"|refused"
  "common|#include \"frontend/frontend.hpp\"|refused"
  "common|#include \"console/key_queue.hpp\"|ok"
  "console|#include \"common/game_state.hpp\"|refused"
  "console|#include \"platform/headless/golden.hpp\"|refused"
  "console|#include <chrono>|refused"
  "level1|#include <unistd.h>|refused"
  "level2|#include <SDL2/SDL.h>|refused"
  "console|#include <vector>|ok"
  "app|#include \"level2/level2.hpp\"|ok"
  "app|#include \"platform/terminal/terminal_host.hpp\"|refused"
  "platform/audio|#include \"platform/terminal/glyphs.hpp\"|refused"
  "platform/audio|#include \"app/run_game.hpp\"|refused"
  "platform/terminal|#include \"app/run_game.hpp\"|ok"
  "platform/terminal|#include \"platform/audio/tone_output.hpp\"|ok"
  "platform/terminal|#include \"platform/window/window_host.hpp\"|refused"
  "platform/terminal|#include <unistd.h>|ok"
  "level1|// #include \"app/run_game.hpp\"|ok"
)

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(file ${WORK}/case${index}/src/${layer}/probe.cpp)
  file(WRITE ${file} "// probe\n${line}\n")
  file(WRITE ${WORK}/case${index}/files "${file}\n")
  grumwold_layer_uses(${layer} uses)
  string(REPLACE ";" "," uses_arg "${uses}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DUSES=${uses_arg} -DFILES=${WORK}/case${index}/files
            -DROOT=${WORK}/case${index} -P ${SCRIPT}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "ok" AND NOT status EQUAL 0)
    message(NOTICE "src/${layer}: '${line}' was refused:\n${errors}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "refused")
    # The refusal names the file and its line, and the rule.
    if(status EQUAL 0 OR NOT errors MATCHES "src/${layer}/probe.cpp:2: #include" OR NOT errors MATCHES "(may include only|belong to the hosts)")
      message(NOTICE "src/${layer}: '${line}' was not refused with the file, line and rule:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
