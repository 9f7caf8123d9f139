#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorRunner.h"
#include "support/TestSignals.h"
#include "support/SampleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace tarnwell::test;
using Processor = WavorelPitchVibratoAudioProcessor;
using Effect = WavorelPitchVibratoEffect<float>;

namespace
{
// The vibrato in its plainest form: one sample after the other, every
// channel of a sample before the next sample, depth and mix read from the
// parameter tree for every sample, the rate once per block, the line index
// wrapped with a modulo. The processor, which works out the reads of a
// stretch of samples first and then runs each channel through it, must
// match it bit for bit.
class PlainVibrato
{
public:
    explicit PlainVibrato (Processor& processor)
        : vibrato (*processor.treeState.getRawParameterValue (vibratoID)),
          sync (*processor.treeState.getRawParameterValue (syncID)),
          speed (*processor.treeState.getRawParameterValue (speedID)),
          speedSynced (*processor.treeState.getRawParameterValue (speedSyncedID)),
          mix (*processor.treeState.getRawParameterValue (mixID))
    {
    }

    void prepare (double rate, int maximumBlock, int channels)
    {
        sampleRate = (float) rate;
        length = (int) sampleRate + maximumBlock;
        line.assign ((size_t) channels, std::vector<float> ((size_t) length, 0.0f));
        writePosition = 0;
        phase = 0.0f;
    }

    // Under the processor's own denormal mode, so that tiny inputs are
    // treated alike.
    void process (juce::AudioBuffer<float>& buffer, double bpm)
    {
        juce::ScopedNoDenormals noDenormals;

        const auto tempo = bpm > 0.0 && bpm < 1000.0 ? (float) bpm : 120.0f;
        float rate = speed.load();

        if (sync.load() >= 0.5f)
        {
            const auto index = (int) juce::jlimit (0.0f, 18.0f, speedSynced.load());
            rate = 1.0f / ((60.0f / tempo) * Effect::noteBeatTable[(size_t) index]);
        }

        const auto increment = rate < 0.01f ? 0.0628318563f / sampleRate : std::min (rate, 50.0f) * 6.2831855f / sampleRate;
        auto sawNonFinite = false;

        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            auto d = (std::sin (phase) + 1.0f) * 0.5f * vibrato.load() / 1000.0f * sampleRate;
            d = d < 0.0f ? 0.0f : std::min (d, (float) (length - 2));

            auto r = (float) writePosition - d;
            if (r < 0.0f)
                r += (float) length;

            // The fraction from the unwrapped index, so that a read rounding
            // up to the line's length is the newest slot.
            const auto i0 = (int) r % length;
            const auto frac = juce::jlimit (0.0f, 1.0f, r - (float) (int) r);
            const auto i1 = (i0 + 1) % length;

            for (int c = 0; c < buffer.getNumChannels(); ++c)
            {
                auto& delayLine = line[(size_t) c];
                const auto x = buffer.getSample (c, n);
                delayLine[(size_t) writePosition] = x;
                sawNonFinite = sawNonFinite || ! std::isfinite (x);

                const auto wet = delayLine[(size_t) i0] + frac * (delayLine[(size_t) i1] - delayLine[(size_t) i0]);
                const auto m = juce::jlimit (0.0f, 100.0f, mix.load()) / 100.0f;
                buffer.setSample (c, n, (1.0f - m) * x + m * wet);
            }

            phase += increment;
            if (phase > 6.2831855f)
                phase -= 6.2831855f;

            writePosition = (writePosition + 1) % length;
        }

        // A bad sample would come back out of the line later on.
        if (sawNonFinite)
            for (auto& delayLine : line)
                std::fill (delayLine.begin(), delayLine.end(), 0.0f);
    }

private:
    const std::atomic<float>& vibrato;
    const std::atomic<float>& sync;
    const std::atomic<float>& speed;
    const std::atomic<float>& speedSynced;
    const std::atomic<float>& mix;

    float sampleRate = 0.0f;
    int length = 0;
    std::vector<std::vector<float>> line;
    int writePosition = 0;
    float phase = 0.0f;
};

struct Setting
{
    float vibrato, sync, speed, speedSynced, mix;
    double bpm;
};

struct Scenario
{
    const char* name;
    Setting start;
    // Frame positions at which the settings move; each lands at the start
    // of the first block that begins there or later.
    std::vector<std::pair<int, Setting>> changes;
};

void apply (Processor& processor, ProcessorRunner& runner, const Setting& setting)
{
    setParameter (processor, vibratoID, setting.vibrato);
    setParameter (processor, syncID, setting.sync);
    setParameter (processor, speedID, setting.speed);
    setParameter (processor, speedSyncedID, setting.speedSynced);
    setParameter (processor, mixID, setting.mix);
    runner.playHead.bpm = setting.bpm;
}

// Noise with the awkward values mixed in now and then: signed zeros,
// denormals, the largest floats, infinities and a NaN.
juce::AudioBuffer<float> testSignal (int channels, int samples)
{
    auto signal = makeNoise (channels, samples, 31, 1.5f);
    sprinkleAwkwardValues (signal, 1000, 2411);
    return signal;
}
} // namespace

// Synced and free rates, the slowest and the fastest LFO, depth and mix
// moving, the tempo moving; at a rate where the line wraps several times in
// the run and at 48 kHz; mono and stereo; blocks of 1 to 512.
TEST (WavorelVibratoEquivalence, everyBlockMatchesThePlainPathBitForBit)
{
    const Setting defaults { 10.0f, 1.0f, 1.0f, 13.0f, 100.0f, 120.0 };

    const Scenario scenarios[] = {
        { "defaults", defaults, {} },
        { "free rate, depth and mix moving",
          { 50.0f, 0.0f, 3.0f, 13.0f, 70.0f, 120.0 },
          { { 3000, { 0.2f, 0.0f, 3.0f, 13.0f, 70.0f, 120.0 } },
            { 6000, { 33.33f, 0.0f, 9.99f, 13.0f, 0.0f, 120.0 } },
            { 9000, { 50.0f, 0.0f, 0.0f, 13.0f, 45.5f, 120.0 } } } },
        { "synced, the note value and the tempo moving",
          { 20.0f, 1.0f, 1.0f, 0.0f, 100.0f, 200.0 },
          { { 2500, { 20.0f, 1.0f, 1.0f, 18.0f, 100.0f, 90.0 } },
            { 5000, { 5.0f, 1.0f, 1.0f, 7.0f, 100.0f, 0.0 } },
            { 7500, { 5.0f, 0.0f, 6.5f, 7.0f, 60.0f, 999.0 } },
            { 10000, { 5.0f, 1.0f, 6.5f, 2.0f, 60.0f, 1000.0 } } } },
    };

    constexpr int frames = 12000;

    for (const auto rate : { 3000.0, 48000.0 })
        for (const auto& run : scenarios)
            for (const auto channels : { 1, 2 })
                for (const auto blockSize : { 1, 64, 333, 512 })
                {
                    SCOPED_TRACE (testing::Message() << run.name << " at " << rate << " Hz, " << channels
                                                     << " channel(s), blocks of " << blockSize);

                    Processor processor;
                    PlainVibrato plain (processor);
                    ProcessorRunner runner (processor, rate, blockSize, channels);
                    apply (processor, runner, run.start);
                    plain.prepare (rate, blockSize, channels);

                    const auto input = testSignal (channels, frames);
                    size_t nextChange = 0;
                    juce::AudioBuffer<float> expected;
                    const auto actual = processSideBySide (
                        processor, input, blockSize, expected,
                        [&] (int start)
                        {
                            for (; nextChange < run.changes.size() && run.changes[nextChange].first <= start; ++nextChange)
                                apply (processor, runner, run.changes[nextChange].second);
                        },
                        [&] (juce::AudioBuffer<float>& block) { plain.process (block, *runner.playHead.bpm); });

                    expectSameSamples (actual, expected, input, true);
                }
}
