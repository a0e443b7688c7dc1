# Checks the art formatter on its samples: the layout is the expected one, formatting is stable,
# the check mode tells formatted from unformatted, and a duplicate key stops it unwritten.
#   cmake -DARTFMT=<formatter> -DSAMPLES=<samples dir> -DWORK=<scratch dir> -P check_artfmt.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_rc)
  execute_process(COMMAND ${ARTFMT} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "artfmt ${ARGN}: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Rewriting in place gives exactly the expected layout.
file(COPY ${SAMPLES}/unformatted.json DESTINATION ${WORK})
run(0 ${WORK}/unformatted.json)
file(READ ${WORK}/unformatted.json got)
file(READ ${SAMPLES}/formatted.json want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the rewritten sample differs from formatted.json:\n${got}")
endif()

run(0 --check ${SAMPLES}/formatted.json)
run(0 --stdout ${SAMPLES}/formatted.json)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "formatting a formatted file changed it")
endif()
run(1 --check ${SAMPLES}/unformatted.json ${SAMPLES}/formatted.json)
if(NOT err MATCHES "unformatted.json: not formatted" OR err MATCHES "/formatted.json: not")
  message(FATAL_ERROR "the check named the wrong files: ${err}")
endif()

file(COPY ${SAMPLES}/duplicate_key.json DESTINATION ${WORK})
file(READ ${WORK}/duplicate_key.json before)
run(2 ${WORK}/duplicate_key.json)
if(NOT err MATCHES "key \"frames\" appears twice")
  message(FATAL_ERROR "no duplicate-key message: ${err}")
endif()
file(READ ${WORK}/duplicate_key.json after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a file with a duplicate key was rewritten")
endif()
message(STATUS "artfmt: layout, stability, check mode and duplicate keys as expected")
