# Proves that the layer check catches a fault: runs cmake/CheckLayers.cmake
# on the small tree here, whose table (layers.txt) puts a model folder "low"
# below a window folder "high". In the tree, low/Low.cpp line 3 includes a
# header of high, and the library low_helper of low links Qt6::Widgets
# (links.txt, line 5 of low/CMakeLists.txt); every other include and link
# keeps to the table (low's Gui picture header, high's widgets, high's tests).
#
#   cmake -DCHECKER=cmake/CheckLayers.cmake -DFIXTURE=cmake/tests/layers -P cmake/tests/layers/CheckLayersSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# Runs the check with the pending list aPending (its text) and leaves the
# exit code and the output in rc and output.
function(pelx_run_check pending)
  set(pending_file "${CMAKE_CURRENT_BINARY_DIR}/layers-selftest-pending.txt")
  file(WRITE "${pending_file}" "${pending}")
  execute_process(
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${FIXTURE}/tree
      -DTABLE=${FIXTURE}/layers.txt
      -DPENDING=${pending_file}
      -DLINKS=${FIXTURE}/links.txt
      -DQT_INCLUDE_ROOT=${FIXTURE}/qt
      -P ${CHECKER}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  file(REMOVE "${pending_file}")
  set(rc "${code}" PARENT_SCOPE)
  set(output "${text}" PARENT_SCOPE)
endfunction()

macro(pelx_fail what)
  message("FAILED: ${what}")
  math(EXPR failures "${failures} + 1")
endmacro()

# The lines of the output that name a use ("file:line: ..."), pending or not.
function(pelx_reported_uses text out)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(uses)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(pending )?[^ :]+:[0-9]+: ")
      list(APPEND uses "${line}")
    endif()
  endforeach()
  set(${out} "${uses}" PARENT_SCOPE)
endfunction()

# 1. Both faults, each named by file and line, and nothing else.
pelx_run_check("")
message("${output}")
pelx_reported_uses("${output}" uses)
list(LENGTH uses count)
if(rc EQUAL 0)
  pelx_fail("the check passes the faulty tree")
endif()
if(NOT count EQUAL 2)
  pelx_fail("expected exactly two uses outside the table, got ${count}")
endif()
if(NOT output MATCHES "(^|\n)low/Low.cpp:3: low \\(layer 1, model\\) may not include high/High.h of high")
  pelx_fail("the bad include is not named with its file and line")
endif()
if(NOT output MATCHES "(^|\n)low/CMakeLists.txt:5: target low_helper of low reaches Qt Widgets ")
  pelx_fail("the widgets link of the model library is not named with its file and line")
endif()
if(output MATCHES "High.h:|HighTest.cpp:|Helper.h:|Low.h:")
  pelx_fail("an include within the table is reported")
endif()
if(output MATCHES "target low_lib")
  pelx_fail("the user of the faulty library is blamed for it again")
endif()

# 2. A pending entry turns its uses into pending ones; the rest still fails.
pelx_run_check("low high\n")
if(NOT output MATCHES "(^|\n)pending low/Low.cpp:3: ")
  pelx_fail("a pending use is not shown as pending")
endif()
if(rc EQUAL 0)
  pelx_fail("the widgets link no longer fails the check")
endif()
pelx_run_check("low high\nlow QtWidgets\n")
if(NOT rc EQUAL 0)
  pelx_fail("with every fault pending the check still fails:\n${output}")
endif()

# 3. A pending entry that nothing uses any more fails the check.
pelx_run_check("low high\nlow QtWidgets\nhigh low\n")
if(rc EQUAL 0)
  pelx_fail("a stale pending entry passes the check")
endif()
if(NOT output MATCHES "pending entry \"high low\" is no longer used")
  pelx_fail("the stale pending entry is not named")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} expectations of the layer check's self-test failed")
endif()
message("Layer check self-test: all expectations met")
