# Writes the text of IN into OUT as the body of a C++ function NAME returning
# it, so that a program carries the file without needing it at run time.
file(READ ${IN} text)
string(FIND "${text}" ")text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's closing mark")
endif()
file(WRITE ${OUT}.new "// Made by the build from ${NAME}'s file; not to be edited.\nnamespace grumwold {\nconst char* ${NAME}() {\n    return R\"text(${text})text\";\n}\n}  // namespace grumwold\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
