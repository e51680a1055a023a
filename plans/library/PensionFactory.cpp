#include "plans/library/PensionFactory.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/DataTemplates.h"
#include "plans/library/PlanTextReader.h"
#include "plans/model/PensionPlan.h"

#include <optional>

using namespace Qt::StringLiterals;

TPensionFactory::TPensionFactory() : FTemplates(std::make_unique<TDataTemplates>()) {}

TPensionFactory::~TPensionFactory() = default;

void TPensionFactory::SetPensionLoader(TPensionLoader aLoader)
{
    FPensionLoader = std::move(aLoader);
}

std::unique_ptr<TPensionPlan> TPensionFactory::CreatePension(int aPlanID) const
{
    TMemIniFile text;
    LoadPlanText(aPlanID, text);
    return CreatePension(aPlanID, text);
}

std::unique_ptr<TPensionPlan> TPensionFactory::CreatePension(int aPlanID, const TCustomIniFile& aIniFile) const
{
    std::unique_ptr<TPensionPlan> plan;
    switch (aIniFile.ReadInteger(u"Main"_s, u"PlanType"_s, 0))
    {
    case pptDB: plan = std::make_unique<TDBPlan>(); break;
    case pptDC: plan = std::make_unique<TDCPlan>(); break;
    default: plan = std::make_unique<TPensionPlan>();
    }
    plan->SetPlanID(aPlanID);
    if (plan->PlanType() == pptNone)
    {
        ReadPlanTextCommon(aIniFile, *plan);
        return plan;
    }

    // Messages name the plan as its text does; the redirected texts are
    // fetched first, so a loader's failure passes unchanged.
    const QString name = aIniFile.ReadString(u"Main"_s, u"PlanName"_s, QString());
    const TRedirectedText scripts(*this, aIniFile, u"CustomCalcs"_s, aPlanID, name);
    // Options and terms belong to defined-benefit plans only.
    const bool isDB = plan->PlanType() == pptDB;
    const std::optional<TRedirectedText> options =
        isDB ? std::make_optional<TRedirectedText>(*this, aIniFile, u"Options"_s, aPlanID, name) : std::nullopt;
    const std::optional<TRedirectedText> terms =
        isDB ? std::make_optional<TRedirectedText>(*this, aIniFile, u"DBTerminology"_s, aPlanID, name) : std::nullopt;
    const TPlanTexts texts{aIniFile, scripts.Text(), options ? options->Text() : aIniFile,
                           terms ? terms->Text() : aIniFile};
    try
    {
        ReadPlanText(texts, *plan);
    }
    catch (const Exception& e)
    {
        throw ERetirePlanException(
            u"Unable to load pension \"%1\" (%2): %3"_s.arg(name, QString::number(aPlanID), e.Message()));
    }
    plan->InitializePlan();
    return plan;
}

void TPensionFactory::LoadPlanText(int aPlanID, TMemIniFile& aIniFile) const
{
    if (!FPensionLoader)
        throw ERetirePlanException(u"Unable to load pension, pension loader not defined"_s);
    aIniFile.Clear();
    FPensionLoader(aPlanID, aIniFile);
}

void TPensionFactory::LoadLookupTables(const TCustomIniFile& aIniFile, const QString& aSection,
                                       TCustomCalcLookupTables& aTables)
{
    ::LoadLookupTables(aIniFile, aSection, aTables);
}

TRedirectedText::TRedirectedText(const TPensionFactory& aFactory, const TCustomIniFile& aMainText,
                                 const QString& aSection, int aPlanID, const QString& aPlanName)
    : FRedirectID(aMainText.ReadInteger(aSection, u"RedirectID"_s, 0)), FText(&aMainText)
{
    if (FRedirectID == 0)
        return;
    // Only one step is ever taken, so the one text a redirect can return to
    // is the plan's own.
    if (FRedirectID == aPlanID)
        throw ERetirePlanException(
            u"Unable to load pension \"%1\" (%2): its \"%3\" section redirects to plan %4, which is already being loaded"_s
                .arg(aPlanName, QString::number(aPlanID), aSection, QString::number(FRedirectID)));
    FLoaded = std::make_unique<TMemIniFile>();
    aFactory.LoadPlanText(FRedirectID, *FLoaded);
    FText = FLoaded.get();
}

TRedirectedText::~TRedirectedText() = default;
