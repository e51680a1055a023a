// The accumulation grids on screen: a forty-year savings account's rows and
// footer as the engine projected them, the fund tabs of a TSP account in
// the mix of funds, tabs kept and freed when the accounts change, the
// display options read from and stored in the settings, the export of the
// grid with its transfers, and a picture of the single-account window.
#include "gap/ui/input/RetireActAccumulation.h"

#include "gap/tests/AccumTestSupport.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/ui/EditHelpers.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "federal/TSPAccount.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/FundTypes.h"
#include "plans/contrib/TSPFunds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test builds accounts in a small household, gives them to a grid, frame or window, and
// checks the view's model, footer, columns and tabs against the engine's own records or fixed
// texts. Values flow one way, from an account through its frame and levels to a model per level.
// The display options also flow back, from the controls into the pension settings. Settings, the
// debug switch and the life-cycle funds are shared by the whole process, so they are set before a
// widget is built and reset afterwards. A frame or set of grids used alone must also be made
// active before it has rows.
class AccumGrids : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from no settings at all, since an earlier test may have left some. The class must
        // be registered before the load, as PensionConfig() dereferences what it finds under this
        // name without a check.
        FreeConfig();
        RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        SetDebugSwitch(false);
    }
    void TearDown() override
    {
        SetDebugSwitch(false);
        FreeConfig();
    }
    static TPensionConfig& PensionConfig() { return *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s); }
    static TMemIniFile& Ini() { return *GetConfig()->INIFile(); }

    // The callers pass the list as a temporary, so it is gone once UpdateDisplay returns, and the
    // grids must not hold on to it. The accounts outlive it: the same ones go into a second list
    // later.
    std::unique_ptr<TRetireAccounts> Accounts(std::initializer_list<TRetireAccount*> aAccounts)
    {
        auto list = std::make_unique<TRetireAccounts>(&Home.Calcs->ActMgr());
        for (TRetireAccount* act : aAccounts)
            list->AddAct(act);
        return list;
    }

    // Built before SetUp and destroyed after TearDown, so it exists while no settings are
    // registered. It also outlives the windows, which are locals of the test bodies and point at
    // its accounts.
    TAccumHousehold Home;
};

}   // namespace

// The grid an adviser reads: one line a deposit, each the engine's record,
// and the footer adding up the deposits.
TEST_F(AccumGrids, TheWindowShowsTheEnginesRecordsOfTheAccount)
{
    TSavingsAct& act = Home.AddSavings(u"Brokerage IRA"_s, Currency(25000), 6, 500);
    // The constructor alone switches the stored value type to itemized, before any account is
    // given. That is why the rows below are compared with ItemizedValues and not with the annual
    // ones.
    TfrmActAccumGrid window(nullptr, *Home.Calcs);
    EXPECT_EQ(PensionConfig().AccumPreRetireValueType(), aprvtItemized) << "the window shows deposits";
    window.UpdateAct(&act);
    ASSERT_EQ(window.Grids()->AccountCount(), 1);
    TAccumGridView* grid = window.Grids()->Frame(0)->Level(0);
    const TPreRetireBalances& items = act.PreRetireValues().ItemizedValues();
    ASSERT_EQ(grid->Model()->rowCount(), items.Count());
    Currency deposits;
    for (int r = 0; r < items.Count(); ++r)
    {
        // Whole dollars with negatives in parentheses, because the debug switch is off and cents
        // are shown only with it on.
        EXPECT_EQ(grid->Model()->index(r, accTotalBalance).data().toString(),
                  FormatFloat(u"$,0;($,0)"_s, items.Items(r)->TotalBalance().ToDouble()))
            << r;
        deposits += items.Items(r)->EEContrib();
    }
    // The footer rounds once, after adding the exact amounts. Three deposits of $0.40 would give
    // $1 here, while adding the rounded rows would give $0.
    EXPECT_EQ(grid->FooterText(accContrib), FormatFloat(u"$,0"_s, deposits.ToDouble()));
    EXPECT_EQ(window.Grids()->Grids()->tabText(0), u"Brokerage IRA"_s);
    EXPECT_EQ(window.windowTitle(), u"Account Accumulation Values"_s);
    // A savings account shows its deposits and one balance.
    QTreeView* view = grid->View();
    EXPECT_FALSE(view->isColumnHidden(accContrib));
    EXPECT_FALSE(view->isColumnHidden(accTotalBalance));
    EXPECT_TRUE(view->isColumnHidden(accROR));
    EXPECT_TRUE(view->isColumnHidden(accEEBalance)) << "detail balances are off";
}

// Activity and account are independent: the frame keeps its account while inactive, so turning it
// on fills the rows without another SetAccount. A frame used alone starts with annual values,
// hence the count from AnnualValues.
TEST_F(AccumGrids, AnInactiveGridIsEmptyEvenWithItsAccount)
{
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(5000), 5, 100);
    TframeRetireActAccumulation frame(nullptr);
    frame.SetAccount(&act);
    EXPECT_EQ(frame.Level(0)->Model()->rowCount(), 0);
    frame.SetGridActive(true);
    EXPECT_EQ(frame.Level(0)->Model()->rowCount(), act.PreRetireValues().AnnualValues().Count());
    frame.SetGridActive(false);
    EXPECT_EQ(frame.Level(0)->Model()->rowCount(), 0);
}

// A TSP account in the mix of funds: its own tab, then one per fund with
// itemized rows (an empty fund gets none), all active together.
TEST_F(AccumGrids, AMixedTSPAccountGetsATabPerFundWithValues)
{
    // Fund types and life-cycle funds must be in place before the accounts are built and before
    // TSPLifeCycleFunds() is read below.
    RegisterPlanFundTypes();
    InstallTSPLifeCycleFunds();
    // The two accounts refer to each other: the Roth one comes first because the other takes its
    // address, and the link back is set afterwards.
    TTSPRothAccount roth(Home.Calcs->Client());
    TTSPAccount tsp(Home.Calcs->Client(), &roth);
    roth.SetTSPAct(&tsp);
    tsp.SetName(u"Thrift"_s);
    tsp.SetFundID(2);
    const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
    TTSPMixedAlloc* l2050 = tsp.MixedAllocs().Add(funds.GetDefault(1987), Currency(1000), Currency(10));
    tsp.MixedAllocs().Add(funds.GetDefault(1999), Currency(0), Currency(0));   // no rows
    ASSERT_NE(l2050, nullptr);
    // Every amount differs, so a shown figure tells which list it came from: 1,000 itemized and
    // 1,100 annual for the fund, 400 itemized for the custom mix, 1,500 annual for the account as
    // a whole.
    l2050->PreRetireValues().ItemizedValues().Add(EncodeDate(2026, 6, 30), Currency(1000));
    l2050->PreRetireValues().AnnualValues().Add(EncodeDate(2026, 12, 31), Currency(1100));
    tsp.FundPreRetireValues().ItemizedValues().Add(EncodeDate(2026, 6, 30), Currency(400));
    tsp.PreRetireValues().AnnualValues().Add(EncodeDate(2026, 12, 31), Currency(1500));

    TframeRetireActAccumulation frame(nullptr);
    frame.SetAccount(&tsp);
    // Three levels: the account, the fund with a row, and the custom mix. The second allocation
    // was added without itemized rows and so brings no tab.
    ASSERT_EQ(frame.LevelCount(), 3);
    EXPECT_EQ(frame.Levels()->tabText(0), tsp.Name() + u" Account"_s);
    // The expected text is read from the same fund table, so the test holds if the fund is
    // renamed.
    EXPECT_EQ(frame.Levels()->tabText(1), funds.GetDefault(1987)->Name());
    EXPECT_EQ(frame.Levels()->tabText(2), u"Custom GFCSI"_s);
    EXPECT_FALSE(frame.Levels()->tabBar()->isHidden());
    frame.SetGridActive(true);
    EXPECT_EQ(frame.Level(0)->Model()->rowCount(), 1);
    EXPECT_EQ(frame.Level(1)->Model()->index(0, accTotalBalance).data().toString(), u"$1,100"_s);
    // One call changes every level. The custom mix has only an itemized row, so its $400 can
    // appear only after this switch, whereas level 1 showed its annual $1,100 before it.
    frame.SetValueType(aprvtItemized);
    EXPECT_EQ(frame.Level(2)->Model()->index(0, accTotalBalance).data().toString(), u"$400"_s);

    // Another account takes the fund tabs away.
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(5000), 5, 100);
    frame.SetAccount(&act);
    EXPECT_EQ(frame.LevelCount(), 1);
    EXPECT_TRUE(frame.Levels()->tabBar()->isHidden());
    EXPECT_EQ(frame.TSPDSs().Count(), 0);
    frame.SetAccount(nullptr);
    // The installed funds are global and TearDown leaves them alone, so they are taken out here.
    // The reference in funds must not be used after this.
    SetTSPLifeCycleFunds(nullptr);
}

// Five accounts, then three: the first three tabs stay (with the new
// names), the last two go, and the tab in front moves to the last one left.
TEST_F(AccumGrids, FewerAccountsKeepTheFirstTabsAndFreeTheRest)
{
    std::vector<TSavingsAct*> acts;
    for (int i = 0; i < 5; ++i)
        acts.push_back(&Home.AddSavings(u"Account %1"_s.arg(i), Currency(1000 * (i + 1)), 4, 50));
    // Footnote groups are numbered by tab position, so this note belongs to lgFootnote1 for as
    // long as the account sits in the second tab.
    acts[1]->SetFootnote(u"Held at the credit union."_s);
    TfrmRetireAccumGrids grids(nullptr);
    grids.UpdateDisplay(*Accounts({acts[0], acts[1], acts[2], acts[3], acts[4]}));
    ASSERT_EQ(grids.AccountCount(), 5);
    EXPECT_FALSE(grids.findChild<QWidget*>(u"lgFootnote1"_s)->isHidden());
    EXPECT_TRUE(grids.findChild<QWidget*>(u"lgFootnote0"_s)->isHidden());
    EXPECT_EQ(grids.findChild<QLabel*>(u"lliFootnote1"_s)->text(), u"Held at the credit union."_s);
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << grids.Frame(i)->objectName();
    EXPECT_EQ(names.join(u','), u"frameRetireActAccumulation0,frameRetireActAccumulation1,"
                                "frameRetireActAccumulation2,frameRetireActAccumulation3,"
                                "frameRetireActAccumulation4"_s);
    grids.Grids()->setCurrentIndex(4);
    TframeRetireActAccumulation* first = grids.Frame(0);

    // The order is reversed as well as shortened, so a reused tab must take on a new account and
    // name: tab 0 goes from Account 0 to Account 4.
    grids.UpdateDisplay(*Accounts({acts[4], acts[3], acts[2]}));
    ASSERT_EQ(grids.AccountCount(), 3);
    EXPECT_EQ(grids.Grids()->count(), 3);
    EXPECT_EQ(grids.Frame(0), first) << "the tab is reused";
    EXPECT_EQ(grids.Frame(0)->Account(), acts[4]);
    EXPECT_EQ(grids.Grids()->tabText(0), u"Account 4"_s);
    // Tab 4 was in front and is gone; of the tabs 0 to 2 that remain, the last is 2.
    EXPECT_EQ(grids.Grids()->currentIndex(), 2);
    // The second tab now holds acts[3], which has no footnote, so the group hides although acts[1]
    // still has its text.
    EXPECT_TRUE(grids.findChild<QWidget*>(u"lgFootnote1"_s)->isHidden());
    // No event loop has run since the update, so the surplus frame must already be out of the
    // window when UpdateDisplay returns; a deletion merely scheduled for later would still be
    // found.
    EXPECT_EQ(grids.findChild<QWidget*>(u"frameRetireActAccumulation4"_s), nullptr);
    grids.ClearAccounts();
    EXPECT_EQ(grids.AccountCount(), 0);
    EXPECT_EQ(grids.Grids()->count(), 0);
}

TEST_F(AccumGrids, TheOptionsComeFromTheSettingsAndAreStoredWhenChanged)
{
    // All the settings are written before the grids are built, because the checks below expect the
    // controls to show them from the start.
    PensionConfig().SetShowDetailAccum(true);
    PensionConfig().SetAccumPreRetireValueType(aprvtAnnualized);
    Ini().WriteInteger(u"ExportData"_s, u"AfterExportData"_s, 7);
    Ini().WriteBool(u"TfrmRetireAccumGrids"_s, u"chkShowDecimals"_s, true);
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(1234.56), 0, 0);
    TfrmRetireAccumGrids grids(nullptr);
    grids.resize(1000, 600);
    grids.show();
    EXPECT_EQ(grids.findChild<QComboBox*>(u"icbAfterExportFileAction"_s)->currentText(), u"None"_s);
    EXPECT_TRUE(grids.findChild<QCheckBox*>(u"lcbShowDetailBalances"_s)->isChecked());
    EXPECT_TRUE(grids.findChild<QWidget*>(u"lgDebug"_s)->isHidden());
    auto* itemized = grids.findChild<QRadioButton*>(u"lrbItemizedValues"_s);
    auto* warning = grids.findChild<QWidget*>(u"lgWarning"_s);
    EXPECT_TRUE(warning->isHidden());
    // Outside debug mode: no decimals check and no cents, whatever is stored.
    EXPECT_TRUE(grids.findChild<QCheckBox*>(u"lcbShowDecimals"_s)->isHidden());
    grids.UpdateDisplay(*Accounts({&act}));
    grids.SetGridsActive(true);
    TAccumGridView* grid = grids.Frame(0)->Level(0);
    // The 1234.56 tells the cases apart: $1,234.56 would mean cents are on, $1,234 that they are
    // cut off, and $1,235 that the amount is rounded.
    EXPECT_EQ(grid->Model()->index(0, accTotalBalance).data().toString(), u"$1,235"_s);
    EXPECT_FALSE(grid->View()->isColumnHidden(accBalance)) << "detail balances are on";

    // click() acts as a user's click does and sends clicked as well as toggled. From this one
    // action the setting, the warning and the frame's value type must all follow.
    itemized->click();
    EXPECT_TRUE(itemized->isChecked());
    EXPECT_EQ(PensionConfig().AccumPreRetireValueType(), aprvtItemized);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(grids.Frame(0)->ValueType(), aprvtItemized);
    grids.findChild<QCheckBox*>(u"lcbShowDetailBalances"_s)->click();
    EXPECT_FALSE(PensionConfig().ShowDetailAccum());
    EXPECT_TRUE(grid->View()->isColumnHidden(accBalance));

    // Not kept for a window that does not persist them.
    grids.SetPersistSettings(false);
    // The box goes from checked to unchecked, which was stored, and back to checked, which is not.
    // The column reappears while the setting stays false, so display and storage are separate
    // steps.
    grids.findChild<QCheckBox*>(u"lcbShowDetailBalances"_s)->click();
    EXPECT_FALSE(PensionConfig().ShowDetailAccum());
    EXPECT_FALSE(grid->View()->isColumnHidden(accBalance));
}

TEST_F(AccumGrids, InDebugModeTheStoredDecimalsShowCents)
{
    // Set before the grids are built, which is what makes the decimals box available and the
    // stored choice count.
    SetDebugSwitch(true);
    Ini().WriteBool(u"TfrmRetireAccumGrids"_s, u"chkShowDecimals"_s, true);
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(1234.56), 0, 0);
    TfrmRetireAccumGrids grids(nullptr);
    grids.UpdateDisplay(*Accounts({&act}));
    grids.SetGridsActive(true);
    EXPECT_FALSE(grids.findChild<QCheckBox*>(u"lcbShowDecimals"_s)->isHidden());
    EXPECT_EQ(grids.Frame(0)->Level(0)->Model()->index(0, accTotalBalance).data().toString(), u"$1,234.56"_s);
    EXPECT_EQ(grids.Frame(0)->Level(0)->FooterText(accContrib), u"$0.00"_s);
}

// The export writes the grid's shown columns and, below a row, its
// transfers.
TEST_F(AccumGrids, TheExportWritesTheRowsAndTheirTransfers)
{
    TSavingsAct& act = Home.AddSavings(u"IRA"_s, Currency(5000), 0, 0);
    TSavingsAct& other = Home.AddSavings(u"Roth IRA"_s, Currency(0), 0, 0);
    // Attached to the first annual row before the frame reads the account, so that the row has a
    // transfer beneath it.
    act.PreRetireValues().AnnualValues().Items(0)->Txs().AddDeposit(&act, &other, Currency(), Currency(750),
                                                                     EncodeDate(2026, 9, 30));
    TframeRetireActAccumulation frame(nullptr);
    frame.SetAccount(&act);
    frame.SetGridActive(true);
    // The export leaves out hidden columns, so their visibility has to be settled first; otherwise
    // ROR could turn up in the header.
    frame.UpdateColumns();
    QTemporaryDir dir;
    // The name is given without an extension, and with this choice of format the exporter adds
    // .txt and separates the columns by tabs.
    const QString file = ExportGridToChosenFile(frame.Level(0)->View(), dir.filePath(u"Accum"_s), 3);
    ASSERT_EQ(file, dir.filePath(u"Accum.txt"_s));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(u"Date\t"_s)) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(u"ROR"_s)) << "hidden columns are not written";
    EXPECT_TRUE(lines[1].contains(u"$5,000"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(u"Deposit to Roth IRA"_s)) << lines[2].toStdString();
}

// The window an adviser opens from the savings editor, on a forty-year
// account, with the display options out.
TEST_F(AccumGrids, PictureOfTheAccumulationWindow)
{
    TSavingsAct& act = Home.AddSavings(u"Brokerage IRA"_s, Currency(48250), 6.5, 650);
    TSavingsAct& other = Home.AddSavings(u"Roth IRA"_s, Currency(12000), 6.5, 0);
    // A transfer in June 2027, in the deposit's row and in its year's.
    act.PreRetireValues().ItemizedValues().Items(13)->Txs().AddDeposit(&act, &other, Currency(), Currency(2500),
                                                                        EncodeDate(2027, 6, 30));
    act.PreRetireValues().AnnualValues().Items(1)->Txs().AddDeposit(&act, &other, Currency(), Currency(2500),
                                                                     EncodeDate(2027, 6, 30));
    QWidget host;
    host.resize(1366, 768);
    // Declared after its parent so that it is destroyed first; the other way round, the host would
    // try to delete an object on the stack.
    TfrmActAccumGrid window(&host, *Home.Calcs);
    // Turns the window into a plain child of the host. As a window of its own it would neither
    // appear with host.show() nor be part of the host's grab.
    window.setWindowFlags(Qt::Widget);
    window.setGeometry(0, 0, 1366, 768);
    window.UpdateAct(&act);
    window.findChild<QWidget*>(u"btnDisplayOptions"_s)->setProperty("checked", true);
    host.show();
    // Lets the event loop run so that layout and painting are done before the row is opened and
    // the picture taken.
    QTest::qWait(60);
    // The row of the transfer open.
    TAccumGridView* grid = window.Grids()->Frame(0)->Level(0);
    // Row 13 is the itemized record given the transfer above, so the two indexes must change
    // together.
    const QModelIndex transferRow = grid->Model()->index(13, 0);
    ASSERT_EQ(grid->Model()->rowCount(transferRow), 1);
    grid->View()->expand(transferRow);
    QTest::qWait(60);
    EXPECT_TRUE(window.Grids()->DisplayOptions()->isVisible());
    const QString dir = QDir::currentPath() + u"/artifacts/gap-accounts"_s;
    // save() does not create folders and would return false without this one. The path depends on
    // the directory the test is started from.
    QDir().mkpath(dir);
    EXPECT_TRUE(host.grab().save(dir + u"/gap-accounts-accumulation-1366x768.png"_s));
}
