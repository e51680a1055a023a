#pragma once
// The settings page "MAC": whether the MAC reports print the signature
// blocks (TMEASetup). The check box reaches the settings when the page is
// saved.
#include "calculators/MEASetup.h"
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;

class TfrmSetupMEA : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupMEA(QWidget* AOwner = nullptr);
    ~TfrmSetupMEA() override;

    static QString ClassCalculatorName() { return QStringLiteral("MAC"); }

    QCheckBox* chkIncludeSignatureBlocksInReport() const { return FIncludeSignatureBlocks; }

private:
    TMEASetup* FSetup = nullptr;
    QCheckBox* FIncludeSignatureBlocks = nullptr;
};

// Registers the page (with the MAC calculator's registration).
void RegisterMEASetupPage();
