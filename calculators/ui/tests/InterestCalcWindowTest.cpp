// The Interest Calculator's window on a new client of a real client
// database, driven as the agent drives it but without showing it: the
// new-row inputs, a solved value written back, a failure shown in place of
// the results with the inputs as typed, the paycheck deposit, the
// accumulation and distribution, the grid edits and their footnote, the
// printing hooks and report graphics, and a picture of the window.
#include "CalcTestCalculator.h"

#include "calculators/ui/InterestCalc.h"
#include "core/Config.h"
#include "core/SystemSetup.h"
#include "core/types/ColumnModel.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

class InterestCalcWindowTest : public CalculatorWindowTest<TfrmChildInterest>
{
protected:
    void Enter(const QString& aName, double aValue) { Find<TCustomEdit>(aName)->SetEditValue(aValue); }
    void Choose(const QString& aName, int aValue) { Find<TImageComboBox>(aName)->SetEditValue(aValue); }

    bool Shown(QWidget* aWidget)
    {
        const TLayoutItem* item = LayoutItemOf(aWidget);
        return (item ? static_cast<const QWidget*>(item) : aWidget)->isVisibleTo(FWindow.get());
    }

    // An accumulation of 10,000 with 100 a month at 6% for 10 years.
    void EnterAccumulation()
    {
        Enter(u"dbcurPresentValue"_s, 10000);
        Enter(u"dbcurInterestRate"_s, 6);
        Enter(u"dbcurNumOfYears"_s, 10);
        Enter(u"dbspnNumDepPerYear"_s, 12);
        Enter(u"dbcurDeposit"_s, 100);
    }

    QString Cell(QTableView* aGrid, int aRow, const QString& aCaption)
    {
        QAbstractItemModel* model = aGrid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == aCaption)
                return model->index(aRow, c).data().toString();
        ADD_FAILURE() << "no column " << aCaption.toStdString();
        return QString();
    }

    bool SetCell(QTableView* aGrid, int aRow, const QString& aCaption, double aValue)
    {
        QAbstractItemModel* model = aGrid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == aCaption)
                return model->setData(model->index(aRow, c), aValue, Qt::EditRole);
        ADD_FAILURE() << "no column " << aCaption.toStdString();
        return false;
    }
};

TEST_F(InterestCalcWindowTest, TheCalculatorIsRegisteredWithItsMetadataAndPictures)
{
    RegisterInterestCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmChildInterest"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Interest Calculator"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"IntCalc"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"I"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 700);
    EXPECT_EQ(cls->ClassCalcType(), tctIntCalc);
    for (int size : CalcIconSizes)
    {
        QImage png;
        cls->ClassGetPNG(png, size);
        EXPECT_EQ(png.width(), size) << "CALC_INTEREST_" << size;
    }
    UnregisterInterestCalculator();
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1166,1167,1169,1172,1402,1403"_s);
}

// Report types, cover titles and report names by calculation type.
TEST_F(InterestCalcWindowTest, PrintingFollowsTheCalculationType)
{
    struct TCase
    {
        TIntCalcTypeOfFund Type;
        const char* ReportType;
        const char* Cover;
        const char* PresentValueName;
    };
    const TCase cases[] = {
        {tofFutureValue, "INTCALC", "Hypothetical Accumulation Report", "Present Value"},
        {tofDistributions, "INTCALC", "Hypothetical Distribution Report", "Distribution Illustration"},
        {tofLoan, "INTCALC", "Hypothetical Loan Report", "Loan Payment Illustration"},
        {tofAccumAndDist, "INTCALCAD", "Hypothetical Accum. & Dist. Report", ""},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Cover);
        Choose(u"dbicbTypeOfFund"_s, t.Type);
        EXPECT_EQ(FWindow->ReportType(), QString::fromLatin1(t.ReportType));
        EXPECT_EQ(FWindow->GetCoverTitle(), QString::fromLatin1(t.Cover));
        QString name = u"Present Value"_s;
        QStringList properties;
        EXPECT_EQ(FWindow->GetEnableReport(QString::fromLatin1(t.ReportType).toLower(), QString(), name, properties),
                  treTrue);
        EXPECT_EQ(name, QString::fromLatin1(t.PresentValueName));
        name = u"Chart"_s;
        FWindow->GetEnableReport(QString::fromLatin1(t.ReportType), QString(), name, properties);
        EXPECT_EQ(name,
                  t.Type == tofFutureValue ? u"Chart"_s : QString::fromLatin1(t.PresentValueName) + " with Chart");
        EXPECT_EQ(FWindow->GetEnableReport(u"RMD"_s, QString(), name, properties), treUnassigned);
    }
}

TEST_F(InterestCalcWindowTest, ANewClientOpensAnAccumulationSolvingTheFutureValueUntilSaved)
{
    EXPECT_EQ(Find<TImageComboBox>(u"dbicbTypeOfFund"_s)->EditValue().toInt(), tofFutureValue);
    EXPECT_EQ(Find<TImageComboBox>(u"dbicbCalculation"_s)->EditValue().toInt(), cifFutureValue);
    auto* timing = Find<TImageComboBox>(u"dbicbDepositsOccur"_s);
    EXPECT_EQ(timing->EditValue().toInt(), doEndOfPeriod);
    EXPECT_EQ(timing->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurPresentValue"_s)->Value(), 0);
    // The value calculated has no editor.
    EXPECT_FALSE(Shown(Find<TCurrencyEdit>(u"dbcurFutureValue"_s)));
    EXPECT_FALSE(Shown(Find<TLayoutGroup>(u"lgDistribution"_s)));
    EXPECT_FALSE(FWindow->DataChanged());   // untouched: nothing to ask about

    EnterAccumulation();
    EXPECT_FALSE(FWindow->ErrorShown());
    EXPECT_EQ(Find<QLabel>(u"lblCalculatedValue"_s)->text(),
              FormatCurrencyText(FWindow->dmIntCalc().Calc1().FutureValue().ToDouble(), 2));
    EXPECT_GT(FWindow->dmIntCalc().Calc1().FutureValue(), Currency(26000));
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->DataChanged());
    FWindow = std::make_unique<TfrmChildInterest>(*FDM);
    bool go = false;
    FWindow->LoadClient(go);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurDeposit"_s)->Value(), 100);
    EXPECT_FALSE(FWindow->DataChanged());
}

TEST_F(InterestCalcWindowTest, TheSolvedRateIsWrittenBackToFourDecimalsAndShownTrimmed)
{
    EnterAccumulation();
    const Currency reached = FWindow->dmIntCalc().Calc1().FutureValue();
    Choose(u"dbicbCalculation"_s, cifInterestRate);
    Enter(u"dbcurFutureValue"_s, reached.ToDouble());
    Enter(u"dbcurInterestRate"_s, 3);
    FWindow->CalculateAction();
    ASSERT_FALSE(FWindow->ErrorShown()) << FWindow->LastResult().ErrorText.toStdString();
    EXPECT_DOUBLE_EQ(FWindow->dmIntCalc().Info().InterestRate, 6);
    EXPECT_EQ(Find<QLabel>(u"lblCalculatedValue"_s)->text(), u"6%"_s);
    EXPECT_EQ(LayoutItemOf(Find<QLabel>(u"lblCalculatedValue"_s))->Caption(), u"Calculated Interest Rate"_s);
    EXPECT_FALSE(Shown(Find<TPercentEdit>(u"dbcurInterestRate"_s)));
    EXPECT_TRUE(Shown(Find<TCurrencyEdit>(u"dbcurFutureValue"_s)));
}

TEST_F(InterestCalcWindowTest, AFailureShowsItsMessageInPlaceOfTheResultsAndKeepsTheInputs)
{
    EnterAccumulation();
    // As once the window has been shown.
    FWindow->EnablePrint();
    ASSERT_TRUE(FWindow->PrintAvailable());
    Choose(u"dbicbCalculation"_s, cifAmountOfDeposit);
    Enter(u"dbcurFutureValue"_s, 50000);
    ASSERT_FALSE(FWindow->ErrorShown());
    TInterestCalcInfo typed = FWindow->dmIntCalc().Info();
    typed.DepositsAYear = 0;
    Enter(u"dbspnNumDepPerYear"_s, 0);
    EXPECT_TRUE(FWindow->ErrorShown());
    EXPECT_FALSE(FWindow->ResultTabs()->isVisibleTo(FWindow.get()));
    EXPECT_EQ(Find<QLabel>(u"lblErrorHeading"_s)->text(), u"Calculation Error"_s);
    EXPECT_EQ(Find<QLabel>(u"lblErrorText"_s)->text(),
              u"Deposits per Year must be greater than zero.\nCalculation not available."_s);
    EXPECT_EQ(Find<QLabel>(u"lblCalculatedValue"_s)->text(), u"N/A"_s);
    EXPECT_FALSE(FWindow->GetPrintAvailable());
    for (const TFieldDef& field : TInterestCalcInfo::Fields())
        EXPECT_EQ(field.Get(&FWindow->dmIntCalc().Info()).ToString(), field.Get(&typed).ToString())
            << field.Name().toStdString();

    Enter(u"dbspnNumDepPerYear"_s, 12);
    EXPECT_FALSE(FWindow->ErrorShown());
    EXPECT_TRUE(FWindow->GetPrintAvailable());
}

TEST_F(InterestCalcWindowTest, APaycheckDepositIsThePercentOfTheGrossPaycheck)
{
    EnterAccumulation();
    Choose(u"dbicbTypeofDeposit"_s, dtPercentPaycheck);
    EXPECT_TRUE(Shown(Find<TPercentEdit>(u"dbcurPercentOfIncome"_s)));
    EXPECT_EQ(LayoutItemOf(Find<TCurrencyEdit>(u"dbcurDeposit"_s))->Caption(), u"Gross Paycheck Value"_s);
    EXPECT_EQ(LayoutItemOf(Find<TSpinEdit>(u"dbspnNumDepPerYear"_s))->Caption(), u"Paychecks per Year"_s);
    Enter(u"dbcurDeposit"_s, 2000);
    Enter(u"dbcurPercentOfIncome"_s, 5);
    EXPECT_EQ(FWindow->dmIntCalc().Calc1().DepValue(), Currency(100));
    EXPECT_EQ(FWindow->dmIntCalc().Calc1().Deposits()[1].Deposit(), Currency(100));
}

TEST_F(InterestCalcWindowTest, AnAccumulationAndDistributionDrawsFromTheBalanceReached)
{
    EnterAccumulation();
    Choose(u"dbicbTypeOfFund"_s, tofAccumAndDist);
    EXPECT_TRUE(Shown(Find<TLayoutGroup>(u"lgDistribution"_s)));
    EXPECT_FALSE(Shown(Find<TImageComboBox>(u"dbicbCalculation"_s)));
    Enter(u"dbcurDistROR"_s, 4);
    Enter(u"dbcurDistNumYears"_s, 20);
    Enter(u"dbspnDistDepPerYear"_s, 12);
    ASSERT_FALSE(FWindow->ErrorShown()) << FWindow->LastResult().ErrorText.toStdString();
    TdmInterestCalc& dm = FWindow->dmIntCalc();
    EXPECT_EQ(dm.DistCalc().CurrentValue(), dm.Calc1().FutureValue());
    EXPECT_EQ(LayoutItemOf(Find<QLabel>(u"lblDistCalculated"_s))->Caption(), u"Calculated Withdrawal Amount"_s);
    EXPECT_EQ(Find<QLabel>(u"lblDistCalculated"_s)->text(), FormatCurrencyText(dm.DistCalc().DepValue().ToDouble(), 2));
    EXPECT_FALSE(FWindow->DistGrid()->isHidden());
    EXPECT_EQ(FWindow->DistGrid()->model()->rowCount(), 21);
    EXPECT_FALSE(FWindow->findChild<QTableView*>(u"grdHypotheticalDist"_s)->isHidden());

    // A new distribution type starts its increase again.
    Choose(u"dbicbDistTypeofDeposit"_s, dtIncDollar);
    Enter(u"dbcurDistDistAnnualInc"_s, 50);
    EXPECT_DOUBLE_EQ(dm.Info().IncreaseInDepositDist, 50);
    Choose(u"dbicbDistTypeofDeposit"_s, dtIncPercent);
    EXPECT_DOUBLE_EQ(dm.Info().IncreaseInDepositDist, 0);

    // The hypothetical tab: the distribution's own grid, without a rate.
    QAbstractItemModel* hypDist = Find<QTableView>(u"grdHypotheticalDist"_s)->model();
    EXPECT_EQ(hypDist->rowCount(), 20);
    EXPECT_EQ(hypDist->headerData(1, Qt::Horizontal).toString(), u"Annual Distributions"_s);
    EXPECT_TRUE(Find<QTableView>(u"grdHypotheticalDist"_s)->isColumnHidden(2));

    // No second account beside it.
    FWindow->SetCompareMode(true);
    EXPECT_FALSE(dm.Show2ndAct());
    EXPECT_TRUE(Find<QWidget>(u"pnlInputs"_s)->isVisibleTo(FWindow.get()));
}

TEST_F(InterestCalcWindowTest, GridEditsRecalculateTheLaterYearsAndShowTheFootnote)
{
    EnterAccumulation();
    FWindow->ResultTabs()->setCurrentIndex(1);
    QTableView* grid = FWindow->Grid();
    const QString before = Cell(grid, 10, u"Balance"_s);
    ASSERT_TRUE(SetCell(grid, 3, u"Interest Rate"_s, 9));
    QCoreApplication::processEvents();
    grid = FWindow->Grid();
    EXPECT_EQ(Cell(grid, 3, u"Interest Rate"_s), u"9.0000%"_s);
    EXPECT_EQ(Cell(grid, 4, u"Interest Rate"_s), u"6.0000%"_s);
    EXPECT_NE(Cell(grid, 10, u"Balance"_s), before);
    EXPECT_TRUE(grid->model()->index(3, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(Find<QLabel>(u"lblGridFootnote"_s)->text().startsWith(u"Changes may have been made"_s));
    // The calculation on the left is not changed by the edit.
    EXPECT_DOUBLE_EQ(FWindow->dmIntCalc().Info().InterestRate, 6);

    // Carried down, an annual deposit reaches every later year, split over
    // its periods.
    FWindow->SetCarryDown(true);
    ASSERT_TRUE(SetCell(grid, 3, u"Annual Deposits"_s, 2400));
    QCoreApplication::processEvents();
    grid = FWindow->Grid();
    EXPECT_EQ(Cell(grid, 10, u"Annual Deposits"_s), u"$2,400.00"_s);
    EXPECT_EQ(Cell(grid, 2, u"Annual Deposits"_s), u"$1,200.00"_s);
    EXPECT_EQ(FWindow->dmIntCalc().Calc1().Deposits()[30].Deposit(), Currency(200));
    // Row 0 shows only the balance and takes no edit.
    EXPECT_EQ(Cell(grid, 0, u"Annual Deposits"_s), QString());
    EXPECT_EQ(Cell(grid, 0, u"Balance"_s), u"$10,000.00"_s);
    EXPECT_FALSE(SetCell(grid, 0, u"Annual Deposits"_s, 100));

    // All periods shown: one row per month.
    FWindow->SetGridDisplayType(gdtAllValues);
    EXPECT_EQ(FWindow->Grid()->model()->rowCount(), 121);
    EXPECT_EQ(FWindow->Grid()->model()->headerData(0, Qt::Horizontal).toString(), u"#"_s);
}

TEST_F(InterestCalcWindowTest, CompareModeShowsBothAccountsAndTheCalculateActionEndsIt)
{
    Choose(u"dbicbTypeOfFund"_s, tofLoan);
    EnterAccumulation();
    Enter(u"dbcurDeposit"_s, 1000);
    // The loan's hypothetical rows end with the first year below zero.
    QAbstractItemModel* hypothetical = FWindow->HypotheticalGrid()->model();
    EXPECT_EQ(hypothetical->headerData(1, Qt::Horizontal).toString(), u"Annual Distributions"_s);
    EXPECT_EQ(hypothetical->rowCount(), 1);
    EXPECT_TRUE(Find<QLabel>(u"lblHypotheticalCaption"_s)->text().contains(u"stream of hypothetical distributions"_s));
    FWindow->SetCompareMode(true);
    EXPECT_TRUE(FWindow->dmIntCalc().Show2ndAct());
    EXPECT_FALSE(Find<QWidget>(u"pnlInputs"_s)->isVisibleTo(FWindow.get()));
    EXPECT_EQ(FWindow->Chart()->series().size(), 2);
    EXPECT_EQ(FWindow->Chart()->series().at(1)->name(), u"Account 2"_s);
    // Account 2 edited in the grid: the gain of account 1 over it, row by row.
    QTableView* grid = FWindow->Grid();
    EXPECT_EQ(Cell(grid, 5, u"Balance 2"_s), Cell(grid, 5, u"Balance"_s));
    EXPECT_EQ(Cell(grid, 5, u"Account  #1 Gain"_s), u"$0.00"_s);
    ASSERT_TRUE(SetCell(grid, 2, u"Interest Rate 2"_s, 8));
    QCoreApplication::processEvents();
    grid = FWindow->Grid();
    TdmInterestCalc& dm = FWindow->dmIntCalc();
    const Currency gain = dm.Calc1().Years()[5].EndBalance - dm.Calc2().Years()[5].EndBalance;
    EXPECT_NE(gain, Currency());
    EXPECT_EQ(Cell(grid, 5, u"Account  #1 Gain"_s), FormatFloat(u"$,0.00;($,0.00)"_s, gain.ToDouble()));
    EXPECT_EQ(Cell(grid, 2, u"Interest Rate"_s), u"6.0000%"_s);
    FWindow->CalculateAction();
    EXPECT_FALSE(FWindow->dmIntCalc().Show2ndAct());
    EXPECT_TRUE(Find<QWidget>(u"pnlInputs"_s)->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(Find<QCheckBox>(u"chkFullPage"_s)->isChecked());
}

TEST_F(InterestCalcWindowTest, TheReportGraphicsAreDrawnAndTheSettingsKeptOnClose)
{
    EnterAccumulation();
    TPELXReportGraphics graphics;
    for (const QString& name : {u"InterestCalcChart"_s, u"HypotheticalChart"_s, u"imgOther"_s})
        graphics.Add(name, QRect(0, 0, 600, 400));
    FWindow->GetReportGraphics(graphics);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(graphics[i]->UseBitmap()) << i;
        EXPECT_EQ(graphics[i]->Metafile().boundingRect(), QRect(0, 0, 600, 400)) << i;
    }
    EXPECT_TRUE(graphics[2]->Metafile().isNull());
    ASSERT_TRUE(FWindow->PreparePrint());
    EXPECT_GT(FWindow->dmIntCalc().InputData().Count(), 4);

    FWindow->SetIncludeTaxRate(true);
    FWindow->SetGridDisplayType(gdtIndividual);
    FWindow.reset();
    auto* setup = GetConfigAs<TIntCalcSetup>(u"IntCalc"_s);
    EXPECT_TRUE(setup->IncludeTaxRate());
    EXPECT_EQ(setup->GridDisplayType(), gdtIndividual);
    setup->SetIncludeTaxRate(false);
    setup->SetGridDisplayType(gdtAnnual);
}

// A picture of the window with results for a person to look at
// (build-test/artifacts/interest-calculator.png).
TEST_F(InterestCalcWindowTest, PictureOfTheWindowWithResults)
{
    EnterAccumulation();
    Choose(u"dbicbTypeofDeposit"_s, dtIncPercent);
    Enter(u"dbcurDepIncValue"_s, 3);
    FWindow->ResultTabs()->setCurrentIndex(2);
    FWindow->resize(1400, 900);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + "/interest-calculator.png";
    QFile::remove(file);
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_EQ(FWindow->Grid()->model()->rowCount(), 11);
}

TEST_F(InterestCalcWindowTest, TheConfigurationMenuSwitchesTheTaxRateAndTheGridRows)
{
    EnterAccumulation();
    auto* menu = Find<QMenu>(u"pmConfig"_s);
    QAction* tax = nullptr;
    QAction* allDeposits = nullptr;
    for (QAction* action : menu->findChildren<QAction*>())
    {
        if (action->text() == u"Include Tax &Rate"_s)
            tax = action;
        if (action->text() == u"Display All &Deposits"_s)
            allDeposits = action;
    }
    ASSERT_TRUE(tax && allDeposits);
    EXPECT_FALSE(Shown(Find<TPercentEdit>(u"dbcurTaxRate"_s)));
    tax->trigger();
    EXPECT_TRUE(Find<QCheckBox>(u"chkIncludeTaxRate"_s)->isChecked());
    EXPECT_TRUE(Shown(Find<TPercentEdit>(u"dbcurTaxRate"_s)));
    Enter(u"dbcurTaxRate"_s, 25);
    EXPECT_DOUBLE_EQ(FWindow->dmIntCalc().Calc1().TaxRate(), 25);
    EXPECT_GT(FWindow->dmIntCalc().Calc1().Years()[1].Taxes, Currency());
    allDeposits->trigger();
    EXPECT_EQ(FWindow->dmIntCalc().GridDisplayType(), gdtAllValues);
    EXPECT_EQ(FWindow->Grid()->model()->rowCount(), 121);
}

// Either grid's context menu saves its rows to the file the agent names.
TEST_F(InterestCalcWindowTest, EitherGridSavesItsRowsToAFileFromItsContextMenu)
{
    EnterAccumulation();
    Choose(u"dbicbTypeOfFund"_s, tofAccumAndDist);
    Enter(u"dbcurDistROR"_s, 4);
    Enter(u"dbcurDistNumYears"_s, 20);
    Enter(u"dbspnDistDepPerYear"_s, 12);
    ASSERT_FALSE(FWindow->ErrorShown()) << FWindow->LastResult().ErrorText.toStdString();
    for (QTableView* grid : {FWindow->Grid(), FWindow->DistGrid()})
    {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* save = grid->findChild<QAction*>(u"actSaveToFile"_s);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), u"Save to File..."_s);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const QString file = FTemp.filePath(grid->objectName() + u".html"_s);
        QString title;
        // The agent names an HTML file in the dialog and saves.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            dialog->selectNameFilter(u"HTML (*.HTML *.html)"_s);
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        save->trigger();
        EXPECT_EQ(title, u"Save Table to File"_s);
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(saved.readAll());
        const QString firstCell = grid->model()->index(0, 0).data().toString();
        const QString lastCell = grid->model()->index(grid->model()->rowCount() - 1, 1).data().toString();
        EXPECT_TRUE(html.contains(firstCell)) << firstCell.toStdString();
        EXPECT_TRUE(html.contains(lastCell)) << lastCell.toStdString();
    }
}

// The chart's series are lines or areas as the settings say; the chart's
// menu switches a series' kind (stored at once) and sets an area's
// transparency, and for other types than an accumulation a second area
// above 80 percent has no fill.
TEST_F(InterestCalcWindowTest, TheSeriesMenuDrawsEachSeriesAsALineOrAnAreaWithItsTransparency)
{
    TIntCalcSetup& setup = *GetConfigAs<TIntCalcSetup>(u"IntCalc"_s);
    EnterAccumulation();
    auto series = [&](const QString& aName) -> QAbstractSeries* {
        for (QAbstractSeries* s : FWindow->Chart()->series())
            if (s->objectName() == aName)
                return s;
        ADD_FAILURE() << "no series " << aName.toStdString();
        return nullptr;
    };
    auto isArea = [&](const QString& aName) {
        QAbstractSeries* s = series(aName);
        return s && s->type() == QAbstractSeries::SeriesTypeArea;
    };
    struct TKinds
    {
        bool Series1Area, Series2Area;
    };
    for (const TKinds& kinds : {TKinds{false, false}, TKinds{true, false}, TKinds{false, true}, TKinds{true, true}})
    {
        SCOPED_TRACE(testing::Message() << kinds.Series1Area << kinds.Series2Area);
        // Through the menu, as the agent chooses.
        std::unique_ptr<QMenu> menu(FWindow->CreateSeriesMenu(FWindow.get()));
        menu->findChild<QAction*>(kinds.Series1Area ? u"actSeries1Area"_s : u"actSeries1Line"_s)->trigger();
        menu.reset(FWindow->CreateSeriesMenu(FWindow.get()));
        menu->findChild<QAction*>(kinds.Series2Area ? u"actSeries2Area"_s : u"actSeries2Line"_s)->trigger();
        EXPECT_EQ(setup.ChartSeries1Area(), kinds.Series1Area);
        EXPECT_EQ(setup.ChartSeries2Area(), kinds.Series2Area);
        EXPECT_EQ(isArea(u"srsActBalance"_s), kinds.Series1Area);
        EXPECT_EQ(isArea(u"srsAccumDep"_s), kinds.Series2Area);
        // The menu shows the kinds chosen; a line has no transparency.
        menu.reset(FWindow->CreateSeriesMenu(FWindow.get()));
        EXPECT_TRUE(
            menu->findChild<QAction*>(kinds.Series1Area ? u"actSeries1Area"_s : u"actSeries1Line"_s)->isChecked());
        EXPECT_EQ(menu->findChild<QSlider*>(u"sldTransparency1"_s)->isEnabled(), kinds.Series1Area);
        EXPECT_EQ(menu->findChild<QSlider*>(u"sldTransparency2"_s)->isEnabled(), kinds.Series2Area);
    }
    EXPECT_TRUE(FWindow->findChild<QAction*>(u"actSeries1Area"_s) == nullptr);

    // Both areas; the slider in tenths of the colour.
    struct TFill
    {
        TIntCalcTypeOfFund Type;
        int Position;
        Qt::BrushStyle SecondStyle;
        double SecondAlpha;
    };
    for (const TFill& fill :
         {TFill{tofFutureValue, 5, Qt::SolidPattern, 0.5}, TFill{tofFutureValue, 9, Qt::SolidPattern, 0.1},
          TFill{tofLoan, 8, Qt::SolidPattern, 0.2}, TFill{tofLoan, 9, Qt::NoBrush, 0}})
    {
        SCOPED_TRACE(testing::Message() << fill.Type << " " << fill.Position);
        Choose(u"dbicbTypeOfFund"_s, fill.Type);
        std::unique_ptr<QMenu> menu(FWindow->CreateSeriesMenu(FWindow.get()));
        menu->findChild<QSlider*>(u"sldTransparency2"_s)->setValue(fill.Position);
        menu->findChild<QSlider*>(u"sldTransparency1"_s)->setValue(fill.Position);
        auto* second = qobject_cast<QAreaSeries*>(series(u"srsAccumDep"_s));
        auto* balance = qobject_cast<QAreaSeries*>(series(u"srsActBalance"_s));
        ASSERT_TRUE(second && balance);
        EXPECT_EQ(second->brush().style(), fill.SecondStyle);
        if (fill.SecondStyle == Qt::SolidPattern)
            EXPECT_NEAR(second->brush().color().alphaF(), fill.SecondAlpha, 0.01);
        // The balance's area keeps its colour however see-through.
        EXPECT_EQ(balance->brush().style(), Qt::SolidPattern);
        EXPECT_NEAR(balance->brush().color().alphaF(), 1 - fill.Position / 10.0, 0.01);
        EXPECT_GT(balance->upperSeries()->count(), 0);
    }
}

// The window's setting "ColumnDisplay" (read only): the grids' columns fill
// the width, or with 1 stand at the left at their best fit, which the
// configuration menu then applies.
TEST_F(InterestCalcWindowTest, TheGridsColumnsFillTheWidthUnlessTheSettingAlignsThemLeft)
{
    TIntCalcSetup& setup = *GetConfigAs<TIntCalcSetup>(u"IntCalc"_s);
    ASSERT_NE(setup.DBINIFile(), nullptr);
    struct TCase
    {
        const char* Stored;   // null: no key
        QHeaderView::ResizeMode Mode;
    };
    for (const TCase& c : {TCase{nullptr, QHeaderView::Stretch}, TCase{"0", QHeaderView::Stretch},
                           TCase{"1", QHeaderView::Interactive}, TCase{"5", QHeaderView::Stretch}})
    {
        SCOPED_TRACE(c.Stored ? c.Stored : "none");
        setup.DBINIFile()->EraseSection(u"TfrmChildInterest"_s);
        if (c.Stored)
            setup.DBINIFile()->WriteString(u"TfrmChildInterest"_s, u"ColumnDisplay"_s, QString::fromLatin1(c.Stored));
        TfrmChildInterest window(*FDM);
        bool go = false;
        window.LoadClient(go);
        for (QTableView* grid : {window.Grid(), window.DistGrid()})
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(column), c.Mode) << column;
        EXPECT_EQ(window.findChild<QAction*>(u"actBestFit"_s)->isEnabled(), c.Mode == QHeaderView::Interactive);
        // Never written back by the window.
        window.close();
        EXPECT_EQ(setup.DBINIFile()->ValueExists(u"TfrmChildInterest"_s, u"ColumnDisplay"_s), c.Stored != nullptr);
    }
}

// "Calculate Cursor Line": the button with its picture and hint, and
// Ctrl+F10 from anywhere in the window, calculates and leaves compare mode.
TEST_F(InterestCalcWindowTest, CalculateCursorLineRunsFromItsButtonAndCtrlF10)
{
    auto* button = Find<QPushButton>(u"btnCalculate"_s);
    EXPECT_EQ(button->text(), u"Calculate Cursor\nLine (Ctrl-F10)"_s);
    EXPECT_EQ(button->toolTip(), u"Place the cursor on the line you wish to calculate and press this button."_s);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(Find<QToolButton>(u"btnConfig"_s)->icon().isNull());
    Choose(u"dbicbTypeOfFund"_s, tofLoan);
    EnterAccumulation();
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    for (const auto& press :
         std::vector<std::function<void()>>{[&] { QTest::mouseClick(button, Qt::LeftButton); },
                                            [&] {
                                                QTest::keyClick(Find<TCustomEdit>(u"dbcurPresentValue"_s)->InnerEdit(),
                                                                Qt::Key_F10, Qt::ControlModifier);
                                            }})
    {
        FWindow->SetCompareMode(true);
        ASSERT_TRUE(FWindow->dmIntCalc().Show2ndAct());
        press();
        EXPECT_FALSE(FWindow->dmIntCalc().Show2ndAct());
        EXPECT_FALSE(Find<QCheckBox>(u"chkFullPage"_s)->isChecked());
        EXPECT_TRUE(FWindow->LastResult().Ok);
    }
}
