/*
 * Builds an English sentence saying how much an account holder contributes now, what that changes
 * to later, and how it grows with raises. GetActContribDescription reads the account's current
 * settings through ContribSourceOf, has GetContribSummary gather the later state, and passes both
 * to DescribeContribution. That function composes the text from phrases made by
 * DescribeContribPart. The summary holds the first scheduled change when there is one and
 * otherwise the current settings, so the current method and value travel beside it as separate
 * arguments.
 */
#include "plans/ActContribDescription.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/SavingsAct.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/model/PensionPlan.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* aText)
{
    return QCoreApplication::translate("ActContribDescription", aText);
}

// Treats amounts within 0.0001 as equal, so rounding noise such as 5 against 5.00005 is not
// reported as a change.
bool Differ(double a, double b)
{
    return std::abs(a - b) > 0.0001;
}

QString Pct(double aValue, int aDecimals)
{
    return FormatTrimmedPercent(aValue, aDecimals);
}

// The increase limit's amount in the contribution's own terms.
QString MethodAmount(TRetireActDepMethod aMethod, double aValue)
{
    switch (aMethod)
    {
    case radmDollar: return FormatTrimmedDollar(aValue);
    case radmPercentOfPay: return Pct(aValue, 2);
    case radmMaximum: break;
    }
    // Reached for radmMaximum, which has no amount of its own to print.
    return QStringLiteral("<error>");
}

// The defined-contribution pair an account belongs to: the pre-tax account
// and its Roth part (either may be the account itself).
TDCAccount* PreTaxOf(TRetireAccount* aAccount)
{
    if (auto* dc = dynamic_cast<TDCAccount*>(aAccount))
        return dc;
    if (auto* roth = dynamic_cast<TDCRothAccount*>(aAccount))
        return roth->DCAct();
    return nullptr;
}

// The contribution settings of an account the sentence describes: the
// cash-account interface, or a savings account's own deposit settings.
struct TContribSource
{
    TRetireActDepMethod Method = radmPercentOfPay;
    double Percent = 0;
    Currency Dollar;
    const TCashContribDepositInc* Inc = nullptr;
    const TCustomContribConfig* Changes = nullptr;
};

// Returns false, leaving aSource untouched, for a null account or one that is neither a
// TSavingsAct nor an ICashAccount. The savings test comes first, so a savings account's deposit
// settings win over the interface.
bool ContribSourceOf(TRetireAccount* aAccount, TContribSource& aSource)
{
    if (auto* savings = dynamic_cast<TSavingsAct*>(aAccount))
    {
        aSource.Method = savings->DepType();
        aSource.Percent = savings->DepPercent();
        aSource.Dollar = savings->DepDollar();
        aSource.Inc = &savings->DepositInc();
        aSource.Changes = &savings->CustomContribChanges();
        return true;
    }
    auto* cash = dynamic_cast<ICashAccount*>(aAccount);
    if (!cash)
        return false;
    aSource.Method = cash->GetContribMethod();
    aSource.Percent = cash->GetElectivePercent();
    aSource.Dollar = cash->GetElectiveDollar();
    if (auto* dc = dynamic_cast<TDCAccount*>(aAccount))
    {
        aSource.Inc = &dc->IncInfo();
        aSource.Changes = &dc->CustomContribChanges();
    }
    else if (auto* roth = dynamic_cast<TDCRothAccount*>(aAccount))
    {
        aSource.Inc = &roth->IncInfo();
        aSource.Changes = &roth->CustomContribChanges();
    }
    return true;
}

}   // namespace

// The number that goes with ContribMethod: percent of pay or dollars. It is 0 for radmMaximum, so
// callers must check the method before reading 0 as no contribution.
double TContribSummary::ContribValue() const
{
    switch (ContribMethod)
    {
    case radmPercentOfPay: return PercentContrib;
    case radmDollar: return DollarContrib.ToDouble();
    case radmMaximum: break;
    }
    return 0;
}

double TContribSummary::IncValue() const
{
    switch (IncMethod)
    {
    case sadimIncContribValue:
        // This step is added in the contribution's own unit, so a percent-of-pay contribution
        // takes IncPercent and a dollar one IncDollar. IncPercentage below serves the other
        // method, whatever the contribution's unit.
        return ContribMethod == radmPercentOfPay ? IncPercent : ContribMethod == radmDollar ? IncDollar : 0;
    case sadimIncContribPercent: return IncPercentage;
    default: return 0;
    }
}

bool TContribSummary::HasIncreaseRule() const
{
    if (!(IncValue() > 0))
        return false;
    // A positive step alone is not enough for limit methods 0 and 1: the first also needs a count
    // of raises, the second a cap on the increase.
    switch (IncLimitMethod)
    {
    case 0: return IncYears > 0;
    case 1: return MaxIncValue > 0;
    default: return true;
    }
}

// Throws for an account that ContribSourceOf rejects, null included, so callers wanting a quiet
// result must test that first.
void GetContribSummary(TRetireAccount* aAccount, TContribSummary& aSummary)
{
    TContribSource source;
    if (!ContribSourceOf(aAccount, source))
        throw Exception(
            Tr("Account %1 [%2] does not support ICashAccount")
                .arg(aAccount ? aAccount->GetName() : QString(), aAccount ? aAccount->ClassName() : QString()));
    // Clears whatever the caller's struct held, since many fields below are set only on some
    // paths.
    aSummary = TContribSummary();
    aSummary.ContribMethod = source.Method;

    const TCashContribDepositInc* inc = source.Inc;
    const TCustomContribConfig* changes = source.Changes;
    // Only the first event is read; later ones do not reach the sentence. With no events, the
    // account's own settings are used and Years keeps its default.
    if (inc && changes && inc->Method() == sadimCustomize && changes->Events().Count() > 0)
    {
        const TContribChangeEvent& e = *changes->Events().Items(0);
        aSummary.Years = e.Years();
        aSummary.ContribMethod = e.ContribMethod();
        aSummary.DollarContrib = e.DollarContrib();
        aSummary.PercentContrib = e.PercentContrib();
        // From here the increase rule comes from the event, not the account, so that it matches
        // the contribution it follows.
        inc = &e.IncInfo();
    }
    else
    {
        aSummary.PercentContrib = source.Percent;
        aSummary.DollarContrib = RoundCurrencyToCents(source.Dollar);
    }
    if (inc)
    {
        aSummary.IncMethod = inc->Method();
        aSummary.IncPercentage = inc->IncPercentage();
        aSummary.IncPercent = inc->IncPercent();
        aSummary.IncDollar = inc->IncDollar().ToDouble();
        aSummary.IncLimitMethod = static_cast<int>(inc->IncLimitMethod());
        aSummary.IncYears = inc->IncYears();
        aSummary.MaxIncValue = inc->MaxIncValue();
        aSummary.HasMaxContrib = inc->HasMaxContrib();
        aSummary.MaxContrib = inc->MaxContrib();
    }

    // The pre-tax account holds the split for both halves of the pair, so a Roth account is looked
    // up through its partner. The partner's method is read only once the plan is known to have a
    // Roth account.
    if (TDCAccount* pre = PreTaxOf(aAccount))
    {
        aSummary.HasRoth = pre->DCPlan() && pre->DCPlan()->HasRothAct();
        if (aSummary.HasRoth)
        {
            aSummary.IsPreTaxAct = aAccount == pre;
            aSummary.PreTaxPercentOfMax = pre->PreTaxPercentOfMax();
            aSummary.PartnerUsesMax =
                aSummary.IsPreTaxAct ? pre->RothAct().UsesMaxContribMethod() : pre->UsesMaxContribMethod();
        }
    }
}

// Words one contribution, either the opening phrase (aFirst) or the target of a later change. For
// radmMaximum, aValue is the pre-tax share of the maximum, not an amount.
QString DescribeContribPart(bool aFirst, TRetireActDepMethod aMethod, double aValue, const TContribSummary& aSummary,
                            double aMandatory)
{
    // The mandatory part belongs to the opening phrase only, so it is not repeated after a later
    // change.
    const bool withMandatory = aFirst && aMandatory > 0;
    QString text = withMandatory ? Tr("Contributes a mandatory %1 ").arg(Pct(aMandatory, 4)) : QString();
    if (aMethod == radmMaximum)
    {
        if (withMandatory)
            text += Tr("and");
        else if (aFirst)
            text = Tr("Contributes");
        // When both halves use the maximum they split it: with a pre-tax share of 60, the pre-tax
        // account shows 60% and the Roth account 100 - 60 = 40%. The two-argument arg() fills both
        // places in one pass, so nothing inside text can be taken for a marker.
        if (aSummary.HasRoth && aSummary.PartnerUsesMax)
            text = Tr("%1 %2 of").arg(text, Pct(aSummary.IsPreTaxAct ? aValue : 100 - aValue, 2));
        const QString suffix =
            aSummary.HasRoth && !aSummary.PartnerUsesMax
                ? Tr(" (after %1 contributions)").arg(aSummary.IsPreTaxAct ? Tr("Roth") : Tr("pre-tax"))
                : QString();
        return text + Tr(" the maximum allowable contribution") + suffix;
    }
    if (aValue > 0)
    {
        if (withMandatory)
            text = text.trimmed() + Tr(", and an additional elective ");
        else if (aFirst)
            text = Tr("Contributes ");
        text += (aMethod == radmDollar ? FormatTrimmedDollar(aValue) : Pct(aValue, 4)) + u' ';
        if (aMethod == radmDollar)
            text += Tr("per paycheck");
        else
            text += aFirst ? Tr("of gross pay") : Tr("of pay");
        return text;
    }
    if (!withMandatory)
        return aFirst ? Tr("No contributions are made") : Tr("stop making contributions to the account");
    return text;
}

QString DescribeContribution(TRetireActDepMethod aMethod, const TContribSummary& aSummary, double aValue,
                             double aMandatory)
{
    const TContribSummary& s = aSummary;
    const double x = s.ContribMethod == radmMaximum ? s.PreTaxPercentOfMax : s.ContribValue();
    // A change needs a future date and some difference in method, value or increase rule.
    // Otherwise the summary's state is worded as the present one.
    const bool changed = s.Years > 0 && (aMethod != s.ContribMethod || Differ(x, aValue) || s.HasIncreaseRule());
    QString text = changed ? DescribeContribPart(true, aMethod, aValue, s, aMandatory)
                           : DescribeContribPart(true, s.ContribMethod, x, s, aMandatory);
    bool verbUsed = false;
    if (changed)
    {
        const bool oneYear = !Differ(s.Years, 1);
        text += Tr(", and in %1 year%2")
                    .arg(oneYear ? Tr("a") : FormatTrimmedValue(s.Years, 4), oneYear ? QString() : QStringLiteral("s"));
        QString verb;
        const double sValue = s.ContribValue();
        // Amounts can be ranked only within one method. aValue is the current figure and sValue
        // the later one, so going from 5% to 7% reads as an increase.
        if (s.ContribMethod != radmMaximum && s.ContribMethod == aMethod && Differ(sValue, aValue))
        {
            if (aValue < sValue)
                verb = Tr("increase");
            else if (sValue > 0)
                verb = Tr("decrease");
        }
        else if (s.ContribMethod == radmMaximum)
            verb = Tr("change the contribution to");
        else if (aValue > 0 && Differ(sValue, aValue))
            verb = Tr("change");
        // The maximum phrase begins with its own space, so none is added after the verb here.
        if (s.ContribMethod == radmMaximum)
            text += u' ' + verb + DescribeContribPart(false, radmMaximum, x, s, aMandatory);
        else if (!verb.isEmpty())
            text += u' ' + verb + Tr(" the contributions to ") +
                    DescribeContribPart(false, s.ContribMethod, x, s, aMandatory);
        verbUsed = !verb.isEmpty();
    }

    // The increase clause. A limit by a total increase runs on with each
    // raise even without a cap on the increase, as the cap's own words are
    // added only when it is set.
    const bool increases = s.IncMethod == sadimIncContribValue || s.IncMethod == sadimIncContribPercent;
    const bool limited = (s.IncLimitMethod == 0 && s.IncYears > 0) || s.IncLimitMethod == 1;
    // For example, 5% of pay with IncPercent 1, limit method 0, IncYears 3 and no scheduled change
    // gives "Contributes 5% of gross pay and increases the value of the contribution by 1% with
    // the next 3 raises."
    if (s.ContribMethod != radmMaximum && increases && s.IncValue() > 0 && limited)
    {
        if (!(s.Years > 0))
            text += Tr(" and");
        else if (verbUsed)
            text += Tr(", then");
        const QString elective = aMandatory > 0 ? Tr("elective ") : QString();
        text += s.IncMethod == sadimIncContribValue ? Tr(" increases the value of the %1contribution by").arg(elective)
                                                    : Tr(" increases the %1contribution by").arg(elective);
        if (s.IncMethod == sadimIncContribPercent || s.ContribMethod == radmPercentOfPay)
            text += u' ' + Pct(s.IncValue(), 4);
        else
            text += u' ' + FormatTrimmedDollar(s.IncValue()) + Tr(" per paycheck");
        if (s.IncLimitMethod == 0)
            text += s.IncYears == 1 ? Tr(" with the next raise") : Tr(" with the next %1 raises").arg(s.IncYears);
        else
        {
            text += Tr(" with each raise");
            if (s.MaxIncValue > 0)
                text += Tr(", with the contribution not increasing more than ") +
                        MethodAmount(s.ContribMethod, s.MaxIncValue);
        }
    }
    text += u'.';
    if (s.HasMaxContrib && s.MaxContrib > 0)
        text += Tr(" The contribution will not exceed %1.").arg(MethodAmount(s.ContribMethod, s.MaxContrib));
    return text;
}

QString GetActContribDescription(TRetireAccount* aAccount)
{
    // Checked here first so an unsupported account yields an empty string instead of the exception
    // GetContribSummary would throw.
    TContribSource source;
    if (!ContribSourceOf(aAccount, source))
        return QString();
    TContribSummary summary;
    GetContribSummary(aAccount, summary);
    const TRetireActDepMethod method = source.Method;
    double value = 0;
    switch (method)
    {
    case radmPercentOfPay: value = source.Percent; break;
    case radmDollar: value = source.Dollar.ToDouble(); break;
    // The pre-tax share is passed even for a Roth account, because DescribeContribPart does the
    // subtraction from 100.
    case radmMaximum: value = summary.HasRoth ? summary.PreTaxPercentOfMax : 0; break;
    }
    auto* dc = dynamic_cast<TDCAccount*>(aAccount);
    // Mandatory contributions are read only from a TDCAccount; other accounts, Roth included, pass
    // 0 and get no mandatory wording.
    return DescribeContribution(method, summary, value, dc ? dc->MandatoryPercent() : 0);
}
