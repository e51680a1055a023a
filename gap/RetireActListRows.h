#pragma once
// What the account list of one kind decides without widgets: the rows it
// shows (sorted by name), which account gets the focus after a load, the
// footer's lines of totals, what a rename or a delete of an account may
// do, and the agent's order of the account kinds ("OtherAccountsOrder").
//
//     std::vector<TActListRow> rows = ActListRows(acts);
//     int focused = ActListFocus(rows, requestedID, previousID);
//     for (const TActListFooterLine& line : ActListFooterLines(acts.GetFooterText())) ...
//     QString msg;
//     if (!CheckActListRename(acts, id, name, msg)) ...   // msg says why
//
// Model code (QtCore only).
#include <QString>
#include <QStringList>
#include <vector>

class TCustomIniFile;
class TEditorActs;

struct TActListRow
{
    int ActID = 0;
    QString Name;
};

// The accounts of the list, sorted by name (without regard to case; equal
// names keep the list's order).
std::vector<TActListRow> ActListRows(const TEditorActs& aActs);
// The account focused after a load: aRequested when it is not 0 and
// among the rows, else aPrevious on the same terms, else the first row;
// 0 without rows.
int ActListFocus(const std::vector<TActListRow>& aRows, int aRequested, int aPrevious);

// One row of the footer. A line without a tab is a heading (bold, from the
// left edge); the lines after a heading are indented by 10.
struct TActListFooterLine
{
    bool Heading = false;
    QString Caption;
    QString Value;
    int Indent = 0;
};
// The footer text split at CR, LF or CR LF.
std::vector<TActListFooterLine> ActListFooterLines(const QString& aText);

// The question before a delete: "Do you want to delete "<name>"?".
QString ActListDeleteQuestion(const QString& aName);
// Whether the focused account may go: false with the reason when no
// account is focused (aActID 0 or not in the list).
bool CheckActListDelete(const TEditorActs& aActs, int aActID, QString& aMsg);
// Whether the account aActID may take aName: it must keep a character once
// trimmed, and no other account of the list may bear it (without regard to
// case); false with the reason. aName is trimmed on success.
bool CheckActListRename(const TEditorActs& aActs, int aActID, QString& aName, QString& aMsg);

// The section of the agent's settings that holds the order of the account
// kinds: "Item0", "Item1", ... naming the editor classes.
inline const char* const OtherAccountsOrderSection = "OtherAccountsOrder";
// The stored order (the text after "=" of each line, in key order); empty
// when the section is missing.
QStringList ReadOtherAccountsOrder(const TCustomIniFile& aIni);
// Erases the section, then writes aShown when it differs from the
// registry's default order.
void WriteOtherAccountsOrder(TCustomIniFile& aIni, const QStringList& aShown, const QStringList& aDefault);
