/*
 * Draws the history panel: on each timer tick the owner may refresh the two histories, then the
 * panel repaints. Paint reduces each history to one value per column: the input to peaks filled as
 * an envelope, the gain to means stroked as a line, both over a black frame.
 */
#include "AudioDisplay.h"

// Both histories start as historyLength zeros, so the first paints show flat traces on the base
// line.
AudioDisplay::AudioDisplay() : inputHistory (historyLength, 0.0f), gainHistory (historyLength, 0.0f)
{
    // It lies under the knobs and only shows; clicks go to the editor.
    setInterceptsMouseClicks (false, false);
    startTimer (timerIntervalMs);
}

AudioDisplay::~AudioDisplay() = default;

void AudioDisplay::timerCallback()
{
    if (onTick)
        onTick();

    repaint();
}

AudioDisplay::Column AudioDisplay::columnOf (int column, int size) noexcept
{
    // With 132300 values and 366 columns the step is about 361.48: column 0 spans 0 to 361, column
    // 1 spans 361 to 722, and jmin holds the last column's end at 132299.
    const auto step = static_cast<float> (size) / static_cast<float> (numColumns);
    const auto first = static_cast<int> (static_cast<float> (column) * step);
    const auto last = juce::jmin (static_cast<int> (static_cast<float> (column + 1) * step), size - 1);
    return { first, last };
}

std::vector<float> AudioDisplay::columnPeaks (const std::vector<float>& history)
{
    std::vector<float> peaks;

    if (history.empty())
        return peaks;

    peaks.reserve (numColumns);

    for (int i = 0; i < numColumns; ++i)
    {
        const auto [first, last] = columnOf (i, static_cast<int> (history.size()));
        auto peak = 0.0f;

        for (auto k = first; k <= last; ++k)
            peak = juce::jmax (peak, history[(size_t) k]);

        peaks.push_back (peak);
    }

    return peaks;
}

std::vector<float> AudioDisplay::columnMeans (const std::vector<float>& history)
{
    std::vector<float> means;

    if (history.empty())
        return means;

    means.reserve (numColumns);

    for (int i = 0; i < numColumns; ++i)
    {
        const auto [first, last] = columnOf (i, static_cast<int> (history.size()));
        auto sum = 0.0f;

        for (auto k = first; k <= last; ++k)
            sum += history[(size_t) k];

        // The count is at least 1: last never falls below first for a non-empty history.
        means.push_back (sum / static_cast<float> (last - first + 1));
    }

    return means;
}

// One point a column, a pixel apart from the plot's left edge, rising from
// the base line by the column's value.
juce::Path AudioDisplay::lineThroughColumns (const std::vector<float>& values)
{
    juce::Path path;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto x = plotLeft + static_cast<float> (i);
        // Screen y grows downward, so values rise by subtraction: 1.0 lands 60.8 px above the
        // base, at y 183.8.
        const auto y = baseLine + values[i] * -pixelsPerUnit;

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    return path;
}

juce::Path AudioDisplay::envelopePath (const std::vector<float>& history)
{
    const auto peaks = columnPeaks (history);
    auto path = lineThroughColumns (peaks);

    if (! peaks.empty())
    {
        // Down to the base at the right edge and back left along it, closing the area under the
        // peaks for filling.
        path.lineTo (plotRight, baseLine);
        path.lineTo (plotLeft, baseLine);
        path.closeSubPath();
    }

    return path;
}

juce::Path AudioDisplay::gainPath (const std::vector<float>& history)
{
    return lineThroughColumns (columnMeans (history));
}

void AudioDisplay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (frameBounds(), frameCornerSize);
    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (frameBounds(), frameCornerSize, frameLineThickness);

    if (! inputHistory.empty())
    {
        g.setColour (juce::Colours::white);
        g.fillPath (envelopePath (inputHistory));
    }

    if (! gainHistory.empty())
    {
        g.setColour (juce::Colours::grey);
        g.strokePath (gainPath (gainHistory), juce::PathStrokeType (gainLineThickness));
    }
}
