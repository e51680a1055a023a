#include "platform/ui/ModalBackground.h"
#include "platform/ui/MainForm.h"

#include <QGuiApplication>
#include <QScreen>

TfrmModalBackground::TfrmModalBackground(QWidget* aParent)
    : QWidget(aParent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmModalBackground"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Its own palette: the sheet stays black whatever the skin.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    SetDimmed(true);
}

void TfrmModalBackground::SetDimmed(bool aDimmed)
{
    setWindowOpacity(aDimmed ? AlphaBlendValue / 255.0 : 0.0);
}

void TfrmModalBackground::showEvent(QShowEvent* aEvent)
{
    if (QWidget* main = MainForm(); main && main->isVisible())
        setGeometry(main->frameGeometry());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    QWidget::showEvent(aEvent);
}
