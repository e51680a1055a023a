#include "plans/accounts/DBActOptions.h"

#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using CentRounding::RoundToCents;

double DBRoundTo4(double aValue)
{
    return static_cast<double>(RoundHalfEven(static_cast<long double>(aValue) * 10000)) / 10000;
}

Currency DBDivorceReduction(const IDBActHost& aAct, Currency aValue)
{
    switch (aAct.DivorceReduceMethod())
    {
    case dbdrmPercentOfTotal: return RoundToCents(aValue.ToExtended() * aAct.DivorceFraction());
    case dbdrmMonthlyDollar: return std::min(aAct.DivorceReduceDollar(), aValue);
    case dbdrmPercentForYOS: {
        const double yos = aAct.CreditingYOS();
        if (yos <= 0)
            return Currency();
        const double share = std::min(1.0, aAct.DivorceMaritalYears() / yos);
        return RoundToCents(share * aValue.ToExtended() * aAct.DivorceFraction());
    }
    case dbdrmNone: break;
    }
    return Currency();
}

// ===================================================================== base option

TDBActBaseOption::TDBActBaseOption(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange,
                                   TDBPlanBaseOption* aPlanOption)
    : FDBAccount(aDBAccount), FPlanOption(aPlanOption), FOnChange(aOnChange),
      FAnnualIncomes(std::make_unique<TDoubleList>()),
      FMonthlyValues(std::make_unique<TActRetireMonths>(aDBAccount->RowsAccount(), TNotifyEvent()))
{
    if (const TDBPlanOption* alt = AltPlanOption(); alt && alt->EditSpousePercent)
        FSpousePercentEntry = alt->SpousePercent();
}

TDBActBaseOption::~TDBActBaseOption()
{
    script::ScriptObjects::Unregister(this);
}

TDBPlanOption* TDBActBaseOption::AltPlanOption() const
{
    return dynamic_cast<TDBPlanOption*>(FPlanOption);
}

bool TDBActBaseOption::IsPrimary() const
{
    return dynamic_cast<const TDBActPrimaryOption*>(this) != nullptr;
}

QString TDBActBaseOption::Name() const
{
    return FPlanOption->Name();
}

QString TDBActBaseOption::ShortName() const
{
    return FPlanOption->ShortName();
}

QByteArray TDBActBaseOption::Description() const
{
    return FPlanOption->Description();
}

QString TDBActBaseOption::DescriptionTxt() const
{
    return FPlanOption->DescriptionTxt();
}

bool TDBActBaseOption::HasScript(TDBOptionScriptedCalc aProc) const
{
    return FPlanOption->Scripted() && FPlanOption->ScriptedCalc(aProc);
}

bool TDBActBaseOption::HasMinActDist() const
{
    return HasScript(dboscCalcMinDist);
}

bool TDBActBaseOption::RunningOptionScript() const
{
    return FPlanOption->RunningScript();
}

bool TDBActBaseOption::RunningPlanScript() const
{
    return FDBAccount->DBPlan().CustomPensionCalcs().Calculating();
}

TDBActBaseOption* TDBActBaseOption::Primary() const
{
    const TDBActBaseOptions& options = FDBAccount->Options();
    return options.IsEmpty() ? const_cast<TDBActBaseOption*>(this) : options.First();
}

Currency TDBActBaseOption::PrimaryMonthlyValue() const
{
    return Primary()->FMonthlyValue;
}

void TDBActBaseOption::ChangedByAgent()
{
    FOnChange(this);
}

bool TDBActBaseOption::GetCustomized() const
{
    if (!FPercentOfPrimaryCalculated || !FMonthlyValueCalculated || !FClientValueCalculated ||
        !FClientPercentCalculated)
        return true;
    if (!FCalcSpouseDollar)
        return !GetEditSpouseDollar();
    if (!FCalcSpousePercent)
        return !GetEditSpousePercent();
    return false;
}

int TDBActBaseOption::GetCustomFlags() const
{
    int flags = 0;
    auto set = [&flags](bool aComputed, TDBOptionCustomFlag aBit) {
        if (!aComputed)
            flags |= 1 << aBit;
    };
    set(FPercentOfPrimaryCalculated, dbocfPercentOfPrimary);
    set(FMonthlyValueCalculated, dbocfMonthlyValue);
    set(FClientValueCalculated, dbocfClientValue);
    set(FClientPercentCalculated, dbocfClientPercent);
    set(FCalcSpouseDollar, dbocfSpouseDollar);
    set(FCalcSpousePercent, dbocfSpousePercent);
    return flags;
}

int TDBActBaseOption::CustomizedValues() const
{
    const int flags = GetCustomFlags();
    return (flags & ~3) | ((flags & 1) << 1) | ((flags & 2) >> 1);
}

void TDBActBaseOption::CalcValues()
{
    ResetRequests();
    IniScirpting();
    FTotalRetireDist = Currency();
}

void TDBActBaseOption::UpdateVisible()
{
    FVisible = !FScriptError;
}

void TDBActBaseOption::ClearCustomization()
{
    FMonthlyValueCalculated = true;
    FClientValueCalculated = true;
    FCalcSpouseDollar = true;
    FClientPercentCalculated = true;
    const TDBPlanOption* alt = AltPlanOption();
    FCalcSpousePercent = !(alt && alt->EditSpousePercent);
}

void TDBActBaseOption::AssignTo(TDBActBaseOption& aDest) const
{
    aDest.FAnnualIncomes->Assign(*FAnnualIncomes);
    aDest.FMonthlyValueCalculated = FMonthlyValueCalculated;
    aDest.FClientValueCalculated = FClientValueCalculated;
    aDest.FCalcSpouseDollar = FCalcSpouseDollar;
    aDest.FClientPercentCalculated = FClientPercentCalculated;
    aDest.FCalcSpousePercent = FCalcSpousePercent;
    aDest.FPercentOfPrimary = FPercentOfPrimary;
    aDest.FMonthlyValue = FMonthlyValue;
    aDest.FClientValue = FClientValue;
    aDest.FClientPercentEntry = FClientPercentEntry;
    aDest.FSpousePercentEntry = FSpousePercentEntry;
    aDest.FComputedSpouseValue = FComputedSpouseValue;
    aDest.FSpouseDollar = FSpouseDollar;
    aDest.FMonthlyValues->Assign(*FMonthlyValues);
    aDest.FMinActDist = FMinActDist;
    aDest.FTotalRetireDist = FTotalRetireDist;
}

// ---------------------------------------------------------------- values

Currency TDBActBaseOption::MonthlyValue()
{
    FDBAccount->UpdateIfDirty();
    return FMonthlyValue;
}

void TDBActBaseOption::SetMonthlyValue(Currency aValue)
{
    if (!FMonthlyValueCalculated && RunningPlanScript())
        return;
    FMonthlyValue = std::max(Currency(), RoundToCents(aValue.ToExtended()));
    FPreDivorceReductMonthlyValue = FMonthlyValue;
    if (FDBAccount->Calculating())
    {
        const TDBOptionScriptedCalc active = FPlanOption->ActiveProc();
        if (RunningOptionScript() && (active == dboscCalcMonthlyDollar || active == dboscAfterCalcOption))
            return;
        if (HasScript(dboscAfterCalcMonthly) && !RunningOptionScript())
            RunOptionScript(dboscAfterCalcMonthly);
        CalcSurvivorValues();
    }
    else if (!RunningOptionScript())
    {
        FPercentOfPrimaryCalculated = true;
        FMonthlyValueCalculated = false;
        ChangedByAgent();
    }
}

void TDBActBaseOption::SetAnnualValue(Currency aValue)
{
    SetMonthlyValue(RoundToCents(aValue.ToExtended() / 12));
}

Currency TDBActBaseOption::PreDivorceReductMonthlyValue()
{
    FDBAccount->UpdateIfDirty();
    return FPreDivorceReductMonthlyValue;
}

void TDBActBaseOption::SetPreDivorceReductMonthlyValue(Currency aValue)
{
    if (!RunningOptionScript())
        throw Exception(u"Unable to set Option's Pre-Divorce Reduction Monthly Value.  Script is not running"_s);
    FPreDivorceReductMonthlyValue = aValue;
}

Currency TDBActBaseOption::MonthlyDivorceReduct()
{
    FDBAccount->UpdateIfDirty();
    return FMonthlyDivorceReduct;
}

void TDBActBaseOption::SetMinActDist(Currency aValue)
{
    if (!RunningOptionScript())
        throw Exception(u"Unable to set Option's Minimum Account Distribution value.  Script is not running"_s);
    FMinActDist = RoundToCents(aValue.ToExtended());
}

Currency TDBActBaseOption::ClientValue()
{
    FDBAccount->UpdateIfDirty();
    return FClientValue;
}

void TDBActBaseOption::SetClientValue(Currency aValue)
{
    const bool byAgent = !RunningOptionScript() && !RunningPlanScript();
    if (byAgent)
    {
        FClientValueCalculated = false;
        FClientPercentCalculated = true;
    }
    FClientValue = aValue;
    if (byAgent)
        ChangedByAgent();
}

double TDBActBaseOption::ClientPercent() const
{
    if (!FClientPercentCalculated)
        return FClientPercentEntry;
    if (HasScript(dboscCalcClientPercent) || HasScript(dboscCalcClientDollar))
        return FScriptedClientPercent;
    const TDBPlanOption* alt = AltPlanOption();
    if (!alt)
        return 100;
    if (FClientValueCalculated)
        return alt->ClientPercent;
    if (FMonthlyValue <= Currency())
        return 0;
    return DBRoundTo4(FClientValue / FMonthlyValue * 100);
}

void TDBActBaseOption::SetClientPercent(double aValue)
{
    if (RunningOptionScript())
    {
        FScriptedClientPercent = aValue;
        return;
    }
    if (!FDBAccount->LoadingCustomValues())
    {
        FClientPercentCalculated = false;
        FClientValueCalculated = true;
    }
    FClientPercentEntry = aValue;
    ChangedByAgent();
}

double TDBActBaseOption::SpousePercent()
{
    if (!FCalcSpousePercent)
        return FSpousePercentEntry;
    if (HasScript(dboscCalcSpousePercent) && !RunningOptionScript())
        RunOptionScript(dboscCalcSpousePercent);
    return FCalcSpouseDollar ? FPlanOption->SpousePercent() : FSpousePercentEntry;
}

Currency TDBActBaseOption::SpouseValue()
{
    FDBAccount->UpdateIfDirty();
    return FCalcSpouseDollar ? FComputedSpouseValue : FSpouseDollar;
}

Currency TDBActBaseOption::MonthlyCost()
{
    FDBAccount->UpdateIfDirty();
    return PrimaryMonthlyValue() - FMonthlyValue;
}

bool TDBActBaseOption::IsHighestMonthlyValue()
{
    const Currency own = MonthlyValue();
    for (const TDBActBaseOption* option : FDBAccount->Options())
        if (option != this && option->FMonthlyValue > own)
            return false;
    return true;
}

// ---------------------------------------------------------------- script methods

Currency TDBActBaseOption::GetClientValueFromBothValue(Currency aMonthlyValue) const
{
    const double percent = ClientPercent();
    if (percent >= 0)
        return Currency(percent * 0.01 * aMonthlyValue);
    return PrimaryMonthlyValue();
}

Currency TDBActBaseOption::GetSpouseValueFromBothValue(Currency aMonthlyValue)
{
    const double percent = SpousePercent();
    if (percent >= 0)
        return RoundToCents(static_cast<long double>(percent) * aMonthlyValue.ToExtended() / 100);
    return PrimaryMonthlyValue();
}

void TDBActBaseOption::SetSpousePercent(double aValue, QString& aErrorMsg)
{
    aErrorMsg.clear();
    if (RunningOptionScript())
    {
        if (FCalcSpousePercent)
            FPlanOption->SetSpousePercent(aValue);
        else
            FSpousePercentEntry = aValue;
        return;
    }
    if (HasScript(dboscCalcSpouseDollar) || HasScript(dboscCalcSpousePercent))
        throw Exception(u"%1: %2: Setting spouse percent is scripted and cannot be assigned."_s.arg(
            FDBAccount->DBPlan().PlanName(), Name()));
    FCalcSpousePercent = false;
    FCalcSpouseDollar = true;
    double value = aValue;
    if (const TDBPlanOption* alt = AltPlanOption(); alt && alt->Scripted())
    {
        if (value > alt->MaxCustomSpousePercent)
        {
            value = alt->MaxCustomSpousePercent;
            aErrorMsg = u"The spouse's percent is above the maximum allowed value of %1. The percentage has been set "
                        "to the maximum value."_s.arg(FormatTrimmedPercent(value, 4));
        }
        else if (value < alt->MinCustomSpousePercent)
        {
            value = alt->MinCustomSpousePercent;
            aErrorMsg = u"The spouse's percent is below the minimum allowed value of %1. The percentage has been set "
                        "to the minimum value."_s.arg(FormatTrimmedPercent(value, 4));
        }
    }
    FSpousePercentEntry = value;
    ChangedByAgent();
}

void TDBActBaseOption::SetSpouseDollar(Currency aValue, QString& aErrorMsg)
{
    aErrorMsg.clear();
    if (RunningOptionScript())
    {
        FComputedSpouseValue = aValue;
        return;
    }
    if (HasScript(dboscCalcSpouseDollar) || HasScript(dboscCalcSpousePercent))
        throw Exception(u"%1: %2: Setting spouse dollar is scripted and cannot be assigned."_s.arg(
            FDBAccount->DBPlan().PlanName(), Name()));
    FCalcSpousePercent = true;
    FCalcSpouseDollar = false;
    const TDBPlanOption* alt = AltPlanOption();
    const TDBActBaseOption* base = alt && alt->SpousePercentMethod == dbspmUmodifiedOption ? Primary() : this;
    const Currency baseValue = base->FMonthlyValue;
    Currency value = aValue;
    if (baseValue <= Currency())
        value = Currency();
    else
    {
        const double minPercent = alt ? alt->MinCustomSpousePercent : 0;
        const double maxPercent = alt ? alt->MaxCustomSpousePercent : 0;
        const Currency min = RoundToCents(baseValue.ToExtended() * minPercent / 100);
        const Currency max = RoundToCents(baseValue.ToExtended() * maxPercent / 100);
        if (min < max && max > Currency() && value > max)
        {
            value = max;
            aErrorMsg = u"The spouse's income is above the maximum values of %1 (%2 of %3's income). The income has "
                        "been set to the maximum value."_s.arg(FormatCurrencyText(max.ToDouble(), 0),
                                                               FormatTrimmedPercent(maxPercent, 4), base->Name());
        }
        else if (value < min)
        {
            value = min;
            aErrorMsg = u"The spouse's income is below the minimum allowed value of %1. The income has been set to "
                        "the minimum value."_s.arg(FormatCurrencyText(min.ToDouble(), 0));
        }
    }
    FSpouseDollar = value;
    ChangedByAgent();
}

QString TDBActBaseOption::ClientPercentStr(const QString& aFormat) const
{
    if (IsPrimary())
        return FormatFloat(aFormat, 100);
    const double percent = ClientPercent();
    if (percent < 0)
        return FDBAccount->DBPlan().Options().PopupText();
    return FormatFloat(aFormat, percent);
}

QString TDBActBaseOption::SpousePercentStr(const QString& aFormat)
{
    const double percent = SpousePercent();
    if (percent < 0)
        return FDBAccount->DBPlan().Options().PopupText();
    return FormatFloat(aFormat, percent);
}

Currency TDBActBaseOption::MonthlyIncome(TRetireLivingStatus aLivingStatus)
{
    switch (aLivingStatus)
    {
    case rlsClientAlone: return ClientValue();
    case rlsSpouseAlone: return SpouseValue();
    case rlsBothAlive: break;
    }
    return MonthlyValue();
}

void TDBActBaseOption::ResetRequests()
{
    FMonthlyValues->Clear();
}

void TDBActBaseOption::UpdateAnnualValues()
{
    FAnnualIncomes->Clear();
    const TActRetireMonths& rows = *FMonthlyValues;
    for (int start = 1; start < rows.Count(); start += 12)
    {
        Currency sum;
        for (int i = start; i < std::min(start + 12, rows.Count()); ++i)
            sum += rows[i]->TotalDist();
        FAnnualIncomes->Add(sum.ToDouble());
    }
}

// ---------------------------------------------------------------- option scripts

void TDBActBaseOption::AddScriptErrorMessage()
{
    FDBAccount->AddMessage(rmtError, u"%1: %2"_s.arg(FDBAccount->DBPlan().PlanName(), FPlanOption->ScriptErrorMsg()));
}

void TDBActBaseOption::IniScirpting()
{
    if (!FPlanOption->Scripted())
        return;
    const bool first = !FPlanOption->ScripterInitialized();
    if (first)
        FPlanOption->InitScripter();
    script::TatScripter* scripter = FPlanOption->TMSScripter2();
    scripter->AddObject(u"Person"_s, script::ScriptObjects::Register(&FDBAccount->ActPerson(), u"TRetirePerson"_s));
    scripter->AddObject(
        u"Option"_s, script::ScriptObjects::Register(this, IsPrimary() ? u"TDBActPrimaryOption"_s : u"TDBActOption"_s));
    if (!first)
        return;
    try
    {
        FPlanOption->Compile([this](TDBPlanBaseOption*, const QString& aErrorMsg, bool& aShowError) {
            FScriptError = true;
            FDBAccount->ScriptErrorHandler(aErrorMsg, aShowError);
        });
    }
    catch (const EAbort&)
    {}
    if (FPlanOption->ScriptErrorOccurred())
        AddScriptErrorMessage();
}

void TDBActBaseOption::RunOptionScript(TDBOptionScriptedCalc aProc)
{
    RunOptionScript(aProc, nullptr);
}

void TDBActBaseOption::RunOptionScript(TDBOptionScriptedCalc aProc, std::vector<TScriptedVariable>* aVariables)
{
    try
    {
        FPlanOption->ExecScriptMethod3(aProc, aVariables,
                                       [this](TDBPlanBaseOption*, const QString& aErrorMsg, bool& aShowError) {
                                           FScriptError = true;
                                           FDBAccount->ScriptErrorHandler(aErrorMsg, aShowError);
                                       });
    }
    catch (const EAbort&)
    {}
    if (FPlanOption->ScriptErrorOccurred())
        AddScriptErrorMessage();
}

// ---------------------------------------------------------------- account's own rules

void TDBActBaseOption::StoreAccountValues(Currency aMonthlyValue, Currency aSpouseValue)
{
    if (FMonthlyValueCalculated)
    {
        FPreDivorceReductMonthlyValue = std::max(Currency(), RoundToCents(aMonthlyValue.ToExtended()));
        FMonthlyDivorceReduct = DBDivorceReduction(*FDBAccount, FPreDivorceReductMonthlyValue);
        FMonthlyValue = FPreDivorceReductMonthlyValue - FMonthlyDivorceReduct;
        const Currency primary = PrimaryMonthlyValue();
        if (FPercentOfPrimaryCalculated && !IsPrimary())
            FPercentOfPrimary = primary > Currency() ? DBRoundTo4(FPreDivorceReductMonthlyValue / primary) : 0.0;
    }
    if (FClientValueCalculated)
        FClientValue = GetClientValueFromBothValue(FMonthlyValue);
    if (FCalcSpouseDollar)
        FComputedSpouseValue = std::max(Currency(), RoundToCents(aSpouseValue.ToExtended()));
}

void TDBActBaseOption::RoundValues(const std::function<Currency(Currency)>& aRound)
{
    FMonthlyValue = aRound(FMonthlyValue);
    FClientValue = aRound(FClientValue);
    FComputedSpouseValue = aRound(FComputedSpouseValue);
}

// ---------------------------------------------------------------- custom values

QString TDBActBaseOption::CustomValuesLine() const
{
    if (!Customized())
        return {};
    // Always "." as the separator: a block must read back whatever the
    // locale of the machine that saved it.
    auto num = [](double aValue) { return QString::number(aValue, 'f', 2); };
    return u"OPTION_%1=%2,%3,%4,%5,%6,%7,%8"_s.arg(GetOptionID())
        .arg(GetCustomFlags())
        .arg(num(FPercentOfPrimary), num(FMonthlyValue.ToDouble()), num(FClientValue.ToDouble()),
             num(FClientPercentEntry), num(FSpouseDollar.ToDouble()), num(FSpousePercentEntry));
}

QString TDBActBaseOption::CustomValuesKey() const
{
    return u"OPTION_%1"_s.arg(GetOptionID());
}

void TDBActBaseOption::LoadCustomValuesLine(const QString& aValue)
{
    const QStringList items = aValue.split(u',');
    if (items.size() != 7)
        return;
    const int flags = StrToIntDef(items[0].trimmed(), 0);
    auto num = [&items](int aIndex) { return StrToFloatDef(items[aIndex].trimmed(), 0); };
    auto has = [flags](TDBOptionCustomFlag aBit) { return (flags & (1 << aBit)) != 0; };
    if (has(dbocfPercentOfPrimary) && !IsPrimary())
    {
        FPercentOfPrimary = num(1);
        FPercentOfPrimaryCalculated = false;
        FMonthlyValueCalculated = true;
    }
    if (has(dbocfMonthlyValue))
    {
        FMonthlyValue = Currency(num(2));
        FMonthlyValueCalculated = false;
        FPercentOfPrimaryCalculated = true;
    }
    if (has(dbocfClientValue))
    {
        FClientValue = Currency(num(3));
        FClientValueCalculated = false;
        FClientPercentCalculated = true;
    }
    if (has(dbocfClientPercent))
    {
        FClientPercentEntry = num(4);
        FClientPercentCalculated = false;
        FClientValueCalculated = true;
    }
    if (has(dbocfSpouseDollar))
    {
        FSpouseDollar = Currency(num(5));
        FCalcSpouseDollar = false;
        FCalcSpousePercent = true;
    }
    if (has(dbocfSpousePercent))
    {
        FSpousePercentEntry = num(6);
        FCalcSpousePercent = false;
        FCalcSpouseDollar = true;
    }
}

// ---------------------------------------------------------------- field table

namespace {
template <class T>
T& Mut(const T& a)
{
    return const_cast<T&>(a);
}
}   // namespace

const TFields<TDBActBaseOption>& TDBActBaseOption::Fields()
{
    using F = TFieldRow<TDBActBaseOption>;
    using A = TDBActBaseOption;
    static const TFields<TDBActBaseOption> fields{
        F{u"OptionID"_s, &A::OptionID, nullptr, u"Option ID"_s},
        F{u"Name"_s, &A::Name, nullptr, u"Option"_s},
        F{u"ShortName"_s, &A::ShortName, nullptr, u"Short Name"_s},
        F{u"DescriptionTxt"_s, &A::DescriptionTxt, nullptr, u"Description"_s},
        F{u"IsPrimary"_s, &A::IsPrimary, nullptr, u"Primary"_s},
        F{u"IsPopup"_s, &A::IsPopup, nullptr, u"Pop-up"_s},
        F{u"HasMinActDist"_s, &A::HasMinActDist, nullptr, u"Has Minimum Distribution"_s},
        F{u"ScriptError"_s, &A::ScriptError, &A::SetScriptError, u"Script Error"_s},
        F{u"Visible"_s, &A::Visible, &A::SetVisible, u"Visible"_s},
        F{u"Customized"_s, &A::Customized, nullptr, u"Customized"_s},
        F{u"CustomizedValues"_s, &A::CustomizedValues, nullptr, u"Customized Values"_s},
        F{u"MonthlyValue"_s, [](const A& a) { return Mut(a).MonthlyValue(); }, &A::SetMonthlyValue, u"Monthly Value"_s,
          u"$,0.00"_s},
        F{u"AnnualValue"_s, [](const A& a) { return Mut(a).AnnualValue(); }, &A::SetAnnualValue, u"Annual Value"_s,
          u"$,0.00"_s},
        F{u"PercentOfPrimary"_s, [](const A& a) { return Mut(a).PercentOfPrimary(); }, &A::SetPercentOfPrimary,
          u"Percent of Primary"_s, u"0.####"_s},
        F{u"PreDivorceReductMonthlyValue"_s, [](const A& a) { return Mut(a).PreDivorceReductMonthlyValue(); },
          &A::SetPreDivorceReductMonthlyValue, u"Before Divorce Reduction"_s, u"$,0.00"_s},
        F{u"MonthlyDivorceReduct"_s, [](const A& a) { return Mut(a).MonthlyDivorceReduct(); }, nullptr,
          u"Divorce Reduction"_s, u"$,0.00"_s},
        F{u"HasDivorceReduction"_s, [](const A& a) { return Mut(a).HasDivorceReduction(); }, nullptr,
          u"Has Divorce Reduction"_s},
        F{u"ClientValue"_s, [](const A& a) { return Mut(a).ClientValue(); }, &A::SetClientValue, u"Client Value"_s,
          u"$,0.00"_s},
        F{u"ClientPercent"_s, &A::ClientPercent, &A::SetClientPercent, u"Client Percent"_s, u"0.####"_s},
        F{u"ClientValuePopsUpToPrimary"_s, &A::ClientValuePopsUpToPrimary, nullptr,
          u"Client Value Pops Up to Primary"_s},
        F{u"SpousePercent"_s, [](const A& a) { return Mut(a).SpousePercent(); }, nullptr, u"Spouse Percent"_s,
          u"0.####"_s},
        F{u"SpousePercentCustomized"_s, &A::SpousePercentCustomized, nullptr, u"Spouse Percent Customized"_s},
        F{u"SpouseValue"_s, [](const A& a) { return Mut(a).SpouseValue(); }, nullptr, u"Spouse Value"_s, u"$,0.00"_s},
        F{u"MonthlyCost"_s, [](const A& a) { return Mut(a).MonthlyCost(); }, nullptr, u"Monthly Cost"_s, u"$,0.00"_s},
        F{u"IsHighestMonthlyValue"_s, [](const A& a) { return Mut(a).IsHighestMonthlyValue(); }, nullptr,
          u"Highest Monthly Value"_s},
        F{u"MinActDist"_s, &A::MinActDist, &A::SetMinActDist, u"Minimum Distribution"_s, u"$,0.00"_s},
        F{u"TotalRetireDist"_s, &A::TotalRetireDist, nullptr, u"Total Distributed"_s, u"$,0.00"_s},
    };
    return fields;
}

// ================================================================ alternative option

TDBActOption::TDBActOption(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange, TDBPlanBaseOption* aPlanOption)
    : TDBActBaseOption(aDBAccount, aOnChange, aPlanOption)
{}

TDBPlanOption& TDBActOption::Plan() const
{
    return static_cast<TDBPlanOption&>(*FPlanOption);
}

int TDBActOption::GetOptionID() const
{
    return Plan().OptionID;
}

bool TDBActOption::GetIsPopup() const
{
    return Plan().Popup();
}

bool TDBActOption::GetEditSpousePercent() const
{
    return Plan().EditSpousePercent;
}

bool TDBActOption::GetEditSpouseDollar() const
{
    return Plan().EditSpouseDollar;
}

double TDBActOption::GetPercentOfPrimary()
{
    FDBAccount->UpdateIfDirty();
    return FPercentOfPrimary * 100;
}

void TDBActOption::SetPercentOfPrimary(double aValue)
{
    FPercentOfPrimary = std::max(0.0, DBRoundTo4(aValue)) / 100;
    if (RunningOptionScript() || FDBAccount->LoadingCustomValues())
        return;
    FPercentOfPrimaryCalculated = false;
    FMonthlyValueCalculated = true;
    ChangedByAgent();
}

void TDBActOption::ClearCustomization()
{
    TDBActBaseOption::ClearCustomization();
    FPercentOfPrimaryCalculated = true;
}

void TDBActOption::CalcValues()
{
    if (!FDBAccount->Calculating())
    {
        FDBAccount->Calculate();
        return;
    }
    TDBActBaseOption::CalcValues();
    FOptionTableMsg = dbotwmNone;
    const TDBPlanOptions& planOptions = FDBAccount->DBPlan().Options();
    const Currency primary = PrimaryMonthlyValue();
    auto shareOfPrimary = [primary](Currency aValue) {
        return primary > Currency() ? DBRoundTo4(aValue / primary) : 0.0;
    };
    if (FPercentOfPrimaryCalculated && FMonthlyValueCalculated)
    {
        const TDBPlanOptionTable& table = Plan().Table();
        if (!planOptions.CalcsUsePercentOfPrimary)
            FPercentOfPrimary = 0;
        else if (FDBAccount->ActPerson().SpousesDOBValid() || !table.RequiresSpouseDOB())
        {
            const float clientAge = static_cast<float>(FDBAccount->SurvivorBenefitClientAge());
            const float spouseAge =
                table.RequiresSpouseDOB() ? static_cast<float>(FDBAccount->SurvivorBenefitSpouseAge()) : 0.0f;
            const double percent = Plan().GetOptionTablePercent(clientAge, spouseAge, FOptionTableMsg,
                                                                FOptionTableClientAge, FOptionTableSpouseAge);
            // A table that cannot answer gives -1: no share of the benefit,
            // never a negative one.
            FPercentOfPrimary = std::max(0.0, percent);
            if (HasScript(dboscPercentOfPrmary))
                RunOptionScript(dboscPercentOfPrmary);
        }
        else
            FPercentOfPrimary = 0;
        if (FOptionTableMsg == dbotwmInvalidValue)
            return;
    }
    else if (FPercentOfPrimaryCalculated)
    {
        FPreDivorceReductMonthlyValue = FMonthlyValue;
        FPercentOfPrimary = shareOfPrimary(FMonthlyValue);
    }

    if (!FMonthlyValueCalculated)
    {
        FMonthlyDivorceReduct = Currency();
        FPreDivorceReductMonthlyValue = FMonthlyValue;
    }
    else
    {
        if (HasScript(dboscCalcMonthlyDollar))
        {
            FPreDivorceReductMonthlyValue = Currency();
            FMonthlyValue = Currency();
            RunOptionScript(dboscCalcMonthlyDollar);
            FPercentOfPrimary =
                FPercentOfPrimaryCalculated && planOptions.CalcsUsePercentOfPrimary ? shareOfPrimary(FMonthlyValue) : 0;
            if (FMonthlyValue > Currency())
                FPreDivorceReductMonthlyValue = FMonthlyValue;
        }
        else
            FPreDivorceReductMonthlyValue =
                RoundToCents(Primary()->CalculatedPreDivorceValue().ToExtended() * FPercentOfPrimary);
        FMonthlyDivorceReduct = DBDivorceReduction(*FDBAccount, FPreDivorceReductMonthlyValue);
        FMonthlyValue = FPreDivorceReductMonthlyValue - FMonthlyDivorceReduct;
    }
    if (HasScript(dboscAfterCalcMonthly) && !RunningOptionScript())
        RunOptionScript(dboscAfterCalcMonthly);
    CalcSurvivorValues();
    if (HasScript(dboscCalcMinDist))
        RunOptionScript(dboscCalcMinDist);
    if (HasScript(dboscAfterCalcOption))
        RunOptionScript(dboscAfterCalcOption);
}

void TDBActOption::CalcSurvivorValues()
{
    if (FClientPercentCalculated && HasScript(dboscCalcClientPercent))
    {
        FScriptedClientPercent = 0;
        RunOptionScript(dboscCalcClientPercent);
    }
    if (FClientValueCalculated)
    {
        if (!HasScript(dboscCalcClientDollar) || HasScript(dboscCalcClientPercent))
            FClientValue = GetClientValueFromBothValue(FMonthlyValue);
        else
        {
            RunOptionScript(dboscCalcClientDollar);
            FScriptedClientPercent = FMonthlyValue > Currency()
                                         ? static_cast<double>(RoundHalfEven(
                                               static_cast<long double>(FClientValue / FMonthlyValue) * 10000)) /
                                               100
                                         : 0;
        }
    }
    if (!FCalcSpouseDollar)
        FSpousePercentEntry = FMonthlyValue > Currency() ? FSpouseDollar / FMonthlyValue * 100 : 0;
    else if (HasScript(dboscCalcSpouseDollar))
    {
        FComputedSpouseValue = Currency();
        RunOptionScript(dboscCalcSpouseDollar);
    }
    else
        FComputedSpouseValue = GetSpouseValueFromBothValue(
            Plan().SpousePercentMethod == dbspmUmodifiedOption ? PrimaryMonthlyValue() : FMonthlyValue);
}

void TDBActOption::UpdateVisible()
{
    TDBActBaseOption::UpdateVisible();
    if (!FVisible)
        return;
    FDBAccount->UpdateIfDirty();
    FVisible = FDBAccount->RetireAllowed() &&
               (FDBAccount->ActPerson().SpousesDOBValid() || !Plan().Table().RequiresSpouseDOB());
    if (!FVisible)
        return;
    if (FDBAccount->Options().PercentCreditingRequired())
        FVisible = !FDBAccount->DBPlan().Options().CalcsUsePercentOfPrimary || FPercentOfPrimary > 0 ||
                   HasScript(dboscCalcMonthlyDollar) || HasScript(dboscPercentOfPrmary) || Customized();
    if (FVisible && HasScript(dboscGetOptionVisible))
        FVisible = Plan().GetOptionVisible([this](TDBPlanBaseOption*, const QString& aErrorMsg, bool& aShowError) {
            FScriptError = true;
            FDBAccount->ScriptErrorHandler(aErrorMsg, aShowError);
        });
}

const TFields<TDBActOption>& TDBActOption::Fields()
{
    using F = TFieldRow<TDBActOption>;
    using A = TDBActOption;
    static const TFields<TDBActOption> fields{
        F{u"OptionTableMsg"_s, &A::OptionTableMsg, nullptr, DBOptionTableWarningMsgTypeNames(),
          u"Option Table Message"_s},
        F{u"OptionTableClientAge"_s, &A::OptionTableClientAge, nullptr, u"Option Table Client Age"_s},
        F{u"OptionTableSpouseAge"_s, &A::OptionTableSpouseAge, nullptr, u"Option Table Spouse Age"_s},
    };
    return fields;
}

// ===================================================================== the list

TDBActBaseOptions::TDBActBaseOptions(IDBActHost* aDBAct) : FDBAccount(aDBAct) {}

int TDBActBaseOptions::Add(TDBActBaseOption* aItem)
{
    return TObjectList<TDBActBaseOption>::Add(aItem);
}

int TDBActBaseOptions::IndexByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->OptionID() == aID)
            return i;
    return -1;
}

int TDBActBaseOptions::IndexByFullName(const QString& aFullName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->PlanOption()->FullName(), aFullName))
            return i;
    return -1;
}

int TDBActBaseOptions::GetIndexByName(const QString& aName, bool aMustBeVisible) const
{
    for (int i = 0; i < Count(); ++i)
    {
        const TDBActBaseOption* option = Items(i);
        if (aMustBeVisible && !option->Visible())
            continue;
        if (SameText(option->Name(), aName))
            return i;
    }
    return -1;
}

TDBActBaseOption* TDBActBaseOptions::ByName(const QString& aName, bool aMustBeVisible) const
{
    const int i = GetIndexByName(aName, aMustBeVisible);
    return i < 0 ? nullptr : Items(i);
}

TDBActBaseOption* TDBActBaseOptions::ByID(int aID) const
{
    const int i = IndexByID(aID);
    return i < 0 ? nullptr : Items(i);
}

bool TDBActBaseOptions::Customized() const
{
    for (const TDBActBaseOption* option : *this)
        if (option->Customized())
            return true;
    return false;
}

int TDBActBaseOptions::VisibleCount() const
{
    int count = 0;
    for (const TDBActBaseOption* option : *this)
        if (option->Visible())
            ++count;
    return count;
}

int TDBActBaseOptions::GetVisibleIdxIdx(int aIndex) const
{
    int visible = 0;
    for (int i = 0; i <= aIndex && i < Count(); ++i)
        if (Items(i)->Visible())
            ++visible;
    return visible - 1;
}

int TDBActBaseOptions::GetIdxFromVisibleIdx(int aIndex) const
{
    int visible = -1;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible() && ++visible == aIndex)
            return i;
    return -1;
}

TDBActBaseOption* TDBActBaseOptions::VisibleOptions(int aIndex) const
{
    const int i = GetIdxFromVisibleIdx(aIndex);
    if (i < 0)
        throw ERangeError(u"List index out of bounds (%1)"_s.arg(aIndex));
    return Items(i);
}

bool TDBActBaseOptions::HasHiddenOptions() const
{
    return VisibleCount() < Count();
}

bool TDBActBaseOptions::RunningScript() const
{
    for (const TDBActBaseOption* option : *this)
        if (dynamic_cast<const TDBActOption*>(option) && option->RunningOptionScript())
            return true;
    return false;
}

void TDBActBaseOptions::ResetRequests()
{
    for (TDBActBaseOption* option : *this)
        option->ResetRequests();
}

void TDBActBaseOptions::UpdateAltVisibility()
{
    FPercentCreditingRequired = false;
    struct TRestore
    {
        bool& Flag;
        ~TRestore() { Flag = true; }
    } restore{FPercentCreditingRequired};
    for (int i = 1; i < Count(); ++i)
        Items(i)->UpdateVisible();
}

const TFields<TDBActBaseOptions>& TDBActBaseOptions::Fields()
{
    using F = TFieldRow<TDBActBaseOptions>;
    using A = TDBActBaseOptions;
    static const TFields<TDBActBaseOptions> fields{
        F{u"Count"_s, &A::Count, nullptr, u"Count"_s},
        F{u"Customized"_s, &A::Customized, nullptr, u"Customized"_s},
        F{u"VisibleCount"_s, &A::VisibleCount, nullptr, u"Visible Count"_s},
        F{u"HasHiddenOptions"_s, &A::HasHiddenOptions, nullptr, u"Has Hidden Options"_s},
        F{u"RunningScript"_s, &A::RunningScript, nullptr, u"Running Script"_s},
        F{u"PercentCreditingRequired"_s, &A::PercentCreditingRequired, &A::SetPercentCreditingRequired,
          u"Percent Crediting Required"_s},
    };
    return fields;
}

// ================================================================ option-table notes

QString JoinOptionNames(const QStringList& aNames)
{
    if (aNames.isEmpty())
        return u"<error>"_s;
    if (aNames.size() == 1)
        return aNames.first();
    return aNames.mid(0, aNames.size() - 1).join(u", "_s) + u" and "_s + aNames.last();
}

std::vector<TDBOptionTableNote> DBOptionTableNotes(const std::vector<TDBActOption*>& aOptions, double aClientAge,
                                                   double aSpouseAge)
{
    static const char* const Templates[] = {
        "The client's age (<cage>) is out of range (below)",
        "The client's age (<cage>) is out of range (above)",
        "The spouse's age (<sage>) is out of range (below)",
        "The spouse's age (<sage>) is out of range (above)",
        "The client's age (<cage>) is below and the spouse's age (<sage>) is above",
        "The client's age (<cage>) is above and the spouse's age (<sage>) is below",
        "The client's (<cage>) and spouse's (<sage>) ages out of range (both below)",
        "The client's (<cage>) and spouse's (<sage>) ages out of range (both above)",
    };
    std::vector<TDBOptionTableNote> notes;
    int id = DB_OPTION_MSG_BASE_ID;
    auto replaceFirst = [](QString& aText, const QString& aTag, const QString& aValue) {
        const int at = static_cast<int>(aText.indexOf(aTag));
        if (at >= 0)
            aText.replace(at, aTag.size(), aValue);
    };
    for (int code = dbotwmClientBelow; code <= dbotwmBothAbove; ++code)
    {
        QStringList names;
        for (const TDBActOption* option : aOptions)
            if (option->OptionTableMsg() == code)
                names << option->Name();
        if (names.isEmpty())
            continue;
        QString text = QString::fromLatin1(Templates[code - 1]);
        replaceFirst(text, u"<cage>"_s, FormatTrimmedValue(aClientAge, 2));
        replaceFirst(text, u"<sage>"_s, FormatTrimmedValue(aSpouseAge, 2));
        notes.push_back({id++, u"%1 the survivor benefit option table for %2. The percent of the primary option's "
                               "value is extrapolated and and may be inaccurate."_s.arg(text, JoinOptionNames(names))});
    }
    std::vector<TDBActOption*> rest = aOptions;
    for (;;)
    {
        QStringList names;
        bool fixed = false;
        int clientAge = 0;
        int spouseAge = 0;
        for (int i = static_cast<int>(rest.size()) - 1; i >= 0; --i)
        {
            const TDBActOption* option = rest[static_cast<std::size_t>(i)];
            if (option->OptionTableMsg() != dbotwmInvalidValue)
            {
                rest.erase(rest.begin() + i);
                continue;
            }
            if (!fixed)
            {
                fixed = true;
                clientAge = option->OptionTableClientAge();
                spouseAge = option->OptionTableSpouseAge();
            }
            else if (option->OptionTableClientAge() != clientAge || option->OptionTableSpouseAge() != spouseAge)
                continue;
            names << option->Name();
            rest.erase(rest.begin() + i);
        }
        if (names.isEmpty())
            break;
        const bool plural = names.size() > 1;
        notes.push_back({id++, u"For %1 the survivor benefit value%2 at the client's age of %3 and spouse's age of %4 "
                               "%5 invalid."_s.arg(JoinOptionNames(names), plural ? u"s"_s : QString())
                                   .arg(clientAge)
                                   .arg(spouseAge)
                                   .arg(plural ? u"are"_s : u"is"_s)});
    }
    return notes;
}

void DBCalcAltOptions(IDBActHost& aAct)
{
    TDBActBaseOptions& options = aAct.Options();
    if (options.RunningScript())
        return;
    options.UpdateAltVisibility();
    std::vector<TDBActOption*> work;
    for (int i = 1; i < options.Count(); ++i)
        if (auto* option = dynamic_cast<TDBActOption*>(options[i]); option && option->Visible())
            work.push_back(option);
    for (TDBActOption* option : work)
        option->CalcValues();
    TCustomPensionCalcMgr& scripts = aAct.DBPlan().CustomPensionCalcs();
    if (scripts.Active(cpcDBAfterCalcOptions) && !scripts.RunningScript(cpcDBAfterCalcOptions))
        scripts.RunScript(cpcDBAfterCalcOptions,
                          [&aAct](TCustomPensionCalcMgr*, const QString& aErrorMsg, bool& aShowError) {
                              aAct.ScriptErrorHandler(aErrorMsg, aShowError);
                          });
    TRetirePersonBase& person = aAct.ActPerson();
    for (const TDBOptionTableNote& note : DBOptionTableNotes(work, person.RetireAgeDbl(), person.RetireSpouseAge()))
        aAct.AddCustomNotation(note.ID, note.Text);
}
