#pragma once
// The employer contribution of a defined-contribution plan in one paragraph
// of plain words, in English or in Spanish, for plan descriptions and
// reports:
//   "The employer contributes 3% of pay; and matches 50% of the first 6% of
//    the employee's contribution."
// The custom book "ERContribDescrip" (TERContribBook) words in Spanish for
// the language ID 13 and in English for every other.
//
//   TERContribDescripValues v;
//   v.Percent = 3;
//   QString text = book.GetERContribDescription(v);   // "" when nothing applies
//   if (text.isEmpty()) text = book.NoERContrib();      // "None" / "Ninguno"
//
// The wording reports no errors. Money is worded with the program's dollar
// format without cents ("$1,000"). QtCore only.
#include "plans/contrib/ContribTypes.h"
#include "plans/custom/LanguagesCustomBooks.h"

#include "engine/accounts/ActAccumulators.h"

#include <QString>
#include <QStringList>
#include <memory>

class TContribTiers;
class TDCERContrib;
class TDCProfitSharingEmployerClasses;
struct TERContribTexts;

// What is worded, in the order the paragraph takes it. Percents in percent,
// money in dollars; null lists are empty.
struct TERContribDescripValues
{
    double Percent = 0;           // non-elective contribution, percent of pay
    double DollarContrib = 0;     // fixed dollar contribution
    double MatchPercent = 0;      // share of the deferral matched
    double MaxMatchPercent = 0;   // pay percent up to which deferrals are matched
    double MaxMatchDollar = 0;    // cap of one paycheck's match
    double ConditionalEEMin = 0;
    double ConditionalERContrib = 0;
    double ProfitSharing = 0;   // flat profit-sharing rate
    double ProfitSharingMaxDollar = 0;
    TDCERProfitSharingSSIMethod ProfitSharingSSOption = depsssimNone;
    double ProfitSharingSSCustom = 0;   // percentage points above the wage base
    const TDCProfitSharingEmployerClasses* ProfitSharingClasses = nullptr;
    TEmployerDollarContribFreq DollarContribFreq = edcfNone;
    TEmployerTierMethod TierMethod = etmNone;
    const TContribTiers* Tiers = nullptr;
    bool HasRoth = false;   // also word the match of Roth deferrals
    double RothMatchPercent = 0;
    double RothMaxPercent = 0;
    double RothMaxDollar = 0;
    double AggregateLimit = 0;   // cap of the whole employer contribution, percent of pay
    bool RothTieredMatching = false;
    const TContribTiers* RothTiers = nullptr;
    bool RothMatchesWithPreTax = false;
    double CustomERAnnualLimit = 0;
    double PlanWaitYears = 0;   // years of service before the employee may take part
    TDCERDepositTiming ERDepositTiming = dedtWithDeposit;
    bool SSWBActive = false;
    double SSWBPercentBelow = 0;
    double SSWBPercentAbove = 0;
};

// The wording of one language. The operations are those of both languages;
// each language gives its sentences (TERContribTexts).
class TERContribBase
{
public:
    virtual ~TERContribBase() = default;

    // "after 2.5 years of employment" (one year: "after one year ...").
    virtual QString GetEmploymentYearsText(double aYears) const;
    // "matches 50% of the first 6% of the employee's contribution[, limited
    // to $100 per paycheck]"; without a maximum percent no "first" part.
    virtual QString GetMatchText(double aMatchPercent, double aMaxMatchPercent, double aMaxMatchDollar) const;
    // The clause of the tiers; empty for etmNone or no tiers. The years-of-
    // service matching sets aStartsSentence when its clause opens the
    // paragraph (aHasClauses false).
    virtual QString GetTierText(bool aHasClauses, bool& aStartsSentence, const TContribTiers* aTiers,
                                TEmployerTierMethod aTierMethod) const;
    // One clause ends with "."; two joined by "; and "; three or more
    // numbered "(1) ", "(2) " ... At least one clause.
    virtual QString JoinClauses(const QStringList& aClauses) const;
    // "None".
    virtual QString NoERContrib() const;
    // The paragraph; empty when nothing applies.
    virtual QString GetERContribDescription(const TERContribDescripValues& aValues) const;

protected:
    virtual const TERContribTexts& Texts() const = 0;
    // The clause naming the profit-sharing classes; none in the base.
    virtual QString ProfitSharingClassesClause(const TDCProfitSharingEmployerClasses*) const { return {}; }

private:
    QString TierTextByBounds(const TContribTiers& aTiers, TEmployerTierMethod aTierMethod) const;
    QString TierTextByYOSGroups(bool aHasClauses, bool& aStartsSentence, const TContribTiers& aTiers) const;
};

class TERContribEnglish : public TERContribBase
{
public:
    // "contributes 5.00% to the employee class Staff", or for several
    // "contributes profit sharing to following classes of employees:  5.00%
    // to Managers and 3.00% to Staff"; empty for none.
    QString GetProfitSharingClassesText(const TDCProfitSharingEmployerClasses* aClasses) const;

protected:
    const TERContribTexts& Texts() const override;
    QString ProfitSharingClassesClause(const TDCProfitSharingEmployerClasses* aClasses) const override
    {
        return GetProfitSharingClassesText(aClasses);
    }
};

// The Spanish wording names no profit-sharing classes.
class TERContribSpanish : public TERContribBase
{
protected:
    const TERContribTexts& Texts() const override;
};

// The custom book "ERContribDescrip".
class TERContribBook : public TCustomBook
{
public:
    TERContribBook();
    ~TERContribBook() override;
    static const TCustomBookClass& Class();
    QString Name() const override { return QStringLiteral("ERContribDescrip"); }

    QString GetERContribDescription(const TERContribDescripValues& aValues) const;
    QString NoERContrib() const;

private:
    const TERContribBase& Wording() const;

    std::unique_ptr<TERContribEnglish> FEnglishER;
    std::unique_ptr<TERContribSpanish> FSpanishER;
};

// The employer model's values as worded for a plan: the profit-sharing
// rate of aProfitSharingClass ("None": the flat rate, and the classes are
// named), the Roth match of the model's plan (when the plan keeps a Roth
// account), the plan's custom yearly employer limit and waiting years.
TERContribDescripValues ERContribDescripValues(const TDCERContrib& aERContrib, const QString& aProfitSharingClass,
                                               double aCustomERAnnualLimit, double aPlanWaitYears);
// The paragraph of an employer model; the book's "None" when it is empty
// and aAllowBlankDescip is false.
QString GetERContribDescrip(const TERContribBook& aBook, const TDCERContrib& aERContrib,
                            const QString& aProfitSharingClass, bool aAllowBlankDescip, double aCustomERAnnualLimit = 0,
                            double aPlanWaitYears = 0);
// A paragraph of these values alone (a dollar amount per paycheck when
// aDollarPerPaycheck is above 0), with the same rule for an empty one.
QString GetERContribDescription(const TERContribBook& aBook, double aDollarPerPaycheck, double aPercent, double aMatch,
                                double aMaxMatch, double aMaxMatchDollar, bool aAllowBlankDescrip);

// Registers the book "ERContribDescrip" as a custom book class; called once
// at start-up after the module of the other custom books.
void RegisterERContribBook();
