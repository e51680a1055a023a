// The Paycheck calculator in the real program: a married couple, both paid
// by Harbor Schools, with three paychecks compared; File > Print previews
// the paycheck reports the main editor offers, then, from the 1040
// Analysis view, the Form 1040 report, and the PDFs (read back with
// pdftotext) hold each spouse's figures to the cent.
#include "PrintPageTestSupport.h"

#include "core/types/Clock.h"
#include "platform/ui/Backstage.h"
#include "core/types/SysUtils.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}

}   // namespace

class PaycheckPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }
};

TEST_F(PaycheckPrintTest, AMarriedCouplesPaycheckReportsPrintTheirFiguresToTheCent)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 3, 16)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            TDBAccess& db = window->DBAccess();
            // State 44 has no withholding table: no state tax.
            db.Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                    u"WithholdingTable_Id) values (900, 'Harbor Schools', 26, 44, 1)"_s);
            const int id = db.GeneratorValue("GEN_CLIENT_ID", 1);
            db.Exec(u"insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, Encrypted) "
                    u"values (:id, 'Ann', 'Lindqvist', 'Bob', 'F')"_s,
                    {{u"id"_s, id}});
            window->LoadClientFile(id);
            auto* pay = OpenCalculator<TfrmPayCalc>(window, RibbonButton(window, u"Paycheck"_s));
            ASSERT_TRUE(pay);
            auto enter = [pay](double aIncome) {
                pay->PayData()->icbEmployer->SetEditValue(900);
                pay->PayData()->curIncome->SetValue(aIncome);
            };
            enter(3000);
            pay->AddSpousePaycheck();
            ASSERT_EQ(pay->ActivePerson(), csSpouse);
            enter(2400);
            pay->SetActivePerson(csClient);
            while (pay->PayCalcs()->VisiblePaycheckCount() < 3 && pay->PayCalcs()->btnAddProposal->isEnabled())
                pay->PayCalcs()->btnAddProposal->click();
            ASSERT_EQ(pay->PayCalcs()->VisiblePaycheckCount(), 3);

            const QString pdf =
                PreviewReports(window, {u"1335"_s, u"1341"_s, u"1358"_s}, u"paycheck-report-comparison.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf).simplified();
            EXPECT_TRUE(text.contains(u"Paycheck Comparison"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Three Paychecks"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(u"Ann"_s)) << text.toStdString();
            TdmPayCalc& dm = pay->dmPayCalc();
            for (TPaycheckIllustrationType t : {pitCurrent, pay->PayCalcs()->Prop1Scenario(),
                                                pay->PayCalcs()->Prop2Scenario()})
            {
                TPaycheck& p = dm.Paycheck(csClient, t);
                for (const QString& figure : {Money(p.Income()), Money(p.THP()), Money(p.FedTaxCalc()),
                                              Money(p.NetTaxableCalc())})
                    EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
            }
            window->FileMenu()->HideView();

            // Bob's Form 1040 report from the 1040 Analysis view.
            pay->SetActivePerson(csSpouse);
            pay->Show1040Analysis();
            ASSERT_TRUE(pay->Showing1040Analysis());
            const QString fed = PreviewReports(window, {u"1359"_s}, u"paycheck-report-1040.pdf"_s);
            ASSERT_FALSE(fed.isEmpty());
            const QString fedText = PdfFileText(fed).simplified();
            EXPECT_TRUE(fedText.contains(u"Form 1040 Comparison"_s)) << fedText.toStdString();
            EXPECT_TRUE(fedText.contains(u"Bob"_s)) << fedText.toStdString();
            TPaycheck& bob = dm.Paycheck(csSpouse, pitCurrent);
            TFed1040Return& current = dm.Federal().Returns(pitCurrent);
            for (const QString& figure : {Money(bob.Income()), Money(bob.THP()), Money(current.TotalWages()),
                                          Money(current.TaxDue())})
                EXPECT_TRUE(fedText.contains(figure)) << figure.toStdString() << "\n" << fedText.toStdString();
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
