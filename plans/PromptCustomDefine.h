#pragma once
// Custom prompt definitions: the inputs a plan (or a tax year) asks the
// agent for beyond what the program knows, arranged in groups, with the
// script of the form that shows them, configuration questions offered as
// menu items and per-prompt analysis settings. A TCustomPromptDefMgr holds
// the definitions of one plan or tax year and reads and writes them as the
// plan's INI text; the entered values live in PromptCustomValues.h.
//
//   TCustomPromptDefMgr defs;
//   defs.StorageSection = u"CustomPensionForm"_s;
//   defs.LoadFromINIFile(planIni);
//   if (const TCustomPromptDef* p = defs.PromptDefs.ByName(u"Tier"_s))
//       p->DefaultValue();                    // repaired on reading
//
// Contract:
// - Loading never fails on what the text holds: enumerations out of range
//   take their first value, a group ID that no group has becomes 0, a
//   repeated analysis account or one without ID or name is skipped, and
//   missing keys take their defaults. Counts beyond what a plan holds are a
//   damaged text and raise Exception "<section> Count out of range [n]"
//   before anything is read.
// - Texts marked encoded are stored as EncodeINIValue writes them.
// - SaveToINIFile writes what LoadFromINIFile reads; loading the written
//   text gives equal definitions.
//
// QtCore only.
#include "core/types/ObjectList.h"
#include "core/types/Set.h"
#include "plans/model/PlanTypes.h"
#include "platform/script/ScriptValue.h"

#include <QString>
#include <QStringList>

class TCustomIniFile;
template <class T>
class TFields;
template <class E>
class TEnumNames;

enum TCustomEditorType
{
    cetComboBox = 0,
    cetCheckbox,
    cetInteger,
    cetFloat,
    cetLabel,
    cetNotation,
    cetDateEdit,
    cetPrintNotation,
    cetRateOfReturn,
    cetActBalance,
    cetContrib,
    cetSSIncome,
    cetCheckComboBox
};
const TEnumNames<TCustomEditorType>& CustomEditorTypeNames();

enum TCustomContribMethod
{
    ccmPercent = 0,
    ccmDollar
};
const TEnumNames<TCustomContribMethod>& CustomContribMethodNames();

// The kind of an analysis note.
enum TDBCashAssumKind
{
    cakNote = 0,
    cakBullet,
    cakNumbered,
    cakFootnote
};
const TEnumNames<TDBCashAssumKind>& DBCashAssumKindNames();

// How the sibling product treats a prompt.
enum TCustomQuibrantPromptValueMethod
{
    cqpvmDisplay = 0,
    cqpvmUseDefault,
    cqpvmAssignDefualtAccumROR
};
const TEnumNames<TCustomQuibrantPromptValueMethod>& CustomQuibrantPromptValueMethodNames();

using TCustomEditorTypes = TSet<TCustomEditorType, 16>;

inline constexpr double CUSTOM_FIELD_BALANCE_MIN = 0;
inline constexpr double CUSTOM_FIELD_BALANCE_MAX = 999999;
inline constexpr int CUSTOM_FIELD_BALANCE_NUM_DECIMALS = 0;
inline constexpr const char16_t* CUSTOM_FIELD_BALANCE_DISPLAY_FORMAT = u"$,0";
inline constexpr int CUSTOM_FIELD_BALANCE_WIDTH = 70;
inline constexpr double CUSTOM_FIELD_SS_INCOME_MIN = 0;
inline constexpr double CUSTOM_FIELD_SS_INCOME_MAX = 9999;
inline constexpr int CUSTOM_FIELD_SS_INCOME_NUM_DECIMALS = 0;
inline constexpr const char16_t* CUSTOM_FIELD_SS_INCOME_DISPLAY_FORMAT = u"$,0";
inline constexpr int CUSTOM_FIELD_SS_INCOME_WIDTH = 50;
inline constexpr int CUSTOM_FIELD_MEMO_HEIGHT = 72;

// Types whose editor width the definition sets.
const TCustomEditorTypes& PROMPT_TYPE_WIDTH_EDITOR();
// Types that can offer a "maximum" choice.
const TCustomEditorTypes& PROMPT_TYPE_ALLOW_MAX_VALUE_SELECTION();

// A stored number back as the enumeration: null, or a value outside it,
// gives the first value; text that is not a number raises the engine's
// conversion error.
TCustomContribMethod GetContribMethod(const script::Value& aVar);
TDBCashAssumKind GetCashAssumKind(const script::Value& aVar);

class TCustomPromptDefMgr;
class TCustomPromptDefs;

// ------------------------------------------------------- analysis settings

class TPlanAnalysisAct
{
public:
    static const TFields<TPlanAnalysisAct>& Fields();

    TPlanAnalysisAct() = default;
    TPlanAnalysisAct(bool aSelected, int aActID, QString aName)
        : Name(std::move(aName)), Selected(aSelected), ActID(aActID)
    {}
    void Assign(const TPlanAnalysisAct& aAct) { *this = aAct; }

    QString Name;
    bool Selected = false;
    int ActID = 0;
};

class TPlanAnalysisActs : public TObjectList<TPlanAnalysisAct>
{
public:
    using TObjectList<TPlanAnalysisAct>::Add;
    // Appends; repeated IDs are allowed here (the reader skips them).
    TPlanAnalysisAct* Add(bool aSelected, int aActID, const QString& aName);
    void Assign(const TPlanAnalysisActs& aActs);
    bool ActIDExists(int aActID) const;
};

class TPensionPromptAnalysisNote
{
public:
    static const TFields<TPensionPromptAnalysisNote>& Fields();

    TPensionPromptAnalysisNote() = default;
    TPensionPromptAnalysisNote(int aID, bool aActive, TDBCashAssumKind aKind, int aOrder, QString aDescrip)
        : ID(aID), Active(aActive), Kind(aKind), Order(aOrder), Descirp(std::move(aDescrip))
    {}
    void Assign(const TPensionPromptAnalysisNote& aItem) { *this = aItem; }

    int ID = 0;   // 0: a custom note
    bool Active = false;
    TDBCashAssumKind Kind = cakBullet;
    int Order = -1;
    QString Descirp;
};

class TPensionPromptAnalysisNotes : public TObjectList<TPensionPromptAnalysisNote>
{
public:
    using TObjectList<TPensionPromptAnalysisNote>::Add;
    // A blank note: ID 0, order -1, a bullet, inactive.
    TPensionPromptAnalysisNote* Add();
    TPensionPromptAnalysisNote* Add(int aID, bool aActive, const QString& aDescrip, int aOrder, TDBCashAssumKind aKind);
    // The same in the order scripts pass the values.
    TPensionPromptAnalysisNote* Add(int aID, bool aActive, TDBCashAssumKind aKind, int aOrder, const QString& aDescrip)
    {
        return Add(aID, aActive, aDescrip, aOrder, aKind);
    }
    void Assign(const TPensionPromptAnalysisNotes& aItems);
    TPensionPromptAnalysisNote* ByID(int aID) const;
    // Notes with ID 0; CustomItem null past the end.
    int CustomCount() const;
    TPensionPromptAnalysisNote* CustomItem(int aIndex) const;
};

// An identified detail line (the choices of a check combo box).
class TPromtDetailItem
{
public:
    static const TFields<TPromtDetailItem>& Fields();

    QString ID;
    QString Description;
};

class TPromtDetailItems : public TObjectList<TPromtDetailItem>
{
public:
    using TObjectList<TPromtDetailItem>::Add;
    // Replaces the description of an existing ID (any case).
    TPromtDetailItem* Add(const QString& aID, const QString& aDescription);
    void Assign(const TPromtDetailItems& aItems);
    TPromtDetailItem* GetItemByID(const QString& aID) const;
    bool GetIDExists(const QString& aID) const { return GetItemByID(aID) != nullptr; }
};

// ------------------------------------------------------------------ prompt

class TCustomPromptDef
{
public:
    static const TFields<TCustomPromptDef>& Fields();

    explicit TCustomPromptDef(TCustomPromptDefs* aPrompts = nullptr) : Prompts(aPrompts) {}
    TCustomPromptDef(const TCustomPromptDef&) = delete;
    TCustomPromptDef& operator=(const TCustomPromptDef&) = delete;

    // Every field but the owning list; lists as copies.
    void Assign(const TCustomPromptDef& aItem);
    // Repairs the stored default by type (see the .cpp).
    void CheckDefaultValue();

    // For cetCheckbox "1" when the stored default is "True" or "1" (any
    // case), else "0"; otherwise the stored text.
    QString DefaultValue() const;
    void SetDefaultValue(const QString& aValue) { FDefaultValue = aValue; }
    const QString& StoredDefaultValue() const { return FDefaultValue; }
    // The default as a typed value: cetFloat and cetContrib a double (a
    // currency 0 for an empty default), cetInteger an integer, others text.
    script::Value DefaultVarValue() const;

    bool HasData() const;
    bool IsNumeric() const;
    bool IsNotation() const { return PromptType == cetNotation || PromptType == cetPrintNotation; }
    bool PrintOnly() const { return PromptType == cetPrintNotation; }
    bool CustomizableWidth() const { return PROMPT_TYPE_WIDTH_EDITOR().Contains(PromptType); }

    TCustomPromptDefs* Prompts = nullptr;
    TCustomEditorType PromptType = cetComboBox;
    QString Caption;
    double MinValue = 0;
    QString Details;
    QString Name;
    int GroupID = 0;
    double MaxValue = 0;
    int DecimalPlaces = 0;
    QString DisplayFormat;
    int EditorWidth = 0;
    bool HasMaxValue = false;
    bool HasMinValue = false;
    QString Hint;
    bool Visible = true;
    int CaptionHeight = 0;
    int DetailsHeight = 0;
    int HintHeight = 0;
    TCustomContribMethod DefaultContribMethod = ccmPercent;
    Currency DefaultContribDollar;
    double DefaultContribPercent = 0;
    bool ShowInScenarioEditor = false;
    bool AnalysisActive = false;
    QString AnalysisName;
    TDBPlanAnalysisActMethod AnalysisActMethod = paamPrimary;
    TPlanAnalysisActs AnalysisActs;
    TPensionPromptAnalysisNotes AnalysisNotes;
    bool HasCustomScenarioPrompt = false;
    QString CustomScenarioPrompt;
    bool AllowMaxValueSelection = false;
    QString MaxValueText;
    bool LoadFromAltDataField = false;
    QStringList AltDataFields;
    TCustomQuibrantPromptValueMethod QuibrantValueMethod = cqpvmDisplay;
    QString QuibrantCaption;
    TPromtDetailItems DetailItems;
    bool IncludeInReports = true;

private:
    QString FDefaultValue;
};

// The prompts of a manager, in order. The Get... routines put the prompts
// themselves into a list that does not own them.
class TCustomPromptDefs : public TObjectList<TCustomPromptDef>
{
public:
    explicit TCustomPromptDefs(TCustomPromptDefMgr* aOwner = nullptr) : FOwner(aOwner) {}

    TCustomPromptDefMgr* Owner() const { return FOwner; }
    bool AllowLoadFromAltDataFields = false;

    using TObjectList<TCustomPromptDef>::Add;
    // A new prompt owned by this list.
    TCustomPromptDef* Add();
    void Assign(const TCustomPromptDefs& aItems);
    TCustomPromptDef* ByName(const QString& aName) const;
    bool NameExists(const QString& aName) const { return ByName(aName) != nullptr; }
    // Prompts other than labels and notations.
    int DataCount() const;
    bool GroupHasVisiblePrompts(int aGroupID) const;
    bool HasAnalysisPrompts() const;
    bool HasScenarioPrompts() const;
    void GetAnalysisPrompts(std::vector<TCustomPromptDef*>& aPrompts) const;
    void GetScenarioPrompts(std::vector<TCustomPromptDef*>& aPrompts) const;
    // Every prompt is print-only or has a group.
    bool AllPromptsHaveGroups() const;

private:
    TCustomPromptDefMgr* FOwner;
};

// ------------------------------------------------------------------ groups

class TCustomPromptGroup
{
public:
    static const TFields<TCustomPromptGroup>& Fields();
    void Assign(const TCustomPromptGroup& aGroup) { *this = aGroup; }

    int ID = 0;
    QString Name;
    QString Caption;
    bool Visible = true;
};

class TCustomPromptGroups : public TObjectList<TCustomPromptGroup>
{
public:
    using TObjectList<TCustomPromptGroup>::Add;
    // Updates the group of that ID, or appends a new one.
    TCustomPromptGroup* Add(int aID, const QString& aName, const QString& aCaption);
    void Assign(const TCustomPromptGroups& aGroups);
    // By name, any case.
    TCustomPromptGroup* GetByName(const QString& aName) const;
    TCustomPromptGroup* GetByID(int aID) const;
    // Empty for an unknown ID.
    QString GetGroupCaption(int aID) const;
    bool IDExists(int aID) const { return GetByID(aID) != nullptr; }
    // Compares the captions, any case.
    bool NameExists(const QString& aCaption) const;
};

// ------------------------------------------------------ config questions

class TPromptConfigQuestionDefAnswer
{
public:
    static const TFields<TPromptConfigQuestionDefAnswer>& Fields();
    void Assign(const TPromptConfigQuestionDefAnswer& aItem) { *this = aItem; }

    int AnswerID = 0;
    QString Text;
    QString Notation;
    QString PELXSubMenuCaption;
    bool Checked = false;
};

class TPromptConfigQuestionDefAnswers : public TObjectList<TPromptConfigQuestionDefAnswer>
{
public:
    using TObjectList<TPromptConfigQuestionDefAnswer>::Add;
    TPromptConfigQuestionDefAnswer* Add();
    TPromptConfigQuestionDefAnswer* Add(int aAnswerID, const QString& aText, bool aChecked,
                                        const QString& aPELXSubMenuCaption, const QString& aNotation);
    // The same in the order scripts pass the values.
    TPromptConfigQuestionDefAnswer* Add(int aAnswerID, const QString& aText, const QString& aNotation,
                                        const QString& aPELXSubMenu, bool aChecked)
    {
        return Add(aAnswerID, aText, aChecked, aPELXSubMenu, aNotation);
    }
    // The answers, then the default ID the source reads.
    void Assign(const TPromptConfigQuestionDefAnswers& aItems);
    TPromptConfigQuestionDefAnswer* ByID(int aAnswerID) const;
    bool ValidID(int aAnswerID) const { return ByID(aAnswerID) != nullptr; }
    bool CheckStateValid(bool aChecked) const { return ByChecked(aChecked) != nullptr; }
    TPromptConfigQuestionDefAnswer* ByChecked(bool aChecked) const;
    // The stored ID when an answer has it, else the first answer's, else -1
    // (both when reading and when setting).
    int DefaultAnswerID() const { return ValidDefault(FDefaultAnswerID); }
    void SetDefaultAnswerID(int aID) { FDefaultAnswerID = ValidDefault(aID); }
    // The answer with the stored ID, else the first, else null.
    TPromptConfigQuestionDefAnswer* DefaultAnswer() const;

private:
    int ValidDefault(int aID) const;
    int FDefaultAnswerID = -1;
};

class TPromptConfigQuestionDef
{
public:
    static const TFields<TPromptConfigQuestionDef>& Fields();
    TPromptConfigQuestionDef() = default;
    TPromptConfigQuestionDef(const TPromptConfigQuestionDef&) = delete;
    TPromptConfigQuestionDef& operator=(const TPromptConfigQuestionDef&) = delete;
    void Assign(const TPromptConfigQuestionDef& aItem);

    int QuestionID = 0;
    QString Name;
    QString Question;
    QString PELXMenuCaption;
    bool HasDescription = false;
    QString Description;
    TPromptConfigQuestionDefAnswers Answers;
    bool IncludeInPELX = false;
    TPELXQuestionMenuType PELXMenuType = tmtCheckItem;
    bool PELXDefaultBoolAnswer = false;
    bool Visible = true;
};

class TPromptConfigQuestionDefs : public TObjectList<TPromptConfigQuestionDef>
{
public:
    bool Active = false;

    using TObjectList<TPromptConfigQuestionDef>::Add;
    TPromptConfigQuestionDef* Add();
    void Assign(const TPromptConfigQuestionDefs& aItems);
    TPromptConfigQuestionDef* GetByID(int aID) const;
    bool HasQuestions() const { return !IsEmpty(); }
    int PELXVisibleCount() const;
    // The aIndex-th question included in the menu; null past the end.
    TPromptConfigQuestionDef* GetPELXVisibleItem(int aIndex) const;
};

// ----------------------------------------------------------------- manager

class TCustomPromptDefMgr
{
public:
    static const TFields<TCustomPromptDefMgr>& Fields();

    TCustomPromptDefMgr() = default;
    TCustomPromptDefMgr(const TCustomPromptDefMgr&) = delete;
    TCustomPromptDefMgr& operator=(const TCustomPromptDefMgr&) = delete;

    // Without aAppend Clear first; then the storage section's keys, the
    // groups, the prompts and the questions (each list emptied first).
    void LoadFromINIFile(const TCustomIniFile& aIF, bool aAppend = false);
    // Writes what LoadFromINIFile reads (the item sections of a former,
    // longer list are erased).
    void SaveToINIFile(TCustomIniFile& aIF) const;
    void Clear();
    void Assign(const TCustomPromptDefMgr& aConfig);

    bool HasCustomInput() const { return !PromptDefs.IsEmpty(); }
    bool HasScript() const;
    // Any case.
    bool ScriptContains(const QString& aSearchStr) const;

    // Scripts know objects by their address: no list may share the
    // manager's, so a plain value comes first.
    QString StorageSection = QStringLiteral("CustomForm");
    TCustomPromptDefs PromptDefs{this};
    TCustomPromptGroups Groups;
    QStringList GUIScript;
    bool ShowGroupCaption = false;
    QString GroupCaption;
    TPromptConfigQuestionDefs Questions;
};

// ------------------------------------------------------- script globals

// The shared "gv_" variables of a plan's scripts.
class TGlobalScriptVar
{
public:
    QString Name;
    script::Value Value = script::Value::Null();
};

class TGlobalScriptVars : public TObjectList<TGlobalScriptVar>
{
public:
    // Finds the variable by name (any case) or appends it, and stores a
    // copy of aValue.
    TGlobalScriptVar* AddUpdate(const QString& aName, const script::Value& aValue);
    TGlobalScriptVar* GetByName(const QString& aName) const;
};
