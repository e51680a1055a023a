/*
 * Shows a small wait window while a number of pages are built in one blocking loop.
 * CreateCalcPagesWithProgress makes the window, dims the background, and for each page writes the
 * message, draws it and calls the caller's function. The loop itself runs no events, so the
 * drawing has to be forced.
 */
#include "gap/ui/QuickGapCreatingCalcPages.h"

#include "core/ui/DialogHelpers.h"

#include <memory>

#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmCreatingCalcPages::TfrmCreatingCalcPages(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmCreatingCalcPages"_s)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(u"lctrlInfo"_s);
    // The window follows its layout's size hint, so a longer message widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 16, 24, 16);
    // The caption ends in a blank, as the window has always shown it.
    lliCaption = new QLabel(u"Creating Calculation Pages... "_s, this);
    lliCaption->setObjectName(u"lliCaption"_s);
    lliCaption->setAlignment(Qt::AlignCenter);
    QFont large = lliCaption->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    lliCaption->setFont(large);
    lliSubCaption = new QLabel(u"Please Wait"_s, this);
    lliSubCaption->setObjectName(u"lliSubCaption"_s);
    lliSubCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(lliCaption);
    layout->addWidget(lliSubCaption);
}

QString TfrmCreatingCalcPages::Msg() const
{
    return lliSubCaption->text();
}

void TfrmCreatingCalcPages::SetMsg(const QString& aValue)
{
    lliSubCaption->setText(aValue);
}

void CreateCalcPagesWithProgress(QWidget* aOwner, int aCount, const std::function<void(int aIndex)>& aMakePage)
{
    if (aCount <= 0)
        return;
    auto progress = std::make_unique<TfrmCreatingCalcPages>(aOwner);
    // The dimmed background goes with the window, however the loop ends.
    TModalBackgroundScope background(progress.get(), ModalDisplaySettings());
    // Locals go in reverse order: the window closes first, then the dimming that holds its pointer
    // ends, then the window is deleted.
    auto close = qScopeGuard([&progress] { progress->close(); });
    progress->show();
    progress->raise();
    for (int i = 0; i < aCount; ++i)
    {
        progress->SetMsg(u"Creating %1 of %2"_s.arg(i + 1).arg(aCount));
        // Paints at once; update() would only queue a paint behind the running loop.
        progress->repaint();
        aMakePage(i);
    }
}
