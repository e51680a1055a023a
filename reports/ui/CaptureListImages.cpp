#include "reports/ui/CaptureListImages.h"

#include <QWidget>

std::vector<TCapturedArea> CaptureListImages(const TCaptureList& aList)
{
    std::vector<TCapturedArea> result;
    for (const TCaptureInfo& info : aList.Items())
    {
        auto* widget = qobject_cast<QWidget*>(info.Handle.data());
        if (!widget)
            continue;
        result.push_back(TCapturedArea{info.Description, widget->grab().toImage()});
    }
    return result;
}
