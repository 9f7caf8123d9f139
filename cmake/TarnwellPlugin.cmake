# One call per deliverable:
#
#   tarnwell_add_plugin(<Deliverable>
#       NAME "<display name>" CODE <four-character plug-in code>
#       SOURCES <files>...
#       [VERSION <x.y.z>]                      # the project's version by default
#       [ARTWORK <tarnwell_add_artwork arguments>...]
#       [MAC_FORMATS AU VST3]
#       [READS_TRANSPORT])                     # the processor reads the play head
#
# On Linux every plug-in builds as VST3 and LV2; on macOS as the formats given
# (Audio Unit by default). The plug-in code lives in a static library
# <Deliverable>_Core that the bundles and the tests link alike.
set(TARNWELL_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(TARNWELL_COMPANY "Tarnwell")
set(TARNWELL_MANUFACTURER_CODE "Trnw")
set(TARNWELL_WEBSITE "https://tarnwell.audio")
set(TARNWELL_EMAIL "support@tarnwell.audio")

function(tarnwell_add_plugin target)
    cmake_parse_arguments(ARG "READS_TRANSPORT" "NAME;CODE;VERSION" "SOURCES;ARTWORK;MAC_FORMATS" ${ARGN})
    if(NOT ARG_VERSION)
        set(ARG_VERSION "${PROJECT_VERSION}")
    endif()

    set(lv2_uri "${TARNWELL_WEBSITE}/plugins/${target}")

    if(ARG_ARTWORK)
        tarnwell_add_artwork(${target}_Artwork ${ARG_ARTWORK})
    endif()

    # The processor, editor and DSP sources, compiled once for the bundles and
    # the tests.
    add_library(${target}_Core STATIC ${ARG_SOURCES})
    target_include_directories(${target}_Core PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${target}_Core PUBLIC tarnwell_shell tarnwell_juce)
    if(ARG_ARTWORK)
        target_link_libraries(${target}_Core PUBLIC ${target}_Artwork)
    endif()

    set_target_properties(${target}_Core PROPERTIES
        VISIBILITY_INLINES_HIDDEN ON
        CXX_VISIBILITY_PRESET hidden)

    if(NOT TARNWELL_BUILD_PLUGINS)
        return()
    endif()

    if(APPLE)
        set(formats ${ARG_MAC_FORMATS})
        if(NOT formats)
            set(formats AU)
        endif()
    else()
        set(formats VST3 LV2)
    endif()

    juce_add_plugin(${target}
        PRODUCT_NAME "${target}"
        PLUGIN_NAME "${ARG_NAME}"
        DESCRIPTION "${ARG_NAME}"
        VERSION "${ARG_VERSION}"
        COMPANY_NAME "${TARNWELL_COMPANY}"
        COMPANY_WEBSITE "${TARNWELL_WEBSITE}"
        COMPANY_EMAIL "${TARNWELL_EMAIL}"
        BUNDLE_ID "audio.tarnwell.${target}"
        PLUGIN_MANUFACTURER_CODE "${TARNWELL_MANUFACTURER_CODE}"
        PLUGIN_CODE "${ARG_CODE}"
        FORMATS ${formats}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        VST3_CATEGORIES Fx
        AU_MAIN_TYPE kAudioUnitType_Effect
        AU_EXPORT_PREFIX "${target}AU"
        LV2URI "${lv2_uri}"
        COPY_PLUGIN_AFTER_BUILD FALSE)

    # The wrappers reach createPluginFilter in the core library.
    target_link_libraries(${target} PRIVATE ${target}_Core)
    # An LV2 host sends the transport position only to a plug-in that asks.
    if(ARG_READS_TRANSPORT)
        set(reads_transport 1)
    else()
        set(reads_transport 0)
    endif()
    target_compile_definitions(${target} PUBLIC
        JucePlugin_LV2URI="${lv2_uri}"
        TARNWELL_LV2_READS_TRANSPORT=${reads_transport})

    set_target_properties(${target} PROPERTIES
        TARNWELL_VST3_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/VST3/${target}.vst3"
        TARNWELL_LV2_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/LV2/${target}.lv2")

    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        foreach(format IN ITEMS VST3 LV2)
            string(TOLOWER "${format}" map)
            target_link_options(${target}_${format} PRIVATE
                "-Wl,--version-script=${TARNWELL_CMAKE_DIR}/exports-${map}.map")
            set_property(TARGET ${target}_${format} APPEND PROPERTY
                LINK_DEPENDS "${TARNWELL_CMAKE_DIR}/exports-${map}.map")
        endforeach()
    endif()

    if(NOT APPLE)
        install(DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/VST3/${target}.vst3"
                DESTINATION .vst3 USE_SOURCE_PERMISSIONS)
        install(DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${target}_artefacts/$<CONFIG>/LV2/${target}.lv2"
                DESTINATION .lv2 USE_SOURCE_PERMISSIONS)
    endif()

    set_property(GLOBAL APPEND PROPERTY TARNWELL_PLUGINS ${target})
endfunction()
