#pragma once
// TdmInterestCalc: the Interest Calculator's data module. It keeps the
// client's inputs (a TInterestCalcInfo, the row of InterestCalcInfo), loads
// and saves them, runs the calculation on its three cases (account 1, the
// comparison copy account 2, the distribution phase) and the two
// hypothetical-return models, and answers the report pipelines.
//
//   TdmInterestCalc dm(dbAccess);
//   dm.LoadClient(clientID);                  // stored row, or new-row values
//   dm.Info().PresentValue = Currency(10000);
//   const TIntCalcResult result = dm.Recalculate();
//   if (!result.Ok) ShowError(result.ErrorHeading, result.ErrorText);   // inputs as typed
//   if (dm.DataChanged()) dm.Save();
//   dm.PreparePrint();
//   generator.SetPipelines(dm.Pipelines());
//
// A new client's row is not stored until Save: DataChanged reports it as
// unsaved. Save writes the row in one transaction; when it fails nothing is
// stored, the inputs stay as they are and the database's error is raised.
// A solved value is written back into its input only when the solver
// succeeds; a failure leaves every input as the agent typed it.
#include "calculators/InterestCalc.h"
#include "calculators/InterestCalcHypothetical.h"
#include "calculators/InterestCalcInfo.h"
#include "reports/ReportPromptRows.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TppDataPipeline;
class TppJITPipeline;

// The rows the grids, the chart and the reports show.
enum TIntCalcGridDisplayType
{
    gdtAnnual = 0,       // year rows with yearly totals
    gdtIndividual = 1,   // year rows with the amount of each deposit
    gdtAllValues = 2     // one row per period
};

// What a calculation ended with: the solved value's caption and text, or
// the error to show.
struct TIntCalcResult
{
    bool Ok = true;
    QString ErrorHeading;
    QString ErrorText;
    // "Calculated Interest Rate", "6.5%"; "N/A" after a failure.
    QString CalculatedCaption;
    QString CalculatedValue;
    // The distribution phase of an accumulation and distribution.
    QString DistCalculatedCaption;
    QString DistCalculatedValue;
};

class TdmInterestCalc
{
public:
    explicit TdmInterestCalc(TDBAccess& aDBAccess);
    ~TdmInterestCalc();
    TdmInterestCalc(const TdmInterestCalc&) = delete;
    TdmInterestCalc& operator=(const TdmInterestCalc&) = delete;

    // The client's stored row, or a new row of its new-row values (not
    // stored yet). A NULL column or a code out of range loads the new-row
    // value; years and deposits per year beyond the editors' limits are
    // brought within them.
    void LoadClient(int aClientID);
    // Inserts the row (a new key from GEN_INTERESTCALC_ID) or updates it,
    // in one transaction.
    void Save();
    bool DataChanged() const;

    TInterestCalcInfo& Info() { return FInfo; }
    const TInterestCalcInfo& Info() const { return FInfo; }
    TIntCalcTypeOfFund CalcType() const { return FInfo.TypeOfFund_ID; }
    // The field the accumulation (or single) phase solves: always the
    // future value for an accumulation and distribution.
    TIntCalcCalculateInterestField CalcField() const;

    TIntCalcClass& Calc1() { return FCalc1; }
    TIntCalcClass& Calc2() { return FCalc2; }
    TIntCalcClass& DistCalc() { return FDistCalc; }
    THypotheticalReturnClass& Hypothetical() { return FHypothetical; }
    THypotheticalReturnClass& HypotheticalDist() { return FHypotheticalDist; }

    // The window's choices that the calculation and the reports follow.
    bool UseTaxRate() const { return FUseTaxRate; }
    void SetUseTaxRate(bool aValue) { FUseTaxRate = aValue; }
    TIntCalcGridDisplayType GridDisplayType() const { return FGridDisplayType; }
    void SetGridDisplayType(TIntCalcGridDisplayType aValue) { FGridDisplayType = aValue; }
    // Compare mode: account 2 shown beside account 1.
    bool Show2ndAct() const { return FShow2ndAct; }
    void SetShow2ndAct(bool aValue);

    // The inputs into account 1 and its field solved (written back on
    // success; a paycheck deposit of a distribution or a loan becomes a
    // level one), then for an accumulation and distribution the distribution
    // phase, then the hypothetical models' inputs.
    TIntCalcResult Recalculate();
    TIntCalcResult CalculateValues();
    // Into aResult: the distribution phase from the future value account 1
    // reached. Its solved value is not stored.
    void CalculateValuesDist(TIntCalcResult& aResult);
    void AssignHypotheticalInputs();
    // The deposit account 1 makes: the amount, or a percent of the paycheck
    // (rounded to cents); 0 without deposits unless their number is solved.
    Currency FirstDeposit() const;

    // The rows a list shows for the display type: the periods for
    // gdtAllValues, else the years.
    const TIntCalcDeposits& Shown(const TIntCalcClass& aCalc) const;
    // A shown row of account 1 or 2 (or the distribution case) edited: the
    // rate or the deposit (or the annual deposit, split over the periods of
    // a year), of that row alone or, carried down, of every row from it to
    // the last; then the balances again without rebuilding the schedule.
    enum TEditedValue
    {
        evRate,
        evDeposit,
        evAnnualDeposit
    };
    void EditShownRow(TIntCalcClass& aCalc, int aRow, TEditedValue aValue, double aNewValue, bool aCarryDown);
    // The shown lists after an edit or a change of display type: periods
    // projected again as they stand, or years copied into their periods.
    void RecalculateShown(TIntCalcClass& aCalc);

    // The inputs-and-results rows and the pipelines' record counts.
    void PreparePrint();
    TPromptItems& InputData() { return FInputData; }
    // plIntCalcConfig, plCalcData, plYears, plYearsDist, plInterest,
    // plHypotheticalReturnValues, plHypotheticalReturnYears,
    // plHypotheticalReturnYearsDist (owned by the module).
    std::vector<TppDataPipeline*> Pipelines() const;

private:
    void CreatePipelines();
    void AddIncreaseRow(TIntCalcCaptionKind aKind, TIntCalcDepIncMethod aMethod, double aValue, const QString& aPrefix,
                        bool aSubHeader);
    QVariant YearsValue(int aIndex, const QString& aFieldName) const;
    QVariant YearsDistValue(int aIndex, const QString& aFieldName) const;
    QVariant ConfigValue(const QString& aFieldName) const;
    QVariant HypotheticalValue(const QString& aFieldName);

    TDBAccess& FDBAccess;
    TInterestCalcInfo FInfo;
    std::optional<TInterestCalcInfo> FStored;
    // The values as the window first showed them (stored, or the new-row
    // values): changed only when the agent changed something, so that a
    // calculator opened and closed untouched asks nothing.
    TInterestCalcInfo FShown;
    TIntCalcClass FCalc1;
    TIntCalcClass FCalc2;
    TIntCalcClass FDistCalc;
    THypotheticalReturnClass FHypothetical;
    THypotheticalReturnClass FHypotheticalDist;
    bool FUseTaxRate = false;
    TIntCalcGridDisplayType FGridDisplayType = gdtAnnual;
    bool FShow2ndAct = false;
    TPromptItems FInputData;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
    TppJITPipeline* FplYears = nullptr;
    TppJITPipeline* FplYearsDist = nullptr;
    TppJITPipeline* FplHypotheticalYears = nullptr;
    TppJITPipeline* FplHypotheticalYearsDist = nullptr;
};

// The report texts of plIntCalcConfig by calculation type.
QString IntCalcReportTitle(TIntCalcTypeOfFund aType);
QString IntCalcIntroParagraph(TIntCalcTypeOfFund aType);
QString IntCalcDisclaimer();
// The hypothetical tab's title and disclaimer by its model's type.
QString HypotheticalTitle(THypotheticalCalcType aType);
QString HypotheticalDisclaimer(THypotheticalCalcType aType);

// The Interest Calculator model's start-up registration: the table
// InterestCalcInfo for the column check.
void RegisterInterestCalcSetup();
