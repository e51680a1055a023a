/*
 * Shows a person's retirement incomes and balances by period in a tree grid, with painted bands
 * above it, a footer below and a dock panel of options, and prepares the same values for two
 * printed reports. The layout object holds columns, bands, options and the data source, while the
 * window moves the state of its controls into it and applies the result to the view. Handlers
 * return at once while FLoading is above zero, which lets code set controls without starting a
 * refresh. Changes reported while the page is inactive wait in FDirty until SetDisplayActive shows
 * it.
 */
#include "gap/ui/pages/PensionMonthlyValues.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "gap/ui/GapSettingsText.h"
#include "gap/ui/GridColumnStrip.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "database/PELXPrintClass.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "gap/GAdmCalcs.h"
#include "gap/PensionMonthlyValuesPrintDM.h"
#include "gap/PensionMonthlyValuesReportColumns.h"
#include "plans/plandata/PensionPlanData.h"
#include "platform/trace/Trace.h"
#include "shell/forms/PageDockSite.h"
#include "shell/support/BugReportData.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

// The flag marks the summary report. PreparePrint walks this table with a fixed count of two and a
// matching array of infos, so another entry needs changes there as well.
const TIncomeReportInfo MonthlyValuesReports[2] = {{"1364", false}, {"1467", true}};

namespace {

// Suits widget classes whose constructor takes a text and a parent, such as QCheckBox,
// QRadioButton, QLabel and QGroupBox. The parent owns the result.
template <class TWidget>
TWidget* Named(const QString& aName, const QString& aCaption, QWidget* aParent)
{
    auto* widget = new TWidget(aCaption, aParent);
    widget->setObjectName(aName);
    return widget;
}

// Hands back the group's layout through aLayout. BuildControls reuses one pointer for it, so the
// items of a group must be added before the next call replaces the pointer.
QGroupBox* Group(const QString& aName, const QString& aCaption, QWidget* aParent, QVBoxLayout*& aLayout)
{
    auto* group = Named<QGroupBox>(aName, aCaption, aParent);
    aLayout = new QVBoxLayout(group);
    aLayout->setContentsMargins(6, 4, 6, 4);
    aLayout->setSpacing(2);
    return group;
}

}   // namespace

// ---------------------------------------------------------- band and footer

// A strip over the grid's columns that reads the layout.
class TMonthlyValuesStrip : public TGridColumnStrip
{
public:
    TMonthlyValuesStrip(QTreeView* aView, TMonthlyValuesGridLayout& aLayout, QWidget* aParent)
        : TGridColumnStrip(aView, aParent), FLayout(aLayout)
    {}

protected:
    // A reference and not a copy, so a change to the bands, columns or footer texts shows at the
    // next paint without telling the strip.
    TMonthlyValuesGridLayout& FLayout;
};

// Paints the bands as a tree standing on the grid's columns. A band's row is the number of its
// ancestors, and its width runs over the shown columns that belong to it or to a band below it.
class TMonthlyValuesBandStrip : public TMonthlyValuesStrip
{
public:
    using TMonthlyValuesStrip::TMonthlyValuesStrip;
    // The function replaces the captions stored in the layout, so that a caption can follow the
    // current display values. Without a function the stored caption is painted.
    void SetCaptionOf(std::function<QString(int)> aCaptionOf) { FCaptionOf = std::move(aCaptionOf); }
    // The depth of the deepest visible band (1 for top bands only).
    int Depth() const
    {
        int depth = 0;
        // Level counts from zero, hence the added one: a visible band under one parent has level 1
        // and needs a depth of 2. Hidden bands add no rows.
        for (int b = 0; b < static_cast<int>(FLayout.Bands().size()); ++b)
            if (FLayout.Bands()[size_t(b)].Visible)
                depth = std::max(depth, Level(b) + 1);
        // With no visible band the strip still keeps the height of one row.
        return std::max(depth, 1);
    }
    // To be called after a change in band visibility, since the height depends on it. The row
    // height must match the one in paintEvent: with a font 14 pixels high and a depth of 2 the
    // strip is 2 * 20 = 40 pixels high.
    void Relayout()
    {
        setFixedHeight(Depth() * (fontMetrics().height() + 6));
        update();
    }

protected:
    // Counts the steps up to a band with a negative ParentIndex, so a top band has level 0. The
    // parent chain must not contain a loop, or this would not end.
    int Level(int aBand) const
    {
        int level = 0;
        for (int p = FLayout.Bands()[size_t(aBand)].ParentIndex; p >= 0; p = FLayout.Bands()[size_t(p)].ParentIndex)
            ++level;
        return level;
    }
    // A band counts as being under itself, which lets columns attached directly to aAncestor match
    // too. A column with a negative band index matches none.
    bool Under(int aBand, int aAncestor) const
    {
        for (int b = aBand; b >= 0; b = FLayout.Bands()[size_t(b)].ParentIndex)
            if (b == aAncestor)
                return true;
        return false;
    }
    // Looks at direct children only. This decides whether the band leaves the rows beneath it
    // free.
    bool HasVisibleChild(int aBand) const
    {
        for (const TRetireGridBand& band : FLayout.Bands())
            if (band.ParentIndex == aBand && band.Visible)
                return true;
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setClipRect(rect());
        const int row = fontMetrics().height() + 6;
        const int depth = Depth();
        for (int b = 0; b < static_cast<int>(FLayout.Bands().size()); ++b)
        {
            if (!FLayout.Bands()[size_t(b)].Visible)
                continue;
            // The start values make a band without a shown column fail the test left >= right
            // below, so it is skipped.
            int left = INT_MAX;
            int right = INT_MIN;
            // The band becomes one rectangle from its leftmost to its rightmost shown column. Its
            // columns therefore have to stand side by side, as a foreign column between them would
            // be covered too.
            for (int c = 0; c < FLayout.ColumnCount(); ++c)
                if (Shown(c) && Under(FLayout.Columns()[size_t(c)]->Band, b))
                {
                    left = std::min(left, ColumnLeft(c));
                    right = std::max(right, ColumnLeft(c) + ColumnWidth(c));
                }
            if (left >= right)
                continue;
            const int level = Level(b);
            // A band with visible children stops at the end of its own row, and one without
            // reaches down to the grid. With rows of 20 pixels and a depth of 3, a band of level 1
            // covers 20 to 40 in the first case and 20 to 60 in the second.
            const int bottom = HasVisibleChild(b) ? (level + 1) * row : depth * row;
            // drawRect puts its outline one pixel beyond the given width and height, so both are
            // one less. Columns from 100 to 180 give a width of 79, and the outline ends at pixel
            // 179, clear of the next band.
            const QRect band(left, level * row, right - left - 1, bottom - level * row - 1);
            p.fillRect(band, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(band);
            p.setPen(palette().color(QPalette::ButtonText));
            // A band wider than the view keeps its caption in sight.
            const QRect text = band.intersected(rect()).adjusted(2, 0, -2, 0);
            const QString caption = FCaptionOf ? FCaptionOf(b) : FLayout.Bands()[size_t(b)].Caption;
            p.drawText(text, Qt::AlignCenter, fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
        }
    }

private:
    std::function<QString(int)> FCaptionOf;
};

// Paints one text under each shown column. The texts are asked from the layout at each paint, so
// after a change of the totals a call to update is enough.
class TMonthlyValuesFooterStrip : public TMonthlyValuesStrip
{
public:
    using TMonthlyValuesStrip::TMonthlyValuesStrip;
    // aNormal always, or aDifferent while the pointer is over the footer
    // when aOnHover.
    void SetFooterFonts(const QFont& aNormal, const QFont& aDifferent, bool aOnHover)
    {
        FNormal = aNormal;
        FDifferent = aDifferent;
        FOnHover = aOnHover;
        setMouseTracking(aOnHover);
        // The pointer may already be over the footer when the options change, and no enter event
        // would follow, so the fitting font is chosen here.
        SetFooterFont(aOnHover && underMouse() ? FDifferent : FNormal);
    }
    const QFont& FooterFont() const { return FFooterFont; }

protected:
    // The height follows the font, with 8 pixels to spare, so a larger hover font also makes the
    // strip taller. The font is kept apart from the widget's own font and is set on the painter in
    // paintEvent.
    void SetFooterFont(const QFont& aFont)
    {
        // Only a change of size or style is applied.
        if (FFooterFont == aFont)
            return;
        FFooterFont = aFont;
        setFixedHeight(QFontMetrics(aFont).height() + 8);
        update();
    }
    void enterEvent(QEnterEvent* aEvent) override
    {
        TMonthlyValuesStrip::enterEvent(aEvent);
        if (FOnHover)
            SetFooterFont(FDifferent);
    }
    void leaveEvent(QEvent* aEvent) override
    {
        TMonthlyValuesStrip::leaveEvent(aEvent);
        if (FOnHover)
            SetFooterFont(FNormal);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setClipRect(rect());
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(FFooterFont);
        for (int c = 0; c < FLayout.ColumnCount(); ++c)
        {
            if (!Shown(c))
                continue;
            // The text box starts 2 pixels inside the column and ends 6 pixels before its right
            // edge: a column at 50 with a width of 100 gives a box from 52 to 144. The figures are
            // aligned to that right end.
            const QRect cell(ColumnLeft(c) + 2, 0, ColumnWidth(c) - 8, height());
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, FLayout.FooterText(c));
        }
    }

private:
    // The font now in use, which is either FNormal or FDifferent once SetFooterFonts has run.
    QFont FFooterFont;
    QFont FNormal;
    QFont FDifferent;
    bool FOnHover = false;
};

// ------------------------------------------------------------------ window

TfrmPensionMonthlyValues::TfrmPensionMonthlyValues(QWidget* AOwner, TRetireCalcs* aRetireCalcs, TdmDBCalcs* admCalcs)
    : TPELXBaseForm(AOwner, u"TfrmPensionMonthlyValues"_s), FRetireCalcs(aRetireCalcs), FdmCalcs(admCalcs)
{
    TTraceMethod trace(u"Create"_s);
    // Held until the end of the constructor, so that filling the controls starts no refresh
    // through their handlers. aRetireCalcs is dereferenced below and must not be null.
    ++FLoading;
    FPensionConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    // When no shared configuration is registered the window makes and owns one, so the rest of the
    // code can use FPensionConfig without testing it.
    if (!FPensionConfig)
    {
        FOwnPensionConfig = std::make_unique<TPensionConfig>(nullptr);
        FPensionConfig = FOwnPensionConfig.get();
    }
    // The layout takes the configuration, and the strips made in BuildControls take the layout, so
    // these steps must keep their order.
    FLayout = std::make_unique<TMonthlyValuesGridLayout>(*FRetireCalcs, *FPensionConfig);
    FdmPensionMonthlyValues = std::make_unique<TdmPensionMonthlyValuesPrint>(FdmCalcs);
    FLayout->Options().Debug = DebugSwitchOn();
    FLayout->SetOnLog([](const QString& aStatus, const QString& aColumns, const QString& aBands) {
        TPensionMVLog* log = GetPensionMVLog();
        log->SetStatus(aStatus);
        log->SetClmCount(aColumns);
        log->SetBandCount(aBands);
    });
    BuildControls();
    LoadDisplaySettings();
    // The later isVisibleTo tests rely on this: while the box is hidden, its state is neither
    // loaded from the configuration nor written to it.
    lcbShowYearClm->setVisible(DebugSwitchOn());
    liShowSpecialExpenses->setVisible(FRetireCalcs->Advanced());
    // The averages item is the starting point. Of the next two calls at most one checks its
    // button, which unchecks this one, and setChecked(false) on an unchecked button does nothing.
    lrbMonthlyAvgs->setChecked(true);
    lrbAnnualTotals->setChecked(FDisplayValues == rgdvAnnual);
    lrbMonthly->setChecked(FDisplayValues == rgdvMonthly);
    // The handlers that normally pass these values on return early during loading, so the layout
    // and the data source are given them directly.
    FLayout->Options().DisplayValues = FDisplayValues;
    FLayout->MasterDS().SetIncludeExcessIncome(lcbIncludeExcessIncome->isChecked());
    --FLoading;
}

TfrmPensionMonthlyValues::~TfrmPensionMonthlyValues()
{
    // The controls are child widgets, freed only after this destructor body and the window's
    // members, so their states can still be read here.
    SaveDisplaySettings();
    // The view outlives FLayout for the same reason, so it lets go of the layout's model first.
    grdMonthlyValues->setModel(nullptr);
}

// Runs the step after control has returned to the event loop, outside the handler that asked for
// it. The timer is bound to the window, so a step still waiting when the window is freed does not
// run.
void TfrmPensionMonthlyValues::Queue(std::function<void()> aStep)
{
    QTimer::singleShot(0, this, std::move(aStep));
}

// Creates the grid, the options panel and the debug panel, and connects the signals last. It needs
// FLayout and must run while FLoading is raised.
void TfrmPensionMonthlyValues::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dstMain = new QMainWindow(this);
    dstMain->setObjectName(u"dstMain"_s);
    // A QMainWindow is a window of its own by default. This flag makes it an ordinary child
    // widget, used here because it can hold dock panels around the grid.
    dstMain->setWindowFlags(Qt::Widget);
    outer->addWidget(dstMain);

    auto* gridArea = new QWidget(dstMain);
    gridArea->setObjectName(u"pnlGrid"_s);
    grdMonthlyValues = new QTreeView(gridArea);
    grdMonthlyValues->setObjectName(u"grdMonthlyValues"_s);
    grdMonthlyValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMonthlyValues->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and use that height for the others, which matters with a row
    // for each month.
    grdMonthlyValues->setUniformRowHeights(true);
    grdMonthlyValues->setAlternatingRowColors(true);
    grdMonthlyValues->setSortingEnabled(false);
    grdMonthlyValues->setRootIsDecorated(true);
    QHeaderView* header = grdMonthlyValues->header();
    // A column moved by hand could leave the range of its band, so the order stays that of the
    // layout.
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap));
    FBands = new TMonthlyValuesBandStrip(grdMonthlyValues, *FLayout, gridArea);
    FBands->SetCaptionOf([this](int aBand) { return BandCaption(aBand); });
    FFooter = new TMonthlyValuesFooterStrip(grdMonthlyValues, *FLayout, gridArea);
    // The strips paint at the grid's column positions, so the three stand in one layout without
    // margins or spacing. Only the grid takes up extra height.
    auto* gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(FBands);
    gridLayout->addWidget(grdMonthlyValues, 1);
    gridLayout->addWidget(FFooter);
    dstMain->setCentralWidget(gridArea);

    // The options panel.
    auto* config = new QWidget;
    config->setObjectName(u"lctrlConfig"_s);
    auto* panel = new QVBoxLayout(config);
    panel->setContentsMargins(4, 4, 4, 4);
    lcbIncludeExcessIncome =
        Named<QCheckBox>(u"lcbIncludeExcessIncome"_s, u"Include Income from Accounts Above the Client's Need"_s, config);
    panel->addWidget(lcbIncludeExcessIncome);

    QVBoxLayout* box = nullptr;
    QGroupBox* display = Group(u"lgDisplayValues"_s, u"Display Values"_s, config, box);
    // Radio buttons with the same parent exclude one another, so each set of choices needs a group
    // box of its own as the parent.
    lrbAnnualTotals = Named<QRadioButton>(u"lrbAnnualTotals"_s, u"Annual Totals"_s, display);
    lrbMonthlyAvgs = Named<QRadioButton>(u"lrbMonthlyAvgs"_s, u"Annual Monthly Averages"_s, display);
    lrbMonthly = Named<QRadioButton>(u"lrbMonthly"_s, u"Monthly"_s, display);
    box->addWidget(lrbAnnualTotals);
    box->addWidget(lrbMonthlyAvgs);
    box->addWidget(lrbMonthly);
    lgWarning = new QWidget(display);
    lgWarning->setObjectName(u"lgWarning"_s);
    auto* warning = new QVBoxLayout(lgWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    auto* warningTitle = Named<QLabel>(u"lliWarning"_s, u"Warning"_s, lgWarning);
    warningTitle->setStyleSheet(u"color: #c00000; font-weight: bold;"_s);
    auto* warningMsg = Named<QLabel>(
        u"lliWarningMsg"_s,
        u"Setting \"Display Values\" to \"Monthly\" may significantly increase the the time required to generate "
        "the data for the \"Retirement Years-Grid\" report, and the length (number of pages) for the report."_s,
        lgWarning);
    warningMsg->setWordWrap(true);
    warning->addWidget(warningTitle);
    warning->addWidget(warningMsg);
    box->addWidget(lgWarning);
    panel->addWidget(display);

    QGroupBox* headers = Group(u"lgDateAndAgesClms"_s, u"Row Headers"_s, config, box);
    lcbShowYearClm = Named<QCheckBox>(u"lcbShowYearClm"_s, u"Show \"Year\" Column"_s, headers);
    lcbShowDateClm = Named<QCheckBox>(u"lcbShowDateClm"_s, u"Show \"Date\" Column"_s, headers);
    box->addWidget(lcbShowYearClm);
    box->addWidget(lcbShowDateClm);
    panel->addWidget(headers);

    QGroupBox* ages = Group(u"lctrlConfigGroup3"_s, u"Options for Client's and Spouse's Age"_s, config, box);
    lrbAgeColumnNone = Named<QRadioButton>(u"lrbAgeColumnNone"_s, u"No Age Column"_s, ages);
    lrbAgeColumnClientAgeOnly = Named<QRadioButton>(u"lrbAgeColumnClientAgeOnly"_s, u"Only Client's Age"_s, ages);
    // A doubled ampersand shows as one, whereas a single one would mark a shortcut key.
    lrbAgeColumnClientSpouseOneClm =
        Named<QRadioButton>(u"lrbAgeColumnClientSpouseOneClm"_s, u"Client && Spouse Ages, One Column"_s, ages);
    lrbAgeColumnClientSpouseTwoClms =
        Named<QRadioButton>(u"lrbAgeColumnClientSpouseTwoClms"_s, u"Client && Spouse Ages, Two Columns"_s, ages);
    for (QRadioButton* b :
         {lrbAgeColumnNone, lrbAgeColumnClientAgeOnly, lrbAgeColumnClientSpouseOneClm, lrbAgeColumnClientSpouseTwoClms})
        box->addWidget(b);
    auto* needLabel = Named<QLabel>(u"lliIncomeNeedColumns"_s, u"Income Needed"_s, ages);
    needLabel->setStyleSheet(u"font-weight: bold;"_s);
    box->addWidget(needLabel);
    lcbShowIncomeNeedInOneColumn =
        Named<QCheckBox>(u"lcbShowIncomeNeedInOneColumn"_s, u"Show Income Needed in One Column"_s, ages);
    box->addWidget(lcbShowIncomeNeedInOneColumn);
    liShowSpecialExpenses = new QWidget(ages);
    liShowSpecialExpenses->setObjectName(u"liShowSpecialExpenses"_s);
    auto* special = new QHBoxLayout(liShowSpecialExpenses);
    special->setContentsMargins(0, 0, 0, 0);
    special->addWidget(new QLabel(u"Special Expenses"_s, liShowSpecialExpenses));
    icbShowSpecialExpenses = new QComboBox(liShowSpecialExpenses);
    icbShowSpecialExpenses->setObjectName(u"icbShowSpecialExpenses"_s);
    // Each item carries its number as data. AdjustSpecialExpenseItems may remove the first item,
    // which shifts the positions, so the choice is read and looked up by data and not by index.
    for (int i = 0; i < 3; ++i)
        icbShowSpecialExpenses->addItem(QString(ShowSpecialExpensesText[size_t(i)]), i);
    special->addWidget(icbShowSpecialExpenses, 1);
    box->addWidget(liShowSpecialExpenses);
    panel->addWidget(ages);

    QGroupBox* columns = Group(u"lgColumns"_s, u"Account Columns"_s, config, box);
    lrbColumnIncomeBalance = Named<QRadioButton>(u"lrbColumnIncomeBalance"_s, u"Income && Balances"_s, columns);
    lrbColumnIncome = Named<QRadioButton>(u"lrbColumnIncome"_s, u"Income"_s, columns);
    lrbColumnBalances = Named<QRadioButton>(u"lrbColumnBalances"_s, u"Balances"_s, columns);
    lrbColumnIncomeBalance->setChecked(true);
    lcbShowTotalIncomeColumn = Named<QCheckBox>(u"lcbShowTotalIncomeColumn"_s, u"Total Income Column"_s, columns);
    lcbShowTotalIncomeColumn->setContentsMargins(16, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lrbColumnIncomeBalance, lrbColumnIncome, lrbColumnBalances,
                                                       lcbShowTotalIncomeColumn})
        box->addWidget(w);
    panel->addWidget(columns);

    QGroupBox* footer = Group(u"lgFooter"_s, u"Footer"_s, config, box);
    lcbShowFooterRow = Named<QCheckBox>(u"lcbShowFooterRow"_s, u"Show Footer Row"_s, footer);
    box->addWidget(lcbShowFooterRow);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(u"Footer Font"_s, footer));
    icbFooterFont = new QComboBox(footer);
    icbFooterFont->setObjectName(u"icbFooterFont"_s);
    // The positions matter: the index is what the settings store, and UpdateDisplay compares it
    // with 0, 1 and 2. New entries belong at the end.
    icbFooterFont->addItem(u"Normal"_s, 0);
    icbFooterFont->addItem(u"Always Different"_s, 1);
    icbFooterFont->addItem(u"Change on Mouse Over"_s, 2);
    fontRow->addWidget(icbFooterFont, 1);
    box->addLayout(fontRow);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(new QLabel(u"Font Size Offset"_s, footer));
    spnFooterFontOffset = new QSpinBox(footer);
    spnFooterFontOffset->setObjectName(u"spnFooterFontOffset"_s);
    // LoadDisplaySettings clamps the stored value to this same range.
    spnFooterFontOffset->setRange(0, 2);
    offsetRow->addWidget(spnFooterFontOffset);
    box->addLayout(offsetRow);
    lcbFooterFontBold = Named<QCheckBox>(u"lcbFooterFontBold"_s, u"Bold Font"_s, footer);
    box->addWidget(lcbFooterFontBold);
    panel->addWidget(footer);

    lgCashFlowType = Group(u"lgCashFlowType"_s, u"Cash Flow Types"_s, config, box);
    lrbCashFlowShowAll = Named<QRadioButton>(u"lrbCashFlowShowAll"_s, u"Both Incomes && Transfers"_s, lgCashFlowType);
    lrbCashFlowIncomeOnly = Named<QRadioButton>(u"lrbCashFlowIncomeOnly"_s, u"Incomes Only"_s, lgCashFlowType);
    lrbCashFlowXfersOnly = Named<QRadioButton>(u"lrbCashFlowXfersOnly"_s, u"Transfers Only"_s, lgCashFlowType);
    lrbCashFlowShowAll->setChecked(true);
    lcbIgnoredIncomeColumn = Named<QCheckBox>(u"lcbIgnoredIncomeColumn"_s, u"Ignored Income Column"_s, lgCashFlowType);
    for (QWidget* w : std::initializer_list<QWidget*>{lrbCashFlowShowAll, lrbCashFlowIncomeOnly, lrbCashFlowXfersOnly,
                                                       lcbIgnoredIncomeColumn})
        box->addWidget(w);
    panel->addWidget(lgCashFlowType);
    panel->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // The options widget was made without a parent, and the scroll area takes ownership of it
    // here.
    scroll->setWidget(config);
    FdpnlGridOptions = new TDockPanel(u"FdpnlGridOptions"_s, u"Grid Options"_s, dstMain);
    FdpnlGridOptions->setWidget(scroll);
    dstMain->addDockWidget(Qt::RightDockWidgetArea, FdpnlGridOptions);
    // The panel as wide as its content, no wider: the grid is what counts.
    scroll->setMinimumWidth(config->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    // The extra 48 pixels leave room for the scroll bar: a content width of 260 lets the panel
    // grow to 308. The maximum has to stay above the minimum set on the scroll area.
    FdpnlGridOptions->setMaximumWidth(config->sizeHint().width() + 48);
    // A closed panel comes back from the grid's context menu.
    QAction* showOptions = FdpnlGridOptions->toggleViewAction();
    showOptions->setObjectName(u"actShowGridOptions"_s);
    // The header is a widget of its own, so it needs the policy and the action as well for a right
    // click there to offer the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{grdMonthlyValues, grdMonthlyValues->header()})
    {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(showOptions);
    }

    // Built even without the debug switch and then hidden, because the settings code reads and
    // writes the pennies box in either case.
    auto* debug = new QWidget;
    debug->setObjectName(u"lctrlDebug"_s);
    auto* debugLayout = new QVBoxLayout(debug);
    lcbShowPennies = Named<QCheckBox>(u"lcbShowPennies"_s, u"Show Pennies"_s, debug);
    lcbShowSideFundDeposits = Named<QCheckBox>(u"lcbShowSideFundDeposits"_s, u"Show Side Fund Deposits"_s, debug);
    debugLayout->addWidget(lcbShowPennies);
    debugLayout->addWidget(lcbShowSideFundDeposits);
    debugLayout->addStretch(1);
    FdpnlDebug = new TDockPanel(u"FdpnlDebug"_s, u"Debug"_s, dstMain);
    FdpnlDebug->setWidget(debug);
    dstMain->addDockWidget(Qt::RightDockWidgetArea, FdpnlDebug);
    FdpnlDebug->setVisible(DebugSwitchOn());

    // Handlers.
    connect(lcbIncludeExcessIncome, &QCheckBox::toggled, this, [this] { chkIncludeExcessIncomeClick(); });
    // Choosing an item fires toggled for the old button and for the new one. Testing aOn makes the
    // handler run once for each choice, and the radio sets below do the same.
    for (QRadioButton* b : {lrbAnnualTotals, lrbMonthlyAvgs, lrbMonthly})
        connect(b, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                lrbAnnualTotalsClick();
        });
    for (QCheckBox* b : {lcbShowYearClm, lcbShowDateClm, lcbShowIncomeNeedInOneColumn, lcbShowTotalIncomeColumn})
        connect(b, &QCheckBox::toggled, this, [this] { chkShowDateClmClick(); });
    for (QRadioButton* b :
         {lrbAgeColumnNone, lrbAgeColumnClientAgeOnly, lrbAgeColumnClientSpouseOneClm, lrbAgeColumnClientSpouseTwoClms})
        connect(b, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                chkShowDateClmClick();
        });
    // Inserting or removing items can change the index too, which is why AdjustSpecialExpenseItems
    // raises FLoading around its work.
    connect(icbShowSpecialExpenses, &QComboBox::currentIndexChanged, this, [this] { chkShowDateClmClick(); });
    for (QRadioButton* b : {lrbColumnIncomeBalance, lrbColumnIncome, lrbColumnBalances})
        connect(b, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                lrbColumnIncomeBalanceClick();
        });
    connect(lcbShowFooterRow, &QCheckBox::toggled, this, [this] { lrbColumnIncomeBalanceClick(); });
    for (QRadioButton* b : {lrbCashFlowShowAll, lrbCashFlowIncomeOnly, lrbCashFlowXfersOnly})
        connect(b, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                OptionsChanged();
        });
    connect(lcbIgnoredIncomeColumn, &QCheckBox::toggled, this, [this] { OptionsChanged(); });
    connect(icbFooterFont, &QComboBox::currentIndexChanged, this, [this] { OptionsChanged(); });
    connect(spnFooterFontOffset, &QSpinBox::valueChanged, this, [this] { OptionsChanged(); });
    connect(lcbFooterFontBold, &QCheckBox::toggled, this, [this] { OptionsChanged(); });
    connect(lcbShowPennies, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FLoading > 0)
            return;
        // The columns stay as they are here, so the data source is told of the change and the
        // footer repainted. The side fund option below goes through a full UpdateMonthlyIncomeGrid
        // instead.
        FLayout->Options().ShowPennies = aOn;
        FLayout->MasterDS().DataChanged();
        FFooter->update();
    });
    connect(lcbShowSideFundDeposits, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FLoading > 0)
            return;
        FLayout->Options().ShowSideFundDeposits = aOn;
        UpdateMonthlyIncomeGrid();
    });
}

// ---------------------------------------------------------------- settings

void TfrmPensionMonthlyValues::LoadDisplaySettings()
{
    // Setting the controls must not run their handlers. The options those handlers would have
    // passed to the layout are copied at the end.
    ++FLoading;
    if (TMemIniFile* ini = GapSettingsText())
    {
        const QString s = SettingsSection();
        lcbIncludeExcessIncome->setChecked(ini->ReadBool(s, u"IncludeExcessIncome"_s, true));
        lcbShowTotalIncomeColumn->setChecked(ini->ReadBool(s, u"ShowTotalIncomeColumn"_s, true));
        lcbShowPennies->setChecked(ini->ReadBool(s, u"ShowPennies"_s, false));
        // Stored settings may hold the option under either key; the one
        // this window writes counts first.
        const int font = ini->ReadInteger(s, u"FooterFontOption"_s, ini->ReadInteger(s, u"FooterFont"_s, 0));
        // Keeps a stored number inside the list: 7 becomes 2 and -1 becomes 0.
        icbFooterFont->setCurrentIndex(std::clamp(font, 0, 2));
        spnFooterFontOffset->setValue(std::clamp(ini->ReadInteger(s, u"FooterFontOffset"_s, 0), 0, 2));
        lcbFooterFontBold->setChecked(ini->ReadBool(s, u"FooterFontBold"_s, true));
        const int display = ini->ReadInteger(s, u"DisplayValues"_s, 1);
        // A number outside 0 to 2 falls back to the monthly averages. Valid numbers are cast
        // directly, so the numeric values of the enumeration are part of the stored format and
        // must not be rearranged.
        FDisplayValues = display < 0 || display >= 3 ? rgdvMonthlyAvgs : static_cast<TRetireGridDisplayValues>(display);
        lcbShowFooterRow->setChecked(ini->ReadBool(s, u"ShowFooterRow"_s, false));
        // SaveDisplaySettings uses the same spelling of this key. Changing it in one place alone
        // would lose the stored choice.
        lcbIgnoredIncomeColumn->setChecked(ini->ReadBool(s, u"IgnoredIncomeCollumn"_s, true));
    }
    else
    {
        // Without stored settings, just the boxes whose default is on need setting. These are the
        // same ones that are read with a default of true above.
        lcbIncludeExcessIncome->setChecked(true);
        lcbShowTotalIncomeColumn->setChecked(true);
        lcbFooterFontBold->setChecked(true);
        lcbIgnoredIncomeColumn->setChecked(true);
    }
    FLayout->Options().ShowPennies = lcbShowPennies->isChecked();
    FLayout->Options().ShowTotalIncomeColumn = lcbShowTotalIncomeColumn->isChecked();
    FLayout->Options().IncludeExcessIncome = lcbIncludeExcessIncome->isChecked();
    --FLoading;
}

// Called from the destructor. The choices for row headers, ages and income needed are not written
// here because they live in FPensionConfig.
void TfrmPensionMonthlyValues::SaveDisplaySettings() const
{
    TMemIniFile* ini = GapSettingsText();
    if (!ini)
        return;
    const QString s = SettingsSection();
    ini->WriteBool(s, u"IncludeExcessIncome"_s, lcbIncludeExcessIncome->isChecked());
    ini->WriteBool(s, u"ShowTotalIncomeColumn"_s, lcbShowTotalIncomeColumn->isChecked());
    ini->WriteBool(s, u"ShowPennies"_s, lcbShowPennies->isChecked());
    ini->WriteInteger(s, u"FooterFontOption"_s, icbFooterFont->currentIndex());
    ini->WriteInteger(s, u"FooterFontOffset"_s, spnFooterFontOffset->value());
    ini->WriteBool(s, u"FooterFontBold"_s, lcbFooterFontBold->isChecked());
    ini->WriteInteger(s, u"DisplayValues"_s, FDisplayValues);
    ini->WriteBool(s, u"ShowFooterRow"_s, lcbShowFooterRow->isChecked());
    ini->WriteBool(s, u"IgnoredIncomeCollumn"_s, lcbIgnoredIncomeColumn->isChecked());
}

void TfrmPensionMonthlyValues::LoadConfigControls()
{
    ++FLoading;
    if (lcbShowYearClm->isVisibleTo(this))
        lcbShowYearClm->setChecked(FPensionConfig->RetireYearsGridShowYear());
    lcbShowDateClm->setChecked(FPensionConfig->RetireYearsGridShowDate());
    // Checked first so that an age option not named in the switch leaves the window without an age
    // column.
    lrbAgeColumnNone->setChecked(true);
    switch (FPensionConfig->RetireYearsGridAgeOption())
    {
    case ryghacClientOnly: lrbAgeColumnClientAgeOnly->setChecked(true); break;
    case ryghacClientSpouseOneClm: lrbAgeColumnClientSpouseOneClm->setChecked(true); break;
    case ryghacClientSpouseTwoClms: lrbAgeColumnClientSpouseTwoClms->setChecked(true); break;
    default: break;
    }
    lcbShowIncomeNeedInOneColumn->setChecked(FPensionConfig->ShowIncomeInOneColumn());
    const int special = icbShowSpecialExpenses->findData(static_cast<int>(FPensionConfig->ShowSpecialExpenses()));
    // findData gives -1 when the list does not hold the stored choice, and the first item is then
    // taken.
    icbShowSpecialExpenses->setCurrentIndex(std::max(special, 0));
    AdjustSpecialExpenseItems();
    --FLoading;
}

// Offers the first special expense choice, the one with data 0, only when the need is shown in one
// column or the dollar model is in use. A count of 3 means that the item is present, so repeated
// calls neither add it twice nor remove another.
void TfrmPensionMonthlyValues::AdjustSpecialExpenseItems()
{
    const bool dollar = FRetireCalcs->RetireValues().IncomeModels().GetUseDollarModel();
    ++FLoading;
    if (lcbShowIncomeNeedInOneColumn->isChecked() || dollar)
    {
        // Inserting before the current item moves the current index along, so the user's choice is
        // kept.
        if (icbShowSpecialExpenses->count() != 3)
            icbShowSpecialExpenses->insertItem(0, QString(ShowSpecialExpensesText[0]), 0);
    }
    else if (icbShowSpecialExpenses->count() == 3)
    {
        // Has to be read before the removal, which would make another item current. If the removed
        // choice was selected, the item with data 1 takes its place.
        const bool wasIncluded = icbShowSpecialExpenses->currentData().toInt() == 0;
        icbShowSpecialExpenses->removeItem(0);
        if (wasIncluded)
            icbShowSpecialExpenses->setCurrentIndex(icbShowSpecialExpenses->findData(1));
    }
    --FLoading;
}

// ---------------------------------------------------------------- handlers

void TfrmPensionMonthlyValues::chkIncludeExcessIncomeClick()
{
    if (FLoading > 0)
        return;
    // The layout's options and the data source each keep this flag, so both are set. The footer
    // texts are reset before the repaint, or the old totals would be painted again.
    FLayout->Options().IncludeExcessIncome = lcbIncludeExcessIncome->isChecked();
    FLayout->MasterDS().SetIncludeExcessIncome(lcbIncludeExcessIncome->isChecked());
    FLayout->CustomSummaryItems().ResetText();
    FFooter->update();
}

// Serves the three display value buttons by looking at which one is checked. If none is, the
// averages button is checked again with the handlers held off.
void TfrmPensionMonthlyValues::lrbAnnualTotalsClick()
{
    if (FLoading > 0)
        return;
    TRetireGridDisplayValues value = rgdvMonthlyAvgs;
    if (lrbAnnualTotals->isChecked())
        value = rgdvAnnual;
    else if (lrbMonthly->isChecked())
        value = rgdvMonthly;
    else if (!lrbMonthlyAvgs->isChecked())
    {
        ++FLoading;
        lrbMonthlyAvgs->setChecked(true);
        --FLoading;
    }
    // Choosing the value already shown needs no refresh, and this also ends the call after a
    // fallback to an unchanged value.
    if (value == FDisplayValues)
        return;
    FDisplayValues = value;
    FLayout->Options().DisplayValues = value;
    if (FdmCalcs)
        FdmCalcs->SetGridDisplayValues(value);
    UpdateDisplay();
}

void TfrmPensionMonthlyValues::chkShowDateClmClick()
{
    if (FLoading > 0)
        return;
    // Without the debug switch the box is hidden, and its unchecked state must not overwrite the
    // configured value.
    if (lcbShowYearClm->isVisibleTo(this))
        FPensionConfig->SetRetireYearsGridShowYear(lcbShowYearClm->isChecked());
    FPensionConfig->SetRetireYearsGridShowDate(lcbShowDateClm->isChecked());
    TRetireYearsGridRowHeaderAgeConfig age = ryghacNoAgeClm;
    if (lrbAgeColumnClientAgeOnly->isChecked())
        age = ryghacClientOnly;
    else if (lrbAgeColumnClientSpouseOneClm->isChecked())
        age = ryghacClientSpouseOneClm;
    else if (lrbAgeColumnClientSpouseTwoClms->isChecked())
        age = ryghacClientSpouseTwoClms;
    FPensionConfig->SetRetireYearsGridAgeOption(age);
    // Must come before the special expenses are read below. If the one column box was just cleared
    // while choice 0 was selected, the list drops that choice and selects 1, and 1 is then what
    // the configuration receives.
    AdjustSpecialExpenseItems();
    FPensionConfig->SetShowIncomeInOneColumn(lcbShowIncomeNeedInOneColumn->isChecked());
    FPensionConfig->SetShowSpecialExpenses(
        static_cast<TShowSpecialExpenses>(std::clamp(icbShowSpecialExpenses->currentData().toInt(), 0, 2)));
    // The total income column shows or hides at once.
    FLayout->Options().ShowTotalIncomeColumn = lcbShowTotalIncomeColumn->isChecked();
    FLayout->UpdateVisibleColumns();
    UpdateDisplay();
    // The row headers and need columns depend on the configuration just written, so changing
    // visibility is not enough and the grid is updated as well.
    UpdateGridValues();
}

void TfrmPensionMonthlyValues::lrbColumnIncomeBalanceClick()
{
    if (FLoading > 0)
        return;
    UpdateVisibleColumns();
    UpdateDisplay();
}

void TfrmPensionMonthlyValues::OptionsChanged()
{
    if (FLoading > 0)
        return;
    UpdateDisplay();
}

// ------------------------------------------------------------------ display

QString TfrmPensionMonthlyValues::BandCaption(int aBand) const
{
    // These two captions change with the display values, so they are made anew on each request.
    // Other bands use the caption stored in the layout.
    if (aBand == mvbIncomeNeeded)
        return GetRetireIncomeCaption(FDisplayValues, ritNeed);
    if (aBand == mvbIncomes)
        return GetRetireIncomeCaption(FDisplayValues, ritSource);
    return FLayout->Bands().at(size_t(aBand)).Caption;
}

// Starts from the grid's font, which is returned unchanged when aDifferent is false. Otherwise the
// offset is added and the bold box decides the weight: a 9 point grid font with an offset of 2
// gives 11 points.
QFont TfrmPensionMonthlyValues::FooterFont(bool aDifferent) const
{
    QFont font = grdMonthlyValues->font();
    if (aDifferent)
    {
        font.setPointSizeF(font.pointSizeF() + spnFooterFontOffset->value());
        font.setBold(lcbFooterFontBold->isChecked());
    }
    return font;
}

void TfrmPensionMonthlyValues::SetDisplayActive(bool Value)
{
    // On the first call, even one with Value false, the display values are passed on and the
    // display is set up once.
    if (FLoading == 0 && FFirstTime)
    {
        if (FdmCalcs)
            FdmCalcs->SetGridDisplayValues(FDisplayValues);
        UpdateDisplay();
        FFirstTime = false;
    }
    if (!Value)
        return;
    // The configuration may have changed elsewhere since the page was last shown, so the controls
    // are read again before a waiting update builds the grid from them.
    LoadConfigControls();
    if (FDirty)
        UpdateGridValues();
    if (FLoading == 0 && FDisplayActive != Value)
    {
        FDisplayActive = Value;
        FLayout->MasterDS().SetActive(true);
    }
    UpdateDisplay();
}

// Updates at once when the page is active. Otherwise it just sets the flag, so several changes in
// a row cost one update when the page is next shown.
void TfrmPensionMonthlyValues::DataChanged()
{
    TTraceMethod trace(u"DataChanged"_s);
    if (FDisplayActive)
        UpdateGridValues();
    else
        FDirty = true;
}

// The columns are brought up to date first, then the footer texts are dropped and the data source
// is told, so that both are worked out for the new columns. The footer is repainted last.
void TfrmPensionMonthlyValues::UpdateGridValues()
{
    TTraceMethod trace(u"UpdateGridValues"_s);
    UpdateMonthlyIncomeGrid();
    FLayout->CustomSummaryItems().ResetText();
    FLayout->MasterDS().DataChanged();
    lcbIncludeExcessIncome->setEnabled(FRetireCalcs->RetireValues().GetHasExcessIncome());
    FFooter->update();
}

void TfrmPensionMonthlyValues::UpdateMonthlyIncomeGrid()
{
    // The box can be out of sight because its group or the options panel is hidden, and that says
    // nothing about the choice. In that case the excess income setting decides whether the check
    // mark counts.
    FLayout->Options().IgnoredIncomeColumn = lcbIgnoredIncomeColumn->isVisibleTo(this)
                                                 ? lcbIgnoredIncomeColumn->isChecked()
                                                 : FRetireCalcs->Settings().HandleExcessIncome() != rheiDepositSideFund &&
                                                       lcbIgnoredIncomeColumn->isChecked();
    FLayout->Options().ColumnMode = lrbColumnBalances->isChecked() ? mvcmBalances
                                    : lrbColumnIncome->isChecked() ? mvcmIncome
                                                                   : mvcmIncomeAndBalances;
    // The view is set up again when the layout reports a change, and also when it does not yet
    // show the layout's current model, as on the first run.
    if (FLayout->UpdateMonthlyIncomeGrid() || FShownModel != FLayout->Model())
        ApplyModel();
    // Cleared here and not in the callers, so that an update started by an option also settles a
    // waiting DataChanged.
    FDirty = false;
}

// The model must be set first, because the header has no sections to hide or size before that. The
// visibility comes next, then the widths, and the bands are laid out last.
void TfrmPensionMonthlyValues::ApplyModel()
{
    grdMonthlyValues->setModel(FLayout->Model());
    FShownModel = FLayout->Model();
    // A transfer line reads across the whole row.
    connect(FShownModel, &QAbstractItemModel::modelReset, this, [this] { SpanTransferRows(); });
    SpanTransferRows();
    ApplyColumnVisibility();
    FitColumns();
    FBands->Relayout();
}

// The view keeps the spanning for each row and loses it on a model reset, so it is set again after
// each one. Only the children of the top rows are visited, since those are the transfer lines.
void TfrmPensionMonthlyValues::SpanTransferRows()
{
    QAbstractItemModel* model = grdMonthlyValues->model();
    if (!model)
        return;
    for (int r = 0; r < model->rowCount(); ++r)
    {
        const QModelIndex parent = model->index(r, 0);
        for (int t = 0; t < model->rowCount(parent); ++t)
            grdMonthlyValues->setFirstColumnSpanned(t, parent, true);
    }
}

// Copies the Visible flags of the layout to the view. Hiding columns can move the others and
// change the band depth, so both strips are refreshed too.
void TfrmPensionMonthlyValues::ApplyColumnVisibility()
{
    for (int c = 0; c < FLayout->ColumnCount(); ++c)
        grdMonthlyValues->setColumnHidden(c, !FLayout->Columns()[size_t(c)]->Visible);
    FBands->Relayout();
    FFooter->update();
}

void TfrmPensionMonthlyValues::FitColumns()
{
    const QFontMetrics metrics = grdMonthlyValues->fontMetrics();
    const int money = metrics.horizontalAdvance(u"($9,999,999)"_s) + 16;
    QHeaderView* header = grdMonthlyValues->header();
    const int date = metrics.horizontalAdvance(u"00/00/0000"_s) + 16;
    for (int c = 0; c < FLayout->ColumnCount(); ++c)
    {
        const TRetireGridColumn& column = *FLayout->Columns()[size_t(c)];
        const int caption = metrics.horizontalAdvance(column.Caption) + 16;
        // The width is at least that of the sample amount and at most twice that, with the caption
        // deciding in between. With a sample of 90, captions of 60, 130 and 250 give 90, 130 and
        // 180, and the longest one wraps in the header.
        int width = std::max(money, std::min(caption, 2 * money));
        if (column.ValueType == gvtDate)
            width = std::max(caption, date);
        // The first column also holds the expand buttons of the transfers.
        if (c == 0)
            width += grdMonthlyValues->indentation();
        header->resizeSection(c, width);
    }
}

// Shows or hides columns that already exist, and so avoids the rebuild done by
// UpdateMonthlyIncomeGrid. The column mode is worked out in the same way in both and has to stay
// alike.
void TfrmPensionMonthlyValues::UpdateVisibleColumns()
{
    FLayout->Options().ColumnMode = lrbColumnBalances->isChecked() ? mvcmBalances
                                    : lrbColumnIncome->isChecked() ? mvcmIncome
                                                                   : mvcmIncomeAndBalances;
    FLayout->Options().ShowTotalIncomeColumn = lcbShowTotalIncomeColumn->isChecked();
    FLayout->UpdateVisibleColumns();
    ApplyColumnVisibility();
}

// Brings the data source, the enabled and visible states of the controls, the footer and the
// column visibility in line with the current choices. FLoading is raised throughout, so nothing
// done here can call back into the handlers.
void TfrmPensionMonthlyValues::UpdateDisplay()
{
    TTraceMethod trace(u"UpdateDisplay"_s);
    ++FLoading;
    // Kept in a variable because the override cursor is a stack: setting and restoring must be
    // paired even if the visibility changes in between. For the same reason the method has no
    // early return.
    const bool busy = isVisible();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    lgWarning->setVisible(FDisplayValues == rgdvMonthly);
    // 0 stands for incomes and balances, 1 for incomes and 2 for balances. In mode 2 the cash flow
    // and total income choices do not apply.
    const int mode = lrbColumnBalances->isChecked() ? 2 : lrbColumnIncome->isChecked() ? 1 : 0;
    FFooter->setVisible(lcbShowFooterRow->isChecked());
    lgCashFlowType->setVisible(mode != 2);

    TMonthlyValueDataSource& ds = FLayout->MasterDS();
    TRetireValuesTimePeriods* periods = FLayout->PeriodsFor(FDisplayValues);
    // The periods are handed over only when they differ from those the data source already holds.
    const bool periodsChanged = ds.ColumnData() != periods;
    FLayout->Options().DisplayValues = FDisplayValues;
    if (periodsChanged)
        ds.SetColumnData(periods);
    ds.SetIncomeTypes(gaitIncomeAndTx);
    ds.SetTaxType(rittAfterTax);

    TRetireIncomeModels& models = FRetireCalcs->RetireValues().IncomeModels();
    TRetireNeedBase* model = models.ActiveModel();
    lcbShowIncomeNeedInOneColumn->setEnabled(!models.GetUseDollarModel());
    // There may be no active model, and then only the one column box can enable the choice.
    liShowSpecialExpenses->setEnabled(lcbShowIncomeNeedInOneColumn->isChecked() ||
                                      (model && model->GetHasCustomExpenses()));
    lcbShowTotalIncomeColumn->setEnabled(mode != 2);
    const bool excess = ds.ColumnData() && FRetireCalcs->RetireValues().GetHasExcessIncome();
    lcbIncludeExcessIncome->setEnabled(excess);
    icbFooterFont->setEnabled(lcbShowFooterRow->isChecked());
    // The size offset and the bold box have an effect only on the different font, so they are
    // disabled while the footer is hidden or its font is Normal.
    spnFooterFontOffset->setEnabled(lcbShowFooterRow->isChecked() && icbFooterFont->currentIndex() != 0);
    lcbFooterFontBold->setEnabled(spnFooterFontOffset->isEnabled());
    // With index 0 the footer keeps the grid's font. With 1 the different font is passed as the
    // normal one, and with 2 the footer changes to it while the pointer is over it.
    FFooter->SetFooterFonts(FooterFont(icbFooterFont->currentIndex() == 1), FooterFont(true),
                            lcbShowFooterRow->isChecked() && icbFooterFont->currentIndex() == 2);

    const bool ignoredBox = FRetireCalcs->Settings().HandleExcessIncome() != rheiDepositSideFund;
    lcbIgnoredIncomeColumn->setVisible(ignoredBox);
    const bool wanted = ignoredBox && lcbIgnoredIncomeColumn->isChecked();
    const bool exists = FLayout->IgnoredIncomeColumn() >= 0;
    // A negative column index means that the grid has no such column. If that disagrees with the
    // choice, the grid is rebuilt, but only after this method has finished and FLoading has
    // dropped again. Before the first build there are no columns and nothing is queued.
    if (FLayout->ColumnCount() > 0 && wanted != exists)
        Queue([this] { UpdateMonthlyIncomeGrid(); });
    // Until the view shows the layout's current model, its sections need not match the layout's
    // columns, so the visibility is left to ApplyModel.
    if (FShownModel && FShownModel == FLayout->Model())
        ApplyColumnVisibility();
    FBands->update();
    if (busy)
        QApplication::restoreOverrideCursor();
    --FLoading;
}

// ----------------------------------------------------------------- printing

void TfrmPensionMonthlyValues::PreparePrint(const TPELXReportInfoProc& aGetReportInfo)
{
    // The old request and the print module are cleared first, so an early return below leaves
    // nothing from the previous print.
    FPrintRequest = TMonthlyValuesPrintRequest();
    FdmPensionMonthlyValues->Reset();
    if (!aGetReportInfo)
        return;
    FPrintRequest.Asked = true;
    TPELXReportInfo infos[2];
    for (int i = 0; i < 2; ++i)
    {
        aGetReportInfo(QString::fromLatin1(MonthlyValuesReports[i].ReportID), infos[i]);
        // Takes the width from the first detail report that gives one above zero and subtracts a
        // fixed 0.4375, so 7.5 becomes 7.0625. If none does, the width stays 0.
        if (FPrintRequest.DetailWidth == 0 && !MonthlyValuesReports[i].SummaryValues && infos[i].PrintableWidth > 0)
            FPrintRequest.DetailWidth = infos[i].PrintableWidth - 0.4375;
    }
    for (int i = 0; i < 2; ++i)
        if (infos[i].Selected)
            (MonthlyValuesReports[i].SummaryValues ? FPrintRequest.Summary : FPrintRequest.Detail) = true;
    if (!FPrintRequest.Detail && !FPrintRequest.Summary)
        return;

    TRetireSavingValues& values = FRetireCalcs->RetireValues();
    // Printing may come before the window has worked out its values, so outdated ones are
    // calculated before the periods are read.
    if (values.GetDirty())
        values.Calculate();
    TRetireValuesTimePeriods& periods = *FLayout->PeriodsFor(FDisplayValues);
    TMonthlyValuesReportOptions options;
    options.ShowYear = DebugSwitchOn() && FPensionConfig->RetireYearsGridShowYear();
    options.ShowDate = FPensionConfig->RetireYearsGridShowDate();
    options.AgeOption = FPensionConfig->RetireYearsGridAgeOption();
    TRetireIncomeModels& models = values.IncomeModels();
    // The dollar model has its need in one column whatever the configuration says.
    // AdjustSpecialExpenseItems joins the same two conditions.
    options.NeedInOneColumn = models.GetUseDollarModel() || FPensionConfig->ShowIncomeInOneColumn();
    options.ShowSpecialExpenses = FPensionConfig->ShowSpecialExpenses();
    TRetireNeedBase* model = models.ActiveModel();
    // Without an active model, or with one that has no custom expenses, the list stays empty.
    if (model && model->GetHasCustomExpenses())
        for (int id : FLayout->CustomExpenseIDs())
            options.SpecialExpenses.append({id, FLayout->CustomExpenseCaption(id)});
    options.IncludeExcessIncome = lcbIncludeExcessIncome->isChecked();
    options.ShowSideFund = FLayout->ShowSideFund();
    options.ShowTotalIncome = lcbShowTotalIncomeColumn->isChecked();
    // This and the side fund choice come from the layout and not from the check boxes, so the
    // report follows the layout's own decision.
    options.ShowIgnoredIncome = FLayout->ShowIgnoredIncomeColumn();
    if (FPrintRequest.Summary)
        AddMonthlyValuesSummaryColumns(*FdmPensionMonthlyValues, *FRetireCalcs, periods, options);
    if (FPrintRequest.Detail)
        AddMonthlyValuesDetailColumns(*FdmPensionMonthlyValues, *FRetireCalcs, periods, options);

    // Indexed by the number of the display value, so the words must stay in the order of the
    // enumeration. The clamp keeps the index inside the table.
    static const QString words[] = {u"Annual"_s, u"Average Monthly"_s, u"Monthly"_s};
    const QString word = words[std::clamp(static_cast<int>(FDisplayValues), 0, 2)];
    FPrintRequest.ReportTitle = MonthlyValuesReportTitle(word, false);
    FPrintRequest.SummaryReportTitle = MonthlyValuesReportTitle(word, true);
    FPrintRequest.ClientFirstName = FLayout->PersonName(0);
    FPrintRequest.SpouseFirstName = FRetireCalcs->HasSpouse() ? FLayout->PersonName(1) : QString();
    FPrintRequest.PeriodCount = periods.Count();
    FdmPensionMonthlyValues->SetReportTitle(FPrintRequest.ReportTitle);
    FdmPensionMonthlyValues->SetSummaryReportTitle(FPrintRequest.SummaryReportTitle);
    FdmPensionMonthlyValues->SetClientFirstName(FPrintRequest.ClientFirstName);
    FdmPensionMonthlyValues->SetSpouseFirstName(FPrintRequest.SpouseFirstName);
    // Comes last, since the print module needs its columns, titles and names before it prepares
    // the pages. The same values stay in FPrintRequest.
    FdmPensionMonthlyValues->PreparePrint(FPrintRequest.PeriodCount, FPrintRequest.Detail, FPrintRequest.Summary,
                                          FPrintRequest.DetailWidth);
}
