# The three layers include in one direction only: the host includes neither the menu library
# nor the game, and the menu library does not include the game.
#   cmake -DSOURCES=<src dir> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)
set(faults)
foreach(rule "host:quendral/|tacoGame/|top/" "quendral:tacoGame/|top/")
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 forbidden)
  file(GLOB_RECURSE files ${SOURCES}/${layer}/*.h ${SOURCES}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})")
    foreach(line ${lines})
      file(RELATIVE_PATH rel ${SOURCES} ${f})
      list(APPEND faults "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
# Inside the game, the models know the screens through forward declarations: a model header
# includes no screen header, and a model source only the ones listed here (file: headers).
# CounterPlaces.h is the narrow view of the close-ups that the customer and the taco use.
set(allowed
  "Customer.cpp:CounterPlaces.h|OrderScreen.h"
  "GrillTools.cpp:GameHUD.h|GrillScreen.h"
  "Pan.cpp:BuildScreen.h|GameHUD.h|GrillScreen.h"
  "PanMoves.cpp:BuildScreen.h|GameHUD.h|GrillScreen.h"
  "SauceBottle.cpp:BuildScreen.h"
  "Spoon.cpp:BuildScreen.h"
  "Taco.cpp:BuildScreen.h|CounterPlaces.h|GameHUD.h"
  "TacoPile.cpp:BuildScreen.h"
  "Ticket.cpp:GameHUD.h"
  "TicketTray.cpp:BuildScreen.h")
file(GLOB_RECURSE models ${SOURCES}/tacoGame/models/*.h ${SOURCES}/tacoGame/models/*.cpp)
foreach(f ${models})
  get_filename_component(name ${f} NAME)
  set(permitted "")
  foreach(entry ${allowed})
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 file)
    if(file STREQUAL name)
      list(GET pair 1 permitted)
    endif()
  endforeach()
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]tacoGame/screens/")
  foreach(line ${lines})
    string(REGEX REPLACE ".*tacoGame/screens/([^\">]+).*" "\\1" header "${line}")
    if(permitted STREQUAL "" OR NOT header MATCHES "^(${permitted})$")
      file(RELATIVE_PATH rel ${SOURCES} ${f})
      list(APPEND faults "${rel}: ${line} (a model includes a screen)")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "a layer includes one above it:\n${text}")
endif()
message(STATUS "layers: the host and the menu library include nothing above them, the models "
               "only the screens listed")
