/*
 * Works out how the savings a person still needs change when one assumption of the retirement case
 * is varied, and supplies the titles and paragraphs that go with those charts. Build empties the
 * previous result and hands over to one builder per solution. Apart from waiting, which only
 * passes a later start, the builders change an input of the shared calculations, let AddBar
 * recalculate and store a bar, and put the input back through a TRestoreGuard. The values recorded
 * by AddComparison are what ApplyBar later uses to make a chosen bar permanent, so ApplyBar must
 * follow a Build of the same solution and person. The paragraphs take a separate path: "%Name%"
 * variables go through ProcessDescriptionTemplate, while the "<SavingsFreq>" and "<lf>" tags are
 * left for ReplaceSavingsFreq.
 */
#include "gap/SavingsSolutions.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/LifeExpectancy.h"
#include "gap/DBCalcTextTags.h"
#include "gap/VariableParams.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/model/AccountTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs its action when the scope ends, however it ends: the builders put
// the factor they vary back with it.
class TRestoreGuard
{
public:
    explicit TRestoreGuard(std::function<void()> aRestore) : FRestore(std::move(aRestore)) {}
    // The action also runs while an exception unwinds the scope. It must be set and must not throw
    // itself, because a destructor that lets an exception out ends the program.
    ~TRestoreGuard() { FRestore(); }
    // A copy would run the action a second time when it is destroyed, so copying is ruled out.
    TRestoreGuard(const TRestoreGuard&) = delete;
    TRestoreGuard& operator=(const TRestoreGuard&) = delete;

private:
    std::function<void()> FRestore;
};

// Begins with a line break, so the mark stands on its own line between label and figure: "Age 62",
// "(Current)", then the bold amount that SolutionMarkText adds.
const QString CurrentMark = u"\r(Current)"_s;

const std::array<TSavingsSolutionTexts, RetireSavingsSolutionHigh + 1>& AllTexts()
{
    // Built on the first call and kept for the rest of the run, so references into the table stay
    // valid for callers.
    static const std::array<TSavingsSolutionTexts, RetireSavingsSolutionHigh + 1> texts = [] {
        // The three lists below are indexed by the number of the TRetireSavingsSolution value, so
        // their order must follow the enum. A list with too few entries still compiles and leaves
        // empty strings at its end. SavingsSolutionFromReportKey matches these keys letter by
        // letter apart from case, so respelling one breaks the lookup for templates that use it.
        const std::array<QString, RetireSavingsSolutionHigh + 1> keys{
            u"CTW"_s,        u"DBOption"_s,  u"DCAccumROR"_s, u"DCPayoutROR"_s,        u"RetireAge"_s,
            u"Need"_s,       u"LifeExpect"_s, u"Inflation"_s, u"AddSavignsAccumROR"_s, u"AddSavingsPayoutROR"_s};
        const std::array<QString, RetireSavingsSolutionHigh + 1> chartTitles{
            u"<SavingsFreq> Required<lf>for Waiting Before Starting Savings"_s,
            u"<SavingsFreq> Required<lf>for Various Options"_s,
            u"<SavingsFreq> Required<lf>for Various Pre-Retire Rates of Return for the Retirement Account"_s,
            u"<SavingsFreq> Required<lf>for Various Retirement Rates for the Retirement Account"_s,
            u"<SavingsFreq> Required<lf>for Various Retirement Ages"_s,
            u"<SavingsFreq> Required<lf>for Changes to the Income Needed in Retirement"_s,
            u"<SavingsFreq> Required<lf>for Various Life Expectancies"_s,
            u"<SavingsFreq> Required<lf>for Various Rates of Inflation"_s,
            u"<SavingsFreq> Required<lf>for Various Pre-Retirement Rates of Return for Additional Savings"_s,
            u"<SavingsFreq> Required<lf>for Various Rates of Return During Retirement for Additional Savings"_s};
        // Two kinds of placeholder are mixed here: "%...%" variables and "<...>" tags. A percent
        // sign always opens or closes a variable, so a literal one in a template would pair with
        // the wrong partner.
        const std::array<QString, RetireSavingsSolutionHigh + 1> descriptions{
            u"This calculation estimates that an additional %RetireNeed% is needed at retirement to fund any "
            u"potential shortfall. The chart %Position% illustrates the additional <SavingsFreq> needed (earning "
            u"%PreROR% rate of return until retirement) starting today, and the effect of waiting before increasing "
            u"savings."_s,
            u"%PlanName% pension plan provides various options for a participant. The selected option may affect the "
            u"additional <SavingsFreq> needed (earning %PreROR%) in retirement. The estimated additional "
            u"<SavingsFreq> required by each option is shown in the chart %Position%."_s,
            u"The date entered for %Person<\u2019s>% retirement plan included a %DCPreROR% rate of return prior to "
            u"retirement, with an estimated balance at retirement of %DCRetireBalance%. If the pre-retire rate of "
            u"return on this account is lower or higher, the additional <SavingsFreq>  at retirement may be "
            u"affected. The chart %Position% illustrates how the various rates of return for %GenderHisHer%\u2019s "
            u"plan affects the estimated additional <SavingsFreq> needed."_s,
            u"The calculation estimated %Person% needs an additional %RetireNeed% at retirement. The entered rate of "
            u"return for the %Person%\u2019s retirement plan during retirement is %DCRetireROR%. If the rate of "
            u"return during retirement for the account is lower or higher, the additional monthly income at "
            u"retirement may be affected. The chart %Position% illustrates how the various rates of return for the "
            u"%Person<\u2019s>% plan affects the estimated additional <SavingsFreq> needed."_s,
            u"This illustration estimates that %Person% needed an additional %RetireNeed% at %GenderHisHer% "
            u"retirement age (%RetireAge%). This additional <SavingsFreq> may change if %GenderHeShe% retires "
            u"earlier or later. The chart %Position% illustrates the estimated change for various ages for "
            u"%GenderHimHer%."_s,
            u"Changing the amount of income (as shown in the \"General Information\" section in the \"%Title%: "
            u"Client Data and Calculation Overview\" report page) may have a significant change in "
            u"%Person<\u2019s>% need for additional savings for retirement. The chart %position% shows the potential "
            u"affects of the estimated additional <SavingsFreq> needed for funding the retirement shortfall with "
            u"different levels of income."_s,
            u"These calculations assumed %Person% lived to age %LifeExpectAge% (%LifeExpectDate%). A different life "
            u"expectancy may affect the amount of additional <SavingsFreq> needed by the client. The chart "
            u"%position% illustrates the affects of various life expectancies on additional <SavingsFreq>."_s,
            u"The inflation rate both before and during retirement may have an important impact on the amount of "
            u"savings needed at retirement. The chart %position% illustrates the affects that various inflation "
            u"rates potentially have on additional <SavingsFreq> needed prior to retirement."_s,
            u"This calculation includes the estimated additional monthly savings needed to fund a potential "
            u"retirement shortfall. The chart %position% compares how various pre-retirement rates of return impact "
            u"the additional <SavingsFreq> needed."_s,
            u"This calculation includes the estimated additional <SavingsFreq> needed to fund a potential retirement "
            u"shortfall. The chart %position% compares how various rates of return during retirement impact the "
            u"additional <SavingsFreq> needed."_s};
        std::array<TSavingsSolutionTexts, RetireSavingsSolutionHigh + 1> all;
        for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        {
            const auto s = static_cast<TRetireSavingsSolution>(i);
            all[i] = {keys[i], RetireSavingsSolutionNames().Text(s), QString(RetireSavingsSolutionText[i]),
                      chartTitles[i], descriptions[i]};
        }
        return all;
    }();
    return texts;
}

TRetirePerson* PlanPerson(TRetirePersonBase* aPerson)
{
    // Gives null both for a null person and for one that is not a TRetirePerson; the two account
    // lookups below rely on this single test for both cases.
    return dynamic_cast<TRetirePerson*>(aPerson);
}

}   // namespace

const TSavingsSolutionTexts& SavingsSolutionTexts(TRetireSavingsSolution aSolution)
{
    // A value outside the enum's range throws std::out_of_range instead of reading past the table.
    return AllTexts().at(static_cast<std::size_t>(aSolution));
}

bool SavingsSolutionFromReportKey(const QString& aKey, TRetireSavingsSolution& aSolution)
{
    // On an unknown key aSolution keeps the value the caller gave it, so the result must be tested
    // before aSolution is used.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        if (AllTexts()[i].ReportKey.compare(aKey, Qt::CaseInsensitive) == 0)
        {
            aSolution = static_cast<TRetireSavingsSolution>(i);
            return true;
        }
    return false;
}

TDBAccount* SolutionDBAccount(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson)
{
    // The cast is tested before the plan type is asked for, so PensionActType is not reached with
    // a null person. Null means that there is no DB plan to vary; the account is borrowed from the
    // person and is not the caller's to delete.
    TRetirePerson* person = PlanPerson(aPerson);
    if (!person || aCalcs.PersonKind().PensionActType(aPerson) != pptDB)
        return nullptr;
    return person->DBAct();
}

TDCAccount* SolutionDCAccount(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson)
{
    // The counterpart of SolutionDBAccount for DC plans: since the plan type decides, at most one
    // of the two lookups returns an account for a given person.
    TRetirePerson* person = PlanPerson(aPerson);
    if (!person || aCalcs.PersonKind().PensionActType(aPerson) != pptDC)
        return nullptr;
    return person->DCAct();
}

// Comparison filter: the household solutions always, the DB options with a
// DB plan, the DC payout rate with a DC plan. Control filter: the
// quick-change controls, less the DB option while it is the focus. Both: a
// DB plan whose primary option is customised keeps its retirement age (the
// custom option is tied to it), and a DC plan adds its accumulation rate.
TRetireSavingsSolutionSet SavingsSolutionsFor(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson, TValueSetFor aFilter,
                                              TRetireSavingsSolution aFocused)
{
    // Without a person the plan type is pptNone, which leaves the starting set of the comparison
    // filter unchanged.
    const int planType = aPerson ? aCalcs.PersonKind().PensionActType(aPerson) : pptNone;
    TRetireSavingsSolutionSet result;
    if (aFilter == vsfComparison)
    {
        result = {cvWaiting, cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect, cvInflation, cvAddSavingsPreRetireROR,
                  cvAddSavingsRetireROR};
        if (planType == pptDB)
            result.Include(cvDBOption);
        if (planType == pptDC)
            result.Include(cvDCPayoutROR);
    }
    else
    {
        result = {cvDBOption, cvDCPayoutROR, cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect, cvInflation,
                  cvAddSavingsRetireROR};
        if (aFocused == cvDBOption)
            result.Exclude(cvDBOption);
    }
    // This runs after both filters have filled the set, because cvRetireAge is in either starting
    // set and has to be taken out of whichever was chosen.
    if (planType == pptDB)
        if (TDBAccount* db = SolutionDBAccount(aCalcs, aPerson); db && db->CustomizedPrimaryOption())
            result.Exclude(cvRetireAge);
    if (planType == pptDC)
        result.Include(cvDCAccumROR);
    return result;
}

double SolutionBarDollars(Currency aValue)
{
    const double dollars = aValue.ToExtended();
    // Amounts under ten cents, negative ones included, become a bar of zero: 0.09 and -50 both
    // give 0, while 0.25 stays 0.25. A surplus is therefore drawn as no savings needed.
    return dollars < 0.1 ? 0.0 : dollars;
}

QString SolutionMarkText(const QString& aLabel, double aDollars)
{
    // Both arguments go into one arg() call, which replaces them in a single pass. With two
    // chained calls, a "%2" inside an option's name would be taken for the amount's place.
    return u"%1\r<b>%2</b>"_s.arg(aLabel, FormatCurrencyText(aDollars, 0));
}

QString RateChangeLabel(double aOffset)
{
    // The sign is expressed by the word, so the number is passed on as positive: -0.5 is worded as
    // a decrease by 0.5, and exactly 0 as the current rates.
    if (aOffset < 0)
        return u"Decrease by "_s + FormatTrimmedPercent(-aOffset, 4);
    if (aOffset > 0)
        return u"Increase by "_s + FormatTrimmedPercent(aOffset, 4);
    return u"Current Rates"_s;
}

QString IncomeLevelLabel(double aOffset, double aCurrentOffset)
{
    // Compares with a tolerance because the offsets are sums of doubles. With a current offset of
    // 5, the bar at 5 reads "Current Goal" with the 5 percent in brackets, and the bar at 10 shows
    // just its percentage. With a current offset of 0 the brackets are dropped.
    if (std::abs(aOffset - aCurrentOffset) < 0.0001)
    {
        if (std::abs(aCurrentOffset) < 0.0001)
            return u"Current Goal"_s;
        return u"%1 [%2]"_s.arg(u"Current Goal"_s, FormatTrimmedPercent(aOffset, 2));
    }
    return FormatTrimmedPercent(aOffset, 2);
}

QString ReplaceSavingsFreq(const QString& aText, bool aLowerCase, bool aPrinting, TAddSavingsFreq aFreq,
                           int aPayPerYear, bool aHasSpouse, TClientSpouse aCS)
{
    QString first = u"Monthly Savings"_s;
    QString second = first;
    // With twelve paychecks a year a paycheck covers a month, so the monthly wording stays even
    // when savings per paycheck are chosen.
    if (aFreq == asfPrePaycheck && aPayPerYear != 12)
    {
        // The owner is named only when there are two people to tell apart. It goes into the first
        // wording alone; "<SavingsFreq2>" gets the short form, for a repeated mention.
        const QString whose = aHasSpouse ? (aCS == csSpouse ? u"Spouse's "_s : u"Client's "_s) : QString();
        first = u"Savings per %1Paycheck"_s.arg(whose);
        second = u"Savings per Paycheck"_s;
    }
    // Lowering the case happens before the words are inserted, so the rest of the text keeps its
    // capitals. The owner is lowered too: "savings per client's paycheck".
    if (aLowerCase)
    {
        first = first.toLower();
        second = second.toLower();
    }
    QString text = aText;
    // The second word first: "<SavingsFreq2>" begins with "<SavingsFreq".
    text.replace(u"<SavingsFreq2>"_s, second);
    text.replace(u"<SavingsFreq>"_s, first);
    // A printed title breaks its line here, while on screen it runs on: "Monthly Savings Required
    // for Various Options".
    text.replace(u"<lf>"_s, aPrinting ? u"\r"_s : u" "_s);
    return text;
}

QString ProcessDescriptionTemplate(const QString& aTemplate, const TDescriptionValue& aValue)
{
    QString result = aTemplate;
    // Everything before this position is finished text and is not searched again.
    qsizetype from = 0;
    while (true)
    {
        const qsizetype open = result.indexOf(u'%', from);
        if (open < 0)
            return result;
        const qsizetype close = result.indexOf(u'%', open + 1);
        // An opening percent sign without a partner discards the whole text, including variables
        // already replaced, and gives an empty string.
        if (close < 0)
            return QString();
        const QString inner = result.mid(open + 1, close - open - 1);
        TVariableParameters params;
        const QString name = params.Parse(inner);
        // Only the letters A to Z in either case are accepted, so a name with a digit, a space or
        // an accent is invalid, as is an empty one. This also catches text caught between two
        // unrelated percent signs.
        const bool valid = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        });
        // The message replaces the entire paragraph, not just the variable, and no further
        // variables are looked up.
        if (!valid)
            return u"Invalid Variable: "_s + inner;
        const QString value = params.AddParams(aValue(name, params));
        result.replace(open, close - open + 1, value);
        // Continues behind the inserted value, since values may contain percent signs themselves.
        // When "%PreROR%" becomes "6%", searching again from its start would pair that sign with
        // the opening one of the next variable.
        from = open + value.size();
    }
}

QString ProcessSolutionDescription(const QString& aTemplate, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                   bool aBelow, TPensionReportCaption aCaption, TdmMaster* aMaster)
{
    return ProcessDescriptionTemplate(aTemplate, [&](const QString& aName, TVariableParameters& aParams) -> QString {
        auto is = [&](const char16_t* aWanted) {
            // Case is ignored because the templates write both "%Position%" and "%position%".
            return aName.compare(QString::fromUtf16(aWanted), Qt::CaseInsensitive) == 0;
        };
        if (is(u"Position"))
            return aBelow ? u"below"_s : u"above"_s;
        if (is(u"Title"))
            return QString(PensionReportCaptionText.at(static_cast<std::size_t>(aCaption)));
        if (is(u"PreROR"))
            return FormatTrimmedPercent(aCalcs.RetireValues().PreRetireROR(), 4);
        // The amount is calculated when the variable is read, so the paragraph must be processed
        // while the case holds its own values, not while a builder has one of them changed.
        if (is(u"RetireNeed"))
            return FormatCurrencyText(
                aCalcs.RetireValues().GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0).ToExtended(), 0);
        // Names not handled above are passed on with their parameters, which the callee receives
        // by reference and may therefore change before AddParams uses them.
        return ProcessTextTags(aMaster, aCalcs, aPerson, aName, aParams);
    });
}

// ------------------------------------------------------------ the builders

void TSavingsSolutionChart::Build(TRetireSavingsSolution aSolution, TClientSpouse aCS, bool aPrinting)
{
    // Both lists start empty so that a bar and its comparison share the same index. If a builder
    // finds no suitable account or income model it returns at once, and the chart stays without
    // bars.
    FBars.clear();
    FComparisons.clear();
    switch (aSolution)
    {
    case cvWaiting: ChartWaiting(aCS, aPrinting); break;
    case cvDBOption: ChartDBOptions(aCS); break;
    case cvDCAccumROR: ChartDCRate(aCS, false); break;
    case cvDCPayoutROR: ChartDCRate(aCS, true); break;
    case cvRetireAge: ChartRetireAge(aCS); break;
    case cvRetireIncomeNeeded: ChartIncomeNeeded(aCS); break;
    case cvLifeExpect: ChartLifeExpect(aCS); break;
    case cvInflation: ChartInflation(aCS); break;
    case cvAddSavingsPreRetireROR: ChartAddSavingsRate(aCS, false); break;
    case cvAddSavingsRetireROR: ChartAddSavingsRate(aCS, true); break;
    }
}

// One bar: the savings per period that close the gap of the case as it now
// stands, starting after aYears; the projection recalculates first.
void TSavingsSolutionChart::AddBar(TClientSpouse aCS, const QString& aLabel, double aYears)
{
    // The amount reflects whatever the calculations hold at this moment, so a builder must set its
    // changed value before calling AddBar. A wait is the exception: it is handed over as aYears
    // and changes nothing in the case.
    const Currency needed = FCalcs.RetireValues().CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, aYears);
    TSavingsSolutionBar bar{aLabel, SolutionBarDollars(needed), QString()};
    bar.MarkText = SolutionMarkText(bar.Label, bar.Savings);
    FBars.push_back(bar);
    // The callback runs while the varied value is still in force. It receives a reference into
    // FBars that the next push_back may invalidate, so a handler that wants to keep the bar must
    // copy it.
    if (OnBarAdded)
        OnBarAdded(FBars.back());
}

// Waits of 0 to 4 steps (half years up to ten years before retirement, whole
// years beyond), only those that end before retirement.
void TSavingsSolutionChart::ChartWaiting(TClientSpouse aCS, bool aPrinting)
{
    const double years = FCalcs.RetireValues().YearsUntilRetire();
    // With 8 years left the waits are 0, 0.5, 1, 1.5 and 2 years; with 20 years left they are 0 to
    // 4 whole years.
    const double step = years <= 10 ? 0.5 : 1.0;
    for (int i = 0; i <= 4; ++i)
    {
        const double wait = i * step;
        // With 1.2 years left the bars for 0, 0.5 and 1 year remain. At or past retirement even
        // the wait of 0 is left out, so the chart is empty. No comparisons are recorded, as
        // ApplyBar has nothing to set for a wait.
        if (wait >= years)
            continue;
        const QString label =
            wait == 0 ? u"Start Today"_s : u"Waiting "_s + YearsMonthsDescription(aPrinting, false, true, wait);
        AddBar(aCS, label, wait);
    }
}

void TSavingsSolutionChart::ChartDBOptions(TClientSpouse aCS)
{
    TDBAccount* db = SolutionDBAccount(FCalcs, FCalcs.Persons(aCS));
    if (!db)
        return;
    // Remembered as an index into all options, hidden ones included, which is also how the loop
    // counts; the current mark depends on both using the same numbering.
    const int saved = db->ActiveOptionIdx();
    TRestoreGuard restore([db, saved] { db->SetActiveOptionIdx(saved); });
    db->SetActiveOptionIdx(0);
    TDBActBaseOptions& options = db->Options();
    for (int i = 0; i < options.Count(); ++i)
    {
        TDBActBaseOption* option = options.Items(i);
        // Hidden options get no bar, so bar numbers count visible options only. If options 0 and 2
        // are visible, option 2 is bar 1, which is why ApplyBar selects by visible index.
        if (!option->Visible())
            continue;
        db->SetActiveOptionIdx(i);
        AddBar(aCS, option->ShortName() + (i == saved ? CurrentMark : QString()), 0);
    }
}

// The DC account's rate from 1 point below in half points, at most five
// bars, none above 12 %; in advanced mode an active Roth part moves along
// from its own rate.
void TSavingsSolutionChart::ChartDCRate(TClientSpouse aCS, bool aPayout)
{
    TDCAccount* dc = SolutionDCAccount(FCalcs, FCalcs.Persons(aCS));
    if (!dc)
        return;
    TDCRothAccount& roth = dc->RothAct();
    // The Roth part keeps one rate for both phases, so it moves with the
    // accumulation rate only.
    const bool rothActive = !aPayout && roth.GetActive();
    const double a = aPayout ? dc->PayoutROR() : dc->AccumROR();
    // Outside advanced mode, or without a moving Roth part, r equals a and the labels can show the
    // rate itself.
    const double r = rothActive && FAdvanced ? roth.AccumROR() : a;
    // When the two rates differ, no single rate describes a bar, so the labels give the change
    // instead.
    const bool differ = DoubleValuesDiffer(a, r);
    auto setRate = [dc, aPayout](double aValue) {
        if (aPayout)
            dc->SetPayoutROR(aValue);
        else
            dc->SetAccumROR(aValue);
    };
    // setRate and the saved rates are captured by value, so the guard does not depend on later
    // changes to them.
    TRestoreGuard restore([=, &roth] {
        setRate(a);
        if (rothActive)
            roth.SetAccumROR(r);
    });
    double offset = -1.0;
    for (int bar = 0; bar < 5; ++bar, offset += 0.5)
    {
        // Either rate passing the limit ends the series, because the later offsets are larger
        // still. From 11.5 the bars are 10.5, 11, 11.5 and 12; the next would be 12.5, so the
        // chart has four.
        if (a + offset > 12 || (rothActive && r + offset > 12))
            break;
        setRate(a + offset);
        if (rothActive)
            roth.SetAccumROR(r + offset);
        // Recorded before AddBar so that the comparison of this bar already exists when OnBarAdded
        // is called. The stored value is the change, not the rate, and ApplyBar adds it to the
        // current rate.
        AddComparison(offset);
        AddBar(aCS, differ ? RateChangeLabel(offset) : FormatTrimmedPercent(a + offset, 4), 0);
    }
}

// Retirement two years earlier to two years later, only ages whose
// retirement date lies after today; a DB account keeps its option.
void TSavingsSolutionChart::ChartRetireAge(TClientSpouse aCS)
{
    TRetirePersonBase* person = FCalcs.Persons(aCS);
    TDBAccount* db = SolutionDBAccount(FCalcs, person);
    const int savedOption = db ? db->ActiveOptionIdx() : -1;
    const int base = person->RetireAgeInt();
    // The age goes back first and the option second, since setting the age can move the active
    // option. The final calculation brings the results back in line with the restored inputs;
    // otherwise they would still belong to the last bar.
    TRestoreGuard restore([this, person, db, savedOption, base, aCS] {
        person->SetRetireAgeInt(base);
        if (db && db->ActiveOptionIdx() != savedOption)
            db->SetActiveOptionIdx(savedOption);
        FCalcs.RetireValues().CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, 0);
    });
    // A change there and back, so that everything the age drives is current.
    person->SetRetireAgeInt(base - 1);
    person->SetRetireAgeInt(base);
    FCalcs.RetireValues().CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, 0);
    const double currentAge = person->CurrentAge();
    // From a base of 62 the ages 60, 61, 62, 63 and 64 are tried.
    for (int age = base - 2; age <= base + 2; ++age)
    {
        const TDateTime date = std::trunc(RetireDateFromAge(age, person->RetireMonth(), person->DOB()));
        // The age on the retirement date is compared with the age now, both counted from the birth
        // date. A date reached already gets neither bar nor comparison, which keeps the two lists
        // in step.
        if (Years360Between(person->DOB(), date) <= currentAge)
            continue;
        person->SetRetireAgeInt(age);
        // Read back after the age is set, because the exact age in years can include a fraction
        // that the whole number lacks. ApplyBar turns this value into a date again.
        AddComparison(person->RetireAgeDbl());
        QString label = YearsMonthsDescription(true, false, true, age);
        if (static_cast<int>(std::trunc(person->RetireAgeDbl())) == base)
            label += CurrentMark;
        // Each age must be compared under the same option, so a switch caused by the new age is
        // undone before the bar is calculated.
        if (db && db->ActiveOptionIdx() != savedOption)
            db->SetActiveOptionIdx(savedOption);
        AddBar(aCS, label, 0);
    }
}

void TSavingsSolutionChart::ChartIncomeNeeded(TClientSpouse aCS)
{
    TRetireNeedBase* model = FCalcs.RetireValues().IncomeModels().ActiveModel();
    if (!model)
        return;
    const double saved = model->PercentOffset();
    TRestoreGuard restore([model, saved] { model->SetPercentOffset(saved); });
    for (double step : {-10.0, -5.0, 0.0, 5.0, 10.0})
    {
        // The steps are added to the present offset: from 5 the bars stand at -5, 0, 5, 10 and 15.
        // The comparison keeps this total rather than the step, which is what ApplyBar hands to
        // the model.
        const double offset = saved + step;
        model->SetPercentOffset(offset);
        AddComparison(offset);
        AddBar(aCS, IncomeLevelLabel(offset, saved), 0);
    }
}

// Life expectancy 10 years shorter to 10 years longer in steps of 5, only
// ages below 120.
void TSavingsSolutionChart::ChartLifeExpect(TClientSpouse aCS)
{
    TRetirePersonBase* person = FCalcs.Persons(aCS);
    const double saved = person->RetireLifeExpectOffset();
    // The age without the person's own offset, so that adding a bar's offset gives the age to test
    // against the limit.
    const double baseAge = person->RetireLifeExpectAgeCalc() - saved;
    TRestoreGuard restore([person, saved] { person->SetRetireLifeExpectOffset(saved); });
    for (int i = 0; i <= 4; ++i)
    {
        const double offset = saved + (i - 2) * 5.0;
        // With no offset saved, a calculated age of 112 gives bars for 102, 107, 112 and 117,
        // while 122 is dropped.
        if (baseAge + offset >= 120)
            continue;
        person->SetRetireLifeExpectOffset(offset);
        AddComparison(offset);
        QString label = YearsMonthsDescription(true, false, true, person->RetireLifeExpectAgeCalc());
        if (std::abs(offset - saved) < 0.01)
            label += CurrentMark;
        AddBar(aCS, label, 0);
    }
}

// Five rates half a point apart, at most one point below the current one
// and never below 0; two different rates move together.
void TSavingsSolutionChart::ChartInflation(TClientSpouse aCS)
{
    const double pre = FCalcs.PreRetireInflation();
    const double ret = FCalcs.RetireInflation();
    // Rates less than 0.01 apart count as one rate, and both are then set from the pre-retirement
    // one. The result stays in a member after the chart is built.
    FOneInflation = std::abs(pre - ret) < 0.01;
    TRestoreGuard restore([this, pre, ret] {
        FCalcs.SetPreRetireInflation(pre);
        FCalcs.SetRetireInflation(ret);
    });
    // The integer division gives 2, so the largest decrease is 1 point and the third of five bars
    // is the current rate.
    const double maxDecrease = std::trunc(5 / 2) * 0.5;
    // The decrease is also limited by the rate, or by the smaller of two, so that the series
    // begins at 0 at the lowest. From 3 the bars are 2, 2.5, 3, 3.5 and 4; from 0.5 they are 0,
    // 0.5, 1, 1.5 and 2.
    const double first = -std::min(FOneInflation ? pre : std::min(pre, ret), maxDecrease);
    for (int i = 0; i < 5; ++i)
    {
        const double offset = first + i * 0.5;
        QString label;
        if (FOneInflation)
        {
            FCalcs.SetPreRetireInflation(pre + offset);
            FCalcs.SetRetireInflation(pre + offset);
            label = FormatTrimmedPercent(pre + offset, 2);
            if (std::abs(offset) < 0.0001)
                label += CurrentMark;
        }
        else
        {
            const double newPre = std::max(0.0, pre + offset);
            const double newRet = std::max(0.0, ret + offset);
            FCalcs.SetPreRetireInflation(newPre);
            FCalcs.SetRetireInflation(newRet);
            label = u"%1 / %2"_s.arg(FormatTrimmedPercent(newPre, 2), FormatTrimmedPercent(newRet, 2));
            // Both rates must be back at their own values for the mark, since the label shows the
            // pair.
            if (std::abs(newPre - pre) < 0.01 && std::abs(newRet - ret) < 0.01)
                label += CurrentMark;
        }
        AddComparison(offset);
        AddBar(aCS, label, 0);
    }
}

// The additional savings' rate from 1 point below in half points, at most
// five bars; before each bar the rate set last plus the next offset must
// not exceed 12 %.
void TSavingsSolutionChart::ChartAddSavingsRate(TClientSpouse aCS, bool aRetire)
{
    TRetireSavingValues& values = FCalcs.RetireValues();
    // Read and written through these two helpers so that the loop is the same for the rate before
    // and the rate during retirement.
    auto rate = [&values, aRetire] { return aRetire ? values.RetireROR() : values.PreRetireROR(); };
    auto setRate = [&values, aRetire](double aValue) {
        if (aRetire)
            values.SetRetireROR(aValue);
        else
            values.SetPreRetireROR(aValue);
    };
    const double saved = rate();
    TRestoreGuard restore([setRate, saved] { setRate(saved); });
    double offset = -1.0;
    for (int bar = 0; bar < 5; ++bar, offset += 0.5)
    {
        if (rate() + offset > 12)
            break;
        AddComparison(offset);
        QString label = FormatTrimmedPercent(saved + offset, 4);
        // The exact comparison works because halves are exact in binary: -1.0 plus 0.5 twice is
        // exactly 0.
        if (offset == 0)
            label += CurrentMark;
        setRate(saved + offset);
        AddBar(aCS, label, 0);
    }
}

// ------------------------------------------------------------ applying a bar

bool TSavingsSolutionChart::ApplyBar(TRetireSavingsSolution aSolution, TClientSpouse aCS, int aIndex)
{
    TRetirePersonBase* person = FCalcs.Persons(aCS);
    // Waiting is not an input of the case, so there is nothing to set. In this method false means
    // that the case was left as it was.
    if (aSolution == cvWaiting)
        return false;
    // Handled before the range check, because the chart of DB options records no comparisons and
    // the check would reject every bar.
    if (aSolution == cvDBOption)
    {
        TDBAccount* db = SolutionDBAccount(FCalcs, person);
        if (!db)
            return false;
        db->SetActiveOptionVisibleIdx(aIndex);
        return true;
    }
    if (aIndex < 0 || aIndex >= static_cast<int>(FComparisons.size()))
        return false;
    // What this number means depends on the solution: a retirement age in years for cvRetireAge, a
    // level for the income model for cvRetireIncomeNeeded, and for the others an amount to add to
    // a current value.
    const double q = FComparisons[static_cast<std::size_t>(aIndex)].MainValue;
    TRetireSavingValues& values = FCalcs.RetireValues();
    switch (aSolution)
    {
    case cvDCAccumROR:
    case cvDCPayoutROR: {
        TDCAccount* dc = SolutionDCAccount(FCalcs, person);
        if (!dc)
            return false;
        if (aSolution == cvDCAccumROR)
            dc->SetAccumROR(dc->AccumROR() + q);
        else
            dc->SetPayoutROR(dc->PayoutROR() + q);
        return true;
    }
    case cvRetireAge: {
        TDateTime date = IncDateByYears(person->DOB(), q);
        Word year, month, day;
        // A date of 10 May moves back to 30 April, and 20 May moves on to 31 May. Going through
        // the first of a month and subtracting a day gives the right last day for months of
        // different lengths.
        DecodeDate(date, year, month, day);
        // Retirement falls on a month end: the nearer one.
        date = day < 16 ? EncodeDate(year, month, 1) - 1 : IncMonth(EncodeDate(year, month, 1), 1) - 1;
        // Decoded again because the move can change the month and even the year. The whole age is
        // then taken from the month end, as moving back can put the date before the birthday.
        DecodeDate(date, year, month, day);
        const int age = static_cast<int>(std::trunc(Years360Between(person->DOB(), date)));
        // The same age and month would change nothing, so the setters are not called and the
        // caller is told so.
        if (age == person->RetireAgeInt() && month == person->RetireMonth())
            return false;
        person->SetRetireAgeInt(age);
        person->SetRetireMonth(month);
        return true;
    }
    case cvRetireIncomeNeeded: {
        TRetireNeedBase* model = values.IncomeModels().ActiveModel();
        if (!model)
            return false;
        if (FAdvanced)
            model->SetPercentOffset(q);
        else
            model->ChangeIncomeLevel(q);
        return true;
    }
    case cvLifeExpect:
        // The change in years has to be expressed in the terms of the method in use: a new age, a
        // probability in percent for the resulting age, or years added to the table value. With 3
        // years already added, a change of 5 gives 8.
        switch (person->RetireLifeExpectMethod())
        {
        case lemAge: person->SetRetireLifeExpectAgeData(person->RetireLifeExpectAgeCalc() + q); break;
        case lemPercentile:
            person->SetRetireLifeExpectProb(TLifeExpectancyValues::GetProbabilityOfLifeExpect(
                                                person->RetireAgeDbl(), person->RetireLifeExpectAgeCalc() + q) *
                                            100);
            break;
        case lemIRSTablesPlusYears: person->SetRetireLifeExpectAddYears(q + person->RetireLifeExpectAddYears()); break;
        case lemIRSTables:
            // The plain tables have no place for extra years, so the method changes to the one
            // that has, and the change becomes its number of years.
            person->SetRetireLifeExpectMethod(lemIRSTablesPlusYears);
            person->SetRetireLifeExpectAddYears(q);
            break;
        }
        return true;
    case cvInflation:
        // Each rate is changed from its own current value and held at 0, so two different rates
        // keep their distance unless one reaches that floor.
        FCalcs.SetPreRetireInflation(std::max(0.0, FCalcs.PreRetireInflation() + q));
        FCalcs.SetRetireInflation(std::max(0.0, FCalcs.RetireInflation() + q));
        return true;
    case cvAddSavingsPreRetireROR: values.SetPreRetireROR(values.PreRetireROR() + q); return true;
    case cvAddSavingsRetireROR: values.SetRetireROR(values.RetireROR() + q); return true;
    default: return false;
    }
}
