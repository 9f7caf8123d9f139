# Writes a file's bytes as a C++ array. Runs in script mode at build time:
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns>
#         -DNAME=<symbol> -P EmbedBytes.cmake
#
# The header declares `extern const unsigned char <NAME>[]` and
# `extern const int <NAME>Size`.
foreach(variable INPUT OUTPUT HEADER NAMESPACE NAME)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "EmbedBytes: ${variable} is not set")
    endif()
endforeach()

file(SIZE "${INPUT}" size)
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line.
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp"
    "#include \"${HEADER}\"\n\n"
    "namespace ${NAMESPACE}\n{\n"
    "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n\n"
    "const int ${NAME}Size = ${size};\n"
    "} // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
