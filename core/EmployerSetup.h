#pragma once
// The agent's employer defaults for paychecks: whether new paychecks get a
// default employer record and which one, and the Social Security (FICA) and
// Medicare rates paycheck calculations use, built in or entered by the
// agent. Registered as "Employer"; section "Employer" of the settings text.
#include "core/Config.h"

class TConfigFields;

// The employer records as far as the default employer needs them; the
// employer data module of the client database answers these.
class TEmployerRecords
{
public:
    virtual ~TEmployerRecords() = default;
    virtual bool EmployerIDExists(int aEmployerID) const = 0;
    // The employer the database offers as default (the lowest id; 0 when
    // there is none).
    virtual int DefaultEmployerID() const = 0;
};

class TEmployerSetup : public TBaseConfig
{
public:
    // The rates the law sets, used while UseDefaultFICAMedicareRates is set.
    static constexpr double BuiltInFICARate = 6.2;
    static constexpr double BuiltInMedicareRate = 1.45;

    explicit TEmployerSetup(TMemIniFile* aIF);

    // Reads the six keys; a missing key, one that is not a number, or a rate
    // outside 0..100 takes its default. Errors are traced and raised again.
    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool UseDefaultER() const { return FUseDefaultER; }
    void SetUseDefaultER(bool aValue) { FUseDefaultER = aValue; }
    // The employer record id a new paycheck gets while UseDefaultER is set.
    int DefaultEmployer() const { return FDefaultEmployer; }
    void SetDefaultEmployer(int aValue) { FDefaultEmployer = aValue; }
    bool UseDefaultFICAMedicareRates() const { return FUseDefaultFICAMedicareRates; }
    void SetUseDefaultFICAMedicareRates(bool aValue) { FUseDefaultFICAMedicareRates = aValue; }
    // The rates the agent entered, in percent.
    double DefaultFICARate() const { return FDefaultFICARate; }
    void SetDefaultFICARate(double aValue) { FDefaultFICARate = aValue; }
    double DefaultMedicareRate() const { return FDefaultMedicareRate; }
    void SetDefaultMedicareRate(double aValue) { FDefaultMedicareRate = aValue; }
    // The employer file last shown, kept for the employer editor.
    int LastERFile() const { return FLastERFile; }
    void SetLastERFile(int aValue) { FLastERFile = aValue; }

    // The rates in use: the built-in ones while UseDefaultFICAMedicareRates
    // is set, else the entered ones.
    double UsedFICARate() const;
    double UsedMedicareRate() const;

    // Before a new paycheck takes the default employer: when UseDefaultER is
    // set and the records lack DefaultEmployer, DefaultEmployer becomes the
    // records' default id. Returns the employer id a new paycheck gets: 0
    // (none) while UseDefaultER is not set or no record can be had.
    int VerifyDefaultEmployer(const TEmployerRecords& aRecords);

private:
    TConfigFields Fields();

    bool FUseDefaultER = false;
    int FDefaultEmployer = 4;
    bool FUseDefaultFICAMedicareRates = true;
    double FDefaultFICARate = 4.2;
    double FDefaultMedicareRate = 1.45;
    int FLastERFile = -1;
};
