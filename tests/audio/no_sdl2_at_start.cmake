# Fails when the game's program would load SDL2 at start, directly or through
# another library: SDL2 is to be opened at the first tone only.
#   cmake -DPROGRAM=path -P no_sdl2_at_start.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR loaded UNRESOLVED_DEPENDENCIES_VAR unresolved)
list(APPEND loaded ${unresolved})
list(JOIN loaded "\n  " listed)
message(STATUS "${PROGRAM} loads at start:\n  ${listed}")
# The list must be a real one: the program reads the terminal's description
# with terminfo (libtinfo, or ncursesw where the two are one library).
if(NOT loaded MATCHES "libtinfo|libncursesw")
  message(FATAL_ERROR "no terminfo library among the libraries found: the list cannot be trusted")
endif()
if(loaded MATCHES "libSDL2")
  message(FATAL_ERROR "the program loads SDL2 at start")
endif()
