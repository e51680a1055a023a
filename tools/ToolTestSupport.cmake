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
