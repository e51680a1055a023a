#include "gap/ui/SetupDefaults.h"

#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "gap/ui/SetupPension.h"
#include "paycheck/TaxTables.h"
#include "plans/model/AccountTypes.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

using TItems = std::vector<std::pair<QString, int>>;

TItems ItemsOf(std::initializer_list<const char*> aCaptions)
{
    TItems items;
    int value = 0;
    for (const char* caption : aCaptions)
        items.emplace_back(QString::fromUtf8(caption), value++);
    return items;
}

TCurrencyEdit* Number(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aFormat,
                      std::optional<double> aMin = {}, std::optional<double> aMax = {}, int aDecimals = 4)
{
    TCurrencyEdit* edit = AddCurrencyEdit(aGroup, aName, aCaption);
    if (aMin)
        edit->Properties().SetMinValue(*aMin);
    if (aMax)
        edit->Properties().SetMaxValue(*aMax);
    edit->Properties().SetDecimalPlaces(aDecimals);
    edit->Properties().SetDisplayFormat(aFormat);
    return edit;
}

TCurrencyEdit* Percent(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMin, double aMax)
{
    return Number(aGroup, aName, aCaption, u"0.0000%"_s, aMin, aMax);
}

void ShowItem(QWidget* aControl, bool aShow)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aShow);
    else
        aControl->setVisible(aShow);
}

// The statuses of the active year of the federal withholding table.
QStringList ActiveFederalStatuses()
{
    QStringList names;
    if (const TTaxYear* year = TaxTables().FederalTable()->ActiveYear())
        year->Statuses().GetStatusList(names);
    return names;
}

}   // namespace

TfrmSetupDefaults::TfrmSetupDefaults(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupDefaults"_s)
{
    FConfig = GetConfigAs<TDefaultSetup>(u"Default"_s);
    using C = TDefaultSetup;

    auto* lctrlData = CreateDataLayout(this);

    auto* lgMultiple = AddLayoutGroup(lctrlData, u"lgMultipleCalcs"_s, u"Multiple Calculators "_s);
    dteDOB = AddDateEdit(lgMultiple, u"dteDOB"_s, u"Date of Birth"_s);
    dteDOB->Properties().SetClearButton(true);
    dteDOB->Properties().SetMinDate(EncodeDate(1920, 1, 1));
    dteDOB->Properties().SetMaxDate(EncodeDate(2007, 1, 1));
    auto* curInflation = Percent(lgMultiple, u"curInflation"_s, u"Inflation/COLA"_s, 0, 12);
    auto* spnRetireAge = AddSpinEdit(lgMultiple, u"spnRetireAge"_s, u"Retirement Age"_s, 40, 85);
    icbRetireMonth = AddImageComboBox(lgMultiple, u"icbRetireMonth"_s, u"Retire Month"_s,
                                      ItemsOf({"January", "February", "March", "April", "May", "June", "July", "August",
                                               "September", "October", "November", "December"}));
    auto* icbGender = AddImageComboBox(lgMultiple, u"icbGender"_s, u"Gender"_s, ItemsOf({"Female", "Male"}));
    auto* dteChildDOB = AddDateEdit(lgMultiple, u"dteChildDOB"_s, u"Child DOB"_s);
    dteChildDOB->Properties().SetMinDate(EncodeDate(1920, 1, 1));
    dteChildDOB->Properties().SetMaxDate(EncodeDate(2023, 12, 31));
    auto* curRaises = Percent(lgMultiple, u"curRaises"_s, u"Raises"_s, 0, 10);

    auto* lgGap = AddLayoutGroup(lctrlData, u"lgGapCalc"_s, u"Gap Calculator "_s);
    icbLifeExpectMethod =
        AddImageComboBox(lgGap, u"icbLifeExpectMethod"_s, u"Life Expectancy Method"_s,
                         ItemsOf({"IRS Tables", "IRS Tables plus Years", "Specified Age", "Percentile"}));
    curLifeExpectAge = Number(lgGap, u"curLifeExpectAge"_s, u"Life Expectancy Age"_s, u"0.00"_s, {}, {}, 2);
    curLifeExpectAddYears =
        Number(lgGap, u"curLifeExpectAddYears"_s, u"Life Expectancy Add. Years"_s, u"0.00"_s, {}, {}, 2);
    curLifeExpectPercent =
        Number(lgGap, u"curLifeExpectPercent"_s, u"Life Expectancy Percentile"_s, u"0.00%"_s, {}, {}, 2);
    auto* spnPayPerYear = AddSpinEdit(lgGap, u"spnPayPerYear"_s, u"Pay per Year"_s, 1, 52);
    auto* curPercentOfIncome =
        Percent(lgGap, u"curPercentOfIncome"_s, u"Percent of Income Needed in Retirement"_s, 10, 500);
    icbPayoutMethod = AddImageComboBox(lgGap, u"icbPayoutMethod"_s, u"Account Payout Method"_s);
    auto* icbDBFASMethod = AddImageComboBox(lgGap, u"icbDBFASMethod"_s, u"DB Final Average Salary Method"_s,
                                            ItemsOf({"Exact", "Round", "Manual"}));
    auto* chkAnnuallyIncAddSavings =
        AddLayoutCheckBox(lgGap, u"chkAnnuallyIncAddSavings"_s, u"Annual Increase Monthly Savings"_s);
    curFed1040Deduct = Number(lgGap, u"curFed1040Deduct"_s, u"Federal 1040 Tax Deduction"_s, u"$,0;($,0)"_s, {}, {}, 0);
    auto* curGapFlatTax = Percent(lgGap, u"curGapFlatTax"_s, u"Flat Tax Rate"_s, 0, 50);
    auto* icbGapTaxMethod = AddImageComboBox(lgGap, u"icbGapAnalysisTaxMethod"_s, u"Gap Calculator Tax Method"_s,
                                             ItemsOf({"No Taxation", "Flat Tax", "Tax Wise"}));
    auto* chkQuickGapUsesFlatTax =
        AddLayoutCheckBox(lgGap, u"chkQuickGapUsesFlatTax"_s, u"Duruz Edi Calculator uses Flat Tax"_s);

    auto* lgSS = AddLayoutGroup(lgGap, u"lgSocialSecurity"_s, u"Social Security"_s);
    auto* icbSSStartMethod =
        AddImageComboBox(lgSS, u"icbSSStartMethod"_s, u"Social Security Start Method"_s,
                         ItemsOf({"Do Not Calculate", "Retirement or 62 (Latter of)", "Age No Penalty Occurs",
                                  "Specified Age", "Orrivan Social Security Models"}));
    auto* curSSStartAge = Number(lgSS, u"curSSStartAge"_s, u"Start Age"_s, u"0.00"_s, 62, 70, 2);
    auto* icbSSValueMethod =
        AddImageComboBox(lgSS, u"icbSSValueMethod"_s, u"Social Security Calculation"_s,
                         ItemsOf({"Calculate", "Enter Value at Retirement", "Enter in Today's Value"}));
    auto* spnSSPercentOfCalc = AddSpinEdit(lgSS, u"spnSSPercentOfCalc"_s, u"Percent of Calculated Value"_s, 0, 200);
    spnSSPercentOfCalc->Properties().SetDisplayFormat(u",0%"_s);
    auto* chkSSUseHistoricalMinRaises = AddLayoutCheckBox(
        lgSS, u"chkSSUseHistoricalMinRaises"_s, u"Use a Minimum Annual Raise when Calculating Historical Earnings"_s);
    auto* curSSHistoricalMinRaises =
        Percent(lgSS, u"curSSHistoricalMinRaises"_s, u"Historical Minimum Raises"_s, 0, 9.9);

    auto* lgPaycheck = AddLayoutGroup(lctrlData, u"lgPaycheck"_s, u"Paycheck"_s);
    auto* chkFedUsePre2020W4 = AddLayoutCheckBox(lgPaycheck, u"chkFedUsePre2020W4"_s, u"Use Pre-2020 Form W-4"_s);
    cbFedStatus = AddComboBox(lgPaycheck, u"cbFedStatus"_s, u"Federal Status"_s);
    auto* chkFedMultipleJobs = AddLayoutCheckBox(lgPaycheck, u"chkFedMultipleJobs"_s, u"Multiple Jobs/Spouse Works"_s);

    // Loaded and saved, not shown in this version.
    auto* lgHidden = AddLayoutGroup(lctrlData, u"lgHiddenDefaults"_s, QString());
    auto* lgRates = AddLayoutGroup(lgHidden, u"lgRatesOfReturn"_s, u"Rates of Return"_s);
    auto* curPreRetireRate = Percent(lgRates, u"curPreRetireRate"_s, u"Before Retirement"_s, 0, 12);
    auto* curRetireRate = Percent(lgRates, u"curRetireRate"_s, u"During Retirement"_s, 0, 12);
    auto* curPayoutPercent = Percent(lgRates, u"curPayoutPercent"_s, u"Payout Percent"_s, 0, 100);
    auto* icbTSPContribMethod = AddImageComboBox(lgHidden, u"icbTSPContribMethod"_s, u"TSP Contrib. Method"_s,
                                                 ItemsOf({"Percent of Pay", "Dollars per Deposit", "Maximum"}));
    auto* lgTSP = AddLayoutGroup(lgHidden, u"lgTSPRates"_s, u"Federal TSP Rates of Return"_s);
    const std::array<const char*, 5> funds{"G", "F", "C", "S", "I"};
    for (std::size_t i = 0; i < funds.size(); ++i)
        FTSPRates[i] = Percent(lgTSP, u"curTSP_%1"_s.arg(QLatin1String(funds[i])), QLatin1String(funds[i]), -12, 12);
    auto* lgLifeIns = AddLayoutGroup(lgHidden, u"lgLifeInsComparison"_s, u"Life Insurance Comparison"_s);
    auto* curLifeInsRothROR = Percent(lgLifeIns, u"curLifeInsRothROR"_s, u"Roth IRA Rate of Return"_s, 0, 12);
    auto* curLifeInsRothFee = Percent(lgLifeIns, u"curLifeInsRothFee"_s, u"Roth IRA Annual Fee"_s, 0, 12);
    auto* lgESOP = AddLayoutGroup(lgHidden, u"lgESOP"_s, u"ESOP"_s);
    Percent(lgESOP, u"curESOPPreDistRate"_s, u"Pre-Distribution Rate of Return"_s, 0, 12);
    Percent(lgESOP, u"curESOPRetireRate"_s, u"Retirement Rate of Return"_s, 0, 12);
    for (int i = 1; i <= 3; ++i)
        Percent(lgESOP, u"curESOPTransfer%1"_s.arg(i), u"Transfer Percent %1"_s.arg(i), 0, 100);
    AddImageComboBox(lgESOP, u"icbESOPPayoutMethod"_s, u"Default Payout Method"_s);
    lgHidden->hide();

    Bind(curInflation, FConfig, &C::Inflation, &C::SetInflation);
    Bind(spnRetireAge, FConfig, &C::RetireAge, &C::SetRetireAge);
    Bind(
        icbRetireMonth, FConfig, [](C* aConfig) { return int(aConfig->RetireMonth()) - 1; },
        [](C* aConfig, int aIndex) { aConfig->SetRetireMonth(Word(aIndex + 1)); });
    Bind(icbGender, FConfig, &C::Gender, &C::SetGender);
    Bind(dteChildDOB, FConfig, &C::ChildDOB, &C::SetChildDOB);
    Bind(curRaises, FConfig, &C::Raises, &C::SetRaises);
    Bind(icbLifeExpectMethod, FConfig, &C::LifeExpectMethod, &C::SetLifeExpectMethod);
    Bind(curLifeExpectAge, FConfig, &C::LifeExpectAge, &C::SetLifeExpectAge);
    Bind(curLifeExpectAddYears, FConfig, &C::LifeExpectAddYears, &C::SetLifeExpectAddYears);
    Bind(curLifeExpectPercent, FConfig, &C::LifeExpectPercent, &C::SetLifeExpectPercent);
    Bind(spnPayPerYear, FConfig, &C::PayPerYear, &C::SetPayPerYear);
    Bind(curPercentOfIncome, FConfig, &C::PercentOfIncome, &C::SetPercentOfIncome);
    Bind(icbDBFASMethod, FConfig, &C::DBFASMethod, &C::SetDBFASMethod);
    Bind(chkAnnuallyIncAddSavings, FConfig, &C::AnnuallyIncAddSavings, &C::SetAnnuallyIncAddSavings);
    Bind(curGapFlatTax, FConfig, &C::GapFlatTax, &C::SetGapFlatTax);
    Bind(icbGapTaxMethod, FConfig, &C::GapAnalysisTaxMethod, &C::SetGapAnalysisTaxMethod);
    Bind(chkQuickGapUsesFlatTax, FConfig, &C::QuickGapUsesFlatTax, &C::SetQuickGapUsesFlatTax);
    Bind(icbSSStartMethod, FConfig, &C::SSStartMethod, &C::SetSSStartMethod);
    Bind(curSSStartAge, FConfig, &C::SSStartAge, &C::SetSSStartAge);
    Bind(icbSSValueMethod, FConfig, &C::SSValueMethod, &C::SetSSValueMethod);
    Bind(spnSSPercentOfCalc, FConfig, &C::SSPercentOfCalc, &C::SetSSPercentOfCalc);
    Bind(chkSSUseHistoricalMinRaises, FConfig, &C::SSUseHistoricalMinRaises, &C::SetSSUseHistoricalMinRaises);
    Bind(curSSHistoricalMinRaises, FConfig, &C::SSHistoricalMinRaises, &C::SetSSHistoricalMinRaises);
    Bind(chkFedUsePre2020W4, FConfig, &C::FedUsePre2020W4, &C::SetFedUsePre2020W4);
    Bind(chkFedMultipleJobs, FConfig, &C::FedMultipleJobs, &C::SetFedMultipleJobs);
    Bind(curPreRetireRate, FConfig, &C::PreRetireRate, &C::SetPreRetireRate);
    Bind(curRetireRate, FConfig, &C::RetireRate, &C::SetRetireRate);
    Bind(curPayoutPercent, FConfig, &C::PayoutPercent, &C::SetPayoutPercent);
    Bind(icbTSPContribMethod, FConfig, &C::TSPContribMethod, &C::SetTSPContribMethod);
    Bind(curLifeInsRothROR, FConfig, &C::LifeInsRothROR, &C::SetLifeInsRothROR);
    Bind(curLifeInsRothFee, FConfig, &C::LifeInsRothFee, &C::SetLifeInsRothFee);

    connect(icbLifeExpectMethod, &TImageComboBox::EditValueChanged, this, [this] {
        if (!FLoading)
            UpdateLifeExpectItems();
    });
    UpdateLifeExpectItems();
}

void TfrmSetupDefaults::SetFederalStatuses(const QStringList& aStatuses)
{
    cbFedStatus->clear();
    cbFedStatus->addItems(aStatuses);
    ShowItem(cbFedStatus, true);
    cbFedStatus->setEnabled(!aStatuses.isEmpty());
    FFederalStatusesFilled = true;
}

void TfrmSetupDefaults::LoadSettings()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    if (!FFederalStatusesFilled)
        SetFederalStatuses(ActiveFederalStatuses());
    FillPayoutMethods(OfferedPayoutMethods());
    TfrmSetupBase::LoadSettings();
    if (!FConfig)
        return;
    dteDOB->SetDate(FConfig->UseNullDOB() ? TDateTime() : FConfig->DOB());
    curFed1040Deduct->SetValue(FConfig->Fed1040Deduct().ToDouble());
    for (std::size_t i = 0; i < FTSPRates.size(); ++i)
        FTSPRates[i]->SetValue(FConfig->FTSP[i]);
    icbPayoutMethod->SetEditValue(int(FConfig->GetGapPayoutMethod({})));
    if (cbFedStatus->isEnabled())
    {
        const int i = cbFedStatus->findText(FConfig->FedStatus());
        cbFedStatus->setCurrentIndex(i >= 0 ? i : 0);
    }
    UpdateLifeExpectItems();
}

void TfrmSetupDefaults::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    TDefaultSetup& c = *FConfig;
    const bool noDOB = !dteDOB->HasValue() || dteDOB->Date() == TDateTime();
    c.SetUseNullDOB(noDOB);
    c.SetDOB(noDOB ? TDateTime() : dteDOB->Date());
    // Currency keeps four decimals.
    c.SetFed1040Deduct(Currency(curFed1040Deduct->Value()));
    if (cbFedStatus->isEnabled())
        c.SetFedStatus(cbFedStatus->currentText());
    const QVariant payout = icbPayoutMethod->EditValue();
    c.SetGapPayoutMethod({}, static_cast<TRetirePayoutMethod>(payout.isValid() ? payout.toInt() : 0));
    if (!icbLifeExpectMethod->EditValue().isValid())
        c.SetLifeExpectMethod(lemIRSTables);
    for (std::size_t i = 0; i < FTSPRates.size(); ++i)
        c.FTSP[i] = FTSPRates[i]->Value();
}

void TfrmSetupDefaults::ActivatePage()
{
    FillPayoutMethods(OfferedPayoutMethods());
}

TRetirePayoutMethodSet TfrmSetupDefaults::OfferedPayoutMethods() const
{
    if (const auto* gapPage = FindSetupScreen<TfrmSetupPension>())
        return gapPage->RetirePayoutMethods();
    const auto* gap = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    return gap ? gap->ActivePayoutMethods() : TRetirePayoutMethodSet();
}

void TfrmSetupDefaults::FillPayoutMethods(const TRetirePayoutMethodSet& aMethods)
{
    if (FListedPayoutMethods && *FListedPayoutMethods == aMethods)
        return;
    FListedPayoutMethods = aMethods;
    const QVariant chosen = icbPayoutMethod->EditValue();
    icbPayoutMethod->ClearItems();
    std::optional<int> first;
    bool chosenListed = false;
    for (int m = rpmAnnuitize; m <= rpmMarketResponsive; ++m)
    {
        const auto method = static_cast<TRetirePayoutMethod>(m);
        if (!aMethods.IsEmpty() && !aMethods.Contains(method))
            continue;
        icbPayoutMethod->AddItem(RetirePayoutMethodNames().Text(method), m);
        if (!first)
            first = m;
        chosenListed = chosenListed || (chosen.isValid() && chosen.toInt() == m);
    }
    if (chosenListed)
        icbPayoutMethod->SetEditValue(chosen);
    else if (!aMethods.IsEmpty() && first)
        icbPayoutMethod->SetEditValue(*first);
}

void TfrmSetupDefaults::UpdateLifeExpectItems()
{
    const QVariant v = icbLifeExpectMethod->EditValue();
    const int method = v.isValid() ? v.toInt() : -1;
    ShowItem(curLifeExpectAge, method == lemAge);
    ShowItem(curLifeExpectAddYears, method == lemIRSTablesPlusYears);
    ShowItem(curLifeExpectPercent, method == lemPercentile);
}

void RegisterSetupDefaults()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupDefaults>());
}
