#include "socialsecurity/ui/SetupSSForm.h"

#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/ui/EditHelpers.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "socialsecurity/SSEstimator.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSStorage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// A rate editor: percent within [0, aMax], shown with aFormat.
void SetRateRange(TCurrencyEdit* aEdit, double aMax, const QString& aFormat)
{
    aEdit->Properties().SetMinValue(0);
    aEdit->Properties().SetMaxValue(aMax);
    aEdit->Properties().SetDisplayFormat(aFormat);
}

QRadioButton* AddRadioButton(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* button = new QRadioButton(aCaption);
    button->setObjectName(aName);
    aGroup->Add(button);
    return button;
}

// An age editor (50 to 70, 62 at first) whose item stays hidden: the
// calculation does not use the age.
TSpinEdit* AddHiddenAgeEdit(TLayoutGroup* aGroup, const QString& aName)
{
    TSpinEdit* edit = AddSpinEdit(aGroup, aName, u"Age"_s, 50, 70);
    edit->SetValue(62);
    LayoutItemOf(edit)->setVisible(false);
    return edit;
}

}   // namespace

TfrmSetupSS::TfrmSetupSS(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupSS"_s)
{
    FLoading = true;
    FConfig = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));

    auto* lctrlData = CreateDataLayout(this);
    auto* lgGenerating = AddLayoutGroup(lctrlData, u"lgGenerating"_s, u"Generating Scenarios"_s);
    icbScenarioFrequency = AddImageComboBox(lgGenerating, u"icbScenarioFrequency"_s, u"Scenario Frequency"_s);
    FillImageComboBoxItemsFrom0(icbScenarioFrequency,
                                {u"Smart Select"_s, u"Monthly"_s, u"Quarterly"_s, u"Semiannually"_s, u"Annually"_s},
                                false);

    auto* lgCOLA = AddLayoutGroup(lctrlData, u"lgSSCOLA"_s, u"Social Security Cost of Living Adjustment"_s);
    icbSSCOLAMethod = AddImageComboBox(lgCOLA, u"icbSSCOLAMethod"_s, u"COLA Method"_s);
    FillImageComboBoxItemsFrom0(
        icbSSCOLAMethod,
        {u"10 Year Average"_s, u"20 Year Average"_s, u"30 Year Average"_s, u"No Inflation"_s, u"Custom"_s}, false);
    curCustomCOLA = AddCurrencyEdit(lgCOLA, u"curCustomCOLA"_s, u"Custom COLA"_s);
    SetRateRange(curCustomCOLA, 4, u",0.00%;(,0.00%)"_s);
    lblDefaultSSInflation = new QLabel;
    lblDefaultSSInflation->setObjectName(u"lblDefaultSSInflation"_s);
    AddLayoutItem(lgCOLA, u"lliDefaultSSInflation"_s, u"Calculated COLA"_s, lblDefaultSSInflation);

    auto* lgReports = AddLayoutGroup(lctrlData, u"lgReports"_s, u"Reports"_s);
    chkAlwaysReportHighIncomeSource =
        AddLayoutCheckBox(lgReports, u"chkAlwaysReportHighIncomeSource"_s,
                          u"In Report, Always Include the Highest Income Option (as Defined Below)"_s);

    auto* lgAnalysis = AddLayoutGroup(lctrlData, u"lgAddCalc"_s, u"Additional Calculation Analysis"_s);
    lliAddCalcDescrip = new QLabel(u"%1 will calculate the total income for each scenario. To consider the "
                                   "time-value of money, select an option below."_s.arg(u"PELX"_s));
    lliAddCalcDescrip->setObjectName(u"lliAddCalcDescrip"_s);
    lliAddCalcDescrip->setWordWrap(true);
    lgAnalysis->Add(lliAddCalcDescrip);
    rbtnNone = AddRadioButton(lgAnalysis, u"rbtnNone"_s, u"No Additional Analysis"_s);
    rbtnTimeValue = AddRadioButton(lgAnalysis, u"rbtnTimeValue"_s, u"Time Value of Money"_s);
    lgTimeValue = AddLayoutGroup(lgAnalysis, u"lgTimeValue"_s, QString());
    txtRetireCOLA = AddCurrencyEdit(lgTimeValue, u"txtRetireCOLA"_s, u"Retirement COLA"_s);
    SetRateRange(txtRetireCOLA, 12, u"0.00%;(0.00%)"_s);
    spnTimeValueAge = AddHiddenAgeEdit(lgTimeValue, u"spnTimeValueAge"_s);
    rbtnLumpSum = AddRadioButton(lgAnalysis, u"rbtnLumpSum"_s, u"Lump Sum Investment"_s);
    lgLumpSum = AddLayoutGroup(lgAnalysis, u"lgLumpSum"_s, QString());
    txtRetireROR = AddCurrencyEdit(lgLumpSum, u"txtRetireROR"_s, u"Retirement Rate of Return"_s);
    SetRateRange(txtRetireROR, 12, u"0.00%;(0.00%)"_s);
    spnLumpSumAge = AddHiddenAgeEdit(lgLumpSum, u"spnLumpSumAge"_s);
    lctrlData->ContentLayout()->addStretch(1);

    const auto update = [this] {
        if (!FLoading)
            UpdateAnalysisControls();
    };
    for (QRadioButton* button : {rbtnNone, rbtnTimeValue, rbtnLumpSum})
        connect(button, &QRadioButton::clicked, this, update);
    connect(icbSSCOLAMethod, &TImageComboBox::EditValueChanged, this, update);

    using S = TSetupSocialSecurity;
    // The frequency box's items are the frequencies' ordinals from 0.
    Bind(curCustomCOLA, FConfig, &S::CustomCOLA, &S::SetCustomCOLA);
    Bind(icbScenarioFrequency, FConfig, &S::ScenarioFrequency, &S::SetScenarioFrequency);
    Bind(chkAlwaysReportHighIncomeSource, FConfig, &S::AlwaysReportHighIncome, &S::SetAlwaysReportHighIncome);
    Bind(txtRetireCOLA, FConfig, &S::RetireCOLA, &S::SetRetireCOLA);
    Bind(txtRetireROR, FConfig, &S::RetireROR, &S::SetRetireROR);
    Bind(spnTimeValueAge, FConfig, &S::TimeValueAge, &S::SetTimeValueAge);
    Bind(spnLumpSumAge, FConfig, &S::LumpSumAge, &S::SetLumpSumAge);
    FLoading = false;
}

void TfrmSetupSS::LoadSettings()
{
    if (!FConfig)
    {
        TfrmSetupBase::LoadSettings();
        return;
    }
    FLoading = true;
    // The method first: the other COLA controls follow it.
    icbSSCOLAMethod->SetEditValue(static_cast<int>(FConfig->COLAMethod()));
    TfrmSetupBase::LoadSettings();
    // The analysis is one of three radio buttons, not one control.
    switch (FConfig->CalcAnalysis())
    {
    case sscaLumpSumInvestment: rbtnLumpSum->setChecked(true); break;
    case sscaTimeValueMoney: rbtnTimeValue->setChecked(true); break;
    default: rbtnNone->setChecked(true); break;
    }
    FLoading = false;
    UpdateAnalysisControls();
}

void TfrmSetupSS::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    // No method chosen saves the 20-year average.
    const QVariant method = icbSSCOLAMethod->EditValue();
    FConfig->SetCOLAMethod(method.isNull() ? ssim20YearAvg : static_cast<TSSCOLAMethod>(method.toInt()));
    FConfig->SetCalcAnalysis(rbtnLumpSum->isChecked()     ? sscaLumpSumInvestment
                             : rbtnTimeValue->isChecked() ? sscaTimeValueMoney
                                                          : sscaNone);
}

void TfrmSetupSS::UpdateAnalysisControls()
{
    const QVariant value = icbSSCOLAMethod->EditValue();
    const int method = value.isNull() ? -1 : value.toInt();
    LayoutItemOf(curCustomCOLA)->setVisible(method == ssimCustom);
    const bool average = method == ssim10YearAvg || method == ssim20YearAvg || method == ssim30YearAvg;
    LayoutItemOf(lblDefaultSSInflation)->setVisible(average);
    if (average)
    {
        const double cola = method == ssim10YearAvg   ? TSSEstimator::Avg10YearCOLA()
                            : method == ssim20YearAvg ? TSSEstimator::Avg20YearCOLA()
                                                      : TSSEstimator::Avg30YearCOLA();
        lblDefaultSSInflation->setText(FormatTrimmedPercent(cola, 4));
    }
    lgTimeValue->setVisible(rbtnTimeValue->isChecked());
    lgLumpSum->setVisible(rbtnLumpSum->isChecked());
}

void RegisterSocialSecurity()
{
    RegisterSocialSecuritySetup();
    RegisterSocialSecurityStoredTable();
    RegisterSetupForm(SetupFormClassOf<TfrmSetupSS>());
}
