# The browser build's libraries: built with emscripten from Debian's source packages by
# web/deps.sh into BAYLINE_WEB_DEPS (an install prefix), under the same target names the
# desktop build gets from the Debian packages. Sound is the browser's own (emscripten's
# OpenAL on Web Audio) and GL is WebGL 2, which is OpenGL ES 3.0.
set(BAYLINE_WEB_DEPS "" CACHE PATH "Install prefix of the libraries web/deps.sh built")
if(NOT EXISTS "${BAYLINE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "BAYLINE_WEB_DEPS (\"${BAYLINE_WEB_DEPS}\") holds no libraries built by web/deps.sh; "
                      "scripts/web builds them")
endif()
set(_web_include "${BAYLINE_WEB_DEPS}/include")
set(_web_lib "${BAYLINE_WEB_DEPS}/lib")

# NAME: an imported target; INCLUDES are SYSTEM headers, LIBRARIES archives under the
# prefix's lib folder (in link order), LINK_OPTIONS go to the final link.
function(_bayline_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES;LINK_OPTIONS;DEFINITIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(lib IN LISTS arg_LIBRARIES)
    list(APPEND archives "${_web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${archives}"
    INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}")
endfunction()

_bayline_web_library(fmt::fmt INCLUDES "${_web_include}" LIBRARIES fmt)
_bayline_web_library(nlohmann_json::nlohmann_json INCLUDES "${_web_include}")
_bayline_web_library(SQLite::SQLite3 INCLUDES "${_web_include}" LIBRARIES sqlite3)
_bayline_web_library(PkgConfig::BULLET INCLUDES "${_web_include}/bullet"
                     LIBRARIES BulletDynamics BulletCollision LinearMath)
_bayline_web_library(PkgConfig::SDL2 INCLUDES "${_web_include}/SDL2" LIBRARIES SDL2)
_bayline_web_library(PkgConfig::SDL2_TTF INCLUDES "${_web_include}/SDL2" LIBRARIES SDL2_ttf harfbuzz freetype)
_bayline_web_library(PkgConfig::STB INCLUDES "${_web_include}" LIBRARIES stb)
_bayline_web_library(PkgConfig::OPENAL LINK_OPTIONS "-lopenal")
# WebGL 2 only: the renderer needs OpenGL ES 3.0.
_bayline_web_library(PkgConfig::EPOXY LINK_OPTIONS "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")

add_library(bayline_glm INTERFACE)
target_include_directories(bayline_glm SYSTEM INTERFACE "${_web_include}")
target_compile_definitions(bayline_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# The toolchain's libc++ predates parts of C++20 the game uses; web/compat fills them in
# (coroutines, bit_cast, floating-point from_chars/to_chars) ahead of libc++'s own headers.
# Exceptions are on everywhere: the game catches the JSON reader's.
add_compile_options("-isystem${CMAKE_SOURCE_DIR}/web/compat/include" "-isystem${_web_include}" -fexceptions
                    # clang 14 notes that the coroutine types are std::experimental ones underneath.
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
