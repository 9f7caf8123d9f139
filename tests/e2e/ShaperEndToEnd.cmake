# The volume shaper end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P ShaperEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="input" value="0.0"/><PARAM id="mix" value="100.0"/><PARAM id="offset" value="0.0"/><PARAM id="output" value="0.0"/><PARAM id="rate" value="4.0"/><PARAM id="shape" value="0.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")

# The hosted parameters of a fresh shaper: VST3 in the plug-in's order with
# JUCE's default texts, then the wrapper's Bypass; LV2 by URI after the
# "enabled" port, with the host's texts.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=109399969 name="Shape" value=0.000000 text=0]]
        [[loaded.parameter 1 id=3493088 name="Rate" value=0.666667 text=4]]
        [[loaded.parameter 2 id=1127703699 name="Offset" value=0.000000 text=0]]
        [[loaded.parameter 3 id=100358090 name="Input" value=0.500000 text=0.00]]
        [[loaded.parameter 4 id=108124 name="Mix" value=1.000000 text=100.00]]
        [[loaded.parameter 5 id=1141971201 name="Output" value=0.500000 text=0.00]]
        [[loaded.parameter 6 id=1652125811 name="Bypass" value=0.000000 text=Off]])
else()
    set(uri "https://tarnwell.audio/plugins/QuilletSidechainEffect")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:input name=\"Input\" value=0.500000 text=0"
        "loaded.parameter 2 id=des:${uri}:mix name=\"Mix\" value=1.000000 text=100"
        "loaded.parameter 3 id=des:${uri}:offset name=\"Offset\" value=0.000000 text=0"
        "loaded.parameter 4 id=des:${uri}:output name=\"Output\" value=0.500000 text=0"
        "loaded.parameter 5 id=des:${uri}:rate name=\"Rate\" value=0.666667 text=4"
        "loaded.parameter 6 id=des:${uri}:shape name=\"Shape\" value=0.000000 text=0")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance with no transport: 120 bpm and stopped, so a constant 0.5
# only passes the two soft clips, 0.6875 and then 0.8687744.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Quillet Sidechain Effect"
    "loaded.parameters 7"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")
expect_constant_output(fresh 0.8687744)

# A stopped transport at a host tempo: the same.
run_host(stopped --tempo 120 --show 0,4799)
expect_lines(stopped "transport 120.00 bpm stopped")
expect_constant_output(stopped 0.8687744)

# Playing at 120 bpm, "1/4" at 48 kHz: the Classic curve once every 24,000
# samples. Each pass starts near 0.39 of full gain, is silent early on and at
# full gain (0.99997, so 0.8687578 after the clips) in its middle.
set(quarter_lines
    "transport 120.00 bpm playing"
    "output 0 min 0.0000000 max 0.8687578"
    "output 0 sample 0 0.3944615"
    "output 0 sample 600 0.0000000"
    "output 0 sample 12000 0.8687578"
    "output 0 sample 24600 0.0000000"
    "output 0 sample 36000 0.8687578"
    "output 1 sample 600 0.0000000"
    "output 1 sample 36000 0.8687578")
run_host(quarter --tempo 120 --playing --samples 48000 --show 0,600,12000,24600,36000)
expect_lines(quarter ${quarter_lines})

# At 90 bpm, "1/8": a pass every 16,000 samples, the same points two thirds
# as far apart.
run_host(eighth --tempo 90 --playing --set rate=3 --samples 32000 --show 0,400,8000,16400,24000)
expect_lines(eighth
    "transport 90.00 bpm playing"
    "output 0 sample 0 0.3944615"
    "output 0 sample 400 0.0000000"
    "output 0 sample 8000 0.8687578"
    "output 0 sample 16400 0.0000000"
    "output 0 sample 24000 0.8687578")

# Offset 180 starts the Punch curve half way through: full gain first, its
# low point (0.018) half a pass later.
run_host(offset --playing --set offset=180 --set shape=1 --samples 24000 --show 0,12000)
expect_lines(offset
    "output 0 min 0.0185671 max 0.8687578"
    "output 0 sample 0 0.8687578"
    "output 0 sample 12000 0.1414562")

# A host that plays from before the timeline's zero (a pre-roll of one
# 768-sample block) sounds exactly as one that stands still for that block
# and plays from zero: the curve starts at zero.
run_host(preroll --tempo 100 --start -768 --block 768 --samples 40000)
run_host(preroll_standing --tempo 100 --play-from 768 --block 768 --samples 40000)
expect_same_output(preroll preroll_standing)

# A block that spans zero is split there: only trimmed and clipped before it,
# the curve's first pass from timeline sample 0 (output index 768).
run_host(spanning --tempo 100 --start -768 --block 512 --samples 40000 --show 767,768)
run_host(spanning_standing --tempo 100 --play-from 768 --block 256 --samples 40000)
expect_lines(spanning
    "transport 100.00 bpm playing at timeline sample -768"
    "output 0 sample 767 0.8687744"
    "output 0 sample 768 0.3944615")
expect_same_output(spanning spanning_standing)

# Mix 0 while playing: the curve runs but is not heard.
run_host(dry --tempo 120 --playing --set mix=0)
expect_constant_output(dry 0.8687744)

# Parameters set, saved and restored into a fresh instance: the same state
# block back.
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="input" value="0.0"/><PARAM id="mix" value="50.0"/><PARAM id="offset" value="180.0"/><PARAM id="output" value="0.0"/><PARAM id="rate" value="3.0"/><PARAM id="shape" value="1.0"/></PARAMETERS>]])
run_host(set --set shape=1 --set offset=180 --set rate=3 --set mix=50 --state-out "${WORK_DIR}/set.state")
expect_lines(set "plugin.state.xml ${set_xml}")
run_host(restored --state-in "${WORK_DIR}/set.state")
expect_lines(restored "plugin.state.xml ${set_xml}")

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
