#include "plans/accounts/PensionAccount.h"

#include "core/CmdLine.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/ScriptSession.h"
#include "platform/trace/Trace.h"

#include <cmath>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ comparisons

const TFields<TPensionComparison>& TPensionComparison::Fields()
{
    using F = TFieldRow<TPensionComparison>;
    using A = TPensionComparison;
    static const TFields<TPensionComparison> fields{
        F{u"ID"_s, &A::ID, nullptr, u"ID"_s}.NotStored(),
        F{u"Category"_s, &A::Category, nullptr, u"Category"_s}.NotStored(),
        F{u"Title"_s, &A::Title, nullptr, u"Title"_s}.NotStored(),
        F{u"Value"_s, &A::Value, nullptr, u"Value"_s}.NotStored(),
    };
    return fields;
}

void TPensionComparison::UpdateValues(const QString& aCategory, const QString& aTitle, const QString& aValue)
{
    FCategory = aCategory;
    FTitle = aTitle;
    FValue = aValue;
}

void TPensionComparison::Assign(const TPensionComparison& aItem)
{
    FID = aItem.FID;
    UpdateValues(aItem.FCategory, aItem.FTitle, aItem.FValue);
}

TPensionComparison* TPensionComparisons::Add(int aID, const QString& aCategory, const QString& aTitle,
                                             const QString& aValue)
{
    TPensionComparison* item = ByID(aID);
    if (!item)
    {
        item = new TPensionComparison(aID);
        TObjectList::Add(item);
    }
    item->UpdateValues(aCategory, aTitle, aValue);
    return item;
}

TPensionComparison* TPensionComparisons::ByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ID() == aID)
            return Items(i);
    return nullptr;
}

void TPensionComparisons::Assign(const TPensionComparisons& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (int i = 0; i < aItems.Count(); ++i)
    {
        const TPensionComparison* item = aItems.Items(i);
        Add(item->ID(), item->Category(), item->Title(), item->Value());
    }
}

int TPensionComparisons::CategoryCount() const
{
    if (IsEmpty())
        return 0;
    int count = 1;
    for (int i = 1; i < Count(); ++i)
        if (Items(i)->Category().compare(Items(i - 1)->Category(), Qt::CaseInsensitive) != 0)
            ++count;
    return count;
}

QString TPensionComparisons::GetCategoryName(int aIndex) const
{
    if (IsEmpty() || aIndex < 0)
        return QString();
    int run = 0;
    for (int i = 0; i < Count(); ++i)
    {
        if (i > 0 && Items(i)->Category().compare(Items(i - 1)->Category(), Qt::CaseInsensitive) != 0)
            ++run;
        if (run == aIndex)
            return Items(i)->Category();
    }
    return QString();
}

int TPensionComparisons::CategoryIndexOf(const TPensionComparison* aItem) const
{
    if (IsEmpty())
        return -1;
    int run = -1;
    QString last = u"----"_s;
    for (int i = 0; i < Count(); ++i)
    {
        if (Items(i)->Category().compare(last, Qt::CaseInsensitive) != 0)
        {
            ++run;
            last = Items(i)->Category();
        }
        if (Items(i) == aItem)
            return run;
    }
    return run;
}

// ---------------------------------------------------------------- account

TPensionAccount::TPensionAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson) : TRetireAccount(aActMgr, aPerson)
{
    if (aPerson)
        SetActID(aPerson->ClientSpouse() == csSpouse ? 1 : 0);
    FCustom = std::make_unique<TCustomPromptDataMgr>();
    FComparisons = std::make_unique<TPensionComparisons>();
}

TPensionAccount::~TPensionAccount()
{
    script::ScriptObjects::Unregister(this);
}

const QString& TPensionAccount::CalcTimerCategory()
{
    static const QString category = u"Pension Calc Timer"_s;
    return category;
}

void TPensionAccount::TraceCalcTimer(const QString& aTitle, qint64 aMilliseconds)
{
    // The category's colour is 757B9F as blue, green, red.
    TTrace& trace = TTrace::Instance();
    const QString category = trace.Category();
    const TTraceColor color = trace.CategoryColor();
    trace.SetCategory(CalcTimerCategory(), TTraceColor(0x9F, 0x7B, 0x75));
    trace.SendValue(aTitle + u" (ms)"_s, static_cast<long long>(aMilliseconds));
    trace.SetCategory(category, color);
}

const TFields<TPensionAccount>& TPensionAccount::Fields()
{
    using F = TFieldRow<TPensionAccount>;
    using A = TPensionAccount;
    static const TFields<TPensionAccount> fields{
        F{u"PlanID"_s, &A::PlanID, nullptr, u"Plan ID"_s}.NotStored(),
        F{u"IsCustomPlan"_s, &A::IsCustomPlan, nullptr, u"Custom Plan"_s}.NotStored(),
        F{u"HasCustomPrompts"_s, &A::HasCustomPrompts, nullptr, u"Has Custom Prompts"_s}.NotStored(),
        F{u"ElectivePercent"_s, &A::ElectivePercent, &A::SetElectivePercent, u"Elective Percent"_s},
        F{u"CustomPlanName"_s, &A::CustomPlanName, &A::SetCustomPlanName, u"Plan Name"_s},
        F{u"ScriptedYOSEndDate"_s, TFieldKind::Date, &A::ScriptedYOSEndDate, &A::SetScriptedYOSEndDate,
          u"YOS End Date"_s}
            .NotStored(),
        F{u"InitPensionActDone"_s, &A::InitPensionActDone, nullptr}.NotStored(),
    };
    return fields;
}

QString TPensionAccount::PlanDisplayName(bool aShort) const
{
    if (!FPlan)
        return QString();
    if (FPlan->AllowCustomNaming() && !FCustomPlanName.isEmpty())
        return FCustomPlanName;
    return aShort ? FPlan->PlanShortName() : FPlan->PlanName();
}

QString TPensionAccount::GetActName(int aIndex)
{
    // aIndex non-zero: with the owner word.
    return aIndex ? OwnerLabel(Person()) + u": "_s + PlanDisplayName(false) : PlanDisplayName(false);
}

QString TPensionAccount::GetActShortName(int aIndex)
{
    return aIndex ? OwnerLabel(Person()) + u": "_s + PlanDisplayName(true) : PlanDisplayName(true);
}

QString TPensionAccount::GetName()
{
    return PlanDisplayName(false) + GetPersonSuffix();
}

QString TPensionAccount::GetShortName()
{
    return PlanDisplayName(true) + GetPersonSuffix();
}

int TPensionAccount::GetActID() const
{
    return FPlan ? FPlan->PlanID() : 0;
}

QString TPensionAccount::GetUniqueName()
{
    const int index = Person() && Person()->ClientSpouse() == csSpouse ? 1 : 0;
    return ClassName() + u"_"_s + QString::number(index);
}

int TPensionAccount::PlanID() const
{
    return FPlan ? FPlan->PlanID() : -1;
}

bool TPensionAccount::IsCustomPlan() const
{
    return FPlan && FPlan->PlanID() > 9999999;
}

bool TPensionAccount::HasCustomPrompts() const
{
    return FCustom->Prompts.Count() > 0;
}

TPensionYOSMethod TPensionAccount::GetYOSMethod() const
{
    return FPlan ? FPlan->YOSMethod() : TPensionYOSMethod{};
}

TPensionPlanType TPensionAccount::GetPlanType() const
{
    return pptNone;
}

bool TPensionAccount::GetRunningScript() const
{
    return FPlan && FPlan->CustomPensionCalcs().Calculating();
}

void TPensionAccount::AddScriptObjects()
{
    if (!FPlan)
        return;
    if (Person())
        FPlan->CustomPensionCalcs().AddObjectToScript(u"Person"_s, Person(), u"TRetirePerson"_s);
    FPlan->CustomPensionCalcs().AddObjectToScript(u"Account"_s, this, ClassName());
}

void TPensionAccount::SetPlan(std::unique_ptr<TPensionPlan> aPlan)
{
    if (aPlan.get() == FPlan.get())
    {
        aPlan.release();
        return;
    }
    FPlan = std::move(aPlan);
    AddScriptObjects();
    Changed();
}

void TPensionAccount::SetElectivePercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FElectivePercent))
        return;
    FElectivePercent = aValue;
    FElectiveFraction = aValue / 100.0;
    Changed();
}

void TPensionAccount::SetScriptedYOSEndDate(TDateTime aValue)
{
    if (std::trunc(aValue) == std::trunc(FScriptedYOSEndDate))
        return;
    FScriptedYOSEndDate = aValue;
    if (Person())
        Person()->UpdatePlanValues();
}

void TPensionAccount::Calculate()
{
    // The account's plan scripts share one time and memory limit for the
    // calculation (inside a projection, the projection's).
    script::TScriptSession scripts;
    BeginCalculate();
    TRetireAccount::Calculate();
}

void TPensionAccount::BeginCalculate()
{
    FNotations.clear();
    FScriptErrors.clear();
    FComparisons->Clear();
    if (FScriptedYOSEndDate > 0)
    {
        FScriptedYOSEndDate = 0;
        if (Person())
            Person()->UpdatePlanValues();
    }
    TCalcGuard guard(*this);
    RunPlanScript(cpcBeginCalculate);
}

void TPensionAccount::Initialize()
{
    if (!FInitPensionActDone)
    {
        RunPlanScript(cpcInitPensionAct);
        FInitPensionActDone = true;
    }
    if (!FPlan)
        return;
    if (FPlan->HasCustomPensionInput())
        FCustom->LoadPrompts(FPlan->Custom().PromptDefs);
    FCustom->Answers.Init(FPlan->Custom().Questions);
}

void TPensionAccount::DoConfigPrompts()
{
    RunPlanScript(cpcConfigPrompts);
}

void TPensionAccount::UpdateNotations()
{
    int id = 4000;
    for (int i = 0; i < FCustom->Answers.Count(); ++i)
    {
        const TCustomQuestionAnswerValue* answer = FCustom->Answers.Items(i);
        if (!answer->Question() || !answer->Question()->IncludeInPELX || !answer->HasNotation())
            continue;
        AddCustomNotation(id, answer->Notation());
        ++id;
    }
}

void TPensionAccount::SaveCustomValuesToStream(QIODevice& aStream) {}

void TPensionAccount::LoadCustomValuesFromStream(QIODevice& aStream)
{
    ClearCustomization();
}

void TPensionAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    TRetireAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TPensionAccount*>(&aSource);
    if (!source)
        return;
    if (FPlan && source->FPlan)
        FPlan->Assign(*source->FPlan);
    Initialize();
    FElectivePercent = source->FElectivePercent;
    FElectiveFraction = source->FElectiveFraction;
    FNotations = source->FNotations;
    FCustomPlanName = source->FCustomPlanName;
    FCustom->Assign(*source->FCustom);
    FScriptErrors = source->FScriptErrors;
    FComparisons->Assign(*source->FComparisons);
}

// -------------------------------------------------------------- notations

QStringList TPensionAccount::NotationTexts() const
{
    QStringList texts;
    for (const TNotation& note : FNotations)
        texts << note.Text;
    return texts;
}

void TPensionAccount::AddCustomNotation(int aID, const QString& aNotation)
{
    if (aID < 0 && !DebugSwitchOn())
        return;
    DeleteNotation(aID);
    FNotations.push_back({aID, aNotation});
}

void TPensionAccount::DeleteNotation(int aID)
{
    for (auto it = FNotations.begin(); it != FNotations.end(); ++it)
        if (it->ID == aID)
        {
            FNotations.erase(it);
            return;
        }
}

void TPensionAccount::DeleteAllNotations(int aID)
{
    std::erase_if(FNotations, [aID](const TNotation& aNote) { return aNote.ID == aID; });
}

bool TPensionAccount::HasNotation(int aID) const
{
    return std::any_of(FNotations.begin(), FNotations.end(), [aID](const TNotation& aNote) { return aNote.ID == aID; });
}

// ---------------------------------------------------------------- scripts

void TPensionAccount::ScriptErrorHandler(TCustomPensionCalcMgr* aSender, const QString& aErrorMsg, bool& aShowError)
{
    // A hook called every month fails every month the same way: the text
    // is kept once, and the agent is told once per calculation.
    if (!FScriptErrors.contains(aErrorMsg) && FScriptErrors.size() < MaxScriptErrors)
        FScriptErrors << aErrorMsg;
    script::TScriptSession* session = script::TScriptSession::Current();
    if (!session || session->FirstReport(this))
        Ui().ShowError(u"Exception in Pension Script"_s, aErrorMsg);
    aShowError = false;
}

TPensoinPlanScriptErrorEvent TPensionAccount::ErrorHandler()
{
    return [this](TCustomPensionCalcMgr* aSender, const QString& aErrorMsg, bool& aShowError) {
        ScriptErrorHandler(aSender, aErrorMsg, aShowError);
    };
}

bool TPensionAccount::RunPlanScript(TCustomPensionCalcTypes aHook)
{
    if (!FPlan || !FPlan->CustomPensionCalcs().Active(aHook))
        return false;
    FPlan->CustomPensionCalcs().RunScript(aHook, ErrorHandler());
    return true;
}
