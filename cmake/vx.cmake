# Helpers shared by every folder's CMakeLists.txt.

# vx_library(<name> [GUI] SOURCES <files...> [DEPS <targets...>])
# A static library with its folder as public include directory.
# GUI libraries are skipped when VX_GUI is off.
function(vx_library name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;DEPS" ${ARGN})
  if(A_GUI AND NOT VX_GUI)
    return()
  endif()
  if(NOT A_SOURCES)
    # A folder whose code is still to come: an empty library keeps links working.
    set(A_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${A_SOURCES} "")
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${VX_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_GUI)
    target_link_libraries(${name} PUBLIC ${wxWidgets_LIBRARIES})
  endif()
endfunction()

# vx_test(<name> headless|gui SOURCES <files...> [DEPS <targets...>])
# One GoogleTest program, registered with CTest under its label, built with
# warnings as errors. GUI tests run under an X server of their own
# (xvfb-run) and leave
# the toolkit's own leaks to a LeakSanitizer suppression list.
function(vx_test name label)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(label STREQUAL "gui" AND NOT VX_GUI)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  if(label STREQUAL "gui")
    # The toolkit's warnings and criticals fail the program (see
    # tests/platform/VxToolkitLog.h).
    target_link_libraries(${name} PRIVATE vx_gui_test_x11 vx_gui_test_log)
  endif()
  # Shared test helpers (tests/platform) are found by name from every folder.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform)
  # A warning in a test is an error: a literal the compiler reads otherwise
  # than it was meant (a hex escape that runs on, a narrowing constant) makes
  # a check compare the wrong values and pass on nothing.
  target_compile_options(${name} PRIVATE -Werror)
  # g++ 12 at -O2/-O3 reports `"literal" + std::string(...)` inside
  # libstdc++'s basic_string::insert as a memcpy of more than 2^63 bytes
  # (-Wstringop-overflow, -Warray-bounds; GCC bug 105651). Those false
  # positives stopped the Release build of the tests; they are left out of
  # the test programs only, whose warnings are errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  target_compile_definitions(${name} PRIVATE VX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES VX_TEST_LABEL ${label})
  # Every headless program under one target, so that a build can make them
  # without the GUI programs (the Release tree of the test command).
  if(label STREQUAL "headless")
    if(NOT TARGET vx_headless_tests)
      add_custom_target(vx_headless_tests)
    endif()
    add_dependencies(vx_headless_tests ${name})
  endif()
  vx_test_pch(${name} ${label})
  vx_add_ctest_entry(${name} ${name} ${label})
endfunction()

# vx_test_pch(<program> headless|gui)
# Test programs share one precompiled header per label: GoogleTest (and, for
# GUI programs, the toolkit's common headers) is parsed once per build
# instead of once per program. The first program of a label makes it; the
# others reuse it (all test programs are built with the same flags, which a
# reused header requires; GCC warns through -Winvalid-pch otherwise).
function(vx_test_pch name label)
  get_property(first GLOBAL PROPERTY VX_TEST_PCH_${label})
  if(first)
    target_precompile_headers(${name} REUSE_FROM ${first})
    return()
  endif()
  set_property(GLOBAL PROPERTY VX_TEST_PCH_${label} ${name})
  set(headers <gtest/gtest.h> <filesystem> <fstream> <string> <vector>)
  if(label STREQUAL "gui")
    list(APPEND headers <wx/wx.h> <wx/uiaction.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# vx_take_display(<variable>): the X server number of the next GUI entry.
function(vx_take_display var)
  get_property(display GLOBAL PROPERTY VX_NEXT_TEST_DISPLAY)
  if(NOT display)
    set(display 140)
  endif()
  math(EXPR next "${display} + 3")
  set_property(GLOBAL PROPERTY VX_NEXT_TEST_DISPLAY ${next})
  set(${var} ${display} PARENT_SCOPE)
endfunction()

# vx_add_screen_entry(<entry> <width>x<height> PLAIN|BESIDE_WM <program> [<program arguments>...])
# A GUI entry on an X server of its own with a screen of the given size,
# with openbox beside the program where BESIDE_WM says so (through
# tests/platform/run_beside_wm.sh). An entry that runs no case fails, so a
# renamed case cannot slip out of the run.
function(vx_add_screen_entry entry screen wm program)
  vx_take_display(display)
  set(runner)
  if(wm STREQUAL "BESIDE_WM")
    set(runner ${CMAKE_SOURCE_DIR}/tests/platform/run_beside_wm.sh)
  endif()
  add_test(NAME ${entry}
           COMMAND xvfb-run -a -n ${display} -s "-screen 0 ${screen}x24 -nolisten tcp"
                   ${runner} $<TARGET_FILE:${program}> --gtest_brief=1 ${ARGN})
  set_tests_properties(${entry} PROPERTIES LABELS gui TIMEOUT 1800
    FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran"
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;NO_AT_BRIDGE=1;GDK_BACKEND=x11;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-gui.supp:print_suppressions=0")
endfunction()

# vx_add_desktop_entry(<entry> <width>x<height> <font dpi or 0> <scale> <program> [<program arguments>...])
# A GUI entry on an X server of its own set up as a user's desktop is: the
# fonts' resolution as the X resource Xft.dpi (0 for none) and the toolkit's
# window scale (GDK_SCALE), through tests/platform/run_on_desktop.sh, which
# tells the program both. The server keeps its resources between clients
# (-noreset). An entry that runs no case fails.
function(vx_add_desktop_entry entry screen dpi scale program)
  vx_take_display(display)
  add_test(NAME ${entry}
           COMMAND xvfb-run -a -n ${display} -s "-screen 0 ${screen}x24 -nolisten tcp -noreset"
                   ${CMAKE_SOURCE_DIR}/tests/platform/run_on_desktop.sh ${dpi} ${scale}
                   $<TARGET_FILE:${program}> --gtest_brief=1 ${ARGN})
  set_tests_properties(${entry} PROPERTIES LABELS gui TIMEOUT 1800
    FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran"
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;NO_AT_BRIDGE=1;GDK_BACKEND=x11;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-gui.supp:print_suppressions=0")
endfunction()

# vx_add_ctest_entry(<entry> <program> headless|gui [<program arguments>...])
# Registers one ctest entry that runs <program>: GUI programs under an X
# server of their own (keyboard focus, the clipboard and screen captures are
# global to one server, so GUI programs run side by side only this way).
# Server numbers start apart per entry; -a moves on to a free one when
# another program holds that number.
function(vx_add_ctest_entry entry name label)
  if(label STREQUAL "gui")
    vx_take_display(vx_display)
    add_test(NAME ${entry} COMMAND xvfb-run -a -n ${vx_display} -s "-screen 0 1600x1200x24 -nolisten tcp"
                                   $<TARGET_FILE:${name}> --gtest_brief=1 ${ARGN})
  else()
    add_test(NAME ${entry} COMMAND ${name} --gtest_brief=1 ${ARGN})
  endif()
  set(env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(label STREQUAL "gui")
    list(APPEND env "NO_AT_BRIDGE=1" "GDK_BACKEND=x11"
         "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-gui.supp:print_suppressions=0")
  endif()
  # The time-out only ends a program that hangs (a dialog nothing answers
  # fails its test within 120 s by itself). It is far above any sound run: the
  # longest programs take about four minutes on an idle machine and several
  # times that beside three busy loops per core and the other test programs.
  set_tests_properties(${entry} PROPERTIES LABELS ${label} ENVIRONMENT "${env}" TIMEOUT 1800)
endfunction()

# vx_test_serial(<program> <gtest filter>)
# Cases that bound a time, or drive real dialogs with timed key presses, fail
# when other tests load the cores. They run as an entry of their own,
# <program>_serial, which ctest runs with no other test beside it; the
# program's main entry leaves them out. An entry that runs
# no case fails, so a renamed case cannot slip out of the run.
function(vx_test_serial name filter)
  if(NOT TARGET ${name})
    return()
  endif()
  get_target_property(label ${name} VX_TEST_LABEL)
  vx_add_ctest_entry(${name}_serial ${name} ${label} --gtest_filter=${filter})
  set_tests_properties(${name}_serial PROPERTIES RUN_SERIAL TRUE
                       FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${filter}")
endfunction()

# vx_test_cases(<program> <gtest suite> <case>...)
# Cases that each drive the real program through many dialogs beside a
# window manager run as entries of their own, <program>.<case>, so that the
# test command's time limit holds for each case, not for their sum: on a
# loaded machine five such cases together outlast the limit although none of
# them waits for nothing, and the entry was ended as if it hung, without a
# word of which case ran. The program's main entry runs its other cases. An
# entry that runs no case fails, so a renamed case cannot slip out of the
# run.
function(vx_test_cases name suite)
  if(NOT TARGET ${name})
    return()
  endif()
  get_target_property(label ${name} VX_TEST_LABEL)
  set(own "")
  foreach(case IN LISTS ARGN)
    vx_add_ctest_entry(${name}.${case} ${name} ${label} --gtest_filter=${suite}.${case})
    set_tests_properties(${name}.${case} PROPERTIES FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran")
    list(APPEND own ${suite}.${case})
  endforeach()
  list(JOIN own ":" own)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${own}")
endfunction()

# vx_embed(<target> <symbol> <files...>)
# Embeds data files byte for byte into <target>. The generated source defines
#   const VxEmbeddedFile* <symbol>(std::size_t& count)
# (see lib/core/VxEmbedded.h) listing the files by base name in the order given.
function(vx_embed target symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}_embedded.cpp)
  set(files "")
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSYMBOL=${symbol} "-DFILES=${files_arg}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/lib/core)
endfunction()

# vx_fuzz(<name> SOURCES <files...> [DEPS <targets...>] [CORPUS <dir>])
# A libFuzzer target (clang only). The test command runs every target listed
# in <build>/fuzz-targets.txt briefly on its seed corpus.
function(vx_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  if(NOT A_CORPUS)
    set(A_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${CMAKE_BINARY_DIR}/fuzzers/${name}|${A_CORPUS}\n")
endfunction()

# vx_tests_from_glob(DEPS <targets...> [GUI_DEPS <targets...>])
# Every test_*.cpp in the current folder becomes a headless test program of
# its own, every gui_*.cpp a GUI test program (test_<folder>_<stem>).
function(vx_tests_from_glob)
  cmake_parse_arguments(A "" "" "DEPS;GUI_DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB headless CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(f IN LISTS headless)
    get_filename_component(stem ${f} NAME_WE)
    string(REGEX REPLACE "^test_" "" stem ${stem})
    vx_test(test_${folder}_${stem} headless SOURCES ${f} DEPS ${A_DEPS})
  endforeach()
  file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui_*.cpp)
  foreach(f IN LISTS gui)
    get_filename_component(stem ${f} NAME_WE)
    string(REGEX REPLACE "^gui_" "" stem ${stem})
    vx_test(gui_${folder}_${stem} gui SOURCES ${f} DEPS ${A_DEPS} ${A_GUI_DEPS})
  endforeach()
endfunction()

# vx_test_cost(<seconds> <entries...>)
# Long-running entries, with their rough run time: ctest starts the costliest
# entries first (when it has no times of its own from an earlier run), so
# that no long program starts last and leaves the other cores idle.
function(vx_test_cost seconds)
  foreach(t IN LISTS ARGN)
    if(TEST ${t})
      set_tests_properties(${t} PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()
