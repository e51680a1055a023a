#include "platform/crash/PELXApplication.h"

#include "platform/crash/CrashReport.h"

#include <QEvent>
#include <QMetaEnum>
#include <QWidget>

#include <exception>

namespace PELXApplicationImpl {

QString Describe(const char* aClassName, const QString& aObjectName)
{
    QString text = QString::fromLatin1(aClassName);
    if (!aObjectName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(aObjectName);
    return text;
}

QString EventTypeName(int aType)
{
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* name = types.valueToKey(aType);
    return name ? QString::fromLatin1(name) : QStringLiteral("event %1").arg(aType);
}

}   // namespace PELXApplicationImpl

using namespace PELXApplicationImpl;

TPELXApplication::TPELXApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TPELXApplication::~TPELXApplication() = default;

bool TPELXApplication::notify(QObject* aReceiver, QEvent* aEvent)
{
    // Only the event's type is kept beforehand (an event may be gone by the
    // time its handler has thrown); the receiver is described after the
    // throw, as the handler that threw normally still runs on it.
    const int type = aEvent ? static_cast<int>(aEvent->type()) : 0;
    try
    {
        return QApplication::notify(aReceiver, aEvent);
    }
    catch (...)
    {
        ReportException(std::current_exception(), DescribeReceiverAndEvent(aReceiver, type));
    }
    return false;
}

QString TPELXApplication::DescribeReceiverAndEvent(const QObject* aReceiver, int aEventType)
{
    QString text;
    if (aReceiver)
    {
        text = Describe(aReceiver->metaObject()->className(), aReceiver->objectName());
        if (aReceiver->isWidgetType())
        {
            const QWidget* window = static_cast<const QWidget*>(aReceiver)->window();
            if (window && window != aReceiver)
                text += QStringLiteral(" in ") + Describe(window->metaObject()->className(), window->objectName());
        }
    }
    else
        text = QStringLiteral("(no receiver)");
    return text + QStringLiteral(" / ") + EventTypeName(aEventType);
}
