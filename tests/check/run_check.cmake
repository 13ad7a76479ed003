cmake_minimum_required(VERSION 3.25)

# Runs kestrelon-check with ARGS and compares its output, and its exit status as a
# last line "status N", with the expected lines; with WRITTEN, then the file it wrote
# there, byte for byte, with WRITTEN_EXPECTED (none should be written when that is
# empty). In ARGS and in the output "@DATA@" stands for the test data folder and
# "@WORK@" for a folder of the run's own.
#
# cmake -DCHECKER=... -DDATA=... -DWORK=... "-DARGS=--from-table;@DATA@/t.csv;--output;@WORK@/q.txt"
#   -DEXPECTED=x.out [-DWRITTEN=q.txt [-DWRITTEN_EXPECTED=q.expected]] [-DEMULATOR=wine] -P run_check.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(data "${DATA}")
set(work "${WORK}")
# Under Wine the checker sees the host's root as drive Z:.
if(EMULATOR)
  string(REPLACE "/" "\\" data "Z:${DATA}")
  string(REPLACE "/" "\\" work "Z:${WORK}")
endif()
set(args "")
foreach(arg IN LISTS ARGS)
  string(REPLACE "@DATA@" "${data}" arg "${arg}")
  string(REPLACE "@WORK@" "${work}" arg "${arg}")
  list(APPEND args "${arg}")
endforeach()
# The expected lines are English, whatever the machine's language.
set(ENV{LANGUAGE} en)
execute_process(COMMAND ${EMULATOR} "${CHECKER}" ${args} OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "${data}" "@DATA@" output "${output}")
string(REPLACE "${work}" "@WORK@" output "${output}")
if(EMULATOR)
  string(REPLACE "\\" "/" output "${output}")
endif()
string(APPEND output "status ${status}\n")
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  file(WRITE "${WORK}/actual.out" "${output}")
  execute_process(COMMAND diff -u "${EXPECTED}" "${WORK}/actual.out")
  message(FATAL_ERROR "Output differs from ${EXPECTED}")
endif()
if(NOT WRITTEN)
  return()
endif()
if(WRITTEN_EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${WRITTEN}" "${WRITTEN_EXPECTED}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${WORK}/${WRITTEN} differs from ${WRITTEN_EXPECTED}")
  endif()
elseif(EXISTS "${WORK}/${WRITTEN}")
  message(FATAL_ERROR "${WRITTEN} was written, though nothing should be")
endif()
