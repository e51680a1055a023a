// The launcher's decisions without windows: the order and form of the
// calculator commands, key tips, component names and what opening a
// calculator does to the open ones.
#include "shell/main/ProgramLauncher.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Descriptors that live as long as the test.
struct TClasses
{
    std::deque<TCalculateFormClass> Items;
    TCalculateFormClassList List;

    TCalculateFormClass& Add(const QString& aClassName, const QString& aName, const QString& aShortName, int aOrder,
                             const QString& aKeyTip = QString())
    {
        TCalculateFormClass c;
        c.ClassName = aClassName;
        c.Name = aName;
        c.ShortName = aShortName;
        c.KeyTip = aKeyTip.isEmpty() ? aShortName.left(2).toUpper() : aKeyTip;
        c.CalcDescription = aName;
        c.ResourceName = aClassName;
        c.CalculatorOrder = aOrder;
        c.CalcType = tctQuickGap;
        Items.push_back(c);
        List.Add(&Items.back());
        return Items.back();
    }
};

QStringList ClassNames(const std::vector<TProgramCommand>& aCommands)
{
    QStringList names;
    for (const TProgramCommand& c : aCommands)
        names << c.Class->ClassName;
    return names;
}

}  // namespace

TEST(ProgramCommands, DefaultOrderAndLargeIconCount)
{
    TClasses classes;
    classes.Add("TfrmE", "Echo Calculator", "Echo", 50);
    classes.Add("TfrmA", "Alpha Calculator", "Alpha", 10);
    classes.Add("TfrmG", "Group Calculator", "Group", 5).CalcGroup = tcgGroup;
    classes.Add("TfrmC", "Charlie Calculator", "Charlie", 30);
    classes.Add("TfrmB", "Bravo Calculator", "Bravo", 20);
    classes.Add("TfrmD", "Delta Calculator", "Delta", 40);
    TProgramListSettings settings;
    settings.LargeIconCount = 3;

    const std::vector<TProgramCommand> commands = BuildProgramCommands(classes.List, settings);
    ASSERT_EQ(ClassNames(commands), QStringList({"TfrmG", "TfrmA", "TfrmB", "TfrmC", "TfrmD", "TfrmE"}));
    // The group calculator does not count against the large buttons.
    EXPECT_TRUE(commands[0].GroupProgram);
    EXPECT_FALSE(commands[0].ShortForm);
    EXPECT_EQ(commands[0].ActionCaption, "Group Calculator");
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_FALSE(commands[i].ShortForm) << i;
        EXPECT_EQ(commands[i].ActionCaption, commands[i].Class->ClassGetName()) << i;
    }
    for (int i = 4; i <= 5; ++i)
    {
        EXPECT_TRUE(commands[i].ShortForm) << i;
        EXPECT_EQ(commands[i].ActionCaption, commands[i].Class->ClassGetShortName()) << i;
    }
    EXPECT_EQ(commands[1].ButtonCaption, "Alpha");
    // The registry itself keeps its order.
    EXPECT_EQ(classes.List[0]->ClassName, "TfrmE");
}

TEST(ProgramCommands, AgentOrderHiddenAndArchivedCalculators)
{
    TClasses classes;
    classes.Add("TfrmA", "Alpha", "Alpha", 10);
    classes.Add("TfrmB", "Bravo", "Bravo", 20);
    classes.Add("TfrmC", "Charlie", "Charlie", 30);
    classes.Add("TfrmOld", "Old", "Old", 40).Archived = true;
    TProgramListSettings settings;
    settings.LargeIconCount = 10;
    settings.CustomizePrograms = true;
    settings.ToolOrder = {"TfrmC", "TfrmOld", "TfrmA", "TfrmB"};
    settings.VisibleOnRibbon = [](const TCalculateFormClass& c) { return c.ClassName != "TfrmA"; };

    EXPECT_EQ(ClassNames(BuildProgramCommands(classes.List, settings)), QStringList({"TfrmC", "TfrmB"}));
    settings.ShowArchivedCalculators = true;
    EXPECT_EQ(ClassNames(BuildProgramCommands(classes.List, settings)), QStringList({"TfrmC", "TfrmOld", "TfrmB"}));
    // Without the agent's own choice: default order, visibility ignored.
    settings.CustomizePrograms = false;
    EXPECT_EQ(ClassNames(BuildProgramCommands(classes.List, settings)),
              QStringList({"TfrmA", "TfrmB", "TfrmC", "TfrmOld"}));
}

TEST(ProgramCommands, KeyTipsAreShortenedWhereUnambiguous)
{
    struct TCase
    {
        QStringList Given;
        QStringList Expected;
    };
    const TCase cases[] = {
        {{"QG", "SS"}, {"Q", "S"}},
        {{"PC", "PA"}, {"PC", "PA"}},
        {{"pc", "PA", "RT"}, {"pc", "PA", "R"}},
        // Only two-letter tips are shortened, but all of them block.
        {{"R", "RM", "ABC", "AB"}, {"R", "RM", "ABC", "AB"}},
        {{"X", "YZ", ""}, {"X", "Y", ""}},
    };
    for (const TCase& c : cases)
    {
        QStringList tips = c.Given;
        ShortenKeyTips(tips);
        EXPECT_EQ(tips, c.Expected) << c.Given.join(',').toStdString();
    }
}

TEST(ProgramCommands, ComponentNames)
{
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(MakeComponentName("actRoth IRA (Conv.)", none), "practRoth_IRA__ConvPeriod_");
    EXPECT_EQ(MakeComponentName("actA/B #1 & C+D-E", none), "practA_B_Hash1_Ampersand_CPlusDPeriodE");

    // Taken names grow by one counter, first in the window, then in the list.
    QStringList window = {"practX", "practX1"};
    QStringList list = {"practX12"};
    const auto inWindow = [&](const QString& n) { return window.contains(n); };
    const auto inList = [&](const QString& n) { return list.contains(n); };
    EXPECT_EQ(MakeComponentName("actX", inWindow), "practX12");
    EXPECT_EQ(MakeComponentName("actX", inWindow, inList), "practX123");
    EXPECT_EQ(MakeComponentName("actY", inWindow, inList), "practY");
}

TEST(OpenProgramPlan, ReuseExclusiveAndGroups)
{
    TClasses classes;
    TCalculateFormClass& plain = classes.Add("TfrmPlain", "Plain", "Plain", 1);
    TCalculateFormClass& other = classes.Add("TfrmOther", "Other", "Other", 2);
    TCalculateFormClass& exclusive = classes.Add("TfrmExclusive", "Exclusive", "Exclusive", 3);
    exclusive.Exclusive = true;
    TCalculateFormClass& groupA = classes.Add("TfrmGroupA", "Group A", "GA", 4);
    groupA.GroupID = 2;
    TCalculateFormClass& groupB = classes.Add("TfrmGroupB", "Group B", "GB", 5);
    groupB.GroupID = 2;
    TCalculateFormClass& groupC = classes.Add("TfrmGroupC", "Group C", "GC", 6);
    groupC.GroupID = 3;

    // Already open: reused, brought to the front only when not active;
    // class names compare without regard to case.
    TOpenProgramPlan plan = PlanOpenProgram(plain, {&other, &plain}, 0);
    EXPECT_EQ(plan.ExistingIndex, 1);
    EXPECT_TRUE(plan.BringToFront);
    EXPECT_TRUE(plan.CloseIndexes.isEmpty());
    TCalculateFormClass lower = plain;
    lower.ClassName = "TFRMPLAIN";
    plan = PlanOpenProgram(lower, {&other, &plain}, 1);
    EXPECT_EQ(plan.ExistingIndex, 1);
    EXPECT_FALSE(plan.BringToFront);

    // An open exclusive calculator closes for any other.
    plan = PlanOpenProgram(plain, {&other, &exclusive}, 0);
    EXPECT_EQ(plan.ExistingIndex, -1);
    EXPECT_EQ(plan.CloseIndexes, QList<int>({1}));

    // Group 2 replaces group 2, last to first; group 0 and 3 stay.
    plan = PlanOpenProgram(groupB, {&groupA, &plain, &groupC, nullptr}, 0);
    EXPECT_EQ(plan.CloseIndexes, QList<int>({0}));

    // Opening an exclusive calculator leaves the others open: they close
    // only when it loads another client.
    plan = PlanOpenProgram(exclusive, {&plain, &groupA}, 0);
    EXPECT_EQ(plan.ExistingIndex, -1);
    EXPECT_TRUE(plan.CloseIndexes.isEmpty());

    // Calculators without a group never close each other.
    plan = PlanOpenProgram(plain, {&other, nullptr}, 0);
    EXPECT_TRUE(plan.CloseIndexes.isEmpty());
}
