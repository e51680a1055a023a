#include "plans/library/PensionFactory.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/DataTemplates.h"

using namespace Qt::StringLiterals;

TPensionFactory::TPensionFactory() : FTemplates(std::make_unique<TDataTemplates>()) {}

TPensionFactory::~TPensionFactory() = default;

void TPensionFactory::SetPensionLoader(TPensionLoader aLoader)
{
    FPensionLoader = std::move(aLoader);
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
                .arg(aPlanName)
                .arg(aPlanID)
                .arg(aSection)
                .arg(FRedirectID));
    FLoaded = std::make_unique<TMemIniFile>();
    aFactory.LoadPlanText(FRedirectID, *FLoaded);
    FText = FLoaded.get();
}

TRedirectedText::~TRedirectedText() = default;
