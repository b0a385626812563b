# What an installed game carries besides its programs, and the Debian package
# of it all (make package, or cpack -G DEB in the build folder):
# grumwold_<version>_<arch>.deb with both programs (and the recordings'
# renderer), the manual pages (grumwold.6 also under the window program's name),
# the desktop entry and icon, VUB.TXT, the changelog and the copyright file with
# every licence, in /usr. What goes in is
# what `cmake --install` puts in; the programs are stripped.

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
  grumwold_install_manual(${PROJECT_SOURCE_DIR}/docs/grumwold.6 ALSO grumwold-window.6)
else()
  grumwold_install_manual(${PROJECT_SOURCE_DIR}/docs/grumwold.6)
endif()
install(FILES ${changelog} ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grumwold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GRUMWOLD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small action game of the PC text screen")
set(CPACK_PACKAGE_DESCRIPTION "Grumwold is a two-level action game drawn in the 80 x 25 characters and
sixteen colours of the PC text screen, with square-wave tunes. Run along a
street of four floors, jumping babies and grannies, ride the platform over
the spikes and land on the bomb; then jump the rocks of the sewer until Bill
is beaten.

It plays in a terminal (grumwold, with ncursesw) or in a window that looks
like the PC's screen, with the VGA's font (grumwold-window, with SDL2).")
# The libraries the programs link, as dpkg-shlibdeps finds them: the terminal's
# (ncursesw, tinfo), SDL2 for the window, the C++ run time. The terminal program
# loads SDL2 itself (dlopen) at the first tune and plays silent without it or
# without a sound device; a sound server is recommended for the tunes, not
# required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")
if(NOT TARGET grumwold-window)
  # Without the window nothing links SDL2, and the terminal's tunes want it.
  string(PREPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, ")
endif()
include(CPack)
