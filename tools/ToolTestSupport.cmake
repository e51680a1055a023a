# What the tools' end-to-end scripts (run by CTest with -P) share:
#   run(<expected exit code> <output variable> <command...>)
#     runs the command, fails the test on another exit code, and gives its
#     standard output and error together;
#   expect_match(<text> <regex>) fails the test when the text does not match.

function(run expect_code out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expect_code)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expect_code}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_match text regex)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "expected \"${regex}\" in:\n${text}")
  endif()
endfunction()

# two_runs_same_bytes(<tool> <source folder> <first output> <second output>
#                     <first four bytes as hex> <files to touch...>)
# runs the tool over the sources, touches the files, runs it again, and
# fails unless both outputs hold the same bytes and start as given.
function(two_runs_same_bytes tool src first second magic)
  run(0 out "${tool}" --source "${src}" "${first}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
  file(TOUCH ${ARGN})
  run(0 out "${tool}" --source "${src}" "${second}")
  file(SHA256 "${first}" first_sum)
  file(SHA256 "${second}" second_sum)
  if(NOT first_sum STREQUAL second_sum)
    message(FATAL_ERROR "two runs wrote different bytes")
  endif()
  file(READ "${first}" head LIMIT 4 HEX)
  if(NOT head STREQUAL magic)
    message(FATAL_ERROR "${first} does not start with ${magic}: ${head}")
  endif()
endfunction()
