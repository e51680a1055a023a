// The Paycheck calculator window's decisions: action states, input errors,
// the active person, the spouse buttons and the setup changes it acts on.
#include "paycalc/PayCalcWindowLogic.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the window's decisions as plain functions, without building a window: inputs go in as
// flags, persons and error texts, and the answer comes back as a struct or a value. The action
// test reuses one input object, so each step builds on the flags left by the step before. The
// other two tests call their functions with fresh arguments and read the answers directly.
TEST(PayCalcWindow, ActionsNeedPayAndAnEmployer)
{
    TPayCalcActionInputs in;
    in.Enabled = true;
    TPayCalcActionStates s = PayCalcActionStates(in);
    EXPECT_TRUE(s.PaycheckEditors);
    EXPECT_FALSE(s.Form1040 || s.Projections || s.ViewCharts || s.ContribSolver || s.ConvertW4);

    in.HasPayAndEmployer = true;
    in.DataValid = true;
    in.AllowContribSolver = true;
    s = PayCalcActionStates(in);
    EXPECT_TRUE(s.Form1040 && s.Projections && s.ViewCharts && s.ContribSolver);
    EXPECT_FALSE(s.Fed1040Input) << "the 1040 view does not show";
    EXPECT_FALSE(s.ConvertW4) << "already on the current form";

    struct Case
    {
        const char* Label;
        bool Pre2020;
        bool Valid;
        bool Projections;
        bool Convert;
    };
    // Converting needs the earlier form, valid data and no projections on show. Each of the last
    // two rows breaks one of these conditions and keeps the others.
    const Case cases[] = {
        {"earlier form, valid", true, true, false, true},
        {"input errors", true, false, false, false},
        {"projections showing", true, true, true, false},
    };
    for (const Case& c : cases)
    {
        in.UsesPre2020W4 = c.Pre2020;
        in.DataValid = c.Valid;
        in.ShowingProjections = c.Projections;
        EXPECT_EQ(PayCalcActionStates(in).ConvertW4, c.Convert) << c.Label;
    }
    // The last row left the data valid, so charts and solver go off because of the projections and
    // not because of input errors.
    in.ShowingProjections = true;
    s = PayCalcActionStates(in);
    EXPECT_FALSE(s.ViewCharts);
    EXPECT_FALSE(s.ContribSolver);
    in.ShowingProjections = false;
    in.Showing1040 = true;
    EXPECT_TRUE(PayCalcActionStates(in).Fed1040Calcs);
}

TEST(PayCalcWindow, InputErrorsHideTheComparedPaychecks)
{
    TPayCalcValidity v = PayCalcValidity(false, {u"Employer File not selected"_s}, csClient);
    EXPECT_FALSE(v.ConfigEnabled);
    EXPECT_FALSE(v.CalcsVisible);
    EXPECT_TRUE(v.ErrorsVisible);
    // Numbering starts at 1 and follows the order of the errors.
    EXPECT_EQ(v.ErrorLines, QStringList{u"1) Employer File not selected"_s});
    EXPECT_TRUE(v.PersonButtonsDecided);
    EXPECT_FALSE(v.PersonButtonsEnabled) << "no employer: no spouse paycheck to add";

    v = PayCalcValidity(true, {}, csClient);
    EXPECT_TRUE(v.CalcsVisible && v.ConfigEnabled && v.PersonButtonsEnabled);
    EXPECT_FALSE(v.ErrorsVisible);
    EXPECT_FALSE(PayCalcValidity(true, {}, csSpouse).PersonButtonsDecided) << "decided only for the client";
    EXPECT_EQ(NumberedErrors({u"A"_s, u"B"_s}), (QStringList{u"1) A"_s, u"2) B"_s}));
}

TEST(PayCalcWindow, PersonSpouseButtonsAndSetupChanges)
{
    // The arguments rank from left to right. A true first flag takes the person beside it, else a
    // true second flag takes its own; with both false the last flag alone decides. The fourth call
    // has every flag false and gives the client although both persons passed are the spouse.
    EXPECT_EQ(PayCalcActivePerson(true, csSpouse, true, csClient, false), csSpouse);
    EXPECT_EQ(PayCalcActivePerson(false, csClient, true, csSpouse, false), csSpouse);
    EXPECT_EQ(PayCalcActivePerson(false, csClient, false, csClient, true), csSpouse);
    EXPECT_EQ(PayCalcActivePerson(false, csSpouse, false, csSpouse, false), csClient);
    EXPECT_TRUE(SpouseButtons(true).ClientAndSpouse);
    EXPECT_FALSE(SpouseButtons(true).AddSpouse);
    EXPECT_TRUE(SpouseButtons(false).AddSpouse);
    EXPECT_EQ(PersonAfterSpouseDeleted(csSpouse), csClient);
    EXPECT_EQ(PersonAfterSpouseDeleted(csClient), csClient);
    // The menu opens on the last 16 pixels of an 80-pixel button only.
    const struct
    {
        int X;
        bool Hit;
    } presses[] = {{63, false}, {64, true}, {79, true}, {80, false}, {0, false}};
    // 80 - 16 = 64 is the first pixel that hits and 79 the last; 80 already lies past the button.
    for (const auto& p : presses)
        EXPECT_EQ(SpouseMenuHit(p.X, 80), p.Hit) << p.X;

    TSetupChangedDataSet changed;
    // An empty set asks for no recalculation; either member tried below is enough by itself.
    EXPECT_FALSE(SetupChangeRecalculates(changed));
    changed.Include(scdIndexContribLimit);
    EXPECT_TRUE(SetupChangeRecalculates(changed));
    TSetupChangedDataSet paycheck;
    paycheck.Include(scdPaycheck);
    EXPECT_TRUE(SetupChangeRecalculates(paycheck));
    EXPECT_EQ(InitialProp1Scenario(true), pitProposed1);
    EXPECT_EQ(InitialProp1Scenario(false), pitMaximum);
}

}   // namespace
