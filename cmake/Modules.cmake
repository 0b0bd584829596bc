# scopehunt_library(NAME [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE file.cpp ...]): a static
# library of every .cpp in the calling folder but the excluded ones. DEPS are what its headers
# and code build on (the engine modules it includes, libraries in its headers), passed on to
# whoever links it; PRIVATE_DEPS stay behind its .cpp files (Bullet, Recast), so their include
# paths stop at the module. Headers are included as "<module>/<file>.h" relative to engine/ or
# game/, internals as "<module>/detail/<file>.h".
function(scopehunt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_compile_options(${name} PRIVATE ${SCOPEHUNT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # An engine module is listed with the modules it declares, for the game to link and for the
  # include check (cmake/CheckModuleBoundaries.cmake).
  if(name MATCHES "^engine_(.+)$")
    set(module ${CMAKE_MATCH_1})
    set(declared "")
    foreach(dep ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
      if(dep MATCHES "^engine_(.+)$")
        list(APPEND declared ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(JOIN declared "," declared)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/engine ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY SCOPEHUNT_ENGINE_MODULES ${module})
    set_property(GLOBAL APPEND PROPERTY SCOPEHUNT_MODULE_TABLE "${module}|${folder}|${declared}")
  endif()
endfunction()

# scopehunt_app_only(NAME): an engine module only the executable and the tests link (the GL
# backend, the desktop window); the game sees the engine's own types alone.
function(scopehunt_app_only name)
  set_property(TARGET ${name} PROPERTY SCOPEHUNT_APP_ONLY ON)
endfunction()

# scopehunt_test(NAME [SHARDS N] [DRAWS_WITH_GL] [DEPS ...]): one GoogleTest executable of
# every .cpp in the calling folder, registered with ctest test by test, and run once more whole
# in a shuffled order split over N processes (1 when not given).
function(scopehunt_test name)
  cmake_parse_arguments(ARG "DRAWS_WITH_GL" "SHARDS" "DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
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
  set(environment "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${environment}")
  # With the GL driver's and the window library's threads alive, the leak checker's own
  # stop-the-world crashes now and then at the end of a long process ("Tracer caught signal
  # 11"), whatever the tests did. The leak check stays with each test's own entry above, which
  # runs the same code; the shuffled pass is there for the order, and runs without it.
  if(ARG_DRAWS_WITH_GL)
    list(APPEND environment "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # The whole executable once more, in a shuffled order: a test that leans on process-wide
  # state another test left behind fails here. The seed it used is printed at the top of its
  # output; `--gtest_random_seed=N` repeats the order. A long executable is split into
  # SHARDS processes that ctest runs side by side, each taking every SHARDS-th test (so each
  # mixes tests of every file) in its own shuffled order; GTEST_TOTAL_SHARDS and
  # GTEST_SHARD_INDEX with the same seed repeat one.
  if(ARG_SHARDS EQUAL 1)
    add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
    # The longest runs of the suite: started first so that they overlap the single tests.
    set_tests_properties(${name}.shuffled PROPERTIES COST 1000 ENVIRONMENT "${environment}")
  else()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      math(EXPR number "${shard} + 1")
      set(test ${name}.shuffled.${number}of${ARG_SHARDS})
      add_test(NAME ${test} COMMAND ${name} --gtest_shuffle)
      set_tests_properties(
        ${test} PROPERTIES COST 1000 ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
endfunction()

# scopehunt_modules(FOLDER ...): add_subdirectory for each listed folder, in order. A listed
# folder without a CMakeLists.txt stops the configuration, so a typo cannot leave one out.
function(scopehunt_modules)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed as a module but has no "
                          "CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
