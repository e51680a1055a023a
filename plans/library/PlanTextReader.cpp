#include "plans/library/PlanTextReader.h"

#include "core/types/IniFiles.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/CustomPensionCalc.h"
#include "plans/FundTypes.h"
#include "plans/PromptCustomDefine.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/custom/CustomCalcIncludes.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/PlanText.h"
#include "plans/library/PlanTextDB.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/DBRuleHelpers.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/Scripter.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace {

const QString CustomCalcsSection = u"CustomCalcs"_s;
const QString CustomFormSection = u"CustomPensionForm"_s;
const QString OptionsSection = u"Options"_s;
const QString PrimarySection = u"PrimaryOption"_s;

// The texts of every script the plan carries, for the derived settings.
QStringList PlanScriptTexts(const TPensionPlan& aPlan)
{
    QStringList texts;
    const TCustomPensionCalcMgr& calcs = aPlan.CustomPensionCalcs();
    for (int i = 0; i < calcs.ScriptCount(); ++i)
        texts << calcs.ByIndex(i)->Scripter().SourceCode();
    texts << JoinTextLines(aPlan.Custom().GUIScript);
    if (const auto* db = dynamic_cast<const TDBPlan*>(&aPlan))
    {
        texts << db->PrimaryOption().TMSScript();
        for (const TDBPlanOption* option : db->Options())
            texts << option->TMSScript();
    }
    return texts;
}

// An option script: decoded, the option includes expanded and their line
// mapping kept with the option.
void ReadOptionScript(const TCustomIniFile& aIni, const QString& aSection, const TCustomCalctIncludces& aIncludes,
                      TDBPlanBaseOption& aOption)
{
    QString script = ReadPlanTextEncoded(aIni, aSection, u"TMSScript"_s);
    aOption.ScriptLineAdjs().Clear();
    if (aIncludes.HasIncludes())
        aIncludes.ParseScript(script, &aOption.ScriptLineAdjs());
    aOption.SetTMSScript(script);
}

void ReadPrimaryOption(const TPlanTexts& aTexts, const TCustomCalctIncludces& aIncludes, TPrimaryOption& aOption)
{
    const TCustomIniFile& ini = aTexts.Options;
    const QString name = ini.ReadString(PrimarySection, u"Name"_s, QString());
    aOption.SetName(RemovePlanNameTag(name));
    aOption.SetFullName(aOption.Name());
    const QString shortName = ini.ReadString(PrimarySection, u"ShortName"_s, QString());
    aOption.SetShortName(shortName.isEmpty() ? OptionShortNameFrom(name) : RemovePlanNameTag(shortName));
    aOption.SetDescription(ReadPlanTextEncoded(ini, PrimarySection, u"Description"_s));
    aOption.SetGuaranteeCount(aTexts.Main.ReadInteger(PrimarySection, u"GuaranteeCount"_s, 0));
    aOption.SetSpousePercent(ini.ReadFloat(PrimarySection, u"SpousePercent"_s, 0));
    aOption.SpouseBenefitLoss =
        EnumOrFirst(ini.ReadInteger(PrimarySection, u"SpouseBenefitLostMethod"_s, 0), DBSpouseBenefitLostMethodNames());
    aOption.SpouseBenefitLossNotes.Items =
        SplitTextLines(ReadPlanTextEncoded(ini, PrimarySection, u"SpouseBenefitLostDescrip"_s));
    aOption.SetScripted(ini.ReadBool(PrimarySection, u"OptionScripted"_s, false));
    if (aOption.Scripted())
        ReadOptionScript(ini, PrimarySection, aIncludes, aOption);
}

// "Option" + k, k from 1. An invisible option is skipped but keeps its
// number. The option table sits in the same section; an option whose
// section has no table keys has an empty table.
void ReadOption(const TCustomIniFile& aIni, int aNumber, const TCustomCalctIncludces& aIncludes, TDBPlan& aPlan)
{
    const QString section = PlanTextListItem(u"Option"_s, aNumber - 1, ptlnFromOne);
    if (!aIni.ReadBool(section, u"Visible"_s, true))
        return;
    const QString fullName = aIni.ReadString(section, u"Name"_s, u"none"_s);
    const bool scripted = aIni.ReadBool(section, u"OptionScripted"_s, false);
    TDBPlanOption* option = aPlan.Options().Add(
        &aPlan, &aPlan.Options(), aIni.ReadInteger(section, u"OptionID"_s, aNumber),
        aIni.ReadInteger(section, u"Order"_s, aNumber - 1), RemovePlanNameTag(fullName), nullptr,
        aIni.ReadFloat(section, u"ClientPercent"_s, 0), aIni.ReadFloat(section, u"SpousePercent"_s, 0),
        static_cast<TDBSpousePercentMethod>(ReadPlanTextRange(aIni, section, u"SpousePercentMethod"_s, 0, 0, 1)),
        aIni.ReadInteger(section, u"GuaranteeCount"_s, 0), scripted);
    option->SetFullName(fullName);
    option->SetDescription(ReadPlanTextEncoded(aIni, section, u"Description"_s, u"none"_s));
    const QString shortName = aIni.ReadString(section, u"ShortName"_s, QString());
    option->SetShortName(shortName.isEmpty() ? OptionShortNameFrom(fullName) : RemovePlanNameTag(shortName));
    if (scripted)
    {
        ReadOptionScript(aIni, section, aIncludes, *option);
        option->EditPrimaryPercent = aIni.ReadBool(section, u"EditPrimaryPercent"_s, false);
        option->EditClientPercent = aIni.ReadBool(section, u"EditClientPercent"_s, false);
        option->EditSpousePercent = aIni.ReadBool(section, u"EditSpousePercent"_s, false);
        option->EditSpouseDollar = aIni.ReadBool(section, u"EditSpouseDollar"_s, false);
        option->MinCustomSpousePercent = aIni.ReadFloat(section, u"MinSpousePercent"_s, 100);
        option->MaxCustomSpousePercent = aIni.ReadFloat(section, u"MaxSpousePercent"_s, 100);
    }
    if (aIni.ValueExists(section, u"VERSION"_s) || aIni.ValueExists(section, u"ClientAges"_s))
        option->Table().LoadFromINIFile(aIni, section);
}

void ReadOptions(const TPlanTexts& aTexts, TDBPlan& aPlan)
{
    const TCustomIniFile& main = aTexts.Main;
    TDBPlanOptions& options = aPlan.Options();
    options.PopupTextMethod =
        EnumOrFirst(main.ReadInteger(OptionsSection, u"PopupTextOption"_s, 0), DBPopupOptionTextNames());
    options.CustomPopupText = main.ReadString(OptionsSection, u"CustomPopupText"_s, QString());
    options.CalcsUsePercentOfPrimary = main.ReadBool(OptionsSection, u"CalcBasedOnPercentOfPrimary"_s, true);
    options.InterpolateAgeMethod = EnumOrFirst(main.ReadInteger(OptionsSection, u"OptionInterpolateMethod"_s, 0),
                                               DBOptionTableInterpolateMethodNames());
    options.NumDecSurvivorPercent = main.ReadInteger(OptionsSection, u"SurvivorPercentDecPlances"_s, 4);
    options.NumDecOptionGrid = options.NumDecSurvivorPercent;

    TCustomCalctIncludces includes(u"CustomOptionIncludes"_s);
    includes.LoadFromINIFile(aTexts.Options);
    ReadPrimaryOption(aTexts, includes, aPlan.PrimaryOption());

    options.Clear();
    const int count = ReadItemCount(aTexts.Options, OptionsSection, u"Count"_s, 0);
    for (int k = 1; k <= count; ++k)
        ReadOption(aTexts.Options, k, includes, aPlan);

    static const QString defaults = u"DefaultOptions"_s;
    aPlan.DefaultOptions.clear();
    const int defaultCount = ReadItemCount(aTexts.Options, defaults, u"Count"_s, 0);
    for (int n = 0; n < defaultCount; ++n)
    {
        const QString name =
            aTexts.Options.ReadString(defaults, PlanTextListItem(u"Name"_s, n, ptlnUnderscore), QString()).trimmed();
        if (name.isEmpty())
            continue;
        if (options.IndexByFullName(name) >= 0 ||
            name.compare(aPlan.PrimaryOption().FullName(), Qt::CaseInsensitive) == 0)
            aPlan.DefaultOptions << name;
    }
}

void ReadPrinting(const TCustomIniFile& aIni, TDBPrintingCfg& aPrinting)
{
    static const QString head = u"PensionReportCfg"_s;
    aPrinting.Active = aIni.ReadBool(head, u"Active"_s, false);
    if (aPrinting.Active)
    {
        for (int item = 0; item < DB_PRINT_ITEM_COUNT; ++item)
        {
            const QString section = head + u'_' + DBPrintItemName(static_cast<TDBPrintItem>(item));
            TDBPrintItemCfg& cfg = aPrinting.Items(item);
            cfg.PrintOption =
                static_cast<TDBPrintItemOption>(ReadPlanTextRange(aIni, section, u"PrintOption"_s, 0, 0, 2));
            if (cfg.PrintOption == prioCustomText)
                cfg.CustomText = ReadPlanTextEncoded(aIni, section, u"CustomText"_s);
        }
    }
    aPrinting.CustomItems.Clear();
    static const QString items = u"CustomItems"_s;
    const int count = ReadItemCount(aIni, items, u"Count"_s, 0);
    for (int n = 0; n < count; ++n)
    {
        const QString section = PlanTextListItem(u"CustomItem"_s, n, ptlnUnderscore);
        if (ReadPlanTextRange(aIni, section, u"PrintOption"_s, 0, 0, 2) == prioDoNotPrint)
            continue;
        const int indent = aIni.ReadInteger(section, u"ItemIndent"_s, 2);
        aPrinting.CustomItems.Add(
            static_cast<TPensionCustomItemType>(ReadPlanTextRange(aIni, section, u"CustomItemType"_s, 0, 0, 2)),
            indent >= 0 && indent <= 2 ? indent : 2, ReadPlanTextEncoded(aIni, section, u"CustomText"_s));
    }
}

void ReadTerms(const TCustomIniFile& aIni, TDBTerms& aTerms)
{
    aTerms.Clear();
    for (int term = dbptPrimaryOption; term <= dbptAgeYOSRequirement; ++term)
    {
        const QString section = PlanTextListItem(u"DBTerminology"_s, term, ptlnUnderscore);
        if (!aIni.ReadBool(section, u"Override"_s, false))
            continue;
        const QString newTerm = aIni.ReadString(section, u"NewTerm"_s, QString());
        if (!newTerm.isEmpty())
            aTerms.Add(static_cast<TDBPlanTerminology>(term), newTerm,
                       aIni.ReadString(section, u"NewAbbr"_s, QString()));
    }
}

void ReadDeferredRetire(const TCustomIniFile& aIni, TDBPlanDeferredRetire& aDeferred)
{
    static const QString section = u"DeferredRetirement"_s;
    aDeferred.PlanAllows = aIni.ReadBool(section, u"Allow"_s, true);
    // The newer key wins whenever it is there, even empty (which reads 0).
    const QString key =
        aIni.ValueExists(section, u"TimingCalcCrediting"_s) ? u"TimingCalcCrediting"_s : u"CalcsOccur"_s;
    aDeferred.CalcsOccur = static_cast<TDBDeferredRetireCalcsOccur>(ReadPlanTextRange(aIni, section, key, 0, 0, 1));
    aDeferred.UserSelectsCalcTimeForSeparationBefore =
        aIni.ReadBool(section, u"UserSelectsCalcTimeForSeparationBefore"_s, true);
}

// What depends on the scripts once every section is read.
void SetDerivedSettings(const TCustomIniFile& aMain, TPensionPlan& aPlan)
{
    const QStringList scripts = PlanScriptTexts(aPlan);
    aPlan.SetScriptsYOSEndDate(PlanScriptsMention(scripts, u".ScriptedYOSEndDate"_s));
    if (auto* db = dynamic_cast<TDBPlan*>(&aPlan))
        db->Crediting().ScriptAllowsDateYOSMethod =
            PlanScriptsMention(scripts, u".DOE"_s)
                ? aMain.ReadBool(u"Crediting"_s, u"ScriptAllowsDateYOSMethod"_s, false)
                : true;
}

}   // namespace

void ReadPlanTextCommon(const TCustomIniFile& aMain, TPensionPlan& aPlan)
{
    static const QString main = u"Main"_s;
    const QString name = aMain.ReadString(main, u"PlanName"_s, QString());
    aPlan.SetPlanName(name);
    const QString shortName = aMain.ReadString(main, u"PlanShortName"_s, QString());
    aPlan.SetPlanShortName(shortName.isEmpty() ? PlanShortNameFrom(name) : shortName);
    aPlan.SetPlanCountry(EnumOrFirst(aMain.ReadInteger(main, u"PlanCountry"_s, 0), PensionPlanCountryNames()));
    aPlan.SetPlanCategory(EnumOrFirst(aMain.ReadInteger(main, u"PlanCategory"_s, 0), PensionPlanCategoryNames()));
    aPlan.SetStateID(aMain.ReadInteger(main, u"StateID"_s, 0));

    static const QString group = u"PlanGroup"_s;
    aPlan.SetPrimaryGroupID(aMain.ReadInteger(group, u"PrimaryID"_s, 0));
    aPlan.SetSecondaryGroupID(aMain.ReadInteger(group, u"SecondaryID"_s, 0));
    aPlan.SetTertiaryGroupID(aMain.ReadInteger(group, u"TertiaryID"_s, 0));
    aPlan.SetGroupName(aMain.ReadString(group, u"Name"_s, QString()));

    static const QString config = u"Config"_s;
    aPlan.SetDOEStarting(aMain.ReadBool(config, u"HasDOEStart"_s, false) ? aMain.ReadInteger(config, u"DOEStart"_s, -1)
                                                                         : -1);
    aPlan.SetDOEEnding(aMain.ReadBool(config, u"HasDOEEnd"_s, false) ? aMain.ReadInteger(config, u"DOEEnd"_s, -1) : -1);
    aPlan.SetYOSMethod(static_cast<TPensionYOSMethod>(ReadPlanTextRange(aMain, config, u"YOSMethod"_s, 0, 0, 1)));

    aPlan.SetRedirectedID(aMain.ReadInteger(CustomCalcsSection, u"RedirectID"_s, 0));
}

void ReadPlanTextScriptSections(const TCustomIniFile& aScripts, TPensionPlan& aPlan)
{
    TCustomCalctIncludces includes(u"CustomCalcIncludes"_s);
    includes.LoadFromINIFile(aScripts);
    TCustomPensionCalcMgr& calcs = aPlan.CustomPensionCalcs();
    for (TPlanTextScript& script : ReadPlanTextScripts(aScripts))
    {
        TScriptLineAdjs adjs;
        if (includes.HasIncludes())
            includes.ParseScript(script.Script, &adjs);
        QByteArray bytes = script.Script.toUtf8();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        if (TCustomPensionCalc* calc = calcs.AddCalc(script.CalcType, true, &stream))
            calc->ScriptLineAdjs().Assign(adjs);
    }

    LoadLookupTables(aScripts, u"PensionLookupTables"_s, calcs.LookupTables());

    TCustomPromptDefMgr& form = aPlan.Custom();
    if (aScripts.ReadBool(CustomFormSection, u"Active"_s, false))
        form.LoadFromINIFile(aScripts);
    form.GroupCaption = aScripts.ReadString(CustomFormSection, u"Prompt"_s, QString()).trimmed();
    if (form.ShowGroupCaption && form.GroupCaption.isEmpty() && !form.PromptDefs.AllPromptsHaveGroups())
        form.GroupCaption = u"Custom Plan Data"_s;
}

void ReadDCPlanText(const TCustomIniFile& aMain, TDCPlan& aPlan)
{
    aPlan.SetFundClass(T401kFund::ClassRef());
    aPlan.SetAllowCustomNaming(aMain.ReadBool(u"Plan"_s, u"AllowCustomNaming"_s, false));
    ReadDCPlanEEContrib(aMain, aPlan.EEContrib());
    ReadDCPlanERContrib(aMain, aPlan.ERContrib());
    const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
    TBaseRetireFundTypeClass limits = classes.GetByID(ReadDCPlanLimitsFundType(aMain, T401kFund::ClassRef()->ID()));
    aPlan.ContribLimits().SetFundClass(limits ? limits : classes.DefaultFundClass());
}

void ReadDBPlanText(const TPlanTexts& aTexts, TDBPlan& aPlan)
{
    const TCustomIniFile& main = aTexts.Main;
    const bool lumpSum = main.ReadBool(CustomCalcsSection, u"RetireLumpSum"_s, false);
    aPlan.SetHasRetireActBalance(lumpSum);
    TDBPlanCashAct& cash = aPlan.CashAct();
    cash.Name = main.ReadString(CustomCalcsSection, u"AccountName"_s,
                                main.ReadString(CustomFormSection, u"Prompt"_s, QString()));
    cash.ShowRetireBalanceInReport = main.ReadBool(CustomCalcsSection, u"ShowRetireBalanceInReports"_s, true);
    cash.HasAccum = main.ReadBool(CustomCalcsSection, u"CashActHasAccum"_s, false);
    cash.ShowLumpSumPayoutOptions = main.ReadBool(CustomCalcsSection, u"ShowLumpSumPayoutOptions"_s, lumpSum);

    static const QString lumpSection = u"RetireLumpSum"_s;
    aPlan.ReductionPrompt().SetEnabled(main.ReadBool(lumpSection, u"ShowAnnuityReductionLine"_s, false));
    aPlan.ReductionPrompt().Text = main.ReadString(lumpSection, u"AnnuityReductionPrompt"_s, QString());

    aPlan.BenePackageAsIncome = main.ReadBool(u"EEContrib"_s, u"BenePkgAsIncome"_s, false);
    ReadDBPlanEEContrib(main, aPlan.EEContrib());

    static const QString config = u"Config"_s;
    aPlan.AllowAddCreditingYOS = main.ReadBool(config, u"AllowAddYOS"_s, true);
    aPlan.AllowAddQualifyingYOS = main.ReadBool(config, u"AllowAddQualifingYOS"_s, true);
    aPlan.AllowAddFunds = main.ReadBool(config, u"AllowAddFunds"_s, true);

    ReadCOLAIni(main, aPlan.COLA());
    ReadDeferredRetire(main, aPlan.DeferredRetire());
    // Whether the scripts mention ".DOE" is known once every script is
    // read; the flag is settled with the derived settings.
    ReadCreditingIni(main, aPlan.Crediting(), true);
    ReadRetireRulesIni(main, aPlan.EarlyRetire());
    ReadPlanTextScriptSections(aTexts.Scripts, aPlan);
    ReadOptions(aTexts, aPlan);
    ReadPrinting(main, aPlan.Printing());
    ReadTerms(aTexts.Terms, aPlan.Terms());
}

void ReadPlanText(const TPlanTexts& aTexts, TPensionPlan& aPlan)
{
    ReadPlanTextCommon(aTexts.Main, aPlan);
    if (auto* db = dynamic_cast<TDBPlan*>(&aPlan))
        ReadDBPlanText(aTexts, *db);
    else
    {
        if (auto* dc = dynamic_cast<TDCPlan*>(&aPlan))
            ReadDCPlanText(aTexts.Main, *dc);
        ReadPlanTextScriptSections(aTexts.Scripts, aPlan);
    }
    SetDerivedSettings(aTexts.Main, aPlan);
}

void ReadPlanText(const TCustomIniFile& aText, TPensionPlan& aPlan)
{
    ReadPlanText({aText, aText, aText, aText}, aPlan);
}
