/*
 * Draws the average monthly incomes in retirement as a pie or as horizontal bars, with a
 * sub-footer and a panel of options. UpdateDisplay first matches the fixed-income rows to the
 * accounts of the case, then BuildChart passes the controls' state through Options to the
 * calculation and draws the points it gets back. The result stays in FChart, where BeforePrint and
 * GetReportGraphic read it after a rebuild for printing. The fixed-income choices go through
 * LoadData and SaveData into the client's own settings. FLoading is a counter that silences the
 * control handlers while code, not the user, changes the controls.
 */
#include "gap/ui/pages/DBCalcAvgValues.h"

#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/MainForm.h"
#include "reports/CaptureList.h"
#include "shell/forms/ChartConfig.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section name for the values kept with the client. LoadData, SaveData and LoadFixedIncomeAccounts
// must agree on it, and with another name the values already stored would no longer be found.
const QString SettingsClass = u"TfrmDBCalcAverageValues"_s;

// The numbers are the item values of icbPieLegendAlign, so both lists must change together. Bottom
// is value 3 and also catches a number outside the list, such as 7.
Qt::Alignment LegendAlignment(int aValue)
{
    switch (aValue)
    {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignTop;
    default: return Qt::AlignBottom;
    }
}

}   // namespace

TfrmDBCalcAverageValues::TfrmDBCalcAverageValues(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                 TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    // Raised and lowered in pairs rather than set and reset, so methods that do the same can nest
    // without switching the handlers on too early.
    ++FLoading;
    FdmPrint = std::make_unique<TdmAvgValuesPrint>(aPenCalcs);

    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    lblNothingToShow = new QLabel(area);
    lblNothingToShow->setObjectName(u"lblNothingToShow"_s);
    lblNothingToShow->setWordWrap(true);
    lblNothingToShow->setVisible(false);
    layout->addWidget(lblNothingToShow);
    auto* chart = new QChart;
    chart->setTitle(u"Monthly Average Incomes During Retirement"_s);
    QFont titleFont(u"Verdana"_s);
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    TChartConfig::ConfigChart(chart, false);
    chart->legend()->setVisible(false);
    chrtAvgValues = new QChartView(chart, area);
    chrtAvgValues->setObjectName(u"chrtAvgValues"_s);
    chrtAvgValues->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(chrtAvgValues, 1);
    lblSubFooter = new QLabel(area);
    lblSubFooter->setObjectName(u"lblSubFooter"_s);
    lblSubFooter->setAlignment(Qt::AlignCenter);
    lblSubFooter->setWordWrap(true);
    layout->addWidget(lblSubFooter);
    // The marks are free text items, not part of the series, so they do not follow the bars by
    // themselves. Each change of the plot area, such as a resize, has to place them again.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PositionMarks(); });

    SetMainContent(area);
    // Has to run before ControlArray is filled, because it creates the controls listed there.
    CreateConfigPanel();
    ControlArray() = {lrbChartTypeBar, lrbChartTypePie, lcbIncludeShortfallIncomeAsIincomeType, lcbView3D,
                      icbPieLegendAlign, icbPieChartData, lcbShowIncomeByTypeInChartSubFooter};
    --FLoading;
}

TfrmDBCalcAverageValues::~TfrmDBCalcAverageValues()
{
    // The marks belong to the chart's scene; forget them before it goes.
    FMarks.clear();
}

QString TfrmDBCalcAverageValues::ClassPageName()
{
    return u"Average Values"_s;
}

QString TfrmDBCalcAverageValues::ClassDescrip()
{
    return u"View the average income from the various accounts during retirement."_s;
}

QString TfrmDBCalcAverageValues::ImageName(TCalcImageSize aSize)
{
    switch (aSize)
    {
    case cis16x16: return u"HORZ_BAR_CHART_16"_s;
    case cis32x32: return u"HORZ_BAR_CHART_32"_s;
    case cis48x48: return u"OVERVIEW_48"_s;
    case cis128x128: return u"OVERVIEW_128"_s;
    }
    return u"HORZ_BAR_CHART_32"_s;
}

QString TfrmDBCalcAverageValues::CalcReportPageName()
{
    return u"Gap_AvgValues"_s;
}

QChart* TfrmDBCalcAverageValues::Chart() const
{
    return chrtAvgValues->chart();
}

// Creates the option controls with their starting values and connects the signals last, so setting
// those values calls no handler. Depending on the control, a later change restyles the legend,
// rebuilds the chart or also marks the client's data as changed.
void TfrmDBCalcAverageValues::CreateConfigPanel()
{
    auto* config = new QWidget;
    config->setObjectName(u"lctrlChartConfig"_s);
    config->setFixedWidth(300);
    auto* layout = new QVBoxLayout(config);

    auto* type = new QGroupBox(u"Chart Type"_s, config);
    auto* typeLayout = new QHBoxLayout(type);
    lrbChartTypeBar = new QRadioButton(u"Bar Chart"_s, type);
    lrbChartTypeBar->setObjectName(u"lrbChartTypeBar"_s);
    lrbChartTypePie = new QRadioButton(u"Pie Chart"_s, type);
    lrbChartTypePie->setObjectName(u"lrbChartTypePie"_s);
    lrbChartTypeBar->setChecked(true);
    typeLayout->addWidget(lrbChartTypeBar);
    typeLayout->addWidget(lrbChartTypePie);
    layout->addWidget(type);

    layout->addWidget(new QLabel(u"Pie Chart Legend Location"_s, config));
    icbPieLegendAlign = new TImageComboBox(config);
    icbPieLegendAlign->setObjectName(u"icbPieLegendAlign"_s);
    const QString aligns[] = {u"Left"_s, u"Right"_s, u"Top"_s, u"Bottom"_s};
    // The item value is the loop index, which LegendAlignment translates later: "Left" is 0 and
    // "Bottom" is 3.
    for (int i = 0; i < 4; ++i)
        icbPieLegendAlign->AddItem(aligns[i], i);
    icbPieLegendAlign->SetEditValue(3);
    layout->addWidget(icbPieLegendAlign);
    layout->addWidget(new QLabel(u"Pie Chart Data"_s, config));
    icbPieChartData = new TImageComboBox(config);
    icbPieChartData->setObjectName(u"icbPieChartData"_s);
    icbPieChartData->AddItem(u"Income by Account"_s, 0);
    icbPieChartData->AddItem(u"By Income Type"_s, 1);
    icbPieChartData->SetEditValue(0);
    layout->addWidget(icbPieChartData);

    // Takes the member pointer by reference and fills it. The box is added to the layout at once,
    // so the order of the calls below is the order in the panel.
    auto check = [&](QCheckBox*& aBox, const QString& aName, const QString& aCaption, bool aChecked) {
        aBox = new QCheckBox(aCaption, config);
        aBox->setObjectName(aName);
        aBox->setChecked(aChecked);
        layout->addWidget(aBox);
    };
    check(lcbShowIncomeByTypeInChartSubFooter, u"lcbShowIncomeByTypeInChartSubFooter"_s,
          u"Show Income by Type in Chart's\nSubfooter"_s, true);
    check(lcbView3D, u"lcbView3D"_s, u"View 3-D"_s, false);
    // The charts here are flat; the choice is kept for the settings.
    lcbView3D->setVisible(false);
    check(lcbIncludeShortfallIncomeAsIincomeType, u"lcbIncludeShortfallIncomeAsIincomeType"_s,
          u"Include Shortfall Income as Income Type"_s, false);
    check(lcbIncludeExcessIncome, u"lcbIncludeExcessIncome"_s,
          // A check box does not wrap its caption: the break is given.
          u"Include Income from Accounts Above\nthe Client's Need"_s, false);

    lgFixedIncomeActs = new QGroupBox(u"Fixed Income Accounts"_s, config);
    auto* fixedLayout = new QVBoxLayout(lgFixedIncomeActs);
    fixedLayout->addWidget(new QLabel(u"Fixed Income Account Method"_s, lgFixedIncomeActs));
    icbFixedIncomeActMethod = new TImageComboBox(lgFixedIncomeActs);
    icbFixedIncomeActMethod->setObjectName(u"icbFixedIncomeActMethod"_s);
    icbFixedIncomeActMethod->AddItem(u"Automatic"_s, 0);
    icbFixedIncomeActMethod->AddItem(u"Manual"_s, 1);
    icbFixedIncomeActMethod->SetEditValue(0);
    fixedLayout->addWidget(icbFixedIncomeActMethod);
    FFixedActs = new TColumnModel<TFixedIncomeActRow>(
        {CheckColumn<TFixedIncomeActRow>(u"Fixed"_s, &TFixedIncomeActRow::Fixed),
         TextColumn<TFixedIncomeActRow>(u"Name"_s, &TFixedIncomeActRow::Name),
         TextColumn<TFixedIncomeActRow>(u"Unique Name"_s, &TFixedIncomeActRow::UniqueName)},
        this);
    tvwFixedIncomeActs = new QTableView(lgFixedIncomeActs);
    tvwFixedIncomeActs->setObjectName(u"tvwFixedIncomeActs"_s);
    tvwFixedIncomeActs->setModel(FFixedActs);
    // Hidden from the user but still part of the row: the unique name is the key by which rows are
    // matched to accounts and stored.
    tvwFixedIncomeActs->setColumnHidden(2, true);
    tvwFixedIncomeActs->verticalHeader()->setVisible(false);
    tvwFixedIncomeActs->horizontalHeader()->setStretchLastSection(true);
    tvwFixedIncomeActs->setColumnWidth(0, 46);
    tvwFixedIncomeActs->setMinimumHeight(140);
    fixedLayout->addWidget(tvwFixedIncomeActs);
    layout->addWidget(lgFixedIncomeActs);
    layout->addStretch();

    FdpnlChartConfig = CreateDockPanel(u"dpnlChartOptions"_s, u"Chart Options"_s);
    FdpnlChartConfig->setWidget(config);

    // Two handlers of different cost: this one recalculates and redraws the chart, while the next
    // one adjusts the legend of the chart already there. Both do nothing while controls or
    // settings are being loaded.
    auto display = [this] {
        if (FLoading == 0 && !IsLoadingSettings())
            UpdateDisplay(pasDisplay);
    };
    auto options = [this] {
        if (FLoading == 0 && !IsLoadingSettings())
            UpdateChartOptions();
    };
    // Radio buttons in one group box exclude each other, so the pie button toggles once for a
    // switch in either direction. Connecting the bar button as well would rebuild the chart twice.
    connect(lrbChartTypePie, &QRadioButton::toggled, this, [this](bool) {
        if (FLoading == 0 && !IsLoadingSettings())
        {
            UpdateChartOptions();
            UpdateDisplay(pasDisplay);
        }
    });
    connect(lcbView3D, &QCheckBox::toggled, this, options);
    connect(icbPieLegendAlign, &QComboBox::currentIndexChanged, this, options);
    connect(lcbIncludeExcessIncome, &QCheckBox::toggled, this, [this] { UpdateDisplay(pasDisplay); });
    connect(icbPieChartData, &QComboBox::currentIndexChanged, this, display);
    connect(lcbShowIncomeByTypeInChartSubFooter, &QCheckBox::toggled, this, display);
    connect(lcbIncludeShortfallIncomeAsIincomeType, &QCheckBox::toggled, this, display);
    connect(icbFixedIncomeActMethod, &QComboBox::currentIndexChanged, this, [this] { FixedIncomeChanged(); });
    FFixedActs->OnEdited = [this](int, int) { FixedIncomeChanged(); };
}

// A change of the fixed-income accounts is the client's data: it is
// saved with the client and shown after the current event.
void TfrmDBCalcAverageValues::FixedIncomeChanged()
{
    if (FLoading != 0)
        return;
    FDataChanged = true;
    // UpdateDisplay can remove and append rows of FFixedActs, and must not do so while the model
    // is still reporting an edit of one of them. With this as the timer's context, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { UpdateDisplay(pasDisplay); });
}

// Offers the same set whatever the argument. The loop includes both ends and relies on the
// enumerators from cvDBOption to cvInflation being consecutive, so a value inserted between them
// joins the set.
TRetireSavingsSolutionSet TfrmDBCalcAverageValues::GetConfigurableControls(TValueSetFor)
{
    TRetireSavingsSolutionSet set;
    for (int i = cvDBOption; i <= cvInflation; ++i)
        set.Include(static_cast<TRetireSavingsSolution>(i));
    return set;
}

void TfrmDBCalcAverageValues::GetCapture(TCaptureList& aCap)
{
    aCap.Add(chrtAvgValues, u"Average Values"_s);
}

// Takes 1 for the pie and any other number for the bars. A checked radio button in an exclusive
// group is released by checking its neighbour, hence the second setChecked instead of clearing the
// pie button. FLoading is raised, so the chart is not redrawn here; the new type shows with the
// next UpdateDisplay.
void TfrmDBCalcAverageValues::SetChartType(int aValue)
{
    ++FLoading;
    lrbChartTypePie->setChecked(true);
    if (aValue != 1)
        lrbChartTypeBar->setChecked(true);
    --FLoading;
}

// Adjusts the legend of the existing chart without recalculating. The legend is shown for the pie,
// while the bars are named on their axis. An edit value that is not valid falls back to 3, the
// bottom.
void TfrmDBCalcAverageValues::UpdateChartOptions()
{
    const bool pie = lrbChartTypePie->isChecked();
    Chart()->legend()->setVisible(pie);
    const QVariant align = icbPieLegendAlign->EditValue();
    Chart()->legend()->setAlignment(LegendAlignment(align.isValid() ? align.toInt() : 3));
    icbPieLegendAlign->setEnabled(pie);
}

// The handlers stay silent while the base class loads the settings, so the legend is brought in
// line with the controls afterwards.
void TfrmDBCalcAverageValues::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    UpdateChartOptions();
}

QString TfrmDBCalcAverageValues::SettingsSectionOfClient() const
{
    return SettingsClass;
}

// Reads the client's fixed-income method, or takes 0 without client data, and empties the account
// rows. The rows come back in LoadFixedIncomeAccounts at the next UpdateDisplay. FLoading must be
// up, since setting the combo box would otherwise run FixedIncomeChanged and mark freshly loaded
// data as changed.
void TfrmDBCalcAverageValues::LoadData()
{
    ++FLoading;
    const int stored =
        dmPenData() ? dmPenData()->Settings().ReadInteger(SettingsSectionOfClient(), u"FixedIncomeActMethod"_s, 0) : 0;
    icbFixedIncomeActMethod->SetEditValue(int(AvgFixedIncomeMethodOf(stored)));
    // Rows of the client before are not this client's.
    FFixedActs->Clear();
    --FLoading;
    FDataChanged = false;
}

void TfrmDBCalcAverageValues::SaveData()
{
    if (!dmPenData())
        return;
    TMemIniFile& ini = dmPenData()->Settings();
    ini.WriteInteger(SettingsSectionOfClient(), u"FixedIncomeActMethod"_s, icbFixedIncomeActMethod->EditValue().toInt());
    // The list is filled without a filter, so it serves as a check of which rows still belong to
    // an account of the case. Rows without such an account are not written.
    TRetireAccounts acts(nullptr);
    RetireCalcs()->RetireValues().GetAccounts(acts);
    // One entry per account, keyed by its unique name: a ticked row with the name "IRA1" is
    // written as "IRA1_FixedIncome" with the value true.
    for (const TFixedIncomeActRow& row : FFixedActs->Rows())
        if (acts.ContainsUniqueName(row.UniqueName))
            ini.WriteBool(SettingsSectionOfClient(), row.UniqueName + u"_FixedIncome"_s, row.Fixed);
    FDataChanged = false;
}

// Brings the rows in line with the current accounts without losing ticks that are not saved yet.
// With rows A and B and accounts B and C, A is removed, B stays as the user left it, and C is
// appended. Names are compared without regard to case, both when removing and when adding.
// FLoading is up so that these changes do not count as edits by the user.
void TfrmDBCalcAverageValues::LoadFixedIncomeAccounts()
{
    ++FLoading;
    const std::vector<TAvgFixedIncomeRow> acts =
        AvgFixedIncomeRows(*RetireCalcs(), lcbIncludeExcessIncome->isChecked());
    auto known = [&](const QString& aUnique) {
        for (const TAvgFixedIncomeRow& a : acts)
            if (a.UniqueName.compare(aUnique, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Runs from the end, because removing a row shifts the ones after it and a forward loop would
    // skip the next row.
    for (int i = FFixedActs->RowCount() - 1; i >= 0; --i)
        if (!known(FFixedActs->At(i).UniqueName))
            FFixedActs->Remove(i);
    for (const TAvgFixedIncomeRow& a : acts)
    {
        const int row = FFixedActs->FindRow([&](const TFixedIncomeActRow& r) {
            return r.UniqueName.compare(a.UniqueName, Qt::CaseInsensitive) == 0;
        });
        if (row >= 0)
            continue;
        // A new row starts with the value stored for the client. If there is none, or no client
        // data at all, it takes the automatic choice for the account.
        const bool fixed = dmPenData() ? dmPenData()->Settings().ReadBool(SettingsSectionOfClient(),
                                                                           a.UniqueName + u"_FixedIncome"_s, a.AutoFixed)
                                       : a.AutoFixed;
        FFixedActs->Append({fixed, a.Name, a.UniqueName});
    }
    --FLoading;
}

// Collects the state of the controls into the one structure the calculation receives. The ticks
// are passed along whichever method is selected, and FixedMethod goes with them.
TAvgValuesOptions TfrmDBCalcAverageValues::Options() const
{
    TAvgValuesOptions o;
    o.PieChart = lrbChartTypePie->isChecked();
    o.PieByIncomeType = icbPieChartData->EditValue().toInt() == 1;
    o.ShowIncomeTypeInSubFooter = lcbShowIncomeByTypeInChartSubFooter->isChecked();
    o.ShortfallAsIncomeType = lcbIncludeShortfallIncomeAsIincomeType->isChecked();
    o.IncludeExcessIncome = lcbIncludeExcessIncome->isChecked();
    o.FixedMethod = AvgFixedIncomeMethodOf(icbFixedIncomeActMethod->EditValue().toInt());
    for (const TFixedIncomeActRow& row : FFixedActs->Rows())
        o.ManualFixed.insert(row.UniqueName, row.Fixed);
    // GetReportGraphic turns this off while it prints a crowded bar chart. The values then appear
    // as marks beside the bars.
    o.IncludeValueInName = FIncludeValueInName;
    return o;
}

void TfrmDBCalcAverageValues::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    // Has to precede BuildChart, as Options reads the ticks from these rows.
    LoadFixedIncomeAccounts();
    const bool pie = lrbChartTypePie->isChecked();
    const bool byType = icbPieChartData->EditValue().toInt() == 1;
    const bool subFooter = lcbShowIncomeByTypeInChartSubFooter->isChecked();
    const bool manual = icbFixedIncomeActMethod->EditValue().toInt() == afimManual;
    // Fixed income matters where incomes are split by type, which is in a pie by type or in the
    // sub-footer. With a bar chart and the sub-footer switched off the group is disabled, and its
    // table also needs the manual method.
    lgFixedIncomeActs->setEnabled((pie && byType) || subFooter);
    tvwFixedIncomeActs->setEnabled(lgFixedIncomeActs->isEnabled() && manual);
    // A pie by income type already shows what the sub-footer would add, so the choice is locked
    // there.
    lcbShowIncomeByTypeInChartSubFooter->setEnabled(!(pie && byType));
    lcbIncludeShortfallIncomeAsIincomeType->setEnabled(pie || byType || subFooter);
    BuildChart(aState == pasPrinting);
    SetDirty(false);
}

// Clears the old chart, asks for new points and draws them as a pie or as bars. Marks, series and
// axes are rebuilt on each call, so nothing of the previous chart type remains. aPrinting changes
// the font size of the marks and the colors.
void TfrmDBCalcAverageValues::BuildChart(bool aPrinting)
{
    QChart* chart = Chart();
    // The marks go first and both lists are emptied together. PositionMarks pairs them by index
    // and can be called whenever the plot area changes, so it must not find a deleted item there.
    for (QGraphicsSimpleTextItem* mark : FMarks)
        delete mark;
    FMarks.clear();
    FMarkAt.clear();
    chart->removeAllSeries();
    // The loop runs over a copy of the axis list, so axes can be removed on the way. removeAxis
    // hands the axis back to the caller, which therefore has to delete it.
    for (QAbstractAxis* axis : chart->axes())
    {
        chart->removeAxis(axis);
        delete axis;
    }
    FChart = BuildAvgValuesChart(*RetireCalcs(), Options());
    lblSubFooter->setText(FChart.SubFooter);
    lblSubFooter->setVisible(!FChart.SubFooter.isEmpty());
    lblNothingToShow->setText(FChart.Empty);
    lblNothingToShow->setVisible(!FChart.Empty.isEmpty());

    // Picks the color by the kind of point: from the chart configuration where one exists, with
    // fixed colors as a fallback, and for accounts from GetActChartColor. Shortfall shown as an
    // income type takes the color of the side fund account.
    auto colorOf = [this](const TAvgValuesPoint& aPoint) -> QColor {
        switch (aPoint.Kind)
        {
        case apkShortfall:
            return GapChartConfig() ? TColorToQColor(GapChartConfig()->Shortfall()) : QColor(0xC0, 0x50, 0x4D);
        case apkTotalNeed:
            return GapChartConfig() ? TColorToQColor(GapChartConfig()->IncomeNeed()) : QColor(0x80, 0x80, 0x80);
        case apkAccount: return TColorToQColor(GetActChartColor(*aPoint.Act));
        case apkIncomeType:
            if (aPoint.IncomeType == aitShortfall)
                return TColorToQColor(GetActChartColor(RetireCalcs()->RetireValues().SideFundAct()));
            return GapChartConfig() ? TColorToQColor(GapChartConfig()->GetColorIndex(aPoint.IncomeType))
                                    : QColor(aPoint.IncomeType == aitFixed ? 0x4F81BD : 0x9BBB59);
        }
        return Qt::gray;
    };

    if (lrbChartTypePie->isChecked())
    {
        auto* series = new QPieSeries(chart);
        for (const TAvgValuesPoint& p : FChart.Points)
        {
            // Turns the label into one plain line for the legend: "IRA", a carriage return and a
            // bold "$500" become "IRA $500".
            QPieSlice* slice = series->append(QString(p.Label).replace(u'\r', u' ').remove(u"<b>"_s).remove(u"</b>"_s),
                                              p.Value);
            slice->setColor(colorOf(p));
            slice->setBorderColor(Qt::white);
        }
        series->setLabelsVisible(false);
        chart->addSeries(series);
        // Needed after a change from bars, which switch the legend off. The slices carry no labels
        // of their own, so the legend has to name them.
        UpdateChartOptions();
    }
    else
    {
        // Each point gets its own bar set and with it its own color. The set holds a value for
        // each category but is zero except at its own place: of three points, the second with 500
        // becomes 0, 500, 0. Stacking the zeros adds no length, so one bar remains per row.
        auto* series = new QHorizontalStackedBarSeries(chart);
        QStringList categories;
        const int n = static_cast<int>(FChart.Points.size());
        double top = 0;
        for (int i = 0; i < n; ++i)
        {
            const TAvgValuesPoint& p = FChart.Points[static_cast<std::size_t>(i)];
            auto* set = new QBarSet(p.Name);
            for (int k = 0; k < n; ++k)
                *set << (k == i ? p.Value : 0.0);
            set->setColor(colorOf(p));
            set->setBorderColor(colorOf(p));
            series->append(set);
            categories << QString(p.Label).replace(u"\r"_s, u"<br>"_s);
            top = std::max(top, p.Value);
            // The mark: the shortfall's share of the need beside its bar
            // while the names carry the values, else every bar's value.
            QString mark;
            if (FIncludeValueInName)
                mark = p.Kind == apkShortfall ? QString(FChart.ShortfallMark).replace(u'\r', u'\n') : QString();
            else
                mark = FormatCurrencyText(p.Value, 0);
            if (!mark.isEmpty())
            {
                auto* item = new QGraphicsSimpleTextItem(mark, chart);
                QFont f = item->font();
                f.setPointSize(aPrinting ? 7 : 8);
                item->setFont(f);
                FMarks << item;
                // Kept in chart values, with the amount across and the category index upwards. It
                // cannot be turned into a position yet, because the axes are attached further
                // down.
                FMarkAt << QPointF(p.Value, i);
            }
        }
        series->setBarWidth(0.6);
        chart->addSeries(series);
        auto* axisY = new QBarCategoryAxis(chart);
        axisY->append(categories);
        axisY->setGridLineVisible(false);
        auto* axisX = new QValueAxis(chart);
        axisX->setTitleText(u"Monthly Value"_s);
        axisX->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
        axisX->setGridLinePen(QPen(QColor(0xBB, 0xBB, 0xBB), 1, Qt::DotLine));
        // Room beyond the longest bar for its mark.
        axisX->setRange(0, top > 0 ? top * 1.25 : 100);
        // Widens the range to round tick values. A longest bar of 4000 starts from 0 to 5000, and
        // without a positive value the start is 0 to 100.
        axisX->applyNiceNumbers();
        // Both axes must belong to the chart before the series can be attached to them.
        // Unattached, the series would not be drawn to their scale.
        chart->addAxis(axisY, Qt::AlignLeft);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisY);
        series->attachAxis(axisX);
        chart->legend()->setVisible(false);
    }
    TChartConfig::ConfigureChartColors(aPrinting ? cctPrinting : cctDisplay, chart);
    PositionMarks();
}

// Maps each stored point to the scene and sets its text four units right of the bar's end,
// centered on the bar. A bar ending at 300, 120 with a text 16 high puts the text at 304, 112. The
// first series is enough, since BuildChart adds just one. A pie has no marks, so the loop does
// nothing there.
void TfrmDBCalcAverageValues::PositionMarks()
{
    QChart* chart = Chart();
    if (chart->series().isEmpty())
        return;
    QAbstractSeries* series = chart->series().first();
    for (int i = 0; i < FMarks.size(); ++i)
    {
        const QPointF at = chart->mapToPosition(FMarkAt[i], series);
        const QRectF box = FMarks[i]->boundingRect();
        FMarks[i]->setPos(at.x() + 4, at.y() - box.height() / 2);
    }
}

QStringList TfrmDBCalcAverageValues::MarkTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* mark : FMarks)
        texts << mark->text();
    return texts;
}

QString TfrmDBCalcAverageValues::SubFooterText() const
{
    return lblSubFooter->text();
}

// The print module gets the points of a chart built for printing, so SetChart has to stand between
// the two updates. The second one brings the screen back to its normal look. The flag passed along
// is true for a pie by income type.
void TfrmDBCalcAverageValues::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
    UpdateDisplay(pasPrinting);
    FdmPrint->SetChart(FChart, lrbChartTypePie->isChecked() && icbPieChartData->EditValue().toInt() == 1);
    UpdateDisplay(pasDisplay);
}

bool TfrmDBCalcAverageValues::GetReportGraphic(TPELXReportGraphic& aRG)
{
    if (aRG.ChartName().compare(CalcReportPageName(), Qt::CaseInsensitive) != 0)
        return false;
    // Restores the screen on each way out from here on, even if painting throws. The flag is reset
    // before UpdateDisplay, because Options reads it during the rebuild.
    struct TRestore
    {
        TfrmDBCalcAverageValues* Page;
        ~TRestore()
        {
            Page->FIncludeValueInName = true;
            Page->UpdateDisplay(pasDisplay);
        }
    } restore{this};
    UpdateDisplay(pasPrinting);
    // A crowded bar chart keeps plain names and shows the values as marks.
    if (!lrbChartTypePie->isChecked() && FChart.Points.size() > 5)
    {
        // Six points or more count as crowded, while five still carry their values in the names.
        // The number is known only after the first update, so the chart is built a second time
        // with the flag off.
        FIncludeValueInName = false;
        UpdateDisplay(pasPrinting);
    }
    // Labels and marks are noted now, because TRestore rebuilds the chart for the screen when the
    // method ends.
    FPrintedLabels.clear();
    for (const TAvgValuesPoint& p : FChart.Points)
        FPrintedLabels << p.Label;
    FPrintedMarks = MarkTexts();
    // A report that gives no valid rectangle gets a picture of 720 by 400.
    const QRect rect = aRG.Rect().isValid() ? aRG.Rect() : QRect(0, 0, 720, 400);
    if (aRG.UseBitmap())
        PaintChartToGraphic(Chart(), rect, aRG.Bitmap(), aRG.AllowTransparent());
    else
        PaintChartToGraphic(Chart(), rect, aRG.Metafile(), aRG.AllowTransparent());
    return true;
}

// Applies the display colors to the chart as it stands, without calculating the values again.
void TfrmDBCalcAverageValues::SkinChanged()
{
    TfrmDBCalcBaseFrame::SkinChanged();
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
}

void RegisterDBCalcAverageValues()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcAverageValues>());
}
