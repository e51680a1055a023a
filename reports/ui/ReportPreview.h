#pragma once
// TfrmReportPreview: the small borderless pop-up beside the print window's
// report tree that fades in a report's preview picture while the mouse
// rests on the report. It is made with the print window and reused: Hide
// hides it, it is not freed between uses.
//
//     preview->SetMinTop(screenTop);
//     preview->ShowImage(tree->mapToGlobal(...).x() + 10, mouseY, icon->IconStream());
//     ...
//     preview->Hide();   // the mouse left the tree
//
// The timing and placement decisions are the plain functions below; the
// window only applies them.
#include "database/SetupReportsClass.h"
#include "shell/forms/PELXBaseForm.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QTimer;

// The delay before the picture of the report under the mouse shows, in
// milliseconds.
int PreviewDelay(TReportPreviewTime aTime);
// The pop-up's top edge for a picture aImageHeight high shown at the
// mouse's height aVertMid: a fifth of the picture above the mouse, but not
// above aMinTop.
int PreviewTop(int aVertMid, int aImageHeight, int aMinTop);
// The opacity (0..255) after one tick of the fade-in from aValue.
int NextPreviewBlend(int aValue);
// The opacity the fade-in starts from.
inline constexpr int PreviewStartBlend = 25;

// What the mouse moving over the tree does to the preview.
enum TPreviewHover
{
    phNothing,   // the same report: the timer runs on, the picture stays
    phStart,     // another report with a picture: (re)start the timer
    phHide       // anything else: hide the pop-up
};
// aPreviewsOn: "Show Report Preview" is on and the catalogue has preview
// pictures; aReportID: the report under the mouse (empty: no report node);
// aHasIcon: that report has a picture; aShownID: the report the preview
// was last started for.
TPreviewHover PreviewHoverAction(bool aPreviewsOn, const QString& aReportID, bool aHasIcon, const QString& aShownID);

class TfrmReportPreview : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmReportPreview(QWidget* AOwner = nullptr);

    // The lowest top edge the pop-up may take (0 at creation).
    int MinTop() const { return FMinTop; }
    void SetMinTop(int aValue) { FMinTop = aValue; }

    // Shows the picture of aIconStream (any image format Qt reads) at its
    // own size, the pop-up's left edge at aLeft and its top from aVertMid
    // (PreviewTop), fading in without taking the focus. Nothing happens for
    // an empty stream or one that is no picture; false then.
    bool ShowImage(int aLeft, int aVertMid, const QByteArray& aIconStream);
    // Hides the pop-up and stops the fade-in.
    void Hide();

    // The current opacity (0..255) and whether the fade-in runs.
    int BlendValue() const { return FBlendValue; }
    bool Fading() const;
    QLabel* Picture() const { return FPicture; }

public slots:
    // One tick of the fade-in.
    void OnShowTimer();

private:
    void ApplyBlend();

    QLabel* FPicture = nullptr;
    QLabel* FCaption = nullptr;
    QTimer* FShowTimer = nullptr;
    int FMinTop = 0;
    int FBlendValue = 255;
};
