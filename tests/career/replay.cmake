# Determinism of a played career: two runs with the same seed and skill write the same slot file
# byte for byte, and the script the first run wrote replays through the game's own headless
# runner to that slot again.
#   cmake -DCAREER=... -DTAQUERIA=... -DWORK=... -DSEED=... -DSKILL=... -DDAYS=... -P replay.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run first second)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${CAREER} --days ${DAYS} --seed ${SEED} --skill ${SKILL}
                          --save-dir ${WORK}/${run} --script-out ${WORK}/${run}.script
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} career run failed (${status}):\n${out}${err}")
  endif()
endforeach()
set(slot zanbostaqueria_1.json)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${slot}
                        ${WORK}/second/${slot} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "two runs of seed ${SEED} wrote different slots")
endif()
file(MAKE_DIRECTORY ${WORK}/replay)
execute_process(COMMAND ${TAQUERIA} --headless --script ${WORK}/first.script --seed ${SEED}
                        --save-dir ${WORK}/replay
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the script did not replay (${status}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${slot}
                        ${WORK}/replay/${slot} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the replayed script wrote another slot")
endif()
file(REMOVE_RECURSE ${WORK})
