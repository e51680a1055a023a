/*
 * Shows a client's other accounts as a pane of collapsible groups, one per registered editor kind,
 * beside the one editor or side fund being worked on. A group's list reports clicks, additions,
 * renames and deletions to the kind's editor, which is mostly created on first need, and the
 * editor's signals refresh the list and caption in return. The load counter and the allow-updating
 * flag keep programmatic changes from being taken for the user's. LoadAccounts fills the case; the
 * first ActivatePage then builds the groups from it, so the accounts should be loaded by then.
 */
#include "gap/ui/input/OtherAccountsFrame.h"

#include "core/Config.h"
#include "core/IUi.h"
#include "core/types/IniFiles.h"
#include "core/ui/LayoutLAF.h"
#include "gap/RetireActListRows.h"
#include "gap/ui/input/BaseCFE.h"
#include "gap/ui/input/PenCashFlowSavings.h"
#include "gap/ui/input/QGSideFund.h"
#include "gap/ui/input/RetireActList.h"
#include "gap/ui/input/RetireKnownCashFlows.h"
#include "gap/ui/input/RetireLumpSum.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString OrderSection = QString::fromLatin1(OtherAccountsOrderSection);
// Marks a drag as one of this pane's groups; the payload is the group's object name, which the
// drop looks up again.
const QString GroupMime = u"application/x-pelx-account-kind"_s;
// Pixels at 96 dpi, as is the height below; both are scaled by the logical dpi where they are
// used.
constexpr int PaneWidth = 300;
constexpr int ListGroupHeight = 175;

// The hourglass while a handler runs.
using TBusy = TUiBusy;

// The account list of a kind as the frame's part.
class TActListPart : public IOtherActsList
{
public:
    // Each list callback is passed on by a lambda that looks up the part's own callback when it
    // fires, so the frame can set its handlers after construction. A handler that is not set is
    // skipped.
    TActListPart(QWidget* aOwner, TEditorActs& aActs, const QString& aName)
        : FList(new TframeRetireActList(aOwner, aActs))
    {
        FList->setObjectName(aName);
        FList->OnAddAccount = [this] {
            if (OnAddAccount)
                OnAddAccount();
        };
        FList->OnDeleteAccount = [this] {
            if (OnDeleteAccount)
                OnDeleteAccount();
        };
        FList->OnFocusedAccountChanged = [this] {
            if (OnFocusedAccountChanged)
                OnFocusedAccountChanged();
        };
        // Without a handler the answer is false, so the list is not told that the rename took
        // place.
        FList->OnRenameAccount = [this](int aActID, const QString& aName) {
            return OnRenameAccount && OnRenameAccount(aActID, aName);
        };
        FList->OnActivate = [this] {
            if (OnActivate)
                OnActivate();
        };
        // A click on the list shows its editor, also while the list has the
        // focus already.
        QObject::connect(FList->Grid(), &QAbstractItemView::clicked, FList, [this] {
            if (OnActivate)
                OnActivate();
        });
    }
    // The list goes before the kind's accounts it shows.
    ~TActListPart() override { delete FList.data(); }

    QWidget* Widget() override { return FList; }
    int LoadAccounts(int aFocusedActID) override { return FList->LoadAccounts(aFocusedActID); }
    void UpdateFooter() override { FList->UpdateFooter(); }
    void RenameAccount(int aActID, const QString& aName) override { FList->RenameAccount(aActID, aName); }
    int FocusedActID() const override { return FList->FocusedActID(); }
    bool HasData() const override { return FList->HasData(); }
    void LoadConfig(TMemIniFile& aIni) override { FList->LoadConfig(aIni); }
    void SaveConfig(TMemIniFile& aIni) override { FList->SaveConfig(aIni); }

private:
    // The list is also a child widget of its group, so Qt may delete it first, as when
    // InitControls deletes the groups. The pointer is then null and the destructor's delete does
    // nothing.
    QPointer<TframeRetireActList> FList;
};

// The side fund frame as the frame's part.
class TSideFundPart : public IOtherActsSideFund
{
public:
    TSideFundPart(QWidget* aOwner, TRetireCalcs& aCalcs, TdmFedPenData& aData)
        : FFrame(new TframeQGSideFund(aOwner, aData, aCalcs))
    {
        // With the frame as context the connection ends with it, so the captured part is not
        // called through a frame already gone.
        QObject::connect(FFrame, &TframeQGSideFund::DataChanged, FFrame, [this] {
            if (OnDataChanged)
                OnDataChanged();
        });
    }
    ~TSideFundPart() override { delete FFrame.data(); }

    QWidget* Widget() override { return FFrame; }
    void LoadData() override { FFrame->LoadData(); }
    void UpdateControls() override { FFrame->UpdateControls(); }
    void BeginUpdate() override { FFrame->BeginUpdate(); }
    void EndUpdate() override { FFrame->EndUpdate(); }
    void AssignFromEditors() override { FFrame->AssignFromEditors(); }
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                         const QString& aActUniqueName) override
    {
        FFrame->AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
    }

private:
    QPointer<TframeQGSideFund> FFrame;
};

}   // namespace

// Built on the first call, so registration does not depend on the order in which static objects
// are set up.
TOtherActsParts& OtherActsParts()
{
    static TOtherActsParts parts;
    return parts;
}

// Has to run before a frame using these parts is constructed: the frame's constructor tests
// CreateSideFund, and CreateActLists later tests CreateList and walks the registered kinds.
void RegisterOtherActEditors()
{
    RegisterSavingsEditor();
    RegCashFlowEditor(&TframeRetireKnownCashFlows::Class());
    RegCashFlowEditor(&TframeRetireLumpSum::Class());
    OtherActsParts().CreateList = [](QWidget* aOwner, TEditorActs& aActs, const QString& aName) {
        return std::unique_ptr<IOtherActsList>(std::make_unique<TActListPart>(aOwner, aActs, aName));
    };
    OtherActsParts().CreateSideFund = [](QWidget* aOwner, TRetireCalcs& aCalcs, TdmFedPenData& aData) {
        return std::unique_ptr<IOtherActsSideFund>(std::make_unique<TSideFundPart>(aOwner, aCalcs, aData));
    };
}

// ---------------------------------------------------------------- TActTypeControls

TActTypeControls::TActTypeControls(TframeBaseCFEClass aEditorClass, TframeBaseCFE* aEditor, TNavPaneGroup* aGroup,
                                   std::unique_ptr<IOtherActsList> aList, std::unique_ptr<TEditorActs> aActs)
    : FEditor(aEditor), FActs(std::move(aActs)), FList(std::move(aList)), FGroup(aGroup), FEditorClass(aEditorClass)
{}

TActTypeControls::~TActTypeControls() = default;

// Takes ownership of the list and the accounts adapter. The returned pointer stays valid as more
// kinds are added, because the vector holds unique pointers and only those move; WireList's
// lambdas depend on this.
TActTypeControls* TActTypeControlsList::Add(TframeBaseCFEClass aEditorClass, TframeBaseCFE* aEditor,
                                            TNavPaneGroup* aGroup, std::unique_ptr<IOtherActsList> aList,
                                            std::unique_ptr<TEditorActs> aActs)
{
    FItems.push_back(
        std::make_unique<TActTypeControls>(aEditorClass, aEditor, aGroup, std::move(aList), std::move(aActs)));
    return FItems.back().get();
}

// Null when no kind has this editor. Pass a real editor: a null argument would match the first
// kind whose editor is not created yet.
TActTypeControls* TActTypeControlsList::ByEditor(const TframeBaseCFE* aEditor) const
{
    for (const auto& item : FItems)
        if (item->Editor() == aEditor)
            return item.get();
    return nullptr;
}

TActTypeControls* TActTypeControlsList::ByEditorClass(TframeBaseCFEClass aClass) const
{
    const int index = IndexOfEditorClass(aClass);
    return index >= 0 ? Items(index) : nullptr;
}

// Kinds with a layout list of their own are stored with a null list, so a null argument would find
// one of those.
TActTypeControls* TActTypeControlsList::ByList(const IOtherActsList* aList) const
{
    for (const auto& item : FItems)
        if (item->List() == aList)
            return item.get();
    return nullptr;
}

// Also tells the kinds' groups from the side fund's: the latter has no entry here, so the result
// is null and it can be neither dragged nor saved in the order.
TActTypeControls* TActTypeControlsList::ByNavBarGroup(const TNavPaneGroup* aGroup) const
{
    for (const auto& item : FItems)
        if (item->Group() == aGroup)
            return item.get();
    return nullptr;
}

// Compares class pointers, not names; -1 when the kind has no entry.
int TActTypeControlsList::IndexOfEditorClass(TframeBaseCFEClass aClass) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->EditorClass() == aClass)
            return i;
    return -1;
}

// ---------------------------------------------------------------- TNavPaneGroup

TNavPaneGroup::TNavPaneGroup(const QString& aName, const QString& aCaption, QWidget* aParent)
    : QWidget(aParent), FCaption(new QToolButton(this)), FBody(new QWidget(this)), FBodyLayout(new QVBoxLayout(FBody))
{
    // The name doubles as the drag payload, so it must be unique within the pane.
    setObjectName(aName);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    FCaption->setObjectName(aName + u"Caption"_s);
    FCaption->setText(aCaption);
    FCaption->setCheckable(true);
    FCaption->setChecked(true);
    FCaption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FCaption->setArrowType(Qt::DownArrow);
    FCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FCaption->setAutoRaise(false);
    QFont font = FCaption->font();
    font.setBold(true);
    FCaption->setFont(font);
    // The filter sees the caption's mouse events before the button does, which lets one button
    // both fold the group and start a drag.
    FCaption->installEventFilter(this);
    box->addWidget(FCaption);
    FBodyLayout->setContentsMargins(2, 2, 2, 2);
    box->addWidget(FBody);
    // The button's checked state is the only record of whether the group is open; the arrow and
    // the body follow it. Activated goes out on opening, not on closing.
    connect(FCaption, &QToolButton::toggled, this, [this](bool aOn) {
        FCaption->setArrowType(aOn ? Qt::DownArrow : Qt::RightArrow);
        FBody->setVisible(aOn);
        if (aOn)
            emit Activated(this);
    });
}

QString TNavPaneGroup::Caption() const
{
    return FCaption->text();
}

void TNavPaneGroup::SetCaption(const QString& aCaption)
{
    FCaption->setText(aCaption);
}

bool TNavPaneGroup::Expanded() const
{
    return FCaption->isChecked();
}

// Toggled fires only when the checked state changes, so the body's visibility is set here as well
// to match in the other case.
void TNavPaneGroup::SetExpanded(bool aValue)
{
    FCaption->setChecked(aValue);
    FBody->setVisible(aValue);
}

// Hides the caption alone. The body stays, so a group without a caption cannot be folded by the
// user.
void TNavPaneGroup::SetShowCaption(bool aShow)
{
    FCaption->setVisible(aShow);
}

// Adding the widget to the body's layout makes it a child of the body, so deleting the group
// deletes the content too.
void TNavPaneGroup::SetContent(QWidget* aContent)
{
    FContent = aContent;
    FBodyLayout->addWidget(aContent);
}

// Turns a press followed by enough movement into a drag. CaptionPressed goes out first, so the
// pane has decided whether the group may move before DragStarted can arrive. With a start distance
// of 10, a move by (6, 4) adds up to 10 and starts the drag; (5, 4) gives 9 and does not.
bool TNavPaneGroup::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FCaption)
    {
        if (aEvent->type() == QEvent::MouseButtonPress)
        {
            FPressed = static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton;
            FPressPos = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
            emit CaptionPressed(this);
        }
        else if (aEvent->type() == QEvent::MouseMove && FPressed &&
                 (static_cast<QMouseEvent*>(aEvent)->position().toPoint() - FPressPos).manhattanLength() >=
                     QApplication::startDragDistance())
        {
            // Reset before the signal: the drag runs its own event loop and takes the mouse
            // release, so a press left standing would start another drag on the next move.
            FPressed = false;
            emit DragStarted(this);
            return true;
        }
        else if (aEvent->type() == QEvent::MouseButtonRelease)
            FPressed = false;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- TframeOtherActs

TframeOtherActs::TframeOtherActs(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData, bool aAdvanced,
                                 TMemIniFile* aSettings, const TOtherActsParts& aParts)
    : TPELXBaseForm(aOwner, u"frameOtherActs"_s), FRetireCalcs(aRetireCalcs), FdmGapData(aPenData),
      FAdvanced(aAdvanced), FSettings(aSettings), FParts(aParts), FActCtrls(std::make_unique<TActTypeControlsList>())
{
    // A child of the window's tab, not a window of its own.
    setWindowFlags(Qt::Widget);
    // Stays raised beyond the constructor; AfterCreate takes it back.
    ++FLoading;
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    splActTypes = new QSplitter(Qt::Horizontal, this);
    splActTypes->setObjectName(u"splActTypes"_s);
    splActTypes->setChildrenCollapsible(false);
    box->addWidget(splActTypes);

    pnlActTypes = new QWidget;
    pnlActTypes->setObjectName(u"pnlActTypes"_s);
    auto* left = new QVBoxLayout(pnlActTypes);
    left->setContentsMargins(4, 4, 4, 4);
    auto* head = new QHBoxLayout;
    lblActTypes = new QLabel(u"Account Types"_s);
    lblActTypes->setObjectName(u"lblActTypes"_s);
    QFont font = lblActTypes->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    lblActTypes->setFont(font);
    head->addWidget(lblActTypes, 1);
    btnConfig = new QToolButton;
    btnConfig->setObjectName(u"btnConfig"_s);
    LoadGlyphFromResource(btnConfig, u"CONFIG_24"_s);
    // The pane has one view only: no views to choose between.
    btnConfig->setVisible(false);
    head->addWidget(btnConfig);
    left->addLayout(head);
    scrNavBar = new QScrollArea;
    scrNavBar->setObjectName(u"scrNavBar"_s);
    scrNavBar->setWidgetResizable(true);
    scrNavBar->setFrameShape(QFrame::NoFrame);
    nbActTypes = new QWidget;
    nbActTypes->setObjectName(u"nbActTypes"_s);
    nbActTypes->setAcceptDrops(true);
    // Drops on the pane are handled in this frame's eventFilter.
    nbActTypes->installEventFilter(this);
    FNavLayout = new QVBoxLayout(nbActTypes);
    FNavLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last layout item and keeps the groups at the top; CreateActLists
    // inserts in front of it.
    FNavLayout->addStretch(1);
    scrNavBar->setWidget(nbActTypes);
    left->addWidget(scrNavBar, 1);
    splActTypes->addWidget(pnlActTypes);

    pnlEditors = new QWidget;
    pnlEditors->setObjectName(u"pnlEditors"_s);
    FEditorsLayout = new QVBoxLayout(pnlEditors);
    FEditorsLayout->setContentsMargins(0, 0, 0, 0);
    splActTypes->addWidget(pnlEditors);
    splActTypes->setStretchFactor(1, 1);
    // At 96 dpi this gives 300 pixels, at 144 dpi 450; the pane can then be dragged between 225
    // and 450.
    const int paneWidth = static_cast<int>(PaneWidth * logicalDpiX() / 96.0);
    pnlActTypes->setMinimumWidth(paneWidth / 2);
    pnlActTypes->setMaximumWidth(paneWidth);
    // The frame may still be narrow here. With a pane of 300, a width of 640 leaves 340 for the
    // editors, while a width of 400 would leave 100 and is raised to 300.
    splActTypes->setSizes({paneWidth, std::max(width() - paneWidth, paneWidth)});

    // Only basic mode has a side fund. From here on a null FframeSideFund stands for its absence,
    // and the methods below test for that.
    if (!FAdvanced && FParts.CreateSideFund)
    {
        FframeSideFund = FParts.CreateSideFund(pnlEditors, FRetireCalcs, FdmGapData);
        FEditorsLayout->addWidget(FframeSideFund->Widget());
        FframeSideFund->Widget()->setVisible(false);
        FframeSideFund->OnDataChanged = [this] { emit RetireActChanged(this); };
    }
    setProperty("HelpContext", FAdvanced ? 48500 : 1131);
    // Comes last because it needs the pane's layout and has to know whether there is a side fund.
    InitControls();
}

// The order is written before FActCtrls is cleared, since ShownOrder looks each group up there and
// would return an empty list afterwards.
TframeOtherActs::~TframeOtherActs()
{
    // The agent's order of the kinds, only when the pane was ever built and
    // it differs from the registry's.
    if (FActListsCreated)
        if (TMemIniFile* ini = Settings())
        {
            // Compared with the page order, not with the registry as the
            // stored order sorted it: an order the agent kept stays stored.
            TframeBaseCFEClasses pageOrder = GetCashFlowEditorClasses();
            // Sorts the local copy, so the registry's own order is left alone.
            pageOrder.DefaultSort();
            WriteOtherAccountsOrder(*ini, ShownOrder(), pageOrder.Names());
        }
    // The editors and lists go before the case they show.
    FActCtrls->Clear();
}

void TframeOtherActs::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    // The test keeps the counter from going below zero, where the checks for a positive or zero
    // value would no longer hold.
    if (FLoading > 0)
        --FLoading;
}

// Settings given to the constructor win over the application's file. The result can be null, and
// the callers test for it.
TMemIniFile* TframeOtherActs::Settings() const
{
    return FSettings ? FSettings : GetConfig()->INIFile();
}

// Puts the pane back to its unbuilt state: the kinds' groups go and only the side fund's is made
// anew. The next ActivatePage builds the rest.
void TframeOtherActs::InitControls()
{
    ++FLoading;
    // Groups() returns a separate vector, so deleting a group, which also takes it out of the
    // layout, does not disturb the loop.
    for (TNavPaneGroup* group : Groups())
        delete group;
    // Must not outlive the entries of FActCtrls, which are cleared below.
    FActiveEditor = nullptr;
    FSideFundGroup = nullptr;
    if (FframeSideFund)
    {
        FSideFundGroup = new TNavPaneGroup(u"nbgSideFund"_s, u"Side Fund"_s, nbActTypes);
        FSideFundGroup->SetShowCaption(false);
        auto* item = new QToolButton;
        item->setObjectName(u"nbiSideFund"_s);
        item->setText(u"Side Fund"_s);
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        LoadGlyphFromResource(item, u"PIGGY_BANK_32"_s);
        item->setIconSize(QSize(32, 32));
        connect(item, &QToolButton::clicked, this, &TframeOtherActs::ShowSideFund);
        FSideFundGroup->SetContent(item);
        // Position 0 is what MoveGroup counts on when it skips one place for this group.
        FNavLayout->insertWidget(0, FSideFundGroup);
    }
    FActCtrls->Clear();
    FActListsCreated = false;
    --FLoading;
}

// Reads the layout from top to bottom, so the result is the order on screen, including any moves
// by dragging. The stretch has no widget and drops out at the cast.
std::vector<TNavPaneGroup*> TframeOtherActs::Groups() const
{
    std::vector<TNavPaneGroup*> groups;
    for (int i = 0; i < FNavLayout->count(); ++i)
        if (auto* group = qobject_cast<TNavPaneGroup*>(FNavLayout->itemAt(i)->widget()))
            groups.push_back(group);
    return groups;
}

QStringList TframeOtherActs::ShownOrder() const
{
    QStringList names;
    for (TNavPaneGroup* group : Groups())
        if (TActTypeControls* ctrls = FActCtrls->ByNavBarGroup(group))
            names << ctrls->EditorClass()->ClassName;
    return names;
}

bool TframeOtherActs::CanDragGroup(const TNavPaneGroup* aGroup) const
{
    return aGroup && FActCtrls->ByNavBarGroup(aGroup) != nullptr;
}

// The index counts the kinds only, without the side fund. With a side fund and 4 kinds, index 9 is
// clamped to 3 and becomes layout position 4, the last place before the stretch. CanDragGroup has
// made sure that there is at least one kind, so the clamp's range is valid.
bool TframeOtherActs::MoveGroup(TNavPaneGroup* aGroup, int aIndex)
{
    if (!CanDragGroup(aGroup))
        return false;
    // The side fund's group stays on top.
    const int first = FSideFundGroup ? 1 : 0;
    const int kinds = FActCtrls->Count();
    const int target = first + std::clamp(aIndex, 0, kinds - 1);
    FNavLayout->removeWidget(aGroup);
    FNavLayout->insertWidget(target, aGroup);
    return true;
}

bool TframeOtherActs::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == nbActTypes)
    {
        if (aEvent->type() == QEvent::DragEnter || aEvent->type() == QEvent::DragMove)
        {
            // The enter and move events derive from QDropEvent, so one cast serves both.
            auto* drag = static_cast<QDropEvent*>(aEvent);
            if (FCanDragNavBarGroup && drag->mimeData()->hasFormat(GroupMime))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (aEvent->type() == QEvent::Drop)
        {
            auto* drop = static_cast<QDropEvent*>(aEvent);
            const QString name = QString::fromUtf8(drop->mimeData()->data(GroupMime));
            // A name that matches no group gives null, which MoveGroup refuses.
            auto* moved = nbActTypes->findChild<TNavPaneGroup*>(name);
            // The group the drop lands on gives the place.
            int index = FActCtrls->Count() - 1;
            // Counts draggable groups only, to match MoveGroup's index. With three groups of
            // height 100 from the top, a drop at y 150 passes the first and gives 1; a drop below
            // them all keeps the preset 2.
            int k = 0;
            for (TNavPaneGroup* group : Groups())
                if (CanDragGroup(group))
                {
                    if (drop->position().y() < group->geometry().bottom())
                    {
                        index = k;
                        break;
                    }
                    ++k;
                }
            MoveGroup(moved, index);
            drop->acceptProposedAction();
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

// Calls may be nested, each with its own EndUpdate. While the counter is up, clicks and focus
// changes in the lists and the opening of groups have no effect here.
void TframeOtherActs::BeginUpdate()
{
    ++FLoading;
    if (FframeSideFund)
        FframeSideFund->BeginUpdate();
}

void TframeOtherActs::EndUpdate()
{
    if (FframeSideFund)
        FframeSideFund->EndUpdate();
    if (FLoading > 0)
        --FLoading;
}

void TframeOtherActs::LoadAccounts()
{
    if (FframeSideFund)
        FframeSideFund->LoadData();
    // The case's lists hold the client's accounts only: the previous
    // client's go first.
    TframeBaseCFEClasses& classes = GetCashFlowEditorClasses();
    for (int i = 0; i < classes.Count(); ++i)
    {
        // The adapter lives for this statement only. What it empties is the kind's accounts in the
        // case, which the next line fills again.
        classes.Items(i)->EditorActs(FRetireCalcs)->Clear();
        classes.Items(i)->LoadAccounts(FdmGapData, FRetireCalcs);
    }
}

void TframeOtherActs::CreateActLists()
{
    TTraceMethod trace(u"CreateActLists"_s);
    TBusy busy;
    // Holds back painting until every group is in place.
    setUpdatesEnabled(false);
    ++FLoading;
    TframeBaseCFEClasses& classes = GetCashFlowEditorClasses();
    // Sorts the shared registry itself, not a copy, so a stored order applied next also changes
    // the order in which other users of the registry see the kinds.
    classes.DefaultSort();
    if (TMemIniFile* ini = Settings(); ini && ini->SectionExists(OrderSection))
        classes.CustomSort(ReadOtherAccountsOrder(*ini));
    for (int i = 0; i < classes.Count(); ++i)
    {
        TframeBaseCFEClass kind = classes.Items(i);
        auto* group = new TNavPaneGroup(u"nbg"_s + kind->ClassName, kind->Caption, nbActTypes);
        // One before the end, in front of the stretch.
        FNavLayout->insertWidget(FNavLayout->count() - 1, group);
        connect(group, &TNavPaneGroup::CaptionPressed, this,
                [this](TNavPaneGroup* aGroup) { FCanDragNavBarGroup = CanDragGroup(aGroup); });
        connect(group, &TNavPaneGroup::DragStarted, this, [this](TNavPaneGroup* aGroup) {
            if (!FCanDragNavBarGroup)
                return;
            // Qt disposes of the drag, and the drag owns the mime data. The call to exec returns
            // once the drag is over; the move itself is done by the drop branch of eventFilter.
            auto* drag = new QDrag(aGroup);
            auto* mime = new QMimeData;
            mime->setData(GroupMime, aGroup->objectName().toUtf8());
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
        });
        connect(group, &TNavPaneGroup::Activated, this, &TframeOtherActs::PaneGroupActivated);
        // Such a kind has its list inside the editor, so the editor is created at once, and the
        // entry has neither list nor accounts adapter.
        if (kind->ListType == altLayoutCtrl)
        {
            TActTypeControls* ctrls = FActCtrls->Add(kind, nullptr, group, nullptr, nullptr);
            TframeBaseCFE* editor = CreateEditor(kind);
            ctrls->SetEditor(editor);
            if (editor->GetLayoutList())
                group->SetContent(editor->GetLayoutList());
            continue;
        }
        std::unique_ptr<TEditorActs> acts = kind->EditorActs(FRetireCalcs);
        // The list keeps to the adapter passed by reference. Moving the unique pointer below
        // leaves the object where it is, so the reference stays good.
        std::unique_ptr<IOtherActsList> list =
            FParts.CreateList ? FParts.CreateList(group, *acts, u"actlist"_s + kind->ClassName) : nullptr;
        // Both values are read before acts is moved away, after which it is null.
        const bool footer = acts->GetHasFooter();
        const bool any = acts->Count() > 0;
        TActTypeControls* ctrls = FActCtrls->Add(kind, nullptr, group, std::move(list), std::move(acts));
        if (IOtherActsList* kindList = ctrls->List())
        {
            kindList->Widget()->setMinimumHeight(static_cast<int>(ListGroupHeight * logicalDpiY() / 96.0));
            group->SetContent(kindList->Widget());
            // Wired before the first load, but the handlers for activation and focus return at
            // once while FLoading is up, so no editor is created for it.
            WireList(*ctrls);
            if (TMemIniFile* ini = Settings())
                kindList->LoadConfig(*ini);
            kindList->LoadAccounts(-1);
            if (footer)
                kindList->UpdateFooter();
        }
        // Kinds without accounts start folded.
        group->SetExpanded(any);
        UpdateGroupCaption(*ctrls);
    }
    // Until this is set CheckActiveEditor does not change the active editor.
    FActListsCreated = true;
    --FLoading;
    setUpdatesEnabled(true);
}

// Creates the editor hidden and connects it to its kind's list and group. The handlers find the
// kind through ByEditor, so they do nothing for the list until the caller has stored the editor
// with SetEditor.
TframeBaseCFE* TframeOtherActs::CreateEditor(TframeBaseCFEClass aClass)
{
    TframeBaseCFE* editor =
        aClass->Create(pnlEditors, FRetireCalcs, FdmGapData, FAdvanced ? aemAdvanced : aemBasic);
    editor->setVisible(false);
    FEditorsLayout->addWidget(editor);
    // An editor created late has missed the earlier SetAllowUpdating and SetInputMode calls, so it
    // gets the values the frame has kept.
    editor->SetAllowUpdating(FAllowUpdating);
    editor->SetInputMode(FInputMode);
    connect(editor, &TframeBaseCFE::Changed, this, [this](QObject* aSender) {
        TActTypeControls* ctrls = FActCtrls->ByEditor(static_cast<TframeBaseCFE*>(aSender));
        if (ctrls && ctrls->List())
            ctrls->List()->UpdateFooter();
    });
    connect(editor, &TframeBaseCFE::AccountListChanged, this, [this](QObject* aSender, int aActID) {
        TActTypeControls* ctrls = FActCtrls->ByEditor(static_cast<TframeBaseCFE*>(aSender));
        if (ctrls && ctrls->List())
        {
            // The list returns the account it focuses after reloading, which need not be the one
            // asked for. A negative result becomes 0, the id used here for no account.
            const int focused = ctrls->List()->LoadAccounts(aActID);
            UpdateGroupCaption(*ctrls);
            ctrls->Group()->SetExpanded(ctrls->Acts()->Count() > 0);
            // The editor follows the account the list focuses now.
            if (ctrls->Editor() == FActiveEditor && FActiveEditor->AccountID() != std::max(focused, 0))
                FActiveEditor->LoadAccount(std::max(focused, 0));
        }
        emit ActListChanged(this);
    });
    connect(editor, &TframeBaseCFE::ActRenamed, this, [this](QObject* aSender) {
        auto* source = static_cast<TframeBaseCFE*>(aSender);
        TActTypeControls* ctrls = FActCtrls->ByEditor(source);
        if (ctrls && ctrls->List())
            ctrls->List()->RenameAccount(source->AccountID(), source->AccountName());
    });
    connect(editor, &TframeBaseCFE::EditSetup, this,
            [this](QObject*, const QString& aName, const QString& aDetails) { emit EditSetup(this, aName, aDetails); });
    // These kinds have no list for WireList to connect, so the editor's own click signal brings it
    // to the front.
    if (aClass->ListType == altLayoutCtrl)
        connect(editor, &TframeBaseCFE::ActClicked, this, [this](QObject* aSender) {
            if (FAllowUpdating)
                CheckActiveEditor(static_cast<TframeBaseCFE*>(aSender));
        });
    // The construction's loading state ends now rather than on the event
    // loop's next turn: the editor is about to show an account.
    editor->AfterCreate();
    return editor;
}

// Editors of list kinds are created here on first use, so a kind nobody opens costs no editor.
TframeBaseCFE* TframeOtherActs::GetListEditor(TActTypeControls& aCtrls)
{
    if (!aCtrls.Editor())
        aCtrls.SetEditor(CreateEditor(aCtrls.EditorClass()));
    return aCtrls.Editor();
}

// The lambdas keep a pointer to the kind's entry, which stays put in FActCtrls. They fetch the
// editor on each call because it may not exist yet.
void TframeOtherActs::WireList(TActTypeControls& aCtrls)
{
    IOtherActsList* list = aCtrls.List();
    TActTypeControls* ctrls = &aCtrls;
    list->OnAddAccount = [this, ctrls] {
        TBusy busy;
        TframeBaseCFE* editor = GetListEditor(*ctrls);
        // The editor is brought to the front first, so the new account is entered in a visible
        // editor.
        CheckActiveEditor(editor);
        editor->AddAccount();
        UpdateControls();
    };
    list->OnDeleteAccount = [this, ctrls] {
        TframeBaseCFE* editor = GetListEditor(*ctrls);
        // Deleting does not bring the editor to the front; the list is refreshed through the
        // editor's AccountListChanged.
        editor->DeleteAccount(ctrls->List()->FocusedActID());
        UpdateControls();
    };
    list->OnRenameAccount = [this, ctrls](int aActID, const QString& aName) {
        TframeBaseCFE* editor = GetListEditor(*ctrls);
        CheckActiveEditor(editor);
        // The editor decides whether the new name is accepted, and its answer goes back to the
        // list.
        return editor->RenameAccount(aActID, aName);
    };
    list->OnActivate = [this, ctrls] {
        if (FAllowUpdating && FLoading == 0)
            CheckActiveEditor(GetListEditor(*ctrls));
    };
    list->OnFocusedAccountChanged = [this, ctrls] {
        // Not for the lists' first loads while the pane is built.
        if (!FAllowUpdating || FLoading > 0)
            return;
        TBusy busy;
        TframeBaseCFE* editor = GetListEditor(*ctrls);
        // An empty list only blanks its editor and does not take the place of the one being shown.
        if (ctrls->List()->HasData())
            CheckActiveEditor(editor);
        else
            editor->LoadAccount(0);
    };
}

// Three accounts add " (3)" to the kind's caption, none add " (None)". Kinds of another list type,
// or without an adapter, keep their caption as it is.
void TframeOtherActs::UpdateGroupCaption(TActTypeControls& aCtrls)
{
    if (aCtrls.EditorClass()->ListType != altStandard || !aCtrls.Acts())
        return;
    const int count = aCtrls.Acts()->Count();
    aCtrls.Group()->SetCaption(
        u"%1 (%2)"_s.arg(aCtrls.EditorClass()->Caption, count ? QString::number(count) : u"None"_s));
}

void TframeOtherActs::PaneGroupActivated(TNavPaneGroup* aGroup)
{
    if (FLoading > 0)
        return;
    // Only the side fund's group carries a meaning of its own.
    if (aGroup == FSideFundGroup)
        ShowSideFund();
}

// Makes aEditor the visible one, hides the side fund and brings the editor to the account its list
// focuses. Called with the editor already active, it still does the last two steps, so a click in
// the list always leads back from the side fund.
void TframeOtherActs::CheckActiveEditor(TframeBaseCFE* aEditor)
{
    TBusy busy;
    setUpdatesEnabled(false);
    if (FframeSideFund && FframeSideFund->Widget()->isVisible())
        FframeSideFund->Widget()->setVisible(false);
    if (aEditor != FActiveEditor && FActListsCreated)
    {
        if (FActiveEditor)
            FActiveEditor->setVisible(false);
        FActiveEditor = aEditor;
    }
    if (FActiveEditor)
    {
        FActiveEditor->setVisible(true);
        TActTypeControls* ctrls = FActCtrls->ByEditor(FActiveEditor);
        // With account 7 focused and 5 in the editor, 7 is loaded; when both agree the editor is
        // not reloaded. A negative focus loads 0.
        if (ctrls && ctrls->List() && ctrls->List()->FocusedActID() != FActiveEditor->AccountID())
            FActiveEditor->LoadAccount(std::max(ctrls->List()->FocusedActID(), 0));
        FActiveEditor->UpdateControls();
    }
    // Painting resumes on the next turn of the event loop, so hiding, showing and loading appear
    // as one change. With the frame as context the call is dropped if the frame is gone by then.
    QTimer::singleShot(0, this, [this] { setUpdatesEnabled(true); });
}

void TframeOtherActs::ShowSideFund()
{
    if (!FframeSideFund)
        return;
    if (FActiveEditor)
        FActiveEditor->setVisible(false);
    // Null while the side fund shows; in basic mode ActivatePage and SetAllowUpdating take it as
    // the sign to show the side fund.
    FActiveEditor = nullptr;
    FframeSideFund->Widget()->setVisible(true);
}

void TframeOtherActs::ActivatePage()
{
    // The groups are built on the first visit to the page, not with the frame.
    if (!FActListsCreated)
    {
        CreateActLists();
        if (FframeSideFund && !FActiveEditor)
            ShowSideFund();
    }
    // Values changed elsewhere (a savings solution) show again.
    if (FActiveEditor && FActiveEditor->EditorClass()->BaseUniqueName == u"TSavingsAct"_s)
        if (TActTypeControls* ctrls = FActCtrls->ByEditor(FActiveEditor); ctrls && ctrls->List())
            FActiveEditor->LoadAccount(std::max(ctrls->List()->FocusedActID(), 0));
}

// Turns updating on or off in the frame and its editors. On turning it on, something has to show:
// the side fund if there is one, otherwise the first editor already created. If none exists yet,
// UpdateControls picks a kind.
void TframeOtherActs::SetAllowUpdating(bool aValue)
{
    TTraceMethod trace(u"SetAllowUpdating"_s);
    TBusy busy;
    FAllowUpdating = aValue;
    TframeBaseCFE* toShow = nullptr;
    bool pick = false;
    if (aValue && !FActiveEditor && FframeSideFund)
        ShowSideFund();
    else
        pick = aValue && !FActiveEditor;
    // Off during the loop, so that reloading a list does not run the focus handler and switch
    // editors midway.
    FAllowUpdating = false;
    for (int i = 0; i < FActCtrls->Count(); ++i)
    {
        TActTypeControls& ctrls = *FActCtrls->Items(i);
        TframeBaseCFE* editor = ctrls.Editor();
        if (!editor)
            continue;
        if (pick && !toShow)
            toShow = editor;
        editor->SetAllowUpdating(false);
        if (editor == toShow || editor == FActiveEditor)
        {
            editor->setVisible(true);
            if (editor != FActiveEditor)
                CheckActiveEditor(editor);
            pick = false;
        }
        if (aValue && ctrls.List())
        {
            const int focused = ctrls.List()->FocusedActID();
            // Reloads the list only when nothing is focused or when list and editor disagree about
            // the account.
            if (focused <= 0 || focused != editor->AccountID())
                ctrls.List()->LoadAccounts(focused);
        }
        editor->SetAllowUpdating(true);
    }
    // The loop leaves every created editor switched on, whatever aValue is; this last pass gives
    // the frame and the editors the value asked for.
    FAllowUpdating = aValue;
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor())
            editor->SetAllowUpdating(aValue);
}

void TframeOtherActs::UpdateControls()
{
    if (!FAllowUpdating)
        return;
    TTraceMethod trace(u"UpdateControls"_s);
    TBusy busy;
    if (FframeSideFund)
        FframeSideFund->UpdateControls();
    TActTypeControls* firstWithAccounts = nullptr;
    for (int i = 0; i < FActCtrls->Count(); ++i)
    {
        TActTypeControls& ctrls = *FActCtrls->Items(i);
        if (TframeBaseCFE* editor = ctrls.Editor())
        {
            editor->setVisible(editor == FActiveEditor);
            if (editor == FActiveEditor)
                editor->UpdateControls();
            // A kind whose editor says its accounts are not visible loses its whole group, and the
            // rest of the step, including the caption, is skipped for it.
            ctrls.Group()->setVisible(editor->GetActsVisible());
            if (!editor->GetActsVisible())
                continue;
            if (ctrls.EditorClass()->ListType == altLayoutCtrl)
                editor->UpdateLayoutList();
            else if (ctrls.List())
                ctrls.List()->UpdateFooter();
        }
        // The kind an editor shows first when none is active: the first
        // with accounts.
        if (!FActiveEditor && !firstWithAccounts && ctrls.Acts() && ctrls.Acts()->Count() > 0)
            firstWithAccounts = &ctrls;
        UpdateGroupCaption(ctrls);
    }
    // Advanced mode has no side fund: some editor always shows.
    if (!FframeSideFund && !FActiveEditor && FActCtrls->Count() > 0)
    {
        // Falls back to the first kind when none has accounts. Layout kinds have no adapter and so
        // are not found by the search above, but they can still be this fallback.
        TActTypeControls& shown = firstWithAccounts ? *firstWithAccounts : *FActCtrls->Items(0);
        CheckActiveEditor(GetListEditor(shown));
    }
}

void TframeOtherActs::SetInputMode(TGapInputMode aValue)
{
    // Kept for the editors created later, which get it in CreateEditor.
    FInputMode = aValue;
    if (FframeSideFund)
        FframeSideFund->UpdateControls();
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor())
            editor->SetInputMode(aValue);
}

// Reaches only the editors created so far, as do the two methods below.
void TframeOtherActs::RetirePlanChanged()
{
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor())
            editor->RetirePlanChanged();
}

void TframeOtherActs::SetupDataChanged(const TSetupChangedDataSet& aData)
{
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor())
            editor->SetupDataChanged(aData);
}

void TframeOtherActs::SkinChanged()
{
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor())
            editor->SkinChanged();
}

void TframeOtherActs::AssignFromEditors()
{
    if (FframeSideFund)
        FframeSideFund->AssignFromEditors();
}

void TframeOtherActs::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                      const QString& aActUniqueName)
{
    // The side fund gets an empty set of data types rather than aDataTypes.
    if (FframeSideFund)
        FframeSideFund->AssignToEditors(aAssignAll, {}, aActUniqueName);
    // The account's unique name begins with its kind's base name, compared without regard to case:
    // "tsavingsact3" goes to an editor with the base name "TSavingsAct". The first match ends the
    // search, and a kind without an editor is passed over.
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (TframeBaseCFE* editor = FActCtrls->Items(i)->Editor();
            editor && aActUniqueName.startsWith(editor->GetBaseUniqueName(), Qt::CaseInsensitive))
        {
            editor->AssignToEditors(aAssignAll, aDataTypes, aActUniqueName);
            return;
        }
}

// Stores the lists' own settings; the order of the groups is written separately, in the
// destructor.
void TframeOtherActs::SaveConfig()
{
    TMemIniFile* ini = Settings();
    if (!ini)
        return;
    for (int i = 0; i < FActCtrls->Count(); ++i)
        if (IOtherActsList* list = FActCtrls->Items(i)->List())
            list->SaveConfig(*ini);
}

// Loads the same account into the editor again to pick up changed values; does nothing when no
// account is shown.
void TframeOtherActs::LoadActiveAct()
{
    if (FActiveEditor && FActiveEditor->AccountID() > 0)
        FActiveEditor->LoadAccount(FActiveEditor->AccountID());
}
