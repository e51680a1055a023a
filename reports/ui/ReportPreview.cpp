#include "reports/ui/ReportPreview.h"

#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

int PreviewDelay(TReportPreviewTime aTime)
{
    switch (aTime)
    {
    case rptSlow: return 1000;
    case rptMedium: return 500;
    case rptInstant: return 10;
    case rptFast:
    default: return 250;
    }
}

int PreviewTop(int aVertMid, int aImageHeight, int aMinTop)
{
    return std::max(aVertMid - aImageHeight / 5, aMinTop);
}

int NextPreviewBlend(int aValue)
{
    const int next = aValue + 5;
    return next > 249 ? 255 : next;
}

TPreviewHover PreviewHoverAction(bool aPreviewsOn, const QString& aReportID, bool aHasIcon, const QString& aShownID)
{
    if (!aPreviewsOn || aReportID.isEmpty() || !aHasIcon)
        return phHide;
    return aReportID == aShownID ? phNothing : phStart;
}

TfrmReportPreview::TfrmReportPreview(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmReportPreview"))
{
    // A tool tip window: no border, above the others, never activated.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("lblCaption"));
    FCaption->hide();
    layout->addWidget(FCaption);
    FPicture = new QLabel(this);
    FPicture->setObjectName(QStringLiteral("picPreview"));
    layout->addWidget(FPicture);
    FShowTimer = new QTimer(this);
    FShowTimer->setObjectName(QStringLiteral("tmrShow"));
    FShowTimer->setInterval(10);
    connect(FShowTimer, &QTimer::timeout, this, &TfrmReportPreview::OnShowTimer);
}

bool TfrmReportPreview::ShowImage(int aLeft, int aVertMid, const QByteArray& aIconStream)
{
    if (aIconStream.isEmpty())
        return false;
    const QImage image = QImage::fromData(aIconStream);
    if (image.isNull())
        return false;
    FPicture->setPixmap(QPixmap::fromImage(image));
    FPicture->setFixedSize(image.size());
    adjustSize();
    const QPoint place(aLeft, PreviewTop(aVertMid, image.height(), FMinTop));
    move(place);
    FBlendValue = PreviewStartBlend;
    ApplyBlend();
    FShowTimer->start();
    show();
    // The first show of a window centres it on the main window: the pop-up
    // stays where it was asked to be.
    move(place);
    return true;
}

void TfrmReportPreview::Hide()
{
    FShowTimer->stop();
    hide();
}

bool TfrmReportPreview::Fading() const
{
    return FShowTimer->isActive();
}

void TfrmReportPreview::OnShowTimer()
{
    FBlendValue = NextPreviewBlend(FBlendValue);
    if (FBlendValue >= 255)
        FShowTimer->stop();
    ApplyBlend();
}

void TfrmReportPreview::ApplyBlend()
{
    setWindowOpacity(FBlendValue / 255.0);
}
