# The saturation plug-in end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P SaturationEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="compMix" value="1.0"/><PARAM id="input" value="0.0"/><PARAM id="output" value="0.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="compMix" value="0.5"/><PARAM id="input" value="30.0"/><PARAM id="output" value="-6.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameters of a fresh instance: VST3 under JUCE's hash of each
# ID in the plug-in's order plus the wrapper's Bypass, with the plug-in's own
# two-decimal texts; LV2 in URI order after the "enabled" port, with the
# host's texts.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=100358090 name="Input" value=0.000000 text=0.00]]
        [[loaded.parameter 1 id=950464717 name="Mix" value=1.000000 text=1.00]]
        [[loaded.parameter 2 id=1141971201 name="Output" value=1.000000 text=0.00]]
        [[loaded.parameter 3 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=100358090 name="Input" value=1.000000 text=30.00]]
        [[processed.parameter 1 id=950464717 name="Mix" value=0.500000 text=0.50]]
        [[processed.parameter 2 id=1141971201 name="Output" value=0.833333 text=-6.00]])
else()
    set(uri "https://tarnwell.audio/plugins/RumblethSaturation")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:compMix name=\"Mix\" value=1.000000 text=1"
        "loaded.parameter 2 id=des:${uri}:input name=\"Input\" value=0.000000 text=0"
        "loaded.parameter 3 id=des:${uri}:output name=\"Output\" value=1.000000 text=0")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:compMix name=\"Mix\" value=0.500000 text=0.5"
        "processed.parameter 2 id=des:${uri}:input name=\"Input\" value=1.000000 text=30"
        "processed.parameter 3 id=des:${uri}:output name=\"Output\" value=0.833333 text=-6")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance at its defaults (Input 0, Mix 1, Output 0): name,
# parameters, state block, and its fade in from the dry signal. Mix glides
# from 0 to 1 over floor(0.02 x 48000) = 960 steps, two per sample, channel
# after channel: the left channel of the first 512-sample block starts near
# 0.5 x 2.8 and settles at sample 480 on the saturated 0.6356321; the right
# channel, which continues the ramp after the left one's 1024 steps, is
# settled from its first sample.
run_host(fresh --signal const:0.5 --show 0,479,480,4799)
expect_lines(fresh
    "format ${FORMAT}"
    "name Rumbleth Saturation"
    "loaded.parameters 4"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}"
    "output 0 sample 0 1.3998659"
    "output 0 sample 479 0.6370968"
    "output 0 sample 480 0.6356321"
    "output 0 sample 4799 0.6356321"
    "output 1 min 0.6356321 max 0.6356321")

# Mix 0: the dry sample times the fixed 2.8, from the first sample on.
run_host(dry --set compMix=0 --signal const:0.5)
expect_constant_output(dry 1.4000000)

# Input 30 dB: 7.5 dB into the shaper, 30 dB after it; 0.1 comes out at
# about 2.776, just under the 2.8 that bounds the wet signal.
run_host(driven --set input=30 --signal const:0.1 --show 4799)
expect_lines(driven "output 0 sample 4799 2.7763338" "output 1 sample 4799 2.7763338")

# Every parameter set by its ID through the host; with Input 30, Mix 0.5 and
# Output -6, -0.5 settles at -1.0524188. The state is kept for the round trip.
# VST3 hosting sets the values before the plug-in is prepared, so they hold
# from the first sample; LV2 hosting hands them over during the first run,
# after preparation, so they glide in over the first 20 ms.
run_host(set --set input=30 --set compMix=0.5 --set output=-6 --signal const:-0.5 --show 4799
    --state-out "${WORK_DIR}/set.state")
expect_lines(set "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}"
    "output 0 sample 4799 -1.0524188" "output 1 sample 4799 -1.0524188")

if(FORMAT STREQUAL "VST3")
    expect_constant_output(set -1.0524188)
endif()

# That state restored into a fresh instance: the same output, the host's view
# of every parameter after processing, and the same state block back.
run_host(restored --state-in "${WORK_DIR}/set.state" --signal const:-0.5 --show 4799
    --state-out "${WORK_DIR}/restored.state")
expect_lines(restored "plugin.state.xml ${set_xml}" ${restored_parameters}
    "output 0 sample 4799 -1.0524188" "output 1 sample 4799 -1.0524188")

if(FORMAT STREQUAL "VST3")
    expect_constant_output(restored -1.0524188)
endif()

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
