/*
 * Widget helpers that mostly work in one pass on a control the caller hands in. Where a rule needs
 * no widget it stands apart: AssignBarAccelerators copies actions into plain items, runs
 * AssignAccelerators and writes the captions back; GetGridHeightForRows and ValidateDateEditAge
 * likewise gather values from the control and leave the decision to GridHeightForRows and
 * CheckDateEditAge. An export runs from the file dialog through ExportGridToChosenFile, which
 * picks the columns, to one routine shared by table and tree views. TSpinEditMaxValue joins two
 * child widgets and passes their signals and events to callbacks.
 */
#include "core/ui/EditHelpers.h"

#include "core/Tracing.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/SystemSetup.h"
#include "core/types/Exception.h"
#include "core/ui/ChartPictures.h"
#include "core/ui/GridExport.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridBand.h"
#include "platform/ui/HintStyle.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/MemData.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

// ---------------------------------------------------------------- TSpinEditMaxValue

TSpinEditMaxValue::TSpinEditMaxValue(QWidget* aOwner) : QWidget(aOwner)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FSpinEdit = new TSpinEdit(this);
    FSpinEdit->setObjectName(QStringLiteral("FSpinEdit"));
    layout->addWidget(FSpinEdit, 1);
    FBtnEdit = new QToolButton(this);
    FBtnEdit->setObjectName(QStringLiteral("FBtnEdit"));
    FBtnEdit->setArrowType(Qt::DownArrow);
    FBtnEdit->setAutoRaise(true);
    FBtnEdit->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FBtnEdit);
    // The height must be fixed before the button is sized, because the button takes its side from
    // height(), which is only right after this call.
    setFixedHeight(FSpinEdit->sizeHint().height());
    FBtnEdit->setFixedSize(height(), height());

    // Keys and focus go to the inner line edit, not to this outer widget, so eventFilter must
    // watch that edit for OnKeyDown and OnExit to fire.
    FSpinEdit->InnerEdit()->installEventFilter(this);
    // The callback is looked up when the signal arrives, so it may be set, replaced or cleared at
    // any time after construction. An unset one is skipped, as calling an empty std::function
    // would throw.
    connect(FSpinEdit, &TSpinEdit::EditValueChanged, this, [this] {
        if (FOnChanged)
            FOnChanged(this);
    });
    connect(FBtnEdit, &QToolButton::clicked, this, [this] {
        if (FOnDropDownMenu)
            FOnDropDownMenu(this);
    });
}

// The bounds are kept in the spin editor alone: the getters read its ActiveProperties(), the
// setters write to its Properties().
double TSpinEditMaxValue::MinValue() const
{
    return FSpinEdit->ActiveProperties().MinValue();
}

void TSpinEditMaxValue::SetMinValue(double aValue)
{
    FSpinEdit->Properties().SetMinValue(aValue);
}

double TSpinEditMaxValue::MaxValue() const
{
    return FSpinEdit->ActiveProperties().MaxValue();
}

void TSpinEditMaxValue::SetMaxValue(double aValue)
{
    FSpinEdit->Properties().SetMaxValue(aValue);
}

bool TSpinEditMaxValue::MinValueAssigned() const
{
    return FSpinEdit->ActiveProperties().MinValueAssigned();
}

void TSpinEditMaxValue::SetMinValueAssigned(bool aValue)
{
    TSpinEditProperties& props = FSpinEdit->Properties();
    // True writes the present bound back onto itself, so the number stays as it is while the
    // setter runs as for a new bound.
    if (aValue)
        props.SetMinValue(props.MinValue());
    else
        props.ClearMinValue();
}

bool TSpinEditMaxValue::MaxValueAssigned() const
{
    return FSpinEdit->ActiveProperties().MaxValueAssigned();
}

void TSpinEditMaxValue::SetMaxValueAssigned(bool aValue)
{
    TSpinEditProperties& props = FSpinEdit->Properties();
    if (aValue)
        props.SetMaxValue(props.MaxValue());
    else
        props.ClearMaxValue();
}

QVariant TSpinEditMaxValue::Value() const
{
    return FSpinEdit->EditValue();
}

void TSpinEditMaxValue::SetValue(const QVariant& aValue)
{
    FSpinEdit->SetEditValue(aValue);
}

QString TSpinEditMaxValue::Text() const
{
    return FSpinEdit->Text();
}

int TSpinEditMaxValue::ButtonWidth() const
{
    return FBtnEdit->width();
}

// The base class handles the event first. Sizing the button only moves width between it and the
// spin editor; this widget's own height is fixed, so the call does not feed back into another
// change of height.
void TSpinEditMaxValue::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    FBtnEdit->setFixedSize(height(), height());
}

// Reports key presses and loss of focus of the inner edit before the edit handles them. The
// callback gets the key and modifiers but not the event, and the base class's result is returned,
// so a handler cannot swallow a key here.
bool TSpinEditMaxValue::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FSpinEdit->InnerEdit())
    {
        if (aEvent->type() == QEvent::KeyPress && FOnKeyDown)
        {
            auto* key = static_cast<QKeyEvent*>(aEvent);
            FOnKeyDown(this, key->key(), key->modifiers());
        }
        else if (aEvent->type() == QEvent::FocusOut && FOnExit)
            FOnExit(this);
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- accelerators

namespace {

// The character after a single "&" ("&&" is a literal ampersand); null
// when the caption has none.
QChar AcceleratorOf(const QString& aCaption)
{
    // The loop stops one short of the end, so a lone "&" as the last character marks nothing.
    for (int i = 0; i + 1 < aCaption.size(); ++i)
        if (aCaption.at(i) == QLatin1Char('&'))
        {
            if (aCaption.at(i + 1) != QLatin1Char('&'))
                return aCaption.at(i + 1);
            // Steps over the second "&" of a pair; otherwise it would be taken for a mark of its
            // own. In "R&&D &Plan" the pair is passed and the result is "P", not "D".
            ++i;
        }
    return QChar();
}

// aUsed must hold upper-case characters, as AssignAccelerators stores them; so "s" and "S" count
// as the same key. Digits and punctuation are allowed, only blanks and ampersands are ruled out.
bool Usable(QChar aChar, const QSet<QChar>& aUsed)
{
    return aChar != QLatin1Char(' ') && aChar != QLatin1Char('&') && !aUsed.contains(aChar.toUpper());
}

}  // namespace

int IndexOfBarItemLink(const QList<QAction*>& aLinks, const QAction* aItem)
{
    for (int i = 0; i < aLinks.size(); ++i)
        if (aLinks.at(i) == aItem)
            return i;
    return -1;
}

// Works in passes from the best choice to the weakest, each over the items the former ones left,
// in list order. For "Save", "Send" and "Sort &All" without shortcuts, A is reserved first, "Save"
// takes S by its first character, and "Send", finding S taken, ends as "S&end" in the last pass.
void AssignAccelerators(QList<TAccelItem>& aItems)
{
    // Upper-case characters taken so far. Two captions that come in with the same accelerator both
    // keep it; the set only guards the ones added here.
    QSet<QChar> used;
    // Positions in aItems, not copies, so that the passes change the captions in place.
    QList<int> pending;
    // 1. Accelerators the captions already have are kept.
    for (int i = 0; i < aItems.size(); ++i)
    {
        const QChar accel = AcceleratorOf(aItems.at(i).Caption);
        if (!accel.isNull())
            used.insert(accel.toUpper());
        else
            pending << i;
    }
    // Reserves the character and marks it. The reservation has to come first, since inserting the
    // "&" moves the character to aPos + 1.
    auto place = [&](int aItem, int aPos) {
        QString& caption = aItems[aItem].Caption;
        used.insert(caption.at(aPos).toUpper());
        caption.insert(aPos, QLatin1Char('&'));
    };
    // 2. The letter of the item's shortcut.
    for (auto it = pending.begin(); it != pending.end();)
    {
        const TAccelItem& item = aItems.at(*it);
        // Only plain letters qualify; a function key or a digit leaves the item to the later
        // passes. This pass runs over all items before first characters are given out, so with
        // "Close" and "Copy" (Ctrl+C) it is "Copy" that gets C, and "Close" becomes "C&lose".
        if (item.ShortCutKey >= Qt::Key_A && item.ShortCutKey <= Qt::Key_Z)
        {
            const QChar letter(QLatin1Char(static_cast<char>('A' + (item.ShortCutKey - Qt::Key_A))));
            const int pos = static_cast<int>(item.Caption.indexOf(letter, 0, Qt::CaseInsensitive));
            if (!used.contains(letter) && pos >= 0)
            {
                place(*it, pos);
                // erase() returns the next element, so the increment at the end of the loop must
                // be skipped or an item would be missed.
                it = pending.erase(it);
                continue;
            }
        }
        ++it;
    }
    // 3. The first character.
    for (auto it = pending.begin(); it != pending.end();)
    {
        const QString& caption = aItems.at(*it).Caption;
        if (!caption.isEmpty() && Usable(caption.at(0), used))
        {
            place(*it, 0);
            it = pending.erase(it);
            continue;
        }
        ++it;
    }
    // 4. A character after a blank (every pending item but the last).
    const int wordItems = static_cast<int>(pending.size()) - 1;
    QList<int> stillPending;
    for (int p = 0; p < pending.size(); ++p)
    {
        bool placed = false;
        if (p < wordItems)
        {
            const QString& caption = aItems.at(pending.at(p)).Caption;
            for (int i = 0; i + 1 < caption.size() && !placed; ++i)
                if (caption.at(i) == QLatin1Char(' ') && Usable(caption.at(i + 1), used))
                {
                    place(pending.at(p), i + 1);
                    placed = true;
                }
        }
        // Collected in a new list rather than erased, because the test against wordItems relies on
        // positions in pending staying put.
        if (!placed)
            stillPending << pending.at(p);
    }
    // 5. Any later character.
    for (int item : stillPending)
    {
        const QString& caption = aItems.at(item).Caption;
        // Starts at 1 because the first character was already tried. When every character is taken
        // or unusable, the caption stays without an accelerator.
        for (int i = 1; i < caption.size(); ++i)
            if (Usable(caption.at(i), used))
            {
                place(item, i);
                break;
            }
    }
}

// Null actions are allowed in aLinks. Each one still adds an item, with an empty caption that no
// pass can mark, so that items and aLinks keep matching positions for the write-back.
void AssignBarAccelerators(const QList<QAction*>& aLinks)
{
    QList<TAccelItem> items;
    for (const QAction* action : aLinks)
    {
        TAccelItem item;
        item.Caption = action ? action->text() : QString();
        // Only the first key combination of the shortcut counts, and key() drops its modifiers:
        // Ctrl+S gives Qt::Key_S.
        if (action && !action->shortcut().isEmpty())
            item.ShortCutKey = action->shortcut()[0].key();
        items << item;
    }
    AssignAccelerators(items);
    // Writes back just the captions that gained a mark; the other actions are not touched.
    for (int i = 0; i < aLinks.size(); ++i)
        if (aLinks.at(i) && aLinks.at(i)->text() != items.at(i).Caption)
            aLinks.at(i)->setText(items.at(i).Caption);
}

// ---------------------------------------------------------------- image combo boxes

int IndexOfImageComboDescription(const QString& aText, const TImageComboBox* aItems)
{
    for (int i = 0; i < aItems->ItemCount(); ++i)
        if (aItems->Item(i).Description.compare(aText, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IndexOfImageComboValue(const QVariant& aValue, const TImageComboBox* aItems)
{
    for (int i = 0; i < aItems->ItemCount(); ++i)
        if (aItems->Item(i).Value == aValue)
            return i;
    return -1;
}

// The found item is selected by position. Only the fallback goes through SetEditValue, and its
// effect is checked by the resulting index, so a default that matches nothing still ends on the
// first item. An empty box gets no selection by index.
void SelectImageComboValueOrDefault(TImageComboBox* aBox, const QVariant& aValue, const QVariant& aDefault)
{
    const int i = IndexOfImageComboValue(aValue, aBox);
    if (i >= 0)
    {
        aBox->setCurrentIndex(i);
        return;
    }
    aBox->SetEditValue(aDefault);
    if (aBox->currentIndex() < 0 && aBox->ItemCount() > 0)
        aBox->setCurrentIndex(0);
}

void SelectImageComboItemByText(TImageComboBox* aBox, const QString& aText)
{
    const int i = IndexOfImageComboDescription(aText, aBox);
    if (i >= 0)
        aBox->setCurrentIndex(i);
    else if (aBox->ItemCount() > 0)
        aBox->setCurrentIndex(0);
}

void FillImageComboBoxItems(TImageComboBox* aItems, const QStringList& aTexts, bool aSort, int aBase)
{
    aItems->ClearItems();
    // Values are given out before sorting, so they always name the position in aTexts, not the
    // place in the box. With aBase 1, "Pear" and "Apple" get 1 and 2; sorted, the box shows
    // "Apple" (2) before "Pear" (1).
    for (int i = 0; i < aTexts.size(); ++i)
        aItems->AddItem(aTexts.at(i), aBase + i);
    if (aSort)
        SortImageComboBoxItems(aItems, QString());
}

void FillImageComboBoxItemsFrom0(TImageComboBox* aItems, const QStringList& aTexts, bool aSort)
{
    FillImageComboBoxItems(aItems, aTexts, aSort, 0);
}

void FillImageComboBoxNumbers(TImageComboBox* aItems, const QList<int>& aNumbers)
{
    aItems->ClearItems();
    for (int n : aNumbers)
        aItems->AddItem(QString::number(n), n);
}

void FillImageComboBoxFromList(TImageComboBox* aItems, const QList<QPair<QString, int>>& aList)
{
    aItems->ClearItems();
    for (const auto& entry : aList)
        aItems->AddItem(entry.first, entry.second);
}

// The values are booleans, so look them up with a boolean and not with the item's position.
void FillYesNoImageComboBox(TImageComboBox* aItems)
{
    aItems->ClearItems();
    aItems->AddItem(QStringLiteral("No"), false);
    aItems->AddItem(QStringLiteral("Yes"), true);
}

// Copies the items out, sorts the copies and refills the box. With aFirst "all", the items "beta",
// "Alpha", "All" become "All", "Alpha", "beta"; an empty aFirst gives plain alphabetical order.
void SortImageComboBoxItems(TImageComboBox* aItems, const QString& aFirst)
{
    QList<TImageComboBoxItem> items;
    for (int i = 0; i < aItems->ItemCount(); ++i)
        items << aItems->Item(i);
    // The choice is remembered by value, since its position may change with the sort, and must be
    // read before ClearItems empties the box.
    const bool hadChoice = aItems->currentIndex() >= 0;
    const QVariant chosen = aItems->EditValue();
    auto isFirst = [&aFirst](const TImageComboBoxItem& aItem) {
        return !aFirst.isEmpty() && aItem.Description.compare(aFirst, Qt::CaseInsensitive) == 0;
    };
    // A stable sort, so items whose descriptions differ only in case keep their former order.
    std::stable_sort(items.begin(), items.end(), [&](const TImageComboBoxItem& a, const TImageComboBoxItem& b) {
        const bool fa = isFirst(a);
        const bool fb = isFirst(b);
        if (fa != fb)
            return fa;
        return a.Description.compare(b.Description, Qt::CaseInsensitive) < 0;
    });
    aItems->ClearItems();
    for (const TImageComboBoxItem& item : items)
        aItems->AddItem(item.Description, item.Value, item.ImageIndex);
    // A box without a choice is set back to none explicitly, so that refilling it cannot leave an
    // item selected.
    if (hadChoice)
        aItems->SetEditValue(chosen);
    else
        aItems->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- check lists and memory tables

void FillCheckListFromWords(TCheckListBox* aItems, const TWordItems& aWords)
{
    // A null list is accepted and ignored here and in FillCheckComboFromWords; the image combo
    // helpers above need a box.
    if (!aItems)
        return;
    aItems->ClearItems();
    for (const auto& word : aWords)
        aItems->AddItem(word.first, word.second);
}

void FillCheckComboFromWords(TCheckComboBox* aItems, const TWordItems& aWords)
{
    if (!aItems)
        return;
    aItems->ClearItems();
    for (const auto& word : aWords)
        aItems->AddItem(word.first, word.second);
}

void FillMemDataFromStrings(TMemData* aData, const QStringList& aTexts, const QString& aSuffix)
{
    if (!aData)
        return;
    aData->Close();
    aData->Open();
    for (int i = 0; i < aTexts.size(); ++i)
        aData->AppendRecord({0, i, aTexts.at(i) + aSuffix});
}

// ---------------------------------------------------------------- editor buttons

void LoadGlyphFromResource(QPixmap& aGlyph, const QString& aName)
{
    LoadPngResource(aGlyph, aName);
}

void SetDownArrowGlyph(TEditButton* aButton)
{
    if (!aButton)
        return;
    QPixmap glyph;
    LoadGlyphFromResource(glyph, QStringLiteral("BUTTON_DOWN_ARROW"));
    aButton->SetGlyph(glyph);
}

// The handler belongs to the properties, not to the new button, so it replaces the one that
// buttons added earlier relied on. Unlike AddEditButton, this also happens when aClickHandler is
// empty.
void AddGlyphEditButton(TCustomEditProperties& aProperties, const QString& aResourceName,
                        TEditButtonClickEvent aClickHandler)
{
    aProperties.SetOnButtonClick(std::move(aClickHandler));
    QPixmap glyph;
    LoadGlyphFromResource(glyph, aResourceName);
    aProperties.AddButton(bkGlyph)->SetGlyph(glyph);
}

// An empty handler leaves the present one in place, so several buttons can be added with the
// handler given just once. The new button is returned for further set-up, such as
// SetDownArrowGlyph.
TEditButton* AddEditButton(TCustomEditProperties& aProperties, TEditButtonKind aKind,
                           TEditButtonClickEvent aClickHandler)
{
    if (aClickHandler)
        aProperties.SetOnButtonClick(std::move(aClickHandler));
    return aProperties.AddButton(aKind);
}

// ---------------------------------------------------------------- hints

void ConfigHintStyle(THintStyleController* aController)
{
    if (!aController)
        return;
    aController->SetHintHidePause(25000);
    THintStyle& style = aController->HintStyle();
    style.CaptionFontBold = true;
    style.CaptionFontSize = 10;
    style.FontSize = 9;
    style.Rounded = true;
    style.IconSize = hisSmall;
    style.IconType = hitInformation;
    style.CallOutPosition = hcpBottomLeft;
}

// ---------------------------------------------------------------- sizing

namespace {

int ComboWidth(const QComboBox* aBox, int aWidest, int aMax)
{
    // The room the box gives its text: its width less frame and button.
    QStyleOptionComboBox option;
    // The style works out the text area from the option's rectangle and state, so these must come
    // from the box itself; an editable box may have a different text area.
    option.initFrom(aBox);
    option.editable = aBox->isEditable();
    const QRect textArea =
        aBox->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, aBox);
    // Replaces the present text area by the room wanted and keeps what frame and button take. A
    // box 120 wide with a text area of 95 and a widest text of 140 under a maximum of 200 needs
    // 120 + 140 - 95 + 5 = 170.
    return aBox->width() + std::min(aWidest, aMax) - textArea.width() + 5;
}

}  // namespace

int GetImageComboBoxTextWidth(const TImageComboBox* aBox, int aMin, int aMax)
{
    const QFontMetrics metrics(aBox->font());
    // Starting from aMin makes it the floor, also for a box without items.
    int widest = aMin;
    for (int i = 0; i < aBox->ItemCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(aBox->Item(i).Description));
    // With no real range there is no upper limit, and the bare text width is returned, without the
    // room for frame and button.
    if (aMin >= aMax)
        return widest;
    return ComboWidth(aBox, widest, aMax);
}

int GetDBImageComboBoxTextWidth(const TDBImageComboBox* aBox, int aMin, int aMax)
{
    return GetImageComboBoxTextWidth(aBox, aMin, aMax);
}

int GetComboBoxTextWidth(const QComboBox* aBox, int aMin, int aMax)
{
    const QFontMetrics metrics(aBox->font());
    int widest = aMin;
    for (int i = 0; i < aBox->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(aBox->itemText(i)));
    return ComboWidth(aBox, widest, aMax);
}

int GridHeightForRows(int aRecordCount, int aMin, int aMax, int aHeaderHeight, int aRowHeight,
                      const TGridExtras& aExtras)
{
    // The upper limit is applied last, so aMax wins if aMin is larger. The new-item row is added
    // after it and may exceed aMax. Three records within 5 to 10, a header of 20, rows of 18 and a
    // new-item row give 6 rows and 20 + 2 + 108 = 130, before navigator and footer.
    int rows = std::min(std::max(aRecordCount, aMin), aMax);
    if (aExtras.NewItemRow)
        ++rows;
    return aHeaderHeight + 2 + rows * aRowHeight + aExtras.NavigatorHeight + aExtras.FooterHeight;
}

int GetGridHeightForRows(const QTableView* aView, int aMin, int aMax, const TGridExtras& aExtras)
{
    const QHeaderView* header = aView->horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
    const int records = aView->model() ? aView->model()->rowCount() : 0;
    int rowHeight = 18;
    // The first row not hidden stands for all, so the result fits grids whose rows are equally
    // high.
    for (int r = 0; r < records; ++r)
        if (!aView->isRowHidden(r))
        {
            rowHeight = aView->rowHeight(r);
            break;
        }
    return GridHeightForRows(records, aMin, aMax, headerHeight, rowHeight, aExtras);
}

int GetMemoHeightForLines(const QPlainTextEdit* aMemo, int aExtraLines)
{
    const QString text = aMemo->toPlainText();
    // Counts the lines as typed; a line the memo wraps still counts once. "a\nb\n" splits into
    // three parts and loses the empty last one, giving 2. An empty text gives 0, so only
    // aExtraLines make up its height.
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending with a line break has no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The line height of the memo's font (the height of "W" as text).
    const int lineHeight = QFontMetrics(aMemo->font()).height();
    return lineHeight * (static_cast<int>(lines.size()) + aExtraLines) + 6;
}

// Walks the rows as the tree shows them and adds up their real heights, so rows may differ in
// height. Children of collapsed nodes are not met by indexBelow() and add nothing; without a model
// only header and frame count.
int GetTreeListHeightForNodes(QTreeView* aTree)
{
    // Measured at a height that shows every row; the former height comes
    // back however the measurement ends.
    struct THeightScope
    {
        QTreeView* Tree;
        int Height;
        ~THeightScope() { Tree->resize(Tree->width(), Height); }
    } scope{aTree, aTree->height()};
    aTree->resize(aTree->width(), 10000);

    const QHeaderView* header = aTree->header();
    int result = (header->isHidden() ? 0 : header->sizeHint().height()) + 2 * aTree->frameWidth();
    if (aTree->model())
        for (QModelIndex index = aTree->model()->index(0, 0, aTree->rootIndex()); index.isValid();
             index = aTree->indexBelow(index))
            result += aTree->visualRect(index).height();
    return result;
}

namespace {

// The scroll area that shows aWidget, if any.
const QAbstractScrollArea* ScrollAreaOf(const QWidget* aWidget)
{
    // A scroll area shows its widget as a child of its viewport, so the area is the grandparent.
    // Comparing the viewport rules out widgets that sit in some other child of the area.
    const QWidget* viewport = aWidget->parentWidget();
    if (!viewport)
        return nullptr;
    auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport ? area : nullptr;
}

}  // namespace

int GetLayoutContentWidth(TLayoutControl* aLayout)
{
    // Applies the style and font first, as both can change the size hint of a widget that has not
    // been shown yet.
    aLayout->ensurePolished();
    int width = aLayout->sizeHint().width();
    // The vertical bar takes its room from the width, so it is the one added here;
    // GetLayoutContentHeight adds the horizontal one.
    if (const QAbstractScrollArea* area = ScrollAreaOf(aLayout); area && area->verticalScrollBar()->isVisible())
        width += area->verticalScrollBar()->width();
    return width;
}

int GetLayoutContentHeight(TLayoutControl* aLayout)
{
    aLayout->ensurePolished();
    int height = aLayout->sizeHint().height();
    if (const QAbstractScrollArea* area = ScrollAreaOf(aLayout); area && area->horizontalScrollBar()->isVisible())
        height += area->horizontalScrollBar()->height();
    return height;
}

void SetLayoutItemsEnabled(bool aEnabled, const QList<QWidget*>& aItems)
{
    // Null entries are skipped, so a caller can pass controls that may not exist.
    for (QWidget* item : aItems)
        if (item)
            item->setEnabled(aEnabled);
}

void SetGridItemsVisible(bool aVisible, QTableView* aView, const QList<int>& aColumns)
{
    for (int c : aColumns)
        aView->setColumnHidden(c, !aVisible);
}

int GetBandVisibleColumnCount(const TGridBand* aBand)
{
    return aBand ? aBand->VisibleColumnCount() : 0;
}

// Always handles the first entry until the layout is empty. Each branch must therefore remove that
// entry or, as when a control is freed, leave one that the next round removes; otherwise the loop
// would not end. Deleting a widget also takes its entry out of the layout.
void ReleaseLayoutGroupItems(TLayoutGroup* aGroup, bool aFreeControls)
{
    QBoxLayout* content = aGroup->ContentLayout();
    while (content->count() > 0)
    {
        QLayoutItem* entry = content->itemAt(0);
        QWidget* widget = entry->widget();
        if (!widget)
        {
            // Empty space.
            delete content->takeAt(0);
            continue;
        }
        if (auto* item = qobject_cast<TLayoutItem*>(widget))
        {
            if (QWidget* control = item->Control())
            {
                if (aFreeControls)
                {
                    // The item goes on the next round, as a plain item.
                    item->SetControl(nullptr);
                    delete control;
                    continue;
                }
                // The control stays alive, hidden, with the layout control.
                QWidget* keeper = aGroup->parentWidget() ? aGroup->parentWidget() : nullptr;
                // Looks for the nearest layout control above the group, so that a control out of a
                // nested group is moved past the groups that are about to be deleted. The group's
                // own parent is used when there is none.
                for (QWidget* w = aGroup; w; w = w->parentWidget())
                    if (qobject_cast<TLayoutControl*>(w))
                    {
                        keeper = w;
                        break;
                    }
                // The control has to be detached and given its new parent before the item is
                // deleted, because a widget takes its children with it. The explicit hide() keeps
                // it from reappearing when the new parent is next shown.
                item->SetControl(nullptr);
                control->hide();
                control->setParent(keeper);
            }
            delete item;
            continue;
        }
        if (auto* group = qobject_cast<TLayoutGroup*>(widget))
        {
            // Emptied before it is deleted, so that controls to be kept are moved out of the
            // sub-group in time.
            ReleaseLayoutGroupItems(group, aFreeControls);
            delete group;
            continue;
        }
        // Entries handled before this one are already gone when the exception leaves, so the group
        // is then partly emptied.
        throw Exception(QStringLiteral("unhandled TdxCustomLayoutITem class in releasing objects: ") +
                        QString::fromLatin1(widget->metaObject()->className()));
    }
}

// ---------------------------------------------------------------- grid export

namespace {

// Indexed by the position of the chosen filter, so the order must match ExportFilters(), and the
// limit of 4 in ExportModelToChosenFile must match the number of entries.
const TGridExportFormat ExportFormats[] = {gefExcel, gefHTML, gefXML, gefText};

const QStringList& ExportFilters()
{
    static const QStringList filters = {QStringLiteral("Excel (*.XLS *.xls)"), QStringLiteral("HTML (*.HTML *.html)"),
                                        QStringLiteral("XML (*.XML *.xml)"), QStringLiteral("Text (*.TXT *.txt)")};
    return filters;
}

}  // namespace

namespace {

// The export of a grid's model: aColumns are the columns shown, in the
// order shown.
QString ExportModelToChosenFile(const QAbstractItemModel* aModel, const QList<int>& aColumns,
                                const QString& aFileName, int aFilterIndex, const QString& aTitle)
{
    // Bad arguments end quietly with an empty name; only a failed write is shown to the user.
    if (aFileName.isEmpty() || aFilterIndex < 0 || aFilterIndex >= 4 || !aModel)
        return QString();
    const TGridExportFormat format = ExportFormats[aFilterIndex];
    const QFileInfo info(aFileName);
    QString base = info.fileName();
    const int dot = static_cast<int>(base.lastIndexOf(QLatin1Char('.')));
    // Cuts from the last dot, so "report.old.txt" keeps "report.old". A name that starts with its
    // only dot, such as ".data", is kept whole and just gets the extension added.
    if (dot > 0)
        base.truncate(dot);
    const QString fileName = info.dir().filePath(base + QLatin1Char('.') + GridExportExtension(format));
    if (aColumns.isEmpty())
        return QString();
    // Only export errors are turned into a message and an empty result; any other exception passes
    // on to the caller.
    try
    {
        ExportGridData(*aModel, aColumns, fileName, format, aTitle);
    }
    catch (const EGridExportError& e)
    {
        TraceException(QStringLiteral("Grid export"), e);
        Ui().ShowError(QStringLiteral("Unable to Save Grid Data"),
                       QStringLiteral("Unable to save the data to the file.  File is possibly in use.  ") +
                           QStringLiteral("\n\n(The following message was returned: %1).").arg(e.Message()));
        return QString();
    }
    return fileName;
}

// The view's visible columns, in the order shown.
template <class View>
QList<int> ShownColumns(const View* aGrid, const QHeaderView* aHeader)
{
    QList<int> columns;
    // Goes by visual position because the user can drag columns. With column 2 dragged to the
    // front and column 1 hidden, the result is 2, 0.
    for (int visual = 0; visual < aHeader->count(); ++visual)
    {
        const int logical = aHeader->logicalIndex(visual);
        if (!aGrid->isColumnHidden(logical))
            columns << logical;
    }
    return columns;
}

// Asks for the file, then exports.
template <class View>
QString ExportViewToFile(const QString& aTitle, View* aGrid)
{
    QString selected;
    QString fileName;
    {
        // The scope covers the dialog alone and ends before the export starts.
        TCmnDlgScope scope(GetConfigAs<TSystemSetup>(QStringLiteral("System")));
        fileName = QFileDialog::getSaveFileName(aGrid ? aGrid->window() : nullptr, aTitle, QString(),
                                                ExportFilters().join(QStringLiteral(";;")), &selected);
    }
    if (fileName.isEmpty())
        return QString();
    // A filter text not in the list gives -1, raised to 0, which means Excel. The type of aGrid
    // picks the table or the tree overload.
    return ExportGridToChosenFile(aGrid, fileName, std::max(0, static_cast<int>(ExportFilters().indexOf(selected))),
                                  aTitle);
}

}  // namespace

QString ExportGridToChosenFile(QTableView* aGrid, const QString& aFileName, int aFilterIndex, const QString& aTitle)
{
    // Must come before ShownColumns, which uses the grid's header without a check.
    if (!aGrid || !aGrid->model())
        return QString();
    return ExportModelToChosenFile(aGrid->model(), ShownColumns(aGrid, aGrid->horizontalHeader()), aFileName,
                                   aFilterIndex, aTitle);
}

QString ExportGridToChosenFile(QTreeView* aGrid, const QString& aFileName, int aFilterIndex, const QString& aTitle)
{
    if (!aGrid || !aGrid->model())
        return QString();
    return ExportModelToChosenFile(aGrid->model(), ShownColumns(aGrid, aGrid->header()), aFileName, aFilterIndex,
                                   aTitle);
}

QString ExportGridToFile(const QString& aTitle, QTableView* aGrid)
{
    return ExportViewToFile(aTitle, aGrid);
}

QString ExportGridToFile(const QString& aTitle, QTreeView* aGrid)
{
    return ExportViewToFile(aTitle, aGrid);
}

// ---------------------------------------------------------------- date-of-birth editors

TDateAgeCheck CheckDateEditAge(const QString& aDescription, TDateTime aDate, TDateTime aMinDate, TDateTime aMaxDate)
{
    TDateAgeCheck result;
    // Tested first, because InvalidDateValue is itself a value that the comparisons below would
    // treat as a date.
    if (aDate == InvalidDateValue)
    {
        result.ErrorText = QStringLiteral("The %1 is an invalid date. The date has been reset.").arg(aDescription);
        result.ResetEditor = true;
    }
    else if (aDate < aMinDate)
    {
        result.ErrorText = QStringLiteral("The %1 (%2) occurs before the minimum age of %3. The date has been reset "
                                          "to minimum date (%4).")
                               .arg(aDescription, DateToStr(aDate))
                               .arg(15)
                               .arg(DateToStr(aMinDate));
        result.DisplayValue = DateToStr(aMinDate);
    }
    else if (aMaxDate > aMinDate && aDate > aMaxDate)
    {
        result.ErrorText = QStringLiteral("The %1 (%2) occurs after the maximum age (%3), or is more than one year "
                                          "from today. The date has been reset to maximum date (%4).")
                               .arg(aDescription, DateToStr(aDate))
                               .arg(90)
                               .arg(DateToStr(aMaxDate));
        result.DisplayValue = DateToStr(aMaxDate);
    }
    return result;
}

void ValidateDateEditAge(const QString& aFieldDescription, TDateEdit* aEdit, QVariant& aDisplayValue, bool& aError,
                         QString& aErrorText)
{
    aErrorText.clear();
    // A blank entry is accepted: the date may be left out.
    if (!aDisplayValue.isValid() || aDisplayValue.isNull() || aDisplayValue.toString().trimmed().isEmpty())
    {
        aError = false;
        return;
    }
    QVariant editValue;
    aEdit->PrepareEditValue(aDisplayValue, editValue);
    // An entry the editor cannot turn into a value is passed on as InvalidDateValue, which makes
    // CheckDateEditAge ask for a reset.
    const TDateTime date = editValue.isValid() && !editValue.isNull() ? editValue.toDouble() : InvalidDateValue;
    const TDateEditProperties& props = aEdit->ActiveProperties();
    const TDateAgeCheck check = CheckDateEditAge(aFieldDescription, date, props.MinDate(), props.MaxDate());
    aErrorText = check.ErrorText;
    if (check.ResetEditor)
    {
        // Reset() has to come first, as the text shown is then taken from the value the editor
        // holds afterwards, or is empty if it has none.
        aEdit->Reset();
        aDisplayValue = aEdit->HasValue() ? QVariant(DateToStr(aEdit->Date())) : QVariant();
    }
    else if (check.Error())
        aDisplayValue = check.DisplayValue;
    // Set on each path, so whatever aError held on entry does not matter.
    aError = !aErrorText.isEmpty();
}

// Apply it once per text: a second call doubles again, turning "A && B" into "A &&&& B".
QString EscapeAccelerators(const QString& aText)
{
    QString text = aText;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
