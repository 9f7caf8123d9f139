/*
 * Turns the play head's optional fields into a plain HostTransport, filling gaps with defaults,
 * and works out how many samples a block starts before the timeline's zero, preferring the exact
 * sample position over the musical one.
 */
#include "shell/HostTransport.h"

#include <cmath>
#include <limits>

namespace tarnwell
{
HostTransport readHostTransport (juce::AudioPlayHead* playHead, double sampleRate)
{
    HostTransport transport;

    if (playHead == nullptr)
        return transport;

    if (const auto position = playHead->getPosition())
    {
        if (const auto bpm = position->getBpm())
            transport.bpm = *bpm;

        transport.playing = position->getIsPlaying();
        transport.samplesBeforeZero = samplesBeforeTimelineZero (*position, sampleRate);
    }

    return transport;
}

juce::int64 samplesBeforeTimelineZero (const juce::AudioPlayHead::PositionInfo& position, double sampleRate) noexcept
{
    constexpr auto largest = std::numeric_limits<juce::int64>::max();

    if (const auto samples = position.getTimeInSamples())
    {
        if (*samples >= 0)
            return 0;

        // Negating the smallest int64 would overflow, so it maps to the largest count.
        return *samples == std::numeric_limits<juce::int64>::min() ? largest : -*samples;
    }

    const auto quarterNotes = position.getPpqPosition();

    // Written as not-less-than-zero so that a NaN position also gives 0.
    if (! quarterNotes.hasValue() || ! (*quarterNotes < 0.0))
        return 0;

    const auto bpm = position.getBpm().orFallback (HostTransport::defaultTempoBpm);
    // At 120 bpm and 48000 Hz, a position of -2 quarter notes gives 2 × 60 / 120 × 48000 = 48000
    // samples; a tempo of 0 gives infinity here.
    const auto samples = std::round (-*quarterNotes * 60.0 / bpm * sampleRate);

    // Also a tempo or rate that is not a number: no position to go by.
    if (! (samples > 0.0))
        return 0;

    // 2^63, the first double past the largest count.
    return samples >= 9223372036854775808.0 ? largest : static_cast<juce::int64> (samples);
}
} // namespace tarnwell
