#include "AudioDisplay.h"

#include <gtest/gtest.h>

namespace
{
constexpr int historyLength = 132300;
} // namespace

TEST (QuilletAudioDisplay, columnsShareTheirBoundaries)
{
    EXPECT_EQ (AudioDisplay::columnOf (0, historyLength).first, 0);
    EXPECT_EQ (AudioDisplay::columnOf (362, historyLength).first, 130854);
    EXPECT_EQ (AudioDisplay::columnOf (362, historyLength).last, 131215);
    EXPECT_EQ (AudioDisplay::columnOf (365, historyLength).last, historyLength - 1);

    for (int i = 0; i < AudioDisplay::numColumns; ++i)
    {
        const auto [first, last] = AudioDisplay::columnOf (i, historyLength);
        const auto count = last - first + 1;
        EXPECT_TRUE (count == 362 || count == 363) << i;

        if (i > 0)
        {
            EXPECT_EQ (first, AudioDisplay::columnOf (i - 1, historyLength).last) << i;
        }
    }

    // A history shorter than the plot still gives every column a value.
    EXPECT_EQ (AudioDisplay::columnOf (365, 1).first, 0);
    EXPECT_EQ (AudioDisplay::columnOf (365, 1).last, 0);
    EXPECT_EQ (AudioDisplay::columnPeaks ({ 0.25f }).size(), 366u);
}

// Zeros: the envelope lies on the base line and the gain line runs along it
// from x 73.8 to 438.8.
TEST (QuilletAudioDisplay, silenceDrawsOnTheBaseLine)
{
    const std::vector<float> zeros (historyLength, 0.0f);

    const auto envelope = AudioDisplay::envelopePath (zeros).getBounds();
    EXPECT_FLOAT_EQ (envelope.getY(), 244.6f);
    EXPECT_FLOAT_EQ (envelope.getHeight(), 0.0f);

    const auto gain = AudioDisplay::gainPath (zeros).getBounds();
    EXPECT_FLOAT_EQ (gain.getX(), 73.8f);
    EXPECT_FLOAT_EQ (gain.getRight(), 438.8f);
    EXPECT_FLOAT_EQ (gain.getY(), 244.6f);
    EXPECT_FLOAT_EQ (gain.getHeight(), 0.0f);
}

// The newest 1,000 input values at 1.0 raise the last three columns to
// y 183.8; column 362 stays at 0.
TEST (QuilletAudioDisplay, envelopeShowsEachColumnsPeak)
{
    std::vector<float> history (historyLength, 0.0f);
    std::fill (history.end() - 1000, history.end(), 1.0f);

    const auto peaks = AudioDisplay::columnPeaks (history);
    ASSERT_EQ (peaks.size(), 366u);
    EXPECT_EQ (peaks[362], 0.0f);
    EXPECT_EQ (peaks[363], 1.0f);
    EXPECT_EQ (peaks[365], 1.0f);

    const auto envelope = AudioDisplay::envelopePath (history).getBounds();
    EXPECT_FLOAT_EQ (envelope.getY(), 183.8f);
    EXPECT_FLOAT_EQ (envelope.getBottom(), 244.6f);
    EXPECT_FLOAT_EQ (envelope.getX(), 73.8f);
    EXPECT_FLOAT_EQ (envelope.getRight(), 440.2f);

    // Negative values count as 0.
    EXPECT_EQ (AudioDisplay::columnPeaks (std::vector<float> (500, -0.5f))[0], 0.0f);
}

// A constant gain of 0.5 draws a straight line at y 214.2; the mean of a
// column is its sum over its count.
TEST (QuilletAudioDisplay, gainLineShowsEachColumnsMean)
{
    const auto flat = AudioDisplay::gainPath (std::vector<float> (historyLength, 0.5f)).getBounds();
    EXPECT_NEAR (flat.getY(), 214.2f, 1.0e-4f);
    EXPECT_NEAR (flat.getHeight(), 0.0f, 1.0e-4f);

    std::vector<float> ramp (historyLength);
    for (int i = 0; i < historyLength; ++i)
        ramp[(size_t) i] = (float) (i % 2);

    const auto means = AudioDisplay::columnMeans (ramp);
    const auto [first, last] = AudioDisplay::columnOf (10, historyLength);
    float sum = 0.0f;
    for (auto k = first; k <= last; ++k)
        sum += ramp[(size_t) k];
    EXPECT_EQ (means[10], sum / (float) (last - first + 1));
}

// An empty history skips its curve; the frame is still drawn.
TEST (QuilletAudioDisplay, emptyHistoriesDrawOnlyTheFrame)
{
    EXPECT_TRUE (AudioDisplay::envelopePath ({}).isEmpty());
    EXPECT_TRUE (AudioDisplay::gainPath ({}).isEmpty());

    AudioDisplay display;
    display.setBounds (0, 0, 500, 700);
    display.inputHistory.clear();
    display.gainHistory.clear();

    juce::Image image (juce::Image::ARGB, 500, 700, true);
    juce::Graphics g (image);
    display.paint (g);

    EXPECT_EQ (image.getPixelAt (250, 200).getARGB(), 0xff000000u); // inside the frame
    EXPECT_EQ (image.getPixelAt (250, 143).getARGB(), 0xffffffffu); // on its top edge
    EXPECT_EQ (image.getPixelAt (250, 300).getAlpha(), 0);          // outside
}

TEST (QuilletAudioDisplay, startsWithZerosAndRepaintsEvery8ms)
{
    AudioDisplay display;
    EXPECT_EQ (display.inputHistory, std::vector<float> (historyLength, 0.0f));
    EXPECT_EQ (display.gainHistory, std::vector<float> (historyLength, 0.0f));
    EXPECT_EQ (AudioDisplay::timerIntervalMs, 8);
}
