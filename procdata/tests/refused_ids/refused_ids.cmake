# Runs as a test (cmake -P): compiles SOURCE as it stands, which must build,
# and once for each case 1 to CASES with -DPM_REFUSED=<case>, which must fail
# on the id handed over: the compiler must say it cannot convert it to, or
# find no function or operator taking, the kind the call expects (EXPECTED,
# a type name).
# Any other failure (a missing header, a typo) fails the test too. INCLUDES
# (optional, folders joined by "|") are the system folders of the libraries
# the source's headers use.
foreach(var CXX SOURCE CASES EXPECTED ROOT GENERATED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "refused_ids.cmake: ${var} not given")
  endif()
endforeach()
set(flags -std=c++20 -fsyntax-only -fPIC -Wall -Wextra -Werror -I${ROOT} -I${GENERATED})
if(DEFINED INCLUDES AND NOT INCLUDES STREQUAL "")
  string(REPLACE "|" ";" folders "${INCLUDES}")
  list(REMOVE_DUPLICATES folders)
  # The tree's own folders stay ordinary ones, so that their warnings count;
  # the compiler's own folder keeps its place in the search order.
  list(REMOVE_ITEM folders "${ROOT}" "${GENERATED}" "/usr/include")
  foreach(folder ${folders})
    list(APPEND flags -isystem ${folder})
  endforeach()
endif()
execute_process(COMMAND ${CXX} ${flags} ${SOURCE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the accepted uses do not build:\n${err}")
endif()
set(failed "")
foreach(n RANGE 1 ${CASES})
  execute_process(COMMAND ${CXX} ${flags} -DPM_REFUSED=${n} ${SOURCE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    list(APPEND failed "case ${n} builds")
  elseif(NOT err MATCHES "error: (cannot convert|could not convert|converting to|no matching function|no match for|invalid (user-defined )?conversion)[^\n]*${EXPECTED}"
         AND NOT (err MATCHES "error: no matching function"
                  AND err MATCHES "no known conversion for argument [0-9]+ from [^\n]* to [^\n]*${EXPECTED}"))
    list(APPEND failed "case ${n} fails for another reason:\n${err}")
  endif()
endforeach()
if(failed)
  string(JOIN "\n" text ${failed})
  message(FATAL_ERROR "${text}")
endif()
