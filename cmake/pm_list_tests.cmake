# Run by CTest (through a test include file) before the tests of a GoogleTest
# binary: lists the binary's tests and writes one CTest entry per test into
# CTEST_FILE. Each entry only reports the test's result from the whole-binary
# run (pm_test_runner run), which is the fixture FIXTURE every entry requires.
# Each entry also comes after the shuffled run (DEPENDS orders, it does not
# require): CTest then starts both runs of every binary before the short
# entries, instead of leaving the shuffled runs to the end.
#
# Names follow CMake's gtest_discover_tests: "Suite.Test", value-parameterised
# "Prefix/Suite.Test/<printed value>", typed "Suite.Test<type>"; a printed
# value that holds raw bytes or an address ("8-byte object <...>", "0x55...")
# would change from run to run, so such a test keeps its index
# ("Prefix/Suite.Test/3"). A name already taken falls back the same way.
#
# Variables: BINARY, RUNNER, RESULTS, FIXTURE, WORKDIR, CTEST_FILE, TIMEOUT, LABELS.

execute_process(
  COMMAND "${BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${BINARY} (${result}):\n${output}${errors}")
endif()

# Brackets and semicolons would break CMake's lists: they travel escaped.
string(REPLACE ";" "@pm_sc@" output "${output}")
string(REPLACE "[" "@pm_osb@" output "${output}")
string(REPLACE "]" "@pm_csb@" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

function(_pm_unescape var text)
  string(REPLACE "@pm_sc@" ";" text "${text}")
  string(REPLACE "@pm_osb@" "[" text "${text}")
  string(REPLACE "@pm_csb@" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

set(guard_open "[==========[")
set(guard_close "]==========]")
set(script "")
set(suite "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^  ")
    # "Suite." / "Prefix/Suite." / "Suite/0.  # TypeParam = int"
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    set(type_param "")
    if(line MATCHES "#.*TypeParam = (.*)$")
      set(type_param "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "/[0-9]+$" "" pretty_suite "${suite}")
    else()
      set(pretty_suite "${suite}")
    endif()
    set(suite_disabled FALSE)
    if(pretty_suite MATCHES "(^|/)DISABLED_")
      set(suite_disabled TRUE)
    endif()
    string(REGEX REPLACE "(^|/)DISABLED_" "\\1" pretty_suite "${pretty_suite}")
    continue()
  endif()
  string(STRIP "${line}" entry)
  string(REGEX REPLACE " +#.*" "" test "${entry}")
  set(pretty_test "${test}")
  if(entry MATCHES "#.*GetParam\\(\\) = (.*)$")
    set(value "${CMAKE_MATCH_1}")
    if(NOT value MATCHES "[0-9]-byte object <" AND NOT value MATCHES "0x[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]")
      string(REGEX REPLACE "/[0-9]+$" "/${value}" pretty_test "${test}")
    endif()
  endif()
  set(disabled ${suite_disabled})
  if(pretty_test MATCHES "^DISABLED_")
    set(disabled TRUE)
  endif()
  string(REGEX REPLACE "^DISABLED_" "" pretty_test "${pretty_test}")
  if(type_param STREQUAL "")
    set(name "${pretty_suite}.${pretty_test}")
  else()
    set(name "${pretty_suite}.${pretty_test}<${type_param}>")
  endif()
  string(MD5 key "${name}")
  if(DEFINED taken_${key})
    set(name "${suite}.${test}")
    set(n 2)
    set(base "${name}")
    string(MD5 key "${name}")
    while(DEFINED taken_${key})
      set(name "${base}#${n}")
      math(EXPR n "${n} + 1")
      string(MD5 key "${name}")
    endwhile()
  endif()
  set(taken_${key} 1)
  _pm_unescape(name "${name}")
  _pm_unescape(full "${suite}.${test}")
  string(APPEND script
    "add_test(${guard_open}${name}${guard_close} \"${RUNNER}\" report \"${RESULTS}\" "
    "${guard_open}${full}${guard_close})\n"
    "set_tests_properties(${guard_open}${name}${guard_close} PROPERTIES "
    "FIXTURES_REQUIRED \"${FIXTURE}\" SKIP_RETURN_CODE 77 WORKING_DIRECTORY \"${WORKDIR}\" "
    "LABELS \"${LABELS}\" DEPENDS \"${FIXTURE}_shuffled\"")
  if(disabled)
    string(APPEND script " DISABLED TRUE")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
