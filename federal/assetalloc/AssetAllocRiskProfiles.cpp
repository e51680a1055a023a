// Risk profiles: a model portfolio for each number of years to retirement.
#include "federal/assetalloc/AssetAllocateClass.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <algorithm>

namespace {

const QString NotAvailable = QStringLiteral("N/A");

QString PercentOf(const TAAPortfolio* aPortfolio)
{
    // A missing portfolio is shown as a return of zero instead of being dereferenced, so callers
    // may pass an entry's portfolio unchecked.
    return FormatTrimmedPercent(aPortfolio ? aPortfolio->ROR() : 0.0, 4);
}

}   // namespace

// ---------------------------------------------------------------- entries

TAARiskPorfolioYearsOutPortfolio* TAASRiskProfileYearsOutPortfolios::Add(int aYearsOut, TAAPortfolio* aPortfolio)
{
    // Entries stay in the order they are added, with no sort here. The lookups below walk them by
    // position and expect YearsOut to rise, so callers must add them in that order.
    auto entry = std::make_unique<TAARiskPorfolioYearsOutPortfolio>(aYearsOut, aPortfolio);
    TAARiskPorfolioYearsOutPortfolio* result = entry.get();
    TObjectList<TAARiskPorfolioYearsOutPortfolio>::Add(std::move(entry));
    return result;
}

// The first entry stands for retirement itself and is chosen for zero or negative years. Otherwise
// the first later entry that reaches aYears wins. With entries at 0, 5 and 10, 3 years gives the
// entry at 5, 5 gives the same one, and 12 runs past the end and gives the one at 10.
TAAPortfolio* TAASRiskProfileYearsOutPortfolios::GetByYearsOut(int aYears) const
{
    if (IsEmpty())
        return nullptr;
    if (aYears <= 0)
        return First()->Portfolio();
    // Starts at 1 because entry 0 was dealt with above. With a single entry the loop does not run,
    // and Last() is that same entry.
    for (int i = 1; i < Count(); ++i)
        if (Items(i)->YearsOut() >= aYears)
            return Items(i)->Portfolio();
    return Last()->Portfolio();
}

QString TAASRiskProfileYearsOutPortfolios::GetRetireRORDesrip(double /*aYearsToRetire*/) const
{
    // Counts the entries at the front with zero or negative years. Exactly one is wanted: with
    // none there is no retirement portfolio, and with two or more the choice would be ambiguous.
    int leading = 0;
    for (TAARiskPorfolioYearsOutPortfolio* entry : *this)
    {
        if (entry->YearsOut() > 0)
            break;
        ++leading;
    }
    // The test on leading comes first and also covers an empty list, so First() is not reached
    // without an entry.
    if (leading != 1 || !First()->Portfolio())
        return NotAvailable;
    return PercentOf(First()->Portfolio());
}

// Describes the returns from now until retirement, walking from the entry in force today down to
// the last one before retirement. With entries at 0, 5 and 10 and 7 years to go, the entry at 10
// holds for 7 - 5 = 2 years, and the entry at 5 then holds until retirement.
QString TAASRiskProfileYearsOutPortfolios::GetPreRetireRORDescrip(double aYearsToRetire) const
{
    if (IsEmpty())
        return NotAvailable;
    const int last = Count() - 1;
    int start = last;
    // Looks from the far end for an entry already below aYearsToRetire; the one after it is in
    // force now. With 0, 5, 10 and 7 years, the entry at 5 is found and start becomes 2. With 12
    // years the last entry itself is below, and as nothing follows it, it stays the start.
    for (int i = last; i >= 0; --i)
        if (Items(i)->YearsOut() < aYearsToRetire)
        {
            start = i == last ? i : i + 1;
            break;
        }
    // The walk ends at the first entry with positive years, which leaves out the retirement
    // entries in front. If no entry has positive years, it ends at index 0.
    int end = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->YearsOut() > 0)
        {
            end = i;
            break;
        }
    // The entry in force already lies among the retirement entries, so no period before retirement
    // is left to describe.
    if (end > start)
        return QString();

    const QString untilRetirement = QStringLiteral(" until retirement");
    double lastChange = aYearsToRetire;
    QString text = PercentOf(Items(start)->Portfolio());
    if (start == end)
        text += untilRetirement;
    for (int i = start - 1; i >= end; --i)
    {
        const TAARiskPorfolioYearsOutPortfolio* entry = Items(i);
        // Compares portfolio pointers, not rates: two different portfolios with equal returns
        // still count as a change.
        const bool change = entry->Portfolio() != Items(i + 1)->Portfolio();
        const bool isEnd = i == end;
        if (change)
        {
            text = QStringLiteral("%1 %2").arg(
                text,
                QStringLiteral("for ") + YearsMonthsDescription(false, false, false, lastChange - entry->YearsOut()));
            if (isEnd)
                text = QStringLiteral("%1, and then %2").arg(text, PercentOf(entry->Portfolio()));
        }
        if (isEnd)
            text += untilRetirement;
        // lastChange stays put while neighbouring entries share a portfolio, so their spans merge.
        // With entries at 5, 10 and 15, the last two sharing one portfolio, and 12 years to go,
        // the first period is 12 - 5 = 7 years.
        if (change || isEnd)
            lastChange = entry->YearsOut();
    }
    return text;
}

// ---------------------------------------------------------------- profile

TAARiskProfile::TAARiskProfile(TAAPortfolios* aPortfolios, int aID, const QString& aName, bool aDefault)
    : FID(aID), FName(aName), FDefaultProfile(aDefault), FPortfolios(aPortfolios)
{}

// This body runs before the members are destroyed, among them FOwnedPortfolios, so the order holds
// however the members are declared.
TAARiskProfile::~TAARiskProfile()
{
    // The entries point into the portfolio list: they go first.
    FProfiles.Clear();
}

QString TAARiskProfile::PreRetireRORDescrip(double aYearsToRetire) const
{
    return FProfiles.IsEmpty() ? NotAvailable : FProfiles.GetPreRetireRORDescrip(aYearsToRetire);
}

QString TAARiskProfile::RetireRORDescrip(double aYearsToRetire) const
{
    return FProfiles.IsEmpty() ? NotAvailable : FProfiles.GetRetireRORDesrip(aYearsToRetire);
}

// Makes a copy that stands on its own: the profile gets a private portfolio list, and its entries
// are tied to that list instead of the source's.
void TAARiskProfile::Assign(const TAARiskProfile& aSource)
{
    if (&aSource == this)
        return;
    // A list that is set but not owned belongs to the questionnaire. Assigning into it would
    // overwrite the portfolios that the other profiles there point to.
    if (FPortfolios && !FOwnedPortfolios)
        throw EAssetAllocError(
            QStringLiteral("unable to assign a risk profile to one that shares its questionnaire's portfolios"));
    FID = aSource.FID;
    FName = aSource.FName;
    FDefaultProfile = aSource.FDefaultProfile;
    // Must come before the portfolio list is refilled, as the old entries point into it.
    FProfiles.Clear();
    // Runs on the first Assign. A later one finds the owned list in place and refills it.
    if (!FPortfolios)
    {
        const TAAPortfolios* source = aSource.FPortfolios;
        FOwnedPortfolios = std::make_unique<TAAPortfolios>(source ? source->ModelType() : aapmtNormal,
                                                           source ? source->StatsMethod() : aasmNone,
                                                           source ? source->ScoringMethod() : aasmStandard);
        FPortfolios = FOwnedPortfolios.get();
    }
    if (aSource.FPortfolios && aSource.FPortfolios != FPortfolios)
        FPortfolios->Assign(*aSource.FPortfolios);
    // The source's pointers lead into its own list, so each portfolio is looked up again by ID in
    // this profile's list. An entry without a portfolio is kept as such.
    for (TAARiskPorfolioYearsOutPortfolio* entry : aSource.FProfiles)
        FProfiles.Add(entry->YearsOut(), entry->Portfolio() ? FPortfolios->GetByID(entry->Portfolio()->ID()) : nullptr);
}

void TAARiskProfile::Clear()
{
    FID = -1;
    FName.clear();
    FDefaultProfile = false;
    FProfiles.Clear();
    // A shared list is left alone, since other profiles use it. The entries were cleared first
    // because they point into the list.
    if (FOwnedPortfolios)
        FOwnedPortfolios->Clear();
}

// Turns the portfolio IDs of the grid into pointers, so the portfolio list must be loaded before
// this is called.
void TAARiskProfile::LoadFromINIFile(const TCustomIniFile& aINI, const TIntegerList& aYearsOut, int aIndex)
{
    const QString section = QStringLiteral("RiskProfile%1").arg(aIndex);
    FID = aINI.ReadInteger(section, QStringLiteral("ID"), 0);
    FName = aINI.ReadString(section, QStringLiteral("Name"), QString());
    // Without a stored sort order the profile takes its position in the text, which keeps the
    // stored sequence.
    SetSortOrder(aINI.ReadInteger(section, QStringLiteral("SortOrder"), aIndex));
    FDefaultProfile = aINI.ReadBool(section, QStringLiteral("Default"), false);
    FProfiles.Clear();
    const QString grid = QStringLiteral("RiskProfileGrid%1").arg(aIndex);
    for (int c = 0; c < aYearsOut.Count(); ++c)
    {
        const QString value = aINI.ReadString(grid, QStringLiteral("Item%1").arg(c), QString());
        if (value.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
            continue;
        // Text that is not a number is looked up as ID -1. No entry is added when the lookup finds
        // nothing or there is no portfolio list.
        if (TAAPortfolio* portfolio = FPortfolios ? FPortfolios->GetByID(StrToIntDef(value, -1)) : nullptr)
            FProfiles.Add(aYearsOut[c], portfolio);
    }
}

void TAARiskProfile::SaveToINIFile(TCustomIniFile& aINI, const TIntegerList& /*aYearsOut*/, int aIndex) const
{
    const QString section = QStringLiteral("RiskProfile%1").arg(aIndex);
    aINI.WriteInteger(section, QStringLiteral("ID"), FID);
    aINI.WriteString(section, QStringLiteral("Name"), FName);
    aINI.WriteInteger(section, QStringLiteral("SortOrder"), SortOrder());
    aINI.WriteBool(section, QStringLiteral("Default"), FDefaultProfile);
    const QString grid = QStringLiteral("RiskProfileGrid%1").arg(aIndex);
    for (int n = 0; n < FProfiles.Count(); ++n)
    {
        const TAAPortfolio* portfolio = FProfiles[n]->Portfolio();
        aINI.WriteString(grid, QStringLiteral("Item%1").arg(n),
                         portfolio ? QString::number(portfolio->ID()) : QStringLiteral("Null"));
    }
}

// ---------------------------------------------------------------- profile list

TAARiskProfiles::TAARiskProfiles(TAAPortfolios* aPortfolios) : FPortfolios(aPortfolios) {}

// Gives the first flagged profile in list order, or -1 if none is flagged.
int TAARiskProfiles::DefaultID() const
{
    for (TAARiskProfile* profile : *this)
        if (profile->DefaultProfile())
            return profile->ID();
    return -1;
}

TAARiskProfile* TAARiskProfiles::Add(int aID, const QString& aName, int aSortOrder, bool aDefault)
{
    // The new profile shares this list's portfolios without owning them, so calling Assign on it
    // would throw.
    auto profile = std::make_unique<TAARiskProfile>(FPortfolios, aID, aName, aDefault);
    profile->SetSortOrder(aSortOrder);
    TAARiskProfile* result = profile.get();
    Add(std::move(profile));
    return result;
}

int TAARiskProfiles::Add(std::unique_ptr<TAARiskProfile> aProfile)
{
    // Nothing is sorted here; loading and saving call SortList themselves.
    return TObjectList<TAARiskProfile>::Add(std::move(aProfile));
}

TAARiskProfile* TAARiskProfiles::GetByID(int aID) const
{
    for (TAARiskProfile* profile : *this)
        if (profile->ID() == aID)
            return profile;
    return nullptr;
}

// Appends the profiles whose portfolio, in the column for aYearsToRetire, has a score band holding
// aScore1. If none fits, the profiles nearest to the score are given instead. aOutput is not
// cleared, and anything already in it also turns off the search for a nearest profile.
void TAARiskProfiles::GetRiskProfiles(TAANameIDList& aOutput, double aYearsToRetire, double aScore1,
                                      double /*aScore2*/) const
{
    int column = -1;
    // Picks the first column that reaches aYearsToRetire, counting negative years as 0. With
    // columns 0, 5 and 10, 7 years gives index 2, while 12 years finds no column and leaves
    // aOutput as it was.
    for (int c = 0; c < FYearsOut.Count(); ++c)
        if (std::max(FYearsOut[c], 0) >= aYearsToRetire)
        {
            column = c;
            break;
        }
    if (column < 0)
        return;

    const auto portfolioAt = [column](const TAARiskProfile* aProfile) -> const TAAPortfolio* {
        return column < aProfile->Profiles().Count() ? aProfile->Profiles()[column]->Portfolio() : nullptr;
    };
    const auto contains = [](const TAANameIDList& aList, int aID) {
        return std::any_of(aList.begin(), aList.end(), [aID](const TAANameID& e) { return e.ID == aID; });
    };

    TAANameIDList candidates;
    const int last = Count() - 1;
    for (int j = 0; j <= last; ++j)
    {
        const TAARiskProfile* profile = Items(j);
        const TAAPortfolio* p = portfolioAt(profile);
        if (!p)
            continue;
        const bool general = p->Low1() <= aScore1 && aScore1 <= p->High1();
        // Both ends of a band count as inside, so a score on a shared bound matches both
        // neighbours. The first profile also takes scores below its band and the last one scores
        // above its band, so the outer ends are open.
        const bool match = (j == 0 && aScore1 <= p->High1()) || (j == last && aScore1 > p->High1()) || general;
        if (match)
        {
            if (!contains(aOutput, profile->ID()))
                aOutput.push_back({profile->Name(), profile->ID()});
            continue;
        }
        // A gap is looked for just above this band, so the score must lie above it and a next
        // profile must exist. Once there is a direct match, no gap matters.
        if (!aOutput.empty() || j == last || aScore1 <= p->High1())
            continue;
        const TAARiskProfile* next = Items(j + 1);
        const TAAPortfolio* pn = portfolioAt(next);
        if (!pn || aScore1 >= pn->Low1())
            continue;
        // The closer band wins and a tie goes to the lower one. With one band ending at 20 and the
        // next starting at 30, 25 goes to the first and 26 to the next.
        const TAARiskProfile* nearer = aScore1 - p->High1() <= pn->Low1() - aScore1 ? profile : next;
        candidates.push_back({nearer->Name(), nearer->ID()});
    }
    // Gap candidates are kept apart until the loop ends, because a later profile may still match
    // directly.
    if (aOutput.empty() && !candidates.empty())
        aOutput = candidates;
}

void TAARiskProfiles::LoadFromINIFile(const TCustomIniFile& aINI)
{
    Clear();
    FYearsOut.Clear();
    // If the key is absent, the current setting stands. An inactive list stays empty, as it was
    // cleared above.
    FActive = aINI.ReadBool(QStringLiteral("Portfolio"), QStringLiteral("HasRiskProfile"), FActive);
    if (!FActive)
        return;
    // Repeated years must be kept: the grid is read by column number, and a dropped repeat would
    // shift the later columns.
    FYearsOut.SetAllowDuplicates(true);
    FYearsOut.SetCommaText(
        aINI.ReadString(QStringLiteral("RiskProfile"), QStringLiteral("YearsFromRetire"), QString()));
    const int count = ReadAAListCount(aINI, QStringLiteral("RiskProfile"));
    bool haveDefault = false;
    for (int i = 0; i < count; ++i)
    {
        auto profile = std::make_unique<TAARiskProfile>(FPortfolios, 0, QString(), false);
        profile->LoadFromINIFile(aINI, FYearsOut, i);
        if (profile->DefaultProfile())
        {
            // One default is allowed. The first flagged profile in the text keeps the flag,
            // whatever its sort order.
            if (haveDefault)
                profile->SetDefaultProfile(false);
            haveDefault = true;
        }
        Add(std::move(profile));
    }
    // Sorting comes first, so that the fallback default goes to the profile that leads the sorted
    // list.
    SortList();
    if (!haveDefault && !IsEmpty())
        First()->SetDefaultProfile(true);
}

void TAARiskProfiles::SaveToINIFile(TCustomIniFile& aINI)
{
    aINI.WriteBool(QStringLiteral("Portfolio"), QStringLiteral("HasRiskProfile"), FActive);
    aINI.WriteString(QStringLiteral("RiskProfile"), QStringLiteral("YearsFromRetire"), FYearsOut.CommaText());
    // Sorted before the sections are numbered, so their numbers follow the sort order. This is why
    // saving is not const.
    SortList();
    aINI.WriteInteger(QStringLiteral("RiskProfile"), QStringLiteral("Count"), Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(aINI, FYearsOut, i);
}
