# The bit-crusher end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P BitcrusherEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="bitCrushGain" value="0.0"/><PARAM id="bitCrushMix" value="100.0"/><PARAM id="bitDepthCrush" value="0.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="bitCrushGain" value="6.0"/><PARAM id="bitCrushMix" value="25.0"/><PARAM id="bitDepthCrush" value="50.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameters of a fresh bit-crusher: VST3 under JUCE's hash of
# each ID, in the plug-in's order, plus the wrapper's Bypass; LV2 as patch
# parameters in URI order after the "enabled" port. The texts are JUCE's own
# two-decimal texts for VST3 and the host's for LV2.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=1885102757 name="Bit Depth" value=0.000000 text=0.00]]
        [[loaded.parameter 1 id=1016502861 name="Volume" value=0.000000 text=0.00]]
        [[loaded.parameter 2 id=1833911758 name="Mix" value=1.000000 text=100.00]]
        [[loaded.parameter 3 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=1885102757 name="Bit Depth" value=0.500000 text=50.00]]
        [[processed.parameter 1 id=1016502861 name="Volume" value=0.250000 text=6.00]]
        [[processed.parameter 2 id=1833911758 name="Mix" value=0.250000 text=25.00]])
else()
    set(uri "https://tarnwell.audio/plugins/GrainwickBitcrusher")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:bitCrushGain name=\"Volume\" value=0.000000 text=0"
        "loaded.parameter 2 id=des:${uri}:bitCrushMix name=\"Mix\" value=1.000000 text=100"
        "loaded.parameter 3 id=des:${uri}:bitDepthCrush name=\"Bit Depth\" value=0.000000 text=0")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:bitCrushGain name=\"Volume\" value=0.250000 text=6"
        "processed.parameter 2 id=des:${uri}:bitCrushMix name=\"Mix\" value=0.250000 text=25"
        "processed.parameter 3 id=des:${uri}:bitDepthCrush name=\"Bit Depth\" value=0.500000 text=50")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance: name, parameters and state block. Its Mix glides from 0
# to 100 over 960 steps at 48 kHz, three per sample, shared by the channels
# channel after channel: the left channel of the first 512-sample block
# starts nearly dry and finishes the ramp, and the right channel is crushed
# throughout. Settled, 0.5 is driven to 0.5903345, trimmed by 0.25 dB and
# truncated to 37590 / 65536 = 0.5735779.
run_host(fresh --show 0,4799)
expect_lines(fresh
    "format ${FORMAT}"
    "name Grainwick Bitcrusher"
    "loaded.parameters 4"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}"
    "output 0 sample 0 0.5008031"
    "output 0 sample 4799 0.5735779"
    "output 1 min 0.5735779 max 0.5735779")

# Mix 0 is the input itself, from the first sample on.
run_host(dry --set bitCrushMix=0 --signal const:0.5)
expect_constant_output(dry 0.5000000)

# Settled figures: 8 bits give 146 / 256 for 0.5; Volume 24 dB takes 0.1 to
# 81718 / 65536, above 1 and returned as it is.
run_host(eight_bits --set bitDepthCrush=50 --show 4799)
expect_lines(eight_bits "output 0 sample 4799 0.5703125" "output 1 sample 4799 0.5703125")
run_host(loud --set bitCrushGain=24 --signal const:0.1 --show 4799)
expect_lines(loud "output 0 sample 4799 1.2469177" "output 1 sample 4799 1.2469177")

# All three set through the host: 0.5 at 6 dB drive, trimmed for Mix 25 and
# truncated to 253 / 256 levels, blended 25 % wet: 0.375 + 0.25 x 0.9882813.
# The values reach the plug-in's state, kept for the round trip below.
run_host(set
    --set bitDepthCrush=50 --set bitCrushGain=6 --set bitCrushMix=25
    --show 4799 --state-out "${WORK_DIR}/set.state")
expect_lines(set
    "output 0 sample 4799 0.6220703" "output 1 sample 4799 0.6220703"
    "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same settled output, the
# host's view of each parameter, and the same state block back, byte for byte.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state" --show 4799)
expect_lines(restored
    "output 0 sample 4799 0.6220703" "output 1 sample 4799 0.6220703"
    "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
