#include "gap/ui/SetupPensionPlans.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "plans/library/PensionFile.h"
#include "plans/plandata/PensionPlanData.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace {

using TPlanRow = TPensionPlansFilter::TPlanRow;
using TStateRow = TPensionPlansFilter::TStateRow;

std::vector<TPlanRow> LibraryPlans()
{
    TPensionPlanAbstracts abstracts;
    GetPensionPlans(abstracts, {}, true, {}, {}, false);
    std::vector<TPlanRow> rows;
    for (int i = 0; i < abstracts.Count(); ++i)
    {
        const TPensionPlanAbstract* plan = abstracts[i];
        rows.push_back({plan->PlanID(), plan->PlanName(), plan->StateID(), plan->PlanType(), plan->Category()});
    }
    return rows;
}

QToolButton* MakeButton(const QString& aName, const QString& aText)
{
    auto* button = new QToolButton;
    button->setObjectName(aName);
    button->setText(aText);
    return button;
}

QTableView* MakeGrid(const QString& aName, QAbstractItemModel* aModel)
{
    auto* grid = new QTableView;
    grid->setObjectName(aName);
    grid->setModel(aModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

constexpr int CategoryColumn = 3;

}   // namespace

TfrmSetupPensionPlans::TfrmSetupPensionPlans(QWidget* AOwner) : TfrmSetupPensionPlans(AOwner, LibraryPlans()) {}

TfrmSetupPensionPlans::TfrmSetupPensionPlans(QWidget* AOwner, std::vector<TPlanRow> aPlans)
    : TfrmSetupBase(AOwner, u"frmSetupPensionPlans"_s), FFilter(std::move(aPlans))
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgTop = AddLayoutGroup(lctrlData, u"lgTop"_s, QString());
    lcbShowAllPlans = AddLayoutCheckBox(lgTop, u"lcbShowAllPlans"_s, u"Show All Retirement Plans"_s);
    btnConfig = MakeButton(u"btnConfig"_s, u"Options"_s);
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    auto* configMenu = new QMenu(btnConfig);
    connect(configMenu->addAction(u"&Copy Plan List to Clipboard"_s), &QAction::triggered, this,
            [this] { CopyPlanList(); });
    actShowCategory = configMenu->addAction(u"Show Plan Category Column"_s);
    actShowCategory->setCheckable(true);
    btnConfig->setMenu(configMenu);
    lgTop->Add(btnConfig);
    comDefaultPension = AddComboBox(lgTop, u"comDefaultPension"_s, u"Default Retirement Plan"_s);

    lgSelectPlans = AddLayoutGroup(lctrlData, u"lgSelectPlans"_s, u"Select Retirement Plans to Display"_s);
    chkShowPrivate = AddLayoutCheckBox(lgSelectPlans, u"chkShowPrivate"_s, u"Show Private Retirement Plans"_s);
    chkShowGeneric = AddLayoutCheckBox(lgSelectPlans, u"chkShowGeneric"_s, u"Show Generic Retirement Plans"_s);
    chkShowFederal = AddLayoutCheckBox(lgSelectPlans, u"chkShowFederal"_s, u"Show Federal Retirement Plans"_s);
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    btnSelectAll = MakeButton(u"btnSelectAll"_s, u"Select &All"_s);
    btnInvert = MakeButton(u"btnInvert"_s, u"&Invert"_s);
    btnClearAll = MakeButton(u"btnClearAll"_s, u"Clea&r All"_s);
    btnSelectPlans = MakeButton(u"btnSelectPlans"_s, u"Select Plans"_s);
    btnSelectPlans->setPopupMode(QToolButton::InstantPopup);
    auto* selectMenu = new QMenu(btnSelectPlans);
    connect(selectMenu->addAction(u"DB Plans"_s), &QAction::triggered, this,
            [this] { ApplySelection(TPensionPlansFilter::DBPlans); });
    // With /debug the menu also takes a list of plan IDs to tick.
    if (DebugSwitchOn())
    {
        auto* idsAction = new QWidgetAction(selectMenu);
        edtSpecificPlanIDs = new QLineEdit;
        edtSpecificPlanIDs->setObjectName(u"edtSpecificPlanIDs"_s);
        edtSpecificPlanIDs->setPlaceholderText(u"Specific Plan IDs:"_s);
        idsAction->setDefaultWidget(edtSpecificPlanIDs);
        selectMenu->addAction(idsAction);
        connect(selectMenu, &QMenu::aboutToShow, this, [this] {
            FHoldPlanIDs = FFilter.TickedPlanIDText();
            edtSpecificPlanIDs->setText(FHoldPlanIDs);
        });
        connect(edtSpecificPlanIDs, &QLineEdit::editingFinished, this, [this] { LoadCustomPlanList(); });
    }
    btnSelectPlans->setMenu(selectMenu);
    btnSelectPlans->setVisible(DebugSwitchOn());
    for (QToolButton* b : {btnSelectAll, btnInvert, btnClearAll, btnSelectPlans})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    lgSelectPlans->Add(buttons);

    FPlanModel = new TColumnModel<TPlanRow>(
        {CheckColumn<TPlanRow>(u"Visible"_s, &TPlanRow::Visible),
         Column<TPlanRow>(u"State"_s, [](const TPlanRow& r) { return GetStateName(r.StateID); }),
         Column<TPlanRow>(u"Plan Name"_s, [this](const TPlanRow& r) { return FFilter.DisplayName(r); }),
         Column<TPlanRow>(u"Category"_s,
                          [](const TPlanRow& r) { return TPensionPlansFilter::CategoryCaption(r.Category); })},
        this);
    FStateModel = new TColumnModel<TStateRow>(
        {CheckColumn<TStateRow>(u"Visible"_s, &TStateRow::Visible), TextColumn<TStateRow>(u"State Name"_s,
                                                                                           &TStateRow::Name)},
        this);
    tabLevels = new QTabWidget;
    tabLevels->setObjectName(u"tabLevels"_s);
    tvPlans = MakeGrid(u"tvPlans"_s, FPlanModel);
    tvStates = MakeGrid(u"tvStates"_s, FStateModel);
    tabLevels->addTab(tvPlans, u"Retirement Plans"_s);
    tabLevels->addTab(tvStates, u"States"_s);
    lgSelectPlans->Add(tabLevels);
    lblTicked = new QLabel;
    lblTicked->setObjectName(u"lblTicked"_s);
    lgSelectPlans->Add(lblTicked);
    tvPlans->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvPlans, &QWidget::customContextMenuRequested, this,
            [this, selectMenu](const QPoint& aAt) { selectMenu->exec(tvPlans->viewport()->mapToGlobal(aAt)); });

    lcbAppendPlanID = AddLayoutCheckBox(lctrlData, u"lcbAppendPlanID"_s, u"Append Plan Name with Plan ID"_s);

    // The grids' edits go back into the filter's rows.
    FPlanModel->OnEdited = [this](int aRow, int) {
        FFilter.Plans()[static_cast<std::size_t>(aRow)] = FPlanModel->At(aRow);
        AgentChanged();
    };
    FStateModel->OnEdited = [this](int aRow, int) {
        FFilter.States()[static_cast<std::size_t>(aRow)] = FStateModel->At(aRow);
        AgentChanged();
    };
    connect(lcbShowAllPlans, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FLoading)
            return;
        FFilter.SetShowAllPlans(aOn);
        LoadDefaultPlanList();
        UpdateControls();
    });
    const auto kind = [this](QCheckBox* aBox, void (TPensionPlansFilter::*aSet)(bool)) {
        connect(aBox, &QCheckBox::toggled, this, [this, aSet](bool aOn) {
            if (FLoading)
                return;
            (FFilter.*aSet)(aOn);
            AgentChanged();
        });
    };
    kind(chkShowPrivate, &TPensionPlansFilter::SetShowPrivatePlans);
    kind(chkShowGeneric, &TPensionPlansFilter::SetShowGenericPlans);
    kind(chkShowFederal, &TPensionPlansFilter::SetShowFederalPlans);
    connect(lcbAppendPlanID, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FLoading)
            return;
        FFilter.SetAppendPlanNameWithID(aOn);
        ShowRows();
        LoadDefaultPlanList();
    });
    connect(actShowCategory, &QAction::toggled, this, [this](bool aOn) {
        FFilter.SetShowCategoryColumn(aOn);
        // Written at once, as the grid shows it.
        if (FConfig && !FLoading)
            FConfig->SetShowPlanCateogryColumn(aOn);
        UpdateControls();
    });
    connect(comDefaultPension, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (aIndex >= 0)
            FFilter.SetDefaultPlanID(comDefaultPension->itemData(aIndex).toInt());
    });
    connect(btnSelectAll, &QToolButton::clicked, this, [this] { ApplySelection(TPensionPlansFilter::SelectAll); });
    connect(btnInvert, &QToolButton::clicked, this, [this] { ApplySelection(TPensionPlansFilter::Invert); });
    connect(btnClearAll, &QToolButton::clicked, this, [this] { ApplySelection(TPensionPlansFilter::ClearAll); });
    ShowRows();
    UpdateControls();
}

void TfrmSetupPensionPlans::LoadSettings()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    TfrmSetupBase::LoadSettings();
    if (FConfig)
        FFilter.Load(*FConfig);
    lcbShowAllPlans->setChecked(FFilter.ShowAllPlans());
    chkShowPrivate->setChecked(FFilter.ShowPrivatePlans());
    chkShowGeneric->setChecked(FFilter.ShowGenericPlans());
    chkShowFederal->setChecked(FFilter.ShowFederalPlans());
    actShowCategory->setChecked(FFilter.ShowCategoryColumn());
    lcbAppendPlanID->setChecked(FFilter.AppendPlanNameWithID());
    ShowRows();
    LoadDefaultPlanList();
    UpdateControls();
}

void TfrmSetupPensionPlans::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    const auto saved = FFilter.Save(*FConfig);
    // The main window rebuilds its plan pick lists on this notification.
    if (saved.FilterChanged || saved.AppendChanged)
        DoSetupDataChanged(scdPensionPlanList);
}

void TfrmSetupPensionPlans::ApplySelection(const TPensionPlansFilter::TPredicate& aPredicate)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FFilter.ApplySelection(aPredicate);
    FPlanModel->Reset(FFilter.Plans());
    AgentChanged();
}

void TfrmSetupPensionPlans::LoadCustomPlanList()
{
    if (!edtSpecificPlanIDs || edtSpecificPlanIDs->text() == FHoldPlanIDs)
        return;
    FHoldPlanIDs = edtSpecificPlanIDs->text();
    ApplySelection(TPensionPlansFilter::SpecificPlans(FHoldPlanIDs));
}

void TfrmSetupPensionPlans::CopyPlanList()
{
    QApplication::clipboard()->setText(FFilter.PlanListText());
}

void TfrmSetupPensionPlans::ShowRows()
{
    FPlanModel->Reset(FFilter.Plans());
    FStateModel->Reset(FFilter.States());
    ShowTickedCount();
}

void TfrmSetupPensionPlans::ShowTickedCount()
{
    int ticked = 0;
    for (const TPlanRow& row : FFilter.Plans())
        ticked += row.Visible ? 1 : 0;
    lblTicked->setText(u"%1 of %2 plans ticked"_s.arg(ticked).arg(FFilter.Plans().size()));
}

void TfrmSetupPensionPlans::LoadDefaultPlanList()
{
    const QSignalBlocker blocker(comDefaultPension);
    comDefaultPension->clear();
    for (const auto& [name, id] : FFilter.DefaultPlanChoices())
        comDefaultPension->addItem(name, id);
    comDefaultPension->setCurrentIndex(comDefaultPension->findData(FFilter.DefaultPlanChoice()));
}

void TfrmSetupPensionPlans::UpdateControls()
{
    lgSelectPlans->setEnabled(!FFilter.ShowAllPlans());
    tvPlans->setColumnHidden(CategoryColumn, !FFilter.ShowCategoryColumn());
}

void TfrmSetupPensionPlans::AgentChanged()
{
    if (FLoading)
        return;
    ShowTickedCount();
    LoadDefaultPlanList();
    DoSetupDataChanged(scdPensionPlanList);
}

void RegisterSetupPensionPlans()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPensionPlans>());
}
