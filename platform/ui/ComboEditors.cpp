#include "platform/ui/ComboEditors.h"
#include "core/types/ColumnModel.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStylePainter>

namespace {

constexpr int ImageIndexRole = Qt::UserRole + 1;
constexpr int ValueRole = Qt::UserRole;

}  // namespace

// ------------------------------------------------------------- TImageComboBox

TImageComboBox::TImageComboBox(QWidget* aParent) : QComboBox(aParent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &TImageComboBox::EditValueChanged);
}

void TImageComboBox::SetImages(const QList<QPixmap>& aImages)
{
    FImages = aImages;
    UpdateIcons();
}

void TImageComboBox::AddItem(const QString& aDescription, const QVariant& aValue, int aImageIndex)
{
    const int previous = currentIndex();
    addItem(aDescription, aValue);
    setItemData(count() - 1, aImageIndex, ImageIndexRole);
    UpdateIcons();
    // A new item is never chosen by adding it.
    if (previous < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
}

void TImageComboBox::ClearItems()
{
    clear();
}

TImageComboBoxItem TImageComboBox::Item(int aIndex) const
{
    TImageComboBoxItem item;
    if (aIndex < 0 || aIndex >= count())
        return item;
    item.Description = itemText(aIndex);
    item.Value = itemData(aIndex, ValueRole);
    item.ImageIndex = itemData(aIndex, ImageIndexRole).toInt();
    return item;
}

QVariant TImageComboBox::EditValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex(), ValueRole) : QVariant();
}

void TImageComboBox::SetEditValue(const QVariant& aValue)
{
    int found = -1;
    if (aValue.isValid() && !aValue.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i, ValueRole) == aValue)
                found = i;
    setCurrentIndex(found);
}

void TImageComboBox::UpdateIcons()
{
    for (int i = 0; i < count(); ++i)
    {
        const int index = itemData(i, ImageIndexRole).toInt();
        setItemIcon(i, index >= 0 && index < FImages.size() ? QIcon(FImages[index]) : QIcon());
    }
}

// ------------------------------------------------------------- TCheckComboBox

TCheckComboBox::TCheckComboBox(QWidget* aParent) : QComboBox(aParent)
{
    TColumn<TItem> item = CheckColumn<TItem>(QString(), &TItem::Checked);
    item.Text = [](const TItem& aItem) { return aItem.Description; };
    item.Selectable = false;
    FModel = new TColumnModel<TItem>({item}, this);
    setModel(FModel);
    view()->viewport()->installEventFilter(this);
    // A tick from the list or from SetChecked; setting the state an item
    // already has sends nothing.
    FModel->OnEdited = [this](int, int) {
        update();
        emit EditValueChanged();
    };
}

void TCheckComboBox::AddItem(const QString& aDescription, int aTag)
{
    FModel->Append({aDescription, aTag, false});
}

int TCheckComboBox::Tag(int aIndex) const
{
    return Valid(aIndex) ? FModel->At(aIndex).Tag : 0;
}

void TCheckComboBox::ClearItems()
{
    FModel->Clear();
    update();
}

bool TCheckComboBox::Checked(int aIndex) const
{
    return Valid(aIndex) && FModel->At(aIndex).Checked;
}

void TCheckComboBox::SetChecked(int aIndex, bool aChecked)
{
    if (Valid(aIndex))
        FModel->setData(FModel->index(aIndex, 0), aChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

qulonglong TCheckComboBox::EditValue() const
{
    qulonglong value = 0;
    for (int i = 0; i < qMin(count(), 64); ++i)
        if (Checked(i))
            value |= 1ULL << i;
    return value;
}

void TCheckComboBox::SetEditValue(qulonglong aValue)
{
    for (int i = 0; i < count(); ++i)
        SetChecked(i, i < 64 && (aValue & (1ULL << i)) != 0);
}

QString TCheckComboBox::DisplayText() const
{
    QStringList ticked;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            ticked << itemText(i);
    return ticked.isEmpty() ? FEmptySelectionText : ticked.join(FDelimiter);
}

void TCheckComboBox::SetDelimiter(const QString& aValue)
{
    FDelimiter = aValue;
    update();
}

void TCheckComboBox::SetEmptySelectionText(const QString& aValue)
{
    FEmptySelectionText = aValue;
    update();
}

void TCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = DisplayText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TCheckComboBox::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == view()->viewport() && aEvent->type() == QEvent::MouseButtonRelease)
    {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
        if (index.isValid())
        {
            // The click ticks the item and leaves the list open.
            SetChecked(index.row(), !Checked(index.row()));
            return true;
        }
    }
    return QComboBox::eventFilter(aWatched, aEvent);
}
