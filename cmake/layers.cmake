# The layers and what each may include. The build checks every file of a layer
# before compiling it (check_includes.cmake), so an include that runs the wrong
# way fails a normal build, with the file, the include and the rule named.
#
#   console                      nothing above it
#   common                       console
#   frontend, level1, level2     console, common (never one another)
#   app                          console, common and the stages
#   platform/audio               console
#   platform/core                console, common, app and the tone interface
#                                (platform/audio/tone_output.hpp); no device
#   platform/files               console, common, app, platform/core: what the native
#                                programs share that touches files
#   platform/<host>              console, common, app, platform/core, platform/audio,
#                                platform/files
#   platform/render              the same, and the headless and terminal hosts
#                                (the pictures of a recorded run, as they show)
#
# Below the hosts (console, common, the stages, app) no header of a device, a
# clock, a thread, a signal, a file or the standard streams: the game runs on the
# virtual clock alone and touches nothing outside. The platform core, which every
# host shares and the browser build takes as it is, includes no device or thread
# header.
#
# A new host needs no entry here: grumwold_layer(platform/<host> <targets>) gives
# it the host rule.

set(GRUMWOLD_LAYER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# The layers that a file of `layer` may include from, itself first.
function(grumwold_layer_uses layer out)
  if(layer STREQUAL "console")
    set(uses console)
  elseif(layer STREQUAL "common")
    set(uses common console)
  elseif(layer MATCHES "^(frontend|level1|level2)$")
    set(uses ${layer} common console)
  elseif(layer STREQUAL "app")
    set(uses app frontend level1 level2 common console)
  elseif(layer STREQUAL "platform/audio")
    set(uses platform/audio console)
  elseif(layer STREQUAL "platform/core")
    set(uses platform/core platform/audio/tone_output.hpp app common console)
  elseif(layer STREQUAL "platform/files")
    set(uses platform/files platform/core app common console)
  elseif(layer STREQUAL "platform/render")
    set(uses platform/render platform/headless platform/terminal platform/files platform/core platform/audio app
      common console)
  elseif(layer MATCHES "^platform/[a-z0-9_]+$")
    set(uses ${layer} platform/files platform/core platform/audio app common console)
  else()
    message(FATAL_ERROR "grumwold_layer: no rule for the layer '${layer}' (see cmake/layers.cmake)")
  endif()
  set(${out} ${uses} PARENT_SCOPE)
endfunction()

# The system headers a file of `layer` may not include, as a regular expression
# (empty: none refused), and why, for the message.
set(grumwold_device_headers "curses|ncurses|term\\.h$|SDL|emscripten|X11/|linux/|sys/|(unistd|fcntl|poll|termios|pthread|dlfcn|pty)\\.h$|(thread|threads\\.h)$")
set(grumwold_outside_headers "(signal|time|stdio)\\.h$|(csignal|chrono|ctime|cstdio|fstream|iostream|filesystem)$")
function(grumwold_layer_refused_headers layer out why)
  if(layer MATCHES "^(console|common|frontend|level1|level2|app)$")
    set(${out} "^(${grumwold_device_headers}|${grumwold_outside_headers})" PARENT_SCOPE)
    set(${why} "device, clock, thread, signal, file and stream headers belong to the hosts (src/platform)" PARENT_SCOPE)
  elseif(layer STREQUAL "platform/core")
    set(${out} "^(${grumwold_device_headers})" PARENT_SCOPE)
    set(${why} "device and thread headers belong to the hosts that drive the device (src/platform/<host>)" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
    set(${why} "" PARENT_SCOPE)
  endif()
endfunction()

# grumwold_layer(<layer> <target>...): every target built from src/<layer> waits
# for the check of that layer's sources and headers.
function(grumwold_layer layer)
  string(REPLACE "/" "_" name ${layer})
  set(check grumwold_layer_check_${name})
  if(NOT TARGET ${check})
    grumwold_layer_uses(${layer} uses)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/src/${layer}/*.hpp
      ${PROJECT_SOURCE_DIR}/src/${layer}/*.h)
    set(list_file ${PROJECT_BINARY_DIR}/layers/${name}.files)
    set(stamp ${PROJECT_BINARY_DIR}/layers/${name}.checked)
    string(REPLACE ";" "\n" lines "${files}")
    file(WRITE ${list_file}.new "${lines}\n")
    file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DFILES=${list_file}
              -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp} -P ${GRUMWOLD_LAYER_SCRIPT}
      DEPENDS ${files} ${list_file} ${GRUMWOLD_LAYER_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "Checking the includes of src/${layer}"
      VERBATIM)
    add_custom_target(${check} DEPENDS ${stamp})
  endif()
  foreach(target ${ARGN})
    add_dependencies(${target} ${check})
  endforeach()
  # Each target's layer, for the picture of the layers (grumwold_write_layer_targets).
  list(JOIN ARGN " " targets)
  set_property(GLOBAL APPEND PROPERTY GRUMWOLD_LAYER_TARGETS "${layer} ${targets}")
endfunction()

# Writes layers/targets.txt in the build folder: a line a layer, its name and
# its targets, as grumwold_layer was told them; scripts/draw-layers reads it.
function(grumwold_write_layer_targets)
  get_property(layers GLOBAL PROPERTY GRUMWOLD_LAYER_TARGETS)
  string(REPLACE ";" "\n" lines "${layers}")
  set(file ${PROJECT_BINARY_DIR}/layers/targets.txt)
  file(WRITE ${file}.new "${lines}\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
endfunction()
