// The Roth conversion calculator's stored inputs: the INI text of the
// client's row, the agent's options, and the row itself on a copy of the
// baseline client database.
#include "DataModuleTestSupport.h"
#include "RothConversionTestSupport.h"

#include "calculators/RothConversionInfo.h"
#include "calculators/RothConversionSetup.h"
#include "calculators/RothConversiondm.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "database/DBRecord.h"

#include <gtest/gtest.h>

namespace {

// Every field compared, so that a value lost on the way names its field.
void ExpectSameRothInfo(const TRothConversionInfo& aActual, const TRothConversionInfo& aExpected)
{
    for (const TFieldDef& field : TRothConversionInfo::Fields())
        EXPECT_EQ(field.Get(&aActual).ToString(), field.Get(&aExpected).ToString()) << field.Name().toStdString();
}

}   // namespace

TEST(RothConversionInfo, ANewClientLoadsTheDefaults)
{
    // No row, a row whose Data is NULL (read as empty), and text that is no
    // INI text at all.
    for (const QString& text : {QString(), u"garbage without sections"_s})
    {
        SCOPED_TRACE(text.toStdString());
        const TRothConversionInfo info = ReadRothConversionInfo(text, 41, 3.5);
        EXPECT_EQ(info.ActValue, Currency(100000));
        EXPECT_EQ(info.NonDeduct, Currency());
        EXPECT_EQ(info.GrowthYears, 30);
        EXPECT_EQ(info.Method, rctpSingle);
        EXPECT_EQ(info.NumYears, 1);
        EXPECT_EQ(info.IRAROR, 7);
        EXPECT_EQ(info.RothROR, 7);
        EXPECT_EQ(info.NonQualROR, 5);
        EXPECT_EQ(info.PayTaxWithDist, rctpbNonQualified);
        EXPECT_FALSE(info.NoPenalty);
        EXPECT_TRUE(info.KnownAGI);
        EXPECT_EQ(info.AGI, Currency(100000));
        EXPECT_EQ(info.StateTaxBracket, 0);
        EXPECT_EQ(info.ConversionBracket, 25);
        EXPECT_EQ(info.PayoutTaxRate, 25);
        // The table chosen in the window and the agent's default raise.
        EXPECT_EQ(info.FedTaxTableID, 41);
        EXPECT_EQ(info.AGICOLA, 3.5);
    }
}

TEST(RothConversionInfo, TextKeepsEveryInputUnderItsSectionAndKey)
{
    TRothConversionInfo info;
    info.ActValue = Currency(250000.5);
    info.NonDeduct = Currency(12000);
    info.GrowthYears = 25;
    info.RothBonus = 4.5;
    info.Method = rctpAnnualAmt;
    info.NumYears = 4;
    info.AnnualAmount = Currency(30000);
    info.IRAROR = 6.25;
    info.RothROR = 6.5;
    info.NonQualROR = 4;
    info.PayTaxWithDist = rctpbIRADist;
    info.NoPenalty = true;
    info.KnownAGI = false;
    info.FedTaxTableID = 37;
    info.TierCOLA = 2;
    info.AGI = Currency(85000.75);
    info.AGICOLA = 3;
    info.StateTaxBracket = 6;
    info.ConversionBracket = 32;
    info.PayoutTaxRate = 28;
    const QString text = RothConversionInfoText(info);

    TMemIniFile ini;
    ini.SetText(text);
    struct Key
    {
        const char* Section;
        const char* Key;
        const char* Value;
    };
    const Key keys[] = {
        {"Main", "ActValue", "250000.5"},
        {"Main", "NonDeduct", "12000"},
        {"Main", "Growth Years", "25"},
        {"Main", "RothBonus", "4.5"},
        {"Conversion", "Method", "2"},
        {"Conversion", "NumYears", "4"},
        {"Conversion", "AnnualAmount", "30000"},
        {"RORs", "IRA", "6.25"},
        {"RORs", "Roth", "6.5"},
        {"RORs", "NonQualifed", "4"},
        {"Taxes", "PayTaxWithDist", "1"},
        {"Taxes", "NoPenalty", "1"},
        {"Taxes", "KnownAGI", "0"},
        {"Taxes", "FedTaxTableID", "37"},
        {"Taxes", "TierCOLA", "2"},
        {"Taxes", "AGI", "85000"},
        {"Taxes", "AGI_COLA", "3"},
        {"Taxes", "StateTaxBracket", "6"},
        {"Taxes", "ConversionBracket", "32"},
        {"Taxes", "PayoutTaxRate", "28"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(ini.ReadString(k.Section, k.Key, u"<missing>"_s), k.Value) << k.Section << "/" << k.Key;
    // Sections in the order first written, lines ended by CR LF.
    EXPECT_TRUE(text.startsWith(u"[Main]\r\nActValue=250000.5\r\n"_s));
    EXPECT_LT(text.indexOf(u"[Conversion]"_s), text.indexOf(u"[RORs]"_s));
    EXPECT_LT(text.indexOf(u"[RORs]"_s), text.indexOf(u"[Taxes]"_s));

    // Read back, only the AGI's cents are gone.
    TRothConversionInfo expected = info;
    expected.AGI = Currency(85000);
    ExpectSameRothInfo(ReadRothConversionInfo(text, 41, 9), expected);
}

// A stored text, in the order its keys have always been written, reads and
// writes back unchanged, byte for byte.
TEST(RothConversionInfo, AStoredTextIsWrittenBackUnchanged)
{
    const QString stored = u"[Main]\r\nActValue=250000.5\r\nNonDeduct=12000\r\nGrowth Years=25\r\nRothBonus=4.5\r\n\r\n"
                           "[Conversion]\r\nMethod=2\r\nNumYears=4\r\nAnnualAmount=30000.25\r\n\r\n"
                           "[RORs]\r\nIRA=6.25\r\nRoth=6.5\r\nNonQualifed=4\r\n\r\n"
                           "[Taxes]\r\nPayTaxWithDist=1\r\nNoPenalty=1\r\nKnownAGI=0\r\nFedTaxTableID=37\r\n"
                           "TierCOLA=20\r\nAGI=85000\r\nAGI_COLA=3\r\nStateTaxBracket=6\r\nConversionBracket=32\r\n"
                           "PayoutTaxRate=28\r\n\r\n"_s;
    const TRothConversionInfo info = ReadRothConversionInfo(stored, 41, 9);
    // A stored raise in the tax table may exceed what the editor enters.
    EXPECT_EQ(info.TierCOLA, 20);
    EXPECT_EQ(RothConversionInfoText(info).toStdString(), stored.toStdString());
}

TEST(RothConversionInfo, DamagedValuesTakeTheirDefaults)
{
    const TRothConversionInfo info = ReadRothConversionInfo(
        u"[Main]\r\nActValue=abc\r\nGrowth Years=0\r\n[Conversion]\r\nMethod=7\r\n[RORs]\r\nIRA=nan\r\n"
        "[Taxes]\r\nPayTaxWithDist=-1\r\nAGI=x\r\nStateTaxBracket=99\r\nConversionBracket=25.5\r\n"_s,
        41, 2);
    ExpectSameRothInfo(info, ReadRothConversionInfo(QString(), 41, 2));
}

TEST(RothConversionInfo, BracketsRoundToTheNearestWholePercentAHalfToEven)
{
    const struct
    {
        double Typed;
        int Stored;
    } cases[] = {{5.5, 6}, {4.5, 4}, {4.49, 4}, {4.51, 5}, {0, 0}, {44.5, 44}, {45, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundBracket(c.Typed), c.Stored) << c.Typed;
}

TEST(RothConversionInfo, ModelInputsFollowTheAgentsOptions)
{
    TFixedClock clock(RothTestToday());
    RothTestTaxTables();
    struct Case
    {
        const char* Name;
        bool ShowTaxesPaidBy;
        bool AllowAGI;
        bool KnownAGI;
        TRothConversionTaxesPaidBy PaidBy;
        TRothConversionTaxMethod Method;
    };
    const Case cases[] = {
        // A hidden "Taxes Paid By" list has the non-qualified account pay.
        {"list hidden", false, true, true, rctpbNonQualified, ratmAGI},
        {"list shown", true, true, true, rctpbIRADist, ratmAGI},
        {"AGI not known", true, true, false, rctpbIRADist, ratmAvgTaxRate},
        {"AGI method not allowed", false, false, true, rctpbNonQualified, ratmAvgTaxRate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TMemIniFile ini;
        TSetupRothConversion setup(&ini);
        setup.SetShowTaxesPaidBy(c.ShowTaxesPaidBy);
        setup.SetAllowFedAGITaxation(c.AllowAGI);
        TRothConversionInfo info;
        info.PayTaxWithDist = rctpbIRADist;
        info.KnownAGI = c.KnownAGI;
        TRothAnlaysisCalc calc;
        AssignRothConversionInputs(calc, info, setup, EncodeDate(1966, 5, 1));
        EXPECT_EQ(calc.TaxesPaidBy(), c.PaidBy);
        EXPECT_EQ(calc.TaxMethod(), c.Method);
    }
}

TEST(SetupRothConversion, OptionsKeepTheirSections)
{
    TMemIniFile ini;
    TSetupRothConversion setup(&ini);
    setup.LoadSettings(ini);
    EXPECT_FALSE(setup.ShowConvertBonus());
    EXPECT_FALSE(setup.ShowTaxesPaidBy());
    EXPECT_TRUE(setup.AllowFedAGITaxation());

    setup.SetShowConvertBonus(true);
    setup.SetShowTaxesPaidBy(true);
    setup.SetAllowFedAGITaxation(false);
    setup.SetGridShowMonthlyValues(true);
    setup.SaveSettings(ini);
    EXPECT_EQ(ini.ReadString("RothConversion", "ShowConvertBonus", ""), "1");
    EXPECT_EQ(ini.ReadString("RothConversion", "ShowTaxesPaidBy", ""), "1");
    EXPECT_EQ(ini.ReadString("RothConversoin", "AllowFedAGITaxation", ""), "0");
    EXPECT_FALSE(ini.ValueExists("RothConversion", "AllowFedAGITaxation"));
    EXPECT_FALSE(ini.ValueExists("RothConversion", "GridShowMonthlyValues"));

    TSetupRothConversion loaded(&ini);
    loaded.LoadSettings(ini);
    EXPECT_TRUE(loaded.ShowConvertBonus());
    EXPECT_TRUE(loaded.ShowTaxesPaidBy());
    EXPECT_FALSE(loaded.AllowFedAGITaxation());
    EXPECT_FALSE(loaded.GridShowMonthlyValues());
}

namespace {

class RothConversionDataTest : public DataModuleTest
{
protected:
    int StoredRows(int aClientID)
    {
        return Value(QString("select count(*) from RothConversionInfo where Client_ID = %1").arg(aClientID)).toInt();
    }
};

}   // namespace

TEST_F(RothConversionDataTest, TheRowNamesOnlyColumnsOfRothConversionInfo)
{
    RegisterRothConversionSetup();
    const auto& tables = StoredTables();
    const auto roth = std::find_if(tables.begin(), tables.end(), [](const TStoredTable& t) {
        return t.Table.compare("RothConversionInfo", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(roth, tables.end());
    EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *roth), QStringList());
}

TEST_F(RothConversionDataTest, SavingTwiceLeavesOneRowWithTheLastText)
{
    TRothConversionData data(*FDB);
    EXPECT_EQ(data.LoadData(FClientID), QString());
    TRothConversionInfo info;
    info.ActValue = Currency(123456);
    info.AGI = Currency(85000.75);
    data.SaveData(FClientID, RothConversionInfoText(info));
    info.GrowthYears = 12;
    data.SaveData(FClientID, RothConversionInfoText(info));
    EXPECT_EQ(StoredRows(FClientID), 1);

    const TRothConversionInfo loaded = ReadRothConversionInfo(TRothConversionData(*FDB).LoadData(FClientID), 41, 0);
    EXPECT_EQ(loaded.ActValue, Currency(123456));
    EXPECT_EQ(loaded.GrowthYears, 12);
    EXPECT_EQ(loaded.AGI, Currency(85000));
}

TEST_F(RothConversionDataTest, ARowWithNullDataLoadsTheDefaults)
{
    Exec(QString("insert into RothConversionInfo (Client_ID) values (%1)").arg(FClientID));
    TRothConversionData data(*FDB);
    EXPECT_EQ(data.LoadData(FClientID), QString());
    ExpectSameRothInfo(ReadRothConversionInfo(data.LoadData(FClientID), 41, 3), ReadRothConversionInfo({}, 41, 3));
    // Saving replaces it.
    data.SaveData(FClientID, RothConversionInfoText(TRothConversionInfo()));
    EXPECT_EQ(StoredRows(FClientID), 1);
}

TEST_F(RothConversionDataTest, AFailedSaveKeepsTheStoredRow)
{
    Exec(QString("insert into RothConversionInfo (Client_ID, Data) values (%1, 'stored')").arg(FClientID));
    // The insert is refused after the client's rows were deleted: the
    // delete must not stay.
    Exec("create exception E_ROTH_REFUSED 'refused'");
    Exec("create trigger ROTH_REFUSE for RothConversionInfo active before insert position 99 as "
         "begin exception E_ROTH_REFUSED; end");
    TRothConversionData data(*FDB);
    EXPECT_ANY_THROW(data.SaveData(FClientID, u"[Main]\r\nActValue=1\r\n"_s));
    EXPECT_EQ(StoredRows(FClientID), 1);
    EXPECT_EQ(data.LoadData(FClientID), u"stored"_s);
}
