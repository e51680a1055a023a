// The batch run's progress window: the estimates it shows as the steps
// come in, on a fixed clock; the cancel question and its two answers; and
// that a click on Cancel waiting in the event queue reaches the run through
// SetProgress on the same call.
#include "batch/ui/BPProgressDlg.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Date-times count in days, so a second is this fraction of a day.
constexpr double OneSecond = 1.0 / 86400.0;

class BPProgressDlgTest : public ::testing::Test
{
protected:
    // Replaces the program's UI by a scripted one, so that the cancel question is answered from
    // FUi.Answers and recorded. The destructor puts the previous one back, so later tests are not
    // affected.
    BPProgressDlgTest() { FPreviousUi = SetUi(&FUi); }
    ~BPProgressDlgTest() override { SetUi(FPreviousUi); }

    static QString Text(const QWidget& aForm, const char* aName)
    {
        auto* label = aForm.findChild<QLabel*>(QString::fromLatin1(aName));
        EXPECT_NE(label, nullptr) << aName;
        // EXPECT_NE records a failure but lets the test go on, so the null case still has to be
        // handled here.
        return label ? label->text() : QString();
    }

    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
};

TEST_F(BPProgressDlgTest, StartsWithoutEstimatesAndWithTheClientLineHidden)
{
    // The clock must be fixed before the dialog is built, since the dialog takes its start time
    // during construction.
    TFixedClock clock(EncodeDate(2026, 4, 1) + 0.5);
    TfrmBPProgressDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), u"Calculating Data"_s);
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Text(dlg, "lliProgress"), u"Initializing"_s);
    EXPECT_EQ(Text(dlg, "lliEstTime"), u"N/A"_s);
    EXPECT_EQ(Text(dlg, "lliEstTotalTime"), u"N/A"_s);
    EXPECT_DOUBLE_EQ(dlg.StartTime(), EncodeDate(2026, 4, 1) + 0.5);
    EXPECT_FALSE(dlg.Cancel());
    auto* client = dlg.findChild<QLabel*>(u"lliClientName"_s);
    ASSERT_NE(client, nullptr);
    // This window is not shown, so isVisible() would be false for every label; isHidden() tells
    // whether the label itself was hidden.
    EXPECT_TRUE(client->isHidden());

    dlg.SetClientName(u"Lee, Ann"_s);
    EXPECT_FALSE(client->isHidden());
    EXPECT_EQ(client->text(), u"Lee, Ann"_s);
    auto* cancel = dlg.findChild<QPushButton*>(u"btnCancel"_s);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), u"Cancel"_s);
    EXPECT_TRUE(cancel->isDefault());
}

TEST_F(BPProgressDlgTest, EstimatesFollowTheTimePerFinishedStep)
{
    struct Case
    {
        int Count;
        int Position;
        int ElapsedSeconds;
        const char* Remaining;
        const char* Total;
    };
    // The current position is still running, so position less one steps are finished, and
    // estimates begin with two of them. At step 11 of 100 after 100 s, ten steps took 10 s each:
    // 90 are left, 900 s or 15:00, and the total is 1000 s or 16:40. Hours appear when needed, as
    // in 2:30:00 for 9000 s.
    const Case cases[] = {
        {10, 1, 60, "N/A", "N/A"},
        {10, 2, 60, "N/A", "N/A"},
        // 60 s for two finished steps: 30 s a step, 8 steps left of 10.
        {10, 3, 60, "4:00", "5:00"},
        {100, 11, 100, "15:00", "16:40"},
        {1000, 101, 1000, "2:30:00", "2:46:40"},
        // The last step: one step still running.
        {4, 4, 90, "0:30", "2:00"},
    };
    for (const Case& c : cases)
    {
        const TDateTime start = EncodeDate(2026, 4, 1) + 0.25;
        TFixedClock clock(start);
        TfrmBPProgressDlg dlg;
        dlg.SetCount(c.Count);
        // Moves the clock on after construction, so the elapsed time is exactly the case's
        // seconds.
        clock.Set(start + c.ElapsedSeconds * OneSecond);
        dlg.SetPosition(c.Position);
        SCOPED_TRACE(testing::Message() << c.Count << " steps, at " << c.Position);
        EXPECT_EQ(Text(dlg, "lliEstTime"), QString::fromLatin1(c.Remaining));
        EXPECT_EQ(Text(dlg, "lliEstTotalTime"), QString::fromLatin1(c.Total));
        auto* bar = dlg.findChild<QProgressBar*>(u"pbProgress"_s);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), c.Count);
        // The bar shows the position itself, not the number of finished steps used for the
        // estimates.
        EXPECT_EQ(bar->value(), c.Position);
    }
}

TEST_F(BPProgressDlgTest, CancelAsksAndOnlyYesStopsTheRun)
{
    struct Case
    {
        TModalResult Answer;
        bool Cancelled;
    };
    for (const Case& c : {Case{mrNo, false}, Case{mrYes, true}})
    {
        TfrmBPProgressDlg dlg;
        dlg.resize(300, 200);
        dlg.show();
        // FUi is shared by both rounds of the loop, so the first round's question must be cleared
        // before counting.
        FUi.Questions.clear();
        FUi.Answers = {c.Answer};
        auto* cancel = dlg.findChild<QPushButton*>(u"btnCancel"_s);
        ASSERT_NE(cancel, nullptr);
        cancel->click();

        SCOPED_TRACE(c.Cancelled ? "Yes" : "No");
        ASSERT_EQ(FUi.Questions.size(), 1u);
        EXPECT_EQ(FUi.Questions[0].Caption, u"Cancel Calculations?"_s);
        EXPECT_EQ(FUi.Questions[0].Text, u"Do you wish to cancel the paycheck calculations and printing?"_s);
        EXPECT_EQ(FUi.Questions[0].Kind, mtError);
        EXPECT_EQ(FUi.Questions[0].Buttons, mbYesNo);
        EXPECT_EQ(dlg.Cancel(), c.Cancelled);
        // After "No" the button stays usable, so the user can ask again; after "Yes" it is
        // disabled.
        EXPECT_EQ(cancel->isEnabled(), !c.Cancelled);
        // Back in front of the other windows either way.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Starts with the opposite of the expected answer, so the check fails unless SetProgress
        // writes the flag in both cases.
        bool stop = !c.Cancelled;
        dlg.SetProgress(u"Calculating Paycheck 2 of 5"_s, stop);
        EXPECT_EQ(stop, c.Cancelled);
    }
}

TEST_F(BPProgressDlgTest, AClickWaitingInTheQueueIsSeenByTheSameProgressCall)
{
    TfrmBPProgressDlg dlg;
    dlg.show();
    FUi.Answers = {mrYes};
    auto* cancel = dlg.findChild<QPushButton*>(u"btnCancel"_s);
    ASSERT_NE(cancel, nullptr);
    // Starts as true to show that a call without a cancel sets the flag to false.
    bool stop = true;
    dlg.SetProgress(u"Calculating Paycheck 1 of 3"_s, stop);
    EXPECT_FALSE(stop);

    // A queued call runs when events are next processed, not here. SetProgress must therefore
    // process events before it reads the cancel state, or the stop would arrive one step late.
    QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
    dlg.SetProgress(u"Calculating Paycheck 2 of 3"_s, stop);
    EXPECT_TRUE(stop);
    EXPECT_EQ(Text(dlg, "lliProgress"), u"Calculating Paycheck 2 of 3"_s);
}

TEST_F(BPProgressDlgTest, LayoutWaitsUntilCreatedAndEachStepIsLaidOutOnce)
{
    TfrmBPProgressDlg dlg;
    // Construction holds the re-layout until the window thread is idle.
    EXPECT_FALSE(dlg.updatesEnabled());
    QCoreApplication::processEvents();
    ASSERT_TRUE(dlg.AfterCreateCalled());
    EXPECT_TRUE(dlg.updatesEnabled());

    dlg.StartUpdate();
    EXPECT_FALSE(dlg.updatesEnabled());
    // Three changes in a row stay under the one hold, which none of them ends; it is released by
    // the event processing that follows.
    dlg.SetClientName(u"Zorn, Cy"_s);
    dlg.SetCount(3);
    dlg.SetPosition(1);
    EXPECT_FALSE(dlg.updatesEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.updatesEnabled());
}

}   // namespace
