#include "core/ClientGroups.h"

#include <gtest/gtest.h>

TEST(ClientGroups, AddAndSortByNameIgnoringCase)
{
    TPELXGroups groups;
    TPELXGroup* beta = groups.Add(3, EncodeDate(2024, 5, 1), QStringLiteral("beta"));
    groups.Add(1, EncodeDate(2023, 1, 1), QStringLiteral("Alpha"));
    groups.Add(2, EncodeDate(2022, 1, 1), QStringLiteral("gamma"));
    EXPECT_EQ(beta->ID(), 3);
    EXPECT_EQ(beta->DateTime(), EncodeDate(2024, 5, 1));
    EXPECT_EQ(beta->Name(), QStringLiteral("beta"));

    groups.SortByName();
    ASSERT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups[0]->Name(), QStringLiteral("Alpha"));
    EXPECT_EQ(groups[1], beta);
    EXPECT_EQ(groups[2]->Name(), QStringLiteral("gamma"));
}
