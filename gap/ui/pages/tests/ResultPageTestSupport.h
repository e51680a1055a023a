#pragma once
// What the overview pages' tests share: the page class registered as at
// start-up with the settings the pages read, the page made through its
// registered class as the window makes it, and a picture of the page at
// 1366 x 768 kept under artifacts/gap-pages/ for the docs.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/DBCalcBase.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

inline void RegisterResultPage(void (*aRegister)())
{
    ClearDBCalcForms();
    aRegister();
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

// Null when the class is not registered.
template <class T>
std::unique_ptr<T> MakeResultPage(const QString& aClassName, TRetireCalcs& aCalcs, TdmDBCalcs* aPenCalcs = nullptr)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(aClassName);
    if (!c)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(c->Create(nullptr, false, nullptr, &aCalcs, aPenCalcs)));
}

// The page in a window of the screen's size, drawn and saved as aFile.
inline void SaveResultPagePicture(QWidget& aPage, const QString& aFile)
{
    QWidget window;
    window.resize(1366, 768);
    aPage.setParent(&window);
    aPage.setGeometry(0, 0, 1366, 768);
    window.show();
    QTest::qWait(150);
    const QString dir = QDir::currentPath() + QStringLiteral("/artifacts/gap-pages");
    QDir().mkpath(dir);
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(1366, 768));
    EXPECT_TRUE(picture.save(dir + u'/' + aFile));
    aPage.setParent(nullptr);
}
