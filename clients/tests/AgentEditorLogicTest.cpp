// The agents editor's decisions, without a window or a database.
#include "clients/AgentEditorLogic.h"
#include "database/AgentPassword.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A stored agent whose password cells are still blank.
TAgentRow Stored(const QString& aName, const QString& aStoredPassword)
{
    // Every row gets the same ID, so rows in one list are told apart by name and position only.
    // Changed keeps its default, which is what separates a stored row from one made by Typed.
    TAgentRow row;
    row.ID = 1;
    row.LoginName = aName;
    row.StoredPassword = aStoredPassword;
    return row;
}

// An agent with passwords typed into both cells.
TAgentRow Typed(const QString& aName, const QString& aPassword, const QString& aAgain)
{
    // The stored password stays empty here, so a test that passes with such a row owes it to the
    // two typed cells alone.
    TAgentRow row = Stored(aName, QString());
    row.Changed = true;
    row.Password = aPassword;
    row.PasswordAgain = aAgain;
    return row;
}

// The rows carry names but no password, which is enough for NewAgentName and would not pass
// ValidateAgents.
TAgentRows Named(const QStringList& aNames)
{
    TAgentRows rows;
    for (const QString& name : aNames)
        rows.push_back(Stored(name, QString()));
    return rows;
}

}   // namespace

// Numbering starts at #2, and the lowest free number wins: with "New Agent" and "New Agent #3"
// taken the answer is #2, not #4. Names are compared whole, so a trailing space or a missing blank
// before # makes a different name.
TEST(AgentEditorLogic, NewAgentNamesAreNumberedPastTheNamesInUse)
{
    struct TCase
    {
        QStringList Names;
        QString Expected;
    };
    const TCase cases[] = {
        {{}, "New Agent"},
        {{"Jane"}, "New Agent"},
        {{"New Agent"}, "New Agent #2"},
        {{"New Agent", "New Agent #2"}, "New Agent #3"},
        {{"new agent"}, "New Agent #2"},   // letter case aside
        {{"NEW AGENT", "new agent #2", "x"}, "New Agent #3"},
        {{"New Agent #2"}, "New Agent"},                   // the plain name is free
        {{"New Agent", "New Agent #3"}, "New Agent #2"},   // the first free number
        {{"New Agent ", "New Agent#2"}, "New Agent"},      // other texts do not count
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NewAgentName(Named(c.Names)), c.Expected) << c.Names.join(", ").toStdString();
}

TEST(AgentEditorLogic, ThreeNewRowsInARow)
{
    TAgentRows rows = Named({"Jane"});
    QStringList added;
    for (int i = 0; i < 3; ++i)
    {
        TAgentRow row;
        row.LoginName = NewAgentName(rows);
        added << row.LoginName;
        // The row has to join the list before the next name is asked for; without this step all
        // three rounds would return "New Agent".
        rows.push_back(row);
    }
    EXPECT_EQ(added, QStringList({"New Agent", "New Agent #2", "New Agent #3"}));
}

TEST(AgentEditorLogic, Validation)
{
    const QString hash = HashAgentPassword("secret", 1000);
    // Many rows of the table count on this hash as a good stored password, so the test stops here
    // if it is not recognised as one.
    ASSERT_TRUE(IsAgentPasswordHash(hash));
    struct TCase
    {
        // What only labels a failure. Message is empty for most refused lists too, since only a
        // name longer than its column is explained in words; a Width of 0 switches that length
        // check off.
        const char* What;
        TAgentRows Rows;
        int Width;
        bool Valid;
        QString Message;
    };
    const TCase cases[] = {
        {"stored hash, cells blank", {Stored("Jane", hash)}, 20, true, ""},
        {"no password (the login's first agent)", {Stored("Default", "")}, 20, false, ""},
        {"no password, then typed twice", {Typed("Default", "abcd", "abcd")}, 20, true, ""},
        {"no password, typed once", {Typed("Default", "abcd", "")}, 20, false, ""},
        {"older plain text of four", {Stored("Jane", "abcd")}, 20, true, ""},
        {"older plain text of three", {Stored("Jane", "abc")}, 20, false, ""},
        {"typed three characters", {Typed("Jane", "abc", "abc")}, 20, false, ""},
        {"typed passwords differ", {Typed("Jane", "abcd", "abce")}, 20, false, ""},
        {"typed passwords differ in case", {Typed("Jane", "abcd", "ABCD")}, 20, false, ""},
        {"only the repetition typed", {Typed("Jane", "", "abcd")}, 20, false, ""},
        {"login name of three", {Stored("Jan", hash)}, 20, false, ""},
        {"login name of four", {Stored("Jann", hash)}, 20, true, ""},
        {"names differing in case only", {Stored("Jane", hash), Stored("JANE", hash)}, 20, true, ""},
        {"the same name twice", {Stored("Jane", hash), Stored("Jane", hash)}, 20, false, ""},
        {"one bad row among good ones",
         {Stored("Jane", hash), Stored("Bob1", ""), Stored("Ann1", hash)},
         20,
         false,
         ""},
        {"a name longer than its column",
         {Stored("Jane", hash), Stored(QString(21, 'n'), hash)},
         20,
         false,
         "The login name is 21 characters long; at most 20 fit."},
        {"a name as long as its column", {Stored(QString(20, 'n'), hash)}, 20, true, ""},
        {"no known width", {Stored(QString(40, 'n'), hash)}, 0, true, ""},
    };
    for (const TCase& c : cases)
    {
        // The verdict covers the whole list, so a single bad row, wherever it stands, makes every
        // row unsavable.
        const TAgentValidation v = ValidateAgents(c.Rows, c.Width);
        EXPECT_EQ(v.Valid, c.Valid) << c.What;
        EXPECT_EQ(v.Message, c.Message) << c.What;
    }
}

TEST(AgentEditorLogic, BoldRedMarks)
{
    // The mark ignores letter case although ValidateAgents accepts "Jane" beside "JANE", so a
    // marked name is not always an invalid one. The trailing space keeps row 3 apart, and the
    // indexes 4 and -1 lie outside the four rows and answer false.
    const TAgentRows rows = {Stored("Jane", "x"), Stored("Bob1", "x"), Stored("JANE", "x"), Stored("Jane ", "x")};
    EXPECT_TRUE(AgentLoginNameRepeated(rows, 0));
    EXPECT_FALSE(AgentLoginNameRepeated(rows, 1));
    EXPECT_TRUE(AgentLoginNameRepeated(rows, 2));
    EXPECT_FALSE(AgentLoginNameRepeated(rows, 3));
    EXPECT_FALSE(AgentLoginNameRepeated(rows, 4));
    EXPECT_FALSE(AgentLoginNameRepeated(rows, -1));

    struct TCase
    {
        QString Password, Again;
        bool Differ;
    };
    // The comparison respects letter case, and one blank cell beside a filled one counts as a
    // difference; two blank cells agree.
    const TCase cases[] = {
        {"", "", false}, {"abcd", "abcd", false}, {"abcd", "", true}, {"", "a", true}, {"abcd", "ABCD", true}};
    for (const TCase& c : cases)
        EXPECT_EQ(AgentPasswordsDiffer(Typed("Jane", c.Password, c.Again)), c.Differ)
            << c.Password.toStdString() << "/" << c.Again.toStdString();
}
