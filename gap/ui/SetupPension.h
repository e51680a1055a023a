#pragma once
// The settings page "Gap Analysis:Calculator": the options of the gap
// settings ("PENSION_CONFIG") that the Duruz Edi window and its input
// frames use: the payout methods offered for accounts with cash balances,
// whether contribution limits grow with inflation, whether the COLA before
// and during retirement may differ, two input-frame display options and
// whether RMDs are illustrated from 401(k) Roth accounts.
//
// Saving reports each option that changed to the open calculators through
// the page's change event (scdIndexContribLimit, scdQuickGapInflationMethod,
// sdcQuickGapDBFields, scdRetireDist); ticking or unticking a payout method
// reports scdRetirePayoutMethods at once, so that the "Default Values" page
// of the same editor narrows its payout list before anything is saved. The
// page writes nothing to the settings text itself.
#include "core/PensionTypes.h"
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class TCheckListBox;
class TLayoutGroup;
class TPensionConfig;

class TfrmSetupPension : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupPension(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Calculator"); }
    static bool ClassRequiresDB() { return false; }
    static constexpr int HelpContext = 1151;

    void LoadSettings() override;
    void SaveSettings() override;

    // The methods the list allows now: the ticked ones, or every listed
    // method when none is ticked.
    TRetirePayoutMethodSet RetirePayoutMethods() const;

private:
    void UpdateControls();
    void PayoutMethodChecked();

    TPensionConfig* FConfig = nullptr;
    int FLoading = 0;
    QCheckBox* chkQG2COLAs = nullptr;
    QCheckBox* chkDBAlwaysShowAddFundsYOSPrompts = nullptr;
    QCheckBox* chkAlwaysShowCashActPayoutStartMethod = nullptr;
    QCheckBox* chkIndexAnnualLimits = nullptr;
    TCheckListBox* clbxPayoutMethods = nullptr;
    TLayoutGroup* lgPayoutMethodWarning = nullptr;
    QCheckBox* chkRMDsFrom401kRoth = nullptr;
    QCheckBox* chkHideDisabledPages = nullptr;
    QCheckBox* chkAllowGlidePaths = nullptr;
};

// Start-up: the page in the settings editor.
void RegisterSetupPension();
