/*
 * Calculates the withholding tax of one paycheck and keeps the result together with its breakdown
 * by bracket. The setters store the inputs and mark the paycheck dirty, and the result getters go
 * through Recalc before they read. A calculation notes its starting inputs, resolves table and
 * year, then lets the year's and the status's scripts run around the bracket computation. Because
 * scripts may rewrite inputs, the values before and after are both kept: the former are put back
 * before the next change or calculation, the latter let SetValues recognise a repeated request.
 * Log lines are written during a calculation only on demand or while tracing.
 */
#include "paycheck/TaxedPaycheck.h"
#include "paycheck/PaycheckHelpers.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "paycheck/TaxTables.h"
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/StdLibraries.h"
#include "platform/trace/Trace.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

// ----------------------------------------------------- TTaxedPaycheckTier

const TFields<TTaxedPaycheckTier>& TTaxedPaycheckTier::Fields()
{
    using F = TFieldRow<TTaxedPaycheckTier>;
    using T = TTaxedPaycheckTier;
    static const TFields<TTaxedPaycheckTier> fields{
        F{u"High"_s, &T::High, nullptr, u"High"_s, u"$,0.00"_s},
        F{u"Rate"_s, &T::Rate, nullptr, u"Rate"_s},
        F{u"TotalTierTaxable"_s, &T::TotalTierTaxable, nullptr, u"Bracket Width"_s, u"$,0.00"_s},
        F{u"PercentOfIncome"_s, &T::PercentOfIncome, nullptr, u"% of Income"_s},
        F{u"PercentOfTaxation"_s, &T::PercentOfTaxation, nullptr, u"% of Taxes"_s},
        F{u"Taxed"_s, &T::Taxed, nullptr, u"Income Taxed"_s, u"$,0.00"_s},
        F{u"Taxes"_s, &T::Taxes, nullptr, u"Taxes"_s, u"$,0.00"_s},
    };
    return fields;
}

// Keeps a plain pointer to the list that holds the tier, since both percentages are worked out
// from that list's current totals. Without a list they are 0.
TTaxedPaycheckTier::TTaxedPaycheckTier(const TTaxedPaycheckTiers* aTiers, Currency aHigh, double aRate,
                                       Currency aTotalTierTaxable, Currency aTaxed, Currency aTaxes)
    : FTiers(aTiers), FHigh(aHigh), FRate(aRate), FTotalTierTaxable(aTotalTierTaxable), FTaxed(aTaxed), FTaxes(aTaxes)
{}

TTaxedPaycheckTier::~TTaxedPaycheckTier()
{
    script::ScriptObjects::Unregister(this);
}

// This tier's share of the income summed over all tiers, worked out at each call: 10,000 taxed
// here out of 40,000 gives 25. A total of zero gives 0 instead of a division by zero.
double TTaxedPaycheckTier::PercentOfIncome() const
{
    const Currency total = FTiers ? FTiers->TotalIncome() : Currency();
    return total > Currency() ? FTaxed / total * 100 : 0;
}

// The base is the sum of the tiers' taxes, not the paycheck's tax due. Credits taken off at the
// end of CalculateSteps lower the tax due but leave the tiers and these shares as they are.
double TTaxedPaycheckTier::PercentOfTaxation() const
{
    const Currency total = FTiers ? FTiers->TotalTaxation() : Currency();
    return total > Currency() ? FTaxes / total * 100 : 0;
}

// ---------------------------------------------------- TTaxedPaycheckTiers

const TFields<TTaxedPaycheckTiers>& TTaxedPaycheckTiers::Fields()
{
    using F = TFieldRow<TTaxedPaycheckTiers>;
    using T = TTaxedPaycheckTiers;
    static const TFields<TTaxedPaycheckTiers> fields{
        F{u"BracketIndex"_s, &T::BracketIndex, u"Bracket"_s},
        F{u"TotalIncome"_s, &T::TotalIncome, nullptr, u"Total Income"_s, u"$,0.00"_s},
        F{u"TotalTaxation"_s, &T::TotalTaxation, nullptr, u"Total Taxes"_s, u"$,0.00"_s},
    };
    return fields;
}

TTaxedPaycheckTiers::~TTaxedPaycheckTiers()
{
    script::ScriptObjects::Unregister(this);
}

// An index of -1, or one past the end, means no tier was chosen and gives none. Add leaves
// BracketIndex alone, so filling the list does not select a tier.
TTaxedPaycheckTier* TTaxedPaycheckTiers::TaxBracket() const
{
    return BracketIndex >= 0 && BracketIndex < Count() ? Items(BracketIndex) : nullptr;
}

// Searches from the end, so it relies on the tiers being appended from the lowest bracket up. With
// 10,000, 5,000 and 0 taxed in three tiers it returns the second; with no income taxed it returns
// none.
TTaxedPaycheckTier* TTaxedPaycheckTiers::TopIncomeBracket() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Taxed() > Currency())
            return Items(i);
    return nullptr;
}

Currency TTaxedPaycheckTiers::TotalIncome() const
{
    Currency total;
    for (const TTaxedPaycheckTier* t : *this)
        total += t->Taxed();
    return total;
}

Currency TTaxedPaycheckTiers::TotalTaxation() const
{
    Currency total;
    for (const TTaxedPaycheckTier* t : *this)
        total += t->Taxes();
    return total;
}

// The new tier is given this list as its own, which its percentages need. Tiers are therefore
// created anew for each list and not shared between lists.
int TTaxedPaycheckTiers::Add(Currency aHigh, double aRate, Currency aTotalTierTaxable, Currency aTaxed, Currency aTaxes)
{
    return TObjectList<TTaxedPaycheckTier>::Add(
        new TTaxedPaycheckTier(this, aHigh, aRate, aTotalTierTaxable, aTaxed, aTaxes));
}

int TTaxedPaycheckTiers::Add()
{
    return TObjectList<TTaxedPaycheckTier>::Add(new TTaxedPaycheckTier(this));
}

// Copies the figures into new tiers that belong to this list. The source's BracketIndex is not
// taken over, so no tier is selected afterwards.
void TTaxedPaycheckTiers::Assign(const TTaxedPaycheckTiers& aTiers)
{
    // Clearing first would empty the source as well, so assigning a list to itself keeps the tiers
    // and only resets the index, as the normal path does.
    if (&aTiers == this)
    {
        BracketIndex = -1;
        return;
    }
    Clear();
    for (const TTaxedPaycheckTier* t : aTiers)
        Add(t->High(), t->Rate(), t->TotalTierTaxable(), t->Taxed(), t->Taxes());
}

void TTaxedPaycheckTiers::Clear()
{
    TObjectList<TTaxedPaycheckTier>::Clear();
    // An index kept from the former tiers would select an unrelated one once the list is filled
    // again.
    BracketIndex = -1;
}

// --------------------------------------------------------- TTaxedPaycheck

const TFields<TTaxedPaycheck>& TTaxedPaycheck::Fields()
{
    using F = TFieldRow<TTaxedPaycheck>;
    using P = TTaxedPaycheck;
    // The rows whose getter casts const away lead to results that call Recalc, so merely reading
    // such a field can set off work that changes the paycheck.
    static const TFields<TTaxedPaycheck> fields{
        F{u"TaxTableID"_s, &P::TaxTableID, &P::SetTaxTableID, u"Tax Table"_s},
        F{u"TaxYearID"_s, &P::TaxYearID, &P::SetTaxYearID, u"Tax Year"_s},
        F{u"Income"_s, &P::Income, &P::SetIncome, u"Income"_s, u"$,0.00"_s},
        F{u"FedUsePre2020W4"_s, &P::FedUsePre2020W4, &P::SetFedUsePre2020W4, u"W-4 before 2020"_s},
        F{u"FedMultipleJobs"_s, &P::FedMultipleJobs, &P::SetFedMultipleJobs, u"Multiple Jobs"_s},
        F{u"StatusAbbr"_s, &P::StatusAbbr, &P::SetStatusAbbr, u"Status"_s},
        F{u"FedTaxes"_s, &P::FedTaxes, &P::SetFedTaxes, u"Federal Taxes"_s, u"$,0.00"_s},
        F{u"FedBracket"_s, &P::FedBracket, &P::SetFedBracket, u"Federal Bracket"_s},
        F{u"Allow"_s, &P::Allow, &P::SetAllow, u"Allowances"_s},
        F{u"AddAllow"_s, &P::AddAllow, &P::SetAddAllow, u"Additional Allowances"_s},
        F{u"FICA"_s, &P::FICA, &P::SetFICA, u"FICA"_s, u"$,0.00"_s},
        F{u"NumPay"_s, &P::NumPay, &P::SetNumPay, u"Pays per Year"_s},
        F{u"TaxDue"_s, [](const P& p) { return const_cast<P&>(p).TaxDue(); }, &P::SetTaxDue, u"Tax Due"_s, u"$,0.00"_s},
        F{u"TaxBracket"_s, [](const P& p) { return const_cast<P&>(p).TaxBracket(); }, &P::SetTaxBracket,
          u"Tax Bracket"_s},
        F{u"TaxBracketTaxes"_s, [](const P& p) { return const_cast<P&>(p).TaxBracketTaxes(); }, &P::SetTaxBracketTaxes,
          u"Bracket Taxes"_s, u"$,0.00"_s},
        F{u"TaxableIncome"_s, [](const P& p) { return const_cast<P&>(p).TaxableIncome(); }, &P::SetTaxableIncome,
          u"Taxable Income"_s, u"$,0.00"_s},
        F{u"TaxSubtract"_s, &P::TaxSubtract, &P::SetTaxSubtract, u"Tax Subtract"_s, u"$,0.00"_s},
        F{u"TaxAdd"_s, &P::TaxAdd, &P::SetTaxAdd, u"Tax Add"_s, u"$,0.00"_s},
        F{u"TaxedIncome"_s, &P::TaxedIncome, &P::SetTaxedIncome, u"Taxed Income"_s, u"$,0.00"_s},
        F{u"TableName"_s, [](const P& p) { return const_cast<P&>(p).TableName(); }, nullptr, u"Table"_s},
        F{u"ErrorMsg"_s, &P::ErrorMsg, nullptr, u"Error"_s},
        F{u"ScriptError"_s, &P::ScriptError, nullptr},
        F{u"Error"_s, &P::Error, nullptr},
        F{u"HasCalcs"_s, &P::HasCalcs, nullptr},
        F{u"ShowStatus"_s, &P::ShowStatus, nullptr},
        F{u"ShowAllow"_s, &P::ShowAllow, nullptr},
        F{u"HasAddAllow"_s, &P::HasAddAllow, nullptr},
    };
    return fields;
}

TTaxedPaycheck::TTaxedPaycheck(TTaxTables& aTaxTables)
    : FTaxTables(aTaxTables), FBrackets(std::make_unique<TTaxedPaycheckTiers>()),
      FNotations(std::make_unique<script::TStringList>()), FPrompts(std::make_unique<TCustomPromptDatas>()),
      FTableName(u"Unassigned"_s)
{
    // Also makes aTaxTables the calling thread's list, so code that asks TaxTables() finds the
    // tables this paycheck uses. That stays in force after the paycheck is gone, until
    // SetTaxTables is called again.
    SetTaxTables(&aTaxTables);
}

// The notations and prompts are freed only after this body has run, so their script handles are
// dropped while the objects still exist.
TTaxedPaycheck::~TTaxedPaycheck()
{
    script::ScriptObjects::Unregister(this);
    script::ScriptObjects::Unregister(FNotations.get());
    script::ScriptObjects::Unregister(FPrompts.get());
}

const QStringList& TTaxedPaycheck::Notations() const
{
    // Writing the lines costs more than the figures; they are written for
    // the reader who asks. A script asking in the middle of a calculation
    // gets the lines so far.
    if (FCalculated && !FNotesWritten && FCalcDepth == 0)
    {
        auto* self = const_cast<TTaxedPaycheck*>(this);
        // Unchanged since, the paycheck holds what the scripts left: the
        // calculation starts again from what it started with.
        if (!FDirty)
            self->RestoreInputs(FStartInputs);
        // This is a complete second calculation, scripts included. It sets FNotesWritten, so
        // further reads return the same lines without another run.
        self->Calculate(true);
    }
    return FNotations->Items;
}

// The values must stand in the order of TInputs. An input added here also has to go into
// RestoreInputs, otherwise a script's change to it would survive into the next calculation. The
// calendar year and the prompts are not part of the set.
TTaxedPaycheck::TInputs TTaxedPaycheck::Inputs() const
{
    return {FTaxTableID, FTaxYearID, FIncome,    FStatusAbbr, FFedUsePre2020W4, FFedMultipleJobs, FFedTaxes, FFedBracket,
            FFICA,       FAllow,     FAddAllow,  FNumPay,     FTaxSubtract,     FTaxAdd,          FTaxedIncome};
}

// Setters must call this before they store their value, because the restore would otherwise
// overwrite it. If status "M" was set and a script left "M1", a new income first brings back "M"
// and is then stored beside it.
void TTaxedPaycheck::BeginChange()
{
    // A change outside a calculation applies to what was set: the values the
    // scripts left go first (a script's change in the middle of its own
    // calculation stays).
    if (FInputsAtEnd && FCalcDepth == 0)
    {
        RestoreInputs(FStartInputs);
        FInputsAtEnd = false;
    }
    FDirty = true;
}

// Writes the fields directly, not through the setters, which would mark the paycheck dirty and
// call BeginChange again. The table and year pointers are not touched; UpdateTaxYear brings them
// in line with the restored IDs.
void TTaxedPaycheck::RestoreInputs(const TInputs& aInputs)
{
    FTaxTableID = aInputs.TaxTableID;
    FTaxYearID = aInputs.TaxYearID;
    FIncome = aInputs.Income;
    FStatusAbbr = aInputs.StatusAbbr;
    FFedUsePre2020W4 = aInputs.FedUsePre2020W4;
    FFedMultipleJobs = aInputs.FedMultipleJobs;
    FFedTaxes = aInputs.FedTaxes;
    FFedBracket = aInputs.FedBracket;
    FFICA = aInputs.FICA;
    FAllow = aInputs.Allow;
    FAddAllow = aInputs.AddAllow;
    FNumPay = aInputs.NumPay;
    FTaxSubtract = aInputs.TaxSubtract;
    FTaxAdd = aInputs.TaxAdd;
    FTaxedIncome = aInputs.TaxedIncome;
}

void TTaxedPaycheck::SetValues(int aTaxTableID, Currency aIncome, const QString& aStatusAbbr, bool aFedUsePre2020W4,
                               bool aFedMultipleJobs, Currency aFedTax, Currency aFedBracket, Currency aFICAMedicare,
                               int aAllow, int aAddAllow, int aNumPay, const TCustomPromptDatas* aPrompts)
{
    // The withholding scripts may rewrite the inputs (a status "M" read as
    // "M1"), so values the same as the last calculation's would still look
    // changed against what the script left. When they are exactly what that
    // calculation started from, it stands as it ended: the check of a
    // year's projection that repeats the one before costs no script run.
    const bool wasDirty = FDirty;
    // Has to be read before the prompts are cleared below: going from some prompts to none is a
    // change too.
    const bool hadPrompts = FPrompts->Count() > 0;
    SetTaxTableID(aTaxTableID);
    SetIncome(aIncome);
    SetStatusAbbr(aStatusAbbr);
    SetFedUsePre2020W4(aFedUsePre2020W4);
    SetFedMultipleJobs(aFedMultipleJobs);
    SetFedTaxes(aFedTax);
    SetFedBracket(aFedBracket.ToDouble());
    SetFICA(aFICAMedicare);
    SetAllow(aAllow);
    SetAddAllow(aAddAllow);
    SetNumPay(aNumPay);
    FPrompts->Clear();
    if (aPrompts)
    {
        for (const TCustomPromptData* p : *aPrompts)
            FPrompts->Add(p->PromptDef());
        bool changed = false;
        FPrompts->AssignValues(*aPrompts, changed);
        if (changed)
            FDirty = true;
    }
    else if (hadPrompts)
        FDirty = true;
    // Say the last calculation began with "M" and its script left "M1". Passing "M" again differs
    // from "M1", so the setter restores the starting inputs and sets FDirty. All inputs now equal
    // FStartInputs, so the end values return and the results stand. A paycheck that was already
    // dirty is left out, as its pending change may be one Inputs() does not cover, such as the
    // calendar year. Prompts are not compared, so having them before or now rules the shortcut
    // out, as does a failed calculation.
    if (FDirty && !wasDirty && FLastCalcCompleted && !aPrompts && !hadPrompts && Inputs() == FStartInputs)
    {
        RestoreInputs(FEndInputs);
        FInputsAtEnd = true;
        FDirty = false;
    }
}

void TTaxedPaycheck::SetTaxTableID(int aID)
{
    if (FTaxTables.ValidTaxTableID(aID) == FTaxTableID)
        return;
    BeginChange();
    FTaxTableID = aID;
    // Resolved at once because the year ID belongs to the former table. If the new table lacks it,
    // UpdateTaxYear takes that table's stored default, or the calendar year decides.
    UpdateTaxYear();
    FDirty = true;
}

void TTaxedPaycheck::SetTaxYearID(int aID)
{
    // Choosing a year by ID ends the choice by calendar year, which has to be cleared before
    // UpdateTaxYear or it would replace the ID again. The call goes on even for an unchanged ID if
    // a calendar year was in force.
    const bool hadCalendarYear = FCalendarYear != 0;
    FCalendarYear = 0;
    FYearNote.clear();
    if (aID == FTaxYearID && !hadCalendarYear)
        return;
    BeginChange();
    FTaxYearID = aID;
    UpdateTaxYear();
    FDirty = true;
}

void TTaxedPaycheck::SetCalendarYear(int aYear)
{
    if (aYear == FCalendarYear)
        return;
    BeginChange();
    FCalendarYear = aYear;
    UpdateTaxYear();
    FDirty = true;
}

void TTaxedPaycheck::SetIncome(Currency aValue)
{
    // Limited before the comparison, so a negative amount on a paycheck without income counts as
    // no change.
    if (aValue < Currency())
        aValue = Currency();
    if (CurrencyValuesSame(aValue, FIncome))
        return;
    BeginChange();
    FIncome = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetStatusAbbr(const QString& aValue)
{
    if (aValue == FStatusAbbr)
        return;
    BeginChange();
    FStatusAbbr = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetFedUsePre2020W4(bool aValue)
{
    if (aValue == FFedUsePre2020W4)
        return;
    BeginChange();
    FFedUsePre2020W4 = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetFedMultipleJobs(bool aValue)
{
    if (aValue == FFedMultipleJobs)
        return;
    BeginChange();
    FFedMultipleJobs = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetFedTaxes(Currency aValue)
{
    if (CurrencyValuesSame(aValue, FFedTaxes))
        return;
    BeginChange();
    FFedTaxes = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetFedBracket(double aValue)
{
    // A difference of up to 0.01 is not a change: with 22 stored, 22.005 is ignored and 22.5 is
    // taken.
    if (std::abs(aValue - FFedBracket) <= 0.01)
        return;
    BeginChange();
    FFedBracket = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetFICA(Currency aValue)
{
    if (CurrencyValuesSame(aValue, FFICA))
        return;
    BeginChange();
    FFICA = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetAllow(int aValue)
{
    if (aValue == FAllow)
        return;
    BeginChange();
    FAllow = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetAddAllow(int aValue)
{
    if (aValue == FAddAllow)
        return;
    BeginChange();
    FAddAllow = aValue;
    FDirty = true;
}

void TTaxedPaycheck::SetNumPay(int aValue)
{
    if (aValue == FNumPay)
        return;
    BeginChange();
    FNumPay = aValue;
    FDirty = true;
}

Currency TTaxedPaycheck::TaxDue()
{
    Recalc();
    return FTaxDue;
}

// Open only while a calculation runs, to its steps and to the scripts. A negative amount becomes
// zero. Both forms are kept: 123.4567 is stored unrounded and gives a tax due of 123.46.
void TTaxedPaycheck::SetTaxDue(Currency aValue)
{
    if (FCalcDepth == 0)
        throw Exception(u"Not allowed to assign tax bracket. For internal use only"_s);
    FTaxDueUnrounded = aValue < Currency() ? Currency() : aValue;
    FTaxDue = RoundCurrencyToCents(FTaxDueUnrounded);
}

Currency TTaxedPaycheck::TaxDueUnrounded()
{
    Recalc();
    return FTaxDueUnrounded;
}

double TTaxedPaycheck::TaxBracket()
{
    Recalc();
    return FTaxBracket;
}

Currency TTaxedPaycheck::TaxBracketTaxes()
{
    Recalc();
    return FTaxBracketTaxes;
}

Currency TTaxedPaycheck::TaxableIncome()
{
    Recalc();
    return FTaxableIncome;
}

// Stricter than SetTaxDue: a script of the held year or of the active status must be running at
// that moment. A value set in BeforeCalculate lasts only if the script also finishes the
// calculation, since the bracket computation stores its own; one set in AfterCalculate stays.
void TTaxedPaycheck::SetTaxableIncome(Currency aValue)
{
    const bool yearRuns = FTaxYear && FTaxYear->RunningScript();
    const bool statusRuns = FActiveStatus && FActiveStatus->RunningScript();
    if (!yearRuns && !statusRuns)
        throw Exception(u"Unable to set taxable income for paycheck. This can only be done via script."_s);
    FTaxableIncome = aValue;
}

QString TTaxedPaycheck::TableName()
{
    Recalc();
    return FTableName;
}

// Resolves first, so a table that was removed from the list is not handed out. The pointer holds
// only until the list frees that table.
TTaxTable* TTaxedPaycheck::TaxTable()
{
    UpdateTaxYear();
    return FTaxTable;
}

// Brings table, year and table name in line with the IDs. The year is looked up afresh at each
// call, so a replaced year object is not kept. FTaxYear ends up as none only if the table has no
// active year either, which callers must allow for.
void TTaxedPaycheck::UpdateTaxYear()
{
    // A held table that the list has freed since (RemoveByID) is taken again.
    if (!FTaxTable || !FTaxTables.TaxTableExists(FTaxTable) || FTaxTable->TaxTableID() != FTaxTableID)
    {
        // May load the table, but never gives none, so it is used below without a check.
        FTaxTable = FTaxTables.GetTaxTableByID(FTaxTableID);
        // With a calendar year, that year picks the table's year below.
        if (FCalendarYear == 0)
        {
            // A year ID the table knows also becomes the table's active year, which every user of
            // this list shares. An unknown ID is replaced by the table's stored default ID.
            if (FTaxTable->Years().GetYearByID(FTaxYearID))
                FTaxTable->Years().SetActiveYearID(FTaxYearID);
            else
                FTaxYearID = FTaxTable->DefaultYearID;
        }
    }
    if (FCalendarYear != 0)
        TakeCalendarYear();
    FTaxYear = FTaxTable->Years().GetYearByID(FTaxYearID);
    // The stored default ID need not name an existing year. The active year then stands in, while
    // FTaxYearID keeps its value.
    if (!FTaxYear)
        FTaxYear = FTaxTable->ActiveYear();
    FTableName = FTaxTable->TableName;
}

// With years 2022 and 2024 in the table, calendar year 2024 is taken without a note, 2023 gives
// 2022 with a note, and 2021 gives the default year with a note. A table without years leaves
// FTaxYearID as it is.
void TTaxedPaycheck::TakeCalendarYear()
{
    TTaxYears::TCalendarMatch match = TTaxYears::cmOwnYear;
    const TTaxYear* year = FTaxTable->Years().YearForCalendarYear(FCalendarYear, &match);
    QString note;
    if (year)
    {
        FTaxYearID = year->TaxYearID();
        if (match == TTaxYears::cmEarlierYear)
            note = u"Note: \"%1\" has no tax year %2; its latest earlier tax year, %3, was used"_s.arg(
                FTaxTable->TableName, QString::number(FCalendarYear), year->Description());
        else if (match == TTaxYears::cmDefaultYear)
            note = u"Note: \"%1\" has no tax year %2 or earlier; its default tax year, %3, was used"_s.arg(
                FTaxTable->TableName, QString::number(FCalendarYear), year->Description());
    }
    // Stored even when empty, so a note about an earlier table or year does not linger.
    FYearNote = note;
}

// Like the three queries below, reads the year last resolved without resolving it again, and
// answers false while there is none.
bool TTaxedPaycheck::HasCalcs() const
{
    return FTaxYear && FTaxYear->HasCalcs;
}

bool TTaxedPaycheck::ShowStatus() const
{
    return FTaxYear && FTaxYear->ShowStatusPrompt;
}

bool TTaxedPaycheck::ShowAllow() const
{
    return FTaxYear && FTaxYear->ShowAllowPrompt;
}

bool TTaxedPaycheck::HasAddAllow() const
{
    return FTaxYear && FTaxYear->AddAllow;
}

// Without tracing the log is left out; Notations runs the calculation again if someone asks for
// it.
void TTaxedPaycheck::Calculate()
{
    Calculate(TracingOn);
}

void TTaxedPaycheck::Calculate(bool aNotes)
{
    if (FInputsAtEnd)
    {
        // Starts from what was set, not from what the scripts left.
        RestoreInputs(FStartInputs);
        FInputsAtEnd = false;
    }
    // Taken before the year is resolved and before a script runs, since both can change inputs.
    // BeginChange and SetValues depend on this set being what the caller gave.
    FStartInputs = Inputs();
    FBrackets->Clear();
    UpdateTaxYear();
    FScriptError = false;
    FErrorMsg.clear();
    FDirty = true;
    // From here on SetTaxDue is allowed, and BeginChange keeps a script's changes instead of
    // restoring the starting inputs.
    ++FCalcDepth;
    FWritingNotes = aNotes || TracingOn;

    // Declared before the closing object and therefore destroyed after it, so the trace entry is
    // still alive when the closing steps send their lines.
    std::optional<TTraceMethod> trace;
    if (TracingOn)
        trace.emplace(u"Calculate: Tax Table \"%1\" [%2]/Tax Year \"%3\" [%4]"_s.arg(
            FTaxTable ? FTaxTable->TableName : u"--no assigned--"_s, QString::number(FTaxTableID),
            FTaxYear ? FTaxYear->Description() : u"--no assigned--"_s,
            QString::number(FTaxYear ? FTaxYear->TaxYearID() : 0)));

    // The closing steps run however the steps end, an exception included.
    struct Closing
    {
        TTaxedPaycheck& P;
        ~Closing()
        {
            // The status is held only for the length of a calculation; its table may be freed
            // afterwards.
            P.FActiveStatus = nullptr;
            // A failed calculation would fail again for its lines.
            const bool failed = std::uncaught_exceptions() > 0;
            if (P.FWritingNotes || failed)
                P.FNotations->Add(u"Tax Due: %1"_s.arg(MoneyText(P.FTaxDue)));
            P.FCalculated = true;
            P.FNotesWritten = P.FWritingNotes || failed;
            // Only a calculation without an exception or script error may be reused by SetValues.
            P.FLastCalcCompleted = !failed && !P.FScriptError;
            // Read after the scripts have run, so it includes what they rewrote.
            P.FEndInputs = P.Inputs();
            if (TracingOn)
                TTrace::Instance().SendLines(u"Taxation for "_s + (P.FTaxTable ? P.FTaxTable->TableName : QString()),
                                             P.FNotations->Items);
            P.FCalcDepth = std::max(0, P.FCalcDepth - 1);
            // Only the outermost calculation marks the inputs as left by scripts. After an inner
            // one the outer scripts are still at work, and their changes must not be rolled back.
            P.FInputsAtEnd = P.FCalcDepth == 0;
            // A failed calculation counts as done too; the next change of an input makes the
            // paycheck dirty again.
            P.FDirty = false;
        }
    } closing{*this};

    CalculateSteps();
}

// Runs the year's BeforeCalculate, picks the status, runs the status's BeforeCalculate, computes
// the brackets, then runs the status's and the year's AfterCalculate and applies the year's
// credits. Each script routine can end the calculation by setting the finished flag; the tax due
// is then whatever has been set so far, and the remaining steps, credits included, are skipped.
void TTaxedPaycheck::CalculateSteps()
{
    // Without a reader of the log its lines go to a list nobody keeps, and
    // the costly ones (amounts as text) are not made at all.
    QStringList unkept;
    // Emptied even when no log is wanted, so lines from an earlier calculation are not mistaken
    // for this one's. The results are zeroed for the same reason: each early return below leaves
    // zeros or what a script set.
    FNotations->Items.clear();
    QStringList& notes = FWritingNotes ? FNotations->Items : unkept;
    FTaxDue = Currency();
    FTaxDueUnrounded = Currency();
    FTaxBracket = 0;
    FTaxBracketTaxes = Currency();
    FTaxableIncome = Currency();

    // A table without years (an ID the store lacks) has nothing to
    // calculate with: say so instead of reaching for a missing year.
    if (!FTaxYear)
    {
        FErrorMsg = u"Tax table \"%1\" (ID: %2) has no tax years."_s.arg(FTableName, QString::number(FTaxTableID));
        notes << u"Error: "_s + FErrorMsg;
        return;
    }

    const script::ObjectHandle self = script::ScriptObjects::Register(this, u"TTaxedPaycheck"_s);
    // Tables and their engines are shared by the paychecks using the list, so the name has to be
    // bound to this paycheck at every calculation. It comes before HasScripting, which compiles
    // source that may use the name.
    FTaxYear->AddObject(u"Taxes"_s, self);

    if (FWritingNotes)
    {
        notes << u"Calculating Tax for: %1; Year: %2"_s.arg(FTaxTable->TableName, FTaxYear->Description());
        if (!FYearNote.isEmpty())
            notes << FYearNote;
        notes << u"Income: %1; Status: %2; Allowances: %3; Add Allowances: %4"_s.arg(
            MoneyText(FIncome), FStatusAbbr, QString::number(FAllow), QString::number(FAddAllow));
    }

    // Must start as false: a script without the routine leaves the flag untouched, and it is
    // tested after each of the four runs.
    bool finished = false;
    if (FTaxYear->HasScripting())
    {
        if (FWritingNotes)
            notes << u"<TAX YEAR SCRIPTING>"_s << FTaxYear->ScriptText() << u"</TAX YEAR SCRIPTING>"_s;
        FTaxYear->RunBeforeCalculate(this, finished);
        if (finished)
        {
            notes << u"Tax calculation completed in Tax Year script \"BeforeCalculate\""_s;
            return;
        }
    }

    // Looked up only after the year's script, which may have replaced the abbreviation. A change
    // made later by the status's own script no longer alters which status is used here.
    FActiveStatus = FTaxYear->Statuses().GetStatusByAbbr(FStatusAbbr);
    if (!FActiveStatus)
    {
        notes << u"Note: Tax Status not found for \"%1\". Default status Selected"_s.arg(FStatusAbbr);
        FActiveStatus = FTaxYear->Statuses().DefaultStatus();
    }
    // Reached only when the year has no statuses at all, since the default is simply the first
    // one.
    if (!FActiveStatus)
    {
        notes << u"Error: Default tax status not found."_s;
        FErrorMsg = u"Status Abbreviation \"%1\" not found in tax table \"%2\" (Tax Year: \"%3\")"_s.arg(
            FStatusAbbr, FTaxTable->TableName, FTaxYear->Description());
        return;
    }

    if (FActiveStatus->HasScripting())
    {
        if (FWritingNotes)
            notes << u"<TAX YEAR SCRIPTING>"_s << FActiveStatus->ScriptText() << u"</TAX YEAR SCRIPTING>"_s;
        FActiveStatus->RunBeforeCalculate(this, finished);
        if (finished)
        {
            notes << u"Tax calculation completed in Status script \"BeforeCalculate\""_s;
            return;
        }
    }

    Currency unrounded;
    // Income and allowances are read at this point, so changes made by either BeforeCalculate
    // count. Passing no list keeps GetTaxDue from producing explanatory lines.
    FActiveStatus->GetTaxDue(*FBrackets, FTaxTable->TaxTableID() == 89, FIncome, FAllow, FAddAllow,
                             FWritingNotes ? &notes : nullptr, &unrounded);
    SetTaxDue(unrounded);
    FTaxableIncome = FActiveStatus->TaxableIncome();
    // When no tier was selected, bracket and bracket taxes keep the zeros set at the start.
    if (const TTaxedPaycheckTier* tier = FBrackets->TaxBracket())
    {
        FTaxBracket = tier->Rate();
        FTaxBracketTaxes = tier->Taxes();
    }

    // The after routines run in reverse order, status before year, so the year's script sees the
    // status's corrections and has the last word before the credits.
    FActiveStatus->RunAfterCalculate(this, finished);
    if (finished)
    {
        notes << u"Tax calculation completed in Status script \"AfterCalculate\""_s;
        return;
    }
    FTaxYear->RunAfterCalculate(this, finished);
    if (finished)
    {
        notes << u"Tax calculation completed in Tax Year script \"AfterCalculate\""_s;
        return;
    }

    if (FTaxYear->AfterDeduction > Currency() || FTaxYear->AfterCredit > Currency())
    {
        const Currency former = FTaxDue;
        // Starts from the tax due already rounded to cents. With 250 due, a deduction of 20 and a
        // credit of 50 for each of 3 allowances, 80 remains; with 5 allowances the result would be
        // -20 and becomes 0.
        Currency due = FTaxDue - FTaxYear->AfterDeduction - FTaxYear->AfterCredit * FAllow;
        SetTaxDue(due < Currency() ? Currency() : due);
        if (FWritingNotes)
            notes << u"Credits calculated: Tax Due (%1) = Tax Due(%2) - Deductions (%3) - (Credit (%4) * Allow (%5))"_s.arg(
                MoneyText(FTaxDue), MoneyText(former), MoneyText(FTaxYear->AfterDeduction),
                MoneyText(FTaxYear->AfterCredit), QString::number(FAllow));
    }
}
