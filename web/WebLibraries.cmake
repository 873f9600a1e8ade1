# The libraries of the browser build, under the same target names the desktop build finds, so
# src/ links the same way in both. SDL2, SDL2_mixer, Bullet and SQLite are Debian's sources built
# with emcc by scripts/web-libs.sh into QV_WEB_LIBS; the header-only libraries are Debian's own
# headers, seen through a folder of links so that emcc never reads the host's /usr/include.
set(QV_WEB_LIBS "$ENV{HOME}/.cache/quorvale-web" CACHE PATH "Browser builds of the libraries")

function(qv_web_lib_dir out source_package)
  file(GLOB dirs LIST_DIRECTORIES true "${QV_WEB_LIBS}/${source_package}-[0-9]*")
  list(LENGTH dirs n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "no single browser build of ${source_package} in ${QV_WEB_LIBS} "
                        "(found ${n}); run scripts/web-libs.sh")
  endif()
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

function(qv_web_target name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
                        INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

qv_web_lib_dir(sdl2 libsdl2)
qv_web_lib_dir(sdl2_mixer libsdl2-mixer)
qv_web_lib_dir(bullet bullet)
qv_web_lib_dir(sqlite sqlite3)

set(QV_WEB_SYSINC "${CMAKE_BINARY_DIR}/sysinc")
file(MAKE_DIRECTORY "${QV_WEB_SYSINC}")
foreach(dir glm nlohmann toml++ stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${QV_WEB_SYSINC}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${QV_WEB_SYSINC}")

qv_web_target(SDL2::SDL2 INCLUDE "${sdl2}/include/SDL2;${sdl2}/include" LIBS "${sdl2}/lib/libSDL2.a")
qv_web_target(SDL2_mixer::SDL2_mixer INCLUDE "${sdl2_mixer}/include/SDL2;${sdl2_mixer}/include"
              LIBS "${sdl2_mixer}/lib/libSDL2_mixer.a;SDL2::SDL2")
qv_web_target(PkgConfig::BULLET INCLUDE "${bullet}/include/bullet"
              LIBS "${bullet}/lib/libBulletDynamics.a;${bullet}/lib/libBulletCollision.a;${bullet}/lib/libLinearMath.a")
qv_web_target(SQLite::SQLite3 INCLUDE "${sqlite}/include" LIBS "${sqlite}/lib/libsqlite3.a")
# WebGL2 is OpenGL ES 3.0: emscripten's own GLES3 headers behind the one epoxy header the
# renderer includes.
qv_web_target(PkgConfig::EPOXY INCLUDE "${CMAKE_SOURCE_DIR}/web/include")
qv_web_target(PkgConfig::QV_AUDIO_STB INCLUDE "${QV_WEB_SYSINC}/stb")
qv_web_target(nlohmann_json::nlohmann_json)
# Debian's toml++ is a compiled library; the browser build compiles it in.
qv_web_target(tomlplusplus::tomlplusplus DEFINES "TOML_HEADER_ONLY=1")
qv_web_target(Threads::Threads)

# Flags every browser object and link needs. Exceptions: the game reports bad input by throwing.
# WebGL2 only (the renderer's ES 3.0 path). Memory grows as levels load. SDL's audio and its
# dynamic calls need the two library functions that the linker would otherwise drop (named in a
# file: their leading $ does not survive the generators' quoting).
# emcc 3.1 has only the experimental coroutine library, which clang 14 warns about at each use.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")
