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

# expect_same_file(<a> <b> <message>): the two files hold the same bytes.
function(expect_same_file a b message)
    file(SHA256 "${a}" a_hash)
    file(SHA256 "${b}" b_hash)

    if(NOT a_hash STREQUAL b_hash)
        message(SEND_ERROR "${FORMAT}: ${message}")
    endif()
endfunction()
