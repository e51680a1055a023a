#include "shell/forms/PromptsCustomGUI.h"

#include "core/ui/EditHelpers.h"
#include "engine/rules/RetireActMsgs.h"
#include "platform/ui/Layout.h"
#include "shell/forms/PromptEditValues.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString GUIPromptsFormName = u"frmCustomPrompts"_s;

// Hides every group below (and with) aGroup that shows no item; true when
// aGroup shows something.
bool HideEmptyPromptGroups(TLayoutGroup* aGroup)
{
    bool any = false;
    QBoxLayout* content = aGroup->ContentLayout();
    for (int i = 0; i < content->count(); ++i)
    {
        QWidget* w = content->itemAt(i)->widget();
        if (!w)
            continue;
        if (auto* sub = qobject_cast<TLayoutGroup*>(w))
            any = HideEmptyPromptGroups(sub) || any;
        else if (!w->isHidden())
            any = true;
    }
    if (!any)
        aGroup->hide();
    return any && !aGroup->isHidden();
}

TLayoutGroup* FindTaggedGroup(TLayoutGroup* aGroup, int aGroupID)
{
    for (QWidget* w : aGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* sub = qobject_cast<TLayoutGroup*>(w))
        {
            const QVariant tag = sub->property(CustomPromptGroupIDProperty);
            if (tag.isValid() && tag.toInt() == aGroupID)
                return sub;
            if (TLayoutGroup* found = FindTaggedGroup(sub, aGroupID))
                return found;
        }
    return nullptr;
}

}   // namespace

TfrmCustomGUIPrompts::TfrmCustomGUIPrompts(QWidget* aOwner, TLayoutGroup* aParentGroup)
    : TfrmCustomPromptBaseForm(aOwner, GUIPromptsFormName), FParentGroup(aParentGroup)
{
    // Only a host of editors placed elsewhere: never shown itself.
    setWindowFlag(Qt::FramelessWindowHint);
    hide();
}

TfrmCustomGUIPrompts::~TfrmCustomGUIPrompts()
{
    OnRemoveComp = nullptr;
    CustomPromptAssns().Clear();
    FreeOwnedComponents();
}

void TfrmCustomGUIPrompts::SetParentGroup(TLayoutGroup* aValue)
{
    if (FParentGroup == aValue)
        return;
    Reset();
    FParentGroup = aValue;
    if (aValue)
        aValue->hide();
}

void TfrmCustomGUIPrompts::Own(QWidget* aWidget)
{
    OwnComponent(aWidget);
    WatchRemoval(aWidget);
}

void TfrmCustomGUIPrompts::WatchRemoval(QObject* aComp)
{
    connect(aComp, &QObject::destroyed, this, [this](QObject* aRemoved) {
        if (OnRemoveComp)
            OnRemoveComp(this, aRemoved);
    });
}

TLayoutGroup* TfrmCustomGUIPrompts::PromptGroup(int aGroupID) const
{
    return FParentGroup ? FindTaggedGroup(FParentGroup, aGroupID) : nullptr;
}

QWidget* TfrmCustomGUIPrompts::PromptRow(const QString& aPromptName) const
{
    return FRows.value(aPromptName.toLower()).data();
}

TLayoutGroup* TfrmCustomGUIPrompts::TargetGroup(int aGroupID)
{
    if (TLayoutGroup* group = PromptGroup(aGroupID))
        return group;
    const TCustomPromptGroup* planGroup = FGroups.GetByID(aGroupID);
    auto* group = new TLayoutGroup(planGroup ? planGroup->Caption : u"Unassigned"_s);
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    group->setProperty(CustomPromptGroupIDProperty, aGroupID);
    Own(group);
    FParentGroup->Add(group);
    return group;
}

QWidget* TfrmCustomGUIPrompts::HintImage(const QString& aHint)
{
    auto* image = new QLabel;
    const int side = ScaleByPPI(16);
    image->setFixedSize(side, side);
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignCenter);
    image->setAttribute(Qt::WA_TranslucentBackground);
    const QString name = NearestValueText(side, HelpIconSizes, HelpIcons);
    image->setPixmap(QPixmap(u":/png/"_s + name));
    image->setToolTip(aHint);
    return image;
}

void TfrmCustomGUIPrompts::PlaceRow(const TCustomPromptDef& aDef, QWidget* aEditor, const TAddControls& aAddControls)
{
    TLayoutGroup* target = TargetGroup(aDef.GroupID);
    QWidget* row = nullptr;
    TLayoutGroup* container = target;
    const bool hint = aDef.Visible && !aDef.Hint.isEmpty();
    if (hint || aAddControls.Count() > 0)
    {
        auto* sub = new TLayoutGroup(QString(), nullptr, ldHorizontal);
        sub->SetShowCaption(false);
        sub->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        sub->setVisible(aDef.Visible);
        Own(sub);
        target->Add(sub);
        container = sub;
        row = sub;
    }

    const auto addItem = [this, container](const QString& aCaption, QWidget* aControl, int aCaptionWidth) {
        auto* item = new TLayoutItem(aCaption, aControl);
        Own(item);
        QLabel* caption = item->CaptionLabel();
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setWordWrap(true);
        if (aCaption.isEmpty())
            caption->hide();
        else
        {
            caption->setFixedWidth(ScaleByPPI(aCaptionWidth));
            FitPromptLabelHeight(caption);
            item->layout()->setAlignment(caption, Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (aControl)
            item->layout()->setAlignment(aControl, Qt::AlignVCenter | FCaptionAlignHorz);
        container->Add(item);
        return item;
    };

    TLayoutItem* item = nullptr;
    if (!aEditor)
        item = addItem(aDef.Caption, nullptr, 225);
    else if (qobject_cast<QCheckBox*>(aEditor))
    {
        item = addItem(QString(), aEditor, 100);
        item->layout()->setAlignment(aEditor, Qt::AlignVCenter | Qt::AlignLeft);
    }
    else if (qobject_cast<QLabel*>(aEditor))
    {
        item = addItem(aDef.Caption, aEditor, 100);
        item->layout()->setContentsMargins(ScaleByPPI(2), ScaleByPPI(2), ScaleByPPI(2), ScaleByPPI(2));
    }
    else
        item = addItem(aDef.Caption, aEditor, 100);
    item->setVisible(aDef.Visible);
    for (int i = 0; i < aAddControls.Count(); ++i)
        if (auto* extra = qobject_cast<QWidget*>(aAddControls.Items(i)))
            addItem(QString(), extra, 100)->setVisible(aDef.Visible);
    if (hint)
    {
        QWidget* image = HintImage(aDef.Hint);
        Own(image);
        container->Add(image);
        container->ContentLayout()->setAlignment(image, Qt::AlignCenter);
    }
    if (container != target)
        container->ContentLayout()->addStretch(1);
    FRows.insert(aDef.Name.toLower(), row ? row : item);
}

void TfrmCustomGUIPrompts::CreateCustomPrompts(const TCustomPromptDefMgr& aPromptMgr, TCustomPromptDataMgr* aPromptData)
{
    FGroups.Assign(aPromptMgr.Groups);
    CustomPromptAssns().Clear();
    FRows.clear();
    if (!FParentGroup)
        return;
    for (const TCustomPromptDef* def : aPromptMgr.PromptDefs)
    {
        if (def->PrintOnly())
            continue;
        TAddControls extras;
        QWidget* editor = CreatePromptEditor(*def, extras);
        if (editor)
            WatchRemoval(editor);
        for (int i = 0; i < extras.Count(); ++i)
            WatchRemoval(extras.Items(i));
        TCustomPromptData* data = aPromptData ? aPromptData->Prompts.ByName(def->Name) : nullptr;
        CustomPromptAssns().Add(data, editor, &extras);
        PlaceRow(*def, editor, extras);
    }
    ConfigControls(FParentGroup.data());
    HideEmptyPromptGroups(FParentGroup);
}

void TfrmCustomGUIPrompts::UpdateCustomPrompts(const TCustomPromptDefMgr& aPromptMgr)
{
    BeginUpdate();
    QTimer::singleShot(0, this, [this] { EndUpdate(); });
    for (const TCustomPromptGroup* group : aPromptMgr.Groups)
        if (TLayoutGroup* layout = PromptGroup(group->ID))
            layout->setVisible(group->Visible && aPromptMgr.PromptDefs.GroupHasVisiblePrompts(group->ID));
    for (const TCustomPromptDef* def : aPromptMgr.PromptDefs)
        if (!def->IsNotation())
            if (QWidget* row = PromptRow(def->Name))
                row->setVisible(def->Visible);
}

void TfrmCustomGUIPrompts::DoDataChanged()
{
    for (const TPromptAndControlAssn* assn : CustomPromptAssns())
        if (assn->HasData() && assn->Prompt() && assn->Control())
            assn->Prompt()->SetValue(GetEditValue(assn->Control()));
    TfrmCustomPromptBaseForm::DoDataChanged();
}

void TfrmCustomGUIPrompts::Reset()
{
    TfrmCustomPromptBaseForm::Reset();
    FRows.clear();
    if (FParentGroup)
    {
        ReleaseLayoutGroupItems(FParentGroup, true);
        FParentGroup->hide();
    }
}

void TfrmCustomGUIPrompts::AfterCalcUpdateControls()
{
    TfrmCustomPromptBaseForm::AfterCalcUpdateControls();
    for (const TPromptAndControlAssn* assn : CustomPromptAssns())
    {
        const TCustomPromptData* data = assn->Prompt();
        if (data && data->PromptDef() && data->PromptDef()->PromptType == cetLabel && assn->Control())
        {
            SetEditValue(assn->Control(), data->Value(), data->PromptDef());
            if (auto* label = qobject_cast<QLabel*>(assn->Control()))
                FitPromptLabelHeight(label);
        }
    }
}

void TfrmCustomGUIPrompts::BeginUpdate()
{
    if (FUpdateCount++ == 0 && FParentGroup)
        FParentGroup->setUpdatesEnabled(false);
}

void TfrmCustomGUIPrompts::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FParentGroup)
        FParentGroup->setUpdatesEnabled(true);
}

void ConfigureCustomPrompts(const TCustomPromptDefMgr* aPromptMgr, TfrmCustomGUIPrompts* afrmGUI,
                            TCustomPromptDataMgr* aPromptData)
{
    if (!afrmGUI)
        return;
    afrmGUI->BeginUpdate();
    QTimer::singleShot(0, afrmGUI, [afrmGUI] { afrmGUI->EndUpdate(); });
    afrmGUI->Reset();
    if (!aPromptMgr || !aPromptMgr->HasCustomInput() || !afrmGUI->ParentGroup())
        return;
    TLayoutGroup* group = afrmGUI->ParentGroup();
    group->show();
    group->SetCaption(aPromptMgr->GroupCaption);
    group->SetShowCaption(aPromptMgr->ShowGroupCaption && !aPromptMgr->GroupCaption.isEmpty());
    afrmGUI->CreateCustomPrompts(*aPromptMgr, aPromptData);
    if (!aPromptMgr->GUIScript.join(QString()).trimmed().isEmpty())
        afrmGUI->LoadScript(aPromptMgr->GUIScript);
}
