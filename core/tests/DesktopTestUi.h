#pragma once
// A user interface for tests of the desktop questions (core/IUi.h): screens
// and the Shift key as the test sets them, and the addresses handed over
// recorded instead of opened. Installed for its lifetime.
#include "core/IUi.h"

#include <QStringList>
#include <QUrl>

class TDesktopTestUi : public TDefaultUi
{
public:
    TDesktopTestUi() : FPrevious(SetUi(this)) {}
    ~TDesktopTestUi() override { SetUi(FPrevious); }
    TDesktopTestUi(const TDesktopTestUi&) = delete;
    TDesktopTestUi& operator=(const TDesktopTestUi&) = delete;

    bool Screens(TUiScreens& aScreens) override
    {
        if (!HasScreen)
            return false;
        aScreens = Screen;
        return true;
    }
    bool IsShiftDown() override { return ShiftDown; }
    bool OpenUrl(const QUrl& aUrl) override
    {
        Opened << aUrl.toString();
        return OpenSucceeds;
    }

    bool HasScreen = false;
    TUiScreens Screen;
    bool ShiftDown = false;
    bool OpenSucceeds = true;
    QStringList Opened;

private:
    IUi* FPrevious;
};
