# Installs the build into a prefix, moves the prefix elsewhere and runs the installed game there,
# headless from a folder outside the checkout (under the system's temporary folder):
#   cmake -DBUILD=DIR -DSCRIPT=FILE -P check_install.cmake
foreach(var BUILD SCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install.cmake: ${var} is not set")
  endif()
endforeach()

set(temp "$ENV{TMPDIR}")
if(NOT temp)
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(WORK ${temp}/taqueria_install_${tag})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(RENAME ${WORK}/first ${WORK}/moved)
set(prefix ${WORK}/moved)

set(expected bin/taqueria share/taqueria/art/hud.json share/taqueria/art/thumbs.json
    share/applications/taqueria.desktop)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/taqueria.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB sounds ${prefix}/share/taqueria/sounds/*)
file(GLOB thumbs ${prefix}/share/taqueria/art/thumbs/*.png)
if(NOT sounds OR NOT thumbs)
  message(FATAL_ERROR "the sounds or the thumbnails are not installed")
endif()
file(GLOB_RECURSE links LIST_DIRECTORIES false ${prefix}/*)
foreach(file ${links})
  if(IS_SYMLINK ${file})
    message(FATAL_ERROR "installed as a link into the build: ${file}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/taqueria.desktop
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate refused the desktop entry")
  endif()
endif()

# The script is copied out too: nothing of the checkout is in reach of the run.
file(COPY ${SCRIPT} DESTINATION ${WORK}/elsewhere)
get_filename_component(script_name ${SCRIPT} NAME)
execute_process(COMMAND ${prefix}/bin/taqueria --headless --script ${script_name}
                        --save-dir ${WORK}/saves
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "ok: ")
  message(FATAL_ERROR "the installed game failed (${status}):\n${out}\n${err}")
endif()

# A data folder that is not there: one message naming it.
execute_process(COMMAND ${prefix}/bin/taqueria --headless --frames 1 --data-dir ${WORK}/nowhere
                        --save-dir ${WORK}/saves
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err STREQUAL "taqueria: no data folder: no art/ in ${WORK}/nowhere\n")
  message(FATAL_ERROR "a missing data folder gave (${status}): ${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
