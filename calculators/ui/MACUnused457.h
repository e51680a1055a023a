#pragma once
// TfrmMEAUnused457Contrib: the client's 457(b) contribution history, one
// row per year from the first year the client could take part through the
// year before the calculation year, with what was contributed and, for the
// years before 2002 (when the limit was a share of pay), the compensation.
// Each year's unused limit and their total follow the edits.
//
//     TfrmMEAUnused457Contrib dlg(parent, info.Start457Year, meaYear);
//     dlg.LoadFromText(info.Historic457Contrib);
//     if (dlg.exec() == QDialog::Accepted) { ...dlg.SaveToText(), dlg.TotalUnused(), dlg.Start457Year() }
#include "calculators/MEAInput.h"

#include <QDialog>

class QLabel;
class QSpinBox;
class QTableView;
class T457HistoricContribGridData;

class TfrmMEAUnused457Contrib : public QDialog
{
    Q_OBJECT
public:
    // aMEAYear is the calculation year; the history ends the year before.
    TfrmMEAUnused457Contrib(QWidget* aOwner, int aStart457Year, int aMEAYear);
    ~TfrmMEAUnused457Contrib() override;

    void LoadFromText(const QString& aText);
    QString SaveToText() const;

    double TotalUnused() const;
    int Start457Year() const;
    int MEAYear() const { return FMEAYear; }
    // The first year from the editor into the history: years trimmed or
    // added, the compensation column shown only for a history before 2002.
    void ApplyFirstYear();

    TMEA457HistoricComps& Data() { return FData; }
    QSpinBox* FirstYearEditor() const { return spnFirst457Year; }
    QTableView* Grid() const { return grdData; }
    QLabel* TotalLabel() const { return lblTotal; }

private:
    void ShowTotal();

    int FMEAYear = 0;
    bool FLoading = false;
    TMEA457HistoricComps FData;
    T457HistoricContribGridData* FGridData = nullptr;
    QSpinBox* spnFirst457Year = nullptr;
    QTableView* grdData = nullptr;
    QLabel* lblTotal = nullptr;
};

// The history's grid columns.
enum T457HistoricColumn
{
    hcYear,
    hcLimit,
    hcComp,
    hcContrib,
    hcUnused,
    hcCount
};
