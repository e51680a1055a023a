# The data the layer check (cmake/CheckLayers.cmake) needs from the build:
# every target with its folder and what it links, written at configure time to
# ${CMAKE_BINARY_DIR}/layers-links.txt, one target a line:
#   name|type|folder|test|file|dep,dep,...
# folder is the target's source folder from the source root ("-" for targets
# from outside, such as Qt's), test is 1 for a program or library with
# sources in a tests/ folder, file is the CMakeLists.txt that made it. The deps are the
# target's own link libraries and, for libraries and imported targets, the
# ones it passes on; the check walks them for the whole link closure.
# Then registers the check and its self-test with CTest.

# The names of targets in a link list entry (generator expressions such as
# $<LINK_ONLY:Qt6::Core> give the names inside them).
function(pelx_layers_dep_names out)
  set(names)
  foreach(entry IN LISTS ARGN)
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" tokens "${entry}")
    foreach(token IN LISTS tokens)
      if(TARGET "${token}")
        get_target_property(aliased "${token}" ALIASED_TARGET)
        if(aliased)
          set(token "${aliased}")
        endif()
        list(APPEND names "${token}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(pelx_layers_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    pelx_layers_collect_targets("${sub}" sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

function(pelx_write_layers_data file)
  pelx_layers_collect_targets("${PROJECT_SOURCE_DIR}" own)
  set(lines)
  set(queue ${own})
  set(done)
  while(queue)
    list(POP_FRONT queue target)
    if(target IN_LIST done)
      continue()
    endif()
    list(APPEND done "${target}")
    get_target_property(type "${target}" TYPE)
    get_target_property(imported "${target}" IMPORTED)
    set(deps)
    set(folder "-")
    set(test 0)
    set(listfile "-")
    if(imported)
      set(type IMPORTED)
      get_target_property(links "${target}" INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND deps ${links})
      endif()
    elseif(type MATCHES "LIBRARY|EXECUTABLE")
      get_target_property(dir "${target}" SOURCE_DIR)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
      set(listfile "${folder}/CMakeLists.txt")
      if(folder STREQUAL "")
        set(folder ".")
        set(listfile "CMakeLists.txt")
      endif()
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(links "${target}" ${property})
        if(links)
          list(APPEND deps ${links})
        endif()
      endforeach()
      # A program or library made from tests/ sources belongs to the tests.
      get_target_property(sources "${target}" SOURCES)
      if(sources)
        foreach(source IN LISTS sources)
          if(NOT IS_ABSOLUTE "${source}")
            set(source "${dir}/${source}")
          endif()
          file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
          if(relative MATCHES "(^|/)tests/" AND NOT relative MATCHES "^\\.\\./")
            set(test 1)
          endif()
        endforeach()
      endif()
    else()
      continue()   # custom targets link nothing
    endif()
    pelx_layers_dep_names(names ${deps})
    list(REMOVE_ITEM names "${target}")
    list(APPEND queue ${names})
    list(JOIN names "," joined)
    list(APPEND lines "${target}|${type}|${folder}|${test}|${listfile}|${joined}")
  endwhile()
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(WRITE "${file}.new" "${text}\n")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()

if(PELX_BUILD_TESTS)
  pelx_write_layers_data("${CMAKE_BINARY_DIR}/layers-links.txt")
  # The folder that holds QtCore/, QtGui/, ...: Qt's include files tell the
  # module of a Qt header.
  get_target_property(pelx_qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(PELX_QT_INCLUDE_ROOT "")
  foreach(dir IN LISTS pelx_qt_includes)
    if(dir MATCHES "^(.*)/QtCore$")
      set(PELX_QT_INCLUDE_ROOT "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  add_test(NAME Layers.Check
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DTABLE=${PROJECT_SOURCE_DIR}/cmake/layers.txt
      -DPENDING=${PROJECT_SOURCE_DIR}/cmake/layers-pending.txt
      -DLINKS=${CMAKE_BINARY_DIR}/layers-links.txt
      -DQT_INCLUDE_ROOT=${PELX_QT_INCLUDE_ROOT}
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  add_test(NAME Layers.SelfTest
    COMMAND ${CMAKE_COMMAND}
      -DCHECKER=${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      -DFIXTURE=${PROJECT_SOURCE_DIR}/cmake/tests/layers
      -P ${PROJECT_SOURCE_DIR}/cmake/tests/layers/CheckLayersSelfTest.cmake)
endif()
