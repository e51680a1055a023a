// The other-accounts frame on a real client database, hosted as the Duruz
// Edi window hosts it (a 1366 x 768 window): the kinds' groups in the
// registry's or the agent's order, their captions and folding, the editor
// shown for the account chosen in a list, the side fund, leaving the tab
// and coming back, and the order stored when the frame goes.
#include "OtherActsFixture.h"

#include "core/types/IniFiles.h"
#include "core/ui/LayoutLAF.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "gap/ui/input/BaseCFE.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/input/RetireKnownCashFlows.h"
#include "gap/ui/input/QGSideFund.h"
#include "gap/ui/input/RetireActList.h"
#include "gap/ui/input/RetireLumpSum.h"

#include <QDir>
#include <QTableView>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

}   // namespace

class OtherAccountsFrame : public OtherActsTest
{
protected:
    void SetUp() override
    {
        OtherActsTest::SetUp();
        FSavedClasses = GetCashFlowEditorClasses();
        GetCashFlowEditorClasses().Clear();
        RegisterOtherActEditors();
        // The program's account list and side fund frame.
        FParts = OtherActsParts();
    }
    void TearDown() override
    {
        FFrame.reset();
        GetCashFlowEditorClasses() = FSavedClasses;
        OtherActsTest::TearDown();
    }

    // The frame on its tab, the client loaded, the tab made the active page.
    TframeOtherActs& Open(bool aActivate = true, bool aAdvanced = false)
    {
        FFrame.reset();
        FWindow.resize(1366, 768);
        FFrame = std::make_unique<TframeOtherActs>(&FWindow, Calcs(), Module(), aAdvanced, &FIni, FParts);
        FFrame->setGeometry(0, 0, 1366, 768);
        FFrame->BeginUpdate();
        FFrame->LoadAccounts();
        FFrame->EndUpdate();
        FSideFund = FFrame->SideFund() ? FFrame->SideFund()->Widget() : nullptr;
        FWindow.show();
        FFrame->show();
        QCoreApplication::processEvents();
        if (aActivate)
        {
            FFrame->SetAllowUpdating(true);
            FFrame->ActivatePage();
            FFrame->UpdateControls();
        }
        return *FFrame;
    }
    TNavPaneGroup* Group(const QString& aClassName) const
    {
        return FFrame->findChild<TNavPaneGroup*>(u"nbg"_s + aClassName);
    }
    TframeRetireActList* List(const QString& aClassName) const
    {
        return FFrame->findChild<TframeRetireActList*>(u"actlist"_s + aClassName);
    }
    // The names the kind's list shows.
    QStringList ListNames(const QString& aClassName) const
    {
        QStringList names;
        QAbstractItemModel* model = List(aClassName)->Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 1).data().toString();
        return names;
    }
    // The agent clicks the account in the kind's list.
    void Pick(const QString& aClassName, int aActID)
    {
        TframeRetireActList* list = List(aClassName);
        list->SetFocusedActID(aActID);
        QTableView* grid = list->Grid();
        emit grid->clicked(grid->currentIndex());
        QCoreApplication::processEvents();
    }
    void StoreOrder(const QStringList& aNames)
    {
        for (int i = 0; i < aNames.size(); ++i)
            FIni.WriteString(u"OtherAccountsOrder"_s, u"Item%1"_s.arg(i), aNames.at(i));
    }

    TframeBaseCFEClasses FSavedClasses;
    TOtherActsParts FParts;
    TMemIniFile FIni;
    QWidget* FSideFund = nullptr;
    QWidget FWindow;
    std::unique_ptr<TframeOtherActs> FFrame;
};

const QString SavingsName = u"TframePenCashFlowSavings"_s;
const QString KnownName = u"TframeRetireKnownCashFlows"_s;
const QString LumpName = u"TframeRetireLumpSum"_s;

TEST_F(OtherAccountsFrame, LoadsEveryKindsAccountsIntoTheCase)
{
    int id = 0;
    FDB->ExecuteSQL(u"update PensionInfo set PreRetSideFundInt = 4.5 where Client_Id = %1"_s.arg(FClientID), true);
    FHome = std::make_unique<THome>(*FDM);
    OtherActs().AddSavingsAct(0, Calcs().SavingsActs(), u"Brokerage"_s, id);
    OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), u"Rent"_s, id);
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"House Sale"_s, id);
    // The case still holds an account no row of this client has (one of
    // the client loaded before).
    Calcs().KnownIncomeActs().AddDefault(9999)->SetName(u"Someone Else's"_s);
    TframeOtherActs& frame = Open(false);
    EXPECT_EQ(Calcs().SavingsActs().Count(), 1);
    ASSERT_EQ(Calcs().KnownIncomeActs().Count(), 1);
    EXPECT_EQ(Calcs().KnownIncomeActs().Items(0)->GetName(), u"Rent"_s);
    EXPECT_EQ(Calcs().LumpSumActs().Count(), 1);
    // The side fund's rates came from the client's row.
    EXPECT_EQ(FFrame->findChild<TframeQGSideFund*>()->PreRetireEdit()->Value(), 4.5);
    // Until the tab is first shown only the side fund's group exists.
    EXPECT_FALSE(frame.ActListsCreated());
    EXPECT_EQ(frame.Groups().size(), 1u);
    EXPECT_FALSE(frame.GetDataChanged());
}

TEST_F(OtherAccountsFrame, DestroyedBeforeTheTabWasShownKeepsTheStoredOrder)
{
    StoreOrder({LumpName, KnownName, SavingsName});
    Open(false);
    FFrame.reset();
    QStringList values;
    FIni.ReadSectionValues(u"OtherAccountsOrder"_s, values);
    EXPECT_EQ(values, (QStringList{u"Item0="_s + LumpName, u"Item1="_s + KnownName, u"Item2="_s + SavingsName}));
}

TEST_F(OtherAccountsFrame, TheStoredOrderAppliesOnlyWhenItNamesEveryKind)
{
    const struct
    {
        const char* Case;
        QStringList Stored;
        QStringList Shown;
    } cases[] = {
        {"nothing stored", {}, {SavingsName, KnownName, LumpName}},
        {"the agent's order", {LumpName, SavingsName, KnownName}, {LumpName, SavingsName, KnownName}},
        {"a kind not registered", {LumpName, u"TframeNoSuchKind"_s, KnownName}, {SavingsName, KnownName, LumpName}},
        {"fewer kinds", {LumpName, KnownName}, {SavingsName, KnownName, LumpName}},
    };
    for (const auto& c : cases)
    {
        FIni.EraseSection(u"OtherAccountsOrder"_s);
        StoreOrder(c.Stored);
        Open();
        EXPECT_EQ(FFrame->ShownOrder(), c.Shown) << c.Case;
        FFrame.reset();
    }
}

TEST_F(OtherAccountsFrame, AMovedGroupIsStoredAsTheAgentsOrder)
{
    TframeOtherActs& frame = Open();
    ASSERT_FALSE(FIni.SectionExists(u"OtherAccountsOrder"_s));
    // The side fund's group stays where it is.
    EXPECT_FALSE(frame.CanDragGroup(frame.findChild<TNavPaneGroup*>(u"nbgSideFund"_s)));
    EXPECT_FALSE(frame.MoveGroup(frame.findChild<TNavPaneGroup*>(u"nbgSideFund"_s), 1));
    EXPECT_TRUE(frame.CanDragGroup(Group(LumpName)));
    ASSERT_TRUE(frame.MoveGroup(Group(LumpName), 0));
    EXPECT_EQ(frame.Groups().front()->objectName(), u"nbgSideFund"_s);
    const QStringList moved{LumpName, SavingsName, KnownName};
    EXPECT_EQ(frame.ShownOrder(), moved);
    FFrame.reset();
    const QStringList stored{u"Item0="_s + LumpName, u"Item1="_s + SavingsName, u"Item2="_s + KnownName};
    QStringList values;
    FIni.ReadSectionValues(u"OtherAccountsOrder"_s, values);
    EXPECT_EQ(values, stored);

    // Kept as it was: still stored. Back in the page order: nothing stored.
    Open();
    EXPECT_EQ(FFrame->ShownOrder(), moved);
    FFrame.reset();
    FIni.ReadSectionValues(u"OtherAccountsOrder"_s, values);
    EXPECT_EQ(values, stored);
    Open();
    ASSERT_TRUE(FFrame->MoveGroup(Group(LumpName), 2));
    FFrame.reset();
    EXPECT_FALSE(FIni.SectionExists(u"OtherAccountsOrder"_s));
}

TEST_F(OtherAccountsFrame, PressingTheSideFundCaptionAllowsNoDrag)
{
    TframeOtherActs& frame = Open();
    auto* sideFund = frame.findChild<TNavPaneGroup*>(u"nbgSideFund"_s);
    ASSERT_NE(sideFund, nullptr);
    QTest::mousePress(Group(LumpName)->CaptionButton(), Qt::LeftButton);
    QTest::mouseRelease(Group(LumpName)->CaptionButton(), Qt::LeftButton);
    EXPECT_TRUE(frame.CanDragGroup(Group(LumpName)));
    // The side fund's caption is hidden: the group's own press is the only
    // way to it, and it is no kind's group.
    emit sideFund->CaptionPressed(sideFund);
    EXPECT_FALSE(frame.CanDragGroup(sideFund));
}

TEST_F(OtherAccountsFrame, AnEmptyKindIsFoldedAndCountsItsFirstAccount)
{
    TframeOtherActs& frame = Open();
    TNavPaneGroup* lump = Group(LumpName);
    EXPECT_EQ(lump->Caption(), u"Lump Sum (None)"_s);
    EXPECT_FALSE(lump->Expanded());
    List(LumpName)->OnAddAccount();
    EXPECT_EQ(lump->Caption(), u"Lump Sum (1)"_s);
    EXPECT_TRUE(lump->Expanded());
    ASSERT_NE(frame.ActiveEditor(), nullptr);
    EXPECT_EQ(frame.ActiveEditor()->EditorClass(), &TframeRetireLumpSum::Class());
    EXPECT_EQ(frame.ActiveEditor()->AccountID(), Calcs().LumpSumActs().Items(0)->GetActID());
    EXPECT_EQ(Stored(u"CashInfusionInfo"_s, u"CashInfusion_Id"_s, frame.ActiveEditor()->AccountID(), u"Fund_Name"_s),
              u"New Lump Sum Account #1"_s);
    // Deleted again: the editor shows no account, the kind none.
    List(LumpName)->OnDeleteAccount();
    EXPECT_EQ(lump->Caption(), u"Lump Sum (None)"_s);
    EXPECT_EQ(frame.ActiveEditor()->AccountID(), 0);
}

TEST_F(OtherAccountsFrame, ChoosingAnAccountHidesTheSideFund)
{
    int first = 0;
    int second = 0;
    OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), u"Annuity"_s, first);
    OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), u"Rent"_s, second);
    TframeOtherActs& frame = Open();
    EXPECT_TRUE(FSideFund->isVisibleTo(&frame));
    EXPECT_EQ(frame.ActiveEditor(), nullptr);
    EXPECT_EQ(Group(KnownName)->Caption(), u"Known Income (2)"_s);
    EXPECT_TRUE(Group(KnownName)->Expanded());

    List(KnownName)->SetFocusedActID(second);
    Pick(KnownName, second);
    EXPECT_FALSE(FSideFund->isVisibleTo(&frame));
    ASSERT_NE(frame.ActiveEditor(), nullptr);
    EXPECT_TRUE(frame.ActiveEditor()->isVisibleTo(&frame));
    EXPECT_EQ(frame.ActiveEditor()->AccountID(), second);
    EXPECT_EQ(frame.ActiveEditor()->GetActNameEditor()->text(), u"Rent"_s);

    // A rename reaches the list.
    Rename(frame.ActiveEditor()->GetActNameEditor(), u"Rental Income"_s);
    EXPECT_TRUE(ListNames(KnownName).contains(u"Rental Income"_s)) << ListNames(KnownName).join(u',').toStdString();
    // And one typed into the list reaches the editor and the database.
    ASSERT_TRUE(List(KnownName)->RenameFocused(u" Annuity Income "_s));
    EXPECT_EQ(frame.ActiveEditor()->GetActNameEditor()->text(), u"Annuity Income"_s);
    EXPECT_EQ(Stored(u"KnownIncomeInfo"_s, u"KnownIncome_Id"_s, second, u"Knownsavigns_Name"_s), u"Annuity Income"_s);
    // A name another kind's account bears is refused by the editor.
    int lump = 0;
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"House Sale"_s, lump);
    EXPECT_FALSE(List(KnownName)->RenameFocused(u"House Sale"_s));
    EXPECT_EQ(Stored(u"KnownIncomeInfo"_s, u"KnownIncome_Id"_s, second, u"Knownsavigns_Name"_s), u"Annuity Income"_s);

    // The side fund again, from its group's item.
    frame.findChild<QToolButton*>(u"nbiSideFund"_s)->click();
    EXPECT_TRUE(FSideFund->isVisibleTo(&frame));
    EXPECT_EQ(frame.ActiveEditor(), nullptr);
}

TEST_F(OtherAccountsFrame, LeavingTheTabAndComingBackKeepsTheActiveEditor)
{
    int id = 0;
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"House Sale"_s, id);
    TframeOtherActs& frame = Open();
    Pick(LumpName, id);
    TframeBaseCFE* editor = frame.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    frame.SetAllowUpdating(false);
    EXPECT_FALSE(editor->AllowUpdating());
    // Changed elsewhere while the tab was hidden.
    Calcs().LumpSumActs().Items(0)->SetDistValue(Currency(75000));
    frame.SetAllowUpdating(true);
    frame.ActivatePage();
    frame.UpdateControls();
    EXPECT_EQ(frame.ActiveEditor(), editor);
    EXPECT_TRUE(editor->isVisibleTo(&frame));
    EXPECT_TRUE(editor->AllowUpdating());
    frame.LoadActiveAct();
    EXPECT_EQ(editor->findChild<TCurrencyEdit*>(u"curDistValue"_s)->Value(), 75000);
}

TEST_F(OtherAccountsFrame, AdvancedModeHasNoSideFundAndShowsAnEditor)
{
    int id = 0;
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"House Sale"_s, id);
    TframeOtherActs& frame = Open(true, true);
    EXPECT_EQ(frame.SideFund(), nullptr);
    EXPECT_EQ(frame.findChild<TNavPaneGroup*>(u"nbgSideFund"_s), nullptr);
    // The first kind with accounts shows.
    ASSERT_NE(frame.ActiveEditor(), nullptr);
    EXPECT_EQ(frame.ActiveEditor()->EditorClass(), &TframeRetireLumpSum::Class());
    EXPECT_EQ(frame.ActiveEditor()->EditorMode(), aemAdvanced);
    EXPECT_EQ(frame.property("HelpContext").toInt(), 48500);
}

TEST_F(OtherAccountsFrame, SavingsSolutionsGoToTheEditorOfTheAccountsKind)
{
    int id = 0;
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"House Sale"_s, id);
    TframeOtherActs& frame = Open();
    Pick(LumpName, id);
    // A lump sum's editor keeps the base's refusal; a name of no kind
    // reaches no editor.
    EXPECT_NO_THROW(frame.AssignToEditors(true, {}, u"TSavingsAct_3"_s));
    EXPECT_THROW(frame.AssignToEditors(true, {}, u"TLumpSumAct_%1"_s.arg(id)), Exception);
}

// Pictures of each editor with a filled account, the frame in a 1366 x 768
// window as the Duruz Edi window's tab (build-test/artifacts/gap-accounts/,
// copied to docs/screenshots by scripts/gap-accounts-screenshots.sh).
TEST_F(OtherAccountsFrame, PicturesOfTheEditors)
{
    int rent = 0;
    OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), u"Rental Income"_s, rent);
    TKnownIncomeAct* income = Calcs().KnownIncomeActs().Items(0);
    income->SetOwner(raoBoth);
    income->SetPayValue(Currency(1850));
    income->SetGrowthPreRetire(2.5);
    income->SetStartingMethod(kisToday);
    income->SetEndingMethod(kieYears);
    income->SetEndingValue(20);
    income->SetReduceEvent(kireFristDeath);
    income->SetReducePercent(50);
    OtherActs().UpdateKnownIncomeAct(*income);
    int other = 0;
    OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), u"Consulting"_s, other);
    int brokerage = 0;
    OtherActs().AddSavingsAct(0, Calcs().SavingsActs(), u"Brokerage"_s, brokerage);
    Calcs().SavingsActs().Items(0)->SetBalance(Currency(185000));
    OtherActs().UpdateFullSavingsAct(*Calcs().SavingsActs().Items(0));
    int sale = 0;
    OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), u"Sale of Lake House"_s, sale);
    TLumpSumAct* lump = Calcs().LumpSumActs().Items(0);
    lump->SetDistMethod(lsdmDeposit);
    lump->SetDistActUniqueName(Calcs().SavingsActs().Items(0)->GetUniqueName());
    lump->SetTrigger(lstDate);
    lump->SetTriggerValue(EncodeDate(2034, 6, 15));
    lump->SetDistValue(Currency(240000));
    lump->SetGrowth(3);
    lump->SetMovePreRetireEventToStart(true);
    OtherActs().UpdateLumpSumAct(*lump);

    // The program's caption looks, as the running program has them.
    TLayoutLAFOwner looks;
    TframeOtherActs& frame = Open();
    const QString dir = QDir::currentPath() + u"/artifacts/gap-accounts"_s;
    QDir().mkpath(dir);
    const struct
    {
        QString Kind;
        int ID;
        QString File;
    } shots[] = {
        {KnownName, rent, u"gap-accounts-knownincome"_s},
        {LumpName, sale, u"gap-accounts-lumpsum"_s},
    };
    for (const auto& shot : shots)
    {
        Pick(shot.Kind, shot.ID);
        QTest::qWait(120);
        ASSERT_NE(frame.ActiveEditor(), nullptr);
        // Nothing of the editor is cut off at this size.
        EXPECT_LE(frame.ActiveEditor()->minimumSizeHint().width(), 1366 - 300) << shot.File.toStdString();
        EXPECT_TRUE(FWindow.grab().save(dir + u"/"_s + shot.File + u"-1366x768.png"_s)) << shot.File.toStdString();
    }
    FFrame.reset();
}

TEST_F(OtherAccountsFrame, ComingBackReloadsTheSavingsAccountShown)
{
    int id = 0;
    OtherActs().AddSavingsAct(0, Calcs().SavingsActs(), u"Brokerage"_s, id);
    TframeOtherActs& frame = Open();
    EXPECT_EQ(Group(SavingsName)->Caption(), u"Retirement Investments (1)"_s);
    Pick(SavingsName, id);
    TframeBaseCFE* editor = frame.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditorClass()->ClassName, SavingsName);
    frame.SetAllowUpdating(false);
    // A savings solution applied on another page changed the balance.
    Calcs().SavingsActs().Items(0)->SetBalance(Currency(125000));
    frame.SetAllowUpdating(true);
    frame.ActivatePage();
    frame.UpdateControls();
    EXPECT_EQ(frame.ActiveEditor(), editor);
    EXPECT_TRUE(editor->isVisibleTo(&frame));
    EXPECT_EQ(editor->findChild<TCurrencyEdit*>(u"curBalance"_s)->Value(), 125000);
}
