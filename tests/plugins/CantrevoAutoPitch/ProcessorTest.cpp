#include "Parameters.h"
#include "PluginProcessor.h"
#include "support/ProcessorChecks.h"

#include <gtest/gtest.h>

using namespace tarnwell::test;

TEST (CantrevoPitch, identityAndParameters)
{
    CantrevoAutoPitchAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Cantrevo Auto Pitch");

    expectParameters (processor, {
        { "key", "Key", 0.0f, 11.0f, 1.0f, 0.0f, "C" },
        { "scale", "Scale", 0.0f, 17.0f, 1.0f, 0.0f, "Major" },
        { "smooth", "Smooth", 0.0f, 100.0f, 0.01f, 20.0f, "20.00" },
        { "LR", "L/R", 0.0f, 1.0f, 1.0f, 0.0f, "Off" },
        { "noteC", "Note C", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteCS", "Note C#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteD", "Note D", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteDS", "Note D#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteE", "Note E", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteF", "Note F", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteFS", "Note F#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteG", "Note G", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteGS", "Note G#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteA", "Note A", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteAS", "Note A#", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
        { "noteB", "Note B", 0.0f, 1.0f, 1.0f, 1.0f, "On" },
    });

    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE (processor.dsp.isNoteEnabled (k)) << k;

    EXPECT_EQ (processor.keyNames.size(), 12);
    EXPECT_EQ (processor.scaleNames.size(), 18);
}
