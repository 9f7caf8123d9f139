#pragma once

#include "shell/ProcessorShell.h"
#include "shell/DecibelGain.h"
#include "shell/LinearSmoother.h"
#include "shell/SmootherTarget.h"

// An asymmetric vocal saturator: drive, shape, drive again, a second soft
// shaper, dry/wet blend and output level, every parameter on a linear ramp.
class RumblethVocalSaturationPluginAudioProcessor : public tarnwell::ProcessorShell
{
public:
    using Smoother = tarnwell::LinearSmoother<float>;

    static constexpr double rampSeconds = 0.02;
    // A quarter of the drive goes before the first shaper, taken as x 6 / 24
    // in that order; all of it goes after.
    static constexpr float preDriveTimes = 6.0f;
    static constexpr float preDriveOver = 24.0f;
    // The driven signal is halved into the second shaper.
    static constexpr double secondShaperInputGain = 0.5;
    // Fixed gain after the blend, on the dry path as well as the wet.
    static constexpr double makeUpGain = 2.8;

    RumblethVocalSaturationPluginAudioProcessor();
    ~RumblethVocalSaturationPluginAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    // Any change sets all three smoother targets, whichever parameter moved.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Owned by the audio thread (and prepareToPlay): only it steps them.
    Smoother inputSmoother;  // drive in dB
    Smoother mixSmoother;    // wet fraction
    Smoother outputSmoother; // output level in dB
    float sampleRate = 44100.0f;

private:
    // Settled samples are shaped in pieces of this many, on the stack.
    static constexpr int settledPieceSize = 256;

    void updateTargets() noexcept;
    void applyTargets() noexcept;
    bool isRamping() const noexcept;
    // One sample with every smoother stepped where its value is used.
    float processRampingSample (float x) noexcept;
    // A run of samples with no ramp under way: every step of every smoother
    // returns its target, so the gains hold for the whole run.
    void processSettled (float* samples, int numSamples) noexcept;

    // Found once: parameterChanged may run on any thread, often.
    const std::atomic<float>& inputValue;
    const std::atomic<float>& mixValue;
    const std::atomic<float>& outputValue;

    // Set on the thread that changed a parameter, applied on the audio thread.
    tarnwell::SmootherTarget inputTarget, mixTarget, outputTarget;

    // The three gains, computed again only when their level in dB changes.
    tarnwell::CachedDecibelGain preDriveGain, postDriveGain, outputGain;

    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RumblethVocalSaturationPluginAudioProcessor)
};
