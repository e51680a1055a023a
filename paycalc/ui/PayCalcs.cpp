/*
 * Lays out the current paycheck in column 0 beside up to two proposals in columns 1 and 2, whose
 * values can be edited. An edit goes through EditorEdited into the column's paycheck;
 * AssignToEditors2 then reads the new figures back and DataChanged tells the host. Typed take-home
 * pay goals go through a solver instead of a setter. While Loading() is above 0 the edit handlers
 * return, so filling the editors does not count as editing. AssignToEditors sets row visibility
 * first, because the column fill refines it cell by cell.
 */
#include "paycalc/ui/PayCalcs.h"

#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/StateTable.h"
#include "core/types/SysUtils.h"
#include "paycalc/PayCalcsRows.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "shell/forms/FormHelpers.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Grid rows leave room for the local tax rows between the state and FICA
// rows.
constexpr int GridRowStep = 10;
// The proposals' editors: wide enough for $999,999.99, narrow enough for
// three columns beside the input column on a 1366-pixel screen.
constexpr int EditorWidth = 105;

QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}

QString Percent(double aValue)
{
    return FormatTrimmedPercent(aValue, 4);
}

// A plan row: its own method's value first, then the other.
QString PlanText(TEEContribMethod aMethod, Currency aDollars, double aPercent)
{
    return aMethod == ecmPercent ? Percent(aPercent) + u"   "_s + Money(aDollars)
                                 : Money(aDollars) + u"   "_s + Percent(aPercent);
}

// Without a tax year, or with an abbreviation the year does not list, the abbreviation itself is
// shown rather than a blank.
QString ColumnStatusName(const TTaxYear* aYear, const QString& aAbbr)
{
    if (!aYear)
        return aAbbr;
    if (const TTaxStatus* s = aYear->Statuses().GetStatusByAbbr(aAbbr))
        return s->StatusName;
    return aAbbr;
}

// Refills the box only when its texts differ from the year's status names, then selects aWanted.
// Both steps can emit currentIndexChanged, so callers must hold BeginUpdate or the selection would
// be written into the paycheck as an edit.
void FillStatuses(QComboBox* aBox, const TTaxYear* aYear, const QString& aWanted)
{
    QStringList names;
    if (aYear)
        aYear->Statuses().GetStatusList(names);
    if (aBox->count() != names.size() || [&] {
            for (int i = 0; i < names.size(); ++i)
                if (aBox->itemText(i) != names[i])
                    return true;
            return false;
        }())
    {
        aBox->clear();
        aBox->addItems(names);
    }
    // A name that is not listed falls back to the first entry; an empty list gives -1, no
    // selection.
    const int i = aBox->findText(aWanted);
    aBox->setCurrentIndex(i >= 0 ? i : (names.isEmpty() ? -1 : 0));
}

// Matches only table entries flagged as states; otherwise the empty result makes the caller use
// its general caption.
QString StateNameOf(int aStateID)
{
    for (const TPELXStates& s : StateTable)
        if (s.StateID == aStateID && s.IsState)
            return s.Name;
    return QString();
}

}   // namespace

// Creates the widgets and menus but shows no paycheck figures; those arrive with AssignToEditors.
// The update count stays raised throughout, so setting ranges and default checks cannot run the
// edit handlers.
TframePayCalcs::TframePayCalcs(QWidget* aOwner, const TPaycheckCalcs& aPaychecks)
    : TframePayBaseDataFrame(aOwner, aPaychecks, u"framePayCalcs"_s)
{
    setProperty("HelpContext", HelpContext);
    BeginUpdate();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"lctrlCalcs"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"lgMain"_s);
    scroll->setWidget(body);
    FGrid = new QGridLayout(body);
    FGrid->setHorizontalSpacing(12);
    FGrid->setVerticalSpacing(3);
    // The columns keep their width; the room left goes to the right.
    FGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    // Captions take grid column 0 and the three paychecks columns 1 to 3, which leaves column 4 to
    // absorb spare width.
    FGrid->setColumnStretch(4, 1);
    // The last row sits at GridRowStep * RowCount, so this one lies a full step below it and takes
    // the spare height.
    FGrid->setRowStretch(GridRowStep * (RowCount + 1), 1);

    // The header: configuration and the proposal buttons.
    auto* header = new QHBoxLayout;
    btnConfig = new QToolButton(body);
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setText(u"Options"_s);
    btnConfig->setToolTip(u"Change in Income Account"_s);
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    btnAddProposal = new QPushButton(u"Add Proposal"_s, body);
    btnAddProposal->setObjectName(u"btnAddProposal"_s);
    btnRemoveProposal = new QPushButton(u"Remove Proposal"_s, body);
    btnRemoveProposal->setObjectName(u"btnRemoveProposal"_s);
    btnReset1 = new QPushButton(u"Reset"_s, body);
    btnReset1->setObjectName(u"btnReset1"_s);
    btnReset1->setToolTip(u"Removes any changes made to the proposed paychecks."_s);
    LoadGlyphFromResource(btnReset1, u"REFRESH_24"_s);
    header->addWidget(btnConfig);
    header->addWidget(btnAddProposal);
    header->addWidget(btnRemoveProposal);
    header->addWidget(btnReset1);
    header->addStretch(1);
    FGrid->addLayout(header, 0, 0, 1, 5);
    connect(btnAddProposal, &QPushButton::clicked, this, [this] { AddProposal(); });
    connect(btnRemoveProposal, &QPushButton::clicked, this, [this] { RemoveProposal(); });
    connect(btnReset1, &QPushButton::clicked, this, [this] { ResetProposals(); });

    // The change-in-income account.
    pumConfig = new QMenu(this);
    pumConfig->setObjectName(u"pumConfig"_s);
    pumConfig->addSection(u"Change in Income Account"_s);
    auto* plans = new QActionGroup(pumConfig);
    dxbbTSAAct = pumConfig->addAction(u"401(k) Account"_s);
    dxbb457Act = pumConfig->addAction(u"457 Account"_s);
    pumConfig->addSection(u"Change in Income Deposit"_s);
    auto* deposits = new QActionGroup(pumConfig);
    dxbbPreTaxAct = pumConfig->addAction(u"Pre-Tax Account"_s);
    dxbbRothAct = pumConfig->addAction(u"Roth Account"_s);
    // Each action group is exclusive: checking one plan unchecks the other, and the same holds for
    // the two deposit kinds.
    for (QAction* a : {dxbbTSAAct, dxbb457Act})
    {
        a->setCheckable(true);
        plans->addAction(a);
    }
    for (QAction* a : {dxbbPreTaxAct, dxbbRothAct})
    {
        a->setCheckable(true);
        deposits->addAction(a);
    }
    dxbbTSAAct->setChecked(true);
    dxbbPreTaxAct->setChecked(true);
    btnConfig->setMenu(pumConfig);
    // The employer can change after construction, so fund names and choices are refreshed each
    // time the menu opens. Without an employer the menu keeps what it last showed.
    connect(pumConfig, &QMenu::aboutToShow, this, [this] {
        const TEmployer* e = GetEmployer();
        if (!e)
            return;
        dxbbTSAAct->setText(e->TSA().FundName() + u" Account"_s);
        dxbb457Act->setText(e->Four57().FundName() + u" Account"_s);
        dxbb457Act->setVisible(!e->HiddenFields().Hide457());
        // An employer that hides the 457 plan leaves its entry checked but invisible; testing both
        // makes the Roth rule below follow the 401(k) plan then.
        const bool use457 = dxbb457Act->isVisible() && dxbb457Act->isChecked();
        const bool roth = use457 ? !e->HiddenFields().Hide457Roth() : !e->HiddenFields().HideTSARoth();
        // If the chosen plan has no Roth part, both deposit entries are greyed, as there is
        // nothing to choose between.
        dxbbPreTaxAct->setEnabled(roth);
        dxbbRothAct->setEnabled(roth);
    });

    // The federal withholding menu of the proposals.
    pumFedTax = new QMenu(this);
    pumFedTax->setObjectName(u"pumFedTax"_s);
    pumFedTax->addSection(u"Adjust Federal Withholding Tax"_s);
    // Wraps a caption and a money editor in a widget action, so that an amount can be typed inside
    // the menu. The action takes ownership of the holder and with it of the editor.
    auto addEdit = [this](const QString& aCaption, const QString& aName, double aMin, double aMax) {
        auto* holder = new QWidget(pumFedTax);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(8, 2, 8, 2);
        row->addWidget(new QLabel(aCaption, holder));
        auto* edit = new TCurrencyEdit(holder);
        edit->setObjectName(aName);
        edit->Properties().SetMinValue(aMin);
        edit->Properties().SetMaxValue(aMax);
        row->addWidget(edit);
        auto* action = new QWidgetAction(pumFedTax);
        action->setDefaultWidget(holder);
        pumFedTax->addAction(action);
        return edit;
    };
    curFedTaxChange = addEdit(u"Change Federal Withholding (+/-)"_s, u"curFedTaxChange"_s, -9999, 9999);
    curFedTaxValue = addEdit(u"Federal Withholding"_s, u"curFedTaxValue"_s, 0, 9999);
    pumFedTax->addSection(u"Adjustment Line"_s);
    auto* lines = new QActionGroup(pumFedTax);
    dxbFedTaxCHPToTSA = pumFedTax->addAction(u"401(k) Pre-Tax"_s);
    dxblbFedCHPToRoth = pumFedTax->addAction(u"401(k) Roth"_s);
    dxblbChangeInPayToTHP = pumFedTax->addAction(u"Take Home Pay"_s);
    for (QAction* a : {dxbFedTaxCHPToTSA, dxblbFedCHPToRoth, dxblbChangeInPayToTHP})
    {
        a->setCheckable(true);
        lines->addAction(a);
        // The triggered signal comes from a user's choice and not from setChecked, so preparing
        // the menu in UpdateFedTaxMenu does not overwrite the stored setting.
        connect(a, &QAction::triggered, this, [this] {
            if (PaySetup())
                PaySetup()->SetFedWithholdChage(GetFedWithholdChange());
        });
    }
    // UpdateFedTaxMenu writes into both editors before the menu opens; without the loading test
    // that alone would change the withholding. FFedTaxColumn still names the column whose button
    // opened the menu.
    connect(curFedTaxChange, &TCustomEdit::EditValueChanged, this, [this] {
        if (Loading() > 0)
            return;
        pumFedTax->close();
        ChangeFedWithholding(FFedTaxColumn, Currency(curFedTaxChange->Value()));
    });
    connect(curFedTaxValue, &TCustomEdit::EditValueChanged, this, [this] {
        if (Loading() > 0)
            return;
        pumFedTax->close();
        SetFedWithholding(FFedTaxColumn, Currency(curFedTaxValue->Value()));
    });

    // How a Quick Max proposal spreads its increase between the pre-tax
    // and the Roth part of the plan.
    pumQuickMaxConfig = new QMenu(this);
    pumQuickMaxConfig->setObjectName(u"pumQuickMaxConfig"_s);
    pumQuickMaxConfig->addSection(u"Maximum Contribution Option"_s);
    auto* incGroup = new QActionGroup(pumQuickMaxConfig);
    const QString incCaptions[] = {u"&Pre-Tax Only"_s, u"&Split Increase"_s, u"&Roth Only"_s, u"&Proportional"_s};
    // The array index doubles as the enum value: QuickMaxIncOption casts it and AssignToEditors2
    // indexes with it. The captions must therefore stay in the order of
    // TPaycheckQuickMaxIncContrb; the second group below depends on TPaycheckQuickMaxPropIncOption
    // in the same way.
    for (int i = 0; i < 4; ++i)
    {
        dxbbQuickMaxInc[i] = pumQuickMaxConfig->addAction(incCaptions[i]);
        dxbbQuickMaxInc[i]->setCheckable(true);
        incGroup->addAction(dxbbQuickMaxInc[i]);
        connect(dxbbQuickMaxInc[i], &QAction::triggered, this, [this] { QuickMaxOptionChanged(); });
    }
    dxbsepQuickMaxProp = pumQuickMaxConfig->addSection(u"Proportional without Current Contributions"_s);
    auto* propGroup = new QActionGroup(pumQuickMaxConfig);
    const QString propCaptions[] = {u"Pre-&Tax Only"_s, u"Split &Increase"_s, u"Roth &Only"_s};
    for (int i = 0; i < 3; ++i)
    {
        dxbbQuickMaxProp[i] = pumQuickMaxConfig->addAction(propCaptions[i]);
        dxbbQuickMaxProp[i]->setCheckable(true);
        propGroup->addAction(dxbbQuickMaxProp[i]);
        connect(dxbbQuickMaxProp[i], &QAction::triggered, this, [this] { QuickMaxOptionChanged(); });
    }
    dxbbQuickMaxInc[pqmiccPreTax]->setChecked(true);
    dxbbQuickMaxProp[pqmpicPreTax]->setChecked(true);
    // Has to follow the default checks above, because it reads whether Proportional is chosen.
    UpdateQuickMaxPropEnabled();

    BuildRows();
    // A stored count of 0 becomes 1 and one of 5 becomes 3; the current paycheck's column cannot
    // be removed.
    FVisibleCount = std::clamp(PaySetup() ? PaySetup()->InitialCheckCount() : 1, 1, 3);
    EndUpdate();
    // Focus often lands on a line edit inside an editor, so the filter is set on the application
    // rather than on single editors.
    qApp->installEventFilter(this);
}

TframePayCalcs::~TframePayCalcs()
{
    // eventFilter reads members of this class, so it must stop being called before they are
    // destroyed.
    qApp->removeEventFilter(this);
}

// Gives a row its caption and three cells, each holding a value label. The proposals' editors are
// added to the same cells later, so label and editor share a place and visibility decides which is
// seen.
void TframePayCalcs::AddRow(TRow aRow, const QString& aCaption)
{
    TCalcRow& r = FRows[aRow];
    r.Caption = new QLabel(aCaption);
    r.Caption->setObjectName(u"lblCaption%1"_s.arg(int(aRow)));
    // Row 0 lands on grid row 10 and row 3 on 40. The nine grid rows between neighbours stay
    // empty, except below the local tax heading, where CreateLocalTaxRows fills them.
    const int gridRow = GridRowStep * (aRow + 1);
    FGrid->addWidget(r.Caption, gridRow, 0);
    for (int c = 0; c < 3; ++c)
    {
        auto* cell = new QWidget;
        // A column is as wide as its widest cell; the room left stays right.
        cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        auto* box = new QHBoxLayout(cell);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        r.Values[c] = new QLabel(cell);
        r.Values[c]->setObjectName(u"lblValue%1_%2"_s.arg(int(aRow)).arg(c));
        r.Values[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->addWidget(r.Values[c], 1);
        r.Cells[c] = cell;
        FGrid->addWidget(cell, gridRow, c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Column 0 gives null, because the current paycheck is only displayed here; so does a slot that
// was never filled. aWhich is used unchecked and must be 0 or 1.
QWidget* TframePayCalcs::Editor(TRow aRow, int aColumn, int aWhich) const
{
    return aColumn >= 1 && aColumn <= 2 ? FRows[aRow].Editors[aColumn][aWhich] : nullptr;
}

// Names the editor, adds it to its cell and routes its changes to EditorEdited with row, column
// and slot. Column 1, row 4, slot 0 gives spnProp1_4_0 for a spin editor and curProp1_4_0 for the
// others.
void TframePayCalcs::PlaceEditor(TCustomEdit* aEditor, TRow aRow, int aColumn, int aWhich, int aWidth)
{
    aEditor->setObjectName(u"%1Prop%2_%3_%4"_s.arg(qobject_cast<TSpinEdit*>(aEditor) ? u"spn"_s : u"cur"_s)
                               .arg(aColumn)
                               .arg(int(aRow))
                               .arg(aWhich));
    // eventFilter reads this property to learn which column has the focus, so an editor without it
    // would not make its column active.
    aEditor->setProperty("Tag", aColumn);
    aEditor->setFixedWidth(ScaleByFactor(aWidth));
    FRows[aRow].Cells[aColumn]->layout()->addWidget(aEditor);
    FRows[aRow].Editors[aColumn][aWhich] = aEditor;
    connect(aEditor, &TCustomEdit::EditValueChanged, this, [this, aRow, aColumn, aWhich] {
        EditorEdited(aRow, aColumn, aWhich);
    });
}

TCurrencyEdit* TframePayCalcs::MoneyEditor(TRow aRow, int aColumn, int aWhich, double aMax)
{
    auto* e = new TCurrencyEdit(FRows[aRow].Cells[aColumn]);
    // Only the change in take-home pay can be negative; the other amounts start at 0.
    e->Properties().SetMinValue(aRow == rChangeInPay ? -999999.99 : 0);
    e->Properties().SetMaxValue(aMax);
    PlaceEditor(e, aRow, aColumn, aWhich, EditorWidth);
    return e;
}

// Plan rows keep the percent editor in slot 0 and the dollar editor in slot 1. AssignToEditors2
// casts by slot without a check, so the two must not trade places.
TPercentEdit* TframePayCalcs::PercentEditor(TRow aRow, int aColumn, int aWhich)
{
    auto* e = new TPercentEdit(FRows[aRow].Cells[aColumn]);
    e->Properties().SetMinValue(0);
    e->Properties().SetMaxValue(90);
    e->Properties().SetDecimalPlaces(4);
    e->Properties().SetDisplayFormat(u",0.0000%;-,0.0000%"_s);
    PlaceEditor(e, aRow, aColumn, aWhich, EditorWidth);
    return e;
}

TSpinEdit* TframePayCalcs::SpinEditor(TRow aRow, int aColumn, int aWhich)
{
    auto* e = new TSpinEdit(FRows[aRow].Cells[aColumn]);
    e->Properties().SetMinValue(-10);
    e->Properties().SetMaxValue(99);
    // Integer division makes this 52, enough for two digits and a sign, so the editor fits beside
    // a status box.
    PlaceEditor(e, aRow, aColumn, aWhich, EditorWidth / 2);
    return e;
}

// A row's position comes from its TRow value and not from the order of these calls. Several
// captions are only starting texts: UpdateVisiblePrompts puts in the employer's fund names, the
// state's name and the captions of the tax rules.
void TframePayCalcs::BuildRows()
{
    AddRow(rScenario, u"Scenario"_s);
    AddRow(rIncome, u"Gross Income per Paycheck"_s);
    AddRow(rAddIncome, u"Additional Income"_s);
    AddRow(rSummerPay, u"Summer Pay"_s);
    AddRow(rSec125, u"Section 125"_s);
    AddRow(rTSA, u"401(k)"_s);
    AddRow(rEmployerTSA, u"Employer Contribution"_s);
    AddRow(r457, u"457"_s);
    AddRow(rEmployer457, u"Employer Contribution"_s);
    AddRow(rPension, u"Pension"_s);
    AddRow(rNetTaxable, u"Net Taxable"_s);
    AddRow(rFedMultiJobs, u"Federal: Multiple Jobs or Spouse Works"_s);
    AddRow(rFedStatus, u"Federal Status/Allowances"_s);
    AddRow(rFedAllow, QString());
    AddRow(rFedAddDeduct, u"Additional Federal Deduction"_s);
    AddRow(rFedAddTax, u"Additional Federal Tax"_s);
    AddRow(rFedTax, u"Federal Taxation"_s);
    AddRow(rStateStatus, u"State Status/Allowances"_s);
    AddRow(rStateAddAllow, u"State Additional Allowances"_s);
    AddRow(rStateAddTax, u"Additional State Tax"_s);
    AddRow(rStateTax, u"State Withholding"_s);
    AddRow(rLocalTaxes, u"Local Taxes"_s);
    AddRow(rFICAMedicare, u"FICA and Medicare"_s);
    AddRow(rFICA, u"FICA"_s);
    AddRow(rMedicare, u"Medicare"_s);
    AddRow(rBracket, u"Marginal Tax Bracket"_s);
    AddRow(rTotalTax, u"Total Taxation"_s);
    AddRow(rTSARoth, u"401(k) Roth"_s);
    AddRow(r457Roth, u"457 Roth"_s);
    AddRow(rAfterTax, u"After-Tax Deductions"_s);
    AddRow(rNetPay, u"Net Take-Home Pay"_s);
    AddRow(rChangeInPay, u"Change in Take-Home Pay"_s);
    for (TRow r : {rScenario, rNetTaxable, rFedTax, rTotalTax, rNetPay})
    {
        QFont f = FRows[r].Caption->font();
        f.setBold(true);
        FRows[r].Caption->setFont(f);
        for (QLabel* v : FRows[r].Values)
            v->setFont(f);
    }
    // Allowances are edited in slot 1 of the federal status row, so this row stays hidden;
    // UpdateVisiblePrompts switches it off again after its general pass.
    FRows[rFedAllow].Shown = false;

    for (int c = 1; c <= 2; ++c)
    {
        auto* scenario = new TImageComboBox(FRows[rScenario].Cells[c]);
        scenario->setObjectName(c == 1 ? u"icbProp1Scenario"_s : u"icbProp2Scenario"_s);
        scenario->setProperty("Tag", c);
        scenario->setFixedWidth(ScaleByFactor(EditorWidth + 20));
        FRows[rScenario].Cells[c]->layout()->addWidget(scenario);
        // The scenario box sits in slot 0 like an editor but reports to ScenarioChanged instead of
        // EditorEdited. AssignToEditors2 therefore leaves it enabled and visible even when the
        // column cannot be edited.
        FRows[rScenario].Editors[c][0] = scenario;
        (c == 1 ? icbProp1Scenario : icbProp2Scenario) = scenario;
        connect(scenario, &TImageComboBox::EditValueChanged, this, [this, c] {
            if (Loading() == 0)
                ScenarioChanged(c);
        });
        MoneyEditor(rIncome, c, 0, 999999.99);
        MoneyEditor(rAddIncome, c, 0, 999999.99);
        MoneyEditor(rSec125, c, 0, 999999.99);
        PercentEditor(rTSA, c, 0);
        MoneyEditor(rTSA, c, 1, 999999);
        PercentEditor(r457, c, 0);
        MoneyEditor(r457, c, 1, 999999);
        auto* multi = new TImageComboBox(FRows[rFedMultiJobs].Cells[c]);
        multi->setObjectName(u"icbProp%1FedMultiJob"_s.arg(c));
        multi->setProperty("Tag", c);
        multi->AddItem(u"No"_s, 0);
        multi->AddItem(u"Yes"_s, 1);
        multi->setFixedWidth(ScaleByFactor(EditorWidth));
        FRows[rFedMultiJobs].Cells[c]->layout()->addWidget(multi);
        FRows[rFedMultiJobs].Editors[c][0] = multi;
        connect(multi, &TImageComboBox::EditValueChanged, this, [this, c] { EditorEdited(rFedMultiJobs, c, 0); });
        // Both status rows put the status box in slot 0 and the allowance spin editor in slot 1;
        // EditorEdited tells them apart by that number.
        for (TRow row : {rFedStatus, rStateStatus})
        {
            auto* status = new QComboBox(FRows[row].Cells[c]);
            status->setObjectName(u"comProp%1_%2"_s.arg(c).arg(int(row)));
            status->setProperty("Tag", c);
            status->setFixedWidth(ScaleByFactor(EditorWidth));
            FRows[row].Cells[c]->layout()->addWidget(status);
            FRows[row].Editors[c][0] = status;
            connect(status, &QComboBox::currentIndexChanged, this, [this, row, c] { EditorEdited(row, c, 0); });
            SpinEditor(row, c, 1);
        }
        MoneyEditor(rFedAddDeduct, c, 0, 9999.99);
        MoneyEditor(rFedAddTax, c, 0, 9999.99);
        SpinEditor(rStateAddAllow, c, 0);
        MoneyEditor(rStateAddTax, c, 0, 9999.99);
        PercentEditor(rTSARoth, c, 0);
        MoneyEditor(rTSARoth, c, 1, 999999);
        PercentEditor(r457Roth, c, 0);
        MoneyEditor(r457Roth, c, 1, 999999);
        MoneyEditor(rAfterTax, c, 0, 999999.99);
        MoneyEditor(rNetPay, c, 0, 999999.99);
        MoneyEditor(rChangeInPay, c, 0, 999999.99);

        auto* fedTax = new QToolButton(FRows[rFedTax].Cells[c]);
        fedTax->setObjectName(u"btnProp%1FedTax"_s.arg(c));
        fedTax->setText(u"..."_s);
        fedTax->setToolTip(u"Adjust Federal Withholding Tax"_s);
        FRows[rFedTax].Cells[c]->layout()->addWidget(fedTax);
        btnFedTax[c] = fedTax;
        // The one menu serves both proposals, so it has to be pointed at this column and filled
        // before it opens.
        connect(fedTax, &QToolButton::clicked, this, [this, c, fedTax] {
            UpdateFedTaxMenu(c);
            pumFedTax->popup(fedTax->mapToGlobal(QPoint(0, fedTax->height())));
        });
    }
    btnProp1QuickMaxConfig = new QToolButton(FRows[rTSA].Cells[1]);
    btnProp1QuickMaxConfig->setObjectName(u"btnProp1QuickMaxConfig"_s);
    btnProp1QuickMaxConfig->setText(u"..."_s);
    btnProp1QuickMaxConfig->setToolTip(u"Maximum Contribution Option"_s);
    FRows[rTSA].Cells[1]->layout()->addWidget(btnProp1QuickMaxConfig);
    connect(btnProp1QuickMaxConfig, &QToolButton::clicked, this, [this] {
        FPayCalcColumn = 1;
        pumQuickMaxConfig->popup(btnProp1QuickMaxConfig->mapToGlobal(QPoint(0, btnProp1QuickMaxConfig->height())));
    });
    // The plan rows' other value stays a label beside the editor.
}

// The second group covers a proportional split without current contributions to take the
// proportion from, so it is enabled only while Proportional is checked.
void TframePayCalcs::UpdateQuickMaxPropEnabled()
{
    const bool proportional = dxbbQuickMaxInc[pqmiccProportional]->isChecked();
    dxbsepQuickMaxProp->setEnabled(proportional);
    for (QAction* a : dxbbQuickMaxProp)
        a->setEnabled(proportional);
}

// Reads the choice back from the menu as an index; with nothing checked it answers pre-tax.
TPaycheckQuickMaxIncContrb TframePayCalcs::QuickMaxIncOption() const
{
    for (int i = 0; i < 4; ++i)
        if (dxbbQuickMaxInc[i]->isChecked())
            return TPaycheckQuickMaxIncContrb(i);
    return pqmiccPreTax;
}

TPaycheckQuickMaxPropIncOption TframePayCalcs::QuickMaxPropOption() const
{
    for (int i = 0; i < 3; ++i)
        if (dxbbQuickMaxProp[i]->isChecked())
            return TPaycheckQuickMaxPropIncOption(i);
    return pqmpicPreTax;
}

void TframePayCalcs::QuickMaxOptionChanged()
{
    UpdateQuickMaxPropEnabled();
    if (Loading() > 0)
        return;
    // Only a Quick Max first proposal takes the options; the figures of its
    // column follow them.
    TPaycheck* pay = ColumnPaycheck(1);
    const TEmployer* e = pay ? pay->Employer() : nullptr;
    // All conditions refer to the first proposal: it needs an employer that does not hide the
    // 401(k) Roth part, since without one there is nothing to split, and it must be the Quick Max
    // scenario.
    if (pay && e && Prop1Scenario() == pitMaximum && !e->HiddenFields().HideTSARoth())
    {
        pay->SetMaxTSAIncOption(QuickMaxIncOption());
        pay->SetMaxTSAIncPropOption(QuickMaxPropOption());
        AssignToEditors2(1);
    }
    // Reported also when the test above failed and no paycheck was touched.
    DataChanged();
}

void TframePayCalcs::UpdateQuickMaxConfigButton()
{
    TPaycheck* current = GetPaycheck(pitCurrent);
    const TEmployer* e = current ? current->Employer() : nullptr;
    // The button sits beside the first proposal's plan label, which shows
    // when the column is not edited or the plan takes no elective deposits.
    const bool labelShown = e && (!Prop1Editable() || !e->TSA().AllowEEElectiveContrib());
    // The button needs a visible first proposal, so with one column it stays hidden whatever the
    // plan allows.
    btnProp1QuickMaxConfig->setVisible(e && FVisibleCount >= 2 && labelShown && !e->HiddenFields().HideTSARoth());
}

// ---------------------------------------------------------------- scenarios and columns

TPaycheckIllustrationType TframePayCalcs::Prop1Scenario() const
{
    // Before the box has a value the setup's initial calculation decides. AssignToEditors relies
    // on this when it fills an empty list with the scenario returned here.
    const QVariant v = icbProp1Scenario->EditValue();
    if (v.isValid() && !v.isNull())
        return static_cast<TPaycheckIllustrationType>(v.toInt());
    return PaySetup() && PaySetup()->InitialCalc() == pp1Proposed1 ? pitProposed1 : pitMaximum;
}

// Selects the first proposal's scenario and refills the second list to match. The raised update
// count keeps ScenarioChanged from running, so FillProp2List must be called here and the caller
// has to refresh the columns.
void TframePayCalcs::SetProp1Scenario(TPaycheckIllustrationType aType)
{
    BeginUpdate();
    // The list is filled only while empty, which is why Set1040Mode clears it to gain the two
    // extra scenarios.
    if (icbProp1Scenario->ItemCount() == 0)
    {
        for (TPaycheckIllustrationType t : {pitMaximum, pitProposed1, pitProposed2})
            icbProp1Scenario->AddItem(PaycheckScenarioName(t), int(t));
        if (F1040Mode)
            for (TPaycheckIllustrationType t : {pitWholeYear, pitPartialYear})
                icbProp1Scenario->AddItem(PaycheckScenarioName(t), int(t));
    }
    icbProp1Scenario->SetEditValue(int(aType));
    FillProp2List();
    EndUpdate();
    UpdateProposalButtons();
}

// pitCurrent stands for no choice yet; FillProp2List does not offer it as an entry.
TPaycheckIllustrationType TframePayCalcs::Prop2Scenario() const
{
    const QVariant v = icbProp2Scenario->EditValue();
    if (v.isValid() && !v.isNull())
        return static_cast<TPaycheckIllustrationType>(v.toInt());
    return pitCurrent;
}

// Offers the second proposal the scenarios the first does not use and keeps the earlier choice
// where possible. With Quick Max first and pitProposed1 chosen before, pitProposed1 stays. If the
// first proposal takes over pitProposed1, the second moves to pitProposed2.
void TframePayCalcs::FillProp2List()
{
    BeginUpdate();
    // Read before the list is emptied, since the earlier choice comes from the box itself.
    const TPaycheckIllustrationType was = Prop2Scenario();
    const TPaycheckIllustrationType first = Prop1Scenario();
    icbProp2Scenario->ClearItems();
    TPaycheckIllustrationType chosen = pitCurrent;
    for (TPaycheckIllustrationType t : {pitMaximum, pitProposed1, pitProposed2})
    {
        if (t == first)
            continue;
        icbProp2Scenario->AddItem(PaycheckScenarioName(t), int(t));
        if (t == was || (chosen == pitCurrent && t == pitProposed2))
            chosen = t;
    }
    // Reached when the first proposal holds pitProposed2 and the earlier choice is not pitMaximum
    // or pitProposed1: the loop then finds nothing and pitProposed1 is taken.
    if (chosen == pitCurrent)
        chosen = first == pitProposed2 ? pitProposed1 : pitProposed2;
    icbProp2Scenario->SetEditValue(int(chosen));
    EndUpdate();
}

TPaycheckIllustrationType TframePayCalcs::ColumnScenario(int aColumn) const
{
    switch (aColumn)
    {
    case 1:
        return Prop1Scenario();
    case 2:
        return Prop2Scenario();
    default:
        return pitCurrent;
    }
}

// The focused column counts while it is visible; otherwise the last visible one does. With three
// columns and no focus that is column 2, with one column it is 0, the current paycheck.
int TframePayCalcs::ActiveColumn() const
{
    if (FFocusedColumn >= 0 && FFocusedColumn < FVisibleCount)
        return FFocusedColumn;
    return FVisibleCount - 1;
}

// A new first scenario may be the one the second column shows, so the second list is rebuilt
// before the columns are filled. FillProp2List does this under BeginUpdate, so the second box does
// not start another round.
void TframePayCalcs::ScenarioChanged(int aColumn)
{
    if (aColumn == 1)
        FillProp2List();
    FPayCalcColumn = aColumn;
    AssignToEditors();
    if (OnScenarioChanged)
        OnScenarioChanged(this);
}

// Stops at three columns, and does nothing in Form 1040 mode, where the count is fixed at two.
void TframePayCalcs::AddProposal()
{
    if (FVisibleCount >= 3 || F1040Mode)
        return;
    ++FVisibleCount;
    AssignToEditors();
    if (OnScenarioChanged)
        OnScenarioChanged(this);
}

void TframePayCalcs::RemoveProposal()
{
    if (FVisibleCount <= 1)
        return;
    --FVisibleCount;
    // Forgets the focus in the removed column; otherwise adding a proposal again would make that
    // column active without a click.
    if (FFocusedColumn >= FVisibleCount)
        FFocusedColumn = -1;
    AssignToEditors();
    if (OnScenarioChanged)
        OnScenarioChanged(this);
}

// Copies the current paycheck over each visible proposal; a hidden second proposal keeps its
// values. With two columns only column 1 is reset.
void TframePayCalcs::ResetProposals()
{
    TPaycheck* current = GetPaycheck(pitCurrent);
    if (!current)
        return;
    // A column that resolves to the current paycheck itself is skipped, so it is not assigned to
    // itself.
    for (int c = 1; c < FVisibleCount; ++c)
        if (TPaycheck* pay = ColumnPaycheck(c); pay && pay != current)
            pay->Assign(*current);
    ReloadEditors();
    DataChanged();
}

void TframePayCalcs::UpdateProposalButtons()
{
    const bool employer = GetEmployer() != nullptr;
    btnAddProposal->setEnabled(employer && FVisibleCount < 3);
    btnRemoveProposal->setEnabled(FVisibleCount > 1);
    UpdateQuickMaxConfigButton();
    // A Quick Max proposal alone has nothing typed to take back.
    btnReset1->setVisible(FVisibleCount == 3 || (FVisibleCount == 2 && Prop1Editable()));
    btnConfig->setEnabled(employer);
}

// Tracks the column being worked in for ActiveColumn. The application filter sees focus changes in
// other windows too, hence the isAncestorOf test. The event is only observed and passes on to the
// base class.
bool TframePayCalcs::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::FocusIn)
        if (auto* w = qobject_cast<QWidget*>(aWatched); w && isAncestorOf(w))
        {
            // The editor (or its inner line edit) tells its column.
            for (QWidget* p = w; p && p != this; p = p->parentWidget())
                if (const QVariant tag = p->property("Tag"); tag.isValid())
                {
                    // Moving between editors of one column does not refresh the action states
                    // again.
                    if (FFocusedColumn != tag.toInt())
                    {
                        FFocusedColumn = tag.toInt();
                        if (OnUpdateActionStates)
                            OnUpdateActionStates(this);
                    }
                    break;
                }
        }
    return TframePayBaseDataFrame::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- visibility

void TframePayCalcs::SetRowVisible(TRow aRow, bool aVisible)
{
    TCalcRow& r = FRows[aRow];
    r.Shown = aVisible;
    r.Caption->setVisible(aVisible);
    // Cells to the right of the visible count stay hidden even in a shown row: with a count of 2,
    // columns 0 and 1 appear and column 2 does not.
    for (int c = 0; c < 3; ++c)
        r.Cells[c]->setVisible(aVisible && c < FVisibleCount);
}

// Decides from the current paycheck, its employer and the display settings which rows appear, for
// all columns alike. Does nothing during loading. It has to run again after a change of employer,
// display method or column count.
void TframePayCalcs::UpdateVisiblePrompts()
{
    if (Loading() > 0)
        return;
    TPaycheck* pay = GetPaycheck(pitCurrent);
    const TEmployer* e = pay ? pay->Employer() : nullptr;
    const TPaycheckTaxDisplayMethod display = PaySetup() ? PaySetup()->TaxDisplayMethod() : ptdmDetails;
    const TFICAMedicareMethod fica = PaySetup() ? PaySetup()->FICAMedicareMethod() : fmvShowSeparately;
    // Sets a common start: all grid rows on with an employer, off without one. Rows not mentioned
    // below, such as income and net pay, keep this state, and the rest are narrowed down one by
    // one.
    for (int r = 0; r < RowCount; ++r)
        SetRowVisible(TRow(r), e != nullptr);
    UpdateProposalButtons();
    if (!e)
        return;
    const TERHiddenFields& h = e->HiddenFields();
    SetRowVisible(rAddIncome, !h.HideAddIncome());
    SetRowVisible(rSummerPay, !h.HideSummerPay());
    SetRowVisible(rSec125, !h.HideSec125());
    SetRowVisible(r457, !h.Hide457());
    SetRowVisible(rEmployer457, !h.Hide457());
    SetRowVisible(rPension, !h.HidePension());
    SetRowVisible(rAfterTax, !h.HideAfterTax());
    SetRowVisible(rTSARoth, e->ShowTSARoth());
    SetRowVisible(r457Roth, !h.Hide457() && !h.Hide457Roth());
    FRows[rTSA].Caption->setText(e->TSA().FundName());
    FRows[r457].Caption->setText(e->Four57().FundName());
    FRows[rTSARoth].Caption->setText(e->TSA().FundName() + u" Roth"_s);
    FRows[r457Roth].Caption->setText(e->Four57().FundName() + u" Roth"_s);

    const TPayTaxRows tax = PayTaxRows(*pay, display, fica);
    SetRowVisible(rFedMultiJobs, tax.ShowMultipleJobs);
    SetRowVisible(rFedStatus, tax.ShowFedStatus);
    FRows[rFedStatus].Caption->setText(tax.FedStatusCaption.isEmpty() ? u"Federal Status"_s : tax.FedStatusCaption);
    // Takes back what the general pass above switched on.
    SetRowVisible(rFedAllow, false);
    SetRowVisible(rFedAddDeduct, tax.ShowFedAddDeduct);
    SetRowVisible(rFedAddTax, tax.ShowFedAddTax);
    SetRowVisible(rFedTax, tax.ShowFedTax);
    SetRowVisible(rFICAMedicare, tax.ShowFICAAndMedicare);
    SetRowVisible(rFICA, tax.ShowFICA);
    SetRowVisible(rMedicare, tax.ShowMedicare);
    SetRowVisible(rBracket, tax.ShowBracketAndTotal);
    for (int c = 1; c <= 2; ++c)
        btnFedTax[c]->setVisible(tax.ShowFedTaxButtons);
    // The allowance spin editors serve only the earlier form.
    for (int c = 1; c <= 2; ++c)
        FRows[rFedStatus].Editors[c][1]->setVisible(pay->FedUsePre2020W4());

    const TPayStateRows state = PayStateRows(*pay, GetStateTaxYear(), display);
    SetRowVisible(rStateStatus, state.Show && state.ShowStatusAllow);
    if (!state.StatusAllowCaption.isEmpty())
        FRows[rStateStatus].Caption->setText(state.StatusAllowCaption);
    for (int c = 1; c <= 2; ++c)
    {
        // AssignToEditors2 only ever hides the state editors, in a column that is not editable.
        // They come back here, so a column that turns editable needs this method before its fill.
        FRows[rStateStatus].Editors[c][0]->setVisible(state.ShowStatus);
        FRows[rStateStatus].Editors[c][1]->setVisible(state.ShowAllow);
    }
    SetRowVisible(rStateAddAllow, state.Show && state.ShowAddAllow);
    if (!state.AddAllowCaption.isEmpty())
        FRows[rStateAddAllow].Caption->setText(state.AddAllowCaption);
    // The state's amounts need the detailed display, while the status and additional allowance
    // rows above follow the state's rules alone.
    SetRowVisible(rStateAddTax, state.Show && display == ptdmDetails);
    SetRowVisible(rStateTax, state.Show && display == ptdmDetails);
    const int stateTableID = pay->UsedStateTaxTableID();
    // Without a state table, or when its state is not found, the caption falls back to the general
    // wording.
    const QString stateName = stateTableID > 0 ? StateNameOf(TaxTables().GetTaxTableByID(stateTableID)->StateID) : QString();
    FRows[rStateTax].Caption->setText(stateName.isEmpty() ? u"State Withholding"_s : stateName + u" Withholding"_s);

    // The loop below goes through FLocalRows, so the labels must match the paycheck's taxes first.
    CreateLocalTaxRows();
    const bool locals = ShowLocalTaxGroups(*pay, display);
    const TPayLocalTaxRows localRows = PayLocalTaxRows(*pay);
    SetRowVisible(rLocalTaxes, locals && localRows.Heading);
    for (const TLocalRow& l : FLocalRows)
    {
        l.Caption->setVisible(locals);
        l.Caption->setIndent(localRows.CaptionIndent);
        for (int c = 0; c < 3; ++c)
            l.Values[c]->setVisible(locals && c < FVisibleCount);
    }
}

// Matches the local tax labels to the current paycheck. Equal tax indexes and captions leave the
// labels alone, so repeated calls during a refresh do not rebuild them. Without a paycheck the
// list is empty and old labels are removed.
void TframePayCalcs::CreateLocalTaxRows()
{
    TPaycheck* pay = GetPaycheck(pitCurrent);
    const TPayLocalTaxRows rows = pay ? PayLocalTaxRows(*pay) : TPayLocalTaxRows();
    bool same = rows.Rows.size() == FLocalRows.size();
    for (int i = 0; same && i < rows.Rows.size(); ++i)
        same = FLocalRows[i].TaxIndex == rows.Rows[i] && FLocalRows[i].Caption->text() == rows.Captions[i];
    if (same)
        return;
    for (TLocalRow& l : FLocalRows)
    {
        // Deleting a label also takes it out of the grid layout, so its grid row is free for the
        // new ones.
        delete l.Caption;
        for (QLabel* v : l.Values)
            delete v;
    }
    FLocalRows.clear();
    // At most nine rows fit between the state and FICA rows.
    for (int i = 0; i < rows.Rows.size() && i < GridRowStep - 1; ++i)
    {
        TLocalRow l;
        l.TaxIndex = rows.Rows[i];
        l.Caption = new QLabel(rows.Captions[i]);
        l.Caption->setObjectName(u"lblLocalTax%1"_s.arg(i));
        // The first tax goes one grid row below the heading and the ninth nine below; the tenth
        // would meet the next regular row, which is GridRowStep further down.
        const int gridRow = GridRowStep * (rLocalTaxes + 1) + 1 + i;
        FGrid->addWidget(l.Caption, gridRow, 0);
        for (int c = 0; c < 3; ++c)
        {
            l.Values[c] = new QLabel;
            l.Values[c]->setObjectName(u"lblLocalTax%1_%2"_s.arg(i).arg(c));
            l.Values[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FGrid->addWidget(l.Values[c], gridRow, c + 1);
        }
        // The value labels are still blank here; AssignToEditors2 writes their amounts, so
        // creating rows must come before a column fill.
        FLocalRows << l;
    }
}

// An index outside the list gives null; aColumn is not checked and must be 0 to 2.
QLabel* TframePayCalcs::LocalTaxValue(int aIndex, int aColumn) const
{
    return aIndex >= 0 && aIndex < FLocalRows.size() ? FLocalRows[aIndex].Values[aColumn] : nullptr;
}

// ---------------------------------------------------------------- values

void TframePayCalcs::UpdateCalcs()
{
    // Goes back to the count in the settings, so columns added or removed with the buttons do not
    // survive this call.
    FVisibleCount = std::clamp(PaySetup() ? PaySetup()->InitialCheckCount() : 1, 1, 3);
    if (F1040Mode)
        FVisibleCount = 2;
    AssignToEditors();
}

// Refills only the two proposals; column 0 and the row visibility are left as they are.
void TframePayCalcs::ReloadEditors()
{
    AssignToEditors2(1);
    AssignToEditors2(2);
}

void TframePayCalcs::AssignToEditors()
{
    // The scenario list comes first, because the column fill takes its scenario names from the two
    // boxes.
    if (icbProp1Scenario->ItemCount() == 0)
        SetProp1Scenario(Prop1Scenario());
    UpdateVisiblePrompts();
    for (int c = 0; c < 3; ++c)
        AssignToEditors2(c);
    UpdateProposalButtons();
}

// Shows one paycheck's figures in its column, as label texts and as editor values. It only reads
// the paycheck: the raised update count makes EditorEdited ignore the signals of the editors being
// set. Without a paycheck or employer the column keeps its old content.
void TframePayCalcs::AssignToEditors2(int aColumn)
{
    TPaycheck* current = GetPaycheck(pitCurrent);
    TPaycheck* pay = ColumnPaycheck(aColumn);
    if (!pay || !current || !pay->Employer())
        return;
    BeginUpdate();
    // Column 0 cannot be edited, column 2 can, and column 1 depends on Prop1Editable.
    const bool editable = aColumn == 2 || (aColumn == 1 && Prop1Editable());
    auto show = [&](TRow aRow, const QString& aText) {
        TCalcRow& r = FRows[aRow];
        r.Values[aColumn]->setText(aText);
        const bool anyEditor = aColumn > 0 && r.Editors[aColumn][0];
        // An editor normally replaces the label in its cell. Plan rows are the exception, since
        // their label carries the value the visible editor does not show.
        r.Values[aColumn]->setVisible(!(editable && anyEditor) || aRow == rTSA || aRow == r457 ||
                                      aRow == rTSARoth || aRow == r457Roth || aRow == rFedTax);
        if (aColumn > 0)
            for (QWidget* e : r.Editors[aColumn])
                if (e && aRow != rScenario)
                    e->setEnabled(editable);
        // The status rows are left out, as whether their second editor shows depends on the form
        // or state and not just on editable.
        if (aColumn > 0 && aRow != rScenario && aRow != rFedStatus && aRow != rStateStatus)
            for (QWidget* e : r.Editors[aColumn])
                if (e)
                    e->setVisible(editable);
    };
    auto money = [&](TRow aRow, Currency aValue) {
        show(aRow, Money(aValue));
        if (aColumn > 0)
            if (auto* e = qobject_cast<TCurrencyEdit*>(FRows[aRow].Editors[aColumn][0]))
                e->SetValue(aValue.ToDouble());
    };
    // A plan row: the editor of its own method, the other value as a label.
    auto plan = [&](TRow aRow, TEEContribMethod aMethod, Currency aDollars, double aPercent) {
        show(aRow, PlanText(aMethod, aDollars, aPercent));
        if (aColumn == 0)
            return;
        auto* pct = static_cast<TPercentEdit*>(FRows[aRow].Editors[aColumn][0]);
        auto* dollars = static_cast<TCurrencyEdit*>(FRows[aRow].Editors[aColumn][1]);
        pct->SetValue(aPercent);
        dollars->SetValue(aDollars.ToDouble());
        // The show call above made both editors visible; now one remains. For a percent plan of 5%
        // worth $100, the percent editor shows 5 and the label the dollars. In a column that is
        // not editable both editors go and the label keeps the two values.
        pct->setVisible(editable && aMethod == ecmPercent);
        dollars->setVisible(editable && aMethod != ecmPercent);
        if (editable)
            FRows[aRow].Values[aColumn]->setText(aMethod == ecmPercent ? Money(aDollars) : Percent(aPercent));
    };
    if (aColumn == 0)
        show(rScenario, PaycheckScenarioName(pitCurrent));
    else
    {
        // The name is kept in the label but not displayed, since the scenario box already shows
        // it.
        show(rScenario, PaycheckScenarioName(ColumnScenario(aColumn)));
        FRows[rScenario].Values[aColumn]->setVisible(false);
    }
    // A first proposal that cannot be edited hands its own options to the menu. setChecked does
    // not emit triggered, so QuickMaxOptionChanged does not run and nothing is written back.
    if (aColumn == 1 && !editable)
    {
        dxbbQuickMaxInc[pay->MaxTSAIncOption()]->setChecked(true);
        dxbbQuickMaxProp[pay->MaxTSAIncPropOption()]->setChecked(true);
        UpdateQuickMaxPropEnabled();
    }
    money(rIncome, pay->Income());
    money(rAddIncome, pay->AddIncome());
    show(rSummerPay, Money(pay->SummerPayCalc()));
    money(rSec125, pay->Sec125());
    plan(rTSA, pay->TSAContribMethod(), pay->TSADollarCalc(), pay->TSAPercentCalc());
    show(rEmployerTSA, Money(pay->EmployerTSACalc()));
    plan(r457, pay->Four57ContribMethod(), pay->Four57DollarCalc(), pay->Four57PercentCalc());
    show(rEmployer457, Money(pay->Employer457Calc()));
    show(rPension, Money(pay->PensionDollarCalc()));
    show(rNetTaxable, Money(pay->NetTaxableCalc()));
    show(rFedMultiJobs, pay->FedMultipleJobs() ? u"Yes"_s : u"No"_s);
    if (aColumn > 0)
        static_cast<TImageComboBox*>(FRows[rFedMultiJobs].Editors[aColumn][0])
            ->SetEditValue(pay->FedMultipleJobs() ? 1 : 0);
    // The status by its name (an adviser reads "Married", not "M"), with the
    // allowances of the earlier form.
    show(rFedStatus, pay->FedUsePre2020W4()
                         ? ColumnStatusName(GetFederalTaxYear(), pay->FedStatus()) + u" / "_s +
                               QString::number(pay->FedAllow())
                         : ColumnStatusName(GetFederalTaxYear(), pay->FedStatus()));
    show(rFedAddDeduct, QString());
    money(rFedAddDeduct, pay->FedAddDeduct());
    money(rFedAddTax, pay->FedAddTx());
    show(rFedTax, Money(pay->FedTaxCalc()));
    show(rStateStatus, GetStateStatusAllowText(*pay));
    show(rStateAddAllow, QString::number(pay->StateAddAllow()));
    money(rStateAddTax, pay->StateAddTx());
    show(rStateTax, Money(pay->StateTaxCalc()));
    if (aColumn > 0)
    {
        auto* fedStatus = static_cast<QComboBox*>(FRows[rFedStatus].Editors[aColumn][0]);
        // The box lists status names while the paycheck gives an abbreviation, so it is translated
        // with the same tax year; otherwise no entry would match and the first would be selected.
        FillStatuses(fedStatus, GetFederalTaxYear(), ColumnStatusName(GetFederalTaxYear(), pay->FedStatus()));
        static_cast<TSpinEdit*>(FRows[rFedStatus].Editors[aColumn][1])->SetValue(pay->FedAllow());
        auto* stateStatus = static_cast<QComboBox*>(FRows[rStateStatus].Editors[aColumn][0]);
        FillStatuses(stateStatus, GetStateTaxYear(), ColumnStatusName(GetStateTaxYear(), pay->StateStatus()));
        static_cast<TSpinEdit*>(FRows[rStateStatus].Editors[aColumn][1])->SetValue(pay->StateAllow());
        static_cast<TSpinEdit*>(FRows[rStateAddAllow].Editors[aColumn][0])->SetValue(pay->StateAddAllow());
        FRows[rFedStatus].Values[aColumn]->setVisible(!editable);
        FRows[rStateStatus].Values[aColumn]->setVisible(!editable);
        // Hides both editors of both status rows, which the show call had left alone.
        for (TRow row : {rFedStatus, rStateStatus})
            for (QWidget* e : FRows[row].Editors[aColumn])
                if (e && !editable)
                    e->setVisible(false);
        if (editable)
        {
            FRows[rFedStatus].Editors[aColumn][0]->setVisible(true);
            // Follows this column's own paycheck and overrides UpdateVisiblePrompts, which went by
            // the current one. A proposal on the other form thus shows the right editors.
            FRows[rFedStatus].Editors[aColumn][1]->setVisible(pay->FedUsePre2020W4());
        }
    }
    for (const TLocalRow& l : FLocalRows)
    {
        const TPaycheckLocalTaxes& taxes = pay->LocalTaxes();
        // The rows come from the current paycheck's taxes. A proposal with fewer of them gets a
        // blank instead of a read past its list.
        l.Values[aColumn]->setText(l.TaxIndex < taxes.Count() ? Money(taxes[l.TaxIndex]->Tax()) : QString());
    }
    // The combined amount and the two separate ones are all filled; UpdateVisiblePrompts decides
    // which of them is seen.
    show(rFICAMedicare, Money(Currency(pay->FICACalc()) + pay->MedicareCalc()));
    show(rFICA, Money(pay->FICACalc()));
    show(rMedicare, Money(pay->MedicareCalc()));
    show(rBracket, QString::asprintf("%.2f%%", pay->TaxBracketCalc()));
    show(rTotalTax, Money(pay->TotalTaxCalc()));
    plan(rTSARoth, pay->RothTSAContribMethod(), pay->RothTSADollarCalc(), pay->RothTSAPercentCalc());
    plan(r457Roth, pay->Roth457ContribMethod(), pay->Roth457DollarCalc(), pay->Roth457PercentCalc());
    money(rAfterTax, pay->AfterTaxValue());
    money(rNetPay, pay->NetPay());
    if (aColumn == 0)
        show(rChangeInPay, u"N/A"_s);
    else
        money(rChangeInPay, pay->NetPay() - current->NetPay());
    EndUpdate();
}

// ---------------------------------------------------------------- editing

void TframePayCalcs::EditorEdited(TRow aRow, int aColumn, int aWhich)
{
    // Common end of the editor signals: writes the new value into the column's paycheck, refills
    // the column, because one value can change the calculated ones, and reports the change. During
    // loading it returns at once; otherwise each fill would be written back and start another one.
    if (Loading() > 0)
        return;
    TPaycheck* pay = ColumnPaycheck(aColumn);
    QWidget* editor = Editor(aRow, aColumn, aWhich);
    if (!pay || !editor)
        return;
    // These casts are not checked at run time. Each case below may only use the reader that fits
    // the editor BuildRows placed in that row and slot.
    auto moneyOf = [&] { return Currency(static_cast<TCurrencyEdit*>(editor)->Value()); };
    auto percentOf = [&] { return static_cast<TPercentEdit*>(editor)->EditValue().toDouble(); };
    auto intOf = [&] { return static_cast<int>(static_cast<TSpinEdit*>(editor)->Value()); };
    FPayCalcColumn = aColumn;
    switch (aRow)
    {
    case rIncome:
        pay->SetIncome(moneyOf());
        break;
    case rAddIncome:
        pay->SetAddIncome(moneyOf());
        break;
    case rSec125:
        pay->SetSec125(moneyOf());
        break;
    case rTSA:
        // Slot 0 holds the percent and slot 1 the dollars, here and in the three plan rows that
        // follow.
        aWhich == 0 ? pay->SetTSAPercent(percentOf()) : pay->SetTSADollar(moneyOf());
        break;
    case r457:
        aWhich == 0 ? pay->SetFour57Percent(percentOf()) : pay->SetFour57Dollar(moneyOf());
        break;
    case rTSARoth:
        aWhich == 0 ? pay->SetRothTSAPercent(percentOf()) : pay->SetRothTSADollar(moneyOf());
        break;
    case r457Roth:
        aWhich == 0 ? pay->SetRoth457Percent(percentOf()) : pay->SetRoth457Dollar(moneyOf());
        break;
    case rFedMultiJobs:
        pay->SetFedMultipleJobs(static_cast<TImageComboBox*>(editor)->EditValue().toInt() == 1);
        break;
    case rFedStatus:
        if (aWhich == 0)
            pay->SetFedStatus(static_cast<QComboBox*>(editor)->currentText());
        else
            pay->SetFedAllow(intOf());
        break;
    case rStateStatus:
        if (aWhich == 0)
            pay->SetStateStatus(static_cast<QComboBox*>(editor)->currentText());
        else
            pay->SetStateAllow(intOf());
        break;
    case rStateAddAllow:
        pay->SetStateAddAllow(intOf());
        break;
    case rFedAddDeduct:
        pay->SetFedAddDeduct(moneyOf());
        break;
    case rFedAddTax:
        pay->SetFedAddTx(moneyOf());
        break;
    case rStateAddTax:
        pay->SetStateAddTx(moneyOf());
        break;
    case rAfterTax:
        pay->SetAfterTaxValue(moneyOf());
        break;
    case rNetPay:
        // The amount is a goal and not a stored value. The solver method refills the column and
        // reports by itself, so this returns instead of running the common end a second time; the
        // next case does the same.
        SolveTakeHomePay(aColumn, moneyOf());
        return;
    case rChangeInPay:
        SolveChangeInTakeHomePay(aColumn, moneyOf());
        return;
    default:
        // Rows without a setter end here, with no refill and no report.
        return;
    }
    // The column shows its new figures once the editor's own change ended.
    AssignToEditors2(aColumn);
    DataChanged();
}

// The base class tells the host first, so the action states are refreshed after the host has
// handled the change.
void TframePayCalcs::DataChanged()
{
    // The Quick Max paycheck has no editors whose values wait to be written.
    TframePayBaseDataFrame::DataChanged();
    if (OnUpdateActionStates)
        OnUpdateActionStates(this);
}

void TframePayCalcs::EmployerFileChanged()
{
    // UpdateVisiblePrompts makes these rows too, but returns before that point during loading or
    // without an employer. Calling it here also removes the labels of a person whose paycheck is
    // gone.
    CreateLocalTaxRows();
    UpdateVisiblePrompts();
    AssignToEditors();
}

// ---------------------------------------------------------------- solving

TPaycheckChangeInPayLine TframePayCalcs::GetChangeInPayLine() const
{
    // Names the paycheck line that a solver may adjust to reach its goal. The two checks survive a
    // change of employer, so the employer is passed along with them.
    const TEmployer* e = GetEmployer();
    return ChangeInPayLine(e, dxbb457Act->isChecked(), dxbbRothAct->isChecked());
}

// Checking one entry unchecks its partner through the action group. No paycheck changes here; the
// next solver call picks the choice up.
void TframePayCalcs::SetChangeInPayAccount(bool aUse457, bool aRoth)
{
    (aUse457 ? dxbb457Act : dxbbTSAAct)->setChecked(true);
    (aRoth ? dxbbRothAct : dxbbPreTaxAct)->setChecked(true);
}

// Changes the proposal until its take-home pay meets aTarget, using the line chosen in the options
// menu. An empty answer from the solver means the goal was met. Column 0 is refused, so the
// current paycheck stays the basis of comparison.
void TframePayCalcs::SolveTakeHomePay(int aColumn, Currency aTarget)
{
    TPaycheck* pay = ColumnPaycheck(aColumn);
    if (!pay || aColumn == 0)
        return;
    const QString unreached = SolveTakeHomePayGoal(*pay, aTarget, GetChangeInPayLine(), false);
    // Refilled before the result is tested, so the editor shows the paycheck's actual net pay and
    // not the typed goal, even when the goal was missed.
    AssignToEditors2(aColumn);
    // A missed goal ends with the solver's message and without a DataChanged report.
    if (!unreached.isEmpty())
    {
        Ui().ShowMessage(unreached);
        return;
    }
    FPayCalcColumn = 0;
    DataChanged();
}

void TframePayCalcs::SolveChangeInTakeHomePay(int aColumn, Currency aChange)
{
    TPaycheck* pay = ColumnPaycheck(aColumn);
    TPaycheck* current = GetPaycheck(pitCurrent);
    if (!pay || !current || aColumn == 0)
        return;
    // The change counts against the current paycheck's take-home pay.
    const Currency target = current->NetPay() + aChange;
    const QString unreached = SolveTakeHomePayGoal(*pay, target, GetChangeInPayLine(), true);
    AssignToEditors2(aColumn);
    if (!unreached.isEmpty())
    {
        Ui().ShowMessage(unreached);
        return;
    }
    FPayCalcColumn = 0;
    DataChanged();
}

void TframePayCalcs::ChangeAllowances(int aColumn, int aChange, bool aKeepSameTHP)
{
    TPaycheck* pay = ColumnPaycheck(aColumn);
    // The leading :: reaches the free function; the member of the same name would otherwise hide
    // it. False means there is nothing to refresh.
    if (!pay || !::ChangeAllowances(*pay, aChange, aKeepSameTHP, GetChangeInPayLine()))
        return;
    AssignToEditors2(aColumn);
    DataChanged();
}

TPayFedWithholdChange TframePayCalcs::GetFedWithholdChange() const
{
    // The three entries exclude each other, so two false flags mean the pre-tax entry is the
    // checked one.
    return FedWithholdChange(GetEmployer(), dxblbFedCHPToRoth->isChecked(), dxblbChangeInPayToTHP->isChecked());
}

// setChecked does not emit triggered, so the setting has to be stored here. What is stored is the
// answer of GetFedWithholdChange, which also considers the employer, and not aTo itself.
void TframePayCalcs::SetFedWithholdChange(TPayFedWithholdChange aTo)
{
    (aTo == pfwcRoth ? dxblbFedCHPToRoth : aTo == pfwcTHP ? dxblbChangeInPayToTHP : dxbFedTaxCHPToTSA)
        ->setChecked(true);
    if (PaySetup())
        PaySetup()->SetFedWithholdChage(GetFedWithholdChange());
}

// Points the shared menu at a column and loads its starting values: 0 for the change and the
// calculated tax for the withholding. BeginUpdate keeps these two assignments from being applied
// to the paycheck.
void TframePayCalcs::UpdateFedTaxMenu(int aColumn)
{
    BeginUpdate();
    FFedTaxColumn = aColumn;
    TPaycheck* pay = ColumnPaycheck(aColumn);
    const TEmployer* e = GetEmployer();
    curFedTaxChange->SetValue(0);
    curFedTaxValue->SetValue(pay ? pay->FedTaxCalc().ToDouble() : 0);
    if (e)
    {
        dxbFedTaxCHPToTSA->setText(e->TSA().FundName() + u" Pre-Tax"_s);
        dxblbFedCHPToRoth->setText(e->TSA().FundName() + u" Roth"_s);
        dxblbFedCHPToRoth->setVisible(e->ShowTSARoth());
    }
    const TPayFedWithholdChange kept = PaySetup() ? PaySetup()->FedWithholdChage() : pfwcPreTax;
    // Pre-tax is the starting choice and the stored one then replaces it. A stored Roth choice is
    // skipped while the employer shows no Roth part; the setting itself is not changed by that.
    dxbFedTaxCHPToTSA->setChecked(true);
    if (kept == pfwcRoth && dxblbFedCHPToRoth->isVisible())
        dxblbFedCHPToRoth->setChecked(true);
    if (kept == pfwcTHP)
        dxblbChangeInPayToTHP->setChecked(true);
    EndUpdate();
}

// Takes a difference, whereas SetFedWithholding takes the final amount: from a withholding of 200,
// a change of 50 here and an amount of 250 there ask for the same. If the free function answers
// false, the column is not refilled and nothing is reported.
void TframePayCalcs::ChangeFedWithholding(int aColumn, Currency aChange)
{
    TPaycheck* pay = ColumnPaycheck(aColumn);
    if (!pay || !::ChangeFedWithholding(*pay, aChange, pay->FedMultipleJobs(), GetFedWithholdChange()))
        return;
    AssignToEditors2(aColumn);
    DataChanged();
}

void TframePayCalcs::SetFedWithholding(int aColumn, Currency aWithholding)
{
    TPaycheck* pay = ColumnPaycheck(aColumn);
    if (!pay || !::SetFedWithholding(*pay, aWithholding, pay->FedMultipleJobs(), GetFedWithholdChange()))
        return;
    AssignToEditors2(aColumn);
    DataChanged();
}

// With one visible column ActiveColumn answers 0 and the solver stays off; otherwise at least one
// visible scenario must be open to solving.
bool TframePayCalcs::AllowContribSolver() const
{
    return ActiveColumn() > 0 && !SolverPaychecks(FVisibleCount, Prop1Scenario(), Prop2Scenario()).isEmpty();
}

// Lets the user pick a proposal and a solution in ContribSolverDialog, then applies it. The dialog
// is a callback of the host; without one nothing happens. The active column only suggests the
// starting scenario, and the answer may name another allowed one.
void TframePayCalcs::ContribSolver()
{
    if (!AllowContribSolver() || !ContribSolverDialog)
        return;
    const TPaycheckIllustrationType start =
        SolverScenario(ActiveColumn(), FVisibleCount, Prop1Scenario(), Prop2Scenario());
    if (!SolverEligible(start))
        return;
    const QList<TPaycheckIllustrationType> allowed = SolverPaychecks(FVisibleCount, Prop1Scenario(), Prop2Scenario());
    TPaycheck* startPay = GetPaycheck(start);
    if (allowed.isEmpty() || !startPay)
        return;
    const auto answer = ContribSolverDialog(allowed, start, *startPay);
    // A dialog closed without an answer leaves the paychecks as they were.
    if (!answer)
        return;
    // Finds the column that shows the answered scenario: with pitMaximum first and pitProposed2
    // second, an answer of pitProposed2 gives column 2. A scenario in neither column gives 0 and
    // is dropped.
    const int column = answer->first == Prop1Scenario() ? 1 : answer->first == Prop2Scenario() ? 2 : 0;
    if (column == 0 || !allowed.contains(answer->first))
        return;
    ApplyContribSolver(*ColumnPaycheck(column), answer->second, GetChangeInPayLine());
    // A solver result is not reported as a data change.
    AssignToEditors2(column);
}

// ---------------------------------------------------------------- Form 1040 mode

void TframePayCalcs::Set1040Mode()
{
    // The current paycheck beside one proposal, which may also be the
    // Whole Year or Partial Year paycheck of the Form 1040 analysis.
    F1040Mode = true;
    // The mode flag above must be set before SetProp1Scenario runs, because the list filling reads
    // it.
    FVisibleCount = 2;
    // Emptying the list makes SetProp1Scenario build it again, now with five entries instead of
    // three.
    icbProp1Scenario->ClearItems();
    btnAddProposal->hide();
    btnRemoveProposal->hide();
    SetProp1Scenario(Prop1Scenario());
}
