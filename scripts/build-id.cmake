# Writes OUT, a source file that gives the build's identity: the game's version, the commit it
# was built from (with a digest of changes not committed yet) and FLAVOUR (compiler, build type,
# options that change the arithmetic). A replay plays only on the build that recorded it.
# Rewritten only when the identity changes, so an unchanged build recompiles nothing.
find_package(Git QUIET)
set(commit "unknown")
set(changes "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SRC} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE head_failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT head_failed)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SRC} diff HEAD -- src assets
                    OUTPUT_VARIABLE diff ERROR_QUIET)
    if(NOT diff STREQUAL "")
      string(SHA1 digest "${diff}")
      string(SUBSTRING ${digest} 0 10 digest)
      set(changes "+${digest}")
    endif()
  endif()
endif()
set(id "${VERSION}-${commit}${changes}-${FLAVOUR}")
set(text "// Made by scripts/build-id.cmake at build time.\n#include \"platform/app/BuildId.h\"\n\nnamespace qv {\n\nstd::string_view build_id() {\n    return \"${id}\";\n}\n\n}  // namespace qv\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
