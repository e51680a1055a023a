/*
 * Builds a grid of checkable tool buttons and reports a click by the item's name. FItems keeps the
 * order of adding and serves lookup, selection and clearing; the grid and the exclusive group hold
 * the same buttons, so adding or removing one must keep all three in step. The selection has no
 * field of its own: it is read back from the buttons' checked state.
 */
#include "shell/main/MasterAppearanceGallery.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

// A column count below 1 becomes 1, because AddItem divides by it.
TRibbonGallery::TRibbonGallery(QWidget* aParent, int aColumns) : QWidget(aParent), FColumns(aColumns > 0 ? aColumns : 1)
{
    FGrid = new QGridLayout(this);
    FGrid->setContentsMargins(2, 2, 2, 2);
    FGrid->setSpacing(2);
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
}

void TRibbonGallery::AddItem(const QString& aName, const QString& aCaption, const QIcon& aIcon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(aName + QStringLiteral("Item"));
    button->setText(aCaption);
    button->setToolTip(aCaption);
    button->setIcon(aIcon);
    button->setIconSize(QSize(32, 24));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Taken before the append, so it is the new item's own index: with 4 columns, index 5 lands in
    // row 1, column 1.
    const int index = static_cast<int>(FItems.size());
    FGrid->addWidget(button, index / FColumns, index % FColumns);
    FGroup->addButton(button);
    FItems.append({aName, button});
    // Bound to clicked, not toggled, so that SetSelectedItem can check a button without emitting
    // ItemClicked.
    connect(button, &QToolButton::clicked, this, [this, aName] { emit ItemClicked(aName); });
}

void TRibbonGallery::Clear()
{
    for (const Item& item : FItems)
    {
        FGroup->removeButton(item.Button);
        // Deleting the button also takes it out of the grid and drops its click connection.
        delete item.Button;
    }
    FItems.clear();
}

QString TRibbonGallery::ItemName(int aIndex) const
{
    return aIndex >= 0 && aIndex < FItems.size() ? FItems[aIndex].Name : QString();
}

QToolButton* TRibbonGallery::ItemButton(const QString& aName) const
{
    for (const Item& item : FItems)
        if (item.Name.compare(aName, Qt::CaseInsensitive) == 0)
            return item.Button;
    return nullptr;
}

void TRibbonGallery::SetSelectedItem(const QString& aName)
{
    if (QToolButton* button = ItemButton(aName))
    {
        button->setChecked(true);
        return;
    }
    // None selected: an exclusive group keeps one checked, so it lets go
    // for the moment.
    FGroup->setExclusive(false);
    for (const Item& item : FItems)
        item.Button->setChecked(false);
    FGroup->setExclusive(true);
}

QString TRibbonGallery::SelectedItem() const
{
    for (const Item& item : FItems)
        if (item.Button->isChecked())
            return item.Name;
    return QString();
}
