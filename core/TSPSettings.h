#pragma once
// The monthly return history of the five TSP funds (G, F, C, S, I), kept in
// the agent's settings, the yearly returns derived from it and the
// historical averages the federal pension calculations take as assumed
// rates of return. Registered as "TSPHistoricalData" (the history lives in
// the sections "TSPHistoricData" and "TSPHistoricData0", "TSPHistoricData1"
// ...) and, storing nothing of its own, "TSPAnnuity".
#include "core/Config.h"
#include "core/PensionTypes.h"

// The returns of one period, in percent.
class TTSPValues
{
public:
    // A whole date number (days since 30 December 1899).
    int Date() const { return FDate; }
    void SetDate(int aValue) { FDate = aValue; }
    // The year of Date, set when the values are added through a list.
    int Year() const { return FYear; }

    double GRate() const { return FGRate; }
    void SetGRate(double aValue) { FGRate = aValue; }
    double FRate() const { return FFRate; }
    void SetFRate(double aValue) { FFRate = aValue; }
    double CRate() const { return FCRate; }
    void SetCRate(double aValue) { FCRate = aValue; }
    double SRate() const { return FSRate; }
    void SetSRate(double aValue) { FSRate = aValue; }
    double IRate() const { return FIRate; }
    void SetIRate(double aValue) { FIRate = aValue; }
    // Whether the S and I returns are known for the period.
    bool HasSRate() const { return FHasSRate; }
    void SetHasSRate(bool aValue) { FHasSRate = aValue; }
    bool HasIRate() const { return FHasIRate; }
    void SetHasIRate(bool aValue) { FHasIRate = aValue; }

    // The fund's rate; 0 for a value that is not one of the five funds.
    double GetRate(int aFundType) const;
    // HasSRate for S, HasIRate for I, true for G, F and C, false otherwise.
    bool HasRate(int aFundType) const;

private:
    friend class TTSPValuesList;
    int FDate = 0;
    int FYear = 0;
    double FGRate = 0.0;
    double FFRate = 0.0;
    double FCRate = 0.0;
    double FSRate = 0.0;
    double FIRate = 0.0;
    bool FHasSRate = false;
    bool FHasIRate = false;
};

class TTSPValuesList : public TObjectList<TTSPValues>
{
public:
    using TObjectList<TTSPValues>::Add;
    // Appends empty values.
    TTSPValues* Add();
    // Appends values with these fields; Year is the year of aDate.
    TTSPValues* Add(int aDate, double aGRate, double aFRate, double aCRate, double aSRate, double aIRate, bool aHasS,
                    bool aHasI);
    // Ascending by Date (periods of the same date keep their order).
    void Sort();
    // Replaces the entries by copies of aSource's.
    void Assign(const TTSPValuesList& aSource);
};

class TTSPHistoricalData : public TBaseConfig
{
public:
    explicit TTSPHistoricalData(TMemIniFile* aIF);
    ~TTSPHistoricalData() override;

    // Reads the monthly history and derives the yearly one. An entry with a
    // missing, negative or impossible date is skipped; a return that is not
    // a number, or a loss of more than 100 %, reads as -1. Errors are traced
    // and raised again.
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Writes the monthly history, only when it was replaced since loading.
    void SaveSettings(TMemIniFile& aINIFile) override;

    // Whether the settings named any months ("Count" above 0).
    bool HasTSPData() const { return FHasData; }
    const TTSPValuesList& MonthlyData() const { return FMonthlyData; }
    // One entry per calendar year, dated 1 January.
    const TTSPValuesList& AnnualData() const { return FAnnualData; }

    // Replaces the monthly history (sorted by date; months dated before 30
    // December 1899 or after 9999 are left out); the yearly one is derived
    // again and the next save writes the history.
    void ReplaceMonthlyData(const TTSPValuesList& aMonths);
    bool DataChanged() const { return FDataChanged; }

    // The average yearly return of the fund, in percent, over the last
    // aYears years of months (all months when aYears is 0 or there are
    // fewer), annualised from the months that have the fund's return and
    // rounded to 4 places (halves to even). 0 with no such months.
    double GetHistoricalAverage(TGFCSIFundType aFundType, int aYears) const;

private:
    void BuildAnnualData();

    bool FHasData = false;
    TTSPValuesList FMonthlyData;
    TTSPValuesList FAnnualData;
    bool FDataChanged = false;
};

// The TSP annuity rate settings keep nothing of their own.
class TTSPAnnuityInterestRateConfig : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;
};
