# Helpers that keep every subsystem folder's CMakeLists short.
#
# pelx_library(NAME DIR <dir> LIBS <libs...>)
#   one static library from the .cpp/.h files directly in DIR.
# pelx_tests(NAME [DIR <dir>] LIBS <libs...> [EXCLUDE <files...>]
#            [INCLUDES <dirs...>] [BASELINE])
#   one GoogleTest program from DIR/*.cpp (DIR defaults to tests/) less the
#   EXCLUDE file names, with the shared main() and the test support library
#   (tests/support), each test registered with CTest when ctest runs.
#   BASELINE: the program copies the build's baseline client database, so
#   building it builds that database too.

set(PELX_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant>
  <QDateTime> <QFile> <QDir> <QIODevice>
  <vector> <memory> <string> <functional> <algorithm> <cmath> <cstdint>)

function(pelx_library name)
  cmake_parse_arguments(P "" "DIR" "LIBS" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp ${P_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${P_LIBS})
  target_precompile_headers(${name} PRIVATE ${PELX_PCH_HEADERS})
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
  target_link_libraries(${name} PRIVATE ${P_LIBS} test_main test_support GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${P_INCLUDES})
  target_precompile_headers(${name} PRIVATE ${PELX_PCH_HEADERS} <gtest/gtest.h>)
  if(P_BASELINE)
    add_dependencies(${name} pelx_baseline_db)
  endif()
  # The test list is read when ctest runs, so a build does not start every
  # test program once.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
