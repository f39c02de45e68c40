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

# The floors of src/, bottom up. Every other folder (tables, closing,
# suite/ziduzo ...) is a program on top of them, and sees no other program.
set(SUITE_FLOORS runtime shared ledger)

# suite_folder_of(DIR OUT): the folder of src/ that DIR belongs to, as its
# headers are spelt in an #include: "runtime" for src/runtime/basic,
# "shared" for src/shared/archive, "suite/ziduzo" for src/suite/ziduzo.
function(suite_folder_of dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${dir})
  if(rel STREQUAL "" OR rel MATCHES "^\\.\\.")
    message(FATAL_ERROR "${dir} is not inside src/")
  endif()
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 folder)
  list(LENGTH parts depth)
  if(folder STREQUAL "suite" AND depth GREATER 1)
    list(GET parts 1 program)
    set(folder "suite/${program}")
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# suite_visible_folders(FOLDER OUT): the folders FOLDER's code may include
# from: its own floor and the floors below it; a program adds itself.
function(suite_visible_folders folder out)
  set(visible "")
  foreach(floor ${SUITE_FLOORS})
    list(APPEND visible ${floor})
    if(floor STREQUAL folder)
      set(${out} ${visible} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(APPEND visible ${folder})
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

# suite_folder_root(FOLDER OUT): an include root in the build tree that
# holds FOLDER of src/ and nothing else (include/suite_ziduzo/suite/ziduzo
# links to src/suite/ziduzo), so that "suite/ziduzo/x.h" is spelt as
# ever but nothing beside it can be reached through that root.
function(suite_folder_root folder out)
  string(REPLACE "/" "_" key "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  set(link ${root}/${folder})
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# suite_folder_includes(TARGET FOLDER): gives TARGET the include roots of
# the folders that code in src/FOLDER may include from, as its public
# include path: a library exports its own floor and those below, never a
# sibling program.
function(suite_folder_includes target folder)
  suite_visible_folders(${folder} visible)
  set(roots "")
  foreach(f ${visible})
    suite_folder_root(${f} root)
    list(APPEND roots ${root})
  endforeach()
  target_include_directories(${target} PUBLIC ${roots})
  set_target_properties(${target} PROPERTIES SUITE_FOLDER ${folder})
endfunction()

# suite_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# A static library whose headers are included as "runtime/basic/x.h" etc.
# It sees the headers of its own floor and of those below it (a program:
# its own folder and the floors); see suite_check_floors for its DEPS.
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  suite_folder_of(${CMAKE_CURRENT_SOURCE_DIR} folder)
  suite_folder_includes(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY SUITE_LIBRARIES ${name})
endfunction()

# Called once every folder is in: a library that linked one of a higher
# floor or of another program would pass on its include roots, so the
# configure stops there instead.
function(suite_check_floors)
  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  foreach(lib ${libraries})
    get_target_property(folder ${lib} SUITE_FOLDER)
    suite_visible_folders(${folder} visible)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep ${deps})
      if(NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(dep_folder ${dep} SUITE_FOLDER)
      if(dep_folder AND NOT dep_folder IN_LIST visible)
        message(FATAL_ERROR "${lib} (src/${folder}) links ${dep} (src/${dep_folder}): "
                            "a library builds only on its own floor and those below it")
      endif()
    endforeach()
  endforeach()
endfunction()

# suite_test(NAME SOURCES a_test.cpp DEPS lib1)
# One GoogleTest binary per tests/ folder, registered with CTest.
function(suite_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The headers of src/ come with the libraries the test links, floor by
  # floor like theirs.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE SUITE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
endfunction()
