#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include "QuilletSidechainEffect.h"
#include "TripleBuffer.h"
#include "shell/ProcessorShell.h"

#include <functional>
#include <vector>

class TWPluginAudioProcessor : public tarnwell::ProcessorShell
{
public:
    using Effect = QuilletSidechainEffect<float>;
    using HistoryCallback = std::function<void (const std::vector<float>&)>;

    TWPluginAudioProcessor();
    ~TWPluginAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using tarnwell::ProcessorShell::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    juce::AudioProcessorEditor* createEditor() override;

    void updateParameters() override;

    // Decodes an embedded audio file into `target` through the format
    // manager; a file no format opens leaves `target` as it was.
    void loadAudioSample (const void* data, int sizeInBytes, juce::AudioBuffer<float>& target);

    // message thread: the display hooks. Each receives the newest history of
    // its ring, oldest value first, from deliverHistorySnapshots().
    void setInputHistoryCallback (HistoryCallback callback);
    void setGainHistoryCallback (HistoryCallback callback);

    // message thread: hands the newest snapshots the audio thread published
    // to the installed hooks, while history updates are enabled. Does nothing
    // when no block was processed since the last call.
    void deliverHistorySnapshots();

    // Snapshots are published and delivered only while this is set.
    std::atomic<bool> historyUpdatesEnabled { true };

    Effect dsp;

private:
    // One published pair of histories; a part is filled only when its hook
    // was installed as the block ended.
    struct HistorySnapshot
    {
        std::vector<float> input, gain;
        bool hasInput = false, hasGain = false;
    };

    using SnapshotExchange = TripleBuffer<HistorySnapshot>;

    static HistorySnapshot makeEmptySnapshot();
    void prepareHistorySnapshots();
    void publishHistorySnapshot() noexcept;

    // Assigned and called on the message thread only; the audio thread reads
    // the flags beside them instead.
    HistoryCallback inputHistoryCallback, gainHistoryCallback;
    std::atomic<bool> inputHistoryCallbackInstalled { false }, gainHistoryCallbackInstalled { false };

    juce::AudioFormatManager formatManager;

    // Made on the message thread when a hook is first installed (3 MB that a
    // processor whose editor never opens does without) and kept from then on;
    // the audio thread finds it through the atomic.
    std::unique_ptr<SnapshotExchange> historySnapshotStorage;
    std::atomic<SnapshotExchange*> historySnapshots { nullptr };

    // Found once, so that no parameter is looked up by its ID on a change.
    const std::atomic<float>& shapeValue;
    const std::atomic<float>& rateValue;
    const std::atomic<float>& offsetValue;
    const std::atomic<float>& inputValue;
    const std::atomic<float>& mixValue;
    const std::atomic<float>& outputValue;
    tarnwell::ParameterListenerScope parameterListeners { treeState, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPluginAudioProcessor)
};
