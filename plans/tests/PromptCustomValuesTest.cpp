// Entered custom prompt values: loading from definitions, the contribution
// fields, the caption texts by prompt type, answers to configuration
// questions, copying, and storing the values as INI text.
#include "plans/PromptCustomValues.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The list creates the definition itself, so the returned pointer is only borrowed. Values keep
// that pointer and hand it back through PromptDef(), which is why the tests declare their
// definition lists before the values: locals are destroyed in reverse order, so the definitions
// outlive what refers to them.
TCustomPromptDef* AddDef(TCustomPromptDefs& aDefs, TCustomEditorType aType, const QString& aName,
                         const QString& aDefault = {})
{
    TCustomPromptDef* def = aDefs.Add();
    def->PromptType = aType;
    def->Name = aName;
    def->SetDefaultValue(aDefault);
    return def;
}

// A question with answers 1 ("Yes", checked, notation "N1") and 2 ("No").
TPromptConfigQuestionDef* AddQuestion(TPromptConfigQuestionDefs& aDefs, int aID, const QString& aName,
                                      bool aWithAnswers = true)
{
    TPromptConfigQuestionDef* q = aDefs.Add();
    q->QuestionID = aID;
    q->Name = aName;
    if (aWithAnswers)
    {
        q->Answers.Add(1, u"Yes"_s, true, QString(), u"N1"_s);
        q->Answers.Add(2, u"No"_s, false, QString(), QString());
        // The default is deliberately the second answer: reading back 2 then points to the default
        // and not simply to the first entry of the list.
        q->Answers.SetDefaultAnswerID(2);
    }
    return q;
}

TEST(PromptCustomValues, LoadPromptsStartsFromAnEmptyManagerAtTheDefaults)
{
    TCustomPromptDefs defs;
    AddDef(defs, cetComboBox, u"Tier"_s, u"Gold"_s);
    AddDef(defs, cetCheckbox, u"Spouse"_s, u"True"_s);
    TPromptConfigQuestionDefs questions;
    AddQuestion(questions, 1, u"Q"_s);

    // Fills the manager by hand with a prompt, a report variable and answers, so that the checks
    // after LoadPrompts can tell replacing from appending. The filling alone does not make
    // Loaded() true.
    TCustomPromptDefs former;
    TCustomPromptDataMgr custom;
    custom.Prompts.Add(AddDef(former, cetFloat, u"Old"_s));
    custom.ReportVariables.Add(new TReportVariable(u"Old"_s, u"1"_s));
    custom.Answers.Init(questions);
    EXPECT_FALSE(custom.Loaded());

    custom.LoadPrompts(defs);
    EXPECT_TRUE(custom.Loaded());
    ASSERT_EQ(custom.Prompts.Count(), 2);
    EXPECT_EQ(custom.Prompts[0]->Value().ToString(), u"Gold"_s);
    // A checkbox value is normalised: the default was written as "True" but reads back as "1".
    EXPECT_EQ(custom.Prompts[1]->Value().ToString(), u"1"_s);
    EXPECT_EQ(custom.Prompts.ByName(u"SPOUSE"_s), custom.Prompts[1]);
    EXPECT_EQ(custom.Prompts.IndexByName(u"Old"_s), -1);
    EXPECT_EQ(custom.ReportVariables.Count(), 0);
    // LoadPrompts drops the answers as well and does not rebuild them, so Answers.Init has to come
    // after it, as in the INI tests below.
    EXPECT_EQ(custom.Answers.Count(), 0);
}

// Names match without regard to case, so "TIER" finds the entry made for "Tier". Only the
// definition pointer is swapped; the entered "Silver" survives and the new default "Bronze" is not
// applied.
TEST(PromptCustomValues, AddingAKnownNameRebindsTheValueAndKeepsIt)
{
    TCustomPromptDefs first;
    TCustomPromptDefs second;
    TCustomPromptDatas values;
    values.Add(AddDef(first, cetComboBox, u"Tier"_s, u"Gold"_s))->SetValue(script::Value(u"Silver"_s));
    const TCustomPromptDef* other = AddDef(second, cetComboBox, u"TIER"_s, u"Bronze"_s);
    TCustomPromptData* again = values.Add(other);
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(again->PromptDef(), other);
    EXPECT_EQ(again->Value().ToString(), u"Silver"_s);
}

// A contribution keeps a percent and a dollar amount side by side, and the method decides which of
// them Value() shows and SetValue() writes. Switching the method must not lose the amount of the
// other one.
TEST(PromptCustomValues, ContributionFieldsFollowTheMethod)
{
    TCustomPromptDefs defs;
    TCustomPromptData value(AddDef(defs, cetContrib, u"Contrib"_s, u"0"_s));
    value.SetContribDollar(Currency(250));
    // No method has been set yet and percent is in force, so 12.5 lands in the percent field and
    // the 250 dollars stay untouched.
    value.SetValue(script::Value(12.5));
    EXPECT_EQ(value.ContribPercent(), 12.5);
    EXPECT_EQ(value.ContribDollar(), Currency(250));

    value.SetContribMethod(ccmDollar);
    EXPECT_EQ(value.Value().Kind(), script::ValueKind::Currency);
    EXPECT_EQ(value.Value().ToCurrency(), Currency(250));
    // The integer 300 goes into the dollar field as a Currency, because dollar is now the method
    // in force; the percent field still holds 12.5.
    value.SetValue(script::Value(300));
    EXPECT_EQ(value.ContribDollar(), Currency(300));
    EXPECT_EQ(value.ContribPercent(), 12.5);
    EXPECT_EQ(value.DisplayValue(), u"$300"_s);

    value.SetContribMethod(ccmPercent);
    EXPECT_EQ(value.Value().ToDouble(), 12.5);
    EXPECT_EQ(value.DisplayValue(), u"12.5%"_s);
    value.SetContribPercent(7);   // the value follows the field of the method in force
    EXPECT_EQ(value.Value().ToDouble(), 7);
    // The dollar field is stored while percent is in force, so the visible value stays at 7.
    value.SetContribDollar(Currency(1));
    EXPECT_EQ(value.Value().ToDouble(), 7);
}

TEST(PromptCustomValues, CaptionTextByPromptType)
{
    // Each row gives a type, the value to show, the expected caption and an optional display
    // format. A check combo value is a run of item keys in angle brackets: the captions follow the
    // order of the keys, and keys without an item are skipped, so "<C><Z><A>" becomes "Gamma,
    // Alpha". When no key is left, as with "<Z>", the text is "None Selected".
    const struct
    {
        TCustomEditorType Type;
        script::Value Value;
        const char16_t* Text;
        const char16_t* Format;
    } cases[] = {
        {cetFloat, script::Value(1234.5), u"$1,234.50", u"$,0.00"},
        {cetInteger, script::Value(7), u"7", u""},
        {cetComboBox, script::Value(u"Gold"_s), u"Gold", u""},
        {cetLabel, script::Value::Null(), u"", u""},
        {cetCheckbox, script::Value(u"1"_s), u"True", u""},
        {cetCheckbox, script::Value(u"0"_s), u"False", u""},
        {cetRateOfReturn, script::Value(6.125), u"6.125%", u""},
        {cetRateOfReturn, script::Value(5.0), u"5%", u""},
        {cetSSIncome, script::Value(1500), u"$1,500", u""},
        {cetCheckComboBox, script::Value(u"<A><C>"_s), u"Alpha, Gamma", u""},
        {cetCheckComboBox, script::Value(u"<C><Z><A>"_s), u"Gamma, Alpha", u""},
        {cetCheckComboBox, script::Value(u""_s), u"None Selected", u""},
        {cetCheckComboBox, script::Value(u"<Z>"_s), u"None Selected", u""},
    };
    for (const auto& c : cases)
    {
        // Definitions are built afresh for each row, so no format or detail item carries over from
        // the row before.
        TCustomPromptDefs defs;
        TCustomPromptDef* def = AddDef(defs, c.Type, u"P"_s);
        def->DisplayFormat = QString::fromUtf16(c.Format);
        def->DetailItems.Add(u"A"_s, u"Alpha"_s);
        def->DetailItems.Add(u"B"_s, u"Beta"_s);
        def->DetailItems.Add(u"C"_s, u"Gamma"_s);
        TCustomPromptData value(def);
        // CaptionValue formats the value passed in, so the prompt's own value is never set here.
        // The type number in the message narrows a failure down to the rows of that type.
        EXPECT_EQ(value.CaptionValue(c.Value), QString::fromUtf16(c.Text)) << int(c.Type);
    }
}

TEST(PromptCustomValues, MaximumChoiceShowsItsTextAndIsNoDefault)
{
    TCustomPromptDefs defs;
    TCustomPromptDef* def = AddDef(defs, cetInteger, u"Years"_s, u"5"_s);
    def->AllowMaxValueSelection = true;
    def->MaxValueText = u"Maximum Value"_s;
    TCustomPromptData value(def);
    // The default is kept as text, "5", and becomes a real integer here, as the next check on the
    // kind shows.
    value.AssignDefaultValue();
    EXPECT_EQ(value.Value().Kind(), script::ValueKind::Int);
    EXPECT_TRUE(value.IsDefaultValue());
    // The flag takes precedence over the number: the value underneath is still the default 5, yet
    // the caption is the maximum text and the prompt no longer counts as being at its default.
    value.MaxValue = true;
    EXPECT_EQ(value.DisplayValue(), u"Maximum Value"_s);
    EXPECT_FALSE(value.IsDefaultValue());
    // Going back to the default must also clear the flag, or the prompt would keep showing the
    // maximum text.
    value.AssignDefaultValue();
    EXPECT_FALSE(value.MaxValue);
    value.SetValue(script::Value(6));
    EXPECT_FALSE(value.IsDefaultValue());
}

TEST(PromptCustomValues, NotationsHaveNoCaptionText)
{
    TCustomPromptDefs defs;
    TCustomPromptData value(AddDef(defs, cetPrintNotation, u"Note"_s, u"x"_s));
    // The exception is caught by hand because its message is checked too: it names the prompt type
    // and the value. FAIL() returns from the test, so a call that does not throw cannot pass
    // unnoticed.
    try
    {
        value.DisplayValue();
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to access GetDisplayValue for prompt: cetPrintNotation [aValue: x]"_s);
    }
}

TEST(PromptCustomValues, AnswersStayValid)
{
    TPromptConfigQuestionDefs questions;
    questions.Active = true;
    AddQuestion(questions, 4, u"Spouse"_s);
    AddQuestion(questions, 5, u"Empty"_s, false);
    TCustomQuestionAnswerValues answers;
    answers.SetActive(true);
    EXPECT_FALSE(answers.Active());   // not before Init
    answers.Init(questions);
    EXPECT_TRUE(answers.Active());
    ASSERT_EQ(answers.Count(), 2);
    // Adding a question that is already present returns the existing entry instead of making a
    // second one.
    EXPECT_EQ(answers.Add(questions[0]), answers[0]);

    TCustomQuestionAnswerValue& spouse = *answers.ByQuestionName(u"SPOUSE"_s);
    EXPECT_EQ(spouse.AnswerID(), 2);
    // The question has no answer 99, so the ID has to stay one that exists, here 2.
    spouse.SetAnswerID(99);
    EXPECT_EQ(spouse.AnswerID(), 2);
    // Checking picks the answer whose own checked flag matches: true gives answer 1, false gives
    // answer 2. The notation follows the chosen answer, so it disappears again with answer 2.
    spouse.SetChecked(true);
    EXPECT_EQ(spouse.AnswerID(), 1);
    EXPECT_TRUE(spouse.Checked());
    EXPECT_EQ(spouse.Notation(), u"N1"_s);
    spouse.SetChecked(false);
    EXPECT_EQ(spouse.AnswerID(), 2);
    EXPECT_FALSE(spouse.HasNotation());

    // A question without answers has nothing to fall back on: the ID is -1 whatever is set, and
    // Answer() is null, so callers must test for that.
    TCustomQuestionAnswerValue& empty = *answers.ByQuestionID(5);
    empty.SetAnswerID(3);
    EXPECT_EQ(empty.AnswerID(), -1);
    EXPECT_FALSE(empty.Checked());
    EXPECT_EQ(empty.Answer(), nullptr);

    TCustomQuestionAnswerValues copy;
    // Assign creates no entries in a target that has not been through Init, hence the count of 0.
    copy.Assign(answers);
    EXPECT_EQ(copy.Count(), 0);
    copy.Init(questions);
    EXPECT_TRUE(copy.Active());   // the source's own flag came along
}

TEST(PromptCustomValues, AssignValuesReportsWhetherAnythingChanged)
{
    TCustomPromptDefs defs;
    AddDef(defs, cetComboBox, u"Tier"_s, u"Gold"_s);
    AddDef(defs, cetFloat, u"Rate"_s, u"2"_s);
    TCustomPromptDataMgr a;
    TCustomPromptDataMgr b;
    a.LoadPrompts(defs);
    b.LoadPrompts(defs);
    // Starts as true so that the false below must have been written by AssignValues.
    bool changed = true;
    a.Prompts.AssignValues(b.Prompts, changed);
    EXPECT_FALSE(changed);
    // Only Rate now differs, 3.5 against 2, and one difference is enough to report a change.
    b.Prompts[1]->SetValue(script::Value(3.5));
    a.Prompts.AssignValues(b.Prompts, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(a.Prompts[1]->Value().ToDouble(), 3.5);
}

TEST(PromptCustomValues, ManagerAssignCopiesValuesAndReportVariables)
{
    TCustomPromptDefs defs;
    AddDef(defs, cetContrib, u"Contrib"_s, u"3"_s);
    TCustomPromptDataMgr source;
    source.LoadPrompts(defs);
    // The dollar amount is set while percent is still in force, then the method is switched. The
    // copy must therefore carry both fields and the method, not just the current value: 40 dollars
    // in force and 3 percent behind it.
    source.Prompts[0]->SetContribDollar(Currency(40));
    source.Prompts[0]->SetContribMethod(ccmDollar);
    source.Prompts[0]->Enabled = true;
    source.ReportVariables.Add(new TReportVariable(u"Benefit"_s, u"$1,000"_s));
    source.Variables.Add(u"gv_Tier"_s, script::Value(2));
    TCustomPromptDataMgr copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Variables.GetVariable(u"gv_Tier"_s).ToInt(), 2) << "the scripts' kept values travel too";
    // Clear also empties the script variables, so the second Assign has to bring back the whole
    // content.
    copy.Clear();
    EXPECT_FALSE(copy.Variables.GetExists(u"gv_Tier"_s));
    copy.Assign(source);
    EXPECT_TRUE(copy.Loaded());
    ASSERT_EQ(copy.Prompts.Count(), 1);
    // The copy holds prompt objects of its own, so editing one manager does not reach into the
    // other.
    EXPECT_NE(copy.Prompts[0], source.Prompts[0]);
    EXPECT_EQ(copy.Prompts[0]->ContribMethod(), ccmDollar);
    EXPECT_EQ(copy.Prompts[0]->Value().ToCurrency(), Currency(40));
    EXPECT_EQ(copy.Prompts[0]->ContribPercent(), 3);
    EXPECT_TRUE(copy.Prompts[0]->Enabled);
    ASSERT_EQ(copy.ReportVariables.Count(), 1);
    EXPECT_EQ(copy.ReportVariables[0]->Value, u"$1,000"_s);
}

TEST(PromptCustomValues, ValuesRoundTripAsIniText)
{
    TCustomPromptDefMgr plan;
    AddDef(plan.PromptDefs, cetComboBox, u"Tier"_s, u"Gold"_s);
    TCustomPromptDef* years = AddDef(plan.PromptDefs, cetInteger, u"Years"_s, u"5"_s);
    years->AllowMaxValueSelection = true;
    AddDef(plan.PromptDefs, cetContrib, u"Contrib"_s, u"3"_s);
    AddDef(plan.PromptDefs, cetDateEdit, u"Start"_s, u"45000"_s);
    AddDef(plan.PromptDefs, cetCheckComboBox, u"Picks"_s);
    AddDef(plan.PromptDefs, cetNotation, u"Note"_s, u"text"_s);
    AddQuestion(plan.Questions, 4, u"Spouse"_s);

    TCustomPromptDataMgr entered;
    entered.LoadPrompts(plan.PromptDefs);
    entered.Answers.Init(plan.Questions);
    // The comma checks that a value containing a separator character comes back whole.
    entered.Prompts.ByName(u"Tier"_s)->SetValue(script::Value(u"Silver, plus"_s));
    entered.Prompts.ByName(u"Years"_s)->SetValue(script::Value(12));
    entered.Prompts.ByName(u"Years"_s)->MaxValue = true;
    TCustomPromptData* contrib = entered.Prompts.ByName(u"Contrib"_s);
    // Four decimals are used so that rounding to cents on the way through the text would show up.
    contrib->SetContribDollar(Currency::FromDouble(1234.5678));
    contrib->SetContribMethod(ccmDollar);
    entered.Prompts.ByName(u"Start"_s)->SetValue(script::Value::Date(45123));
    entered.Prompts.ByName(u"Picks"_s)->SetValue(script::Value(u"<A><B>"_s));
    entered.Answers.ByQuestionID(4)->SetAnswerID(1);

    TMemIniFile ini;
    entered.SaveValuesToINI(ini, u"Custom"_s);
    // Notation prompts are not written to the INI section, so after loading they simply keep the
    // default from their definition.
    EXPECT_FALSE(ini.ValueExists(u"Custom"_s, u"Note"_s));

    TCustomPromptDataMgr restored;
    // Prompts and answers must exist before LoadValuesFromINI, which fills in entries already
    // there and does not create them.
    restored.LoadPrompts(plan.PromptDefs);
    restored.Answers.Init(plan.Questions);
    restored.LoadValuesFromINI(ini, u"Custom"_s);
    for (const TCustomPromptData* value : entered.Prompts)
    {
        const TCustomPromptData* back = restored.Prompts.ByName(value->Name());
        // The INI holds plain text, so the kind has to be rebuilt from the prompt type: "12" must
        // return as an integer, not as a string with the same characters.
        EXPECT_EQ(back->Value().Kind(), value->Value().Kind()) << value->Name().toStdString();
        EXPECT_EQ(back->Value().ToString(), value->Value().ToString()) << value->Name().toStdString();
        EXPECT_EQ(back->MaxValue, value->MaxValue) << value->Name().toStdString();
    }
    const TCustomPromptData* contribBack = restored.Prompts.ByName(u"Contrib"_s);
    EXPECT_EQ(contribBack->ContribMethod(), ccmDollar);
    EXPECT_EQ(contribBack->ContribDollar(), Currency::FromDouble(1234.5678));
    // The percent amount is kept although dollar is the method in force.
    EXPECT_EQ(contribBack->ContribPercent(), 3);
    EXPECT_EQ(restored.Answers.ByQuestionID(4)->AnswerID(), 1);
}

TEST(PromptCustomValues, DamagedStoredValuesKeepTheDefaults)
{
    TCustomPromptDefs defs;
    AddDef(defs, cetInteger, u"Years"_s, u"5"_s);
    AddDef(defs, cetFloat, u"Rate"_s, u"2.5"_s);
    AddDef(defs, cetContrib, u"Contrib"_s, u"3"_s);
    TPromptConfigQuestionDefs questions;
    AddQuestion(questions, 4, u"Spouse"_s);
    TMemIniFile ini;
    // Each entry is unusable in its own way: 2.5 is no integer, "abc" and "x" are no numbers, 7 is
    // no method, 99 is no answer of question 4, and "Gone" has no prompt. Loading must neither
    // throw nor add a prompt; each bad entry is passed over and the default stays. Answer keys are
    // built from the question ID, as in "Answer_4".
    ini.SetStrings({u"[Custom]"_s, u"Years=2.5"_s, u"Rate=abc"_s, u"Contrib_Method=7"_s, u"Contrib_Dollar=x"_s,
                    u"Answer_4=99"_s, u"Gone=1"_s});
    TCustomPromptDataMgr custom;
    custom.LoadPrompts(defs);
    custom.Answers.Init(questions);
    custom.LoadValuesFromINI(ini, u"Custom"_s);
    EXPECT_EQ(custom.Prompts.ByName(u"Years"_s)->Value().ToString(), u"5"_s);
    EXPECT_EQ(custom.Prompts.ByName(u"Rate"_s)->Value().ToString(), u"2.5"_s);
    EXPECT_EQ(custom.Prompts.ByName(u"Contrib"_s)->ContribMethod(), ccmPercent);
    EXPECT_EQ(custom.Prompts.ByName(u"Contrib"_s)->ContribPercent(), 3);
    EXPECT_EQ(custom.Answers.ByQuestionID(4)->AnswerID(), 2);
    EXPECT_EQ(custom.Prompts.Count(), 3);
}

TEST(PromptCustomValues, EditorLinksAreFoundByPersonAndName)
{
    TCustomPromptDefs defs;
    // Both persons share one definition and so one prompt name; only the person tells the two
    // links apart.
    const TCustomPromptDef* def = AddDef(defs, cetInteger, u"Tier"_s, u"1"_s);
    TCustomPromptData client(def);
    TCustomPromptData spouse(def);
    QObject clientEdit;
    QObject spouseEdit;
    QObject maxBox;
    clientEdit.setObjectName(u"edTier"_s);
    spouseEdit.setObjectName(u"edTierSp"_s);
    maxBox.setObjectName(u"Tier_Max"_s);
    TAddControls extra;
    extra.Add(&maxBox);

    TPromptAndControlAssns links;
    // Without a person argument the link belongs to the client. The overload below takes the
    // person first and has the control as its last argument.
    TPromptAndControlAssn* first = links.Add(&client, &clientEdit, &extra);
    TPromptAndControlAssn* second = links.Add(csSpouse, &spouse, nullptr, &spouseEdit);
    EXPECT_EQ(first->CS(), csClient);
    EXPECT_FALSE(first->HasData());   // not an input control
    // Both links match this name; the search without a person returns the client's, which was
    // added first.
    EXPECT_EQ(links.ByPromptName(u"TIER"_s), first);
    EXPECT_EQ(links.ByPromptName(csSpouse, u"tier"_s), second);
    EXPECT_EQ(links.ByControlName(u"edtiersp"_s), second);
    // The control exists but belongs to the spouse, so a search limited to the client finds
    // nothing.
    EXPECT_EQ(links.ByControlName(csClient, u"edTierSp"_s), nullptr);
    EXPECT_EQ(first->AddControls.ByName(u"tier_max"_s), &maxBox);
    EXPECT_EQ(first->AddControls.ByName(u"other"_s), nullptr);
    EXPECT_TRUE(links.HasControl(&spouseEdit));

    // Removes the spouse's links only. The pointer in second must not be used from here on.
    links.ClearPersonPrompts(csSpouse);
    EXPECT_EQ(links.Count(), 1);
    EXPECT_FALSE(links.HasControl(&spouseEdit));

    // A control the window frees is gone from the links, not left dangling.
    TAddControls later;
    {
        QObject gone;
        gone.setObjectName(u"gone"_s);
        later.Add(&gone);
        // Shows that the control was really registered, so the null after the block comes from its
        // destruction and not from a failed Add.
        EXPECT_EQ(later.ByName(u"gone"_s), &gone);
    }
    EXPECT_EQ(later.ByName(u"gone"_s), nullptr);
}

}   // namespace
