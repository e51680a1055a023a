#include "platform/ui/Gallery.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(Gallery, GroupsAndItemsInOrderAndClicksOfEnabledItems)
{
    TGallery gallery;
    TGalleryGroup* help = gallery.AddGroup("bvggHelp", "Help");
    TGalleryGroup* support = gallery.AddGroup("bvggSupport", "Support");
    TGalleryItem* contents = help->AddItem("bvgiContents", "Contents");
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    TGalleryItem* email = support->AddItem("bvgiEmail", "Email", picture);
    TGalleryItem* videos = support->AddItem("bvgiVideos", "Videos");

    ASSERT_EQ(gallery.GroupCount(), 2);
    EXPECT_EQ(gallery.Group(0), help);
    EXPECT_EQ(gallery.Group(1), support);
    EXPECT_EQ(gallery.Group(2), nullptr);
    EXPECT_EQ(support->ItemCount(), 2);
    EXPECT_EQ(support->Item(1), videos);
    EXPECT_EQ(support->Item(-1), nullptr);
    EXPECT_EQ(help->Caption(), "Help");
    EXPECT_EQ(gallery.findChild<TGalleryItem*>("bvgiEmail"), email);
    // A picture shows beside the caption; without one the caption stands alone.
    EXPECT_EQ(email->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(contents->toolButtonStyle(), Qt::ToolButtonTextOnly);

    QSignalSpy spy(&gallery, &TGallery::ItemClicked);
    email->click();
    videos->setEnabled(false);
    videos->click();
    contents->click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<TGalleryItem*>(), email);
    EXPECT_EQ(spy.at(1).at(0).value<TGalleryItem*>(), contents);
}

}   // namespace
