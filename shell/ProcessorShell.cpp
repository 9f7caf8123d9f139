/*
 * Implements the frame that the suite's processors share: the mono-or-stereo layout test, saving
 * and restoring state through the state block functions, and the bookkeeping for parameter
 * listeners. Every parameter change ends in updateParameters(), whichever parameter moved.
 * ParameterListenerScope gathers the parameter IDs once, when it is constructed, and registers the
 * listener under each one; its destructor removes the listener under the same stored IDs.
 */
#include "shell/ProcessorShell.h"

#include "shell/StateBlock.h"

namespace tarnwell
{
bool isMatchingMonoOrStereoLayout (const juce::AudioProcessor::BusesLayout& layouts)
{
    const auto output = layouts.getMainOutputChannelSet();

    // Any other output set is refused before the input is looked at; the input must then equal the
    // output, so mono in with stereo out fails.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

// Both buses start as stereo and a host may switch them to mono; the tree's root type "PARAMETERS"
// is what readStateBlock compares, ignoring case, with a block's root tag.
ProcessorShell::ProcessorShell (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      treeState (*this, nullptr, "PARAMETERS", std::move (layout))
{
}

ProcessorShell::~ProcessorShell() = default;

void ProcessorShell::getStateInformation (juce::MemoryBlock& destData)
{
    writeStateBlock (treeState, destData);
}

void ProcessorShell::setStateInformation (const void* data, int sizeInBytes)
{
    // The returned flag is dropped, and a refused block leaves the parameters as they were.
    readStateBlock (treeState, data, sizeInBytes);
}

bool ProcessorShell::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchingMonoOrStereoLayout (layouts);
}

void ProcessorShell::parameterChanged (const juce::String&, float)
{
    updateParameters();
}

ParameterListenerScope::ParameterListenerScope (juce::AudioProcessorValueTreeState& treeToWatch,
                                                juce::AudioProcessorValueTreeState::Listener& l)
    : tree (treeToWatch), listener (l)
{
    // Parameters without an ID are skipped; the rest are taken in the processor's own order.
    for (auto* parameter : tree.processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withID->paramID);

    for (const auto& id : ids)
        tree.addParameterListener (id, &listener);
}

// Uses the IDs stored at construction, so exactly the registrations made there are undone.
ParameterListenerScope::~ParameterListenerScope()
{
    for (const auto& id : ids)
        tree.removeParameterListener (id, &listener);
}
} // namespace tarnwell
