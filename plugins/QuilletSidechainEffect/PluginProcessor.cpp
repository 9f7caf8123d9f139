/*
 * Builds the six-parameter layout and, at construction, decodes seven embedded gain curves into
 * the effect's envelope tables. Each block is run through the effect in parts, each part with its
 * own playing flag, and each part is cut into pieces no longer than the prepared block size. After
 * every block the audio thread copies the input and gain histories into a triple buffer, which is
 * made only once a display hook is installed. On the message thread, deliverHistorySnapshots takes
 * the newest snapshot and calls the hooks. updateParameters copies the raw parameter values into
 * the effect's atomics.
 */
#include "PluginProcessor.h"

#include "GainCurveTables.h"
#include "PluginEditor.h"
#include "shell/HostTransport.h"

namespace
{
// One embedded audio file: its bytes and their count.
struct EmbeddedTable
{
    const unsigned char* data;
    int size;
};

// By shape index: Classic, Punch, Quick, Short, Shorter, Tight, Tighter.
const EmbeddedTable gainCurveTables[] = {
    { BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size },
    { BinaryData::temp_binary_data_5, BinaryData::temp_binary_data_5Size },
    { BinaryData::temp_binary_data_6, BinaryData::temp_binary_data_6Size },
    { BinaryData::temp_binary_data_7, BinaryData::temp_binary_data_7Size },
    { BinaryData::temp_binary_data_8, BinaryData::temp_binary_data_8Size },
    { BinaryData::temp_binary_data_9, BinaryData::temp_binary_data_9Size },
    { BinaryData::temp_binary_data_10, BinaryData::temp_binary_data_10Size },
};
} // namespace

// The references are bound once to the tree's raw values, so each ID string here must equal one in
// createParameterLayout.
TWPluginAudioProcessor::TWPluginAudioProcessor()
    : tarnwell::ProcessorShell (createParameterLayout()),
      shapeValue (*treeState.getRawParameterValue ("shape")),
      rateValue (*treeState.getRawParameterValue ("rate")),
      offsetValue (*treeState.getRawParameterValue ("offset")),
      inputValue (*treeState.getRawParameterValue ("input")),
      mixValue (*treeState.getRawParameterValue ("mix")),
      outputValue (*treeState.getRawParameterValue ("output"))
{
    // Must come before the table loads. With no formats registered, createReaderFor opens nothing
    // and every table stays empty, which leaves the signal unshaped.
    formatManager.registerBasicFormats();

    // The bound is the effect's seven tables, one per entry of gainCurveTables, so shape index i
    // gets curve i.
    for (size_t shape = 0; shape < dsp.envelopeTables.size(); ++shape)
        loadAudioSample (gainCurveTables[shape].data, gainCurveTables[shape].size, dsp.envelopeTables[shape]);
}

TWPluginAudioProcessor::~TWPluginAudioProcessor() = default;

// Shape and rate are integers 0 to 6 that index the curves and divisors; rate defaults to 4, the
// 1/4 division. Offset runs 0 to 360 degrees, input and output trims ±12 dB, and mix 0 to 100
// percent with a default of 100.
juce::AudioProcessorValueTreeState::ParameterLayout TWPluginAudioProcessor::createParameterLayout()
{
    const auto linear = [] (float minimum, float maximum, float interval) {
        // A skew of 1.0 keeps the control travel linear.
        return juce::NormalisableRange<float> (minimum, maximum, interval, 1.0f);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "shape", 1 }, "Shape", 0, 6, 0),
                std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "rate", 1 }, "Rate", 0, 6, 4),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "offset", 1 }, "Offset",
                                                             linear (0.0f, 360.0f, 1.0f), 0.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "input", 1 }, "Input",
                                                             linear (-12.0f, 12.0f, 0.01f), 0.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "mix", 1 }, "Mix",
                                                             linear (0.0f, 100.0f, 0.01f), 100.0f),
                std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "output", 1 }, "Output",
                                                             linear (-12.0f, 12.0f, 0.01f), 0.0f));
    return layout;
}

const juce::String TWPluginAudioProcessor::getName() const
{
    return "Quillet Sidechain Effect";
}

void TWPluginAudioProcessor::loadAudioSample (const void* data, int sizeInBytes, juce::AudioBuffer<float>& target)
{
    // The false flag means the stream reads `data` in place without copying, so the bytes must
    // outlive the read; embedded arrays do.
    auto stream = std::make_unique<juce::MemoryInputStream> (data, static_cast<size_t> (sizeInBytes), false);
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (std::move (stream)));

    if (reader == nullptr)
        return;

    // lengthInSamples is 64-bit and is narrowed to int for the buffer size.
    const auto length = static_cast<int> (reader->lengthInSamples);
    // The target takes the file's own channel count and length, replacing whatever size it had.
    target.setSize (static_cast<int> (reader->numChannels), length);
    reader->read (&target, 0, length, 0, true, true);
}

void TWPluginAudioProcessor::prepareToPlay (double, int maximumBlockSize)
{
    // The sample rate is not stored here; processBlock reads getSampleRate() each block and passes
    // it to the effect.
    dsp.prepare (getTotalNumOutputChannels(), maximumBlockSize);
    // Pushes the current parameter values before the first block.
    updateParameters();
}

void TWPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    clearOutputsWithoutInput (buffer);

    const auto sampleRate = getSampleRate();
    const auto transport = tarnwell::readHostTransport (getPlayHead(), sampleRate);

    tarnwell::processAroundTimelineZero (buffer, transport, [&] (auto& part, bool playing) {
        // The tempo is the same for every part, while the playing flag comes per part from the
        // split.
        const Effect::Transport partTransport { transport.bpm, playing };

        // An empty block still follows the transport.
        if (part.getNumSamples() == 0)
            dsp.process (part, partTransport, sampleRate);

        // The effect requires a block no longer than its prepared size, so a host block longer
        // than maximumBlockSize is cut up here.
        tarnwell::processInPreparedPieces (part, dsp.getPreparedBlockSize(), [&] (auto& piece) {
            dsp.process (piece, partTransport, sampleRate);
        });
    });

    // Called once per block, after all parts, so a snapshot always reflects a whole block.
    publishHistorySnapshot();
}

// audio thread: copies into storage made in advance; no allocation, no lock.
void TWPluginAudioProcessor::publishHistorySnapshot() noexcept
{
    if (! historyUpdatesEnabled.load())
        return;

    const auto wantInput = inputHistoryCallbackInstalled.load();
    const auto wantGain = gainHistoryCallbackInstalled.load();
    // Acquire pairs with the release store in prepareHistorySnapshots, so the slots are fully
    // built before they are used here.
    auto* exchange = historySnapshots.load (std::memory_order_acquire);

    if ((! wantInput && ! wantGain) || exchange == nullptr)
        return;

    // The slot's vectors were already sized by makeEmptySnapshot, so the copies write into
    // existing storage.
    auto& snapshot = exchange->writeSlot();
    snapshot.hasInput = wantInput;
    snapshot.hasGain = wantGain;

    if (wantInput)
        dsp.copyInputHistory (snapshot.input.data());

    if (wantGain)
        dsp.copyGainHistory (snapshot.gain.data());

    // Swaps the filled slot into the middle; a snapshot the consumer has not yet taken is
    // overwritten by this newer one.
    exchange->publish();
}

// Two vectors of 132300 floats, about 1.06 MB. The exchange holds three copies, about 3.2 MB.
TWPluginAudioProcessor::HistorySnapshot TWPluginAudioProcessor::makeEmptySnapshot()
{
    HistorySnapshot snapshot;
    snapshot.input.assign (Effect::historyLength, 0.0f);
    snapshot.gain.assign (Effect::historyLength, 0.0f);
    return snapshot;
}

void TWPluginAudioProcessor::prepareHistorySnapshots()
{
    // Made once; later calls return here and keep the same storage.
    if (historySnapshotStorage != nullptr)
        return;

    historySnapshotStorage = std::make_unique<SnapshotExchange> (makeEmptySnapshot());
    // Published only after construction is complete, so the audio thread sees either null or a
    // ready exchange.
    historySnapshots.store (historySnapshotStorage.get(), std::memory_order_release);
}

void TWPluginAudioProcessor::setInputHistoryCallback (HistoryCallback callback)
{
    if (callback)
        prepareHistorySnapshots();

    // The flag is down whenever the hook is being replaced or is empty.
    inputHistoryCallbackInstalled = false;
    // The audio thread never touches the std::function itself, only the flag, which stays false
    // across the move.
    inputHistoryCallback = std::move (callback);
    inputHistoryCallbackInstalled = static_cast<bool> (inputHistoryCallback);
}

void TWPluginAudioProcessor::setGainHistoryCallback (HistoryCallback callback)
{
    if (callback)
        prepareHistorySnapshots();

    gainHistoryCallbackInstalled = false;
    gainHistoryCallback = std::move (callback);
    gainHistoryCallbackInstalled = static_cast<bool> (gainHistoryCallback);
}

void TWPluginAudioProcessor::deliverHistorySnapshots()
{
    // Reads the owning pointer, which only the message thread sets.
    auto* exchange = historySnapshotStorage.get();

    // takeLatest runs before the enabled check, so while updates are disabled a fresh snapshot is
    // taken and dropped.
    if (exchange == nullptr || ! exchange->takeLatest() || ! historyUpdatesEnabled.load())
        return;

    const auto& snapshot = exchange->readSlot();

    // A part is passed on only if it was filled and a hook is still installed; a hook removed
    // since the block ended is skipped.
    if (snapshot.hasInput && inputHistoryCallback)
        inputHistoryCallback (snapshot.input);

    if (snapshot.hasGain && gainHistoryCallback)
        gainHistoryCallback (snapshot.gain);
}

void TWPluginAudioProcessor::updateParameters()
{
    // Shape and rate arrive as floats; the effect truncates them to indexes when it reads them.
    dsp.shapeParam = shapeValue.load();
    dsp.rateParam = rateValue.load();
    dsp.offsetDegrees = offsetValue.load();
    dsp.inputGainDb = inputValue.load();
    dsp.mixPercent = mixValue.load();
    dsp.outputGainDb = outputValue.load();
}

juce::AudioProcessorEditor* TWPluginAudioProcessor::createEditor()
{
    // The editor gets the tree state so it can attach its sliders.
    return new TWPluginAudioProcessorEditor (*this, treeState);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point; the caller owns the new processor.
    return new TWPluginAudioProcessor();
}
