// The Debt Analyzer window on a new client of a real client database,
// driven as the agent drives it but without showing it: the debts grid and
// when "Calculations" opens, the deposits that follow the paychecks, the
// comparison, the actions and the chart, the account's name following the
// settings, printing only from "Calculations", inputs the model cannot pay
// off, the inputs stored with the client, and a picture of the window with
// results.
#include "CalcTestCalculator.h"

#include "calculators/DebtMinimizerSetup.h"
#include "calculators/tests/DebtTestFunds.h"
#include "calculators/ui/DebtMinimizer.h"
#include "calculators/ui/DebtMinimizerLogic.h"
#include "core/Config.h"
#include "core/types/SysUtils.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPdf.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A debt as the agent types it into the grid.
struct TTypedDebt
{
    double Balance;
    double Payment;
    double APR;
};

}   // namespace

class DebtMinimizerWindowTest : public CalculatorWindowTest<TfrmDebtMinimizer>
{
protected:
    void BeforeOpen() override
    {
        RegisterDebtMinimizerSetup();
        FConfig = GetConfigAs<TLoanMinimizerConfig>(u"DebtMinimizer"_s);
        ASSERT_NE(FConfig, nullptr);
    }

    // The client's stored inputs again, as after opening.
    void Reload()
    {
        bool go = false;
        FWindow->LoadClient(go);
        ASSERT_TRUE(go);
    }
    void Enter(const QString& aName, double aValue) { Find<TCustomEdit>(aName)->SetEditValue(aValue); }
    int EnteredInt(const QString& aName) { return Find<TCustomEdit>(aName)->EditValue().toInt(); }

    // A new row through the button, its amounts typed into the grid's cells.
    void AddDebt(const TTypedDebt& aDebt)
    {
        Find<QPushButton>(u"btnAddDebt"_s)->click();
        QAbstractItemModel* model = FWindow->DebtsGrid()->model();
        const int row = model->rowCount() - 1;
        EXPECT_TRUE(model->setData(model->index(row, 1), aDebt.Balance, Qt::EditRole));
        EXPECT_TRUE(model->setData(model->index(row, 2), aDebt.Payment, Qt::EditRole));
        EXPECT_TRUE(model->setData(model->index(row, 3), aDebt.APR, Qt::EditRole));
    }
    QString DebtCell(int aRow, int aColumn)
    {
        QAbstractItemModel* model = FWindow->DebtsGrid()->model();
        return model->data(model->index(aRow, aColumn)).toString();
    }
    bool CalculationsEnabled() { return FWindow->MainTabs()->isTabEnabled(TfrmDebtMinimizer::dtCalculations); }
    void OpenCalculations()
    {
        ASSERT_TRUE(CalculationsEnabled());
        FWindow->MainTabs()->setCurrentIndex(TfrmDebtMinimizer::dtCalculations);
    }
    QString Text(const QString& aLabel) { return Find<QLabel>(aLabel)->text(); }
    QString ItemCaption(const QString& aEditor)
    {
        TLayoutItem* item = LayoutItemOf(Find<QWidget>(aEditor));
        return item ? item->Caption() : QString();
    }

    DebtTestFunds::TRegistrySwap FFunds;
    TLoanMinimizerConfig* FConfig = nullptr;
};

TEST_F(DebtMinimizerWindowTest, TheCalculatorIsRegisteredWithItsMetadataAndReport)
{
    RegisterDebtMinimizerCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmDebtMinimizer"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Debt Analyzer"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"Debt Analyzer"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"DA"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 1900);
    EXPECT_EQ(cls->ClassCalcType(), tctDebtMin);
    for (int size : CalcIconSizes)
    {
        QImage png;
        cls->ClassGetPNG(png, size);
        EXPECT_EQ(png.width(), size) << "CALC_DEBTMIN_" << size;
    }
    EXPECT_EQ(FWindow->ReportType(), u"DebtMin"_s);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1257"_s);
    EXPECT_EQ(FWindow->GetCoverTitle(), u"Debt Analysis Report"_s);
    QString name;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"debtmin"_s, QString(), name, properties), treTrue);
    EXPECT_EQ(FWindow->GetEnableReport(u"TDA"_s, QString(), name, properties), treFalse);
    UnregisterDebtMinimizerCalculator();
}

TEST_F(DebtMinimizerWindowTest, ANewClientShowsTheLoanRowDefaultsUnsavedUntilSaved)
{
    EXPECT_EQ(EnteredInt(u"sePayPerYear"_s), 12);
    EXPECT_EQ(EnteredInt(u"seDepPerYear"_s), 12);
    EXPECT_DOUBLE_EQ(Find<TCustomEdit>(u"ceDeposit"_s)->EditValue().toDouble(), 200);
    EXPECT_DOUBLE_EQ(Find<TCustomEdit>(u"peLoanablePercent"_s)->EditValue().toDouble(), 50);
    EXPECT_EQ(EnteredInt(u"seIncreaseToTSA"_s), 100);
    EXPECT_FALSE(Find<QCheckBox>(u"chkCurrentLoan"_s)->isChecked());
    // No open loan: its balance and payment wait for the box.
    EXPECT_FALSE(Find<QWidget>(u"ceLoanBalance"_s)->isEnabled());
    Find<QCheckBox>(u"chkCurrentLoan"_s)->setChecked(true);
    EXPECT_TRUE(Find<QWidget>(u"ceLoanBalance"_s)->isEnabled());
    EXPECT_TRUE(Find<QWidget>(u"ceLoanPayment"_s)->isEnabled());
    EXPECT_TRUE(FWindow->dmData().Info().Current_Loan);

    // A new debt row: Credit Union, APR 12, "No balance".
    Find<QPushButton>(u"btnAddDebt"_s)->click();
    EXPECT_EQ(DebtCell(0, 0), u"Credit Union"_s);
    EXPECT_EQ(DebtCell(0, 4), u"No balance"_s);
    EXPECT_DOUBLE_EQ(FWindow->dmData().Debts().at(0).APR, 12);

    EXPECT_TRUE(FWindow->GetDataChanged());
    FWindow->SaveClient();
    EXPECT_FALSE(FWindow->GetDataChanged());
    // Another window on the same client reads what was stored.
    TfrmDebtMinimizer other(*FDM);
    bool go = false;
    other.LoadClient(go);
    ASSERT_EQ(other.dmData().Debts().size(), 1u);
    EXPECT_TRUE(other.dmData().Info().Current_Loan);
    EXPECT_FALSE(other.GetDataChanged());
}

// "Calculations" opens only when every debt pays off and the account has a
// balance or gets deposits.
TEST_F(DebtMinimizerWindowTest, TheCalculationsTabOpensOnlyForDebtsThatPayOff)
{
    struct TCase
    {
        const char* Name;
        std::vector<TTypedDebt> Debts;
        double AccountBalance;
        double Deposit;
        const char* PaymentsLeft;   // of the first debt; null: no row
        bool Enabled;
    };
    const TCase cases[] = {
        {"no debts", {}, 40000, 200, nullptr, false},
        // The first month's interest is about 87 to 97.
        {"payment below the interest", {{10000, 50, 12}}, 40000, 200, "Payment too low", false},
        {"zero balance", {{0, 100, 12}}, 40000, 200, "No balance", false},
        {"one paying debt and one too low", {{5000, 200, 18}, {10000, 50, 12}}, 40000, 200, nullptr, false},
        {"paying debt", {{10000, 300, 12}}, 40000, 200, nullptr, true},
        {"paying debt at 0 %", {{1200, 100, 0}}, 40000, 200, "12.00", true},
        {"no balance and no deposits", {{10000, 300, 12}}, 0, 0, nullptr, false},
        {"deposits only", {{10000, 300, 12}}, 0, 200, nullptr, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Reload();
        Enter(u"ceActBalance"_s, c.AccountBalance);
        Enter(u"ceDeposit"_s, c.Deposit);
        for (const TTypedDebt& debt : c.Debts)
            AddDebt(debt);
        if (c.PaymentsLeft)
            EXPECT_EQ(DebtCell(0, 4), QString::fromLatin1(c.PaymentsLeft));
        EXPECT_EQ(CalculationsEnabled(), c.Enabled);
    }
}

TEST_F(DebtMinimizerWindowTest, DepositsPerYearFollowThePaychecksOnlyWhileTheyWereEqual)
{
    struct TCase
    {
        int Paychecks;
        int Deposits;
        int NewPaychecks;
        int DepositsAfter;
    };
    for (const TCase& c : {TCase{12, 12, 26, 26}, TCase{12, 4, 26, 4}, TCase{26, 26, 24, 24}, TCase{24, 12, 12, 12}})
    {
        SCOPED_TRACE(c.NewPaychecks);
        Reload();
        Enter(u"sePayPerYear"_s, c.Paychecks);
        Enter(u"seDepPerYear"_s, c.Deposits);
        Enter(u"sePayPerYear"_s, c.NewPaychecks);
        EXPECT_EQ(EnteredInt(u"seDepPerYear"_s), c.DepositsAfter);
        EXPECT_EQ(FWindow->dmData().Info().DepPerYear, c.DepositsAfter);
        EXPECT_EQ(FWindow->dmData().Info().PayPerYear, c.NewPaychecks);
    }
}

TEST_F(DebtMinimizerWindowTest, CalculationsShowTheComparisonActionsAndChartOfTheModel)
{
    Enter(u"ceActBalance"_s, 60000);
    AddDebt({8000, 240, 19.99});
    AddDebt({3500, 90, 24});
    OpenCalculations();
    const TDebtMinimizer& dm = FWindow->Model();
    ASSERT_EQ(dm.Debts().Count(), 2);
    EXPECT_EQ(Text(u"lblTotalDebt"_s), FormatCurrencyText(11500, 0));
    EXPECT_EQ(Text(u"lblMonthlyPayments"_s), FormatCurrencyText(330, 0));
    const TDebtComparisonColumn current = DebtCurrentColumn(dm);
    const TDebtComparisonColumn proposed = DebtProposedColumn(dm);
    EXPECT_EQ(Text(u"lblCurrentTimeFrame"_s), current.TimeFrame);
    EXPECT_EQ(Text(u"lblCurrentInterest"_s), current.TotalInterest);
    EXPECT_EQ(Text(u"lblProposedTimeFrame"_s), proposed.TimeFrame);
    EXPECT_EQ(Text(u"lblProposedBalance"_s), proposed.AccountBalance);
    EXPECT_EQ(Text(u"lblProposedEndingLoan"_s), proposed.EndingLoanBalance);
    EXPECT_EQ(Text(u"lblEstBalanceCaption"_s), FWindow->dmData().EstFutureActBalanceLbl());
    EXPECT_EQ(Text(u"lblProposedHeader"_s), u"Utilizing 403(b) Loans"_s);
    // Loans pay the debts off at once: less interest than the current way.
    EXPECT_LT(dm.Proposed().TotalInterest(), dm.Debts().TotalInterest());

    // One action row per action of the proposed plan, naming the account.
    QAbstractItemModel* actions = FWindow->ActionsGrid()->model();
    ASSERT_EQ(actions->rowCount(), static_cast<int>(dm.Proposed().Actions().size()));
    ASSERT_GT(actions->rowCount(), 0);
    EXPECT_EQ(actions->headerData(0, Qt::Horizontal).toString(), u"When"_s);
    EXPECT_EQ(actions->headerData(1, Qt::Horizontal).toString(), u"Actions to be taken"_s);
    EXPECT_TRUE(actions->data(actions->index(0, 1)).toString().contains(u"403(b)"_s));

    // The radio buttons choose the series.
    struct TMode
    {
        const char* Button;
        QStringList Series;
    };
    const TMode modes[] = {
        {"rbMode0", {u"srsProposedBalance"_s, u"srsCurrentBalance"_s}},
        {"rbMode1", {u"srsCurrentDebt"_s, u"srsProposedDebt"_s}},
        {"rbMode2", {u"srsProposedBalance"_s, u"srsCurrentBalance"_s, u"srsCurrentDebt"_s, u"srsProposedDebt"_s}},
    };
    for (const TMode& mode : modes)
    {
        SCOPED_TRACE(mode.Button);
        Find<QRadioButton>(QString::fromLatin1(mode.Button))->setChecked(true);
        QStringList shown;
        for (QAbstractSeries* series : FWindow->Chart()->chart()->series())
        {
            shown << series->objectName();
            auto* line = qobject_cast<QLineSeries*>(series);
            ASSERT_NE(line, nullptr);
            EXPECT_GT(line->count(), 0);
            EXPECT_EQ(line->pen().width(), 2);
        }
        EXPECT_EQ(shown, mode.Series);
    }
    // The proposed balance starts at the account balance and is drawn in its
    // colour.
    FWindow->findChild<QRadioButton*>(u"rbMode0"_s)->setChecked(true);
    auto* proposedBalance = qobject_cast<QLineSeries*>(FWindow->Chart()->chart()->series().value(0));
    ASSERT_NE(proposedBalance, nullptr);
    EXPECT_EQ(proposedBalance->name(), u"Proposed 403(b) Balance"_s);
    EXPECT_EQ(proposedBalance->pen().color(), QColor(68, 102, 163));
    EXPECT_NEAR(proposedBalance->at(0).y(), dm.Proposed().TSAAccount().front().Balance, 0.005);
}

TEST_F(DebtMinimizerWindowTest, ChangingThePlanTypeRenamesTheOpenWindowAtOnce)
{
    EXPECT_EQ(ItemCaption(u"ceDeposit"_s), u"403(b) Deposit Value:"_s);
    FConfig->SetPlanTypeID(DebtTestFunds::Fund457b.ID());
    EXPECT_EQ(FWindow->Model().AccountType(), u"457(b)"_s);
    EXPECT_EQ(ItemCaption(u"ceDeposit"_s), u"457(b) Deposit Value:"_s);
    EXPECT_EQ(ItemCaption(u"seDepPerYear"_s), u"# of 457(b) Deposits per Year:"_s);
    EXPECT_EQ(FWindow->findChild<TLayoutGroup*>(u"lgAccount"_s)->Caption(), u" 457(b) Account Information "_s);
    EXPECT_EQ(FWindow->findChild<TLayoutGroup*>(u"lgLoan"_s)->Caption(), u" 457(b) Loan Information "_s);
    EXPECT_EQ(Text(u"lblProposedHeader"_s), u"Utilizing 457(b) Loans"_s);
    EXPECT_TRUE(Text(u"lblPercentPrompt"_s).contains(u"your 457(b) account"_s));
    EXPECT_EQ(Find<QRadioButton>(u"rbMode0"_s)->text(), u"Comparison of Current and Proposed 457(b) Account Values"_s);
    // A closed window is no longer told.
    FWindow.reset();
    FConfig->SetPlanTypeID(DebtTestFunds::Fund401k.ID());
    EXPECT_FALSE(FConfig->OnAccountTypeChanged().Assigned());
}

TEST_F(DebtMinimizerWindowTest, PrintingFromTheDataTabPreparesNothing)
{
    AddDebt({10000, 300, 12});
    EXPECT_FALSE(FWindow->PreparePrint());
    EXPECT_EQ(FWindow->dmData().Prompts().Count(), 0);
    OpenCalculations();
    EXPECT_TRUE(FWindow->PreparePrint());
    EXPECT_EQ(FWindow->dmData().Prompts().Count(), 14);

    // The chart's picture for the report: a vector picture of its
    // rectangle.
    TPELXReportGraphics graphics;
    graphics.Add(u"imgDebtMinCompare"_s, QRect(0, 0, 640, 360));
    graphics.Add(u"imgSomethingElse"_s, QRect(0, 0, 100, 100));
    FWindow->GetReportGraphics(graphics);
    EXPECT_FALSE(graphics[0]->UseBitmap());
    EXPECT_EQ(graphics[0]->Metafile().boundingRect(), QRect(0, 0, 640, 360));
    EXPECT_TRUE(graphics[0]->Bitmap().isNull());
    EXPECT_TRUE(graphics[1]->Metafile().isNull());

    // In the PDF the chart is text and lines: its money axis reads in
    // dollars with thousands separators, inside the chart's box.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"chart.pdf"_s);
    TReportDocument document;
    document.AddPage().AddPicture(QRectF(36, 36, 480, 270), graphics[0]->Metafile());
    WriteReportPdf(document, pdf);
    const QString text = PdfText(pdf);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QRegularExpression(u"\\$[1-9][0-9]{0,2}(,[0-9]{3})+"_s))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(u"\\$[0-9]{4,}"_s))) << text.toStdString();
}

// Rates of 0, a payment that never pays a debt off and an account without
// money: nothing the window shows or stores is NaN or infinite.
TEST_F(DebtMinimizerWindowTest, InputsTheModelCannotReachShowNoNaNOrInfinity)
{
    struct TCase
    {
        const char* Name;
        TTypedDebt Debt;
        double AccountBalance;
        double RateOfReturn;
        double LoanRate;
        double TaxBracket;
    };
    const TCase cases[] = {
        {"every rate 0", {5000, 100, 0}, 30000, 0, 0, 0},
        {"loan rate 0", {5000, 150, 21}, 30000, 6, 0, 28},
        {"account too small for a loan", {50000, 1000, 18}, 1000, 6, 4, 28},
        {"tax bracket 100", {5000, 150, 21}, 30000, 6, 4, 100},
    };
    // "nan", "inf", "infinity" as words ("Information" is none).
    const QRegularExpression notANumber(u"\\b(nan|inf|infinity)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    auto finiteTexts = [&](const QList<QLabel*>& aLabels) {
        for (QLabel* label : aLabels)
            EXPECT_FALSE(label->text().contains(notANumber))
                << label->objectName().toStdString() << ": " << label->text().toStdString();
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Reload();
        Enter(u"ceActBalance"_s, c.AccountBalance);
        Enter(u"peRateOfReturn"_s, c.RateOfReturn);
        Enter(u"peLoanRate"_s, c.LoanRate);
        Enter(u"ceTaxBracket"_s, c.TaxBracket);
        AddDebt(c.Debt);
        OpenCalculations();
        Find<QRadioButton>(u"rbMode2"_s)->setChecked(true);
        finiteTexts(FWindow->findChildren<QLabel*>());
        for (QAbstractSeries* series : FWindow->Chart()->chart()->series())
            for (const QPointF& p : qobject_cast<QLineSeries*>(series)->points())
                EXPECT_TRUE(std::isfinite(p.y())) << series->objectName().toStdString();
        FWindow->SaveClient();
        const TDebtMinCalcs& calcs = FWindow->dmData().Calcs();
        for (Currency value : {calcs.CurrFutureTSABalance, calcs.PropFutureTSABalance, calcs.PropTtlInterest,
                               calcs.CurrEndingLoanBalance, calcs.PropEndingLoanBalance})
            EXPECT_TRUE(std::isfinite(value.ToDouble()));
        FWindow->MainTabs()->setCurrentIndex(TfrmDebtMinimizer::dtData);
        // Stored as typed.
        TfrmDebtMinimizer reread(*FDM);
        bool go = false;
        reread.LoadClient(go);
        EXPECT_DOUBLE_EQ(reread.dmData().Info().LoanRate, c.LoanRate);
        ASSERT_FALSE(reread.dmData().Debts().empty());
        EXPECT_DOUBLE_EQ(reread.dmData().Debts().back().APR, c.Debt.APR);
    }
}

// A picture of the window with results for a person to look at
// (build-test/artifacts/debt-analyzer-*.png).
TEST_F(DebtMinimizerWindowTest, PictureOfTheWindowWithResults)
{
    Enter(u"ceActBalance"_s, 60000);
    AddDebt({8000, 240, 19.99});
    AddDebt({3500, 90, 24});
    AddDebt({12000, 310, 7.5});
    FWindow->resize(1400, 900);
    FWindow->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString data = QStringLiteral(PELX_ARTIFACTS_DIR) + "/debt-analyzer-data.png";
    EXPECT_TRUE(FWindow->grab().save(data));
    OpenCalculations();
    QCoreApplication::processEvents();
    const QString overview = QStringLiteral(PELX_ARTIFACTS_DIR) + "/debt-analyzer-calculations.png";
    EXPECT_TRUE(FWindow->grab().save(overview));
    Find<QTabWidget>(u"tabCalcs"_s)->setCurrentIndex(1);
    Find<QRadioButton>(u"rbMode2"_s)->setChecked(true);
    QCoreApplication::processEvents();
    const QString chart = QStringLiteral(PELX_ARTIFACTS_DIR) + "/debt-analyzer-chart.png";
    EXPECT_TRUE(FWindow->grab().save(chart));
    EXPECT_FALSE(QImage(chart).isNull());
}

// An amount still in the grid's editor when "Calculations" opens is the one
// calculated with.
TEST_F(DebtMinimizerWindowTest, AnAmountStillBeingEditedInTheGridIsCalculated)
{
    Enter(u"ceActBalance"_s, 40000);
    AddDebt({5000, 150, 18});
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QTableView* grid = FWindow->DebtsGrid();
    const QModelIndex balance = grid->model()->index(0, 1);
    grid->setCurrentIndex(balance);
    grid->edit(balance);
    auto* editor = qobject_cast<QDoubleSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setValue(7250);
    OpenCalculations();
    EXPECT_EQ(FWindow->dmData().Debts().at(0).Balance, Currency(7250));
    EXPECT_EQ(FWindow->Model().Debts().TotalDebt(), 7250);
    EXPECT_EQ(Text(u"lblTotalDebt"_s), FormatCurrencyText(7250, 0));
}
