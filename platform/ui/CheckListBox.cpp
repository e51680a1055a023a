#include "platform/ui/CheckListBox.h"

namespace {

constexpr int TagRole = Qt::UserRole;

}  // namespace

TCheckListBox::TCheckListBox(QWidget* aParent) : QListWidget(aParent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* aItem) { emit CheckChanged(row(aItem)); });
}

int TCheckListBox::AddItem(const QString& aText, int aTag)
{
    auto* entry = new QListWidgetItem(aText);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setData(TagRole, aTag);
    entry->setCheckState(Qt::Unchecked);
    addItem(entry);
    return count() - 1;
}

void TCheckListBox::ClearItems()
{
    clear();
}

QString TCheckListBox::ItemText(int aIndex) const
{
    const QListWidgetItem* entry = item(aIndex);
    return entry ? entry->text() : QString();
}

int TCheckListBox::Tag(int aIndex) const
{
    const QListWidgetItem* entry = item(aIndex);
    return entry ? entry->data(TagRole).toInt() : 0;
}

bool TCheckListBox::Checked(int aIndex) const
{
    const QListWidgetItem* entry = item(aIndex);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int aIndex, bool aChecked)
{
    if (QListWidgetItem* entry = item(aIndex); entry && (entry->checkState() == Qt::Checked) != aChecked)
        entry->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}
