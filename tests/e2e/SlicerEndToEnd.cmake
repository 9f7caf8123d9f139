# The slicer end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P SlicerEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="input" value="0.0"/><PARAM id="mix" value="100.0"/><PARAM id="output" value="0.0"/><PARAM id="time" value="10.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")

# The hosted parameters of a fresh slicer: VST3 in the plug-in's order with
# its own texts, then the wrapper's Bypass; LV2 by URI after the "enabled"
# port, with the host's texts (the division names from the scale points).
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=3560141 name="Time" value=0.526316 text=1/8]]
        [[loaded.parameter 1 id=100358090 name="Input" value=0.500000 text=0 dB]]
        [[loaded.parameter 2 id=108124 name="Mix" value=1.000000 text=100.00 %]]
        [[loaded.parameter 3 id=1141971201 name="Output" value=0.500000 text=0 dB]]
        [[loaded.parameter 4 id=1652125811 name="Bypass" value=0.000000 text=Off]])
else()
    set(uri "https://tarnwell.audio/plugins/Tambrill")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:input name=\"Input\" value=0.500000 text=0"
        "loaded.parameter 2 id=des:${uri}:mix name=\"Mix\" value=1.000000 text=100"
        "loaded.parameter 3 id=des:${uri}:output name=\"Output\" value=0.500000 text=0"
        "loaded.parameter 4 id=des:${uri}:time name=\"Time\" value=0.526316 text=1/8")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# 0.5 after the input soft clip is 0.6875; the open gate then gives
# cubicSoftClip (0.6875 x 0.70794576). Half way through a fade, or a closed
# half at mix 50, gives cubicSoftClip (0.34375 x 0.70794576).
set(open 0.6724206)
set(half 0.3578285)

# A fresh instance with no transport: 120 bpm and stopped, the gate open.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Tambrill"
    "loaded.parameters 5"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")
expect_constant_output(fresh ${open})

# A stopped transport at any tempo and mix: the same.
run_host(stopped --tempo 97 --set mix=40 --samples 30000)
expect_lines(stopped "transport 97.00 bpm stopped")
expect_constant_output(stopped ${open})

# Playing at 120 bpm, "1/8" at 48 kHz: divisions of 12,000 samples, open for
# the first 6,000, with fades of 480 samples.
run_host(eighth --tempo 120 --playing --samples 24000 --show 0,240,3000,6000,6479,6480,9000,12000,15000)
expect_lines(eighth
    "transport 120.00 bpm playing"
    "output 0 min 0.0000000 max ${open}"
    "output 0 sample 0 0.0000000"
    "output 0 sample 240 ${half}"
    "output 0 sample 3000 ${open}"
    "output 0 sample 6000 ${open}"
    "output 0 sample 6479 0.0015210"
    "output 0 sample 6480 0.0000000"
    "output 0 sample 9000 0.0000000"
    "output 0 sample 12000 0.0000000"
    "output 0 sample 15000 ${open}"
    "output 1 sample 9000 0.0000000"
    "output 1 sample 15000 ${open}")

# At 100 bpm a division is 14,400 samples long, the first one too: open
# for 7,200, closed from the end of the fade-out at 7,680.
run_host(hundred --tempo 100 --playing --samples 30000 --show 0,3000,6500,13000,14400,20000,27000)
expect_lines(hundred
    "transport 100.00 bpm playing"
    "output 0 sample 0 0.0000000"
    "output 0 sample 3000 ${open}"
    "output 0 sample 6500 ${open}"
    "output 0 sample 13000 0.0000000"
    "output 0 sample 14400 0.0000000"
    "output 0 sample 20000 ${open}"
    "output 0 sample 27000 0.0000000"
    "output 1 sample 13000 0.0000000"
    "output 1 sample 20000 ${open}")

# At 90 bpm the divisions are 16,000 samples long from the start.
run_host(ninety --tempo 90 --playing --samples 48000 --show 7000,12000,16000,22000,28000,38000,44000)
expect_lines(ninety
    "transport 90.00 bpm playing"
    "output 0 sample 7000 ${open}"
    "output 0 sample 12000 0.0000000"
    "output 0 sample 16000 0.0000000"
    "output 0 sample 22000 ${open}"
    "output 0 sample 28000 0.0000000"
    "output 0 sample 38000 ${open}"
    "output 0 sample 44000 0.0000000")

# Stopped at 100 bpm for the first eight blocks, then playing: the gate is
# open while stopped, and the divisions of 14,400 samples start at the first
# playing sample, 4,096.
run_host(started --tempo 100 --play-from 4096 --samples 36000
    --show 0,4095,4096,7096,10596,17096,18496,24096,31096)
expect_lines(started
    "transport 100.00 bpm playing from sample 4096"
    "output 0 sample 0 ${open}"
    "output 0 sample 4095 ${open}"
    "output 0 sample 4096 0.0000000"
    "output 0 sample 7096 ${open}"
    "output 0 sample 10596 ${open}"
    "output 0 sample 17096 0.0000000"
    "output 0 sample 18496 0.0000000"
    "output 0 sample 24096 ${open}"
    "output 0 sample 31096 0.0000000"
    "output 1 sample 17096 0.0000000"
    "output 1 sample 24096 ${open}")

# A host that plays from before the timeline's zero (a pre-roll of one
# 768-sample block, as a host making up for latency runs) sounds exactly as
# one that stands still for that block and plays from zero.
run_host(preroll --tempo 100 --start -768 --block 768 --samples 40000)
run_host(preroll_standing --tempo 100 --play-from 768 --block 768 --samples 40000)
expect_lines(preroll "transport 100.00 bpm playing at timeline sample -768")
expect_same_output(preroll preroll_standing)

# A block that spans zero is split there: open while the pre-roll stands,
# then the first division from timeline sample 0 (output index 768), the same
# as standing still in smaller blocks up to zero.
run_host(spanning --tempo 100 --start -768 --block 512 --samples 40000 --show 767,768,3768,7268,10768,14768)
run_host(spanning_standing --tempo 100 --play-from 768 --block 256 --samples 40000)
expect_lines(spanning
    "output 0 sample 767 ${open}"
    "output 0 sample 768 0.0000000"
    "output 0 sample 3768 ${open}"
    "output 0 sample 7268 ${open}"
    "output 0 sample 10768 0.0000000"
    "output 0 sample 14768 0.0000000"
    "output 1 sample 3768 ${open}"
    "output 1 sample 10768 0.0000000")
expect_same_output(spanning spanning_standing)

# A start past the last sample or inside a block, or a timeline position
# that is not a whole number, is a bad command line.
foreach(start IN ITEMS "--play-from;36000" "--play-from;4000" "--start;-" "--start;1.5" "--start;-3e2")
    execute_process(COMMAND "${HOST}" "${BUNDLE}" --tempo 100 ${start} --samples 36000
        RESULT_VARIABLE result
        OUTPUT_QUIET
        ERROR_VARIABLE errors)

    list(GET start 0 option)

    if(NOT result EQUAL 1 OR NOT errors MATCHES "^OfflineHost: ${option} ")
        message(SEND_ERROR "${FORMAT}: ${start} ended with ${result}, not 1\n${errors}")
    endif()
endforeach()

# "1/4" at mix 50: 24,000-sample divisions from the start, closed halves at
# half level. A VST3 host hands the setting over before activation, LV2
# hosting in the first run: either way before the first playing sample.
set(quarter_samples 3000 9000 15000 30000 40000)
set(quarter_levels ${open} ${open} ${half} ${open} ${half})
string(REPLACE ";" "," quarter_show "${quarter_samples}")
run_host(quarter --tempo 120 --playing --set time=1/4 --set mix=50 --samples 48000 --show ${quarter_show})
set(quarter_lines "output 0 min ${half} max ${open}")
foreach(sample level IN ZIP_LISTS quarter_samples quarter_levels)
    list(APPEND quarter_lines "output 0 sample ${sample} ${level}")
endforeach()
expect_lines(quarter ${quarter_lines})

# Mix 0 while playing: the gate runs but is not heard.
run_host(dry --tempo 120 --playing --set mix=0 --samples 30000)
expect_constant_output(dry ${open})

# Parameters set, saved and restored into a fresh instance: the same state
# block back.
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="input" value="-6.0"/><PARAM id="mix" value="25.0"/><PARAM id="output" value="3.5"/><PARAM id="time" value="19.0"/></PARAMETERS>]])
run_host(set "--set" "time=2 BARS" --set input=-6 --set output=3.5 --set mix=25 --state-out "${WORK_DIR}/set.state")
expect_lines(set "plugin.state.xml ${set_xml}")
run_host(restored --state-in "${WORK_DIR}/set.state")
expect_lines(restored "plugin.state.xml ${set_xml}")

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
