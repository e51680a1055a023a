#pragma once
// A list of items the agent ticks, each with a text and a number the owner
// keeps with it (a record's id).
#include <QListView>

template <class Row>
class TColumnModel;

class TCheckListBox : public QListView
{
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* aParent = nullptr);

    // Appends an unticked item; returns its position.
    int AddItem(const QString& aText, int aTag = 0);
    void ClearItems();
    int ItemCount() const;
    // Empty text, tag 0 and unticked for a position out of range.
    QString ItemText(int aIndex) const;
    int Tag(int aIndex) const;
    bool Checked(int aIndex) const;
    void SetChecked(int aIndex, bool aChecked);

signals:
    // An item was ticked or unticked, by the agent or the program.
    void CheckChanged(int aIndex);

private:
    struct TItem
    {
        QString Text;
        int Tag = 0;
        bool Checked = false;
    };
    bool Valid(int aIndex) const { return aIndex >= 0 && aIndex < ItemCount(); }
    TColumnModel<TItem>* FItems;
};
