# The air enhancer end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P AirEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="air" value="50.0"/><PARAM id="freq" value="8000.0"/><PARAM id="gain" value="0.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="air" value="0.0"/><PARAM id="freq" value="12000.0"/><PARAM id="gain" value="24.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameters of a fresh instance (see ChorusEndToEnd.cmake for how
# each format publishes them). VST3 shows the plug-in's own texts, kilohertz
# for "freq"; LV2 the host's.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=96586 name="air" value=0.500000 text=50.00]]
        [[loaded.parameter 1 id=3151480 name="Freq" value=0.222222 text=8.00 kHz]]
        [[loaded.parameter 2 id=3165055 name="Gain" value=0.500000 text=0]]
        [[loaded.parameter 3 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=96586 name="air" value=0.000000 text=0]]
        [[processed.parameter 1 id=3151480 name="Freq" value=0.666667 text=12.00 kHz]]
        [[processed.parameter 2 id=3165055 name="Gain" value=1.000000 text=24.00]])
else()
    set(uri "https://tarnwell.audio/plugins/BrisvaneAirEnhancer")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:air name=\"air\" value=0.500000 text=50"
        "loaded.parameter 2 id=des:${uri}:freq name=\"Freq\" value=0.222222 text=8000"
        "loaded.parameter 3 id=des:${uri}:gain name=\"Gain\" value=0.500000 text=0")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:air name=\"air\" value=0.000000 text=0"
        "processed.parameter 2 id=des:${uri}:freq name=\"Freq\" value=0.666667 text=12000"
        "processed.parameter 3 id=des:${uri}:gain name=\"Gain\" value=1.000000 text=24")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance: name, parameters, the state block down to the plug-in's
# own, and its output for a constant 0.5. The first sample is the step into
# the filters at 8 kHz from the start: 0.5 x 0.531014 (high-pass) on the
# left, 0.5 x 0.291972 (band-pass) on the right. "air" ramps up from 0 over
# 960 steps shared by the channels in turn: the left channel's first sample
# takes step 1 (boost 1.00144), the right channel's first sample, after the
# left channel's 512, step 513 (boost 2.0920). Once the filters settle a
# constant has no top end and leaves through the soft clip alone: 0.6875.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Brisvane Air Enhancer"
    "loaded.parameters 4"
    ${fresh_parameters}
    ${fresh_wrapping}
    "output 0 sample 0 0.9701415"
    "output 1 sample 0 0.9922566"
    "output 0 sample 4799 0.6875000"
    "output 1 sample 4799 0.6875000"
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")

# Silence stays silence at the strongest settings.
run_host(silence --set air=100 --set gain=24 --set freq=6000 --signal const:0)
expect_constant_output(silence 0.0000000)

# A sine at a quarter of the rate, 0.05 x 0, 1, 0, -1, with "freq" on it
# (12000 reaches VST3 as the plug-in's own text "12000", read as hertz), "air"
# 0 (no boost) and "gain" +24 dB (drive 15.8489, inverse 0.0630957). The left
# high-pass gives Q = 1.05 times the input a quarter cycle early, y = 0.0525
# x cos: 0.0525 excites to h = 1 and leaves as 1; -0.0525 gives h = -0.17608
# and -0.2613875; where y = 0 only x passes, 0.05 -> 0.0749375. The right
# band-pass gives y = x: 0.05 -> h = 1, x + h clamped -> 1; -0.05 -> -0.3613783.
# Blocks of 8 let a "freq" change made in the first block (as LV2 hosting
# makes it) finish its ramp of 480 blocks long before the samples shown.
set(figure_args --signal sine:12000:0.05 --block 8 --samples 9600 --show 9596,9597,9598,9599)
set(figure_lines
    "output 0 sample 9596 1.0000000"
    "output 0 sample 9597 0.0749375"
    "output 0 sample 9598 -0.2613875"
    "output 0 sample 9599 -0.0749375"
    "output 1 sample 9597 1.0000000"
    "output 1 sample 9599 -0.3613783")

run_host(set --set air=0 --set gain=24 --set freq=12000 ${figure_args} --state-out "${WORK_DIR}/set.state")
expect_lines(set ${figure_lines} "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same figures, the host's view
# of every parameter after processing, and the same state block back.
run_host(restored --state-in "${WORK_DIR}/set.state" ${figure_args} --state-out "${WORK_DIR}/restored.state")
expect_lines(restored ${figure_lines} "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
