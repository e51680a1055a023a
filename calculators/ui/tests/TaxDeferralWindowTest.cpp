// The Tax Deferral window on a new client of a real client database, driven
// as the agent drives it but without showing it: the new-row values and the
// results, the quick configuration menu, the paycheck deposits, the
// accumulated deposit columns, the bar chart, the charts drawn with depth
// on screen and on paper, inputs that give no years, and a picture of the
// window with results.
#include "CalcTestCalculator.h"

#include "calculators/TaxDeferralSetup.h"
#include "calculators/TaxDeferraldm.h"
#include "calculators/ui/TaxDeferral.h"
#include "calculators/ui/TaxDeferralLogic.h"
#include "core/Config.h"
#include "core/types/SysUtils.h"
#include "core/ui/LayoutLAF.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/PictureImage.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

using namespace Qt::StringLiterals;

class TaxDeferralWindowTest : public CalcFormTest
{
protected:
    void SetUp() override
    {
        CalcFormTest::SetUp();
        RegisterSetupClass(u"TaxDeferral"_s, ConfigClassOf<TTaxDeferralSetup>());
        FDM->LoadFile(FDM->AddClient());
        FWindow = std::make_unique<TfrmChildTaxDeferral>(*FDM);
        // Every vehicle shown, flat charts, annual deposits.
        TTaxDeferralSetup& setup = FWindow->Setup();
        for (int v = 0; v < TaxProductVehicleCount; ++v)
            SetVehicleShown(setup, static_cast<TTaxProductVehicle>(v), true);
        setup.SetView3D(false);
        setup.SetDepositType(tdsdtAnnualDep);
        bool go = false;
        FWindow->LoadClient(go);
        ASSERT_TRUE(go);
    }

    void TearDown() override
    {
        FWindow.reset();
        CalcFormTest::TearDown();
    }

    template <class T>
    T* Find(const QString& aName)
    {
        T* child = FWindow->findChild<T*>(aName);
        EXPECT_NE(child, nullptr) << aName.toStdString();
        return child;
    }

    bool ShownInWindow(QWidget* aWidget) { return aWidget->isVisibleTo(FWindow.get()); }

    QString Header(int aColumn) { return FWindow->Grid()->model()->headerData(aColumn, Qt::Horizontal).toString(); }
    QString Cell(int aRow, int aColumn)
    {
        QAbstractItemModel* model = FWindow->Grid()->model();
        return model->data(model->index(aRow, aColumn)).toString();
    }

    // Pixels near the shade the depth gives the right side of a shape of
    // aColor (interior pixels are exact; edges are antialiased).
    static int SideShadePixels(const QImage& aImage, const QColor& aColor)
    {
        const QColor side = aColor.darker(150);
        int count = 0;
        for (int y = 0; y < aImage.height(); ++y)
            for (int x = 0; x < aImage.width(); ++x)
            {
                const QColor c = aImage.pixelColor(x, y);
                if (std::abs(c.red() - side.red()) < 4 && std::abs(c.green() - side.green()) < 4 &&
                    std::abs(c.blue() - side.blue()) < 4)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<TfrmChildTaxDeferral> FWindow;
};

TEST_F(TaxDeferralWindowTest, TheCalculatorIsRegisteredWithItsMetadataAndReports)
{
    RegisterTaxDeferralCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmChildTaxDeferral"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Tax Deferral"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"T"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 1200);
    EXPECT_EQ(cls->ClassCalcType(), tctTaxDeferral);
    for (int size : CalcIconSizes)
    {
        QImage png;
        cls->ClassGetPNG(png, size);
        EXPECT_EQ(png.width(), size) << "CALC_TAXDEFERRED_" << size;
    }
    EXPECT_EQ(FWindow->ReportType(), u"TDA"_s);
    EXPECT_EQ(FWindow->GetCoverTitle(), u"Hypothetical Tax Deferral Report"_s);
    EXPECT_EQ(FWindow->GetReportCaption(), u"Savings Comparison"_s);
    QString name;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"tda"_s, QString(), name, properties), treTrue);
    EXPECT_EQ(FWindow->GetEnableReport(u"RMD"_s, QString(), name, properties), treUnassigned);
    UnregisterTaxDeferralCalculator();
}

TEST_F(TaxDeferralWindowTest, ANewClientShowsTheNewRowValuesAndTheirResultsUnsavedUntilSaved)
{
    EXPECT_EQ(Find<TSpinEdit>(u"seNumYears"_s)->Value(), 25);
    EXPECT_DOUBLE_EQ(Find<TPercentEdit>(u"peInterestRate"_s)->Value(), 6);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"ceDepositAmount"_s)->Value(), 250);
    EXPECT_FALSE(FWindow->GetDataChanged());   // untouched: nothing to ask about
    EXPECT_EQ(FWindow->Grid()->model()->rowCount(), 25);
    const TTaxProductFinalYearValues& final = FWindow->Calcs().FinalYear();
    EXPECT_EQ(FWindow->FinalValueLabel(tpvTaxDeferred)->text(), FormatCurrencyText(final.TaxDeferred, 0));
    EXPECT_EQ(FWindow->FinalValueLabel(tpvAfterTax)->text(), FormatCurrencyText(final.AfterTax, 0));
    // Tax-free growth beats the others at equal tax rates; the taxed one is last.
    EXPECT_GT(final.TaxFreeGrowth, final.TaxDeferredGrowth);
    EXPECT_GT(final.TaxDeferredGrowth, final.AfterTax);

    Find<TSpinEdit>(u"seNumYears"_s)->SetValue(30);
    EXPECT_EQ(FWindow->Grid()->model()->rowCount(), 30);
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
    EXPECT_EQ(FDB->SelectValue(
                     QString("select Number_Of_Years from TaxDeferralInfo where Client_ID = %1").arg(FDM->ClientID()))
                  .toInt(),
              30);
}

TEST_F(TaxDeferralWindowTest, HidingThreeVehiclesDisablesTheLastItemAndShowingASecondEnablesAll)
{
    FWindow->ConfigMenu()->aboutToShow();
    for (TTaxProductVehicle vehicle : {tpvAfterTax, tpvTaxDeferredGrowth, tpvTaxFreeGrowth})
        FWindow->ShowItem(vehicle)->trigger();
    EXPECT_FALSE(FWindow->ShowItem(tpvTaxDeferred)->isEnabled());
    EXPECT_TRUE(FWindow->ShowItem(tpvAfterTax)->isEnabled());
    EXPECT_EQ(FWindow->Charts().AreaTitles(), QStringList{VehicleCaption(tpvTaxDeferred)});
    EXPECT_EQ(FWindow->Charts().BarValues().size(), 1u);
    EXPECT_TRUE(FWindow->Grid()->isColumnHidden(1));
    EXPECT_FALSE(FWindow->Grid()->isColumnHidden(7));
    EXPECT_FALSE(FWindow->Setup().ShowAfterTaxAct());

    FWindow->ShowItem(tpvTaxFreeGrowth)->trigger();
    for (int v = 0; v < TaxProductVehicleCount; ++v)
        EXPECT_TRUE(FWindow->ShowItem(static_cast<TTaxProductVehicle>(v))->isEnabled()) << v;
    EXPECT_TRUE(FWindow->Setup().ShowTaxFreeGrowthAct());
}

TEST_F(TaxDeferralWindowTest, PercentOfPaycheckShowsThePaycheckGroupAndDepositsIncomeTimesPercent)
{
    Find<TImageComboBox>(u"cbDepositType"_s)->SetEditValue(static_cast<int>(fvdPercetOfPaycheck));
    EXPECT_TRUE(ShownInWindow(Find<QWidget>(u"lgPaycheckInfo"_s)));
    EXPECT_FALSE(ShownInWindow(Find<QWidget>(u"lgDepositInfo"_s)));
    Find<TCurrencyEdit>(u"ceIncome"_s)->SetValue(4000);
    Find<TPercentEdit>(u"pePercentOfIncome"_s)->SetValue(6);
    Find<TSpinEdit>(u"sePayPerYear"_s)->SetValue(26);
    // 4,000 x 6% = 240 a paycheck, 26 paychecks.
    const TTaxProductYear& first = FWindow->Calcs().Years().Item(0);
    EXPECT_DOUBLE_EQ(first.TaxDeferred().AnnualDep(), 240 * 26);
    EXPECT_EQ(Cell(0, 7), u"$6,240"_s);

    Find<TImageComboBox>(u"cbDepositType"_s)->SetEditValue(static_cast<int>(fvdDollarIncrease));
    EXPECT_TRUE(ShownInWindow(Find<QWidget>(u"lgDepositInfo"_s)));
    EXPECT_TRUE(LayoutItemOf(Find<TCurrencyEdit>(u"ceDollarInc"_s))->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(LayoutItemOf(Find<TPercentEdit>(u"pePercentInc"_s))->isVisibleTo(FWindow.get()));
}

TEST_F(TaxDeferralWindowTest, AccumulatedDepositsChangeTheCaptionsAndShowRunningTotals)
{
    EXPECT_TRUE(Header(1).endsWith(u"Annual After-Tax Deposits"_s)) << Header(1).toStdString();
    EXPECT_TRUE(Header(7).endsWith(u"Annual Pre-Tax Deposits"_s)) << Header(7).toStdString();
    // 250 x 12 a year, pre-tax.
    EXPECT_EQ(Cell(2, 7), u"$3,000"_s);
    FWindow->ConfigMenu()->aboutToShow();
    FWindow->AccumDepositsItem()->trigger();
    EXPECT_EQ(FWindow->Setup().DepositType(), tdsdtAccumDep);
    EXPECT_TRUE(Header(1).endsWith(u"Accumulated After-Tax Deposits"_s)) << Header(1).toStdString();
    EXPECT_TRUE(Header(7).endsWith(u"Accumulated Pre-Tax Deposits"_s)) << Header(7).toStdString();
    EXPECT_EQ(Cell(2, 7), u"$9,000"_s);
    FWindow->AnnualDepositsItem()->trigger();
    EXPECT_EQ(Cell(2, 7), u"$3,000"_s);
}

TEST_F(TaxDeferralWindowTest, EveryVehicleShownGivesFourBarsAsHighAsTheFinalValues)
{
    const TTaxProductFinalYearValues& final = FWindow->Calcs().FinalYear();
    const std::vector<double> values = FWindow->Charts().BarValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_DOUBLE_EQ(values[0], final.AfterTax);
    EXPECT_DOUBLE_EQ(values[1], final.TaxDeferredGrowth);
    EXPECT_DOUBLE_EQ(values[2], final.TaxFreeGrowth);
    EXPECT_DOUBLE_EQ(values[3], final.TaxDeferred);
    EXPECT_TRUE(FWindow->Charts().BarLabels()[3].endsWith(FormatCurrencyText(final.TaxDeferred, 0)));
    // The larger areas lie behind: the drawing order runs from the largest.
    const QStringList titles = FWindow->Charts().AreaTitles();
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles.first(), VehicleCaption(tpvTaxDeferred));
    EXPECT_EQ(titles.last(), VehicleCaption(tpvAfterTax));
}

// The 3D view draws depth (shaded right sides) into the bar chart on
// screen and into the report pictures; flat, there is none.
TEST_F(TaxDeferralWindowTest, View3DDrawsDepthOnScreenAndOnPaper)
{
    const QColor preTax = TaxDeferralSeriesColor(tpvTaxDeferred);
    const auto printed = [&](const QString& aName) {
        TPELXReportGraphics graphics;
        graphics.Add(aName, QRect(0, 0, 600, 400));
        FWindow->GetReportGraphics(graphics);
        EXPECT_FALSE(graphics[0]->UseBitmap());
        return PictureImage(graphics[0]->Metafile());
    };
    FWindow->resize(1200, 800);
    FWindow->show();
    FWindow->findChild<QTabWidget*>(u"tabResults"_s)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(SideShadePixels(printed(u"imgTaxDeferralBarChart"_s), preTax), 0);
    EXPECT_EQ(SideShadePixels(printed(u"imgTaxDeferralYearsChart"_s), preTax), 0);
    EXPECT_EQ(SideShadePixels(FWindow->Charts().BarView()->grab().toImage(), preTax), 0);

    FWindow->ConfigMenu()->aboutToShow();
    FWindow->View3DItem()->trigger();
    EXPECT_TRUE(FWindow->Setup().View3D());
    EXPECT_GT(SideShadePixels(printed(u"imgTaxDeferralBarChart"_s), preTax), 50);
    EXPECT_GT(SideShadePixels(printed(u"imgTaxDeferralYearsChart"_s), preTax), 50);
    EXPECT_GT(SideShadePixels(FWindow->Charts().BarView()->grab().toImage(), preTax), 50);
    TPELXReportGraphics other;
    other.Add(u"imgOther"_s, QRect(0, 0, 100, 100));
    FWindow->GetReportGraphics(other);
    EXPECT_TRUE(other[0]->Metafile().isNull());
}

// Inputs the editors do not offer, stored by an older version or a script:
// no years or no rate show no NaN and no infinity.
TEST_F(TaxDeferralWindowTest, NoYearsOrARateOfZeroShowFiniteValues)
{
    struct Case
    {
        int Years;
        double Rate;
        int Rows;
    };
    const Case cases[] = {{0, 6, 0}, {-5, 6, 0}, {10, 0, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Years);
        FWindow->dmTD().Info().Number_Of_Years = c.Years;
        FWindow->dmTD().Info().Interest_Rate = c.Rate;
        FWindow->UpdateCalcs();
        EXPECT_EQ(FWindow->Grid()->model()->rowCount(), c.Rows);
        for (int v = 0; v < TaxProductVehicleCount; ++v)
        {
            const QString text = FWindow->FinalValueLabel(static_cast<TTaxProductVehicle>(v))->text();
            EXPECT_FALSE(text.contains(u"nan"_s, Qt::CaseInsensitive) || text.contains(u"inf"_s, Qt::CaseInsensitive))
                << text.toStdString();
        }
        for (double value : FWindow->Charts().BarValues())
            EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_EQ(FWindow->FinalValueLabel(tpvTaxDeferred)->text(), FormatCurrencyText(0.75 * 250 * 12 * 10, 0));
}

// A picture of the window with results for a person to look at
// (build-test/artifacts/tax-deferral-calculator.png).
TEST_F(TaxDeferralWindowTest, PictureOfTheWindowWithResults)
{
    FWindow->Setup().SetView3D(true);
    FWindow->Charts().Set3D(true);
    FWindow->resize(1400, 900);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + "/tax-deferral-calculator.png";
    QFile::remove(file);
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
    // The charts' tabs too.
    for (int tab : {1, 2})
    {
        FWindow->findChild<QTabWidget*>(u"tabResults"_s)->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QString chart = QStringLiteral(PELX_ARTIFACTS_DIR) + QString("/tax-deferral-chart-%1.png").arg(tab);
        EXPECT_TRUE(FWindow->grab().save(chart));
    }
}
