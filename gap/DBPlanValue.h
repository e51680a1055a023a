#pragma once
// A defined-benefit pension in money: the total the elected option pays
// from retirement to the person's life expectancy and to 5 and 10 years
// beyond, and the balance a retirement account would need at retirement to
// pay the same monthly income over each span at 3, 4 and 5 percent. The
// texts of both persons are kept until the next UpdateCalcs; the getters
// answer for the last active person. The pipeline "plDBRetireActValue"
// has one record per printed person.
//
//     TdmDBCalcDBPlanValue dm(&calcs);
//     if (DBPlanValueAvailable(calcs.Client())) dm.UpdateCalcs(csClient);
//     dm.GetTotalDistCaption(0);               // "$612,000"
//     dm.PreparePrint();                       // the persons to print
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDBAccount;
class TPensionMonthlyValuesList;
class TRetireCalcs;
class TRetirePersonBase;
class TppDataPipeline;
class TppJITPipeline;

inline constexpr std::array<int, 3> DBPlanValueAddedYears{0, 5, 10};
inline constexpr std::array<double, 3> DBPlanValueRates{3.0, 4.0, 5.0};

inline const QString DBPlanValueNoIncomeText = QStringLiteral(
    "This select option for the defined benefit plan does not have a monthly income. This anlaysis cannot be "
    "preformed.");
inline const QString DBPlanValueNoPlanText =
    QStringLiteral("This is anlaysis is only available for defined benefit plans.");

// The growth of one month of aDays days at aRate percent a year on a year
// of aYearDays days: ((1 + r/100)^(1/n))^k.
double DBPlanValueMonthFactor(double aRate, int aYearDays, int aDays);

// The person has a DB plan whose active option pays a monthly income.
bool DBPlanValueAvailable(TRetirePersonBase* aPerson);

// The starting balance that aMonths (their days, leap flags and payments)
// just use up at aRate percent: payments 1..aLast (the first month is paid
// from the starting balance without growth), searched to within a cent;
// 0 when nothing needs to be set aside.
Currency DBPlanValueNeeded(double aRate, int aLast, Currency aTotal, const TPensionMonthlyValuesList& aMonths);

class TdmDBCalcDBPlanValue
{
public:
    explicit TdmDBCalcDBPlanValue(TRetireCalcs* aCalcs);
    ~TdmDBCalcDBPlanValue();
    TdmDBCalcDBPlanValue(const TdmDBCalcDBPlanValue&) = delete;
    TdmDBCalcDBPlanValue& operator=(const TdmDBCalcDBPlanValue&) = delete;

    // Computes the 24 texts of aCS (who must have a DB plan).
    void UpdateCalcs(TClientSpouse aCS);
    // The persons with a paying DB plan, computed; the record count.
    void PreparePrint();

    TClientSpouse ActivePerson() const { return FActive; }
    const QString& ShortPlanName() const { return Text(0); }
    const QString& Title() const { return Text(1); }
    const QString& RetireDistCaption() const { return Text(2); }
    const QString& RetireDistDescrip() const { return Text(3); }
    const QString& ActBalanceNote() const { return Text(4); }
    const QString& GetRORCaption(int aIdx) const { return Text(5 + aIdx); }
    const QString& GetLifeExpectCaption(int aIdx) const { return Text(8 + aIdx); }
    const QString& GetTotalDistCaption(int aIdx) const { return Text(11 + aIdx); }
    // Added-years column aCol (0..2) at rate aRate (0..2).
    const QString& GetBalanceCaption(int aCol, int aRate) const { return Text(14 + 3 * aCol + aRate); }
    const QString& Notes() const { return Text(23); }
    // The computed figures behind the texts of the active person.
    Currency TotalDist(int aCol) const { return FTotals[FActive == csSpouse ? 1 : 0][aCol]; }
    Currency Balance(int aCol, int aRate) const { return FBalances[FActive == csSpouse ? 1 : 0][3 * aCol + aRate]; }
    const std::vector<TClientSpouse>& PrintPersons() const { return FPrintPersons; }

    TppJITPipeline& plDBRetireActValue() const { return *FPipeline; }
    std::vector<TppDataPipeline*> Pipelines() const;
    // The printed name of a person; first and last name when not set.
    std::function<QString(TClientSpouse)> OnGetPersonName;

private:
    const QString& Text(int aIdx) const { return FTexts[FActive == csSpouse ? 1 : 0][aIdx]; }
    QVariant Field(const QString& aName);

    TRetireCalcs* FCalcs;
    TClientSpouse FActive = csClient;
    std::array<std::array<QString, 24>, 2> FTexts;
    std::array<std::array<Currency, 3>, 2> FTotals;
    std::array<std::array<Currency, 9>, 2> FBalances;
    std::vector<TClientSpouse> FPrintPersons;
    std::unique_ptr<TppJITPipeline> FPipeline;
};
