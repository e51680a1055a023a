#pragma once
// The client data of every gap report: one list of report lines (the
// person data of the client and spouse, the retirement income, the
// retirement investments with the known incomes and lump sums, the
// projected retirement balances), in the order the templates print them.
// The gap report data module's PreparePrint writes them into PersonInfo
// of its print data; the templates print each line by its type.
//
//   TGAPrintData data;
//   TGapClientLineOptions options;
//   options.TwoCOLAs = pensionConfig.QG2COLAs();
//   AddClientDataLines(data.PersonInfo(), calcs, options);
//
// The case is read as it stands: calculate it first for the projected
// values (balances at retirement, event values). Today is the case's
// clock. Names come from the persons' first names, "Client" and "Spouse"
// when empty.
#include "gap/GapAnalysisPrintClass.h"

#include <QString>

class TRetireCalcs;
class TRetirePersonBase;

struct TGapClientLineOptions
{
    // The settings allow separate COLAs before and during retirement.
    bool TwoCOLAs = false;
    // Savings accounts use the settings' default accumulation rate.
    bool UseDefaultAccumRate = false;
    double DefaultAccumRate = 0;
    // The life expectancy shows as years left, not as an age.
    bool LifeExpectAsYears = false;
};

// The name the lines use for a person.
QString GapPersonName(TRetirePersonBase* aPerson, TClientSpouse aCS);

void AddPersonDataLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                        const TGapClientLineOptions& aOptions);
void AddRetireIncomeLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, const TGapClientLineOptions& aOptions);
void AddRetireInvestmentLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs,
                              const TGapClientLineOptions& aOptions);
void AddProjectedBalanceLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs);
// For each person with the CSRS Offset plan: the two methods of the
// offset and the lesser of them, values right-aligned.
void AddCSRSOffsetLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs);
// Every section in order, after clearing aLines.
void AddClientDataLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, const TGapClientLineOptions& aOptions);
