#pragma once
// The splash screen: shown from program start until the main window is
// ready, with a status line that the start-up work updates while it blocks
// the event loop, and a fade-out. A click closes it; closing frees it, and
// its destruction clears the program's splash reference (SplashScreen()).
#include "shell/forms/PELXBaseForm.h"

#include <QPixmap>

class QLabel;
class QTimer;
class TLayoutItem;

// The maker's name and the notice line the splash screen shows (UTF-8).
inline constexpr char SplashMakerName[] = "Fenwold, Inc.";
inline constexpr char ProgramNoticeText[] =
    "Retirement planning for financial advisers. This program is protected by copyright law.";

class TfrmSplashScreen : public TPELXBaseForm
{
    Q_OBJECT
public:
    // Without border, on top, centred on the screen; status "Loading...".
    // Becomes the program's splash screen.
    explicit TfrmSplashScreen(QWidget* AOwner = nullptr);
    ~TfrmSplashScreen() override;

    // Shows aText as the status and repaints at once.
    void SetStatus(const QString& aText);
    QString StatusText() const;

    // Starts the fade-out: the opacity falls by 4 of 255 every 10 ms; at 0
    // the splash closes.
    void AlphaBlendClose();
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    QTimer* AlphaBlendTimer() const { return tmrAlphaBlendClose; }
    // One step of the fade-out (the timer's tick).
    void AlphaBlendTick();

    // "SPLASH_PELX_BLANK_JPG" when that picture is among the program's
    // data resources, else "SPLASH_PELX_BLANK".
    static QString SplashResourceName();
    // The picture of that name: a name with "JPG" is read as a JPEG from
    // the data resources, any other as a PNG picture; a null picture when
    // it is missing.
    static QPixmap LoadSplashPicture(const QString& aResourceName);

protected:
    void DoShow() override;
    void mousePressEvent(QMouseEvent* aEvent) override;

private:
    QLabel* imgSplash = nullptr;
    TLayoutItem* lliMakerName = nullptr;
    TLayoutItem* lliNotice = nullptr;
    TLayoutItem* lliStatus = nullptr;
    TLayoutItem* lliAppType = nullptr;
    QLabel* FStatusLabel = nullptr;
    QTimer* tmrAlphaBlendClose = nullptr;
    QPixmap FPicture;
    int FAlphaBlendValue = 255;
};

// The program's splash screen while it exists; null before and after.
TfrmSplashScreen* SplashScreen();
