#include "core/SingleInstance.h"

#include "core/Tracing.h"
#include "platform/instance/SingleInstance.h"
#include "platform/trace/Trace.h"


namespace {

TqvmOneInstanceApp*& TheOneInstanceApp()
{
    static TqvmOneInstanceApp* instance = nullptr;
    return instance;
}

const QString StartupCategory = QStringLiteral("Startup");

}  // namespace

TqvmOneInstanceApp::TqvmOneInstanceApp(std::function<void()> aOnActivate)
    : FInstance(std::make_unique<TSingleInstance>()), FOnActivate(std::move(aOnActivate))
{
    if (TracingOn)
        TTrace::Instance().Send(QStringLiteral("uQVMOneInstanceApp"));
    if (!TheOneInstanceApp())
        TheOneInstanceApp() = this;

    FInstance->SetActivationHandler([this] {
        if (TracingOn)
            SendCategoryLogMsg(StartupCategory, TTraceColor(), QStringLiteral("Activation requested by another copy"));
        if (FOnActivate)
            FOnActivate();
    });

    switch (FInstance->TryBecomeFirst(GetMutexName()))
    {
    case TInstanceCheck::First:
        if (TracingOn && !FInstance->ServerListening())
            SendCategoryLogValue(StartupCategory, TTraceColor(),
                                 QStringLiteral("Activation requests cannot be received"), FInstance->ServerPath());
        break;
    case TInstanceCheck::Second:
        FSecond = true;
        FAcknowledged = FInstance->ActivateFirst();
        if (TracingOn)
        {
            SendCategoryLogValue(StartupCategory, TTraceColor(), QStringLiteral("Found running copy"),
                                 FInstance->LockFilePath());
            SendCategoryLogValue(StartupCategory, TTraceColor(), QStringLiteral("Running copy acknowledged"),
                                 FAcknowledged ? QStringLiteral("True") : QStringLiteral("False"));
        }
        break;
    case TInstanceCheck::Unavailable:
        if (TracingOn)
            SendCategoryLogValue(StartupCategory, TTraceColor(), QStringLiteral("Single-instance lock unavailable"),
                                 FInstance->LockFilePath());
        break;
    }
}

TqvmOneInstanceApp::~TqvmOneInstanceApp()
{
    if (TheOneInstanceApp() == this)
        TheOneInstanceApp() = nullptr;
}

QString TqvmOneInstanceApp::GetMutexName()
{
    return QStringLiteral("APPLICATION-PELX");
}

void TqvmOneInstanceApp::SetOnActivate(std::function<void()> aOnActivate)
{
    FOnActivate = std::move(aOnActivate);
}

TqvmOneInstanceApp* OneInstanceApp()
{
    return TheOneInstanceApp();
}
