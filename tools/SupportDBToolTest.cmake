# The support database tool end to end (run by CTest with -P):
#   TOOL  the pelx-support-db program   DATA  the source tree's data folder
#   WORK  a scratch folder (emptied first)
# Builds both databases from a copy of the text, dumps them and compares the
# catalogue texts; installs into a data folder only when missing or older
# than the text; refuses a damaged catalogue with its line.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/reports" "${DATA}/languages" DESTINATION "${WORK}/src")

include("${CMAKE_CURRENT_LIST_DIR}/ToolTestSupport.cmake")

# Build, dump, compare.
run(0 out "${TOOL}" --source "${WORK}/src" "${WORK}/db")
expect_match("${out}" "Built: [^\n]*KTWReports.FDB \\([0-9]+ reports\\)")
expect_match("${out}" "Built: [^\n]*KTWLanguages.FDB")
run(0 out "${TOOL}" --dump "${WORK}/db" "${WORK}/dump")
foreach(file reports/Reports.txt languages/Languages.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/src/${file}" "${WORK}/dump/${file}"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${file} differs after build and dump")
  endif()
endforeach()

# Install: made when missing, kept while newer than the text, remade after
# the text changed.
set(ENV{XDG_DATA_DIRS} "${WORK}/machine")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Built: [^\n]*/Fenwold/Data/KTWReports.FDB")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Up to date: [^\n]*KTWReports.FDB")
expect_match("${out}" "Up to date: [^\n]*KTWLanguages.FDB")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
file(TOUCH "${WORK}/src/reports/Reports.txt")
run(0 out "${TOOL}" --source "${WORK}/src" --install-default)
expect_match("${out}" "Built: [^\n]*KTWReports.FDB")
expect_match("${out}" "Up to date: [^\n]*KTWLanguages.FDB")

# A damaged catalogue: exit code 1, the line named, nothing replaced.
file(APPEND "${WORK}/src/reports/Reports.txt" "Colour=Red\n")
file(SIZE "${WORK}/db/KTWReports.FDB" before)
run(1 out "${TOOL}" --source "${WORK}/src" "${WORK}/db")
expect_match("${out}" "Reports.txt, line [0-9]+: unknown column \"Colour\"")
file(SIZE "${WORK}/db/KTWReports.FDB" after)
if(NOT before EQUAL after)
  message(FATAL_ERROR "a failed build changed the database")
endif()

# Wrong arguments.
run(2 out "${TOOL}" --dump "${WORK}/db")
run(2 out "${TOOL}" --unknown)
file(REMOVE_RECURSE "${WORK}")
