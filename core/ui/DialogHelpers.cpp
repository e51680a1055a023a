#include "core/ui/DialogHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

TModalSettingsProvider& Provider()
{
    static TModalSettingsProvider provider;
    return provider;
}

QScreen* ScreenForModal(QDialog* aForm)
{
    if (QWidget* parent = aForm->parentWidget())
        if (QScreen* s = parent->screen())
            return s;
    if (QWidget* active = QApplication::activeWindow())
        if (QScreen* s = active->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

// Gives the form its parent back and frees the background, however the
// modal loop is left.
class TModalBackgroundScope
{
public:
    TModalBackgroundScope(QDialog* aForm, const TModalDisplaySettings& aSettings)
        : FForm(aForm), FOldParent(aForm->parentWidget()), FFlags(aForm->windowFlags())
    {
        FBackground = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        FBackground->setObjectName(QLatin1String(ModalBackgroundName));
        FBackground->setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette pal = FBackground->palette();
        pal.setColor(QPalette::Window, Qt::black);
        FBackground->setPalette(pal);
        FBackground->setAutoFillBackground(true);
        FBackground->setWindowOpacity(aSettings.DimBackgroundForModals ? ModalBackgroundOpacity : 0.0);
        if (QScreen* screen = ScreenForModal(aForm))
            FBackground->setGeometry(screen->geometry());
        if (aSettings.SetPopupMode)
        {
            FForm->setParent(FBackground.get(), FFlags);
            FReparented = true;
        }
        FBackground->show();
    }

    ~TModalBackgroundScope()
    {
        if (FReparented && FForm)
            FForm->setParent(FOldParent, FFlags);
        FBackground.reset();
    }

    TModalBackgroundScope(const TModalBackgroundScope&) = delete;
    TModalBackgroundScope& operator=(const TModalBackgroundScope&) = delete;

private:
    QPointer<QDialog> FForm;
    QPointer<QWidget> FOldParent;
    Qt::WindowFlags FFlags;
    std::unique_ptr<QWidget> FBackground;
    bool FReparented = false;
};

} // namespace

void SetModalSettingsProvider(TModalSettingsProvider aProvider)
{
    Provider() = std::move(aProvider);
}

TModalDisplaySettings ModalDisplaySettings()
{
    return Provider() ? Provider()() : TModalDisplaySettings();
}

int ShowModalDimmed(QDialog* aForm)
{
    if (!aForm)
        return QDialog::Rejected;
    TModalBackgroundScope background(aForm, ModalDisplaySettings());
    return aForm->exec();
}

QString DontAskAgainCaption(QMessageBox::StandardButtons aButtons)
{
    const int count = qPopulationCount(static_cast<quint32>(aButtons.toInt()));
    return count < 2 ? QStringLiteral("Do &not show this again.") : QStringLiteral("Do &not ask this again.");
}

int MessageDlgDontAskAgain(const QString& aMsg, const QString& aCaption, bool& aShowAgain,
                           QMessageBox::StandardButtons aButtons)
{
    QMessageBox box(QMessageBox::Question, aCaption, aMsg, aButtons);
    auto* check = new QCheckBox(DontAskAgainCaption(aButtons), &box);
    check->setObjectName(QStringLiteral("chkDontAskAgain"));
    box.setCheckBox(check);
    const int result = ShowModalDimmed(&box);
    aShowAgain = !check->isChecked();
    return result;
}
