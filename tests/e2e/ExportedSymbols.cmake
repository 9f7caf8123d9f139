# A bundle's binary exports its format's entry points and nothing else:
#
#   cmake -DNM=<nm> -DBINARY=<.so> -DEXPECTED="a;b;c" -P ExportedSymbols.cmake
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND "${NM}" -D --defined-only --format=posix "${BINARY}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${BINARY}")
endif()

string(REGEX MATCHALL "(^|\n)[^ \n]+" symbols "${output}")
list(TRANSFORM symbols STRIP)
list(SORT symbols)
set(expected ${EXPECTED})
list(SORT expected)

if(NOT symbols STREQUAL expected)
    message(FATAL_ERROR "${BINARY} exports:\n  ${symbols}\nexpected only:\n  ${expected}")
endif()
