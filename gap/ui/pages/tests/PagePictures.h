#pragma once
// Pictures of a result page for docs/screenshots: the page alone in a
// 1366 x 768 window, saved as artifacts/gap-pages/<name> (below the folder
// the tests run in) once each shot's preparation has run.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

inline void SavePagePictures(QWidget& aPage, const std::function<void()>& aShow,
                             const std::vector<std::pair<QString, std::function<void()>>>& aShots)
{
    QWidget window;
    window.resize(1366, 768);
    aPage.setParent(&window);
    aPage.setGeometry(0, 0, 1366, 768);
    window.show();
    aShow();
    QTest::qWait(200);
    const QString dir = QDir::currentPath() + QStringLiteral("/artifacts/gap-pages");
    QDir().mkpath(dir);
    for (const auto& [name, prepare] : aShots)
    {
        if (prepare)
            prepare();
        QTest::qWait(50);
        const QImage picture = window.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_TRUE(picture.save(dir + u'/' + name)) << name.toStdString();
    }
    aPage.setParent(nullptr);
}
