#pragma once
// The TSP's lifecycle ("L") funds: each invests in the five TSP funds G, F,
// C, S and I with a target allocation that moves, quarter by quarter, from
// growth towards income until the fund's target quarter, when the fund
// rolls into L Income. A fund carries one allocation row per quarter, read
// from the compiled table data/federal/LifecycleFundAllocations.txt; the TSP
// accounts and accumulators turn a row into a rate of return, and the
// pension data module moves money out of funds that have expired.
//
//     const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
//     TBaseTSPLifeCycleFund* fund = funds.GetDefault(1987);        // L 2050
//     const TTSPAllocQuarter* q = fund->GetTSPValuesForDate(date);
//     q->G();                                                       // a fraction
//
// Whether a fund has expired depends on today's date (core's clock).
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <cstdint>

// One stored quarter: percents of the five funds, summing to 100.
struct TFedTSPValues
{
    std::int16_t Year = 0;
    std::int16_t Quarter = 0;   // 1 to 4
    double G = 0;
    double F = 0;
    double C = 0;
    double S = 0;
    double I = 0;
};

// One quarter of a fund's allocation, as fractions (the stored percent x
// 0.01), dated the first day of the quarter.
class TTSPAllocQuarter
{
public:
    explicit TTSPAllocQuarter(const TFedTSPValues& aAlloc);

    TDateTime Date() const { return FDate; }
    int Year() const { return FYear; }
    int Quarter() const { return FQuarter; }
    double G() const { return FG; }
    double F() const { return FF; }
    double C() const { return FC; }
    double S() const { return FS; }
    double I() const { return FI; }
    double Total() const { return FG + FF + FC + FS + FI; }

    // The sum of the absolute differences of the five fractions.
    double Diff(const TTSPAllocQuarter& aAlloc) const;
    // The fraction of aFundType (a TGFCSIFundType); 0 for another value.
    double GetAllocByFundType(int aFundType) const;

private:
    TDateTime FDate = 0;
    std::int16_t FYear = 0;
    std::int16_t FQuarter = 0;
    double FG = 0;
    double FF = 0;
    double FC = 0;
    double FS = 0;
    double FI = 0;
};

class TBaseTSPLifeCycleFund;

// A fund's quarters in date order.
class TTSPAllocQuarters : public TObjectList<TTSPAllocQuarter>
{
public:
    explicit TTSPAllocQuarters(TBaseTSPLifeCycleFund* aFund) : FFund(aFund) {}
    using TObjectList<TTSPAllocQuarter>::Add;
    TTSPAllocQuarter* Add(const TFedTSPValues& aAlloc);
    // None without quarters; the first quarter when it starts on or after
    // aDate; otherwise the last quarter starting on or before aDate.
    TTSPAllocQuarter* ByDate(TDateTime aDate) const;
    // The index of the quarter nearest aAlloc (smallest Diff, the first on
    // ties); -1 when empty.
    int FindClosesMatchIdx(const TTSPAllocQuarter& aAlloc) const;
    TBaseTSPLifeCycleFund* Fund() const { return FFund; }

private:
    TBaseTSPLifeCycleFund* FFund;
};

class TBaseTSPLifeCycleFund
{
public:
    TBaseTSPLifeCycleFund();
    virtual ~TBaseTSPLifeCycleFund();
    TBaseTSPLifeCycleFund(const TBaseTSPLifeCycleFund&) = delete;
    TBaseTSPLifeCycleFund& operator=(const TBaseTSPLifeCycleFund&) = delete;

    // Has quarters and today is after the last quarter's date.
    virtual bool GetHasExpired() const;
    virtual int ID() const = 0;
    virtual bool IsMixed() const { return false; }
    virtual bool IsCustom() const { return false; }
    virtual QString Name() const = 0;
    // Whether this is the fund the TSP invests in by default for a
    // participant born in aBirthYear.
    virtual bool IsDefault(int aBirthYear) const { return false; }
    // False only for a fund with quarters that has expired.
    virtual bool IsActive() const;
    // The two dates fall in different quarters of the series.
    virtual bool AllocationChangeOccurs(TDateTime aFirstDate, TDateTime aSecondDate) const;

    // The year of the last quarter; 0 without quarters.
    int EndYear() const;
    bool HasExpired() const { return GetHasExpired(); }
    TTSPAllocQuarters& Allocs() { return FAllocs; }
    const TTSPAllocQuarters& Allocs() const { return FAllocs; }

    // The quarter index of aDate: 0 before the first quarter, the last
    // index from the last quarter on, otherwise the last quarter starting on
    // or before aDate; -1 without quarters.
    int QuarterIndexForDate(TDateTime aDate) const;
    // The quarter at that index; none without quarters.
    TTSPAllocQuarter* GetTSPValuesForDate(TDateTime aDate) const;
    // That quarter's fraction of aFundType; -1 for another value or a fund
    // without quarters.
    double GetGFCSIValueForDate(int aFundType, TDateTime aDate) const;

protected:
    // Adds the rows the shipped table holds for aTableKey (3 for L Income,
    // an L fund's target year otherwise), in order.
    void LoadAllocations(int aTableKey);

private:
    TTSPAllocQuarters FAllocs;
};

// The participant's own mix of the five funds; no series of its own.
class TTSPCustom : public TBaseTSPLifeCycleFund
{
public:
    int ID() const override { return 1; }
    QString Name() const override { return QStringLiteral("Custom GFCSI"); }
    bool IsCustom() const override { return true; }
};

// Several L funds and single funds mixed by the participant.
class TTSPMixed : public TBaseTSPLifeCycleFund
{
public:
    int ID() const override { return 2; }
    QString Name() const override { return QStringLiteral("Mixed"); }
    bool IsCustom() const override { return true; }
    bool IsMixed() const override { return true; }
};

// L Income: where every L fund ends; it never expires.
class TTSPIncome : public TBaseTSPLifeCycleFund
{
public:
    TTSPIncome();
    int ID() const override { return 3; }
    QString Name() const override { return QStringLiteral("L Income"); }
    bool GetHasExpired() const override { return false; }
    bool IsCustom() const override { return false; }
};

// An L fund with a target year ("L 2050", ID 2050), the default for the
// birth years aFirstBirthYear to aLastBirthYear while it is active (0 to 0:
// never a default; a last year of 0: no upper bound).
class TTSPTargetYearFund : public TBaseTSPLifeCycleFund
{
public:
    int ID() const override { return FYear; }
    QString Name() const override;
    bool IsDefault(int aBirthYear) const override;

protected:
    TTSPTargetYearFund(int aYear, int aFirstBirthYear, int aLastBirthYear);

private:
    int FYear;
    int FFirstBirthYear;
    int FLastBirthYear;
};

class TTSPL2010 : public TTSPTargetYearFund
{
public:
    TTSPL2010() : TTSPTargetYearFund(2010, 0, 0) {}
};
class TTSPL2020 : public TTSPTargetYearFund
{
public:
    TTSPL2020() : TTSPTargetYearFund(2020, 0, 0) {}
};
// The default for births from 1958 to 1964; from 24 July 2024 the TSP
// enrolled those born before 1960 in L Income instead (TSP bulletin 24-3,
// "Launch of the New L 2070 Fund and Default DOB Changes").
class TTSPL2025 : public TTSPTargetYearFund
{
public:
    TTSPL2025() : TTSPTargetYearFund(2025, 1958, 1964) {}
    bool IsDefault(int aBirthYear) const override;
};
class TTSPL2030 : public TTSPTargetYearFund
{
public:
    TTSPL2030() : TTSPTargetYearFund(2030, 1965, 1969) {}
};
class TTSPL2035 : public TTSPTargetYearFund
{
public:
    TTSPL2035() : TTSPTargetYearFund(2035, 1970, 1974) {}
};
class TTSPL2040 : public TTSPTargetYearFund
{
public:
    TTSPL2040() : TTSPTargetYearFund(2040, 1975, 1979) {}
};
class TTSPL2045 : public TTSPTargetYearFund
{
public:
    TTSPL2045() : TTSPTargetYearFund(2045, 1980, 1984) {}
};
class TTSPL2050 : public TTSPTargetYearFund
{
public:
    TTSPL2050() : TTSPTargetYearFund(2050, 1985, 1989) {}
};
class TTSPL2055 : public TTSPTargetYearFund
{
public:
    TTSPL2055() : TTSPTargetYearFund(2055, 1990, 1994) {}
};
class TTSPL2060 : public TTSPTargetYearFund
{
public:
    TTSPL2060() : TTSPTargetYearFund(2060, 1995, 1999) {}
};
class TTSPL2065 : public TTSPTargetYearFund
{
public:
    TTSPL2065() : TTSPTargetYearFund(2065, 2000, 0) {}
};

class TBaseTSPLifeCycleFunds : public TObjectList<TBaseTSPLifeCycleFund>
{
public:
    // The first fund in list order that is the default for aBirthYear;
    // otherwise the first L Income; otherwise none.
    TBaseTSPLifeCycleFund* GetDefault(int aBirthYear) const;
    TBaseTSPLifeCycleFund* ByID(int aID) const;
    bool IDExists(int aID) const { return ByID(aID) != nullptr; }
    // From the first fund of the list on, the fund with the latest EndYear
    // among those neither mixed nor custom (a later one replaces the choice
    // only with a strictly later end year); none when the list is empty.
    TBaseTSPLifeCycleFund* LastLCF() const;
    // Ascending by ID.
    void SortByID();
};

// Fills aFunds with every fund the program knows, sorted by ID: Custom
// GFCSI, Mixed, L Income, L 2010, L 2020, L 2025 ... L 2065.
void CreateTSPLifeCycleFunds(TBaseTSPLifeCycleFunds& aFunds);
// The program's list, built on first use and freed when the program ends.
const TBaseTSPLifeCycleFunds& TSPLifeCycleFunds();
// Makes the program's list the lifecycle funds the plans' TSP accounts read
// (SetTSPLifeCycleFunds); called at start-up.
void InstallTSPLifeCycleFunds();
