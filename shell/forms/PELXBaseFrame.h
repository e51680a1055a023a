#pragma once
// The base of the program's frames: reusable panels that windows embed.
// Like the base window it queues a deferred AfterCreate (run once from the
// event loop after construction, dropped when the frame is destroyed
// first), and it scales pixel sizes by its own scale factor. A frame owns
// its components: the editor configuration of the window around it does
// not descend into it.
//
// TQGRetireBalances manages one caption-and-value row in a layout group
// (the balances of the Gap Analysis person data).
#include <QWidget>

class TLayoutGroup;
class TLayoutItem;

class TPELXBaseFrame : public QWidget
{
    Q_OBJECT
public:
    // 320 x 240.
    explicit TPELXBaseFrame(QWidget* aOwner = nullptr, const QString& aName = QString());

    // Once, from the event loop after the constructor; empty in the base.
    // Frames override it for work that needs the frame built and parented.
    virtual void AfterCreate();

    // The frame's pixels per inch / 96 (1.0 at the normal text size).
    double GetScaleFactor() const;
    // aValue x GetScaleFactor, rounded half to even.
    int ScaleByFactor(int aValue) const;
};

// One caption-and-value row. Valid between CreateGroup and Remove; after
// Remove its fields must not be used.
struct TQGRetireBalances
{
    TLayoutGroup* lgRetireBalance = nullptr;
    TLayoutItem* liBalanceCaption = nullptr;
    TLayoutItem* liValue = nullptr;

    // A borderless horizontal row at the end of aParent: the caption (135
    // pixels wide), 10 pixels, the value at the right and bottom.
    TLayoutGroup* CreateGroup(TLayoutGroup* aParent);
    void UpdateValues(const QString& aCaption, const QString& aValue);
    // Frees the row with its two items.
    void Remove();
};
