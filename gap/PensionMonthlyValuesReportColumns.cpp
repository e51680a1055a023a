#include "gap/PensionMonthlyValuesReportColumns.h"

#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/PensionMonthlyValuesPrintDM.h"

using namespace Qt::StringLiterals;

namespace {

// An account's income column, and its balance column when it keeps a
// balance in retirement; aRightLine for an account without a balance.
void AddIncomeAndBalance(TdmPensionMonthlyValuesPrint& aDM, TRetireGridReportActType aType,
                         TRetireValuesTimePeriods& aPeriods, TRetireAccount* aAct, bool aIncludeExcess)
{
    const bool balance = aAct->GetHasRetireBalance();
    aDM.AddReportActColumn(new TRetireReportRecordActIncome(aType, aIncludeExcess, &aPeriods, !balance, aAct));
    if (balance)
        aDM.AddReportActColumn(new TRetireReportRecordActBalance(aType, &aPeriods, aAct));
}

}   // namespace

void AddMonthlyValuesDetailColumns(TdmPensionMonthlyValuesPrint& aDM, TRetireCalcs& aCalcs,
                                   TRetireValuesTimePeriods& aPeriods, const TMonthlyValuesReportOptions& aOptions)
{
    const bool spouse = aCalcs.HasSpouse();
    const QString client = aCalcs.Client()->FirstName();
    const QString spouseName = spouse ? aCalcs.Spouse()->FirstName() : QString();

    if (aOptions.ShowYear)
        aDM.AddRecordInfoClm(new TRetireReportRecordYear(&aPeriods));
    if (aOptions.ShowDate)
        aDM.AddRecordInfoClm(new TRetireReportRecordDate(&aPeriods));
    if (aOptions.AgeOption != ryghacNoAgeClm)
    {
        if (aOptions.AgeOption == ryghacClientSpouseOneClm && spouse)
            aDM.AddRecordInfoClm(new TRetireReportRecordClientSpouseAge(&aPeriods, spouseName, client));
        else
        {
            const bool two = aOptions.AgeOption == ryghacClientSpouseTwoClms && spouse;
            aDM.AddRecordInfoClm(new TRetireReportRecordClientAge(&aPeriods, !two, client));
            if (two)
                aDM.AddRecordInfoClm(new TRetireReportRecordSpouseAge(&aPeriods, spouseName));
        }
    }
    if (aOptions.NeedInOneColumn)
        aDM.AddRecordInfoClm(new TRetireReportRecordNeedPerson(
            &aPeriods, QString(), aOptions.ShowSpecialExpenses != sseInIneed ? rtvtClientAndSpouse : rtvtAll));
    else
    {
        aDM.AddRecordInfoClm(new TRetireReportRecordNeedPerson(&aPeriods, client, rtvtClient));
        if (spouse)
            aDM.AddRecordInfoClm(new TRetireReportRecordNeedPerson(&aPeriods, spouseName, rtvtSpouse));
    }
    if (!aOptions.SpecialExpenses.isEmpty())
    {
        if (aOptions.ShowSpecialExpenses == sseSingleColumn)
            aDM.AddRecordInfoClm(new TRetireReportRecordNeedSpecialTotal(&aPeriods));
        else if (aOptions.ShowSpecialExpenses == sseColumnPerExpense)
            for (const auto& [id, name] : aOptions.SpecialExpenses)
                aDM.AddRecordInfoClm(new TRetireReportRecordNeedSpecialItem(&aPeriods, name, id));
    }

    const bool excess = aOptions.IncludeExcessIncome;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !spouse)
            continue;
        TRetireAccounts& accounts = aCalcs.Persons(cs)->Accounts();
        for (int i = 0; i < accounts.Count(); ++i)
        {
            TRetireAccount* act = accounts[i];
            if (TRetireCalcs::IsOtherAct(act) || act->MonthlyValues().Count() == 0)
                continue;
            AddIncomeAndBalance(aDM, cs == csClient ? rgratClient : rgratSpouse, aPeriods, act, excess);
        }
    }
    TSavingsActs& savings = aCalcs.SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        AddIncomeAndBalance(aDM, rgratSavings, aPeriods, savings[i], excess);
    TKnownIncomeActs& incomes = aCalcs.KnownIncomeActs();
    for (int i = 0; i < incomes.Count(); ++i)
        aDM.AddReportActColumn(new TRetireReportRecordActIncome(rgratKnownIncome, excess, &aPeriods,
                                                                i == incomes.Count() - 1, incomes[i]));
    TLumpSumActs& lumps = aCalcs.LumpSumActs();
    for (int i = 0; i < lumps.Count(); ++i)
        aDM.AddReportActColumn(
            new TRetireReportRecordActIncome(rgratLumpSum, excess, &aPeriods, i == lumps.Count() - 1, lumps[i]));
    if (aOptions.ShowSideFund)
    {
        TRetireSideFundAct* fund = &aCalcs.RetireValues().SideFundAct();
        aDM.AddReportActColumn(new TRetireReportRecordActIncome(rarSideFund, excess, &aPeriods, false, fund));
        aDM.AddReportActColumn(new TRetireReportRecordActBalance(rarSideFund, &aPeriods, fund));
    }
    if (aOptions.ShowTotalIncome)
        aDM.AddReportActColumn(new TRetireReportRecordTotalIncome(&aPeriods, excess));
    if (aOptions.ShowIgnoredIncome)
        aDM.AddReportActColumn(new TIgnoredIncome(&aPeriods));
    aDM.AddReportActColumn(new TRetireReportRecordShortfall(&aPeriods));
}

void AddMonthlyValuesSummaryColumns(TdmPensionMonthlyValuesPrint& aDM, TRetireCalcs& aCalcs,
                                    TRetireValuesTimePeriods& aPeriods, const TMonthlyValuesReportOptions& aOptions)
{
    const QString client = aCalcs.Client()->FirstName();
    if (aOptions.ShowYear)
        aDM.AddSummaryClm(new TRetireReportRecordYear(&aPeriods));
    if (aOptions.ShowDate)
        aDM.AddSummaryClm(new TRetireReportRecordDate(&aPeriods));
    if (aOptions.AgeOption != ryghacNoAgeClm)
    {
        TRetireRecordReportBaseColumn* ages;
        if (aCalcs.HasSpouse())
        {
            ages = new TRetireReportRecordClientSpouseAge(&aPeriods, aCalcs.Spouse()->FirstName(), client);
            ages->SetHeader3(u"Ages"_s);
        }
        else
        {
            ages = new TRetireReportRecordClientAge(&aPeriods, true, client);
            ages->SetHeader3(u"Age"_s);
        }
        ages->SetHeader1(QString());
        ages->SetHeader2(QString());
        aDM.AddSummaryClm(ages);
    }
    auto* need = new TRetireReportRecordNeedPerson(&aPeriods, QString(), rtvtAll);
    need->SetHeader1(QString());
    switch (aPeriods.MoneyType())
    {
    case rmtMonthly: need->SetHeader2(u"Monthly Income Values"_s); break;
    case rmtAnnualTotal: need->SetHeader2(u"Annual Income Values"_s); break;
    case rmtMonthlyAverage: need->SetHeader2(u"Average Monthly Income Values"_s); break;
    default: need->SetHeader2(u"Error"_s); break;
    }
    need->SetHeader3(u"Needed"_s);
    aDM.AddSummaryClm(need);
    auto* total = new TRetireReportRecordTotalIncome(&aPeriods, aOptions.IncludeExcessIncome);
    total->SetRightLine(false);
    aDM.AddSummaryClm(total);
    aDM.AddSummaryClm(new TRetireReportRecordShortfall(&aPeriods));
}

QString MonthlyValuesReportTitle(const QString& aDisplayWord, bool aSummary)
{
    return aSummary ? u"Estimated %1 Retirement Need and Income"_s.arg(aDisplayWord)
                    : u"Estimated %1 Retirement Needs and Incomes"_s.arg(aDisplayWord);
}
