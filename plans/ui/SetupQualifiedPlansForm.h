#pragma once
// The settings page "Qualified Plans": the qualified plan types the agent
// hides, so that they are not offered where a fund type is chosen for an
// employer contribution account (the "QualifedPlans" settings,
// plans/QualifiedPlansSetup.h). One type always stays visible: when every
// type is ticked the first is unticked and disabled, and when one is left
// unticked it cannot be ticked.
#include "shell/forms/SetupBaseForm.h"

class QListWidget;
class TQualifiedPlansSetup;

class TfrmSetupQualifiedPlans : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupQualifiedPlans(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Qualified Plans"); }

    // Ticks the hidden types, then applies the rule above.
    void LoadSettings() override;
    // The ticked types' IDs, in list order, become the hidden list.
    void SaveSettings() override;

private:
    void chkHiddenQualifiedPlansEditValueChanged();
    void ApplyEnabling();

    TQualifiedPlansSetup* FConfig = nullptr;
    QListWidget* chkHiddenQualifiedPlans = nullptr;
    bool FApplying = false;
};

// Registers the page with the settings editor.
void RegisterSetupQualifiedPlans();
