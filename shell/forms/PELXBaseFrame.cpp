#include "shell/forms/PELXBaseFrame.h"
#include "core/types/Currency.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/PELXBaseForm.h"

TPELXBaseFrame::TPELXBaseFrame(QWidget* aOwner, const QString& aName) : QWidget(aOwner)
{
    if (!aName.isEmpty())
        setObjectName(aName);
    setProperty(ComponentOwnerProperty, true);
    resize(320, 240);
    // A frame destroyed before the event loop gets there takes the queued
    // call with it.
    QMetaObject::invokeMethod(this, [this] { AfterCreate(); }, Qt::QueuedConnection);
}

void TPELXBaseFrame::AfterCreate() {}

double TPELXBaseFrame::GetScaleFactor() const
{
    return WidgetPPI(this) / 96.0;
}

int TPELXBaseFrame::ScaleByFactor(int aValue) const
{
    return static_cast<int>(RoundHalfEven(static_cast<long double>(aValue) * GetScaleFactor()));
}
