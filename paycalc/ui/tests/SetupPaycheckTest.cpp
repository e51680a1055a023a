// The three paycheck settings pages on the agent's settings text: what
// they show of it, what they store, the items they enable and the change
// the calculator page reports.
#include "paycalc/ui/SetupPaycheck.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "core/types/IniFiles.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/ComboEditors.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PaycheckSetupPages : public GapSetupPageTest
{
protected:
    PaycheckSetupPages() : GapSetupPageTest(PaycheckSettingsRegistrations()) {}

    // The agent's settings text becomes aText.
    static void LoadSettingsText(const QByteArray& aText)
    {
        QBuffer buffer;
        buffer.setData(aText);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        GetConfig()->LoadFromStream(&buffer);
    }
    static TPaySetup& PaySettings() { return *GetConfigAs<TPaySetup>(u"Paycheck"_s); }
    static int Value(const TImageComboBox* aBox) { return aBox->EditValue().toInt(); }
    static QString Text(const TImageComboBox* aBox) { return aBox->currentText(); }
    static void Choose(TImageComboBox* aBox, int aValue) { aBox->SetEditValue(aValue); }
};

TEST_F(PaycheckSetupPages, RegisteredUnderTheirPaths)
{
    RegisterPaycheckSetupPages();
    ExpectRegisteredAs("TfrmSetupPaycheckLists", "Paycheck:Lists");
    ExpectRegisteredAs("TfrmSetupPaycheck", "Paycheck:Calculator");
    ExpectRegisteredAs("TfrmSetupPaycheckReporting", "Paycheck:Reporting");
    EXPECT_EQ(TfrmSetupPaycheckLists::HelpContext, 67700);
    EXPECT_EQ(TfrmSetupPaycheck::HelpContext, 67600);
    EXPECT_EQ(TfrmSetupPaycheckReporting::HelpContext, 67600);
}

TEST_F(PaycheckSetupPages, CalculatorPageShowsTheStoredTextsDefaultsAndSubstitutes)
{
    struct Case
    {
        const char* Label;
        QByteArray Text;
        QString VisibleChecks;
        QString Second1040Check;
    };
    const Case cases[] = {
        {"no Paycheck section", "", u"1"_s, u"Whole Year"_s},
        {"the section without the key", "[Paycheck]\r\nShowFedBrackets=1\r\n", u"3"_s, u"Whole Year"_s},
        {"an ordinal out of range", "[Paycheck]\r\nInitialCheckCount=2\r\nInit1040Ill=7\r\n", u"2"_s,
         u"Whole Year"_s},
        {"stored values", "[Paycheck]\r\nInitialCheckCount=3\r\nInit1040Ill=3\r\n", u"3"_s, u"Proposed 1"_s},
    };
    for (const Case& c : cases)
    {
        LoadSettingsText(c.Text);
        TfrmSetupPaycheck page;
        page.LoadSettings();
        EXPECT_EQ(Text(page.icbVisibleCheckCount), c.VisibleChecks) << c.Label;
        EXPECT_EQ(Text(page.icbInital10402ndCheck), c.Second1040Check) << c.Label;
    }
}

TEST_F(PaycheckSetupPages, CalculatorPageSavesEveryControl)
{
    TfrmSetupPaycheck page;
    page.LoadSettings();
    EXPECT_EQ(Text(page.icbPaycheck2ndClm), u"Quick Max"_s);
    EXPECT_EQ(Text(page.icbFICAMedicareMethod), u"Show Separately"_s);
    EXPECT_EQ(Text(page.icbFedPre2020W4Option), u"Prompt"_s);

    Choose(page.icbVisibleCheckCount, 2);
    Choose(page.icbPaycheck2ndClm, pp1Proposed1);
    Choose(page.icbInital10402ndCheck, tfiiPartialYear);
    page.chkShowFed1040TopBracketAnalysis->setChecked(false);
    page.chkFedShowAnnualContrib->setChecked(false);
    Choose(page.icbPaycheckChartHighlight, pchiNone);
    Choose(page.icbFedPre2020W4Option, pfpwPost2019);
    Choose(page.icbPayTaxMethod, ptdmTotal);
    Choose(page.icbFICAMedicareMethod, fmvOneValue);
    page.chkHighlightStateTaxes->setChecked(true);
    page.SaveSettings();

    TPaySetup& s = PaySettings();
    EXPECT_EQ(s.InitialCheckCount(), 2);
    EXPECT_EQ(s.InitialCalc(), pp1Proposed1);
    EXPECT_EQ(s.Initial1040Ill(), tfiiPartialYear);
    EXPECT_FALSE(s.ShowFed1040TopBracketAnalysis());
    EXPECT_FALSE(s.FedShowAnnualContrib());
    EXPECT_EQ(s.PayPieHighlightItem(), pchiNone);
    EXPECT_EQ(s.FedPre2020W4Option(), pfpwPost2019);
    EXPECT_EQ(s.TaxDisplayMethod(), ptdmTotal);
    EXPECT_EQ(s.FICAMedicareMethod(), fmvOneValue);
    EXPECT_TRUE(s.HighlightStateTaxes());
    TMemIniFile ini;
    s.SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger(u"Paycheck"_s, u"FedPre2020W4"_s, -1), 2);
    EXPECT_EQ(ini.ReadInteger(u"Paycheck"_s, u"Init1040Ill"_s, -1), 2);
}

TEST_F(PaycheckSetupPages, OnlyAnotherW4OptionIsReportedAndBeforeItIsStored)
{
    TfrmSetupPaycheck page;
    page.LoadSettings();
    EXPECT_EQ(SaveCountingNotifications(page, scdPaycheck), 0) << "nothing changed";

    Choose(page.icbFedPre2020W4Option, pfpwPre2020);
    TPaycheckFedPre2020W4 storedWhenTold = pfpwPost2019;
    int told = 0;
    page.SetOnSetupDataChanged([&](QObject*, TSetupChangedData aData) {
        told += aData == scdPaycheck;
        storedWhenTold = PaySettings().FedPre2020W4Option();
    });
    page.SaveSettings();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(storedWhenTold, pfpwPrompt);
    EXPECT_EQ(PaySettings().FedPre2020W4Option(), pfpwPre2020);
    EXPECT_EQ(SaveCountingNotifications(page, scdPaycheck), 0) << "saved again unchanged";
}

TEST_F(PaycheckSetupPages, ItemsEnabledByTheirCheckBoxes)
{
    // Calculator page: the bracket totals follow the brackets box.
    LoadSettingsText("[Paycheck]\r\nShowFedBrackets=0\r\n");
    TfrmSetupPaycheck calc;
    calc.LoadSettings();
    EXPECT_FALSE(calc.chkShowFedBracketTotals->isEnabled());
    calc.chkShowFedBrackets->setChecked(true);
    EXPECT_TRUE(calc.chkShowFedBracketTotals->isEnabled());
    calc.chkShowFedBrackets->setChecked(false);
    EXPECT_FALSE(calc.chkShowFedBracketTotals->isEnabled());

    // Reporting page: the itemization total follows either itemize box.
    struct Case
    {
        bool Sec125;
        bool AfterTax;
        bool TotalEnabled;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    TfrmSetupPaycheckReporting reporting;
    reporting.LoadSettings();
    EXPECT_FALSE(reporting.chkPrintShowItemizationTotal->isEnabled()) << "defaults itemize nothing";
    for (const Case& c : cases)
    {
        reporting.chkPrintItemizeSec125->setChecked(c.Sec125);
        reporting.chkPrintItemizeAfterTax->setChecked(c.AfterTax);
        EXPECT_EQ(reporting.chkPrintShowItemizationTotal->isEnabled(), c.TotalEnabled) << c.Sec125 << c.AfterTax;
    }
    LoadSettingsText("[Paycheck]\r\nPrintItemizeAfterTax=1\r\n");
    TfrmSetupPaycheckReporting loaded;
    loaded.LoadSettings();
    EXPECT_TRUE(loaded.chkPrintShowItemizationTotal->isEnabled());
}

TEST_F(PaycheckSetupPages, ReportingPageSavesEveryControl)
{
    TfrmSetupPaycheckReporting page;
    page.LoadSettings();
    EXPECT_EQ(Text(page.icbPaycheckReportWithholding), u"Same as User Interface"_s);
    Choose(page.icbPaycheckReportWithholding, prwTotal);
    Choose(page.icbERContribInReports, pecrdNever);
    page.chkShowQuickGapOnRight->setChecked(true);
    page.chkPrintItemizeSec125->setChecked(true);
    page.chkPrintShowItemizationTotal->setChecked(false);
    Choose(page.icbReportBoldValues, pbvData);
    Choose(page.icbCTWRetireBalanceChart, ctwbcBalance);
    Choose(page.icbCTWRetireIncomeChart, ctwicIncome);
    page.SaveSettings();
    TPaySetup& s = PaySettings();
    EXPECT_EQ(s.PaycheckReportWithholding(), prwTotal);
    EXPECT_EQ(s.ERContribInReports(), pecrdNever);
    EXPECT_TRUE(s.ShowQuickGapOnRightInreport());
    EXPECT_TRUE(s.PrintItemizeSec125());
    EXPECT_FALSE(s.PrintItemizeAfterTax());
    EXPECT_FALSE(s.PrintShowItemizationTotal());
    EXPECT_EQ(s.ReportBoldValues(), pbvData);
    EXPECT_EQ(s.CTWBalanceChart(), ctwbcBalance);
    EXPECT_EQ(s.CTWIncomeChart(), ctwicIncome);
}

TEST_F(PaycheckSetupPages, ListsResetOnlyTheirMemoAndStoreOnSave)
{
    TPaySetup& s = PaySettings();
    s.Default125Items() = QStringList{u"Medical"_s, u"Dental"_s};
    s.DefaultAfterTaxItems() = QStringList{u"Union Dues"_s};
    TfrmSetupPaycheckLists page;
    page.LoadSettings();
    EXPECT_EQ(page.memSec125Items->toPlainText(), u"Medical\nDental"_s);
    EXPECT_EQ(page.memAfterTaxItems->toPlainText(), u"Union Dues"_s);

    page.memAfterTaxItems->setPlainText(u"Union Dues\n\n  Parking  \n"_s);
    page.btnResetSec125->click();
    EXPECT_EQ(page.memSec125Items->toPlainText(), TPaySetup::BuiltInDefault125Items().join(u'\n'));
    EXPECT_EQ(page.memAfterTaxItems->toPlainText(), u"Union Dues\n\n  Parking  \n"_s);
    EXPECT_EQ(s.Default125Items(), (QStringList{u"Medical"_s, u"Dental"_s})) << "nothing stored before saving";

    page.SaveSettings();
    EXPECT_EQ(s.Default125Items(), TPaySetup::BuiltInDefault125Items());
    // One name a line; blank lines are none.
    EXPECT_EQ(s.DefaultAfterTaxItems(), (QStringList{u"Union Dues"_s, u"Parking"_s}));
    page.btnResetAfterTax->click();
    page.SaveSettings();
    EXPECT_EQ(s.DefaultAfterTaxItems(), TPaySetup::BuiltInDefaultAfterTaxItems());
}

}   // namespace
