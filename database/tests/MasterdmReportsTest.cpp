// The main data module's report pipelines on a real client database: their
// declared fields, the rows and values they answer, BeforePrint's print
// state and the disclaimer page PreparePrint builds.
#include "MasterdmTestSupport.h"

#include "core/AgentSetup.h"
#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"
#include "database/MasterdmReports.h"
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"
#include "platform/report/RTFPreparer.h"
#include "platform/report/ReportPipeline.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

class MasterdmReportsTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // The module with the "Reports" settings registered, as the program
        // has them.
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses({{QStringLiteral("Reports"), ConfigClassOf<TReportsSetup>()}});
        FDM = std::make_unique<TdmMaster>(*FDB);
        ASSERT_NE(FDM->AgentSetup(), nullptr);
        ASSERT_NE(Reports(), nullptr);
        // A logo file that does not exist: no logo unless a test makes one.
        FDM->Reports().SetReportLogoSource(FLogoDir.filePath("none.jpg"));
    }

    void TearDown() override
    {
        TAgentSetup::SetNameProvider({});
        GetReportVariables().Clear();
        MasterdmTest::TearDown();
    }

    TReportsSetup* Reports() { return dynamic_cast<TReportsSetup*>(FDM->ReportsSetup()); }
    TAgentSetup& Agent() { return *FDM->AgentSetup(); }
    TppDataPipeline& Pipe(const char* aName)
    {
        TppDataPipeline* p = FDM->FindPipeline(aName);
        EXPECT_NE(p, nullptr) << aName;
        return *p;
    }
    QVariant Value(const char* aPipeline, const QString& aField) { return Pipe(aPipeline).GetFieldValue(aField); }

    // Ann Lee with spouse Bob, an address and her e-mail, open in the module.
    int LoadAnnAndBob(bool aWithSpouse = true)
    {
        InsertClient("Zed", "Other");
        const int id = InsertClient("Ann", "Lee", aWithSpouse ? "Bob" : QString(), aWithSpouse ? "lee" : QString());
        Exec(QString("update ClientInfo set Address = '12 Elm St', City = 'Salem', State = 'OR', Zip = '97301', "
                     "HomePhone = '555-2222' where Client_Id = %1")
                 .arg(id));
        InsertPerson(id, csClient, "Email", "'ann@example.com'");
        if (aWithSpouse)
            InsertPerson(id, csSpouse, "Email", "'bob@example.com'");
        FDM->LoadFile(id);
        return id;
    }

    // The disclaimer page after PreparePrint with a custom text.
    QStringList PrepareCustom(const QString& aText)
    {
        Reports()->SetUseDefaultPageDisclaimer(false);
        Reports()->SetCustomPageDisclaimerText(StringToAnsi(aText));
        FDM->PreparePrint();
        return FDM->PageDisclaimer();
    }

    QTemporaryDir FLogoDir;
};

QStringList DeclaredNames(TppDataPipeline& aPipeline)
{
    return aPipeline.FieldNames();
}

}   // namespace

TEST_F(MasterdmReportsTest, EightPipelinesWithTheirDeclaredFields)
{
    const QStringList names = {"plMaster",     "plClient",       "plSpouse",      "plAgent",
                               "plPELXConfig", "plReportConfig", "plClientCover", "plReportDef"};
    const std::vector<TppDataPipeline*> all = FDM->Reports().Pipelines();
    ASSERT_EQ(all.size(), 8u);
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(all[static_cast<std::size_t>(i)]->UserName(), names[i]);
        EXPECT_EQ(FDM->FindPipeline(names[i].toUpper()), all[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(FDM->FindPipeline("plNothing"), nullptr);

    for (const char* jit : {"plAgent", "plPELXConfig", "plReportConfig", "plClientCover"})
        EXPECT_EQ(Pipe(jit).RecordCount(), 99999999) << jit;
    EXPECT_EQ(Pipe("plReportDef").RecordCount(), 1);

    TppDataPipeline& agent = Pipe("plAgent");
    EXPECT_EQ(DeclaredNames(agent), QStringList({"AGENT_ID",
                                                 "FIRST_NAME",
                                                 "LAST_NAME",
                                                 "REFNO",
                                                 "CARRIER",
                                                 "ADDRESS",
                                                 "CITY",
                                                 "STATE",
                                                 "ZIP",
                                                 "EMAIL",
                                                 "PHONE",
                                                 "FAX",
                                                 "SETTINGS",
                                                 "CityStateZip",
                                                 "FullName",
                                                 "PhoneDescrip",
                                                 "FaxDescrip",
                                                 "FullAddress",
                                                 "NameAndContactInfo",
                                                 "PhoneInfo",
                                                 "FullAddressMultiLine",
                                                 "FullAddressOneLine",
                                                 "AdvisorTitle",
                                                 "AdvisorLicenseID",
                                                 "DBA",
                                                 "HarwickCoverFooter"}));
    const TppField id = agent.Field(agent.IndexOfField("AGENT_ID"));
    EXPECT_EQ(id.DataType, dtInteger);
    EXPECT_EQ(id.Alignment, faRightJustify);
    const TppField settings = agent.Field(agent.IndexOfField("SETTINGS"));
    EXPECT_EQ(settings.DataType, dtMemo);
    EXPECT_FALSE(settings.Searchable);
    EXPECT_FALSE(settings.Sortable);
    const QList<QPair<QString, int>> lengths = {
        {"FIRST_NAME", 50}, {"REFNO", 20}, {"CARRIER", 40},       {"STATE", 2},     {"ZIP", 10},
        {"EMAIL", 50},      {"PHONE", 20}, {"CityStateZip", 100}, {"FullName", 50}, {"FullAddressOneLine", 10}};
    for (const auto& l : lengths)
        EXPECT_EQ(agent.Field(agent.IndexOfField(l.first)).FieldLength, l.second) << l.first.toStdString();
    for (const char* memo :
         {"FullAddress", "NameAndContactInfo", "PhoneInfo", "FullAddressMultiLine", "HarwickCoverFooter"})
        EXPECT_EQ(agent.Field(agent.IndexOfField(memo)).DataType, dtMemo) << memo;
    for (int i = 0; i < agent.FieldCount(); ++i)
        EXPECT_EQ(agent.Field(i).Visible, i < 22) << agent.Field(i).FieldName.toStdString();

    EXPECT_EQ(DeclaredNames(Pipe("plPELXConfig")),
              QStringList({"Circular230Disclosure", "GeneralDisclaimer", "CoverFooter", "ShowCoverFooter",
                           "FooterNotation", "ReportPrintDateTime", "DisclaimerRefNo", "ReportCaption"}));
    EXPECT_EQ(
        DeclaredNames(Pipe("plReportConfig")),
        QStringList({"CS_ID", "ReportTitleColor", "PrimaryHeaderFontColor", "PrimaryHeaderBackColor",
                     "SecondaryHeaderFontColor", "SecondaryHeaderBackColor", "TertiaryHeaderFontColor",
                     "TertiaryHeaderBackColor", "LineColor", "DataBackColor", "DataFontColor", "RowAltColor",
                     "ReportSubTitleColor", "InternalLine", "ExternalLine", "PageDisclaimer", "PageDisclaimerHeader"}));
    EXPECT_EQ(DeclaredNames(Pipe("plClientCover")),
              QStringList({"ClientAndSpouseName", "FullAddress", "EMail", "HomePhone", "ClientEmployer"}));
    EXPECT_EQ(DeclaredNames(Pipe("plReportDef")), QStringList({"CaptionFontColor",
                                                               "CaptionLineColor",
                                                               "TitleFontColor",
                                                               "TitleLineColor",
                                                               "HeaderFontColor",
                                                               "SubHeaderFontColor",
                                                               "TeriaryFontColor",
                                                               "VertLineColor",
                                                               "HorzLineColor",
                                                               "FooterLineColor",
                                                               "FooterFontColor",
                                                               "ShadePrimaryColor",
                                                               "ShadeSecondaryColor",
                                                               "GridGroupHeaderFontColor",
                                                               "GridHeaderFontColor",
                                                               "GridAltRowBackColor",
                                                               "TeriaryGradiantStartColor",
                                                               "FooterContinuePos",
                                                               "TitleBottomOffset",
                                                               "ContentBtmOffset",
                                                               "HorzLineBtmOffset",
                                                               "HeaderFooterHMargin",
                                                               "HasBranding",
                                                               "FooterShowContinue",
                                                               "ReportBranding",
                                                               "FooterNotation1",
                                                               "FooterNotation2",
                                                               "Copyright"}));

    // Types of the other pipelines; every field declares length 10.
    const QList<QPair<QString, TppDataType>> types = {
        {"plPELXConfig.GeneralDisclaimer", dtMemo},
        {"plPELXConfig.ShowCoverFooter", dtBoolean},
        {"plPELXConfig.FooterNotation", dtMemo},
        {"plPELXConfig.ReportCaption", dtString},
        {"plReportConfig.CS_ID", dtInteger},
        {"plReportConfig.ReportSubTitleColor", dtInteger},
        {"plReportConfig.ExternalLine", dtBoolean},
        {"plReportConfig.PageDisclaimer", dtMemo},
        {"plReportConfig.PageDisclaimerHeader", dtString},
        {"plClientCover.FullAddress", dtMemo},
        {"plReportDef.FooterContinuePos", dtInteger},
        {"plReportDef.HeaderFooterHMargin", dtSingle},
        {"plReportDef.HasBranding", dtBoolean},
        {"plReportDef.ReportBranding", dtGraphic},
        {"plReportDef.Copyright", dtString},
    };
    for (const auto& t : types)
    {
        const QStringList parts = t.first.split('.');
        TppDataPipeline& p = Pipe(parts[0].toLatin1().constData());
        EXPECT_EQ(p.Field(p.IndexOfField(parts[1])).DataType, t.second) << t.first.toStdString();
    }
    for (const char* name : {"plPELXConfig", "plReportConfig", "plClientCover", "plReportDef"})
        for (int i = 0; i < Pipe(name).FieldCount(); ++i)
            EXPECT_EQ(Pipe(name).Field(i).FieldLength, 10) << name << i;
    TppDataPipeline& cover = Pipe("plClientCover");
    EXPECT_EQ(cover.Field(cover.IndexOfField("EMail")).Tag, 1);
    EXPECT_EQ(cover.Field(cover.IndexOfField("ClientEmployer")).Tag, 2);
    EXPECT_EQ(cover.Field(cover.IndexOfField("HomePhone")).Tag, 0);
}

TEST_F(MasterdmReportsTest, DataSetPipelinesShowTheOpenRowsAndNeverOpenTheirDataSets)
{
    // Closed data sets: nothing, and still closed.
    for (const char* name : {"plMaster", "plClient", "plSpouse"})
    {
        EXPECT_EQ(Pipe(name).RecordCount(), 0) << name;
        EXPECT_EQ(Pipe(name).FieldCount(), 0) << name;
        Pipe(name).First();
        EXPECT_TRUE(Pipe(name).Eof()) << name;
    }
    EXPECT_FALSE(FDM->dsqMaster().Active());
    EXPECT_FALSE(FDM->dsqClient().Active());

    const int id = LoadAnnAndBob();
    ASSERT_GE(FDM->dsqMaster().RecordCount(), 2);   // the master reads the whole table
    const int row = FDM->dsqMaster().RecNo();
    TppDataPipeline& master = Pipe("plMaster");
    EXPECT_EQ(master.RecordCount(), 1);
    master.First();
    ASSERT_FALSE(master.Eof());
    EXPECT_EQ(master.GetFieldValue("Client_Id").toInt(), id);
    EXPECT_EQ(master.GetFieldValue("FIRSTNAME").toString(), "Ann");
    EXPECT_EQ(master.GetFieldValue("ClientAndSpouseName").toString(), "Ann and Bob Lee");
    EXPECT_EQ(master.GetFieldValue("CityStateZip").toString(), FDM->dsqMaster().FieldByName("CityStateZip").AsString());
    const TppField clientId = master.Field(master.IndexOfField("Client_Id"));
    EXPECT_EQ(clientId.DataType, dtInteger);
    EXPECT_EQ(clientId.Alignment, faRightJustify);
    EXPECT_EQ(master.Field(master.IndexOfField("FirstName")).DataType, dtString);
    EXPECT_GT(master.Field(master.IndexOfField("FirstName")).FieldLength, 0);
    EXPECT_EQ(master.Field(master.IndexOfField("Created_DateTime")).DataType, dtDateTime);
    EXPECT_EQ(master.Field(master.IndexOfField("FullName")).FieldLength, 60);
    master.Next();
    EXPECT_TRUE(master.Eof());
    EXPECT_EQ(FDM->dsqMaster().RecNo(), row);   // the data set did not move

    TppDataPipeline& client = Pipe("plClient");
    client.First();
    EXPECT_EQ(client.GetFieldValue("Email").toString(), "ann@example.com");
    EXPECT_EQ(client.GetFieldValue("FullName").toString(), "Ann Lee");
    TppDataPipeline& spouse = Pipe("plSpouse");
    spouse.First();
    EXPECT_EQ(spouse.RecordCount(), 1);
    EXPECT_EQ(spouse.GetFieldValue("Email").toString(), "bob@example.com");
    EXPECT_EQ(spouse.GetFieldValue("Person_Type_Id").toInt(), 1);
}

TEST_F(MasterdmReportsTest, ClientWithoutSpouseHasNoSpouseRecord)
{
    LoadAnnAndBob(false);
    EXPECT_EQ(Pipe("plSpouse").RecordCount(), 0);
    Pipe("plSpouse").First();
    EXPECT_TRUE(Pipe("plSpouse").Eof());
    EXPECT_FALSE(Pipe("plSpouse").GetFieldValue("Email").isValid());
    EXPECT_EQ(Pipe("plClient").RecordCount(), 1);
}

TEST_F(MasterdmReportsTest, AgentFieldValues)
{
    TAgentSetup::SetNameProvider([] { return TAgentName{"Pat", "Doe"}; });
    TAgentSetup& a = Agent();
    a.SetDesignations("CFP");
    a.SetCompanyName("Doe Planning");
    a.SetAddress("12 Main St\r\nSuite 4");
    a.SetCity("Salem");
    a.SetState("OR");
    a.SetZip("97301");
    a.SetPhone("555-1234");
    a.SetFax("555-9876");
    a.SetEMail("pat@example.com");

    const QList<QPair<QString, QVariant>> cases = {
        {"FirstName", "Pat"},
        {"LASTNAME", "Doe"},
        {"FullName", "Pat Doe, CFP"},
        {"Carrier", "Doe Planning"},
        {"CARRIER", "Doe Planning"},
        {"ADDRESS", "12 Main St\r\nSuite 4"},
        {"CITY", "Salem"},
        {"State", "OR"},
        {"ZIP", "97301"},
        {"PHONE", "555-1234"},
        {"Fax", "555-9876"},
        {"EMAIL", "pat@example.com"},
        {"CityStateZip", a.CityStateZip()},
        {"FullAddress", a.FullAddress()},
        {"FullAddressMultiLine", a.FullAddressMultiLine()},
        {"FullAddressOneLine", a.FullAddressOneLine()},
        {"NameAndContactInfo", a.NameAndContactInfoMultiLine()},
        {"PhoneDescrip", "p: 555-1234"},
        {"FaxDescrip", "f: 555-9876"},
        {"AdvisorTitle", QVariant()},
        {"AdvisorLicenseID", QVariant()},
        {"DBA", QVariant()},
        {"HarwickCoverFooter", QVariant()},
        // Declared fields no handler knows answer with the error text.
        {"AGENT_ID", "plAgent:ERROR: AGENT_ID"},
        {"FIRST_NAME", "plAgent:ERROR: FIRST_NAME"},
        {"LAST_NAME", "plAgent:ERROR: LAST_NAME"},
        {"REFNO", "plAgent:ERROR: REFNO"},
        {"SETTINGS", "plAgent:ERROR: SETTINGS"},
        {"Whatever", "plAgent:ERROR: Whatever"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value("plAgent", c.first), c.second) << c.first.toStdString();
    EXPECT_EQ(Value("plAgent", "FullAddressOneLine").toString(), "12 Main St, Suite 4, Salem, OR  97301");
    EXPECT_TRUE(Pipe("plAgent").GetFieldAsPicture("FullName").isNull());

    a.SetPhone("  ");
    a.SetFax("");
    const QVariant phone = Value("plAgent", "PhoneDescrip");
    EXPECT_TRUE(phone.isValid());
    EXPECT_EQ(phone.toString(), "");
    EXPECT_EQ(Value("plAgent", "FaxDescrip").toString(), "");
}

TEST_F(MasterdmReportsTest, PhoneInfoShowsTheFaxOnlyWhenTheCoverHasIt)
{
    struct
    {
        const char* Phone;
        const char* Fax;
        bool CoverHasFax;
        QVariant Expected;
    } cases[] = {
        {"555-1234", "555-9876", true, "p: 555-1234\r\nf: 555-9876"},
        {"555-1234", "555-9876", false, "555-1234"},
        {"555-1234", "  ", true, "555-1234"},
        {"", "555-9876", true, "f: 555-9876"},
        {" ", "555-9876", false, QVariant()},
        {"", "", true, QVariant()},
    };
    for (const auto& c : cases)
    {
        Agent().SetPhone(c.Phone);
        Agent().SetFax(c.Fax);
        Reports()->SetCoverHasFaxNumber(c.CoverHasFax);
        EXPECT_EQ(Value("plAgent", "PhoneInfo"), c.Expected) << c.Phone << "|" << c.Fax << "|" << c.CoverHasFax;
    }
}

TEST_F(MasterdmReportsTest, ConfigFieldValuesAndTheDisclaimerEvent)
{
    FDM->SetReportCaption("Retirement Income Plan");
    EXPECT_EQ(Value("plPELXConfig", "reportcaption").toString(), "Retirement Income Plan");
    for (const char* empty : {"Circular230Disclosure", "GeneralDisclaimer", "CoverFooter"})
    {
        const QVariant v = Value("plPELXConfig", empty);
        EXPECT_TRUE(v.isValid()) << empty;
        EXPECT_EQ(v.toString(), "") << empty;
    }
    EXPECT_EQ(Value("plPELXConfig", "ShowCoverFooter"), QVariant(false));
    EXPECT_EQ(Value("plPELXConfig", "FooterNotation").toString(), "**** REASSIGN **** ");
    EXPECT_EQ(Value("plPELXConfig", "ReportPrintDateTime").toString(), "****No Used Any More****");
    EXPECT_FALSE(Value("plPELXConfig", "DisclaimerRefNo").isValid());
    EXPECT_FALSE(Value("plPELXConfig", "Other").isValid());

    TdmMaster* sender = nullptr;
    QString asked;
    FDM->OnGetDisclaimerPageFieldValue = [&](TdmMaster* aSender, const QString& aName) -> QVariant {
        sender = aSender;
        asked = aName;
        return "unassigned";
    };
    EXPECT_EQ(Value("plPELXConfig", "DisclaimerRefNo").toString(), "unassigned");
    EXPECT_EQ(sender, FDM.get());
    EXPECT_EQ(asked, "DisclaimerRefNo");

    // plReportConfig answers only the disclaimer page and its header.
    for (const char* name : {"CS_ID", "ReportTitleColor", "InternalLine", "Other"})
        EXPECT_FALSE(Value("plReportConfig", name).isValid()) << name;
    EXPECT_EQ(Value("plReportConfig", "PageDisclaimerHeader").toString(), "Disclaimer");
    Reports()->SetCustomPageDisclaimerHeader("Important Notice");
    EXPECT_EQ(Value("plReportConfig", "PageDisclaimerHeader").toString(), "Disclaimer");
    Reports()->SetUseDefaultPageDisclaimer(false);
    EXPECT_EQ(Value("plReportConfig", "PageDisclaimerHeader").toString(), "Important Notice");
}

TEST_F(MasterdmReportsTest, CoverFieldsFromTheEventElseFromTheClientsRows)
{
    LoadAnnAndBob();
    const QList<QPair<QString, QVariant>> fromRows = {
        {"ClientAndSpouseName", "Ann and Bob Lee"},
        {"FullAddress", FDM->FullAddress()},
        {"HomePhone", "555-2222"},
        {"EMail", "ann@example.com"},     // the client's person row
        {"ClientEmployer", QVariant()},   // only the printing form knows it
        {"Unknown", QVariant()},
    };
    for (const auto& c : fromRows)
        EXPECT_EQ(Value("plClientCover", c.first), c.second) << c.first.toStdString();

    QStringList asked;
    FDM->OnGetCoverPageFieldValue = [&](TdmMaster*, const QString& aName) -> QVariant {
        asked << aName;
        if (aName == "ClientEmployer")
            return "Acme Corp";
        if (aName == "HomePhone")
            return "555-0000";
        return QVariant();
    };
    EXPECT_EQ(Value("plClientCover", "ClientEmployer").toString(), "Acme Corp");
    EXPECT_EQ(Value("plClientCover", "HomePhone").toString(), "555-0000");
    EXPECT_EQ(Value("plClientCover", "EMail").toString(), "ann@example.com");
    EXPECT_EQ(asked, QStringList({"ClientEmployer", "HomePhone", "EMail"}));
}

TEST_F(MasterdmReportsTest, BeforePrintRefreshesThePrintState)
{
    LoadAnnAndBob();
    FDM->SetReportCaption("Old caption");
    FDM->SetReportFooterNotation2("old note");
    GetReportVariables().GetByName("Anything")->SetValue(1);
    // A pending edit of the client's row is posted.
    FDM->dsqClient().Edit();
    FDM->dsqClient().FieldByName("Email").SetAsString("new@example.com");
    Reports()->SetFooterShowContinue(true);
    Reports()->SetFooterContinueLocation(rfcpRight);

    FDM->BeforePrint();
    EXPECT_EQ(FDM->ReportCaption(), "");
    EXPECT_EQ(Value("plPELXConfig", "ReportCaption").toString(), "");
    EXPECT_EQ(FDM->dsqClient().State(), dsBrowse);
    EXPECT_EQ(MasterdmTest::Value(
                  QString("select Email from PersonInfo where Person_Id = %1").arg(FDM->GetPersonID(csClient)))
                  .toString(),
              "new@example.com");
    EXPECT_EQ(GetReportVariables().Count(), 0);
    EXPECT_EQ(FDM->Reports().ReportDef(), BuiltInReportDef(rdbDeepBlue));

    const QList<QPair<QString, QVariant>> cases = {
        {"CaptionFontColor", 0xA87345},
        {"TitleFontColor", 0x5C8A45},
        {"FooterFontColor", 0x714E2F},
        {"GridGroupHeaderFontColor", 0x6C5858},
        {"TeriaryGradiantStartColor", 0xE8E5E1},
        {"TitleBottomOffset", 0.075f},
        {"ContentBtmOffset", 0.025f},
        {"HorzLineBtmOffset", 0.075f},
        {"HeaderFooterHMargin", 0.2f},
        {"FooterNotation1", "Report is incomplete without attached disclaimer."},
        {"FooterNotation2", ""},
        {"HasBranding", false},
        {"FooterShowContinue", true},
        {"FooterContinuePos", 1},
        {"ReportBranding", QVariant()},
        {"Other", QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value("plReportDef", c.first), c.second) << c.first.toStdString();
    EXPECT_FALSE(Value("plReportDef", "Copyright").toString().isEmpty());
    EXPECT_TRUE(Pipe("plReportDef").GetFieldAsPicture("ReportBranding").isNull());

    FDM->SetReportCaption("Set by the caller");
    EXPECT_EQ(Value("plPELXConfig", "ReportCaption").toString(), "Set by the caller");
    Reports()->SetFooterContinueLocation(rfcpLeft);
    EXPECT_EQ(Value("plReportDef", "FooterContinuePos"), QVariant(0));
}

TEST_F(MasterdmReportsTest, LogoIsLoadedWhenPresentAndReadable)
{
    const QString path = FLogoDir.filePath("logo.jpg");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(path, "JPEG"));
    FDM->Reports().SetReportLogoSource(path);
    FDM->BeforePrint();
    EXPECT_EQ(Value("plReportDef", "HasBranding"), QVariant(true));
    EXPECT_EQ(Pipe("plReportDef").GetFieldAsPicture("ReportBranding").size(), QSize(40, 20));
    EXPECT_TRUE(Pipe("plReportDef").GetFieldAsPicture("Copyright").isNull());

    // An empty or damaged resource leaves no logo.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all")})
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        FDM->BeforePrint();
        EXPECT_EQ(Value("plReportDef", "HasBranding"), QVariant(false)) << bytes.constData();
        EXPECT_TRUE(Pipe("plReportDef").GetFieldAsPicture("ReportBranding").isNull());
    }
    // The program's own resource name when nothing else is set.
    EXPECT_EQ(TdmMasterReports::ReportLogoResource, ":/REPORTLOGOTOPRIGHT");
}

TEST_F(MasterdmReportsTest, PreparePrintWithTheBuiltInDisclaimer)
{
    Agent().SetBDName("Acme Securities");
    Agent().SetBDPhone("800-555-0100");
    Agent().SetBDWebsite("www.acme.example");
    Agent().SetBDAddress("1 Market Plaza, Springfield, IL  62701");
    FDM->PreparePrint();
    const QString page = Value("plReportConfig", "PageDisclaimer").toString();
    EXPECT_EQ(page, JoinTextLines(FDM->PageDisclaimer()));
    ASSERT_TRUE(page.startsWith("{\\rtf1"));
    const QString plain = RTFToPlainText(page);
    EXPECT_FALSE(plain.contains('%'));
    EXPECT_FALSE(plain.contains('<'));
    EXPECT_TRUE(plain.startsWith("This report was prepared with PELX, retirement planning software licensed by Fenwold, Inc.")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("neither Acme Securities nor its representatives give legal or tax advice"));
    EXPECT_TRUE(plain.contains("by calling 800-555-0100 or at www.acme.example."));
    EXPECT_TRUE(plain.contains("executive office is located at 1 Market Plaza, Springfield, IL  62701"));
    // The default font's size, a bold paragraph and the underlined web site.
    EXPECT_TRUE(page.contains("\\fs16"));
    EXPECT_TRUE(page.contains("\\b "));
    EXPECT_TRUE(page.contains("\\ul www.acme.example"));
    EXPECT_EQ(Value("plReportConfig", "PageDisclaimerHeader").toString(), "Disclaimer");
}

TEST_F(MasterdmReportsTest, BuiltInDisclaimerCoversItsPoints)
{
    const QString& text = TdmMasterReports::DefaultPageDisclaimer();
    EXPECT_TRUE(text.startsWith("<%DefaultFont%>"));
    EXPECT_GT(text.size(), 4000);
    EXPECT_LT(text.size(), 5500);
    // Paragraphs separated by blank lines.
    EXPECT_GE(text.count("\r\n\r\n"), 9);
    // One product name: the long name's variable stays defined for agents'
    // own texts, the default names the product once.
    EXPECT_FALSE(text.contains("%PELX_LONG%"));
    for (const char* variable : {"%PELX%", "%BrokerDealer%", "%BDPhone%", "%BDWebSite%", "%BDAddress%"})
        EXPECT_TRUE(text.contains(variable)) << variable;
    EXPECT_TRUE(text.contains("<underline>%BDWebSite%</underline>"));
    // The last paragraph names the broker-dealer's office and phone.
    const QString last = text.split("\r\n\r\n").last();
    EXPECT_TRUE(last.contains("%BDAddress%"));
    EXPECT_TRUE(last.contains("%BDPhone%"));
}

TEST_F(MasterdmReportsTest, PreparePrintChoosesTheDisclaimerSource)
{
    Agent().SetBDPhone("800-555-0100");
    // Do not show: nothing, whatever the other settings say.
    for (bool useDefault : {true, false})
    {
        Reports()->SetDisclaimerPageInclusion(dpoDoNotShow);
        Reports()->SetUseDefaultPageDisclaimer(useDefault);
        Reports()->SetCustomPageDisclaimerText("Custom text");
        FDM->PageDisclaimer() << "left over";
        FDM->PreparePrint();
        EXPECT_TRUE(FDM->PageDisclaimer().isEmpty());
        EXPECT_EQ(Value("plReportConfig", "PageDisclaimer").toString(), "");
    }

    // The custom text, its variables replaced; without tags it stays plain.
    Reports()->SetDisclaimerPageInclusion(dpoOptional);
    EXPECT_EQ(PrepareCustom("Custom line one\r\nCall %BDPhone% today"),
              QStringList({"Custom line one", "Call 800-555-0100 today"}));
    EXPECT_EQ(Value("plReportConfig", "PageDisclaimer").toString(), "Custom line one\r\nCall 800-555-0100 today\r\n");
    // With tags it becomes rich text.
    const QString rich = JoinTextLines(PrepareCustom(QString::fromUtf8("<bold>Caf\u00e9</bold> %BDPhone%")));
    EXPECT_TRUE(rich.startsWith("{\\rtf1"));
    EXPECT_TRUE(rich.contains("Caf\\'e9"));
    EXPECT_EQ(RTFToPlainText(rich).trimmed(), QString::fromUtf8("Caf\u00e9 800-555-0100"));
    // An empty custom text leaves the page empty.
    EXPECT_TRUE(PrepareCustom("").isEmpty());
}

TEST_F(MasterdmReportsTest, BrokerDealerVariablesAndTheirFallbacks)
{
    const QString probe = "%BrokerDealer%|%BDAddress%|%BDPhone%|%BDWebSite%";
    struct
    {
        const char* BDName;
        const char* Company;
        const char* BDAddress;
        const char* Address;
        const char* City;
        const char* State;
        const char* Zip;
        const char* BDPhone;
        const char* Phone;
        const char* BDWebsite;
        QStringList Expected;
    } cases[] = {
        {"Acme BD",
         "Doe Planning",
         "1 Plaza, Austin, TX  73301",
         "",
         "",
         "",
         "",
         "800-1",
         "555-1",
         "acme.example",
         {"Acme BD|1 Plaza, Austin, TX  73301|800-1|acme.example"}},
        {"",
         "Doe Planning",
         "",
         "  12 Main St  ",
         "Salem",
         "OR",
         "97301",
         "",
         "555-1",
         "",
         {"Doe Planning|12 Main St, Salem, OR  97301|555-1|N/A"}},
        {"", "", "", "12 Main St", "Salem", "OR", "", "", "", "", {"N/A|N/A|N/A|N/A"}},
        {"", "", "", "", "Salem", "OR", "97301", "", "", "", {"N/A|N/A|N/A|N/A"}},
        // The street's carriage returns become ", "; its line feeds stay.
        {"",
         "",
         "",
         "12 Main St\r\nSuite 4",
         "Salem",
         "OR",
         "97301",
         "",
         "",
         "",
         {"N/A|12 Main St, ", "Suite 4, Salem, OR  97301|N/A|N/A"}},
    };
    for (const auto& c : cases)
    {
        TAgentSetup& a = Agent();
        a.SetBDName(c.BDName);
        a.SetCompanyName(c.Company);
        a.SetBDAddress(c.BDAddress);
        a.SetAddress(c.Address);
        a.SetCity(c.City);
        a.SetState(c.State);
        a.SetZip(c.Zip);
        a.SetBDPhone(c.BDPhone);
        a.SetPhone(c.Phone);
        a.SetBDWebsite(c.BDWebsite);
        EXPECT_EQ(PrepareCustom(probe), c.Expected) << c.Address;
    }
}

namespace {

// The settings of one case: which disclaimer prints and which of the firm's
// fields the agent filled.
struct TMissingFieldsCase
{
    const char* Name;
    TDisclaimerPageOption Inclusion;
    const char* CustomText;   // null: the built-in page
    const char* BDName;
    const char* Company;
    const char* Phone;
    const char* Website;
    QStringList Missing;
};

}   // namespace

// What the print window names before a disclaimer says "N/A": the firm's
// fields its page uses that the profile leaves empty, after the profile's
// fall-backs (the company for the broker-dealer, the office's address and
// phone).
TEST_F(MasterdmReportsTest, MissingDisclaimerFieldsAreThoseThePrintedPageWouldFillWithNA)
{
    const TMissingFieldsCase cases[] = {
        {"NothingEntered",
         dpoOptional,
         nullptr,
         "",
         "",
         "",
         "",
         {"Broker Dealer Name", "Address", "Phone Number", "Website"}},
        {"CompanyAndPhoneFallBack", dpoOptional, nullptr, "", "Lee Planning", "555-0100", "", {"Address", "Website"}},
        {"BrokerDealerComplete", dpoRequired, nullptr, "Acme", "", "", "www.acme.example", {"Address", "Phone Number"}},
        {"NoPagePrinted", dpoDoNotShow, nullptr, "", "", "", "", {}},
        {"CustomTextUsesOnlyThePhone", dpoOptional, "Call %BDPhone% today", "", "", "", "", {"Phone Number"}},
        {"CustomTextWithoutVariables", dpoOptional, "Plain words", "", "", "", "", {}},
    };
    for (const TMissingFieldsCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Reports()->SetDisclaimerPageInclusion(c.Inclusion);
        Reports()->SetUseDefaultPageDisclaimer(c.CustomText == nullptr);
        Reports()->SetCustomPageDisclaimerText(c.CustomText ? StringToAnsi(c.CustomText) : QByteArray());
        Agent().SetBDName(c.BDName);
        Agent().SetCompanyName(c.Company);
        Agent().SetPhone(c.Phone);
        Agent().SetBDWebsite(c.Website);
        EXPECT_EQ(TdmMasterReports::MissingDisclaimerFields(Agent(), Reports()), c.Missing);
    }
    // With every field given, nothing is missing and no "N/A" prints.
    Reports()->SetDisclaimerPageInclusion(dpoOptional);
    Reports()->SetUseDefaultPageDisclaimer(true);
    Agent().SetBDName("Acme Securities");
    Agent().SetBDAddress("1 Market Plaza, Springfield, IL  62701");
    Agent().SetBDPhone("800-555-0100");
    Agent().SetBDWebsite("www.acme.example");
    EXPECT_EQ(TdmMasterReports::MissingDisclaimerFields(Agent(), Reports()), QStringList());
    FDM->PreparePrint();
    EXPECT_FALSE(RTFToPlainText(JoinTextLines(FDM->PageDisclaimer())).contains("N/A"));
}
