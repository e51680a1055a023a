#pragma once
// A column of radio buttons of which at most one is chosen; the chosen
// one's position is the editor's value (-1: none).
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

class TRadioGroup : public QWidget
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* aParent = nullptr);

    // One button per text, none chosen; the buttons are named after the
    // group and their position ("rgrpKind0", "rgrpKind1", ...).
    void SetItems(const QStringList& aItems);
    QStringList Items() const;
    int ItemCount() const;
    QRadioButton* Button(int aIndex) const;

    // -1 when none is chosen; a position out of range chooses none.
    int ItemIndex() const;
    void SetItemIndex(int aIndex);

signals:
    // The choice changed, by the agent or the program.
    void ItemIndexChanged(int aIndex);

private:
    QButtonGroup* FButtons;
    QVBoxLayout* FLayout;
};
