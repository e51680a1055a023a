/*
 * Runs the RMD calculator window: it edits the inputs of a client's account, recalculates after an
 * edit, and shows the outcome as labels, a yearly grid and a chart. FdmRMD holds the data and does
 * the calculating; binders carry values between its info record and the editors. An input edit
 * passes through InputChanged, which saves the binder, has FdmRMD recalculate and redraws
 * everything in UpdateDisplay. Redrawing writes to the editors too, so the FLoading counter
 * silences their signals meanwhile. Printing borrows the on-screen chart and puts its look back.
 */
#include "calculators/ui/RMD.h"
#include "reports/CaptureList.h"

#include "calculators/RMDChart.h"
#include "calculators/RMDSetup.h"
#include "calculators/RMDdm.h"
#include "calculators/ui/RMDLogic.h"
#include "core/Config.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/ui/ChartPictures.h"
#include "core/ui/LayoutLAF.h"
#include "database/Masterdm.h"
#include "engine/rules/RMDCalc.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Layout.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QApplication>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QHash>
#include <QHeaderView>
#include <QLegend>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A refresh button at the editor's right that brings back the table's
// life expectancy.
void AddRefreshButton(TCurrencyEdit* aEdit, std::function<void()> aClick)
{
    TEditButton* button = aEdit->Properties().AddButton(bkGlyph);
    QPixmap glyph;
    LoadPngResource(glyph, u"REFRESH_16"_s);
    // If the picture cannot be loaded, the button falls back to an arrow character, so it is not
    // left blank.
    if (glyph.isNull())
    {
        button->SetKind(bkText);
        button->SetCaption(u"\u21BB"_s);
    }
    else
        button->SetGlyph(glyph);
    // The handler ignores which button was pressed, so a second button on the same editor would
    // run the same action.
    aEdit->Properties().SetOnButtonClick([aClick](QObject*, int) { aClick(); });
}

// Acts on all buttons of the editor, which is enough while the refresh button is the one added
// here.
void ShowRefreshButton(TCurrencyEdit* aEdit, bool aShown)
{
    for (QToolButton* button : aEdit->EditButtons())
        button->setVisible(aShown);
}

// What the style measures a cell of the grid by: its texts and looks.
struct TRMDCellLooks
{
    QString Text;
    QFont Font;
    qint64 Icon = 0;
    quintptr Style = 0;
    // One slot for each number that sizeHint() lists when it fills the key; adding a look there
    // means enlarging this array.
    int Numbers[15] = {};
    bool operator==(const TRMDCellLooks&) const = default;
};

// The font is left out of the hash but still compared by operator==. The same text in two fonts
// therefore shares a hash value without sharing a size.
size_t qHash(const TRMDCellLooks& aLooks, size_t aSeed = 0)
{
    return qHashMulti(aSeed, aLooks.Text, aLooks.Icon, aLooks.Style,
                      qHashRange(std::begin(aLooks.Numbers), std::end(aLooks.Numbers)));
}

// The grid's cells measured as the plain delegate measures them, each
// text and look once. The grid fits its columns to their contents after
// every recalculation, and the style's measure of a text was most of the
// time an edit took, though the years show the same ages and many of the
// same amounts each time.
class TRMDGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // A size set by the model itself wins over measuring, as in the plain delegate, and is not
        // cached.
        const QVariant given = aIndex.data(Qt::SizeHintRole);
        if (given.isValid())
            return qvariant_cast<QSize>(given);
        QStyleOptionViewItem opt = aOption;
        initStyleOption(&opt, aIndex);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        // The key takes in what can change the measured size. The style goes in by its address, so
        // a switch to another style object does not pick up the old one's sizes.
        TRMDCellLooks looks{opt.text,
                            opt.font,
                            opt.icon.cacheKey(),
                            reinterpret_cast<quintptr>(style),
                            {int(opt.features), int(opt.displayAlignment), int(opt.textElideMode),
                             int(opt.decorationPosition), int(opt.decorationAlignment), opt.decorationSize.width(),
                             opt.decorationSize.height(), int(opt.checkState), opt.rect.width(), opt.rect.height(),
                             int(opt.direction), int(opt.state), int(opt.viewItemPosition),
                             int(opt.showDecorationSelected), int(opt.features & QStyleOptionViewItem::HasCheckIndicator)}};
        const auto known = FSizes.constFind(looks);
        if (known != FSizes.constEnd())
            return *known;
        const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
        // A long session of edits measures many amounts: the oldest go.
        if (FSizes.size() >= 4096)
            FSizes.clear();
        FSizes.insert(std::move(looks), size);
        return size;
    }

private:
    // Mutable because sizeHint() is const. The map is emptied as a whole when it holds 4096 sizes,
    // so it stays within that number and fills again from the cells measured next.
    mutable QHash<TRMDCellLooks, QSize> FSizes;
};

// A label of the results, in a layout item of that caption.
QLabel* AddResultLabel(TLayoutGroup* aGroup, const QString& aItemName, const QString& aCaption)
{
    auto* label = new QLabel;
    // The item's three-letter prefix is exchanged for the label's: "lliTotalRMD" gives
    // "lblTotalRMD".
    label->setObjectName(u"lbl"_s + aItemName.mid(3));
    AddLayoutItem(aGroup, aItemName, aCaption, label);
    return label;
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmRMDCalculator::CalcClass()
{
    // Built once, on the first call, and kept until the program ends. Registering and
    // unregistering therefore hand over the very same object.
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmRMDCalculator"_s;
        c.Name = u"Required Minimum Distribution"_s;
        c.ShortName = u"RMD"_s;
        c.KeyTip = u"RM"_s;
        c.CalcDescription = u"Calculate the required minimum distribution (RMD) for a retirement account for the "
                            u"current year and future years.."_s;
        c.ResourceName = u"RMD"_s;
        c.CalculatorOrder = 1100;
        c.CalcType = tctRMD;
        c.ReportType = u"RMD"_s;
        c.CoverTitle = u"Required Minimum Distribution Report"_s;
        c.DefaultReportIds = u"1300, 1301"_s;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmRMDCalculator(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterRMDCalculator()
{
    RegisterCalculateFormClass(TfrmRMDCalculator::CalcClass());
}

void UnregisterRMDCalculator()
{
    UnregisterCalculateFormClass(TfrmRMDCalculator::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmRMDCalculator::TfrmRMDCalculator(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmRMDCalculator"_s), FRMDAccount(std::make_unique<TRMDAccount>())
{
    // A counter and not a flag, so nested loads each add one and take back their own. The rollback
    // also runs if the constructor throws.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"RMD Calculator"_s);
    FRMDConfig = GetConfigAs<TRMDSetup>(u"RMD"_s);
    // The data module and the config panel below both use the settings without a further test, so
    // construction stops here if they are missing.
    if (!FRMDConfig)
        throw Exception(u"The RMD calculator's settings (\"RMD\") are not registered."_s);
    // Has to exist before the groups are built, because their editors bind to the record that
    // FdmRMD->Info() returns.
    FdmRMD = std::make_unique<TdmRMD>(Master().DBAccess(), *FRMDAccount, *FRMDConfig);
    SetFormBinder(this, &FBinder);

    // The inputs and results, with the "Config" panel at the right edge.
    auto* columns = new QHBoxLayout(ClientArea());
    columns->setContentsMargins(0, 0, 0, 0);
    auto* data = new QWidget(ClientArea());
    columns->addWidget(data, 1);
    TLayoutControl* lctrlData = CreateDataLayout(data);
    AddNested(lctrlData, Row{u"lgMain"_s,
                             {Col{u"lgInputs"_s,
                                  {[this](TLayoutGroup* g) { CreateClientGroup(g); },
                                   [this](TLayoutGroup* g) { CreateBeneficiaryGroup(g); },
                                   [this](TLayoutGroup* g) { CreateAccountGroup(g); }, Stretch}},
                              [this](TLayoutGroup* g) { CreateResults(g); }}});
    CreateConfigPanel(columns);
    // Comes last, since it looks up the editors that the groups above have created.
    ConnectInputs();
}

TfrmRMDCalculator::~TfrmRMDCalculator() = default;

void TfrmRMDCalculator::CreateClientGroup(TLayoutGroup* aParent)
{
    TRMDInfo* info = &FdmRMD->Info();
    lgClient = AddLayoutGroup(aParent, u"lgClient"_s, u"Client"_s);
    // The date of birth is the client's own: it goes to the client's row.
    // It takes the dates the beneficiary's does.
    dtedbDOB = AddDateEdit(lgClient, u"dtedbDOB"_s, u"Client's DOB"_s);
    ApplyFieldLimits(dtedbDOB, TRMDInfo::Fields().Field(u"BenesDOB"_s));
    // Saving writes the date twice: to FdmRMD, whose calculation uses it, and to the master data,
    // where the client's own row is kept.
    FBinder.Bind([this] { dtedbDOB->SetDate(FdmRMD->ClientDOB()); },
                 [this] {
                     FdmRMD->SetClientDOB(dtedbDOB->Date());
                     Master().SetClientDOB(dtedbDOB->Date());
                 });
    dbcurLifeExpectancy = AddBoundCurrencyEdit(lgClient, u"dbcurLifeExpectancy"_s, info, u"LifeExpectancy"_s);
    AddRefreshButton(dbcurLifeExpectancy, [this] { RefreshLifeExpectancy(false); });
    dbnfRetireAge = AddBoundSpinEdit(lgClient, u"dbnfRetireAge"_s, info, u"RetireAge"_s);
    chkdbHasBene = AddBoundCheckBox(lgClient, u"chkdbHasBene"_s, info, u"HasBene"_s);
}

void TfrmRMDCalculator::CreateBeneficiaryGroup(TLayoutGroup* aParent)
{
    TRMDInfo* info = &FdmRMD->Info();
    lgBeneficiary = AddLayoutGroup(aParent, u"lgBeneficiary"_s, u"Beneficiary"_s);
    dbBenesDOB = AddBoundDateEdit(lgBeneficiary, u"dbBenesDOB"_s, info, u"BenesDOB"_s);
    dbchkBeneIsSpouse = AddBoundCheckBox(lgBeneficiary, u"dbchkBeneIsSpouse"_s, info, u"BeneIsSpouse"_s);
    dbchkShowBenesDist = AddBoundCheckBox(lgBeneficiary, u"dbchkShowBenesDist"_s, info, u"Show_Bene_Dist"_s);
    dbcurBenesLifeExpect = AddBoundCurrencyEdit(lgBeneficiary, u"dbcurBenesLifeExpect"_s, info, u"Bene_LifeExpect"_s);
    AddRefreshButton(dbcurBenesLifeExpect, [this] { RefreshLifeExpectancy(true); });
}

void TfrmRMDCalculator::CreateAccountGroup(TLayoutGroup* aParent)
{
    TRMDInfo* info = &FdmRMD->Info();
    lgAccount = AddLayoutGroup(aParent, u"lgAccount"_s, u"Account Information"_s);
    dbchk403bAct = AddBoundCheckBox(lgAccount, u"dbchk403bAct"_s, info, u"Is403bAct"_s);
    dbnfDec311986Balance = AddBoundCurrencyEdit(lgAccount, u"dbnfDec311986Balance"_s, info, u"Dec311986Balance"_s);
    // The balance's caption names last year.
    dbcurAccountValue =
        AddBoundCurrencyEdit(lgAccount, u"dbcurAccountValue"_s, info, u"ActValue"_s, RMDBalanceCaption());
    dbcurYTDDistributions = AddBoundCurrencyEdit(lgAccount, u"dbcurYTDDistributions"_s, info, u"YTDDistributions"_s);
    dbcurNumDepsits = AddBoundSpinEdit(lgAccount, u"dbcurNumDepsits"_s, info, u"ActDepPerYear"_s);
    dbcurDepValue = AddBoundCurrencyEdit(lgAccount, u"dbcurDepValue"_s, info, u"ActDepValue"_s);
    dbcurPreRetireIntRate = AddBoundPercentEdit(lgAccount, u"dbcurPreRetireIntRate"_s, info, u"ActPreRetireIntRate"_s);
    dbcurRetireIntRate = AddBoundPercentEdit(lgAccount, u"dbcurRetireIntRate"_s, info, u"ActPostRetireIntRate"_s);
    dblkpIncreaseMethod = AddBoundImageComboBox(lgAccount, u"dblkpIncreaseMethod"_s, info, u"ActDepIncMethod"_s);
    // Formatted and limited by the increase method (ConfigureIncreaseEditor).
    dbcurDepsitIncrease = AddBoundCurrencyEdit(lgAccount, u"dbcurDepsitIncrease"_s, info, u"ActDepIncValue"_s);
}

void TfrmRMDCalculator::CreateResults(TLayoutGroup* aParent)
{
    TLayoutGroup* results = AddLayoutGroup(aParent, u"lgResults"_s, QString());
    aParent->ContentLayout()->setStretchFactor(results, 1);
    AddNested(results, Row{u"lgSummary"_s, {[this](TLayoutGroup* g) { CreateSummary(g); }, Stretch}});
    FChart = std::make_unique<TRMDChartView>(results);
    // The chart gives way on a low screen: the grid keeps its ten rows.
    FChart->View()->setMinimumHeight(190);
    // The chart takes three parts of the spare height to the grid's two, once both have their
    // minimum.
    results->ContentLayout()->setStretchFactor(AddLayoutItem(results, u"lliChart"_s, QString(), FChart->View()), 3);
    CreateGrid(results);
}

void TfrmRMDCalculator::CreateSummary(TLayoutGroup* aRow)
{
    TLayoutGroup* personal = AddLayoutGroup(aRow, u"lgPersonalInfo"_s, u"Personal Information"_s);
    // The label's object name is made from the item's name as spelled here, so this one becomes
    // "lblClientEOFAge" although the member is called lblClientEOYAge.
    lblClientEOYAge = AddResultLabel(personal, u"lliClientEOFAge"_s, u"Client's Age at End of Year"_s);
    lblClientLifeExpectAge = AddResultLabel(personal, u"lliClientLIfeExpectAge"_s, u"Client's Life Expectancy Age"_s);
    lblBenesEOYAge = AddResultLabel(personal, u"lliBenesEOYAge"_s, u"Beneficiary's Age at End of Year"_s);
    lblBenesLifeExpectAge =
        AddResultLabel(personal, u"lliBenesLifeExpectAge"_s, u"Beneficiary's Life Expectancy Age"_s);
    TLayoutGroup* rmd = AddLayoutGroup(aRow, u"lgRMD"_s, u"Required Minimum Distribution"_s);
    // Captioned by the summary once calculated.
    lblCurrentRMD = AddResultLabel(rmd, u"lliCurrentRMD"_s, u"RMD"_s);
    lblRemainingRMD = AddResultLabel(rmd, u"lliRemainingRMD"_s, u"RMD"_s);
    AddStretch(personal);
    AddStretch(rmd);
}

void TfrmRMDCalculator::CreateGrid(TLayoutGroup* aParent)
{
    // The form owns the model, and FillResults() replaces its rows after each recalculation while
    // the grid stays attached to it.
    FYears = new TColumnModel<TRMDYearRow>(RMDGridColumns(), this);
    dbtblvwCalcs = AddGrid(aParent, u"dbtblvwCalcs"_s, u"Account Values"_s, FYears);
    // A view does not take ownership of its delegate, so the grid is passed as the parent that
    // deletes it.
    dbtblvwCalcs->setItemDelegate(new TRMDGridDelegate(dbtblvwCalcs));
    // Ten years in view at any window height (the grid's header, ten rows
    // and the frame).
    constexpr int RowsShown = 10;
    // With a header of 24 pixels, rows of 22 and a frame of 1, the minimum is 24 + 220 + 2 + 2 =
    // 248.
    dbtblvwCalcs->setMinimumHeight(dbtblvwCalcs->horizontalHeader()->sizeHint().height() +
                                   RowsShown * dbtblvwCalcs->verticalHeader()->defaultSectionSize() +
                                   2 * dbtblvwCalcs->frameWidth() + 2);
    aParent->ContentLayout()->setStretchFactor(LayoutItemOf(dbtblvwCalcs), 2);
    // Columns are looked up by name and not by fixed number, so a change in the column order of
    // RMDGridColumns() needs no change here.
    for (const QString& column : RMDCompareColumnNames())
        dbtblvwCalcs->setColumnHidden(RMDGridColumn(column), true);
    lblTotalRMD = AddResultLabel(aParent, u"lliTotalRMD"_s, u"Total Required Distributions"_s);
    lblTotalRMD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* menu = new QMenu(dbtblvwCalcs);
    menu->setObjectName(u"pmGrid"_s);
    QAction* bestFit = menu->addAction(u"Apply Best Fit"_s);
    bestFit->setObjectName(u"actApplyBestFit"_s);
    connect(bestFit, &QAction::triggered, dbtblvwCalcs, [this] { dbtblvwCalcs->resizeColumnsToContents(); });
    dbtblvwCalcs->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, so the viewport and not
    // the grid does the mapping to the screen.
    connect(dbtblvwCalcs, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& aPos) { menu->popup(dbtblvwCalcs->viewport()->mapToGlobal(aPos)); });
}

void TfrmRMDCalculator::CreateConfigPanel(QBoxLayout* aColumns)
{
    // Hidden until the agent opens it.
    auto* side = new QVBoxLayout;
    aColumns->addLayout(side);
    btnConfig = new QToolButton(ClientArea());
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setText(u"Config"_s);
    btnConfig->setCheckable(true);
    side->addWidget(btnConfig, 0, Qt::AlignRight);
    dpnlConfig = new QWidget(ClientArea());
    dpnlConfig->setObjectName(u"dpnlConfig"_s);
    dpnlConfig->hide();
    side->addWidget(dpnlConfig);
    side->addStretch(1);
    // The panel gets a binder of its own, so its settings are loaded and saved apart from the
    // account inputs held by FBinder. It is set before the bound controls are added.
    SetFormBinder(dpnlConfig, &FConfigBinder);
    TLayoutGroup* group = AddLayoutGroup(CreateDataLayout(dpnlConfig), u"lgYearNumber"_s, u"Year Number"_s);
    rgYearNumber = AddBoundRadioGroup(group, u"rgYearNumber"_s, QString(), RMDYearTypeNames().Texts(), FRMDConfig,
                                      &TRMDSetup::YearType, &TRMDSetup::SetYearType);
    chkFractionalAges = AddBoundCheckBox(group, u"chkFractionalAges"_s, u"Show Fractional Years for Ages"_s, FRMDConfig,
                                         &TRMDSetup::ShowFactionalAges, &TRMDSetup::SetShowFactionalAges);
    AddStretch(group);
    // The stored settings are shown before the signals are connected, so filling the controls does
    // not look like a choice by the agent.
    FConfigBinder.Load();
    connect(btnConfig, &QToolButton::toggled, dpnlConfig, &QWidget::setVisible);
    connect(rgYearNumber, &TRadioGroup::ItemIndexChanged, this, [this] { YearNumberChanged(); });
    connect(chkFractionalAges, &QCheckBox::toggled, this, [this] { YearNumberChanged(); });
}

void TfrmRMDCalculator::ConnectInputs()
{
    // Finds the editors that exist at this moment; one created later would have to be connected by
    // its creator.
    for (TCustomEdit* edit : ClientArea()->findChildren<TCustomEdit*>())
        connect(edit, &TCustomEdit::EditValueChanged, this, [this, edit] { InputChanged(edit); });
    // Check boxes are listed by hand, so a new input box has to be added here or its change will
    // not recalculate. The box for fractional ages is absent because it reports to
    // YearNumberChanged().
    for (QCheckBox* box : {chkdbHasBene, dbchkBeneIsSpouse, dbchkShowBenesDist, dbchk403bAct})
        connect(box, &QCheckBox::toggled, this, [this, box] { InputChanged(box); });
    connect(dblkpIncreaseMethod, &TImageComboBox::EditValueChanged, this,
            [this] { InputChanged(dblkpIncreaseMethod); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmRMDCalculator::LoadClient(bool& aContinue)
{
    aContinue = true;
    FdmRMD->LoadClient(Master().ClientID());
    // Fills the editors as well as the results, since UpdateDisplay() starts by loading the binder
    // from the client's data just read.
    RefreshCalculations();
    // The life expectancies the first calculation fills in are the window's
    // own doing, not the agent's.
    FdmRMD->TakeShownValues();
}

void TfrmRMDCalculator::SaveClient()
{
    // With nothing changed there is no write, so opening and leaving the calculator does not touch
    // the stored data.
    if (FdmRMD->DataChanged())
        FdmRMD->Save();
}

void TfrmRMDCalculator::CancelDataChanges()
{
    // Changes are dropped by reading the client again, not by undoing edits. The steps are those
    // of LoadClient(), so the values shown afterwards count as unchanged too.
    FdmRMD->LoadClient(Master().ClientID());
    RefreshCalculations();
    FdmRMD->TakeShownValues();
}

bool TfrmRMDCalculator::GetDataChanged()
{
    return FdmRMD->DataChanged();
}

QString TfrmRMDCalculator::GetReportCaption()
{
    return CalcClass().ClassGetName();
}

void TfrmRMDCalculator::SkinChanged()
{
    // The chart's colours are set by code and do not follow a new skin by themselves.
    TChartConfig::ConfigureChartColors(cctDisplay, FChart->Chart());
}

// ---------------------------------------------------------------- handlers

void TfrmRMDCalculator::InputChanged(QObject* aSender)
{
    // ShowInputs() raises the counter while it fills the editors. Without this test an editor
    // being filled would save a half-loaded form and start a second recalculation inside the
    // first.
    if (FLoading > 0)
        return;
    // The inputs must reach the info record first, as the recalculation reads that record and
    // UpdateDisplay() then loads the editors from it. Unsaved text would be overwritten by the old
    // value.
    FBinder.Save();
    // A life expectancy typed by the agent switches off the one from the table, so the
    // recalculation leaves the typed figure alone. ConfigureInputItems() then shows the button
    // that switches it back on.
    if (aSender == dbcurLifeExpectancy)
        FdmRMD->Info().CalcLifeExpectancy = false;
    else if (aSender == dbcurBenesLifeExpect)
        FdmRMD->Info().Calc_Benes_LifeExpect = false;
    RefreshCalculations();
}

// The opposite of typing a figure: the flag for the chosen person goes back to true, the
// recalculation fills in the table's value, and the refresh button disappears again.
void TfrmRMDCalculator::RefreshLifeExpectancy(bool aBeneficiary)
{
    (aBeneficiary ? FdmRMD->Info().Calc_Benes_LifeExpect : FdmRMD->Info().CalcLifeExpectancy) = true;
    RefreshCalculations();
}

void TfrmRMDCalculator::YearNumberChanged()
{
    if (FLoading > 0)
        return;
    // Year type and fractional ages belong to the settings and not to the client, so they are
    // saved through the config binder and leave the account inputs alone.
    FConfigBinder.Save();
    RefreshCalculations();
}

void TfrmRMDCalculator::ClearIncreaseValue()
{
    // Runs from the timer set in ConfigureIncreaseEditor(), after the change that made the value
    // too large has finished. The recalculation then shows the 0 in the editor.
    FdmRMD->Info().ActDepIncValue = 0;
    RefreshCalculations();
}

// ---------------------------------------------------------------- calculation and display

void TfrmRMDCalculator::RefreshCalculations()
{
    FdmRMD->RefreshCalculations();
    UpdateDisplay();
}

void TfrmRMDCalculator::ShowInputs()
{
    // Filling an editor sends the same signal as typing in it, so the handlers are held off until
    // the binder is done, even if loading throws.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
}

void TfrmRMDCalculator::UpdateDisplay()
{
    // The inputs are reloaded first because the calculation can change them, as when it fills in a
    // life expectancy. Their states, the summary and the results then follow from the same data.
    ShowInputs();
    ConfigureInputItems();
    ShowSummary();
    FillResults();
}

void TfrmRMDCalculator::ConfigureInputItems()
{
    const TRMDInfo& info = FdmRMD->Info();
    // Which inputs can be used depends on the 403(b) flag, the client's birth year and the age at
    // year end. All three may change with an edit, so the states are worked out anew on each
    // display.
    const TRMDInputStates states =
        RMDInputStates(info.Is403bAct, FRMDAccount->ClientsBirthYear(), FRMDAccount->ClientsEOYAge());
    LayoutItemOf(dbnfDec311986Balance)->setEnabled(states.Dec311986BalanceEnabled);
    LayoutItemOf(dbcurYTDDistributions)->setEnabled(states.YTDDistributionsEnabled);
    LayoutItemOf(dbcurNumDepsits)->setEnabled(states.DepositsEnabled);
    LayoutItemOf(dbcurDepValue)->setEnabled(states.DepositsEnabled);
    // Without a beneficiary the whole group is hidden, though its values stay in the record and
    // return when the box is ticked again.
    lgBeneficiary->setVisible(info.HasBene);
    LayoutItemOf(dbcurBenesLifeExpect)->setEnabled(info.HasBene && info.Show_Bene_Dist);
    // The button is offered when the figure is the agent's own; with the table's value in place
    // there is nothing to bring back.
    ShowRefreshButton(dbcurLifeExpectancy, !info.CalcLifeExpectancy);
    ShowRefreshButton(dbcurBenesLifeExpect, !info.Calc_Benes_LifeExpect);
    ConfigureIncreaseEditor();
}

void TfrmRMDCalculator::ConfigureIncreaseEditor()
{
    // Format, decimals and maximum change together with the method. The value itself is checked
    // last and cleared by a timer, because this code runs inside the handling of an edit and
    // clearing at once would start a recalculation within the current one. Passing the form as the
    // timer's context drops the call if the form is deleted first.
    const TIncreaseEditorSetup setup = IncreaseEditorSetup(FdmRMD->Info().ActDepIncMethod);
    LayoutItemOf(dbcurDepsitIncrease)->setEnabled(setup.Enabled);
    dbcurDepsitIncrease->Properties().SetDisplayFormat(setup.DisplayFormat);
    dbcurDepsitIncrease->Properties().SetDecimalPlaces(setup.Decimals);
    dbcurDepsitIncrease->Properties().SetMaxValue(setup.Maximum);
    dbcurDepsitIncrease->Reset();
    // A value the new method does not allow (5000 dollars as a percent) is
    // cleared once the current change is done.
    if (FdmRMD->Info().ActDepIncValue > setup.Maximum)
        QTimer::singleShot(0, this, [this] { ClearIncreaseValue(); });
}

void TfrmRMDCalculator::ShowSummary()
{
    const TRMDSummary& summary = FdmRMD->Summary();
    const bool bene = FdmRMD->Info().HasBene;
    lblClientEOYAge->setText(summary.ClientsAge);
    lblClientLifeExpectAge->setText(summary.ClientsLifeExpectAge);
    lblBenesEOYAge->setText(summary.BenesAge);
    lblBenesLifeExpectAge->setText(summary.BenesLifeExpectAge);
    // The layout item is hidden and not just the label, so the caption goes with it.
    LayoutItemOf(lblBenesEOYAge)->setVisible(bene);
    LayoutItemOf(lblBenesLifeExpectAge)->setVisible(bene);
    LayoutItemOf(lblCurrentRMD)->SetCaption(summary.RMDFirstYearLabel);
    lblCurrentRMD->setText(summary.CurrentRMD);
    LayoutItemOf(lblRemainingRMD)->SetCaption(summary.RemainingDistributionLabel);
    lblRemainingRMD->setText(summary.RemainingDistribution);
}

void TfrmRMDCalculator::FillResults()
{
    const std::vector<TRMDYearRow>& years = FdmRMD->Years();
    const TRMDInfo& info = FdmRMD->Info();
    const bool beneShown = info.HasBene && info.Show_Bene_Dist;
    // The grid keeps the agent's place while its rows are replaced.
    const int top = dbtblvwCalcs->rowAt(0);
    // Both row numbers are -1 when the grid is empty or has no current row, and the tests below
    // then leave the grid alone. They must be read before Reset(), which clears them.
    const int current = dbtblvwCalcs->currentIndex().row();
    FYears->Reset(years);
    // Measures the new texts through TRMDGridDelegate, which answers repeated ones from its cache.
    dbtblvwCalcs->resizeColumnsToContents();
    for (const QString& column : RMDBeneficiaryColumnNames())
        dbtblvwCalcs->setColumnHidden(RMDGridColumn(column), !info.HasBene);
    // The new list may be shorter: with row 30 current and 25 rows left, nothing is selected.
    if (current >= 0 && current < FYears->rowCount())
        dbtblvwCalcs->selectRow(current);
    // Row 0 needs no scrolling, as a reset grid starts there. Coming after selectRow(), this has
    // the last word on the position.
    if (top > 0 && top < FYears->rowCount())
        dbtblvwCalcs->scrollTo(FYears->index(top, 0), QAbstractItemView::PositionAtTop);
    lblTotalRMD->setText(RMDTotalDistributionText(years));

    // The markers are found once for the whole list. In the loop below, i starts at 0 for the
    // first calculated year and ties the point, its axis label and its mark to the same row.
    const TRMDChartMarkers markers = RMDChartMarkers(years, info.RetireAge, FRMDAccount->ClientsBirthYear());
    TRMDChartData chart;
    chart.LeftLabel = &RMDLeftAxisLabel;
    for (int i = 0; i < static_cast<int>(years.size()); ++i)
        chart.Points.push_back(RMDChartPoint(years[i], RMDBottomAxisLabel(QString::number(i), years, beneShown),
                                             RMDMarkText(markers, i, FRMDAccount->ClientsBirthYear())));
    FChart->Fill(chart);
    // The titles under and beside the chart depend on the beneficiary inputs, so they are set
    // again with the new points, for the series the agent last chose.
    ApplyChartSeries(FShownSeries);
}

void TfrmRMDCalculator::SetShownSeries(TRMDChartSeries aValue)
{
    // Remembered because later recalculations and the end of printing both go back to this choice.
    FShownSeries = aValue;
    ApplyChartSeries(aValue);
}

void TfrmRMDCalculator::ApplyChartSeries(TRMDChartSeries aSeries)
{
    // Leaves FShownSeries untouched, which lets printing show other series for a while without
    // losing the agent's choice.
    FChart->ShowSeries(aSeries);
    // The balance is named unless distributions alone are shown, and distributions unless the
    // balance alone is. For another value of the series both arguments are true.
    FChart->SetAxisTitles(RMDBottomAxisTitle(FdmRMD->Info().HasBene && FdmRMD->Info().Show_Bene_Dist),
                          RMDLeftAxisTitle(aSeries != rcsDistributions, aSeries != rcsBalance));
}

// ---------------------------------------------------------------- printing

bool TfrmRMDCalculator::PreparePrint()
{
    // The print rows are built anew for each print, so they match the inputs as they stand now.
    FdmRMD->BuildPrintRows();
    FdmRMD->PreparePrint();
    return true;
}

void TfrmRMDCalculator::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    QChart* chart = FChart->Chart();
    // Kept in a local because the guard below has to restore the alignment that was in use,
    // whatever it was.
    const Qt::Alignment legend = chart->legend()->alignment();
    // The screen's look comes back whatever happens while drawing.
    auto restore = qScopeGuard([this, chart, legend] {
        chart->legend()->setAlignment(legend);
        FChart->SetMarksVisible(true);
        ApplyChartSeries(FShownSeries);
        TChartConfig::ConfigureChartColors(cctDisplay, chart);
    });
    chart->legend()->setAlignment(Qt::AlignRight);
    for (int i = 0; i < aRGL.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aRGL[i];
        // The graphic's names decide which series it shows, with the series on screen as a further
        // input. An empty result means the graphic is not drawn here and stays as it is.
        const std::optional<TRMDChartSeries> series =
            RMDGraphicSeries(graphic.BaseName(), graphic.SubName(), FShownSeries);
        if (!series)
            continue;
        TChartConfig::ConfigureChartColors(cctPrinting, chart);
        ApplyChartSeries(*series);
        // Set for each graphic, not once, since the one before may have hidden the marks. The name
        // is compared without regard to case, so "balances" hides them as well.
        FChart->SetMarksVisible(graphic.SubName().compare(u"Balances"_s, Qt::CaseInsensitive) != 0);
        // Drawn inside the loop because all graphics share one chart, and the next pass changes
        // its series again.
        FChart->Draw(graphic);
    }
}

std::vector<TppDataPipeline*> TfrmRMDCalculator::ReportPipelines()
{
    return FdmRMD->Pipelines();
}

void TfrmRMDCalculator::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("RMD"));
}
