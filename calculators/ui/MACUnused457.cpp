/*
 * Runs a dialog in which a first year sets the span of a yearly contribution history and a grid
 * edits its figures. The history object FData is the shared state: the table model reads and
 * writes it by reference, and the dialog sets its first and last year. A cell edit goes through
 * setData into FData and then by OnEdited to the total, while FData's own OnChanged resets the
 * grid and the total. Callers load the text after construction and read text, total and first year
 * once the dialog is accepted.
 */
#include "calculators/ui/MACUnused457.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Before 2002 the 457(b) limit was also capped by a share of compensation,
// so only those years ask for it.
constexpr int CompensationLimitEnds = 2002;

// "$1,234" and "($1,234)" for a negative amount.
QString MACDollars(double aValue)
{
    // The sign is dropped before rounding and comes back as brackets: -1234.4 becomes 1234.4,
    // rounds to 1234 and ends as "($1,234)".
    const QString text = u"$"_s + QLocale(QLocale::English, QLocale::UnitedStates)
                                      .toString(static_cast<qlonglong>(std::llround(std::fabs(aValue))));
    return aValue < 0 ? u"("_s + text + u")"_s : text;
}

} // namespace

// The grid's rows over the dialog's history list.
class T457HistoricContribGridData : public QAbstractTableModel
{
public:
    T457HistoricContribGridData(TMEA457HistoricComps& aData, QObject* aParent)
        : QAbstractTableModel(aParent), FData(aData)
    {
    }

    // Called after FData has already changed, so the reset pair encloses nothing: it makes the
    // view drop its old indexes and ask for the row count and cells again.
    void Refresh()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        // A valid parent is a cell, and the cells of a flat table have no children, so the count
        // there is 0.
        return aParent.isValid() ? 0 : FData.Count();
    }
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : hcCount;
    }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
            return {};
        // The order must match T457HistoricColumn, since the section number is the index; a
        // section outside the list gives an empty string.
        static const QStringList captions{u"Year"_s, u"Limit"_s, u"Compensation"_s, u"Contribution"_s, u"Unused"_s};
        return captions.value(aSection);
    }

    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        if (!aIndex.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags result = Qt::ItemIsEnabled;
        if (Editable(aIndex))
            result |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
        return result;
    }

    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        if (!aIndex.isValid() || aIndex.row() >= FData.Count())
            return {};
        const TMEA457HistoricComp& item = FData.Item(aIndex.row());
        if (aRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (aRole == Qt::EditRole)
        {
            switch (aIndex.column())
            {
            case hcComp: return item.Comp();
            case hcContrib: return item.Contrib();
            default: return {};
            }
        }
        if (aRole != Qt::DisplayRole)
            return {};
        switch (aIndex.column())
        {
        case hcYear: return QString::number(item.Year());
        case hcLimit: return MACDollars(item.Limit());
        // 2001 shows its amount, 2002 and later show N/A: the same years for which Editable()
        // locks the cell.
        case hcComp: return item.Year() >= CompensationLimitEnds ? u"N/A"_s : MACDollars(item.Comp());
        case hcContrib: return MACDollars(item.Contrib());
        case hcUnused: return MACDollars(item.Unused());
        default: return {};
        }
    }

    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override
    {
        // The test is repeated here because setData can be called without flags() having been
        // asked.
        if (aRole != Qt::EditRole || !Editable(aIndex))
            return false;
        bool ok = false;
        const double value = aValue.toDouble(&ok);
        // A figure that is not a number, or below 0, leaves the year as it was.
        if (!ok || !std::isfinite(value) || value < 0)
            return false;
        TMEA457HistoricComp& item = FData.Item(aIndex.row());
        if (aIndex.column() == hcComp)
            item.SetComp(value);
        else
            item.SetContrib(value);
        // The whole row is announced, not just the edited cell, because the limit and unused
        // columns come from the same item and may follow the new figure.
        emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), hcCount - 1));
        if (OnEdited)
            OnEdited();
        return true;
    }

    std::function<void()> OnEdited;

private:
    bool Editable(const QModelIndex& aIndex) const
    {
        if (!aIndex.isValid() || aIndex.row() >= FData.Count())
            return false;
        if (aIndex.column() == hcContrib)
            return true;
        return aIndex.column() == hcComp && FData.Item(aIndex.row()).Year() < CompensationLimitEnds;
    }

    TMEA457HistoricComps& FData;
};

// The member holds the last year of the history, one less than the argument: a calculation year of
// 2024 is kept as 2023, and MEAYear() returns that 2023.
TfrmMEAUnused457Contrib::TfrmMEAUnused457Contrib(QWidget* aOwner, int aStart457Year, int aMEAYear)
    : QDialog(aOwner), FMEAYear(aMEAYear - 1)
{
    setObjectName(u"frmMEAUnused457Contrib"_s);
    setWindowTitle(u"Unused 457 Contributions"_s);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(u"First year client qualified for a 457 (do not include years prior to establishment of or "
                               u"eligibility to participate in the 457 plan):"_s);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    spnFirst457Year = new QSpinBox;
    spnFirst457Year->setObjectName(u"spnFirst457Year"_s);
    spnFirst457Year->setMinimum(TMEA457HistoricComps::EarliestYear);
    // max() keeps the range from turning upside down when the last year lies before EarliestYear.
    // setValue then clips a start year beyond the maximum.
    spnFirst457Year->setMaximum(std::max(FMEAYear, TMEA457HistoricComps::EarliestYear));
    spnFirst457Year->setValue(std::max(aStart457Year, TMEA457HistoricComps::EarliestYear));
    // Each change of the year is applied at once, so the grid follows it.
    spnFirst457Year->setKeyboardTracking(true);
    caption->setBuddy(spnFirst457Year);
    layout->addWidget(spnFirst457Year);

    FGridData = new T457HistoricContribGridData(FData, this);
    FGridData->OnEdited = [this] { ShowTotal(); };
    FData.OnChanged = [this](TMEA457HistoricComps&) {
        FGridData->Refresh();
        ShowTotal();
    };
    grdData = new QTableView;
    grdData->setObjectName(u"grdData"_s);
    grdData->setModel(FGridData);
    grdData->verticalHeader()->hide();
    grdData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdData->horizontalHeader()->setSectionsMovable(false);
    grdData->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdData->setTabKeyNavigation(true);
    layout->addWidget(grdData, 1);
    lblTotal = new QLabel;
    lblTotal->setObjectName(u"lblTotal"_s);
    lblTotal->setAlignment(Qt::AlignRight);
    layout->addWidget(lblTotal);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"&OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnOK"_s);
    buttons->addButton(u"&Cancel"_s, QDialogButtonBox::RejectRole)->setObjectName(u"btnCancel"_s);
    // The value being typed in a cell counts: the editor is committed first.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Moving the focus to the grid closes an open cell editor, which writes its value through
        // setData. This has to come before accept(), after which the caller reads the results.
        if (QWidget* editor = grdData->focusWidget(); editor && editor != grdData)
            grdData->setFocus();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected after the starting value is set, so construction applies the year once, by the
    // direct call below.
    connect(spnFirst457Year, &QSpinBox::valueChanged, this, [this] {
        if (!FLoading)
            ApplyFirstYear();
    });
    ApplyFirstYear();
}

// FData is destroyed before the base class deletes the child widgets. With the callback cleared,
// its teardown cannot reach back into a dialog that is partly gone.
TfrmMEAUnused457Contrib::~TfrmMEAUnused457Contrib() { FData.OnChanged = nullptr; }

void TfrmMEAUnused457Contrib::LoadFromText(const QString& aText)
{
    FLoading = true;
    // The text is read against the year now in the editor and the last year of the history;
    // ApplyFirstYear() then brings grid, column and total in line with the loaded rows.
    FData.LoadFromText(spnFirst457Year->value(), FMEAYear, aText);
    FLoading = false;
    ApplyFirstYear();
}

QString TfrmMEAUnused457Contrib::SaveToText() const { return FData.SaveToText(); }

double TfrmMEAUnused457Contrib::TotalUnused() const { return FData.TotalUnusedContrib(); }

int TfrmMEAUnused457Contrib::Start457Year() const { return spnFirst457Year->value(); }

void TfrmMEAUnused457Contrib::ApplyFirstYear()
{
    // A box emptied while a new year is being typed leaves the history as it is until there is a
    // number again.
    if (spnFirst457Year->text().trimmed().isEmpty())
        return;
    // The first year before the last one: a history never reaches back to
    // year 0 on its way to the calculation year.
    FData.SetFirstyear(spnFirst457Year->value());
    FData.SetMEACalcyear(FMEAYear);
    const bool withComp = spnFirst457Year->value() < CompensationLimitEnds;
    // A first year of 2001 shows the compensation column in a wider grid; 2002 hides it, since its
    // cells would all read N/A.
    grdData->setColumnHidden(hcComp, !withComp);
    grdData->setFixedWidth(withComp ? 340 : 250);
    FGridData->Refresh();
    ShowTotal();
}

void TfrmMEAUnused457Contrib::ShowTotal()
{
    // A negative sum is shown as $0, while TotalUnused() returns it unchanged.
    lblTotal->setText(u"Total unused: "_s + MACDollars(std::max(FData.TotalUnusedContrib(), 0.0)));
}
