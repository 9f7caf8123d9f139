# The pinned-package fetch, run on a package made here (npm packs a local
# folder without the registry): a wrong SHA-256 stops it and leaves nothing
# behind; the right one unpacks the files asked for.
#
#   cmake -DNPM=<npm> -DFETCH_SCRIPT=<FetchNpmPackage.cmake> -DWORK_DIR=<dir> -P FetchNpmPackageTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(package "${WORK_DIR}/package-source")
file(WRITE "${package}/package.json" "{ \"name\": \"tarnwell-fetch-check\", \"version\": \"1.0.0\" }\n")
file(WRITE "${package}/files/font.woff2" "not really a font\n")

function(fetch sha256 destination result_var output_var)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DNPM=${NPM}" "-DPACKAGE=${package}" "-DSHA256=${sha256}"
                "-DWORK_DIR=${WORK_DIR}/npm" "-DFILES=package/files/font.woff2" "-DDESTINATION=${destination}"
                -P "${FETCH_SCRIPT}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

fetch("0000000000000000000000000000000000000000000000000000000000000000" "${WORK_DIR}/wrong" result output)
if(result EQUAL 0 OR NOT output MATCHES "expected[ \t\r\n]+0000" OR EXISTS "${WORK_DIR}/wrong/font.woff2" OR EXISTS "${WORK_DIR}/npm/pack")
    message(FATAL_ERROR "a wrong SHA-256 was not refused (${result}):\n${output}")
endif()

# The archive's real hash, from a pack of the same folder.
file(MAKE_DIRECTORY "${WORK_DIR}/reference")
execute_process(COMMAND "${NPM}" pack "${package}" --pack-destination "${WORK_DIR}/reference"
                        --cache "${WORK_DIR}/npm-cache" --ignore-scripts --loglevel=warn
    OUTPUT_QUIET RESULT_VARIABLE packed)
file(GLOB archive "${WORK_DIR}/reference/*.tgz")
if(NOT packed EQUAL 0 OR NOT archive)
    message(FATAL_ERROR "npm pack of the check package failed (${packed})")
endif()
file(SHA256 "${archive}" sha256)

fetch("${sha256}" "${WORK_DIR}/right" result output)
file(READ "${WORK_DIR}/right/font.woff2" unpacked)
if(NOT result EQUAL 0 OR NOT unpacked STREQUAL "not really a font\n")
    message(FATAL_ERROR "the matching archive was not unpacked (${result}):\n${output}")
endif()
