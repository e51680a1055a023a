#pragma once
// Shared cell and header styles for grids and editors. A style gives only
// the values assigned to it (colour, font, text colour, background
// picture); a grid model answers its display roles from the styles it
// uses, so views draw them without being filled cell by cell.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariant>

class TStyle
{
public:
    TStyle() = default;
    explicit TStyle(const QString& aName) : FName(aName) {}

    const QString& Name() const { return FName; }
    void SetName(const QString& aName) { FName = aName; }

    bool HasColor() const { return FColor.isValid(); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& aColor) { FColor = aColor; }

    bool HasFont() const { return FHasFont; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont& aFont) { FFont = aFont; FHasFont = true; }
    void ClearFont() { FFont = QFont(); FHasFont = false; }

    bool HasTextColor() const { return FTextColor.isValid(); }
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& aColor) { FTextColor = aColor; }

    bool HasBitmap() const { return !FBitmap.isNull(); }
    const QPixmap& Bitmap() const { return FBitmap; }
    void SetBitmap(const QPixmap& aBitmap) { FBitmap = aBitmap; }

    // Copies everything but the name.
    void Assign(const TStyle& aSource);

    // The value of a display role (Qt::BackgroundRole, Qt::ForegroundRole,
    // Qt::FontRole) as a model's data() returns it; an invalid value when
    // the style does not assign it, so the view's default applies. The
    // background picture is the grid's, not a cell's: views draw it behind
    // the cells themselves.
    QVariant RoleData(int aRole) const;

private:
    QString FName;
    QColor FColor;
    QFont FFont;
    bool FHasFont = false;
    QColor FTextColor;
    QPixmap FBitmap;
};
