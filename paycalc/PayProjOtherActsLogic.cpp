/*
 * Copies savings accounts into plain rows, finds IDs and names for them, and writes the rows back
 * to the accounts. Rows and accounts are matched by ID alone, so a renamed row still reaches its
 * own account. Both the naming of a new row and the check of an edited name try candidates against
 * PayProjActNameAvailable until one passes.
 */
#include "paycalc/PayProjOtherActsLogic.h"

#include "core/types/Currency.h"
#include "engine/accounts/SavingsAct.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool PayProjActNameAvailable(const TPayProjActRows& aRows, int aID, const QString& aName,
                             const TPayProjTakenNames& aTaken)
{
    // Case counts in this test alone: with "ABC" in the list, "abc" passes here, while a row or
    // client account of that name would block it.
    if (aTaken.EmployerActs.contains(aName))
        return false;
    // The row's own ID is skipped, so checking a row's unchanged name does not report a clash with
    // itself.
    for (const TPayProjActRow& row : aRows)
        if (row.ID != aID && row.Name.compare(aName, Qt::CaseInsensitive) == 0)
            return false;
    return !aTaken.ClientActs.contains(aName, Qt::CaseInsensitive);
}

TPayProjActRow NewPayProjActRow(const TPayProjActRows& aRows, const TPayProjTakenNames& aTaken)
{
    TPayProjActRow row;
    // Gaps are filled: rows with -1 and -3 give the new row -2.
    int id = -1;
    while (std::any_of(aRows.begin(), aRows.end(), [id](const TPayProjActRow& r) { return r.ID == id; }))
        --id;
    row.ID = id;
    for (int n = 1;; ++n) {
        const QString name = u"Retirement Account #"_s + QString::number(n);
        if (PayProjActNameAvailable(aRows, id, name, aTaken)) {
            row.Name = name;
            break;
        }
    }
    return row;
}

TPayProjActNameCheck CheckPayProjActName(const TPayProjActRows& aRows, int aID, const QString& aText,
                                         const TPayProjTakenNames& aTaken)
{
    TPayProjActNameCheck check;
    QString base = aText.trimmed().left(PayProjActNameLength);
    // The assigned name still goes through the loop below. A clash there may add a suffix, but
    // this message stays, as the loop sets one only when none exists.
    if (aID == 0 || base.isEmpty()) {
        base = u"Retire Account"_s;
        check.Message = u"Account name cannot be blank.  Account name assigned."_s;
    }
    check.Name = base;
    for (int k = 1; !PayProjActNameAvailable(aRows, aID, check.Name, aTaken); ++k) {
        const QString suffix = u"_"_s + QString::number(k);
        // The suffix is put on base, not on the previous candidate, so suffixes do not pile up. A
        // base of 30 characters keeps 28 before "_1" and 27 before "_10".
        check.Name = base.left(PayProjActNameLength - suffix.size()) + suffix;
        if (check.Message.isEmpty())
            check.Message = u"Account name already in use.  The account name was modified."_s;
    }
    return check;
}

TPayProjActRows PayProjActRowsFrom(TSavingsActs& aActs)
{
    TPayProjActRows rows;
    for (int i = 0; i < aActs.Count(); ++i) {
        TSavingsAct* act = aActs[i];
        TPayProjActRow row;
        row.ID = act->GetActID();
        row.Name = act->Name();
        row.CurrBalance = act->Balance().ToDouble();
        row.DepPerYear = act->DepPerYear();
        row.DepType = act->DepType();
        row.DepDollar = act->DepDollar().ToDouble();
        row.DepPercent = act->DepPercent();
        rows.push_back(row);
    }
    return rows;
}

double PayProjActRowsTotalBalance(const TPayProjActRows& aRows)
{
    double total = 0;
    for (const TPayProjActRow& row : aRows)
        total += row.CurrBalance;
    return total;
}

void AssignPayProjActRow(const TPayProjActRow& aRow, TSavingsAct& aAct, double aAccumROR,
                         const TAssignSavingActDefaults& aDefaults)
{
    aAct.SetName(aRow.Name);
    aAct.SetBalance(Currency(aRow.CurrBalance));
    // An empty function is skipped because calling it would throw. The defaults come before the
    // settings below, so those settings win over whatever aDefaults gives for them.
    if (aDefaults)
        aDefaults(aAct);
    aAct.SetPreRetireInt(aAccumROR);
    aAct.SetPayoutMethod(rpmAmortizeWithInflation);
    aAct.SetDepType(radmDollar);
    aAct.SetDepPerYear(12);
    aAct.SetDepDollar(Currency());
}

namespace {

void DeleteAccountsWithoutRows(const TPayProjActRows& aRows, TSavingsActs& aActs)
{
    // Backwards, so that a deletion shifts only positions already visited.
    for (int i = aActs.Count() - 1; i >= 0; --i) {
        const int id = aActs[i]->GetActID();
        if (std::none_of(aRows.begin(), aRows.end(), [id](const TPayProjActRow& r) { return r.ID == id; }))
            aActs.DeleteActID(id);
    }
}

}   // namespace

void WritePayProjActRows(const TPayProjActRows& aRows, TSavingsActs& aActs, double aAccumROR,
                         const TAssignSavingActDefaults& aDefaults)
{
    DeleteAccountsWithoutRows(aRows, aActs);
    for (const TPayProjActRow& row : aRows) {
        const int index = aActs.IndexOfActID(row.ID);
        TSavingsAct* act = index >= 0 ? aActs[index] : aActs.AddDefault(row.ID);
        AssignPayProjActRow(row, *act, aAccumROR, aDefaults);
    }
    // Catches an account that entered the list during the loop under an ID no row has.
    DeleteAccountsWithoutRows(aRows, aActs);
}
