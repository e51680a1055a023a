#pragma once
// The agents editor's rows and its decisions, apart from the window: the
// name of a new agent, the rows drawn in bold red, whether OK may be
// pressed and whether a row may be deleted.
//
// Passwords: the grid never shows what AgentInfo.LoginPassword holds (a
// one-way hash, or plain text from an older database). An agent's password
// cells start blank; while both stay blank the agent keeps the password it
// has, and a text typed into either of them is a new password, written
// hashed when the editor saves.
#include <QString>
#include <vector>

// One agent as the editor's grid holds it.
struct TAgentRow
{
    // Agent_Id; -1 for an agent added in the dialog.
    int ID = -1;
    // The agent edited the row.
    bool Changed = false;
    QString LoginName;
    // The password typed in this dialog and its repetition.
    QString Password;
    QString PasswordAgain;
    bool AdminRights = false;
    // What AgentInfo.LoginPassword holds (empty for a new agent); never shown.
    QString StoredPassword;
};
using TAgentRows = std::vector<TAgentRow>;

// The fewest characters of a login name and of a password.
inline constexpr int MinAgentLoginNameLength = 4;
inline constexpr int MinAgentPasswordLength = 4;
// The most characters the grid's password editors take.
inline constexpr int MaxAgentPasswordEditLength = 10;
// The width of AgentInfo.LoginName when the database does not tell.
inline constexpr int DefaultAgentLoginNameWidth = 20;

// "New Agent", or, while another row has that name (letter case aside),
// "New Agent #" followed by 2, 3, ... until the name is free.
QString NewAgentName(const TAgentRows& aRows);
// A new password was typed into either password cell of the row.
bool AgentPasswordTyped(const TAgentRow& aRow);
// The row's two password cells differ (its "Password" cell is drawn in
// bold red).
bool AgentPasswordsDiffer(const TAgentRow& aRow);
// Another row has the same login name, letter case aside (the row's
// "Login Name" cell is drawn in bold red). False for a position out of range.
bool AgentLoginNameRepeated(const TAgentRows& aRows, int aIndex);

// Whether the rows may be saved, and the refusal to show when a login name
// does not fit its column.
struct TAgentValidation
{
    bool Valid = true;
    QString Message;
};
// OK may be pressed when
// 1. no two rows have exactly the same login name (letter case counts);
// 2. every row has a password of at least MinAgentPasswordLength
//    characters: a typed one, or, with blank cells, the one it has (a
//    hashed password counts as long enough; an empty one fails);
// 3. every row has a login name of at least MinAgentLoginNameLength
//    characters and its two password cells hold the same text;
// 4. every login name fits aLoginNameWidth characters (0 or less: no
//    limit known); the first that does not gives the message naming the
//    field and its length.
TAgentValidation ValidateAgents(const TAgentRows& aRows, int aLoginNameWidth);
// A row may be deleted only while the grid has more than one.
inline bool CanDeleteAgentRow(int aRowCount)
{
    return aRowCount > 1;
}
