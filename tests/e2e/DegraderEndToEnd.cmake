# The sample-rate degrader end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P DegraderEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="degrade" value="100.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="degrade" value="37.5"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameter: VST3 under JUCE's hash of its ID with JUCE's
# one-decimal text, plus the wrapper's Bypass; LV2 as a patch parameter after
# the "enabled" port, with the host's text.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=1546214390 name="Degrade" value=1.000000 text=100.0]]
        [[loaded.parameter 1 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=1546214390 name="Degrade" value=0.368687 text=37.5]])
else()
    set(uri "https://tarnwell.audio/plugins/ZorbixSampleRateDegrader")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:degrade name=\"Degrade\" value=1.000000 text=100")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:degrade name=\"Degrade\" value=0.368687 text=37.5")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance passes the signal untouched: a 15 kHz tone keeps its
# level and its pitch.
run_host(fresh --signal sine:15000:0.5 --show 0,4799 --frequency-from 512)
expect_lines(fresh
    "format ${FORMAT}"
    "name Zorbix Sample Rate Degrader"
    "loaded.parameters 2"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}"
    "output 0 min -0.5000000 max 0.5000000"
    "output 0 sample 0 0.0000000"
    "output 0 sample 4799 -0.4619398"
    "output 0 frequency 15000.27"
    "output 1 frequency 15000.27")

# At 50 every second sample is kept: the bandwidth is that of 24 kHz. A
# 12 kHz tone, kept only at its zero crossings, is gone; a 15 kHz tone folds
# down to 24 - 15 = 9 kHz, as nothing filters it before the point sampling;
# a 1 kHz tone keeps its pitch.
run_host(nyquist --set degrade=50 --signal sine:12000:0.5)
expect_lines(nyquist "output 0 min -0.0000000 max 0.0000000" "output 1 min -0.0000000 max 0.0000000")
run_host(folded --set degrade=50 --signal sine:15000:0.5 --frequency-from 512)
expect_lines(folded "output 0 frequency 9000.15" "output 1 frequency 9000.15")
run_host(low --set degrade=50 --signal sine:1000:0.5 --frequency-from 512)
expect_lines(low "output 0 frequency 1000.00" "output 1 frequency 1000.00")

# At 1, a block of 64 keeps its first sample only. The interpolator's history
# takes five blocks to fill with the held 0.5, which then comes back.
run_host(minimum --set degrade=1 --block 64 --signal const:0.5 --show 0,64,320)
expect_lines(minimum
    "output 0 sample 0 0.0000000" "output 0 sample 64 0.0000000" "output 0 sample 320 0.5000000"
    "output 1 sample 320 0.5000000")

# Set through the host; the value reaches the plug-in's state, kept for the
# round trip below.
run_host(set --set degrade=37.5 --signal sine:15000:0.5 --show 4799 --state-out "${WORK_DIR}/set.state")
expect_lines(set
    "output 0 min -0.3566146 max 0.3535534" "output 0 sample 4799 0.2273000"
    "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same output, the host's view
# of the parameter, and the same state block back, byte for byte.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state"
    --signal sine:15000:0.5 --show 4799)
expect_lines(restored
    "output 0 min -0.3566146 max 0.3535534" "output 0 sample 4799 0.2273000"
    "output 1 sample 4799 0.2273000"
    "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")

# The host's timing mode: one warm-up pass, then the timed passes, reported
# on one line in place of the output.
run_host(timed --time 3 --samples 960 --block 64 --tempo 120 --playing)
if(NOT timed_output MATCHES "\ntiming runs 3 samples 960 block 64 median_seconds [0-9]+\\.[0-9]+ realtime_factor [0-9]+\\.[0-9]\n")
    message(SEND_ERROR "${FORMAT} timed: no timing line in:\n${timed_output}")
endif()
if(timed_output MATCHES "\noutput ")
    message(SEND_ERROR "${FORMAT} timed: output printed while timing:\n${timed_output}")
endif()

# An LV2 plug-in can be named by its URI; a URI lilv does not know is refused.
if(FORMAT STREQUAL "LV2")
    run_host(chosen --plugin "${uri}" --samples 64)
    expect_lines(chosen "name Zorbix Sample Rate Degrader")

    execute_process(COMMAND "${HOST}" "${BUNDLE}" --plugin "${uri}Missing"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 2 OR NOT errors MATCHES "lilv knows no plug-in <${uri}Missing>")
        message(SEND_ERROR "LV2 unknown URI: ended with ${result}: ${errors}")
    endif()
endif()

# The degrader never reads the transport, so its LV2 event input does not ask
# the host for the position.
if(FORMAT STREQUAL "LV2")
    file(READ "${BUNDLE}/dsp.ttl" dsp_ttl)
    if(dsp_ttl MATCHES "time:Position" OR NOT dsp_ttl MATCHES "patch:Message ;")
        message(SEND_ERROR "LV2: dsp.ttl asks for the transport position:\n${dsp_ttl}")
    endif()
endif()
