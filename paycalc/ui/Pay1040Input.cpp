/*
 * Edits the Form 1040 figures held by the attached TdmPayCalc, for client and spouse side by side.
 * SetdmPayCalcs adapts the controls to the paychecks, loads the editors from the model and writes
 * them back once. After that a change by the agent runs through a handler to NotifyDataChanged,
 * which stores the whole frame with AssignFromEditors and then calls OnDataChanged. FLoading
 * counts nested program-made changes, and the handlers return while it is above zero. The three
 * amount lists are edited in separate dialogs, whose results come back through SaveAmounts.
 */
#include "paycalc/ui/Pay1040Input.h"

#include "paycalc/ui/Pay1040Dialogs.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmPayCalc.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MoneyEditorWidth = 70;

// Indexed by TYTDRow, like the Values editors and TYTDAmounts, so the order of the names has to
// follow that enumeration.
const std::array<const char16_t*, YTDRowCount> ClientYTDNames{
    u"curYTDClientIncome", u"curYTDClientAddIncome", u"curYTDClientSec125",   u"curYTDClientTSA",
    u"curYTDClient457",    u"curYTDClientPension",   u"curYTDClientFedTaxes", u"curYTDClientStateTaxes"};
const std::array<const char16_t*, YTDRowCount> SpouseYTDNames{
    u"curYTDSpouseIncome", u"curYTDSpouseAddIncome", u"curYTDSpouseSec125",   u"curYTDSpouseTSA",
    u"curYTDSpouse457",    u"curYTDSpousePension",   u"curYTDSpouseFedTaxes", u"curYTDSpouseStateTaxes"};

// Hiding the layout item takes the caption away with the editor; a control without an item is
// hidden by itself.
void SetRowVisible(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else
        aControl->setVisible(aVisible);
}

// Works on the layout item where there is one, for the same reason as SetRowVisible, so caption
// and editor are greyed together.
void SetRowEnabled(QWidget* aControl, bool aEnabled)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setEnabled(aEnabled);
    else
        aControl->setEnabled(aEnabled);
}

}   // namespace

Tframe1040Input::Tframe1040Input(QWidget* aOwner) : TPELXBaseFrame(aOwner, u"frame1040Input"_s)
{
    // One style object for the dialogs' amount editors: EditAmounts hands it to each dialog it
    // creates, so a change of format here reaches them all.
    edtrptFedDollarValues = new TEditRepositoryCurrencyItem(this);
    edtrptFedDollarValues->setObjectName(u"edtrptFedDollarValues"_s);
    edtrptFedDollarValues->Properties().SetDisplayFormat(u"$,0;($,0)"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FLayout = new TLayoutControl(this);
    FLayout->setObjectName(u"lctrlFed1040Input"_s);
    outer->addWidget(FLayout);
    auto* row = new TLayoutGroup(QString(), FLayout, ldHorizontal);
    row->SetShowCaption(false);
    FLayout->Add(row);

    auto* ytd = new TLayoutGroup(u"Paycheck Year to Date Values"_s, row, ldHorizontal);
    ytd->setObjectName(u"lgYTDValues"_s);
    row->Add(ytd);
    BuildYTD(ytd, csClient);
    BuildYTD(ytd, csSpouse);

    auto* annual = new TLayoutGroup(u"Annual Values"_s, row, ldHorizontal);
    annual->setObjectName(u"lgAnnualValues"_s);
    row->Add(annual);
    BuildAnnual(annual, csClient);
    BuildAnnual(annual, csSpouse);
    annual->ContentLayout()->setAlignment(Qt::AlignTop);

    auto* fed = new TLayoutGroup(u"Federal 1040 Information"_s, row);
    fed->setObjectName(u"lgFed1040Info"_s);
    row->Add(fed);
    icbFedStatus = AddImageComboBox(fed, u"icbFedStatus"_s, u"Federal Status"_s);
    // The position in this table becomes the TFed1040AmountList value further down, so the order
    // must stay additional income, adjustments, Schedule A. FListButtons and FDialogs are indexed
    // by the same value.
    const std::array<std::pair<const char16_t*, const char16_t*>, 3> lists{{
        {u"Additional Income", u"FedAddIncome"},
        {u"Adjustments to Income", u"FedAdjIncome"},
        {u"Schedule A", u"FedSchedA"},
    }};
    for (int i = 0; i < 3; ++i)
    {
        auto* cell = new QWidget(fed);
        auto* cl = new QHBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        auto* total = new QLabel(cell);
        total->setObjectName(u"lli"_s + QString::fromUtf16(lists[i].second));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(MoneyEditorWidth);
        QFont bold = total->font();
        bold.setBold(true);
        total->setFont(bold);
        cl->addWidget(total, 1);
        auto* button = new QToolButton(cell);
        button->setObjectName(u"btn"_s + QString::fromUtf16(lists[i].second));
        button->setFixedSize(16, 16);
        button->setArrowType(Qt::DownArrow);
        button->setFocusPolicy(Qt::NoFocus);
        cl->addWidget(button);
        AddLayoutItem(fed, u"li"_s + QString::fromUtf16(lists[i].second) + u"Item"_s,
                      QString::fromUtf16(lists[i].first), cell);
        // Copied into a constant of its own so that the click handler keeps this button's list
        // after the loop has moved on.
        const auto list = TFed1040AmountList(i);
        connect(button, &QToolButton::clicked, this, [this, list] { EditAmounts(list); });
        FListButtons[i] = button;
        (i == 0 ? lliFedAddIncome : i == 1 ? lliFedAdjIncome : lliFedSchedA) = total;
    }
    btnFedAddIncome = FListButtons[0];
    btnFedAdjIncome = FListButtons[1];
    btnFedSchedA = FListButtons[2];
    auto* credits = AddLayoutGroup(fed, u"lgFedTaxCredits"_s, u"Federal Tax Credits"_s);
    curTaxCreditsLimited = AddCurrencyEdit(credits, u"curTaxCreditsLimited"_s, u"Limited by Taxation"_s);
    curTaxCreditNoLimits = AddCurrencyEdit(credits, u"curTaxCreditNoLimits"_s, u"Not Limited by Taxation"_s);
    curQuarterliesPaid = AddCurrencyEdit(fed, u"curQuarterliesPaid"_s, u"Total Quarterly Payments"_s);
    fed->ContentLayout()->addStretch(1);
    for (TCurrencyEdit* ed : {curTaxCreditsLimited, curTaxCreditNoLimits, curQuarterliesPaid})
        WatchMoney(ed);
    connect(icbFedStatus, &TImageComboBox::EditValueChanged, this, [this] {
        if (FLoading > 0)
            return;
        UpdateTotals();
        NotifyDataChanged();
    });
    row->ContentLayout()->addStretch(1);
    // Comes last because it fills the status combo box and disables the Reset buttons, which must
    // exist by then.
    InitControls();
}

Tframe1040Input::~Tframe1040Input() = default;

// Builds one person's column and keeps its editors in FYTD under that person, so the other methods
// can handle client and spouse with the same code. The separately named members set below point to
// the same controls.
void Tframe1040Input::BuildYTD(TLayoutGroup* aParent, TClientSpouse aPerson)
{
    TYTDEditors& e = FYTD[aPerson];
    const bool client = aPerson == csClient;
    e.Group = AddLayoutGroup(aParent, client ? u"lgYTDClient"_s : u"lgYTDSpouse"_s,
                             client ? u"Client's"_s : u"Spouse's"_s);
    e.CheckNo = AddSpinEdit(e.Group, client ? u"spnYTDClientCheckNo"_s : u"spnYTDSpouseCheckNo"_s,
                            u"Through Check #"_s, 0, 0);
    e.CheckNo->setMaximumWidth(MoneyEditorWidth);
    e.Manual = AddLayoutCheckBox(e.Group, client ? u"chkYTDClientManualValues"_s : u"chkYTDSpouseManualValues"_s,
                                 u" Manual Year-To-Date Data"_s);
    const auto& names = client ? ClientYTDNames : SpouseYTDNames;
    for (int r = 0; r < YTDRowCount; ++r)
    {
        // No employer is known yet, so the caption is the one given for none;
        // UpdateVisibleControls replaces it once a TdmPayCalc is attached.
        e.Values[r] = AddCurrencyEdit(e.Group, QString::fromUtf16(names[r]), YTDRowCaption(nullptr, TYTDRow(r)));
        WatchMoney(e.Values[r]);
    }
    e.Reset = new QPushButton(u"&Reset"_s, e.Group);
    e.Reset->setObjectName(client ? u"btnYTDClientReset"_s : u"btnYTDSpouseReset"_s);
    e.Reset->setFocusPolicy(Qt::NoFocus);
    LoadGlyphFromResource(e.Reset, u"REFRESH_24"_s);
    auto* resetRow = new QWidget(e.Group);
    auto* rl = new QHBoxLayout(resetRow);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addStretch(1);
    rl->addWidget(e.Reset);
    e.Group->Add(resetRow);
    (client ? spnYTDClientCheckNo : spnYTDSpouseCheckNo) = e.CheckNo;
    (client ? chkYTDClientManualValues : chkYTDSpouseManualValues) = e.Manual;
    (client ? btnYTDClientReset : btnYTDSpouseReset) = e.Reset;

    // A new check number or a cleared manual box: the paycheck's own
    // figures unless they are typed.
    const auto ytdChanged = [this, aPerson] {
        if (FLoading > 0)
            return;
        UpdateControls();
        // Ticking the manual box leaves the calculated figures in the editors as a starting point
        // for typing. With the box clear they are worked out again for the check number now shown.
        if (!FYTD[aPerson].Manual->isChecked())
            CalcYTD(aPerson);
        NotifyDataChanged();
    };
    // QCheckBox emits clicked for the agent's action but not for setChecked, so loading the box in
    // LoadYTD does not come through here. The check number does signal when set by code, which is
    // why the handler tests FLoading.
    connect(e.Manual, &QCheckBox::clicked, this, ytdChanged);
    connect(e.CheckNo, &TCustomEdit::EditValueChanged, this, ytdChanged);
    if (client)
    {
        // The Reset button puts the paycheck's own figures back over typed
        // ones; it is no change the agent made.
        connect(e.Reset, &QPushButton::clicked, this, [this] { CalcYTD(csClient); });
    }
}

void Tframe1040Input::BuildAnnual(TLayoutGroup* aParent, TClientSpouse aPerson)
{
    TAnnualEditors& e = FAnnual[aPerson];
    const bool client = aPerson == csClient;
    TLayoutGroup* g =
        AddLayoutGroup(aParent, client ? u"lgAnnualClient"_s : u"lgAnnualSpouse"_s, client ? u"Client"_s : u"Spouse"_s);
    e.Include = AddLayoutCheckBox(g, client ? u"chkClientAnnualValues"_s : u"chkSpouseAnnualValues"_s,
                                  client ? u"Include Additional Annual Values for Client Income"_s
                                         : u"Include Additional Annual Values for Spouse Income"_s);
    // Completes the object names: "cur", "Client" and "AnnualIncome" give curClientAnnualIncome.
    const QString who = client ? u"Client"_s : u"Spouse"_s;
    e.Income = AddCurrencyEdit(g, u"cur"_s + who + u"AnnualIncome"_s, u"Net Taxable Income"_s);
    e.FederalTaxes = AddCurrencyEdit(g, u"cur"_s + who + u"AnnualFedTaxes"_s, u"Federal Taxes"_s);
    e.StateTaxes = AddCurrencyEdit(g, u"cur"_s + who + u"AnnualStateTaxes"_s, u"State Taxes"_s);
    for (TCurrencyEdit* ed : {e.Income, e.FederalTaxes, e.StateTaxes})
        WatchMoney(ed);
    g->ContentLayout()->addStretch(1);
    connect(e.Include, &QCheckBox::clicked, this, [this] {
        if (FLoading > 0)
            return;
        UpdateControls();
        NotifyDataChanged();
    });
}

// Used for the money editors of the frame itself; their width may vary from 70 to 100. An entry of
// 12,000,000.00 is first set back to 9,999,999.99 and then stored, since NotifyDataChanged reads
// the amounts from the editors. The cap raises FLoading, so its own SetValue does not start a
// second round.
void Tframe1040Input::WatchMoney(TCurrencyEdit* aEditor)
{
    aEditor->setMaximumWidth(MoneyEditorWidth + 30);
    aEditor->setMinimumWidth(MoneyEditorWidth);
    connect(aEditor, &TCustomEdit::EditValueChanged, this, [this, aEditor] {
        if (FLoading > 0)
            return;
        CapFed1040Editor(aEditor, FLoading);
        NotifyDataChanged();
    });
}

// Runs before any TdmPayCalc is attached, so both Reset buttons start disabled until
// UpdateControls decides. If the table or its default year is not found, the combo box stays
// empty; AssignFromEditors then keeps the stored status.
void Tframe1040Input::InitControls()
{
    btnYTDClientReset->setEnabled(false);
    btnYTDSpouseReset->setEnabled(false);
    ++FLoading;
    icbFedStatus->ClearItems();
    TTaxTable* table = TaxTables().GetTaxTableByID(89);
    if (TTaxYear* year = table ? table->Years().DefaultYear() : nullptr)
        for (int i = 0; i < year->Statuses().Count(); ++i)
        {
            const TTaxStatus* s = year->Statuses().Items(i);
            icbFedStatus->AddItem(s->StatusName, s->StatusAbbr);
        }
    --FLoading;
}

// Null only while no TdmPayCalc is attached. UpdateVisibleControls and LoadYTD dereference the
// result directly because that has been checked before they get there.
TPaycheck* Tframe1040Input::CurrentPaycheck(TClientSpouse aPerson) const
{
    return FdmPayCalcs ? &FdmPayCalcs->Paycheck(aPerson, pitCurrent) : nullptr;
}

const TEmployer* Tframe1040Input::EmployerOf(TClientSpouse aPerson) const
{
    TPaycheck* p = CurrentPaycheck(aPerson);
    return p ? p->Employer() : nullptr;
}

bool Tframe1040Input::SpouseShown() const
{
    return FdmPayCalcs && FdmPayCalcs->SpouseVisible();
}

bool Tframe1040Input::YTDRowShown(TClientSpouse aPerson, TYTDRow aRow) const
{
    return !YTDRowHidden(EmployerOf(aPerson), aRow);
}

// Empty when nothing is selected. UpdateTotals then falls back to the stored status, and
// AssignFromEditors leaves that status as it is.
QString Tframe1040Input::StatusAbbr() const
{
    const QVariant v = icbFedStatus->EditValue();
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The model is loaded into the editors first and stored second; the other way round, figures left
// from the previous TdmPayCalc would overwrite the new one. Null is accepted: both calls return at
// once and the editors keep what they showed.
void Tframe1040Input::SetdmPayCalcs(TdmPayCalc* aValue)
{
    FdmPayCalcs = aValue;
    UpdateVisibleControls();
    AssignFromEditors();
}

// To be called when the paychecks, the employer or the spouse's visibility have changed. It
// adjusts limits, rows and captions first and then reloads the editors, so the loaded values meet
// the new limits.
void Tframe1040Input::UpdateVisibleControls()
{
    if (!FdmPayCalcs)
        return;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        TYTDEditors& e = FYTD[cs];
        if (cs == csSpouse)
        {
            e.Group->setVisible(SpouseShown());
            // A hidden spouse keeps the stored check number, even one above the maximum.
            if (!SpouseShown())
                continue;
        }
        // With a maximum of 24 and a count of 26, both the editor and the stored value are brought
        // down to 24. FLoading is up so that lowering the editor does not store the frame halfway
        // through.
        const int max = YTDCheckNoMaximum(*CurrentPaycheck(cs));
        ++FLoading;
        e.CheckNo->Properties().SetMaxValue(max);
        if (e.CheckNo->Value() > max)
            e.CheckNo->SetValue(max);
        // Fewer checks in the year than the stored count: the count follows.
        TPaycheckYTDValues& stored = FdmPayCalcs->Federal().GetYTDValues(cs);
        if (stored.CheckNo() > max)
            stored.SetCheckNo(max);
        --FLoading;
        const TEmployer* er = EmployerOf(cs);
        for (int r = 0; r < YTDRowCount; ++r)
        {
            SetRowVisible(e.Values[r], YTDRowShown(cs, TYTDRow(r)));
            if (TLayoutItem* item = LayoutItemOf(e.Values[r]))
                item->SetCaption(YTDRowCaption(er, TYTDRow(r)));
        }
    }
    AssignToEditors();
}

// Fills the editors with the paycheck's figures up to the check number in the editor and stores
// them in the model as well. It does not look at the manual box: the callers decide, and Reset
// relies on that to replace typed figures. OnDataChanged is not called from here.
void Tframe1040Input::CalcYTD(TClientSpouse aPerson)
{
    TPaycheck* pay = CurrentPaycheck(aPerson);
    if (!pay)
        return;
    TYTDEditors& e = FYTD[aPerson];
    TYTDPaycheckCalculator calc(*pay, static_cast<int>(e.CheckNo->Value()));
    const TYTDAmounts a = YTDAmountsOf(calc);
    ++FLoading;
    for (int r = 0; r < YTDRowCount; ++r)
        e.Values[r]->SetValue(a[r].ToDouble());
    --FLoading;
    // Stored from the calculator itself and not read back from the editors, so their rounding or
    // limits cannot alter the figures.
    AssignCalculatedYTD(FdmPayCalcs->Federal().GetYTDValues(aPerson), calc);
}

void Tframe1040Input::AssignYTD(TClientSpouse aPerson)
{
    TYTDEditors& e = FYTD[aPerson];
    TPaycheckYTDValues& v = FdmPayCalcs->Federal().GetYTDValues(aPerson);
    v.SetCheckNo(static_cast<int>(e.CheckNo->Value()));
    v.SetManual(e.Manual->isChecked());
    // Without the manual box the figures are not taken from the editors, because CalcYTD has
    // stored the calculated ones already.
    if (!v.Manual())
        return;
    TYTDAmounts typed{};
    // Rows hidden for this employer are read too; AssignManualYTD receives the employer together
    // with the full set.
    for (int r = 0; r < YTDRowCount; ++r)
        typed[r] = Fed1040Money(e.Values[r]->Value());
    AssignManualYTD(v, typed, EmployerOf(aPerson));
}

// Stores the whole frame whichever editor changed, so the editors must be fully loaded before it
// runs. The amounts of the three lists are not touched here; SaveAmounts stores those.
void Tframe1040Input::AssignFromEditors()
{
    if (!FdmPayCalcs)
        return;
    TFed1040Calcs& f = FdmPayCalcs->Federal();
    AssignYTD(csClient);
    // Whether the spouse's paycheck counts follows from the spouse being shown; the year-to-date
    // values of a hidden spouse stay as stored.
    f.SetIncludeSpousePaycheck(SpouseShown());
    if (SpouseShown())
        AssignYTD(csSpouse);
    // The annual values of both persons are stored even if the spouse is hidden or Include is
    // clear, so amounts out of view are kept beside the Include setting.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        TFederalAnnualValues& a = cs == csClient ? f.ClientAnnual() : f.SpouseAnnual();
        const TAnnualEditors& e = FAnnual[cs];
        a.SetInclude(e.Include->isChecked());
        a.SetIncome(Fed1040Money(e.Income->Value()));
        a.SetFederalTaxes(Fed1040Money(e.FederalTaxes->Value()));
        a.SetStateTaxes(Fed1040Money(e.StateTaxes->Value()));
    }
    if (!StatusAbbr().isEmpty())
        f.SetFedStatusAbbr(StatusAbbr());
    // The totals are computed from the model, so they are refreshed after the values and the
    // status above have been stored.
    UpdateTotals();
    f.SetTaxCreditLimited(Fed1040Money(curTaxCreditsLimited->Value()));
    f.SetTaxCreditUnLimited(Fed1040Money(curTaxCreditNoLimits->Value()));
    f.SetQuarterlyPayments(Fed1040Money(curQuarterliesPaid->Value()));
}

// The check number goes in first because CalcYTD reads it from the editor. A stored 30 with a
// maximum of 26 is shown as 26. Manual figures come from the model, others are calculated afresh.
// CalcYTD raises and lowers FLoading itself, which the counter allows.
void Tframe1040Input::LoadYTD(TClientSpouse aPerson)
{
    TYTDEditors& e = FYTD[aPerson];
    const TPaycheckYTDValues& v = FdmPayCalcs->Federal().GetYTDValues(aPerson);
    ++FLoading;
    e.CheckNo->SetValue(std::min<double>(v.CheckNo(), YTDCheckNoMaximum(*CurrentPaycheck(aPerson))));
    e.Manual->setChecked(v.Manual());
    if (v.Manual())
    {
        const TYTDAmounts a = YTDAmountsOf(v);
        for (int r = 0; r < YTDRowCount; ++r)
            e.Values[r]->SetValue(a[r].ToDouble());
    }
    else
        CalcYTD(aPerson);
    --FLoading;
}

void Tframe1040Input::AssignToEditors()
{
    if (!FdmPayCalcs)
        return;
    TFed1040Calcs& f = FdmPayCalcs->Federal();
    // Stays up until the last editor is set; otherwise the first SetValue would run
    // AssignFromEditors and write half-loaded editors over the model.
    ++FLoading;
    LoadYTD(csClient);
    if (SpouseShown())
        LoadYTD(csSpouse);
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        const TFederalAnnualValues& a = cs == csClient ? f.ClientAnnual() : f.SpouseAnnual();
        TAnnualEditors& e = FAnnual[cs];
        e.Include->setChecked(a.Include());
        e.Income->SetValue(a.Income().ToDouble());
        e.FederalTaxes->SetValue(a.FederalTaxes().ToDouble());
        e.StateTaxes->SetValue(a.StateTaxes().ToDouble());
    }
    icbFedStatus->SetEditValue(f.FedStatusAbbr());
    // Follows the status combo box, since UpdateTotals prefers the status selected there to the
    // stored one.
    UpdateTotals();
    curTaxCreditsLimited->SetValue(f.TaxCreditLimited().ToDouble());
    curTaxCreditNoLimits->SetValue(f.TaxCreditUnLimited().ToDouble());
    curQuarterliesPaid->SetValue(f.QuarterlyPayments().ToDouble());
    --FLoading;
    // Enabling depends on the check number and boxes just loaded, and setting those by code has
    // not run the handlers that normally do this.
    UpdateControls();
}

void Tframe1040Input::UpdateControls()
{
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !SpouseShown())
            continue;
        TYTDEditors& e = FYTD[cs];
        // With check number 0 there is no paycheck to replace figures for, so the manual box and
        // the amounts are disabled even if the box is still ticked.
        const bool has = e.CheckNo->Value() > 0;
        e.Manual->setEnabled(has);
        const bool editable = has && e.Manual->isChecked();
        for (TCurrencyEdit* ed : e.Values)
            SetRowEnabled(ed, editable);
        // The spouse's Reset has no action of its own.
        e.Reset->setEnabled(cs == csClient && editable);
    }
    // Clearing Include hides the three amounts without emptying them, so ticking it again brings
    // them back.
    for (TAnnualEditors& e : FAnnual)
        for (TCurrencyEdit* ed : {e.Income, e.FederalTaxes, e.StateTaxes})
            SetRowVisible(ed, e.Include->isChecked());
}

void Tframe1040Input::UpdateTotals()
{
    if (!FdmPayCalcs)
        return;
    const TFed1040Calcs& f = FdmPayCalcs->Federal();
    // The selection on screen goes before the stored status, because the status handler calls this
    // before the new status has been stored.
    const QString status = StatusAbbr().isEmpty() ? f.FedStatusAbbr() : StatusAbbr();
    for (TFed1040AmountList list : {falAddIncome, falAdjIncome, falScheduleA})
    {
        QLabel* total = list == falAddIncome ? lliFedAddIncome : list == falAdjIncome ? lliFedAdjIncome : lliFedSchedA;
        const Currency v = Fed1040ListTotal(f, list, status);
        // A negative total is shown in parentheses without a sign: -1500 becomes the text for 1500
        // between them.
        total->setText(v < Currency() ? u"("_s + Fed1040MoneyText(-v) + u")"_s : Fed1040MoneyText(v));
    }
}

// Storing comes before the callback, so a receiver that recalculates from the model finds the new
// figures.
void Tframe1040Input::NotifyDataChanged()
{
    AssignFromEditors();
    if (OnDataChanged)
        OnDataChanged(this);
}

// A dialog is created the first time its list is opened and then kept in FDialogs for later
// openings. It is filled from the model each time, so a reused dialog does not show amounts from
// its last use.
void Tframe1040Input::EditAmounts(TFed1040AmountList aList)
{
    if (!FdmPayCalcs)
        return;
    const bool created = FDialogs[aList] == nullptr;
    if (created)
    {
        TfrmPayFedAmounts* dlg = aList == falAddIncome   ? static_cast<TfrmPayFedAmounts*>(new TfrmPayFedAddIncome(this))
                                 : aList == falAdjIncome ? static_cast<TfrmPayFedAmounts*>(new TfrmPayFedAdjIncome(this))
                                                         : static_cast<TfrmPayFedAmounts*>(new TfrmPayFedSchA(this));
        dlg->OnSaveData = [this, aList](QObject*) { SaveAmounts(aList); };
        dlg->SetDollarRepository(edtrptFedDollarValues);
        FDialogs[aList] = dlg;
    }
    TfrmPayFedAmounts* dlg = FDialogs[aList];
    dlg->SetAmounts(Fed1040Amounts(FdmPayCalcs->Federal(), aList));
    PlaceDialog(aList);
    dlg->show();
    if (created)
    {
        // For a new dialog the position set before show was based on a provisional width, so it is
        // placed again from the event loop.
        dlg->Prepare();
        // The dialog knows its size once shown.
        QTimer::singleShot(0, this, [this, aList] { PlaceDialog(aList); });
    }
}

// With the button's corner at 800, 300 and a dialog 260 wide including its frame, the dialog goes
// to 540, 300. Nothing happens while the dialog or the button does not exist.
void Tframe1040Input::PlaceDialog(TFed1040AmountList aList)
{
    TfrmPayFedAmounts* dlg = FDialogs[aList];
    QToolButton* b = FListButtons[aList];
    if (!dlg || !b)
        return;
    // Its top-right corner at the button's bottom-right corner.
    const QPoint corner = b->mapToGlobal(QPoint(b->width(), b->height()));
    dlg->move(corner.x() - dlg->frameGeometry().width(), corner.y());
}

// Reached through the dialog's OnSaveData, so the dialog exists. Its amounts must go into the
// model here, as NotifyDataChanged stores only the frame's own editors before telling the owner.
void Tframe1040Input::SaveAmounts(TFed1040AmountList aList)
{
    SetFed1040Amounts(FdmPayCalcs->Federal(), aList, FDialogs[aList]->Amounts());
    UpdateTotals();
    NotifyDataChanged();
}

// The height the contents ask for, whatever the frame's present size; the outer layout has no
// margins to add.
int Tframe1040Input::RequiredHeight() const
{
    return FLayout->sizeHint().height();
}
