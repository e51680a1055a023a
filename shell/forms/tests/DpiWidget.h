#pragma once
// A widget (a window, a chart view ...) with a chosen number of pixels per
// inch, for the tests of what scales with them.
#include <QPaintDevice>

template <class W>
class TDpiWidget : public W
{
public:
    using W::W;
    int FDpi = 96;

protected:
    int metric(QPaintDevice::PaintDeviceMetric aMetric) const override
    {
        if (aMetric == QPaintDevice::PdmDpiX || aMetric == QPaintDevice::PdmDpiY)
            return FDpi;
        return W::metric(aMetric);
    }
};
