/*
 * Tests the behaviour shared by processors built on the shell, through TestProcessor: a bus rule
 * that accepts only matching mono or stereo, fixed answers to host queries, a full re-read of
 * every parameter member on any single change, and ParameterListenerScope removing its listener
 * when it goes out of scope.
 */
#include "TestProcessor.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace tarnwell;
using namespace tarnwell::test;

namespace
{
// One input and one output bus; the layout is only queried, never applied.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

struct BusCase
{
    const char* name;
    juce::AudioChannelSet in, out;
    bool accepted;
};
} // namespace

TEST (ProcessorShell, busRuleAcceptsOnlyMatchingMonoOrStereo)
{
    using Set = juce::AudioChannelSet;
    // A disabled side, mismatched sets and matching sets wider than stereo are all refused.
    const BusCase cases[] = {
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "disabled in, stereo out", Set::disabled(), Set::stereo(), false },
        { "stereo in, disabled out", Set::stereo(), Set::disabled(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "stereo to 5.1", Set::stereo(), Set::create5point1(), false },
    };

    TestProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (c.in, c.out)), c.accepted) << c.name;

    juce::AudioProcessor::BusesLayout noBuses;
    // A layout with no buses is refused as well: the rule needs a bus on each side.
    EXPECT_FALSE (processor.isBusesLayoutSupported (noBuses));
}

TEST (ProcessorShell, constantAnswersToTheHost)
{
    TestProcessor processor;

    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Both calls change nothing: one unnamed program remains, at index 0.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.treeState.state.getType().toString(), "PARAMETERS");
}

TEST (ProcessorShell, oneKnobMoveReReadsEveryParameterOnce)
{
    TestProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    setParameter (processor, "gain", 6.0f);
    setParameter (processor, "Zeta", 2.5f);

    // Stale members that only a full re-read brings back.
    processor.gain = -99.0f;
    // Overwritten outside the tree state, so only a fresh read of every parameter restores them;
    // updateCalls is zeroed so the next change is counted alone.
    processor.zeta = -99.0f;
    processor.updateCalls = 0;

    setParameter (processor, "amount", 75.0f);

    // The single call for amount also reads gain and zeta back to 6 and 2.5, not leaving them at
    // -99.
    EXPECT_EQ (processor.updateCalls.load(), 1);
    EXPECT_FLOAT_EQ (processor.amount.load(), 75.0f);
    EXPECT_FLOAT_EQ (processor.gain.load(), 6.0f);
    EXPECT_FLOAT_EQ (processor.zeta.load(), 2.5f);

    // Setting the value it already has is no change and no call.
    setParameter (processor, "amount", 75.0f);
    EXPECT_EQ (processor.updateCalls.load(), 1);
}

TEST (ProcessorShell, listenerScopeStopsCallsWhenItGoes)
{
    TestProcessor processor;
    // Declared before the scope below, so it outlives the registration the scope holds.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        int calls = 0;
        void parameterChanged (const juce::String&, float) override { ++calls; }
    } counter;

    {
        // The scope registers counter with the tree state for its lifetime; once it closes, the
        // change to 4 reaches no listener and calls stays 1.
        ParameterListenerScope scope (processor.treeState, counter);
        setParameter (processor, "gain", 3.0f);
        EXPECT_EQ (counter.calls, 1);
    }

    setParameter (processor, "gain", 4.0f);
    EXPECT_EQ (counter.calls, 1);
}
