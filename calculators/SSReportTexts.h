#pragma once
// The fixed texts of the Social Security reports: the glossary of Social
// Security words (28 entries and a closing footer), the strategy text, the
// earnings-test and taxation text with its footer, and the substitution
// that fills their placeholders ("%FullRetireAge%", "%SSAnnualLimit%" ...).
//
//   for (const TSocialSecurityDef& d : SSDefinitions()) ...
//   TStringReplacer r = SSReportTextReplacer(values);
//   QString rtf = r.Replace(SSEarningsTestText(2024));
//
// The texts are RTF (font "Segoe UI", headings bold 9 pt, body 8 pt); the
// strategy text's headings take colour 1 of its colour table, which the
// placeholders "%HEADING_R%", "%HEADING_G%", "%HEADING_B%" fill.
#include <QString>
#include <array>

struct TSocialSecurityDef
{
    QString SSWord;
    QString SSAbbr;
    QString SSDef;
};

inline constexpr int SSDefinitionCount = 28;

// The glossary in report order.
const std::array<TSocialSecurityDef, SSDefinitionCount>& SSDefinitions();
// "Definitions are from the Social Security Administration website. ..."
// ending with the agency's web address and a period.
QString SSDefinitionsFooter();
// The agency's web address that ends the glossary footer.
inline constexpr const char* SSAgencyWebAddress = "www.ssa.gov";

// The year whose earnings-test limits the reports quote: the year of the
// calculation (aCalcYear, today's year by the program's clock), or the last
// year the shipped table holds when the calculation lies beyond it, so that a
// printed limit is always a published one.
int SSReportLimitYear(int aCalcYear);

// The strategy text ("Deciding on a Social Security Strategy" ...).
QString SSStrategyText();
// The earnings-test and taxation text, with its own placeholders
// ("%SSIReduceLimitYear%" ...) filled from the yearly figures of aYear.
QString SSEarningsTestText(int aYear);
// "Combined Income is defined as ...".
QString SSTaxationFooterText();

// What the placeholders of the three texts stand for.
struct TSSReportTextValues
{
    int HeadingRed = 0;
    int HeadingGreen = 0;
    int HeadingBlue = 0;
    QString HighestIncomeMethod;
    QString FullRetireAge;
    QString PresentValueCOLA;
    QString PresentValueROR;
    int AnnualLimitYear = 0;
    QString AnnualLimit;
    QString FRAYearAnnualLimit;
};

// Every occurrence of every placeholder, without regard to case.
QString SSSubstituteReportText(const QString& aText, const TSSReportTextValues& aValues);
