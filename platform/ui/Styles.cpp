#include "platform/ui/Styles.h"

#include <QBrush>

void TStyle::Assign(const TStyle& aSource)
{
    FColor = aSource.FColor;
    FFont = aSource.FFont;
    FHasFont = aSource.FHasFont;
    FTextColor = aSource.FTextColor;
    FBitmap = aSource.FBitmap;
}

QVariant TStyle::RoleData(int aRole) const
{
    switch (aRole)
    {
    case Qt::BackgroundRole:
        return HasColor() ? QVariant(QBrush(FColor)) : QVariant();
    case Qt::ForegroundRole:
        return HasTextColor() ? QVariant(QBrush(FTextColor)) : QVariant();
    case Qt::FontRole:
        return FHasFont ? QVariant(FFont) : QVariant();
    default:
        return QVariant();
    }
}
