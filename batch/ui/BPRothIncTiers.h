#pragma once
// The Roth tier dialog: the high values of the income or age tiers by which
// a layout's Roth contribution increases change. The agent sets the number
// of tiers (2 to 5) and edits each tier's high value; the last tier is the
// open-ended one ("... and Above") and its value is not edited. Repeated
// values are dropped as soon as a row is posted.
//
//   TfrmBPRothIncTiers dlg(this);
//   dlg.SetTierType(bgrciIncome);
//   dlg.Tiers().Add(Currency(5000)); dlg.Tiers().Add(Currency(9999999));
//   dlg.InitDisplay();
//   if (ShowModalDimmed(&dlg) == mrOk) ... dlg.Tiers() ...
#include "batch/BPConfig.h"
#include "shell/forms/PELXBaseForm.h"

#include <QAbstractTableModel>

class QPushButton;
class QTableView;
class TSpinEdit;

// The grid's rows: one per tier of the dialog's list, a description column
// and the high value ("Max Value"). Writing a value sets the tier's high
// value; the last row's value is read-only.
class TRothTiersDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum
    {
        colDescription,
        colHighValue
    };

    TRothTiersDataSource(TBPRothChangeContribTiers& aTiers, QObject* aParent);

    void SetTierType(TBPRothContribChangeBasis aType);
    // The list changed underneath (rows added or removed).
    void Reload();

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

    // The row's text; "none" without rows.
    QString RowText(int aRow) const;
    // The smallest and largest high value the agent may enter.
    double MinValue() const;
    double MaxValue() const;

signals:
    // A row's value was written (posted).
    void RowPosted(int aRow);

private:
    TBPRothChangeContribTiers& FTiers;
    TBPRothContribChangeBasis FType = bgrciIncome;
};

class TfrmBPRothIncTiers : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmBPRothIncTiers(QWidget* aOwner = nullptr);
    ~TfrmBPRothIncTiers() override;

    TBPRothContribChangeBasis TierType() const { return FTierType; }
    void SetTierType(TBPRothContribChangeBasis aValue) { FTierType = aValue; }
    TBPRothChangeContribTiers& Tiers() { return FTiers; }
    const TBPRothChangeContribTiers& Tiers() const { return FTiers; }
    // The high values in row order.
    std::vector<Currency> TierValues() const;

    // Captions and the value range of the tier type; an empty list gets the
    // type's default tiers. Raises for the basis that has no tiers.
    void InitDisplay();
    // The number of tiers set by the agent (the spin's exit after a change).
    void NumTiersChanged();
    // Drops repeated high values (after a post and when the focused row
    // changes); the spin follows the count.
    void RemoveRepeatedValues();

    TRothTiersDataSource* DataSource() const { return FDataSource; }

    TSpinEdit* spnNumTiers = nullptr;
    QTableView* tblTiers = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowCount();

    TBPRothContribChangeBasis FTierType = bgrciIncome;
    TBPRothChangeContribTiers FTiers;
    TRothTiersDataSource* FDataSource = nullptr;
    int FUpdating = 0;
};
