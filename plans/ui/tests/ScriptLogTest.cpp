// The script log window: how a message text is split, the details table's
// columns, the batching of messages on a test clock, the record limit and
// the details pane.
#include "plans/ui/ScriptLog.h"

#include "core/UiMessages.h"
#include "core/types/Clock.h"
#include "scripting/ScriptedFunctions.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------- message text

struct TMessageCase
{
    const char* Text;
    const char* Caption;
    const char* Data;
    TLogDataType Type;
};

TEST(ScriptLogMessage, SplitsCaptionDetailsAndMark)
{
    const TMessageCase cases[] = {
        {"just text", "just text", "just text", TLogDataType::dtString},
        {"Total:", "Total", "", TLogDataType::dtString},
        {"Rate:0.05", "Rate", "0.05", TLogDataType::dtString},
        {"Time:10:30", "Time", "10:30", TLogDataType::dtString},
        {"Table|G:A\tB", "Table", "A\tB", TLogDataType::dtGrid},
        {"Table|g:A", "Table", "A", TLogDataType::dtGrid},
        {"Table|X:A", "Table", "A", TLogDataType::dtString},
        {"Table|GG:A", "Table", "A", TLogDataType::dtString},
        {"|G:A", "|G", "A", TLogDataType::dtString},
        {"Table|G", "Table|G", "Table|G", TLogDataType::dtString},
    };
    const TDateTime arrival = EncodeDate(2026, 3, 2) + EncodeTime(9, 41, 7, 250);
    TFixedClock clock(arrival);
    for (const TMessageCase& c : cases)
    {
        const TCachedLogItem item(QString::fromUtf8(c.Text));
        EXPECT_EQ(item.Caption(), QString::fromUtf8(c.Caption)) << c.Text;
        EXPECT_EQ(item.Data(), QString::fromUtf8(c.Data)) << c.Text;
        EXPECT_EQ(item.DataType(), c.Type) << c.Text;
        EXPECT_DOUBLE_EQ(item.DateTime(), arrival) << c.Text;
    }
}

struct TColumnCase
{
    const char* Header;
    const char* Caption;
    TLogColumnKind Kind;
    const char* Format;
};

TEST(ScriptLogMessage, HeaderFieldsGiveColumnKindsAndFormats)
{
    const TColumnCase cases[] = {
        {"Name", "Name", lckString, ""},        {"Name|s", "Name", lckString, ""},
        {"Name|z9", "Name", lckString, ""},     {"Years|i", "Years", lckInteger, ""},
        {"Rate|f2", "Rate", lckFloat, ",0.00"}, {"Rate|F4", "Rate", lckFloat, ",0.0000"},
        {"Units|f", "Units", lckFloat, ",0"},   {"Pay|c", "Pay", lckCurrency, "$,0.00"},
        {"Pay|M0", "Pay", lckCurrency, "$,0"},  {"Pay|c3", "Pay", lckCurrency, "$,0.000"},
        {"Pay|cab", "Pay", lckCurrency, "$,0"}, {"Start|D", "Start", lckDate, ""},
        {"Vested|b", "Vested", lckBoolean, ""},
    };
    for (const TColumnCase& c : cases)
    {
        const TLogColumn column = ParseLogColumn(QString::fromUtf8(c.Header));
        EXPECT_EQ(column.Caption, QString::fromUtf8(c.Caption)) << c.Header;
        EXPECT_EQ(column.Kind, c.Kind) << c.Header;
        EXPECT_EQ(column.DisplayFormat, QString::fromUtf8(c.Format)) << c.Header;
    }
}

TEST(ScriptLogMessage, BooleanFields)
{
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"42", true}, {"0", false}, {"-3", false},  {"Y", true},     {"y", true},
        {"T", true}, {"t", true},  {"N", false}, {"yes", false}, {"true", false}, {"", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LogBooleanValue(QString::fromUtf8(text)), expected) << text;
}

// ---------------------------------------------------------------- window

// Timers on a clock the test moves by hand.
class TTestTimers
{
public:
    struct TTimer : TScriptLogTimer
    {
        TTestTimers* Owner = nullptr;
        int Interval = 0;
        std::function<void()> OnTimeout;
        qint64 Due = -1;
        int Fired = 0;
        void Start() override { Due = Owner->FNow + Interval; }
        void Stop() override { Due = -1; }
        bool Active() const override { return Due >= 0; }
    };

    TScriptLogTimerFactory Factory()
    {
        return [this](int aIntervalMs, std::function<void()> aOnTimeout) -> std::unique_ptr<TScriptLogTimer> {
            auto timer = std::make_unique<TTimer>();
            timer->Owner = this;
            timer->Interval = aIntervalMs;
            timer->OnTimeout = std::move(aOnTimeout);
            FTimers.push_back(timer.get());
            return timer;
        };
    }

    // Moves the clock on, firing every timer that falls due on the way.
    void Advance(qint64 aMs)
    {
        const qint64 target = FNow + aMs;
        for (;;)
        {
            TTimer* next = nullptr;
            for (TTimer* t : FTimers)
                if (t->Active() && t->Due <= target && (!next || t->Due < next->Due))
                    next = t;
            if (!next)
                break;
            FNow = next->Due;
            next->Due = -1;
            ++next->Fired;
            next->OnTimeout();
        }
        FNow = target;
    }

    qint64 Now() const { return FNow; }
    TTimer& Pension() { return *FTimers.at(0); }
    TTimer& Tax() { return *FTimers.at(1); }

private:
    qint64 FNow = 0;
    std::vector<TTimer*> FTimers;
};

class ScriptLogWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FOldHandler = SetShowMessageHandler([this](const QString& aText) { FMessages << aText; });
        Form = std::make_unique<TfrmScriptLog>(nullptr, Timers.Factory());
        Tabs = Form->findChild<QTabWidget*>("lgLogs");
        PensionView = Form->findChild<QTableView*>("tvwPensionLog");
        TaxView = Form->findChild<QTableView*>("tvwTaxLog");
        Limit = Form->findChild<QSpinBox*>("spnNumRecords");
        ASSERT_TRUE(Tabs && PensionView && TaxView && Limit);
    }

    void TearDown() override
    {
        Form.reset();
        SetScriptLogReceivers(nullptr, nullptr);
        SetShowMessageHandler(FOldHandler);
    }

    // The captions of a view, top row first.
    static QStringList Captions(const QTableView* aView)
    {
        QStringList result;
        for (int r = 0; r < aView->model()->rowCount(); ++r)
            result << aView->model()->index(r, 1).data().toString();
        return result;
    }

    // Sends aText through the script routine and lets the log show it.
    void LogAndShow(const QString& aText)
    {
        DebugMessage(aText);
        Timers.Advance(TfrmScriptLog::UpdateDelayMs);
    }

    void Select(QTableView* aView, int aRow) { aView->setCurrentIndex(aView->model()->index(aRow, 0)); }

    // Which part of the details pane shows: "memo", "grid" or "none".
    QString DetailsShown() const
    {
        const bool memo = Form->findChild<QPlainTextEdit*>("memDataStr")->isVisibleTo(Form.get());
        const bool grid = Form->findChild<QGroupBox*>("lgDataGrid")->isVisibleTo(Form.get());
        const bool none = Form->findChild<QLabel*>("lliNoDetails")->isVisibleTo(Form.get());
        if (memo + grid + none != 1)
            return QStringLiteral("inconsistent");
        return memo ? QStringLiteral("memo") : grid ? QStringLiteral("grid") : QStringLiteral("none");
    }

    const QAbstractItemModel* DetailModel() const { return Form->findChild<QTableView*>("tvwDataGrid")->model(); }
    // A cell of the details table in the role asked (its text by default).
    QVariant Cell(int aRow, int aColumn, int aRole = Qt::DisplayRole) const
    {
        return DetailModel()->index(aRow, aColumn).data(aRole);
    }

    TTestTimers Timers;
    std::unique_ptr<TfrmScriptLog> Form;
    QTabWidget* Tabs = nullptr;
    QTableView* PensionView = nullptr;
    QTableView* TaxView = nullptr;
    QSpinBox* Limit = nullptr;
    QStringList FMessages;
    TShowMessageHandler FOldHandler;
};

TEST_F(ScriptLogWindowTest, TenMessagesWithin100msAreShownOnceAfterTheLast)
{
    Tabs->setCurrentIndex(1);
    const TDateTime start = EncodeDate(2026, 3, 2) + EncodeTime(10, 15, 30, 0);
    TFixedClock clock(start);
    for (int i = 0; i < 10; ++i)
    {
        clock.Set(start + EncodeTime(0, 0, 0, static_cast<int>(Timers.Now())));
        DebugMessage(QStringLiteral("m%1:detail %1").arg(i));
        Timers.Advance(10);
    }
    // 100 ms after the first message, 10 after the last: nothing shown yet.
    EXPECT_EQ(PensionView->model()->rowCount(), 0);
    EXPECT_TRUE(Timers.Pension().Active());
    EXPECT_EQ(Tabs->currentIndex(), 1);
    Timers.Advance(89);
    EXPECT_EQ(PensionView->model()->rowCount(), 0);
    Timers.Advance(1);
    EXPECT_EQ(Timers.Pension().Fired, 1);
    EXPECT_FALSE(Timers.Pension().Active());
    EXPECT_EQ(Tabs->currentIndex(), 0);
    // Newest first, with the arrival time to the millisecond.
    EXPECT_EQ(Captions(PensionView), (QStringList{"m9", "m8", "m7", "m6", "m5", "m4", "m3", "m2", "m1", "m0"}));
    EXPECT_EQ(PensionView->model()->index(0, 0).data().toString(), "10:15:30.90");
    EXPECT_EQ(PensionView->model()->index(9, 0).data().toString(), "10:15:30.0");
    EXPECT_EQ(TaxView->model()->rowCount(), 0);

    // A tax message brings its own tab forward.
    TaxDebugMessage(QStringLiteral("Bracket:22%"), QString());
    Timers.Advance(100);
    EXPECT_EQ(Timers.Tax().Fired, 1);
    EXPECT_EQ(Tabs->currentIndex(), 1);
    EXPECT_EQ(Captions(TaxView), QStringList{"Bracket"});
    EXPECT_EQ(Timers.Pension().Fired, 1);
}

TEST_F(ScriptLogWindowTest, TheRecordLimitDropsTheOldestWhenMessagesArrive)
{
    const TDateTime start = EncodeDate(2026, 3, 2) + EncodeTime(8, 0, 0, 0);
    TFixedClock clock(start);
    Limit->setValue(10);
    for (int i = 0; i < 11; ++i)
    {
        clock.Set(start + EncodeTime(0, 0, i, 0));
        LogAndShow(QStringLiteral("m%1").arg(i));
    }
    EXPECT_EQ(PensionView->model()->rowCount(), 10);
    EXPECT_FALSE(Captions(PensionView).contains("m0"));
    EXPECT_EQ(Captions(PensionView).first(), "m10");

    Limit->setValue(20);
    for (int i = 11; i < 16; ++i)
    {
        clock.Set(start + EncodeTime(0, 0, i, 0));
        LogAndShow(QStringLiteral("m%1").arg(i));
    }
    EXPECT_EQ(PensionView->model()->rowCount(), 15);
    // Lowering the limit waits for the next message.
    Limit->setValue(10);
    EXPECT_EQ(PensionView->model()->rowCount(), 15);
    clock.Set(start + EncodeTime(0, 0, 16, 0));
    LogAndShow(QStringLiteral("m16"));
    EXPECT_EQ(Captions(PensionView), (QStringList{"m16", "m15", "m14", "m13", "m12", "m11", "m10", "m9", "m8", "m7"}));
}

TEST_F(ScriptLogWindowTest, MessagesOfTheSameMillisecondKeepTheirOrder)
{
    TFixedClock clock(EncodeDate(2026, 3, 2) + EncodeTime(8, 0, 0, 0));
    LogAndShow(QStringLiteral("first"));
    for (const char* caption : {"second", "third", "fourth"})
        DebugMessage(QString::fromLatin1(caption));
    Timers.Advance(100);
    EXPECT_EQ(Captions(PensionView), (QStringList{"fourth", "third", "second", "first"}));
}

TEST_F(ScriptLogWindowTest, ClearEmptiesTheCurrentViewAndKeepsWhatIsNotShownYet)
{
    LogAndShow(QStringLiteral("shown"));
    TaxDebugMessage(QStringLiteral("tax"), QString());
    Timers.Advance(100);
    Tabs->setCurrentIndex(0);
    DebugMessage(QStringLiteral("pending"));
    Form->findChild<QPushButton*>("btnClear")->click();
    EXPECT_EQ(PensionView->model()->rowCount(), 0);
    EXPECT_EQ(TaxView->model()->rowCount(), 1);
    Timers.Advance(100);
    EXPECT_EQ(Captions(PensionView), QStringList{"pending"});
}

struct TDetailsCase
{
    const char* Text;
    const char* Shown;
    const char* Memo;
};

TEST_F(ScriptLogWindowTest, TheSelectedMessageShowsItsDetails)
{
    const TDetailsCase cases[] = {
        {"no colon here", "memo", "no colon here"},
        {"Balance:12,500.00", "memo", "12,500.00"},
        {"Empty:", "none", ""},
        {"Table|G:A\tB\n1\t2", "grid", ""},
        {"Table|G:", "none", ""},
    };
    EXPECT_EQ(DetailsShown(), "none");
    for (const TDetailsCase& c : cases)
    {
        LogAndShow(QString::fromUtf8(c.Text));
        Select(PensionView, 0);
        EXPECT_EQ(DetailsShown(), QString::fromUtf8(c.Shown)) << c.Text;
        if (DetailsShown() == "memo")
        {
            EXPECT_EQ(Form->findChild<QPlainTextEdit*>("memDataStr")->toPlainText(), QString::fromUtf8(c.Memo));
        }
        Form->findChild<QPushButton*>("btnClear")->click();
        EXPECT_EQ(DetailsShown(), "none") << c.Text;
    }
}

TEST_F(ScriptLogWindowTest, ATableMessageFillsTypedColumns)
{
    LogAndShow(QStringLiteral("Contributions|G:Years|i\tRate|f2\tPay|c\tVested|b\tName\n"
                              "3\t2.5\t$1,234.5\tY\tAnn\tspare\n"
                              "12\t1,000\t$0\t0\tBob\n"));
    Select(PensionView, 0);
    ASSERT_EQ(DetailsShown(), "grid");
    EXPECT_TRUE(FMessages.isEmpty());
    const std::vector<TLogColumn>& columns = Form->DetailColumns();
    ASSERT_EQ(columns.size(), 6u);
    const std::vector<std::pair<QString, TLogColumnKind>> expected = {{"Years", lckInteger}, {"Rate", lckFloat},
                                                                      {"Pay", lckCurrency},  {"Vested", lckBoolean},
                                                                      {"Name", lckString},   {"no header", lckString}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(columns[i].Caption, expected[i].first);
        EXPECT_EQ(columns[i].Kind, expected[i].second) << i;
    }
    EXPECT_EQ(columns[1].DisplayFormat, ",0.00");
    EXPECT_EQ(columns[2].DisplayFormat, "$,0.00");

    const QAbstractItemModel* grid = DetailModel();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), "Pay");
    EXPECT_DOUBLE_EQ(Cell(0, 2, Qt::UserRole).toDouble(), 1234.5);
    EXPECT_EQ(Cell(0, 2).toString(), "$1,234.50");
    EXPECT_DOUBLE_EQ(Cell(1, 1, Qt::UserRole).toDouble(), 1000.0);
    EXPECT_EQ(Cell(1, 1).toString(), "1,000.00");
    EXPECT_EQ(Cell(0, 3, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Cell(1, 3, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(Cell(0, 0).toString(), "3");
    EXPECT_EQ(Cell(0, 5).toString(), "spare");
    // The second row is a field short: no value in the spare column.
    EXPECT_TRUE(Cell(1, 5).toString().isEmpty());
    EXPECT_FALSE(Cell(1, 5, Qt::UserRole).isValid());
}

TEST_F(ScriptLogWindowTest, CopyPutsEveryRowOfTheDetailsTableOnTheClipboard)
{
    LogAndShow(QStringLiteral("T|G:Pay|c\tOk|b\tName\n1200\tY\tAnn\n$3,000.5\t0\tBob"));
    Select(PensionView, 0);
    QApplication::clipboard()->clear();
    Form->findChild<QPushButton*>("btnCopyToClip")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "$1,200.00\tTrue\tAnn\r\n$3,000.50\tFalse\tBob");
}

TEST_F(ScriptLogWindowTest, AnUnreadableNumberOrDateTurnsItsColumnIntoText)
{
    LogAndShow(QStringLiteral("Bad|G:Amount|c\tStart|d\n10\tnot a date\nabc\t1/2/2026\n7\tx\n"));
    Select(PensionView, 0);
    ASSERT_EQ(DetailsShown(), "grid");
    EXPECT_EQ(FMessages, (QStringList{"Unable to convert row 1 column 1 to date. Column change to string",
                                      "Unable to convert row 2 column 0 to float. Column change to string"}));
    EXPECT_EQ(Form->DetailColumns()[0].Kind, lckString);
    EXPECT_EQ(Form->DetailColumns()[1].Kind, lckString);
    // Read before the column changed: a number; after: the text as it came.
    EXPECT_EQ(Cell(0, 0).toString(), "$10.00");
    EXPECT_EQ(Cell(1, 0).toString(), "abc");
    EXPECT_EQ(Cell(2, 0).toString(), "7");
    EXPECT_EQ(Cell(1, 1).toString(), "1/2/2026");
}

TEST_F(ScriptLogWindowTest, AHeaderWithoutRowsGivesColumnsOnly)
{
    LogAndShow(QStringLiteral("Head|G:A|i\tB|c\tC"));
    Select(PensionView, 0);
    ASSERT_EQ(DetailsShown(), "grid");
    EXPECT_EQ(DetailModel()->columnCount(), 3);
    EXPECT_EQ(DetailModel()->rowCount(), 0);
}

TEST_F(ScriptLogWindowTest, ReceivesOnlyWhileItExistsAndShowsInFrontByChoice)
{
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* inFront = Form->findChild<QCheckBox*>("lcbShowAlwaysInFront");
    inFront->setChecked(false);
    EXPECT_FALSE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    inFront->setChecked(true);
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    DebugMessage(QStringLiteral("pending"));
    Form.reset();
    // The timer went with the window; messages now go nowhere.
    DebugMessage(QStringLiteral("after"));
    TaxDebugMessage(QStringLiteral("after"), QString());
    Timers = TTestTimers();
    Form = std::make_unique<TfrmScriptLog>(nullptr, Timers.Factory());
    PensionView = Form->findChild<QTableView*>("tvwPensionLog");
    LogAndShow(QStringLiteral("fresh"));
    EXPECT_EQ(Captions(PensionView), QStringList{"fresh"});
}

TEST(ScriptLogCommand, OpensOneWindowAndFreesItWhenClosed)
{
    QPointer<TfrmScriptLog> first = ShowScriptLog();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(ShowScriptLog(), first.data());
    // "C&lose" (Ctrl+X) asks the window to close; it goes on the next pass.
    QAction* close = first->findChild<QAction*>("atClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    close->trigger();
    EXPECT_TRUE(first->isVisible());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Messages while no window is open go nowhere.
    DebugMessage(QStringLiteral("lost"));
    QPointer<TfrmScriptLog> second = ShowScriptLog();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->findChild<QTableView*>("tvwPensionLog")->model()->rowCount(), 0);
    delete second.data();
}

}   // namespace
