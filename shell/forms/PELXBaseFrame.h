#pragma once
// The base of the program's frames: reusable panels that windows embed.
// Like the base window it queues a deferred AfterCreate (run once from the
// event loop after construction, dropped when the frame is destroyed
// first), and it scales pixel sizes by its own scale factor. A frame owns
// its components: the editor configuration of the window around it does
// not descend into it.
#include <QWidget>

class TPELXBaseFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPELXBaseFrame(QWidget* aOwner = nullptr, const QString& aName = QString());

    // Once, from the event loop after the constructor; empty in the base.
    virtual void AfterCreate();

    // The frame's pixels per inch / 96 (1.0 at the normal text size).
    double GetScaleFactor() const;
    // aValue x GetScaleFactor, rounded half to even.
    int ScaleByFactor(int aValue) const;
};
