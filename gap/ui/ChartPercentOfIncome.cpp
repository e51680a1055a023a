#include "gap/ui/ChartPercentOfIncome.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The navy of the arrow.
const QColor ArrowColor(0x00, 0x00, 0x80);

int RoundHalfEven(double aValue)
{
    return static_cast<int>(std::nearbyint(aValue));
}

// Ceil of a positive product, as the scale steps need it.
int CeilInt(double aValue)
{
    return static_cast<int>(std::ceil(aValue - 1e-9));
}

QRect Rect(int aLeft, int aTop, int aRight, int aBottom)
{
    return QRect(aLeft, aTop, std::max(0, aRight - aLeft), std::max(0, aBottom - aTop));
}

}   // namespace

TChartPercentOfIncome::TChartPercentOfIncome(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(u"ChartPercentOfIncome"_s);
    AssignDefaultFonts();
    InitScaling();
}

int TChartPercentOfIncome::AxisMax(int aPercent)
{
    int result = 0;
    if (aPercent < 500)
        result = CeilInt(aPercent * 0.04) * 25;
    else if (aPercent < 1000)
        result = CeilInt(aPercent * 0.02) * 50;
    else
        result = CeilInt(aPercent * 0.01) * 100;
    return std::max(100, result);
}

void TChartPercentOfIncome::Changed()
{
    ++FRepaints;
    update();
}

void TChartPercentOfIncome::SetPercent(int aValue)
{
    if (aValue == FPercent)
        return;
    FPercent = aValue;
    Changed();
}

void TChartPercentOfIncome::SetShowBarBorder(bool aValue)
{
    if (aValue == FShowBarBorder)
        return;
    FShowBarBorder = aValue;
    Changed();
}

void TChartPercentOfIncome::SetShowTopLine(bool aValue)
{
    if (aValue == FShowTopLine)
        return;
    FShowTopLine = aValue;
    Changed();
}

void TChartPercentOfIncome::SetShowBottomLine(bool aValue)
{
    if (aValue == FShowBottomLine)
        return;
    FShowBottomLine = aValue;
    Changed();
}

void TChartPercentOfIncome::SetChartLineColor(const QColor& aValue)
{
    if (aValue == FChartLineColor)
        return;
    FChartLineColor = aValue;
    Changed();
}

void TChartPercentOfIncome::SetFooterPosition(TChartFooterPostion aValue)
{
    if (aValue == FFooterPosition)
        return;
    FFooterPosition = aValue;
    Changed();
}

void TChartPercentOfIncome::SetText(QString& aField, const QString& aValue)
{
    const QString text = aValue.trimmed();
    if (text.compare(aField, Qt::CaseInsensitive) == 0)
        return;
    aField = text;
    Changed();
}

void TChartPercentOfIncome::SetChartFont(TFontKind aKind, const QFont& aFont)
{
    FFonts[aKind] = aFont;
    Changed();
}

void TChartPercentOfIncome::SetFontColor(TFontKind aKind, const QColor& aColor)
{
    FFontColors[aKind] = aColor;
    Changed();
}

void TChartPercentOfIncome::AssignDefaultFonts()
{
    for (int i = 0; i < 7; ++i)
    {
        FFonts[i] = QFont(u"Segoe UI"_s);
        FFonts[i].setBold(i == fkHeader || i == fkSubFooter || i == fkPercent);
        FFontColors[i] = i == fkPercent ? QColor(Qt::white) : QColor(Qt::black);
    }
}

double TChartPercentOfIncome::ScaleFactor() const
{
    if (!FAllowScaling)
        return 1.0;
    const int dpi = logicalDpiY();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

void TChartPercentOfIncome::InitScaling()
{
    const double s = ScaleFactor();
    FArrowHeadWidth = RoundHalfEven(9 * s);
    FArrowFullWidth = RoundHalfEven(16 * s);
    FArrowHeadHalf = RoundHalfEven(7 * s);
    FArrowTailHalf = RoundHalfEven(3 * s);
    FArrowCaptionGap = RoundHalfEven(3 * s);
    FBarTipGap = RoundHalfEven(1 * s);
    FBarWidth = static_cast<int>(40 * s);
    FBarLeftMargin = static_cast<int>(15 * s);
    FMargin = static_cast<int>(10 * s);
    FLeftMargin = FRightMargin = FTopMargin = FBottomMargin = static_cast<int>(10 * s);
    // Fixed sizes for a picture: the device's default height of a font of
    // size 0 would follow the printer rather than the layout.
    for (int i = 0; i < 7; ++i)
        FFonts[i].setPointSize(std::max(1, RoundHalfEven((i == fkBarValues || i == fkPercent ? 9 : 11) * s)));
}

int TChartPercentOfIncome::TextHeight(TFontKind aKind, const QString& aText, int aWidth) const
{
    if (aText.isEmpty())
        return 0;
    const QFontMetrics fm(FFonts[aKind]);
    return fm.boundingRect(QRect(0, 0, std::max(1, aWidth), 100000), Qt::TextWordWrap, aText).height();
}

TPercentChartLayout TChartPercentOfIncome::Layout(const QRect& aRect) const
{
    TPercentChartLayout layout = LayoutFor(aRect, FFooterPosition);
    if (layout.FooterPosition == cfpBottomRight && !FFooter.isEmpty() &&
        (layout.Footer.united(layout.SubFooter)).intersects(layout.Captions))
        layout = LayoutFor(aRect, cfpBottom);
    return layout;
}

TPercentChartLayout TChartPercentOfIncome::LayoutFor(const QRect& aRect, TChartFooterPostion aPosition) const
{
    TPercentChartLayout l;
    l.FooterPosition = aPosition;
    const int left = aRect.left();
    const int top = aRect.top();
    const int right = aRect.left() + aRect.width();
    const int bottom = aRect.top() + aRect.height();

    const int headerHeight = TextHeight(fkHeader, FHeader, right - FRightMargin - left - FLeftMargin);
    l.Header = Rect(left + FLeftMargin, top + FTopMargin, right - FRightMargin, top + FTopMargin + headerHeight);
    l.ChartTop = FHeader.isEmpty() ? top : l.Header.top() + l.Header.height() + FMargin;
    if (FShowTopLine)
    {
        l.TopLine = l.ChartTop;
        l.ChartTop += FMargin;
    }
    if (aPosition == cfpBottomRight)
        l.ChartBottom = bottom - FMargin;
    else
    {
        const int width = right - FRightMargin - left - FLeftMargin;
        const int footer = TextHeight(fkFooter, FFooter, width);
        const int sub = TextHeight(fkSubFooter, FSubFooter, width);
        const int footerTop = bottom - FBottomMargin - footer - sub;
        l.Footer = Rect(left + FLeftMargin, footerTop, right - FRightMargin, footerTop + footer);
        l.SubFooter = Rect(left + FLeftMargin, footerTop + footer, right - FRightMargin, footerTop + footer + sub);
        l.ChartBottom = footerTop - FMargin;
    }
    if (FShowBottomLine)
    {
        l.BottomLine = l.ChartBottom;
        l.ChartBottom -= 2 * FMargin;
    }
    const int axisMax = AxisMax(FPercent);
    l.LabelWidth = QFontMetrics(FFonts[fkBarValues]).horizontalAdvance(QString::number(axisMax) + u'%');

    const int barLeft = left + FBarLeftMargin + l.LabelWidth;
    l.Bar = Rect(barLeft, l.ChartTop + FMargin, barLeft + FBarWidth, l.ChartBottom - FMargin);
    l.InnerBar = FShowBarBorder ? Rect(l.Bar.left() + 2, l.Bar.top() + 1, l.Bar.left() + l.Bar.width() - 2,
                                       l.Bar.top() + l.Bar.height() - 1)
                                : l.Bar;
    const double ratio = 1.0 - static_cast<double>(FPercent) / axisMax;
    l.TargetY = l.Bar.top() + static_cast<int>(l.Bar.height() * ratio);

    // The scale's labels: as many as fit at two text heights apart.
    const int h = QFontMetrics(FFonts[fkBarValues]).height();
    const int a = h > 0 ? l.Bar.height() / (2 * h) : 0;
    l.LabelCount = a < 4 ? 2 : a <= 5 ? 5 : a <= 9 ? 6 : 11;
    for (int i = 0; i < l.LabelCount; ++i)
        l.Labels << QString::number(RoundHalfEven(static_cast<double>(axisMax) / (l.LabelCount - 1) * i)) + u'%';

    const int tipX = l.Bar.left() + l.Bar.width() + FBarTipGap;
    const int captionX = tipX + FArrowFullWidth + FArrowCaptionGap;
    const int captionRight = right - FMargin;
    const int c = TextHeight(fkTargetCaption, FTargetCaption, captionRight - captionX);
    const int d = TextHeight(fkTargetSubCaption, FTargetSubCaption, captionRight - captionX);
    int captionTop = std::max(l.TargetY - (c + d) / 2, std::max(l.ChartTop, top + 10));
    if (FShowTopLine)
        captionTop = std::max(captionTop, l.TopLine);
    l.Caption = Rect(captionX, captionTop, captionRight, captionTop + c);
    l.SubCaption = Rect(captionX, captionTop + c, captionRight, captionTop + c + d);
    l.Captions = Rect(captionX, captionTop, captionRight, captionTop + c + d);

    if (aPosition == cfpBottomRight)
    {
        const int footerLeft = l.Bar.left() + l.Bar.width() + FLeftMargin;
        const int width = right - FRightMargin - footerLeft;
        const int footer = TextHeight(fkFooter, FFooter, width);
        const int sub = TextHeight(fkSubFooter, FSubFooter, width);
        const int barBottom = l.Bar.top() + l.Bar.height();
        const int footerTop = barBottom - footer - sub;
        l.Footer = Rect(footerLeft, footerTop, right - FRightMargin, footerTop + footer);
        l.SubFooter = Rect(footerLeft, footerTop + footer, right - FRightMargin, footerTop + footer + sub);
    }
    return l;
}

void TChartPercentOfIncome::DrawChart(QPainter& aPainter, const QRect& aRect)
{
    InitScaling();
    const TPercentChartLayout l = Layout(aRect);
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing, false);
    auto text = [&](TFontKind aKind, const QRect& aBox, const QString& aText, int aFlags) {
        if (aText.isEmpty() || aBox.isEmpty())
            return;
        aPainter.setFont(FFonts[aKind]);
        aPainter.setPen(FFontColors[aKind]);
        aPainter.drawText(aBox, aFlags | Qt::TextWordWrap, aText);
    };
    const int width = aRect.width();

    text(fkHeader, l.Header, FHeader, Qt::AlignLeft | Qt::AlignTop);
    if (FShowTopLine)
    {
        aPainter.setPen(FChartLineColor);
        aPainter.drawLine(aRect.left(), l.TopLine, aRect.left() + width, l.TopLine);
    }
    if (l.FooterPosition == cfpBottom)
    {
        text(fkFooter, l.Footer, FFooter, Qt::AlignLeft | Qt::AlignTop);
        if (!FFooter.isEmpty())
            text(fkSubFooter, l.SubFooter, FSubFooter, Qt::AlignLeft | Qt::AlignTop);
        if (FShowBottomLine)
        {
            aPainter.setPen(FChartLineColor);
            aPainter.drawLine(aRect.left(), l.BottomLine, aRect.left() + width - FMargin, l.BottomLine);
        }
    }

    // The scale.
    const QFontMetrics valueMetrics(FFonts[fkBarValues]);
    const int h = valueMetrics.height();
    const int n = l.LabelCount;
    const int step = n > 1 ? l.Bar.height() / (n - 1) : 0;
    const int barBottom = l.Bar.top() + l.Bar.height();
    const int drawBottom = aRect.top() + aRect.height();
    for (int i = 0; i < n; ++i)
    {
        const int y = barBottom - step * i - static_cast<int>(static_cast<double>(n - i) / n * h);
        text(fkBarValues, Rect(aRect.left(), y, aRect.left() + l.LabelWidth + 10, drawBottom), l.Labels[i],
             Qt::AlignRight | Qt::AlignTop);
    }
    if (FShowBarBorder)
    {
        aPainter.setPen(FChartLineColor);
        aPainter.setBrush(Qt::NoBrush);
        aPainter.drawRect(l.Bar.adjusted(0, 0, -1, -1));
    }
    // The bar: the shortfall above the funded level, the income below.
    aPainter.setPen(Qt::NoPen);
    if (FPercent < 100)
        aPainter.fillRect(l.InnerBar, FShortfallColor);
    aPainter.fillRect(Rect(l.Bar.left(), l.TargetY, l.Bar.left() + l.Bar.width(), barBottom), FIncomeColor);

    // The percent on the bar, inside it.
    const QFontMetrics percentMetrics(FFonts[fkPercent]);
    const QString percent = QString::number(FPercent) + u'%';
    const int innerBottom = l.InnerBar.top() + l.InnerBar.height();
    const int percentTop = std::min(l.TargetY + 5, innerBottom - percentMetrics.height() - 5);
    text(fkPercent, Rect(l.Bar.left(), percentTop, l.Bar.left() + l.Bar.width(), percentTop + percentMetrics.height()),
         percent, Qt::AlignHCenter | Qt::AlignTop);

    // The arrow at the funded level.
    const QPoint tip(l.Bar.left() + l.Bar.width() + FBarTipGap, l.TargetY);
    const QPolygon arrow({tip, {tip.x() + FArrowHeadWidth, tip.y() - FArrowHeadHalf},
                          {tip.x() + FArrowHeadWidth, tip.y() - FArrowTailHalf},
                          {tip.x() + FArrowFullWidth, tip.y() - FArrowTailHalf},
                          {tip.x() + FArrowFullWidth, tip.y() + FArrowTailHalf},
                          {tip.x() + FArrowHeadWidth, tip.y() + FArrowTailHalf},
                          {tip.x() + FArrowHeadWidth, tip.y() + FArrowHeadHalf}, tip});
    aPainter.setPen(ArrowColor);
    aPainter.setBrush(ArrowColor);
    aPainter.drawPolygon(arrow);
    aPainter.setBrush(Qt::NoBrush);

    text(fkTargetCaption, l.Caption, FTargetCaption, Qt::AlignLeft | Qt::AlignTop);
    text(fkTargetSubCaption, l.SubCaption, FTargetSubCaption, Qt::AlignLeft | Qt::AlignTop);

    if (l.FooterPosition == cfpBottomRight)
    {
        text(fkFooter, l.Footer, FFooter, Qt::AlignLeft | Qt::AlignTop);
        if (!FFooter.isEmpty())
            text(fkSubFooter, l.SubFooter, FSubFooter, Qt::AlignLeft | Qt::AlignTop);
    }
    aPainter.restore();
}

QImage TChartPercentOfIncome::CreateBitmap(const QRect& aRect)
{
    QImage image(aRect.right() - aRect.left() + 1, aRect.bottom() - aRect.top() + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawChart(painter, QRect(0, 0, image.width(), image.height()));
    return image;
}

QPicture TChartPercentOfIncome::CreateMetafile(const QRect& aRect)
{
    QPicture picture;
    QPainter painter(&picture);
    DrawChart(painter, QRect(0, 0, aRect.width(), aRect.height()));
    painter.end();
    return picture;
}

void TChartPercentOfIncome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawChart(painter, rect());
}
