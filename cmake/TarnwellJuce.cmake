# JUCE's modules compiled once into one static library. Plug-in, test and tool
# targets link tarnwell_juce and never the module targets themselves, which
# would compile every module again for each of them.
add_library(tarnwell_juce STATIC)

# Bounds checks that JUCE lacks where it reads lengths and counts from state
# data: in juce_core and juce_data_structures (compiled here, into
# tarnwell_juce) and in the VST3 wrapper (compiled into every VST3 bundle),
# which also hands on a sample position before the timeline's zero as the
# host gives it; and in the LV2 wrapper, the scale points of choice
# parameters, the transport position asked of the host, the parameter values
# reported to the host and the mailbox and presets in its Turtle. See each
# patch for what it mends.
include(TarnwellJucePatch)
tarnwell_patch_juce(
    PATCHES "${CMAKE_CURRENT_LIST_DIR}/juce-patches/state-bounds.patch"
            "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-scale-points.patch"
            "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-time-position.patch"
            "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-parameter-values.patch"
            "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-metadata.patch"
            "${CMAKE_CURRENT_LIST_DIR}/juce-patches/vst3-negative-position.patch"
    MODULES juce_core juce_data_structures juce_audio_plugin_client
    SOURCES juce_core/juce_core.cpp
            juce_core/juce_core.mm
            juce_data_structures/juce_data_structures.cpp
            juce_data_structures/juce_data_structures.mm
            juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
            juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
    TARGETS juce_core juce_data_structures juce_audio_plugin_client_VST3 juce_audio_plugin_client_LV2)

target_link_libraries(tarnwell_juce
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        # Debian's JUCE decodes images with the system libpng and libjpeg.
        $<$<PLATFORM_ID:Linux>:juce::pkgconfig_JUCE_IMG_LINUX_DEPS>
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Every translation unit that includes a JUCE header must agree on these.
target_compile_definitions(tarnwell_juce PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1)

set_target_properties(tarnwell_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Re-export what the modules need at compile time (include paths and the
# module definitions) without exporting their sources.
target_include_directories(tarnwell_juce INTERFACE
    $<TARGET_PROPERTY:tarnwell_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarnwell_juce INTERFACE
    $<TARGET_PROPERTY:tarnwell_juce,COMPILE_DEFINITIONS>)
