# What the packages hold and declare. grumwold: the terminal program and the
# recordings' renderer where games go, their manual pages, the instructions,
# the changelog and the copyright file with every licence; its libraries
# declared and no SDL2 among them (the tunes' SDL2 and a sound server only
# recommended). grumwold-window: the window program, its manual page (a link
# to grumwold's), desktop entry, icons at every size of the icon theme and
# AppStream metadata, its own changelog and copyright file; SDL2 declared,
# grumwold of the same version needed. Run by CTest as
#   cmake -DPACKAGE=<grumwold .deb> -DWINDOW_PACKAGE=<grumwold-window .deb> -DVERSION=<version>
#         -DARCH=<arch> -DWINDOW=<ON|OFF> -DRENDER=<ON|OFF> -DAPPSTREAM_ID=<id> -DWORK=<folder>
#         -P contents_test.cmake

cmake_minimum_required(VERSION 3.20)
set(failures "")

# Checks one package: its file name, the files it must hold (path|mode) and
# must not (paths), its control fields, the libraries its Depends must and
# must not name, what its Recommends must name, and its copyright file.
function(check_package deb package)
  cmake_parse_arguments(arg "" "RECOMMENDS" "FILES;NOT_FILES;NEEDED;NOT_NEEDED" ${ARGN})
  set(failures "${failures}")
  get_filename_component(name ${deb} NAME)
  if(NOT name STREQUAL "${package}_${VERSION}_${ARCH}.deb")
    string(APPEND failures "\n  ${package}: the package is called ${name}")
  endif()
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "no package ${deb}")
  endif()
  execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${deb} failed")
  endif()
  foreach(entry IN LISTS arg_FILES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 path)
    list(GET fields 1 mode)
    string(REGEX REPLACE "([.+*?])" "\\\\\\1" pattern "${path}")
    if(NOT listing MATCHES "(^|\n)${mode} root/root +[0-9]+ [0-9-]+ [0-9:]+ ${pattern}(\n|$)")
      string(APPEND failures "\n  ${package}: no ${path} (${mode}, root's)")
    endif()
  endforeach()
  foreach(path IN LISTS arg_NOT_FILES)
    string(REGEX REPLACE "([.+*?])" "\\\\\\1" pattern "${path}")
    if(listing MATCHES " ${pattern}(\n| |$)")
      string(APPEND failures "\n  ${package}: holds ${path}, the other package's")
    endif()
  endforeach()
  # Nothing outside /usr, nothing of the build's own.
  string(REGEX MATCHALL "\n[^\n]* \\./[^u\n][^\n]*" outside "\n${listing}")
  if(outside)
    string(APPEND failures "\n  ${package}: files outside /usr:${outside}")
  endif()
  if(listing MATCHES "\\.(a|o|h|hpp|cmake)(\n|$)")
    string(APPEND failures "\n  ${package}: build files in the package")
  endif()

  foreach(field Package Version Architecture Section Depends Recommends Maintainer Description)
    execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(control_${field} "${value}")
  endforeach()
  if(NOT control_Package STREQUAL "${package}" OR NOT control_Version STREQUAL "${VERSION}"
     OR NOT control_Architecture STREQUAL "${ARCH}" OR NOT control_Section STREQUAL "games")
    string(APPEND failures "\n  Package ${control_Package}, Version ${control_Version}, "
                           "Architecture ${control_Architecture}, Section ${control_Section}")
  endif()
  foreach(library IN LISTS arg_NEEDED)
    if(NOT control_Depends MATCHES "(^|, )${library}( |,|$)")
      string(APPEND failures "\n  ${package}: Depends does not name ${library}: ${control_Depends}")
    endif()
  endforeach()
  foreach(library IN LISTS arg_NOT_NEEDED)
    if(control_Depends MATCHES "(^|, )${library}")
      string(APPEND failures "\n  ${package}: Depends names ${library}: ${control_Depends}")
    endif()
  endforeach()
  # Sound is recommended, never required.
  if(NOT control_Recommends MATCHES "${arg_RECOMMENDS}")
    string(APPEND failures "\n  ${package}: Recommends names no ${arg_RECOMMENDS}: ${control_Recommends}")
  endif()
  if(control_Depends MATCHES "pulseaudio|pipewire")
    string(APPEND failures "\n  ${package}: a sound server is required: ${control_Depends}")
  endif()
  if(control_Maintainer STREQUAL "" OR control_Description STREQUAL "")
    string(APPEND failures "\n  ${package}: no Maintainer or Description")
  endif()

  # The copyright file in Debian's format, with each licence the programs are under.
  set(work ${WORK}/${package})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb} OUTPUT_FILE ${work}/data.tar)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/data.tar ./usr/share/doc/${package}/copyright
    WORKING_DIRECTORY ${work})
  file(READ ${work}/usr/share/doc/${package}/copyright copyright)
  if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n")
    string(APPEND failures "\n  ${package}: the copyright file is not in Debian's format")
  endif()
  foreach(licence "GPL-2\\+" "GPL-3\\+" "CC-BY-SA-4\\.0")
    if(NOT copyright MATCHES "\nLicense: ${licence}\n ")
      string(APPEND failures "\n  ${package}: the copyright file has no text for ${licence}")
    endif()
  endforeach()
  if(NOT copyright MATCHES "/usr/share/common-licenses/GPL-2" OR NOT copyright MATCHES "VileR")
    string(APPEND failures "\n  ${package}: the copyright file does not point to the GPL or name the font's author")
  endif()
  if(failures)
    string(APPEND failures "\n\n  ${package} holds:\n${listing}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(window_files
  "./usr/games/grumwold-window|-rwxr-xr-x"
  "./usr/share/applications/grumwold-window.desktop|-rw-r--r--"
  "./usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml|-rw-r--r--"
  "./usr/share/doc/grumwold-window/copyright|-rw-r--r--"
  "./usr/share/doc/grumwold-window/changelog.gz|-rw-r--r--"
  "./usr/share/man/man6/grumwold-window.6.gz -> grumwold.6.gz|lrwxrwxrwx")
foreach(size 16 32 48 64 128 256)
  list(APPEND window_files "./usr/share/icons/hicolor/${size}x${size}/apps/grumwold-window.png|-rw-r--r--")
endforeach()
set(terminal_files
  "./usr/games/grumwold|-rwxr-xr-x"
  "./usr/share/man/man6/grumwold.6.gz|-rw-r--r--"
  "./usr/share/doc/grumwold/VUB.TXT|-rw-r--r--"
  "./usr/share/doc/grumwold/copyright|-rw-r--r--"
  "./usr/share/doc/grumwold/changelog.gz|-rw-r--r--")
if(RENDER)
  list(APPEND terminal_files
    "./usr/games/grumwold-render|-rwxr-xr-x"
    "./usr/share/man/man6/grumwold-render.6.gz|-rw-r--r--")
endif()
set(not_terminal_files)
foreach(entry IN LISTS window_files)
  string(REGEX REPLACE "[| ].*$" "" path "${entry}")
  list(APPEND not_terminal_files ${path})
endforeach()

# The terminal game installs without SDL2: its tunes load it when they play.
check_package(${PACKAGE} grumwold FILES ${terminal_files} NOT_FILES ${not_terminal_files}
  NEEDED "libtinfo6" "libc6" "libstdc\\+\\+6" NOT_NEEDED "libsdl2" "libx11"
  RECOMMENDS "libsdl2-2\\.0-0.*pulseaudio")
if(WINDOW)
  check_package(${WINDOW_PACKAGE} grumwold-window FILES ${window_files} NOT_FILES "./usr/games/grumwold"
    NEEDED "libsdl2-2\\.0-0" "libc6" "libstdc\\+\\+6" "grumwold \\(= ${VERSION}\\)" RECOMMENDS "pulseaudio")
endif()

if(failures)
  message(FATAL_ERROR "The packages are not as they should be:${failures}")
endif()
