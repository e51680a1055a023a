// TdmPayPrint's rows: the disclaimer, the paycheck data section, the
// paycheck comparison with its bold and colour marks and footnote, and the
// Form 1040 comparison and detail lists.
#include "paycalc/PayCalcPrint.h"

#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/Masterdm.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/PaycheckHelpers.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "paycheck/dmPayCalc.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <functional>

namespace {

// Looks text up under the fixed context "TdmPayPrint", so the free functions and lambdas here
// share one set of translations. With no translation for a text, Qt hands back the text itself,
// which is why the English wording doubles as the key.
QString Tr(const char* aText)
{
    return QCoreApplication::translate("TdmPayPrint", aText);
}

// Formats with two decimals, for the paycheck rows and the Form 1040 comparison. The 1040 detail
// lists go through T1040Records::Add instead, which uses none.
QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}

QString Pct(double aValue)
{
    return FormatTrimmedPercent(aValue, 4);
}

QString YesNo(bool aValue)
{
    return aValue ? Tr("Yes") : Tr("No");
}

// Contribution colours of the comparison: above the limit with catch-ups,
// above the basic limit (0x00BBGGRR).
constexpr TPaycheckColor OverCatchupColor = 0x009090FF;   // red 255, green 144, blue 144
constexpr TPaycheckColor OverBasicColor = 0x0064F6F6;     // red 246, green 246, blue 100

// Matches the token without regard to case and replaces only its first occurrence; a text without
// the token comes back as it was. aText is taken by value, so the caller has to assign the result
// to see the change.
QString ReplaceFirst(QString aText, const QString& aToken, const QString& aValue)
{
    const int at = aText.indexOf(aToken, 0, Qt::CaseInsensitive);
    if (at >= 0)
        aText.replace(at, aToken.length(), aValue);
    return aText;
}

// The year of table aTaxTableID that withholds aPaycheck: the table's year
// for the paycheck's pay year, whichever year the table shows; none without
// a table.
TTaxYear* WithholdingYear(int aTaxTableID, const TPaycheck& aPaycheck)
{
    // An id of zero or less stands for "no table" and ends here, so the lookup by id runs only for
    // positive ids. Callers must be ready for the null.
    if (aTaxTableID <= 0)
        return nullptr;
    return TaxTables().GetTaxTableByID(aTaxTableID)->Years().YearForCalendarYear(aPaycheck.PayYear());
}

// The year of the state table the paycheck withholds by; none without one.
TTaxYear* StateYear(const TPaycheck& aPaycheck)
{
    return WithholdingYear(aPaycheck.UsedStateTaxTableID(), aPaycheck);
}

}   // namespace

// ------------------------------------------------------------ 1040 lists

T1040Record* T1040Records::Add(const QString& aPrompt, const QString& aValue)
{
    // The base class is named outright so that the call cannot resolve to one of this class's own
    // Add overloads. The same holds for the other record lists below.
    auto* r = new T1040Record(trtPrompt, aPrompt, aValue);
    TObjectList<T1040Record>::Add(r);
    return r;
}

// For rows that are only text, such as titles and notations: the value stays empty and the type
// tells the report how to treat the row.
T1040Record* T1040Records::Add(T1040RecordType aType, const QString& aText)
{
    auto* r = new T1040Record(aType, aText, QString());
    TObjectList<T1040Record>::Add(r);
    return r;
}

// Formats with 0 decimals and passes on to the prompt overload, so the detail lists show whole
// currency units where the comparison rows show cents.
T1040Record* T1040Records::Add(const QString& aPrompt, double aAmount)
{
    return Add(aPrompt, FormatCurrencyText(aAmount, 0));
}

// Accepts 0 to PaycheckIllustrationTypeCount - 1, one value per scenario. Any other index throws
// with the permitted range in the message instead of reading outside FValues.
QString T1040AnalysisRecord::Value(int aIndex) const
{
    if (aIndex < 0 || aIndex >= PaycheckIllustrationTypeCount)
        throw Exception(QStringLiteral("Unable to access T1040AnalysisRecord value. Value (%1) out of range (%2 - %3).")
                            .arg(aIndex)
                            .arg(0)
                            .arg(PaycheckIllustrationTypeCount - 1));
    return FValues[aIndex];
}

T1040AnalysisRecord* T1040AnalysisRecords::Add(const QString& aCaption)
{
    auto* r = new T1040AnalysisRecord(aCaption);
    TObjectList<T1040AnalysisRecord>::Add(r);
    return r;
}

// ---------------------------------------------------------- report choice

TPELXReportEnabled PaycheckReportEnabled(const TPayReportView& aView, const QString& aReportType,
                                         const QStringList& aProperties, QString& aReportName)
{
    // Only paycheck reports are judged here. Any other type gets treUnassigned, which is neither
    // yes nor no, and its name is left untouched.
    if (aReportType.compare(QLatin1String("PAYCHECK"), Qt::CaseInsensitive) != 0)
        return treUnassigned;
    // Compares whole list entries, not parts of them, ignoring case. So "1040" is not found in a
    // list that holds only "NOT1040", which the test on the last editor depends on.
    auto has = [&aProperties](const char* aWord) {
        return aProperties.contains(QLatin1String(aWord), Qt::CaseInsensitive);
    };
    // A paycheck report without properties has no conditions to meet and stays enabled.
    TPELXReportEnabled result = treTrue;
    if (!aProperties.isEmpty())
    {
        auto answer = [](bool aValue) { return aValue ? treTrue : treFalse; };
        // The first word found decides: PAYPROJ before PAYCHECK_ONLY, and the 1040 words only when
        // neither is there. A COSTTOWAIT report without ZEROPERCENT also needs a cost to wait, but
        // that is asked only while projections are showing; with none showing, the other branch
        // already answers treFalse.
        if (has("PAYPROJ"))
        {
            if (aView.ShowingProjections && !has("ZEROPERCENT") && has("COSTTOWAIT"))
                result = answer(aView.ProjectionsHaveCostToWait);
            else
                result = answer(aView.ShowingProjections);
        }
        else if (has("PAYCHECK_ONLY"))
            result = answer(!aView.Showing1040 && !aView.ShowingProjections);
        else
        {
            // The editor used last picks the word the report has to carry, so a report with
            // neither "1040" nor "NOT1040" is turned off. "3CHECKS" can only narrow a yes: it also
            // wants exactly three visible paychecks, with neither the 1040 nor projections on
            // screen.
            result = answer(has(aView.Last1040Editor ? "1040" : "NOT1040"));
            if (result == treTrue && has("3CHECKS"))
                result = answer(!aView.Showing1040 && !aView.ShowingProjections && aView.VisiblePaycheckCount == 3);
        }
    }
    // aReportName is both input and output. Scenario names are filled in only for an enabled
    // report, and each token once, so "%FOCUSED% / %SECONDARY%" becomes the two scenario names
    // around the slash.
    if (result == treTrue && aReportName.contains(u'%'))
    {
        aReportName = ReplaceFirst(aReportName, QStringLiteral("%FOCUSED%"), PaycheckScenarioName(aView.Active));
        aReportName = ReplaceFirst(aReportName, QStringLiteral("%SECONDARY%"), PaycheckScenarioName(aView.Secondary));
        aReportName = ReplaceFirst(aReportName, QStringLiteral("%TERTIARY%"), PaycheckScenarioName(aView.Tertiary));
    }
    return result;
}

// ---------------------------------------------------------------- module

TdmPayPrint::TdmPayPrint(TdmPayCalc& aPayCalcs, TdmMaster* aMaster) : FdmPayCalcs(aPayCalcs), FMaster(aMaster)
{
    // FPaySetup points either at the registered settings or at FOwnSetup, which then keeps the
    // default object alive for as long as this module. One of the two is in place before the
    // constructor ends, so Setup() can dereference the pointer without a test.
    FPaySetup = GetConfigAs<TPaySetup>(QStringLiteral("Paycheck"));
    if (!FPaySetup)
    {
        // Without the registered settings the class's defaults print.
        FOwnSetup = std::make_unique<TPaySetup>(nullptr);
        FPaySetup = FOwnSetup.get();
    }
    CreatePipelines();
}

TdmPayPrint::~TdmPayPrint() = default;

// Goes by FActivePerson, which PreparePrint sets first. The section methods reach their paychecks
// through here, so they print whichever person was prepared last.
TPaycheck& TdmPayPrint::Paycheck(TPaycheckIllustrationType aType) const
{
    return FdmPayCalcs.Paycheck(FActivePerson, aType);
}

// The current paycheck's employer serves the comparison's other columns as well. It can be null,
// so the methods that build rows test it before use.
TEmployer* TdmPayPrint::Employer() const
{
    return Paycheck(pitCurrent).Employer();
}

TPaySetup& TdmPayPrint::Setup() const
{
    return *FPaySetup;
}

// Column 1, column 5 and the default are fixed, while columns 2 to 4 follow the order PreparePrint
// chose. Any number outside 1 to 5 yields pitPartialYear.
TPaycheckIllustrationType TdmPayPrint::ColumnScenario(int aColumn) const
{
    switch (aColumn)
    {
    case 1:
        return pitCurrent;
    case 2:
        return FClm2Scenario;
    case 3:
        return FClm3Scenario;
    case 4:
        return FClm4Scenario;
    case 5:
        return pitWholeYear;
    default:
        return pitPartialYear;
    }
}

// Rebuilds the rows for one person and one choice of scenarios. The order counts: the person and
// FLastScenario are read by the section methods, and UpdatePaycheckPrompts sets FHasStateRows,
// which UpdatePaycheckValues then relies on.
void TdmPayPrint::PreparePrint(TClientSpouse aPerson, TPaycheckIllustrationType aFocused,
                               TPaycheckIllustrationType aSecondary, TPaycheckIllustrationType aTertiary, bool a1040,
                               TPaycheckTaxDisplayMethod aTaxDisplayMethod)
{
    TTraceMethod trace(QStringLiteral("PreparePrint"));
    FActivePerson = aPerson;
    FActiveScenario = aFocused;
    F2ndScenario = aSecondary;
    F3rdScenario = aTertiary;
    // With the maximum on the right, a secondary scenario of pitMaximum trades places with the
    // tertiary one: maximum and proposed 1 become proposed 1 and maximum. If the maximum is
    // already third, nothing moves. Columns 2 to 4 get the matching order, with pitMaximum last
    // rather than first.
    if (Setup().ShowQuickGapOnRightInreport())
    {
        if (F2ndScenario == pitMaximum)
            std::swap(F2ndScenario, F3rdScenario);
        FClm2Scenario = pitProposed1;
        FClm3Scenario = pitProposed2;
        FClm4Scenario = pitMaximum;
    }
    else
    {
        FClm2Scenario = pitMaximum;
        FClm3Scenario = pitProposed1;
        FClm4Scenario = pitProposed2;
    }
    // The comparison loops run from 0 up to and including this value, so it decides which
    // scenarios get values. Without the 1040 they stop at pitProposed2 and the rows hold nothing
    // for the scenarios after it.
    FLastScenario = a1040 ? pitPartialYear : pitProposed2;

    UpdateDisclaimer();
    UpdatePaycheckPrompts();
    UpdatePaycheckValues(a1040, aTaxDisplayMethod);
    UpdateFootnote();

    // Cleared even when no 1040 is wanted; otherwise the rows of an earlier print with the 1040
    // would still be there in a later one without it.
    F1040Values.Clear();
    F1040AddIncome.Clear();
    F1040AdjIncome.Clear();
    F1040SchedA.Clear();
    F1040ClientYTD.Clear();
    F1040SpouseYTD.Clear();
    F1040Analysis.Clear();
    if (a1040)
    {
        // Has to come before the two updates, since both take their figures from Federal().
        FdmPayCalcs.Federal().Invalidate();
        Update1040Values();
        Update1040Lists();
    }
    // Comes after the last list has been filled or left empty, so that it works from the final
    // rows.
    UpdateRecordCounts();
}

// ------------------------------------------------------------- disclaimer

void TdmPayPrint::UpdateDisclaimer()
{
    // The disclaimer is put together from two parts, this base and the sentence on the tax tables.
    // The base ends without a full stop because the closing template supplies it.
    QString base = Tr("Values in parentheses represent negative values.  \"Quick Max\" is an estimate of the maximum "
                      "allowable contribution per-paycheck to a retirement plan on an annual basis and does not take "
                      "in to consideration year-to-date contributories");
    // Without an employer both flags are false and the catch-up clause is simply left out.
    const TEmployer* er = Employer();
    const bool has403b = er && er->Has403b();
    const bool has457 = er && er->Has457();
    if (has403b || has457)
    {
        // Opens a bracket that is closed after the plan names. With a 403(b) alone it holds one
        // phrase; with both plans the two phrases are joined by " or ".
        base += Tr(", nor catch-up provisions that may be available in certain retirement plan products "
                   "(specifically ");
        if (has403b)
            base += Tr("the 402(g)(7) catch-up available in 403(b) plans");
        if (has403b && has457)
            base += Tr(" or ");
        if (has457)
            base += Tr("the double-up option available in 457 plans");
        base += u')';
    }

    // The year named is the one whose tables withheld the current paycheck.
    TPaycheck& current = Paycheck(pitCurrent);
    // Gives an empty text when there is no table or the table has no year for the pay year, so the
    // callers can test the text instead of a pointer.
    auto yearText = [&current](int aTaxTableID) -> QString {
        TTaxYear* year = WithholdingYear(aTaxTableID, current);
        return year ? year->Description() : QString();
    };
    const QString fedYear = yearText(FederalTaxTableID);
    // Stays empty unless state taxes are shown and a state table is in use. Empty leads to the
    // wording with a single year below.
    QString stateYear;
    if (current.ShowStateTaxes() && current.UsedStateTaxTableID() > 0)
        stateYear = yearText(current.UsedStateTaxTableID());

    QString taxes;
    // Descriptions are compared as text. If both read "2024", that year is named once for all
    // taxes; with a federal "2024" and a state "2023" the longer sentence names each.
    if (stateYear.isEmpty() || stateYear.compare(fedYear, Qt::CaseInsensitive) == 0)
        taxes = Tr("Taxes are calculated using the %1 withholding tables.").arg(fedYear);
    else
        taxes = Tr("Taxes are calculated using the %1 federal withholding tables and the %2 state withholding tax "
                   "tables.")
                    .arg(fedYear, stateYear);
    // Both texts go in through a single arg call, so a percent sign and digit inside one of them
    // cannot be taken for the other's place marker.
    FPaycheckDisclaimer =
        Tr("%1. %2\r\n\r\nFor illustrative purposes only.  No representation or warranty as to the accuracy of the "
           "figures provided in this report has been made.  None of the information in this document should be "
           "considered tax or legal advice.  Therefore, you should consult your tax or legal advisor for information "
           "concerning your individual situation before investing.")
            .arg(base, taxes);
}

// ------------------------------------------------------- paycheck inputs

void TdmPayPrint::AddItemizedPrompts(const QString& aHeader, TPaycheckDeductItems& aItems)
{
    // When no item has a value, nothing is added, not even the header. UpdatePaycheckPrompts
    // depends on this: it compares row counts to learn whether the itemized block was printed.
    TPaycheckDeductItems withValues;
    aItems.AddItemsWithValues(withValues);
    if (withValues.IsEmpty())
        return;
    FPaycheckPrompts.Add(aHeader);
    TPELXReportPrompt* last = nullptr;
    for (int i = 0; i < withValues.Count(); ++i)
    {
        const TPaycheckDeductItem& item = *withValues.Items(i);
        // Only a value above zero prints as money; anything else in the list shows a dash.
        last = FPaycheckPrompts.Add(true, item.Name(),
                                    item.Value() > Currency(0) ? Money(item.Value()) : QStringLiteral("-"));
        // The line under each item is switched off so the items read as one block. It comes back
        // on the last item only when no total row follows to close the block.
        last->SetShowBottomLine(false);
    }
    if (Setup().PrintShowItemizationTotal())
        FPaycheckPrompts.Add(true, Tr("Total:"), Money(aItems.TotalValue()))->SetItalic(true);
    else if (last)
        last->SetShowBottomLine(true);
}

// Adds a remark on the employer's contribution beneath a fund's row. Plan 0 is the TSA, any other
// number the 457. The remark is appended at the end of the list, so this must be called right
// after the fund row was added, with that row's index.
void TdmPayPrint::AddFundNotation(int aPlan, int aFundRow)
{
    TEmployer* er = Employer();
    TPaycheck& p = Paycheck(pitCurrent);
    if (!er || Setup().ERContribInReports() == pecrdNever)
        return;
    TERRetSysContrib& plan = aPlan == 0 ? er->TSA() : er->Four57();
    QString text;
    // The plan's own description for the employee's class comes first. If that gives no text, the
    // fixed sentence is used only under pecrdAlways; under the remaining setting a plan without
    // employer contributions gets no remark.
    if (plan.HasERContrib())
        text = plan.Description(aPlan == 0 ? p.ProfitSharingClassTSA() : p.ProfitSharingClass457(), true);
    if (text.isEmpty() && Setup().ERContribInReports() == pecrdAlways)
        text = Tr("The employer does not contribute to the retirement plan.");
    if (text.isEmpty())
        return;
    // Removes the line between the fund row and its remark so the two read together. This waits
    // until there is a text, or a fund without a remark would lose its line.
    FPaycheckPrompts.Items(aFundRow)->SetShowBottomLine(false);
    FPaycheckPrompts.AddNotation(true, text);
}

// Lists the inputs of the current paycheck from employer to after-tax deductions. Rows appear only
// for what the paycheck and employer have in use, so the code tracks positions and row counts as
// it goes rather than assuming fixed places.
void TdmPayPrint::UpdatePaycheckPrompts()
{
    FPaycheckPrompts.Clear();
    // Reset before the employer test, so that an early return cannot leave the flag standing from
    // an earlier paycheck.
    FHasStateRows = false;
    TPaycheck& p = Paycheck(pitCurrent);
    TEmployer* er = Employer();
    if (!er)
        return;
    FPaycheckPrompts.Add(false, Tr("Employer"), er->EmployerName());
    if (p.OverrideERPayPerYear())
        FPaycheckPrompts.Add(false, Tr("Pay per Year"), QString::number(p.ActualPayPerYear()));
    // With additional income the two amounts are indented under a header. Without it the gross
    // income stands alone and unindented.
    const bool addIncome = p.ShowAddIncome();
    if (addIncome)
        FPaycheckPrompts.Add(Tr("Incomes"));
    FPaycheckPrompts.Add(addIncome, Tr("Gross Income per Paycheck"), Money(p.Income()));
    if (addIncome)
        FPaycheckPrompts.Add(true, Tr("Additional Income"), Money(p.AddIncome()));
    if (p.ShowSummerPay())
    {
        // Indexed directly by SummerPayMethod, so the order and number of texts must follow that
        // type's values: 0 prints "None", 2 prints "Use Custom Values". A new method needs its
        // text here too.
        static const char* const names[] = {"None", "Use Employer Values", "Use Custom Values"};
        FPaycheckPrompts.Add(false, Tr("Summer Pay"), Tr(names[p.SummerPayMethod()]));
    }

    // Itemizing takes four things: the deduction is shown, the print setting asks for it, the
    // total is above zero and the paycheck was entered item by item.
    const bool itemize125 =
        p.ShowSec125() && Setup().PrintItemizeSec125() && p.Sec125() > Currency(0) && p.Sec125Itemized();
    const int before125 = FPaycheckPrompts.Count();
    if (itemize125)
        AddItemizedPrompts(Tr("Pre-Tax 125"), p.Sec125Items());
    // Asks whether rows were really added, not whether they were wanted. If no item had a value,
    // the count is unchanged and the single "Pre-Tax 125" row is printed instead.
    const bool itemized = FPaycheckPrompts.Count() > before125;
    // An itemized 125 block has its own header, so the general one is needed only for a 457 or
    // pension. Otherwise the double negation comes down to "at least one of the three is shown".
    const bool preTaxHeader = itemized ? (p.Show457() || p.ShowPension())
                                       : !(!p.ShowSec125() && !p.Show457() && !p.ShowPension());
    if (preTaxHeader)
        FPaycheckPrompts.Add(Tr("Pre-Tax Withdrawals"));
    if (!itemized && p.ShowSec125())
        FPaycheckPrompts.Add(true, Tr("Pre-Tax 125"), Money(p.Sec125()));

    const QString tsaName = er->TSA().FundName();
    // The count before adding is the index the new row will get. AddFundNotation needs it to find
    // the fund row again.
    const int tsaRow = FPaycheckPrompts.Count();
    // Shows the contribution in the unit it was entered in: a percentage for ecmPercent, otherwise
    // the dollar amount.
    FPaycheckPrompts.Add(true, tsaName,
                         p.TSAContribMethod() == ecmPercent ? Pct(p.TSAPercent()) : Money(p.TSADollar()));
    AddFundNotation(0, tsaRow);
    // The class is printed only for a custom plan with a class set. The row above it, either the
    // fund row or its remark, gives up its bottom line so the class reads as part of the same
    // block.
    if (er->TSA().IsCustomPlan() && !p.ProfitSharingClassTSA().isEmpty())
    {
        FPaycheckPrompts.Items(FPaycheckPrompts.Count() - 1)->SetShowBottomLine(false);
        FPaycheckPrompts.Add(true, Tr("Employee Class"), p.ProfitSharingClassTSA());
    }
    const QString f457Name = er->Four57().FundName();
    if (p.Show457())
    {
        const int row = FPaycheckPrompts.Count();
        FPaycheckPrompts.Add(true, f457Name,
                             p.Four57ContribMethod() == ecmPercent ? Pct(p.Four57Percent()) : Money(p.Four57Dollar()));
        AddFundNotation(1, row);
        if (er->Four57().IsCustomPlan() && !p.ProfitSharingClass457().isEmpty())
        {
            FPaycheckPrompts.Items(FPaycheckPrompts.Count() - 1)->SetShowBottomLine(false);
            FPaycheckPrompts.Add(true, Tr("Employee Class"), p.ProfitSharingClass457());
        }
    }
    // The prompt text is set by the employer, and an empty one suppresses the row even when the
    // pension is shown.
    const QString pensionPrompt = er->UsedPensionPrompt();
    if (p.ShowPension() && !pensionPrompt.isEmpty())
    {
        QString value;
        // The percentage or dollar amount comes from the paycheck, but the combined method takes
        // both from the employer's plan and joins them with a slash, the dollar amount first. Any
        // other method leaves the value blank while still printing the row.
        switch (er->PensionContribMethod())
        {
        case cmPercent:
        case cmPensionPlan:
            value = Pct(p.PensionPercent());
            break;
        case cmDollar:
            value = Money(p.PensionDollar());
            break;
        case cmDollarAndPercent:
            value = QStringLiteral("%1/%2").arg(FormatCurrencyText(er->PensionPlanDollar(), 2),
                                                Pct(er->PensionPlanPercent()));
            break;
        default:
            break;
        }
        FPaycheckPrompts.Add(true, pensionPrompt, value);
    }

    FPaycheckPrompts.Add(Tr("Federal Withholdings"));
    FPaycheckPrompts.Add(true, Tr("Federal Status"), p.FedStatusName());
    // The two forms of the W-4 ask for different things: allowances on the older one, the multiple
    // jobs box and an extra deduction on the newer. Only the rows of the form in use are printed.
    if (p.FedUsePre2020W4())
        FPaycheckPrompts.Add(true, Tr("W-4 Allowances"), QString::number(p.FedAllow()));
    else
    {
        FPaycheckPrompts.Add(true, Tr("Multiple Jobs/Spouse Works"), YesNo(p.FedMultipleJobs()));
        FPaycheckPrompts.Add(true, Tr("Additional Deduction"), Money(p.FedAddDeduct()));
    }
    FPaycheckPrompts.Add(true, Tr("Additional Federal Tax"), Money(p.FedAddTx()));

    TTaxedPaycheck& state = p.StateWithholding();
    if (p.ShowStateTaxes() && state.HasCalcs())
    {
        // Also tells UpdatePaycheckValues to print its state section, so both parts of the report
        // agree on whether there are state withholdings.
        FHasStateRows = true;
        FPaycheckPrompts.Add(Tr("State Withholdings"));
        if (state.ShowStatus())
            FPaycheckPrompts.Add(true, p.StateStatusPrompt(), p.StateStatusName());
        if (state.ShowAllow())
        {
            FPaycheckPrompts.Add(true, p.StateAllowPrompt(), QString::number(p.StateAllow()));
            // Additional allowances exist only in some state tables, so the row depends on the
            // year that withholds this paycheck. The pointer is null when there is no table or
            // year, which also drops the row.
            TTaxYear* year = StateYear(p);
            if (year && year->AddAllow)
                FPaycheckPrompts.Add(true, p.StateAddAllowPrompt(), QString::number(p.StateAddAllow()));
        }
        FPaycheckPrompts.Add(true, Tr("Additional State Tax"), Money(p.StateAddTx()));
    }
    if (p.ShowLocalTaxes())
    {
        TEmployerLocalTaxes& taxes = er->LocalTaxes();
        for (int i = 0; i < taxes.Count(); ++i)
        {
            const TEmployerLocalTax& tax = *taxes.Items(i);
            if (!tax.PromptUser())
                continue;
            // The employer's list sets the order and wording, and the paycheck's own entry is
            // found by tax name. A tax that asks for no input, or that the paycheck does not have,
            // is passed over.
            const TPaycheckLocalTax* mine = p.LocalTaxes().GetByName(tax.TaxName());
            if (!mine)
                continue;
            QString value;
            // The method fixes the unit: dollars for ltmDollar, a percentage for the three percent
            // methods. For any other method the prompt is printed with an empty value.
            if (tax.TaxMethod() == ltmDollar)
                value = FormatCurrencyText(mine->Value(), 2);
            else if (tax.TaxMethod() == ltmPercentOfGross || tax.TaxMethod() == ltmPercentOfState ||
                     tax.TaxMethod() == ltmPercentOfFed)
                value = Pct(mine->Value());
            FPaycheckPrompts.Add(true, tax.TaxPrompt(), value);
        }
    }
    // With both Roth plans a "Roth" header is printed and the fund names are indented beneath it.
    // With just one there is no header, and "Roth " is put before the fund name instead.
    const bool bothRoth = er->ShowTSARoth() && er->Show457Roth();
    if (bothRoth)
        FPaycheckPrompts.Add(Tr("Roth"));
    const QString rothPrefix = bothRoth ? QString() : Tr("Roth ");
    if (er->ShowTSARoth())
        FPaycheckPrompts.Add(bothRoth, rothPrefix + tsaName,
                             p.RothTSAContribMethod() == ecmPercent ? Pct(p.RothTSAPercent())
                                                                    : Money(p.RothTSADollar()));
    if (er->Show457Roth())
        FPaycheckPrompts.Add(bothRoth, rothPrefix + f457Name,
                             p.Roth457ContribMethod() == ecmPercent ? Pct(p.Roth457Percent())
                                                                    : Money(p.Roth457Dollar()));
    // Works like the 125 block: if the itemized call is not made or adds no rows, the count is
    // unchanged and a single row with the total is printed.
    const int beforeAfterTax = FPaycheckPrompts.Count();
    if (p.ShowAfterTax() && Setup().PrintItemizeAfterTax() && p.AfterTaxValue() > Currency(0) &&
        p.AfterTaxItemized())
        AddItemizedPrompts(Tr("After-Tax Deductions"), p.AfterTaxItems());
    if (p.ShowAfterTax() && FPaycheckPrompts.Count() == beforeAfterTax)
        FPaycheckPrompts.Add(false, Tr("After-Tax Deductions"), Money(p.AfterTaxValue()));
}

// ---------------------------------------------------- paycheck comparison

namespace {

// A comparison row filled per scenario by a value and a bold rule.
struct TValueRow
{
    // Receives the column's paycheck, the current one to compare against, and the scenario. Most
    // rows need only the first; the rows that show a difference use the other two as well.
    std::function<QString(TPaycheck& aColumn, TPaycheck& aCurrent, TPaycheckIllustrationType aType)> Value;
    // The column counts as entered data (bold with pbvData) rather than
    // calculated (bold with pbvCalcs).
    std::function<bool(TPaycheck& aColumn)> Entered;
};

}   // namespace

// Returns false, with no rows added, when no column has an item with a value. The caller then
// prints one summary row in place of the block.
bool TdmPayPrint::AddItemizedValues(const QString& aHeader, bool aSec125)
{
    auto items = [aSec125](TPaycheck& aCheck) -> TPaycheckDeductItems& {
        return aSec125 ? aCheck.Sec125Items() : aCheck.AfterTaxItems();
    };
    // Gathers items from each printed scenario, so a deduction that exists only in a proposed
    // paycheck still gets a row.
    TPaycheckDeductItems merged;
    for (int t = 0; t <= FLastScenario; ++t)
        items(Paycheck(TPaycheckIllustrationType(t))).AddItemsWithValues(merged);
    if (merged.IsEmpty())
        return false;
    const TPayReportBoldValues bold = Setup().ReportBoldValues();
    FPaycheckValues.Add(pptHeader, aHeader, QString(), true, false);
    for (int i = 0; i < merged.Count(); ++i)
    {
        const QString name = merged.Items(i)->Name();
        TPaycheckValuePrompt* row = FPaycheckValues.Add(pptIndent, name, QString(), false, false);
        for (int t = 0; t <= FLastScenario; ++t)
        {
            const auto type = TPaycheckIllustrationType(t);
            // Looked up by name because the scenarios' lists need not hold the same items or
            // order. A column without the item, or with a value not above zero, shows a dash.
            const TPaycheckDeductItem* item = items(Paycheck(type)).ItemByName(name);
            row->SetValues(type, item && item->Value() > Currency(0) ? Money(item->Value()) : QStringLiteral("-"));
            row->SetValueBold(type, bold == pbvData);
        }
    }
    // The items count as entered data and their total as calculated, so the bold setting marks
    // either the one or the other, never both.
    TPaycheckValuePrompt* total = FPaycheckValues.Add(pptIndent, Tr("Total:"), QString(), false, false);
    total->SetItalic(true);
    for (int t = 0; t <= FLastScenario; ++t)
    {
        const auto type = TPaycheckIllustrationType(t);
        total->SetValues(type, Money(items(Paycheck(type)).TotalValue()));
        total->SetValueBold(type, bold == pbvCalcs);
    }
    return true;
}

// The current paycheck and the employer decide which rows exist, while each column's own paycheck
// supplies its value. UpdatePaycheckPrompts must have run first for FHasStateRows. a1040 lets in
// the additional tax rows, and aTaxDisplayMethod matters only under prwCopyUI.
void TdmPayPrint::UpdatePaycheckValues(bool a1040, TPaycheckTaxDisplayMethod aTaxDisplayMethod)
{
    FPaycheckValues.Clear();
    TPaycheck& current = Paycheck(pitCurrent);
    TEmployer* er = Employer();
    if (!er)
        return;
    const TPayReportBoldValues bold = Setup().ReportBoldValues();
    const auto data = [](TPaycheck&) { return true; };
    const auto calc = [](TPaycheck&) { return false; };

    // Evaluates the row's rule for each printed scenario. An entered column is bold under pbvData
    // and a calculated one under pbvCalcs, so one row can hold bold and plain values side by side;
    // under any other setting nothing is bold.
    auto fill = [&](TPaycheckValuePrompt* aRow, const TValueRow& aRule) {
        for (int t = 0; t <= FLastScenario; ++t)
        {
            const auto type = TPaycheckIllustrationType(t);
            TPaycheck& column = Paycheck(type);
            aRow->SetValues(type, aRule.Value(column, current, type));
            const bool entered = aRule.Entered(column);
            aRow->SetValueBold(type, entered ? bold == pbvData : bold == pbvCalcs);
        }
        return aRow;
    };
    auto add = [&](TPaycheckPromptType aType, const QString& aPrompt, const TValueRow& aRule,
                   bool aBoldPrompt = false) {
        return fill(FPaycheckValues.Add(aType, aPrompt, QString(), aBoldPrompt, false), aRule);
    };
    auto header = [&](TPaycheckPromptType aType, const QString& aPrompt) {
        FPaycheckValues.Add(aType, aPrompt, QString(), true, false);
    };
    // Besides "is there one", this is used negated to ask for every column: no column that is not
    // itemized means that all are.
    auto anyColumn = [&](const std::function<bool(TPaycheck&)>& aTest) {
        for (int t = 0; t <= FLastScenario; ++t)
            if (aTest(Paycheck(TPaycheckIllustrationType(t))))
                return true;
        return false;
    };
    // Turns a getter into a row's value function. There are two versions because pointers to const
    // and non-const member functions are different types and do not convert in both directions.
    auto money = [](Currency (TPaycheck::*aGetter)()) {
        return [aGetter](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Money((c.*aGetter)()); };
    };
    auto moneyC = [](Currency (TPaycheck::*aGetter)() const) {
        return [aGetter](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Money((c.*aGetter)()); };
    };

    // Tax filing information.
    if (FHasStateRows)
        header(pptHeader, Tr("Tax Filing Information"));
    header(pptSubHeader, Tr("Federal Withholdings"));
    // The current paycheck's form decides the rows for all columns, since a row cannot change its
    // meaning from one column to the next.
    if (!current.FedUsePre2020W4())
    {
        add(pptIndent, Tr("Multiple Jobs/Spouse Works"),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return YesNo(c.FedMultipleJobs()); }, data});
        add(pptIndent, Tr("Additional Deduction"), {moneyC(&TPaycheck::FedAddDeduct), data});
    }
    add(pptIndent, current.FedUsePre2020W4() ? Tr("Federal Status/Allow") : Tr("W-4 Status"),
        {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return GetFedStatusAllowText(c); }, data});
    // Printed only along with the 1040, and only if at least one column has an amount. The
    // remaining columns then show their own figure, zero included.
    if (a1040 && anyColumn([](TPaycheck& c) { return c.FedAddTx() > Currency(0); }))
        add(pptIndent, Tr("Additional Federal Tax"), {moneyC(&TPaycheck::FedAddTx), data});
    if (FHasStateRows)
    {
        header(pptSubHeader, current.StateWithholding().TableName() + Tr(" Withholding"));
        add(pptIndent, current.StateStatusAllowPrompt(),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return GetStateStatusAllowText(c); }, data});
        TTaxYear* year = StateYear(current);
        if (year && year->AddAllow)
            add(pptIndent, current.StateAddAllowPrompt(),
                {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return QString::number(c.StateAddAllow()); },
                 data});
        if (a1040 && anyColumn([](TPaycheck& c) { return c.StateAddTx() > Currency(0); }))
            add(pptIndent, Tr("Additional State Tax"), {moneyC(&TPaycheck::StateAddTx), data});
    }

    // Incomes.
    const bool addIncome = current.ShowAddIncome();
    if (addIncome)
        header(pptHeader, Tr("Incomes"));
    // Remembered because the retirement rows fall back on the same indentation when they have no
    // header of their own.
    const TPaycheckPromptType incomeType = addIncome ? pptIndent : pptNormal;
    add(incomeType, addIncome ? Tr("Gross Income/Paycheck") : Tr("Gross Income per Paycheck"),
        {moneyC(&TPaycheck::Income), data});
    if (addIncome)
        add(pptIndent, Tr("Additional Income"), {moneyC(&TPaycheck::AddIncome), data});
    if (current.ShowSummerPay())
        add(pptNormal, Tr("Summer Pay"), {money(&TPaycheck::SummerPayCalc), data});

    // Pre-tax withdrawals.
    bool itemized125 = false;
    // The block needs every column to be itemized. A single column with just a lump sum sends the
    // whole row back to the summary form.
    if (current.ShowSec125() && Setup().PrintItemizeSec125() &&
        !anyColumn([](TPaycheck& c) { return !c.Sec125Itemized(); }))
        itemized125 = AddItemizedValues(Tr("Pre-Tax 125"), true);
    const bool preTax = itemized125 ? (current.Show457() || current.ShowPension())
                                    : (current.ShowSec125() || current.Show457() || current.ShowPension());
    // Beyond having something to list, the header requires that the employer's retirement plans
    // are pre-tax, as the plan rows are placed beneath it.
    const bool preTaxHeader = preTax && er->RetirePlansArePreTax();
    if (preTaxHeader)
        header(pptHeader, Tr("Pre-Tax Withdrawals"));
    // Under the header the rows are indented, and with pre-tax amounts but no header they are not.
    // With neither a 125, a 457 nor a pension the TSA follows the income rows, so it is indented
    // under "Incomes" when additional income is shown.
    const TPaycheckPromptType retireType = preTaxHeader ? pptIndent : (preTax ? pptNormal : incomeType);
    if (preTax && !itemized125 && current.ShowSec125())
        add(retireType, Tr("Pre-Tax 125"), {moneyC(&TPaycheck::Sec125), data});

    // Gives a fund's dollar and percent rows the same colour in each column. The limit with
    // catch-ups is tested first, because an amount over it can be over the basic limit too and
    // would otherwise get the milder mark.
    auto colours = [&](TPaycheckValuePrompt* aDollar, TPaycheckValuePrompt* aPercent, bool aTSA) {
        for (int t = 0; t <= FLastScenario; ++t)
        {
            const auto type = TPaycheckIllustrationType(t);
            TPaycheck& c = Paycheck(type);
            TPaycheckColor colour = PaycheckDefaultColor;
            if (aTSA ? c.TSAExceedsMACWithCatchups() : c.Four57ExceedsMACWithCatchups())
                colour = OverCatchupColor;
            else if (aTSA ? c.TSAExceedsBasicMAC() : c.Four57ExceedsBasicMAC())
                colour = OverBasicColor;
            aDollar->SetCustomColors(type, colour);
            aPercent->SetCustomColors(type, colour);
        }
    };
    const QString tsaName = er->TSA().FundName();
    // Each fund takes two rows, dollars with the name and percent with an empty prompt, with no
    // line between them. A column is entered only in the unit it was typed in: with 5 percent
    // entered, the percent row counts as data and the dollar row as calculated. A contribution
    // held at the maximum or solved from pay is calculated in both.
    TPaycheckValuePrompt* tsaDollar =
        add(retireType, tsaName,
            {money(&TPaycheck::TSADollarCalc),
             [](TPaycheck& c) {
                 return !c.AlwaysMaxTSA() && c.TSAValueMethod() == qpvmContrib && c.TSAContribMethod() == ecmDollar;
             }},
            true);
    tsaDollar->SetShowBottomLine(false);
    TPaycheckValuePrompt* tsaPercent =
        add(retireType, QString(),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Pct(c.TSAPercentCalc()); },
             [](TPaycheck& c) {
                 return !c.AlwaysMaxTSA() && c.TSAValueMethod() == qpvmContrib && c.TSAContribMethod() == ecmPercent;
             }});
    colours(tsaDollar, tsaPercent, true);
    if (er->TSA().HasERContrib())
        add(retireType, Tr("Employer Contrib."), {money(&TPaycheck::EmployerTSACalc), calc});
    const QString f457Name = er->Four57().FundName();
    if (current.Show457())
    {
        // Same pair of rows as for the TSA, but the rule for entered values has no "always
        // maximum" test here.
        TPaycheckValuePrompt* dollar =
            add(retireType, f457Name,
                {money(&TPaycheck::Four57DollarCalc),
                 [](TPaycheck& c) {
                     return c.Four57ValueMethod() == qpvmContrib && c.Four57ContribMethod() == ecmDollar;
                 }},
                true);
        dollar->SetShowBottomLine(false);
        TPaycheckValuePrompt* percent =
            add(retireType, QString(),
                {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Pct(c.Four57PercentCalc()); },
                 [](TPaycheck& c) {
                     return c.Four57ValueMethod() == qpvmContrib && c.Four57ContribMethod() == ecmPercent;
                 }});
        colours(dollar, percent, false);
        if (er->Four57().HasERContrib())
            add(retireType, Tr("Employer Contrib."), {money(&TPaycheck::Employer457Calc), calc});
    }
    // Only a fixed dollar pension counts as entered; for the other methods the dollar amount shown
    // is a calculated one.
    if (current.ShowPension())
        add(pptIndent, er->UsedPensionPrompt(),
            {money(&TPaycheck::PensionDollarCalc),
             [er](TPaycheck&) { return er->PensionContribMethod() == cmDollar; }});

    // Taxation.
    add(pptNormal, Tr("Total Taxable"), {money(&TPaycheck::NetTaxableCalc), calc});
    const TPaycheckReportWithholding withholding = Setup().PaycheckReportWithholding();
    // prwCopyUI follows the display the caller passes in, while the other settings ignore it. The
    // total takes the place of the whole taxation block, including the bracket and tax savings
    // rows.
    const bool total =
        withholding == prwTotal || (withholding == prwCopyUI && aTaxDisplayMethod == ptdmTotal);
    if (total)
        add(pptNormal, Tr("Total Withholding Taxes"), {money(&TPaycheck::TotalTaxCalc), calc}, true);
    else
    {
        header(pptHeader, Tr("Taxation"));
        add(pptIndent, Tr("Federal Taxes"), {money(&TPaycheck::FedTaxCalc), calc});
        if (current.ShowStateTaxes())
            add(pptIndent, Tr("State Taxes"), {money(&TPaycheck::StateTaxCalc), calc});
        if (current.ShowLocalTaxes())
        {
            TPaycheckLocalTaxes& taxes = current.LocalTaxes();
            for (int i = 0; i < taxes.Count(); ++i)
            {
                // Here the employer's tax is paired with the paycheck's by position, so the two
                // lists must be in the same order. Beyond the employer's list the pointer is null,
                // and the tax is then printed as a calculated value.
                const TEmployerLocalTax* erTax = i < er->LocalTaxes().Count() ? er->LocalTaxes().Items(i) : nullptr;
                // A tax that is flagged as included in the state tax gets no row of its own.
                if (erTax && erTax->IncludeInStateTax())
                    continue;
                const bool entered = erTax && (erTax->TaxMethod() == ltmNone || erTax->TaxMethod() == ltmDollar);
                add(pptIndent, taxes.Items(i)->TaxName(),
                    {[i](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) {
                         // The rows are counted on the current paycheck, so another column may
                         // have fewer taxes. With two taxes there, index 2 prints "Error [index:
                         // 2]" instead of reaching past the end.
                         if (i >= c.LocalTaxes().Count())
                             return QStringLiteral("Error [index: %1]").arg(i);
                         return Money(c.LocalTaxes().Items(i)->Tax());
                     },
                     [entered](TPaycheck&) { return entered; }});
            }
        }
        // Three layouts: Medicare alone when FICA is not shown, two separate rows, or one row
        // holding the sum of both.
        if (!current.ShowFICA())
            add(pptIndent, Tr("Medicare"), {money(&TPaycheck::MedicareCalc), calc});
        else if (Setup().FICAMedicareMethod() == fmvShowSeparately)
        {
            add(pptIndent, Tr("FICA"), {money(&TPaycheck::FICACalc), calc});
            add(pptIndent, Tr("Medicare"), {money(&TPaycheck::MedicareCalc), calc});
        }
        else
            add(pptIndent, Tr("FICA & Medicare"),
                {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) {
                     return Money(c.FICACalc() + c.MedicareCalc());
                 },
                 calc});
        add(pptIndent, Tr("Marginal Tax Bracket"),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Pct(c.TaxBracketCalc()); }, calc}, true);
        // Current tax minus the column's, so a scenario that withholds less shows a positive
        // figure: 500 now against 430 gives 70. The current column stays empty, as it would only
        // be compared with itself.
        add(pptIndent, Tr("Tax Savings"),
            {[](TPaycheck& c, TPaycheck& aCurrent, TPaycheckIllustrationType aType) {
                 return aType == pitCurrent ? QString() : Money(aCurrent.TotalTaxCalc() - c.TotalTaxCalc());
             },
             calc},
            true);
    }

    // Roth contributions.
    const bool bothRoth = er->ShowTSARoth() && er->Show457Roth();
    if (bothRoth)
        header(pptHeader, Tr("Roth Contributions"));
    const TPaycheckPromptType rothType = bothRoth ? pptIndent : pptNormal;
    if (er->ShowTSARoth())
    {
        // The same dollar and percent pair as for the pre-tax plans, without limit colours. add
        // returns the row, so its bottom line can be switched off in the same statement.
        add(rothType, tsaName + Tr(" Roth"),
            {money(&TPaycheck::RothTSADollarCalc),
             [](TPaycheck& c) {
                 return c.RothTSAValueMethod() == qpvmContrib && c.RothTSAContribMethod() == ecmDollar;
             }})
            ->SetShowBottomLine(false);
        add(rothType, QString(),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Pct(c.RothTSAPercentCalc()); },
             [](TPaycheck& c) {
                 return c.RothTSAValueMethod() == qpvmContrib && c.RothTSAContribMethod() == ecmPercent;
             }});
    }
    if (er->Show457Roth())
    {
        add(rothType, f457Name + Tr(" Roth"),
            {money(&TPaycheck::Roth457DollarCalc),
             [](TPaycheck& c) {
                 return c.Roth457ValueMethod() == qpvmContrib && c.Roth457ContribMethod() == ecmDollar;
             }})
            ->SetShowBottomLine(false);
        add(rothType, QString(),
            {[](TPaycheck& c, TPaycheck&, TPaycheckIllustrationType) { return Pct(c.Roth457PercentCalc()); },
             [](TPaycheck& c) {
                 return c.Roth457ValueMethod() == qpvmContrib && c.Roth457ContribMethod() == ecmPercent;
             }});
    }

    // After tax and take-home pay.
    bool itemizedAfterTax = false;
    // Follows the rule of the 125 block: itemized only if every column is, and back to one summary
    // row if the block turns out to be empty.
    if (current.ShowAfterTax() && Setup().PrintItemizeAfterTax() &&
        !anyColumn([](TPaycheck& c) { return !c.AfterTaxItemized(); }))
        itemizedAfterTax = AddItemizedValues(Tr("After Tax"), false);
    if (current.ShowAfterTax() && !itemizedAfterTax)
        add(pptNormal, Tr("After-Tax Deductions"), {moneyC(&TPaycheck::AfterTaxValue), data});
    // Builds the rule for a pay row: the column is entered if a plan was solved from that pay
    // figure. The TSA is always tested, the others only when shown, so the method left on a hidden
    // plan has no effect. The inner lambda copies its captures because it is used after the outer
    // one has returned.
    auto payLineEntered = [er](TQualifiedPlanValueMethod aMethod) {
        return [er, aMethod](TPaycheck& c) {
            return c.TSAValueMethod() == aMethod || (er->ShowTSARoth() && c.RothTSAValueMethod() == aMethod) ||
                   (c.Show457() && c.Four57ValueMethod() == aMethod) ||
                   (er->Show457Roth() && c.Roth457ValueMethod() == aMethod);
        };
    };
    add(pptNormal, Tr("Net Pay"), {money(&TPaycheck::THP), payLineEntered(qpvmTHP)});
    // Column minus current, the reverse of the tax savings row, so a drop in pay is negative:
    // 1,950 against 2,000 gives minus 50.
    add(pptNormal, Tr("Change in Take Home Pay"),
        {[](TPaycheck& c, TPaycheck& aCurrent, TPaycheckIllustrationType aType) {
             return aType == pitCurrent ? QString() : Money(c.THP() - aCurrent.THP());
         },
         payLineEntered(qpvmChangeInPay)});
}

void TdmPayPrint::UpdateFootnote()
{
    QString boldText;
    switch (Setup().ReportBoldValues())
    {
    case pbvCalcs:
        boldText = Tr("Calculated values are bolded.");
        break;
    case pbvData:
        boldText = Tr("Data fields are bolded.");
        break;
    default:
        break;
    }
    const QString form = Paycheck(pitCurrent).FedUsePre2020W4()
                             ? Tr("The federal withholding taxes are calculated using the tables for the Form W-4 "
                                  "filed prior to 2020.")
                             : Tr("The federal withholding taxes are calculated using the tables for the Form W-4 "
                                  "filed after 2019.");
    // Without a bold setting the first part is empty and the joining space would lead the text, so
    // it is trimmed away.
    FPaycheckCalcsFootnote = (boldText + u' ' + form).trimmed();
}

// ------------------------------------------------------------- Form 1040

void TdmPayPrint::Update1040Values()
{
    TFed1040Calcs& fed = FdmPayCalcs.Federal();
    using TReturnValue = std::function<QString(TFed1040Return&)>;
    // Fills every scenario type whatever FLastScenario says, because each one has its own return.
    // No bold marks are set for these rows.
    auto add = [&](TPaycheckPromptType aType, const QString& aPrompt, const TReturnValue& aValue) {
        TPaycheckValuePrompt* row = F1040Values.Add(aType, aPrompt, QString(), false, false);
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            row->SetValues(TPaycheckIllustrationType(t), aValue(fed.Returns(TPaycheckIllustrationType(t))));
    };
    auto money = [](Currency (TFed1040Return::*aGetter)()) {
        return [aGetter](TFed1040Return& r) { return Money((r.*aGetter)()); };
    };
    // The spouse's year-to-date figures count only when the calculation reaches as far as the
    // spouse. Without usable data for either person the row would say nothing, so it is left out.
    const bool ytd = fed.ClientYTDValues().HasYTDData() ||
                     (fed.HighCS() == csSpouse && fed.SpouseYTDValues().HasYTDData());
    if (ytd)
        add(pptNormal, Tr("Uses Year-To-Date Values"), [](TFed1040Return& r) { return YesNo(r.UseYTD()); });
    // The status, the additional income and the adjustments belong to the household, not to a
    // scenario. They are read once, captured by value and repeated in each column.
    const QString status = fed.FedStatusAbbr();
    add(pptNormal, Tr("Federal Status"), [status](TFed1040Return&) { return status; });
    add(pptNormal, Tr("Client Annual Income"), money(&TFed1040Return::ClientIncome));
    add(pptNormal, Tr("Spouse Annual Income"), money(&TFed1040Return::SpouseIncome));
    add(pptNormal, Tr("Total Wages"), money(&TFed1040Return::TotalWages));
    const QString addIncome = Money(fed.AddIncome().Total());
    add(pptNormal, Tr("Additional Income"), [addIncome](TFed1040Return&) { return addIncome; });
    const QString adjustments = Money(fed.AdjIncome().Total());
    add(pptNormal, Tr("Adjustment to Income"), [adjustments](TFed1040Return&) { return adjustments; });
    add(pptNormal, Tr("Schedule A"), money(&TFed1040Return::SchedATotal));
    add(pptIndent, Tr("Calculated state and local taxes included in Schedule-A value"),
        money(&TFed1040Return::SchedAStateTaxes));
    add(pptNormal, Tr("Net Taxable"), money(&TFed1040Return::NetTaxable));
    add(pptNormal, Tr("Tax Withheld"), money(&TFed1040Return::TaxWithheld));
    add(pptNormal, Tr("Tax Credit"), money(&TFed1040Return::TaxCreditCalc));
    // The credit gets its row if at least one scenario earns it; scenarios without it then show
    // zero, which makes the difference visible.
    bool saverCredit = false;
    for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
        saverCredit = saverCredit || fed.Returns(TPaycheckIllustrationType(t)).QualifiedPlanSavingsCredit() > Currency(0);
    if (saverCredit)
        add(pptIndent, Tr("Credit for Qualified Retirement Savings Contributions"),
            money(&TFed1040Return::QualifiedPlanSavingsCredit));
    add(pptNormal, Tr("Tax Due"), money(&TFed1040Return::TaxDue));
    add(pptNormal, Tr("Refund/(Payment)"), money(&TFed1040Return::Refund));
}

// Writes up to two independent blocks for one person, the year-to-date values and the annual
// values. If neither applies the list stays as empty as PreparePrint left it.
void TdmPayPrint::UpdateYTDList(T1040Records& aList, TClientSpouse aPerson)
{
    TFed1040Calcs& fed = FdmPayCalcs.Federal();
    const QString word = aPerson == csClient ? Tr("Client's") : Tr("Spouse's");
    const bool within = aPerson == csClient || fed.HighCS() == csSpouse;
    const TPaycheckYTDValues& ytd = fed.YTDValues(aPerson);
    TPaycheck& check = FdmPayCalcs.Paycheck(aPerson, pitCurrent);
    const TEmployer* er = check.Employer();
    // The employer is needed for the fund names and the pension prompt, so without one the whole
    // block is dropped.
    if (within && ytd.HasYTDData() && er)
    {
        aList.Add(trtTitle, Tr("%1 Year-To-Date Values").arg(word));
        aList.Add(Tr("Through Check Number:"), QString::number(ytd.CheckNo()));
        aList.Add(Tr("Gross Income:"), ytd.Income().ToDouble());
        // Optional lines follow what this person's current paycheck shows, not whether the
        // year-to-date amount is zero.
        if (check.ShowAddIncome())
            aList.Add(Tr("Additional Income:"), ytd.AddIncome().ToDouble());
        if (check.ShowSec125())
            aList.Add(Tr("Section 125"), ytd.Sec125().ToDouble());
        aList.Add(er->TSA().FundName(), ytd.TSA().ToDouble());
        if (check.Show457())
            aList.Add(er->Four57().FundName(), ytd.Four57().ToDouble());
        if (check.ShowPension())
            aList.Add(er->UsedPensionPrompt() + u':', ytd.Pension().ToDouble());
        aList.Add(Tr("Federal Taxes:"), ytd.FederalTaxes().ToDouble());
        if (check.ShowStateTaxes())
            aList.Add(Tr("State Taxes:"), ytd.StateTaxes().ToDouble());
    }
    // Judged by its own Include() alone, so it can appear without any year-to-date data.
    const TFederalAnnualValues& annual = aPerson == csClient ? fed.ClientAnnual() : fed.SpouseAnnual();
    if (annual.Include())
    {
        aList.Add(trtTitle, Tr("%1 Annual Values").arg(word));
        aList.Add(Tr("Net Taxable Income"), annual.Income().ToDouble());
        aList.Add(Tr("Federal Taxes"), annual.FederalTaxes().ToDouble());
        aList.Add(Tr("State Taxes"), annual.StateTaxes().ToDouble());
    }
}

void TdmPayPrint::Update1040Lists()
{
    TFed1040Calcs& fed = FdmPayCalcs.Federal();
    using TAmount = QPair<const char*, Currency>;
    // Adds a title and then one line per pair in the order given, zero amounts included. The
    // labels are translated here, so the tables below can hold plain English text.
    auto fill = [](T1040Records& aList, const char* aTitle, std::initializer_list<TAmount> aAmounts) {
        aList.Add(trtTitle, Tr(aTitle));
        for (const TAmount& a : aAmounts)
            aList.Add(Tr(a.first), a.second.ToDouble());
    };
    const TFedAddIncome& add = fed.AddIncome();
    fill(F1040AddIncome, "Additional Income",
         {{"Taxable Interest Income:", add.Interest()},
          {"Dividend Income:", add.Dividend()},
          {"Taxable Refunds of State/Local Taxes:", add.Refunds()},
          {"Alimony Received:", add.Alimony()},
          {"Business Income or Loss:", add.Business()},
          {"Capital Gain or Loss:", add.CapitalGains()},
          {"Capital Gain or Distribution not Reported:", add.Unreported()},
          {"Total IRA Distribution:", add.IRADist()},
          {"Total Pension and Annuities:", add.PensionDist()},
          {"Rents, Royalties, Partnerships:", add.Rents()},
          {"Other Income:", add.Other()}});
    const TAdjToIncome& adj = fed.AdjIncome();
    fill(F1040AdjIncome, "Adjustments to Income",
         {{"IRA:", adj.IRA()},
          {"Student Loan Interest:", adj.StudentLoan()},
          {"Medical Savings Account:", adj.MSA()},
          {"Moving Expenses:", adj.MovingExpense()},
          {"50% of Self-Employment Tax:", adj.SelfEmployTax()},
          {"Self-Employment Insurance Deduction:", adj.SelfEmployIns()},
          {"Self-Emplyment SEP, Simple and Qualified Plan Contributions:", adj.QualfiedPlans()},
          {"Penalty(s) on Early Withdraw of Savings:", adj.EarlyWIthdrawlPenalty()},
          {"Alimony Paid:", adj.Alimony()},
          {"Teacher Related Job Expenses (Max $250 per Teacher):", adj.TeacherJobExpenses()}});
    const TFedSchedA& a = fed.ScheduleA();
    // Written out rather than passed to fill because a notation has to stand between the medical
    // amount and the remaining lines.
    F1040SchedA.Add(trtTitle, Tr("Schedule A"));
    F1040SchedA.Add(Tr("Medical and Dental:"), a.MedicalDental().ToDouble());
    F1040SchedA.Add(trtNotation, Tr("\"State and Local Income Taxes\" values will be calculated."));
    for (const TAmount& item : std::initializer_list<TAmount>{{"Real Estate Taxes:", a.RealEstateTaxes()},
                                                              {"Other Taxes Paid:", a.OtherTaxes()},
                                                              {"Home Mortgage Interest:", a.Mortgage()},
                                                              {"Other Home Mortgage Interest:", a.OtherMortgage()},
                                                              {"Deductible Points:", a.Points()},
                                                              {"Deductible Investment Interest:", a.Interest()},
                                                              {"Other Deductible Interest:", a.OtherInterest()},
                                                              {"Total Gifts to Charity:", a.Charity()},
                                                              {"Casualty/Theft Loss(es):", a.Theft()},
                                                              {"Job Expenses/Other Misc.:", a.JobExpenses()},
                                                              {"Other Misc. Deductions:", a.OtherDeductions()}})
        F1040SchedA.Add(Tr(item.first), item.second.ToDouble());
    // Called for both persons without a test, as UpdateYTDList itself leaves the spouse's list
    // empty when there is nothing to print.
    UpdateYTDList(F1040ClientYTD, csClient);
    UpdateYTDList(F1040SpouseYTD, csSpouse);
}
