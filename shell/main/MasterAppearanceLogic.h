#pragma once
// The decisions of the main window's look that need no window: how far the
// background pictures glide per tick and where they go, how wide the
// status bar's first panel is, which backstage page the "File" button
// opens, the ribbon styles offered, the help context of the active tab, the
// colour palette a skin gets, the date-and-time panel's text, and the
// quick-access toolbar as it is stored in the agent's settings.
#include <QList>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TCustomIniFile;

// ---- background pictures ------------------------------------------------------------

// One glide step of a picture at aPos towards (aTargetLeft, aTargetTop):
// each coordinate moves by the difference limited to aStep pixels either
// way; the left moves only when aTargetLeft is above 0 (the logo keeps its
// left). True when the top or the left differed before the move.
bool GlideImage(QPoint& aPos, int aTargetTop, int aTargetLeft, int aStep);

// Where the backdrop and the logo belong on a panel of aPanel: the backdrop
// centred (halves rounded toward zero), the logo's top aMargin above the
// panel's bottom edge.
struct TBackImageTargets
{
    int BackTop = 0;
    int BackLeft = 0;
    int LogoTop = 0;
};
TBackImageTargets BackImageTargets(const QSize& aPanel, const QSize& aBackImage, int aLogoHeight, int aMargin);

// ---- status bar ---------------------------------------------------------------------

// Panel 0's width: the window's width less 100 and the widths of the
// visible panels 1 to 4.
int StatusPanel0Width(int aWindowWidth, const std::array<int, 5>& aWidths, const std::array<bool, 5>& aVisible);

// The date-and-time panel's text: the date text when the date is shown,
// then the time text after a space when the time is shown, trimmed.
QString DateTimePanelText(bool aShowDate, bool aShowTime, const QString& aDateText, const QString& aTimeText);

// ---- backstage view ------------------------------------------------------------------

// The state the "File" button finds.
struct TFileMenuState
{
    // "Print" was the active page before the print page's state was updated.
    bool PreviousWasPrint = false;
    bool PrintEnabled = false;
    // The view is opened on behalf of a print request.
    bool PrintRequested = false;
    // The active page (after the update) is hidden or disabled.
    bool CurrentHiddenOrDisabled = false;
};
// True when "Client Management" must become the active page: whenever the
// view is not opened for a print request, and when the page it would show
// cannot be shown.
bool FileMenuOpensClientPage(const TFileMenuState& aState);

// ---- ribbon ---------------------------------------------------------------------------

// The style chooser's items in order: caption and the ribbon style number
// ("2007" 0, "2010" 1, "2013" 2, "2016" 3, "2019" 5; the table's fifth
// entry, a style not offered, is left out).
QList<QPair<QString, int>> RibbonStyleItems();

// Help contexts of the main window.
namespace HelpContexts {
inline constexpr int Ribbon = 1700;
inline constexpr int Home = 37700;
inline constexpr int Setup = 33300;
inline constexpr int QuickTools = 1900;
inline constexpr int Appearance = 69300;
inline constexpr int MainWindow = 1061;
}   // namespace HelpContexts
// The window's help context: the ribbon's own when it is the active
// control, else by the active tab's component name.
int HelpContextFor(bool aRibbonActive, const QString& aActiveTabName);

// The palette a skin gets from the stored name: the palette list shows only
// for a skin of at least two palettes; a stored name the skin lacks becomes
// "Default", and the setting is to store "Default" then.
struct TPaletteChoice
{
    bool ShowList = false;
    QString Palette;
    bool StoreDefault = false;
};
TPaletteChoice ChooseSkinPalette(const QStringList& aSkinPalettes, const QString& aStored);

// ---- quick-access toolbar -------------------------------------------------------------

struct TQuickAccessEntry
{
    QString Name;
    bool Visible = true;
};
// Section "QuickAccessToolbar": the section is erased, then
// "QATComponent<n>_NAME" and "QATComponent<n>_VISIBLE" per entry (n from 0)
// and "Count".
void SaveQuickAccessEntries(TCustomIniFile& aIni, const QList<TQuickAccessEntry>& aEntries);
// The stored entries in order; empty names and names aExists denies are
// skipped. A missing visibility is aDefaultVisible.
QList<TQuickAccessEntry> LoadQuickAccessEntries(const TCustomIniFile& aIni,
                                                const std::function<bool(const QString&)>& aExists,
                                                bool aDefaultVisible = true);
