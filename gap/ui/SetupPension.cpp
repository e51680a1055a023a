#include "gap/ui/SetupPension.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "core/ui/LayoutLAF.h"
#include "plans/model/AccountTypes.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kept in the form for the options this version does not offer; never
// shown and bound to nothing.
void HideItem(QWidget* aControl)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->hide();
    aControl->hide();
}

}   // namespace

TfrmSetupPension::TfrmSetupPension(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupPension"_s)
{
    FConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);

    auto* lctrlData = CreateDataLayout(this);

    auto* lgQuickGap = AddLayoutGroup(lctrlData, u"lgQuickGap"_s, u"Duruz Edi Calculator"_s);
    chkQG2COLAs = AddLayoutCheckBox(lgQuickGap, u"chkQG2COLAs"_s,
                                    u"Allow for Different COLA Rates Prior to And During Retirement"_s);
    chkDBAlwaysShowAddFundsYOSPrompts =
        AddLayoutCheckBox(lgQuickGap, u"chkDBAlwaysShowAddFundsYOSPrompts"_s,
                          u"For DB Plans, Always Show the \"Additional Years of Service\" and \"Additional Funds\" "
                          "Prompts and other information"_s);
    chkAlwaysShowCashActPayoutStartMethod =
        AddLayoutCheckBox(lgQuickGap, u"chkAlwaysShowCashActPayoutStartMethod"_s,
                          u"For DC Plans and DB Cash Accounts, Always Show Start Payout Method"_s);
    HideItem(AddLayoutCheckBox(lgQuickGap, u"chkAllowFlatTax"_s, u"Allow Flat Tax"_s));
    HideItem(AddLayoutCheckBox(lgQuickGap, u"chkAllowDeferredRetirement"_s,
                               u"Allow DB Plans to have Deferred Retirement"_s));

    auto* lgContribLimits = AddLayoutGroup(lctrlData, u"lgMaxContribLimits"_s, u"Maximum Contribution Limits"_s);
    chkIndexAnnualLimits =
        AddLayoutCheckBox(lgContribLimits, u"chkIndexAnnualLimits"_s,
                          u"Index the Maximum Employee and Employer Contribution Limits of Defined Contribution "
                          "Retirement Plans with Inflation"_s);
    chkIndexAnnualLimits->setMinimumWidth(340);

    auto* lgPayoutMethods = AddLayoutGroup(lctrlData, u"lgPayoutMethods"_s, u"Retirement Payout Methods"_s);
    AddLayoutItem(lgPayoutMethods, u"lliPayoutMethodsNote"_s,
                  u"Select which retirement payout methods are available for accounts with cash balances."_s);
    clbxPayoutMethods = AddCheckListBox(lgPayoutMethods, u"clbxPayoutMethods"_s, QString());
    lgPayoutMethodWarning = AddLayoutGroup(lgPayoutMethods, u"lgPayoutMethodWarning"_s, QString());
    if (LayoutLAF())
        lgPayoutMethodWarning->SetLookAndFeel(LayoutLAF()->SkinError());
    AddLayoutItem(lgPayoutMethodWarning, u"lliPayoutMethodWarningNote"_s, u"Note:"_s);
    AddLayoutItem(lgPayoutMethodWarning, u"lliPayoutMethodWarning"_s,
                  u"At least one item in the list must be selected or all items will be available."_s);

    chkRMDsFrom401kRoth =
        AddLayoutCheckBox(lctrlData, u"chkRMDsFrom401kRoth"_s, u"Illustrate RMDs from 401(k) Roth Accounts"_s);

    // Kept, not shown: the general gap options and the market-hit and
    // scenario-report choices of other versions.
    auto* lgGapAnalysis = AddLayoutGroup(lctrlData, u"lgGapAnalysis"_s, u"Gap Analysis"_s);
    chkHideDisabledPages =
        AddLayoutCheckBox(lgGapAnalysis, u"chkHideDisabledPages"_s, u"Hide Tabs that are not Enabled"_s);
    HideItem(AddLayoutCheckBox(lgGapAnalysis, u"chkMaxTaxRate"_s, u"Maximum Tax Rate (Cannot Exceed 90%)"_s));
    lgGapAnalysis->hide();
    auto* lgMarketHit = AddLayoutGroup(lctrlData, u"lgMarketHit"_s, u"Market Hit"_s);
    AddLayoutCheckBox(lgMarketHit, u"chkMarketHitChoice"_s,
                      u"Show the Market Hit Choice in the Retirement Years Chart"_s);
    AddLayoutCheckBox(lgMarketHit, u"chkMarketHitAccum"_s,
                      u"Market Hit Affects Federal Summary Accounts/TSP Account in Accumulation"_s);
    AddLayoutCheckBox(lgMarketHit, u"chkMarketHitDist"_s, u"Market Hit Affects Side Fund Balance in Distribution"_s);
    lgMarketHit->hide();
    auto* lgScenarioReport = AddLayoutGroup(lctrlData, u"lgScenarioReport"_s, u"Gap Analysis' Scenario's Report"_s);
    for (int i = 1; i <= 5; ++i)
        AddLayoutCheckBox(lgScenarioReport, u"chkScenarioCalc%1"_s.arg(i), u"Calculation %1"_s.arg(i));
    lgScenarioReport->hide();
    chkAllowGlidePaths = AddLayoutCheckBox(lctrlData, u"chkAllowGlidePaths"_s,
                                           u"Allow Glide Paths in Duruz Edi and Gap Analysis Calculators"_s);

    connect(clbxPayoutMethods, &TCheckListBox::CheckChanged, this, [this] { PayoutMethodChecked(); });
    UpdateControls();
}

void TfrmSetupPension::LoadSettings()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    TfrmSetupBase::LoadSettings();
    if (!FConfig)
        return;
    chkRMDsFrom401kRoth->setChecked(FConfig->RMDsFrom401kRoth());
    chkIndexAnnualLimits->setChecked(FConfig->IndexAnnualLimits());
    chkQG2COLAs->setChecked(FConfig->QG2COLAs());
    chkHideDisabledPages->setChecked(FConfig->GapAnalysisHideDisabledPages());
    chkDBAlwaysShowAddFundsYOSPrompts->setChecked(FConfig->QuickGapDBAlwaysShowAddFundsYOSPrompts());
    chkAlwaysShowCashActPayoutStartMethod->setChecked(FConfig->QuickGapAlwaysShowCashActPayoutStartMethod());

    clbxPayoutMethods->ClearItems();
    const TRetirePayoutMethodSet active = FConfig->ActivePayoutMethods();
    for (int m = rpmAnnuitize; m <= rpmMarketResponsive; ++m)
    {
        const auto method = static_cast<TRetirePayoutMethod>(m);
        if (!TPensionConfig::IncludePayoutMethodInVersion(method))
            continue;
        const int index = clbxPayoutMethods->AddItem(RetirePayoutMethodNames().Text(method), m);
        clbxPayoutMethods->SetChecked(index, active.Contains(method));
    }
    UpdateControls();
}

void TfrmSetupPension::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    TPensionConfig& c = *FConfig;
    if (chkIndexAnnualLimits->isChecked() != c.IndexAnnualLimits())
    {
        DoSetupDataChanged(scdIndexContribLimit);
        c.SetIndexAnnualLimits(chkIndexAnnualLimits->isChecked());
    }
    if (chkQG2COLAs->isChecked() != c.QG2COLAs())
    {
        DoSetupDataChanged(scdQuickGapInflationMethod);
        c.SetQG2COLAs(chkQG2COLAs->isChecked());
    }
    c.SetGapAnalysisHideDisabledPages(chkHideDisabledPages->isChecked());
    if (chkDBAlwaysShowAddFundsYOSPrompts->isChecked() != c.QuickGapDBAlwaysShowAddFundsYOSPrompts())
    {
        c.SetQuickGapDBAlwaysShowAddFundsYOSPrompts(chkDBAlwaysShowAddFundsYOSPrompts->isChecked());
        DoSetupDataChanged(sdcQuickGapDBFields);
    }
    if (chkAlwaysShowCashActPayoutStartMethod->isChecked() != c.QuickGapAlwaysShowCashActPayoutStartMethod())
    {
        c.SetQuickGapAlwaysShowCashActPayoutStartMethod(chkAlwaysShowCashActPayoutStartMethod->isChecked());
        DoSetupDataChanged(sdcQuickGapDBFields);
    }
    if (chkRMDsFrom401kRoth->isChecked() != c.RMDsFrom401kRoth())
    {
        c.SetRMDsFrom401kRoth(chkRMDsFrom401kRoth->isChecked());
        DoSetupDataChanged(scdRetireDist);
    }
    c.SetActivePayoutMethods(RetirePayoutMethods());
}

TRetirePayoutMethodSet TfrmSetupPension::RetirePayoutMethods() const
{
    TRetirePayoutMethodSet ticked;
    TRetirePayoutMethodSet all;
    for (int i = 0; i < clbxPayoutMethods->ItemCount(); ++i)
    {
        const auto method = static_cast<TRetirePayoutMethod>(clbxPayoutMethods->Tag(i));
        all.Include(method);
        if (clbxPayoutMethods->Checked(i))
            ticked.Include(method);
    }
    return ticked.IsEmpty() ? all : ticked;
}

void TfrmSetupPension::UpdateControls()
{
    bool anyTicked = false;
    for (int i = 0; i < clbxPayoutMethods->ItemCount() && !anyTicked; ++i)
        anyTicked = clbxPayoutMethods->Checked(i);
    lgPayoutMethodWarning->setVisible(!anyTicked);
    HideItem(chkAllowGlidePaths);
}

void TfrmSetupPension::PayoutMethodChecked()
{
    if (FLoading)
        return;
    UpdateControls();
    DoSetupDataChanged(scdRetirePayoutMethods);
}

void RegisterSetupPension()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPension>());
}
