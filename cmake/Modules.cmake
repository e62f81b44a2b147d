# Modules: every folder under src/ is one library declared by one call in its own
# CMakeLists.txt, with the modules it really uses and the third-party libraries behind it.
#
#   bayline_platform_module(physics DEPENDS platform_core BACKENDS Bullet
#                           PRIVATE_HEADERS world_impl.hpp bullet_convert.hpp)
#   bayline_game_module(levelplay DEPENDS platform_core platform_ui game_state game_vehicle)
#
# A module NAME in FOLDER (platform/NAME or NAME) becomes the target platform_NAME or
# game_NAME, built from the folder's .cpp files (a FILE_web.cpp only in the browser build,
# a FILE_native.cpp only in the desktop one). Its headers are reachable, as
# "FOLDER/file.hpp", only by targets that link it: each module has an include folder of its
# own in the build tree holding links to its public headers (PRIVATE_HEADERS stay with the
# folder's own sources). DEPENDS are linked PUBLIC, since headers include headers;
# BACKENDS (see bayline_backend below) and LIBRARIES are linked PRIVATE, PUBLIC_LIBRARIES
# PUBLIC. A game module has an entry point, FOLDER/NAME_module.hpp declaring
# `void bayline::NAME::install(Runtime&)`, which registers the folder's components; the
# game's installer list is generated from the declarations (bayline_finish_modules), in an
# order where every module comes after the modules it depends on. WITHOUT_COMPONENTS marks
# a game folder that only offers code to others and has no entry point.
#
# Every dependency is checked when the build is configured: a misspelt or undeclared
# module, or a platform module that names a game module, stops the configuration. The
# layering check (tools/layering, run as a test) holds the include lines to the same
# declarations.

set(BAYLINE_MODULE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/module_include")

# A third-party library whose headers only the modules that declare it may include.
# HEADERS are regular expressions matched against the text between the include's brackets.
function(bayline_backend name)
  cmake_parse_arguments(arg "" "" "TARGETS;HEADERS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY BAYLINE_BACKENDS ${name})
  set_property(GLOBAL PROPERTY BAYLINE_BACKEND_${name}_TARGETS ${arg_TARGETS})
  set_property(GLOBAL PROPERTY BAYLINE_BACKEND_${name}_HEADERS ${arg_HEADERS})
endfunction()

# Links (symbolic) FOLDER's headers other than PRIVATE under DIR/FOLDER, and the whole
# folder under OWN_DIR/FOLDER for the module's own sources.
function(_bayline_link_headers dir own_dir folder)
  set(private ${ARGN})
  set(src "${CMAKE_SOURCE_DIR}/src/${folder}")
  file(REMOVE_RECURSE "${dir}" "${own_dir}")
  file(MAKE_DIRECTORY "${dir}/${folder}")
  file(GLOB headers CONFIGURE_DEPENDS "${src}/*.hpp")
  foreach(header IN LISTS headers)
    get_filename_component(file "${header}" NAME)
    if(NOT file IN_LIST private)
      file(CREATE_LINK "${header}" "${dir}/${folder}/${file}" SYMBOLIC)
    endif()
  endforeach()
  foreach(file IN LISTS private)
    if(NOT EXISTS "${src}/${file}")
      message(FATAL_ERROR "src/${folder}: private header ${file} does not exist")
    endif()
  endforeach()
  get_filename_component(parent "${own_dir}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${src}" "${own_dir}/${folder}" SYMBOLIC)
endfunction()

function(_bayline_module kind name folder)
  cmake_parse_arguments(arg "WITHOUT_COMPONENTS" ""
                        "DEPENDS;BACKENDS;LIBRARIES;PUBLIC_LIBRARIES;PRIVATE_HEADERS" ${ARGN})
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "module ${name}: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target ${kind}_${name})
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/src/${folder}")
    message(FATAL_ERROR "module ${target} must be declared in src/${folder}/CMakeLists.txt")
  endif()

  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # A file named *_web.cpp is built only for the browser, *_native.cpp only for the desktop.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "_native\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  if(NOT sources)
    message(FATAL_ERROR "module ${target}: src/${folder} has no .cpp file")
  endif()
  add_library(${target} STATIC ${sources})
  set(include_dir "${BAYLINE_MODULE_INCLUDE_ROOT}/${target}")
  set(own_dir "${BAYLINE_MODULE_INCLUDE_ROOT}/${target}.own")
  _bayline_link_headers("${include_dir}" "${own_dir}" "${folder}" ${arg_PRIVATE_HEADERS})
  target_include_directories(${target} PRIVATE "${own_dir}" PUBLIC "${include_dir}")
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS} ${arg_PUBLIC_LIBRARIES} PRIVATE ${arg_LIBRARIES} bayline_warnings)
  get_property(known_backends GLOBAL PROPERTY BAYLINE_BACKENDS)
  foreach(backend IN LISTS arg_BACKENDS)
    if(NOT backend IN_LIST known_backends)
      message(FATAL_ERROR "module ${target}: unknown backend '${backend}' (known: ${known_backends})")
    endif()
    get_property(backend_targets GLOBAL PROPERTY BAYLINE_BACKEND_${backend}_TARGETS)
    target_link_libraries(${target} PRIVATE ${backend_targets})
  endforeach()

  if(kind STREQUAL "game" AND NOT arg_WITHOUT_COMPONENTS)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${name}_module.hpp")
      message(FATAL_ERROR "game module ${target} has no entry point src/${folder}/${name}_module.hpp "
                          "(declare it WITHOUT_COMPONENTS if the folder registers nothing)")
    endif()
    set_property(GLOBAL APPEND PROPERTY BAYLINE_GAME_ENTRIES ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY BAYLINE_MODULES ${target})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_KIND ${kind})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_NAME ${name})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_DEPENDS ${arg_DEPENDS})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_BACKENDS ${arg_BACKENDS})
  set_property(GLOBAL PROPERTY BAYLINE_MODULE_${target}_PRIVATE_HEADERS ${arg_PRIVATE_HEADERS})
endfunction()

function(bayline_platform_module name)
  _bayline_module(platform ${name} platform/${name} ${ARGN})
endfunction()

function(bayline_game_module name)
  _bayline_module(game ${name} ${name} ${ARGN})
endfunction()

# Adds every folder under src/ that has a CMakeLists.txt; the declarations inside say how
# they depend on each other, so the order of this walk does not matter.
function(bayline_add_module_folders)
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/platform/*/CMakeLists.txt" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    get_filename_component(folder "${list}" DIRECTORY)
    if(NOT folder STREQUAL "platform")
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# Appends TARGET to BAYLINE_MODULE_ORDER after everything it depends on.
function(_bayline_visit target path)
  get_property(done GLOBAL PROPERTY BAYLINE_VISITED_${target})
  if(done)
    return()
  endif()
  if(target IN_LIST path)
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "modules depend on each other in a circle: ${cycle} -> ${target}")
  endif()
  get_property(depends GLOBAL PROPERTY BAYLINE_MODULE_${target}_DEPENDS)
  foreach(dep IN LISTS depends)
    _bayline_visit(${dep} "${path};${target}")
  endforeach()
  set_property(GLOBAL PROPERTY BAYLINE_VISITED_${target} TRUE)
  set_property(GLOBAL APPEND PROPERTY BAYLINE_MODULE_ORDER ${target})
endfunction()

# Checks every declared dependency, then writes the game's installer list and the
# manifest the layering check reads. Call once, after every module is declared.
function(bayline_finish_modules)
  get_property(modules GLOBAL PROPERTY BAYLINE_MODULES)
  foreach(target IN LISTS modules)
    get_property(kind GLOBAL PROPERTY BAYLINE_MODULE_${target}_KIND)
    get_property(depends GLOBAL PROPERTY BAYLINE_MODULE_${target}_DEPENDS)
    foreach(dep IN LISTS depends)
      if(NOT dep IN_LIST modules)
        message(FATAL_ERROR "module ${target} depends on '${dep}', which is no declared module "
                            "(declared: ${modules})")
      endif()
      get_property(dep_kind GLOBAL PROPERTY BAYLINE_MODULE_${dep}_KIND)
      if(kind STREQUAL "platform" AND dep_kind STREQUAL "game")
        message(FATAL_ERROR "platform module ${target} depends on the game module ${dep}: "
                            "the engine layer never uses the game")
      endif()
    endforeach()
  endforeach()
  list(SORT modules)
  foreach(target IN LISTS modules)
    _bayline_visit(${target} "")
  endforeach()
  get_property(order GLOBAL PROPERTY BAYLINE_MODULE_ORDER)
  get_property(entries GLOBAL PROPERTY BAYLINE_GAME_ENTRIES)

  # The installer list: game modules in dependency order.
  set(includes "")
  set(installs "")
  set(game_targets "")
  foreach(target IN LISTS order)
    get_property(kind GLOBAL PROPERTY BAYLINE_MODULE_${target}_KIND)
    if(kind STREQUAL "game")
      list(APPEND game_targets ${target})
    endif()
    if(target IN_LIST entries)
      get_property(name GLOBAL PROPERTY BAYLINE_MODULE_${target}_NAME)
      string(APPEND includes "#include \"${name}/${name}_module.hpp\"\n")
      string(APPEND installs "    modules.emplace_back(${name}::install);\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/game_modules.cpp" @ONLY CONTENT
"// Generated by cmake/Modules.cmake from the module declarations in src/*/CMakeLists.txt;
// do not edit. Game modules are installed after the engine's, each after those it uses.
#include \"game_modules.hpp\"

#include \"platform/app/engine_modules.hpp\"
@includes@
namespace bayline {

std::vector<app::ModuleInstaller> gameModules() {
    std::vector<app::ModuleInstaller> modules = app::engineModules();
@installs@    return modules;
}

}  // namespace bayline
")
  set_property(GLOBAL PROPERTY BAYLINE_GAME_MODULE_TARGETS ${game_targets})

  # The layering check's manifest.
  set(json "{\n  \"sourceRoot\": \"${CMAKE_SOURCE_DIR}\",\n  \"modules\": [")
  set(sep "")
  foreach(target IN LISTS order)
    get_property(kind GLOBAL PROPERTY BAYLINE_MODULE_${target}_KIND)
    get_property(folder GLOBAL PROPERTY BAYLINE_MODULE_${target}_FOLDER)
    get_property(depends GLOBAL PROPERTY BAYLINE_MODULE_${target}_DEPENDS)
    get_property(backends GLOBAL PROPERTY BAYLINE_MODULE_${target}_BACKENDS)
    get_property(private GLOBAL PROPERTY BAYLINE_MODULE_${target}_PRIVATE_HEADERS)
    _bayline_json_list(depends_json ${depends})
    _bayline_json_list(backends_json ${backends})
    _bayline_json_list(private_json ${private})
    string(APPEND json "${sep}\n    {\"target\": \"${target}\", \"kind\": \"${kind}\", \"folder\": \"${folder}\", "
                       "\"depends\": ${depends_json}, \"backends\": ${backends_json}, "
                       "\"privateHeaders\": ${private_json}}")
    set(sep ",")
  endforeach()
  string(APPEND json "\n  ],\n  \"backends\": [")
  set(sep "")
  get_property(backends GLOBAL PROPERTY BAYLINE_BACKENDS)
  foreach(backend IN LISTS backends)
    get_property(headers GLOBAL PROPERTY BAYLINE_BACKEND_${backend}_HEADERS)
    _bayline_json_list(headers_json ${headers})
    string(APPEND json "${sep}\n    {\"name\": \"${backend}\", \"headers\": ${headers_json}}")
    set(sep ",")
  endforeach()
  string(APPEND json "\n  ]\n}\n")
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/module_manifest.json" CONTENT "${json}" @ONLY)
endfunction()

function(_bayline_json_list out)
  set(items "")
  foreach(item IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" item "${item}")
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Test programs compile as unity builds: their files share GoogleTest's and the engine's
# headers, parsed once per batch instead of once per file. Every file keeps its own
# anonymous namespace names distinct from its batch-mates'.
function(bayline_unity_test_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "_tests$")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    bayline_unity_test_programs(${sub})
  endforeach()
endfunction()
