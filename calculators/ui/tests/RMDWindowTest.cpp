// The RMD calculator's window on a new client of a real client database,
// driven as the agent drives it but without showing it: the new-row values,
// the life expectancies calculated or entered, the editors that take input
// before and after the RMD start age, the deposit increase by method, the
// beneficiary's columns, labels and prompt rows, the year numbering, the
// report graphics, and a picture of the window with results.
#include "CalcTestCalculator.h"

#include "calculators/RMDSetup.h"
#include "calculators/RMDdm.h"
#include "calculators/ui/RMD.h"
#include "core/Config.h"
#include "core/types/Clock.h"
#include "core/types/ColumnModel.h"
#include "core/ui/ChartPictures.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/PictureImage.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLegend>
#include <QLineSeries>
#include <QPicture>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

class RMDWindowTest : public CalculatorWindowTest<TfrmRMDCalculator>
{
protected:
    // The calculator's settings, as the model's registration makes them.
    void BeforeOpen() override { RegisterSetupClass(u"RMD"_s, ConfigClassOf<TRMDSetup>()); }

    // The client's date of birth as the agent enters it.
    void EnterDOB(const QDate& aDOB) { Find<TDateEdit>(u"dtedbDOB"_s)->SetDate(QDateToDateTime(aDOB)); }

    bool ShownInWindow(QWidget* aWidget) { return aWidget->isVisibleTo(FWindow.get()); }

    QStringList PromptLabels()
    {
        QStringList labels;
        for (int i = 0; i < FWindow->dmRMD().Prompts().Count(); ++i)
            labels << FWindow->dmRMD().Prompts()[i]->PromptLabel();
        return labels;
    }

    QString GridText(int aRow, const QString& aCaption)
    {
        QAbstractItemModel* model = FWindow->Grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == aCaption)
                return model->index(aRow, c).data().toString();
        ADD_FAILURE() << "no column " << aCaption.toStdString();
        return QString();
    }

    bool ColumnShown(const QString& aCaption)
    {
        QAbstractItemModel* model = FWindow->Grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == aCaption)
                return !FWindow->Grid()->isColumnHidden(c);
        return false;
    }

    TFixedClock FClock{QDateToDateTime(QDate(2026, 6, 15))};
};

TEST_F(RMDWindowTest, TheCalculatorIsRegisteredWithItsMetadataAndPictures)
{
    RegisterRMDCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmRMDCalculator"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Required Minimum Distribution"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"RMD"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"RM"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 1100);
    EXPECT_EQ(cls->ClassCalcType(), tctRMD);
    for (int size : CalcIconSizes)
    {
        QImage png;
        cls->ClassGetPNG(png, size);
        EXPECT_EQ(png.width(), size) << "CALC_RMD_" << size;
    }
    EXPECT_EQ(FWindow->ReportType(), u"RMD"_s);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1300, 1301"_s);
    QString name;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"rmd"_s, QString(), name, properties), treTrue);
    EXPECT_EQ(FWindow->GetEnableReport(u"DAT"_s, QString(), name, properties), treFalse);
}

TEST_F(RMDWindowTest, ANewClientShowsTheNewRowValuesUnsavedUntilTheClientIsSaved)
{
    EXPECT_DOUBLE_EQ(Find<TPercentEdit>(u"dbcurPreRetireIntRate"_s)->Value(), 6);
    EXPECT_DOUBLE_EQ(Find<TPercentEdit>(u"dbcurRetireIntRate"_s)->Value(), 4);
    EXPECT_DOUBLE_EQ(Find<TSpinEdit>(u"dbcurNumDepsits"_s)->Value(), 1);
    // The new client has no spouse, so no beneficiary to take a date of
    // birth from.
    EXPECT_FALSE(Find<QCheckBox>(u"chkdbHasBene"_s)->isChecked());
    EXPECT_FALSE(FWindow->DataChanged());   // untouched: nothing to ask about

    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(250000);
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->DataChanged());
    // Opened again, the window shows what was stored.
    FWindow = std::make_unique<TfrmRMDCalculator>(*FDM);
    bool go = false;
    FWindow->LoadClient(go);
    EXPECT_DOUBLE_EQ(Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->Value(), 250000);
    EXPECT_FALSE(FWindow->DataChanged());
}

TEST_F(RMDWindowTest, ALifeExpectancyTypedIsEnteredUntilRefreshedFromTheTable)
{
    EnterDOB(QDate(1955, 3, 10));
    auto* edit = Find<TCurrencyEdit>(u"dbcurLifeExpectancy"_s);
    const double table = FWindow->Account().ClientsLifeExpect();
    ASSERT_GT(table, 0);
    EXPECT_NEAR(edit->Value(), table, 0.005);
    ASSERT_EQ(edit->EditButtons().size(), 1);
    QToolButton* refresh = edit->EditButtons().front();
    EXPECT_FALSE(ShownInWindow(refresh));

    // Left unchanged: still calculated.
    edit->ValidateEdit();
    EXPECT_TRUE(FWindow->dmRMD().Info().CalcLifeExpectancy);

    edit->SetValue(20);
    EXPECT_FALSE(FWindow->dmRMD().Info().CalcLifeExpectancy);
    EXPECT_DOUBLE_EQ(FWindow->dmRMD().Info().LifeExpectancy, 20);
    EXPECT_TRUE(ShownInWindow(refresh));

    refresh->click();
    EXPECT_TRUE(FWindow->dmRMD().Info().CalcLifeExpectancy);
    EXPECT_NEAR(edit->Value(), table, 0.005);
    EXPECT_FALSE(ShownInWindow(refresh));
}

TEST_F(RMDWindowTest, DepositsBeforeTheStartAgeAndDistributionsTakenThisYearFromIt)
{
    struct TCase
    {
        QDate DOB;
        bool Deposits;
    };
    // At the end of 2026: 61 (start age 75), 76 (start age 72), 73 (73).
    for (const TCase& c :
         {TCase{QDate(1965, 5, 1), true}, TCase{QDate(1950, 5, 1), false}, TCase{QDate(1953, 12, 31), false}})
    {
        EnterDOB(c.DOB);
        SCOPED_TRACE(c.DOB.toString().toStdString());
        EXPECT_EQ(Find<TSpinEdit>(u"dbcurNumDepsits"_s)->isEnabled(), c.Deposits);
        EXPECT_EQ(Find<TCurrencyEdit>(u"dbcurDepValue"_s)->isEnabled(), c.Deposits);
        EXPECT_EQ(Find<TCurrencyEdit>(u"dbcurYTDDistributions"_s)->isEnabled(), !c.Deposits);
    }
    // The 1986 balance only for a 403(b) account.
    EXPECT_FALSE(Find<TCurrencyEdit>(u"dbnfDec311986Balance"_s)->isEnabled());
    Find<QCheckBox>(u"dbchk403bAct"_s)->setChecked(true);
    EXPECT_TRUE(Find<TCurrencyEdit>(u"dbnfDec311986Balance"_s)->isEnabled());
}

TEST_F(RMDWindowTest, SwitchingTheIncreaseFromDollarsToPercentClearsAnAmountTooLargeForAPercent)
{
    auto* method = Find<TImageComboBox>(u"dblkpIncreaseMethod"_s);
    auto* increase = Find<TCurrencyEdit>(u"dbcurDepsitIncrease"_s);
    EXPECT_FALSE(increase->isEnabled());
    method->SetEditValue(int(imDollar));
    increase->SetValue(5000);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(FWindow->dmRMD().Info().ActDepIncValue, 5000);
    EXPECT_TRUE(increase->isEnabled());

    method->SetEditValue(int(imPercent));
    QCoreApplication::processEvents();
    EXPECT_EQ(FWindow->dmRMD().Info().ActDepIncMethod, imPercent);
    EXPECT_DOUBLE_EQ(FWindow->dmRMD().Info().ActDepIncValue, 0);
    EXPECT_DOUBLE_EQ(increase->Value(), 0);
    EXPECT_EQ(increase->Properties().DisplayFormat(), u",0.0000%"_s);
}

TEST_F(RMDWindowTest, TheBeneficiaryShowsInTheGridTheChartAndThePromptRowsOnlyWhenThereIsOne)
{
    EnterDOB(QDate(1950, 5, 1));
    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(100000);
    for (bool bene : {true, false})
    {
        Find<QCheckBox>(u"chkdbHasBene"_s)->setChecked(bene);
        SCOPED_TRACE(bene ? "beneficiary" : "none");
        EXPECT_EQ(ShownInWindow(Find<TLayoutGroup>(u"lgBeneficiary"_s)), bene);
        EXPECT_EQ(ColumnShown(u"Owner"_s), bene);
        EXPECT_EQ(ColumnShown(u"Beneficiary's Age"_s), bene);
        EXPECT_TRUE(ColumnShown(u"Client's Age"_s));
        const QStringList labels = FWindow->ChartView().BottomLabels();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.front().contains(u'/'), bene) << labels.front().toStdString();
        // 76.67 at the end of 2026, as "#0" shows it.
        EXPECT_EQ(labels.front().left(2), u"77"_s);
        ASSERT_TRUE(FWindow->PreparePrint());
        EXPECT_EQ(PromptLabels().contains(u"Beneficiary Data"_s), bene);
        EXPECT_EQ(PromptLabels().contains(u"Beneficiary's DOB"_s), bene);
        EXPECT_TRUE(PromptLabels().contains(u"Client's DOB"_s));
        EXPECT_TRUE(PromptLabels().contains(u"Account Information"_s));
    }
    // Disabled items are not printed: deposits after the start age.
    EXPECT_FALSE(PromptLabels().contains(u"Deposit Value"_s));
    EXPECT_TRUE(PromptLabels().contains(u"Total Year to Date Distributions"_s));
}

TEST_F(RMDWindowTest, SequentialYearNumberingShowsOneFirstAndIsKeptInTheSettings)
{
    EnterDOB(QDate(1950, 5, 1));
    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(100000);
    EXPECT_EQ(GridText(0, u"Year"_s), u"2026"_s);
    auto* years = Find<TRadioGroup>(u"rgYearNumber"_s);
    years->SetItemIndex(1);
    EXPECT_EQ(GetConfigAs<TRMDSetup>(u"RMD"_s)->YearType(), rytSequential);
    EXPECT_EQ(GridText(0, u"Year"_s), u"1"_s);
    EXPECT_EQ(GridText(1, u"Year"_s), u"2"_s);
    Find<QCheckBox>(u"chkFractionalAges"_s)->setChecked(true);
    EXPECT_TRUE(GetConfigAs<TRMDSetup>(u"RMD"_s)->ShowFactionalAges());
    EXPECT_TRUE(GridText(0, u"Client's Age"_s).contains(u'.'));
    years->SetItemIndex(0);
    EXPECT_EQ(GridText(0, u"Year"_s), u"2026"_s);
}

TEST_F(RMDWindowTest, TheReportGraphicsAreDrawnAndTheChartOnScreenIsAsBefore)
{
    EnterDOB(QDate(1950, 5, 1));
    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(100000);
    QChart* chart = FWindow->ChartView().Chart();
    const Qt::Alignment legend = chart->legend()->alignment();
    TPELXReportGraphics graphics;
    for (const QString& name : {u"imgRMDChart"_s, u"imgRMD_Balances"_s, u"imgRMD_Dist"_s, u"imgOther"_s})
        graphics.Add(name, QRect(0, 0, 600, 400));
    FWindow->GetReportGraphics(graphics);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(graphics[i]->UseBitmap()) << i;
        EXPECT_EQ(graphics[i]->Metafile().boundingRect(), QRect(0, 0, 600, 400)) << i;
    }
    // Balances only: no distribution line (green) in the picture.
    const auto greens = [](const QImage& aImage) {
        int count = 0;
        for (int y = 0; y < aImage.height(); ++y)
            for (int x = 0; x < aImage.width(); ++x)
                if (const QColor c = aImage.pixelColor(x, y); c.green() > 150 && c.red() < 200 && c.blue() < 120)
                    ++count;
        return count;
    };
    const QImage distributions = PictureImage(graphics[2]->Metafile());
    EXPECT_GT(greens(distributions), 50);
    EXPECT_LT(greens(PictureImage(graphics[1]->Metafile())), greens(distributions) / 4);
    EXPECT_TRUE(graphics[3]->Metafile().isNull());
    EXPECT_EQ(chart->legend()->alignment(), legend);
    EXPECT_TRUE(FWindow->ChartView().srsActValue()->isVisible());
    EXPECT_TRUE(FWindow->ChartView().srsActDistributions()->isVisible());
    EXPECT_FALSE(FWindow->ChartView().MarkTexts().isEmpty());
}

// A picture of the window with results for a person to look at
// (build-test/artifacts/rmd-calculator.png).
TEST_F(RMDWindowTest, PictureOfTheWindowWithResults)
{
    EnterDOB(QDate(1952, 8, 20));
    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(350000);
    Find<TCurrencyEdit>(u"dbcurYTDDistributions"_s)->SetValue(5000);
    Find<TDateEdit>(u"dbBenesDOB"_s)->SetDate(QDateToDateTime(QDate(1955, 2, 14)));
    FWindow->resize(1400, 900);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + "/rmd-calculator.png";
    QFile::remove(file);
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_GT(FWindow->ChartView().PointCount(), 10);
}

// The chart's marks on a household whose balance peaks at retirement and
// whose beneficiary outlives the client, in the window at 1366 x 768 and
// in the report's picture: pictures for a person to look at
// (build-test/artifacts/rmd-chart-marks-*.png).
TEST_F(RMDWindowTest, PicturesOfTheChartMarksOnScreenAndInTheReport)
{
    EnterDOB(QDate(1962, 3, 14));
    Find<TCurrencyEdit>(u"dbcurAccountValue"_s)->SetValue(350000);
    Find<QCheckBox>(u"chkdbHasBene"_s)->setChecked(true);
    Find<TDateEdit>(u"dbBenesDOB"_s)->SetDate(QDateToDateTime(QDate(1968, 2, 14)));
    Find<QCheckBox>(u"dbchkShowBenesDist"_s)->setChecked(true);
    FWindow->resize(1366, 600);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString folder = QStringLiteral(PELX_ARTIFACTS_DIR);
    EXPECT_TRUE(FWindow->grab().save(folder + "/rmd-chart-marks-window.png"));
    EXPECT_TRUE(FWindow->ChartView().View()->grab().save(folder + "/rmd-chart-marks-screen.png"));
    TPELXReportGraphics graphics;
    graphics.Add(u"imgRMDChart"_s, QRect(0, 0, 700, 350));
    FWindow->GetReportGraphics(graphics);
    EXPECT_TRUE(PictureImage(graphics[0]->Metafile()).save(folder + "/rmd-chart-marks-report.png"));
    EXPECT_GE(FWindow->ChartView().MarkTexts().size(), 2);
}

// The grid measures each cell text once: after edits that change the
// amounts, and back to amounts measured before, the grid fits every column
// as wide as the plain delegate of a view fits it, and the chart's line
// holds a point for each year.
TEST_F(RMDWindowTest, TheColumnsAreFittedAsThePlainDelegateFitsThemAfterEveryEdit)
{
    EnterDOB(QDate(1951, 4, 2));
    auto* balance = Find<TCurrencyEdit>(u"dbcurAccountValue"_s);
    QTableView* grid = FWindow->Grid();
    QAbstractItemDelegate* own = grid->itemDelegate();
    QStyledItemDelegate plain;
    auto widths = [grid] {
        QList<int> result;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            result << grid->columnWidth(c);
        return result;
    };
    for (double value : {250000.0, 9876543.21, 1000.0, 250000.0, 0.0})
    {
        balance->SetValue(value);
        grid->resizeColumnsToContents();
        const QList<int> fitted = widths();
        grid->setItemDelegate(&plain);
        grid->resizeColumnsToContents();
        EXPECT_EQ(fitted, widths()) << value;
        grid->setItemDelegate(own);
        QLineSeries* line = nullptr;
        for (QAbstractSeries* series : FWindow->ChartView().Chart()->series())
            if (series->objectName() == u"srsActValue"_s)
                line = qobject_cast<QLineSeries*>(series);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->count(), grid->model()->rowCount()) << value;
        for (int row = 0; row < line->count(); ++row)
            EXPECT_EQ(line->at(row).x(), row);
    }
}
