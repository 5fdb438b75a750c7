# Warnings are errors in our own code when SHADEHOLD_WARNINGS_AS_ERRORS is on (make test and
# CI); outside builds keep them as warnings, so a newer compiler's false positive does not
# stop them. Outside headers come in as system headers.
function(shadehold_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SHADEHOLD_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The include root of one top folder: a directory in the build tree holding only a link to
# that folder, so `#include "engine/..."` works there and `#include "game/..."` does not.
# Code sees the source tree only through these roots; a library hands its root on to what
# links it, so each layer reaches itself and the layers below, never one above.
function(shadehold_include_root folder out)
  set(root "${CMAKE_BINARY_DIR}/include_roots/${folder}")
  # Made again on every configure, so a build tree reused for a moved source tree follows it.
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The top folder (engine, game, content, app, tests, bench, ...) of the current CMakeLists.
function(shadehold_current_folder out)
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Gives `target` the include root of the folder it is defined in, PUBLIC for libraries.
function(shadehold_use_include_root target scope)
  shadehold_current_folder(folder)
  shadehold_include_root(${folder} root)
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# shadehold_library(NAME SOURCES... [DEPS libs...] [PRIVATE_DEPS libs...])
# DEPS are what the library's public headers include: our own libraries, and outside ones
# only where their types are part of the interface (glm, fmt, nlohmann). PRIVATE_DEPS are
# used by the sources alone (Bullet, Recast/Detour, SQLite, spdlog, ...), so their headers
# stay out of reach of the code above.
function(shadehold_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  shadehold_use_include_root(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  shadehold_warnings(${name})
endfunction()

# An executable of ours: its own folder's root privately, the libraries it links privately.
function(shadehold_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  shadehold_use_include_root(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE SHADEHOLD_ASSETS_DIR="${SHADEHOLD_ASSETS_DIR}")
  shadehold_warnings(${name})
endfunction()

# The leak checker is told to leave the system libraries' own allocations alone (the window
# system and the software renderer; tests/driver_leak_suppressions.txt).
function(shadehold_driver_leaks_suppressed test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/driver_leak_suppressions.txt")
endfunction()

# One test executable per area: shadehold_test(NAME SOURCES... DEPS libs...)
function(shadehold_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  shadehold_executable(${name} SOURCES ${ARG_SOURCES}
    DEPS ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  shadehold_driver_leaks_suppressed(${name})
endfunction()

# shadehold_bench(NAME SOURCES... DEPS libs...)
function(shadehold_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  shadehold_executable(${name} SOURCES ${ARG_SOURCES}
    DEPS ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every listed sub-folder that exists, so modules can land one at a time.
macro(shadehold_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
