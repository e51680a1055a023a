#pragma once
// Hints in the program's own look: a balloon, optionally with rounded
// corners, an icon, a caption over the text, and a call-out pointing at
// the mouse. While a hint style controller exists, the tool tips of all
// widgets (and the screen tips of the ribbon's items) show that way and
// hide after the controller's pause.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextDocument;
class QTimer;

enum THintIconType { hitNone, hitApplication, hitInformation, hitWarning, hitError, hitQuestion };
enum THintIconSize { hisSmall, hisLarge };
// Where the call-out sits on the balloon: at the bottom the balloon stands
// above the point it shows for, at the top below it.
enum THintCallOutPosition { hcpNone, hcpTopLeft, hcpTopRight, hcpBottomLeft, hcpBottomRight };

struct THintStyle
{
    // Point sizes; 0: the application font's.
    int CaptionFontSize = 0;
    bool CaptionFontBold = false;
    int FontSize = 0;
    bool Rounded = false;
    THintIconType IconType = hitNone;
    THintIconSize IconSize = hisLarge;
    THintCallOutPosition CallOutPosition = hcpNone;
};

// The caption of a tip is the bold text it starts with ("<b>Title</b>",
// as screen tips are written); the rest is its text. Without one the
// caption is empty and the whole tip is the text.
void SplitHintText(const QString& aTip, QString& aCaption, QString& aText);

// The balloon of one hint.
class THintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THintWindow(QWidget* aParent = nullptr);

    // Lays the balloon out for the content; aText may be rich text.
    void SetContent(const THintStyle& aStyle, const QString& aCaption, const QString& aText);
    // Places the balloon so that its call-out points at aGlobalPos (kept on
    // that screen) and shows it.
    void ShowAt(const QPoint& aGlobalPos);

    const THintStyle& Style() const { return FStyle; }
    QString Caption() const { return FCaption; }
    QString Text() const { return FText; }
    QFont CaptionFont() const;
    QFont TextFont() const;
    // The icon's side in pixels; 0 without an icon.
    int IconExtent() const;
    // The corner radius of the balloon.
    int CornerRadius() const { return FStyle.Rounded ? 6 : 0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    QRect BodyRect() const;
    THintStyle FStyle;
    QString FCaption;
    QString FText;
    QTextDocument* FDocument;
};

class THintStyleController : public QObject
{
    Q_OBJECT
public:
    explicit THintStyleController(QObject* aParent = nullptr);
    ~THintStyleController() override;

    // How long a hint stays, in milliseconds.
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int aMilliseconds) { FHintHidePause = aMilliseconds; }
    THintStyle& HintStyle() { return FHintStyle; }
    const THintStyle& HintStyle() const { return FHintStyle; }

    // Shows a tip (see SplitHintText) for aWidget, pointing at aGlobalPos;
    // an empty tip hides the hint.
    void ShowHint(const QPoint& aGlobalPos, const QString& aTip, QWidget* aWidget = nullptr);
    void HideHint();
    // The balloon, made on the first hint.
    THintWindow* HintWindow() const { return FWindow; }
    // The timer that hides the hint after the pause.
    const QTimer* HideTimer() const { return FHideTimer; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    int FHintHidePause = 5000;
    THintStyle FHintStyle;
    QPointer<THintWindow> FWindow;
    QPointer<QWidget> FHintedWidget;
    QTimer* FHideTimer;
};
