#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>

namespace tarnwell::test
{
// Processes `buffer` in place `numBlocks` times while another thread sets
// every parameter to random values (seeded by `seed`), notifying the host, as
// fast as it can. `beforeBlock` and `afterBlock` run on this thread around
// each block with its index; a fatal test failure in either ends the run. The
// automation thread has stopped when this returns.
void processWhileAutomating (juce::AudioProcessor& processor,
                             juce::AudioBuffer<float>& buffer,
                             int numBlocks,
                             unsigned seed,
                             const std::function<void (int block)>& afterBlock,
                             const std::function<void (int block)>& beforeBlock = {});

// The block sizes and channel counts the allocation tests prepare for.
struct BlockLayout
{
    int blockSize;
    int channels;
};

inline constexpr BlockLayout allocationTestLayouts[] = { { 64, 2 }, { 512, 2 }, { 256, 1 } };

// Processes `buffer` in place in blocks of `blockSize` samples, each under its
// own AllocationGuard from block `firstGuardedBlock` on. `beforeBlock` runs
// ahead of each block, outside the guard, with the block's index. Returns the
// index of the first block that allocated (processing stops there), or -1.
int firstAllocatingBlock (juce::AudioProcessor& processor,
                          juce::AudioBuffer<float>& buffer,
                          int blockSize,
                          const std::function<void (int block)>& beforeBlock = {},
                          int firstGuardedBlock = 0);

// Processes the whole of `buffer` as one block under an AllocationGuard and
// returns the allocations counted.
std::size_t allocationsProcessing (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer);

// One NaN, +infinity or -infinity input sample, in either channel of one
// block of stereo noise: from the next block on every output sample is finite
// again, and no block allocates meanwhile (where the allocation guard is in
// force). Each case runs on a fresh processor from `makeProcessor`.
void expectFiniteAfterNonFiniteInput (const std::function<std::unique_ptr<juce::AudioProcessor>()>& makeProcessor);

// A host that plays from a pre-roll before the timeline's zero (768 samples
// at 48 kHz and 100 bpm) sounds exactly as one that stands still until zero
// and then plays: the same output to the bit over 40,000 samples of noise,
// whether the host gives its position in samples, in quarter notes or both,
// and whether a block ends at zero or spans it. Each case runs on a fresh
// processor from `makeProcessor`.
void expectPreRollSoundsAsStandingStill (const std::function<std::unique_ptr<juce::AudioProcessor>()>& makeProcessor);

// One hosted parameter as a fresh processor publishes it: linear range (skew
// 1), empty unit label, automatable, its current value at its default.
struct ParameterFigures
{
    const char* id;
    const char* name;
    float minimum, maximum, interval, defaultValue;
    const char* defaultText;
    int versionHint = 1;
};

// The processor's parameters are exactly these, in this order.
void expectParameters (juce::AudioProcessor& processor, std::initializer_list<ParameterFigures> expected);
} // namespace tarnwell::test
