#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tarnwell
{
// What the host's play head says of one block, for the plug-ins that follow
// its transport.
struct HostTransport
{
    static constexpr double defaultTempoBpm = 120.0;

    double bpm = defaultTempoBpm; // the host's tempo, or 120 when it gives none
    bool playing = false;
    juce::int64 samplesBeforeZero = 0; // from the block's start to the timeline's zero
};

// The transport for one block: no play head, or one that gives no position,
// is a transport standing still at 120 bpm.
HostTransport readHostTransport (juce::AudioPlayHead* playHead, double sampleRate);

// How many samples from the position to the timeline's zero, 0 at or after
// it. Exact from the host's sample position where it gives one; otherwise
// from its musical position at its tempo, to the nearest sample. A tempo of 0
// never reaches zero: the largest count.
juce::int64 samplesBeforeTimelineZero (const juce::AudioPlayHead::PositionInfo& position, double sampleRate) noexcept;

// A host that plays from before the timeline's zero (a pre-roll that makes up
// for latency) counts as standing still until zero: process (part, playing)
// runs for the block's samples before zero as stopped, then for the rest as
// the transport says. A block that ends at or before zero is stopped as a
// whole. audio thread: the parts refer to the block's own samples.
template <typename SampleType, typename Process>
void processAroundTimelineZero (juce::AudioBuffer<SampleType>& buffer, const HostTransport& transport, Process&& process)
{
    const auto numSamples = buffer.getNumSamples();

    if (! transport.playing || transport.samplesBeforeZero <= 0)
    {
        process (buffer, transport.playing);
        return;
    }

    if (transport.samplesBeforeZero >= numSamples)
    {
        process (buffer, false);
        return;
    }

    const auto split = static_cast<int> (transport.samplesBeforeZero);
    auto* const* channels = buffer.getArrayOfWritePointers();
    juce::AudioBuffer<SampleType> beforeZero (channels, buffer.getNumChannels(), 0, split);
    juce::AudioBuffer<SampleType> fromZero (channels, buffer.getNumChannels(), split, numSamples - split);
    process (beforeZero, false);
    process (fromZero, true);
}
} // namespace tarnwell
