#pragma once
// Helpers the windows of all subsystems use with the editors, combo boxes,
// grids, layouts and menus of the widget layer: a spin editor with a
// drop-down button, sizing of combo boxes, grids, memos, tree views and
// layouts to their content, filling and searching image combo boxes,
// release of layout groups, automatic keyboard accelerators for menu items,
// export of a grid to a file, the validation of a date-of-birth editor
// against its age bounds, extra editor buttons, check lists filled from
// word lists, memory tables filled from texts, grid bands and the look of
// hints. They keep no state of their own.
//
// The rules behind the widget routines are plain functions here too
// (AssignAccelerators, GridHeightForRows, CheckDateEditAge), so that they
// can be used and tested without widgets.
#include "core/types/DateTime.h"
#include "platform/ui/EditProperties.h"

#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QAction;
class QComboBox;
class QPixmap;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QTreeView;
class TCheckComboBox;
class TCheckListBox;
class TDBImageComboBox;
class TDateEdit;
class TGridBand;
class THintStyleController;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TMemData;
class TSpinEdit;

// ---------------------------------------------------------------- spin editor with a drop-down button

// A spin editor and, at its right, a square button with a down arrow (for a
// menu of values, OnDropDownMenu). The control is as high as the editor.
class TSpinEditMaxValue : public QWidget
{
    Q_OBJECT
public:
    using TKeyEvent = std::function<void(QObject* Sender, int aKey, Qt::KeyboardModifiers aShift)>;
    using TNotify = std::function<void(QObject* Sender)>;

    explicit TSpinEditMaxValue(QWidget* aOwner = nullptr);

    double MinValue() const;
    void SetMinValue(double aValue);
    double MaxValue() const;
    void SetMaxValue(double aValue);
    bool MinValueAssigned() const;
    // False forgets the bound; true keeps (or assigns) the current value.
    void SetMinValueAssigned(bool aValue);
    bool MaxValueAssigned() const;
    void SetMaxValueAssigned(bool aValue);
    // The editor's value; null when it is empty.
    QVariant Value() const;
    void SetValue(const QVariant& aValue);
    QString Text() const;
    // The width of the drop-down button.
    int ButtonWidth() const;

    TSpinEdit* SpinEdit() const { return FSpinEdit; }
    QToolButton* ButtonEdit() const { return FBtnEdit; }

    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent aEvent) { FOnKeyDown = std::move(aEvent); }
    const TNotify& OnDropDownMenu() const { return FOnDropDownMenu; }
    void SetOnDropDownMenu(TNotify aEvent) { FOnDropDownMenu = std::move(aEvent); }
    const TNotify& OnExit() const { return FOnExit; }
    void SetOnExit(TNotify aEvent) { FOnExit = std::move(aEvent); }
    const TNotify& OnChange() const { return FOnChanged; }
    void SetOnChange(TNotify aEvent) { FOnChanged = std::move(aEvent); }

protected:
    // Keeps the button square.
    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    TSpinEdit* FSpinEdit;
    QToolButton* FBtnEdit;
    TKeyEvent FOnKeyDown;
    TNotify FOnDropDownMenu;
    TNotify FOnExit;
    TNotify FOnChanged;
};

// ---------------------------------------------------------------- menu items

// A list of menu or ribbon items (actions).
class TdxBarItemList : public QList<QAction*>
{
public:
    void Add(std::initializer_list<QAction*> aItems)
    {
        for (QAction* item : aItems)
            append(item);
    }
};

// The position of aItem among the links; -1.
int IndexOfBarItemLink(const QList<QAction*>& aLinks, const QAction* aItem);

// A text from the data (a client's or group's name) made into a button's,
// tab's or menu item's caption: each "&" doubled so that it shows as
// itself instead of marking an accelerator ("Robert & Helen Marbury").
QString EscapeAccelerators(const QString& aText);

// One menu item as the accelerator rule sees it.
struct TAccelItem
{
    QString Caption;
    // The shortcut's key (Qt::Key_A ...) without modifiers; 0 for none.
    int ShortCutKey = 0;
};
// Gives every caption without an accelerator one that no other item uses:
// the letter of the item's shortcut when the caption holds it, else its
// first character, else a character after a blank, else any later
// character. Existing accelerators ("&" before a character; "&&" is an
// ampersand) are kept and reserved first.
void AssignAccelerators(QList<TAccelItem>& aItems);
// The same for the captions of menu items (their text and shortcut).
void AssignBarAccelerators(const QList<QAction*>& aLinks);

// ---------------------------------------------------------------- image combo boxes

// The first item whose description equals aText (case ignored); -1.
int IndexOfImageComboDescription(const QString& aText, const TImageComboBox* aItems);
// The first item whose value equals aValue; -1.
int IndexOfImageComboValue(const QVariant& aValue, const TImageComboBox* aItems);
// Selects the item of aValue; when there is none, aDefault's, and when that
// finds none either (and there are items), the first.
void SelectImageComboValueOrDefault(TImageComboBox* aBox, const QVariant& aValue, const QVariant& aDefault);
// Selects the first item whose description equals aText (case ignored),
// else the first item.
void SelectImageComboItemByText(TImageComboBox* aBox, const QString& aText);
// One item per text with the value aBase + its position; sorted by
// description when aSort.
void FillImageComboBoxItems(TImageComboBox* aItems, const QStringList& aTexts, bool aSort, int aBase);
void FillImageComboBoxItemsFrom0(TImageComboBox* aItems, const QStringList& aTexts, bool aSort);
// One item per number: its decimal text, the number as value.
void FillImageComboBoxNumbers(TImageComboBox* aItems, const QList<int>& aNumbers);
// One item per text, with the integer kept with it as value.
void FillImageComboBoxFromList(TImageComboBox* aItems, const QList<QPair<QString, int>>& aList);
// "No" (false) and "Yes" (true).
void FillYesNoImageComboBox(TImageComboBox* aItems);
// Sorts by description (case ignored); items whose description is aFirst
// come before all others.
void SortImageComboBoxItems(TImageComboBox* aItems, const QString& aFirst);

// ---------------------------------------------------------------- check lists and memory tables

// The words of a lookup word list as (word, id) pairs in list order (see
// WordItems in database/WordLists.h); no pairs for a missing list.
using TWordItems = QList<QPair<QString, int>>;
// Empties the list, then one unticked item per word: its text, the id as tag.
void FillCheckListFromWords(TCheckListBox* aItems, const TWordItems& aWords);
void FillCheckComboFromWords(TCheckComboBox* aItems, const TWordItems& aWords);
// Closes and opens the table, then appends per text the record (0, its
// position from 0, the text + aSuffix) to the table's first three fields.
void FillMemDataFromStrings(TMemData* aData, const QStringList& aTexts, const QString& aSuffix);

// ---------------------------------------------------------------- editor buttons

// The program's picture ":/png/<aName>"; a null picture when there is none.
void LoadGlyphFromResource(QPixmap& aGlyph, const QString& aName);
// The button shows the picture "BUTTON_DOWN_ARROW".
void SetDownArrowGlyph(TEditButton* aButton);
// The click handler of the properties' buttons becomes aClickHandler, and
// a picture button with the picture aResourceName is added.
void AddGlyphEditButton(TCustomEditProperties& aProperties, const QString& aResourceName,
                        TEditButtonClickEvent aClickHandler);
// Adds a button of that kind; a given click handler becomes the
// properties' one.
TEditButton* AddEditButton(TCustomEditProperties& aProperties, TEditButtonKind aKind,
                           TEditButtonClickEvent aClickHandler = {});

// ---------------------------------------------------------------- hints

// Hints stay 25 seconds; bold 10-point captions over 9-point text, in a
// rounded balloon with a small information icon and the call-out at the
// bottom left.
void ConfigHintStyle(THintStyleController* aController);

// ---------------------------------------------------------------- sizing to content

// The width a combo box needs to show its widest item text: W = the widest
// description (at least aMin); with aMin >= aMax, W itself; otherwise the
// box's width plus min(W, aMax) minus its text area's width, plus 5.
int GetImageComboBoxTextWidth(const TImageComboBox* aBox, int aMin, int aMax);
// The same for an image combo box bound to a field.
int GetDBImageComboBoxTextWidth(const TDBImageComboBox* aBox, int aMin, int aMax);
// The same over a plain combo box's items, always in the second form.
int GetComboBoxTextWidth(const QComboBox* aBox, int aMin, int aMax);

// What a grid shows besides its rows.
struct TGridExtras
{
    bool NewItemRow = false;
    int NavigatorHeight = 0;   // 0: no navigator
    int FooterHeight = 0;      // 0: no footer
};
// The height of a grid showing aRecordCount rows within [aMin, aMax]
// (one more for a new-item row): header + 2 + rows x row height, plus
// navigator and footer.
int GridHeightForRows(int aRecordCount, int aMin, int aMax, int aHeaderHeight, int aRowHeight,
                      const TGridExtras& aExtras = TGridExtras());
// The same for a table view: its header and the height of its first row
// (18 when it shows none).
int GetGridHeightForRows(const QTableView* aView, int aMin, int aMax, const TGridExtras& aExtras = TGridExtras());
// The height of "W" in the memo's font x (its line count + aExtraLines) + 6.
int GetMemoHeightForLines(const QPlainTextEdit* aMemo, int aExtraLines);
// Header height + 2 x frame width + the heights of all visible rows.
int GetTreeListHeightForNodes(QTreeView* aTree);
// The layout's content size, plus the scroll bar of a scroll area around it
// when that is visible.
int GetLayoutContentWidth(TLayoutControl* aLayout);
int GetLayoutContentHeight(TLayoutControl* aLayout);

void SetLayoutItemsEnabled(bool aEnabled, const QList<QWidget*>& aItems);
void SetGridItemsVisible(bool aVisible, QTableView* aView, const QList<int>& aColumns);
// The band's columns the grid shows; 0 for no band.
int GetBandVisibleColumnCount(const TGridBand* aBand);

// Empties a layout group: captioned items and other plain items are freed;
// an item holding a control frees it with aFreeControls, else hides it and
// gives it back to the group's parent; sub-groups are emptied the same way
// and freed. Anything else raises "unhandled TdxCustomLayoutITem class in
// releasing objects: " with its class name.
void ReleaseLayoutGroupItems(TLayoutGroup* aGroup, bool aFreeControls);

// ---------------------------------------------------------------- grid export

// Asks for a file (Excel, HTML, XML or text) and exports the grid's
// visible columns and all its rows there. Returns the file written; empty
// when the agent cancelled or the export failed (after telling the agent).
QString ExportGridToFile(const QString& aTitle, QTableView* aGrid);
// The export itself, after the file dialog: aFilterIndex 0 to 3 picks
// Excel, HTML, XML or text; the chosen name gets that format's extension.
QString ExportGridToChosenFile(QTableView* aGrid, const QString& aFileName, int aFilterIndex,
                               const QString& aTitle = QString());
// The same for a tree grid: every row, the children after their parent.
QString ExportGridToFile(const QString& aTitle, QTreeView* aGrid);
QString ExportGridToChosenFile(QTreeView* aGrid, const QString& aFileName, int aFilterIndex,
                               const QString& aTitle = QString());

// ---------------------------------------------------------------- date-of-birth editors

// The outcome of checking a date-of-birth entry.
struct TDateAgeCheck
{
    QString ErrorText;        // empty: accepted
    bool ResetEditor = false; // the entry was no date: the editor shows its value again
    QString DisplayValue;     // the text the editor shows instead (when not reset)
    bool Error() const { return !ErrorText.isEmpty(); }
};
// aDate: the entered date, InvalidDateValue when the text is no date.
// Before aMinDate: reset to the minimum (message names age 15); after
// aMaxDate, when aMaxDate is after aMinDate: reset to the maximum (age 90).
TDateAgeCheck CheckDateEditAge(const QString& aDescription, TDateTime aDate, TDateTime aMinDate, TDateTime aMaxDate);
// The validate handler of a date-of-birth editor whose minimum and maximum
// dates hold the age bounds.
void ValidateDateEditAge(const QString& aFieldDescription, TDateEdit* aEdit, QVariant& aDisplayValue, bool& aError,
                         QString& aErrorText);
