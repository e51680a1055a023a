// Loading, saving, transfer and checks of the Gap Analysis person and
// household input.
#include "gap/QGPersonData.h"

#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "database/DBRecord.h"
#include "database/Masterdm.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/EmploymentHistory.h"
#include "gap/QGPersonReactions.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/model/PensionPlan.h"
#include "socialsecurity/SSScenario.h"

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// ---- custom data ----------------------------------------------------------------

QString QGCustomPromptSection(int aPlanID)
{
    // Plan 12 gives "CustomPromptData_12". With the plan ID in the name, one stored text can hold
    // the prompt values of several plans side by side, and going back to an earlier plan finds its
    // values again.
    return u"CustomPromptData_"_s + QString::number(aPlanID);
}

// Same scheme as the prompt sections but under its own prefix, so that QGWritePlanAnswers can
// erase and rewrite a plan's answers without touching its prompt values.
QString QGPlanQuestionSection(int aPlanID)
{
    return u"PensionQuestions_"_s + QString::number(aPlanID);
}

namespace
{
// INI lines: blank lines, comments, section headers and lines inside a
// section; no control characters but tabs and line ends.
bool IsIniText(const QString& aText)
{
    // Any character below a space, a zero character included, marks the whole text as damaged.
    // Tab, carriage return and line feed are the exceptions, since INI text contains them.
    for (const QChar c : aText)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    // A value line counts only after a section header. "[A]" followed by "x=1" passes, "x=1" alone
    // fails, and an empty text passes because it has no line that could fail.
    bool inSection = false;
    for (const QStringView line : QStringView(aText).split(u'\n'))
    {
        // Splitting at the line feed leaves a carriage return at the end of each CRLF line;
        // trimming removes it, otherwise the test for the closing bracket would fail on every
        // header.
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            continue;
        if (t.startsWith(u'['))
        {
            if (!t.endsWith(u']'))
                return false;
            inSection = true;
        }
        else if (!inSection)
            return false;
    }
    return true;
}
}   // namespace

// The target is cleared before the check, so on false the caller holds an empty set and no
// leftovers of an earlier text. An empty stored text is valid and gives true.
bool QGReadCustomData(const QString& aStored, TMemIniFile& aCustom)
{
    aCustom.Clear();
    if (!IsIniText(aStored))
        return false;
    aCustom.SetText(aStored);
    return true;
}

// Sections held by aCustom replace those of the same name in the stored text; stored sections that
// aCustom does not have are carried over. With 3 and 5 stored and 5 in aCustom, the result is the
// stored 3 followed by the new 5.
QString QGMergeCustomData(const QString& aStored, const TMemIniFile& aCustom)
{
    // An unreadable stored text is treated as empty here, so the result then consists of aCustom
    // alone. SaveData decides beforehand whether such a text is to be kept instead.
    TMemIniFile stored;
    if (IsIniText(aStored))
        stored.SetText(aStored);
    QStringList current;
    aCustom.ReadSections(current);
    for (const QString& section : current)
        stored.EraseSection(section);
    // The sections are read again after the erasing: this second list tells whether anything of
    // the stored text remains to be put in front.
    QStringList kept;
    stored.ReadSections(kept);
    QString text = kept.isEmpty() ? QString() : stored.Text();
    if (!kept.isEmpty())
    {
        // The kept part must end its last line before the blank separator line is added; without
        // that the first header of aCustom would run on from the last stored value.
        if (!text.endsWith(u"\r\n"_s))
            text += u"\r\n"_s;
        text += u"\r\n"_s;
    }
    return text + (current.isEmpty() ? QString() : aCustom.Text());
}

// Gives -1 for every case without a usable answer: no entry (the empty default does not convert to
// a number), text that is no number, a negative number, or an ID the question no longer offers.
// Callers therefore need a single test for 0 or above.
int QGStoredAnswer(const TMemIniFile& aCustom, int aPlanID, const TPromptConfigQuestionDef& aQuestion)
{
    bool ok = false;
    const int id = aCustom.ReadString(QGPlanQuestionSection(aPlanID), QString::number(aQuestion.QuestionID), QString())
                       .trimmed()
                       .toInt(&ok);
    return ok && id >= 0 && aQuestion.Answers.ValidID(id) ? id : -1;
}

void QGReadPlanAnswers(const TMemIniFile& aCustom, int aPlanID, const TPromptConfigQuestionDefs& aQuestions,
                       TCustomQuestionAnswerValues& aAnswers)
{
    // Init comes first because it sets up the answers for this plan's questions; the loop then
    // overrides only those with a valid stored answer, and the others keep what Init gave them.
    aAnswers.Init(aQuestions);
    for (int i = 0; i < aQuestions.Count(); ++i)
    {
        const TPromptConfigQuestionDef& question = *aQuestions.Items(i);
        const int stored = QGStoredAnswer(aCustom, aPlanID, question);
        if (stored >= 0)
            if (TCustomQuestionAnswerValue* answer = aAnswers.ByQuestionID(question.QuestionID))
                answer->SetAnswerID(stored);
    }
}

// Only answers that differ from the question's default are written. A question left at its default
// has no entry, QGStoredAnswer returns -1 for it, and the reader leaves it as initialised. A
// changed default in the plan thus reaches persons who never chose otherwise.
void QGWritePlanAnswers(TMemIniFile& aCustom, int aPlanID, const TCustomQuestionAnswerValues& aAnswers)
{
    const QString section = QGPlanQuestionSection(aPlanID);
    // Erased first, since an answer put back to its default is skipped below and its old entry
    // would otherwise survive in the section.
    aCustom.EraseSection(section);
    for (int i = 0; i < aAnswers.Count(); ++i)
    {
        const TCustomQuestionAnswerValue& answer = *aAnswers.Items(i);
        const TPromptConfigQuestionDef* question = answer.Question();
        if (question && answer.AnswerID() >= 0 && answer.AnswerID() != question->Answers.DefaultAnswerID())
            aCustom.WriteString(section, QString::number(question->QuestionID), QString::number(answer.AnswerID()));
    }
}

// ---- one person -------------------------------------------------------------------

namespace
{
// Lower case because the word stands inside sentences such as "The client's ..."; DefaultName
// gives the capitalised form that replaces a missing first name.
QString PersonKind(TClientSpouse aCS)
{
    return aCS == csSpouse ? u"spouse"_s : u"client"_s;
}

// The data is marked loaded when the load ends, also when it fails, so
// that a later save writes what the input holds.
struct TLoadedMark
{
    bool& Flag;
    ~TLoadedMark() { Flag = true; }
};

// The Roth columns are saved only when the plan has a Roth account and lets employees contribute.
// Under another plan the row keeps its earlier Roth values instead of being overwritten.
bool RothStored(const TQGPlanFacts& aFacts)
{
    return aFacts.HasRothAct() && aFacts.AllowsEEContrib;
}
}   // namespace

// The person belongs to the projection case and is held by reference, so it must outlive this
// object. A spouse always has a partner, the client, hence the flag starts true for that side.
TQGPersonData::TQGPersonData(TClientSpouse aCS, TRetirePerson& aPerson)
    : FCS(aCS), FPerson(aPerson), FCustomData(std::make_unique<TMemIniFile>()), FHasSpouse(aCS == csSpouse)
{}

TQGPersonData::~TQGPersonData() = default;

// With a partner the birth date comes from the partner's own input, which the household hands over
// in UpdatePersons. Without one, the date stored with this person serves if it is in range, and
// QGNoSpouseDOB stands for "none". The time of day is cut off first, so a time on the last valid
// day still counts as in range.
TDateTime TQGPersonData::SpousesDOB() const
{
    if (FHasSpouse)
        return FPartnerDOB;
    const TDateTime stored = std::floor(FInput.SpouseDOB);
    if (stored >= QGFirstValidDate && stored <= QGLastValidDate)
        return stored;
    return QGNoSpouseDOB;
}

// Fills the input from the person's row. The order matters: the row is read, the plan is chosen on
// the person, and only then are the load rules and the date of entry check applied, as both depend
// on the plan's facts. The custom answers come last because they go into the account that the plan
// choice created.
void TQGPersonData::LoadData(TDBEditDataSet& aPersonDS, const QString& aName)
{
    FName = aName;
    FLoadMessages.clear();
    TLoadedMark loaded{FDataLoaded};
    // Everything of the previous person is dropped before the first return, so a closed or empty
    // dataset leaves a fresh input and not the old values.
    FInput = TQGPersonInput();
    FCustomData->Clear();
    FCustomDamaged = false;
    if (!aPersonDS.Active() || aPersonDS.Eof())
        return;
    FInput.Person_ID = aPersonDS.FieldByName(u"Person_Id"_s).AsInteger();
    ReadRecord(aPersonDS, static_cast<void*>(&FInput), QGPersonColumns().All);
    // The plan is chosen first: its rules decide what the row's values mean.
    ApplyPlanChoice();
    FInput.ApplyLoadRules(PlanFacts().AllowsDateYOS);
    // The spouse is never offered the client's scenarios.
    if (FCS == csSpouse)
        FInput.SSStartMethod = QGKeptStartMethod(FInput.SSStartMethod, false, 0);
    // A date of entry outside its range is moved into it and reported.
    const TQGDOECheck check = QGCheckDateOfEntry(FInput, PlanFacts(), Date(), FCS);
    // The moved date is put into the input itself, so the next save stores the corrected date; the
    // message is how the user learns of it.
    if (check.Changed)
    {
        FInput.EnteredPlanDate = check.Date;
        FLoadMessages.append(check.Message);
    }
    // Damaged custom text does not stop the load. The flag is kept for SaveData, which then leaves
    // the stored text alone as long as no answers have been entered.
    if (!QGReadCustomData(FInput.PensionCustomData, *FCustomData))
    {
        FCustomDamaged = true;
        FLoadMessages.append(u"The retirement plan answers stored for %1 could not be read and were left out; "
                             u"the other inputs were loaded."_s.arg(aName));
    }
    // Called after damaged text as well. The custom data is empty then, and the questions take the
    // answers that Init gives them.
    LoadCustomData();
}

// Zero and negative IDs all become 0, "no plan". The return value tells whether the ID differs
// from the one held before.
bool TQGPersonData::ChangePlan(int aPlanID)
{
    const int id = aPlanID > 0 ? aPlanID : 0;
    // Compared before the field is overwritten on the next line; afterwards the two would always
    // be equal.
    const bool changed = id != FInput.PensionPlan_ID;
    FInput.PensionPlan_ID = id;
    // The account must be switched before PlanFacts is asked, because the facts are taken from the
    // person and its account as well as from the ID.
    ApplyPlanChoice();
    QGPlanChanged(FInput, id, PlanFacts());
    // Choosing the same plan again does not reload the custom data, so the answers now in the
    // account stay as they are.
    if (changed)
        LoadCustomData();
    return changed;
}

// Rebuilds the account of a custom plan and gives it the stored answers again. Returns false and
// changes nothing when neither the present account nor the chosen ID is a custom plan.
bool TQGPersonData::ResetCustomPlan()
{
    const TPensionAccount* act = FPerson.PensionAct();
    const int planID = FInput.PensionPlan_ID;
    if (!(act && act->IsCustomPlan()) && !(planID > 0 && TPensionPlan::IsCustomPlan(planID)))
        return false;
    // Choosing the same plan again keeps the old account: it is dropped
    // first, and the facts cached for it with it.
    FPerson.SetPlanID(-1);
    // The new account has the same plan ID as the old one, so the cache keys in PlanFacts would
    // still match. An ID that is neither 0 nor a real plan forces the facts to be worked out
    // again.
    FFactsPlanID = -2;
    ApplyPlanChoice();
    QGPlanChanged(FInput, planID, PlanFacts());
    LoadCustomData();
    FPerson.Invalidate();
    return true;
}

// The input stores 0 for "no plan" while the person expects -1: ID 7 is passed on as 7, and 0 or a
// negative value as -1. This must run after each change of the input's plan ID and before the
// account is used.
void TQGPersonData::ApplyPlanChoice()
{
    FPerson.SetPlanID(FInput.PensionPlan_ID > 0 ? FInput.PensionPlan_ID : -1);
}

// Moves the stored values and answers of the chosen plan from FCustomData into its account. Does
// nothing without an account or for a plan without custom input.
void TQGPersonData::LoadCustomData()
{
    TPensionAccount* act = FPerson.PensionAct();
    TPensionPlan* plan = act ? act->Plan() : nullptr;
    if (!plan || !plan->HasCustomPensionInput())
        return;
    // The section follows the plan of the account, not the ID in the input, so values can never be
    // read into an account of a different plan. StoreCustomData names its sections the same way.
    const int planID = act->PlanID();
    act->Custom().LoadValuesFromINI(*FCustomData, QGCustomPromptSection(planID));
    const TPromptConfigQuestionDefs& questions = plan->Custom().Questions;
    if (questions.HasQuestions())
        QGReadPlanAnswers(*FCustomData, planID, questions, act->Custom().Answers);
    // The plan's prompt script decides from the stored answers which
    // prompts show.
    act->DoConfigPrompts();
}

// Returns -1 when there is no account or the plan does not have the question. An answer that is
// not among the valid ones is reported as the question's default, so a caller showing choices
// always gets an ID the question defines.
int TQGPersonData::PlanAnswer(int aQuestionID) const
{
    TPensionAccount* act = FPerson.PensionAct();
    const TCustomQuestionAnswerValue* answer = act ? act->Custom().Answers.ByQuestionID(aQuestionID) : nullptr;
    if (!answer || !answer->Question())
        return -1;
    const TPromptConfigQuestionDefAnswers& answers = answer->Question()->Answers;
    return answers.ValidID(answer->AnswerID()) ? answer->AnswerID() : answers.DefaultAnswerID();
}

// True means that something changed and was stored. An unknown question, an invalid answer ID or
// the answer already chosen gives false, and then neither the prompt script nor the storing runs,
// which spares the caller a needless refresh.
bool TQGPersonData::SetPlanAnswer(int aQuestionID, int aAnswerID)
{
    TPensionAccount* act = FPerson.PensionAct();
    TCustomQuestionAnswerValue* answer = act ? act->Custom().Answers.ByQuestionID(aQuestionID) : nullptr;
    if (!answer || !answer->Question() || !answer->Question()->Answers.ValidID(aAnswerID) ||
        answer->AnswerID() == aAnswerID)
        return false;
    answer->SetAnswerID(aAnswerID);
    // The script runs before the storing, so the values saved are those the account holds after
    // the prompts have been configured for the new answer.
    act->DoConfigPrompts();
    StoreCustomData();
    return true;
}

// The form for questions shown as a check box: the answer object itself translates checked or
// unchecked into an answer. The steps after the change are the same as in SetPlanAnswer and must
// keep the same order.
bool TQGPersonData::SetPlanAnswerChecked(int aQuestionID, bool aChecked)
{
    TPensionAccount* act = FPerson.PensionAct();
    TCustomQuestionAnswerValue* answer = act ? act->Custom().Answers.ByQuestionID(aQuestionID) : nullptr;
    if (!answer || answer->Checked() == aChecked)
        return false;
    answer->SetChecked(aChecked);
    act->DoConfigPrompts();
    StoreCustomData();
    return true;
}

// Copies the account's prompt values and answers into FCustomData, still in memory; the row gets
// them when SaveData merges that text. Sections of other plans in FCustomData are left alone, so
// their answers survive a change of plan.
void TQGPersonData::StoreCustomData()
{
    TPensionAccount* act = FPerson.PensionAct();
    if (!act || !act->Plan())
        return;
    const int planID = act->PlanID();
    act->Custom().SaveValuesToINI(*FCustomData, QGCustomPromptSection(planID));
    QGWritePlanAnswers(*FCustomData, planID, act->Custom().Answers);
    // The results worked out with the old answers no longer hold, so the account is invalidated
    // once the new ones are stored.
    act->Invalidate();
}

// Nothing is written before a load or when the dataset is closed or at its end, as an input that
// was never loaded would overwrite the row with defaults.
void TQGPersonData::SaveData(TDBEditDataSet& aPersonDS) const
{
    if (!FDataLoaded || !aPersonDS.Active() || aPersonDS.Eof())
        return;
    // The save rules and the clearing of the spouse's birth date work on a copy, so saving never
    // changes the values still being edited.
    TQGPersonInput out = FInput;
    out.ApplySaveRules();
    // The text now in the row is the base of the merge, so sections that are not held in memory
    // are carried over.
    const QString stored = aPersonDS.FieldByName(u"PensionCustomData"_s).AsString();
    QStringList sections;
    FCustomData->ReadSections(sections);
    // A text that could not be read stays as it was until there are answers
    // to store.
    out.PensionCustomData = FCustomDamaged && sections.isEmpty() ? stored : QGMergeCustomData(stored, *FCustomData);
    const TQGPersonColumns& columns = QGPersonColumns();
    WriteRecord(aPersonDS, static_cast<const void*>(&out), columns.Main);
    // Dates are written apart from the main columns because a zero date means "not entered" and
    // has to become NULL; the main columns are written without that conversion.
    WriteRecord(aPersonDS, static_cast<const void*>(&out), columns.Dates, TNullColumns::ZeroIsNull, TZeroDates::AsNull);
    if (RothStored(PlanFacts()))
        WriteRecord(aPersonDS, static_cast<const void*>(&out), columns.Roth);
    // The spouse's birth date is a column of this row only for a person without a spouse in the
    // input. With one, the date comes from the partner's input, and the column here is left
    // untouched.
    if (!FHasSpouse)
    {
        const TDateTime spouseDOB = out.SpouseDOB;
        // An out-of-range date becomes 0, which the write below turns into NULL.
        if (spouseDOB < QGFirstValidDate || spouseDOB > QGLastValidDate)
            out.SpouseDOB = 0;
        WriteRecord(aPersonDS, static_cast<const void*>(&out), columns.SpouseDOB, TNullColumns::ZeroIsNull, TZeroDates::AsNull);
    }
}

// The facts are cached under two keys, the plan ID of the input and the plan ID of the account,
// because either can change without the other, for example between setting the input's ID and
// ApplyPlanChoice. The reference points into the cache: the next call after a plan change
// overwrites what it shows, so copy the facts if the old ones are still needed.
const TQGPlanFacts& TQGPersonData::PlanFacts() const
{
    const int planID = FInput.PensionPlan_ID;
    const TPensionAccount* act = FPerson.PensionAct();
    const int actPlan = act ? act->PlanID() : -1;
    if (FFactsPlanID != planID || FFactsActPlanID != actPlan)
    {
        FFacts = QGPlanFacts(FPerson, planID);
        FFactsPlanID = planID;
        FFactsActPlanID = actPlan;
    }
    return FFacts;
}

// Collects what the visibility rules need. The result keeps a pointer to FInput, so it must not be
// used after this object is gone and it sees later edits of the input.
TQGVisibilityInput TQGPersonData::VisibilityInput(const TPensionConfig& aConfig) const
{
    TQGVisibilityInput in;
    in.Input = &FInput;
    in.Plan = PlanFacts();
    in.IsClient = FCS == csClient;
    in.HasSpouse = FHasSpouse;
    in.AllowSocialSecurity = FAllowSocialSecurity;
    in.UseRiskProfile = FUseRiskProfile;
    in.ShowDetailFields = FShowDetailFields;
    in.AlwaysShowDBAddFundsYOS = aConfig.QuickGapDBAlwaysShowAddFundsYOSPrompts();
    in.AlwaysShowCashActPayoutStartMethod = aConfig.QuickGapAlwaysShowCashActPayoutStartMethod();
    // The number of cash accounts matters for plans with a defined benefit account; for others the
    // field keeps its initial value.
    if (TDBAccount* db = FPerson.DBAct())
    {
        std::vector<TDBCashAccount*> acts;
        db->GetCashActs(acts);
        in.PayingCashActs = static_cast<int>(acts.size());
    }
    return in;
}

// Worked out anew on each call and returned as a snapshot. After a change of plan or input the
// caller has to ask again, as the household does right before each transfer.
TQGPersonVisibility TQGPersonData::Visibility(const TPensionConfig& aConfig) const
{
    return QGPersonVisibility(VisibilityInput(aConfig));
}

namespace
{
// The increase settings of a part onto an increase (the account's own or
// its change event's), by the part's effective method.
void AssignIncrease(const TQGContribPart& aPart, TCashContribDepositInc& aInc)
{
    const TRetireActDepMethod method = aPart.EffectiveMethod();
    // At the maximum contribution there is nothing left to increase. The limits and amounts on the
    // increase are left as they were, since the method "none" is all that is set.
    if (method == radmMaximum)
    {
        aInc.SetMethod(sadimNone);
        return;
    }
    aInc.SetMethod(aPart.IncMethod);
    aInc.SetIncLimitMethod(aPart.IncLimitMethod);
    // The amount, its limit and the maximum each exist in dollars and in percent. This one choice
    // keeps the three in the same unit; mixing them would, for instance, cap a 3 percent
    // contribution by a dollar figure.
    const bool dollars = method == radmDollar;
    // The increase ends either after a number of years or at a value, so only the field belonging
    // to the chosen limit is passed on.
    if (aPart.IncLimitMethod == saditYears)
        aInc.SetIncYears(aPart.IncYears);
    else
        aInc.SetMaxIncValue(dollars ? aPart.MaxIncDollar.ToDouble() : aPart.MaxIncPercent);
    if (dollars)
        aInc.SetIncDollar(aPart.IncDollar);
    else
        aInc.SetIncPercent(aPart.IncPercent);
    if (aPart.IncMethod == sadimIncContribPercent)
        aInc.SetIncPercentage(aPart.IncPercentage);
    aInc.SetHasMaxContrib(aPart.HasMaxContrib);
    aInc.SetMaxContrib(dollars ? aPart.MaxDollar.ToDouble() : aPart.MaxPercent);
}

// The part's increase back from an increase.
void ReadIncrease(const TCashContribDepositInc& aInc, TRetireActDepMethod aMethod, TQGContribPart& aPart)
{
    const bool dollars = aMethod == radmDollar;
    // "Customize" on an account means that the increase sits on its change event. The input has no
    // such choice, so it is read as no increase.
    aPart.IncMethod = aInc.Method() == sadimCustomize ? sadimNone : aInc.Method();
    aPart.IncLimitMethod = aInc.IncLimitMethod();
    if (aPart.IncLimitMethod == saditYears)
        aPart.IncYears = aInc.IncYears();
    else if (dollars)
        aPart.MaxIncDollar = Currency(aInc.MaxIncValue());
    else
        aPart.MaxIncPercent = aInc.MaxIncValue();
    if (dollars)
        aPart.IncDollar = aInc.IncDollar();
    else
        aPart.IncPercent = aInc.IncPercent();
    aPart.IncPercentage = aInc.IncPercentage();
    aPart.HasMaxContrib = aInc.HasMaxContrib();
    if (dollars)
        aPart.MaxDollar = Currency(aInc.MaxContrib());
    else
        aPart.MaxPercent = aInc.MaxContrib();
}

// A part's future change on its account's own change list (the pre-tax
// account and its Roth account keep one each): exactly one change event,
// the existing one reused, and the increase on that event; without a future
// change the list is emptied and the increase is the account's own.
template <class TAct>
void AssignContribChange(const TQGContribPart& aPart, TAct& aAct)
{
    // AssignIncrease is given either the account's own increase or the one of the change event,
    // never both. ReadContribChange relies on this to tell the two layouts apart.
    TCustomContribConfig& changes = aAct.CustomContribChanges();
    if (!aPart.ChangeContrib)
    {
        changes.Events().Clear();
        AssignIncrease(aPart, aAct.IncInfo());
        return;
    }
    // This method on the account's own increase is the mark that the change list is in use.
    // Without it ReadContribChange would not recognise the future change and would drop it from
    // the input.
    aAct.IncInfo().SetMethod(sadimCustomize);
    // The input gives the change as years from today; under the list's
    // default trigger (an age) those years would be recomputed from a date
    // of none and the change would start at once.
    changes.SetChangeMethodID(ccetYears);
    TContribChangeEvents& events = changes.Events();
    // Any count but one is rebuilt: zero gets its event, and two or more, which the input cannot
    // show, are reduced to a single one.
    if (events.Count() != 1)
    {
        events.Clear();
        events.Add();
    }
    TContribChangeEvent& change = *events.Items(0);
    change.SetYears(aPart.ChangeContribYears);
    change.SetContribMethod(aPart.NewContribMethod);
    if (aPart.NewContribMethod == radmDollar)
        change.SetDollarContrib(aPart.NewContribDollar);
    else
        change.SetPercentContrib(aPart.NewContribPercent);
    AssignIncrease(aPart, change.IncInfo());
}

// The reverse: a future change is one event under the customize method.
template <class TAct>
void ReadContribChange(TAct& aAct, TQGContribPart& aPart)
{
    // Both conditions are needed. A list of two events, or one event while the account's own
    // increase is active, is not something the input can express and is read as "no future
    // change".
    TContribChangeEvents& events = aAct.CustomContribChanges().Events();
    aPart.ChangeContrib = events.Count() == 1 && aAct.IncInfo().Method() == sadimCustomize;
    if (!aPart.ChangeContrib)
    {
        // ContribMethod decides whether dollars or percents are read, so the caller must have
        // taken it from the account before calling this function.
        ReadIncrease(aAct.IncInfo(), aPart.ContribMethod, aPart);
        return;
    }
    const TContribChangeEvent& change = *events.Items(0);
    aPart.ChangeContribYears = change.Years();
    aPart.NewContribMethod = change.ContribMethod();
    aPart.NewContribPercent = change.PercentContrib();
    aPart.NewContribDollar = change.DollarContrib();
    ReadIncrease(change.IncInfo(), aPart.ContribMethod, aPart);
}

// The employer contribution of the pop-up (percent of pay, match percent
// and the pay percent matched up to). With employee contributions a plan
// contribution the pop-up cannot show (tiers, fixed amounts) or other
// editable values than the pop-up's is replaced by the pop-up's values;
// without, the plan pays the percent alone.
void AssignEmployerContrib(const TQGPersonInput& aIn, bool aEEContrib, TDCPlan& aPlan, TDCAccount& aAct)
{
    TDCERContrib& er = aPlan.ERContrib();
    // A plan without any employer contribution stays without one, whatever percents the input
    // still holds from an earlier plan.
    if (!er.HasERContrib() && !er.HasTiers())
        return;
    // The values are compared with a tolerance, so rounding from storing and reading back does not
    // count as an edit: 3 and 3.00005 are equal, 3 and 3.01 are not.
    const auto differs = [](double a, double b) { return std::fabs(a - b) > 0.0001; };
    if (aEEContrib)
    {
        const double percent = er.PercentMethodEditable() ? aIn.DCERPercent : 0;
        const double match = er.MatchMethodEditable() ? aIn.DCERMatchPercent : 0;
        const double matchMax = er.MatchMethodEditable() ? aIn.DCERPercentMatchMax : 0;
        if (er.HasTiers() || er.HasDollarContrib() || differs(er.Percent(), percent) ||
            differs(er.MatchPercent(), match) || differs(er.MatchMaxPercent(), matchMax))
        {
            // Tiers and the fixed dollar amount are removed along with setting the percents; left
            // in place, they would stay in the plan beside the values of the pop-up.
            er.ClearTiers();
            er.SetHasDollarContrib(false);
            er.SetDollarContribValue(Currency());
            er.SetPercent(percent);
            er.SetMatchPercent(match);
            er.SetMatchMaxPercent(matchMax);
            er.SetMatchMaxDollar(0);
            // Reported only when a value really differed, so a repeated transfer of the same input
            // does not make the account recalculate for nothing.
            aAct.Changed();
        }
        return;
    }
    // Without employee contributions there is nothing to match, so both match values are zeroed
    // and the percent of pay stands alone.
    er.SetPercent(aIn.DCERPercent);
    er.SetMatchPercent(0);
    er.SetMatchMaxPercent(0);
}

// The start method is a parameter and not taken from the input, because the caller replaces it by
// "at retirement" when the payout start does not apply to the person.
void AssignCashPayout(const TQGPersonInput& aIn, TSavingsDistStartMethods aStart, TCashValueAccount& aAct)
{
    aAct.SetPayoutMethod(aIn.PayoutMethod);
    aAct.SetPayoutROR(aIn.PayoutRate);
    aAct.SetAnnuityReduceMethod(aIn.AnnuityReduceMethod);
    aAct.SetAnnuityReduceValue(aIn.AnnuityReduceValue);
    aAct.SetPayoutAssetAlloc(aIn.PayoutAssetAlloc);
    aAct.SetPayoutTimeHorz(aIn.PayoutTimeHorz);
    aAct.SetPayoutPercent(aIn.PayoutPercent);
    aAct.SetPayoutDollar(aIn.PreTaxPayoutDollar);
    aAct.SetDistStartMethod(aStart);
    // One setter takes both kinds of start: a date under the date method, otherwise the number
    // entered, such as an age.
    aAct.SetDistStartValue(aStart == sdsmDate ? aIn.DistStartDate : aIn.DistStartValue);
}
}   // namespace

// Moves the whole input into the person of the projection case. The person's own data goes first,
// then Social Security, then the plan choice, and last the values of the account which that choice
// created. The visibility must have been worked out for the plan now in the input, as hidden rows
// are transferred as zero.
void TQGPersonData::AssignFromEditors(const QString& aName, const TSSScenario* aScenario,
                                      const TQGPersonVisibility& aVisibility)
{
    const TQGPersonInput& in = FInput;
    TRetirePerson& p = FPerson;
    // The person.
    p.SetFirstName(aName.isEmpty() ? (FCS == csSpouse ? u"Spouse"_s : u"Client"_s) : aName);
    p.SetPayrollIncome(in.PaycheckValue);
    // At least one paycheck a year: a missing frequency of 0 is passed on as 1.
    p.SetPayPerYear(in.PayPerYear < 1 ? 1 : in.PayPerYear);
    p.SetRaises(in.Raises);
    // Set after the frequency on purpose, since the check number is judged against the corrected
    // value read back from the person, not against the raw input.
    p.SetRaiseCheckNo(QGRaiseCheckNo(in.RaiseCheckNo, p.PayPerYear()));
    p.SetDOB(std::floor(in.DOB));
    // An age of 0 or less means "not entered" and becomes 65.
    p.SetRetireAgeInt(in.RetireAge <= 0 ? 65 : in.RetireAge);
    p.SetRetireMonth(in.RetireMonth);
    p.SetRetireLifeExpectMethod(in.LifeExpectMethod);
    // Only the value belonging to the chosen method is passed on; the values of the other methods
    // stay in the person as they are.
    switch (in.LifeExpectMethod)
    {
    case lemIRSTablesPlusYears:
        p.SetRetireLifeExpectAddYears(in.LifeExpectOffset);
        break;
    case lemAge:
        p.SetRetireLifeExpectAgeData(in.LifeExpectAge);
        break;
    case lemPercentile:
        p.SetRetireLifeExpectProb(in.LifeExpectPercentile);
        break;
    default:
        break;
    }

    // Social Security.
    TSocialSecurityAct& ss = p.SocialSecurity();
    ss.SetStartMethod(in.SSStartMethod);
    ss.SetManualValue(in.SSKnownValue);
    ss.SetHasMaxRetireCOLA(in.SSHasMaxRetireCOLA);
    ss.SetMaxRetireCOLA(in.SSMaxRetireCOLA);
    // The client's account alone takes a scenario. Its old one is cleared in any case, so
    // switching to another start method or passing no scenario leaves none behind.
    if (FCS == csClient)
        if (TSSScenario* own = ss.SSScenario())
        {
            own->Clear();
            if (in.SSStartMethod == sssmScenario && aScenario)
                ss.SetScenario(*aScenario);
            ss.Changed();
        }
    ss.SetValueMethod(in.SSValueMethod);
    ss.SetManualStartAge(in.SSAge);
    ss.SetIncludeSurvivorBenes(in.SSIncludeSurvivor);
    // These inputs serve the calculated benefit. With an entered value they are not passed on, and
    // the account keeps its earlier ones for a return to the calculate method.
    if (in.SSValueMethod == ssvmCalculate)
    {
        ss.SetNumIncomeYears(in.SSIncomeYears);
        ss.SetSubjectToWEP(in.SSWEP);
        // The account is asked, not the input, so the years follow what the account holds after
        // the setter.
        if (ss.SubjectToWEP())
            ss.SetSubstantialEarningYears(in.SSWEPYears);
        ss.SetPercentOfCalcValue(in.SSPercent);
        ss.SetUseMinimumRaise(in.SSUseMinimumRaise);
        ss.SetMinimumAnnualRaise(in.SSMinimumAnnualRaise);
    }

    // The plan.
    ApplyPlanChoice();
    const TQGPlanFacts& facts = PlanFacts();
    p.SetYOSMethod(in.PlanYOSMethod);
    p.SetDOE(std::floor(in.EnteredPlanDate));
    p.SetYOSDate(std::floor(in.PlanYOSDate));
    p.SetYOSThroughDate(in.PlanYOSThroughDate);
    // Under the date method the years of service are known through the entered date, so the
    // history starts on the following day: 6/30 gives a start of 7/1. Otherwise it starts on the
    // date of entry, and no day is counted twice.
    p.PlanHistory().SetStartDate(in.PlanYOSMethod == rymDateYOS ? std::floor(in.PlanYOSDate) + 1
                                                                : std::floor(in.EnteredPlanDate));
    // A start method the person cannot use is replaced by "at retirement" for the transfer; the
    // input keeps its choice for the case that it applies again.
    const TSavingsDistStartMethods start = aVisibility.PayoutStartApplies ? in.DistStartMethod : sdsmAtRetirement;

    if (TDBAccount* db = p.DBAct())
    {
        const TDateTime spouseDOB = SpousesDOB();
        // The account expects 0 for "no spouse's birth date", so the marker QGNoSpouseDOB must not
        // be passed through. With a spouse the partner's date is passed on as it is.
        p.SetSpousesDOB(FHasSpouse || spouseDOB != QGNoSpouseDOB ? spouseDOB : 0);
        // An added value counts only while its row shows. Something typed before a change of plan
        // hid the row is passed as zero, so it cannot alter the benefit unseen.
        db->SetAddCreditingYOS(aVisibility.Visible(u"liDBAddYOSCrediting"_s) ? in.DBAddYOS : 0);
        db->SetAddQualifyingYOS(aVisibility.Visible(u"liDBAddYOSQualifying"_s) ? in.DBAddYOSQualifying : 0);
        db->SetAddFunds(aVisibility.Visible(u"liDBAddFunds"_s) ? in.DBAddFunds : Currency());
        if (TDBCashAccount* cash = db->CashAct())
            cash->SetUseForRetireIncome(in.DBCashActAsIncome);
        std::vector<TDBCashAccount*> cashActs;
        db->GetCashActs(cashActs);
        // The input has one set of payout choices, so every cash account of the plan receives the
        // same ones.
        for (TDBCashAccount* cash : cashActs)
            AssignCashPayout(in, start, *cash);
        db->SetFASMethod(in.DBFASMethod);
        db->SetFASManual(Currency(in.DBFASValue));
    }
    else if (TDCAccount* dc = p.DCAct())
    {
        dc->SetActBalance(in.PreTax.Balance);
        dc->SetAccumROR(in.DCRate);
        TDCRothAccount& roth = dc->RothAct();
        const bool contrib = facts.AllowsEEContrib;
        if (contrib)
        {
            dc->SetContribMethod(in.PreTax.ContribMethod);
            dc->SetPreTaxPercentOfMax(in.DCMaxContribPercentPerTax);
            dc->SetElectiveDollar(in.PreTax.ElectiveDollar);
            dc->SetElectivePercent(in.PreTax.ElectivePercent);
            AssignContribChange(in.PreTax, *dc);
        }
        else
        {
            // Without employee contributions the electives and increases of both the pre-tax and
            // the Roth account are zeroed. This happens outside the Roth test below, so amounts
            // from an earlier plan are removed even if the present plan has no Roth account.
            dc->SetElectivePercent(0);
            dc->SetElectiveDollar(Currency());
            dc->IncInfo().SetMethod(sadimNone);
            roth.SetElectivePercent(0);
            roth.SetElectiveDollar(Currency());
            roth.IncInfo().SetMethod(sadimNone);
        }
        if (facts.HasRothAct())
        {
            // An existing Roth balance goes in even when no contributions are allowed, since it
            // still grows. It uses the same rate of return as the pre-tax account; the input has
            // only one.
            roth.SetActBalance(in.Roth.Balance);
            roth.SetAccumROR(in.DCRate);
            if (contrib)
            {
                roth.SetContribMethod(in.Roth.ContribMethod);
                roth.SetElectiveDollar(in.Roth.ElectiveDollar);
                roth.SetElectivePercent(in.Roth.ElectivePercent);
                AssignContribChange(in.Roth, roth);
            }
        }
        dc->SetProfitSharingClass(in.ProfitSharingClassTSA);
        if (TDCPlan* plan = dc->DCPlan())
            AssignEmployerContrib(in, contrib, *plan, *dc);
        // Payouts.
        if (FUseRiskProfile)
        {
            // With a risk profile the payout is as needed, and the entered payout values are not
            // transferred at all.
            dc->SetPayoutMethod(rpmAsNeeded);
        }
        else
        {
            dc->SetPayoutMethod(in.PayoutMethod);
            dc->SetPayoutROR(in.PayoutRate);
            // The survivor reduction belongs to an annuity; under the other payout methods the
            // account keeps the reduction it had.
            if (in.PayoutMethod == rpmAnnuitize)
            {
                dc->SetAnnuitySurvivorReduceMethod(in.AnnuityReduceMethod);
                dc->SetAnnuitySurvivorReduceValue(in.AnnuityReduceValue);
            }
            dc->SetPayoutAssetAlloc(in.PayoutAssetAlloc);
            dc->SetPayoutTimeHorz(in.PayoutTimeHorz);
            dc->SetPayoutPercent(in.PayoutPercent);
            dc->SetPayoutDollar(in.PreTaxPayoutDollar);
            dc->SetDistStartMethod(start);
            dc->SetDistStartValue(start == sdsmDate ? in.DistStartDate : in.DistStartValue);
        }
    }
}

// The way back from the case into the input, for values changed elsewhere, such as by a solution.
// aDataTypes names what changed; aAssignAll takes back everything handled here. A value changed in
// the case but not taken back would be overwritten by the next AssignFromEditors.
void TQGPersonData::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                    const QString& aActUniqueName)
{
    TRetirePerson& p = FPerson;
    TQGPersonInput& in = FInput;
    if (aAssignAll || aDataTypes.Contains(cvRetireAge))
    {
        in.RetireAge = p.RetireAgeInt();
        in.RetireMonth = p.RetireMonth();
    }
    if (aAssignAll || aDataTypes.Contains(cvLifeExpect))
    {
        in.LifeExpectMethod = p.RetireLifeExpectMethod();
        in.LifeExpectOffset = p.RetireLifeExpectAddYears();
        // The calculated age is rounded to two decimals for the editor: 85.4167 becomes 85.42.
        in.LifeExpectAge = std::round(p.RetireLifeExpectAgeCalc() * 100) / 100;
        in.LifeExpectPercentile = p.RetireLifeExpectProb();
    }
    // The final average salary method is chosen on the Overview page: the
    // input takes it back, or the next transfer from the editors would put
    // the old choice into the account again.
    if (TDBAccount* db = p.DBAct(); db && (aAssignAll || aDataTypes.Contains(cvDBOption)))
    {
        in.DBFASMethod = db->FASMethod();
        in.DBFASValue = db->FASManual().ToDouble();
    }
    TDCAccount* dc = p.DCAct();
    if (!dc)
        return;
    // An account name limits this to the matching account, regardless of case, even with
    // aAssignAll; an empty name matches any account. The payout rate further down is not subject
    // to the name.
    if ((aAssignAll || aDataTypes.Contains(cvDCAccumROR)) &&
        (aActUniqueName.isEmpty() || aActUniqueName.compare(dc->GetUniqueName(), Qt::CaseInsensitive) == 0))
    {
        in.DCRate = dc->AccumROR();
        in.PreTax.ContribMethod = dc->ContribMethod();
        in.PreTax.ElectivePercent = dc->ElectivePercent();
        in.PreTax.ElectiveDollar = dc->ElectiveDollar();
        // The pre-tax share of the maximum is taken back only where the account uses it; otherwise
        // the input keeps the entered share.
        if (dc->RequiresPreTaxPercentOfMax())
            in.DCMaxContribPercentPerTax = dc->PreTaxPercentOfMax();
        // Must follow the reading of ContribMethod above, which decides whether the increase is
        // read in dollars or in percent. The same holds for the Roth part.
        ReadContribChange(*dc, in.PreTax);
        if (PlanFacts().HasRothAct())
        {
            TDCRothAccount& roth = dc->RothAct();
            in.Roth.ContribMethod = roth.ContribMethod();
            in.Roth.ElectivePercent = roth.ElectivePercent();
            in.Roth.ElectiveDollar = roth.ElectiveDollar();
            ReadContribChange(roth, in.Roth);
        }
    }
    if (aAssignAll || aDataTypes.Contains(cvDCPayoutROR))
        in.PayoutRate = dc->OwnPayoutROR();
}

bool TQGPersonData::GetDataErrors(QStringList* aMsgs, const TQGPersonVisibility& aVisibility) const
{
    return QGPersonDataErrors(FInput, PlanFacts(), aVisibility, FCS, aMsgs);
}

// Lists the balances at retirement for display. A defined benefit plan contributes the cash
// accounts that have a balance and are used as income; otherwise the defined contribution account
// and, if the plan has one, its Roth account are listed. A person with neither gets an empty list.
TQGRetireBalanceList QGRetireBalances(TRetirePerson& aPerson)
{
    TQGRetireBalanceList result;
    std::vector<TRetireAccount*> accounts;
    if (TDBAccount* db = aPerson.DBAct())
    {
        std::vector<TDBCashAccount*> cash;
        db->GetCashActs(cash);
        for (TDBCashAccount* act : cash)
            if (act->GetHasRetireBalance() && act->UseForRetireIncome())
                accounts.push_back(act);
    }
    else if (TDCAccount* dc = aPerson.DCAct())
    {
        accounts.push_back(dc);
        if (dc->DCPlan() && dc->DCPlan()->HasRothAct())
            accounts.push_back(&dc->RothAct());
        result.PayoutVisible = true;
    }
    for (TRetireAccount* act : accounts)
    {
        Currency balance;
        // The two families of accounts offer their balance through different calls, so the type is
        // looked up here. An account of neither type throws instead of appearing with a zero
        // balance.
        if (auto* dc = dynamic_cast<TDCAccount*>(act))
            balance = dc->RetireActBalance();
        else if (auto* cash = dynamic_cast<TCashValueAccount*>(act))
            balance = cash->RetireBalance();
        else
            throw Exception(u"Unable to access retirement account balance from account: %1 [%2]"_s.arg(
                act->GetName(), act->ClassName()));
        result.Rows.push_back({act->GetShortName(), balance, FormatFloat(u"$,0"_s, balance.ToDouble())});
    }
    if (aPerson.DBAct())
    {
        // A defined benefit plan shows payouts only if at least one cash account passed the filter
        // above. The caption turns plural from two rows on.
        result.PayoutVisible = !result.Rows.empty();
        result.Caption = result.Rows.size() > 1 ? u"Projected Balances at Retirement"_s
                                                : u"Projected Balance at Retirement"_s;
    }
    return result;
}

// Checks everything and collects all messages instead of stopping at the first. They are appended
// to aMsgs without clearing it, so the household can gather both persons in one list; aMsgs may be
// null when only the yes or no matters.
bool QGPersonDataErrors(const TQGPersonInput& aInput, const TQGPlanFacts& aPlan, const TQGPersonVisibility& aVis,
                        TClientSpouse aCS, QStringList* aMsgs)
{
    QStringList errors;
    const QString who = PersonKind(aCS);
    const TFields<TQGPersonInput>& fields = TQGPersonInput::Fields();
    const auto caption = [&](const QString& aName) { return fields.Field(aName).Caption(); };
    if (!aPlan.PlanKnown)
        errors.append(u"The retirement plan chosen for the %1 (plan %2) is no longer in the plan library; "
                      u"choose another plan."_s.arg(who)
                          .arg(aPlan.PlanID));
    // The date is demanded only while its row shows. A plan that does not ask for it raises no
    // error.
    if (aVis.Visible(u"liDOE"_s) && aInput.EnteredPlanDate < 1)
        errors.append(u"No date entered for %1's \"%2\""_s.arg(who, caption(u"EnteredPlanDate"_s)));
    // Zero means "not entered" and passes. The upper bound is the day after the last valid one,
    // exclusive, so a time of day on the last day is accepted. Numbers outside the window given in
    // the message are printed as plain numbers instead of being formatted as dates.
    const auto date = [&](const QString& aName, TDateTime aDate) {
        if (aDate != 0 && (aDate < QGFirstValidDate || aDate >= QGLastValidDate + 1))
            errors.append(u"The %1's \"%2\" (%3) must lie from 1/1/1900 to 12/31/2150."_s.arg(
                who, caption(aName), aDate > -693593 && aDate < 2958466 ? DateToStr(aDate) : QString::number(aDate)));
    };
    date(u"DOB"_s, aInput.DOB);
    date(u"EnteredPlanDate"_s, aInput.EnteredPlanDate);
    date(u"PlanYOSDate"_s, aInput.PlanYOSDate);
    date(u"SpouseDOB"_s, aInput.SpouseDOB);
    // A payout date left over from another start method, or in a hidden row, is not checked
    // because it is not used.
    if (aInput.DistStartMethod == sdsmDate && aVis.Visible(u"liActPayoutStartDate"_s))
        date(u"DistStartDate"_s, aInput.DistStartDate);
    // Only the upper limit is checked; an age of exactly QGMaxAge passes, and zero or less raises
    // no error here.
    const auto age = [&](const QString& aName, double aAge) {
        if (aAge > QGMaxAge)
            errors.append(u"The %1's \"%2\" (%3) is over %4."_s.arg(who, caption(aName)).arg(aAge).arg(QGMaxAge));
    };
    age(u"RetireAge"_s, aInput.RetireAge);
    age(u"LifeExpectAge"_s, aInput.LifeExpectAge);
    // A life expectancy entered as an age must come after the retirement
    // date: the projection has no retirement years to pay out otherwise.
    if (aInput.LifeExpectMethod == lemAge && aInput.LifeExpectAge > 0 && aInput.LifeExpectAge <= QGMaxAge &&
        aInput.RetireAge > 0 && aInput.DOB >= QGFirstValidDate && aInput.DOB < QGLastValidDate + 1)
    {
        const TDateTime retire = QGRetireDate(aInput.DOB, aInput.RetireAge, aInput.RetireMonth);
        // The age is turned into whole months so that fractions count: 84.5 gives 1014 months
        // after the birth date.
        const TDateTime lifeEnd = IncMonth(std::floor(aInput.DOB), static_cast<int>(std::lround(aInput.LifeExpectAge * 12)));
        // Ending on the very day of retirement is an error too, as no time would remain for
        // payouts.
        if (lifeEnd <= retire)
            errors.append(u"The %1's life expectancy (age %2) is not after the retirement date (%3, age %4); "
                          u"enter a life expectancy age after retirement."_s.arg(who)
                              .arg(aInput.LifeExpectAge)
                              .arg(DateToStr(retire))
                              .arg(aInput.RetireAge));
    }
    age(u"SSAge"_s, aInput.SSAge);
    // The start value is an age only under the owner's age method; under another method it is not
    // measured against the age limit.
    if (aInput.DistStartMethod == sdsmOwnersAge)
        age(u"DistStartValue"_s, aInput.DistStartValue);
    if (aInput.PaycheckValue < Currency())
        errors.append(u"The %1's \"%2\" cannot be negative."_s.arg(who, caption(u"PaycheckValue"_s)));
    // Exactly 100 passes and anything above is reported. There is no lower bound, so negative
    // rates raise no error here.
    const auto rate = [&](const QString& aCaption, double aRate) {
        if (aRate > 100)
            errors.append(u"The %1's \"%2\" (%3%) is over 100%."_s.arg(who, aCaption).arg(aRate));
    };
    rate(caption(u"Raises"_s), aInput.Raises);
    rate(caption(u"DCRate"_s), aInput.DCRate);
    // The payout rate is not checked when the balance is turned into an annuity.
    if (aInput.PayoutMethod != rpmAnnuitize)
        rate(caption(u"PayoutRate"_s), aInput.PayoutRate);
    rate(caption(u"PayoutPercent"_s), aInput.PayoutPercent);
    rate(u"Annuity Reduction"_s, aInput.AnnuityReduceValue);
    rate(caption(u"DCERPercent"_s), aInput.DCERPercent);
    rate(caption(u"SSMaxRetireCOLA"_s), aInput.SSMaxRetireCOLA);
    rate(caption(u"SSMinimumAnnualRaise"_s), aInput.SSMinimumAnnualRaise);
    // Both parts go through the same checks whether or not the plan has a Roth account; the prefix
    // tells the user which of them is meant.
    for (const auto& [prefix, part] :
         {std::pair<QString, const TQGContribPart*>{u"Pre-Tax "_s, &aInput.PreTax}, {u"Roth "_s, &aInput.Roth}})
    {
        rate(prefix + u"Elective Contribution"_s, part->ElectivePercent);
        rate(u"Future "_s + prefix + u"Elective Contribution"_s, part->NewContribPercent);
        rate(prefix + u"Annual Increase in Percent"_s, part->IncPercent);
        rate(prefix + u"Annual Percentage Increase"_s, part->IncPercentage);
        rate(prefix + u"Max. Increase"_s, part->MaxIncPercent);
        rate(prefix + u"Max. Contribution"_s, part->MaxPercent);
    }
    if (aMsgs)
        aMsgs->append(errors);
    return !errors.isEmpty();
}

// ---- the household ----------------------------------------------------------------

namespace
{
// The case hands out its persons under a more general type. A case built with other person classes
// cannot take this input, so that stops at once with an exception instead of failing later on a
// null pointer.
TRetirePerson& CasePerson(TRetireCalcs& aCalcs, TClientSpouse aCS)
{
    auto* person = dynamic_cast<TRetirePerson*>(aCS == csSpouse ? aCalcs.Spouse() : aCalcs.Client());
    if (!person)
        throw Exception(u"The Gap Analysis input needs the program's persons in its projection case."_s);
    return *person;
}

QString DefaultName(TClientSpouse aCS)
{
    return aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
}
}   // namespace

// All five collaborators are held by reference and must outlive this object. Each person input is
// tied here to a person of the case, so the case must keep the same person objects for as long as
// this object is used.
TQGClientData::TQGClientData(TdmMaster& aMaster, TdmFedPenData& aData, TRetireCalcs& aCalcs,
                             const TDefaultSetup& aDefaults, const TPensionConfig& aConfig)
    : FMaster(aMaster), FData(aData), FCalcs(aCalcs), FDefaults(aDefaults), FConfig(aConfig)
{
    for (TClientSpouse cs : {csClient, csSpouse})
        FPersons[cs] = std::make_unique<TQGPersonData>(cs, CasePerson(aCalcs, cs));
}

TQGClientData::~TQGClientData() = default;

// Changes the input only; the case learns of the spouse with the next AssignFromEditors.
void TQGClientData::SetIncludeSpouse(bool aValue)
{
    FHousehold.IncludeSpouse = aValue;
    UpdatePersons();
}

// Carries over what one person's input depends on in the other's. The birth dates are copies, so
// this has to run again after either date, the client's Social Security start method or the spouse
// choice changes. LoadData and AssignFromEditors both call it.
void TQGClientData::UpdatePersons()
{
    TQGPersonData& client = Person(csClient);
    TQGPersonData& spouse = Person(csSpouse);
    client.SetHasSpouse(FHousehold.IncludeSpouse);
    spouse.SetHasSpouse(true);
    // Risk-profile input is never active here.
    client.SetUseRiskProfile(false);
    spouse.SetUseRiskProfile(false);
    // A scenario of the client already covers the couple.
    spouse.SetAllowSocialSecurity(client.Input().SSStartMethod != sssmScenario);
    client.SetPartnerDOB(spouse.Input().DOB);
    spouse.SetPartnerDOB(client.Input().DOB);
}

// Loads the household, then the persons, and ends by transferring everything into the case, so
// that the projection matches the input from the start. Read into a local first, the household
// input is replaced as a whole.
void TQGClientData::LoadData()
{
    TDBEditDataSet& pension = FData.dsqPension();
    TQGHouseholdInput household;
    if (pension.Active() && !pension.Eof())
    {
        ReadRecord(pension, static_cast<void*>(&household), TQGHouseholdInput::Fields(), TNullValues::AsZero);
        // NULL columns are read as zero, so a need that was never entered looks like an entered 0.
        // The field itself is asked, and the default percent is used for a NULL.
        if (pension.FieldByName(u"Client_Need"_s).IsNull())
            household.NeedPercent = FDefaults.PercentOfIncome();
    }
    const bool married = FMaster.HasSpouse();
    household.ApplyLoadRules(married);
    FHousehold = household;
    FLoaded = true;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        // For an unmarried client the spouse's row is not read at all, and the spouse's input is
        // not marked loaded by this call.
        if (cs == csSpouse && !married)
            break;
        TQGPersonData& person = Person(cs);
        person.LoadData(FMaster.GetCSDataset(cs), FMaster.GetPersonsFirstName(cs, DefaultName(cs)));
        // Without a stored person there is no ID under which a plan history could be found.
        if (person.PersonID() < 0)
            continue;
        TEmploymentHistory& history = person.Person().PlanHistory();
        FData.GetPlanHistory(person.PersonID(), history);
        // Entries without a period of history are no history.
        if (!history.HasHistory() && history.Count() > 0)
            history.Clear();
    }
    UpdatePersons();
    // Before the transfer, so that a stored payout method that is no longer offered does not reach
    // the accounts.
    UpdatePayoutMethods();
    AssignFromEditors();
}

TRetirePayoutMethodSet TQGClientData::OfferedPayoutMethods() const
{
    return QGOfferedPayoutMethods(FConfig.GetAvailablePayoutMethods(TRetirePayoutMethodSet()));
}

// Replaces a payout method that is not offered, with the default from the setup as the preferred
// substitute, and tells whether either person's choice changed. Persons that were not loaded are
// skipped.
bool TQGClientData::UpdatePayoutMethods()
{
    const TRetirePayoutMethodSet offered = OfferedPayoutMethods();
    bool replaced = false;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        TQGPersonData& person = Person(cs);
        if (!person.DataLoaded())
            continue;
        bool changed = false;
        TQGPersonInput& in = person.Input();
        in.PayoutMethod = QGChosenPayoutMethod(in.PayoutMethod, offered, FDefaults.GapPayoutMethod(), &changed);
        // Collected over both persons: a spouse without a change must not reset the client's true.
        replaced = replaced || changed;
    }
    return replaced;
}

// Saves nothing before a load, so that initial values never overwrite stored rows.
void TQGClientData::SaveData()
{
    if (!FLoaded)
        return;
    TDBEditDataSet& pension = FData.dsqPension();
    if (pension.Active() && !pension.Eof())
    {
        TQGHouseholdInput out = FHousehold;
        out.UsesGlidePath = false;
        out.GlidePath_ID = 0;
        WriteRecord(pension, static_cast<const void*>(&out), TQGHouseholdInput::Fields());
        // No glide path is chosen here: the column is cleared (a 0 the row
        // reads back counts as cleared).
        TDBField& glidePath = pension.FieldByName(u"GlidePath_ID"_s);
        // The row is put into edit mode only if there is something to clear, so a save without a
        // glide path does not mark the row as modified by itself.
        if (!glidePath.IsNull() && glidePath.AsInteger() != 0)
        {
            pension.Edit();
            glidePath.Clear();
        }
    }
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        const TQGPersonData& person = Person(cs);
        // The test is whether the person was loaded, not whether the spouse is included now. A
        // spouse loaded and then switched off is therefore still saved with the edits made before.
        if (!person.DataLoaded() || person.PersonID() < 0)
            continue;
        person.SaveData(FMaster.GetCSDataset(cs));
        FData.SetPlanHistory(person.PersonID(), person.Person().PlanHistory());
    }
}

namespace
{
// While the values move into the case its account manager is locked, so
// that each change does not invalidate the accounts again; the case is
// invalidated once when the lock is released (also on failure).
struct TCaseChangeLock
{
    explicit TCaseChangeLock(TRetireCalcs& aCalcs) : Calcs(aCalcs) { Calcs.ActMgr().Lock(); }
    ~TCaseChangeLock()
    {
        // Unlock comes before the invalidation, so that the invalidation reaches the account
        // manager when it is open again.
        Calcs.ActMgr().Unlock();
        Calcs.Invalidate();
    }
    // A copy would release the lock a second time, so copying is ruled out.
    TCaseChangeLock(const TCaseChangeLock&) = delete;
    TCaseChangeLock& operator=(const TCaseChangeLock&) = delete;
    TRetireCalcs& Calcs;
};
}   // namespace

// Moves the whole input into the case: inflation, income need, then the persons. The spouse flag
// is set before the persons, and the lock object must stay the first local, so that it is released
// after everything else has been done.
void TQGClientData::AssignFromEditors()
{
    const TCaseChangeLock lock(FCalcs);
    const TQGHouseholdInput& h = FHousehold;
    if (FSingleInflation)
    {
        // With a single rate in use, it serves both before and after retirement.
        FCalcs.SetPreRetireInflation(h.OneInflation);
        FCalcs.SetRetireInflation(h.OneInflation);
    }
    else
    {
        FCalcs.SetPreRetireInflation(h.PreRetireInflation);
        FCalcs.SetRetireInflation(h.RetireInflation);
    }
    FCalcs.SetHasSpouse(h.IncludeSpouse);
    TRetireIncomeModels& models = FCalcs.RetireValues().IncomeModels();
    models.SetIncomeMethod(h.NeedMethod);
    // Only the model that serves the method is made.
    auto* dollars = dynamic_cast<TRetireIncomeDollarModel*>(models.ActiveModel());
    auto* percents = dynamic_cast<TRetireIncomePercentModel*>(models.ActiveModel());
    if (dollars)
    {
        // A couple has three needs (first retired, both retired, survivor), a single client one.
        // The needs not used remain in the input and come back when the spouse choice is switched
        // again.
        if (h.IncludeSpouse)
        {
            dollars->SetFirstRetireIncome(h.DollarFirst);
            dollars->SetBothRetiredIncome(h.DollarBoth);
            dollars->SetSurvivorIncome(h.DollarSurvivor);
        }
        else
            dollars->SetClientIncome(h.NeedDollars);
    }
    else if (percents)
    {
        if (h.IncludeSpouse)
        {
            percents->SetFirstRetired(h.PercentFirst);
            percents->SetBothRetired(h.PercentBoth);
            percents->SetSurvivor(h.PercentSurvivor);
        }
        else
            percents->SetFirstRetired(h.NeedPercent);
    }
    // Has to precede the loop: the visibility and the transferred birth dates depend on the spouse
    // flag and the partner's data set here.
    UpdatePersons();
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !h.IncludeSpouse)
            break;
        TQGPersonData& person = Person(cs);
        // The rows shown follow the plan chosen now.
        person.ApplyPlanChoice();
        // The scenario is given to the client alone, as it already covers the couple; the spouse's
        // transfer gets null.
        person.AssignFromEditors(FMaster.GetPersonsFirstName(cs, DefaultName(cs)), cs == csClient ? FScenario : nullptr,
                                 person.Visibility(FConfig));
    }
}

void TQGClientData::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                    const QString& aActUniqueName)
{
    TQGHouseholdInput& h = FHousehold;
    if (aAssignAll || aDataTypes.Contains(cvInflation))
    {
        // One of the two rates is enough here, because the transfer into the case sets both to the
        // same value.
        if (FSingleInflation)
            h.OneInflation = FCalcs.PreRetireInflation();
        else
        {
            h.PreRetireInflation = FCalcs.PreRetireInflation();
            h.RetireInflation = FCalcs.RetireInflation();
        }
    }
    if (aAssignAll || aDataTypes.Contains(cvRetireIncomeNeeded))
    {
        TRetireIncomeModels& models = FCalcs.RetireValues().IncomeModels();
        // The active model of the case decides which needs are taken back, not the method in the
        // input; the values of the other method stay as entered.
        auto* dollars = dynamic_cast<TRetireIncomeDollarModel*>(models.ActiveModel());
        auto* percents = dynamic_cast<TRetireIncomePercentModel*>(models.ActiveModel());
        if (dollars)
        {
            if (h.IncludeSpouse)
            {
                h.DollarFirst = dollars->FirstRetireIncome();
                h.DollarBoth = dollars->BothRetiredIncome();
                h.DollarSurvivor = dollars->SurvivorIncome();
            }
            else
                h.NeedDollars = dollars->ClientIncome();
        }
        else if (percents)
        {
            if (h.IncludeSpouse)
            {
                h.PercentFirst = percents->FirstRetired();
                h.PercentBoth = percents->BothRetired();
                h.PercentSurvivor = percents->Survivor();
            }
            else
                h.NeedPercent = percents->FirstRetired();
        }
    }
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !h.IncludeSpouse)
            break;
        Person(cs).AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
    }
}

// Collects the errors of the household and of each included person. Unlike the check of a single
// person, it clears aMsgs first, so the list holds the result of this call only.
bool TQGClientData::GetDataErrors(QStringList* aMsgs) const
{
    QStringList errors;
    const TQGHouseholdInput& h = FHousehold;
    const TFields<TQGHouseholdInput>& fields = TQGHouseholdInput::Fields();
    const auto rate = [&](const QString& aName, double aRate) {
        if (aRate > 100)
            errors.append(u"The \"%1\" (%2%) is over 100%."_s.arg(fields.Field(aName).Caption()).arg(aRate));
    };
    if (FSingleInflation)
        rate(u"OneInflation"_s, h.OneInflation);
    else
    {
        rate(u"PreRetireInflation"_s, h.PreRetireInflation);
        rate(u"RetireInflation"_s, h.RetireInflation);
    }
    // The range applies to the single client's percent need. The three percents of a couple and
    // the dollar needs are not measured against it.
    if (!h.IncludeSpouse && h.NeedMethod == ritnmPercent &&
        (h.NeedPercent < QGNeedPercentMin || h.NeedPercent > QGNeedPercentMax))
        errors.append(u"The \"%1\" (%2%) must lie from %3% to %4%."_s.arg(fields.Field(u"NeedPercent"_s).Caption())
                          .arg(h.NeedPercent)
                          .arg(QGNeedPercentMin)
                          .arg(QGNeedPercentMax));
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !h.IncludeSpouse)
            break;
        const TQGPersonData& person = Person(cs);
        person.GetDataErrors(&errors, person.Visibility(FConfig));
    }
    if (aMsgs)
    {
        aMsgs->clear();
        aMsgs->append(errors);
    }
    return !errors.isEmpty();
}

// The client's messages come first. They stem from the last load of each person and are not
// updated by later edits.
QStringList TQGClientData::LoadMessages() const
{
    return Person(csClient).LoadMessages() + Person(csSpouse).LoadMessages();
}
