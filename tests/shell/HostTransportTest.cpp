/*
 * Tests the host-transport helpers: samplesBeforeTimelineZero turns a play-head position into the
 * count of samples still before timeline zero, readHostTransport fills a transport record from a
 * play head or from defaults when there is none, and processAroundTimelineZero splits a block
 * where zero falls, calling back with each part and whether it counts as playing. Positions are
 * built with optional fields left empty to reach each fallback.
 */
#include <shell/HostTransport.h>

#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using Position = juce::AudioPlayHead::PositionInfo;
using tarnwell::samplesBeforeTimelineZero;

// The saturated result, expected where the distance can't be held or the tempo stands still.
constexpr auto largest = std::numeric_limits<juce::int64>::max();

// An empty Optional leaves that field unset in the PositionInfo, as a host does when it doesn't
// know it.
Position position (juce::Optional<juce::int64> samples, juce::Optional<double> quarterNotes, juce::Optional<double> bpm)
{
    Position info;
    info.setTimeInSamples (samples);
    info.setPpqPosition (quarterNotes);
    info.setBpm (bpm);
    return info;
}
} // namespace

// At 48 kHz: the sample position where the host gives one, else the musical
// position at the host's tempo (120 without one), to the nearest sample.
TEST (HostTransport, samplesBeforeTimelineZero)
{
    const juce::Optional<juce::int64> noSamples;
    const juce::Optional<double> noQuarterNotes, noTempo;

    // Worked numbers at 100 bpm: a quarter note lasts 0.6 s, 28800 samples, so -768 / 48000 * 100
    // / 60 quarter notes gives 768 and -51 / 1920 gives 765; without a tempo 120 bpm makes a
    // quarter note 24000 samples, so -0.5 gives 12000.
    const struct
    {
        const char* name;
        Position position;
        // Negating the smallest int64 overflows, so that case must saturate to largest; a tempo of
        // 0 also gives largest, while a NaN tempo gives 0.
        juce::int64 expected;
    } cases[] = {
        { "samples", position (-768, noQuarterNotes, 100.0), 768 },
        { "zero", position (0, -0.5, 100.0), 0 },
        { "after zero", position (48000, noQuarterNotes, 100.0), 0 },
        { "samples before quarter notes", position (-768, -1.0, 100.0), 768 },
        { "the smallest sample position", position (std::numeric_limits<juce::int64>::min(), noQuarterNotes, noTempo), largest },
        { "quarter notes", position (noSamples, -768.0 / 48000.0 * 100.0 / 60.0, 100.0), 768 },
        { "quarter notes in ticks", position (noSamples, -51.0 / 1920.0, 100.0), 765 },
        { "quarter notes without a tempo", position (noSamples, -0.5, noTempo), 12000 },
        { "quarter notes after zero", position (noSamples, 0.25, 100.0), 0 },
        { "quarter notes at a standing tempo", position (noSamples, -0.5, 0.0), largest },
        { "quarter notes at a tempo that is not a number",
          position (noSamples, -0.5, std::numeric_limits<double>::quiet_NaN()), 0 },
        { "no position", position (noSamples, noQuarterNotes, 100.0), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (samplesBeforeTimelineZero (c.position, 48000.0), c.expected) << c.name;
}

TEST (HostTransport, readsThePlayHead)
{
    // A null play head gives the defaults: stopped, at 120 bpm.
    EXPECT_FALSE (tarnwell::readHostTransport (nullptr, 48000.0).playing);
    EXPECT_EQ (tarnwell::readHostTransport (nullptr, 48000.0).bpm, 120.0);

    tarnwell::test::FakePlayHead head;
    head.bpm = 97.5;
    head.playing = true;
    // A time of -300 samples leaves 300 samples before zero.
    head.timeInSamples = -300;
    const auto transport = tarnwell::readHostTransport (&head, 48000.0);
    EXPECT_EQ (transport.bpm, 97.5);
    EXPECT_TRUE (transport.playing);
    EXPECT_EQ (transport.samplesBeforeZero, 300);

    // A play head without a tempo falls back to 120 as well.
    head.bpm = juce::nullopt;
    EXPECT_EQ (tarnwell::readHostTransport (&head, 48000.0).bpm, 120.0);
}

// The parts a block of 512 samples is processed in: (first sample, length,
// playing) each.
TEST (HostTransport, blockIsSplitAtTimelineZero)
{
    using Part = std::tuple<int, int, bool>;

    // With 100 samples before zero while playing, samples 0 to 99 go out as stopped and the 412
    // from 100 on as playing; when zero lies at or past the block's end (512 or largest) the whole
    // block is one stopped part, and an empty block still makes one call of length 0.
    const struct
    {
        bool playing;
        juce::int64 beforeZero;
        int numSamples;
        std::vector<Part> parts;
    } cases[] = {
        { true, 0, 512, { { 0, 512, true } } },
        { false, 100, 512, { { 0, 512, false } } },
        { true, 100, 512, { { 0, 100, false }, { 100, 412, true } } },
        { true, 511, 512, { { 0, 511, false }, { 511, 1, true } } },
        { true, 512, 512, { { 0, 512, false } } },
        { true, largest, 512, { { 0, 512, false } } },
        { true, 0, 0, { { 0, 0, true } } },
        { true, 1, 0, { { 0, 0, false } } },
    };

    for (const auto& c : cases)
    {
        // At least one sample of storage, so the view on the next line has valid channel pointers
        // even for an empty block.
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, c.numSamples));
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, c.numSamples);
        std::vector<Part> parts;

        // Tempo stays at 120; only the playing flag and the distance before zero vary.
        tarnwell::processAroundTimelineZero (block, { 120.0, c.playing, c.beforeZero }, [&] (auto& part, bool playing) {
            // A part's first sample is its pointer distance from the block on channel 1, so parts
            // must be views into the block's own memory; for an empty block the offset is taken as
            // 0.
            const auto first = c.numSamples > 0 ? static_cast<int> (part.getReadPointer (1) - block.getReadPointer (1)) : 0;
            parts.emplace_back (first, part.getNumSamples(), playing);
        });

        EXPECT_EQ (parts, c.parts) << "playing " << c.playing << ", " << c.beforeZero << " before zero, "
                                   << c.numSamples << " samples";
    }
}
