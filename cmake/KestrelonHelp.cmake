# kestrelon_compile_chm(<target> SOURCE_DIR <dir> PROJECT <x.hhp> COMPILED <x.chm>
#                       OUTPUT <path> [GENERATE <script.cmake>] [DEPENDS <file>...]):
# compiles the help project in a copy of <dir> (chmcmd writes beside the project)
# and puts the result at <path>, built by the target <target> as part of ALL.
# GENERATE runs a script with OUT set to the copy first, for sources too large to
# keep or kept elsewhere; DEPENDS names the files it reads from elsewhere.
function(kestrelon_compile_chm target)
  find_program(KESTRELON_CHMCMD chmcmd REQUIRED)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DIR;PROJECT;COMPILED;OUTPUT;GENERATE" "DEPENDS")
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${arg_SOURCE_DIR}/*)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(generate "")
  if(arg_GENERATE)
    set(generate COMMAND ${CMAKE_COMMAND} -DOUT=${stage} -P ${arg_GENERATE})
  endif()
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${arg_SOURCE_DIR} ${stage}
    ${generate}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${KESTRELON_CHMCMD} ${arg_PROJECT}
    COMMAND ${CMAKE_COMMAND} -E copy ${stage}/${arg_COMPILED} ${arg_OUTPUT}
    DEPENDS ${inputs} ${arg_GENERATE} ${arg_DEPENDS}
    COMMENT "Compiling ${arg_COMPILED}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()
