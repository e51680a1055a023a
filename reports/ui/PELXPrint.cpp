/*
 * Runs the print window: the agent ticks reports in a tree, and these are generated, rendered to
 * PDF and sent to the preview, a printer, a file or the archive. PrepareDisplay loads the
 * calculators' report lists into the tree, and LoadReports turns the ticked nodes into print items
 * and generates them. The pages are kept as an archive in FOutputs and the PDF is rendered from
 * it, so a later print or save can reuse either. A change of the selection drops both through
 * ResetPreview, and a running generation polls FPrintCancelled to learn that it must stop.
 */
#include "reports/ui/PELXPrint.h"

#include "core/AgentSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/ui/DialogHelpers.h"
#include "database/DBAccess.h"
#include "database/MasterdmReports.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportPipeline.h"
#include "reports/CustomReportLists.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/PrintRecords.h"
#include "reports/ui/DebugWindow.h"
#include "reports/ui/PELXPrintGenerate.h"
#include "reports/ui/PELXPrintImages.h"
#include "reports/ui/PELXPrintSort.h"
#include "reports/ui/PrintFilesDir.h"
#include "reports/ui/PrintTreeModel.h"
#include "reports/ui/PrinterMemory.h"
#include "reports/ui/PrinterSettings.h"
#include "reports/ui/PrinterSettingsMenu.h"
#include "reports/ui/ReportPreview.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXPrintableForm.h"

#include "platform/ui/Layout.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

// ---------------------------------------------------------------------------
// the cancel dialog

class TPrintCancelDialog : public QDialog
{
public:
    // Modeless, so that the generation goes on beneath it: the window pumps events from
    // ProcessCancel, and that is when a click on Cancel arrives. The callback comes from the
    // creator and merely raises a flag there; the work stops at its next poll.
    TPrintCancelDialog(QWidget* aParent, const QString& aCaption, std::function<void()> aOnCancel)
        : QDialog(aParent, Qt::Dialog | Qt::WindowStaysOnTopHint), FOnCancel(std::move(aOnCancel))
    {
        setWindowTitle(aCaption);
        auto* layout = new QVBoxLayout(this);
        FStatus = new QLabel(QStringLiteral("Generating Data..."), this);
        FStatus->setAlignment(Qt::AlignCenter);
        FStatus->setMinimumWidth(250);
        layout->addWidget(FStatus);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (FOnCancel)
                FOnCancel();
            // Hides the dialog without deleting it. The window still holds the pointer, may set
            // further status texts on it while the generation winds down, and deletes it at the
            // end.
            close();
        });
        setModal(false);
    }
    QString GetStatus() const { return FStatus->text(); }
    void SetStatus(const QString& aText)
    {
        FStatus->setText(aText);
        // Painted at once: the thread is busy generating, and setText alone would show nothing
        // until the event loop runs again.
        FStatus->repaint();
    }

private:
    QLabel* FStatus = nullptr;
    std::function<void()> FOnCancel;
};

namespace {

// Falls back to a static object with default values when there is no configuration or it has no
// "Reports" section of this type, so callers can use the reference without a check. Changes
// written to the fallback stay in that one object, which later calls share.
TReportsSetup& ReportsSetup()
{
    if (TConfig* config = GetConfig())
        if (auto* setup = dynamic_cast<TReportsSetup*>(config->GetBaseConfig(QStringLiteral("Reports"))))
            return *setup;
    static TReportsSetup defaults(nullptr);
    return defaults;
}

TReportArchiveSetup& ArchiveSetup()
{
    if (TConfig* config = GetConfig())
        if (auto* setup = dynamic_cast<TReportArchiveSetup*>(config->GetBaseConfig(QStringLiteral("ReportArchives"))))
            return *setup;
    static TReportArchiveSetup defaults(nullptr);
    return defaults;
}

// Null without a configuration. The print button and PrepareDisplay test for that, while FPrinters
// is handed the pointer as it is.
TMemIniFile* SettingsText()
{
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}

QString ActionCaption(TPELXReportOutputOption aOutput)
{
    switch (aOutput)
    {
    case trooPrinter: return QStringLiteral("Print");
    case trooPDF: return QStringLiteral("PDF");
    default: return QStringLiteral("Preview");
    }
}

}   // namespace

// ---------------------------------------------------------------------------
// the window

TfrmPELXPrint::TfrmPELXPrint(IPELXPrintHost& aHost, QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmPELXPrint")), FHost(aHost)
{
    // Held above zero while the window fills itself, so that the handlers which test FLoading
    // (cover check box, debug controls) do not take a change made by the program for one made by
    // the agent. It is a counter and not a flag because UpdateDebugGroup raises it again inside
    // BuildWindow: it goes 1, 2, 1 and back to 0 at the end of the constructor.
    ++FLoading;
    FMainPrinter = DefaultReportPrinterName();
    BuildWindow();
    FPrinters->ReadSettings(SettingsText());
    // The remembered printer replaces the default one found above only while it is still among the
    // printers listed; a printer removed since then leaves the default in place. FPrinters is
    // created by BuildWindow, so its settings cannot be read any earlier than this.
    if (PrinterMemory().HasMainPrinter() && ReportPrinterNames().contains(PrinterMemory().MainPrinterName()))
        FMainPrinter = PrinterMemory().MainPrinterName();
    // The timer puts the disclaimer message off until the event loop runs again.
    // ShowDisclaimerErrors asks the host to close the window, which must not happen from within
    // LoadReportsToDisplay, where the error is found.
    FDisclaimerTimer = new QTimer(this);
    FDisclaimerTimer->setSingleShot(true);
    FDisclaimerTimer->setInterval(10);
    connect(FDisclaimerTimer, &QTimer::timeout, this, &TfrmPELXPrint::ShowDisclaimerErrors);
    FPreviewTimer = new QTimer(this);
    FPreviewTimer->setSingleShot(true);
    FPreviewTimer->setInterval(100);
    connect(FPreviewTimer, &QTimer::timeout, this, [this] {
        // Holding Shift skips the automatic preview. The key is looked at when the timer fires,
        // 100 ms after it was started, and not when the load decided on the preview.
        if (!FHost.Ui().IsShiftDown())
            GeneratePreview();
    });
    SetAfterCreatePDFAction(ReportsSetup().AfterCreatePDFAction());
    --FLoading;
}

TfrmPELXPrint::~TfrmPELXPrint()
{
    // The radio buttons can still be read in this body: child widgets are deleted by the base
    // class's destructor, which runs after it.
    FPrinters->WindowDestroyed();
    ReportsSetup().SetAfterCreatePDFAction(FCalculatorsSupportOpenPDF ? AfterCreatePDFAction() : acpaNone);
}

TAfterCreatePDFAction TfrmPELXPrint::AfterCreatePDFAction() const
{
    if (FOpenPdfAfterPdf->isChecked())
        return acpaOpenFile;
    if (FOpenFolderAfterPdf->isChecked())
        return acpaOpenFolder;
    return acpaNone;
}

// A value other than the two open actions checks "Take No Action". Checking one button is enough,
// since the three share a parent and radio buttons with a common parent exclude each other.
void TfrmPELXPrint::SetAfterCreatePDFAction(TAfterCreatePDFAction aValue)
{
    (aValue == acpaOpenFile     ? FOpenPdfAfterPdf
     : aValue == acpaOpenFolder ? FOpenFolderAfterPdf
                                : FNoActionAfterPdf)
        ->setChecked(true);
}

void TfrmPELXPrint::LoadReportImages()
{
    // The program may carry a page background; without one the reports
    // print on plain paper.
    const QString resource = QStringLiteral(":/REPORTPAGESTYLE");
    // Without the resource this is a null image, which LoadReports hands to the generator as it
    // is. The assignment also replaces what an earlier call had loaded.
    FbmpPageStyle = QFile::exists(resource) ? QImage(resource, "JPG") : QImage();
}

// Builds the settings column on the left and the preview pane on the right, once, from the
// constructor. The order matters in places: the options menu must exist before BuildDebugGroup
// appends to it, and the cover check box and the menu before FPrinters is made and given both. The
// handlers connected on the way run later, which is why they may use FPrinters although it is set
// last.
void TfrmPELXPrint::BuildWindow()
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    root->addWidget(splitter);

    FSettingsColumn = new QWidget(splitter);
    FSettingsColumn->setObjectName(QStringLiteral("lgSettings"));
    FSettingsColumn->setMinimumWidth(320);
    auto* column = new QVBoxLayout(FSettingsColumn);
    column->setContentsMargins(0, 0, 0, 0);

    FCaption = new QLabel(QStringLiteral("PELX Print"), FSettingsColumn);
    QFont captionFont = FCaption->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.4);
    captionFont.setBold(true);
    FCaption->setFont(captionFont);
    column->addWidget(FCaption);

    // The outputs.
    auto* outputs = new QHBoxLayout;
    FPrintButton = new QPushButton(QStringLiteral("Preview"), FSettingsColumn);
    FPrintButton->setObjectName(QStringLiteral("btnPrint"));
    FPrintButton->setMinimumHeight(48);
    FPrintButton->setMinimumWidth(96);
    connect(FPrintButton, &QPushButton::clicked, this, [this] {
        // The output is stored when the button is pressed and not when it is picked from the menu,
        // so one that was merely looked at is not remembered. PrepareDisplay reads the same key
        // when the window is filled again.
        if (TMemIniFile* ini = SettingsText())
            ini->WriteInteger(QStringLiteral("Printing"), QStringLiteral("Output"), FSelectedOutput);
        switch (FSelectedOutput)
        {
        case trooPrinter: Print(); break;
        case trooPDF: PrintToPdf(); break;
        default: Preview();
        }
    });
    outputs->addWidget(FPrintButton);
    auto* outputColumn = new QVBoxLayout;
    FSelectOutputButton = new QToolButton(FSettingsColumn);
    FSelectOutputButton->setObjectName(QStringLiteral("btnSelectOutput"));
    FSelectOutputButton->setPopupMode(QToolButton::InstantPopup);
    FSelectOutputButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* outputMenu = new QMenu(FSelectOutputButton);
    for (TPELXReportOutputOption output : {trooPrinter, trooPreview, trooPDF})
        outputMenu->addAction(ActionCaption(output), this, [this, output] {
            UpdateSelectedOutput(output);
            // UpdateSelectedOutput changes the captions and the choices for a saved PDF; this call
            // then shows or hides the copies and the printer setup, which belong to the printer
            // output alone.
            UpdateControls(true);
        });
    FSelectOutputButton->setMenu(outputMenu);
    outputColumn->addWidget(FSelectOutputButton);
    auto* copies = new QHBoxLayout;
    FCopiesLabel = new QLabel(QStringLiteral("Number of Copies"), FSettingsColumn);
    FCopies = new QSpinBox(FSettingsColumn);
    FCopies->setObjectName(QStringLiteral("speCopies"));
    FCopies->setRange(1, 99);
    copies->addWidget(FCopiesLabel);
    copies->addWidget(FCopies);
    outputColumn->addLayout(copies);
    FSetupPrinterButton = new QPushButton(QStringLiteral("Setup Printer..."), FSettingsColumn);
    FSetupPrinterButton->setObjectName(QStringLiteral("btnSetupPrinter"));
    connect(FSetupPrinterButton, &QPushButton::clicked, this, &TfrmPELXPrint::SetupPrinter);
    outputColumn->addWidget(FSetupPrinterButton);
    outputs->addLayout(outputColumn);
    FGeneratePreviewButton = new QPushButton(QStringLiteral("Generate\nPreview"), FSettingsColumn);
    FGeneratePreviewButton->setObjectName(QStringLiteral("btnGeneratePreview"));
    FGeneratePreviewButton->setMinimumHeight(48);
    connect(FGeneratePreviewButton, &QPushButton::clicked, this, &TfrmPELXPrint::GeneratePreview);
    outputs->addWidget(FGeneratePreviewButton);
    column->addLayout(outputs);

    FSaveToArchive = new QToolButton(FSettingsColumn);
    FSaveToArchive->setObjectName(QStringLiteral("btnSaveToArchive"));
    FSaveToArchive->setText(QStringLiteral("Save Report to Archive"));
    FSaveToArchive->setCheckable(true);
    FSaveToArchive->setToolButtonStyle(Qt::ToolButtonTextOnly);
    column->addWidget(FSaveToArchive);
    FPreviewWhenCreating = new QCheckBox(QStringLiteral("Generate Preview when Creating Report"), FSettingsColumn);
    FPreviewWhenCreating->setObjectName(QStringLiteral("cbxPreviewWhenCreating"));
    column->addWidget(FPreviewWhenCreating);
    // What follows a saved PDF (shown with the PDF output).
    auto* afterPdf = new QHBoxLayout;
    FNoActionAfterPdf = new QRadioButton(QStringLiteral("Take No Action"), FSettingsColumn);
    FNoActionAfterPdf->setObjectName(QStringLiteral("rbTakeNoAction"));
    FOpenPdfAfterPdf = new QRadioButton(QStringLiteral("Open PDF"), FSettingsColumn);
    FOpenPdfAfterPdf->setObjectName(QStringLiteral("rbOpenPDF"));
    FOpenFolderAfterPdf = new QRadioButton(QStringLiteral("Open Folder"), FSettingsColumn);
    FOpenFolderAfterPdf->setObjectName(QStringLiteral("rbOpenFolder"));
    for (QRadioButton* radio : {FNoActionAfterPdf, FOpenPdfAfterPdf, FOpenFolderAfterPdf})
        afterPdf->addWidget(radio);
    afterPdf->addStretch();
    column->addLayout(afterPdf);
    // The calculators' own print options, one group each (filled by
    // UpdateConfigOptions).
    FAppConfig = new TLayoutGroup(QStringLiteral("Configuration Options"), FSettingsColumn);
    FAppConfig->setObjectName(QStringLiteral("lgAppConfig"));
    column->addWidget(FAppConfig);
    FAppConfig->hide();

    // The tree and its buttons.
    auto* treeButtons = new QHBoxLayout;
    FSelectAll = new QPushButton(QStringLiteral("Select All"), FSettingsColumn);
    FSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    connect(FSelectAll, &QPushButton::clicked, this, &TfrmPELXPrint::SelectAllReports);
    FClearAll = new QPushButton(QStringLiteral("Clear All"), FSettingsColumn);
    FClearAll->setObjectName(QStringLiteral("btnClearAll"));
    connect(FClearAll, &QPushButton::clicked, this, &TfrmPELXPrint::ClearAllSelectedReports);
    FOptions = new QToolButton(FSettingsColumn);
    FOptions->setObjectName(QStringLiteral("btnOptions"));
    FOptions->setText(QStringLiteral("Options"));
    FOptions->setPopupMode(QToolButton::InstantPopup);
    FOptionsMenu = new QMenu(FOptions);
    FOptionsMenu->setObjectName(QStringLiteral("mnuOptions"));
    FOptionsMenu->addAction(QStringLiteral("Set Current Selected Reports as Default Selection"), this,
                            &TfrmPELXPrint::SaveDefaultSelection);
    QAction* selectDefault =
        FOptionsMenu->addAction(QStringLiteral("Select Default Reports"), this, &TfrmPELXPrint::SelectDefaultReports);
    FOptionsMenu->addAction(QStringLiteral("Re-Order Reports..."), this, &TfrmPELXPrint::EditDefaultSortOrder);
    QAction* clearOrder = FOptionsMenu->addAction(QStringLiteral("Clear Customized Sort Order"), this,
                                                  &TfrmPELXPrint::ClearCustomizedSortOrder);
    FOptionsMenu->addSeparator();
    FOptionsMenu->addAction(QStringLiteral("Setup Printer..."), this, &TfrmPELXPrint::SetupPrinter);
    QAction* afterPrinterItems = FOptionsMenu->addSeparator();
    QAction* autoPreview = FOptionsMenu->addAction(QStringLiteral("Auto-Generate Preview on Open"));
    QAction* direct = FOptionsMenu->addAction(QStringLiteral("Print Directly to Printer"));
    QAction* alwaysCover = FOptionsMenu->addAction(QStringLiteral("Always Select Cover Report on Open"));
    for (QAction* action : {autoPreview, direct, alwaysCover})
        action->setCheckable(true);
    FOptionsMenu->addAction(QStringLiteral("Save Report to Archive"), this,
                            [this] { SetSaveToArchive(!SaveToArchive()); });
    FOptionsMenu->addAction(QStringLiteral("Enable \"Include Cover Page\" check box"), this,
                            [this] { FCoverCheck->setEnabled(true); });
    // The menu reads the settings at each opening instead of keeping them in step. "Select Default
    // Reports" and the clearing of the sort order are enabled by what is saved for the reports now
    // in the tree, so they too can be judged only at this moment.
    connect(FOptionsMenu, &QMenu::aboutToShow, this, [=, this] {
        TReportsSetup& setup = ReportsSetup();
        autoPreview->setChecked(setup.AutoGeneratePreview());
        direct->setChecked(setup.PrintDirectlyToPrinter());
        alwaysCover->setChecked(setup.AlwaysSelectCoverPage());
        selectDefault->setEnabled(FTree.HasDefaultSelection(setup.DefaultConfigs()));
        clearOrder->setEnabled(FTree.HasCustomOrder(setup.DefaultConfigs()));
    });
    connect(FOptionsMenu, &QMenu::aboutToHide, this, [=, this] {
        TReportsSetup& setup = ReportsSetup();
        setup.SetAutoGeneratePreview(autoPreview->isChecked());
        if (setup.PrintDirectlyToPrinter() != direct->isChecked())
            FOutputs.ClearPdf();
        setup.SetPrintDirectlyToPrinter(direct->isChecked());
        setup.SetAlwaysSelectCoverPage(alwaysCover->isChecked());
    });
    FOptions->setMenu(FOptionsMenu);
    treeButtons->addWidget(FSelectAll);
    treeButtons->addWidget(FClearAll);
    treeButtons->addStretch();
    treeButtons->addWidget(FOptions);
    column->addLayout(treeButtons);

    FTreeView = new QTreeView(FSettingsColumn);
    FTreeView->setObjectName(QStringLiteral("treReports"));
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(true);
    FTreeView->setUniformRowHeights(false);
    FTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeModel = new TPrintTreeModel(FTree, this);
    FTreeModel->SetBaseFont(FTreeView->font());
    FTreeDelegate = new TPrintTreeDelegate(FTreeView);
    FTreeView->setModel(FTreeModel);
    FTreeView->setItemDelegate(FTreeDelegate);
    // Both objects are watched because key presses go to the view and mouse events to its
    // viewport. Without mouse tracking a move would be reported only while a button is held down,
    // and resting the mouse on a report could not start its picture.
    FTreeView->installEventFilter(this);
    FTreeView->viewport()->installEventFilter(this);
    FTreeView->setMouseTracking(true);
    FfrmPreview = new TfrmReportPreview(this);
    FPreviewIconTimer = new QTimer(this);
    FPreviewIconTimer->setObjectName(QStringLiteral("tmrPreviewIcon"));
    FPreviewIconTimer->setSingleShot(true);
    connect(FPreviewIconTimer, &QTimer::timeout, this, &TfrmPELXPrint::ShowReportIcon);
    column->addWidget(FTreeView, 1);
    FDisclaimerFields = new QLabel(FSettingsColumn);
    FDisclaimerFields->setObjectName(QStringLiteral("lblDisclaimerFields"));
    FDisclaimerFields->setWordWrap(true);
    FDisclaimerFields->hide();
    column->addWidget(FDisclaimerFields);
    // Where the last PDF went, until the choice of reports changes.
    FSavedPdf = new QLabel(FSettingsColumn);
    FSavedPdf->setObjectName(QStringLiteral("lblSavedPdf"));
    FSavedPdf->setWordWrap(true);
    FSavedPdf->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FSavedPdf->hide();
    column->addWidget(FSavedPdf);

    FCoverCheck = new QCheckBox(QStringLiteral("Include Cover Page"), FSettingsColumn);
    FCoverCheck->setObjectName(QStringLiteral("cbxCoverPage"));
    FCoverCheck->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FCoverCheck, &QCheckBox::toggled, this, [this] {
        if (FLoading)
            return;
        // The cover page is part of the generated document, so changing it makes the preview, the
        // PDF and the kept pages stale. A generation that is under way is stopped for the same
        // reason.
        CancelPrint();
        ResetPreview();
    });
    connect(FCoverCheck, &QCheckBox::customContextMenuRequested, this, [this](const QPoint& aPos) {
        // True means that FPrinters has dealt with the request, and the layout menu below is not
        // opened as well.
        if (FPrinters->PopupForCover(aPos))
            return;
        QMenu menu(this);
        const struct
        {
            const char* Caption;
            TReportCoverPageLayout Layout;
        } items[] = {{"&Automatic", rcplAuto}, {"&Portrait", rcplPortrait}, {"&Landscape", rcplLandscape}};
        for (const auto& item : items)
        {
            QAction* action = menu.addAction(QString::fromLatin1(item.Caption));
            action->setCheckable(true);
            action->setChecked(ReportsSetup().CoverPageLayout() == item.Layout);
            const TReportCoverPageLayout layout = item.Layout;
            connect(action, &QAction::triggered, this, [this, layout] {
                // Choosing the layout that is already set changes nothing, so the cover report is
                // not built again.
                if (ReportsSetup().CoverPageLayout() == layout)
                    return;
                ReportsSetup().SetCoverPageLayout(layout);
                // The layout has a say in which of the two cover templates is used, so the cover
                // report is made anew at once.
                UpdateCoverRptProperties();
            });
        }
        menu.exec(FCoverCheck->mapToGlobal(aPos));
    });
    column->addWidget(FCoverCheck);
    BuildDebugGroup(column);

    // The preview.
    FPreviewPane = new QWidget(splitter);
    FPreviewPane->setObjectName(QStringLiteral("lgPreview"));
    auto* preview = new QVBoxLayout(FPreviewPane);
    preview->setContentsMargins(0, 0, 0, 0);
    auto* zoom = new QHBoxLayout;
    FPdfDocument = new QPdfDocument(this);
    FPdfView = new QPdfView(FPreviewPane);
    FPdfView->setObjectName(QStringLiteral("pdfViewer"));
    FPdfView->setPageMode(QPdfView::PageMode::MultiPage);
    FPdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    FPdfView->setDocument(FPdfDocument);
    auto addZoom = [&](const QString& aCaption, const QString& aName, std::function<void()> aAction) {
        auto* button = new QToolButton(FPreviewPane);
        button->setObjectName(aName);
        button->setText(aCaption);
        connect(button, &QToolButton::clicked, this, aAction);
        zoom->addWidget(button);
    };
    addZoom(QStringLiteral("Zoom In"), QStringLiteral("btnZoomIn"), [this] {
        // QPdfView uses the zoom factor in its Custom mode only, so the mode is set first. One
        // step multiplies by 1.25 and the other button divides by it: from 1.0, two steps in give
        // 1.5625, and two steps out lead back to 1.0.
        FPdfView->setZoomMode(QPdfView::ZoomMode::Custom);
        FPdfView->setZoomFactor(FPdfView->zoomFactor() * 1.25);
    });
    addZoom(QStringLiteral("Zoom Out"), QStringLiteral("btnZoomOut"), [this] {
        FPdfView->setZoomMode(QPdfView::ZoomMode::Custom);
        FPdfView->setZoomFactor(FPdfView->zoomFactor() / 1.25);
    });
    addZoom(QStringLiteral("Page Width"), QStringLiteral("btnFitWidth"),
            [this] { FPdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    addZoom(QStringLiteral("Whole Page"), QStringLiteral("btnFitPage"),
            [this] { FPdfView->setZoomMode(QPdfView::ZoomMode::FitInView); });
    zoom->addStretch();
    preview->addLayout(zoom);
    auto* previewSplit = new QSplitter(Qt::Horizontal, FPreviewPane);
    FBookmarks = new QTreeView(previewSplit);
    FBookmarks->setObjectName(QStringLiteral("tvBookmarks"));
    FBookmarks->setHeaderHidden(true);
    auto* bookmarkModel = new QPdfBookmarkModel(this);
    bookmarkModel->setDocument(FPdfDocument);
    FBookmarks->setModel(bookmarkModel);
    connect(FBookmarks, &QTreeView::activated, this, [this](const QModelIndex& aIndex) {
        const int page = aIndex.data(int(QPdfBookmarkModel::Role::Page)).toInt();
        // The current zoom is passed on, so that a bookmark changes the page and not the
        // magnification.
        FPdfView->pageNavigator()->jump(page, {}, FPdfView->pageNavigator()->currentZoom());
    });
    previewSplit->addWidget(FBookmarks);
    previewSplit->addWidget(FPdfView);
    // Index 1 is the page view: it takes up the extra width when the window grows, and the
    // bookmarks keep theirs.
    previewSplit->setStretchFactor(1, 1);
    previewSplit->setSizes({160, 800});
    preview->addWidget(previewSplit, 1);
    FPreviewPane->hide();
    splitter->setStretchFactor(1, 1);
    UpdateSelectedOutput(trooPreview);
    FPrinters = new TPrintWindowPrinters(*this, FHost.Ui(), FCoverCheck, FSettingsColumn);
    FPrinters->AddOptionItems(FOptionsMenu, afterPrinterItems);
}

void TfrmPELXPrint::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
}

// Sees the events of the tree and its viewport before they do. The space bar is consumed once it
// has toggled a node; clicks, moves and leaving are acted on and then passed to the base class, so
// that the tree can still select and expand rows as usual.
bool TfrmPELXPrint::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The space bar toggles the focused node, unless it is part of an
    // incremental search being typed.
    if (aWatched == FTreeView && aEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(aEvent)->modifiers() == Qt::NoModifier)
    {
        if (TPrintNode* node = FTreeModel->Node(FTreeView->currentIndex()); node && node->Kind != pnkCalculator)
        {
            ToggleReport(node);
            return true;
        }
    }
    // A click on a report's row toggles it; a category toggles only from a
    // click on its check box.
    if (aWatched == FTreeView->viewport() && aEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton)
    {
        // The position is in viewport coordinates, which is what indexAt and the rectangle of the
        // check box are compared in. On empty space there is no node, and nothing is toggled.
        const QPoint pos = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
        const QModelIndex index = FTreeView->indexAt(pos);
        if (TPrintNode* node = FTreeModel->Node(index))
        {
            if (node->Kind == pnkReport ||
                (node->Kind == pnkCategory && FTreeDelegate->SelectionBoxRect(*FTreeView, index).contains(pos)))
                ToggleReport(node);
        }
    }
    if (aWatched == FTreeView->viewport() && aEvent->type() == QEvent::MouseMove)
    {
        const QPoint pos = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
        HoverReportIcon(&pos);
    }
    if (aWatched == FTreeView->viewport() && aEvent->type() == QEvent::Leave)
        HoverReportIcon(nullptr);
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

QAbstractItemView* TfrmPELXPrint::TreeView() const
{
    return FTreeView;
}

TPrintNode* TfrmPELXPrint::NodeAt(const QPoint& aViewportPos) const
{
    return FTreeModel->Node(FTreeView->indexAt(aViewportPos));
}

// Works out what a mouse position means for the report pictures; null stands for the mouse having
// left the tree. PreviewHoverAction gets the facts and answers whether to start the delay, hide
// the picture or leave things alone. FPreviewReportID names the report that the delay or the
// picture belongs to, so a move within a row can be told from a move to another report.
void TfrmPELXPrint::HoverReportIcon(const QPoint* aViewportPos)
{
    TdmPELXPrint* catalogue = FHost.Catalogue();
    const bool previewsOn = ReportsSetup().ShowReportPreview() && catalogue && catalogue->HasPreviewImages();
    TPrintNode* node = aViewportPos ? NodeAt(*aViewportPos) : nullptr;
    const QString id = node && node->Kind == pnkReport ? node->ReportID : QString();
    // previewsOn is true only with a catalogue, so the pointer is not used here when it is null. A
    // calculator or category row has an empty ID and gets no icon.
    const TPELXReportIcon* icon = previewsOn && !id.isEmpty() ? catalogue->ReportIcons().GetByID(id) : nullptr;
    if (aViewportPos)
        FHoverPos = *aViewportPos;
    switch (PreviewHoverAction(previewsOn, id, icon && icon->HasIcon(), FPreviewReportID))
    {
    case phStart:
        FPreviewReportID = id;
        FPreviewIconTimer->start(PreviewDelay(ReportsSetup().PreviewTime()));
        break;
    case phHide:
        FPreviewIconTimer->stop();
        FPreviewReportID.clear();
        FfrmPreview->Hide();
        break;
    case phNothing: break;
    }
}

// Runs when the hover delay has passed. The node is looked up again from FHoverPos, and no pointer
// is kept over the wait, because the tree may have been loaded anew or scrolled in the meantime.
// The conditions are tested afresh for the same reason.
void TfrmPELXPrint::ShowReportIcon()
{
    FPreviewIconTimer->stop();
    TdmPELXPrint* catalogue = FHost.Catalogue();
    TPrintNode* node = NodeAt(FHoverPos);
    if (!catalogue || !node || node->Kind != pnkReport)
        return;
    const TPELXReportIcon* icon = catalogue->ReportIcons().GetByID(node->ReportID);
    if (!icon || !icon->HasIcon())
        return;
    // Beside the tree, at the mouse's height, never above the screen.
    const int left = FTreeView->mapToGlobal(QPoint(FTreeView->width(), 0)).x() + 10;
    const int vertMid = FTreeView->viewport()->mapToGlobal(FHoverPos).y();
    if (const QScreen* screen = FTreeView->screen())
        FfrmPreview->SetMinTop(screen->availableGeometry().top());
    FfrmPreview->ShowImage(left, vertMid, icon->IconStream());
}

// Makes the debug controls and the menu entry whether or not the debug switch is on, and leaves it
// to UpdateDebugGroup to show them. They therefore exist for the life of the window, and the other
// methods need no null checks.
void TfrmPELXPrint::BuildDebugGroup(QBoxLayout* aColumn)
{
    FDebugGroup = new QGroupBox(QStringLiteral("Debug"), FSettingsColumn);
    FDebugGroup->setObjectName(QStringLiteral("lgDebug"));
    auto* layout = new QVBoxLayout(FDebugGroup);
    FFooterShowContinue = new QCheckBox(QStringLiteral("Show \"Continue...\" in Footer"), FDebugGroup);
    FFooterShowContinue->setObjectName(QStringLiteral("cbxFooterShowContinue"));
    layout->addWidget(FFooterShowContinue);
    auto* location = new QHBoxLayout;
    auto* locationLabel = new QLabel(QStringLiteral("Footer \"Continue...\" Location"), FDebugGroup);
    FFooterContinueLocation = new QComboBox(FDebugGroup);
    FFooterContinueLocation->setObjectName(QStringLiteral("cmbFooterContinueLocation"));
    for (const char* name : ReportFooterContinuePosNames)
        FFooterContinueLocation->addItem(QString::fromLatin1(name));
    locationLabel->setBuddy(FFooterContinueLocation);
    location->addWidget(locationLabel);
    location->addWidget(FFooterContinueLocation, 1);
    layout->addLayout(location);
    aColumn->addWidget(FDebugGroup);
    FDebugGroup->hide();
    // Both write their setting at once, but not while the window fills them.
    connect(FFooterShowContinue, &QCheckBox::toggled, this, [this](bool aChecked) {
        FFooterContinueLocation->setEnabled(aChecked);
        if (!FLoading)
            ReportsSetup().SetFooterShowContinue(aChecked);
    });
    connect(FFooterContinueLocation, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        // A combo box reports -1 when it has no current entry, and that is not stored. Otherwise
        // rfcpRight is taken as right and another index as left.
        if (!FLoading && aIndex >= 0)
            ReportsSetup().SetFooterContinueLocation(aIndex == rfcpRight ? rfcpRight : rfcpLeft);
    });
    FOptionsMenu->addSeparator();
    FShowDebugWindow =
        FOptionsMenu->addAction(QStringLiteral("Show Debug Window..."), this, [this] { ShowDebugWindow(); });
    FShowDebugWindow->setObjectName(QStringLiteral("miShowDebugWindow"));
    FShowDebugWindow->setVisible(false);
    UpdateDebugGroup();
}

// Runs at construction and again from PrepareDisplay, so the switch and the stored footer settings
// are looked at for each print. FLoading keeps the two change handlers from writing the values
// straight back into the settings.
void TfrmPELXPrint::UpdateDebugGroup()
{
    const bool debug = DebugSwitchOn();
    FDebugGroup->setVisible(debug);
    FShowDebugWindow->setVisible(debug);
    const TReportsSetup& setup = ReportsSetup();
    ++FLoading;
    FFooterShowContinue->setChecked(setup.FooterShowContinue());
    FFooterContinueLocation->setCurrentIndex(setup.FooterContinueLocation() == rfcpRight ? 1 : 0);
    // Set by hand, because toggled is not emitted when the check box already had the stored state,
    // and the handler that does this would then not run.
    FFooterContinueLocation->setEnabled(FFooterShowContinue->isChecked());
    --FLoading;
}

// Opens another window at each call. It deletes itself when it is closed, and as a child of this
// window it goes at the latest with it, so the returned pointer must not be used after that.
TfrmDebugWindow* TfrmPELXPrint::ShowDebugWindow()
{
    auto* debug = new TfrmDebugWindow(FHost.Ui(), this);
    debug->setAttribute(Qt::WA_DeleteOnClose);
    debug->SetDataSets(FHost.DebugDataSets());
    debug->show();
    return debug;
}

// True when the preview is the one and only output. PDF with "Generate Preview when Creating
// Report" ticked gives {PDF, Preview} and counts as a print, and so does a preview that is
// archived as well. The report log and the choice of the count log rest on this difference.
bool TfrmPELXPrint::PreviewingReport() const
{
    return GetOutputOptions() == TPELXReportOutputOptions{trooPreview};
}

// Printer and PDF are taken as they are and other values become the preview, so that
// FSelectedOutput holds one of the three outputs the print button can act on.
void TfrmPELXPrint::UpdateSelectedOutput(TPELXReportOutputOption aOutput)
{
    FSelectedOutput = aOutput == trooPrinter || aOutput == trooPDF ? aOutput : trooPreview;
    FPrintButton->setText(ActionCaption(FSelectedOutput));
    FSelectOutputButton->setText(QStringLiteral("Output: ") + ActionCaption(FSelectedOutput));
    for (QRadioButton* radio : {FNoActionAfterPdf, FOpenPdfAfterPdf, FOpenFolderAfterPdf})
        radio->setVisible(FSelectedOutput == trooPDF);
}

bool TfrmPELXPrint::SaveToArchive() const
{
    return FSaveToArchive->isChecked();
}

void TfrmPELXPrint::SetSaveToArchive(bool aValue)
{
    FSaveToArchive->setChecked(aValue);
}

void TfrmPELXPrint::SetCoverPage(bool aValue)
{
    FCoverCheck->setChecked(aValue);
}

bool TfrmPELXPrint::CoverPage() const
{
    return FCoverCheck->isChecked();
}

void TfrmPELXPrint::SetCopies(int aValue)
{
    FCopies->setValue(aValue);
}

// Sets the printer without the setup dialog. SendPDFStreamToPrinter reads both values; with the
// PDF file printer and a file named here, it has no need to ask for one.
void TfrmPELXPrint::SetMainPrinter(const QString& aName, const QString& aPdfFile)
{
    FMainPrinter = aName;
    FMainPdfFile = aPdfFile;
}

QString TfrmPELXPrint::CustomReportsFolder() const
{
    return DefaultCustomReportsFolder();
}

// Lets a calculator translate a report type and category into the names its configuration goes by;
// both strings are changed in place. Without a calculator they stay as they are. The lambda
// captures nothing, so it does not depend on the life of this window.
TConfigAlias TfrmPELXPrint::AliasFunction() const
{
    return [](TPELXCalculatorReport* aCalc, QString& aType, QString& aCategory) {
        if (aCalc && aCalc->Calculator())
            aCalc->Calculator()->FindConfigAlias(aType, aCategory);
    };
}

// ---------------------------------------------------------------------------
// filling

void TfrmPELXPrint::PrepareDisplay()
{
    // PrintReports comes here once the calculator has filled FReports. What the last print left
    // behind (kept pages, PDF, preview, cancel flag) has to go before the tree is loaded, because
    // loading may already start the timer of the automatic preview.
    FOutputs.ResetArchive();
    int output = trooPreview;
    if (TMemIniFile* ini = SettingsText())
        output = ini->ReadInteger(QStringLiteral("Printing"), QStringLiteral("Output"), 0);
    // 1 selects the printer and 2 the PDF. Other numbers select the preview, among them the
    // default 0 that is read when the key is not there.
    UpdateSelectedOutput(output == 1 ? trooPrinter : output == 2 ? trooPDF : trooPreview);
    FPrintCancelled = false;
    ResetPreview();
    UpdateDebugGroup();
    ++FLoading;
    SetSaveToArchive(ArchiveSetup().AlwaysPrintToArchive());
    --FLoading;
    FCaption->setText(FReports.Count() == 1 ? FReports[0]->Description() : QStringLiteral("PELX Print"));
    FOutputs.ClearPdf();
    UpdateConfigOptions();
    LoadReportImages();
    LoadReportsToDisplay();
    // Can be done only after LoadReportsToDisplay, which asks the calculators. A single one that
    // does not support opening its PDF disables the three choices for the whole print.
    for (QRadioButton* radio : {FNoActionAfterPdf, FOpenPdfAfterPdf, FOpenFolderAfterPdf})
        radio->setEnabled(FCalculatorsSupportOpenPDF);
    // Puts the keyboard focus row on the first child of the first top-level row. If there is no
    // such row, the current index is left alone.
    if (const QModelIndex first = FTreeModel->index(0, 0, FTreeModel->index(0, 0)); first.isValid())
        FTreeView->setCurrentIndex(first);
    if (isHidden())
        show();
}

void TfrmPELXPrint::UpdateConfigOptions()
{
    // The last print's groups go with the options the calculators laid into
    // them (each calculator makes its controls again when asked).
    for (TLayoutGroup* group : FAppConfig->findChildren<TLayoutGroup*>(QString(), Qt::FindDirectChildrenOnly))
        delete group;
    bool any = false;
    for (int i = 0; i < FReports.Count(); ++i)
    {
        TPELXCalculatorReport& list = *FReports[i];
        TfrmPELXPrintable* calculator = list.Calculator();
        if (!calculator || !calculator->HasPrintConfig())
            continue;
        auto* group = new TLayoutGroup(list.Description() + QStringLiteral(" Options"), FAppConfig);
        // The number is the position in FReports and counts the skipped calculators too: with
        // options in lists 0 and 2 the groups are named lgAppConfig0 and lgAppConfig2.
        group->setObjectName(QStringLiteral("lgAppConfig%1").arg(i));
        FAppConfig->Add(group);
        calculator->ConfigPrintOptions(group);
        // A group the calculator left empty is not shown.
        const bool filled = group->ContentLayout() && group->ContentLayout()->count() > 0;
        group->setVisible(filled);
        any = any || filled;
    }
    // Without one filled group the frame would stand there empty, so it is hidden altogether.
    FAppConfig->setVisible(any);
}

// Rebuilds the tree from FReports: loads the built-in and custom reports of each calculator,
// settles the cover page, checks the disclaimers and ticks the default reports. It runs from
// PrepareDisplay and again when a custom sort order was cleared. The nodes are thrown away inside
// a model reset, so that the view does not ask for rows that are gone.
void TfrmPELXPrint::LoadReportsToDisplay()
{
    TReportsSetup& setup = ReportsSetup();
    // Starting values for the loop below, which joins the answers in opposite ways: one calculator
    // is enough to make the cover compulsory, and one is enough to rule out opening the PDF.
    // Answers of yes, no, yes to SupportsOpenPDFReport thus end in false.
    FCoverRequired = false;
    FCalculatorsSupportOpenPDF = true;
    FTreeModel->BeginReset();
    // The view sees the tree again also when loading fails.
    const auto endReset = qScopeGuard([this] { FTreeModel->EndReset(); });
    FTree.Clear();
    FTree.SetConfigAlias(AliasFunction());
    FLoadedDislclaimerID.clear();
    TdmPELXPrint* catalogue = FHost.Catalogue();
    // Shared by the calculators in the loop. An ID in it afterwards means that a custom report
    // list brought a cover page of its own; an empty one means that the built-in cover is used.
    TCalculatorReport replacedCover;
    for (int i = 0; i < FReports.Count(); ++i)
    {
        TPELXCalculatorReport& list = *FReports[i];
        TfrmPELXPrintable* calculator = list.Calculator();
        if (calculator)
        {
            FCalculatorsSupportOpenPDF = FCalculatorsSupportOpenPDF && calculator->SupportsOpenPDFReport();
            FCoverRequired = FCoverRequired || calculator->CoverRequired();
        }
        TCustomReportListLoader calcLoader(
            CustomReportsFolder(),
            calculator ? TPELXEnableReport([calculator](const QString& aType, const QString& aCategory, QString& aName,
                                                        QStringList& aProps) {
                // Only treTrue counts as enabled; the other answers a calculator can give are
                // taken as no.
                return calculator->GetEnableReport(aType, aCategory, aName, aProps) == treTrue;
            })
                       : TPELXEnableReport(),
            catalogue ? &catalogue->ReportIcons() : nullptr);
        try
        {
            const QString disclaimer =
                LoadCalculatorReports(list, catalogue, &calcLoader, &replacedCover, setup, AliasFunction());
            // A calculator without a disclaimer does not wipe out the ID found for an earlier one.
            // EditDefaultSortOrder later passes this ID on when it reorders the tree.
            if (!disclaimer.isEmpty())
                FLoadedDislclaimerID = disclaimer;
        }
        catch (const EAbort&)
        {
            // The catalogue told the agent already that it cannot be opened.
        }
        // Runs also after an abort above: what was loaded until then is still shown, and the loop
        // goes on with the next calculator. The callback lets the tree ask FPrinters for the
        // printer settings kept for a report ID.
        FTree.AddCalculator(list, [this](const QString& aReportID, bool& aActive, QVariant& aSettings) {
            FPrinters->Lookup(aReportID, aActive, aSettings);
        });
    }
    // A cover page of a custom report list wins over the built-in one.
    FCoverReport.reset();
    if (!replacedCover.ReportID().isEmpty())
    {
        FCoverReport = std::make_unique<TCalculatorReport>();
        FCoverReport->Assign(replacedCover);
    }
    ++FLoading;
    // A compulsory cover is ticked and locked. Otherwise AlwaysSelectCoverPage ticks the box but
    // leaves it free, and without that setting the agent's last choice is used, which SaveSettings
    // stored. FLoading is raised so that the ticking does not count as a change by the agent.
    FCoverCheck->setEnabled(!FCoverRequired);
    if (FCoverRequired || setup.AlwaysSelectCoverPage())
        FCoverCheck->setChecked(true);
    else
        FCoverCheck->setChecked(setup.PrintCoverPage());
    --FLoading;

    FDisclaimerErrors = FTree.CheckDisclaimers();
    ShowMissingDisclaimerFields();
    // Defaults are ticked only when the disclaimers were found. With an error the selection is
    // left alone, the timer brings up the message and then asks the host to close, and until then
    // UpdateControls keeps the window disabled.
    if (FDisclaimerErrors.isEmpty())
    {
        QString defaultIDs;
        if (setup.AutoSelectDefaultReports())
            if (TfrmPELXPrintable* first = FHost.FirstPrintable())
                defaultIDs = first->DefaultReportIds();
        FTree.SelectDefaultReports(setup.DefaultConfigs(), defaultIDs);
    }
    else
        FDisclaimerTimer->start();
    // The built-in cover can be chosen only now, because its orientation is worked out from the
    // tree and the default reports had to be ticked first. A custom cover assigned above is left
    // alone.
    if (replacedCover.ReportID().isEmpty())
        UpdateCoverRptProperties();
    FillTreeView();
    UpdateControls(true);
    // The automatic preview needs a selection, no disclaimer error and no objection: one
    // calculator that does not support it is enough to drop it, while a list without a calculator
    // does not object. The timer lets PrepareDisplay finish and show the window before the
    // generation begins.
    if (FDisclaimerErrors.isEmpty() && setup.AutoGeneratePreview() && FTree.HasSelection())
    {
        bool allow = FReports.Count() > 0;
        for (int i = 0; i < FReports.Count(); ++i)
            if (FReports[i]->Calculator() && !FReports[i]->Calculator()->ClassSupportsAutoGenPreview())
                allow = false;
        if (allow)
            FPreviewTimer->start();
    }
}

// Ends the reset begun before the tree was cleared or reordered.
void TfrmPELXPrint::FillTreeView()
{
    // The reset has to end first, since expandAll can open only the rows that the view already
    // knows of.
    FTreeModel->EndReset();
    FTreeView->expandAll();
    RefreshTreeStates();
}

void TfrmPELXPrint::RefreshTreeStates()
{
    FTreeModel->StatesChanged();
    FSelectAll->setEnabled(FTree.CanSelectAll());
    FClearAll->setEnabled(FTree.CanClearAll());
}

// Works out from the current state what is visible and what can be used, so it has to be called
// after a change of the selection, the output or the preview. LoadReports passes false when it
// starts and true when it is done. A disclaimer error outweighs aEnabled and keeps the settings
// column disabled.
void TfrmPELXPrint::UpdateControls(bool aEnabled)
{
    const bool selection = FTree.HasSelection();
    const bool printers = ReportPrinterNames().size() > 0;
    const bool printerShown = SelectedOutput() == trooPrinter;
    FCopies->setVisible(printerShown);
    FCopiesLabel->setVisible(printerShown);
    FSetupPrinterButton->setVisible(printerShown);
    const bool usable = aEnabled && FDisclaimerErrors.isEmpty();
    FSettingsColumn->setEnabled(usable);
    FTreeView->setEnabled(usable);
    FCoverCheck->setEnabled(usable && !FCoverRequired);
    FPrintButton->setEnabled(usable && selection);
    FGeneratePreviewButton->setEnabled(usable && selection);
    FGeneratePreviewButton->setVisible(!FPreviewShown);
    // Setup and copies need an installed printer besides a selection. The print button does not
    // ask for one, because the preview and the PDF work without it.
    FSetupPrinterButton->setEnabled(usable && printers && selection);
    FCopies->setEnabled(usable && printers && selection);
    FSelectOutputButton->setEnabled(usable && selection);
    RefreshTreeStates();
}

// Makes the entry of the built-in cover page. CoverPageReportIDs has the portrait cover at index 0
// and the landscape one at 1; an ID that the catalogue knows is loaded from the database, another
// from a file. What FCoverReport held is replaced, which is why ToggleReport first looks whether
// it is a catalogue cover.
void TfrmPELXPrint::UpdateCoverRptProperties()
{
    const TPrinterOrientation orientation = FTree.CoverOrientation(ReportsSetup().CoverPageLayout());
    const QString id = QString::fromLatin1(CoverPageReportIDs[orientation == poLandscape ? 1 : 0]);
    FCoverReport = std::make_unique<TCalculatorReport>();
    FCoverReport->SetValues(id, QStringLiteral("COVER"), QStringLiteral("Cover Page"), QString(), 0, false, false,
                            QString(), IsCatalogueReportID(id) ? trsDBReport : trsFileReport, true, false, false,
                            QString(), true, orientation, true);
    FCoverReport->SetIncludeInTOC(false);
}

// Without an "Agents" configuration the list is empty, so neither the hint nor the question
// appears.
QStringList TfrmPELXPrint::MissingDisclaimerFields() const
{
    const TAgentSetup* agent = GetConfigAs<TAgentSetup>(QStringLiteral("Agents"));
    return agent ? TdmMasterReports::MissingDisclaimerFields(*agent, &ReportsSetup()) : QStringList();
}

// True means go on: at once when no field is missing, otherwise on the agent's Yes. No is the
// default button, so a stray Enter does not print. Print, PrintToFile and PrintToMultipleFiles ask
// before they change anything; the preview does not ask.
bool TfrmPELXPrint::ConfirmMissingDisclaimerFields()
{
    // "N/A" inside a legal sentence is not handed to a client unasked.
    const QStringList missing = MissingDisclaimerFields();
    if (missing.isEmpty())
        return true;
    TUiQuestion question;
    question.Caption = QStringLiteral("Firm Details Missing");
    // One missing field gives "leave it empty" and "in its place", two give "them" and "their
    // places". The three values are filled in by a single call of arg, so a percent sign within a
    // field name is not taken for a marker.
    question.Text = QStringLiteral("The disclaimer names your firm's %1, but the Agent settings leave %2 empty, so "
                                   "the report would print \"N/A\" in %3.\n\nPrint the report anyway?")
                        .arg(missing.join(QStringLiteral(", ")),
                             missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                             missing.size() == 1 ? QStringLiteral("its place") : QStringLiteral("their places"));
    question.Kind = mtWarning;
    question.Buttons = mbYesNo;
    question.DefaultButton = mbNo;
    question.YesCaption = QStringLiteral("Print Anyway");
    return FHost.Ui().MessageDlg(question) == mrYes;
}

void TfrmPELXPrint::ShowMissingDisclaimerFields()
{
    // The disclaimer is a legal text: a firm's field it would fill with
    // "N/A" is named before anything prints, so that the agent can enter it.
    const QStringList missing = MissingDisclaimerFields();
    FDisclaimerFields->setText(
        missing.isEmpty() ? QString()
                          : QStringLiteral("The disclaimer will print \"N/A\" for %1: enter them on the Agent settings "
                                           "page.")
                                .arg(missing.join(QStringLiteral(", "))));
    FDisclaimerFields->setVisible(!missing.isEmpty());
}

void TfrmPELXPrint::ShowDisclaimerErrors()
{
    FDisclaimerTimer->stop();
    FHost.Ui().ShowError(QStringLiteral("Disclaimer Report(s) not Found"), FDisclaimerErrors.join(u'\n'));
    // Without its disclaimer the print cannot go on: UpdateControls would keep the window disabled
    // for as long as the errors are listed. The closing is left to the host.
    RequestClose();
}

void TfrmPELXPrint::RequestClose()
{
    FHost.RequestClose();
}

// ---------------------------------------------------------------------------
// the agent's choices

void TfrmPELXPrint::ToggleReport(TPrintNode* aNode)
{
    if (!aNode || aNode->Kind == pnkCalculator)
        return;
    // CancelPrint only raises a flag. A toggle can arrive while a generation pumps events, and
    // that generation then stops at its next poll. ResetPreview makes sure that no PDF of the
    // former selection is printed or saved after the toggle.
    CancelPrint();
    ResetPreview();
    FTreeModel->Toggle(aNode);
    // With the automatic layout the orientation of the cover depends on the tree, so it is worked
    // out again after the toggle. A cover from a custom report list, whose ID the catalogue does
    // not know, is kept.
    if (ReportsSetup().CoverPageLayout() == rcplAuto &&
        (!FCoverReport || IsCatalogueReportID(FCoverReport->ReportID())))
        UpdateCoverRptProperties();
    UpdateControls(true);
}

void TfrmPELXPrint::SelectAllReports()
{
    CancelPrint();
    ResetPreview();
    FTree.SelectAll();
    UpdateControls(true);
}

void TfrmPELXPrint::ClearAllSelectedReports()
{
    CancelPrint();
    ResetPreview();
    FTree.ClearAll();
    UpdateControls(true);
}

void TfrmPELXPrint::SaveDefaultSelection()
{
    FTree.SaveDefaultReportList(ReportsSetup().DefaultConfigs());
}

void TfrmPELXPrint::SelectDefaultReports()
{
    CancelPrint();
    ResetPreview();
    FTree.SelectDefaultReports(ReportsSetup().DefaultConfigs());
    UpdateControls(true);
}

// Lets the agent reorder the reports in a dialog that works on copies, so that a cancel leaves the
// tree and the settings as they were. For each calculator the reports are loaded again, cut down
// to the categories shown in the window and sorted in the present order. After OK, the orders that
// were set go both into the settings and into the tree.
void TfrmPELXPrint::EditDefaultSortOrder()
{
    TReportsSetup& setup = ReportsSetup();
    auto dialog = std::make_unique<TfrmPELXPrintSort>(this);
    TdmPELXPrint* catalogue = FHost.Catalogue();
    const TConfigAlias alias = AliasFunction();
    for (int i = 0; i < FReports.Count(); ++i)
    {
        const TPELXCalculatorReport& listed = *FReports[i];
        TPELXCalculatorReport* copy =
            dialog->Reports().Add(listed.Calculator(), listed.ReportType(), listed.Description());
        try
        {
            if (catalogue)
            {
                TPELXReportListOf<TPELXCalculatorReport> list(*copy);
                // The enable callback is empty here and in the custom list loader below, so unlike
                // in LoadReportsToDisplay the calculators are not asked which of their reports are
                // enabled.
                catalogue->LoadDBReports(list, TPELXEnableReport(), true, listed.ReportType());
            }
        }
        catch (const EAbort&)
        {}
        TCustomReportListLoader loader(CustomReportsFolder(), TPELXEnableReport(), nullptr);
        TCustomReportListOf<TPELXCalculatorReport> customList(*copy);
        loader.LoadCustomReportList(customList, nullptr);
        // Only the categories the window lists.
        for (int c = copy->Categories().Count() - 1; c >= 0; --c)
            if (!listed.Categories().CategoryExists(copy->Categories()[c]->Name()))
                copy->Categories().Delete(c);
        SortCalculatorReports(*copy, setup.DefaultConfigs(), alias);
        for (int c = 0; c < setup.DefaultConfigs().Count(); ++c)
        {
            const TCalculatorReportConfig* config = setup.DefaultConfigs()[c];
            dialog->Configs().Add(config->ReportType(), config->Category())->ReportIdOrder() = config->ReportIdOrder();
        }
    }
    // Nothing to sort and a cancel both end here, before the preview is dropped, so opening the
    // dialog for a look costs the agent nothing.
    if (!dialog->PrepareLists() || ShowModalDimmed(dialog.get()) != mrOk)
        return;
    CancelPrint();
    ResetPreview();
    FTreeModel->BeginReset();
    const auto endReset = qScopeGuard([this] { FTreeModel->EndReset(); });
    for (int c = 0; c < dialog->Configs().Count(); ++c)
    {
        const TCalculatorReportConfig* config = dialog->Configs()[c];
        if (!config->OrderSet())
            continue;
        // Copies, because the alias function changes them in place. The settings are kept under
        // the translated type and category, while the tree is reordered by the names the dialog
        // worked with, which the unchanged config still holds.
        QString type = config->ReportType();
        QString category = config->Category();
        for (int i = 0; i < FReports.Count(); ++i)
            if (FReports[i]->ReportType().compare(type, Qt::CaseInsensitive) == 0)
                alias(FReports[i], type, category);
        setup.DefaultConfigs().Add(type, category)->ReportIdOrder() = config->ReportIdOrder();
        FTree.ReorderReportTree(config->ReportType(), config->Category(), config->ReportIdOrder(), FLoadedDislclaimerID,
                                setup.DisclaimerPageInclusion(), setup.DisclaimerPageLocation());
    }
    FillTreeView();
    UpdateControls(true);
}

// Goes through the report nodes and not through the stored configurations, so orders saved for
// calculators that are not in this window survive. The tree is loaded again only if something was
// cleared, because a reload also gives up the current ticks and selects the defaults.
void TfrmPELXPrint::ClearCustomizedSortOrder()
{
    TUiQuestion question;
    question.Caption = QStringLiteral("Clear Customized Sort Order?");
    question.Text = QStringLiteral("Do you wish to clear the customized sort order?");
    question.Kind = mtConfirmation;
    question.Buttons = mbYesNo;
    if (FHost.Ui().MessageDlg(question) != mrYes)
        return;
    bool any = false;
    TCalculatorReportConfigs& configs = ReportsSetup().DefaultConfigs();
    for (TPrintNode* node : FTree.ReportNodes())
    {
        QString type = node->ReportType;
        QString category = node->Category;
        AliasFunction()(node->CalcReport, type, category);
        if (TCalculatorReportConfig* config = configs.GetByTypeAndCat(type, category); config && config->OrderSet())
        {
            config->ReportIdOrder().clear();
            any = true;
        }
    }
    if (any)
    {
        CancelPrint();
        ResetPreview();
        LoadReportsToDisplay();
    }
}

void TfrmPELXPrint::SetupPrinter()
{
    CancelPrint();
    ResetPreview();
    TfrmPELXPrintable* first = FHost.FirstPrintable();
    // 0 stands for portrait and 1 for landscape. Without a printable to ask, the result is 1.
    const int orientation = first && first->DefaultOrientation() == poPortrait ? 0 : 1;
    if (!FPrinters->SetupMainPrinter(orientation))
        return;
    FOutputs.ResetArchive();
    FOutputs.ClearPdf();
    // SendPDFStreamToPrinter compares this name with the remembered printer to decide whether the
    // stored device settings apply, so it has to follow the choice made in the dialog.
    FMainPrinter = PrinterMemory().MainPrinterName();
    UpdateControls(true);
}

void TfrmPELXPrint::SaveSettings()
{
    FPrinters->SaveSettings(SettingsText());
    TReportsSetup& setup = ReportsSetup();
    // A compulsory cover is ticked by the program and says nothing about the agent's wish, so the
    // stored choice stays as it was.
    if (!FCoverRequired)
        setup.SetPrintCoverPage(FCoverCheck->isChecked());
}

// ---------------------------------------------------------------------------
// generation

TPELXReportOutputOptions TfrmPELXPrint::GetOutputOptions() const
{
    // GeneratePreview raises the flag for the length of its run. That keeps the printer, the PDF
    // file and the archive out of it, whatever the controls say.
    if (FPreviewOnly)
        return {trooPreview};
    TPELXReportOutputOptions options{FSelectedOutput};
    if (FPreviewWhenCreating->isChecked())
        options.Include(trooPreview);
    // Comes after the preview was added, because a bare preview is archived only if the settings
    // want that. PDF with both boxes ticked gives {PDF, Preview, Archive}; the preview output with
    // "Save Report to Archive" gives {Preview} unless ArchivePreviewedReports is on.
    if (SaveToArchive() &&
        (ArchiveSetup().ArchivePreviewedReports() || !(options == TPELXReportOutputOptions{trooPreview})))
        options.Include(trooArchive);
    return options;
}

// With aOnce the archive is left out if the current rendering was stored already. Print and
// PrintToFile pass true when they reuse what is there, so a report that was archived and is then
// printed from the same PDF does not get a second row.
TPELXReportOutputOptions TfrmPELXPrint::GetArchiveOption(bool aOnce) const
{
    if (SaveToArchive() && (!aOnce || !FOutputs.Archived(FOutputs.ReportGenIdx())))
        return {trooArchive};
    return {};
}

// Serves as the title, the name of the print job and the proposed file name. With a single list
// described as "Loan" and the client "Example" it gives "PELX Loan report for Example"; with
// several lists the description is left out together with its space, as in "PELX report for
// Example".
QString TfrmPELXPrint::GetReportDescription() const
{
    const QString d = FReports.Count() == 1 ? FReports[0]->Description() + u' ' : QString();
    return QStringLiteral("%1 %2report for %3").arg(QStringLiteral("PELX"), d, FHost.CurrentClientName());
}

void TfrmPELXPrint::SetStatus(const QString& aText)
{
    FStatus = aText;
    if (FCancelDialog)
        FCancelDialog->SetStatus(aText);
}

// The generation runs in the window's own thread, so this poll is where clicks get handled;
// without it, Cancel would have no effect until the end. Events are pumped only while there is a
// cancel dialog. Other handlers of the window may run here as well, and for that reason
// LoadReports refuses to start a second time.
bool TfrmPELXPrint::ProcessCancel()
{
    if (FCancelDialog)
        QCoreApplication::processEvents();
    return FPrintCancelled;
}

// Asks a running generation to stop, which it does at its next poll and not within this call.
// Without one the flag is left alone; otherwise a toggle made while nothing runs would leave a
// cancel behind for PublishArchiveToOutputs to find.
void TfrmPELXPrint::CancelPrint()
{
    if (FGenerating)
        FPrintCancelled = true;
}

// Throws away what was made from a selection or setup that no longer holds: PDF, kept pages, the
// note about the saved file and the preview. It may be called at any time, also when nothing is
// shown.
void TfrmPELXPrint::ResetPreview()
{
    FOutputs.ClearPdf();
    FOutputs.ResetArchive();
    FSavedPdf->hide();
    if (FPreviewShown)
    {
        // The document reads from the buffer for as long as it is open, so it is closed before the
        // buffer and then the bytes are released.
        FPdfDocument->close();
        FPreviewBuffer.reset();
        FPreviewBytes.clear();
        FPreviewShown = false;
        FPreviewPane->hide();
        FPreviewLog.Clear();
        UpdateControls(true);
    }
}

// Makes a preview and nothing else, whatever output is selected. Preview differs from it: there
// GetOutputOptions still runs through its rules and may add the archive.
void TfrmPELXPrint::GeneratePreview()
{
    FPreviewOnly = true;
    LoadReports();
    FPreviewOnly = false;
}

void TfrmPELXPrint::Preview()
{
    // GetOutputOptions builds on FSelectedOutput, so the output is switched for the run and then
    // put back, which lets the button keep the agent's choice. Print and the two PDF methods do
    // the same.
    const TPELXReportOutputOption saved = FSelectedOutput;
    FSelectedOutput = trooPreview;
    LoadReports();
    FSelectedOutput = saved;
}

void TfrmPELXPrint::Print()
{
    if (!ConfirmMissingDisclaimerFields())
        return;
    const TPELXReportOutputOption saved = FSelectedOutput;
    FSelectedOutput = trooPrinter;
    const bool custom = CustomHandlingMode();
    const bool direct = ReportsSetup().PrintDirectlyToPrinter();
    // Looks for work that can be reused. With direct printing off and a PDF at hand, only the
    // publishing is repeated, for instance after a preview of the same selection. With direct
    // printing on, the kept pages are enough. Failing both, the reports are generated, which also
    // happens when a calculator handles its printing itself and direct printing is off.
    if (!custom && !direct && FOutputs.HasPdf())
        PublishPDFStream(GetArchiveOption(true) + TPELXReportOutputOptions{trooPrinter});
    else if (direct && FOutputs.HasArchive())
        PublishArchiveToOutputs(GetArchiveOption(true) + TPELXReportOutputOptions{trooPrinter});
    else
        LoadReports();
    FSelectedOutput = saved;
}

void TfrmPELXPrint::PrintToFile()
{
    if (!ConfirmMissingDisclaimerFields())
        return;
    // Named for the client, the calculator and the day, so that the saved
    // reports of a household tell themselves apart in a folder.
    const QString client = ReportsSetup().AutoNameReports() ? GetDefaultReportFileName() : FHost.CurrentClientName();
    const QString calculator = FReports.Count() == 1 ? FReports[0]->Description() : QString();
    const QString proposed = ProposedReportFileName(client, calculator, DateTimeToQDate(Date()));
    QString name = FHost.AskPdfFileName(proposed);
    // An empty name means that the agent cancelled. Up to here nothing was changed, so the preview
    // and the kept pages are still good.
    if (name.isEmpty())
        return;
    // Compared without regard to case: "Plan.PDF" stays, "Plan" becomes "Plan.pdf" and "Plan.v2"
    // becomes "Plan.v2.pdf".
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    // Kept in a member, because SendPDFStreamToFile runs at the end of the publishing and takes
    // the name from there.
    FReportFileName = name;
    ReportsSetup().SetLastReportPath(QFileInfo(name).absolutePath());
    // LoadReports clears the flag itself, but the two ways below that reuse earlier work do not
    // pass through it, and a cancel left over would make PublishArchiveToOutputs discard the
    // pages.
    FPrintCancelled = false;
    const TPELXReportOutputOption saved = FSelectedOutput;
    FSelectedOutput = trooPDF;
    const bool custom = CustomHandlingMode();
    if (!custom && FOutputs.HasPdf())
        PublishPDFStream(GetArchiveOption(true) + TPELXReportOutputOptions{trooPDF});
    else if (custom || !FOutputs.HasArchive())
        LoadReports();
    else
        PublishArchiveToOutputs(GetArchiveOption(true) + TPELXReportOutputOptions{trooPDF});
    FSelectedOutput = saved;
}

// Turns a report into what the generator takes. Without a registry entry the item carries the ID,
// the source and the caption alone. The orientation is 0 for portrait and 1 for landscape, and it
// is not set at all for a report of fixed orientation.
TPrintItem TfrmPELXPrint::MakePrintItem(const QString& aReportID, TPELXReportSource aSource, const QString& aCaption,
                                        const TCalculatorReport* aReport) const
{
    TPrintItem item;
    item.ReportID = aReportID;
    item.Source = aSource;
    item.Caption = aCaption;
    if (aReport)
    {
        if (!aReport->FixedOrientation())
            item.Orientation = aReport->Orientation() == poLandscape ? 1 : 0;
        item.ParentReportID = aReport->ParentReportID();
        item.ClearParentMargins = aReport->ClearParentMargins();
        item.PrinterSettings = PrintItemSettings(aReport->CustomPrinterCfg(), aReport->CustomReportSettings(),
                                                 aReport->FixedOrientation());
    }
    return item;
}

void TfrmPELXPrint::BuildPrintItems(const std::vector<TPrintNode*>& aNodes, std::vector<TPrintItem>& aItems) const
{
    for (TPrintNode* node : aNodes)
    {
        TPrintItem item = MakePrintItem(node->ReportID, node->Source, node->Name, node->Report);
        // The node's own values win over its registry entry's.
        item.ClearParentMargins = node->ClearParentMargins;
        if (node->Report && !node->Report->FixedOrientation())
            item.Orientation = node->Orientation == poLandscape ? 1 : 0;
        item.PrinterSettings = PrintItemSettings(node->CustomPrinterCfg, node->PrinterSettings.toString(),
                                                 node->Report && node->Report->FixedOrientation());
        // There is one item for each node, in the same order. LoadReports pairs standaloneItems[i]
        // with standalone[i] by index, so a node must not be skipped here.
        aItems.push_back(std::move(item));
    }
}

// A calculator prints in its own way only when it is alone in the window; with two lists the
// common way is used even if one of them would handle its printing itself.
bool TfrmPELXPrint::CustomHandlingMode() const
{
    return FReports.Count() == 1 && FReports[0]->Calculator() && FReports[0]->Calculator()->CustomHandlePrinting();
}

// Runs a whole generation: collects the print items, sets up the generator and the cancel dialog,
// lets the calculators prepare their data, generates, publishes and tidies up. It returns true
// when this came to its end without a cancel or an error. Handlers may run during the polls and
// call it again, so a second call returns at once while FGenerating is set.
bool TfrmPELXPrint::LoadReports()
{
    if (FGenerating)
        return false;
    FPrintCancelled = false;
    ResetPreview();

    std::vector<TPrintNode*> printed = FTree.ReportsToPrint();
    std::vector<TPrintNode*> standalone = FTree.StandaloneReportsToPrint();
    if (printed.empty() && standalone.empty())
        return false;
    // The reports printed are those ticked next time for the same
    // calculator (while its window is there to name it).
    if (FTree.HasSelection())
        FTree.SaveDefaultReportList(ReportsSetup().DefaultConfigs());
    // Calculators with very large reports keep the archive in a file.
    bool cacheInFile = false;
    for (int i = 0; i < FReports.Count(); ++i)
        if (TfrmPELXPrintable* calculator = FReports[i]->Calculator())
            cacheInFile = cacheInFile || calculator->GetUseFileStreamForCreatingReports();
    FOutputs.SetCacheInFile(cacheInFile);
    FPrintItems.clear();
    // The cover goes first and belongs to the combined document. Stand-alone reports do not get
    // one, so it is left out when only those are ticked.
    if (FCoverReport && FCoverCheck->isChecked() && !printed.empty())
        FPrintItems.push_back(MakePrintItem(FCoverReport->ReportID(), FCoverReport->ReportSource(),
                                            FCoverReport->Caption(), FCoverReport.get()));
    BuildPrintItems(printed, FPrintItems);
    std::vector<TPrintItem> standaloneItems;
    BuildPrintItems(standalone, standaloneItems);

    // The calculators of the selected reports, each once, in tree order.
    QList<TfrmPELXPrintable*> calculators;
    FPrintedNames.clear();
    FPrintedTitles.clear();
    FPrintedTypes.clear();
    for (TPrintNode* node : FTree.SelectedReports())
    {
        TfrmPELXPrintable* calculator = node->Calculator();
        if (calculator && !calculators.contains(calculator))
            calculators << calculator;
        // Names and titles grow in step, one for each selected report, with an empty title where
        // there is no calculator; the types skip empty ones and may be fewer. They are written
        // down now because the archive row and the report log are made from them later in the run.
        FPrintedNames << node->Name;
        FPrintedTitles << (calculator ? calculator->CoverTitle() : QString());
        if (!node->ReportType.isEmpty())
            FPrintedTypes << node->ReportType;
    }
    FCategoryName = JoinCalculatorTitles(FPrintedTitles);
    const bool custom = CustomHandlingMode();
    const TPELXReportOutputOptions options = GetOutputOptions();
    // From here on a second run is refused and CancelPrint takes effect. The flag, the busy state,
    // the dialog and the disabled controls are undone at the end of this method, so no return may
    // be put in between.
    FGenerating = true;
    ++FGenerationCount;
    // A calculator that handles its printing itself gets no dialog here; PrintReport can make one
    // when it is asked to.
    if (!custom)
    {
        const QString caption = options == TPELXReportOutputOptions{trooPrinter} ? QStringLiteral("Printing")
                                : options == TPELXReportOutputOptions{trooPreview}
                                    ? QStringLiteral("Generating Preview")
                                    : QStringLiteral("Generating Report");
        FCancelDialog = new TPrintCancelDialog(this, caption, [this] { CancelPrint(); });
        FCancelDialog->show();
        SetStatus(QStringLiteral("Loading Reports"));
    }
    UpdateControls(false);
    FHost.Ui().BeginBusy();
    // This run is one whole job: PrintReport starts a new archive and publishes it. With
    // FStartPrintJob false it would append its pages, and with FEndPrintJob false it would hold
    // back the publishing. Three calls with true/false, false/false and false/true therefore make
    // one output.
    FStartPrintJob = true;
    FEndPrintJob = true;

    TdmPELXPrint* catalogue = FHost.Catalogue();
    FImages = std::make_unique<TPrintImages>();
    for (TfrmPELXPrintable* calculator : std::as_const(calculators))
        FImages->Calculators.push_back(calculator);
    FGenerator = std::make_unique<TPrintGenerator>(catalogue, CustomReportsFolder());
    // The templates can draw on the host's data, on that of the calculators taking part and on the
    // catalogue's pipelines for the cover, the table of contents and the calculation methods. The
    // generator gets pointers and is destroyed before this method returns.
    FGenerator->Pipelines = FHost.ReportPipelines();
    for (TfrmPELXPrintable* calculator : std::as_const(calculators))
        for (TppDataPipeline* pipeline : calculator->ReportPipelines())
            FGenerator->Pipelines.push_back(pipeline);
    if (catalogue)
    {
        FGenerator->Pipelines.push_back(&catalogue->plReportCover());
        FGenerator->Pipelines.push_back(&catalogue->plTableOfContents());
        FGenerator->Pipelines.push_back(&catalogue->plCalcMethodConfig());
    }
    FGenerator->OnStatus = [this](const QString& aText) { SetStatus(aText); };
    FGenerator->OnCancel = [this] { return ProcessCancel(); };
    // Holds a plain pointer to the images, so they must outlive the generator. At the end
    // FGenerator is reset first and FImages after it.
    FGenerator->OnGetReportGraphics = [images = FImages.get()](TPELXReportGraphics& aGraphics) {
        images->UpdateReportGraphics(aGraphics);
    };
    FGenerator->PageStyle = FbmpPageStyle;
    FGenerator->AllowTransparentImages = ReportsSetup().AllowTransparentImages();
    // Who printed the pages and when: kept in the PDF's metadata, not drawn
    // on a page, where it would be found by a search of the text.
    FAgentStamp = QStringLiteral("Agent: %1; Date: %2; PELX Version: %3")
                      .arg(FHost.AgentFullName(), DateTimeToQDateTime(Now()).toString(), QStringLiteral("KTW"));
    // The chart drawer of the "UpdateChartImage" template function.
    SetDrawChartImage(FImages->Drawer());

    bool cancelled = false;
    bool afterPrintDone = false;
    // The calculators let go of their report data also after an error.
    auto afterPrintOnError = [&] {
        // The flag lets this round run once at the most, and not at all when the regular
        // AfterPrint calls had begun, so that a calculator which raised an error there is not
        // called again. Errors are swallowed one calculator at a time, which gives the next one
        // its turn.
        if (afterPrintDone)
            return;
        afterPrintDone = true;
        for (TfrmPELXPrintable* calculator : std::as_const(calculators))
        {
            try
            {
                calculator->AfterPrint(this);
            }
            catch (...)
            {}
        }
    };
    try
    {
        if (catalogue)
        {
            catalogue->BeforePrint();
            if (!calculators.isEmpty())
            {
                // There is one cover for the combined report, so with several calculators the
                // first in tree order provides the title and the choice about the client's
                // details.
                catalogue->SetCoverTitle(calculators.first()->CoverTitle());
                catalogue->SetShowClientInfoOnCover(calculators.first()->ShowClientInfoOnCover());
            }
        }
        SetStatus(QStringLiteral("Preparing Data"));
        const TPrintSetStatus setStatus = [this](const QString& aText) { SetStatus(aText); };
        const TPrintGetCancel getCancel = [this] { return ProcessCancel(); };
        const TPELXReportInfoProc getInfo = [this](const QVariant& aReportID, TPELXReportInfo& aInfo) {
            TPrintNode* node = FTree.FindByID(aReportID.toString());
            aInfo.Found = node && node->Kind == pnkReport;
            aInfo.Selected = aInfo.Found && node->IsSelected();
            // -1 stands for an unknown size. It stays for a report that is not selected, for one
            // whose size the generator does not give and for one whose template raises an error.
            aInfo.PrintableHeight = -1;
            aInfo.PrintableWidth = -1;
            if (!aInfo.Selected || !FGenerator)
                return;
            // The page the report gets in the combined report (a template
            // that cannot be read is reported by the generation itself).
            try
            {
                double height = -1;
                double width = -1;
                if (FGenerator->PrintableSize(FPrintItems, aReportID.toString(), height, width))
                {
                    aInfo.PrintableHeight = height;
                    aInfo.PrintableWidth = width;
                }
            }
            catch (const Exception&)
            {}
        };
        for (TfrmPELXPrintable* calculator : std::as_const(calculators))
            calculator->BeforePrint(this, setStatus, getCancel, getInfo);
        // Preparing the data can take long and may have polled for a cancel, so the flag is looked
        // at before any page is made.
        cancelled = FPrintCancelled;
        if (!cancelled)
        {
            // Read once for the run, so that the archive row and the report log are written for
            // the same client even if several documents follow.
            FClientID = FHost.CurrentClientID();
            if (custom)
            {
                FReports[0]->Calculator()->HandleCustomPrinting(this, PreviewingReport(), cancelled);
            }
            else
            {
                // Stand-alone reports are each a document of their own.
                // Only its own calculator draws a stand-alone report's
                // charts.
                const std::vector<TfrmPELXPrintable*> all = FImages->Calculators;
                for (std::size_t i = 0; i < standaloneItems.size(); ++i)
                {
                    FImages->Calculators.clear();
                    if (TfrmPELXPrintable* calculator = standalone[i]->Calculator())
                        FImages->Calculators.push_back(calculator);
                    TReportDocument document;
                    const bool done = FGenerator->GenerateStandalone(standaloneItems[i], document);
                    // Put back before the result is tested, so the combined report further down
                    // gets the full list whichever way the loop is left.
                    FImages->Calculators = all;
                    if (!done || FPrintCancelled)
                    {
                        cancelled = true;
                        break;
                    }
                    // Replaces the pages of the report before it, which is why each stand-alone
                    // report is published within its own turn of the loop.
                    FOutputs.SetArchive(
                        document, PagePrinters({standaloneItems[i]}, FGenerator->PageItems(), ReportPrinterNames()));
                    LogReportCounts(PreviewingReport());
                    PublishArchiveToOutputs(options);
                }
                if (!cancelled && !FPrintItems.empty())
                    PrintReport(GetReportDescription(), true, cancelled);
            }
        }
        afterPrintDone = true;
        ClearDrawChartImage();
        for (TfrmPELXPrintable* calculator : std::as_const(calculators))
            calculator->AfterPrint(this);
        cancelled = cancelled || FPrintCancelled;
        if (!cancelled)
            SaveReportLog();
    }
    catch (const Exception& e)
    {
        cancelled = true;
        FHost.Ui().ShowError(QStringLiteral("Unable to Create Report"), e.Message());
        afterPrintOnError();
    }
    catch (const std::exception& e)
    {
        cancelled = true;
        FHost.Ui().ShowError(QStringLiteral("Unable to Create Report"), QString::fromLocal8Bit(e.what()));
        afterPrintOnError();
    }
    ClearDrawChartImage();
    FGenerator.reset();
    FImages.reset();
    if (cancelled)
    {
        // Pages of a run that broke off must not be offered later: Print and PrintToFile would
        // otherwise find an archive and publish it as complete.
        FPrintCancelled = true;
        FOutputs.ResetArchive();
    }
    FHost.Ui().EndBusy();
    delete FCancelDialog;
    FCancelDialog = nullptr;
    FGenerating = false;
    UpdateControls(true);
    return !cancelled;
}

// Generates FPrintItems as one document and puts it into the outputs. Within LoadReports the
// generator is there already; a call from outside makes its own and, if the item list is empty,
// fills it from the current ticks. aCancelled brings back the outcome. Errors are not handled here
// and pass to the caller once the guard below has put the state back.
void TfrmPELXPrint::PrintReport(const QString& aDocName, bool aShowCancelDlg, bool& aCancelled)
{
    FPrintCancelled = false;
    aCancelled = false;
    if (TdmPELXPrint* catalogue = FHost.Catalogue(); catalogue && FImages && !FImages->Calculators.empty())
        catalogue->SetCoverSubTitle(FImages->Calculators.front()->CoverSubTitle());
    // Outside a generation (a batch loop): the engine's side of the
    // current choice, made here.
    std::unique_ptr<TPrintGenerator> own;
    TPrintGenerator* generator = FGenerator.get();
    if (!generator)
    {
        own = std::make_unique<TPrintGenerator>(FHost.Catalogue(), CustomReportsFolder());
        own->Pipelines = FHost.ReportPipelines();
        generator = own.get();
        if (FPrintItems.empty())
        {
            const std::vector<TPrintNode*> printed = FTree.ReportsToPrint();
            if (FCoverReport && FCoverCheck->isChecked() && !printed.empty())
                FPrintItems.push_back(MakePrintItem(FCoverReport->ReportID(), FCoverReport->ReportSource(),
                                                    FCoverReport->Caption(), FCoverReport.get()));
            BuildPrintItems(printed, FPrintItems);
        }
    }
    bool ownDialog = false;
    if (aShowCancelDlg && !FCancelDialog)
    {
        FCancelDialog = new TPrintCancelDialog(this, QStringLiteral("Generating Report"), [this] { CancelPrint(); });
        // Remembers who made the dialog: one that LoadReports created is still needed after this
        // call and is deleted there.
        ownDialog = true;
    }
    if (aShowCancelDlg && FCancelDialog->isHidden())
        FCancelDialog->show();
    const bool wasGenerating = FGenerating;
    FGenerating = true;
    {
        // A guard, because generating and publishing may raise errors and the window must not stay
        // in the generating state then. FGenerating goes back to its former value and not simply
        // to false, since LoadReports may be running around this call.
        const auto finish = qScopeGuard([&] {
            FGenerating = wasGenerating;
            if (ownDialog)
            {
                delete FCancelDialog;
                FCancelDialog = nullptr;
            }
        });
        TReportDocument document;
        // The flag is tested besides the generator's own answer, because a cancel can still come
        // in after its last poll.
        const bool done = generator->Generate(FPrintItems, document) && !FPrintCancelled;
        if (!done)
        {
            FPrintCancelled = true;
            FOutputs.ResetArchive();
        }
        else
        {
            document.SetTitle(aDocName);
            if (FStartPrintJob)
                FOutputs.SetArchive(document, PagePrinters(FPrintItems, generator->PageItems(), ReportPrinterNames()));
            else
                FOutputs.AppendArchive(document);
            LogReportCounts(PreviewingReport());
            if (FEndPrintJob)
                PublishArchiveToOutputs(GetOutputOptions());
        }
    }
    aCancelled = FPrintCancelled;
}

// Several files are written only when a single calculator is in the window and asks for it;
// otherwise there is one file.
void TfrmPELXPrint::PrintToPdf()
{
    if (FReports.Count() == 1 && FReports[0]->Calculator() && FReports[0]->Calculator()->GetPrintMultipleFiles())
        PrintToMultipleFiles();
    else
        PrintToFile();
}

void TfrmPELXPrint::PrintToMultipleFiles()
{
    if (!ConfirmMissingDisclaimerFields())
        return;
    TfrmPrintFilesDir dialog;
    dialog.SetIncludeFileTypes(true);
    dialog.SetFilter(GetPDFFileFilter());
    dialog.SetDirectory(ReportsSetup().ActiveReportPath());
    if (!FHost.ShowPrintFilesDir(dialog, this))
        return;
    QString folder = dialog.Directory();
    if (folder.isEmpty())
        return;
    ReportsSetup().SetLastReportPath(folder);
    // FPrintDirectory ends in a slash: "D:/out" becomes "D:/out/", and a root such as "D:/" stays
    // as it is. The folder remembered in the settings was stored before this and has no slash
    // added.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    FPrintDirectory = folder;
    FPrintCancelled = false;
    const TPELXReportOutputOption saved = FSelectedOutput;
    FSelectedOutput = trooPDF;
    // Generates in any case, without looking for a PDF at hand as PrintToFile does: one rendered
    // document could not serve for several files.
    LoadReports();
    FSelectedOutput = saved;
}

// Collects the client's names for the configured naming method. No client ID, no database, no
// matching record and a failed query end alike: first name, last name and import ID stay empty,
// and the current client's name is what is left to build on.
QString TfrmPELXPrint::GetDefaultReportFileName() const
{
    const TReportsSetup& setup = ReportsSetup();
    TReportFileNameClient client;
    client.ClientID = FHost.CurrentClientID();
    client.Name = FHost.CurrentClientName();
    if (TDBAccess* db = FHost.ClientDatabase(); db && client.ClientID > 0)
    {
        try
        {
            if (const auto row = db->SelectRow(QStringLiteral("select FirstName, LastName, ImportID from ClientInfo "
                                                              "where Client_ID = :ClientID"),
                                               {{QStringLiteral("ClientID"), client.ClientID}}))
            {
                // The indexes follow the order of the columns in the select, so both have to be
                // changed together.
                client.FirstName = row->at(0).toString();
                client.LastName = row->at(1).toString();
                client.ImportID = row->at(2).toString();
            }
        }
        catch (const Exception&)
        {
            // No record to name the file after: the client's name is used.
        }
    }
    return DefaultReportFileName(setup.DefaultFileNameMethod(), setup.DefaultNameUseImportID(), client);
}

bool IPELXPrintHost::ShowPrintFilesDir(TfrmPrintFilesDir& aDialog, QWidget* aParent)
{
    QDialog host(aParent);
    host.setWindowTitle(QStringLiteral("Select Folder"));
    auto* layout = new QVBoxLayout(&host);
    aDialog.setParent(&host);
    layout->addWidget(&aDialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &host);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &host, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &host, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = ShowModalDimmed(&host) == QDialog::Accepted;
    // The caller owns aDialog, and PrintToMultipleFiles keeps it on its stack. Were it still a
    // child of the host dialog, the host would delete it on leaving this method. It is taken out
    // first, and the caller can then read the folder from it.
    layout->removeWidget(&aDialog);
    aDialog.setParent(nullptr);
    return ok;
}

// ---------------------------------------------------------------------------
// outputs

void TfrmPELXPrint::PublishArchiveToOutputs(TPELXReportOutputOptions aOptions)
{
    // The PDF at hand may come from other pages than those now in the archive, so it goes before
    // anything is published. Direct printing works from the pages themselves; the other outputs
    // share the one PDF rendered further down.
    FOutputs.ClearPdf();
    if (aOptions.Contains(trooPrinter) && ReportsSetup().PrintDirectlyToPrinter())
    {
        SendPDFStreamToPrinter();
        // aOptions is a copy, so the caller does not notice. With the printer served and taken
        // out, no PDF is rendered for its sake: direct printing alone leaves makePdf false, unless
        // a folder from the command line wants its copy.
        aOptions.Exclude(trooPrinter);
    }
    const bool makePdf = aOptions.Contains(trooPreview) || aOptions.Contains(trooPDF) ||
                         aOptions.Contains(trooArchive) || aOptions.Contains(trooPrinter) ||
                         QFileInfo(FHost.CmdLinePdfFolder()).isDir();
    if (FPrintCancelled)
    {
        FOutputs.ResetArchive();
        return;
    }
    if (makePdf)
        FOutputs.RenderPdf(GetReportDescription(), FHost.AgentFullName(), QStringLiteral("PELX Report"), FCategoryName,
                           FAgentStamp);
    // Has to come before the publishing: the preview tag and the archived mark are set with the
    // number of this rendering, and GetArchiveOption would otherwise take it for the previous one.
    FOutputs.NextRendering();
    if (makePdf)
        PublishPDFStream(aOptions);
}

// Hands the rendered PDF to the outputs in aOptions. Print and PrintToFile also come here directly
// when a PDF is at hand. Without one nothing happens, and the host is not told of a publishing
// either.
void TfrmPELXPrint::PublishPDFStream(TPELXReportOutputOptions aOptions)
{
    if (!FOutputs.HasPdf())
        return;
    FPrintLog.Add(FPreviewLog);
    FPreviewLog.Clear();
    if (aOptions.Contains(trooPreview))
        SendPDFStreamToPreview();
    if (aOptions.Contains(trooPrinter) && !ReportsSetup().PrintDirectlyToPrinter())
        SendPDFStreamToPrinter();
    if (aOptions.Contains(trooPDF))
        SendPDFStreamToFile();
    // An archive row belongs to a client, so a report made without a positive client ID is not
    // stored, even if the archive was asked for.
    if (aOptions.Contains(trooArchive) && FClientID > 0)
        SendPDFStreamToArchive();
    // Does not depend on aOptions: with a folder from the command line a copy is saved at each
    // publishing, a preview included.
    if (!FHost.CmdLinePdfFolder().isEmpty())
        FOutputs.SaveCmdLineCopy(FHost.CmdLinePdfFolder());
    UpdateControls(true);
    FHost.AfterPublish(aOptions);
}

void TfrmPELXPrint::SendPDFStreamToPreview()
{
    // The viewer goes on reading from its buffer after load has returned. The old document is
    // therefore closed before the bytes and the buffer are replaced, and both are members of the
    // window and not locals.
    FPdfDocument->close();
    FPreviewBytes = FOutputs.Pdf();
    FPreviewBuffer = std::make_unique<QBuffer>();
    FPreviewBuffer->setData(FPreviewBytes);
    FPreviewBuffer->open(QIODevice::ReadOnly);
    FPdfDocument->load(FPreviewBuffer.get());
    FPreviewTag = FOutputs.ReportGenIdx();
    FPreviewShown = true;
    FPreviewPane->show();
}

// Prints from the kept pages in FOutputs through PrintArchive and not from the PDF, so it serves
// the direct way and the one after a rendering alike. Errors are shown here and do not reach the
// caller, so the other outputs still get their turn.
void TfrmPELXPrint::SendPDFStreamToPrinter()
{
    QString pdfFile = FMainPdfFile;
    // The printer that writes a PDF file needs a file name. The agent is asked only if
    // SetMainPrinter brought none, and an empty answer ends the printing without a message.
    if (FMainPrinter == QLatin1String(PdfFilePrinterName) && pdfFile.isEmpty())
    {
        pdfFile = FHost.AskPdfFileName(GetReportDescription());
        if (pdfFile.isEmpty())
            return;
    }
    try
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!SetUpPrinter(printer, FMainPrinter, QString(), -1, pdfFile))
            throw EPrintOutputError(QStringLiteral("The printer \"%1\" is not installed.").arg(FMainPrinter));
        // The remembered main printer's device settings (tray, duplex,
        // colour); the copies are those of "Number of Copies".
        if (PrinterMemory().HasMainPrinter() && PrinterMemory().MainPrinterName() == FMainPrinter)
        {
            LoadPrinterDeviceSettings(printer, PrinterMemory().MainPrinterSettings());
            // The stored device settings may carry a copy count of their own, and PrintArchive is
            // given the count from the window. Both together would multiply: 2 stored and 3 chosen
            // could come out as 6.
            printer.setCopyCount(1);
        }
        printer.setDocName(GetReportDescription());
        printer.setCreator(ReportCreator());
        // A report with a printer of its own prints there, in a job of its
        // own; its paper and orientation are already its pages' own.
        const auto ownPrinter = [this](const QString& aName) -> std::unique_ptr<QPrinter> {
            QString file;
            if (aName == QLatin1String(PdfFilePrinterName))
            {
                file = FHost.AskPdfFileName(GetReportDescription());
                if (file.isEmpty())
                    return nullptr;
            }
            auto own = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!SetUpPrinter(*own, aName, QString(), -1, file))
                return nullptr;
            own->setDocName(GetReportDescription());
            own->setCreator(ReportCreator());
            return own;
        };
        FOutputs.PrintArchive(printer, FMainPrinter, FCopies->value(), ownPrinter);
    }
    catch (const Exception& e)
    {
        FHost.Ui().ShowError(QStringLiteral("Unable to Print Report"), e.Message());
    }
}

void TfrmPELXPrint::SendPDFStreamToFile()
{
    // The cancel dialog stays on top of other windows and would cover an error message shown from
    // here.
    if (FCancelDialog)
        FCancelDialog->hide();
    QString name = FReportFileName;
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    try
    {
        FOutputs.SavePdfFile(name);
    }
    catch (const Exception& e)
    {
        FHost.Ui().ShowError(QStringLiteral("Unable to Save Report to PDF"), e.Message());
        // Leaves here, so that the note below does not name a file that was not written and
        // nothing tries to open it.
        return;
    }
    FSavedPdf->setText(QStringLiteral("The report was saved as %1").arg(QDir::toNativeSeparators(name)));
    FSavedPdf->setToolTip(name);
    FSavedPdf->show();
    if (!FCalculatorsSupportOpenPDF)
        return;
    switch (AfterCreatePDFAction())
    {
    case acpaOpenFile: FHost.OpenFile(name); break;
    case acpaOpenFolder: FHost.OpenFile(QFileInfo(name).absolutePath()); break;
    default: break;
    }
}

void TfrmPELXPrint::SendPDFStreamToArchive()
{
    TDBAccess* db = FHost.ClientDatabase();
    if (!db)
        return;
    try
    {
        WriteReportArchiveRow(*db, FClientID, FOutputs.Pdf(), FCategoryName, FPrintedNames);
        // Marked only after the row was written. An error skips this line, so a later print or
        // save of the same rendering asks for the archive again.
        FOutputs.MarkArchived(FOutputs.ReportGenIdx());
    }
    catch (const Exception& e)
    {
        FHost.Ui().ShowError(QStringLiteral("Unable to Save Report to Archive"), e.Message());
    }
}

// Adds an entry for each selected report that has a type, to the log of the previews or to that of
// the prints. The ID of the cover goes along with each of them and is empty when no cover is
// printed.
void TfrmPELXPrint::LogReportCounts(bool aPreviewing)
{
    TPELXCalculatorREportCountLog& log = aPreviewing ? FPreviewLog : FPrintLog;
    const QString coverID = FCoverCheck->isChecked() && FCoverReport ? FCoverReport->ReportID() : QString();
    for (TPrintNode* node : FTree.SelectedReports())
        if (!node->ReportType.isEmpty())
            log.Add(node->ReportType, coverID, node->ReportID);
}

void TfrmPELXPrint::SaveReportLog()
{
    // A mere preview and a print without a client leave no entry. The log is written after the
    // outputs were served, so an error is shown but takes nothing back.
    if (PreviewingReport() || FClientID == 0)
        return;
    if (TDBAccess* db = FHost.ClientDatabase())
    {
        try
        {
            WriteReportLog(*db, FClientID, FPrintedTypes);
        }
        catch (const Exception& e)
        {
            FHost.Ui().ShowError(QStringLiteral("Unable to Save Report Log"), e.Message());
        }
    }
}

void TfrmPELXPrint::SavePrintEventLog()
{
    if (FPrintLog.Count() == 0)
        return;
    if (TDBAccess* db = FHost.ClientDatabase())
    {
        try
        {
            WritePrintEventLog(*db, FPrintLog);
        }
        catch (const Exception& e)
        {
            FHost.Ui().ShowError(QStringLiteral("Unable to Save Print Log"), e.Message());
        }
    }
}

void TfrmPELXPrint::ClosePrint()
{
    // Stopped first, since a hover delay still running would bring up a report's picture after the
    // print was closed. A generation under way is only told to stop and ends at its next poll.
    FPreviewIconTimer->stop();
    FPreviewReportID.clear();
    FfrmPreview->Hide();
    CancelPrint();
    SavePrintEventLog();
}

void TfrmPELXPrint::BeginClose()
{
    SavePrintEventLog();
}

// ---------------------------------------------------------------------------

bool PrintReports(TfrmPELXPrint& aWindow, IPELXPrintHost& aHost, TfrmPELXPrintable* aCalculator)
{
    if (!aCalculator)
        return false;
    // Brings up the window for one calculator. The old preview and lists go first, and the host
    // prepares its data before the calculator is asked; if that one refuses, the print is closed
    // and no tree is built. GetReportInfo fills the emptied lists and PrepareDisplay builds the
    // tree from them, so the two cannot change places. AfterPrintPrepared comes last, when the
    // tree is loaded and the window shown.
    aWindow.ResetPreview();
    aWindow.Reports().Clear();
    aHost.PrepareReportData();
    if (!aCalculator->PreparePrint())
    {
        aHost.RequestClose();
        return false;
    }
    aCalculator->GetReportInfo(aWindow.Reports());
    aWindow.PrepareDisplay();
    aCalculator->AfterPrintPrepared();
    return true;
}
