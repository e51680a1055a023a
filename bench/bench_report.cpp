// Report output: a generated 20-page report (a chart picture and a grid of
// yearly figures on every page, header and footer texts, a rich-text note)
// written as PDF with its Info dictionary and outline (the bar: under 1 s),
// and the same document through the archive stream and back. Also the whole
// road from a template: layout of a 20-page template (a chart on every page,
// a grid of 500 records, "Page x of y") and its PDF; and a clipped label
// with a caption of a million or 40 million characters.
#include "bench/BenchMain.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportTemplate.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "BenchReportTemplate.h"

namespace {

using bench::GridTemplate;
using bench::MakeChart;

void BuildReport(TReportDocument& aDoc)
{
    aDoc.SetTitle(QStringLiteral("Retirement Income Analysis"));
    aDoc.SetAuthor(QStringLiteral("Pat Adviser"));
    aDoc.SetSubject(QStringLiteral("PELX  Report"));
    aDoc.SetKeywords(QStringLiteral("Smith"));
    const QImage chart = MakeChart();
    const QFont title(QStringLiteral("Segoe UI"), 16, QFont::Bold);
    const QFont head(QStringLiteral("Segoe UI"), 8, QFont::Bold);
    const QFont cell(QStringLiteral("Segoe UI"), 8);
    const QString note = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Segoe UI;}}\\f0\\fs16 \\b Note:\\b0  figures are "
                                        "projections, not guarantees; they assume the rates of return shown.\\par}");
    const QStringList columns{QStringLiteral("Year"),    QStringLiteral("Age"),     QStringLiteral("Social Security"),
                              QStringLiteral("Pension"), QStringLiteral("Savings"), QStringLiteral("Total Income")};
    for (int pageNo = 0; pageNo < 20; ++pageNo)
    {
        TReportPage& page = aDoc.AddPage(QSizeF(612, 792));
        aDoc.AddBookmark(QStringLiteral("Section %1").arg(pageNo + 1), pageNo);
        page.AddText(QRectF(36, 36, 540, 24), QStringLiteral("Retirement Income Analysis for Jane and John Smith"),
                     title, QColor(60, 85, 103), Qt::AlignLeft | Qt::AlignVCenter);
        page.AddLine(QLineF(36, 64, 576, 64), QPen(QColor(60, 85, 103), 1));
        page.AddImage(QRectF(36, 72, 540, 270), chart);
        // The grid: 30 rows of 6 columns with ruled lines.
        const double top = 356, rowH = 12, colW = 90;
        page.AddRectangle(QRectF(36, top, 540, rowH), Qt::NoPen, QBrush(QColor(60, 85, 103)));
        for (int c = 0; c < columns.size(); ++c)
            page.AddText(QRectF(36 + c * colW + 2, top, colW - 4, rowH), columns[c], head, Qt::white,
                         Qt::AlignRight | Qt::AlignVCenter);
        for (int r = 0; r < 30; ++r)
        {
            const double y = top + (r + 1) * rowH;
            if (r % 2)
                page.AddRectangle(QRectF(36, y, 540, rowH), Qt::NoPen, QBrush(QColor(235, 240, 245)));
            const int year = 2027 + pageNo * 30 + r;
            const QStringList values{QString::number(year),
                                     QString::number(65 + r),
                                     QStringLiteral("$%L1").arg(24000 + r * 612),
                                     QStringLiteral("$%L1").arg(18000 + r * 250),
                                     QStringLiteral("$%L1").arg(31000 - r * 400),
                                     QStringLiteral("$%L1").arg(73000 + r * 462)};
            for (int c = 0; c < values.size(); ++c)
                page.AddText(QRectF(36 + c * colW + 2, y, colW - 4, rowH), values[c], cell, Qt::black,
                             Qt::AlignRight | Qt::AlignVCenter);
            page.AddLine(QLineF(36, y + rowH, 576, y + rowH), QPen(QColor(200, 200, 200), 0.5));
        }
        page.AddRichText(QRectF(36, 736, 540, 24), note, cell);
        page.AddText(QRectF(36, 760, 540, 14), QStringLiteral("Page %1 of 20").arg(pageNo + 1), cell, Qt::black,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

void BM_Report20PagesToPdf(benchmark::State& state)
{
    TReportDocument doc;
    BuildReport(doc);
    qint64 bytes = 0;
    for (auto _ : state)
    {
        const QByteArray pdf = ReportPdfBytes(doc);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["PdfKiB"] = double(bytes) / 1024;
}
BENCHMARK(BM_Report20PagesToPdf)->Unit(benchmark::kMillisecond);

void BM_Report20PagesArchiveRoundTrip(benchmark::State& state)
{
    TReportDocument doc;
    BuildReport(doc);
    for (auto _ : state)
    {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        doc.SaveToStream(out);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TReportDocument back;
        back.LoadFromStream(in);
        benchmark::DoNotOptimize(back.PageCount());
    }
}
BENCHMARK(BM_Report20PagesArchiveRoundTrip)->Unit(benchmark::kMillisecond);

void BM_Template20PagesGeneratedToPdf(benchmark::State& state)
{
    const QImage chart = MakeChart();
    TppJITPipeline years(QStringLiteral("plYears"), 520);
    years.DefineField(QStringLiteral("Year"), dtInteger);
    years.DefineField(QStringLiteral("SocialSecurity"), dtCurrency);
    years.DefineField(QStringLiteral("Savings"), dtCurrency);
    years.DefineField(QStringLiteral("Total"), dtCurrency);
    years.OnGetFieldValue = [&](const QString& aField) -> QVariant {
        const int r = years.RecordIndex();
        if (aField == QLatin1String("Year"))
            return 2027 + r;
        if (aField == QLatin1String("SocialSecurity"))
            return 24000.0 + r * 61.2;
        if (aField == QLatin1String("Savings"))
            return 31000.0 - r * 40.0;
        return 55000.0 + r * 21.2;
    };
    int pages = 0;
    for (auto _ : state)
    {
        TppReport report;
        LoadReportTemplate(QByteArray(GridTemplate), report, QStringLiteral("BENCH"));
        TppReportGenerator generator(report, QStringLiteral("BENCH"));
        generator.SetPipelines({&years});
        generator.OnGetReportGraphics = [&](TPELXReportGraphics& aGraphics) {
            for (int i = 0; i < aGraphics.Count(); ++i)
                aGraphics[i]->AssignGraphic(chart);
        };
        TReportDocument doc;
        generator.Generate(doc);
        pages = doc.PageCount();
        const QByteArray pdf = ReportPdfBytes(doc);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["Pages"] = pages;
}
BENCHMARK(BM_Template20PagesGeneratedToPdf)->Unit(benchmark::kMillisecond);

// A word-wrapped label that does not stretch, two inches by half an inch,
// given a caption of state.range(0) characters of words (data or event code
// can make one that long): laid out and written to the display list. The
// label shows three lines; the rest of the caption is clipped and not laid
// out, so the time hardly grows with the caption.
void BM_ClippedLabelWithALongCaption(benchmark::State& state)
{
    QString caption;
    caption.reserve(state.range(0));
    for (int i = 0; caption.size() < state.range(0); ++i)
        caption += QStringLiteral("word%1 ").arg(i % 1000);
    caption.truncate(state.range(0));
    TppReport report;
    TppBand* title = report.AddBand(btTitle);
    title->SetHeight(1);
    auto* label = title->Add<TppLabel>(QStringLiteral("lblLong"));
    label->SetCaption(caption);
    label->SetWordWrap(true);
    label->SetBounds(0.5, 0.25, 2, 0.5);
    int ops = 0;
    for (auto _ : state)
    {
        TppReportGenerator generator(report, QStringLiteral("BENCH"));
        TReportDocument doc;
        generator.Generate(doc);
        ops = doc.Page(0).OpCount();
    }
    state.counters["DrawnOps"] = ops;
}
BENCHMARK(BM_ClippedLabelWithALongCaption)->Arg(1'000'000)->Arg(40'000'000)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
