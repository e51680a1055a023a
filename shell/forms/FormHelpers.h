#pragma once
// Helpers the shell's windows share: the dimmed modal display of a base
// window, button glyphs from the program's pictures, and the form builder
// that makes a window's named controls in their layout groups.
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/RadioGroup.h"
#include "shell/forms/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractButton;
class QAbstractItemModel;
class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;
class TCheckListBox;
class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TPELXBaseForm;

// Shows aForm modally above the dimmed background that covers the main
// window (see ShowModalDimmed for dialogs) and returns its modal result
// (mrCancel for no form).
int ShowModalDimmed(TPELXBaseForm* aForm);

// Puts the PNG picture ":/png/<aResourceName>" on the button; a missing
// picture leaves the button without one. The button keeps the name asked for
// in its property ButtonPictureProperty.
void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName);
inline constexpr char ButtonPictureProperty[] = "pelxPicture";

// The "&OK" (default, check picture) and "&Cancel" (cancel picture) buttons
// of a window, named btnOK and btnCancel, with aParent as their parent; the
// caller places and connects them.
void CreateOKCancelButtons(QWidget* aParent, QPushButton*& aOK, QPushButton*& aCancel);
// The same buttons in a row at the right, added at the end of aLayout (the
// layout of aParent).
void AddOKCancelFooter(QWidget* aParent, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel);

// Fills aOwner with the skinned layout control that holds a window's or a
// settings page's controls ("lctrlData"), inside a scroll area ("scrData")
// that scrolls it when the window is smaller than the form.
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
// Keeps aControl, narrower than its row (a maximum width), at the left of
// its item beside the caption: the rest of the row stays empty instead of
// widening the caption and pushing the control to the far edge.
void KeepBesideCaption(QWidget* aControl);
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

// An image combo box with these items (description and value).
TImageComboBox* AddImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const std::vector<std::pair<QString, int>>& aItems);
// A check combo box with these items.
TCheckComboBox* AddCheckComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QStringList& aItems);

// The texts of an Enum row's names, and the names as (text, ordinal)
// items; none for another kind of row.
QStringList EnumTexts(const TFieldDef& aField);
std::vector<std::pair<QString, int>> EnumItems(const TFieldDef& aField);

// ------------------------------------------------------------ bound controls
//
// (The editors' headers come with this one: the bound helpers are
// templates over them.)
//
// A window or page binds its controls to its objects once and shows and
// stores them all at once through its binder: the settings page base's own
// (TfrmSetupBase sets it), or, for any other window, one the window gets
// with its first bound control.
//
//     edtBalance = AddBoundCurrencyEdit(lgInputs, QStringLiteral("edtBalance"), QStringLiteral("Balance"),
//                                       &FInputs, &TInputs::Balance, &TInputs::SetBalance);
//     ...
//     FormBinder(this).Load();    // the values into the controls
//     FormBinder(this).Save();    // the agent's entries into the objects
//
// The kinds of control and value that go together are those of
// TSettingsBinder.

// The binder of the window or page that holds aWidget: the nearest one
// set on aWidget or a widget around it, else one of the top-level widget's
// own, made on first use.
TSettingsBinder& FormBinder(QWidget* aWidget);
// Makes aBinder the binder of aOwner and every widget inside it (null: none
// of its own any more). It must outlive aOwner's bindings.
void SetFormBinder(QWidget* aOwner, TSettingsBinder* aBinder);

// Binds aControl (one made by a form helper, already inside its window) to
// aObject's getter and setter through the window's binder; hands the
// control back.
template <class TControl, class TObject, class TGet, class TSetter>
TControl* Bound(TControl* aControl, TObject* aObject, TGet aGet, TSetter aSet)
{
    FormBinder(aControl).Bind(aControl, aObject, aGet, aSet);
    return aControl;
}

// The same by a row of aObject's field table (TObject::Fields()).
template <class TControl, class TObject>
TControl* Bound(TControl* aControl, TObject* aObject, const QString& aField)
{
    FormBinder(aControl).Bind(aControl, aObject, aField);
    return aControl;
}

// The Add… helpers above, bound to aObject: aBinding is the name of a row
// of the object's field table, or a getter and a setter (nullptr as the
// setter: shown only).
//
//     cedBalance = AddBoundCurrencyEdit(lgInputs, u"cedBalance"_s, u"&Balance"_s, &FInputs, u"Balance"_s);
template <class TObject, class... TBinding>
TCurrencyEdit* AddBoundCurrencyEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                    TObject* aObject, TBinding... aBinding)
{
    return Bound(AddCurrencyEdit(aGroup, aName, aCaption), aObject, aBinding...);
}
template <class TObject, class... TBinding>
TPercentEdit* AddBoundPercentEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                                  TBinding... aBinding)
{
    return Bound(AddPercentEdit(aGroup, aName, aCaption), aObject, aBinding...);
}
template <class TObject, class... TBinding>
TSpinEdit* AddBoundSpinEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMin,
                            double aMax, TObject* aObject, TBinding... aBinding)
{
    return Bound(AddSpinEdit(aGroup, aName, aCaption, aMin, aMax), aObject, aBinding...);
}
template <class TObject, class... TBinding>
TDateEdit* AddBoundDateEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                            TBinding... aBinding)
{
    return Bound(AddDateEdit(aGroup, aName, aCaption), aObject, aBinding...);
}
template <class TObject, class... TBinding>
QLineEdit* AddBoundTextEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                            TBinding... aBinding)
{
    return Bound(AddTextEdit(aGroup, aName, aCaption), aObject, aBinding...);
}
template <class TObject, class... TBinding>
QPlainTextEdit* AddBoundMemo(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                             TBinding... aBinding)
{
    return Bound(AddMemo(aGroup, aName, aCaption), aObject, aBinding...);
}
// A check box captioned aCaption (it has no layout item of its own).
template <class TObject, class... TBinding>
QCheckBox* AddBoundCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                            TBinding... aBinding)
{
    return Bound(AddLayoutCheckBox(aGroup, aName, aCaption), aObject, aBinding...);
}
// An image combo box with aItems (description and value), bound by value.
template <class TObject, class... TBinding>
TImageComboBox* AddBoundImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                      const std::vector<std::pair<QString, int>>& aItems, TObject* aObject,
                                      TBinding... aBinding)
{
    return Bound(AddImageComboBox(aGroup, aName, aCaption, aItems), aObject, aBinding...);
}
template <class TObject, class... TBinding>
TRadioGroup* AddBoundRadioGroup(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                const QStringList& aItems, TObject* aObject, TBinding... aBinding)
{
    return Bound(AddRadioGroup(aGroup, aName, aCaption, aItems), aObject, aBinding...);
}
template <class TObject, class... TBinding>
TCheckComboBox* AddBoundCheckComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                      const QStringList& aItems, TObject* aObject, TBinding... aBinding)
{
    return Bound(AddCheckComboBox(aGroup, aName, aCaption, aItems), aObject, aBinding...);
}

// The choices of an Enum row, one per name in the names' order: a fixed
// combo box's items, a radio group's buttons, an image combo box's items
// (valued by ordinal).
template <class TObject>
QComboBox* AddBoundComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                            const QString& aField)
{
    QComboBox* combo = AddComboBox(aGroup, aName, aCaption);
    combo->addItems(EnumTexts(TObject::Fields().Field(aField)));
    return Bound(combo, aObject, aField);
}
template <class TObject>
TRadioGroup* AddBoundRadioGroup(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, TObject* aObject,
                                const QString& aField)
{
    return Bound(AddRadioGroup(aGroup, aName, aCaption, EnumTexts(TObject::Fields().Field(aField))), aObject, aField);
}
template <class TObject>
TImageComboBox* AddBoundImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                      TObject* aObject, const QString& aField)
{
    return Bound(AddImageComboBox(aGroup, aName, aCaption, EnumItems(TObject::Fields().Field(aField))), aObject,
                 aField);
}

// ------------------------------------------------------ bound by a row
//
// An input in one line: the control takes its caption, its display format,
// its range and its decimals from the row aField of aObject's field table
// (TObject::Fields()); aCaption, when given, is shown in place of the row's
// caption (a window's own wording, "&" keys). What the row does not give
// stays as the editor has it.
//
//     cedBalance = AddBoundCurrencyEdit(lgInputs, u"cedBalance"_s, &FInputs, u"Balance"_s);
//     spnYears = AddBoundSpinEdit(lgInputs, u"spnYears"_s, &FInputs, u"Years"_s, u"&Years"_s);
//
// A spin editor needs the row's range (EFieldRange otherwise: the table
// lacks what the window needs).

// The caption of a control bound to aField: aCaption, else the row's.
QString FieldCaption(const TFieldDef& aField, const QString& aCaption);
// The row's display format, range and decimals on the editor (a spin
// editor takes the range when it is made, and keeps its own format).
void ApplyFieldLimits(TCurrencyEdit* aEdit, const TFieldDef& aField);
void ApplyFieldLimits(TDateEdit* aEdit, const TFieldDef& aField);

// A row without the range its editor needs.
class EFieldRange : public std::invalid_argument
{
public:
    explicit EFieldRange(const QString& aName);
};

template <class TObject>
TCurrencyEdit* AddBoundCurrencyEdit(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                                    const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    TCurrencyEdit* edit = AddCurrencyEdit(aGroup, aName, FieldCaption(field, aCaption));
    ApplyFieldLimits(edit, field);
    return Bound(edit, aObject, aField);
}
template <class TObject>
TPercentEdit* AddBoundPercentEdit(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                                  const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    TPercentEdit* edit = AddPercentEdit(aGroup, aName, FieldCaption(field, aCaption));
    ApplyFieldLimits(edit, field);
    return Bound(edit, aObject, aField);
}
template <class TObject>
TSpinEdit* AddBoundSpinEdit(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                            const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    if (!field.HasRange())
        throw EFieldRange(field.Name());
    TSpinEdit* edit = AddSpinEdit(aGroup, aName, FieldCaption(field, aCaption), field.Minimum(), field.Maximum());
    return Bound(edit, aObject, aField);
}
template <class TObject>
TDateEdit* AddBoundDateEdit(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                            const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    TDateEdit* edit = AddDateEdit(aGroup, aName, FieldCaption(field, aCaption));
    ApplyFieldLimits(edit, field);
    return Bound(edit, aObject, aField);
}
template <class TObject>
QLineEdit* AddBoundTextEdit(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                            const QString& aCaption = QString())
{
    return Bound(AddTextEdit(aGroup, aName, FieldCaption(TObject::Fields().Field(aField), aCaption)), aObject, aField);
}
template <class TObject>
QCheckBox* AddBoundCheckBox(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                            const QString& aCaption = QString())
{
    return Bound(AddLayoutCheckBox(aGroup, aName, FieldCaption(TObject::Fields().Field(aField), aCaption)), aObject,
                 aField);
}
template <class TObject>
TImageComboBox* AddBoundImageComboBox(TLayoutGroup* aGroup, const QString& aName, TObject* aObject,
                                      const QString& aField, const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    return Bound(AddImageComboBox(aGroup, aName, FieldCaption(field, aCaption), EnumItems(field)), aObject, aField);
}
// The items a window offers (a part of the row's names, in its own order).
template <class TObject>
TImageComboBox* AddBoundImageComboBox(TLayoutGroup* aGroup, const QString& aName,
                                      const std::vector<std::pair<QString, int>>& aItems, TObject* aObject,
                                      const QString& aField, const QString& aCaption = QString())
{
    return Bound(AddImageComboBox(aGroup, aName, FieldCaption(TObject::Fields().Field(aField), aCaption), aItems),
                 aObject, aField);
}
template <class TObject>
QComboBox* AddBoundComboBox(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                            const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    QComboBox* combo = AddComboBox(aGroup, aName, FieldCaption(field, aCaption));
    combo->addItems(EnumTexts(field));
    return Bound(combo, aObject, aField);
}
template <class TObject>
TRadioGroup* AddBoundRadioGroup(TLayoutGroup* aGroup, const QString& aName, TObject* aObject, const QString& aField,
                                const QString& aCaption = QString())
{
    const TFieldDef& field = TObject::Fields().Field(aField);
    return Bound(AddRadioGroup(aGroup, aName, FieldCaption(field, aCaption), EnumTexts(field)), aObject, aField);
}

// ------------------------------------------------------ rows and columns
//
// Controls side by side or above one another inside a group: AddNested
// makes a group without a caption for a Row (left to right) or a Col (top to
// bottom) and fills it with its parts, in order. A part is a function that
// adds to the group it is given (the form helpers above), Stretch (the free
// space), or a nested Row or Col. The controls keep the names and the
// named layout items the helpers give them anywhere else.
//
//     AddNested(lgInputs, Row{[&](TLayoutGroup* g) { edtBalance = AddCurrencyEdit(g, "edtBalance", "Balance"); },
//                             Col{[&](TLayoutGroup* g) { edtRate = AddPercentEdit(g, "edtRate", "Rate"); },
//                                 [&](TLayoutGroup* g) { dteStart = AddDateEdit(g, "dteStart", "Start"); }},
//                             Stretch});
//
// Row{QStringLiteral("lgAmounts"), {...}} names the group it makes.

struct TLayoutStretch
{};
inline constexpr TLayoutStretch Stretch{};

struct Row;
struct Col;

class TLayoutPart
{
public:
    template <class F, std::enable_if_t<std::is_invocable_v<const F&, TLayoutGroup*>, int> = 0>
    TLayoutPart(F aMake) : FMake([aMake](TLayoutGroup* aGroup) { aMake(aGroup); })
    {}
    TLayoutPart(TLayoutStretch);
    TLayoutPart(const Row& aRow);
    TLayoutPart(const Col& aCol);

    // Adds the part to aGroup.
    void AddTo(TLayoutGroup* aGroup) const { FMake(aGroup); }

private:
    std::function<void(TLayoutGroup*)> FMake;
};

struct Row
{
    Row(std::initializer_list<TLayoutPart> aParts) : Parts(aParts) {}
    Row(const QString& aName, std::initializer_list<TLayoutPart> aParts) : Name(aName), Parts(aParts) {}
    QString Name;
    std::vector<TLayoutPart> Parts;
};

struct Col
{
    Col(std::initializer_list<TLayoutPart> aParts) : Parts(aParts) {}
    Col(const QString& aName, std::initializer_list<TLayoutPart> aParts) : Name(aName), Parts(aParts) {}
    QString Name;
    std::vector<TLayoutPart> Parts;
};

// The group made for the row or column, added at the end of aParent.
TLayoutGroup* AddNested(TLayoutGroup* aParent, const Row& aRow);
TLayoutGroup* AddNested(TLayoutGroup* aParent, const Col& aCol);
// The free space at the end of aGroup.
void AddStretch(TLayoutGroup* aGroup);
