#include "platform/crash/CrashDialog.h"

#include "platform/crash/CrashReporterState.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace CrashDialogImpl {

struct TButtonInfo
{
    TCrashAction Action;
    const char* Text;
    const char* Name;
};

constexpr TButtonInfo kButtons[] = {{caSendBugReport, "upload bug report", "btnSendBugReport"},
                                    {caSaveBugReport, "save bug report", "btnSaveBugReport"},
                                    {caPrintBugReport, "print bug report", "btnPrintBugReport"},
                                    {caShowBugReport, "show bug report", "btnShowBugReport"},
                                    {caContinueApplication, "continue application", "btnContinueApplication"},
                                    {caRestartApplication, "restart application", "btnRestartApplication"},
                                    {caCloseApplication, "close application", "btnCloseApplication"}};

bool WriteText(const QString& aPath, const QString& aText)
{
    QFile file(aPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = aText.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

}   // namespace CrashDialogImpl

using namespace CrashDialogImpl;

TfrmCrashDialog::TfrmCrashDialog(TCrashReport& aReport, std::function<bool(TCrashAction)> aDoAction, QWidget* aParent)
    : QDialog(aParent), FReport(aReport), FDoAction(std::move(aDoAction))
{
    setObjectName(QStringLiteral("frmCrashDialog"));
    setProperty(CrashDialogProperty, true);
    setWindowTitle(CaptionFor(AppNameText(CrashReporterSettings())));
    setModal(true);

    ChooseSaveFileName = [this] {
        return QFileDialog::getSaveFileName(this, ButtonText(caSaveBugReport),
                                            QDir::home().filePath(QStringLiteral("bugreport.txt")),
                                            QStringLiteral("Text files (*.txt);;All files (*)"));
    };
    OpenForPrinting = [](const QString& aPath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(aPath)); };

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("An error occurred in the application."), this);
    text->setObjectName(QStringLiteral("lblExceptMsg"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblException"));
    FMessage->setWordWrap(true);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The class stays in the report's details, for the developers.
    FMessage->setText(aReport.ExceptMessage());
    FMessage->setMinimumWidth(360);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setWordWrap(true);
    FStatus->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    texts->addWidget(FMessage);
    texts->addWidget(FStatus);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);

    // The report's buttons on the left, the program's on the right; a
    // hidden upload button leaves no gap.
    auto* reportButtons = new QVBoxLayout;
    auto* programButtons = new QVBoxLayout;
    for (const TButtonInfo& info : kButtons)
    {
        auto* button = new QPushButton(QString::fromLatin1(info.Text), this);
        button->setObjectName(QString::fromLatin1(info.Name));
        button->setAutoDefault(false);
        const int index = static_cast<int>(info.Action);
        FButtons[index] = button;
        (index < caContinueApplication ? reportButtons : programButtons)->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action = info.Action] { Clicked(action); });
    }
    reportButtons->addStretch();
    programButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(reportButtons);
    buttons->addStretch(1);
    buttons->addLayout(programButtons);
    FButtons[caSendBugReport]->setVisible(aReport.PromptToSend());
    FButtons[caContinueApplication]->setDefault(true);

    FReportView = new QPlainTextEdit(this);
    FReportView->setObjectName(QStringLiteral("memBugReport"));
    FReportView->setReadOnly(true);
    FReportView->setLineWrapMode(QPlainTextEdit::NoWrap);
    FReportView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FReportView->setMinimumSize(640, 320);
    FReportView->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(FReportView, 1);
}

QPushButton* TfrmCrashDialog::Button(TCrashAction aAction) const
{
    const int index = static_cast<int>(aAction);
    return index >= 0 && index < 7 ? FButtons[index] : nullptr;
}

QString TfrmCrashDialog::CaptionFor(const QString& aAppName)
{
    return QStringLiteral("%appname% Unexpected Exception").replace(QLatin1String("%appname%"), aAppName);
}

QString TfrmCrashDialog::ButtonText(TCrashAction aAction)
{
    for (const TButtonInfo& info : kButtons)
        if (info.Action == aAction)
            return QString::fromLatin1(info.Text);
    return {};
}

void TfrmCrashDialog::ShowStatus(const QString& aText)
{
    FStatus->setText(aText);
    FStatus->setVisible(!aText.isEmpty());
}

void TfrmCrashDialog::Clicked(TCrashAction aAction)
{
    if (aAction >= caContinueApplication)
    {
        FResult = aAction;
        accept();
        return;
    }
    const bool handled = FDoAction ? FDoAction(aAction) : false;
    switch (aAction)
    {
    case caSendBugReport:
        // Handed over once: a second upload of the same report would only
        // duplicate it.
        if (handled)
            FButtons[caSendBugReport]->setEnabled(false);
        break;
    case caSaveBugReport:
        if (!handled)
        {
            const QString path = ChooseSaveFileName ? ChooseSaveFileName() : QString();
            if (path.isEmpty())
                break;
            ShowStatus(
                WriteText(path, FReport.BugReport())
                    ? QStringLiteral("The bug report was saved to %1.").arg(QDir::toNativeSeparators(path))
                    : QStringLiteral("The bug report could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
        }
        break;
    case caPrintBugReport:
        if (!handled)
        {
            const QString path = QDir::temp().filePath(QStringLiteral("%1BugReport-%2.txt")
                                                           .arg(AppNameText(CrashReporterSettings()))
                                                           .arg(QCoreApplication::applicationPid()));
            const bool opened = WriteText(path, FReport.BugReport()) && OpenForPrinting && OpenForPrinting(path);
            if (!opened)
                ShowStatus(QStringLiteral("The bug report could not be opened for printing."));
        }
        break;
    case caShowBugReport:
        if (!handled)
        {
            FReportView->setPlainText(FReport.BugReport());
            FReportView->show();
            adjustSize();
        }
        break;
    default: break;
    }
}

TCrashAction ShowCrashDialog(TCrashReport& aReport, const std::function<bool(TCrashAction)>& aDoAction)
{
    TfrmCrashDialog dialog(aReport, aDoAction);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.exec();
    return dialog.Result();
}
