# Runs quizdriver on one quiz file and checks that it loads: the state shows the
# quiz's title and its first question, and no "Not a valid quiz file" message.
# -DQUIZDRIVER=... -DAPPDIR=... -DQUIZ=... -DTITLE=... -DWORKDIR=...
file(MAKE_DIRECTORY ${WORKDIR})
file(REMOVE ${WORKDIR}/settings.ini)
file(WRITE ${WORKDIR}/commands.txt "start\ndialog ${QUIZ}\nopen\nstate\n")
execute_process(
  COMMAND ${QUIZDRIVER} --appdir ${APPDIR} --settings ${WORKDIR}/settings.ini --seed 1
  INPUT_FILE ${WORKDIR}/commands.txt
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
message(STATUS "${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quizdriver ended with ${result}")
endif()
if(output MATCHES "Not a valid quiz file")
  message(FATAL_ERROR "${QUIZ} is not a valid quiz file")
endif()
string(REGEX MATCH "\"title\":\"([^\"]*)\",\"question\":\"([^\"]*)\"" state "${output}")
if(NOT CMAKE_MATCH_1 STREQUAL TITLE)
  message(FATAL_ERROR "title \"${CMAKE_MATCH_1}\", expected \"${TITLE}\"")
endif()
if(NOT CMAKE_MATCH_2 MATCHES "^ 1\\. ")
  message(FATAL_ERROR "first question expected, the window shows \"${CMAKE_MATCH_2}\"")
endif()
