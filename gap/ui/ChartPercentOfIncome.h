#pragma once
// A thermometer of one retirement income goal: a vertical bar filled in
// the income colour up to the funded percent and in the shortfall colour
// above it, a percent scale on the left, a navy arrow at the funded level
// with a caption beside it, a header above and a footer below the chart
// or to its lower right. The control draws everything itself with
// QPainter; the General Overview page shows it and draws it into a picture
// for the printed report.
//
//     auto* chart = new TChartPercentOfIncome(parent);
//     chart->SetHeader(u"Average Monthly Income Goal During Retirement: $7,500"_s);
//     chart->SetPercent(87);
//     chart->SetTargetCaption(u"The projected average monthly income ..."_s);
//     QImage picture = chart->CreateBitmap(QRect(0, 0, 399, 299));   // 400 x 300
//
// Sizes follow the screen's scale (logical dots per inch / 96) unless
// scaling is turned off, as for a picture of fixed size. Window thread only.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

enum TChartFooterPostion
{
    cfpBottom,
    cfpBottomRight
};

// Where one drawing puts its parts (right and bottom exclusive).
struct TPercentChartLayout
{
    QRect Header;
    int ChartTop = 0;
    int ChartBottom = 0;
    int TopLine = 0;
    int BottomLine = 0;
    QRect Footer;
    QRect SubFooter;
    int LabelWidth = 0;
    QRect Bar;
    QRect InnerBar;
    int TargetY = 0;
    QRect Caption;
    QRect SubCaption;
    QRect Captions;
    TChartFooterPostion FooterPosition = cfpBottom;
    int LabelCount = 0;
    QStringList Labels;
};

class TChartPercentOfIncome : public QWidget
{
    Q_OBJECT
public:
    explicit TChartPercentOfIncome(QWidget* aParent = nullptr);

    // The scale's top: a step of 25 below 500, of 50 below 1000, else of
    // 100, and at least 100.
    static int AxisMax(int aPercent);

    int Percent() const { return FPercent; }
    void SetPercent(int aValue);
    bool ShowBarBorder() const { return FShowBarBorder; }
    void SetShowBarBorder(bool aValue);
    bool AllowScaling() const { return FAllowScaling; }
    void SetAllowScaling(bool aValue) { FAllowScaling = aValue; }
    bool ShowTopLine() const { return FShowTopLine; }
    void SetShowTopLine(bool aValue);
    bool ShowBottomLine() const { return FShowBottomLine; }
    void SetShowBottomLine(bool aValue);
    // Texts are kept trimmed; a new text that differs only in letter case
    // is ignored.
    QString Header() const { return FHeader; }
    void SetHeader(const QString& aValue) { SetText(FHeader, aValue); }
    QString Footer() const { return FFooter; }
    void SetFooter(const QString& aValue) { SetText(FFooter, aValue); }
    QString SubFooter() const { return FSubFooter; }
    void SetSubFooter(const QString& aValue) { SetText(FSubFooter, aValue); }
    QString TargetCaption() const { return FTargetCaption; }
    void SetTargetCaption(const QString& aValue) { SetText(FTargetCaption, aValue); }
    QString TargetSubCaption() const { return FTargetSubCaption; }
    void SetTargetSubCaption(const QString& aValue) { SetText(FTargetSubCaption, aValue); }
    QColor ChartLineColor() const { return FChartLineColor; }
    void SetChartLineColor(const QColor& aValue);
    QColor ShortfallColor() const { return FShortfallColor; }
    void SetShortfallColor(const QColor& aValue) { FShortfallColor = aValue; }
    QColor IncomeColor() const { return FIncomeColor; }
    void SetIncomeColor(const QColor& aValue) { FIncomeColor = aValue; }
    TChartFooterPostion FooterPosition() const { return FFooterPosition; }
    void SetFooterPosition(TChartFooterPostion aValue);

    enum TFontKind
    {
        fkHeader,
        fkFooter,
        fkSubFooter,
        fkTargetCaption,
        fkTargetSubCaption,
        fkBarValues,
        fkPercent
    };
    QFont ChartFont(TFontKind aKind) const { return FFonts[aKind]; }
    QColor FontColor(TFontKind aKind) const { return FFontColors[aKind]; }
    // Any change repaints.
    void SetChartFont(TFontKind aKind, const QFont& aFont);
    void SetFontColor(TFontKind aKind, const QColor& aColor);
    // Segoe UI, black, regular; header and sub-footer bold; the percent
    // bold and white.
    void AssignDefaultFonts();
    // The sizes of the arrow, bar, margins and fonts for the current scale.
    void InitScaling();
    // The scale in use: the screen's when scaling is allowed, else 1.
    double ScaleFactor() const;

    // The parts of a drawing into aRect (the footer moves below the chart
    // when at the lower right it would run into the arrow's caption).
    TPercentChartLayout Layout(const QRect& aRect) const;
    // The chart into aRect of aPainter.
    void DrawChart(QPainter& aPainter, const QRect& aRect);
    // A picture of (right - left + 1) x (bottom - top + 1) pixels on white.
    QImage CreateBitmap(const QRect& aRect);
    QPicture CreateMetafile(const QRect& aRect);
    // Times the control has repainted since made (a change that makes no
    // difference does not repaint).
    int RepaintCount() const { return FRepaints; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    void SetText(QString& aField, const QString& aValue);
    void Changed();
    TPercentChartLayout LayoutFor(const QRect& aRect, TChartFooterPostion aPosition) const;
    int TextHeight(TFontKind aKind, const QString& aText, int aWidth) const;

    int FPercent = 0;
    bool FShowBarBorder = false;
    bool FAllowScaling = true;
    bool FShowTopLine = false;
    bool FShowBottomLine = false;
    QString FHeader, FFooter, FSubFooter, FTargetCaption, FTargetSubCaption;
    QColor FChartLineColor = Qt::black;
    QColor FShortfallColor = Qt::black;
    QColor FIncomeColor = Qt::black;
    TChartFooterPostion FFooterPosition = cfpBottom;
    QFont FFonts[7];
    QColor FFontColors[7];
    int FRepaints = 0;
    // InitScaling's values.
    int FArrowHeadWidth = 9, FArrowFullWidth = 16, FArrowHeadHalf = 7, FArrowTailHalf = 3;
    int FArrowCaptionGap = 3, FBarTipGap = 1, FBarWidth = 40, FBarLeftMargin = 15, FMargin = 10;
    int FLeftMargin = 10, FRightMargin = 10, FTopMargin = 10, FBottomMargin = 10;
};
