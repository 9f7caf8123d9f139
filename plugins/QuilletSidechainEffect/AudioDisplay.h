#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

// The panel behind the editor's knobs: the last three seconds of input level
// as a filled white envelope and of applied gain as a grey line, inside a
// black frame. It covers the whole editor, so its coordinates are the
// editor's, and it repaints every 8 ms.
class AudioDisplay : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int historyLength = 132300;
    static constexpr int numColumns = 366;
    static constexpr int timerIntervalMs = 8;

    static constexpr float frameX = 28.0f, frameY = 142.0f, frameWidth = 458.0f, frameHeight = 114.0f;
    static constexpr float frameCornerSize = 20.0f;
    static constexpr float frameLineThickness = 4.0f;
    static constexpr float plotLeft = 73.8f;  // the frame's left edge plus a tenth of its width
    static constexpr float plotRight = 440.2f; // ... plus nine tenths
    static constexpr float baseLine = 244.6f;  // the frame's top plus nine tenths of its height
    static constexpr float pixelsPerUnit = 60.8f;
    static constexpr float gainLineThickness = 3.0f;

    AudioDisplay();
    ~AudioDisplay() override;

    void paint (juce::Graphics&) override;

    // The values column i of a history of `size` values covers, first and
    // last inclusive; neighbouring columns share their boundary value.
    struct Column
    {
        int first, last;
    };

    static Column columnOf (int column, int size) noexcept;

    // Per column: the peak (at least 0) and the mean of its values. Empty
    // for an empty history.
    static std::vector<float> columnPeaks (const std::vector<float>& history);
    static std::vector<float> columnMeans (const std::vector<float>& history);

    // The filled input envelope and the open gain line, in editor coordinates.
    static juce::Path envelopePath (const std::vector<float>& history);
    static juce::Path gainPath (const std::vector<float>& history);
    static juce::Path lineThroughColumns (const std::vector<float>& values);

    static juce::Rectangle<float> frameBounds() noexcept { return { frameX, frameY, frameWidth, frameHeight }; }

    // Latest snapshots, oldest value first; written by the editor's hooks.
    std::vector<float> inputHistory;
    std::vector<float> gainHistory;

    // Called on every tick before the repaint: the editor fetches the newest
    // snapshots here.
    std::function<void()> onTick;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDisplay)
};
