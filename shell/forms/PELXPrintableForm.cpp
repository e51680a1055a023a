#include "shell/forms/PELXPrintableForm.h"
#include "core/Config.h"
#include "core/TypedLists.h"
#include "platform/trace/Trace.h"
#include "database/SetupReportsClass.h"

TfrmPELXPrintable::TfrmPELXPrintable(QWidget* AOwner, const QString& aName)
    : TPELXBaseForm(AOwner, aName), FLanguageIDs(std::make_unique<TIntegerList>())
{
    FPrintAvailable = false;
    FOnPrint = nullptr;
    FOnPrintStatusChanged = nullptr;
    FReportSetup = GetConfigAs<TReportsSetup>(QStringLiteral("Reports"));
}

TfrmPELXPrintable::~TfrmPELXPrintable()
{
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("assigned(FOnResetPrinter)"), static_cast<bool>(FOnResetPrinter));
    if (FOnResetPrinter)
    {
        // The handler may clear the event; call a copy.
        const TOnResetPrinter reset = FOnResetPrinter;
        reset(this, true);
    }
    FLanguageIDs.reset();
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("name"), objectName());
}

TIntegerList& TfrmPELXPrintable::GetLanguageIDs()
{
    FLanguageIDs->Clear();
    FLanguageIDs->Add(DefaultReportLanguageID);
    return *FLanguageIDs;
}

void TfrmPELXPrintable::DoPrint()
{
    if (FOnPrint)
        FOnPrint(this);
}

void TfrmPELXPrintable::DoCancelPrint()
{
    if (FOnCancelPrint)
        FOnCancelPrint(this);
}

void TfrmPELXPrintable::DoPrintStatusChanged()
{
    if (FOnPrintStatusChanged)
        FOnPrintStatusChanged(this);
}

bool TfrmPELXPrintables::SupportsAutoGenPreview() const
{
    for (const TfrmPELXPrintable* window : *this)
        if (window && !window->ClassSupportsAutoGenPreview())
            return false;
    return true;
}
