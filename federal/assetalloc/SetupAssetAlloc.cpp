#include "federal/assetalloc/SetupAssetAlloc.h"

#include "core/ConfigFields.h"
#include "core/types/IniFiles.h"
#include "federal/assetalloc/dmAllocationData.h"

namespace {

const QString Section = QStringLiteral("AssetAlloc");

}   // namespace

TAssetAllocConfig::TAssetAllocConfig(TMemIniFile* aIF) : TBaseConfig(aIF) {}

void TAssetAllocConfig::LoadSettings(TMemIniFile& aINIFile)
{
    const TConfigFields fields = {
        {Section, QStringLiteral("Method"), FQuestionnaireMethod, aaqmSingleQuestion, aaqmAllQuestions},
        {Section, QStringLiteral("DefaultQuestionnaire"), FDefaultQuestionnaireID,
         [] { return GetAssetAllocateDM().DefaultQuestionnaireID(); }},
        {Section, QStringLiteral("ShowQuestionScore"), FShowAnswersScore, false},
    };
    fields.Load(aINIFile);
}

void TAssetAllocConfig::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteInteger(Section, QStringLiteral("Method"), FQuestionnaireMethod);
    aINIFile.WriteInteger(Section, QStringLiteral("DefaultQuestionnaire"), FDefaultQuestionnaireID);
    aINIFile.WriteBool(Section, QStringLiteral("ShowQuestionScore"), FShowAnswersScore);
}

int TAssetAllocConfig::DefaultQuestionnaireID()
{
    if (FDefaultQuestionnaireID == 0 && !FFallbackTried)
    {
        FFallbackTried = true;
        try
        {
            TQuestionnaireNames names;
            GetAssetAllocateDM().GetQuestionnaireList(names);
            if (!names.IsEmpty())
                FDefaultQuestionnaireID = names.First()->ID;
        }
        catch (const Exception&)
        {
            // The database could not be read: the stored value stands.
        }
    }
    return FDefaultQuestionnaireID;
}

TSettingsRegistration AssetAllocSettingsRegistration()
{
    return {QStringLiteral("AssetAlloc"), ConfigClassOf<TAssetAllocConfig>()};
}
