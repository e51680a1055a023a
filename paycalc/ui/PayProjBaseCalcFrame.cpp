/*
 * Gives the result pages their settings button, works out where its menu opens, and keeps the
 * shared list of page classes that are registered, found by title and cleared together.
 */
#include "paycalc/ui/PayProjBaseCalcFrame.h"

#include "core/Config.h"
#include "paycheck/PaySetup.h"
#include "shell/forms/FormHelpers.h"

#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

TframePayProjBaseCalc::TframePayProjBaseCalc(QWidget* aOwner, TdmPayCalc* aDMPayCalc,
                                             TdmPayProjPrint* admPayProjPrint, const QString& aName)
    : TframePayProjBase(aOwner, aDMPayCalc, aName), FPayConfig(GetConfigAs<TPaySetup>(u"Paycheck"_s)),
      FdmProjData(admPayProjPrint)
{
    btnConfig = new QToolButton(this);
    btnConfig->setObjectName(u"btnConfig"_s);
    LoadGlyphFromResource(btnConfig, u"CONFIG_24"_s);
    btnConfig->setText(QString());
    btnConfig->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    btnConfig->setFocusPolicy(Qt::NoFocus);
    btnConfig->setToolTip(u"Settings of this page"_s);
    connect(btnConfig, &QToolButton::clicked, this, [this] { btnConfigClick(); });
}

TframePayProjBaseCalc::~TframePayProjBaseCalc() = default;

bool TframePayProjBaseCalc::GetGraphic(TPELXReportGraphic& /*aRG*/)
{
    return false;
}

int TframePayProjBaseCalc::ConfigMenuLeft(int aButtonLeft, int aButtonRight, int aMenuWidth)
{
    // Lines the menu's right edge up with the button's. With a button from 300 to 324 and a menu
    // 200 wide, the menu starts at 124; with a button from 10 to 34 the result is -166, so it
    // starts at the button's left edge, 10.
    const int left = aButtonRight - aMenuWidth;
    return left > 0 ? left : aButtonLeft;
}

void TframePayProjBaseCalc::PopupMenuAtButton(QMenu* aMenu)
{
    if (!aMenu)
        return;
    const QPoint bottomLeft = btnConfig->mapToGlobal(QPoint(0, btnConfig->height()));
    const QPoint bottomRight = btnConfig->mapToGlobal(QPoint(btnConfig->width(), btnConfig->height()));
    // Applies the style first, because the size hint read next depends on it.
    aMenu->ensurePolished();
    const int left = ConfigMenuLeft(bottomLeft.x(), bottomRight.x(), aMenu->sizeHint().width());
    aMenu->popup(QPoint(left, bottomLeft.y()));
}

const TframePayProjBaseCalcClass* TframePayProjBaseCalcClassList::ByTitle(const QString& aTitle) const
{
    for (const TframePayProjBaseCalcClass& c : FItems) {
        // Case is ignored and the first match wins. The result points into the list, so it must
        // not be kept past a Clear.
        if (c.PageTitle.compare(aTitle, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

TframePayProjBaseCalcClassList& PayProjCalcFrameClasses()
{
    // Built on the first call, so registration during static initialization works in any order of
    // source files.
    static TframePayProjBaseCalcClassList classes;
    return classes;
}

void RegisterPayProjCalcFrame(const TframePayProjBaseCalcClass& aClass)
{
    PayProjCalcFrameClasses().Add(aClass);
}

void UnregisterPayProjCalcFrames()
{
    PayProjCalcFrameClasses().Clear();
}
