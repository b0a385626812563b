# The include check on small files of each layer: a table of includes, each
# with whether the check must refuse it. Run by CTest as
#   cmake -DSCRIPT=<check_includes.cmake> -DWORK=<scratch dir> -P check_includes_test.cmake

cmake_minimum_required(VERSION 3.20)

# layer | include line | expected: ok or refused | the probe's path in the layer
# (probe.cpp when empty) | another file of the tree, relative to src/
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
  "app|#include \"level2/level2.hpp\"|ok"
  "app|#include \"platform/terminal/terminal_host.hpp\"|refused"
  "level1|// #include \"app/run_game.hpp\"|ok"
  # Quoted includes found beside the including file, as the compiler finds them.
  "level1|#include \"../level2/sewer.hpp\"|refused||level2/sewer.hpp"
  "level1|#include \"../level2/sewer.hpp\"|refused"
  "level1|#include \"./../app/run_game.hpp\"|refused"
  "level1|#include <../level2/sewer.hpp>|refused"
  "level1|#include \"frame.hpp\"|ok||level1/frame.hpp"
  "level1|#include \"../level1/frame.hpp\"|ok||level1/frame.hpp"
  "level1|#include \"../../tests/support/golden_files.hpp\"|refused"
  "platform/terminal|#include \"../window/window_host.hpp\"|refused||platform/window/window_host.hpp"
  "platform/terminal|#include \"glyphs.hpp\"|ok||platform/terminal/glyphs.hpp"
  "platform/headless|#include \"../headless_host.hpp\"|ok|icon/probe.cpp|platform/headless/headless_host.hpp"
  "platform/headless|#include \"../../window/sdl_keys.hpp\"|refused|icon/probe.cpp|platform/window/sdl_keys.hpp"
  # Devices, clocks, threads, signals, files and streams: the hosts' alone.
  "console|#include <chrono>|refused"
  "level1|#include <unistd.h>|refused"
  "level2|#include <SDL2/SDL.h>|refused"
  "level2|#include \"SDL.h\"|refused"
  "level1|#include <ctime>|refused"
  "console|#include <time.h>|refused"
  "common|#include <cstdio>|refused"
  "console|#include <stdio.h>|refused"
  "frontend|#include <fstream>|refused"
  "app|#include <iostream>|refused"
  "level2|#include <filesystem>|refused"
  "app|#include <csignal>|refused"
  "level1|#include <sys/time.h>|refused"
  "console|#include <vector>|ok"
  "console|#include <cstdint>|ok"
  "common|#include <sstream>|ok"
  # The platform core: the console, the game and the tone interface; no device.
  "platform/core|#include \"app/run_game.hpp\"|ok"
  "platform/core|#include \"console/host.hpp\"|ok"
  "platform/core|#include \"platform/audio/tone_output.hpp\"|ok"
  "platform/core|#include \"platform/audio/sdl_tone_output.hpp\"|refused"
  "platform/core|#include \"platform/terminal/glyphs.hpp\"|refused"
  "platform/core|#include \"platform/headless/golden.hpp\"|refused"
  "platform/core|#include \"level1/level1.hpp\"|refused"
  "platform/core|#include <SDL2/SDL.h>|refused"
  "platform/core|#include <ncursesw/curses.h>|refused"
  "platform/core|#include <emscripten.h>|refused"
  "platform/core|#include <termios.h>|refused"
  "platform/core|#include <unistd.h>|refused"
  "platform/core|#include <sys/ioctl.h>|refused"
  "platform/core|#include <thread>|refused"
  "platform/core|#include <cstdio>|ok"
  "platform/core|#include <zlib.h>|ok"
  # The tone output and the hosts.
  "platform/audio|#include \"platform/terminal/glyphs.hpp\"|refused"
  "platform/audio|#include \"app/run_game.hpp\"|refused"
  "platform/audio|#include <SDL2/SDL.h>|ok"
  "platform/terminal|#include \"app/run_game.hpp\"|ok"
  "platform/terminal|#include \"platform/audio/tone_output.hpp\"|ok"
  "platform/terminal|#include \"platform/window/window_host.hpp\"|refused"
  "platform/terminal|#include <unistd.h>|ok"
  "platform/headless|#include \"platform/core/pacing/pacer.hpp\"|ok"
  "platform/headless|#include <cstdio>|ok"
  # What the native programs share that touches files: below the hosts, above the core.
  "platform/files|#include \"platform/core/recordings/recording.hpp\"|ok"
  "platform/files|#include <unistd.h>|ok"
  "platform/files|#include \"platform/terminal/glyphs.hpp\"|refused"
  "platform/files|#include \"platform/audio/tone_output.hpp\"|refused"
  "platform/core|#include \"platform/files/run_plan.hpp\"|refused"
  "platform/window|#include \"platform/files/run_plan.hpp\"|ok"
  "platform/render|#include \"platform/files/file_places.hpp\"|ok"
)

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields count)
  list(GET fields 0 layer)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  set(probe probe.cpp)
  if(count GREATER 3)
    list(GET fields 3 probe)
    if(probe STREQUAL "")
      set(probe probe.cpp)
    endif()
  endif()
  math(EXPR index "${index} + 1")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  set(file ${root}/src/${layer}/${probe})
  file(WRITE ${file} "// probe\n${line}\n")
  if(count GREATER 4)
    list(GET fields 4 other)
    file(WRITE ${root}/src/${other} "// another file of the tree\n")
  endif()
  file(WRITE ${root}/files "${file}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DFILES=${root}/files -DROOT=${root} -P ${SCRIPT}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "ok" AND NOT status EQUAL 0)
    message(NOTICE "src/${layer}/${probe}: '${line}' was refused:\n${errors}")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "refused")
    # The refusal names the file and its line, and the rule.
    string(REGEX REPLACE "([.+])" "\\\\\\1" probe_pattern "src/${layer}/${probe}:2: #include")
    if(status EQUAL 0 OR NOT errors MATCHES "${probe_pattern}"
       OR NOT errors MATCHES "(may include only|belong to the hosts|reaches outside src/)")
      message(NOTICE "src/${layer}/${probe}: '${line}' was not refused with the file, line and rule:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
