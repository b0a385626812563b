# grumwold_install_manual(<page> [ALSO <name>...] [ALSO_COMPONENT <component>]):
# installs a manual page (docs/<name>.<section>) compressed as Debian wants it
# (gzip -9n, made at build time) in man<section>, each ALSO name a link to it
# (a page that tells of more than one program), installed with the component
# named (that program's package).
function(grumwold_install_manual page)
  cmake_parse_arguments(arg "" "ALSO_COMPONENT" "ALSO" ${ARGN})
  set(also_component)
  if(arg_ALSO_COMPONENT)
    set(also_component COMPONENT ${arg_ALSO_COMPONENT})
  endif()
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section "${name}")
  set(out ${PROJECT_BINARY_DIR}/docs/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${page} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
    DEPENDS ${page} ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
    COMMENT "Compressing the manual page ${name}" VERBATIM)
  string(MAKE_C_IDENTIFIER "${name}" id)
  add_custom_target(grumwold_manual_${id} ALL DEPENDS ${out})
  set(dir ${CMAKE_INSTALL_MANDIR}/man${section})
  install(FILES ${out} DESTINATION ${dir})
  # A link made here is installed as the link it is, its folders made as the
  # install makes them (0755, whatever the umask).
  foreach(alias ${arg_ALSO})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
    file(CREATE_LINK ${name}.gz ${PROJECT_BINARY_DIR}/docs/${alias}.gz SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/docs/${alias}.gz DESTINATION ${dir} ${also_component})
  endforeach()
endfunction()
