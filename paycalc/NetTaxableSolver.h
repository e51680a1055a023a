#pragma once
// The decisions of the "Net-Taxable Solver" dialog: which income per
// paycheck withholds a wanted federal or state amount. The solver works on a
// private copy of the active paycheck and never writes into the client's;
// its one lasting effect is the active year of the chosen table.
//
//   TNetTaxableSolver solver;
//   solver.Init(activePaycheck);                  // copies it
//   solver.SetUseState(false);                    // federal table 88
//   solver.Apply({u"M"_s, 0, 0}, 26, yearID);      // the dialog's controls
//   TNetTaxableRange r = solver.Solve(Currency(180));
//   if (r.Error.isEmpty()) show(r.Lo, r.Hi);
//
// Contract:
// - Solve answers the lowest and the highest income per check, to the cent,
//   whose withholding equals the wanted amount. When no income to the cent
//   gives it exactly (a jump in rounded tables), Lo is the last income below
//   the jump and Hi the first above it.
// - A wanted amount of 0 or less, or one no income between the amount itself
//   and 1,000,000 times it reaches, gives the error text and no range.
// - The tax year: a year described by a calendar year is the one the copy's
//   pay date falls in, as every paycheck takes its tables by pay date; the
//   chosen year also becomes the table's active year.
// - Script errors of a table pass to the caller.
//
// QtCore only.
#include "core/types/Currency.h"

#include <QList>
#include <QString>
#include <memory>

class TPaycheck;
class TTaxTable;
class TTaxYear;

struct TNetTaxableRange
{
    // Empty when solved.
    QString Error;
    Currency Lo;
    Currency Hi;
    bool Solved() const { return Error.isEmpty(); }
};

// The status and allowance controls of the dialog.
struct TNetTaxableStatus
{
    QString Status;
    int Allow = 0;
    int AddAllow = 0;
};

class TNetTaxableSolver
{
public:
    static constexpr int FederalTableID = 88;

    TNetTaxableSolver();
    ~TNetTaxableSolver();
    TNetTaxableSolver(const TNetTaxableSolver&) = delete;
    TNetTaxableSolver& operator=(const TNetTaxableSolver&) = delete;

    // Copies aSource; the copy's pay count becomes its taxable check count,
    // overriding the employer's.
    void Init(const TPaycheck& aSource);
    TPaycheck& Paycheck() const { return *FPaycheck; }

    // Whether the state choice can be made: the employer shows state taxes
    // and the paycheck's state table has years.
    bool StateAvailable() const;
    // Format("%s &Withholding Taxes", [state table name]), else "N/A".
    QString StateCaption() const;
    // The state radio is chosen and the choice is available.
    bool IsState() const { return FUseState && StateAvailable(); }
    void SetUseState(bool aValue) { FUseState = aValue; }

    // The state table the paycheck uses while IsState, else table 88.
    TTaxTable* Table() const;
    // The table's years sorted by year (SortByYear), none without a table.
    QList<TTaxYear*> Years() const;
    int DefaultYearID() const;
    TTaxYear* Year(int aYearID) const;
    // What the status and allowance controls show on loading.
    TNetTaxableStatus LoadedStatus() const;
    // Which of the controls show for the year.
    static bool ShowStatus(const TTaxYear* aYear);
    static bool ShowAllow(const TTaxYear* aYear);
    static bool ShowAddAllow(const TTaxYear* aYear);

    // The controls into the copy: the state or the federal status and
    // allowances, the pay count, and the chosen year.
    void Apply(const TNetTaxableStatus& aStatus, int aPayPerYear, int aYearID);
    // The copy's withholding (state while IsState, else federal) on an
    // income per check.
    Currency Tax(Currency aIncome);
    TNetTaxableRange Solve(Currency aWanted);

private:
    std::unique_ptr<TPaycheck> FPaycheck;
    bool FUseState = false;
};
