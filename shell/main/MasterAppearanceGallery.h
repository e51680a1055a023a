#pragma once
// The skin gallery of the "Appearance" tab: a few named items, each a picture with its caption, in
// rows of a fixed number of columns; one item is the selected one. A click
// on an item selects it and tells which.
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QToolButton;

class TRibbonGallery : public QWidget
{
    Q_OBJECT
public:
    explicit TRibbonGallery(QWidget* aParent = nullptr, int aColumns = 4);

    // Adds an item; its button is named aName + "Item".
    void AddItem(const QString& aName, const QString& aCaption, const QIcon& aIcon);
    void Clear();
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    QString ItemName(int aIndex) const;
    QToolButton* ItemButton(const QString& aName) const;
    // The item of that name (any case) becomes the selected one; another
    // name selects none.
    void SetSelectedItem(const QString& aName);
    QString SelectedItem() const;

signals:
    void ItemClicked(const QString& aName);

private:
    struct Item
    {
        QString Name;
        QToolButton* Button;
    };
    int FColumns;
    QGridLayout* FGrid;
    QButtonGroup* FGroup;
    QList<Item> FItems;
};
