#pragma once
// What a participant's contribution-analysis report shows about the
// paycheck: the contribution levels to illustrate (the columns "Current",
// offsets or fixed levels, "Auto-Inc.", "Quick Max"), the two header
// blocks, the illustration rows with one cell per column, the footnotes
// and the employer-match warning, all written into the participant's
// TBPClient. The paycheck is recalculated once per column.
//
//   TBPPaycheckValues values(layout, printing);      // one per worker, reused
//   values.RunBatchPaycheckValues(&calcs, paycheck, client);
//   // then the projections of the participant (they read client.Columns())
//
// Contract:
// - The layout and the printing settings are only read; both must outlive
//   the object. An object keeps nothing of a participant between calls, so
//   one object serves any number of participants in turn (one thread at a
//   time).
// - The paycheck is the participant's prepared paycheck. Its contribution
//   inputs are changed per column and for the employer-match warning, and
//   put back as they were afterwards, also when a calculation raises.
// - Contribution levels are in the layout's contribution method (dollars
//   per paycheck or percent of pay) and kept to four decimals.
// - Fixed levels with the Roth account in the illustration raise
//   EBPPaycheckValuesError; nothing else of bad data raises here.
// - Model code: nothing here reads the clock; the ages count from the
//   client's Today, and the year of the contribution limits is the
//   paycheck's own.
#include "core/types/Exception.h"

#include <QString>

class TBPClient;
class TBPPrintingConfig;
class TBPReportLayout;
class TEmployer;
class TPaycheck;
class TRetireActAutoInc;
class TRetireCalcs;

// The run cannot illustrate the layout for this participant.
PELX_DECLARE_EXCEPTION(EBPPaycheckValuesError, Exception)

// The message of fixed levels with the Roth account in the illustration.
QString BPRothNeedsOffsetsMessage();

// The footnote of additional income paid on fewer checks than the
// employer's pays per year (empty when it is paid on every check or on
// none): which checks carry it, or which do not.
QString GetAddIncomeFootnote(const TEmployer& aEmployer);

class TBPPaycheckValues
{
public:
    // aPrintConfig: ShowPaycheckPennies chooses the money format of the
    // cells.
    TBPPaycheckValues(const TBPReportLayout& aLayout, const TBPPrintingConfig& aPrintConfig);

    const TBPReportLayout& Layout() const { return FLayout; }

    // Columns, headers, the employer-match warning, the rows and their
    // cells, in that order. aCalcs is the participant's projection case
    // (its person gives the years of service for the employer match); null
    // counts the years from the client's date of employment to Today.
    void RunBatchPaycheckValues(TRetireCalcs* aCalcs, TPaycheck& aPaycheck, TBPClient& aClient);

    // ---- the steps, each usable on its own
    // Replaces the client's columns.
    void BuildContribColumns(TPaycheck& aPaycheck, TBPClient& aClient);
    // Replaces the two header blocks.
    void BuildHeaders(TPaycheck& aPaycheck, TBPClient& aClient);
    // Sets (or clears) the client's SubMatchingWarning.
    void BuildSubMatchingWarning(TRetireCalcs* aCalcs, TPaycheck& aPaycheck, TBPClient& aClient);
    void BuildSubMatchingWarning(double aYearsOfService, TPaycheck& aPaycheck, TBPClient& aClient);
    // Replaces the illustration rows (with the column footnotes), then
    // fills one cell per column in every row.
    void BuildPaycheckFields(TPaycheck& aPaycheck, TBPClient& aClient);

    // ---- shared with the projections
    // The participant's stored automatic increase applies to the current
    // contribution: an increase of the contribution value without a
    // maximum or with its maximum above aCurrentPercent, not for the
    // projection, with the layout allowing it and in percent of pay.
    bool UseClientAutoInc(bool aForProjection, const TRetireActAutoInc& aAutoInc, double aCurrentPercent) const;
    // The layout's "Auto-Inc." column raises the pre-tax / the Roth level.
    bool PreTaxAutoIncApplies(const TBPClient& aClient) const;
    bool RothAutoIncApplies(const TBPClient& aClient) const;
    // How a step of contribution divides between the pre-tax and the Roth
    // account; aRoth and aPreTax are the current contributions (for the
    // proportional option).
    void GetContribSplit(const TBPClient& aClient, double& aPreTaxShare, double& aRothShare, double aRoth,
                         double aPreTax) const;
    // The maximum allowable contribution per paycheck, in the layout's
    // contribution method.
    double GetQuickMax(TPaycheck& aPaycheck) const;
    // The room left above the current contribution (less the Roth one when
    // aWithRoth), in the layout's contribution method; 0 without pay.
    double GetQuickMaxOffset(const TBPClient& aClient, TPaycheck& aPaycheck, bool aWithRoth) const;

    // The footnote words of an automatic increase ("increase by 1% with
    // each raise for 5 years.").
    QString GetAutoIncDescription(const TRetireActAutoInc& aAutoInc) const;
    // "%m" with the pennies shown, else "%.0m".
    QString Money(double aValue) const;

private:
    bool PercentMethod() const;
    // The caption of a contribution level: dollars or percent, "+" first
    // for an offset.
    QString LevelCaption(double aValue, bool aOffset) const;
    void BuildOffsetColumns(TPaycheck& aPaycheck, TBPClient& aClient);
    void BuildAbsoluteColumns(TPaycheck& aPaycheck, TBPClient& aClient);
    // A level after the layout's rounding action.
    double ApplyValueAction(double aValue) const;

    const TBPReportLayout& FLayout;
    const TBPPrintingConfig& FPrintConfig;
};
