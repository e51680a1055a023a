/*
 * Shows the income needs, income sources and shortfall solutions as rows of labels beside a
 * thermometer chart, and fills the report lines from the same builder. UpdateDisplay is the entry
 * for both uses: on screen it draws the chart and then rebuilds the rows, while for printing it
 * only fills the data module. BuildRows leaves the slow search for the fully funded dates to a
 * queued call of UpdateFullyFundedDates, which patches the finished rows. FRowCount counts grid
 * rows and FScreenRows keeps the texts of the rows; the two advance separately.
 */
#include "gap/ui/pages/DBCalcGeneralOverview.h"

#include "core/SetupPensionClass.h"
#include "database/SetupReportsClass.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/ChartPercentOfIncome.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/MainForm.h"
#include "reports/CaptureList.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pixels of left margin per level: an ordinary row caption starts at 15, an indented one at 30.
constexpr int IndentOffset = 15;

// Callers pass only the horizontal alignment; vertical centring is added for them.
QLabel* Label(const QString& aText, QWidget* aParent, bool aBold, Qt::Alignment aAlign = Qt::AlignLeft)
{
    auto* label = new QLabel(aText, aParent);
    label->setAlignment(aAlign | Qt::AlignVCenter);
    if (aBold)
    {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

}   // namespace

TfrmDBCalcGeneralOverview::TfrmDBCalcGeneralOverview(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                     TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    FdmGeneralOverview = std::make_unique<TdmRetireGeneralOverview>(aPenCalcs);

    auto* area = new QWidget(this);
    area->setObjectName(u"lcRetireIncomes"_s);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* left = new QVBoxLayout;
    lliNothingToShow = new QLabel(area);
    lliNothingToShow->setObjectName(u"lliNothingToShow"_s);
    lliNothingToShow->setWordWrap(true);
    lliNothingToShow->setVisible(false);
    left->addWidget(lliNothingToShow);
    lgValues = new QWidget(area);
    lgValues->setObjectName(u"lgValues"_s);
    // The grid has five columns: caption in 0, first year figure in 2, all years figure in 4, and
    // the plus signs in the narrow columns 1 and 3 before each figure.
    FRows = new QGridLayout(lgValues);
    FRows->setContentsMargins(0, 0, 0, 0);
    FRows->setHorizontalSpacing(6);
    FRows->setVerticalSpacing(3);
    FRows->setColumnMinimumWidth(0, 300);
    FRows->setColumnMinimumWidth(2, 130);
    FRows->setColumnMinimumWidth(4, 130);
    left->addWidget(lgValues);
    left->addSpacing(12);
    lliFootNotes = Label(u"Note:"_s, area, true);
    lliFootNotes->setObjectName(u"lliFootNotes"_s);
    left->addWidget(lliFootNotes);
    lliExcessIncomeNotIncluded = new QLabel(QString::fromLatin1(GeneralOverviewExcessIncomeNote), area);
    lliExcessIncomeNotIncluded->setObjectName(u"lliExcessIncomeNotIncluded"_s);
    lliExcessIncomeNotIncluded->setWordWrap(true);
    lliExcessIncomeNotIncluded->setMaximumWidth(520);
    left->addWidget(lliExcessIncomeNotIncluded);
    lliAddIncomeNote = new QLabel(area);
    lliAddIncomeNote->setObjectName(u"lliAddIncomeNote"_s);
    lliAddIncomeNote->setWordWrap(true);
    lliAddIncomeNote->setMaximumWidth(520);
    left->addWidget(lliAddIncomeNote);
    left->addStretch();
    layout->addLayout(left, 0);

    auto* right = new QVBoxLayout;
    // The chart and lliChartError share the right column with equal stretch, and UpdateChart shows
    // one or the other.
    FIncomeShortfall = new TChartPercentOfIncome(area);
    FIncomeShortfall->setMinimumSize(320, 300);
    FIncomeShortfall->SetFooterPosition(cfpBottomRight);
    FIncomeShortfall->SetShowBarBorder(false);
    right->addWidget(FIncomeShortfall, 1);
    lliChartError = new QLabel(area);
    lliChartError->setObjectName(u"lliChartError"_s);
    lliChartError->setWordWrap(true);
    lliChartError->setAlignment(Qt::AlignCenter);
    QFont big = lliChartError->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lliChartError->setFont(big);
    lliChartError->setContentsMargins(20, 20, 20, 20);
    lliChartError->setVisible(false);
    right->addWidget(lliChartError, 1);
    layout->addLayout(right, 1);

    SetMainContent(area);

    // The shortfall settings.
    auto* config = new QWidget;
    config->setObjectName(u"lctrlConfig"_s);
    config->setFixedWidth(230);
    auto* configLayout = new QVBoxLayout(config);
    configLayout->addWidget(new QLabel(u"Shortfall Value in Chart"_s, config));
    icbShortfallCalcMethod = new TImageComboBox(config);
    icbShortfallCalcMethod->setObjectName(u"icbShortfallCalcMethod"_s);
    // Filling the box must not count as a choice by the user: the handler returns while FLoading
    // is not zero, and it is connected only after the fill.
    ++FLoading;
    icbShortfallCalcMethod->AddItem(u"Percent Funded"_s, int(gscmPercentFunded));
    icbShortfallCalcMethod->AddItem(u"Funding Available"_s, int(gscmFundingAvailable));
    icbShortfallCalcMethod->SetEditValue(int(PensionConfig() ? PensionConfig()->ShortfallCalcMethod()
                                                             : gscmPercentFunded));
    --FLoading;
    configLayout->addWidget(icbShortfallCalcMethod);
    auto* explain = new QLabel(
        u"<b>Percent Funded</b> is the total income provided in retirement divided by the total income needed."
        u"<br><br><b>Funding Available</b> is the percent of the income needed that the current scenario would "
        u"provide."_s,
        config);
    explain->setWordWrap(true);
    configLayout->addWidget(explain);
    configLayout->addStretch();
    FdpnlDisplayOptions = CreateDockPanel(u"dpnlDisplayOptions"_s, u"Shortfall Config"_s);
    FdpnlDisplayOptions->setWidget(config);
    // A choice is stored in the shared setting first, because UpdateChart reads the method from
    // there and not from the box. Only the chart depends on it, so the rows are not rebuilt.
    connect(icbShortfallCalcMethod, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading != 0)
            return;
        if (PensionConfig())
            PensionConfig()->SetShortfallCalcMethod(
                static_cast<TGapShortfallCalcMethod>(icbShortfallCalcMethod->EditValue().toInt()));
        UpdateChart();
    });
}

TfrmDBCalcGeneralOverview::~TfrmDBCalcGeneralOverview() = default;

QString TfrmDBCalcGeneralOverview::ClassPageName()
{
    return u"General Overview"_s;
}

QString TfrmDBCalcGeneralOverview::ClassDescrip()
{
    return u"Provides a general overview of the potential income needed the first year of retirement and the average "
           u"income needed for all of retirement."_s;
}

QString TfrmDBCalcGeneralOverview::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"THERMOMETER"_s, aSize);
}

QString TfrmDBCalcGeneralOverview::CalcReportPageName()
{
    return u"Gap_GeneralValues"_s;
}

void TfrmDBCalcGeneralOverview::AfterCreate()
{
    TfrmDBCalcBaseFrame::AfterCreate();
    FIncomeShortfall->InitScaling();
}

// Takes the solutions from cvDBOption up to and including RetireSavingsSolutionHigh, whatever the
// filter. This relies on the order of the enumeration: a value placed before cvDBOption is left
// out, one placed within the range is included.
TRetireSavingsSolutionSet TfrmDBCalcGeneralOverview::GetConfigurableControls(TValueSetFor)
{
    TRetireSavingsSolutionSet set;
    for (int i = cvDBOption; i <= RetireSavingsSolutionHigh; ++i)
        set.Include(static_cast<TRetireSavingsSolution>(i));
    return set;
}

void TfrmDBCalcGeneralOverview::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, u"General Overview"_s);
}

// Item 0 is taken until the layout is empty, as the remaining items move up each time. takeAt only
// detaches an item, so the widget and the item are both deleted here. The date labels are among
// them, which is why BuildRows must set FDateLabels anew.
void TfrmDBCalcGeneralOverview::ClearRows()
{
    while (QLayoutItem* item = FRows->takeAt(0))
    {
        delete item->widget();
        delete item;
    }
    FRowCount = 0;
    FScreenRows.clear();
}

// The heading spans all five columns, so a long text does not widen the caption column. aTopOffset
// adds space above it to set a section apart.
void TfrmDBCalcGeneralOverview::AddHeading(const QString& aText, int aTopOffset)
{
    QLabel* label = Label(aText, lgValues, true);
    label->setContentsMargins(0, aTopOffset, 0, 0);
    FRows->addWidget(label, FRowCount++, 0, 1, 5);
    FScreenRows << aText;
}

// Adds one grid row and one entry to FScreenRows, such as "Client||" for a caption with both
// figures empty. The bars are written even then, and UpdateFullyFundedDates relies on the last one
// to find where the date goes.
QLabel* TfrmDBCalcGeneralOverview::AddRow(const QString& aCaption, const QString& aFirst, const QString& aAll,
                                          bool aIndent, bool aBold, bool aPlus)
{
    QLabel* caption = Label(aCaption, lgValues, aBold);
    caption->setContentsMargins(IndentOffset * (aIndent ? 2 : 1), 0, 0, 0);
    FRows->addWidget(caption, FRowCount, 0);
    if (aPlus)
    {
        FRows->addWidget(Label(u"+"_s, lgValues, false), FRowCount, 1);
        FRows->addWidget(Label(u"+"_s, lgValues, false), FRowCount, 3);
    }
    FRows->addWidget(Label(aFirst, lgValues, aBold, Qt::AlignRight), FRowCount, 2);
    QLabel* all = Label(aAll, lgValues, aBold, Qt::AlignRight);
    FRows->addWidget(all, FRowCount, 4);
    ++FRowCount;
    FScreenRows << aCaption + u'|' + aFirst + u'|' + aAll;
    return all;
}

// Draws a short line above a total in the two figure columns. It uses up a grid row but adds
// nothing to FScreenRows, so an index into one cannot serve for the other.
void TfrmDBCalcGeneralOverview::AddSeparator()
{
    for (int column : {2, 4})
    {
        auto* line = new QFrame(lgValues);
        line->setFrameShape(QFrame::HLine);
        line->setFixedWidth(60);
        FRows->addWidget(line, FRowCount, column, Qt::AlignRight);
    }
    ++FRowCount;
}

// Calculates FValues for the screen or the report. When printing it stops after filling the data
// module, and the labels on screen stay as they are.
void TfrmDBCalcGeneralOverview::BuildRows(bool aPrinting)
{
    TGeneralOverviewTexts texts;
    texts.FirstName = [this](TClientSpouse aCS) {
        QString name;
        GetPersonFirstName(aCS, name);
        return name;
    };
    // The report uses the client's savings whoever is selected on screen. Without a spouse the
    // client is used too, even if the page still works with the spouse.
    texts.SavingsPerson = aPrinting ? csClient : WorkingWith();
    if (!RetireCalcs()->HasSpouse())
        texts.SavingsPerson = csClient;
    // Twelve months stand in when there is no data module. The value must be set before the start
    // caption below, which is worded with it.
    texts.MonthsToWait = dmDBCalcs() ? dmDBCalcs()->MonthsToWait() : 12;
    GetAddSavingsCaption(texts.SavingsPerson, texts.SavingsCaption);
    GetAddSavingsStartCaption(texts.SavingsPerson, true, texts.SavingsStartCaption, texts.MonthsToWait);
    // The message is asked for only when the retirement dates differ; otherwise AddSavingsMsg
    // stays empty.
    if (RetireDatesDiffer())
        GetAddSavingsMsg(texts.SavingsPerson, texts.AddSavingsMsg);
    // The screen shows at once; its fully funded dates follow.
    texts.FullyFundedDates = aPrinting;
    // The report needs its dates at once and has them searched in this call; the screen gets them
    // later through UpdateFullyFundedDates.
    FValues = BuildGeneralOverview(*RetireCalcs(), texts);
    if (aPrinting)
    {
        FillGeneralOverviewLines(FValues, *FdmGeneralOverview);
        return;
    }

    // Painting is off until the last row is in place, so the user does not see the rows vanish and
    // come back one by one. Any new exit between here and the end must switch it on again.
    setUpdatesEnabled(false);
    ClearRows();
    // Each column title spans the plus column and the figure column, so its right edge meets that
    // of the figures. The titles are not recorded in FScreenRows.
    FRows->addWidget(Label(u"First Calendar Year of Retirement"_s, lgValues, true, Qt::AlignRight), FRowCount, 1, 1, 2);
    FRows->addWidget(Label(u"Average for All of Retirement"_s, lgValues, true, Qt::AlignRight), FRowCount, 3, 1, 2);
    ++FRowCount;
    AddHeading(u"Estimated Monthly Income Needs"_s);
    for (const TGeneralOverviewRow& row : FValues.Needs)
    {
        // The line goes in before the row, because it belongs above the total.
        if (row.TotalLine)
            AddSeparator();
        AddRow(row.Shown(), row.First, row.All, false, row.Bold, row.Plus);
    }
    AddHeading(u"Sources of Income"_s, 20);
    for (const TGeneralOverviewRow& row : FValues.Incomes)
    {
        // An income heading has no figures. It goes in column 0 at the first indent level, so the
        // rows under it with Indent set stand one step further in.
        if (row.Heading)
        {
            QLabel* heading = Label(row.Caption, lgValues, true);
            heading->setContentsMargins(IndentOffset, 0, 0, 0);
            FRows->addWidget(heading, FRowCount++, 0);
            FScreenRows << row.Caption;
        }
        else
            AddRow(row.Caption, row.First, row.All, row.Indent, false, row.Plus);
    }
    AddSeparator();
    AddRow(FValues.TotalIncome.Caption, FValues.TotalIncome.First, FValues.TotalIncome.All, false, true);
    AddRow(FValues.Shortfall.Caption, FValues.Shortfall.First, FValues.Shortfall.All, false, true);
    AddHeading(u"Shortfall Solutions"_s, 20);
    // A solution is a single amount and not a pair, so the first year column stays empty and the
    // amount goes under the all years column.
    AddRow(FValues.SavingsCaption, QString(), FValues.SavingsMonthly, false, false);
    AddRow(FValues.SavingsStartCaption, QString(), FValues.SavingsMonthlyAfterWait, false, false);
    AddRow(u"Lump Sum Today"_s, QString(), FValues.LumpSumToday, false, false);
    AddRow(u"Lump Sum at Retirement"_s, QString(), FValues.LumpSumAtRetire, false, false);
    // The old pointers refer to labels that ClearRows deleted. Null and -1 also mark the spouse's
    // entry as unused when there is only one date.
    FDateLabels[0] = FDateLabels[1] = nullptr;
    FDateRows[0] = FDateRows[1] = -1;
    if (FValues.TwoDates)
    {
        AddRow(FValues.FullyFundedCaption, QString(), QString(), false, false);
        // The index is taken before AddRow appends: with 20 entries so far, the client's row
        // becomes entry 20, and its label is kept under the same slot.
        FDateRows[0] = static_cast<int>(FScreenRows.size());
        FDateLabels[0] = AddRow(u"Client"_s, QString(), FValues.FullyFundedClient, true, false);
        FDateRows[1] = static_cast<int>(FScreenRows.size());
        FDateLabels[1] = AddRow(u"Spouse"_s, QString(), FValues.FullyFundedSpouse, true, false);
    }
    else
    {
        FDateRows[0] = static_cast<int>(FScreenRows.size());
        FDateLabels[0] = AddRow(FValues.FullyFundedCaption, QString(), FValues.FullyFundedClient, false, false);
    }
    // The zero timer fires once control is back in the event loop, so this update does not wait
    // for the search. If several updates queue up, the first call clears the flag and the others
    // return at once. With the page as context, the call is dropped if the page is destroyed
    // first.
    FDatesPending = true;
    QTimer::singleShot(0, this, [this] { UpdateFullyFundedDates(); });

    const bool excess = FValues.ExcessIncomeNote;
    const bool addNote = !FValues.AddIncomeNote.isEmpty();
    lliExcessIncomeNotIncluded->setVisible(excess);
    lliAddIncomeNote->setVisible(addNote);
    lliAddIncomeNote->setText(FValues.AddIncomeNote);
    // The title shows if at least one note does, and turns plural only when both do.
    lliFootNotes->setVisible(excess || addNote);
    lliFootNotes->setText(excess && addNote ? u"Notes:"_s : u"Note:"_s);
    setUpdatesEnabled(true);
}

void TfrmDBCalcGeneralOverview::UpdateFullyFundedDates()
{
    if (!FDatesPending)
        return;
    // Cleared before the search, so a further queued call finds nothing left to do.
    FDatesPending = false;
    FillFullyFundedDates(*RetireCalcs(), FValues);
    const QString dates[2] = {FValues.FullyFundedClient, FValues.FullyFundedSpouse};
    // Slot 0 is the client, or the only date there is; slot 1 has a label only when
    // FValues.TwoDates was set. The range check keeps a stale row index out of FScreenRows.
    for (int i = 0; i < 2; ++i)
        if (FDateLabels[i] && FDateRows[i] >= 0 && FDateRows[i] < FScreenRows.size())
        {
            FDateLabels[i]->setText(dates[i]);
            QString& row = FScreenRows[FDateRows[i]];
            // Keeps everything up to and including the last bar and replaces what follows. In
            // "Client||" that bar is at position 7, so the first 8 characters stay and the date is
            // put after them.
            row = row.left(row.lastIndexOf(u'|') + 1) + dates[i];
        }
}

// Printing leaves the chart alone here, since GetReportGraphic refreshes it when the report asks
// for the picture. In both cases the page counts as up to date afterwards.
void TfrmDBCalcGeneralOverview::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    const bool printing = aState == pasPrinting;
    // The chart first: the fully funded dates of the rows search the case
    // and leave it to be calculated again on the next read.
    if (!printing)
        UpdateChart();
    BuildRows(printing);
    SetDirty(false);
}

void TfrmDBCalcGeneralOverview::UpdateChart()
{
    // Falls back to percent funded without a configuration, the same choice the combo box starts
    // with.
    const TGapShortfallCalcMethod method =
        PensionConfig() ? PensionConfig()->ShortfallCalcMethod() : gscmPercentFunded;
    FChartValues = BuildGeneralOverviewChart(*RetireCalcs(), method);
    // A household with neither a need nor an income has nothing to measure.
    TRetireSavingValues& values = RetireCalcs()->RetireValues();
    // Both the average need and the average income after tax must be zero or less; an income
    // without a need, or the reverse, still counts as something to show.
    const bool nothing = values.Averages().TotalNeed() <= Currency() &&
                         values.Averages().GetTotalIncome({}, {}, rittAfterTax, {}) <= Currency();
    // The message covers two cases, and a projection without any retirement year takes precedence
    // in the wording. It stands above the rows and does not hide them.
    lliNothingToShow->setVisible(nothing || values.MonthlyAvgs().Count() == 0);
    lliNothingToShow->setText(
        values.MonthlyAvgs().Count() == 0
            ? u"The projection has no year of retirement to show: check the retirement dates and life expectancies."_s
            : u"The projection has no income need and no income in retirement: enter the income needed and the "
              u"client's accounts to see how much of the need they fund."_s);
    FIncomeShortfall->setVisible(!FChartValues.Error);
    lliChartError->setVisible(FChartValues.Error);
    lliChartError->setText(FChartValues.ErrorText);
    // The hidden chart keeps its previous colours and values until an update without an error sets
    // them again.
    if (FChartValues.Error)
        return;
    // The configured colours are read on each update, so a change to them appears with the next
    // redraw. The fixed blue and red serve when there is no chart configuration.
    if (GapChartConfig())
    {
        FIncomeShortfall->SetIncomeColor(TColorToQColor(GapChartConfig()->GroupedIncome()));
        FIncomeShortfall->SetShortfallColor(TColorToQColor(GapChartConfig()->Shortfall()));
    }
    else
    {
        FIncomeShortfall->SetIncomeColor(QColor(0x4F, 0x81, 0xBD));
        FIncomeShortfall->SetShortfallColor(QColor(0xC0, 0x50, 0x4D));
    }
    FIncomeShortfall->SetHeader(FChartValues.Header);
    FIncomeShortfall->SetFooter(FChartValues.Footer);
    FIncomeShortfall->SetTargetCaption(FChartValues.TargetCaption);
    FIncomeShortfall->SetPercent(FChartValues.Percent);
    FIncomeShortfall->update();
}

// UpdateDisplay has to come first, because it fills the report lines that the data module's own
// BeforePrint then works on.
void TfrmDBCalcGeneralOverview::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
    UpdateDisplay(pasPrinting);
    FdmGeneralOverview->BeforePrint();
}

// Only the header and footer follow the caller, since they lie on the page background, which
// differs between skin and report. The captions and bar values stay black and the percentage white
// in both.
void TfrmDBCalcGeneralOverview::SetChartFontColors(const QColor& aHeader, const QColor& aFooter)
{
    FIncomeShortfall->SetFontColor(TChartPercentOfIncome::fkHeader, aHeader);
    FIncomeShortfall->SetFontColor(TChartPercentOfIncome::fkFooter, aFooter);
    for (auto kind : {TChartPercentOfIncome::fkTargetCaption, TChartPercentOfIncome::fkTargetSubCaption,
                      TChartPercentOfIncome::fkBarValues})
        FIncomeShortfall->SetFontColor(kind, Qt::black);
    FIncomeShortfall->SetFontColor(TChartPercentOfIncome::fkPercent, Qt::white);
}

void TfrmDBCalcGeneralOverview::SkinChanged()
{
    TfrmDBCalcBaseFrame::SkinChanged();
    const QColor text = palette().color(QPalette::WindowText);
    SetChartFontColors(text, text);
}

bool TfrmDBCalcGeneralOverview::GetReportGraphic(TPELXReportGraphic& aRG)
{
    // The name is compared without regard to case. For another chart the method returns before it
    // touches aRG or the page's chart.
    if (aRG.ChartName().compare(CalcReportPageName(), Qt::CaseInsensitive) != 0)
        return false;
    // The report may ask for the picture when the chart on screen is out of date, so it is
    // calculated again first.
    UpdateChart();
    const QColor tertiary = ReportSetup() ? TColorToQColor(ReportSetup()->ReportDefs().ActiveDef().TeriaryFontColor) : Qt::black;
    // The report borrows the chart shown on screen, so its fonts and scaling have to be put back.
    // The destructor does this on leaving the method, after the bitmap is drawn, and restore is
    // declared before the first change so that each one is covered.
    struct TRestore
    {
        TfrmDBCalcGeneralOverview* Page;
        ~TRestore()
        {
            const QColor text = Page->palette().color(QPalette::WindowText);
            Page->SetChartFontColors(text, text);
            Page->FIncomeShortfall->SetAllowScaling(true);
            Page->FIncomeShortfall->InitScaling();
            Page->FIncomeShortfall->update();
        }
    } restore{this};
    // Scaling is switched off before InitScaling, so that the picture does not depend on the
    // current size of the window; TRestore repeats the pair with scaling on.
    FIncomeShortfall->SetAllowScaling(false);
    FIncomeShortfall->InitScaling();
    SetChartFontColors(tertiary, tertiary);
    // A rectangle without a positive width and height is not valid, and a picture 399 wide and 299
    // high is drawn instead.
    const QRect rect = aRG.Rect().isValid() ? aRG.Rect() : QRect(0, 0, 399, 299);
    aRG.SetUseBitmap(true);
    aRG.Bitmap() = FIncomeShortfall->CreateBitmap(rect);
    return true;
}

void RegisterDBCalcGeneralOverview()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcGeneralOverview>());
}
