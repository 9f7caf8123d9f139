// How long one plug-in takes to process a block, driven the way a host drives
// it: stereo at 48 kHz, default parameters, a continuous non-silent signal,
// the transport playing at 120 bpm.
// Built once per plug-in: TARNWELL_BENCHMARK_PROCESSOR names its processor
// class, and its PluginProcessor.h is the one on the include path. A plug-in
// whose defaults leave the signal untouched names one parameter and the value
// it is measured at in TARNWELL_BENCHMARK_PARAMETER and
// TARNWELL_BENCHMARK_VALUE.
//
// Besides the time per block (the Time column, wall clock), each block size
// reports two counters taken from the same wall-clock measurement:
//   ms_per_second_of_audio  milliseconds spent processing one second of
//                           audio (1000 would take a whole core);
//   realtime_factor         seconds of audio processed per second of wall
//                           time (above 1 is faster than real time).

#include "PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr double tempoBpm = 120.0;

// A host's transport, playing in 4/4 from sample 0.
class PlayingTransport : public juce::AudioPlayHead
{
public:
    juce::int64 samplePosition = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto ppq = static_cast<double> (samplePosition) / sampleRate * tempoBpm / 60.0;

        PositionInfo info;
        info.setBpm (tempoBpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
        return info;
    }
};

// Two seconds of a 220 Hz sine with some quiet noise on top, different on
// each channel, so the signal never repeats within a block and never goes
// silent.
juce::AudioBuffer<float> makeSource()
{
    const auto length = static_cast<int> (2.0 * sampleRate);
    juce::AudioBuffer<float> source (numChannels, length);
    juce::Random random (1234);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = source.getWritePointer (channel);
        const auto phase = 0.5 * channel;

        for (int i = 0; i < length; ++i)
        {
            const auto sine = std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / sampleRate + phase);
            samples[i] = static_cast<float> (0.5 * sine) + 0.05f * (random.nextFloat() * 2.0f - 1.0f);
        }
    }

    return source;
}

void processBlock (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));

    PlayingTransport transport;
    TARNWELL_BENCHMARK_PROCESSOR processor;
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);

#ifdef TARNWELL_BENCHMARK_PARAMETER
    auto* measuredAt = processor.treeState.getParameter (TARNWELL_BENCHMARK_PARAMETER);
    if (measuredAt == nullptr)
    {
        state.SkipWithError ("no parameter " TARNWELL_BENCHMARK_PARAMETER);
        return;
    }
    measuredAt->setValueNotifyingHost (measuredAt->convertTo0to1 (TARNWELL_BENCHMARK_VALUE));
#endif

    processor.prepareToPlay (sampleRate, blockSize);

    const auto source = makeSource();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    const auto nextBlock = [&] {
        if (position + blockSize > source.getNumSamples())
            position = 0;

        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, source, channel, position, blockSize);

        position += blockSize;
        transport.samplePosition += blockSize;
    };

    // Half a second first, untimed, so that delay lines are filled and ramps
    // have settled before the measured blocks.
    for (int done = 0; done < static_cast<int> (0.5 * sampleRate); done += blockSize)
    {
        nextBlock();
        processor.processBlock (block, midi);
    }

    const auto started = std::chrono::steady_clock::now();

    // A volume shaper is silent for stretches of its curve: any block heard
    // will do, and only until one is.
    auto heard = false;

    for (auto _ : state)
    {
        // The next block of the stream, as a host's input would arrive. The
        // copy is a few hundred nanoseconds at most, small beside the effect.
        nextBlock();

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();

        if (! heard)
            heard = block.getMagnitude (0, blockSize) > 0.0f;
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const auto audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;

    if (elapsed.count() > 0.0 && audioSeconds > 0.0)
    {
        state.counters["ms_per_second_of_audio"] = 1000.0 * elapsed.count() / audioSeconds;
        state.counters["realtime_factor"] = audioSeconds / elapsed.count();
    }

    // An effect that had gone silent or blown up would be quick for the wrong
    // reason.
    if (! heard || ! std::isfinite (block.getMagnitude (0, blockSize)))
        state.SkipWithError ("the output is silent or not finite");

#ifdef TARNWELL_BENCHMARK_PARAMETER
    state.SetLabel ("stereo 48 kHz, playing, " TARNWELL_BENCHMARK_PARAMETER " "
                    + juce::String (TARNWELL_BENCHMARK_VALUE).toStdString());
#else
    state.SetLabel ("stereo 48 kHz, playing");
#endif
}

BENCHMARK (processBlock)->ArgName ("block")->Arg (64)->Arg (512)->UseRealTime()->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // JUCE's message manager and friends must outlive every processor.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
