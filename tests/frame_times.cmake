# The frame timer end to end: a headless run with --frame-times writes one line per frame in
# order (also when the script fails part way), draws only with --draw-size, and the summary
# script reads the file.
#   cmake -DTAQUERIA=<game> -DPYTHON=<python3> -DSTATS=<frame_stats.py> -DWORK=<dir> -P frame_times.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saves)
file(WRITE ${WORK}/run.script "wait 3\nclick 320 240\nmove 10 10\ndrag . 100 100 4\nwait 2\n")
file(WRITE ${WORK}/fails.script "wait 6\nexpect nowhere exists\nwait 5\n")

# Runs the game; checks the exit code and that FILE holds a header and frames 1..FRAMES, each
# with two times, the drawing's all zero unless DRAWN.
function(run_and_check name script want_rc frames drawn)
  execute_process(
    COMMAND ${TAQUERIA} --headless --save-dir ${WORK}/saves --reset-saves --script ${script}
            --frame-times ${WORK}/${name}.txt ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want_rc)
    message(FATAL_ERROR "${name}: exit code ${rc}, expected ${want_rc}: ${out}${err}")
  endif()
  file(STRINGS ${WORK}/${name}.txt lines)
  list(POP_FRONT lines header)
  if(NOT header MATCHES "^#")
    message(FATAL_ERROR "${name}: no header line: ${header}")
  endif()
  list(LENGTH lines count)
  if(NOT count EQUAL frames)
    message(FATAL_ERROR "${name}: ${count} frame lines, expected ${frames}")
  endif()
  set(expected 1)
  set(any_drawn FALSE)
  foreach(line ${lines})
    if(NOT line MATCHES "^([0-9]+) ([0-9]+\\.[0-9]) ([0-9]+\\.[0-9])$")
      message(FATAL_ERROR "${name}: not FRAME LOGIC_US DRAW_US: ${line}")
    endif()
    if(NOT CMAKE_MATCH_1 EQUAL expected)
      message(FATAL_ERROR "${name}: frame ${CMAKE_MATCH_1} where ${expected} was due")
    endif()
    if(NOT CMAKE_MATCH_3 STREQUAL "0.0")
      set(any_drawn TRUE)
    endif()
    math(EXPR expected "${expected} + 1")
  endforeach()
  if(NOT any_drawn STREQUAL drawn)
    message(FATAL_ERROR "${name}: frames drawn: ${any_drawn}, expected ${drawn}")
  endif()
endfunction()

# wait 3 + drag over 4 frames + wait 2.
run_and_check(drawn ${WORK}/run.script 0 9 TRUE --draw-size 64x48)
run_and_check(undrawn ${WORK}/run.script 0 9 FALSE)
run_and_check(failed ${WORK}/fails.script 1 6 FALSE)

execute_process(COMMAND ${PYTHON} ${STATS} --budget 1000 ${WORK}/drawn.txt ${WORK}/undrawn.txt
                        ${WORK}/drawn.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "frames: 9 \\(each the median of 3 runs\\)"
   OR NOT out MATCHES "total  median [0-9.]+ ms  p99 [0-9.]+ ms  max [0-9.]+ ms \\(frame [1-9]\\)"
   OR NOT out MATCHES "over 1000 ms: [0-9]+ frames")
  message(FATAL_ERROR "frame_stats.py (${rc}): ${out}${err}")
endif()

# The summary of three small runs worked out by hand: per frame the median of the runs
# (totals 2.5, 1.5 and 0.3 ms), then the median, the p99 (nearest rank) and the max of those.
file(WRITE ${WORK}/a.txt "# frame logic_us draw_us\n1 1000 500\n2 2000 0\n3 100 100\n")
file(WRITE ${WORK}/b.txt "1 3000 500\n2 1000 0\n3 300 100\n")
file(WRITE ${WORK}/c.txt "1 2000 500\n2 1500 0\n\n3 200 100\n")
execute_process(COMMAND ${PYTHON} ${STATS} --budget 1 --budget 2.5 ${WORK}/a.txt ${WORK}/b.txt
                        ${WORK}/c.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(want
    "frames: 3 \\(each the median of 3 runs\\)"
    "logic  median 1.500 ms  p99 2.000 ms  max 2.000 ms \\(frame 1\\)"
    "draw   median 0.100 ms  p99 0.500 ms  max 0.500 ms \\(frame 1\\)"
    "total  median 1.500 ms  p99 2.500 ms  max 2.500 ms \\(frame 1\\)"
    "over 1 ms: 2 frames: 1 \\(2.50\\), 2 \\(1.50\\)"
    "over 2.5 ms: 0 frames\n")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${want}")
    message(FATAL_ERROR "frame_stats.py (${rc}) lacks \"${want}\": ${out}${err}")
  endif()
endforeach()
