/*
 * Flattens the active client's calculated records into row tables, serves them to report templates
 * through named pipelines, and draws the two live charts. The constructor builds the pipelines
 * once and ties them to the addresses of the row tables; PrepareClientData then empties and
 * refills those tables for a client and sets the record counts. A row names its master by that
 * master's index in its own table, and this is what joins groups, records and cells. FActiveClient
 * and FLayout have to be set before PrepareClientData. During generation GetGraphics uses the
 * current pipeline positions to decide which chart to draw.
 */
#include "batch/BPdmPrinting.h"

#include "batch/BPConfig.h"
#include "batch/SetupBP.h"
#include "core/Config.h"
#include "database/SetupReportsClass.h"
#include "plans/custom/LanguagesCustomBooks.h"
#include "platform/report/RTFPreparer.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "reports/Multilingual.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A pipeline whose rows each name a master row: it walks only the rows of
// its master's current row. The record index stays the row's number in the
// whole table.
class TBPLinkedPipeline : public TppJITPipeline
{
public:
    // Starts with a record count of 0; PrepareClientData sets the real one after filling the
    // table. The table is not owned and is read through the pointer, so it has to stay at the same
    // address for the life of the pipeline.
    TBPLinkedPipeline(const QString& aUserName, const std::vector<TBPRowRef>* aRows)
        : TppJITPipeline(aUserName, 0), FRows(aRows)
    {}
    // The current row; null past the last.
    const TBPRowRef* Row() const
    {
        // Bounded by the table's own size and not by RecordCount, so a count that differs from the
        // table cannot lead to a row outside it.
        return FRecordIndex >= 0 && FRecordIndex < int(FRows->size()) ? &(*FRows)[std::size_t(FRecordIndex)] : nullptr;
    }

    // Moves to the first row of the master's current row. With parents 0, 0, 1, 1, 1 and the
    // master at 1 it lands on row 2; Next then visits 3 and 4 and ends at 5, the record count.
    void First() override
    {
        FRecordIndex = 0;
        Seek();
    }
    void Next() override
    {
        if (Eof())
            return;
        // Seek skips the rows of other masters, so the rows of one master need not lie next to
        // each other. The index ends on a matching row or on the record count.
        ++FRecordIndex;
        Seek();
    }
    bool Eof() const override
    {
        if (FRecordIndex >= RecordCount())
            return true;
        // When the master has moved on and First has not been called since, the index still rests
        // on a row of the former master. That counts as the end until First seeks again.
        return MasterDataPipeline() && Parent(FRecordIndex) != MasterDataPipeline()->RecordIndex();
    }

private:
    // A row past the end of the table answers -1, which matches no valid master index.
    int Parent(int aRow) const { return aRow < int(FRows->size()) ? (*FRows)[std::size_t(aRow)].ParentID : -1; }
    void Seek()
    {
        // Without a master the whole table is walked, and Eof then depends on the record count
        // alone.
        if (!MasterDataPipeline())
            return;
        const int master = MasterDataPipeline()->RecordIndex();
        while (FRecordIndex < RecordCount() && Parent(FRecordIndex) != master)
            ++FRecordIndex;
    }

    const std::vector<TBPRowRef>* FRows;
};

// Ignores case, so a template may write "CLIENT_ID" for "Client_ID".
bool Is(const QString& aField, const char* aName)
{
    return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
}

// Gives null both for a missing row and for a row whose cell is empty. The cast is unchecked: T
// has to fit what PrepareClientData put into that table, so a change of the stored type must be
// made in both places.
template <class T>
const T* ItemOf(const TBPRowRef* aRow)
{
    return aRow ? static_cast<const T*>(aRow->Item) : nullptr;
}

// Repeats the palette when more colours are asked for than it holds: three colours and a count of
// 5 give entries 0, 1, 2, 0, 1. An empty palette gives dark blue throughout, and a count of 0
// gives an empty list.
std::vector<QColor> FirstColors(const std::vector<QColor>& aColors, int aCount)
{
    std::vector<QColor> result;
    for (int i = 0; i < aCount; ++i)
        result.push_back(aColors.empty() ? QColor(Qt::darkBlue) : aColors[std::size_t(i) % aColors.size()]);
    return result;
}

// Reads 12 colours from the reports setup. Without that setup the list is empty, and FirstColors
// falls back to its single default colour.
std::vector<QColor> ReportColors(bool aPrimary)
{
    std::vector<QColor> result;
    if (auto* setup = GetConfigAs<TReportsSetup>(u"Reports"_s))
    {
        TReportDefColorArray colors;
        if (aPrimary)
            setup->ReportDefs().GetPrimaryColorArray(12, colors);
        else
            setup->ReportDefs().GetSecondaryColorArray(12, colors);
        // For example 0xC08040 gives red 64, green 128 and blue 192.
        for (TColor c : colors)
            // Stored the Windows way: red in the low byte.
            result.emplace_back(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    return result;
}

// GetGraphics compares a graphic's chart name with these two, ignoring case. A template graphic
// under another name is not drawn here, though it does pass through the image cache.
const QString AccumChartName = u"imgLiveProjections"_s;
const QString PayoutChartName = u"imgLivePayouts"_s;

}   // namespace

// ---------------------------------------------------------------------------
// charts

QString ShortenAxisLabel(const QString& aLabel, double aAxisMaximum)
{
    // The axis maximum decides, not the label, so that one axis keeps one unit. From 10000 on, the
    // part from the last comma is cut without rounding: "$12,500" becomes "$12K" and "$1,250,000"
    // becomes "$1,250K". "$0" has no comma and stays.
    if (aAxisMaximum < 10000)
        return aLabel;
    const int comma = aLabel.lastIndexOf(u',');
    return comma < 0 ? aLabel : aLabel.left(comma) + u'K';
}

TBPChartData BuildAccumChartData(const TBPAccumGroup& aGroup, const TBPClient& aClient, const TBPReportLayout& aLayout,
                                 const std::vector<QColor>& aPrimary, const std::vector<QColor>& aSecondary)
{
    TBPChartData data;
    data.ShowHorzLines = aLayout.ChartSettings().ShowHorzLines;
    const TBPAccumRecords& rows = aGroup.Records();
    // Row 0 holds the column captions, so n counts the data rows. An empty group gives -1, which
    // is why the captions are read only for n >= 0 and the colour counts are held at 0 or more.
    const int n = rows.Count() - 1;
    auto labels = [&]() {
        QStringList l;
        if (n >= 0)
            for (const TBPRecordValue* v : rows.First()->Values())
                l << v->DisplayValue;
        return l;
    };
    // Adds one label per value even where the row is longer than the caption row; the surplus
    // labels are empty. Values and Labels therefore keep the same length.
    auto fill = [&](TBPChartSeries& aSeries, const TBPAccumRecord& aRow) {
        const QStringList l = labels();
        for (int c = 0; c < aRow.Values().Count(); ++c)
        {
            aSeries.Values.push_back(aRow.Values()[c]->Value);
            aSeries.Labels << (c < l.size() ? l[c] : QString());
        }
    };
    // Both conditions are needed: the client's projection includes Roth, and the layout puts the
    // Roth values below the pre-tax ones. Otherwise each data row becomes a bar of its own.
    const bool rothApart =
        aClient.RothIncludeProj && aLayout.Projections().RothAccumValueOption == bprabShowBelowPreTax;
    if (rothApart)
    {
        data.PreTaxColors = FirstColors(aPrimary, std::max(0, n / 2));
        data.RothColors = FirstColors(aSecondary, std::max(0, n / 2));
        // The rows come in pairs, pre-tax then Roth. With n = 4 the pairs are rows 1 and 2 (k = 0)
        // and rows 3 and 4 (k = 1); with n = 5 the last row has no partner and is left out. Both
        // halves take i as stack group, so they are drawn on one another, and only the pre-tax
        // half asks for a legend line.
        for (int i = 1; i + 1 <= n; i += 2)
        {
            const std::size_t k = std::size_t((i - 1) / 2);
            TBPChartSeries pre{rows[i]->Title, data.PreTaxColors[k], i, true, {}, {}};
            fill(pre, *rows[i]);
            TBPChartSeries roth{rows[i + 1]->Title, data.RothColors[k], i, false, {}, {}};
            fill(roth, *rows[i + 1]);
            data.Series.push_back(pre);
            data.Series.push_back(roth);
        }
    }
    else
    {
        const std::vector<QColor> colors = FirstColors(aPrimary, std::max(0, n));
        // The row number serves as stack group, so these bars stand side by side. Colours are
        // counted from 0 and rows from 1, hence i - 1.
        for (int i = 1; i <= n; ++i)
        {
            TBPChartSeries s{rows[i]->Title, colors[std::size_t(i - 1)], i, true, {}, {}};
            fill(s, *rows[i]);
            data.Series.push_back(s);
        }
    }
    data.BottomAxisTitle = u"Various Paycheck Contribution Levels"_s;
    data.LegendTitle = u"Rates of Return"_s;
    data.LeftAxisTitle =
        aGroup.IsRetireYear() ? u"Project Balance at Retirement"_s : u"Projected Balance in "_s + aGroup.Title;
    return data;
}

TBPChartData BuildPayoutChartData(const TBPPayoutRate& aRate, const TBPReportLayout& aLayout,
                                  const std::vector<QColor>& aPrimary)
{
    TBPChartData data;
    data.ShowHorzLines = aLayout.ChartSettings().ShowHorzLines;
    const TBPRecords& rows = aRate.Records();
    // As with the accumulation chart, row 0 supplies the labels and the data starts at row 1. The
    // rows are not stacked, and PreTaxColors stays empty, so the legend has no account stripes.
    const int n = rows.Count() - 1;
    const std::vector<QColor> colors = FirstColors(aPrimary, std::max(0, n));
    for (int i = 1; i <= n; ++i)
    {
        TBPChartSeries s{rows[i]->Title, colors[std::size_t(i - 1)], i, true, {}, {}};
        for (int c = 0; c < rows[i]->Values().Count(); ++c)
        {
            s.Values.push_back(rows[i]->Values()[c]->Value);
            s.Labels << (c < rows.First()->Values().Count() ? rows.First()->Values()[c]->DisplayValue : QString());
        }
        data.Series.push_back(s);
    }
    data.BottomAxisTitle = u"Account Values at Retirement"_s;
    // The carriage returns mark wanted line breaks. PaintChart turns them into new lines in the
    // legend and into spaces in the rotated axis title.
    data.LegendTitle = u"Rates of\rReturn"_s;
    data.LeftAxisTitle = u"Hypothetical Monthly\rPayout Value"_s;
    return data;
}

namespace {

// A plain bar chart: bars grouped by label, series of one stack group on
// each other, a legend at the right.
void PaintChart(QPainter& aPainter, const TBPChartData& aData, const QRect& aRect)
{
    // Paints the whole area first, because a new QImage, as DrawChart makes for bitmaps, starts
    // with undefined pixels.
    aPainter.fillRect(aRect, Qt::white);
    // A quarter of the width, at most 160: a chart 400 wide gets 100, one 800 wide gets 160.
    const int legendWidth = std::min(aRect.width() / 4, 160);
    // Leaves room for the value labels on the left and for the bar labels and title below. An area
    // of 600 by 300 has a legend of 150 and keeps a plot of 388 by 250.
    const QRect plot = aRect.adjusted(60, 10, -legendWidth - 2, -40);
    // A frame too small for these margins stays white; the steps below divide up the plot and need
    // a positive size.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // points is the length of the longest series, and shorter ones simply have no bar at the end.
    // The groups keep the order in which they first appear, which is also the order of the bars
    // within a slot.
    int points = 0;
    std::vector<int> groups;
    for (const TBPChartSeries& s : aData.Series)
    {
        points = std::max(points, int(s.Values.size()));
        if (std::find(groups.begin(), groups.end(), s.StackGroup) == groups.end())
            groups.push_back(s.StackGroup);
    }
    // The scale follows the highest stack, not the highest single value: 100 and 50 in one group
    // need 150. Negative values count as 0, as they do when the bars are drawn.
    double maximum = 0;
    for (int p = 0; p < points; ++p)
        for (int g : groups)
        {
            double sum = 0;
            for (const TBPChartSeries& s : aData.Series)
                if (s.StackGroup == g && p < int(s.Values.size()))
                    sum += std::max(0.0, s.Values[std::size_t(p)]);
            maximum = std::max(maximum, sum);
        }
    // With nothing positive to show, 1 keeps the divisions by maximum below valid.
    if (maximum <= 0)
        maximum = 1;
    QFont font(u"Segoe UI"_s, 7);
    aPainter.setFont(font);
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Five levels from 0 to the maximum in quarters. A maximum of 200000 is labelled $0, $50K,
    // $100K, $150K and $200K; y grows downwards, so the height is taken off the bottom.
    for (int t = 0; t <= 4; ++t)
    {
        const int y = plot.bottom() - int(plot.height() * t / 4.0);
        if (aData.ShowHorzLines)
        {
            aPainter.setPen(QPen(silver, 1, Qt::DotLine));
            aPainter.drawLine(plot.left(), y, plot.right(), y);
        }
        aPainter.setPen(Qt::black);
        const QString label =
            ShortenAxisLabel(u"$"_s + QLocale(QLocale::English).toString(maximum * t / 4, 'f', 0), maximum);
        aPainter.drawText(QRect(aRect.left(), y - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    aPainter.setPen(silver);
    aPainter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (points > 0 && !groups.empty())
    {
        // Each label gets an equal slot, of which the bars fill 80 percent with a tenth left free
        // on either side. A plot 400 wide with 4 points has slots of 100; two groups then have
        // bars 40 wide, starting 10 and 50 into the slot.
        const double slot = double(plot.width()) / points;
        const double bar = slot * 0.8 / double(groups.size());
        for (int p = 0; p < points; ++p)
        {
            for (std::size_t g = 0; g < groups.size(); ++g)
            {
                // base is the sum of the values already drawn in this stack, so the next series
                // starts where the last one ended. It has to start at 0 again for each bar.
                double base = 0;
                for (const TBPChartSeries& s : aData.Series)
                {
                    if (s.StackGroup != groups[g] || p >= int(s.Values.size()))
                        continue;
                    const double v = std::max(0.0, s.Values[std::size_t(p)]);
                    const double x = plot.left() + slot * p + slot * 0.1 + bar * double(g);
                    const double h = plot.height() * v / maximum;
                    const double b = plot.height() * base / maximum;
                    aPainter.fillRect(QRectF(x, plot.bottom() - b - h, bar, h), s.Color);
                    base += v;
                }
            }
            // The labels come from the first series alone; a point beyond its labels is left
            // without one.
            const QString label = aData.Series.empty() || p >= aData.Series.front().Labels.size()
                                      ? QString()
                                      : aData.Series.front().Labels[p];
            aPainter.setPen(Qt::black);
            aPainter.drawText(QRectF(plot.left() + slot * p, plot.bottom() + 2, slot, 16), Qt::AlignCenter, label);
        }
    }
    aPainter.drawText(QRect(plot.left(), plot.bottom() + 20, plot.width(), 16), Qt::AlignCenter, aData.BottomAxisTitle);
    // Legend.
    QFont bold = font;
    bold.setBold(true);
    aPainter.setFont(bold);
    // y is the running position of the legend. The title, the series lines and the account stripes
    // each move it down, so an entry added between them has to advance it too.
    int y = plot.top();
    const int lx = plot.right() + 8;
    aPainter.drawText(QRect(lx, y, legendWidth - 8, 28), Qt::AlignLeft | Qt::TextWordWrap,
                      QString(aData.LegendTitle).replace(u'\r', u'\n'));
    y += 30;
    aPainter.setFont(font);
    // PreTaxColors is filled just when pre-tax and Roth are shown apart, so it doubles as the sign
    // for paired legend entries.
    const bool split = !aData.PreTaxColors.empty();
    std::size_t pair = 0;
    for (const TBPChartSeries& s : aData.Series)
    {
        if (!s.ShowInLegend)
            continue;
        // pair counts the legend entries drawn so far, not the series. It finds the right Roth
        // colour because the builder adds the pairs in the same order as RothColors.
        if (split && pair < aData.RothColors.size())
        {
            aPainter.fillRect(QRect(lx, y + 2, 10, 10), s.Color);
            aPainter.fillRect(QRect(lx + 10, y + 2, 10, 10), aData.RothColors[pair++]);
        }
        else
            aPainter.fillRect(QRect(lx, y + 2, 10, 10), s.Color);
        aPainter.drawText(QRect(lx + 24, y, legendWidth - 32, 14), Qt::AlignLeft | Qt::AlignVCenter, s.Title);
        y += 16;
    }
    if (split)
    {
        aPainter.setFont(bold);
        aPainter.drawText(QRect(lx, y + 4, legendWidth - 8, 14), Qt::AlignLeft, u"Accounts"_s);
        aPainter.setFont(font);
        y += 20;
        auto stripes = [&](const std::vector<QColor>& aColors, const QString& aLabel) {
            // The colours share a strip 20 pixels wide: three colours get 6 pixels each. The lower
            // bound of 1 avoids a division by zero when there are none.
            const int w = 20 / std::max<int>(1, int(aColors.size()));
            for (std::size_t i = 0; i < aColors.size(); ++i)
                aPainter.fillRect(QRect(lx + int(i) * w, y + 2, w, 10), aColors[i]);
            aPainter.setPen(Qt::black);
            aPainter.drawText(QRect(lx + 24, y, legendWidth - 32, 14), Qt::AlignLeft | Qt::AlignVCenter, aLabel);
            y += 16;
        };
        stripes(aData.PreTaxColors, u"Pre-Tax"_s);
        stripes(aData.RothColors, u"Roth"_s);
    }
    // Turning the painter by -90 degrees makes the text run upwards, so the rectangle takes the
    // plot's height as its width. save and restore keep the shift and the turn from reaching later
    // drawing.
    aPainter.save();
    aPainter.translate(aRect.left() + 8, plot.center().y());
    aPainter.rotate(-90);
    aPainter.drawText(QRect(-plot.height() / 2, -8, plot.height(), 16), Qt::AlignCenter,
                      QString(aData.LeftAxisTitle).replace(u'\r', u' '));
    aPainter.restore();
}

}   // namespace

// ---------------------------------------------------------------------------

TdmBPPrinting::TdmBPPrinting(const TBPPrintingConfig* aPrinting, std::vector<QColor> aPrimary,
                             std::vector<QColor> aSecondary)
    : FPrinting(aPrinting ? aPrinting : GetConfigAs<TBPPrintingConfig>(u"BP_PRINTING"_s)),
      FPrimary(aPrimary.empty() ? ReportColors(true) : std::move(aPrimary)),
      FSecondary(aSecondary.empty() ? ReportColors(false) : std::move(aSecondary)),
      FImageCache(std::make_unique<TReportImageCache>())
{
    // Runs after the initialisers, where a null configuration or an empty colour list has been
    // replaced from the settings. The handlers made here keep this object's address, so the object
    // must not be moved afterwards.
    CreatePipelines();
}

TdmBPPrinting::~TdmBPPrinting() = default;

// Empties the image cache, so that a run does not pick up images drawn with the data or layout of
// an earlier one.
void TdmBPPrinting::PreparePrint()
{
    FImageCache->Clear();
}

// Releases the images as soon as the run is over; PreparePrint clears again, so a run that was cut
// short leaves nothing for the next.
void TdmBPPrinting::AfterPrint()
{
    FImageCache->Clear();
}

// The pointers are borrowed from FPipelines and are valid as long as this object lives. They come
// in order of creation, with masters before their details.
std::vector<TppDataPipeline*> TdmBPPrinting::Pipelines() const
{
    std::vector<TppDataPipeline*> result;
    for (const auto& p : FPipelines)
        result.push_back(p.get());
    return result;
}

// Compares with the current user name, so a renamed pipeline is found under its new name. An
// unknown name gives null, and the callers in PrepareClientData and GetGraphics use the result
// without a test: the names there must match CreatePipelines.
TppJITPipeline* TdmBPPrinting::Pipeline(const QString& aUserName) const
{
    for (const auto& p : FPipelines)
        if (p->UserName().compare(aUserName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// Without a client there are 0 columns.
int TdmBPPrinting::ColumnCount() const
{
    return FActiveClient ? FActiveClient->Columns().Count() : 0;
}

// Empties the tables in place, because the linked pipelines hold their addresses. A new row table
// has to be listed here as well, or the rows of the previous client would stay in front of the
// next one's.
void TdmBPPrinting::ClearRows()
{
    for (TRows* rows : {&FHeadersLeft, &FHeadersRight, &FPaycheckRecords, &FPaycheckValues, &FFootnotes, &FAccumGroups,
                        &FAccumRecords, &FAccumValues, &FAccumCharts, &FCTWGroups, &FCTWRecords, &FCTWValues,
                        &FPayoutMethods, &FPayoutRates, &FPayoutRecords, &FPayoutValues, &FPayoutCharts})
        rows->clear();
}

QString TdmBPPrinting::AccumDescription() const
{
    if (!FActiveClient || !FLayout)
        return QString();
    const TBPProjectionOptions& proj = FLayout->Projections();
    QString display;
    switch (proj.DisplayMethod)
    {
    case bprdmGrid: display = u"grid<plural>"_s + (proj.DisplayBothAtRetire ? u" and chart"_s : QString()); break;
    case bprdmChart: display = u"chart<plural>"_s + (proj.DisplayBothAtRetire ? u" and grid"_s : QString()); break;
    case bprdmBoth: display = u"grid<plural> and chart<plural>"_s; break;
    }
    // Has to happen before display goes into the text. The same placeholder appears there for the
    // account balance and is replaced by another rule: here two or more groups make the plural,
    // there the inclusion of Roth does.
    display.replace(u"<plural>"_s, FActiveClient->AccumGroup().Count() >= 2 ? u"s"_s : QString());
    QString range;
    QString note;
    // With one rate of return over different years, the chart compares time periods, so both the
    // wording on rates and the note on risk are left out.
    if (proj.AccumType == artAbridged && proj.AbridgeAccumType == aatOneRORDiffYears)
        range = u"for different time periods"_s;
    else
    {
        range = u"and various rates of return"_s;
        note = u" Note that generally the higher the assumed rate of return, the higher the assumed risk."_s;
    }
    // The words on direction describe the axes of a table, so they are added just when the
    // projections show a grid.
    const QString horizontal = proj.ShowingGrid() ? u" (horizontal)"_s : QString();
    const QString vertical = proj.ShowingGrid() ? u" (vertical)"_s : QString();
    QString account = u"pre-tax"_s;
    // "combined" is added when the Roth values are counted together with the pre-tax ones. A
    // client without Roth in the projection gets "pre-tax" whatever the option says.
    if (FActiveClient->RothIncludeProj)
        account = (proj.RothAccumValueOption == bprabWithPreTax ? u"combined "_s : QString()) + u"pre-tax and Roth"_s;
    QString text = u"The %1 below illustrates how the %2 account balance<plural> may grow with differing "
                   u"contribution levels%3 %4%5.%6"_s.arg(display, account, horizontal, range, vertical, note);
    text.replace(u"<plural>"_s, FActiveClient->RothIncludeProj ? u"s"_s : QString());
    return text;
}

// Gives an empty text when the layout does not show the election. A manual caption replaces the
// whole generated sentence, including the blanks for catch-up and Roth amounts.
QString TdmBPPrinting::DeferralElectionYesText() const
{
    if (!FActiveClient || !FLayout || !FLayout->Paycheck().ShowElectionDeferal)
        return QString();
    const TBPPaycheckOptions& pay = FLayout->Paycheck();
    if (pay.DeferralCaptionType == bpdctManual)
        return pay.DeferralCaptionManualYes;
    const QString blank = u"________% / $___________"_s;
    // The catch-up blank needs the separate-catch-up option and, where that is limited to eligible
    // clients, an age of at least 50 at the end of the year: 49 gets the plain ending, 50 the one
    // with catch-up. The Roth part below reuses the same ending.
    const QString contribution =
        pay.ShowDeferralCatchupSeparate && !(pay.ShowCatchupOnlyForEligibleClients && FActiveClient->EOYAge() < 50)
            ? u" standard contribution and "_s + blank + u"  catchup contribution"_s
            : u" contribution"_s;
    QString text = FActiveClient->HasCurrContrib()
                       ? u"<bold>I am electing to change my my current contribution.</bold>"_s
                       : u"<bold>Yes</bold>, I wish to participate."_s;
    text += u" I authorize a payroll deduction of "_s + blank + u" pre-tax"_s + contribution;
    // Needs both the layout option and a Roth account available to the client.
    if (pay.DeferralShowSeparateRothElection && FActiveClient->RothActAvailable)
        text += u", and a "_s + blank + u" Roth"_s + contribution;
    text += u" (fill in a value in either blank: the percent or dollar value, not both)."_s;
    return text;
}

// Follows the same tests as the "yes" text, so the two appear or stay empty together, apart from
// manual captions that are themselves blank.
QString TdmBPPrinting::DeferralElectionNoText() const
{
    if (!FActiveClient || !FLayout || !FLayout->Paycheck().ShowElectionDeferal)
        return QString();
    if (FLayout->Paycheck().DeferralCaptionType == bpdctManual)
        return FLayout->Paycheck().DeferralCaptionManualNo;
    return u"<bold>No</bold>, I elect not to participate."_s;
}

void TdmBPPrinting::PrepareClientData()
{
    // The rows point into the client's own records and are not copies. They have to be dropped and
    // rebuilt whenever the client or its records change, and the client must outlive the printing.
    ClearRows();
    Pipeline(u"plBPClientList"_s)->SetRecordCount(1);
    // An empty text stays empty; with the spacing tag put in front it would no longer count as
    // blank.
    auto markup = [](const QString& aText) {
        return aText.isEmpty() ? QString() : ProcessRTFText(u"<LineSpacing Value=1.5>"_s + aText);
    };
    // Built once per client and kept, so the handler of plBPClients just hands out the stored text
    // however often a template asks for it.
    FDeferralYes = markup(DeferralElectionYesText());
    FDeferralNo = markup(DeferralElectionNoText());

    // Without a client or a layout the tables stay empty and their counts are set to 0 below, so
    // the linked pipelines have nothing to walk.
    if (FActiveClient && FLayout)
    {
        const TBPClient& c = *FActiveClient;
        const int columns = ColumnCount();
        // Parent 0 is the one record of plBPClients.
        for (const TBPReportHeader* h : c.HeadersLeft())
            FHeadersLeft.push_back({0, h});
        for (const TBPReportHeader* h : c.HeadersRight())
            FHeadersRight.push_back({0, h});
        for (int r = 0; r < c.PaycheckFields().Count(); ++r)
        {
            const TBPPaycheckRecord* row = c.PaycheckFields()[r];
            FPaycheckRecords.push_back({0, row});
            // Every paycheck row gets one cell per column; where the row has fewer values the cell
            // is null. With 4 columns, row 2 therefore owns cells 8 to 11. r can serve as the
            // parent because each pass adds exactly one record to a table that started empty.
            for (int k = 0; k < columns; ++k)
                FPaycheckValues.push_back({r, k < row->Values().Count() ? row->Values()[k] : nullptr, r, k});
        }
        const TBPProjectionOptions& proj = FLayout->Projections();
        const TBPAccumGroup* retirement = c.AccumGroup().Retirement();
        // This position is valid as a parent in FAccumGroups because the loop below adds every
        // group in the same order. It is used further down just where retirement is not null.
        const int retireRow = c.AccumGroup().IndexOf(retirement);
        // Fills a row up to the column count with null cells, as for the paycheck. aRel is the
        // row's number within its block, which later picks out the caption row and the highlighted
        // ones.
        auto addCells = [&](TRows& aCells, int aRowNo, const TBPRecord& aRow, int aRel) {
            for (int k = 0; k < columns; ++k)
                aCells.push_back({aRowNo, k < aRow.Values().Count() ? aRow.Values()[k] : nullptr, aRel, k});
        };
        for (int g = 0; g < c.AccumGroup().Count(); ++g)
        {
            const TBPAccumGroup* group = c.AccumGroup()[g];
            FAccumGroups.push_back({0, group});
            // A chart-only layout has no grids, except for the retirement group when both forms
            // are wanted there.
            const bool grid = proj.DisplayMethod != bprdmChart || (group->IsRetireYear() && proj.DisplayBothAtRetire);
            if (grid)
                for (int r = 0; r < group->Records().Count(); ++r)
                {
                    // Taken before the push, so it is the index the new record is about to get. It
                    // runs on across groups: with two groups of 4 rows, the second group's first
                    // row has rowNo 4 but r = 0.
                    const int rowNo = int(FAccumRecords.size());
                    FAccumRecords.push_back({g, group->Records()[r], r});
                    addCells(FAccumValues, rowNo, *group->Records()[r], r);
                }
            if (proj.DisplayMethod != bprdmGrid)
                FAccumCharts.push_back({g, group});
        }
        // In a grid-only layout the loop above adds no chart, so the retirement chart is added
        // here once and cannot appear twice.
        if (proj.DisplayMethod == bprdmGrid && proj.DisplayBothAtRetire && retirement)
            FAccumCharts.push_back({retireRow, retirement});
        // Cost of waiting and payouts belong to the retirement group alone. Their top rows carry
        // retireRow as parent, so they appear while plBPAccumGroups stands on that group.
        if (proj.ShowRetireYear && retirement)
        {
            if (FLayout->CostToWait().ShowCostToWait)
            {
                // The cast is not checked: whatever Retirement() returns has to be a
                // TBPRetireAccumGroup.
                const auto* r = static_cast<const TBPRetireAccumGroup*>(retirement);
                for (const TBPAccumGroup* ctw : r->CostToWait())
                {
                    const int groupNo = int(FCTWGroups.size());
                    FCTWGroups.push_back({retireRow, ctw});
                    for (int k = 0; k < ctw->Records().Count(); ++k)
                    {
                        const int rowNo = int(FCTWRecords.size());
                        FCTWRecords.push_back({groupNo, ctw->Records()[k], k});
                        addCells(FCTWValues, rowNo, *ctw->Records()[k], k);
                    }
                }
            }
            // Payouts have a display method of their own, independent of the one for the
            // projections; with bprdmBoth both flags are true.
            const bool payoutGrid = FLayout->Payout().DisplayMethod != bprdmChart;
            const bool payoutChart = FLayout->Payout().DisplayMethod != bprdmGrid;
            for (const TBPPayoutMethodGroup* method : retirement->PayoutMethods())
            {
                const int methodNo = int(FPayoutMethods.size());
                FPayoutMethods.push_back({retireRow, method});
                for (const TBPPayoutRate* rate : method->Rates())
                {
                    const int rateNo = int(FPayoutRates.size());
                    // The rate is kept even when its grid is not shown, since the payout chart
                    // hangs below it.
                    FPayoutRates.push_back({methodNo, rate});
                    if (payoutChart)
                        FPayoutCharts.push_back({rateNo, rate});
                    if (!payoutGrid)
                        continue;
                    for (int k = 0; k < rate->Records().Count(); ++k)
                    {
                        const TBPRecord* row = rate->Records()[k];
                        const int rowNo = int(FPayoutRecords.size());
                        FPayoutRecords.push_back({rateNo, row, k});
                        // Takes as many cells as the row has values. The payout columns are not
                        // the paycheck columns, so ColumnCount does not apply here.
                        for (int v = 0; v < row->Values().Count(); ++v)
                            FPayoutValues.push_back({rowNo, row->Values()[v], k, v});
                    }
                }
            }
        }
        for (const TBPFootnote* n : c.Footnotes())
            FFootnotes.push_back({0, n});
    }
    // Tables and counts are separate, so each count is set once the rows are complete. A table
    // left out here would keep the count of the previous client.
    auto count = [this](const char* aName, const TRows& aRows) {
        Pipeline(QString::fromLatin1(aName))->SetRecordCount(int(aRows.size()));
    };
    Pipeline(u"plBPClients"_s)->SetRecordCount(1);
    count("plBPHeaderLeft", FHeadersLeft);
    count("plBPHeaderRight", FHeadersRight);
    count("plBPPaycheckRecords", FPaycheckRecords);
    count("plBPPaycheckValues", FPaycheckValues);
    count("plBPAccumGroups", FAccumGroups);
    count("plBPAccumRecords", FAccumRecords);
    count("plBPAccumValues", FAccumValues);
    count("plBPCTWGroup", FCTWGroups);
    count("plBPCTWRecords", FCTWRecords);
    count("plBPCTWValues", FCTWValues);
    count("plBPAccumCharts", FAccumCharts);
    count("plBPPayoutMethodGroups", FPayoutMethods);
    count("plBPPayoutRateGroup", FPayoutRates);
    count("plBPPayoutRateRecords", FPayoutRecords);
    count("plBPPayoutRateValues", FPayoutValues);
    count("plBPPayoutCharts", FPayoutCharts);
    count("plBPFootnotes", FFootnotes);
    // Goes in order of creation, so a master is back at its start before its details look for
    // their first row under it.
    for (const auto& p : FPipelines)
        p->First();
}

void TdmBPPrinting::DrawChart(const TBPChartData& aData, TPELXReportGraphic& aGraphic, bool aBitmap)
{
    // Counts the charts really drawn; images taken from the cache do not add to it.
    ++FChartsDrawn;
    // A frame without width or height is raised to 1 by 1, because an empty QImage could not be
    // painted on.
    const QRect rect(QPoint(0, 0), aGraphic.Rect().size().expandedTo(QSize(1, 1)));
    if (aBitmap)
    {
        QImage image(rect.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        PaintChart(painter, aData, rect);
        painter.end();
        aGraphic.AssignGraphic(image);
    }
    else
    {
        // A QPicture records the drawing commands instead of pixels. In both branches the painter
        // has to end before the result is handed to the graphic.
        QPicture picture;
        QPainter painter(&picture);
        PaintChart(painter, aData, rect);
        painter.end();
        aGraphic.AssignGraphic(picture);
    }
}

void TdmBPPrinting::GetGraphics(TPELXReportGraphics& aGraphics)
{
    if (!FActiveClient || !FLayout)
        return;
    const int clientID = FActiveClient->PELX_ID;
    for (int i = 0; i < aGraphics.Count(); ++i)
    {
        TPELXReportGraphic& g = *aGraphics[i];
        const bool accum = g.ChartName().compare(AccumChartName, Qt::CaseInsensitive) == 0;
        const bool payout = g.ChartName().compare(PayoutChartName, Qt::CaseInsensitive) == 0;
        // The tag tells apart charts of the same name: it is the row the pipeline stands on while
        // this part of the report is generated. Graphics that are neither chart use 0.
        const int tag = accum    ? Pipeline(u"plBPAccumGroups"_s)->RecordIndex()
                        : payout ? Pipeline(u"plBPPayoutCharts"_s)->RecordIndex()
                                 : 0;
        FImageCache->RetainClientImages(clientID);
        const int hit = FImageCache->IndexOf(clientID, g, tag);
        if (hit >= 0)
        {
            g.AssignGraphic(FImageCache->Items(hit)->Graphic());
            continue;
        }
        // The accumulation tag indexes the client's groups directly, since FAccumGroups holds them
        // all in the same order. The payout tag goes through FPayoutCharts, whose items are the
        // rates. A tag out of range draws nothing, and payout charts are recorded as pictures
        // whatever the bitmap setting says.
        if (accum && tag >= 0 && tag < FActiveClient->AccumGroup().Count())
            DrawChart(
                BuildAccumChartData(*FActiveClient->AccumGroup()[tag], *FActiveClient, *FLayout, FPrimary, FSecondary),
                g, FPrinting && FPrinting->UseBitmapImages);
        else if (payout && tag >= 0 && tag < int(FPayoutCharts.size()))
            DrawChart(BuildPayoutChartData(*static_cast<const TBPPayoutRate*>(FPayoutCharts[std::size_t(tag)].Item),
                                           *FLayout, FPrimary),
                      g, false);
        // Stores the graphic after drawing, under the same client and tag that the lookup above
        // uses, so the next request for that row finds it.
        FImageCache->Add(clientID, g.ChartName(), g.Rect(), g.Graphic(), accum || payout ? tag : 0);
    }
}

// ---------------------------------------------------------------------------
// pipelines

void TdmBPPrinting::CreatePipelines()
{
    // For pipelines without a row table or master: the record count is given here and changes just
    // through SetRecordCount.
    auto plain = [this](const char* aName, int aCount) {
        FPipelines.push_back(std::make_unique<TppJITPipeline>(QString::fromLatin1(aName), aCount));
        return FPipelines.back().get();
    };
    // Keeps the address of aRows, so the table has to be a member or static. The master is looked
    // up by name at once and must therefore have been created before its details; this also gives
    // FPipelines the order PrepareClientData relies on.
    auto link = [this](const char* aName, const TRows& aRows, const char* aMaster) {
        auto p = std::make_unique<TBPLinkedPipeline>(QString::fromLatin1(aName), &aRows);
        TBPLinkedPipeline* raw = p.get();
        FPipelines.push_back(std::move(p));
        if (aMaster)
            raw->SetMasterDataPipeline(Pipeline(QString::fromLatin1(aMaster)));
        return raw;
    };
    // Strings get a width of 255 and all other types, memos included, 10.
    auto fields = [](TppJITPipeline* aPipeline, std::initializer_list<std::pair<const char*, TppDataType>> aFields) {
        for (const auto& [name, type] : aFields)
            aPipeline->DefineField(QString::fromLatin1(name), type, type == dtString ? 255 : 10);
    };
    // A row's id is its index in the whole table, the same number its details carry as ParentID.
    // The id and parent fields seen by a template therefore agree with the links between the
    // pipelines.
    auto id = [](const TBPLinkedPipeline* aPipeline) { return aPipeline->RecordIndex(); };
    auto parent = [](const TBPLinkedPipeline* aPipeline) { return aPipeline->Row() ? aPipeline->Row()->ParentID : 0; };

    // ---- the client
    TppJITPipeline* clients = plain("plBPClients", 1);
    fields(clients, {{"Client_ID", dtInteger},
                     {"ClientName", dtString},
                     {"PELXID", dtInteger},
                     {"ColumnCount", dtInteger},
                     {"AccumHeader", dtMemo},
                     {"AccumTitle", dtString},
                     {"AccumSubTitle", dtString},
                     {"DeferralElectionYes", dtMemo},
                     {"DeferralElectionNo", dtMemo},
                     {"AccumDescription", dtMemo},
                     {"ERContrib", dtString}});
    clients->OnGetFieldValue = [this, clients](const QString& f) -> QVariant {
        if (!FActiveClient)
            return {};
        // Client_ID is the record index, the value the details name as their parent; PELXID is the
        // client's own number.
        if (Is(f, "Client_ID"))
            return clients->RecordIndex();
        if (Is(f, "ClientName"))
            return FActiveClient->Name();
        if (Is(f, "PELXID"))
            return FActiveClient->PELX_ID;
        if (Is(f, "ColumnCount"))
            return ColumnCount();
        // Two field names for the same text.
        if (Is(f, "AccumHeader") || Is(f, "AccumDescription"))
            return AccumDescription();
        if (Is(f, "AccumTitle"))
            return u"Projected Accumulation"_s;
        if (Is(f, "AccumSubTitle"))
        {
            if (!FLayout || FLayout->Projections().AccumType != artAbridged)
                return u"Projected Account Balances at Various Rates of Return"_s;
            // The abridged layout compares either rates of return at one point in time or several
            // periods; the full layout was answered above.
            return FLayout->Projections().AbridgeAccumType == aatOneYearDiffRORs
                       ? u"Projected Account Balances at Retirement at Different Rates of Return"_s
                       : u"Projected Account Balances at Different Time Periods"_s;
        }
        if (Is(f, "DeferralElectionYes"))
            return FDeferralYes;
        if (Is(f, "DeferralElectionNo"))
            return FDeferralNo;
        if (Is(f, "ERContrib"))
            return FActiveClient->ERContribDescripFormatted;
        return {};
    };

    // ---- header blocks
    for (auto [name, rows] : {std::pair<const char*, const TRows*>{"plBPHeaderLeft", &FHeadersLeft},
                              std::pair<const char*, const TRows*>{"plBPHeaderRight", &FHeadersRight}})
    {
        TBPLinkedPipeline* p = link(name, *rows, "plBPClients");
        fields(p, {{"Client_ID", dtInteger},
                   {"ClmCount", dtInteger},
                   {"IsHeader", dtBoolean},
                   {"IsSubHeader", dtBoolean},
                   {"IsNotation", dtBoolean},
                   {"Clm1", dtString},
                   {"Clm2", dtString}});
        // The handlers run after this method has returned, so the pipeline pointer and the small
        // helpers are captured by copy; references to these locals would dangle. The pointer stays
        // good because FPipelines owns both the pipeline and its handler.
        p->OnGetFieldValue = [p, parent](const QString& f) -> QVariant {
            const TBPReportHeader* h = ItemOf<TBPReportHeader>(p->Row());
            if (!h)
                return {};
            if (Is(f, "Client_ID"))
                return parent(p);
            if (Is(f, "ClmCount"))
                return h->HeaderType() == bprht2Clm ? 2 : 1;
            if (Is(f, "IsHeader"))
                return h->HeaderType() == bprhtHeader;
            if (Is(f, "IsSubHeader"))
                return h->HeaderType() == bprhtSubHeader;
            if (Is(f, "IsNotation"))
                return h->HeaderType() == bprhtNotation;
            if (Is(f, "Clm1"))
                return h->Clm1();
            if (Is(f, "Clm2"))
                return h->Clm2();
            return {};
        };
    }

    // ---- paycheck illustration
    TBPLinkedPipeline* payRecords = link("plBPPaycheckRecords", FPaycheckRecords, "plBPClients");
    fields(payRecords, {{"PAYCHECKRECORD_ID", dtInteger},
                        {"Client_ID", dtInteger},
                        {"LeftField", dtString},
                        {"RightField", dtString},
                        {"StdField", dtString},
                        {"RecordType", dtInteger},
                        {"FontBold", dtBoolean},
                        {"Indent", dtString},
                        {"CenterText", dtBoolean},
                        {"FootnoteNu", dtString},
                        {"BackColor", dtInteger},
                        {"TopLine", dtBoolean},
                        {"BtmLine", dtBoolean}});
    payRecords->OnGetFieldValue = [payRecords, id, parent](const QString& f) -> QVariant {
        const TBPPaycheckRecord* r = ItemOf<TBPPaycheckRecord>(payRecords->Row());
        if (!r)
            return {};
        if (Is(f, "PAYCHECKRECORD_ID"))
            return id(payRecords);
        if (Is(f, "Client_ID"))
            return parent(payRecords);
        if (Is(f, "LeftField"))
            return r->LeftText;
        if (Is(f, "RightField"))
            return r->RightText;
        if (Is(f, "StdField"))
            return r->StdText;
        if (Is(f, "RecordType"))
            return int(r->RecordType);
        if (Is(f, "FontBold"))
            return r->FontBold;
        if (Is(f, "Indent"))
            return r->IndentText;
        if (Is(f, "CenterText"))
            return r->CenterText;
        if (Is(f, "FootnoteNu"))
            return FootnoteMark(r->Footnote);
        return {};
    };
    TBPLinkedPipeline* payValues = link("plBPPaycheckValues", FPaycheckValues, "plBPPaycheckRecords");
    fields(payValues, {{"PaycheckValue_ID", dtInteger},
                       {"PAYCHECKRECORD_ID", dtInteger},
                       {"Value", dtString},
                       {"FontColor", dtInteger},
                       {"Footnote", dtString},
                       {"FontBold", dtBoolean}});
    payValues->OnGetFieldValue = [payValues, id, parent](const QString& f) -> QVariant {
        // The two ids are answered before the cell is looked at, so an empty cell still belongs to
        // its record and merely shows no value.
        if (!payValues->Row())
            return {};
        if (Is(f, "PaycheckValue_ID"))
            return id(payValues);
        if (Is(f, "PAYCHECKRECORD_ID"))
            return parent(payValues);
        const TBPPaycheckFieldValue* v = ItemOf<TBPPaycheckFieldValue>(payValues->Row());
        if (!v)
            return {};
        if (Is(f, "Value"))
            return v->Text;
        if (Is(f, "FontColor"))
            return int(v->FontColor);
        if (Is(f, "Footnote"))
            return FootnoteMark(v->Footnote);
        return {};
    };

    // ---- footnotes
    TBPLinkedPipeline* notes = link("plBPFootnotes", FFootnotes, "plBPClients");
    fields(notes, {{"Client_ID", dtInteger}, {"Number", dtString}, {"Note", dtMemo}});
    notes->OnGetFieldValue = [notes, parent](const QString& f) -> QVariant {
        const TBPFootnote* n = ItemOf<TBPFootnote>(notes->Row());
        if (!n)
            return {};
        if (Is(f, "Client_ID"))
            return parent(notes);
        if (Is(f, "Number"))
            return n->Number() + u')';
        if (Is(f, "Note"))
            return n->Text();
        return {};
    };

    // ---- accumulation
    TBPLinkedPipeline* groups = link("plBPAccumGroups", FAccumGroups, "plBPClients");
    fields(groups, {{"ACCUMGROUP_ID", dtInteger},
                    {"Client_ID", dtString},
                    {"Title", dtString},
                    {"SubTitle", dtString},
                    {"HasPayout", dtBoolean},
                    {"IsRetirement", dtBoolean}});
    groups->OnGetFieldValue = [groups, id, parent](const QString& f) -> QVariant {
        const TBPAccumGroup* g = ItemOf<TBPAccumGroup>(groups->Row());
        if (!g)
            return {};
        if (Is(f, "ACCUMGROUP_ID"))
            return id(groups);
        if (Is(f, "Client_ID"))
            return parent(groups);
        if (Is(f, "Title"))
            return g->Title;
        if (Is(f, "SubTitle"))
            return g->SubTitle;
        if (Is(f, "HasPayout"))
            return g->PayoutMethods().Count() > 0;
        if (Is(f, "IsRetirement"))
            return g->IsRetireYear();
        return {};
    };
    TBPLinkedPipeline* accumRecords = link("plBPAccumRecords", FAccumRecords, "plBPAccumGroups");
    fields(accumRecords, {{"ACCUMRECORD_ID", dtInteger},
                          {"ACCUMGROUP_ID", dtInteger},
                          {"Title", dtString},
                          {"SubTitle", dtString},
                          {"IsHeader", dtBoolean},
                          {"HighlightRow", dtBoolean},
                          {"ShowTitle", dtBoolean}});
    accumRecords->OnGetFieldValue = [accumRecords, id, parent](const QString& f) -> QVariant {
        const TBPAccumRecord* r = ItemOf<TBPAccumRecord>(accumRecords->Row());
        if (!r)
            return {};
        if (Is(f, "ACCUMRECORD_ID"))
            return id(accumRecords);
        if (Is(f, "ACCUMGROUP_ID"))
            return parent(accumRecords);
        if (Is(f, "Title"))
            return r->Title;
        if (Is(f, "SubTitle"))
            return r->SubTitle();
        if (Is(f, "IsHeader"))
            return r->IsHeader;
        // Marks the third, sixth and ninth row of a group: RelRec 2 gives 3 % 3 = 0. The count
        // includes the caption row and starts again with every group.
        if (Is(f, "HighlightRow"))
            return (accumRecords->Row()->RelRec + 1) % 3 == 0;
        if (Is(f, "ShowTitle"))
            return r->ShowTitle;
        return {};
    };
    // Accumulation and cost-of-waiting cells: the first row of a block
    // shows the paycheck columns' captions.
    auto cellPipeline = [this, link, fields, id, parent](const char* aName, const TRows& aRows, const char* aMaster,
                                                         const char* aIdField, const char* aParentField) {
        TBPLinkedPipeline* p = link(aName, aRows, aMaster);
        fields(p, {{aIdField, dtInteger},
                   {aParentField, dtInteger},
                   {"Value", dtString},
                   {"Footnote", dtString},
                   {"Topline", dtBoolean},
                   {"BtmLine", dtBoolean}});
        const QString idField = QString::fromLatin1(aIdField);
        const QString parentField = QString::fromLatin1(aParentField);
        p->OnGetFieldValue = [this, p, id, parent, idField, parentField](const QString& f) -> QVariant {
            const TBPRowRef* row = p->Row();
            if (!row)
                return {};
            if (f.compare(idField, Qt::CaseInsensitive) == 0)
                return id(p);
            if (f.compare(parentField, Qt::CaseInsensitive) == 0)
                return parent(p);
            // Null where the row had fewer values than there are columns; both uses below test for
            // it.
            const auto* v = static_cast<const TBPRecordValue*>(row->Item);
            if (Is(f, "Value"))
            {
                // In the first row of a block the caption is taken from the client's columns and
                // the stored item is ignored. With RelClm 2 the cell shows the third column's
                // text.
                if (row->RelRec == 0)
                    return FActiveClient && row->RelClm < FActiveClient->Columns().Count()
                               ? QVariant(FActiveClient->Columns()[row->RelClm]->DisplayText())
                               : QVariant();
                return v ? QVariant(v->DisplayValue) : QVariant();
            }
            if (Is(f, "Footnote"))
                return v ? FootnoteMark(v->FootNote) : QString();
            return {};
        };
        return p;
    };
    cellPipeline("plBPAccumValues", FAccumValues, "plBPAccumRecords", "AccumValue_ID", "ACCUMRECORD_ID");
    TBPLinkedPipeline* accumCharts = link("plBPAccumCharts", FAccumCharts, "plBPAccumGroups");
    fields(accumCharts, {{"ACCUM_CHART_ID", dtInteger}, {"ACCUMGROUP_ID", dtInteger}});
    accumCharts->OnGetFieldValue = [accumCharts, id, parent](const QString& f) -> QVariant {
        if (!accumCharts->Row())
            return {};
        if (Is(f, "ACCUM_CHART_ID"))
            return id(accumCharts);
        if (Is(f, "ACCUMGROUP_ID"))
            return parent(accumCharts);
        return {};
    };
    // Static, because the linked pipelines keep its address after this method has returned. It
    // stays empty, so the two pipelines on it offer their fields but no rows.
    static const TRows NoRows;
    TBPLinkedPipeline* abrValues = link("plBPAbrAccumValues", NoRows, "plBPAccumRecords");
    // From here on Pipeline() finds it as plBPAccumValues1 and no longer under the name it was
    // created with.
    abrValues->SetUserName(u"plBPAccumValues1"_s);
    fields(abrValues, {{"AccumValue_ID", dtInteger},
                       {"ACCUMRECORD_ID", dtInteger},
                       {"Value", dtString},
                       {"Footnote", dtString},
                       {"Topline", dtBoolean},
                       {"BtmLine", dtBoolean}});
    TBPLinkedPipeline* abrChart = link("plBPAbrAccumChart", NoRows, "plBPAccumGroups");
    abrChart->SetUserName(u"plBPAccumCharts1"_s);
    fields(abrChart, {{"ACCUM_CHART_ID", dtInteger}, {"ACCUMGROUP_ID", dtInteger}});

    // ---- cost of waiting
    TBPLinkedPipeline* ctwGroups = link("plBPCTWGroup", FCTWGroups, "plBPAccumGroups");
    fields(ctwGroups, {{"CTW_GROUP_ID", dtInteger},
                       {"ACCUMGROUP_ID", dtInteger},
                       {"Title", dtMemo},
                       {"Description", dtString},
                       {"Index", dtInteger}});
    ctwGroups->OnGetFieldValue = [ctwGroups, id, parent](const QString& f) -> QVariant {
        const TBPAccumGroup* g = ItemOf<TBPAccumGroup>(ctwGroups->Row());
        if (!g)
            return {};
        if (Is(f, "CTW_GROUP_ID"))
            return id(ctwGroups);
        if (Is(f, "ACCUMGROUP_ID"))
            return parent(ctwGroups);
        if (Is(f, "Title"))
            return g->Title;
        if (Is(f, "Description"))
            return g->Description;
        return {};
    };
    // Cost-of-waiting and payout rows.
    auto recordPipeline = [link, fields, id, parent](const char* aName, const TRows& aRows, const char* aMaster,
                                                     const char* aIdField, const char* aParentField) {
        // The field names for id and parent differ between the two uses, so they are passed in and
        // compared at run time. The other fields have the same names in both.
        TBPLinkedPipeline* p = link(aName, aRows, aMaster);
        fields(p, {{aIdField, dtInteger},
                   {aParentField, dtInteger},
                   {"Title", dtString},
                   {"IsHeader", dtBoolean},
                   {"Highlight", dtBoolean},
                   {"TopLine", dtBoolean},
                   {"BtmLine", dtBoolean},
                   {"LeftLine", dtBoolean},
                   {"FontBold", dtBoolean},
                   {"BackColor", dtInteger},
                   {"FontColor", dtInteger}});
        const QString idField = QString::fromLatin1(aIdField);
        const QString parentField = QString::fromLatin1(aParentField);
        p->OnGetFieldValue = [p, id, parent, idField, parentField](const QString& f) -> QVariant {
            const TBPRecord* r = ItemOf<TBPRecord>(p->Row());
            if (!r)
                return {};
            if (f.compare(idField, Qt::CaseInsensitive) == 0)
                return id(p);
            if (f.compare(parentField, Qt::CaseInsensitive) == 0)
                return parent(p);
            if (Is(f, "Title"))
                return r->Title;
            if (Is(f, "IsHeader"))
                return r->IsHeader;
            if (Is(f, "Highlight"))
                return (p->Row()->RelRec + 1) % 3 == 0;
            return {};
        };
        return p;
    };
    recordPipeline("plBPCTWRecords", FCTWRecords, "plBPCTWGroup", "CTW_RECORD_ID", "CTW_GROUP_ID");
    // Comes after the records pipeline, which it needs as its master. The cells show the paycheck
    // columns' captions in their first row, as the accumulation cells do.
    cellPipeline("plBPCTWValues", FCTWValues, "plBPCTWRecords", "CTW_VALUE_ID", "CTW_RECORD_ID");

    // ---- payouts
    TBPLinkedPipeline* methods = link("plBPPayoutMethodGroups", FPayoutMethods, "plBPAccumGroups");
    fields(methods, {{"PAYOUTMETHODGROUP_ID", dtInteger},
                     {"ACCUMGROUP_ID", dtInteger},
                     {"Title", dtMemo},
                     {"Description", dtString}});
    methods->OnGetFieldValue = [methods, id, parent](const QString& f) -> QVariant {
        const TBPPayoutMethodGroup* m = ItemOf<TBPPayoutMethodGroup>(methods->Row());
        if (!m)
            return {};
        if (Is(f, "PAYOUTMETHODGROUP_ID"))
            return id(methods);
        if (Is(f, "ACCUMGROUP_ID"))
            return parent(methods);
        if (Is(f, "Title"))
            return m->Title();
        if (Is(f, "Description"))
            return m->Description();
        return {};
    };
    // Second of the payout levels: method, then rate, and below a rate both its records and its
    // chart.
    TBPLinkedPipeline* rates = link("plBPPayoutRateGroup", FPayoutRates, "plBPPayoutMethodGroups");
    fields(rates, {{"PAYOUTRATEGROUP_ID", dtInteger},
                   {"PAYOUTMETHODGROUP_ID", dtInteger},
                   {"Rate", dtString},
                   {"Title", dtString},
                   {"Description", dtMemo},
                   {"SubTitle", dtString}});
    rates->OnGetFieldValue = [rates, id, parent](const QString& f) -> QVariant {
        const TBPPayoutRate* r = ItemOf<TBPPayoutRate>(rates->Row());
        if (!r)
            return {};
        if (Is(f, "PAYOUTRATEGROUP_ID"))
            return id(rates);
        if (Is(f, "PAYOUTMETHODGROUP_ID"))
            return parent(rates);
        if (Is(f, "Rate"))
            return r->RateDescrip();
        if (Is(f, "Title"))
            return u"Payout for %1 Accumulation"_s.arg(r->RateDescrip());
        if (Is(f, "Description"))
            return r->Description();
        if (Is(f, "SubTitle"))
            return r->SubTitle();
        return {};
    };
    recordPipeline("plBPPayoutRateRecords", FPayoutRecords, "plBPPayoutRateGroup", "PAYOUTRATERECORD_ID",
                   "PAYOUTRATEGROUP_ID");
    // Has a handler of its own because the first row of a payout block shows its stored values;
    // cellPipeline would put the paycheck columns' captions there.
    TBPLinkedPipeline* payoutValues = link("plBPPayoutRateValues", FPayoutValues, "plBPPayoutRateRecords");
    fields(payoutValues, {{"PayoutRateValue_ID", dtInteger},
                          {"PAYOUTRATERECORD_ID", dtInteger},
                          {"Value", dtString},
                          {"Footnote", dtString},
                          {"TopLine", dtBoolean},
                          {"BtmLine", dtBoolean}});
    payoutValues->OnGetFieldValue = [payoutValues, id, parent](const QString& f) -> QVariant {
        const TBPRecordValue* v = ItemOf<TBPRecordValue>(payoutValues->Row());
        if (!v)
            return {};
        if (Is(f, "PayoutRateValue_ID"))
            return id(payoutValues);
        if (Is(f, "PAYOUTRATERECORD_ID"))
            return parent(payoutValues);
        if (Is(f, "Value"))
            return v->DisplayValue;
        if (Is(f, "Footnote"))
            return FootnoteMark(v->FootNote);
        return {};
    };
    // The position of this pipeline is the tag GetGraphics uses to pick the rate to draw.
    TBPLinkedPipeline* payoutCharts = link("plBPPayoutCharts", FPayoutCharts, "plBPPayoutRateGroup");
    fields(payoutCharts, {{"PayoutChart_ID", dtInteger},
                          {"PAYOUTRATEGROUP_ID", dtInteger},
                          {"Title", dtString},
                          {"Description", dtString}});
    payoutCharts->OnGetFieldValue = [payoutCharts, id, parent](const QString& f) -> QVariant {
        if (!payoutCharts->Row())
            return {};
        if (Is(f, "PayoutChart_ID"))
            return id(payoutCharts);
        if (Is(f, "PAYOUTRATEGROUP_ID"))
            return parent(payoutCharts);
        return {};
    };

    // ---- options
    TppJITPipeline* config = plain("plBPConfig", 1);
    fields(config, {{"StartAccumOnNewPage", dtBoolean},
                    {"StartDistOnNewPage", dtBoolean},
                    {"StartEndNoteNewPage", dtBoolean},
                    {"EndNoteHeader", dtString},
                    {"ShowReportEndNote", dtBoolean},
                    {"ReportEndnote", dtMemo},
                    {"ChartHeight", dtString},
                    {"Copyright", dtString},
                    {"ShowMethodology", dtBoolean},
                    {"ShowElectionDeferal", dtBoolean},
                    {"Date", dtString},
                    {"BSumQualifiedField", dtString},
                    {"DateOnNewLine", dtBoolean},
                    {"SecondLineData", dtInteger},
                    {"ShowAdvisorPhone", dtBoolean}});
    config->OnGetFieldValue = [this](const QString& f) -> QVariant {
        // custom is true only with a configuration present, so the branches below may use
        // FPrinting once custom holds.
        const bool custom = FPrinting && FPrinting->PayUseCustomDisclaimer;
        if (Is(f, "StartAccumOnNewPage"))
            return FLayout && FLayout->Projections().StartOnNewPage;
        if (Is(f, "StartDistOnNewPage"))
            return FLayout && FLayout->Payout().StartOnNewPage;
        if (Is(f, "StartEndNoteNewPage"))
            return FPrinting && FPrinting->PayEndnoteNewPage;
        if (Is(f, "EndNoteHeader"))
            return custom ? FPrinting->PayCustomDisclaimerHeader : u"Disclaimer"_s;
        // The end note is hidden in one case: custom text is switched on and consists of nothing
        // but white space. The default disclaimer is always shown.
        if (Is(f, "ShowReportEndNote"))
            return !(custom && FPrinting->PayCustomDisclaimer.join(QString()).trimmed().isEmpty());
        if (Is(f, "ReportEndnote"))
        {
            // The lines of a custom text are joined with line breaks. The tax year is put in
            // afterwards, so the placeholder works in custom and default text alike, in upper or
            // lower case.
            QString text = custom ? FPrinting->PayCustomDisclaimer.join(u"\r\n"_s) : DefaultPaycheckDisclaimer();
            text.replace(u"%TAXYEAR%"_s, FTaxYearText, Qt::CaseInsensitive);
            return text;
        }
        if (Is(f, "ChartHeight"))
            return FLayout ? FLayout->ChartSettings().ChartHeight : 0.0;
        if (Is(f, "Copyright"))
            return GetMultilingual().GetValueInBook(u"General"_s, u"Copyright"_s).replace(u"%s"_s, u"2024"_s);
        if (Is(f, "ShowMethodology"))
            return FPrinting && FPrinting->ShowMethodology;
        if (Is(f, "ShowElectionDeferal"))
            return FLayout && FLayout->Paycheck().ShowElectionDeferal;
        if (Is(f, "Date"))
            return TDateBook().GetLongDate(FToday);
        if (Is(f, "BSumQualifiedField"))
            return u"N/A"_s;
        // An unknown field raises an error here, while the record pipelines above answer with an
        // empty value. A field added for templates needs a branch above this line.
        throw EBPPrintingError(u"unable to accesss plBPConfig field: "_s + f);
    };
    // Starts without records; PrepareClientData sets the count to 1, so it lists just the active
    // client.
    TppJITPipeline* clientList = plain("plBPClientList", 0);
    fields(clientList, {{"ClientName", dtString},
                        {"FirstName", dtString},
                        {"LastName", dtString},
                        {"ID", dtInteger},
                        {"CurrTSADollar", dtDouble},
                        {"CurrTSAPercent", dtDouble}});
    clientList->OnGetFieldValue = [this, clientList](const QString& f) -> QVariant {
        if (!FActiveClient)
            return {};
        if (Is(f, "ClientName"))
            return FActiveClient->Name();
        if (Is(f, "FirstName"))
            return FActiveClient->FirstName;
        if (Is(f, "LastName"))
            return FActiveClient->LastName;
        // Counted from 1, unlike the ids of the other pipelines: record 0 answers 1.
        if (Is(f, "ID"))
            return clientList->RecordIndex() + 1;
        if (Is(f, "CurrTSADollar"))
            return FActiveClient->CurrTSADollar.ToDouble();
        if (Is(f, "CurrTSAPercent"))
            return FActiveClient->CurrTSAPercent;
        throw EBPPrintingError(u"unable to access plBPClientList field: "_s + f);
    };

    // ---- the batch gap pipelines hold no data here
    plain("plGapData", 0)->OnGetFieldAsPicture = [](const QString&) { return QImage(); };
    // Registered without fields or rows, so a lookup by name finds them and a walk ends at once.
    for (const char* name : {"plGapPaycheck", "plGapAssumptions", "plGapOtherOptoins", "plBGAssumClm1", "plBGAssumClm2",
                             "plBGAssumClm3", "plBGAssumDescrip", "plBGPaycheckLite", "plBGPaycheckFootnotes"})
        plain(name, 0);
    plain("plBGConfig", 1);
}
