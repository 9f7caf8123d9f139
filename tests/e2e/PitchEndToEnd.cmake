# The pitch corrector end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P PitchEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="LR" value="0.0"/><PARAM id="key" value="0.0"/><PARAM id="noteA" value="1.0"/><PARAM id="noteAS" value="1.0"/><PARAM id="noteB" value="1.0"/><PARAM id="noteC" value="1.0"/><PARAM id="noteCS" value="1.0"/><PARAM id="noteD" value="1.0"/><PARAM id="noteDS" value="1.0"/><PARAM id="noteE" value="1.0"/><PARAM id="noteF" value="1.0"/><PARAM id="noteFS" value="1.0"/><PARAM id="noteG" value="1.0"/><PARAM id="noteGS" value="1.0"/><PARAM id="scale" value="0.0"/><PARAM id="smooth" value="20.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="LR" value="1.0"/><PARAM id="key" value="3.0"/><PARAM id="noteA" value="0.0"/><PARAM id="noteAS" value="1.0"/><PARAM id="noteB" value="1.0"/><PARAM id="noteC" value="1.0"/><PARAM id="noteCS" value="1.0"/><PARAM id="noteD" value="1.0"/><PARAM id="noteDS" value="1.0"/><PARAM id="noteE" value="1.0"/><PARAM id="noteF" value="1.0"/><PARAM id="noteFS" value="1.0"/><PARAM id="noteG" value="1.0"/><PARAM id="noteGS" value="1.0"/><PARAM id="scale" value="10.0"/><PARAM id="smooth" value="0.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")

# The hosted parameters of a fresh pitch corrector: VST3 under JUCE's hash of
# each ID, in the plug-in's order (key and scale by name), plus the wrapper's
# Bypass; LV2 as patch parameters in URI order after the "enabled" port, with
# the host's texts.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=106079 name="Key" value=0.000000 text=C]]
        [[loaded.parameter 1 id=109250890 name="Scale" value=0.000000 text=Major]]
        [[loaded.parameter 2 id=1248949678 name="Smooth" value=0.200000 text=20.00]]
        [[loaded.parameter 3 id=2438 name="L/R" value=0.000000 text=Off]]
        [[loaded.parameter 4 id=105008785 name="Note C" value=1.000000 text=On]]
        [[loaded.parameter 5 id=1107788770 name="Note C#" value=1.000000 text=On]]
        [[loaded.parameter 6 id=105008786 name="Note D" value=1.000000 text=On]]
        [[loaded.parameter 7 id=1107788801 name="Note D#" value=1.000000 text=On]]
        [[loaded.parameter 8 id=105008787 name="Note E" value=1.000000 text=On]]
        [[loaded.parameter 9 id=105008788 name="Note F" value=1.000000 text=On]]
        [[loaded.parameter 10 id=1107788863 name="Note F#" value=1.000000 text=On]]
        [[loaded.parameter 11 id=105008789 name="Note G" value=1.000000 text=On]]
        [[loaded.parameter 12 id=1107788894 name="Note G#" value=1.000000 text=On]]
        [[loaded.parameter 13 id=105008783 name="Note A" value=1.000000 text=On]]
        [[loaded.parameter 14 id=1107788708 name="Note A#" value=1.000000 text=On]]
        [[loaded.parameter 15 id=105008784 name="Note B" value=1.000000 text=On]]
        [[loaded.parameter 16 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=106079 name="Key" value=0.272727 text=D#]]
        [[processed.parameter 1 id=109250890 name="Scale" value=0.588235 text=Dorian]]
        [[processed.parameter 2 id=1248949678 name="Smooth" value=0.000000 text=0]]
        [[processed.parameter 3 id=2438 name="L/R" value=1.000000 text=On]]
        [[processed.parameter 13 id=105008783 name="Note A" value=0.000000 text=Off]]
        [[processed.parameter 14 id=1107788708 name="Note A#" value=1.000000 text=On]])
else()
    set(uri "https://tarnwell.audio/plugins/CantrevoAutoPitch")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:LR name=\"L/R\" value=0.000000 text=Off"
        "loaded.parameter 2 id=des:${uri}:key name=\"Key\" value=0.000000 text=0"
        "loaded.parameter 3 id=des:${uri}:noteA name=\"Note A\" value=1.000000 text=On"
        "loaded.parameter 4 id=des:${uri}:noteAS name=\"Note A#\" value=1.000000 text=On"
        "loaded.parameter 5 id=des:${uri}:noteB name=\"Note B\" value=1.000000 text=On"
        "loaded.parameter 6 id=des:${uri}:noteC name=\"Note C\" value=1.000000 text=On"
        "loaded.parameter 7 id=des:${uri}:noteCS name=\"Note C#\" value=1.000000 text=On"
        "loaded.parameter 8 id=des:${uri}:noteD name=\"Note D\" value=1.000000 text=On"
        "loaded.parameter 9 id=des:${uri}:noteDS name=\"Note D#\" value=1.000000 text=On"
        "loaded.parameter 10 id=des:${uri}:noteE name=\"Note E\" value=1.000000 text=On"
        "loaded.parameter 11 id=des:${uri}:noteF name=\"Note F\" value=1.000000 text=On"
        "loaded.parameter 12 id=des:${uri}:noteFS name=\"Note F#\" value=1.000000 text=On"
        "loaded.parameter 13 id=des:${uri}:noteG name=\"Note G\" value=1.000000 text=On"
        "loaded.parameter 14 id=des:${uri}:noteGS name=\"Note G#\" value=1.000000 text=On"
        "loaded.parameter 15 id=des:${uri}:scale name=\"Scale\" value=0.000000 text=0"
        "loaded.parameter 16 id=des:${uri}:smooth name=\"Smooth\" value=0.200000 text=20")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:LR name=\"L/R\" value=1.000000 text=On"
        "processed.parameter 2 id=des:${uri}:key name=\"Key\" value=0.272727 text=3"
        "processed.parameter 3 id=des:${uri}:noteA name=\"Note A\" value=0.000000 text=Off"
        "processed.parameter 4 id=des:${uri}:noteAS name=\"Note A#\" value=1.000000 text=On"
        "processed.parameter 15 id=des:${uri}:scale name=\"Scale\" value=0.588235 text=10"
        "processed.parameter 16 id=des:${uri}:smooth name=\"Smooth\" value=0.000000 text=0")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# expect_frequency(<run> <hundredths of a hertz>): both output channels carry
# that frequency to within 1 % (the detector's accuracy).
function(expect_frequency run centihertz)
    math(EXPR low "${centihertz} * 99 / 100")
    math(EXPR high "${centihertz} * 101 / 100")

    foreach(channel IN ITEMS 0 1)
        if(NOT "\n${${run}_output}" MATCHES "\noutput ${channel} frequency ([0-9]+)\\.([0-9][0-9])\n")
            message(SEND_ERROR "${FORMAT} ${run}: no frequency for output ${channel}\n${${run}_output}")
            continue()
        endif()

        set(measured "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")

        if(measured LESS low OR measured GREATER high)
            message(SEND_ERROR "${FORMAT} ${run}: output ${channel} at ${CMAKE_MATCH_1}.${CMAKE_MATCH_2} Hz, "
                               "not within 1 % of ${centihertz} hundredths")
        endif()
    endforeach()
endfunction()

# A fresh instance: name, parameters, and its state block.
run_host(fresh)
expect_lines(fresh
    "format ${FORMAT}"
    "name Cantrevo Auto Pitch"
    "loaded.parameters 17"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}")

# Below the level gate no pitch is ever detected: the input comes out
# unchanged, sample for sample.
run_host(quiet --signal const:0.15)
expect_constant_output(quiet 0.1500000)

# A slightly sharp tone, 445 Hz, comes out at A, 440 Hz, on both channels
# once the glide is over. A tone that is in tune stays where it is.
run_host(sharp --signal sine:445:0.5 --samples 48000 --frequency-from 24000)
expect_frequency(sharp 44000)
run_host(in_tune --signal sine:523.2511:0.5 --samples 48000 --frequency-from 24000)
expect_frequency(in_tune 52325)

# With A switched off the same tone goes to the nearest enabled note, A#
# (466.16 Hz); key, scale and L/R do not act on the sound. The state is kept
# for the round trip.
# VST3 hosting reads key and scale texts by name, LV2 hosting by number.
if(FORMAT STREQUAL "VST3")
    set(key_and_scale --set "key=D#" --set scale=Dorian)
else()
    set(key_and_scale --set key=3 --set scale=10)
endif()
set(set_arguments --set noteA=Off --set smooth=0 ${key_and_scale} --set LR=On)
run_host(set ${set_arguments} --signal sine:445:0.5 --samples 48000 --frequency-from 24000
    --state-out "${WORK_DIR}/set.state")
expect_lines(set "plugin.state.xml ${set_xml}")
expect_frequency(set 46616)

# That state restored into a fresh instance: the same correction, the host's
# view of every changed parameter, and the same state block back.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state"
    --signal sine:445:0.5 --samples 48000 --frequency-from 24000)
expect_lines(restored "plugin.state.xml ${set_xml}" ${restored_parameters})
expect_frequency(restored 46616)
expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
