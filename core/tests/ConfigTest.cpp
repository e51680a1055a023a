/*
 * Exercises the config container: finding settings objects by key or class, loading and saving
 * them through streams, and what remains after a failure, together with the registry, INI stream
 * and message helpers around it. The small settings classes defined here log their loads in
 * gLoadOrder and use one value when constructed and another when a key is missing, which tells a
 * test whether an object was loaded at all. A typical test registers classes, gets the container
 * and passes text through LoadText() and Saved(). The container, the log and the provider of the
 * machine INI file are global, so the ConfigTest fixture resets them between tests.
 */
#include "core/Config.h"
#include "core/UiMessages.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Which settings objects were loaded, in order.
QStringList gLoadOrder;

// Each value shows where it came from: Name is "constructor default" when made, "load default"
// after a load without the key and the stored text otherwise, and Rate likewise goes from 1.5 to
// 2.5 or the stored number. Made keeps the constructor's argument so that a test can check which
// INI object was handed over.
class TTestSystemSetup : public TBaseConfig
{
public:
    explicit TTestSystemSetup(TMemIniFile* aIF) : TBaseConfig(aIF), Made(aIF) {}
    void LoadSettings(TMemIniFile& aINIFile) override
    {
        gLoadOrder << QStringLiteral("System");
        Name = aINIFile.ReadString("Main", "Name", "load default");
        Rate = aINIFile.ReadFloat("Main", "Rate", 2.5);
    }
    void SaveSettings(TMemIniFile& aINIFile) override
    {
        aINIFile.WriteString("Main", "Name", Name);
        aINIFile.WriteFloat("Main", "Rate", Rate);
    }
    TMemIniFile* Made;
    QString Name = QStringLiteral("constructor default");
    double Rate = 1.5;
};

// Differs from its base in type alone, for checking that lookups by class want the exact class.
class TDerivedSystemSetup : public TTestSystemSetup
{
public:
    using TTestSystemSetup::TTestSystemSetup;
};

class TTestToolsSetup : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    void LoadSettings(TMemIniFile& aINIFile) override
    {
        gLoadOrder << QStringLiteral("Tools");
        Count = aINIFile.ReadInteger("Tools", "Count", 4);
    }
    void SaveSettings(TMemIniFile& aINIFile) override { aINIFile.WriteInteger("Tools", "Count", Count); }
    // Starts at 3, while a load without the key gives 4, so the two cases can be told apart.
    int Count = 3;
};

// Logs its load before throwing, so gLoadOrder shows that the container got as far as this object.
class TFailingSetup : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    void LoadSettings(TMemIniFile&) override
    {
        gLoadOrder << QStringLiteral("Failing");
        throw EConvertError("broken settings");
    }
    void SaveSettings(TMemIniFile&) override { throw EConvertError("cannot save"); }
};

// An exception from saving passes straight through to the caller, which the tracing test relies
// on.
QByteArray Saved(TConfig& aConfig)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    aConfig.SaveToStream(&out);
    return out.data();
}

// The data is set before opening because QBuffer does not accept setData() while it is open. Empty
// text still gives a readable stream, which is a different case from passing nullptr to
// LoadFromStream().
void LoadText(TConfig& aConfig, const QByteArray& aText)
{
    QBuffer in;
    in.setData(aText);
    in.open(QIODevice::ReadOnly);
    aConfig.LoadFromStream(&in);
}

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests elsewhere in the same process may have left a container behind; freeing it makes
        // the registrations of the coming test the only ones.
        FreeConfig();
        gLoadOrder.clear();
    }
    void TearDown() override
    {
        FreeConfig();
        // The provider may hold a reference to a local variable of the test, as in
        // ObjectsGetTheMachineIniFile, so it must not survive into the next test.
        TConfig::SetMachineINIFileProvider({});
    }
};

TEST_F(ConfigTest, FindsObjectsByKeyIgnoringCaseAndByExactClass)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Derived", ConfigClassOf<TDerivedSystemSetup>());
    RegisterSetupClass("SYSTEM", ConfigClassOf<TTestToolsSetup>());   // a later duplicate is never found
    TConfig* config = GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config, GetConfig());

    TBaseConfig* system = config->GetBaseConfig("system");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(dynamic_cast<TTestSystemSetup*>(system), nullptr);
    EXPECT_EQ(dynamic_cast<TDerivedSystemSetup*>(system), nullptr);
    EXPECT_EQ(config->GetBaseConfig("SYSTEM"), system);
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System"), system);
    // A TTestToolsSetup is registered under the later duplicate key, yet the typed lookup stops at
    // the first match and yields nullptr because that object has another class.
    EXPECT_EQ(GetConfigAs<TTestToolsSetup>("System"), nullptr);
    EXPECT_EQ(config->GetBaseConfig("Nothing"), nullptr);

    EXPECT_EQ(config->GetBaseConfigByClass(ConfigClassOf<TTestSystemSetup>()), system);
    TBaseConfig* derived = config->GetBaseConfigByClass(ConfigClassOf<TDerivedSystemSetup>());
    EXPECT_EQ(derived, config->GetBaseConfig("derived"));
    EXPECT_NE(derived, system);
    EXPECT_EQ(config->GetBaseConfigByClass(ConfigClassOf<TFailingSetup>()), nullptr);

    EXPECT_EQ(ConfigClassOf<TTestSystemSetup>().ClassName, "TTestSystemSetup");
    EXPECT_FALSE(config->Loaded());
    EXPECT_FALSE(config->SaveOnExit());
    EXPECT_FALSE(config->FirstTimeLoadingConfig());
}

TEST_F(ConfigTest, ObjectsStartWithConstructorDefaultsThenLoadDefaults)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    auto* system = GetConfigAs<TTestSystemSetup>("System");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Name, "constructor default");
    EXPECT_EQ(system->Rate, 1.5);
    // Looking an object up makes it but does not load it.
    EXPECT_EQ(gLoadOrder, QStringList());
    // Made and kept with the container's settings text.
    EXPECT_EQ(system->Made, GetConfig()->INIFile());
    EXPECT_EQ(system->DBINIFile(), GetConfig()->INIFile());

    LoadText(*GetConfig(), QByteArray());
    EXPECT_EQ(system->Name, "load default");
    EXPECT_EQ(system->Rate, 2.5);
    EXPECT_TRUE(GetConfig()->Loaded());
}

TEST_F(ConfigTest, LoadingWithoutStreamResetsEveryObject)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Tools", ConfigClassOf<TTestToolsSetup>());
    TConfig* config = GetConfig();
    LoadText(*config, "[Main]\r\nName=Ann\r\nRate=7\r\n[Tools]\r\nCount=9\r\n");
    EXPECT_EQ(gLoadOrder, QStringList({"System", "Tools"}));
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, "Ann");
    EXPECT_EQ(GetConfigAs<TTestToolsSetup>("Tools")->Count, 9);

    // A null stream means there are no stored settings. The objects are loaded again from empty
    // text, so Count goes from 9 to the load default 4, not to the constructor's 3, and the
    // earlier sections disappear from the INI object.
    config->LoadFromStream(nullptr);
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, "load default");
    EXPECT_EQ(GetConfigAs<TTestToolsSetup>("Tools")->Count, 4);
    EXPECT_TRUE(config->Loaded());
    QStringList sections;
    config->INIFile()->ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
}

TEST_F(ConfigTest, SavingBeforeAnyRequestWritesTheTextAsLoaded)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    TConfig* config = GetConfig();
    const QByteArray text = "[Ribbon]\r\nMinimized=1\r\n\r\n[Main]\r\nName=Bob\r\n\r\n";
    // The text goes in directly, without a load, and no object has been asked for. Saving must
    // then return the same bytes and make no object on the way, so Main does not gain a Rate line
    // here.
    config->INIFile()->FromAnsi(text);
    EXPECT_EQ(Saved(*config), text);
    EXPECT_FALSE(config->Configs()[0]->Initialized());

    // After a load every object saves; sections no object owns stay.
    LoadText(*config, text);
    // Rate had no key in the text, so the load gave it 2.5 and the save adds it after Name.
    EXPECT_EQ(Saved(*config), "[Ribbon]\r\nMinimized=1\r\n\r\n[Main]\r\nName=Bob\r\nRate=2.5\r\n\r\n");
}

TEST_F(ConfigTest, SettingsTextIsAnsiWithCrLfWrittenAtTheStreamPosition)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    auto* system = GetConfigAs<TTestSystemSetup>("System");
    // In Windows-1252 the accented letter is the single byte E9 and the euro sign the single byte
    // 80, as the expected bytes below demand; UTF-8 would take two and three bytes.
    system->Name = QStringLiteral("caf\u00E9 \u20AC");
    system->Rate = 0.1;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    out.write("AB");
    GetConfig()->SaveToStream(&out);
    EXPECT_EQ(out.data(), QByteArray("AB[Main]\r\nName=caf\xE9 \x80\r\nRate=0.1\r\n\r\n"));

    // Loading reads from the stream's current position.
    QBuffer in;
    in.setData(out.data());
    in.open(QIODevice::ReadOnly);
    // Steps over the two bytes written ahead of the settings. Name is cleared next, so the value
    // seen at the end must come from this load.
    in.seek(2);
    system->Name.clear();
    GetConfig()->LoadFromStream(&in);
    EXPECT_EQ(system->Name, QStringLiteral("caf\u00E9 \u20AC"));
}

TEST_F(ConfigTest, ClassRegisteredAfterTheContainerExistsIsFoundAndLoaded)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    TConfig* config = GetConfig();
    // This request finds nothing, and it must not stop the class from being found once it is
    // registered.
    EXPECT_EQ(config->GetBaseConfig("Tools"), nullptr);
    RegisterSetupClass("Tools", ConfigClassOf<TTestToolsSetup>());
    auto* tools = GetConfigAs<TTestToolsSetup>("tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->DBINIFile(), config->INIFile());
    LoadText(*config, "[Tools]\r\nCount=11\r\n");
    EXPECT_EQ(tools->Count, 11);
    EXPECT_EQ(gLoadOrder, QStringList({"System", "Tools"}));
}

TEST_F(ConfigTest, FailingObjectAbortsLoadAndSaveAndEarlierObjectsKeepTheirValues)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Broken", ConfigClassOf<TFailingSetup>());
    RegisterSetupClass("Tools", ConfigClassOf<TTestToolsSetup>());
    TConfig* config = GetConfig();
    // Caught by hand, since the message has to be checked as well as the type of the exception.
    try
    {
        LoadText(*config, "[Main]\r\nName=New\r\n[Tools]\r\nCount=12\r\n");
        ADD_FAILURE() << "no exception";
    }
    catch (const EConvertError& e)
    {
        EXPECT_EQ(e.Message(), "broken settings");
    }
    EXPECT_EQ(gLoadOrder, QStringList({"System", "Failing"}));
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, "New");
    // 3 is the constructor's value; a load would have given 12 from this text, or 4 had the key
    // been missing.
    EXPECT_EQ(GetConfigAs<TTestToolsSetup>("Tools")->Count, 3);   // never loaded
    EXPECT_FALSE(config->Loaded());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(config->SaveToStream(&out), EConvertError);
    // System comes before the failing object and saves without error, yet nothing of it may reach
    // the stream. The container therefore has to collect the complete text before it writes the
    // first byte.
    EXPECT_TRUE(out.data().isEmpty());
}

TEST_F(ConfigTest, DamagedStreamsDoNotCrash)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Tools", ConfigClassOf<TTestToolsSetup>());
    TConfig* config = GetConfig();

    QByteArray junk;
    // A fixed formula gives 0, 37, 74 and so on, moved up by one more at every seventh step and
    // wrapped at 256, so a failure repeats exactly. The first byte is a zero.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 37 + i / 7) % 256);
    // The leading line break ends whatever junk line comes before, so the section header starts a
    // line of its own.
    junk.insert(100, "\r\n[Tools]\r\nCount=5\r\n");   // a readable part among the junk
    LoadText(*config, junk);
    EXPECT_EQ(GetConfigAs<TTestToolsSetup>("Tools")->Count, 5);
    EXPECT_TRUE(config->Loaded());
    EXPECT_FALSE(Saved(*config).isEmpty());

    // Text saved as UTF-8 with a byte-order mark keeps its first section.
    LoadText(*config, "\xEF\xBB\xBF[Main]\r\nName=Z\xC3\xBC\r\n");
    // C3 BC is one letter in UTF-8 but two in ANSI, so the mark has to select the decoding and
    // must not end up as part of the first header.
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, QStringLiteral("Z\u00FC"));

    // A stream that cannot be read changes nothing.
    QBuffer closed;
    // This buffer was never opened. The error has to come before the old text is discarded, which
    // the two checks below confirm for both the object and the INI text.
    EXPECT_THROW(config->LoadFromStream(&closed), EReadError);
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, QStringLiteral("Z\u00FC"));
    EXPECT_EQ(config->INIFile()->ReadString("Main", "Name", ""), QStringLiteral("Z\u00FC"));
}

TEST_F(ConfigTest, TracingChangesNoResult)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Broken", ConfigClassOf<TFailingSetup>());
    // Switched on before the container exists, so that making it, loading and saving all run
    // traced. The failures and the value already loaded have to be the same as without tracing.
    TracingOn = true;
    TConfig* config = GetConfig();
    EXPECT_THROW(LoadText(*config, "[Main]\r\nName=Traced\r\n"), EConvertError);
    EXPECT_EQ(GetConfigAs<TTestSystemSetup>("System")->Name, "Traced");
    EXPECT_THROW(Saved(*config), EConvertError);
    TracingOn = false;
}

TEST_F(ConfigTest, ObjectsGetTheMachineIniFile)
{
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    // No provider is installed yet, so there is no machine file. The container is freed before one
    // is set, so the objects checked next are made with the provider in place.
    EXPECT_EQ(GetConfig()->GetBaseConfig("System")->FileINIFile(), nullptr);
    FreeConfig();

    TMemIniFile machine;
    TConfig::SetMachineINIFileProvider([&machine] { return &machine; });
    RegisterSetupClass("System", ConfigClassOf<TTestSystemSetup>());
    RegisterSetupClass("Tools", ConfigClassOf<TTestToolsSetup>());
    EXPECT_EQ(GetConfig()->GetBaseConfig("System")->FileINIFile(), &machine);
    LoadText(*GetConfig(), QByteArray());
    EXPECT_EQ(GetConfig()->GetBaseConfig("Tools")->FileINIFile(), &machine);
}

TEST_F(ConfigTest, ClassesThatCannotBeMadeAreRefusedAtRegistration)
{
    // Only the name is filled in and nothing tells how to make an object; this has to be noticed
    // at registration, not at the first lookup.
    TBaseConfigClass none;
    none.ClassName = "TNothing";
    EXPECT_THROW(RegisterSetupClass("Nothing", none), EInvalidOperation);
    // GetConfig() also creates the container here, so the second attempt below tests the refusal
    // with a container present.
    EXPECT_EQ(GetConfig()->Configs().Count(), 0);
    EXPECT_THROW(RegisterSetupClass("Nothing", none), EInvalidOperation);   // with the container
    EXPECT_EQ(GetConfig()->Configs().Count(), 0);
    EXPECT_EQ(GetConfig()->GetBaseConfig("Nothing"), nullptr);
}

TEST_F(ConfigTest, AssignCopiesRegistrationsWithoutInstances)
{
    TMemIniFile text;
    TConfigClasses source;
    source.Add("System", ConfigClassOf<TTestSystemSetup>());
    source.Add("Tools", ConfigClassOf<TTestToolsSetup>());
    source.SetDBINIFile(&text);
    // Asking for Config() makes the source's object. Without that, the later check that the copy
    // has no instance would prove little.
    ASSERT_NE(source[0]->Config(), nullptr);

    TConfigClasses copy;
    // Assign has to replace the list, not add to it, so this entry must be gone afterwards.
    copy.Add("Old", ConfigClassOf<TFailingSetup>());
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0]->Name(), "System");
    EXPECT_TRUE(copy[1]->ConfigClass().SameClass(ConfigClassOf<TTestToolsSetup>()));
    EXPECT_FALSE(copy[0]->Initialized());
    EXPECT_EQ(copy[1]->DBINIFile(), &text);
    EXPECT_EQ(copy.Find("old"), nullptr);
}

TEST_F(ConfigTest, MessagesGoToTheInstalledHandler)
{
    QStringList shown;
    // Installing a handler returns the one in place before. That one is put back below, because
    // the lambda holds a reference to the local list.
    TShowMessageHandler before = SetShowMessageHandler([&shown](const QString& aText) { shown << aText; });
    ShowMessageText("one");
    TShowMessageHandler mine = SetShowMessageHandler(before);
    ShowMessageText("two");   // back to the previous handler
    EXPECT_EQ(shown, QStringList({"one"}));
    EXPECT_TRUE(static_cast<bool>(mine));
}

// ---------------------------------------------------------------- helpers

TEST(ConfigRegistry, MakerKeyIsOpenedAndCreatedInTheUsersHive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Redirects the user's hive to a temporary folder, so the test leaves the real registry alone.
    SetRegistryFolderOverride(HKEY_CURRENT_USER, dir.filePath("user"));
    {
        // The block ends this object before the value is read back through a separate one, so the
        // check does not depend on anything reg itself keeps.
        std::unique_ptr<TRegistry> reg = TBaseConfig::OpenMakerRegistryKey();
        ASSERT_TRUE(reg->HasCurrentKey());
        EXPECT_EQ(reg->RootKey(), HKEY_CURRENT_USER);
        EXPECT_EQ(reg->CurrentPath(), "Software\\Fenwold, Inc.");
        reg->WriteInteger("Probe", 1);
    }
    TRegistry check(KEY_READ);
    ASSERT_TRUE(check.OpenKeyReadOnly("\\Software\\Fenwold, Inc."));
    EXPECT_EQ(check.ReadInteger("Probe"), 1);
    SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
}

TEST(ConfigIniStreams, LoadRewindsOrReadsOnAndSaveWritesAtThePosition)
{
    const QByteArray first = "[First]\r\na=1\r\n\r\n";
    const QByteArray text = "[A]\r\nx=1\r\n\r\n";
    QBuffer stream;
    stream.setData(first + text);
    stream.open(QIODevice::ReadOnly);

    TMemIniFile ini;
    // Loading has to replace the content and not merge into it, so this section must not turn up
    // in the text compared below.
    ini.WriteString("Old", "k", "v");
    stream.seek(first.size());
    LoadINIFromStream(ini, stream);   // rewinds: both sections
    EXPECT_EQ(ini.ToAnsi(), first + text);

    stream.seek(first.size());
    LoadINIFromMemoryStream(stream, ini);   // from the position: the second only
    EXPECT_EQ(ini.ToAnsi(), text);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    out.write("XY");
    SaveINIToStream(ini, out);
    EXPECT_EQ(out.data(), "XY" + text);

    QBuffer closed;
    EXPECT_THROW(LoadINIFromStream(ini, closed), EReadError);
    EXPECT_THROW(SaveINIToStream(ini, closed), EWriteError);
    // Neither failed call may disturb the text that the INI object already holds.
    EXPECT_EQ(ini.ToAnsi(), text);
}

TEST(ConfigIniStreams, EraseSectionsContainingMatchesCaseSensitively)
{
    TMemIniFile ini;
    for (const char* s : {"Client1", "Other", "Client2", "client3", "MyClient"})
        ini.WriteString(s, "k", "v");
    EraseINISectionsContaining(ini, "");
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.size(), 5);

    EraseINISectionsContaining(ini, "Client");
    ini.ReadSections(sections);
    // The name may contain the text at any position, so MyClient goes together with Client1 and
    // Client2, while client3 stays because of its small letter.
    EXPECT_EQ(sections, QStringList({"Other", "client3"}));
}

}  // namespace
