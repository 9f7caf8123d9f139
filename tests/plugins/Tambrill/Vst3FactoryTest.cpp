// Loads the VST3 bundle of this build as a host does and reads what its
// factory declares: hosts file projects and automation under these figures.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
using ClassID = std::array<unsigned char, 16>;

// Four 32-bit words, high byte first: JUCE's two fixed words, then the
// manufacturer and plug-in codes.
ClassID classID (uint32 word1, uint32 word2)
{
    // Each of the four words is split into four bytes, most significant first, so word1 0xABCDEF01
    // fills bytes 0 to 3 with AB, CD, EF, 01 and the last word fills bytes 12 to 15.
    ClassID id {};
    const uint32 words[] = { word1, word2, 0x54726E77 /* Trnw */, 0x546D6272 /* Tmbr */ };

    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            id[w * 4 + b] = static_cast<unsigned char> (words[w] >> (24 - 8 * b));

    return id;
}

// A TUID is a plain char array that cannot be compared with ==, so its 16 bytes are copied into a
// std::array that gtest can compare and print in full.
ClassID bytesOf (const TUID tuid)
{
    ClassID id {};
    std::memcpy (id.data(), tuid, id.size());
    return id;
}

// Builds a std::u16string that runs up to the terminating zero, so the 16-bit names can be
// compared with u"" literals and printed when they differ.
std::u16string wide (const char16* text)
{
    return reinterpret_cast<const char16_t*> (text);
}

// The category the factory must report at one class index, paired with the class ID it must report
// there.
struct ExpectedClass
{
    const char* category;
    ClassID id;
};

class Vst3Factory : public ::testing::Test
{
protected:
    // Any failing ASSERT returns from SetUp early and leaves factory null, which TearDown checks
    // before releasing.
    void SetUp() override
    {
        // RTLD_NOW resolves every symbol at load, so an unresolved one fails here instead of
        // partway through a test; RTLD_LOCAL keeps the bundle's symbols from binding other loaded
        // code.
        module = dlopen (TAMBRILL_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (module, nullptr) << dlerror();

        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*) ();
        auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        ASSERT_NE (entry, nullptr);
        ASSERT_NE (getFactory, nullptr);
        // ModuleEntry is given the dlopen handle and must return true before GetPluginFactory is
        // called.
        ASSERT_TRUE (entry (module));

        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    // Drops the one factory reference the fixture holds, then calls ModuleExit when the bundle
    // exports it.
    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();

        if (module != nullptr)
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exit();

        // The module stays loaded: JUCE's statics are not made to be unloaded
        // and loaded again within one process.
    }

    void* module = nullptr;
    IPluginFactory* factory = nullptr;
};
} // namespace

TEST_F (Vst3Factory, declaresTheVendorAndTheTwoClasses)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Tarnwell");
    EXPECT_STREQ (info.url, "https://tarnwell.audio");
    EXPECT_STREQ (info.email, "support@tarnwell.audio");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ (info.flags, 16);

    IPluginFactory3* factory3 = nullptr;
    // On success queryInterface adds a reference, which is dropped at the end of the test;
    // IPluginFactory3 is what offers getClassInfo2 and getClassInfoUnicode.
    ASSERT_EQ (factory->queryInterface (IPluginFactory3_iid, reinterpret_cast<void**> (&factory3)), kResultOk);

    const ExpectedClass expected[] = {
        { "Audio Module Class", classID (0xABCDEF01, 0x9182FAEB) },
        { "Component Controller Class", classID (0xABCDEF01, 0x1234ABCD) },
    };

    // The compatibility class belongs to later SDKs than this build's.
    ASSERT_EQ (factory3->countClasses(), 2);
    // kVstVersionString comes from the SDK headers this test is built against, so the sdkVersion
    // checks below read against that same SDK.
    EXPECT_STREQ (kVstVersionString, "VST 3.7.2");

    // The audio module is expected at index 0 and the controller at index 1, in the order of
    // expected.
    for (int32 index = 0; index < 2; ++index)
    {
        SCOPED_TRACE (expected[index].category);
        PClassInfo2 info2 {};
        ASSERT_EQ (factory3->getClassInfo2 (index, &info2), kResultOk);
        EXPECT_EQ (bytesOf (info2.cid), expected[index].id);
        EXPECT_EQ (info2.cardinality, PClassInfo::kManyInstances);
        // Checks the numeric value of kManyInstances as well as the name.
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info2.category, expected[index].category);
        EXPECT_STREQ (info2.name, "Tambrill");
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_STREQ (info2.subCategories, "Fx");
        EXPECT_STREQ (info2.vendor, "Tarnwell");
        EXPECT_STREQ (info2.version, "1.3.0");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.2");

        PClassInfoW infoW {};
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), kResultOk);
        EXPECT_EQ (bytesOf (infoW.cid), expected[index].id);
        EXPECT_EQ (wide (infoW.name), u"Tambrill");
        EXPECT_EQ (wide (infoW.vendor), u"Tarnwell");
        EXPECT_EQ (wide (infoW.version), u"1.3.0");
        EXPECT_EQ (wide (infoW.sdkVersion), u"VST 3.7.2");
        // subCategories stays an 8-bit string even in PClassInfoW, so it is compared with STREQ
        // rather than through wide.
        EXPECT_STREQ (infoW.subCategories, "Fx");
    }

    factory3->release();
}

// The audio module made through the factory answers to JUCE's shared
// processor interface under its own ID, and names its controller class.
TEST_F (Vst3Factory, audioModuleAnswersToItsInterfaceIDs)
{
    const auto componentID = classID (0xABCDEF01, 0x9182FAEB);
    Vst::IComponent* component = nullptr;
    // Both IDs are passed as pointers to 16 raw bytes: the class to create and the interface to
    // return.
    ASSERT_EQ (factory->createInstance (reinterpret_cast<FIDString> (componentID.data()),
                                        reinterpret_cast<FIDString> (Vst::IComponent_iid),
                                        reinterpret_cast<void**> (&component)),
               kResultOk);
    ASSERT_NE (component, nullptr);

    TUID controller {};
    ASSERT_EQ (component->getControllerClassId (controller), kResultOk);
    EXPECT_EQ (bytesOf (controller), classID (0xABCDEF01, 0x1234ABCD));

    // Made with classID, so the last two words are the manufacturer and plug-in codes; otherCode
    // differs only in byte 15, the final byte of the plug-in code, so its rejection below shows
    // that the plug-in code is part of the ID.
    const auto processorInterface = classID (0x0101ABAB, 0xABCDEF01);
    auto otherCode = processorInterface;
    otherCode[15] = 'x';

    TUID iid {};
    void* found = nullptr;
    // queryInterface takes a TUID, so the array's bytes are copied into one.
    std::memcpy (iid, processorInterface.data(), sizeof (TUID));
    EXPECT_EQ (component->queryInterface (iid, &found), kResultOk);
    ASSERT_NE (found, nullptr);
    // A successful query added a reference, which must be released.
    static_cast<FUnknown*> (found)->release();

    void* notFound = nullptr;
    std::memcpy (iid, otherCode.data(), sizeof (TUID));
    // A failed query must also leave the out pointer null.
    EXPECT_NE (component->queryInterface (iid, &notFound), kResultOk);
    EXPECT_EQ (notFound, nullptr);

    component->release();
}
