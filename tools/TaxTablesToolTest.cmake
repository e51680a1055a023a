# The tax-table store tool end to end (run by CTest with -P):
#   TOOL  the pelx-taxtables program   DATA  the source tree's data/tax/withholding
#   WORK  a scratch folder (emptied first)
# Two runs over the same sources, the second after the files were touched,
# write the same bytes; a damaged source (a base tax off the schedule, a
# script that does not compile) is refused with its file and line, exit
# code 1, and the store written before stays as it was.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/src")

include("${CMAKE_CURRENT_LIST_DIR}/ToolTestSupport.cmake")

two_runs_same_bytes("${TOOL}" "${WORK}/src" "${WORK}/first.dat" "${WORK}/second.dat" 54446972
  "${WORK}/src/088_FE.txt" "${WORK}/src/Store.txt")
file(SHA256 "${WORK}/first.dat" first)

# A bracket whose base tax breaks the schedule: refused, the old store kept.
file(READ "${WORK}/src/089_F2.txt" text)
string(REPLACE "Bracket=94300, 23200, 12, 2320" "Bracket=94300, 23200, 12, 2420" text "${text}")
file(WRITE "${WORK}/src/089_F2.txt" "${text}")
run(1 out "${TOOL}" --source "${WORK}/src" "${WORK}/first.dat")
expect_match("${out}" "089_F2.txt:[0-9]+: the base tax 2420 does not continue the bracket before \\(2320\\)")
file(SHA256 "${WORK}/first.dat" after)
if(NOT after STREQUAL first)
  message(FATAL_ERROR "a refused run changed the store written before")
endif()

# A year script that does not compile: refused, naming the text's line.
file(COPY "${DATA}/089_F2.txt" DESTINATION "${WORK}/src")
file(APPEND "${WORK}/src/088_FE/2025.pas" "\nprocedure Broken;\nbegin\n  x := ;\nend;\n")
run(1 out "${TOOL}" --source "${WORK}/src" "${WORK}/first.dat")
expect_match("${out}" "088_FE.txt:[0-9]+: the script 088_FE/2025.pas does not compile: ")

run(2 out "${TOOL}")
expect_match("${out}" "usage: pelx-taxtables")
