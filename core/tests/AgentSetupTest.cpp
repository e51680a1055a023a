#include "core/AgentSetup.h"
#include "core/UiMessages.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString MakerKey = QStringLiteral("\\Software\\Fenwold, Inc.");
const QString AgentKey = MakerKey + QStringLiteral("\\Agent");

class AgentSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.path());
    }
    void TearDown() override
    {
        TAgentSetup::SetNameProvider({});
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }

    static void WriteAgentValues(const std::function<void(TRegistry&)>& aWrite)
    {
        TRegistry reg(KEY_ALL_ACCESS);
        ASSERT_TRUE(reg.OpenKey(AgentKey, true));
        aWrite(reg);
    }

    static void FillProfile(TAgentSetup& a)
    {
        a.SetRefNo("R-17");
        a.SetDesignations("CFP, ChFC");
        a.SetCompanyName("Lee Planning");
        a.SetAddress("Suite 5\r\n12 Main St + Annex 50%");
        a.SetCity("Salem");
        a.SetState("OR");
        a.SetZip("97301");
        a.SetPhone("503-555-0100");
        a.SetFax("503-555-0101");
        a.SetEMail("ann@example.com");
        a.SetBDName("North Securities");
        a.SetBDAddress("1 River Rd");
        a.SetBDPhone("800-555-0199");
        a.SetBDWebsite("https://north.example.com");
    }

    QTemporaryDir FDir;
};

TEST_F(AgentSetupTest, EmptyRegistryLoadsAnEmptyProfile)
{
    TAgentSetup a(nullptr);
    EXPECT_FALSE(a.Loaded());
    EXPECT_TRUE(a.UseFile());
    a.SetCity("Old");
    a.SetAgentID(12);
    a.Load();
    EXPECT_TRUE(a.Loaded());
    EXPECT_EQ(a.AgentID(), -1);
    for (const QString& v : {a.RefNo(), a.Designations(), a.CompanyName(), a.Address(), a.City(), a.State(), a.Zip(),
                             a.Phone(), a.Fax(), a.EMail(), a.BDName(), a.BDAddress(), a.BDPhone(), a.BDWebsite()})
        EXPECT_TRUE(v.isEmpty()) << v.toStdString();
}

TEST_F(AgentSetupTest, ProfileRoundTripsThroughTheAgentKey)
{
    TAgentSetup a(nullptr);
    FillProfile(a);
    TMemIniFile text;
    a.SaveSettings(text);
    EXPECT_TRUE(text.Text().isEmpty());   // nothing goes into the agent's settings text

    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(AgentKey));
    QStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names, QStringList({"RefNo", "Designations", "Carrier", "Address", "City", "State", "ZIP", "Phone",
                                  "Fax", "EMail", "BDName", "BDAddress", "BDPhone", "BDWebsite"}));
    for (const QString& name : names)
        EXPECT_EQ(reg.GetDataType(name), rdString) << name.toStdString();
    // The address is kept escaped: one line, blanks as '+', '+' and '%' as codes.
    const QString stored = reg.ReadString("Address");
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_FALSE(stored.contains(' '));
    EXPECT_TRUE(stored.contains("%2B"));
    EXPECT_TRUE(stored.contains("%25"));
    EXPECT_EQ(reg.ReadString("Carrier"), "Lee Planning");

    TAgentSetup b(nullptr);
    TMemIniFile ignored;
    ignored.SetText("[Agent]\r\nCity=Elsewhere");
    b.LoadSettings(ignored);
    EXPECT_EQ(b.RefNo(), "R-17");
    EXPECT_EQ(b.Designations(), "CFP, ChFC");
    EXPECT_EQ(b.CompanyName(), "Lee Planning");
    EXPECT_EQ(b.Address(), "Suite 5\r\n12 Main St + Annex 50%");
    EXPECT_EQ(b.City(), "Salem");
    EXPECT_EQ(b.State(), "OR");
    EXPECT_EQ(b.Zip(), "97301");
    EXPECT_EQ(b.Phone(), "503-555-0100");
    EXPECT_EQ(b.Fax(), "503-555-0101");
    EXPECT_EQ(b.EMail(), "ann@example.com");
    EXPECT_EQ(b.BDName(), "North Securities");
    EXPECT_EQ(b.BDAddress(), "1 River Rd");
    EXPECT_EQ(b.BDPhone(), "800-555-0199");
    EXPECT_EQ(b.BDWebsite(), "https://north.example.com");
}

TEST_F(AgentSetupTest, LoadedValuesAreTrimmedDecodedAndOfTextType)
{
    WriteAgentValues([](TRegistry& r) {
        r.WriteString("City", "  Salem ");
        r.WriteString("Address", "12+Main+St%0D%0ASuite+5+");   // written by an earlier save
        r.WriteInteger("Phone", 5550100);   // not text: reads as missing
        r.WriteBinaryData("Fax", QByteArray("\x01\x02", 2));
    });
    {
        // A value of the maker's key itself is not the agent's.
        TRegistry reg(KEY_ALL_ACCESS);
        ASSERT_TRUE(reg.OpenKey(MakerKey, true));
        reg.WriteString("State", "WA");
    }
    TAgentSetup a(nullptr);
    a.Load();
    EXPECT_EQ(a.City(), "Salem");
    EXPECT_EQ(a.Address(), "12 Main St\r\nSuite 5");
    EXPECT_EQ(a.Phone(), "");
    EXPECT_EQ(a.Fax(), "");
    EXPECT_EQ(a.State(), "");
}

TEST_F(AgentSetupTest, EMailSetterTrimsBlanks)
{
    TAgentSetup a(nullptr);
    a.SetEMail("  ann@example.com \t");
    EXPECT_EQ(a.EMail(), "ann@example.com");
}

TEST_F(AgentSetupTest, RegistryWriteErrorIsShownAndChangesNothingInMemory)
{
    const QString blocker = FDir.filePath("not-a-folder");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetRegistryFolderOverride(HKEY_CURRENT_USER, blocker);
    QStringList messages;
    TShowMessageHandler previous = SetShowMessageHandler([&](const QString& m) { messages << m; });
    TAgentSetup a(nullptr);
    FillProfile(a);
    EXPECT_NO_THROW(a.Save());
    SetShowMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("There was an exception writing Agent information to the registry. Error: "))
        << messages[0].toStdString();
    EXPECT_GT(messages[0].size(),
              QString("There was an exception writing Agent information to the registry. Error: ").size());
    EXPECT_EQ(a.City(), "Salem");
    EXPECT_EQ(a.Address(), "Suite 5\r\n12 Main St + Annex 50%");
}

TEST_F(AgentSetupTest, NamesComeFromTheInstalledProvider)
{
    TAgentSetup a(nullptr);
    EXPECT_EQ(a.Name(), "");
    EXPECT_EQ(a.FullName(), "");
    TAgentSetup::SetNameProvider([] { return TAgentName{" Ann ", "Lee "}; });
    EXPECT_EQ(a.FirstName(), " Ann ");
    EXPECT_EQ(a.GetName(), "Ann  Lee");   // the whole trimmed, inner blanks kept
}

struct DerivedCase
{
    const char* name;
    TAgentName agent;
    const char* designations;
    const char* address;
    const char* city;
    const char* state;
    const char* zip;
    const char* phone;
    const char* email;
    const char* fullName;
    const char* cityStateZip;
    const char* fullAddress;
    const char* fullAddressMultiLine;
    const char* fullAddressOneLine;
    const char* contact;
};

TEST_F(AgentSetupTest, DerivedTexts)
{
    const DerivedCase cases[] = {
        {"full profile", {"Ann", "Lee"}, " CFP ", "Suite 5\r\n12 Main St", "Salem", "OR", "97301", "503-555-0100",
         "ann@example.com", "Ann Lee, CFP", "Salem, OR  97301", "Suite 5\r\n12 Main St, Salem, OR  97301",
         "Suite 5\r\n12 Main St\r\nSalem, OR  97301", "Suite 5, 12 Main St, Salem, OR  97301",
         "Ann Lee, CFP\r\nSuite 5\r\n12 Main St\r\nSalem, OR  97301\r\n503-555-0100\r\nann@example.com"},
        {"no designations, no phone or e-mail", {"Ann", "Lee"}, "", "12 Main St", "Salem", "OR", "", "", "",
         "Ann Lee", "Salem, OR", "12 Main St, Salem, OR", "12 Main St\r\nSalem, OR", "12 Main St, Salem, OR",
         "Ann Lee\r\n12 Main St\r\nSalem, OR"},
        {"no address", {"Ann", "Lee"}, "", "", "Portland", "OR", "97201", "", "ann@example.com", "Ann Lee",
         "Portland, OR  97201", "Portland, OR  97201", "Portland, OR  97201", "Portland, OR  97201",
         "Ann Lee\r\nPortland, OR  97201\r\nann@example.com"},
        {"no city", {"Ann", "Lee"}, "", " 12 Main St ", "", "OR", "97301", "", "", "Ann Lee", "", "12 Main St",
         "12 Main St", "12 Main St", "Ann Lee\r\n12 Main St"},
        {"no name: designations alone are not a name", {"", ""}, "CFP", "", "", "", "", "555", "", "", "", "", "", "",
         "555"},
        {"address with bare line feeds", {"Ann", "Lee"}, "", "Suite 5\n12 Main St", "Salem", "", "", "", "",
         "Ann Lee", "Salem", "Suite 5\n12 Main St, Salem", "Suite 5\n12 Main St\r\nSalem",
         "Suite 5, 12 Main St, Salem", "Ann Lee\r\nSuite 5\n12 Main St\r\nSalem"},
    };
    for (const DerivedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAgentName agent = c.agent;
        TAgentSetup::SetNameProvider([agent] { return agent; });
        TAgentSetup a(nullptr);
        a.SetDesignations(c.designations);
        a.SetAddress(c.address);
        a.SetCity(c.city);
        a.SetState(c.state);
        a.SetZip(c.zip);
        a.SetPhone(c.phone);
        a.SetEMail(c.email);
        EXPECT_EQ(a.FullName(), c.fullName);
        EXPECT_EQ(a.CityStateZip(), c.cityStateZip);
        EXPECT_EQ(a.FullAddress(), c.fullAddress);
        EXPECT_EQ(a.FullAddressMultiLine(), c.fullAddressMultiLine);
        EXPECT_EQ(a.FullAddressOneLine(), c.fullAddressOneLine);
        EXPECT_EQ(a.NameAndContactInfoMultiLine(), c.contact);
    }
}

TEST_F(AgentSetupTest, SettingsFrameworkLoadsTheProfileFromTheRegistry)
{
    FreeConfig();
    RegisterSetupClass("Agents", ConfigClassOf<TAgentSetup>());
    WriteAgentValues([](TRegistry& r) { r.WriteString("RefNo", "R-9"); });
    GetConfig()->LoadFromStream(nullptr);
    auto* agent = GetConfigAs<TAgentSetup>("Agents");
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->UseFile());
    EXPECT_EQ(agent->RefNo(), "R-9");
    GetConfig()->SaveSettings();
    EXPECT_TRUE(GetConfig()->INIFile()->Text().isEmpty());
    FreeConfig();
}

}  // namespace
