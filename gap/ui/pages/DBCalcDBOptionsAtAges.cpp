/*
 * Shows a person's pension values at several retirement dates in a tree grid and keeps it in step
 * with a side panel of options. UpdateDisplay, or an option that affects the figures, leads to
 * UpdateDisplayValues, where CalcDBOptionValues fills FData and FOutcome. RebuildGrid then turns
 * these and the row switches in FRows into a new model for the view. Options that only show or
 * hide rows go straight to RebuildGrid. The model reads its text and nodes from the page's own
 * fields, so it has to be detached before the nodes are replaced. Printing borrows the same fields
 * for each person in turn and then restores the person on screen.
 */
#include "gap/ui/pages/DBCalcDBOptionsAtAges.h"

#include "gap/ui/pages/DBPageParts.h"
#include "core/Config.h"
#include "core/types/IniFiles.h"
#include "core/types/TreeColumnModel.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/accounts/DBAccount.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "reports/CaptureList.h"
#include "reports/PrintRAPassThrough.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Boxes start checked unless told otherwise, which matches the true defaults of the page's FShow
// fields. The state is set before the caller connects a signal, so creating a box does not trigger
// a recalculation.
QCheckBox* Check(const QString& aName, const QString& aCaption, QWidget* aParent, bool aChecked = true)
{
    auto* box = new QCheckBox(aCaption, aParent);
    box->setObjectName(aName);
    box->setChecked(aChecked);
    return box;
}

}   // namespace

TfrmDBCalcDBOptionAtAges::TfrmDBCalcDBOptionAtAges(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                   TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    FdmDBOptionAtAges = std::make_unique<TdmDBOptionAtAges>();
    // The name comes from the master when there is one, otherwise from the projection's person.
    // With neither, the result is an empty string.
    FdmDBOptionAtAges->OnGetFirstName = [this](TClientSpouse aCS) {
        QString name;
        if (Master())
            GetPersonFirstName(aCS, name);
        else if (RetireCalcs() && RetireCalcs()->Persons(aCS))
            name = RetireCalcs()->Persons(aCS)->FirstName();
        return name;
    };
    // The list is looked up again at each call, so later changes to the short names are picked up.
    // Without a list of that name the result is empty.
    FdmDBOptionAtAges->OnGetTruncations = [] {
        QList<QPair<QString, QString>> r;
        if (const TNamedTruncatedNames* names = GetNamedTruncatedNamesList().GetByName(u"DBOptionGridRecords"_s))
            for (int i = 0; i < names->TruncatedNames().Count(); ++i)
                r.append({names->TruncatedNames()[i]->OriginalName(), names->TruncatedNames()[i]->NewName()});
        return r;
    };

    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    lblMessage = new QLabel(area);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    QFont big = lblMessage->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    lblMessage->setFont(big);
    lblMessage->setVisible(false);
    layout->addWidget(lblMessage);

    bndtblvwInfo = new QTreeView(area);
    bndtblvwInfo->setObjectName(u"bndtblvwInfo"_s);
    bndtblvwInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bndtblvwInfo->setSortingEnabled(false);
    bndtblvwInfo->setAlternatingRowColors(true);
    bndtblvwInfo->setUniformRowHeights(true);
    bndtblvwInfo->header()->setSectionsMovable(false);
    bndtblvwInfo->header()->setDefaultAlignment(Qt::AlignCenter);
    // Without this policy the tree does not emit customContextMenuRequested and the menu below
    // would not open.
    bndtblvwInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bndtblvwInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
        QMenu menu(this);
        QAction* expand = menu.addAction(u"Expand All"_s);
        expand->setShortcut(QKeySequence(u"Ctrl+Alt+E"_s));
        connect(expand, &QAction::triggered, bndtblvwInfo, &QTreeView::expandAll);
        connect(menu.addAction(u"Collapse All"_s), &QAction::triggered, bndtblvwInfo, &QTreeView::collapseAll);
        // For a scroll area such as the tree, the position arrives in viewport coordinates.
        // Mapping it through the tree itself would shift the menu by the height of the header.
        menu.exec(bndtblvwInfo->viewport()->mapToGlobal(aAt));
    });
    layout->addWidget(bndtblvwInfo, 1);

    grpFootnotes = new QGroupBox(u"Note"_s, area);
    grpFootnotes->setObjectName(u"grpFootnotes"_s);
    auto* notes = new QVBoxLayout(grpFootnotes);
    lblFootnotes = new QLabel(grpFootnotes);
    lblFootnotes->setObjectName(u"lblFootnotes"_s);
    lblFootnotes->setWordWrap(true);
    notes->addWidget(lblFootnotes);
    grpFootnotes->setVisible(false);
    layout->addWidget(grpFootnotes);

    PutInMainArea(*this, area);

    // Has to run before the next two steps: the control array copies the pointers, which are null
    // until the controls exist, and ApplyDisplayOptions reads them.
    CreateDisplayOptions();
    ControlArray() = {lrbDisplayValuesMonthly,   lrbDisplayValuesAnnual,         lrbDisplayValuesMonthlyAndAnnual,
                      lcbShowKeyDBPlanYears,     spnYearsBeforeRetire,           spnYearsAfterRetire,
                      lcbShowDate,               lcbShowPrimaryOptionCalcValues, lcbShowPenaltyPercent,
                      lcbShowPenaltyDollar,      lcbDBPenaltyOnlyIfValue,        lcbShowPensionComparisons,
                      lcbShowSurvivorBenefitOptions};
    // The controls start with the same values as the F fields (three years either way, boxes
    // checked), so this finds nothing to recompute. It only fills the row switches and builds a
    // grid without date columns.
    ApplyDisplayOptions();
}

TfrmDBCalcDBOptionAtAges::~TfrmDBCalcDBOptionAtAges()
{
    // The model is a child of the page and is deleted by the base destructor, after FData, FRows
    // and FRoot are gone. Its functions read those fields, so the view is detached while they
    // still exist.
    if (bndtblvwInfo)
        bndtblvwInfo->setModel(nullptr);
}

QString TfrmDBCalcDBOptionAtAges::ClassDescrip()
{
    return u"Illustrates the impact on the income from the pension plan of delaying retirement."_s;
}

QString TfrmDBCalcDBOptionAtAges::ImageName(TCalcImageSize aSize)
{
    return PageImageName(u"VIEW_GRID"_s, aSize);
}

bool TfrmDBCalcDBOptionAtAges::GetShowPage(TClientSpouse aCS, TPensionActionState, TRetireCalcs* aRetireCalcs)
{
    // Only the plan decides; the action state is ignored.
    return PersonHasDBPlan(aCS, aRetireCalcs);
}

void TfrmDBCalcDBOptionAtAges::CreateDisplayOptions()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);

    auto* values = new QGroupBox(u"Plan Values"_s, panel);
    auto* valuesLayout = new QVBoxLayout(values);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    lrbDisplayValuesMonthlyAndAnnual = new QRadioButton(u"Monthly && Annual"_s, values);
    lrbDisplayValuesMonthlyAndAnnual->setObjectName(u"lrbDisplayValuesMonthlyAndAnnual"_s);
    lrbDisplayValuesAnnual = new QRadioButton(u"Annual"_s, values);
    lrbDisplayValuesAnnual->setObjectName(u"lrbDisplayValuesAnnual"_s);
    lrbDisplayValuesMonthly = new QRadioButton(u"Monthly"_s, values);
    lrbDisplayValuesMonthly->setObjectName(u"lrbDisplayValuesMonthly"_s);
    // Set before the handlers are connected further down, so the default does not call
    // ApplyDisplayOptions. The three buttons exclude each other because they share one parent.
    lrbDisplayValuesMonthly->setChecked(true);
    for (QRadioButton* b : {lrbDisplayValuesMonthlyAndAnnual, lrbDisplayValuesAnnual, lrbDisplayValuesMonthly})
        valuesLayout->addWidget(b);
    layout->addWidget(values);

    lcbShowDate = Check(u"lcbShowDate"_s, u"Show Date"_s, panel);
    layout->addWidget(lcbShowDate);
    lcbShowPrimaryOptionCalcValues =
        Check(u"lcbShowPrimaryOptionCalcValues"_s, u"Show the Primary Option's Calculation Values"_s, panel);
    layout->addWidget(lcbShowPrimaryOptionCalcValues);
    grpPenalty = new QGroupBox(u"Penalty Value"_s, panel);
    auto* penaltyLayout = new QVBoxLayout(grpPenalty);
    lcbShowPenaltyDollar = Check(u"lcbShowPenaltyDollar"_s, u"Show Dollar Value ($)"_s, grpPenalty);
    lcbShowPenaltyPercent = Check(u"lcbShowPenaltyPercent"_s, u"Show Penalty Percent (%)"_s, grpPenalty);
    lcbDBPenaltyOnlyIfValue =
        Check(u"lcbDBPenaltyOnlyIfValue"_s, u"Include Penalty Only when a Penalty Occurs in Data"_s, grpPenalty);
    for (QCheckBox* b : {lcbShowPenaltyDollar, lcbShowPenaltyPercent, lcbDBPenaltyOnlyIfValue})
        penaltyLayout->addWidget(b);
    layout->addWidget(grpPenalty);
    lcbShowPensionComparisons =
        Check(u"lcbShowPensionComparisons"_s, u"Show DB Plans Comparison Values"_s, panel);
    layout->addWidget(lcbShowPensionComparisons);
    lcbShowSurvivorBenefitOptions =
        Check(u"lcbShowSurvivorBenefitOptions"_s, u"Show Values for Survivor Benefit Options"_s, panel);
    layout->addWidget(lcbShowSurvivorBenefitOptions);

    auto* years = new QGroupBox(u"Years to Display"_s, panel);
    auto* yearsLayout = new QVBoxLayout(years);
    auto* beforeRow = new QHBoxLayout;
    beforeRow->addWidget(new QLabel(u"Before Retirement"_s, years));
    spnYearsBeforeRetire = new QSpinBox(years);
    spnYearsBeforeRetire->setObjectName(u"spnYearsBeforeRetire"_s);
    // Nine dates at most are kept: a larger count only makes the steps run
    // longer.
    spnYearsBeforeRetire->setRange(0, MaxDBOptionYears);
    spnYearsBeforeRetire->setValue(3);
    beforeRow->addWidget(spnYearsBeforeRetire);
    yearsLayout->addLayout(beforeRow);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(new QLabel(u"After Retirement"_s, years));
    spnYearsAfterRetire = new QSpinBox(years);
    spnYearsAfterRetire->setObjectName(u"spnYearsAfterRetire"_s);
    // The lower limit is 1 here but 0 for the years before, so at least one later year is always
    // requested.
    spnYearsAfterRetire->setRange(1, 9);
    spnYearsAfterRetire->setValue(3);
    afterRow->addWidget(spnYearsAfterRetire);
    yearsLayout->addLayout(afterRow);
    auto* note = new QLabel(u"In addition to retirement, up to nine additional years can be displayed. Dates prior "
                            "to today will not be included."_s,
                            years);
    note->setWordWrap(true);
    yearsLayout->addWidget(note);
    lcbShowKeyDBPlanYears = Check(u"lcbShowKeyDBPlanYears"_s, u"Show Key Years from Retirement Plan"_s, years);
    yearsLayout->addWidget(lcbShowKeyDBPlanYears);
    layout->addWidget(years);
    layout->addStretch();
    // The size hint is read only after all controls are in the layout; taken earlier, it would be
    // too narrow for the longer captions.
    panel->setFixedWidth(panel->sizeHint().width() + 6);

    FdpnlDisplayOptions = CreateDockPanel(u"dpnlDisplayOptions"_s, u"Display Options"_s);
    FdpnlDisplayOptions->setWidget(panel);

    // Shared handler of all the option controls. It stays quiet while settings are loading, when
    // LoadSettings applies everything once at the end, and while FLoading is raised because the
    // page itself changes a button.
    auto apply = [this] {
        if (FLoading == 0 && !IsLoadingSettings())
            ApplyDisplayOptions();
    };
    // A click toggles two buttons. Going from Monthly to Annual, Monthly reports false and Annual
    // true; reacting only to true gives one rebuild instead of two.
    for (QRadioButton* b : {lrbDisplayValuesMonthlyAndAnnual, lrbDisplayValuesAnnual, lrbDisplayValuesMonthly})
        connect(b, &QRadioButton::toggled, this, [apply](bool aOn) {
            if (aOn)
                apply();
        });
    for (QCheckBox* b : {lcbShowDate, lcbShowPrimaryOptionCalcValues, lcbShowPenaltyDollar, lcbShowPenaltyPercent,
                         lcbDBPenaltyOnlyIfValue, lcbShowPensionComparisons, lcbShowSurvivorBenefitOptions,
                         lcbShowKeyDBPlanYears})
        connect(b, &QCheckBox::toggled, this, apply);
    // The years recompute when the editor is left with another count.
    for (QSpinBox* s : {spnYearsBeforeRetire, spnYearsAfterRetire})
        connect(s, &QSpinBox::editingFinished, this, apply);
}

TDBOptionDatesChoice TfrmDBCalcDBOptionAtAges::Choice() const
{
    // Built from the accepted values in the fields, not from the controls, so a count still being
    // typed into a spin box does not reach a calculation started for another reason.
    TDBOptionDatesChoice c;
    c.YearsBefore = FYearsBefore;
    c.YearsAfter = FYearsAfter;
    c.ShowKeyYears = FShowDBPlanKeyYears;
    c.PenaltyOnlyIfValue = FShowPenaltyRowOnlyWhenValue;
    c.ShowComparisons = FShowComparisons;
    return c;
}

void TfrmDBCalcDBOptionAtAges::ApplyDisplayOptions()
{
    // These five choices change what CalcDBOptionValues is asked for, so they are compared with
    // the values last accepted. The remaining ones only select rows from figures already in FData.
    // The comparison box is in both groups: it goes into Choice and is also a row switch.
    const bool recompute = lcbDBPenaltyOnlyIfValue->isChecked() != FShowPenaltyRowOnlyWhenValue ||
                           lcbShowKeyDBPlanYears->isChecked() != FShowDBPlanKeyYears ||
                           lcbShowPensionComparisons->isChecked() != FShowComparisons ||
                           spnYearsBeforeRetire->value() != FYearsBefore ||
                           spnYearsAfterRetire->value() != FYearsAfter;
    FRows.ShowDate = lcbShowDate->isChecked();
    FRows.ShowAltOptions = lcbShowSurvivorBenefitOptions->isChecked();
    FRows.ShowCalcValues = lcbShowPrimaryOptionCalcValues->isChecked();
    if (lrbDisplayValuesAnnual->isChecked())
        FRows.DisplayValues = dbpgdAnnual;
    else if (lrbDisplayValuesMonthly->isChecked())
        FRows.DisplayValues = dbpgdMonthly;
    else
    {
        // Reached when neither Annual nor Monthly is checked, which includes the case of no button
        // checked at all. The button is then set so that panel and grid agree, and the raised
        // FLoading keeps its signal from calling this method again.
        ++FLoading;
        lrbDisplayValuesMonthlyAndAnnual->setChecked(true);
        --FLoading;
        FRows.DisplayValues = dbpgdAnnualAndMonthly;
    }
    FRows.ShowPenaltyDollar = lcbShowPenaltyDollar->isChecked();
    FRows.ShowPenaltyPercent = lcbShowPenaltyPercent->isChecked();
    FRows.ShowPensionComparisons = lcbShowPensionComparisons->isChecked();
    // Disabling the group leaves its check marks alone, so the choices are still there when the
    // calculation values are shown again.
    grpPenalty->setEnabled(lcbShowPrimaryOptionCalcValues->isChecked());
    if (recompute)
    {
        FShowPenaltyRowOnlyWhenValue = lcbDBPenaltyOnlyIfValue->isChecked();
        FShowDBPlanKeyYears = lcbShowKeyDBPlanYears->isChecked();
        FShowComparisons = lcbShowPensionComparisons->isChecked();
        FYearsBefore = spnYearsBeforeRetire->value();
        FYearsAfter = spnYearsAfterRetire->value();
        // On a dirty page the new choices are only stored; the next UpdateDisplay calculates with
        // them. Otherwise UpdateDisplayValues ends in RebuildGrid itself, which is why the method
        // returns without a second rebuild.
        if (!Dirty())
            UpdateDisplayValues(WorkingWith());
        return;
    }
    RebuildGrid();
}

void TfrmDBCalcDBOptionAtAges::UpdateDisplayValues(TClientSpouse aCS)
{
    FFootnotes.clear();
    // May be null. The calculation still runs then, so that FData and FOutcome describe this call
    // and not the previous person; only the footnotes, which need a person to expand, are skipped.
    TRetirePersonBase* person = RetireCalcs() ? RetireCalcs()->Persons(aCS) : nullptr;
    CalcDBOptionValues(person, Choice(), FData, FOutcome);
    // Records whose figures the shared fields hold. BeforePrint relies on it to avoid
    // recalculating and to know whether the screen has to be restored.
    FComputedFor = aCS;
    if (person)
        for (const QString& f : FOutcome.Footnotes)
            FFootnotes << ExpandNote(*person, f);
    // These two switches come from the calculation, not from the panel, and have to be in place
    // before RebuildGrid builds the rows.
    FRows.ShowPenalties = FOutcome.ShowPenalties;
    FRows.ShowDelayedAge = FOutcome.ShowDelayedAge;
    RebuildGrid();
}

QString TfrmDBCalcDBOptionAtAges::MessageText() const
{
    return FOutcome.HasDBPlan ? QString() : NoDBPlanText;
}

QString TfrmDBCalcDBOptionAtAges::CellText(int aItemID, int aColumn) const
{
    if (aColumn == 0)
        return FRows.RowHeader(aItemID, FData);
    // Column 0 is the row header, so column n reads FData[n - 1]. With four dates, column 4 reads
    // FData[3], while column 5 gives 4 >= 4 and returns the message instead of indexing past the
    // end.
    if (aColumn - 1 >= FData.Count())
        return u"Column information not found"_s;
    return FData[aColumn - 1]->GetDisplayValueByIdx(aItemID);
}

void TfrmDBCalcDBOptionAtAges::RebuildGrid()
{
    // The rows come out as a flat list; the loop below groups them into a tree by category.
    FRows.Build(FData, FOutcome.Account);
    // The tree of categories and rows.
    std::vector<std::unique_ptr<TDBOptionGridNode>> nodes;
    for (const TCategoryItem& r : FRows.Rows())
    {
        // A new category node starts whenever the category differs from the row before, so rows of
        // one category have to be adjacent. Categories 0, 0, 2 give two nodes with two rows and
        // one row; 0, 2, 0 would give three nodes.
        if (nodes.empty() || nodes.back()->Category != r.CategoryIdx)
        {
            auto category = std::make_unique<TDBOptionGridNode>();
            category->Category = r.CategoryIdx;
            nodes.push_back(std::move(category));
        }
        auto row = std::make_unique<TDBOptionGridNode>();
        row->Category = r.CategoryIdx;
        row->ItemID = r.ItemID;
        // The raw pointer stays valid when the vector grows or is moved, because the unique_ptr
        // moves and the node itself stays where it is.
        row->Parent = nodes.back().get();
        nodes.back()->Children.push_back(std::move(row));
    }

    std::vector<TColumn<TDBOptionGridNode>> columns;
    // A negative ItemID marks a category node. The text is fetched from FRows and FData when the
    // view asks for it, not stored in the node.
    columns.push_back(Column<TDBOptionGridNode>(u"Value"_s, [this](const TDBOptionGridNode& n) {
        return n.ItemID < 0 ? FRows.CategoryText(n.Category, FData) : CellText(n.ItemID, 0);
    }));
    for (int c = 0; c < FData.Count(); ++c)
    {
        const bool current = FData[c]->IsCurrent;
        // Column c of the data is grid column c + 1, because the row headers take the first one.
        // Category nodes stay blank under the dates.
        TColumn<TDBOptionGridNode> col = Column<TDBOptionGridNode>(
            FData[c]->Caption,
            [this, c](const TDBOptionGridNode& n) { return n.ItemID < 0 ? QString() : CellText(n.ItemID, c + 1); });
        col.Alignment = Qt::AlignCenter;
        // Sets the column marked as current in bold for every row. Only the font role is answered;
        // for other roles the function returns an empty value.
        if (current)
            col.Data = [](const TDBOptionGridNode&, int aRole) -> QVariant {
                if (aRole != Qt::FontRole)
                    return QVariant();
                QFont f;
                f.setBold(true);
                return f;
            };
        columns.push_back(std::move(col));
    }
    // The order matters: the view lets go of the model, the model is deleted, and only then are
    // the old nodes in FRoot replaced. The other way round, view and model would still hold
    // pointers to freed nodes.
    bndtblvwInfo->setModel(nullptr);
    delete FModel;
    FModel = nullptr;
    FRoot.Children = std::move(nodes);
    // The three functions give the number of children, the child at an index and the parent. A
    // null node stands for FRoot; category nodes keep a null Parent, so FRoot itself is never
    // handed out as a parent.
    FModel = new TTreeColumnModel<TDBOptionGridNode>(
        std::move(columns),
        {[this](const TDBOptionGridNode* p) { return int((p ? p : &FRoot)->Children.size()); },
         [this](const TDBOptionGridNode* p, int i) { return (p ? p : &FRoot)->Children[std::size_t(i)].get(); },
         [](const TDBOptionGridNode* n) { return n->Parent; }},
        this);
    bndtblvwInfo->setModel(FModel);
    // The header has sections only once a model with columns is set, so the resize modes have to
    // follow setModel and be set again after each rebuild.
    bndtblvwInfo->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int c = 1; c <= FData.Count(); ++c)
        bndtblvwInfo->header()->setSectionResizeMode(c, QHeaderView::Stretch);
    // The new model knows nothing of what was collapsed before, so each rebuild opens the whole
    // tree.
    bndtblvwInfo->expandAll();

    // Grid and message exclude each other: without a plan the message takes the grid's place, and
    // the footnotes are hidden as well.
    const bool has = FOutcome.HasDBPlan;
    bndtblvwInfo->setVisible(has);
    lblMessage->setVisible(!has);
    lblMessage->setText(MessageText());
    grpFootnotes->setVisible(has && !FFootnotes.isEmpty());
    grpFootnotes->setTitle(FFootnotes.size() > 1 ? u"Notes"_s : u"Note"_s);
    lblFootnotes->setText(FFootnotes.join(u'\n'));
}

void TfrmDBCalcDBOptionAtAges::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    // The guard clears the dirty mark on leaving the method, even if the calculation throws.
    auto clean = qScopeGuard([this] { TfrmDBCalcBaseFrame::SetDirty(false); });
    UpdateDisplayValues(WorkingWith());
}

void TfrmDBCalcDBOptionAtAges::SetDirty(bool aValue)
{
    TfrmDBCalcBaseFrame::SetDirty(aValue);
    // Clearing the mark leaves the grid as it is; only becoming dirty throws the figures away.
    if (!aValue)
        return;
    FData.Clear();
    // RebuildGrid passes this pointer to FRows.Build, and an option change can call it while the
    // page is dirty, so the account must not linger here.
    FOutcome.Account = nullptr;
    // Matches no person, so BeforePrint recalculates instead of using the emptied data.
    FComputedFor = -1;
    // Same order as in RebuildGrid: detach, delete, then free the nodes. A repeated call finds
    // FModel null and has nothing to do.
    if (bndtblvwInfo && FModel)
    {
        bndtblvwInfo->setModel(nullptr);
        delete FModel;
        FModel = nullptr;
        FRoot.Children.clear();
    }
}

void TfrmDBCalcDBOptionAtAges::SaveSettings()
{
    TfrmDBCalcBaseFrame::SaveSettings();
    // Stores the display choice as a number: 1 for annual, 2 for monthly, 0 for both. Without a
    // configuration or its INI file nothing is written.
    if (TConfig* config = GetConfig(); config && config->INIFile())
        config->INIFile()->WriteInteger(GetSettingsSection(), u"ConfigValue"_s,
                                        lrbDisplayValuesAnnual->isChecked()    ? 1
                                        : lrbDisplayValuesMonthly->isChecked() ? 2
                                                                               : 0);
}

void TfrmDBCalcDBOptionAtAges::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    // The handlers ignore changes while settings load, so the restored choices take effect here,
    // in one pass.
    ApplyDisplayOptions();
}

TRetireSavingsSolutionSet TfrmDBCalcDBOptionAtAges::GetConfigurableControls(TValueSetFor aFilter)
{
    TRetireSavingsSolutionSet s;
    TRetirePersonBase* person = RetireCalcs() ? RetireCalcs()->Persons(WorkingWith()) : nullptr;
    const bool db = PersonDBAccount(person) != nullptr;
    // DCAct belongs to the derived person class, hence the cast. A null person also casts to null,
    // and dc is then false.
    auto* planPerson = dynamic_cast<TRetirePerson*>(person);
    const bool dc = planPerson && planPerson->DCAct();
    // In a comparison, plan-related choices depend on the person's accounts: seven choices are
    // common, a defined-benefit account adds one and a DCAct adds two.
    if (aFilter == vsfComparison)
    {
        for (TRetireSavingsSolution v : {cvWaiting, cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect, cvInflation,
                                         cvAddSavingsPreRetireROR, cvAddSavingsRetireROR})
            s.Include(v);
        if (db)
            s.Include(cvDBOption);
        if (dc)
        {
            s.Include(cvDCAccumROR);
            s.Include(cvDCPayoutROR);
        }
        return s;
    }
    // For other filters cvDBOption and cvDCPayoutROR are offered whatever the accounts; only
    // cvDCAccumROR still depends on a DCAct. That makes eight choices, or nine. cvWaiting belongs
    // to the comparison alone.
    for (TRetireSavingsSolution v : {cvDBOption, cvDCPayoutROR, cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect,
                                     cvInflation, cvAddSavingsPreRetireROR, cvAddSavingsRetireROR})
        s.Include(v);
    if (dc)
        s.Include(cvDCAccumROR);
    return s;
}

void TfrmDBCalcDBOptionAtAges::GetCapture(TCaptureList& aCap)
{
    aCap.Add(bndtblvwInfo, u"Options at Ages"_s);
}

void TfrmDBCalcDBOptionAtAges::BeforePrint(QObject*, const TPELXReportInfoProc&)
{
    TdmDBOptionAtAges& dm = *FdmDBOptionAtAges;
    // Comes before the check for a projection, so that without one the data of an earlier print
    // run is still reset.
    dm.Reset();
    if (!RetireCalcs())
        return;
    // The loop recalculates through the same fields and grid the screen uses, so the person shown
    // is remembered here.
    const TClientSpouse screen = WorkingWith();
    for (TClientSpouse k : {csClient, csSpouse})
    {
        if (k == csSpouse && !RetireCalcs()->HasSpouse())
            continue;
        TDBAccount* act = PersonDBAccount(RetireCalcs()->Persons(k));
        if (!act)
            continue;
        // Skips the calculation when the fields already hold this person. AddPersonGrid has to
        // follow at once, because the next person's run overwrites FData, FRows and FFootnotes.
        if (FComputedFor != k)
            UpdateDisplayValues(k);
        dm.AddPersonGrid(k, FData, FRows, FFootnotes, act->DeferredRetire().Data().Election() != dbdreNone);
    }
    dm.PreparePrint();
    // Puts the screen back if the loop ended on someone else. With two plans and the client on
    // screen, the spouse is calculated last and the client once more here; with the spouse on
    // screen, nothing is left to do.
    if (FComputedFor != screen)
        UpdateDisplayValues(screen);
}

void RegisterDBCalcDBOptionAtAges()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcDBOptionAtAges>());
}
