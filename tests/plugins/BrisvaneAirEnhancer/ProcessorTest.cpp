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

namespace
{
using Exciter = BrisvaneAirEnhancer<float>;
using Smoother = Exciter::Smoother;

float raw (BrisvaneAirEnhancerAudioProcessor& processor, const juce::String& id)
{
    return processor.treeState.getRawParameterValue (id)->load();
}

// The exciter written out plainly: targets set on the spot, new coefficient
// objects every block, smoothers stepped channel after channel. The
// processor must match it sample for sample.
struct ReferenceExciter
{
    float sampleRate = 44100.0f;
    Smoother air, freq, gain;
    juce::dsp::IIR::Filter<float> highPass, bandPass;

    void setTargets (float a, float f, float g)
    {
        air.setTargetValue (a);
        freq.setTargetValue (f);
        gain.setTargetValue (g);
    }

    void prepare (double rate, float a, float f, float g)
    {
        sampleRate = (float) rate;
        highPass.reset();
        bandPass.reset();
        const auto n = (int) std::floor ((double) sampleRate * 0.02);
        air.reset (n);
        air.setTargetValue (50.0f);
        freq.reset (n);
        freq.setCurrentAndTargetValue (f);
        gain.reset (n);
        gain.setTargetValue (0.0f);
        updateCurves();
        setTargets (a, f, g);
    }

    void updateCurves()
    {
        const auto f1 = freq.getNextValue();
        auto hp = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, f1, 1.05f);
        const auto f2 = freq.getNextValue();
        auto bp = juce::dsp::IIR::Coefficients<float>::makeBandPass (sampleRate, f2, 1.05f);
        *highPass.coefficients = *hp;
        *bandPass.coefficients = *bp;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        updateCurves();

        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const auto x = buffer.getSample (c, n);
                const auto y = (c % 2 == 0 ? highPass : bandPass).processSample (x);
                const auto a = air.getNextValue();
                const auto g1 = gain.getNextValue();
                const auto g2 = gain.getNextValue();
                buffer.setSample (c, n, Exciter::exciteSample (x, y, a, g1, g2));
            }
        }
    }
};
} // namespace

TEST (BrisvaneAir, identityAndParameters)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Brisvane Air Enhancer");

    expectParameters (processor, {
        { "air", "air", 0.0f, 100.0f, 0.01f, 50.0f, "50.00" },
        { "freq", "Freq", 6000.0f, 15000.0f, 0.01f, 8000.0f, "8.00 kHz" },
        { "gain", "Gain", -24.0f, 24.0f, 0.01f, 0.0f, "0" },
    });
}

TEST (BrisvaneAir, freshStateBlockIsExact)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    const auto block = stateOf (processor);

    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"air\" value=\"50.0\"/>"
                            "<PARAM id=\"freq\" value=\"8000.0\"/><PARAM id=\"gain\" value=\"0.0\"/></PARAMETERS>";

    EXPECT_EQ (block, stateBlockFor (xml));
}

TEST (BrisvaneAir, frequencyTexts)
{
    const std::pair<float, const char*> written[] = {
        { 8000.0f, "8.00 kHz" }, { 12345.67f, "12.35 kHz" }, { 6000.0f, "6.00 kHz" }, { 15000.0f, "15.00 kHz" },
    };

    for (const auto& [hertz, text] : written)
        EXPECT_EQ (frequencyValueToText (hertz, 3), text) << hertz;

    // The written form reads back by dropping its unit; other input keeps
    // its digits, and a bare number is hertz, the parameter's own unit.
    const std::pair<const char*, float> read[] = {
        { "8.00 kHz", 8000.0f }, { "12.5 kHz", 12500.0f }, { "10.00 kHz", 10000.0f }, { "12.35 kHz", 12350.0f },
        { "12kHz", 12000.0f },   { "12 khz", 12000.0f },   { " 9 kHz ", 9000.0f },    { "9000 Hz", 9000.0f },
        { "9000", 9000.0f },     { "12000", 12000.0f },    { "12", 12.0f },           { "abc", 0.0f },
        { "", 0.0f },            { "kHz", 0.0f },          { "nan kHz", 0.0f },       { "-5 kHz", -5000.0f },
    };

    for (const auto& [text, hertz] : read)
        EXPECT_EQ (frequencyTextToValue (text), hertz) << text;

    // Through the parameter, JUCE limits the value to its range.
    BrisvaneAirEnhancerAudioProcessor processor;
    auto* freq = processor.getParameters()[1];
    const std::pair<const char*, float> limited[] = {
        { "12.5 kHz", 12500.0f }, { "9000", 9000.0f }, { "12", 6000.0f },
        { "abc", 6000.0f },       { "40 kHz", 15000.0f }, { "nan", 6000.0f },  { "1e99 kHz", 15000.0f },
    };

    for (const auto& [text, hertz] : limited)
        EXPECT_FLOAT_EQ (dynamic_cast<juce::RangedAudioParameter*> (freq)->convertFrom0to1 (freq->getValueForText (text)),
                         hertz)
            << text;
}

// The per-sample stage from the filtered top y and the dry sample x, once
// the ramps have settled.
TEST (BrisvaneAir, excitationFigures)
{
    struct Case
    {
        float x, y, air, gain, expected;
    };

    const Case cases[] = {
        { 0.0f, 0.1f, 50.0f, 0.0f, 0.8106f },     // boost 3.981, drive 1
        { 0.0f, -0.1f, 50.0f, 0.0f, -0.4402f },   // the square term makes it asymmetric
        { 0.5f, 0.0f, 50.0f, 0.0f, 0.6875f },     // the soft clip alone
        { 0.0f, 0.1f, 0.0f, 0.0f, 0.1658f },      // no boost
        { 0.0f, 0.1f, 100.0f, 0.0f, 1.0f },       // 15.85 times: h at the clamp
        { 0.0f, 0.04f, 0.0f, 24.0f, 1.0f },       // drive 15.85, inverse 0.0631
        { 0.0f, -0.06f, 0.0f, 24.0f, -0.1509f },
        { 0.0f, -0.5f, 0.0f, 24.0f, 1.0f },       // the even term outweighs the odd ones
        { 0.0f, 0.1f, 0.0f, -24.0f, 0.0095f },    // drive 0.0631, inverse 15.85
        { 0.0f, 0.5f, 0.0f, -24.0f, 0.0495f },
        { 0.0f, 0.0f, 100.0f, 24.0f, 0.0f },      // silence stays silence
        { 0.0f, 0.0f, 0.0f, -24.0f, 0.0f },
        { 0.9f, 0.9f, 100.0f, 24.0f, 1.0f },      // never past 1
        { -0.9f, -0.1f, 100.0f, 0.0f, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Exciter::exciteSample (c.x, c.y, c.air, c.gain, c.gain), c.expected, 1.0e-4f)
            << "x " << c.x << " y " << c.y << " air " << c.air << " gain " << c.gain;

    EXPECT_EQ (Exciter::exciteSample (0.5f, 0.0f, 50.0f, 0.0f, 0.0f), 0.6875f);
    EXPECT_EQ (Exciter::exciteSample (0.0f, 0.1f, 100.0f, 0.0f, 0.0f), 1.0f);
}

// Per block the frequency ramp takes two steps; per channel and sample the
// air ramp takes one and the gain ramp two, and the channels share them.
TEST (BrisvaneAir, rampStepsPerSampleAndBlock)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    ProcessorRunner runner (processor, 44100.0, 64);
    setParameter (processor, airID, 100.0f);
    setParameter (processor, freqID, 12000.0f);
    setParameter (processor, gainID, 12.0f);

    auto& exciter = processor.exciter;
    EXPECT_EQ (exciter.airSmoother.getCurrentValue(), 0.0f); // the new targets wait for the block
    EXPECT_EQ (exciter.airSmoother.getTargetValue(), 50.0f);

    Smoother air, freq, gain;
    for (auto* s : { &air, &freq, &gain })
        s->reset (882);
    air.setTargetValue (50.0f);
    air.setTargetValue (100.0f);
    freq.setCurrentAndTargetValue (8000.0f);
    freq.getNextValue();
    freq.getNextValue();
    freq.setTargetValue (12000.0f);
    gain.setTargetValue (12.0f);

    const auto step = [] (Smoother& s, int times) {
        for (int i = 0; i < times; ++i)
            s.getNextValue();
    };

    const auto expectSame = [&] (const char* what) {
        EXPECT_EQ (exciter.airSmoother.getCurrentValue(), air.getCurrentValue()) << what;
        EXPECT_EQ (exciter.freqSmoother.getCurrentValue(), freq.getCurrentValue()) << what;
        EXPECT_EQ (exciter.gainSmoother.getCurrentValue(), gain.getCurrentValue()) << what;
    };

    juce::MidiBuffer midi;
    auto stereo = makeNoise (2, 64);
    processor.processBlock (stereo, midi);
    step (air, 128);
    step (gain, 256);
    step (freq, 2);
    expectSame ("stereo block of 64");
    EXPECT_TRUE (air.isSmoothing());

    auto mono = makeNoise (1, 64);
    processor.processBlock (mono, midi);
    step (air, 64);
    step (gain, 128);
    step (freq, 2);
    expectSame ("mono block of 64");

    // A block without samples (or channels) leaves the air and gain ramps
    // alone; the frequency ramp still takes its two steps.
    juce::AudioBuffer<float> empty (2, 0), noChannels (0, 32);
    processor.processBlock (empty, midi);
    processor.processBlock (noChannels, midi);
    step (freq, 4);
    expectSame ("empty blocks");
}

// A fresh instance at the defaults, a constant 0.5 at 48 kHz in blocks of
// 512: the first sample of each channel is the step into its filter at
// 8 kHz (x 0.531014 high-pass, x 0.291972 band-pass). "air" ramps up from 0
// over 960 steps: the left channel's first sample takes step 1, the right
// channel's first sample goes on from the left channel's 512 and takes step
// 513, a boost of 2.092 instead of 1.001.
TEST (BrisvaneAir, rightChannelContinuesTheAirRamp)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 512);
    const auto result = runner.processConstant (0.5f, 4800);

    EXPECT_NEAR (result.getSample (0, 0), 0.9701415f, 1.0e-6f);
    EXPECT_NEAR (result.getSample (1, 0), 0.9922566f, 1.0e-6f);

    // Settled, a constant has no top end: the soft clip alone.
    EXPECT_EQ (result.getSample (0, 4799), 0.6875f);
    EXPECT_EQ (result.getSample (1, 4799), 0.6875f);
}

// The processor against the plain reference, through ramps of all three
// parameters, in stereo and mono, with blocks of varied sizes: the same
// samples, so the channels meet the ramps where the reference does.
TEST (BrisvaneAir, matchesThePlainPathSampleForSample)
{
    for (const auto channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        BrisvaneAirEnhancerAudioProcessor processor;
        // Before the first prepare a change makes every value jump to its
        // parameter's: "air" then starts at 50 instead of ramping from 0.
        setParameter (processor, gainID, 6.0f);
        ProcessorRunner runner (processor, 48000.0, 512, channels);

        ReferenceExciter reference;
        reference.setTargets (50.0f, 8000.0f, 6.0f);
        reference.prepare (48000.0, 50.0f, 8000.0f, 6.0f);

        auto input = makeNoise (channels, 40000, 5, 0.8f);
        auto expected = input;
        juce::MidiBuffer midi;
        const int sizes[] = { 512, 100, 0, 7, 333, 1, 64 };
        int start = 0;

        for (int block = 0; start < input.getNumSamples(); ++block)
        {
            if (block == 3)
            {
                setParameter (processor, airID, 100.0f);
                reference.setTargets (100.0f, 8000.0f, 6.0f);
            }
            else if (block == 20)
            {
                setParameter (processor, freqID, 14000.0f);
                setParameter (processor, gainID, -20.0f);
                reference.setTargets (100.0f, 14000.0f, -20.0f);
            }
            else if (block == 150)
            {
                setParameter (processor, airID, 10.0f);
                reference.setTargets (10.0f, 14000.0f, -20.0f);
            }

            const auto length = juce::jmin (sizes[block % 7], input.getNumSamples() - start);
            juce::AudioBuffer<float> actualBlock (input.getArrayOfWritePointers(), channels, start, length);
            juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), channels, start, length);
            processor.processBlock (actualBlock, midi);
            reference.process (expectedBlock);
            start += length;
        }

        expectBuffersEqual (input, expected);
    }
}

// A fresh instance excites the band at its setting from its first block: it
// gives what an instance that has long settled gives for the same input.
// Another prepare does not move the frequency either.
TEST (BrisvaneAir, filterStartsAtTheFrequencySetting)
{
    for (const auto freqHz : { 8000.0f, 6000.0f, 15000.0f })
    {
        const auto configure = [freqHz] (BrisvaneAirEnhancerAudioProcessor& p) {
            setParameter (p, airID, 70.0f); // a set value holds from the start
            setParameter (p, freqID, freqHz);
        };

        BrisvaneAirEnhancerAudioProcessor fresh, settled;
        configure (fresh);
        configure (settled);

        ProcessorRunner freshRunner (fresh, 44100.0, 512);
        EXPECT_EQ (fresh.exciter.freqSmoother.getCurrentValue(), freqHz);
        EXPECT_FALSE (fresh.exciter.freqSmoother.isSmoothing());

        ProcessorRunner settledRunner (settled, 44100.0, 512);
        settledRunner.processConstant (0.0f, 44100 * 6); // silence keeps the filter state at zero

        const auto input = makeNoise (2, 2048, 9);
        auto fromFresh = input;
        auto fromSettled = input;
        freshRunner.process (fromFresh);
        settledRunner.process (fromSettled);
        expectBuffersEqual (fromFresh, fromSettled);

        settled.prepareToPlay (44100.0, 512);
        EXPECT_EQ (settled.exciter.freqSmoother.getCurrentValue(), freqHz);

        BrisvaneAirEnhancerAudioProcessor another;
        configure (another);
        ProcessorRunner anotherRunner (another, 44100.0, 512);
        auto afterPrepare = input;
        auto fromAnother = input;
        settledRunner.process (afterPrepare);
        anotherRunner.process (fromAnother);
        expectBuffersEqual (afterPrepare, fromAnother);
    }
}

// "air" and "gain" keep their start targets: a fresh instance at the
// defaults ramps "air" up from 0; a value set before preparing holds.
TEST (BrisvaneAir, startTargetsOfAirAndGain)
{
    BrisvaneAirEnhancerAudioProcessor atDefaults;
    atDefaults.prepareToPlay (48000.0, 256);
    EXPECT_EQ (atDefaults.exciter.airSmoother.getCurrentValue(), 0.0f);
    EXPECT_EQ (atDefaults.exciter.airSmoother.getTargetValue(), 50.0f);
    EXPECT_FALSE (atDefaults.exciter.gainSmoother.isSmoothing());

    BrisvaneAirEnhancerAudioProcessor restored;
    setParameter (restored, airID, 30.0f);
    setParameter (restored, gainID, -12.0f);
    restored.prepareToPlay (48000.0, 256);
    EXPECT_EQ (restored.exciter.airSmoother.getCurrentValue(), 30.0f);
    EXPECT_EQ (restored.exciter.airSmoother.getNextValue(), 30.0f);
    EXPECT_EQ (restored.exciter.gainSmoother.getCurrentValue(), -12.0f);
    EXPECT_EQ (restored.exciter.gainSmoother.getNextValue(), -12.0f);

    // A later prepare keeps them where they are.
    setParameter (restored, airID, 90.0f);
    restored.prepareToPlay (44100.0, 256);
    EXPECT_EQ (restored.exciter.airSmoother.getCurrentValue(), 90.0f);
    EXPECT_EQ (restored.exciter.airSmoother.getNextValue(), 90.0f);
}

TEST (BrisvaneAir, stateRoundTripReachesTheRamps)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    setParameter (processor, airID, 12.5f);
    setParameter (processor, freqID, 11000.0f);
    setParameter (processor, gainID, -7.25f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    BrisvaneAirEnhancerAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (raw (restored, airID), 12.5f);
    EXPECT_EQ (raw (restored, freqID), 11000.0f);
    EXPECT_EQ (raw (restored, gainID), -7.25f);

    restored.prepareToPlay (48000.0, 128);
    EXPECT_EQ (restored.exciter.airSmoother.getCurrentValue(), 12.5f);
    EXPECT_EQ (restored.exciter.freqSmoother.getCurrentValue(), 11000.0f);
    EXPECT_EQ (restored.exciter.gainSmoother.getCurrentValue(), -7.25f);
}

TEST (BrisvaneAir, silenceStaysSilentAtEverySetting)
{
    const std::vector<std::pair<const char*, float>> settings[] = {
        {},
        { { "air", 100.0f }, { "gain", 24.0f }, { "freq", 6000.0f } },
        { { "air", 0.0f }, { "gain", -24.0f }, { "freq", 15000.0f } },
    };

    for (const auto& setting : settings)
    {
        BrisvaneAirEnhancerAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, 256);
        for (const auto& [id, value] : setting)
            setParameter (processor, id, value);

        const auto result = runner.processConstant (0.0f, 48000);
        EXPECT_EQ (result.getMagnitude (0, result.getNumSamples()), 0.0f);
    }
}

// Where "freq" reaches Nyquist the designs move just under it; elsewhere
// they are the setting's own.
TEST (BrisvaneAir, filterDesignsStayBelowNyquist)
{
    const std::tuple<double, float, float> cases[] = {
        { 48000.0, 15000.0f, 15000.0f }, { 44100.0, 15000.0f, 15000.0f }, { 32000.0, 12000.0f, 12000.0f },
        { 32000.0, 15000.0f, 15000.0f }, { 24000.0, 15000.0f, 10800.0f }, { 24000.0, 11999.99f, 11999.99f },
        { 22050.0, 8000.0f, 8000.0f },   { 22050.0, 11025.0f, 9922.5f },  { 8000.0, 6000.0f, 3600.0f },
    };

    for (const auto& [rate, freqHz, designHz] : cases)
    {
        BrisvaneAirEnhancerAudioProcessor processor;
        setParameter (processor, freqID, freqHz);
        processor.prepareToPlay (rate, 256);

        const auto highPass = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, designHz, 1.05f);
        const auto bandPass = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (rate, designHz, 1.05f);
        juce::dsp::IIR::Coefficients<float> expectedHigh (highPass), expectedBand (bandPass);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (processor.exciter.highPassFilter.coefficients->coefficients[i], expectedHigh.coefficients[i])
                << rate << " " << freqHz << " #" << i;
            EXPECT_EQ (processor.exciter.bandPassFilter.coefficients->coefficients[i], expectedBand.coefficients[i])
                << rate << " " << freqHz << " #" << i;
        }
    }
}

TEST (BrisvaneAir, lowSampleRatesStayStableAndFinite)
{
    for (const auto rate : { 8000.0, 22050.0, 24000.0, 32000.0 })
    {
        BrisvaneAirEnhancerAudioProcessor processor;
        ProcessorRunner runner (processor, rate, 512);
        setParameter (processor, freqID, 15000.0f);
        setParameter (processor, airID, 100.0f);
        setParameter (processor, gainID, 24.0f);

        auto buffer = makeNoise (2, (int) rate * 2, 3, 0.3f);
        runner.process (buffer);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) <= 1.0f)
                    << "rate " << rate << " sample " << i;

        // Silence after the noise: the filters ring down instead of growing.
        const auto tail = runner.processConstant (0.0f, (int) rate);
        EXPECT_EQ (tail.getMagnitude (tail.getNumSamples() - 64, 64), 0.0f) << rate;
    }
}

// A rate of 0 leaves the ramps unset (changes then jump) and designs no
// filter: the default filters pass the signal and nothing turns non-finite.
TEST (BrisvaneAir, zeroRateDesignsNothing)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    processor.prepareToPlay (0.0, 256);
    setParameter (processor, airID, 20.0f);

    auto buffer = makeNoise (2, 256);
    const auto input = buffer;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.exciter.airSmoother.getCurrentValue(), 20.0f);
    const auto x = input.getSample (0, 10);
    EXPECT_EQ (buffer.getSample (0, 10), Exciter::exciteSample (x, x, 20.0f, 0.0f, 0.0f));
}

// A settled instance with the filter at its setting: the left channel is the
// high-pass top, the right the band-pass top, each excited per sample.
TEST (BrisvaneAir, channelsUseTheirOwnFilters)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    setParameter (processor, freqID, 10000.0f);
    ProcessorRunner runner (processor, 48000.0, 256);
    runner.processConstant (0.0f, 48000); // the "air" ramp settles; silence keeps the filters at rest

    juce::dsp::IIR::Filter<float> highPass (juce::dsp::IIR::Coefficients<float>::makeHighPass (48000.0, 10000.0f, 1.05f));
    juce::dsp::IIR::Filter<float> bandPass (juce::dsp::IIR::Coefficients<float>::makeBandPass (48000.0, 10000.0f, 1.05f));

    auto buffer = makeNoise (2, 1024, 4);
    buffer.copyFrom (1, 0, buffer, 0, 0, 1024);
    const auto input = buffer;
    runner.process (buffer);

    for (int i = 0; i < 1024; ++i)
    {
        const auto x = input.getSample (0, i);
        ASSERT_EQ (buffer.getSample (0, i), Exciter::exciteSample (x, highPass.processSample (x), 50.0f, 0.0f, 0.0f)) << i;
        ASSERT_EQ (buffer.getSample (1, i), Exciter::exciteSample (x, bandPass.processSample (x), 50.0f, 0.0f, 0.0f)) << i;
    }
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (BrisvaneAir, outputIsFiniteAgainAfterNonFiniteInput)
{
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<BrisvaneAirEnhancerAudioProcessor>(); });
}

TEST (BrisvaneAir, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        BrisvaneAirEnhancerAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = makeNoise (channels, blockSize * 20);
        const auto changes = [&] (int block) {
            if (block == 5)
                setParameter (processor, freqID, 13000.0f);
            if (block == 10)
                setParameter (processor, airID, 90.0f);
        };

        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        juce::AudioBuffer<float> empty (channels, 0);
        EXPECT_EQ (allocationsProcessing (processor, empty), 0u);
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u); // longer than prepared: nothing is sized per block
    }
}

// Parameters change on other threads while the audio thread processes: the
// sanitizer builds watch this one for races. Afterwards the ramps arrive at
// the last values set.
TEST (BrisvaneAir, parametersChangeWhileProcessing)
{
    BrisvaneAirEnhancerAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = makeNoise (2, 128);

    processWhileAutomating (processor, buffer, 400, 11, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)) && std::abs (buffer.getSample (c, 127)) <= 1.0f);
    });

    setParameter (processor, airID, 25.0f);
    setParameter (processor, freqID, 7000.0f);
    setParameter (processor, gainID, 3.0f);

    juce::MidiBuffer midi;

    for (int block = 0; block < 2000; ++block)
        processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.exciter.airSmoother.getCurrentValue(), 25.0f);
    EXPECT_EQ (processor.exciter.freqSmoother.getCurrentValue(), 7000.0f);
    EXPECT_EQ (processor.exciter.gainSmoother.getCurrentValue(), 3.0f);
}
