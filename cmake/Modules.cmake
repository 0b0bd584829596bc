# scopehunt_library(NAME [DEPS ...]): a static library of every .cpp in the calling folder.
# Headers are included as "<module>/<file>.h" relative to engine/ or game/.
function(scopehunt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
  add_executable(${name} ${sources})
  # Shared test helpers are included as "support/<file>.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${SCOPEHUNT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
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
