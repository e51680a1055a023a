#pragma once
// TfrmCalcYears: the modal dialog in which the agent says how a person's
// years of service are counted (from the date of employment or from years
// completed by a date) and enters the employment or plan-participation
// history as periods with a crediting percent. It edits a private copy of
// the history (PlanHistory); the caller copies it in before and out after
// an OK. The rules are TEmploymentHistoryGrid's (gap/EmploymentHistoryGrid.h).
//
//     TfrmCalcYears dlg(this);
//     dlg.SetCalcValue(ycvPlanHistory);
//     dlg.SetYOSMethod(person.YOSMethod());
//     dlg.SetDOE(person.DOE());
//     dlg.UpdateDOEMinMax(earliest, EncodeDate(2050, 12, 31));
//     dlg.SetEndDate(person.RetireDate());
//     dlg.PlanHistory().AssignTiers(person.PlanHistory());
//     dlg.SetAllowEditMethod(true);
//     if (ShowModalDimmed(&dlg) == mrOk)
//         person.PlanHistory().AssignTiers(dlg.PlanHistory());
#include "gap/EmploymentHistoryGrid.h"
#include "shell/forms/PELXBaseForm.h"

#include <memory>

template <class Row>
class TColumnModel;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolButton;
class TCurrencyEdit;
class TDateEdit;
class TEmploymentHistory;
class TLayoutItem;

class TfrmCalcYears : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmCalcYears(QWidget* aOwner = nullptr);
    ~TfrmCalcYears() override;

    double DefaultPercent() const { return FDefaultPercent; }
    void SetDefaultPercent(double aValue) { FDefaultPercent = aValue; }
    TDateTime EndDate() const { return FGrid.EndDate(); }
    void SetEndDate(TDateTime aValue) { FGrid.SetEndDate(aValue); }
    TEmploymentHistory& PlanHistory() { return *FPlanHistory; }
    bool HasBeenDisplayed() const { return FHasBeenDisplayed; }
    TYOSCalcValue CalcValue() const { return FCalcValue; }
    void SetCalcValue(TYOSCalcValue aValue);
    bool AllowEditMethod() const { return FAllowEditMethod; }
    void SetAllowEditMethod(bool aValue);

    TRetireYOSMethod YOSMethod() const;
    void SetYOSMethod(TRetireYOSMethod aValue);
    TDateTime DOE() const;
    void SetDOE(TDateTime aValue);
    TDateTime YOSDate() const;
    void SetYOSDate(TDateTime aValue);
    double YOSYears() const;
    void SetYOSYears(double aValue);
    // The allowed range of the two date editors and the grid's dates.
    void UpdateDOEMinMax(TDateTime aMinDOE, TDateTime aMaxDOE);

    // The rows as the grid shows them (for the caller's tests and the
    // footer).
    const TEmploymentHistoryGrid& Grid() const { return FGrid; }
    QString FooterText() const;

    void atInsertExecute();
    void atDeleteExecute();
    void UpdateSize();

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void MethodLayout();
    // After every change of the rows or the method.
    void UpdateControls();
    void RefreshRows();
    void BaseDateEdited();
    void OKClicked();

    std::unique_ptr<TEmploymentHistory> FPlanHistory;
    TEmploymentHistoryGrid FGrid;
    TColumnModel<int>* FRows = nullptr;
    double FDefaultPercent = 100;
    int FLoading = 1;
    bool FHasBeenDisplayed = false;
    TYOSCalcValue FCalcValue = ycvEmployHistory;
    bool FAllowEditMethod = false;

    QLabel* lblMethod;
    QRadioButton* rbtnUseDOE;
    QRadioButton* rbtnUseYOSThroughDate;
    TDateEdit* dteDOE;
    TCurrencyEdit* curYOSCompleted;
    TDateEdit* dteDateCompletedSvc;
    TLayoutItem* liDOE;
    TLayoutItem* liYOSCompleted;
    TLayoutItem* liDateCompletedSvc;
    QTableView* grdHistory;
    QLabel* lblFooter;
    QToolButton* btnInsert;
    QToolButton* btnAppend;
    QToolButton* btnDelete;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QTimer* tmrActivateGrid;
};
