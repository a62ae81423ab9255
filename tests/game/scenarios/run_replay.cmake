# Plays an input script through the game headless, in a fresh data folder whose
# progress store is set up as the main menu leaves it, and checks the outcome.
#   cmake -DGAME=<emberfrost> -DREPLAY=<file> -DSCENE=<index> -DDATA=<folder>
#         [-DRECEIVER=native] [-DKEY=<progress key> -DVALUE=<expected>] [-DLOG_LINES=a|b]
#         [-DABSENT_LINES=a|b]
#         [-DWIN=1: the replay ends with the level won and nobody died]
#         [-DRECOVERS=1: the replay ends with the level won and nobody died, or with a death]
#         [-DRECORD=1: the replay is recorded, and the recording, played in a fresh
#          folder, has the run's seed and no pointer lines and ends in the same state]
#         -P run_replay.cmake
if(NOT EXISTS "${REPLAY}")
  message(FATAL_ERROR "${REPLAY}: no such input script (every level scene needs its solution and its wrong-way script)")
endif()

# Plays `script` in a fresh ${DATA}; sets end_state to the state the replay ends in.
function(play script)
  file(REMOVE_RECURSE "${DATA}")
  file(MAKE_DIRECTORY "${DATA}")
  file(WRITE "${DATA}/prefs.json"
       "{\"rateOpenMap\": 0, \"itemSkip\": 3, \"saveEasyModeScence\": 1, \"saveNormalModeScence\": 100, \"OpenNormalMode\": 0}\n")
  set(args --headless --scene "${SCENE}" --replay "${script}" --data-dir "${DATA}" ${ARGN})
  if(RECEIVER)
    list(APPEND args --receiver "${RECEIVER}")
  endif()
  execute_process(COMMAND "${GAME}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script}: the game ended with ${rc}\n${out}${err}")
  endif()
  file(READ "${DATA}/emberfrost.log" log)
  string(REGEX MATCH "end of replay: [^\n]*" state "${log}")
  set(end_state "${state}" PARENT_SCOPE)
endfunction()

if(RECORD)
  set(recording "${DATA}.recorded.replay")
  play("${REPLAY}" --record "${recording}")
  set(played "${end_state}")
  file(READ "${recording}" recorded)
  if(NOT recorded MATCHES "\nseed [0-9]+\n")
    message(FATAL_ERROR "${recording}: no seed line, so the recording may draw otherwise\n${recorded}")
  endif()
  if(recorded MATCHES "pointer")
    message(FATAL_ERROR "${recording}: on-screen presses recorded as pointer lines too\n${recorded}")
  endif()
  play("${recording}")
  string(REGEX REPLACE " frame [0-9]+" "" played "${played}")
  string(REGEX REPLACE " frame [0-9]+" "" again "${end_state}")
  if(NOT again STREQUAL played)
    message(FATAL_ERROR "${recording} ends elsewhere than ${REPLAY}:\n${again}\n${played}")
  endif()
else()
  play("${REPLAY}")
endif()

if(KEY)
  file(READ "${DATA}/prefs.json" prefs)
  string(JSON stored ERROR_VARIABLE missing GET "${prefs}" "${KEY}")
  if(missing OR NOT stored EQUAL VALUE)
    message(FATAL_ERROR "${REPLAY}: ${KEY} is '${stored}' after the replay, expected ${VALUE} (the win)\n${prefs}")
  endif()
endif()

file(READ "${DATA}/emberfrost.log" log)
if(WIN)
  if(NOT end_state MATCHES ", deaths 0, .*, won$")
    message(FATAL_ERROR "${REPLAY}: the level is not won without a death\n${end_state}")
  endif()
endif()

if(RECOVERS)
  if(NOT end_state MATCHES ", deaths 0, .*, won$" AND NOT end_state MATCHES ", deaths [1-9]")
    message(FATAL_ERROR "${REPLAY}: the level is neither won nor ended by a death\n${end_state}")
  endif()
endif()

string(REPLACE "|" ";" lines "${LOG_LINES}")
foreach(line IN LISTS lines)
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${REPLAY}: the log lacks \"${line}\"")
  endif()
endforeach()
string(REPLACE "|" ";" lines "${ABSENT_LINES}")
foreach(line IN LISTS lines)
  string(FIND "${log}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${REPLAY}: the log has \"${line}\"")
  endif()
endforeach()
