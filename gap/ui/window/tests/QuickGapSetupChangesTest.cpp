// What the Duruz Edi window does with the person fields when the agent
// changes the setup behind them: the payout methods offered, the custom
// plans, and whether the detail rows may show.
#include "QuickGapFixture.h"

#include "core/DefaultSetup.h"
#include "gap/QGPersonData.h"
#include "core/Config.h"
#include "gap/ui/SetupPension.h"
#include "platform/ui/CheckListBox.h"
#include "shell/forms/SetupBaseForm.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int QGTestCustomPlanID = 10000001;

class QuickGapSetupChanges : public QuickGapTest
{
protected:
    static TPensionConfig* Config() { return GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s); }
    static TDefaultSetup* Defaults() { return GetConfigAs<TDefaultSetup>(u"Default"_s); }
    static TPensionPlanMapLookup& Plans() { return dynamic_cast<TPensionPlanMapLookup&>(*PensionPlanLookup()); }

    QStringList PayoutItems(TClientSpouse aCS) const
    {
        auto* box = FWindow->InputFrame()->Person(aCS).Find<TImageComboBox>(u"icbActPayoutMethod"_s);
        QStringList texts;
        for (int i = 0; box && i < box->ItemCount(); ++i)
            texts << box->Item(i).Description;
        return texts;
    }
    int PayoutChosen(TClientSpouse aCS) const
    {
        return FWindow->InputFrame()->Person(aCS).Find<TImageComboBox>(u"icbActPayoutMethod"_s)->EditValue().toInt();
    }
    // The agent ticks exactly aTexts on the "Gap Analysis:Calculator" page
    // and presses OK: the window hears what the page raised.
    void OfferPayoutMethods(const QStringList& aTexts)
    {
        TfrmSetupPension page;
        TSetupChangedDataSet raised;
        page.SetOnSetupDataChanged([&raised](QObject*, TSetupChangedData aData) { raised.Include(aData); });
        page.LoadSettings();
        auto* list = page.findChild<TCheckListBox*>(u"clbxPayoutMethods"_s);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->ItemCount(); ++i)
            list->SetChecked(i, aTexts.contains(list->ItemText(i)));
        page.SaveSettings();
        ASSERT_TRUE(raised.Contains(scdRetirePayoutMethods));
        FWindow->SetupDataChanged(raised);
        Tick();
    }
    int Calculations() const { return Page<TQGTestOverview>()->Counts.Calculations; }
};

TEST_F(QuickGapSetupChanges, ThePayoutBoxesOfferExactlyTheNewMethodsAtOnce)
{
    Config()->SetActivePayoutMethods({rpmAnnuitize, rpmInterest, rpmAsNeeded, rpmPercentOfAct});
    Defaults()->SetGapPayoutMethod({}, rpmAsNeeded);
    SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1, DCPayoutMethod_ID = %2"_s.arg(QGTestDCPlanID).arg(int(rpmInterest)));
    SetPersonColumns(FSpousePerson, u"PensionPlan_ID = %1, DCPayoutMethod_ID = %2"_s.arg(QGTestDCPlanID).arg(int(rpmAnnuitize)));
    TfrmQuickGap& w = Open();
    ASSERT_TRUE(w.DataErrorLines().isEmpty()) << w.DataErrorLines().join(u"\n"_s).toStdString();
    const QStringList four{u"Annuitize"_s, u"Retain Principal"_s, u"Use Funds as Needed"_s, u"Percent of Account"_s};
    ASSERT_EQ(PayoutItems(csClient), four);
    ASSERT_EQ(PayoutChosen(csClient), int(rpmInterest));
    ASSERT_FALSE(w.DataChanged());

    struct TCase
    {
        const char* Why;
        QStringList Ticked;
        QStringList Offered;        // both persons' boxes, in order
        int Client;                 // the client's method afterwards
        bool Changed;               // a person's method had to be replaced
    };
    const TCase cases[] = {
        {"one more method: nobody's choice moves", four + QStringList{u"RMD Only"_s},
         {u"Annuitize"_s, u"Retain Principal"_s, u"Use Funds as Needed"_s, u"Percent of Account"_s, u"RMD Only"_s},
         int(rpmInterest), false},
        {"the client's method withdrawn: the default takes its place",
         {u"Annuitize"_s, u"Use Funds as Needed"_s},
         {u"Annuitize"_s, u"Use Funds as Needed"_s},
         int(rpmAsNeeded), true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Why);
        const int before = Calculations();
        OfferPayoutMethods(c.Ticked);
        EXPECT_EQ(PayoutItems(csClient), c.Offered);
        EXPECT_EQ(PayoutItems(csSpouse), c.Offered);
        EXPECT_EQ(PayoutChosen(csClient), c.Client);
        EXPECT_EQ(w.InputFrame()->Data().Person(csClient).Input().PayoutMethod, c.Client);
        EXPECT_EQ(PayoutChosen(csSpouse), int(rpmAnnuitize));
        EXPECT_EQ(w.DataChanged(), c.Changed);
        // Only a replaced method changes what the case computes.
        EXPECT_EQ(Calculations() > before, c.Changed);
        w.SaveClient();
    }
    // The replacement was stored with the client.
    EXPECT_EQ(FDB->SelectValue(u"select DCPayoutMethod_ID from PersonInfo where Person_Id = :P"_s, {{u"P"_s, FClientPerson}})
                  .toInt(),
              int(rpmAsNeeded));
}

// A person on a custom plan gets the plan as the agent left it: changed,
// the account is made again from it; deleted, the input check names it.
TEST_F(QuickGapSetupChanges, ACustomPlanChangedOrDeletedIsTakenAgain)
{
    Plans().Plans[QGTestCustomPlanID] = QGDCRothPlan(QGTestCustomPlanID);
    SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1, DCBalance = 50000, EnteredPlanDate = '1995-01-01'"_s.arg(QGTestCustomPlanID));
    SetPersonColumns(FSpousePerson, u"PensionPlan_ID = %1"_s.arg(QGTestDCPlanID));
    TfrmQuickGap& w = Open();
    ASSERT_TRUE(w.DataErrorLines().isEmpty()) << w.DataErrorLines().join(u"\n"_s).toStdString();
    TRetireCalcs& calcs = w.RetireCalcs();
    ASSERT_EQ(calcs.PersonKind().PensionActType(calcs.Client()), 2);
    TPensionAccount* spouseAct = dynamic_cast<TRetirePerson*>(calcs.Spouse())->PensionAct();
    const int before = Calculations();

    // The agent made the custom plan a defined-benefit plan.
    Plans().Plans[QGTestCustomPlanID] = DBAccountMakePlan(DBAccountPlanText(), QGTestCustomPlanID);
    w.CustomPlansChanged();
    Tick();
    EXPECT_EQ(calcs.PersonKind().PensionActType(calcs.Client()), 1);
    EXPECT_EQ(w.InputFrame()->Data().Person(csClient).Input().PensionPlan_ID, QGTestCustomPlanID);
    EXPECT_TRUE(w.InputFrame()->Data().Person(csClient).PlanFacts().IsDB());
    // The spouse's library plan account is the one it had.
    EXPECT_EQ(dynamic_cast<TRetirePerson*>(calcs.Spouse())->PensionAct(), spouseAct);
    EXPECT_TRUE(w.DataChanged());
    EXPECT_GT(Calculations(), before);

    // The agent deleted it: the window says so and calculates nothing.
    w.SaveClient();
    Plans().Plans.erase(QGTestCustomPlanID);
    const int afterChange = Calculations();
    w.CustomPlansChanged();
    Tick();
    EXPECT_EQ(calcs.PersonKind().PensionActType(calcs.Client()), 0);
    ASSERT_FALSE(w.DataErrorLines().isEmpty());
    EXPECT_TRUE(w.DataErrorLines().join(u"\n"_s).contains(u"no longer in the plan library"_s))
        << w.DataErrorLines().join(u"\n"_s).toStdString();
    EXPECT_EQ(Calculations(), afterChange);
    EXPECT_FALSE(w.pgcCalcPages()->isVisible());
}

TEST_F(QuickGapSetupChanges, CustomPlansChangingLeavesAHouseholdWithoutOneAlone)
{
    SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1"_s.arg(QGTestDCPlanID));
    TfrmQuickGap& w = Open();
    TPensionAccount* act = dynamic_cast<TRetirePerson*>(w.RetireCalcs().Client())->PensionAct();
    ASSERT_NE(act, nullptr);
    const int before = Calculations();
    w.CustomPlansChanged();
    Tick();
    EXPECT_EQ(dynamic_cast<TRetirePerson*>(w.RetireCalcs().Client())->PensionAct(), act);
    EXPECT_EQ(Calculations(), before);
    EXPECT_FALSE(w.DataChanged());
}

// The standard entry mode shows the detail rows; without them the
// defined-benefit additions stay hidden even with their menu buttons down.
TEST_F(QuickGapSetupChanges, DetailFieldsFollowTheFrameSetting)
{
    SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1995-01-01'"_s.arg(QGTestDBPlanID));
    TfrmQuickGap& w = Open();
    TframeQGClientData& frame = *w.InputFrame();
    // The agent asks for both additions in the plan menu.
    for (const char* button : {"dxbbShowAddFunds_C", "dxbbShowAddYOS_C"})
    {
        auto* action = frame.Person(csClient).RetirePlanConfigMenu()->findChild<QAction*>(QString::fromLatin1(button));
        ASSERT_NE(action, nullptr) << button;
        if (!action->isChecked())
            action->trigger();
    }
    Tick();
    EXPECT_TRUE(frame.ShowDetailFields());
    const auto shown = [&](const char* aItem) {
        QWidget* item = frame.Person(csClient).FindWidget(QString::fromLatin1(aItem));
        return item && item->isVisibleTo(&frame);
    };
    const bool funds = frame.Data().Person(csClient).PlanFacts().AllowsAddFunds;
    const bool yos = frame.Data().Person(csClient).PlanFacts().AllowsAddCreditingYOS;
    ASSERT_TRUE(funds || yos) << "the test plan offers no additions";
    EXPECT_EQ(shown("liDBAddFunds"), funds);
    EXPECT_EQ(shown("liDBAddYOSCrediting"), yos);
    frame.SetShowDetailFields(false);
    Tick();
    EXPECT_FALSE(frame.Data().Person(csClient).ShowDetailFields());
    EXPECT_FALSE(frame.Data().Person(csSpouse).ShowDetailFields());
    EXPECT_FALSE(shown("liDBAddFunds"));
    EXPECT_FALSE(shown("liDBAddYOSCrediting"));
    frame.SetShowDetailFields(true);
    Tick();
    EXPECT_EQ(shown("liDBAddFunds"), funds);
    EXPECT_EQ(shown("liDBAddYOSCrediting"), yos);
}

}   // namespace
