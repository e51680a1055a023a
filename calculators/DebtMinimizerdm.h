#pragma once
// TdmDebtMinimizer: the Debt Analyzer's data module. It keeps the client's
// inputs (the LoanInfo row and the debts of LoanActInfo), loads and saves
// them, loads them into the window's model, turns the model's results into
// the rows the window and the "Debt Minimizer" report show, and answers the
// report's pipelines.
//
//   TDebtMinimizer model(config->QualifiedPlanName(), 5, 180);
//   TdmDebtMinimizer dm(dbAccess, model);
//   dm.LoadClient(clientID);                  // stored rows, or a new loan row
//   dm.AddDebt().Balance = Currency(5000);
//   dm.UpdateCalculations();                  // Calcs(), Actions()
//   if (dm.DataChanged()) dm.Save();
//   dm.PreparePrint();
//   generator.SetPipelines(dm.Pipelines());
//
// A new client's loan row is not stored until Save: DataChanged reports it
// as unsaved. Save writes the loan row and the debts in one transaction
// (new debts inserted, edited ones updated, removed ones deleted); when it
// fails nothing is stored, the inputs stay as they are and the database's
// error is raised. A NULL column loads the new-row value.
#include "calculators/DebtMinimizerInfo.h"
#include "reports/ReportPromptRows.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TppDataPipeline;
class TppJITPipeline;

// The comparison of the two plans (one row; plDebtMinCalcs).
struct TDebtMinCalcs
{
    Currency TotalDebt;
    Currency CurrTtlPayment;
    TDateTime CurrTimeFrame = 0;
    Currency CurrTtlInterest;
    Currency CurrFutureTSABalance;
    TDateTime PropTimeFrame = 0;
    Currency PropTtlInterest;
    Currency PropFutureTSABalance;
    QString ActBalanceLbl;
    Currency CurrEndingLoanBalance;
    Currency PropEndingLoanBalance;

    static const TFields<TDebtMinCalcs>& Fields();
};

struct TDebtMinimizerDislciamer
{
    QString Heading;
    QString Disclaimer;
};
// The report's four disclaimers, in order.
const std::vector<TDebtMinimizerDislciamer>& DebtMinimizerDisclaimers();

class TdmDebtMinimizer
{
public:
    // The model belongs to the window and outlives the module.
    TdmDebtMinimizer(TDBAccess& aDBAccess, TDebtMinimizer& aDM);
    ~TdmDebtMinimizer();
    TdmDebtMinimizer(const TdmDebtMinimizer&) = delete;
    TdmDebtMinimizer& operator=(const TdmDebtMinimizer&) = delete;

    void LoadClient(int aClientID);
    void Save();
    // The inputs differ from the stored rows, or the loan row is not stored.
    bool DataChanged() const;

    TLoanInfo& Info() { return FInfo; }
    const TLoanInfo& Info() const { return FInfo; }
    std::vector<TLoanActInfo>& Debts() { return FDebts; }
    const std::vector<TLoanActInfo>& Debts() const { return FDebts; }
    // A new debt of the client with the new-row values, appended.
    TLoanActInfo& AddDebt();

    // The inputs into the model inside one update (which calculates), then
    // the comparison row and the proposed plan's actions anew.
    void UpdateCalculations();
    const TDebtMinCalcs& Calcs() const { return FCalcs.front(); }
    const std::vector<TLoanAction>& Actions() const { return FActions; }

    // The question above the percent of freed cash, naming the account.
    QString GetPercentCaption() const;
    // "Estimated 403(b) Account Balance in May, 2031:".
    QString EstFutureActBalanceLbl() const;

    // The printed inputs (16 rows with an open loan, 14 without).
    void PreparePrint();
    TPromptItems& Prompts() { return FPrompts; }
    // plLoan, plAccounts, plDebtMinCalcs, plDebtMinActions, plLoanConfig,
    // plDebtMinDisclaimers, plDebtAnalysisPrompts (owned by the module).
    std::vector<TppDataPipeline*> Pipelines() const;

private:
    void CreatePipelines();

    TDBAccess& FDBAccess;
    TDebtMinimizer& FDM;
    TLoanInfo FInfo;
    std::vector<TLoanActInfo> FDebts;
    // The rows as stored; no loan row for one not stored yet.
    std::optional<TLoanInfo> FStored;
    // The values as the window first showed them (stored, or the new-row
    // values): changed only when the agent changed something, so that a
    // calculator opened and closed untouched asks nothing.
    TLoanInfo FShown;
    std::vector<TLoanActInfo> FStoredDebts;
    // One row: the pipeline reads a vector.
    std::vector<TDebtMinCalcs> FCalcs{1};
    std::vector<TLoanAction> FActions;
    // A one-row view of FInfo for plLoan.
    std::vector<const TLoanInfo*> FLoanRow;
    TPromptItems FPrompts;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
};

// The Debt Analyzer's start-up registration: the "DebtMinimizer" settings,
// the tables LoanInfo and LoanActInfo for the column check, and the script
// library "DebtMinimizer" (TLoanInfo, TLoanActInfo, TDebtMinCalcs,
// TLoanAction and the debt types' constants datCreditUnion ...).
void RegisterDebtMinimizerModel();
