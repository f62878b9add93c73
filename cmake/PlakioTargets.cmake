# Helpers that keep every target of the project built the same way.

set(PLAKIO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
# Errors only where we choose the compiler (CI, development): a user's newer compiler may warn about
# things ours does not, and that must not stop their build.
if(PLAKIO_WERROR)
  list(APPEND PLAKIO_WARNINGS -Werror)
endif()
set_property(GLOBAL PROPERTY PLAKIO_CORE_TARGETS "")

function(plakio_warnings target)
  target_compile_options(${target} PRIVATE ${PLAKIO_WARNINGS})
endfunction()

# A library of the plain C++ core: no Qt, tested headless.
function(plakio_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  plakio_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY PLAKIO_CORE_TARGETS ${name})
endfunction()

function(plakio_check_core_has_no_qt)
  get_property(core GLOBAL PROPERTY PLAKIO_CORE_TARGETS)
  foreach(target IN LISTS core)
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::" OR current MATCHES "[Qq]t6")
        message(FATAL_ERROR "${target} is part of the core and must not link Qt (found ${current})")
      endif()
      if(TARGET ${current})
        get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
        if(libs)
          list(APPEND pending ${libs})
        endif()
        get_target_property(type ${current} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(plibs ${current} LINK_LIBRARIES)
          if(plibs)
            list(APPEND pending ${plibs})
          endif()
        endif()
      endif()
    endwhile()
  endforeach()
endfunction()

# How every test file is compiled. Tests are built for the build's speed, not their own: they drive code
# compiled as the build says, and at -O1 with line tables they build in about half the time while failures
# still name file and line. They are position independent whether or not they use Qt (which asks for it),
# so that all of them can share one precompiled test header.
function(plakio_test_compile_options target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
      PLAKIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      PLAKIO_CORPORA_DIR="${PROJECT_SOURCE_DIR}/tests/corpora")
  plakio_warnings(${target})
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1> -fPIC)
  # Under the sanitizers the product's own files keep every check. A test's own code, which is mostly
  # assertions, leaves out the null and alignment checks: they double its build time, and a null
  # dereference still stops the run with a report.
  if(PLAKIO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=null,alignment)
  endif()
endfunction()

# Every test file starts with the same large test headers: they are parsed once for the whole build.
function(plakio_test_header_host)
  if(TARGET plakio_test_headers)
    return()
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/plakio_test_headers.cpp "// Hosts the test header that every test reuses.\n")
  add_library(plakio_test_headers OBJECT ${PROJECT_BINARY_DIR}/plakio_test_headers.cpp)
  target_link_libraries(plakio_test_headers PRIVATE GTest::gtest GTest::gmock)
  plakio_test_compile_options(plakio_test_headers)
  target_precompile_headers(plakio_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# One GoogleTest binary per subsystem.
function(plakio_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  plakio_test_header_host()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  plakio_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM plakio_test_headers)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
