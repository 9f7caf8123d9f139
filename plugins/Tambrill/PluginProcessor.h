#pragma once

#include "CrossFader.h"
#include "Tambrill.h"
#include "shell/DryWetFrame.h"
#include "shell/ProcessorShell.h"

#include <atomic>

// A tempo-synced slicer: while the transport plays, each note division of the
// host tempo is open for its first half and closed for its second, with a
// 10 ms linear fade at each edge. Input trim and soft clip before the gate;
// dry/wet mix, output trim, a fixed -3 dB and the soft clip after it.
class TambrillAudioProcessor : public tarnwell::ProcessorShell
{
public:
    // 10^(-3/20) in single precision, after the output gain.
    static constexpr float outputTrim = 0.70794576f;
    static constexpr float defaultTempoBpm = 120.0f;

    TambrillAudioProcessor();
    ~TambrillAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The twenty division names, in the order of the "time" choices.
    static juce::StringArray getDivisionNames() { return tambrill::divisionNames(); }

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    void updateParameters() override;

    // The audio thread and prepareToPlay own these.
    float sampleRate = 44100.0f;
    float currentBpm = defaultTempoBpm; // follows the host only while playing
    // Written by updateParameters on any thread, read per sample.
    std::atomic<int> divisionIndex { tambrill::defaultDivisionIndex };
    std::atomic<float> inputGainDb { 0.0f };
    std::atomic<float> mixPercent { 100.0f };
    std::atomic<float> outputGainDb { 0.0f };
    int samplesPerSlice = 44100;
    int sliceCounter = 0;
    // Set on creation, by prepareToPlay and by every stopped block: the next
    // playing sample starts a division at the host's tempo of that block.
    bool divisionStartPending = true;
    // Shared by all channels of one parity: even 0, 2, ...; odd 1, 3, ...
    CrossFader fadeInEven, fadeInOdd, fadeOutEven, fadeOutOdd;
    float divisionBeats[tambrill::numDivisions];

private:
    void processPiece (juce::AudioBuffer<float>& buffer, float hostBpm, bool playing) noexcept;
    void gate (juce::AudioBuffer<float>& wetCopy, int copied, int numChannels, int numSamples, float hostBpm) noexcept;
    void startDivision() noexcept;
    int divisionLength() const noexcept;
    void resetFades() noexcept;

    // Input and output stages around the gated copy, sized in prepareToPlay.
    tarnwell::DryWetFrame<float> frame;

    // Found once, so that no parameter is looked up by its ID on a change.
    const std::atomic<float>& timeValue;
    const std::atomic<float>& inputValue;
    const std::atomic<float>& mixValue;
    const std::atomic<float>& outputValue;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambrillAudioProcessor)
};
