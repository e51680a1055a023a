/*
 * Turns the settings of an employer contribution into a paragraph of English or Spanish prose.
 * Model data is first flattened into a TERContribDescripValues record. The language-neutral code
 * in TERContribBase then turns that record into clauses, joins them into a sentence and wraps
 * further sentences around the result. Sentence patterns come from the virtual-style Texts() call,
 * so both languages share one control flow and differ in their tables. TERContribBook picks the
 * language, and the free functions at the end build the record, ask the book for the text and
 * replace a blank result with the book's "no contribution" word unless the caller allows blanks.
 */
#include "plans/contrib/ERContribDescrip.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "plans/contrib/ContribTiers.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

// The sentences of one language. A pattern's "%s", "%d", "%0.2f", "%.2f"
// and "%.0m" each take the next argument, already worded; "%%" is "%".
struct TERContribTexts
{
    // The paragraph.
    QString Percent, Dollar, Conditional, ProfitSharing, Integration, YearlyCap, WageBaseSplit, Employer;
    // The tables in Texts() fill this struct by position, so a field added, removed or moved here
    // needs the same change in both language tables. Neighbouring fields share the type QString,
    // so a swapped pair would still compile and only show up as wrong wording.
    QString FreqAllChecks, FreqLastOfMonth, FreqLastOfQuarter, FreqLastOfYear;
    QString RothWithPreTax1, RothWithPreTax2, Roth, AggregateLimit, AnnualLimit, DepositYear, DepositQuarter;
    QString AYear, Years, WaitingPeriod, FirstPart, Match, PaycheckCap;
    QString NumberOne, Separator, LastSeparator, AfterYears, One, Plural, NoContribution;
    // The tiers by bound, [method - etmSalary]: first, middle, last bounded,
    // last open (none for the matching tiers).
    QString Matches, Contributes;
    // The second index follows the enum order salary, age, years of service, percent matching.
    // Each row in the language tables has to list its patterns in that order.
    QString First[4], Middle[4], LastBounded[4], LastOpen[4];
    QString YOSFirstOneYear;
    // The years-of-service matching groups.
    QString ForLower, ForUpper, FirstGroupOneYear, FirstGroup, MiddleGroup, LastGroup, GroupMatches, EmployerMatches,
        FirstBand, NoMatch, NoMatchBound, And, Comma, NextBand;
};

namespace {

// Fills a pattern of the sentence tables.
QString Fmt(const QString& aPattern, std::initializer_list<QString> aArgs)
{
    // The pattern is scanned once and inserted arguments are never scanned again. That lets
    // callers pass a half-built paragraph containing "6%" as an argument without its percent sign
    // being taken for a specifier. For example "%0.2f%% for income" with "8.00" gives "8.00% for
    // income".
    QString out;
    auto arg = aArgs.begin();
    for (int i = 0; i < aPattern.size(); ++i)
    {
        const QChar c = aPattern[i];
        // A "%" that is the last character of the pattern has nothing to introduce and is copied
        // as it stands.
        if (c != u'%' || i + 1 >= aPattern.size())
        {
            out += c;
            continue;
        }
        if (aPattern[i + 1] == u'%')
        {
            out += u'%';
            ++i;
            continue;
        }
        // A specifier runs to its conversion letter.
        int end = i + 1;
        // Digits and dots are skipped, so the width and precision in "%0.2f" have no effect; the
        // caller has already rounded the number.
        while (end < aPattern.size() && !aPattern[end].isLetter())
            ++end;
        // With too few arguments the specifier simply vanishes from the text, and surplus
        // arguments are ignored. Neither case is reported, so the count has to be right at the
        // call.
        if (arg != aArgs.end())
            out += *arg++;
        // Leaves i on the conversion letter; the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

// The result brings its own percent sign, so patterns fed from here must not add "%%". Patterns
// fed from V4, V2 or Fixed2 have to supply the sign themselves where one is wanted.
QString P(double aValue)
{
    return FormatTrimmedPercent(aValue, 4);
}
QString V4(double aValue)
{
    return FormatTrimmedValue(aValue, 4);
}
QString V2(double aValue)
{
    return FormatTrimmedValue(aValue, 2);
}
QString Money(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}
// Keeps trailing zeros, unlike V2 and V4: 8 becomes "8.00".
QString Fixed2(double aValue)
{
    return QString::number(aValue, 'f', 2);
}

// Leading and trailing blanks and control characters removed.
QString TrimText(const QString& aText)
{
    // The two loops stop when the indexes meet, so a text of blanks alone gives an empty string.
    int start = 0;
    int end = aText.size();
    while (start < end && aText[start].unicode() <= u' ')
        ++start;
    while (end > start && aText[end - 1].unicode() <= u' ')
        --end;
    return aText.mid(start, end - start);
}

QString FrequencyText(const TERContribTexts& t, TEmployerDollarContribFreq aFreq)
{
    switch (aFreq)
    {
    case edcfAllChecks: return t.FreqAllChecks;
    case edcfLastOfMonth: return t.FreqLastOfMonth;
    case edcfLastOfQuarter: return t.FreqLastOfQuarter;
    case edcfLastOfYear: return t.FreqLastOfYear;
    // A frequency without wording gives an empty string; GetERContribDescription filters out
    // edcfNone before it calls this.
    default: return {};
    }
}

bool HasTiers(const TContribTiers* aTiers)
{
    return aTiers && !aTiers->IsEmpty();
}

}   // namespace

// ------------------------------------------------------------- wording

QString TERContribBase::GetEmploymentYearsText(double aYears) const
{
    const TERContribTexts& t = Texts();
    // Only exactly 1 takes the singular, giving "after one year of employment"; 2 gives "after 2
    // years of employment" and 0.5 also takes the plural.
    if (aYears == 1)
        return Fmt(t.AfterYears, {t.One, QString()});
    return Fmt(t.AfterYears, {V4(aYears), t.Plural});
}

QString TERContribBase::GetMatchText(double aMatchPercent, double aMaxMatchPercent, double aMaxMatchDollar) const
{
    const TERContribTexts& t = Texts();
    // Without a maximum percent the match is of the whole contribution:
    // "the first 0%" would say the opposite.
    const QString prefix = aMaxMatchPercent > 0 ? Fmt(t.FirstPart, {P(aMaxMatchPercent)}) : QString();
    // The prefix ends in its own blank and is set straight before "employee's contribution". A 50
    // percent match with a maximum of 6 reads "matches 50% of the first 6% of the employee's
    // contribution"; without a maximum the prefix is empty and no double blank is left.
    QString text = Fmt(t.Match, {P(aMatchPercent), prefix});
    if (aMaxMatchDollar > 0)
        text = Fmt(t.PaycheckCap, {text, Money(aMaxMatchDollar)});
    return text;
}

QString TERContribBase::JoinClauses(const QStringList& aClauses) const
{
    const TERContribTexts& t = Texts();
    const int n = static_cast<int>(aClauses.size());
    // Two clauses read "A; and B.", while three are numbered: "(1) A; (2) B; and (3) C.". The
    // number follows the separator, so the separators themselves hold no numbers. An empty list
    // would give a lone full stop, which is why callers test for clauses first.
    const bool numbered = n > 2;
    QString text = numbered ? t.NumberOne : QString();
    text += aClauses.value(0);
    for (int i = 1; i < n; ++i)
    {
        text += i == n - 1 ? t.LastSeparator : t.Separator;
        if (numbered)
            text += u"(%1) "_s.arg(i + 1);
        text += aClauses[i];
    }
    return text + u'.';
}

QString TERContribBase::NoERContrib() const
{
    return Texts().NoContribution;
}

QString TERContribBase::TierTextByBounds(const TContribTiers& aTiers, TEmployerTierMethod aTierMethod) const
{
    const TERContribTexts& t = Texts();
    // Used as the column of the pattern arrays, so this method may only be called for the four
    // methods from etmSalary to etmPercentMatching. GetTierText makes sure of that and of a
    // non-empty list.
    const int kind = aTierMethod - etmSalary;
    const auto bound = [aTierMethod](double aHigh) {
        switch (aTierMethod)
        {
        case etmSalary: return Money(aHigh);
        case etmAge: return V2(aHigh);
        case etmYOS: return V4(aHigh);
        // Percent matching keeps its bounds as fractions of pay, so 0.06 is shown as 6; the other
        // methods keep theirs in the unit shown.
        default: return V4(aHigh * 100);
        }
    };
    QString text = aTierMethod == etmPercentMatching ? t.Matches : t.Contributes;
    const int n = aTiers.Count();
    // A tier stores only its upper bound; its lower bound is the text of the tier before it. The
    // list therefore has to be in ascending order. Years-of-service tiers of 3% up to 2 and 5%
    // with no upper bound read "contributes 3% of income for employees with less than 2 years of
    // service (YOS) and 5% of income after 2 YOS".
    QString previous;
    for (int i = 0; i < n; ++i)
    {
        const TContribTier* tier = aTiers[i];
        // Letters are given only from three tiers up: (a), (b), (c). With fewer, the label is
        // empty and the patterns close up around it.
        const QString label = n >= 3 ? u"(%1) "_s.arg(QChar(u'a' + i)) : QString();
        // Tier rates are fractions, 0.05 for 5%, while the plain rates in TERContribDescripValues
        // are already percentages. Mixing the two would be off by a factor of 100.
        const QString rate = V4(tier->Percent() * 100);
        const QString current = bound(tier->High());
        // A single tier is both first and last and takes this branch, so it is worded by its upper
        // bound.
        if (i == 0)
        {
            if (aTierMethod == etmYOS && tier->High() == 1)
                text += Fmt(t.YOSFirstOneYear, {label, rate});
            else
                text += Fmt(t.First[kind], {label, rate, current});
        }
        else if (i < n - 1)
            text += Fmt(t.Middle[kind], {label, rate, previous, current});
        else
        {
            // A negative upper bound means "and above", and for years of service so does a bound
            // over 75. Percent matching is kept out because its LastOpen pattern is empty and the
            // tier would drop out of the sentence.
            const bool open =
                (aTierMethod != etmPercentMatching && tier->High() < 0) || (aTierMethod == etmYOS && tier->High() > 75);
            text += open ? Fmt(t.LastOpen[kind], {label, rate, previous})
                         : Fmt(t.LastBounded[kind], {label, rate, previous, current});
        }
        previous = current;
    }
    return text;
}

// Works on two levels: tiers with the same High form a group of service years, and inside a group
// each tier is a band of the employee's contribution limited by MaxPercent. Tiers with equal High
// must be adjacent, because a group is recognised only by comparing with the group just written.
// Within a group the bands must ascend by MaxPercent.
QString TERContribBase::TierTextByYOSGroups(bool aHasClauses, bool& aStartsSentence, const TContribTiers& aTiers) const
{
    const TERContribTexts& t = Texts();
    const int groups = aTiers.GetHighCount();
    double key = -1;
    double previousKey = -1;
    int seen = 0;
    QString text;
    for (int index = 0; index < aTiers.Count(); ++index)
    {
        const TContribTier* opening = aTiers[index];
        // The inner loop has already worded every tier of this group, so the rest of them are
        // passed over.
        if (DoubleValuesSame(opening->High(), key))
            continue;
        previousKey = key;
        key = opening->High();
        ++seen;
        TContribTiers group;
        aTiers.AddTiersByHigh(key, group);
        // The last group is worded by the bound of the group before it, and its own bound is not
        // shown. Bounds of 2, 5 and 10 give "the first 2 years", "between 2 and 5 YOS" and "5 or
        // more YOS".
        if (seen == groups && index > 0)
            text = Fmt(t.LastGroup, {text, V4(previousKey)});
        else if (seen == groups)
        {
            // One group only: no heading.
        }
        else if (index == 0)
        {
            QString lead = t.ForLower;
            if (!aHasClauses)
            {
                // With no clause before it, the heading opens the sentence as "For the first ...",
                // and the flag tells the caller to leave out "The employer ". The flag is only
                // ever set here, never cleared, so callers start it at false.
                lead = t.ForUpper;
                aStartsSentence = true;
            }
            text = key == 1 ? Fmt(t.FirstGroupOneYear, {lead}) : Fmt(t.FirstGroup, {lead, V4(key)});
        }
        else
            text = Fmt(t.MiddleGroup, {text, V4(previousKey), V4(key)});
        // A lone group has no heading and continues "The employer " with "matches "; after a
        // heading the employer has to be named again.
        text += groups == 1 ? t.GroupMatches : t.EmployerMatches;

        for (int g = 0; g < group.Count(); ++g)
        {
            const TContribTier* tier = group[g];
            if (g == 0 && tier->Percent() > 0)
                text = Fmt(t.FirstBand, {text, P(tier->Percent() * 100), P(tier->MaxPercent() * 100)});
            else if (g == 0)
            {
                QString none = t.NoMatch;
                // The limit on the unmatched part is named when another band of the group follows
                // or when this tier ends the list. Testing for the end of the list first keeps the
                // look at the next tier within bounds.
                const bool lastOfList = index + 1 >= aTiers.Count();
                if (tier->MaxPercent() > 0 && (lastOfList || DoubleValuesSame(aTiers[index + 1]->High(), tier->High())))
                    none = Fmt(t.NoMatchBound, {none, P(tier->MaxPercent() * 100)});
                text += u' ' + none;
            }
            else
            {
                text += g == group.Count() - 1 ? t.And : t.Comma;
                // Limits are cumulative, but the sentence speaks of the next slice, so the earlier
                // limit is subtracted. Bands of 100% up to 0.03 and 50% up to 0.05 read "100% of
                // the employee's contribution up to 3% of pay and 50% of the next 2%".
                text = Fmt(t.NextBand, {text, P(tier->Percent() * 100),
                                        P((tier->MaxPercent() - group[g - 1]->MaxPercent()) * 100)});
            }
        }
    }
    return text;
}

QString TERContribBase::GetTierText(bool aHasClauses, bool& aStartsSentence, const TContribTiers* aTiers,
                                    TEmployerTierMethod aTierMethod) const
{
    // The empty string is dropped by the caller's add, so a missing list leaves no trace in the
    // sentence.
    if (!HasTiers(aTiers))
        return {};
    switch (aTierMethod)
    {
    case etmSalary:
    case etmAge:
    case etmYOS:
    case etmPercentMatching: return TierTextByBounds(*aTiers, aTierMethod);
    case etmYOSPercentMatching: return TierTextByYOSGroups(aHasClauses, aStartsSentence, *aTiers);
    default: return {};
    }
}

// Collects one clause per active setting, in fixed order, joins them into the main sentence, then
// adds the Roth part, limits, deposit timing and waiting period. Each later step takes the whole
// text so far as its first argument, so the order of steps is the order of sentences.
QString TERContribBase::GetERContribDescription(const TERContribDescripValues& v) const
{
    const TERContribTexts& t = Texts();
    QStringList clauses;
    // Captures the list by reference, so the same helper serves the Roth clauses after the list is
    // cleared.
    const auto add = [&clauses](const QString& aClause) {
        if (!aClause.isEmpty())
            clauses << aClause;
    };
    if (v.Percent > 0)
        add(Fmt(t.Percent, {P(v.Percent)}));
    if (v.DollarContrib > 0 && v.DollarContribFreq != edcfNone)
        add(Fmt(t.Dollar, {Money(v.DollarContrib), FrequencyText(t, v.DollarContribFreq)}));
    if (v.MatchPercent > 0)
        add(GetMatchText(v.MatchPercent, v.MaxMatchPercent, v.MaxMatchDollar));
    if (v.ConditionalEEMin > 0 && v.ConditionalERContrib > 0)
        add(Fmt(t.Conditional, {P(v.ConditionalERContrib), P(v.ConditionalEEMin)}));
    if (v.ProfitSharing > 0)
    {
        QString text = Fmt(t.ProfitSharing, {V4(v.ProfitSharing)});
        if (v.ProfitSharingSSOption != depsssimNone)
        {
            // The doubled rate is held to 5.7 points above the base: 4 gives min(9.7, 8) = 8.00,
            // while 10 gives min(15.7, 20) = 15.70. The other option adds the custom points
            // instead.
            const double above = v.ProfitSharingSSOption == depsssimDouble
                                     ? std::min(v.ProfitSharing + 5.7, 2 * v.ProfitSharing)
                                     : v.ProfitSharing + v.ProfitSharingSSCustom;
            text = Fmt(t.Integration, {text, Fixed2(above)});
        }
        // Applied after the integration wording so that the yearly cap stands behind both rates.
        if (v.ProfitSharingMaxDollar > 0)
            text = Fmt(t.YearlyCap, {text, Money(v.ProfitSharingMaxDollar)});
        add(text);
    }
    if (v.SSWBActive)
        add(Fmt(t.WageBaseSplit, {Fixed2(v.SSWBPercentBelow), Fixed2(v.SSWBPercentAbove)}));
    if (v.ProfitSharingClasses)
        add(ProfitSharingClassesClause(v.ProfitSharingClasses));
    // Tiers must stay the last clause. The flag can become true only if no clause came before, so
    // the tier text is then the sole clause and may open the sentence itself.
    bool startsSentence = false;
    add(GetTierText(!clauses.isEmpty(), startsSentence, v.Tiers, v.TierMethod));

    QString text;
    if (!clauses.isEmpty())
        text = startsSentence ? JoinClauses(clauses) : t.Employer + JoinClauses(clauses);

    // Nothing about Roth, the aggregate limit included, is written without a Roth part.
    if (v.HasRoth)
    {
        clauses.clear();
        if (v.RothMatchPercent > 0)
            add(GetMatchText(v.RothMatchPercent, v.RothMaxPercent, v.RothMaxDollar));
        if (v.RothTieredMatching && HasTiers(v.RothTiers))
        {
            // Required by the signature only: percent matching never sets it, so the result needs
            // no look.
            bool rothStarts = false;
            add(GetTierText(!clauses.isEmpty(), rothStarts, v.RothTiers, etmPercentMatching));
        }
        // A shared match is told by a fixed sentence, and the Roth clauses gathered above are then
        // not used. Trimming removes the leading blanks of the Roth wording when there is no main
        // sentence before it.
        if (v.RothMatchesWithPreTax)
            text = TrimText(text + t.RothWithPreTax1 + t.RothWithPreTax2);
        else if (!clauses.isEmpty())
            text = TrimText(text + t.Roth + JoinClauses(clauses));
        if ((v.RothMatchesWithPreTax || !clauses.isEmpty()) && v.AggregateLimit > 0)
            text = Fmt(t.AggregateLimit, {text, P(v.AggregateLimit)});
    }
    // From here on sentences are added even if no contribution clause was written. The text is
    // then no longer empty, so OrNone does not replace it.
    if (v.CustomERAnnualLimit > 0)
        text = Fmt(t.AnnualLimit, {text, Money(v.CustomERAnnualLimit)});
    if (v.ERDepositTiming == dedtLastContribOfYear)
        text = Fmt(t.DepositYear, {text});
    else if (v.ERDepositTiming == dedtLastContribOfQuarter)
        text = Fmt(t.DepositQuarter, {text});
    if (v.PlanWaitYears > 0)
    {
        // Exactly 1 reads "a year"; other values keep their number, such as "2 years".
        const QString wait = v.PlanWaitYears == 1 ? t.AYear : V4(v.PlanWaitYears) + t.Years;
        text = Fmt(t.WaitingPeriod, {text, wait});
    }
    return text;
}

// ------------------------------------------------------------- English

QString TERContribEnglish::GetProfitSharingClassesText(const TDCProfitSharingEmployerClasses* aClasses) const
{
    if (!aClasses || aClasses->IsEmpty())
        return {};
    // Both values go in through one arg call, which replaces in a single pass, so a class name
    // containing "%1" is not expanded again.
    if (aClasses->Count() == 1)
        return u"contributes %1% to the employee class %2"_s.arg(Fixed2(aClasses->First()->Percent()),
                                                                 aClasses->First()->EmployeeClass());
    QString text = u"contributes profit sharing to following classes of employees: "_s;
    for (int i = 0; i < aClasses->Count(); ++i)
    {
        // Three classes are joined as "5.00% to A, 3.00% to B and 2.00% to C".
        if (i > 0)
            text += i == aClasses->Count() - 1 ? u" and"_s : u","_s;
        text += u" %1% to %2"_s.arg(Fixed2((*aClasses)[i]->Percent()), (*aClasses)[i]->EmployeeClass());
    }
    return text;
}

const TERContribTexts& TERContribEnglish::Texts() const
{
    // Built once, on the first call, and shared by later calls through the returned reference.
    // Blanks at either end of a string matter, since the pieces are glued together without adding
    // any.
    static const TERContribTexts texts{
        u"contributes %s of pay"_s,
        u"contributes %.0m %s"_s,
        u"contributes %s of income if the employee contributes %s of income"_s,
        u"contributes %s%% profit sharing"_s,
        u"%s for income below the annual Social Security Wage Base (SSWB) and %0.2f%% for income above the SSWB"_s,
        u"%s (up to %.0m per year)"_s,
        u"contributes %0.2f%% for income below the annual Social Security Wage Base (SSWB) and %0.2f%% for income above the SSWB"_s,
        u"The employer "_s,
        u"per paycheck"_s,
        u"per month"_s,
        u"the last paycheck of each quarter"_s,
        u"the last paycheck of the year"_s,
        u" The employer's matching contribution includes "_s,
        u"employee's contribution to the pre-tax and Roth Account."_s,
        u"  For the Roth account, the employer "_s,
        u"%s  The aggregate limit for the employer contribution is %s of pay."_s,
        u"%s The employer contribution has an annual limit of %.0m."_s,
        u"%s The employer's deposit occurs with the last contribution of the year."_s,
        u"%s The employer's deposit occurs with the last contribution of the quarter."_s,
        u"a year"_s,
        u" years"_s,
        u"%s The employee must have %s of service before they are eligible for participation."_s,
        u"first %s of the "_s,
        u"matches %s of the %semployee's contribution"_s,
        u"%s, limited to %.0m per paycheck"_s,
        u"(1) "_s,
        u"; "_s,
        u"; and "_s,
        u"after %s year%s of employment"_s,
        u"one"_s,
        u"s"_s,
        u"None"_s,
        u"matches "_s,
        u"contributes "_s,
        {u"%s%s%% of the first %s of annual income"_s, u"%s%s%% of income for employees %s and younger"_s,
         u"%s%s%% of income for employees with less than %s years of service (YOS)"_s,
         u"%s%s%% of the employee's contribution up to %s%% of pay"_s},
        {u", %s%s%% of income between %s and %s"_s, u", %s%s%% of the income between %s and %s"_s,
         u", %s%s%% of income between %s and %s"_s, u", %s%s%% of the employee's contribution between %s%% and %s%%"_s},
        {u" and %s%s%% of income between %s and %s"_s,
         u" and %s%s%% of the income for employees between the ages of %s and %s"_s,
         u" and %s%s%% of income between %s and %s YOS"_s,
         u" and %s%s%% of their contribution between %s%% and %s%% of pay"_s},
        {u" and %s%s%% of income above %s"_s,
         u" and %s%s%% of the income for employees who are %s years old and older"_s,
         u" and %s%s%% of income after %s YOS"_s, QString()},
        u"%s%s%% of income for employees with less than a year of service (YOS)"_s,
        u"for"_s,
        u"For"_s,
        u"%s the first year of service (YOS)"_s,
        u"%s the first %s years of service (YOS)"_s,
        u"%s; for employees who have between %s and %s YOS"_s,
        u"%s; and for employees with %s or more YOS"_s,
        u"matches "_s,
        u" the employer matches "_s,
        u"%s%s of the employee's contribution up to %s of pay"_s,
        u"none of the employee contributions"_s,
        u"%s up to %s of pay"_s,
        u" and "_s,
        u", "_s,
        u"%s%s of the next %s"_s,
    };
    return texts;
}

// ------------------------------------------------------------- Spanish

const TERContribTexts& TERContribSpanish::Texts() const
{
    // Each pattern needs its specifiers in the same number and meaning as the English one, because
    // Fmt hands out arguments strictly from left to right. A translation that wants another word
    // order cannot get it by moving specifiers.
    static const TERContribTexts texts{
        u"contribuye %s del pago"_s,
        u"contribuye %.0m %s"_s,
        u"contribuye %s del ingreso si el empleado contribuye %s del ingreso"_s,
        u"contribuye %s%% por comparto de ganancias"_s,
        u"%s de los ingresos por debajo del salario base annual de la Seguridad Social y %0.2f%% de los ingresos por encima del salario base de Seguridad Social"_s,
        u"%s (hasta %.0m por año)"_s,
        u"contribuye %0.2f%% de los ingresos por debajo del salario base annual de la Seguridad Social y %0.2f%% de los ingresos por encima del salario base de Seguridad Social"_s,
        u"El empleador "_s,
        u"por sueldo"_s,
        u"por mes"_s,
        u"el último sueldo de cada trimestre"_s,
        u"el último sueldo del año"_s,
        u" La contribución que iguala el empleador incluye "_s,
        u"la contribución del empleado a sus planes antes de impuesto y Roth."_s,
        u" Para la cuenta del Plan Roth, el empleador "_s,
        u"%s  El límite agregado para la contribución del empleado es %s del pago."_s,
        u"%s La contribución del empleador tiene un límite anual de %.0m."_s,
        u"%s El depósito del empleador se produce con la última contribución del año."_s,
        u"%s El depósito del empleador se produce con la última contribución del trimestre."_s,
        u"un año"_s,
        u" años"_s,
        u"%s El empleado debe tener %s de servicio antes de ser elegibles para la participación."_s,
        u"al primer %s "_s,
        u"iguala con un %s %sde contribución del empleador"_s,
        u"%s, con un límite de %.0m por sueldo"_s,
        u"(1) "_s,
        u"; "_s,
        u"; y "_s,
        u"después de %s año%s de empleo"_s,
        u"un"_s,
        u"s"_s,
        u"Ninguno"_s,
        u"iguala "_s,
        u"contribuye "_s,
        {u"%s%s%% de los primeros %s del ingreso anual"_s,
         u"%s%s%% del ingreso para empleados de %s de edad o menores"_s,
         u"%s%s%% del ingreso para empleados con menos de %s años de servicio (ADS)"_s,
         u"%s%s%% de las contribuciones del empleado hasta %s%% del pago"_s},
        {u", %s%s%% del ingreso entre %s y %s"_s, u", %s%s%% del ingreso entre %s y %s"_s,
         u", %s%s%% del ingreso para %s a %s ADS"_s,
         u", %s%s%% de las contribuciones del empleado entre %s%% and %s%%"_s},
        {u" y %s%s%% del ingreso entre %s y %s"_s, u" y %s%s%% del ingreso para empleados entre la edad de %s y %s"_s,
         u" y %s%s%% del ingreso para ADS entre %s y %s"_s,
         u" y %s%s%% de las contribuciones del empleado entre %s%% y %s%% del pago"_s},
        {u" y %s%s%% del ingreso encima de %s"_s, u" y %s%s%% del ingreso para empleados que tengan %s años o más"_s,
         u" y %s%s%% del ingreso para ADS mayores a %s"_s, QString()},
        u"%s%s%% del ingreso para empleados con menos de un año de servicio (ADS)"_s,
        u"por"_s,
        u"Por"_s,
        u"%s el primer año de servicio (ADS)"_s,
        u"%s los primeros %s años de servicio (ADS)"_s,
        u"%s; para empleados que tienen entre %s y %s ADS"_s,
        u"%s; y para empleados con %s o más ADS"_s,
        u"iguala "_s,
        u" el empleador iguala "_s,
        u"%s%s de las contribuciones del empleado hasta %s del pago"_s,
        u"ninguna de las contribuciones del empleado"_s,
        u"%s hasta %s del pago"_s,
        u" y "_s,
        u", "_s,
        u"%s%s de los siguientes %s"_s,
    };
    return texts;
}

// ---------------------------------------------------------------- book

TERContribBook::TERContribBook()
    : FEnglishER(std::make_unique<TERContribEnglish>()), FSpanishER(std::make_unique<TERContribSpanish>())
{}

TERContribBook::~TERContribBook() = default;

const TCustomBookClass& TERContribBook::Class()
{
    // A function-local static, so the address handed over at registration stays valid for the rest
    // of the program run.
    static const TCustomBookClass bookClass{
        "TERContribBook", []() -> std::unique_ptr<TCustomBook> { return std::make_unique<TERContribBook>(); }};
    return bookClass;
}

const TERContribBase& TERContribBook::Wording() const
{
    // Asked on each call, so a change of language takes effect with the next text. Every language
    // other than Spanish gets the English wording.
    if (Language() == SpanishLanguageID)
        return *FSpanishER;
    return *FEnglishER;
}

QString TERContribBook::GetERContribDescription(const TERContribDescripValues& aValues) const
{
    return Wording().GetERContribDescription(aValues);
}

QString TERContribBook::NoERContrib() const
{
    return Wording().NoERContrib();
}

void RegisterERContribBook()
{
    RegisterCustomBookClasses({&TERContribBook::Class()});
}

// ------------------------------------------------------ from the model

TERContribDescripValues ERContribDescripValues(const TDCERContrib& aERContrib, const QString& aProfitSharingClass,
                                               double aCustomERAnnualLimit, double aPlanWaitYears)
{
    // The tier and class lists are passed on as pointers into the model, so aERContrib and its
    // plan must outlive the returned record.
    TERContribDescripValues v;
    v.Percent = aERContrib.Percent();
    v.DollarContrib = aERContrib.DollarContribValue().ToDouble();
    v.DollarContribFreq = aERContrib.DollarContribFreq();
    v.MatchPercent = aERContrib.MatchPercent();
    v.MaxMatchPercent = aERContrib.MatchMaxPercent();
    v.MaxMatchDollar = aERContrib.MatchMaxDollar();
    v.ConditionalEEMin = aERContrib.ConditionalEEMin();
    v.ConditionalERContrib = aERContrib.ConditionalERContrib();

    const TDCProfitSharing& sharing = *aERContrib.ProfitSharing();
    const bool byClass = sharing.Method() == epsmEmployeeClass;
    // Only the flat-rate and employee-class methods give a single rate. Under any other method the
    // rate keeps its default, and the integration and cap settings copied below count only when
    // the rate is above zero.
    if (sharing.Method() == epsmFlatRate)
        v.ProfitSharing = sharing.FlatPercent();
    else if (byClass)
        v.ProfitSharing = sharing.EmployeeClasses()->RateByClass(aProfitSharingClass);
    v.ProfitSharingMaxDollar = sharing.MaxDollar();
    v.ProfitSharingSSOption = sharing.SSIMethod();
    v.ProfitSharingSSCustom = sharing.SSICustomPercent();
    // With "None" as the class there is no one class to speak for, so the whole list of classes is
    // handed over to be described.
    if (byClass && SameText(aProfitSharingClass, u"None"_s))
        v.ProfitSharingClasses = sharing.EmployeeClasses();

    v.TierMethod = aERContrib.TierMethod();
    v.Tiers = aERContrib.Tiers();
    const IDCERContribPlan* plan = aERContrib.DCPlan();
    // A non-null roth implies a non-null plan, which makes the plan->HasRothAct() call valid. If
    // any of the three conditions fails, the Roth fields keep their defaults.
    if (const TDCERRothMatchingContrib* roth = plan ? plan->ERRothContrib() : nullptr; roth && plan->HasRothAct())
    {
        v.HasRoth = true;
        v.RothMatchPercent = roth->MatchPercent();
        v.RothMaxPercent = roth->MatchMaxPercent();
        v.RothMaxDollar = roth->MatchMaxDollar();
        v.RothTieredMatching = roth->CalcTiered();
        v.RothTiers = roth->Tiers();
        v.RothMatchesWithPreTax = roth->ERMatchesWithPreTaxContrib();
    }
    v.AggregateLimit = aERContrib.AggregateLimit();
    v.CustomERAnnualLimit = aCustomERAnnualLimit;
    v.PlanWaitYears = aPlanWaitYears;
    v.ERDepositTiming = aERContrib.DepositTiming();
    v.SSWBActive = aERContrib.SSWB().Active;
    v.SSWBPercentBelow = aERContrib.SSWB().PercentBelow;
    v.SSWBPercentAbove = aERContrib.SSWB().PercentAbove;
    return v;
}

namespace {

QString OrNone(const TERContribBook& aBook, const QString& aText, bool aAllowBlank)
{
    return aText.isEmpty() && !aAllowBlank ? aBook.NoERContrib() : aText;
}

}   // namespace

QString GetERContribDescrip(const TERContribBook& aBook, const TDCERContrib& aERContrib,
                            const QString& aProfitSharingClass, bool aAllowBlankDescip, double aCustomERAnnualLimit,
                            double aPlanWaitYears)
{
    const TERContribDescripValues values =
        ERContribDescripValues(aERContrib, aProfitSharingClass, aCustomERAnnualLimit, aPlanWaitYears);
    return OrNone(aBook, aBook.GetERContribDescription(values), aAllowBlankDescip);
}

QString GetERContribDescription(const TERContribBook& aBook, double aDollarPerPaycheck, double aPercent, double aMatch,
                                double aMaxMatch, double aMaxMatchDollar, bool aAllowBlankDescrip)
{
    TERContribDescripValues v;
    v.DollarContrib = aDollarPerPaycheck;
    // The frequency has to be set along with the amount, because the description leaves out a
    // dollar amount whose frequency is edcfNone.
    v.DollarContribFreq = aDollarPerPaycheck > 0 ? edcfAllChecks : edcfNone;
    v.Percent = aPercent;
    v.MatchPercent = aMatch;
    v.MaxMatchPercent = aMaxMatch;
    v.MaxMatchDollar = aMaxMatchDollar;
    return OrNone(aBook, aBook.GetERContribDescription(v), aAllowBlankDescrip);
}
