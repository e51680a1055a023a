#include "calculators/SSReportTexts.h"

#include "core/types/SysUtils.h"
#include "platform/report/RTFPreparer.h"
#include "socialsecurity/SSYearlyValues.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Text as RTF: the three special characters escaped, anything beyond ASCII
// as a Unicode escape. "<b>" and "</b>" mark bold words.
QString Rtf(const QString& aText)
{
    QString out;
    out.reserve(aText.size() + 16);
    for (int i = 0; i < aText.size(); ++i)
    {
        const QChar c = aText[i];
        if (aText.mid(i, 3) == u"<b>"_s)
        {
            out += u"\\b "_s;
            i += 2;
        }
        else if (aText.mid(i, 4) == u"</b>"_s)
        {
            out += u"\\b0 "_s;
            i += 3;
        }
        else if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (c.unicode() > 127)
            out += u"\\u%1?"_s.arg(static_cast<int>(static_cast<short>(c.unicode())));
        else
            out += c;
    }
    return out;
}

// A document of "Segoe UI" with a colour table whose entry 1 the strategy
// text fills from the report definition.
QString RtfDocument(const QString& aBody)
{
    return u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Segoe UI;}}"
           "{\\colortbl;\\red%HEADING_R%\\green%HEADING_G%\\blue%HEADING_B%;}"
           "\\f0\\fs16 "_s +
           aBody + u"}"_s;
}

QString Heading(const QString& aText, bool aColoured)
{
    return (aColoured ? u"{\\pard\\sb120\\sa60\\b\\fs18\\cf1 "_s : u"{\\pard\\sb120\\sa60\\b\\fs18 "_s) + Rtf(aText) +
           u"\\par}"_s;
}

QString Para(const QString& aText)
{
    return u"{\\pard\\sa80\\fs16 "_s + Rtf(aText) + u"\\par}"_s;
}

QString Bullet(const QString& aText)
{
    return u"{\\pard\\li360\\fi-200\\sa40\\fs16 \\u8226? "_s + Rtf(aText) + u"\\par}"_s;
}

}   // namespace

const std::array<TSocialSecurityDef, SSDefinitionCount>& SSDefinitions()
{
    static const std::array<TSocialSecurityDef, SSDefinitionCount> defs{{
        {u"Average Indexed Monthly Earnings"_s, u"AIME"_s,
         u"The average of your highest 35 years of earnings, each indexed to the general rise in wages, divided "
         "by the number of months in those years. Your Primary Insurance Amount is figured from it."_s},
        {u"Average Monthly Earnings"_s, u"AME"_s,
         u"The average of your earnings, without indexing, used to figure benefits for workers who reached age "
         "62 before 1979."_s},
        {u"Base Years"_s, QString(),
         u"The years after 1950 up to the year you become entitled to benefits. Your computation years are "
         "chosen from them."_s},
        {u"Cost of Living Adjustment"_s, u"COLA"_s,
         u"The yearly increase of benefits that follows the rise in consumer prices. It takes effect in "
         "December and is first paid in January."_s},
        {u"Computation Years"_s, QString(),
         u"The years of highest indexed earnings, usually 35, that count when your average indexed monthly "
         "earnings are figured."_s},
        {u"Credits"_s, u"Social Security Credits"_s,
         u"Units of work coverage. You earn up to four credits a year by your earnings; most people need 40 "
         "credits to qualify for retirement benefits."_s},
        {u"Delayed Retirement Credits"_s, u"DRC"_s,
         u"The increase of your benefit for each month you wait to start benefits after your full retirement "
         "age, up to age 70. For people born in 1943 or later it is two thirds of one percent a month."_s},
        {u"Early Retirement"_s, QString(),
         u"Starting retirement benefits before full retirement age, as early as age 62. The benefit is reduced "
         "for each month before full retirement age."_s},
        {u"Federal Insurance Contributions Act Tax"_s, u"FICA Tax"_s,
         u"The payroll tax on wages that funds Social Security and Medicare. Employees and employers each pay "
         "it; the self-employed pay both shares."_s},
        {u"Full Retirement Age"_s, u"FRA"_s,
         u"The age at which you may receive your full retirement benefit. It is 66 for people born from 1943 "
         "through 1954 and rises to 67 for people born in 1960 or later."_s},
        {u"Lifetime Earnings \u201cEarnings Record\u201d"_s, QString(),
         u"The record of the earnings on which you paid Social Security taxes, year by year. Your benefits are "
         "figured from it."_s},
        {u"Maximum Earnings"_s, QString(),
         u"The maximum amount of earnings that Social Security will count in any calendar year when computing "
         "your Social Security benefit."_s},
        {u"Medicaid"_s, QString(),
         u"A health care program for people with low income and limited resources, run by the states with "
         "federal funds."_s},
        {u"Medicare"_s, QString(),
         u"The federal health insurance program for people age 65 or older and for some younger people with "
         "disabilities."_s},
        {u"Normal Retirement Age"_s, QString(), u"See Full Retirement Age."_s},
        {u"Old Age Survivors and Disability Insurance"_s, u"OASDI"_s,
         u"The Social Security programs that pay retirement, survivors and disability benefits."_s},
        {u"Primary Insurance Amount"_s, u"PIA"_s,
         u"The benefit you would receive if you start benefits at full retirement age. It is figured from "
         "your average indexed monthly earnings."_s},
        {u"Reduction Months"_s, QString(),
         u"The months from the start of your benefits to your full retirement age. Each of them reduces a "
         "benefit that starts early."_s},
        {u"Retirement Age \u2013 Full Benefits"_s, QString(),
         u"The age at which full retirement benefits are paid; see Full Retirement Age."_s},
        {u"Retirement Age \u2013 Minimum"_s, QString(),
         u"The earliest age at which retirement benefits may start: 62, or 60 for a widow or widower."_s},
        {u"Retirement Earnings Test"_s, QString(),
         u"The rule that withholds benefits paid before full retirement age when your earnings exceed an annual "
         "exempt amount. Benefits withheld are credited back when you reach full retirement age."_s},
        {u"Retroactive Benefits"_s, u"Back Pay"_s,
         u"Benefits paid for months before the month you apply. Retirement benefits after full retirement age "
         "may be paid for up to six months back."_s},
        {u"Retirement Benefit"_s, QString(),
         u"The monthly benefit paid to a retired worker who has earned enough credits."_s},
        {u"Supplemental Security Income"_s, u"SSI"_s,
         u"A needs-based program, paid from general tax revenues, for people who are 65 or older, blind or "
         "disabled and have little income and few resources."_s},
        {u"Survivors Benefits"_s, QString(),
         u"Benefits paid to the widow, widower and certain other family members of a worker who has died."_s},
        {u"Wage Earner"_s, QString(), u"The person on whose earnings record benefits are paid."_s},
        {u"Wages"_s, QString(),
         u"Pay for work as an employee, on which Social Security taxes are paid up to the maximum earnings."_s},
        {u"Widow"_s, QString(),
         u"The surviving spouse of a worker. A widow or widower may receive survivors benefits from age 60."_s},
    }};
    return defs;
}

QString SSDefinitionsFooter()
{
    return u"Definitions are from the Social Security Administration website.  In some cases, definitions were "
           "slightly altered or truncated for space, grammar, and/or clarity.  Definitions and rules may change "
           "without notice.  For more complete definitions and information about Social Security, please visit "
           "the Social Security Administration's website at "_s +
           QString::fromLatin1(SSAgencyWebAddress) + u'.';
}

QString SSStrategyText()
{
    return RtfDocument(
        Heading(u"Deciding on a Social Security Strategy"_s, true) +
        Para(u"Many people think by waiting to file for their Social Security benefits until their full retirement "
             "age (FRA, age %FullRetireAge%), or possibly waiting until age 70, that they ensure the maximum "
             "monthly payout. The best time to file depends on the household as a whole: when each of you "
             "files, which benefits each of you may claim and how long each of you may live."_s) +
        Heading(u"Creating an Ideal Social Security Outcome Requires More Than Timing"_s, true) +
        Para(u"Spousal, survivor and divorced-spouse benefits, work before full retirement age and the taxation "
             "of benefits all change what a household receives over a lifetime."_s) +
        Heading(u"Know Your Scenarios to Know Your Outcome"_s, true) +
        Para(u"The scenarios in this report show, month by month, what each claiming strategy pays and what it "
             "adds up to over your expected lifetimes."_s) +
        Heading(u"Common Factors to Consider to Help You Decide When to File"_s, true) +
        Bullet(u"Your retirement age"_s) + Bullet(u"Your marital status"_s) +
        Bullet(u"Divorcee and spouse survivor benefits"_s) + Bullet(u"Your life expectancy"_s) +
        Bullet(u"Your earning power until you retire"_s) + Bullet(u"Your anticipated needs in retirement"_s) +
        Bullet(u"The benefits received year by year"_s) + Bullet(u"Your tax liabilities"_s) +
        Bullet(u"Spousal or child benefits"_s) + Bullet(u"Changing regulations"_s) +
        Heading(u"Consider Spousal Benefits as Well"_s, true) +
        Para(u"A spouse may receive up to half of the other spouse's full benefit, and a surviving spouse may "
             "receive the larger of the two benefits. When the higher earner files changes both."_s) +
        Heading(u"One Piece of Your Retirement Puzzle"_s, true) +
        Para(u"Social Security is one source of retirement income among your savings, pensions and investments; "
             "the best strategy fits the whole plan."_s) +
        Heading(u"Highest Income Scenarios for Social Security Benefits"_s, true) +
        Bullet(u"Highest Lifetime Income: the scenario that pays the most in total over your expected "
               "lifetimes."_s) +
        Bullet(u"Highest Present Value: With a %PresentValueCOLA% cost of living adjustment, this method reduces "
               "future earnings so that they can be considered in today\u2019s real-dollar value."_s) +
        Bullet(u"Highest Lump-Sum Investment: This method considers what investment earning %PresentValueROR% "
               "would be required to provide the income stream of the proposed scenario."_s) +
        Para(u"This analysis uses %HightestIncomeMethod% to estimate the highest benefit you may receive from "
             "Social Security."_s));
}

QString SSEarningsTestText(int aYear)
{
    QString text = RtfDocument(
        Heading(u"Pre-Retirement Deduction"_s, false) +
        Para(u"If you receive Social Security payments prior to your Full Retirement Age (FRA) and  continue to "
             "work, your SSI will be reduced if your income is above the annual limit (for %SSIReduceLimitYear%, "
             "the annual limit is %SSIReduceLimitBeforeFRA%).  The formulas for the annual limit are:"_s) +
        Bullet(u"Before the year you reach FRA, $1 is withheld for every $2 you earn above the annual limit."_s) +
        Bullet(u"In the year you reach FRA, for the months before your FRA, $1 is withheld for every $3 you earn "
               "above a <b>different</b> limit (For %SSIReduceLimitYear%, the annual limit is "
               "%SSIReduceLimitFRA%)."_s) +
        Bullet(u"From the month you reach FRA on, your benefits are not reduced, however much you earn."_s) +
        Para(u"Benefits withheld are not lost: at your FRA your benefit is recalculated to credit the months "
             "withheld, and higher earnings may raise your benefit when it is recalculated. Work outside the "
             "United States follows other rules. Other restrictions may apply."_s) +
        Heading(u"Taxation"_s, false) +
        Para(u"If you file a joint federal return and you and your spouse have a \u201ccombined income\u201d* "
             "below $32,000, you pay no tax on your benefits; between $32,000 and $44,000, up to 50% of your "
             "benefits may be taxable; above $44,000, up to 85%."_s) +
        Para(u"If you file an individual return, up to 50% of your benefits may be taxable with a combined income "
             "between $25,000 and $34,000, and up to 85% above $34,000."_s) +
        Para(u"If you are married and file separately, your benefits will likely be taxed."_s));
    // Every occurrence: the year stands twice, and a placeholder left in
    // would print as it is.
    const Word year = static_cast<Word>(aYear);
    text.replace(u"%SSIReduceLimitYear%"_s, QString::number(aYear));
    text.replace(u"%SSIReduceLimitBeforeFRA%"_s,
                 FormatCurrencyText(TSSEarningsTest::LoEarningsTest(year).ToDouble(), 0));
    text.replace(u"%SSIReduceLimitFRA%"_s, FormatCurrencyText(TSSEarningsTest::HiEarningsTest(year).ToDouble(), 0));
    return text;
}

int SSReportLimitYear(int aCalcYear)
{
    return std::min(aCalcYear, SSLastTableYear);
}

QString SSTaxationFooterText()
{
    return RtfDocument(Para(u"<b>Combined Income</b> is defined as your adjusted gross income plus your "
                            "non-taxable interest plus half of your Social Security benefits."_s));
}

QString SSSubstituteReportText(const QString& aText, const TSSReportTextValues& aValues)
{
    TStringReplacer replacer;
    replacer.AddOrSetValue(u"%HEADING_R%"_s, QString::number(aValues.HeadingRed));
    replacer.AddOrSetValue(u"%HEADING_G%"_s, QString::number(aValues.HeadingGreen));
    replacer.AddOrSetValue(u"%HEADING_B%"_s, QString::number(aValues.HeadingBlue));
    replacer.AddOrSetValue(u"%HightestIncomeMethod%"_s, aValues.HighestIncomeMethod);
    replacer.AddOrSetValue(u"%FullRetireAge%"_s, aValues.FullRetireAge);
    replacer.AddOrSetValue(u"%PresentValueCOLA%"_s, aValues.PresentValueCOLA);
    replacer.AddOrSetValue(u"%PresentValueROR%"_s, aValues.PresentValueROR);
    replacer.AddOrSetValue(u"%SSAnnualLimitYear%"_s, QString::number(aValues.AnnualLimitYear));
    replacer.AddOrSetValue(u"%SSAnnualLimit%"_s, aValues.AnnualLimit);
    replacer.AddOrSetValue(u"%SSFRAYearAnnualLimit%"_s, aValues.FRAYearAnnualLimit);
    return replacer.Replace(aText);
}
