#include "platform/crash/CrashReport.h"
// (first version: declarations published; the reporter follows)
TCrashReport::TCrashReport() = default;
TCrashReport::TCrashReport(std::exception_ptr aException, const QString& aReceiverAndEvent, const QString&, int aNumber)
    : FExceptObject(aException), FReceiverAndEvent(aReceiverAndEvent), FExceptionNumber(aNumber)
{
}
TCrashHandlerComponent::TCrashHandlerComponent(QObject* aParent) : QObject(aParent)
{
    setObjectName(QStringLiteral("MadExceptHandler"));
}
TCrashHandlerComponent::~TCrashHandlerComponent() = default;
