// The note tags of the result pages on a real client database: names and
// pronouns of the loaded client, the plan values of the person's account,
// the case's inflation, and the tags a person's plan does not answer.
#include "gap/DBCalcTextTags.h"

#include "MasterdmTestSupport.h"

#include "core/SystemSetup.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/VariableParams.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/model/PensionPlan.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Fixture with a married case whose persons share the same dates, next to a client database from
// the base class. Names and gender come from the database in FDM, while ages, plans and rates come
// from FCalcs; the two are joined when Tag passes both to ProcessTextTags.
class DBCalcTextTagsTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FCalcs->SetHasSpouse(true);
        for (TRetirePersonBase* person : {FCalcs->Client(), FCalcs->Spouse()})
        {
            // These inputs fix the dates expected later: born in March 1965 and living to 90 gives
            // March 2055, and 65 is reached in March 2030.
            person->SetDOB(EncodeDate(1965, 3, 14));
            person->SetRetireAgeInt(65);
            // The age method is chosen so that the 90 set on the next line is the life expectancy
            // in force.
            person->SetRetireLifeExpectMethod(lemAge);
            person->SetRetireLifeExpectAgeData(90);
        }
    }

    void TearDown() override
    {
        // The case goes before the base class takes down the database.
        FCalcs.reset();
        MasterdmTest::TearDown();
    }

    // Gives aPerson a plan of aType named aName, its account made here.
    void GivePlan(TRetirePersonBase* aPerson, TPensionPlanType aType, const QString& aName)
    {
        // The two handlers are set on TRetirePerson, so the cast relies on the person kind
        // registered in SetUp.
        auto* person = static_cast<TRetirePerson*>(aPerson);
        // Answers with the type captured when the plan was given and ignores the plan number it is
        // asked about.
        person->SetOnGetPensionPlanType([aType](TRetirePerson*, int, bool& aAssigned, TPensionPlanType& aPlanType) {
            aAssigned = true;
            aPlanType = aType;
        });
        // Makes the account when the person asks for it. The branch follows the captured aType,
        // not the type argument. The handler captures this and reaches FCalcs through it, so it
        // may not be called once the case is reset.
        person->SetOnGetPensionAct([this, aType, aName](TRetirePerson* aSender, int, TPensionPlanType,
                                                       TPensionAccount*& aAccount) {
            if (aType == pptDC)
            {
                auto plan = std::make_unique<TDCPlan>();
                plan->SetPlanName(aName);
                // The account is registered with the case's account manager and the asking person,
                // takes over the plan, and is handed out through aAccount; nothing here keeps or
                // deletes it.
                auto* act = new TDCAccount(&FCalcs->ActMgr(), aSender);
                act->SetPlan(std::move(plan));
                aAccount = act;
            }
            else
            {
                auto plan = std::make_unique<TDBPlan>();
                plan->SetPlanName(aName);
                auto* act = new TDBAccount(&FCalcs->ActMgr(), aSender);
                act->SetPlan(std::move(plan));
                aAccount = act;
            }
        });
        // Set last, when both handlers are in place to answer for the new number. The handlers
        // ignore the number, so its value does not decide which account is made.
        person->SetPlanID(aType == pptDC ? 900 : 901);
    }

    // Wraps the reference in percent signs and sends it through ExpandTextTags, so modifiers such
    // as <a> and <'s> are handled as they are in a whole note. aMaster may be null, which stands
    // for having no source of names.
    QString Tag(TRetirePersonBase* aPerson, const QString& aReference, TdmMaster* aMaster)
    {
        return ExpandTextTags(u"%"_s + aReference + u"%"_s, [&](const QString& aTag, TVariableParameters& aParams) {
            return ProcessTextTags(aMaster, *FCalcs, *aPerson, aTag, aParams);
        });
    }
    QString Tag(TRetirePersonBase* aPerson, const QString& aReference) { return Tag(aPerson, aReference, FDM.get()); }

    std::unique_ptr<TRetireCalcs> FCalcs;
};

TEST_F(DBCalcTextTagsTest, NamesAndPronounsOfTheLoadedClient)
{
    const int id = InsertClient(u"Ellen"_s, u"Lee"_s, u"Bob"_s);
    // Gender 0 is the one that reads "she" and "her" below, and 1 the one that reads "him".
    InsertPerson(id, csClient, u"Gender_Id"_s, u"0"_s);
    InsertPerson(id, csSpouse, u"Gender_Id"_s, u"1"_s);
    FDM->LoadFile(id);
    TRetirePersonBase* client = FCalcs->Client();
    TRetirePersonBase* spouse = FCalcs->Spouse();

    struct TCase
    {
        TRetirePersonBase* Person;
        bool Pronouns;
        QString Reference;
        QString Expected;
    };
    // Tag names match in any case, as "person" and "PERSON" show. With pronouns off the gender
    // tags fall back to the first name, and "GenderHisHer<'s>" then needs its modifier to become
    // possessive. The Person tag gives the name whatever the setting.
    const TCase cases[] = {
        {client, false, u"Person"_s, u"Ellen"_s},
        {client, false, u"<a>person<'s>"_s, u"an Ellen\u2019s"_s},
        {spouse, false, u"PERSON"_s, u"Bob"_s},
        {client, false, u"GenderHeShe"_s, u"Ellen"_s},
        {spouse, false, u"GenderHisHer<'s>"_s, u"Bob\u2019s"_s},
        {client, true, u"GenderHeShe"_s, u"she"_s},
        {client, true, u"GenderHisHer"_s, u"her"_s},
        {spouse, true, u"GenderHimHer"_s, u"him"_s},
        {spouse, true, u"Person"_s, u"Bob"_s},
    };
    for (const TCase& c : cases)
    {
        // Switched for each row without loading the client again, so the setting has to be read
        // when a tag is expanded.
        FDM->SystemSetup()->SetAllowGenderPronouns(c.Pronouns);
        EXPECT_EQ(Tag(c.Person, c.Reference), c.Expected) << c.Reference.toStdString() << " " << c.Pronouns;
    }
}

TEST_F(DBCalcTextTagsTest, APersonWithoutAFirstNameIsTheClientOrTheSpouse)
{
    // Both first names are empty, which has to read as a description of the person and not as a
    // gap in the sentence.
    const int id = InsertClient(u""_s, u"Lee"_s, u""_s);
    FDM->LoadFile(id);
    FDM->SystemSetup()->SetAllowGenderPronouns(false);
    struct TCase
    {
        TRetirePersonBase* Person;
        QString Reference;
        QString Expected;
        TdmMaster* Master;
    };
    // The possessive modifier works on the substituted words too. The last row passes a null
    // master and gets the same wording as an empty name.
    const TCase cases[] = {
        {FCalcs->Client(), u"Person"_s, u"the client"_s, FDM.get()},
        {FCalcs->Client(), u"GenderHeShe"_s, u"the client"_s, FDM.get()},
        {FCalcs->Client(), u"GenderHisHer<'s>"_s, u"the client\u2019s"_s, FDM.get()},
        {FCalcs->Spouse(), u"GenderHimHer"_s, u"the spouse"_s, FDM.get()},
        // Without the data module no names are known.
        {FCalcs->Spouse(), u"Person"_s, u"the spouse"_s, nullptr},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Tag(c.Person, c.Reference, c.Master), c.Expected) << c.Reference.toStdString();
}

TEST_F(DBCalcTextTagsTest, PlanTagsAnswerForThePlanThePersonHas)
{
    GivePlan(FCalcs->Client(), pptDC, u"Acme 401(k) Plans"_s);
    GivePlan(FCalcs->Spouse(), pptDB, u"County Pension"_s);
    // The account exists only through the handler set by GivePlan, so it is checked before its
    // rates are changed.
    auto* dc = static_cast<TRetirePerson*>(FCalcs->Client())->DCAct();
    ASSERT_NE(dc, nullptr);
    dc->SetAccumROR(6.25);
    // More digits than are printed: 4.123456 comes out as 4.1235%, while 6.25 stays 6.25% without
    // padding zeros.
    dc->SetPayoutROR(4.123456);
    TRetirePersonBase* client = FCalcs->Client();
    TRetirePersonBase* spouse = FCalcs->Spouse();

    struct TCase
    {
        TRetirePersonBase* Person;
        QString Reference;
        QString Expected;
    };
    // A name that ends in s takes the apostrophe alone. The spouse's defined-benefit plan answers
    // PlanName but none of the defined-contribution tags, and each of those has its own error
    // letter so a bad note can be traced to its tag.
    const TCase cases[] = {
        {client, u"DCPreROR"_s, u"6.25%"_s},
        {client, u"DCRetireROR"_s, u"4.1235%"_s},
        {client, u"PlanName<'s>"_s, u"Acme 401(k) Plans\u2019"_s},
        {spouse, u"PlanName"_s, u"County Pension"_s},
        {spouse, u"DCPreROR"_s, u"Tag Error #1C"_s},
        {spouse, u"DCRetireBalance"_s, u"Tag Error #1B"_s},
        {spouse, u"DCRetireROR"_s, u"Tag Error #1A"_s},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Tag(c.Person, c.Reference), c.Expected) << c.Reference.toStdString();

    // The balance at retirement in whole dollars.
    const QString balance = Tag(client, u"DCRetireBalance"_s);
    EXPECT_TRUE(balance.startsWith(u'$')) << balance.toStdString();
    EXPECT_FALSE(balance.contains(u'.')) << balance.toStdString();
    // The exact text repeats the rounding before formatting; the two checks above report a wrong
    // shape more plainly.
    EXPECT_EQ(balance, FormatCurrencyText(std::round(dc->RetireActBalance().ToDouble()), 0));
}

// A client without a plan: the plan tags fail by name, the case and
// person tags answer.
TEST_F(DBCalcTextTagsTest, AgesInflationAndTheTagErrorsOfAClientWithoutAPlan)
{
    FCalcs->SetRetireInflation(2.75);
    struct TCase
    {
        QString Reference;
        QString Expected;
    };
    // The d modifier sets the decimals: 2.75 becomes 2.8% with one and 3% with none. The article
    // is put in front of whatever text results, even that of an unknown tag. The retirement age
    // runs from the birthday in March 2030 to December of that year, which makes 65 years and 9
    // months.
    const TCase cases[] = {
        {u"PlanName"_s, u"Tag Error #2"_s},
        {u"DCRetireBalance"_s, u"Tag Error #1B"_s},
        {u"DCPreROR"_s, u"Tag Error #1C"_s},
        {u"NoSuchTag"_s, u"Unknown Tag<NoSuchTag>"_s},
        {u"<a>NoSuchTag"_s, u"an Unknown Tag<NoSuchTag>"_s},
        {u"InflationRate"_s, u"2.75%"_s},
        {u"InflationRate<d:1>"_s, u"2.8%"_s},
        {u"<a>InflationRate<d:0>"_s, u"a 3%"_s},
        // Retiring at 65 in the default retirement month (December).
        {u"RetireAge"_s, u"65 Years, 9 Months"_s},
        {u"LifeExpectAge"_s, u"90 Years"_s},
        {u"LifeExpectDate"_s, u"March, 2055"_s},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Tag(FCalcs->Client(), c.Reference), c.Expected) << c.Reference.toStdString();
}

TEST(ExpandTextTags, ReplacesEveryTagOfANote)
{
    const auto upper = [](const QString& aTag, TVariableParameters&) { return aTag.toUpper(); };
    struct TCase
    {
        QString Note;
        QString Expected;
    };
    // Two percent signs with no tag open make one literal sign, but in "%x%%y%" the same pair
    // closes x and opens y. A sign without a partner stays in the text as it is.
    const TCase cases[] = {
        {u"Plain text"_s, u"Plain text"_s},
        {u"%<a>eagle% and %owl<'s>% nest"_s, u"an EAGLE and OWL\u2019s nest"_s},
        {u"100%% sure"_s, u"100% sure"_s},
        {u"a %lone percent"_s, u"a %lone percent"_s},
        {u"%x%%y%"_s, u"XY"_s},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ExpandTextTags(c.Note, upper), c.Expected) << c.Note.toStdString();
}

}   // namespace
