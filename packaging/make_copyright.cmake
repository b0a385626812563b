# Writes the Debian copyright file of the package: the stanzas of copyright.in,
# then the text of CC BY-SA 4.0 from LICENSE-FONT as the last licence
# paragraph (each line indented by one blank, empty lines as " .").
#   cmake -DHEAD=<copyright.in> -DFONT_LICENCE=<LICENSE-FONT> -DOUT=<file> -P make_copyright.cmake

cmake_minimum_required(VERSION 3.20)
file(READ ${HEAD} head)
file(READ ${FONT_LICENCE} font)
string(FIND "${font}" "Attribution-ShareAlike 4.0 International\n\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${FONT_LICENCE} does not hold the text of CC BY-SA 4.0")
endif()
string(SUBSTRING "${font}" ${start} -1 text)
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
string(REGEX REPLACE "\n+$" "" text "${text}")
string(FIND "${text}" "\n\n" empty)
while(NOT empty EQUAL -1)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(FIND "${text}" "\n\n" empty)
endwhile()
string(REPLACE "\n" "\n " text "${text}")
file(WRITE ${OUT}.new "${head} ${text}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
