# The vibrato end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P VibratoEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="mix" value="100.0"/><PARAM id="speed" value="1.0"/><PARAM id="speedSynced" value="13.0"/><PARAM id="sync" value="1.0"/><PARAM id="vibrato" value="10.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="mix" value="50.0"/><PARAM id="speed" value="7.25"/><PARAM id="speedSynced" value="18.0"/><PARAM id="sync" value="1.0"/><PARAM id="vibrato" value="50.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")

# The hosted parameters of a fresh vibrato. VST3 lists them under JUCE's hash
# of each ID in the plug-in's order with the plug-in's own texts (the note
# value by name), then the wrapper's Bypass; LV2 lists them by URI after the
# "enabled" port, with the host's texts.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=451310969 name="Vibrato" value=0.196787 text=10.00]]
        [[loaded.parameter 1 id=3545755 name="Sync" value=1.000000 text=On]]
        [[loaded.parameter 2 id=109641799 name="Speed" value=0.100000 text=1.00]]
        [[loaded.parameter 3 id=2082621345 name="Speed Synced" value=0.722222 text=1/4]]
        [[loaded.parameter 4 id=108124 name="Mix" value=1.000000 text=100.00]]
        [[loaded.parameter 5 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=451310969 name="Vibrato" value=1.000000 text=50.00]]
        [[processed.parameter 1 id=3545755 name="Sync" value=1.000000 text=On]]
        [[processed.parameter 2 id=109641799 name="Speed" value=0.725000 text=7.25]]
        [[processed.parameter 3 id=2082621345 name="Speed Synced" value=1.000000 text=1 BAR]]
        [[processed.parameter 4 id=108124 name="Mix" value=0.500000 text=50.00]])
else()
    set(uri "https://tarnwell.audio/plugins/WavorelPitchVibratoEffect")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:mix name=\"Mix\" value=1.000000 text=100"
        "loaded.parameter 2 id=des:${uri}:speed name=\"Speed\" value=0.100000 text=1"
        "loaded.parameter 3 id=des:${uri}:speedSynced name=\"Speed Synced\" value=0.722222 text=13"
        "loaded.parameter 4 id=des:${uri}:sync name=\"Sync\" value=1.000000 text=On"
        "loaded.parameter 5 id=des:${uri}:vibrato name=\"Vibrato\" value=0.196787 text=10")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:mix name=\"Mix\" value=0.500000 text=50"
        "processed.parameter 2 id=des:${uri}:speed name=\"Speed\" value=0.725000 text=7.25"
        "processed.parameter 3 id=des:${uri}:speedSynced name=\"Speed Synced\" value=1.000000 text=18"
        "processed.parameter 4 id=des:${uri}:sync name=\"Sync\" value=1.000000 text=On"
        "processed.parameter 5 id=des:${uri}:vibrato name=\"Vibrato\" value=1.000000 text=50")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance: name, parameters, and its state block.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Wavorel Pitch Vibrato Effect"
    "loaded.parameters 6"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")

# With mix at 0 the output is the input, sample for sample, at any depth.
foreach(level IN ITEMS 0.5 -0.3)
    run_host(dry_${level} --set mix=0 --set vibrato=50 --signal const:${level})
    expect_constant_output(dry_${level} ${level}000000)
endforeach()

# Every parameter set through the host; the state is kept for the round trip.
# At 50 ms and 48 kHz the delay starts at half the depth, 1200 samples, and
# the host gives no tempo, so "1 BAR" runs the LFO at 120 bpm: 0.5 Hz. The
# line is silent that far back at first, so mix 50 halves a constant 0.5 to
# 0.25 until the delayed signal arrives (the delay grows to about 1300
# samples meanwhile), then gives 0.5.
set(delayed_lines
    "output 0 min 0.2500000 max 0.5000000"
    "output 0 sample 0 0.2500000"
    "output 0 sample 1199 0.2500000"
    "output 0 sample 1400 0.5000000"
    "output 0 sample 4799 0.5000000"
    "output 1 sample 0 0.2500000"
    "output 1 sample 1199 0.2500000"
    "output 1 sample 1400 0.5000000")
run_host(set
    --set vibrato=50 --set speedSynced=18 --set mix=50 --set speed=7.25
    --show 0,1199,1400,4799
    --state-out "${WORK_DIR}/set.state")
expect_lines(set ${delayed_lines} "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same output, the host's view
# of every parameter, and the same state block back, byte for byte.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state"
    --show 0,1199,1400,4799)
expect_lines(restored ${delayed_lines} "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Sync off, speed 0: the free LFO at its slowest, 0.01 Hz, keeps the delay at
# about 1200 samples, so mix 100 gives silence up to there and the input from
# a few samples later. The on/off parameter is set by its value name, which
# both formats read.
run_host(free --set sync=Off --set speed=0 --set vibrato=50 --show 0,1199,1210,4799)
expect_lines(free
    "output 0 sample 0 0.0000000"
    "output 0 sample 1199 0.0000000"
    "output 0 sample 1210 0.5000000"
    "output 1 sample 1210 0.5000000"
    "output 0 sample 4799 0.5000000")

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
