#pragma once
// "Edit Report Sort Order": the agent sets the default order of the reports
// of each calculator and category; the print window stores the orders in
// the report settings and applies them when it lists reports.
#include "database/SetupReportsClass.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QListView;
class QToolButton;

// The reports of one category in the order shown (not owned).
class TReportListDataSource : public QAbstractListModel
{
public:
    explicit TReportListDataSource(QObject* aParent = nullptr) : QAbstractListModel(aParent) {}

    void SetReports(TPELXReports* aReports);
    TPELXReports* Reports() const { return FReports; }
    const QList<TCalculatorReport*>& Pointers() const { return FPointers; }
    // Brings the ids of aValues (ignoring case), in that order, to the
    // front; unknown ids are skipped; the rest keep their order behind.
    void LoadConfig(const QStringList& aValues);
    // The ids in the order shown joined with ", ".
    QString ReportOrderIds() const;
    // Moves the report at aFrom to aTo.
    void MoveReport(int aFrom, int aTo);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;

private:
    TPELXReports* FReports = nullptr;
    QList<TCalculatorReport*> FPointers;
};

class TfrmPELXPrintSort : public TPELXBaseForm
{
public:
    explicit TfrmPELXPrintSort(QWidget* AOwner = nullptr);

    TPELXCalculatorReports& Reports() { return FReports; }
    TCalculatorReportConfigs& Configs() { return FConfigs; }
    TReportListDataSource& DataSource() { return *FDataSource; }

    // Fills the calculator and category lists (call after Reports is
    // filled); false when there are no report lists.
    bool PrepareLists();
    void SelectCalculator(int aIndex);
    void SelectCategory(int aIndex);
    void MoveUp();
    void MoveDown();
    int FocusedRow() const { return FFocused; }
    void SetFocusedRow(int aRow);
    bool CanMoveUp() const { return FFocused > 0; }
    bool CanMoveDown() const { return FFocused >= 0 && FFocused < FDataSource->rowCount() - 1; }
    QStringList CategoryNames() const;
    bool CalculatorListShown() const;
    bool CategoryLineShown() const;

private:
    void StoreOrder();
    TPELXCalculatorReport* CurrentCalculator() const;

    TPELXCalculatorReports FReports;
    TCalculatorReportConfigs FConfigs;
    TReportListDataSource* FDataSource = nullptr;
    QComboBox* FCalculators = nullptr;
    QLabel* FCalculatorLabel = nullptr;
    QComboBox* FCategories = nullptr;
    QListView* FGrid = nullptr;
    int FCalculator = -1;
    QString FCategory;
    int FFocused = -1;
};
