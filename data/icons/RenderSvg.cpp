// Renders a scalable picture (SVG) into a square PNG of a given size, for the
// program's resources: the icon theme draws its large pictures only as SVG.
//
//     pelx-render-svg <picture.svg> <out.png> <size>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // No display is needed to paint into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: pelx-render-svg <picture.svg> <out.png> <size>\n");
        return 2;
    }
    bool ok = false;
    const int size = QByteArray(argv[3]).toInt(&ok);
    if (!ok || size <= 0 || size > 1024)
    {
        std::fprintf(stderr, "pelx-render-svg: bad size \"%s\"\n", argv[3]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid())
    {
        std::fprintf(stderr, "pelx-render-svg: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG"))
    {
        std::fprintf(stderr, "pelx-render-svg: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
