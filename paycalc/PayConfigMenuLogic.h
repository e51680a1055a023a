#pragma once
// The decisions of the Paycheck calculator's configuration menu, without
// widgets: the withholding years of a table, the state table lists, the
// fund types an employer plan may take, the employer prompts the menu
// offers, which items are enabled, the state withholding caption, the pay
// count override and the change of the state method. The window fills its
// menu from these answers and does what they say changed (saving the
// employer file, recalculating, marking the client's data changed).
//
// QtCore only.
#include "paycheck/Paycheck.h"

#include <QList>
#include <QString>
#include <optional>

class TEmployer;
class TIntegerList;
class TERRetSysContrib;
class TTaxTable;

// One entry of a menu list: its text and the ID it stands for.
struct TConfigListItem
{
    QString Text;
    int ID = 0;
    bool operator==(const TConfigListItem&) const = default;
};
struct TConfigList
{
    QList<TConfigListItem> Items;
    // -1 for none.
    int Selected = -1;
    bool Enabled = false;
};

// The table's years in its order with the active one selected; enabled
// only with more than one year; empty for a table without years.
TConfigList TaxYearList(TTaxTable* aTable);
// Makes year aIndex the table's active one; false when it already is (or
// there is no such year), which changes nothing.
bool SelectTaxYear(TTaxTable* aTable, int aIndex);

// The visible state tables, each name led by "&", sorted by that text; the
// table shown is aTableID's (or its redirect's when hidden), else
// "California", else the first.
TConfigList StateTableList(int aTableID);

// The fund types an employer plan may take: not the custom one, allowed
// as an employer account and not hidden by the qualified-plan settings;
// the plan's current fund name selected.
TConfigList FundTypeList(const TERRetSysContrib& aPlan, const TIntegerList& aHiddenPlanIDs);

// The "Visible Employer Prompts" items: every hidden-field entry but
// "Non-Taxable Income", in the table's order.
struct TEmployerPromptItem
{
    int FieldID = 0;
    QString Caption;
    bool Enabled = false;
    // Shown (not hidden by the employer file).
    bool Down = false;
};
QList<TEmployerPromptItem> EmployerPromptItems(const TEmployer& aEmployer);
// A clicked item into the employer's hidden-field list (down: shown).
void SetEmployerPromptShown(TEmployer& aEmployer, int aFieldID, bool aShown);

struct TConfigMenuStates
{
    bool SecondaryFundTypeEnabled = false;
    bool StateTablesEnabled = false;
    bool FICAEnabled = false;
    bool PayCountEnabled = false;
};
TConfigMenuStates ConfigMenuStates(const TEmployer* aEmployer, bool aOverrideDown);
// "State Withholding Taxes", with ": " and the used state table's name
// while state taxes show.
QString StateWithholdingCaption(TPaycheck& aPaycheck);

// The override box and the pay count into the paycheck; true when either
// changed.
bool ApplyPayPerYear(TPaycheck& aPaycheck, bool aOverrideDown, std::optional<int> aPayPerYear);

// The state method (and, with aTableID above 0, its table) of the paycheck.
// Nothing changes when the method is the paycheck's and no table is given
// or it is the one used.
struct TStateMethodChange
{
    bool Changed = false;
    // The employer's state table changed: the employer file is saved and
    // every client of the employer follows.
    bool EmployerChanged = false;
};
TStateMethodChange SetStateMethod(TPaycheck& aPaycheck, TStateMethod aMethod, int aTableID);
