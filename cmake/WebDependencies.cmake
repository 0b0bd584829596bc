# The browser build's libraries. emscripten's own ports cannot be fetched here, so the
# header-only libraries come from Debian's headers, staged one folder each into the build tree
# (never all of /usr/include, whose C library is not the browser's), and Bullet and
# recastnavigation are compiled from their Debian source packages (scripts/fetch-web-sources).
set(SCOPEHUNT_WEB_SOURCES "" CACHE PATH "Folder holding the Bullet and recastnavigation sources")
if(NOT IS_DIRECTORY "${SCOPEHUNT_WEB_SOURCES}")
  message(FATAL_ERROR "SCOPEHUNT_WEB_SOURCES must name the folder scripts/fetch-web-sources "
                      "filled (got '${SCOPEHUNT_WEB_SOURCES}')")
endif()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm fmt nlohmann CLI)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

# Header-only libraries as the targets the desktop build finds.
function(scopehunt_header_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
scopehunt_header_target(glm::glm ${web_headers})
scopehunt_header_target(nlohmann_json::nlohmann_json ${web_headers})
scopehunt_header_target(CLI11::CLI11 ${web_headers})
scopehunt_header_target(fmt::fmt ${web_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
# Every file of ours may include fmt without naming it as a dependency (the desktop finds it
# through another library's include folder), so the definition holds everywhere.
add_compile_definitions(FMT_HEADER_ONLY)
include_directories(SYSTEM ${web_headers} ${PROJECT_SOURCE_DIR}/cmake/web/include)
# stb's implementations live in one file of ours (cmake/web/stb_impl.cpp).
add_library(scopehunt_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb_impl.cpp)
target_include_directories(scopehunt_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS scopehunt_stb)
# The GL code's epoxy include leads to WebGL 2's GLES3 headers.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# Bullet through its three unity files.
file(GLOB bullet_root LIST_DIRECTORIES true ${SCOPEHUNT_WEB_SOURCES}/bullet-*)
add_library(scopehunt_bullet STATIC ${bullet_root}/src/btLinearMathAll.cpp
                                    ${bullet_root}/src/btBulletCollisionAll.cpp
                                    ${bullet_root}/src/btBulletDynamicsAll.cpp)
target_include_directories(scopehunt_bullet SYSTEM PUBLIC ${bullet_root}/src)
target_compile_options(scopehunt_bullet PRIVATE -w -O2)
add_library(PkgConfig::BULLET ALIAS scopehunt_bullet)

# Recast, Detour and DetourCrowd, their headers under "recastnavigation/" as Debian has them.
file(GLOB recast_root LIST_DIRECTORIES true ${SCOPEHUNT_WEB_SOURCES}/recastnavigation-*)
file(MAKE_DIRECTORY ${web_headers}/recastnavigation)
set(recast_sources)
foreach(part Recast Detour DetourCrowd)
  file(GLOB part_headers ${recast_root}/${part}/Include/*.h)
  file(COPY ${part_headers} DESTINATION ${web_headers}/recastnavigation)
  file(GLOB part_sources ${recast_root}/${part}/Source/*.cpp)
  list(APPEND recast_sources ${part_sources})
endforeach()
add_library(recast STATIC ${recast_sources})
target_include_directories(recast PRIVATE ${web_headers}/recastnavigation)
target_include_directories(recast SYSTEM INTERFACE ${web_headers})
target_compile_options(recast PRIVATE -w -O2)

if(SCOPEHUNT_TESTS)
  # GoogleTest from the sources Debian ships with its headers (which name its GTest:: targets).
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
endif()
