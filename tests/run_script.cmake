# Runs one headless script on a prepared save folder:
#   cmake -DTAQUERIA=EXE -DSCRIPT=FILE -DSAVE_DIR=DIR -DFIXTURE=DIR [-DARGS="..."] -P run_script.cmake
# The save folder's *.json files are replaced by the fixture's, then the game runs in the current
# directory with the output passed through. Any failed run ends this script with exit code 1.
foreach(var TAQUERIA SCRIPT SAVE_DIR FIXTURE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_script.cmake: ${var} is not set")
  endif()
endforeach()

file(GLOB fixture_saves ${FIXTURE}/*.json)
if(NOT fixture_saves)
  message(FATAL_ERROR "run_script.cmake: no *.json save files in ${FIXTURE}")
endif()
file(MAKE_DIRECTORY ${SAVE_DIR})
# Only the save files, as --reset-saves would: never anything else in the folder.
file(GLOB old_saves ${SAVE_DIR}/*.json)
if(old_saves)
  file(REMOVE ${old_saves})
endif()
file(COPY ${fixture_saves} DESTINATION ${SAVE_DIR})

separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TAQUERIA} --headless --script ${SCRIPT} --save-dir ${SAVE_DIR} ${extra}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "taqueria exited with ${status}")
endif()
