cmake_minimum_required(VERSION 3.25)

# Runs kestrelon-check on quiz files and compares its output, and its exit status
# as a last line "status N", with the expected lines. "@DATA@" stands for the test
# data folder.
#
# cmake -DCHECKER=... -DDATA=... -DFILES=a.txt;b.txt -DEXPECTED=x.out -DACTUAL=y.out [-DEMULATOR=wine] -P run_check.cmake

# Under Wine the checker sees the host's root as drive Z:.
set(data "${DATA}")
if(EMULATOR)
  string(REPLACE "/" "\\" data "Z:${DATA}")
endif()
set(paths "")
foreach(file IN LISTS FILES)
  list(APPEND paths "${data}/${file}")
endforeach()
# The expected lines are English, whatever the machine's language.
set(ENV{LANGUAGE} en)
execute_process(COMMAND ${EMULATOR} "${CHECKER}" ${paths} OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "${data}" "@DATA@" output "${output}")
if(EMULATOR)
  string(REPLACE "\\" "/" output "${output}")
endif()
string(APPEND output "status ${status}\n")
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  file(WRITE "${ACTUAL}" "${output}")
  execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}")
  message(FATAL_ERROR "Output differs from ${EXPECTED}")
endif()
