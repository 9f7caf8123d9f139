// A built LV2 bundle as a DAW sees it, through lilv: the metadata it
// publishes, and what a host learns of the parameters. The plug-in publishes
// them as patch properties, so a host knows their values only from the
// patch:Set messages on the notify port, read here after each run.
//
//   lv2_bundle_tests <bundle directory> [gtest options]

#include "support/AllocationGuard.h"

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Set from the first command-line argument in main; SetUp fails every test while it is empty.
std::string bundlePath;

// The host's URI table, shared by every instance of one test.
class UridTable
{
public:
    LV2_URID map (const std::string& uri)
    {
        // The candidate ID is size + 1, and it is used only when the URI is new. For example,
        // mapping "a", "b" and then "a" again gives 1, 2, 1.
        const auto [it, added] = ids.emplace (uri, static_cast<LV2_URID> (uris.size() + 1));

        if (added)
            uris.push_back (uri);

        return it->second;
    }

    // IDs outside 1 to size, including 0, unmap to nullptr.
    const char* unmap (LV2_URID id) const { return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr; }

    // The handles hold this, so these features are valid only while the table stays at its current
    // address. The captureless lambdas convert to the plain function pointers that LV2 expects.
    LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle self, const char* uri) {
                                 return static_cast<UridTable*> (self)->map (uri);
                             } };
    LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle self, LV2_URID id) {
                                     return static_cast<const UridTable*> (self)->unmap (id);
                                 } };

private:
    std::unordered_map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

using Values = std::map<std::string, float>; // parameter URI to value

// The same parameters with the same values. The Turtle writes numbers in
// decimal, and a value read back through a skewed range may differ from it in
// the last bits.
::testing::AssertionResult sameValues (const Values& actual, const Values& expected)
{
    // The maps must have equal sizes, and each expected URI must be present within a relative
    // tolerance of 1e-5 * max(1, |value|). For example, an expected 1000 allows 0.01 of
    // difference, while an expected 0.5 allows 1e-5.
    auto same = actual.size() == expected.size();

    for (const auto& [uri, value] : expected)
    {
        const auto it = actual.find (uri);
        same = same && it != actual.end() && std::abs (it->second - value) <= 1.0e-5f * std::max (1.0f, std::abs (value));
    }

    if (same)
        return ::testing::AssertionSuccess();

    // On failure, both maps are printed in full so the message shows every parameter that differs.
    auto result = ::testing::AssertionFailure() << "reported:";

    for (const auto& [uri, value] : actual)
        result << "\n  " << uri << " " << value;

    result << "\nexpected:";

    for (const auto& [uri, value] : expected)
        result << "\n  " << uri << " " << value;

    return result;
}

// A deleter that calls the matching lilv free function, so the unique_ptr aliases below free lilv
// objects.
template <typename T, void (*release) (T*)>
struct Releaser
{
    void operator() (T* p) const { release (p); }
};

using WorldPtr = std::unique_ptr<LilvWorld, Releaser<LilvWorld, lilv_world_free>>;
using NodePtr = std::unique_ptr<LilvNode, Releaser<LilvNode, lilv_node_free>>;
using StatePtr = std::unique_ptr<LilvState, Releaser<LilvState, lilv_state_free>>;

// This is both the length of every run and the value given to the plug-in as its maximum block
// length.
constexpr uint32_t blockSize = 256;
// The size of each of the two event buffers, input and notify.
constexpr size_t eventBufferBytes = 1 << 16;

// One instance with every port connected: silence in, the event input
// carrying what the test forges, the notify output read back after each run.
class HostedInstance
{
public:
    // The options array ends with an all-zero entry and the features array ends with nullptr, as
    // the LV2 host interface requires. When instantiation fails, the constructor returns early and
    // leaves instance null, which loaded() reports.
    HostedInstance (const LilvPlugin* pluginIn, LilvWorld* world, UridTable& urids) : plugin (pluginIn), table (urids)
    {
        options[0] = { LV2_OPTIONS_INSTANCE, 0, table.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                       table.map (LV2_ATOM__Int), &maxBlock };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, table.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t),
                       table.map (LV2_ATOM__Int), &minBlock };
        options[2] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

        instance = lilv_plugin_instantiate (plugin, 48000.0, features);

        if (instance == nullptr)
            return;

        const NodePtr audioPort { lilv_new_uri (world, LV2_CORE__AudioPort) };
        const NodePtr controlPort { lilv_new_uri (world, LV2_CORE__ControlPort) };
        const NodePtr atomPort { lilv_new_uri (world, LV2_ATOM__AtomPort) };
        const NodePtr inputPort { lilv_new_uri (world, LV2_CORE__InputPort) };

        const auto numPorts = lilv_plugin_get_num_ports (plugin);
        // Both vectors are sized once, before any port is connected, because the plug-in keeps the
        // pointers to their elements. Resizing them later would leave those pointers dangling.
        controls.resize (numPorts, 0.0f);
        // Each audio port gets its own zeroed buffer of blockSize samples, so input is silence and
        // outputs have somewhere to write.
        audio.resize (numPorts, std::vector<float> (blockSize, 0.0f));

        for (uint32_t index = 0; index < numPorts; ++index)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, index);
            const auto isInput = lilv_port_is_a (plugin, port, inputPort.get());

            if (lilv_port_is_a (plugin, port, audioPort.get()))
            {
                lilv_instance_connect_port (instance, index, audio[index].data());
            }
            else if (lilv_port_is_a (plugin, port, controlPort.get()))
            {
                LilvNode* defaultValue = nullptr;
                lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
                // A control port starts at the default its range declares, or 0 when it declares
                // none.
                controls[index] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
                lilv_node_free (defaultValue);
                lilv_instance_connect_port (instance, index, &controls[index]);
            }
            else if (lilv_port_is_a (plugin, port, atomPort.get()))
            {
                // An atom input reads the events forged into eventsIn, and an atom output writes
                // into eventsOut, which run() parses.
                lilv_instance_connect_port (instance, index, isInput ? eventsIn : eventsOut);
            }
        }

        // The instance is activated before any run. A sequence is then opened so that sendGet and
        // sendSet calls made before the first run land in it.
        lilv_instance_activate (instance);
        lv2_atom_forge_init (&forge, &table.mapFeature);
        startEvents();
    }

    ~HostedInstance()
    {
        // Only an instance that was created is deactivated and freed.
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    bool loaded() const { return instance != nullptr; }

    std::string pluginUri() const { return lilv_node_as_uri (lilv_plugin_get_uri (plugin)); }

    // patch:Get with no subject, or with the plug-in as subject, for every
    // parameter or for one.
    void sendGet (bool withSubject = false, const std::string& property = {}, const std::string& subject = {})
    {
        // Each message is an event at frame 0 appended to the sequence that startEvents opened.
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object (&forge, &frame, 0, table.map (LV2_PATCH__Get));

        if (withSubject)
        {
            lv2_atom_forge_key (&forge, table.map (LV2_PATCH__subject));
            // An empty subject means the plug-in's own URI.
            lv2_atom_forge_urid (&forge, table.map (subject.empty() ? pluginUri() : subject));
        }

        if (! property.empty())
        {
            lv2_atom_forge_key (&forge, table.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, table.map (property));
        }

        lv2_atom_forge_pop (&forge, &frame);
    }

    void sendSet (const std::string& property, float value)
    {
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object (&forge, &frame, 0, table.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, table.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, table.map (property));
        lv2_atom_forge_key (&forge, table.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &frame);
    }

    // One run of the events forged since the last, with this much room on
    // the notify port; returns the values the plug-in reported, and counts
    // the run's allocations on this thread.
    Values run (uint32_t notifyBytes = eventBufferBytes - sizeof (LV2_Atom))
    {
        // Closing the open sequence writes its final size, so the plug-in sees every event forged
        // since the previous run.
        lv2_atom_forge_pop (&forge, &sequenceFrame);

        auto* notify = reinterpret_cast<LV2_Atom_Sequence*> (eventsOut);
        // The notify atom starts as a Chunk whose size is the space available; this is the LV2
        // convention for output atom ports.
        notify->atom.type = table.map (LV2_ATOM__Chunk);
        notify->atom.size = notifyBytes;

        {
            // Only allocations made during lilv_instance_run are counted, so the test's own
            // forging and parsing do not affect the count.
            const tarnwell::test::AllocationGuard guard;
            lilv_instance_run (instance, blockSize);
            allocationsInLastRun = guard.count();
        }

        // Restarts the input sequence before parsing; this is harmless because the notify buffer
        // is separate from eventsIn.
        startEvents();
        return reported (notify);
    }

    LilvInstance* get() const { return instance; }

    std::size_t allocationsInLastRun = 0;
    bool unexpectedMessage = false;

private:
    // Rewrites eventsIn from its start, so events from the last run are dropped and are never sent
    // twice.
    void startEvents()
    {
        lv2_atom_forge_set_buffer (&forge, eventsIn, eventBufferBytes);
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    }

    Values reported (const LV2_Atom_Sequence* notify)
    {
        Values values;

        // When the plug-in wrote no Sequence, for example leaving the Chunk header in place,
        // nothing is reported.
        if (notify->atom.type != table.map (LV2_ATOM__Sequence))
            return values;

        LV2_ATOM_SEQUENCE_FOREACH (notify, event)
        {
            if (event->body.type != forge.Object)
                continue;

            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

            // Objects other than patch:Set are skipped without being flagged.
            if (object->body.otype != table.map (LV2_PATCH__Set))
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, table.map (LV2_PATCH__property), &property, table.map (LV2_PATCH__value),
                                 &value, 0);

            // A Set without a URID property or a Float value sets unexpectedMessage, and the event
            // is skipped.
            if (property == nullptr || property->type != forge.URID || value == nullptr || value->type != forge.Float)
            {
                unexpectedMessage = true;
                continue;
            }

            const auto* uri = table.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
            // An unknown URID is reported under "?". A second Set for the same property overwrites
            // the first.
            values[uri != nullptr ? uri : "?"] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }

        return values;
    }

    const LilvPlugin* plugin;
    UridTable& table;
    LilvInstance* instance = nullptr;

    // The options point at these fields, so they must live as long as the instance, which they do
    // as members.
    int32_t maxBlock = blockSize, minBlock = 1;
    LV2_Options_Option options[3];
    LV2_Feature mapFeature { LV2_URID__map, &table.mapFeature };
    LV2_Feature unmapFeature { LV2_URID__unmap, &table.unmapFeature };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    LV2_Feature boundedBlocks { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[5] { &mapFeature, &unmapFeature, &optionsFeature, &boundedBlocks, nullptr };

    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    // Atoms are aligned to 64 bits, so both buffers start on an 8-byte boundary.
    alignas (8) uint8_t eventsIn[eventBufferBytes] {};
    alignas (8) uint8_t eventsOut[eventBufferBytes] {};
    LV2_Atom_Forge forge;
    LV2_Atom_Forge_Frame sequenceFrame;
};

struct Parameter
{
    float defaultValue, minimum, maximum;
};

// The bundle's one plug-in and its parameters as its Turtle declares them.
class Lv2ParameterReport : public ::testing::Test
{
protected:
    // Loads the bundle into a fresh world and requires that it holds exactly one plug-in. It then
    // reads the default, minimum and maximum of every property the plug-in declares as
    // patch:writable.
    void SetUp() override
    {
        ASSERT_FALSE (bundlePath.empty()) << "no bundle given";
        auto path = bundlePath;

        // The bundle URI names a directory, so the path gets a trailing slash.
        if (path.back() != '/')
            path += '/';

        const NodePtr bundle { lilv_new_file_uri (world.get(), nullptr, path.c_str()) };
        lilv_world_load_bundle (world.get(), bundle.get());

        const auto* plugins = lilv_world_get_all_plugins (world.get());
        ASSERT_EQ (lilv_plugins_size (plugins), 1u) << path;
        plugin = lilv_plugins_get (plugins, lilv_plugins_begin (plugins));

        const NodePtr writable { lilv_new_uri (world.get(), LV2_PATCH__writable) };
        const NodePtr defaultKey { lilv_new_uri (world.get(), LV2_CORE__default) };
        const NodePtr minimumKey { lilv_new_uri (world.get(), LV2_CORE__minimum) };
        const NodePtr maximumKey { lilv_new_uri (world.get(), LV2_CORE__maximum) };

        auto* properties = lilv_plugin_get_value (plugin, writable.get());
        ASSERT_NE (properties, nullptr);

        LILV_FOREACH (nodes, i, properties)
        {
            const auto* property = lilv_nodes_get (properties, i);
            const auto number = [&] (const LilvNode* key) {
                const NodePtr node { lilv_world_get (world.get(), property, key, nullptr) };
                // When the world has no value for the key, -12345 is used instead.
                return node != nullptr ? lilv_node_as_float (node.get()) : -12345.0f;
            };

            parameters[lilv_node_as_uri (property)] = { number (defaultKey.get()), number (minimumKey.get()),
                                                        number (maximumKey.get()) };
        }

        lilv_nodes_free (properties);
        ASSERT_FALSE (parameters.empty());
    }

    Values defaults() const
    {
        Values values;

        for (const auto& [uri, parameter] : parameters)
            values[uri] = parameter.defaultValue;

        return values;
    }

    // A value of each parameter's range away from its default: its minimum,
    // or its maximum where the default is the minimum.
    Values awayFromDefaults() const
    {
        Values values;

        for (const auto& [uri, parameter] : parameters)
            values[uri] = parameter.defaultValue != parameter.minimum ? parameter.minimum : parameter.maximum;

        return values;
    }

    // A failed instantiation records a failure and returns nullptr, so the caller's ASSERT_NE ends
    // the test.
    std::unique_ptr<HostedInstance> instantiate()
    {
        auto hosted = std::make_unique<HostedInstance> (plugin, world.get(), urids);
        EXPECT_TRUE (hosted->loaded());
        return hosted->loaded() ? std::move (hosted) : nullptr;
    }

    // The allocation count is checked only when AllocationGuard can count; otherwise the check is
    // skipped.
    static void expectNoAllocation (const HostedInstance& hosted, const char* what)
    {
        if (tarnwell::test::AllocationGuard::isActive())
            EXPECT_EQ (hosted.allocationsInLastRun, 0u) << what;
    }

    // Declared first, so it is destroyed last, after the plugin pointer that it owns.
    // HostedInstance objects hold a reference to urids but are destroyed within the test body,
    // before the fixture.
    WorldPtr world { lilv_world_new() };
    UridTable urids;
    const LilvPlugin* plugin = nullptr;
    std::map<std::string, Parameter> parameters;
};

// The first run reports every default without allocating, and later runs without messages report
// nothing.
TEST_F (Lv2ParameterReport, firstRunAnnouncesEveryValueThenStaysQuiet)
{
    auto hosted = instantiate();
    ASSERT_NE (hosted, nullptr);

    EXPECT_TRUE (sameValues (hosted->run(), defaults()));
    expectNoAllocation (*hosted, "the first run");
    EXPECT_TRUE (sameValues (hosted->run(), Values {}));
    EXPECT_TRUE (sameValues (hosted->run(), Values {}));
    EXPECT_FALSE (hosted->unexpectedMessage);
}

// A host may run a new instance once with a token notify buffer (to read its
// latency); the announcement waits for a run with room for it.
TEST_F (Lv2ParameterReport, announcementWaitsForRoom)
{
    auto hosted = instantiate();
    ASSERT_NE (hosted, nullptr);

    // A buffer the size of a bare sequence body holds no events, and 64 bytes is not enough for
    // the announcement either. The values first appear in the first full-size run, and only there.
    EXPECT_TRUE (sameValues (hosted->run (sizeof (LV2_Atom_Sequence_Body)), Values {}));
    EXPECT_TRUE (sameValues (hosted->run (64), Values {}));
    EXPECT_TRUE (sameValues (hosted->run(), defaults()));
    EXPECT_TRUE (sameValues (hosted->run(), Values {}));
}

// A patch:Get addressed to the plug-in is answered in the same run, with the
// values as they stand after that run's own changes.
TEST_F (Lv2ParameterReport, patchGetIsAnswered)
{
    auto hosted = instantiate();
    ASSERT_NE (hosted, nullptr);
    // This run uses up the initial announcement, so each later run shows only replies.
    hosted->run();

    hosted->sendGet();
    EXPECT_TRUE (sameValues (hosted->run(), defaults()));
    expectNoAllocation (*hosted, "patch:Get without a subject");

    hosted->sendGet (true);
    EXPECT_TRUE (sameValues (hosted->run(), defaults()));

    const auto changed = awayFromDefaults();
    const auto& [firstUri, firstValue] = *changed.begin();
    const auto& [lastUri, lastValue] = *changed.rbegin();

    hosted->sendSet (firstUri, firstValue);
    // A Set on its own produces no patch:Set on the notify port.
    EXPECT_TRUE (sameValues (hosted->run(), Values {})) << "a host's own change is not echoed";

    hosted->sendGet (true, firstUri);
    EXPECT_TRUE (sameValues (hosted->run(), (Values { { firstUri, firstValue } })));
    expectNoAllocation (*hosted, "patch:Get of one property");

    hosted->sendSet (lastUri, lastValue);
    // The Set and the Get are in the same run, and the reply carries the value just set.
    hosted->sendGet (false, lastUri);
    EXPECT_TRUE (sameValues (hosted->run(), (Values { { lastUri, lastValue } })));

    // Addressed elsewhere, or naming no parameter of this plug-in: no answer.
    hosted->sendGet (true, {}, "urn:tarnwell:elsewhere");
    hosted->sendGet (false, hosted->pluginUri() + ":noSuchParameter");
    EXPECT_TRUE (sameValues (hosted->run(), Values {}));
    EXPECT_FALSE (hosted->unexpectedMessage);
}

// A project saved and reopened: the state goes through its Turtle text into a
// fresh instance, whose first run after the restore announces every restored
// value, changed or not.
TEST_F (Lv2ParameterReport, restoredStateIsAnnounced)
{
    const auto changed = awayFromDefaults();
    std::string saved;

    {
        // The original instance lives in its own scope and is gone before the reopened one is
        // created, as after closing a project.
        auto original = instantiate();
        ASSERT_NE (original, nullptr);
        original->run();

        for (const auto& [uri, value] : changed)
            original->sendSet (uri, value);

        original->run();
        original->sendGet();
        ASSERT_TRUE (sameValues (original->run(), changed));

        const StatePtr state { lilv_state_new_from_instance (plugin, original->get(), &urids.mapFeature, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr) };
        ASSERT_NE (state, nullptr);

        auto* text = lilv_state_to_string (world.get(), &urids.mapFeature, &urids.unmapFeature, state.get(),
                                           "urn:tarnwell:saved", nullptr);
        ASSERT_NE (text, nullptr);
        saved = text;
        lilv_free (text);
    }

    auto reopened = instantiate();
    ASSERT_NE (reopened, nullptr);
    // The reopened instance's own announcement is used up here, so the next run's report can come
    // only from the restore.
    EXPECT_TRUE (sameValues (reopened->run(), defaults()));

    const StatePtr state { lilv_state_new_from_string (world.get(), &urids.mapFeature, saved.c_str()) };
    ASSERT_NE (state, nullptr) << saved;
    // No port-value setter is given, so only the plug-in's saved state is restored.
    lilv_state_restore (state.get(), reopened->get(), nullptr, nullptr, 0, nullptr);

    EXPECT_TRUE (sameValues (reopened->run(), changed));
    expectNoAllocation (*reopened, "the first run after a restore");
    EXPECT_TRUE (sameValues (reopened->run(), Values {}));

    // Restoring the same values again still announces them all.
    lilv_state_restore (state.get(), reopened->get(), nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE (sameValues (reopened->run(), changed));
    EXPECT_FALSE (reopened->unexpectedMessage);
}
// The maintainer's mailbox is a mailto: IRI, not a path in the bundle; and
// the single program, which has no name, is not offered as a preset.
TEST_F (Lv2ParameterReport, metadataHasAMailboxAndNoUnnamedPreset)
{
    // The author email must be a URI node equal to the expected mailto: IRI.
    const NodePtr mailbox { lilv_plugin_get_author_email (plugin) };
    ASSERT_NE (mailbox, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (mailbox.get()), "mailto:support@tarnwell.audio");

    const NodePtr presetClass { lilv_new_uri (world.get(), LV2_PRESETS__Preset) };
    auto* presets = lilv_plugin_get_related (plugin, presetClass.get());
    // A null result is counted as zero related presets.
    EXPECT_EQ (presets != nullptr ? lilv_nodes_size (presets) : 0u, 0u);
    lilv_nodes_free (presets);
}
} // namespace

// InitGoogleTest removes the gtest options from argv, so argv[1] is then the bundle directory.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (argc > 1)
        bundlePath = argv[1];

    return RUN_ALL_TESTS();
}
