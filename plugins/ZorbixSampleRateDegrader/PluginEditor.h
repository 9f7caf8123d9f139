#pragma once

#include "PluginProcessor.h"
#include "controls/RotaryDotSlider.h"
#include "controls/SliderLabelBinding.h"
#include "controls/ValueLabel.h"

class TWPluginAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 600;
    static constexpr int editorHeight = 400;

    TWPluginAudioProcessorEditor (TWPluginAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TWPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& treeState;
    TWPluginAudioProcessor& audioProcessor;

    // Declared after its slider, the attachment goes first.
    juce::Slider degradeSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> degradeAttachment;
    juce::Label degradeLabel;

    // The knob is drawn in the artwork: only the white dot shows over it.
    // Installed on the controls above; the destructor takes them off first.
    tarnwell::RotaryDotSlider degradeKnobLook { juce::Colours::transparentWhite, 0.0f, 0.07f, 0.1f };
    tarnwell::ValueLabel valueLabelLook { juce::Colour (0x4C000000), juce::Colours::white, 15.0f, 0.02f };

private:
    void initializeControls();
    void connectSliderAndLabel (juce::Slider& slider,
                                juce::Label& label,
                                tarnwell::SliderLabelFormat format,
                                int decimals,
                                const juce::String& suffix);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPluginAudioProcessorEditor)
};
