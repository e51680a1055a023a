/*
 * Lets the user edit a list of contribution tiers, based on income or age, in a two-column grid
 * with a spin box for the number of tiers. The table model keeps no rows of its own: it reads and
 * writes the dialog's FTiers by reference, so code that adds or removes tiers has to reset the
 * model afterwards. InitDisplay must run once the tier type is set, to fill an empty list and load
 * the grid. Edits, row changes and OK all lead to the removal of repeated values, after which the
 * spin box is brought back in line with the list.
 */
#include "batch/ui/BPRothIncTiers.h"

#include "batch/ui/BPLayoutEditorLogic.h"
#include "core/types/Exception.h"
#include "core/types/FormatPictures.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// ------------------------------------------------------------ data source

TRothTiersDataSource::TRothTiersDataSource(TBPRothChangeContribTiers& aTiers, QObject* aParent)
    : QAbstractTableModel(aParent), FTiers(aTiers)
{}

// A full reset is needed because the type changes the header, the row texts, the number format and
// the accepted range together.
void TRothTiersDataSource::SetTierType(TBPRothContribChangeBasis aType)
{
    beginResetModel();
    FType = aType;
    endResetModel();
}

// The tiers have already been changed by the caller, so the reset only makes views drop their old
// indexes and read the rows again.
void TRothTiersDataSource::Reload()
{
    beginResetModel();
    endResetModel();
}

int TRothTiersDataSource::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FTiers.Count();
}

int TRothTiersDataSource::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : 2;
}

// Each tier stores just its upper limit, so the lower one comes from the row before. With limits
// 25000, 50000 and a last tier, row 0 is described by 25000, row 1 by 25000 and 50000, and row 2
// by 50000 alone, its own value being ignored. A single tier is worded as a first one.
QString TRothTiersDataSource::RowText(int aRow) const
{
    if (aRow < 0 || aRow >= FTiers.Count())
        return u"none"_s;
    const int last = FTiers.Count() - 1;
    if (aRow == 0 && last > 0)
        return ContribTierFirstItemDescrip(FType, FTiers.Items(0)->HighValue());
    if (aRow == last && last > 0)
        return ContribTierLastItemDescrip(FType, FTiers.Items(last - 1)->HighValue());
    if (last == 0)
        return ContribTierFirstItemDescrip(FType, FTiers.Items(0)->HighValue());
    return ContribTierMidItemDescrip(FType, FTiers.Items(aRow - 1)->HighValue(), FTiers.Items(aRow)->HighValue());
}

double TRothTiersDataSource::MinValue() const
{
    return FType == bgrciAge ? 2 : 1000;
}

double TRothTiersDataSource::MaxValue() const
{
    return FType == bgrciAge ? 99 : 999999;
}

QVariant TRothTiersDataSource::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= FTiers.Count())
        return QVariant();
    const double value = FTiers.Items(aIndex.row())->HighValue().ToDouble();
    if (aIndex.column() == colDescription)
        return aRole == Qt::DisplayRole ? QVariant(RowText(aIndex.row())) : QVariant();
    switch (aRole)
    {
    case Qt::DisplayRole:
        return FType == bgrciAge ? QString::number(value, 'f', 0) : FormatFloat(u"$,0;($,0)"_s, value);
    case Qt::EditRole: return value;
    case Qt::TextAlignmentRole: return QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
    default: return QVariant();
    }
}

// Accepts a plain number or formatted text, and returns false with the tier unchanged if it can't
// be read or is out of range.
bool TRothTiersDataSource::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable))
        return false;
    double value = 0;
    bool ok = false;
    value = aValue.toDouble(&ok);
    if (!ok && !ParseFormattedNumber(aValue.toString(), value))
        return false;
    // Rounding comes before the range check, so an age of 1.5 becomes 2 and is accepted, while
    // 99.5 becomes 100 and is refused.
    if (FType == bgrciAge)
        value = std::round(value);
    if (value < MinValue() || value > MaxValue())
        return false;
    FTiers.Items(aIndex.row())->SetHighValue(Currency(value));
    // The texts of this row and the next one name the value.
    emit dataChanged(index(std::max(aIndex.row(), 0), 0), index(std::min(aIndex.row() + 1, FTiers.Count() - 1), 1));
    // Sent last because the dialog's handler may remove tiers and reset the model, after which
    // aIndex may no longer match a row.
    emit RowPosted(aIndex.row());
    return true;
}

Qt::ItemFlags TRothTiersDataSource::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The last tier is the open-ended one: its value is not a limit.
    if (aIndex.column() == colHighValue && aIndex.row() < FTiers.Count() - 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TRothTiersDataSource::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    if (aSection == colDescription)
        return FType == bgrciAge ? u"Age Tiers"_s : u"Annual Income Tiers"_s;
    return u"Max Value"_s;
}

// ------------------------------------------------------------------ dialog

TfrmBPRothIncTiers::TfrmBPRothIncTiers(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmBPRothIncTiers"_s)
{
    SetBorderStyle(bsDialog);
    auto* layout = new QVBoxLayout(this);
    auto* lctrl = new TLayoutControl(this);
    lctrl->setObjectName(u"lctrlTiers"_s);
    layout->addWidget(lctrl);
    spnNumTiers = AddSpinEdit(lctrl, u"spnNumTiers"_s, u"Number of Tiers"_s, 2, 5);
    FDataSource = new TRothTiersDataSource(FTiers, this);
    tblTiers = AddGrid(lctrl, u"tblTiers"_s, QString(), FDataSource);
    tblTiers->setSelectionBehavior(QAbstractItemView::SelectItems);
    tblTiers->setMinimumSize(380, 180);
    tblTiers->setColumnWidth(TRothTiersDataSource::colDescription, 220);
    tblTiers->verticalHeader()->setDefaultSectionSize(tblTiers->fontMetrics().height() + 8);

    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    btnCancel->setText(u"Cancel"_s);
    SetCancelButton(btnCancel);

    // Repeats are removed before the dialog closes, so the caller finds the cleaned list.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RemoveRepeatedValues();
        SetModalResult(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // FUpdating is above zero while ShowCount writes the spin box, which keeps that write from
    // resizing the tiers again.
    connect(spnNumTiers, &TCustomEdit::EditValueChanged, this, [this] {
        if (FUpdating == 0 && spnNumTiers->HasValue())
            NumTiersChanged();
    });
    connect(FDataSource, &TRothTiersDataSource::RowPosted, this, [this] { RemoveRepeatedValues(); });
    connect(tblTiers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RemoveRepeatedValues(); });
    resize(420, 300);
}

TfrmBPRothIncTiers::~TfrmBPRothIncTiers() = default;

std::vector<Currency> TfrmBPRothIncTiers::TierValues() const
{
    std::vector<Currency> values;
    for (const TBPRothChangeContribTier* tier : FTiers)
        values.push_back(tier->HighValue());
    return values;
}

// Throws for any basis but income or age. Tiers already present are kept; defaults fill only an
// empty list, before the model reset that shows them.
void TfrmBPRothIncTiers::InitDisplay()
{
    if (FTierType != bgrciIncome && FTierType != bgrciAge)
        throw Exception(u"Access denied when contributions are all the same"_s);
    if (FTiers.IsEmpty())
        FTiers.InitDefaults(FTierType);
    setWindowTitle(FTierType == bgrciAge ? u"Age Tier Editor"_s : u"Annual  Income Tier Editor"_s);
    FDataSource->SetTierType(FTierType);
    ShowCount();
}

// The count is written back from the list, so the spin box shows the number of tiers that really
// resulted.
void TfrmBPRothIncTiers::NumTiersChanged()
{
    ResizeTiers(FTiers, static_cast<int>(spnNumTiers->Value()), FTierType);
    FDataSource->Reload();
    ShowCount();
}

void TfrmBPRothIncTiers::RemoveRepeatedValues()
{
    if (FUpdating > 0 || !RemoveRepeatedTiers(FTiers))
        return;
    // Held during the reload so that a row change signalled by the reset can't start another
    // removal.
    ++FUpdating;
    FDataSource->Reload();
    --FUpdating;
    ShowCount();
}

void TfrmBPRothIncTiers::ShowCount()
{
    ++FUpdating;
    spnNumTiers->SetValue(FTiers.Count());
    --FUpdating;
}
