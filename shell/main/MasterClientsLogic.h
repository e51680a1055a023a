#pragma once
// The decisions of the main window's client commands and of its hidden
// debug tabs that need no window: which recent clients the "Client
// Management" page offers and with which key tips, the steps of the client
// id's fade on the client-name strip, the click that shows the debug tabs,
// the reading of the debug tab's screen-size field, and the questions and
// messages of these commands (through the program's IUi, so that tests can
// answer them).
#include <QList>
#include <QPair>
#include <QString>

#include <Qt>

class TMRUClientsSetup;

// ---- recent clients ---------------------------------------------------------------

inline constexpr char NoRecentClientsText[] = "No recent clients found.";
inline constexpr char RecentClientsCaption[] = "Recent Clients";

// The ids the page offers, in the list's order (most recent first): every
// id of aMRU but the current client's, at most aSaveCount of them (none for
// a count of 0 or less).
QList<int> RecentClientIDs(const QList<int>& aMRU, int aSaveCount, int aCurrentClientID);
// The same from the agent's recent-clients settings.
QList<int> RecentClientIDs(const TMRUClientsSetup& aMRU, int aCurrentClientID);

// One entry of the "Recent Clients" gallery.
struct TRecentClientItem
{
    QString Caption;
    int ClientID = 0;
    QString KeyTip;   // "1" to "9" for the first nine, empty after them
    friend bool operator==(const TRecentClientItem&, const TRecentClientItem&) = default;
};
// The gallery's items for the names found (name, id), in their order.
QList<TRecentClientItem> RecentClientItems(const QList<QPair<QString, int>>& aNames);
// The gallery group's caption: "No recent clients found." when no name was
// found.
QString RecentClientsGroupCaption(int aItemCount);

// ---- the client id on the client-name strip ---------------------------------------------

// The fade level: -1 while the id is hidden; 0 to 0.85 while it fades in or
// out. Levels are kept in steps of 0.05 exactly, so that 17 steps lead from 0
// to the top and as many back.
inline constexpr double ClientIDHidden = -1.0;
inline constexpr double ClientIDFadeTop = 0.85;
inline constexpr double ClientIDFadeStep = 0.05;
inline constexpr int ClientIDFadeInterval = 75;   // ms

// The fade is running (0 to 0.85).
bool ClientIDFading(double aLevel);
// The level a mouse entering the strip starts from: 0 unless a fade runs.
double ClientIDFadeOnEnter(double aLevel);
// One step of the fade timer: up by 0.05 (at most 0.85) while the mouse is
// over the strip, else down by 0.05; a level outside 0 to 1 becomes -1.
// Nothing changes unless the fade is running.
double NextClientIDFade(double aLevel, bool aMouseOver);
// The id is drawn at this level (0 to 1).
bool ClientIDVisible(double aLevel);
// "[ID: 12]".
QString ClientIDText(int aClientID);

// ---- the hidden debug tabs ---------------------------------------------------------------

// A left click with exactly Shift and Ctrl held (no Alt, no Meta) shows or
// hides the debug tabs.
bool IsDebugTabsClick(Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers);

// The screen-size field ("[width] x [height]").
struct TScreenSizeInput
{
    bool Valid = false;
    int Width = -1;
    int Height = -1;
    // Why it was refused; empty when valid.
    QString Message;
};
// The first "x" must follow at least one character; width and height are
// the trimmed texts before and after it, each a whole number or -1; a
// negative one refuses the input with the sizes read.
TScreenSizeInput ParseScreenSize(const QString& aText);
// "1024 x 768", what the field shows for the window's size.
QString ScreenSizeText(int aWidth, int aHeight);

namespace DebugTexts {
inline constexpr char ScreenSizeFormat[] = "Screen size must be entered as : [width] x [height]";
QString InvalidScreenSize(int aWidth, int aHeight);
inline constexpr char ManualException[] = "Manually created exception in debug mode";
inline constexpr char ClearPersonalDataCaption[] = "Clear Personal Data";
inline constexpr char ClearPersonalDataQuestion[] =
    "Are you sure you want to clear all personal data from the database? This action is irreversible.";
inline constexpr char EraseSSNsCaption[] = "Erase All Social Security Numbers from Database";
inline constexpr char EraseSSNsQuestion[] = "Action is irreversible. Please click 'Yes' to continue.";
QString PanelSize(int aWidth, int aHeight);
inline constexpr char DefaultHost[] = "127.0.0.1";
inline constexpr int DefaultTCPIPPort = 8090;
}   // namespace DebugTexts

// The host the trace sends to: the field's text, "127.0.0.1" when empty.
QString TraceHostOrDefault(const QString& aText);

// ---- questions and messages ------------------------------------------------------------

inline constexpr char ClientDataSavedText[] = "Client data saved.";
// "Client data saved." (information, OK).
void ShowClientDataSaved();
// An irreversible clean-up: Yes and No, No preselected, error icon; true
// for Yes.
bool AskIrreversible(const QString& aCaption, const QString& aText);
// A plain message (OK).
void ShowDebugMessage(const QString& aText);
