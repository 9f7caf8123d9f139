#include "Distortion.h"
#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/AllocationGuard.h"
#include "support/ProcessorChecks.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarnwell::test;
using Processor = RumblethVocalSaturationPluginAudioProcessor;

namespace
{
juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);

    return buffer;
}

float dB (float decibels)
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

// One sample of the saturation path with settled parameters, written out
// step by step with the precision of each step: float gains and shaping,
// the blend and the make-up gain in double.
float referenceSample (float x, float input, float mix, float output)
{
    const float pre = dB (input * 6.0f / 24.0f);
    const float s = rumbleth::asymmetricSaturate (x * pre);
    const float post = dB (input);
    const double dry = (double) x * (1.0 - (double) mix);
    const double outGain = (double) dB (output);
    const float t = rumbleth::rationalTanh ((double) (s * post) * 0.5);
    return (float) (((dry + (double) (t * mix)) * 2.8) * outGain);
}

// A processor set up as a host would, its settings given before the first
// prepareToPlay (as a restored project does), so they hold from the start.
struct Settings
{
    float input = 0.0f, mix = 1.0f, output = 0.0f;
};

void apply (Processor& processor, const Settings& settings)
{
    setParameter (processor, inputID, settings.input);
    setParameter (processor, mixID, settings.mix);
    setParameter (processor, outputID, settings.output);
}

} // namespace

TEST (RumblethSaturation, identityAndParameters)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), "Rumbleth Saturation");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());

    expectParameters (processor, {
        { "input", "Input", 0.0f, 30.0f, 0.01f, 0.0f, "0.00" },
        { "compMix", "Mix", 0.0f, 1.0f, 0.01f, 1.0f, "1.00" },
        { "output", "Output", -36.0f, 0.0f, 0.01f, 0.0f, "0.00" },
    });

    const auto& parameters = processor.getParameters();
    EXPECT_EQ (inputID, "input");
    EXPECT_EQ (mixID, "compMix");
    EXPECT_EQ (outputID, "output");

    // JUCE's own texts for a 0.01 interval: two decimals, a bare 0 included;
    // text is read back as its leading number.
    auto* input = parameters[0];
    EXPECT_EQ (input->getText (input->getValue(), 100), "0.00");
    EXPECT_EQ (input->getText (12.5f / 30.0f, 100), "12.50");
    EXPECT_FLOAT_EQ (input->getValueForText ("3 dB"), 0.1f);
    EXPECT_EQ (parameters[1]->getText (parameters[1]->getValue(), 100), "1.00");
    EXPECT_EQ (parameters[2]->getText (0.0f, 100), "-36.00");
}

TEST (RumblethSaturation, freshStateBlockIsExact)
{
    Processor processor;
    const auto block = stateOf (processor);

    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"compMix\" value=\"1.0\"/>"
                            "<PARAM id=\"input\" value=\"0.0\"/><PARAM id=\"output\" value=\"0.0\"/></PARAMETERS>";

    EXPECT_EQ (block, stateBlockFor (xml));
}

TEST (RumblethSaturation, shaperFigures)
{
    using rumbleth::asymmetricSaturate;
    using rumbleth::rationalTanh;

    // Above zero a plain single-precision tanh.
    for (const auto y : { 0.0f, 0.001f, 0.5f, 1.0f, 3.0f, 40.0f })
        EXPECT_EQ (asymmetricSaturate (y), std::tanh (y)) << y;

    // Below: tanh(sinh y) plus a ripple -0.2 y sin(pi y), summed in double.
    // At -2.5 the ripple is a full -0.5 and the curve passes -1.
    const std::pair<float, float> negative[] = {
        { -0.25f, -0.2827280f }, { -0.5f, -0.5785449f }, { -1.0f, -0.8259324f },
        { -1.5f, -0.6721091f },  { -2.0f, -0.9985860f }, { -2.5f, -1.4999889f },
    };

    for (const auto& [y, expected] : negative)
        EXPECT_NEAR (asymmetricSaturate (y), expected, 2.0e-7f) << y;

    EXPECT_LT (asymmetricSaturate (-2.5f), -1.0f);
    EXPECT_EQ (asymmetricSaturate (-0.5f),
               (float) ((double) std::tanh (std::sinh (-0.5f)) + (-0.5 * -0.2) * (double) std::sin (-0.5f * 3.1415927f)));

    // rationalTanh: odd, close to u for small u, never beyond 1.
    EXPECT_EQ (rationalTanh (0.0), 0.0f);
    EXPECT_NEAR (rationalTanh (0.001), 0.001f, 1.0e-6f);
    EXPECT_NEAR (rationalTanh (0.5), 0.4611576f, 2.0e-7f);
    EXPECT_NEAR (rationalTanh (1.0), 0.7518030f, 2.0e-7f);
    EXPECT_NEAR (rationalTanh (3.0), 0.9834671f, 2.0e-7f);
    EXPECT_EQ (rationalTanh (1.0e6), 1.0f);

    for (const auto u : { 0.001, 0.25, 0.5, 1.0, 2.0, 7.5, 100.0, 1.0e12 })
    {
        EXPECT_EQ (rationalTanh (-u), -rationalTanh (u)) << u;
        EXPECT_LE (std::abs (rationalTanh (u)), 1.0f) << u;
    }
}

// Settled settings against the figures of the design and against the path
// written out step by step, to the last bit.
TEST (RumblethSaturation, settledFigures)
{
    struct Case
    {
        Settings settings;
        float in, about, tolerance = 1.0e-4f;
    };

    const Case cases[] = {
        { {}, 0.001f, 0.0014f },
        { {}, 0.5f, 0.6356f },
        { {}, -0.5f, -0.7879f },
        { {}, 1.0f, 1.0167f },
        { {}, -1.0f, -1.0936f },
        { {}, 0.0f, 0.0f },
        // Mix 0: the dry sample times 2.8, the make-up gain applies to it too.
        { { 0.0f, 0.0f, 0.0f }, 0.5f, 1.4f },
        { { 30.0f, 0.0f, 0.0f }, -0.25f, -0.7f },
        // Input 30: 7.5 dB before the shaper, 30 dB after.
        { { 30.0f, 1.0f, 0.0f }, 0.1f, 2.776f, 1.0e-3f },
        { { 30.0f, 1.0f, 0.0f }, 0.5f, 2.7998f },
        // Output -36 dB: about 0.01585 times.
        { { 0.0f, 0.0f, -36.0f }, 0.5f, 1.4f * 0.0158489f },
        { { 0.0f, 1.0f, -36.0f }, 0.5f, 0.6356f * 0.0158489f },
    };

    for (const auto& c : cases)
    {
        Processor processor;
        apply (processor, c.settings);
        ProcessorRunner runner (processor, 48000.0, 64);
        const auto result = runner.processConstant (c.in, 1024);

        const auto expected = referenceSample (c.in, c.settings.input, c.settings.mix, c.settings.output);
        EXPECT_NEAR (expected, c.about, c.tolerance) << "input " << c.in;

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (result.getSample (channel, 1023), expected) << "input " << c.in << " channel " << channel;
    }

    // The negative half comes out louder.
    EXPECT_GT (-referenceSample (-0.5f, 0.0f, 1.0f, 0.0f), referenceSample (0.5f, 0.0f, 1.0f, 0.0f));
}

// Nothing limits the output: at Mix 1 it stays within 2.8 times the output
// gain, and silence stays silence at every setting.
TEST (RumblethSaturation, outputBoundsAndSilence)
{
    const Settings settings[] = { {}, { 30.0f, 1.0f, 0.0f }, { 30.0f, 0.5f, -12.0f }, { 0.0f, 0.0f, -36.0f },
                                  { 15.0f, 1.0f, -36.0f } };

    for (const auto& s : settings)
    {
        Processor processor;
        apply (processor, s);
        ProcessorRunner runner (processor, 44100.0, 128);

        const auto silence = runner.processConstant (0.0f, 4410);
        EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f) << s.input << " " << s.mix;

        auto loud = makeNoise (2, 8820, 5, 4.0f);
        runner.process (loud);

        if (s.mix == 1.0f)
        {
            EXPECT_LE (loud.getMagnitude (0, loud.getNumSamples()), 2.8f * dB (s.output) * 1.000001f);
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < loud.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (loud.getSample (c, i)));
    }

    // Beyond 1 goes back as it is.
    Processor dry;
    apply (dry, { 0.0f, 0.0f, 0.0f });
    ProcessorRunner runner (dry, 48000.0, 64);
    EXPECT_EQ (runner.processConstant (0.9f, 64).getSample (0, 10), (float) ((double) 0.9f * 2.8));
}

// A new instance at its defaults starts from the dry signal times 2.8 and
// glides to the saturated one; Mix takes two steps per sample over a ramp of
// floor(0.02 rate) steps, so in mono it settles after half that many samples.
TEST (RumblethSaturation, newInstanceFadesInFromDry)
{
    for (const auto& [rate, steps] : { std::pair { 48000.0, 960 }, std::pair { 44100.0, 882 } })
    {
        Processor processor;
        ProcessorRunner runner (processor, rate, 256, 1);
        const auto result = runner.processConstant (0.5f, 2048);
        const auto settled = referenceSample (0.5f, 0.0f, 1.0f, 0.0f);

        EXPECT_NEAR (result.getSample (0, 0), 1.4f, 2.0e-3f) << rate;
        EXPECT_GT (result.getSample (0, 0), result.getSample (0, 100));
        EXPECT_NE (result.getSample (0, steps / 2 - 1), settled) << rate;
        EXPECT_EQ (result.getSample (0, steps / 2), settled) << rate;
        EXPECT_EQ (result.getSample (0, 2047), settled) << rate;
    }
}

// Each smoother's ramp after a change: Input and Mix step twice per sample,
// Output once, over floor(0.02 x 48000) = 960 steps; sample k of a mono
// stream takes steps 2k+1 and 2k+2, or step k+1.
TEST (RumblethSaturation, rampLengthsPerParameter)
{
    struct Case
    {
        const juce::String& id;
        float value;
        int firstSettledSample;
        Settings settled;
    };

    const Case cases[] = {
        { inputID, 30.0f, 480, { 30.0f, 1.0f, 0.0f } },
        { mixID, 0.0f, 480, { 0.0f, 0.0f, 0.0f } },
        { outputID, -36.0f, 959, { 0.0f, 1.0f, -36.0f } },
    };

    for (const auto& c : cases)
    {
        Processor processor;
        ProcessorRunner runner (processor, 48000.0, 512, 1);
        runner.processConstant (0.05f, 2048); // past the fade-in

        setParameter (processor, c.id, c.value);
        const auto result = runner.processConstant (0.05f, 2048);
        const auto target = referenceSample (0.05f, c.settled.input, c.settled.mix, c.settled.output);

        EXPECT_NE (result.getSample (0, 0), referenceSample (0.05f, 0.0f, 1.0f, 0.0f)) << c.id;
        EXPECT_NE (result.getSample (0, c.firstSettledSample - 1), target) << c.id;
        EXPECT_EQ (result.getSample (0, c.firstSettledSample), target) << c.id;
    }
}

// Channels share the smoothers: in a stereo block the right channel picks up
// each ramp where the left one left it, exactly as if the two channels were
// one mono stream twice as long.
TEST (RumblethSaturation, stereoRampContinuesFromLeftToRight)
{
    const auto input = makeNoise (1, 1024, 3);

    Processor mono;
    ProcessorRunner monoRunner (mono, 48000.0, 1024, 1);
    auto monoOut = input;
    monoRunner.process (monoOut);

    Processor stereo;
    ProcessorRunner stereoRunner (stereo, 48000.0, 512, 2);
    juce::AudioBuffer<float> stereoOut (2, 512);
    stereoOut.copyFrom (0, 0, input, 0, 0, 512);
    stereoOut.copyFrom (1, 0, input, 0, 512, 512);
    stereoRunner.process (stereoOut);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (stereoOut.getSample (0, i), monoOut.getSample (0, i)) << i;
        ASSERT_EQ (stereoOut.getSample (1, i), monoOut.getSample (0, 512 + i)) << i;
    }

    // The same input on both channels comes out different during a ramp.
    Processor same;
    ProcessorRunner sameRunner (same, 48000.0, 64, 2);
    const auto ramp = sameRunner.processConstant (0.5f, 64);
    EXPECT_LT (ramp.getSample (1, 0), ramp.getSample (0, 0));
}

// A block of no samples, or of no channels, advances nothing.
TEST (RumblethSaturation, emptyBlocksLeaveTheSmoothersAlone)
{
    const auto input = makeNoise (2, 1024, 9);

    Processor plain, interrupted;
    ProcessorRunner plainRunner (plain, 48000.0, 64), interruptedRunner (interrupted, 48000.0, 64);

    auto expected = input;
    plainRunner.process (expected);

    auto actual = input;
    juce::MidiBuffer midi;
    interruptedRunner.process (actual, [&] (int) {
        const auto value = interrupted.mixSmoother.getCurrentValue();
        juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);
        interrupted.processBlock (noSamples, midi);
        interrupted.processBlock (noChannels, midi);
        EXPECT_EQ (interrupted.mixSmoother.getCurrentValue(), value);
    });

    expectBuffersEqual (actual, expected);
}

// Settings that arrive before the first prepareToPlay (a restored project)
// hold from the first sample; the state block carries them across.
TEST (RumblethSaturation, restoredStateHoldsFromTheFirstSample)
{
    Processor original;
    apply (original, { 12.5f, 0.75f, -6.0f });
    juce::MemoryBlock saved;
    original.getStateInformation (saved);

    Processor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (restored.treeState.getRawParameterValue (inputID)->load(), 12.5f);
    EXPECT_EQ (restored.treeState.getRawParameterValue (mixID)->load(), 0.75f);
    EXPECT_EQ (restored.treeState.getRawParameterValue (outputID)->load(), -6.0f);

    ProcessorRunner runner (restored, 44100.0, 128);
    const auto result = runner.processConstant (-0.4f, 128);
    const auto expected = referenceSample (-0.4f, 12.5f, 0.75f, -6.0f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (result.getSample (c, i), expected) << c << " " << i;

    // A later preparation at another rate keeps the values where they are.
    runner.processor.prepareToPlay (96000.0, 128);
    EXPECT_EQ (runner.processConstant (-0.4f, 16).getSample (1, 0), expected);
}

// A rate of 0 skips the reset: the ramp length stays 0 and the parameter
// values take effect at once, the default Mix included.
TEST (RumblethSaturation, zeroRatePreparationJumpsToTheValues)
{
    Processor processor;
    processor.prepareToPlay (0.0, 64);
    auto buffer = constant (2, 64, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 0), referenceSample (0.5f, 0.0f, 1.0f, 0.0f));

    setParameter (processor, outputID, -12.0f);
    buffer = constant (2, 64, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 0), referenceSample (0.5f, 0.0f, 1.0f, -12.0f));
}

TEST (RumblethSaturation, monoLayoutProcesses)
{
    Processor processor;
    apply (processor, { 6.0f, 0.5f, -3.0f });
    ProcessorRunner runner (processor, 48000.0, 32, 1);
    const auto result = runner.processConstant (0.25f, 96);

    EXPECT_EQ (result.getNumChannels(), 1);
    EXPECT_EQ (result.getSample (0, 95), referenceSample (0.25f, 6.0f, 0.5f, -3.0f));
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (RumblethSaturation, outputIsFiniteAgainAfterNonFiniteInput)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<Processor>(); });
}

TEST (RumblethSaturation, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        Processor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = makeNoise (channels, blockSize * 20);
        const auto changes = [&] (int block) {
            if (block == 10)
                setParameter (processor, inputID, 20.0f);
        };

        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        // Longer than prepared: still nothing.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races. Once the thread stops, the
// last values it set are the ones the smoothers settle on.
TEST (RumblethSaturation, parametersChangeWhileProcessing)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    const auto input = makeNoise (2, 128);
    auto buffer = input;

    // Fresh input for every block: nothing limits this path's output, and
    // fed back into itself at up to 2.8 times its level it would overflow.
    processWhileAutomating (
        processor, buffer, 400, 11,
        [&] (int) {
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
        },
        [&] (int) { buffer.makeCopyOf (input, true); });

    const auto raw = [&] (const juce::String& id) { return processor.treeState.getRawParameterValue (id)->load(); };
    runner.processConstant (0.2f, 1024);
    EXPECT_EQ (runner.processConstant (0.2f, 4).getSample (1, 3),
               referenceSample (0.2f, raw (inputID), raw (mixID), raw (outputID)));
}
