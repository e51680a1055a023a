#include "engine/driver/RetireActDistMgr.h"

#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireSideFund.h"

#include <QCollator>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace RetireActDistMgr {

inline constexpr const char* kCount = "Count";
inline constexpr const char* kYear = "Year";
inline constexpr const char* kAccounts = "Accounts";
// What an account outside every category ranks as.
inline constexpr int kOtherAccountRank = 99;

QString Section()
{
    return QString::fromLatin1(STR_ACT_PRIORITY_BY_DATE);
}

QString EntrySection(int aIndex)
{
    return QStringLiteral("%1_%2").arg(Section()).arg(aIndex);
}

template <typename T>
int Sign(T aValue)
{
    return aValue < 0 ? -1 : (aValue > 0 ? 1 : 0);
}

// The category priority that places an account. The savings accounts are the
// accounts of the savings kind; the plan accounts answer their own
// category queries.
bool CategoryOf(TRetireAccount* aAccount, TRetireTaxNeutralDistPriority& aCategory)
{
    if (aAccount->IsDCAccount() || aAccount->IsDCRothAccount() || aAccount->IsTSPBaseAccount())
        aCategory = rtndpRetireActs;
    else if (aAccount->RetireAccountType() == ratSavings)
        aCategory = rtndpSavingsActs;
    else if (dynamic_cast<TRetireSideFundAct*>(aAccount))
        aCategory = rtndpSideFund;
    else if (aAccount->IsDBCashAccount())
        aCategory = rtndpDBCashAct;
    else
        return false;
    return true;
}

// What the order reads of an account, each read at most once and only when
// a comparison first needs it. A sort of n accounts compares each account
// some log n times, and building its internal name alone is a formatted
// string each time. An account that does not give its distribution options
// has no rate, no payout method and no balance. The keys hold for one sort
// (or one comparison): nothing the sort does changes an account.
class TActSortKeys
{
public:
    explicit TActSortKeys(TRetireAccount* aAccount) : FAct(aAccount) {}

    TRetireAccount* Act() const { return FAct; }
    bool HasROR(double& aROR)
    {
        if (!FRORRead)
        {
            IRetireActDistOptions* options = Options();
            FHasROR = options && options->GetHasRetireROR();
            if (FHasROR)
            {
                FROR = options->GetRetireROR();
                // A rate that is not a number would not order.
                FHasROR = !std::isnan(FROR);
            }
            FRORRead = true;
        }
        aROR = FROR;
        return FHasROR;
    }
    long long WholeDollars()
    {
        if (!FDollarsRead)
        {
            IRetireActDistOptions* options = Options();
            FDollars = options ? options->GetRetireBalance().Raw() / Currency::Scale : 0;
            FDollarsRead = true;
        }
        return FDollars;
    }
    bool HasPayoutMethod()
    {
        if (!FHasPayoutRead)
        {
            IRetireActDistOptions* options = Options();
            FHasPayout = options && options->GetHasPayoutMethod();
            FHasPayoutRead = true;
        }
        return FHasPayout;
    }
    // Asked only of an account that has a payout method.
    TRetirePayoutMethod PayoutMethod()
    {
        if (!FPayoutRead)
        {
            FPayout = Options()->GetPayoutMethod();
            FPayoutRead = true;
        }
        return FPayout;
    }
    int Rank(const TTaxNeutralDistPriroties& aPriorities)
    {
        if (!FCategoryRead)
        {
            FHasCategory = CategoryOf(FAct, FCategory);
            FCategoryRead = true;
        }
        return FHasCategory ? aPriorities.IndexOf(FCategory) : kOtherAccountRank;
    }
    bool IsSideFund()
    {
        if (!FSideFundRead)
        {
            FSideFund = dynamic_cast<TRetireSideFundAct*>(FAct) != nullptr;
            FSideFundRead = true;
        }
        return FSideFund;
    }
    const QString& Name()
    {
        if (!FNameRead)
        {
            FName = FAct->InternalName();
            FNameRead = true;
        }
        return FName;
    }

private:
    IRetireActDistOptions* Options()
    {
        if (!FOptionsRead)
        {
            FOptions = dynamic_cast<IRetireActDistOptions*>(FAct);
            FOptionsRead = true;
        }
        return FOptions;
    }

    TRetireAccount* FAct;
    IRetireActDistOptions* FOptions = nullptr;
    double FROR = 0;
    long long FDollars = 0;
    QString FName;
    TRetireTaxNeutralDistPriority FCategory{};
    TRetirePayoutMethod FPayout{};
    bool FOptionsRead = false;
    bool FRORRead = false;
    bool FHasROR = false;
    bool FDollarsRead = false;
    bool FHasPayoutRead = false;
    bool FHasPayout = false;
    bool FPayoutRead = false;
    bool FCategoryRead = false;
    bool FHasCategory = false;
    bool FSideFundRead = false;
    bool FSideFund = false;
    bool FNameRead = false;
};

int CompareInternalNames(const QString& A, const QString& B)
{
    // The window thread sorts; one collator per thread, built once.
    thread_local const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return Sign(collator.compare(A, B));
}

}   // namespace RetireActDistMgr

using namespace RetireActDistMgr;

// ------------------------------------------------------------ tax-wise texts

QString RetireTaxWiseDistPriorityName(TRetireTaxWiseDistPriority aValue)
{
    static constexpr std::array<const char*, RetireTaxWiseDistPriorityHigh + 1> kNames{
        "rtwdpFullyTaxable", "rtwdpNonTaxable", "rtwdpCapGains", "rtwdpPartiallyTaxable"};
    const int i = static_cast<int>(aValue);
    if (i < 0 || i > RetireTaxWiseDistPriorityHigh)
        return QString();
    return QString::fromLatin1(kNames[static_cast<std::size_t>(i)]);
}

QString TaxWiseDistPrioritiesCommaText(const TTaxWiseDistPriorities& aPriorities)
{
    QStringList names;
    for (TRetireTaxWiseDistPriority p : aPriorities.Items())
        names << RetireTaxWiseDistPriorityName(p);
    return names.join(QLatin1Char(','));
}

void ClearINISectionsByPrefix(TCustomIniFile& aIF, const QString& aPrefix)
{
    QStringList sections;
    aIF.ReadSections(sections);
    for (const QString& name : sections)
        if (name.startsWith(aPrefix, Qt::CaseInsensitive))
            aIF.EraseSection(name);
}

// ------------------------------------------------------- one year's order

QString TRetireDateActPriorty::ActsText() const
{
    return JoinTextLines(FActs);
}

void TRetireDateActPriorty::SetActsText(const QString& aText)
{
    FActs = SplitTextLines(aText);
}

int TRetireDateActPriorty::IndexOfAct(const QString& aInternalName) const
{
    for (int i = 0; i < FActs.size(); ++i)
        if (FActs[i].compare(aInternalName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TRetireDateActPriorty::LoadFromINIFile(const QString& aSectionName, const TCustomIniFile& aIF)
{
    FYear = aIF.ReadInteger(aSectionName, QString::fromLatin1(kYear), -1);
    SetActsText(DecodeINIValue(aIF.ReadString(aSectionName, QString::fromLatin1(kAccounts), QString())));
}

void TRetireDateActPriorty::SaveToINIFile(const QString& aSectionName, TCustomIniFile& aIF) const
{
    aIF.WriteInteger(aSectionName, QString::fromLatin1(kYear), FYear);
    aIF.WriteString(aSectionName, QString::fromLatin1(kAccounts), EncodeINIValue(ActsText()));
}

// ------------------------------------------------------------ the orders

TRetireDateActPriorty* TRetireDateActPriorties::Add()
{
    auto* item = new TRetireDateActPriorty(0);
    Add(item);
    return item;
}

int TRetireDateActPriorties::Add(TRetireDateActPriorty* aItem)
{
    TObjectList<TRetireDateActPriorty>::Add(aItem);
    SortByYear();
    return IndexOf(aItem);
}

TRetireDateActPriorty* TRetireDateActPriorties::Add(int aYear, const QStringList* aActs)
{
    const int index = GetYearIndex(aYear);
    TRetireDateActPriorty* item = index >= 0 ? Items(index) : nullptr;
    if (!item)
    {
        item = new TRetireDateActPriorty(aYear);
        Add(item);
    }
    if (aActs)
        item->SetActsText(JoinTextLines(*aActs));
    return item;
}

void TRetireDateActPriorties::Assign(const TRetireDateActPriorties& aItem)
{
    if (&aItem == this)
        return;
    Clear();
    for (const TRetireDateActPriorty* entry : aItem)
        Add(entry->Year(), &entry->Acts());
}

int TRetireDateActPriorties::GetYearIndex(int aYear) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Year() == aYear)
            return i;
    return -1;
}

bool TRetireDateActPriorties::ClearCustomizationForYear(int aYear)
{
    const int index = GetYearIndex(aYear);
    if (index < 0)
        return false;
    Delete(index);
    return true;
}

const TRetireDateActPriorty* TRetireDateActPriorties::EntryForYear(int aYear) const
{
    const TRetireDateActPriorty* found = nullptr;
    for (const TRetireDateActPriorty* entry : *this)
    {
        if (entry->Year() > aYear)
            break;
        found = entry;
    }
    return found;
}

void TRetireDateActPriorties::SaveToINIFile(TCustomIniFile& aIF) const
{
    ClearINISectionsByPrefix(aIF, Section());
    aIF.WriteInteger(Section(), QString::fromLatin1(kCount), Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(EntrySection(i + 1), aIF);
}

void TRetireDateActPriorties::LoadFromINIFile(const TCustomIniFile& aIF)
{
    const int count = aIF.ReadInteger(Section(), QString::fromLatin1(kCount), Count());
    // Only the numbered sections the text holds: a damaged count must not
    // make up entries (or millions of them).
    for (int i : NumberedSections(aIF, Section() + QLatin1Char('_'), 1, count))
    {
        auto* item = new TRetireDateActPriorty(0);
        item->LoadFromINIFile(EntrySection(i), aIF);
        TObjectList<TRetireDateActPriorty>::Add(item);
    }
    SortByYear();
}

void TRetireDateActPriorties::SortByYear()
{
    Sort([](const TRetireDateActPriorty& a, const TRetireDateActPriorty& b) { return a.Year() < b.Year(); });
}

// ------------------------------------------------------ default comparison

namespace RetireActDistMgr {

// The default comparison on the keys of two accounts, read as it needs them.
int CompareKeys(const TTaxNeutralDistSetup& aConfig, TActSortKeys& a, TActSortKeys& b)
{
    if (a.Act() == b.Act())
        return 0;
    const TTaxNeutralDistPriroties& priorities = aConfig.Priorities();
    int result = 0;
    bool decided = false;
    for (int i = 0; i < priorities.Count() && !decided; ++i)
    {
        const TRetireTaxNeutralDistPriority p = priorities[i];
        switch (p)
        {
        case rtndpLowerRetireROR:
        case rtndpHigherRetireROR: {
            double rorA = 0;
            double rorB = 0;
            const bool hasA = a.HasROR(rorA);
            const bool hasB = b.HasROR(rorB);
            // An account without a rate goes after every account with one;
            // two without end the comparison.
            if (!hasA || !hasB)
            {
                result = hasA ? -1 : (hasB ? 1 : 0);
                decided = true;
                break;
            }
            result = rorA < rorB ? -1 : (rorA > rorB ? 1 : 0);
            if (p == rtndpHigherRetireROR)
                result = -result;
            decided = result != 0;
            break;
        }
        case rtndpLowerRetireBalance:
        case rtndpHigherRetireBalance: {
            // Whole dollars of each balance: a comparison of cents would
            // order by noise, a difference rounded to dollars would not be
            // transitive.
            result = Sign(a.WholeDollars() - b.WholeDollars());
            if (p == rtndpHigherRetireBalance)
                result = -result;
            decided = result != 0;
            break;
        }
        case rtndpPayoutMethod: {
            const bool hasA = a.HasPayoutMethod();
            const bool hasB = b.HasPayoutMethod();
            if (!hasA || !hasB)
            {
                result = hasA ? -1 : (hasB ? 1 : 0);
                decided = true;
                break;
            }
            const TRetirePayoutMethods& order = aConfig.PayoutMethodPriority();
            const int pa = order.IndexOf(a.PayoutMethod());
            const int pb = order.IndexOf(b.PayoutMethod());
            // Equal places leave the result as it was. An unlisted method
            // (-1) goes before every listed one, both ways round.
            if (pa != pb)
            {
                result = Sign(pa - pb);
                decided = true;
            }
            break;
        }
        case rtndpRetireActs:
        case rtndpSavingsActs:
        case rtndpSideFund:
        case rtndpDBCashAct:
            // A category places accounts only when nothing after it in the
            // list decides or ties.
            result = a.Rank(priorities) - b.Rank(priorities);
            break;
        default: result = 0; break;
        }
    }
    if (result != 0)
        return result;
    if (a.IsSideFund())
        return -1;
    if (b.IsSideFund())
        return 1;
    result = CompareInternalNames(a.Name(), b.Name());
    if (result != 0)
        return result;
    return Sign(static_cast<long long>(a.Act()->SortOrder()) - b.Act()->SortOrder());
}

}   // namespace RetireActDistMgr

int TTaxNeutralCompareActs::CompareActSortOrder(const TTaxNeutralDistSetup& aConfig, TRetireAccount* A,
                                                TRetireAccount* B)
{
    TActSortKeys a(A);
    TActSortKeys b(B);
    return CompareKeys(aConfig, a, b);
}

// ------------------------------------------------ tax-neutral configuration

TTaxNeutralConfig::TTaxNeutralConfig(TRetireActDistMgr* aDistMgr) : FDistMgr(aDistMgr) {}

void TTaxNeutralConfig::SetOrder(int aYear, const QStringList* aActs)
{
    FYears.Add(aYear, aActs);
    if (FDistMgr)
        FDistMgr->Changed();
}

void TTaxNeutralConfig::Assign(const TTaxNeutralConfig& aItem)
{
    if (&aItem == this)
        return;
    FDefaultDist.Assign(aItem.FDefaultDist);
    FYears.Assign(aItem.FYears);
    FAllowAccessToRestricedDistFunds = aItem.FAllowAccessToRestricedDistFunds;
    FAllowAccessToRestricedTaxFunds = aItem.FAllowAccessToRestricedTaxFunds;
}

namespace {

struct TTaxNeutralPlacedAct
{
    // Into the sort's keys.
    int Keys;
    int Place;
};

}   // namespace

void TTaxNeutralConfig::SortRetireActs(int aYear, TRetireAccounts& aRetireActs) const
{
    // By the place in the list of the order in force (accounts missing from
    // it, -1, first), then by the default comparison; alike accounts keep
    // their order. Each place is looked up once, not at every comparison,
    // and each account's keys are read once. The lists stay with the thread
    // for its next sort.
    thread_local std::vector<TTaxNeutralPlacedAct> acts;
    thread_local std::vector<TActSortKeys> keys;
    thread_local std::vector<TRetireAccount*> order;
    const TRetireDateActPriorty* entry = FYears.EntryForYear(aYear);
    const int count = aRetireActs.Count();
    acts.clear();
    keys.clear();
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        TActSortKeys& key = keys.emplace_back(aRetireActs[i]);
        acts.push_back({i, entry ? entry->IndexOfAct(key.Name()) : -1});
    }
    std::stable_sort(acts.begin(), acts.end(), [this](const TTaxNeutralPlacedAct& a, const TTaxNeutralPlacedAct& b) {
        if (a.Place != b.Place)
            return a.Place < b.Place;
        return CompareKeys(FDefaultDist, keys[static_cast<std::size_t>(a.Keys)],
                           keys[static_cast<std::size_t>(b.Keys)]) < 0;
    });
    order.clear();
    for (const TTaxNeutralPlacedAct& placed : acts)
        order.push_back(keys[static_cast<std::size_t>(placed.Keys)].Act());
    // The names go with the sort, not with the thread.
    keys.clear();
    aRetireActs.SetOrder(order.data(), count);
}

bool TTaxNeutralConfig::GetHasPostRetirementSortOrder(int aRetireYear) const
{
    for (const TRetireDateActPriorty* entry : FYears)
        if (entry->Year() > aRetireYear)
            return true;
    return false;
}

// ----------------------------------------------------------------- manager

TRetireActDistMgr::TRetireActDistMgr() : FTaxNeutral(this) {}

void TRetireActDistMgr::SetAllowAccessToRestricedDistFunds(bool aValue)
{
    if (aValue == FAllowAccessToRestricedDistFunds)
        return;
    FAllowAccessToRestricedDistFunds = aValue;
    Changed();
}

void TRetireActDistMgr::SetAllowAccessToRestricedTaxFunds(bool aValue)
{
    if (aValue == FAllowAccessToRestricedTaxFunds)
        return;
    FAllowAccessToRestricedTaxFunds = aValue;
    Changed();
}

void TRetireActDistMgr::SetBracketSensative(bool aValue)
{
    if (aValue == FBracketSensative)
        return;
    FBracketSensative = aValue;
    Changed();
}

TRetireAccountRequestType TRetireActDistMgr::GetHighRequestType() const
{
    return FAllowAccessToRestricedDistFunds ? rartUnrestrictedNeed : rartRestrictedNeed;
}

void TRetireActDistMgr::Assign(const TRetireActDistMgr& aItem)
{
    FTaxNeutral.Assign(aItem.FTaxNeutral);
}

void TRetireActDistMgr::AssignDefaultsDist(const TRetireActDistPriority& aDefaults)
{
    FTaxNeutral.DefaultDist().Assign(aDefaults.TaxNeutral());
}

void TRetireActDistMgr::ClearCustomOrdering()
{
    if (!GetHasCustomOrdering())
        return;
    FTaxNeutral.Clear();
    Changed();
}

void TRetireActDistMgr::ClearCustomOrderingForYear(int aYear)
{
    if (FTaxNeutral.Years().ClearCustomizationForYear(aYear))
        Changed();
}

void TRetireActDistMgr::Changed()
{
    if (FOnChanged.Assigned())
        FOnChanged(this);
}
