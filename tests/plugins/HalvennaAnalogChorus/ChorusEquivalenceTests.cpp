// The processor against a plain form of the chorus: every stage written out
// one sample at a time with JUCE's own chorus and IIR filter, every parameter
// read from the tree where the audio path uses it (the trims and the mix for
// every sample). The processor's output must match it to the bit.

#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

using namespace tarnwell::test;

namespace
{
// Limits the sample to [-1, 1], evaluates 1.5x − 0.5x³ in double, then rounds to float and limits
// again. At ±1 the cubic gives exactly ±1, and 0.5 gives 0.75 − 0.0625 = 0.6875, so small signals
// gain about 1.5.
float softClip (float sample)
{
    const auto x = static_cast<double> (juce::jlimit (-1.0f, 1.0f, sample));
    const auto y = static_cast<float> (1.5 * x - 0.5 * x * x * x);
    return juce::jlimit (-1.0f, 1.0f, y);
}

// Holds no parameter copies: each value is read from the tree where it is used, so a move made
// between blocks takes effect in the next process call. Even-index channels run through
// evenLowPass and odd ones through oddLowPass, so in mono and stereo each channel keeps its own
// filter state.
class PlainChorus
{
public:
    PlainChorus (juce::AudioProcessorValueTreeState& treeToRead, double rate, int maximumBlockSize, int channels)
        : tree (treeToRead), sampleRate (static_cast<float> (rate))
    {
        // The filters are reset once more after updateLowPass, so they start from zeroed state
        // under the biquad coefficients they will run with.
        const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (maximumBlockSize),
                                            static_cast<juce::uint32> (channels) };
        evenLowPass.prepare (spec);
        oddLowPass.prepare (spec);
        evenLowPass.reset();
        oddLowPass.reset();
        chorus.prepare (spec);
        chorus.reset();
        updateLowPass();
        evenLowPass.reset();
        oddLowPass.reset();
    }

    // Processes samples [start, start + length) of the buffer in place as one block.
    void process (juce::AudioBuffer<float>& buffer, int start, int length)
    {
        const auto channels = buffer.getNumChannels();

        for (int c = 0; c < channels; ++c)
            for (int i = start; i < start + length; ++i)
            {
                // The gain is 10^(dB/20), taken afresh for each sample; 6 dB gives about 1.995,
                // and softClip then bounds the product to [-1, 1].
                const auto gain = juce::Decibels::decibelsToGain (raw (inputID));
                buffer.setSample (c, i, softClip (gain * buffer.getSample (c, i)));
            }

        // dry keeps the clipped input for the blend and wet goes through the chorus; both are
        // zero-based, so later loops index them from 0 and write back at start + i.
        juce::AudioBuffer<float> dry (channels, length), wet (channels, length);

        for (int c = 0; c < channels; ++c)
        {
            dry.copyFrom (c, 0, buffer, c, start, length);
            wet.copyFrom (c, 0, buffer, c, start, length);
        }

        updateLowPass();

        // Rate and centre delay pass through in Hz and ms, while depth and feedback go from
        // percent to 0–1 (depth 30 becomes 0.3). The chorus mix is pinned at 1 so its output is
        // all wet; the tree's mix is applied afterwards, sample by sample.
        chorus.setRate (raw (rateID));
        chorus.setDepth (raw (depthID) / 100.0f);
        chorus.setCentreDelay (raw (delayID));
        chorus.setFeedback (raw (feedbackID) / 100.0f);
        chorus.setMix (1.0f);

        juce::dsp::AudioBlock<float> wetBlock (wet);
        chorus.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));

        for (int c = 0; c < channels; ++c)
        {
            auto& lowPass = c % 2 == 0 ? evenLowPass : oddLowPass;

            for (int i = 0; i < length; ++i)
            {
                const auto y = lowPass.processSample (wet.getSample (c, i));
                // After the low-pass, tanh of y + 0.3y² saturates unevenly: y = 0.5 gives
                // tanh(0.575), while y = −0.5 gives tanh(−0.425).
                wet.setSample (c, i, std::tanh (y + 0.3f * y * y));
            }
        }

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
            {
                // A linear crossfade with the mix re-read for each sample: mix 80 gives 0.2 × dry
                // + 0.8 × wet, and mix 0 leaves only the clipped input.
                const auto m = raw (mixID) / 100.0f;
                buffer.setSample (c, start + i, (1.0f - m) * dry.getSample (c, i) + m * wet.getSample (c, i));
            }

        for (int c = 0; c < channels; ++c)
            for (int i = start; i < start + length; ++i)
            {
                const auto gain = juce::Decibels::decibelsToGain (raw (outputID));
                buffer.setSample (c, i, softClip (gain * buffer.getSample (c, i)));
            }
    }

private:
    // Reads the atomic raw value in the parameter's own units (Hz, ms, percent, dB), not the
    // normalised one.
    float raw (const juce::String& id) const { return tree.getRawParameterValue (id)->load(); }

    void updateLowPass()
    {
        // The design is fixed at 12 kHz, Q 0.4. Every layout below runs at 44.1 kHz or more, where
        // 12 kHz stays under Nyquist. Writing the array into the existing coefficient object
        // leaves the filter state untouched.
        for (auto* filter : { &evenLowPass, &oddLowPass })
            *filter->coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, 12000.0f, 0.4f);
    }

    juce::AudioProcessorValueTreeState& tree;
    float sampleRate;
    juce::dsp::IIR::Filter<float> evenLowPass, oddLowPass;
    juce::dsp::Chorus<float> chorus;
};

void expectSameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    for (int c = 0; c < actual.getNumChannels(); ++c)
        for (int i = 0; i < actual.getNumSamples(); ++i)
        {
            const auto a = actual.getSample (c, i), e = expected.getSample (c, i);
            // Stops at the first sample whose bit patterns differ and reports its channel, index
            // and both values.
            ASSERT_EQ (tarnwell::test::bitsOf (a), tarnwell::test::bitsOf (e))
                << "channel " << c << " sample " << i << ": " << a << " vs " << e;
        }
}

using Changes = std::function<void (HalvennaAnalogChorusAudioProcessor&, int start)>;

// Runs the processor and the plain form side by side over the same blocks,
// with the same parameter changes before each block.
void expectMatchesPlainForm (double rate, int blockSize, int channels, int numSamples, const Changes& changes)
{
    HalvennaAnalogChorusAudioProcessor processor;
    ProcessorRunner runner (processor, rate, blockSize, channels);
    PlainChorus plain (processor.treeState, rate, blockSize, channels);

    const auto input = makeNoise (channels, numSamples, 11, 0.9f);
    auto actual = input;
    auto expected = input;

    // Runs once per block start: the changes go in first, then the plain form processes the same
    // span. The last block may be short; 12000 samples in blocks of 333 end with a block of 12
    // starting at 11988.
    runner.process (actual, [&] (int start) {
        changes (processor, start);
        plain.process (expected, start, juce::jmin (blockSize, numSamples - start));
    });

    expectSameBits (actual, expected);
}

struct Layout
{
    double rate;
    int blockSize;
    int channels;
};

// Block sizes run from 1 to 512 at three rates, mono and stereo. 333 divides neither run length,
// so those runs end on a partial block.
const Layout layouts[] = { { 48000.0, 1, 2 },   { 48000.0, 64, 2 },  { 44100.0, 333, 2 }, { 48000.0, 512, 2 },
                           { 48000.0, 64, 1 },  { 44100.0, 333, 1 }, { 96000.0, 512, 1 } };
} // namespace

// Defaults throughout: the chorus's own start-up glide, then settled.
TEST (HalvennaChorusEquivalence, defaultsMatchThePlainForm)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (testing::Message() << layout.rate << " Hz, block " << layout.blockSize << ", "
                                         << layout.channels << " channel(s)");
        expectMatchesPlainForm (layout.rate, layout.blockSize, layout.channels, 12000, [] (auto&, int) {});
    }
}

// Every parameter moves twice while audio runs, so the chorus's rate, depth
// and feedback glides and its mix glide overlap the moves of the trims and
// the blend.
TEST (HalvennaChorusEquivalence, movingParametersMatchThePlainForm)
{
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (testing::Message() << layout.rate << " Hz, block " << layout.blockSize << ", "
                                         << layout.channels << " channel(s)");
        expectMatchesPlainForm (layout.rate, layout.blockSize, layout.channels, 16000, [] (auto& processor, int start) {
            if (start == 0)
            {
                setParameter (processor, feedbackID, 35.0f);
                setParameter (processor, mixID, 80.0f);
            }

            // Between samples 3000 and 3599, at block starts divisible by 3, the mix rises one
            // point per 10 samples: start 3300 gives 20 + 30 = 50, and with blocks of 64 the first
            // hit is 3072, giving 27.
            if (start >= 3000 && start < 3000 + 600 && start % 3 == 0)
                setParameter (processor, mixID, 20.0f + static_cast<float> ((start - 3000) / 10));

            // dsp.rateHz acts as a once-only latch. The first block at or after 4000 moves every
            // parameter; from then on rateHz reads 3.7 and the branch is skipped.
            if (start >= 4000 && ! juce::approximatelyEqual (processor.dsp.rateHz.load(), 3.7f))
            {
                setParameter (processor, rateID, 3.7f);
                setParameter (processor, depthID, 85.0f);
                setParameter (processor, delayID, 43.0f);
                setParameter (processor, feedbackID, 90.0f);
                setParameter (processor, inputID, 7.5f);
                setParameter (processor, outputID, -3.0f);
            }

            // The same latch on depth, which is 85 after the previous branch. It fires once, at
            // the first block from 9000, and sends every parameter to an end of its range.
            if (start >= 9000 && ! juce::approximatelyEqual (processor.dsp.depthPercent.load(), 0.0f))
            {
                setParameter (processor, rateID, 0.1f);
                setParameter (processor, depthID, 0.0f);
                setParameter (processor, delayID, 10.0f);
                setParameter (processor, feedbackID, 0.0f);
                setParameter (processor, mixID, 100.0f);
                setParameter (processor, inputID, -24.0f);
                setParameter (processor, outputID, 24.0f);
            }
        });
    }
}
