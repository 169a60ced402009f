# cmake -DLUPDATE=... -DSOURCE=<repository> -DOUTPUT=<folder> -DMINIMUM=<count>
#       -P lupdate_check.cmake
# Runs Qt Linguist's lupdate over ui/ as a translator would, and fails when
# it finds fewer than MINIMUM texts, warns about a call it cannot read, or
# finds a text outside the windows' own contexts.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(
  COMMAND ${LUPDATE} -I ${SOURCE} -no-obsolete -locations none ${SOURCE}/ui
          -ts ${OUTPUT}/velgora.ts
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${output}${errors}")
endif()
# lupdate tells the calls it cannot read on its error output.
string(REGEX MATCHALL "[^\n]*(Cannot|cannot|unknown|Discarding)[^\n]*" warnings "${errors}")
if(warnings)
  list(JOIN warnings "\n" warnings)
  message(FATAL_ERROR "lupdate warns:\n${warnings}")
endif()
file(READ ${OUTPUT}/velgora.ts ts)
string(REGEX MATCHALL "<message>" messages "${ts}")
list(LENGTH messages count)
string(REGEX MATCHALL "<name>[^<]*</name>" contexts "${ts}")
string(REGEX REPLACE "</?name>" "" contexts "${contexts}")
message(STATUS "lupdate found ${count} texts in the contexts ${contexts}")
if(count LESS MINIMUM)
  message(FATAL_ERROR "lupdate found ${count} texts, fewer than ${MINIMUM}")
endif()
foreach(context IN LISTS contexts)
  if(NOT context MATCHES "^(Frm[A-Za-z]+|CanopyDrawing|FamilyPieceDrawing|DescentPlot|DesignDocument|Printing|Tooltips)$")
    message(FATAL_ERROR "lupdate found texts in the context ${context}")
  endif()
endforeach()
