/*
 * Builds the projection's input pane and moves values between its editors, the active paycheck and
 * the retirement person with their accounts. AssignToEditors and LoadScenarioData fill the editors
 * between StartLoading and EndLoading, so that the editors' signals are not taken for the user's
 * changes. An edit runs through DataChangedStep, which tells the owner and refreshes what depends
 * on it; AssignFromEditors writes the editors back. ConfigCtrls shows controls by plan and
 * scenario, UpdateControls by the chosen methods. The account controls sit in Acts, indexed by
 * TPaycheckRetireAct.
 */
#include "paycalc/ui/PayProjInput.h"

#include "paycalc/PayProjCalc.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "paycalc/ui/PayProjOtherAccounts.h"
#include "paycalc/ui/PayProjQuickChange.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Hides the layout item where there is one, so that the caption goes with the control; a control
// outside the layout is hidden directly. Null is accepted because some account blocks lack a
// button or text.
void ProjShow(QWidget* aControl, bool aVisible)
{
    if (!aControl)
        return;
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else
        aControl->setVisible(aVisible);
}

TCurrencyEdit* ProjMoney(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMax, int aDecimals)
{
    TCurrencyEdit* e = AddCurrencyEdit(aGroup, aName, aCaption);
    e->Properties().SetMinValue(0);
    e->Properties().SetMaxValue(aMax);
    e->Properties().SetDecimalPlaces(aDecimals);
    // Whole-dollar editors get a picture without cents. With decimals the editor keeps the format
    // it was created with.
    if (aDecimals == 0)
        e->Properties().SetDisplayFormat(u"$,0;-$,0"_s);
    return e;
}

TPercentEdit* ProjPercent(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMax, int aDecimals)
{
    TPercentEdit* e = AddPercentEdit(aGroup, aName, aCaption);
    e->Properties().SetMinValue(0);
    e->Properties().SetMaxValue(aMax);
    e->Properties().SetDecimalPlaces(aDecimals);
    // Two decimals are shown in full; any other count uses a picture with at least one and at most
    // four decimals.
    e->Properties().SetDisplayFormat(aDecimals == 2 ? u",0.00%;-,0.00%"_s : u",0.0###%;-,0.0###%"_s);
    return e;
}

// A plain number with decimals (ages, years).
TCurrencyEdit* ProjNumber(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMin, double aMax,
                      int aDecimals)
{
    // A currency editor whose picture has no dollar sign serves as a plain number field. Unlike
    // the money and percent fields it takes a minimum, which may be negative, as the added years
    // from -20 show.
    TCurrencyEdit* e = AddCurrencyEdit(aGroup, aName, aCaption);
    e->Properties().SetMinValue(aMin);
    e->Properties().SetMaxValue(aMax);
    e->Properties().SetDecimalPlaces(aDecimals);
    e->Properties().SetDisplayFormat(aDecimals == 1 ? u"0.0"_s : u"0.00"_s);
    return e;
}

QLabel* ProjText(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* label = new QLabel;
    label->setObjectName(aName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddLayoutItem(aGroup, aName + u"Item"_s, aCaption, label);
    return label;
}

// A group under a bold header (the group's own caption is not set: the
// layout control draws captions in the plain font).
TLayoutGroup* ProjGroup(TLayoutGroup* aParent, const QString& aName, const QString& aCaption)
{
    // The caption is trimmed because some callers pass a trailing blank, as in "Paycheck Income ".
    TLayoutGroup* group = AddLayoutGroup(aParent, aName, QString());
    auto* header = new QLabel(aCaption.trimmed());
    header->setObjectName(aName + u"Header"_s);
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    header->setFont(bold);
    AddLayoutItem(group, aName + u"HeaderItem"_s, QString(), header);
    return group;
}

// A value that is infinite or not a number gives an empty text instead of a meaningless amount;
// ProjWholeDollars does the same.
QString ProjDollars(double aValue)
{
    return std::isfinite(aValue) ? FormatCurrencyText(aValue, 2) : QString();
}

QString ProjWholeDollars(double aValue)
{
    return std::isfinite(aValue) ? FormatCurrencyText(aValue, 0) : QString();
}

// Indexed by TPaycheckRetireAct, so the order must follow that enumeration. The names become parts
// of object names, for example "curTSABalance".
const char* const ProjActNames[PaycheckRetireActCount] = {"TSA", "TSARoth", "457", "457Roth"};

}   // namespace

// Creates the controls first and connects them afterwards. The scenario list is filled last;
// FDataLoaded is still false then, so nothing is reported as a change.
TframePayProjInput::TframePayProjInput(QWidget* aOwner, TdmPayCalc* aDMPayCalc)
    : TframePayProjBase(aOwner, aDMPayCalc, u"framePayProjInput"_s)
{
    setProperty("HelpContext", HelpContext);
    lctrlData = CreateDataLayout(this);

    auto* lgScenario = ProjGroup(lctrlData, u"lgScenario"_s, u"Scenario"_s);
    icbScenario = AddImageComboBox(lgScenario, u"icbScenario"_s, QString());

    auto* lgPersonal = ProjGroup(lctrlData, u"lgPersonal"_s, u"Personal"_s);
    lblDOB = ProjText(lgPersonal, u"lblDOB"_s, u"DOB"_s);
    speRetireAge = AddSpinEdit(lgPersonal, u"speRetireAge"_s, u"Retirement Age"_s, 40, 85);
    icbRetireMonth = AddImageComboBox(lgPersonal, u"icbRetireMonth"_s, u"Retirement Month"_s);
    // The item value is the month number 1 to 12, which is also what is stored for the person; the
    // name is English whatever the system's language.
    for (int m = 1; m <= 12; ++m)
        icbRetireMonth->AddItem(QLocale(QLocale::English).monthName(m), m);
    icbLifeExpectMethod = AddImageComboBox(lgPersonal, u"icbLifeExpectMethod"_s, u"Life Expectancy"_s);
    icbLifeExpectMethod->AddItem(u"IRS Tables"_s, lemIRSTables);
    icbLifeExpectMethod->AddItem(u"IRS Tables plus Years"_s, lemIRSTablesPlusYears);
    icbLifeExpectMethod->AddItem(u"Specified Age"_s, lemAge);
    icbLifeExpectMethod->AddItem(u"Percentile"_s, lemPercentile);
    // Three alternatives for one setting: UpdateControls shows the field that the chosen life
    // expectancy method needs, and AssignFromEditors stores that one alone.
    curLifeExpectAge = ProjNumber(lgPersonal, u"curLifeExpectAge"_s, u"Age"_s, 60, 120, 2);
    curLifeExpectAddYears = ProjNumber(lgPersonal, u"curLifeExpectAddYears"_s, u"Added Years"_s, -20, 30, 2);
    curLifeExpectPercentile = ProjNumber(lgPersonal, u"curLifeExpectPercentile"_s, u"Percentile"_s, 10, 99, 2);

    auto* lgIncome = ProjGroup(lctrlData, u"lgIncome"_s, u"Paycheck Income "_s);
    curIncome = ProjMoney(lgIncome, u"curIncome"_s, u"Gross Income per Paycheck"_s, 999999.99, 2);
    lblIncome = ProjText(lgIncome, u"lblIncome"_s, u"Income"_s);
    curRaises = ProjPercent(lgIncome, u"curRaises"_s, u"Annual Raise"_s, 10, 4);
    lblNetPay = ProjText(lgIncome, u"lblNetPay"_s, u"Net Take-Home Pay"_s);

    auto* lgAccounts = ProjGroup(lctrlData, u"lgRetireAccounts"_s, u"Retirement Accounts"_s);
    curAccumROR = ProjPercent(lgAccounts, u"curAccumROR"_s, u"Accumulation Rate of Return"_s, 12, 4);
    // Blocks are built for all the accounts, whether the employer offers them or not; ConfigCtrls
    // hides the ones that do not apply.
    for (int a = 0; a < PaycheckRetireActCount; ++a)
        BuildAccountBlock(lgAccounts, static_cast<TPaycheckRetireAct>(a));
    lblOtherBalances = ProjText(lgAccounts, u"lblOtherBalances"_s, u"Balances from Other Accounts"_s);
    btnOtherActs = new QPushButton(u"..."_s);
    btnOtherActs->setObjectName(u"btnOtherActs"_s);
    btnOtherActs->setToolTip(u"The client's other retirement savings accounts"_s);
    btnOtherActs->setFixedWidth(ScaleByFactor(28));
    AddLayoutItem(lgAccounts, u"lliOtherActs"_s, QString(), btnOtherActs);
    connect(btnOtherActs, &QPushButton::clicked, this, [this] { ShowActEditor(); });

    auto* lgRetirement = ProjGroup(lctrlData, u"lgRetirement"_s, u"Retirement"_s);
    curPayoutROR = ProjPercent(lgRetirement, u"curPayoutROR"_s, u"Rate of Return"_s, 12, 4);
    curCOLA = ProjPercent(lgRetirement, u"curCOLA"_s, u"Cost of Living Adjustments"_s, 12, 2);

    speRetireAge->setFixedWidth(ScaleByFactor(60));
    icbRetireMonth->setMinimumWidth(ScaleByFactor(100));

    // Leaving a number editor whose value changed, or picking from a list,
    // is a change.
    for (TCustomEdit* e : findChildren<TCustomEdit*>())
        connect(e, &TCustomEdit::EditValueChanged, this, [this, e] { EditorLeft(e); });
    // Filling or selecting the list from code also raises this signal. Without the test, loading
    // would switch the scenario. A list without a selection counts as the current paycheck.
    connect(icbScenario, &TImageComboBox::EditValueChanged, this, [this] {
        if (Loading() || !FDataLoaded)
            return;
        const QVariant v = icbScenario->EditValue();
        SetActiveScenario(v.isValid() ? static_cast<TPaycheckIllustrationType>(v.toInt()) : pitCurrent);
    });
    // A change in these two lists is reported without reloading the quick change toolbar.
    for (TImageComboBox* box : {icbRetireMonth, icbLifeExpectMethod})
        connect(box, &TImageComboBox::EditValueChanged, this, [this] {
            if (!Loading())
                DataChangedStep(false);
        });

    // Down or Enter in a contribution editor opens the account's
    // contribution menu just below it.
    for (int a = 0; a < PaycheckRetireActCount; ++a) {
        // The filter goes on the inner line edit because that is the widget that receives the
        // keys; eventFilter compares with the same pointers.
        const TPayProjActEditors& e = Acts[a];
        for (TCustomEdit* editor : std::initializer_list<TCustomEdit*>{e.ContribDollar, e.ContribPercent, e.FutureDollar,
                                                                       e.FuturePercent})
            editor->InnerEdit()->installEventFilter(this);
    }

    // Each start restarts the 10 ms, so a burst of visibility changes ends in one width check,
    // made after control has returned to the event loop.
    FWidthTimer = new QTimer(this);
    FWidthTimer->setSingleShot(true);
    FWidthTimer->setInterval(10);
    connect(FWidthTimer, &QTimer::timeout, this, [this] { CheckWidth(); });
    UpdateScenarioList();
}

TframePayProjInput::~TframePayProjInput() = default;

void TframePayProjInput::BuildAccountBlock(TLayoutGroup* aParent, TPaycheckRetireAct aAct)
{
    // The lambdas below capture e by reference. That is valid because it refers to an element of
    // the member Acts and not to a local copy.
    TPayProjActEditors& e = Acts[aAct];
    const QString n = QString::fromLatin1(ProjActNames[aAct]);
    // The employer's contribution and the quick maximum button exist for the pre-tax accounts; the
    // Roth blocks do without them, and code that uses them has to allow for null.
    const bool withER = aAct == praTSAPreTax || aAct == pra457PreTax;
    e.Group = AddLayoutGroup(aParent, u"lg"_s + n, QString());
    e.Header = new QLabel;
    e.Header->setObjectName(u"lbl"_s + n + u"Header"_s);
    QFont bold = e.Header->font();
    bold.setBold(true);
    e.Header->setFont(bold);
    AddLayoutItem(e.Group, u"lli"_s + n + u"Header"_s, QString(), e.Header);
    if (withER) {
        e.QuickMaxButton = AddMenuButton(e.Group, n + u"QuickMax"_s, u"\u25BE"_s,
                                         u"How a maximum contribution is split between pre-tax and Roth"_s);
        const bool f457 = aAct == pra457PreTax;
        connect(e.QuickMaxButton, &QToolButton::clicked, this, [this, f457, &e] {
            QuickMaxMenu(f457)->popup(e.QuickMaxButton->mapToGlobal(QPoint(0, e.QuickMaxButton->height())));
        });
    }
    e.Balance = ProjMoney(e.Group, u"cur"_s + n + u"Balance"_s, u"Balance"_s, 999999999, 0);
    // Deposit is built three times, as dollars, percent and read-only text. ConfigCtrls shows
    // exactly one of them, depending on whether the account is editable and on its contribution
    // method.
    e.ContribDollar = ProjMoney(e.Group, u"cur"_s + n + u"ContribDollar"_s, u"Deposit"_s, 999999.99, 2);
    e.ContribPercent = ProjPercent(e.Group, u"cur"_s + n + u"ContribPercent"_s, u"Deposit"_s, 100, 4);
    e.ContribDisplay = ProjText(e.Group, u"lbl"_s + n + u"Contrib"_s, u"Deposit"_s);
    if (withER)
        e.ERContrib = ProjText(e.Group, u"lbl"_s + n + u"ERContrib"_s, u"Employer Contrib."_s);
    e.MenuButton =
        AddMenuButton(e.Group, n + u"ContribMenu"_s, u"..."_s, u"Future contribution change and yearly increase"_s);
    // Opens the menu for the future contribution when a change is planned, otherwise the one for
    // today's. An account without a change record counts as today.
    connect(e.MenuButton, &QToolButton::clicked, this, [this, aAct, &e] {
        const TPayContribTime time = Change(aAct) && Change(aAct)->ChangeContrib() ? dpctFuture : dpctToday;
        ContribMenu(aAct, time)->popup(e.MenuButton->mapToGlobal(QPoint(0, e.MenuButton->height())));
    });

    // This group lies inside the account's group and so disappears with it. Its three forms of the
    // future contribution are alternatives that UpdateControls chooses between.
    e.FutureGroup = AddLayoutGroup(e.Group, u"lg"_s + n + u"Future"_s, QString());
    e.ChangeYears = ProjNumber(e.FutureGroup, u"cur"_s + n + u"ChangeYears"_s, u"# of Years Before Changing Contrib"_s, 0,
                           99, 1);
    e.FutureDollar = ProjMoney(e.FutureGroup, u"cur"_s + n + u"FutureDollar"_s, u"Future Contrib"_s, 999999.99, 2);
    e.FuturePercent = ProjPercent(e.FutureGroup, u"cur"_s + n + u"FuturePercent"_s, u"Future Contrib"_s, 100, 4);
    e.FutureMax = ProjText(e.FutureGroup, u"lbl"_s + n + u"FutureMax"_s, u"Future Contrib"_s);
    e.FutureMax->setText(u"Maximum"_s);

    // Holds the yearly increase and its limits. Amounts exist in a dollar and a percent form, and
    // UpdateControls shows the form that fits the contribution method in force.
    e.IncGroup = AddLayoutGroup(e.Group, u"lg"_s + n + u"Inc"_s, QString());
    e.IncDollar = ProjMoney(e.IncGroup, u"cur"_s + n + u"IncDollar"_s, u"Annual Increase per Paycheck"_s, 999999.99, 2);
    e.IncPercent = ProjPercent(e.IncGroup, u"cur"_s + n + u"IncPercent"_s, u"Annual Increase in Percent"_s, 10, 4);
    e.IncPercentage =
        ProjPercent(e.IncGroup, u"cur"_s + n + u"IncPercentage"_s, u"Annual Percentage Increase"_s, 25, 4);
    e.IncYears = AddSpinEdit(e.IncGroup, u"spe"_s + n + u"IncYears"_s, u"# of Years"_s, 1, 99);
    e.MaxIncDollar = ProjMoney(e.IncGroup, u"cur"_s + n + u"MaxIncDollar"_s, u"Max. Increase"_s, 999999.99, 0);
    e.MaxIncPercent = ProjPercent(e.IncGroup, u"cur"_s + n + u"MaxIncPercent"_s, u"Max. Increase"_s, 100, 2);
    e.MaxContribDollar =
        ProjMoney(e.IncGroup, u"cur"_s + n + u"MaxContribDollar"_s, u"Max. Contribution"_s, 999999.99, 0);
    e.MaxContribPercent = ProjPercent(e.IncGroup, u"cur"_s + n + u"MaxContribPercent"_s, u"Max. Contribution"_s, 100, 2);
}

QToolButton* TframePayProjInput::AddMenuButton(TLayoutGroup* aGroup, const QString& aName, const QString& aText,
                                              const QString& aTip)
{
    auto* button = new QToolButton;
    button->setObjectName(u"btn"_s + aName);
    button->setText(aText);
    button->setToolTip(aTip);
    button->setFixedSize(ScaleByFactor(20), ScaleByFactor(20));
    AddLayoutItem(aGroup, u"lli"_s + aName, QString(), button);
    return button;
}

void TframePayProjInput::SetActivePerson(TClientSpouse aValue)
{
    TframePayProjBase::SetActivePerson(aValue);
}

// Turns Down, Return and Enter in the four contribution editors of an account into opening its
// menu. Other keys and other widgets go on to the base class.
bool TframePayProjInput::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int a = 0; a < PaycheckRetireActCount; ++a) {
                const TPayProjActEditors& e = Acts[a];
                TCustomEdit* editor = nullptr;
                TPayContribTime time = dpctToday;
                // The editor also decides the menu: today's deposit fields open the menu for
                // today, the future fields the one for the future contribution.
                if (aWatched == e.ContribDollar->InnerEdit() || aWatched == e.ContribPercent->InnerEdit())
                    editor = aWatched == e.ContribDollar->InnerEdit() ? static_cast<TCustomEdit*>(e.ContribDollar)
                                                                      : e.ContribPercent;
                else if (aWatched == e.FutureDollar->InnerEdit() || aWatched == e.FuturePercent->InnerEdit()) {
                    editor = aWatched == e.FutureDollar->InnerEdit() ? static_cast<TCustomEdit*>(e.FutureDollar)
                                                                     : e.FuturePercent;
                    time = dpctFuture;
                }
                if (editor) {
                    // Validation comes before the menu is built, so the menu's checks reflect
                    // anything that validating the typed value changes.
                    editor->ValidateEdit();
                    ContribMenu(static_cast<TPaycheckRetireAct>(a), time)
                        ->popup(editor->mapToGlobal(QPoint(0, editor->height())));
                    // Returning true keeps the line edit from handling the same key a second time.
                    return true;
                }
            }
        }
    }
    return TframePayProjBase::eventFilter(aWatched, aEvent);
}

// Loads can nest, and the end of the outermost one brings the controls up to date. With a count of
// 2 the first call leaves 1 and does nothing more; the second reaches 0 and refreshes, provided
// data has been loaded at least once. The count cannot go below zero.
void TframePayProjInput::EndLoading()
{
    if (FLoading > 0)
        --FLoading;
    if (FLoading == 0 && FDataLoaded) {
        ConfigCtrls();
        UpdateControls();
    }
}

// Gives the paycheck's own record of planned contribution changes, so setting something on it
// changes the paycheck. It is null without an active paycheck, which callers have to test.
TPayActContribChange* TframePayProjInput::Change(TPaycheckRetireAct aAct) const
{
    TPaycheck* pay = GetActivePaycheck();
    return pay ? pay->ContribChanges().GetChanges(aAct) : nullptr;
}

TEEContribMethod TframePayProjInput::CurrMethod(TPaycheckRetireAct aAct) const
{
    TPaycheck* pay = GetActivePaycheck();
    // Without a paycheck the dollar method is assumed, so the dollar fields are the default.
    if (!pay)
        return ecmDollar;
    switch (aAct) {
    case praTSAPreTax: return pay->TSAContribMethod();
    case praTSARoth: return pay->RothTSAContribMethod();
    case pra457PreTax: return pay->Four57ContribMethod();
    case pra457Roth: return pay->Roth457ContribMethod();
    }
    return ecmDollar;
}

// The pre-tax TSA needs no more than an employer; the other three accounts depend on what the
// employer's plans offer.
bool TframePayProjInput::ActShown(TPaycheckRetireAct aAct) const
{
    switch (aAct) {
    case praTSAPreTax: return GetActiveEmployer() != nullptr;
    case praTSARoth: return HasTSARoth();
    case pra457PreTax: return Has457();
    case pra457Roth: return Has457Roth();
    }
    return false;
}

// Contributions can be edited in a proposed scenario and when the plan allows elective
// contributions. A Roth account follows the same plan rule as its pre-tax account.
bool TframePayProjInput::ActEditable(TPaycheckRetireAct aAct) const
{
    const TEmployer* er = GetActiveEmployer();
    if (!er || !GetIsProposedScenario())
        return false;
    return aAct == praTSAPreTax || aAct == praTSARoth ? GetTSAAllowsElective(*er) : Get457AllowsElective(*er);
}

void TframePayProjInput::SetAllow1040Scenarios(bool aValue)
{
    // The first call goes through even when aValue equals the field's default, because nothing has
    // been assigned yet; later calls with the same value do nothing.
    if (FAllow1040ScenarioAssigned && aValue == FAllow1040Scenarios)
        return;
    FAllow1040ScenarioAssigned = true;
    FAllow1040Scenarios = aValue;
    UpdateScenarioList();
}

void TframePayProjInput::UpdateScenarioList()
{
    // The item count tells which list is loaded: four common scenarios, or six with the two yearly
    // ones. If an entry is added, these numbers must change too, or the list would be rebuilt at
    // each call.
    const int wanted = FAllow1040Scenarios ? 6 : 4;
    if (icbScenario->ItemCount() != wanted) {
        // Clearing and refilling can change the selected value, which must not be taken for the
        // user's choice. The active scenario is selected again below, whether or not the list was
        // rebuilt.
        StartLoading();
        icbScenario->ClearItems();
        icbScenario->AddItem(u"Current"_s, pitCurrent);
        icbScenario->AddItem(u"Quick Max"_s, pitMaximum);
        icbScenario->AddItem(u"Proposed #1"_s, pitProposed1);
        icbScenario->AddItem(u"Proposed #2"_s, pitProposed2);
        if (FAllow1040Scenarios) {
            icbScenario->AddItem(u"Whole Year"_s, pitWholeYear);
            icbScenario->AddItem(u"Partial Year"_s, pitPartialYear);
        }
        EndLoading();
    }
    StartLoading();
    icbScenario->SetEditValue(static_cast<int>(ActiveScenario()));
    EndLoading();
}

void TframePayProjInput::SetQuickChangeToolbar(TframePayProjQuickChange* aValue)
{
    FQuickChangeToolbar = aValue;
    // Changes made in the toolbar come back through this callback. The toolbar is optional, and
    // the other methods test for it.
    if (FQuickChangeToolbar)
        FQuickChangeToolbar->OnDataChanged = [this](QObject*) { QuickChangeChanged(); };
}

// Selects the scenario in the list and stops there, whereas ActiveScenarioChanged also loads the
// figures and reports the change.
void TframePayProjInput::ActiveScenarioInitialized()
{
    StartLoading();
    icbScenario->SetEditValue(static_cast<int>(ActiveScenario()));
    EndLoading();
}

void TframePayProjInput::ActiveScenarioChanged()
{
    // The change may have come from the list itself, in which case it already shows the scenario
    // and is left alone.
    if (icbScenario->EditValue().toInt() != static_cast<int>(ActiveScenario())) {
        StartLoading();
        icbScenario->SetEditValue(static_cast<int>(ActiveScenario()));
        EndLoading();
    }
    // While a load is running this call returns at once, and the outermost EndLoading makes up for
    // it.
    ConfigCtrls();
    LoadScenarioData();
    // AssignToEditors calls this method during its own load to get the scenario's figures; the
    // test keeps that from being reported as a change.
    if (!Loading()) {
        if (OnActiveScenarioChanged)
            OnActiveScenarioChanged(this);
        DataChangedStep(true);
    }
    if (FQuickChangeToolbar) {
        FQuickChangeToolbar->SetPaycheck(GetActivePaycheck());
        FQuickChangeToolbar->SetActiveScenario(ActiveScenario());
    }
}

void TframePayProjInput::AssignToEditors()
{
    TRetirePerson* x = Person();
    TPaycheck* pay = GetActivePaycheck();
    // Without a person or a paycheck the editors keep their contents, and FDataLoaded is not set
    // by this call.
    if (!x || !pay)
        return;
    StartLoading();
    // A date of zero means no date of birth, so the text stays empty instead of showing the
    // calendar's start.
    lblDOB->setText(pay->DOB() > 0 ? DateTimeToQDate(pay->DOB()).toString(u"M/d/yyyy"_s) : QString());
    speRetireAge->SetValue(x->RetireAgeInt());
    icbRetireMonth->SetEditValue(static_cast<int>(x->RetireMonth()));
    icbLifeExpectMethod->SetEditValue(static_cast<int>(x->RetireLifeExpectMethod()));
    curLifeExpectAge->SetValue(x->RetireLifeExpectAgeData());
    curLifeExpectAddYears->SetValue(x->RetireLifeExpectAddYears());
    curLifeExpectPercentile->SetValue(x->RetireLifeExpectProb());
    curRaises->SetValue(x->Raises());
    // One pair of rate editors serves the accounts, and it is loaded from the TSA account. Without
    // that account the rates keep what they showed.
    if (TDCAccount* tsa = x->DCAct()) {
        curAccumROR->SetValue(tsa->AccumROR());
        curPayoutROR->SetValue(tsa->OwnPayoutROR());
        Acts[praTSAPreTax].Balance->SetValue(tsa->ActBalance().ToDouble());
        // The Roth account is consulted when the plan account allows one; otherwise its balance
        // shows as zero.
        Acts[praTSARoth].Balance->SetValue(tsa->AllowRothAct() ? tsa->RothAct().ActBalance().ToDouble() : 0.0);
    }
    TDCAccount* f457 = TPayProjRules::Four57Act(*x, GetActiveEmployer());
    Acts[pra457PreTax].Balance->SetValue(f457 ? f457->ActBalance().ToDouble() : 0.0);
    Acts[pra457Roth].Balance->SetValue(f457 && f457->AllowRothAct() ? f457->RothAct().ActBalance().ToDouble() : 0.0);
    curCOLA->SetValue(x->PreRetireCOLA());
    // Loads the scenario's income and contributions. Because the load is still running, neither
    // callback of the owner is called.
    ActiveScenarioChanged();
    if (FQuickChangeToolbar)
        FQuickChangeToolbar->LoadData();
    // Set before EndLoading, whose refresh depends on it. The other way round, the first load
    // would end without UpdateControls.
    FDataLoaded = true;
    EndLoading();
    UpdateCalculatedCaptions();
    ConfigCtrls();
}

// Writes the editors to the paycheck, the person, the accounts and the calculation's settings. It
// needs a person, paycheck, employer and calculation, and does nothing when one is absent.
void TframePayProjInput::AssignFromEditors()
{
    TRetirePerson* x = Person();
    TPaycheck* p = GetActivePaycheck();
    TEmployer* er = GetActiveEmployer();
    if (!x || !p || !er || !RetireCalcs())
        return;
    TDCAccount* f457 = TPayProjRules::Four57Act(*x, er);
    // Checked before the first value is written, so the exception leaves paycheck and person as
    // they were.
    if (Has457() && !f457)
        throw Exception(u"The employer offers a 457 plan, but the projection has no 457 account."_s);

    RetireCalcs()->ActMgr().SetAccumTrackingMethod(2);
    x->SetDOB(p->DOB());
    x->SetDOE(p->DOE());
    // An empty age counts as 65 and, on the next line, an empty month as January.
    x->SetRetireAgeInt(speRetireAge->HasValue() ? static_cast<int>(speRetireAge->Value()) : 65);
    x->SetRetireMonth(icbRetireMonth->EditValue().isValid() ? icbRetireMonth->EditValue().toInt() : 1);
    RetireCalcs()->Settings().SetHandleExcessIncome(rheiIgnore);
    const auto method = static_cast<TLifeExpectMethod>(icbLifeExpectMethod->EditValue().toInt());
    x->SetRetireLifeExpectMethod(method);
    // Just the figure that belongs to the chosen method is stored; the figures of the other
    // methods stay as they are on the person.
    if (method == lemIRSTablesPlusYears)
        x->SetRetireLifeExpectAddYears(curLifeExpectAddYears->Value());
    else if (method == lemAge)
        x->SetRetireLifeExpectAgeData(curLifeExpectAge->Value());
    else if (method == lemPercentile)
        x->SetRetireLifeExpectProb(curLifeExpectPercentile->Value());
    // At least one pay period is passed on: a paycheck with 0 gives 1, one with 26 stays at 26.
    x->SetPayPerYear(std::max(1, p->ActualPayPerYear()));
    // Income is written back in proposed scenarios; otherwise the paycheck keeps its own.
    if (GetIsProposedScenario())
        p->SetIncome(Currency(curIncome->Value()));
    x->SetRaises(curRaises->Value());
    x->SetRaiseCheckNo(er->RaiseCheckNo());

    if (GetIsProposedScenario()) {
        // Member function pointers let one routine serve the four accounts. It stores the field of
        // the method in force, so the hidden dollar or percent field cannot overwrite the one
        // being used.
        auto setContrib = [&](TPaycheckRetireAct aAct, auto aSetPercent, auto aSetDollar) {
            if (CurrMethod(aAct) == ecmPercent)
                (p->*aSetPercent)(Acts[aAct].ContribPercent->Value());
            else
                (p->*aSetDollar)(Currency(Acts[aAct].ContribDollar->Value()));
        };
        if (GetCanEditTSAContrib())
            setContrib(praTSAPreTax, &TPaycheck::SetTSAPercent, &TPaycheck::SetTSADollar);
        if (ActShown(praTSARoth))
            setContrib(praTSARoth, &TPaycheck::SetRothTSAPercent, &TPaycheck::SetRothTSADollar);
        if (ActShown(pra457PreTax) && GetCanEdit457Contrib())
            setContrib(pra457PreTax, &TPaycheck::SetFour57Percent, &TPaycheck::SetFour57Dollar);
        if (ActShown(pra457Roth))
            setContrib(pra457Roth, &TPaycheck::SetRoth457Percent, &TPaycheck::SetRoth457Dollar);
        // Hidden fields are stored too. They hold what LoadScenarioData took from the same record,
        // so an unused setting goes back as it was loaded.
        for (int a = 0; a < PaycheckRetireActCount; ++a) {
            const auto act = static_cast<TPaycheckRetireAct>(a);
            TPayActContribChange* c = Change(act);
            if (!ActShown(act) || !c)
                continue;
            const TPayProjActEditors& e = Acts[act];
            c->SetChangeContribYears(e.ChangeYears->Value());
            c->SetFutureContribDollar(e.FutureDollar->Value());
            c->SetFutureContribPercent(e.FuturePercent->Value());
            c->SetIncDollar(e.IncDollar->Value());
            c->SetIncPercent(e.IncPercent->Value());
            c->SetIncPercentage(e.IncPercentage->Value());
            // An empty number of years is stored as 1, the lowest value the editor accepts.
            c->SetIncLimitYears(e.IncYears->HasValue() ? static_cast<int>(e.IncYears->Value()) : 1);
            c->SetIncLimitMaxIncDollar(Currency(e.MaxIncDollar->Value()));
            c->SetIncLimitMaxIncPercent(e.MaxIncPercent->Value());
            c->SetMaxContribDollar(Currency(e.MaxContribDollar->Value()));
            c->SetMaxContribPercent(e.MaxContribPercent->Value());
        }
    }

    // Handed over after income and contributions have been set, so that the projection receives
    // the paycheck with this round's values.
    AssignActivePaycheck(ActiveScenario(), *p);

    // Stores balances and rates for a plan's pre-tax and Roth account together; both share the two
    // rate editors.
    auto setAccount = [&](TDCAccount& aAct, TPaycheckRetireAct aPreTax, TPaycheckRetireAct aRoth, bool aRothShown) {
        aAct.SetActBalance(Currency(Acts[aPreTax].Balance->Value()));
        aAct.SetPayoutMethod(rpmAmortizeWithInflation);
        aAct.SetAccumROR(curAccumROR->Value());
        aAct.SetPayoutROR(curPayoutROR->Value());
        aAct.SetAllowRothAct(aRothShown);
        if (aRothShown) {
            aAct.RothAct().SetActBalance(Currency(Acts[aRoth].Balance->Value()));
            aAct.RothAct().SetPayoutMethod(rpmAmortizeWithInflation);
            aAct.RothAct().SetAccumROR(curAccumROR->Value());
            aAct.RothAct().SetPayoutROR(curPayoutROR->Value());
        } else {
            // Without a Roth account in the plan its balance and elective percent are cleared, so
            // amounts from an earlier employer or setting do not remain in the projection.
            aAct.RothAct().SetActBalance(Currency());
            aAct.RothAct().SetElectivePercent(0);
        }
    };
    if (TDCAccount* tsa = x->DCAct()) {
        setAccount(*tsa, praTSAPreTax, praTSARoth, HasTSARoth());
        // The quick maximum button shows when the account has to split a maximum between pre-tax
        // and Roth. This is asked after setAccount, because that call sets whether a Roth account
        // is allowed.
        ProjShow(Acts[praTSAPreTax].QuickMaxButton, tsa->RequiresPreTaxPercentOfMax());
    }
    if (f457) {
        setAccount(*f457, pra457PreTax, pra457Roth, Has457Roth());
        ProjShow(Acts[pra457PreTax].QuickMaxButton, f457->RequiresPreTaxPercentOfMax());
    }

    // One editor feeds inflation before and after retirement as well as the person's cost of
    // living adjustment, so the three have the same value after this.
    RetireCalcs()->SetPreRetireInflation(curCOLA->Value());
    RetireCalcs()->SetRetireInflation(curCOLA->Value());
    x->SetPreRetireCOLA(curCOLA->Value());
    if (FQuickChangeToolbar) {
        FQuickChangeToolbar->SetAccumROR(curAccumROR->Value());
        FQuickChangeToolbar->SetPayoutROR(curPayoutROR->Value());
    }
    // The other savings accounts have no rates of their own on this page and follow the two rate
    // editors.
    TSavingsActs& savings = RetireCalcs()->SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        AssignSavingsActDefaults(*savings[i]);
}

// Used by AssignFromEditors for the existing accounts and handed to the other accounts window as a
// callback, so both give an account the same rates and payout method.
void TframePayProjInput::AssignSavingsActDefaults(TSavingsAct& aAct)
{
    aAct.SetPreRetireInt(curAccumROR->Value());
    aAct.SetPayoutMethod(rpmAmortizeWithInflation);
    aAct.SetPayoutROR(curPayoutROR->Value());
}

void TframePayProjInput::ConfigCtrls()
{
    // Nothing is changed during a load, when the data may be half assigned; EndLoading calls this
    // again.
    if (Loading())
        return;
    TEmployer* er = GetActiveEmployer();
    const bool canEditTSA = GetCanEditTSAContrib();
    // The two conditions are opposites, so income shows either as an editor or as text.
    ProjShow(curIncome, canEditTSA || (GetIsProposedScenario() && er));
    ProjShow(lblIncome, !(canEditTSA || (GetIsProposedScenario() && er)));
    for (int a = 0; a < PaycheckRetireActCount; ++a) {
        const auto act = static_cast<TPaycheckRetireAct>(a);
        TPayProjActEditors& e = Acts[act];
        const bool shown = ActShown(act);
        // Hiding the group hides everything in it, so the rest of the block can be skipped for an
        // account that does not show.
        e.Group->setVisible(shown);
        if (!shown)
            continue;
        const bool editable = ActEditable(act);
        const bool percent = CurrMethod(act) == ecmPercent;
        ProjShow(e.ContribDollar, editable && !percent);
        ProjShow(e.ContribPercent, editable && percent);
        ProjShow(e.ContribDisplay, !editable);
        ProjShow(e.MenuButton, editable);
        // The headers carry the employer's own plan names, and the employer's contribution shows
        // where that plan has one.
        if (er) {
            switch (act) {
            case praTSAPreTax: e.Header->setText(GetTSAName(*er)); break;
            case praTSARoth: e.Header->setText(GetTSARothName(*er)); break;
            case pra457PreTax: e.Header->setText(Get457Name(*er)); break;
            case pra457Roth: e.Header->setText(Get457RothName(*er)); break;
            }
            if (e.ERContrib)
                ProjShow(e.ERContrib, (act == praTSAPreTax ? er->TSA() : er->Four57()).HasERContrib());
        }
    }
    RestartWidthTimer();
}

// Shows the fields that fit the chosen methods. It reads the change records of the paycheck and
// not the menus, so it can run after any change.
void TframePayProjInput::UpdateControls()
{
    const QVariant method = icbLifeExpectMethod->EditValue();
    const int m = method.isValid() ? method.toInt() : 0;
    ProjShow(curLifeExpectAddYears, m == lemIRSTablesPlusYears);
    ProjShow(curLifeExpectAge, m == lemAge);
    ProjShow(curLifeExpectPercentile, m == lemPercentile);
    for (int a = 0; a < PaycheckRetireActCount; ++a) {
        const auto act = static_cast<TPaycheckRetireAct>(a);
        TPayProjActEditors& e = Acts[act];
        TPayActContribChange* c = Change(act);
        if (!ActShown(act) || !c) {
            continue;
        }
        const bool editable = ActEditable(act);
        // A planned change matters just for an editable account; otherwise its group is hidden
        // even when the record has one.
        const bool changeOn = editable && c->ChangeContrib();
        e.FutureGroup->setVisible(changeOn);
        ProjShow(e.FuturePercent, changeOn && c->FutureContribMethod() == radmPercentOfPay);
        ProjShow(e.FutureDollar, changeOn && c->FutureContribMethod() == radmDollar);
        ProjShow(e.FutureMax, changeOn && c->FutureContribMethod() == radmMaximum);
        // Works out the contribution method the increase applies to; later steps override earlier
        // ones. A TSA by percent starts as percent of pay, becomes maximum when the paycheck
        // always contributes the maximum, and becomes dollars when a change to a dollar amount is
        // planned.
        TRetireActDepMethod used = CurrMethod(act) == ecmPercent ? radmPercentOfPay : radmDollar;
        if ((act == praTSAPreTax || act == praTSARoth) && GetActivePaycheck() && GetActivePaycheck()->AlwaysMaxTSA())
            used = radmMaximum;
        if (changeOn)
            used = c->FutureContribMethod();
        const TSavingsActDepIncMethod inc = c->IncContribMethod();
        // A maximum contribution leaves no room for a yearly increase, so the group is hidden
        // then, as it is without an increase method.
        const bool incShown =
            editable && (inc == sadimIncContribValue || inc == sadimIncContribPercent) && used != radmMaximum;
        e.IncGroup->setVisible(incShown);
        // An increase by value is in the unit of the contribution, dollars or percent of pay. An
        // increase by percentage is relative and has one field for both.
        ProjShow(e.IncDollar, inc == sadimIncContribValue && used == radmDollar);
        ProjShow(e.IncPercent, inc == sadimIncContribValue && used == radmPercentOfPay);
        ProjShow(e.IncPercentage, inc == sadimIncContribPercent);
        // The increase is limited either by a number of years or by a largest total increase; the
        // latter again has a field per unit.
        ProjShow(e.IncYears, c->IncLimitMethod() == saditYears);
        ProjShow(e.MaxIncDollar, c->IncLimitMethod() != saditYears && used == radmDollar);
        ProjShow(e.MaxIncPercent, c->IncLimitMethod() != saditYears && used == radmPercentOfPay);
        // The cap on the contribution itself is independent of the increase limit and can show
        // next to it.
        ProjShow(e.MaxContribDollar, c->HasMaxContrib() && used == radmDollar);
        ProjShow(e.MaxContribPercent, c->HasMaxContrib() && used == radmPercentOfPay);
    }
}

// Loads the active paycheck's income, contributions and planned changes. As one load it raises no
// change, and it leaves the editors alone without a paycheck.
void TframePayProjInput::LoadScenarioData()
{
    TPaycheck* p = GetActivePaycheck();
    if (!p)
        return;
    StartLoading();
    curIncome->SetValue(p->Income().ToDouble());
    lblIncome->setText(ProjDollars(p->Income().ToDouble()));
    // Both arrays are indexed by TPaycheckRetireAct, so their order must match that enumeration
    // and ProjActNames.
    const double dollars[] = {p->TSADollarCalc().ToDouble(), p->RothTSADollarCalc().ToDouble(),
                              p->Four57DollarCalc().ToDouble(), p->Roth457DollarCalc().ToDouble()};
    const double percents[] = {p->TSAPercentCalc(), p->RothTSAPercentCalc(), p->Four57PercentCalc(),
                               p->Roth457PercentCalc()};
    for (int a = 0; a < PaycheckRetireActCount; ++a) {
        const auto act = static_cast<TPaycheckRetireAct>(a);
        TPayProjActEditors& e = Acts[act];
        // Dollar and percent are both loaded although one of them shows, so the other is correct
        // as soon as the method changes.
        e.ContribDollar->SetValue(dollars[a]);
        e.ContribPercent->SetValue(percents[a]);
        e.ContribDisplay->setText(CurrMethod(act) == ecmPercent ? FormatTrimmedPercent(percents[a], 4)
                                                                : ProjDollars(dollars[a]));
        if (TPayActContribChange* c = Change(act)) {
            e.ChangeYears->SetValue(c->ChangeContribYears());
            e.FutureDollar->SetValue(c->FutureContribDollar());
            e.FuturePercent->SetValue(c->FutureContribPercent());
            e.IncDollar->SetValue(c->IncDollar());
            e.IncPercent->SetValue(c->IncPercent());
            e.IncPercentage->SetValue(c->IncPercentage());
            e.IncYears->SetValue(c->IncLimitYears());
            e.MaxIncDollar->SetValue(c->IncLimitMaxIncDollar().ToDouble());
            e.MaxIncPercent->SetValue(c->IncLimitMaxIncPercent());
            e.MaxContribDollar->SetValue(c->MaxContribDollar().ToDouble());
            e.MaxContribPercent->SetValue(c->MaxContribPercent());
        }
    }
    EndLoading();
    // Called after the load has ended, because these texts are results of the paycheck and not
    // input.
    UpdateCalculatedCaptions();
}

// Refreshes the read-only results, the employer's contributions and the net pay. An employer text
// is left alone when the plan has no such contribution, as ConfigCtrls hides it then.
void TframePayProjInput::UpdateCalculatedCaptions()
{
    TPaycheck* p = GetActivePaycheck();
    TEmployer* er = GetActiveEmployer();
    if (!p)
        return;
    if (er && Acts[praTSAPreTax].ERContrib && er->TSA().HasERContrib())
        Acts[praTSAPreTax].ERContrib->setText(ProjWholeDollars(p->EmployerTSACalc().ToDouble()));
    if (er && Acts[pra457PreTax].ERContrib && Has457() && er->Four57().HasERContrib())
        Acts[pra457PreTax].ERContrib->setText(ProjWholeDollars(p->Employer457Calc().ToDouble()));
    lblNetPay->setText(ProjWholeDollars(p->NetPay().ToDouble()));
}

void TframePayProjInput::EditorLeft(TCustomEdit* aEditor)
{
    // Before the first AssignToEditors the editors hold no data, so a change in them means nothing
    // yet.
    if (Loading() || !FDataLoaded)
        return;
    (void)aEditor;
    DataChangedStep(true);
}

// The common end of a change. aReloadQuickChange is false where the toolbar caused the change or
// is not to be reloaded for it.
void TframePayProjInput::DataChangedStep(bool aReloadQuickChange)
{
    // The owner is told first, and the steps below read the paycheck afterwards, so results that
    // the owner's handler updates show at once. During a load just the callback is left out.
    if (!Loading() && OnDataChanged)
        OnDataChanged(this);
    UpdateControls();
    if (aReloadQuickChange && FQuickChangeToolbar)
        FQuickChangeToolbar->LoadData();
    RestartWidthTimer();
    UpdateCalculatedCaptions();
}

void TframePayProjInput::QuickChangeChanged()
{
    if (!FQuickChangeToolbar)
        return;
    // Copying the toolbar's values would otherwise count as a separate change for each editor;
    // this way they are reported once, at the end.
    StartLoading();
    // The toolbar's contribution belongs to the pre-tax TSA, and its method decides which of the
    // two fields receives it.
    if (FQuickChangeToolbar->ContribVisible()) {
        if (FQuickChangeToolbar->ContribMethod() == ecmPercent)
            Acts[praTSAPreTax].ContribPercent->SetValue(FQuickChangeToolbar->ContribValue());
        else
            Acts[praTSAPreTax].ContribDollar->SetValue(FQuickChangeToolbar->ContribValue());
    }
    curAccumROR->SetValue(FQuickChangeToolbar->AccumROR());
    curPayoutROR->SetValue(FQuickChangeToolbar->PayoutROR());
    EndLoading();
    // The values are stored before the change is announced. The toolbar is not reloaded, since the
    // figures came from it.
    AssignFromEditors();
    DataChangedStep(false);
}

TfrmPayProjActs* TframePayProjInput::OtherActsWindow() const
{
    return FfrmPayProjActs.data();
}

// Creates the other accounts window at first need and reuses it later. Each call hands it the
// current calculation and refreshes the balance shown on this page.
void TframePayProjInput::UpdateCalcs()
{
    if (!FfrmPayProjActs) {
        FfrmPayProjActs = new TfrmPayProjActs(this);
        FfrmPayProjActs->OnAssignSavingsActDefaults = [this](TSavingsAct& aAct) { AssignSavingsActDefaults(aAct); };
        // Changes in the window are just noted here; they are reported together when the window is
        // left.
        FfrmPayProjActs->OnDataChanged = [this](QObject*) { FOtherActsDataChanged = true; };
        FfrmPayProjActs->OnGetClientActNames = [this] {
            // The page's callback is looked up at the time of the call, so the owner may assign it
            // after the window exists. Without one the list is empty.
            return OnGetClientActNames ? OnGetClientActNames() : QStringList();
        };
        // Leaving the window closes it; what it changed is a change of the
        // projection.
        FfrmPayProjActs->OnDeactivated = [this](QObject*) {
            if (FfrmPayProjActs && FfrmPayProjActs->isVisible())
                FfrmPayProjActs->hide();
            // The mark is cleared before the change is reported, so that a second deactivation
            // during the report finds nothing left to announce.
            if (FOtherActsDataChanged) {
                FOtherActsDataChanged = false;
                DataChangedStep(false);
            }
        };
    }
    FfrmPayProjActs->SetRetireCalcs(RetireCalcs());
    lblOtherBalances->setText(ProjWholeDollars(FfrmPayProjActs->TotalCurrBalance()));
}

void TframePayProjInput::EmployerFileChanged()
{
    ConfigCtrls();
    UpdateControls();
    RestartWidthTimer();
}

void TframePayProjInput::Activate()
{
    icbScenario->setFocus();
}

// The width the layout asks for, plus the vertical scroll bar while it is visible: a hint of 400
// and a bar of 17 give 417.
int TframePayProjInput::RequiredWidth() const
{
    int width = lctrlData->sizeHint().width();
    if (auto* scroll = findChild<QScrollArea*>())
        if (scroll->verticalScrollBar() && scroll->verticalScrollBar()->isVisible())
            width += scroll->verticalScrollBar()->width();
    return width;
}

void TframePayProjInput::RestartWidthTimer()
{
    FWidthTimer->start();
}

void TframePayProjInput::CheckWidth()
{
    const int w = RequiredWidth();
    // Compares with the width reported last and not the one measured last, so small changes that
    // go unreported still add up.
    if (WidthChangeReported(FLastWidth, w)) {
        FLastWidth = w;
        if (OnWidthRequiredChanged)
            OnWidthRequiredChanged(this);
    }
}

// Places the window below the button, left edges aligned, and moves it to the left or above when
// it would leave the screen. A 28 by 24 button at 1300, 700 on a 1366 by 768 screen puts a 400 by
// 300 window at 928, 400. The added ones are needed because the right and bottom of a QRect lie
// one short of left plus width and top plus height.
QPoint TframePayProjInput::OtherActsWindowPosition(const QRect& aButton, const QSize& aWindow, const QRect& aScreen)
{
    QPoint p(aButton.left(), aButton.bottom() + 1);
    if (aButton.left() + aButton.width() + aWindow.width() > aScreen.right() + 1)
        p.setX(aButton.right() + 1 - aWindow.width());
    if (aButton.bottom() + 1 + aWindow.height() > aScreen.bottom() + 1)
        p.setY(aButton.top() - aWindow.height());
    return p;
}

void TframePayProjInput::ShowActEditor()
{
    // Creates the window if necessary, so the pointer taken next is not null.
    UpdateCalcs();
    TfrmPayProjActs* w = FfrmPayProjActs;
    // The names are collected anew at each opening, because the employer and its plans may have
    // changed since.
    w->CurrentActNames().clear();
    if (TEmployer* er = GetActiveEmployer()) {
        w->CurrentActNames() << GetTSAName(*er);
        if (HasTSARoth())
            w->CurrentActNames() << GetTSARothName(*er);
        if (Has457())
            w->CurrentActNames() << Get457Name(*er);
        if (Has457Roth())
            w->CurrentActNames() << Get457RothName(*er);
    }
    w->SetActivePerson(ActivePerson());
    w->SetAccumROR(curAccumROR->Value());
    // Cleared after the setters above, so that setting up the window does not count as a change by
    // the user.
    FOtherActsDataChanged = false;
    const QRect button(btnOtherActs->mapToGlobal(QPoint(0, 0)), btnOtherActs->size());
    const QScreen* screen = btnOtherActs->screen() ? btnOtherActs->screen() : QGuiApplication::primaryScreen();
    // The size has to be settled before the position, which depends on it. If no screen is known,
    // 1366 by 768 is assumed.
    w->adjustSize();
    w->move(OtherActsWindowPosition(button, w->size(), screen ? screen->geometry() : QRect(0, 0, 1366, 768)));
    w->show();
    w->raise();
    w->activateWindow();
}

QMenu* TframePayProjInput::ContribMenu(TPaycheckRetireAct aAct, TPayContribTime aTime)
{
    // The menu is built anew for each opening so that its checks match the record. This deletes
    // the previous one, so a returned pointer is valid until the next call.
    delete FContribMenu;
    FContribMenu = new QMenu(this);
    FContribMenu->setObjectName(u"dxpumContrib"_s);
    TPayActContribChange* c = Change(aAct);
    if (!c)
        return FContribMenu;
    // aKind selects the setting in ContribMenuChosen and aValue is what that setting becomes.
    auto add = [this, aAct, aTime](const QString& aText, int aKind, int aValue, bool aChecked, bool aEnabled) {
        QAction* a = FContribMenu->addAction(aText);
        a->setCheckable(true);
        a->setChecked(aChecked);
        a->setEnabled(aEnabled);
        connect(a, &QAction::triggered, this, [this, aAct, aTime, aKind, aValue] { ContribMenuChosen(aAct, aTime, aKind, aValue); });
        return a;
    };
    if (aTime == dpctToday) {
        FContribMenu->addSection(u"Contribution Change"_s);
        // For an on/off entry the value is the opposite of the present state, so choosing it
        // toggles: 0 when the change is on, 1 when it is off.
        add(u"&Change Future Contributions"_s, 0, c->ChangeContrib() ? 0 : 1, c->ChangeContrib(), true);
    } else {
        FContribMenu->addSection(u"Contribution Method"_s);
        add(u"&Percent of Income"_s, 1, radmPercentOfPay, c->FutureContribMethod() == radmPercentOfPay, true);
        add(u"&Dollars per Paycheck"_s, 1, radmDollar, c->FutureContribMethod() == radmDollar, true);
        add(u"&Maximum Contribution"_s, 1, radmMaximum, c->FutureContribMethod() == radmMaximum, true);
    }
    // Today's and the future contribution share one set of increase settings. Once a future change
    // is on they are offered in the future menu, unless that contribution is the maximum.
    const bool incEnabled = aTime == dpctToday ? !c->ChangeContrib() : c->FutureContribMethod() != radmMaximum;
    const TSavingsActDepIncMethod inc = c->IncContribMethod();
    const bool hasInc = inc == sadimIncContribValue || inc == sadimIncContribPercent;
    FContribMenu->addSection(u"Contribution Increase Method"_s);
    // Checked whenever no increase takes effect, including when the entries are disabled, so the
    // group does not look undecided.
    add(u"&No Increase"_s, 2, sadimNone, !incEnabled || !hasInc, incEnabled);
    add(u"Increase Contribution by &Value"_s, 2, sadimIncContribValue, incEnabled && inc == sadimIncContribValue,
        incEnabled);
    add(u"&Increase Contribution by Percentage"_s, 2, sadimIncContribPercent,
        incEnabled && inc == sadimIncContribPercent, incEnabled);
    // Limits make sense with an increase to limit, so these entries are disabled without one.
    const bool limitEnabled = incEnabled && hasInc;
    FContribMenu->addSection(u"Limit Increase"_s);
    add(u"Number of &Years"_s, 3, saditYears, c->IncLimitMethod() == saditYears, limitEnabled);
    // Any limit method other than years is shown as the maximum increase, as in UpdateControls.
    add(u"Ma&ximum Increase"_s, 3, saditMaxIncrease, c->IncLimitMethod() != saditYears, limitEnabled);
    FContribMenu->addSeparator();
    add(u"&Has Maximum Contribution"_s, 4, c->HasMaxContrib() ? 0 : 1, c->HasMaxContrib(), limitEnabled);
    return FContribMenu;
}

void TframePayProjInput::ContribMenuChosen(TPaycheckRetireAct aAct, TPayContribTime /*aTime*/, int aKind, int aValue)
{
    TPayActContribChange* c = Change(aAct);
    if (!c)
        return;
    // The numbers are the kinds given in ContribMenu: 0 planned change, 1 future method, 2
    // increase method, 3 increase limit, 4 maximum contribution. A new menu entry needs its case
    // here.
    switch (aKind) {
    case 0: c->SetChangeContrib(aValue != 0); break;
    case 1: c->SetFutureContribMethod(static_cast<TRetireActDepMethod>(aValue)); break;
    case 2: c->SetIncContribMethod(static_cast<TSavingsActDepIncMethod>(aValue)); break;
    case 3: c->SetIncLimitMethod(static_cast<TSavingsActIncLimiitMethod>(aValue)); break;
    case 4: c->SetHasMaxContrib(aValue != 0); break;
    }
    DataChangedStep(false);
}

QMenu* TframePayProjInput::QuickMaxMenu(bool a457)
{
    delete FQuickMaxMenu;
    FQuickMaxMenu = new QMenu(this);
    FQuickMaxMenu->setObjectName(u"dxpumQuickMax"_s);
    TPaycheck* p = GetActivePaycheck();
    // Without a paycheck the menu comes back empty, since its entries act on that paycheck
    // directly.
    if (!p)
        return FQuickMaxMenu;
    (void)a457;   // the projection applies the TSA options to both plans
    const TPaycheckQuickMaxIncContrb option = p->MaxTSAIncOption();
    const TPaycheckQuickMaxPropIncOption prop = p->MaxTSAIncPropOption();
    // The choice is carried out through the captured paycheck pointer, so the paycheck must
    // outlive the open menu. The option is stored first and then reported, this time with the
    // toolbar reloaded.
    auto add = [this, p](const QString& aText, bool aChecked, bool aEnabled, std::function<void()> aChoose) {
        QAction* a = FQuickMaxMenu->addAction(aText);
        a->setCheckable(true);
        a->setChecked(aChecked);
        a->setEnabled(aEnabled);
        connect(a, &QAction::triggered, this, [this, aChoose] {
            aChoose();
            DataChangedStep(true);
        });
        (void)p;
    };
    FQuickMaxMenu->addSection(u"Maximum Contribution Option"_s);
    add(u"&Pre-Tax Only"_s, option == pqmiccPreTax, true, [p] { p->SetMaxTSAIncOption(pqmiccPreTax); });
    add(u"&Split Increase"_s, option == pqmiccEvenInc, true, [p] { p->SetMaxTSAIncOption(pqmiccEvenInc); });
    add(u"&Roth Only"_s, option == pqmiccRothOnly, true, [p] { p->SetMaxTSAIncOption(pqmiccRothOnly); });
    add(u"&Proportional"_s, option == pqmiccProportional, true, [p] { p->SetMaxTSAIncOption(pqmiccProportional); });
    // The second group settles how the proportional split works when there are no current
    // contributions to take a proportion from, so it is disabled for the other options.
    const bool propEnabled = option == pqmiccProportional;
    FQuickMaxMenu->addSection(u"Proportional without Current Contributions"_s);
    add(u"Pre-&Tax Only"_s, prop == pqmpicPreTax, propEnabled, [p] { p->SetMaxTSAIncPropOption(pqmpicPreTax); });
    add(u"Roth &Only"_s, prop == pqmpicRoth, propEnabled, [p] { p->SetMaxTSAIncPropOption(pqmpicRoth); });
    add(u"Split &Increase"_s, prop == pqmpicBoth, propEnabled, [p] { p->SetMaxTSAIncPropOption(pqmpicBoth); });
    return FQuickMaxMenu;
}
