/*
 * Builds the rows of the benefit options grid from a defined-benefit account and writes the grid's
 * edits back to that account. UpdateData fills the rows by electing the visible options one after
 * another, and GetValue then reads them by position. The rows are a snapshot: SetValue changes the
 * account's option objects, not the rows, so UpdateData must run again before an edit shows.
 * Listeners learn of rebuilds and edits through the callbacks. The functions at the end serve the
 * choice of the final average salary method.
 */
#include "gap/DBCalcOverviewClass.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"

#include <QScopeGuard>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A percent of 50 reads "50.0000%" and 0 reads "0.0000%"; a stored -1 shows the plan's popup text.
QString PercentText(double aPercent, const QString& aPopupText)
{
    return aPercent >= 0 ? QString::asprintf("%.4f%%", aPercent) : aPopupText;
}

}   // namespace

QString TDBAccountGridOption::ClientPercentStr() const
{
    return PercentText(ClientPercent, PopupText);
}

QString TDBAccountGridOption::SpousePercentStr() const
{
    return PercentText(SpousePercent, PopupText);
}

// Each row is allocated on its own, so the returned reference stays valid while more rows are
// added, until Clear.
TDBAccountGridOption& TDBAccountGridOptionList::Add()
{
    FItems.push_back(std::make_unique<TDBAccountGridOption>());
    return *FItems.back();
}

TDBAccountGridOption* TDBAccountGridOptionList::GetOptionByID(int aID) const
{
    for (const auto& item : FItems)
        if (item->ID == aID)
            return item.get();
    return nullptr;
}

TDBOptionData::TDBOptionData(TRetireCalcs* aRetireCalcs) : FRetireCalcs(aRetireCalcs) {}

// Only signals the change. The rows of the former account stay in place until UpdateData runs.
void TDBOptionData::SetDBAct(TDBAccount* aValue)
{
    if (aValue == FDBAct)
        return;
    FDBAct = aValue;
    DataChanged();
}

void TDBOptionData::DataChanged()
{
    if (OnDataChanged)
        OnDataChanged();
}

// Clears the rows, notes the elected option, then elects and measures each visible option. Without
// an account or plan the grid ends up empty, and listeners are still told.
void TDBOptionData::UpdateData()
{
    FGridData.Clear();
    if (!FDBAct || !FDBAct->HasDBPlan())
    {
        DataChanged();
        return;
    }
    TDBAccount& act = *FDBAct;
    // The savings call takes its delay in years: 18 months become 1.5.
    const double years = FMonthsToWait / 12.0;
    const TClientSpouse cs = act.Person()->ClientSpouse();
    // Noted before the loop, since the account's active option changes with every row.
    TDBActBaseOption* const active = act.ActiveOption();
    const int activeIdx = act.ActiveOptionIdx();
    TRetireSavingValues* values = FRetireCalcs ? &FRetireCalcs->RetireValues() : nullptr;
    // Each option is elected in turn below: the one elected before comes
    // back however the loop ends.
    const auto restore = qScopeGuard([&] {
        // The order matters: the election comes back first, then results worked out for the last
        // option are dropped and the savings asked for anew, and only then do listeners hear of
        // it. This runs in the guard's destructor, which is noexcept, so an exception escaping
        // from here, a listener's included, ends the program.
        act.SetActiveOptionIdx(activeIdx);
        if (values)
        {
            values->Invalidate();
            values->SavingsNeededPreTax();
        }
        DataChanged();
    });

    TDBActBaseOption* primary = act.PrimaryOption();
    const Currency primaryValue = primary ? primary->MonthlyValue() : Currency();
    const TDateTime lifeDate = act.Person()->RetireLifeExpectDate();
    const QString popup = act.DBPlan().Options().PopupText();
    // The lifetime cost needs the primary's total first. A row reached before the primary's, or
    // with the primary not visible, keeps a cost of 0.
    Currency primaryLifetime;
    bool havePrimaryLifetime = false;
    TDBActBaseOptions& options = act.Options();
    for (int i = 0; i < options.Count(); ++i)
    {
        TDBActBaseOption* option = options.Items(i);
        // With hidden options skipped, a row's index equals its position among the visible
        // options, which SetValue relies on when it elects by row.
        if (!option->Visible())
            continue;
        TDBAccountGridOption& row = FGridData.Add();
        // Elected before the two savings reads, so that both figures belong to this row's option.
        // Without an engine they stay 0.
        act.SetActiveOption(option);
        if (values)
        {
            row.SavingsToday = values->GetMonthlySavingsNeeded(cs, 0).ToDouble();
            row.SavingsInMonths = values->GetMonthlySavingsNeeded(cs, years).ToDouble();
        }
        row.ID = option->OptionID();
        row.ClientSpouse = cs;
        row.IsPrimary = option->IsPrimary();
        // Compared with the option noted before the loop; asking the account now would mark every
        // row as selected.
        row.Selected = option == active;
        row.Name = option->Name();
        row.ShortName = option->ShortName();
        row.Description = option->DescriptionTxt();
        row.PopupText = popup;
        row.BothIncome = option->MonthlyValue();
        // The primary is the base of the comparison, so it is set to 100 outright.
        row.BothPercent = row.IsPrimary ? 100.0 : option->PercentOfPrimary();
        row.ClientIncome = option->ClientValue();
        row.ClientPercent = row.IsPrimary ? 100.0 : option->ClientPercent();
        row.SpouseIncome = option->SpouseValue();
        row.SpousePercent = option->SpousePercent();
        // The custom flags come from the alternative plan option; the primary, or an option
        // without one, keeps both false.
        if (!row.IsPrimary)
            if (TDBPlanOption* plan = option->AltPlanOption())
            {
                row.SpouseCustomPercent = plan->EditSpousePercent;
                row.SpouseCustomDollar = plan->EditSpouseDollar;
            }
        // What electing this option gives up each month: a primary of 2000 against 1800 costs 200.
        // An option that pays more gives a negative cost.
        row.InitialCost = (primaryValue - row.BothIncome).ToDouble();
        // Both totals run to the same life expectancy date, so their difference comes from the
        // options alone.
        const Currency lifetime = act.GetClientIncomeThroughDate(option, lifeDate);
        if (row.IsPrimary)
        {
            primaryLifetime = lifetime;
            havePrimaryLifetime = true;
        }
        else if (havePrimaryLifetime)
            row.LifetimeCost = (primaryLifetime - lifetime).ToDouble();
    }
}

QVariant TDBOptionData::GetValue(int aRecord, int aItem) const
{
    if (aRecord < 0 || aRecord >= RecordCount())
        return {};
    const TDBAccountGridOption& r = FGridData.Items(aRecord);
    switch (aItem)
    {
    case dbogiOptionID: return r.ID;
    case dbogiIsPrimary: return r.IsPrimary;
    case dbogiSelected: return r.Selected;
    case dbogiName: return r.Name;
    case dbogiShortName: return r.ShortName;
    case dbogiSavingsToday: return r.SavingsToday;
    case dbogiSavingsPreTax: return r.SavingsPreTax;
    case dbogiSavingsAfterTax: return r.SavingsAfterTax;
    case dbogiSavingsInMonths: return r.SavingsInMonths;
    case dbogiSavingsInMonthsPreTax: return r.SavingsInMonthsPreTax;
    case dbogiSavingsInMonthsAfterTax: return r.SavingsInMonthsAfterTax;
    case dbogiBothIncome: return r.BothIncome.ToDouble();
    // Rounded to four decimals, so 66.666667 reads 66.6667. The client's and spouse's percents go
    // out as text instead, because they may be the popup text.
    case dbogiBothPercent: return std::round(r.BothPercent * 10000.0) / 10000.0;
    case dbogiInitialCost: return r.InitialCost;
    case dbogiLifetimeCost: return r.LifetimeCost;
    case dbogiClientIncome: return r.ClientIncome.ToDouble();
    case dbogiClientPercent: return r.ClientPercentStr();
    case dbogiSpouseIncome: return r.SpouseIncome.ToDouble();
    case dbogiSpousePercent: return r.SpousePercentStr();
    case dbogiSpouseCustomPercent: return r.SpouseCustomPercent;
    case dbogiSpouseCustomDollar: return r.SpouseCustomDollar;
    default: return {};
    }
}

// Needs an account with a plan; SetValue checks the account before it calls.
double TDBOptionData::PercentFromValue(const QVariant& aValue) const
{
    const QString popup = FDBAct->DBPlan().Options().PopupText();
    const QString text = aValue.toString().trimmed();
    // Only a string can stand for the popup; a number never matches, whatever the plan's text is.
    if (aValue.typeId() == QMetaType::QString && text.compare(popup, Qt::CaseInsensitive) == 0)
        return -1;
    QString number = text;
    // Dropping the sign lets the grid's own text be read back: "50.0000%" gives 50. The decimal
    // mark is a point, whatever the locale.
    number.remove(u'%');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text that is no number goes through QVariant's own conversion, which yields 0 for it.
    return ok ? value : aValue.toDouble();
}

void TDBOptionData::SetValue(int aRecord, int aItem, const QVariant& aValue)
{
    if (!FDBAct || aRecord < 0 || aRecord >= RecordCount())
        return;
    const TDBAccountGridOption& row = FGridData.Items(aRecord);
    // Looked up by identifier, because the rows are a snapshot and the option may have gone from
    // the account since.
    TDBActBaseOption* o = FDBAct->Options().ByID(row.ID);
    if (!o)
        throw Exception(u"Unable to locate option to edit: \"%1\"."_s.arg(row.Name));
    bool changed = false;
    // Handled ahead of the primary's check, so the primary can be elected although most of its
    // fields are closed to edits. The value itself is not read: writing this item elects the row.
    if (aItem == dbogiSelected)
    {
        // Election goes by position among the visible options, so the rows must still match the
        // account's.
        if (aRecord != FDBAct->ActiveOptionVisibleIdx())
        {
            FDBAct->SetActiveOptionVisibleIdx(aRecord);
            changed = true;
        }
    }
    else if (o->IsPrimary())
    {
        if (aItem != dbogiBothIncome)
            throw Exception(u"Data access to Primary Option field not allowed. Unable to set value."_s);
        const Currency v(aValue.toDouble());
        // Writing back the amount already stored counts as no edit and sets off no callbacks.
        if (CurrencyValuesDiffer(v, o->MonthlyValue()))
        {
            o->SetMonthlyValue(v);
            changed = true;
        }
    }
    else
    {
        QString error;
        switch (aItem)
        {
        case dbogiBothIncome:
            if (const Currency v(aValue.toDouble()); CurrencyValuesDiffer(v, o->MonthlyValue()))
            {
                o->SetMonthlyValue(v);
                changed = true;
            }
            break;
        case dbogiBothPercent:
            // Against a stored 50, an entry of 50.005 is ignored and 50.02 is taken.
            if (const double v = aValue.toDouble(); std::abs(v - o->PercentOfPrimary()) > 0.01)
            {
                o->SetPercentOfPrimary(v);
                changed = true;
            }
            break;
        case dbogiClientIncome:
            if (const Currency v(aValue.toDouble()); CurrencyValuesDiffer(v, o->ClientValue()))
            {
                o->SetClientValue(v);
                changed = true;
            }
            break;
        case dbogiClientPercent:
            // Popup text arrives as -1, far enough from any percent of 0 or more to be stored as a
            // change.
            if (const double x = PercentFromValue(aValue); std::abs(x - o->ClientPercent()) > 0.01)
            {
                o->SetClientPercent(x);
                changed = true;
            }
            break;
        case dbogiSpouseIncome:
            if (const Currency v(aValue.toDouble()); CurrencyValuesDiffer(v, o->SpouseValue()))
            {
                // The setter reports a refusal through error. The edit is marked as changed before
                // that is looked at, so the callbacks below follow either way.
                o->SetSpouseDollar(v, error);
                changed = true;
                if (!error.isEmpty() && OnError)
                    OnError(u"Error Setting Spouse Income"_s, error);
            }
            break;
        case dbogiSpousePercent:
            // A finer tolerance than the client's, yet the four-decimal text still passes as
            // unchanged: 66.66666667 comes back as 66.6667, about 0.00003 away.
            if (const double x = PercentFromValue(aValue); DoubleValuesDiffer(x, o->SpousePercent()))
            {
                o->SetSpousePercent(x, error);
                changed = true;
                if (!error.isEmpty() && OnError)
                    OnError(u"Error Setting Spouse Percent"_s, error);
            }
            break;
        // Other items of a row that is not the primary's are ignored without an error, whereas the
        // primary's raise one.
        default: break;
        }
    }
    if (!changed)
        return;
    // At this point the account holds the new value and the rows still the old one.
    DataChanged();
    if (OnEditedData)
        OnEditedData();
}

bool DBApplyFASMethod(TDBAccount& aAct, TDBFASMethod aMethod, double aManualAmount)
{
    // Compared before the setter runs; afterwards the two methods would match and no change would
    // be seen.
    bool changed = aMethod != aAct.FASMethod();
    aAct.SetFASMethod(aMethod);
    // With another method the typed amount is ignored and the stored manual amount stays as it
    // was.
    if (aMethod == fasmManual)
    {
        if (!changed)
            changed = aManualAmount != aAct.FASManual().ToDouble();
        aAct.SetFASManual(Currency(aManualAmount));
    }
    return changed;
}

namespace {

// The plan's own wording wins; an account without a plan, or a plan with an empty term, gets the
// general one.
QString FASTerm(const TDBAccount& aAct)
{
    const TDBPlan* plan = aAct.DBPlanOrNull();
    const QString term = plan ? plan->Terms().Term(dbptFAS) : QString();
    return term.isEmpty() ? u"Final Average Salary"_s : term;
}

}   // namespace

// With the general term this reads "Final Average Salary Calculation Method".
QString DBFASMethodCaption(const TDBAccount& aAct)
{
    return FASTerm(aAct) + u" Calculation Method"_s;
}

QString DBFASMethodDescription(const TDBAccount& aAct)
{
    return u"There are a few methods for estimating a person's %1. Select the preferred method from the options "
           u"below."_s.arg(FASTerm(aAct));
}
