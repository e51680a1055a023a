/*
 * Draws tool tips as a styled balloon in place of Qt's own. The controller filters the
 * application's events: a ToolTip event on a widget with a tip leads to ShowHint, which splits the
 * tip, passes caption and text to a reused THintWindow with SetContent, places it with ShowAt and
 * starts the hide timer. SetContent has to come before ShowAt, as size, position and painting
 * follow from the stored style and document. sizeHint, BodyRect and paintEvent share the same
 * margins and call-out sizes, so a layout change in one must be matched in the others.
 */
#include "platform/ui/HintStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 6;
constexpr int CaptionGap = 4;
constexpr int CallOutHeight = 8;
constexpr int CallOutWidth = 12;
// From the balloon's near edge to the call-out's tip.
constexpr int CallOutOffset = 14;
constexpr int MaxTextWidth = 400;

bool CallOutAtBottom(THintCallOutPosition aPosition)
{
    return aPosition == hcpBottomLeft || aPosition == hcpBottomRight;
}

bool CallOutAtTop(THintCallOutPosition aPosition)
{
    return aPosition == hcpTopLeft || aPosition == hcpTopRight;
}

bool CallOutAtRight(THintCallOutPosition aPosition)
{
    return aPosition == hcpTopRight || aPosition == hcpBottomRight;
}

QFont FontOfSize(int aPointSize, bool aBold)
{
    QFont font = QApplication::font();
    if (aPointSize > 0)
        font.setPointSize(aPointSize);
    font.setBold(aBold);
    return font;
}

QIcon HintIcon(THintIconType aType, const QStyle* aStyle)
{
    switch (aType)
    {
    case hitNone:
        return QIcon();
    case hitApplication:
        return QApplication::windowIcon();
    case hitInformation:
        return aStyle->standardIcon(QStyle::SP_MessageBoxInformation);
    case hitWarning:
        return aStyle->standardIcon(QStyle::SP_MessageBoxWarning);
    case hitError:
        return aStyle->standardIcon(QStyle::SP_MessageBoxCritical);
    case hitQuestion:
        return aStyle->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
    return QIcon();
}

}  // namespace

void SplitHintText(const QString& aTip, QString& aCaption, QString& aText)
{
    aCaption.clear();
    aText = aTip;
    // For "<b>Save</b> Stores the file" the end tag is found at 7, so mid(3, 4) gives "Save" and
    // mid(11) the rest. The early returns leave the whole tip, untrimmed, in aText.
    const QString trimmed = aTip.trimmed();
    if (!trimmed.startsWith(QLatin1String("<b>"), Qt::CaseInsensitive))
        return;
    const int end = static_cast<int>(trimmed.indexOf(QLatin1String("</b>"), 0, Qt::CaseInsensitive));
    if (end < 0)
        return;
    // The caption is measured and drawn as plain text, so nested tags and entities are resolved
    // here.
    aCaption = QTextDocumentFragment::fromHtml(trimmed.mid(3, end - 3)).toPlainText().trimmed();
    aText = trimmed.mid(end + 4).trimmed();
}

// ---------------------------------------------------------------- THintWindow

THintWindow::THintWindow(QWidget* aParent) : QWidget(aParent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HintWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    FDocument = new QTextDocument(this);
    // The balloon adds its own Margin, so the document must not add a second one.
    FDocument->setDocumentMargin(0);
}

QFont THintWindow::CaptionFont() const
{
    return FontOfSize(FStyle.CaptionFontSize, FStyle.CaptionFontBold);
}

QFont THintWindow::TextFont() const
{
    return FontOfSize(FStyle.FontSize, false);
}

int THintWindow::IconExtent() const
{
    // Tests the icon itself as well as the type, since an application may have no window icon; no
    // space is then reserved or painted for it.
    if (FStyle.IconType == hitNone || HintIcon(FStyle.IconType, style()).isNull())
        return 0;
    return FStyle.IconSize == hisSmall ? 16 : 32;
}

void THintWindow::SetContent(const THintStyle& aStyle, const QString& aCaption, const QString& aText)
{
    FStyle = aStyle;
    FCaption = aCaption;
    FText = aText;
    FDocument->setDefaultFont(TextFont());
    if (Qt::mightBeRichText(aText))
        FDocument->setHtml(aText);
    else
        FDocument->setPlainText(aText);
    // A width of -1 turns wrapping off, so idealWidth gives the natural width of the text. At 650
    // it is then wrapped to 400; at 120 the document is narrowed to 120.
    FDocument->setTextWidth(-1);
    if (FDocument->idealWidth() > MaxTextWidth)
        FDocument->setTextWidth(MaxTextWidth);
    else
        FDocument->setTextWidth(FDocument->idealWidth());
    resize(sizeHint());
    update();
}

QSize THintWindow::sizeHint() const
{
    const QFontMetrics captionMetrics(CaptionFont());
    const int icon = IconExtent();
    const int captionWidth = FCaption.isEmpty() ? 0 : captionMetrics.horizontalAdvance(FCaption);
    const int captionHeight = FCaption.isEmpty() ? 0 : captionMetrics.height();
    const bool hasText = !FText.isEmpty();
    const int textWidth = hasText ? static_cast<int>(std::ceil(FDocument->size().width())) : 0;
    const int textHeight = hasText ? static_cast<int>(std::ceil(FDocument->size().height())) : 0;
    const int contentWidth = std::max(captionWidth, textWidth);
    const int contentHeight = captionHeight + (captionHeight > 0 && hasText ? CaptionGap : 0) + textHeight;
    // With a 32 pixel icon and a text of 120 by 14 and no caption, the width is 6 + 32 + 6 + 120 +
    // 6 = 170 and the height 6 + 32 + 6 = 44, or 52 with a call-out.
    const int width = Margin + icon + (icon > 0 ? Margin : 0) + contentWidth + Margin;
    int height = Margin + std::max(icon, contentHeight) + Margin;
    if (FStyle.CallOutPosition != hcpNone)
        height += CallOutHeight;
    // The minimum of 14 + 12 + 6 = 32 leaves room for the call-out on a very short hint.
    return QSize(std::max(width, CallOutOffset + CallOutWidth + Margin), height);
}

QRect THintWindow::BodyRect() const
{
    QRect body = rect();
    if (CallOutAtBottom(FStyle.CallOutPosition))
        body.setBottom(body.bottom() - CallOutHeight);
    else if (CallOutAtTop(FStyle.CallOutPosition))
        body.setTop(body.top() + CallOutHeight);
    return body;
}

void THintWindow::ShowAt(const QPoint& aGlobalPos)
{
    const QSize size = sizeHint();
    resize(size);
    const THintCallOutPosition callOut = FStyle.CallOutPosition;
    QPoint topLeft;
    if (callOut == hcpNone)
        topLeft = aGlobalPos + QPoint(2, 16);
    else
    {
        // Puts the call-out's tip on the requested point, using the same offset as paintEvent. On
        // the right side with x = 500 and a width of 170 the balloon starts at 344, and its tip at
        // 170 - 14 = 156 falls on 500.
        const int x = CallOutAtRight(callOut) ? aGlobalPos.x() - size.width() + CallOutOffset
                                              : aGlobalPos.x() - CallOutOffset;
        const int y = CallOutAtBottom(callOut) ? aGlobalPos.y() - size.height() : aGlobalPos.y();
        topLeft = QPoint(x, y);
    }
    if (const QScreen* screen = QGuiApplication::screenAt(aGlobalPos))
    {
        const QRect area = screen->availableGeometry();
        // std::clamp needs a lower bound no greater than the upper one; the inner max ensures that
        // when the balloon is larger than the screen, which then aligns it to the left or top
        // edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    move(topLeft);
    show();
    raise();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the one pixel outline on whole pixels, so antialiasing does not
    // blur its straight edges.
    const QRectF body = QRectF(BodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(body, CornerRadius(), CornerRadius());
    const THintCallOutPosition callOut = FStyle.CallOutPosition;
    if (callOut != hcpNone)
    {
        const qreal tipX = CallOutAtRight(callOut) ? width() - CallOutOffset : CallOutOffset;
        // The base runs from the tip towards the middle of the balloon, which gives the pointer
        // one vertical side in line with the tip.
        const qreal baseX = CallOutAtRight(callOut) ? tipX - CallOutWidth : tipX;
        QPainterPath pointer;
        if (CallOutAtBottom(callOut))
        {
            // The base overlaps the body by a pixel so that united() merges both into one outline
            // without a line between them.
            pointer.moveTo(baseX, body.bottom() - 1);
            pointer.lineTo(baseX + CallOutWidth, body.bottom() - 1);
            pointer.lineTo(tipX, height() - 0.5);
        }
        else
        {
            pointer.moveTo(baseX, body.top() + 1);
            pointer.lineTo(baseX + CallOutWidth, body.top() + 1);
            pointer.lineTo(tipX, 0.5);
        }
        pointer.closeSubpath();
        outline = outline.united(pointer);
    }
    const QPalette colors = QToolTip::palette();
    painter.setPen(colors.color(QPalette::ToolTipText));
    painter.setBrush(colors.color(QPalette::ToolTipBase));
    painter.drawPath(outline);

    const QRect content = BodyRect().adjusted(Margin, Margin, -Margin, -Margin);
    int left = content.left();
    if (const int icon = IconExtent(); icon > 0)
    {
        HintIcon(FStyle.IconType, style()).paint(&painter, QRect(left, content.top(), icon, icon));
        left += icon + Margin;
    }
    int top = content.top();
    if (!FCaption.isEmpty())
    {
        painter.setFont(CaptionFont());
        const QFontMetrics metrics(CaptionFont());
        painter.drawText(QRect(left, top, content.right() - left + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         FCaption);
        top += metrics.height() + CaptionGap;
    }
    if (!FText.isEmpty())
    {
        // The document layout draws from the origin, so the painter is moved to where the text
        // belongs.
        painter.translate(left, top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, colors.color(QPalette::ToolTipText));
        FDocument->documentLayout()->draw(&painter, context);
    }
}

// ---------------------------------------------------------------- THintStyleController

THintStyleController::THintStyleController(QObject* aParent) : QObject(aParent)
{
    FHideTimer = new QTimer(this);
    FHideTimer->setSingleShot(true);
    connect(FHideTimer, &QTimer::timeout, this, &THintStyleController::HideHint);
    if (qApp)
        qApp->installEventFilter(this);
}

THintStyleController::~THintStyleController()
{
    // The window is created without a parent, so it is deleted here; the QPointer is null if no
    // hint was shown or the window is already gone.
    delete FWindow.data();
}

void THintStyleController::ShowHint(const QPoint& aGlobalPos, const QString& aTip, QWidget* aWidget)
{
    if (aTip.trimmed().isEmpty())
    {
        HideHint();
        return;
    }
    if (!FWindow)
        FWindow = new THintWindow;
    QString caption;
    QString text;
    SplitHintText(aTip, caption, text);
    FWindow->SetContent(FHintStyle, caption, text);
    FWindow->ShowAt(aGlobalPos);
    FHintedWidget = aWidget;
    // Starting a running timer restarts it, so a new hint gets its full pause even if it replaces
    // another. A negative pause counts as 0, which hides the hint as soon as the event loop runs
    // again.
    FHideTimer->start(std::max(0, FHintHidePause));
}

void THintStyleController::HideHint()
{
    FHideTimer->stop();
    FHintedWidget = nullptr;
    if (FWindow)
        FWindow->hide();
}

bool THintStyleController::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    switch (aEvent->type())
    {
    case QEvent::ToolTip:
        if (auto* widget = qobject_cast<QWidget*>(aWatched); widget && !widget->toolTip().isEmpty())
        {
            // Returning true below ends the event here, so Qt does not show its own tip as well. A
            // widget without a tip takes the normal path instead.
            ShowHint(static_cast<QHelpEvent*>(aEvent)->globalPos(), widget->toolTip(), widget);
            aEvent->accept();
            return true;
        }
        break;
    case QEvent::Leave:
        // The filter sees Leave events of other widgets too; only the one the hint was shown for
        // may close it.
        if (FHintedWidget && aWatched == FHintedWidget)
            HideHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        // The hint goes, but the event is passed on, so the click or key still reaches its target.
        if (FWindow && FWindow->isVisible())
            HideHint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(aWatched, aEvent);
}
