# The formant filter end to end in one format, through OfflineHost:
#
#   cmake -DHOST=<OfflineHost> -DBUNDLE=<.vst3 or .lv2 bundle> -DFORMAT=VST3|LV2
#         -DWORK_DIR=<scratch directory> -P FormantEndToEnd.cmake
cmake_minimum_required(VERSION 3.22)
include("${CMAKE_CURRENT_LIST_DIR}/EndToEnd.cmake")

# The plug-in's own state block: 8 byte header, this XML text, one zero byte.
set(fresh_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="aVowel" value="0.0"/><PARAM id="eeVowel" value="0.0"/><PARAM id="input" value="0.0"/><PARAM id="mix" value="100.0"/><PARAM id="output" value="0.0"/><PARAM id="uVowel" value="0.0"/><PARAM id="width" value="5.0"/></PARAMETERS>]])
set(set_xml [[<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="aVowel" value="25.0"/><PARAM id="eeVowel" value="50.0"/><PARAM id="input" value="-24.0"/><PARAM id="mix" value="0.0"/><PARAM id="output" value="6.0"/><PARAM id="uVowel" value="75.0"/><PARAM id="width" value="7.0"/></PARAMETERS>]])
state_block_bytes(fresh_block_bytes "${fresh_xml}")
state_block_bytes(set_block_bytes "${set_xml}")

# The hosted parameters of a fresh formant filter: VST3 under JUCE's hash of
# each ID in the plug-in's order, plus the wrapper's Bypass; LV2 in URI order
# after the "enabled" port, with the host's own texts.
if(FORMAT STREQUAL "VST3")
    set(fresh_parameters
        [[loaded.parameter 0 id=113126854 name="Width" value=0.166667 text=5.00]]
        [[loaded.parameter 1 id=108124 name="Mix" value=1.000000 text=100.00]]
        [[loaded.parameter 2 id=100358090 name="Input" value=0.500000 text=0]]
        [[loaded.parameter 3 id=712391204 name="A Vowel" value=0.000000 text=0]]
        [[loaded.parameter 4 id=270466373 name="EE Vowel" value=0.000000 text=0]]
        [[loaded.parameter 5 id=1284974224 name="U Vowel" value=0.000000 text=0]]
        [[loaded.parameter 6 id=1141971201 name="Output" value=0.500000 text=0]]
        [[loaded.parameter 7 id=1652125811 name="Bypass" value=0.000000 text=Off]])
    set(restored_parameters
        [[processed.parameter 0 id=113126854 name="Width" value=0.500000 text=7.00]]
        [[processed.parameter 1 id=108124 name="Mix" value=0.000000 text=0]]
        [[processed.parameter 2 id=100358090 name="Input" value=0.000000 text=-24.00]]
        [[processed.parameter 3 id=712391204 name="A Vowel" value=0.250000 text=25.00]]
        [[processed.parameter 4 id=270466373 name="EE Vowel" value=0.500000 text=50.00]]
        [[processed.parameter 5 id=1284974224 name="U Vowel" value=0.750000 text=75.00]]
        [[processed.parameter 6 id=1141971201 name="Output" value=0.625000 text=6.00]])
else()
    set(uri "https://tarnwell.audio/plugins/OrmelindFormantFilter")
    set(fresh_parameters
        [[loaded.parameter 0 id=sym:enabled name="Bypass" value=0.000000 text=Off]]
        "loaded.parameter 1 id=des:${uri}:aVowel name=\"A Vowel\" value=0.000000 text=0"
        "loaded.parameter 2 id=des:${uri}:eeVowel name=\"EE Vowel\" value=0.000000 text=0"
        "loaded.parameter 3 id=des:${uri}:input name=\"Input\" value=0.500000 text=0"
        "loaded.parameter 4 id=des:${uri}:mix name=\"Mix\" value=1.000000 text=100"
        "loaded.parameter 5 id=des:${uri}:output name=\"Output\" value=0.500000 text=0"
        "loaded.parameter 6 id=des:${uri}:uVowel name=\"U Vowel\" value=0.000000 text=0"
        "loaded.parameter 7 id=des:${uri}:width name=\"Width\" value=0.166667 text=5")
    set(restored_parameters
        "processed.parameter 1 id=des:${uri}:aVowel name=\"A Vowel\" value=0.250000 text=25"
        "processed.parameter 2 id=des:${uri}:eeVowel name=\"EE Vowel\" value=0.500000 text=50"
        "processed.parameter 3 id=des:${uri}:input name=\"Input\" value=0.000000 text=-24"
        "processed.parameter 4 id=des:${uri}:mix name=\"Mix\" value=0.000000 text=0"
        "processed.parameter 5 id=des:${uri}:output name=\"Output\" value=0.625000 text=6"
        "processed.parameter 6 id=des:${uri}:uVowel name=\"U Vowel\" value=0.750000 text=75"
        "processed.parameter 7 id=des:${uri}:width name=\"Width\" value=0.500000 text=7")
endif()
state_wrapping_lines(fresh_wrapping ${fresh_block_bytes} "${uri}")

# A fresh instance: name, parameters, and the state block it gives back. A
# steady 0.5 settles where the band-passes pass nothing and no vowel is
# raised (makeup and trim 1): the two soft clips alone, 0.5 -> 0.6875 ->
# 0.8687744.
run_host(fresh --signal const:0.5 --show 4799)
expect_lines(fresh
    "format ${FORMAT}"
    "name Ormelind Formant Filter"
    "loaded.parameters 8"
    ${fresh_parameters}
    ${fresh_wrapping}
    "plugin.state.bytes ${fresh_block_bytes}"
    "plugin.state.xml ${fresh_xml}"
    "output 0 sample 4799 0.8687744"
    "output 1 sample 4799 0.8687744")

# EE 50 and U 50: the strongest weight is 0.5, so the trim is -7.5 dB
# (0.42169651); the settled wet sample is 0.6875 x 0.42169651 = 0.2899163,
# and the output soft clip makes it 0.4226906.
run_host(vowels --set eeVowel=50 --set uVowel=50 --signal const:0.5 --show 4799)
expect_lines(vowels "output 0 sample 4799 0.4226906" "output 1 sample 4799 0.4226906")

# With mix at 0 the formant path does not reach the output, even with a vowel
# at full weight: every sample is the two soft clips of the input.
foreach(case IN ITEMS "0.5 0.8687744" "0.01 0.0224976")
    separate_arguments(case)
    list(GET case 0 level)
    list(GET case 1 figure)
    run_host(dry_${level} --set mix=0 --set aVowel=100 --signal const:${level})
    expect_constant_output(dry_${level} ${figure})
endforeach()

# Every parameter set by its ID through the host, each to a value that is
# exact after normalising. With mix 0, -24 dB in and +6 dB out:
# 0.5 -> 0.0315479 -> 0.0473061 -> 0.0943881 -> 0.1411617. The state is kept
# for the round trip below.
run_host(set
    --set width=7 --set mix=0 --set input=-24 --set aVowel=25
    --set eeVowel=50 --set uVowel=75 --set output=6
    --state-out "${WORK_DIR}/set.state")
expect_constant_output(set 0.1411617)
expect_lines(set "plugin.state.bytes ${set_block_bytes}" "plugin.state.xml ${set_xml}")

# That state restored into a fresh instance: the same output, the host's view
# of every parameter after processing, and the same state block back.
run_host(restored --state-in "${WORK_DIR}/set.state" --state-out "${WORK_DIR}/restored.state")
expect_constant_output(restored 0.1411617)
expect_lines(restored "plugin.state.xml ${set_xml}" ${restored_parameters})

expect_restored_state(restored ${restored_parameters})

# Corrupt lengths in the format wrapper's own state: restored from the
# plug-in's block, or left fresh; never a crash.
expect_corrupt_wrapper_states("${fresh_xml}" "${set_xml}")
