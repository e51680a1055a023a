#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* aParent) : QWidget(aParent)
{
    FButtons = new QButtonGroup(this);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    connect(FButtons, &QButtonGroup::idToggled, this, [this](int aId, bool aChecked) {
        if (aChecked)
            emit ItemIndexChanged(aId);
    });
}

void TRadioGroup::SetItems(const QStringList& aItems)
{
    const bool hadChoice = ItemIndex() >= 0;
    for (QAbstractButton* button : FButtons->buttons())
    {
        FButtons->removeButton(button);
        delete button;
    }
    for (int i = 0; i < aItems.size(); ++i)
    {
        auto* button = new QRadioButton(aItems[i], this);
        button->setObjectName(objectName() + QString::number(i));
        FButtons->addButton(button, i);
        FLayout->addWidget(button);
    }
    if (hadChoice)
        emit ItemIndexChanged(-1);
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (int i = 0; i < ItemCount(); ++i)
        items << Button(i)->text();
    return items;
}

int TRadioGroup::ItemCount() const
{
    return static_cast<int>(FButtons->buttons().size());
}

QRadioButton* TRadioGroup::Button(int aIndex) const
{
    return qobject_cast<QRadioButton*>(FButtons->button(aIndex));
}

int TRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int aIndex)
{
    if (aIndex == ItemIndex())
        return;
    if (QRadioButton* button = Button(aIndex))
    {
        button->setChecked(true);
        return;
    }
    // No button is chosen: the group lets go of the exclusive choice for a
    // moment.
    QAbstractButton* checked = FButtons->checkedButton();
    FButtons->setExclusive(false);
    checked->setChecked(false);
    FButtons->setExclusive(true);
    emit ItemIndexChanged(-1);
}
