# One include case: runs the preprocessor on PROBE with the compile command the build has for it
# (what an include finds is settled there) and tells whether the layer "builds" it or "refuses" it
# for want of HEADER.
#   cmake -DCOMMANDS=<compile_commands.json> -DPROBE=<file> -DHEADER=<header> -DEXPECTED=builds|refuses
#         -P check_include.cmake
file(READ ${COMMANDS} commands)
string(FIND "${commands}" "\"file\": \"${PROBE}\"" at)
if(at LESS 0)
  message(FATAL_ERROR "${PROBE} has no compile command in ${COMMANDS}")
endif()
string(SUBSTRING "${commands}" 0 ${at} before)
string(FIND "${before}" "{" open REVERSE)
string(SUBSTRING "${commands}" ${open} -1 entry)
string(FIND "${entry}" "}" close)
math(EXPR length "${close} + 1")
string(SUBSTRING "${entry}" 0 ${length} entry)
string(JSON command GET "${entry}" command)
string(JSON directory GET "${entry}" directory)
separate_arguments(command UNIX_COMMAND "${command}")
# Nothing is written into the build tree.
list(FIND command "-o" o)
if(o GREATER_EQUAL 0)
  math(EXPR target "${o} + 1")
  list(REMOVE_AT command ${target})
  list(INSERT command ${target} ${PROBE}.i)
endif()

execute_process(COMMAND ${command} -E WORKING_DIRECTORY ${directory}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE "." "\\." header_rx "${HEADER}")
# GCC: "<header>: No such file or directory"; Clang: "'<header>' file not found".
if(out MATCHES "fatal error: '?${header_rx}'?:? (No such file or directory|file not found)")
  set(result refuses)
elseif(status EQUAL 0)
  set(result builds)
else()
  set(result "fails for another reason")
endif()
if(NOT result STREQUAL EXPECTED)
  message(FATAL_ERROR "#include \"${HEADER}\": expected ${EXPECTED}, ${result}\n${out}")
endif()
message(STATUS "#include \"${HEADER}\": ${result}")
