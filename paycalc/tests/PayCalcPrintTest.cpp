// The paycheck reports' choice by view and their data: which reports each
// view offers and how their names are personalised, the data section's
// rows, the comparison's columns, marks and footnote, the Form 1040 rows
// and the pipelines' answers.
#include "PayCalcPrintFixture.h"

#include "core/types/Exception.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PaycheckHelpers.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/TaxTables.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ------------------------------------------------------------ report choice

struct TChoiceCase
{
    // SCOPED_TRACE prints this text, so a failing row of the table is named in the test output.
    const char* Name;
    QString Type;
    QStringList Properties;
    TPayReportView View;
    // treUnassigned stands for a type other than the paycheck reports, which is a different answer
    // from treFalse, a paycheck report that the view does not offer.
    TPELXReportEnabled Expected;
};

// Builds the view from the flags that decide whether a report is offered. The scenarios that fill
// the name placeholders are not set here; a test that checks names assigns Active, Secondary and
// Tertiary itself.
TPayReportView View(bool a1040Showing, bool aProjections, bool aLast1040, int aVisible = 2, bool aCostToWait = false)
{
    TPayReportView v;
    v.Showing1040 = a1040Showing;
    v.ShowingProjections = aProjections;
    v.Last1040Editor = aLast1040;
    v.VisiblePaycheckCount = aVisible;
    v.ProjectionsHaveCostToWait = aCostToWait;
    return v;
}

// Runs one table through PaycheckReportEnabled. Several rows differ from a neighbour in a single
// input, such as 3CHECKS with three and with two visible paychecks, so a failure points at the
// condition that changed.
TEST(PaycheckReportChoice, EachViewOffersItsReports)
{
    // The 1040 property follows the editor used last, not the view on screen: View(false, true,
    // true) shows projections and still offers the 1040 report. PAYCHECK_ONLY is refused as soon
    // as projections or the 1040 view show. The type and the properties match in either case, as
    // the lower case rows prove.
    const TChoiceCase cases[] = {
        {"another report type", u"INTCALC"_s, {u"1040"_s}, View(false, false, false), treUnassigned},
        {"no properties", u"PAYCHECK"_s, {}, View(true, true, true), treTrue},
        {"no properties, lower case type", u"paycheck"_s, {}, View(false, false, false), treTrue},
        {"1040 report, 1040 editor last, projections showing", u"PAYCHECK"_s, {u"1040"_s}, View(false, true, true),
         treTrue},
        {"paycheck-only report while projections show", u"PAYCHECK"_s, {u"PAYCHECK_ONLY"_s}, View(false, true, true),
         treFalse},
        {"paycheck-only report while the 1040 view shows", u"PAYCHECK"_s, {u"PAYCHECK_ONLY"_s},
         View(true, false, true), treFalse},
        {"paycheck-only report in the main editor", u"PAYCHECK"_s, {u"paycheck_only"_s}, View(false, false, false),
         treTrue},
        {"NOT1040 report with the 1040 editor last", u"PAYCHECK"_s, {u"NOT1040"_s}, View(false, false, true),
         treFalse},
        {"NOT1040 report with the main editor last", u"PAYCHECK"_s, {u"NOT1040"_s}, View(false, false, false),
         treTrue},
        {"1040 report with the main editor last", u"PAYCHECK"_s, {u"1040"_s}, View(false, false, false), treFalse},
        {"three checks shown", u"PAYCHECK"_s, {u"NOT1040"_s, u"3CHECKS"_s}, View(false, false, false, 3), treTrue},
        {"two checks shown", u"PAYCHECK"_s, {u"NOT1040"_s, u"3CHECKS"_s}, View(false, false, false, 2), treFalse},
        {"three checks while projections show", u"PAYCHECK"_s, {u"NOT1040"_s, u"3CHECKS"_s},
         View(false, true, false, 3), treFalse},
        {"projection report, projections hidden", u"PAYCHECK"_s, {u"PAYPROJ"_s}, View(false, false, false), treFalse},
        {"projection report, projections shown", u"PAYCHECK"_s, {u"PAYPROJ"_s}, View(false, true, false), treTrue},
        {"cost of waiting without its page", u"PAYCHECK"_s, {u"PAYPROJ"_s, u"COSTTOWAIT"_s},
         View(false, true, false, 2, false), treFalse},
        {"cost of waiting with its page", u"PAYCHECK"_s, {u"PAYPROJ"_s, u"COSTTOWAIT"_s},
         View(false, true, false, 2, true), treTrue},
        {"zero percent without a cost-of-waiting page", u"PAYCHECK"_s, {u"PAYPROJ"_s, u"ZEROPERCENT"_s},
         View(false, true, false, 2, false), treTrue},
    };
    for (const TChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The name is an in-out argument that the call may rewrite, so each case starts from a
        // fresh one. It holds no placeholder, which keeps name replacement out of this test.
        QString name = u"Report"_s;
        EXPECT_EQ(PaycheckReportEnabled(c.View, c.Type, c.Properties, name), c.Expected);
    }
}

// Checks the second job of PaycheckReportEnabled: an offered report has its placeholders replaced
// by scenario names in the caller's string, while a refused one keeps its name as it was.
TEST(PaycheckReportChoice, OfferedNamesGetTheScenarioNamesOnceEach)
{
    struct TCase
    {
        const char* Name;
        QString ReportName;
        QStringList Properties;
        QString Expected;
    };
    // Three visible paychecks are needed for the 3CHECKS row to be offered; with the default of
    // two its name would stay unchanged.
    TPayReportView view = View(false, false, false, 3);
    view.Active = pitProposed1;
    view.Secondary = pitMaximum;
    view.Tertiary = pitProposed2;
    // Only the first occurrence of a placeholder is replaced, so "%FOCUSED% and %FOCUSED%" becomes
    // "Proposed #1 and %FOCUSED%". The 1040 row is refused because the view says the main editor
    // was used last, and so its placeholder survives.
    const TCase cases[] = {
        {"focused and secondary", u"%FOCUSED% against %SECONDARY%"_s, {}, u"Proposed #1 against Quick Max"_s},
        {"a second focused stays", u"%FOCUSED% and %FOCUSED%"_s, {}, u"Proposed #1 and %FOCUSED%"_s},
        {"tertiary", u"Current, %SECONDARY% and %TERTIARY%"_s, {u"3CHECKS"_s, u"NOT1040"_s},
         u"Current, Quick Max and Proposed #2"_s},
        {"not offered: unchanged", u"%FOCUSED% 1040"_s, {u"1040"_s}, u"%FOCUSED% 1040"_s},
        {"no placeholder", u"Paycheck Comparison"_s, {}, u"Paycheck Comparison"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QString name = c.ReportName;
        // The returned answer is dropped on purpose, as the table above this test already covers
        // it; only the rewritten name counts here.
        PaycheckReportEnabled(view, u"PAYCHECK"_s, c.Properties, name);
        EXPECT_EQ(name, c.Expected);
    }
}

TEST(PaycheckReportChoice, AnAnalysisValueOutsideTheScenariosNamesTheRange)
{
    // The record holds one value per scenario, read back by number. pitPartialYear is number 5,
    // the last valid one, which ties the enum's order to the range named in the message.
    T1040AnalysisRecord record(u"Net Taxable"_s);
    record.SetValues(pitPartialYear, u"$1"_s);
    EXPECT_EQ(record.Value(5), u"$1"_s);
    // These are the nearest numbers outside the range on either side, so an off-by-one in either
    // bound shows.
    for (int index : {-1, 6})
    {
        try
        {
            (void)record.Value(index);
            // Reached only when Value returned instead of throwing. ADD_FAILURE does not leave the
            // test, so the other index is still tried.
            ADD_FAILURE() << "no exception for " << index;
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(),
                      u"Unable to access T1040AnalysisRecord value. Value (%1) out of range (0 - 5)."_s.arg(index));
        }
    }
}

// ------------------------------------------------------------ print data

TEST_F(PayCalcPrintTest, AnEmployerHidingEverythingOptionalPrintsTheEssentialRows)
{
    // These are the hidden fields of the employer behind the client's current paycheck. They are
    // set before Prepare, since the lists read below are the ones that call leaves in FPrint.
    TERHiddenFields& hidden = Employer().HiddenFields();
    hidden.SetHideAddIncome(true);
    hidden.SetHideSummerPay(true);
    hidden.SetHideSec125(true);
    hidden.SetHide457(true);
    hidden.SetHidePension(true);
    hidden.SetHideStateTaxes(true);
    hidden.SetHideLocalTaxes(true);
    hidden.SetHideAfterTax(true);
    hidden.SetHideTSARoth(true);
    hidden.SetHide457Roth(true);
    // The employer's contribution is governed by the paycheck settings and not by the hidden
    // fields, so it has to be switched off separately.
    FSetup->SetERContribInReports(pecrdNever);
    Prepare();
    const TPELXReportPromptList& rows = FPrint->PaycheckPrompts();
    QStringList seen;
    for (int i = 0; i < rows.Count(); ++i)
    {
        const TPELXReportPrompt& r = *rows.Items(i);
        // Flattens a row to one line of text: a header becomes "# Federal Withholdings", a data
        // row is indented by two blanks as in "  Additional Deduction = $0.00", and other rows
        // start at the margin. Both prompt properties are joined so that the text shows whichever
        // one is filled.
        seen << (r.IsHeader() ? u"# "_s + r.Header() : (r.IsData() ? u"  "_s : QString()) + r.Prompt() +
                                                          r.IndentedPrompt() + u" = "_s + r.Value());
    }
    // The fund's name is read from the employer because the fixture does not set it; a literal
    // here would depend on a default kept elsewhere.
    const QString fund = Employer().TSA().FundName();
    // Comparing the whole list as one string catches an extra, lost or misplaced row at once. The
    // 3,000 and 150 are the fixture's amounts for the client, while status and multiple jobs are
    // read from the paycheck because the fixture leaves them alone.
    EXPECT_EQ(seen.join(u'\n').toStdString(), QStringList({u"Employer = Harbor Schools"_s, u"Gross Income per Paycheck = $3,000.00"_s,
                                 u"  "_s + fund + u" = $150.00"_s, u"# Federal Withholdings"_s,
                                 u"  Federal Status = "_s + Pay(pitCurrent).FedStatusName(),
                                 u"  Multiple Jobs/Spouse Works = "_s + (Pay(pitCurrent).FedMultipleJobs() ? u"Yes"_s : u"No"_s), u"  Additional Deduction = $0.00"_s,
                                 u"  Additional Federal Tax = $0.00"_s})
                                                    .join(u'\n')
                                                    .toStdString());
    // For the comparison only the presence of prompts is checked, not their order or values.
    // Prompt and indent are joined because a row may carry its caption in either, as in CalcRow.
    QStringList prompts;
    const TPaycheckValuePrompts& calcs = FPrint->PaycheckValues();
    for (int i = 0; i < calcs.Count(); ++i)
        prompts << calcs.Items(i)->Prompt() + calcs.Items(i)->Indent();
    for (const QString& expected : {u"Gross Income per Paycheck"_s, fund, u"Net Pay"_s, u"Change in Take Home Pay"_s})
        EXPECT_TRUE(prompts.contains(expected)) << expected.toStdString();
    for (const QString& absent : {u"Incomes"_s, u"Pre-Tax Withdrawals"_s, u"State Taxes"_s, u"Roth Contributions"_s})
        EXPECT_FALSE(prompts.contains(absent)) << absent.toStdString();
}

// Prepares the same report twice with the same arguments, so the change of columns can only come
// from the setting.
TEST_F(PayCalcPrintTest, QuickMaxOnTheRightMovesItToColumnFourWithItsValuesAndColours)
{
    // Proposed #2 puts more into the 403(b) than the year allows: its cells
    // are coloured.
    Pay(pitProposed2).SetTSADollar(Currency(2000));
    struct TCase
    {
        bool Right;
        TPaycheckIllustrationType Column3;
        TPaycheckIllustrationType Column4;
        TPaycheckIllustrationType Secondary;
    };
    // With the setting off, Quick Max is the secondary scenario and the two proposals take columns
    // 3 and 4. With it on, Proposed #2 moves to column 3 and also becomes the secondary scenario,
    // although Prepare was still given pitMaximum for that place.
    for (const TCase& c : {TCase{false, pitProposed1, pitProposed2, pitMaximum},
                           TCase{true, pitProposed2, pitMaximum, pitProposed2}})
    {
        SCOPED_TRACE(c.Right);
        FSetup->SetShowQuickGapOnRightInreport(c.Right);
        Prepare(csClient, false, pitProposed1, pitMaximum, pitProposed2);
        EXPECT_EQ(FPrint->ColumnScenario(3), c.Column3);
        EXPECT_EQ(FPrint->ColumnScenario(4), c.Column4);
        EXPECT_EQ(FPrint->SecondaryScenario(), c.Secondary);
        // Looked up again after each Prepare, because row numbers belong to the list just
        // prepared. CalcRow answers -1 when no row matches, so the assertion has to come before
        // the number is used.
        const int fund = CalcRow(Employer().TSA().FundName());
        ASSERT_GE(fund, 0);
        EXPECT_EQ(Field("plPaycheckCalcs", fund, "Title4").toString(), PaycheckScenarioName(c.Column4));
        // The expected amount is taken from the scenario in the column, not from a literal, so a
        // column whose title moved without its values would fail here.
        EXPECT_EQ(Field("plPaycheckCalcs", fund, "Value3").toString(), Money(Pay(c.Column3).TSADollarCalc()));
        EXPECT_EQ(Field("plPaycheckCalcs", fund, "Value4").toString(), Money(Pay(c.Column4).TSADollarCalc()));
        const TPaycheckValuePrompt& row = *FPrint->PaycheckValues().Items(fund);
        // Colours belong to a scenario and the pipeline has to translate from the column: Proposed
        // #2 carries its colour in column 4 in the first case and in column 3 in the second.
        for (int column : {3, 4})
            EXPECT_EQ(Field("plPaycheckCalcs", fund, column == 3 ? "Color3" : "Color4").toInt(),
                      int(row.GetCustomColors(FPrint->ColumnScenario(column))));
        // Pins the colour itself. Without these two checks the loop above would also pass if no
        // scenario were coloured at all.
        EXPECT_EQ(row.GetCustomColors(pitProposed2), TPaycheckColor(0x009090FF));
        EXPECT_EQ(row.GetCustomColors(pitCurrent), PaycheckDefaultColor);
    }
}

TEST_F(PayCalcPrintTest, Section125IsItemizedOnlyWhenEveryFilledColumnIs)
{
    FSetup->SetPrintItemizeSec125(true);
    // Walks the scenarios by number, so it relies on pitCurrent to pitProposed2 being consecutive
    // in the enum.
    for (int t = pitCurrent; t <= pitProposed2; ++t)
    {
        TPaycheck& p = Pay(TPaycheckIllustrationType(t));
        // The list is emptied first so that it holds exactly these two items, whose 20 and 5 add
        // up to the 25 entered as the paycheck's Section 125 amount.
        p.Sec125Items().Clear();
        p.Sec125Items().Add(u"Dental"_s, Currency(20));
        p.Sec125Items().Add(u"Vision"_s, Currency(5));
        p.SetSec125(Currency(25));
    }
    struct TCase
    {
        const char* Name;
        bool OnePlain;
        bool Itemized;
    };
    // The order of the cases matters: the plain column is made by changing Proposed #2 and is not
    // undone, so the itemized case has to run first.
    for (const TCase& c : {TCase{"every column itemized", false, true}, TCase{"one plain column", true, false}})
    {
        SCOPED_TRACE(c.Name);
        // The amount of 40 no longer agrees with the items' sum of 25, and this one column is
        // enough to turn itemizing off for the whole comparison.
        if (c.OnePlain)
            Pay(pitProposed2).SetSec125(Currency(40));
        Prepare();
        EXPECT_EQ(CalcRow(u"Dental"_s) >= 0, c.Itemized);
        EXPECT_EQ(CalcRow(u"Total:"_s) >= 0, c.Itemized);
        // The row exists in both cases but changes its role: a header above Dental, Vision and the
        // total when itemized, otherwise an ordinary row that holds the amounts, such as $40.00
        // for Proposed #2.
        const int single = CalcRow(u"Pre-Tax 125"_s);
        ASSERT_GE(single, 0);
        EXPECT_EQ(FPrint->PaycheckValues().Items(single)->IsHeader(), c.Itemized);
        if (!c.Itemized)
            EXPECT_EQ(FPrint->PaycheckValues().Items(single)->GetValues(pitProposed2), u"$40.00"_s);
    }
}

TEST_F(PayCalcPrintTest, WithTheFormFlagSixColumnsAndTheAdditionalTaxRowsPrint)
{
    // Only the whole-year scenario gets the additional tax, and that one prints only with the form
    // flag. The row therefore appears or not by the columns in use, not because the current
    // paycheck or a proposal has such a tax.
    Pay(pitWholeYear).SetFedAddTx(Currency(25));
    struct TCase
    {
        bool Flag;
        TPaycheckIllustrationType Last;
        bool AddTaxRow;
    };
    for (const TCase& c : {TCase{false, pitProposed2, false}, TCase{true, pitPartialYear, true}})
    {
        SCOPED_TRACE(c.Flag);
        Prepare(csClient, c.Flag);
        EXPECT_EQ(FPrint->LastScenario(), c.Last);
        const int pay = CalcRow(u"Net Pay"_s);
        ASSERT_GE(pay, 0);
        // Column 6 is filled exactly when the flag is set, so emptiness is compared with the
        // flag's opposite.
        EXPECT_EQ(Field("plPaycheckCalcs", pay, "Value6").toString().isEmpty(), !c.Flag);
        if (c.Flag)
            EXPECT_EQ(Field("plPaycheckCalcs", pay, "Value5").toString(), Money(Pay(pitWholeYear).THP()));
        // A result of -1 is a valid answer here, meaning the row was left out, so it is compared
        // with the expectation and not asserted.
        const int addTax = CalcRow(u"Additional Federal Tax"_s);
        EXPECT_EQ(addTax >= 0, c.AddTaxRow);
        if (addTax >= 0)
            EXPECT_EQ(FPrint->PaycheckValues().Items(addTax)->GetValues(pitWholeYear), u"$25.00"_s);
        // The Form 1040 pipelines hold rows only with the flag; its data
        // pipeline always answers.
        for (const char* p : {"pl1040Calcs", "pl1040ScheA", "pl1040AddIncome", "pl1040AdjIncome"})
            EXPECT_EQ(FPrint->Pipeline(QLatin1String(p))->RecordCount() > 0, c.Flag) << p;
        // These stay without rows whether or not the flag is set. For the two year-to-date lists
        // that is because no year-to-date values were entered in this test.
        for (const char* p : {"pl1040ClientYTD", "pl1040SpouseYTD", "pl1040BracketAnalysis", "plFed1040Overview",
                              "plFed1040Brackets"})
            EXPECT_EQ(FPrint->Pipeline(QLatin1String(p))->RecordCount(), 0) << p;
        EXPECT_EQ(FPrint->Pipeline(u"pl1040Data"_s)->RecordCount(), 1);
    }
}

TEST_F(PayCalcPrintTest, TaxSavingsAndChangeInPayAreBlankForTheCurrentPaycheck)
{
    Prepare();
    const int savings = CalcRow(u"Tax Savings"_s);
    const int change = CalcRow(u"Change in Take Home Pay"_s);
    ASSERT_GE(savings, 0);
    ASSERT_GE(change, 0);
    // The current paycheck has nothing to be compared with, so its cells are empty text and not
    // "$0.00".
    EXPECT_EQ(Field("plPaycheckCalcs", savings, "Value1").toString(), QString());
    EXPECT_EQ(Field("plPaycheckCalcs", change, "Value1").toString(), QString());
    // Proposed #1 puts 150 more into the 403(b): it pays less tax.
    const Currency saved = Pay(pitCurrent).TotalTaxCalc() - Pay(pitProposed1).TotalTaxCalc();
    // Makes sure the saving is a real amount; otherwise the next check could pass by comparing
    // zero with zero.
    EXPECT_GT(saved, Currency(0));
    // FocusedValue answers for Proposed #1 because that is the focused scenario in Prepare's
    // defaults.
    EXPECT_EQ(Field("plPaycheckCalcs", savings, "FocusedValue").toString(), Money(saved));
    EXPECT_EQ(Field("plPaycheckCalcs", change, "FocusedValue").toString(),
              Money(Pay(pitProposed1).THP() - Pay(pitCurrent).THP()));
    // The change in take-home pay is the same on every row; 0 for a copy of
    // the current paycheck.
    const double cithp = (Pay(pitProposed1).THP() - Pay(pitCurrent).THP()).ToDouble();
    for (int row : {0, savings, change})
        EXPECT_DOUBLE_EQ(Field("plPaycheckCalcs", row, "CITHP3").toDouble(), cithp);
    // 150 is what the client's current paycheck already puts in, so Proposed #2 becomes its copy
    // and the difference in column 4 drops to 0. Prepare has to run again before the pipeline is
    // read.
    Pay(pitProposed2).SetTSADollar(Currency(150));
    Prepare();
    EXPECT_DOUBLE_EQ(Field("plPaycheckCalcs", 0, "CITHP4").toDouble(), 0.0);
}

TEST_F(PayCalcPrintTest, TheBoldSettingMarksValuesAndOpensTheFootnote)
{
    struct TCase
    {
        TPayReportBoldValues Bold;
        bool IncomeBold;   // an entered value
        bool NetPayBold;   // a calculated one
        QString FootnoteStart;
    };
    // Each setting bolds one kind of value and puts its own sentence in front of the footnote.
    // With pbvNone there is no such sentence, and the footnote opens directly with the one about
    // the withholding tables.
    const TCase cases[] = {
        {pbvCalcs, false, true, u"Calculated values are bolded. The federal"_s},
        {pbvData, true, false, u"Data fields are bolded. The federal"_s},
        {pbvNone, false, false, u"The federal withholding taxes are calculated using the tables for the Form W-4 "
                                u"filed after 2019."_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(int(c.Bold));
        FSetup->SetReportBoldValues(c.Bold);
        Prepare();
        const int income = CalcRow(u"Gross Income per Paycheck"_s);
        // Total Taxable serves as the calculated value; the gross income above is the entered one.
        const int pay = CalcRow(u"Total Taxable"_s);
        ASSERT_GE(income, 0);
        ASSERT_GE(pay, 0);
        // The two checks read the bold mark through different fields, by column number and by the
        // secondary role, so both ways of asking are covered.
        EXPECT_EQ(Field("plPaycheckCalcs", income, "Value2Bold").toBool(), c.IncomeBold);
        EXPECT_EQ(Field("plPaycheckCalcs", pay, "SecondaryValueBold").toBool(), c.NetPayBold);
        // Only the opening is compared, because the text after it does not depend on the bold
        // setting under test.
        EXPECT_TRUE(FPrint->PaycheckCalcsFootnote().startsWith(c.FootnoteStart))
            << FPrint->PaycheckCalcsFootnote().toStdString();
        // The footnote answers at any record.
        EXPECT_EQ(Field("plPaycheckCalcs", 1000, "Footnote").toString(), FPrint->PaycheckCalcsFootnote());
    }
}

TEST_F(PayCalcPrintTest, UnknownFieldsFailInTheConfigurationAndDataPipelinesOnly)
{
    Prepare();
    struct TCase
    {
        const char* Pipeline;
        const char* Message;
    };
    // The field asked for differs by one letter from Disclaimer, which is read successfully
    // further down. The message has to name both the pipeline and the field, so that a misspelt
    // template can be traced.
    for (const TCase& c : {TCase{"plPaycheckConfig", "plPaycheckConfig field undefined: Disclamer"},
                           TCase{"plPaycheckPrompts", "plPaycheckPrompts field undefined: Disclamer"}})
    {
        SCOPED_TRACE(c.Pipeline);
        try
        {
            Field(c.Pipeline, 0, "Disclamer");
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QLatin1String(c.Message));
        }
    }
    // These pipelines answer an unknown field with a null value instead of throwing, so a misspelt
    // field there prints as blank and raises no error.
    for (const char* p : {"plPaycheckCalcs", "pl1040Data", "plPaycheckChartLegend", "pl1040Calcs"})
        EXPECT_TRUE(Field(p, 0, "Disclamer").isNull()) << p;
    EXPECT_EQ(Field("plPaycheckConfig", 0, "PersonName").toString(), FMaster->GetPersonName(csClient));
    EXPECT_EQ(Field("plPaycheckConfig", 0, "Disclaimer").toString(), FPrint->PaycheckDisclaimer());
    EXPECT_TRUE(FPrint->PaycheckDisclaimer().contains(u"Taxes are calculated using the"_s));
}

TEST_F(PayCalcPrintTest, TheOverviewAnswersEachScenariosReturn)
{
    Prepare(csClient, true);
    TppJITPipeline* overview = FPrint->Pipeline(u"plFed1040Overview"_s);
    // Nothing fills the overview: a template sees it empty, yet each field
    // answers at the records 0 to 3.
    EXPECT_EQ(overview->RecordCount(), 0);
    // PreparePrint leaves the count at 0, so the test sets the four records by hand before reading
    // them through Field.
    overview->SetRecordCount(4);
    TFed1040Calcs& fed = FPayCalc->Federal();
    struct TCase
    {
        const char* Field;
        TPaycheckIllustrationType Scenario;
    };
    // Focused and Proposed1 expect the same return, since Prepare focuses Proposed #1 by default.
    for (const TCase& c : {TCase{"Proposed1", pitProposed1}, TCase{"Proposed2", pitProposed2},
                           TCase{"QuickMax", pitMaximum}, TCase{"Focused", pitProposed1}})
    {
        SCOPED_TRACE(c.Field);
        // Each record is one line of the overview: 0 is net taxable income, 1 the tax due and 2
        // the bracket. Amounts are in whole dollars, hence the 0 decimals where the comparison
        // uses 2.
        EXPECT_EQ(Field("plFed1040Overview", 0, c.Field).toString(),
                  FormatCurrencyText(fed.Returns(c.Scenario).NetTaxable().ToDouble(), 0));
        EXPECT_EQ(Field("plFed1040Overview", 1, c.Field).toString(),
                  FormatCurrencyText(fed.Returns(c.Scenario).TaxDue().ToDouble(), 0));
    }
    // The proposals put 300 and 450 into the 403(b), so their taxable incomes must differ. If they
    // were equal, the loop above could not tell mixed-up columns apart.
    EXPECT_NE(Field("plFed1040Overview", 0, "Proposed1"), Field("plFed1040Overview", 0, "Proposed2"));
    EXPECT_EQ(Field("plFed1040Overview", 2, "Caption").toString(), u"Tax Bracket"_s);
    EXPECT_TRUE(Field("plFed1040Overview", 2, "Current").toString().endsWith(u'%'));
}

TEST_F(PayCalcPrintTest, TheFormRowsComeFromEachScenariosReturn)
{
    TFed1040Calcs& fed = FPayCalc->Federal();
    // The inputs are entered on the federal calculations before Prepare, which carries them into
    // the comparison, the detail lists and the pipelines checked below.
    fed.SetIncludeSpousePaycheck(true);
    fed.AddIncome().SetInterest(Currency(1234));
    fed.ScheduleA().SetMortgage(Currency(9000));
    // The entries fit the fixture: four checks of the spouse's 2,400 make 9,600. The client gets
    // none, which is why only the spouse's list is filled later.
    fed.YTDValues(csSpouse).SetCheckNo(4);
    fed.YTDValues(csSpouse).SetIncome(Currency(9600));
    Prepare(csClient, true);
    QStringList prompts;
    // A prompt's position in this list is also its record number in pl1040Calcs, which lets
    // indexOf pick the record to read.
    for (int i = 0; i < FPrint->Fed1040Values().Count(); ++i)
        prompts << FPrint->Fed1040Values().Items(i)->Prompt() + FPrint->Fed1040Values().Items(i)->Indent();
    EXPECT_EQ(prompts.first(), u"Uses Year-To-Date Values"_s);
    for (const QString& p : {u"Federal Status"_s, u"Total Wages"_s, u"Net Taxable"_s, u"Tax Due"_s,
                             u"Refund/(Payment)"_s})
        EXPECT_TRUE(prompts.contains(p)) << p.toStdString();
    const int wages = prompts.indexOf(u"Total Wages"_s);
    for (int column = 1; column <= 6; ++column)
    {
        SCOPED_TRACE(column);
        // Builds the field names Value1 to Value6. The byte array is kept in a variable because
        // constData points into it and must stay valid during the call.
        const QByteArray field = "Value" + QByteArray::number(column);
        EXPECT_EQ(Field("pl1040Calcs", wages, field.constData()).toString(),
                  Money(fed.Returns(FPrint->ColumnScenario(column)).TotalWages()));
    }
    // The interest of 1,234 is the only additional income entered, so the total row shows exactly
    // that amount. It carries cents here, while the detail list below shows the same figure as
    // $1,234.
    const int add = prompts.indexOf(u"Additional Income"_s);
    EXPECT_EQ(Field("pl1040Calcs", add, "Value4").toString(), u"$1,234.00"_s);
    // Detail lists: titles, then every amount in whole dollars.
    EXPECT_EQ(FPrint->Fed1040AddIncome().First()->RecType(), trtTitle);
    EXPECT_EQ(FPrint->Fed1040AddIncome().Items(1)->Value(), u"$1,234"_s);
    // The lengths are fixed, titles included, so adding a line to either list means changing the
    // number here.
    EXPECT_EQ(FPrint->Fed1040AddIncome().Count(), 12);
    EXPECT_EQ(FPrint->Fed1040AdjIncome().Count(), 11);
    // The positions in this list are part of the check: a notation stands at 2 and the mortgage of
    // 9,000 at 5, so a row inserted above them breaks the test.
    EXPECT_EQ(FPrint->Fed1040SchedA().Items(2)->RecType(), trtNotation);
    EXPECT_EQ(FPrint->Fed1040SchedA().Items(5)->Value(), u"$9,000"_s);
    EXPECT_TRUE(FPrint->Fed1040ClientYTD().IsEmpty());
    ASSERT_FALSE(FPrint->Fed1040SpouseYTD().IsEmpty());
    // Item 0 is the title, followed by the check number and the income, and the pipeline's record
    // 2 has to give the same text as the list's item 2.
    EXPECT_EQ(FPrint->Fed1040SpouseYTD().First()->Prompt(), u"Spouse's Year-To-Date Values"_s);
    EXPECT_EQ(FPrint->Fed1040SpouseYTD().Items(1)->Value(), u"4"_s);
    EXPECT_EQ(FPrint->Fed1040SpouseYTD().Items(2)->Value(), u"$9,600"_s);
    EXPECT_EQ(Field("pl1040SpouseYTD", 2, "Value").toString(), u"$9,600"_s);
    EXPECT_EQ(Field("pl1040Data", 0, "FedStatus").toString(), fed.FedStatusName());
}

}   // namespace

namespace {

// Covers the path that the fixture's employer leaves out, a state with its own withholding table,
// and then the disclaimer's wording when the two tables use the same year and when they do not.
TEST_F(PayCalcPrintTest, AStateThatWithholdsAddsItsRowsAndTheYearsItsPaycheckWithheldByToTheDisclaimer)
{
    // Pennsylvania (withholding table 119).
    FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                    u"WithholdingTable_Id) values (501, 'Steel City Schools', 26, 119, 1)"_s,
                    true);
    // The federal table on its default year (other tests may have moved it).
    TTaxYears& years = TaxTables().GetTaxTableByID(FederalTaxTableID)->Years();
    const int was = years.ActiveYearID();
    // The tax tables are shared beyond this test, so the active year is put back by a guard. It
    // also runs when a failed ASSERT leaves the test early.
    const auto restore = qScopeGuard([&years, was] { years.SetActiveYearID(was); });
    years.SetActiveYearID(years.DefaultYearID());
    FPayCalc->AssignNewEmployerFile(csClient, 501);
    // The same order as in the fixture: assign the employer, enter the income, then reset the
    // calculated paychecks so that they start from the new current one.
    Pay(pitCurrent).SetIncome(Currency(3000));
    FPayCalc->ResetCalcedPaychecks(csClient);
    Prepare();
    TPaycheck& current = Pay(pitCurrent);
    // Everything below needs a state table, so the test stops here if the new employer did not
    // bring one.
    ASSERT_TRUE(current.StateWithholding().HasCalcs());
    const TPELXReportPromptList& rows = FPrint->PaycheckPrompts();
    bool header = false;
    bool addTax = false;
    for (int i = 0; i < rows.Count(); ++i)
    {
        // Both flags are gathered over the whole list, so the rows may stand anywhere in it.
        header = header || (rows.Items(i)->IsHeader() && rows.Items(i)->Header() == u"State Withholdings"_s);
        addTax = addTax || rows.Items(i)->IndentedPrompt() == u"Additional State Tax"_s;
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(addTax);
    // The comparison opens with the filing information of both tables.
    ASSERT_GT(FPrint->PaycheckValues().Count(), 2);
    EXPECT_EQ(FPrint->PaycheckValues().Items(0)->Prompt(), u"Tax Filing Information"_s);
    EXPECT_GE(CalcRow(current.StateWithholding().TableName() + u" Withholding"_s), 0);
    const int state = CalcRow(u"State Taxes"_s);
    ASSERT_GE(state, 0);
    EXPECT_EQ(FPrint->PaycheckValues().Items(state)->GetValues(pitCurrent), Money(current.StateTaxCalc()));
    // Shows that state tax was really withheld; two amounts of $0.00 would also satisfy the check
    // before it.
    EXPECT_GT(current.StateTaxCalc(), Currency(0));
    // The disclaimer names the years whose tables withheld the current
    // paycheck, by its pay year, whichever year the federal table shows:
    // the clock's 2026 (both tables have their own 2026) and a check
    // explicitly paid in 2025 (Pennsylvania's latest year before it is
    // 2024).
    TTaxYear* shown = nullptr;
    // Picks a year other than the default, the last such one in the list. Showing it on the
    // federal table sets a trap: a disclaimer that followed the active year would name the wrong
    // one.
    for (int i = 0; i < years.Count(); ++i)
        if (years.Items(i)->TaxYearID() != years.DefaultYearID())
            shown = years.Items(i);
    ASSERT_NE(shown, nullptr);
    years.SetActiveYearID(shown->TaxYearID());
    struct TCase
    {
        TDateTime PayDate;
        QString Federal;
        QString State;
    };
    // Pay date 0 means that none was entered, and the fixture's fixed clock of March 2026 decides.
    // For 1 June 2025 the federal table has that very year while Pennsylvania falls back to 2024,
    // so the years differ.
    for (const TCase& c : {TCase{0, u"2026"_s, u"2026"_s}, TCase{EncodeDate(2025, 6, 1), u"2025"_s, u"2024"_s}})
    {
        SCOPED_TRACE(c.Federal.toStdString());
        current.SetPayDate(c.PayDate);
        Prepare();
        // The paycheck itself withheld by those years.
        ASSERT_NE(current.FederalWithholding().TaxYear(), nullptr);
        // Confirms first which years the paycheck itself used, so a failure further down lies in
        // the disclaimer's text and not in the choice of tables.
        EXPECT_EQ(current.FederalWithholding().TaxYear()->Description(), c.Federal);
        ASSERT_NE(current.StateWithholding().TaxYear(), nullptr);
        EXPECT_EQ(current.StateWithholding().TaxYear()->Description(), c.State);
        // Equal years share one sentence that names the year once; different years use a sentence
        // that names the federal and the state year separately.
        const QString taxes =
            c.Federal == c.State
                ? u"Taxes are calculated using the %1 withholding tables.\r\n\r\nFor illustrative purposes only."_s.arg(
                      c.Federal)
                : u"Taxes are calculated using the %1 federal withholding tables and the %2 state withholding tax "
                  u"tables."_s.arg(c.Federal, c.State);
        EXPECT_TRUE(FPrint->PaycheckDisclaimer().contains(taxes)) << FPrint->PaycheckDisclaimer().toStdString();
    }
}

}   // namespace
