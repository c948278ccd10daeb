# Cross-builds for Windows x86-64 with Debian's mingw-w64 (posix threads), finding libraries in the dependency prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(REEFWARD_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${REEFWARD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${REEFWARD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${REEFWARD_MINGW_TRIPLE}-windres)
# CMake cannot guess the binutils' prefix from a compiler name ending in -posix.
find_program(CMAKE_AR ${REEFWARD_MINGW_TRIPLE}-ar)
find_program(CMAKE_RANLIB ${REEFWARD_MINGW_TRIPLE}-ranlib)
find_program(CMAKE_OBJDUMP ${REEFWARD_MINGW_TRIPLE}-objdump)
find_program(CMAKE_STRIP ${REEFWARD_MINGW_TRIPLE}-strip)

# The prefix written by scripts/windows/deps, as a cache variable or from the environment.
if(NOT REEFWARD_WINDOWS_DEPS AND DEFINED ENV{REEFWARD_WINDOWS_DEPS})
  set(REEFWARD_WINDOWS_DEPS "$ENV{REEFWARD_WINDOWS_DEPS}")
endif()
if(REEFWARD_WINDOWS_DEPS)
  set(REEFWARD_WINDOWS_DEPS "${REEFWARD_WINDOWS_DEPS}" CACHE PATH "Prefix holding the cross-built Windows dependencies")
endif()
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REEFWARD_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH ${REEFWARD_WINDOWS_DEPS} /usr/${REEFWARD_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets CMake run the Windows programs it builds (tests, generators) on this Linux machine.
find_program(REEFWARD_WINE NAMES wine wine64)
if(REEFWARD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${REEFWARD_WINE})
endif()
