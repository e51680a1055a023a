/*
 * Holds the state shared by frames that edit paychecks: the edited person, the loading count and
 * one itemization window that serves both deduction lists. The paycheck, employer and state table
 * lookups start from the active person, so changing the person redirects them at once. Opening a
 * popup loads a list into the window; confirming it ends in PaycheckValuesChanged, which saves the
 * list and then reports through DataChanged.
 */
#include "paycalc/ui/PayBaseDataFrame.h"

#include "core/Config.h"
#include "paycalc/PaycheckItemsLogic.h"
#include "paycalc/ui/PaycheckItemValues.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

QPoint ItemsPopupPosition(const QRect& aEditorOnScreen, const QSize& aPopup, const QRect& aScreen)
{
    // QRect's bottom is top + height - 1, so one more pixel starts the popup just under the
    // editor.
    QPoint p = aEditorOnScreen.bottomLeft() + QPoint(0, 1);
    // Editor at x 1200, 100 wide, popup 300 wide, screen ending at 1366: 1500 is too far, so x
    // becomes 1200 - 200 = 1000 and both right edges meet at 1300.
    if (p.x() + aPopup.width() > aScreen.right() + 1)
        p.rx() -= aPopup.width() - aEditorOnScreen.width();
    // Editor at y 700, 20 high, popup 200 high: y was 720 and becomes 720 - 220 = 500, so the
    // popup ends where the editor begins.
    if (p.y() + aPopup.height() > aScreen.bottom() + 1)
        p.ry() -= aEditorOnScreen.height() + aPopup.height();
    return p;
}

TframePayBaseDataFrame::TframePayBaseDataFrame(QWidget* aOwner, const TPaycheckCalcs& aPaychecks,
                                               const QString& aName)
    : TPELXBaseFrame(aOwner, aName), FPaychecks(aPaychecks), FPaySetup(GetConfigAs<TPaySetup>(u"Paycheck"_s))
{
}

TframePayBaseDataFrame::~TframePayBaseDataFrame() = default;

void TframePayBaseDataFrame::SetActivePerson(TClientSpouse aPerson)
{
    // FActivePerson starts as csClient, so without the flag a first assignment of the client would
    // look like no change and load nothing.
    if (FPersonAssigned && aPerson == FActivePerson)
        return;
    FPersonAssigned = true;
    FActivePerson = aPerson;
    ActivePersonChanged(aPerson);
    EmployerFileChanged();
}

void TframePayBaseDataFrame::EndUpdate()
{
    // A negative count would let the next BeginUpdate reach only 0, and handlers would take a load
    // for edits.
    if (FLoading > 0)
        --FLoading;
}

TPaycheck* TframePayBaseDataFrame::GetPaycheck(TPaycheckIllustrationType aType) const
{
    return FPaychecks[GetActivePerson()][aType];
}

TEmployer* TframePayBaseDataFrame::GetEmployer() const
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    return pay ? pay->Employer() : nullptr;
}

TTaxYear* TframePayBaseDataFrame::GetFederalTaxYear() const
{
    return TaxTables().FederalTable()->ActiveYear();
}

TTaxYear* TframePayBaseDataFrame::GetStateTaxYear() const
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    const int id = pay ? pay->UsedStateTaxTableID() : 0;
    return id > 0 ? TaxTables().GetTaxTableByID(id)->ActiveYear() : nullptr;
}

void TframePayBaseDataFrame::DataChanged()
{
    if (OnDataChanged)
        OnDataChanged(this);
}

void TframePayBaseDataFrame::PopupSec125Items(QWidget* aEditor, TPaycheck* aPaycheck)
{
    // Drops the callback left by an earlier after-tax popup, since both lists share the window.
    FOnSect125ItemsChanged = {};
    PopupItems(aEditor, aPaycheck, aPaycheck->Sec125Items(), true);
}

void TframePayBaseDataFrame::PopupAfterTaxItems(QWidget* aEditor, TPaycheck* aPaycheck,
                                                std::function<void()> aOnSec125Changed)
{
    FOnSect125ItemsChanged = std::move(aOnSec125Changed);
    PopupItems(aEditor, aPaycheck, aPaycheck->AfterTaxItems(), false);
}

void TframePayBaseDataFrame::PopupItems(QWidget* aEditor, TPaycheck* aPaycheck, TPaycheckDeductItems& aItems,
                                        bool aSec125)
{
    if (!FfrmPaycheckValues)
    {
        FfrmPaycheckValues = new TfrmPaycheckValues(this);
        FfrmPaycheckValues->hide();
    }
    TfrmPaycheckValues* w = FfrmPaycheckValues;
    w->SetItems(&aItems);
    // An empty list is offered the setup's default lines; without a setup it goes through
    // LoadItems like a filled one.
    if (aItems.IsEmpty() && FPaySetup)
        w->LoadDefaultItems(aSec125 ? FPaySetup->Default125Items() : FPaySetup->DefaultAfterTaxItems());
    else
        w->LoadItems();
    w->SetEditor(aEditor);
    w->SetPaycheck(aPaycheck);
    w->setWindowTitle(aSec125 ? u"Section 125/Cafeteria Plan Deductions"_s : u"After Tax Deductions"_s);
    w->SetShowMoveTo125Column(!aSec125 && GetAllowMoveToSec125());
    const QRect editor(aEditor->mapToGlobal(QPoint(0, 0)), aEditor->size());
    const QScreen* screen = aEditor->screen() ? aEditor->screen() : QGuiApplication::primaryScreen();
    w->move(ItemsPopupPosition(editor, w->frameGeometry().size(), screen ? screen->availableGeometry() : QRect()));
    w->OnItemsChanged = [this](QObject*) { PaycheckValuesChanged(); };
    w->show();
    w->raise();
    w->activateWindow();
}

void TframePayBaseDataFrame::PaycheckValuesChanged()
{
    TfrmPaycheckValues* w = FfrmPaycheckValues;
    if (!w || !w->Items())
        return;
    TPaycheck* pay = w->Paycheck();
    // Marked rows go into Section 125 before SaveItems writes the list back.
    if (pay && w->ShowMoveTo125Column() && w->HasItemsToMove())
    {
        TPaycheckDeductItems moved;
        w->GetItemsToMove(moved);
        MoveItemsToSec125(*pay, moved, FPaySetup ? FPaySetup->Default125Items() : QStringList());
        if (FOnSect125ItemsChanged)
            FOnSect125ItemsChanged();
    }
    TPaycheckDeductItems* items = w->Items();
    w->SaveItems();
    if (OnShowItemsTotal)
        OnShowItemsTotal(w->Editor(), items->TotalValue());
    DataChanged();
}
