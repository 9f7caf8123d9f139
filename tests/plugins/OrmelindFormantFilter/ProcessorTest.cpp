/*
 * Tests the Ormelind formant filter processor against hand-worked figures: the parameter layout
 * and defaults, the exact saved state bytes, a restore that reaches the dsp fields, a per-sample
 * model of the whole signal path, and edge cases such as mix 0, silence, block sizes, low sample
 * rates, non-finite input, allocation and threaded automation. Each test builds fresh processors,
 * sets parameters through applySettings or setParameter, and drives them with ProcessorRunner,
 * which prepares a processor at a rate and block size before processing. Expected values are then
 * read either from the output buffer or from the public dsp fields such as currentFormants and
 * bandPasses.
 */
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
#include <vector>

using namespace tarnwell::test;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Applies the pairs in order, so a later entry for the same id wins; an empty list leaves every
// parameter at its default.
void applySettings (juce::AudioProcessor& processor, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);
}

// The biquad's poles lie inside the unit circle.
bool isStable (const juce::dsp::IIR::Filter<float>& filter)
{
    // JUCE keeps a biquad's coefficients normalised by a0 as b0, b1, b2, a1, a2, so entries 3 and
    // 4 are the two feedback terms.
    const auto& c = filter.coefficients->coefficients;
    const auto a1 = c[3], a2 = c[4];
    // Both strict inequalities of the second-order stability triangle must hold; a pole exactly on
    // the circle fails them.
    return std::abs (a2) < 1.0f && std::abs (a1) < 1.0f + a2;
}
} // namespace

TEST (OrmelindFormant, identityAndParameters)
{
    OrmelindFormantFilterAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Ormelind Formant Filter");

    // Each row gives the id, display name, range, step, default and the default's text.
    expectParameters (processor, {
        { "width", "Width", 4.0f, 10.0f, 0.01f, 5.0f, "5.00" },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 100.0f, "100.00" },
        { "input", "Input", -24.0f, 24.0f, 0.01f, 0.0f, "0" },
        { "aVowel", "A Vowel", 0.0f, 100.0f, 0.01f, 0.0f, "0" },
        { "eeVowel", "EE Vowel", 0.0f, 100.0f, 0.01f, 0.0f, "0" },
        { "uVowel", "U Vowel", 0.0f, 100.0f, 0.01f, 0.0f, "0" },
        { "output", "Output", -24.0f, 24.0f, 0.01f, 0.0f, "0" },
    });

    // The default width of 5 arrives at the dsp as the band-pass Q, and with every vowel at 0 the
    // formants are the A vowel's.
    EXPECT_EQ (processor.dsp.widthQ.load(), 5.0f);
    EXPECT_EQ (processor.dsp.currentFormants, (std::array<float, 3> { 660.0f, 1700.0f, 2400.0f }));
    // Band gains in dB; 0, -15 and -9 dB are the linear factors 1, 0.17782794 and 0.35481337 used
    // by the model further down.
    EXPECT_EQ (processor.dsp.formantGains, (std::array<float, 3> { 0.0f, -15.0f, -9.0f }));
}

TEST (OrmelindFormant, freshStateBlockIsExact)
{
    OrmelindFormantFilterAudioProcessor processor;
    const auto block = stateOf (processor);

    // The parameters appear sorted by id (aVowel, eeVowel, input, mix, output, uVowel, width), not
    // in the order declared above.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"aVowel\" value=\"0.0\"/>"
                            "<PARAM id=\"eeVowel\" value=\"0.0\"/><PARAM id=\"input\" value=\"0.0\"/>"
                            "<PARAM id=\"mix\" value=\"100.0\"/><PARAM id=\"output\" value=\"0.0\"/>"
                            "<PARAM id=\"uVowel\" value=\"0.0\"/><PARAM id=\"width\" value=\"5.0\"/>"
                            "</PARAMETERS>";

    // Checked first as a fatal assertion, so a length mismatch stops the test before the
    // byte-for-byte comparison.
    ASSERT_EQ (block.size(), xml.size() + 9);
    EXPECT_EQ (block, stateBlockFor (xml));
}

TEST (OrmelindFormant, stateRoundTripReachesTheDsp)
{
    OrmelindFormantFilterAudioProcessor processor;
    // Every value differs from its default, so a parameter lost in the round trip would show.
    const Settings values = { { "width", 7.25f },  { "mix", 40.0f },    { "input", -9.0f }, { "aVowel", 20.0f },
                              { "eeVowel", 65.5f }, { "uVowel", 12.0f }, { "output", 4.5f } };
    applySettings (processor, values);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    OrmelindFormantFilterAudioProcessor restored;
    // A second processor restores from the bytes alone, so nothing is shared with the first.
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& [id, value] : values)
        EXPECT_FLOAT_EQ (restored.treeState.getRawParameterValue (id)->load(), value) << id;

    // The restore must reach the dsp's atomic fields as well as the tree state's raw values.
    EXPECT_FLOAT_EQ (restored.dsp.widthQ.load(), 7.25f);
    EXPECT_FLOAT_EQ (restored.dsp.inputGainDb.load(), -9.0f);
    EXPECT_FLOAT_EQ (restored.dsp.aVowelPercent.load(), 20.0f);
    EXPECT_FLOAT_EQ (restored.dsp.eeVowelPercent.load(), 65.5f);
    EXPECT_FLOAT_EQ (restored.dsp.uVowelPercent.load(), 12.0f);
    EXPECT_FLOAT_EQ (restored.dsp.outputGainDb.load(), 4.5f);
}

// The whole path against a model written from the figures alone: band-passes
// at the blended formants, band gains 1, 0.17782794 and 0.35481337, the soft
// clip, the makeup and the trim, then the output soft clip (mix 100, 0 dB
// trims). The strongest vowel sets makeup and trim; weights summing to less
// than 1 % fall back to the A vowel.
TEST (OrmelindFormant, formantStageMatchesItsFigures)
{
    // Expected figures for one setting: the three blended formant frequencies, the band-pass Q,
    // and the linear makeup and trim.
    struct Case
    {
        const char* label;
        Settings settings;
        std::array<float, 3> formants;
        float q, makeup, trim;
    };

    // The formants are the vowel tables averaged by weight: A is 660/1700/2400 and EE
    // 270/2300/3000, and A 25 U 75 gives 0.25 x 660 + 0.75 x 300 = 390, so U's first formant is
    // 300. A makeup of 31.622776 is +30 dB and a trim of 0.17782794 is -15 dB. EE 0.5 keeps the A
    // formants under the 1 % floor, yet its makeup and trim already differ from 1.
    const Case cases[] = {
        { "defaults", {}, { 660.0f, 1700.0f, 2400.0f }, 5.0f, 1.0f, 1.0f },
        { "A 100", { { "aVowel", 100.0f } }, { 660.0f, 1700.0f, 2400.0f }, 5.0f, 31.622776f, 0.17782794f },
        { "EE 50 U 50", { { "eeVowel", 50.0f }, { "uVowel", 50.0f } }, { 285.0f, 1585.0f, 2625.0f }, 5.0f, 5.6234131f, 0.42169651f },
        { "EE 0.5", { { "eeVowel", 0.5f } }, { 660.0f, 1700.0f, 2400.0f }, 5.0f, 1.0174194f, 0.9914025f },
        { "EE 1", { { "eeVowel", 1.0f } }, { 270.0f, 2300.0f, 3000.0f }, 5.0f, 1.0351422f, 0.9828789f },
        { "A 25 U 75 width 10", { { "aVowel", 25.0f }, { "uVowel", 75.0f }, { "width", 10.0f } },
          { 390.0f, 1077.5f, 2287.5f }, 10.0f, 13.335214f, 0.27384196f },
        { "all 100", { { "aVowel", 100.0f }, { "eeVowel", 100.0f }, { "uVowel", 100.0f } },
          { 410.0f, 1623.3333f, 2550.0f }, 5.0f, 31.622776f, 0.17782794f },
    };

    constexpr double rate = 48000.0;
    // The same three factors serve every case, whatever the vowels.
    const float bandGains[] = { 1.0f, 0.17782794f, 0.35481337f };
    // One fixed noise buffer feeds every case, so the cases differ only in their settings.
    const auto input = makeNoise (2, 4096, 5, 0.3f);

    for (const auto& c : cases)
    {
        OrmelindFormantFilterAudioProcessor processor;
        applySettings (processor, c.settings);
        // With 256-sample blocks over 4096 samples, while the model runs sample by sample, the
        // comparison also checks that filter state carries across blocks.
        ProcessorRunner runner (processor, rate, 256);
        auto output = input;
        runner.process (output);

        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR (processor.dsp.currentFormants[(size_t) k], c.formants[(size_t) k], 1.0e-3f) << c.label << " F" << k + 1;

        for (int channel = 0; channel < 2; ++channel)
        {
            // Fresh filters for each channel, matching the processor's separate state per channel.
            std::vector<juce::dsp::IIR::Filter<float>> bands;
            for (const auto hz : c.formants)
                bands.emplace_back (juce::dsp::IIR::Coefficients<float>::makeBandPass (rate, hz, c.q));

            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // The input stage: with a 0 dB input trim the sample is only soft clipped before
                // the bands.
                const auto x = tarnwell::cubicSoftClip (input.getSample (channel, i));
                float sum = 0.0f;
                for (size_t k = 0; k < 3; ++k)
                    sum += bands[k].processSample (x) * bandGains[k];

                // The input-stage sample is added back before the trim; at mix 100 the output is
                // this wet sample after the output clip.
                const auto wet = (tarnwell::cubicSoftClip (sum) * c.makeup + x) * c.trim;
                // A fatal assertion, so the first mismatching sample ends the case instead of
                // flooding the log.
                ASSERT_NEAR (output.getSample (channel, i), tarnwell::cubicSoftClip (wet), 2.0e-5f)
                    << c.label << " channel " << channel << " sample " << i;
            }
        }
    }
}

// A steady input settles where the band-passes pass nothing: the wet sample
// is then the trimmed input-stage sample, 0.5 -> 0.6875 -> x trim -> clip.
TEST (OrmelindFormant, steadyInputShowsTheTrim)
{
    // Worked for A 100: 0.6875 x 0.17782794 = 0.12226, clipped to 0.1824714. With mix 0 the vowels
    // make no difference and the output is 0.5 clipped twice, as with the defaults, whose trim is
    // 1.
    const std::pair<Settings, float> cases[] = {
        { {}, 0.8687744f },
        { { { "aVowel", 100.0f } }, 0.1824714f },
        { { { "eeVowel", 50.0f }, { "uVowel", 50.0f } }, 0.4226906f },
        { { { "aVowel", 100.0f }, { "mix", 0.0f } }, 0.8687744f },
        { { { "uVowel", 100.0f }, { "mix", 0.0f } }, 0.8687744f },
    };

    for (const auto& [settings, figure] : cases)
    {
        OrmelindFormantFilterAudioProcessor processor;
        applySettings (processor, settings);
        ProcessorRunner runner (processor, 48000.0, 512);
        // 9600 samples is 0.2 s at 48 kHz, long enough for the band-pass outputs to settle; only
        // the last sample is checked.
        const auto result = runner.processConstant (0.5f, 9600);

        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (result.getSample (c, 9599), figure, 1.0e-6f) << figure;
    }
}

// With the mix at 0 the formant path never reaches the output, from the
// first sample on, whatever the vowels; both soft clips do.
TEST (OrmelindFormant, mixZeroIsTheTwoSoftClips)
{
    // Each pair is input and expected output: 0.01 -> 0.0149995 -> 0.0224976, a negative input
    // mirrors a positive one, and 1.2 comes out at exactly 1.
    const std::pair<float, float> levels[] = { { 0.5f, 0.8687744f }, { 0.01f, 0.0224976f }, { -0.5f, -0.8687744f }, { 1.2f, 1.0f } };

    for (const auto& [in, out] : levels)
    {
        OrmelindFormantFilterAudioProcessor processor;
        // A 100 and the narrowest width change the wet sample most, so any leak of the formant
        // path would show.
        applySettings (processor, { { "mix", 0.0f }, { "aVowel", 100.0f }, { "width", 4.0f } });
        ProcessorRunner runner (processor, 44100.0, 64);
        const auto result = runner.processConstant (in, 256);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; i += 17)
                ASSERT_NEAR (result.getSample (c, i), out, 1.0e-6f) << "input " << in << " sample " << i;
    }
}

TEST (OrmelindFormant, trimsAreDecibelGains)
{
    OrmelindFormantFilterAudioProcessor processor;
    // -24 dB is a factor of 0.0630957 and +6 dB of 1.9952623; mix 0 leaves only the trims and the
    // clips.
    applySettings (processor, { { "mix", 0.0f }, { "input", -24.0f }, { "output", 6.0f } });
    ProcessorRunner runner (processor, 44100.0, 128);
    const auto result = runner.processConstant (0.5f, 128);

    // 0.5 -> 0.0315479 -> 0.0473061 -> 0.0943881 -> 0.1411617
    EXPECT_NEAR (result.getSample (0, 100), 0.1411617f, 1.0e-6f);
    // Sample 3 of the right channel already holds the final figure, so no gain ramp shows at the
    // start.
    EXPECT_NEAR (result.getSample (1, 3), 0.1411617f, 1.0e-6f);
}

TEST (OrmelindFormant, silenceStaysSilentAtEverySetting)
{
    // Extremes of gain and width, and a half mix: none may turn exact zeros into any nonzero
    // output.
    const Settings settings[] = {
        {},
        { { "aVowel", 100.0f }, { "input", 24.0f }, { "output", 24.0f }, { "width", 10.0f } },
        { { "eeVowel", 100.0f }, { "uVowel", 30.0f }, { "width", 4.0f }, { "mix", 50.0f } },
    };

    for (const auto& setting : settings)
    {
        OrmelindFormantFilterAudioProcessor processor;
        applySettings (processor, setting);
        ProcessorRunner runner (processor, 48000.0, 256);
        const auto result = runner.processConstant (0.0f, 4800);
        // Compared exactly: any offset or noise, however small, fails.
        EXPECT_EQ (result.getMagnitude (0, result.getNumSamples()), 0.0f);
    }
}

// Each channel has its own three band-passes: a silent right channel stays
// exactly silent beside a busy left one, and identical channels come out
// identical.
TEST (OrmelindFormant, channelsKeepSeparateFilterState)
{
    OrmelindFormantFilterAudioProcessor processor;
    applySettings (processor, { { "aVowel", 100.0f } });
    ProcessorRunner runner (processor, 48000.0, 128);

    // Noise in the left channel only; the right is cleared to exact zeros.
    auto leftOnly = makeNoise (2, 4096);
    leftOnly.clear (1, 0, leftOnly.getNumSamples());
    runner.process (leftOnly);

    EXPECT_GT (leftOnly.getMagnitude (0, 0, 4096), 0.1f);
    // Exact zero: any crosstalk from the left channel's filters would show here.
    EXPECT_EQ (leftOnly.getMagnitude (1, 0, 4096), 0.0f);

    OrmelindFormantFilterAudioProcessor second;
    applySettings (second, { { "aVowel", 100.0f } });
    ProcessorRunner secondRunner (second, 48000.0, 128);
    auto same = makeNoise (2, 4096);
    // The right channel copies the left, so separate but identical state must give bit-identical
    // results.
    same.copyFrom (1, 0, same, 0, 0, 4096);
    secondRunner.process (same);

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (same.getSample (0, i), same.getSample (1, i)) << i;
}

// A vowel change reaches the fields at once but the band-passes only at the
// start of the next block.
TEST (OrmelindFormant, vowelChangesTheFormantsAtTheNextBlock)
{
    OrmelindFormantFilterAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 64);
    // One block first, so the processor has designed its filters before the change.
    runner.processConstant (0.1f, 64);

    // The coefficients of the third formant's band-pass for the first channel, kept to compare
    // after the change.
    const auto before = processor.dsp.bandPasses[2][0].coefficients->coefficients;
    setParameter (processor, eeVowelID, 100.0f);

    EXPECT_EQ (processor.dsp.eeVowelPercent.load(), 100.0f);
    // currentFormants still holds the A vowel's F3 of 2400 until a block runs.
    EXPECT_EQ (processor.dsp.currentFormants[2], 2400.0f);
    EXPECT_EQ (processor.dsp.bandPasses[2][0].coefficients->coefficients, before);

    runner.processConstant (0.1f, 64);

    EXPECT_EQ (processor.dsp.currentFormants, (std::array<float, 3> { 270.0f, 2300.0f, 3000.0f }));
    // EE's F3 of 3000 Hz at the default Q of 5; the band-3 filter of every channel must match.
    const auto expected = juce::dsp::IIR::Coefficients<float>::makeBandPass (48000.0, 3000.0f, 5.0f);
    for (const auto& filter : processor.dsp.bandPasses[2])
        EXPECT_EQ (filter.coefficients->coefficients, expected->coefficients);
}

// The mix is not smoothed: the wet path does not depend on it, so a processor
// moved from mix 0 to 100 matches one that was at 100 all along from the
// very next sample.
TEST (OrmelindFormant, mixMovesWithoutRamp)
{
    const auto input = makeNoise (2, 2048);
    const Settings vowels = { { "aVowel", 60.0f }, { "uVowel", 40.0f } };

    OrmelindFormantFilterAudioProcessor moved, fullyWet;
    applySettings (moved, vowels);
    applySettings (fullyWet, vowels);
    // Only one processor starts at mix 0; both share vowels, rate and block size, so their wet
    // paths run alike.
    setParameter (moved, mixID, 0.0f);
    ProcessorRunner movedRunner (moved, 48000.0, 64), wetRunner (fullyWet, 48000.0, 64);

    auto movedOut = input;
    auto wetOut = input;
    // The callback gets each block's start sample; 1024 is a multiple of 64, so the change lands
    // exactly on a block start.
    movedRunner.process (movedOut, [&] (int start) { if (start == 1024) setParameter (moved, mixID, 100.0f); });
    wetRunner.process (wetOut);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 1024; i < 2048; ++i)
            ASSERT_EQ (movedOut.getSample (c, i), wetOut.getSample (c, i)) << i;

        // Before the change the outputs differ, so the equality after it is not trivial.
        EXPECT_NE (movedOut.getSample (c, 1023), wetOut.getSample (c, 1023));
    }
}

TEST (OrmelindFormant, longBlocksMatchPreparedSizeBlocks)
{
    const auto input = makeNoise (2, 3000);

    OrmelindFormantFilterAudioProcessor a, b;
    applySettings (a, { { "eeVowel", 80.0f } });
    applySettings (b, { { "eeVowel", 80.0f } });
    ProcessorRunner small (a, 48000.0, 64);
    auto expected = input;
    small.process (expected);

    // Prepared for 64 like the first, but then fed all 3000 samples in one call, which is not a
    // multiple of 64.
    ProcessorRunner large (b, 48000.0, 64);
    auto actual = input;
    juce::MidiBuffer midi;
    b.processBlock (actual, midi); // 3000 samples after preparing for 64

    // Exact equality: splitting the long block must not change a single sample.
    expectBuffersEqual (actual, expected);

    juce::AudioBuffer<float> empty (2, 0);
    // A zero-length block must return without a crash; nothing else is checked on it.
    b.processBlock (empty, midi);
}

// Where a formant reaches half the sample rate its band-pass moves to 0.45 of
// the rate; every other band keeps its formant.
TEST (OrmelindFormant, bandDesignStaysBelowNyquist)
{
    struct Case
    {
        double rate;
        Settings settings;
        std::array<float, 3> designHz;
    };

    // At 6000 Hz half the rate is 3000, so EE's F3 moves to 0.45 x 6000 = 2700; at 6001 half the
    // rate is 3000.5 and 3000 stays. At 4000 Hz the limit is 1800, so any formant of 2000 or more,
    // such as A's 2400 or EE's 2300, moves there, and two bands can share it.
    const Case cases[] = {
        { 48000.0, { { "eeVowel", 100.0f } }, { 270.0f, 2300.0f, 3000.0f } },
        { 6001.0, { { "eeVowel", 100.0f } }, { 270.0f, 2300.0f, 3000.0f } },
        { 6000.0, { { "eeVowel", 100.0f } }, { 270.0f, 2300.0f, 2700.0f } },
        { 4000.0, {}, { 660.0f, 1700.0f, 1800.0f } },
        { 4000.0, { { "eeVowel", 100.0f }, { "width", 10.0f } }, { 270.0f, 1800.0f, 1800.0f } },
    };

    for (const auto& c : cases)
    {
        OrmelindFormantFilterAudioProcessor processor;
        applySettings (processor, c.settings);
        processor.prepareToPlay (c.rate, 256);
        // Q is read back from the dsp, so the expected design uses the same width.
        const auto q = processor.dsp.widthQ.load();

        for (size_t k = 0; k < 3; ++k)
        {
            const auto expected = juce::dsp::IIR::Coefficients<float>::makeBandPass (c.rate, c.designHz[k], q);

            for (const auto& filter : processor.dsp.bandPasses[k])
            {
                EXPECT_EQ (filter.coefficients->coefficients, expected->coefficients) << c.rate << " F" << k + 1;
                EXPECT_TRUE (isStable (filter)) << c.rate << " F" << k + 1;
            }
        }
    }
}

TEST (OrmelindFormant, lowSampleRatesStayStableAndFinite)
{
    const Settings vowels[] = { {}, { { "aVowel", 100.0f } }, { { "eeVowel", 100.0f } }, { { "uVowel", 100.0f } } };

    // Rates down to 4000 Hz, where several formants meet half the rate, for each vowel alone and
    // for both width extremes.
    for (const auto rate : { 4000.0, 5000.0, 6000.0, 8000.0, 11025.0 })
        for (const auto& setting : vowels)
            for (const auto width : { 4.0f, 10.0f })
            {
                OrmelindFormantFilterAudioProcessor processor;
                applySettings (processor, setting);
                setParameter (processor, widthID, width);
                ProcessorRunner runner (processor, rate, 512);

                // One second of full-scale noise for each combination.
                auto buffer = makeNoise (2, (int) rate, 3, 1.0f);
                runner.process (buffer);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) <= 1.0f)
                            << "rate " << rate << " sample " << i;

                // The second half must still carry signal, so a silenced output cannot meet the
                // bound.
                EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples() / 2, buffer.getNumSamples() / 2), 0.01f) << rate;

                for (const auto& formant : processor.dsp.bandPasses)
                    for (const auto& filter : formant)
                        EXPECT_TRUE (isStable (filter)) << rate;
            }
}

TEST (OrmelindFormant, monoLayoutProcesses)
{
    OrmelindFormantFilterAudioProcessor processor;
    setParameter (processor, mixID, 0.0f);
    // The last argument asks for a single channel.
    ProcessorRunner runner (processor, 48000.0, 32, 1);
    const auto result = runner.processConstant (0.5f, 96);

    EXPECT_EQ (result.getNumChannels(), 1);
    // Mix 0 again: 0.5 clipped twice, as in the stereo tests.
    EXPECT_NEAR (result.getSample (0, 95), 0.8687744f, 1.0e-6f);
}

// A NaN or infinite input sample leaves no trace past the block after it.
TEST (OrmelindFormant, outputIsFiniteAgainAfterNonFiniteInput)
{
    // The helper is given a factory so it can build the processors it needs.
    expectFiniteAfterNonFiniteInput ([] { return std::make_unique<OrmelindFormantFilterAudioProcessor>(); });
}

TEST (OrmelindFormant, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto& [blockSize, channels] : allocationTestLayouts)
    {
        OrmelindFormantFilterAudioProcessor processor;
        ProcessorRunner runner (processor, 48000.0, blockSize, channels);
        auto buffer = makeNoise (channels, blockSize * 20);
        // At block 10 a vowel and the width change, forcing new formants and Q within the checked
        // run.
        const auto changes = [&] (int block) {
            if (block == 10)
            {
                setParameter (processor, eeVowelID, 70.0f);
                setParameter (processor, widthID, 9.0f);
            }
        };

        // -1 means that no block allocated.
        ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1) << "block size " << blockSize;

        // A block longer than prepared is cut into prepared-size pieces.
        EXPECT_EQ (allocationsProcessing (processor, buffer), 0u);
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races.
TEST (OrmelindFormant, parametersChangeWhileProcessing)
{
    OrmelindFormantFilterAudioProcessor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = makeNoise (2, 128);

    // The check reads the last sample of each channel of the 128-sample buffer.
    processWhileAutomating (processor, buffer, 400, 11, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
    });
}
