// The archive viewer's decisions: the report focused after a load, the
// grouping, the typed confirmation and the messages.
#include "reports/ui/ArchiveLogic.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ArchiveFocus, NewestRowOfTheClientTiesKeepTheFirst)
{
    const auto row = [](int aID, int aClient, TDateTime aDate) {
        TArchiveRow r;
        r.ArchiveID = aID;
        r.ClientID = aClient;
        r.DatePrinted = aDate;
        return r;
    };
    const std::vector<TArchiveRow> rows{row(1, 7, 100.5), row(2, 8, 300), row(3, 7, 200.25), row(4, 7, 200.25),
                                        row(5, 7, 150)};
    struct
    {
        int Client;
        int Expected;
    } cases[] = {{7, 2}, {8, 1}, {9, -1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FocusNewestClientArchive(rows, c.Client), c.Expected) << c.Client;
    EXPECT_EQ(FocusNewestClientArchive({}, 7), -1);
    EXPECT_EQ(ListedArchiveIDs({row(0, 7, 1), row(5, 7, 2), row(9, 8, 3)}), (QList<int>{5, 9}));
}

TEST(ArchiveGroups, ByNameThenFirstNameThenCalculatorOrOnlyByCalculator)
{
    const auto row = [](int aID, const char* aFirst, const char* aLast, const char* aCalc) {
        TArchiveRow r;
        r.ArchiveID = aID;
        r.FirstName = aFirst;
        r.LastName = aLast;
        r.Calculator = aCalc;
        return r;
    };
    const std::vector<TArchiveRow> rows{row(1, "Ann", "lee", "RMD"), row(2, "Bob", "Fox", "Gap Analysis"),
                                        row(3, "Ann", "Lee", "Gap Analysis"), row(4, "Ann", "Lee", "RMD")};
    // The tree written as text: groups by caption, reports by their row index.
    std::function<QString(const std::vector<TArchiveGroupNode>&)> text = [&](const auto& aNodes) {
        QStringList parts;
        for (const TArchiveGroupNode& n : aNodes)
            parts << (n.IsGroup() ? n.Caption + " [" + text(n.Children) + "]" : QString::number(n.RowIndex));
        return parts.join("; ");
    };
    EXPECT_EQ(text(BuildArchiveGroups(rows, true)),
              "Last Name : Fox [First Name : Bob [Calculator : Gap Analysis [1]]]; "
              "Last Name : lee [First Name : Ann [Calculator : Gap Analysis [2]; Calculator : RMD [0; 3]]]");
    EXPECT_EQ(text(BuildArchiveGroups(rows, false)), "Calculator : Gap Analysis [1; 2]; Calculator : RMD [0; 3]");
    EXPECT_TRUE(BuildArchiveGroups({}, true).empty());
}

TEST(ArchiveConfirmation, OnlyYesInAnyCaseWithoutBlanks)
{
    struct
    {
        const char* Text;
        bool Accepted;
    } cases[] = {{"yes", true},   {"YES", true}, {"Yes", true}, {"yEs", true},   {" yes", false},
                 {"yes ", false}, {"", false},   {"y", false},  {"yess", false}, {"no", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DeleteConfirmationAccepted(c.Text), c.Accepted) << c.Text;
    EXPECT_EQ(DeleteListedArchivesMessage(3),
              "To delete all 3 archive reports displayed, type \"yes\" (case insensitive) in the editor below and "
              "press the \"Ok\" button,");
    EXPECT_TRUE(DeleteAllClientsArchivesMessage(12).contains("all 12 archive reports of all clients"));
    EXPECT_EQ(ArchiveCountsText(3, 4), "Listed Reports: 3; Total Reports: 4");
    EXPECT_EQ(ArchiveLoadErrorMessage("loading", "bad data", "EZDecompressionError"),
              "An exception occurred loading the the archive report.  Unable to create preview. [bad data, Exception "
              "Class: EZDecompressionError]");
}

}   // namespace
