#pragma once
// What the agent entered for a plan's (or a tax year's) custom prompts: one
// value per prompt definition, the answers to the configuration questions
// and the report variables the plan scripts add. Each pension account (and
// each paycheck, for its state table's prompts) owns a TCustomPromptDataMgr.
//
//   TCustomPromptDataMgr custom;
//   custom.LoadPrompts(plan.PromptDefs);            // every value at its default
//   custom.Answers.Init(plan.Questions);
//   custom.Prompts.ByName(u"Tier"_s)->SetValue(script::Value(2));
//   custom.SaveValuesToINI(ini, u"Custom"_s);      // stored with the account
//
// Contract:
// - Values are the script engine's variants (script::Value). Values and
//   answers point at the definitions they were made from and do not own
//   them: the definitions must outlive them (the account owns both).
// - CaptionValue raises Exception for notation prompts ("Unable to access
//   GetDisplayValue for prompt: ...") and the engine's conversion error for a
//   value that does not read as the number its prompt shows.
// - LoadValuesFromINI keeps a prompt's current value when the text has none
//   for it or holds text that does not read as its type's number; values for
//   prompts the definitions no longer have are ignored.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "plans/PromptCustomDefine.h"
#include "plans/custom/CustomCalcVariables.h"
#include "platform/script/ScriptValue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TCustomIniFile;
template <class T>
class TFields;

class TCustomPromptData
{
public:
    static const TFields<TCustomPromptData>& Fields();

    // Name from the definition, value its DefaultValue text.
    explicit TCustomPromptData(const TCustomPromptDef* aPromptDef);
    TCustomPromptData(const TCustomPromptData&) = delete;
    TCustomPromptData& operator=(const TCustomPromptData&) = delete;

    const QString& Name() const { return FName; }
    const TCustomPromptDef* PromptDef() const { return FPromptDef; }
    void SetPromptDef(const TCustomPromptDef* aPromptDef) { FPromptDef = aPromptDef; }

    const script::Value& Value() const { return FValue; }
    // Also stores a contribution prompt's value as its dollars or percent.
    void SetValue(const script::Value& aValue);
    TCustomContribMethod ContribMethod() const { return FContribMethod; }
    // A change makes the value the stored dollars or percent.
    void SetContribMethod(TCustomContribMethod aMethod);
    Currency ContribDollar() const { return FContribDollar; }
    void SetContribDollar(Currency aValue);
    double ContribPercent() const { return FContribPercent; }
    void SetContribPercent(double aValue);

    bool Enabled = false;
    bool MaxValue = false;

    // The definition's typed default; clears MaxValue where a maximum is offered.
    void AssignDefaultValue();
    bool IsDefaultValue() const;
    // Name, value, Enabled, the contribution fields and MaxValue; not the
    // definition.
    void AssignValues(const TCustomPromptData& aPromptData);

    QString DisplayValue() const { return CaptionValue(FValue); }
    // The text of aValue for captions and reports, by prompt type.
    QString CaptionValue(const script::Value& aValue) const;

private:
    QString FName;
    script::Value FValue;
    const TCustomPromptDef* FPromptDef;
    double FContribPercent = 0;
    Currency FContribDollar;
    TCustomContribMethod FContribMethod = ccmPercent;
};

class TCustomPromptDatas : public TObjectList<TCustomPromptData>
{
public:
    using TObjectList<TCustomPromptData>::Add;
    // The value of that name (any case) rebound to aPromptDef and kept, or a
    // new value at the definition's default text; null for no definition.
    TCustomPromptData* Add(const TCustomPromptDef* aPromptDef);
    void Assign(const TCustomPromptDatas& aItems);
    // For each value of aPrompts whose name is here with another value, sets
    // the value; aDataChanged tells whether any changed.
    void AssignValues(const TCustomPromptDatas& aPrompts, bool& aDataChanged);
    TCustomPromptData* ByName(const QString& aName) const;
    int IndexByName(const QString& aName) const;
    bool PromptExists(const QString& aName) const { return IndexByName(aName) >= 0; }
};

class TCustomQuestionAnswerValue
{
public:
    static const TFields<TCustomQuestionAnswerValue>& Fields();

    // Starts at the question's default answer. A script may make one
    // without a question (nil): it then has no answer (-1) and no name.
    explicit TCustomQuestionAnswerValue(const TPromptConfigQuestionDef* aQuestion);

    const TPromptConfigQuestionDef* Question() const { return FQuestion; }
    int AnswerID() const { return FAnswerID; }
    // An ID that none of the question's answers has becomes the default one.
    void SetAnswerID(int aID);
    // The chosen answer's flag; false without one.
    bool Checked() const;
    // The first answer with that flag, else the default answer.
    void SetChecked(bool aChecked);
    // The chosen answer, else the question's default answer (null without answers).
    const TPromptConfigQuestionDefAnswer* Answer() const;
    QString Notation() const;
    bool HasNotation() const { return !Notation().isEmpty(); }
    QString QuestionName() const { return FQuestion ? FQuestion->Name : QString(); }
    int QuestionID() const { return FQuestion ? FQuestion->QuestionID : 0; }
    void Assign(const TCustomQuestionAnswerValue& aItem) { SetAnswerID(aItem.FAnswerID); }

private:
    const TPromptConfigQuestionDef* FQuestion;
    int FAnswerID = -1;
};

class TCustomQuestionAnswerValues : public TObjectList<TCustomQuestionAnswerValue>
{
public:
    // Empties the list, remembers aQuestionDefs and adds one answer each.
    void Init(const TPromptConfigQuestionDefs& aQuestionDefs);
    using TObjectList<TCustomQuestionAnswerValue>::Add;
    // The answer of that question ID, or a new one at its default.
    TCustomQuestionAnswerValue* Add(const TPromptConfigQuestionDef* aQuestionDef);
    TCustomQuestionAnswerValue* ByQuestionID(int aID) const;
    TCustomQuestionAnswerValue* ByQuestionName(const QString& aName) const;
    // The own flag and the remembered questions' Active; false before Init.
    bool Active() const { return FActive && FQuestionDefs && FQuestionDefs->Active; }
    void SetActive(bool aActive) { FActive = aActive; }
    // Empties the list and takes aItems' own flag.
    void Assign(const TCustomQuestionAnswerValues& aItems);

private:
    const TPromptConfigQuestionDefs* FQuestionDefs = nullptr;
    bool FActive = false;
};

class TReportVariable
{
public:
    static const TFields<TReportVariable>& Fields();

    TReportVariable() = default;
    TReportVariable(QString aDescrip, QString aValue) : Descrip(std::move(aDescrip)), Value(std::move(aValue)) {}

    QString Descrip;
    QString Value;
};

class TReportVariables : public TObjectList<TReportVariable>
{
public:
    void Assign(const TReportVariables& aItems);
};

// The further controls made with a prompt's editor (the "_Max" check box of
// a prompt that offers a maximum). The window owns the controls; a control
// it frees drops out of the list.
class TAddControls
{
public:
    int Count() const { return static_cast<int>(FControls.size()); }
    QObject* Items(int aIndex) const { return FControls.value(aIndex); }
    void Add(QObject* aControl) { FControls.append(aControl); }
    void Assign(const TAddControls& aControls) { FControls = aControls.FControls; }
    // By object name, any case; null for none.
    QObject* ByName(const QString& aName) const;

private:
    QList<QPointer<QObject>> FControls;
};

// A prompt value tied to the editor a custom prompt window made for it.
class TPromptAndControlAssn
{
public:
    static const TFields<TPromptAndControlAssn>& Fields();

    TPromptAndControlAssn(TClientSpouse aCS, TCustomPromptData* aPrompt, QObject* aControl);

    QObject* Control() const { return FControl; }
    TCustomPromptData* Prompt() const { return FPrompt; }
    TClientSpouse CS() const { return FCS; }
    // An input control; a caption label holds no data.
    bool HasData() const { return FHasData; }
    QString ControlName() const;
    QString PromptName() const { return FPrompt ? FPrompt->Name() : QString(); }

private:
    TClientSpouse FCS;
    bool FHasData;
    QPointer<QObject> FControl;
    TCustomPromptData* FPrompt;

public:
    // Declared after the plain fields: scripts know objects by their
    // address, and the list must not share the association's.
    TAddControls AddControls;
};

class TPromptAndControlAssns : public TObjectList<TPromptAndControlAssn>
{
public:
    using TObjectList<TPromptAndControlAssn>::Add;
    // The client's prompt.
    TPromptAndControlAssn* Add(TCustomPromptData* aPromptData, QObject* aControl,
                               const TAddControls* aAddControls = nullptr);
    TPromptAndControlAssn* Add(TClientSpouse aCS, TCustomPromptData* aPromptData, const TAddControls* aAddControls,
                               QObject* aControl);
    // Names any case; the forms with aCS look only at that person's links.
    TPromptAndControlAssn* ByPromptName(const QString& aName) const;
    TPromptAndControlAssn* ByPromptName(TClientSpouse aCS, const QString& aName) const;
    TPromptAndControlAssn* ByControlName(const QString& aName) const;
    TPromptAndControlAssn* ByControlName(TClientSpouse aCS, const QString& aName) const;
    // Removes that person's links, last first.
    void ClearPersonPrompts(TClientSpouse aCS);
    bool HasControl(const QObject* aControl) const;
};

class TCustomPromptDataMgr
{
public:
    static const TFields<TCustomPromptDataMgr>& Fields();

    TCustomPromptDataMgr() = default;
    TCustomPromptDataMgr(const TCustomPromptDataMgr&) = delete;
    TCustomPromptDataMgr& operator=(const TCustomPromptDataMgr&) = delete;

    void Clear();
    // Loaded, report variables and values; the answers' own flag with an
    // empty answer list.
    void Assign(const TCustomPromptDataMgr& aItem);
    // Starts from an empty manager: one value per definition at its default.
    void LoadPrompts(const TCustomPromptDefs& aPromptDefs);

    // The values and answers as the account stores them: each value under
    // its prompt's name ("<name>_Method", "<name>_Dollar", "<name>_Percent"
    // for contributions, "<name>_Max" where a maximum is offered), each
    // answer as "Answer_<question ID>". aSection is emptied first.
    void SaveValuesToINI(TCustomIniFile& aIF, const QString& aSection) const;
    void LoadValuesFromINI(const TCustomIniFile& aIF, const QString& aSection);

    bool Loaded() const { return FLoaded; }
    // Raised by the windows and scripts that change values.
    std::function<void()> OnDataModified;
    // Named values the plan's scripts keep between runs.
    TVariantValues Variables;
    TReportVariables ReportVariables;
    TCustomPromptDatas Prompts;
    TCustomQuestionAnswerValues Answers;

private:
    bool FLoaded = false;
};
