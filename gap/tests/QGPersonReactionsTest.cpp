// The checks and reactions of one person's Gap Analysis input: the date of
// birth's bounds, the date-of-entry range, the input errors, the payout
// method and plan changes and the contribution menu.
#include "core/types/IniFiles.h"
#include "gap/QGPersonData.h"
#include "gap/QGPersonInput.h"
#include "gap/QGPersonReactions.h"
#include "gap/QGPersonVisibility.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Tests the rules that correct or refuse one person's input while it is edited. Reactions such as
// QGPlanChanged alter the input passed to them and report whether anything changed, while
// QGPersonDataErrors collects messages in a list and returns whether there were errors. That check
// also takes a visibility result, so visibility has to be worked out again after an edit and
// before the check. The plan questions and custom data are tried on ini data held in memory, and
// dates that depend on today get a fixed day.
TQGPlanFacts DBPlan(bool aAllowsDateYOS)
{
    TQGPlanFacts p;
    p.PlanID = 7001;
    p.Kind = qgpkDB;
    p.AllowsDateYOS = aAllowsDateYOS;
    return p;
}

// The visibility input holds a pointer to aInput, not a copy, and is used for this one call only.
// The result describes the input as it stands at the call, so a test that edits the input
// afterwards must call this again before it checks errors.
TQGPersonVisibility Shown(const TQGPersonInput& aInput, const TQGPlanFacts& aPlan)
{
    TQGVisibilityInput in;
    in.Input = &aInput;
    in.Plan = aPlan;
    return QGPersonVisibility(in);
}
}   // namespace

TEST(QGPersonReactions, DateOfBirthIsHeldToItsBounds)
{
    EXPECT_EQ(QGClampDOB(EncodeDate(1910, 5, 1)), EncodeDate(1920, 1, 1));
    EXPECT_EQ(QGClampDOB(EncodeDate(2010, 5, 1)), EncodeDate(2007, 1, 1));
    EXPECT_EQ(QGClampDOB(EncodeDate(1970, 5, 1)), EncodeDate(1970, 5, 1));
    TQGPersonInput input;
    // The extra 0.5 is noon in a TDateTime. The stored date must still equal the bound exactly, so
    // no time of day may be left on a date that was moved.
    QGDOBChanged(input, EncodeDate(1910, 5, 1) + 0.5);
    EXPECT_EQ(input.DOB, EncodeDate(1920, 1, 1));
}

TEST(QGPersonReactions, DateOfEntryIsMovedIntoItsRange)
{
    struct Row
    {
        const char* Name;
        TDateTime DOE;
        bool Changed;
        TDateTime Expected;
        const char* MessagePart;
    };
    // A fixed day is passed in because the upper end of the range depends on today; with the real
    // clock the expected dates would drift.
    const TDateTime today = EncodeDate(2026, 6, 15);
    // The birth date 3/14/1965 puts the fifteenth birthday, the lower end, on 3/14/1980.
    // Retirement at 65 in June falls on 6/30/2030, later than today, so today is the upper end and
    // an entry in 2031 is moved back to 6/15/2026.
    const std::vector<Row> rows{
        {"before the fifteenth birthday", EncodeDate(1975, 1, 1), true, EncodeDate(1980, 3, 14), "earliest"},
        {"after the retirement date", EncodeDate(2031, 1, 1), true, EncodeDate(2026, 6, 15), "greater than the maximum"},
        {"inside the range", EncodeDate(1990, 9, 1), false, EncodeDate(1990, 9, 1), ""},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.Name);
        TQGPersonInput input;
        input.DOB = EncodeDate(1965, 3, 14);
        input.RetireAge = 65;
        input.RetireMonth = 6;
        input.EnteredPlanDate = r.DOE;
        const TQGDOECheck check = QGCheckDateOfEntry(input, DBPlan(false), today, csClient);
        EXPECT_TRUE(check.Applies);
        EXPECT_EQ(check.Changed, r.Changed);
        EXPECT_EQ(check.Date, r.Expected);
        // Every string contains the empty string, so for the row inside the range this line asks
        // nothing of the message.
        EXPECT_TRUE(check.Message.contains(QString::fromLatin1(r.MessagePart))) << check.Message.toStdString();
        if (r.Changed)
            EXPECT_TRUE(check.Message.startsWith(u"The Client's Date of Employment"_s));
    }
    // The retirement date ends the range when it comes before today: the
    // last day of the retirement month.
    EXPECT_EQ(QGRetireDate(EncodeDate(1965, 3, 14), 65, 6), EncodeDate(2030, 6, 30));
    // Retiring at 55 in February gives 1965 + 55 = 2020, a leap year, so the month ends on the
    // 29th. That day is before today and therefore becomes the maximum.
    EXPECT_EQ(QGDOERange(EncodeDate(1965, 3, 14), 55, 2, today).Max, EncodeDate(2020, 2, 29));
    // No check without a plan that uses the date.
    TQGPersonInput input;
    // The entry date below lies ten years before the fifteenth birthday and would be moved under a
    // plan that uses it. Default plan facts must switch the check off altogether.
    input.DOB = EncodeDate(1965, 3, 14);
    input.EnteredPlanDate = EncodeDate(1970, 1, 1);
    EXPECT_FALSE(QGCheckDateOfEntry(input, TQGPlanFacts(), today, csClient).Applies);
}

TEST(QGPersonReactions, YOSDateMethodHidesTheDateOfEntryAndNeedsNone)
{
    TQGPersonInput input;
    input.PlanYOSMethod = rymDateYOS;
    const TQGPlanFacts plan = DBPlan(true);
    TQGPersonVisibility vis = Shown(input, plan);
    EXPECT_FALSE(vis.Visible(u"liDOE"_s));
    EXPECT_TRUE(vis.Visible(u"lgYOSForDate"_s));
    QStringList errors;
    // No entry date is set, yet nothing is reported, because the row for it is hidden under this
    // method. A user could not fill in a field that is not shown.
    EXPECT_FALSE(QGPersonDataErrors(input, plan, vis, csClient, &errors));
    EXPECT_TRUE(errors.isEmpty());
    // With the date-of-entry method the missing date is reported.
    input.PlanYOSMethod = rymDOE;
    // The earlier result still describes the YOS-date method, so it has to be rebuilt before the
    // check runs on the changed input.
    vis = Shown(input, plan);
    EXPECT_TRUE(QGPersonDataErrors(input, plan, vis, csSpouse, &errors));
    EXPECT_EQ(errors, QStringList{u"No date entered for spouse's \"Entered Plan Date\""_s});
}

// The life expectancy entered as an age, with the retirement age and month.
static void LifeExpectAsAge(TQGPersonInput& aInput, double aLifeAge, int aRetireAge, int aRetireMonth)
{
    // The age counts only under this method. A row below sets another method after this call to
    // show that the age left behind is then ignored.
    aInput.LifeExpectMethod = lemAge;
    aInput.LifeExpectAge = aLifeAge;
    aInput.RetireAge = aRetireAge;
    aInput.RetireMonth = aRetireMonth;
}

TEST(QGPersonReactions, InputErrorsAreRefusedWithTheirMessages)
{
    struct Row
    {
        const char* Name;
        // Runs on an input that holds nothing but a birth date of 3/14/1965, so each row breaks a
        // single rule and one message at most is expected.
        std::function<void(TQGPersonInput&)> Edit;
        const char* MessagePart;   // empty: no error
    };
    // For the life expectancy rows, retirement at 70 in June is 6/30/2035. Age 70.25 falls in
    // mid-June 2035, still inside the retirement month, and is refused; age 70.5 falls in
    // September 2035 and passes. The limits themselves are allowed: 12/31/2150 and age 120 give no
    // error.
    const std::vector<Row> rows{
        {"nothing wrong", [](TQGPersonInput&) {}, ""},
        {"date of birth before 1900", [](TQGPersonInput& p) { p.DOB = EncodeDate(1899, 12, 1); },
         "\"Date of Birth\" (12/1/1899) must lie from 1/1/1900 to 12/31/2150."},
        {"date of entry after 2150", [](TQGPersonInput& p) { p.EnteredPlanDate = EncodeDate(2151, 1, 1); },
         "\"Entered Plan Date\" (1/1/2151)"},
        {"spouse's date of birth on 12/31/2150 is fine",
         [](TQGPersonInput& p) { p.SpouseDOB = EncodeDate(2150, 12, 31); }, ""},
        {"retirement age over 120", [](TQGPersonInput& p) { p.RetireAge = 121; }, "\"Retirement Age\" (121) is over 120."},
        {"life expectancy 120 is fine", [](TQGPersonInput& p) { p.LifeExpectAge = 120; }, ""},
        {"a life expectancy age before retirement",
         [](TQGPersonInput& p) { LifeExpectAsAge(p, 66, 70, 6); },
         "life expectancy (age 66) is not after the retirement date (6/30/2035, age 70)"},
        {"a life expectancy age within the retirement month",
         [](TQGPersonInput& p) { LifeExpectAsAge(p, 70.25, 70, 6); }, "(age 70.25) is not after the retirement date"},
        {"a life expectancy age after retirement is fine", [](TQGPersonInput& p) { LifeExpectAsAge(p, 70.5, 70, 6); },
         ""},
        {"an early age left from another method is not checked",
         [](TQGPersonInput& p) {
             // Has to come before the next line, since this helper sets the method to lemAge and
             // would undo the change.
             LifeExpectAsAge(p, 66, 70, 6);
             p.LifeExpectMethod = lemIRSTablesPlusYears;
         },
         ""},
        {"Social Security age over 120", [](TQGPersonInput& p) { p.SSAge = 130; }, "\"Start Age\" (130)"},
        {"negative pay", [](TQGPersonInput& p) { p.PaycheckValue = Currency(-1); },
         "\"Gross Income per Paycheck\" cannot be negative."},
        {"raise over 100 %", [](TQGPersonInput& p) { p.Raises = 100.5; }, "\"Expected Average Raises\" (100.5%) is over 100%."},
        {"elective percent over 100 %", [](TQGPersonInput& p) { p.Roth.ElectivePercent = 150; },
         "\"Roth Elective Contribution\" (150%)"},
        {"payout rate over 100 %", [](TQGPersonInput& p) { p.PayoutRate = 101; }, "\"Rate of Return\" (101%)"},
        {"an annuity rate is dollars, not a rate",
         [](TQGPersonInput& p) {
             // The same 101 is refused in the row before, where it is read as a percentage. Under
             // this method it is an amount, so the 100% limit must not apply.
             p.PayoutMethod = rpmAnnuitize;
             p.PayoutRate = 101;
         },
         ""},
    };
    // Without a plan a missing entry date is no error, which lets the first row pass. An entry
    // date that is filled in is still held to the year limits.
    TQGPlanFacts none;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.Name);
        TQGPersonInput input;
        // Set before the edit so that a row may overwrite it, and needed by the retirement date
        // that the life expectancy rows compare with.
        input.DOB = EncodeDate(1965, 3, 14);
        r.Edit(input);
        QStringList errors;
        const bool failed = QGPersonDataErrors(input, none, Shown(input, none), csClient, &errors);
        const QString part = QString::fromLatin1(r.MessagePart);
        EXPECT_EQ(failed, !part.isEmpty());
        if (!part.isEmpty())
        {
            // An assertion that ends the test, because the next lines read the first entry. It
            // also shows that one wrong field does not bring up a second message.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].startsWith(u"The client's "_s)) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(part)) << errors[0].toStdString();
        }
    }
}

TEST(QGPersonReactions, PayoutMethodChangeHoldsTheRateToTheNewRange)
{
    TQGPersonInput input;
    input.PayoutMethod = rpmAnnuitize;
    input.PayoutRate = 40;
    input.PayoutPercent = 150;
    // Leaving the annuity method turns the rate from dollars into a percentage, so 40 is cut to
    // 12. The payout percent of 150 is cut to 100 in the same call.
    EXPECT_TRUE(QGPayoutMethodChanged(input, rpmPercentOfAct));
    EXPECT_EQ(input.PayoutRate, 12);
    EXPECT_EQ(input.PayoutPercent, 100);
    // Choosing the method already set counts as no change.
    EXPECT_FALSE(QGPayoutMethodChanged(input, rpmPercentOfAct));
    // Above the percentage limit of 12 but within the annuity range, so going back to the annuity
    // method must leave it alone.
    input.PayoutRate = 45;
    QGPayoutMethodChanged(input, rpmAnnuitize);
    EXPECT_EQ(input.PayoutRate, 45);
}

TEST(QGPersonReactions, PlanChangeDropsTheYOSDateMethodThePlanLacks)
{
    TQGPersonInput input;
    input.PensionPlan_ID = 7001;
    input.PlanYOSMethod = rymDateYOS;
    // The plan ID is the one already stored, so no change is reported, and the plan offers the
    // YOS-date method, so that stays.
    EXPECT_FALSE(QGPlanChanged(input, 7001, DBPlan(true)));
    EXPECT_EQ(input.PlanYOSMethod, rymDateYOS);
    // The new plan does not allow the YOS-date method. Keeping it would leave the person with a
    // method the plan lacks, so it falls back to rymDOE.
    EXPECT_TRUE(QGPlanChanged(input, 7101, DBPlan(false)));
    EXPECT_EQ(input.PensionPlan_ID, 7101);
    EXPECT_EQ(input.PlanYOSMethod, rymDOE);
    // An ID of -1 means no plan is chosen and is stored as 0, not as a negative ID.
    EXPECT_TRUE(QGPlanChanged(input, -1, TQGPlanFacts()));
    EXPECT_EQ(input.PensionPlan_ID, 0);
}

TEST(QGPersonReactions, RaiseCheckIsHeldToThePaychecks)
{
    EXPECT_EQ(QGRaiseCheckNo(0, 12), 1);
    EXPECT_EQ(QGRaiseCheckNo(20, 12), 12);
    EXPECT_EQ(QGRaiseCheckNo(7, 26), 7);
    // With no paychecks the range is empty; the result is still 1, so the lower bound wins over
    // the upper one.
    EXPECT_EQ(QGRaiseCheckNo(7, 0), 1);
}

TEST(QGPersonReactions, ContributionMenuFollowsTheContext)
{
    TQGContribPart part;
    part.ContribMethod = radmPercentOfPay;
    part.IncMethod = sadimIncContribValue;
    part.IncLimitMethod = saditMaxIncrease;
    part.HasMaxContrib = true;
    TQGContribMenuState today = QGContribMenuState(part, dcctToday);
    EXPECT_EQ(today.MethodCaption, u"Current Contribution Method"_s);
    EXPECT_TRUE(today.ShowChangeFuture);
    EXPECT_TRUE(today.IncreaseEnabled);
    EXPECT_TRUE(today.LimitEnabled);
    EXPECT_EQ(today.LimitMethod, saditMaxIncrease);
    EXPECT_TRUE(today.HasMaxContrib);

    // A future change moves the increase to the future context.
    EXPECT_TRUE(QGSetChangeFuture(part, true));
    // The menu state is worked out from the part at the time of the call, so it is asked for again
    // after each change. Today's menu now shows no increase and the years limit, although the part
    // was given an increase by value with a maximum.
    today = QGContribMenuState(part, dcctToday);
    EXPECT_TRUE(today.ChangeFutureDown);
    EXPECT_FALSE(today.IncreaseEnabled);
    EXPECT_EQ(today.IncMethod, sadimNone);
    EXPECT_EQ(today.LimitMethod, saditYears);
    const TQGContribMenuState future = QGContribMenuState(part, dcctFuture);
    EXPECT_EQ(future.MethodCaption, u"Future Contribution Method"_s);
    EXPECT_FALSE(future.ShowChangeFuture);
    EXPECT_TRUE(future.IncreaseEnabled);

    // The maximum method lists no increase items.
    EXPECT_TRUE(QGSetContribMethod(part, dcctFuture, radmMaximum));
    // In the future context the choice goes to NewContribMethod, and today's method must stay
    // untouched.
    EXPECT_EQ(part.NewContribMethod, radmMaximum);
    EXPECT_EQ(part.ContribMethod, radmPercentOfPay);
    EXPECT_FALSE(QGContribMenuState(part, dcctFuture).ShowIncrease);
    // Setting the same method twice reports no change the second time.
    EXPECT_FALSE(QGSetContribMethod(part, dcctFuture, radmMaximum));

    // Without an increase by value or percentage the limits are off.
    QGSetChangeFuture(part, false);
    EXPECT_TRUE(QGSetIncMethod(part, sadimNone));
    EXPECT_FALSE(QGContribMenuState(part, dcctToday).LimitEnabled);
    EXPECT_TRUE(QGSetIncLimitMethod(part, saditYears));
    EXPECT_TRUE(QGSetHasMaxContrib(part, false));
    EXPECT_FALSE(QGSetHasMaxContrib(part, false));
}

TEST(QGPersonReactions, PlanQuestionAnswersInTheCustomData)
{
    TPromptConfigQuestionDefs questions;
    TPromptConfigQuestionDef* question = questions.Add();
    question->QuestionID = 11;
    for (int id : {1, 2, 3})
        question->Answers.Add(id, u"Answer %1"_s.arg(id), false, QString(), QString());
    question->Answers.SetDefaultAnswerID(1);
    TPromptConfigQuestionDef* other = questions.Add();
    other->QuestionID = 12;
    // Question 12 gets no explicit default. It has a single answer, 5, which is what reading
    // returns for it when nothing is stored.
    other->Answers.Add(5, u"Five"_s, false, QString(), QString());

    struct Row
    {
        const char* Stored;
        int Expected;
    };
    // Spaces around a number are ignored. A number that is no answer of the question, a negative
    // one, other text and an empty value all give -1, so a caller can tell them from a real answer
    // ID.
    for (const Row& r : std::vector<Row>{{"2", 2}, {" 3 ", 3}, {"9", -1}, {"-4", -1}, {"x", -1}, {"", -1}})
    {
        TMemIniFile custom;
        custom.WriteString(QGPlanQuestionSection(70), u"11"_s, QString::fromLatin1(r.Stored));
        EXPECT_EQ(QGStoredAnswer(custom, 70, *question), r.Expected) << r.Stored;
    }

    // Reading makes an entry per question; writing keeps only answers that
    // differ from their question's default, in the plan's own section.
    TMemIniFile custom;
    custom.WriteString(QGPlanQuestionSection(70), u"11"_s, u"3"_s);
    custom.WriteString(QGPlanQuestionSection(71), u"11"_s, u"2"_s);
    TCustomQuestionAnswerValues answers;
    QGReadPlanAnswers(custom, 70, questions, answers);
    // Ends the test if an entry is missing, since the lines below use the looked-up entries
    // without testing them for null.
    ASSERT_EQ(answers.Count(), 2);
    EXPECT_EQ(answers.ByQuestionID(11)->AnswerID(), 3);
    EXPECT_EQ(answers.ByQuestionID(12)->AnswerID(), 5);
    // Answer 1 is the default, so writing must remove the stored 3. If the old key were left, the
    // next read would bring back answer 3.
    answers.ByQuestionID(11)->SetAnswerID(1);
    QGWritePlanAnswers(custom, 70, answers);
    QStringList keys;
    custom.ReadSection(QGPlanQuestionSection(70), keys);
    EXPECT_TRUE(keys.isEmpty());
    answers.ByQuestionID(11)->SetAnswerID(2);
    QGWritePlanAnswers(custom, 70, answers);
    EXPECT_EQ(custom.ReadString(QGPlanQuestionSection(70), u"11"_s, QString()), u"2"_s);
    // Question 12 still holds 5, the answer it was given without a stored value, so no key may
    // appear for it.
    EXPECT_FALSE(custom.ValueExists(QGPlanQuestionSection(70), u"12"_s));
    EXPECT_EQ(custom.ReadString(QGPlanQuestionSection(71), u"11"_s, QString()), u"2"_s);
}

TEST(QGPersonReactions, CustomDataTextIsCheckedAndMerged)
{
    TMemIniFile custom;
    EXPECT_TRUE(QGReadCustomData(QString(), custom));
    EXPECT_TRUE(QGReadCustomData(u"; note\r\n[A]\r\nk=v\r\n"_s, custom));
    EXPECT_EQ(custom.ReadString(u"A"_s, u"k"_s, QString()), u"v"_s);
    // The three damaged texts are a key before any section, a section header without its closing
    // bracket and a control character in a value.
    for (const QString& damaged : {u"k=v\r\n[A]"_s, u"[A\r\nk=v"_s, u"[A]\r\nk=\u0001"_s})
    {
        // The ini data still holds section A from the good text when the first damaged one is
        // read. A refused text must leave it empty, neither with old values nor with half of the
        // new ones.
        EXPECT_FALSE(QGReadCustomData(damaged, custom)) << damaged.toStdString();
        QStringList sections;
        custom.ReadSections(sections);
        EXPECT_TRUE(sections.isEmpty());
    }
    TMemIniFile current;
    current.WriteString(u"PensionQuestions_5"_s, u"1"_s, u"2"_s);
    // Both sides hold key 1 of section 5, and the current value 2 wins over the old text's 9.
    // Section 6 exists in the old text alone and must survive the merge.
    const QString merged = QGMergeCustomData(u"[PensionQuestions_5]\r\n1=9\r\n[PensionQuestions_6]\r\n3=4\r\n"_s, current);
    TMemIniFile result;
    ASSERT_TRUE(QGReadCustomData(merged, result));
    EXPECT_EQ(result.ReadString(u"PensionQuestions_5"_s, u"1"_s, QString()), u"2"_s);
    EXPECT_EQ(result.ReadString(u"PensionQuestions_6"_s, u"3"_s, QString()), u"4"_s);
    // Section 5 opens the old text but must follow a blank line in the merged one.
    EXPECT_TRUE(merged.contains(u"\r\n\r\n[PensionQuestions_5]"_s)) << merged.toStdString();
}
