# Build functions shared by every folder.
#
#   pm_add_library(<name> LAYER <layer> [SHARED|STATIC|MODULE]
#                  SOURCES <files...> [LINKS <targets...>] [PRIVATE_LINKS <targets...>])
#   pm_add_tests(<library> SOURCES <files...> [LINKS <targets...>] [DATA_DIR <dir>])
#   pm_add_subsystem(<name> [CORE_LINKS <targets...>] [WINDOW_LINKS <targets...>])
#   pm_add_program(<name> LAYER <layer> SOURCES <files...> [LINKS <targets...>])
#   pm_add_fuzzer(<name> SOURCES <files...> LINKS <targets...> [CORPUS <dir>])
#   pm_add_benchmark(<name> SOURCES <files...> LINKS <targets...>)
#   pm_add_driven_test(<name> SCRIPT <file> NEEDS <targets...> [TIMEOUT <seconds>])
#
# Layers, bottom first; a library links only what its line below allows
# (refused at configure time), and Qt headers appear only in platform_ui and
# window (.ci/check-layers checks the includes):
#   platform     platform_core, platform_gdi, platform_com: no Qt, link only other platform libs
#   platform_ui  platform/qt: Qt allowed, links platform libs
#   core         non-window libraries: no Qt, never link platform_ui or window libraries;
#                they reach message boxes, cursors, help and drawing through the service
#                interfaces of platform_core and the device contexts of platform_gdi
#   window       window libraries and programs: anything below them, Qt allowed

include(GenerateExportHeader)

set(PM_LAYERS platform platform_ui core window)
set(PM_GENERATED_INCLUDE_DIR "${CMAKE_BINARY_DIR}/include")

function(_pm_qt_allowed layer out)
  if(layer STREQUAL "platform_ui" OR layer STREQUAL "window")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# May a target of layer <from> link a target of layer <to>?
function(_pm_link_allowed from to out)
  set(ok FALSE)
  if(from STREQUAL "platform")
    if(to STREQUAL "platform")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "platform_ui")
    if(to STREQUAL "platform" OR to STREQUAL "platform_ui")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "core")
    if(to STREQUAL "platform" OR to STREQUAL "core")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "window")
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

function(_pm_check_layer name layer)
  if(NOT layer IN_LIST PM_LAYERS)
    message(FATAL_ERROR "${name}: LAYER must be one of ${PM_LAYERS}, not '${layer}'")
  endif()
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  if((layer STREQUAL "platform" OR layer STREQUAL "platform_ui") AND NOT rel MATCHES "^platform(/|$)")
    message(FATAL_ERROR "${name}: layer ${layer} belongs under platform/, not ${rel}")
  endif()
endfunction()

# Checks one link now when the target is known, and again at the end of
# configuration for names that only become targets later.
function(_pm_check_link name layer dep)
  if(dep MATCHES "^Qt[0-9]*::")
    _pm_qt_allowed(${layer} qt_ok)
    if(NOT qt_ok)
      message(FATAL_ERROR "${name} (layer ${layer}) may not link Qt (${dep}); "
                          "only platform/qt and window libraries use Qt")
    endif()
    return()
  endif()
  if(TARGET ${dep})
    get_target_property(real ${dep} ALIASED_TARGET)
    if(NOT real)
      set(real ${dep})
    endif()
    get_target_property(dep_layer ${real} PM_LAYER)
    if(dep_layer)
      _pm_link_allowed(${layer} ${dep_layer} ok)
      if(NOT ok)
        message(FATAL_ERROR "${name} (layer ${layer}) may not link ${dep} (layer ${dep_layer})")
      endif()
    endif()
  endif()
endfunction()

function(_pm_check_links_later name layer)
  set_property(GLOBAL APPEND PROPERTY PM_DEFERRED_LINK_CHECKS "${name}|${layer}|${ARGN}")
endfunction()

# Every target that compiles sources carries the project's warning flags
# (_pm_common_options), so that a warning anywhere reaches the build's log;
# and nothing takes a warning away again: no -w, --no-warnings or -Wno-...
# on a target (its own options or those its links hand it), on a directory
# (its options, definitions and compiler flag variables) or on one of a
# target's source files, written plainly, in a generator expression, a
# SHELL: group or a list.
set(PM_WARNING_FLAGS -Wall -Wextra -Woverloaded-virtual -Wsuggest-override)
# PM_WERROR (test.sh sets it) makes every warning fail the compile itself, so
# that no log format, response file or pragma can keep one from the run.
option(PM_WERROR "Treat every compiler warning as an error" OFF)
# Refused beside -w and -Wno-...: -Wno-error (a warning that no longer fails
# the compile) and system include flags, whose folders' headers never warn
# (test.sh also refuses a folder of the tree among the generated -isystem
# flags, however CMake was told of it).
function(_pm_refuse_silencing what options)
  string(JOIN " " text ${options})
  if(text MATCHES "(^|[^A-Za-z0-9_=-])(-w|--no-warnings)($|[^A-Za-z0-9_-])" OR text MATCHES "-Wno-"
     OR text MATCHES "(^|[^A-Za-z0-9_-])(-isystem|--system-header-prefix|-iwithprefix|-idirafter)")
    message(FATAL_ERROR "${what} silences warnings (${text}); "
                        "mend the code the warning is about instead")
  endif()
endfunction()


function(_pm_check_warning_flags dir)
  foreach(prop COMPILE_OPTIONS COMPILE_FLAGS DEFINITIONS COMPILE_DEFINITIONS)
    get_property(dir_options DIRECTORY "${dir}" PROPERTY ${prop})
    _pm_refuse_silencing("the directory ${dir}" "${dir_options}")
  endforeach()
  # add_definitions keeps a flag that is no definition where no property
  # shows it: its calls are read from the folder's own list file.
  if(EXISTS "${dir}/CMakeLists.txt")
    file(STRINGS "${dir}/CMakeLists.txt" added REGEX "add_definitions")
    _pm_refuse_silencing("add_definitions in ${dir}/CMakeLists.txt" "${added}")
  endif()
  foreach(var CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_RELEASE
              CMAKE_CXX_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_MINSIZEREL)
    get_directory_property(value DIRECTORY "${dir}" DEFINITION ${var})
    _pm_refuse_silencing("${var} in ${dir}" "${value}")
  endforeach()
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(handed ${t} INTERFACE_COMPILE_OPTIONS)
    if(handed)
      _pm_refuse_silencing("${t} (to what links it)" "${handed}")
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
      endif()
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(options ${t} COMPILE_OPTIONS)
    foreach(flag IN LISTS PM_WARNING_FLAGS)
      if(NOT options OR NOT "${flag}" IN_LIST options)
        message(FATAL_ERROR "${t} compiles its sources without the project's warning flag ${flag} "
                            "(call _pm_common_options on it)")
      endif()
    endforeach()
    _pm_refuse_silencing("${t}" "${options}")
    get_target_property(flags ${t} COMPILE_FLAGS)
    if(flags)
      _pm_refuse_silencing("${t}" "${flags}")
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${source_dir}/${src}")
      endif()
      foreach(prop COMPILE_OPTIONS COMPILE_FLAGS)
        get_source_file_property(src_options "${src}" TARGET_DIRECTORY ${t} ${prop})
        if(src_options)
          _pm_refuse_silencing("${src} of ${t}" "${src_options}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _pm_check_warning_flags("${sub}")
  endforeach()
endfunction()

# A warning silenced in a source by `#pragma GCC diagnostic ignored` or
# `#pragma clang diagnostic ignored`, turned back from an error by
# `diagnostic warning`, or hidden by marking the file a system header
# (`#pragma GCC system_header`) is refused as the options are, unless it is
# listed here, as "path|warning|why", with the reason it must stay.
set(PM_DELIBERATE_PRAGMAS
    # The error log's test hands the logger malformed formats on purpose, to
    # see that it writes them out instead of reading arguments that are not there.
    "platform/core/tests/errlog_test.cpp|-Wformat|feeds the logger malformed formats on purpose"
    "platform/core/tests/errlog_test.cpp|-Wformat-security|feeds the logger a format that is no literal"
    "platform/core/tests/errlog_test.cpp|-Wformat-extra-args|feeds the logger formats without their arguments")
function(_pm_check_warning_pragmas)
  execute_process(COMMAND grep -rnE --exclude-dir=build --exclude-dir=.git --include=*.h --include=*.hpp
                          --include=*.cpp --include=*.cc --include=*.c --include=*.inc
                          "^[[:space:]]*#[[:space:]]*pragma[[:space:]]+(GCC|clang)[[:space:]]+(diagnostic[[:space:]]+(ignored|warning)|system_header)" .
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE found RESULT_VARIABLE rc)
  if(rc GREATER 1)
    message(FATAL_ERROR "the sources could not be read for warnings silenced by a pragma")
  endif()
  string(REPLACE "\n" ";" found "${found}")
  foreach(hit IN LISTS found)
    if(hit STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "^\\./" "" hit "${hit}")
    string(REGEX MATCH "^[^:]+" path "${hit}")
    string(REGEX MATCH "\"(-W[^\"]*)\"" quoted "${hit}")
    set(warning "${CMAKE_MATCH_1}")
    set(listed FALSE)
    foreach(entry IN LISTS PM_DELIBERATE_PRAGMAS)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 listed_path)
      list(GET parts 1 listed_warning)
      if(path STREQUAL listed_path AND warning STREQUAL listed_warning)
        set(listed TRUE)
      endif()
    endforeach()
    if(NOT listed)
      message(FATAL_ERROR "${hit}: a pragma silences a warning; mend the code the warning is about "
                          "(or list it with its reason in PM_DELIBERATE_PRAGMAS, cmake/ProcessModeller.cmake)")
    endif()
  endforeach()
endfunction()

function(_pm_final_link_checks)
  _pm_check_warning_flags("${CMAKE_SOURCE_DIR}")
  _pm_check_warning_pragmas()
  get_property(checks GLOBAL PROPERTY PM_DEFERRED_LINK_CHECKS)
  foreach(entry IN LISTS checks)
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts name layer)
    foreach(dep IN LISTS parts)
      _pm_check_link(${name} ${layer} ${dep})
    endforeach()
  endforeach()
endfunction()

if(NOT PM_FINAL_CHECKS_DEFERRED)
  set(PM_FINAL_CHECKS_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _pm_final_link_checks)
endif()

# Beside -Wall and -Wextra: a member that hides a base's virtual and an
# override without its word warn (and a warning fails the run), so a virtual
# meant to override cannot silently start a new one. .ci/check-virtuals
# refuses the shape these let through (a new virtual beside the base's,
# brought in with a using-declaration).
function(_pm_common_options target)
  target_compile_options(${target} PRIVATE ${PM_WARNING_FLAGS})
  if(PM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC
    "$<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>"
    "$<BUILD_INTERFACE:${PM_GENERATED_INCLUDE_DIR}>")
endfunction()

function(pm_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SHARED;STATIC;MODULE" "LAYER"
                        "SOURCES;LINKS;PRIVATE_LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_LAYER)
    message(FATAL_ERROR "pm_add_library(${name}): LAYER is required")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "pm_add_library(${name}): SOURCES is required")
  endif()
  _pm_check_layer(${name} ${ARG_LAYER})

  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  elseif(ARG_MODULE)
    set(kind MODULE)
  endif()

  add_library(${name} ${kind} ${ARG_SOURCES})
  add_library(pm::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    PM_LAYER ${ARG_LAYER}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  _pm_common_options(${name})

  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${upper}_API
    EXPORT_FILE_NAME "${PM_GENERATED_INCLUDE_DIR}/${name}_export.h")
  if(kind STREQUAL "STATIC")
    target_compile_definitions(${name} PUBLIC ${upper}_STATIC_DEFINE)
  endif()

  foreach(dep IN LISTS ARG_LINKS ARG_PRIVATE_LINKS)
    _pm_check_link(${name} ${ARG_LAYER} ${dep})
  endforeach()
  _pm_check_links_later(${name} ${ARG_LAYER} ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
endfunction()

function(pm_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LAYER" "SOURCES;LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_program(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_LAYER OR NOT ARG_SOURCES)
    message(FATAL_ERROR "pm_add_program(${name}): LAYER and SOURCES are required")
  endif()
  _pm_check_layer(${name} ${ARG_LAYER})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PM_LAYER ${ARG_LAYER})
  _pm_common_options(${name})
  foreach(dep IN LISTS ARG_LINKS)
    _pm_check_link(${name} ${ARG_LAYER} ${dep})
  endforeach()
  _pm_check_links_later(${name} ${ARG_LAYER} ${ARG_LINKS})
  if(ARG_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  endif()
endfunction()

# Runs the tests of a GoogleTest binary through pm_test_runner, once per
# order (a large binary's shuffled run in a few processes side by side, see
# PM_TEST_SHARDS):
#   <bin>           runs every test in file order (the fixture <bin>), the
#                   whole binary in one process (in blocks of whole suites,
#                   a long suite cut, where it sets PM_TEST_PARTS), and keeps each test's
#                   result and output;
#   <one per test>  reports that test's result from the run (the names
#                   CTest shows, listed from the binary when CTest starts);
#   <bin>_exit      the run's processes as a whole: exit status, sanitizer
#                   reports outside any test;
#   <bin>_shuffled  every test again, in shuffled order (label "shuffled"),
#                   so that a test that depends on another's leftovers fails.
# A crash or hang costs only the test during which it happens: the runner
# goes on with the rest in a new process.
option(PM_PRECOMPILED_HEADERS
       "Precompile GoogleTest, common standard headers and (window tests) Qt in the test binaries" OFF)
set(PM_TEST_TIMEOUT 300 CACHE STRING "Seconds one test of a test binary may take")
# A large binary's run goes in parts side by side, so that it does not hold
# up the end of the test run alone (PM_TEST_PARTS: see _pm_register_gtest).
set(PM_TEST_SHARDS 4 CACHE STRING "Most parts one run of a test binary is split into")
set(PM_TEST_SOURCES_PER_PART 5 CACHE STRING "Test sources of a binary per part of its runs")
set(PM_TEST_BINARY_TIMEOUT 2400 CACHE STRING "Seconds one whole run of a test binary may take")
option(PM_TEST_IN_ORDER_WHOLE
       "Run each test binary's file-order run in one process (off: in blocks side by side)" ON)
#   Every entry carries the labels <bin> and "window" or "core" by the
#   library's layer, so that a run can pick binaries (ctest -L).
#   Without timings of an earlier run CTest starts the entries of higher COST
#   first: the binary's number of sources stands in for its run time, so that
#   the long runs do not queue up at the end.
function(_pm_register_gtest tests layer cost)
  if(NOT TARGET pm_test_runner)
    add_executable(pm_test_runner "${CMAKE_SOURCE_DIR}/platform/core/testing/test_runner.cpp")
    # A small tool started once per test: no sanitizers needed in it.
    set_property(TARGET pm_test_runner PROPERTY COMPILE_OPTIONS -O1 ${PM_WARNING_FLAGS})
    set_property(TARGET pm_test_runner PROPERTY LINK_OPTIONS "")
    set_property(TARGET pm_test_runner PROPERTY LINK_LIBRARIES "")
    find_package(Threads REQUIRED)
    target_link_libraries(pm_test_runner PRIVATE Threads::Threads)
  endif()
  add_dependencies(${tests} pm_test_runner)
  if(layer STREQUAL "platform_ui" OR layer STREQUAL "window")
    set(kind window)
    # Every window-level test binary, for a build that makes only those.
    if(NOT TARGET pm_window_tests)
      add_custom_target(pm_window_tests)
    endif()
    add_dependencies(pm_window_tests ${tests})
  else()
    set(kind core)
  endif()
  set(labels "${tests};${kind}")
  # One part per PM_TEST_SOURCES_PER_PART sources, at most PM_TEST_SHARDS.
  math(EXPR shards "${cost} / ${PM_TEST_SOURCES_PER_PART}")
  if(shards LESS 1)
    set(shards 1)
  elseif(shards GREATER PM_TEST_SHARDS)
    set(shards ${PM_TEST_SHARDS})
  endif()
  # A folder whose tests are few but long sets PM_TEST_PARTS before it adds
  # them: its binary's runs go in that many parts.
  if(PM_TEST_PARTS)
    set(shards ${PM_TEST_PARTS})
  endif()
  # The parts rarely end together: CTest books half their processes, so that
  # other entries fill the cores a finished part leaves.
  math(EXPR processors "(${shards} + 1) / 2")
  set(runner "$<TARGET_FILE:pm_test_runner>")
  set(results "${CMAKE_CURRENT_BINARY_DIR}/${tests}_results")
  # The run that keeps each test's result goes in file order: the whole
  # binary in one process (PM_TEST_IN_ORDER_WHOLE), or in blocks of whole
  # suites side by side where the binary sets PM_TEST_PARTS (a few long
  # tests whose run in one process would outlast the rest of the test run).
  # A test that fails only after the tests its file puts before it fails
  # here, and the shuffled run below keeps it apart from them. A whole run
  # is the binary's longest entry: it starts first.
  if(PM_TEST_IN_ORDER_WHOLE AND NOT PM_TEST_PARTS)
    set(in_order_shards 1)
    set(in_order_processors 1)
    math(EXPR in_order_cost "${cost} * 4")
  else()
    set(in_order_shards ${shards})
    set(in_order_processors ${processors})
    set(in_order_cost ${cost})
  endif()
  add_test(NAME ${tests}
           COMMAND ${runner} run --results "${results}" --in-order --test-timeout ${PM_TEST_TIMEOUT}
                   --shards ${in_order_shards} $<TARGET_FILE:${tests}>
           WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${tests} PROPERTIES FIXTURES_SETUP ${tests}
                       TIMEOUT ${PM_TEST_BINARY_TIMEOUT} LABELS "${labels}" COST ${in_order_cost}
                       PROCESSORS ${in_order_processors})
  add_test(NAME ${tests}_exit COMMAND ${runner} report "${results}" .process)
  set_tests_properties(${tests}_exit PROPERTIES FIXTURES_CLEANUP ${tests} LABELS "${labels}")
  add_test(NAME ${tests}_shuffled
           COMMAND ${runner} run --strict --test-timeout ${PM_TEST_TIMEOUT} --shards ${shards}
                   $<TARGET_FILE:${tests}> --gtest_shuffle --gtest_random_seed=${PM_TEST_SHUFFLE_SEED}
           WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${tests}_shuffled PROPERTIES TIMEOUT ${PM_TEST_BINARY_TIMEOUT}
                       LABELS "${labels};shuffled" COST ${cost}
                       PROCESSORS ${processors})

  # The per-test entries, listed from the binary whenever it is newer than
  # the list.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${tests}_list.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${tests}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${tests}>\")
  if(NOT EXISTS \"${list_file}\" OR
     NOT \"${list_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${tests}>\" OR
     NOT \"${list_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"${list_file}\" IS_NEWER_THAN \"${CMAKE_SOURCE_DIR}/cmake/pm_list_tests.cmake\")
    set(BINARY \"$<TARGET_FILE:${tests}>\")
    set(RUNNER \"$<TARGET_FILE:pm_test_runner>\")
    set(RESULTS \"${results}\")
    set(FIXTURE \"${tests}\")
    set(WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(CTEST_FILE \"${list_file}\")
    set(LABELS \"${tests};${kind}\")
    set(TIMEOUT 60)
    include(\"${CMAKE_SOURCE_DIR}/cmake/pm_list_tests.cmake\")
  endif()
  include(\"${list_file}\")
else()
  add_test(${tests}_NOT_BUILT ${tests}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# One GoogleTest binary per library, <lib>_tests, discovered by CTest.
# PM_TEST_DATA_DIR names the tests' data folder (<lib folder>/tests/data
# unless DATA_DIR says otherwise).
function(pm_add_tests lib)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DATA_DIR" "SOURCES;LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_tests(${lib}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT PM_TESTS)
    return()
  endif()
  if(NOT TARGET ${lib})
    message(FATAL_ERROR "pm_add_tests(${lib}): no such library")
  endif()
  get_target_property(layer ${lib} PM_LAYER)
  set(tests ${lib}_tests)
  # The shared test main is compiled into each binary; the binary's data
  # folder comes from a generated source of its own.
  add_executable(${tests} ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/platform/core/testing/test_main.cpp")
  # Tests of window code run under one offscreen Qt application.
  if(layer STREQUAL "platform_ui" OR layer STREQUAL "window")
    target_sources(${tests} PRIVATE "${CMAKE_SOURCE_DIR}/platform/qt/testing/qt_test_env.cpp")
  endif()
  _pm_common_options(${tests})
  if(PM_PRECOMPILED_HEADERS)
    set(pch <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <functional>
            <filesystem> <map> <algorithm>)
    if(layer STREQUAL "platform_ui" OR layer STREQUAL "window")
      list(APPEND pch <QApplication> <QWidget> <QDialog> <QImage> <QKeyEvent> <QMouseEvent>)
    endif()
    target_precompile_headers(${tests} PRIVATE ${pch})
  endif()
  foreach(dep IN LISTS ARG_LINKS)
    _pm_check_link(${tests} ${layer} ${dep})
  endforeach()
  target_link_libraries(${tests} PRIVATE ${lib} ${ARG_LINKS} GTest::gmock)
  if(NOT ARG_DATA_DIR)
    set(ARG_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  # The folder goes into one generated file, not into every source's flags:
  # an absolute path among the flags would keep the compiler cache from
  # serving the binary's sources to another clone of the project.
  set(data_dir_src "${CMAKE_CURRENT_BINARY_DIR}/${tests}_data_dir.cpp")
  file(GENERATE OUTPUT "${data_dir_src}" CONTENT
       "namespace pm::test { extern const char* const kTestDataDir; const char* const kTestDataDir = \"${ARG_DATA_DIR}\"; }\n")
  target_sources(${tests} PRIVATE "${data_dir_src}")
  list(LENGTH ARG_SOURCES cost)
  _pm_register_gtest(${tests} ${layer} ${cost})
endfunction()

# A libFuzzer target. In a clang PM_FUZZ build it is a real fuzzer and CTest
# runs it briefly from its corpus; in ordinary builds it is linked with a
# driver that replays every corpus file, so the corpus runs under the
# sanitizers with the unit tests.
function(pm_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "CORPUS" "SOURCES;LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_fuzzer(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  endif()
  if(PM_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}_work")
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                     $<TARGET_FILE:${name}> -max_total_time=${PM_FUZZ_SECONDS}
                     -timeout=10 -rss_limit_mb=2048 ${work} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
    file(MAKE_DIRECTORY ${work})
    add_dependencies(pm_fuzzers ${name})
  elseif(PM_TESTS)
    add_executable(${name} ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
    add_test(NAME ${name}_corpus COMMAND ${name} ${ARG_CORPUS})
  else()
    return()
  endif()
  _pm_common_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# A Google Benchmark program. Test builds run each benchmark once as a smoke
# test; figures come from an optimised build without sanitizers.
function(pm_add_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_benchmark(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  # Without PM_BENCHMARKS the benchmark library need not be installed.
  if(NOT PM_BENCHMARKS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  _pm_common_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark_main)
  if(PM_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
  endif()
endfunction()

# A script that starts the real programs under an X server and drives them
# with xdotool, run by cmake/run_driven.sh on a private Xvfb with openbox
# (label "driven"). The script is given the build's bin folder, the display
# and an output folder under the build tree, and fails by its exit status, a
# "FAILED:" line or a sanitizer report. NEEDS names the programs it starts;
# they are built by the whole build.
function(pm_add_driven_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SCRIPT;TIMEOUT" "NEEDS")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SCRIPT)
    message(FATAL_ERROR "pm_add_driven_test(${name}): SCRIPT missing or unknown arguments")
  endif()
  if(NOT PM_TESTS)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 240)
  endif()
  foreach(target IN LISTS ARG_NEEDS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "pm_add_driven_test(${name}): no target ${target}")
    endif()
  endforeach()
  add_test(NAME driven_${name}
           COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/run_driven.sh"
                   "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT}" "${CMAKE_BINARY_DIR}/bin"
                   "${CMAKE_BINARY_DIR}/driven/${name}")
  set_tests_properties(driven_${name} PROPERTIES LABELS "driven" TIMEOUT ${ARG_TIMEOUT}
                       PROCESSORS 2 COST 1000)
endfunction()

# Resources of a library, compiled at build time from a script beside it
# (format: platform/core/rescomp/README.md):
#
#   pm_add_resources(<target> <script.rc> [MODULE <name>])
#
# The generated source attaches the resources to the module <name> (default:
# the target's name) when the library is loaded. The script is compiled again
# when it or any file it names or includes changes.
function(pm_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "MODULE" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_resources(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "pm_add_resources(${target}): no such target")
  endif()
  if(NOT ARG_MODULE)
    set(ARG_MODULE ${target})
  endif()
  get_filename_component(abs "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(stem "${abs}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND platform_rescomp "${abs}" "${out}" --module "${ARG_MODULE}" --depfile "${out}.d"
    DEPENDS platform_rescomp "${abs}"
    DEPFILE "${out}.d"
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

# One subsystem of the main program, called from modelstudio/<name>/:
#
#   pm_add_subsystem(<name> [CORE_LINKS <targets...>] [WINDOW_LINKS <targets...>])
#
# core/*.cpp become the Qt-free static library <name>_core (layer core) with
# its tests in core/tests/ (<name>_core_tests); *.cpp of the folder become the
# window library <name> (layer window, Qt Widgets), which links <name>_core,
# with its tests in tests/ (<name>_tests). Either part may be missing. Both
# link the libraries every subsystem stands on; CORE_LINKS and WINDOW_LINKS
# add others (the lower subsystems they use). The main program links every
# library made here.
function(pm_add_subsystem name)
  # CORE_INTO: the core sources join another subsystem's core library (two
  # cores that call each other are one library); ${name}_core then stands
  # for that library.
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "CORE_INTO" "CORE_LINKS;WINDOW_LINKS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pm_add_subsystem(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  set(core_base procdata metaregistry basicutil keylists uiresources
                platform_core platform_gdi platform_com)
  file(GLOB core_sources CONFIGURE_DEPENDS "${dir}/core/*.cpp")
  file(GLOB window_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT core_sources AND NOT window_sources)
    message(FATAL_ERROR "pm_add_subsystem(${name}): no sources in ${dir} or ${dir}/core")
  endif()
  set(made)
  if(core_sources AND ARG_CORE_INTO)
    if(NOT TARGET ${ARG_CORE_INTO})
      message(FATAL_ERROR "pm_add_subsystem(${name}): no core library ${ARG_CORE_INTO}")
    endif()
    target_sources(${ARG_CORE_INTO} PRIVATE ${core_sources})
    set(into_links ${ARG_CORE_LINKS})
    list(REMOVE_ITEM into_links ${ARG_CORE_INTO})
    foreach(dep IN LISTS into_links)
      _pm_check_link(${ARG_CORE_INTO} core ${dep})
    endforeach()
    target_link_libraries(${ARG_CORE_INTO} PUBLIC ${into_links})
    add_library(${name}_core INTERFACE)
    target_link_libraries(${name}_core INTERFACE ${ARG_CORE_INTO})
    set_property(TARGET ${name}_core PROPERTY PM_LAYER core)
    file(GLOB core_tests CONFIGURE_DEPENDS "${dir}/core/tests/*.cpp")
    if(core_tests)
      pm_add_tests(${name}_core SOURCES ${core_tests} DATA_DIR "${dir}/core/tests/data")
    endif()
    list(APPEND made ${name}_core)
  elseif(core_sources)
    pm_add_library(${name}_core LAYER core STATIC
      SOURCES ${core_sources}
      LINKS ${ARG_CORE_LINKS} ${core_base})
    file(GLOB core_tests CONFIGURE_DEPENDS "${dir}/core/tests/*.cpp")
    if(core_tests)
      pm_add_tests(${name}_core SOURCES ${core_tests} DATA_DIR "${dir}/core/tests/data")
    endif()
    list(APPEND made ${name}_core)
  endif()
  if(window_sources)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
    set(core_part)
    if(core_sources)
      set(core_part ${name}_core)
    endif()
    pm_add_library(${name} LAYER window STATIC
      SOURCES ${window_sources}
      LINKS ${core_part} ${ARG_WINDOW_LINKS} ${ARG_CORE_LINKS} uikit uicontrols procdata_ui
            platform_ui ${core_base} Qt6::Widgets)
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
    file(GLOB window_tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
    if(window_tests)
      pm_add_tests(${name} SOURCES ${window_tests})
    endif()
    list(APPEND made ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY PM_STUDIO_LIBRARIES ${made})
endfunction()
