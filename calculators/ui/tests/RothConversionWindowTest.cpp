// The Roth conversion calculator on a new client of a real client
// database, driven as the agent drives it but without showing it: the
// stored inputs, the coalesced recalculation, which inputs show, the
// storyboard's notes and data points, the reports it offers, the client's
// date of birth, and a picture of the window with results.
#include "CalcTestCalculator.h"

#include "calculators/RothConversionInfo.h"
#include "calculators/RothConversionSetup.h"
#include "calculators/RothConversiondm.h"
#include "calculators/ui/RothConversion.h"
#include "calculators/ui/RothConversionLogic.h"
#include "calculators/ui/RothReportComponent.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/types/Clock.h"
#include "database/DBEditDataSet.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "engine/rules/RulesRegistration.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QScrollArea>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

using namespace Qt::StringLiterals;

class RothConversionWindowTest : public CalculatorWindowTest<TfrmCalcRothConversion>
{
protected:
    void BeforeOpen() override
    {
        RegisterEngineFederalTaxTableModels();
        RegisterSetupClass(u"RothConversion"_s, ConfigClassOf<TSetupRothConversion>());
        // A new calculator starts from the agent's options as stored.
        if (auto* setup = GetConfigAs<TSetupRothConversion>(u"RothConversion"_s))
        {
            setup->SetShowTaxesPaidBy(false);
            setup->SetShowConvertBonus(false);
            setup->SetAllowFedAGITaxation(true);
        }
    }

    TfrmRothConversion& W() { return FWindow->Working(); }

    // Lets the window's pending recalculation run (the event loop, not a
    // clock, decides: the test waits as long as it takes).
    void FinishPending()
    {
        QDeadlineTimer deadline(10000);
        while (W().RecalculationPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(W().RecalculationPending());
    }

    bool Shown(QWidget* aControl)
    {
        TLayoutItem* item = LayoutItemOf(aControl);
        return (item ? static_cast<QWidget*>(item) : aControl)->isVisibleTo(FWindow.get());
    }

    void SetClientDOB(const QDate& aDOB)
    {
        TDBEditDataSet& client = FDM->dsqClient();
        client.Edit();
        client.FieldByName(u"DOB"_s).SetAsDateTime(QDateToDateTime(aDOB));
        client.Post();
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
};

TEST_F(RothConversionWindowTest, TheCalculatorIsRegisteredWithItsMetadata)
{
    RegisterRothConversionCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmCalcRothConversion"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Roth Conversion"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"Roth Convert"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"RC"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 475);
    EXPECT_EQ(cls->ClassCalcType(), tctRothConvert);
    UnregisterRothConversionCalculator();
    EXPECT_EQ(GetCalculateFormClasses()->ByName(u"TfrmCalcRothConversion"_s), nullptr);
}

TEST_F(RothConversionWindowTest, ANewClientShowsTheDefaultsAndResults)
{
    EXPECT_FALSE(FWindow->GetDataChanged());
    EXPECT_EQ(Find<TCurrencyEdit>(u"curActValue"_s)->Value(), 100000);
    EXPECT_EQ(Find<TSpinEdit>(u"spnGrowthYears"_s)->Value(), 30);
    EXPECT_EQ(Find<TCurrencyEdit>(u"curConversionTaxBracket"_s)->Value(), 25);
    EXPECT_EQ(Find<QSlider>(u"tbrPayoutTaxRate"_s)->value(), 25);
    // The newest federal table is chosen.
    EXPECT_EQ(Find<TImageComboBox>(u"icbFedTaxTbl"_s)->EditValue().toInt(), W().Calcs().FedTaxTblID());
    EXPECT_EQ(W().Calcs().FedTaxTblID(), FederalTaxTableModelClasses().DefaultTable()->ID());
    EXPECT_TRUE(W().Calcs().Errors().isEmpty());
    EXPECT_TRUE(Find<QTabWidget>(u"tabResults"_s)->isVisibleTo(FWindow.get()));
    EXPECT_GT(W().Calcs().FutureConvertRoth(), Currency(100000));
    // The chart's four bars.
    EXPECT_EQ(W().Chart()->series().size(), 1);
}

TEST_F(RothConversionWindowTest, SavedInputsComeBackAndOneRowIsKept)
{
    Find<TCurrencyEdit>(u"curActValue"_s)->SetValue(250000);
    Find<TSpinEdit>(u"spnGrowthYears"_s)->SetValue(15);
    Find<TCurrencyEdit>(u"curAGI"_s)->SetValue(85000.75);
    FinishPending();
    EXPECT_TRUE(FWindow->GetDataChanged());
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
    Find<TCurrencyEdit>(u"curActValue"_s)->SetValue(260000);
    FinishPending();
    FWindow->SaveClient();
    EXPECT_EQ(FDM->DBAccess()
                  .SelectValue(u"select count(*) from RothConversionInfo where Client_ID = :Id"_s,
                               {{u"Id"_s, FDM->ClientID()}})
                  .toInt(),
              1);

    TfrmCalcRothConversion reopened(*FDM);
    bool go = false;
    reopened.LoadClient(go);
    EXPECT_EQ(reopened.Working().Info().ActValue, Currency(260000));
    EXPECT_EQ(reopened.Working().Info().GrowthYears, 15);
    EXPECT_EQ(reopened.Working().Info().AGI, Currency(85000));
    EXPECT_EQ(reopened.Working().Calcs().IRABalance(), Currency(260000));
}

TEST_F(RothConversionWindowTest, ABurstOfChangesRecalculatesOnce)
{
    const int before = W().Calculations();
    Find<TCurrencyEdit>(u"curActValue"_s)->SetValue(150000);
    Find<TPercentEdit>(u"curIRAROR"_s)->SetValue(6);
    Find<TPercentEdit>(u"curRothROR"_s)->SetValue(5);
    EXPECT_EQ(W().Calculations(), before);
    EXPECT_TRUE(W().RecalculationPending());
    FinishPending();
    EXPECT_EQ(W().Calculations(), before + 1);
    EXPECT_EQ(W().Calcs().IRABalance(), Currency(150000));
    EXPECT_EQ(W().Calcs().RothROR(), 5);
}

TEST_F(RothConversionWindowTest, DraggingABracketSliderRecalculatesAfterTheLastMovement)
{
    const int before = W().Calculations();
    auto* slider = Find<QSlider>(u"tbrConversionTaxBracket"_s);
    for (int position : {26, 28, 30, 33})
        slider->setValue(position);
    EXPECT_EQ(Find<TCurrencyEdit>(u"curConversionTaxBracket"_s)->Value(), 33);
    EXPECT_EQ(W().Calculations(), before);
    FinishPending();
    EXPECT_EQ(W().Calculations(), before + 1);
    EXPECT_EQ(W().Info().ConversionBracket, 33);
    EXPECT_EQ(W().Calcs().ConversionTaxBracket(), 33);
}

TEST_F(RothConversionWindowTest, ABracketTypedWithAFractionIsStoredWhole)
{
    const struct
    {
        double Typed;
        int Stored;
    } cases[] = {{5.5, 6}, {4.5, 4}};
    for (const auto& c : cases)
    {
        Find<TCurrencyEdit>(u"curStateTxBracket"_s)->SetValue(c.Typed);
        EXPECT_EQ(W().Info().StateTaxBracket, c.Stored) << c.Typed;
        EXPECT_EQ(Find<QSlider>(u"tbrStateTxBracket"_s)->value(), c.Stored) << c.Typed;
        TMemIniFile ini;
        ini.SetText(W().SaveValues());
        EXPECT_EQ(ini.ReadString(u"Taxes"_s, u"StateTaxBracket"_s, QString()), QString::number(c.Stored));
    }
}

TEST_F(RothConversionWindowTest, AHiddenTaxesPaidByListLeavesTheNonQualifiedAccountPaying)
{
    EXPECT_FALSE(Find<TImageComboBox>(u"icbTaxesPaidBy"_s)->isVisibleTo(FWindow.get()));
    Find<TImageComboBox>(u"icbTaxesPaidBy"_s)->SetEditValue(1);
    FinishPending();
    EXPECT_EQ(W().Info().PayTaxWithDist, rctpbIRADist);
    EXPECT_EQ(W().Calcs().TaxesPaidBy(), rctpbNonQualified);
    // The agent allows the choice: the list counts.
    Find<QCheckBox>(u"chkShowTaxesPaidBy"_s)->setChecked(true);
    EXPECT_EQ(W().Calcs().TaxesPaidBy(), rctpbIRADist);
    EXPECT_TRUE(Find<TImageComboBox>(u"icbTaxesPaidBy"_s)->isVisibleTo(FWindow.get()));
    EXPECT_TRUE(Find<QCheckBox>(u"chkNoPenalty"_s)->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(Shown(Find<TPercentEdit>(u"curAfterTaxROR"_s)));
}

TEST_F(RothConversionWindowTest, WithoutAKnownAGITheConversionBracketShowsAndTheAverageRateIsUsed)
{
    auto* bracket = Find<TLayoutGroup>(u"lgConversionTaxBracket"_s);
    EXPECT_FALSE(bracket->isVisibleTo(FWindow.get()));
    EXPECT_TRUE(Shown(Find<TCurrencyEdit>(u"curAGI"_s)));
    EXPECT_EQ(W().Calcs().TaxMethod(), ratmAGI);
    Find<QCheckBox>(u"chkAGIKnown"_s)->setChecked(false);
    FinishPending();
    EXPECT_TRUE(bracket->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(Shown(Find<TCurrencyEdit>(u"curAGI"_s)));
    EXPECT_FALSE(Find<TLayoutGroup>(u"lgStateTxBracket"_s)->isVisibleTo(FWindow.get()));
    EXPECT_EQ(W().Calcs().TaxMethod(), ratmAvgTaxRate);
    EXPECT_EQ(W().Calcs().ConvertedTaxesToday(), Currency(25000));
}

TEST_F(RothConversionWindowTest, AnIRALeftAtTheEndDisablesTheStoryboardReportAndShowsItsNote)
{
    Find<TImageComboBox>(u"icbConvertTimePeriod"_s)->SetEditValue(static_cast<int>(rctpAnnualAmt));
    Find<TCurrencyEdit>(u"curAnnualAmtToConvert"_s)->SetValue(1000);
    FinishPending();
    ASSERT_TRUE(W().Calcs().Errors().isEmpty());
    EXPECT_FALSE(W().Calcs().FullyConverted());
    QStringList storyboard{u"Storyboard"_s};
    QString name;
    EXPECT_EQ(FWindow->GetEnableReport(u"RothConversion"_s, QString(), name, storyboard), treFalse);
    QStringList other{u"Grid"_s};
    EXPECT_EQ(FWindow->GetEnableReport(u"RothConversion"_s, QString(), name, other), treTrue);
    Find<QTabWidget>(u"tabResults"_s)->setCurrentIndex(1);
    EXPECT_TRUE(
        Find<QLabel>(u"lblNotes"_s)
            ->text()
            .contains(u"To display the Storyboard the IRA must be fully converted before the distribution occurs."_s));
}

// The Story Board keeps the size its picture needs, scrolling in a window
// too low for it (a 1366 x 768 screen), and no size note shows.
TEST_F(RothConversionWindowTest, ALowWindowScrollsTheStoryBoardInsteadOfGivingUpOnIt)
{
    FWindow->resize(1100, 500);
    FWindow->show();
    Find<QTabWidget>(u"tabResults"_s)->setCurrentIndex(1);
    QCoreApplication::processEvents();
    W().UpdateStoryBoard();
    auto* host = Find<QWidget>(u"StoryBoardHost"_s);
    EXPECT_GE(host->width(), RothStoryBoardMinWidth);
    EXPECT_GE(host->height(), RothStoryBoardMinHeight);
    EXPECT_FALSE(Find<QLabel>(u"lblNotes"_s)->text().contains(u"Image size"_s));
    auto* scroll = Find<QScrollArea>(u"scrStoryBoard"_s);
    EXPECT_EQ(scroll->widget(), host);   // what does not fit scrolls
}

TEST_F(RothConversionWindowTest, OnlyItsOwnReportTypeIsEnabled)
{
    QString name;
    QStringList none;
    for (const QString& type : {u"RMD"_s, u"72T"_s, u"Roth"_s, QString()})
        EXPECT_EQ(FWindow->GetEnableReport(type, QString(), name, none), treFalse) << type.toStdString();
    EXPECT_EQ(FWindow->GetEnableReport(u"rothconversion"_s, QString(), name, none), treTrue);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1312, 1314, 1370"_s);
    EXPECT_EQ(FWindow->GetCoverTitle(), u"Roth Conversion Report"_s);
}

TEST_F(RothConversionWindowTest, TheDateOfBirthFollowsTheClientBothWays)
{
    // Edited in the window: the client's row takes it.
    Find<TDateEdit>(u"dteDOB"_s)->SetDate(EncodeDate(1960, 3, 1));
    EXPECT_EQ(FDM->dsqClient().FieldByName(u"DOB"_s).AsDateTime(), EncodeDate(1960, 3, 1));
    FinishPending();
    EXPECT_EQ(W().Calcs().BirthYear(), 1960);
    // Changed elsewhere: coming back to the window recalculates with it.
    SetClientDOB(QDate(1955, 8, 1));
    FWindow->show();
    EXPECT_EQ(W().DOB(), EncodeDate(1955, 8, 1));
    EXPECT_EQ(W().Calcs().BirthYear(), 1955);
    // And so does loading the client again.
    SetClientDOB(QDate(1958, 2, 1));
    bool go = false;
    FWindow->LoadClient(go);
    EXPECT_EQ(W().Calcs().BirthYear(), 1958);
}

TEST_F(RothConversionWindowTest, AnInputErrorHidesTheResultsAndStoresNothing)
{
    Find<TCurrencyEdit>(u"curNonDeductBalance"_s)->SetValue(200000);
    FinishPending();
    EXPECT_TRUE(Find<QWidget>(u"lgError"_s)->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(Find<QTabWidget>(u"tabResults"_s)->isVisibleTo(FWindow.get()));
    EXPECT_EQ(Find<QLabel>(u"lblError"_s)->text(),
              u"The non-deductible balance of the IRA cannot be greater than the balance of the IRA."_s);
    EXPECT_EQ(W().Calcs().TotalFutureConverted(), Currency());
    // Nothing reaches the database until the client is saved.
    EXPECT_EQ(FDM->DBAccess()
                  .SelectValue(u"select count(*) from RothConversionInfo where Client_ID = :Id"_s,
                               {{u"Id"_s, FDM->ClientID()}})
                  .toInt(),
              0);
    Find<TCurrencyEdit>(u"curNonDeductBalance"_s)->SetValue(0);
    FinishPending();
    EXPECT_FALSE(Find<QWidget>(u"lgError"_s)->isVisibleTo(FWindow.get()));
}

TEST_F(RothConversionWindowTest, TheChartIsDrawnForTheReportInPrintingColoursAndComesBack)
{
    const QBrush background = FWindow->Working().Chart()->backgroundBrush();
    TPELXReportGraphics graphics;
    TPELXReportGraphic* chart = graphics.Add(u"RothConversion"_s, QRect(0, 0, 600, 400));
    FWindow->GetReportGraphics(graphics);
    // Laid out at twice the box's pixels, to be scaled into the box.
    EXPECT_EQ(chart->Metafile().boundingRect(), QRect(0, 0, 1200, 800));
    EXPECT_FALSE(chart->UseBitmap());
    // The screen's colours come back.
    EXPECT_EQ(FWindow->Working().Chart()->backgroundBrush(), background);
}

TEST_F(RothConversionWindowTest, TheStoryboardShowsTheWindowsFiguresAndPrintsAsTheRothOverviewGraphic)
{
    Find<TImageComboBox>(u"icbConvertTimePeriod"_s)->SetEditValue(static_cast<int>(rctpNumYears));
    Find<TSpinEdit>(u"spnConvertYears"_s)->SetValue(3);
    FinishPending();
    Find<QTabWidget>(u"tabResults"_s)->setCurrentIndex(1);
    Find<QWidget>(u"StoryBoardHost"_s)->resize(1000, 700);
    W().UpdateStoryBoard();
    auto* story = Find<TRothOverviewReport>(u"RothOverview"_s);
    EXPECT_TRUE(story->isVisibleTo(FWindow.get()));
    const TRothStoryBoardPoints& p = W().StoryBoardPoints();
    ASSERT_GT(p.PretaxIRA, Currency());
    const TRothDataPoints& d = story->DataPoints();
    EXPECT_EQ(d.PretaxIRA(), p.PretaxIRA);
    EXPECT_EQ(d.AfterTaxSavings(), p.AfterTaxSavings);
    EXPECT_EQ(d.RothAfterConversoin(), p.RothAfterConversoin);
    EXPECT_EQ(d.Years(), p.Years);
    EXPECT_EQ(d.PretaxIRAFuture(), p.PretaxIRAFuture);
    EXPECT_EQ(d.TaxAtDistribution(), p.TaxAtDistribution);
    EXPECT_EQ(d.AfterTaxIncome(), p.AfterTaxIncome);
    EXPECT_EQ(d.AfterTaxSavingsFuture(), p.AfterTaxSavingsFuture);
    EXPECT_EQ(d.AfterTaxValueIRA(), p.AfterTaxValueIRA);
    EXPECT_EQ(d.RothAccountFuture(), p.RothAccountFuture);
    EXPECT_EQ(d.AfterTaxValueRoth(), p.AfterTaxValueRoth);
    EXPECT_EQ(d.YearsToConvert(), 3);
    EXPECT_EQ(story->TaxesPaidByNonQualifiedAccount(), p.TaxesPaidByNonQualifiedAccount);

    // The printed storyboard is the same drawing, recorded at the report
    // box's size.
    TPELXReportGraphics graphics;
    TPELXReportGraphic* overview = graphics.Add(u"RothOverview"_s, RectFromEdges(0, 0, 960, 640));
    FWindow->GetReportGraphics(graphics);
    EXPECT_FALSE(overview->UseBitmap());
    EXPECT_EQ(overview->Metafile().boundingRect(), QRect(0, 0, 960, 640));
}

TEST_F(RothConversionWindowTest, APictureOfTheWindowWithResults)
{
    Find<TImageComboBox>(u"icbConvertTimePeriod"_s)->SetEditValue(static_cast<int>(rctpNumYears));
    Find<TSpinEdit>(u"spnConvertYears"_s)->SetValue(3);
    FinishPending();
    FWindow->resize(1400, 900);
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + "/roth-conversion-calculator.png";
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_EQ(W().Calcs().YearsToConvert(), 3);
    // And its storyboard tab.
    Find<QTabWidget>(u"tabResults"_s)->setCurrentIndex(1);
    FWindow->show();
    FWindow->resize(1400, 900);
    QCoreApplication::processEvents();
    W().UpdateStoryBoard();
    EXPECT_TRUE(Find<TRothOverviewReport>(u"RothOverview"_s)->isVisibleTo(FWindow.get()));
    EXPECT_TRUE(FWindow->grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + "/roth-conversion-storyboard-tab.png"));
}

TEST_F(RothConversionWindowTest, ANewClientsAGIGrowsByTheAgentsDefaultRaise)
{
    // The adviser's defaults, as the program registers them.
    RegisterSetupClass(u"Default"_s, ConfigClassOf<TDefaultSetup>());
    auto* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
    ASSERT_NE(defaults, nullptr);
    defaults->SetRaises(3.25);
    bool go = false;
    FWindow->LoadClient(go);
    EXPECT_EQ(W().Info().AGICOLA, 3.25);
    EXPECT_EQ(Find<TPercentEdit>(u"curAGICOLA"_s)->Value(), 3.25);
    // A stored value wins over the default.
    Find<TPercentEdit>(u"curAGICOLA"_s)->SetValue(1.5);
    FinishPending();
    FWindow->SaveClient();
    FWindow->LoadClient(go);
    EXPECT_EQ(W().Info().AGICOLA, 1.5);
}
