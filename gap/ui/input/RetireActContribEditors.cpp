/*
 * Lets the user enter how much goes into an account, how that amount grows and how it changes
 * later, in a group of editors and a table of dated changes. The editors themselves hold the
 * values: getters read them, setters write them without a notice, and FUpdateCount above zero
 * holds notices back. A change by the user goes through DoChange, where UpdateControls collects a
 * State, has ContribEditorsLayout work out what to show, applies that, and then Change is emitted.
 * Table edits run from the model through EditChange to the data source, and the rows are then read
 * again. A host brackets a load with SetLoading(true) and SetLoading(false), setting mode, limit
 * type and methods before the amounts that depend on them.
 */
#include "gap/ui/input/RetireActContribEditors.h"

#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/ColumnModel.h"
#include "core/types/FormatPictures.h"
#include "core/ui/LayoutLAF.h"
#include "engine/accounts/RetireFundTypes.h"
#include "gap/ui/input/QGDropDown.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the method boxes, the table's text and its cell editor, so captions and order agree.
// Maximum stands last, which is also where OfferItem appends it when it is offered later.
const std::vector<std::pair<QString, int>>& ContribMethodItems()
{
    static const std::vector<std::pair<QString, int>> items = {
        {u"Percent of Pay"_s, radmPercentOfPay}, {u"Dollars per Deposit"_s, radmDollar}, {u"Maximum"_s, radmMaximum}};
    return items;
}

// A method missing from the table above gives an empty text.
QString ContribMethodText(TRetireActDepMethod aMethod)
{
    for (const auto& [text, value] : ContribMethodItems())
        if (value == aMethod)
            return text;
    return {};
}

// An editor without a choice may answer an invalid variant or a null one; both count as empty
// here.
bool IsNull(const QVariant& aValue)
{
    return !aValue.isValid() || aValue.isNull();
}

// Offers or withdraws the item of aValue (appended when offered).
void OfferItem(TImageComboBox* aBox, const QString& aText, int aValue, bool aOffer, int aPosition = -1)
{
    // Stays -1 when the value is not listed. Together with the tests below this makes repeated
    // calls harmless: offering a listed item or withdrawing an absent one does nothing, so
    // UpdateControls can call this on each run.
    int index = -1;
    for (int i = 0; i < aBox->ItemCount(); ++i)
        if (aBox->Item(i).Value.toInt() == aValue)
            index = i;
    // Removing the selected item changes the box's value; without the block that would be reported
    // as a choice of the user.
    const QSignalBlocker block(aBox);
    if (aOffer && index < 0)
    {
        // A negative position, or one at or past the end, appends. Position 0 in an empty list
        // therefore takes the AddItem way, with the same result.
        if (aPosition < 0 || aPosition >= aBox->ItemCount())
            aBox->AddItem(aText, aValue);
        else
            aBox->insertItem(aPosition, aText, aValue);
    }
    else if (!aOffer && index >= 0)
        aBox->removeItem(index);
}

}   // namespace

// The grid of detailed changes: one row per change of the list, in list
// (date) order, read and written through the data source.
class TContribChangeGridModel : public TColumnModel<TContribChangeEvent*>
{
public:
    // Columns is static because it runs before FEditors is set; it gets the editors as an argument
    // instead. The column functions keep that reference, so the editors must outlive the model.
    TContribChangeGridModel(TRetireActContribLayoutEditors& aEditors, QObject* aParent)
        : TColumnModel<TContribChangeEvent*>(Columns(aEditors), aParent), FEditors(aEditors)
    {}

    // The rows are pointers copied from the change list, not looked up on each paint. Call this
    // after each addition, removal, reordering or clearing of the list, or the table goes on
    // showing the old pointers.
    void Refresh()
    {
        TRows rows;
        for (TContribChangeEvent* e : FEditors.ContribChanges())
            rows.push_back(e);
        Reset(std::move(rows));
    }

    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        // An index beyond the present rows gets no flags, so setData turns it down as well and At
        // is not reached with it.
        if (!aIndex.isValid() || aIndex.row() >= RowCount())
            return Qt::NoItemFlags;
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        // A Maximum change has no value of its own.
        if (aIndex.column() == ccciValue && At(aIndex.row())->ContribMethod() == radmMaximum)
            result = Qt::ItemIsEnabled;
        return result;
    }

    // The row is passed on as the record number and the column as the item, so the rows must match
    // the list's order. No dataChanged is sent from here: a successful EditChange rebuilds all
    // rows, as the edited change may have moved.
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override
    {
        if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable))
            return false;
        return FEditors.EditChange(aIndex.row(), aIndex.column(), aValue);
    }

private:
    // The position of a column is its item number: flags, setData, the method delegate and the
    // column hiding all use the ccci constants as column indexes. A new or moved column needs its
    // constant changed with it.
    static std::vector<TColumn<TContribChangeEvent*>> Columns(TRetireActContribLayoutEditors& aEditors)
    {
        using TRow = TContribChangeEvent*;
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        auto number = [&](const QString& aCaption, int aItem, std::function<QString(const TRow&)> aText) {
            TColumn<TRow> c = ::Column<TRow>(aCaption, std::move(aText));
            // The value to edit comes from the data source, while the text shown comes straight
            // from the change. The record is looked up with IndexOf at each read, so it stays
            // right after the list was reordered.
            c.EditValue = [&aEditors, aItem](const TRow& aRow) {
                return aEditors.DataSource().GetValue(aEditors.ContribChanges().IndexOf(aRow), aItem);
            };
            c.Alignment = right;
            return c;
        };
        std::vector<TColumn<TRow>> columns;
        columns.push_back(number(u"Age"_s, ccciAge, [](const TRow& r) { return FormatFloat(u",0.00;(,0.00)"_s, r->Age()); }));
        columns.push_back(number(u"Year"_s, ccciCalendarYear, [](const TRow& r) { return QString::number(r->CalendarYear()); }));
        TColumn<TRow> date = number(u"Date"_s, ccciDate, [](const TRow& r) { return DateToStr(r->Date()); });
        // Replaces the data source's value set by number(): the cell is edited as text, which
        // EditChange turns back into a date with StrToDate.
        date.EditValue = [](const TRow& r) { return QVariant(DateToStr(r->Date())); };
        columns.push_back(date);
        columns.push_back(number(u"# of Years"_s, ccciYears, [](const TRow& r) { return FormatFloat(u",0.0"_s, r->Years()); }));
        TColumn<TRow> method = ::Column<TRow>(u"Contribution Method"_s, [](const TRow& r) { return ContribMethodText(r->ContribMethod()); });
        // The number of the method, not its caption, since the cell's combo box finds its entry by
        // that number.
        method.EditValue = [](const TRow& r) { return QVariant(static_cast<int>(r->ContribMethod())); };
        columns.push_back(method);
        columns.push_back(number(u"Contribution"_s, ccciValue, [](const TRow& r) {
            switch (r->ContribMethod())
            {
            case radmPercentOfPay: return FormatFloat(u",0.0000%"_s, r->PercentContrib());
            case radmDollar: return FormatFloat(u"$,0;($,0)"_s, r->DollarContrib().ToDouble());
            // Maximum has no amount to show; flags makes the same cell read-only.
            default: return u"N/A"_s;
            }
        }));
        return columns;
    }

    // A plain reference, valid because the destructor of the editors deletes the model while they
    // still exist.
    TRetireActContribLayoutEditors& FEditors;
};

// Returns the edit it was given, so that creating and limiting fit in one expression. The limits
// are in the unit shown: 4 decimals with 0 and 90 accept 12.3456 as 12.3456 percent.
TCurrencyEdit* SetAmountLimits(TCurrencyEdit* aEdit, const QString& aFormat, int aDecimals, double aMin,
                               double aMax)
{
    // With an empty format the edit keeps the display format it came with; curAnnualIncDollar is
    // made that way.
    if (!aFormat.isEmpty())
        aEdit->Properties().SetDisplayFormat(aFormat);
    aEdit->Properties().SetDecimalPlaces(aDecimals);
    aEdit->Properties().SetMinValue(aMin);
    aEdit->Properties().SetMaxValue(aMax);
    TEditValidationOptions options;
    options.Include(evoRaiseException);
    aEdit->Properties().SetValidationOptions(options);
    return aEdit;
}

// The method cell is chosen from the methods the editors offer.
class TContribMethodDelegate : public QStyledItemDelegate
{
public:
    // Takes a function instead of a flag because the input mode and the limit type can change
    // after the delegate is installed. It is asked each time a cell editor opens.
    TContribMethodDelegate(std::function<bool()> aAllowMax, QObject* aParent)
        : QStyledItemDelegate(aParent), FAllowMax(std::move(aAllowMax))
    {}
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(aParent);
        for (const auto& [text, value] : ContribMethodItems())
            if (value != radmMaximum || FAllowMax())
                box->addItem(text, value);
        return box;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        auto* box = static_cast<QComboBox*>(aEditor);
        // findData answers -1 for a method that is not offered. A change stored as Maximum while
        // Maximum is not allowed thus opens on entry 0, Percent of Pay, rather than on an empty
        // box.
        box->setCurrentIndex(std::max(0, box->findData(aIndex.data(Qt::EditRole).toInt())));
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        // Hands over the number stored with the entry. The inherited version would pass the
        // caption, which the data source could not take as a method.
        aModel->setData(aIndex, static_cast<QComboBox*>(aEditor)->currentData(), Qt::EditRole);
    }

private:
    std::function<bool()> FAllowMax;
};

// ---------------------------------------------------------------- building

TRetireActContribLayoutEditors::TRetireActContribLayoutEditors(QWidget* aOwner, bool aShowContribsPerYear,
                                                               bool aShowContribLimitType, bool aShowCustomChanges,
                                                               TLayoutGroup* aGroup, const QString& aNameSuffix)
    : QObject(aOwner), FOwner(aOwner), FSuffix(aNameSuffix), FShowContribsPerYear(aShowContribsPerYear),
      FShowContribLimitType(aShowContribLimitType), FShowCustomChanges(aShowCustomChanges), FGroup(aGroup)
{
    // Building the controls and filling their lists changes values; the count keeps those changes
    // from reaching DoChange before everything exists.
    FUpdateCount = 1;
    FContribChanges = std::make_unique<TContribChangeEvents>(this);
    // Gets the raw pointer of the change list, so the list is made first. The person is fetched
    // through a function, so one assigned later is seen without making the source anew.
    FDataSource = std::make_unique<TRetireContribChangeDataSource>(FContribChanges.get(), this,
                                                                    [this] { return FPerson; });
    CreateLayoutItems(aGroup);
    InitLists();
    FUpdateCount = 0;
    // This first run also fills the two method boxes, which InitLists leaves empty because their
    // entries depend on whether Maximum is offered.
    UpdateControls();
}

TRetireActContribLayoutEditors::~TRetireActContribLayoutEditors()
{
    // The grid's model reads the change list: it goes first. The host's
    // group may have taken the grid, and the model with it, already.
    if (FGridGuard)
    {
        // Taken off the view before it is deleted, so the view has no dead model to read. The
        // model is a child of the grid, so if the grid went first, the model went with it and
        // nothing is left to do here.
        FGridGuard->setModel(nullptr);
        delete FGridModel;
    }
}

// Takes the base name as written in CreateLayoutItems and puts it through Name, just as the
// controls were named. Searches all levels below the group and answers null when there is no such
// widget.
QWidget* TRetireActContribLayoutEditors::FindWidget(const QString& aBaseName) const
{
    return FGroup->findChild<QWidget*>(Name(aBaseName));
}

TLayoutItem* TRetireActContribLayoutEditors::AddItem(TLayoutGroup* aGroup, const QString& aBase,
                                                     const QString& aCaption, QWidget* aControl)
{
    // Cuts the three-letter prefix off the base name: "icbContribMethod" gives "liContribMethod".
    // A base name needs a prefix of exactly that length, and two controls differing in the prefix
    // alone would get the same item name.
    TLayoutItem* item = AddLayoutItem(aGroup, Name(u"li"_s + aBase.mid(3)), aCaption, aControl);
    if (aControl)
        KeepBesideCaption(aControl);
    return item;
}

// Unlike the spin edits, boxes and checks, an amount is reported when the user leaves the editor,
// not with each change of its value. Half-typed numbers therefore do not rearrange the layout.
TCurrencyEdit* TRetireActContribLayoutEditors::Currency(TLayoutGroup* aGroup, const QString& aBase,
                                                        const QString& aCaption, const QString& aFormat,
                                                        int aDecimals, double aMin, double aMax)
{
    auto* edit = SetAmountLimits(new TCurrencyEdit, aFormat, aDecimals, aMin, aMax);
    edit->setObjectName(Name(aBase));
    edit->setMaximumWidth(130);
    AddItem(aGroup, aBase, aCaption, edit);
    // Left after a change of its value while focused.
    OnEditorExit(edit, [this] {
        if (FUpdateCount == 0)
            DoChange();
    });
    return edit;
}

TSpinEdit* TRetireActContribLayoutEditors::Spin(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption,
                                                int aMin, int aMax)
{
    auto* edit = new TSpinEdit;
    edit->setObjectName(Name(aBase));
    edit->Properties().SetMinValue(aMin);
    edit->Properties().SetMaxValue(aMax);
    edit->setMaximumWidth(90);
    AddItem(aGroup, aBase, aCaption, edit);
    // With this as the context, the connection ends with the editors object, even if the host's
    // group keeps the widget longer.
    connect(edit, &TSpinEdit::EditValueChanged, this, [this, edit] { EditorValueChanged(edit); });
    return edit;
}

// Creates the box without entries. InitLists fills the fixed lists and UpdateControls the ones for
// the methods.
TImageComboBox* TRetireActContribLayoutEditors::Combo(TLayoutGroup* aGroup, const QString& aBase,
                                                      const QString& aCaption)
{
    auto* box = new TImageComboBox;
    box->setObjectName(Name(aBase));
    box->setMinimumWidth(150);
    box->setMaximumWidth(260);
    AddItem(aGroup, aBase, aCaption, box);
    connect(box, &TImageComboBox::EditValueChanged, this, [this, box] { EditorValueChanged(box); });
    return box;
}

QCheckBox* TRetireActContribLayoutEditors::Check(TLayoutGroup* aGroup, const QString& aBase, const QString& aCaption)
{
    auto* check = new QCheckBox(aCaption);
    check->setObjectName(Name(aBase));
    // The check box carries its own caption, so the layout item gets none.
    AddItem(aGroup, aBase, QString(), check);
    connect(check, &QCheckBox::toggled, this, [this, check] { EditorValueChanged(check); });
    return check;
}

// Each control goes through a helper that names it, adds it to the group and connects its notice.
// Percent and dollar amounts have separate editors under the same caption, as format, decimals and
// range differ; UpdateControls decides on the visibility of each.
void TRetireActContribLayoutEditors::CreateLayoutItems(TLayoutGroup* aGroup)
{
    const QString percent = u",0.0000%;(,0.0000%)"_s;
    icbContribLimitType = Combo(aGroup, u"icbContribLimitType"_s, u"Account Type for Contribution Limits"_s);
    curMaxActBalanceCOLA = Currency(aGroup, u"curMaxActBalanceCOLA"_s, u"COLA on Maximum Cash Balance"_s,
                                    u",0.0000%"_s, 4, 0, 12);
    icbContribMethod = Combo(aGroup, u"icbContribMethod"_s, u"Contribution Method"_s);
    spnContribPerYear = Spin(aGroup, u"spnContribPerYear"_s, u"Contribution(s) per Year"_s, 1, 52);
    curContribPercent = Currency(aGroup, u"curContribPercent"_s, u"Contribution Value"_s, percent, 4, 0, 90);
    curContribDollar = Currency(aGroup, u"curContribDollar"_s, u"Contribution Value"_s, u"$,0"_s, 0, 0, 999999);
    chkFutureChangeContrib = Check(aGroup, u"chkFutureChangeContrib"_s, u"Change Future Contributions"_s);
    curYearsBeforeContribChange = Currency(aGroup, u"curYearsBeforeContribChange"_s,
                                           u"# of Years Before Changing Contrib"_s, u",0.0"_s, 1, 0, 99);
    icbFutureContribMethod = Combo(aGroup, u"icbFutureContribMethod"_s, u"Future Contribution Method"_s);
    curFutureContribPercent =
        Currency(aGroup, u"curFutureContribPercent"_s, u"Contribution Value"_s, percent, 4, 0, 90);
    curFutureContribDollar =
        Currency(aGroup, u"curFutureContribDollar"_s, u"Contribution Value"_s, u"$,0"_s, 0, 0, 999999);
    icbAnnualIncMethod = Combo(aGroup, u"icbAnnualIncMethod"_s, u"Annual Increase Method"_s);
    // Easily mixed up with curAnnualIncPercent below. This one is read by AnnualIncPercentage and
    // allows 0 to 25; the other is the counterpart of curAnnualIncDollar, chosen by
    // AnnualIncValue, and allows 0 to 10.
    curAnnualIncPercentage =
        Currency(aGroup, u"curAnnualIncPercentage"_s, u"Annual Percentage Increase"_s, percent, 4, 0, 25);
    curAnnualIncDollar = Currency(aGroup, u"curAnnualIncDollar"_s, u"Annual Dollar Increase in Each Deposit"_s,
                                  QString(), 2, 0, 999999999);
    curAnnualIncPercent = Currency(aGroup, u"curAnnualIncPercent"_s, u"Annual Increase in Percent"_s, percent, 4, 0, 10);
    icbContribIncLimitMethod = Combo(aGroup, u"icbContribIncLimitMethod"_s, u"Increase Limit Method"_s);
    spnDepIncYears = Spin(aGroup, u"spnDepIncYears"_s, u"Number of Years to Increase the Contribution"_s, 1, 99);
    curDepIncMaxPercent = Currency(aGroup, u"curDepIncMaxPercent"_s, u"Max. Increase"_s, u",0.00%"_s, 2, 0, 90);
    curDepIncMaxDollar = Currency(aGroup, u"curDepIncMaxDollar"_s, u"Max. Increase"_s, u"$,0"_s, 0, 0, 999999);
    chkHasMaxContrib = Check(aGroup, u"chkHasMaxContrib"_s, u"Has Maximum Contribution"_s);
    curMaxContribPercent = Currency(aGroup, u"curMaxContribPercent"_s, u"Max. Contribution"_s, u",0.00%"_s, 2, 0, 90);
    curMaxContribDollar = Currency(aGroup, u"curMaxContribDollar"_s, u"Max. Contribution"_s, u"$,0"_s, 0, 0, 999999);

    lgDetailChanges = AddLayoutGroup(aGroup, Name(u"lgDetailChanges"_s), u"Detail Customized Changes in Contribution"_s);
    icbChangesEventType = Combo(lgDetailChanges, u"icbChangesEventType"_s, u"Event Types for Changes in Contributions"_s);
    grdContribChanges = new QTableView;
    // Lets the destructor tell whether the grid still exists, as the grid belongs to the host's
    // widgets.
    FGridGuard = grdContribChanges;
    FGridModel = new TContribChangeGridModel(*this, grdContribChanges);
    grdContribChanges->setObjectName(Name(u"grdContribChanges"_s));
    grdContribChanges->setModel(FGridModel);
    grdContribChanges->setMinimumSize(250, 130);
    // The function reads the mode and the limit type when it is called, so the delegate needs no
    // update when either changes.
    grdContribChanges->setItemDelegateForColumn(
        ccciContribMethod, new TContribMethodDelegate(
                               [this] { return AllowMaxContribMethod(FInputMode, ContribLimitType()); },
                               grdContribChanges));
    grdContribChanges->verticalHeader()->hide();
    grdContribChanges->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdContribChanges->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap));
    grdContribChanges->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdContribChanges->setSelectionMode(QAbstractItemView::SingleSelection);
    grdContribChanges->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    // The navigator: insert, append and delete only.
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(grdContribChanges);
    auto* buttons = new QHBoxLayout;
    // Captures by reference, which is fine because it is called within this method alone. The
    // click handler is moved into the connection and does not refer to the local variables.
    const auto button = [&](const QString& aName, const QString& aText, std::function<void()> aClick) {
        auto* b = new QPushButton(aText);
        b->setObjectName(Name(aName));
        connect(b, &QPushButton::clicked, this, std::move(aClick));
        buttons->addWidget(b);
    };
    // Insert and Append do the same: rows follow the list's date order, so a new change does not
    // take its place from the current cell.
    button(u"btnContribChangesInsert"_s, u"Insert"_s, [this] { AppendChange(); });
    button(u"btnContribChangesAppend"_s, u"Append"_s, [this] { AppendChange(); });
    button(u"btnContribChangesDelete"_s, u"Delete"_s, [this] {
        // Without a current cell, as in an empty table, the button does nothing.
        const QModelIndex current = grdContribChanges->currentIndex();
        if (current.isValid())
            DeleteChange(current.row());
    });
    buttons->addStretch();
    box->addLayout(buttons);
    auto* band = new QLabel(u"Future Changes in Contributions"_s);
    band->setAlignment(Qt::AlignHCenter);
    box->insertWidget(0, band);
    AddLayoutItem(lgDetailChanges, Name(u"liContribChanges"_s), QString(), holder);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one. Later refreshes reset the rows but keep the model, so the
    // connection lasts.
    connect(grdContribChanges->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (FUpdateCount == 0)
            UpdateGridControls();
    });
    // Comes last because it reaches just the items that exist when it is called.
    SetCaptionWidth(100);
}

void TRetireActContribLayoutEditors::SetCaptionWidth(int aWidth)
{
    // Repeating the same width does nothing, so items added after the first call would not get it
    // from a second call with that width.
    if (aWidth == FCaptionWidth)
        return;
    FCaptionWidth = aWidth;
    // The layout lines the captions of a group up by the widest; the width
    // given is the least they take.
    for (TLayoutItem* item : FGroup->findChildren<TLayoutItem*>(Qt::FindDirectChildrenOnly))
        if (item->CaptionLabel())
            item->CaptionLabel()->setMinimumWidth(aWidth);
}

// Fills the lists whose entries do not depend on the other editors. It is meant to run once, since
// AddItem adds to what is there.
void TRetireActContribLayoutEditors::InitLists()
{
    const QSignalBlocker b1(icbAnnualIncMethod), b2(icbChangesEventType), b3(icbContribLimitType),
        b4(icbContribIncLimitMethod);
    for (const auto& [text, value] : std::vector<std::pair<QString, int>>{{u"No Increase"_s, sadimNone},
                                                                          {u"Increase in Value"_s, sadimIncContribValue},
                                                                          {u"Percentage Increase"_s, sadimIncContribPercent},
                                                                          {u"Detail Customization"_s, sadimCustomize}})
        icbAnnualIncMethod->AddItem(text, value);
    for (const auto& [text, value] : std::vector<std::pair<QString, int>>{
             {u"Age"_s, ccetAge}, {u"Calendar Year"_s, ccetCalendarYear}, {u"Date"_s, ccetDate}, {u"Years"_s, ccetYears}})
        icbChangesEventType->AddItem(text, value);
    icbContribIncLimitMethod->AddItem(u"Number of Years"_s, saditYears);
    icbContribIncLimitMethod->AddItem(u"Maximum Contribution Increase"_s, saditMaxIncrease);
    QList<QPair<QString, int>> types;
    TDCFundTypes exclude;
    // TSP is kept out of the limit types offered here.
    exclude.Include(dcftTSP);
    RetireFundTypeClasses().GetFundTypes(false, types, exclude);
    // Sorted by caption for reading; the ids travel along in the pairs, so the order has no effect
    // on what is stored.
    std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, id] : types)
        icbContribLimitType->AddItem(name, id);
    UpdateDisplay();
}

// ---------------------------------------------------------------- values

int TRetireActContribLayoutEditors::ContribLimitType() const
{
    // When the list is not in use, whatever the box holds is ignored. The methods that ask whether
    // Maximum is allowed depend on this answer, so a leftover choice cannot influence them in
    // another mode.
    if (!(FShowContribLimitType && FInputMode == gimStandard))
        return NoContribLimitType;
    return icbContribLimitType->EditValue().toInt();
}

// Tries the value, then "no type", then the default, and stops at the first one the box accepts.
// An id that is not listed reads back as null; "(None)" may be missing too, as UpdateControls
// offers it by need, and then the default is taken.
void TRetireActContribLayoutEditors::SetContribLimitType(int aValue)
{
    const QSignalBlocker block(icbContribLimitType);
    for (const int value : {aValue, NoContribLimitType, DefaultContribLimitType})
    {
        icbContribLimitType->SetEditValue(value);
        if (!IsNull(icbContribLimitType->EditValue()))
            return;
    }
}

TDCFundType TRetireActContribLayoutEditors::ContribLimitFundType() const
{
    const TBaseRetireFundTypeClass type = RetireFundTypeClasses().GetByID(ContribLimitType());
    // An id without a registered class counts as no fund type.
    return type ? type->FundType() : dcftNone;
}

double TRetireActContribLayoutEditors::MaxActBalanceCOLA() const
{
    return curMaxActBalanceCOLA->Value();
}

void TRetireActContribLayoutEditors::SetMaxActBalanceCOLA(double aValue)
{
    // No signal block is needed for the currency edits: their notice hangs on leaving the editor,
    // not on a change of value.
    curMaxActBalanceCOLA->SetValue(aValue);
}

// Whether Maximum is allowed is worked out on each call, so the answer depends on the input mode
// and the limit type as well as on the box.
TRetireActDepMethod TRetireActContribLayoutEditors::ContribMethod() const
{
    return ContribMethodFromValue(icbContribMethod->EditValue(),
                                  AllowMaxContribMethod(FInputMode, ContribLimitType()));
}

// Set the input mode and the limit type first, since they decide whether Maximum is allowed. When
// it is not, a stored Maximum becomes Percent of Pay; when it is, the entry is added if the list
// lacks it, as a value without an entry could not be selected.
void TRetireActContribLayoutEditors::SetContribMethod(TRetireActDepMethod aValue)
{
    const bool allowed = AllowMaxContribMethod(FInputMode, ContribLimitType());
    const QSignalBlocker block(icbContribMethod);
    // The list may not offer Maximum yet (before the limit type is known).
    if (aValue == radmMaximum && allowed)
        OfferItem(icbContribMethod, u"Maximum"_s, radmMaximum, true);
    icbContribMethod->SetEditValue(aValue == radmMaximum && !allowed ? radmPercentOfPay : aValue);
}

int TRetireActContribLayoutEditors::ContribsPerYear() const
{
    return static_cast<int>(spnContribPerYear->Value());
}

void TRetireActContribLayoutEditors::SetContribsPerYear(int aValue)
{
    const QSignalBlocker block(spnContribPerYear);
    spnContribPerYear->SetValue(aValue);
}

double TRetireActContribLayoutEditors::ContribPercent() const
{
    return curContribPercent->Value();
}

double TRetireActContribLayoutEditors::ContribDollar() const
{
    return curContribDollar->Value();
}

// Writes to the editor of the method now chosen, so the method must be set first. With Percent of
// Pay, a value of 5 goes to curContribPercent and curContribDollar keeps its number; with Maximum
// the value is dropped.
void TRetireActContribLayoutEditors::SetContribValue(double aValue)
{
    switch (ContribMethod())
    {
    case radmPercentOfPay: curContribPercent->SetValue(aValue); break;
    case radmDollar: curContribDollar->SetValue(aValue); break;
    default: break;
    }
}

bool TRetireActContribLayoutEditors::ChangeFutureContrib() const
{
    return chkFutureChangeContrib->isChecked();
}

void TRetireActContribLayoutEditors::SetChangeFutureContrib(bool aValue)
{
    const QSignalBlocker block(chkFutureChangeContrib);
    chkFutureChangeContrib->setChecked(aValue);
}

double TRetireActContribLayoutEditors::YearsBeforeContribChange() const
{
    return curYearsBeforeContribChange->Value();
}

void TRetireActContribLayoutEditors::SetYearsBeforeContribChange(double aValue)
{
    curYearsBeforeContribChange->SetValue(aValue);
}

TRetireActDepMethod TRetireActContribLayoutEditors::FutureContribMethod() const
{
    return ContribMethodFromValue(icbFutureContribMethod->EditValue(),
                                  AllowMaxContribMethod(FInputMode, ContribLimitType()));
}

// Follows the same rules as SetContribMethod. UpdateControls also calls it, to keep the future
// method equal to the present one while no future change is in effect.
void TRetireActContribLayoutEditors::SetFutureContribMethod(TRetireActDepMethod aValue)
{
    const bool allowed = AllowMaxContribMethod(FInputMode, ContribLimitType());
    const QSignalBlocker block(icbFutureContribMethod);
    if (aValue == radmMaximum && allowed)
        OfferItem(icbFutureContribMethod, u"Maximum"_s, radmMaximum, true);
    icbFutureContribMethod->SetEditValue(aValue == radmMaximum && !allowed ? radmPercentOfPay : aValue);
}

// Maximum has no amount and answers 0.
double TRetireActContribLayoutEditors::FutureContribValue() const
{
    switch (FutureContribMethod())
    {
    case radmPercentOfPay: return curFutureContribPercent->Value();
    case radmDollar: return curFutureContribDollar->Value();
    default: return 0;
    }
}

// Needs the future method set first, as it picks the editor by it; under Maximum nothing is
// written.
void TRetireActContribLayoutEditors::SetFutureContribValue(double aValue)
{
    switch (FutureContribMethod())
    {
    case radmPercentOfPay: curFutureContribPercent->SetValue(aValue); break;
    case radmDollar: curFutureContribDollar->SetValue(aValue); break;
    default: break;
    }
}

TSavingsActDepIncMethod TRetireActContribLayoutEditors::AnnualIncMethod() const
{
    // Keeps the cast inside the four methods listed: 7 would become 3 and -1 would become 0. A box
    // without a choice reads as 0.
    return static_cast<TSavingsActDepIncMethod>(std::clamp(icbAnnualIncMethod->EditValue().toInt(), 0, 3));
}

void TRetireActContribLayoutEditors::SetAnnualIncMethod(TSavingsActDepIncMethod aValue)
{
    const QSignalBlocker block(icbAnnualIncMethod);
    // UpdateControls may have withdrawn this entry under the previous values, so it is put back
    // before it is selected. The next UpdateControls decides again whether it stays.
    if (aValue == sadimCustomize)
        OfferItem(icbAnnualIncMethod, u"Detail Customization"_s, sadimCustomize, true);
    icbAnnualIncMethod->SetEditValue(aValue);
}

double TRetireActContribLayoutEditors::AnnualIncPercentage() const
{
    return curAnnualIncPercentage->Value();
}

void TRetireActContribLayoutEditors::SetAnnualIncPercentage(double aValue)
{
    curAnnualIncPercentage->SetValue(aValue);
}

// The caller names the method because the increase can belong to the present or the future
// contribution. Anything but dollars, Maximum included, uses the percent editor; SetAnnualIncValue
// splits the same way, so a value is read from where it was written.
double TRetireActContribLayoutEditors::AnnualIncValue(TRetireActDepMethod aMethod) const
{
    return aMethod == radmDollar ? curAnnualIncDollar->Value() : curAnnualIncPercent->Value();
}

void TRetireActContribLayoutEditors::SetAnnualIncValue(TRetireActDepMethod aMethod, double aValue)
{
    (aMethod == radmDollar ? curAnnualIncDollar : curAnnualIncPercent)->SetValue(aValue);
}

TSavingsActIncLimiitMethod TRetireActContribLayoutEditors::ContribIncLimitMethod() const
{
    // An empty box or an unknown number falls back to the limit by years.
    return icbContribIncLimitMethod->EditValue().toInt() == saditMaxIncrease ? saditMaxIncrease : saditYears;
}

void TRetireActContribLayoutEditors::SetContribIncLimitMethod(TSavingsActIncLimiitMethod aValue)
{
    const QSignalBlocker block(icbContribIncLimitMethod);
    icbContribIncLimitMethod->SetEditValue(aValue);
}

int TRetireActContribLayoutEditors::DepIncYears() const
{
    return static_cast<int>(spnDepIncYears->Value());
}

void TRetireActContribLayoutEditors::SetDepIncYears(int aValue)
{
    const QSignalBlocker block(spnDepIncYears);
    spnDepIncYears->SetValue(aValue);
}

namespace {
// The percent or dollar editor of the method in effect; null for Maximum.
TCurrencyEdit* OfMethod(TRetireActDepMethod aMethod, TCurrencyEdit* aPercent, TCurrencyEdit* aDollar)
{
    switch (aMethod)
    {
    case radmPercentOfPay: return aPercent;
    case radmDollar: return aDollar;
    default: return nullptr;
    }
}
}   // namespace

// The limit is in the unit of the contribution that grows: the future one when a change is ticked,
// else the present one. With Percent of Pay now and dollars later, ticking the change switches
// from curDepIncMaxPercent to curDepIncMaxDollar. Maximum gives 0.
double TRetireActContribLayoutEditors::DepIncMaxValue() const
{
    const TRetireActDepMethod m = ChangeFutureContrib() ? FutureContribMethod() : ContribMethod();
    TCurrencyEdit* edit = OfMethod(m, curDepIncMaxPercent, curDepIncMaxDollar);
    return edit ? edit->Value() : 0;
}

// Call after the check box and both methods are set; they choose the editor, and a value written
// earlier could land in the other unit. Under Maximum it is dropped.
void TRetireActContribLayoutEditors::SetDepIncMaxValue(double aValue)
{
    const TRetireActDepMethod m = ChangeFutureContrib() ? FutureContribMethod() : ContribMethod();
    if (TCurrencyEdit* edit = OfMethod(m, curDepIncMaxPercent, curDepIncMaxDollar))
        edit->SetValue(aValue);
}

bool TRetireActContribLayoutEditors::HasMaxContrib() const
{
    return chkHasMaxContrib->isChecked();
}

void TRetireActContribLayoutEditors::SetHasMaxContrib(bool aValue)
{
    const QSignalBlocker block(chkHasMaxContrib);
    chkHasMaxContrib->setChecked(aValue);
}

double TRetireActContribLayoutEditors::MaxContribValue() const
{
    // Picks the unit as DepIncMaxValue does, so both limits refer to the same contribution.
    const TRetireActDepMethod m = ChangeFutureContrib() ? FutureContribMethod() : ContribMethod();
    TCurrencyEdit* edit = OfMethod(m, curMaxContribPercent, curMaxContribDollar);
    return edit ? edit->Value() : 0;
}

// Has the same precondition as SetDepIncMaxValue: methods and check box first.
void TRetireActContribLayoutEditors::SetMaxContribValue(double aValue)
{
    const TRetireActDepMethod m = ChangeFutureContrib() ? FutureContribMethod() : ContribMethod();
    if (TCurrencyEdit* edit = OfMethod(m, curMaxContribPercent, curMaxContribDollar))
        edit->SetValue(aValue);
}

void TRetireActContribLayoutEditors::SetInputMode(TGapInputMode aValue)
{
    if (aValue == FInputMode)
        return;
    FInputMode = aValue;
    // The order matters. UpdateDisplay shows items by input mode alone, and UpdateControls then
    // decides on them from the whole state; the other way round, items hidden for other reasons
    // would come back.
    UpdateDisplay();
    UpdateControls();
}

void TRetireActContribLayoutEditors::SetContribChanges(const TContribChangeEvents& aList)
{
    FContribChanges->Assign(aList);
    // While loading, the rows wait for SetLoading(false), which refreshes them.
    if (FUpdateCount == 0)
        RefreshGrid();
}

// Empties boxes, edits and the change list without a notice. The layout is not worked out again
// here, so the items shown stay as they are until the next UpdateControls, for instance at the end
// of a load.
void TRetireActContribLayoutEditors::Clear()
{
    ++FUpdateCount;
    for (TImageComboBox* box : {icbContribLimitType, icbContribMethod, icbFutureContribMethod, icbAnnualIncMethod,
                                icbContribIncLimitMethod, icbChangesEventType})
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
    }
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{
             curMaxActBalanceCOLA, spnContribPerYear, curContribPercent, curContribDollar, curYearsBeforeContribChange,
             curFutureContribPercent, curFutureContribDollar, curAnnualIncPercentage, curAnnualIncDollar,
             curAnnualIncPercent, spnDepIncYears, curDepIncMaxPercent, curDepIncMaxDollar, curMaxContribPercent,
             curMaxContribDollar})
    {
        const QSignalBlocker block(edit);
        edit->Clear();
    }
    FContribChanges->Clear();
    // Follows the clearing at once, because the rows still hold pointers from the list.
    RefreshGrid();
    --FUpdateCount;
}

// ---------------------------------------------------------------- changes

void TRetireActContribLayoutEditors::InitNewEvent(TContribChangeEvent& aEvent)
{
    InitNewContribChange(aEvent, *FContribChanges, GetChangeEventType(), FPerson, ::Date());
}

void TRetireActContribLayoutEditors::UpdateEventValues(TContribChangeEvent& aEvent)
{
    aEvent.UpdateValues(GetChangeEventType(), FPerson);
}

// Needed whenever the event type may have changed for existing changes: after the user's choice
// and at the end of a load.
void TRetireActContribLayoutEditors::UpdateAllEventValues()
{
    for (TContribChangeEvent* e : *FContribChanges)
        UpdateEventValues(*e);
}

TContribChangesEventTypes TRetireActContribLayoutEditors::GetChangeEventType() const
{
    const QVariant value = icbChangesEventType->EditValue();
    // Without a choice the changes go by age. Other values are clamped, so the cast stays within
    // the event types.
    return IsNull(value) ? ccetAge
                         : static_cast<TContribChangesEventTypes>(std::clamp(value.toInt(), 0, ContribChangesEventTypesHigh));
}

void TRetireActContribLayoutEditors::SetChangeEventType(TContribChangesEventTypes aValue)
{
    // With the signal blocked, existing changes are not recalculated here. EditorValueChanged does
    // that for a choice of the user, SetLoading(false) after a load.
    const QSignalBlocker block(icbChangesEventType);
    icbChangesEventType->SetEditValue(aValue);
}

// Returns the record number given by the data source. The rows are read again before the notice,
// so that whoever handles Change, and the check of the current cell, meet the new row.
int TRetireActContribLayoutEditors::AppendChange()
{
    const int record = FDataSource->AppendRecord();
    RefreshGrid();
    GridDataChanged();
    return record;
}

void TRetireActContribLayoutEditors::DeleteChange(int aRecord)
{
    // A record out of range is ignored, without refresh or notice.
    if (aRecord < 0 || aRecord >= FDataSource->GetRecordCount())
        return;
    FDataSource->DeleteRecord(aRecord);
    RefreshGrid();
    GridDataChanged();
}

// Takes one cell's new value and returns whether it was stored. On a failure the list's rows are
// not refreshed and no Change is sent; a refused date or value leaves its message in
// FLastGridError and shows it.
bool TRetireActContribLayoutEditors::EditChange(int aRecord, int aItem, const QVariant& aValue)
{
    if (aRecord < 0 || aRecord >= FDataSource->GetRecordCount())
        return false;
    // Repeats the rule of the model's flags for callers that do not come through the table.
    if (aItem == ccciValue && FContribChanges->Items(aRecord)->ContribMethod() == radmMaximum)
        return false;
    QVariant value = aValue;
    // The date cell is edited as text in the program's date format.
    if (aItem == ccciDate && value.typeId() == QMetaType::QString && !value.toString().trimmed().isEmpty())
    {
        // Just text that is not blank gets here. A blank date skips the parsing and becomes an
        // empty variant in the branch below, like blank text in the other columns, and the data
        // source decides what that means.
        try
        {
            value = StrToDate(value.toString().trimmed());
        }
        catch (const EConvertError& e)
        {
            FLastGridError = e.Message();
            Ui().ShowError(u"Future Changes in Contributions"_s, FLastGridError);
            return false;
        }
    }
    else if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        value = QVariant();
    // The data source answers with an error text; an empty one means the value was taken, which
    // also clears the message of an earlier failure.
    FLastGridError = FDataSource->SetValue(aRecord, aItem, value);
    if (!FLastGridError.isEmpty())
    {
        Ui().ShowError(u"Future Changes in Contributions"_s, FLastGridError);
        return false;
    }
    // The change may have moved in the date order.
    RefreshGrid();
    GridDataChanged();
    return true;
}

void TRetireActContribLayoutEditors::RefreshGrid()
{
    FGridModel->Refresh();
}

// Repaints the cells from the rows at hand, without reading the list again.
void TRetireActContribLayoutEditors::InvalidateGrid()
{
    grdContribChanges->viewport()->update();
}

// ---------------------------------------------------------------- notices

void TRetireActContribLayoutEditors::SetLoading(bool aLoading)
{
    if (aLoading)
    {
        ++FUpdateCount;
        return;
    }
    // The last level is about to end: the rows are brought in line with the loaded list while
    // notices are still held back.
    if (FUpdateCount == 1)
        RefreshGrid();
    // Held at 0, so a surplus call with false cannot make the count negative and disturb later
    // loads.
    FUpdateCount = std::max(0, FUpdateCount - 1);
    if (FUpdateCount == 0)
    {
        UpdateControls();
        UpdateGridControls();
        UpdateAllEventValues();
        // Read once more because the line before recalculated the values of the changes.
        RefreshGrid();
    }
}

// Common end point of the spin edits, boxes and check boxes. Changes made by the code itself
// during a load or an UpdateControls run stop at the count.
void TRetireActContribLayoutEditors::EditorValueChanged(QObject* aSender)
{
    if (FUpdateCount > 0)
        return;
    DoChange();
    // The event type decides which value of a change leads, so all are recalculated. DoChange has
    // by then already switched the visible column.
    if (aSender == icbChangesEventType)
    {
        UpdateAllEventValues();
        RefreshGrid();
        InvalidateGrid();
    }
}

// The layout goes first because it can still correct values, such as a withdrawn Maximum;
// listeners of Change then read the final state.
void TRetireActContribLayoutEditors::DoChange()
{
    UpdateControls();
    emit Change();
}

void TRetireActContribLayoutEditors::GridDataChanged()
{
    if (FUpdateCount > 0)
        return;
    DoChange();
    // An edit may have turned the row's method into Maximum while the cursor stands in its
    // Contribution cell.
    UpdateGridControls();
}

void TRetireActContribLayoutEditors::UpdateGridControls()
{
    // The Contribution cell of a Maximum change takes no focus: the model's
    // flags leave it read-only; here the current cell leaves it.
    const QModelIndex current = grdContribChanges->currentIndex();
    // Moving the current cell raises currentChanged and so calls this method again; the second
    // call finds the method column and ends there.
    if (current.isValid() && current.column() == ccciValue && !(FGridModel->flags(current) & Qt::ItemIsEditable))
        grdContribChanges->setCurrentIndex(FGridModel->index(current.row(), ccciContribMethod));
}

// ---------------------------------------------------------------- layout

TContribEditorsState TRetireActContribLayoutEditors::State() const
{
    TContribEditorsState s;
    s.ShowContribsPerYear = FShowContribsPerYear;
    s.ShowContribLimitType = FShowContribLimitType;
    s.ShowCustomChanges = FShowCustomChanges;
    s.InputMode = FInputMode;
    s.LimitTypesListed = icbContribLimitType->ItemCount() > 0;
    s.ContribLimitType = ContribLimitType();
    // Passes true here, unlike ContribMethod, so the conversion is not told to rule Maximum out;
    // whether it may be offered is for the layout to decide.
    s.ContribMethod = ContribMethodFromValue(icbContribMethod->EditValue(), true);
    s.FutureContribMethod = ContribMethodFromValue(icbFutureContribMethod->EditValue(), true);
    s.ChangeFutureContrib = ChangeFutureContrib();
    s.AnnualIncMethod = AnnualIncMethod();
    s.IncLimitMethod = ContribIncLimitMethod();
    s.HasMaxContrib = HasMaxContrib();
    s.ChangesUseMaximum = FContribChanges->UsesContribMethod(radmMaximum);
    s.DepIncMaxValue = DepIncMaxValue();
    s.MaxContribValue = MaxContribValue();
    return s;
}

// Works on the layout item, so the caption goes with the control. A control without an item is
// shown or hidden by itself.
void TRetireActContribLayoutEditors::ShowItem(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else
        aControl->setVisible(aVisible);
}

void TRetireActContribLayoutEditors::SetErrorLook(QWidget* aControl, bool aError)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    // UpdateControls calls this on each run; the state kept as a property means skin and style
    // sheet are set again just when the error comes or goes.
    if (!item || item->property("pelxErrorLook").toBool() == aError)
        return;
    item->setProperty("pelxErrorLook", aError);
    // Without a layout skin the item keeps its default look, and the coloured background below
    // still marks the error.
    item->SetLookAndFeel(aError && LayoutLAF() ? LayoutLAF()->SkinError() : nullptr);
    aControl->setStyleSheet(aError ? u"QLineEdit { background: #FFD0D0; }"_s : QString());
}

// A first pass by input mode and constructor options alone. Run UpdateControls after it for the
// final visibility.
void TRetireActContribLayoutEditors::UpdateDisplay()
{
    const bool standard = FInputMode == gimStandard;
    ShowItem(icbContribLimitType, FShowContribLimitType && standard);
    ShowItem(spnContribPerYear, FShowContribsPerYear);
    ShowItem(icbAnnualIncMethod, standard);
    ShowItem(spnDepIncYears, standard);
    lgDetailChanges->setVisible(FShowCustomChanges && standard);
}

void TRetireActContribLayoutEditors::UpdateControls()
{
    // Raised so that values set below are not reported as edits. Lowering it by one at the end
    // restores the caller's level, so this also works in the middle of a load.
    ++FUpdateCount;
    // Worked out once, from the values before this run. Corrections made below do not alter it.
    const TContribEditorsLayout shown = ContribEditorsLayout(State());
    ShowItem(curMaxActBalanceCOLA, false);
    ShowItem(icbContribLimitType, shown.LimitType);
    if (shown.LimitType && icbContribLimitType->ItemCount() > 0)
    {
        // Position 0 puts "(None)" ahead of the sorted types.
        OfferItem(icbContribLimitType, u"(None)"_s, NoContribLimitType, shown.OfferNoLimitType, 0);
        // Also catches the case where "(None)" was selected and has just been withdrawn, which
        // leaves the box empty.
        if (shown.LimitTypeReset || IsNull(icbContribLimitType->EditValue()))
        {
            const QSignalBlocker block(icbContribLimitType);
            icbContribLimitType->SetEditValue(DefaultContribLimitType);
        }
    }
    for (TImageComboBox* box : {icbContribMethod, icbFutureContribMethod})
    {
        // Remembered before the list is touched. If Maximum was chosen and is now withdrawn, the
        // box reads null while this does not, and Percent of Pay takes its place. A box that was
        // empty before stays empty, as after Clear.
        const QVariant chosen = box->EditValue();
        if (box->ItemCount() == 0)
        {
            const QSignalBlocker block(box);
            for (const auto& [text, value] : ContribMethodItems())
                if (value != radmMaximum || shown.OfferMaximum)
                    box->AddItem(text, value);
        }
        else
            OfferItem(box, u"Maximum"_s, radmMaximum, shown.OfferMaximum);
        if (IsNull(box->EditValue()) && !IsNull(chosen))
        {
            const QSignalBlocker block(box);
            box->SetEditValue(radmPercentOfPay);
        }
    }
    ShowItem(spnContribPerYear, shown.ContribsPerYear);
    ShowItem(curContribPercent, shown.ContribPercent);
    ShowItem(curContribDollar, shown.ContribDollar);
    ShowItem(chkFutureChangeContrib, shown.ChangeFuture);
    // While no future change applies, the future method follows the present one, so ticking the
    // change starts from the method in use.
    if (!shown.FutureChange)
        SetFutureContribMethod(ContribMethod());
    ShowItem(curYearsBeforeContribChange, shown.YearsBeforeChange);
    ShowItem(icbFutureContribMethod, shown.FutureMethod);
    ShowItem(curFutureContribPercent, shown.FuturePercent);
    ShowItem(curFutureContribDollar, shown.FutureDollar);
    OfferItem(icbAnnualIncMethod, u"Detail Customization"_s, sadimCustomize, shown.OfferCustomize);
    ShowItem(icbAnnualIncMethod, shown.IncMethod);
    ShowItem(curAnnualIncPercent, shown.IncPercent);
    ShowItem(curAnnualIncDollar, shown.IncDollar);
    ShowItem(curAnnualIncPercentage, shown.IncPercentage);
    ShowItem(icbContribIncLimitMethod, shown.IncLimitMethod);
    ShowItem(spnDepIncYears, shown.DepIncYears);
    ShowItem(curDepIncMaxDollar, shown.DepIncMaxDollar);
    ShowItem(curDepIncMaxPercent, shown.DepIncMaxPercent);
    // Tied to visibility as well, so the editor of the unit not in use loses its error mark.
    SetErrorLook(curDepIncMaxDollar, shown.DepIncMaxDollar && shown.DepIncMaxError);
    SetErrorLook(curDepIncMaxPercent, shown.DepIncMaxPercent && shown.DepIncMaxError);
    ShowItem(chkHasMaxContrib, shown.HasMaxContrib);
    ShowItem(curMaxContribDollar, shown.MaxContribDollar);
    ShowItem(curMaxContribPercent, shown.MaxContribPercent);
    SetErrorLook(curMaxContribDollar, shown.MaxContribDollar && shown.MaxContribError);
    SetErrorLook(curMaxContribPercent, shown.MaxContribPercent && shown.MaxContribError);
    lgDetailChanges->setVisible(shown.Detail);
    if (shown.Detail)
    {
        // Uses the event type as a column number, so the ccet values must run in the order of the
        // first four columns. With Date chosen, Age, Year and # of Years are hidden, while Date,
        // the method and the contribution remain.
        const int key = GetChangeEventType();
        for (int c = ccciAge; c <= ccciYears; ++c)
            grdContribChanges->setColumnHidden(c, c != key);
    }
    --FUpdateCount;
}
