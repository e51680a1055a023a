/*
 * Holds the values entered for a plan's custom prompts and configuration questions, turns them
 * into captions and keeps them in an INI section. Each value and answer points at its definition,
 * which decides its type, default and valid choices, so the definitions must outlive the objects
 * here. LoadPrompts fills the prompts and also empties the answers, so Init of the answers has to
 * come after it, and LoadValuesFromINI last, because it only reads keys for prompts and questions
 * already in the lists. A contribution keeps a dollar and a percent amount side by side, and its
 * value mirrors the one its method picks. Associations tie prompts to the controls that edit them,
 * by person.
 */
#include "plans/PromptCustomValues.h"

#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "plans/model/DBRuleHelpers.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Null and empty read as empty text.
QString VarText(const script::Value& aValue)
{
    return aValue.IsNull() || aValue.IsEmpty() ? QString() : aValue.ToString();
}

// A missing definition offers no maximum, so callers need no null check of their own.
bool AllowsMax(const TCustomPromptDef* aDef)
{
    return aDef && aDef->AllowMaxValueSelection;
}

}   // namespace

// ------------------------------------------------------------------ value

const TFields<TCustomPromptData>& TCustomPromptData::Fields()
{
    using F = TFieldRow<TCustomPromptData>;
    using A = TCustomPromptData;
    // Built once, on the first call. The three contribution rows name setters, so a write through
    // the table also moves the value when that amount is the chosen one; a plain member row such
    // as Enabled is written directly.
    static const TFields<TCustomPromptData> fields{
        F{u"Name"_s, &A::Name, nullptr, u"Name"_s},
        F{u"Enabled"_s, &A::Enabled, u"Enabled"_s},
        F{u"ContribMethod"_s, &A::ContribMethod, &A::SetContribMethod, CustomContribMethodNames(),
          u"Contribution Method"_s},
        F{u"ContribDollar"_s, &A::ContribDollar, &A::SetContribDollar, u"Contribution Dollars"_s, u"$,0.00"_s},
        F{u"ContribPercent"_s, &A::ContribPercent, &A::SetContribPercent, u"Contribution Percent"_s},
        F{u"MaxValue"_s, &A::MaxValue, u"Maximum"_s},
        F{u"DisplayValue"_s, &A::DisplayValue, nullptr, u"Value"_s},
        F{u"IsDefaultValue"_s, &A::IsDefaultValue, nullptr},
    };
    return fields;
}

// Without a definition both name and value are empty text. The value starts as the default's text,
// not as the typed value that DefaultVarValue gives.
TCustomPromptData::TCustomPromptData(const TCustomPromptDef* aPromptDef)
    : FName(aPromptDef ? aPromptDef->Name : QString()), FValue(aPromptDef ? aPromptDef->DefaultValue() : QString()),
      FPromptDef(aPromptDef)
{}

// For a contribution the value is also filed under the current method, so the method has to be set
// before a value meant for it.
void TCustomPromptData::SetValue(const script::Value& aValue)
{
    // Stored as given, even when blank: only the amount below becomes 0, while the value stays the
    // blank text.
    FValue = aValue;
    if (FPromptDef && FPromptDef->PromptType == cetContrib)
    {
        // A prompt made without a default holds empty text: that is 0.
        const bool blank = aValue.IsNull() || aValue.IsEmpty() ||
                           (aValue.Kind() == script::ValueKind::String && aValue.AsString().trimmed().isEmpty());
        if (FContribMethod == ccmDollar)
            FContribDollar = blank ? Currency() : aValue.ToCurrency();
        else
            FContribPercent = blank ? 0 : aValue.ToDouble();
    }
}

// Swaps which amount the value shows and loses neither. With 6 percent and 500 dollars held,
// changing to ccmDollar makes the value 500, and changing back makes it 6 again.
void TCustomPromptData::SetContribMethod(TCustomContribMethod aMethod)
{
    // An unchanged method leaves the value as it is, so this call alone does not refresh it.
    if (aMethod == FContribMethod)
        return;
    FContribMethod = aMethod;
    FValue = aMethod == ccmDollar ? script::Value(FContribDollar) : script::Value(FContribPercent);
}

// The amount is remembered in every case, but the value follows only for a contribution in
// dollars. Calling this on a prompt of another type therefore leaves its value alone.
void TCustomPromptData::SetContribDollar(Currency aValue)
{
    FContribDollar = aValue;
    if (FPromptDef && FPromptDef->PromptType == cetContrib && FContribMethod == ccmDollar)
        FValue = script::Value(aValue);
}

// Counterpart of SetContribDollar: the value follows only while the method is ccmPercent.
void TCustomPromptData::SetContribPercent(double aValue)
{
    FContribPercent = aValue;
    if (FPromptDef && FPromptDef->PromptType == cetContrib && FContribMethod == ccmPercent)
        FValue = script::Value(aValue);
}

// Uses the typed default and goes through SetValue, so a contribution's amount for the current
// method is reset too. The method and the other amount stay as they are.
void TCustomPromptData::AssignDefaultValue()
{
    if (!FPromptDef)
        return;
    SetValue(FPromptDef->DefaultVarValue());
    if (FPromptDef->AllowMaxValueSelection)
        MaxValue = false;
}

// True only for a prompt with a definition whose value equals the typed default.
bool TCustomPromptData::IsDefaultValue() const
{
    if (!FPromptDef)
        return false;
    // A chosen maximum differs from the default even if the number underneath is the same.
    if (AllowsMax(FPromptDef) && MaxValue)
        return false;
    const script::Value def = FPromptDef->DefaultVarValue();
    // An empty value equals only another empty one; it must not reach the comparison below, which
    // may convert.
    if (FValue.IsEmpty() || def.IsEmpty())
        return FValue.IsEmpty() && def.IsEmpty();
    try
    {
        return script::ValuesEqual(FValue, def);
    }
    catch (const EConvertError&)
    {
        return false;   // text against a number that the text is not
    }
}

// Copies everything entered, and the name, but not the definition pointer. The fields are copied
// directly because the setters would recompute the value from the amounts halfway through.
void TCustomPromptData::AssignValues(const TCustomPromptData& aPromptData)
{
    FName = aPromptData.FName;
    FValue = aPromptData.FValue;
    Enabled = aPromptData.Enabled;
    FContribPercent = aPromptData.FContribPercent;
    FContribDollar = aPromptData.FContribDollar;
    FContribMethod = aPromptData.FContribMethod;
    MaxValue = aPromptData.MaxValue;
}

// Formats the value passed in, but takes the maximum choice and the contribution method from this
// object. While the maximum is chosen, a numeric prompt shows its text whatever aValue is.
QString TCustomPromptData::CaptionValue(const script::Value& aValue) const
{
    // A prompt without a definition is shown as a label, that is, as plain text. The other cases
    // can thus use FPromptDef without a check, since their type came from it.
    const TCustomEditorType type = FPromptDef ? FPromptDef->PromptType : cetLabel;
    switch (type)
    {
    case cetInteger:
    case cetFloat:
    case cetActBalance:
        if (AllowsMax(FPromptDef) && MaxValue)
            return FPromptDef->MaxValueText;
        // Without a display format the number is written plainly.
        return FPromptDef->DisplayFormat.isEmpty() ? FloatToStr(aValue.ToDouble())
                                                   : FormatFloat(FPromptDef->DisplayFormat, aValue.ToDouble());
    case cetComboBox:
    case cetLabel: return VarText(aValue);
    // Only the text "1" counts as checked; null, empty and even "True" show as False.
    case cetCheckbox: return VarText(aValue).compare(u"1"_s, Qt::CaseInsensitive) == 0 ? u"True"_s : u"False"_s;
    case cetDateEdit: return DateToStr(aValue.ToDate());
    case cetRateOfReturn: return FormatTrimmedPercent(aValue.ToDouble(), 4);
    case cetContrib:
        return FContribMethod == ccmDollar ? FormatTrimmedDollar(aValue.ToDouble())
                                           : FormatTrimmedPercent(aValue.ToDouble(), 4);
    case cetSSIncome: return FormatTrimmedDollar(aValue.ToDouble());
    // The value lists the chosen IDs in angle brackets. With items A "Rent" and B "Food", "<A><B>"
    // shows "Rent, Food"; an ID that no item has is left out, so "<A><X>" shows "Rent", and "<X>"
    // alone shows "None Selected".
    case cetCheckComboBox: {
        static const QRegularExpression ids(u"<([^<>]*)>"_s);
        QStringList descriptions;
        for (const QRegularExpressionMatch& m : ids.globalMatch(VarText(aValue)))
            if (const TPromtDetailItem* item = FPromptDef->DetailItems.GetItemByID(m.captured(1)))
                descriptions << item->Description;
        return descriptions.isEmpty() ? u"None Selected"_s : descriptions.join(u", "_s);
    }
    // Notations end here: they have no value to show, so asking for one raises.
    default:
        throw Exception(u"Unable to access GetDisplayValue for prompt: "_s + CustomEditorTypeNames()[type].Identifier +
                        u" [aValue: "_s + VarText(aValue) + u"]"_s);
    }
}

// Names are unique in any case. A second definition of the same name is attached to the existing
// entry, which keeps its entered value; only a new entry takes the default.
TCustomPromptData* TCustomPromptDatas::Add(const TCustomPromptDef* aPromptDef)
{
    if (!aPromptDef)
        return nullptr;
    if (TCustomPromptData* existing = ByName(aPromptDef->Name))
    {
        existing->SetPromptDef(aPromptDef);
        return existing;
    }
    auto* data = new TCustomPromptData(aPromptDef);
    Add(data);
    // The amounts are zeroed before the default is set, because for a contribution these setters
    // overwrite the value. SetValue comes last and files the default under the current method.
    data->SetContribDollar(Currency());
    data->SetContribPercent(0);
    data->SetValue(script::Value(aPromptDef->DefaultValue()));
    return data;
}

// Makes new entries that point at the same definitions as the source; the definitions themselves
// are not copied.
void TCustomPromptDatas::Assign(const TCustomPromptDatas& aItems)
{
    // Clearing first would empty the source when a list is assigned to itself.
    if (&aItems == this)
        return;
    Clear();
    for (const TCustomPromptData* item : aItems)
    {
        auto* data = new TCustomPromptData(item->PromptDef());
        Add(data);
        data->AssignValues(*item);
    }
}

// Carries over the values of prompts that both lists have, matched by name. Entries are neither
// added nor removed, and aDataChanged tells whether any value was replaced.
void TCustomPromptDatas::AssignValues(const TCustomPromptDatas& aPrompts, bool& aDataChanged)
{
    aDataChanged = false;
    for (const TCustomPromptData* source : aPrompts)
    {
        TCustomPromptData* target = ByName(source->Name());
        if (!target)
            continue;
        // Kind and text must both agree: the integer 5 and the text "5" count as different, so the
        // target also takes over the source's type.
        const bool same =
            target->Value().Kind() == source->Value().Kind() && VarText(target->Value()) == VarText(source->Value());
        if (!same)
        {
            target->SetValue(source->Value());
            aDataChanged = true;
        }
    }
}

TCustomPromptData* TCustomPromptDatas::ByName(const QString& aName) const
{
    const int i = IndexByName(aName);
    return i >= 0 ? Items(i) : nullptr;
}

// The first match in list order, or -1, which ByName turns into null.
int TCustomPromptDatas::IndexByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------- answers

const TFields<TCustomQuestionAnswerValue>& TCustomQuestionAnswerValue::Fields()
{
    using F = TFieldRow<TCustomQuestionAnswerValue>;
    using A = TCustomQuestionAnswerValue;
    // AnswerID and Checked go through their setters, so a write through the table ends on an ID
    // the question has, or on its default.
    static const TFields<TCustomQuestionAnswerValue> fields{
        F{u"Name"_s, &A::QuestionName, nullptr, u"Question"_s},
        F{u"QuestionID"_s, &A::QuestionID, nullptr, u"Question ID"_s},
        F{u"AnswerID"_s, &A::AnswerID, &A::SetAnswerID, u"Answer ID"_s},
        F{u"Checked"_s, &A::Checked, &A::SetChecked, u"Checked"_s},
        F{u"Notation"_s, &A::Notation, nullptr, u"Notation"_s},
    };
    return fields;
}

// Starts on the question's default answer; the ID is -1 without a question or when the question
// has no answers.
TCustomQuestionAnswerValue::TCustomQuestionAnswerValue(const TPromptConfigQuestionDef* aQuestion)
    : FQuestion(aQuestion), FAnswerID(aQuestion ? aQuestion->Answers.DefaultAnswerID() : -1)
{}

// An ID that no answer has is replaced by the default. With answers 1 and 2 and default 2, setting
// 7 stores 2. Without a question the call changes nothing.
void TCustomQuestionAnswerValue::SetAnswerID(int aID)
{
    if (FQuestion)
        FAnswerID = FQuestion->Answers.ValidID(aID) ? aID : FQuestion->Answers.DefaultAnswerID();
}

// Looks up the stored ID strictly, without the fallback to the default that Answer has; no match
// reads as unchecked.
bool TCustomQuestionAnswerValue::Checked() const
{
    const TPromptConfigQuestionDefAnswer* answer = FQuestion ? FQuestion->Answers.ByID(FAnswerID) : nullptr;
    return answer && answer->Checked;
}

// Selects an answer that carries the wanted state. When none does, the default answer is taken,
// and Checked may then still read the other state.
void TCustomQuestionAnswerValue::SetChecked(bool aChecked)
{
    if (!FQuestion)
        return;
    const TPromptConfigQuestionDefAnswer* answer = FQuestion->Answers.ByChecked(aChecked);
    FAnswerID = answer ? answer->AnswerID : FQuestion->Answers.DefaultAnswerID();
}

// Falls back to the default answer when the stored ID is not among the answers, and is null only
// without a question or without answers.
const TPromptConfigQuestionDefAnswer* TCustomQuestionAnswerValue::Answer() const
{
    if (!FQuestion)
        return nullptr;
    if (const TPromptConfigQuestionDefAnswer* answer = FQuestion->Answers.ByID(FAnswerID))
        return answer;
    return FQuestion->Answers.DefaultAnswer();
}

QString TCustomQuestionAnswerValue::Notation() const
{
    const TPromptConfigQuestionDefAnswer* answer = Answer();
    return answer ? answer->Notation : QString();
}

// Starts over from the defaults, so answers already chosen are lost. The address of the
// definitions is kept, not a copy.
void TCustomQuestionAnswerValues::Init(const TPromptConfigQuestionDefs& aQuestionDefs)
{
    Clear();
    FQuestionDefs = &aQuestionDefs;
    for (const TPromptConfigQuestionDef* question : aQuestionDefs)
        Add(question);
}

TCustomQuestionAnswerValue* TCustomQuestionAnswerValues::Add(const TPromptConfigQuestionDef* aQuestionDef)
{
    if (!aQuestionDef)
        return nullptr;
    // A repeated question ID returns the entry made first, with its answer and definition
    // unchanged, unlike the prompts, where the newer definition is attached.
    if (TCustomQuestionAnswerValue* existing = ByQuestionID(aQuestionDef->QuestionID))
        return existing;
    auto* answer = new TCustomQuestionAnswerValue(aQuestionDef);
    Add(answer);
    return answer;
}

TCustomQuestionAnswerValue* TCustomQuestionAnswerValues::ByQuestionID(int aID) const
{
    for (TCustomQuestionAnswerValue* answer : *this)
        if (answer->QuestionID() == aID)
            return answer;
    return nullptr;
}

TCustomQuestionAnswerValue* TCustomQuestionAnswerValues::ByQuestionName(const QString& aName) const
{
    for (TCustomQuestionAnswerValue* answer : *this)
        if (answer->QuestionName().compare(aName, Qt::CaseInsensitive) == 0)
            return answer;
    return nullptr;
}

void TCustomQuestionAnswerValues::Assign(const TCustomQuestionAnswerValues& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    FActive = aItems.FActive;
}

// ----------------------------------------------------- editor associations

QObject* TAddControls::ByName(const QString& aName) const
{
    for (const QPointer<QObject>& control : FControls)
        if (control && control->objectName().compare(aName, Qt::CaseInsensitive) == 0)
            return control;
    return nullptr;
}

namespace {

const TEnumNames<TClientSpouse>& PromptPersonNames()
{
    static const TEnumNames<TClientSpouse> names{
        {csClient, u"csClient"_s, u"Client"_s},
        {csSpouse, u"csSpouse"_s, u"Spouse"_s},
    };
    return names;
}

}   // namespace

const TFields<TPromptAndControlAssn>& TPromptAndControlAssn::Fields()
{
    using F = TFieldRow<TPromptAndControlAssn>;
    using A = TPromptAndControlAssn;
    static const TFields<TPromptAndControlAssn> fields{
        F{u"CS"_s, &A::CS, nullptr, PromptPersonNames(), u"Person"_s},
        F{u"ControlName"_s, &A::ControlName, nullptr, u"Control"_s},
        F{u"PromptName"_s, &A::PromptName, nullptr, u"Prompt"_s},
        F{u"HasData"_s, &A::HasData, nullptr, u"Has Data"_s},
    };
    return fields;
}

// Whether the control holds data is settled here once: it must be a widget and not a label, and no
// control gives false. The label is recognised by class name through QObject, so no widget type is
// needed.
TPromptAndControlAssn::TPromptAndControlAssn(TClientSpouse aCS, TCustomPromptData* aPrompt, QObject* aControl)
    : FCS(aCS), FHasData(aControl && aControl->isWidgetType() && !aControl->inherits("QLabel")), FControl(aControl),
      FPrompt(aPrompt)
{}

QString TPromptAndControlAssn::ControlName() const
{
    return FControl ? FControl->objectName() : QString();
}

// The short form files the prompt under the client.
TPromptAndControlAssn* TPromptAndControlAssns::Add(TCustomPromptData* aPromptData, QObject* aControl,
                                                   const TAddControls* aAddControls)
{
    return Add(csClient, aPromptData, aAddControls, aControl);
}

// The further controls are copied into the new association, so the caller's list may go
// afterwards. Nothing checks for an association that already exists; the lookups return the first
// one.
TPromptAndControlAssn* TPromptAndControlAssns::Add(TClientSpouse aCS, TCustomPromptData* aPromptData,
                                                   const TAddControls* aAddControls, QObject* aControl)
{
    auto* assn = new TPromptAndControlAssn(aCS, aPromptData, aControl);
    if (aAddControls)
        assn->AddControls.Assign(*aAddControls);
    Add(assn);
    return assn;
}

namespace {

// Shared search of the four lookups below. A null aCS accepts either person, aNameOf picks the
// name to compare, and the first match in list order wins, in any case.
template <class N>
TPromptAndControlAssn* FirstAssn(const TPromptAndControlAssns& aList, const TClientSpouse* aCS, N aNameOf,
                                 const QString& aName)
{
    for (TPromptAndControlAssn* assn : aList)
        if ((!aCS || assn->CS() == *aCS) && aNameOf(*assn).compare(aName, Qt::CaseInsensitive) == 0)
            return assn;
    return nullptr;
}

QString PromptNameOf(const TPromptAndControlAssn& aAssn)
{
    return aAssn.PromptName();
}

QString ControlNameOf(const TPromptAndControlAssn& aAssn)
{
    return aAssn.ControlName();
}

}   // namespace

TPromptAndControlAssn* TPromptAndControlAssns::ByPromptName(const QString& aName) const
{
    return FirstAssn(*this, nullptr, PromptNameOf, aName);
}

TPromptAndControlAssn* TPromptAndControlAssns::ByPromptName(TClientSpouse aCS, const QString& aName) const
{
    return FirstAssn(*this, &aCS, PromptNameOf, aName);
}

TPromptAndControlAssn* TPromptAndControlAssns::ByControlName(const QString& aName) const
{
    return FirstAssn(*this, nullptr, ControlNameOf, aName);
}

TPromptAndControlAssn* TPromptAndControlAssns::ByControlName(TClientSpouse aCS, const QString& aName) const
{
    return FirstAssn(*this, &aCS, ControlNameOf, aName);
}

void TPromptAndControlAssns::ClearPersonPrompts(TClientSpouse aCS)
{
    // Runs backwards because deleting moves later items down. Going forwards with two matching
    // items at 0 and 1, the second would move to 0 and be passed over.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->CS() == aCS)
            Delete(i);
}

// Compares the main control by address; the additional controls of an association are not
// searched.
bool TPromptAndControlAssns::HasControl(const QObject* aControl) const
{
    for (const TPromptAndControlAssn* assn : *this)
        if (assn->Control() == aControl)
            return true;
    return false;
}

// ------------------------------------------------------- report variables

const TFields<TReportVariable>& TReportVariable::Fields()
{
    using F = TFieldRow<TReportVariable>;
    using A = TReportVariable;
    static const TFields<TReportVariable> fields{
        F{u"Descrip"_s, &A::Descrip, u"Description"_s},
        F{u"Value"_s, &A::Value, u"Value"_s},
    };
    return fields;
}

void TReportVariables::Assign(const TReportVariables& aItems)
{
    AssignCopies(*this, aItems);
}

// ----------------------------------------------------------------- manager

const TFields<TCustomPromptDataMgr>& TCustomPromptDataMgr::Fields()
{
    using F = TFieldRow<TCustomPromptDataMgr>;
    using A = TCustomPromptDataMgr;
    static const TFields<TCustomPromptDataMgr> fields{
        F{u"Loaded"_s, &A::Loaded, nullptr, u"Loaded"_s},
    };
    return fields;
}

// Leaves the loaded flag untouched; LoadPrompts sets it.
void TCustomPromptDataMgr::Clear()
{
    Variables.Clear();
    ReportVariables.Clear();
    Prompts.Clear();
    Answers.Clear();
}

// The prompt copies keep pointing at the definitions the source uses, so those must outlive this
// manager as well.
void TCustomPromptDataMgr::Assign(const TCustomPromptDataMgr& aItem)
{
    if (&aItem == this)
        return;
    FLoaded = aItem.FLoaded;
    Variables.Assign(aItem.Variables);
    ReportVariables.Assign(aItem.ReportVariables);
    Prompts.Assign(aItem.Prompts);
    Answers.Assign(aItem.Answers);
}

// Replaces everything held, variables and answers included, with one entry per distinct prompt
// name at its default.
void TCustomPromptDataMgr::LoadPrompts(const TCustomPromptDefs& aPromptDefs)
{
    FLoaded = false;
    // The destructor raises the flag on every way out, also when an exception leaves the loop.
    // Until then Loaded reads false, so code running during the fill can tell.
    struct TLoadedAtEnd
    {
        bool& Flag;
        ~TLoadedAtEnd() { Flag = true; }
    } loadedAtEnd{FLoaded};
    Clear();
    for (const TCustomPromptDef* def : aPromptDefs)
        Prompts.Add(def);
}

namespace {

// The stored key names. A contribution named Match uses Match_Method, Match_Dollar and
// Match_Percent, a prompt offering a maximum adds Match_Max, and question 12 uses Answer_12.
// Changing one of these leaves values already saved unread.
const QString MethodSuffix = u"_Method"_s;
const QString DollarSuffix = u"_Dollar"_s;
const QString PercentSuffix = u"_Percent"_s;
const QString MaxSuffix = u"_Max"_s;
const QString AnswerPrefix = u"Answer_"_s;

// A number as the text reads back to the same double.
QString NumberText(const script::Value& aValue)
{
    // Seventeen significant digits identify a double: 0.1 is written as 0.10000000000000001 and
    // reads back as the same number. Fewer digits could make a value differ from its default after
    // loading.
    return aValue.IsNumber() ? QString::number(aValue.ToDouble(), 'g', 17) : VarText(aValue);
}

// The stored text as a value of the prompt's type; Empty when the text
// does not read as the number the type needs.
script::Value ValueOfType(const TCustomPromptDef& aDef, const QString& aText)
{
    switch (aDef.PromptType)
    {
    case cetInteger: {
        double number = 0;
        // Whole numbers are accepted however they are written: "3.0" gives 3, while "2.5" is cut
        // to 2, differs from it and gives Empty.
        if (!TryStrToFloat(aText, number) || number != static_cast<int>(number))
            return {};
        return script::Value(static_cast<int>(number));
    }
    case cetFloat:
    case cetRateOfReturn:
    case cetActBalance:
    case cetContrib:
    case cetSSIncome:
    case cetDateEdit: {
        double number = 0;
        if (!TryStrToFloat(aText, number))
            return {};
        // A date is stored as its number, not as date text, so it is read like the other numbers
        // and only wrapped differently.
        return aDef.PromptType == cetDateEdit ? script::Value::Date(number) : script::Value(number);
    }
    default: return script::Value(aText);
    }
}

}   // namespace

// Writes the whole section anew. LoadValuesFromINI must know every key form used here.
void TCustomPromptDataMgr::SaveValuesToINI(TCustomIniFile& aIF, const QString& aSection) const
{
    // Erased first, so that keys of prompts or questions that no longer exist do not stay behind.
    aIF.EraseSection(aSection);
    for (const TCustomPromptData* data : Prompts)
    {
        const TCustomPromptDef* def = data->PromptDef();
        // Labels and notations only show text, and an entry without a definition has no type to
        // store by.
        if (!def || def->IsNotation() || def->PromptType == cetLabel)
            continue;
        if (def->PromptType != cetContrib)
            aIF.WriteString(aSection, data->Name(), EncodeINIValue(NumberText(data->Value())));
        else
        {
            // The value is the dollars or the percent, by the method.
            aIF.WriteInteger(aSection, data->Name() + MethodSuffix, data->ContribMethod());
            aIF.WriteString(aSection, data->Name() + DollarSuffix,
                            QString::number(data->ContribDollar().ToDouble(), 'g', 17));
            aIF.WriteString(aSection, data->Name() + PercentSuffix, QString::number(data->ContribPercent(), 'g', 17));
        }
        if (def->AllowMaxValueSelection)
            aIF.WriteBool(aSection, data->Name() + MaxSuffix, data->MaxValue);
    }
    for (const TCustomQuestionAnswerValue* answer : Answers)
        aIF.WriteInteger(aSection, AnswerPrefix + QString::number(answer->QuestionID()), answer->AnswerID());
}

// Changes only what the section holds: a missing key leaves the present value, which after
// LoadPrompts is the default.
void TCustomPromptDataMgr::LoadValuesFromINI(const TCustomIniFile& aIF, const QString& aSection)
{
    for (TCustomPromptData* data : Prompts)
    {
        const TCustomPromptDef* def = data->PromptDef();
        if (!def)
            continue;
        const QString name = data->Name();
        if (def->PromptType == cetContrib)
        {
            // Dollars and percent first, so that setting the method picks
            // the value from them.
            double dollars = 0;
            double percent = 0;
            if (TryStrToFloat(aIF.ReadString(aSection, name + DollarSuffix, QString()), dollars))
                data->SetContribDollar(Currency(dollars));
            if (TryStrToFloat(aIF.ReadString(aSection, name + PercentSuffix, QString()), percent))
                data->SetContribPercent(percent);
            // With Method 1, Dollar 250 and Percent 6 stored, a prompt still on percent first
            // shows 6 and turns to 250 here. Setting the method before the amounts would pick the
            // old dollars.
            data->SetContribMethod(EnumOrFirst(aIF.ReadInteger(aSection, name + MethodSuffix, data->ContribMethod()),
                                               CustomContribMethodNames()));
            // Needed when the method did not change, because SetContribMethod then returns early.
            // A new prompt without stored keys still holds its default as text, and this makes it
            // the typed amount.
            data->SetValue(data->ContribMethod() == ccmDollar ? script::Value(data->ContribDollar())
                                                              : script::Value(data->ContribPercent()));
        }
        else if (aIF.ValueExists(aSection, name))
        {
            const script::Value value = ValueOfType(*def, DecodeINIValue(aIF.ReadString(aSection, name, QString())));
            // Text that does not fit the prompt's type is passed over, so the prompt keeps the
            // value it had.
            if (!value.IsEmpty())
                data->SetValue(value);
        }
        if (def->AllowMaxValueSelection)
            data->MaxValue = aIF.ReadBool(aSection, name + MaxSuffix, data->MaxValue);
    }
    for (TCustomQuestionAnswerValue* answer : Answers)
    {
        const QString key = AnswerPrefix + QString::number(answer->QuestionID());
        // SetAnswerID replaces a stored ID that the question no longer offers with the default
        // answer.
        if (aIF.ValueExists(aSection, key))
            answer->SetAnswerID(aIF.ReadInteger(aSection, key, answer->AnswerID()));
    }
}
