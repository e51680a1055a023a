#pragma once
// The asset-allocation settings of an agent (key "AssetAlloc", section
// "AssetAlloc" of the agent's settings text): the questionnaire the
// calculator opens by default, whether questions are put one per page or
// all on one page, and whether each answer's score is shown.
//
//   "Method"                0 one question per page, 1 all on one page;
//                           other values read as 0
//   "DefaultQuestionnaire"  a questionnaire ID; when absent, the database's
//                           default questionnaire (-1 when it has none),
//                           read when first asked for
//   "ShowQuestionScore"     Boolean, default off
//
// The database's default is read through the asset-allocation data module
// (dmAllocationData.h) when the default is first asked for, not at login:
// the settings make their module and open its connection then, once per
// session, and keep it for the settings page's list.
#include "core/Config.h"
#include "core/ConfigRegistration.h"

#include <memory>

class TdmAssetAllocate;

enum TAAQuestionnaireMethod
{
    aaqmSingleQuestion = 0,   // one question per page
    aaqmAllQuestions = 1      // all questions on the same page
};

class TAssetAllocConfig : public TBaseConfig
{
public:
    explicit TAssetAllocConfig(TMemIniFile* aIF);
    ~TAssetAllocConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    // Writes the stored default as it is, without the getter's fallback.
    void SaveSettings(TMemIniFile& aINIFile) override;

    TAAQuestionnaireMethod QuestionnaireMethod() const { return FQuestionnaireMethod; }
    void SetQuestionnaireMethod(TAAQuestionnaireMethod aValue) { FQuestionnaireMethod = aValue; }
    // A stored 0 falls back, once, to the first questionnaire of the
    // database's list (sorted by name); -1 means no default and gets no
    // fallback. The fallback counts as tried also when the list could not
    // be read.
    int DefaultQuestionnaireID();
    void SetDefaultQuestionnaireID(int aValue);
    // The stored value, without the fallbacks (0 while the database's
    // default has not been read).
    int StoredDefaultQuestionnaireID() const { return FDefaultQuestionnaireID; }
    bool ShowAnswersScore() const { return FShowAnswersScore; }
    void SetShowAnswersScore(bool aValue) { FShowAnswersScore = aValue; }

    // The asset-allocation database's module, made (and its connection
    // opened, a failure reported once) when first asked for; it lives as
    // long as these settings.
    TdmAssetAllocate& DataModule();

private:
    std::unique_ptr<TdmAssetAllocate> FDataModule;
    TAAQuestionnaireMethod FQuestionnaireMethod = aaqmSingleQuestion;
    int FDefaultQuestionnaireID = 0;
    bool FShowAnswersScore = false;
    bool FFallbackTried = false;
    // No stored default: the database's default is taken when first asked.
    bool FDefaultFromDatabase = false;
};

// The registration of "AssetAlloc" for RegisterSettingsClasses.
TSettingsRegistration AssetAllocSettingsRegistration();
