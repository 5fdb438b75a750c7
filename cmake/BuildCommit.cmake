# Writes OUTPUT, a source file defining Shadehold::Simulation::BuildCommit: the checkout's
# commit (12 hex digits, "-dirty" when tracked files differ from it), or "unknown" outside a
# git checkout. The file is rewritten only when that changes, so a build without a new commit
# compiles nothing again.
#
#     cmake -DSOURCE_DIR=... -DOUTPUT=... -P BuildCommit.cmake

set(commit unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND head)
    set(commit "${head}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff --quiet HEAD --
      RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
set(text "// Made by cmake/BuildCommit.cmake.\nnamespace Shadehold::Simulation {\nextern const char* const BuildCommit;\nconst char* const BuildCommit = \"${commit}\";\n}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
