#pragma once
// The capture command's grab: a picture of every area of a capture list
// whose widget still exists, with the area's description, in list order.
#include "reports/CaptureList.h"

#include <QImage>
#include <QString>
#include <vector>

struct TCapturedArea
{
    QString Description;
    QImage Image;
};

std::vector<TCapturedArea> CaptureListImages(const TCaptureList& aList);
