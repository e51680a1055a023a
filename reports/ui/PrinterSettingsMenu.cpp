/*
 * Lets the agent choose printer, paper and orientation for single reports, and connects the print
 * window with the remembered printer settings. TPrinterSettingsMenuLogic holds the open node's
 * choice and writes each change straight to the node and its report. TPrinterSettingsMenu displays
 * that state through Sync() and emits Changed, on which TPrintWindowPrinters cancels printing and
 * resets the preview. TPrintWindowPrinters also opens the menu for tree nodes and the cover. Over
 * a window's life it calls into PrinterMemory(): creation is marked first, ReadSettings may load
 * the list, SaveSettings copies the nodes into it, and WindowDestroyed hands over the two options.
 */
#include "reports/ui/PrinterSettingsMenu.h"

#include "core/IUi.h"
#include "core/types/IniFiles.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrinterMemory.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>
#include <QWidgetAction>

namespace {

// These names are stored with the settings. Changing a single letter of one would make the stored
// choice unfindable, and its default would apply.
const QLatin1String PrinterSection("Printer");
const QLatin1String PersistMainKey("PersistMainPrinter");
const QLatin1String PersistEachKey("PersistReportSeetings");
const QLatin1String OldMainKey("RememberMainPrinter");

}   // namespace

// The printer names are a snapshot taken now, whereas the papers are functions asked later. A
// printer installed after this call is not offered by a menu that holds this catalogue.
TPrinterCatalogue TPrinterCatalogue::Installed()
{
    TPrinterCatalogue catalogue;
    catalogue.Printers = ReportPrinterNames();
    catalogue.DefaultPrinter = DefaultReportPrinterName();
    catalogue.PaperNames = PrinterPaperNames;
    catalogue.CurrentPaper = PrinterDefaultPaper;
    return catalogue;
}

// ---------------------------------------------------------------------------
// the menu's decisions

TPrinterSettingsMenuLogic::TPrinterSettingsMenuLogic(TPrinterCatalogue aCatalogue) : FCatalogue(std::move(aCatalogue))
{}

bool TPrinterSettingsMenuLogic::Open(TPrintNode* aNode)
{
    // Dropped first, so that after a refusal Write() and Clear() cannot reach the node opened
    // before.
    FNode = nullptr;
    if (!aNode || aNode->Kind != pnkReport || aNode->ReportID.isEmpty())
        return false;
    // A report with a fixed orientation gets no menu at all; PrintItemSettings ignores a custom
    // text for it as well.
    if (aNode->Report && aNode->Report->FixedOrientation())
        return false;
    FNode = aNode;
    // The node leads: its values are copied to the report before anything is shown, so the two
    // agree even if the menu is closed without a choice.
    if (aNode->Report)
    {
        aNode->Report->SetCustomPrinterCfg(aNode->CustomPrinterCfg);
        aNode->Report->SetCustomReportSettings(aNode->PrinterSettings.toString());
    }
    Read();
    return true;
}

// Fills the menu's state from the open node, which must not be null. The node itself is not
// changed: an unusable text stays in it until a choice calls Write().
void TPrinterSettingsMenuLogic::Read()
{
    FCustomize = FNode->CustomPrinterCfg;
    const QString defaultPaper = FCatalogue.CurrentPaper(FCatalogue.DefaultPrinter);
    int orientation = 1;
    QString paper;
    QString printer;
    // A text that names a printer no longer installed, or a malformed one,
    // shows the default printer's paper in landscape.
    ParsePrinterSettings(FNode->PrinterSettings.toString(), orientation, paper, printer, FCatalogue.Printers,
                         FCatalogue.DefaultPrinter, defaultPaper);
    FPrinter = FCatalogue.Printers.contains(printer) ? printer : FCatalogue.DefaultPrinter;
    FillPapers(FPrinter);
    // A stored paper that the printer does not offer gives way to the printer's current one.
    FPaper = FPapers.contains(paper) ? paper : FCatalogue.CurrentPaper(FPrinter);
    FPortrait = orientation == 0;
}

void TPrinterSettingsMenuLogic::FillPapers(const QString& aPrinter)
{
    // The papers are asked for again only when the printer changes. FPapersFilled is needed for
    // the first call, when an empty printer name would equal the still empty FPapersFor.
    if (FPapersFilled && aPrinter == FPapersFor)
        return;
    FPapers = FCatalogue.PaperNames(aPrinter);
    FPapersFor = aPrinter;
    FPapersFilled = true;
    ++FPaperFills;
}

bool TPrinterSettingsMenuLogic::ClearVisible() const
{
    // Depends on the text alone, so the item also shows for a node whose customizing is switched
    // off.
    return FNode && !FNode->PrinterSettings.toString().isEmpty();
}

bool TPrinterSettingsMenuLogic::ClearEnabled() const
{
    // The comparison is with what Read() shows for an empty text: default printer, its current
    // paper, landscape. A stored text with just these values leaves the item disabled; switching
    // to portrait is enough to enable it.
    return FPortrait || FPrinter != FCatalogue.DefaultPrinter ||
           FPaper != FCatalogue.CurrentPaper(FCatalogue.DefaultPrinter);
}

// Stores the whole state at once. Ticking "Customize Print Settings" on an untouched node
// therefore already gives it a complete text, for instance the default printer, its paper and 1
// for landscape.
void TPrinterSettingsMenuLogic::Write()
{
    if (!FNode)
        return;
    FNode->CustomPrinterCfg = FCustomize;
    FNode->PrinterSettings = FormatPrinterSettings(FPrinter, FPaper, FPortrait ? 0 : 1);
    if (FNode->Report)
    {
        FNode->Report->SetCustomPrinterCfg(FCustomize);
        FNode->Report->SetCustomReportSettings(FNode->PrinterSettings.toString());
    }
}

// Switching off keeps the text and clears only the flag, so switching on again finds the same
// printer, paper and orientation.
void TPrinterSettingsMenuLogic::SetCustomize(bool aValue)
{
    FCustomize = aValue;
    Write();
}

void TPrinterSettingsMenuLogic::SelectPrinter(const QString& aPrinter)
{
    if (!FCatalogue.Printers.contains(aPrinter))
        return;
    FPrinter = aPrinter;
    // Has to come before the paper test, which would otherwise look in the list of the printer
    // chosen before.
    FillPapers(FPrinter);
    // A paper the new printer does not offer would be stored but never
    // shown: take the printer's own.
    if (!FPapers.contains(FPaper))
        FPaper = FCatalogue.CurrentPaper(FPrinter);
    Write();
}

void TPrinterSettingsMenuLogic::SelectPaper(const QString& aPaper)
{
    // Only a paper from the list last filled is accepted; for another name the node is not
    // written.
    if (!FPapers.contains(aPaper))
        return;
    FPaper = aPaper;
    Write();
}

void TPrinterSettingsMenuLogic::SetPortrait(bool aValue)
{
    FPortrait = aValue;
    Write();
}

void TPrinterSettingsMenuLogic::Clear()
{
    if (!FNode)
        return;
    FNode->CustomPrinterCfg = false;
    FNode->PrinterSettings = QVariant();
    if (FNode->Report)
    {
        FNode->Report->SetCustomPrinterCfg(false);
        FNode->Report->SetCustomReportSettings(QString());
    }
    // Reads the emptied node back to show the defaults. Write() would be wrong here, as it would
    // store those defaults as a new text.
    Read();
}

// ---------------------------------------------------------------------------
// the menu

namespace {

// Adds a menu row with a label and a list, and returns the list through aList. setDefaultWidget
// gives the row to the action, and the action belongs to the menu, so neither is deleted by hand.
QWidgetAction* ListItem(QMenu* aMenu, const QString& aCaption, const QString& aName, QComboBox*& aList)
{
    auto* action = new QWidgetAction(aMenu);
    auto* holder = new QWidget(aMenu);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(24, 2, 8, 2);
    auto* label = new QLabel(aCaption, holder);
    label->setMinimumWidth(64);
    aList = new QComboBox(holder);
    aList->setObjectName(aName);
    aList->setMinimumWidth(200);
    aList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(label);
    row->addWidget(aList, 1);
    action->setDefaultWidget(holder);
    aMenu->addAction(action);
    return action;
}

void SetItems(QComboBox* aList, const QStringList& aItems, const QString& aCurrent)
{
    // The list is rebuilt only if the number, wording or order of its entries differs; otherwise
    // just the current entry is set.
    if (aList->count() != aItems.size() || [&] {
            for (int i = 0; i < aItems.size(); ++i)
                if (aList->itemText(i) != aItems[i])
                    return true;
            return false;
        }())
    {
        aList->clear();
        aList->addItems(aItems);
    }
    // indexOf gives -1 for a text that is not in the list, and the box then shows no choice.
    aList->setCurrentIndex(aItems.indexOf(aCurrent));
}

}   // namespace

TPrinterSettingsMenu::TPrinterSettingsMenu(QWidget* aParent, TPrinterCatalogue aCatalogue)
    : QMenu(aParent), FLogic(std::move(aCatalogue))
{
    setObjectName(QStringLiteral("mnuPrinterSettings"));
    addSection(QStringLiteral("Printer Settings"));
    FCustomize = addAction(QStringLiteral("Customize Print Settings"));
    FCustomize->setCheckable(true);
    addSection(QStringLiteral("Page Size"));
    FPrinterItem = ListItem(this, QStringLiteral("Printer"), QStringLiteral("cbxPrinter"), FPrinters);
    FPaperItem = ListItem(this, QStringLiteral("Page Size"), QStringLiteral("cbxPageSize"), FPapers);
    addSection(QStringLiteral("Orientation"));
    // The exclusive group lets only one of the two orientations be ticked at a time.
    auto* orientation = new QActionGroup(this);
    orientation->setExclusive(true);
    FLandscape = addAction(QStringLiteral("Landscape"));
    FPortrait = addAction(QStringLiteral("Portrait"));
    for (QAction* action : {FLandscape, FPortrait})
    {
        action->setCheckable(true);
        orientation->addAction(action);
    }
    addSeparator();
    FClear = addAction(QStringLiteral("Clear Custom Printer Settings"));

    // triggered comes from the agent's click and not from setChecked(), so Sync() can tick the
    // items without ending up in these handlers.
    connect(FCustomize, &QAction::triggered, this, [this](bool aChecked) {
        FLogic.SetCustomize(aChecked);
        Sync();
        emit Changed(FLogic.Node());
    });
    connect(FLandscape, &QAction::triggered, this, [this] {
        FLogic.SetPortrait(false);
        Sync();
        emit Changed(FLogic.Node());
    });
    connect(FPortrait, &QAction::triggered, this, [this] {
        FLogic.SetPortrait(true);
        Sync();
        emit Changed(FLogic.Node());
    });
    connect(FClear, &QAction::triggered, this, [this] {
        FLogic.Clear();
        Sync();
        emit Changed(FLogic.Node());
    });
    connect(FPrinters, &QComboBox::activated, this, [this](int aIndex) {
        // While Sync() fills the lists, nothing may be written back to the node.
        if (FSyncing || aIndex < 0)
            return;
        // This may change the paper too; ListChanged() brings the paper list up to date.
        FLogic.SelectPrinter(FPrinters->itemText(aIndex));
        ListChanged();
    });
    connect(FPapers, &QComboBox::activated, this, [this](int aIndex) {
        if (FSyncing || aIndex < 0)
            return;
        FLogic.SelectPaper(FPapers->itemText(aIndex));
        ListChanged();
    });
    connect(this, &QMenu::aboutToHide, this, [this] {
        // A menu that closes for good forgets its place. While a reopening is pending the place is
        // kept, because ListChanged() needs it.
        if (!FReopen)
            FHasPlace = false;
    });
}

bool TPrinterSettingsMenu::PopupFor(TPrintNode* aNode, const QPoint& aGlobalPos)
{
    if (!FLogic.Open(aNode))
        return false;
    FPlace = aGlobalPos;
    FHasPlace = true;
    // Done before the menu appears, so it does not open with the values of the node shown last.
    Sync();
    popup(aGlobalPos);
    return true;
}

void TPrinterSettingsMenu::Sync()
{
    if (!FLogic.Node())
        return;
    // Counted instead of switched, so that a nested call would not end the guard early.
    ++FSyncing;
    FCustomize->setChecked(FLogic.Customize());
    SetItems(FPrinters, FLogic.Printers(), FLogic.Printer());
    SetItems(FPapers, FLogic.Papers(), FLogic.Paper());
    FPortrait->setChecked(FLogic.Portrait());
    FLandscape->setChecked(!FLogic.Portrait());
    const bool enabled = FLogic.ItemsEnabled();
    // The boxes inside the two list rows are set separately below, in addition to their actions.
    for (QAction* action : {FPrinterItem, FPaperItem, FLandscape, FPortrait})
        action->setEnabled(enabled);
    FPrinters->setEnabled(enabled);
    FPapers->setEnabled(enabled);
    FClear->setVisible(FLogic.ClearVisible());
    FClear->setEnabled(FLogic.ClearEnabled());
    --FSyncing;
}

void TPrinterSettingsMenu::ListChanged()
{
    emit Changed(FLogic.Node());
    // Choosing from a list may close the menu: refill the paper list and
    // show the menu again at its place once the list has let go.
    FReopen = true;
    // A delay of zero runs this after the current event has been handled. With the menu as context
    // object, the call is dropped if the menu is destroyed before then.
    QTimer::singleShot(0, this, [this] {
        FReopen = false;
        if (!FLogic.Node())
            return;
        Sync();
        // The menu is shown again only if the choice really closed it.
        if (!isVisible() && FHasPlace)
            popup(FPlace);
    });
}

// ---------------------------------------------------------------------------
// the window's printer part

TPrintWindowPrinters::TPrintWindowPrinters(TfrmPELXPrint& aWindow, IUi& aUi, QCheckBox* aCoverCheck,
                                           QWidget* aSettingsArea)
    : QObject(&aWindow), FWindow(aWindow), FUi(aUi), FCoverCheck(aCoverCheck), FSettingsArea(aSettingsArea),
      FDialog(ExecPrinterSetupDialog)
{
    // Without this mark Finalize() would leave the registry alone at the end of the run.
    PrinterMemory().WindowCreated();
    FMenu = new TPrinterSettingsMenu(&aWindow);
    connect(FMenu, &TPrinterSettingsMenu::Changed, this, &TPrintWindowPrinters::NodeChanged);
    if (QAbstractItemView* view = aWindow.TreeView())
    {
        // The view emits customContextMenuRequested only under this policy.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) { PopupForTree(aPos); });
    }

    FInfo = new QGroupBox(QStringLiteral("Report Information"), aSettingsArea);
    FInfo->setObjectName(QStringLiteral("grpReportInformation"));
    auto* form = new QFormLayout(FInfo);
    FInfoHeight = new QLabel(FInfo);
    FInfoHeight->setObjectName(QStringLiteral("lblPrintableHeight"));
    FInfoWidth = new QLabel(FInfo);
    FInfoWidth->setObjectName(QStringLiteral("lblPrintableWidth"));
    form->addRow(QStringLiteral("Printable Height:"), FInfoHeight);
    form->addRow(QStringLiteral("Printable Width:"), FInfoWidth);
    FInfo->hide();
    if (QLayout* layout = aSettingsArea ? aSettingsArea->layout() : nullptr)
        layout->addWidget(FInfo);
    // The filter brings the area's double clicks to eventFilter(), which shows or hides the
    // information box.
    if (aSettingsArea)
        aSettingsArea->installEventFilter(this);
}

void TPrintWindowPrinters::AddOptionItems(QMenu* aMenu, QAction* aBefore)
{
    FRememberMain = new QAction(QStringLiteral("Remember &Main Printer Settings"), aMenu);
    FRememberMain->setObjectName(QStringLiteral("mniRememberMainPrinter"));
    FRememberMain->setCheckable(true);
    FRememberEach = new QAction(QStringLiteral("Remember &Individual Report Settings"), aMenu);
    FRememberEach->setObjectName(QStringLiteral("mniRememberReportSettings"));
    FRememberEach->setCheckable(true);
    // The same starting value that ReadSettings uses when nothing is stored.
    FRememberEach->setChecked(true);
    FClearAll = new QAction(QStringLiteral("Clear &All Custom Printer Settings"), aMenu);
    connect(FClearAll, &QAction::triggered, this, &TPrintWindowPrinters::ClearAllCustomSettings);
    aMenu->insertActions(aBefore, {FRememberMain, FRememberEach, FClearAll});
    FClearAll->setObjectName(QStringLiteral("mniClearAllCustomPrinterSettings"));
    // Main printer and node settings can change between two openings, so the enabled states are
    // worked out each time the menu is about to show.
    connect(aMenu, &QMenu::aboutToShow, this, &TPrintWindowPrinters::UpdateOptionItems);
}

void TPrintWindowPrinters::UpdateOptionItems()
{
    // The three items are created together, so this one test covers them all.
    if (!FRememberMain)
        return;
    FRememberMain->setEnabled(PrinterMemory().HasMainPrinter());
    FRememberEach->setEnabled(HasActiveCustomPrinterSettings(FWindow.Tree()));
    // Uses the two states just set and therefore has to come last.
    FClearAll->setEnabled(FRememberMain->isEnabled() || FRememberEach->isEnabled());
}

bool TPrintWindowPrinters::RememberMain() const
{
    // Before AddOptionItems has run there is no item, and the answer is false.
    return FRememberMain && FRememberMain->isChecked();
}

bool TPrintWindowPrinters::RememberEach() const
{
    return FRememberEach && FRememberEach->isChecked();
}

void TPrintWindowPrinters::SetRememberMain(bool aValue)
{
    if (FRememberMain)
        FRememberMain->setChecked(aValue);
}

void TPrintWindowPrinters::SetRememberEach(bool aValue)
{
    if (FRememberEach)
        FRememberEach->setChecked(aValue);
}

void TPrintWindowPrinters::ReadSettings(TMemIniFile* aSettingsText)
{
    bool main = false;
    bool each = true;
    if (aSettingsText)
    {
        // The older key wins once and is then gone.
        if (aSettingsText->ValueExists(PrinterSection, OldMainKey))
        {
            main = aSettingsText->ReadBool(PrinterSection, OldMainKey, false);
            aSettingsText->DeleteKey(PrinterSection, OldMainKey);
        }
        else
            main = aSettingsText->ReadBool(PrinterSection, PersistMainKey, false);
        each = aSettingsText->ReadBool(PrinterSection, PersistEachKey, true);
    }
    SetRememberMain(main);
    SetRememberEach(each);
    // The list is loaded once per run. Loading it again for a later window would replace the
    // choices made since then with the stored ones. With both options off nothing is read.
    if (!PrinterMemory().ListLoaded() && (main || each))
        PrinterMemory().LoadList(main, each);
}

void TPrintWindowPrinters::SaveSettings(TMemIniFile* aSettingsText)
{
    // Comes before the null test on purpose: the list lives in the printer memory and is stored by
    // Finalize(), with or without an ini text.
    SaveAllCustomReportPrinterSettings(FWindow.Tree(), PrinterMemory().List());
    if (!aSettingsText)
        return;
    aSettingsText->WriteBool(PrinterSection, PersistMainKey, RememberMain());
    aSettingsText->WriteBool(PrinterSection, PersistEachKey, RememberEach());
}

void TPrintWindowPrinters::WindowDestroyed()
{
    // Passed on as plain values, since Finalize() needs them when the window and its menu items
    // are gone.
    PrinterMemory().WindowDestroyed(RememberMain(), RememberEach());
}

void TPrintWindowPrinters::Lookup(const QString& aReportID, bool& aActive, QVariant& aSettings)
{
    PrinterMemory().Lookup(aReportID, aActive, aSettings);
}

bool TPrintWindowPrinters::SetupMainPrinter(int aOrientation)
{
    QString settings;
    QString name;
    TPrinterMemory& memory = PrinterMemory();
    // aOrientation matters only while no device settings are remembered. On Cancel the remembered
    // printer stays as it is.
    if (!EditPrinterSettings(memory.MainPrinterName(), memory.MainPrinterSettings(), aOrientation, settings, name,
                             FDialog))
        return false;
    memory.SetMainPrinter(name, settings);
    return true;
}

void TPrintWindowPrinters::ClearAllCustomSettings()
{
    TUiQuestion question;
    question.Caption = QStringLiteral("Clear Custom Printer Settings");
    question.Text = QStringLiteral("Do you wish to clear all custom printer settings?");
    question.Kind = mtConfirmation;
    question.Buttons = mbYesNo;
    if (FUi.MessageDlg(question) != mrYes)
        return;
    // Printing and preview are ended before the settings they were built from are cleared.
    FWindow.CancelPrint();
    FWindow.ResetPreview();
    ClearAllCustomPrinterSettings(FWindow.Tree(), PrinterMemory().List());
    // The cover's node is kept by this object and not in the tree, so the call above does not
    // reach it.
    if (FCoverNode)
    {
        FCoverNode->CustomPrinterCfg = false;
        FCoverNode->PrinterSettings = QVariant();
    }
    // Asked of the window afresh, because the cover node may not exist yet or may still refer to a
    // cover that has since been replaced.
    if (TCalculatorReport* cover = FWindow.CoverReport())
    {
        cover->SetCustomPrinterCfg(false);
        cover->SetCustomReportSettings(QString());
    }
}

bool TPrintWindowPrinters::PopupForTree(const QPoint& aViewportPos)
{
    QAbstractItemView* view = FWindow.TreeView();
    TPrintNode* node = FWindow.NodeAt(aViewportPos);
    if (!view || !node)
        return false;
    // The position is relative to the viewport, so the viewport has to map it; mapping from the
    // view itself would be off by its frame and header.
    return FMenu->PopupFor(node, view->viewport()->mapToGlobal(aViewportPos));
}

TPrintNode& TPrintWindowPrinters::CoverNode()
{
    // Always read from the cover report: the window replaces it whenever
    // the choice of reports changes its orientation.
    TCalculatorReport* cover = FWindow.CoverReport();
    // Created once and refilled afterwards, so the pointer that the menu logic keeps stays valid
    // from one opening to the next.
    if (!FCoverNode)
        FCoverNode = std::make_unique<TPrintNode>();
    FCoverNode->Report = cover;
    FCoverNode->ReportID = cover ? cover->ReportID() : QString();
    FCoverNode->Name = cover ? cover->Caption() : QString();
    FCoverNode->CustomPrinterCfg = cover && cover->CustomPrinterCfg();
    // An empty text becomes a null value, the same state that Clear() leaves in a node.
    FCoverNode->PrinterSettings =
        cover && !cover->CustomReportSettings().isEmpty() ? QVariant(cover->CustomReportSettings()) : QVariant();
    return *FCoverNode;
}

bool TPrintWindowPrinters::PopupForCover(const QPoint& aPos)
{
    // The check box is needed to turn aPos into a screen position.
    if (!FWindow.CoverReport() || !FCoverCheck)
        return false;
    return FMenu->PopupFor(&CoverNode(), FCoverCheck->mapToGlobal(aPos));
}

void TPrintWindowPrinters::NodeChanged(TPrintNode*)
{
    // A generated PDF always belongs to the current choice.
    FWindow.CancelPrint();
    FWindow.ResetPreview();
}

void TPrintWindowPrinters::ToggleReportInformation()
{
    // isHidden() looks at the box's own state only; isVisible() would also be false while a parent
    // is hidden.
    if (!FInfo->isHidden())
    {
        FInfo->hide();
        return;
    }
    const TPrinterMemory& memory = PrinterMemory();
    // Built anew at each showing, so the figures follow the current main printer. Without device
    // settings the 0 gives portrait.
    const std::unique_ptr<QPrinter> printer =
        CreatePrinterSettings(memory.MainPrinterName(), memory.MainPrinterSettings(), 0);
    double height = 0;
    double width = 0;
    PrintableSize(*printer, height, width);
    FInfoHeight->setText(FormatInches(height));
    FInfoWidth->setText(FormatInches(width));
    FInfo->show();
}

bool TPrintWindowPrinters::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FSettingsArea && aEvent->type() == QEvent::MouseButtonDblClick)
    {
        ToggleReportInformation();
        // The double click is used up here; all other events take the normal path.
        return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
}

QString PrintItemSettings(bool aCustomPrinterCfg, const QString& aSettings, bool aFixedOrientation)
{
    // The text counts only with the flag on and the orientation free. Otherwise the result is
    // empty, and LoadPrinterSettings changes nothing for an empty text.
    return aCustomPrinterCfg && !aFixedOrientation ? aSettings : QString();
}
