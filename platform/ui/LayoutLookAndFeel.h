#pragma once
// Look-and-feel of layout captions: the fonts and colours of group
// captions and item captions that layout controls, groups and items take
// from a shared object. Changing an object updates every layout using it.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

enum TLayoutLookAndFeelKind { lfkStandardSkin = 0, lfkWeb = 1 };

// The caption font and colour of groups or of items. An empty font name or
// a size of 0 keeps the application font's; an invalid colour keeps the
// palette's text colour.
struct TLayoutCaptionOptions
{
    QString FontName;
    int FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor;
    // The caption highlights (underlined, link colour) under the mouse.
    bool HotTrack = false;

    // The font the options describe, the design font name mapped to an
    // installed one.
    QFont Font() const;
    bool operator==(const TLayoutCaptionOptions& aOther) const;
};

class TLayoutLookAndFeel : public QObject
{
    Q_OBJECT
public:
    explicit TLayoutLookAndFeel(TLayoutLookAndFeelKind aKind = lfkStandardSkin, QObject* aParent = nullptr);

    TLayoutLookAndFeelKind Kind() const { return FKind; }

    const TLayoutCaptionOptions& GroupOptions() const { return FGroup; }
    const TLayoutCaptionOptions& ItemOptions() const { return FItem; }
    void SetGroupOptions(const TLayoutCaptionOptions& aOptions);
    void SetItemOptions(const TLayoutCaptionOptions& aOptions);
    // Sizes only, for both captions.
    void SetFontSizes(int aGroupSize, int aItemSize);

    // Takes the kind and both caption options of aSource (not its name).
    void Assign(const TLayoutLookAndFeel& aSource);

signals:
    void Changed();

private:
    TLayoutLookAndFeelKind FKind;
    TLayoutCaptionOptions FGroup;
    TLayoutCaptionOptions FItem;
};
