# One place for the options every target of the project is built with: warnings and sanitizers.
function(glimb_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(GLIMB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(GLIMB_SANITIZE STREQUAL "address")
    # float-cast-overflow is not part of "undefined": a real converted to an integer it does not fit.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
  elseif(GLIMB_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  elseif(NOT GLIMB_SANITIZE STREQUAL "")
    message(FATAL_ERROR "GLIMB_SANITIZE must be empty, address or thread")
  endif()
endfunction()

# A library of one layer: every .cpp below `dir` (minus the excluded folders) is compiled in.
function(glimb_add_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  glimb_target_options(${name})
endfunction()

# A GoogleTest executable made of every .cpp below `dir`, registered with CTest.
function(glimb_add_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  glimb_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()
