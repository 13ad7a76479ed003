cmake_minimum_required(VERSION 3.25)
# The program needs no DLL beyond Windows' own: its import table names system
# libraries only, none of the compiler's runtime (libstdc++, libgcc, winpthread).
# LATER names system libraries the program loads only when it needs them, which its
# import table must not name, or every start would load them. PAGED=ON: the
# sections start on page boundaries in the file, so that Wine maps the image from
# the file instead of copying all of it into the process's own memory.
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=kestrelon.exe [-DLATER=a.dll;b.dll] [-DPAGED=ON] -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
if(PAGED)
  string(REGEX MATCH "FileAlignment[ \t]+([0-9a-fA-F]+)" found "${dump}")
  if(NOT found)
    message(FATAL_ERROR "${PROGRAM}: no FileAlignment in its header")
  endif()
  math(EXPR alignment "0x${CMAKE_MATCH_1}")
  math(EXPR rest "${alignment} % 4096")
  if(alignment EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "${PROGRAM}: sections aligned to ${alignment} bytes in the file, not to pages")
  endif()
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM}: no import table found")
endif()
set(system advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleacc.dll
  oleaut32.dll shell32.dll user32.dll uxtheme.dll)
set(foreign "")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system)
    list(APPEND foreign ${dll})
  endif()
  if(dll IN_LIST LATER)
    message(FATAL_ERROR "${PROGRAM} loads ${dll} at every start; it should load it when it needs it")
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs beyond Windows': ${foreign}")
endif()
