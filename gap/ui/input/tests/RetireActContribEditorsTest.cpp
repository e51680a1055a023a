// The contribution editors on screen: two sets on one form under their
// suffixes, quiet loading with one refresh at the end, the lists that
// offer Maximum, "(None)" and "Detail Customization" as the values call for,
// the grid of detailed changes (a Maximum change shows "N/A" and takes no
// value) and a refused grid edit that is reported and stores nothing.
#include "gap/ui/input/RetireActContribEditors.h"

#include "core/types/Clock.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "platform/ui/ComboEditors.h"
#include "shell/forms/FormHelpers.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool Offers(TImageComboBox* aBox, int aValue)
{
    for (int i = 0; i < aBox->ItemCount(); ++i)
        if (aBox->Item(i).Value.toInt() == aValue)
            return true;
    return false;
}

// Shown as far as the editors decide: the item of the control is not
// hidden (the frame itself is never shown in these tests).
bool Shown(QWidget* aControl)
{
    QWidget* w = aControl;
    while (w && !qobject_cast<TLayoutItem*>(w))
        w = w->parentWidget();
    return w && !w->isHidden();
}

class ContribEditors : public ::testing::Test
{
protected:
    ContribEditors() : Clock(EncodeDate(2025, 7, 1)), Owner(&Mgr, &Life, csClient)
    {
        RegisterPlanFundTypes();
        Owner.SetDOB(EncodeDate(1980, 7, 1));
        Group = new TLayoutGroup(u"Contributions"_s, &Frame);
        Editors = new TRetireActContribLayoutEditors(&Frame, true, true, true, Group, QString());
        Editors->SetPerson(&Owner);
    }
    void SetUp() override { FOld = SetUi(&FUi); }
    void TearDown() override { SetUi(FOld); }

    template <class T>
    T* Get(const QString& aName) const
    {
        T* control = Editors->Find<T>(aName);
        EXPECT_TRUE(control) << aName.toStdString();
        return control;
    }

    TFixedClock Clock;
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Owner;
    QWidget Frame;
    TLayoutGroup* Group;
    TRetireActContribLayoutEditors* Editors;
    TScriptedUi FUi;
    IUi* FOld = nullptr;
};

}   // namespace

TEST_F(ContribEditors, TwoSetsLiveOnOneFormUnderTheirSuffixes)
{
    auto* second = new TLayoutGroup(u"Roth"_s, &Frame);
    TRetireActContribLayoutEditors roth(&Frame, false, false, false, second, u"_Roth"_s);
    for (const QString& name : {u"icbContribLimitType"_s, u"curContribDollar"_s, u"chkFutureChangeContrib"_s,
                                u"spnDepIncYears"_s, u"icbChangesEventType"_s, u"grdContribChanges"_s})
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Frame.findChild<QWidget*>(name));
        EXPECT_TRUE(Frame.findChild<QWidget*>(name + u"_Roth"_s));
        EXPECT_EQ(roth.FindWidget(name), Frame.findChild<QWidget*>(name + u"_Roth"_s));
    }
    // The set without a limit type reads "(None)" and offers no Maximum.
    EXPECT_EQ(roth.ContribLimitType(), NoContribLimitType);
    EXPECT_FALSE(Offers(roth.Find<TImageComboBox>(u"icbContribMethod"_s), radmMaximum));
    // The limit types: the offered fund types but the custom plan, by name.
    auto* limits = Get<TImageComboBox>(u"icbContribLimitType"_s);
    QStringList names;
    for (int i = 0; i < limits->ItemCount(); ++i)
        names << limits->Item(i).Description;
    EXPECT_EQ(names, (QStringList{u"(None)"_s, u"401(k)"_s, u"403(b)"_s, u"457(b)"_s, u"IRA"_s, u"Other"_s}));
}

TEST_F(ContribEditors, ALoadIsQuietAndEndsInOneRefresh)
{
    QSignalSpy changes(Editors, &TRetireActContribLayoutEditors::Change);
    Editors->SetLoading(true);
    Editors->SetLoading(true);
    Editors->SetContribLimitType(2);
    Editors->SetContribMethod(radmDollar);
    Editors->SetContribValue(250);
    Editors->SetContribsPerYear(26);
    Editors->SetAnnualIncMethod(sadimIncContribValue);
    Editors->SetAnnualIncValue(radmDollar, 10);
    Editors->SetContribIncLimitMethod(saditMaxIncrease);
    Editors->SetLoading(false);
    // Still loading: nothing shown yet follows the values.
    EXPECT_FALSE(Shown(Get<TCurrencyEdit>(u"curAnnualIncDollar"_s)));
    Editors->SetLoading(false);
    EXPECT_EQ(Editors->UpdateCount(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(Editors->ContribMethod(), radmDollar);
    EXPECT_DOUBLE_EQ(Editors->ContribDollar(), 250);
    EXPECT_EQ(Editors->ContribsPerYear(), 26);
    EXPECT_TRUE(Shown(Get<TCurrencyEdit>(u"curContribDollar"_s)));
    EXPECT_FALSE(Shown(Get<TCurrencyEdit>(u"curContribPercent"_s)));
    EXPECT_TRUE(Shown(Get<TSpinEdit>(u"spnContribPerYear"_s)));
    EXPECT_TRUE(Shown(Get<TCurrencyEdit>(u"curAnnualIncDollar"_s)));
    EXPECT_TRUE(Shown(Get<TCurrencyEdit>(u"curDepIncMaxDollar"_s)));
    // A Max. Increase of 0 takes the error look.
    EXPECT_TRUE(LayoutItemOf(Get<TCurrencyEdit>(u"curDepIncMaxDollar"_s))->property("pelxErrorLook").toBool());
    Editors->SetLoading(false);   // never below 0
    EXPECT_EQ(Editors->UpdateCount(), 0);

    // An edit of the agent's tells the host.
    Get<QCheckBox>(u"chkFutureChangeContrib"_s)->setChecked(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(Shown(Get<TCurrencyEdit>(u"curYearsBeforeContribChange"_s)));
}

TEST_F(ContribEditors, TheListsOfferWhatTheLimitTypeAndTheFutureChangeAllow)
{
    auto* method = Get<TImageComboBox>(u"icbContribMethod"_s);
    auto* limits = Get<TImageComboBox>(u"icbContribLimitType"_s);
    auto* increase = Get<TImageComboBox>(u"icbAnnualIncMethod"_s);
    Editors->SetLoading(true);
    Editors->SetContribLimitType(2);
    Editors->SetLoading(false);
    EXPECT_TRUE(Offers(method, radmMaximum));
    EXPECT_TRUE(Offers(limits, NoContribLimitType));

    // Maximum chosen: "(None)" is withdrawn.
    method->SetEditValue(int(radmMaximum));
    EXPECT_EQ(Editors->ContribMethod(), radmMaximum);
    EXPECT_FALSE(Offers(limits, NoContribLimitType));
    // Back to percent of pay and "(None)" chosen: Maximum is withdrawn.
    method->SetEditValue(int(radmPercentOfPay));
    limits->SetEditValue(NoContribLimitType);
    EXPECT_EQ(Editors->ContribLimitType(), NoContribLimitType);
    EXPECT_FALSE(Offers(method, radmMaximum));
    Editors->SetContribMethod(radmMaximum);
    EXPECT_EQ(Editors->ContribMethod(), radmPercentOfPay);

    // A future change withdraws "Detail Customization"; unchecking it
    // offers it again at the end.
    Get<QCheckBox>(u"chkFutureChangeContrib"_s)->setChecked(true);
    EXPECT_FALSE(Offers(increase, sadimCustomize));
    Get<QCheckBox>(u"chkFutureChangeContrib"_s)->setChecked(false);
    ASSERT_TRUE(Offers(increase, sadimCustomize));
    EXPECT_EQ(increase->Item(increase->ItemCount() - 1).Value.toInt(), int(sadimCustomize));

    // The plan-and-savings input never offers Maximum and hides the
    // increase, the limit type and the detail.
    Editors->SetInputMode(gimPlanAndSavingsAnalysis);
    EXPECT_FALSE(Offers(method, radmMaximum));
    EXPECT_FALSE(Shown(limits));
    EXPECT_FALSE(Shown(increase));
    EXPECT_TRUE(Get<TLayoutGroup>(u"lgDetailChanges"_s)->isHidden());
}

TEST_F(ContribEditors, TheGridShowsTheChangesAndRefusesBadInputWithAMessage)
{
    QSignalSpy changes(Editors, &TRetireActContribLayoutEditors::Change);
    Editors->SetLoading(true);
    Editors->SetContribLimitType(2);
    Editors->SetAnnualIncMethod(sadimCustomize);
    Editors->SetChangeEventType(ccetAge);
    Editors->SetLoading(false);
    EXPECT_FALSE(Get<TLayoutGroup>(u"lgDetailChanges"_s)->isHidden());
    QTableView* grid = Editors->Grid();
    ASSERT_TRUE(grid);
    // Only the key column of the kind of trigger shows.
    EXPECT_FALSE(grid->isColumnHidden(ccciAge));
    EXPECT_TRUE(grid->isColumnHidden(ccciDate));

    EXPECT_EQ(Editors->AppendChange(), 0);
    EXPECT_EQ(changes.count(), 1);
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, ccciAge).data().toString(), u"46.00"_s);

    // A past age: refused, reported, nothing stored.
    EXPECT_FALSE(model->setData(model->index(0, ccciAge), 40.0));
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].contains(u"already 45.00"_s)) << FUi.Errors[0].toStdString();
    EXPECT_DOUBLE_EQ(Editors->ContribChanges().Items(0)->Age(), 46);
    EXPECT_EQ(changes.count(), 1);
    // A contribution above 90% of pay likewise.
    EXPECT_FALSE(model->setData(model->index(0, ccciValue), 95.0));
    EXPECT_EQ(Editors->ContribChanges().Items(0)->PercentContrib(), 0);
    EXPECT_TRUE(model->setData(model->index(0, ccciValue), 8.0));
    EXPECT_EQ(model->index(0, ccciValue).data().toString(), u"8.0000%"_s);
    EXPECT_EQ(changes.count(), 2);

    // A Maximum change shows "N/A" and its value cell takes no edit.
    EXPECT_TRUE(model->setData(model->index(0, ccciContribMethod), int(radmMaximum)));
    EXPECT_EQ(model->index(0, ccciValue).data().toString(), u"N/A"_s);
    EXPECT_FALSE(model->flags(model->index(0, ccciValue)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, ccciValue), 3.0));
    // A change using Maximum withholds "(None)".
    EXPECT_FALSE(Offers(Get<TImageComboBox>(u"icbContribLimitType"_s), NoContribLimitType));

    // Another kind of trigger: its column shows, the keys follow.
    Get<TImageComboBox>(u"icbChangesEventType"_s)->SetEditValue(int(ccetCalendarYear));
    EXPECT_TRUE(grid->isColumnHidden(ccciAge));
    EXPECT_FALSE(grid->isColumnHidden(ccciCalendarYear));
    EXPECT_EQ(model->index(0, ccciCalendarYear).data().toString(), u"2026"_s);

    Editors->DeleteChange(0);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ContribEditors, ClearEmptiesTheValuesButKeepsTheCheckBoxes)
{
    Editors->SetLoading(true);
    Editors->SetContribMethod(radmDollar);
    Editors->SetContribValue(300);
    Editors->SetChangeFutureContrib(true);
    Editors->SetLoading(false);
    Editors->AppendChange();
    Editors->Clear();
    EXPECT_FALSE(Get<TCurrencyEdit>(u"curContribDollar"_s)->HasValue());
    EXPECT_TRUE(Get<TImageComboBox>(u"icbContribMethod"_s)->EditValue().isNull());
    EXPECT_EQ(Editors->ContribChanges().Count(), 0);
    EXPECT_EQ(Editors->Grid()->model()->rowCount(), 0);
    EXPECT_TRUE(Editors->ChangeFutureContrib());
}

TEST_F(ContribEditors, TheGridTakesADateAsTextAndAMethodFromItsList)
{
    Editors->SetLoading(true);
    Editors->SetContribLimitType(2);
    Editors->SetAnnualIncMethod(sadimCustomize);
    Editors->SetChangeEventType(ccetDate);
    Editors->SetLoading(false);
    Editors->AppendChange();
    QAbstractItemModel* model = Editors->Grid()->model();
    EXPECT_TRUE(model->setData(model->index(0, ccciDate), u"3/15/2031"_s));
    EXPECT_EQ(Editors->ContribChanges().Items(0)->Date(), EncodeDate(2031, 3, 15));
    EXPECT_EQ(model->index(0, ccciDate).data().toString(), u"3/15/2031"_s);
    EXPECT_FALSE(model->setData(model->index(0, ccciDate), u"31/31/2031"_s));
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_EQ(Editors->ContribChanges().Items(0)->Date(), EncodeDate(2031, 3, 15));

    // The method's editor offers Maximum only while it is allowed.
    QAbstractItemDelegate* delegate = Editors->Grid()->itemDelegateForColumn(ccciContribMethod);
    ASSERT_TRUE(delegate);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(delegate->createEditor(Editors->Grid(), option, model->index(0, ccciContribMethod)));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(box->findData(int(radmDollar)));
    delegate->setModelData(box, model, model->index(0, ccciContribMethod));
    EXPECT_EQ(Editors->ContribChanges().Items(0)->ContribMethod(), radmDollar);
    Get<TImageComboBox>(u"icbContribLimitType"_s)->SetEditValue(NoContribLimitType);
    std::unique_ptr<QWidget> second(delegate->createEditor(Editors->Grid(), option, model->index(0, ccciContribMethod)));
    EXPECT_EQ(qobject_cast<QComboBox*>(second.get())->count(), 2);
}
