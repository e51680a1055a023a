/*
 * Supplies small concrete pages through which the page base can be exercised without real
 * calculations. Static functions give each class its metadata for registration, while virtual
 * overrides answer or count the calls the base makes. The page orders 10, 20 and 30 let tests
 * check sorting, and the differing answers on docking, visibility and debug status cover both
 * sides of those choices. Expected texts and settings keys in the tests depend on the names,
 * captions and item orders set here.
 */
#pragma once
// Result pages that exist only in the tests of the page base: one on a dock
// site with a side panel and a control of every kind the view settings
// keep, one without docking that answers a note tag of its own, and a
// required debug page.
#include "gap/ui/DBCalcBase.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Its public members let a test set controls directly and read how often a hook or handler ran.
class TfrmTestDockPage : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmTestDockPage(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aCalcs,
                     TdmDBCalcs* aPenCalcs)
        : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aCalcs, aPenCalcs)
    {
        // The object name becomes part of the settings section that holds the panel's state, so it
        // must stay stable.
        Panel = CreateDockPanel(QStringLiteral("dpnlOptions"), QStringLiteral("Options"));
        Panel->setWidget(new QLabel(QStringLiteral("Options"), Panel));

        auto* area = new QWidget(this);
        auto* layout = new QVBoxLayout(area);
        chkShowGrid = new QCheckBox(QStringLiteral("Show grid"), area);
        // Object names are the last part of the stored keys; a control saved without one could not
        // be told from another of its kind.
        chkShowGrid->setObjectName(QStringLiteral("chkShowGrid"));
        seYears = new QSpinBox(area);
        seYears->setObjectName(QStringLiteral("seYears"));
        seYears->setRange(0, 100);
        cbxView = new QComboBox(area);
        cbxView->setObjectName(QStringLiteral("cbxView"));
        // Item order matters to the tests: index 2 is Summary, and index 0 is what loading picks
        // when nothing is selected.
        cbxView->addItems({QStringLiteral("Annual"), QStringLiteral("Monthly"), QStringLiteral("Summary")});
        icbAxis = new TImageComboBox(area);
        icbAxis->setObjectName(QStringLiteral("icbAxis"));
        // The second argument is the value the editor stores and restores, separate from the
        // caption shown.
        icbAxis->AddItem(QStringLiteral("Date"), 0);
        icbAxis->AddItem(QStringLiteral("Ages"), 1);
        icbAxis->AddItem(QStringLiteral("Calendar Year"), 2);
        rbTotals = new QRadioButton(QStringLiteral("Totals"), area);
        rbTotals->setObjectName(QStringLiteral("rbTotals"));
        gbDetail = new QGroupBox(QStringLiteral("Detail"), area);
        gbDetail->setObjectName(QStringLiteral("gbDetail"));
        // Qt checks a group box when it becomes checkable, so its initial state is on and a
        // restored off state is noticeable.
        gbDetail->setCheckable(true);
        for (QWidget* w : std::initializer_list<QWidget*>{chkShowGrid, seYears, cbxView, icbAxis, rbTotals, gbDetail})
            layout->addWidget(w);

        mnuView = new QMenu(this);
        mnuView->setObjectName(QStringLiteral("mnuView"));
        actShowNotes = mnuView->addAction(QStringLiteral("Show Notes"));
        actShowNotes->setCheckable(true);
        mnuView->addSeparator();
        // The submenu makes the stored key a path, mnuView\Columns\Ages, and so covers nested
        // menus.
        QMenu* columns = mnuView->addMenu(QStringLiteral("Columns"));
        actAges = columns->addAction(QStringLiteral("Ages"));
        actAges->setCheckable(true);
        // On from the start, so that a saved off state differs from a new page's.
        actAges->setChecked(true);
        // Belongs to no menu, so it goes into ControlArray by itself and is saved under its own
        // object name.
        actZoom = new QAction(QStringLiteral("Zoom"), this);
        actZoom->setObjectName(QStringLiteral("actZoom"));
        actZoom->setCheckable(true);
        // The handlers are connected only after the controls are filled. Adding the first items to
        // the combo box already changes its index from -1 to 0, which would otherwise count as a
        // change.
        connect(actZoom, &QAction::toggled, this, [this] {
            ++ZoomToggled;
            ZoomToggledWhileLoading = IsLoadingSettings();
        });
        connect(chkShowGrid, &QCheckBox::toggled, this, [this] { ++ChangeHandlerCalls; });
        connect(cbxView, &QComboBox::currentIndexChanged, this, [this] { ++ChangeHandlerCalls; });

        // This order is the order in which settings are written and read. The menu stands for all
        // its checkable actions, so Show Notes and Ages are not listed separately.
        ControlArray() = {chkShowGrid, seYears, cbxView, icbAxis, rbTotals, gbDetail, mnuView, actZoom};
    }
    static int ClassPageOrder() { return 30; }
    static QString ClassDescrip() { return QStringLiteral("A page on a dock site"); }
    static QString ClassPageName() { return QStringLiteral("Results|Dock Page"); }
    // Puts the size's integer value into the name, so that a test can see which size was passed
    // on.
    static QString ImageName(TCalcImageSize aSize) { return QStringLiteral("DOCK_%1").arg(int(aSize)); }
    static TGapPageType ClassPageType() { return gptRetireYears; }
    static QString CalcReportPageName() { return QStringLiteral("DockPageReport"); }

    // Turns on the dock site in which the panel made by the constructor is shown.
    bool UsesDockSite() override { return true; }
    void PreparePrint() override { ++PrepareCalls; }
    void BeforePrint(QObject*, const TPELXReportInfoProc&) override { ++BeforePrintCalls; }
    bool GetReportGraphic(TPELXReportGraphic& aRG) override
    {
        ++GraphicCalls;
        return true;
    }
    // Counts before passing the value on, so each call is seen, also one that leaves the state as
    // it was.
    void SetDirty(bool aValue) override
    {
        ++DirtySetterCalls;
        TfrmDBCalcBaseFrame::SetDirty(aValue);
    }

    TDockPanel* Panel = nullptr;
    QCheckBox* chkShowGrid = nullptr;
    QSpinBox* seYears = nullptr;
    QComboBox* cbxView = nullptr;
    TImageComboBox* icbAxis = nullptr;
    QRadioButton* rbTotals = nullptr;
    QGroupBox* gbDetail = nullptr;
    QMenu* mnuView = nullptr;
    QAction* actShowNotes = nullptr;
    QAction* actAges = nullptr;
    QAction* actZoom = nullptr;
    int ZoomToggled = 0;
    // Holds the loading state at the latest toggle only; an earlier toggle's state is overwritten.
    bool ZoomToggledWhileLoading = false;
    // Shared by the check box and the combo box, and expected to stay 0 while settings are loaded.
    int ChangeHandlerCalls = 0;
    int PrepareCalls = 0;
    int BeforePrintCalls = 0;
    int GraphicCalls = 0;
    int DirtySetterCalls = 0;
};

// Does not override UsesDockSite, so it shows the base's plain area. It inherits the base's
// constructors because it has no controls of its own.
class TfrmTestNotesPage : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    using TfrmDBCalcBaseFrame::TfrmDBCalcBaseFrame;
    static int ClassPageOrder() { return 10; }
    static QString ClassDescrip() { return QStringLiteral("A page with notes"); }
    static QString ClassPageName() { return QStringLiteral("Notes Page"); }
    static QString ImageName(TCalcImageSize) { return QStringLiteral("NOTES"); }
    static TGapPageType ClassPageType() { return gptSolutions; }
    static QString CalcReportPageName() { return QStringLiteral("NotesReport"); }
    // Shown only for the client.
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState, TRetireCalcs*) { return aCS == csClient; }

    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
    // Its own tag first, the base's for the others.
    void ProcessTextTags(TRetirePersonBase& aPerson, const QString& aTag, QString& aText,
                         TVariableParameters& aParams) override
    {
        // Ignores case, so a note may write the tag as %solution%. The base is not asked about
        // this tag.
        if (aTag.compare(QStringLiteral("Solution"), Qt::CaseInsensitive) == 0)
            aText = QStringLiteral("increase savings");
        else
            TfrmDBCalcBaseFrame::ProcessTextTags(aPerson, aTag, aText, aParams);
    }
};

// Being both required and a debug page, it is left out of the normal tabs and leads them in debug
// mode, whatever its order of 20 says.
class TfrmTestDebugPage : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    using TfrmDBCalcBaseFrame::TfrmDBCalcBaseFrame;
    static int ClassPageOrder() { return 20; }
    static QString ClassDescrip() { return QStringLiteral("Debug values"); }
    static QString ClassPageName() { return QStringLiteral("Debug|Values"); }
    static QString ImageName(TCalcImageSize) { return QStringLiteral("DEBUG"); }
    static TGapPageType ClassPageType() { return gptDebugMonthlyValues; }
    static QString CalcReportPageName() { return QStringLiteral("DebugReport"); }
    static bool ClassRequired() { return true; }
    static bool ClassDebugPage() { return true; }

    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
};
