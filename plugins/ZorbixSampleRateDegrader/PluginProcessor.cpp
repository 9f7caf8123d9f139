#include "PluginProcessor.h"

#include "PluginEditor.h"

TWPluginAudioProcessor::TWPluginAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      degradeParameter (*treeState.getRawParameterValue ("degrade"))
{
}

TWPluginAudioProcessor::~TWPluginAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TWPluginAudioProcessor::createParameterLayout()
{
    // No texts of its own: JUCE writes the value with the step's one decimal.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "degrade", 1 }, "Degrade",
                                                             juce::NormalisableRange<float> (1.0f, 100.0f, 0.1f, 1.0f),
                                                             100.0f));
    return layout;
}

const juce::String TWPluginAudioProcessor::getName() const
{
    return "Zorbix Sample Rate Degrader";
}

void TWPluginAudioProcessor::prepareToPlay (double, int maximumBlockSize)
{
    degradeValue.store (degradeParameter.load (std::memory_order_relaxed), std::memory_order_relaxed);

    for (auto& interpolator : interpolators)
        interpolator.reset();

    // Room for any reduced block of up to twice the announced size.
    decimationBuffer.setSize (2, 2 * juce::jmax (0, maximumBlockSize));
}

// audio thread: no allocation while the reduced block fits the prepared storage.
void TWPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    clearOutputsWithoutInput (buffer);

    degradeRatio = ratioOfDegrade (degradeValue.load (std::memory_order_relaxed));

    // The bypass does no arithmetic on samples, so it needs no denormal mode.
    if (degradeRatio >= bypassRatio)
        return;

    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto channels = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());

    auto reducedLength = static_cast<int> (degradeRatio * numSamples);
    if (reducedLength < 2)
        reducedLength = 1;

    decimationBuffer.setSize (channels, reducedLength, false, false, true);

    // Point sampling: sample i of the reduced block is sample i / ratio of
    // the block, the same index for every channel.
    const auto* const* in = buffer.getArrayOfReadPointers();
    auto* const* reduced = decimationBuffer.getArrayOfWritePointers();
    const auto restored = juce::jmin (channels, static_cast<int> (interpolators.size()));
    std::array<tarnwell::NonFiniteWatch<float>, 2> fed;

    for (int i = 0; i < reducedLength; ++i)
    {
        const auto j = static_cast<int> (i / degradeRatio);

        for (int c = 0; c < channels; ++c)
            reduced[c][i] = j < numSamples ? in[c][j] : 0.0f;

        for (int c = 0; c < restored; ++c)
            fed[static_cast<size_t> (c)].watch (reduced[c][i]);
    }

    if (numSamples == 0)
        return;

    // The reduced block, read at h / n, fills the whole block again; each
    // interpolator carries its position and history on to the next block.
    const auto speedRatio = static_cast<double> (reducedLength) / numSamples;

    for (int c = 0; c < restored; ++c)
    {
        const auto index = static_cast<size_t> (c);

        interpolators[index].process (speedRatio, reduced[c], buffer.getWritePointer (c), numSamples, reducedLength, 0);

        // Its history would hold the bad sample for blocks to come.
        if (fed[index].sawNonFinite())
            interpolators[index].reset();
    }
}

void TWPluginAudioProcessor::parameterChanged (const juce::String&, float)
{
    degradeValue.store (degradeParameter.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

juce::AudioProcessorEditor* TWPluginAudioProcessor::createEditor()
{
    return new TWPluginAudioProcessorEditor (*this, treeState);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TWPluginAudioProcessor();
}
