# Every third-party library as an imported target whose headers are SYSTEM includes: the
# Debian packages on the desktop, the browser build's own (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(glm REQUIRED)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

  # glm's config target does not mark its headers SYSTEM on Debian 12; wrap it.
  add_library(bayline_glm INTERFACE)
  get_target_property(_glm_inc glm::glm INTERFACE_INCLUDE_DIRECTORIES)
  if(_glm_inc)
    target_include_directories(bayline_glm SYSTEM INTERFACE ${_glm_inc})
  endif()
  target_compile_definitions(bayline_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

  # Sound output (platform/audio) and image decoding (platform/render textures).
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

  # The window: GL entry points, text and image files (platform/render, platform/app).
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
endif()

# The libraries behind the engine layer: only the platform modules that declare one
# (BACKENDS in their CMakeLists.txt) include its headers; bench/ may too.
bayline_backend(Bullet TARGETS PkgConfig::BULLET
                HEADERS "^bt[A-Z]" "^(BulletCollision|BulletDynamics|BulletSoftBody|LinearMath|bullet)/")
bayline_backend(SDL TARGETS PkgConfig::SDL2 HEADERS "^SDL")
bayline_backend(GL TARGETS PkgConfig::EPOXY HEADERS "^(epoxy|GL|GLES[0-9]*|EGL|KHR)/")
bayline_backend(OpenAL TARGETS PkgConfig::OPENAL HEADERS "^AL/")
bayline_backend(SQLite TARGETS SQLite::SQLite3 HEADERS "^sqlite3")
# The browser's own interfaces (emscripten), used only by the browser build's files.
add_library(bayline_browser INTERFACE)
bayline_backend(Browser TARGETS bayline_browser HEADERS "^emscripten")
