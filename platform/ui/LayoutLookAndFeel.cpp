#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/Fonts.h"

QFont TLayoutCaptionOptions::Font() const
{
    QFont font = ProgramFont(FontName, FontSize);
    if (Bold)
        font.setBold(true);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

bool TLayoutCaptionOptions::operator==(const TLayoutCaptionOptions& aOther) const
{
    return FontName == aOther.FontName && FontSize == aOther.FontSize && Bold == aOther.Bold &&
           Italic == aOther.Italic && Underline == aOther.Underline && TextColor == aOther.TextColor &&
           HotTrack == aOther.HotTrack;
}

TLayoutLookAndFeel::TLayoutLookAndFeel(TLayoutLookAndFeelKind aKind, QObject* aParent)
    : QObject(aParent), FKind(aKind)
{
}

void TLayoutLookAndFeel::SetGroupOptions(const TLayoutCaptionOptions& aOptions)
{
    if (FGroup == aOptions)
        return;
    FGroup = aOptions;
    emit Changed();
}

void TLayoutLookAndFeel::SetItemOptions(const TLayoutCaptionOptions& aOptions)
{
    if (FItem == aOptions)
        return;
    FItem = aOptions;
    emit Changed();
}

void TLayoutLookAndFeel::SetFontSizes(int aGroupSize, int aItemSize)
{
    if (FGroup.FontSize == aGroupSize && FItem.FontSize == aItemSize)
        return;
    FGroup.FontSize = aGroupSize;
    FItem.FontSize = aItemSize;
    emit Changed();
}

void TLayoutLookAndFeel::Assign(const TLayoutLookAndFeel& aSource)
{
    FKind = aSource.FKind;
    FGroup = aSource.FGroup;
    FItem = aSource.FItem;
    emit Changed();
}
