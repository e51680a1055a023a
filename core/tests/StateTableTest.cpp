// The state table of the US states.
#include "core/StateTable.h"

#include <QSet>
#include <gtest/gtest.h>
#include <iterator>

TEST(StateTable, RowsInTheirFixedOrder)
{
    ASSERT_EQ(std::size(StateTable), 54u);
    EXPECT_EQ(StateTable[0].StateID, 0);
    EXPECT_EQ(StateTable[0].Name, QStringLiteral("Private Plans"));
    EXPECT_EQ(StateTable[1].StateID, 101);
    EXPECT_EQ(StateTable[1].Name, QStringLiteral("Generic Plans"));
    EXPECT_EQ(StateTable[53].StateID, 100);
    EXPECT_EQ(StateTable[53].Name, QStringLiteral("Federal"));
    for (int row : {0, 1, 53})
    {
        EXPECT_TRUE(StateTable[row].Abbr.isEmpty());
        EXPECT_FALSE(StateTable[row].IsState);
        EXPECT_EQ(StateTable[row].WithholdingStateID, 0);
    }
    EXPECT_EQ(StateTable[2].Name, QStringLiteral("Alabama"));
    EXPECT_EQ(StateTable[2].Abbr, QStringLiteral("AL"));
    EXPECT_EQ(StateTable[3].Name, QStringLiteral("Alaska"));
    EXPECT_EQ(StateTable[3].StateID, 2);
    EXPECT_EQ(StateTable[44].Name, QStringLiteral("Texas"));
    EXPECT_EQ(StateTable[44].StateID, 43);
    EXPECT_EQ(StateTable[48].Name, QStringLiteral("Washington"));
    EXPECT_EQ(StateTable[48].StateID, 47);
    EXPECT_EQ(StateTable[49].Name, QStringLiteral("Washington DC"));
    EXPECT_EQ(StateTable[49].StateID, 48);
    EXPECT_EQ(StateTable[49].Abbr, QStringLiteral("DC"));
    EXPECT_EQ(StateTable[50].Name, QStringLiteral("West Virginia"));
    EXPECT_EQ(StateTable[50].StateID, 49);
    EXPECT_EQ(StateTable[52].Name, QStringLiteral("Wyoming"));
    EXPECT_EQ(StateTable[52].StateID, 51);
    EXPECT_EQ(StateTable[52].Abbr, QStringLiteral("WY"));
}

TEST(StateTable, StatesAreSortedWithConsecutiveIds)
{
    QSet<QString> abbrs;
    for (int row = 2; row <= 52; ++row)
    {
        const TPELXStates& s = StateTable[row];
        EXPECT_EQ(s.StateID, row - 1);
        EXPECT_EQ(s.WithholdingStateID, s.StateID);
        EXPECT_TRUE(s.IsState);
        EXPECT_EQ(s.Abbr.size(), 2);
        EXPECT_EQ(s.Abbr, s.Abbr.toUpper());
        abbrs.insert(s.Abbr);
        if (row > 2)
        {
            EXPECT_LT(QString::compare(StateTable[row - 1].Name, s.Name), 0) << s.Name.toStdString();
        }
    }
    EXPECT_EQ(abbrs.size(), 51);
}
