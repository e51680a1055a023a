// TdmMEA on a copy of the baseline client database: a client's inputs new,
// stored and read back, the worksheets run from them, and the report
// pipelines.
#include "DataModuleTestSupport.h"

#include "calculators/MEAdm.h"
#include "calculators/MEASetup.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "database/modules/EmploymentHistoryDM.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/report/ReportPipeline.h"

using namespace Qt::StringLiterals;

namespace {

// Every test gets a fresh TdmMEA on the base's database with a client whose dates are fixed. Tests
// that need inputs call FillBothPlans, which loads the client itself; the others call LoadClient
// first. Storage is checked with a second TdmMEA, so that the values come from the database and
// not from memory.
class MEAdmTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // These dates drive the expected results: 62 at the end of 2026, normal retirement in
        // 2028, and service counted from September 2001.
        Exec(QString("update PersonInfo set DOB = '1964-03-01', RetireAge = 64, DOE = '2001-09-01' where Person_Id = %1")
                 .arg(FClientPersonID));
        FDM = std::make_unique<TdmMEA>(*FDB);
    }

    int StoredRows()
    {
        return Value(QString("select count(*) from MEAInfo where Client_ID = %1").arg(FClientID)).toInt();
    }

    // Finds a pipeline by the user name that the reports refer to.
    TppDataPipeline& Pipeline(const QString& aName)
    {
        for (TppDataPipeline* pipeline : FDM->Pipelines())
            if (pipeline->UserName() == aName)
                return *pipeline;
        // A wrong name is recorded as a failure, and some pipeline is still returned because the
        // function has to return a reference; the checks that follow then run on the wrong one.
        ADD_FAILURE() << aName.toStdString();
        return *FDM->Pipelines().front();
    }

    // A 2026 client of 62 at a non-profit employer, both plans.
    void FillBothPlans()
    {
        // Loading comes first because it fills the inputs; values set before it would be replaced.
        FDM->LoadClient(FClientID);
        TMEAInfo& info = FDM->Info();
        info.CalcType_ID = mctBoth;
        info.EmployerNonProfit = true;
        info.YOSAtEndOfThisYear = 25;
        // 25 years x 5,000 - 50,000 leaves 75,000, so the 402(g)(7) increase is held at its
        // ceiling of 3,000.
        info.EETotalOp403b = Currency(50000);
        info.EEThisYearOp403bDollar = Currency(10000);
        info.EE457DoubleUp = true;
        // More than one annual limit of 24,500, so the double-up reaches its ceiling of 49,000.
        info.Unused457Contrib = Currency(30000);
        info.Start457Year = 2023;
        info.Historic457Contrib = u"Year2023=10000\nYear2024=23000\nYear2025=3500"_s;
        FDM->SetMEAYear(2026);
        FDM->SetAnnualGrossComp(Currency(90000));
    }

    std::unique_ptr<TdmMEA> FDM;
};

}   // namespace

TEST_F(MEAdmTest, TheFieldTableNamesOnlyColumnsOfMEAInfo)
{
    RegisterMEASetup();
    const auto& tables = StoredTables();
    const auto mea = std::find_if(tables.begin(), tables.end(), [](const TStoredTable& t) {
        return t.Table.compare("MEAInfo", Qt::CaseInsensitive) == 0;
    });
    // An ASSERT, since the iterator is dereferenced below.
    ASSERT_NE(mea, tables.end());
    // Comparing with an empty list makes a failure print the names of the columns that the
    // database lacks.
    EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), *mea), QStringList());
}

TEST_F(MEAdmTest, ANewClientGetsTheNewRowValuesAndSaveStoresOneRow)
{
    FDM->LoadClient(FClientID);
    const TMEAInfo& info = FDM->Info();
    // The row is stored as it is made: an untouched calculator has nothing
    // to ask about when it closes.
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_EQ(info.Start457Year, 1997);
    EXPECT_DOUBLE_EQ(info.PartTimeRate, 100);
    EXPECT_TRUE(info.Four57HasCatchUp);
    // Taken from the RetireAge that SetUp gave the person, not a fixed default.
    EXPECT_EQ(info.NormalRetireAge, 64);
    EXPECT_EQ(info.ExcessFringeBenefits, u"No"_s);
    EXPECT_EQ(FDM->ClientDOE(), EncodeDate(2001, 9, 1));
    // Saving an unchanged client must update the row made by LoadClient, not insert another.
    FDM->Save();
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_FALSE(FDM->DataChanged());
    EXPECT_EQ(Rows(QString("select Start457Year, PARTTIMERATE, Four57HasCatchUp, NormalRetireAge, EXCESSFRINGEBENEFITS "
                           "from MEAInfo where Client_ID = %1")
                       .arg(FClientID)),
              QStringList{u"1997|100|T|64|No"_s});
    // Loading again reads the row, makes no second one.
    TdmMEA again(*FDB);
    // A second module has nothing in memory, so it has to find the stored row by itself.
    again.LoadClient(FClientID);
    again.Save();
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(MEAdmTest, EveryValueIsStoredAndReadBack)
{
    FillBothPlans();
    TMEAInfo& info = FDM->Info();
    // The values below differ from those of a new row, such as "No", 100 and true, so a field that
    // is not stored would come back as its default and be noticed.
    info.ExcessFringeBenefits = u"Yes"_s;
    info.ExcessBenefitValue = Currency(1234.56);
    info.WorkStatus_ID = wsPartTime;
    info.PartTimeRate = 62.5;
    info.Four57HasCatchUp = false;
    info.OwnerDCContrib = Currency(777);
    FDM->Save();
    TdmMEA again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_EQ(again.AnnualGrossComp(), Currency(90000)) << "the client's income, kept with the person";
    // Goes through the field table, so a field added to it later is covered without a change here.
    // The values are compared as text, which suits every field type.
    for (const TFieldDef& field : TMEAInfo::Fields())
        EXPECT_EQ(field.Get(&again.Info()).ToString(), field.Get(&info).ToString()) << field.Name().toStdString();
    EXPECT_FALSE(again.DataChanged());
}

TEST_F(MEAdmTest, CalculateFeedsThePipelines)
{
    FillBothPlans();
    FDM->SetPriorYearFICAWages(Currency(200000));
    FDM->Info().EROp403bMatch = Currency(0);
    FDM->Calculate();
    const TMEAWorksheet& ws = FDM->Worksheet();
    // 62 at the end of 2026: the 11,250 catch-up of the ages 60 to 63; 25
    // years of service and 50,000 of prior deferrals: the 3,000 increase.
    EXPECT_DOUBLE_EQ(ws.Four03b_402gLimit(), 27500);
    // 27,500 + the 11,250 catch-up; no other deferrals are set that would reduce it.
    EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), 38750);
    EXPECT_TRUE(ws.CatchupMustBeRoth());
    // Born 1964, retirement at 64: double-up years 2025-2027.
    EXPECT_DOUBLE_EQ(ws.Four57_MAC(), 49000);

    TppDataPipeline& calcs = Pipeline(u"plMEACalcsLeftColumn"_s);
    ASSERT_EQ(calcs.RecordCount(), ws.CalcsLeftColumn().Count());
    calcs.First();
    EXPECT_EQ(calcs.GetFieldValue(u"Number"_s).toString(), u"0."_s) << "a header's number";
    EXPECT_EQ(calcs.GetFieldValue(u"Text"_s).toString(), u"403(b) Account"_s);
    // Each record also tells the type of the row after it, so the report can lay out a row knowing
    // what follows.
    EXPECT_EQ(calcs.GetFieldValue(u"NextRowType"_s).toInt(), mpirtSubHeader);
    // One step fewer than there are records, which leaves the pipeline on the last one.
    for (int i = 1; i < calcs.RecordCount(); ++i)
        calcs.Next();
    // No row follows, and the field then reads as an ordinary line.
    EXPECT_EQ(calcs.GetFieldValue(u"NextRowType"_s).toInt(), mpirtLine) << "the last row";
    EXPECT_EQ(calcs.GetFieldValue(u"Value"_s).toString(), u"$38,750"_s);

    TppDataPipeline& values = Pipeline(u"plMEAValues"_s);
    // An unknown field name does not throw: the message comes back as the field's value.
    EXPECT_EQ(values.GetFieldValue(u"457UnusedContrib"_s).toString(),
              u"plMEAValuesGetFieldValue's field \"457UnusedContrib\" not found"_s);
    EXPECT_EQ(values.GetFieldValue(u"CatchUpAmount"_s).toString(), u"$11,250"_s);
    // The unused amount is cut to one annual limit before it is shown.
    EXPECT_EQ(values.GetFieldValue(u"457_DoubleUpLimit"_s).toString(), u"$24,500"_s);
    EXPECT_EQ(values.GetFieldValue(u"CalcTypeDescrip"_s).toString(), u"403(b) & 457 Contribution Limits"_s);
    EXPECT_TRUE(values.GetFieldValue(u"Descrip"_s).toString().contains(u"($24,500 for 2026)"_s));
    EXPECT_TRUE(values.GetFieldValue(u"Show457HistoricContrib"_s).toBool());

    TppDataPipeline& history = Pipeline(u"plMEA457HistoricContrib"_s);
    ASSERT_EQ(history.RecordCount(), 4);   // 2023 through the calculation year
    history.First();
    // No compensation was entered for 2023; it matters to the limits of the years before 2002.
    EXPECT_EQ(history.GetFieldValue(u"Comp"_s).toString(), u"N/A"_s);
    // The 2023 limit of 22,500 less the 10,000 contributed.
    EXPECT_DOUBLE_EQ(history.GetFieldValue(u"Unused"_s).toDouble(), 12500);

    // Signature blocks: only their own field changes.
    TppDataPipeline& config = Pipeline(u"plMEAConfig"_s);
    EXPECT_TRUE(values.GetFieldValue(u"IncludeSignatureBlocks"_s).toBool());
    // The agent's setting, as the settings page stores it.
    RegisterMEASetup();
    TMEASetup* setup = GetConfigAs<TMEASetup>(QString::fromLatin1(MEASetupKey));
    ASSERT_NE(setup, nullptr);
    setup->SetIncludeSignatureBlocks(false);
    // Read without another Calculate: the field follows the setting at once, while the
    // AllowSignatureBlock of the other pipeline stays true.
    EXPECT_FALSE(values.GetFieldValue(u"IncludeSignatureBlocks"_s).toBool());
    EXPECT_TRUE(config.GetFieldValue(u"AllowSignatureBlock"_s).toBool());
    // The setup is shared through the configuration, so the option is put back for later tests.
    setup->SetIncludeSignatureBlocks(true);
}

TEST_F(MEAdmTest, TheInputRowsFollowThePlansAndTheYearsOfService)
{
    FillBothPlans();
    // Service is now derived from the date of employment, and the input list shows that date in
    // place of the number of years.
    FDM->Info().CalcYOS = true;
    FDM->Info().ExcessFringeBenefits = u"Yes"_s;
    FDM->Info().ExcessBenefitValue = Currency(900);
    FDM->Calculate();
    QStringList captions;
    for (const TMEAInputRow& row : FDM->InputRows())
        captions << row.Caption;
    EXPECT_TRUE(captions.contains(u"Initial Date of Employment with Current Employer"_s));
    EXPECT_FALSE(captions.contains(u"Years of Service at the End of the Calculation Year"_s));
    EXPECT_TRUE(captions.contains(u"Amount the Employer will Contribute this Year"_s));
    EXPECT_TRUE(captions.contains(u"457 Plan Allows Over-50 Catch-Up Election"_s));
    // The derived service (1 September 2001 to 31 December 2026) is kept with the row.
    EXPECT_NEAR(FDM->Info().YOSAtEndOfThisYear, 25.3333, 1e-4);

    FDM->Info().CalcType_ID = mct403b;
    FDM->Info().CalcYOS = false;
    // The input rows are rebuilt by Calculate, so a change in Info shows in them only after this
    // call.
    FDM->Calculate();
    captions.clear();
    for (const TMEAInputRow& row : FDM->InputRows())
        captions << row.Caption;
    EXPECT_TRUE(captions.contains(u"Years of Service at the End of the Calculation Year"_s));
    // With the 403(b) alone, the questions about the 457 plan drop out.
    EXPECT_FALSE(captions.contains(u"457 Plan Allows Over-50 Catch-Up Election"_s));
    EXPECT_EQ(Pipeline(u"plMEAInputs"_s).RecordCount(), static_cast<int>(FDM->InputRows().size()));
}

TEST_F(MEAdmTest, BadInputIsRefusedAndNothingStoredChanges)
{
    FillBothPlans();
    // Stores 25 years of service, the value the database must still hold at the end.
    FDM->Save();
    FDM->Calculate();
    const double mac = FDM->Worksheet().Four03b_MAC();
    FDM->Info().YOSAtEndOfThisYear = 0;
    // The refusal comes as an exception, before the worksheet is touched: the earlier MAC stays
    // readable, and the 0 is not written to the row.
    EXPECT_THROW(FDM->Calculate(), EMEAInputError);
    EXPECT_DOUBLE_EQ(FDM->Worksheet().Four03b_MAC(), mac);
    EXPECT_EQ(Rows(QString("select YOSATENDOFTHISYEAR from MEAInfo where Client_ID = %1").arg(FClientID)),
              QStringList{u"25"_s});
}

TEST_F(MEAdmTest, StoredEmploymentPeriodsGiveTheYearsOfServiceAndArePrintedOnTheirOwn)
{
    FillBothPlans();
    // Full time from the date of employment to the end of 2017, then half
    // time: 16 years 4 months + 9 years at 50 %.
    TEmploymentHistory periods;
    periods.SetStartDate(EncodeDate(2001, 9, 1));
    periods.AddTier(EncodeDate(2001, 9, 1), EncodeDate(2017, 12, 31), 100);
    // An open end stands for employment that still goes on; for the calculation it is cut at the
    // end of the calculation year.
    periods.AddTier(EncodeDate(2018, 1, 1), EmploymentNoEndDate, 50);
    FDM->StoreEmploymentHistory(EncodeDate(2001, 9, 1), periods);
    FDM->Info().CalcYOS = true;
    FDM->Calculate();
    // 16 1/3 years in full and 9 years at half, 4.5, give 20.8333.
    EXPECT_NEAR(FDM->Input().EndOfYearYOS(), 16 + 4.0 / 12 + 4.5, 1e-4);
    QStringList captions;
    for (const TMEAInputRow& row : FDM->InputRows())
        captions << row.Caption;
    // Stored periods take the place of both the employment date and the entered years, so neither
    // input row is shown.
    EXPECT_FALSE(captions.contains(u"Initial Date of Employment with Current Employer"_s));
    EXPECT_FALSE(captions.contains(u"Years of Service at the End of the Calculation Year"_s));
    EXPECT_TRUE(FDM->ValuesField(u"HasEmploymentHistory"_s).toBool());

    TppDataPipeline& history = Pipeline(u"plMEAEmployHistory"_s);
    ASSERT_EQ(history.RecordCount(), 2);
    history.First();
    // The pipeline hands dates over as their numeric value, so they are compared as doubles.
    EXPECT_EQ(history.GetFieldValue(u"StartDate"_s).toDouble(), EncodeDate(2001, 9, 1));
    EXPECT_EQ(history.GetFieldValue(u"EndDate"_s).toDouble(), EncodeDate(2017, 12, 31));
    EXPECT_EQ(history.GetFieldValue(u"Percent"_s).toString(), u"100%"_s);
    history.Next();
    EXPECT_EQ(history.GetFieldValue(u"EndDate"_s).toDouble(), EncodeDate(2026, 12, 31)) << "the calculation year's end";
    EXPECT_EQ(history.GetFieldValue(u"Percent"_s).toString(), u"50%"_s);

    // Stored as both of the client's histories, read again with the client.
    TdmEmploymentHistory stored(*FDB);
    EXPECT_TRUE(stored.GetEmploymentHistoryExists(FClientPersonID));
    EXPECT_TRUE(stored.GetPlanHistoryExists(FClientPersonID));
    TdmMEA again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_EQ(again.EmploymentHistory().Count(), 2);

    // Entered years of service leave the periods out.
    FDM->Info().CalcYOS = false;
    FDM->Info().YOSAtEndOfThisYear = 25;
    FDM->Calculate();
    EXPECT_FALSE(FDM->ValuesField(u"HasEmploymentHistory"_s).toBool());
    EXPECT_EQ(Pipeline(u"plMEAEmployHistory"_s).RecordCount(), 0);
    EXPECT_DOUBLE_EQ(FDM->Input().EndOfYearYOS(), 25);

    // Deletes both histories in the database and the copy held by the module, so none of the three
    // may still report periods.
    FDM->ClearEmploymentHistory();
    EXPECT_FALSE(stored.GetEmploymentHistoryExists(FClientPersonID));
    EXPECT_FALSE(stored.GetPlanHistoryExists(FClientPersonID));
    EXPECT_FALSE(FDM->HasEmploymentHistory());
}

TEST_F(MEAdmTest, TheReportValuesNameTheEarlierLimitsAndTheLongPrompts)
{
    FillBothPlans();
    FDM->Calculate();
    // The years before the calculation year are joined into one sentence, and neighbouring years
    // with the same limit are merged into a run. Two years read "for 2007 and 2008", longer runs
    // "from ... through" or "for ... through".
    const QString limits = FDM->ValuesField(u"HistoricContribLimit"_s).toString();
    // The published 403(b) deferral limits (IRS), each run of years named once.
    for (const char* part : {"Previous years limits include: $9,500 from 1987 through 1997, ", "$10,000 for 1998 and 1999",
                             "$15,500 for 2007 and 2008", "$16,500 for 2009 through 2011", "$23,000 for 2024",
                             "and $23,500 for 2025."})
        EXPECT_TRUE(limits.contains(QString::fromLatin1(part))) << part << " in " << limits.toStdString();
    // Both amounts come from the year's limit: $24,500, and twice that for $49,000.
    EXPECT_EQ(FDM->ValuesField(u"457DoubpeUpRule"_s).toString(),
              u"The Maximum Allowable Contribution under the Double Up Rule is the Lesser of (a) $49,000 or (b) "
              "$24,500 Plus Unused Plan Limit Deferrals in Prior Years, if within 3 Years of Normal Retirement"_s);
    EXPECT_TRUE(FDM->ValuesField(u"403bNonProfitPrompt"_s).toString().startsWith(u"Employer is a Non-profit 501(c)3"_s));
    EXPECT_TRUE(FDM->ValuesField(u"5PercentOwnerPrompt"_s).toString().startsWith(u"If the Employee is a 5%"_s));
    EXPECT_EQ(FDM->ValuesField(u"PrimaryColorForFirstColor"_s).toInt(), 0);
}

TEST_F(MEAdmTest, ThePriorYearFICAWagesSurviveAReloadAndKeepTheRothCatchup)
{
    FillBothPlans();
    FDM->SetPriorYearFICAWages(Currency(162000));
    ASSERT_TRUE(FDM->DataChanged());
    // Saved before the second module loads; until then the wages are a pending change in this one.
    FDM->Save();
    EXPECT_DOUBLE_EQ(
        Value(QString("select PriorYearFICAWages from MEAInfo where Client_ID = %1").arg(FClientID)).toDouble(), 162000);
    TdmMEA again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_EQ(again.PriorYearFICAWages(), Currency(162000));
    // Reading the wages back must not count as an edit, or closing the calculator would ask to
    // save.
    EXPECT_FALSE(again.DataChanged());
    // The wage threshold belongs to the calculation year, so the new module is set to 2026 before
    // it calculates.
    again.SetMEAYear(2026);
    again.Calculate();
    // Over 2026's $150,000 threshold (IRS Notice 2025-67): the catch-up is Roth.
    EXPECT_TRUE(again.Worksheet().CatchupMustBeRoth());
}
