#include "calculators/ui/MAC.h"

#include "calculators/MEAPlan.h"
#include "calculators/MEAdm.h"
#include "calculators/ui/MACUnused457.h"
#include "calculators/ui/MEASetupPage.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "engine/rules/EmploymentHistory.h"
#include "gap/ui/input/CalcEmploymentHistory.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/ShellMessages.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The calculation year the window offers: the years with published limits.
constexpr int MACFirstCalcYear = 2008;
// The window's help topic (each tab has one of its own).
constexpr int MACHelpContext = 1067;

QLabel* MACResultLabel(TLayoutGroup* aGroup, const QString& aItemName, const QString& aCaption)
{
    auto* label = new QLabel;
    label->setObjectName(u"lbl"_s + aItemName.mid(3));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    AddLayoutItem(aGroup, aItemName, aCaption, label);
    return label;
}

std::vector<TColumn<TMEAPrintItem>> MACPrintItemColumns()
{
    return ColumnsOf(TMEAPrintItem::Fields(), {u"Line"_s, u"Text"_s, u"Value"_s});
}

// A grid of worksheet rows: the caption wraps, the values stay in view.
void ConfigureMACStepsGrid(QTableView* aGrid)
{
    aGrid->verticalHeader()->hide();
    aGrid->setWordWrap(true);
    aGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    aGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    aGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    aGrid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    aGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void ShowMACRows(TColumnModel<TMEAPrintItem>* aModel, const TMEAPrintItems& aList)
{
    aModel->Reset(aList.Items());
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmMACCalculator::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChildMEA"_s;
        c.Name = u"MAC"_s;
        c.ShortName = u"MAC"_s;
        c.KeyTip = u"M"_s;
        c.CalcDescription =
            u"Calculate Maximum Allowable Contribution for a client to their 403(b) and/or 457 retirement plan."_s;
        c.ResourceName = u"MAC"_s;
        c.ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_M).toCombined();
        c.CalculatorOrder = 500;
        c.GroupID = 101;
        c.CalcType = tctMAC;
        c.ReportType = u"2002MAC"_s;
        c.CoverTitle = u"Maximum Allowable Contribution Report"_s;
        c.DefaultReportIds = u"1189, 1190, 1411"_s;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmMACCalculator(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterMACCalculator()
{
    RegisterMEASetupPage();
    RegisterCalculateFormClass(TfrmMACCalculator::CalcClass());
}

void UnregisterMACCalculator() { UnregisterCalculateFormClass(TfrmMACCalculator::CalcClass()); }

// ---------------------------------------------------------------- construction

TfrmMACCalculator::TfrmMACCalculator(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChildMEA"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"MAC Calculator"_s);
    FdmMEA = std::make_unique<TdmMEA>(Master().DBAccess());
    FdmMEA->SetMEAYear(std::min(YearOf(Date()), MEALastLimitYear()));
    SetFormBinder(this, &FBinder);

    // The inputs on tabs at the left, the results beside them.
    auto* columns = new QHBoxLayout(ClientArea());
    columns->setContentsMargins(0, 0, 0, 0);
    lgTabs = new QTabWidget(ClientArea());
    lgTabs->setObjectName(u"lgTabs"_s);
    lgTabs->setMaximumWidth(620);
    // Every tab's caption stays in view.
    lgTabs->setUsesScrollButtons(false);
    columns->addWidget(lgTabs, 1);
    setProperty("HelpContext", MACHelpContext);
    const auto addTab = [this](const QString& aName, const QString& aCaption, int aHelpContext,
                               const std::function<void(TLayoutGroup*)>& aCreate) {
        // Parented before it is filled: its editors find the form's binder.
        auto* page = new QWidget(lgTabs);
        page->setObjectName(aName);
        // Help on a control of a tab opens that tab's topic.
        page->setProperty("HelpContext", aHelpContext);
        TLayoutControl* layout = CreateDataLayout(page);
        aCreate(layout);
        layout->ContentLayout()->addStretch(1);
        lgTabs->addTab(page, aCaption);
    };
    addTab(u"tabClientInfo"_s, u"Client Information"_s, 1069, [this](TLayoutGroup* g) { CreateClientGroup(g); });
    addTab(u"tab402gLimit"_s, u"402(g)(7) Limit"_s, 1070, [this](TLayoutGroup* g) { CreatePriorGroup(g); });
    addTab(u"tabCurrentContribs"_s, u"Current Contributions"_s, 1071,
           [this](TLayoutGroup* g) { CreateContributionsGroup(g); });
    addTab(u"tabRetirementSystem"_s, u"Retirement System"_s, 1073,
           [this](TLayoutGroup* g) { CreateServiceGroup(g); });
    lgTabs->setCurrentIndex(0);
    auto* results = new QWidget(ClientArea());
    columns->addWidget(results, 1);
    CreateResults(CreateDataLayout(results));
    for (TCurrencyEdit* edit : lgTabs->findChildren<TCurrencyEdit*>())
        edit->setMinimumWidth(110);
    ConnectInputs();
}

TfrmMACCalculator::~TfrmMACCalculator() = default;

void TfrmMACCalculator::CreateClientGroup(TLayoutGroup* aParent)
{
    TMEAInfo* info = &FdmMEA->Info();
    TLayoutGroup* group = AddLayoutGroup(aParent, u"lgClientInfo"_s, u"Client Information"_s);
    dbicbCalcType = AddBoundImageComboBox(group, u"dbicbCalcType"_s,
                                          {{u"403(b) Contribution Limit"_s, mct403b},
                                           {u"457 Contribution Limit"_s, mct457},
                                           {u"403(b) & 457 Contribution Limits"_s, mctBoth}},
                                          info, u"CalcType_ID"_s, u"Plan Types Available to Client"_s);
    dxspeMEACalcYear = AddSpinEdit(group, u"dxspeMEACalcYear"_s, u"MAC Calculation Year"_s, MACFirstCalcYear,
                                   MEALastLimitYear());
    FBinder.Bind([this] { dxspeMEACalcYear->SetValue(FdmMEA->MEAYear()); },
                 [this] { FdmMEA->SetMEAYear(static_cast<int>(dxspeMEACalcYear->Value())); });
    // The date of birth is the client's own: it goes to the client's row.
    dtedbDOB = AddDateEdit(group, u"dbdteDOB"_s, u"Client's Date of Birth"_s);
    FBinder.Bind([this] { dtedbDOB->SetDate(FdmMEA->ClientDOB()); },
                 [this] {
                     FdmMEA->SetClientDOB(dtedbDOB->Date());
                     Master().SetClientDOB(dtedbDOB->Date());
                 });
    dbcurGrossComp = AddCurrencyEdit(group, u"dbcurGrossComp"_s, u"Client's Gross Annual Income"_s);
    dbcurGrossComp->Properties().SetDisplayFormat(u"$,0;($,0)"_s);
    dbcurGrossComp->Properties().SetMaxValue(999999999);
    FBinder.Bind([this] { dbcurGrossComp->SetValue(FdmMEA->AnnualGrossComp().ToDouble()); },
                 [this] { FdmMEA->SetAnnualGrossComp(Currency(dbcurGrossComp->Value())); });
    dbspnRetireAge = AddBoundSpinEdit(group, u"dbspnRetireAge"_s, info, u"NormalRetireAge"_s);
    lblAgeAtEndOfYear = MACResultLabel(group, u"lliAgeAtEndOfYear"_s, u"Age at the End of this Year"_s);
    lblDoubleUpYears = MACResultLabel(group, u"lliDoubleUpYears"_s, u"Years 457 Double Up Option are Available"_s);
    dbchkERNonProfit = AddBoundCheckBox(
        group, u"dbchkERNonProfit"_s, info, u"EmployerNonProfit"_s,
        u"Employer is a Non-profit 501(c)3 or Governmental Employer"_s);
    dbchk15YearCatchupAllowed =
        AddBoundCheckBox(group, u"dbchk15YearCatchupAllowed"_s, info, u"Allow15YearCatchUp"_s,
                         u"Employer Allows the $3,000 Per-Year Catch-Up for 15 Years of Service"_s);
    dbchk457HasCatchUp = AddBoundCheckBox(group, u"dbchk457HasCatchUp"_s, info, u"Four57HasCatchUp"_s,
                                          u"457 Plan has Elective Catch-Up Option"_s);
    dbchk457Double = AddBoundCheckBox(group, u"dbchk457Double"_s, info, u"EE457DoubleUp"_s,
                                      u"Employee Participates in the Double Up 457 Option"_s);
    dbcur457UnusedLimit =
        AddBoundCurrencyEdit(group, u"dbcur457UnusedLimit"_s, info, u"Unused457Contrib"_s, u"Prior unused 457 Contributions"_s);
    btnUnused457 = new QPushButton(u"&Unused 457 Contributions..."_s);
    btnUnused457->setObjectName(u"btnUnused457"_s);
    AddLayoutItem(group, u"lliUnused457"_s, QString(), btnUnused457);
    connect(btnUnused457, &QPushButton::clicked, this, [this] { EditUnused457Contributions(); });
}

TfrmMEAUnused457Contrib* TfrmMACCalculator::CreateUnused457Dialog()
{
    const TMEAInfo& info = FdmMEA->Info();
    auto* dlg = new TfrmMEAUnused457Contrib(this, info.Start457Year, FdmMEA->MEAYear());
    dlg->LoadFromText(info.Historic457Contrib);
    return dlg;
}

void TfrmMACCalculator::StoreUnused457(const TfrmMEAUnused457Contrib& aDialog)
{
    TMEAInfo& info = FdmMEA->Info();
    info.Historic457Contrib = aDialog.SaveToText();
    info.Unused457Contrib = Currency(std::max(aDialog.TotalUnused(), 0.0));
    info.Start457Year = aDialog.Start457Year();
    ShowInputs();
    RefreshCalculations();
}

void TfrmMACCalculator::EditUnused457Contributions()
{
    std::unique_ptr<TfrmMEAUnused457Contrib> dlg(CreateUnused457Dialog());
    if (dlg->exec() == QDialog::Accepted)
        StoreUnused457(*dlg);
}

void TfrmMACCalculator::CreateServiceGroup(TLayoutGroup* aParent)
{
    TMEAInfo* info = &FdmMEA->Info();
    TLayoutGroup* system = AddLayoutGroup(aParent, u"lgRetirementSystem"_s, u"Retirement System"_s);
    // The client's plan is the client's own: it is stored with the client's
    // person row, and its account gives the worksheets the mandatory and the
    // employer's contributions.
    dbicbPensionPlans = AddImageComboBox(system, u"dbicbPensionPlans"_s, u"Retirement Plan"_s);
    // Long plan names are cut in the box rather than widening the tab.
    dbicbPensionPlans->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dbicbPensionPlans->setMinimumContentsLength(24);
    dbicbPensionPlans->AddItem(u"(None)"_s, 0);
    for (const TPlanPickerItem& item : Master().rptitmPensionPlansWithFed().Items)
        dbicbPensionPlans->AddItem(item.Description, item.PlanID);
    FBinder.Bind(
        [this] {
            // A stored plan the list does not hold still shows as chosen.
            if (FdmMEA->PensionPlanID() > 0 && dbicbPensionPlans->findData(FdmMEA->PensionPlanID()) < 0)
                dbicbPensionPlans->AddItem(FdmMEA->PensionPlanName(), FdmMEA->PensionPlanID());
            dbicbPensionPlans->SetEditValue(FdmMEA->PensionPlanID());
        },
        [this] { FdmMEA->SetPensionPlanID(dbicbPensionPlans->EditValue().toInt()); });
    AddBoundCurrencyEdit(system, u"dbcurPreTaxForYOS"_s, info, u"PRETAXDOLLARSFORYOS"_s);
    AddBoundCurrencyEdit(system, u"dbcurOwnerDC"_s, info, u"OWNERDCCONTRIB"_s,
                         u"If the Employee is a 5% or More Control Owner of Another Entity and makes a Contribution "
                         u"to a Defined Contribution Plan enter the Amount of the Control Owners Contribution"_s);
    if (auto* caption = LayoutItemOf(system->findChild<TCurrencyEdit*>(u"dbcurOwnerDC"_s))->CaptionLabel())
    {
        caption->setWordWrap(true);
        caption->setMaximumWidth(330);
    }
    AddBoundCurrencyEdit(system, u"dbcurBenefitIncome"_s, info, u"BENEFITINCOME"_s);
    TLayoutGroup* contribs = AddLayoutGroup(aParent, u"lgRetirementContribs"_s, u"Retirement Contributions"_s);
    lgRetirementContribs = contribs;
    lblRetirementContribs = new QLabel;
    lblRetirementContribs->setObjectName(u"lblRetirementContribs"_s);
    lblRetirementContribs->setWordWrap(true);
    AddLayoutItem(contribs, u"lliRetirementContribs"_s, QString(), lblRetirementContribs);

    TLayoutGroup* group = AddLayoutGroup(aParent, u"lgYOS"_s, u"Years of Service"_s);
    dbchkCalcYOS = AddBoundCheckBox(group, u"dbchkCalcYOS"_s, info, u"CalcYOS"_s,
                                    u"Calculate YOS from the Date of Employment"_s);
    rgWorkStatus = AddBoundRadioGroup(group, u"rgWorkStatus"_s, info, u"WorkStatus_ID"_s);
    dbcurPartTimeRate = AddBoundCurrencyEdit(group, u"dbcurPartTimeRate"_s, info, u"PARTTIMERATE"_s,
                                             u"Part Time Status"_s);
    dbcurPartTimeRate->Properties().SetDisplayFormat(u"0.##%"_s);
    dbcurPartTimeRate->Properties().SetDecimalPlaces(2);
    dbcurPartTimeRate->Properties().SetMaxValue(100);
    // The date of employment is the client's own: it is stored with the
    // client's person row.
    dbdteDOE = AddDateEdit(group, u"dbdteDOE"_s, u"Initial Date of Employment with Current Employer"_s);
    // No date is an empty editor, not the day 0 stands for.
    FBinder.Bind([this] {
                     if (FdmMEA->ClientDOE() > 0)
                         dbdteDOE->SetDate(FdmMEA->ClientDOE());
                     else
                         dbdteDOE->SetEditValue(QVariant());
                 },
                 [this] { FdmMEA->SetClientDOE(dbdteDOE->Date()); });
    btnEmploymentHistory = new QPushButton(u"&Employment History..."_s);
    btnEmploymentHistory->setObjectName(u"btnEmploymentHistory"_s);
    AddLayoutItem(group, u"lliEmploymentHistory"_s, QString(), btnEmploymentHistory);
    connect(btnEmploymentHistory, &QPushButton::clicked, this, [this] { EditEmploymentHistory(); });
    dbcurYOSEndOfYear = AddBoundCurrencyEdit(group, u"dbcurYOSEndOfYear"_s, info, u"YOSATENDOFTHISYEAR"_s);
    dbcurYOSEndOfYear->Properties().SetDisplayFormat(u"0.####"_s);
    dbcurYOSEndOfYear->Properties().SetDecimalPlaces(4);
}

void TfrmMACCalculator::CreatePriorGroup(TLayoutGroup* aParent)
{
    TMEAInfo* info = &FdmMEA->Info();
    TLayoutGroup* prior = AddLayoutGroup(aParent, u"lg402gLimit"_s, u"402(g)(7) Limit"_s);
    AddBoundCurrencyEdit(prior, u"dbcur402gLimit"_s, info, u"THE402GLIMIT"_s,
                         u"Prior Years Contributions in Excess of Earlier Limits"_s);
    lblHistoricLimits = new QLabel;
    lblHistoricLimits->setObjectName(u"lblHistoricLimits"_s);
    lblHistoricLimits->setWordWrap(true);
    AddLayoutItem(prior, u"lliHistoricLimits"_s, QString(), lblHistoricLimits);
    AddBoundCurrencyEdit(prior, u"dbcurTotalEE403b"_s, info, u"EETOTALOP403B"_s,
                         u"Employee 403(b) Contributions of Previous Years"_s);
    AddBoundCurrencyEdit(prior, u"dbcurTotalEE401k"_s, info, u"EETOTAL401K"_s,
                         u"Employee 401(k) Contributions of Previous Years"_s);

    TLayoutGroup* fringe = AddLayoutGroup(aParent, u"lgERFringe"_s, u"Optional 403(b)"_s);
    rgERFringe = AddRadioGroup(fringe, u"rgERFringe"_s,
                               u"Will the Employer Contribute to the Client's 403(b) Plan This Year?"_s,
                               {u"No"_s, u"Yes"_s});
    FBinder.Bind(
        [this] {
            rgERFringe->SetItemIndex(
                FdmMEA->Info().ExcessFringeBenefits.trimmed().compare(u"Yes"_s, Qt::CaseInsensitive) == 0 ? 1 : 0);
        },
        [] {});
    connect(rgERFringe, &TRadioGroup::ItemIndexChanged, this, [this](int aIndex) {
        if (FLoading > 0)
            return;
        FBinder.Save();
        FdmMEA->Info().ExcessFringeBenefits = aIndex == 1 ? u"Yes"_s : u"No"_s;
        RefreshCalculations();
    });
    dbcurERExcessContrib = AddBoundCurrencyEdit(fringe, u"dbcurERExcessContrib"_s, info, u"EXCESSBENEFITVALUE"_s,
                                                u"Enter the Amount the Employer will Contribute for This Year"_s);
}

void TfrmMACCalculator::CreateContributionsGroup(TLayoutGroup* aParent)
{
    TMEAInfo* info = &FdmMEA->Info();
    TLayoutGroup* current = AddLayoutGroup(aParent, u"lgCurrentContribs"_s, u"Employee Pre-Tax Contributions"_s);
    const auto percentEdit = [&](const QString& aName, const QString& aColumn, const QString& aCaption) {
        TCurrencyEdit* edit = AddBoundCurrencyEdit(current, aName, info, aColumn, aCaption);
        edit->Properties().SetDisplayFormat(u"0.0000%"_s);
        edit->Properties().SetDecimalPlaces(4);
        edit->Properties().SetMaxValue(99.9999);
        return edit;
    };
    dbcurEEOp403bDollar = AddBoundCurrencyEdit(current, u"dbcurEEOp403bDollar"_s, info, u"EETHISYEAROP403BDOLLAR"_s,
                                               u"Optional 403(b)"_s);
    dbcurEEOp403bPercent = percentEdit(u"dbcurEEOp403bPercent"_s, u"EETHISYEAROP403BPERCENT"_s,
                                       u"Optional 403(b), Percent of Income"_s);
    AddBoundCurrencyEdit(current, u"dbcurEE401kDollar"_s, info, u"EETHISYEAR401KDOLLAR"_s, u"401(k)"_s);
    percentEdit(u"dbcurEE401kPercent"_s, u"EETHISYEAR401KPERCENT"_s, u"401(k), Percent of Income"_s);
    dbcurEE457Dollar =
        AddBoundCurrencyEdit(current, u"dbcurEE457Dollar"_s, info, u"EETHISYEAR457DOLLAR"_s, u"457(b)"_s);
    dbcurEE457Percent =
        percentEdit(u"dbcurEE457Percent"_s, u"EETHISYEAR457PERCENT"_s, u"457(b), Percent of Income"_s);
    AddBoundCurrencyEdit(current, u"dbcurEEOtherDollar"_s, info, u"EETHISYEAROTHERDOLLAR"_s, u"Other"_s);
    percentEdit(u"dbcurEEOtherPercent"_s, u"EETHISYEAROTHERPERCENT"_s, u"Other, Percent of Income"_s);
    dbcurPriorFICAWages = AddCurrencyEdit(current, u"dbcurPriorFICAWages"_s, u"Prior-Year FICA Wages (Roth Catch-Up)"_s);
    dbcurPriorFICAWages->Properties().SetDisplayFormat(u"$,0;($,0)"_s);
    dbcurPriorFICAWages->Properties().SetMaxValue(999999999);
    FBinder.Bind([this] { dbcurPriorFICAWages->SetValue(FdmMEA->PriorYearFICAWages().ToDouble()); },
                 [this] { FdmMEA->SetPriorYearFICAWages(Currency(dbcurPriorFICAWages->Value())); });

    // The employer's contribution of each plan, a match or annual dollars.
    const struct
    {
        TMEAContribPlan Plan;
        const char* Suffix;
        const char* Caption;
        const char* Match;
        const char* MaxMatch;
    } plans[] = {{mcp403b, "Op403b", "Optional 403(b)", "EROP403BMATCH", "EROP403BMAXMATCH"},
                 {mcp457, "457", "457(b)", "ER457MATCH", "ER457MAXMATCH"}};
    for (const auto& p : plans)
    {
        const QString suffix = QString::fromLatin1(p.Suffix);
        const TMEAContribPlan plan = p.Plan;
        TLayoutGroup* group = AddLayoutGroup(aParent, u"lgER"_s + suffix,
                                             u"Employer Pre-Tax Contributions, "_s + QString::fromLatin1(p.Caption));
        FERGroups[plan] = group;
        TRadioGroup* matched = AddRadioGroup(group, u"rgER"_s + suffix + u"Matched"_s,
                                             u"Is the employer's contribution calculated on a matching basis?"_s,
                                             {u"No"_s, u"Yes"_s});
        FERMatched[plan] = matched;
        FBinder.Bind([this, matched, plan] { matched->SetItemIndex(MEAIsMatched(FdmMEA->Info(), plan) ? 1 : 0); },
                     [] {});
        connect(matched, &TRadioGroup::ItemIndexChanged, this, [this, plan](int aIndex) {
            if (FLoading > 0)
                return;
            FBinder.Save();
            MEASetMatched(FdmMEA->Info(), plan, aIndex == 1);
            RefreshCalculations();
        });
        FERMatch[plan] = AddBoundCurrencyEdit(group, u"dbcurER"_s + suffix, info, QString::fromLatin1(p.Match),
                                              u"Annual Dollar"_s);
        FERMaxMatch[plan] = AddBoundCurrencyEdit(group, u"dbcurER"_s + suffix + u"Max"_s, info,
                                                 QString::fromLatin1(p.MaxMatch), u"Percent of Income"_s);
    }
}

void TfrmMACCalculator::CreateResults(TLayoutGroup* aParent)
{
    TLayoutGroup* results = AddLayoutGroup(aParent, u"lgResults"_s, u"Maximum Allowable Contribution"_s);
    results->setMinimumWidth(420);
    aParent->ContentLayout()->setStretchFactor(results, 1);
    lblMessage = new QLabel;
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    lblMessage->setStyleSheet(u"color: #b00000;"_s);
    AddLayoutItem(results, u"lliMessage"_s, QString(), lblMessage);
    lblRoth = new QLabel;
    lblRoth->setObjectName(u"lblRoth"_s);
    lblRoth->setWordWrap(true);
    AddLayoutItem(results, u"lliRoth"_s, QString(), lblRoth);
    FOverviewLeft = new TColumnModel<TMEAPrintItem>(MACPrintItemColumns(), this);
    FOverviewRight = new TColumnModel<TMEAPrintItem>(MACPrintItemColumns(), this);
    grdOverviewLeft = AddGrid(results, u"grdOverviewLeft"_s, QString(), FOverviewLeft);
    grdOverviewRight = AddGrid(results, u"grdOverviewRight"_s, QString(), FOverviewRight);
    ConfigureMACStepsGrid(grdOverviewLeft);
    ConfigureMACStepsGrid(grdOverviewRight);
    btnCalculateMAC = new QPushButton(u"Calculate &MAC"_s);
    btnCalculateMAC->setObjectName(u"btnCalculateMAC"_s);
    AddLayoutItem(results, u"lliCalculateMAC"_s, QString(), btnCalculateMAC);
    connect(btnCalculateMAC, &QPushButton::clicked, this, [this] { ShowCalculationSteps(); });
}

void TfrmMACCalculator::ConnectInputs()
{
    // Editors whose value moves another one: the other follows before the
    // worksheets run.
    const auto follow = [this](TCustomEdit* aEdit, std::function<void(TMEAInfo&, Currency)> aFollow) {
        connect(aEdit, &TCustomEdit::EditValueChanged, this, [this, aFollow] {
            if (FLoading > 0)
                return;
            FBinder.Save();
            aFollow(FdmMEA->Info(), FdmMEA->AnnualGrossComp());
            RefreshCalculations();
        });
    };
    follow(dbcurGrossComp, [](TMEAInfo& aInfo, Currency aGross) { MEAGrossIncomeChanged(aInfo, aGross); });
    follow(dtedbDOB, [this](TMEAInfo&, Currency) { CheckDOERange(); });
    follow(dbdteDOE, [this](TMEAInfo&, Currency) {
        // A new date of employment may not fit the stored periods.
        if (FdmMEA->HasEmploymentHistory() && AskYesNoWarning(u"Do you wish to delete the tiered employment schedule?"_s))
            FdmMEA->ClearEmploymentHistory();
        CheckDOERange();
    });
    const struct
    {
        TCurrencyEdit* Edit;
        TMEAContribPlan Plan;
        bool Dollars;
    } employee[] = {{dbcurEEOp403bDollar, mcp403b, true},
                    {dbcurEEOp403bPercent, mcp403b, false},
                    {dbcurEE457Dollar, mcp457, true},
                    {dbcurEE457Percent, mcp457, false}};
    for (const auto& e : employee)
        follow(e.Edit, [plan = e.Plan, dollars = e.Dollars](TMEAInfo& aInfo, Currency aGross) {
            MEAEmployeeContribEntered(aInfo, plan, dollars, aGross);
        });
    for (TMEAContribPlan plan : {mcp403b, mcp457})
        follow(FERMatch[plan],
               [plan](TMEAInfo& aInfo, Currency aGross) { MEAEmployerDollarsEntered(aInfo, plan, aGross); });
    const QList<TCustomEdit*> followed{dtedbDOB, dbdteDOE, dbcurGrossComp,    dbcurEEOp403bDollar, dbcurEEOp403bPercent, dbcurEE457Dollar,
                                       dbcurEE457Percent, FERMatch[mcp403b],   FERMatch[mcp457]};
    for (TCustomEdit* edit : ClientArea()->findChildren<TCustomEdit*>())
        if (!followed.contains(edit))
            connect(edit, &TCustomEdit::EditValueChanged, this, [this] { InputChanged(); });
    for (QCheckBox* box : ClientArea()->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, [this] { InputChanged(); });
    connect(dbicbCalcType, &TImageComboBox::EditValueChanged, this, [this] { InputChanged(); });
    connect(rgWorkStatus, &TRadioGroup::ItemIndexChanged, this, [this] { InputChanged(); });
    connect(dbicbPensionPlans, &TImageComboBox::EditValueChanged, this, [this] { InputChanged(); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmMACCalculator::LoadClient(bool& aContinue)
{
    aContinue = true;
    FdmMEA->LoadClient(Master().ClientID());
    CheckDOERange();
    RefreshCalculations();
}

void TfrmMACCalculator::SaveClient()
{
    if (!FdmMEA->DataChanged())
        return;
    const bool person = FdmMEA->PersonDataChanged();
    FdmMEA->Save();
    // The main window keeps the client's person row open: read it again, or
    // it would go on showing (and hand the next calculator) the income, date
    // of employment and plan from before this save.
    TDBEditDataSet& client = Master().dsqClient();
    if (person && client.Active())
        client.Refresh();
}

void TfrmMACCalculator::CancelDataChanges()
{
    FdmMEA->LoadClient(Master().ClientID());
    RefreshCalculations();
}

bool TfrmMACCalculator::GetDataChanged() { return FdmMEA->DataChanged(); }

QString TfrmMACCalculator::GetReportCaption() { return u"Maximum Allowable Contribution"_s; }

TPELXReportEnabled TfrmMACCalculator::GetEnableReport(const QString& aReportType, const QString&,
                                                      QString& aReportName, QStringList&)
{
    if (aReportType.compare(CalcClass().ReportType, Qt::CaseInsensitive) != 0)
        return treFalse;
    aReportName.replace(u"%MACYear%"_s, QString::number(FdmMEA->MEAYear()));
    return treTrue;
}

bool TfrmMACCalculator::PreparePrint()
{
    FdmMEA->Calculate();
    return true;
}

// The MAC reports have no pictures.
void TfrmMACCalculator::GetReportGraphics(TPELXReportGraphics&) {}

std::vector<TppDataPipeline*> TfrmMACCalculator::ReportPipelines() { return FdmMEA->Pipelines(); }

// ---------------------------------------------------------------- calculation and display

void TfrmMACCalculator::InputChanged()
{
    if (FLoading > 0)
        return;
    FBinder.Save();
    RefreshCalculations();
}

void TfrmMACCalculator::ShowInputs()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
}

QString TfrmMACCalculator::ErrorText() const { return lblMessage->text(); }

void TfrmMACCalculator::RefreshCalculations()
{
    QString message;
    try
    {
        FdmMEA->Calculate();
    }
    catch (const EMEAInputError& e)
    {
        message = e.Message();
    }
    catch (const ERangeError& e)
    {
        message = e.Message();
    }
    const TMEAWorksheet& ws = FdmMEA->Worksheet();
    // Figures of an earlier calculation are not shown beside a refusal.
    const bool ok = message.isEmpty();
    if (ok)
        message = (ws.Warnings() + FdmMEA->PlanAmounts().Notes).join(u'\n');
    lblMessage->setText(message);
    LayoutItemOf(lblMessage)->setVisible(!message.isEmpty());
    lblRoth->setText(ok && ws.CatchupMustBeRoth()
                         ? u"The catch-up must be designated Roth: the prior-year FICA wages are over %1."_s.arg(
                               MEAMoneyText(MEARothCatchupWageThreshold(FdmMEA->MEAYear())))
                         : QString());
    LayoutItemOf(lblRoth)->setVisible(!lblRoth->text().isEmpty());
    ShowMACRows(FOverviewLeft, ok ? ws.OverviewLeftColumn() : TMEAPrintItems());
    ShowMACRows(FOverviewRight, ok ? ws.OverviewRightColumn() : TMEAPrintItems());
    LayoutItemOf(grdOverviewRight)->setVisible(ok && ws.OverviewRightColumn().Count() > 0);
    btnCalculateMAC->setEnabled(ok);
    TMEAInputClass& in = FdmMEA->Input();
    lblAgeAtEndOfYear->setText(FormatTrimmedValue(in.CurrAge(), 2));
    lblDoubleUpYears->setText(in.Four57DoubleUpYears());
    lblHistoricLimits->setText(MEAHistoricContribLimitText(FdmMEA->MEAYear()));
    lblRetirementContribs->setText(
        MEAPlanContributionText(FdmMEA->PensionPlanID() > 0 && FdmMEA->PlanAccount(), FdmMEA->PlanAmounts()));
    lgRetirementContribs->setVisible(!lblRetirementContribs->text().isEmpty());
    // The employer editors' formats follow the basis before their values
    // are shown in them.
    ConfigureEmployerEditors();
    ShowInputs();
    ConfigureInputItems();
}

void TfrmMACCalculator::ConfigureInputItems()
{
    const TMEAInfo& info = FdmMEA->Info();
    const bool has403b = info.CalcType_ID != mct457;
    const bool has457 = info.CalcType_ID != mct403b;
    dbchkERNonProfit->setVisible(has403b);
    dbchk15YearCatchupAllowed->setVisible(has403b);
    dbchk457HasCatchUp->setVisible(has457);
    dbchk457Double->setVisible(has457);
    LayoutItemOf(dbcur457UnusedLimit)->setVisible(has457);
    LayoutItemOf(btnUnused457)->setVisible(has457);
    LayoutItemOf(lblDoubleUpYears)->setVisible(has457);
    // A plan whose contribution needs the date of employment always derives
    // the years of service: there is nothing to choose.
    const bool requiresDOE = FdmMEA->PlanRequiresDOE();
    const bool derived = info.CalcYOS || requiresDOE;
    dbchkCalcYOS->setVisible(!requiresDOE);
    LayoutItemOf(dbcurYOSEndOfYear)->setEnabled(!derived);
    LayoutItemOf(dbdteDOE)->setEnabled(derived);
    LayoutItemOf(btnEmploymentHistory)->setEnabled(derived);
    btnEmploymentHistory->setText(FdmMEA->HasEmploymentHistory() ? u"&Employment History (Periods Entered)..."_s
                                                                 : u"&Employment History..."_s);
    LayoutItemOf(dbcurPartTimeRate)->setEnabled(info.WorkStatus_ID == wsPartTime);

    const auto row = [this](const QString& aName, bool aVisible) {
        LayoutItemOf(ClientArea()->findChild<TCurrencyEdit*>(aName))->setVisible(aVisible);
    };
    for (const char* name : {"dbcurEEOp403bDollar", "dbcurEEOp403bPercent", "dbcurEE401kDollar", "dbcurEE401kPercent",
                             "dbcurEEOtherDollar", "dbcurEEOtherPercent"})
        row(QString::fromLatin1(name), has403b);
    row(u"dbcurEE457Dollar"_s, has457);
    row(u"dbcurEE457Percent"_s, has457);
    FERGroups[mcp403b]->setVisible(has403b);
    FERGroups[mcp457]->setVisible(has457);
    LayoutItemOf(dbcurERExcessContrib)->setVisible(rgERFringe->ItemIndex() == 1);
}

void TfrmMACCalculator::ConfigureEmployerEditors()
{
    TMEAInfo& info = FdmMEA->Info();
    const double dollarMax = MEA415cLimit(FdmMEA->MEAYear());
    for (TMEAContribPlan plan : {mcp403b, mcp457})
    {
        const bool matched = MEAIsMatched(info, plan);
        TCurrencyEdit* match = FERMatch[plan];
        TCurrencyEdit* maxMatch = FERMaxMatch[plan];
        if (QLabel* caption = LayoutItemOf(match)->CaptionLabel())
            caption->setText(matched ? u"% Matching"_s : u"Annual Dollar"_s);
        if (QLabel* caption = LayoutItemOf(maxMatch)->CaptionLabel())
            caption->setText(matched ? u"Max %"_s : u"Percent of Income"_s);
        const QString matchFormat = matched ? u"0.0000%"_s : u"$,0.00;($,0.00)"_s;
        const bool reformat = match->Properties().DisplayFormat() != matchFormat ||
                              maxMatch->Properties().DisplayFormat() != u"0.0000%"_s;
        match->Properties().SetDisplayFormat(matchFormat);
        match->Properties().SetDecimalPlaces(matched ? 4 : 2);
        match->Properties().SetMaxValue(matched ? 100 : dollarMax);
        maxMatch->Properties().SetDisplayFormat(u"0.0000%"_s);
        maxMatch->Properties().SetDecimalPlaces(4);
        maxMatch->Properties().SetMaxValue(100);
        // The values shown again in their new format.
        if (reformat)
        {
            match->Reset();
            maxMatch->Reset();
        }
    }
}

TfrmCalcYears* TfrmMACCalculator::CreateEmploymentHistoryDialog()
{
    auto* dlg = new TfrmCalcYears(this);
    dlg->setWindowTitle(u"Calculate Years of Service"_s);
    dlg->SetAllowEditMethod(false);
    dlg->SetYOSMethod(rymDOE);
    const TDateTime dob = FdmMEA->ClientDOB();
    if (dob > 0)
    {
        const TMEADOERange range = MEADOERange(dob, Date());
        dlg->UpdateDOEMinMax(range.Min, range.Max);
    }
    dlg->PlanHistory().AssignTiers(FdmMEA->EmploymentHistory());
    dlg->SetDOE(FdmMEA->ClientDOE());
    dlg->SetEndDate(EncodeDate(FdmMEA->MEAYear(), 12, 31));
    return dlg;
}

void TfrmMACCalculator::StoreEmploymentHistory(TfrmCalcYears& aDialog)
{
    FdmMEA->StoreEmploymentHistory(aDialog.DOE(), aDialog.PlanHistory());
    ShowInputs();
    RefreshCalculations();
}

void TfrmMACCalculator::EditEmploymentHistory()
{
    std::unique_ptr<TfrmCalcYears> dlg(CreateEmploymentHistoryDialog());
    if (ShowModalDimmed(dlg.get()) == mrOk)
        StoreEmploymentHistory(*dlg);
}

void TfrmMACCalculator::CheckDOERange()
{
    const TDateTime dob = FdmMEA->ClientDOB();
    if (!(FdmMEA->Info().CalcYOS || FdmMEA->PlanRequiresDOE()) || dob <= 0)
        return;
    const TMEADOERange range = MEADOERange(dob, Date());
    dbdteDOE->Properties().SetMinDate(range.Min);
    dbdteDOE->Properties().SetMaxDate(range.Max);
    QString message;
    const TDateTime doe = MEACheckDOERange(FdmMEA->ClientDOE(), dob, Date(), message);
    if (message.isEmpty())
        return;
    FdmMEA->SetClientDOE(doe);
    ShowInputs();
    Ui().ShowError(u"Employment Date Range Error"_s, message);
}

void TfrmMACCalculator::ShowCalculationSteps()
{
    if (!FSteps)
    {
        FSteps = new QDialog(this);
        FSteps->setObjectName(u"frmMEACalculate"_s);
        FSteps->setWindowTitle(u"MAC Calculation Steps"_s);
        FSteps->resize(1100, 640);
        auto* layout = new QVBoxLayout(FSteps);
        auto* grids = new QHBoxLayout;
        layout->addLayout(grids, 1);
        for (const char* name : {"grdCalcsLeft", "grdCalcsRight"})
        {
            auto* grid = new QTableView(FSteps);
            grid->setObjectName(QString::fromLatin1(name));
            grid->setModel(new TColumnModel<TMEAPrintItem>(MACPrintItemColumns(), grid));
            ConfigureMACStepsGrid(grid);
            grids->addWidget(grid, 1);
        }
        auto* buttons = new QDialogButtonBox(FSteps);
        auto* print = buttons->addButton(u"&Print"_s, QDialogButtonBox::ActionRole);
        print->setObjectName(u"btnPrint"_s);
        auto* close = buttons->addButton(u"&Close"_s, QDialogButtonBox::ActionRole);
        close->setObjectName(u"btnClose"_s);
        // Print closes the dialog as Close does; the report is asked for
        // once the dialog is gone, so the print window never stands above it.
        connect(print, &QPushButton::clicked, this, [this] {
            FPrintReport = true;
            FSteps->accept();
        });
        connect(close, &QPushButton::clicked, FSteps, &QDialog::accept);
        connect(FSteps, &QDialog::finished, this, [this] {
            if (std::exchange(FPrintReport, false))
                RequestPrintDlg();
        });
        layout->addWidget(buttons);
    }
    FPrintReport = false;
    const TMEAWorksheet& ws = FdmMEA->Worksheet();
    auto* left = FSteps->findChild<QTableView*>(u"grdCalcsLeft"_s);
    auto* right = FSteps->findChild<QTableView*>(u"grdCalcsRight"_s);
    static_cast<TColumnModel<TMEAPrintItem>*>(left->model())->Reset(ws.CalcsLeftColumn().Items());
    static_cast<TColumnModel<TMEAPrintItem>*>(right->model())->Reset(ws.CalcsRightColumn().Items());
    right->setVisible(ws.CalcsRightColumn().Count() > 0);
    FSteps->open();
}
