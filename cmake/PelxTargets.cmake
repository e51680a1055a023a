# Helpers that keep every subsystem folder's CMakeLists short.
#
# pelx_library(NAME DIR <dir> LIBS <libs...>)
#   one static library from the .cpp/.h files directly in DIR. A library that
#   links Qt6::Widgets itself takes the widget precompiled header, the others
#   the model one; the widget libraries and those of PELX_UNITY_TARGETS build
#   as unity builds.
# pelx_tests(NAME [DIR <dir>] LIBS <libs...> [EXCLUDE <files...>]
#            [INCLUDES <dirs...>] [BASELINE])
#   one GoogleTest program from DIR/*.cpp (DIR defaults to tests/) less the
#   EXCLUDE file names, with the shared main() and the test support library
#   (tests/support). CTest runs it in shards ("NAME.shard2of5": GoogleTest's
#   GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX), about PELX_TESTS_PER_SHARD tests
#   each, so that a test pays for no process start of its own.
#   BASELINE: the program copies the build's baseline client database, so
#   building it builds that database too.
# pelx_isolated_tests(NAME <gtest patterns...>)
#   the tests of program NAME that need a process of their own (they raise
#   signals, start a second copy of the program, change what a process keeps
#   for good): each pattern ("Suite.Test", or "Suite.*" for a suite that
#   shares one process) is a CTest entry of its own ("NAME.Suite.Test") and
#   the shards leave it out. Call it after pelx_tests, in the same file.
# pelx_precompiled_headers(TARGET MODEL|WIDGETS|TESTS)
#   gives a target that is not made by the functions above one of the three
#   shared precompiled headers.
#
# Three precompiled headers serve the whole build: one made by the first
# model library (core_types), one by the first widget library (platform_ui)
# and one by the test support library (test_support); every other target
# reuses one of them (REUSE_FROM). A reusing target must compile with the
# same flags as the one that made the header: keep target-specific compile
# definitions and options off these targets (put a test program's paths on
# the source file that uses them, set_source_files_properties), or GCC
# silently compiles without the header (-Winvalid-pch names the difference).

option(PELX_UNITY_BUILD "Build the libraries of PELX_UNITY_TARGETS as unity builds" ON)
# The libraries built as unity builds, besides every widget library: their
# files keep no clashing file-local names (an unnamed namespace is shared by
# the files of one unity source).
set(PELX_UNITY_TARGETS core core_types core_textparser database database_modules engine reports federal
  federal_assetalloc platform_registry platform_trace platform_protect platform_instance platform_fb platform_script
  platform_report platform_remoting socialsecurity plans plans_custom scripting paycheck calculators clients gap)

# The test programs build as unity builds too, so their files keep no
# clashing file-local names either (fixtures, helpers, constants in an
# unnamed namespace or static); a program that cannot yet goes here. A file
# with compile definitions of its own (a test program's paths) is compiled
# on its own anyway.
set(PELX_NO_UNITY_TESTS)

set(PELX_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant>
  <QDateTime> <QFile> <QDir> <QIODevice>
  <vector> <memory> <string> <functional> <algorithm> <cmath> <cstdint>)
set(PELX_WIDGETS_PCH_HEADERS ${PELX_PCH_HEADERS}
  <QWidget> <QApplication> <QLabel> <QPushButton> <QToolButton> <QCheckBox> <QLineEdit> <QComboBox>
  <QBoxLayout> <QAction> <QPointer> <QPixmap> <QTimer> <QStyle> <QEvent>
  <QAbstractItemView> <QTableView> <QTreeView> <QHeaderView> <QMenu> <QPlainTextEdit> <QDialog>
  <QPainter> <QImage> <QFileInfo> <QKeyEvent>)
set(PELX_TESTS_PCH_HEADERS ${PELX_PCH_HEADERS} <QTemporaryDir> <gtest/gtest.h>)

set(PELX_MODEL_PCH_OWNER core_types)
set(PELX_WIDGETS_PCH_OWNER platform_ui)
set(PELX_TESTS_PCH_OWNER test_support)

function(pelx_precompiled_headers target kind)
  if(target STREQUAL PELX_${kind}_PCH_OWNER)
    if(kind STREQUAL "MODEL")
      target_precompile_headers(${target} PRIVATE ${PELX_PCH_HEADERS})
    else()
      target_precompile_headers(${target} PRIVATE ${PELX_${kind}_PCH_HEADERS})
    endif()
  else()
    target_precompile_headers(${target} REUSE_FROM ${PELX_${kind}_PCH_OWNER})
  endif()
endfunction()

function(pelx_library name)
  cmake_parse_arguments(P "" "DIR" "LIBS" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp ${P_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${P_LIBS})
  if("Qt6::Widgets" IN_LIST P_LIBS)
    pelx_precompiled_headers(${name} WIDGETS)
  else()
    pelx_precompiled_headers(${name} MODEL)
  endif()
  if(PELX_UNITY_BUILD AND (name IN_LIST PELX_UNITY_TARGETS OR "Qt6::Widgets" IN_LIST P_LIBS))
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

function(pelx_tests name)
  if(NOT PELX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(P "BASELINE" "DIR" "LIBS;EXCLUDE;INCLUDES" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp ${P_DIR}/*.h)
  foreach(excluded IN LISTS P_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/${excluded}$")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support test_main ${P_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${P_INCLUDES})
  pelx_precompiled_headers(${name} TESTS)
  if(PELX_UNITY_BUILD AND NOT name IN_LIST PELX_NO_UNITY_TESTS)
    # A TEST_F class on a fixture of an unnamed namespace is no hazard in a
    # file compiled on its own; GCC warns about it once the file is included
    # into a unity source. A pragma, not an option: the program keeps the
    # flags of the shared precompiled header.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_target_properties(${name} PROPERTIES
        UNITY_BUILD_CODE_BEFORE_INCLUDE "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
    endif()
  endif()
  if(P_BASELINE)
    add_dependencies(${name} pelx_baseline_db)
  endif()
  # How many tests the sources declare, read when cmake runs (a new test
  # file re-runs it): the shards are sized from that, so that neither a build
  # nor ctest has to start the program to list them. Parameterised and typed
  # tests count once; the shards still split their instances.
  set(count 0)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} declared REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
      list(LENGTH declared n)
      math(EXPR count "${count} + ${n}")
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY PELX_TEST_COUNT ${count})
  # Registered once the folder's CMakeLists has been read, so that its
  # pelx_isolated_tests calls are known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _pelx_register_tests [[${name}]])")
endfunction()

# About this many tests run in one process. Enough shards that every core
# has work while the slowest shard runs; few enough that the start of the
# sanitizer runtime, Qt and the database engine is paid rarely.
set(PELX_TESTS_PER_SHARD 25 CACHE STRING "Tests per CTest shard of a test program")

function(pelx_isolated_tests name)
  if(TARGET ${name})
    set_property(TARGET ${name} APPEND PROPERTY PELX_ISOLATED_TESTS ${ARGN})
  endif()
endfunction()

function(_pelx_register_tests name)
  get_target_property(count ${name} PELX_TEST_COUNT)
  get_property(isolated TARGET ${name} PROPERTY PELX_ISOLATED_TESTS)
  set(env "QT_QPA_PLATFORM=offscreen")
  foreach(pattern IN LISTS isolated)
    add_test(NAME ${name}.${pattern} COMMAND ${name} --gtest_filter=${pattern})
    set_tests_properties(${name}.${pattern} PROPERTIES ENVIRONMENT "${env}" LABELS "${name}")
  endforeach()
  set(filter)
  if(isolated)
    string(JOIN ":" excluded ${isolated})
    set(filter "--gtest_filter=-${excluded}")
  endif()
  math(EXPR shards "(${count} + ${PELX_TESTS_PER_SHARD} - 1) / ${PELX_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR cost "${count} / ${shards} + 1")
  foreach(i RANGE 1 ${shards})
    math(EXPR index "${i} - 1")
    set(test "${name}.shard${i}of${shards}")
    add_test(NAME ${test} COMMAND ${name} ${filter})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      LABELS "${name}" COST ${cost})
  endforeach()
endfunction()

# pelx_data_tables(TARGET [CHECK <kind>] <files...>)
#   the readable tables under data/ (paths from the source root) made into
#   initializer fragments at build time (cmake/DataTableToInc.cmake), one
#   "<build>/data/<same path>.inc" each; TARGET's sources include them as
#   "data/<same path>.inc" (data/rmd/SingleLife.txt -> "data/rmd/SingleLife.inc").
#   CHECK names the kind of table whose rules the build enforces (yearly,
#   years, brackets; see DataTableToInc.cmake).
function(pelx_data_tables target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CHECK" "")
  set(outs)
  foreach(table IN LISTS arg_UNPARSED_ARGUMENTS)
    string(REGEX REPLACE "\\.txt$" ".inc" inc "${table}")
    set(out ${PROJECT_BINARY_DIR}/${inc})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${table} -DOUT=${out} "-DCHECK=${arg_CHECK}"
              -P ${PROJECT_SOURCE_DIR}/cmake/DataTableToInc.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/${table} ${PROJECT_SOURCE_DIR}/cmake/DataTableToInc.cmake
      COMMENT "Data table ${table}"
      VERBATIM)
    list(APPEND outs ${out})
  endforeach()
  # The build folder is on every target's include path (the top-level
  # CMakeLists), so the shared precompiled headers stay valid.
  target_sources(${target} PRIVATE ${outs})
endfunction()

# The program's own pictures, drawn from SVG at build time by a small tool of
# ours (data/icons/RenderSvg.cpp). pelx_svg_picture draws the calling
# folder's pictures/<svg>.svg as the resource ":/png/<name>" of that size and
# appends the PNG's path to the caller's list variable aListVar.
function(pelx_svg_picture aListVar svg name size)
  if(NOT TARGET pelx-render-svg)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Svg)
    add_executable(pelx-render-svg ${PROJECT_SOURCE_DIR}/data/icons/RenderSvg.cpp)
    target_link_libraries(pelx-render-svg PRIVATE Qt6::Svg Qt6::Gui)
  endif()
  set(png ${CMAKE_CURRENT_BINARY_DIR}/pictures/png/${name})
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:pelx-render-svg> ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${svg}.svg ${png} ${size}
    DEPENDS pelx-render-svg ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${svg}.svg
    COMMENT "Drawing the picture ${name}"
    VERBATIM)
  set(${aListVar} ${${aListVar}} ${png} PARENT_SCOPE)
endfunction()

# A calculator's pictures at every size the launcher asks for
# ("CALC_<NAME>_16" ... "_128", from pictures/<name in lower case>.svg),
# added to the library aTarget's resources.
function(pelx_calculator_pictures aTarget)
  set(pictures)
  foreach(picture ${ARGN})
    string(TOLOWER ${picture} svg)
    foreach(size 16 32 64 128)
      pelx_svg_picture(pictures ${svg} CALC_${picture}_${size} ${size})
    endforeach()
  endforeach()
  qt_add_resources(${aTarget} ${aTarget}_pictures PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR}/pictures
    FILES ${pictures})
endfunction()
