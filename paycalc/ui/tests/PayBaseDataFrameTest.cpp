// The paycheck frames' base: the person assignment, the loading count, the
// itemization popup's place and what confirming it does.
#include "paycalc/ui/PayBaseDataFrame.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycalc/ui/PaycheckItemValues.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Concrete frame with empty prompt and editor overrides. EmployerFileChanged only counts, so a
// test can tell how often the base asked for a reload without building any rows.
class TTestPayFrame : public TframePayBaseDataFrame
{
public:
    using TframePayBaseDataFrame::TframePayBaseDataFrame;
    void UpdateVisiblePrompts() override {}
    void AssignToEditors() override {}
    void EmployerFileChanged() override { ++Reloads; }
    bool GetAllowMoveToSec125() const override { return AllowMove; }
    int Reloads = 0;
    // Returned by GetAllowMoveToSec125; the Section 125 test relies on it being true.
    bool AllowMove = true;
};

class PayBaseDataFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever configuration an earlier test left. The settings classes must be
        // registered before the load, because the test below reads the "Paycheck" settings back as
        // a TPaySetup.
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
        for (int cs = 0; cs < 2; ++cs)
            for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            {
                Holders.push_back(std::make_unique<TPaycheck>());
                Checks[cs][t] = Holders.back().get();
            }
    }
    void TearDown() override { FreeConfig(); }

    // Owns the paychecks; Checks only points at them. The unique_ptrs keep those addresses valid
    // while the vector grows.
    std::vector<std::unique_ptr<TPaycheck>> Holders;
    TPaycheckCalcs Checks{};
};

TEST_F(PayBaseDataFrame, FirstPersonAlwaysReloadsTheSameOneNever)
{
    // No person has been assigned yet, so the frame must not take csClient for already active: the
    // count goes 0, 1, stays 1, then 2 for the spouse.
    TTestPayFrame frame(nullptr, Checks, u"frameTest"_s);
    frame.SetActivePerson(csClient);
    EXPECT_EQ(frame.Reloads, 1) << "the first assignment, even of the client";
    frame.SetActivePerson(csClient);
    EXPECT_EQ(frame.Reloads, 1);
    frame.SetActivePerson(csSpouse);
    EXPECT_EQ(frame.Reloads, 2);
    EXPECT_EQ(frame.GetPaycheck(pitProposed1), Checks[csSpouse][pitProposed1]);
    EXPECT_EQ(frame.GetEmployer(), nullptr);

    frame.BeginUpdate();
    // One EndUpdate too many on purpose: the count goes 1, 0 and must then stay at 0, or a later
    // BeginUpdate would no longer mark the frame as loading.
    frame.EndUpdate();
    frame.EndUpdate();
    EXPECT_EQ(frame.Loading(), 0) << "never below 0";
}

TEST(ItemsPopupPlace, ShiftedLeftAtTheRightEdgeAndAboveAtTheBottom)
{
    const QRect screen(0, 0, 1366, 768);
    const QSize popup(306, 274);
    struct Case
    {
        const char* Label;
        QRect Editor;
        QPoint At;
    };
    // Right edge: 1200 + 306 = 1506 is beyond 1366, so the popup moves left by 306 - 95 = 211 to
    // 989 and ends at 1295, level with the editor. Bottom: 620 + 274 = 894 is beyond 768, so it
    // opens above at 600 - 274 = 326.
    const Case cases[] = {
        {"room below and to the right", QRect(100, 100, 95, 20), QPoint(100, 120)},
        {"at the right edge", QRect(1200, 100, 95, 20), QPoint(1200 - (306 - 95), 120)},
        {"near the bottom", QRect(100, 600, 95, 20), QPoint(100, 120 + 500 - 20 - 274)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemsPopupPosition(c.Editor, popup, screen), c.At) << c.Label;
}

TEST_F(PayBaseDataFrame, ConfirmedAfterTaxItemsMoveIntoSection125)
{
    TTestPayFrame frame(nullptr, Checks, u"frameTest"_s);
    frame.SetActivePerson(csClient);
    TPaycheck& pay = *Checks[csClient][pitCurrent];
    // The order matters: Vision becomes row 1, the row ticked below.
    pay.AfterTaxItems().Add(u"Union Dues"_s, Currency(20));
    pay.AfterTaxItems().Add(u"Vision"_s, Currency(15));
    QLineEdit editor;
    int sec125Told = 0;
    int dataChanged = 0;
    Currency shown;
    frame.OnDataChanged = [&](QObject*) { ++dataChanged; };
    frame.OnShowItemsTotal = [&](QWidget*, Currency aTotal) { shown = aTotal; };
    frame.PopupAfterTaxItems(&editor, &pay, [&] { ++sec125Told; });
    TfrmPaycheckValues* w = frame.ItemsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"After Tax Deductions"_s);
    EXPECT_TRUE(w->ShowMoveTo125Column());
    QAbstractItemModel* model = w->tblvwValues->model();
    // Column 2 holds the tick that moves an item. Nothing moves yet; the transfer happens when OK
    // is clicked.
    ASSERT_TRUE(model->setData(model->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    w->btnOK->click();

    // The Section 125 list was empty: its default names first, then Vision.
    const QStringList defaults = GetConfigAs<TPaySetup>(u"Paycheck"_s)->Default125Items();
    // Vision adds an entry only when the default names lack it; otherwise its 15.00 goes into the
    // existing one.
    ASSERT_EQ(pay.Sec125Items().Count(), defaults.size() + (defaults.contains(u"Vision"_s) ? 0 : 1));
    EXPECT_EQ(pay.Sec125Items()[0]->Name(), defaults.first());
    EXPECT_EQ(pay.Sec125Items().ItemByName(u"Vision"_s)->Value(), Currency(15));
    EXPECT_EQ(pay.Sec125(), Currency(15));
    EXPECT_EQ(sec125Told, 1);
    // The moved item stays in the after-tax list with a value of 0, so the total shown falls from
    // 35.00 to 20.00.
    EXPECT_EQ(pay.AfterTaxItems().ItemByName(u"Vision"_s)->Value(), Currency());
    EXPECT_EQ(shown, Currency(20));
    EXPECT_EQ(dataChanged, 1);
    EXPECT_FALSE(w->isVisible());

    // The Section 125 popup offers no move and forgets the callback.
    frame.PopupSec125Items(&editor, &pay);
    // The window w is the one used before: confirming hides it, and the next popup gives it a new
    // title and columns.
    EXPECT_EQ(w->windowTitle(), u"Section 125/Cafeteria Plan Deductions"_s);
    EXPECT_FALSE(w->ShowMoveTo125Column());
}

}   // namespace
