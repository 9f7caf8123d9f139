#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

using namespace tarnwell::test;
using Processor = GrainwickVocalBitCrusherPluginAudioProcessor;

namespace
{
constexpr float levelsAt16Bits = 65536.0f;

// Louder than the shared default: the crusher is mostly heard near full scale.
juce::AudioBuffer<float> noise (int channels, int samples, unsigned seed = 7, float level = 0.9f)
{
    return makeNoise (channels, samples, seed, level);
}

void expectBitIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    for (int c = 0; c < actual.getNumChannels(); ++c)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (bitsOf (actual.getSample (c, i)),
                       bitsOf (expected.getSample (c, i)))
                << "channel " << c << " sample " << i << ": " << actual.getSample (c, i) << " vs "
                << expected.getSample (c, i);
}

// Processes a constant for long enough that every ramp has ended, then
// returns what one more sample of `input` becomes on each channel.
std::pair<float, float> settledOutput (Processor& processor, float input)
{
    ProcessorRunner runner (processor, 48000.0, 128);
    runner.processConstant (input, 1024);
    const auto settled = runner.processConstant (input, 1);
    return { settled.getSample (0, 0), settled.getSample (1, 0) };
}

float settledOutput (const std::vector<std::pair<const char*, float>>& setting, float input)
{
    Processor processor;
    for (const auto& [id, value] : setting)
        setParameter (processor, id, value);

    const auto [left, right] = settledOutput (processor, input);
    EXPECT_EQ (bitsOf (left), bitsOf (right));
    return left;
}

// The signal path written out step by step from its description, with plain
// juce::SmoothedValue objects whose targets are set at once: the processor,
// which hands targets over at block start, must match it bit for bit when
// parameters change between blocks.
struct ReferenceCrusher
{
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bitDepth, mix, volume;

    void setTargets (float b, float v, float m)
    {
        bitDepth.setTargetValue (b);
        volume.setTargetValue (v);
        mix.setTargetValue (m);
    }

    void prepare (double rate, float b, float v, float m)
    {
        const auto sampleRate = (float) rate;

        if (sampleRate > 0.0f)
        {
            bitDepth.reset ((double) sampleRate, 0.02);
            bitDepth.setTargetValue (0.0f);
            volume.reset ((double) sampleRate, 0.02);
            volume.setTargetValue (0.0f);
            mix.reset ((double) sampleRate, 0.02);
            mix.setTargetValue (100.0f);
        }

        setTargets (b, v, m);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const float x = buffer.getSample (c, n);
                const float v = volume.getNextValue();
                const float drive = v > -100.0f ? std::pow (10.0f, v * 0.05f) : 0.0f;
                const float m1 = mix.getNextValue();
                const double d = ((double) m1 / 100) * -0.25;
                const double trim = d > -100.0 ? std::pow (10.0, d * 0.05) : 0.0;
                const float b1 = bitDepth.getNextValue();
                const float b2 = bitDepth.getNextValue();
                const float m2 = mix.getNextValue();
                const float m3 = mix.getNextValue();
                const double up = std::pow (2.0, ((double) b1 / -100) * 16 + 16);
                const double down = std::pow (2.0, ((double) b2 / -100) * 16 + 16);
                const float a = 2.0f * (atanf (drive * x) * 0.63661975f);
                const double t = (double) (float) ((double) a * trim);
                const double q = (double) (int) (t * up);
                const float crushed = (float) (q / down);
                buffer.setSample (c, n, (float) (((double) m3 / 100) * (double) crushed + (double) x * ((double) m2 / -100 + 1)));
            }
        }
    }
};

float raw (Processor& processor, const juce::String& id)
{
    return processor.treeState.getRawParameterValue (id)->load();
}
} // namespace

TEST (GrainwickBitcrusher, identityAndParameters)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), "Grainwick Bitcrusher");

    EXPECT_EQ (bitDepthCrushID, "bitDepthCrush");
    EXPECT_EQ (bitDepthCrushName, "Bit Depth");
    EXPECT_EQ (volumeID, "bitCrushGain");
    EXPECT_EQ (volumeName, "Volume");
    EXPECT_EQ (mixID, "bitCrushMix");
    EXPECT_EQ (mixName, "Mix");

    expectParameters (processor, {
        { "bitDepthCrush", "Bit Depth", 0.0f, 100.0f, 0.01f, 0.0f, "0.00" },
        { "bitCrushGain", "Volume", 0.0f, 24.0f, 0.01f, 0.0f, "0.00" },
        { "bitCrushMix", "Mix", 0.0f, 100.0f, 0.01f, 100.0f, "100.00" },
    });

    const auto& parameters = processor.getParameters();

    // JUCE's own texts for an interval of 0.01: two decimals, and a leading
    // number read back.
    auto* volume = parameters[1];
    EXPECT_EQ (volume->getText (volume->getValueForText ("6"), 100), "6.00");
    EXPECT_EQ (volume->getText (volume->getValueForText ("12.345 dB"), 100), "12.35");
}

TEST (GrainwickBitcrusher, freshStateBlockIsExact)
{
    Processor processor;
    const auto block = stateOf (processor);

    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"
                            "<PARAM id=\"bitCrushGain\" value=\"0.0\"/><PARAM id=\"bitCrushMix\" value=\"100.0\"/>"
                            "<PARAM id=\"bitDepthCrush\" value=\"0.0\"/></PARAMETERS>";

    EXPECT_EQ (block, stateBlockFor (xml));
}

// Bit Depth 0, Volume 0, Mix 100 once the ramps are over: the arctangent
// with a small-signal gain of 4/pi, trimmed by 0.25 dB, truncated to 16 bits.
TEST (GrainwickBitcrusher, defaultSettingFigures)
{
    const std::pair<float, float> cases[] = {
        { 0.001f, 0.0012360f }, { 0.1f, 0.12329f }, { 0.5f, 0.57358f }, { -0.5f, -0.57358f }, { 1.0f, 0.97162f },
        { 0.0f, 0.0f },         { 2.5f, 1.47252f }, { -1.0f, -0.97162f },
    };

    for (const auto& [in, out] : cases)
    {
        const auto result = settledOutput ({}, in);

        // Within a third of a level of the figure, and exactly on a level.
        EXPECT_NEAR (result, out, 5.0e-6f) << "input " << in;
        EXPECT_EQ (result * levelsAt16Bits, std::trunc (result * levelsAt16Bits)) << "input " << in;
    }

    EXPECT_EQ (settledOutput ({}, 0.5f), 37590.0f / levelsAt16Bits);
    EXPECT_EQ (settledOutput ({}, -0.5f), -37590.0f / levelsAt16Bits);
}

TEST (GrainwickBitcrusher, everyOutputIsASixteenBitLevel)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 256);
    runner.processConstant (0.0f, 1024);

    auto signal = noise (2, 8192, 5, 3.0f);
    runner.process (signal);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            const auto level = signal.getSample (c, i) * levelsAt16Bits;
            ASSERT_EQ (level, std::trunc (level)) << "channel " << c << " sample " << i;
        }
}

TEST (GrainwickBitcrusher, bitDepthFigures)
{
    // 8 bits: 0.5 is driven to 0.5735832 and truncated to 146 of 256 levels.
    EXPECT_EQ (settledOutput ({ { "bitDepthCrush", 50.0f } }, 0.5f), 146.0f / 256.0f);
    EXPECT_EQ (settledOutput ({ { "bitDepthCrush", 50.0f } }, -0.5f), -146.0f / 256.0f);

    // 14.4 bits: the level count is not rounded to whole bits.
    EXPECT_NEAR (grainwick::Distortion::levelCount (10.0f), 21618.8176, 1.0e-4);
    EXPECT_EQ (grainwick::Distortion::levelCount (0.0f), 65536.0);
    EXPECT_EQ (grainwick::Distortion::levelCount (100.0f), 1.0);
    EXPECT_EQ (settledOutput ({ { "bitDepthCrush", 10.0f } }, 0.5f), (float) (12400.0 / std::pow (2.0, 14.4)));

    // 0 bits: one level per unit, so the wet signal is -1, 0 or 1; at 0 dB
    // only magnitudes above about 1.047 reach a level.
    const std::pair<float, float> zeroBits[] = { { 0.5f, 0.0f },   { 1.0f, 0.0f },  { 1.04f, 0.0f }, { 1.05f, 1.0f },
                                                 { -1.05f, -1.0f }, { 30.0f, 1.0f }, { -0.9f, 0.0f } };

    for (const auto& [in, out] : zeroBits)
        EXPECT_EQ (settledOutput ({ { "bitDepthCrush", 100.0f } }, in), out) << "input " << in;
}

TEST (GrainwickBitcrusher, volumeDrivesTowardsTwo)
{
    const std::vector<std::pair<const char*, float>> loud = { { "bitCrushGain", 24.0f } };

    EXPECT_NEAR (settledOutput (loud, 0.1f), 1.2469f, 5.0e-5f);
    EXPECT_NEAR (settledOutput (loud, 0.5f), 1.7879f, 5.0e-5f);

    // Levels beyond 1 go back as they are, but never beyond 2 x 0.97163.
    EXPECT_NEAR (settledOutput (loud, 1.0f), 1.86530f, 5.0e-5f);

    for (const auto in : { 10.0f, 1.0e6f, -1.0e6f })
    {
        const auto out = settledOutput (loud, in);
        EXPECT_GT (std::abs (out), 1.9f) << in;
        EXPECT_LE (std::abs (out), 1.94326f) << in;
    }
}

// At Mix 0 the wet share is multiplied by 0 and the dry share by 1: the
// input comes back unchanged, whatever the other settings.
TEST (GrainwickBitcrusher, mixZeroIsBitForBitDry)
{
    const std::vector<std::pair<const char*, float>> settings[] = {
        { { "bitCrushMix", 0.0f } },
        { { "bitCrushMix", 0.0f }, { "bitDepthCrush", 100.0f }, { "bitCrushGain", 24.0f } },
        { { "bitCrushMix", 0.0f }, { "bitDepthCrush", 37.5f }, { "bitCrushGain", 6.0f } },
    };

    for (const auto& setting : settings)
    {
        Processor processor;
        for (const auto& [id, value] : setting)
            setParameter (processor, id, value);

        ProcessorRunner runner (processor, 44100.0, 100);
        const auto input = noise (2, 4410, 9, 4.0f);
        auto output = input;
        runner.process (output);
        expectBitIdentical (output, input);
    }
}

TEST (GrainwickBitcrusher, mixFiftyBlendsHalfAndHalf)
{
    // Half the input plus half the crushed sample, trimmed by 0.125 dB.
    const auto trim = std::pow (10.0, -0.125 / 20.0);
    EXPECT_DOUBLE_EQ (grainwick::Distortion::mixTrim (50.0f), trim);
    EXPECT_NEAR (grainwick::Distortion::mixTrim (100.0f), 0.97163, 1.0e-5);
    EXPECT_EQ (grainwick::Distortion::mixTrim (0.0f), 1.0);

    for (const auto in : { 0.5f, -0.3f, 0.01f })
    {
        const auto crushed = std::trunc ((double) (float) (std::atan (in) * 4.0 / juce::MathConstants<double>::pi * trim) * 65536.0) / 65536.0;
        EXPECT_NEAR (settledOutput ({ { "bitCrushMix", 50.0f } }, in), 0.5 * in + 0.5 * crushed, 1.0e-7) << in;
    }

    EXPECT_FLOAT_EQ (settledOutput ({ { "bitCrushMix", 50.0f } }, 0.5f), 0.25f + 0.5f * 38135.0f / levelsAt16Bits);
}

TEST (GrainwickBitcrusher, silenceStaysSilentAtEverySetting)
{
    const std::vector<std::pair<const char*, float>> settings[] = {
        {},
        { { "bitDepthCrush", 100.0f }, { "bitCrushGain", 24.0f } },
        { { "bitDepthCrush", 33.3f }, { "bitCrushGain", 12.0f }, { "bitCrushMix", 50.0f } },
        { { "bitCrushMix", 0.0f } },
    };

    for (const auto& setting : settings)
    {
        Processor processor;
        for (const auto& [id, value] : setting)
            setParameter (processor, id, value);

        ProcessorRunner runner (processor, 48000.0, 256);
        const auto result = runner.processConstant (0.0f, 4800);
        EXPECT_EQ (result.getMagnitude (0, result.getNumSamples()), 0.0f);
    }
}

// The signal path against its step-by-step description, bit for bit, while
// all three parameters ramp: stereo and mono, at several rates and block
// sizes, with parameter changes between blocks.
TEST (GrainwickBitcrusher, matchesTheDescribedPathBitForBit)
{
    struct Case
    {
        double rate;
        int blockSize, channels;
    };

    for (const auto& [rate, blockSize, channels] : { Case { 44100.0, 64, 2 }, Case { 48000.0, 97, 2 },
                                                     Case { 96000.0, 512, 1 }, Case { 8000.0, 16, 2 } })
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate << " block " << blockSize << " channels " << channels);

        // A change before the first prepare: both jump to it.
        Processor processor;
        setParameter (processor, bitDepthCrushID, 20.0f);
        ReferenceCrusher reference;
        reference.setTargets (raw (processor, bitDepthCrushID), raw (processor, volumeID), raw (processor, mixID));

        ProcessorRunner runner (processor, rate, blockSize, channels);
        reference.prepare (rate, raw (processor, bitDepthCrushID), raw (processor, volumeID), raw (processor, mixID));

        std::mt19937 random (3);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const auto input = noise (channels, blockSize * 60, 11, 1.5f);
        auto expected = input;
        auto actual = input;
        juce::MidiBuffer midi;

        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            if ((start / blockSize) % 7 == 3)
            {
                setParameter (processor, bitDepthCrushID, 100.0f * unit (random));
                setParameter (processor, volumeID, 24.0f * unit (random));
                setParameter (processor, mixID, 100.0f * unit (random));
                reference.setTargets (raw (processor, bitDepthCrushID), raw (processor, volumeID), raw (processor, mixID));
            }

            juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), channels, start, blockSize);
            reference.process (expectedBlock);

            juce::AudioBuffer<float> actualBlock (actual.getArrayOfWritePointers(), channels, start, blockSize);
            processor.processBlock (actualBlock, midi);
        }

        expectBitIdentical (actual, expected);
    }
}

// The smoothers are shared by the channels: a stereo block is the left block
// followed by the right one through a mono processor, so the right channel
// takes the ramp up where the left one left it.
TEST (GrainwickBitcrusher, stereoRampContinuesFromLeftToRight)
{
    Processor stereo, mono;
    setParameter (stereo, bitDepthCrushID, 40.0f);
    setParameter (mono, bitDepthCrushID, 40.0f);
    ProcessorRunner stereoRunner (stereo, 48000.0, 64, 2);
    ProcessorRunner monoRunner (mono, 48000.0, 128, 1);

    const auto input = noise (2, 64 * 20);
    juce::AudioBuffer<float> concatenated (1, input.getNumSamples() * 2);
    for (int block = 0; block < 20; ++block)
        for (int c = 0; c < 2; ++c)
            concatenated.copyFrom (0, block * 128 + c * 64, input, c, block * 64, 64);

    const auto changeAtBlockEight = [] (Processor& processor, int blockSize) {
        return [&processor, blockSize] (int start) {
            if (start == blockSize * 8)
            {
                setParameter (processor, volumeID, 18.0f);
                setParameter (processor, bitDepthCrushID, 70.0f);
                setParameter (processor, mixID, 30.0f);
            }
        };
    };

    auto stereoOut = input;
    stereoRunner.process (stereoOut, changeAtBlockEight (stereo, 64));
    monoRunner.process (concatenated, changeAtBlockEight (mono, 128));

    for (int block = 0; block < 20; ++block)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (stereoOut.getSample (c, block * 64 + i), concatenated.getSample (0, block * 128 + c * 64 + i))
                    << "block " << block << " channel " << c << " sample " << i;
}

// A new instance at its defaults starts dry: Mix glides from 0 to 100 over
// 960 steps at 48 kHz, three steps per sample. In mono the last step is the
// third of sample 319, so the output is fully wet from sample 320 on.
TEST (GrainwickBitcrusher, newInstanceFadesInFromDry)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 100, 1);
    const auto out = runner.processConstant (0.5f, 400);
    const auto wet = 37590.0f / levelsAt16Bits;

    EXPECT_NEAR (out.getSample (0, 0), 0.5f, 1.0e-3f);

    for (int i = 1; i < 320; ++i)
        ASSERT_GT (out.getSample (0, i), out.getSample (0, i - 1)) << i;

    EXPECT_NE (out.getSample (0, 319), wet);

    for (int i = 320; i < 400; ++i)
        ASSERT_EQ (out.getSample (0, i), wet) << i;

    // In stereo blocks of 64 the shared ramp runs through block 0 left (steps
    // 1 to 192), block 0 right, block 1 left and right, and ends with the
    // last sample of block 2 left; block 2 right is the first wet stretch.
    Processor stereo;
    ProcessorRunner stereoRunner (stereo, 48000.0, 64, 2);
    const auto stereoOut = stereoRunner.processConstant (0.5f, 256);
    EXPECT_GT (stereoOut.getSample (1, 0), stereoOut.getSample (0, 63));
    EXPECT_NE (stereoOut.getSample (0, 191), wet);

    for (int i = 128; i < 256; ++i)
        ASSERT_EQ (stereoOut.getSample (1, i), wet) << i;

    for (int i = 192; i < 256; ++i)
        ASSERT_EQ (stereoOut.getSample (0, i), wet) << i;
}

TEST (GrainwickBitcrusher, emptyBlocksLeaveTheSmoothersAlone)
{
    const auto input = noise (2, 1024);

    Processor plain, interrupted;
    ProcessorRunner plainRunner (plain, 44100.0, 64);
    ProcessorRunner interruptedRunner (interrupted, 44100.0, 64);

    auto expected = input;
    plainRunner.process (expected);

    auto actual = input;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);

    interruptedRunner.process (actual, [&] (int) {
        const auto mixBefore = interrupted.distortion.mixSmoother.getCurrentValue();
        interrupted.processBlock (noSamples, midi);
        interrupted.processBlock (noChannels, midi);
        EXPECT_EQ (interrupted.distortion.mixSmoother.getCurrentValue(), mixBefore);
    });

    expectBitIdentical (actual, expected);
}

// Parameter changes are handed over: the smoothers take them at the start
// of the next block, and the ramp then runs its full length from there.
TEST (GrainwickBitcrusher, changesReachTheSmoothersAtBlockStart)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 64);
    runner.processConstant (0.5f, 512);

    setParameter (processor, mixID, 0.0f);
    EXPECT_EQ (processor.distortion.mixSmoother.getTargetValue(), 100.0f);

    // 960 mix steps at three per sample, shared by the channels block by
    // block: left runs steps 1 to 192, right 193 to 384, and so on; the ramp
    // ends with the last sample of the third block's left channel.
    const auto input = noise (2, 64 * 4);
    auto output = input;
    runner.process (output);
    EXPECT_EQ (processor.distortion.mixSmoother.getTargetValue(), 0.0f);

    for (const auto& [channel, firstDry] : { std::pair { 0, 192 }, std::pair { 1, 128 } })
    {
        EXPECT_NE (output.getSample (channel, 0), input.getSample (channel, 0));
        EXPECT_NE (output.getSample (channel, firstDry - 1), input.getSample (channel, firstDry - 1));

        for (int i = firstDry; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i)) << "channel " << channel << " sample " << i;
    }
}

TEST (GrainwickBitcrusher, prepareSetsRampsAndStartTargets)
{
    // Fresh: only Mix ramps, from 0 up to 100, over floor(0.02 x rate) steps.
    for (const auto& [rate, steps] : { std::pair { 44100.0, 882 }, std::pair { 48000.0, 960 } })
    {
        Processor processor;
        processor.prepareToPlay (rate, 64);
        auto& d = processor.distortion;
        EXPECT_EQ (d.sampleRate, (float) rate);
        EXPECT_FALSE (d.bitDepthSmoother.isSmoothing());
        EXPECT_FALSE (d.volumeSmoother.isSmoothing());
        EXPECT_TRUE (d.mixSmoother.isSmoothing());
        EXPECT_EQ (d.mixSmoother.getCurrentValue(), 0.0f);
        EXPECT_EQ (d.mixSmoother.getTargetValue(), 100.0f);

        int taken = 0;
        while (d.mixSmoother.isSmoothing())
        {
            d.mixSmoother.getNextValue();
            ++taken;
        }
        EXPECT_EQ (taken, steps) << rate;
    }

    // Changes before the first prepare jump (no ramp length yet), and a value
    // already at its parameter holds through prepare.
    {
        Processor processor;
        setParameter (processor, bitDepthCrushID, 50.0f);
        setParameter (processor, volumeID, 6.0f);
        processor.prepareToPlay (48000.0, 64);
        EXPECT_EQ (processor.distortion.bitDepthSmoother.getCurrentValue(), 50.0f);
        EXPECT_EQ (processor.distortion.bitDepthSmoother.getNextValue(), 50.0f);
        EXPECT_EQ (processor.distortion.volumeSmoother.getNextValue(), 6.0f);
    }

    // Settled values hold through a second prepare at another rate.
    {
        Processor processor;
        setParameter (processor, bitDepthCrushID, 50.0f);
        const auto settled = settledOutput (processor, 0.5f);
        EXPECT_EQ (settled.first, 146.0f / 256.0f);

        ProcessorRunner again (processor, 96000.0, 32);
        const auto out = again.processConstant (0.5f, 32);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (out.getSample (0, i), 146.0f / 256.0f) << i;
    }

    // A rate of 0 sets no ramp length: the targets are taken at once.
    {
        Processor processor;
        processor.prepareToPlay (0.0, 16);
        juce::AudioBuffer<float> block (2, 16);
        block.clear();
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.5f, 16);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        EXPECT_EQ (block.getSample (0, 0), 37590.0f / levelsAt16Bits);
        EXPECT_EQ (block.getSample (1, 15), 37590.0f / levelsAt16Bits);
    }
}

TEST (GrainwickBitcrusher, restoredStateReachesTheSmoothers)
{
    Processor source;
    setParameter (source, bitDepthCrushID, 37.5f);
    setParameter (source, volumeID, 6.0f);
    setParameter (source, mixID, 75.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    Processor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (raw (restored, bitDepthCrushID), 37.5f);
    EXPECT_EQ (raw (restored, volumeID), 6.0f);
    EXPECT_EQ (raw (restored, mixID), 75.0f);

    EXPECT_EQ (settledOutput (restored, 0.3f), settledOutput (source, 0.3f));
}

// A NaN from the host must not reach the integer conversion, whose result
// would be undefined; it comes back as a NaN through the dry share.
TEST (GrainwickBitcrusher, notANumberInputStaysContained)
{
    EXPECT_EQ (grainwick::Distortion::truncateTowardZero (std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ (grainwick::Distortion::truncateTowardZero (-131072.9), -131072.0);
    EXPECT_EQ (grainwick::Distortion::truncateTowardZero (0.99), 0.0);

    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 16);
    auto buffer = runner.processConstant (0.5f, 16);
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    runner.process (buffer);
    EXPECT_TRUE (std::isnan (buffer.getSample (0, 3)));
    EXPECT_TRUE (std::isfinite (buffer.getSample (0, 4)));
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (GrainwickBitcrusher, outputIsFiniteAgainAfterNonFiniteInput)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<Processor>(); });
}

TEST (GrainwickBitcrusher, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        Processor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = noise (channels, blockSize * 20);
        const auto changes = [&] (int block) {
            if (block == 10)
            {
                setParameter (processor, bitDepthCrushID, 80.0f);
                setParameter (processor, volumeID, 12.0f);
                setParameter (processor, mixID, 40.0f);
            }
        };

        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races.
TEST (GrainwickBitcrusher, parametersChangeWhileProcessing)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = noise (2, 128);

    processWhileAutomating (processor, buffer, 400, 11, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)) && std::abs (buffer.getSample (c, 127)) <= 2.0f);
    });
}
