# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct subfolder of DIR that has a CMakeLists.txt.
function(suite_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${child})
      if(NOT rel STREQUAL "src/runtime" AND NOT rel STREQUAL "tests/runtime")
        add_subdirectory(${child} ${CMAKE_BINARY_DIR}/${rel})
      endif()
    endif()
  endforeach()
endfunction()

# Adds DIR/runtime's folders first, as everything builds on them, then every
# folder of DIR and, one level deeper, every folder of those (src/shared/
# archive, tests/suite/arcfix ...): no folder adds its children itself.
function(suite_add_tree dir)
  suite_add_subdirectories(${dir}/runtime)
  suite_add_subdirectories(${dir})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT name STREQUAL "runtime")
      suite_add_subdirectories(${dir}/${name})
    endif()
  endforeach()
endfunction()

# suite_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# A static library whose headers are included as "runtime/basic/x.h" etc.
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# suite_test(NAME SOURCES a_test.cpp DEPS lib1)
# One GoogleTest binary per tests/ folder, registered with CTest.
function(suite_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE SUITE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
endfunction()
