#include "shell/main/ShellUi.h"

#include "core/IUi.h"
#include "core/UiMessages.h"
#include "core/ui/DlgProgress.h"
#include "shell/main/MasterLogic.h"
#include "platform/ui/MainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

struct TButtonMap
{
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
};

const TButtonMap Buttons[] = {
    {mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},       {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon IconOf(TMsgDlgType aKind)
{
    switch (aKind)
    {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// The caption a box without one gets: what kind of message it is, as the
// boxes of other programs say it; the application's title for a custom one.
QString CaptionOr(const QString& aCaption, TMsgDlgType aKind = mtCustom)
{
    if (!aCaption.isEmpty())
        return aCaption;
    switch (aKind)
    {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return QString::fromLatin1(ApplicationTitleText);
}

// A box over the main window (the screen when there is none), brought to
// the front.
// The title bar shows the box's whole caption: a box whose text is shorter
// than its caption is widened to it, with room for the title bar's icon
// and buttons (at most most of the screen).
void FitTitle(QMessageBox& aBox)
{
    constexpr int TitleBarButtons = 120;
    QFont titleFont = aBox.font();
    titleFont.setBold(true);
    int wanted = QFontMetrics(titleFont).horizontalAdvance(aBox.windowTitle()) + TitleBarButtons;
    if (const QScreen* screen = aBox.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 4 / 5);
    if (auto* grid = qobject_cast<QGridLayout*>(aBox.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

int ExecBox(QMessageBox& aBox, bool aStayOnTop)
{
    FitTitle(aBox);
    if (aStayOnTop)
        aBox.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    aBox.setWindowModality(Qt::ApplicationModal);
    aBox.show();
    aBox.raise();
    aBox.activateWindow();
    return aBox.exec();
}

class TProgressWindow : public IUiProgress
{
public:
    explicit TProgressWindow(const QString& aTitle) : FDialog(new TfrmProgressDlg(MainForm()))
    {
        FDialog->SetTitle(aTitle);
        FDialog->show();
    }
    ~TProgressWindow() override { delete FDialog.data(); }
    void SetStatus(const QString& aText) override
    {
        if (FDialog)
            FDialog->SetStatus(aText);
    }
    void SetProgress(int aValue) override
    {
        if (FDialog)
            FDialog->SetProgress(aValue);
    }
    void SetProgress2(int aValue) override
    {
        if (FDialog)
            FDialog->SetProgress2(aValue);
    }

private:
    QPointer<TfrmProgressDlg> FDialog;
};

class TShellUi : public IUi
{
public:
    TModalResult MessageDlg(const TUiQuestion& aQuestion) override;
    void ShowMessage(const QString& aText) override;
    void ShowError(const QString& aCaption, const QString& aText) override;
    std::unique_ptr<IUiProgress> BeginProgress(const QString& aTitle) override;
    void BeginBusy() override;
    void EndBusy() override;
    bool Screens(TUiScreens& aScreens) override;
    bool IsShiftDown() override;
    bool OpenUrl(const QUrl& aUrl) override;
};

}   // namespace

TModalResult TShellUi::MessageDlg(const TUiQuestion& aQuestion)
{
    QMessageBox box(IconOf(aQuestion.Kind), CaptionOr(aQuestion.Caption, aQuestion.Kind), aQuestion.Text,
                    QMessageBox::NoButton, MainForm());
    QMessageBox::StandardButtons standard;
    for (const TButtonMap& b : Buttons)
        if (aQuestion.Buttons & b.Button)
            standard |= b.Standard;
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    if (QAbstractButton* yes = box.button(QMessageBox::Yes); yes && !aQuestion.YesCaption.isEmpty())
        yes->setText(aQuestion.YesCaption);
    const TModalResult preferred = DefaultAnswer(aQuestion);
    // A button and the answer it gives are of two enumerations: compared
    // and returned through ModalResultOf, never by their numbers.
    for (const TButtonMap& b : Buttons)
        if (ModalResultOf(b.Button) == preferred)
            box.setDefaultButton(b.Standard);
    const int chosen = ExecBox(box, aQuestion.StayOnTop);
    for (const TButtonMap& b : Buttons)
        if (chosen == b.Standard)
            return ModalResultOf(b.Button);
    // Closed with Esc or the caption's close button: the Cancel answer when
    // offered, else No, else the default.
    if (aQuestion.Buttons & mbCancel)
        return mrCancel;
    if (aQuestion.Buttons & mbNo)
        return mrNo;
    return preferred;
}

void TShellUi::ShowMessage(const QString& aText)
{
    // A message tells of something done or found: the information icon.
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(ApplicationTitleText), aText, QMessageBox::Ok,
                    MainForm());
    ExecBox(box, false);
}

void TShellUi::ShowError(const QString& aCaption, const QString& aText)
{
    QMessageBox box(QMessageBox::Critical, CaptionOr(aCaption), aText, QMessageBox::Ok, MainForm());
    ExecBox(box, true);
}

std::unique_ptr<IUiProgress> TShellUi::BeginProgress(const QString& aTitle)
{
    return std::make_unique<TProgressWindow>(aTitle);
}

void TShellUi::BeginBusy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TShellUi::EndBusy()
{
    QApplication::restoreOverrideCursor();
}

bool TShellUi::Screens(TUiScreens& aScreens)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    aScreens.PrimaryScreen = screen->geometry();
    aScreens.Desktop = screen->virtualGeometry();
    return true;
}

bool TShellUi::IsShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool TShellUi::OpenUrl(const QUrl& aUrl)
{
    return QDesktopServices::openUrl(aUrl);
}

TUiInstallation::TUiInstallation(IUi* aUi)
    : FShellUi(aUi ? nullptr : std::make_unique<TShellUi>()), FPrevious(SetUi(aUi ? aUi : FShellUi.get()))
{
    SetShowMessageHandler([](const QString& aText) { Ui().ShowMessage(aText); });
}

TUiInstallation::~TUiInstallation()
{
    SetShowMessageHandler({});
    SetUi(FPrevious);
}
