#pragma once
// A recorded (vector) picture played onto a white bitmap of its bounds, so
// that a test can look at the colours it draws.
#include <QImage>
#include <QPainter>
#include <QPicture>

inline QImage PictureImage(const QPicture& aPicture)
{
    const QRect bounds = aPicture.boundingRect();
    if (bounds.isEmpty())
        return QImage();
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-bounds.topLeft());
    painter.drawPicture(0, 0, aPicture);
    painter.end();
    return image;
}
