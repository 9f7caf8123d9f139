# Fetches one pinned npm package with the npm client, checks the archive's
# SHA-256 and unpacks the files asked for. Runs in script mode at build time:
#
#   cmake -DNPM=<npm> -DPACKAGE=<name@version> -DSHA256=<hex> -DWORK_DIR=<dir>
#         -DFILES=<path in package;...> -DDESTINATION=<dir> -P FetchNpmPackage.cmake
#
# npm's cache and logs stay in WORK_DIR. A package whose archive does not
# match is deleted and the build stops; nothing is unpacked from it.
foreach(variable NPM PACKAGE SHA256 WORK_DIR FILES DESTINATION)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "FetchNpmPackage: ${variable} is not set")
    endif()
endforeach()

set(pack_dir "${WORK_DIR}/pack")
file(REMOVE_RECURSE "${pack_dir}")
file(MAKE_DIRECTORY "${pack_dir}")

execute_process(
    COMMAND "${NPM}" pack "${PACKAGE}"
            --pack-destination "${pack_dir}"
            --cache "${WORK_DIR}/npm-cache"
            --ignore-scripts --no-audit --no-fund --no-update-notifier --loglevel=warn
    WORKING_DIRECTORY "${pack_dir}"
    RESULT_VARIABLE result
    OUTPUT_QUIET)

file(GLOB archives "${pack_dir}/*.tgz")
list(LENGTH archives count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "FetchNpmPackage: npm pack ${PACKAGE} failed (${result})")
endif()

file(SHA256 "${archives}" actual)
if(NOT actual STREQUAL SHA256)
    file(REMOVE_RECURSE "${pack_dir}")
    message(FATAL_ERROR "FetchNpmPackage: ${PACKAGE} has SHA-256 ${actual}, expected ${SHA256}. "
                        "The archive was deleted; nothing from it is used.")
endif()

set(unpack_dir "${WORK_DIR}/unpacked")
file(REMOVE_RECURSE "${unpack_dir}")
file(ARCHIVE_EXTRACT INPUT "${archives}" DESTINATION "${unpack_dir}" PATTERNS ${FILES})

file(MAKE_DIRECTORY "${DESTINATION}")
foreach(path IN LISTS FILES)
    if(NOT EXISTS "${unpack_dir}/${path}")
        message(FATAL_ERROR "FetchNpmPackage: ${PACKAGE} has no ${path}")
    endif()
    get_filename_component(name "${path}" NAME)
    # A fresh time stamp: the archive's own dates lie decades back.
    file(COPY_FILE "${unpack_dir}/${path}" "${DESTINATION}/${name}")
    file(TOUCH "${DESTINATION}/${name}")
endforeach()
