#include "platform/ui/CheckListBox.h"
#include "core/types/ColumnModel.h"

TCheckListBox::TCheckListBox(QWidget* aParent) : QListView(aParent)
{
    TColumn<TItem> item = CheckColumn<TItem>(QString(), &TItem::Checked);
    item.Text = [](const TItem& aItem) { return aItem.Text; };
    FItems = new TColumnModel<TItem>({item}, this);
    setModel(FItems);
    // A tick by the agent and by SetChecked both arrive here; setting the
    // state an item already has sends nothing.
    FItems->OnEdited = [this](int aRow, int) { emit CheckChanged(aRow); };
}

int TCheckListBox::AddItem(const QString& aText, int aTag)
{
    return FItems->Append({aText, aTag, false});
}

void TCheckListBox::ClearItems()
{
    FItems->Clear();
}

int TCheckListBox::ItemCount() const
{
    return FItems->RowCount();
}

QString TCheckListBox::ItemText(int aIndex) const
{
    return Valid(aIndex) ? FItems->At(aIndex).Text : QString();
}

int TCheckListBox::Tag(int aIndex) const
{
    return Valid(aIndex) ? FItems->At(aIndex).Tag : 0;
}

bool TCheckListBox::Checked(int aIndex) const
{
    return Valid(aIndex) && FItems->At(aIndex).Checked;
}

void TCheckListBox::SetChecked(int aIndex, bool aChecked)
{
    if (Valid(aIndex))
        FItems->setData(FItems->index(aIndex, 0), aChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}
