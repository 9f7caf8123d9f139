/*
 * Tests the auto-pitch editor: where its three knobs, its L/R toggle and its two rows of twelve
 * note buttons sit; how the key and scale knobs apply a preset of notes to the twelve note
 * parameters, the engine's flags and both rows; what the host is told about values and gestures;
 * and that a restored state keeps its stored notes. Changes made on other threads reach the editor
 * only after `runPendingMessages`. `notes` and `namesOf` convert between space-separated pitch
 * names and twelve flags. `HostRecorder` counts notifications for each parameter, and
 * `projectWith` builds state blocks to restore. `expectNotes` compares all four views of the notes
 * at once.
 */
#include "BinaryData.h"
#include "Parameters.h"
#include "PluginEditor.h"
#include "support/EditorChecks.h"
#include "support/EditorRender.h"
#include "support/ProcessorRunner.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace tarnwell::test;

namespace
{
using Notes = std::array<bool, 12>;

// Index k is the pitch class counted from C at 0. The note helpers use this order, and the key
// knob's text is `pitchNames[key]`.
const juce::StringArray pitchNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// "C D E" -> C, D and E on, all others off; "all" -> all twelve on.
Notes notes (const juce::String& names)
{
    Notes on {};
    // Unknown names are ignored, and an empty string leaves every note off.
    const auto list = juce::StringArray::fromTokens (names, " ", {});

    for (int k = 0; k < 12; ++k)
        on[(size_t) k] = names == "all" || list.contains (pitchNames[k]);

    return on;
}

// The inverse of `notes`: names in chromatic order from C, joined by single spaces. The result is
// empty when no note is on. Comparing these strings gives readable failure messages.
juce::String namesOf (const Notes& on)
{
    juce::StringArray names;

    for (int k = 0; k < 12; ++k)
        if (on[(size_t) k])
            names.add (pitchNames[k]);

    return names.joinIntoString (" ");
}

// What a host hears of the processor's parameters: values and gestures.
struct HostRecorder : juce::AudioProcessorListener
{
    // Registers in the constructor and unregisters in the destructor, so a recorder must not
    // outlive its processor.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    // Counts are kept by parameter ID, so tests can look them up as `noteEID`. Values are ignored,
    // and only the start of a gesture is counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[idOf (index)]; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++gestures[idOf (index)]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::String idOf (int index) const
    {
        // Relies on every parameter being a RangedAudioParameter, because the cast result is used
        // without a check.
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->paramID;
    }

    juce::AudioProcessor& processor;
    // `std::map::operator[]` inserts 0 for a missing key, so a parameter that was never reported
    // reads as 0 changes.
    std::map<juce::String, int> changes, gestures;
};

// A state block with the given key and scale indexes and notes, its elements
// in the layout's order or with the notes ahead of key and scale.
enum class Order
{
    keyAndScaleFirst,
    notesFirst
};

std::string projectWith (int key, int scale, const Notes& on, Order order)
{
    juce::XmlElement state ("PARAMETERS");
    const auto add = [&state] (const juce::String& id, double value) {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    };

    // The comma operator runs both adds in turn.
    if (order == Order::keyAndScaleFirst)
        add (keyID, key), add (scaleID, scale);

    // Smooth and LR are fixed at 20 and 0, the values a fresh editor shows, so a block differs
    // from the defaults only in key, scale and notes.
    add (smoothID, 20.0);
    add (LRID, 0.0);

    for (int k = 0; k < 12; ++k)
        add (noteParameterID (k), on[(size_t) k] ? 1.0 : 0.0);

    if (order == Order::notesFirst)
        add (keyID, key), add (scaleID, scale);

    // The XML is written on one line without a header, and `stateBlockFor` wraps it into the bytes
    // that `setStateInformation` reads.
    return stateBlockFor (state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString());
}

void restore (juce::AudioProcessor& processor, const std::string& block)
{
    processor.setStateInformation (block.data(), (int) block.size());
}

struct CantrevoEditor : PluginEditorFixture<CantrevoAutoPitchAudioProcessor, CantrevoAutoPitchAudioProcessorEditor>
{
    Notes parameterNotes() const
    {
        Notes on {};
        for (int k = 0; k < 12; ++k)
            on[(size_t) k] = raw (noteParameterID (k)) > 0.5f;
        return on;
    }

    Notes engineNotes() const
    {
        Notes on {};
        for (int k = 0; k < 12; ++k)
            on[(size_t) k] = processor.dsp.isNoteEnabled (k);
        return on;
    }

    static Notes rowNotes (const std::array<juce::ImageButton, 12>& row)
    {
        Notes on {};
        for (int k = 0; k < 12; ++k)
            on[(size_t) k] = row[(size_t) k].getToggleState();
        return on;
    }

    // The parameters, the engine and both rows agree on `expected`.
    void expectNotes (const Notes& expected)
    {
        // Each check is labelled with its view, so a failure shows which of the four disagrees.
        EXPECT_EQ (namesOf (parameterNotes()), namesOf (expected)) << "note parameters";
        EXPECT_EQ (namesOf (engineNotes()), namesOf (expected)) << "engine's flags";
        EXPECT_EQ (namesOf (rowNotes (editor->noteButtonsA)), namesOf (expected)) << "row A";
        EXPECT_EQ (namesOf (rowNotes (editor->noteButtonsB)), namesOf (expected)) << "row B";
    }
};
} // namespace

TEST_F (CantrevoEditor, controlsInPlaceWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE (expectFixedSize (editor.get(), 800, 400));

    // The default texts: key C, smoothing 20.00 %, scale Major.
    const KnobFigures knobs[] = {
        { editor->keySlider, { 382, 181, 80, 80 }, "C" },
        { editor->smoothSlider, { 469, 86, 170, 170 }, "20.00 %" },
        { editor->scaleSlider, { 646, 181, 80, 80 }, "Major" },
    };

    for (const auto& knob : knobs)
    {
        ASSERT_NO_FATAL_FAILURE (expectKnob (knob.slider, knob.bounds, knob.text));
        EXPECT_EQ (knob.slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentWhite);
    }

    expectOnlyTheThumbDrawn();

    EXPECT_EQ (editor->lrButton.getBounds(), juce::Rectangle<int> (707, 359, 33, 33));

    // x of row A and row B, and whether the key sits on a black key.
    const struct
    {
        int a, b;
        bool sharp;
    } keys[] = {
        { 432, 555, false }, { 440, 563, true }, { 450, 572, false }, { 458, 581, true },
        { 467, 590, false }, { 485, 607, false }, { 493, 616, true }, { 502, 625, false },
        { 511, 634, true }, { 520, 642, false }, { 528, 651, true }, { 537, 659, false },
    };

    for (int k = 0; k < 12; ++k)
    {
        SCOPED_TRACE (pitchNames[k]);
        // Black keys sit higher, at y 342, and white keys at y 369. Every button is 15 by 15.
        const auto y = keys[k].sharp ? 342 : 369;
        EXPECT_EQ (editor->noteButtonsA[(size_t) k].getBounds(), juce::Rectangle<int> (keys[k].a, y, 15, 15));
        EXPECT_EQ (editor->noteButtonsB[(size_t) k].getBounds(), juce::Rectangle<int> (keys[k].b, y, 15, 15));
    }

    // Index 4 is E. One button from each row stands in for its row.
    for (auto* button : { &editor->lrButton, &editor->noteButtonsA[4], &editor->noteButtonsB[4] })
    {
        EXPECT_TRUE (button->isVisible());
        EXPECT_TRUE (button->getClickingTogglesState());
        EXPECT_EQ (button->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }

    // A fresh editor has every note on and L/R off.
    expectNotes (notes ("all"));
    EXPECT_FALSE (editor->lrButton.getToggleState());
}

TEST_F (CantrevoEditor, knobsApplyTheWorkedSelections)
{
    const struct
    {
        const char* key;
        const char* scale;
        const char* on;
    } selections[] = {
        { "D", "Major", "C# D E F# G A B" },
        { "C", "Major", "C D E F G A B" },
        { "A", "Min Pentatonic", "C D E G A" },
        { "G", "Whole Tone", "C# D# F G A B" },
        { "B", "Chromatic", "all" },
        { "F", "Dim H-W", "C D D# F F# G# A B" },
        // 11 + 11 wraps once, to A#.
        { "B", "Major", "C# D# E F# G# A# B" },
        { "E", "Ionian", "C# D# E F# G# A B" },
        { "E", "Major", "C# D# E F# G# A B" },
        { "G", "Aeolian", "C D D# F G A A#" },
        { "G", "Minor", "C D D# F G A A#" },
        { "C#", "Chromatic", "all" },
    };

    // Each row types the key and then the scale, and the expected notes are the preset for that
    // pair. For example, D Major gives C# D E F# G A B.
    for (const auto& selection : selections)
    {
        SCOPED_TRACE (juce::String (selection.key) + " " + selection.scale);
        type (editor->keySlider, selection.key);
        type (editor->scaleSlider, selection.scale);
        EXPECT_EQ (textOf (editor->keySlider), selection.key);
        EXPECT_EQ (textOf (editor->scaleSlider), selection.scale);
        expectNotes (notes (selection.on));
    }
}

TEST_F (CantrevoEditor, keyFromCToDTellsTheHostAndOutlivesOtherChanges)
{
    HostRecorder host (processor);
    // Value 2 selects D, at index 2 of `pitchNames`.
    editor->keySlider.setValue (2.0, juce::sendNotificationSync);

    expectNotes (notes ("C# D E F# G A B"));

    for (int k = 0; k < 12; ++k)
    {
        // All twelve notes are reported once, even those that stay on, and none of them begins a
        // gesture.
        EXPECT_EQ (host.changes[noteParameterID (k)], 1) << pitchNames[k];
        EXPECT_EQ (host.gestures[noteParameterID (k)], 0) << pitchNames[k];
    }

    // Any parameter change re-reads the notes into the engine.
    editor->smoothSlider.setValue (55.0, juce::sendNotificationSync);
    expectNotes (notes ("C# D E F# G A B"));

    // A fresh processor that restores the saved block takes its engine flags from the stored
    // notes.
    CantrevoAutoPitchAudioProcessor reloaded;
    const auto saved = stateOf (processor);
    restore (reloaded, saved);

    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (reloaded.dsp.isNoteEnabled (k), notes ("C# D E F# G A B")[(size_t) k]) << pitchNames[k];
}

TEST_F (CantrevoEditor, rowAClickIsOneGestureAndRowBFollows)
{
    HostRecorder host (processor);

    // Clicking E in row A turns it off as one gesture, and row B follows.
    click (editor->noteButtonsA[4]);

    EXPECT_EQ (raw (noteEID), 0.0f);
    EXPECT_EQ (host.gestures[noteEID], 1);
    expectNotes (notes ("C C# D D# F F# G G# A A# B"));

    click (editor->noteButtonsA[4]);
    expectNotes (notes ("all"));
}

TEST_F (CantrevoEditor, rowBClickSetsTheNoteWithoutGesture)
{
    HostRecorder host (processor);

    // Row B also turns E off, but it reports only a value change, without a gesture.
    click (editor->noteButtonsB[4]);

    EXPECT_EQ (host.changes[noteEID], 1);
    EXPECT_EQ (host.gestures[noteEID], 0);
    expectNotes (notes ("C C# D D# F F# G G# A A# B"));

    click (editor->noteButtonsB[4]);
    expectNotes (notes ("all"));
}

// On the message thread the row-A key moves before the tree has its new
// value; from another thread it moves later. Row B follows either way.
TEST_F (CantrevoEditor, bothRowsFollowANoteChangedElsewhere)
{
    setParameter (processor, noteFID, 0.0f);
    expectNotes (notes ("C C# D D# E F# G G# A A# B"));

    // Joining and then running pending messages delivers the update that was queued for the
    // message thread. Only after that do the rows show F again.
    std::thread automation ([this] { setParameter (processor, noteFID, 1.0f); });
    automation.join();
    runPendingMessages();
    expectNotes (notes ("all"));
}

// Key and scale changed from outside the editor while it is open apply their
// preset, computed from the new value even where the tree still holds the old.
TEST_F (CantrevoEditor, automatedKeyAndScaleApplyThePreset)
{
    // On the message thread, key 2 (D) applies the D Major preset at once.
    setParameter (processor, keyID, 2.0f);
    EXPECT_EQ (textOf (editor->keySlider), "D");
    expectNotes (notes ("C# D E F# G A B"));

    std::thread automation ([this] {
        // Key 9 is A and scale 5 is Min Pentatonic, and the result C D E G A is that pair's
        // preset.
        setParameter (processor, keyID, 9.0f);
        setParameter (processor, scaleID, 5.0f);
    });
    automation.join();
    runPendingMessages();

    EXPECT_EQ (textOf (editor->scaleSlider), "Min Pentatonic");
    expectNotes (notes ("C D E G A"));
}

// A project brings back its own notes, never the preset of its key and
// scale: with the editor open, restored on the message thread or another, its
// elements in either order; and with the editor closed.
TEST_F (CantrevoEditor, restoreKeepsTheStoredNotes)
{
    enum class Where
    {
        messageThread,
        otherThread,
        editorClosed
    };

    const struct
    {
        int key, scale;
        const char* on;
    } projects[] = {
        { 2, 1, "E A" },        // D Minor with only two notes left on
        { 7, 8, "all" },        // G Whole Tone, notes as they already are
        { 0, 3, "C D E F G A B" } // C Chromatic, notes of C Major
    };

    // Three places times two orders times three projects gives 18 restores, each starting from C
    // Major.
    for (const auto where : { Where::messageThread, Where::otherThread, Where::editorClosed })
    {
        for (const auto order : { Order::keyAndScaleFirst, Order::notesFirst })
        {
            for (const auto& project : projects)
            {
                SCOPED_TRACE (juce::String ((int) where) + " " + juce::String ((int) order) + " " + project.on);

                // Start from C Major, applied by the knobs.
                type (editor->keySlider, "C#");
                type (editor->keySlider, "C");
                type (editor->scaleSlider, "Major");
                expectNotes (notes ("C D E F G A B"));

                const auto block = projectWith (project.key, project.scale, notes (project.on), order);

                // With the editor closed, the restore happens while no editor exists, and a new
                // editor is opened afterwards.
                if (where == Where::editorClosed)
                    editor.reset();

                if (where == Where::otherThread)
                {
                    std::thread host ([&] { restore (processor, block); });
                    host.join();
                }
                else
                {
                    restore (processor, block);
                }

                if (where == Where::editorClosed)
                    editor.reset (open());

                // Pending messages are run in every case, so nothing queued by the restore is left
                // undelivered before the checks.
                runPendingMessages();

                EXPECT_EQ (textOf (editor->keySlider), pitchNames[project.key]);
                EXPECT_EQ (textOf (editor->scaleSlider), processor.scaleNames[project.scale]);
                expectNotes (notes (project.on));
            }
        }
    }
}

// After a restore the knobs work as before, by hand and by automation.
TEST_F (CantrevoEditor, presetAppliesAgainAfterARestore)
{
    // D Minor is restored with only E and A on.
    restore (processor, projectWith (2, 1, notes ("E A"), Order::keyAndScaleFirst));
    runPendingMessages();
    expectNotes (notes ("E A"));

    // A scale change after the restore applies D Major, so the restored key is still in use.
    type (editor->scaleSlider, "Major");
    expectNotes (notes ("C# D E F# G A B"));

    // E Major is restored from another thread with only C on and the notes ahead of key and scale.
    // The stored notes win again.
    std::thread host ([this] { restore (processor, projectWith (4, 0, notes ("C"), Order::notesFirst)); });
    host.join();
    runPendingMessages();
    expectNotes (notes ("C"));

    // Automated key 0 applies C Major, so presets still follow automation after a restore.
    std::thread automation ([this] { setParameter (processor, keyID, 0.0f); });
    automation.join();
    runPendingMessages();
    expectNotes (notes ("C D E F G A B"));
}

// The editor writes the engine's flags while the audio thread reads them.
TEST_F (CantrevoEditor, presetsWhileAudioRuns)
{
    // Two inputs and two outputs at 48 kHz are configured before preparing, to match the audio
    // thread's 2-by-256 buffer.
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> done { false };

    // Processes cleared blocks until `done` is set, while the message thread applies presets.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! done.load())
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    });

    // The sweep ends on key 11 (B) with the default scale Major, hence B Major below.
    for (int key = 0; key < 12; ++key)
        editor->keySlider.setValue (key, juce::sendNotificationSync);

    // Stopping and joining the audio thread before checking means no block is still running during
    // the checks.
    done.store (true);
    audio.join();
    expectNotes (notes ("C# D# E F# G# A# B")); // B Major
}

TEST_F (CantrevoEditor, lrToggleFlipsItsParameterAndArt)
{
    // Left of the middle: the thumb when at L, the green track when at R.
    const auto leftOfMiddle = [this] { return renderToImage (*editor, 2.0f).getPixelAt (2 * 717, 2 * 375); };
    const auto atL = leftOfMiddle();

    click (editor->lrButton);
    EXPECT_EQ (raw (LRID), 1.0f);
    EXPECT_TRUE (editor->lrButton.getToggleState());
    const auto atR = leftOfMiddle();

    click (editor->lrButton);
    EXPECT_EQ (raw (LRID), 0.0f);
    EXPECT_EQ (leftOfMiddle(), atL);

    // At L the pixel is bright and nearly grey; at R it is mostly green.
    EXPECT_GT (atL.getBrightness(), 0.85f);
    EXPECT_LT (atL.getSaturation(), 0.15f);
    EXPECT_GT (atR.getGreen(), 150);
    EXPECT_LT (atR.getRed(), 90);
    // Toggling L/R leaves the notes untouched.
    expectNotes (notes ("all"));
}

TEST_F (CantrevoEditor, artworkIsBakedAndRendered)
{
    const auto background = expectBakedBackground (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size, 1600, 800);

    const struct
    {
        const char* data;
        int size, width, height;
    } images[] = {
        { BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size, 60, 60 },
        { BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size, 60, 60 },
        { BinaryData::temp_binary_data_3, BinaryData::temp_binary_data_3Size, 1080, 512 },
        { BinaryData::temp_binary_data_4, BinaryData::temp_binary_data_4Size, 1080, 512 },
    };

    for (const auto& image : images)
    {
        // Decodes each embedded image from memory; a failed decode stops the test.
        const auto decoded = juce::ImageCache::getFromMemory (image.data, image.size);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getWidth(), image.width);
        EXPECT_EQ (decoded.getHeight(), image.height);
        // These two bytes are read from the raw data before decoding, at fixed offsets.
        EXPECT_EQ (reinterpret_cast<const unsigned char*> (image.data)[24], 8);
        EXPECT_EQ (reinterpret_cast<const unsigned char*> (image.data)[25], 6); // RGBA
        EXPECT_EQ (decoded.getPixelAt (0, 0).getAlpha(), 0) << "the corners are see-through";
    }

    // The ring is open in the middle, the disc filled, both in the note colour.
    const auto off = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_1, BinaryData::temp_binary_data_1Size);
    const auto on = juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_2, BinaryData::temp_binary_data_2Size);
    // The off image is transparent at its centre (30, 30) and opaque in the note colour on the
    // ring at (49, 30); the on image is opaque at the centre.
    EXPECT_EQ (off.getPixelAt (30, 30).getAlpha(), 0);
    EXPECT_EQ (off.getPixelAt (49, 30), juce::Colour (14, 187, 211));
    EXPECT_EQ (on.getPixelAt (30, 30).getAlpha(), 255);

    renderOverArtwork (*editor, "CantrevoAutoPitch", background);

    type (editor->keySlider, "A");
    type (editor->scaleSlider, "Min Pentatonic");
    click (editor->lrButton);
    // After A Min Pentatonic and L/R set to R, the editor is rendered to a PNG file at scale 2.
    // Only the file's existence is checked.
    EXPECT_TRUE (renderToPng (*editor, "CantrevoAutoPitch-A-minor-pentatonic", 2.0f).existsAsFile());
}

TEST_F (CantrevoEditor, closingAndReopeningKeepsTheSelection)
{
    type (editor->keySlider, "D");
    // D Major plus C switched on in row B gives C C# D E F# G A B.
    click (editor->noteButtonsB[0]);
    editor.reset();

    EXPECT_EQ (namesOf (engineNotes()), "C C# D E F# G A B");
    setParameter (processor, keyID, 5.0f); // no editor: no preset
    EXPECT_EQ (namesOf (engineNotes()), "C C# D E F# G A B");

    editor.reset (open());
    // The reopened editor shows F from the parameter but keeps the notes that were set before it
    // closed.
    EXPECT_EQ (textOf (editor->keySlider), "F");
    expectNotes (notes ("C C# D E F# G A B"));
}
