#pragma once
// The decisions of the projection's other-accounts window, without widgets:
// the rows of the client's other retirement savings accounts, the ID and
// name a new row gets, the check of an edited name, and how the rows go
// back into the projection case's savings accounts.
//
//     TPayProjActRows rows = PayProjActRowsFrom(calcs.SavingsActs());
//     TPayProjActNameCheck check = CheckPayProjActName(rows, row.ID, typed, taken);
//     if (!check.Message.isEmpty()) warn(check.Message);
//     row.Name = check.Name;
//     WritePayProjActRows(rows, calcs.SavingsActs(), accumROR, defaults);
#include "core/PensionTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TSavingsAct;
class TSavingsActs;

// One account of the grid. Dollars; the deposit values are read from the
// case but not written back.
struct TPayProjActRow
{
    int ID = 0;   // 0: none yet; new rows get -1, -2 ...
    QString Name;
    double CurrBalance = 0;
    int DepPerYear = 12;
    TRetireActDepMethod DepType = radmDollar;
    double DepDollar = 0;
    double DepPercent = 0;
};
using TPayProjActRows = std::vector<TPayProjActRow>;

// At most this many characters in a name.
inline constexpr int PayProjActNameLength = 30;

// The names no other account may take: the employer accounts' names and
// the client's known-income and lump-sum accounts (compared ignoring case).
struct TPayProjTakenNames
{
    QStringList EmployerActs;
    QStringList ClientActs;
};

// aName is free for the row aID: not an employer account's name (as
// written), not another row's (a different ID) nor a client account's
// (ignoring case).
bool PayProjActNameAvailable(const TPayProjActRows& aRows, int aID, const QString& aName,
                             const TPayProjTakenNames& aTaken);

// A new row: the first of -1, -2 ... that no row has, named "Retirement
// Account #n" with the first n = 1, 2 ... that is free; no balance, no
// deposit.
TPayProjActRow NewPayProjActRow(const TPayProjActRows& aRows, const TPayProjTakenNames& aTaken);

struct TPayProjActNameCheck
{
    QString Name;      // the name the row keeps
    QString Message;   // a warning for the agent; empty when none
};
// The edited name of row aID: blank (or a row without an ID) becomes
// "Retire Account"; a taken name gets "_1", "_2" ... in place of its end so
// that it stays within 30 characters.
TPayProjActNameCheck CheckPayProjActName(const TPayProjActRows& aRows, int aID, const QString& aText,
                                         const TPayProjTakenNames& aTaken);

// One row per savings account, in list order.
TPayProjActRows PayProjActRowsFrom(TSavingsActs& aActs);
double PayProjActRowsTotalBalance(const TPayProjActRows& aRows);

// The defaults the owner gives an account written back (its rates and
// payout).
using TAssignSavingActDefaults = std::function<void(TSavingsAct& aAct)>;

// Accounts whose ID no row has are deleted (last first); then each row's
// account (made with TSavingsActs::AddDefault when missing) takes the
// row's name and balance, aDefaults, aAccumROR as its rate before
// retirement, the amortized payout with inflation and no deposits (12 a
// year of 0 dollars); the deletion runs once more at the end.
void WritePayProjActRows(const TPayProjActRows& aRows, TSavingsActs& aActs, double aAccumROR,
                         const TAssignSavingActDefaults& aDefaults);
// The same onto one account (the window's estimate of a row's balance at
// retirement uses it on a temporary account).
void AssignPayProjActRow(const TPayProjActRow& aRow, TSavingsAct& aAct, double aAccumROR,
                         const TAssignSavingActDefaults& aDefaults);
