/*
 * Draws the bar chart that compares the extra savings needed under variations of one retirement
 * solution, and produces the same charts as pictures for reports. Screen and print share one path:
 * the combo box holds the solution, UpdateSavingsChart reads it back, has FSolutions build the
 * bars and turns them into a chart. FPrinting, FcsPrinting and FPrintingChart redirect that path
 * to the printed person and the record being filled, so printing code sets them before drawing and
 * resets them afterwards. FLoading is raised while code changes the box, which keeps the box's
 * signal from redrawing the chart halfway through. A click on a bar goes back through FSolutions
 * and is then announced to the rest of the window.
 */
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"

#include "core/SetupPensionClass.h"
#include "core/ui/ChartPictures.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "platform/report/ReportGraphics.h"
#include "reports/CaptureList.h"
#include "shell/forms/ChartConfig.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/MainForm.h"
#include "plans/accounts/DBAccount.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order in which the solutions are printed.
constexpr TRetireSavingsSolution PrintOrder[] = {cvRetireAge,          cvDBOption,    cvLifeExpect,
                                                 cvWaiting,            cvInflation,   cvDCAccumROR,
                                                 cvDCPayoutROR,        cvRetireIncomeNeeded,
                                                 cvAddSavingsPreRetireROR, cvAddSavingsRetireROR};

// Stands in for the configured income colour when GapChartConfig() gives null.
const QColor DefaultBarColor(0x4F, 0x81, 0xBD);

// The chart cuts a bar's mark short ("Waiting 1...") once a line is wider
// than the bar's room, which hides what the bar stands for and its amount.
// On screen the plain lines of a mark are wrapped at word breaks to the width
// of "Start Today", the widest mark that keeps its room at 1366 x 768; lines
// with markup (the amount) stay as they are.
QString WrapMarkForScreen(const QString& aMark, const QFont& aFont)
{
    // The font must be the one the axis labels will use, since both the limit and the lines are
    // measured with it. Marks separate their lines with a carriage return, and each line is
    // wrapped on its own.
    const QFontMetrics fm(aFont);
    const int width = fm.horizontalAdvance(QStringLiteral("Start Today"));
    QStringList out;
    for (const QString& line : aMark.split(u'\r'))
    {
        if (line.contains(u'<') || fm.horizontalAdvance(line) <= width)
        {
            out << line;
            continue;
        }
        // Greedy wrap: words are added to the current line until the next one would pass the
        // limit. If "Retire at" fits but "Retire at age" does not, "Retire at" is written out and
        // "age" starts the next line.
        QString current;
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
        {
            const QString next = current.isEmpty() ? word : current + u' ' + word;
            // The test for an empty current line lets a single word wider than the limit stand
            // alone on its line. Without it an empty line would be written before that word.
            if (!current.isEmpty() && fm.horizontalAdvance(next) > width)
            {
                out << current;
                current = word;
            }
            else
                current = next;
        }
        // Writes the last, unfinished line. A line that holds nothing but spaces gives no words,
        // so nothing is written for it.
        if (!current.isEmpty())
            out << current;
    }
    return out.join(u'\r');
}

}   // namespace

TfrmDBCalcSavingsAnalysis::TfrmDBCalcSavingsAnalysis(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                     TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    FSolutions = std::make_unique<TSavingsSolutionChart>(*aRetireCalcs, aAdvanced);
    FdmCalcSA = std::make_unique<TdmDBCalcSavingsAnalysis>(aPenCalcs, aRetireCalcs);
    // The name stays empty when there is no Master() to ask.
    FdmCalcSA->OnGetFirstName = [this](TClientSpouse aCS) {
        QString name;
        if (Master())
            GetPersonFirstName(aCS, name);
        return name;
    };
    // While printing, every bar is also kept with the printed chart it is
    // drawn for (the spouse's chart of a solution keeps the spouse's bars),
    // once.
    FSolutions->OnBarAdded = [this](const TSavingsSolutionBar& aBar) {
        // Both conditions matter: GetReportGraphic redraws an already recorded chart with
        // FPrinting set but FPrintingChart null, and adding the bars then would list them twice.
        if (FPrinting && FPrintingChart)
            FPrintingChart->Scenarios().Add(aBar.MarkText, aBar.Savings, 0);
    };

    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* caption = new QLabel(u"Active Comparison"_s, area);
    QFont big = caption->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    caption->setFont(big);
    icbComparison = new TImageComboBox(area);
    icbComparison->setObjectName(u"icbComparison"_s);
    icbComparison->setFixedWidth(250);
    icbComparison->setMaxVisibleItems(10);
    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(icbComparison);
    top->addStretch();
    layout->addLayout(top);

    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 8, 4, 4));
    // The axes live as long as the chart: the bars are rebuilt, the axes
    // only refilled (a chart drawn for print right after a rebuild must
    // not still hold the axes of the one before).
    FAxisX = new QBarCategoryAxis(chart);
    FAxisY = new QValueAxis(chart);
    chart->addAxis(FAxisX, Qt::AlignBottom);
    chart->addAxis(FAxisY, Qt::AlignLeft);
    // The page's own axis and legend settings follow this call so that they win over whatever the
    // shared configuration sets.
    TChartConfig::ConfigChart(chart, false);
    chart->legend()->setVisible(false);
    FAxisX->setGridLineVisible(false);
    FAxisY->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
    FAxisY->setGridLinePen(QPen(TColorToQColor(12895428), 1, Qt::DotLine));
    FAxisY->setLineVisible(false);
    chrtSavingsNeeded = new QChartView(chart, area);
    chrtSavingsNeeded->setObjectName(u"chrtSavingsNeeded"_s);
    chrtSavingsNeeded->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(chrtSavingsNeeded, 1);
    lliAddSavingsNote = new QLabel(area);
    lliAddSavingsNote->setObjectName(u"lliAddSavingsNote"_s);
    lliAddSavingsNote->setWordWrap(true);
    layout->addWidget(lliAddSavingsNote);
    SetMainContent(area);

    CreateConfigPanel();
    // The box is filled before its signal is connected, and the config panel must exist by now
    // because the connections below use its check boxes. No chart is built here; the first
    // UpdateDisplay does that.
    FillComparisonList();
    connect(icbComparison, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading == 0)
            UpdateSavingsChart(false);
    });
    connect(chkColorEachBar, &QCheckBox::toggled, this, [this] {
        // Goes through UpdateDisplay rather than UpdateSavingsChart because that is where the
        // check box is copied into FColorEachBarDifferently. A plain chart rebuild would still use
        // the old choice.
        if (FLoading == 0 && !IsLoadingSettings())
            UpdateDisplay(pasDisplay);
    });
    ControlArray() = {chkView3D, chkColorEachBar, seMaxOptions};
}

TfrmDBCalcSavingsAnalysis::~TfrmDBCalcSavingsAnalysis() = default;

QString TfrmDBCalcSavingsAnalysis::ClassPageName()
{
    return u"Retirement Solutions"_s;
}

QString TfrmDBCalcSavingsAnalysis::ClassDescrip()
{
    return u"Instantly compare the need for additional monthly savings against various retirement options and "
           u"hypotheticals."_s;
}

QString TfrmDBCalcSavingsAnalysis::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"PUZZLE"_s, aSize);
}

QString TfrmDBCalcSavingsAnalysis::CalcReportPageName()
{
    return u"Gap_SavingsAnalysis"_s;
}

QChart* TfrmDBCalcSavingsAnalysis::Chart() const
{
    return chrtSavingsNeeded->chart();
}

void TfrmDBCalcSavingsAnalysis::CreateConfigPanel()
{
    auto* config = new QWidget;
    config->setFixedWidth(241);
    auto* layout = new QVBoxLayout(config);

    auto* options = new QGroupBox(u"Chart Options"_s, config);
    auto* optionsLayout = new QVBoxLayout(options);
    chkView3D = new QCheckBox(u"View 3-D"_s, options);
    chkView3D->setObjectName(u"chkView3D"_s);
    chkColorEachBar = new QCheckBox(u"View Each Bar a Different Color"_s, options);
    chkColorEachBar->setObjectName(u"chkColorEachBar"_s);
    optionsLayout->addWidget(chkView3D);
    optionsLayout->addWidget(chkColorEachBar);
    layout->addWidget(options);

    gbPrintItems = new QGroupBox(u"Comparisons to Print"_s, config);
    gbPrintItems->setObjectName(u"gbPrintItems"_s);
    auto* printLayout = new QVBoxLayout(gbPrintItems);
    // The upper bound is inclusive, and one box is added per value in ascending order, so a box's
    // position in FPrintItems equals its solution's enum value. UpdateDBOptionsGroup indexes the
    // list on that basis.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
    {
        const auto solution = static_cast<TRetireSavingsSolution>(i);
        auto* box = new QCheckBox(SavingsSolutionTexts(solution).PrintCaption, gbPrintItems);
        box->setObjectName(u"chkPrint_"_s + SavingsSolutionTexts(solution).ReportKey);
        box->setProperty("tag", i);
        // Set before the signal is connected, so showing the stored flag does not write it
        // straight back to the configuration.
        box->setChecked(PrintFlag(solution));
        connect(box, &QCheckBox::toggled, this, [this, box, solution] { PrintItemClick(box, solution); });
        printLayout->addWidget(box);
        FPrintItems << box;
    }
    layout->addWidget(gbPrintItems);

    gbDBOptions = new QGroupBox(u"Defined Benefit Plan Options Chart"_s, config);
    auto* dbLayout = new QFormLayout(gbDBOptions);
    auto* note = new QLabel(
        u"When a defined benefit (DB) plan has more than a few options, the associated chart in the \"Savings "
        u"Solutions, All Charts\" report may be cluttered.  In this report, the \"Retirement Plan Options\" chart "
        u"will not be printed if the DB plan has more options than then number entered below. (If a zero value is "
        u"entered the chart will always be printed.)"_s,
        gbDBOptions);
    note->setWordWrap(true);
    dbLayout->addRow(note);
    seMaxOptions = new QSpinBox(gbDBOptions);
    seMaxOptions->setObjectName(u"seMaxOptions"_s);
    seMaxOptions->setRange(2, 99);
    seMaxOptions->setValue(5);
    dbLayout->addRow(u"Max Options"_s, seMaxOptions);
    layout->addWidget(gbDBOptions);

    chkShowPennies = new QCheckBox(u"Show Pennies"_s, config);
    chkShowPennies->setObjectName(u"chkShowPennies"_s);
    chkShowPennies->setVisible(false);
    layout->addWidget(chkShowPennies);
    layout->addStretch();

    FdpnlChartConfig = CreateDockPanel(u"dpnlChartConfig"_s, u"Chart Configuration"_s);
    FdpnlChartConfig->setWidget(config);
    UpdateDBOptionsGroup();
}

bool TfrmDBCalcSavingsAnalysis::PrintFlag(TRetireSavingsSolution aSolution) const
{
    // Without a configuration all solutions count as selected for printing.
    return PensionConfig() ? PensionConfig()->RetireSolutions().GetPrintConfigOption(aSolution) : true;
}

void TfrmDBCalcSavingsAnalysis::PrintItemClick(QCheckBox* aBox, TRetireSavingsSolution aSolution)
{
    if (PensionConfig())
        PensionConfig()->RetireSolutions().SetPrintConfigOption(aSolution, aBox->isChecked());
    UpdateDBOptionsGroup();
}

// The DB options limit matters only while that chart is printed.
void TfrmDBCalcSavingsAnalysis::UpdateDBOptionsGroup()
{
    // The size test covers calls made before the check boxes exist.
    if (gbDBOptions && FPrintItems.size() > cvDBOption)
        gbDBOptions->setEnabled(FPrintItems[cvDBOption]->isChecked());
}

// Gives the solutions that apply to the working person for the given purpose. The result is empty
// without RetireCalcs, and Cost of Waiting counts as the focused solution while the box is missing
// or has no value.
TRetireSavingsSolutionSet TfrmDBCalcSavingsAnalysis::GetConfigurableControls(TValueSetFor aFilter)
{
    if (!RetireCalcs())
        return {};
    TRetirePersonBase* person = RetireCalcs()->Persons(WorkingCS());
    const TRetireSavingsSolution focused =
        icbComparison && icbComparison->EditValue().isValid()
            ? static_cast<TRetireSavingsSolution>(icbComparison->EditValue().toInt())
            : cvWaiting;
    return SavingsSolutionsFor(*RetireCalcs(), person, aFilter, focused);
}

// Refills the box and keeps the user's selection if the working person still has that solution;
// otherwise cvWaiting is selected. No redraw follows, so callers that need one call
// UpdateSavingsChart themselves.
void TfrmDBCalcSavingsAnalysis::FillComparisonList()
{
    const QVariant current = icbComparison->EditValue();
    const auto remembered = current.isValid() ? static_cast<TRetireSavingsSolution>(current.toInt()) : cvWaiting;
    ++FLoading;
    // Must run before ClearItems, because GetConfigurableControls reads the focused solution from
    // the box itself.
    const TRetireSavingsSolutionSet offered = GetConfigurableControls(vsfComparison);
    icbComparison->ClearItems();
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        if (offered.Contains(static_cast<TRetireSavingsSolution>(i)))
            icbComparison->AddItem(SavingsSolutionTexts(static_cast<TRetireSavingsSolution>(i)).PrintCaption, i);
    icbComparison->SetEditValue(offered.Contains(remembered) ? int(remembered) : int(cvWaiting));
    --FLoading;
}

// More than a getter: when the selected solution needs a plan the working person lacks, the box
// itself is changed to cvWaiting. For example, cvDBOption selected for the client falls back once
// a spouse without a DB account becomes the working person.
TRetireSavingsSolution TfrmDBCalcSavingsAnalysis::GetActiveComparison()
{
    const QVariant value = icbComparison->EditValue();
    TRetireSavingsSolution solution = value.isValid() ? static_cast<TRetireSavingsSolution>(value.toInt()) : cvWaiting;
    TRetirePersonBase* person = RetireCalcs() ? RetireCalcs()->Persons(WorkingCS()) : nullptr;
    const bool noDB = !SolutionDBAccount(*RetireCalcs(), person);
    const bool noDC = !SolutionDCAccount(*RetireCalcs(), person);
    if ((noDB && solution == cvDBOption) || (noDC && (solution == cvDCAccumROR || solution == cvDCPayoutROR)))
    {
        solution = cvWaiting;
        // FLoading is a counter, so guarded sections can nest and the inner one does not lift the
        // outer one's protection.
        ++FLoading;
        icbComparison->SetEditValue(int(cvWaiting));
        --FLoading;
    }
    return solution;
}

// Changes the box silently: the raised FLoading keeps the box's handler from redrawing, so the
// caller must follow with UpdateSavingsChart, passing the printing flag it needs.
void TfrmDBCalcSavingsAnalysis::SetActiveComparison(TRetireSavingsSolution aSolution)
{
    ++FLoading;
    icbComparison->SetEditValue(int(aSolution));
    --FLoading;
}

void TfrmDBCalcSavingsAnalysis::UpdateSavingsChart(bool aPrinting)
{
    QChart* chart = Chart();
    const TClientSpouse cs = WorkingCS();
    const TRetireSavingsSolution solution = GetActiveComparison();
    // Remembers which solution the bars on display belong to, so that a later click is applied to
    // what was drawn.
    FChartSolution = solution;
    // Qt deletes the removed series, and their click connections go with them. FbarsSavingsPercent
    // must not be used again until it is assigned the new series below.
    chart->removeAllSeries();
    FBottomMarks.clear();

    TRetirePersonBase* person = RetireCalcs()->Persons(cs);
    const TAddSavingsFreq freq = PensionConfig() ? PensionConfig()->AddSavingsFreq() : asfMonthly;
    FFootText = ReplaceSavingsFreq(SavingsSolutionTexts(solution).ChartTitle, false, aPrinting, freq,
                                   person->PayPerYear(), RetireCalcs()->HasSpouse(), cs);

    lliAddSavingsNote->setVisible(RetireDatesDiffer());
    if (RetireDatesDiffer())
    {
        QString msg;
        GetAddSavingsMsg(cs, msg);
        lliAddSavingsNote->setText(msg);
    }

    // Has to come before OneInflation() and Bars() are read, as both describe the solution built
    // last.
    FSolutions->Build(solution, cs, aPrinting);
    if (solution == cvInflation)
    {
        FOneInflation = FSolutions->OneInflation();
        // On screen the addition gets its own line, the carriage return becoming a line break in
        // the axis title below; the low printed picture keeps it on the same line.
        if (!FOneInflation)
            FFootText += aPrinting ? u" Before / During Retirement"_s : u"\rBefore / During Retirement"_s;
    }

    // One set per bar, each holding its value at its own category: the bars
    // keep their places and may each take a colour of their own.
    FbarsSavingsPercent = new QStackedBarSeries(this);
    FbarsSavingsPercent->setObjectName(u"barsSavingsPercent"_s);
    QStringList categories;
    QFont markFont = FAxisX->labelsFont();
    markFont.setPointSize(aPrinting ? 7 : 8);
    const QColor seriesColor =
        GapChartConfig() ? TColorToQColor(GapChartConfig()->GroupedIncome()) : DefaultBarColor;
    const auto& bars = FSolutions->Bars();
    double top = 0;
    for (int i = 0; i < static_cast<int>(bars.size()); ++i)
    {
        // With savings of 100, 200 and 300 the second set holds 0, 200, 0. Since the sets are
        // stacked, each category's total is just its own bar's value.
        auto* set = new QBarSet(bars[i].Label);
        for (int k = 0; k < static_cast<int>(bars.size()); ++k)
            *set << (k == i ? bars[i].Savings : 0.0);
        FbarsSavingsPercent->append(set);
        QString mark = bars[i].MarkText;
        // The printed picture is low: the mark there keeps to two lines.
        if (aPrinting)
            mark.replace(u"\r(Current)"_s, u" (Current)"_s);
        else
            mark = WrapMarkForScreen(mark, markFont);
        // Axis labels are drawn as rich text, where a carriage return would not break the line.
        mark.replace(u"\r"_s, u"<br>"_s);
        categories << mark;
        FBottomMarks << QString();
        top = std::max(top, bars[i].Savings);
    }
    FbarsSavingsPercent->setBarWidth(0.6);
    // The chart takes ownership of the series here. This has to precede attachAxis, which works
    // only for a series and an axis that belong to the same chart.
    chart->addSeries(FbarsSavingsPercent);
    // The axis outlives each rebuild, so the previous chart's categories must be removed first.
    FAxisX->clear();
    FAxisX->append(categories);
    FbarsSavingsPercent->attachAxis(FAxisX);
    FbarsSavingsPercent->attachAxis(FAxisY);
    // Applied before the label font and the bar colours are set below, so that those have the last
    // word.
    TChartConfig::ConfigureChartColors(aPrinting ? cctPrinting : cctDisplay, chart);
    FAxisX->setLabelsFont(markFont);
    FAxisX->setTitleText(QString(FFootText).replace(u"\r"_s, u"<br>"_s));
    FAxisX->setTitleVisible(true);
    // With nothing to save every bar is 0: a range of whole dollars keeps the
    // money labels distinct ($0 to $100, not $0, $0, $1, $1 from a range of
    // one dollar).
    FAxisY->setRange(0, top > 0 ? top * 1.1 : 100);
    FAxisY->applyNiceNumbers();
    // One colour for all bars, or the palette's colour of each.
    for (int i = 0; i < FbarsSavingsPercent->count(); ++i)
    {
        QBarSet* set = FbarsSavingsPercent->barSets()[i];
        set->setColor(FColorEachBarDifferently && GapChartConfig() ? TColorToQColor(GapChartConfig()->GetColorIndex(i))
                                                                   : seriesColor);
        set->setBorderColor(set->color());
    }
    // The waiting chart has no variation to apply, so it gets neither the hand cursor nor a click
    // handler. The connection is made anew each time because the series is new.
    if (solution != cvWaiting)
    {
        chrtSavingsNeeded->setCursor(Qt::PointingHandCursor);
        connect(FbarsSavingsPercent, &QStackedBarSeries::clicked, this,
                [this](int aIndex, QBarSet*) { SavingsBarClick(aIndex); });
    }
    else
        chrtSavingsNeeded->unsetCursor();
}

// The clicked category's index is also the index into the solution's bars, since each bar sits at
// its own category. If ApplyBar reports false, nothing is announced and the other pages stay as
// they are.
void TfrmDBCalcSavingsAnalysis::SavingsBarClick(int aIndex)
{
    if (FLoading != 0 || FChartSolution == cvWaiting)
        return;
    if (!FSolutions->ApplyBar(FChartSolution, WorkingCS(), aIndex))
        return;
    TRetireSavingsSolutionSet changed;
    changed.Include(FChartSolution);
    DoCalcValueChanged(pcvaAssignFromClass, changed, QString());
}

// The order matters: the colour choice and the list of solutions must be current before the chart
// is drawn from them. The page is marked as up to date last.
void TfrmDBCalcSavingsAnalysis::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    FColorEachBarDifferently = chkColorEachBar->isChecked();
    FillComparisonList();
    UpdateSavingsChart(false);
    SetDirty(false);
}

void TfrmDBCalcSavingsAnalysis::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    // Runs after the base class has loaded the settings, so that the group follows the state the
    // check boxes have then.
    UpdateDBOptionsGroup();
}

// Builds the text in two passes: first the person's details go into the solution's description,
// then the savings frequency wording is replaced in the result.
QString TfrmDBCalcSavingsAnalysis::SolutionDescription(TRetireSavingsSolution aSolution, TClientSpouse aCS,
                                                       bool aBelow)
{
    TRetirePersonBase* person = RetireCalcs()->Persons(aCS);
    const TPensionReportCaption caption = PensionConfig() ? PensionConfig()->ReportCaption() : prtGapAnalysis;
    const TAddSavingsFreq freq = PensionConfig() ? PensionConfig()->AddSavingsFreq() : asfMonthly;
    const QString text = ProcessSolutionDescription(SavingsSolutionTexts(aSolution).Description, *RetireCalcs(),
                                                    *person, aBelow, caption, Master());
    return ReplaceSavingsFreq(text, true, true, freq, person->PayPerYear(), RetireCalcs()->HasSpouse(), aCS);
}

void TfrmDBCalcSavingsAnalysis::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    TdmDBCalcSavingsAnalysis& dm = *FdmCalcSA;
    dm.PrintingOptions().Clear();
    dm.CurrDescrip(csClient).clear();
    dm.CurrDescrip(csSpouse).clear();
    dm.InitPrint();
    // Read before PrintCharts, which moves the box through the printed solutions; the same value
    // is used to bring the screen back.
    const TRetireSavingsSolution current = GetActiveComparison();
    dm.CurrDescrip(csClient) = SolutionDescription(current, csClient, false);
    if (RetireCalcs()->HasSpouse())
        dm.CurrDescrip(csSpouse) = SolutionDescription(current, csSpouse, false);
    {
        // Its destructor restores the screen even if PrintCharts throws. FPrinting is cleared
        // first, so that WorkingCS() is the person on screen again when the list is refilled; only
        // then can the old solution be selected and the chart redrawn.
        struct TRestore
        {
            TfrmDBCalcSavingsAnalysis* Page;
            TRetireSavingsSolution Solution;
            ~TRestore()
            {
                Page->FPrinting = false;
                Page->FPrintingChart = nullptr;
                Page->FillComparisonList();
                Page->SetActiveComparison(Solution);
                Page->UpdateSavingsChart(false);
            }
        } restore{this, current};
        // The enclosing block ends right after this call, so the screen is restored before the
        // data module prepares its records and before the recalculation.
        PrintCharts();
    }
    dm.BeforePrint();
    // Marks the results as stale first, so that Calculate works from the case as it stands after
    // the charts were made.
    RetireCalcs()->Invalidate();
    RetireCalcs()->RetireValues().Calculate();
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
}

// Records one scenario per printed chart in PrintingOptions(), with its bars and picture. It
// leaves FPrinting set and the box on the last solution drawn; the caller's TRestore undoes both.
void TfrmDBCalcSavingsAnalysis::PrintCharts()
{
    TdmDBCalcSavingsAnalysis& dm = *FdmCalcSA;
    FPrinting = true;
    std::vector<TClientSpouse> persons{csClient};
    if (RetireCalcs()->HasSpouse())
        persons.push_back(csSpouse);
    for (TClientSpouse cs : persons)
    {
        // Together with FPrinting this makes WorkingCS() return the printed person, so the list,
        // the solutions offered and the chart below all follow that person.
        FcsPrinting = cs;
        FillComparisonList();
        TRetireSavingsSolutionSet offered = GetConfigurableControls(vsfComparison);
        // The household's charts are printed once, with the client.
        if (cs == csSpouse)
            for (TRetireSavingsSolution s : {cvWaiting, cvRetireIncomeNeeded, cvInflation, cvAddSavingsPreRetireROR,
                                             cvAddSavingsRetireROR})
                offered.Exclude(s);
        for (TRetireSavingsSolution solution : PrintOrder)
        {
            if (!offered.Contains(solution) || !PrintFlag(solution))
                continue;
            // With a limit of 5, a plan with 5 visible options is printed and one with 6 is
            // skipped.
            if (solution == cvDBOption)
                if (TDBAccount* db = SolutionDBAccount(*RetireCalcs(), RetireCalcs()->Persons(cs));
                    db && seMaxOptions->value() > 0 && db->Options().VisibleCount() > seMaxOptions->value())
                    continue;
            SetActiveComparison(solution);
            TRetirementScenario* chart = dm.PrintingOptions().Add(cs, solution, SolutionDescription(solution, cs, true),
                                                                  SavingsSolutionTexts(solution).Title);
            // Set only around the drawing, so that the bars built in this call land in this
            // scenario and in no other.
            FPrintingChart = chart;
            UpdateSavingsChart(true);
            FPrintingChart = nullptr;
            // The default size of 720 x 192 gives an image of 1440 x 384 pixels, while the chart
            // is laid out in the unscaled rectangle and painted at a factor of 2.
            QImage picture(FPrintPictureSize * 2, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined contents, so it needs a background before anything is
            // painted on it.
            picture.fill(Qt::white);
            PaintChartToGraphic(Chart(), QRect(QPoint(0, 0), FPrintPictureSize), picture, false, 2);
            chart->Picture = picture;
        }
    }
}

void TfrmDBCalcSavingsAnalysis::AfterPrint(QObject* Sender)
{
    TfrmDBCalcBaseFrame::AfterPrint(Sender);
    // Releases the scenarios and the pictures they hold, which are needed only until the report is
    // done.
    FdmCalcSA->PrintingOptions().Clear();
}

bool TfrmDBCalcSavingsAnalysis::GetReportGraphic(TPELXReportGraphic& aRG)
{
    const QString name = aRG.ChartName();
    // The prefix is 19 characters long and is compared without regard to case. Other names return
    // false before the page's state is touched.
    if (name.left(19).compare(u"Gap_SavingsAnalysis"_s, Qt::CaseInsensitive) != 0)
        return false;
    const TRetireSavingsSolution previous = GetActiveComparison();
    TRetireSavingsSolution wanted = previous;
    TRetirementScenario* added = nullptr;
    // A key needs at least one character after the separator at position 19, so it is read from
    // position 20. A scenario is added only when the solution has none yet, which avoids a
    // duplicate entry in the report.
    if (name.size() > 20 && SavingsSolutionFromReportKey(name.mid(20), wanted) &&
        !FdmCalcSA->PrintingOptions().GetScenarios(wanted))
        added = FdmCalcSA->PrintingOptions().Add(csClient, wanted, SolutionDescription(wanted, csClient, true),
                                                 SavingsSolutionTexts(wanted).Title);
    // Runs on return, after the chart has been painted. The list of solutions is not refilled here
    // because this method does not change it.
    struct TRestore
    {
        TfrmDBCalcSavingsAnalysis* Page;
        TRetireSavingsSolution Solution;
        ~TRestore()
        {
            Page->FPrinting = false;
            Page->FPrintingChart = nullptr;
            Page->SetActiveComparison(Solution);
            Page->UpdateSavingsChart(false);
        }
    } restore{this, previous};
    SetActiveComparison(wanted);
    FPrinting = true;
    FcsPrinting = csClient;
    // Null when the scenario was already there, so that redrawing does not add its bars a second
    // time.
    FPrintingChart = added;
    UpdateSavingsChart(true);
    // A report that gives no usable rectangle gets the page's own print size.
    const QRect rect = aRG.Rect().isValid() ? aRG.Rect() : QRect(QPoint(0, 0), FPrintPictureSize);
    if (aRG.UseBitmap())
        PaintChartToGraphic(Chart(), rect, aRG.Bitmap(), aRG.AllowTransparent());
    else
        PaintChartToGraphic(Chart(), rect, aRG.Metafile(), aRG.AllowTransparent());
    return true;
}

// The marker line is matched without regard to case or surrounding blanks. Without a configuration
// a marked report is hidden, while unmarked reports are shown.
bool TfrmDBCalcSavingsAnalysis::ShowReport(const QStringList& aProperties)
{
    for (const QString& line : aProperties)
        if (line.trimmed().compare(u"GAP_SAVINGSANALYSIS_ONECHART"_s, Qt::CaseInsensitive) == 0)
            return PensionConfig() && PensionConfig()->AllowSavingsSolutionsOneChartReport();
    return true;
}

void TfrmDBCalcSavingsAnalysis::GetCapture(TCaptureList& aCap)
{
    aCap.Add(chrtSavingsNeeded, u"Savings Solution"_s);
}

void RegisterDBCalcSavingsAnalysis()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcSavingsAnalysis>());
}
