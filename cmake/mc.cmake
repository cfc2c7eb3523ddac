# Small helpers so every folder's CMakeLists.txt stays a few lines long.

# Adds every folder below DIR that has a CMakeLists.txt, at any depth (a folder's own sources stop
# where a nested folder with its own CMakeLists.txt begins; see mc_sources).
function(mc_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child ${children})
    # node_modules holds the browser tests' npm packages, some of which carry their own CMake files.
    get_filename_component(child_name "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND NOT child_name STREQUAL "node_modules")
      file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${child}")
      if(EXISTS "${child}/CMakeLists.txt")
        add_subdirectory("${child}")
      endif()
      mc_add_subdirs("${relative}")
    endif()
  endforeach()
endfunction()

# The .cpp files below the current folder, without those of nested folders that build themselves.
function(mc_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list_file ${nested})
    get_filename_component(nested_dir "${list_file}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  # A web/ folder holds an adapter's browser form; the desktop form's files are named by the
  # folder's CMakeLists.txt (DESKTOP_ONLY) and left out of the browser build.
  if(EMSCRIPTEN)
    foreach(file ${ARGN})
      list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "/web/[^/]*$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The layer table (src/layers.txt): MC_LAYER_<folder> is the rank of each top folder of src/.
file(STRINGS "${PROJECT_SOURCE_DIR}/src/layers.txt" mc_layer_lines REGEX "^[0-9]+ [a-z_]+$")
set(MC_LAYER_FOLDERS "")
foreach(line ${mc_layer_lines})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 rank)
  list(GET fields 1 folder)
  set(MC_LAYER_${folder} ${rank})
  list(APPEND MC_LAYER_FOLDERS ${folder})
endforeach()

# mc_layer_root(out): the include root of the current folder's layer, made once per top folder of
# src/: a directory in the build tree with a link to each folder that layer may include (its own and
# those of lower rank), so a header of a higher layer is not found at all.
function(mc_layer_root out)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" top "${relative}")
  if(NOT DEFINED MC_LAYER_${top})
    message(FATAL_ERROR "src/${top} has no row in src/layers.txt")
  endif()
  set(root "${PROJECT_BINARY_DIR}/layers/${top}/src")
  get_property(made GLOBAL PROPERTY MC_LAYER_ROOT_${top})
  if(NOT made)  # made again at every configure, so a changed table takes effect
    set_property(GLOBAL PROPERTY MC_LAYER_ROOT_${top} TRUE)
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder ${MC_LAYER_FOLDERS})
      if(folder STREQUAL top OR MC_LAYER_${folder} LESS MC_LAYER_${top})
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
      endif()
    endforeach()
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# mc_library(name [DEPS ...] [DESKTOP_ONLY file.cpp ...]): a static library of every .cpp below the
# current folder, seeing the headers of its layer and the layers below (mc_layer_root).
function(mc_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;DESKTOP_ONLY" ${ARGN})
  mc_sources(sources ${ARG_DESKTOP_ONLY})
  mc_layer_root(root)
  if(NOT sources)  # headers only (so far)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# mc_tool(program LIBRARY lib [DEPS ...] [PRIVATE_DEPS ...]): a separate program in tools/. Its main.cpp
# is the executable; every other .cpp of the folder (found as mc_library finds them) is the static
# library `lib`, which the tests link to run the program's pieces in-process.
function(mc_tool program)
  cmake_parse_arguments(ARG "" "LIBRARY" "DEPS;PRIVATE_DEPS" ${ARGN})
  mc_sources(sources)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${ARG_LIBRARY} STATIC ${sources})
  target_include_directories(${ARG_LIBRARY} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${ARG_LIBRARY} mc_cli)
endfunction()

# mc_test(name [DEPS ...]): one GoogleTest program of every .cpp below the current folder, run by ctest.
function(mc_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  mc_sources(sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} mc_testsupport GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "MC_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# mc_bench(name [DEPS ...]): one Google Benchmark program of every .cpp below the current folder.
function(mc_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  mc_sources(sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
