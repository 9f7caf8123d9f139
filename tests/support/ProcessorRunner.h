#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarnwell::test
{
// A play head that reports a fixed tempo and transport state, and its
// position in samples, in quarter notes or both.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<double> bpm = 120.0;
    bool playing = false;
    juce::int64 timeInSamples = 0;
    bool givesTimeInSamples = true;
    // The musical position, when given, is timeInSamples at sampleRate and the
    // tempo (120 without one) in quarter notes, rounded to ticksPerQuarterNote
    // where that is above 0, as some hosts do.
    bool givesQuarterNotes = false;
    int ticksPerQuarterNote = 0;
    double sampleRate = 44100.0;

    juce::Optional<PositionInfo> getPosition() const override;
};

// Runs a processor the way a host does: sets the layout and play head,
// prepares it, then feeds it blocks of a chosen size.
class ProcessorRunner
{
public:
    ProcessorRunner (juce::AudioProcessor& processor, double sampleRate, int blockSize, int numChannels = 2);

    // Processes the whole buffer in place, block by block; the play head's
    // sample position advances with every block. `beforeBlock` runs ahead of
    // each block with the block's first sample index.
    void process (juce::AudioBuffer<float>& buffer, const std::function<void (int)>& beforeBlock = {});

    // Convenience: a buffer of `numSamples` filled with `value` on every
    // channel, processed and returned.
    juce::AudioBuffer<float> processConstant (float value, int numSamples);

    FakePlayHead playHead;
    juce::AudioProcessor& processor;
    const double sampleRate;
    const int blockSize;
    const int numChannels;
};

// The processor's parameter with this ID, or nullptr.
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id);

// Sets a parameter to a real (not normalised) value, notifying the host side
// as an editor or automation would.
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float realValue);
} // namespace tarnwell::test
