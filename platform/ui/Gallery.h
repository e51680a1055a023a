#pragma once
// A backstage gallery: captioned groups of large picture buttons, each
// item a picture with its caption beside it. A click on an enabled item
// raises ItemClicked; groups and items hide and disable like any widget.
//
//     auto* gallery = new TGallery(this);
//     TGalleryGroup* help = gallery->AddGroup("bvggHelp", "Help");
//     TGalleryItem* contents = help->AddItem("bvgiContents", "Contents", QPixmap(":/png/HELP_INDEX_32"));
//     connect(gallery, &TGallery::ItemClicked, this, &TMyPage::GalleryItemClick);
#include <QList>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class TGallery;

class TGalleryItem : public QToolButton
{
    Q_OBJECT
public:
    // A null picture shows the caption alone.
    TGalleryItem(const QString& aName, const QString& aCaption, const QPixmap& aPicture, QWidget* aParent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& aCaption) { setText(aCaption); }
};

class TGalleryGroup : public QWidget
{
    Q_OBJECT
public:
    TGalleryGroup(const QString& aName, const QString& aCaption, TGallery* aGallery);

    QString Caption() const;
    void SetCaption(const QString& aCaption);
    QLabel* CaptionLabel() const { return FCaption; }

    // Items in the order added.
    TGalleryItem* AddItem(const QString& aName, const QString& aCaption, const QPixmap& aPicture = QPixmap());
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TGalleryItem* Item(int aIndex) const { return FItems.value(aIndex); }

private:
    TGallery* FGallery;
    QLabel* FCaption;
    QVBoxLayout* FItemsLayout;
    QList<TGalleryItem*> FItems;
};

class TGallery : public QWidget
{
    Q_OBJECT
public:
    explicit TGallery(QWidget* aParent = nullptr);

    // Groups in the order added, one below the other.
    TGalleryGroup* AddGroup(const QString& aName, const QString& aCaption);
    int GroupCount() const { return static_cast<int>(FGroups.size()); }
    TGalleryGroup* Group(int aIndex) const { return FGroups.value(aIndex); }

signals:
    void ItemClicked(TGalleryItem* aItem);

private:
    friend class TGalleryGroup;
    QVBoxLayout* FLayout;
    QList<TGalleryGroup*> FGroups;
};
