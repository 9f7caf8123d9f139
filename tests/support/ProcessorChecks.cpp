/*
 * Drives an audio processor the ways a host can stress it and checks the results with gtest:
 * processing while another thread automates every parameter, finding the first block that
 * allocates under an AllocationGuard, comparing a pre-roll start with a held transport, recovering
 * from non-finite input, and matching the published parameters to a table. All processing runs in
 * place on the caller's buffer, and each check that takes a factory makes a fresh processor per
 * case.
 */
#include "support/ProcessorChecks.h"

#include "support/AllocationGuard.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace tarnwell::test
{
void processWhileAutomating (juce::AudioProcessor& processor,
                             juce::AudioBuffer<float>& buffer,
                             int numBlocks,
                             unsigned seed,
                             const std::function<void (int)>& afterBlock,
                             const std::function<void (int)>& beforeBlock)
{
    // Setting this flag is the only way the automation thread stops, and it must be set before
    // join.
    std::atomic<bool> done { false };

    // Capturing by reference holds because the thread is joined before this function returns.
    std::thread automation ([&] {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        while (! done.load())
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (unit (random));
    });

    juce::MidiBuffer midi;

    // An ASSERT inside a callback only returns from that lambda, so checking HasFatalFailure here
    // is what stops the remaining blocks.
    for (int block = 0; block < numBlocks && ! ::testing::Test::HasFatalFailure(); ++block)
    {
        if (beforeBlock)
            beforeBlock (block);

        processor.processBlock (buffer, midi);

        if (afterBlock)
            afterBlock (block);
    }

    done = true;
    automation.join();
}

int firstAllocatingBlock (juce::AudioProcessor& processor,
                          juce::AudioBuffer<float>& buffer,
                          int blockSize,
                          const std::function<void (int)>& beforeBlock,
                          int firstGuardedBlock)
{
    juce::MidiBuffer midi;

    for (int start = 0, index = 0; start < buffer.getNumSamples(); start += blockSize, ++index)
    {
        if (beforeBlock)
            beforeBlock (index);

        // The block is a view over the buffer's channels from sample start, so output lands in the
        // caller's buffer.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, blockSize);

        // Blocks before firstGuardedBlock may allocate freely, letting a processor warm up without
        // failing the check.
        if (index < firstGuardedBlock)
        {
            processor.processBlock (block, midi);
            continue;
        }

        // The guard starts after beforeBlock, so the callback's allocations are never counted.
        AllocationGuard guard;
        processor.processBlock (block, midi);

        if (guard.count() != 0)
            return index;
    }

    return -1;
}

void expectPreRollSoundsAsStandingStill (const std::function<std::unique_ptr<juce::AudioProcessor>()>& makeProcessor)
{
    constexpr double rate = 48000.0, bpm = 100.0;
    constexpr int preRoll = 768, numSamples = 40000;
    const auto input = makeNoise (2, numSamples);

    // Standing still at zero through the pre-roll, then playing from there.
    auto reference = input;
    {
        auto processor = makeProcessor();
        ProcessorRunner runner (*processor, rate, 256);
        runner.playHead.bpm = bpm;
        // The runner advances the play head after each block, so resetting it to 0 holds the host
        // at zero: with blocks of 256, starts 0, 256 and 512 stand still, and at 768 it starts
        // playing from 0, then 256 and so on.
        runner.process (reference, [&] (int start) {
            runner.playHead.playing = start >= preRoll;

            if (start <= preRoll)
                runner.playHead.timeInSamples = 0;
        });
    }

    struct Report
    {
        const char* name;
        bool samples, quarterNotes;
    };

    for (const auto& report : { Report { "samples", true, false }, Report { "quarter notes", false, true },
                                Report { "both", true, true } })
    {
        // A block of 768 ends exactly at zero, running from -768 up to 0; a block of 512 spans it,
        // running -768 to -256 and then -256 to 256.
        for (const auto blockSize : { preRoll, 512 })
        {
            SCOPED_TRACE (juce::String (report.name) + ", blocks of " + juce::String (blockSize));
            auto processor = makeProcessor();
            ProcessorRunner runner (*processor, rate, blockSize);
            runner.playHead.bpm = bpm;
            runner.playHead.playing = true;
            runner.playHead.timeInSamples = -preRoll;
            // Each report gives the play head's position in samples, quarter notes or both, so the
            // processor must find its place from whichever the host gives.
            runner.playHead.givesTimeInSamples = report.samples;
            runner.playHead.givesQuarterNotes = report.quarterNotes;

            auto output = input;
            runner.process (output);
            expectBuffersEqual (output, reference);
        }
    }
}

void expectFiniteAfterNonFiniteInput (const std::function<std::unique_ptr<juce::AudioProcessor>()>& makeProcessor)
{
    constexpr int blockSize = 256;
    constexpr int badBlock = 3;
    constexpr int numBlocks = 12;
    // The bad sample lands in block 3 at 3 × 256 + 100 = 868; output is checked only from block 4,
    // sample 1024, on.
    constexpr int badIndex = badBlock * blockSize + 100;

    const std::pair<const char*, float> badValues[] = { { "NaN", std::numeric_limits<float>::quiet_NaN() },
                                                        { "+inf", std::numeric_limits<float>::infinity() },
                                                        { "-inf", -std::numeric_limits<float>::infinity() } };

    for (const auto& [name, bad] : badValues)
    {
        for (int badChannel = 0; badChannel < 2; ++badChannel)
        {
            auto processor = makeProcessor();
            ProcessorRunner runner (*processor, 48000.0, blockSize);
            auto buffer = makeNoise (2, blockSize * numBlocks);
            buffer.setSample (badChannel, badIndex, bad);

            EXPECT_EQ (firstAllocatingBlock (*processor, buffer, blockSize), -1) << name << " in channel " << badChannel;

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = (badBlock + 1) * blockSize; i < buffer.getNumSamples(); ++i)
                {
                    if (! std::isfinite (buffer.getSample (channel, i)))
                    {
                        ADD_FAILURE() << name << " in channel " << badChannel << ": output channel " << channel
                                      << " sample " << i << " is " << buffer.getSample (channel, i);
                        break;
                    }
                }
            }
        }
    }
}

std::size_t allocationsProcessing (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    // The guard spans only processBlock, after the MidiBuffer exists, so only the processor's own
    // allocations count.
    AllocationGuard guard;
    processor.processBlock (buffer, midi);
    return guard.count();
}
void expectParameters (juce::AudioProcessor& processor, std::initializer_list<ParameterFigures> expected)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (static_cast<std::size_t> (parameters.size()), expected.size());

    int index = 0;

    for (const auto& figures : expected)
    {
        SCOPED_TRACE (figures.id);
        // Parameters are matched by position, so a table in another order fails; ASSERT_NE ends
        // the whole check on a parameter that is not ranged.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[index++]);
        ASSERT_NE (p, nullptr);

        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (p->paramID, figures.id);
        EXPECT_EQ (p->getName (100), figures.name);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_EQ (range.start, figures.minimum);
        EXPECT_EQ (range.end, figures.maximum);
        EXPECT_FLOAT_EQ (range.interval, figures.interval);
        EXPECT_EQ (range.skew, 1.0f);
        // Default and current value are both compared in real units, so a fresh processor must sit
        // at its default.
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), figures.defaultValue);
        EXPECT_EQ (p->convertFrom0to1 (p->getValue()), figures.defaultValue);
        EXPECT_EQ (p->getText (p->getValue(), 100), figures.defaultText);
        EXPECT_EQ (p->getVersionHint(), figures.versionHint);
        EXPECT_TRUE (p->isAutomatable());
    }
}
} // namespace tarnwell::test
