#pragma once
// What the report benchmarks share: the 20-page yearly grid under a chart
// and the chart picture it shows.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace bench {

inline QImage MakeChart()
{
    QImage chart(1200, 600, QImage::Format_ARGB32);
    chart.fill(Qt::white);
    QPainter p(&chart);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 2));
    p.drawLine(80, 540, 1160, 540);
    p.drawLine(80, 40, 80, 540);
    for (int i = 0; i < 35; ++i)
    {
        const int h = 60 + (i * 37) % 420;
        p.fillRect(QRectF(90 + i * 30, 540 - h, 22, h), QColor(60, 85, 103));
        p.fillRect(QRectF(90 + i * 30, 540 - h / 3, 22, h / 3), QColor(230, 140, 40));
    }
    p.setFont(QFont(QStringLiteral("Segoe UI"), 20));
    p.drawText(QRect(80, 0, 1080, 40), Qt::AlignCenter, QStringLiteral("Income sources by year"));
    return chart;
}

// A yearly grid under a chart on every page: 26 rows a page, 20 pages.
inline const char* const GridTemplate = R"({
  "version": 1,
  "report": {
    "name": "rptIncomeGrid", "units": "Inches", "pipeline": "plYears",
    "page": { "paper": "Letter", "orientation": "Portrait",
              "margins": { "left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5 } },
    "bands": [
      { "type": "Header", "height": 4.2, "objects": [
          { "class": "TppLabel", "name": "lblTitle", "left": 0, "top": 0, "width": 7.5, "height": 0.35,
            "caption": "Retirement Income Analysis for Jane and John Smith",
            "font": { "name": "Segoe UI", "size": 16, "bold": true, "color": "#3C5567" } },
          { "class": "TppLine", "name": "linTitle", "left": 0, "top": 0.4, "width": 7.5, "height": 0.02,
            "position": "Top", "pen": { "color": "#3C5567", "width": 1 } },
          { "class": "TppDrawImage", "name": "chrtIncome", "left": 0, "top": 0.5, "width": 7.5, "height": 3.4 },
          { "class": "TppLabel", "name": "lblYear", "left": 0, "top": 4.0, "width": 1.2, "height": 0.2,
            "caption": "Year", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8, "bold": true } },
          { "class": "TppLabel", "name": "lblSS", "left": 1.3, "top": 4.0, "width": 2, "height": 0.2,
            "caption": "Social Security", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8, "bold": true } },
          { "class": "TppLabel", "name": "lblSavings", "left": 3.4, "top": 4.0, "width": 2, "height": 0.2,
            "caption": "Savings", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8, "bold": true } },
          { "class": "TppLabel", "name": "lblTotal", "left": 5.5, "top": 4.0, "width": 2, "height": 0.2,
            "caption": "Total Income", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8, "bold": true } } ] },
      { "type": "Detail", "height": 0.2, "objects": [
          { "class": "TppDBText", "name": "dbtYear", "left": 0, "top": 0, "width": 1.2, "height": 0.18,
            "field": "Year", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8 } },
          { "class": "TppDBText", "name": "dbtSS", "left": 1.3, "top": 0, "width": 2, "height": 0.18,
            "field": "SocialSecurity", "displayFormat": "$#,0", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8 } },
          { "class": "TppDBText", "name": "dbtSavings", "left": 3.4, "top": 0, "width": 2, "height": 0.18,
            "field": "Savings", "displayFormat": "$#,0", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8 } },
          { "class": "TppDBText", "name": "dbtTotal", "left": 5.5, "top": 0, "width": 2, "height": 0.18,
            "field": "Total", "displayFormat": "$#,0", "alignment": "Right", "font": { "name": "Segoe UI", "size": 8 } },
          { "class": "TppLine", "name": "linRow", "left": 0, "top": 0.19, "width": 7.5, "height": 0.01,
            "position": "Top", "pen": { "color": "#C8C8C8", "width": 0.5 } } ] },
      { "type": "Footer", "height": 0.3, "objects": [
          { "class": "TppSystemVariable", "name": "svPage", "left": 2.5, "top": 0.05, "width": 2.5, "height": 0.2,
            "varType": "PageSetDesc", "alignment": "Center", "font": { "name": "Segoe UI", "size": 8 } } ] }
    ]
  }
})";

}   // namespace bench
