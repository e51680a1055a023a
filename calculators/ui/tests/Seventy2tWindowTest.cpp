// The 72(t) window on a new client of a real client database, driven as the
// agent drives it but without showing it: the stored row, the two methods,
// the account value that the amount to be distributed follows, the rate
// history and its chart, the current rate, rate files, the payout chart on
// screen and on paper, and a picture of the window with results.
#include "CalcTestCalculator.h"
#include "ShellFormsTestSupport.h"

#include "calculators/Seventy2tSetup.h"
#include "calculators/Seventy2tdm.h"
#include "calculators/ui/Seventy2t.h"
#include "calculators/ui/Seventy2tCalcPages.h"
#include "calculators/ui/Seventy2tSetupPage.h"
#include "core/Config.h"
#include "core/types/Clock.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/ScriptedUi.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class Seventy2tWindowTest : public CalculatorWindowTest<TfrmChild72t>
{
protected:
    void BeforeOpen() override
    {
        RegisterSetupClass(u"72t"_s, ConfigClassOf<T72tSetup>());
        Register72tCalcPages();
    }

    void TearDown() override
    {
        CalculatorWindowTest<TfrmChild72t>::TearDown();
        Unregister72tCalcPages();
    }

    T72tSetup& Settings72t() { return *GetConfigAs<T72tSetup>(u"72T"_s); }
    Tframe72tPayoutOptions* PayoutPage() { return dynamic_cast<Tframe72tPayoutOptions*>(FWindow->Pages().at(0)); }
    Tframe72tRateHistory* HistoryPage() { return dynamic_cast<Tframe72tRateHistory*>(FWindow->Pages().at(1)); }
    QString Label(const QString& aName) { return Find<QLabel>(aName)->text(); }
    bool Shown(QWidget* aWidget) { return LayoutItemOf(aWidget)->isVisibleTo(FWindow.get()); }

    // 15 June 2026: a client born on 1 January 1976 is 50 at the year's end.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
};

TEST_F(Seventy2tWindowTest, TheCalculatorIsRegisteredWithItsMetadataPagesAndReport)
{
    RegisterSeventy2tCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmChild72t"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"72(t)"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"7"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 1000);
    EXPECT_EQ(cls->ClassCalcType(), tct72t);
    EXPECT_EQ(cls->ClassGetShortCut(), QKeyCombination(Qt::ControlModifier, Qt::Key_7).toCombined());
    for (int size : CalcIconSizes)
    {
        QImage png;
        cls->ClassGetPNG(png, size);
        EXPECT_EQ(png.width(), size) << "CALC_72T_" << size;
    }
    EXPECT_EQ(FWindow->ReportType(), u"72T"_s);
    EXPECT_EQ(FWindow->GetCoverTitle(), u"72(t) Report"_s);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1152"_s);
    QString name;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"72t"_s, QString(), name, properties), treTrue);
    EXPECT_EQ(FWindow->GetEnableReport(u"RMD"_s, QString(), name, properties), treUnassigned);
    ASSERT_EQ(FWindow->PageControl()->count(), 2);
    EXPECT_EQ(FWindow->PageControl()->tabText(0), u"Chart"_s);
    EXPECT_EQ(FWindow->PageControl()->tabText(1), u"Historical Rates"_s);
    UnregisterSeventy2tCalculator();
}

TEST_F(Seventy2tWindowTest, ANewClientsRowIsStoredAndTheInputsGoToTheModelAndBack)
{
    EXPECT_EQ(FDB->SelectValue(QString("select count(*) from Seventy2tInfo where Client_Id = %1").arg(FDM->ClientID()))
                  .toInt(),
              1);
    EXPECT_FALSE(FWindow->GetDataChanged());
    Find<TDateEdit>(u"dbdteDOB"_s)->SetDate(EncodeDate(1976, 1, 1));
    Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->SetValue(4.0);
    Find<TCurrencyEdit>(u"dbcurDistribution"_s)->SetValue(400000);
    EXPECT_EQ(FWindow->Calcs().Age(), 50);
    // A series beginning in 2026 annuitizes on the mortality rates of 26 CFR
    // 1.401(a)(9)-9(e) (IRS Notice 2022-6): $400,000 at 50 and 4%.
    EXPECT_EQ(Label(u"lblAnnuitize"_s), FormatFloat(u"$#,0.00"_s, FWindow->Calcs().DistAnnuitized().ToDouble()));
    EXPECT_TRUE(Label(u"lblAnnuitize"_s).startsWith(u"$20,880.3"_s)) << Label(u"lblAnnuitize"_s).toStdString();
    EXPECT_EQ(Label(u"lblAnnuityRate"_s), u"19.1568"_s);
    EXPECT_EQ(Label(u"lblCalcDescripHeader"_s), u"Required Annual Distributions"_s);
    EXPECT_TRUE(FWindow->GetDataChanged());
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
    EXPECT_EQ(FDB->SelectValue(QString("select DistValue from Seventy2tInfo where Client_Id = %1").arg(FDM->ClientID()))
                  .toDouble(),
              400000);
}

// The date of birth takes the dates the other calculators take: one typed
// outside them is refused where it is typed and reaches neither the window's
// figures nor the client's row (an age outside the tables once got saved).
TEST_F(Seventy2tWindowTest, ADateOfBirthOutsideTheCalculatorsRangeIsRefusedAndNotSaved)
{
    auto* dob = Find<TDateEdit>(u"dbdteDOB"_s);
    dob->SetDate(EncodeDate(1976, 1, 1));
    const TDateTime stored = FDM->ClientDOB();
    for (const QString& typed : {u"12/31/1919"_s, u"01/02/2007"_s, u"06/15/2026"_s})
    {
        SCOPED_TRACE(typed.toStdString());
        dob->SetText(typed);
        EXPECT_FALSE(dob->ValidateEdit());
        EXPECT_EQ(FWindow->dm72t().ClientDOB(), EncodeDate(1976, 1, 1));
        EXPECT_EQ(FDM->ClientDOB(), stored);
        EXPECT_EQ(FWindow->Calcs().Age(), 50);
    }
    dob->SetText(u"01/01/2007"_s);
    EXPECT_TRUE(dob->ValidateEdit());
    EXPECT_EQ(FWindow->dm72t().ClientDOB(), EncodeDate(2007, 1, 1));
}

TEST_F(Seventy2tWindowTest, TheAccountValueCarriesIntoTheAmountButNotTheOtherWay)
{
    auto* act = Find<TCurrencyEdit>(u"dbcurActValue"_s);
    auto* dist = Find<TCurrencyEdit>(u"dbcurDistribution"_s);
    act->SetValue(250000);
    EXPECT_DOUBLE_EQ(dist->Value(), 250000);
    EXPECT_EQ(FWindow->dm72t().Info().DistValue, Currency(250000));
    dist->SetValue(180000);
    EXPECT_DOUBLE_EQ(act->Value(), 250000);
    EXPECT_EQ(FWindow->dm72t().Info().ActValue, Currency(250000));
    EXPECT_EQ(FWindow->Calcs().DistAmount(), Currency(180000));
}

TEST_F(Seventy2tWindowTest, SwitchingTheMethodSwapsTheEditorsAndTurnsIncomesIntoBalances)
{
    Find<TDateEdit>(u"dbdteDOB"_s)->SetDate(EncodeDate(1976, 1, 1));
    Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->SetValue(5);
    Find<TCurrencyEdit>(u"dbcurDistribution"_s)->SetValue(500000);
    Find<TCurrencyEdit>(u"dbcurIncomeRequired"_s)->SetValue(30000);
    struct Case
    {
        const char* Button;
        bool Balance;
        const char* Heading;
    };
    for (const Case& c : {Case{"rbtnCalcBalance", true, "Required Balance for Income"},
                          Case{"rbtnCalcIncome", false, "Required Annual Distributions"}})
    {
        Find<QRadioButton>(QString::fromLatin1(c.Button))->setChecked(true);
        EXPECT_EQ(Shown(Find<TCurrencyEdit>(u"dbcurIncomeRequired"_s)), c.Balance) << c.Button;
        EXPECT_EQ(Shown(Find<TCurrencyEdit>(u"dbcurActValue"_s)), !c.Balance) << c.Button;
        EXPECT_EQ(Shown(Find<TCurrencyEdit>(u"dbcurDistribution"_s)), !c.Balance) << c.Button;
        EXPECT_EQ(Label(u"lblCalcDescripHeader"_s), QString::fromLatin1(c.Heading));
        EXPECT_EQ(PayoutPage()->ValueAxisTitle(), QString::fromLatin1(c.Heading));
        EXPECT_EQ(FWindow->dm72t().CalcMethod(), c.Balance ? s2tcmCalcBalance : s2tcmCalcIncome);
        const std::vector<double> bars = PayoutPage()->BarValues();
        ASSERT_EQ(bars.size(), 3u);
        // The bars hold the model's three figures: balances near $500,000
        // for an income of $30,000 at 50, incomes of a few ten thousands.
        for (double value : bars)
            EXPECT_EQ(value > 100000, c.Balance) << c.Button << " " << value;
        EXPECT_TRUE(PayoutPage()->BarLabels().back().startsWith(u"Divided by Life Expectancy\n$"_s))
            << PayoutPage()->BarLabels().back().toStdString();
    }
}

TEST_F(Seventy2tWindowTest, TheCurrentRateIsTheHigherOfTheTwoMonthsBeforeOrNotFound)
{
    Settings72t().AddRate(4.4, EncodeDate(2026, 4, 1));
    Settings72t().AddRate(4.7, EncodeDate(2026, 5, 1));
    FWindow->ApplyCurrentRate();
    EXPECT_DOUBLE_EQ(Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->Value(), 4.7);
    EXPECT_DOUBLE_EQ(FWindow->dm72t().Info().IntRate, 4.7);
    EXPECT_TRUE(FUi->Errors.isEmpty());

    // In July 2021 neither May nor June 2021 is known (none is shipped): no
    // rate, no rate file chosen. The message says which months are on hand
    // and how to go on; the agent then types the rate, and it is kept.
    FClock.Set(EncodeDate(2021, 7, 2));
    int offered = 0;
    FWindow->ChooseRateFile = [&offered] {
        ++offered;
        return QString();
    };
    FWindow->ApplyCurrentRate();
    ASSERT_EQ(FUi->Errors.size(), 1);
    const QString error = FUi->Errors[0];
    EXPECT_TRUE(error.startsWith(u"Rate not Found|No rate is on hand for July 2021: it is the higher of the rates of "
                                 u"May 2021 and June 2021"_s))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u"the program holds the rates of December 2007 to "_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"Type the rate in \"Interest Rate\""_s));
    EXPECT_FALSE(error.contains(u"PELX"_s));
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(FUi->Messages.isEmpty());
    EXPECT_DOUBLE_EQ(FWindow->dm72t().Info().IntRate, 4.7);
    Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->SetValue(3.9);
    EXPECT_DOUBLE_EQ(FWindow->dm72t().Info().IntRate, 3.9);
}

TEST_F(Seventy2tWindowTest, ARateFileFillsTheMissingMonthAndADamagedOneChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // July 2021: May and June 2021 are not shipped.
    FClock.Set(EncodeDate(2021, 7, 15));
    Settings72t().AddRate(4.4, EncodeDate(2021, 5, 1));
    const int before = Settings72t().History().Count();
    const auto write = [&](const QString& aName, const QByteArray& aText) {
        QFile file(dir.filePath(aName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
        return dir.filePath(aName);
    };
    const QString damaged = write(u"damaged.txt"_s, "2021 6 4.9\n2021 6 5.0\n");
    FWindow->ChooseRateFile = [&] { return damaged; };
    EXPECT_EQ(FWindow->UpdateRates(), 0);
    ASSERT_EQ(FUi->Errors.size(), 1);
    EXPECT_TRUE(FUi->Errors[0].startsWith(u"Rate File|damaged.txt, line 2:"_s)) << FUi->Errors[0].toStdString();
    EXPECT_EQ(Settings72t().History().Count(), before);

    const QString good = write(u"good.txt"_s, "# 120% AFR\n2021 6 4.9\n");
    FWindow->ChooseRateFile = [&] { return good; };
    FWindow->ApplyCurrentRate();   // no June yet: says so, reads the file, then proposes
    EXPECT_DOUBLE_EQ(FWindow->dm72t().Info().IntRate, 4.9);
    EXPECT_EQ(Settings72t().History().Count(), before + 1);
    ASSERT_EQ(FUi->Errors.size(), 2);
    EXPECT_TRUE(FUi->Errors[1].startsWith(u"Rate not Found|No rate is on hand for July 2021"_s));
}

TEST_F(Seventy2tWindowTest, ARateAboveTheCeilingIsFlaggedOnTheWindow)
{
    auto* rate = Find<TPercentEdit>(u"dbcur72tInterestRate"_s);
    rate->SetValue(5);
    EXPECT_FALSE(Find<QLabel>(u"lblRateWarning"_s)->isVisibleTo(FWindow.get()));
    rate->SetValue(5.5);
    EXPECT_TRUE(Find<QLabel>(u"lblRateWarning"_s)->isVisibleTo(FWindow.get()));
    EXPECT_TRUE(Label(u"lblRateWarning"_s).contains(u"maximum \"reasonable\" interest rate of 5.00%"_s));
    // 120% of the mid-term rate above 5% raises the ceiling.
    Settings72t().AddRate(5.6, EncodeDate(2026, 5, 1));
    rate->SetValue(5.55);
    EXPECT_FALSE(Find<QLabel>(u"lblRateWarning"_s)->isVisibleTo(FWindow.get()));
}

TEST_F(Seventy2tWindowTest, NoDateOfBirthOrNoBalanceSaysWhyAndShowsNoNaN)
{
    Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->SetValue(4);
    EXPECT_TRUE(Find<QLabel>(u"lblWarning"_s)->isVisibleTo(FWindow.get()));
    EXPECT_FALSE(Label(u"lblWarning"_s).isEmpty());
    Find<TDateEdit>(u"dbdteDOB"_s)->SetDate(EncodeDate(1976, 1, 1));
    EXPECT_EQ(Label(u"lblWarning"_s), u"Enter the amount to be distributed."_s);
    for (const QString& name : {u"lblDivideByLife"_s, u"lblAmortize"_s, u"lblAnnuitize"_s})
        EXPECT_EQ(Label(name), u"$0.00"_s) << name.toStdString();
    Find<TCurrencyEdit>(u"dbcurDistribution"_s)->SetValue(100000);
    EXPECT_FALSE(Find<QLabel>(u"lblWarning"_s)->isVisibleTo(FWindow.get()));
}

TEST_F(Seventy2tWindowTest, TheHistoryChartShowsTheLastYearsChosenOrAll)
{
    // Every month from January 2027 to March 2032, after the shipped months.
    for (TDateTime month = EncodeDate(2027, 1, 1); month <= EncodeDate(2032, 3, 1); month = IncMonth(month, 1))
        Settings72t().AddRate(3 + MonthOf(month) / 10.0, month);
    Tframe72tRateHistory* page = HistoryPage();
    ASSERT_NE(page, nullptr);
    page->chkShowAllYears()->setChecked(false);
    page->spnLastXYears()->SetValue(5);
    page->UpdateDisplay();
    EXPECT_TRUE(FWindow->PageControl()->isTabEnabled(1));
    ASSERT_FALSE(page->PointLabels().isEmpty());
    EXPECT_EQ(page->PointLabels().first(), u"March\n2027"_s);
    EXPECT_EQ(page->PointLabels().last(), u"March\n2032"_s);
    EXPECT_EQ(page->PointLabels().size(), 61);
    EXPECT_EQ(page->srsHistoricRate()->count(), 61);
    EXPECT_TRUE(LayoutItemOf(page->spnLastXYears())->isEnabled());

    page->chkShowAllYears()->setChecked(true);
    EXPECT_EQ(page->PointLabels().first(), u"December\n2007"_s);   // the first shipped month
    EXPECT_EQ(page->PointLabels().size(), ShippedMidTerm120Rates().Count() + 63);
    EXPECT_FALSE(LayoutItemOf(page->spnLastXYears())->isEnabled());
    // Points stand by date: March 2032 is 291 months after December 2007,
    // whatever months between (the end of 2026) are missing.
    const auto* series = page->srsHistoricRate();
    ASSERT_EQ(series->count(), page->PointLabels().size());
    EXPECT_DOUBLE_EQ(series->at(0).x(), 0);
    EXPECT_DOUBLE_EQ(series->at(series->count() - 1).x(), 24 * 12 + 3);
    for (int i = 1; i < series->count(); ++i)
        EXPECT_GE(series->at(i).x() - series->at(i - 1).x(), 1.0) << i;
}

TEST_F(Seventy2tWindowTest, OnlyThePayoutChartIsDrawnForAReportAndTheScreensColourComesBack)
{
    Find<TCurrencyEdit>(u"dbcurDistribution"_s)->SetValue(300000);
    TPELXReportGraphics graphics;
    for (const QString& name : {u"img72tChart"_s, u"imgOther"_s})
        graphics.Add(name, QRect(0, 0, 600, 300));
    const QColor screen = PayoutPage()->srsValues()->barSets().at(0)->color();
    FWindow->GetReportGraphics(graphics);
    EXPECT_FALSE(graphics[0]->UseBitmap());
    EXPECT_FALSE(graphics[0]->Metafile().isNull());
    EXPECT_TRUE(graphics[1]->Metafile().isNull());
    EXPECT_EQ(PayoutPage()->srsValues()->barSets().at(0)->color(), screen);
    for (Tframe72TBaseCalc* page : FWindow->Pages())
    {
        TPELXReportGraphic other(u"imgRMDChart"_s);
        EXPECT_FALSE(page->GetReportGraphic(other));
    }
}

TEST_F(Seventy2tWindowTest, TheSettingsPageAddsRatesAndReadsRateFilesOnlyForSave)
{
    Settings72t().AddRate(4.1, EncodeDate(2030, 1, 1));
    Tfrm72tSetup page;
    page.LoadSettings();
    ASSERT_EQ(page.Grid()->model()->rowCount(), 1);
    page.deRateMonth()->SetDate(EncodeDate(2030, 2, 17));
    page.peRate()->SetValue(4.3);
    EXPECT_TRUE(page.AddRate());
    page.deRateMonth()->SetDate(0);
    EXPECT_FALSE(page.AddRate());
    EXPECT_EQ(page.MessageLabel()->text(), u"Enter the month of the rate."_s);
    EXPECT_EQ(page.Grid()->model()->rowCount(), 2);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"rates.txt"_s);
    page.ChooseRateFile = [&] { return path; };
    const auto write = [&](const QByteArray& aText) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(aText);
    };
    write("2030 3 4.4\n2030 4 x\n");
    EXPECT_EQ(page.ReadRateFile(), 0);
    EXPECT_TRUE(page.MessageLabel()->text().startsWith(u"rates.txt, line 2:"_s))
        << page.MessageLabel()->text().toStdString();
    EXPECT_EQ(page.Grid()->model()->rowCount(), 2);
    write("2030 3 4.4\n");
    EXPECT_EQ(page.ReadRateFile(), 1);
    EXPECT_TRUE(page.MessageLabel()->text().isEmpty());
    EXPECT_EQ(page.Grid()->model()->rowCount(), 3);
    // Nothing reaches the settings before the page is saved.
    EXPECT_EQ(Settings72t().Rates().Count(), 1);
    page.chkShowCalcExplain()->setChecked(true);
    page.SaveSettings();
    ASSERT_EQ(Settings72t().Rates().Count(), 3);
    EXPECT_EQ(Settings72t().Rates()[1]->Date, EncodeDate(2030, 2, 1));
    EXPECT_EQ(Settings72t().Rates()[2]->Value, 4.4);
    EXPECT_TRUE(Settings72t().ShowCalcExplainInReport());
    EXPECT_EQ(Tfrm72tSetup::ClassCalculatorName(), u"72(t)"_s);
}

// A picture of the window with results for a person to look at
// (build-test/artifacts/seventy2t-calculator.png, and its rate history).
TEST_F(Seventy2tWindowTest, PictureOfTheWindowWithResults)
{
    Find<TDateEdit>(u"dbdteDOB"_s)->SetDate(EncodeDate(1974, 9, 12));
    Find<TPercentEdit>(u"dbcur72tInterestRate"_s)->SetValue(5);
    Find<TCurrencyEdit>(u"dbcurActValue"_s)->SetValue(612500);
    FWindow->resize(1366, 768);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString file = QStringLiteral(PELX_ARTIFACTS_DIR) + "/seventy2t-calculator.png";
    QFile::remove(file);
    EXPECT_TRUE(FWindow->grab().save(file));
    EXPECT_FALSE(QImage(file).isNull());
    FWindow->PageControl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + "/seventy2t-rate-history.png"));
    // And the balances an income needs.
    FWindow->PageControl()->setCurrentIndex(0);
    Find<QRadioButton>(u"rbtnCalcBalance"_s)->setChecked(true);
    Find<TCurrencyEdit>(u"dbcurIncomeRequired"_s)->SetValue(36000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + "/seventy2t-balances.png"));
}
