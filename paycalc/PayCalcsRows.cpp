/*
 * Turns a paycheck, its employer's hidden fields and the display method into row flags and
 * captions. Each function starts from a result with nothing shown and switches on what applies, so
 * an early return means no rows. The paycheck is read and never changed. A missing employer is
 * allowed throughout, but its effect differs: the tax rows treat nothing as hidden, while the
 * state rows and local tax groups stay off.
 */
#include "paycalc/PayCalcsRows.h"

#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"

using namespace Qt::StringLiterals;

TPayTaxRows PayTaxRows(const TPaycheck& aPaycheck, TPaycheckTaxDisplayMethod aDisplay, TFICAMedicareMethod aFICA)
{
    TPayTaxRows r;
    const bool details = aDisplay == ptdmDetails;
    // The multiple jobs row, the add and deduct row and the tax buttons hang on this one flag, so
    // a paycheck on the older W-4 loses all three together.
    const bool post2019 = details && !aPaycheck.FedUsePre2020W4();
    r.ShowTotals = !details;
    r.ShowMultipleJobs = post2019;
    r.ShowFedAddDeduct = post2019;
    r.ShowFedStatus = details;
    r.ShowFedAddTax = details;
    r.ShowFedTax = details;
    if (details)
        r.FedStatusCaption = aPaycheck.FedUsePre2020W4() ? u"Federal Status/Allowances"_s : u"Federal Status"_s;
    r.ShowBracketAndTotal = details;
    r.ShowFedTaxButtons = post2019;
    const TEmployer* e = aPaycheck.Employer();
    const bool ficaHidden = e && e->HiddenFields().HideFICA();
    r.ShowFICAAndMedicare = details && !ficaHidden && aFICA == fmvOneValue;
    r.ShowFICA = details && !ficaHidden && aFICA == fmvShowSeparately;
    // With FICA hidden, Medicare gets its own row even for fmvOneValue, because the combined row
    // is off then and Medicare would otherwise vanish.
    r.ShowMedicare = details && (ficaHidden || aFICA == fmvShowSeparately);
    return r;
}

TPayStateRows PayStateRows(const TPaycheck& aPaycheck, const TTaxYear* aStateYear, TPaycheckTaxDisplayMethod aDisplay)
{
    TPayStateRows r;
    const TEmployer* e = aPaycheck.Employer();
    r.Show = aDisplay == ptdmDetails && e && !e->HiddenFields().HideStateTaxes();
    // Without a tax year Show can still be true while the status and allowance flags stay false
    // and the captions empty.
    if (!r.Show || !aStateYear)
        return r;
    r.ShowStatus = aStateYear->ShowStatusPrompt;
    r.ShowAllow = aStateYear->ShowAllowPrompt;
    r.ShowStatusAllow = r.ShowStatus || r.ShowAllow;
    r.StatusAllowCaption =
        aStateYear->StatusAllowPrompt().isEmpty() ? u"State Status/Allowances"_s : aStateYear->StatusAllowPrompt();
    r.ShowAddAllow = aStateYear->AddAllow;
    r.AddAllowCaption = aStateYear->AddAllowPrompt().isEmpty() ? u"State Additional Allowances"_s
                                                               : aStateYear->AddAllowPrompt();
    return r;
}

TPayLocalTaxRows PayLocalTaxRows(const TPaycheck& aPaycheck)
{
    TPayLocalTaxRows r;
    const TPaycheckLocalTaxes& taxes = aPaycheck.LocalTaxes();
    const int n = taxes.Count();
    if (n == 0)
        return r;
    // Counts the paycheck's taxes before the loop filters them. Two taxes, one of them included in
    // the state tax, still give the heading and an indent of 40 for the single remaining row.
    r.Heading = n >= 2;
    r.CaptionIndent = n >= 2 ? 40 : 20;
    const TEmployer* e = aPaycheck.Employer();
    for (int i = 0; i < n; ++i)
    {
        // A tax the state tax takes in has no row of its own.
        const bool inState = e && i < e->LocalTaxes().Count() && e->LocalTaxes()[i]->IncludeInStateTax();
        if (inState)
            continue;
        r.Rows << i;
        r.Captions << taxes[i]->TaxName();
    }
    return r;
}

bool ShowLocalTaxGroups(const TPaycheck& aPaycheck, TPaycheckTaxDisplayMethod aDisplay)
{
    const TEmployer* e = aPaycheck.Employer();
    return aDisplay == ptdmDetails && e && !e->HiddenFields().HideLocalTaxes() && e->LocalTaxes().HasLocalTaxCalcs();
}

QString RothHeader(int aRothRows)
{
    return aRothRows < 2 ? u"Roth"_s : u"Roths"_s;
}

std::vector<bool> AlternateBands(const std::vector<bool>& aBandVisible, bool aBandEditors)
{
    std::vector<bool> banded(aBandVisible.size(), false);
    if (!aBandEditors)
        return banded;
    bool current = true;
    for (size_t i = 0; i < aBandVisible.size(); ++i)
    {
        // A hidden band takes the look of the next turn without using it up: visible, hidden,
        // visible gives true, false, false.
        banded[i] = current;
        if (aBandVisible[i])
            current = !current;
    }
    return banded;
}
