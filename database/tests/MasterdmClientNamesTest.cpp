// TdmMaster::GetClientNames reads only the clients asked for and lists them
// in the array's order.
#include "MasterdmTestSupport.h"

class MasterdmClientNamesTest : public MasterdmTest
{
};

TEST_F(MasterdmClientNamesTest, NamelessIdsInTheMiddleKeepTheOrderOfTheRest)
{
    const int nameless = InsertClient("", "");
    const int a = InsertClient("Ann", "Lee");
    const int b = InsertClient("Bo", "Ray", "Cy");
    const int c = InsertClient("", "Ng");
    TClientNameList names;
    FDM->GetClientNames({c, nameless, 424242, a, b, a}, names);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], qMakePair(QString("Ng"), c));
    EXPECT_EQ(names[1], qMakePair(QString("Ann Lee"), a));
    EXPECT_EQ(names[2], qMakePair(QString("Bo & Cy Ray"), b));
    // What the list held before is replaced, also when nothing is found.
    FDM->GetClientNames({nameless, 424242}, names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(MasterdmClientNamesTest, OnlyTheClientsAskedForAreListed)
{
    const int a = InsertClient("Ann", "Lee");
    InsertClient("Not", "Asked");
    TClientNameList names;
    FDM->GetClientNames({a}, names);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0], qMakePair(QString("Ann Lee"), a));
}

TEST_F(MasterdmClientNamesTest, MoreIdsThanOneStatementTakes)
{
    const int a = InsertClient("Ann", "Lee");
    const int b = InsertClient("Bo", "Ray");
    // b beyond the first statement's ids, a at the very end.
    TIntegerArray ids;
    for (int i = 0; i < TDBIdList::MaxIDs + 10; ++i)
        ids.push_back(-1 - i);
    ids.insert(ids.begin() + TDBIdList::MaxIDs + 3, b);
    ids.push_back(a);
    TClientNameList names;
    FDM->GetClientNames(ids, names);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].second, b);
    EXPECT_EQ(names[1].second, a);
}
