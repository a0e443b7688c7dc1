# Headless screenshots with no display: the script's "shot" step and --screenshot both write the
# 640 by 480 stage as a PNG, and taken on the same frame they are the same file.
#   cmake -DTAQUERIA=<game> -DWORK=<scratch dir> -P screenshots.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saves)
file(WRITE ${WORK}/title.script "wait 300\nshot step.png\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ${TAQUERIA} --headless --save-dir ${WORK}/saves --script ${WORK}/title.script
          --screenshot ${WORK}/option.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "taqueria failed (${rc}): ${out}${err}")
endif()
foreach(name step option)
  set(png ${WORK}/${name}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "${name}.png was not written")
  endif()
  # Signature, then the header chunk's width and height.
  file(READ ${png} head HEX LIMIT 24)
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d4948445200000280000001e0")
    message(FATAL_ERROR "${name}.png is no 640 by 480 PNG: ${head}")
  endif()
endforeach()
file(SHA256 ${WORK}/step.png a)
file(SHA256 ${WORK}/option.png b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the shot step and --screenshot differ on the same frame")
endif()
