# What an installed game carries besides its programs, and the Debian packages
# of it all (make package, or cpack -G DEB in the build folder), in /usr:
# - grumwold_<version>_<arch>.deb: the terminal game and the recordings'
#   renderer, their manual pages, VUB.TXT, the changelog and the copyright file
#   with every licence; it needs no SDL2 (the tunes load it when they play, so
#   it is recommended with a sound server);
# - grumwold-window_<version>_<arch>.deb: the window program (SDL2), its
#   desktop entry, icons and AppStream metadata, its manual page (a link to
#   grumwold's), its changelog and copyright file.
# What goes in is what `cmake --install` puts in; the programs are stripped.

set(GRUMWOLD_PACKAGE_MAINTAINER "Grumwold maintainers <grumwold@example.org>" CACHE STRING
  "The Maintainer of the Debian package (name <address>)")

# The documents, made at build time: the changelog compressed as Debian wants
# it, the copyright file with the font's licence.
set(docs ${PROJECT_BINARY_DIR}/docs)
set(changelog ${docs}/changelog.gz)
set(copyright ${docs}/copyright)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DIN=${packaging}/changelog -DOUT=${changelog} -P ${packaging}/gzip.cmake
  DEPENDS ${packaging}/changelog ${packaging}/gzip.cmake VERBATIM)
add_custom_command(OUTPUT ${copyright}
  COMMAND ${CMAKE_COMMAND} -DHEAD=${packaging}/copyright.in -DFONT_LICENCE=${PROJECT_SOURCE_DIR}/LICENSE-FONT
          -DOUT=${copyright} -P ${packaging}/make_copyright.cmake
  DEPENDS ${packaging}/copyright.in ${PROJECT_SOURCE_DIR}/LICENSE-FONT ${packaging}/make_copyright.cmake VERBATIM)
add_custom_target(grumwold_docs ALL DEPENDS ${changelog} ${copyright})

# The changelog's newest entry is this version, or the package would say another.
file(STRINGS ${packaging}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^grumwold \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${newest}")
endif()

# One manual page tells of both programs.
if(TARGET grumwold-window)
  grumwold_install_manual(${PROJECT_SOURCE_DIR}/docs/grumwold.6 ALSO grumwold-window.6 ALSO_COMPONENT window)
  # Each package has its own changelog and copyright file.
  install(FILES ${changelog} ${copyright} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/grumwold-window COMPONENT window)
else()
  grumwold_install_manual(${PROJECT_SOURCE_DIR}/docs/grumwold.6)
endif()
install(FILES ${changelog} ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grumwold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GRUMWOLD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's folders are 0755 whatever the builder's umask: with a user's
# 002 they came out 0775, which lintian and Debian's policy refuse.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
# The libraries each package's programs link, as dpkg-shlibdeps finds them:
# the terminal's (ncursesw, tinfo) and the C++ run time; SDL2 for the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(about "Grumwold is a two-level action game drawn in the 80 x 25 characters and
sixteen colours of the PC text screen, with square-wave tunes. Run along a
street of four floors, jumping babies and grannies, ride the platform over
the spikes and land on the bomb; then jump the rocks of the sewer until Bill
is beaten.")

set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME grumwold)
set(CPACK_COMPONENT_TERMINAL_DESCRIPTION "small action game of the PC text screen
${about}

This package plays it in a terminal (grumwold, with ncursesw) and draws
recorded runs as pictures (grumwold-render). The window that looks like
the PC's screen is in grumwold-window.")
# The terminal program loads SDL2 itself (dlopen) at the first tune and plays
# silent without it or without a sound device: the tunes are recommended.
set(CPACK_DEBIAN_TERMINAL_PACKAGE_RECOMMENDS "libsdl2-2.0-0, pipewire-pulse | pulseaudio")
set(CPACK_COMPONENTS_ALL terminal)

if(TARGET grumwold-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME grumwold-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "grumwold (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")
  set(CPACK_COMPONENT_WINDOW_DESCRIPTION "small action game of the PC text screen, in a window
${about}

This package plays it in a window that looks like the PC's screen, with the
VGA's font (grumwold-window, with SDL2).")
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
include(CPack)
