/*
 * Builds three paycheck settings pages over one TPaySetup object and registers them with the
 * settings editor. Each constructor fetches that object, creates the controls and ties them to it
 * with getter and setter pairs, which the base class's LoadSettings and SaveSettings then work
 * through. One control, the Form W-4 option, is loaded and saved by hand because a change to it
 * must be announced. Two pages also grey out a check box that depends on others, and they count
 * loads in FLoading so that their handlers stay quiet while controls are being filled.
 */
#include "paycalc/ui/SetupPaycheck.h"

#include "core/Config.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each page calls this once, in its constructor, and keeps the pointer in FSetup, so the settings
// object has to stay alive as long as the page uses it. The calculator page tests the pointer for
// null before using it directly.
TPaySetup* PaySettings()
{
    return GetConfigAs<TPaySetup>(u"Paycheck"_s);
}

// Items valued 0, 1, 2 ... in the order of their texts.
std::vector<std::pair<QString, int>> Ordered(const QStringList& aTexts, int aFirstValue = 0)
{
    // The position of a text decides its value: {"1", "2", "3"} with a first value of 1 gives 1, 2
    // and 3, while the default start gives 0, 1 and 2. Inserting or moving a text therefore shifts
    // the values after it, and settings already stored would select a different item. Add new
    // texts at the end, in step with the values the setting uses.
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i < aTexts.size(); ++i)
        items.emplace_back(aTexts[i], aFirstValue + i);
    return items;
}

// A memo's lines as a list: blank lines are no names.
QStringList MemoLines(const QString& aText)
{
    // Names keep their order and duplicates stay, but outer spaces go: "Dental\n\n  Vision "
    // becomes "Dental" and "Vision". An empty memo gives an empty list, not a list with one empty
    // name.
    QStringList lines;
    for (const QString& line : aText.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The layout item's name is made by replacing the first three letters of aName with "lli", so
// btnResetSec125 sits in lliResetSec125. Pass a name with a three-letter prefix, or the cut takes
// part of the real name.
QPushButton* AddResetButton(TLayoutGroup* aGroup, const QString& aName)
{
    auto* button = new QPushButton(u"Reset"_s);
    button->setObjectName(aName);
    AddLayoutItem(aGroup, u"lli"_s + aName.mid(3), QString(), button);
    return button;
}

// A control without a layout item is left alone, so the call does nothing for it.
void SetCaptionWidth(QWidget* aControl, int aWidth)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->CaptionLabel()->setFixedWidth(aWidth);
}

}   // namespace

// ------------------------------------------------------------ Lists

TfrmSetupPaycheckLists::TfrmSetupPaycheckLists(QWidget* AOwner)
    : TfrmSetupBase(AOwner, u"frmSetupPaycheckLists"_s)
{
    setWindowTitle(u"Lists"_s);
    setProperty("HelpContext", HelpContext);
    // FSetup has to be set before the Bind calls below, which take the pointer as it is at that
    // moment.
    FSetup = PaySettings();
    auto* lctrlData = CreateDataLayout(this);
    auto* lgSec125 = AddLayoutGroup(lctrlData, u"lgSec125Items"_s, u"Section 125 Itemization List"_s);
    memSec125Items = AddMemo(lgSec125, u"memSec125Items"_s, QString());
    btnResetSec125 = AddResetButton(lgSec125, u"btnResetSec125"_s);
    auto* lgAfterTax = AddLayoutGroup(lctrlData, u"lgAfterTaxItems"_s, u"After-Tax Itemization List"_s);
    memAfterTaxItems = AddMemo(lgAfterTax, u"memAfterTaxItems"_s, QString());
    btnResetAfterTax = AddResetButton(lgAfterTax, u"btnResetAfterTax"_s);

    // Reset only puts the built-in names into the memo. The stored list changes when the setter
    // bound below runs, so until then the user can still edit the text.
    connect(btnResetSec125, &QPushButton::clicked, this,
            [this] { memSec125Items->setPlainText(TPaySetup::BuiltInDefault125Items().join(u'\n')); });
    connect(btnResetAfterTax, &QPushButton::clicked, this,
            [this] { memAfterTaxItems->setPlainText(TPaySetup::BuiltInDefaultAfterTaxItems().join(u'\n')); });

    using S = TPaySetup;
    // The list is shown one name a line and split again on saving, so "A" and "B" travel as "A\nB"
    // and come back as the same two names. The setter assigns through the reference that
    // Default125Items() returns and replaces the whole list. A blank entry does not survive the
    // round trip.
    Bind(
        memSec125Items, FSetup, [](const S* s) { return s->Default125Items().join(u'\n'); },
        [](S* s, const QString& aText) { s->Default125Items() = MemoLines(aText); });
    // Works as the Section 125 binding above, on the after-tax list.
    Bind(
        memAfterTaxItems, FSetup, [](const S* s) { return s->DefaultAfterTaxItems().join(u'\n'); },
        [](S* s, const QString& aText) { s->DefaultAfterTaxItems() = MemoLines(aText); });
}

// ------------------------------------------------------------ Calculator

TfrmSetupPaycheck::TfrmSetupPaycheck(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupPaycheck"_s)
{
    setWindowTitle(u"Calculator"_s);
    setProperty("HelpContext", HelpContext);
    // Needed before the first AddBound call, since each of them receives this pointer.
    FSetup = PaySettings();
    using S = TPaySetup;
    auto* lctrlData = CreateDataLayout(this);

    auto* lgDisplayed = AddLayoutGroup(lctrlData, u"lgDisplayedPaychecks"_s, u"Displayed Paychecks"_s);
    // Values start at 1 here, so the stored setting is the number of paychecks itself and not the
    // item's position.
    icbVisibleCheckCount = AddBoundImageComboBox(
        lgDisplayed, u"icbVisibleCheckCount"_s, u"Initial Number of Paychecks Visible when the Calculator is Opened"_s,
        Ordered({u"1"_s, u"2"_s, u"3"_s}, 1), FSetup, &S::InitialCheckCount, &S::SetInitialCheckCount);
    // Values start at 0 again: "Quick Max" is 0 and "Proposed 1" is 1, whatever the digit in its
    // text suggests.
    icbPaycheck2ndClm = AddBoundImageComboBox(
        lgDisplayed, u"icbPaycheck2ndClm"_s, u"Initial Scenario for the Paycheck Calculator's Second Column"_s,
        Ordered({u"Quick Max"_s, u"Proposed 1"_s}), FSetup, &S::InitialCalc, &S::SetInitialCalc);

    auto* lg1040 = AddLayoutGroup(lctrlData, u"lg1040Options"_s, u"Federal 1040 Analysis Options"_s);
    // The four texts stand for 0 to 3, so "Whole Year" is 1 and "Proposed 1" is 3 here, unlike in
    // the second column's list above.
    icbInital10402ndCheck = AddBoundImageComboBox(
        lg1040, u"icbInital10402ndCheck"_s, u"Initial Second Paycheck for the Paycheck in the 1040 Calculator"_s,
        Ordered({u"Active Paycheck"_s, u"Whole Year"_s, u"Partial Year"_s, u"Proposed 1"_s}), FSetup,
        &S::Initial1040Ill, &S::SetInitial1040Ill);
    chkShowFed1040TopBracketAnalysis =
        AddBoundCheckBox(lg1040, u"chkShowFed1040TopBracketAnalysis"_s, u"Show Federal 1040 Top Bracket Analysis"_s,
                         FSetup, &S::ShowFed1040TopBracketAnalysis, &S::SetShowFed1040TopBracketAnalysis);
    chkShowFedBrackets = AddBoundCheckBox(lg1040, u"chkShowFedBrackets"_s, u"Show Federal 1040 Brackets"_s, FSetup,
                                          &S::ShowFedBrackets, &S::SetShowFedBrackets);
    chkShowFedBracketTotals =
        AddBoundCheckBox(lg1040, u"chkShowFedBracketTotals"_s, u"Show Federal 1040 Bracket Totals"_s, FSetup,
                         &S::ShowFedBracketTotals, &S::SetShowFedBracketTotals);
    chkFedShowAnnualContrib = AddBoundCheckBox(lg1040, u"chkFedShowAnnualContrib"_s, u"Show Annual Contributions"_s,
                                               FSetup, &S::FedShowAnnualContrib, &S::SetFedShowAnnualContrib);

    auto* lgCharting = AddLayoutGroup(lctrlData, u"lgCharting"_s, u"Charting"_s);
    icbPaycheckChartHighlight = AddBoundImageComboBox(
        lgCharting, u"icbPaycheckChartHighlight"_s, u"Value to Highlight in Paycheck Charts"_s,
        Ordered({u"Taxes"_s, u"Retirement Plan Contribution"_s, u"None"_s}), FSetup, &S::PayPieHighlightItem,
        &S::SetPayPieHighlightItem);

    auto* lgTaxation = AddLayoutGroup(lctrlData, u"lgTaxation"_s, u"Taxation"_s);
    // Not bound: SaveSettings compares it with the stored option first.
    icbFedPre2020W4Option =
        AddImageComboBox(lgTaxation, u"icbFedPre2020W4Option"_s, u"Federal Form W-4 Withholding Option"_s,
                         Ordered({u"Prompt"_s, u"Use Pre-2020 W4"_s, u"Use Post-2019 W-4"_s}));
    icbPayTaxMethod =
        AddBoundImageComboBox(lgTaxation, u"icbPayTaxMethod"_s, u"Default Taxation Display"_s,
                              Ordered({u"Itemize"_s, u"Only Total"_s}), FSetup, &S::TaxDisplayMethod,
                              &S::SetTaxDisplayMethod);
    icbFICAMedicareMethod = AddBoundImageComboBox(
        lgTaxation, u"icbFICAMedicareMethod"_s, u"Default FICA and Medicare Method"_s,
        Ordered({u"Single Value"_s, u"Show Separately"_s}), FSetup, &S::FICAMedicareMethod, &S::SetFICAMedicareMethod);
    chkHighlightStateTaxes =
        AddBoundCheckBox(lgTaxation, u"chkHighlightStateTaxes"_s, u"Highlight State Withholding Taxes"_s, FSetup,
                         &S::HighlightStateTaxes, &S::SetHighlightStateTaxes);
    // The stretch takes up the spare height, which keeps the groups together at the top of the
    // page.
    lctrlData->ContentLayout()->addStretch(1);

    // The toggled signal also comes when code sets the box, so the handler is silenced during a
    // load. LoadSettings updates the dependent box itself once everything is filled.
    connect(chkShowFedBrackets, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0)
            UpdateControls();
    });
}

// The base class fills the bound controls, then the W-4 box is set by hand. UpdateControls is
// called outright at the end because the toggled handler was silent during the load, and would not
// fire at all if the box kept its old state. FLoading is a counter, so nested loads would not
// switch the handler back on too early.
void TfrmSetupPaycheck::LoadSettings()
{
    ++FLoading;
    TfrmSetupBase::LoadSettings();
    if (FSetup)
        icbFedPre2020W4Option->SetEditValue(static_cast<int>(FSetup->FedPre2020W4Option()));
    --FLoading;
    UpdateControls();
}

void TfrmSetupPaycheck::SaveSettings()
{
    // The bound controls are saved first, so the early returns below skip only the W-4 option.
    TfrmSetupBase::SaveSettings();
    if (!FSetup)
        return;
    // A box with nothing chosen keeps the stored option; without this test toInt() would turn the
    // empty value into 0, which is "Prompt".
    const QVariant chosen = icbFedPre2020W4Option->EditValue();
    if (!chosen.isValid() || chosen.isNull())
        return;
    // The cast relies on the item values matching the enum: "Use Post-2019 W-4" is item 2 and is
    // stored as the enum's value 2.
    const auto option = static_cast<TPaycheckFedPre2020W4>(chosen.toInt());
    // An unchanged option ends here, so saving the page for other reasons sends no notice from
    // this method.
    if (option == FSetup->FedPre2020W4Option())
        return;
    // The open calculators hear of it before the new option is stored.
    DoSetupDataChanged(scdPaycheck);
    FSetup->SetFedPre2020W4Option(option);
}

// The totals box is only greyed out. Its tick stays, so turning the brackets off and on again
// brings back the earlier choice.
void TfrmSetupPaycheck::UpdateControls()
{
    chkShowFedBracketTotals->setEnabled(chkShowFedBrackets->isChecked());
}

// ------------------------------------------------------------ Reporting

TfrmSetupPaycheckReporting::TfrmSetupPaycheckReporting(QWidget* AOwner)
    : TfrmSetupBase(AOwner, u"frmSetupPaycheckReporting"_s)
{
    setWindowTitle(u"Reporting"_s);
    setProperty("HelpContext", HelpContext);
    // Every control on this page is bound to this pointer, which is why the page needs no
    // SaveSettings of its own.
    FSetup = PaySettings();
    using S = TPaySetup;
    auto* lctrlData = CreateDataLayout(this);

    auto* lgPaycheck = AddLayoutGroup(lctrlData, u"lgPaycheckOptions"_s, u"Paycheck Options"_s);
    // "Same as User Interface" is value 0, "Show Details" 1 and "Show only Total" 2.
    icbPaycheckReportWithholding = AddBoundImageComboBox(
        lgPaycheck, u"icbPaycheckReportWithholding"_s, u"Paycheck Withholding Taxes in Reports"_s,
        Ordered({u"Same as User Interface"_s, u"Show Details"_s, u"Show only Total"_s}), FSetup,
        &S::PaycheckReportWithholding, &S::SetPaycheckReportWithholding);
    icbERContribInReports = AddBoundImageComboBox(
        lgPaycheck, u"icbERContribInReports"_s, u"Employer Contribution Description in Reports"_s,
        Ordered({u"Always"_s, u"When Employer Contributes"_s, u"Never"_s}), FSetup, &S::ERContribInReports,
        &S::SetERContribInReports);
    // Both captions get the same width so that the two boxes line up under each other.
    SetCaptionWidth(icbPaycheckReportWithholding, 210);
    SetCaptionWidth(icbERContribInReports, 210);
    chkShowQuickGapOnRight = AddBoundCheckBox(
        lgPaycheck, u"chkShowQuickGapOnRight"_s, u"Show \"Quick Max\" Paycheck Displayed on the Right"_s, FSetup,
        &S::ShowQuickGapOnRightInreport, &S::SetShowQuickGapOnRightInreport);
    chkPrintItemizeSec125 = AddBoundCheckBox(lgPaycheck, u"chkPrintItemizeSec125"_s, u"Itemize Section 125"_s, FSetup,
                                             &S::PrintItemizeSec125, &S::SetPrintItemizeSec125);
    chkPrintItemizeAfterTax = AddBoundCheckBox(lgPaycheck, u"chkPrintItemizeAfterTax"_s, u"Itemize After-Tax Items"_s,
                                               FSetup, &S::PrintItemizeAfterTax, &S::SetPrintItemizeAfterTax);
    chkPrintShowItemizationTotal =
        AddBoundCheckBox(lgPaycheck, u"chkPrintShowItemizationTotal"_s, u"Show Itemization Total(s)"_s, FSetup,
                         &S::PrintShowItemizationTotal, &S::SetPrintShowItemizationTotal);
    icbReportBoldValues = AddBoundImageComboBox(
        lgPaycheck, u"icbReportBoldValues"_s, u"Values to Bold in Reports"_s,
        Ordered({u"Calculated Values"_s, u"Data Values"_s, u"None"_s}), FSetup, &S::ReportBoldValues,
        &S::SetReportBoldValues);

    auto* lgCTW = AddLayoutGroup(lctrlData, u"lgCTWOptions"_s, u"Projection Cost-To-Wait Options"_s);
    icbCTWRetireBalanceChart = AddBoundImageComboBox(
        lgCTW, u"icbCTWRetireBalanceChart"_s, u"Retirement Balance Chart"_s,
        Ordered({u"Change in Retire Balance"_s, u"Retire Balance"_s}), FSetup, &S::CTWBalanceChart,
        &S::SetCTWBalanceChart);
    icbCTWRetireIncomeChart = AddBoundImageComboBox(
        lgCTW, u"icbCTWRetireIncomeChart"_s, u"Retirement Income Chart"_s,
        Ordered({u"Change in Retire Income"_s, u"Retire Income"_s}), FSetup, &S::CTWIncomeChart,
        &S::SetCTWIncomeChart);
    lctrlData->ContentLayout()->addStretch(1);

    // Both boxes share one handler because the total depends on the two together. As on the
    // calculator page, it stays quiet during a load.
    for (QCheckBox* box : {chkPrintItemizeSec125, chkPrintItemizeAfterTax})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading == 0)
                UpdateControls();
        });
}

// The update waits until both itemize boxes hold their loaded values; run from the handlers, it
// could see one new and one old state.
void TfrmSetupPaycheckReporting::LoadSettings()
{
    ++FLoading;
    TfrmSetupBase::LoadSettings();
    --FLoading;
    UpdateControls();
}

// One itemized list is enough to make the total available. With both boxes off it is greyed out
// but keeps its tick.
void TfrmSetupPaycheckReporting::UpdateControls()
{
    chkPrintShowItemizationTotal->setEnabled(chkPrintItemizeSec125->isChecked() ||
                                             chkPrintItemizeAfterTax->isChecked());
}

// A page class reaches the settings editor through its line here, so a new page needs one too.
void RegisterPaycheckSetupPages()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPaycheckLists>());
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPaycheck>());
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPaycheckReporting>());
}
