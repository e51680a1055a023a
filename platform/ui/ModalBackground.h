#pragma once
// The dimmed sheet laid over the main window while a dialog is shown
// modally: borderless, black, 140 of 255 opaque, no caption.
#include <QWidget>

class TfrmModalBackground : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AlphaBlendValue = 140;

    explicit TfrmModalBackground(QWidget* aParent = nullptr);

    // Fully transparent (the dialog still sits above it) or dimmed.
    void SetDimmed(bool aDimmed);

protected:
    // Takes the main window's place and size; the primary screen's when
    // there is no main window.
    void showEvent(QShowEvent* aEvent) override;
};
