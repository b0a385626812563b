# What the package holds and declares: both programs where games go, the manual
# page (under both names), the desktop entry and its icon, the instructions,
# the changelog and the copyright file with every licence of the programs; the
# libraries the programs load declared, sound only recommended. Run by CTest as
#   cmake -DPACKAGE=<.deb> -DVERSION=<version> -DARCH=<arch> -DWINDOW=<ON|OFF> -P contents_test.cmake

cmake_minimum_required(VERSION 3.20)
set(failures "")

get_filename_component(name ${PACKAGE} NAME)
if(NOT name STREQUAL "grumwold_${VERSION}_${ARCH}.deb")
  string(APPEND failures "\n  the package is called ${name}")
endif()
if(NOT EXISTS ${PACKAGE})
  message(FATAL_ERROR "no package ${PACKAGE}")
endif()

execute_process(COMMAND dpkg-deb -c ${PACKAGE} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c ${PACKAGE} failed")
endif()
# path | what the listing's line must show (type and permissions)
set(files
  "./usr/games/grumwold|-rwxr-xr-x"
  "./usr/share/man/man6/grumwold.6.gz|-rw-r--r--"
  "./usr/share/doc/grumwold/VUB.TXT|-rw-r--r--"
  "./usr/share/doc/grumwold/copyright|-rw-r--r--"
  "./usr/share/doc/grumwold/changelog.gz|-rw-r--r--")
if(WINDOW)
  list(APPEND files
    "./usr/games/grumwold-window|-rwxr-xr-x"
    "./usr/share/applications/grumwold-window.desktop|-rw-r--r--"
    "./usr/share/icons/hicolor/16x16/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/icons/hicolor/32x32/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/icons/hicolor/48x48/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/icons/hicolor/64x64/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/icons/hicolor/128x128/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/icons/hicolor/256x256/apps/grumwold-window.png|-rw-r--r--"
    "./usr/share/man/man6/grumwold-window.6.gz -> grumwold.6.gz|lrwxrwxrwx")
endif()
if(RENDER)
  list(APPEND files
    "./usr/games/grumwold-render|-rwxr-xr-x"
    "./usr/share/man/man6/grumwold-render.6.gz|-rw-r--r--")
endif()
foreach(entry IN LISTS files)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 mode)
  string(REGEX REPLACE "([.+*?])" "\\\\\\1" pattern "${path}")
  if(NOT listing MATCHES "(^|\n)${mode} root/root +[0-9]+ [0-9-]+ [0-9:]+ ${pattern}(\n|$)")
    string(APPEND failures "\n  no ${path} (${mode}, root's)")
  endif()
endforeach()
# Nothing outside /usr, nothing of the build's own.
string(REGEX MATCHALL "\n[^\n]* \\./[^u\n][^\n]*" outside "\n${listing}")
if(outside)
  string(APPEND failures "\n  files outside /usr:${outside}")
endif()
if(listing MATCHES "\\.(a|o|h|hpp|cmake)(\n|$)")
  string(APPEND failures "\n  build files in the package")
endif()

# The control fields.
foreach(field Package Version Architecture Section Depends Recommends Maintainer Description)
  execute_process(COMMAND dpkg-deb -f ${PACKAGE} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(control_${field} "${value}")
endforeach()
if(NOT control_Package STREQUAL "grumwold" OR NOT control_Version STREQUAL "${VERSION}"
   OR NOT control_Architecture STREQUAL "${ARCH}" OR NOT control_Section STREQUAL "games")
  string(APPEND failures "\n  Package ${control_Package}, Version ${control_Version}, "
                         "Architecture ${control_Architecture}, Section ${control_Section}")
endif()
# The terminal's library; the window's SDL2 (which the terminal's tunes load too).
set(needed "libtinfo6" "libc6" "libstdc\\+\\+6")
if(WINDOW)
  list(APPEND needed "libsdl2-2\\.0-0")
endif()
foreach(library IN LISTS needed)
  if(NOT control_Depends MATCHES "(^|, )${library}( |,|$)")
    string(APPEND failures "\n  Depends does not name ${library}: ${control_Depends}")
  endif()
endforeach()
# Sound is recommended, never required.
if(NOT control_Recommends MATCHES "pulseaudio")
  string(APPEND failures "\n  Recommends names no sound server: ${control_Recommends}")
endif()
if(control_Depends MATCHES "pulseaudio|pipewire")
  string(APPEND failures "\n  a sound server is required: ${control_Depends}")
endif()
if(control_Maintainer STREQUAL "" OR control_Description STREQUAL "")
  string(APPEND failures "\n  no Maintainer or Description")
endif()

# The copyright file in Debian's format, with each licence the programs are under.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND dpkg-deb --fsys-tarfile ${PACKAGE} OUTPUT_FILE ${WORK}/data.tar)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK}/data.tar ./usr/share/doc/grumwold/copyright
  WORKING_DIRECTORY ${WORK})
file(READ ${WORK}/usr/share/doc/grumwold/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n")
  string(APPEND failures "\n  the copyright file is not in Debian's format")
endif()
foreach(licence "GPL-2\\+" "GPL-3\\+" "CC-BY-SA-4\\.0")
  if(NOT copyright MATCHES "\nLicense: ${licence}\n ")
    string(APPEND failures "\n  the copyright file has no text for ${licence}")
  endif()
endforeach()
if(NOT copyright MATCHES "/usr/share/common-licenses/GPL-2" OR NOT copyright MATCHES "VileR")
  string(APPEND failures "\n  the copyright file does not point to the GPL or name the font's author")
endif()

if(failures)
  message(FATAL_ERROR "The package is not as it should be:${failures}\n\nIt holds:\n${listing}")
endif()
