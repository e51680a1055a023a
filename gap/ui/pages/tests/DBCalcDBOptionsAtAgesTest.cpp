// The Option Values at Various Ages page on the gap reports' married
// household (the client on the gap test plan: 2 % a year, normal at 65,
// early from 55 with a penalty, two survivor options): its class answers,
// the grid's columns and rows against the computed values, the display
// options that only change rows and those that recompute dates, the page
// for a person without a plan, printing both persons and the picture.
#include "gap/ui/pages/DBCalcDBOptionsAtAges.h"

#include "DBPageTestSupport.h"
#include "gap/tests/DBSpousePlan.h"

#include "tests/support/SourceTree.h"

#include "core/types/SysUtils.h"
#include "platform/report/ReportPipeline.h"
#include "reports/CaptureList.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The base fixture takes the registration function and the class name and supplies the engine
// (FCalcs), the client's plan account (FAct) and the page (FPage). Tests change the person, the
// ages or the option controls, then read the results at two levels: RowIDs() gives the page's own
// row list, GridRow() the texts the tree view's model serves. Printing goes through the data
// module's pipelines instead, which are nested by person, row and column.
class DBCalcDBOptionAtAgesTest : public TDBPageTest<TfrmDBCalcDBOptionAtAges>
{
protected:
    DBCalcDBOptionAtAgesTest() : TDBPageTest(RegisterDBCalcDBOptionAtAges, u"TfrmDBCalcDBOptionAtAges"_s) {}

    // The row identifiers of the grid, in order.
    std::vector<int> RowIDs() const
    {
        std::vector<int> ids;
        for (const TCategoryItem& r : FPage->Rows().Rows())
            ids.push_back(r.ItemID);
        return ids;
    }
    // The grid's cell texts of one row (the row header first).
    QStringList GridRow(int aCategory, int aRow) const
    {
        // The model is a tree: categories are the top rows and the value rows are their children,
        // so aRow counts within its category. Column 0 holds the row header, and the dates start
        // at column 1.
        QAbstractItemModel* m = FPage->bndtblvwInfo->model();
        const QModelIndex parent = m->index(aCategory, 0);
        QStringList texts;
        for (int c = 0; c < m->columnCount(); ++c)
            texts << m->index(aRow, c, parent).data().toString();
        return texts;
    }

};

TEST_F(DBCalcDBOptionAtAgesTest, RegistersWithItsClassAnswersAndDisplayOptions)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Option Values at Various Ages"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 650);
    EXPECT_EQ(c->PageType, gptDBOptionsAtAges);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_DBOptionsAtAges"_s);
    EXPECT_EQ(c->ImageName(cis128x128), u"VIEW_GRID_128"_s);
    EXPECT_TRUE(c->ShowPage(csClient, pasDisplay, FCalcs.get()));
    EXPECT_FALSE(c->ShowPage(csSpouse, pasDisplay, FCalcs.get())) << "the spouse has no DB plan";
    EXPECT_EQ(FPage->HelpContext(), 67400);
    ASSERT_EQ(FPage->DockPanels().size(), 1u);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlDisplayOptions"_s);
    EXPECT_EQ(FPage->ControlArray().size(), 13u);
    EXPECT_TRUE(FPage->lrbDisplayValuesMonthly->isChecked());
    EXPECT_EQ(FPage->spnYearsAfterRetire->maximum(), 9);
    TCaptureList capture;
    FPage->GetCapture(capture);
    EXPECT_EQ(capture.Count(), 1);
}

TEST_F(DBCalcDBOptionAtAgesTest, TheGridShowsADateColumnPerComputedDateAndItsValues)
{
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_FALSE(FPage->Dirty());
    const TRetirementAgeValuesList& data = FPage->Data();
    ASSERT_EQ(data.Count(), 6);
    QAbstractItemModel* m = FPage->bndtblvwInfo->model();
    // One column more than there are dates, for the row header; with 6 dates that makes 7, and
    // date c stands in column c + 1 throughout this test.
    ASSERT_EQ(m->columnCount(), data.Count() + 1);
    for (int c = 0; c < data.Count(); ++c)
        EXPECT_EQ(m->headerData(c + 1, Qt::Horizontal).toString(), data[c]->Caption);
    EXPECT_EQ(m->headerData(data.CurrentColumnIdx() + 1, Qt::Horizontal).toString(), u"Planned Retirement"_s);
    // Categories: calculations, the primary option, two survivor options.
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->index(0, 0).data().toString(), u"Calculations"_s);
    EXPECT_EQ(m->index(1, 0).data().toString(), u"Single Life"_s);
    EXPECT_EQ(m->index(3, 0).data().toString(), u"Joint and 100% Survivor"_s);
    EXPECT_TRUE(FPage->bndtblvwInfo->isExpanded(m->index(3, 0)));
    // The penalty rows show: some columns retire early.
    EXPECT_EQ(RowIDs(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 102, 103, 106, 107}));
    // The list starts with the row header, so it lines up with what GridRow returns.
    QStringList monthly{u"Initial Monthly Annuity"_s};
    for (int c = 0; c < data.Count(); ++c)
        monthly << FormatCurrencyText(data[c]->MonthlyAnnuity, 0);
    EXPECT_EQ(GridRow(1, 0), monthly);
    const QStringList change = GridRow(1, 1);
    // The row of changes has no figure in the planned retirement's own column; the 1 added skips
    // the row header.
    EXPECT_EQ(change[data.CurrentColumnIdx() + 1], u"N/A"_s);
    EXPECT_FALSE(FPage->lblMessage->isVisible());
}

TEST_F(DBCalcDBOptionAtAgesTest, MoneyRowsSwitchWithoutNewDatesAndKeyYearsRecomputeThem)
{
    FPage->UpdateDisplay(pasDisplay);
    // The address of the first entry is kept: if it is the same after a switch, the list of dates
    // was not rebuilt.
    const TRetirementAgeValues* first = FPage->Data()[0];
    // Setting the button is enough to change the rows; the page reacts to the control without a
    // call of UpdateDisplay.
    FPage->lrbDisplayValuesAnnual->setChecked(true);
    EXPECT_EQ(FPage->Data()[0], first) << "the dates are not computed again";
    std::vector<int> ids = RowIDs();
    // Row 9 stands for the annual money rows and 11 for the monthly ones: annual shows the first
    // without the second, and the combined choice shows both.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 9), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 11), ids.end());
    FPage->lrbDisplayValuesMonthlyAndAnnual->setChecked(true);
    ids = RowIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 9), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 11), ids.end());

    const int withKeyYears = FPage->Data().Count();
    // Unlike the money buttons this option changes which dates exist, so the list gets shorter and
    // no longer starts with the earliest date.
    FPage->lcbShowKeyDBPlanYears->setChecked(false);
    EXPECT_EQ(FPage->Data().Count(), withKeyYears - 1) << "this month's earliest date goes";
    EXPECT_NE(FPage->Data()[0]->Caption, u"Earliest"_s);
}

TEST_F(DBCalcDBOptionAtAgesTest, PenaltyRowsShowOnlyWhenAColumnHasAPenalty)
{
    // Retiring at 65, the plan's normal age, with no years before it and no key plan years leaves
    // no column with an early retirement penalty.
    FCalcs->Client()->SetRetireAgeInt(65);
    FPage->spnYearsBeforeRetire->setValue(0);
    FPage->lcbShowKeyDBPlanYears->setChecked(false);
    FPage->UpdateDisplay(pasDisplay);
    FPage->ApplyDisplayOptions();
    // The checks on the rows below would say nothing if a penalty still occurred in some column,
    // so the test stops here in that case.
    ASSERT_FALSE(FPage->Data().PenaltyOccurs());
    std::vector<int> ids = RowIDs();
    for (int id : {5, 6, 7})
        EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // With this box cleared the penalty rows appear although no column has a penalty; the dates
    // stay as they were.
    FPage->lcbDBPenaltyOnlyIfValue->setChecked(false);
    ids = RowIDs();
    for (int id : {5, 6, 7})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(DBCalcDBOptionAtAgesTest, APersonWithoutAPlanGetsTheReasonInsteadOfTheGrid)
{
    FPage->SetWorkingWith(csSpouse);
    FPage->UpdateDisplay(pasDisplay);
    // isVisible is true just for a widget whose parents are shown as well, so the page has to be
    // opened before the label is checked.
    FPage->show();
    EXPECT_TRUE(FPage->lblMessage->isVisible());
    EXPECT_EQ(FPage->lblMessage->text(), u"Analysis can only be provided for a defined benefit plan."_s);
    EXPECT_FALSE(FPage->bndtblvwInfo->isVisible());
    EXPECT_EQ(FPage->Data().Count(), 0);
}

TEST_F(DBCalcDBOptionAtAgesTest, PrintingCopiesTheGridOfEachPersonWithAPlan)
{
    // The spouse gets a plan from the same text as the client, and gets it before the page
    // computes anything, so that both persons are printed.
    ASSERT_NE(GapGiveSpouseDBPlan(*FCalcs, DBAccountPlanText()), nullptr);
    FPage->UpdateDisplay(pasDisplay);
    FPage->BeforePrint(nullptr, {});
    TdmDBOptionAtAges& dm = FPage->dmDBOptionAtAges();
    ASSERT_EQ(dm.Persons(), (std::vector<TClientSpouse>{csClient, csSpouse}));
    // People is the outer level: headers and records follow the current person, and values follow
    // the current record.
    TppDataPipeline* people = dm.Pipeline(u"plDBOptionValuePeople"_s);
    TppDataPipeline* headers = dm.Pipeline(u"plDBOptionValueHeaders"_s);
    TppDataPipeline* records = dm.Pipeline(u"plDBOptionValueRecords"_s);
    TppDataPipeline* values = dm.Pipeline(u"plDBOptionValueColumns"_s);
    ASSERT_EQ(people->RecordCount(), 2);
    people->First();
    for (const char* name : {"Ann", "Ben"})
    {
        SCOPED_TRACE(name);
        // The count is read anew for each person, because it changes with the position of the
        // people pipeline.
        const int columns = headers->RecordCount();
        EXPECT_GE(columns, 3);
        int current = 0;
        for (headers->First(); !headers->Eof(); headers->Next())
            current += headers->GetFieldValue(u"IsCurrent"_s).toBool() ? 1 : 0;
        // Exactly one date column per person is flagged as the current one, and the same must hold
        // for the values of a row.
        EXPECT_EQ(current, 1);
        ASSERT_GT(records->RecordCount(), 5);
        // Moving to the first record also sets which row's values the values pipeline gives, here
        // those of the Date row.
        records->First();
        EXPECT_EQ(records->GetFieldValue(u"Name"_s).toString(), QString::fromLatin1(name));
        EXPECT_EQ(records->GetFieldValue(u"Category"_s).toString(), u"Calculations"_s);
        EXPECT_EQ(records->GetFieldValue(u"RecordDescrip"_s).toString(), u"Date"_s);
        EXPECT_EQ(records->GetFieldValue(u"ValuesCount"_s).toInt(), columns);
        EXPECT_EQ(values->RecordCount(), columns);
        int currentValues = 0;
        for (values->First(); !values->Eof(); values->Next())
            currentValues += values->GetFieldValue(u"IsCurrent"_s).toBool() ? 1 : 0;
        EXPECT_EQ(currentValues, 1);
        // Moving the people pipeline on is all it takes to have the other pipelines give the
        // second person's data in the next pass.
        people->Next();
    }
    // Printing works through both persons, so the page must be back on the client with its dates
    // still computed.
    EXPECT_EQ(FPage->Data().Count() > 0 && FPage->WorkingWith() == csClient, true);
    EXPECT_EQ(FPage->bndtblvwInfo->model()->index(1, 0).data().toString(), u"Single Life"_s)
        << "the screen shows the client again";
}

// The plan library's CalSTRS 2% at 62 text gives the member-only benefit
// alone and no early retirement with a penalty.
TEST_F(DBCalcDBOptionAtAgesTest, APlanWithASingleOptionShowsNoSurvivorOrPenaltyRows)
{
    QFile file(SourcePath(u"data/plans/calstrs-2-at-62.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old page was built on the old engine, so it is released before that engine is replaced.
    FPage.reset();
    FCalcs = std::make_unique<TRetireCalcs>(false);
    FAct = GapDBHousehold(*FCalcs, QString::fromUtf8(file.readAll()));
    // The new household is calculated before a page is made on it.
    FCalcs->Calculate();
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(u"TfrmDBCalcDBOptionAtAges"_s);
    // The registry returns the base type; the cast relies on the class name asked for one line
    // above. FPage then owns the new page, as it is created without a parent.
    FPage.reset(static_cast<TfrmDBCalcDBOptionAtAges*>(c->Create(nullptr, false, nullptr, FCalcs.get(), nullptr)));
    FPage->UpdateDisplay(pasDisplay);
    ASSERT_GE(FPage->Data().Count(), 3);
    // Compared with the gap test plan's list, the penalty rows 5 to 7 and the survivor rows from
    // 102 on are gone.
    EXPECT_EQ(RowIDs(), (std::vector<int>{0, 1, 2, 3, 4, 11, 12, 13}));
    QAbstractItemModel* m = FPage->bndtblvwInfo->model();
    // What remains is the calculations category and the one option.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(1, 0).data().toString(), u"Member-Only Benefit"_s);
}

TEST_F(DBCalcDBOptionAtAgesTest, PictureOfThePage)
{
    FPage->UpdateDisplay(pasDisplay);
    SavePicture(u"gap-option-values-at-ages-1366x768.png"_s);
}

}   // namespace
