#include "federal/assetalloc/SetupAssetAlloc.h"

#include "core/ConfigFields.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "federal/assetalloc/dmAllocationData.h"
#include "platform/trace/Trace.h"

#include <limits>

namespace {

const QString Section = QStringLiteral("AssetAlloc");

}   // namespace

TAssetAllocConfig::TAssetAllocConfig(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TAssetAllocConfig::~TAssetAllocConfig() = default;

TdmAssetAllocate& TAssetAllocConfig::DataModule()
{
    if (!FDataModule)
    {
        try
        {
            FDataModule = std::make_unique<TdmAssetAllocate>();
        }
        catch (const Exception& e)
        {
            if (TracingOn)
            {
                TTrace::Instance().SendError(QStringLiteral("Exception creating asset allocation database connection"));
                TTrace::Instance().SendError(e.Message());
            }
            throw;
        }
    }
    return *FDataModule;
}

void TAssetAllocConfig::LoadSettings(TMemIniFile& aINIFile)
{
    // Without a stored default the database's default counts; it is read
    // when first asked for, so that logging in does not wait for (or report
    // on) the asset-allocation database.
    // A value that is no number counts as absent.
    const QString key = QStringLiteral("DefaultQuestionnaire");
    FDefaultFromDatabase =
        aINIFile.ReadInteger(Section, key, std::numeric_limits<int>::min()) == std::numeric_limits<int>::min() &&
        aINIFile.ReadInteger(Section, key, std::numeric_limits<int>::max()) == std::numeric_limits<int>::max();
    FFallbackTried = false;
    const TConfigFields fields = {
        {Section, QStringLiteral("Method"), FQuestionnaireMethod, aaqmSingleQuestion, aaqmAllQuestions},
        {Section, QStringLiteral("DefaultQuestionnaire"), FDefaultQuestionnaireID,
         [this] { return FDefaultFromDatabase ? 0 : FDefaultQuestionnaireID; }},
        {Section, QStringLiteral("ShowQuestionScore"), FShowAnswersScore, false},
    };
    fields.Load(aINIFile);
    if (FDefaultFromDatabase)
        FDefaultQuestionnaireID = 0;
}

void TAssetAllocConfig::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteInteger(Section, QStringLiteral("Method"), FQuestionnaireMethod);
    // A default not yet taken from the database stays absent, and so reads
    // as the database's default again.
    if (FDefaultFromDatabase)
        aINIFile.DeleteKey(Section, QStringLiteral("DefaultQuestionnaire"));
    else
        aINIFile.WriteInteger(Section, QStringLiteral("DefaultQuestionnaire"), FDefaultQuestionnaireID);
    aINIFile.WriteBool(Section, QStringLiteral("ShowQuestionScore"), FShowAnswersScore);
}

void TAssetAllocConfig::SetDefaultQuestionnaireID(int aValue)
{
    FDefaultQuestionnaireID = aValue;
    FDefaultFromDatabase = false;
}

int TAssetAllocConfig::DefaultQuestionnaireID()
{
    if (FDefaultFromDatabase)
    {
        FDefaultFromDatabase = false;
        FDefaultQuestionnaireID = DataModule().DefaultQuestionnaireID();
    }
    if (FDefaultQuestionnaireID == 0 && !FFallbackTried)
    {
        FFallbackTried = true;
        try
        {
            TQuestionnaireNames names;
            DataModule().GetQuestionnaireList(names);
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
