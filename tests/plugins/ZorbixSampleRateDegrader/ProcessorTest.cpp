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
using Processor = TWPluginAudioProcessor;

namespace
{
float raw (Processor& processor)
{
    return processor.treeState.getRawParameterValue ("degrade")->load();
}

// One channel of one block, restored the way the degrader must: the kept
// samples, read by `interpolator` at kept / block length with zeros beyond.
std::vector<float> restored (juce::LagrangeInterpolator& interpolator, const std::vector<float>& kept, int blockLength)
{
    std::vector<float> out ((size_t) blockLength);
    interpolator.process ((double) kept.size() / blockLength, kept.data(), out.data(), blockLength, (int) kept.size(), 0);
    return out;
}

// The samples of `block` at the given indices (0 for an index past its end).
std::vector<float> pick (const juce::AudioBuffer<float>& block, int channel, const std::vector<int>& indices)
{
    std::vector<float> kept;
    for (const auto j : indices)
        kept.push_back (j < block.getNumSamples() ? block.getSample (channel, j) : 0.0f);
    return kept;
}

std::vector<int> everyNth (int step, int count)
{
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back (step * i);
    return indices;
}

void expectChannel (const juce::AudioBuffer<float>& actual, int channel, const std::vector<float>& expected, int block)
{
    ASSERT_EQ ((size_t) actual.getNumSamples(), expected.size());
    for (int i = 0; i < actual.getNumSamples(); ++i)
        ASSERT_EQ (actual.getSample (channel, i), expected[(size_t) i]) << "block " << block << " channel " << channel << " sample " << i;
}
} // namespace

TEST (ZorbixDegrader, identityAndParameter)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), "Zorbix Sample Rate Degrader");
    expectParameters (processor, { { "degrade", "Degrade", 1.0f, 100.0f, 0.1f, 100.0f, "100.0" } });

    // JUCE's own text for a step of 0.1: one decimal; a leading number read back.
    auto* degrade = processor.getParameters()[0];
    EXPECT_EQ (degrade->getText (degrade->getValueForText ("50"), 100), "50.0");
    EXPECT_EQ (degrade->getText (degrade->getValueForText ("12.34 %"), 100), "12.3");

    EXPECT_EQ (processor.degradeValue.load(), 100.0f);
    EXPECT_EQ (processor.degradeRatio, 1.0);
    EXPECT_EQ (processor.decimationBuffer.getNumChannels(), 0);
    EXPECT_EQ (processor.decimationBuffer.getNumSamples(), 0);
}

TEST (ZorbixDegrader, freshStateBlockIsExact)
{
    Processor processor;
    EXPECT_EQ (stateOf (processor), stateBlockFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"
                                                   "<PARAM id=\"degrade\" value=\"100.0\"/></PARAMETERS>"));
}

// The cached value follows every change, and a restored state; preparing
// reads it again and sizes the reduced block's storage.
TEST (ZorbixDegrader, degradeValueFollowsTheParameter)
{
    Processor processor;
    setParameter (processor, "degrade", 37.5f);
    EXPECT_EQ (processor.degradeValue.load(), 37.5f);

    processor.degradeValue = 80.0f;
    processor.prepareToPlay (44100.0, 300);
    EXPECT_EQ (processor.degradeValue.load(), 37.5f);
    EXPECT_EQ (processor.decimationBuffer.getNumChannels(), 2);
    EXPECT_EQ (processor.decimationBuffer.getNumSamples(), 600);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    Processor restoredProcessor;
    restoredProcessor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (raw (restoredProcessor), 37.5f);
    EXPECT_EQ (restoredProcessor.degradeValue.load(), 37.5f);
}

// From 99 up the block passes untouched, to the bit; 98.9 is processed.
TEST (ZorbixDegrader, ninetyNineAndAboveIsABypass)
{
    for (const auto degrade : { 100.0f, 99.5f, 99.0f, 98.9f })
    {
        SCOPED_TRACE (degrade);
        Processor processor;
        setParameter (processor, "degrade", degrade);
        ProcessorRunner runner (processor, 48000.0, 256);

        const auto input = makeNoise (2, 256 * 8);
        auto output = input;
        runner.process (output);

        if (degrade >= 99.0f)
        {
            expectBuffersEqual (output, input);
        }
        else
        {
            EXPECT_LT (processor.degradeRatio, Processor::bypassRatio);
            EXPECT_GT ((output.getMagnitude (0, 0, 256 * 8)), 0.0f);
            int changed = 0;
            for (int i = 0; i < output.getNumSamples(); ++i)
                changed += output.getSample (0, i) != input.getSample (0, i) ? 1 : 0;
            EXPECT_GT (changed, output.getNumSamples() / 2);
        }
    }
}

// The kept samples and their restore, block after block, against a plain
// LagrangeInterpolator per channel that carries on from block to block.
TEST (ZorbixDegrader, keptSamplesAreRestoredByTheInterpolators)
{
    struct Case
    {
        float degrade;
        int preparedBlock, blockLength, channels;
        std::vector<int> kept; // indices into each block
    };

    const Case cases[] = {
        { 50.0f, 512, 512, 2, everyNth (2, 256) },       // h = 256, sample 2i
        { 1.0f, 64, 64, 2, { 0 } },                      // 0.64 kept: raised to 1
        { 1.0f, 512, 512, 2, { 0, 100, 200, 300, 400 } }, // 5.12 kept
        { 50.0f, 256, 256, 1, everyNth (2, 128) },       // mono: channel 0 alone
        { 25.0f, 128, 1024, 2, everyNth (4, 256) },     // more than the storage prepared
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "degrade " << c.degrade << " block " << c.blockLength << " channels " << c.channels);

        Processor processor;
        setParameter (processor, "degrade", c.degrade);
        ASSERT_EQ (raw (processor), c.degrade);

        // Prepared for `preparedBlock`: a longer block still comes out whole.
        ProcessorRunner runner (processor, 48000.0, c.preparedBlock, c.channels);
        juce::LagrangeInterpolator reference[2];
        juce::MidiBuffer midi;

        for (int block = 0; block < 3; ++block)
        {
            const auto input = makeNoise (c.channels, c.blockLength, (unsigned) (block + 1));
            auto output = input;
            processor.processBlock (output, midi);
            EXPECT_EQ (processor.decimationBuffer.getNumSamples(), (int) c.kept.size());

            for (int ch = 0; ch < c.channels; ++ch)
            {
                const auto kept = pick (input, ch, c.kept);
                for (size_t i = 0; i < kept.size(); ++i)
                    ASSERT_EQ (processor.decimationBuffer.getSample (ch, (int) i), kept[i]) << "kept sample " << i;

                ASSERT_NO_FATAL_FAILURE (expectChannel (output, ch, restored (reference[ch], kept, c.blockLength), block));
            }
        }
    }
}

// At 50 every output sample with an even index falls on a kept sample, two
// kept samples back (the interpolator's delay); at 1 on 64 samples the one
// kept sample reaches the output only after the delay, so the first block
// starts at 0.
TEST (ZorbixDegrader, restoredFigures)
{
    {
        Processor processor;
        setParameter (processor, "degrade", 50.0f);
        ProcessorRunner runner (processor, 48000.0, 512);
        const auto input = makeNoise (2, 512);
        auto output = input;
        runner.process (output);

        for (int k = 2; k < 256; ++k)
            ASSERT_EQ (output.getSample (0, 2 * k), input.getSample (0, 2 * (k - 2))) << k;

        EXPECT_EQ (output.getSample (1, 0), 0.0f);
        EXPECT_EQ (output.getSample (1, 2), 0.0f);
        EXPECT_EQ (output.getSample (1, 4), input.getSample (1, 0));
    }
    {
        Processor processor;
        setParameter (processor, "degrade", 1.0f);
        ProcessorRunner runner (processor, 48000.0, 64);
        auto output = runner.processConstant (0.5f, 64 * 8);
        EXPECT_EQ (output.getSample (0, 0), 0.0f);
        EXPECT_EQ (output.getSample (1, 63), output.getSample (0, 63));
        // One sample kept per block: once five blocks have filled the
        // interpolator's history, the restore is 0.5 again.
        EXPECT_FLOAT_EQ (output.getSample (0, 64 * 8 - 1), 0.5f);
    }
}

// An empty block keeps one zero, restores nothing and leaves the
// interpolators where they were.
TEST (ZorbixDegrader, emptyBlocksChangeNothing)
{
    const auto input = makeNoise (2, 128 * 6);

    Processor plain, interrupted;
    setParameter (plain, "degrade", 30.0f);
    setParameter (interrupted, "degrade", 30.0f);
    ProcessorRunner plainRunner (plain, 48000.0, 128);
    ProcessorRunner interruptedRunner (interrupted, 48000.0, 128);

    auto expected = input;
    plainRunner.process (expected);

    auto actual = input;
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 128);

    interruptedRunner.process (actual, [&] (int) {
        EXPECT_EQ (allocationsProcessing (interrupted, noSamples), 0u);
        EXPECT_EQ (interrupted.decimationBuffer.getNumSamples(), 1);
        EXPECT_EQ (interrupted.decimationBuffer.getSample (0, 0), 0.0f);
        EXPECT_EQ (allocationsProcessing (interrupted, noChannels), 0u);
    });

    expectBuffersEqual (actual, expected);
}

// A change reaches the next block whole: the blocks before it pass, the
// block after it is degraded from its first sample.
TEST (ZorbixDegrader, changeTakesEffectAtTheNextBlock)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    const auto input = makeNoise (2, 128 * 4);
    auto output = input;

    runner.process (output, [&] (int start) {
        if (start == 256)
            setParameter (processor, "degrade", 50.0f);
    });

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << i;

    EXPECT_EQ (processor.degradeRatio, 0.5);

    // The interpolator starts fresh at block 2: its delay of two kept samples
    // puts the block's first kept sample at output 4.
    EXPECT_EQ (output.getSample (0, 256), 0.0f);
    EXPECT_EQ (output.getSample (0, 256 + 4), input.getSample (0, 256));
    EXPECT_EQ (output.getSample (1, 256 + 8), input.getSample (1, 260));
}

TEST (ZorbixDegrader, processBlockDoesNotAllocate)
{
    if (! AllocationGuard::isActive())
        GTEST_SKIP() << "allocation functions belong to the sanitizer runtime";

    for (const auto degrade : { 50.0f, 1.0f, 98.9f })
    {
        for (const auto& [blockSize, channels] : allocationTestLayouts)
        {
            Processor processor;
            setParameter (processor, "degrade", degrade);
            ProcessorRunner runner (processor, 48000.0, blockSize, channels);
            auto buffer = makeNoise (channels, blockSize * 20);
            const auto changes = [&] (int block) {
                if (block == 10)
                    setParameter (processor, "degrade", 12.3f);
            };

            ASSERT_EQ (firstAllocatingBlock (processor, buffer, blockSize, changes), -1)
                << "degrade " << degrade << " block size " << blockSize;

            // Any shorter block fits as well.
            auto shorter = makeNoise (channels, blockSize / 2 + 1);
            EXPECT_EQ (allocationsProcessing (processor, shorter), 0u);
        }
    }
}

// A NaN or infinite input sample leaves no trace past the block after it,
// also where the interpolators are fed only a few samples a block and would
// keep it in their history for several.
TEST (ZorbixDegrader, outputIsFiniteAgainAfterNonFiniteInput)
{
    for (const auto degrade : { 100.0f, 50.0f, 1.0f })
    {
        SCOPED_TRACE (degrade);
        expectFiniteAfterNonFiniteInput ([degrade] {
            auto processor = std::make_unique<Processor>();
            setParameter (*processor, "degrade", degrade);
            return processor;
        });
    }
}

// Parameters change on another thread while the audio thread processes:
// the sanitizer builds watch this one for races.
TEST (ZorbixDegrader, parameterChangesWhileProcessing)
{
    Processor processor;
    ProcessorRunner runner (processor, 48000.0, 128);
    auto buffer = makeNoise (2, 128);

    processWhileAutomating (processor, buffer, 400, 5, [&] (int) {
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, 127)));
    });
}
