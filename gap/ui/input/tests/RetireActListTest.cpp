// The account list on screen over the case's savings accounts: the empty
// list, the focus after each load and its one notice, delete after the
// agent confirms, renames the list refuses or hands to the host, the
// footer of totals, and the savings list's own settings.
#include "gap/ui/input/RetireActList.h"

#include "gap/tests/AccumTestSupport.h"

#include "core/types/IniFiles.h"
#include "gap/AccountEditors.h"
#include "tests/support/ScriptedUi.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wires the list to recording callbacks over an in-memory household and drives it through its
// public methods and through child widgets found by object name. Accounts go into the household
// first; Open then builds the list and does the first load, and a test that adds an account later
// loads again. Message boxes end up in the scripted UI, which keeps errors as "caption|text" and
// answers questions from Answers. The host is played by lambdas that count focus notices and log
// deletes and renames, with StoreRenames deciding whether a rename counts as stored.
class ActList : public ::testing::Test
{
protected:
    // SetUi hands back the UI it replaces. TearDown needs it, because FUi dies with the fixture
    // and must not stay installed.
    void SetUp() override { FOld = SetUi(&FUi); }
    void TearDown() override { SetUi(FOld); }

    int Add(const QString& aName, double aBalance = 1000)
    {
        return Home.AddSavings(aName, Currency(aBalance), 0, 0).GetActID();
    }
    // The list as the host makes it.
    TframeRetireActList& Open()
    {
        List = std::make_unique<TframeRetireActList>(nullptr, *Acts);
        // The callbacks are set before the first load so that its focus notice is counted;
        // FocusNotices is therefore already 1 when Open returns.
        List->OnFocusedAccountChanged = [this] { ++FocusNotices; };
        List->OnDeleteAccount = [this] { Deleted << List->FocusedActID(); };
        List->OnRenameAccount = [this](int aID, const QString& aName) {
            Renamed << u"%1=%2"_s.arg(aID).arg(aName);
            return StoreRenames;
        };
        List->resize(260, 300);
        List->LoadAccounts(-1);
        return *List;
    }
    // The name is in column 1, and the row counts in the order shown, which is by name and not by
    // order of adding.
    QString NameShown(int aRow) const { return List->Grid()->model()->index(aRow, 1).data().toString(); }

    TScriptedUi FUi;
    IUi* FOld = nullptr;
    // Keep this order: Acts is built from Home and List from Acts, and members are destroyed in
    // reverse, so the list goes before the accounts it works on.
    TAccumHousehold Home;
    std::unique_ptr<TEditorActs> Acts = EditorActsOf(Home.Calcs->SavingsActs());
    std::unique_ptr<TframeRetireActList> List;
    int FocusNotices = 0;
    QList<int> Deleted;
    QStringList Renamed;
    bool StoreRenames = true;
};

}   // namespace

TEST_F(ActList, AnEmptyListSaysHowToAddAndFocusesNothing)
{
    TframeRetireActList& list = Open();
    // An id of 0 stands for no focused account.
    EXPECT_EQ(list.FocusedActID(), 0);
    EXPECT_FALSE(list.HasData());
    EXPECT_FALSE(list.findChild<QPushButton*>(u"btnDelete"_s)->isEnabled());
    EXPECT_FALSE(list.findChild<QLabel*>(u"lblNoData"_s)->isHidden());
    EXPECT_TRUE(list.findChild<QLabel*>(u"lblNoData"_s)->text().startsWith(u"There are no accounts."_s));
    EXPECT_EQ(FocusNotices, 1) << "one notice once the load is over";
    EXPECT_TRUE(list.findChild<QWidget*>(u"btnConfig"_s)->isHidden()) << "no menu items, no button";
    // Delete without an account says why and deletes nothing.
    list.DeleteFocused();
    EXPECT_EQ(FUi.Errors, QStringList{u"Delete Account|There is no account to delete. Choose the account in the list "
                                      "first."_s});
    EXPECT_TRUE(Deleted.isEmpty());
}

TEST_F(ActList, EachLoadFocusesTheAskedThePreviousOrTheFirstAccountByName)
{
    // Added in reverse alphabetical order, so that the first by name and the first added are
    // different accounts.
    const int roth = Add(u"Roth IRA"_s);
    const int brokerage = Add(u"Brokerage"_s);
    TframeRetireActList& list = Open();
    EXPECT_EQ(list.FocusedActID(), brokerage) << "the first by name";
    EXPECT_EQ(NameShown(0), u"Brokerage"_s);
    EXPECT_TRUE(list.findChild<QLabel*>(u"lblNoData"_s)->isHidden());
    EXPECT_TRUE(list.findChild<QPushButton*>(u"btnDelete"_s)->isEnabled());
    EXPECT_EQ(list.LoadAccounts(roth), roth);
    EXPECT_EQ(list.LoadAccounts(-1), roth) << "the previous focus stays";
    const int added = Add(u"Annuity"_s);
    EXPECT_EQ(list.LoadAccounts(added), added);
    // Removed without telling the list. Its previous focus no longer exists and 99999 was never
    // given out, so both earlier choices fail at the next load.
    Home.Calcs->SavingsActs().DeleteActID(added);
    EXPECT_EQ(list.LoadAccounts(99999), brokerage) << "neither asked nor previous: the first by name";
    // Open's load is the first and the four LoadAccounts calls make five. The call with -1 counts
    // too, although the focus stayed on the same account.
    EXPECT_EQ(FocusNotices, 5) << "one notice per load";
    // A change of the focus by the agent is told at once.
    list.SetFocusedActID(roth);
    EXPECT_EQ(FocusNotices, 6);
    list.FocusFirstAct();
    // Roth IRA was added first and so leads the list's own order, while Brokerage leads the order
    // by name.
    EXPECT_EQ(list.FocusedActID(), roth) << "the first in the list's own order";
    // Entering the list tells the host.
    int activations = 0;
    list.OnActivate = [&activations] { ++activations; };
    // The list is never shown here, so the focus event is sent to the grid directly instead of
    // relying on the window system.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(list.Grid(), &focusIn);
    EXPECT_EQ(activations, 1);
}

TEST_F(ActList, DeleteAsksFirstAndTheOnlyAccountMayGo)
{
    const int roth = Add(u"Roth IRA"_s);
    TframeRetireActList& list = Open();
    // The answer has to be in place before the click, because the question is asked and answered
    // while the click is handled.
    FUi.Answers = {mrCancel};
    list.findChild<QPushButton*>(u"btnDelete"_s)->click();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, u"Delete Account?"_s);
    EXPECT_EQ(FUi.Questions[0].Text, u"Do you want to delete \"Roth IRA\"?"_s);
    EXPECT_EQ(FUi.Questions[0].Buttons, mbOKCancel);
    EXPECT_TRUE(Deleted.isEmpty());
    // The host's lambda only logs the id, so the account is still there and focused for the second
    // try.
    FUi.Answers = {mrOk};
    list.findChild<QPushButton*>(u"btnDelete"_s)->click();
    EXPECT_EQ(Deleted, QList<int>{roth});
}

TEST_F(ActList, ARenameIsCheckedBeforeTheHostStoresIt)
{
    const int roth = Add(u"Roth IRA"_s);
    Add(u"Brokerage"_s);
    TframeRetireActList& list = Open();
    list.SetFocusedActID(roth);
    struct TCase
    {
        QString Typed;
        bool Stored;
        QString Error;
    };
    // An empty Error means that no message box may appear at all. "brokerage" differs from the
    // taken name in letter case alone, and the last name comes with blanks to be trimmed.
    const TCase cases[] = {
        {u"   "_s, false, u"Rename Account|Account name must have at least one character"_s},
        {u"brokerage"_s, false, u"Rename Account|Account name already in use."_s},
        {u" Roth 403(b) "_s, true, {}},
    };
    for (const TCase& c : cases)
    {
        FUi.Errors.clear();
        Renamed.clear();
        EXPECT_EQ(list.RenameFocused(c.Typed), c.Stored) << c.Typed.toStdString();
        EXPECT_EQ(FUi.Errors.join(u'/'), c.Error) << c.Typed.toStdString();
        EXPECT_EQ(Renamed.size(), c.Stored ? 1 : 0) << "a refused name never reaches the host";
    }
    // The log was cleared for each case, so it holds just the last one, and the host got the name
    // already trimmed.
    EXPECT_EQ(Renamed, QStringList{u"%1=Roth 403(b)"_s.arg(roth)});
    EXPECT_EQ(NameShown(1), u"Roth 403(b)"_s);
    // A store that fails leaves the stored name shown.
    StoreRenames = false;
    // The name passes the list's own checks, so the false result comes from the host's answer
    // alone.
    EXPECT_FALSE(list.RenameFocused(u"Roth 457(b)"_s));
    EXPECT_EQ(NameShown(1), u"Roth 403(b)"_s);
    // The host's own renames.
    list.RenameAccount(roth, u"Roth IRA"_s);
    EXPECT_EQ(NameShown(1), u"Roth IRA"_s);
    // An id the list does not know changes no row.
    list.RenameAccount(424242, u"Nobody"_s);
    EXPECT_EQ(NameShown(0), u"Brokerage"_s);
}

TEST_F(ActList, TheSavingsFooterShowsTheTotalsAndTheListKeepsItsSettings)
{
    Add(u"Roth IRA"_s, 1500);
    Add(u"Brokerage"_s, 2500);
    TframeRetireActList& list = Open();
    list.UpdateFooter();
    EXPECT_FALSE(list.Footer()->isHidden());
    QStringList shown;
    // Labels are matched by text, so their position in the footer may change. The total is 1500 +
    // 2500 = 4000.
    for (QLabel* label : list.Footer()->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            shown << label->text();
    EXPECT_TRUE(shown.contains(u"Current Total Balance:"_s)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"$4,000"_s)) << shown.join(u'|').toStdString();

    Home.Calcs->SavingsActs().SetFooterType(0, 3);
    TMemIniFile ini;
    list.SaveConfig(ini);
    // A footer type set as 3 is written as 2. The default of -1 tells a missing key from a stored
    // value.
    EXPECT_EQ(ini.ReadInteger(u"TSavingsActs"_s, u"FooterType"_s, -1), 2);
    Home.Calcs->SavingsActs().SetFooterType(0, 1);
    list.LoadConfig(ini);
    EXPECT_EQ(Home.Calcs->SavingsActs().FooterType(), 2);
}
