# Cross build for 64-bit Windows with MinGW-w64 (Debian g++-mingw-w64-x86-64-posix:
# the posix thread model, which std::thread and std::mutex need).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRELON_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRELON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRELON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRELON_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW root, never from the host's; package
# configurations also from CMAKE_PREFIX_PATH, where GoogleTest built for the target
# is installed.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRELON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The programs carry their runtime: no libgcc, libstdc++ or winpthread DLL has to
# sit beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and test discovery run the programs through Wine unless told otherwise.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(KESTRELON_WINE NAMES wine wine64)
  if(KESTRELON_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRELON_WINE})
  endif()
endif()
