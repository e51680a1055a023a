// The projection frame base and the result page base with its registry:
// which employer accounts exist and how they are named, the first and later
// scenario assignments, which scenarios may be edited, the page classes
// found by title, the settings button and where its menu opens, and a page
// shown for the spouse taking the spouse's employer.
#include "paycalc/ui/PayProjBaseCalcFrame.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "PayProjTestSupport.h"
#include "shell/forms/FormHelpers.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A frame that records which of the two scenario hooks ran.
class TPayProjRecordingFrame : public TframePayProjBase
{
public:
    using TframePayProjBase::TframePayProjBase;
    // Both hooks append here in the order they run, so one assignment that ran two hooks would
    // leave two entries.
    QStringList Calls;

protected:
    void ActiveScenarioChanged() override { Calls << u"Changed"_s; }
    void ActiveScenarioInitialized() override { Calls << u"Initialized"_s; }
};

// A concrete page whose overrides only count their calls, so a test can tell that a button or a
// refresh reached the page without a real menu or chart. Title and display order are static
// because the registry takes them from the class, before a page object exists.
class TPayProjTestPage : public TframePayProjBaseCalc
{
public:
    using TframePayProjBaseCalc::TframePayProjBaseCalc;
    // Read through the class descriptor: the registry test expects this 7 in list[0].
    static int DefaultDisplayOrder() { return 7; }
    // The doubled ampersand is part of the title that the lookup compares, so "Test & Page" with a
    // single one does not find this class.
    static QString PageTitle() { return u"Test && Page"_s; }
    void UpdateDisplay() override { ++Updates; }
    void PopupConfigMenu() override { ++Popups; }
    int Updates = 0;
    int Popups = 0;
};

// The second registered class. It inherits the display order, the constructors and the counters,
// and redeclares the static title, which is not virtual: the descriptor has to be made from this
// very type to pick up "Other Page".
class TPayProjOtherTestPage : public TPayProjTestPage
{
public:
    using TPayProjTestPage::TPayProjTestPage;
    static QString PageTitle() { return u"Other Page"_s; }
    // A virtual answer, seen from outside through IsCTW(); the first page keeps the base's false.
    bool GetIsCTW() const override { return true; }
};

using PayProjAccounts = TBiweeklyPaycheckTest;

TEST_F(PayProjAccounts, TheEmployerSaysWhichAccountsExistAndTheirNames)
{
    struct Case
    {
        // What the employer hides is the input of a row, and the three members below it are the
        // answers expected from the frame.
        bool HideTSARoth, Hide457, Hide457Roth;
        bool HasTSARoth, Has457, Has457Roth;
    };
    const Case cases[] = {
        {false, false, false, true, true, true},
        {true, false, false, false, true, true},
        {false, true, false, true, false, false},    // no 457, so no 457 Roth either
        {false, false, true, true, true, false},
    };
    // The rows share one Employer, so each pass writes all three flags; leaving one out would
    // carry the previous row's value over.
    for (const Case& c : cases) {
        Employer.HiddenFields().SetHideTSARoth(c.HideTSARoth);
        Employer.HiddenFields().SetHide457(c.Hide457);
        Employer.HiddenFields().SetHide457Roth(c.Hide457Roth);
        // The expectations below are the same lines for each row, so the trace has to say which
        // combination failed.
        SCOPED_TRACE(testing::Message() << c.HideTSARoth << c.Hide457 << c.Hide457Roth);
        EXPECT_EQ(TframePayProjBase::GetHasTSARoth(Employer), c.HasTSARoth);
        EXPECT_EQ(TframePayProjBase::GetHas457(Employer), c.Has457);
        EXPECT_EQ(TframePayProjBase::GetHas457Roth(Employer), c.Has457Roth);
    }
    // The last row left the 457 Roth hidden, and its name is still expected in full below: the
    // names come from the funds and do not depend on what is hidden.
    EXPECT_EQ(TframePayProjBase::GetTSAName(Employer), Employer.TSA().FundName());
    EXPECT_EQ(TframePayProjBase::Get457Name(Employer), Employer.Four57().FundName());
    EXPECT_EQ(TframePayProjBase::GetTSARothName(Employer), Employer.TSA().FundName() + u" Roth"_s);
    EXPECT_EQ(TframePayProjBase::Get457RothName(Employer), Employer.Four57().FundName() + u" Roth"_s);
    // The comparisons above would also hold for a fund without a name; this rules that out for the
    // TSA.
    EXPECT_FALSE(TframePayProjBase::GetTSAName(Employer).isEmpty());
}

TEST(PayProjBase, TheFirstScenarioInitializesAndOnlyAChangeRefreshes)
{
    struct Step
    {
        TPaycheckIllustrationType Scenario;
        const char* Call;   // "" when nothing runs
    };
    // The first value equals the field's initial value and still
    // initializes; the same value again runs nothing.
    const Step steps[] = {{pitCurrent, "Initialized"}, {pitCurrent, ""},           {pitProposed1, "Changed"},
                          {pitProposed1, ""},          {pitMaximum, "Changed"},    {pitCurrent, "Changed"}};
    // Neither a parent nor a data module is needed here, because the choice between the two hooks
    // depends only on the scenario assigned and whether one was assigned before.
    TPayProjRecordingFrame frame(nullptr, nullptr);
    EXPECT_FALSE(frame.ActiveScenarioSet());
    for (const Step& s : steps) {
        // Cleared before each step, so the list holds the effect of one assignment.
        frame.Calls.clear();
        frame.SetActiveScenario(s.Scenario);
        // The value must be right after each step, also after those that run no hook.
        EXPECT_EQ(frame.ActiveScenario(), s.Scenario);
        // Joining the calls catches a doubled hook too: "Initialized,Changed" in the first step
        // would not match "Initialized". The last step goes back to pitCurrent, the first value,
        // and must count as a change, not as a new initialization.
        EXPECT_EQ(frame.Calls.join(u","_s), QString::fromLatin1(s.Call)) << int(s.Scenario);
    }
    EXPECT_TRUE(frame.ActiveScenarioSet());
}

TEST(PayProjBaseCalc, PageClassesAreFoundByTitleInAnyCase)
{
    // The order of the two Add calls gives the positions the cases below expect: 0 for the test
    // page, 1 for the other page.
    TframePayProjBaseCalcClassList list;
    list.Add(PayProjCalcFrameClassOf<TPayProjTestPage>());
    list.Add(PayProjCalcFrameClassOf<TPayProjOtherTestPage>());
    // Has to stop the test when it fails, since the lines below index into the list.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].DefaultDisplayOrder, 7);
    const struct
    {
        QString Title;
        int Order;   // -1: none
    } cases[] = {{u"Test && Page"_s, 0},       {u"TEST && PAGE"_s, 0},    {u"other page"_s, 1},
                 {u"Test & Page"_s, -1},       {u"Cost of Waiting"_s, -1}, {QString(), -1}};
    for (const auto& c : cases) {
        // The result points into the list's own entries, so its distance from the first entry is
        // the position: "other page" gives 1. A title that is not registered, or a null one, gives
        // a null pointer, which is turned into -1.
        const TframePayProjBaseCalcClass* found = list.ByTitle(c.Title);
        EXPECT_EQ(found ? static_cast<int>(found - &list[0]) : -1, c.Order) << c.Title.toStdString();
    }
    // The descriptor makes a page of its own class.
    std::unique_ptr<TframePayProjBaseCalc> page(list.ByTitle(u"other page"_s)->Create(nullptr, nullptr, nullptr));
    // True only in the derived test page, so the virtual call already shows which class was
    // created.
    EXPECT_TRUE(page->IsCTW());
    // The cast must be to the derived class; a cast to TPayProjTestPage would succeed for both.
    EXPECT_NE(dynamic_cast<TPayProjOtherTestPage*>(page.get()), nullptr);
}

TEST(PayProjBaseCalc, TheSettingsButtonOpensThePageMenuRightAligned)
{
    TPayProjTestPage page(nullptr, nullptr, nullptr);
    ASSERT_NE(page.btnConfig, nullptr);
    EXPECT_EQ(page.btnConfig->objectName(), u"btnConfig"_s);
    // The picture is known by a name stored in a dynamic property, so the test can check it
    // without comparing pixels.
    EXPECT_EQ(page.btnConfig->property(ButtonPictureProperty).toString(), u"CONFIG_24"_s);
    EXPECT_TRUE(page.btnConfig->text().isEmpty());
    EXPECT_EQ(page.btnConfig->focusPolicy(), Qt::NoFocus);
    // The click is delivered before this call returns, so the count can be read on the next line
    // without running the event loop.
    page.btnConfig->click();
    EXPECT_EQ(page.Popups, 1);
    EXPECT_FALSE(page.IsCTW());
    // Opening the menu alone must not mark the page as changed; DataChanged() does.
    EXPECT_FALSE(page.Dirty());
    page.DataChanged();
    EXPECT_TRUE(page.Dirty());

    // Right edge on the button's; a menu wider than the space keeps the
    // button's left edge.
    EXPECT_EQ(TframePayProjBaseCalc::ConfigMenuLeft(900, 924, 200), 724);
    // The boundary: 124 - 124 puts the menu at 0, and that already counts as no room, so the left
    // edge 100 is kept.
    EXPECT_EQ(TframePayProjBaseCalc::ConfigMenuLeft(100, 124, 124), 100);
    // 124 - 300 would be -176, left of the space, so again 100.
    EXPECT_EQ(TframePayProjBaseCalc::ConfigMenuLeft(100, 124, 300), 100);
}

using PayProjBaseWindow = PayProjWindowTest;

TEST_F(PayProjBaseWindow, OnlyProposedScenariosMayBeEdited)
{
    // Gives the window a paycheck with pay in it before the frame asks for one.
    EnterPay(3000);
    // With the window's data module behind it, the frame can turn a scenario into a paycheck and
    // an employer.
    TPayProjRecordingFrame frame(nullptr, &FWindow->dmPayCalc());
    const struct
    {
        TPaycheckIllustrationType Scenario;
        bool Editable;
    } cases[] = {{pitCurrent, false},  {pitMaximum, false},   {pitProposed1, true},
                 {pitProposed2, true}, {pitWholeYear, true}, {pitPartialYear, true}};
    for (const auto& c : cases) {
        frame.SetActiveScenario(c.Scenario);
        // Compares addresses: the frame must hand out the window's own paycheck for the scenario,
        // not a copy of it.
        EXPECT_EQ(frame.GetActivePaycheck(), &Check(c.Scenario));
        EXPECT_EQ(frame.GetIsProposedScenario(), c.Editable) << int(c.Scenario);
        EXPECT_EQ(frame.GetCanEditTSAContrib(), c.Editable) << int(c.Scenario);
        EXPECT_EQ(frame.GetCanEdit457Contrib(), c.Editable) << int(c.Scenario);
    }
    // The employer is dereferenced on the next line, so a null one has to end the test here.
    ASSERT_NE(frame.GetActiveEmployer(), nullptr);
    EXPECT_EQ(frame.TSAName(), TframePayProjBase::GetTSAName(*frame.GetActiveEmployer()));
    EXPECT_TRUE(frame.Has457());
}

TEST_F(PayProjBaseWindow, APageForTheSpouseTakesTheSpousesEmployer)
{
    EnterPay(3000);
    // The spouse's paycheck comes first, then the employer that replaces the one it started with.
    FWindow->AddSpousePaycheck();
    FWindow->dmPayCalc().AssignNewEmployerFile(csSpouse, PayProjBayCollege);
    TPayProjTestPage page(nullptr, &FWindow->dmPayCalc(), nullptr);
    page.SetActiveScenario(pitProposed1);
    // No person has been chosen yet, so the client's employer answers.
    EXPECT_TRUE(page.Has457()) << "the client's employer offers the 457";
    // The scenario stays as it is; changing the person alone must move the paycheck, the employer
    // and the account answers.
    page.SetActivePerson(csSpouse);
    EXPECT_EQ(page.GetActivePaycheck(), &Check(pitProposed1, csSpouse));
    ASSERT_NE(page.GetActiveEmployer(), nullptr);
    EXPECT_EQ(page.GetActiveEmployer()->EmployerID(), PayProjBayCollege);
    EXPECT_FALSE(page.Has457()) << "the spouse's employer hides it";
    // Follows from the hidden 457, as in the third row of the employer table above.
    EXPECT_FALSE(page.Has457Roth());
}

}   // namespace
