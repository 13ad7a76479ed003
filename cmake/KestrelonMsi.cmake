# The Windows Installer package, built with wixl (Debian wixl, from msitools) from
# packaging/windows/kestrelon.wxs.
#
# kestrelon_msi(<target> OUTPUT <file.msi> VERSION <x.y.z>): builds <file.msi> as
# part of ALL, under the application's identity and <VERSION>: the programs
# kestrelon.exe and kestrelon-check.exe stripped, the help file and the sample quiz,
# and the checker window kestrelon-checker.exe with its Start-menu entry when the
# build has that target; kestrelon-close.dll, the custom action that asks running
# copies to close, inside the package.
#
# wixl 0.101 takes no component condition, no property marked secure and no schedule
# for MajorUpgrade, so this file, run as a script afterwards, sets them in the
# database itself:
#   cmake -DMSIBUILD=msibuild -DMSI=file.msi -P KestrelonMsi.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  function(query sql)
    execute_process(COMMAND ${MSIBUILD} ${MSI} -q "${sql}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "msibuild ${MSI}: ${sql}: status ${status}")
    endif()
  endfunction()
  # The preset quiz is written only when there is one.
  query("UPDATE `Component` SET `Condition` = 'PRESETQUIZ' WHERE `Component` = 'PresetQuiz'")
  # The public properties reach the installing service in every kind of install,
  # managed deployments included.
  query("UPDATE `Property` SET `Value` = 'WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;INSTALLDIR;PRESETQUIZ' WHERE `Property` = 'SecureCustomProperties'")
  # The older version is removed whole before the newer one is installed (right after
  # InstallValidate, 1400): no file of the old one is left for being newer, or being
  # the same version, than the new one's.
  query("UPDATE `InstallExecuteSequence` SET `Sequence` = 1401 WHERE `Action` = 'RemoveExistingProducts'")
  return()
endif()

# How every version of the package knows the others: never to be changed.
set(KESTRELON_MSI_UPGRADE_CODE 804C9372-8768-4115-BE39-337BBCEDBA38 CACHE INTERNAL "")

find_program(KESTRELON_WIXL wixl)
find_program(KESTRELON_MSIBUILD msibuild)

function(kestrelon_msi target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;VERSION" "")
  set(wxs ${PROJECT_SOURCE_DIR}/packaging/windows/kestrelon.wxs)
  set(icon ${PROJECT_SOURCE_DIR}/ui/assets/kestrelon.ico)
  set(help_file ${KESTRELON_PROGRAM_DIR}/QuizHelp.chm)
  set(sample ${PROJECT_SOURCE_DIR}/data/Orvandel.txt)
  # Every file in a folder of the target's own, where wixl runs, since it takes no
  # absolute path to a file (and targets that share a custom command's output can
  # run it twice at once).
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}-files)
  set(programs kestrelon kestrelon-check)
  set(checker_window "")
  if(TARGET kestrelon-checker)
    list(APPEND programs kestrelon-checker)
    set(checker_window -D CheckerWindow=kestrelon-checker.exe)
  endif()
  set(strip "")
  foreach(program IN LISTS programs)
    list(APPEND strip COMMAND ${CMAKE_STRIP} -o ${stage}/${program}.exe $<TARGET_FILE:${program}>)
  endforeach()
  # The custom action that asks the running copies to close.
  list(APPEND strip COMMAND ${CMAKE_STRIP} -o ${stage}/kestrelon-close.dll $<TARGET_FILE:kestrelon-close>)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    ${strip}
    COMMAND ${CMAKE_COMMAND} -E copy ${help_file} ${sample} ${icon} ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${KESTRELON_WIXL} -a x64 -o ${arg_OUTPUT}
      -D Title=${KESTRELON_TITLE} -D Version=${arg_VERSION} -D Company=${KESTRELON_COMPANY_NAME}
      -D Comments=${KESTRELON_COMMENTS} -D UpgradeCode=${KESTRELON_MSI_UPGRADE_CODE}
      -D Program=kestrelon.exe -D Checker=kestrelon-check.exe -D HelpFile=QuizHelp.chm
      -D Sample=Orvandel.txt -D Icon=kestrelon.ico -D Closer=kestrelon-close.dll ${checker_window}
      ${wxs}
    COMMAND ${CMAKE_COMMAND} -DMSIBUILD=${KESTRELON_MSIBUILD} -DMSI=${arg_OUTPUT} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${programs} kestrelon-close ${wxs} ${help_file} ${sample} ${icon} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Building the Windows Installer package ${arg_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
  # The help file is made in another folder's target.
  add_dependencies(${target} kestrelon_help_file)
endfunction()
