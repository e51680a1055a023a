#include "plans/ui/SetupQualifiedPlansForm.h"

#include "plans/QualifiedPlansSetup.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QLabel>
#include <QListWidget>

namespace {

constexpr int TagRole = Qt::UserRole;

bool IsChecked(const QListWidgetItem* aItem)
{
    return aItem->checkState() == Qt::Checked;
}

void SetItemEnabled(QListWidgetItem* aItem, bool aEnabled)
{
    aItem->setFlags(aEnabled ? aItem->flags() | Qt::ItemIsEnabled : aItem->flags() & ~Qt::ItemIsEnabled);
}

}   // namespace

TfrmSetupQualifiedPlans::TfrmSetupQualifiedPlans(QWidget* AOwner)
    : TfrmSetupBase(AOwner, QStringLiteral("frmSetupQualifiedPlans"))
{
    FConfig = GetConfigAs<TQualifiedPlansSetup>(QStringLiteral("QualifedPlans"));

    auto* lctrlData = CreateDataLayout(this);
    // The program is shown to the agent under its public name.
    auto* label = new QLabel(QStringLiteral("Select which type of qualified plans to HIDE in PELX "
                                            "(they will not be selectable)"));
    label->setObjectName(QStringLiteral("lblHideQualifiedPlans"));
    label->setWordWrap(true);
    lctrlData->Add(label);

    chkHiddenQualifiedPlans = new QListWidget;
    chkHiddenQualifiedPlans->setObjectName(QStringLiteral("chkHiddenQualifiedPlans"));
    for (TBaseRetireFundTypeClass fund : HideableQualifiedPlanTypes())
    {
        auto* item = new QListWidgetItem(fund->FundName(), chkHiddenQualifiedPlans);
        item->setData(TagRole, fund->ID());
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    lctrlData->Add(chkHiddenQualifiedPlans);
    connect(chkHiddenQualifiedPlans, &QListWidget::itemChanged, this,
            [this](QListWidgetItem*) { chkHiddenQualifiedPlansEditValueChanged(); });
}

void TfrmSetupQualifiedPlans::LoadSettings()
{
    TfrmSetupBase::LoadSettings();
    if (!FConfig)
        return;
    FApplying = true;
    for (int i = 0; i < chkHiddenQualifiedPlans->count(); ++i)
    {
        QListWidgetItem* item = chkHiddenQualifiedPlans->item(i);
        const bool hidden = FConfig->HiddenPlanIDs().ValueExists(item->data(TagRole).toInt());
        item->setCheckState(hidden ? Qt::Checked : Qt::Unchecked);
    }
    FApplying = false;
    ApplyEnabling();
}

void TfrmSetupQualifiedPlans::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    TIntegerList& hidden = FConfig->HiddenPlanIDs();
    hidden.Clear();
    for (int i = 0; i < chkHiddenQualifiedPlans->count(); ++i)
        if (IsChecked(chkHiddenQualifiedPlans->item(i)))
            hidden.Add(chkHiddenQualifiedPlans->item(i)->data(TagRole).toInt());
}

void TfrmSetupQualifiedPlans::chkHiddenQualifiedPlansEditValueChanged()
{
    ApplyEnabling();
}

void TfrmSetupQualifiedPlans::ApplyEnabling()
{
    // The changes made here signal the list again; they change nothing more.
    if (FApplying)
        return;
    FApplying = true;
    const int count = chkHiddenQualifiedPlans->count();
    int checked = 0;
    for (int i = 0; i < count; ++i)
    {
        QListWidgetItem* item = chkHiddenQualifiedPlans->item(i);
        SetItemEnabled(item, true);
        if (IsChecked(item))
            ++checked;
    }
    if (count > 0 && checked == count)
    {
        QListWidgetItem* first = chkHiddenQualifiedPlans->item(0);
        first->setCheckState(Qt::Unchecked);
        SetItemEnabled(first, false);
    }
    else if (checked == count - 1)
    {
        for (int i = 0; i < count; ++i)
            if (!IsChecked(chkHiddenQualifiedPlans->item(i)))
                SetItemEnabled(chkHiddenQualifiedPlans->item(i), false);
    }
    FApplying = false;
}

void RegisterSetupQualifiedPlans()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupQualifiedPlans>());
}
