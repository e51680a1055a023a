// The MAC calculator in the real program: its button on the Home ribbon
// opens it for a new client, and File > Print previews its worksheets
// report, whose PDF (read back with pdftotext) holds the client, both plans'
// worksheet lines and their maximum allowable contributions.
#include "PrintPageTestSupport.h"

#include "calculators/MEAdm.h"
#include "calculators/ui/MAC.h"
#include "core/types/Clock.h"
#include "database/DBEditDataSet.h"
#include "database/DBQuery.h"
#include "database/Masterdm.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

class MACPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(MACPrintTest, TheRibbonOpensTheCalculatorAndPrintPreviewsItsWorksheets)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ilse"_s, u"Varga"_s);
            QToolButton* button = RibbonButton(window, u"MAC"_s);
            ASSERT_TRUE(button);
            auto* mac = OpenCalculator<TfrmMACCalculator>(window, button);
            ASSERT_TRUE(mac);
            // 61 at the end of 2026, 20 years at a non-profit employer.
            mac->findChild<TDateEdit*>(u"dbdteDOB"_s)->SetDate(QDateToDateTime(QDate(1965, 4, 1)));
            mac->findChild<TCurrencyEdit*>(u"dbcurGrossComp"_s)->SetValue(95000);
            mac->findChild<TCurrencyEdit*>(u"dbcurYOSEndOfYear"_s)->SetValue(20);
            mac->findChild<QCheckBox*>(u"dbchkERNonProfit"_s)->setChecked(true);
            mac->findChild<TCurrencyEdit*>(u"dbcurTotalEE403b"_s)->SetValue(60000);
            mac->findChild<TCurrencyEdit*>(u"dbcurEEOp403bDollar"_s)->SetValue(12000);
            mac->findChild<TCurrencyEdit*>(u"dbcurEE457Dollar"_s)->SetValue(6000);
            mac->findChild<TImageComboBox*>(u"dbicbCalcType"_s)->SetEditValue(static_cast<int>(mctBoth));
            ASSERT_EQ(mac->ErrorText(), QString());

            const QString pdf = PreviewReports(window, {u"1189"_s}, u"mac-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const char* expected : {"Varga", "Maximum Allowable Contribution", "403(b) Account", "457(b) Account",
                                         "$38,750", "$35,750", "2026"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers: no blank page, no picture
            // off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"mac-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// The calculator writes the client's plan, date of employment and income
// straight to the client's person row: once it has saved, the main window
// holds them, and the main window's next save of that row (an
// unrelated edit) leaves them as the calculator stored them.
TEST_F(MACPrintTest, TheMainWindowHoldsThePlanDateAndIncomeTheCalculatorSaved)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Ilse"_s, u"Varga"_s);
            TDBEditDataSet& person = window->Master().dsqClient();
            const int personID = person.FieldByName(u"Person_Id"_s).AsInteger();
            ASSERT_GT(personID, 0);
            // What the main window held before the calculator opened.
            const int oldPlanID = person.FieldByName(u"PensionPlan_ID"_s).AsInteger();
            ASSERT_DOUBLE_EQ(person.FieldByName(u"AnnualIncome"_s).AsFloat(), 0);

            auto* mac = OpenCalculator<TfrmMACCalculator>(window, RibbonButton(window, u"MAC"_s));
            ASSERT_TRUE(mac);
            auto* plans = mac->findChild<TImageComboBox*>(u"dbicbPensionPlans"_s);
            ASSERT_TRUE(plans);
            // Another choice of the box ("(None)" when the client has a plan).
            int planID = -1;
            for (int i = 0; i < plans->count() && planID < 0; ++i)
                if (plans->itemData(i).toInt() != oldPlanID)
                    planID = plans->itemData(i).toInt();
            ASSERT_GE(planID, 0) << "the box offers no other choice";
            plans->SetEditValue(planID);
            mac->findChild<TCurrencyEdit*>(u"dbcurGrossComp"_s)->SetValue(87500);
            const TDateTime doe = QDateToDateTime(QDate(2004, 9, 1));
            mac->findChild<TDateEdit*>(u"dbdteDOE"_s)->SetDate(doe);
            mac->SaveClient();
            ASSERT_FALSE(mac->GetDataChanged());
            // The main window reads the row again at the save, and still holds
            // it once the calculator has closed.
            const auto expectHeld = [&](const char* aWhen) {
                TDBEditDataSet& row = window->Master().dsqClient();
                EXPECT_EQ(row.FieldByName(u"PensionPlan_ID"_s).AsInteger(), planID) << aWhen;
                EXPECT_DOUBLE_EQ(row.FieldByName(u"AnnualIncome"_s).AsFloat(), 87500) << aWhen;
                EXPECT_DOUBLE_EQ(row.FieldByName(u"DOE"_s).AsDateTime(), doe) << aWhen;
            };
            expectHeld("after the save");
            mac->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->MDIArea()->ChildCount() == 0; }, 10000));
            QCoreApplication::processEvents();
            expectHeld("after the close");
            TDBEditDataSet& after = window->Master().dsqClient();

            // An unrelated edit of the row in the main window, saved.
            after.Edit();
            after.FieldByName(u"WorkPhone"_s).SetAsString(u"555-0142"_s);
            window->Master().SaveData();
            int storedPlan = -1;
            double storedIncome = -1;
            TDateTime storedDOE = 0;
            QString storedPhone;
            window->DBAccess().ForEachRow(
                u"select PensionPlan_ID, AnnualIncome, DOE, WorkPhone from PersonInfo where Person_Id = :id"_s,
                TDBParams{{u"id"_s, personID}}, [&](const TDBRow& aRow) {
                    storedPlan = aRow.Int(0);
                    storedIncome = aRow.Money(1).ToDouble();
                    storedDOE = aRow.Date(2);
                    storedPhone = aRow.String(3);
                });
            EXPECT_EQ(storedPhone, u"555-0142"_s);
            EXPECT_EQ(storedPlan, planID);
            EXPECT_DOUBLE_EQ(storedIncome, 87500);
            EXPECT_DOUBLE_EQ(storedDOE, doe);

            // The calculator opened next reads the same.
            auto* again = OpenCalculator<TfrmMACCalculator>(window, RibbonButton(window, u"MAC"_s));
            ASSERT_TRUE(again);
            EXPECT_EQ(again->dmMEA().PensionPlanID(), planID);
            EXPECT_DOUBLE_EQ(again->dmMEA().AnnualGrossComp().ToDouble(), 87500);
            EXPECT_DOUBLE_EQ(again->dmMEA().ClientDOE(), doe);
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
