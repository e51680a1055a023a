// The MAC calculator's window on a new client of a real client database,
// driven as the agent drives it but without showing it: the registration,
// the refusal of bad input in the results panel, the overview of both
// plans, the calculation steps, and a picture of the window with a filled
// client (build-test/artifacts/calculator-mac-*.png).
#include "CalcTestCalculator.h"

#include "calculators/MEAdm.h"
#include "calculators/ui/MAC.h"
#include "calculators/ui/MACUnused457.h"
#include "calculators/ui/MEASetupPage.h"
#include "calculators/MEASetup.h"
#include "core/types/Clock.h"
#include "engine/rules/EmploymentHistory.h"
#include "gap/ui/input/CalcEmploymentHistory.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"
#include "core/types/ColumnModel.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/PictureImage.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

// Tests put values into named editors of the window that the base fixture holds as FWindow, and
// then read the result from the grids, the labels or the window's dmMEA() data. Editor changes
// recalculate at once, while a value set directly on dmMEA() shows only after
// RefreshCalculations(). Where storage matters, SaveClient() runs first and a second calculator on
// the same FDM loads the client again. Several tests also install a registered type, a plan lookup
// or a scripted UI, which must be in place before the step that uses it.
class MACWindowTest : public CalculatorWindowTest<TfrmMACCalculator>
{
protected:
    // A client of 61 at the end of 2026 with 20 years at a non-profit
    // employer, both plans.
    void FillClient()
    {
        Find<TDateEdit>(u"dbdteDOB"_s)->SetDate(QDateToDateTime(QDate(1965, 4, 1)));
        // Income goes in ahead of the contributions because their percents are based on it, and a
        // later change of income can move the dollars. The percent test relies on this amount:
        // 6,000 / 95,000 = 6.3158 %.
        Find<TCurrencyEdit>(u"dbcurGrossComp"_s)->SetValue(95000);
        // 20 years clears the 15 that the additional $3,000 in the 403(b) limit calls for. This
        // entered figure counts only while the years of service are not derived from the date of
        // employment.
        Find<TCurrencyEdit>(u"dbcurYOSEndOfYear"_s)->SetValue(20);
        Find<QCheckBox>(u"dbchkERNonProfit"_s)->setChecked(true);
        Find<TCurrencyEdit>(u"dbcurTotalEE403b"_s)->SetValue(60000);
        Find<TCurrencyEdit>(u"dbcurEEOp403bDollar"_s)->SetValue(12000);
        Find<TCurrencyEdit>(u"dbcurEE457Dollar"_s)->SetValue(6000);
        // The combo's edit values are the enum's integers, hence the cast. With mctBoth the two
        // overview grids are filled and the 457(b) history button is available.
        Find<TImageComboBox>(u"dbicbCalcType"_s)->SetEditValue(static_cast<int>(mctBoth));
    }

    // Returns one column of a grid as displayed, top row first, so expectations include the
    // formatting, as in "$38,750". It reads the model rather than the view and therefore works on
    // a window that is not shown. A grid without rows gives an empty list, so callers assert the
    // size before they use at().
    QStringList Column(const QString& aGrid, int aColumn)
    {
        QStringList texts;
        QAbstractItemModel* model = Find<QTableView>(aGrid)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, aColumn).data().toString();
        return texts;
    }

    // Lives as long as the fixture, so the year is 2026 throughout a test. The contribution
    // limits, the 31 December 2026 end of service and the 457(b) history ending in 2025 all hang
    // on it; another year here would change those expected figures.
    TFixedClock FClock{QDateToDateTime(QDate(2026, 6, 15))};
};

TEST_F(MACWindowTest, TheCalculatorIsRegisteredWithItsMetadata)
{
    // Has to run before the lookup by name, which searches the registered classes.
    RegisterMACCalculator();
    // The registered key is TfrmChildMEA, which differs from both the C++ class name and the
    // displayed name MAC. Code that looks the calculator up must use this key.
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmChildMEA"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"MAC"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"MAC"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"M"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 500);
    EXPECT_EQ(cls->ClassCalcType(), tctMAC);
    // The shortcut is kept as one integer holding modifier and key, so the expected Ctrl+M is
    // combined in the same way.
    EXPECT_EQ(cls->ClassGetShortCut(), QKeyCombination(Qt::ControlModifier, Qt::Key_M).toCombined());
    EXPECT_EQ(cls->ClassGroupID(), 101);
    EXPECT_EQ(FWindow->ReportType(), u"2002MAC"_s);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1189, 1190, 1411"_s);
    // GetEnableReport changes this string in place: %MACYear% becomes the clock's year, 2026. The
    // report type is matched without regard to case, since "2002mac" is accepted for "2002MAC",
    // while another calculator's type gives treFalse.
    QString name = u"Maximum Allowable Contribution Worksheets %MACYear%"_s;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"2002mac"_s, QString(), name, properties), treTrue);
    EXPECT_EQ(name, u"Maximum Allowable Contribution Worksheets 2026"_s);
    EXPECT_EQ(FWindow->GetEnableReport(u"RMD"_s, QString(), name, properties), treFalse);
}

TEST_F(MACWindowTest, BadInputIsNamedAndNoFigureIsShown)
{
    // Each row has exactly one bad value, so the message can only come from that value. Message is
    // a fragment of the expected text, not the whole of it.
    struct Case
    {
        const char* Why;
        double Income;
        double YOS;
        const char* Message;
    };
    const Case cases[] = {
        {"no income", 0, 10, "compensation of $0"},
        {"no service", 50000, 0, "must be more than 0 and at most 60"},
    };
    for (const Case& c : cases)
    {
        // Both editors are set on every pass because the window keeps its state between rows. The
        // second row must replace the zero income, or the income error could still be the one
        // reported.
        Find<TCurrencyEdit>(u"dbcurGrossComp"_s)->SetValue(c.Income);
        Find<TCurrencyEdit>(u"dbcurYOSEndOfYear"_s)->SetValue(c.YOS);
        EXPECT_TRUE(FWindow->ErrorText().contains(QString::fromUtf8(c.Message))) << c.Why << ": "
                                                                                 << FWindow->ErrorText().toStdString();
        // An error has to empty the overview as well as disable the button; otherwise figures from
        // an earlier valid input could stay beside the message.
        EXPECT_EQ(Find<QTableView>(u"grdOverviewLeft"_s)->model()->rowCount(), 0) << c.Why;
        EXPECT_FALSE(Find<QPushButton>(u"btnCalculateMAC"_s)->isEnabled()) << c.Why;
    }
}

TEST_F(MACWindowTest, BothPlansShowTheirOverviewAndTheSteps)
{
    FillClient();
    EXPECT_EQ(FWindow->ErrorText(), QString());
    // 2026 (the clock's year): 24,500 + 3,000 (15 years) + 11,250 (61).
    const QStringList left = Column(u"grdOverviewLeft"_s, 2);
    // Asserted rather than expected, because at() on a shorter list would abort the whole test
    // program.
    ASSERT_EQ(left.size(), 8);
    EXPECT_EQ(left.at(4), u"$38,750"_s);
    // Row 4's $38,750 less the $12,000 of 403(b) deferrals entered by FillClient leaves $26,750.
    EXPECT_EQ(left.at(6), u"$26,750"_s);
    const QStringList right = Column(u"grdOverviewRight"_s, 2);
    ASSERT_EQ(right.size(), 8);
    EXPECT_EQ(right.at(4), u"$35,750"_s);   // 24,500 + 11,250
    EXPECT_EQ(FWindow->dmMEA().Info().CalcType_ID, mctBoth);
    EXPECT_TRUE(FWindow->GetDataChanged());

    // The click returns with the dialog still open, so the test can go on to inspect it through
    // StepsDialog().
    Find<QPushButton>(u"btnCalculateMAC"_s)->click();
    ASSERT_NE(FWindow->StepsDialog(), nullptr);
    auto* steps = FWindow->StepsDialog()->findChild<QTableView*>(u"grdCalcsLeft"_s);
    ASSERT_NE(steps, nullptr);
    // The row count is compared with the worksheet's own column instead of a fixed number, so
    // adding a step does not break this check. The next one does depend on the layout: two rows
    // stand above the first numbered step.
    EXPECT_EQ(steps->model()->rowCount(), FWindow->dmMEA().Worksheet().CalcsLeftColumn().Count());
    EXPECT_EQ(steps->model()->index(2, 0).data().toString(), u"1."_s);
    FWindow->StepsDialog()->close();

    // The changed flag was set by FillClient's edits, and saving is what clears it.
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
}

TEST_F(MACWindowTest, TheUnused457HistoryGoesBackIntoTheRowAndTheWorksheets)
{
    FillClient();
    auto* button = Find<QPushButton>(u"btnUnused457"_s);
    ASSERT_NE(button, nullptr);
    // Hiding applies to the layout item around the control, so that is what gets checked.
    // isHidden() is the usable question here: the window is not shown in this test, and
    // isVisible() would be false either way.
    EXPECT_FALSE(LayoutItemOf(button)->isHidden());
    // The dialog is created but not executed, so no modal loop blocks the test. The caller owns
    // it.
    std::unique_ptr<TfrmMEAUnused457Contrib> dlg(FWindow->CreateUnused457Dialog());
    // The clock's year 2026: the history runs to 2025.
    EXPECT_EQ(dlg->MEAYear(), 2025);
    // The first year decides the number of rows: 2024 through 2025 gives two, in ascending order.
    // It must be set before the contributions are written by row index.
    dlg->FirstYearEditor()->setValue(2024);
    QAbstractItemModel* model = dlg->Grid()->model();
    ASSERT_EQ(model->rowCount(), 2);
    // 2024: 23,000 limit, 20,000 contributed; 2025: 23,500, 23,500 contributed.
    ASSERT_TRUE(model->setData(model->index(0, hcContrib), 20000, Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, hcContrib), 23500, Qt::EditRole));
    // Does what accepting the dialog would do: the edits reach the client's row only through this
    // call. The unused amount is the sum over the years, (23,000 - 20,000) + (23,500 - 23,500) =
    // 3,000.
    FWindow->StoreUnused457(*dlg);
    const TMEAInfo& info = FWindow->dmMEA().Info();
    EXPECT_EQ(info.Start457Year, 2024);
    EXPECT_EQ(info.Unused457Contrib, Currency(3000));
    EXPECT_EQ(Find<TCurrencyEdit>(u"dbcur457UnusedLimit"_s)->Value(), 3000);
    // The yearly contributions are kept as text of the form YearNNNN=amount, which is what a new
    // dialog has to read back.
    EXPECT_TRUE(info.Historic457Contrib.contains(u"Year2024=20000"_s));

    // Saved with the client and offered again the next time.
    FWindow->SaveClient();
    std::unique_ptr<TfrmMEAUnused457Contrib> again(FWindow->CreateUnused457Dialog());
    EXPECT_EQ(again->Start457Year(), 2024);
    EXPECT_DOUBLE_EQ(again->TotalUnused(), 3000);

    // A 403(b)-only calculation has no 457(b) history to edit.
    Find<TImageComboBox>(u"dbicbCalcType"_s)->SetEditValue(static_cast<int>(mct403b));
    EXPECT_TRUE(LayoutItemOf(button)->isHidden());
}

TEST_F(MACWindowTest, TheSettingsPageStoresTheSignatureBlockOptionOnSave)
{
    // The settings object is looked up by its key on the next line, so it must be registered
    // first.
    RegisterMEASetup();
    TMEASetup* setup = GetConfigAs<TMEASetup>(QString::fromLatin1(MEASetupKey));
    ASSERT_NE(setup, nullptr);
    // Sets a known starting value, so the result does not depend on what the settings held before.
    setup->SetIncludeSignatureBlocks(true);
    EXPECT_EQ(TfrmSetupMEA::ClassCalculatorName(), u"MAC"_s);
    TfrmSetupMEA page;
    // Copies the settings into the page's controls. From here the check box and the settings are
    // separate until SaveSettings() writes the box back.
    page.LoadSettings();
    QCheckBox* box = page.chkIncludeSignatureBlocksInReport();
    EXPECT_EQ(box->text(), u"Include Signature Blocks in Reports"_s);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    // Nothing reaches the settings before the page is saved.
    EXPECT_TRUE(setup->IncludeSignatureBlocks());
    page.SaveSettings();
    EXPECT_FALSE(setup->IncludeSignatureBlocks());
    // The report reads the agent's choice.
    EXPECT_FALSE(FWindow->dmMEA().IncludeSignatureBlocks());
    // Changed directly this time, without the page. The window's data gives the new value at once,
    // so it reads the setting on request and keeps no copy of its own.
    setup->SetIncludeSignatureBlocks(true);
    EXPECT_TRUE(FWindow->dmMEA().IncludeSignatureBlocks());
}

// Pictures for a person to look at: the window at 1366 x 768 with a filled
// client and its calculation steps.
TEST_F(MACWindowTest, PicturesOfTheWindowWithAFilledClient)
{
    FillClient();
    Find<TCurrencyEdit>(u"dbcurPriorFICAWages"_s)->SetValue(160000);
    FWindow->resize(1366, 768);
    FWindow->show();
    // Lets the pending layout and paint events run; without this, and the same call after each tab
    // change, the grab could catch an unfinished window.
    QCoreApplication::processEvents();
    // mkpath also succeeds when the folder already exists, so repeated runs pass and overwrite the
    // pictures.
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString folder = QStringLiteral(PELX_ARTIFACTS_DIR);
    EXPECT_TRUE(FWindow->grab().save(folder + "/calculator-mac-window.png"));
    // Tabs are chosen by position: 3 is the retirement system, 2 the current contributions and 1
    // the 402(g)(7) limit. Reordering the tabs would put the wrong picture under a file name.
    Find<QTabWidget>(u"lgTabs"_s)->setCurrentIndex(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->grab().save(folder + "/calculator-mac-retirement-system.png"));
    Find<QTabWidget>(u"lgTabs"_s)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->grab().save(folder + "/calculator-mac-current-contributions.png"));
    Find<QTabWidget>(u"lgTabs"_s)->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->grab().save(folder + "/calculator-mac-402g.png"));
    Find<QTabWidget>(u"lgTabs"_s)->setCurrentIndex(0);
    Find<QPushButton>(u"btnCalculateMAC"_s)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->StepsDialog()->grab().save(folder + "/calculator-mac-steps.png"));
    // Reads the first picture back from disk; a missing or undecodable file would give a null
    // image.
    EXPECT_FALSE(QImage(folder + "/calculator-mac-window.png").isNull());
}

// The inputs stand on four tabs, the first chosen; on the last the
// employment status and the date of employment give the years of service,
// scaled for part time, and both are kept with the client.
TEST_F(MACWindowTest, TheEmploymentStatusAndDateOfEmploymentGiveTheYearsOfService)
{
    auto* tabs = Find<QTabWidget>(u"lgTabs"_s);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{u"Client Information"_s, u"402(g)(7) Limit"_s, u"Current Contributions"_s,
                                     u"Retirement System"_s}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Checked before FillClient, to show that opening a new client does not by itself count as a
    // change.
    EXPECT_FALSE(FWindow->GetDataChanged());

    FillClient();
    auto* status = Find<TRadioGroup>(u"rgWorkStatus"_s);
    auto* rate = Find<TCurrencyEdit>(u"dbcurPartTimeRate"_s);
    EXPECT_EQ(status->ItemIndex(), 0);   // full time
    EXPECT_FALSE(LayoutItemOf(rate)->isEnabled());
    // Without the derivation the date of employment is not used; the new
    // client has none, and the editor shows none.
    EXPECT_FALSE(LayoutItemOf(Find<TDateEdit>(u"dbdteDOE"_s))->isEnabled());
    EXPECT_EQ(Find<TDateEdit>(u"dbdteDOE"_s)->Text(), QString());

    // The derivation is switched on first, because that enables the date editor and makes the date
    // count.
    Find<QCheckBox>(u"dbchkCalcYOS"_s)->setChecked(true);
    Find<TDateEdit>(u"dbdteDOE"_s)->SetDate(EncodeDate(2010, 1, 1));
    // 1 January 2010 through 31 December 2026: 17 years.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 17.0);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurYOSEndOfYear"_s)->Value(), 17.0);
    // While derived, the years of service are shown in their editor but locked against entry.
    EXPECT_FALSE(LayoutItemOf(Find<TCurrencyEdit>(u"dbcurYOSEndOfYear"_s))->isEnabled());

    // Clicks the button as the agent would, so the group's change handling runs; index 1 is part
    // time.
    status->Button(1)->click();
    EXPECT_TRUE(LayoutItemOf(rate)->isEnabled());
    rate->SetValue(50);
    EXPECT_EQ(FWindow->dmMEA().Info().WorkStatus_ID, wsPartTime);
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().WorkPercent(), 50.0);
    // 17 years x 50 % = 8.5.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 8.5);
    EXPECT_TRUE(FWindow->GetDataChanged());

    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
    // A second window on the same data module sees only what was saved. Its years of service are
    // derived again from the stored date and rate, and loading must leave the changed flag unset.
    TfrmMACCalculator again(*FDM);
    bool go = false;
    again.LoadClient(go);
    EXPECT_EQ(again.dmMEA().ClientDOE(), EncodeDate(2010, 1, 1));
    EXPECT_EQ(again.findChild<TRadioGroup*>(u"rgWorkStatus"_s)->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(again.findChild<TCurrencyEdit*>(u"dbcurPartTimeRate"_s)->Value(), 50.0);
    EXPECT_DOUBLE_EQ(again.dmMEA().Input().EndOfYearYOS(), 8.5);
    EXPECT_FALSE(again.GetDataChanged());
}

// The employer's contribution of each plan as a match or as annual dollars
// with their percent of income, entered in the window.
TEST_F(MACWindowTest, TheEmployerContributionFollowsItsBasis)
{
    // Shown in the format of their basis from the start.
    EXPECT_EQ(Find<TCurrencyEdit>(u"dbcurEROp403b"_s)->Text(), u"$0.00"_s);
    EXPECT_EQ(Find<TCurrencyEdit>(u"dbcurEROp403bMax"_s)->Text(), u"0.0000%"_s);
    FillClient();
    // A round income keeps the percents easy to follow: each $1,000 is 1 %.
    Find<TCurrencyEdit>(u"dbcurGrossComp"_s)->SetValue(100000);
    auto* matched = Find<TRadioGroup>(u"rgEROp403bMatched"_s);
    auto* match = Find<TCurrencyEdit>(u"dbcurEROp403b"_s);
    auto* maxMatch = Find<TCurrencyEdit>(u"dbcurEROp403bMax"_s);
    // A new client's employer pays annual dollars.
    EXPECT_EQ(matched->ItemIndex(), 0);
    EXPECT_EQ(LayoutItemOf(match)->CaptionLabel()->text(), u"Annual Dollar"_s);
    match->SetValue(5000);
    // In the dollar basis this editor shows the amount as a percent of income, 5,000 / 100,000 =
    // 5. In the match basis the same editor holds the cap on the match, so its meaning follows the
    // radio group.
    EXPECT_DOUBLE_EQ(maxMatch->Value(), 5);
    EXPECT_EQ(FWindow->dmMEA().Input().ERThisYear403b(), Currency(5000));

    // A match: half of the employee's $10,000, at most 6 % of $100,000.
    matched->Button(1)->click();
    EXPECT_EQ(FWindow->dmMEA().Info().ERIsOp403bMatched, u"Yes"_s);
    // The amounts mean something else under the new basis, so both are cleared. Otherwise the
    // 5,000 dollars would be read as a matching rate of 5,000 %.
    EXPECT_DOUBLE_EQ(match->Value(), 0);
    EXPECT_DOUBLE_EQ(maxMatch->Value(), 0);
    EXPECT_EQ(LayoutItemOf(match)->CaptionLabel()->text(), u"% Matching"_s);
    Find<TCurrencyEdit>(u"dbcurEEOp403bDollar"_s)->SetValue(10000);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurEEOp403bPercent"_s)->Value(), 10);
    match->SetValue(50);
    maxMatch->SetValue(6);
    // The smaller of the match and its cap counts: 50 % of 10,000 is 5,000, and 6 % of 100,000 is
    // 6,000, so the match decides.
    EXPECT_EQ(FWindow->dmMEA().Input().ERThisYear403b(), Currency(5000));
    // Back to dollars: both values start again.
    matched->Button(0)->click();
    EXPECT_DOUBLE_EQ(match->Value(), 0);
    EXPECT_EQ(FWindow->dmMEA().Input().ERThisYear403b(), Currency());

    // Stored with the client and shown again.
    Find<TRadioGroup>(u"rgER457Matched"_s)->Button(1)->click();
    Find<TCurrencyEdit>(u"dbcurER457"_s)->SetValue(100);
    // Here the cap decides: 3 % of 100,000 is 3,000, below the full match of the employee's
    // deferrals.
    Find<TCurrencyEdit>(u"dbcurER457Max"_s)->SetValue(3);
    // All of the employee's $6,000, at most 3 % of $100,000.
    EXPECT_EQ(FWindow->dmMEA().Input().ERThisYear457(), Currency(3000));
    FWindow->SaveClient();
    TfrmMACCalculator again(*FDM);
    bool go = false;
    again.LoadClient(go);
    EXPECT_EQ(again.findChild<TRadioGroup*>(u"rgER457Matched"_s)->ItemIndex(), 1);
    EXPECT_EQ(again.dmMEA().Input().ERThisYear457(), Currency(3000));
    EXPECT_FALSE(again.GetDataChanged());
}

TEST_F(MACWindowTest, TheEmployeesPercentMovesItsDollarsAndANewIncomeMovesBoth)
{
    FillClient();
    auto* percent = Find<TCurrencyEdit>(u"dbcurEE457Percent"_s);
    // $6,000 of $95,000.
    EXPECT_DOUBLE_EQ(percent->Value(), 6.3158);
    percent->SetValue(5);
    // 5 % of 95,000. Entering the percent rewrites the dollars, just as entering dollars gave the
    // percent above.
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurEE457Dollar"_s)->Value(), 4750);
    Find<TCurrencyEdit>(u"dbcurGrossComp"_s)->SetValue(100000);
    // The percent is held at 5 when the income changes and the dollars are worked out again from
    // the new 100,000.
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurEE457Dollar"_s)->Value(), 5000);
    EXPECT_EQ(FWindow->dmMEA().Input().EEThisYear457(), Currency(5000));
}

TEST_F(MACWindowTest, TheEmployersFringeContributionIsAskedForOnlyWhenThereIsOne)
{
    FillClient();
    auto* amount = Find<TCurrencyEdit>(u"dbcurERExcessContrib"_s);
    EXPECT_TRUE(LayoutItemOf(amount)->isHidden());
    Find<TRadioGroup>(u"rgERFringe"_s)->Button(1)->click();
    EXPECT_FALSE(LayoutItemOf(amount)->isHidden());
    EXPECT_EQ(FWindow->dmMEA().Info().ExcessFringeBenefits, u"Yes"_s);
    amount->SetValue(1500);
    EXPECT_EQ(FWindow->dmMEA().Input().ExcessFringeToTSA(), Currency(1500));
    Find<TRadioGroup>(u"rgERFringe"_s)->Button(0)->click();
    EXPECT_TRUE(LayoutItemOf(amount)->isHidden());
    // Answering No takes the amount out of the calculation, although 1,500 had been entered
    // before.
    EXPECT_EQ(FWindow->dmMEA().Input().ExcessFringeToTSA(), Currency());
}

TEST_F(MACWindowTest, WithoutARetirementPlanTheWindowSaysSo)
{
    FillClient();
    // Sets the plan behind the window's back instead of through the combo, so
    // RefreshCalculations() is needed to bring the combo, the label and the plan amounts into
    // line.
    FWindow->dmMEA().SetPensionPlanID(0);
    FWindow->RefreshCalculations();
    EXPECT_EQ(Find<TImageComboBox>(u"dbicbPensionPlans"_s)->EditValue().toInt(), 0);
    EXPECT_EQ(FWindow->dmMEA().PlanAmounts().MandatoryRetireContrib, Currency());
    EXPECT_EQ(Find<QLabel>(u"lblRetirementContribs"_s)->text(), u"Pension Plan is Undefined."_s);
}

TEST_F(MACWindowTest, TheClientsPlanGivesItsContributionsToTheWorksheets)
{
    // The fund types are registered before the plan is given its fund class.
    RegisterPlanFundTypes();
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7501);
    plan->SetPlanName(u"County TSA"_s);
    plan->SetFundClass(TTSAFund::ClassRef());
    plan->EEContrib().SetPreTaxMethod(ptmPercent);
    plan->EEContrib().SetPreTaxPercent(5);
    plan->EEContrib().SetMandatory(true);
    auto lookup = std::make_unique<TPensionPlanMapLookup>();
    // The lookup takes ownership of the plan, and plan is null from here on, so all its settings
    // must be made above.
    lookup->Plans[7501] = std::move(plan);
    // Replaces the lookup that the program uses and hands back the earlier one, which the end of
    // the test puts back. It has to be installed before plan 7501 is selected, or the number could
    // not be resolved to this plan.
    std::unique_ptr<IPensionPlanLookup> previous = SetPensionPlanLookup(std::move(lookup));
    FillClient();
    FWindow->dmMEA().SetPensionPlanID(7501);
    FWindow->RefreshCalculations();
    EXPECT_EQ(Find<TImageComboBox>(u"dbicbPensionPlans"_s)->EditValue().toInt(), 7501);
    EXPECT_EQ(Find<TImageComboBox>(u"dbicbPensionPlans"_s)->currentText(), u"County TSA"_s);
    EXPECT_EQ(Find<QLabel>(u"lblRetirementContribs"_s)->text(),
              u"Employee: Mandatory pre-tax contributions 5% of income totaling $4,750 this year."_s);
    // 5 % of $95,000 comes off the includable compensation.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Worksheet().Four03b_IncludableComp(), 95000 - 4750);
    EXPECT_TRUE(FWindow->GetDataChanged());
    SetPensionPlanLookup(std::move(previous));
}

TEST_F(MACWindowTest, ADateOfEmploymentBeforeTheFifteenthBirthdayIsMovedThereWithAMessage)
{
    TScriptedUi ui;
    // Installed before the date is entered, because the error is raised during SetDate. It
    // collects the messages in ui.Errors instead of showing them.
    IUi* previous = SetUi(&ui);
    FillClient();
    Find<QCheckBox>(u"dbchkCalcYOS"_s)->setChecked(true);
    Find<TDateEdit>(u"dbdteDOE"_s)->SetDate(EncodeDate(1975, 1, 1));
    // Restored before the assertions: ui is a local object, and a failing ASSERT returns at once,
    // which would leave the program pointing at a destroyed UI.
    SetUi(previous);
    // Born 1 April 1965.
    EXPECT_EQ(FWindow->dmMEA().ClientDOE(), EncodeDate(1980, 4, 1));
    EXPECT_EQ(Find<TDateEdit>(u"dbdteDOE"_s)->Date(), EncodeDate(1980, 4, 1));
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors.at(0).startsWith(u"Employment Date Range Error|"_s));
    EXPECT_TRUE(ui.Errors.at(0).contains(u"is less than the minimum allowed. Date set to the minimum value."_s));
    // The birthday limit also becomes the editor's minimum date, 1 April 1965 plus 15 years.
    EXPECT_EQ(Find<TDateEdit>(u"dbdteDOE"_s)->Properties().MinDate(), EncodeDate(1980, 4, 1));
    // The years of service follow the corrected date: 1 April 1980 to the
    // end of 2026.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 46.75);
}

TEST_F(MACWindowTest, EmploymentPeriodsFromTheYearsOfServiceDialogGiveTheYearsOfService)
{
    FillClient();
    Find<QCheckBox>(u"dbchkCalcYOS"_s)->setChecked(true);
    std::unique_ptr<TfrmCalcYears> dlg(FWindow->CreateEmploymentHistoryDialog());
    EXPECT_EQ(dlg->windowTitle(), u"Calculate Years of Service"_s);
    EXPECT_EQ(dlg->EndDate(), EncodeDate(2026, 12, 31));
    // Full time from 2006, half time from 2016: 10 + 11 x 50 % years.
    dlg->SetDOE(EncodeDate(2006, 1, 1));
    dlg->PlanHistory().SetStartDate(EncodeDate(2006, 1, 1));
    // The periods adjoin without a gap or an overlap, the first ending the day before the second
    // starts. The second has no end date and is counted up to the dialog's end, 31 December 2026.
    dlg->PlanHistory().AddTier(EncodeDate(2006, 1, 1), EncodeDate(2015, 12, 31), 100);
    dlg->PlanHistory().AddTier(EncodeDate(2016, 1, 1), EmploymentNoEndDate, 50);
    FWindow->StoreEmploymentHistory(*dlg);
    EXPECT_EQ(FWindow->dmMEA().ClientDOE(), EncodeDate(2006, 1, 1));
    // 10 years at 100 % plus 11 at 50 % makes 15.5. A tolerance is used because the periods' sum
    // need not come out exact.
    EXPECT_NEAR(FWindow->dmMEA().Input().EndOfYearYOS(), 15.5, 1e-4);
    EXPECT_TRUE(FWindow->dmMEA().HasEmploymentHistory());

    // A new date of employment: the agent is asked whether the periods go.
    TScriptedUi ui;
    // The answers are used up in order: No for the change to 2007, Yes for the one to 2008. Both
    // edits ask, since the first leaves the periods in place.
    ui.Answers = {mrNo, mrYes};
    IUi* previous = SetUi(&ui);
    Find<TDateEdit>(u"dbdteDOE"_s)->SetDate(EncodeDate(2007, 1, 1));
    EXPECT_TRUE(FWindow->dmMEA().HasEmploymentHistory()) << "kept on No";
    Find<TDateEdit>(u"dbdteDOE"_s)->SetDate(EncodeDate(2008, 1, 1));
    SetUi(previous);
    ASSERT_EQ(ui.Questions.size(), 2u);
    EXPECT_EQ(ui.Questions.at(0).Text, u"Do you wish to delete the tiered employment schedule?"_s);
    EXPECT_FALSE(FWindow->dmMEA().HasEmploymentHistory()) << "deleted on Yes";
    // 2008 through 2026, full time.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 19);
}

TEST_F(MACWindowTest, APlanThatNeedsTheDateOfEmploymentAlwaysDerivesTheYearsOfService)
{
    RegisterPlanFundTypes();
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7502);
    plan->SetPlanName(u"Service-Rated TSA"_s);
    plan->SetFundClass(TTSAFund::ClassRef());
    // This pre-tax method depends on the years of employment, and it is what makes the plan
    // require the date.
    plan->EEContrib().SetPreTaxMethod(ptmEmploymentYOS);
    auto lookup = std::make_unique<TPensionPlanMapLookup>();
    lookup->Plans[7502] = std::move(plan);
    std::unique_ptr<IPensionPlanLookup> previous = SetPensionPlanLookup(std::move(lookup));
    FillClient();
    // The date is kept even though the derivation is off, so it is already there when the plan
    // starts to need it.
    Find<TDateEdit>(u"dbdteDOE"_s)->SetDate(EncodeDate(2006, 1, 1));
    // Entered years of service (20) count while the plan asks for nothing.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 20);
    FWindow->dmMEA().SetPensionPlanID(7502);
    FWindow->RefreshCalculations();
    EXPECT_TRUE(Find<QCheckBox>(u"dbchkCalcYOS"_s)->isHidden());
    // The client's own choice stays unset; only the effective answer from
    // Input().CalcEndOfYearYOS() turns true. Code that must know whether the years are derived
    // should ask the input, not this flag.
    EXPECT_FALSE(FWindow->dmMEA().Info().CalcYOS);
    EXPECT_TRUE(FWindow->dmMEA().Input().CalcEndOfYearYOS());
    // 2006 through 2026.
    EXPECT_DOUBLE_EQ(FWindow->dmMEA().Input().EndOfYearYOS(), 21);
    EXPECT_TRUE(LayoutItemOf(Find<TDateEdit>(u"dbdteDOE"_s))->isEnabled());
    EXPECT_FALSE(LayoutItemOf(Find<TCurrencyEdit>(u"dbcurYOSEndOfYear"_s))->isEnabled());
    SetPensionPlanLookup(std::move(previous));
}

TEST_F(MACWindowTest, ARetirementAgeOutsideThePlansRangeBecomes65)
{
    FillClient();
    // One age above the range and one below. Both become 65 instead of the nearest bound, in the
    // stored client as well as in the editor, while 62 is in range and stays.
    for (int age : {80, 44})
    {
        Find<TSpinEdit>(u"dbspnRetireAge"_s)->SetValue(age);
        EXPECT_EQ(FWindow->dmMEA().Info().NormalRetireAge, 65) << age;
        EXPECT_EQ(Find<TSpinEdit>(u"dbspnRetireAge"_s)->Value(), 65) << age;
    }
    Find<TSpinEdit>(u"dbspnRetireAge"_s)->SetValue(62);
    EXPECT_EQ(FWindow->dmMEA().Info().NormalRetireAge, 62);
}

TEST_F(MACWindowTest, EachTabHasItsHelpTopic)
{
    EXPECT_EQ(FWindow->property("HelpContext").toInt(), 1067);
    auto* tabs = Find<QTabWidget>(u"lgTabs"_s);
    QList<int> contexts;
    for (int i = 0; i < tabs->count(); ++i)
        contexts << tabs->widget(i)->property("HelpContext").toInt();
    // The topics are listed in tab order and are not consecutive, so a topic cannot be computed
    // from the tab's index.
    EXPECT_EQ(contexts, (QList<int>{1069, 1070, 1071, 1073}));
}

// Print in the calculation steps closes them and then asks for the print
// window; Close alone prints nothing.
TEST_F(MACWindowTest, PrintInTheStepsAsksForThePrintWindowAfterTheyClose)
{
    FillClient();
    int asked = 0;
    // Starts as true so that the final check fails if the callback never ran.
    bool stepsOpenWhenAsked = true;
    // The callback captures this test's locals by reference, so it must not be called after the
    // test body ends. It looks at the steps dialog at the moment of the request to catch the order
    // of closing and asking.
    FWindow->SetOnRequestPrintDlg([&](QObject*) {
        ++asked;
        stepsOpenWhenAsked = FWindow->StepsDialog()->isVisible();
    });
    FWindow->show();
    // Asked is the running total, not the count for one row: Close leaves 0, Print makes it 1, and
    // the second Close must leave it at 1.
    const struct
    {
        const char* Button;
        int Asked;
    } cases[] = {{"btnClose", 0}, {"btnPrint", 1}, {"btnClose", 1}};
    for (const auto& c : cases)
    {
        Find<QPushButton>(u"btnCalculateMAC"_s)->click();
        // Also shows that the steps can be opened again after either button has closed them.
        ASSERT_TRUE(FWindow->StepsDialog()->isVisible()) << c.Button;
        FWindow->StepsDialog()->findChild<QPushButton*>(QString::fromLatin1(c.Button))->click();
        EXPECT_FALSE(FWindow->StepsDialog()->isVisible()) << c.Button;
        EXPECT_EQ(asked, c.Asked) << c.Button;
    }
    EXPECT_FALSE(stepsOpenWhenAsked);
}
