#include "paycheck/Fed1040Calcs.h"

#include "core/types/Fields.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

using namespace Qt::StringLiterals;

// ----------------------------------------------------- TFederalAnnualValues

const TFields<TFederalAnnualValues>& TFederalAnnualValues::Fields()
{
    using F = TFieldRow<TFederalAnnualValues>;
    using A = TFederalAnnualValues;
    static const TFields<TFederalAnnualValues> fields{
        F{u"Include"_s, &A::Include, &A::SetInclude, u"Include"_s},
        F{u"Income"_s, &A::Income, &A::SetIncome, u"Annual Income"_s, u"$,0.00"_s},
        F{u"StateTaxes"_s, &A::StateTaxes, &A::SetStateTaxes, u"State Taxes"_s, u"$,0.00"_s},
        F{u"FederalTaxes"_s, &A::FederalTaxes, &A::SetFederalTaxes, u"Federal Taxes"_s, u"$,0.00"_s},
    };
    return fields;
}

void TFederalAnnualValues::Assign(const TFederalAnnualValues& aValues)
{
    FInclude = aValues.FInclude;
    FIncome = aValues.FIncome;
    FFederalTaxes = aValues.FFederalTaxes;
    FStateTaxes = aValues.FStateTaxes;
}

void TFederalAnnualValues::SetIncome(Currency aValue)
{
    UpdateFed1040Money(FIncome, aValue, OnChanged);
}

void TFederalAnnualValues::SetStateTaxes(Currency aValue)
{
    UpdateFed1040Money(FStateTaxes, aValue, OnChanged);
}

void TFederalAnnualValues::SetFederalTaxes(Currency aValue)
{
    UpdateFed1040Money(FFederalTaxes, aValue, OnChanged);
}

QString Fed1040StatusOfW4(const QString& aW4Status)
{
    const QString status = aW4Status.trimmed();
    if (status.startsWith(u'M', Qt::CaseInsensitive))
        return u"M"_s;
    if (status.startsWith(u'H', Qt::CaseInsensitive))
        return u"H"_s;
    return u"S"_s;
}

// ------------------------------------------------------------ TFed1040Calcs

const TFields<TFed1040Calcs>& TFed1040Calcs::Fields()
{
    using F = TFieldRow<TFed1040Calcs>;
    using C = TFed1040Calcs;
    static const TFields<TFed1040Calcs> fields{
        F{u"IncludeSpousePaycheck"_s, &C::IncludeSpousePaycheck, &C::SetIncludeSpousePaycheck,
          u"Include Spouse Paycheck"_s},
        F{u"FedStatusAbbr"_s, &C::FedStatusAbbr, &C::SetFedStatusAbbr, u"Filing Status"_s},
        F{u"FedStatusName"_s, &C::FedStatusName, nullptr, u"Filing Status"_s}.NotStored(),
        F{u"UseYTD"_s, &C::UseYTD, &C::SetUseYTD, u"Use Year-to-Date Values"_s},
        F{u"QuarterlyPayments"_s, &C::QuarterlyPayments, &C::SetQuarterlyPayments, u"Estimated Tax Payments"_s,
          u"$,0.00"_s},
        F{u"TaxCreditLimited"_s, &C::TaxCreditLimited, &C::SetTaxCreditLimited, u"Nonrefundable Credits"_s,
          u"$,0.00"_s},
        F{u"TaxCreditUnLimited"_s, &C::TaxCreditUnLimited, &C::SetTaxCreditUnLimited, u"Refundable Credits"_s,
          u"$,0.00"_s},
    };
    return fields;
}

TFed1040Calcs::TFed1040Calcs(const TPaycheckCalcs& aPaychecks)
{
    auto changed = [this] { Changed(); };
    // A person's year-to-date figures are the wages paid so far in the year
    // for each of the person's paychecks but the whole-year one, which runs
    // from the year's first check; a change recalculates them.
    for (TClientSpouse cs : {csClient, csSpouse})
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            if (t != pitWholeYear && aPaychecks[cs][t] && !FYTDPaychecks[cs].contains(aPaychecks[cs][t]))
                FYTDPaychecks[cs].append(aPaychecks[cs][t]);
    auto ytdChanged = [this](TPaycheckYTDValues* aYTD) {
        for (TPaycheck* check : FYTDPaychecks[aYTD == FSpouseYTDValues.get() ? csSpouse : csClient])
            check->Invalidate();
        Changed();
    };
    FClientYTDValues = std::make_unique<TPaycheckYTDValues>(ytdChanged);
    FSpouseYTDValues = std::make_unique<TPaycheckYTDValues>(ytdChanged);
    for (TClientSpouse cs : {csClient, csSpouse})
        for (TPaycheck* check : FYTDPaychecks[cs])
            check->SetYTDValues(&YTDValues(cs));
    FAdjIncome = std::make_unique<TAdjToIncome>(changed);
    FAddIncome = std::make_unique<TFedAddIncome>(changed);
    FScheduleA = std::make_unique<TFedSchedA>(changed);
    FSpouseAnnual = std::make_unique<TFederalAnnualValues>(changed);
    FClientAnnual = std::make_unique<TFederalAnnualValues>(changed);

    auto make = [&](TPaycheckIllustrationType aIT) {
        return std::make_unique<TFed1040Return>(*this, aIT, aPaychecks[csClient][aIT], aPaychecks[csSpouse][aIT]);
    };
    FCurrent = make(pitCurrent);
    FMaximum = make(pitMaximum);
    FProposed1 = make(pitProposed1);
    FProposed2 = make(pitProposed2);
    FWholeYear = make(pitWholeYear);
    FPartialYear = make(pitPartialYear);
    FReturns = {FCurrent.get(),   FMaximum.get(),   FProposed1.get(),
                FProposed2.get(), FWholeYear.get(), FPartialYear.get()};
}

TFed1040Calcs::~TFed1040Calcs()
{
    // The paychecks outlive the figures; a link made since by another owner
    // stays.
    for (TClientSpouse cs : {csClient, csSpouse})
        for (TPaycheck* check : FYTDPaychecks[cs])
            if (check->YTDValues() == &YTDValues(cs))
                check->SetYTDValues(nullptr);
    FReturns = {};
    FPartialYear.reset();
    FWholeYear.reset();
    FProposed2.reset();
    FProposed1.reset();
    FMaximum.reset();
    FCurrent.reset();
}

TPaycheckYTDValues& TFed1040Calcs::YTDValues(TClientSpouse aIndex) const
{
    return aIndex == csSpouse ? *FSpouseYTDValues : *FClientYTDValues;
}

void TFed1040Calcs::Invalidate()
{
    for (TFed1040Return* r : FReturns)
        if (r)
            r->Invalidate();
}

void TFed1040Calcs::SetIncludeSpousePaycheck(bool aValue)
{
    if (StoreIfChanged(FIncludeSpousePaycheck, aValue))
        Invalidate();
}

void TFed1040Calcs::SetFedStatusAbbr(const QString& aValue)
{
    if (FFedStatusAbbr.compare(aValue, Qt::CaseInsensitive) == 0)
        return;
    FFedStatusAbbr = aValue;
    Invalidate();
}

QString TFed1040Calcs::FedStatusName() const
{
    TTaxTable* table = TaxTables().GetTaxTableByID(89);
    TTaxYear* year = table->Years().IsEmpty() ? nullptr : table->DefaultYear();
    if (year)
        for (const TTaxStatus* status : year->Statuses())
            if (status->StatusAbbr.compare(FFedStatusAbbr, Qt::CaseInsensitive) == 0)
                return status->StatusName;
    return u"Unassigned"_s;
}

void TFed1040Calcs::SetUseYTD(bool aValue)
{
    if (StoreIfChanged(FUseYTD, aValue))
        Invalidate();
}

bool TFed1040Calcs::ScenarioUsesYTD(TPaycheckIllustrationType aScenario) const
{
    TPaycheckIllustrationType shown = aScenario;
    if (aScenario == pitCurrent && OnGetActiveScenario)
        OnGetActiveScenario(const_cast<TFed1040Calcs*>(this), aScenario, shown);
    switch (shown)
    {
    case pitWholeYear: return false;
    case pitPartialYear: return true;
    default: return FUseYTD;
    }
}

bool TFed1040Calcs::HasYTDValues() const
{
    return FClientYTDValues->HasYTDData() || (HighCS() == csSpouse && FSpouseYTDValues->HasYTDData());
}

void TFed1040Calcs::SetMoney(Currency& aField, Currency aValue)
{
    UpdateFed1040Money(aField, aValue, [this] { Invalidate(); });
}

void TFed1040Calcs::SetQuarterlyPayments(Currency aValue)
{
    SetMoney(FQuarterlyPayments, aValue);
}

void TFed1040Calcs::SetTaxCreditLimited(Currency aValue)
{
    SetMoney(FTaxCreditLimited, aValue);
}

void TFed1040Calcs::SetTaxCreditUnLimited(Currency aValue)
{
    SetMoney(FTaxCreditUnLimited, aValue);
}
