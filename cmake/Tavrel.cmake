# Shared build rules: every folder is one static library of the .cpp files it holds,
# every test folder one GoogleTest program registered with CTest.

function(tavrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# tavrel_test_code(<target>)
# The tests' own files (half of the code) are compiled without optimisation: each runs once and
# spends its time in the libraries it calls, which keep the build's optimisation, while a test
# file's long bodies of assertions take nearly twice as long to compile optimised, and
# under the sanitizers twice as long.
function(tavrel_test_code target)
  tavrel_warnings(${target})
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# tavrel_library(<target> [SUBDIRS <folders...>] [DEPS <targets...>]
#                [ONLY <names...> | EXCLUDE <names...>])
# SUBDIRS: sub-folders whose sources belong to the same library.
# ONLY, EXCLUDE: a folder built as two libraries (the part that needs Qt Widgets apart from the
# part that does not) names the files of one part by name without extension, header and source.
function(tavrel_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;ONLY;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(ARG_ONLY OR ARG_EXCLUDE)
    set(kept)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH name ${CMAKE_CURRENT_SOURCE_DIR} ${source})
      string(REGEX REPLACE "\\.(cpp|h)$" "" name ${name})
      if(ARG_ONLY)
        list(FIND ARG_ONLY ${name} at)
        if(at GREATER -1)
          list(APPEND kept ${source})
        endif()
      else()
        list(FIND ARG_EXCLUDE ${name} at)
        if(at EQUAL -1)
          list(APPEND kept ${source})
        endif()
      endif()
    endforeach()
    set(sources ${kept})
  endif()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # A folder whose first file is still to come: nothing to compile yet.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  tavrel_warnings(${target})
endfunction()

# tavrel_path_definitions(<target> <source> <NAME=value>...)
# A definition that names a folder or file of this checkout or its build goes on the one source
# that reads it: on the whole target it would make every object of the target differ between two
# checkouts, and none of them would come from the compiler cache.
function(tavrel_path_definitions target source)
  set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

# tavrel_test(<target> [DEPS <targets...>] [EMBEDDED_BROWSER <suites...>])
# Each test suite runs in its own process under Qt's offscreen platform, or on an X server of its
# own with a window manager where its name ends in OnAnXServer; the suites are listed when CTest
# starts (cmake/TavrelSuiteTests.cmake), so a new test needs no new configure.
# EMBEDDED_BROWSER: the suites that start the embedded browser. Chromium inside Qt WebEngine,
# built without the sanitizers, frees some objects by another size than it made them with, so
# under the sanitizers these suites run with that one check of the address sanitizer off.
# OPENGL_ON_AN_X_SERVER: X-server suites that draw through Mesa's OpenGL driver (a movie's
# frames), which leaves blocks of its own behind and is unloaded before the leak check, so that
# no suppression can name them: under the sanitizers they run without the leak check.
function(tavrel_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;EMBEDDED_BROWSER;OPENGL_ON_AN_X_SERVER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${target} PRIVATE tavrel_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  tavrel_test_code(${target})

  set(browser_suites)
  set(opengl_suites)
  if(TAVREL_SANITIZE)
    set(browser_suites ${ARG_EMBEDDED_BROWSER})
    set(opengl_suites ${ARG_OPENGL_ON_AN_X_SERVER})
  endif()

  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${listed}]==] OR NOT [==[${listed}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==]
     OR NOT [==[${listed}]==] IS_NEWER_THAN [==[${include_file}]==]
     OR NOT [==[${listed}]==] IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/TavrelSuiteTests.cmake]==])
    set(TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
    set(TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(TEST_TIMEOUT 900)
    set(TEST_X_RUNNER [==[${PROJECT_SOURCE_DIR}/tests/support/OnAnXServer.sh]==])
    set(TEST_X_TIMEOUT 120)
    set(TEST_BROWSER_SUITES [==[${browser_suites}]==])
    set(TEST_OPENGL_SUITES [==[${opengl_suites}]==])
    set(CTEST_FILE [==[${listed}]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/TavrelSuiteTests.cmake]==])
  endif()
  include([==[${listed}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tavrel_module(<target> <file name> LOADER <library> <source> <DEFINITION> SOURCES <files...>
#               [LIBS <libraries...>])
# A module the program loads at its first use, so that a start maps none of what it pulls in:
# built beside the program as app/<file name>.so; the loading library waits for it, and its one
# source that loads it gets the module's path in the build as DEFINITION (for the test programs).
function(tavrel_module target name)
  cmake_parse_arguments(ARG "" "" "LOADER;SOURCES;LIBS" ${ARGN})
  list(GET ARG_LOADER 0 loader)
  list(GET ARG_LOADER 1 source)
  list(GET ARG_LOADER 2 definition)
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX ""
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app CXX_VISIBILITY_PRESET hidden)
  tavrel_warnings(${target})
  add_dependencies(${loader} ${target})
  set_source_files_properties(${source} PROPERTIES
    COMPILE_DEFINITIONS ${definition}="$<TARGET_FILE:${target}>")
endfunction()
