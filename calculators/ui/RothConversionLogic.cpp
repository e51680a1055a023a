#include "calculators/ui/RothConversionLogic.h"

#include "calculators/RothConversionInfo.h"
#include "calculators/RothConversionSetup.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString RothDollars(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}
}   // namespace

TRothInputVisibility RothInputVisibility(const TSetupRothConversion& aSetup, const TRothConversionInfo& aInfo)
{
    TRothInputVisibility shown;
    const TRothConversionTaxesPaidBy paidBy = aSetup.ShowTaxesPaidBy() ? aInfo.PayTaxWithDist : rctpbNonQualified;
    shown.Bonus = aSetup.ShowConvertBonus();
    shown.TaxesPaidBy = aSetup.ShowTaxesPaidBy();
    shown.NoPenalty = paidBy == rctpbIRADist;
    shown.ConvertYears = aInfo.Method == rctpNumYears;
    shown.AnnualAmount = aInfo.Method == rctpAnnualAmt;
    shown.AGIKnown = aSetup.AllowFedAGITaxation();
    shown.AGIMethod = aSetup.AllowFedAGITaxation() && aInfo.KnownAGI;
    shown.ConversionBracket = !shown.AGIMethod;
    shown.NonQualROR = paidBy == rctpbNonQualified;
    return shown;
}

bool RothChartShowsNonQualified(const TRothAnlaysisCalc& aCalc)
{
    // Paid from the IRA the taxes need no side account, but RMDs paid out
    // are still kept there.
    return aCalc.TaxesPaidBy() != rctpbIRADist || aCalc.FutureNonConvertNonQual() > Currency();
}

std::vector<TRothChartBar> RothChartBars(const TRothAnlaysisCalc& aCalc)
{
    const QString years = QString::number(aCalc.GrowthYears());
    return {
        {u"Today\rPrior to Conversion"_s, aCalc.IRABalance().ToDouble(), aCalc.CurrentNonQualBalance().ToDouble(),
         std::nullopt},
        {u"Today\rAfter Conversion"_s, std::nullopt, std::nullopt, aCalc.ConvertedRoth().ToDouble()},
        {years + u" Years\rWithout Conversion\rAfter Tax"_s, aCalc.FutureNonConvertIRAAfterTax().ToDouble(),
         aCalc.FutureNonConvertNonQual().ToDouble(), std::nullopt},
        {years + u" Years\rWith Conversion\rAfter Tax"_s, std::nullopt,
         aCalc.FutureConvertNonQualified() > Currency() ? std::optional(aCalc.FutureConvertNonQualified().ToDouble())
                                                        : std::nullopt,
         aCalc.FutureConvertRoth().ToDouble()},
    };
}

TRothStoryBoardPoints RothStoryBoardPoints(const TRothAnlaysisCalc& aCalc)
{
    const bool iraPays = aCalc.TaxesPaidBy() == rctpbIRADist;
    TRothStoryBoardPoints p;
    p.PretaxIRA = aCalc.IRABalance();
    p.AfterTaxSavings =
        iraPays ? Currency::FromRaw(std::abs(aCalc.ConvertedTaxesToday().Raw())) : aCalc.CurrentNonQualBalance();
    p.RothAfterConversoin = aCalc.RothAfterConversion();
    p.Years = Currency(aCalc.GrowthYears());
    p.PretaxIRAFuture = aCalc.FutureNonConvertIRA();
    p.TaxAtDistribution = Currency::FromRaw(std::abs(aCalc.FutureNonConvertTaxes().Raw()));
    p.AfterTaxIncome = aCalc.FutureNonConvertIRAAfterTax();
    p.AfterTaxSavingsFuture = aCalc.FutureNonConvertNonQual();
    p.AfterTaxValueIRA = aCalc.FutureNonConvertIRAAfterTax() + aCalc.FutureNonConvertNonQual();
    p.RothAccountFuture = aCalc.FutureConvertRoth();
    // What the convert scenario's RMDs paid out, kept after tax, counts too.
    p.AfterTaxValueRoth = aCalc.FutureConvertRoth() + aCalc.FutureConvertNonQualified();
    p.YearsToConvert = aCalc.YearsToConvert();
    if (aCalc.TotalIRARMD() > Currency())
    {
        p.OptionalTextTop = RothDollars(aCalc.TotalIRARMD()) + u"\rin RMDs\r(pre-tax)"_s;
        p.OptionalTextBottom = aCalc.TotalCOnvertedRMD() > Currency()
                                   ? RothDollars(aCalc.TotalCOnvertedRMD()) + u"\rin RMDs\r(pre-tax)"_s
                                   : u"RMDs not\rrequired"_s;
    }
    p.TaxesPaidByNonQualifiedAccount = !iraPays;
    p.NoTaxDistPenalty = aCalc.NoTaxDistPenalty();
    return p;
}

QStringList RothStoryBoardNotes(const TRothAnlaysisCalc& aCalc, QSize aImageArea)
{
    QStringList notes;
    if (aCalc.Months().Count() > 0 && !aCalc.FullyConverted())
        notes << u"To display the Storyboard the IRA must be fully converted before the distribution occurs."_s;
    if (aImageArea.width() < RothStoryBoardMinWidth || aImageArea.height() < RothStoryBoardMinHeight)
        notes << u"Image size must be at least %1 x %2. (The current size is %3 x %4). Clicking the \"Full Screen\" "
                 "Icon at the Top/Right May Resolve the Issue"_s.arg(RothStoryBoardMinWidth)
                     .arg(RothStoryBoardMinHeight)
                     .arg(aImageArea.width())
                     .arg(aImageArea.height());
    return notes;
}

QString RothStoryBoardNotesHeader(const QStringList& aNotes)
{
    return aNotes.size() > 1 ? u"Notes:"_s : u"Note:"_s;
}

bool RothReportEnabled(const TRothAnlaysisCalc& aCalc, const QStringList& aProperties)
{
    for (const QString& property : aProperties)
        if (property.compare(u"Storyboard"_s, Qt::CaseInsensitive) == 0)
            return aCalc.FullyConverted();
    return true;
}

QStringList RothOverviewFooter(const TRothAnlaysisCalc& aCalc, bool aLoading)
{
    if (aLoading)
        return {u"N/A"_s, u"N/A"_s, u"N/A"_s, u"N/A"_s};
    return {RothDollars(aCalc.TotalCurrent()), RothDollars(aCalc.TotalConverted()),
            RothDollars(aCalc.TotalFutureNonConvert()), RothDollars(aCalc.TotalFutureConverted())};
}

const TFields<TRothOverviewLine>& TRothOverviewLine::Fields()
{
    using F = TFieldRow<TRothOverviewLine>;
    using L = TRothOverviewLine;
    static const TFields<TRothOverviewLine> fields{
        F{u"Caption"_s, &L::Caption, nullptr, QString(u" "_s)},
        F{u"PreConversion"_s, &L::PreConversion, nullptr, u"Pre-Conversion"_s},
        F{u"ConvertedValues"_s, &L::ConvertedValues, nullptr, u"Converted Values"_s},
        F{u"NonConverted"_s, &L::NonConverted, nullptr, u"Non-Converted"_s},
        F{u"Converted"_s, &L::Converted, nullptr, u"Converted"_s},
    };
    return fields;
}

std::vector<TRothOverviewLine> RothOverviewLines(const TRothAnlaysisCalc& aCalc)
{
    std::vector<TRothOverviewLine> lines;
    for (int row = 0; row < 4; ++row)
        lines.push_back({aCalc.OverviewCell(row, 0), aCalc.OverviewCell(row, 1), aCalc.OverviewCell(row, 2),
                         aCalc.OverviewCell(row, 3), aCalc.OverviewCell(row, 4)});
    return lines;
}
