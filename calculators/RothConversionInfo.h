#pragma once
// TRothConversionInfo: a client's Roth conversion inputs, kept as INI text
// in the Data column of the client's one row of RothConversionInfo. Its
// field table names each input once for the input page, scripts and the
// stored text (each row's key, default and stored range).
//
//   TRothConversionInfo info = ReadRothConversionInfo(text, tableID, raises);
//   info.ActValue = Currency(250000);
//   QString stored = RothConversionInfoText(info);
//   AssignRothConversionInputs(calc, info, setup, dob);
//
// A missing key, or one whose value cannot be read or is out of range,
// takes its default; an empty text is a new client's inputs.
#include "calculators/RothConversionModel.h"
#include "core/types/Currency.h"

#include <QString>

class TSetupRothConversion;
template <class T>
class TFields;

struct TRothConversionInfo
{
    // Amount for Roth conversion (the IRA balance).
    Currency ActValue = Currency(100000);
    Currency NonDeduct;
    // Number of years until distribution.
    int GrowthYears = 30;
    // Percent, shown only with the bonus option.
    double RothBonus = 0;
    TRothConversionTimePeriod Method = rctpSingle;
    int NumYears = 1;
    Currency AnnualAmount;
    // Rates of return, percent.
    double IRAROR = 7;
    double RothROR = 7;
    double NonQualROR = 5;
    TRothConversionTaxesPaidBy PayTaxWithDist = rctpbNonQualified;
    // The owner is at least 59 1/2 and not subject to the 10% penalty.
    bool NoPenalty = false;
    // The client's AGI for the tax year is known: the federal table method.
    bool KnownAGI = true;
    int FedTaxTableID = 0;
    double TierCOLA = 0;
    // Whole dollars when stored.
    Currency AGI = Currency(100000);
    double AGICOLA = 0;
    // Whole percents (the sliders' positions).
    int StateTaxBracket = 0;
    int ConversionBracket = 25;
    int PayoutTaxRate = 25;

    static const TFields<TRothConversionInfo>& Fields();
};

// The inputs of a stored text (empty for a client without a row). A new
// client's tax table is aDefaultTableID and its annual increase in AGI
// aDefaultAGICOLA (the "Default" settings' yearly raise).
TRothConversionInfo ReadRothConversionInfo(const QString& aText, int aDefaultTableID, double aDefaultAGICOLA);
// The INI text that stores them (lines ended by CR LF).
QString RothConversionInfoText(const TRothConversionInfo& aInfo);

// A bracket typed with a fraction, as the slider stores it: the nearest
// whole percent, a half to the even one (5.5 is 6, 4.5 is 4).
int RoundBracket(double aPercent);

// Copies the inputs into the model: who pays the taxes only when the agent
// may choose (else the non-qualified account), the federal table method
// only when allowed and the AGI is known, the bonus switch from the
// settings.
void AssignRothConversionInputs(TRothAnlaysisCalc& aCalc, const TRothConversionInfo& aInfo,
                                const TSetupRothConversion& aSetup, TDateTime aDOB);
