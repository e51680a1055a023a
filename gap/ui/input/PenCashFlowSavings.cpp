/*
 * Lets the agent enter and edit the retirement savings accounts of a case, and keeps the case's
 * list and the database in step with what is entered. LoadAccount copies an account into the
 * controls through AssignActToControls; SaveChanges goes the other way through AssignControlsToAct
 * and then stores the account. UpdateControls gathers the control values into one input record,
 * lets SavingsEditorLayout decide what is shown, and applies the answer. The loading count is what
 * separates values set by the program from the agent's edits: Edited passes nothing on while it is
 * above zero. The controls must exist before the payout methods are filled in, and those before an
 * account is loaded.
 */
#include "gap/ui/input/PenCashFlowSavings.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "core/TypedLists.h"
#include "core/types/ColumnModel.h"
#include "core/types/FormatPictures.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "gap/SavingsActEditor.h"
#include "gap/ui/input/QGDropDown.h"
#include "gap/ui/input/RetireActAccumulation.h"
#include "gap/ui/input/RetireActContribEditors.h"
#include "plans/plandata/PensionPlanData.h"
#include "platform/trace/Trace.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Minimum width in pixels of the captions beside the editors, so that the editors of a column
// start at the same place.
constexpr int SavingsCaptionWidth = 100;

// Rounds to four decimals, with ties going to the even digit: 12.34567 becomes 123456.7, then
// 123457, then 12.3457. The long double factor keeps the product from being rounded to a double
// before the tie is judged.
double Round4(double aValue)
{
    return static_cast<double>(RoundHalfEven(aValue * 10000.0L)) / 10000.0;
}

// An empty combo reads as 0, the same as an item whose value is 0. For the owner that means the
// client, and for the annuity reduction it means no reduction.
int ComboInt(const TImageComboBox* aBox)
{
    const QVariant v = aBox->EditValue();
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// Sets the choice with the combo's signals blocked, so that loading an account does not run the
// handlers meant for the agent's choices.
void SetCombo(TImageComboBox* aBox, int aValue)
{
    const QSignalBlocker block(aBox);
    aBox->SetEditValue(aValue);
}

// Hides the whole layout item, so that the caption goes with its control. A control that sits in
// no layout item is shown or hidden by itself.
void ShowItemOf(QWidget* aControl, bool aShow)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aShow);
    else
        aControl->setVisible(aShow);
}

void LoadSavingsAccounts(TdmFedPenData& aData, TRetireCalcs& aCalcs)
{
    aData.OtherActs().LoadFullSavingsActs(0, aCalcs.SavingsActs());
}

// The one record describing this kind of account. The constructor and RegisterSavingsEditor both
// hand out its address, so it has to live as long as the program and must not be copied. It is
// built during static initialisation, so registration belongs after that and not in another static
// object's constructor.
const TCFEClass SavingsClass{u"TframePenCashFlowSavings"_s,
                             u"Retirement Investments"_s,
                             100,
                             u"TSavingsAct"_s,
                             altStandard,
                             true,
                             &CreateAccountEditor<TframePenCashFlowSavings>,
                             &LoadSavingsAccounts,
                             &CaseEditorActs<&TRetireCalcs::SavingsActs>};

}   // namespace

const TCFEClass& SavingsEditorClass()
{
    return SavingsClass;
}

void RegisterSavingsEditor()
{
    RegCashFlowEditor(&SavingsClass);
}

// ---------------------------------------------------------------- building

TframePenCashFlowSavings::TframePenCashFlowSavings(QWidget* aOwner, TRetireCalcs& aRetireCalcs,
                                                   TdmFedPenData& aPenData, TAccountEditorMode aMode)
    : TframeBaseCFE(aOwner, &SavingsClass, aRetireCalcs, aPenData, aMode), FCurrYear(YearOf(::Date()))
{
    // Puts off DoChanged after an edit in the distribution grid. Starting a running timer restarts
    // it, so several edits within 10 ms lead to one call.
    FtmrCustomDist = new QTimer(this);
    FtmrCustomDist->setObjectName(u"tmrCustomDist"_s);
    FtmrCustomDist->setSingleShot(true);
    FtmrCustomDist->setInterval(10);
    connect(FtmrCustomDist, &QTimer::timeout, this, [this] { DoChanged(); });
    BuildLayout();
    // Needs icbPayoutMethod, which BuildLayout has just made.
    FillPayoutMethods();
}

TframePenCashFlowSavings::~TframePenCashFlowSavings()
{
    // ShowActAccumGrid makes this window without a parent, so Qt's parent and child cleanup would
    // leave it behind.
    delete FfrmActAccumGrid;
    // The grid and its row model are both destroyed later, with the base class. Taking the model
    // out first means that neither depends on which of them goes first.
    if (grdRMDSecureActCustomDist)
        grdRMDSecureActCustomDist->setModel(nullptr);
}

void TframePenCashFlowSavings::AfterCreate()
{
    TframeBaseCFE::AfterCreate();
    UpdateControls();
}

QString TframePenCashFlowSavings::GetHeaderText() const
{
    return u"Enter all existing retirement savings accounts that the client and spouse (if relevant) currently have."_s;
}

// The common end of the agent's edits. While AssignActToControls or UpdateControls sets values,
// the loading count is above zero and nothing is passed on, so showing an account does not store
// it again.
void TframePenCashFlowSavings::Edited()
{
    if (Loading() == 0)
        DoChanged();
}

// Makes all the controls once, including those that just some accounts need; UpdateControls later
// decides which are visible. Within a group, the order of the calls is the order on the screen.
void TframePenCashFlowSavings::BuildLayout()
{
    // Two columns beside each other: the account and its contributions at
    // the left, what happens in retirement at the right, so that a filled
    // account fits the tab without scrolling.
    auto* columns = new TLayoutGroup(QString(), GetActGroup(), ldHorizontal);
    columns->setObjectName(u"lgColumns"_s);
    columns->SetShowCaption(false);
    GetActGroup()->Add(columns);
    TLayoutGroup* account = AddLayoutGroup(columns, u"lgLeft"_s, QString());
    TLayoutGroup* retirement = AddLayoutGroup(columns, u"lgRight"_s, QString());
    KeepBesideCaption(GetActNameEditor());
    // Typed values are passed on when the agent leaves the editor, not at every key, so a
    // half-typed amount is not stored. Combos and check boxes pass on their changes at once.
    const auto exitStores = [this](TCustomEdit* aEdit) {
        // The watch calls only when the value changed while focused.
        OnEditorExit(aEdit, [this] { Edited(); });
    };
    const auto currency = [&](TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                              const QString& aFormat, int aDecimals, double aMin, double aMax) {
        TCurrencyEdit* edit =
            SetAmountLimits(AddCurrencyEdit(aGroup, aName, aCaption), aFormat, aDecimals, aMin, aMax);
        edit->setMaximumWidth(150);
        KeepBesideCaption(edit);
        exitStores(edit);
        return edit;
    };
    // The change signal is connected after the items are in place, so filling the list here does
    // not count as an edit.
    const auto combo = [&](TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                           const std::vector<std::pair<QString, int>>& aItems) {
        TImageComboBox* box = AddImageComboBox(aGroup, aName, aCaption, aItems);
        box->setMinimumWidth(170);
        box->setMaximumWidth(240);
        KeepBesideCaption(box);
        connect(box, &TImageComboBox::EditValueChanged, this, [this] { Edited(); });
        return box;
    };

    lcbActActive = AddLayoutCheckBox(GetNameRow(), u"lcbActActive"_s, u"Active"_s);
    connect(lcbActActive, &QCheckBox::toggled, this, [this] { Edited(); });
    ShowItemOf(lcbActActive, EditorMode() == aemAdvanced);

    // The debug menu of the program's own developers.
    auto* debug = new QToolButton;
    debug->setObjectName(u"btnDebug"_s);
    debug->setText(u"Debug"_s);
    debug->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(debug);
    menu->setObjectName(u"pmDebug"_s);
    QAction* accum = menu->addAction(u"Show &Act Accum Grid"_s);
    accum->setObjectName(u"actShowActAccumGrid"_s);
    connect(accum, &QAction::triggered, this, [this] { ShowActAccumGrid(); });
    QAction* transfers = menu->addAction(u"Show &Transfers"_s);
    transfers->setObjectName(u"actShowTransfers"_s);
    transfers->setVisible(false);
    debug->setMenu(menu);
    AddLayoutItem(GetNameRow(), u"lliDebug"_s, QString(), debug);
    ShowItemOf(debug, DebugSwitchOn());

    icbActOwner = combo(account, u"icbActOwner"_s, u"Account Owner"_s, {{u"Client"_s, 0}, {u"Spouse"_s, 1}});

    lgActInfo = AddLayoutGroup(account, u"lgActInfo"_s, u"Account Information"_s);
    curBalance = currency(lgActInfo, u"curBalance"_s, u"Current Balance"_s, u"$,0;($,0)"_s, 0, 0, 999999999);
    curAccumROR = currency(lgActInfo, u"curAccumROR"_s, u"Pre-Retirement Rate of Return"_s,
                           u",0.0000%;(,0.0000%)"_s, 4, 0, 12);
    // A caption without a control. UpdateControls writes the default rate into it and decides
    // whether it is seen.
    lliAccumRORDefault = AddLayoutItem(lgActInfo, u"lliAccumRORDefault"_s, QString());
    icbRMDMethod = combo(lgActInfo, u"icbRMDMethod"_s, u"RMD Method"_s,
                         {{u"None"_s, SavingsRMDNone}, {u"RMD Only"_s, SavingsRMDOnly},
                          {u"Inherited RMD"_s, SavingsRMDInherited}});
    spnRMDInheritedYear = AddSpinEdit(lgActInfo, u"spnRMDInheritedYear"_s, u"Year Inherited"_s,
                                      SavingsFirstYearInherited, FCurrYear);
    spnRMDInheritedYear->setMaximumWidth(90);
    KeepBesideCaption(spnRMDInheritedYear);
    // The year decides which rows and notes are shown, so the layout follows every change of the
    // value, while the storing waits until the agent leaves the editor.
    connect(spnRMDInheritedYear, &TSpinEdit::EditValueChanged, this, [this] { UpdateControls(); });
    exitStores(spnRMDInheritedYear);

    lgContributions = AddLayoutGroup(account, u"lgContributions"_s, u"Contributions"_s);
    FContribsEditors = new TRetireActContribLayoutEditors(this, true, true, true, lgContributions, QString());
    connect(FContribsEditors, &TRetireActContribLayoutEditors::Change, this, [this] { Edited(); });

    lgSecureAct = AddLayoutGroup(retirement, u"lgSecureAct"_s, u"Secure Act Distributions"_s);
    icbRMDSecureActDistStartMethod =
        combo(lgSecureAct, u"icbRMDSecureActDistStartMethod"_s, u"Distribution Start Method"_s,
              {{u"Immediately"_s, rsasImmediate}, {u"Retirement"_s, rsasRetire},
               {u"Year After Retirement"_s, rsasYearAfterRetire}});
    icbRMDSecureActDistMethod = combo(lgSecureAct, u"icbRMDSecureActDistMethod"_s, u"Distribution Method"_s,
                                      {{u"Divide by Years"_s, rsadDivide}, {u"Even Balance each Year"_s, rsadEven},
                                       {u"Custom"_s, rsadCustom}});
    {
        TColumn<TSecureActRow> year = NumberColumn<TSecureActRow>(u"Year"_s, &TSecureActRow::Year);
        // The percent is optional: a row without one shows an empty cell, which is different from
        // 0%. Fractions are rounded for display, so 33.4 shows as 33%.
        TColumn<TSecureActRow> percent = Column<TSecureActRow>(u"% to Distribute"_s, [](const TSecureActRow& r) {
            return r.Percent ? QString::number(std::lround(*r.Percent)) + u"%"_s : QString();
        });
        percent.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        percent.EditValue = [](const TSecureActRow& r) { return r.Percent ? QVariant(static_cast<int>(std::lround(*r.Percent))) : QVariant(); };
        // Takes whole percents from 0 to 100. Anything else, such as "10%", "abc" or 101, returns
        // false and leaves the row as it was.
        percent.SetValue = [](TSecureActRow& r, const QVariant& v) {
            bool ok = false;
            const int value = v.toInt(&ok);
            if (!ok || value < 0 || value > 100)
                return false;
            r.Percent = value;
            return true;
        };
        FSecureActRows = new TColumnModel<TSecureActRow>({year, percent}, this);
        // Starts the timer instead of calling DoChanged directly, so that the cell edit has
        // returned to the view before the account is stored and the rows can be replaced.
        FSecureActRows->OnEdited = [this](int, int) {
            if (Loading() == 0)
                FtmrCustomDist->start();
        };
    }
    grdRMDSecureActCustomDist = AddGrid(lgSecureAct, u"grdRMDSecureActCustomDist"_s, QString(), FSecureActRows);
    grdRMDSecureActCustomDist->setMaximumWidth(260);
    grdRMDSecureActCustomDist->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The footer: what the rows add up to.
    auto* total = new QLabel;
    total->setObjectName(u"lblSecureActDistTotal"_s);
    AddLayoutItem(lgSecureAct, u"lliSecureActDistTotal"_s, u"Total"_s, total);
    // Rows without a percent count as 0, so 20, 30 and a blank add up to 50. The sum is shown as
    // it is and is not held to 100.
    const auto showTotal = [this, total] {
        double sum = 0;
        for (const TSecureActRow& row : FSecureActRows->Rows())
            sum += row.Percent.value_or(0);
        total->setText(FormatFloat(u"0.#%"_s, sum));
    };
    // Both signals are needed: replacing the rows resets the model, while typing in a cell reports
    // changed data. The label is the context object, so the connections end with it.
    connect(FSecureActRows, &QAbstractItemModel::modelReset, total, showTotal);
    connect(FSecureActRows, &QAbstractItemModel::dataChanged, total, showTotal);
    lliSecureActNote = AddLayoutItem(lgSecureAct, u"lliSecureActNote"_s,
                                     u"Distributions from the account must be completed ten years from the year it "
                                     u"was inherited. The \"Current Balance\" should already have been reduced by "
                                     u"the Required Minimum Distribution for this year."_s);
    lliSecureActNote->CaptionLabel()->setWordWrap(true);
    lliInheritedNote = AddLayoutItem(lgActInfo, u"lliInheritedNote"_s,
                                     u"Note: The \"Current Balance\" should already have been reduced by the "
                                     u"Required Minimum Distribution for this year."_s);
    lliInheritedNote->CaptionLabel()->setWordWrap(true);

    lgRetireDist = AddLayoutGroup(retirement, u"lgRetireDist"_s, u"Retirement Distributions"_s);
    // Starts without items. FillPayoutMethods supplies them, because the methods on offer depend
    // on the configuration and can change while the editor is open.
    icbPayoutMethod = combo(lgRetireDist, u"icbPayoutMethod"_s, u"Distribution Method"_s, {});
    lliPayoutMethodDefault = AddLayoutItem(lgRetireDist, u"lliPayoutMethodDefault"_s, QString());
    // The limit, format and caption given here are starting values; UpdateControls sets all three
    // again to suit the distribution method.
    curPayoutROR = currency(lgRetireDist, u"curPayoutROR"_s, u"Rate of Return"_s, u",0.0000%;(,0.0000%)"_s, 4, 0,
                            SavingsMaxPayoutROR);
    lliPayoutRORDefault = AddLayoutItem(lgRetireDist, u"lliPayoutRORDefault"_s, QString());
    icbAnnuityReduceMethod = combo(lgRetireDist, u"icbAnnuityReduceMethod"_s, u"Annuity Reduction Method"_s,
                                   {{u"No Reduction"_s, 0}, {u"First Death"_s, 1}, {u"Owner's Death"_s, 2}});
    curAnnuitySurvivorReduceValue = currency(lgRetireDist, u"curAnnuitySurvivorReduceValue"_s,
                                             u"Reduction on First Death"_s, u",0.0000%"_s, 4, 0, 100);
    curPayoutPercent = currency(lgRetireDist, u"curPayoutPercent"_s, u"Payout Percent"_s, u",0.0000%"_s, 4, 0, 100);
    curPayoutMonthlyDollar = currency(lgRetireDist, u"curPayoutMonthlyDollar"_s, u"Monthly Distribution Value"_s,
                                      u"$,0;($,0)"_s, 0, 0, 999999);
    lgDistStart = AddLayoutGroup(lgRetireDist, u"lgDistStart"_s, u"Distributions Start"_s);
    // Made without the combo helper, because a change here must first propose a start date or
    // value. DistStartMethodChanged does that and then calls DoChanged itself.
    icbDistStartMethod = AddImageComboBox(lgDistStart, u"icbDistStartMethod"_s, u"Distribution Start Method"_s,
                                          {{u"At Retirement"_s, sdsmAtRetirement},
                                           {u"Start Date"_s, sdsmDate},
                                           {u"Owner's Age"_s, sdsmOwnersAge},
                                           {u"# Years After Retirement"_s, sdsmYearsAfterRetirement},
                                           {u"59\u00BD"_s, sdsm59Half}});
    icbDistStartMethod->setMinimumWidth(170);
    icbDistStartMethod->setMaximumWidth(240);
    KeepBesideCaption(icbDistStartMethod);
    connect(icbDistStartMethod, &TImageComboBox::EditValueChanged, this, [this] { DistStartMethodChanged(); });
    dteDistStartDate = AddDateEdit(lgDistStart, u"dteDistStartDate"_s, u"Start Date"_s);
    dteDistStartDate->setMaximumWidth(150);
    KeepBesideCaption(dteDistStartDate);
    exitStores(dteDistStartDate);
    // One editor serves both the owner's age and the number of years after retirement.
    // UpdateControls changes its caption and range with the start method.
    curDistStartValue =
        currency(lgDistStart, u"curDistStartValue"_s, u"Owner's Age"_s, u",0.00"_s, 2, 0, 99);
    // AssignActToControls and UpdateControls cast this item's control to QLabel without a check,
    // so it must stay a label.
    lliRetireValue = AddLayoutItem(lgRetireDist, u"lliRetireValue"_s, u"Estimated Value at Retirement"_s,
                                   new QLabel(u"N/A"_s));
    lliRetireValue->Control()->setObjectName(u"lblRetireValue"_s);

    // A column takes no more than the height of its contents and the stretch takes what is left
    // over. Without this, the shorter column would spread its rows apart to match the taller one.
    for (TLayoutGroup* column : {account, retirement})
    {
        column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        column->ContentLayout()->addStretch(1);
    }
    columns->ContentLayout()->setAlignment(account, Qt::AlignTop);
    columns->ContentLayout()->setAlignment(retirement, Qt::AlignTop);
    // The groups' captions stand out from the prompts' captions.
    for (TLayoutGroup* group : {lgActInfo, lgContributions, lgSecureAct, lgRetireDist, lgDistStart})
        if (QLabel* caption = group->CaptionLabel())
        {
            QFont font = caption->font();
            font.setBold(true);
            caption->setFont(font);
        }
    // Just the direct children are visited, which is why lgDistStart is listed although it lies
    // inside lgRetireDist. Items without a control, such as the notes, are left out because their
    // text uses the whole width.
    for (TLayoutGroup* group : {lgActInfo, lgSecureAct, lgRetireDist, lgDistStart})
        for (TLayoutItem* item : group->findChildren<TLayoutItem*>(Qt::FindDirectChildrenOnly))
            if (item->CaptionLabel() && item->Control())
                item->CaptionLabel()->setMinimumWidth(SavingsCaptionWidth);
}

// Rebuilds the list of methods around the current choice. The choice has to be read before the
// items are cleared, and the signals stay blocked so that neither the clearing nor the refilling
// counts as an edit.
void TframePenCashFlowSavings::FillPayoutMethods()
{
    std::vector<std::pair<QString, int>> items;
    if (const TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
        items = SavingsPayoutMethodItems(*config);
    else
    {
        // Without the gap settings (a test host): every method offered in
        // this version.
        TPensionConfig defaults(nullptr);
        items = SavingsPayoutMethodItems(defaults);
    }
    const QVariant chosen = icbPayoutMethod->EditValue();
    const QSignalBlocker block(icbPayoutMethod);
    icbPayoutMethod->ClearItems();
    for (const auto& [text, value] : items)
        icbPayoutMethod->AddItem(text, value);
    icbPayoutMethod->SetEditValue(chosen);
}

TfrmActAccumGrid* TframePenCashFlowSavings::ShowActAccumGrid()
{
    // Closing the window deletes it, so it may have to be made again. While it is open, further
    // calls reuse it and point it at the account now being edited.
    if (!FfrmActAccumGrid)
    {
        // A window of its own, gone when the agent closes it.
        FfrmActAccumGrid = new TfrmActAccumGrid(nullptr, FRetireCalcs);
        FfrmActAccumGrid->setAttribute(Qt::WA_DeleteOnClose);
    }
    FfrmActAccumGrid->UpdateAct(EditedSavingsAct());
    FfrmActAccumGrid->show();
    FfrmActAccumGrid->raise();
    return FfrmActAccumGrid;
}

// ---------------------------------------------------------------- accounts

TSavingsAct* TframePenCashFlowSavings::EditedSavingsAct() const
{
    return dynamic_cast<TSavingsAct*>(EditedAccount());
}

// Reads the owner from the combo and not from the account, so a choice that is not yet stored
// already counts. A case without a spouse falls back to the client, whatever the combo holds.
TRetirePersonBase* TframePenCashFlowSavings::OwnerPerson() const
{
    if (FRetireCalcs.HasSpouse() && ComboInt(icbActOwner) == csSpouse && FRetireCalcs.Spouse())
        return FRetireCalcs.Spouse();
    return FRetireCalcs.Client();
}

std::unique_ptr<TRetireAccount> TframePenCashFlowSavings::NewScratchAccount() const
{
    return std::make_unique<TSavingsAct>(&FRetireCalcs.ActMgr(), TSavingsActValues());
}

// The controls have to be filled first, because UpdateControls works out what to show mostly from
// the values in them and not from the account.
void TframePenCashFlowSavings::LoadAccount(int aAccountID)
{
    AssignActToControls(dynamic_cast<TSavingsAct*>(GetAccounts().ByActID(aAccountID)));
    UpdateControls();
}

// AddSavingsAct stores the new account, adds it to the case's list and gives back its id, which is
// then announced as the changed account. The name editor gets the focus last, so the agent can
// replace the proposed name straight away.
void TframePenCashFlowSavings::AddAccount()
{
    int id = 0;
    FPenData.OtherActs().AddSavingsAct(0, FRetireCalcs.SavingsActs(), GetNewActName(), id);
    DoAccountListChanged(id);
    FocusedActNameEditor();
}

// Removes the account from the database and then from the case's list. If it was the one on the
// screen, the controls are emptied and the account id becomes 0 before the change is announced, so
// nothing still points at the deleted id.
void TframePenCashFlowSavings::DeleteAccount(int aActID)
{
    FPenData.OtherActs().DeleteSavingsAct(aActID);
    FRetireCalcs.SavingsActs().DeleteActID(aActID);
    if (aActID == AccountID())
        AssignActToControls(nullptr);
    DoAccountListChanged(0);
}

// Takes over values that were changed in the case's account outside this editor: they go from the
// account to the database and, if it is the account on the screen, into the controls.
void TframePenCashFlowSavings::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                               const QString& aActUniqueName)
{
    TSavingsActs& list = FRetireCalcs.SavingsActs();
    TSavingsAct* account = nullptr;
    // Unique names are compared without regard to case. The loop runs to the end, so if two
    // accounts matched, the later one would be taken.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->GetUniqueName().compare(aActUniqueName, Qt::CaseInsensitive) == 0)
            account = list.Items(i);
    // Unless everything is to be assigned, a change concerns this editor just when the set
    // contains cvDCAccumROR.
    if (!account || (!aAssignAll && !aDataTypes.Contains(cvDCAccumROR)))
        return;
    FPenData.OtherActs().UpdateContribValues(*account);
    if (account->GetActID() == AccountID())
        AssignActToControls(account);
}

// Copies all the controls into the case's account before storing it, so the database and the
// calculations work from the same values. Without an edited account it does nothing.
void TframePenCashFlowSavings::SaveChanges()
{
    TTraceMethod trace(u"TframePenCashFlowSavings.SaveChanges"_s);
    TSavingsAct* account = EditedSavingsAct();
    if (!account)
        return;
    AssignControlsToAct(*account);
    FPenData.OtherActs().UpdateFullSavingsAct(*account);
}

void TframePenCashFlowSavings::InputModeChanged()
{
    FContribsEditors->SetInputMode(InputMode());
    UpdateControls();
}

void TframePenCashFlowSavings::SetupDataChanged(const TSetupChangedDataSet& aData)
{
    if (aData.Contains(scdRetirePayoutMethods))
        PayoutMethodsChanged();
}

void TframePenCashFlowSavings::SkinChanged()
{
    FContribsEditors->InvalidateGrid();
}

// The order matters: ApplyDefaultPayoutMethod takes the combo's items as the list of offered
// methods, so these must be renewed first.
void TframePenCashFlowSavings::PayoutMethodsChanged()
{
    FillPayoutMethods();
    ApplyDefaultPayoutMethod();
}

void TframePenCashFlowSavings::ApplyDefaultPayoutMethod()
{
    // An account whose method is no longer offered takes the first offered
    // one, and is stored so.
    if (icbPayoutMethod->ItemCount() == 0)
        return;
    // The gap analysis default when it is offered, else the first offered.
    int fallback = icbPayoutMethod->Item(0).Value.toInt();
    // The TSP annuity is kept out when the gap analysis default is asked for, so that this default
    // does not become the replacement.
    TRetirePayoutMethodSet leaveOut;
    leaveOut.Include(rpmTSPAnnuity);
    const int gapDefault = FRetireCalcs.SavingsActs().Defaults().GetGapPayoutMethod(leaveOut);
    // The default counts just when it is among the items. With 2 and 5 offered, a default of 5
    // makes 5 the replacement, while a default of 7 leaves it at 2, the first item.
    for (int j = 0; j < icbPayoutMethod->ItemCount(); ++j)
        if (icbPayoutMethod->Item(j).Value.toInt() == gapDefault)
            fallback = gapDefault;
    bool changed = false;
    TSavingsActs& list = FRetireCalcs.SavingsActs();
    // Goes through all the accounts of the case and not just the one on the screen, since the
    // others would otherwise keep a method that can no longer be chosen.
    for (int i = 0; i < list.Count(); ++i)
    {
        TSavingsAct* account = list.Items(i);
        bool offered = false;
        for (int j = 0; j < icbPayoutMethod->ItemCount(); ++j)
            offered = offered || icbPayoutMethod->Item(j).Value.toInt() == account->OwnPayoutMethod();
        if (!offered)
        {
            account->SetPayoutMethod(static_cast<TRetirePayoutMethod>(fallback));
            FPenData.OtherActs().UpdateFullSavingsAct(*account);
            changed = true;
        }
    }
    // Reloads the account on the screen after a replacement. Otherwise the next SaveChanges would
    // write back what the combo held before.
    if (changed && AccountID())
        AssignActToControls(EditedSavingsAct());
}

// ---------------------------------------------------------------- transfer

void TframePenCashFlowSavings::AssignActToControls(TSavingsAct* aAct)
{
    // Holds the loading count up until the method returns, on the early return too, so none of the
    // values set here is taken for an edit.
    TLoading loading(*this);
    TRetireActContribLayoutEditors& c = *FContribsEditors;
    if (!aAct)
    {
        SetAccountID(0);
        GetActNameEditor()->clear();
        for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{curBalance, curAccumROR, spnRMDInheritedYear,
                                                                     curPayoutROR, curAnnuitySurvivorReduceValue,
                                                                     curPayoutPercent, curPayoutMonthlyDollar,
                                                                     dteDistStartDate, curDistStartValue})
            edit->Clear();
        // An index of -1 leaves a combo with no choice at all, which differs from its first item.
        // The blocked signals matter most for icbDistStartMethod, whose handler would propose a
        // new start.
        for (TImageComboBox* box : {icbActOwner, icbRMDMethod, icbRMDSecureActDistStartMethod,
                                    icbRMDSecureActDistMethod, icbPayoutMethod, icbAnnuityReduceMethod,
                                    icbDistStartMethod})
        {
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker block(lcbActActive);
            lcbActActive->setChecked(false);
        }
        c.Clear();
        FSecureActRows->Clear();
        static_cast<QLabel*>(lliRetireValue->Control())->setText(u"N/A"_s);
        return;
    }
    SetAccountID(aAct->GetActID());
    GetActNameEditor()->setText(aAct->Name());
    {
        const QSignalBlocker block(lcbActActive);
        lcbActActive->setChecked(EditorMode() == aemBasic || aAct->ActActive());
    }
    // Has to come before the contributions are filled, because OwnerPerson reads this combo.
    SetCombo(icbActOwner, aAct->ClientSpouse() == raoSpouse ? 1 : 0);
    curBalance->SetValue(aAct->Balance().ToDouble());
    curAccumROR->SetValue(aAct->PreRetireInt());

    c.SetLoading(true);
    c.SetPerson(OwnerPerson());
    c.SetMaxActBalanceCOLA(aAct->MaxActBalanceCOLA());
    c.SetContribsPerYear(aAct->DepPerYear());
    c.SetContribLimitType(aAct->ContribLimitClassID());
    c.SetContribMethod(aAct->DepType());
    // The contribution editors show one amount, so the method decides whether it is the account's
    // dollar amount or its percentage.
    c.SetContribValue(aAct->DepType() == radmDollar ? aAct->DepDollar().ToDouble() : aAct->DepPercent());
    c.SetChangeFutureContrib(aAct->ChangeContrib());
    TContribChangeEvents& changes = aAct->CustomContribChanges().Events();
    // Points at the increase settings that the annual increase fields will show: the account's
    // own, unless a single later change brings its own along.
    const TCashContribDepositInc* inc = &aAct->DepositInc();
    TContribChangeEvents none(nullptr);
    // A change list with exactly one entry is shown in the simple fields for one future change,
    // and the custom list is emptied so that the entry does not appear twice. With none, or with
    // two or more, the whole list goes to the custom editor.
    if (aAct->ChangeContrib() && changes.Count() == 1)
    {
        const TContribChangeEvent& change = *changes.Items(0);
        c.SetYearsBeforeContribChange(change.Years());
        c.SetFutureContribMethod(change.ContribMethod());
        c.SetFutureContribValue(change.ContribValue());
        inc = &change.IncInfo();
        c.SetContribChanges(none);
    }
    else
    {
        c.SetFutureContribMethod(aAct->DepType());
        c.SetChangeEventType(static_cast<TContribChangesEventTypes>(aAct->CustomContribChanges().ChangeMethodID()));
        c.SetContribChanges(changes);
    }
    c.SetAnnualIncMethod(inc->Method());
    c.SetAnnualIncValue(radmPercentOfPay, inc->IncPercent());
    c.SetAnnualIncValue(radmDollar, inc->IncDollar().ToDouble());
    c.SetAnnualIncPercentage(inc->IncPercentage());
    c.SetContribIncLimitMethod(inc->IncLimitMethod());
    // An account with no number of years stored shows 3.
    c.SetDepIncYears(inc->IncYears() > 0 ? inc->IncYears() : 3);
    c.SetDepIncMaxValue(inc->MaxIncValue());
    c.SetHasMaxContrib(inc->HasMaxContrib());
    c.SetMaxContribValue(inc->MaxContrib());
    c.SetLoading(false);

    SetCombo(icbRMDMethod, aAct->RMDMethodValue());
    {
        // The spin editor's change signal calls UpdateControls, which would then run with half of
        // the controls still holding the previous account. A stored year of 0 shows as the current
        // year.
        const QSignalBlocker block(spnRMDInheritedYear);
        spnRMDInheritedYear->SetValue(aAct->YearInherited() ? aAct->YearInherited() : FCurrYear);
    }
    SetCombo(icbRMDSecureActDistStartMethod, aAct->SecureActDistStartMethod());
    SetCombo(icbRMDSecureActDistMethod, aAct->SecureActDistMethod());
    std::vector<TSecureActRow> rows;
    // The stored list holds bare percentages, so the rows are simply numbered from 1 here; three
    // stored values give rows 1, 2 and 3.
    for (int i = 0; i < aAct->SecureActDistYears().Count(); ++i)
        rows.push_back({i + 1, double(aAct->SecureActDistYears().Items(i))});
    FSecureActRows->Reset(rows);
    // Makes the next UpdateRMDSecureActDist rebuild the rows, even if their number already fits,
    // because no real start method matches the last one used.
    FLastSecureActStartMethod = -1;
    SetCombo(icbPayoutMethod, aAct->OwnPayoutMethod());
    curPayoutROR->SetValue(aAct->OwnPayoutROR());
    SetCombo(icbAnnuityReduceMethod, aAct->OwnAnnuityReduceMethod());
    curAnnuitySurvivorReduceValue->SetValue(aAct->OwnAnnuityReduceValue());
    curPayoutPercent->SetValue(aAct->PayoutPercent());
    curPayoutMonthlyDollar->SetValue(aAct->PayoutDollar().ToDouble());
    SetCombo(icbDistStartMethod, aAct->DistStartMethod());
    // The account keeps its start in one number, which is a date for sdsmDate and otherwise an age
    // or a count of years. It goes to the editor that fits, and the other one gets a neutral
    // value: 0, or the owner's retirement date.
    if (aAct->DistStartMethod() == sdsmDate)
    {
        dteDistStartDate->SetEditValue(aAct->DistStartValue());
        curDistStartValue->SetValue(0);
    }
    else
    {
        TRetirePersonBase* owner = OwnerPerson();
        if (owner)
            dteDistStartDate->SetEditValue(owner->RetireDate());
        curDistStartValue->SetValue(aAct->DistStartValue());
    }
}

// The counterpart of AssignActToControls: changes just the account in memory and leaves the
// storing to SaveChanges. Settings that do not apply to the chosen methods are reset or left
// alone, branch by branch.
void TframePenCashFlowSavings::AssignControlsToAct(TSavingsAct& aAct)
{
    TRetireActContribLayoutEditors& c = *FContribsEditors;
    aAct.SetClientSpouse(FRetireCalcs.HasSpouse() && ComboInt(icbActOwner) == 1 ? raoSpouse : raoClient);
    aAct.SetName(TrimActName(GetActNameEditor()->text()));
    // In basic mode accounts count as active whatever the box holds, and loading one ticks the box
    // to match.
    aAct.SetActActive(EditorMode() == aemBasic || lcbActActive->isChecked());
    aAct.SetBalance(Currency(Round4(curBalance->Value())));
    aAct.SetPreRetireInt(curAccumROR->Value());
    const int rmd = ComboInt(icbRMDMethod);
    aAct.SetRMDMethod(rmd);
    aAct.SetYearInherited(static_cast<Word>(spnRMDInheritedYear->HasValue() ? spnRMDInheritedYear->Value() : FCurrYear));
    aAct.SetSecureActDistStartMethod(
        static_cast<TRetireActRMDSecureActDistStartMethod>(ComboInt(icbRMDSecureActDistStartMethod)));
    aAct.SetSecureActDistMethod(static_cast<TRetireActRMDSecureActDistMethod>(ComboInt(icbRMDSecureActDistMethod)));
    // The list is rebuilt from the rows in their order, because the position alone tells which
    // year a percentage belongs to. A blank row is stored as 0 to keep the later ones in place,
    // and comes back as 0 and not as a blank.
    aAct.SecureActDistYears().Clear();
    for (const TSecureActRow& row : FSecureActRows->Rows())
        aAct.SecureActDistYears().Add(static_cast<int>(std::lround(row.Percent.value_or(0))));

    // An inherited account takes no contributions, so the amount becomes zero dollars and planned
    // changes are dropped. The contribution editors are not read at all in this case.
    if (rmd == SavingsRMDInherited)
    {
        aAct.SetDepType(radmDollar);
        aAct.SetDepDollar(Currency());
        aAct.CustomContribChanges().Events().Clear();
    }
    else
    {
        aAct.SetDepType(c.ContribMethod());
        // With a percent of pay, the number of contributions per year is not taken from the
        // editors and the account keeps the one it had.
        if (c.ContribMethod() != radmPercentOfPay)
            aAct.SetDepPerYear(c.ContribsPerYear());
        // Both the percentage and the dollar amount are stored, whichever method is chosen, so the
        // account holds the one not in use as well.
        aAct.SetDepPercent(c.ContribPercent());
        aAct.SetDepDollar(Currency(Round4(c.ContribDollar())));
        aAct.SetMaxActBalanceCOLA(c.MaxActBalanceCOLA());
        TCustomContribConfig& config = aAct.CustomContribChanges();
        // In this mode contributions stay level: no annual increase and no later changes are kept.
        if (InputMode() == gimPlanAndSavingsAnalysis)
        {
            aAct.DepositInc().SetMethod(sadimNone);
            aAct.SetContribLimitClassID(0);   // the TSA fund type
            config.Events().Clear();
        }
        else
        {
            aAct.SetChangeContrib(c.ChangeFutureContrib());
            // Tells the code below where the annual increase fields belong: to the account, or to
            // the single future change if there is one.
            TCashContribDepositInc* inc = &aAct.DepositInc();
            if (c.ChangeFutureContrib())
            {
                aAct.DepositInc().SetMethod(sadimCustomize);
                config.SetChangeEventType(ccetYears);
                TContribChangeEvents& events = config.Events();
                // A list with exactly one entry keeps that entry and has it overwritten. Any other
                // count, 0 or 3 for example, is replaced by one fresh entry, so Items(0) below
                // exists.
                if (events.Count() != 1)
                {
                    events.Clear();
                    events.Add();
                }
                TContribChangeEvent& change = *events.Items(0);
                change.SetYears(c.YearsBeforeContribChange());
                change.SetContribMethod(c.FutureContribMethod());
                change.SetContribValue(c.FutureContribValue());
                // Called once the years, method and value are in place, so that what it works out
                // rests on the new settings.
                change.UpdateValues(ccetYears, config.Person());
                inc = &change.IncInfo();
            }
            // The custom list counts just when the simple future change is off, since both use the
            // same list of events and would overwrite each other.
            if (!c.ChangeFutureContrib() && c.AnnualIncMethod() == sadimCustomize)
            {
                aAct.DepositInc().SetMethod(sadimCustomize);
                config.SetPerson(OwnerPerson());
                // The account's list is replaced only if the entries or the kind of change differ.
                // The values are updated after the copy and the sorting comes last.
                if (c.ContribChanges().ListsDiffer(config.Events()) ||
                    config.GetChangeEventType() != c.GetChangeEventType())
                {
                    config.SetChangeMethodID(c.GetChangeEventType());
                    config.Events().Assign(c.ContribChanges());
                    config.UpdateValues();
                    config.Events().Sort();
                }
            }
            else
            {
                // Customize can get here just together with a single future change. That change
                // cannot hold a custom list of its own, so it is stored as having no increase; the
                // account itself was marked as customized above.
                inc->SetMethod(c.AnnualIncMethod() == sadimCustomize ? sadimNone : c.AnnualIncMethod());
                inc->SetIncPercent(c.AnnualIncValue(radmPercentOfPay));
                inc->SetIncDollar(Currency(Round4(c.AnnualIncValue(radmDollar))));
                inc->SetIncPercentage(c.AnnualIncPercentage());
                inc->SetIncLimitMethod(c.ContribIncLimitMethod());
                inc->SetIncYears(c.DepIncYears());
                inc->SetMaxIncValue(c.DepIncMaxValue());
                inc->SetHasMaxContrib(c.HasMaxContrib());
                inc->SetMaxContrib(c.MaxContribValue());
            }
            aAct.SetContribLimitClassID(c.ContribLimitType());
        }
    }

    const auto method = static_cast<TRetirePayoutMethod>(ComboInt(icbPayoutMethod));
    aAct.SetPayoutMethod(method);
    // The limit is applied here for the method being stored, because the editor's own limit
    // follows the method only when UpdateControls next runs.
    aAct.SetPayoutROR(LimitPayoutROR(method, curPayoutROR->Value()));
    aAct.SetAnnuityReduceMethod(ComboInt(icbAnnuityReduceMethod));
    aAct.SetAnnuityReduceValue(curAnnuitySurvivorReduceValue->Value());
    aAct.SetPayoutPercent(curPayoutPercent->Value());
    aAct.SetPayoutDollar(Currency(Round4(curPayoutMonthlyDollar->Value())));
    // An annuity starts at retirement, so a choice left over in the start combo is overruled.
    const auto start = method == rpmAnnuitize ? sdsmAtRetirement
                                              : static_cast<TSavingsDistStartMethods>(ComboInt(icbDistStartMethod));
    aAct.SetDistStartMethod(start);
    // Mirrors the loading: one number that holds either a date or a plain value. An empty date is
    // stored as today and an empty value as 0.
    if (start == sdsmDate)
        aAct.SetDistStartValue(dteDistStartDate->HasValue() ? dteDistStartDate->EditValue().toDouble() : ::Date());
    else
        aAct.SetDistStartValue(curDistStartValue->HasValue() ? curDistStartValue->Value() : 0);
}

// ---------------------------------------------------------------- reactions

void TframePenCashFlowSavings::DistStartMethodChanged()
{
    if (Loading() > 0)
        return;
    TRetirePersonBase* owner = OwnerPerson();
    const auto method = static_cast<TSavingsDistStartMethods>(ComboInt(icbDistStartMethod));
    if (owner)
    {
        // Keeps the proposed value from being taken for a second edit. The guard ends with this
        // block, so the loading count is back down when DoChanged is called.
        TLoading loading(*this);
        // Without a proposal the start editors keep their values. A proposal goes to the date
        // editor for sdsmDate and to the number editor otherwise.
        const std::optional<double> start = ProposedDistStart(method, owner->RetireDate(), owner->RetireAgeDbl());
        if (start && method == sdsmDate)
            dteDistStartDate->SetEditValue(*start);
        else if (start)
            curDistStartValue->SetValue(*start);
    }
    DoChanged();
}

// Keeps the custom distribution rows in line with the years left and the start method, handing the
// percentages already entered to SecureActCustomRows for the new rows.
void TframePenCashFlowSavings::UpdateRMDSecureActDist()
{
    const int yearsLeft = SecureActYearsLeft(spnRMDInheritedYear->HasValue() ? int(spnRMDInheritedYear->Value()) : FCurrYear,
                                             FCurrYear);
    const int startMethod = ComboInt(icbRMDSecureActDistStartMethod);
    // The rows may stay when their number fits, the start method is unchanged and no percentage is
    // blank. Seven years left against eight rows, for instance, calls for a rebuild.
    bool complete = FSecureActRows->RowCount() == yearsLeft && startMethod == FLastSecureActStartMethod;
    std::vector<std::optional<double>> percents;
    for (const TSecureActRow& row : FSecureActRows->Rows())
    {
        complete = complete && row.Percent.has_value();
        percents.push_back(row.Percent);
    }
    // Leaving the model alone matters here: a reset would close an open cell editor and lose the
    // selection each time UpdateControls runs.
    if (complete)
        return;
    FLastSecureActStartMethod = startMethod;
    TLoading loading(*this);
    FSecureActRows->Reset(SecureActCustomRows(
        yearsLeft, static_cast<TRetireActRMDSecureActDistStartMethod>(startMethod), FCurrYear, percents));
    // The grid is sized for 3 to 10 rows: 1 year left still gets room for 3, and 7 years get 7.
    const int shown = std::clamp(yearsLeft, 3, 10);
    QPointer<QTableView> grid(grdRMDSecureActCustomDist);
    // Waits for the event loop, when the header has been laid out and its height can be used. With
    // a header of 25, rows of 24 and 7 shown, the height is 25 + 168 + 4 = 197. The grid is held
    // by a guarded pointer, as it may be gone by then.
    QTimer::singleShot(0, this, [grid, shown] {
        if (grid)
            grid->setFixedHeight(grid->horizontalHeader()->height() + shown * grid->verticalHeader()->defaultSectionSize() + 4);
    });
}

// Brings visibility, captions and limits in line with the control values. It does nothing until
// updating is allowed, so an editor in the background costs no work, and it has to be called again
// once it is allowed.
void TframePenCashFlowSavings::UpdateControls()
{
    if (!AllowUpdating())
        return;
    TTraceMethod trace(u"UpdateControls"_s);
    TSavingsAct* account = EditedSavingsAct();
    const TRetireCalcSettings& settings = FRetireCalcs.Settings();
    // All that the layout depends on is collected here, mostly from the controls, so a choice
    // takes effect on the screen before it is stored. A new condition needs a field here as well
    // as its rule in SavingsEditorLayout.
    TSavingsEditorInput in;
    in.HasAccount = account != nullptr;
    in.HasSpouse = FRetireCalcs.HasSpouse();
    in.Advanced = EditorMode() == aemAdvanced;
    in.Active = lcbActActive->isChecked();
    in.InputMode = InputMode();
    in.RMDMethod = ComboInt(icbRMDMethod);
    in.YearInherited = spnRMDInheritedYear->HasValue() ? int(spnRMDInheritedYear->Value()) : FCurrYear;
    in.CurrentYear = FCurrYear;
    in.PayoutMethod = static_cast<TRetirePayoutMethod>(ComboInt(icbPayoutMethod));
    in.AnnuityReduceMethod = ComboInt(icbAnnuityReduceMethod);
    in.DistStartMethod = static_cast<TSavingsDistStartMethods>(ComboInt(icbDistStartMethod));
    in.UseDefaultAccumROR = settings.UseDefaultAccumROR();
    in.DefaultAccumROR = settings.DefaultAccumROR();
    in.UseDefaultPayoutMethod = settings.UseDefaultPayoutMethod();
    in.DefaultPayoutMethod = settings.DefaultPayoutMethod();
    in.UseDefaultPayoutROR = settings.UseDefaultPayoutROR();
    in.DefaultPayoutROR = settings.DefaultPayoutROR();
    in.LimitFundType = FContribsEditors->ContribLimitFundType();
    const TSavingsEditorLayout shown = SavingsEditorLayout(in);

    ShowItemOf(lcbActActive, shown.ActiveBox);
    for (TLayoutGroup* group : {lgActInfo, lgContributions, lgSecureAct, lgRetireDist})
        group->setEnabled(shown.GroupsEnabled);
    const int id = AccountID();
    // Called the first time and when the editor passes between having an account and having none.
    // Going from id 5 to 8 changes nothing here, while going from 5 to 0 does.
    if (!FLastIDAssigned || (FLastID == 0) != (id == 0))
        ShowNoActGroup(shown.NoAccount);
    FLastIDAssigned = true;
    FLastID = id;
    // Without an account, just the active box, the enabled groups and the no-account display are
    // brought up to date.
    if (!account)
        return;

    // The values set from here on are corrections by the program and must not be passed on as
    // edits.
    TLoading loading(*this);
    // The contributions' ages follow the owner.
    FContribsEditors->SetPerson(OwnerPerson());
    ShowItemOf(icbActOwner, shown.OwnerRow);
    ShowItemOf(spnRMDInheritedYear, shown.YearInherited);
    lgContributions->setVisible(shown.Contributions);
    ShowItemOf(curAccumROR, shown.RateEditor);
    if (TLayoutItem* item = LayoutItemOf(curAccumROR))
        item->SetCaption(shown.RateCaption);
    lliAccumRORDefault->setVisible(shown.RateDefaultLabel);
    lliAccumRORDefault->SetCaption(shown.RateCaption + u":  "_s + shown.RateDefaultText);

    lgSecureAct->setVisible(shown.SecureAct);
    ShowItemOf(grdRMDSecureActCustomDist, shown.SecureAct && ComboInt(icbRMDSecureActDistMethod) == rsadCustom);
    // Found by the object name given in BuildLayout. The result is used without a check, so the
    // two names must stay the same.
    lgSecureAct->findChild<TLayoutItem*>(u"lliSecureActDistTotal"_s)
        ->setVisible(shown.SecureAct && ComboInt(icbRMDSecureActDistMethod) == rsadCustom);
    // The rows are prepared just when the custom grid is shown, since the other distribution
    // methods do not need them.
    if (shown.SecureAct && ComboInt(icbRMDSecureActDistMethod) == rsadCustom)
        UpdateRMDSecureActDist();
    lliInheritedNote->setVisible(shown.InheritedBalanceNote);
    lliSecureActNote->setVisible(shown.SecureActNotes);

    // The payout rate editor follows the method: a percent up to 12, or an
    // annuity rate up to 50; a value above the limit comes down to it.
    curPayoutROR->Properties().SetMaxValue(shown.PayoutRateMax);
    curPayoutROR->Properties().SetDisplayFormat(shown.PayoutRateIsAnnuity ? u"$,0.00"_s : u",0.0000%;(,0.0000%)"_s);
    curPayoutROR->Properties().SetDecimalPlaces(shown.PayoutRateIsAnnuity ? 2 : 4);
    // Compared after the new limit is set: a rate of 20 left from an annuity comes down to 12
    // under a percent method. A value within the limit is set again, now under the new format.
    if (curPayoutROR->Value() > shown.PayoutRateMax)
        curPayoutROR->SetValue(shown.PayoutRateMax);
    else
        curPayoutROR->SetEditValue(curPayoutROR->EditValue());
    if (TLayoutItem* item = LayoutItemOf(curPayoutROR))
        item->SetCaption(shown.PayoutRateCaption);
    ShowItemOf(icbPayoutMethod, shown.PayoutMethodCombo);
    lliPayoutMethodDefault->setVisible(shown.PayoutMethodLabel);
    // The set holds a single method, and the loop is just a way to get at its text.
    if (shown.PayoutMethodLabel)
        for (const auto& [text, value] : PayoutMethodItems(TRetirePayoutMethodSet{settings.DefaultPayoutMethod()}))
            lliPayoutMethodDefault->SetCaption(u"Distribution Method:  "_s + text);
    ShowItemOf(curPayoutROR, shown.PayoutRate);
    lliPayoutRORDefault->setVisible(shown.PayoutRateLabel);
    // Up to six significant digits without trailing zeros, so 7.25 shows as 7.25% and 6 as 6%.
    lliPayoutRORDefault->SetCaption(u"Rate of Return:  "_s + QString::number(settings.DefaultPayoutROR(), 'g', 6) + u"%"_s);
    ShowItemOf(icbAnnuityReduceMethod, shown.ReductionMethod);
    ShowItemOf(curAnnuitySurvivorReduceValue, shown.ReductionValue);
    if (TLayoutItem* item = LayoutItemOf(curAnnuitySurvivorReduceValue))
        item->SetCaption(shown.ReductionCaption);
    ShowItemOf(curPayoutPercent, shown.PayoutPercent);
    if (TLayoutItem* item = LayoutItemOf(curPayoutPercent))
        item->SetCaption(shown.PayoutPercentCaption);
    ShowItemOf(curPayoutMonthlyDollar, shown.PayoutDollar);

    lgDistStart->setVisible(shown.DistStartGroup);
    ShowItemOf(dteDistStartDate, shown.DistStartDate);
    ShowItemOf(curDistStartValue, shown.DistStartValue);
    // The range belongs to whatever the editor holds at the moment, an age or a number of years,
    // so it is set together with the caption.
    curDistStartValue->Properties().SetMinValue(shown.DistStartMin);
    curDistStartValue->Properties().SetMaxValue(shown.DistStartMax);
    if (TLayoutItem* item = LayoutItemOf(curDistStartValue))
        item->SetCaption(shown.DistStartCaption);
    // The start date may lie from 480 to 1440 months after birth, that is from age 40 to 120: for
    // a birth on 1 May 1960, from 1 May 2000 to 1 May 2080. Without a date of birth the earlier
    // limits stay.
    if (TRetirePersonBase* owner = OwnerPerson(); owner && owner->DOB() > 0)
    {
        dteDistStartDate->Properties().SetMinDate(IncMonth(owner->DOB(), 480));
        dteDistStartDate->Properties().SetMaxDate(IncMonth(owner->DOB(), 1440));
    }
    // The estimate comes from the account and not from the controls, so an edit shows here once
    // the account's own value has changed. Without an owner the age is given as 0.
    TRetirePersonBase* owner = OwnerPerson();
    static_cast<QLabel*>(lliRetireValue->Control())
        ->setText(RetireValueText(owner ? owner->RetireAgeDbl() : 0, account->RetireBalance().ToDouble()));
}
