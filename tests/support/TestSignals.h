#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tarnwell::test
{
// Uniform noise in [-level, level], the same for the same seed.
juce::AudioBuffer<float> makeNoise (int channels, int samples, unsigned seed = 7, float level = 0.5f);

// The two buffers hold the same samples, to the bit; stops at the first that differs.
void expectBuffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace tarnwell::test
