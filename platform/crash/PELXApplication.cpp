#include "platform/crash/PELXApplication.h"
TPELXApplication::TPELXApplication(int& argc, char** argv) : QApplication(argc, argv) {}
TPELXApplication::~TPELXApplication() = default;
bool TPELXApplication::notify(QObject* aReceiver, QEvent* aEvent)
{
    return QApplication::notify(aReceiver, aEvent);
}
