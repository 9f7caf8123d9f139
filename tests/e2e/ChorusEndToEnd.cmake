# The chorus end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P ChorusEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="delay" value="20.0"/><PARAM id="depth" value="30.0"/><PARAM id="feedback" value="0.0"/><PARAM id="input" value="0.0"/><PARAM id="mix" value="50.0"/><PARAM id="output" value="0.0"/><PARAM id="rate" value="0.6000000238418579"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="delay" value="30.0"/><PARAM id="depth" value="25.0"/><PARAM id="feedback" value="45.0"/><PARAM id="input" value="-24.0"/><PARAM id="mix" value="0.0"/><PARAM id="output" value="6.0"/><PARAM id="rate" value="5.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameters of a fresh chorus. Each format publishes them its own
# way: VST3 under JUCE's 31-bit hash of each ID, in the plug-in's order, plus
# the Bypass the wrapper adds; LV2 as patch parameters under
# <plug-in URI>:<ID>, in URI order, after the "enabled" port shown as Bypass.
# The text is the plug-in's own for VST3 and the host's for LV2.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=3493088 name="Rate" value=0.102041 text=0.60]]
        [[loaded.parameter 1 id=95472323 name="Depth" value=0.300000 text=30.00]]
        [[loaded.parameter 2 id=95467907 name="Delay" value=0.250000 text=20.00]]
        [[loaded.parameter 3 id=1955982213 name="Feedback" value=0.000000 text=0]]
        [[loaded.parameter 4 id=108124 name="Mix" value=0.500000 text=50.00]]
        [[loaded.parameter 5 id=100358090 name="Input" value=0.500000 text=0]]
        [[loaded.parameter 6 id=1141971201 name="Output" value=0.500000 text=0]]
        [[loaded.parameter 7 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=3493088 name="Rate" value=1.000000 text=5.00]]
        [[processed.parameter 1 id=95472323 name="Depth" value=0.250000 text=25.00]]
        [[processed.parameter 2 id=95467907 name="Delay" value=0.500000 text=30.00]]
        [[processed.parameter 3 id=1955982213 name="Feedback" value=0.500000 text=45.00]]
        [[processed.parameter 4 id=108124 name="Mix" value=0.000000 text=0]]
        [[processed.parameter 5 id=100358090 name="Input" value=0.000000 text=-24.00]]
        [[processed.parameter 6 id=1141971201 name="Output" value=0.625000 text=6.00]])
else()
    set(uri "https://tarnwell.audio/plugins/HalvennaAnalogChorus")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:delay name=\"Delay\" value=0.250000 text=20"
        "loaded.parameter 2 id=des:${uri}:depth name=\"Depth\" value=0.300000 text=30"
        "loaded.parameter 3 id=des:${uri}:feedback name=\"Feedback\" value=0.000000 text=0"
        "loaded.parameter 4 id=des:${uri}:input name=\"Input\" value=0.500000 text=0"
        "loaded.parameter 5 id=des:${uri}:mix name=\"Mix\" value=0.500000 text=50"
        "loaded.parameter 6 id=des:${uri}:output name=\"Output\" value=0.500000 text=0"
        "loaded.parameter 7 id=des:${uri}:rate name=\"Rate\" value=0.102041 text=0.6")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:delay name=\"Delay\" value=0.500000 text=30"
        "processed.parameter 2 id=des:${uri}:depth name=\"Depth\" value=0.250000 text=25"
        "processed.parameter 3 id=des:${uri}:feedback name=\"Feedback\" value=0.500000 text=45"
        "processed.parameter 4 id=des:${uri}:input name=\"Input\" value=0.000000 text=-24"
        "processed.parameter 5 id=des:${uri}:mix name=\"Mix\" value=0.000000 text=0"
        "processed.parameter 6 id=des:${uri}:output name=\"Output\" value=0.625000 text=6"
        "processed.parameter 7 id=des:${uri}:rate name=\"Rate\" value=1.000000 text=5")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance: name, parameters, and the state block it gives back, down
# to the plug-in's own block.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Halvenna Analog Chorus"
    "loaded.parameters 8"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")

# With mix at 0 the output is the dry path alone: input trim, cubic soft clip
# y = 1.5x - 0.5x^3, output trim, soft clip again. At 0 dB trims:
# 0.5 -> 0.6875 -> 0.8687744, and a quiet 0.01 -> 0.0149995 -> 0.0224976.
foreach(case IN ITEMS "0.5 0.8687744" "0.01 0.0224976")
    separate_arguments(case)
    list(GET case 0 level)
    list(GET case 1 figure)
    run_host(dry_${level} --set mix=0 --signal const:${level})
    expect_constant_output(dry_${level} ${figure})
endforeach()

# Every parameter set by its ID through the host, each to a value that is
# exact after normalising. They reach the processing: with mix 0 the input
# trim's gain 0.0630957 (-24 dB) and the output trim's 1.9952623 (+6 dB) give
# 0.5 -> 0.0315479 -> 0.0473061 -> 0.0943881 -> 0.1411617. And they reach the
# plug-in's state, which is kept for the round trip below.
run_host(set
    --set rate=5 --set depth=25 --set delay=30 --set feedback=45
    --set mix=0 --set input=-24 --set output=6
    --state-out "${WORK_DIR}/set.state")
expect_constant_output(set 0.1411617)
expect_lines(set "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same output, the host's view
# of every parameter after processing, and the same state block back, byte
# for byte. Only VST3 hosting shows the restored values before processing
# too; LV2 hosting learns them from the plug-in's own report during a run.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state")
expect_constant_output(restored 0.1411617)
expect_lines(restored "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
