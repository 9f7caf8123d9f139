# Mends to JUCE's own sources that the project carries as patch files (paths
# relative to JUCE's modules folder, applied with -p1):
#
#   tarnwell_patch_juce(PATCHES <patch files>...
#                       MODULES <modules the patches touch>...
#                       SOURCES <module sources, relative to the modules folder,
#                                that compile the patched files>...
#                       TARGETS <JUCE module targets that list those sources>...)
#
# At configure time the modules are copied into the build tree and patched
# there; the JUCE installation stays as it is. Each target that lists one of
# the sources is pointed at the patched copy, so that every library and bundle
# built from it compiles the mended code. A patch that does not apply exactly
# (no fuzz) to the JUCE found stops the configure.
function(tarnwell_patch_juce)
    cmake_parse_arguments(ARG "" "" "PATCHES;MODULES;SOURCES;TARGETS" ${ARGN})

    find_program(TARNWELL_PATCH_PROGRAM patch)
    if(NOT TARNWELL_PATCH_PROGRAM)
        message(FATAL_ERROR "'patch' is needed to mend JUCE's sources (Debian package patch)")
    endif()

    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(patched "${CMAKE_BINARY_DIR}/juce-patched")
    set(stamp_file "${patched}/.tarnwell-patch-stamp")

    # The copy is made again only when the patches or the files they touch
    # change, so that a new configure does not rebuild the patched sources.
    set(stamp "${juce_modules}")
    foreach(patch_file IN LISTS ARG_PATCHES)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")
        file(SHA256 "${patch_file}" hash)
        string(APPEND stamp "\n${patch_file} ${hash}")

        file(STRINGS "${patch_file}" touched REGEX "^\\+\\+\\+ b/")
        foreach(line IN LISTS touched)
            string(REGEX REPLACE "^\\+\\+\\+ b/([^\t\r]*).*" "\\1" path "${line}")
            if(NOT EXISTS "${juce_modules}/${path}")
                message(FATAL_ERROR "JUCE patch ${patch_file}: ${juce_modules}/${path} does not exist")
            endif()
            file(SHA256 "${juce_modules}/${path}" hash)
            string(APPEND stamp "\n${path} ${hash}")
        endforeach()
    endforeach()

    set(previous "")
    if(EXISTS "${stamp_file}")
        file(READ "${stamp_file}" previous)
    endif()

    if(NOT previous STREQUAL stamp)
        file(REMOVE_RECURSE "${patched}")

        foreach(module IN LISTS ARG_MODULES)
            file(COPY "${juce_modules}/${module}" DESTINATION "${patched}")
        endforeach()

        foreach(patch_file IN LISTS ARG_PATCHES)
            execute_process(
                COMMAND "${TARNWELL_PATCH_PROGRAM}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                        -d "${patched}" -i "${patch_file}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)

            if(NOT result EQUAL 0)
                file(REMOVE_RECURSE "${patched}")
                message(FATAL_ERROR "The JUCE patch ${patch_file} does not apply to the JUCE in "
                                    "${juce_modules}:\n${output}${errors}")
            endif()
        endforeach()

        file(WRITE "${stamp_file}" "${stamp}")
        message(STATUS "JUCE sources patched in ${patched}")
    endif()

    foreach(target IN LISTS ARG_TARGETS)
        if(NOT TARGET ${target})
            continue()
        endif()

        get_target_property(sources ${target} INTERFACE_SOURCES)
        set(redirected "")

        foreach(source IN LISTS ARG_SOURCES)
            list(FIND sources "${juce_modules}/${source}" at)
            if(NOT at EQUAL -1)
                list(REMOVE_AT sources ${at})
                list(INSERT sources ${at} "${patched}/${source}")
                set(redirected TRUE)
            endif()
        endforeach()

        if(NOT redirected)
            message(FATAL_ERROR "JUCE target ${target} lists none of ${ARG_SOURCES}")
        endif()

        set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()
