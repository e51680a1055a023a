#include "calculators/ui/DebtMinimizerSetupPage.h"

#include "calculators/DebtMinimizerSetup.h"
#include "core/Config.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QComboBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TTSetupDebtMinimizer::TTSetupDebtMinimizer(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupDebtMinimizer"_s)
{
    setWindowTitle(u"Debt Analyzer"_s);
    FConfig = GetConfigAs<TLoanMinimizerConfig>(u"DebtMinimizer"_s);
    auto* lctrlData = CreateDataLayout(this);
    auto* lgPlan = AddLayoutGroup(lctrlData, u"lgPlan"_s, QString());
    cbPlanType = new QComboBox;
    cbPlanType->setObjectName(u"cbPlanType"_s);
    FChoices = DebtMinimizerPlanChoices();
    for (const auto& [name, id] : FChoices)
        cbPlanType->addItem(name, id);
    AddLayoutItem(lgPlan, u"liPlanType"_s, u"Qualified Plan Type"_s, cbPlanType);
    lctrlData->ContentLayout()->addStretch(1);
    // The box lists the choices in order: a choice's index is its item's.
    Bind(
        cbPlanType, FConfig,
        [this](const TLoanMinimizerConfig* aConfig) {
            return DebtMinimizerPlanChoiceIndex(FChoices, aConfig->PlanTypeID());
        },
        [this](TLoanMinimizerConfig* aConfig, int aIndex) { aConfig->SetPlanTypeID(FChoices[aIndex].second); });
}

void RegisterDebtMinimizerSetupPage()
{
    RegisterSetupForm(SetupFormClassOf<TTSetupDebtMinimizer>());
}
