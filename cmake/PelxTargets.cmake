# Helpers that keep every subsystem folder's CMakeLists short.
#
# pelx_library(NAME DIR <dir> [SOURCES_GLOB ...] LIBS <libs...>)
#   one static library from the .cpp/.h files directly in DIR.
# pelx_tests(NAME DIR <dir> LIBS <libs...>)
#   one GoogleTest program from DIR/*.cpp, each test registered with CTest.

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
  cmake_parse_arguments(P "" "DIR" "LIBS" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp ${P_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${P_LIBS} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_precompile_headers(${name} PRIVATE ${PELX_PCH_HEADERS} <gtest/gtest.h>)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
