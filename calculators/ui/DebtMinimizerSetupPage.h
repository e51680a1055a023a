#pragma once
// The settings page "Debt Minimizer": which qualified plan type the Debt
// Analyzer's loan account is. The choices are the registered fund types
// that allow loans (not the custom one), in the registry's order; saving
// another choice renames the account in an open Debt Analyzer at once.
#include "shell/forms/SetupBaseForm.h"

#include <QList>
#include <QPair>

class QComboBox;
class TLoanMinimizerConfig;

class TTSetupDebtMinimizer : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TTSetupDebtMinimizer(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Debt Analyzer"); }

    // Loading selects the stored type; an ID no choice has selects the
    // 403(b) type (else the first choice).

    QComboBox* PlanTypeCombo() const { return cbPlanType; }

private:
    TLoanMinimizerConfig* FConfig = nullptr;
    QList<QPair<QString, int>> FChoices;
    QComboBox* cbPlanType = nullptr;
};

// Registers the page (with the other calculators' registrations).
void RegisterDebtMinimizerSetupPage();
