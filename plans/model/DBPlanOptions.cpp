#include "plans/model/DBPlanOptions.h"

#include "core/NumberRoutines.h"
#include "core/types/AnsiText.h"
#include "core/types/Currency.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "plans/CustomPensionCalc.h"
#include "plans/PromptCustomDefine.h"
#include "plans/custom/PlanTextLimits.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using script::TatScripter;
using script::TatScriptErrorInfo;

namespace {

QString PlanNameOf(const IDBOptionPlan* aPlan)
{
    return aPlan ? aPlan->PlanName() : u"<unassigned>"_s;
}

int PlanIDOf(const IDBOptionPlan* aPlan)
{
    return aPlan ? aPlan->PlanID() : -1;
}

bool ValidProc(int aProc)
{
    return aProc >= dboscNone && aProc <= dboscLastRequest;
}

}   // namespace

double ReduceOptionTableAge(double aAge, TDBOptionTableInterpolateMethod aMethod)
{
    auto truncTo = [aAge](double aParts) { return std::trunc(aAge * aParts) / aParts; };
    switch (aMethod)
    {
    case dbotimMonthlyAge: return truncTo(12);
    case dbotimQuarterlyAge: return truncTo(4);
    case dbotimSemiAnnualAge: return truncTo(2);
    case dbotimUseFractionalAges: return aAge;
    case dbotimRoundAges: return static_cast<double>(RoundHalfEven(static_cast<long double>(aAge)));
    case dbotimTruncateAges:
    default: return std::trunc(aAge);
    }
}

// ============================================================ base option

TDBPlanBaseOption::TDBPlanBaseOption(IDBOptionPlan* aDBPlan) : FPlan(aDBPlan) {}

TDBPlanBaseOption::~TDBPlanBaseOption() = default;

void TDBPlanBaseOption::Assign(const TDBPlanBaseOption& aOption)
{
    if (&aOption == this)
        return;
    aOption.AssignTo(*this);
}

void TDBPlanBaseOption::AssignTo(TDBPlanBaseOption& aDest) const
{
    aDest.FRunningCount = 0;
    aDest.FDescription = FDescription;
    aDest.FName = FName;
    aDest.FSpousePercent = FSpousePercent;
    aDest.FGuaranteeCount = FGuaranteeCount;
    aDest.FScriptErrorMsg = FScriptErrorMsg;
    aDest.FScriptErrorOccurred = FScriptErrorOccurred;
    aDest.FScriptedCalc = FScriptedCalc;
    aDest.FScripted = FScripted;
    aDest.FTMSScript = FTMSScript;
    aDest.FShortName = FShortName;
    aDest.FScriptLineAdjs.Assign(FScriptLineAdjs);
    // The copy builds its own scripter when it first runs.
    aDest.FScripterInitialized = false;
    aDest.FScripter.reset();
    aDest.FRequiredGlobals.clear();
}

void TDBPlanBaseOption::SetDescription(const QString& aDescript)
{
    FDescription.clear();
    if (!aDescript.isEmpty())
        FDescription = StringToAnsi(aDescript);
}

QString TDBPlanBaseOption::DescriptionTxt() const
{
    return AnsiToString(FDescription);
}

bool TDBPlanBaseOption::ScriptedCalc(int aProc) const
{
    return ValidProc(aProc) && FScriptedCalc[static_cast<std::size_t>(aProc)];
}

void TDBPlanBaseOption::SetScriptedCalc(int aProc, bool aValue)
{
    if (ValidProc(aProc))
        FScriptedCalc[static_cast<std::size_t>(aProc)] = aValue;
}

bool TDBPlanBaseOption::ScriptContains(const QString& aSearchStr) const
{
    return FScripted && FTMSScript.contains(aSearchStr, Qt::CaseInsensitive);
}

QString TDBPlanBaseOption::TMSScripterText() const
{
    return FScripter ? FScripter->SourceCode() : QString();
}

void TDBPlanBaseOption::InitScripter()
{
    if (!FScripter)
    {
        // The plan-script libraries, registered once for all scripts of the kind.
        FScripter = script::MakeSharedScripter(script::skPlan);
        FScripter->OnCompileError = [this](const TatScriptErrorInfo& aError) {
            ScriptError(u"Compile Time"_s, aError);
        };
        FScripter->OnRuntimeError = [this](const TatScriptErrorInfo& aError) { ScriptError(u"Runtime"_s, aError); };
        FScripter->SetSourceCode(FTMSScript);
    }
    FScripterInitialized = true;
}

void TDBPlanBaseOption::ScriptError(const QString& aWord, const TatScriptErrorInfo& aError)
{
    FScriptErrorOccurred = true;
    QString include;
    const QPoint pos = FScriptLineAdjs.GetPosAdj(QPoint(aError.Col, aError.Row), include);
    const QString place = include.isEmpty() ? u"script"_s : u"include file"_s;
    const QString name =
        include.isEmpty() ? u"[B]%1[/B]"_s.arg(FName) : u"[B]%1[/B] (used in [B]%2[/B])"_s.arg(include, FName);
    const QString head = u"A %1 Exception in the survivor benefit option %2 (%3 [%4]) %5. "_s.arg(
        aWord, place, PlanNameOf(FPlan), QString::number(PlanIDOf(FPlan)), name);
    QString engine = aError.Message;
    const qsizetype cut = engine.indexOf(u"Source position"_s);
    engine = cut >= 0 ? engine.left(cut) : engine.trimmed() + u"."_s;
    FScriptErrorMsg = u"%1 Exception: %2 Calculation cancelled.\rLine %3, column %4."_s.arg(
        head, engine, QString::number(pos.y()), QString::number(pos.x()));
    bool showError = true;
    if (FOnError)
        FOnError(this, FScriptErrorMsg, showError);
    if (showError)
        throw script::EScriptError(FScriptErrorMsg, pos.y(), pos.x());
    FErrorHandled = true;
}

bool TDBPlanBaseOption::Compile(const TDBOptionScriptErrorEvent& aOnError)
{
    if (!FScripter)
        InitScripter();
    if (FScripter->Compiled())
        return true;
    TDBOptionScriptErrorEvent saved = std::move(FOnError);
    FOnError = aOnError;
    FErrorHandled = false;
    const auto restore = qScopeGuard([this, &saved] { FOnError = std::move(saved); });
    if (!FScripter->Compile())
        return false;
    NoteCompiled();
    return true;
}

void TDBPlanBaseOption::NoteCompiled()
{
    FScriptedCalc[dboscNone] = false;
    for (int p = dboscPercentOfPrmary; p <= dboscLastRequest; ++p)
        FScriptedCalc[static_cast<std::size_t>(p)] =
            FScripter->RoutineExists(DBOptionCalcInfo(static_cast<TDBOptionScriptedCalc>(p)).ProcName);
    TCustomPensionCalcMgr::CollectGlobals(*FScripter, FRequiredGlobals);
}

void TDBPlanBaseOption::LoadGlobals() const
{
    TGlobalScriptVars* store = FPlan ? FPlan->ScriptGlobals() : nullptr;
    for (const QString& name : FRequiredGlobals)
    {
        const TGlobalScriptVar* stored = store ? store->GetByName(name) : nullptr;
        FScripter->SetVariable(name, stored ? stored->Value : script::Value());
    }
}

void TDBPlanBaseOption::StoreGlobals() const
{
    if (TGlobalScriptVars* store = FPlan ? FPlan->ScriptGlobals() : nullptr)
        for (const QString& name : FRequiredGlobals)
            store->AddUpdate(name, FScripter->GetVariable(name));
}

script::Value TDBPlanBaseOption::RunProc(TDBOptionScriptedCalc aProc, TScriptedVariables* aVariables,
                                         const TDBOptionScriptErrorEvent& aOnError)
{
    // dboscNone names no procedure: nothing to run.
    if (!ValidProc(aProc) || aProc == dboscNone)
        return script::Value();
    const QString& proc = DBOptionCalcInfo(aProc).ProcName;
    if (TracingOn)
        TTrace::Instance().Send(u"ExecScriptMethod3: "_s + proc);
    FScriptErrorMsg.clear();
    const TDBOptionScriptedCalc savedProc = FActiveProc;
    FActiveProc = aProc;
    ++FRunningCount;
    TDBOptionScriptErrorEvent savedEvent = std::move(FOnError);
    FOnError = aOnError;
    const bool savedHandled = FErrorHandled;
    FErrorHandled = false;
    const auto restore = qScopeGuard([this, savedProc, &savedEvent, savedHandled] {
        --FRunningCount;
        FActiveProc = savedProc;
        FOnError = std::move(savedEvent);
        FErrorHandled = savedHandled;
    });
    script::Value result;
    try
    {
        if (!FScripter)
            InitScripter();
        // A caller that runs without compiling first.
        if (!FScripter->Compiled())
        {
            if (!FScripter->Compile())
                return result;
            NoteCompiled();
        }
        if (aVariables)
            for (const TScriptedVariable& v : *aVariables)
                FScripter->SetVariable(v.Name, v.Value);
        if (!FRequiredGlobals.isEmpty())
            LoadGlobals();
        result = FScripter->ExecuteSubroutine(proc);
        if (aVariables)
            for (TScriptedVariable& v : *aVariables)
                if (FScripter->VariableExists(v.Name))
                    v.Value = FScripter->GetVariable(v.Name);
        if (!FRequiredGlobals.isEmpty())
            StoreGlobals();
    }
    catch (const script::EScriptError&)
    {
        // The event was told and kept the error from being raised.
        if (!FErrorHandled)
            throw;
        result = script::Value();
    }
    return result;
}

void TDBPlanBaseOption::ExecScriptMethod3(TDBOptionScriptedCalc aProc, TScriptedVariables* aVariables,
                                          const TDBOptionScriptErrorEvent& aOnError)
{
    RunProc(aProc, aVariables, aOnError);
}

const TFields<TDBPlanBaseOption>& TDBPlanBaseOption::Fields()
{
    using F = TFieldRow<TDBPlanBaseOption>;
    using A = TDBPlanBaseOption;
    static const TFields<TDBPlanBaseOption> fields{
        F{u"Name"_s, &A::Name, &A::SetName, u"Name"_s}.NotStored(),
        F{u"ShortName"_s, &A::ShortName, &A::SetShortName, u"Short Name"_s}.NotStored(),
        F{u"FullName"_s, &A::FullName, &A::SetFullName, u"Full Name"_s}.NotStored(),
        F{u"DescriptionTxt"_s, &A::DescriptionTxt, &A::SetDescription, u"Description"_s}.NotStored(),
        F{u"SpousePercent"_s, &A::SpousePercent, &A::SetSpousePercent, u"Spouse Percent"_s, u"0.####"_s}.NotStored(),
        F{u"GuaranteeCount"_s, &A::GuaranteeCount, &A::SetGuaranteeCount, u"Guaranteed Payments"_s}.NotStored(),
        F{u"Guarantee"_s, &A::Guarantee, nullptr, u"Guarantee"_s}.NotStored(),
        F{u"Scripted"_s, &A::Scripted, &A::SetScripted, u"Scripted"_s}.NotStored(),
        F{u"TMSScript"_s, &A::TMSScript, &A::SetTMSScript, u"Script"_s}.NotStored(),
        F{u"ScriptErrorMsg"_s, &A::ScriptErrorMsg, &A::SetScriptErrorMsg, u"Script Error"_s}.NotStored(),
        F{u"ScriptErrorOccurred"_s, &A::ScriptErrorOccurred, &A::SetScriptErrorOccurred, u"Script Error Occurred"_s}
            .NotStored(),
        F{u"ScripterInitialized"_s, &A::ScripterInitialized, nullptr, u"Scripter Initialized"_s}.NotStored(),
        F{u"RunningScript"_s, &A::RunningScript, nullptr, u"Running Script"_s}.NotStored(),
        F{u"ActiveProc"_s, &A::ActiveProc, nullptr, DBOptionScriptedCalcNames(), u"Active Procedure"_s}.NotStored(),
    };
    return fields;
}

// ========================================================= primary option

void TPrimaryOption::Clear()
{
    SetDescription(QString());
}

const TFields<TPrimaryOption>& TPrimaryOption::Fields()
{
    using F = TFieldRow<TPrimaryOption>;
    using A = TPrimaryOption;
    static const TFields<TPrimaryOption> fields{
        F{u"SpouseBenefitLoss"_s, &A::SpouseBenefitLoss, &A::SpouseBenefitLoss, DBSpouseBenefitLostMethodNames(),
          u"Spouse Benefit Loss"_s}
            .NotStored(),
        F{u"SpouseHasPercent"_s, &A::SpouseHasPercent, nullptr, u"Spouse Has Percent"_s}.NotStored(),
    };
    return fields;
}

// ============================================================ option table

namespace {

enum TAgePosition
{
    apNone,
    apBelow,
    apInside,
    apAbove
};

// Brackets aAge in the ascending aAges: the two ages to interpolate
// between (one age twice for an exact hit or a single-age list).
TAgePosition FindAge(const std::vector<int>& aAges, float aAge, int& aLow, int& aHigh)
{
    aLow = aHigh = -1;
    const int count = static_cast<int>(aAges.size());
    if (count == 0)
        return apNone;
    TAgePosition pos = apInside;
    if (count == 1)
    {
        aLow = aHigh = 0;
        pos = aAge < aAges[0] ? apBelow : aAge > aAges[0] ? apAbove : apInside;
    }
    else if (aAge < aAges[0])
    {
        aLow = 0;
        aHigh = 1;
        pos = apBelow;
    }
    else if (aAge > aAges[static_cast<std::size_t>(count - 1)])
    {
        aLow = count - 2;
        aHigh = count - 1;
        pos = apAbove;
    }
    else
    {
        for (int i = 1; i < count && aLow < 0; ++i)
            if (aAges[static_cast<std::size_t>(i - 1)] <= aAge && aAge <= aAges[static_cast<std::size_t>(i)])
            {
                aLow = i - 1;
                aHigh = i;
            }
        // Ages out of order leave nothing to bracket with.
        if (aLow < 0)
            return apNone;
    }
    constexpr double tolerance = 0.01;
    if (std::fabs(aAge - aAges[static_cast<std::size_t>(aLow)]) <= tolerance)
    {
        aHigh = aLow;
        pos = apInside;
    }
    else if (std::fabs(aAge - aAges[static_cast<std::size_t>(aHigh)]) <= tolerance)
    {
        aLow = aHigh;
        pos = apInside;
    }
    return pos;
}

double Fraction(const std::vector<int>& aAges, float aAge, int aLow, int aHigh)
{
    const int low = aAges[static_cast<std::size_t>(aLow)];
    const int high = aAges[static_cast<std::size_t>(aHigh)];
    return high != low ? (static_cast<double>(aAge) - low) / (high - low) : 0.0;
}

TDBOptionTableWarningMsgType MessageOf(TAgePosition aClient, TAgePosition aSpouse)
{
    switch (aClient)
    {
    case apBelow:
        return aSpouse == apBelow   ? dbotwmBothBelow
               : aSpouse == apAbove ? dbotwmClientBelowSpouseAbove
                                    : dbotwmClientBelow;
    case apAbove:
        return aSpouse == apBelow   ? dbotwmClientAboveSpouseBelow
               : aSpouse == apAbove ? dbotwmBothAbove
                                    : dbotwmClientAbove;
    default: return aSpouse == apBelow ? dbotwmSpouseBelow : aSpouse == apAbove ? dbotwmSpouseAbove : dbotwmNone;
    }
}

// The items of a comma text, trimmed; an empty item keeps its place, so a
// value left out of a row leaves its cell where it was.
QStringList CommaItems(const QString& aText)
{
    QStringList items = aText.split(u',');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

// The ages of a comma text: items that are not whole numbers, and -1, are
// dropped.
std::vector<int> ReadAges(const QString& aText)
{
    std::vector<int> ages;
    for (const QString& item : CommaItems(aText))
    {
        const int age = StrToIntDef(item, -1);
        if (age != -1)
            ages.push_back(age);
    }
    return ages;
}

QString AgesText(const std::vector<int>& aAges)
{
    QStringList items;
    for (int age : aAges)
        items << QString::number(age);
    return items.join(u',');
}

}   // namespace

TDBPlanOptionTable::TDBPlanOptionTable(TDBPlanBaseOption* aOption, TTranslateMethod aTranslateMethod)
    : FOption(aOption), FTranslateMethod(aTranslateMethod)
{}

float TDBPlanOptionTable::Value(int aRow, int aCol) const
{
    if (aRow < 0 || aRow >= RowCount() || aCol < 0 || aCol >= ColCount())
        return 0;
    return FOptionValues[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)];
}

void TDBPlanOptionTable::SetValue(int aRow, int aCol, float aValue)
{
    if (aRow < 0 || aRow >= RowCount() || aCol < 0 || aCol >= ColCount())
        throw EPensionRangeException(u"Option table cell [%1, %2] is outside the table (%3 rows, %4 columns)"_s.arg(
            QString::number(aRow), QString::number(aCol), QString::number(RowCount()), QString::number(ColCount())));
    FOptionValues[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)] = aValue;
}

void TDBPlanOptionTable::SetClientAges(const std::vector<int>& aAges)
{
    FClientAges = aAges;
    FitValues();
}

void TDBPlanOptionTable::SetSpouseAges(const std::vector<int>& aAges)
{
    FSpouseAges = aAges;
    FitValues();
}

void TDBPlanOptionTable::FitValues()
{
    FOptionValues.resize(FClientAges.size());
    for (std::vector<float>& row : FOptionValues)
        row.resize(FSpouseAges.size(), 0.0f);
}

void TDBPlanOptionTable::Clear()
{
    FClientAges.clear();
    FSpouseAges.clear();
    FOptionValues.clear();
}

void TDBPlanOptionTable::Assign(const TDBPlanOptionTable& aTable)
{
    if (&aTable == this)
        return;
    FTranslateMethod = aTable.FTranslateMethod;
    FRequiresSpouseDOB = aTable.FRequiresSpouseDOB;
    FClientAges = aTable.FClientAges;
    FSpouseAges = aTable.FSpouseAges;
    FOptionValues = aTable.FOptionValues;
}

void TDBPlanOptionTable::LoadFromINIFile(const TCustomIniFile& aIF, const QString& aSection)
{
    Clear();
    const int version = aIF.ReadInteger(aSection, u"VERSION"_s, 0);
    if (version != 1)
    {
        const IDBOptionPlan* plan = FOption ? FOption->Plan() : nullptr;
        throw ERetirePlanException(u"%1 [%2]: %3 Incorrect Custom DB Option Version (%4, %5)"_s.arg(
            PlanNameOf(plan), QString::number(PlanIDOf(plan)), FOption ? FOption->Name() : QString(),
            QString::number(version), QString::number(1)));
    }
    const bool requiresSpouseDOB = aIF.ReadBool(aSection, u"OptionRequiresSpouseDOB"_s, true);
    std::vector<int> clientAges = ReadAges(aIF.ReadString(aSection, u"ClientAges"_s, QString()));
    std::vector<int> spouseAges =
        requiresSpouseDOB ? ReadAges(aIF.ReadString(aSection, u"SpouseAges"_s, QString())) : std::vector<int>{1};
    // Ages squared: a text of a few hundred kilobytes must not ask for a
    // grid of gigabytes. A table refused stays empty.
    CheckPlanTableCells(static_cast<std::int64_t>(clientAges.size()), static_cast<std::int64_t>(spouseAges.size()),
                        u"The option table of \"%1\""_s.arg(FOption ? FOption->Name() : aSection));
    FRequiresSpouseDOB = requiresSpouseDOB;
    FClientAges = std::move(clientAges);
    FSpouseAges = std::move(spouseAges);
    FitValues();
    for (int row = 0; row < RowCount(); ++row)
    {
        const QString key = u"OptionValues"_s + QString::number(FClientAges[static_cast<std::size_t>(row)]);
        const QStringList items = CommaItems(aIF.ReadString(aSection, key, QString()));
        const int count = std::min(static_cast<int>(items.size()), ColCount());
        for (int col = 0; col < count; ++col)
            FOptionValues[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                static_cast<float>(StrToFloatDef(items[col], 0) / 100.0);
    }
}

void TDBPlanOptionTable::SaveToINIFile(TCustomIniFile& aIF, const QString& aSection) const
{
    aIF.WriteInteger(aSection, u"VERSION"_s, 1);
    aIF.WriteBool(aSection, u"OptionRequiresSpouseDOB"_s, FRequiresSpouseDOB);
    aIF.WriteString(aSection, u"ClientAges"_s, AgesText(FClientAges));
    aIF.WriteString(aSection, u"SpouseAges"_s, AgesText(FSpouseAges));
    for (int row = 0; row < RowCount(); ++row)
    {
        QStringList values;
        for (float v : FOptionValues[static_cast<std::size_t>(row)])
            values << FormatFloat(u"0.00"_s, static_cast<double>(v) * 100);
        aIF.WriteString(aSection, u"OptionValues"_s + QString::number(FClientAges[static_cast<std::size_t>(row)]),
                        values.join(u','));
    }
}

double TDBPlanOptionTable::GetPercent(float aClientAge, float aSpouseAge, TDBOptionTableWarningMsgType& aMsgType,
                                      int& aClientProblemAge, int& aSpouseProblemAge) const
{
    int low1, high1;
    const TAgePosition client = FindAge(FClientAges, aClientAge, low1, high1);
    if (client == apNone)
        return -1;
    const double d = Fraction(FClientAges, aClientAge, low1, high1);
    int low2 = 0, high2 = 0;
    double e = 0;
    TAgePosition spouse = apInside;
    if (FRequiresSpouseDOB)
    {
        if (!(aSpouseAge > 0))
            return -1;
        spouse = FindAge(FSpouseAges, aSpouseAge, low2, high2);
        if (spouse == apNone)
            return -1;
        e = Fraction(FSpouseAges, aSpouseAge, low2, high2);
    }
    else if (ColCount() == 0)
        return -1;
    auto v = [this](int aRow, int aCol) -> double {
        return FOptionValues[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)];
    };
    const int corners[4][2] = {{low1, low2}, {high1, low2}, {low1, high2}, {high1, high2}};
    for (const auto& corner : corners)
        if (v(corner[0], corner[1]) < 0)
        {
            aMsgType = dbotwmInvalidValue;
            aClientProblemAge = FClientAges[static_cast<std::size_t>(corner[0])];
            aSpouseProblemAge = FRequiresSpouseDOB ? FSpouseAges[static_cast<std::size_t>(corner[1])] : 0;
            return -1;
        }
    aClientProblemAge = 0;
    aSpouseProblemAge = 0;
    double value;
    if (!FRequiresSpouseDOB)
        value = v(low1, 0) + (v(high1, 0) - v(low1, 0)) * d;
    else
    {
        // Both orders of the two interpolations, averaged.
        const double a = v(low1, low2) + (v(high1, low2) - v(low1, low2)) * d;
        const double b = v(low1, high2) + d * (v(high1, high2) - v(low1, high2));
        const double clientFirst = a + (b - a) * e;
        const double m = v(low1, low2) + e * (v(low1, high2) - v(low1, low2));
        const double n = v(high1, low2) + e * (v(high1, high2) - v(high1, low2));
        const double spouseFirst = m + d * (n - m);
        value = (clientFirst + spouseFirst) / 2;
    }
    value = static_cast<double>(RoundHalfEven(static_cast<long double>(value) * 10000)) / 10000;
    aMsgType = MessageOf(client, spouse);
    return value;
}

const TFields<TDBPlanOptionTable>& TDBPlanOptionTable::Fields()
{
    using F = TFieldRow<TDBPlanOptionTable>;
    using A = TDBPlanOptionTable;
    static const TFields<TDBPlanOptionTable> fields{
        F{u"TranslateMethod"_s, [](const A& a) { return static_cast<int>(a.TranslateMethod()); },
          [](A& a, int aValue) { a.SetTranslateMethod(static_cast<TTranslateMethod>(aValue)); }, u"Translate Method"_s}
            .NotStored(),
        F{u"RequiresSpouseDOB"_s, &A::RequiresSpouseDOB, &A::SetRequiresSpouseDOB, u"Requires Spouse DOB"_s}
            .NotStored(),
        F{u"RowCount"_s, &A::RowCount, nullptr, u"Client Ages"_s}.NotStored(),
        F{u"ColCount"_s, &A::ColCount, nullptr, u"Spouse Ages"_s}.NotStored(),
    };
    return fields;
}

// ========================================================= survivor option

TDBPlanOption::TDBPlanOption(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions, int aOptionID, int aOrder,
                             const QString& aOptionName, const QByteArray* aDescrip, double aClientPercent,
                             double aSpousePercent, TDBSpousePercentMethod aSpousePercentMethod, int aGuaranteeCount,
                             bool aScripted)
    : TDBPlanBaseOption(aDBPlan), SpousePercentMethod(aSpousePercentMethod), OptionID(aOptionID),
      ClientPercent(aClientPercent), Order(aOrder), FOptions(aOptions), FTable(this, 0)
{
    SetName(aOptionName);
    if (aDescrip)
        SetDescription(AnsiToString(*aDescrip));
    SetSpousePercent(aSpousePercent);
    SetGuaranteeCount(aGuaranteeCount);
    SetScripted(aScripted);
}

TDBPlanOption::TDBPlanOption(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions)
    : TDBPlanBaseOption(aDBPlan), FOptions(aOptions), FTable(this, 0)
{}

void TDBPlanOption::AssignTo(TDBPlanBaseOption& aDest) const
{
    TDBPlanBaseOption::AssignTo(aDest);
    auto* dest = dynamic_cast<TDBPlanOption*>(&aDest);
    if (!dest)
        return;
    dest->FTable.Assign(FTable);
    dest->SpousePercentMethod = SpousePercentMethod;
    dest->OptionID = OptionID;
    dest->ClientPercent = ClientPercent;
    dest->Order = Order;
    dest->MaxCustomSpousePercent = MaxCustomSpousePercent;
    dest->MinCustomSpousePercent = MinCustomSpousePercent;
    dest->EditSpousePercent = EditSpousePercent;
    dest->EditPrimaryPercent = EditPrimaryPercent;
    dest->EditClientPercent = EditClientPercent;
    dest->EditSpouseDollar = EditSpouseDollar;
}

QString TDBPlanOption::Info() const
{
    const QString client =
        ClientPercent >= 1 || !FOptions ? FormatTrimmedPercent(ClientPercent, 4) : FOptions->PopupText();
    QString text = u"Client Percent: %1; Spouse %2"_s.arg(client, FormatTrimmedPercent(SpousePercent(), 4));
    if (GuaranteeCount() > 0)
        text += u"; Guaranteed Payments: "_s + QString::number(GuaranteeCount());
    if (SpousePercentMethod == dbspmUmodifiedOption)
        text += u"; Percent of Primary"_s;
    return text;
}

double TDBPlanOption::GetOptionTablePercent(double aClientAge, double aSpouseAge,
                                            TDBOptionTableWarningMsgType& aWarningType, int& aClientProblemAge,
                                            int& aSpouseProblemAge) const
{
    return FTable.GetPercent(static_cast<float>(aClientAge), static_cast<float>(aSpouseAge), aWarningType,
                             aClientProblemAge, aSpouseProblemAge);
}

bool TDBPlanOption::GetOptionVisible(const TDBOptionScriptErrorEvent& aOnError)
{
    if (ScriptErrorOccurred() || !ScriptedCalc(dboscGetOptionVisible))
        return true;
    const script::Value result = RunProc(dboscGetOptionVisible, nullptr, aOnError);
    // A script that failed quietly leaves the option shown.
    if (ScriptErrorOccurred() && result.IsNull())
        return true;
    return result.ToBool();
}

const TFields<TDBPlanOption>& TDBPlanOption::Fields()
{
    using F = TFieldRow<TDBPlanOption>;
    using A = TDBPlanOption;
    static const TFields<TDBPlanOption> fields{
        F{u"OptionID"_s, &A::OptionID, u"Option ID"_s}.NotStored(),
        F{u"Order"_s, &A::Order, u"Order"_s}.NotStored(),
        F{u"ClientPercent"_s, &A::ClientPercent, u"Client Percent"_s, u"0.####"_s}.NotStored(),
        F{u"SpousePercentMethod"_s, &A::SpousePercentMethod, &A::SpousePercentMethod, DBSpousePercentMethodNames(),
          u"Spouse Percent Method"_s}
            .NotStored(),
        F{u"MaxCustomSpousePercent"_s, &A::MaxCustomSpousePercent, u"Maximum Custom Spouse Percent"_s, u"0.####"_s}
            .NotStored(),
        F{u"MinCustomSpousePercent"_s, &A::MinCustomSpousePercent, u"Minimum Custom Spouse Percent"_s, u"0.####"_s}
            .NotStored(),
        F{u"EditSpousePercent"_s, &A::EditSpousePercent, u"Edit Spouse Percent"_s}.NotStored(),
        F{u"EditPrimaryPercent"_s, &A::EditPrimaryPercent, u"Edit Primary Percent"_s}.NotStored(),
        F{u"EditClientPercent"_s, &A::EditClientPercent, u"Edit Client Percent"_s}.NotStored(),
        F{u"EditSpouseDollar"_s, &A::EditSpouseDollar, u"Edit Spouse Dollar"_s}.NotStored(),
        F{u"Popup"_s, &A::Popup, nullptr, u"Pop-Up"_s}.NotStored(),
        F{u"Editable"_s, &A::Editable, nullptr, u"Editable"_s}.NotStored(),
        F{u"Info"_s, &A::Info, nullptr, u"Info"_s}.NotStored(),
    };
    return fields;
}

// ============================================================ option list

TDBPlanOptions::TDBPlanOptions(IDBOptionPlan* aDBPlan) : FPlan(aDBPlan) {}

int TDBPlanOptions::Add(TDBPlanOption* aItem)
{
    const int at = TObjectList<TDBPlanOption>::Add(aItem);
    Sort([](const TDBPlanOption& a, const TDBPlanOption& b) { return a.Order < b.Order; });
    return at;
}

TDBPlanOption* TDBPlanOptions::Add(IDBOptionPlan* aDBPlan, TDBPlanOptions* aOptions, int aOptionID, int aOrder,
                                   const QString& aOptionName, const QByteArray* aDescrip, double aClientPercent,
                                   double aSpousePercent, TDBSpousePercentMethod aSpousePercentMethod,
                                   int aGuaranteeCount, bool aScripted)
{
    auto* option = new TDBPlanOption(aDBPlan, aOptions, aOptionID, aOrder, aOptionName, aDescrip, aClientPercent,
                                     aSpousePercent, aSpousePercentMethod, aGuaranteeCount, aScripted);
    Add(option);
    return option;
}

TDBPlanOption* TDBPlanOptions::ByName(const QString& aName) const
{
    for (TDBPlanOption* option : *this)
        if (option->Name().compare(aName, Qt::CaseInsensitive) == 0 ||
            option->ShortName().compare(aName, Qt::CaseInsensitive) == 0)
            return option;
    return nullptr;
}

int TDBPlanOptions::IndexByFullName(const QString& aFullName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FullName().compare(aFullName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TDBPlanOption* TDBPlanOptions::ByID(int aID) const
{
    for (TDBPlanOption* option : *this)
        if (option->OptionID == aID)
            return option;
    return nullptr;
}

bool TDBPlanOptions::HasCustomCalcs() const
{
    for (TDBPlanOption* option : *this)
        if (option->Scripted())
            return true;
    return false;
}

bool TDBPlanOptions::VisibilityScripted() const
{
    for (TDBPlanOption* option : *this)
        if (option->ScriptedCalc(dboscGetOptionVisible))
            return true;
    return false;
}

bool TDBPlanOptions::ScriptContains(const QString& aSearchStr) const
{
    for (TDBPlanOption* option : *this)
        if (option->ScriptContains(aSearchStr))
            return true;
    return false;
}

QString TDBPlanOptions::PopupText() const
{
    if (PopupTextMethod == dbpotCustom && !CustomPopupText.isEmpty())
        return CustomPopupText;
    return STR_DB_OPTION_POPUP_TEXT;
}

void TDBPlanOptions::Assign(const TDBPlanOptions& aOptions)
{
    if (&aOptions == this)
        return;
    PopupTextMethod = aOptions.PopupTextMethod;
    CustomPopupText = aOptions.CustomPopupText;
    InterpolateAgeMethod = aOptions.InterpolateAgeMethod;
    NumDecSurvivorPercent = aOptions.NumDecSurvivorPercent;
    NumDecOptionGrid = aOptions.NumDecOptionGrid;
    CalcsUsePercentOfPrimary = aOptions.CalcsUsePercentOfPrimary;
    while (Count() > aOptions.Count())
        Delete(Count() - 1);
    while (Count() < aOptions.Count())
        TObjectList<TDBPlanOption>::Add(new TDBPlanOption(FPlan, this));
    for (int i = 0; i < Count(); ++i)
        Items(i)->Assign(*aOptions.Items(i));
}

const TFields<TDBPlanOptions>& TDBPlanOptions::Fields()
{
    using F = TFieldRow<TDBPlanOptions>;
    using A = TDBPlanOptions;
    static const TFields<TDBPlanOptions> fields{
        F{u"PopupTextMethod"_s, &A::PopupTextMethod, &A::PopupTextMethod, DBPopupOptionTextNames(), u"Pop-Up Text"_s}
            .NotStored(),
        F{u"CustomPopupText"_s, &A::CustomPopupText, u"Custom Pop-Up Text"_s}.NotStored(),
        F{u"InterpolateAgeMethod"_s, &A::InterpolateAgeMethod, &A::InterpolateAgeMethod,
          DBOptionTableInterpolateMethodNames(), u"Option Interpolate Method"_s}
            .NotStored(),
        F{u"NumDecSurvivorPercent"_s, &A::NumDecSurvivorPercent, u"Survivor Percent Decimals"_s}.NotStored(),
        F{u"NumDecOptionGrid"_s, &A::NumDecOptionGrid, u"Option Grid Decimals"_s}.NotStored(),
        F{u"CalcsUsePercentOfPrimary"_s, &A::CalcsUsePercentOfPrimary, u"Calculations Use Percent of Primary"_s}
            .NotStored(),
        F{u"PopupText"_s, &A::PopupText, nullptr, u"Pop-Up Text"_s}.NotStored(),
    };
    return fields;
}
