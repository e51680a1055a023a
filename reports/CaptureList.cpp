/*
 * Appends areas in call order; duplicates and null handles are kept.
 */
#include "reports/CaptureList.h"

int TCaptureList::Add(QObject* aHandle, const QString& aDescription)
{
    FItems.push_back(TCaptureInfo{QPointer<QObject>(aHandle), aDescription});
    return Count() - 1;
}
