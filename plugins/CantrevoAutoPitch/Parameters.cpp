/*
 * Defines the auto-pitch parameter IDs and display names, and maps each pitch class to its note
 * ID. It also converts key and scale values to and from their names. Both conversion directions
 * use the same lists, each built once in a function-local static, so a name and its index always
 * agree.
 */
#include "Parameters.h"

const juce::String keyID = "key";
const juce::String keyName = "Key";
const juce::String scaleID = "scale";
const juce::String scaleName = "Scale";
const juce::String smoothID = "smooth";
const juce::String smoothName = "Smooth";
const juce::String LRID = "LR";
const juce::String LRName = "L/R";
const juce::String noteCID = "noteC";
const juce::String noteCName = "Note C";
const juce::String noteCSID = "noteCS";
const juce::String noteCSName = "Note C#";
const juce::String noteDID = "noteD";
const juce::String noteDName = "Note D";
const juce::String noteDSID = "noteDS";
const juce::String noteDSName = "Note D#";
const juce::String noteEID = "noteE";
const juce::String noteEName = "Note E";
const juce::String noteFID = "noteF";
const juce::String noteFName = "Note F";
const juce::String noteFSID = "noteFS";
const juce::String noteFSName = "Note F#";
const juce::String noteGID = "noteG";
const juce::String noteGName = "Note G";
const juce::String noteGSID = "noteGS";
const juce::String noteGSName = "Note G#";
const juce::String noteAID = "noteA";
const juce::String noteAName = "Note A";
const juce::String noteASID = "noteAS";
const juce::String noteASName = "Note A#";
const juce::String noteBID = "noteB";
const juce::String noteBName = "Note B";

// The index is clamped to 0 to 11, so -3 gives noteC and 15 gives noteB rather than reading
// outside the table.
const juce::String& noteParameterID (int pitchClass)
{
    // The order must match C = 0 ... B = 11 used for the note flags.
    static const juce::String* const ids[] = { &noteCID,  &noteCSID, &noteDID,  &noteDSID, &noteEID,  &noteFID,
                                               &noteFSID, &noteGID,  &noteGSID, &noteAID,  &noteASID, &noteBID };
    return *ids[juce::jlimit (0, 11, pitchClass)];
}

juce::StringArray makeKeyNames()
{
    return { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

juce::StringArray makeScaleNames()
{
    return { "Major",     "Minor",      "Harm Minor", "Chromatic", "Maj Pentatonic", "Min Pentatonic",
             "Maj Blues", "Min Blues",  "Whole Tone", "Ionian",    "Dorian",         "Phrygian",
             "Lydian",    "Mixolydian", "Aeolian",    "Locrian",   "Dim W-H",        "Dim H-W" };
}

namespace
{
// Built on first call and reused, so the conversions do not rebuild the array each time.
const juce::StringArray& keyNameList()
{
    static const auto names = makeKeyNames();
    return names;
}

const juce::StringArray& scaleNameList()
{
    static const auto names = makeScaleNames();
    return names;
}
} // namespace

juce::String keyValueToText (float value, int)
{
    // The cast truncates, so 2.9 gives "D", while 12 or -1 gives an empty string from
    // StringArray's bounds-checked operator[].
    return keyNameList()[(int) value];
}

float keyTextToValue (const juce::String& text)
{
    // indexOf is exact and case-sensitive, so "c#" or " C#" gives -1.
    return (float) keyNameList().indexOf (text);
}

juce::String scaleValueToText (float value, int)
{
    // The same cast as for keys, so 17.5 gives "Dim H-W" and 18 gives an empty string.
    return scaleNameList()[(int) value];
}

float scaleTextToValue (const juce::String& text)
{
    return (float) scaleNameList().indexOf (text);
}
