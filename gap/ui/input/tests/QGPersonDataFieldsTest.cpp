// One person's input fields on screen: the editors named with the person's
// suffix, bound to the person's values both ways, the rows the model's
// rules show for a DB plan, a DC plan with Roth and no plan, one refresh
// per load however deep the locks, and a change event only for an editor
// left after a change.
#include "gap/ui/input/QGPersonDataFields.h"

#include "engine/rules/EmploymentHistory.h"
#include "gap/QGPersonInput.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs one person's fields against an in-memory host that knows two plans, a DB plan and a DC plan
// with Roth. The fixture builds the fields over FInput but does not load them; a test sets values
// in FInput, calls LoadData to bring them into the editors, and reads them back after SaveData or
// after leaving an editor. Which rows show depends on what the host reports for the plan at that
// moment, so a changed plan takes effect with the next load. These IDs tie together the host's
// plan table, the items of the plan box and the expectations.
constexpr int FieldsDBPlanID = 5;
constexpr int FieldsDCRothPlanID = 6;

// Answers from memory what the fields ask about plans, choices and visibility, so no database is
// needed. Both persons get the same answers apart from the IsClient flag.
class TTestHost : public IQGPersonFieldsHost
{
public:
    TTestHost()
    {
        TQGPlanFacts db;
        db.PlanID = FieldsDBPlanID;
        db.PlanName = u"County Pension"_s;
        db.Kind = qgpkDB;
        db.AllowsAddFunds = true;
        // Stored under its own plan ID, because PlanFacts looks a plan up by the ID held in the
        // person's input.
        FPlans[FieldsDBPlanID] = db;
        TQGPlanFacts dc;
        dc.PlanID = FieldsDCRothPlanID;
        dc.PlanName = u"City 457(b)"_s;
        dc.Kind = qgpkDCRoth;
        dc.AllowsEEContrib = true;
        FPlans[FieldsDCRothPlanID] = dc;
    }
    // Put together anew on every call from the current input, so a test that changes the plan or
    // the spouse flag needs no further step to make the host follow.
    TQGVisibilityInput VisibilitySettings(TClientSpouse aCS) const override
    {
        TQGVisibilityInput in;
        in.Input = Input;
        in.IsClient = aCS == csClient;
        in.HasSpouse = HasSpouse;
        // Without an input the plan ID counts as 0, which is in no table entry and so gives
        // default facts, the case of no plan.
        in.Plan = PlanFacts(aCS, Input ? Input->PensionPlan_ID : 0);
        return in;
    }
    TQGPlanFacts PlanFacts(TClientSpouse, int aPlanID) const override
    {
        // An unknown ID is no error: it yields the same default facts as no plan at all.
        const auto it = FPlans.find(aPlanID);
        return it == FPlans.end() ? TQGPlanFacts() : it->second;
    }
    std::vector<std::pair<QString, int>> RetirePlanItems() const override
    {
        // The numbers are the values the plan box stores, so they have to match the keys in
        // FPlans; 0 is the choice of no plan.
        return {{u"(None)"_s, 0}, {u"County Pension"_s, FieldsDBPlanID}, {u"City 457(b)"_s, FieldsDCRothPlanID}};
    }
    std::vector<std::pair<QString, int>> PayoutMethodItems() const override
    {
        return {{u"As Needed"_s, rpmAsNeeded}, {u"Annuitize"_s, rpmAnnuitize}, {u"Percent of Account"_s, rpmPercentOfAct}};
    }
    std::vector<std::pair<QString, int>> ScenarioItems(TClientSpouse) const override { return {}; }
    // Hands out the address of a member, so the host has to outlive whoever keeps the pointer.
    TEmploymentHistory* PlanHistory(TClientSpouse) override { return &History; }
    // A fixed day, so that nothing computed from today changes with the date of the run.
    TDateTime Today() const override { return EncodeDate(2026, 6, 1); }

    // Not owned. The fixture points it at the same input the fields are bound to, which keeps the
    // host's answers in step with the loaded values.
    const TQGPersonInput* Input = nullptr;
    bool HasSpouse = false;
    TEmploymentHistory History;

private:
    std::map<int, TQGPlanFacts> FPlans;
};

class PersonDataFields : public ::testing::Test
{
protected:
    // The host gets its input before the fields are made, so it can answer from their first call
    // on. LoadData is left to the tests, since two of them check what happens before it.
    void SetUp() override
    {
        FFrame.resize(600, 1200);
        FTab = new TLayoutControl(&FFrame);
        FTab->setObjectName(u"lgClient"_s);
        FInput.DOB = EncodeDate(1970, 3, 15);
        FInput.RetireAge = 62;
        FInput.PayPerYear = 26;
        FHost.Input = &FInput;
        FFields = std::make_unique<TQGPersonDataFields>(&FFrame, FTab, csClient, FInput, FHost);
        FFrame.show();
    }
    template <class T>
    T* Child(const QString& aBase) const
    {
        // Looks up by the base name; the fields add the person's suffix themselves. A miss is
        // reported by name and returns null.
        T* child = FFields->Find<T>(aBase);
        EXPECT_NE(child, nullptr) << aBase.toStdString();
        return child;
    }
    bool Shown(const QString& aBase) const
    {
        QWidget* w = FFields->FindWidget(aBase);
        EXPECT_NE(w, nullptr) << aBase.toStdString();
        // Visibility is measured up to the frame, so a row counts as shown when nothing between it
        // and the frame is hidden. A missing widget fails the check above and then reads as not
        // shown.
        return w && w->isVisibleTo(&FFrame);
    }
    // Leaves aEditor after typing aText into it.
    void Type(TCustomEdit* aEditor, const QString& aText)
    {
        QApplication::setActiveWindow(&FFrame);
        // The editor needs the focus first, because the change is raised on leaving it; setting
        // the text and clearing the focus then act like typing and tabbing away.
        aEditor->InnerEdit()->setFocus(Qt::TabFocusReason);
        aEditor->SetText(aText);
        aEditor->InnerEdit()->clearFocus();
        QCoreApplication::processEvents();
    }

    QWidget FFrame;
    TLayoutControl* FTab = nullptr;
    TQGPersonInput FInput;
    TTestHost FHost;
    // Declared last and so destroyed first, while the frame, the input and the host it was built
    // with still exist.
    std::unique_ptr<TQGPersonDataFields> FFields;
};

TEST_F(PersonDataFields, EditorsCarryThePersonsSuffix)
{
    EXPECT_NE(FFields->FindWidget(u"spnRetireAge"_s), nullptr);
    // The base name stays the same for both persons; the client's widgets end in _C and the
    // spouse's in a plain S.
    EXPECT_EQ(FFields->FindWidget(u"spnRetireAge"_s)->objectName(), "spnRetireAge_C");
    // The list mixes editors, layout items and groups, since all of them are found by the same
    // lookup.
    for (const char* name : {"spnPaychecksPerYear", "curPaycheckIncome", "curAvgRaise", "dteDOB", "icbRetireMonth",
                             "icbLifeExpectMethod", "icbSocialSecurityMethod", "pueSocialSecurityValueMethod",
                             "icbRetirePlan", "dteDOE", "curYOSThroughDate", "dteDBSpousesDOB", "curDBAddFunds",
                             "curDCPreTaxActBalance", "curDCRothElectivePercent", "curDCNewRothElectiveDollar",
                             "spnDCPreTaxPercentOfMax", "curDCRothContribIncMaxDollar", "pueDCERContrib",
                             "icbActPayoutMethod", "curActPayoutROR", "dteActPayoutStartDate", "liDOE",
                             "lgDCRothAct", "lgActPayout"})
        EXPECT_NE(FFields->FindWidget(QString::fromLatin1(name)), nullptr) << name;
    // A second person's set lives beside the first.
    auto* spouseTab = new TLayoutControl(&FFrame);
    // Declared before the fields that are bound to it, so that it outlives them.
    TQGPersonInput spouse;
    TQGPersonDataFields fields(&FFrame, spouseTab, csSpouse, spouse, FHost);
    EXPECT_EQ(fields.FindWidget(u"spnRetireAge"_s)->objectName(), "spnRetireAgeS");
    EXPECT_NE(fields.FindWidget(u"spnRetireAge"_s), FFields->FindWidget(u"spnRetireAge"_s));
}

TEST_F(PersonDataFields, ValuesInAndOut)
{
    // A value set in the input reaches the editors with the next LoadData and not before.
    FInput.PaycheckValue = Currency(2500.0);
    FInput.RetireMonth = 8;
    FFields->LoadData();
    EXPECT_EQ(Child<TSpinEdit>(u"spnRetireAge"_s)->Value(), 62);
    EXPECT_EQ(Child<TCurrencyEdit>(u"curPaycheckIncome"_s)->Value(), 2500);
    EXPECT_EQ(Child<TImageComboBox>(u"icbRetireMonth"_s)->currentText(), "August");
    EXPECT_EQ(Child<TDateEdit>(u"dteDOB"_s)->Date(), EncodeDate(1970, 3, 15));

    // Set in the editors first and checked in the input after SaveData, the way back. Both differ
    // from the loaded 62 and 8, so a save that did nothing would show.
    Child<TSpinEdit>(u"spnRetireAge"_s)->SetValue(66);
    Child<TImageComboBox>(u"icbRetireMonth"_s)->SetEditValue(3);
    FFields->SaveData();
    EXPECT_EQ(FInput.RetireAge, 66);
    EXPECT_EQ(FInput.RetireMonth, 3);
}

// Before the first load the editors do not hold the person's values. A save at that point is
// ignored, so the input keeps its 62 and does not take the 70.
TEST_F(PersonDataFields, NothingIsSavedBeforeTheFirstLoad)
{
    Child<TSpinEdit>(u"spnRetireAge"_s)->SetValue(70);
    FFields->SaveData();
    EXPECT_EQ(FInput.RetireAge, 62);
}

TEST_F(PersonDataFields, OneRefreshPerLoad)
{
    EXPECT_EQ(FFields->RefreshCount(), 0);
    FFields->UpdateControls();   // before loading: only asked for
    EXPECT_EQ(FFields->RefreshCount(), 0);
    // The early call is remembered as a request and does no refresh; the load that follows does a
    // single one.
    EXPECT_TRUE(FFields->RequestUpdateControls());
    FFields->LoadData();
    EXPECT_EQ(FFields->RefreshCount(), 1);
    // A frame that loads under its own lock gets one refresh at its end.
    FFields->BeginUpdate();
    // Two loads and an update under the lock leave the count at 1. EndUpdate then makes up for all
    // three with one refresh, so it reads 2.
    FFields->LoadData();
    FFields->UpdateControls();
    FFields->LoadData();
    EXPECT_EQ(FFields->RefreshCount(), 1);
    FFields->EndUpdate();
    EXPECT_EQ(FFields->RefreshCount(), 2);
}

TEST_F(PersonDataFields, RowsFollowThePlan)
{
    struct Case
    {
        // The plan to load, followed by the groups expected to show for it.
        int Plan;
        bool DB, DC, Roth, Payout;
    };
    const Case cases[] = {
        // A DB plan shows its distributions once a calculation found a paying
        // cash account.
        {FieldsDBPlanID, true, false, false, false},
        {FieldsDCRothPlanID, false, true, true, true},
        {0, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // The same fields are used for each case, so a plan also has to hide the rows of the one
        // before it; the last case, no plan, has to clear them all.
        FInput.PensionPlan_ID = c.Plan;
        FFields->LoadData();
        EXPECT_EQ(Shown(u"lgDBPlanFields"_s), c.DB) << c.Plan;
        EXPECT_EQ(Shown(u"lgDCPlanFields"_s), c.DC) << c.Plan;
        // The Roth group lies with the DC rows and is checked only when those are expected.
        if (c.DC)
            EXPECT_EQ(Shown(u"lgDCRothAct"_s), c.Roth) << c.Plan;
        EXPECT_EQ(Shown(u"lgActPayout"_s), c.Payout) << c.Plan;
        EXPECT_EQ(Child<TImageComboBox>(u"icbRetirePlan"_s)->EditValue().toInt(), c.Plan);
    }
}

TEST_F(PersonDataFields, ARateTheEditorCannotHoldIsLoweredAndShown)
{
    FInput.PensionPlan_ID = FieldsDCRothPlanID;
    FInput.PayoutMethod = rpmPercentOfAct;
    FInput.PayoutRate = 30;   // a rate of return goes up to 12 %
    FFields->LoadData();
    // The load writes the lowered rate back into the input: 30 becomes 12 in both places.
    // Otherwise the calculation would go on with a rate the agent does not see.
    EXPECT_EQ(FInput.PayoutRate, 12);
    EXPECT_EQ(Child<TCurrencyEdit>(u"curActPayoutROR"_s)->Value(), 12);
    EXPECT_EQ(Child<TLayoutItem>(u"liActPayoutROR"_s)->Caption(), "Rate of Return");
}

TEST_F(PersonDataFields, TheIncomeCaptionFollowsThePayFrequency)
{
    FFields->LoadData();
    // The fixture's 26 pays a year give the paycheck wording; 12 switches to the monthly one at
    // the next load.
    EXPECT_EQ(Child<TLayoutItem>(u"liPaycheckIncome"_s)->Caption(), "Gross Income per Paycheck");
    FInput.PayPerYear = 12;
    FFields->LoadData();
    EXPECT_EQ(Child<TLayoutItem>(u"liPaycheckIncome"_s)->Caption(), "Current Monthly Gross Income");
}

TEST_F(PersonDataFields, OnlyAChangedEditorRaisesAChange)
{
    FFields->LoadData();
    QSignalSpy changed(FFields.get(), &TQGPersonDataFields::DataChanged);
    auto* age = Child<TSpinEdit>(u"spnRetireAge"_s);
    QApplication::setActiveWindow(&FFrame);
    // Entering and leaving without typing must stay silent, or tabbing through the frame would
    // count as editing.
    age->InnerEdit()->setFocus(Qt::TabFocusReason);
    age->InnerEdit()->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    Type(age, u"64"_s);
    EXPECT_EQ(changed.count(), 1);
    // Leaving the editor has already stored the value; no SaveData is called here.
    EXPECT_EQ(FInput.RetireAge, 64);
    // A choice acts at once, the start method flagged.
    Child<TImageComboBox>(u"icbSocialSecurityMethod"_s)->SetEditValue(sssmManualAge);
    // ASSERT, because the next line reads the second signal and would go past the end of the list
    // without it. The count is 2: the age before and this choice.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(1).at(1).toBool());
    EXPECT_EQ(FInput.SSStartMethod, sssmManualAge);
    // The row for the age appears without a new load, so a choice also refreshes the visible rows.
    EXPECT_TRUE(Shown(u"liSocialSecurityAge"_s));
}

TEST_F(PersonDataFields, ChoosingAPlanSignalsAndShowsItsRows)
{
    FFields->LoadData();
    QSignalSpy plan(FFields.get(), &TQGPersonDataFields::RetirePlanChanged);
    QSignalSpy changed(FFields.get(), &TQGPersonDataFields::DataChanged);
    Child<TImageComboBox>(u"icbRetirePlan"_s)->SetEditValue(FieldsDCRothPlanID);
    EXPECT_EQ(plan.count(), 1);
    // At least one, since the number of change events for one choice is not fixed here; the plan
    // signal, in contrast, must come exactly once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(FInput.PensionPlan_ID, FieldsDCRothPlanID);
    // The DC rows come up from the choice alone, with the plan already stored in the input.
    EXPECT_TRUE(Shown(u"lgDCPlanFields"_s));
    EXPECT_FALSE(Shown(u"lgDBPlanFields"_s));
}

TEST_F(PersonDataFields, CtrlEnterInThePlanBoxEditsThePlan)
{
    FInput.PensionPlan_ID = FieldsDBPlanID;
    FFields->LoadData();
    QSignalSpy setup(FFields.get(), &TQGPersonDataFields::EditSetup);
    QSignalSpy custom(FFields.get(), &TQGPersonDataFields::EditCustomRetirePlan);
    // Ctrl+Return goes straight to the box. For this listed plan it asks for the setup page, named
    // in the signal's second argument, and the signal for a custom plan stays silent.
    QTest::keyClick(Child<TImageComboBox>(u"icbRetirePlan"_s), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(setup.count(), 1);
    EXPECT_EQ(setup.at(0).at(1).toString(), "Gap Analysis:Retirement Plans");
    EXPECT_EQ(custom.count(), 0);
}

TEST_F(PersonDataFields, ThePayoutTimerWaitsFiftyMilliseconds)
{
    FInput.PensionPlan_ID = FieldsDBPlanID;
    FFields->LoadData();
    QTimer* timer = FFields->PayoutVisibleTimer();
    EXPECT_EQ(timer->interval(), 50);
    // Loading the DB plan has started the timer, and no events are processed before this check, so
    // it is still running.
    EXPECT_TRUE(timer->isActive());
    // Waits 30 milliseconds longer than the interval; the timer must have fired by then and not
    // started again.
    QTest::qWait(80);
    EXPECT_FALSE(timer->isActive());
}

}   // namespace
