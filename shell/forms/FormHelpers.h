#pragma once
// Helpers the shell's windows share: the dimmed modal display of a base
// window, button glyphs from the program's pictures, and the form builder
// that makes a window's named controls in their layout groups.
#include <QString>
#include <QStringList>

class QAbstractButton;
class QAbstractItemModel;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TCheckComboBox;
class TCheckListBox;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TPELXBaseForm;
class TPercentEdit;
class TRadioGroup;
class TSpinEdit;

// Shows aForm modally above the dimmed background that covers the main
// window (see ShowModalDimmed for dialogs) and returns its modal result
// (mrCancel for no form).
int ShowModalDimmed(TPELXBaseForm* aForm);

// Puts the PNG picture ":/png/<aResourceName>" on the button; a missing
// picture leaves the button without one.
void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName);

// The "&OK" (default, check picture) and "&Cancel" (cancel picture) buttons
// of a window, named btnOK and btnCancel, with aParent as their parent; the
// caller places and connects them.
void CreateOKCancelButtons(QWidget* aParent, QPushButton*& aOK, QPushButton*& aCancel);
// The same buttons in a row at the right, added at the end of aLayout (the
// layout of aParent).
void AddOKCancelFooter(QWidget* aParent, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel);

// Fills aOwner with the skinned layout control that holds a window's or a
// settings page's controls ("lctrlData").
TLayoutControl* CreateDataLayout(QWidget* aOwner);
// A group named aName added to aParent; its caption shows when it has one.
TLayoutGroup* AddLayoutGroup(TLayoutGroup* aParent, const QString& aName, const QString& aCaption);
// A check box named aName added to aGroup.
QCheckBox* AddLayoutCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption);

// ---------------------------------------------------------------- form builder
//
// Each Add… helper below makes a control named aName (the component name
// tests find it by), adds it to aGroup in a layout item captioned aCaption
// and returns the typed control. The item is named aItemName, or, when that
// is empty, "lli" followed by aName without its three-letter prefix
// ("edtUserName" puts its item under "lliUserName"). An empty caption shows
// the control alone.
//
//     auto* lgLocalDB = AddLayoutGroup(FLayout, QStringLiteral("lgLocalDB"), QStringLiteral("Local Database"));
//     edtUserName = AddTextEdit(lgLocalDB, QStringLiteral("edtUserName"), QStringLiteral("User Name"));
//     spnCount = AddSpinEdit(lgLocalDB, QStringLiteral("spnCount"), QStringLiteral("Clients"), 1, 18);
//     tbvwAccounts = AddGrid(lgLocalDB, QStringLiteral("tbvwAccounts"), QStringLiteral("Accounts"), FAccounts);
//
// The caption of the item is the buddy of the control, so "&" marks a key
// that focuses it.

// The item name the helpers give a control's item when none is given.
QString DefaultLayoutItemName(const QString& aControlName);
// The layout item that holds aControl (its own or an enclosing widget's);
// null when there is none.
TLayoutItem* LayoutItemOf(const QWidget* aControl);

// Any control, made by the caller (a control with buttons beside it, a
// widget of its own); null makes a text item (a caption alone) named
// aItemName.
TLayoutItem* AddLayoutItem(TLayoutGroup* aGroup, const QString& aItemName, const QString& aCaption,
                           QWidget* aControl = nullptr);

TCurrencyEdit* AddCurrencyEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                               const QString& aItemName = QString());
TPercentEdit* AddPercentEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                             const QString& aItemName = QString());
// A nullable spin editor within [aMin, aMax].
TSpinEdit* AddSpinEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMin, double aMax,
                       const QString& aItemName = QString());
TDateEdit* AddDateEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                       const QString& aItemName = QString());
TImageComboBox* AddImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QString& aItemName = QString());
TCheckComboBox* AddCheckComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QString& aItemName = QString());
TCheckListBox* AddCheckListBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                               const QString& aItemName = QString());
// A drop-down list; aEditable lets the agent type a text of his own.
QComboBox* AddComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, bool aEditable = false,
                       const QString& aItemName = QString());
QLineEdit* AddTextEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                       const QString& aItemName = QString());
// A text editor showing '*' for every character.
QLineEdit* AddPasswordEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                           const QString& aItemName = QString());
// Several lines of plain text.
QPlainTextEdit* AddMemo(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                        const QString& aItemName = QString());
// Radio buttons for aItems, none chosen; the caption stands above them.
TRadioGroup* AddRadioGroup(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                           const QStringList& aItems, const QString& aItemName = QString());
// A grid over aModel (a TColumnModel or TDataSetModel): whole rows are
// selected one at a time, the row numbers are hidden and the last column
// takes the free width; the caption stands above the grid.
QTableView* AddGrid(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, QAbstractItemModel* aModel,
                    const QString& aItemName = QString());
