#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwell::test
{
// Uniform noise in [-level, level], the same for the same seed.
juce::AudioBuffer<float> makeNoise (int channels, int samples, unsigned seed = 7, float level = 0.5f);

// Puts the awkward values (signed zeros, a denormal, a tiny and a small
// value, the largest floats, infinities and a NaN) into the signal in turn,
// every spacing samples from sample first on, one sample later on each
// further channel.
void sprinkleAwkwardValues (juce::AudioBuffer<float>& signal, int first, int spacing);

// The processor and a plain per-sample form of it, run over the same input
// block by block: before each block, beforeBlock (start) applies what is due
// at that sample; plainBlock (block) runs the plain form on its copy.
// Returns the processor's output; expected receives the plain form's.
template <typename BeforeBlock, typename PlainBlock>
juce::AudioBuffer<float> processSideBySide (juce::AudioProcessor& processor,
                                            const juce::AudioBuffer<float>& input,
                                            int blockSize,
                                            juce::AudioBuffer<float>& expected,
                                            BeforeBlock&& beforeBlock,
                                            PlainBlock&& plainBlock)
{
    const auto channels = input.getNumChannels();
    const auto frames = input.getNumSamples();
    expected = input;
    auto actual = input;

    for (int start = 0; start < frames; start += blockSize)
    {
        beforeBlock (start);

        const auto length = juce::jmin (blockSize, frames - start);
        juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), channels, start, length);
        plainBlock (expectedBlock);

        juce::AudioBuffer<float> actualBlock (actual.getArrayOfWritePointers(), channels, start, length);
        juce::MidiBuffer midi;
        processor.processBlock (actualBlock, midi);
    }

    return actual;
}

// The two buffers hold the same samples, to the bit; stops at the first that differs.
void expectBuffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// The processor's output matches the plain form's to the bit (see
// SampleBits.h; with nanMatchesAnyNaN any NaN matches any NaN); stops at the
// first sample that differs and names the input sample it came from.
void expectSameSamples (const juce::AudioBuffer<float>& actual,
                        const juce::AudioBuffer<float>& expected,
                        const juce::AudioBuffer<float>& input,
                        bool nanMatchesAnyNaN);
} // namespace tarnwell::test
