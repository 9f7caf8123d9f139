// OfflineHost: loads one plug-in bundle through JUCE's own VST3 or LV2
// hosting, sets parameters, processes a test signal offline and prints what
// comes back, one "key value" fact a line. Needs neither a display nor the
// network. See usageText for the command line.

#include "PluginLoader.h"
#include "StateView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

namespace
{
using namespace tarnwell::host;

constexpr const char* usageText = R"(Usage: OfflineHost BUNDLE [options]

Loads the plug-in in BUNDLE (a .vst3 or .lv2 bundle directory) through JUCE's
VST3 or LV2 hosting, prints its name and parameters, processes a stereo test
signal offline, prints output samples and the state block read back.

Options:
  --set ID=VALUE    set the plug-in's parameter ID to VALUE in its own units,
                    e.g. --set input=-24, or to one of its value names, e.g.
                    --set sync=Off (repeatable; applied after --state-in)
  --state-in FILE   restore the state block in FILE before processing
                    (a block written by --state-out for the same format)
  --state-out FILE  write the state block read back after processing to FILE
  --wrapper-state-in FILE
                    restore the format wrapper's own state, given in FILE as
                    hex digits, before processing (after --state-in): for VST3
                    the component state (the plug-in's block, then the
                    wrapper's JUCEPrivateData trailer), for LV2 the text of
                    the StateString property (no quote or backslash)
  --signal SPEC     const:LEVEL or sine:HZ:LEVEL on both channels
                    (default const:0.5)
  --samples N       number of samples to process (default 4800)
  --rate HZ         sample rate (default 48000)
  --block N         block size (default 512)
  --show I,J,...    output sample indices to print for each channel
                    (default: the first and the last)
  --frequency-from I
                    also print each output channel's frequency, measured
                    from its rising zero crossings from sample I on
  --tempo BPM       give the plug-in a host transport at BPM in 4/4 time
                    (default: no transport at all)
  --playing         the transport plays from sample 0 (at 120 bpm unless
                    --tempo says otherwise); without it, it stands still
  --play-from I     the transport stands still until the block that starts
                    at sample I (a multiple of the block size), then plays
                    from there; its position stays at the start (0, or
                    --start's) while it stands
  --start S         the transport's position at the first block is timeline
                    sample S (a whole number, negative for a pre-roll before
                    the timeline's zero) instead of 0; implies --playing
  --plugin URI      host the LV2 plug-in URI of a bundle that holds several
                    (an installed suite's bundle, say)
  --time RUNS       time the processing instead of printing output: one
                    untimed warm-up pass over the signal, then RUNS timed
                    passes on the same instance, the transport running on;
                    prints the median pass and the realtime factor
  --help            print this text

Output, one fact a line: format and name; the parameters as loaded (after
--state-in and --set), one line each with index, hosted ID, name, normalised
value and text; the output's per-channel minimum and maximum, a digest of
its samples' bits (64-bit FNV-1a of the floats' bytes, in hex: equal
digests mean the same output to the bit), the chosen samples (7 decimals)
and, when asked, frequencies (Hz, 2 decimals, 0.00 without two crossings);
the parameters again after processing; then the state block read back,
unwrapped down to the plug-in's own block and XML.
With --time the output is the format, the name and one timing line instead:
"timing runs R samples N block B median_seconds S realtime_factor F", F being
the signal's duration over the median pass's wall-clock time.
Hosted IDs are the format's: VST3 publishes a number per parameter, LV2 a
URI; --set takes the plug-in's own ID for either. An LV2 plug-in that is also
installed in ~/.lv2, /usr/lib/lv2 or /usr/local/lib/lv2 is refused, as lilv
would host that copy instead (HOME set elsewhere leaves ~/.lv2 out), unless
the bundle given is that installed copy.

Exit status: 0 done, 1 bad command line, 2 plug-in not loaded, unknown
parameter ID or unreadable state file.
)";

// The test signal, put on every input channel alike: a constant level when frequencyHz is 0,
// otherwise a sine of amplitude level.
struct Signal
{
    double frequencyHz = 0.0; // 0 for a constant
    double level = 0.5;

    // Computed from the absolute sample index, so a sine runs on unbroken across blocks. For
    // example, 1000 Hz at 48000 Hz is 0 at index 0 and level × sin(π/2) = level at index 12.
    float sampleAt (juce::int64 index, double sampleRate) const noexcept
    {
        if (frequencyHz <= 0.0)
            return static_cast<float> (level);

        return static_cast<float> (level * std::sin (juce::MathConstants<double>::twoPi * frequencyHz
                                                     * static_cast<double> (index) / sampleRate));
    }
};

// The host's transport: a 4/4 bar at a fixed tempo, standing still at
// timeline sample `samplePosition` until the block that starts at sample
// playFrom of the signal (if it ever plays), then playing from there.
class OfflinePlayHead : public juce::AudioPlayHead
{
public:
    // Public fields, filled in by prepareInstance and advanced by the processing loops.
    double bpm = 120.0;
    bool plays = false; // at some point, from playFrom on
    juce::int64 playFrom = 0;
    bool playing = false; // during the current block
    double sampleRate = 48000.0;
    juce::int64 samplePosition = 0;
    juce::int64 samplesHandedOver = 0;

    // Call before each block: playing turns on at the first block whose start, counted in
    // samplesHandedOver, reaches playFrom, and then stays on. With playFrom 1024 and blocks of
    // 512, the blocks at 0 and 512 stand still and playing starts at 1024.
    void beforeBlock() noexcept { playing = plays && samplesHandedOver >= playFrom; }

    // Call after each block with its length. samplesHandedOver counts every processed sample, but
    // the timeline moves only while playing, so a standing transport keeps reporting its starting
    // position.
    void afterBlock (int length) noexcept
    {
        samplesHandedOver += length;

        if (playing)
            samplePosition += length;
    }

    // Everything is derived from samplePosition. At 120 bpm and 48000 Hz, sample 96000 is 2 s, ppq
    // 4, last bar start 4 and bar 1. A pre-roll start of -24000 gives -0.5 s, ppq -1, bar start -4
    // and bar -1, because floor rounds towards minus infinity.
    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto seconds = static_cast<double> (samplePosition) / sampleRate;
        const auto ppq = seconds * bpm / 60.0;

        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (playing);
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
        info.setBarCount (static_cast<juce::int64> (std::floor (ppq / 4.0)));
        return info;
    }
};

// What the command line sets, with defaults as usageText states them. frequencyFrom -1 means no
// frequency lines, and hasTransport decides whether the plug-in gets a play head at all.
struct Options
{
    juce::File bundle;
    std::vector<std::pair<juce::String, juce::String>> parameterValues;
    juce::File stateIn, stateOut, wrapperStateIn;
    Signal signal;
    int numSamples = 4800;
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::Array<int> shownSamples;
    int frequencyFrom = -1; // none
    bool hasTransport = false;
    double tempoBpm = 120.0;
    bool playing = false;
    int playFrom = 0;
    juce::int64 startAt = 0; // the timeline sample of the first block
    juce::String pluginUri;
    int timedRuns = 0; // 0: process once and print the output
};

// Thrown by parseOptions; main prints the message and exits with status 1.
struct UsageError
{
    juce::String message;
};

// Checks characters only: at least one digit, and nothing but digits, a point, signs and exponent
// letters. The value is then whatever getDoubleValue reads.
bool isNumber (const juce::String& text)
{
    return text.containsAnyOf ("0123456789") && text.containsOnly ("0123456789.-+eE");
}

// Splits at colons: "const:0.25" gives a constant 0.25, and "sine:440:0.5" gives 440 Hz at
// amplitude 0.5. The frequency must be above 0 because sampleAt treats 0 or less as a constant.
// Any other shape leaves signal unchanged and returns false.
bool parseSignal (const juce::String& spec, Signal& signal)
{
    const auto parts = juce::StringArray::fromTokens (spec, ":", {});

    if (parts.size() == 2 && parts[0] == "const" && isNumber (parts[1]))
    {
        signal = { 0.0, parts[1].getDoubleValue() };
        return true;
    }

    if (parts.size() == 3 && parts[0] == "sine" && isNumber (parts[1]) && isNumber (parts[2])
        && parts[1].getDoubleValue() > 0.0)
    {
        signal = { parts[1].getDoubleValue(), parts[2].getDoubleValue() };
        return true;
    }

    return false;
}

Options parseOptions (const juce::StringArray& args)
{
    Options options;

    // Returns the argument after option i and advances i past it, so the loop never takes an
    // option's value for an option or for the bundle.
    const auto needValue = [&args] (int& i) -> juce::String
    {
        if (i + 1 >= args.size())
            throw UsageError { args[i] + " needs a value" };

        return args[++i];
    };

    // Accepts digits only, so a sign or point is refused by the character test. The minimum is 1
    // for counts and sizes, and 0 for sample indices.
    const auto wholeNumber = [] (const juce::String& option, const juce::String& text, int minimum)
    {
        const auto value = text.getIntValue();

        if (text.isEmpty() || ! text.containsOnly ("0123456789") || value < minimum)
            throw UsageError { option + " needs a whole number from " + juce::String (minimum) + ", not " + text };

        return value;
    };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--set")
        {
            const auto assignment = needValue (i);

            // The split is at the first '=': "gain=-6" gives ID "gain" and value "-6", and any
            // later '=' stays in the value. "=5", "gain" and "gain=" are refused.
            const auto value = assignment.fromFirstOccurrenceOf ("=", false, false);

            if (assignment.startsWithChar ('=') || ! assignment.containsChar ('=') || value.isEmpty())
                throw UsageError { "--set needs ID=VALUE, not " + assignment };

            options.parameterValues.emplace_back (assignment.upToFirstOccurrenceOf ("=", false, false), value);
        }
        else if (arg == "--state-in")
            options.stateIn = juce::File::getCurrentWorkingDirectory().getChildFile (needValue (i));
        else if (arg == "--state-out")
            options.stateOut = juce::File::getCurrentWorkingDirectory().getChildFile (needValue (i));
        else if (arg == "--wrapper-state-in")
            options.wrapperStateIn = juce::File::getCurrentWorkingDirectory().getChildFile (needValue (i));
        else if (arg == "--signal")
        {
            const auto spec = needValue (i);

            if (! parseSignal (spec, options.signal))
                throw UsageError { "--signal needs const:LEVEL or sine:HZ:LEVEL, not " + spec };
        }
        else if (arg == "--samples")
            options.numSamples = wholeNumber (arg, needValue (i), 1);
        else if (arg == "--block")
            options.blockSize = wholeNumber (arg, needValue (i), 1);
        else if (arg == "--rate")
            options.sampleRate = wholeNumber (arg, needValue (i), 1);
        else if (arg == "--tempo")
        {
            const auto text = needValue (i);

            if (! isNumber (text) || ! (text.getDoubleValue() > 0.0))
                throw UsageError { "--tempo needs a number of beats per minute above 0, not " + text };

            options.tempoBpm = text.getDoubleValue();
            // A tempo alone gives a transport that stands still; --playing, --play-from or --start
            // make it play.
            options.hasTransport = true;
        }
        else if (arg == "--playing")
        {
            options.playing = true;
            options.hasTransport = true;
        }
        else if (arg == "--play-from")
        {
            options.playFrom = wholeNumber (arg, needValue (i), 0);
            options.playing = true;
            options.hasTransport = true;
        }
        else if (arg == "--start")
        {
            const auto text = needValue (i);
            // An optional leading minus and up to 12 digits are allowed, and the value is read
            // with getLargeIntValue.
            const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

            if (digits.isEmpty() || digits.length() > 12 || ! digits.containsOnly ("0123456789"))
                throw UsageError { "--start needs a whole number of samples, not " + text };

            options.startAt = text.getLargeIntValue();
            options.playing = true;
            options.hasTransport = true;
        }
        else if (arg == "--show")
        {
            // Each comma-separated index must be a whole number. The upper bound is checked after
            // the loop, once --samples is known.
            for (const auto& index : juce::StringArray::fromTokens (needValue (i), ",", {}))
                options.shownSamples.add (wholeNumber (arg, index, 0));
        }
        else if (arg == "--plugin")
            options.pluginUri = needValue (i);
        else if (arg == "--time")
            options.timedRuns = wholeNumber (arg, needValue (i), 1);
        else if (arg == "--frequency-from")
            options.frequencyFrom = wholeNumber (arg, needValue (i), 0);
        else if (arg.startsWith ("--"))
            throw UsageError { "unknown option " + arg };
        else if (options.bundle == juce::File())
            options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
            throw UsageError { "one bundle only: " + arg };
    }

    if (options.bundle == juce::File())
        throw UsageError { "no bundle given" };

    // The default shows the first and last samples. With --samples 1 both are 0, so sample 0 is
    // printed twice per channel.
    if (options.shownSamples.isEmpty())
        options.shownSamples = { 0, options.numSamples - 1 };

    // These range checks come after the loop because options may appear in any order, --samples
    // after --show for instance.
    for (const auto index : options.shownSamples)
        if (index >= options.numSamples)
            throw UsageError { "--show " + juce::String (index) + " is past the last sample" };

    if (options.frequencyFrom >= options.numSamples)
        throw UsageError { "--frequency-from " + juce::String (options.frequencyFrom) + " is past the last sample" };

    if (options.playFrom >= options.numSamples)
        throw UsageError { "--play-from " + juce::String (options.playFrom) + " is past the last sample" };

    // beforeBlock is checked once per block, so playing can only begin at a block start. With
    // blocks of 512, 1024 is accepted and 1000 refused.
    if (options.playFrom % options.blockSize != 0)
        throw UsageError { "--play-from " + juce::String (options.playFrom) + " is not at the start of a block of "
                           + juce::String (options.blockSize) };

    return options;
}

void say (const juce::String& line)
{
    std::cout << line << '\n';
}

juce::String decimals (double value, int places)
{
    return juce::String (value, places);
}

// stage is "loaded" (after loading, restoring and setting) or "processed".
void printParameters (juce::AudioPluginInstance& instance, const juce::String& stage)
{
    // A header line gives the count; then each parameter prints its index, hosted ID, name,
    // normalised value to six decimals and the text for that value.
    const auto& parameters = instance.getParameters();
    say (stage + ".parameters " + juce::String (parameters.size()));

    for (auto* parameter : parameters)
    {
        const auto value = parameter->getValue();
        say (stage + ".parameter " + juce::String (parameter->getParameterIndex())
             + " id=" + hostedParameterId (*parameter)
             + " name=\"" + parameter->getName (256) + "\""
             + " value=" + decimals (value, 6)
             + " text=" + parameter->getText (value, 256));
    }
}

// Sets each parameter from its real value through the hosted parameter's own
// text conversion. Returns false for an ID the plug-in does not have.
bool setParameters (const LoadedPlugin& plugin, const Options& options)
{
    // Parameters are applied in command-line order. An unknown ID stops there, and the parameters
    // before it stay set.
    for (const auto& [id, text] : options.parameterValues)
    {
        auto* parameter = findParameter (plugin, id);

        if (parameter == nullptr)
        {
            std::cerr << "OfflineHost: the plug-in has no parameter " << id << '\n';
            return false;
        }

        // The text is read in the plug-in's own units or as a value name; the normalised result is
        // printed so the conversion can be checked.
        const auto normalised = parameter->getValueForText (text);
        parameter->setValueNotifyingHost (normalised);
        say ("set " + id + "=" + text + " -> parameter " + juce::String (parameter->getParameterIndex())
             + " \"" + parameter->getName (256) + "\" value=" + decimals (normalised, 6));
    }

    return true;
}

// Hands the instance the transport the options ask for (none without --tempo,
// --playing or --play-from) and prepares it at their rate and block size.
void prepareInstance (juce::AudioPluginInstance& instance,
                      OfflinePlayHead& playHead,
                      const Options& options,
                      bool nonRealtime)
{
    // The play head is always filled in but reaches the instance only with a transport.
    // beforeBlock runs before prepareToPlay, so the playing flag already matches the first block.
    playHead.bpm = options.tempoBpm;
    playHead.plays = options.playing;
    playHead.playFrom = options.playFrom;
    playHead.samplePosition = options.startAt;
    playHead.sampleRate = options.sampleRate;
    playHead.beforeBlock();

    if (options.hasTransport)
        instance.setPlayHead (&playHead);

    // true for process, so the plug-in runs offline; false for timeProcessing, so it is measured
    // as it would run live.
    instance.setNonRealtime (nonRealtime);
    instance.prepareToPlay (options.sampleRate, options.blockSize);
}

juce::AudioBuffer<float> process (juce::AudioPluginInstance& instance, const Options& options)
{
    const auto numInputs = instance.getTotalNumInputChannels();
    const auto numOutputs = instance.getTotalNumOutputChannels();
    // The block holds as many channels as the larger of inputs and outputs, since processBlock
    // works in place. Mono in and stereo out gives two channels, the second silent on entry.
    const auto numChannels = juce::jmax (numInputs, numOutputs);

    OfflinePlayHead playHead;
    prepareInstance (instance, playHead, options, true);

    juce::AudioBuffer<float> output (numOutputs, options.numSamples);
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < options.numSamples; start += options.blockSize)
    {
        const auto length = juce::jmin (options.blockSize, options.numSamples - start);
        // The last argument avoids reallocating when the final block shrinks: 4800 samples in
        // blocks of 512 are nine full blocks and then 192. Clearing zeroes channels past the
        // inputs and the previous block's output.
        block.setSize (numChannels, length, false, false, true);
        block.clear();

        for (int channel = 0; channel < numInputs; ++channel)
            for (int i = 0; i < length; ++i)
                block.setSample (channel, i, options.signal.sampleAt (start + i, options.sampleRate));

        midi.clear();
        // getPosition during processBlock reports the block's first sample, because the position
        // moves only in afterBlock.
        playHead.beforeBlock();
        instance.processBlock (block, midi);
        playHead.afterBlock (length);

        for (int channel = 0; channel < numOutputs; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    // The play head is a local, so it is detached before it goes out of scope.
    instance.releaseResources();
    instance.setPlayHead (nullptr);

    say ("processed " + juce::String (options.numSamples) + " samples x " + juce::String (numOutputs)
         + " channels at " + juce::String (options.sampleRate, 0) + " Hz in blocks of "
         + juce::String (options.blockSize));

    if (options.hasTransport)
    {
        // This prints the options as given, not what the play head did during the run.
        auto state = juce::String (options.playing ? "playing" : "stopped");

        if (options.playFrom > 0)
            state << " from sample " << options.playFrom;

        if (options.startAt != 0)
            state << " at timeline sample " << options.startAt;

        say ("transport " + juce::String (options.tempoBpm, 2) + " bpm " + state);
    }

    return output;
}

// The cost of processing: the signal is made once, then each pass copies it
// into the block and processes it block by block, as a host does while
// playing. The first pass warms up (caches, allocations on first use, a
// detector settling) and is not counted; the median of the timed passes
// stands for them all.
void timeProcessing (juce::AudioPluginInstance& instance, const Options& options)
{
    const auto numInputs = instance.getTotalNumInputChannels();
    const auto numChannels = juce::jmax (numInputs, instance.getTotalNumOutputChannels());

    OfflinePlayHead playHead;
    prepareInstance (instance, playHead, options, false);

    // Made once, so the sine's cost stays out of the timed passes.
    std::vector<float> signal (static_cast<size_t> (options.numSamples));

    for (int i = 0; i < options.numSamples; ++i)
        signal[static_cast<size_t> (i)] = options.signal.sampleAt (i, options.sampleRate);

    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    const auto pass = [&]
    {
        const auto started = std::chrono::steady_clock::now();

        for (int start = 0; start < options.numSamples; start += options.blockSize)
        {
            const auto length = juce::jmin (options.blockSize, options.numSamples - start);
            block.setSize (numChannels, length, false, false, true);

            // Input is copied afresh each block because processBlock overwrites the block in
            // place.
            for (int channel = 0; channel < numChannels; ++channel)
            {
                if (channel < numInputs)
                    block.copyFrom (channel, 0, signal.data() + start, length);
                else
                    block.clear (channel, 0, length);
            }

            midi.clear();
            playHead.beforeBlock();
            instance.processBlock (block, midi);
            playHead.afterBlock (length);
        }

        return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    };

    // The warm-up pass is run and its time discarded.
    pass();

    std::vector<double> seconds;

    // The play head is not reset between passes, so the transport runs on from where the previous
    // pass left it.
    for (int run = 0; run < options.timedRuns; ++run)
        seconds.push_back (pass());

    instance.releaseResources();
    instance.setPlayHead (nullptr);

    // The median is the middle time for an odd count, and the mean of the two middle times for an
    // even count: 4 runs sorted a ≤ b ≤ c ≤ d give (b + c) / 2. timedRuns is at least 1, so
    // seconds is never empty.
    std::sort (seconds.begin(), seconds.end());
    const auto middle = seconds.size() / 2;
    const auto median = seconds.size() % 2 == 1 ? seconds[middle] : 0.5 * (seconds[middle - 1] + seconds[middle]);
    // Duration in seconds of the whole signal: 4800 samples at 48000 Hz is 0.1 s, and a 0.002 s
    // median then prints a realtime factor of 50.0.
    const auto duration = options.numSamples / options.sampleRate;

    say ("timing runs " + juce::String (options.timedRuns) + " samples " + juce::String (options.numSamples)
         + " block " + juce::String (options.blockSize) + " median_seconds " + decimals (median, 9)
         + " realtime_factor " + decimals (duration / median, 1));
}

// Rising zero crossings, each placed between its two samples by linear
// interpolation: crossings - 1 periods between the first and the last.
double frequencyOf (const float* samples, int count, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = 1; i < count; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // The crossing sits where the line between the two samples meets zero: -0.25 then 0.75
            // places it at (i - 1) + 0.25. The divisor is never zero because the first sample is
            // below 0 and the second is not.
            const auto t = (i - 1) + static_cast<double> (samples[i - 1]) / (samples[i - 1] - samples[i]);

            if (crossings == 0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    // Crossings at 10, 58 and 106 at 48000 Hz give 2 × 48000 / 96 = 1000 Hz. Fewer than two
    // crossings give 0.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

// 64-bit FNV-1a over the bytes of the samples: two runs whose outputs are the
// same to the bit print the same digest.
juce::String digestOf (const float* samples, int count)
{
    auto hash = static_cast<juce::uint64> (0xcbf29ce484222325ull);
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples);

    // Each byte, in memory order, is XORed in and then multiplied, wrapping modulo 2^64; so the
    // digest follows the machine's byte order of the floats.
    for (size_t i = 0; i < static_cast<size_t> (count) * sizeof (float); ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;

    // Padding to 16 hex digits keeps leading zeros, so every digest has the same width.
    return juce::String::toHexString (static_cast<juce::int64> (hash)).paddedLeft ('0', 16);
}

void printOutput (const juce::AudioBuffer<float>& output, const Options& options)
{
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        const auto range = output.findMinMax (channel, 0, output.getNumSamples());
        say ("output " + juce::String (channel) + " min " + decimals (range.getStart(), 7)
             + " max " + decimals (range.getEnd(), 7));
        say ("output " + juce::String (channel) + " digest "
             + digestOf (output.getReadPointer (channel), output.getNumSamples()));

        for (const auto index : options.shownSamples)
            say ("output " + juce::String (channel) + " sample " + juce::String (index) + " "
                 + decimals (output.getSample (channel, index), 7));

        // Measures from frequencyFrom to the end, skipping a start-up stretch; parsing has checked
        // that the index lies within the output.
        if (options.frequencyFrom >= 0)
            say ("output " + juce::String (channel) + " frequency "
                 + decimals (frequencyOf (output.getReadPointer (channel, options.frequencyFrom),
                                          output.getNumSamples() - options.frequencyFrom, options.sampleRate),
                             2));
    }
}

// The order is: load, restore --state-in, lay the wrapper state over the state now held, then
// --set. So --set values win over both restores, and timing or processing comes last.
int run (const Options& options)
{
    juce::String error;
    auto plugin = loadPluginBundle (options.bundle, options.sampleRate, options.blockSize, error, options.pluginUri);

    if (plugin.instance == nullptr)
    {
        std::cerr << "OfflineHost: cannot load " << options.bundle.getFullPathName() << ": " << error << '\n';
        return 2;
    }

    auto& instance = *plugin.instance;
    say ("format " + formatName (plugin.format));
    say ("name " + instance.getName());

    if (options.stateIn != juce::File())
    {
        juce::MemoryBlock block;

        if (! options.stateIn.loadFileAsData (block) || block.isEmpty())
        {
            std::cerr << "OfflineHost: cannot read " << options.stateIn.getFullPathName() << '\n';
            return 2;
        }

        instance.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        say ("restored " + juce::String (block.getSize()) + " bytes");
    }

    if (options.wrapperStateIn != juce::File())
    {
        juce::MemoryBlock wrapperState, hostBlock;
        // The wrapper state is combined with the block read back from the instance after any
        // --state-in. An unreadable or missing file, or a block it cannot be combined with, ends
        // the run with status 2.
        wrapperState.loadFromHexString (options.wrapperStateIn.loadFileAsString());
        instance.getStateInformation (hostBlock);
        const auto wrapped = withWrapperState (plugin.format, hostBlock, wrapperState);

        if (! options.wrapperStateIn.existsAsFile() || ! wrapped.has_value())
        {
            std::cerr << "OfflineHost: cannot restore the wrapper state in "
                      << options.wrapperStateIn.getFullPathName() << '\n';
            return 2;
        }

        instance.setStateInformation (wrapped->getData(), static_cast<int> (wrapped->getSize()));
        say ("restored wrapper state " + juce::String (wrapperState.getSize()) + " bytes");
    }

    if (! setParameters (plugin, options))
        return 2;

    if (options.timedRuns > 0)
    {
        timeProcessing (instance, options);
        return 0;
    }

    printParameters (instance, "loaded");
    printOutput (process (instance, options), options);

    // LV2 hosting refreshes its view of a patch parameter (the kind JUCE's LV2
    // wrapper publishes) only from the plug-in's own report during a run, so
    // after a restore the two listings can differ.
    printParameters (instance, "processed");

    juce::MemoryBlock state;
    // The state is read after processing; it is printed unwrapped and written to --state-out as
    // the raw block, unchanged.
    instance.getStateInformation (state);

    for (const auto& line : unwrapState (plugin.format, state).lines)
        say (line);

    if (options.stateOut != juce::File())
    {
        if (! options.stateOut.replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "OfflineHost: cannot write " << options.stateOut.getFullPathName() << '\n';
            return 2;
        }

        say ("state written " + juce::String (state.getSize()) + " bytes");
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    // --help or -h anywhere prints the usage and exits 0 before any other argument is checked.
    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usageText;
        return 0;
    }

    Options options;

    try
    {
        // Usage errors return here, before JUCE is initialised or any bundle is touched.
        options = parseOptions (args);
    }
    catch (const UsageError& e)
    {
        std::cerr << "OfflineHost: " << e.message << " (see OfflineHost --help)\n";
        return 1;
    }

    // Makes this thread the message thread, which JUCE's hosting requires for
    // creating instances and for reading and writing their state.
    const juce::ScopedJuceInitialiser_GUI juce;
    return run (options);
}
