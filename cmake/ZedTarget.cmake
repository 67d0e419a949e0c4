# Common compile settings for every Zedline target.
function(zed_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZED_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZED_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zed_library(name SOURCES ... DEPS ...): one static library per engine area or game subsystem.
function(zed_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zed_target_defaults(${name})
endfunction()

# zed_test(name SOURCES ... DEPS ...): one GoogleTest executable, its cases registered with CTest.
function(zed_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  zed_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZED_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()
