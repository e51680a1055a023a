/*
 * Works out what a paycheck configuration menu shows and carries its choices back into the model.
 * The list builders and ConfigMenuStates read tax tables, a plan or an employer and return plain
 * values, while the Select, Set and Apply functions write to the object passed in. Those with a
 * return value report whether anything changed, so the caller can tell if there is work to follow.
 */
#include "paycalc/PayConfigMenuLogic.h"

#include "core/TypedLists.h"
#include "engine/accounts/RetireFundTypes.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/TaxTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The prompt the menu never offers.
constexpr int NonTaxableIncomeFieldID = 12;

// The active year's index; a table that has not chosen one yet takes its
// default year.
int ActiveIndex(TTaxYears& aYears)
{
    TTaxYear* active = aYears.ActiveYear();
    return active ? aYears.IndexOf(active) : -1;
}

int IndexOfID(const QList<TConfigListItem>& aItems, int aID)
{
    for (int i = 0; i < aItems.size(); ++i)
        if (aItems[i].ID == aID)
            return i;
    return -1;
}

}   // namespace

TConfigList TaxYearList(TTaxTable* aTable)
{
    TConfigList list;
    // A missing table and one without years both give the default list: no items, Selected -1 and
    // disabled.
    if (!aTable || aTable->Years().IsEmpty())
        return list;
    TTaxYears& years = aTable->Years();
    for (int i = 0; i < years.Count(); ++i)
        list.Items.append({years[i]->Description(), years[i]->TaxYearID()});
    list.Selected = ActiveIndex(years);
    list.Enabled = list.Items.size() > 1;
    return list;
}

bool SelectTaxYear(TTaxTable* aTable, int aIndex)
{
    // The null test has to come first because the later terms read the table. With three years and
    // index 2 active, 2 and 3 both return false and 0 is stored.
    if (!aTable || aIndex < 0 || aIndex >= aTable->Years().Count() || aIndex == ActiveIndex(aTable->Years()))
        return false;
    aTable->Years().SetActiveYearIdx(aIndex);
    return true;
}

TConfigList StateTableList(int aTableID)
{
    TConfigList list;
    QStringList names;
    QList<int> ids;
    TaxTables().GetTaxTableNames(true, true, names, &ids);
    // ids.value(i) yields 0 instead of reading past the end if fewer IDs than names came back.
    for (int i = 0; i < names.size(); ++i)
        list.Items.append({u"&"_s + names[i], ids.value(i)});
    // Each text starts with the same "&", so the order is that of the names; equal names keep the
    // order they were fetched in. The selection is looked up after this because sorting moves the
    // indexes.
    std::stable_sort(list.Items.begin(), list.Items.end(),
                     [](const TConfigListItem& a, const TConfigListItem& b) { return a.Text < b.Text; });
    list.Enabled = !list.Items.isEmpty();
    const int wanted = aTableID > 0 ? TaxTables().ValidTaxTableID(aTableID) : -1;
    int index = IndexOfID(list.Items, wanted);
    if (index < 0)
    {
        const auto california = std::find_if(list.Items.begin(), list.Items.end(),
                                             [](const TConfigListItem& a) { return a.Text == u"&California"_s; });
        index = california != list.Items.end() ? static_cast<int>(california - list.Items.begin()) : 0;
    }
    // With no items the fallback above leaves index at 0, which would point at nothing, so -1 is
    // stored.
    list.Selected = list.Items.isEmpty() ? -1 : index;
    return list;
}

TConfigList FundTypeList(const TERRetSysContrib& aPlan, const TIntegerList& aHiddenPlanIDs)
{
    TConfigList list;
    for (TBaseRetireFundTypeClass fund : RetireFundTypeClasses())
        if (!fund->Custom() && fund->AllowedAsERAct() && !aHiddenPlanIDs.ValueExists(fund->ID()))
            list.Items.append({fund->FundName(), fund->ID()});
    // The match is by name, not ID. If two entries share the name the last one wins, and a name
    // that is not listed leaves Selected at -1.
    const QString current = aPlan.FundName();
    for (int i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].Text == current)
            list.Selected = i;
    list.Enabled = !list.Items.isEmpty();
    return list;
}

QList<TEmployerPromptItem> EmployerPromptItems(const TEmployer& aEmployer)
{
    const TERHiddenFields& hidden = aEmployer.HiddenFields();
    QList<TEmployerPromptItem> items;
    for (const TERHiddenField& field : ERHiddenFieldTable())
    {
        if (field.ID == NonTaxableIncomeFieldID)
            continue;
        TEmployerPromptItem item;
        item.FieldID = field.ID;
        item.Caption = hidden.GetMenuText(QString::fromUtf16(field.MenuName));
        item.Enabled = hidden.GetAllowField(field.ID);
        item.Down = item.Enabled && !hidden.GetHidden(field.ID);
        items.append(item);
    }
    // A dependent prompt is offered only while the prompt it depends on shows.
    for (TEmployerPromptItem& item : items)
    {
        // This needs a second pass because a parent may stand later in the table than its
        // dependent. Down is left as it is, so the outcome does not hinge on the order of the
        // items.
        const int parent = GetHiddenFieldDependentID(item.FieldID);
        if (parent <= 0)
            continue;
        for (const TEmployerPromptItem& p : items)
            if (p.FieldID == parent && !p.Down)
                item.Enabled = false;
    }
    return items;
}

void SetEmployerPromptShown(TEmployer& aEmployer, int aFieldID, bool aShown)
{
    aEmployer.HiddenFields().SetHidden(aFieldID, !aShown);
}

TConfigMenuStates ConfigMenuStates(const TEmployer* aEmployer, bool aOverrideDown)
{
    TConfigMenuStates s;
    s.PayCountEnabled = aOverrideDown;
    if (!aEmployer)
        return s;
    const TERHiddenFields& h = aEmployer->HiddenFields();
    s.SecondaryFundTypeEnabled = !h.Hide457();
    s.StateTablesEnabled = !h.HideStateTaxes();
    s.FICAEnabled = !h.HideFICA();
    return s;
}

QString StateWithholdingCaption(TPaycheck& aPaycheck)
{
    if (!aPaycheck.ShowStateTaxes())
        return u"State Withholding Taxes"_s;
    const int id = aPaycheck.UsedStateTaxTableID();
    const QString name = id > 0 ? TaxTables().GetTaxTableByID(id)->TableName : QString();
    return u"State Withholding Taxes: %1"_s.arg(name);
}

bool ApplyPayPerYear(TPaycheck& aPaycheck, bool aOverrideDown, std::optional<int> aPayPerYear)
{
    // Compared before the setter runs, since afterwards the old value is gone.
    bool changed = aPaycheck.OverrideERPayPerYear() != aOverrideDown;
    aPaycheck.SetOverrideERPayPerYear(aOverrideDown);
    if (aPayPerYear && *aPayPerYear != aPaycheck.PayPerYear())
    {
        changed = true;
        aPaycheck.SetPayPerYear(*aPayPerYear);
    }
    return changed;
}

TStateMethodChange SetStateMethod(TPaycheck& aPaycheck, TStateMethod aMethod, int aTableID)
{
    TStateMethodChange c;
    if (aMethod == aPaycheck.StateMethod() && (aTableID <= 0 || aTableID == aPaycheck.UsedStateTaxTableID()))
        return c;
    c.Changed = true;
    aPaycheck.SetStateMethod(aMethod);
    if (aTableID > 0)
    {
        // A custom table is stored in this paycheck; for the other methods the table is the
        // employer's. That write bypasses the paycheck, so it is invalidated by hand.
        if (aMethod == smUseCustomState)
            aPaycheck.SetStateTaxTableID(aTableID);
        else if (TEmployer* employer = aPaycheck.Employer())
        {
            employer->SetStateTaxTableID(aTableID);
            aPaycheck.Invalidate();
            c.EmployerChanged = true;
        }
    }
    return c;
}
