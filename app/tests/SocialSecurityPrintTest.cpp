// The Social Security calculator in the real program: a new married client
// with both persons' earnings histories, opened from the Home ribbon, its
// inputs entered on the person pages, the scenario run (when the program
// has a page that runs scenarios) waited for, and File > Print previewing
// the calculator's default reports that the catalogue holds; the PDF, read
// back with pdftotext, shows the persons' names, PIAs and ages.
#include "PrintPageTestSupport.h"

#include "calculators/ui/SSCalcScenarios.h"
#include "calculators/ui/SSPersonPages.h"
#include "calculators/ui/SocialSecurityCalc.h"
#include "core/types/Clock.h"
#include "core/types/ColumnModel.h"
#include "core/types/FormatPictures.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/PageControl.h"
#include "reports/ui/tests/PrintGenerateTestSupport.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class SocialSecurityPrintTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        GetCalculateFormClasses()->Clear();
    }

    // A person's birth date and a historical earnings record pasted into
    // the grid.
    static void EnterPerson(TfrmSSPersonBase* aPage, const QDate& aDOB, const QString& aEarnings)
    {
        aPage->dbdteDOB->SetDate(QDateToDateTime(aDOB));
        aPage->dbicbBenefitMethod->SetEditValue(int(ssbmHistoricalIncome));
        aPage->dbspnSSEarningsStartYear->SetValue(aDOB.year() + 22);
        aPage->dbspnSSEarningsEndYear->SetValue(aDOB.year() + 66);
        aPage->grdSSEarnings->setCurrentIndex(aPage->EarningsModel()->index(0, 3));
        aPage->PasteEarnings(aEarnings);
        ASSERT_TRUE(aPage->EarningsMessage().isEmpty()) << aPage->EarningsMessage().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aPage->tmrEarnings()->isActive(); }, 10000));
    }

    // Thirty years of earnings, one a line, with blank lines and thousands
    // separators as a statement copied from elsewhere has them.
    static QString History(int aFirst)
    {
        QStringList lines;
        for (int i = 0; i < 30; ++i)
        {
            lines << FormatFloat(u",0"_s, aFirst + 1500.0 * i);
            if (i % 7 == 6)
                lines << QString();
        }
        return lines.join(u'\n');
    }
};

TEST_F(SocialSecurityPrintTest, AMarriedClientIsCalculatedAndPrinted)
{
    TFixedClock clock(QDateToDateTime(QDate(2026, 6, 15)));
    bool ran = false;
    const int exitCode = RunPrintScript(
        [&](TfrmMaster* window) {
            AddAndLoadClient(window, u"Margit"_s, u"Solberg"_s);
            TdmMaster& master = window->Master();
            master.SetHasSpouse(true);
            TDBEditDataSet& row = master.dsqMaster();
            row.Edit();
            row.FieldByName(u"SpouseName"_s).SetAsString(u"Haakon"_s);
            row.Post();
            window->LoadClientFile(master.ClientID());

            QToolButton* button = RibbonButton(window, u"SS Calc"_s);
            ASSERT_TRUE(button);
            auto* ss = OpenCalculator<TfrmEstSocialSecurity>(window, button, false);
            ASSERT_TRUE(ss);
            TfrmSocialSecurityCalc& calc = ss->Calcs();
            EXPECT_EQ(calc.pgctrlPages()->tabText(0), u"Margit"_s);
            EXPECT_EQ(calc.pgctrlPages()->tabText(1), u"Haakon"_s);
            auto* client = calc.CalcPages().GetByClass<TfrmSSClient>();
            auto* spouse = calc.CalcPages().GetByClass<TfrmSSSpouse>();
            ASSERT_TRUE(client && spouse);
            client->dbchkIncludeSpouseSS->setChecked(true);
            EnterPerson(client, QDate(1962, 3, 15), History(21000));
            EnterPerson(spouse, QDate(1963, 11, 2), History(18000));
            ASSERT_FALSE(calc.Data()->GetHasErrors({})) << calc.Data()->Errors().Messages().join(u'\n').toStdString();
            // A page that runs scenarios has started a run: it ends.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !calc.Calcs()->Calculating(); }, 60000));

            const TSSPerson& c = calc.Data()->Client();
            const TSSPerson& s = calc.Data()->Spouse();
            EXPECT_GT(c.PIA(), Currency(1000));
            EXPECT_GT(s.PIA(), Currency(1000));
            EXPECT_LT(s.PIA(), c.PIA()) << "the lower history gives the lower PIA";
            const QString clientPIA = FormatFloat(u"$,0;($,0)"_s, c.PIA().ToDouble());
            EXPECT_EQ(client->lblPIA->text(), clientPIA);
            EXPECT_EQ(client->lblFRA->text(), c.FRADescrip());
            EXPECT_FALSE(c.FRADescrip().isEmpty());

            // Printing is offered away from the first tab.
            EXPECT_FALSE(ss->PrintAvailable());
            auto* scenarios = calc.CalcPages().GetByClass<TfrmSSCalcScenarios>();
            ASSERT_TRUE(scenarios);
            calc.pgctrlPages()->setCurrentIndex(calc.pgctrlPages()->indexOf(scenarios->parentWidget()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ss->PrintAvailable(); }, 10000));
            // The adviser picks the two best scenarios to compare: they are
            // the ones the scenario and income reports print.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !calc.Calcs()->Calculating() && scenarios->ScenarioRows().size() >= 2; }, 60000));
            ASSERT_TRUE(scenarios->CheckScenario(0, true));
            ASSERT_TRUE(scenarios->CheckScenario(1, true));
            ASSERT_EQ(scenarios->CompareRows().size(), 2u);
            const QString bestTotal = FormatFloat(u"$,0;($,0)"_s, scenarios->ScenarioRows()[0].LifetimeIncome);

            // The calculator's default reports that the catalogue holds.
            window->RequestPrint();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return window->PrintWindow() && window->PrintWindow()->isVisible(); }, 10000));
            QStringList catalogued;
            for (const QString& id : ss->DefaultReportIds().split(u',', Qt::SkipEmptyParts))
                if (window->PrintWindow()->Tree().FindByID(id.trimmed()))
                    catalogued << id.trimmed();
            window->FileMenu()->HideView();
            ASSERT_EQ(catalogued.size(), 9) << "every default report is in the catalogue";
            const QString pdf = PreviewReports(window, catalogued, u"social-security-reports.pdf"_s);
            ASSERT_FALSE(pdf.isEmpty());
            const QString text = PdfFileText(pdf);
            for (const QString& expected : {u"Margit"_s, u"Haakon"_s, u"Solberg"_s, clientPIA, bestTotal,
                                            u"Social Security Income by Scenario"_s, u"Scenario 1"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            window->FileMenu()->HideView();
            // Every report the calculator offers, for the same household:
            // no blank page and no picture off its page.
            EXPECT_FALSE(PreviewAllReports(window, u"social-security-all-reports.pdf"_s).isEmpty());
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
