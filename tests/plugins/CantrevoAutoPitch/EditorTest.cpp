#include "PluginEditor.h"

#include <gtest/gtest.h>

TEST (CantrevoPitchEditor, opensAtItsSize)
{
    CantrevoAutoPitchAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);
}
