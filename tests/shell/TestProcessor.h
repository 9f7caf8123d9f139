/*
 * A minimal ProcessorShell for the state tests: three text-rule parameters whose values
 * updateParameters copies into atomic members. It counts each call, so a test can tell whether a
 * restore reached it.
 */
#pragma once

#include "shell/ParameterText.h"
#include "shell/ProcessorShell.h"

#include <atomic>

namespace tarnwell::test
{
// The smallest plug-in on the shell: three parameters copied into three
// members, and a count of updateParameters calls.
class TestProcessor : public ProcessorShell
{
public:
    TestProcessor() : ProcessorShell (createLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // Gain spans -24 to 24 with default 0, amount 0 to 100 with default 50, and Zeta 0.1 to 5
        // with default 0.6. The members below start at the same defaults.
        layout.add (makeTextRuleParameter ("gain", "Gain", -24.0f, 24.0f, 0.0f),
                    makeTextRuleParameter ("amount", "Amount", 0.0f, 100.0f, 50.0f),
                    makeTextRuleParameter ("Zeta", "Zeta", 0.1f, 5.0f, 0.6f));
        return layout;
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override { updateParameters(); }
    using ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    void updateParameters() override
    {
        ++updateCalls;
        gain = treeState.getRawParameterValue ("gain")->load();
        amount = treeState.getRawParameterValue ("amount")->load();
        zeta = treeState.getRawParameterValue ("Zeta")->load();
    }

    std::atomic<int> updateCalls { 0 };
    std::atomic<float> gain { 0.0f }, amount { 50.0f }, zeta { 0.6f };

private:
    // Declared after the atomics, so they are built before it and destroyed after it.
    ParameterListenerScope listeners { treeState, *this };
};
} // namespace tarnwell::test
