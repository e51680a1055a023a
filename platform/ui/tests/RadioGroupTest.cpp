#include "platform/ui/RadioGroup.h"

#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(RadioGroup, OneChoiceByPositionAndNoneOutOfRange)
{
    TRadioGroup group;
    group.setObjectName("rgrpKind");
    group.SetItems({"Client", "Spouse", "Both"});
    ASSERT_EQ(group.ItemCount(), 3);
    EXPECT_EQ(group.Items(), QStringList({"Client", "Spouse", "Both"}));
    EXPECT_EQ(group.Button(1)->objectName(), "rgrpKind1");
    EXPECT_EQ(group.ItemIndex(), -1);

    QSignalSpy changed(&group, &TRadioGroup::ItemIndexChanged);
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Button(2)->isChecked());
    group.SetItemIndex(2);   // no change, no signal
    // The agent's click counts the same and unchooses the other.
    group.Button(0)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_FALSE(group.Button(2)->isChecked());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 0);

    // Out of range chooses none; the buttons stay exclusive afterwards.
    group.SetItemIndex(7);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toInt(), -1);
    group.Button(1)->click();
    group.Button(2)->click();
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_EQ(group.ItemIndex(), 2);

    // New items start without a choice.
    group.SetItems({"Yes", "No"});
    EXPECT_EQ(group.ItemCount(), 2);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
}

}  // namespace
