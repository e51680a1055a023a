#include "calculators/DebtMinimizerdm.h"

#include "calculators/DebtMinimizerSetup.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString LoanTable = u"LoanInfo"_s;
const QString LoanKey = u"Loan_Id"_s;
const QString DebtTable = u"LoanActInfo"_s;
const QString DebtKey = u"LoanAct_Id"_s;
const QString DebtClientKey = u"Client_Id"_s;

bool SameDebts(const std::vector<TLoanActInfo>& a, const std::vector<TLoanActInfo>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.LoanAct_Id == y.LoanAct_Id && TLoanActInfo::Fields().Equal(x, y, TFieldRows::Stored);
           });
}

double LastBalance(const TLoanPlan& aPlan)
{
    return aPlan.TSAAccount().empty() ? 0 : aPlan.TSAAccount().back().Balance;
}
}   // namespace

// ---------------------------------------------------------------- texts

const TFields<TDebtMinCalcs>& TDebtMinCalcs::Fields()
{
    using F = TFieldRow<TDebtMinCalcs>;
    using A = TDebtMinCalcs;
    const QString dollars = u"$,0"_s;
    const QString month = u"mmmm, yyyy"_s;
    static const TFields<TDebtMinCalcs> fields{
        F{u"RecId"_s, [](const A&) { return 1; }, nullptr},
        F{u"TotalDebt"_s, &A::TotalDebt, u"Current Total Debt"_s, dollars},
        F{u"CurrTtlPayment"_s, &A::CurrTtlPayment, u"Current Monthly Payments"_s, dollars},
        F{u"CurrTimeFrame"_s, TFieldKind::Date, &A::CurrTimeFrame, &A::CurrTimeFrame, u"Time to Pay Off Loans"_s, month},
        F{u"CurrTtlInterest"_s, &A::CurrTtlInterest, u"Total Interest Paid to Loans"_s, dollars},
        F{u"CurrFutureTSABalance"_s, &A::CurrFutureTSABalance, QString(), dollars},
        F{u"PropTimeFrame"_s, TFieldKind::Date, &A::PropTimeFrame, &A::PropTimeFrame, u"Time to Pay Off Loans"_s, month},
        F{u"PropTtlInterest"_s, &A::PropTtlInterest, u"Total Interest Paid to Loans"_s, dollars},
        F{u"PropFutureTSABalance"_s, &A::PropFutureTSABalance, QString(), dollars},
        F{u"ActBalanceLbl"_s, &A::ActBalanceLbl},
        F{u"CurrEndingLoanBalance"_s, &A::CurrEndingLoanBalance, u"Ending Loan Balance:"_s, dollars},
        F{u"PropEndingLoanBalance"_s, &A::PropEndingLoanBalance, u"Ending Loan Balance:"_s, dollars},
    };
    return fields;
}

const std::vector<TDebtMinimizerDislciamer>& DebtMinimizerDisclaimers()
{
    static const std::vector<TDebtMinimizerDislciamer> disclaimers{
        {u"Circular 230 Disclosure"_s,
         u"To ensure compliance with requirements imposed by the IRS, we inform you that any Federal income tax "
         u"information contained in this communication (including any attachments) is not intended to (and cannot) "
         u"be used by anyone to avoid IRS penalties."_s},
        {u"Hypothetical Illustrative for Illustrative Purposes Only."_s,
         u"This hypothetical illustration shows how high interest rate consumer debt (credit card debt) can be "
         u"consolidated and paid off through a loan or a series of loans from a qualified account that allows the "
         u"participant to take a loan against their existing account balance. Rates of return are compounded "
         u"annually. The illustration assumes that the loans, their repayment and the contributions shown are "
         u"permitted under the tax law and under the terms of the plan, and that no new credit card debt is taken "
         u"on. The maximum loan is assumed to be 50% of the account balance, up to a loan balance of $50,000. A loan "
         u"used to consolidate debt is assumed to be repaid within 5 years, with repayments made at least "
         u"quarterly.\r\n\r\n"
         u"The results are not a guarantee of future performance and do not represent any specific product. Tax "
         u"deferral alone does not make an investment suitable; withdrawals of tax-deferred money are taxed as "
         u"ordinary income and, before age 59\u00BD, may also be subject to a 10% federal penalty. Fees and "
         u"charges, which this illustration does not include, would lower the results. Read the prospectus of any "
         u"investment carefully before investing."_s},
        {u"Taxation Discussion"_s,
         u"Any discussion of taxes included in or related to this module is for general informational purposes "
         u"only. It does not purport to be complete or to cover every situation, and the results will vary from "
         u"one taxpayer to another. The client should rely on their own legal and tax advisors."_s},
        {u"IRS Loan Requirements - IRS section 72(p)"_s,
         u"Failure to repay a loan as schedules will result in the unpaid loan balance being declared a taxable "
         u"distribution that will be reported to the IRS. The plan reports the deemed distribution on Form 1099-R, "
         u"and a borrower under age 59\u00BD may also owe the 10% additional tax on early distributions.\r\n\r\n"
         u"A borrower with a deemed distribution is responsible for paying any estimated tax due on it; no tax is "
         u"withheld from a distribution that is not paid out in cash.\r\n\r\n"
         u"Payments resumed after a deemed distribution are treated as after-tax contributions to the account. A "
         u"deemed distribution cannot be cancelled and cannot be rolled over, and further rules of the plan and "
         u"the tax law may apply."_s},
    };
    return disclaimers;
}

// ---------------------------------------------------------------- load and save

TdmDebtMinimizer::TdmDebtMinimizer(TDBAccess& aDBAccess, TDebtMinimizer& aDM) : FDBAccess(aDBAccess), FDM(aDM)
{
    FLoanRow.push_back(&FInfo);
    CreatePipelines();
}

TdmDebtMinimizer::~TdmDebtMinimizer() = default;

void TdmDebtMinimizer::LoadClient(int aClientID)
{
    TTraceMethod trace(u"TdmDebtMinimizer.LoadClient"_s);
    const TDBParams client{{DebtClientKey, aClientID}};
    TLoanInfo info = NewLoanInfo(aClientID);
    bool stored = false;
    FDBAccess.ForEachRow(u"select first 1 "_s + LoanKey + u',' + RecordColumns(TLoanInfo::Fields()) + u" from "_s +
                             LoanTable + u" where Client_Id = :Client_Id order by Loan_Id"_s,
                         client, [&](const TDBRow& aRow) {
                             info.Loan_Id = aRow.Int(0);
                             ReadRecord(aRow, info, TLoanInfo::Fields(), TNullValues::KeepDefault,
                                        LoanTable + u' ' + QString::number(info.Loan_Id));
                             stored = true;
                         });
    std::vector<TLoanActInfo> debts;
    FDBAccess.ForEachRow(u"select "_s + DebtKey + u',' + RecordColumns(TLoanActInfo::Fields()) + u" from "_s +
                             DebtTable + u" where Client_Id = :Client_Id order by LoanAct_Id"_s,
                         client, [&](const TDBRow& aRow) {
                             TLoanActInfo debt = NewLoanActInfo(aClientID);
                             debt.LoanAct_Id = aRow.Int(0);
                             ReadRecord(aRow, debt, TLoanActInfo::Fields(), TNullValues::KeepDefault,
                                        DebtTable + u' ' + QString::number(debt.LoanAct_Id));
                             debts.push_back(debt);
                         });
    FInfo = info;
    FStored = stored ? std::optional<TLoanInfo>(info) : std::nullopt;
    FShown = info;
    FDebts = debts;
    FStoredDebts = debts;
}

TLoanActInfo& TdmDebtMinimizer::AddDebt()
{
    FDebts.push_back(NewLoanActInfo(FInfo.Client_Id));
    return FDebts.back();
}

void TdmDebtMinimizer::Save()
{
    TTraceMethod trace(u"TdmDebtMinimizer.Save"_s);
    // Copies: when a statement fails, the inputs stay as the agent left them.
    TLoanInfo row = FInfo;
    std::vector<TLoanActInfo> debts = FDebts;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // A row deleted since it was loaded (no row updated) is stored anew.
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), LoanTable, row, TLoanInfo::Fields(), LoanInfoDefaults(),
                                 {{LoanKey, row.Loan_Id}}, scope.Tx()) == 0)
    {
        row.Loan_Id = FDBAccess.NextID(u"GEN_LOAN_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), LoanTable, row, TLoanInfo::Fields(), LoanInfoDefaults(),
                     {{LoanKey, row.Loan_Id}, {DebtClientKey, row.Client_Id}}, scope.Tx());
    }
    for (const TLoanActInfo& old : FStoredDebts)
        if (std::none_of(debts.begin(), debts.end(), [&](const auto& d) { return d.LoanAct_Id == old.LoanAct_Id; }))
            Exec(FDBAccess.IBConn(), u"delete from LoanActInfo where LoanAct_Id = :LoanAct_Id"_s,
                 {{DebtKey, old.LoanAct_Id}}, scope.Tx());
    for (TLoanActInfo& debt : debts)
    {
        debt.Client_Id = row.Client_Id;
        if (debt.LoanAct_Id != 0 && UpdateRecord(FDBAccess.IBConn(), DebtTable, debt, TLoanActInfo::Fields(),
                                                 LoanActInfoDefaults(), {{DebtKey, debt.LoanAct_Id}}, scope.Tx()) > 0)
            continue;
        debt.LoanAct_Id = FDBAccess.NextID(u"GEN_LOANACT_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), DebtTable, debt, TLoanActInfo::Fields(), LoanActInfoDefaults(),
                     {{DebtKey, debt.LoanAct_Id}, {DebtClientKey, debt.Client_Id}}, scope.Tx());
    }
    scope.Done();
    FInfo.Loan_Id = row.Loan_Id;
    FStored = FInfo;
    FShown = FInfo;
    FDebts = debts;
    FStoredDebts = debts;
}

bool TdmDebtMinimizer::DataChanged() const
{
    return !TLoanInfo::Fields().Equal(FInfo, FShown, TFieldRows::Stored) ||
           !SameDebts(FDebts, FStoredDebts);
}

// ---------------------------------------------------------------- calculation

void TdmDebtMinimizer::UpdateCalculations()
{
    TTraceMethod trace(u"TdmDebtMinimizer.UpdateCalculations"_s);
    FDM.BeginUpdate();
    FDM.SetTSABalance(FInfo.Act_Balance.ToDouble());
    FDM.SetPayPerYear(FInfo.PayPerYear);
    FDM.SetDepPerYear(FInfo.DepPerYear);
    FDM.SetTSAMonthlyDeposit(FInfo.Deposit.ToDouble());
    FDM.SetDepGrowth(FInfo.Growth);
    FDM.SetTSARate(FInfo.RateOfReturn);
    FDM.SetCurrentLoan(FInfo.Current_Loan);
    FDM.SetLoanBalance(FInfo.LoanBalance.ToDouble());
    FDM.SetLoanPayment(FInfo.LoanPayment.ToDouble());
    FDM.SetLoanBaseRate(FInfo.Base_Rate);
    FDM.SetLoanRate(FInfo.LoanRate);
    FDM.SetLoanablePercent(FInfo.LoanablePercent);
    FDM.SetTaxBracket(FInfo.TaxBacket);
    FDM.SetPercentIncreaseToTSA(FInfo.Increase_To_TSA);
    FDM.Debts().Clear();
    for (const TLoanActInfo& debt : FDebts)
        FDM.Debts().Add(debt.ActType_Id, debt.Balance.ToDouble(), debt.APR, debt.Payment.ToDouble());
    FDM.EndUpdate();

    const TDebtAccounts& debts = FDM.Debts();
    TDebtMinCalcs& c = FCalcs.front();
    c = TDebtMinCalcs();
    c.TotalDebt = Currency(debts.TotalDebt());
    c.CurrTtlPayment = Currency(debts.TotalPayment());
    c.CurrTimeFrame = debts.MaxDate();
    c.CurrTtlInterest = Currency(debts.TotalInterest());
    c.CurrFutureTSABalance = Currency(LastBalance(FDM.Current()));
    c.PropTimeFrame = FDM.Proposed().MaxDate();
    c.PropTtlInterest = Currency(FDM.Proposed().TotalInterest());
    c.PropFutureTSABalance = Currency(LastBalance(FDM.Proposed()));
    c.ActBalanceLbl = EstFutureActBalanceLbl();
    c.CurrEndingLoanBalance = Currency(FDM.Current().EndingLoanBalance());
    c.PropEndingLoanBalance = Currency(FDM.Proposed().EndingLoanBalance());
    FActions = FDM.Proposed().Actions();
}

QString TdmDebtMinimizer::GetPercentCaption() const
{
    const QString type = FDM.AccountType();
    return u"Consolidating consumer debt with a loan from your %1 account may result in additional cash being "
           u"available to you because of reduced loan payments. Usually the additional cash is used to increase "
           u"your current %1 contribution.\r\nTaking a loan against your %1 account may impact the loans "
           u"performance.\r\n\r\nWhat percentage of the additional cash should be contributed to your %1 account?"_s
               .arg(type);
}

QString TdmDebtMinimizer::EstFutureActBalanceLbl() const
{
    return u"Estimated %1 Account Balance in %2:"_s.arg(FDM.AccountType(),
                                                        FormatDateTime(u"mmmm, yyyy"_s, FDM.Proposed().MaxDate()));
}

// ---------------------------------------------------------------- printing

void TdmDebtMinimizer::PreparePrint()
{
    const QString type = FDM.AccountType();
    auto rate = [](double aValue) { return FormatTrimmedPercent(aValue, 4); };
    auto money = [](double aValue) { return FormatTrimmedDollar(aValue); };
    FPrompts.Clear();
    FPrompts.AddHeader(u"Data"_s);
    FPrompts.Add(u"Tax Bracket"_s, rate(FDM.TaxBracket()));
    FPrompts.AddSubHeader(type + u" Account Information"_s, QString());
    FPrompts.Add(u"Current Balance"_s, money(FDM.TSABalance()));
    FPrompts.Add(u"Number of Paychecks per Year"_s, QString::number(FDM.PayPerYear()));
    FPrompts.Add(u"Number of "_s + type + u" Deposits per Year"_s, QString::number(FDM.DepPerYear()));
    FPrompts.Add(type + u" Deposit Value"_s, money(FDM.TSAMonthlyDeposit()));
    FPrompts.Add(u"Annual Growth in Deposit"_s, rate(FDM.DepGrowth()));
    FPrompts.Add(u"Rate of Return"_s, rate(FDM.TSARate()));
    FPrompts.AddSubHeader(type + u" Loan Information"_s, QString());
    FPrompts.Add(u"Annual Percentage Rate"_s, rate(FDM.LoanRate()));
    FPrompts.Add(u"Percent of Account Balance that is Loanable"_s, rate(FDM.LoanablePercent()));
    FPrompts.Add(u"Account Currently Has an Open Loan"_s, FDM.CurrentLoan() ? u"Yes"_s : u"No"_s);
    if (FDM.CurrentLoan())
    {
        FPrompts.Add(u"Current Loan Balance"_s, money(FDM.LoanBalance()));
        FPrompts.Add(u"Payments to Service Loan"_s, money(FDM.LoanPayment()));
    }
    FPrompts.Add(GetPercentCaption(), rate(FDM.PercentIncreaseToTSA()));
}

void TdmDebtMinimizer::CreatePipelines()
{
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TLoanInfo>>(
        u"plLoan"_s, TLoanInfo::Fields(), [this] { return static_cast<int>(FLoanRow.size()); },
        [this](int aIndex) -> const TLoanInfo& { return *FLoanRow.at(static_cast<size_t>(aIndex)); }));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TLoanActInfo>>(u"plAccounts"_s, TLoanActInfo::Fields(), FDebts));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TDebtMinCalcs>>(u"plDebtMinCalcs"_s, TDebtMinCalcs::Fields(), FCalcs));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TLoanAction>>(u"plDebtMinActions"_s, TLoanAction::Fields(), FActions));

    auto config = std::make_unique<TppJITPipeline>(u"plLoanConfig"_s, 1);
    config->DefineField(u"PlanType"_s, dtString, 30);
    config->DefineField(u"PercentPrompt"_s, dtMemo);
    config->OnGetFieldValue = [this, p = config.get()](const QString& aName) -> QVariant {
        if (p->RecordIndex() != 0)
            return {};
        if (aName.compare(u"PlanType"_s, Qt::CaseInsensitive) == 0)
            return FDM.AccountType();
        if (aName.compare(u"PercentPrompt"_s, Qt::CaseInsensitive) == 0)
            return GetPercentCaption();
        return {};
    };
    FPipelines.push_back(std::move(config));

    auto disclaimers = std::make_unique<TppJITPipeline>(u"plDebtMinDisclaimers"_s,
                                                        static_cast<int>(DebtMinimizerDisclaimers().size()));
    disclaimers->DefineField(u"Header"_s, dtString, 100);
    disclaimers->DefineField(u"Disclaimer"_s, dtMemo);
    disclaimers->OnGetFieldValue = [p = disclaimers.get()](const QString& aName) -> QVariant {
        const auto& all = DebtMinimizerDisclaimers();
        const int i = p->RecordIndex();
        if (i < 0 || i >= static_cast<int>(all.size()))
            return {};
        if (aName.compare(u"Header"_s, Qt::CaseInsensitive) == 0)
            return all[static_cast<size_t>(i)].Heading;
        if (aName.compare(u"Disclaimer"_s, Qt::CaseInsensitive) == 0)
            return all[static_cast<size_t>(i)].Disclaimer;
        return {};
    };
    FPipelines.push_back(std::move(disclaimers));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPromptItem>>(
        u"plDebtAnalysisPrompts"_s, TPromptItem::Fields(), [this] { return FPrompts.Count(); },
        [this](int aIndex) -> const TPromptItem& { return *FPrompts.Items(aIndex); }));
}

std::vector<TppDataPipeline*> TdmDebtMinimizer::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& p : FPipelines)
        pipelines.push_back(p.get());
    return pipelines;
}

// ---------------------------------------------------------------- registration

namespace {

// Script library "DebtMinimizer": a client's loan row and debts, the
// comparison row and the actions, each through its field table, with the
// debt types' constants.
class TatDebtMinimizerLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return u"DebtMinimizer"_s; }
    void Init() override
    {
        script::BindFields(FScripter->DefineClass<TLoanInfo>(u"TLoanInfo"_s), TLoanInfo::Fields());
        script::BindFields(FScripter->DefineClass<TLoanActInfo>(u"TLoanActInfo"_s), TLoanActInfo::Fields());
        script::BindFields(FScripter->DefineClass<TDebtMinCalcs>(u"TDebtMinCalcs"_s), TDebtMinCalcs::Fields());
        script::BindFields(FScripter->DefineClass<TLoanAction>(u"TLoanAction"_s), TLoanAction::Fields());
        script::BindEnum(Block(), DebtAccountTypeNames());
    }
};

}   // namespace

void RegisterDebtMinimizerModel()
{
    RegisterDebtMinimizerSetup();
    RegisterStoredTable({LoanTable, []() -> const TFieldList& { return TLoanInfo::Fields(); }, &LoanInfoDefaults});
    RegisterStoredTable(
        {DebtTable, []() -> const TFieldList& { return TLoanActInfo::Fields(); }, &LoanActInfoDefaults});
    script::TatLibraryList::Global().Add<TatDebtMinimizerLibrary>();
}
