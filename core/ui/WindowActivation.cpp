#include "core/ui/WindowActivation.h"

#include <QWidget>

void BringWindowToFront(QWidget* aWindow)
{
    if (!aWindow)
        return;
    if (aWindow->isMinimized())
        aWindow->setWindowState((aWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    aWindow->show();
    aWindow->raise();
    aWindow->activateWindow();
}
