/*
 * Builds a vertical list of captioned groups of tool buttons and reports a click on one of them
 * through a single signal. AddGroup makes a group inside the gallery; the group's AddItem makes a
 * button and wires its click to the gallery's ItemClicked, so a page connects once. Qt parentage
 * owns the widgets, while FGroups and FItems hold plain pointers in the order added.
 */
#include "platform/ui/Gallery.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int GalleryPictureSize = 32;

}   // namespace

// ---------------------------------------------------------------- TGalleryItem

TGalleryItem::TGalleryItem(const QString& aName, const QString& aCaption, const QPixmap& aPicture, QWidget* aParent)
    : QToolButton(aParent)
{
    setObjectName(aName);
    setText(aCaption);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(aPicture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!aPicture.isNull())
    {
        setIcon(QIcon(aPicture));
        setIconSize(QSize(GalleryPictureSize, GalleryPictureSize));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // 32 + 8 gives 40 pixels, so an item without a picture is no lower than one with it.
    setMinimumHeight(GalleryPictureSize + 8);
}

// ---------------------------------------------------------------- TGalleryGroup

TGalleryGroup::TGalleryGroup(const QString& aName, const QString& aCaption, TGallery* aGallery)
    : QWidget(aGallery), FGallery(aGallery)
{
    setObjectName(aName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(2);
    FCaption = new QLabel(aCaption, this);
    QFont font = FCaption->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    FCaption->setFont(font);
    layout->addWidget(FCaption);
    // Made without a parent because addLayout below hands it to the outer layout.
    FItemsLayout = new QVBoxLayout;
    FItemsLayout->setContentsMargins(10, 0, 0, 0);
    FItemsLayout->setSpacing(2);
    layout->addLayout(FItemsLayout);
}

QString TGalleryGroup::Caption() const
{
    return FCaption->text();
}

void TGalleryGroup::SetCaption(const QString& aCaption)
{
    FCaption->setText(aCaption);
}

TGalleryItem* TGalleryGroup::AddItem(const QString& aName, const QString& aCaption, const QPixmap& aPicture)
{
    auto* item = new TGalleryItem(aName, aCaption, aPicture, this);
    FItemsLayout->addWidget(item, 0, Qt::AlignLeft);
    FItems << item;
    TGallery* gallery = FGallery;
    // The gallery is the connection's context, so the connection ends with it; item is the sender
    // and therefore exists whenever this runs.
    connect(item, &QToolButton::clicked, gallery, [gallery, item] { emit gallery->ItemClicked(item); });
    return item;
}

// ---------------------------------------------------------------- TGallery

TGallery::TGallery(QWidget* aParent) : QWidget(aParent)
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(6);
    FLayout->addStretch(1);
}

// The constructor's stretch stays last and keeps the groups at the top: with one group in place
// count() is 2, so the next goes in at index 1.
TGalleryGroup* TGallery::AddGroup(const QString& aName, const QString& aCaption)
{
    auto* group = new TGalleryGroup(aName, aCaption, this);
    // Before the closing stretch.
    FLayout->insertWidget(FLayout->count() - 1, group);
    FGroups << group;
    return group;
}
