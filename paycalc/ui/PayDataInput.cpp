/*
 * Builds the input column of the current paycheck and moves values both ways between its editors
 * and the TPaycheck from GetPaycheck(pitCurrent). AssignToEditors loads; an edit ends in
 * DataChanged, which stores the editors with AssignFromEditors before the base class carries on.
 * UpdateVisiblePrompts decides which prompts show, and storing reads part of that visibility, so
 * the prompts must be current before a store. Changes made by code sit between BeginUpdate and
 * EndUpdate, since the edit handlers stand down while Loading() is above 0. The FLast fields
 * remember what the status lists were built for.
 */
#include "paycalc/ui/PayDataInput.h"

#include "core/DateRoutines.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "paycalc/ui/PaycheckContribMethod.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Switches the layout item around the control, so that the caption goes with it; a control without
// an item is switched directly.
void Show(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else
        aControl->setVisible(aVisible);
}

// A control without a layout item has no caption to set and is passed over.
void Caption(QWidget* aControl, const QString& aCaption)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->SetCaption(aCaption);
}

// The header is a bold label in an item without a caption, so UpdateVisiblePrompts can change its
// text or hide it through Show like an editor.
QLabel* AddHeader(TLayoutGroup* aGroup, const QString& aName, const QString& aText)
{
    auto* label = new QLabel(aText);
    label->setObjectName(aName);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    AddLayoutItem(aGroup, aName + u"Item"_s, QString(), label);
    return label;
}

// The range is 0 to aMax, so a negative amount lies outside what the editor accepts.
TCurrencyEdit* Money(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMax)
{
    TCurrencyEdit* e = AddCurrencyEdit(aGroup, aName, aCaption);
    e->Properties().SetMinValue(0);
    e->Properties().SetMaxValue(aMax);
    return e;
}

// Values are in percent, not fractions: 6.25 stands for 6.25 percent and shows with four decimals
// as 6.2500%.
TPercentEdit* Percent(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    TPercentEdit* e = AddPercentEdit(aGroup, aName, aCaption);
    e->Properties().SetMinValue(0);
    e->Properties().SetMaxValue(100);
    e->Properties().SetDecimalPlaces(4);
    e->Properties().SetDisplayFormat(u",0.0000%;-,0.0000%"_s);
    return e;
}

// The status names of a year (visible ones), the wanted name kept chosen.
void FillStatusNames(QComboBox* aBox, const TTaxYear* aYear, const std::function<void(QStringList&)>& aPreProcess)
{
    // The chosen text is read before the box is cleared and then looked up by name, because
    // positions differ between lists. With Married kept and a new list of Single, Married the
    // index becomes 1; if the name is gone the first entry is chosen, and an empty list gives -1.
    const QString kept = aBox->currentText();
    QStringList names;
    if (aYear)
        aYear->Statuses().GetStatusList(names);
    if (aPreProcess)
        aPreProcess(names);
    aBox->clear();
    aBox->addItems(names);
    const int i = aBox->findText(kept);
    aBox->setCurrentIndex(i >= 0 ? i : (names.isEmpty() ? -1 : 0));
}

// The name of the status with that abbreviation, else the year's default
// status, else empty.
QString StatusNameOf(const TTaxYear* aYear, const QString& aAbbr)
{
    // What the paycheck's status getters return is looked up here as an abbreviation, while the
    // combo boxes list full names, so loading must pass through this function.
    if (!aYear)
        return QString();
    if (const TTaxStatus* s = aYear->Statuses().GetStatusByAbbr(aAbbr))
        return s->StatusName;
    const TTaxStatus* d = aYear->Statuses().DefaultStatus();
    return d ? d->StatusName : QString();
}

Currency MoneyOf(const TCurrencyEdit* aEdit)
{
    return Currency(aEdit->Value());
}

}   // namespace

// Creates the fixed editors once, with both a dollar and a percent editor for each plan;
// UpdateVisiblePrompts later shows those that apply. The whole build lies between BeginUpdate and
// EndUpdate, so that setting limits and items is not taken for input.
TframePaycheckData::TframePaycheckData(QWidget* aOwner, const TPaycheckCalcs& aPaychecks)
    : TframePayBaseDataFrame(aOwner, aPaychecks, u"framePaycheckData"_s)
{
    setProperty("HelpContext", HelpContext);
    BeginUpdate();
    TLayoutControl* lctrlData = CreateDataLayout(this);
    icbEmployer = AddImageComboBox(lctrlData, u"icbEmployer"_s, u"E&mployer"_s);
    btnEditEmployer = new QPushButton(u"Edit"_s);
    btnEditEmployer->setObjectName(u"btnEditEmployer"_s);
    AddLayoutItem(lctrlData, u"lliEditEmployer"_s, QString(), btnEditEmployer);
    dteDOB = AddDateEdit(lctrlData, u"dteDOB"_s, u"Date of Birth"_s);
    dteDOB->Properties().SetMinDate(MinValidDate);
    dteDOB->Properties().SetMaxDate(MaxValidDate);
    dteDOE = AddDateEdit(lctrlData, u"dteDOE"_s, u"Date of Employment"_s);

    auto* lgIncomes = AddLayoutGroup(lctrlData, u"lgIncomes"_s, QString());
    lliIncomesHeader = AddHeader(lgIncomes, u"lliIncomesHeader"_s, u"Incomes"_s);
    curIncome = Money(lgIncomes, u"curIncome"_s, u"Gross Income per Paycheck"_s, 999999.99);
    curAddIncome = Money(lgIncomes, u"curAddIncome"_s, u"Additional Income"_s, 999999.99);
    icbSummerPayMethod = AddImageComboBox(lctrlData, u"icbSummerPayMethod"_s, u"Summer Pay"_s,
                                          {{u"None"_s, spmInactive},
                                           {u"Use Employer Values"_s, spmERValues},
                                           {u"Use Custom Values"_s, spmCustomValues}});

    lgPreTax = AddLayoutGroup(lctrlData, u"lgPreTax"_s, QString());
    lliPreTaxContribHeader = AddHeader(lgPreTax, u"lliPreTaxContribHeader"_s, u"Pre-Tax Contributions"_s);
    curPreTax125 = Money(lgPreTax, u"curPreTax125"_s, u"Pre-Tax 125"_s, 999999.99);
    btnSec125Items = new QPushButton(u"Itemize..."_s);
    btnSec125Items->setObjectName(u"btnSec125Items"_s);
    AddLayoutItem(lgPreTax, u"lliSec125Items"_s, QString(), btnSec125Items);
    lgRetireContrib = AddLayoutGroup(lctrlData, u"lgRetireContrib"_s, QString());
    lliRetireContribHeader = AddHeader(lgRetireContrib, u"lliRetireContribHeader"_s, u"Retirement Contributions"_s);
    curTSADollar = Money(lgRetireContrib, u"curTSADollar"_s, u"401(k)"_s, 999999.99);
    curTSAPercent = Percent(lgRetireContrib, u"curTSAPercent"_s, u"401(k)"_s);
    icbTSAEmployeeClass = AddImageComboBox(lgRetireContrib, u"icbTSAEmployeeClass"_s, u"Employee Class"_s);
    cur457Dollar = Money(lgRetireContrib, u"cur457Dollar"_s, u"457(b)"_s, 999999.99);
    cur457Percent = Percent(lgRetireContrib, u"cur457Percent"_s, u"457(b)"_s);
    icb457EmployeeClass = AddImageComboBox(lgRetireContrib, u"icb457EmployeeClass"_s, u"Employee Class"_s);
    curPensionDollar = Money(lgRetireContrib, u"curPensionDollar"_s, u"Pension"_s, 999999.99);
    curPensionPercent = Percent(lgRetireContrib, u"curPensionPercent"_s, u"Pension"_s);

    lgFederalWithholding = AddLayoutGroup(lctrlData, u"lgFederalWithholding"_s, QString());
    AddHeader(lgFederalWithholding, u"lliFederalWithholdingHeader"_s, u"Federal Withholding"_s);
    chkFedUsePre2020W4 = AddLayoutCheckBox(lgFederalWithholding, u"chkFedUsePre2020W4"_s, u"Use Pre-2020 Form W-4"_s);
    chkFedMultiJobs = AddLayoutCheckBox(lgFederalWithholding, u"chkFedMultiJobs"_s, u"Multiple Jobs or Spouse Works"_s);
    comFedStatus = AddComboBox(lgFederalWithholding, u"comFedStatus"_s, u"Status"_s);
    // Unlike the money editors, the allowance editors take negative numbers, down to -10.
    spnFedAllow = AddSpinEdit(lgFederalWithholding, u"spnFedAllow"_s, u"Allowances"_s, -10, 99);
    curFedAddDeduct = Money(lgFederalWithholding, u"curFedAddDeduct"_s, u"Additional Deduction"_s, 9999.99);
    curFedAddTax = Money(lgFederalWithholding, u"curFedAddTax"_s, u"Additional Tax"_s, 9999.99);

    lgStateWithholding = AddLayoutGroup(lctrlData, u"lgStateWithholding"_s, QString());
    AddHeader(lgStateWithholding, u"lliStateWithholdingHeader"_s, u"State Withholding"_s);
    comStateStatus = AddComboBox(lgStateWithholding, u"comStateStatus"_s, u"Status"_s);
    spnStateAllow = AddSpinEdit(lgStateWithholding, u"spnStateAllow"_s, u"Allowances"_s, -10, 99);
    spnStateAddAllow = AddSpinEdit(lgStateWithholding, u"spnStateAddAllow"_s, u"Additional Allowances"_s, -10, 99);
    curStateAddTax = Money(lgStateWithholding, u"curStateAddTax"_s, u"Additional Tax"_s, 9999.99);

    lgLocalTaxes = AddLayoutGroup(lctrlData, u"lgLocalTaxes"_s, QString());
    AddHeader(lgLocalTaxes, u"lliLocalWithholdingHeader"_s, u"Local Withholding"_s);
    // The group starts out empty; CreateLocalTaxPrompts fills it from the employer and shows it
    // when it holds at least one editor.
    lgLocalTaxes->setVisible(false);
    lgRoths = AddLayoutGroup(lctrlData, u"lgRoths"_s, QString());
    lliRothAccountsHeader = AddHeader(lgRoths, u"lliRothAccountsHeader"_s, u"Roth Accounts"_s);
    curTSARothPercent = Percent(lgRoths, u"curTSARothPercent"_s, u"401(k) Roth:"_s);
    curTSARothDollar = Money(lgRoths, u"curTSARothDollar"_s, u"401(k) Roth:"_s, 999999.99);
    cur457RothDollar = Money(lgRoths, u"cur457RothDollar"_s, u"457(b) Roth:"_s, 999999.99);
    cur457RothPercent = Percent(lgRoths, u"cur457RothPercent"_s, u"457(b) Roth:"_s);
    lgAfterTax = AddLayoutGroup(lctrlData, u"lgAfterTax"_s, QString());
    curAfterTax = Money(lgAfterTax, u"curAfterTax"_s, u"After-Tax Deductions"_s, 999999.99);
    btnAfterTaxItems = new QPushButton(u"Itemize..."_s);
    btnAfterTaxItems->setObjectName(u"btnAfterTaxItems"_s);
    AddLayoutItem(lgAfterTax, u"lliAfterTaxItems"_s, QString(), btnAfterTaxItems);
    // The plan editors' buttons choose how the contribution is given.
    for (TCurrencyEdit* edit : {curTSADollar, static_cast<TCurrencyEdit*>(curTSAPercent), cur457Dollar,
                                static_cast<TCurrencyEdit*>(cur457Percent), curTSARothDollar,
                                static_cast<TCurrencyEdit*>(curTSARothPercent), cur457RothDollar,
                                static_cast<TCurrencyEdit*>(cur457RothPercent)})
    {
        // The casts in the list give its elements one common type, as the loop needs. The pension
        // editors get no button: their method is the employer's, read from PensionContribMethod()
        // when storing.
        edit->Properties().AddButton(bkEllipsis);
        edit->Properties().SetOnButtonClick([this, edit](auto&&...) { PopupContribMethod(edit); });
    }
    OnShowItemsTotal = [](QWidget* aEditor, Currency aTotal) {
        // The total may come back for a widget of another type; the cast then gives null and
        // nothing is written.
        if (auto* edit = qobject_cast<TCurrencyEdit*>(aEditor))
            edit->SetValue(aTotal.ToDouble());
    };
    connect(btnSec125Items, &QPushButton::clicked, this, [this] {
        // The paycheck is fetched at the click, not captured when the frame is built, so the items
        // belong to whichever paycheck is current by then.
        if (TPaycheck* pay = GetPaycheck(pitCurrent))
            PopupSec125Items(curPreTax125, pay);
    });
    connect(btnAfterTaxItems, &QPushButton::clicked, this, [this] {
        if (TPaycheck* pay = GetPaycheck(pitCurrent))
            PopupAfterTaxItems(curAfterTax, pay, {});
    });
    // The stretch takes the spare height, which keeps the prompts together at the top when some
    // are hidden.
    lctrlData->ContentLayout()->addStretch(1);

    connect(icbEmployer, &TImageComboBox::EditValueChanged, this, [this] {
        if (Loading() > 0)
            return;
        // The owner is told of the new employer before DataChanged, which fetches the paycheck and
        // its employer afresh and so stores the editors by the hidden-field rules in force after
        // the switch.
        if (OnAssignNewEmployerFile)
            OnAssignNewEmployerFile(this, ActivePerson(), EmployerID());
        DataChanged();
    });
    connect(btnEditEmployer, &QPushButton::clicked, this, [this] {
        if (OnEditEmployer)
            OnEditEmployer(this, EmployerID());
    });
    connect(chkFedUsePre2020W4, &QCheckBox::toggled, this, [this] {
        // This box has its own path because it also changes which federal prompts and statuses
        // apply; a plain Changed would leave those as they were.
        if (Loading() == 0)
            FederalConfigChanged(true);
    });
    for (QCheckBox* box : {chkFedMultiJobs})
        connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
    for (TImageComboBox* box : {icbTSAEmployeeClass, icb457EmployeeClass})
        connect(box, &TImageComboBox::EditValueChanged, this, [this] { Changed(); });
    // Qt emits activated for a choice made by the user and not for a change by code, so refilling
    // a status list does not count as an edit.
    for (QComboBox* box : {comFedStatus, comStateStatus})
        connect(box, &QComboBox::activated, this, [this] { Changed(); });
    connect(icbSummerPayMethod, &TImageComboBox::EditValueChanged, this, [this] { Changed(); });
    connect(dteDOB, &TCustomEdit::EditValueChanged, this, [this] {
        if (Loading() > 0)
            return;
        // The employment date's limits depend on the birth date, so they are adjusted first;
        // DataChanged then stores both dates, including a clamped employment date.
        UpdateDOERange();
        DataChanged();
    });
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{
             dteDOE, curIncome, curAddIncome, curPreTax125, curTSADollar, curTSAPercent, cur457Dollar, cur457Percent,
             curPensionDollar, curPensionPercent, spnFedAllow, curFedAddDeduct, curFedAddTax, spnStateAllow,
             spnStateAddAllow, curStateAddTax, curTSARothPercent, curTSARothDollar, cur457RothDollar,
             cur457RothPercent, curAfterTax})
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { Changed(); });
    EndUpdate();
}

TframePaycheckData::~TframePaycheckData() = default;

// Common handler of the plain inputs. The test of Loading() belongs here because DataChanged does
// not make it: without it, loading the first editor would store the still outdated contents of the
// others over the paycheck.
void TframePaycheckData::Changed()
{
    if (Loading() == 0)
        DataChanged();
}

void TframePaycheckData::LoadClient()
{
    // The birth date must be in its editor before UpdateDOERange reads it. A date of employment
    // clamped here changes the editor alone and reaches the paycheck with the next store.
    AssignToEditors();
    UpdateDOERange();
}

void TframePaycheckData::EmployerListChanged()
{
    BeginUpdate();
    // The selection is kept as an ID, since sorting by name can move an employer to another
    // position. The ID is put back once the items are rebuilt, inside the update, so that a new
    // list does not look like a change of employer.
    const QVariant kept = icbEmployer->EditValue();
    // The name source is optional; without it the box ends up with no items.
    QList<QPair<QString, int>> names = EmployerNames ? EmployerNames() : QList<QPair<QString, int>>();
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    icbEmployer->ClearItems();
    for (const auto& [name, id] : names)
        icbEmployer->AddItem(name, id);
    icbEmployer->SetEditValue(kept);
    EndUpdate();
}

int TframePaycheckData::EmployerID() const
{
    const QVariant v = icbEmployer->EditValue();
    // An empty box counts as ID 0, which HasValidEmployer rejects together with negative IDs.
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

bool TframePaycheckData::HasValidEmployer() const
{
    return EmployerID() > 0;
}

bool TframePaycheckData::DataValid(QStringList* aErrors) const
{
    // The date of employment is passed along with whether its prompt applies. In Qt isHidden tells
    // of an explicit hide, whereas isVisible would also be false while a parent is hidden, for
    // instance when another view covers this one.
    return PayDataValid(HasValidEmployer(), LayoutItemOf(dteDOE) && !LayoutItemOf(dteDOE)->isHidden(), dteDOE->Date(),
                        aErrors);
}

bool TframePaycheckData::UsesCurrentW4() const
{
    // The setup option and the check box are weighed together by FedW4Prompts; without a setup the
    // option counts as pfpwPrompt. The last argument is fixed to true because just the form type
    // is wanted here, not whether the prompts are enabled.
    const TPaySetup* setup = PaySetup();
    return FedW4Prompts(setup ? setup->FedPre2020W4Option() : pfpwPrompt, chkFedUsePre2020W4->isChecked(), true)
        .UsesCurrentW4;
}

// Brings the prompts in line with the paycheck and its employer. It stores nothing itself, so a
// caller that changed an input follows it with DataChanged, as ContribMethodChanged does. Without
// a paycheck the prompts stay as they are.
void TframePaycheckData::UpdateVisiblePrompts()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    if (!pay)
        return;
    // The rules are worked out in one go from the paycheck, and the lines below just apply them. A
    // new rule therefore belongs in PayDataVisibility, not here.
    const TPayDataVisibility v = PayDataVisibility(*pay, PensionNeedsDOE);
    dteDOB->setEnabled(v.DOBEnabled);
    curIncome->setEnabled(v.IncomeEnabled);
    Show(dteDOE, v.ShowDOE);
    Show(curAddIncome, v.ShowAddIncome);
    lliIncomesHeader->setText(v.ShowAddIncome ? u"Incomes"_s : u"Income"_s);
    Show(icbSummerPayMethod, v.ShowSummerPay);
    Show(curPreTax125, v.ShowSec125);
    Show(lliPreTaxContribHeader, v.ShowPreTaxHeader);
    Show(lliRetireContribHeader, v.ShowRetireHeader);
    lgPreTax->setVisible(v.ShowPreTaxGroup);
    Show(curTSADollar, v.ShowTSADollar);
    Show(curTSAPercent, v.ShowTSAPercent);
    Caption(curTSADollar, v.TSACaption);
    Caption(curTSAPercent, v.TSACaption);
    Show(icbTSAEmployeeClass, v.ShowTSAClasses);
    if (v.ShowTSAClasses)
        LoadEmployeeClasses(icbTSAEmployeeClass, &pay->Employer()->TSA(), pay->ProfitSharingClassTSA());
    Show(icb457EmployeeClass, v.Show457Classes);
    if (v.Show457Classes)
        LoadEmployeeClasses(icb457EmployeeClass, &pay->Employer()->Four57(), pay->ProfitSharingClass457());
    Show(cur457Dollar, v.Show457Dollar);
    Show(cur457Percent, v.Show457Percent);
    Caption(cur457Dollar, v.Four57Caption);
    Caption(cur457Percent, v.Four57Caption);
    Show(curPensionDollar, v.ShowPensionDollar);
    Show(curPensionPercent, v.ShowPensionPercent);
    Caption(curPensionDollar, v.PensionCaption);
    Caption(curPensionPercent, v.PensionCaption);
    lgRoths->setVisible(v.RothCount > 0);
    lliRothAccountsHeader->setText(v.RothHeader);
    Show(curTSARothDollar, v.ShowTSARothDollar);
    Show(curTSARothPercent, v.ShowTSARothPercent);
    Caption(curTSARothDollar, v.TSARothCaption);
    Caption(curTSARothPercent, v.TSARothCaption);
    Show(cur457RothDollar, v.Show457RothDollar);
    Show(cur457RothPercent, v.Show457RothPercent);
    Caption(cur457RothDollar, v.Four57RothCaption);
    Caption(cur457RothPercent, v.Four57RothCaption);
    UpdateFederalTaxPrompts();
    lgStateWithholding->setVisible(v.ShowStateGroup);
    // This must follow the line that shows or hides the state group, because UpdateStatePrompts
    // returns at once while the group is hidden.
    UpdateStatePrompts();
    CreateLocalTaxPrompts();
    lgAfterTax->setVisible(v.ShowAfterTax);
}

// Rebuilds the local tax editors from the employer's list, as their number, kind and captions
// differ between employers. A hidden group or an employer without prompted taxes leaves
// FLocalTaxEditors empty, and AssignFromEditors then stores no local tax.
void TframePaycheckData::CreateLocalTaxPrompts()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    QHash<QString, double> typed;
    for (const TLocalTaxEditor& e : FLocalTaxEditors)
    {
        // The amount is saved before the layout item is deleted. Lower-case keys let a tax be
        // found again when its name differs in case alone.
        typed.insert(e.TaxName.toLower(), e.Editor->Value());
        delete LayoutItemOf(e.Editor);
    }
    // The list holds pointers to the editors just removed, so it is emptied before anything can
    // read it.
    FLocalTaxEditors.clear();
    const TEmployer* er = pay ? pay->Employer() : nullptr;
    if (er && !er->HiddenFields().HideLocalTaxes())
    {
        BeginUpdate();
        const TEmployerLocalTaxes& taxes = er->LocalTaxes();
        for (int i = 0; i < taxes.Count(); ++i)
        {
            const TEmployerLocalTax* tax = taxes[i];
            if (!tax->PromptUser())
                continue;
            // Numbered by the editors made so far, not by the tax's position: if the second of
            // three taxes is not prompted, the names are curLocalTax0 and curLocalTax1.
            const QString name = u"curLocalTax%1"_s.arg(FLocalTaxEditors.size());
            QString caption = tax->TaxPrompt();
            // In a Qt caption an ampersand marks a shortcut letter, so it is taken out of the
            // employer's text.
            caption.remove(u'&');
            // The kind of editor follows the tax: a dollar amount up to 999999.99, or a percent
            // from 0 to 100.
            TCurrencyEdit* editor = tax->EditDollarValue() ? Money(lgLocalTaxes, name, caption, 999999.99)
                                                           : Percent(lgLocalTaxes, name, caption);
            const TPaycheckLocalTax* own = pay->LocalTaxes().GetByName(tax->TaxName());
            const double kept = typed.value(tax->TaxName().toLower(), 0);
            editor->SetValue(kept > 0 ? kept : (own ? own->Value() : 0));
            // Connected after the first value is set, so filling the editor cannot count as an
            // edit.
            connect(editor, &TCustomEdit::EditValueChanged, this, [this] { Changed(); });
            FLocalTaxEditors.append({editor, tax->TaxName()});
        }
        EndUpdate();
    }
    lgLocalTaxes->setVisible(!FLocalTaxEditors.isEmpty());
}

void TframePaycheckData::UpdateFederalTaxPrompts()
{
    // Unlike the other updates this one goes on without a paycheck; the missing employer is passed
    // to FedW4Prompts, whose answer sets whether the group is enabled.
    TPaycheck* pay = GetPaycheck(pitCurrent);
    const TPaySetup* setup = PaySetup();
    const TFedW4Prompts p = FedW4Prompts(setup ? setup->FedPre2020W4Option() : pfpwPrompt,
                                         chkFedUsePre2020W4->isChecked(), pay && pay->Employer());
    Show(chkFedUsePre2020W4, p.ShowPre2020Box);
    Show(chkFedMultiJobs, p.ShowMultipleJobs);
    Show(curFedAddDeduct, p.ShowAddDeduct);
    Show(spnFedAllow, p.ShowAllowances);
    lgFederalWithholding->setEnabled(p.Enabled);
    const TTaxYear* year = GetFederalTaxYear();
    const bool pre2020 = !p.UsesCurrentW4;
    // Refilling is skipped while both the year and the form type are unchanged. Ticking the box
    // within one year turns pre2020 from false to true and so rebuilds the list. FFedListBuilt is
    // needed because a null year could otherwise match the initial state and leave the list
    // unfilled.
    if (FFedListBuilt && year == FLastFedTaxYear && pre2020 == FLastFedUsePre2020W4)
        return;
    FillFedStatuses(year, pre2020);
}

void TframePaycheckData::FillFedStatuses(const TTaxYear* aYear, bool aPre2020)
{
    BeginUpdate();
    // The list depends on the form type as well as the year, so the names are adjusted before they
    // enter the box. A missing year is passed as ID 0.
    FillStatusNames(comFedStatus, aYear, [aYear, aPre2020](QStringList& aNames) {
        PreprocessFedStatusList(aNames, aYear ? aYear->TaxYearID() : 0, aPre2020);
    });
    EndUpdate();
    // Remembered here and not in the caller, so that a refill by AssignToEditors also spares the
    // next UpdateFederalTaxPrompts the work.
    FLastFedTaxYear = aYear;
    FLastFedUsePre2020W4 = aPre2020;
    FFedListBuilt = true;
}

void TframePaycheckData::UpdateStatePrompts()
{
    if (lgStateWithholding->isHidden())
        return;
    const TTaxYear* year = GetStateTaxYear();
    // Prompts and captions depend on the state's tax year alone, so the same year needs no work.
    // The built flag makes the first call run even when the year is null.
    if (FStateListBuilt && year == FLastStateTaxYear)
        return;
    FLastStateTaxYear = year;
    FStateListBuilt = true;
    const bool status = year && year->ShowStatusPrompt;
    const bool allow = year && year->ShowAllowPrompt;
    // Without a year, status and both allowance prompts are hidden. Additional allowances also
    // need the allowance prompt itself: AddAllow alone does not show them.
    Show(comStateStatus, status);
    Show(spnStateAllow, allow);
    Show(spnStateAddAllow, allow && year->AddAllow);
    Caption(comStateStatus, year && !year->StatusPrompt().isEmpty() ? year->StatusPrompt() : u"Status"_s);
    Caption(spnStateAllow, year && !year->AllowPrompt().isEmpty() ? year->AllowPrompt() : u"Allowances"_s);
    Caption(spnStateAddAllow,
            year && !year->AddAllowPrompt().isEmpty() ? year->AddAllowPrompt() : u"Additional Allowances"_s);
    if (status)
        FillStateStatuses(year);
}

// Leaves FLastStateTaxYear alone, so after a load UpdateStatePrompts still sees a new year and
// sets the prompts and captions for it.
void TframePaycheckData::FillStateStatuses(const TTaxYear* aYear)
{
    BeginUpdate();
    FillStatusNames(comStateStatus, aYear, {});
    EndUpdate();
}

void TframePaycheckData::UpdateDOERange()
{
    const TDateTime dob = dteDOB->Date();
    // Without a birth date there is nothing to derive limits from, so the earlier ones stay.
    if (dob <= 0)
        return;
    TDateTime low = 0;
    TDateTime high = 0;
    DOERange(dob, low, high);
    dteDOE->Properties().SetMinDate(low);
    dteDOE->Properties().SetMaxDate(high);
    const TDateTime doe = dteDOE->Date();
    const TDateTime clamped = ClampDOE(doe, dob);
    // Corrects the date quietly, inside an update; the caller decides whether it is stored. The
    // birth date handler stores it at once, LoadClient does not.
    if (clamped != doe)
    {
        BeginUpdate();
        dteDOE->SetDate(clamped);
        EndUpdate();
    }
}

// Loads the paycheck into the editors. Sections the employer hides are skipped here and in
// AssignFromEditors under the same flags, so an outdated editor cannot overwrite a hidden value.
// Change both methods together when adding a field.
void TframePaycheckData::AssignToEditors()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    if (!pay)
        return;
    BeginUpdate();
    const TEmployer* e = pay->Employer();
    QList<int> listed;
    for (int i = 0; i < icbEmployer->ItemCount(); ++i)
        listed << icbEmployer->Item(i).Value.toInt();
    // The listed IDs go along with the default employer settings, so ValidEmployerID can judge the
    // paycheck's employer against what the box offers. Without an employer the box is emptied and
    // EmployerID() gives 0.
    if (e)
        icbEmployer->SetEditValue(ValidEmployerID(e->EmployerID(), listed, UseDefaultER, DefaultEmployer));
    else
        icbEmployer->SetEditValue(QVariant());
    // A date of 0 is none: the editor is emptied.
    for (auto [edit, date] : {std::pair{dteDOB, pay->DOB()}, std::pair{dteDOE, pay->DOE()}})
    {
        if (date > 0)
            edit->SetDate(date);
        else
            edit->Clear();
    }
    curIncome->SetValue(pay->Income().ToDouble());
    if (e)
    {
        const TERHiddenFields& h = e->HiddenFields();
        if (!h.HideAddIncome())
            curAddIncome->SetValue(pay->AddIncome().ToDouble());
        if (!h.HideSummerPay())
            icbSummerPayMethod->SetEditValue(static_cast<int>(pay->SummerPayMethod()));
        if (!h.HideSec125())
            curPreTax125->SetValue(pay->Sec125().ToDouble());
        if (!h.Hide457())
        {
            cur457Percent->SetValue(pay->Four57Percent());
            cur457Dollar->SetValue(pay->Four57Dollar().ToDouble());
        }
        if (!h.HidePension())
        {
            curPensionDollar->SetValue(pay->PensionDollar().ToDouble());
            curPensionPercent->SetValue(pay->PensionPercent());
        }
        if (!h.HideStateTaxes())
        {
            // The list must be filled for the current year before the status name can be selected
            // in it.
            FillStateStatuses(GetStateTaxYear());
            comStateStatus->setCurrentText(StatusNameOf(GetStateTaxYear(), pay->StateStatus()));
            spnStateAllow->SetValue(pay->StateAllow());
            spnStateAddAllow->SetValue(pay->StateAddAllow());
            curStateAddTax->SetValue(pay->StateAddTx().ToDouble());
        }
        if (e->ShowTSARoth())
        {
            curTSARothPercent->SetValue(pay->RothTSAPercent());
            curTSARothDollar->SetValue(pay->RothTSADollar().ToDouble());
        }
        if (e->Show457Roth())
        {
            cur457RothPercent->SetValue(pay->Roth457Percent());
            cur457RothDollar->SetValue(pay->Roth457Dollar().ToDouble());
        }
        if (!h.HideAfterTax())
            curAfterTax->SetValue(pay->AfterTaxValue().ToDouble());
    }
    // The 401(k) values, like income and the federal inputs, are loaded under no hidden-field flag
    // and even without an employer.
    curTSAPercent->SetValue(pay->TSAPercent());
    curTSADollar->SetValue(pay->TSADollar().ToDouble());
    chkFedUsePre2020W4->setChecked(pay->FedUsePre2020W4());
    chkFedMultiJobs->setChecked(pay->FedMultipleJobs());
    // The check box is set first because UsesCurrentW4 reads it. With the old tick still in place
    // the list could be built for the wrong form and lack the paycheck's status.
    FillFedStatuses(GetFederalTaxYear(), !UsesCurrentW4());
    comFedStatus->setCurrentText(StatusNameOf(GetFederalTaxYear(), pay->FedStatus()));
    spnFedAllow->SetValue(pay->FedAllow());
    curFedAddDeduct->SetValue(pay->FedAddDeduct().ToDouble());
    curFedAddTax->SetValue(pay->FedAddTx().ToDouble());
    EndUpdate();
}

// Stores the editors into the paycheck. Without an employer nothing is written, since its flags
// and methods decide which editors count.
void TframePaycheckData::AssignFromEditors()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    if (!pay || !pay->Employer())
        return;
    const TEmployer* e = pay->Employer();
    const TERHiddenFields& h = e->HiddenFields();
    // Dates count days, with the time of day as the fraction, so floor keeps the day: 36526.75
    // becomes 36526.
    pay->SetDOB(std::floor(dteDOB->Date()));
    // Stored just while the prompt applies, so a hidden editor leaves the paycheck's date alone;
    // an empty editor stores 0, meaning no date.
    if (LayoutItemOf(dteDOE) && !LayoutItemOf(dteDOE)->isHidden())
        pay->SetDOE(dteDOE->Date() > 0 ? std::floor(dteDOE->Date()) : 0);
    pay->SetIncome(MoneyOf(curIncome));
    if (!h.HideAddIncome())
        pay->SetAddIncome(MoneyOf(curAddIncome));
    if (!h.HideSummerPay())
    {
        const QVariant method = icbSummerPayMethod->EditValue();
        // A box without a value stores the method numbered 0.
        pay->SetSummerPayMethod(static_cast<TSummerPayMethod>(method.isValid() ? method.toInt() : 0));
    }
    if (!h.HideSec125())
        pay->SetSec125(MoneyOf(curPreTax125));
    // One of the two editors is stored, as the contribution method says, because the other may
    // hold an outdated figure. With ecmPercent and 5 in the percent editor, SetTSAPercent(5) runs
    // and the dollar editor is not read. The 457 and Roth plans below work the same way.
    if (pay->TSAContribMethod() == ecmPercent)
        pay->SetTSAPercent(curTSAPercent->Value());
    else
        pay->SetTSADollar(MoneyOf(curTSADollar));
    // A hidden class box may be empty or hold another employer's classes, so the stored class is
    // kept.
    if (!LayoutItemOf(icbTSAEmployeeClass)->isHidden())
        pay->SetProfitSharingClassTSA(icbTSAEmployeeClass->EditValue().toString());
    if (!h.Hide457())
    {
        if (!LayoutItemOf(icb457EmployeeClass)->isHidden())
            pay->SetProfitSharingClass457(icb457EmployeeClass->EditValue().toString());
        if (pay->Four57ContribMethod() == ecmPercent)
            pay->SetFour57Percent(cur457Percent->Value());
        else
            pay->SetFour57Dollar(MoneyOf(cur457Dollar));
    }
    if (!h.HidePension())
    {
        // Here the employer gives the method, not the paycheck; with a method other than these two
        // neither value is stored.
        if (e->PensionContribMethod() == cmPercent)
            pay->SetPensionPercent(curPensionPercent->Value());
        else if (e->PensionContribMethod() == cmDollar)
            pay->SetPensionDollar(MoneyOf(curPensionDollar));
    }
    // Stored from the combined answer of setup option and check box, the same one that selects the
    // status list, so that flag and status belong to the same form.
    pay->SetFedUsePre2020W4(!UsesCurrentW4());
    pay->SetFedMultipleJobs(chkFedMultiJobs->isChecked());
    pay->SetFedStatus(comFedStatus->currentText());
    pay->SetFedAllow(static_cast<int>(spnFedAllow->Value()));
    pay->SetFedAddDeduct(MoneyOf(curFedAddDeduct));
    pay->SetFedAddTx(MoneyOf(curFedAddTax));
    if (!h.HideStateTaxes())
    {
        pay->SetStateStatus(comStateStatus->currentText());
        pay->SetStateAllow(static_cast<int>(spnStateAllow->Value()));
        pay->SetStateAddAllow(static_cast<int>(spnStateAddAllow->Value()));
        pay->SetStateAddTx(MoneyOf(curStateAddTax));
    }
    if (e->ShowTSARoth())
    {
        if (pay->RothTSAContribMethod() == ecmPercent)
            pay->SetRothTSAPercent(curTSARothPercent->Value());
        else
            pay->SetRothTSADollar(MoneyOf(curTSARothDollar));
    }
    if (e->Show457Roth())
    {
        if (pay->Roth457ContribMethod() == ecmPercent)
            pay->SetRoth457Percent(cur457RothPercent->Value());
        else
            pay->SetRoth457Dollar(MoneyOf(cur457RothDollar));
    }
    if (!h.HideLocalTaxes())
        for (const TLocalTaxEditor& editor : FLocalTaxEditors)
            if (TPaycheckLocalTax* tax = pay->LocalTaxes().GetByName(editor.TaxName))
                tax->SetValue(editor.Editor->Value());
    if (!h.HideAfterTax())
        pay->SetAfterTaxValue(MoneyOf(curAfterTax));
}

void TframePaycheckData::DataChanged()
{
    // The paycheck is updated before the base class runs, so whatever that sets off reads the new
    // inputs.
    AssignFromEditors();
    TframePayBaseDataFrame::DataChanged();
}

void TframePaycheckData::FederalConfigChanged(bool aCallNotifier)
{
    // The prompts come first because they may refill the status list; in the other order
    // DataChanged would store a status from the previous form's list.
    UpdateFederalTaxPrompts();
    DataChanged();
    if (aCallNotifier && OnFederalConfigChanged)
        OnFederalConfigChanged(this);
}

void TframePaycheckData::EmployerFileChanged()
{
    // Values are loaded before the prompts are updated, because the federal prompts depend on the
    // check box that loading sets.
    AssignToEditors();
    UpdateVisiblePrompts();
}

void TframePaycheckData::LoadEmployeeClasses(TImageComboBox* aBox, const TERRetSysContrib* aPlan, const QString& aWanted)
{
    BeginUpdate();
    // The choice can differ from the wanted class. It is set inside an update and so reaches the
    // paycheck with the next AssignFromEditors, not at once.
    const TEmployeeClassChoice choice = EmployeeClassChoice(aPlan, aWanted);
    aBox->ClearItems();
    for (const QString& c : choice.Classes)
        aBox->AddItem(c, c);
    aBox->SetEditValue(choice.Chosen);
    EndUpdate();
}

void TframePaycheckData::PopupContribMethod(QWidget* aEditor)
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    if (!pay)
        return;
    // Remembers which plan the window is open for, since its OnChanged names none and
    // ContribMethodChanged has to look here. It is set before the window is filled, so a change
    // reported meanwhile goes to the right plan. The last branch covers the two remaining editors
    // with a button, those of the 401(k).
    if (aEditor == cur457Dollar || aEditor == cur457Percent)
        FPromptContribConfig = qppc457;
    else if (aEditor == cur457RothDollar || aEditor == cur457RothPercent)
        FPromptContribConfig = qppc457Roth;
    else if (aEditor == curTSARothDollar || aEditor == curTSARothPercent)
        FPromptContribConfig = qppcTSARoth;
    else
        FPromptContribConfig = qppcTSA;
    // The window is made at first use, owned by this frame and reused for all four plans.
    if (!FfrmContribMethod)
    {
        FfrmContribMethod = new TfrmPayContribMethod(this);
        FfrmContribMethod->OnChanged = [this](QObject*) { ContribMethodChanged(); };
    }
    // Placed with its top left corner at the editor's bottom left, in screen coordinates.
    FfrmContribMethod->move(aEditor->mapToGlobal(QPoint(0, aEditor->height())));
    FfrmContribMethod->show();
    switch (FPromptContribConfig)
    {
    case qppcTSA:
        FfrmContribMethod->SetContribMethod(pay->TSAContribConfig());
        break;
    case qppcTSARoth:
        FfrmContribMethod->SetContribMethod(pay->RothTSAContribConfig());
        break;
    case qppc457:
        FfrmContribMethod->SetContribMethod(pay->Four57ContribConfig());
        break;
    case qppc457Roth:
        FfrmContribMethod->SetContribMethod(pay->Roth457ContribConfig());
        break;
    }
}

// Applies the choice made in the window to the plan noted in FPromptContribConfig.
void TframePaycheckData::ContribMethodChanged()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    if (!pay || !FfrmContribMethod)
        return;
    const TPayContribConfig method = FfrmContribMethod->ContribMethod();
    TPayContribConfig current = pccEmployer;
    switch (FPromptContribConfig)
    {
    case qppcTSA:
        current = pay->TSAContribConfig();
        break;
    case qppcTSARoth:
        current = pay->RothTSAContribConfig();
        break;
    case qppc457:
        current = pay->Four57ContribConfig();
        break;
    case qppc457Roth:
        current = pay->Roth457ContribConfig();
        break;
    }
    // Choosing the setting already in force ends here, so it neither notifies the owner nor marks
    // the data as changed. This also absorbs a report caused by filling the window with the plan's
    // own setting.
    if (method == current)
        return;
    switch (FPromptContribConfig)
    {
    case qppcTSA:
        pay->SetTSAContribConfig(method);
        break;
    case qppcTSARoth:
        pay->SetRothTSAContribConfig(method);
        break;
    case qppc457:
        pay->SetFour57ContribConfig(method);
        break;
    case qppc457Roth:
        pay->SetRoth457ContribConfig(method);
        break;
    }
    if (OnRetireFundsChanged)
        OnRetireFundsChanged(this);
    // The new setting may swap the dollar editor for the percent one, so the prompts are updated
    // before DataChanged stores the value from the editor that now counts.
    UpdateVisiblePrompts();
    DataChanged();
}
