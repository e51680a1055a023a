#pragma once
// The dock site of a calculator page: a main window inside the page whose
// central widget is the page's main panel, with side panels (QDockWidget)
// docked on its right. A page that does not use docking shows a plain area
// instead. Whether each side panel is shown and whether it is auto-hidden
// (only its caption showing) is kept in the agent's settings text, one
// section per panel that the page names.
//
//     TPageDockSite site(this);                 // fills the page
//     site.Init(UsesDockSite());                // once, before the first use
//     auto* notes = site.CreateDockPanel(u"dpnlNotes"_s, u"Notes"_s);
//     site.LoadLayout(*ini, [](const TDockPanel& p) { return u"TfrmMine_"_s + p.objectName(); });
//
// The layout is read and written only while the dock site is used.
#include <QDockWidget>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class TCustomIniFile;

// A side panel. Auto-hide is kept as the panel's state: an auto-hidden
// panel shows its caption only.
class TDockPanel : public QDockWidget
{
    Q_OBJECT
public:
    // Closable only (the hide caption button), docked on the right only.
    TDockPanel(const QString& aName, const QString& aCaption, QWidget* aParent);

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool aValue);

private:
    bool FAutoHide = false;
};

class TPageDockSite
{
public:
    // Lays the dock site ("dstMain" with its main panel "dpnlMain") and the
    // plain area ("pnlPage") into aPage, which must have no layout yet. The
    // dock site stays hidden until Init says the page uses it.
    explicit TPageDockSite(QWidget* aPage);
    TPageDockSite(const TPageDockSite&) = delete;
    TPageDockSite& operator=(const TPageDockSite&) = delete;

    // Shows the dock site or the plain area; only the first call counts.
    void Init(bool aUsesDockSite);
    bool Initialized() const { return FInitialized; }
    // The dock site is shown (the page uses docking).
    bool Used() const;

    QMainWindow* dstMain() const { return FdstMain; }
    QWidget* dpnlMain() const { return FdpnlMain; }
    // Where the page's own content goes: the main panel when docking is
    // used, the plain area otherwise.
    QWidget* MainArea() const;

    // A new side panel of the site, docked on the right.
    TDockPanel* CreateDockPanel(const QString& aName, const QString& aCaption);
    // The panels made by CreateDockPanel and still alive, in the order made.
    std::vector<TDockPanel*> DockPanels() const;

    using TSectionOf = std::function<QString(const TDockPanel& aPanel)>;
    // Each panel's "Visible" and "AutoHide" from its section, with its
    // current state as default, the panels redrawn once; nothing unless the
    // site is used.
    void LoadLayout(const TCustomIniFile& aIni, const TSectionOf& aSectionOf);
    void SaveLayout(TCustomIniFile& aIni, const TSectionOf& aSectionOf) const;

private:
    QMainWindow* FdstMain = nullptr;
    QWidget* FdpnlMain = nullptr;
    QWidget* FpnlPage = nullptr;
    std::vector<QPointer<TDockPanel>> FDockPanels;
    bool FInitialized = false;
};
