/*
 * Tests the pitch vibrato editor opened on a live processor by the fixture: knob layout and texts,
 * the sync switch that swaps the free and synced speed knobs and recolours its track, how a sync
 * change from the message thread, another thread or a state restore reaches the knobs, typed
 * values, the baked artwork and reopening. Parameters are driven through setParameter and read
 * back through raw and the processor's dsp values, while the editor is driven by the click, type
 * and render helpers.
 */
#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarnwell::test;

namespace
{
struct WavorelEditor : PluginEditorFixture<WavorelPitchVibratoAudioProcessor, WavorelPitchVibratoAudioProcessorEditor>
{
    // The synced knob shows exactly when sync is on, and the button says so.
    void expectSynced (bool synced)
    {
        EXPECT_EQ (editor->syncButton.getToggleState(), synced);
        EXPECT_EQ (editor->speedSyncedSlider.isVisible(), synced);
        EXPECT_EQ (editor->speedSlider.isVisible(), ! synced);
    }

    // The centre of the switch's track, left of the thumb when on and right
    // of it when off: lit in the accent when on, dark when off.
    juce::Colour switchTrackColour()
    {
        // Rendered at scale 2, so the logical point (512, 360) lands on pixel (1024, 720).
        const auto image = renderToImage (*editor, 2.0f);
        return image.getPixelAt (2 * 512, 2 * 360);
    }
};
} // namespace

TEST_F (WavorelEditor, controlsInPlaceWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    // The free and synced speed knobs share the same bounds because only one of them shows at a
    // time.
    const KnobFigures knobs[] = {
        { editor->vibratoSlider, { 460, 126, 170, 170 }, "10.00 ms" },
        { editor->speedSlider, { 373, 221, 80, 80 }, "1.00 Hz" },
        { editor->speedSyncedSlider, { 373, 221, 80, 80 }, "1/4" },
        { editor->mixSlider, { 637, 221, 80, 80 }, "100.00 %" },
    };

    // The free and the synced speed knobs take turns: expectSynced checks which shows.
    for (const auto& knob : knobs)
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text, juce::Slider::TextBoxAbove, Visibility::notChecked));

    EXPECT_EQ (editor->syncButton.getBounds(), juce::Rectangle<int> (495, 342, 35, 35));
    EXPECT_TRUE (editor->syncButton.getClickingTogglesState());
    EXPECT_TRUE (editor->vibratoSlider.isVisible());
    EXPECT_TRUE (editor->mixSlider.isVisible());
    // A freshly opened editor starts with sync on.
    expectSynced (true);
}

TEST_F (WavorelEditor, openingWithSyncOffShowsTheFreeRate)
{
    // The editor is destroyed before sync changes, so the new one must pick sync off up while it
    // is being built rather than through a change notification.
    editor.reset();
    setParameter (processor, syncID, 0.0f);
    editor.reset (open());

    expectSynced (false);
    EXPECT_EQ (valueBoxOf (editor->speedSlider)->getText(), "1.00 Hz");
}

TEST_F (WavorelEditor, clickFlipsSyncTheArtAndTheKnobs)
{
    // Taken before any click, while sync is still on.
    const auto onColour = switchTrackColour();

    click (editor->syncButton);

    // One click takes sync from 1 to 0, in the tree and in the value the DSP reads.
    EXPECT_EQ (raw (syncID), 0.0f);
    EXPECT_EQ (processor.dsp.syncValue.load(), 0.0f);
    expectSynced (false);
    const auto offColour = switchTrackColour();

    click (editor->syncButton);

    EXPECT_EQ (raw (syncID), 1.0f);
    expectSynced (true);
    // Switching back must restore exactly the same pixel colour.
    EXPECT_EQ (switchTrackColour(), onColour);

    // Lit in the accent when on, near black when off.
    EXPECT_GT (onColour.getPerceivedBrightness(), 0.45f);
    EXPECT_LT (offColour.getPerceivedBrightness(), 0.15f);
}

// A change of "sync" made on the message thread from outside the editor
// reaches the button's attachment before the tree has its new raw value:
// the knobs follow the button, not the stale tree.
TEST_F (WavorelEditor, knobsFollowSyncChangedOnTheMessageThread)
{
    // Wraps the button's own handler so that the tree's raw sync value at the moment the button
    // fires is recorded before the original handler runs; -1 means it never ran.
    auto rule = editor->syncButton.onClick;
    float rawSeen = -1.0f;
    editor->syncButton.onClick = [&] {
        rawSeen = raw (syncID);
        rule();
    };

    setParameter (processor, syncID, 0.0f);
    // Sync was on, so 1 here shows that the button fired while the tree still held the old value.
    EXPECT_EQ (rawSeen, 1.0f) << "the tree still held the previous value";
    expectSynced (false);

    // A state restore is such a change too.
    WavorelPitchVibratoAudioProcessor other;
    juce::MemoryBlock synced;
    other.getStateInformation (synced);
    processor.setStateInformation (synced.getData(), (int) synced.getSize());

    EXPECT_EQ (rawSeen, 0.0f);
    EXPECT_EQ (raw (syncID), 1.0f);
    expectSynced (true);
}

// From another thread (host automation) the change reaches the editor later,
// on the message thread.
TEST_F (WavorelEditor, knobsFollowSyncChangedOnAnotherThread)
{
    // Joined before the pending messages are run, so the editor can only catch up through the
    // queued message-thread update.
    std::thread automation ([this] { setParameter (processor, syncID, 0.0f); });
    automation.join();
    runPendingMessages();
    expectSynced (false);

    std::thread back ([this] { setParameter (processor, syncID, 1.0f); });
    back.join();
    runPendingMessages();
    expectSynced (true);
}

TEST_F (WavorelEditor, typedTextIsApplied)
{
    type (editor->speedSyncedSlider, "1/8 D");
    // The typed note name is turned into its choice index.
    EXPECT_EQ (raw (speedSyncedID), 11.0f);
    EXPECT_EQ (valueBoxOf (editor->speedSyncedSlider)->getText(), "1/8 D");

    type (editor->speedSyncedSlider, "1/5");
    EXPECT_EQ (raw (speedSyncedID), 18.0f);
    // Text that names no note value still lands on index 18, which displays as "1 BAR".
    EXPECT_EQ (valueBoxOf (editor->speedSyncedSlider)->getText(), "1 BAR");

    type (editor->vibratoSlider, "25 ms");
    EXPECT_FLOAT_EQ (processor.dsp.depthMs.load(), 25.0f);
    EXPECT_EQ (valueBoxOf (editor->vibratoSlider)->getText(), "25.00 ms");

    type (editor->vibratoSlider, "90");
    // 90 lies above the depth range and is clamped to 50.
    EXPECT_FLOAT_EQ (raw (vibratoID), 50.0f);

    type (editor->mixSlider, "35.5");
    EXPECT_FLOAT_EQ (processor.dsp.mixPercent.load(), 35.5f);
    EXPECT_EQ (valueBoxOf (editor->mixSlider)->getText(), "35.50 %");

    // The free speed knob only shows with sync off.
    setParameter (processor, syncID, 0.0f);
    type (editor->speedSlider, "4.2 Hz");
    EXPECT_FLOAT_EQ (processor.dsp.speedHz.load(), 4.2f);
}

TEST_F (WavorelEditor, artworkIsBakedAndRendered)
{
    // 1600 by 800 is twice the 800 by 400 editor, which suits the renders at scale 2.
    const auto background = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_0,
                                                             BinaryData::temp_binary_data_0Size);
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getWidth(), 1600);
    EXPECT_EQ (background.getHeight(), 800);
    EXPECT_FALSE (background.hasAlphaChannel());
    // In a PNG, byte 25 is the colour type in the IHDR chunk; 2 means RGB with no alpha.
    EXPECT_EQ (reinterpret_cast<const unsigned char*> (BinaryData::temp_binary_data_0)[25], 2); // RGB

    for (const auto& [data, size] : { std::pair { BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size },
                                      std::pair { BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size } })
    {
        const auto image = juce::ImageCache::getFromMemory (data, size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 1080);
        EXPECT_EQ (image.getHeight(), 512);
        // Byte 24 is the bit depth, 8 bits per channel; colour type 6 at byte 25 means RGBA.
        EXPECT_EQ (reinterpret_cast<const unsigned char*> (data)[24], 8);
        EXPECT_EQ (reinterpret_cast<const unsigned char*> (data)[25], 6); // RGBA
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners are see-through";
    }

    EXPECT_TRUE (renderToPng (*editor, "WavorelPitchVibratoEffect", 2.0f).existsAsFile());

    click (editor->syncButton);
    EXPECT_TRUE (renderToPng (*editor, "WavorelPitchVibratoEffect-free", 2.0f).existsAsFile());

    const auto rendered = renderToImage (*editor);
    // At scale 1 each editor pixel covers two by two background pixels, so editor pixel (5, 5)
    // matches background pixel (10, 10) when the background is drawn at half size.
    EXPECT_EQ (rendered.getPixelAt (5, 5), background.getPixelAt (10, 10));
}

TEST_F (WavorelEditor, closingAndReopeningLeavesTheProcessorIntact)
{
    // The synchronous notification pushes 60 to the parameter before the editor goes away.
    editor->mixSlider.setValue (60.0, juce::sendNotificationSync);
    editor.reset();

    // With no editor open, the change still reaches the DSP value.
    setParameter (processor, mixID, 20.0f);
    EXPECT_FLOAT_EQ (processor.dsp.mixPercent.load(), 20.0f);

    editor.reset (open());
    // The reopened slider takes 20 from the tree, not the 60 the old slider set.
    EXPECT_EQ (valueBoxOf (editor->mixSlider)->getText(), "20.00 %");
}
