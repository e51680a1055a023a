#pragma once
// The settings page "Asset Allocation": the questionnaire the asset
// allocation calculator opens by default, whether each answer's score is
// shown, and whether the questions are put one per page or all on one
// page (the "AssetAlloc" settings, federal/assetalloc/SetupAssetAlloc.h).
// The picker lists the questionnaires of the asset-allocation database;
// when the database cannot be read the page says that the list is
// unavailable and leaves the picker empty.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class TAssetAllocConfig;
class TImageComboBox;

class TfrmSetupAssetAlloc : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupAssetAlloc(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Asset Allocation"); }
    static constexpr int HelpContext = 1152;

    // Shows the settings; the picker is filled from the database's list
    // (by name) and its first item is chosen when the stored default is
    // not listed.
    void LoadSettings() override;
    // The picked questionnaire (-1 when none), the check box and the
    // method go back into the settings.
    void SaveSettings() override;

private:
    TAssetAllocConfig* FConfig = nullptr;

    TImageComboBox* icbDefaultQuestionnaire = nullptr;
    QLabel* lblListUnavailable = nullptr;
    QCheckBox* lcbShowQuestionScore = nullptr;
    QRadioButton* lrbSingleQuestion = nullptr;
    QRadioButton* lrbAllQuestions = nullptr;
};

// Registers the page with the settings editor (called from main() before
// the main routine).
void RegisterSetupAssetAlloc();
