#pragma once
// Drop-down editors: the image combo (items with a picture and a value of
// their own) and the check combo (items ticked in the drop-down, shown as
// one text).
#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <QVariant>

template <class Row>
class TColumnModel;

struct TImageComboBoxItem
{
    QString Description;
    QVariant Value;
    int ImageIndex = -1;
};

class TImageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TImageComboBox(QWidget* aParent = nullptr);

    // Pictures the items refer to by index.
    void SetImages(const QList<QPixmap>& aImages);
    void AddItem(const QString& aDescription, const QVariant& aValue, int aImageIndex = -1);
    void ClearItems();
    int ItemCount() const { return count(); }
    TImageComboBoxItem Item(int aIndex) const;

    // The value of the chosen item; null when none is chosen.
    QVariant EditValue() const;
    // Chooses the first item with that value; none when no item has it.
    void SetEditValue(const QVariant& aValue);

signals:
    void EditValueChanged();

private:
    void UpdateIcons();
    QList<QPixmap> FImages;
};

// An image combo box bound to a field of a data source: it carries the
// field's name; its owner moves the value between the field and the box.
class TDBImageComboBox : public TImageComboBox
{
    Q_OBJECT
public:
    using TImageComboBox::TImageComboBox;

    QString DataField() const { return FDataField; }
    void SetDataField(const QString& aFieldName) { FDataField = aFieldName; }

private:
    QString FDataField;
};

class TCheckComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr const char* DefaultEmptySelectionText = "None selected";

    explicit TCheckComboBox(QWidget* aParent = nullptr);

    // aTag: a number the owner keeps with the item (a record's id).
    void AddItem(const QString& aDescription, int aTag = 0);
    void ClearItems();
    int ItemCount() const { return count(); }
    int Tag(int aIndex) const;
    bool Checked(int aIndex) const;
    void SetChecked(int aIndex, bool aChecked);

    // Bit n set for a ticked item n (the first 64 items).
    qulonglong EditValue() const;
    void SetEditValue(qulonglong aValue);

    // The ticked descriptions joined by the delimiter, or the empty
    // selection text.
    QString DisplayText() const;
    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& aValue);
    QString EmptySelectionText() const { return FEmptySelectionText; }
    void SetEmptySelectionText(const QString& aValue);

signals:
    void EditValueChanged();

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    struct TItem
    {
        QString Description;
        int Tag = 0;
        bool Checked = false;
    };
    bool Valid(int aIndex) const { return aIndex >= 0 && aIndex < count(); }
    TColumnModel<TItem>* FModel;
    QString FDelimiter = QStringLiteral(";");
    QString FEmptySelectionText = QLatin1String(DefaultEmptySelectionText);
};
