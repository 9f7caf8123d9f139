# Shared by the end-to-end scripts, which are run as
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P <script>
#
# and include this file first. It checks the variables, empties WORK_DIR
# (keeping WORK_DIR/home for the case's HOME) and gives run_host,
# expect_lines and the checks below. Every expected line must appear whole in
# the host's output; OfflineHost prints figures to 7 decimals.
cmake_minimum_required(VERSION 3.22)

foreach(variable IN ITEMS HOST BUNDLE FORMAT WORK_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

if(NOT FORMAT MATCHES "^(VST3|LV2)$")
    message(FATAL_ERROR "FORMAT must be VST3 or LV2, not ${FORMAT}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")

# run_host(<run> <host arguments>...): sets <run>_output, stops on a failure.
function(run_host run)
    execute_process(COMMAND "${HOST}" "${BUNDLE}" ${ARGN}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${FORMAT} ${run}: OfflineHost ${ARGN} ended with ${result}\n${errors}${output}")
    endif()

    set(${run}_output "${output}" PARENT_SCOPE)
endfunction()

# expect_lines(<run> <line>...)
function(expect_lines run)
    set(missing "")

    foreach(line IN LISTS ARGN)
        string(FIND "\n${${run}_output}" "\n${line}\n" at)

        if(at EQUAL -1)
            string(APPEND missing "\n  ${line}")
        endif()
    endforeach()

    if(missing)
        message(SEND_ERROR "${FORMAT} ${run}: missing lines:${missing}\nOutput was:\n${${run}_output}")
    endif()
endfunction()

# state_block_bytes(<var> <xml>): the length of the plug-in's own state block
# holding this XML text: an 8 byte header, the text, one zero byte.
function(state_block_bytes var xml)
    string(LENGTH "${xml}" length)
    math(EXPR bytes "8 + ${length} + 1")
    set(${var} ${bytes} PARENT_SCOPE)
endfunction()

# state_wrapping_lines(<var> <block bytes> <plug-in URI>): the lines that show
# the format wrapper's part of a fresh instance's state. VST3's component
# state is the plug-in's block followed by the wrapper's trailer: int64 0, a
# ValueTree holding the bypass, int64 size, its magic. In lilv's Turtle the
# wrapper's StateString property carries the plug-in's block.
function(state_wrapping_lines var block_bytes uri)
    if(FORMAT STREQUAL "VST3")
        math(EXPR component_bytes "${block_bytes} + 60")
        set(${var}
            "vst3.IComponent.bytes ${component_bytes}"
            "vst3.private.bytes 60"
            [[vst3.private.tree <JUCEPrivateData Bypass="0"/>]]
            PARENT_SCOPE)
    else()
        set(${var} "lv2.statestring.property <${uri}:StateString>" PARENT_SCOPE)
    endif()
endfunction()

# expect_restored_state(<run> <processed parameter lines>...): after a run
# that restored ${WORK_DIR}/set.state and wrote ${WORK_DIR}/restored.state.
# Only VST3 hosting shows the restored values before processing too (LV2
# hosting learns them from the plug-in's own report during a run), and the
# state read back is the one restored, byte for byte.
function(expect_restored_state run)
    if(FORMAT STREQUAL "VST3")
        string(REPLACE "processed.parameter" "loaded.parameter" loaded_parameters "${ARGN}")
        expect_lines(${run} ${loaded_parameters})
    endif()

    expect_same_file("${WORK_DIR}/set.state" "${WORK_DIR}/restored.state"
        "the state read back after a restore differs from the state restored")
endfunction()

# expect_constant_output(<run> <figure>): every sample of both channels, from
# the first block on, is the figure, so each channel's minimum and maximum are.
function(expect_constant_output run figure)
    expect_lines(${run}
        "output 0 min ${figure} max ${figure}"
        "output 1 min ${figure} max ${figure}")
endfunction()

# expect_same_output(<run> <reference run>): both runs' outputs are the same to
# the bit, channel by channel (OfflineHost's digest lines).
function(expect_same_output run reference)
    set(digest "output [0-9]+ digest [0-9a-f]+")
    string(REGEX MATCHALL "${digest}" run_digests "${${run}_output}")
    string(REGEX MATCHALL "${digest}" reference_digests "${${reference}_output}")

    if(NOT run_digests OR NOT run_digests STREQUAL reference_digests)
        message(SEND_ERROR "${FORMAT} ${run}: the output differs from ${reference}'s\n"
                           "${run}: ${run_digests}\n${reference}: ${reference_digests}")
    endif()
endfunction()

# expect_same_file(<a> <b> <message>): the two files hold the same bytes.
function(expect_same_file a b message)
    file(SHA256 "${a}" a_hash)
    file(SHA256 "${b}" b_hash)

    if(NOT a_hash STREQUAL b_hash)
        message(SEND_ERROR "${FORMAT}: ${message}")
    endif()
endfunction()

# hex_le(<var> <hex digits> <bytes>): the number as that many little-endian
# bytes, in hex digits.
function(hex_le var digits bytes)
    math(EXPR width "${bytes} * 2")
    string(LENGTH "${digits}" length)

    while(length LESS width)
        string(PREPEND digits "0")
        math(EXPR length "${length} + 1")
    endwhile()

    set(result "")
    math(EXPR last "${bytes} - 1")

    foreach(i RANGE ${last})
        math(EXPR at "${width} - 2 * (${i} + 1)")
        string(SUBSTRING "${digits}" ${at} 2 byte)
        string(APPEND result "${byte}")
    endforeach()

    set(${var} "${result}" PARENT_SCOPE)
endfunction()

# expect_corrupt_wrapper_states(<fresh xml> <set xml>): after the set run
# (which left ${WORK_DIR}/set.state), the lengths that the format wrapper reads
# from its own state, corrupted, handed to the plug-in through
# --wrapper-state-in. The plug-in neither crashes nor hangs, runs on and saves
# as usual:
#   VST3: the plug-in's block holding <set xml>, then a trailer whose private
#         data size is 0 (sound) or does not fit the block, or whose private
#         data claims counts it cannot hold: restored from the block in every
#         case;
#   LV2:  the StateString of set.state (sound: restored), and base64 texts
#         whose length prefix is negative or more than the text holds: the
#         plug-in stays fresh.
function(expect_corrupt_wrapper_states fresh_xml set_xml)
    if(FORMAT STREQUAL "VST3")
        string(LENGTH "${set_xml}" length)
        math(EXPR length "${length}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${length}" 2 -1 length)
        hex_le(magic 21324356 4)
        hex_le(length "${length}" 4)
        string(HEX "${set_xml}" text)
        string(HEX "JUCEPrivateData" private_magic)
        set(block "${magic}${length}${text}00")

        string(LENGTH "${block}" block_digits)
        math(EXPR one_too_many "${block_digits} / 2 + 1" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${one_too_many}" 2 -1 one_too_many)

        foreach(size IN ITEMS 0 7fffffff ffffffff 7fffffffffffffff ffffffffffffffff ${one_too_many})
            hex_le(size_le "${size}" 8)
            file(WRITE "${WORK_DIR}/trailer-${size}.hex" "${block}0000000000000000${size_le}${private_magic}")
            run_host(trailer_${size} --wrapper-state-in "${WORK_DIR}/trailer-${size}.hex")
            expect_lines(trailer_${size} "plugin.state.xml ${set_xml}")
        endforeach()

        # Private data that fits but claims two billion properties, or two
        # billion children: read as far as it goes.
        foreach(private IN ITEMS 410004ffffff7f 41000004ffffff7f)
            string(LENGTH "${private}" digits)
            math(EXPR private_bytes "${digits} / 2" OUTPUT_FORMAT HEXADECIMAL)
            string(SUBSTRING "${private_bytes}" 2 -1 private_bytes)
            hex_le(size_le "${private_bytes}" 8)
            file(WRITE "${WORK_DIR}/private-${private}.hex"
                 "${block}0000000000000000${private}${size_le}${private_magic}")
            run_host(private_${private} --wrapper-state-in "${WORK_DIR}/private-${private}.hex")
            expect_lines(private_${private} "plugin.state.xml ${set_xml}")
        endforeach()
    else()
        file(READ "${WORK_DIR}/set.state" turtle)
        string(REGEX MATCH "StateString> \"([^\"]*)\"" found "${turtle}")
        set(sound "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "^[0-9]+\\." "" payload "${sound}")

        set(cases "sound|${sound}|${set_xml}")
        foreach(prefix IN ITEMS -1 4294967295 -2147483648 2147483647 99999)
            list(APPEND cases "prefix ${prefix}|${prefix}.${payload}|${fresh_xml}")
        endforeach()
        list(APPEND cases "empty after -1|-1.|${fresh_xml}")

        foreach(case IN LISTS cases)
            string(REPLACE "|" ";" case "${case}")
            list(GET case 0 name)
            list(GET case 1 text)
            list(GET case 2 expected)
            string(MAKE_C_IDENTIFIER "${name}" run)
            string(HEX "${text}" hex)
            string(LENGTH "${text}" bytes)
            file(WRITE "${WORK_DIR}/${run}.hex" "${hex}")
            run_host(${run} --wrapper-state-in "${WORK_DIR}/${run}.hex")
            expect_lines(${run} "restored wrapper state ${bytes} bytes" "plugin.state.xml ${expected}")
        endforeach()
    endif()
endfunction()
