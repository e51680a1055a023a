#pragma once
// The "Income Log" window: how a person's net income on a Form 1040 return
// was built up, one row per income event of the return's log ("YTD
// Income", "Annual Income", "Check #5", ...) with its amount, and their
// sum in the footer. The log is read once and not kept.
//
//   TfrmFedIncomeLog log(this, ret.ClientIncomeLog(), u"Current Client Income Log"_s);
//   ShowModalDimmed(&log);
#include "core/types/ColumnModel.h"
#include "core/types/Currency.h"
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QPushButton;
class QTableView;
class TPayIncomeEvents;

struct TIncomeLogRow
{
    QString Item;
    Currency Value;
};

class TfrmFedIncomeLog : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmFedIncomeLog(QWidget* aOwner, const TPayIncomeEvents& aLog, const QString& aCaption);

    const TColumnModel<TIncomeLogRow>& Rows() const { return *FRows; }
    // The footer's sum.
    QString FooterText() const;
    // The grid's height with its header and footer.
    int GridHeight() const;
    int HeaderHeight() const;
    int FooterHeight() const;
    int RowHeight() const;

    QTableView* tvwIncomeLog = nullptr;
    QLabel* lblFooter = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void LoadLog(const TPayIncomeEvents& aLog);
    void FitGridHeight();

    TColumnModel<TIncomeLogRow>* FRows = nullptr;
};
