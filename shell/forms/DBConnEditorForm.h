#pragma once
// "PELX Database Connection Editor": the connection settings frame with OK
// and Cancel, opened by the main window's "DB Connection" command. OK
// saves the frame into the machine settings; the main window then
// reconnects.
#include <QDialog>

class QPushButton;
class QTimer;
class TframeConnSettings;

class TfrmDBConnEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDBConnEditor(QWidget* AOwner = nullptr);

    static QString ClassDescription();
    // Shows the editor over the dimmed background; true when the agent
    // saved with OK.
    static bool Execute(QWidget* aOwner);

    TframeConnSettings* Frame() const { return FframeConnSettings; }
    QTimer* WidthTimer() const { return tmrWidth; }
    // Widens the window to the frame's required width; the timer keeps
    // running while the window was narrower.
    void CheckWidth();

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void OKClick();

    TframeConnSettings* FframeConnSettings = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* tmrWidth = nullptr;
};
