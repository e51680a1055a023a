#pragma once
// The settings page "Default Values": the values new clients, persons,
// pension and savings records and paychecks start with, and the defaults
// of the gap analysis (life expectancy, income need, payout method, tax
// method, Social Security start), edited on the "Default" settings
// (TDefaultSetup). The record initialisers read them anew for every new
// row, so an edit applies to the next client or account.
//
// The "Account Payout Method" list offers the payout methods the gap
// settings offer; while the "Gap Analysis:Calculator" page is open in the
// same editor, its current ticks decide instead, so unticking a method
// there narrows this list as soon as this page is shown again.
#include "core/PensionTypes.h"
#include "shell/forms/SetupBaseForm.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class TCurrencyEdit;
class TDateEdit;
class TDefaultSetup;
class TImageComboBox;
class TSpinEdit;

class TfrmSetupDefaults : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupDefaults(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Default Values"); }
    static bool ClassRequiresDB() { return false; }
    static constexpr int HelpContext = 45000;

    void LoadSettings() override;
    void SaveSettings() override;
    // Rebuilds the payout-method list when the offered methods changed.
    void ActivatePage() override;

    // The federal filing statuses "Federal Status" offers; the active year
    // of the federal withholding table unless a test gives others. With
    // none the item is disabled and the stored status is kept.
    void SetFederalStatuses(const QStringList& aStatuses);

private:
    TRetirePayoutMethodSet OfferedPayoutMethods() const;
    void FillPayoutMethods(const TRetirePayoutMethodSet& aMethods);
    void UpdateLifeExpectItems();

    TDefaultSetup* FConfig = nullptr;
    int FLoading = 0;
    bool FFederalStatusesFilled = false;
    std::optional<TRetirePayoutMethodSet> FListedPayoutMethods;
    TDateEdit* dteDOB = nullptr;
    TImageComboBox* icbRetireMonth = nullptr;
    TImageComboBox* icbLifeExpectMethod = nullptr;
    TCurrencyEdit* curLifeExpectAge = nullptr;
    TCurrencyEdit* curLifeExpectAddYears = nullptr;
    TCurrencyEdit* curLifeExpectPercent = nullptr;
    TImageComboBox* icbPayoutMethod = nullptr;
    TCurrencyEdit* curFed1040Deduct = nullptr;
    QComboBox* cbFedStatus = nullptr;
    std::array<TCurrencyEdit*, 5> FTSPRates{};
};

// Start-up: the page in the settings editor.
void RegisterSetupDefaults();
