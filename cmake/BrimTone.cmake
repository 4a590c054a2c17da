# One library per folder of src/, one test program per folder of tests/.
# Sources are globbed so that adding a file needs no edit here.

# bt_library(NAME DIRECTORY RECURSE|FLAT DEPENDS deps... EXCLUDE regex)
function(bt_library name)
  cmake_parse_arguments(ARG "RECURSE" "DIRECTORY;EXCLUDE" "DEPENDS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# bt_test(NAME DEPENDS deps... LABELS labels...): tests/<NAME>/*.cpp as one GoogleTest program.
function(bt_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} bt_testsupport GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${name};${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if("audio" IN_LIST ARG_LABELS)
    add_dependencies(bt_audio_tests test_${name})
  endif()
endfunction()

# bt_fuzzers(): the targets of fuzz/ in <build>/fuzz, built by clang with libFuzzer when clang++ is installed.
# They are a project of their own because the rest of the build uses the system compiler.
function(bt_fuzzers)
  find_program(BT_CLANGXX NAMES clang++ clang++-14)
  if(BT_CLANGXX)
    # clang without its libFuzzer runtime (libclang-rt-*-dev) cannot link them.
    set(probe "${PROJECT_BINARY_DIR}/fuzz-probe")
    file(WRITE "${probe}.cpp" "extern \"C\" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n")
    execute_process(COMMAND "${BT_CLANGXX}" -fsanitize=fuzzer,address "${probe}.cpp" -o "${probe}"
      RESULT_VARIABLE probe_status OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT BT_CLANGXX OR NOT probe_status EQUAL 0)
    message(STATUS "no clang++ with libFuzzer: the fuzz targets are not built")
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(bt_fuzz
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${PROJECT_BINARY_DIR}/fuzz"
    CMAKE_ARGS "-DCMAKE_CXX_COMPILER=${BT_CLANGXX}" "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE}"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()
