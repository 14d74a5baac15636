# Shared build settings and helpers for every target of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(BREVANTA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough
    # Designated initializers that leave fields at their defaults are how options are passed.
    -Wno-missing-field-initializers)

if(BREVANTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# brevanta_library(NAME DIR [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library of every .cpp under DIR (recursively); headers are included
# by their path from the repository root, as in #include "engine/core/Log.h".
function(brevanta_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${BREVANTA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# brevanta_test(NAME SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable whose cases CTest discovers when it runs (not at build
# time, so a sanitizer build never runs tests during the build).
function(brevanta_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests inline string streams and the JSON library everywhere, where GCC 12 at -O2 reports null
  # dereferences on paths that compare against null first: false positives, as in the server's files.
  target_compile_options(${name} PRIVATE ${BREVANTA_WARNINGS} -Wno-null-dereference)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600)
endfunction()

find_package(GTest REQUIRED)

# brevanta_add_leaf_folders()
# Adds every folder below the current one that has a CMakeLists.txt (tests/engine/core,
# bench/server, ...), when its area is among BREVANTA_AREAS: the first word of its path names
# the area, and app/ and state/ belong to the game.
function(brevanta_add_leaf_folders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(folder ${list} DIRECTORY)
    string(REGEX MATCH "^[a-z]+" area ${folder})
    if(area STREQUAL "app" OR area STREQUAL "state")
      set(area game)
    endif()
    if(area IN_LIST BREVANTA_AREAS)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
