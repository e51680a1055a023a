#include "shell/forms/SetupForm.h"
#include "core/types/Exception.h"
#include "core/types/TreeColumnModel.h"
#include "core/ui/LayoutLAF.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/ShellMessages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The tree's one column: the caption.
constexpr int colDescription = 0;

// The dynamic property that names a page's class.
constexpr const char* PageClassProperty = "PELXSetupClass";

// Captions and paths are matched without regard to letter case, the same
// way when sorting and when grouping.
bool SameCaption(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}   // namespace

// The navigator's nodes: folders and pages under their captions; a page's
// node knows the page class and, once made, the page.
struct TSetupNode
{
    QString Caption;
    QString ClassName;   // empty for a folder
    QPointer<TfrmSetupBase> Page;
    TSetupNode* Parent = nullptr;
    std::vector<std::unique_ptr<TSetupNode>> Children;
};

// The navigator's tree, the model's own, under an invisible root.
class TSetupNodeModel : public TTreeColumnModel<TSetupNode>
{
public:
    using TNode = TSetupNode;

    explicit TSetupNodeModel(QObject* aParent)
        : TTreeColumnModel<TNode>(
              {TextColumn<TNode>(QStringLiteral("Navigator"), &TNode::Caption)},
              {[this](const TNode* aNode) { return static_cast<int>(OrRoot(aNode)->Children.size()); },
               [this](const TNode* aNode, int aRow) {
                   return OrRoot(aNode)->Children[static_cast<size_t>(aRow)].get();
               },
               [this](const TNode* aNode) { return aNode->Parent == &FRoot ? nullptr : aNode->Parent; }},
              aParent)
    {}

    // The node of an index; the invisible root for an invalid one.
    TNode* Node(const QModelIndex& aIndex) const
    {
        TNode* node = NodeAt(aIndex);
        return node ? node : const_cast<TNode*>(&FRoot);
    }
    void Clear()
    {
        Reset([this] { FRoot.Children.clear(); });
    }
    // A new last child of aParent.
    QModelIndex Append(const QModelIndex& aParent, const QString& aCaption)
    {
        TNode* parent = Node(aParent);
        const int row = static_cast<int>(parent->Children.size());
        Insert(NodeAt(aParent), row, [&] {
            auto node = std::make_unique<TNode>();
            node->Caption = aCaption;
            node->Parent = parent;
            parent->Children.push_back(std::move(node));
        });
        return index(row, colDescription, aParent);
    }
    void Remove(const QModelIndex& aIndex)
    {
        TNode* node = NodeAt(aIndex);
        if (!node)
            return;
        TNode* parent = node->Parent;
        const int row = aIndex.row();
        TTreeColumnModel<TNode>::Remove(NodeAt(aIndex.parent()), row,
                                        [&] { parent->Children.erase(parent->Children.begin() + row); });
    }

private:
    const TNode* OrRoot(const TNode* aNode) const { return aNode ? aNode : &FRoot; }

    TNode FRoot;
};

// The navigator: a click reports the focus change at once.
class TSetupTree : public QTreeView
{
public:
    explicit TSetupTree(TfrmSetup* aForm) : QTreeView(aForm), FForm(aForm) {}

protected:
    void mousePressEvent(QMouseEvent* aEvent) override
    {
        const bool old = FForm->FImmediateFocusChange;
        FForm->FImmediateFocusChange = true;
        QTreeView::mousePressEvent(aEvent);
        FForm->FImmediateFocusChange = old;
    }

private:
    TfrmSetup* FForm;
};

TfrmSetup::TfrmSetup(QWidget* aComp) : TPELXBaseForm(aComp, QStringLiteral("frmSetup"))
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeToolWin);
    resize(751, 498);

    auto* lctrlData = CreateDataLayout(this);

    auto* lgData = new TLayoutGroup(QString(), lctrlData, ldHorizontal);
    lgData->setObjectName(QStringLiteral("lgData"));
    lgData->SetShowCaption(false);
    lctrlData->Add(lgData);
    lctrlData->ContentLayout()->setStretchFactor(lgData, 1);

    treeSetups = new TSetupTree(this);
    treeSetups->setObjectName(QStringLiteral("treeSetups"));
    treeSetups->setFixedWidth(177);
    FNodes = new TSetupNodeModel(this);
    treeSetups->setModel(FNodes);
    treeSetups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeSetups->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeSetups->setSelectionMode(QAbstractItemView::SingleSelection);
    treeSetups->setSortingEnabled(false);
    treeSetups->setDragEnabled(false);
    treeSetups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeSetups->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lgData->Add(treeSetups);

    auto* lgPage = new TLayoutGroup(QString(), lgData);
    lgPage->setObjectName(QStringLiteral("lgPage"));
    lgPage->SetShowCaption(false);
    lgData->Add(lgPage);
    lgData->ContentLayout()->setStretchFactor(lgPage, 1);
    liHeader = new TLayoutItem(QString(), nullptr, lgPage);
    liHeader->setObjectName(QStringLiteral("liHeader"));
    liHeader->SetLookAndFeel(LayoutLAF()->SkinHeader());
    lgPage->Add(liHeader);
    lgSetupEditor = new TLayoutGroup(QString(), lgPage);
    lgSetupEditor->setObjectName(QStringLiteral("lgSetupEditor"));
    lgSetupEditor->SetShowCaption(false);
    lgPage->Add(lgSetupEditor);
    lgPage->ContentLayout()->setStretchFactor(lgSetupEditor, 1);

    // The buttons below the form, outside what scrolls on a low screen.
    lgFooter = new TLayoutGroup(QString(), this, ldHorizontal);
    lgFooter->setObjectName(QStringLiteral("lgFooter"));
    lgFooter->SetShowCaption(false);
    lgFooter->SetLookAndFeel(LayoutLAF()->Skin());
    qobject_cast<QBoxLayout*>(layout())->addWidget(lgFooter);
    lgFooter->ContentLayout()->addStretch(1);
    CreateOKCancelButtons(lgFooter, btnOK, btnCancel);
    lgFooter->Add(btnOK);
    lgFooter->Add(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    FFocusChangeTimer = new QTimer(this);
    FFocusChangeTimer->setSingleShot(true);
    FFocusChangeTimer->setInterval(1000);
    connect(FFocusChangeTimer, &QTimer::timeout, this, [this] {
        if (FHandlerAttached)
            treeSetupsFocusedNodeChanged(FPendingPrevious, treeSetups->currentIndex());
    });
    connect(treeSetups->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmSetup::CurrentChanged);

    setWindowTitle(QStringLiteral("PELX Configuration Editor"));
    FAllowDB = true;
    FCreated = true;
}

TfrmSetup::~TfrmSetup()
{
    // The pages are children of the window and go with it; the tree going
    // first must not switch pages.
    FHandlerAttached = false;
    FFocusChangeTimer->stop();
    treeSetups->selectionModel()->disconnect(this);
    FSetupScreens.clear();
}

QString TfrmSetup::NodeClassName(const QModelIndex& aIndex) const
{
    return aIndex.isValid() ? FNodes->Node(aIndex)->ClassName : QString();
}

TfrmSetupBase* TfrmSetup::NodePage(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return nullptr;
    return FNodes->Node(aIndex)->Page;
}

void TfrmSetup::SetNodePage(const QModelIndex& aIndex, TfrmSetupBase* aPage)
{
    if (aIndex.isValid())
        FNodes->Node(aIndex)->Page = aPage;
}

QString TfrmSetup::NodePath(const QModelIndex& aIndex) const
{
    QStringList parts;
    for (QModelIndex i = aIndex.siblingAtColumn(colDescription); i.isValid(); i = i.parent())
        parts.prepend(i.data().toString());
    return parts.join(QLatin1Char(':'));
}

QModelIndex TfrmSetup::InsertPath(const QString& aPath)
{
    const QStringList segments = aPath.split(QLatin1Char(':'));
    QModelIndex parent;
    for (int s = 0; s < segments.size() - 1; ++s)
    {
        QModelIndex group;
        for (int r = 0; r < FNodes->rowCount(parent) && !group.isValid(); ++r)
            if (SameCaption(FNodes->Node(FNodes->index(r, colDescription, parent))->Caption, segments[s]))
                group = FNodes->index(r, colDescription, parent);
        if (!group.isValid())
            group = FNodes->Append(parent, segments[s]);
        parent = group;
    }
    return FNodes->Append(parent, segments.last());
}

void TfrmSetup::BuildTree()
{
    FHandlerAttached = false;
    FFocusChangeTimer->stop();
    if (FActiveSetup)
    {
        lgSetupEditor->ContentLayout()->removeWidget(FActiveSetup);
        FActiveSetup->hide();
        FActiveSetup = nullptr;
    }
    FNodes->Clear();
    treeSetups->setColumnWidth(colDescription, 300);

    // The registry by page path. A class whose path cannot be had is left
    // out here, as a failure while adding its node would leave it out.
    struct TEntry
    {
        QString ClassName;
        QString Path;
    };
    std::vector<TEntry> entries;
    for (const TSetupFormClass& c : GetSetupFormClasses())
    {
        try
        {
            entries.push_back({c.ClassName, c.ClassCalculatorName()});
        }
        catch (const std::exception& e)
        {
            if (TracingOn)
                TTrace::Instance().SendError(c.ClassName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Path.compare(b.Path, Qt::CaseInsensitive) < 0; });

    for (const TEntry& entry : entries)
    {
        const TSetupFormClass* c = FindSetupFormClass(entry.ClassName);
        if (!c)
            continue;
        QPersistentModelIndex node;
        try
        {
            if (!((FAllowDB || !c->ClassRequiresDB()) && c->ClassSetupVisible()))
                continue;
            node = InsertPath(c->ClassCalculatorName());
            const QModelIndex index = node;
            FNodes->Node(index)->ClassName = c->ClassName;
            // A page made at an earlier show of the window is the node's.
            TfrmSetupBase* page = nullptr;
            for (TfrmSetupBase* p : FSetupScreens)
                if (p->property(PageClassProperty).toString() == c->ClassName)
                    page = p;
            SetNodePage(index, page);
        }
        catch (const std::exception& e)
        {
            if (TracingOn)
                TTrace::Instance().SendError(entry.ClassName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            if (node.isValid())
                FNodes->Remove(node);
        }
    }
    treeSetups->collapseAll();
}

QModelIndex TfrmSetup::FindNode(const QString& aSetup) const
{
    std::function<QModelIndex(const QModelIndex&)> search = [&](const QModelIndex& aParent) -> QModelIndex {
        for (int r = 0; r < FNodes->rowCount(aParent); ++r)
        {
            const QModelIndex node = FNodes->index(r, colDescription, aParent);
            const QString caption = node.data().toString();
            if (SameCaption(caption, aSetup) ||
                (aParent.isValid() && SameCaption(aParent.data().toString() + QLatin1Char(':') + caption, aSetup)))
                return node;
            const QModelIndex found = search(node);
            if (found.isValid())
                return found;
        }
        return QModelIndex();
    };
    return search(QModelIndex());
}

void TfrmSetup::FocusIndex(const QModelIndex& aIndex)
{
    const bool old = FImmediateFocusChange;
    FImmediateFocusChange = true;
    treeSetups->setCurrentIndex(aIndex);
    FImmediateFocusChange = old;
}

void TfrmSetup::SelectFirstPage()
{
    FHandlerAttached = true;
    QModelIndex target;
    if (!FInitialSetup.isEmpty())
    {
        target = FindNode(FInitialSetup);
        for (QModelIndex p = target.parent(); p.isValid(); p = p.parent())
            treeSetups->expand(p);
    }
    if (!target.isValid())
    {
        for (int r = 0; r < FNodes->rowCount() && !target.isValid(); ++r)
        {
            const QModelIndex node = FNodes->index(r, colDescription);
            const TSetupFormClass* c = FindSetupFormClass(NodeClassName(node));
            try
            {
                if (c && c->ClassDefault())
                    target = node;
            }
            catch (const std::exception&)
            {}
        }
    }
    if (!target.isValid())
        target = FNodes->index(0, colDescription);
    if (target.isValid())
    {
        if (treeSetups->currentIndex() == target)
            treeSetupsFocusedNodeChanged(QModelIndex(), target);
        else
            FocusIndex(target);
    }
    FSetupChangedDataSet.Clear();
    if (FActiveSetup && !FSetupDetails.isEmpty())
    {
        FActiveSetup->SetInitDetails(FSetupDetails);
        FSetupDetails.clear();
    }
}

void TfrmSetup::DoShow()
{
    BuildTree();
    TPELXBaseForm::DoShow();
    SelectFirstPage();
}

void TfrmSetup::CurrentChanged(const QModelIndex& aCurrent, const QModelIndex& aPrevious)
{
    if (!FHandlerAttached)
        return;
    if (FImmediateFocusChange)
    {
        FFocusChangeTimer->stop();
        treeSetupsFocusedNodeChanged(aPrevious, aCurrent);
        return;
    }
    if (!FFocusChangeTimer->isActive())
        FPendingPrevious = aPrevious;
    FFocusChangeTimer->start();
}

void TfrmSetup::treeSetupsFocusedNodeChanged(const QModelIndex& aPrevFocusedNode, const QModelIndex& aFocusedNode)
{
    const QModelIndex focused = aFocusedNode.siblingAtColumn(colDescription);
    if (!focused.isValid())
        return;
    if (!NodeClassName(focused).isEmpty())
    {
        ShowSetupPage();
        return;
    }
    // A folder hands the focus on: to its first page, or, when the agent
    // moved up onto it from that page, to the node above it.
    FHandlerAttached = false;
    const QModelIndex previous =
        aPrevFocusedNode.isValid() ? aPrevFocusedNode.siblingAtColumn(colDescription) : QModelIndex();
    QModelIndex next;
    if (FNodes->rowCount(focused) > 0)
    {
        treeSetups->expand(focused);
        const QModelIndex firstChild = FNodes->index(0, colDescription, focused);
        const QModelIndex above = treeSetups->indexAbove(focused);
        next = firstChild == previous && above.isValid() ? above : firstChild;
    }
    else
        next = previous;
    if (next.isValid())
        treeSetups->setCurrentIndex(next);
    ShowSetupPage();
    FHandlerAttached = true;
}

void TfrmSetup::ShowSetupPage()
{
    if (!FCreated)
        return;
    const QModelIndex node = treeSetups->currentIndex().siblingAtColumn(colDescription);
    const QString className = NodeClassName(node);
    if (className.isEmpty())
        return;
    if (FActiveSetup)
    {
        lgSetupEditor->ContentLayout()->removeWidget(FActiveSetup);
        FActiveSetup->hide();
        FActiveSetup = nullptr;
    }
    TfrmSetupBase* page = NodePage(node);
    const QString path = NodePath(node);
    if (!page)
    {
        const TSetupFormClass* c = FindSetupFormClass(className);
        if (!c || !c->Create)
            return;
        try
        {
            page = c->Create(this);
            page->setProperty(PageClassProperty, className);
            FSetupScreens.append(page);
            page->SetSetupScreens(&FSetupScreens);
            if (SameCaption(c->ClassCalculatorName(), FInitialSetup))
                page->SetInitialSettings(FSetupScreenInfo);
            page->SetOnSetupDataChanged(
                [this](QObject*, TSetupChangedData aSetupData) { FSetupChangedDataSet.Include(aSetupData); });
            page->SetOnEmployerChanged([this](QObject*) { FEmployerChanged = true; });
            page->LoadSettings();
        }
        catch (const std::exception& e)
        {
            // A page that cannot be made or loaded is not shown, and not
            // saved by OK.
            if (page)
            {
                FSetupScreens.removeAll(page);
                delete page;
            }
            liHeader->SetCaption(QString());
            ShowErrorBox(path, QString::fromUtf8(e.what()));
            return;
        }
        SetNodePage(node, page);
    }
    FActiveSetup = page;
    lgSetupEditor->Add(page);
    page->show();
    page->ActivatePage();
    QString header;
    try
    {
        const TSetupFormClass* c = FindSetupFormClass(className);
        header = c ? c->ClassCalculatorName() : path;
    }
    catch (const std::exception&)
    {
        header = path;
    }
    liHeader->SetCaption(header.replace(QLatin1Char(':'), QStringLiteral(": ")));
}

void TfrmSetup::btnOKClick()
{
    // Every page made, in tree order.
    std::vector<TfrmSetupBase*> pages;
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& aParent) {
        for (int r = 0; r < FNodes->rowCount(aParent); ++r)
        {
            const QModelIndex node = FNodes->index(r, colDescription, aParent);
            if (TfrmSetupBase* page = NodePage(node))
                pages.push_back(page);
            collect(node);
        }
    };
    collect(QModelIndex());
    try
    {
        TShellBusyCursor busy;
        for (TfrmSetupBase* page : pages)
            page->SaveSettings();
    }
    catch (const std::exception& e)
    {
        // The settings are not all saved: the window stays open.
        ShowErrorBox(windowTitle(), QString::fromUtf8(e.what()));
        return;
    }
    SetModalResult(mrOk);
}

QString TfrmSetup::ActiveSetup() const
{
    const QModelIndex node = treeSetups->currentIndex().siblingAtColumn(colDescription);
    if (!node.isValid())
        return QString();
    const QString caption = node.data().toString();
    return node.parent().isValid() ? node.parent().data().toString() + QLatin1Char(':') + caption : caption;
}

QString TfrmSetup::HeaderCaption() const
{
    return liHeader->Caption();
}

QStringList TfrmSetup::NodePaths() const
{
    QStringList paths;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& aParent) {
        for (int r = 0; r < FNodes->rowCount(aParent); ++r)
        {
            const QModelIndex node = FNodes->index(r, colDescription, aParent);
            paths << NodePath(node);
            walk(node);
        }
    };
    walk(QModelIndex());
    return paths;
}

bool TfrmSetup::FocusNode(const QString& aPath)
{
    std::function<QModelIndex(const QModelIndex&)> search = [&](const QModelIndex& aParent) -> QModelIndex {
        for (int r = 0; r < FNodes->rowCount(aParent); ++r)
        {
            const QModelIndex node = FNodes->index(r, colDescription, aParent);
            if (SameCaption(NodePath(node), aPath))
                return node;
            const QModelIndex found = search(node);
            if (found.isValid())
                return found;
        }
        return QModelIndex();
    };
    const QModelIndex node = search(QModelIndex());
    if (!node.isValid())
        return false;
    for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
        treeSetups->expand(p);
    FocusIndex(node);
    return true;
}
