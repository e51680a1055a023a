#pragma once
// The preparation of one participant of a batch run: the participant's
// stored client, person and paycheck data read in one query, the employer
// file, and every paycheck input set on the run's shared paycheck, each
// value checked against the run's limits; and the participant's facts that
// the report prints (names, identifiers, dates, tax status, employer
// contribution, current contributions, balances, automatic increases,
// retirement age).
//
//   TBPPaycheckLimits limits(today);                  // fixed when the run's module is made
//   TBPClientPreparation prep(db, employers, layout, limits, generationLog, today);
//   TPaycheck paycheck;                               // one for the whole run
//   for (participant ...)
//   {
//       TBPClientFacts facts;                         // the participant's report data
//       if (!prep.PrepareClient(facts, paycheck, participant))
//           continue;                                 // no employer file: logged
//   }
//
// Contract:
// - A value outside its limits is replaced by its default, and an
//   enumeration code outside its range by the first value; each such
//   repair adds a line to the generation log naming the participant and
//   the field. A run never stops for bad data.
// - PrepareClient answers false only for a participant without an
//   employer file (logged as such); every other participant is prepared.
// - Every input of the shared paycheck is reset first, so that nothing of
//   the previous participant carries over.
// - A failure while the inputs are set is logged with the participant's
//   name; the preparation then goes on with the balances, increases and
//   the retirement age, and the participant is still printed.
// - Employer files are read once per preparation object and reused
//   (ClearEmployers before each run reads them anew).
#include "batch/BPConfig.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDBAccess;
class TdmEmployer;
class TEmployer;
class TEmployers;
class TPaycheck;

// The range of one input and the value that replaces one outside it (the
// bounds belong to the range).
template <class T>
struct TBPLimit
{
    T Min;
    T Max;
    T Default;
    bool Contains(T aValue) const { return !(aValue < Min) && !(Max < aValue); }
};

// The limits of every paycheck input a run reads, fixed when the run's data
// module is made; the date-of-employment limits count from aToday.
struct TBPPaycheckLimits
{
    explicit TBPPaycheckLimits(TDateTime aToday);

    TBPLimit<Currency> Income{Currency(0), Currency(999999), Currency(1000)};
    TBPLimit<Currency> AddIncome{Currency(0), Currency(99999), Currency(0)};
    TBPLimit<int> Allowances{0, 99, 2};
    TBPLimit<int> AddAllowances{0, 99, 0};
    TBPLimit<Currency> AddTax{Currency(0), Currency(9999), Currency(0)};
    TBPLimit<Currency> Sec125{Currency(0), Currency(9999), Currency(0)};
    TBPLimit<Currency> ContribDollar{Currency(0), Currency(9999), Currency(0)};
    TBPLimit<double> ContribPercent{0, 100, 0};
    TBPLimit<Currency> AfterTax{Currency(0), Currency(9999), Currency(0)};
    TBPLimit<double> FICARate{0, 10, 6.2};
    TBPLimit<double> MedicareRate{0, 3, 0};
    // The start check's default is the smaller of the number of checks and 6.
    TBPLimit<int> SummerChecks{1, 52, 12};
    TBPLimit<double> SummerDollar{0, 9999.99, 0};
    TBPLimit<double> SummerPercent{0, 33.33, 16.6666};
    // Today - 720 months to today + 12 months; today - 120 months.
    TBPLimit<TDateTime> DOE{0, 0, 0};
    // Balances outside 0 to 99,999,990 read as 0.
    TBPLimit<Currency> Balance{Currency(0), Currency(99999990), Currency(0)};
};

// One participant as the run selected it: the three keys, the retirement
// age and month (1 to 12) after the run's retirement pre-pass, and the
// client record's names for the log.
struct TBPParticipant
{
    int ClientID = 0;
    int PersonID = 0;
    int PaycheckID = 0;
    int RetireAge = 0;
    int RetireMonth = 0;
    QString FirstName;
    QString LastName;
};

// "First Last [ID: 12]": how the generation log names a participant.
QString BPClientLogName(const QString& aFirstName, const QString& aLastName, int aClientID);

// The automatic yearly increase of a contribution as the person's columns
// store it (no checks: the report records interpret the codes).
struct TBPStoredAutoInc
{
    int MethodID = 0;
    double IncPercent = 0;
    Currency IncDollar;
    double IncPercentage = 0;
    int LimitMethodID = 0;
    int IncYears = 0;
    double MaxIncPercent = 0;
    Currency MaxIncDollar;
    bool HasMaxContrib = false;
    double MaxContribPercent = 0;
    Currency MaxContribDollar;
};

// What the preparation gives the participant's report data.
struct TBPClientFacts
{
    TBPLifeExpectMethod LifeExpectMethod = bplemIRSTables;
    double LifeExpectYears = 0;
    double LifeExpectAge = 0;
    QString ID;
    int PELX_ID = 0;
    QString FirstName;
    QString LastName;
    QString SSN;
    TDateTime DOB = 0;
    TDateTime DOE = 0;
    int RetireAgeInt = 0;
    // January = 0.
    int RetireMonth = 0;
    Currency DBAccountIncome;
    QString StateName;
    QStringList Warnings;
    QString ERContribDescrip;
    QString ERContribDescripFormatted;
    QString ERFundType;
    int PayPerYear = 0;
    int RaiseCheckNo = 0;
    QString FederalStatus;
    int FederalAllow = 0;
    Currency FederalAddTax;
    QString StateStatus;
    QString StateAllow;
    Currency StateAddTax;
    Currency CurrTSABalance;
    Currency CurrRothBalance;
    TBPStoredAutoInc PreTaxAutoInc;
    TBPStoredAutoInc RothAutoInc;
    Currency CurrTSADollar;
    double CurrTSAPercent = 0;
    Currency CurrRothTSADollar;
    double CurrRothTSAPercent = 0;
    Currency AnnualIncome;
    double Raises = 0;

    // The exact age at retirement (the last day of the retirement month in
    // the retirement year) and the age on aToday.
    double RetireAgeDbl() const;
    double Age(TDateTime aToday) const;
};

class TBPClientPreparation
{
public:
    // aLog is the run's generation log; aLayout the run's layout (read at
    // every preparation); aToday the day ages are counted on. All four
    // references must outlive the object.
    TBPClientPreparation(TDBAccess& aDB, const TdmEmployer& aEmployers, const TBPReportLayout& aLayout,
                         const TBPPaycheckLimits& aLimits, QStringList& aLog, TDateTime aToday);
    ~TBPClientPreparation();
    TBPClientPreparation(const TBPClientPreparation&) = delete;
    TBPClientPreparation& operator=(const TBPClientPreparation&) = delete;

    // The state tax table used when a participant's is missing (78).
    int DefaultStateID() const { return FDefaultStateID; }
    void SetDefaultStateID(int aValue) { FDefaultStateID = aValue; }
    // The report definition's tertiary font colour, for the employer
    // contribution heading.
    int TertiaryFontColor() const { return FTertiaryFontColor; }
    void SetTertiaryFontColor(int aValue) { FTertiaryFontColor = aValue; }
    // Forgets the employer files read so far.
    void ClearEmployers();

    // Fills aPaycheck and aClient for the participant; false (and a log
    // line) when the paycheck has no employer file.
    bool PrepareClient(TBPClientFacts& aClient, TPaycheck& aPaycheck, const TBPParticipant& aItem);

private:
    TEmployer* FindEmployer(int aID);

    TDBAccess& FDB;
    const TdmEmployer& FEmployers;
    const TBPReportLayout& FLayout;
    const TBPPaycheckLimits& FLimits;
    QStringList& FLog;
    TDateTime FToday;
    std::unique_ptr<TEmployers> FEmployerList;
    std::unique_ptr<TPaycheck> FBlank;
    int FDefaultStateID = 78;
    int FTertiaryFontColor = 0;
};
