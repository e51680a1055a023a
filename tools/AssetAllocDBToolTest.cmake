# The asset-allocation database tool end to end (run by CTest with -P):
#   TOOL  the pelx-assetalloc-db program   DATA  the source tree's data/assetalloc
#   WORK  a scratch folder (emptied first)
# Builds the database from a copy of the text; installs into a data folder
# only when missing or older than the text; refuses bad text with its file
# and leaves the database it had.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/src")

include("${CMAKE_CURRENT_LIST_DIR}/ToolTestSupport.cmake")

run(0 out "${TOOL}" --source "${WORK}/src" "${WORK}/db")
expect_match("${out}" "Built: [^\n]*AssetAllocation.FDB \\(2 questionnaires, 16 questions, 10 portfolios, [0-9]+ funds\\)")

set(ENV{XDG_DATA_DIRS} "${WORK}/machine")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Built: [^\n]*/Fenwold/Data/AssetAllocation.FDB")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Up to date: [^\n]*AssetAllocation.FDB")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
file(TOUCH "${WORK}/src/returns.txt")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Built: [^\n]*AssetAllocation.FDB")

# A damaged return series: exit code 1, the file named, nothing replaced.
file(APPEND "${WORK}/src/returns.txt" "1990 -3.06 abc 7.63\n")
file(SIZE "${WORK}/db/AssetAllocation.FDB" before)
run(1 out "${TOOL}" --source "${WORK}/src" "${WORK}/db")
expect_match("${out}" "returns.txt: line [0-9]+: a year line is Year Stocks Bonds Bills")
file(SIZE "${WORK}/db/AssetAllocation.FDB" after)
if(NOT before EQUAL after)
  message(FATAL_ERROR "a failed build changed the database")
endif()

run(2 out "${TOOL}" --unknown)
run(2 out "${TOOL}")
file(REMOVE_RECURSE "${WORK}")
