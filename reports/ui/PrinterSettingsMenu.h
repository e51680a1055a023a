#pragma once
// A report's own printer, paper and orientation, chosen from the pop-up
// menu of the print window's report tree; and the window's printer items:
// the main printer's setup, the two "Remember" options, "Clear All Custom
// Printer Settings" and the "Report Information" group.
//
// The menu's decisions live in TPrinterSettingsMenuLogic (no widgets); the
// menu shows them. Every change writes the node's columns 9 (on/off) and
// 10 (the settings text).
#include "reports/ui/PrintLogic.h"
#include "reports/ui/PrinterSettings.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class IUi;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TCalculatorReport;
class TfrmPELXPrint;
class TMemIniFile;

// The printers the menu offers and their papers.
struct TPrinterCatalogue
{
    QStringList Printers;   // sorted
    QString DefaultPrinter;
    std::function<QStringList(const QString& aPrinter)> PaperNames;   // sorted
    std::function<QString(const QString& aPrinter)> CurrentPaper;

    // The installed printers and "PDF File".
    static TPrinterCatalogue Installed();
};

class TPrinterSettingsMenuLogic
{
public:
    explicit TPrinterSettingsMenuLogic(TPrinterCatalogue aCatalogue = TPrinterCatalogue::Installed());

    // Reads the node for the menu; false when the menu must not open (no
    // report, or a report whose orientation is fixed). The node's report
    // object takes columns 9 and 10.
    bool Open(TPrintNode* aNode);
    TPrintNode* Node() const { return FNode; }

    bool Customize() const { return FCustomize; }
    const QStringList& Printers() const { return FCatalogue.Printers; }
    const QString& Printer() const { return FPrinter; }
    const QStringList& Papers() const { return FPapers; }
    const QString& Paper() const { return FPaper; }
    bool Portrait() const { return FPortrait; }
    // How often the paper list was filled (only for a printer other than
    // the last one filled).
    int PaperFills() const { return FPaperFills; }

    // "Clear Custom Printer Settings" is shown when the node has a text.
    bool ClearVisible() const;
    // The printer, paper and orientation items.
    bool ItemsEnabled() const { return FCustomize; }
    // The settings differ from the default printer's in landscape.
    bool ClearEnabled() const;

    // The changes; each writes columns 9 and 10.
    void SetCustomize(bool aValue);
    void SelectPrinter(const QString& aPrinter);
    void SelectPaper(const QString& aPaper);
    void SetPortrait(bool aValue);
    // Column 9 off and column 10 null.
    void Clear();

private:
    void Read();
    void FillPapers(const QString& aPrinter);
    void Write();

    TPrinterCatalogue FCatalogue;
    TPrintNode* FNode = nullptr;
    bool FCustomize = false;
    QString FPrinter;
    QString FPaper;
    bool FPortrait = false;
    QStringList FPapers;
    QString FPapersFor;
    bool FPapersFilled = false;
    int FPaperFills = 0;
};

// The tree's pop-up menu on the logic above.
class TPrinterSettingsMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TPrinterSettingsMenu(QWidget* aParent, TPrinterCatalogue aCatalogue = TPrinterCatalogue::Installed());

    TPrinterSettingsMenuLogic& Logic() { return FLogic; }
    // Shows the menu for the node at aGlobalPos; false (nothing shown) when
    // the logic refuses it.
    bool PopupFor(TPrintNode* aNode, const QPoint& aGlobalPos);
    // Reads the node again into the items (after a change).
    void Sync();
    bool ReopenPending() const { return FReopen; }
    bool HasPlace() const { return FHasPlace; }

    QAction* CustomizeItem() const { return FCustomize; }
    QComboBox* PrinterList() const { return FPrinters; }
    QComboBox* PaperList() const { return FPapers; }
    QAction* LandscapeItem() const { return FLandscape; }
    QAction* PortraitItem() const { return FPortrait; }
    QAction* ClearItem() const { return FClear; }

signals:
    // Columns 9 and 10 of the node changed.
    void Changed(TPrintNode* aNode);

private:
    void ListChanged();

    TPrinterSettingsMenuLogic FLogic;
    QAction* FCustomize = nullptr;
    QComboBox* FPrinters = nullptr;
    QComboBox* FPapers = nullptr;
    QAction* FPrinterItem = nullptr;
    QAction* FPaperItem = nullptr;
    QAction* FLandscape = nullptr;
    QAction* FPortrait = nullptr;
    QAction* FClear = nullptr;
    QPoint FPlace;
    bool FHasPlace = false;
    bool FReopen = false;
    int FSyncing = 0;
};

// The print window's printer part, built by the window on its widgets.
class TPrintWindowPrinters : public QObject
{
    Q_OBJECT
public:
    TPrintWindowPrinters(TfrmPELXPrint& aWindow, IUi& aUi, QCheckBox* aCoverCheck, QWidget* aSettingsArea);

    // The options menu's printer items, put before aBefore (appended when
    // null).
    void AddOptionItems(QMenu* aMenu, QAction* aBefore = nullptr);
    // Reads the "Remember" options and, when needed, the remembered list.
    void ReadSettings(TMemIniFile* aSettingsText);
    // Writes each report's settings into the list and the options into the
    // settings text.
    void SaveSettings(TMemIniFile* aSettingsText);
    // The window is going: the options are kept for the end of the run.
    void WindowDestroyed();

    bool RememberMain() const;
    bool RememberEach() const;
    void SetRememberMain(bool aValue);
    void SetRememberEach(bool aValue);

    // The tree's columns 9 and 10 for a report id, from the list.
    void Lookup(const QString& aReportID, bool& aActive, QVariant& aSettings);

    // "Setup Printer": the dialog on the remembered main printer (or the
    // default one in aOrientation); on OK the choice is remembered. True
    // when accepted.
    bool SetupMainPrinter(int aOrientation);
    void SetDialog(TPrinterSetupDialog aDialog) { FDialog = std::move(aDialog); }

    // "Clear All Custom Printer Settings" with its question.
    void ClearAllCustomSettings();
    // The pop-up at a point of the tree's viewport / the cover check box.
    bool PopupForTree(const QPoint& aViewportPos);
    bool PopupForCover(const QPoint& aPos);
    TPrinterSettingsMenu* Menu() const { return FMenu; }
    // The cover report's columns 9 and 10 (the pop-up edits these).
    TPrintNode& CoverNode();

    QAction* RememberMainItem() const { return FRememberMain; }
    QAction* RememberEachItem() const { return FRememberEach; }
    QAction* ClearAllItem() const { return FClearAll; }
    // Enables the three option items (as the options menu does on pop-up).
    void UpdateOptionItems();

    // "Report Information" (double click on the settings area toggles it).
    QGroupBox* ReportInformation() const { return FInfo; }
    void ToggleReportInformation();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void NodeChanged(TPrintNode* aNode);

    TfrmPELXPrint& FWindow;
    IUi& FUi;
    QCheckBox* FCoverCheck;
    QWidget* FSettingsArea;
    TPrinterSettingsMenu* FMenu = nullptr;
    QAction* FRememberMain = nullptr;
    QAction* FRememberEach = nullptr;
    QAction* FClearAll = nullptr;
    QGroupBox* FInfo = nullptr;
    QLabel* FInfoHeight = nullptr;
    QLabel* FInfoWidth = nullptr;
    TPrinterSetupDialog FDialog;
    std::unique_ptr<TPrintNode> FCoverNode;
};

// The settings text a generated report gets: its text while its custom
// settings are on and its orientation may change; else none.
QString PrintItemSettings(bool aCustomPrinterCfg, const QString& aSettings, bool aFixedOrientation);
