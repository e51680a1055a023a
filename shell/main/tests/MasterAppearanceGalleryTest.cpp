#include "shell/main/MasterAppearanceGallery.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(RibbonGallery, OneSelectedItemByNameAndClicksTellWhich)
{
    TRibbonGallery gallery(nullptr, 2);
    for (const char* name : {"Office2013White", "TheBezier", "Office2016Dark"})
        gallery.AddItem(name, name, QIcon());
    ASSERT_EQ(gallery.ItemCount(), 3);
    EXPECT_EQ(gallery.ItemName(2), "Office2016Dark");
    EXPECT_EQ(gallery.ItemName(3), "");
    EXPECT_EQ(gallery.SelectedItem(), "");

    gallery.SetSelectedItem("thebezier");
    EXPECT_EQ(gallery.SelectedItem(), "TheBezier");
    gallery.SetSelectedItem("Office2016Dark");
    EXPECT_EQ(gallery.SelectedItem(), "Office2016Dark");
    EXPECT_FALSE(gallery.ItemButton("TheBezier")->isChecked());
    // A name it does not have selects none.
    gallery.SetSelectedItem("Gone");
    EXPECT_EQ(gallery.SelectedItem(), "");

    QSignalSpy clicked(&gallery, &TRibbonGallery::ItemClicked);
    gallery.show();
    QTest::mouseClick(gallery.ItemButton("Office2013White"), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "Office2013White");
    EXPECT_EQ(gallery.SelectedItem(), "Office2013White");
    EXPECT_EQ(gallery.ItemButton("Office2013White")->objectName(), "Office2013WhiteItem");

    gallery.Clear();
    EXPECT_EQ(gallery.ItemCount(), 0);
    EXPECT_EQ(gallery.ItemButton("TheBezier"), nullptr);
}

}   // namespace
