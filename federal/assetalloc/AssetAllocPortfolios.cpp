// Model portfolios, fund families, funds and the score grid.
#include "federal/assetalloc/AssetAllocateClass.h"

#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <cmath>

namespace {

// Portfolios, families, funds and the score grid are kept as INI text and read back from it. This
// section holds the settings and count of TAAPortfolios together with the bounds and rows of
// TPortfolioGridData, so the two classes must not use the same key for different things. Each
// portfolio has its own section, "PortfolioModel0", "PortfolioModel1" and so on, and what it holds
// adds a tail to that name, as in "PortfolioModel0_Family1_Fund2". Scores then find a portfolio in
// one of two ways: by each portfolio's own range (GetInRange) or by a cell of the grid
// (GetPortfolioIDFromGrid).
const QString PortfolioSection = QStringLiteral("Portfolio");

// Reads an enum stored as its number. aDefault serves only when the key gives no number of its
// own; a number outside 0..aHigh becomes 0, not aDefault. With aHigh = 2 a stored 7 gives the
// enumerator 0. aHigh must be raised when an enumerator is added, or the new value is read back as
// 0.
template <class E>
E ReadOrdinal(const TCustomIniFile& aINI, const QString& aSection, const QString& aKey, E aDefault, int aHigh)
{
    const int value = aINI.ReadInteger(aSection, aKey, static_cast<int>(aDefault));
    return static_cast<E>(value >= 0 && value <= aHigh ? value : 0);
}

// Notes of several lines share one INI value, so they are decoded first and split after;
// WriteNotes does the same two steps in reverse.
QStringList ReadNotes(const TCustomIniFile& aINI, const QString& aSection)
{
    return AASplitLines(DecodeINIValue(aINI.ReadString(aSection, QStringLiteral("Notes"), QString())));
}

void WriteNotes(TCustomIniFile& aINI, const QString& aSection, const QStringList& aNotes)
{
    aINI.WriteString(aSection, QStringLiteral("Notes"), EncodeINIValue(AAJoinLines(aNotes)));
}

// The elements of a comma text: commas and blanks separate, a double quote
// starts an element that runs to the closing quote ("" inside stands for
// one quote); two commas in a row make an empty element.
QStringList SplitCommaText(const QString& aText)
{
    // An empty or blank text gives no elements at all, not one empty element. "1,,3" gives "1", ""
    // and "3"; "1 2" gives "1" and "2". Each pass of the outer loop starts on a character that is
    // not blank and takes at least that one, so the loop ends.
    QStringList items;
    int i = 0;
    const int n = aText.size();
    while (i < n && aText[i].unicode() <= 32)
        ++i;
    while (i < n)
    {
        QString item;
        if (aText[i] == QLatin1Char('"'))
        {
            ++i;
            while (i < n)
            {
                if (aText[i] == QLatin1Char('"'))
                {
                    // The doubled quote has to be looked for before the closing one, or an element
                    // would end at its first inner quote. A quote that is never closed takes the
                    // rest of the text.
                    if (i + 1 < n && aText[i + 1] == QLatin1Char('"'))
                    {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += aText[i++];
            }
        }
        // Takes a plain element, and also text that touches a closing quote: "a"b gives the one
        // element ab.
        while (i < n && aText[i] != QLatin1Char(',') && aText[i].unicode() > 32)
            item += aText[i++];
        items << item;
        while (i < n && aText[i].unicode() <= 32)
            ++i;
        if (i < n && aText[i] == QLatin1Char(','))
        {
            ++i;
            while (i < n && aText[i].unicode() <= 32)
                ++i;
            // A comma at the end stands for one more, empty element, which the outer loop would
            // miss because no text is left. "3," gives "3" and "", so a grid row with an empty
            // last cell keeps its length.
            if (i >= n)
                items << QString();
        }
    }
    return items;
}

// The text of a bound as it ends the keys "SecondDescript_" and "PrimaryRecord". Loading and
// saving must build it in the same way: with another format here, rows and descriptions already
// stored would not be found.
QString BoundName(double aBound)
{
    return FormatTrimmedValue(aBound, 4);
}

std::vector<double> BoundsOf(const TDoubleList& aList)
{
    std::vector<double> bounds;
    for (int i = 0; i < aList.Count(); ++i)
        bounds.push_back(aList.Values(i));
    return bounds;
}

std::vector<double> BoundsOf(const TSecondScoreItems& aList)
{
    std::vector<double> bounds;
    for (TSecondScoreItem* item : aList)
        bounds.push_back(item->Value());
    return bounds;
}

// Both ends belong to the range, so a score equal to the high end of one portfolio and the low end
// of the next fits both.
bool InRange(double aScore, double aLow, double aHigh)
{
    return aScore >= aLow && aScore <= aHigh;
}

}   // namespace

// Finds the bucket of a score, aBounds being the upper limits in ascending order and the first
// bucket starting at 0. With bounds 10, 20, 30 a score of 10 gives 0, 10.5 gives 1, and 31 or -1
// gives -1. With no bounds the result is -1.
int AAScoreBucket(const std::vector<double>& aBounds, double aScore)
{
    double lower = 0.0;
    for (std::size_t i = 0; i < aBounds.size(); ++i)
    {
        // Neighbouring buckets share a limit, so no fractional score falls between them; the
        // shared value goes to the lower bucket because that one is tried first.
        if (aScore >= lower && aScore <= aBounds[i])
            return static_cast<int>(i);
        lower = aBounds[i];
    }
    return -1;
}

// ---------------------------------------------------------------- funds

void TAAFund::Assign(const TAAFund& aSource)
{
    FID = aSource.FID;
    FName = aSource.FName;
    FWeight = aSource.FWeight;
    FNotes = aSource.FNotes;
    FMean = aSource.FMean;
    FStdDev = aSource.FStdDev;
    FColor = aSource.FColor;
}

// Missing keys give 0 or empty text, so a section that is not there loads as a blank fund and
// raises nothing here.
void TAAFund::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection)
{
    FID = aINI.ReadInteger(aSection, QStringLiteral("ID"), 0);
    FName = aINI.ReadString(aSection, QStringLiteral("Name"), QString());
    FWeight = aINI.ReadFloat(aSection, QStringLiteral("Weight"), 0.0);
    FStdDev = aINI.ReadFloat(aSection, QStringLiteral("StdDev"), 0.0);
    FMean = aINI.ReadFloat(aSection, QStringLiteral("Mean"), 0.0);
    FNotes = ReadNotes(aINI, aSection);
    SetSortOrder(aINI.ReadInteger(aSection, QStringLiteral("SortOrder"), 0));
}

void TAAFund::SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const
{
    aINI.WriteInteger(aSection, QStringLiteral("ID"), FID);
    aINI.WriteString(aSection, QStringLiteral("Name"), FName);
    aINI.WriteFloat(aSection, QStringLiteral("Weight"), FWeight);
    aINI.WriteFloat(aSection, QStringLiteral("StdDev"), FStdDev);
    aINI.WriteFloat(aSection, QStringLiteral("Mean"), FMean);
    WriteNotes(aINI, aSection, FNotes);
    aINI.WriteInteger(aSection, QStringLiteral("SortOrder"), SortOrder());
}

TAAFund* TAAFunds::Add()
{
    auto fund = std::make_unique<TAAFund>();
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // list owns the fund; the caller only borrows it.
    TAAFund* result = fund.get();
    Add(std::move(fund));
    return result;
}

TAAFund* TAAFunds::Add(int aID, const QString& aName, double aWeight, const QStringList& aNotes, double aMean,
                       double aStdDev)
{
    // All values are set before the fund joins the list, because joining sorts the list at once.
    auto fund = std::make_unique<TAAFund>();
    fund->SetID(aID);
    fund->SetName(aName);
    fund->SetWeight(aWeight);
    fund->Notes() = aNotes;
    fund->SetMean(aMean);
    fund->SetStdDev(aStdDev);
    TAAFund* result = fund.get();
    Add(std::move(fund));
    return result;
}

// Adds a fund and sorts the list again, so the new fund need not be the last one and indexes taken
// earlier may no longer fit. The result is the fund's place after the sort, which is why the
// pointer is kept to look it up.
int TAAFunds::Add(std::unique_ptr<TAAFund> aFund)
{
    const TAAFund* item = aFund.get();
    TObjectList<TAAFund>::Add(std::move(aFund));
    SortList();
    return IndexOf(item);
}

// The sum of the weights as they stand; nothing here scales them or checks them against 100. An
// empty list gives 0.
double TAAFunds::TotalWeight() const
{
    double total = 0.0;
    for (TAAFund* fund : *this)
        total += fund->Weight();
    return total;
}

void TAAFunds::Assign(const TAAFunds& aSource)
{
    // Without this test Clear would empty the source as well, and nothing would be left to copy.
    if (&aSource == this)
        return;
    Clear();
    for (TAAFund* source : aSource)
    {
        // Each fund is copied into a new object, so the two lists share no funds and either may be
        // changed or destroyed alone.
        auto fund = std::make_unique<TAAFund>();
        fund->Assign(*source);
        Add(std::move(fund));
    }
}

// aBase is the section name of the owner, a portfolio or a family. For "PortfolioModel2" the count
// belongs to "PortfolioModel2_Fund" and the funds are in "PortfolioModel2_Fund0",
// "PortfolioModel2_Fund1" and so on.
void TAAFunds::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase)
{
    Clear();
    const QString head = aBase + QStringLiteral("_Fund");
    const int count = ReadAAListCount(aINI, head);
    for (int k = 0; k < count; ++k)
    {
        auto fund = std::make_unique<TAAFund>();
        fund->LoadFromINIFile(aINI, head + QString::number(k));
        // The base class Add is called by name to pass by the sorting Add of this class; one sort
        // after the loop is enough.
        TObjectList<TAAFund>::Add(std::move(fund));
    }
    SortList();
}

void TAAFunds::SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const
{
    const QString head = aBase + QStringLiteral("_Fund");
    aINI.WriteInteger(head, QStringLiteral("Count"), Count());
    // Funds are numbered by their present place in the list, so the numbers in the section names
    // say nothing of the fund IDs.
    for (int k = 0; k < Count(); ++k)
        Items(k)->SaveToINIFile(aINI, head + QString::number(k));
}

// ---------------------------------------------------------------- families

void TAAFamilyFund::Assign(const TAAFamilyFund& aSource)
{
    FID = aSource.FID;
    FName = aSource.FName;
    FNotes = aSource.FNotes;
    FMean = aSource.FMean;
    FStdDev = aSource.FStdDev;
    FType = aSource.FType;
    // The family's funds are copied as objects of its own, not shared with the source.
    FFunds.Assign(aSource.FFunds);
}

void TAAFamilyFund::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection)
{
    FID = aINI.ReadInteger(aSection, QStringLiteral("ID"), 0);
    FName = aINI.ReadString(aSection, QStringLiteral("Name"), QString());
    FStdDev = aINI.ReadFloat(aSection, QStringLiteral("StdDev"), 0.0);
    FMean = aINI.ReadFloat(aSection, QStringLiteral("Mean"), 0.0);
    // "Order" is the older name of the sort order; "SortOrder" wins when
    // both are there.
    const int order = aINI.ReadInteger(aSection, QStringLiteral("Order"), 0);
    FNotes = ReadNotes(aINI, aSection);
    // The type is stored as two Booleans. "Default" is tested first and wins if both are on; with
    // neither on, the family has no special type.
    if (aINI.ReadBool(aSection, QStringLiteral("Default"), false))
        FType = aafftDefault;
    else if (aINI.ReadBool(aSection, QStringLiteral("General"), false))
        FType = aafftRecommended;
    else
        FType = aafftNone;
    SetSortOrder(aINI.ReadInteger(aSection, QStringLiteral("SortOrder"), order));
    // The family's own section name is the base for its funds, which is how
    // "PortfolioModel0_Family1" leads to "PortfolioModel0_Family1_Fund0".
    FFunds.LoadFromINIFile(aINI, aSection);
}

void TAAFamilyFund::SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const
{
    aINI.WriteInteger(aSection, QStringLiteral("ID"), FID);
    aINI.WriteString(aSection, QStringLiteral("Name"), FName);
    aINI.WriteFloat(aSection, QStringLiteral("StdDev"), FStdDev);
    aINI.WriteFloat(aSection, QStringLiteral("Mean"), FMean);
    // The sort order is written under both names, with the same value, so a reader that knows only
    // "Order" gets it too.
    aINI.WriteInteger(aSection, QStringLiteral("Order"), SortOrder());
    WriteNotes(aINI, aSection, FNotes);
    aINI.WriteBool(aSection, QStringLiteral("Default"), FType == aafftDefault);
    aINI.WriteBool(aSection, QStringLiteral("General"), FType == aafftRecommended);
    aINI.WriteInteger(aSection, QStringLiteral("SortOrder"), SortOrder());
    FFunds.SaveToINIFile(aINI, aSection);
}

TAAFamilyFund* TAAFamilyFunds::Add()
{
    auto family = std::make_unique<TAAFamilyFund>();
    TAAFamilyFund* result = family.get();
    Add(std::move(family));
    return result;
}

TAAFamilyFund* TAAFamilyFunds::Add(int aID, const QString& aName, const QStringList& aNotes, double aMean,
                                   double aStdDev, int aSortOrder, TAAFamilyFundType aType)
{
    auto family = std::make_unique<TAAFamilyFund>();
    family->SetID(aID);
    family->SetName(aName);
    family->Notes() = aNotes;
    family->SetMean(aMean);
    family->SetStdDev(aStdDev);
    family->SetSortOrder(aSortOrder);
    family->SetFamilyFundType(aType);
    TAAFamilyFund* result = family.get();
    Add(std::move(family));
    return result;
}

// Appends without sorting, unlike TAAFunds::Add, so the caller decides when to sort; loading does
// so once at its end. The base class name in the call is needed, as without it the method would
// call itself.
int TAAFamilyFunds::Add(std::unique_ptr<TAAFamilyFund> aFamily)
{
    return TObjectList<TAAFamilyFund>::Add(std::move(aFamily));
}

// Gives the first family with the ID, or null if there is none. The list goes on owning the
// family.
TAAFamilyFund* TAAFamilyFunds::GetByID(int aID) const
{
    for (TAAFamilyFund* family : *this)
        if (family->ID() == aID)
            return family;
    return nullptr;
}

// More than one family may carry the same type; the first in list order is returned, so sorting
// can change the answer. Null if no family has the type.
TAAFamilyFund* TAAFamilyFunds::GetByType(TAAFamilyFundType aType) const
{
    for (TAAFamilyFund* family : *this)
        if (family->FamilyFundType() == aType)
            return family;
    return nullptr;
}

int TAAFamilyFunds::TotalFundCount() const
{
    int count = 0;
    for (TAAFamilyFund* family : *this)
        count += family->Funds().Count();
    return count;
}

// Sorts by the user's locale with case left out. This changes the order of the list itself, and
// with it the flat indexes of TAAPortfolios::GetFamilyByIdx and GetFamilyIdx.
void TAAFamilyFunds::SortByName()
{
    Sort([](const TAAFamilyFund& a, const TAAFamilyFund& b) {
        return QString::localeAwareCompare(a.Name().toLower(), b.Name().toLower()) < 0;
    });
}

void TAAFamilyFunds::Assign(const TAAFamilyFunds& aSource)
{
    if (&aSource == this)
        return;
    Clear();
    for (TAAFamilyFund* source : aSource)
    {
        auto family = std::make_unique<TAAFamilyFund>();
        family->Assign(*source);
        Add(std::move(family));
    }
}

// Uses the same section scheme as the funds, with "_Family" as the tail, and lets each family load
// its own funds before the list is sorted.
void TAAFamilyFunds::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase)
{
    Clear();
    const QString head = aBase + QStringLiteral("_Family");
    const int count = ReadAAListCount(aINI, head);
    for (int j = 0; j < count; ++j)
    {
        auto family = std::make_unique<TAAFamilyFund>();
        family->LoadFromINIFile(aINI, head + QString::number(j));
        Add(std::move(family));
    }
    SortList();
}

void TAAFamilyFunds::SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const
{
    const QString head = aBase + QStringLiteral("_Family");
    aINI.WriteInteger(head, QStringLiteral("Count"), Count());
    for (int j = 0; j < Count(); ++j)
        Items(j)->SaveToINIFile(aINI, head + QString::number(j));
}

// ---------------------------------------------------------------- portfolio

TAAPortfolio::TAAPortfolio()
{
    // Goes through the setter so that the daily factors fit the zero rate from the start: both
    // become 1.0, which is no growth.
    SetROR(0.0);
}

// Keeps the annual rate and the two daily growth factors in step, so FROR should be changed only
// through here. A rate of 8 gives 1.08 to the power 1/365, about 1.000211, which multiplied by
// itself 365 times is 1.08 again; the second factor does the same for 366 days. The rate must not
// be below -100, as the base of the power would then be negative.
void TAAPortfolio::SetROR(double aValue)
{
    FROR = aValue;
    FDailyROR365 = std::pow(1.0 + aValue / 100.0, 1.0 / 365.0);
    FDailyROR366 = std::pow(1.0 + aValue / 100.0, 1.0 / 366.0);
}

// Tests the scores by the portfolio's own method. The standard method ignores aScore2, and the low
// and high ends count as inside.
bool TAAPortfolio::ScoreInRange(double aScore1, double aScore2) const
{
    switch (FScoringMethod)
    {
    case aasmStandard: return InRange(aScore1, FLow1, FHigh1);
    case aasmTwoSeparateValues: return InRange(aScore1, FLow1, FHigh1) && InRange(aScore2, FLow2, FHigh2);
    // Only the lower score is tested, and against its own range: scores 30 and 20 test 20 against
    // Low2 to High2. Equal scores use the first range.
    case aasmLowestOfTwo: return aScore1 <= aScore2 ? InRange(aScore1, FLow1, FHigh1) : InRange(aScore2, FLow2, FHigh2);
    }
    // Reached only if FScoringMethod holds a value outside the three cases.
    throw EAssetAllocError(QStringLiteral("scoring method not implemented"));
}

// Gives the range as text for the scoring method. The standard method shows the name and the first
// range, whatever the prefixes. With two scores and both prefixes given, the prefixes label the
// ranges, the name is left out and the text ends with a blank; if either prefix is empty, the name
// with both ranges in brackets is used.
QString TAAPortfolio::FormattedScoreRange(const QString& aPrefix1, const QString& aPrefix2) const
{
    const QString low1 = FormatTrimmedValue(FLow1, 4);
    const QString high1 = FormatTrimmedValue(FHigh1, 4);
    if (FScoringMethod == aasmStandard)
        return QStringLiteral("%1 [%2 to %3]").arg(FName, low1, high1);
    // The blank before "OR" is part of the joiner, since the patterns below put none between the
    // first high value and it; a comma follows the number directly.
    const QString joiner = FScoringMethod == aasmLowestOfTwo ? QStringLiteral(" OR") : QStringLiteral(",");
    const QString low2 = FormatTrimmedValue(FLow2, 4);
    const QString high2 = FormatTrimmedValue(FHigh2, 4);
    if (!aPrefix1.isEmpty() && !aPrefix2.isEmpty())
        return QStringLiteral("%1 %2 to %3%4 %5 %6 to %7 ").arg(aPrefix1, low1, high1, joiner, aPrefix2, low2, high2);
    return QStringLiteral("%1 [%2 to %3%4 %5 to %6]").arg(FName, low1, high1, joiner, low2, high2);
}

void TAAPortfolio::Assign(const TAAPortfolio& aSource)
{
    if (&aSource == this)
        return;
    FID = aSource.FID;
    FName = aSource.FName;
    FDescription = aSource.FDescription;
    FNotes = aSource.FNotes;
    FPortfolioMethod = aSource.FPortfolioMethod;
    FScoringMethod = aSource.FScoringMethod;
    FLow1 = aSource.FLow1;
    FHigh1 = aSource.FHigh1;
    FLow2 = aSource.FLow2;
    FHigh2 = aSource.FHigh2;
    FMean = aSource.FMean;
    FStdDev = aSource.FStdDev;
    // Set through the setter so that the daily factors are worked out for the copied rate.
    SetROR(aSource.FROR);
    // Both holding lists are copied, whichever of them the portfolio method uses.
    FFamilies.Assign(aSource.FFamilies);
    FFunds.Assign(aSource.FFunds);
}

// aIndex is the number in the section name, not the portfolio's ID. The portfolio method has to be
// read before the holdings, because it decides which of the two lists is loaded.
void TAAPortfolio::LoadFromINIFile(const TCustomIniFile& aINI, int aIndex)
{
    const QString section = QStringLiteral("PortfolioModel%1").arg(aIndex);
    FName = aINI.ReadString(section, QStringLiteral("Name"), QString());
    FDescription = aINI.ReadString(section, QStringLiteral("Description"), QString());
    FID = aINI.ReadInteger(section, QStringLiteral("ID"), 0);
    FScoringMethod = ReadOrdinal(aINI, section, QStringLiteral("ScoringMethod"), aasmStandard, 2);
    FPortfolioMethod = ReadOrdinal(aINI, section, QStringLiteral("PortfolioMethod"), aapmtNormal, 1);
    FLow1 = aINI.ReadFloat(section, QStringLiteral("Low1"), 0.0);
    FHigh1 = aINI.ReadFloat(section, QStringLiteral("High1"), 0.0);
    FLow2 = aINI.ReadFloat(section, QStringLiteral("Low2"), 0.0);
    FHigh2 = aINI.ReadFloat(section, QStringLiteral("High2"), 0.0);
    FMean = aINI.ReadFloat(section, QStringLiteral("Mean"), 0.0);
    FStdDev = aINI.ReadFloat(section, QStringLiteral("StdDev"), 0.0);
    SetROR(aINI.ReadFloat(section, QStringLiteral("ROR"), 0.0));
    SetSortOrder(aINI.ReadInteger(section, QStringLiteral("SortOrder"), 0));
    FNotes = ReadNotes(aINI, section);
    // Both lists are emptied, since only one is loaded below; otherwise a portfolio loaded again
    // with the other method would keep its earlier holdings.
    FFamilies.Clear();
    FFunds.Clear();
    if (FPortfolioMethod == aapmtFamilyFunds)
        FFamilies.LoadFromINIFile(aINI, section);
    else
        FFunds.LoadFromINIFile(aINI, section);
}

void TAAPortfolio::SaveToINIFile(TCustomIniFile& aINI, int aIndex) const
{
    const QString section = QStringLiteral("PortfolioModel%1").arg(aIndex);
    aINI.WriteString(section, QStringLiteral("Name"), FName);
    aINI.WriteString(section, QStringLiteral("Description"), FDescription);
    aINI.WriteInteger(section, QStringLiteral("ID"), FID);
    aINI.WriteInteger(section, QStringLiteral("ScoringMethod"), FScoringMethod);
    aINI.WriteInteger(section, QStringLiteral("PortfolioMethod"), FPortfolioMethod);
    aINI.WriteFloat(section, QStringLiteral("Low1"), FLow1);
    aINI.WriteFloat(section, QStringLiteral("High1"), FHigh1);
    aINI.WriteFloat(section, QStringLiteral("Low2"), FLow2);
    aINI.WriteFloat(section, QStringLiteral("High2"), FHigh2);
    aINI.WriteFloat(section, QStringLiteral("Mean"), FMean);
    aINI.WriteFloat(section, QStringLiteral("StdDev"), FStdDev);
    aINI.WriteFloat(section, QStringLiteral("ROR"), FROR);
    aINI.WriteInteger(section, QStringLiteral("SortOrder"), SortOrder());
    WriteNotes(aINI, section, FNotes);
    // Only the list that belongs to the portfolio method is written, matching what LoadFromINIFile
    // reads.
    if (FPortfolioMethod == aapmtFamilyFunds)
        FFamilies.SaveToINIFile(aINI, section);
    else
        FFunds.SaveToINIFile(aINI, section);
}

// ---------------------------------------------------------------- second score

TSecondScoreItem* TSecondScoreItems::Add()
{
    return Add(0.0);
}

// Appends in the order of the calls and does not sort, so bounds have to be added in ascending
// order for GetScoreIndex.
TSecondScoreItem* TSecondScoreItems::Add(double aValue)
{
    auto item = std::make_unique<TSecondScoreItem>();
    item->SetValue(aValue);
    TSecondScoreItem* result = item.get();
    TObjectList<TSecondScoreItem>::Add(std::move(item));
    return result;
}

// The column of the score grid for a second score, or -1 if the score is below 0 or above the last
// bound.
int TSecondScoreItems::GetScoreIndex(double aScore) const
{
    return AAScoreBucket(BoundsOf(*this), aScore);
}

void TSecondScoreItems::Assign(const TSecondScoreItems& aSource)
{
    if (&aSource == this)
        return;
    Clear();
    // Add returns the new item, so value and description are set in one step and the order of the
    // source is kept.
    for (TSecondScoreItem* source : aSource)
        Add(source->Value())->SetDescrip(source->Descrip());
}

QString TSecondScoreItems::CommaText() const
{
    QStringList values;
    for (TSecondScoreItem* item : *this)
        values << FormatTrimmedValue(item->Value(), 4);
    return values.join(QLatin1Char(','));
}

// Replaces the bounds one at a time, so an element that is no number stops the work with the
// bounds before it already in the list: "10,20,x,40" leaves 10 and 20.
// TPortfolioGridData::LoadFromINIFile relies on this. The new items get no descriptions here.
void TSecondScoreItems::SetCommaText(const QString& aValue)
{
    Clear();
    for (const QString& element : SplitCommaText(aValue))
        Add(StrToFloat(element));
}

// ---------------------------------------------------------------- grid

TPortfolioGridData::TPortfolioGridData() : FScore1List(false)
{
    // Equal bounds are accepted and each takes a row. A score goes to the first row that fits, so
    // a repeated bound's row is not reached.
    FScore1List.SetDuplicates(dupAccept);
}

// Makes one row for each first-score bound and one column for each second-score bound, with -1 in
// every cell. Earlier cells are lost, so it is to be called after the bounds are set and before
// the cells are filled.
void TPortfolioGridData::UpdateScoreGrid()
{
    FScoreTable.assign(static_cast<std::size_t>(FScore1List.Count()),
                       std::vector<int>(static_cast<std::size_t>(FScore2List.Count()), -1));
}

// Looks up the cell where the two scores meet. With first bounds 10, 20 and second bounds 5, 15,
// the scores 12 and 5 give row 1, column 0. The result is -1 if a score lies outside its bounds or
// the cell is empty.
int TPortfolioGridData::GetPortfolioIDFromGrid(double aScore1, double aScore2) const
{
    const int row = AAScoreBucket(BoundsOf(FScore1List), aScore1);
    const int column = FScore2List.GetScoreIndex(aScore2);
    // The bounds and the table are separate fields, and the table gets its size only in
    // UpdateScoreGrid or by Assign, so the row and the column are checked against the table
    // itself.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= FScoreTable.size())
        return -1;
    const std::vector<int>& cells = FScoreTable[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size())
        return -1;
    return cells[static_cast<std::size_t>(column)];
}

QString TPortfolioGridData::SecondScoreDescrip(double aScore2) const
{
    const int index = FScore2List.GetScoreIndex(aScore2);
    return index < 0 ? QString() : FScore2List[index]->Descrip();
}

void TPortfolioGridData::Assign(const TPortfolioGridData& aSource)
{
    if (&aSource == this)
        return;
    FScore1List.Assign(aSource.FScore1List);
    FScore2List.Assign(aSource.FScore2List);
    // Copied with both bound lists, as a cell has meaning only by its row and column.
    FScoreTable = aSource.FScoreTable;
    FUseDescripInSecondScore = aSource.FUseDescripInSecondScore;
}

void TPortfolioGridData::LoadFromINIFile(const TCustomIniFile& aINI)
{
    // A damaged bound list keeps the bounds before the damage: the
    // questionnaire still loads, with a smaller grid.
    try
    {
        FScore1List.SetCommaText(
            DecodeINIValue(aINI.ReadString(PortfolioSection, QStringLiteral("PrimaryScores"), QString())));
    }
    catch (const EConvertError&)
    {}
    // The second list has its own try block, so damage in the first list does not keep this one
    // from being read.
    try
    {
        FScore2List.SetCommaText(
            DecodeINIValue(aINI.ReadString(PortfolioSection, QStringLiteral("SecondaryScores"), QString())));
    }
    catch (const EConvertError&)
    {}
    FUseDescripInSecondScore = aINI.ReadBool(PortfolioSection, QStringLiteral("UseSecondScoreDescrip"), false);
    // The keys are built from the bounds, so the second list must be complete by now. With the
    // flag off, stored descriptions are not read.
    if (FUseDescripInSecondScore)
        for (TSecondScoreItem* item : FScore2List)
            item->SetDescrip(DecodeINIValue(aINI.ReadString(
                PortfolioSection, QStringLiteral("SecondDescript_") + BoundName(item->Value()), QString())));
    // Must come after both bound lists and before the rows: it gives the table its size, which the
    // loop below indexes without a check on r.
    UpdateScoreGrid();
    for (int r = 0; r < FScore1List.Count(); ++r)
    {
        const QString text = DecodeINIValue(aINI.ReadString(
            PortfolioSection, QStringLiteral("PrimaryRecord") + BoundName(FScore1List.Values(r)), QString()));
        const QStringList cells = SplitCommaText(text);
        std::vector<int>& row = FScoreTable[static_cast<std::size_t>(r)];
        // Cells beyond the number of columns are dropped, and columns without a cell keep their
        // -1. An empty or unreadable cell also becomes -1.
        for (int c = 0; c < cells.size() && static_cast<std::size_t>(c) < row.size(); ++c)
            row[static_cast<std::size_t>(c)] = StrToIntDef(cells[c], -1);
    }
}

void TPortfolioGridData::SaveToINIFile(TCustomIniFile& aINI) const
{
    aINI.WriteString(PortfolioSection, QStringLiteral("PrimaryScores"),
                     EncodeINIValue(FScore1List.GetCommaText(QString())));
    aINI.WriteString(PortfolioSection, QStringLiteral("SecondaryScores"), EncodeINIValue(FScore2List.CommaText()));
    aINI.WriteBool(PortfolioSection, QStringLiteral("UseSecondScoreDescrip"), FUseDescripInSecondScore);
    if (FUseDescripInSecondScore)
        for (TSecondScoreItem* item : FScore2List)
            aINI.WriteString(PortfolioSection, QStringLiteral("SecondDescript_") + BoundName(item->Value()),
                             EncodeINIValue(item->Descrip()));
    // Without bounds on both sides the grid has no cells, so no rows are written.
    if (FScore1List.Count() == 0 || FScore2List.Count() == 0)
        return;
    for (int r = 0; r < FScore1List.Count(); ++r)
    {
        QStringList cells;
        if (static_cast<std::size_t>(r) < FScoreTable.size())
            for (int cell : FScoreTable[static_cast<std::size_t>(r)])
                cells << (cell < 1 ? QString() : QString::number(cell));
        aINI.WriteString(PortfolioSection, QStringLiteral("PrimaryRecord") + BoundName(FScore1List.Values(r)),
                         EncodeINIValue(cells.join(QLatin1Char(','))));
    }
}

// ---------------------------------------------------------------- portfolio list

TAAPortfolios::TAAPortfolios(TAAPortfolioType aModelType, TAAStatisticsMethod aStatsMethod,
                             TAAScoringMethod aScoringMethod)
    : FModelType(aModelType), FScoringMethod(aScoringMethod), FStatsMethod(aStatsMethod)
{}

TAAPortfolio* TAAPortfolios::Add()
{
    auto portfolio = std::make_unique<TAAPortfolio>();
    TAAPortfolio* result = portfolio.get();
    Add(std::move(portfolio));
    return result;
}

// The portfolio method and the scoring method come from the list as it is set now, not from
// arguments, so the list's own settings have to be right before portfolios are added this way.
TAAPortfolio* TAAPortfolios::Add(int aID, const QString& aName, const QString& aDescription, double aLow1,
                                 double aHigh1, double aLow2, double aHigh2, double aMean, double aStdDev, double aROR,
                                 int aSortOrder)
{
    auto portfolio = std::make_unique<TAAPortfolio>();
    portfolio->SetID(aID);
    portfolio->SetName(aName);
    portfolio->SetDescription(aDescription);
    portfolio->SetLow1(aLow1);
    portfolio->SetHigh1(aHigh1);
    portfolio->SetLow2(aLow2);
    portfolio->SetHigh2(aHigh2);
    portfolio->SetMean(aMean);
    portfolio->SetStdDev(aStdDev);
    portfolio->SetROR(aROR);
    portfolio->SetSortOrder(aSortOrder);
    portfolio->SetPortfolioMethod(FModelType);
    portfolio->SetScoringMethod(FScoringMethod);
    TAAPortfolio* result = portfolio.get();
    Add(std::move(portfolio));
    return result;
}

// Appends and leaves the order alone; loading sorts once when all portfolios are in.
int TAAPortfolios::Add(std::unique_ptr<TAAPortfolio> aPortfolio)
{
    return TObjectList<TAAPortfolio>::Add(std::move(aPortfolio));
}

TAAPortfolio* TAAPortfolios::GetByID(int aID) const
{
    for (TAAPortfolio* portfolio : *this)
        if (portfolio->ID() == aID)
            return portfolio;
    return nullptr;
}

// Searches the families of all portfolios in list order. If two portfolios hold families with the
// same ID, the one in the earlier portfolio is returned; null if there is none.
TAAFamilyFund* TAAPortfolios::GetFamilyByID(int aFamilyID) const
{
    for (TAAPortfolio* portfolio : *this)
        if (TAAFamilyFund* family = portfolio->Families().GetByID(aFamilyID))
            return family;
    return nullptr;
}

// Adds the matches to aTarget without emptying it first. Several portfolios can match, for
// instance ranges 0 to 10 and 10 to 20 for a score of 10. The pointers are borrowed from this list
// and end with its portfolios.
void TAAPortfolios::GetInRange(std::vector<TAAPortfolio*>& aTarget, double aScore1, double aScore2) const
{
    for (TAAPortfolio* portfolio : *this)
        if (portfolio->ScoreInRange(aScore1, aScore2))
            aTarget.push_back(portfolio);
}

// Decides what a chosen ID means: true if it names a family, false if it names a portfolio.
// ValidPortfolioID and DefaultID both ask this, so they read an ID in the same way.
bool TAAPortfolios::FamilySelection() const
{
    return FModelType == aapmtFamilyFunds && (FStatsMethod == aasmFamilyFund || FStatsMethod == aasmFund);
}

// With nothing to choose from, any ID is accepted: an empty list, or a choice among families when
// the first portfolio has none. These are the same cases in which DefaultID gives -1, so its
// result passes here.
bool TAAPortfolios::ValidPortfolioID(int aID) const
{
    if (IsEmpty())
        return true;
    if (!FamilySelection())
        return GetIDExists(aID);
    // Only the first portfolio is asked whether there are families, while the search below goes
    // through all of them.
    if (First()->Families().IsEmpty())
        return true;
    return GetFamilyByID(aID) != nullptr;
}

// The ID of the first choice in list order, so it depends on the sorting. It is a family's or a
// portfolio's ID as FamilySelection says.
int TAAPortfolios::DefaultID() const
{
    if (IsEmpty())
        return -1;
    if (FamilySelection())
        return First()->Families().IsEmpty() ? -1 : First()->Families().First()->ID();
    return First()->ID();
}

// Counts the funds where the model type keeps them, in families or directly in portfolios, which
// is the same set GetFundIdx numbers.
int TAAPortfolios::TotalFundCount() const
{
    int count = 0;
    for (TAAPortfolio* portfolio : *this)
        count += FModelType == aapmtFamilyFunds ? portfolio->Families().TotalFundCount() : portfolio->Funds().Count();
    return count;
}

// Turns one running number over the families of all portfolios into a portfolio and a family. With
// 2 and 3 families, index 3 passes the first portfolio, leaving 1, and gives the second family of
// the second portfolio. GetFamilyIdx is the reverse.
void TAAPortfolios::GetFamilyByIdx(int aIndex, TAAPortfolio*& aPortfolio, TAAFamilyFund*& aFamily) const
{
    // The results are cleared first, so an index that is negative or too high leaves them null;
    // callers have to test for that.
    aPortfolio = nullptr;
    aFamily = nullptr;
    if (aIndex < 0)
        return;
    int index = aIndex;
    for (TAAPortfolio* portfolio : *this)
    {
        const int count = portfolio->Families().Count();
        if (index < count)
        {
            aPortfolio = portfolio;
            aFamily = portfolio->Families()[index];
            return;
        }
        index -= count;
    }
}

// Numbers the funds through all families of all portfolios. If the families hold 2, 0 and 4 funds,
// index 3 becomes 1 after the first, stays 1 after the empty one, and gives the second fund of the
// third family.
void TAAPortfolios::GetFamilyFundByIdx(int aIndex, TAAPortfolio*& aPortfolio, TAAFamilyFund*& aFamily,
                                       TAAFund*& aFund) const
{
    aPortfolio = nullptr;
    aFamily = nullptr;
    aFund = nullptr;
    if (aIndex < 0)
        return;
    int index = aIndex;
    for (TAAPortfolio* portfolio : *this)
        for (TAAFamilyFund* family : portfolio->Families())
        {
            const int count = family->Funds().Count();
            if (index < count)
            {
                aPortfolio = portfolio;
                aFamily = family;
                aFund = family->Funds()[index];
                return;
            }
            index -= count;
        }
}

// The same count for funds held directly by portfolios; families are not looked at. The portfolio
// is given as its index, and -1 with a null fund means that aIndex was out of range.
void TAAPortfolios::GetPortfolioFundByIdx(int aIndex, int& aPortfolioIdx, TAAFund*& aFund) const
{
    aPortfolioIdx = -1;
    aFund = nullptr;
    if (aIndex < 0)
        return;
    int index = aIndex;
    for (int p = 0; p < Count(); ++p)
    {
        const int count = Items(p)->Funds().Count();
        if (index < count)
        {
            aPortfolioIdx = p;
            aFund = Items(p)->Funds()[index];
            return;
        }
        index -= count;
    }
}

// Compares addresses, not IDs, so a copy of a family is not found even if its ID is the same. The
// result is -1 for a family outside this list.
int TAAPortfolios::GetFamilyIdx(const TAAFamilyFund* aFamily) const
{
    int index = 0;
    for (TAAPortfolio* portfolio : *this)
        for (TAAFamilyFund* family : portfolio->Families())
        {
            if (family == aFamily)
                return index;
            ++index;
        }
    return -1;
}

// The reverse of GetFamilyFundByIdx when the model type is family funds, and of
// GetPortfolioFundByIdx otherwise. The loops must go in the same order as those methods, or the
// numbers would no longer match. Funds are compared by address.
int TAAPortfolios::GetFundIdx(const TAAFund* aFund) const
{
    int index = 0;
    for (TAAPortfolio* portfolio : *this)
    {
        if (FModelType == aapmtFamilyFunds)
        {
            for (TAAFamilyFund* family : portfolio->Families())
                for (TAAFund* fund : family->Funds())
                {
                    if (fund == aFund)
                        return index;
                    ++index;
                }
        }
        else
            for (TAAFund* fund : portfolio->Funds())
            {
                if (fund == aFund)
                    return index;
                ++index;
            }
    }
    return -1;
}

void TAAPortfolios::Assign(const TAAPortfolios& aSource)
{
    // Unlike the other Assign methods, which return quietly, this one raises an error when given
    // itself. The test comes before Clear, so the list is still whole when the error is raised.
    if (&aSource == this)
        throw EAssetAllocError(QStringLiteral("unable to assign TAAPortfolios to self"));
    Clear();
    FUseDescrpAsPortName = aSource.FUseDescrpAsPortName;
    FUseCustomSortOrder = aSource.FUseCustomSortOrder;
    FScoringMethod = aSource.FScoringMethod;
    FModelType = aSource.FModelType;
    FStatsMethod = aSource.FStatsMethod;
    FScoreModel = aSource.FScoreModel;
    // Grid cells hold portfolio IDs, not pointers, so they fit the copied portfolios without any
    // change.
    FGridData.Assign(aSource.FGridData);
    for (TAAPortfolio* source : aSource)
    {
        auto portfolio = std::make_unique<TAAPortfolio>();
        portfolio->Assign(*source);
        Add(std::move(portfolio));
    }
}

// Reads only the two display flags and leaves the portfolios and the grid as they are, so it can
// also be called alone.
void TAAPortfolios::LoadBasicData(const TCustomIniFile& aINI)
{
    FUseDescrpAsPortName = aINI.ReadBool(PortfolioSection, QStringLiteral("UseDescripAsPlanName"), false);
    FUseCustomSortOrder = aINI.ReadBool(PortfolioSection, QStringLiteral("UseCustomSortOrder"), false);
}

void TAAPortfolios::LoadFromINIFile(const TCustomIniFile& aINI)
{
    LoadBasicData(aINI);
    FScoringMethod = ReadOrdinal(aINI, PortfolioSection, QStringLiteral("ScoringMethod"), aasmStandard, 2);
    // The present model type, statistics method and score model are the defaults here, so a file
    // without these keys keeps what the constructor or an earlier load set. The scoring method
    // above goes back to standard instead.
    FModelType = ReadOrdinal(aINI, PortfolioSection, QStringLiteral("ModelType"), FModelType, 1);
    FStatsMethod = ReadOrdinal(aINI, PortfolioSection, QStringLiteral("StatsMethod"), FStatsMethod, 3);
    FScoreModel = ReadOrdinal(aINI, PortfolioSection, QStringLiteral("ScoreModel"), FScoreModel, 1);
    Clear();
    const int count = ReadAAListCount(aINI, PortfolioSection);
    for (int i = 0; i < count; ++i)
    {
        auto portfolio = std::make_unique<TAAPortfolio>();
        portfolio->LoadFromINIFile(aINI, i);
        Add(std::move(portfolio));
    }
    // Sorting may move portfolios away from the numbers of their sections. The grid is not
    // affected, as its cells name portfolios by ID.
    SortList();
    FGridData.LoadFromINIFile(aINI);
}

void TAAPortfolios::SaveToINIFile(TCustomIniFile& aINI) const
{
    aINI.WriteBool(PortfolioSection, QStringLiteral("UseDescripAsPlanName"), FUseDescrpAsPortName);
    aINI.WriteBool(PortfolioSection, QStringLiteral("UseCustomSortOrder"), FUseCustomSortOrder);
    aINI.WriteInteger(PortfolioSection, QStringLiteral("ScoringMethod"), FScoringMethod);
    aINI.WriteInteger(PortfolioSection, QStringLiteral("ModelType"), FModelType);
    aINI.WriteInteger(PortfolioSection, QStringLiteral("StatsMethod"), FStatsMethod);
    aINI.WriteInteger(PortfolioSection, QStringLiteral("ScoreModel"), FScoreModel);
    aINI.WriteInteger(PortfolioSection, QStringLiteral("Count"), Count());
    // Sections are numbered by the present order, so after a sort a portfolio may be saved under
    // another number than it was loaded from; its ID stays the lasting key.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(aINI, i);
    FGridData.SaveToINIFile(aINI);
}
