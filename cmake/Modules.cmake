# scopehunt_library(NAME [DEPS ...] [EXCLUDE file.cpp ...]): a static library of every .cpp in
# the calling folder but the excluded ones. Headers are included as "<module>/<file>.h"
# relative to engine/ or game/.
function(scopehunt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${SCOPEHUNT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# scopehunt_test(NAME [DEPS ...]): one GoogleTest executable of every .cpp in the calling
# folder, registered with ctest test by test.
function(scopehunt_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN AND SCOPEHUNT_WEB_TEST_SKIP)
    list(FILTER sources EXCLUDE REGEX "${SCOPEHUNT_WEB_TEST_SKIP}")
  endif()
  add_executable(${name} ${sources})
  # Shared test helpers are included as "support/<file>.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${SCOPEHUNT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(EMSCRIPTEN)
    # Under Node: the real file system, the exit status back, threads from a pool started
    # before the tests (one cannot start while the main thread waits for it). One ctest entry
    # for the whole executable; the tests that fork a process are left out (see tests/).
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sPTHREAD_POOL_SIZE=8
                        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=node,worker)
    add_test(NAME web.${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}>
                                      --gtest_filter=-${SCOPEHUNT_WEB_TEST_LEFT_OUT})
    set_tests_properties(web.${name} PROPERTIES COST 500 ENVIRONMENT "ALSOFT_DRIVERS=null")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
  # The whole executable once more, in a shuffled order, in one process: a test that leans on
  # process-wide state another test left behind fails here. The seed it used is printed at
  # the top of its output; `--gtest_random_seed=N` repeats the order.
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  # The longest runs of the suite: started first so that they overlap the single tests.
  set_tests_properties(${name}.shuffled PROPERTIES COST 1000 ENVIRONMENT
                       "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
endfunction()

# add_subdirectory for each listed folder that has a CMakeLists.txt yet.
function(scopehunt_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
