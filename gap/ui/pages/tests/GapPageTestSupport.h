#pragma once
// What the result pages' tests share: the pages registered as at start-up
// (before the gap settings, which list them) with the settings they read, a
// page made through its registered class as the Duruz Edi window makes it,
// and a window that shows a page alone for its pictures.
//
//     RegisterGapPagesAndSettings({RegisterDBCalcActAccumValues});
//     auto page = MakeGapPage<TframeActAccumulationValues>(u"TframeActAccumulationValues"_s, calcs);
//     TPagePictureWindow window(*page, QSize(1366, 768));
//     window.Save(u"gap-account-accumulation-1366x768.png"_s);
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/DBCalcBase.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <memory>

inline void RegisterGapPagesAndSettings(std::initializer_list<void (*)()> aRegister)
{
    ClearDBCalcForms();
    for (void (*r)() : aRegister)
        r();
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

inline void FreeGapPagesAndSettings()
{
    FreeConfig();
    ClearDBCalcForms();
}

// Null when the class is not registered; with aAfterCreate the page's
// deferred start (AfterCreate) has run.
template <class T>
std::unique_ptr<T> MakeGapPage(const QString& aClassName, TRetireCalcs& aCalcs, TdmDBCalcs* aGap = nullptr,
                               bool aAfterCreate = true)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(aClassName);
    if (!c)
        return nullptr;
    std::unique_ptr<T> page(static_cast<T*>(c->Create(nullptr, false, nullptr, &aCalcs, aGap)));
    if (aAfterCreate)
        page->AfterCreate();
    return page;
}

// The page alone in a shown window of aSize; the page has no parent again
// when the window goes.
class TPagePictureWindow
{
public:
    TPagePictureWindow(QWidget& aPage, const QSize& aSize) : FPage(aPage)
    {
        FWindow.resize(aSize);
        aPage.setParent(&FWindow);
        aPage.setGeometry(QRect(QPoint(0, 0), aSize));
        FWindow.show();
        QTest::qWait(150);
    }
    ~TPagePictureWindow() { FPage.setParent(nullptr); }
    TPagePictureWindow(const TPagePictureWindow&) = delete;
    TPagePictureWindow& operator=(const TPagePictureWindow&) = delete;

    // The window as it stands, saved as aName under artifacts/gap-pages/
    // of the current folder; a null picture when it could not be saved.
    QImage Save(const QString& aName)
    {
        QTest::qWait(50);
        const QString dir = QDir::currentPath() + QStringLiteral("/artifacts/gap-pages");
        QDir().mkpath(dir);
        const QImage picture = FWindow.grab().toImage();
        return picture.save(dir + u'/' + aName) ? picture : QImage();
    }

private:
    QWidget FWindow;
    QWidget& FPage;
};
