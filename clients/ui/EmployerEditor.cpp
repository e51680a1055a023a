/*
 * Builds and runs the window that edits one employer's pay setup: which fields apply, retirement
 * plans, taxes, summer pay and paycheck schedules. A file is read into a TEmployer,
 * AssignToEditors spreads it over the controls and keeps a copy in FKept, and AssignFromEditors
 * starts from that copy to build the record that is saved. User edits reach DataChanged, which
 * marks the file changed and keeps the simple and advanced check boxes alike, while UpdateControls
 * decides from InUse and the mode what is shown and enabled. FLoading is a nesting counter: while
 * it is above zero, control signals come from code and the edit handlers ignore them. Local taxes
 * are the exception to collecting at save time, since their editors write straight into the active
 * TEmployerLocalTax.
 */
#include "clients/ui/EmployerEditor.h"

#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/IUi.h"
#include "core/TypedLists.h"
#include "database/DBAccess.h"
#include "engine/accounts/RetireFundTypes.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "plans/plandata/CustomPensionPlans.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Caps the list in four places that must agree: the spin box range, the trimming in
// AssignToEditors, the bound in SetLocalTaxCount and the enabling of the Add button.
constexpr int MaxLocalTaxes = 9;
// The fund type id that makes the custom plan list count. With it selected, the plan's name comes
// from icbCustomPlan, the employer matching and contribution fields are disabled, and the custom
// plan id is stored; with another type that id is stored as 0.
constexpr int CustomFundTypeID = 10000;

// Qt pulls a value outside the range to the nearest end and rounds it to the decimals without an
// error. A stored matching percent of 450 would therefore show as 400 in a box with aMax 400, and
// 400 is what AssignFromEditors would write back.
QDoubleSpinBox* Percent(QWidget* aOwner, const QString& aName, double aMax)
{
    auto* e = new QDoubleSpinBox(aOwner);
    e->setObjectName(aName);
    e->setDecimals(4);
    e->setRange(0, aMax);
    e->setSuffix(u" %"_s);
    return e;
}

// Works like Percent but with two decimals, so an amount with fractions of a cent is rounded when
// it is shown. The lower end is 0: a negative stored amount appears as $0.00.
QDoubleSpinBox* Dollars(QWidget* aOwner, const QString& aName, double aMax = 999999.99)
{
    auto* e = new QDoubleSpinBox(aOwner);
    e->setObjectName(aName);
    e->setDecimals(2);
    e->setRange(0, aMax);
    e->setPrefix(u"$"_s);
    e->setGroupSeparatorShown(true);
    return e;
}

// A single "&" in a Qt caption marks a shortcut letter and is not drawn, which is why captions
// passed here write "&&" where an ampersand should be seen.
QCheckBox* Check(QWidget* aOwner, const QString& aName, const QString& aCaption)
{
    auto* c = new QCheckBox(aCaption, aOwner);
    c->setObjectName(aName);
    return c;
}

// The number of each pair becomes the item's data. The code reads and selects by that id through
// ComboValue and SetComboValue, so items may be sorted, removed or added again without changing
// what is stored.
QComboBox* Combo(QWidget* aOwner, const QString& aName, const QList<QPair<QString, int>>& aItems = {})
{
    auto* c = new QComboBox(aOwner);
    c->setObjectName(aName);
    for (const auto& item : aItems)
        c->addItem(item.first, item.second);
    return c;
}

// With nothing selected the default comes back. Callers that must tell an empty box from a real id
// 0 pass -1, as the tests against CustomFundTypeID and the New York table do.
int ComboValue(const QComboBox* aBox, int aDefault = 0)
{
    return aBox->currentIndex() < 0 ? aDefault : aBox->currentData().toInt();
}

// An id that is not in the list gives findData -1, which clears the selection; ComboValue then
// returns its default. Setting the index from code does not emit activated, so this does not run
// the handlers that ConnectChange attaches to combo boxes.
void SetComboValue(QComboBox* aBox, int aValue)
{
    aBox->setCurrentIndex(aBox->findData(aValue));
}

// The object name matters beyond styling: UpdateMiscellaneous finds the contact group by its name
// "lgContact".
QGroupBox* Group(QWidget* aOwner, const QString& aName, const QString& aCaption)
{
    auto* g = new QGroupBox(aCaption, aOwner);
    g->setObjectName(aName);
    return g;
}

// Shared by the pre-tax and the Roth method boxes of both plans.
const QList<QPair<QString, int>> EEMethods = {{u"Dollar Value"_s, ecmDollar}, {u"Percent of Paycheck"_s, ecmPercent}};

// The full set of methods, kept apart from the combo box because the box itself changes:
// UpdateTaxEditorControls takes the New York city methods out and puts them back from here, and
// LocalTaxToEditors looks here for a stored method the box lacks.
const QList<QPair<QString, int>> LocalTaxMethods = {
    {u"None"_s, ltmNone},
    {u"Constant $/Paycheck"_s, ltmDollar},
    {u"% of Gross"_s, ltmPercentOfGross},
    {u"% of State"_s, ltmPercentOfState},
    {u"% of Federal"_s, ltmPercentOfFed},
    {u"City of Yonkers: Resident"_s, ltmYonkersRes},
    {u"City of Yonkers: Non-Resident"_s, ltmYonkersNonres},
    {u"City of New York: Resident"_s, ltmNYCRes},
    {u"% of State Taxable Income"_s, ltmPercentOfStateTaxable},
};

// True for the methods that work with a value the user enters. For "None" and the three city
// methods the value, prompt and rounding editors are disabled.
bool EditableLocalMethod(int aMethod)
{
    return aMethod == ltmDollar || aMethod == ltmPercentOfGross || aMethod == ltmPercentOfState ||
           aMethod == ltmPercentOfFed || aMethod == ltmPercentOfStateTaxable;
}

// The levels of the summer-pay "calculated after" chain, in box order.
constexpr int SummerChainLevels[8] = {1, 2, 3, 3, 3, 4, 4, 5};

}   // namespace

// ---------------------------------------------------------------- dialogs

TEmployerEditorDialogs TEmployerEditorDialogs::Shown(TDBAccess& aDB)
{
    // The functions share one contract: the reference arguments carry the proposal in and are
    // written only when the user accepts, so after a cancel the caller still holds its own values.
    // AskSelect keeps a reference to aDB, which must outlive the returned object.
    TEmployerEditorDialogs d;
    d.AskNew = [](QWidget* aOwner, const TEmployerNameItems& aSources, QString& aName, int& aSourceID)
    {
        TfrmEmployerNew dlg(aOwner);
        // The names go in before the id, because SetSourceERID selects among the items already
        // listed; in the other order it would have nothing to match.
        dlg.SetSourceEmployers(aSources);
        dlg.SetSourceERID(aSourceID);
        dlg.SetNewEmployerName(aName);
        if (ShowModalDimmed(&dlg) != mrOk)
            return false;
        aName = dlg.NewEmployerName();
        aSourceID = dlg.SourceERID();
        return true;
    };
    d.AskRename = [](QWidget* aOwner, QString& aName)
    {
        TfrmEmployerRename dlg(aOwner);
        dlg.SetNewEmployerName(aName);
        if (ShowModalDimmed(&dlg) != mrOk)
            return false;
        aName = dlg.NewEmployerName();
        return true;
    };
    // Pressing OK with no row selected gives id 0, and this counts as a cancel. Callers can rely
    // on a nonzero id whenever the result is true.
    d.AskSelect = [&aDB](QWidget* aOwner, bool aDeleting, const QList<int>& aHideIDs, int& aID)
    {
        TfrmEmployerSelect dlg(aOwner, aDB);
        dlg.SetDeleting(aDeleting);
        dlg.HideIDs() = aHideIDs;
        dlg.SetEmployerID(aID);
        if (ShowModalDimmed(&dlg) != mrOk || dlg.EmployerID() == 0)
            return false;
        aID = dlg.EmployerID();
        return true;
    };
    // The schedule that comes back is 52 characters long whatever aCount is; aCount just decides
    // how many boxes are shown. In the one that goes in, a check counts as on unless its character
    // is "F".
    d.AskSchedule = [](QWidget* aOwner, const QString& aTitle, int aCount, QString& aSchedule)
    {
        TfrmEmployerPay dlg(aOwner);
        dlg.setWindowTitle(aTitle);
        dlg.SetPaycheckCount(aCount);
        dlg.SetWithdrawlSchedule(aSchedule);
        if (ShowModalDimmed(&dlg) != mrOk)
            return false;
        aSchedule = dlg.WithdrawlSchedule();
        return true;
    };
    return d;
}

// ---------------------------------------------------------------- window

QString TfrmEmployer::ClassDescription()
{
    return u"Employer File Editor can create and edit employer files used by the Paycheck Calculator."_s;
}

// The order matters: BuildWindow creates the controls, ConfigControls fills the lists that come
// from the plan classes and the database, and UpdateControls comes last because it reads both. No
// employer is loaded here; that happens through SetEmployerID. aStateTables may be empty, and
// ConfigControls then takes the store's visible tables.
TfrmEmployer::TfrmEmployer(QWidget* AOwner, TDBAccess& aDB, TValidStateTable aValidStateTable,
                           std::function<TEmployerNameItems()> aStateTables)
    : TPELXBaseForm(AOwner, u"frmEmployer"_s),
      FDB(aDB),
      FDM(std::make_unique<TdmEmployer>(aDB, std::move(aValidStateTable))),
      FDialogs(TEmployerEditorDialogs::Shown(aDB)),
      FStateTables(std::move(aStateTables)),
      FSimpleLocalTax(std::make_unique<TEmployerLocalTax>(TEmployerLocalTax::TChangeEvent{}, 0)),
      FLocalTaxes(std::make_unique<TEmployerLocalTaxes>()),
      FKept(std::make_unique<TEmployer>())
{
    // FERSetup is a plain pointer. It refers either to the shared settings, which this window does
    // not own, or to FOwnSetup, which lives as long as the window.
    FERSetup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
    if (!FERSetup)
    {
        // Without the settings registry (a bare test) the editor keeps its
        // choices in settings of its own.
        FOwnSetup = std::make_unique<TEmployerSetup>(nullptr);
        FERSetup = FOwnSetup.get();
    }
    setWindowTitle(u"Employer File Editor"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildWindow();
    ConfigControls();
    resize(760, 691);
    // Sets the counter to zero whatever it stood at during construction, so that control signals
    // count as user edits from here on.
    FLoading = 0;
    UpdateControls();
}

// Remembers the file that was open, so that the settings name it as the last one used. The body
// runs before the members are destroyed, so FERSetup is still valid even when it points to
// FOwnSetup.
TfrmEmployer::~TfrmEmployer()
{
    FERSetup->SetLastERFile(FEmployerID);
}

// The two Edit buttons start hidden and appear when a handler is set. Setting an empty function
// hides them again.
void TfrmEmployer::SetOnEditCustomRetirePlan(TEditAccountEvent aValue)
{
    FOnEditCustomRetirePlan = std::move(aValue);
    for (QPushButton* button : btnEditCustomPlan)
        button->setVisible(static_cast<bool>(FOnEditCustomRetirePlan));
}

void TfrmEmployer::ShowError(const QString& aCaption, const QString& aText)
{
    Ui().ShowError(aCaption, aText);
}

// The tab builders add their page to pgcEmployer themselves, so the order of the calls is the
// order of the tabs. Later code finds a page with indexOf and its pointer instead of a fixed
// position. Controls get a parent on creation or through their layout, so Qt deletes them with the
// window.
void TfrmEmployer::BuildWindow()
{
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"tbrCommands"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Takes the member pointer by reference and stores the new action in it, so that
    // UpdateHeaderButtons can reach actSave later. Both shortcuts of a command, such as Ctrl+S and
    // Alt+S, trigger the same slot.
    const auto action = [&](QAction*& aAction, const QString& aName, const QString& aCaption, QChar aKey,
                            void (TfrmEmployer::*aSlot)())
    {
        aAction = bar->addAction(aCaption);
        aAction->setObjectName(aName);
        aAction->setShortcuts({QKeySequence(u"Ctrl+"_s + aKey), QKeySequence(u"Alt+"_s + aKey)});
        connect(aAction, &QAction::triggered, this, aSlot);
    };
    action(actNew, u"actNew"_s, u"&New"_s, u'N', &TfrmEmployer::NewEmployerFile);
    action(actLoad, u"actLoad"_s, u"&Load"_s, u'L', &TfrmEmployer::LoadEmployerFile);
    action(actSave, u"actSave"_s, u"&Save"_s, u'S', &TfrmEmployer::SaveEmployerFile);
    action(actRename, u"actRename"_s, u"&Rename"_s, u'R', &TfrmEmployer::RenameEmployerFile);
    action(actDelete, u"actDelete"_s, u"&Delete"_s, u'D', &TfrmEmployer::DeleteEmployerFile);
    root->addWidget(bar);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(u"<b>Employer Name</b>"_s, this));
    lblEmployerName = new QLabel(this);
    lblEmployerName->setObjectName(u"lblEmployerName"_s);
    header->addWidget(lblEmployerName, 1);
    header->addWidget(new QLabel(u"Editor Mode:"_s, this));
    rbSimple = new QRadioButton(u"Simple"_s, this);
    rbSimple->setObjectName(u"rbSimple"_s);
    rbAdvanced = new QRadioButton(u"Advanced"_s, this);
    rbAdvanced->setObjectName(u"rbAdvanced"_s);
    rbSimple->setChecked(true);
    header->addWidget(rbSimple);
    header->addWidget(rbAdvanced);
    root->addLayout(header);
    // Uses clicked rather than toggled: AssignToEditors sets these buttons when a file is loaded,
    // and that must not run ModeClicked and mark the fresh file as changed.
    connect(rbSimple, &QRadioButton::clicked, this, &TfrmEmployer::ModeClicked);
    connect(rbAdvanced, &QRadioButton::clicked, this, &TfrmEmployer::ModeClicked);

    pgcEmployer = new QTabWidget(this);
    pgcEmployer->setObjectName(u"pgcEmployer"_s);
    tabVisibleFields = BuildVisibleFieldsTab();
    tabRetirePlans = BuildRetirePlansTab();
    tabTaxation = BuildTaxationTab();
    tabPension = BuildPensionTab();
    tabSummerPay = BuildSummerPayTab();
    tabMiscellaneous = BuildMiscellaneousTab();
    root->addWidget(pgcEmployer, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    btnClose = new QPushButton(u"&Close"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    footer->addWidget(btnClose);
    root->addLayout(footer);
    // Close goes through CloseQuery just as closeEvent does, so the button and the window frame
    // cannot differ in whether they let the user leave.
    connect(btnClose, &QPushButton::clicked, this,
            [this]
            {
                if (CloseQuery())
                    SetModalResult(mrOk);
            });
}

// These boxes are the advanced mode's source for InUse. Five of them have a twin elsewhere that
// serves the simple mode; MirrorModeBoxes keeps the two equal.
QWidget* TfrmEmployer::BuildVisibleFieldsTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabVisibleFields"_s);
    auto* v = new QVBoxLayout(tab);
    auto* text = new QLabel(u"Certain Paycheck data fields (e.g. Summer Pay) of an Employer may not be relevant. To "
                            "hide fields in the Paycheck calculator (and disable them in the Employer File Editor), "
                            "uncheck the non-relevant fields below."_s,
                            tab);
    text->setWordWrap(true);
    v->addWidget(text);
    chkAddIncome = Check(tab, u"chkAddIncome"_s, u"Additional Pay"_s);
    chkSummerPay = Check(tab, u"chkSummerPay"_s, u"Summer Pay"_s);
    chkSec125 = Check(tab, u"chkSec125"_s, u"Section 125"_s);
    chkAfterTax = Check(tab, u"chkAfterTax"_s, u"After Tax Deductions"_s);
    chkTSARoth = Check(tab, u"chkTSARoth"_s, u"Primary Qualified Plan has a Roth Account"_s);
    chk457 = Check(tab, u"chk457"_s, u"Secondary (alternative) Qualified Plan"_s);
    chk457Roth = Check(tab, u"chk457Roth"_s, u"Secondary (alternative) Qualified Plan includes a Roth account"_s);
    chkPension = Check(tab, u"chkPension"_s, u" Employer Sponsored (Pre-defined) Retirement Plan "_s);
    chkFICA = Check(tab, u"chkFICA"_s, u"FICA"_s);
    chkStateTaxes = Check(tab, u"chkStateTaxes"_s, u"State Withholding Taxes"_s);
    chkLocalTaxes = Check(tab, u"chkLocalTaxes"_s, u"Local && Other Payroll Withholding Taxes"_s);
    for (QCheckBox* c : {chkAddIncome, chkSummerPay, chkSec125, chkAfterTax, chkTSARoth, chk457, chk457Roth,
                         chkPension, chkFICA, chkStateTaxes, chkLocalTaxes})
    {
        v->addWidget(c);
        ConnectChange(c);
    }
    auto* note = new QLabel(u"Roth accounts are only available if the selected qualified plan type (on the "
                            "\"Retirement Plans\" tab) is a \"403(b)\", \"TSA\" or \"401(k)\" account."_s,
                            tab);
    note->setWordWrap(true);
    v->addWidget(note);
    v->addStretch();
    pgcEmployer->addTab(tab, u"Visible Fields"_s);
    return tab;
}

// Builds both plan groups with one loop, index 0 for the primary plan and 1 for the secondary, and
// the same index is used in every control array. The suffix goes into the object names, giving for
// example "icbTSAType" and "icb457Type".
QWidget* TfrmEmployer::BuildRetirePlansTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabRetirePlans"_s);
    auto* v = new QVBoxLayout(tab);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    const QString suffix[2] = {u"TSA"_s, u"457"_s};
    for (int p = 0; p < 2; ++p)
    {
        auto* g = Group(tab, p == 0 ? u"lgPrimary"_s : u"lgSecondary"_s, p == 0 ? u"Primary"_s : u"Secondary"_s);
        auto* f = new QFormLayout(g);
        icbType[p] = Combo(g, u"icb"_s + suffix[p] + u"Type"_s);
        f->addRow(u"Qualified Plan Type"_s, icbType[p]);
        auto* customRow = new QHBoxLayout;
        icbCustomPlan[p] = Combo(g, u"icbCustom"_s + suffix[p] + u"Plan"_s);
        btnEditCustomPlan[p] = new QPushButton(u"Edit..."_s, g);
        btnEditCustomPlan[p]->setObjectName(u"btnEditCustom"_s + suffix[p] + u"Plan"_s);
        customRow->addWidget(icbCustomPlan[p], 1);
        customRow->addWidget(btnEditCustomPlan[p]);
        f->addRow(u"Custom Retirement Plan:"_s, customRow);
        icbEEMethod[p] = Combo(g, u"icbEE"_s + suffix[p] + u"Method"_s, EEMethods);
        f->addRow(u"Employee Pre-Tax Contributions Method:"_s, icbEEMethod[p]);
        f->addRow(new QLabel(u"<b>Employer Matching</b>"_s, g));
        // Matching may exceed 100 percent, so this range goes to 400, while the other percent
        // fields of the plan stop at 100.
        curMatchingPercent[p] = Percent(g, u"curMatchingPercent"_s + suffix[p], 400);
        f->addRow(u"Percent Matching"_s, curMatchingPercent[p]);
        curMaxMatchPercent[p] = Percent(g, u"curMaxMatchPercent"_s + suffix[p], 100);
        f->addRow(u"Maximum Percent Match"_s, curMaxMatchPercent[p]);
        curMaxMatchDollar[p] = Dollars(g, u"curMaxMatchDollar"_s + suffix[p]);
        f->addRow(u"Maximum Dollar per Paycheck"_s, curMaxMatchDollar[p]);
        f->addRow(new QLabel(u"<b>Employer Contributions</b>"_s, g));
        curPercent[p] = Percent(g, u"curPercent"_s + suffix[p], 100);
        f->addRow(u"Percent Contribution:"_s, curPercent[p]);
        curDollarPerPaycheck[p] = Dollars(g, u"curDollarPerPaycheck"_s + suffix[p]);
        f->addRow(u"Dollar Contribution per Paycheck:"_s, curDollarPerPaycheck[p]);
        // The simple mode hides the Visible Fields tab, so the primary plan carries its own Roth
        // box here. The secondary plan needs none, since its whole group is hidden in that mode.
        if (p == 0)
        {
            chkSimpleTSARoth = Check(g, u"chkSimpleTSARoth"_s, u"Include a Roth Account"_s);
            f->addRow(chkSimpleTSARoth);
            ConnectChange(chkSimpleTSARoth);
        }
        f->addRow(new QLabel(u"<b>Roth Contributions</b>"_s, g));
        icbRothMethod[p] = Combo(g, u"icbRoth"_s + suffix[p] + u"Method"_s, EEMethods);
        f->addRow(u"Employee Roth Contribution Method"_s, icbRothMethod[p]);
        icbRothMatching[p] = Combo(g, u"icbRothMatching"_s + suffix[p], {{u"No"_s, 0}, {u"Yes"_s, 1}});
        auto* matchingLabel =
            new QLabel(u"Matching Contributions to the Roth Account are Integrated with the Pre-Tax Account"_s, g);
        matchingLabel->setWordWrap(true);
        f->addRow(matchingLabel);
        f->addRow(QString(), icbRothMatching[p]);
        // The arrays hold different widget types, so the list is brought to QObject pointers;
        // ConnectChange then finds the real type of each one at run time.
        for (QObject* c : {static_cast<QObject*>(icbType[p]), static_cast<QObject*>(icbCustomPlan[p]),
                           static_cast<QObject*>(icbEEMethod[p]), static_cast<QObject*>(curMatchingPercent[p]),
                           static_cast<QObject*>(curMaxMatchPercent[p]), static_cast<QObject*>(curMaxMatchDollar[p]),
                           static_cast<QObject*>(curPercent[p]), static_cast<QObject*>(curDollarPerPaycheck[p]),
                           static_cast<QObject*>(icbRothMethod[p]), static_cast<QObject*>(icbRothMatching[p])})
            ConnectChange(c);
        connect(btnEditCustomPlan[p], &QPushButton::clicked, this,
                [this, p]
                {
                    // Hands the handler -1 when no custom plan is selected, so that an empty box
                    // is not taken for a plan with id 0.
                    const int id = icbCustomPlan[p]->currentIndex() < 0 ? -1 : ComboValue(icbCustomPlan[p]);
                    if (FOnEditCustomRetirePlan)
                        FOnEditCustomRetirePlan(this, id);
                    // The handler may have added, renamed or removed plans, so both lists are read
                    // again. This keeps the selected plan where it still exists.
                    RefreshCustomPlanLists();
                    UpdateRetirePlanControls();
                });
        // Stays hidden until SetOnEditCustomRetirePlan supplies a handler, since without one the
        // button would have nothing to open.
        btnEditCustomPlan[p]->hide();
        h->addWidget(g, 1);
        if (p == 1)
            lgSecondary = g;
    }
    auto* note = new QLabel(u"If the maximum percent and/or dollar values are not relevant, set the respective "
                            "value(s) to zero."_s,
                            tab);
    note->setObjectName(u"lblZeroNote"_s);
    note->setWordWrap(true);
    v->addWidget(note);
    v->addStretch();
    pgcEmployer->addTab(tab, u"Retirement Plans"_s);
    return tab;
}

// The left column holds pay periods, FICA and additional income, the right one state and local
// taxes. State and FICA controls follow the usual path through ConnectChange. The local tax
// controls have handlers of their own, because they edit an object in memory and not just a field
// that is collected on save.
QWidget* TfrmEmployer::BuildTaxationTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabTaxation"_s);
    auto* grid = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);

    auto* pay = new QFormLayout;
    spnPayPerYear = new QSpinBox(tab);
    spnPayPerYear->setObjectName(u"spnPayPerYear"_s);
    spnPayPerYear->setRange(1, 52);
    pay->addRow(u"# of Paychecks per Year:"_s, spnPayPerYear);
    icbWithholdingTable = Combo(tab, u"icbWithholdingTable"_s,
                                {{u"Weekly"_s, wtWeekly},
                                 {u"Bi-Weekly"_s, wtBiWeekly},
                                 {u"Semi-Monthly"_s, wtSemiMonthly},
                                 {u"Quad-Weekly"_s, wtQuadWeekly},
                                 {u"Monthly"_s, wtMonthly},
                                 {u"Annual"_s, wtAnnual},
                                 {u"Payroll Periods"_s, wtCustom}});
    pay->addRow(u"Withholding Tax Table:"_s, icbWithholdingTable);
    left->addLayout(pay);
    ConnectChange(spnPayPerYear);
    ConnectChange(icbWithholdingTable);
    // Schedules are refitted when the entry is finished and not at each value change. Typing 26
    // passes through 2, and cutting the schedules to two checks at that moment would lose the "F"
    // marks of all later checks. ConnectChange has already marked the file as changed by then.
    connect(spnPayPerYear, &QSpinBox::editingFinished, this,
            [this]
            {
                if (FLoading == 0)
                    UpdateCustomPaySchedule();
            });

    auto* fica = Group(tab, u"lgFICA"_s, u"FICA && Medicare"_s);
    lgFICA = fica;
    auto* ff = new QFormLayout(fica);
    auto* defaults = new QHBoxLayout;
    chkUseDefaultFICA =
        Check(fica, u"chkUseDefaultFICA"_s, u"Use the Default FICA && Medicare Rate (Configured in Setup/System/Employer)"_s);
    btnEditFICADefaults = new QPushButton(u"..."_s, fica);
    btnEditFICADefaults->setObjectName(u"btnEditFICADefaults"_s);
    btnEditFICADefaults->setMaximumWidth(30);
    defaults->addWidget(chkUseDefaultFICA, 1);
    defaults->addWidget(btnEditFICADefaults);
    ff->addRow(defaults);
    curFICA = Percent(fica, u"curFICA"_s, 20);
    ff->addRow(u"FICA:"_s, curFICA);
    curMedicare = Percent(fica, u"curMedicare"_s, 10);
    ff->addRow(u"Medicare:"_s, curMedicare);
    left->addWidget(fica);
    ConnectChange(chkUseDefaultFICA);
    ConnectChange(curFICA);
    ConnectChange(curMedicare);
    // The handler is optional; without it a click does nothing. The rates themselves are not
    // touched here.
    connect(btnEditFICADefaults, &QPushButton::clicked, this,
            [this]
            {
                if (FOnEditSetup)
                    FOnEditSetup(this, u"Employer"_s, QString());
            });

    auto* add = Group(tab, u"lgAddIncome"_s, u"Additional Income"_s);
    lgAddIncome = add;
    auto* af = new QFormLayout(add);
    chkAddIncomeRetCont = Check(add, u"chkAddIncomeRetCont"_s, u"Subject to Retirement Contributions"_s);
    chkAddIncomeFICA = Check(add, u"chkAddIncomeFICA"_s, u"Subject to FICA && Medicare"_s);
    chkAddIncomeTaxes = Check(add, u"chkAddIncomeTaxes"_s, u"Subject to Federal, State && Local Taxes"_s);
    af->addRow(chkAddIncomeRetCont);
    af->addRow(chkAddIncomeFICA);
    af->addRow(chkAddIncomeTaxes);
    curAddIncomeFed = Percent(add, u"curAddIncomeFed"_s, 100);
    curAddIncomeState = Percent(add, u"curAddIncomeState"_s, 100);
    curAddIncomeLocal = Percent(add, u"curAddIncomeLocal"_s, 100);
    af->addRow(u"Federal Tax:"_s, curAddIncomeFed);
    af->addRow(u"State Tax:"_s, curAddIncomeState);
    af->addRow(u"Local Tax:"_s, curAddIncomeLocal);
    left->addWidget(add);
    for (QObject* c : {static_cast<QObject*>(chkAddIncomeRetCont), static_cast<QObject*>(chkAddIncomeFICA),
                       static_cast<QObject*>(chkAddIncomeTaxes), static_cast<QObject*>(curAddIncomeFed),
                       static_cast<QObject*>(curAddIncomeState), static_cast<QObject*>(curAddIncomeLocal)})
        ConnectChange(c);
    left->addStretch();

    auto* state = Group(tab, u"lgState"_s, u"State Withholding Taxes"_s);
    lgState = state;
    auto* sf = new QFormLayout(state);
    chkSimpleStateTaxes = Check(state, u"chkSimpleStateTaxes"_s, u"Include State Withholding Taxes"_s);
    sf->addRow(chkSimpleStateTaxes);
    icbStateTable = Combo(state, u"icbStateTable"_s);
    sf->addRow(u"State Withholding Tax Table:"_s, icbStateTable);
    chkRoundState = Check(state, u"chkRoundState"_s, u"Round State Taxes to Nearest Dollar"_s);
    sf->addRow(chkRoundState);
    sf->addRow(new QLabel(u"State Taxes Calculated After Subtracting..."_s, state));
    chkStateAfter125 = Check(state, u"chkStateAfter125"_s, u"Section 125"_s);
    // The captions of these plan boxes start empty because they show the names of the selected
    // plans. UpdateTaxEditorControls fills them in, so they follow a change of plan type.
    chkStateAfterTSA = Check(state, u"chkStateAfterTSA"_s, QString());
    chkStateAfter457 = Check(state, u"chkStateAfter457"_s, QString());
    chkStateAfterPension = Check(state, u"chkStateAfterPension"_s, u"Pension Plan"_s);
    auto* after = new QHBoxLayout;
    for (QCheckBox* c : {chkStateAfter125, chkStateAfterTSA, chkStateAfter457, chkStateAfterPension})
        after->addWidget(c);
    sf->addRow(after);
    right->addWidget(state);
    for (QObject* c : {static_cast<QObject*>(chkSimpleStateTaxes), static_cast<QObject*>(icbStateTable),
                       static_cast<QObject*>(chkRoundState), static_cast<QObject*>(chkStateAfter125),
                       static_cast<QObject*>(chkStateAfterTSA), static_cast<QObject*>(chkStateAfter457),
                       static_cast<QObject*>(chkStateAfterPension)})
        ConnectChange(c);

    auto* local = Group(tab, u"lgLocal"_s, u"Local Taxes"_s);
    lgLocal = local;
    auto* lf = new QFormLayout(local);
    chkSimpleLocalTaxes = Check(local, u"chkSimpleLocalTaxes"_s, u"Include Local Withholding Taxes"_s);
    lf->addRow(chkSimpleLocalTaxes);
    ConnectChange(chkSimpleLocalTaxes);
    // This layout is the second row of the form, after the simple mode's check box.
    // UpdateTaxEditorControls finds its label by that row number, so a row added above it would
    // have to be matched there.
    auto* count = new QHBoxLayout;
    spnLocalTaxCount = new QSpinBox(local);
    spnLocalTaxCount->setObjectName(u"spnLocalTaxCount"_s);
    spnLocalTaxCount->setRange(0, MaxLocalTaxes);
    cbxLocalTax = Combo(local, u"cbxLocalTax"_s);
    btnAddLocalTax = new QPushButton(u"Add"_s, local);
    btnAddLocalTax->setObjectName(u"btnAddLocalTax"_s);
    btnDeleteLocalTax = new QPushButton(u"Delete"_s, local);
    btnDeleteLocalTax->setObjectName(u"btnDeleteLocalTax"_s);
    count->addWidget(spnLocalTaxCount);
    count->addWidget(cbxLocalTax, 1);
    count->addWidget(btnAddLocalTax);
    count->addWidget(btnDeleteLocalTax);
    lf->addRow(u"Number of Local Taxes:"_s, count);
    edtLocalTaxName = new QLineEdit(local);
    edtLocalTaxName->setObjectName(u"edtLocalTaxName"_s);
    // The same 20 is used when the editingFinished handler below builds a unique name; the two
    // limits must stay equal or a suffix could be cut off.
    edtLocalTaxName->setMaxLength(20);
    lf->addRow(u"Name (Max. 20 Characters)"_s, edtLocalTaxName);
    icbLocalTaxMethod = Combo(local, u"icbLocalTaxMethod"_s, LocalTaxMethods);
    lf->addRow(u"Method of Taxation:"_s, icbLocalTaxMethod);
    curLocalTaxValue = new QDoubleSpinBox(local);
    curLocalTaxValue->setObjectName(u"curLocalTaxValue"_s);
    // A starting format only: prefix, suffix and decimals change with the method in
    // UpdateTaxEditorControls.
    curLocalTaxValue->setDecimals(4);
    curLocalTaxValue->setRange(0, 9999.99);
    lf->addRow(u"Default Local Tax:"_s, curLocalTaxValue);
    chkLocalPrompt = Check(local, u"chkLocalPrompt"_s, u"Prompt User for Value"_s);
    lf->addRow(chkLocalPrompt);
    edtLocalPrompt = new QLineEdit(local);
    edtLocalPrompt->setObjectName(u"edtLocalPrompt"_s);
    lf->addRow(u"Prompt:"_s, edtLocalPrompt);
    chkLocalRound = Check(local, u"chkLocalRound"_s, u"Round Taxes to Nearest Dollar Value"_s);
    lf->addRow(chkLocalRound);
    chkLocalInState = Check(local, u"chkLocalInState"_s, u"Include Local Tax in State Tax Value"_s);
    lf->addRow(chkLocalInState);
    lf->addRow(new QLabel(u"Local Tax Calculated After Subtracting..."_s, local));
    chkLocalAfter125 = Check(local, u"chkLocalAfter125"_s, u"Section 125"_s);
    chkLocalAfterTSA = Check(local, u"chkLocalAfterTSA"_s, QString());
    chkLocalAfter457 = Check(local, u"chkLocalAfter457"_s, QString());
    chkLocalAfterPension = Check(local, u"chkLocalAfterPension"_s, u"Pension Plan"_s);
    auto* lafter = new QHBoxLayout;
    for (QCheckBox* c : {chkLocalAfter125, chkLocalAfterTSA, chkLocalAfter457, chkLocalAfterPension})
        lafter->addWidget(c);
    lf->addRow(lafter);
    right->addWidget(local);
    right->addStretch();

    // Every edit of the local tax editors goes to the active tax at once.
    const auto localEdited = [this]
    {
        // valueChanged also fires when LocalTaxToEditors fills the value box. Without this test
        // the editors, only partly filled at that point, would be written back over the tax being
        // shown.
        if (FLoading > 0)
            return;
        EditorsToLocalTax();
        DataChanged();
        // Runs after the tax is updated, because a new method changes which editors are enabled
        // and whether the value reads as dollars or percent.
        UpdateTaxEditorControls();
    };
    for (QCheckBox* c : {chkLocalPrompt, chkLocalRound, chkLocalInState, chkLocalAfter125, chkLocalAfterTSA,
                         chkLocalAfter457, chkLocalAfterPension})
        connect(c, &QCheckBox::clicked, this, localEdited);
    connect(icbLocalTaxMethod, &QComboBox::activated, this, localEdited);
    connect(curLocalTaxValue, &QDoubleSpinBox::valueChanged, this, localEdited);
    connect(edtLocalPrompt, &QLineEdit::textEdited, this, localEdited);
    // The name has its own handler, run when the entry is finished, because checking for
    // duplicates at each key would change the text under the user's hands. EditorsToLocalTax
    // leaves the name alone for the same reason.
    connect(edtLocalTaxName, &QLineEdit::editingFinished, this,
            [this]
            {
                if (FLoading > 0 || !ActiveLocalTax())
                    return;
                TEmployerLocalTax* tax = ActiveLocalTax();
                const QString old = tax->TaxName();
                QString name = edtLocalTaxName->text().trimmed();
                // editingFinished also fires when the focus merely leaves the box, so an identical
                // name ends here without marking the file. A change of letter case alone is not
                // identical and goes on.
                if (name.compare(old, Qt::CaseInsensitive) == 0 && name == old)
                    return;
                // Unique among the employer's other local taxes, cut so that
                // the suffix keeps it within 20 characters.
                const QString base = name;
                // Tries the name itself, then "City_2", "City_3" and so on for a base of "City".
                // Names are compared without regard to case and the edited tax is skipped, so it
                // does not collide with itself. A base of 20 letters keeps 18 of them before "_2".
                // With at most nine taxes there are at most eight others, so a free name turns up
                // by "_9" at the latest.
                for (int n = 2;; ++n)
                {
                    bool taken = false;
                    if (IsAdvanced())
                        for (int i = 0; i < FLocalTaxes->Count(); ++i)
                            if ((*FLocalTaxes)[i] != tax &&
                                (*FLocalTaxes)[i]->TaxName().compare(name, Qt::CaseInsensitive) == 0)
                                taken = true;
                    if (!taken)
                        break;
                    const QString suffix = u"_"_s + QString::number(n);
                    name = base.left(20 - suffix.length()).trimmed() + suffix;
                }
                ++FLoading;
                edtLocalTaxName->setText(name);
                // A prompt that still equals the old name was not written separately, so it
                // follows the new name. A prompt with a different text stays as it is.
                if (tax->TaxPrompt() == old)
                {
                    tax->SetTaxPrompt(name);
                    edtLocalPrompt->setText(name);
                }
                --FLoading;
                tax->SetTaxName(name);
                // The list shows the tax names, so it is built again with the same position
                // selected. The simple mode has no list on screen and needs no rebuild.
                if (IsAdvanced())
                    RebuildLocalTaxList(cbxLocalTax->currentIndex());
                DataChanged();
            });
    // Fires for the user's choice only. Code that changes the selection goes through
    // RebuildLocalTaxList, which loads the editors itself. Choosing another tax changes no data,
    // so the file is not marked.
    connect(cbxLocalTax, &QComboBox::activated, this,
            [this]
            {
                LocalTaxToEditors();
                UpdateTaxEditorControls();
            });
    connect(btnAddLocalTax, &QPushButton::clicked, this,
            [this]
            {
                // Goes through SetLocalTaxCount so that the cap and the naming of new taxes stay
                // in one place. The new tax is at the end of the list, hence the selection of
                // Count() - 1 afterwards.
                SetLocalTaxCount(FLocalTaxes->Count() + 1);
                RebuildLocalTaxList(FLocalTaxes->Count() - 1);
                DataChanged();
                UpdateControls();
            });
    connect(btnDeleteLocalTax, &QPushButton::clicked, this,
            [this]
            {
                const int at = cbxLocalTax->currentIndex();
                if (at < 0 || at >= FLocalTaxes->Count())
                    return;
                FLocalTaxes->Delete(at);
                // Selects the tax that moved into the freed position, or the new last one.
                // Deleting index 2 of three taxes selects index 1. Deleting the sole tax gives -1
                // with an empty list, and RebuildLocalTaxList then selects nothing.
                RebuildLocalTaxList(qMin(at, FLocalTaxes->Count() - 1));
                DataChanged();
                UpdateControls();
            });
    connect(spnLocalTaxCount, &QSpinBox::valueChanged, this,
            [this](int aCount)
            {
                // RebuildLocalTaxList writes the count into this box while FLoading is raised. The
                // test keeps that from coming back here as a second request to change the list.
                if (FLoading > 0)
                    return;
                SetLocalTaxCount(aCount);
                RebuildLocalTaxList(cbxLocalTax->currentIndex());
                DataChanged();
                UpdateControls();
            });
    pgcEmployer->addTab(tab, u"Taxation"_s);
    return tab;
}

QWidget* TfrmEmployer::BuildPensionTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabPension"_s);
    auto* f = new QFormLayout(tab);
    // Narrow values keep their own width instead of the tab's.
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The method decides which amounts can be edited: UpdateRetirePlanControls enables the dollar
    // box, the percent box, both, or neither. AssignFromEditors uses cmNone as the highest
    // accepted value when it turns the selected id back into a method.
    icbPensionPlanMethod = Combo(tab, u"icbPensionPlanMethod"_s,
                                 {{u"Percent of Pay"_s, cmPercent},
                                  {u"Dollar per Paycheck"_s, cmDollar},
                                  {u"Specific Dollar, then Percent"_s, cmDollarAndPercent},
                                  {u"Retirement Plan"_s, cmPensionPlan},
                                  {u"None"_s, cmNone}});
    f->addRow(u"Contributions Base On:"_s, icbPensionPlanMethod);
    edtPensionPlanPrompt = new QLineEdit(tab);
    edtPensionPlanPrompt->setObjectName(u"edtPensionPlanPrompt"_s);
    edtPensionPlanPrompt->setMinimumWidth(320);
    f->addRow(u"Prompt:"_s, edtPensionPlanPrompt);
    curPensionDollar = Dollars(tab, u"curPensionDollar"_s, 999999);
    f->addRow(u"Dollar Contribution:"_s, curPensionDollar);
    curPensionPercent = Percent(tab, u"curPensionPercent"_s, 100);
    f->addRow(u"Percent Contribution:"_s, curPensionPercent);
    chkPensionOverride = Check(tab, u"chkPensionOverride"_s, u"Prompt for Value in Main Paycheck Data Entry"_s);
    f->addRow(chkPensionOverride);
    for (QObject* c : {static_cast<QObject*>(icbPensionPlanMethod), static_cast<QObject*>(edtPensionPlanPrompt),
                       static_cast<QObject*>(curPensionDollar), static_cast<QObject*>(curPensionPercent),
                       static_cast<QObject*>(chkPensionOverride)})
        ConnectChange(c);
    pgcEmployer->addTab(tab, u"Employer Sponsored Retirement Plan"_s);
    return tab;
}

// The two groups of boxes are arrays whose positions carry the meaning. AssignToEditors,
// AssignFromEditors and UpdateSummerPayControls address them by number, so a box cannot move here
// without the same move there.
QWidget* TfrmEmployer::BuildSummerPayTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabSummerPay"_s);
    auto* v = new QVBoxLayout(tab);
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    spnSPChecks = new QSpinBox(tab);
    spnSPChecks->setObjectName(u"spnSPChecks"_s);
    spnSPChecks->setRange(1, 52);
    f->addRow(u"Number of Summer Pay Checks"_s, spnSPChecks);
    spnSPAfterCheck = new QSpinBox(tab);
    spnSPAfterCheck->setObjectName(u"spnSPAfterCheck"_s);
    spnSPAfterCheck->setRange(0, 52);
    f->addRow(u"Summer Pay Paid After Check #:"_s, spnSPAfterCheck);
    icbSPMethod = Combo(tab, u"icbSPMethod"_s, {{u"% of Paycheck"_s, spsmPercent}, {u"Constant $"_s, spsmDollar}});
    f->addRow(u"Method of Subtracting Summer Pay:"_s, icbSPMethod);
    // Gets no range or format here; UpdateSummerPayControls sets both from the chosen method.
    curSPValue = new QDoubleSpinBox(tab);
    curSPValue->setObjectName(u"curSPValue"_s);
    f->addRow(u"Amount Subtracted from Paycheck:"_s, curSPValue);
    chkSPAddIncome = Check(tab, u"chkSPAddIncome"_s, u"Additional Income Subject to Summer Pay"_s);
    f->addRow(chkSPAddIncome);
    v->addLayout(f);
    auto* withheld = Group(tab, u"lgSPWithheld"_s, u"Items Withheld from Summer Paychecks"_s);
    auto* wh = new QHBoxLayout(withheld);
    // The two empty names are the positions of the primary and secondary plan;
    // UpdateSummerPayControls puts the plan names there.
    const QString withheldNames[4] = {u"125"_s, QString(), QString(), u"Pre-Tax Retirement"_s};
    for (int i = 0; i < 4; ++i)
    {
        chkSPWithhold[i] = Check(withheld, u"chkSPWithhold"_s + QString::number(i), withheldNames[i]);
        wh->addWidget(chkSPWithhold[i]);
        ConnectChange(chkSPWithhold[i]);
    }
    v->addWidget(withheld);
    auto* chain = Group(tab, u"lgSPCalcAfter"_s, u"Summer Pay Subtracted && Calculated After..."_s);
    auto* ch = new QGridLayout(chain);
    // The order must match SummerChainLevels and the list of CalcAfter values in AssignToEditors.
    // Positions 2 and 3 belong to the two plans and get their captions later.
    const QString chainNames[8] = {u"125"_s,          u"FICA && Medicare"_s,       QString(),
                                   QString(),         u"Pre-Tax Retirement"_s,    u"Federal && State Taxes"_s,
                                   u"Local Taxes"_s,  u"After-Tax Deductions"_s};
    for (int i = 0; i < 8; ++i)
    {
        chkSPCalcAfter[i] = Check(chain, u"chkSPCalcAfter"_s + QString::number(i), chainNames[i]);
        // Four boxes to a row: box 5, for example, lands in row 1, column 1.
        ch->addWidget(chkSPCalcAfter[i], i / 4, i % 4);
        connect(chkSPCalcAfter[i], &QCheckBox::clicked, this,
                [this, i](bool aChecked)
                {
                    if (FLoading > 0)
                        return;
                    // Checking a box checks every box of a lower level;
                    // unchecking one unchecks every box of a higher level.
                    ++FLoading;
                    // Example: checking box 2, level 3, also checks boxes 0 and 1 of levels 1 and
                    // 2, but leaves boxes 3 and 4 alone, as they share its level. Unchecking box
                    // 1, level 2, clears boxes 2 to 7 and leaves box 0. As clicked does not fire
                    // for setChecked, the other boxes do not start rounds of their own.
                    for (int j = 0; j < 8; ++j)
                    {
                        if (aChecked && SummerChainLevels[j] < SummerChainLevels[i])
                            chkSPCalcAfter[j]->setChecked(true);
                        if (!aChecked && SummerChainLevels[j] > SummerChainLevels[i])
                            chkSPCalcAfter[j]->setChecked(false);
                    }
                    --FLoading;
                    DataChanged();
                });
    }
    v->addWidget(chain);
    v->addStretch();
    for (QObject* c : {static_cast<QObject*>(spnSPChecks), static_cast<QObject*>(spnSPAfterCheck),
                       static_cast<QObject*>(curSPValue), static_cast<QObject*>(chkSPAddIncome)})
        ConnectChange(c);
    // Not connected through ConnectChange, because a new method just needs the summer pay controls
    // refreshed. That refresh may reset the amount while FLoading is raised, so the file is marked
    // explicitly afterwards.
    connect(icbSPMethod, &QComboBox::activated, this,
            [this]
            {
                if (FLoading > 0)
                    return;
                UpdateSummerPayControls();
                DataChanged();
            });
    pgcEmployer->addTab(tab, u"Summer Pay"_s);
    return tab;
}

// Mixes groups for both modes: the visible calculation fields appear in the simple mode, schedules
// and contact data in the advanced one, and raises in both. UpdateMiscellaneous switches them.
QWidget* TfrmEmployer::BuildMiscellaneousTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(u"tabMiscellaneous"_s);
    auto* v = new QVBoxLayout(tab);
    auto* simple = Group(tab, u"lgSimpleFields"_s, u"Visible Calculation Fields"_s);
    lgSimpleFields = simple;
    auto* sv = new QVBoxLayout(simple);
    chkSimpleSec125 = Check(simple, u"chkSimpleSec125"_s, u"Section 125 (Cafeteria)"_s);
    chkSimpleAfterTax = Check(simple, u"chkSimpleAfterTax"_s, u"After-Tax Deductions"_s);
    sv->addWidget(chkSimpleSec125);
    sv->addWidget(chkSimpleAfterTax);
    ConnectChange(chkSimpleSec125);
    ConnectChange(chkSimpleAfterTax);
    v->addWidget(simple);

    auto* schedules = Group(tab, u"lgSchedules"_s, u"Paycheck Schedules"_s);
    lgSchedules = schedules;
    auto* sg = new QGridLayout(schedules);
    // The row number is also the index into FSchedules and the argument of EditPaySchedule:
    // additional income, Section 125, primary plan, secondary plan, pension.
    for (int i = 0; i < 5; ++i)
    {
        lblScheduleCount[i] = new QLabel(schedules);
        lblScheduleCount[i]->setObjectName(u"lblScheduleCount"_s + QString::number(i));
        btnSchedule[i] = new QPushButton(u"Edit..."_s, schedules);
        btnSchedule[i]->setObjectName(u"btnSchedule"_s + QString::number(i));
        btnSchedule[i]->setMaximumWidth(90);
        // This caption label has no member of its own. UpdateSchedule fetches it from row i,
        // column 0 of the grid and casts it to QLabel, so that cell must keep holding one.
        sg->addWidget(new QLabel(schedules), i, 0);
        sg->addWidget(lblScheduleCount[i], i, 1);
        sg->addWidget(btnSchedule[i], i, 2);
        connect(btnSchedule[i], &QPushButton::clicked, this, [this, i] { EditPaySchedule(i); });
    }
    sg->setColumnStretch(3, 1);
    v->addWidget(schedules);

    auto* raises = Group(tab, u"lgRaises"_s, u"Raises"_s);
    auto* rf = new QFormLayout(raises);
    rf->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    curRaisePercent = Percent(raises, u"curRaisePercent"_s, 9.9999);
    rf->addRow(u"Salary Increase (%):"_s, curRaisePercent);
    spnRaiseCheckNo = new QSpinBox(raises);
    spnRaiseCheckNo->setObjectName(u"spnRaiseCheckNo"_s);
    // Only the widest range; UpdateMiscellaneous lowers the upper end to the number of paychecks
    // per year.
    spnRaiseCheckNo->setRange(1, 99);
    spnRaiseCheckNo->setMaximumWidth(90);
    curRaisePercent->setMaximumWidth(120);
    rf->addRow(u"Typical Check Number During Calendar Year for Salary Increase:"_s, spnRaiseCheckNo);
    v->addWidget(raises);
    ConnectChange(curRaisePercent);
    ConnectChange(spnRaiseCheckNo);

    auto* contact = Group(tab, u"lgContact"_s, u"Contact Information"_s);
    auto* cf = new QFormLayout(contact);
    memAddress = new QPlainTextEdit(contact);
    memAddress->setObjectName(u"memAddress"_s);
    memAddress->setMaximumHeight(48);
    cf->addRow(u"Address:"_s, memAddress);
    edtCity = new QLineEdit(contact);
    edtCity->setObjectName(u"edtCity"_s);
    cf->addRow(u"City:"_s, edtCity);
    edtState = new QLineEdit(contact);
    edtState->setObjectName(u"edtState"_s);
    edtZip = new QLineEdit(contact);
    edtZip->setObjectName(u"edtZip"_s);
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(edtState);
    stateZip->addWidget(new QLabel(u"Zip Code:"_s, contact));
    stateZip->addWidget(edtZip);
    cf->addRow(u"State:"_s, stateZip);
    edtContactName = new QLineEdit(contact);
    edtContactName->setObjectName(u"edtContactName"_s);
    cf->addRow(u"Contact Name:"_s, edtContactName);
    edtPhone = new QLineEdit(contact);
    edtPhone->setObjectName(u"edtPhone"_s);
    edtPhoneExt = new QLineEdit(contact);
    edtPhoneExt->setObjectName(u"edtPhoneExt"_s);
    auto* phone = new QHBoxLayout;
    phone->addWidget(edtPhone, 2);
    phone->addWidget(new QLabel(u"Extension:"_s, contact));
    phone->addWidget(edtPhoneExt, 1);
    cf->addRow(u"Phone Number:"_s, phone);
    memNotes = new QPlainTextEdit(contact);
    memNotes->setObjectName(u"memNotes"_s);
    memNotes->setMaximumHeight(48);
    cf->addRow(u"Notes:"_s, memNotes);
    v->addWidget(contact);
    v->addStretch();
    for (QObject* c : {static_cast<QObject*>(memAddress), static_cast<QObject*>(edtCity),
                       static_cast<QObject*>(edtState), static_cast<QObject*>(edtZip),
                       static_cast<QObject*>(edtContactName), static_cast<QObject*>(edtPhone),
                       static_cast<QObject*>(edtPhoneExt), static_cast<QObject*>(memNotes)})
        ConnectChange(c);
    pgcEmployer->addTab(tab, u"Miscellaneous"_s);
    return tab;
}

// ---------------------------------------------------------------- choices

void TfrmEmployer::ConfigControls()
{
    // Fills the lists whose content is not fixed in code. The counter is raised so that changing
    // the boxes is not taken for an edit.
    ++FLoading;
    for (int p = 0; p < 2; ++p)
    {
        icbType[p]->clear();
        const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
        // Leaves out fund types that may not serve as an employer's account. A file that stores
        // such a type therefore shows an empty box.
        for (int i = 0; i < classes.Count(); ++i)
            if (classes[i]->AllowedAsERAct())
                icbType[p]->addItem(classes[i]->FundName(), classes[i]->ID());
    }
    RefreshCustomPlanLists();
    icbStateTable->clear();
    QList<QPair<QString, int>> states = FStateTables ? FStateTables() : VisibleStateTableItems();
    // The source delivers its own order; the box lists the states by name. Selection goes by table
    // id, so the sorting does not affect what is stored.
    std::sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& s : states)
        icbStateTable->addItem(s.first, s.second);
    --FLoading;
}

// Called at construction and again after the custom plan editor was open, so it must keep what is
// selected. Both boxes get the same list, sorted by name.
void TfrmEmployer::RefreshCustomPlanLists()
{
    ++FLoading;
    TdmCustomPensionPlans plans(FDB, [] { return 0; });
    QList<QPair<QString, int>> list = plans.GetPlanList(true);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (QComboBox* box : icbCustomPlan)
    {
        // The id is remembered across clear(). If that plan is gone, or nothing was selected (-1),
        // SetComboValue finds no match and the box stays empty; AssignFromEditors then stores plan
        // id 0.
        const int kept = ComboValue(box, -1);
        box->clear();
        for (const auto& item : list)
            box->addItem(item.first, item.second);
        SetComboValue(box, kept);
    }
    --FLoading;
}

// Picks the signal by the control's type. Check boxes and combo boxes report user actions only and
// also run UpdateControls, since they can change what is available. Spin boxes and text fields
// just mark the file, and as valueChanged and textChanged also fire for changes made by code, the
// FLoading test is essential for them. A control of another type is left unconnected without
// notice.
void TfrmEmployer::ConnectChange(QObject* aControl)
{
    const auto changed = [this]
    {
        if (FLoading > 0)
            return;
        DataChanged();
        UpdateControls();
    };
    if (auto* c = qobject_cast<QCheckBox*>(aControl))
        connect(c, &QCheckBox::clicked, this, changed);
    else if (auto* c = qobject_cast<QComboBox*>(aControl))
        connect(c, &QComboBox::activated, this, changed);
    else if (auto* c = qobject_cast<QDoubleSpinBox*>(aControl))
        connect(c, &QDoubleSpinBox::valueChanged, this, [this] { if (FLoading == 0) DataChanged(); });
    else if (auto* c = qobject_cast<QSpinBox*>(aControl))
        connect(c, &QSpinBox::valueChanged, this, [this] { if (FLoading == 0) DataChanged(); });
    else if (auto* c = qobject_cast<QLineEdit*>(aControl))
        connect(c, &QLineEdit::textEdited, this, [this] { if (FLoading == 0) DataChanged(); });
    else if (auto* c = qobject_cast<QPlainTextEdit*>(aControl))
        connect(c, &QPlainTextEdit::textChanged, this, [this] { if (FLoading == 0) DataChanged(); });
}

// ---------------------------------------------------------------- in use

bool TfrmEmployer::IsAdvanced() const
{
    return !rbSimple->isChecked();
}

QString TfrmEmployer::EmployerName() const
{
    return lblEmployerName->text();
}

// no
TEmployerInUse TfrmEmployer::InUse() const
{
    // Reads the boxes of the current mode. Additional income, secondary plan, pension and FICA
    // have no simple twin and are read from the advanced tab in both modes. Summer pay and the
    // secondary Roth account count as unused in the simple mode, and the latter also needs the
    // secondary plan itself.
    const bool adv = IsAdvanced();
    TEmployerInUse r;
    r.AddIncome = chkAddIncome->isChecked();
    r.SummerPay = adv && chkSummerPay->isChecked();
    r.Sec125 = adv ? chkSec125->isChecked() : chkSimpleSec125->isChecked();
    r.AfterTax = adv ? chkAfterTax->isChecked() : chkSimpleAfterTax->isChecked();
    r.PrimaryRoth = adv ? chkTSARoth->isChecked() : chkSimpleTSARoth->isChecked();
    r.Secondary = chk457->isChecked();
    r.SecondaryRoth = adv && chk457->isChecked() && chk457Roth->isChecked();
    r.Pension = chkPension->isChecked();
    r.FICA = chkFICA->isChecked();
    r.StateTaxes = adv ? chkStateTaxes->isChecked() : chkSimpleStateTaxes->isChecked();
    r.LocalTaxes = adv ? chkLocalTaxes->isChecked() : chkSimpleLocalTaxes->isChecked();
    return r;
}

// Writes both boxes of a pair, so the answer of InUse for those fields does not depend on the mode
// that is set before or after.
void TfrmEmployer::SetInUse(const TEmployerInUse& aInUse)
{
    ++FLoading;
    chkAddIncome->setChecked(aInUse.AddIncome);
    chkSummerPay->setChecked(aInUse.SummerPay);
    chkSec125->setChecked(aInUse.Sec125);
    chkSimpleSec125->setChecked(aInUse.Sec125);
    chkAfterTax->setChecked(aInUse.AfterTax);
    chkSimpleAfterTax->setChecked(aInUse.AfterTax);
    chkTSARoth->setChecked(aInUse.PrimaryRoth);
    chkSimpleTSARoth->setChecked(aInUse.PrimaryRoth);
    chk457->setChecked(aInUse.Secondary);
    chk457Roth->setChecked(aInUse.SecondaryRoth);
    chkPension->setChecked(aInUse.Pension);
    chkFICA->setChecked(aInUse.FICA);
    chkStateTaxes->setChecked(aInUse.StateTaxes);
    chkSimpleStateTaxes->setChecked(aInUse.StateTaxes);
    chkLocalTaxes->setChecked(aInUse.LocalTaxes);
    chkSimpleLocalTaxes->setChecked(aInUse.LocalTaxes);
    --FLoading;
}

// Copies from the current mode's box to its twin. Because this follows each change and each load,
// the pairs are equal at the moment the user switches modes, and the new mode starts with the same
// choices. Without it, settings made in one mode would jump back on switching.
void TfrmEmployer::MirrorModeBoxes()
{
    ++FLoading;
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {{chkStateTaxes, chkSimpleStateTaxes},
                                                        {chkLocalTaxes, chkSimpleLocalTaxes},
                                                        {chkTSARoth, chkSimpleTSARoth},
                                                        {chkSec125, chkSimpleSec125},
                                                        {chkAfterTax, chkSimpleAfterTax}};
    for (const auto& [advanced, simple] : pairs)
        if (IsAdvanced())
            simple->setChecked(advanced->isChecked());
        else
            advanced->setChecked(simple->isChecked());
    --FLoading;
}

// Does not test FLoading itself; handlers that can be triggered by code must do so before calling.
// The boxes are mirrored here because this is the one place that edits pass through.
void TfrmEmployer::DataChanged()
{
    FDataChanged = true;
    UpdateHeaderButtons();
    MirrorModeBoxes();
}

// ---------------------------------------------------------------- load and save

void TfrmEmployer::SetEmployerID(int aID)
{
    // The result is kept apart from FEmployerID, which follows whatever file is loaded later.
    // DeleteEmployerFile uses both to work out which files to hide.
    FActiveEmployerID = ChooseEditorEmployerID(*FDM, aID, *FERSetup);
    LoadEmployer(FActiveEmployerID);
}

// The requested id may be replaced by EmployerIDToLoad, so the settings remember the id that was
// actually read. The changed flag is cleared after the editors are filled, and UpdateControls runs
// once the counter is back down, so that Save is disabled for the fresh file. Unsaved edits are
// overwritten without a question; the commands that call this ask first with CheckForChanges.
void TfrmEmployer::LoadEmployer(int aID)
{
    ++FLoading;
    TEmployer er;
    const int id = EmployerIDToLoad(aID, *FERSetup);
    FDM->LoadEmployer(id, er);
    FERSetup->SetLastERFile(id);
    AssignToEditors(er);
    pgcEmployer->setCurrentIndex(0);
    FDataChanged = false;
    --FLoading;
    UpdateControls();
}

void TfrmEmployer::AssignToEditors(const TEmployer& aER)
{
    ++FLoading;
    // The record as loaded, with all that no editor shows. AssignFromEditors starts from it, and
    // without it those values would be lost on saving.
    FKept->Assign(aER);
    FEmployerID = aER.EmployerID();
    lblEmployerName->setText(aER.EmployerName());
    // Qt ignores unchecking the checked button of an exclusive pair, so changing to advanced takes
    // effect through the next line. The mode is set this early because RebuildLocalTaxList and
    // UpdateSummerPayControls below depend on it.
    rbSimple->setChecked(aER.EditorMode() == eemSimple);
    rbAdvanced->setChecked(aER.EditorMode() == eemAdvanced);
    SetInUse(ReadEmployerInUse(aER));
    for (int p = 0; p < 2; ++p)
    {
        const TERRetSysContrib& plan = aER.GetAct(p == 0 ? eptTSA : ept457);
        // A stored id that is not in the list leaves the box empty; this holds for all the combo
        // boxes filled here.
        SetComboValue(icbType[p], plan.FundTypeID());
        SetComboValue(icbCustomPlan[p], plan.CustomPlanID());
        SetComboValue(icbEEMethod[p], plan.EEMethodID());
        curMatchingPercent[p]->setValue(plan.MatchingPercent());
        curMaxMatchPercent[p]->setValue(plan.MaxMatchPercent());
        curMaxMatchDollar[p]->setValue(plan.MaxMatchDollar());
        curPercent[p]->setValue(plan.Percent());
        curDollarPerPaycheck[p]->setValue(plan.DollarPerPaycheck());
        SetComboValue(icbRothMethod[p], plan.RothContribMethodID());
        SetComboValue(icbRothMatching[p], plan.ERMatchesRothContrib() ? 1 : 0);
    }
    SetComboValue(icbPensionPlanMethod, aER.PensionContribMethod());
    edtPensionPlanPrompt->setText(aER.PensionPlanPrompt());
    curPensionDollar->setValue(aER.PensionPlanDollar());
    curPensionPercent->setValue(aER.PensionPlanPercent());
    chkPensionOverride->setChecked(aER.PensionValueOverride());

    spnPayPerYear->setValue(aER.PayPerYear());
    SetComboValue(icbWithholdingTable, aER.WithholdingTable());
    chkUseDefaultFICA->setChecked(aER.UseDefaultFICAMedicareRates());
    curFICA->setValue(aER.FICARate());
    curMedicare->setValue(aER.MedicareRate());
    chkAddIncomeRetCont->setChecked(aER.AddIncomeSubjectToRetCont());
    chkAddIncomeFICA->setChecked(aER.AddIncomeSubjectToFICA());
    chkAddIncomeTaxes->setChecked(aER.AddIncomeSubjectToTaxes());
    curAddIncomeFed->setValue(aER.AddIncomeFederalTaxRate());
    curAddIncomeState->setValue(aER.AddIncomeStateTaxRate());
    curAddIncomeLocal->setValue(aER.AddIncomeLocalTaxRate());
    SetComboValue(icbStateTable, aER.StateTaxTableID());
    chkRoundState->setChecked(aER.RoundStateTaxes());
    chkStateAfter125->setChecked(aER.StateCalcAfter125());
    chkStateAfterTSA->setChecked(aER.StateCalcAfterTSA());
    chkStateAfter457->setChecked(aER.StateCalcAfter457());
    chkStateAfterPension->setChecked(aER.StateCalcAfterPension());

    // The list is a copy, so edits do not touch aER or FKept until the file is saved. Taxes beyond
    // the ninth are dropped from the end, in line with the range of the spin box.
    FLocalTaxes->Assign(aER.LocalTaxes());
    while (FLocalTaxes->Count() > MaxLocalTaxes)
        FLocalTaxes->Delete(FLocalTaxes->Count() - 1);
    if (aER.LocalTaxes().Count() > 0)
        FSimpleLocalTax->Assign(*aER.LocalTaxes()[0]);
    else
        FSimpleLocalTax->SetTaxName(u"Local Tax"_s);
    spnLocalTaxCount->setValue(FLocalTaxes->Count());
    // Needed even when the number of taxes did not change, since the names and the editors belong
    // to the previous file.
    RebuildLocalTaxList(0);

    const TSummerPay& sp = aER.SummerPay();
    spnSPChecks->setValue(sp.NumberOfChecks());       // pulled into 1..52
    spnSPAfterCheck->setValue(sp.AfterCheckNo());     // pulled into 0..52
    SetComboValue(icbSPMethod, sp.Method());
    // Must come between the method and the value, because the method sets the range of curSPValue.
    // Loading $250 while the box still had the percent range of 0 to 50 would leave 50 in it.
    UpdateSummerPayControls();
    curSPValue->setValue(sp.SubtractValue());
    chkSPAddIncome->setChecked(sp.AddIncomeSubToSummerPay());
    const bool withheld[4] = {sp.Withhold125(), sp.WithholdTSA(), sp.Withhold457(), sp.WithholdPension()};
    for (int i = 0; i < 4; ++i)
        chkSPWithhold[i]->setChecked(withheld[i]);
    // Same order as the chkSPCalcAfter boxes.
    const bool after[8] = {sp.CalcAfter125(),          sp.CalcAfterFICAMedicare(), sp.CalcAfterTSA(),
                           sp.CalcAfter457(),          sp.CalcAfterPension(),      sp.CalcAfterFedStateTaxes(),
                           sp.CalcAfterLocalTaxes(),   sp.CalcAfterAfterTax()};
    // Setting the boxes from code does not fire clicked, so the chain rule is not applied and a
    // file shows the combination it was stored with.
    for (int i = 0; i < 8; ++i)
        chkSPCalcAfter[i]->setChecked(after[i]);

    // The schedules have no control that holds them; these strings are the working copy until the
    // file is saved.
    FSchedules[0] = aER.ScheduleAddIncome();
    FSchedules[1] = aER.Schedule125();
    FSchedules[2] = aER.TSA().Schedule();
    FSchedules[3] = aER.Four57().Schedule();
    FSchedules[4] = aER.SchedulePension();
    curRaisePercent->setValue(aER.RaisePercent());
    // The maximum may still be that of the previous file. Coming from one with 12 paychecks, a
    // raise at check 20 would be cut to 12; opening the range first prevents that, and
    // UpdateMiscellaneous narrows it again.
    spnRaiseCheckNo->setMaximum(99);
    spnRaiseCheckNo->setValue(aER.RaiseCheckNo());
    const TERContactInfo& c = aER.Contact();
    memAddress->setPlainText(c.Address);
    edtCity->setText(c.City);
    edtState->setText(c.State);
    edtZip->setText(c.ZipCode);
    edtContactName->setText(c.Name);
    edtPhone->setText(c.Phone);
    edtPhoneExt->setText(c.PhoneExt);
    memNotes->setPlainText(c.Notes);
    MirrorModeBoxes();
    --FLoading;
}

void TfrmEmployer::AssignFromEditors(TEmployer& aER) const
{
    // What the editor shows no control for comes back as it was loaded.
    aER.Assign(*FKept);
    // The id and the name come from the window, not from a text editor: the name is the header
    // label, which RenameEmployerFile changes.
    aER.SetEmployerID(FEmployerID);
    aER.SetEmployerName(lblEmployerName->text());
    aER.SetEditorMode(IsAdvanced() ? eemAdvanced : eemSimple);
    WriteEmployerInUse(aER, InUse());
    const bool simple = !IsAdvanced();
    for (int p = 0; p < 2; ++p)
    {
        // In the simple mode the secondary plan's editors are not shown:
        // its stored values go back unchanged.
        if (p == 1 && simple)
            break;
        TERRetSysContrib& plan = aER.GetAct(p == 0 ? eptTSA : ept457);
        plan.SetFundTypeID(ComboValue(icbType[p]));
        // A custom plan id is stored only when the type is the custom one and a plan is selected.
        // The list keeps its selection while it is disabled, so without this test a leftover
        // choice would be saved with an ordinary plan type.
        const bool custom = ComboValue(icbType[p], -1) == CustomFundTypeID && icbCustomPlan[p]->currentIndex() >= 0;
        plan.SetCustomPlanID(custom ? ComboValue(icbCustomPlan[p]) : 0);
        plan.SetEEMethodID(ComboValue(icbEEMethod[p]));
        plan.SetMatchingPercent(curMatchingPercent[p]->value());
        plan.SetMaxMatchPercent(curMaxMatchPercent[p]->value());
        plan.SetMaxMatchDollar(curMaxMatchDollar[p]->value());
        plan.SetPercent(curPercent[p]->value());
        plan.SetDollarPerPaycheck(curDollarPerPaycheck[p]->value());
        plan.SetRothContribMethodID(ComboValue(icbRothMethod[p]));
        plan.SetERMatchesRothContrib(ComboValue(icbRothMatching[p]) == 1);
    }
    if (!simple)
    {
        const int method = ComboValue(icbPensionPlanMethod);
        // The id is checked before the cast, so that a number outside the known methods becomes
        // cmPercent instead of an invalid enum value.
        aER.SetPensionContribMethod(method >= 0 && method <= cmNone ? static_cast<TContribMethod>(method) : cmPercent);
        aER.SetPensionPlanPrompt(edtPensionPlanPrompt->text());
        aER.SetPensionPlanDollar(curPensionDollar->value());
        aER.SetPensionPlanPercent(curPensionPercent->value());
        aER.SetPensionValueOverride(chkPensionOverride->isChecked());
    }
    aER.SetPayPerYear(spnPayPerYear->value());
    aER.SetWithholdingTable(static_cast<TWithholdingTable>(ComboValue(icbWithholdingTable)));
    if (!simple)
    {
        // The simple mode shows neither the FICA nor the additional-income
        // editors; their stored values are kept.
        aER.SetUseDefaultFICAMedicareRates(chkUseDefaultFICA->isChecked());
        aER.SetFICARate(curFICA->value());
        aER.SetMedicareRate(curMedicare->value());
        aER.SetAddIncomeSubjectToRetCont(chkAddIncomeRetCont->isChecked());
        aER.SetAddIncomeSubjectToFICA(chkAddIncomeFICA->isChecked());
        aER.SetAddIncomeSubjectToTaxes(chkAddIncomeTaxes->isChecked());
        aER.SetAddIncomeFederalTaxRate(curAddIncomeFed->value());
        aER.SetAddIncomeStateTaxRate(curAddIncomeState->value());
        aER.SetAddIncomeLocalTaxRate(curAddIncomeLocal->value());
    }
    // An empty box means that the stored table is not in the list. Skipping the call keeps the id
    // copied from FKept; writing ComboValue would replace it with 0.
    if (icbStateTable->currentIndex() >= 0)
        aER.SetStateTaxTableID(ComboValue(icbStateTable));
    aER.SetRoundStateTaxes(chkRoundState->isChecked());
    aER.SetStateCalcAfter125(chkStateAfter125->isChecked());
    aER.SetStateCalcAfterTSA(chkStateAfterTSA->isChecked());
    aER.SetStateCalcAfter457(chkStateAfter457->isChecked());
    aER.SetStateCalcAfterPension(chkStateAfterPension->isChecked());
    if (simple)
    {
        // The simple mode knows a single local tax, so the saved file has exactly one, whatever
        // the advanced list holds. It is written even when local taxes are not in use.
        aER.LocalTaxes().Clear();
        aER.LocalTaxes().Add()->Assign(*FSimpleLocalTax);
    }
    else
        aER.LocalTaxes().Assign(*FLocalTaxes);

    // The simple mode hides the Summer Pay tab, so this block is skipped and the details come from
    // FKept.
    if (!simple)
    {
        TSummerPay& sp = aER.SummerPay();
        sp.SetActive(chkSummerPay->isChecked());
        sp.SetNumberOfChecks(spnSPChecks->value());
        sp.SetAfterCheckNo(spnSPAfterCheck->value());
        sp.SetMethod(static_cast<TSummerPaySubtractMethod>(ComboValue(icbSPMethod)));
        sp.SetSubtractValue(curSPValue->value());
        sp.SetAddIncomeSubToSummerPay(chkSPAddIncome->isChecked());
        sp.SetWithhold125(chkSPWithhold[0]->isChecked());
        sp.SetWithholdTSA(chkSPWithhold[1]->isChecked());
        sp.SetWithhold457(chkSPWithhold[2]->isChecked());
        sp.SetWithholdPension(chkSPWithhold[3]->isChecked());
        sp.SetCalcAfter125(chkSPCalcAfter[0]->isChecked());
        sp.SetCalcAfterFICAMedicare(chkSPCalcAfter[1]->isChecked());
        sp.SetCalcAfterTSA(chkSPCalcAfter[2]->isChecked());
        sp.SetCalcAfter457(chkSPCalcAfter[3]->isChecked());
        sp.SetCalcAfterPension(chkSPCalcAfter[4]->isChecked());
        sp.SetCalcAfterFedStateTaxes(chkSPCalcAfter[5]->isChecked());
        sp.SetCalcAfterLocalTaxes(chkSPCalcAfter[6]->isChecked());
        sp.SetCalcAfterAfterTax(chkSPCalcAfter[7]->isChecked());
    }
    // Index by index the reverse of the assignments in AssignToEditors. The schedules are written
    // in both modes, although only the advanced one shows them.
    aER.SetScheduleAddIncome(FSchedules[0]);
    aER.SetSchedule125(FSchedules[1]);
    aER.TSA().SetSchedule(FSchedules[2]);
    aER.Four57().SetSchedule(FSchedules[3]);
    aER.SetSchedulePension(FSchedules[4]);
    aER.SetRaisePercent(curRaisePercent->value());
    aER.SetRaiseCheckNo(spnRaiseCheckNo->value());
    TERContactInfo& c = aER.Contact();
    c.Address = memAddress->toPlainText();
    c.City = edtCity->text();
    c.State = edtState->text();
    c.ZipCode = edtZip->text();
    c.Name = edtContactName->text();
    c.Phone = edtPhone->text();
    c.PhoneExt = edtPhoneExt->text();
    c.Notes = memNotes->toPlainText();
}

// ---------------------------------------------------------------- commands

void TfrmEmployer::SaveEmployerFile()
{
    // An unchanged file is not written again, but the user still gets the confirmation below.
    if (FDataChanged)
    {
        TEmployer er;
        AssignFromEditors(er);
        // The result is the reason for a refusal, empty when the file was saved. On a refusal the
        // changed flag stays set, and CheckForChanges relies on that to see that the save failed.
        const QString refused = SaveEditedEmployer(*FDM, er);
        if (!refused.isEmpty())
        {
            ShowError(u"Unable to Save Employer File"_s, refused);
            return;
        }
        // What was just saved becomes the new base for fields without an editor, so the next save
        // does not bring back older values.
        FKept->Assign(er);
        if (FOnFileChanged)
            FOnFileChanged(this, FEmployerID);
        FDataChanged = false;
    }
    UpdateHeaderButtons();
    MessageDlgCaption(u"File Saved"_s, u"File Saved"_s, mtInformation, mbOK);
}

bool TfrmEmployer::CheckForChanges()
{
    // The gate before the loaded file is left or another one is touched: true means go on. Yes
    // saves first, No goes on without saving, and Cancel stops the command.
    if (!FDataChanged)
        return true;
    switch (MessageDlg(u"There are changes to the employer file. Would you like to save the file?"_s, mtConfirmation,
                       mbYesNoCancel))
    {
    case mrYes:
        SaveEmployerFile();
        // A refused save keeps the window where it is.
        return !FDataChanged;
    // The changed flag is left alone. If the user then cancels the command's own dialog, the edits
    // are still on screen and still count as unsaved; if another file is loaded, LoadEmployer
    // clears the flag.
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TfrmEmployer::NewEmployerFile()
{
    if (!CheckForChanges())
        return;
    // The names are read before the loop. They are the choices for the file to copy; whether a
    // name is free is checked separately on each attempt.
    TEmployerNameList names;
    FDM->GetEmployerNames(names, false);
    TEmployerNameItems sources(names.begin(), names.end());
    QString name;
    int source = FERSetup->DefaultEmployer();
    // Repeats until a name is accepted or the dialog is cancelled. The name and source are
    // declared outside the loop, so after a warning the dialog opens again with what the user
    // entered.
    for (;;)
    {
        if (!FDialogs.AskNew(this, sources, name, source))
            return;
        name = name.trimmed();
        // The 0 stands in the place of an employer id, because the new file does not have one yet.
        const QString why = CheckEmployerName(*FDM, name, 0);
        if (!why.isEmpty())
        {
            MessageDlgCaption(QString::fromUtf16(EmployerNameExistsCaption), why, mtWarning, mbOK);
            continue;
        }
        // The file is created in the database at once and then loaded like any other, so it starts
        // without unsaved changes.
        const int id = FDM->CreateNewEmployer(name, source);
        LoadEmployer(id);
        if (FOnFileChanged)
            FOnFileChanged(this, id);
        return;
    }
}

void TfrmEmployer::LoadEmployerFile()
{
    if (!CheckForChanges())
        return;
    // Starts from the open file so that its row is selected first. Choosing it again reloads it,
    // which discards edits the user declined to save.
    int id = FEmployerID;
    if (FDialogs.AskSelect(this, false, {}, id))
        LoadEmployer(id);
}

void TfrmEmployer::RenameEmployerFile()
{
    // Asks nothing about unsaved changes, because the rename is itself just an edit: it changes
    // the label and marks the file, and the new name reaches the database with the next save.
    // EmployerName() still returns the old name inside the loop, while name keeps the user's last
    // attempt.
    QString name = EmployerName();
    for (;;)
    {
        if (!FDialogs.AskRename(this, name))
            return;
        const QString why = CheckEmployerRename(*FDM, FEmployerID, EmployerName(), name);
        if (!why.isEmpty())
        {
            MessageDlgCaption(QString::fromUtf16(EmployerNameExistsCaption), why, mtWarning, mbOK);
            continue;
        }
        lblEmployerName->setText(name.trimmed());
        DataChanged();
        return;
    }
}

void TfrmEmployer::DeleteEmployerFile()
{
    if (!CheckForChanges())
        return;
    TIntegerList hidden(true);
    // Collects the ids that must not be offered, worked out from the open file, the id chosen in
    // SetEmployerID and the settings.
    EmployerDeleteHiddenIDs(*FDM, FEmployerID, FActiveEmployerID, *FERSetup, hidden);
    QList<int> hide;
    for (int i = 0; i < hidden.Count(); ++i)
        hide << hidden[i];
    int id = 0;
    if (!FDialogs.AskSelect(this, true, hide, id))
        return;
    // Tests the answer again, because AskSelect is a replaceable function and need not respect the
    // list it was given.
    if (hide.contains(id))
        return;
    // As with saving, an empty result means success and any other text is the reason shown to the
    // user.
    const QString refused = DeleteEditedEmployer(*FDM, id);
    if (!refused.isEmpty())
    {
        ShowError(u"Unable to Delete Employer File"_s, refused);
        return;
    }
    // Passes the id of the file still open in the window, not that of the deleted one.
    if (FOnFileChanged)
        FOnFileChanged(this, FEmployerID);
    pgcEmployer->setCurrentIndex(0);
}

// The mode is part of the employer file, so switching it counts as a change to be saved. The
// controls can be refreshed first because the mirrored boxes already agree in both modes.
void TfrmEmployer::ModeClicked()
{
    if (FLoading > 0)
        return;
    UpdateControls();
    DataChanged();
}

// An ignored close event leaves the window open; this is how a cancelled question about unsaved
// changes keeps the editor on screen.
void TfrmEmployer::closeEvent(QCloseEvent* aEvent)
{
    if (!CloseQuery())
        aEvent->ignore();
    else
        TPELXBaseForm::closeEvent(aEvent);
}

// ---------------------------------------------------------------- schedules

void TfrmEmployer::EditPaySchedule(int aIndex)
{
    // The empty entries are the two retirement plans, whose names depend on the current selection
    // and so cannot be kept in a static array.
    static const QString parts[5] = {u"Additional Income"_s, u"Section 125"_s, QString(), QString(),
                                     u"Employer Sponsored Retirement Plan"_s};
    QString part = parts[aIndex];
    if (aIndex == 2)
        part = GetPrimaryActName();
    if (aIndex == 3)
        part = GetSecondaryActName();
    // The dialog works on a copy. The stored schedule is replaced, and the file marked, only when
    // the accepted text differs.
    QString schedule = FSchedules[aIndex];
    if (!FDialogs.AskSchedule(this, u"Employer "_s + part + u" Schedule"_s, spnPayPerYear->value(), schedule))
        return;
    if (schedule != FSchedules[aIndex])
    {
        FSchedules[aIndex] = schedule;
        DataChanged();
    }
    UpdateSchedule();
}

void TfrmEmployer::UpdateCustomPaySchedule()
{
    const int pays = spnPayPerYear->value();
    // Fills up with "T", so added checks start as included, then cuts to the number of paychecks.
    // "TF" becomes "TFTT" for four paychecks, and going from 26 to 12 drops the last 14 marks for
    // good. Since the spin box stops at 52, 52 fill characters are enough even for an empty
    // schedule, and the result is exactly pays long.
    for (QString& s : FSchedules)
        s = (s + QString(52, u'T')).left(pays);
    UpdateSchedule();
    UpdateControls();
}

void TfrmEmployer::UpdateSchedule()
{
    // A row is enabled when its deduction is in use; the primary plan has no such switch and stays
    // enabled. A disabled row keeps its schedule, which is still saved.
    const TEmployerInUse inUse = InUse();
    const bool enabled[5] = {inUse.AddIncome, inUse.Sec125, true, inUse.Secondary, inUse.Pension};
    const QString captions[5] = {u"Additional Income:"_s, u"Section 125:"_s, GetPrimaryActName() + u":"_s,
                                 GetSecondaryActName() + u":"_s, u"Employer Sponsored Retirement Plan:"_s};
    // The casts rely on the grid that BuildMiscellaneousTab creates, with a QLabel in column 0 of
    // rows 0 to 4.
    auto* grid = static_cast<QGridLayout*>(lgSchedules->layout());
    for (int i = 0; i < 5; ++i)
    {
        auto* label = static_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget());
        label->setText(captions[i]);
        label->setEnabled(enabled[i]);
        btnSchedule[i]->setEnabled(enabled[i]);
        lblScheduleCount[i]->setEnabled(enabled[i]);
        // Counts against the present number of paychecks, so the figure follows spnPayPerYear even
        // before the schedule strings are refitted.
        lblScheduleCount[i]->setText(
            u"%1 paychecks"_s.arg(CountScheduleActiveChecks(spnPayPerYear->value(), FSchedules[i])));
    }
}

// ---------------------------------------------------------------- refresh

QString TfrmEmployer::GetActName(int aPlan) const
{
    // Gives the name that captions use for a plan: a neutral text when no type is selected, the
    // custom plan's own name when one is chosen, and otherwise the type's name. A custom type
    // without a chosen plan falls through to the type's name.
    if (icbType[aPlan]->currentIndex() < 0)
        return aPlan == 0 ? u"Primary Fund"_s : u"Secondary Fund"_s;
    if (ComboValue(icbType[aPlan]) == CustomFundTypeID && icbCustomPlan[aPlan]->currentIndex() >= 0)
        return icbCustomPlan[aPlan]->currentText();
    return icbType[aPlan]->currentText();
}

QString TfrmEmployer::GetPrimaryActName() const
{
    return GetActName(0);
}

QString TfrmEmployer::GetSecondaryActName() const
{
    return GetActName(1);
}

void TfrmEmployer::UpdateHeaderButtons()
{
    actSave->setEnabled(FDataChanged);
}

// The full refresh, run after loading, after a change of mode and after edits that can affect
// other controls. It may be called at any time: the parts that adjust a value raise FLoading
// around it.
void TfrmEmployer::UpdateControls()
{
    UpdateHeaderButtons();
    const bool adv = IsAdvanced();
    pgcEmployer->setTabVisible(pgcEmployer->indexOf(tabVisibleFields), adv);
    chk457Roth->setEnabled(chk457->isChecked());
    UpdateRetirePlanControls();
    UpdateTaxEditorControls();
    UpdateSummerPayControls();
    UpdateMiscellaneous();
}

// Also callable on its own, as the custom plan button does after its list was reloaded. It decides
// visibility by mode and enabling by what is in use and by the plan type.
void TfrmEmployer::UpdateRetirePlanControls()
{
    const bool adv = IsAdvanced();
    const TEmployerInUse inUse = InUse();
    lgSecondary->setVisible(adv);
    chkSimpleTSARoth->setVisible(!adv);
    pgcEmployer->setTabText(pgcEmployer->indexOf(tabRetirePlans), adv ? u"Retirement Plans"_s : u"Retirement Plan"_s);
    pgcEmployer->setTabVisible(pgcEmployer->indexOf(tabPension), adv);
    for (int p = 0; p < 2; ++p)
    {
        // The primary plan has no box to switch it off; only the secondary one can be unused.
        const bool used = p == 0 || inUse.Secondary;
        const bool custom = ComboValue(icbType[p], -1) == CustomFundTypeID;
        const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
        bool roth = false;
        // Searches the class of the selected type for Roth support. The custom type is excluded
        // here and handled by its own flag, because the two differ below: a custom plan allows a
        // Roth contribution method but not the matching choice.
        for (int i = 0; i < classes.Count(); ++i)
            if (classes[i]->ID() == ComboValue(icbType[p], -1))
                roth = !custom && classes[i]->SupportsRoth();
        const bool rothInUse = p == 0 ? inUse.PrimaryRoth : inUse.SecondaryRoth;
        icbType[p]->setEnabled(used);
        icbEEMethod[p]->setEnabled(used);
        icbCustomPlan[p]->setEnabled(used && custom);
        btnEditCustomPlan[p]->setEnabled(used);
        // For a custom plan the employer's matching and contribution fields are locked. Their
        // values stay in the boxes and are still saved.
        for (QWidget* w : {static_cast<QWidget*>(curMatchingPercent[p]), static_cast<QWidget*>(curMaxMatchPercent[p]),
                           static_cast<QWidget*>(curMaxMatchDollar[p]), static_cast<QWidget*>(curPercent[p]),
                           static_cast<QWidget*>(curDollarPerPaycheck[p])})
            w->setEnabled(used && !custom);
        icbRothMethod[p]->setEnabled(used && (roth || custom) && rothInUse);
        icbRothMatching[p]->setEnabled(used && roth && rothInUse);
        if (p == 0)
            chkSimpleTSARoth->setEnabled(roth || custom);
    }
    tabPension->setEnabled(inUse.Pension);
    // "Specific Dollar, then Percent" needs both amounts, the single methods one each, and the
    // remaining two neither. The prompt option applies when exactly one amount is in play, as
    // there is a single value to ask for.
    const int method = ComboValue(icbPensionPlanMethod);
    curPensionDollar->setEnabled(method == cmDollar || method == cmDollarAndPercent);
    curPensionPercent->setEnabled(method == cmPercent || method == cmDollarAndPercent);
    chkPensionOverride->setEnabled(method == cmPercent || method == cmDollar);
}

// Follows the order in which things depend on each other: mode first, then which taxes are in use,
// then what the active local tax's method allows.
void TfrmEmployer::UpdateTaxEditorControls()
{
    const bool adv = IsAdvanced();
    const TEmployerInUse inUse = InUse();
    lgFICA->setVisible(adv);
    lgAddIncome->setVisible(adv && inUse.AddIncome);
    chkSimpleStateTaxes->setVisible(!adv);
    chkSimpleLocalTaxes->setVisible(!adv);
    for (QWidget* w : {static_cast<QWidget*>(spnLocalTaxCount), static_cast<QWidget*>(cbxLocalTax),
                       static_cast<QWidget*>(btnAddLocalTax), static_cast<QWidget*>(btnDeleteLocalTax)})
        w->setVisible(adv);
    // The caption of the count row has no member of its own. It is found through row 1 of the
    // form, so BuildTaxationTab must keep that row second; hiding just the fields would leave the
    // caption standing alone in the simple mode.
    if (auto* f = qobject_cast<QFormLayout*>(lgLocal->layout()))
        if (QWidget* label = f->labelForField(f->itemAt(1, QFormLayout::FieldRole)->layout()))
            label->setVisible(adv);
    for (QCheckBox* c : {chkStateAfter457, chkStateAfterPension, chkLocalAfter457, chkLocalAfterPension})
        c->setVisible(adv);
    chkStateAfterTSA->setText(GetPrimaryActName());
    chkLocalAfterTSA->setText(GetPrimaryActName());
    chkStateAfter457->setText(GetSecondaryActName());
    chkLocalAfter457->setText(GetSecondaryActName());
    if (adv)
    {
        // Local taxes no longer in use: their definitions go.
        if (!inUse.LocalTaxes && FLocalTaxes->Count() > 0)
        {
            // This removes the working copies for real: checking the box again starts with an
            // empty list. The -1 asks for no selection, and the rebuild also sets the count to 0
            // and resets the editors.
            FLocalTaxes->Clear();
            RebuildLocalTaxList(-1);
        }
        // Own rates can be entered when the defaults are off. The FICA rate also needs FICA to be
        // in use, while Medicare remains editable without it.
        curFICA->setEnabled(!chkUseDefaultFICA->isChecked() && inUse.FICA);
        curMedicare->setEnabled(!chkUseDefaultFICA->isChecked());
        // Separate rates for additional income make sense only when it is not taxed along with
        // regular pay, hence the negation.
        curAddIncomeFed->setEnabled(!chkAddIncomeTaxes->isChecked());
        curAddIncomeState->setEnabled(!chkAddIncomeTaxes->isChecked() && inUse.StateTaxes);
        curAddIncomeLocal->setEnabled(!chkAddIncomeTaxes->isChecked() && inUse.LocalTaxes);
        spnLocalTaxCount->setEnabled(inUse.LocalTaxes);
        btnAddLocalTax->setEnabled(inUse.LocalTaxes && FLocalTaxes->Count() < MaxLocalTaxes);
        btnDeleteLocalTax->setEnabled(inUse.LocalTaxes && FLocalTaxes->Count() > 0 && cbxLocalTax->currentIndex() >= 0);
    }
    lgState->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(icbStateTable), static_cast<QWidget*>(chkRoundState),
                       static_cast<QWidget*>(chkStateAfterTSA)})
        w->setEnabled(inUse.StateTaxes);
    chkStateAfter125->setEnabled(inUse.StateTaxes && inUse.Sec125);
    chkStateAfter457->setEnabled(inUse.StateTaxes && inUse.Secondary);
    chkStateAfterPension->setEnabled(inUse.StateTaxes && inUse.Pension);

    // The local tax editors: what the method allows.
    const bool hasTax = inUse.LocalTaxes && ActiveLocalTax() != nullptr;
    const int method = ComboValue(icbLocalTaxMethod);
    const bool editable = hasTax && EditableLocalMethod(method);
    // New York's city methods only on New York's table (113) with state
    // taxes in use.
    const bool newYork = inUse.StateTaxes && ComboValue(icbStateTable, -1) == 113;
    // Removes the city methods when New York does not apply and restores them from LocalTaxMethods
    // when it does, at the end of the list. The method selected now is not removed, since that
    // would silently move the tax to another one; it goes on a later refresh, once the user has
    // chosen something else.
    for (int m : {ltmYonkersRes, ltmYonkersNonres, ltmNYCRes})
    {
        const int at = icbLocalTaxMethod->findData(m);
        if (!newYork && at >= 0 && method != m)
            icbLocalTaxMethod->removeItem(at);
        else if (newYork && at < 0)
            for (const auto& item : LocalTaxMethods)
                if (item.second == m)
                    icbLocalTaxMethod->addItem(item.first, item.second);
    }
    edtLocalTaxName->setEnabled(hasTax);
    icbLocalTaxMethod->setEnabled(hasTax);
    curLocalTaxValue->setEnabled(editable);
    // The same box serves dollars and percentages. A constant amount reads like "$12.50" with two
    // decimals, and any other method like "1.2500 %" with four.
    curLocalTaxValue->setPrefix(method == ltmDollar ? u"$"_s : QString());
    curLocalTaxValue->setSuffix(method == ltmDollar ? QString() : u" %"_s);
    curLocalTaxValue->setDecimals(method == ltmDollar ? 2 : 4);
    chkLocalPrompt->setEnabled(editable);
    chkLocalRound->setEnabled(editable);
    edtLocalPrompt->setEnabled(editable && chkLocalPrompt->isChecked());
    chkLocalInState->setEnabled(editable && inUse.StateTaxes);
    // Subtracting deductions first matters only when the tax is taken from gross pay, so the four
    // boxes below are locked for the other methods.
    const bool gross = hasTax && method == ltmPercentOfGross;
    chkLocalAfter125->setEnabled(gross && inUse.Sec125);
    chkLocalAfterTSA->setEnabled(gross);
    chkLocalAfter457->setEnabled(gross && inUse.Secondary);
    chkLocalAfterPension->setEnabled(gross && inUse.Pension);
}

void TfrmEmployer::UpdateSummerPayControls()
{
    const bool adv = IsAdvanced();
    const TEmployerInUse inUse = InUse();
    pgcEmployer->setTabVisible(pgcEmployer->indexOf(tabSummerPay), adv);
    tabSummerPay->setEnabled(inUse.SummerPay);
    // The range, format and reset below can make the box emit valueChanged; with the counter
    // raised this does not mark the file, so callers that need the mark set it themselves.
    ++FLoading;
    const bool percent = ComboValue(icbSPMethod) == spsmPercent;
    const double max = percent ? 50 : 9999.99;
    // Must run before setRange, which would otherwise pull the value to the new end. Switching
    // $200 to percent thus gives 0 and not a plausible looking 50 %. In the other direction 7.5 %
    // fits the range and stays as $7.50.
    if (curSPValue->value() > max)
        curSPValue->setValue(0);
    curSPValue->setRange(0, max);
    curSPValue->setDecimals(percent ? 4 : 2);
    curSPValue->setSuffix(percent ? u" %"_s : QString());
    curSPValue->setPrefix(percent ? QString() : u"$"_s);
    --FLoading;
    chkSPWithhold[0]->setEnabled(inUse.Sec125);
    chkSPCalcAfter[0]->setEnabled(inUse.Sec125);
    // The two groups number the plans differently: the chain has FICA at position 1, so the
    // primary plan is 1 in one group and 2 in the other, and the secondary plan 2 and 3.
    chkSPWithhold[1]->setText(GetPrimaryActName());
    chkSPCalcAfter[2]->setText(GetPrimaryActName());
    chkSPWithhold[2]->setText(GetSecondaryActName());
    chkSPCalcAfter[3]->setText(GetSecondaryActName());
    chkSPWithhold[2]->setEnabled(inUse.Secondary);
    chkSPCalcAfter[3]->setEnabled(inUse.Secondary);
    chkSPWithhold[3]->setEnabled(inUse.Pension);
    chkSPCalcAfter[4]->setEnabled(inUse.Pension);
    chkSPCalcAfter[6]->setEnabled(inUse.LocalTaxes);
    // After-tax deductions can come first only when summer pay is a percentage; with a constant
    // amount the box is locked.
    chkSPCalcAfter[7]->setEnabled(inUse.AfterTax && percent);
}

void TfrmEmployer::UpdateMiscellaneous()
{
    const bool adv = IsAdvanced();
    lgSchedules->setVisible(adv);
    lgSimpleFields->setVisible(!adv);
    // The group has no member pointer, so it is found by its object name; if the name changed, the
    // group would stay visible in both modes.
    if (auto* contact = tabMiscellaneous->findChild<QWidget*>(u"lgContact"_s))
        contact->setVisible(adv);
    ++FLoading;
    // A raise cannot come after the year's last check: with 26 paychecks the highest number is 26.
    // Lowering the maximum may pull the value down and emit valueChanged, so the counter is raised
    // to keep this from counting as an edit.
    spnRaiseCheckNo->setMaximum(qMax(1, spnPayPerYear->value()));
    --FLoading;
    UpdateSchedule();
}

// ---------------------------------------------------------------- local taxes

TEmployerLocalTax* TfrmEmployer::ActiveLocalTax() const
{
    // The simple mode edits FSimpleLocalTax, the advanced mode the selected entry of FLocalTaxes,
    // and null means that nothing is selected there. The pointer belongs to its holder and must
    // not be kept across a deletion or a rebuild of the list.
    if (!IsAdvanced())
        return FSimpleLocalTax.get();
    const int at = cbxLocalTax->currentIndex();
    return at >= 0 && at < FLocalTaxes->Count() ? (*FLocalTaxes)[at] : nullptr;
}

void TfrmEmployer::LocalTaxToEditors()
{
    ++FLoading;
    const TEmployerLocalTax* tax = ActiveLocalTax();
    // With no active tax, a blank local object supplies the values, so the editors do not go on
    // showing a deleted tax. It lives until the end of this method, as long as the pointer to it.
    TEmployerLocalTax empty({}, 0);
    if (!tax)
        tax = &empty;
    edtLocalTaxName->setText(tax->TaxName().isEmpty() ? u"Local Tax"_s : tax->TaxName());
    // The city methods may have been taken out of the box for another state. A tax that uses one
    // gets its entry back here, as SetComboValue would otherwise find nothing and leave the box
    // empty.
    if (icbLocalTaxMethod->findData(tax->TaxMethod()) < 0)
        for (const auto& item : LocalTaxMethods)
            if (item.second == tax->TaxMethod())
                icbLocalTaxMethod->addItem(item.first, item.second);
    SetComboValue(icbLocalTaxMethod, tax->TaxMethod());
    curLocalTaxValue->setValue(tax->Value());
    chkLocalPrompt->setChecked(tax->StoredPromptUser());
    edtLocalPrompt->setText(tax->TaxPrompt());
    chkLocalRound->setChecked(tax->RoundValue());
    chkLocalInState->setChecked(tax->IncludeInStateTax());
    chkLocalAfter125->setChecked(tax->After125());
    chkLocalAfterTSA->setChecked(tax->AfterTSA());
    chkLocalAfter457->setChecked(tax->After457());
    chkLocalAfterPension->setChecked(tax->AfterPension());
    --FLoading;
}

// The reverse of LocalTaxToEditors except for the name, which needs the check for duplicates in
// its own handler. With no active tax there is nothing to write to.
void TfrmEmployer::EditorsToLocalTax()
{
    TEmployerLocalTax* tax = ActiveLocalTax();
    if (!tax)
        return;
    tax->SetTaxMethod(static_cast<TLocalTaxMethod>(ComboValue(icbLocalTaxMethod)));
    tax->SetValue(curLocalTaxValue->value());
    tax->SetPromptUser(chkLocalPrompt->isChecked());
    tax->SetTaxPrompt(edtLocalPrompt->text());
    tax->SetRoundValue(chkLocalRound->isChecked());
    tax->SetIncludeInStateTax(chkLocalInState->isChecked());
    tax->SetAfter125(chkLocalAfter125->isChecked());
    tax->SetAfterTSA(chkLocalAfterTSA->isChecked());
    tax->SetAfter457(chkLocalAfter457->isChecked());
    tax->SetAfterPension(chkLocalAfterPension->isChecked());
    // Keeps the simple mode's tax equal to the first tax of the list after an edit in the advanced
    // mode. It is copied whichever tax was edited.
    if (IsAdvanced() && FLocalTaxes->Count() > 0)
        FSimpleLocalTax->Assign(*(*FLocalTaxes)[0]);
}

void TfrmEmployer::SetLocalTaxCount(int aCount)
{
    // When local taxes are not in use the wanted number is 0, whatever was asked for. Otherwise a
    // request for 12 becomes 9, and a negative one 0.
    const int wanted = InUse().LocalTaxes ? qBound(0, aCount, MaxLocalTaxes) : 0;
    // Removes from the end, so the taxes that stay keep their positions and the selection in the
    // list remains meaningful.
    while (FLocalTaxes->Count() > wanted)
        FLocalTaxes->Delete(FLocalTaxes->Count() - 1);
    while (FLocalTaxes->Count() < wanted)
    {
        // "Local Tax", then "Local Tax #n" from the count plus one upwards
        // to the first name no tax has.
        QString name = u"Local Tax"_s;
        // With "Local Tax" and "Local Tax #3" left after a deletion, the count is 2, so the search
        // starts at 3, finds it taken and uses "Local Tax #4".
        if (FLocalTaxes->Count() > 0)
            for (int n = FLocalTaxes->Count() + 1;; ++n)
            {
                name = u"Local Tax #"_s + QString::number(n);
                if (FLocalTaxes->IndexByName(name) < 0)
                    break;
            }
        FLocalTaxes->Add()->SetTaxName(name);
    }
}

// To be called after any change to the number or names of the taxes, as it brings the list, the
// count box and the editors back in line with FLocalTaxes. The position is pulled into the valid
// range, so -1 selects the first tax when there is one.
void TfrmEmployer::RebuildLocalTaxList(int aSelect)
{
    ++FLoading;
    cbxLocalTax->clear();
    for (int i = 0; i < FLocalTaxes->Count(); ++i)
        cbxLocalTax->addItem(u"Local Tax: "_s + (*FLocalTaxes)[i]->TaxName());
    if (FLocalTaxes->Count() > 0)
        cbxLocalTax->setCurrentIndex(qBound(0, aSelect, FLocalTaxes->Count() - 1));
    // Runs with the counter raised; otherwise the box's handler would call SetLocalTaxCount and
    // start this rebuild again.
    spnLocalTaxCount->setValue(FLocalTaxes->Count());
    --FLoading;
    // Selecting from code does not emit activated, so the editors are loaded here explicitly. In
    // the simple mode this shows FSimpleLocalTax instead of the selected entry.
    LocalTaxToEditors();
}
