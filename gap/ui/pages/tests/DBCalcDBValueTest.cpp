// The DB Plan Value page on the gap reports' married household (the client
// on the gap test plan, the spouse without a plan): its class answers, the
// texts and figures it shows against its data module, the reasons it gives
// instead for a person without a plan or without income, printing, and the
// picture.
#include "gap/ui/pages/DBCalcDBValue.h"

#include "DBPageTestSupport.h"

#include "core/types/SysUtils.h"
#include "gap/DBOptionValues.h"
#include "platform/report/ReportPipeline.h"

#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The base fixture registers the page and builds it on the married household. A test calls
// UpdateDisplay and then compares the labels with the figures in the page's data module, or calls
// BeforePrint and reads the report pipeline. When there is nothing to value, the page hides its
// group of values and shows an error text, and ValuesShown() tells the two states apart.
class DBCalcDBPlanValueTest : public TDBPageTest<TfrmDBCalcDBPlanValue>
{
protected:
    DBCalcDBPlanValueTest() : TDBPageTest(RegisterDBCalcDBPlanValue, u"TfrmDBCalcDBPlanValue"_s) {}
};

TEST_F(DBCalcDBPlanValueTest, RegistersWithItsClassAnswers)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"DB Plan Value"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 1400);
    EXPECT_EQ(c->PageType, gptDBPlanValue);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_DBValue"_s);
    EXPECT_EQ(c->ImageName(cis16x16), u"DB_PLAN_VALUE_16"_s);
    EXPECT_TRUE(c->ShowPage(csClient, pasDisplay, FCalcs.get()));
    EXPECT_FALSE(c->ShowPage(csSpouse, pasDisplay, FCalcs.get()));
    EXPECT_TRUE(FPage->UsesDockSite());
    EXPECT_TRUE(FPage->HasCapture());
}

TEST_F(DBCalcDBPlanValueTest, ThePageShowsTheTotalsAndBalancesOfTheElectedOption)
{
    FPage->UpdateDisplay(pasDisplay);
    // The label texts below have a meaning just when the page shows values, so the test stops here
    // otherwise.
    ASSERT_TRUE(FPage->ValuesShown());
    EXPECT_FALSE(FPage->Dirty());
    const TdmDBCalcDBPlanValue& dm = FPage->dmValue();
    EXPECT_EQ(FPage->lliTitle->text(), u"Projected Distributions from Your Lakeside"_s);
    EXPECT_EQ(FPage->lliTotalDist->text(), dm.GetTotalDistCaption(0));
    // The label is checked against the module's caption and again against the formatted amount,
    // which fixes the caption's form as well: currency without decimals.
    EXPECT_EQ(FPage->lliTotalDist->text(), FormatCurrencyText(dm.TotalDist(0).ToDouble(), 0));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FPage->lliDistColumn[i]->text(), FormatCurrencyText(dm.TotalDist(i).ToDouble(), 0));
        // The three life ages are five years apart, which gives 80y, 85y and 90y.
        EXPECT_EQ(FPage->lliLifeAge1[i]->text(), QString::number(80 + 5 * i) + u'y');
        // The balances form a table of three by three: i is the life age, j the rate of return.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(FPage->lliRetireBalance[i][j]->text(), FormatCurrencyText(dm.Balance(i, j).ToDouble(), 0));
    }
    EXPECT_EQ(FPage->lliRetireROR[1]->text(), u"4%"_s);
    EXPECT_EQ(FPage->lliNotes->text(), u"The selected option does not have a survivor benefit income."_s);
}

TEST_F(DBCalcDBPlanValueTest, WithoutAPlanOrAnIncomeThePageSaysWhy)
{
    struct Case
    {
        TClientSpouse CS;
        Currency FAS;
        QString Text;
    };
    // The first case keeps an income and turns to the spouse, who has no plan. The second goes
    // back to the client, whose plan then has a salary of zero.
    for (const Case& c : {Case{csSpouse, Currency(80000), DBPlanValueNoPlanText},
                          Case{csClient, Currency(), DBPlanValueNoIncomeText}})
    {
        FAct->SetFASManual(c.FAS);
        // The salary is an input of the engine, so it takes a new calculation before the page can
        // see it.
        FCalcs->Calculate();
        FPage->SetWorkingWith(c.CS);
        FPage->UpdateDisplay(pasDisplay);
        // The page must be shown for isVisible to tell the label and the group apart.
        FPage->show();
        EXPECT_FALSE(FPage->ValuesShown());
        EXPECT_TRUE(FPage->lliError->isVisible());
        EXPECT_FALSE(FPage->grpValues->isVisible());
        EXPECT_EQ(FPage->lliError->text(), c.Text);
    }
}

TEST_F(DBCalcDBPlanValueTest, PrintingPreparesOneRecordPerPayingPlan)
{
    FPage->BeforePrint(nullptr, {});
    ASSERT_EQ(FPage->ReportPipelines().size(), 1u);
    TppDataPipeline* p = FPage->ReportPipelines()[0];
    EXPECT_EQ(p->UserName(), u"plDBRetireActValue"_s);
    // The spouse has no plan, so the client's record is the one record printed.
    EXPECT_EQ(p->RecordCount(), 1);
    p->First();
    EXPECT_EQ(p->GetFieldValue(u"Name"_s).toString(), u"Ann"_s);
    // The printed age has the same form as the first life age on the screen.
    EXPECT_EQ(p->GetFieldValue(u"LifeExpectA"_s).toString(), u"80y"_s);
}

TEST_F(DBCalcDBPlanValueTest, PictureOfThePage)
{
    FPage->UpdateDisplay(pasDisplay);
    SavePicture(u"gap-db-plan-value-1366x768.png"_s);
}

}   // namespace
