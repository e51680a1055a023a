#pragma once
// The household's Form 1040 inputs that do not come from paychecks (filing
// status, spouse inclusion, additional income, adjustments, Schedule A, the
// other annual income of each person, year-to-date values, estimated
// payments and credits) and one TFed1040Return per paycheck scenario.
//
//   TPaycheckCalcs checks{};                 // [csClient|csSpouse][scenario], not owned
//   checks[csClient][pitCurrent] = &clientCurrent; ...
//   TFed1040Calcs calcs(checks);
//   calcs.SetFedStatusAbbr(u"M"_s);
//   calcs.AddIncome().SetInterest(Currency(250));   // invalidates all six returns
//   Currency due = -calcs.Returns(pitCurrent).Refund();
//
// Contract:
// - Every change of an input (a real one: Money by a cent or more, a status
//   other than by case) invalidates all six returns; nothing is computed
//   until a return's value is read.
// - The paychecks are only referred to; they must outlive the calculations.
// - Window thread only.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "paycheck/ChangedValues.h"
#include "paycheck/PaycheckPrompts.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

template <class T>
class TFields;
class TPaycheck;
class TFed1040Return;
class TFedAddIncome;
class TAdjToIncome;
class TFedSchedA;

// The paychecks of a household by person, then by scenario (not owned).
using TPaycheckCalcs = std::array<std::array<TPaycheck*, PaycheckIllustrationTypeCount>, 2>;

// Asks the user interface which scenario it shows.
using TGetActiveScenario = std::function<void(void* aSender, TPaycheckIllustrationType aCurrentScenario,
                                              TPaycheckIllustrationType& aScenario)>;

// The Form 1040 filing status a W-4 status stands for: married ("M",
// "Married", the standard schedule's "M1") the joint return "M", head of
// household "H"; single and anything else "S".
QString Fed1040StatusOfW4(const QString& aW4Status);

// A person's other annual wages, entered as a sum, with the federal and
// state tax withheld on them; added to that person's wages while Include is
// set.
class TFederalAnnualValues
{
public:
    static const TFields<TFederalAnnualValues>& Fields();

    explicit TFederalAnnualValues(TChangeNotice aOnChanged = {}) : OnChanged(std::move(aOnChanged)) {}
    // Copies Include and the three amounts without an event.
    void Assign(const TFederalAnnualValues& aValues);

    TChangeNotice OnChanged;

    bool Include() const { return FInclude; }
    void SetInclude(bool aValue) { UpdateField(FInclude, aValue, OnChanged); }
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue);
    Currency StateTaxes() const { return FStateTaxes; }
    void SetStateTaxes(Currency aValue);
    Currency FederalTaxes() const { return FFederalTaxes; }
    void SetFederalTaxes(Currency aValue);

private:
    bool FInclude = false;
    Currency FIncome;
    Currency FStateTaxes;
    Currency FFederalTaxes;
};

class TFed1040Calcs
{
public:
    static const TFields<TFed1040Calcs>& Fields();

    explicit TFed1040Calcs(const TPaycheckCalcs& aPaychecks);
    ~TFed1040Calcs();
    TFed1040Calcs(const TFed1040Calcs&) = delete;
    TFed1040Calcs& operator=(const TFed1040Calcs&) = delete;

    TFed1040Return& Returns(TPaycheckIllustrationType aIndex) const { return *FReturns[aIndex]; }
    TFed1040Return& GetReturn(TPaycheckIllustrationType aIndex) const { return *FReturns[aIndex]; }
    // The spouse's object for csSpouse, the client's otherwise.
    TPaycheckYTDValues& YTDValues(TClientSpouse aIndex) const;
    TPaycheckYTDValues& GetYTDValues(TClientSpouse aIndex) const { return YTDValues(aIndex); }
    // Marks the six returns dirty.
    void Invalidate();

    bool IncludeSpousePaycheck() const { return FIncludeSpousePaycheck; }
    void SetIncludeSpousePaycheck(bool aValue);
    const QString& FedStatusAbbr() const { return FFedStatusAbbr; }
    // A change of case alone is not stored.
    void SetFedStatusAbbr(const QString& aValue);
    // The status's name in the annual federal table's default (else last)
    // year; "Unassigned" when the table, a year or the status is missing.
    QString FedStatusName() const;

    TFedAddIncome& AddIncome() const { return *FAddIncome; }
    TAdjToIncome& AdjIncome() const { return *FAdjIncome; }
    TFedSchedA& ScheduleA() const { return *FScheduleA; }
    TFederalAnnualValues& ClientAnnual() const { return *FClientAnnual; }
    TFederalAnnualValues& SpouseAnnual() const { return *FSpouseAnnual; }
    TPaycheckYTDValues& ClientYTDValues() const { return *FClientYTDValues; }
    TPaycheckYTDValues& SpouseYTDValues() const { return *FSpouseYTDValues; }

    bool UseYTD() const { return FUseYTD; }
    void SetUseYTD(bool aValue);
    // Whether a return of aScenario counts year-to-date values: the
    // current scenario asks OnGetActiveScenario which one the window shows.
    bool ScenarioUsesYTD(TPaycheckIllustrationType aScenario) const;
    bool HasYTDValues() const;
    // The last person the returns project.
    TClientSpouse HighCS() const { return FIncludeSpousePaycheck ? csSpouse : csClient; }

    Currency QuarterlyPayments() const { return FQuarterlyPayments; }
    void SetQuarterlyPayments(Currency aValue);
    // Credits that cannot exceed the tax.
    Currency TaxCreditLimited() const { return FTaxCreditLimited; }
    void SetTaxCreditLimited(Currency aValue);
    // Credits added in full.
    Currency TaxCreditUnLimited() const { return FTaxCreditUnLimited; }
    void SetTaxCreditUnLimited(Currency aValue);

    TFed1040Return& Current() const { return *FCurrent; }
    TFed1040Return& Maximum() const { return *FMaximum; }
    TFed1040Return& Proposed1() const { return *FProposed1; }
    TFed1040Return& Proposed2() const { return *FProposed2; }
    TFed1040Return& WholeYear() const { return *FWholeYear; }
    TFed1040Return& PartialYear() const { return *FPartialYear; }

    TGetActiveScenario OnGetActiveScenario;

private:
    void Changed() { Invalidate(); }
    void SetMoney(Currency& aField, Currency aValue);

    bool FIncludeSpousePaycheck = false;
    QString FFedStatusAbbr;
    std::unique_ptr<TAdjToIncome> FAdjIncome;
    std::unique_ptr<TFedAddIncome> FAddIncome;
    std::unique_ptr<TFedSchedA> FScheduleA;
    std::array<TFed1040Return*, PaycheckIllustrationTypeCount> FReturns{};
    std::unique_ptr<TFed1040Return> FCurrent;
    std::unique_ptr<TFed1040Return> FMaximum;
    std::unique_ptr<TFed1040Return> FProposed1;
    std::unique_ptr<TFed1040Return> FProposed2;
    std::unique_ptr<TFed1040Return> FWholeYear;
    std::unique_ptr<TFed1040Return> FPartialYear;
    std::unique_ptr<TFederalAnnualValues> FSpouseAnnual;
    std::unique_ptr<TFederalAnnualValues> FClientAnnual;
    bool FUseYTD = false;
    std::unique_ptr<TPaycheckYTDValues> FClientYTDValues;
    std::unique_ptr<TPaycheckYTDValues> FSpouseYTDValues;
    // The paychecks the figures belong to, by person.
    std::array<QList<TPaycheck*>, 2> FYTDPaychecks;
    Currency FQuarterlyPayments;
    Currency FTaxCreditLimited;
    Currency FTaxCreditUnLimited;
};
