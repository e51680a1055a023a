/*
 * Works out an employer's local taxes for one paycheck and keeps the values the user enters for
 * them. Calculate() walks the employer's tax definitions and the paycheck's entries side by side,
 * pairing them by index, and writes tax and bracket straight into the entries. Reading Tax(),
 * Bracket() or a total first runs the FOnCheckCalcs handler, while SetActive() and SetValue()
 * report a real change through FOnChanged. Taxes that count as state tax leave the list through
 * the returned share. Loading and saving match by tax name and need FEmployer, which
 * RebuildFromEmployer() or Calculate() sets.
 */
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/PaycheckHelpers.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/rules/CentRounding.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/TaxedPaycheck.h"

using namespace Qt::StringLiterals;

namespace {
// The tables whose brackets and scripts give the Yonkers and New York City
// amounts.
constexpr int NYCResidentTableID = 83;
constexpr int YonkersNonresidentTableID = 84;
constexpr int YonkersResidentTableID = 86;

Currency RoundToDollars(Currency aValue)
{
    // Dividing the raw amount by Scale gives dollars, and multiplying the rounded result returns
    // to raw units. A half goes to the even dollar: $12.50 gives $12, $13.50 gives $14.
    return Currency::FromRaw(RoundHalfEven(static_cast<long double>(aValue.Raw()) / Currency::Scale) * Currency::Scale);
}
}   // namespace

// ------------------------------------------------------------------ one tax

TPaycheckLocalTax::TPaycheckLocalTax(TPaycheckHandler aOnCheckCalcs, TPaycheckHandler aOnChanged, const QString& aName)
    : FOnCheckCalcs(std::move(aOnCheckCalcs)), FOnChanged(std::move(aOnChanged)), FTaxName(aName)
{}

const TFields<TPaycheckLocalTax>& TPaycheckLocalTax::Fields()
{
    using F = TFieldRow<TPaycheckLocalTax>;
    using L = TPaycheckLocalTax;
    // Rows with nullptr in the setter's place can only be read. Reading Tax or Bracket through the
    // table runs the calculation handler as a direct call does.
    static const TFields<TPaycheckLocalTax> fields{
        F{u"TaxName"_s, &L::TaxName, nullptr, u"Local Tax"_s},
        F{u"Active"_s, &L::Active, &L::SetActive, u"Active"_s},
        F{u"Value"_s, &L::Value, &L::SetValue, u"Value"_s, u"0.####"_s},
        F{u"Tax"_s, &L::Tax, nullptr, u"Tax"_s, u"$,0.00"_s},
        F{u"Bracket"_s, &L::Bracket, nullptr, u"Bracket"_s, u"0.####"_s},
    };
    return fields;
}

// Copies what was entered, not what was calculated: FTax, FBracket and both handlers stay as they
// are. FOnChanged is not fired.
void TPaycheckLocalTax::Assign(const TPaycheckLocalTax& aLocalTax)
{
    FTaxName = aLocalTax.FTaxName;
    FActive = aLocalTax.FActive;
    FValue = aLocalTax.FValue;
}

void TPaycheckLocalTax::ClearTaxation()
{
    FTax = Currency();
    FBracket = 0;
}

void TPaycheckLocalTax::SetActive(bool aValue)
{
    if (FActive == aValue)
        return;
    FActive = aValue;
    if (FOnChanged)
        FOnChanged();
}

void TPaycheckLocalTax::SetValue(double aValue)
{
    // An unchanged value fires nothing, so writing the same number back does not report a change.
    if (!DoubleValuesDiffer(FValue, aValue))
        return;
    FValue = aValue;
    if (FOnChanged)
        FOnChanged();
}

Currency TPaycheckLocalTax::Tax() const
{
    // The handler may refill FTax, so it has to run before the return. Code inside the calculation
    // uses the fields directly instead of calling this.
    if (FOnCheckCalcs)
        FOnCheckCalcs();
    return FTax;
}

double TPaycheckLocalTax::Bracket() const
{
    if (FOnCheckCalcs)
        FOnCheckCalcs();
    return FBracket;
}

// ---------------------------------------------------------------- the list

TPaycheckLocalTaxes::TPaycheckLocalTaxes(TPaycheck* aPaycheck, TPaycheckHandler aOnCheckCalcs,
                                         TPaycheckHandler aOnChanged)
    : FPaycheck(aPaycheck), FOnCheckCalcs(std::move(aOnCheckCalcs)), FOnChanged(std::move(aOnChanged))
{}

TPaycheckLocalTax* TPaycheckLocalTaxes::Add(const QString& aName)
{
    // The entry gets the list's own handlers, so a change to it or a read of its tax goes to the
    // same place as for the list.
    auto* tax = new TPaycheckLocalTax(FOnCheckCalcs, FOnChanged, aName);
    Add(tax);
    return tax;
}

void TPaycheckLocalTaxes::ClearTaxation()
{
    for (TPaycheckLocalTax* tax : *this)
        tax->ClearTaxation();
}

void TPaycheckLocalTaxes::Assign(const TPaycheckLocalTaxes& aLocalTaxes)
{
    // Without this check Clear() would empty the source before it is copied.
    if (&aLocalTaxes == this)
        return;
    Clear();
    for (const TPaycheckLocalTax* source : aLocalTaxes)
        Add(source->TaxName())->Assign(*source);
}

void TPaycheckLocalTaxes::AssignTaxValues(const TPaycheckLocalTaxes& aLocalTaxes)
{
    // Pairs entries by position, not by name, and leaves those beyond the shorter list alone.
    // FValue is written directly, so no change is reported.
    const int count = std::min(Count(), aLocalTaxes.Count());
    for (int i = 0; i < count; ++i)
        Items(i)->FValue = aLocalTaxes[i]->FValue;
}

TPaycheckLocalTax* TPaycheckLocalTaxes::GetByName(const QString& aName) const
{
    for (TPaycheckLocalTax* tax : *this)
        if (SameText(tax->TaxName(), aName))
            return tax;
    return nullptr;
}

Currency TPaycheckLocalTaxes::GetValueByName(const QString& aName) const
{
    const TPaycheckLocalTax* tax = GetByName(aName);
    // An unknown name gives zero, the same as a tax whose value is zero.
    return tax ? Currency(tax->Value()) : Currency();
}

Currency TPaycheckLocalTaxes::TaxTotal() const
{
    // One call brings all entries up to date, so the loop can read FTax without running the
    // handler per tax.
    if (FOnCheckCalcs)
        FOnCheckCalcs();
    Currency total;
    for (const TPaycheckLocalTax* tax : *this)
        total += tax->FTax;
    return total;
}

double TPaycheckLocalTaxes::BracketTotal() const
{
    if (FOnCheckCalcs)
        FOnCheckCalcs();
    double total = 0;
    // Each bracket passes through Currency first, so the sum is made of values already cut to its
    // precision.
    for (const TPaycheckLocalTax* tax : *this)
        total += Currency(tax->FBracket).ToDouble();
    return total;
}

void TPaycheckLocalTaxes::LoadFromINIFile(const TCustomIniFile& aIF)
{
    if (!FEmployer)
        return;
    for (const TEmployerLocalTax* employerTax : FEmployer->LocalTaxes())
    {
        if (!employerTax->PromptUser())
            continue;
        // The employer's value is the default when the file has no entry. SetValue() reports a
        // change only if the number differs.
        if (TPaycheckLocalTax* tax = GetByName(employerTax->TaxName()))
            tax->SetValue(aIF.ReadFloat(LocalTaxSection(), employerTax->TaxName(), employerTax->Value()));
    }
}

void TPaycheckLocalTaxes::SaveToINIFile(TCustomIniFile& aIF) const
{
    if (!FEmployer)
        return;
    for (const TEmployerLocalTax* employerTax : FEmployer->LocalTaxes())
    {
        if (!employerTax->PromptUser())
            continue;
        if (const TPaycheckLocalTax* tax = GetByName(employerTax->TaxName()))
            aIF.WriteFloat(LocalTaxSection(), employerTax->TaxName(), tax->Value());
    }
}

QString TPaycheckLocalTaxes::GetDescription(bool aShowPennies) const
{
    QStringList pieces;
    for (const TPaycheckLocalTax* tax : *this)
    {
        if (!tax->Active())
            continue;
        // Tax() brings the amount up to date; zero and negative amounts are then left out of the
        // text.
        const Currency amount = tax->Tax();
        if (amount > Currency())
            pieces << u"%1 of %2"_s.arg(tax->TaxName(), FormatCurrencyText(amount.ToDouble(), aShowPennies ? 2 : 0));
    }
    if (pieces.size() <= 1)
        return pieces.isEmpty() ? QString() : pieces.first();
    // One piece is returned bare, two give "A and B." and three give "A; B; and C."
    const QString separator = pieces.size() == 2 ? u" "_s : u"; "_s;
    QString text;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        text += pieces[i] + separator;
    return text + u"and "_s + pieces.last() + u'.';
}

void TPaycheckLocalTaxes::RebuildFromEmployer(const TEmployer* aEmployer)
{
    // Drops the old entries along with any values typed into them, then starts again from the
    // employer's values.
    Clear();
    FEmployer = aEmployer;
    if (!aEmployer)
        return;
    for (const TEmployerLocalTax* employerTax : aEmployer->LocalTaxes())
        Add(employerTax->TaxName())->FValue = employerTax->Value();
}

TPaycheckLocalTaxStateShare TPaycheckLocalTaxes::Calculate(const TEmployer* aEmployer,
                                                           const TPaycheckLocalTaxInputs& aIn)
{
    TPaycheckLocalTaxStateShare share;
    if (!aEmployer)
    {
        FEmployer = nullptr;
        Clear();
        return share;
    }
    FEmployer = aEmployer;
    // Clearing comes before the HideLocalTaxes test, so hidden taxes read as zero and not as the
    // last result.
    ClearTaxation();
    if (aIn.HideLocalTaxes)
        return share;
    const TEmployerLocalTaxes& employerTaxes = aEmployer->LocalTaxes();
    // The loop below indexes both lists with the same i, so their counts must agree. With equal
    // counts the entries and their typed values are kept.
    if (Count() != employerTaxes.Count())
        RebuildFromEmployer(aEmployer);

    Currency base;
    if (employerTaxes.Count() > 0)
    {
        base = aIn.Income;
        if (aIn.AddIncomeSubjectToTaxes)
            base += aIn.AddIncome;
        base -= aIn.SummerPaySetAside;
    }

    for (int i = 0; i < Count(); ++i)
    {
        const TEmployerLocalTax* e = employerTaxes[i];
        TPaycheckLocalTax* p = Items(i);
        if (e->TaxMethod() == ltmNone || !p->Active())
        {
            p->FTax = Currency();
            continue;
        }
        // A prompted tax uses the paycheck's value, any other the employer's current one, even if
        // the entry still holds an older copy.
        const double v = Currency(e->PromptUser() ? p->Value() : e->Value()).ToDouble();
        switch (e->TaxMethod())
        {
        // A flat amount ignores income and deductions, and its bracket stays zero.
        case ltmDollar:
            p->FTax = Currency(v);
            if (e->RoundValue())
                p->FTax = RoundToDollars(p->FTax);
            break;
        case ltmPercentOfStateTaxable:
            p->FTax = PercentOf(aIn.StateTaxableIncome, v);
            p->FBracket = v;
            break;
        default: {
            Currency taxable = base;
            if (e->After125())
                taxable -= aIn.Sec125;
            if (e->AfterTSA())
                taxable -= aIn.TSADollar;
            taxable -= aIn.OtherPreTaxDeduct;
            if (e->After457())
                taxable -= aIn.Four57Dollar;
            if (e->AfterPension())
                taxable -= aIn.PensionDollar;
            // Additional income outside the normal base is taxed at its own rate: $1,000 at 2
            // percent adds $20. When it is subject to taxes it is already in base, so nothing is
            // added here.
            const Currency supplemental = !aIn.AddIncomeSubjectToTaxes && aIn.AddIncome > Currency()
                                              ? PercentOf(aIn.AddIncome, aIn.AddIncomeLocalTaxRate)
                                              : Currency();
            switch (e->TaxMethod())
            {
            case ltmPercentOfGross:
                p->FTax = PercentOf(taxable, v);
                p->FBracket = v;
                break;
            case ltmPercentOfState:
                p->FTax = PercentOf(aIn.StateTax, v);
                // A share of a tax has the same share of its bracket: 10 percent of a 5 percent
                // bracket gives 0.5.
                p->FBracket = RoundMoney(aIn.StateTaxBracket * v / 100);
                break;
            case ltmPercentOfFed:
                p->FTax = PercentOf(aIn.FedTax, v);
                p->FBracket = RoundMoney(aIn.FedTaxBracket * v / 100);
                break;
            case ltmYonkersRes:
            case ltmYonkersNonres:
            case ltmNYCRes: {
                const int n = aIn.TaxableCheckCount;
                // This break leaves only the inner switch, so supplemental is still added below.
                if (!aIn.LocalTaxedPaycheck || n <= 0)
                    break;   // no checks to spread a year's tax over: none
                const int tableID = e->TaxMethod() == ltmYonkersRes      ? YonkersResidentTableID
                                    : e->TaxMethod() == ltmYonkersNonres ? YonkersNonresidentTableID
                                                                         : NYCResidentTableID;
                TTaxedPaycheck& local = *aIn.LocalTaxedPaycheck;
                // The tables work on a year: $2,000 over 26 checks is looked up as $52,000, and a
                // yearly tax of $1,300 comes back as $50 a check. The values and the year must be
                // set before TaxDue() is read, and the results taken before the next table tax
                // reuses the object.
                local.SetValues(tableID, taxable * n, aIn.StateStatus, aIn.FedUsePre2020W4, aIn.FedMultipleJobs,
                                Currency(), Currency(), aIn.FICAMedicare, aIn.StateAllow, 0, n, nullptr);
                local.SetCalendarYear(aIn.PayYear);
                p->FTax = CentRounding::RoundToCents(local.TaxDue().ToExtended() / n);
                p->FBracket = local.TaxBracket();
                break;
            }
            default: break;
            }
            p->FTax += supplemental;
            // Rounds after supplemental is added: $12.30 plus $20.40 gives $33, where rounding
            // each part would give $32.
            if (e->RoundValue())
                p->FTax = RoundToDollars(p->FTax);
            break;
        }
        }
        if (e->IncludeInStateTax())
        {
            // Counted once, as state tax.
            share.StateTax += p->FTax;
            share.StateTaxBracket += p->FBracket;
            // With the entry zeroed, TaxTotal() and GetDescription() leave this tax out, and the
            // caller finds it only in the share.
            p->ClearTaxation();
        }
    }
    return share;
}
