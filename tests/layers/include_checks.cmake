# Wrong-way includes do not build. Each case puts one file that holds a single include through
# the compiler's preprocessor with the compile command of a layer (its include roots, definitions
# and options). A case marked "refuses" passes only when the compiler could not find that header;
# the cases marked "builds" show that the same check gets through a file the layer may include,
# so a refusal comes from the include roots, not from a broken check.
#
#   layer           header                                expected
set(QX_INCLUDE_CASES
  "qx_platform      platform/forms/controls.h             builds"
  "qx_platform      link/board_link.h                     refuses"
  "qx_platform      app/program.h                         refuses"
  "qx_platform      registers/main_window.h               refuses"
  "qx_platform      front_panel/front_panel.h             refuses"
  "qx_platform      top/app.h                             refuses"
  "qx_link          link/board_link.h                     builds"
  "qx_link          app/program.h                         refuses"
  "qx_link          measure/measure_window.h              refuses"
  "qx_link          words/dps2.h                          refuses"
  "qx_words         words/dps2.h                          builds"
  "qx_words         platform/forms/controls.h             refuses"
  "qx_words         app/program.h                         refuses"
  "qx_core          app/program.h                         builds"
  "qx_core          registers/main_window.h               refuses"
  "qx_core          diagnostics/diag_window.h             refuses"
  "qx_core          top/app.h                             refuses"
  "qx_registers     registers/main_window.h               builds"
  "qx_registers     words/dps2.h                          builds"
  "qx_registers     front_panel/front_panel.h             refuses"
  "qx_registers     measure/measure_window.h              refuses"
  "qx_registers     top/app.h                             refuses"
  "qx_front_panel   front_panel/front_panel.h             builds"
  "qx_front_panel   registers/main_window.h               refuses"
  "qx_front_panel   registers/dps2.h                      refuses"
  "qx_front_panel   diagnostics/compensation_window.h     refuses"
  "qx_measure       measure/measure_window.h              builds"
  "qx_measure       registers/main_window.h               refuses"
  "qx_measure       front_panel/front_panel.h             refuses"
  "qx_diagnostics   diagnostics/diag_window.h             builds"
  "qx_diagnostics   front_panel/dps2_comp_twins.h         refuses"
  "qx_diagnostics   measure/measure_window.h              refuses"
  "qx_diagnostics   registers/main_window.h               refuses"
  "qx_top           top/app.h                             builds"
  "qx_top           support/recording_services.h          refuses"
)

set(QX_INCLUDE_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/include_checks)
foreach(case IN LISTS QX_INCLUDE_CASES)
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
  set(probe ${QX_INCLUDE_CHECKS}/${id}.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "#include \"${header}\"\n")
  # Never built: it is here for its compile command, the layer's own.
  add_library(include_check_${id} OBJECT EXCLUDE_FROM_ALL ${probe})
  set_target_properties(include_check_${id} PROPERTIES AUTOMOC OFF)
  target_link_libraries(include_check_${id} PRIVATE ${layer})
  add_test(NAME layers.${layer}.${expected}.${header}
    COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json -DPROBE=${probe}
            -DHEADER=${header} -DEXPECTED=${expected} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/layers/check_include.cmake)
endforeach()

# No include loop among the files of src/, nor among its units (a header with its .cpp); beside
# them a loop of two headers that the check must find, and a window and its panel whose .cpp files
# include each other's header: no file loop, but a unit loop that the unit check must find.
set(QX_LOOP_CASE ${QX_INCLUDE_CHECKS}/loop)
file(WRITE ${QX_LOOP_CASE}/a/one.h "#pragma once\n#include \"a/two.h\"\n")
file(WRITE ${QX_LOOP_CASE}/a/two.h "#pragma once\n#include \"a/one.h\"\n")
file(WRITE ${QX_LOOP_CASE}/a/three.cpp "#include \"a/one.h\"\n")
set(QX_UNIT_LOOP_CASE ${QX_INCLUDE_CHECKS}/unit_loop)
file(WRITE ${QX_UNIT_LOOP_CASE}/a/words.h "#pragma once\n")
file(WRITE ${QX_UNIT_LOOP_CASE}/a/window.h "#pragma once\nclass Panel;\n")
file(WRITE ${QX_UNIT_LOOP_CASE}/a/window.cpp "#include \"a/window.h\"\n#include \"a/panel.h\"\n")
file(WRITE ${QX_UNIT_LOOP_CASE}/a/panel.h "#pragma once\n#include \"a/words.h\"\n")
file(WRITE ${QX_UNIT_LOOP_CASE}/a/panel.cpp "#include \"a/panel.h\"\n#include \"a/window.h\"\n")
foreach(case "${CMAKE_CURRENT_SOURCE_DIR}/src;OFF;none;src"
             "${QX_LOOP_CASE};OFF;loop;two_headers"
             "${QX_UNIT_LOOP_CASE};OFF;none;window_and_panel"
             "${CMAKE_CURRENT_SOURCE_DIR}/src;ON;none;src_units"
             "${QX_LOOP_CASE};ON;loop;two_headers_units"
             "${QX_UNIT_LOOP_CASE};ON;loop;window_and_panel_units")
  list(GET case 0 root)
  list(GET case 1 units)
  list(GET case 2 expected)
  list(GET case 3 name)
  add_test(NAME layers.include_loops.${expected}.${name}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DUNITS=${units} -DEXPECTED=${expected}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/layers/include_loops.cmake)
endforeach()
