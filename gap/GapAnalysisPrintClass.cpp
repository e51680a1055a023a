/*
 * Builds the rows that the gap report pages print and gives the display figures of a
 * defined-benefit account. The Add methods of the lists each create one row, fill it and append
 * it, so rows print in the order they were added. Client report lines also take on the list's
 * running header and subheader, which makes the order of calls matter: titles first, then the
 * lines beneath them. TDBActInfo keeps no figures of its own but reads them from the account at
 * each call, so its answers follow the account's present state. Rows of defined-contribution
 * values need a separate counting pass once their values are in place.
 */
#include "gap/GapAnalysisPrintClass.h"

#include "core/DateRoutines.h"
#include "engine/accounts/RetirePersonBase.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"

#include <cmath>

// ---------------------------------------------------------------- lines

TGAClientReportRecord::TGAClientReportRecord(TGapDataGroup aGDG, TGARecordType aRT) : FGDG(aGDG), FRecordType(aRT)
{}

// Stamps the running header and subheader on the line as they stand now. A title set later
// therefore affects only the lines created after it.
TGAClientReportRecord* TGAClientReportRecords::NewLine(TGapDataGroup aGDG, TGARecordType aRT)
{
    auto* line = new TGAClientReportRecord(aGDG, aRT);
    line->SetHeader(FHeader);
    line->SetSubHeader(FSubHeader);
    Add(line);
    return line;
}

// Bypasses NewLine, so the running titles are not put on this line; a caller that wants them must
// set them itself.
TGAClientReportRecord* TGAClientReportRecords::Add()
{
    auto* line = new TGAClientReportRecord(gdgClient, gartData);
    Add(line);
    return line;
}

// Titles are state and not rows: the two header kinds only store their text and return null, so a
// caller must check the result before using it.
TGAClientReportRecord* TGAClientReportRecords::Add(TGapDataGroup aGDG, TGARecordType aRT, const QString& aText)
{
    switch (aRT)
    {
    case gartHeader:
        // The subheader stays in force when the header changes. After header "A", subheader "x"
        // and header "B", the next line carries "B" with "x" until another gartSubHeader call,
        // possibly with empty text, replaces it.
        FHeader = aText;
        return nullptr;
    case gartSubHeader:
        FSubHeader = aText;
        return nullptr;
    case gartTertiaryHeader:
    {
        TGAClientReportRecord* line = NewLine(aGDG, aRT);
        line->SetTertiaryHeader(aText);
        return line;
    }
    // Both kinds keep their single text in the notation field; prompt and data stay unset here,
    // unlike in the overload that takes a prompt and two data values.
    case gartPrompt2DataClms:
    case gartNotation:
    {
        TGAClientReportRecord* line = NewLine(aGDG, aRT);
        line->SetNotation(aText);
        return line;
    }
    case gart2TaxData:
    {
        TGAClientReportRecord* line = NewLine(aGDG, aRT);
        line->SetColumn1(aText);
        return line;
    }
    // Kinds such as gartData or gart3Column need more than one text and have their own methods, so
    // here they add nothing and return null.
    default:
        return nullptr;
    }
}

TGAClientReportRecord* TGAClientReportRecords::Add(TGapDataGroup aGDG, const QString& aPrompt, const QString& aData)
{
    TGAClientReportRecord* line = NewLine(aGDG, gartData);
    line->SetPrompt(aPrompt);
    line->SetData(aData);
    return line;
}

// Shares gartPrompt2DataClms with the single-text overload, so whatever prints this kind can meet
// lines with a notation as well as lines with a prompt and two values.
TGAClientReportRecord* TGAClientReportRecords::Add(TGapDataGroup aGDG, const QString& aPrompt, const QString& aData1,
                                                   const QString& aData2)
{
    TGAClientReportRecord* line = NewLine(aGDG, gartPrompt2DataClms);
    line->SetPrompt(aPrompt);
    line->SetData(aData1);
    line->SetData2(aData2);
    return line;
}

TGAClientReportRecord* TGAClientReportRecords::Add3Column(TGapDataGroup aGDG, const QString& aColumn1,
                                                          const QString& aColumn2, const QString& aColumn3)
{
    TGAClientReportRecord* line = NewLine(aGDG, gart3Column);
    line->SetColumn1(aColumn1);
    line->SetColumn2(aColumn2);
    line->SetColumn3(aColumn3);
    line->SetDrawBottomLine(false);
    return line;
}

// The third and fourth columns travel in Data and Data2, not in Column3 as with Add3Column; code
// that reads a line must choose the fields by its record type.
TGAClientReportRecord* TGAClientReportRecords::Add4Column(TGapDataGroup aGDG, const QString& aColumn1,
                                                          const QString& aColumn2, const QString& aColumn3,
                                                          const QString& aColumn4)
{
    TGAClientReportRecord* line = NewLine(aGDG, gart4Column);
    line->SetColumn1(aColumn1);
    line->SetColumn2(aColumn2);
    line->SetData(aColumn3);
    line->SetData2(aColumn4);
    line->SetDrawBottomLine(false);
    return line;
}

// Here Column3 is used, and only the fourth and fifth columns go to Data and Data2.
TGAClientReportRecord* TGAClientReportRecords::Add5Column(TGapDataGroup aGDG, const QString& aClm1,
                                                          const QString& aClm2, const QString& aClm3,
                                                          const QString& aClm4, const QString& aClm5)
{
    TGAClientReportRecord* line = NewLine(aGDG, gart5Column);
    line->SetColumn1(aClm1);
    line->SetColumn2(aClm2);
    line->SetColumn3(aClm3);
    line->SetData(aClm4);
    line->SetData2(aClm5);
    line->SetDrawBottomLine(false);
    return line;
}

TGAClientReportRecord* TGAClientReportRecords::AddBudgetItem(const QString& aCategory, const QString& aItem,
                                                             const QString& aValues, const QString& aDetails)
{
    TGAClientReportRecord* line = NewLine(gdgGeneral, gartBudgetItem);
    // Replaces the running subheader that NewLine has just stamped, for this line only; the list's
    // own FSubHeader is unchanged, so later lines of other kinds still get the old one.
    line->SetSubHeader(aCategory);
    line->SetPrompt(aItem);
    line->SetData(aValues);
    line->SetData2(aDetails);
    line->SetColumn2(aCategory);
    return line;
}

TGAClientReportRecord* TGAClientReportRecords::AddTSPContribData(TGapDataGroup aGDG, const QString& aAccount,
                                                                 const QString& aContrib, const QString& aBalance)
{
    TGAClientReportRecord* line = NewLine(aGDG, gartTSPContribData);
    line->SetColumn1(aAccount);
    line->SetColumn2(aContrib);
    line->SetColumn3(aBalance);
    line->SetDrawBottomLine(false);
    return line;
}

// The running titles must go along with the rows, or the first lines of the next build would carry
// the last section's header. The qualified call reaches the base list's Clear; an unqualified one
// would call this method again.
void TGAClientReportRecords::Clear()
{
    TObjectList<TGAClientReportRecord>::Clear();
    FHeader.clear();
    FSubHeader.clear();
}

// ---------------------------------------------------------------- DB account

namespace {

// Applies no rounding of its own; the getters that want whole amounts round explicitly.
double ActDollars(Currency aValue)
{
    return aValue.ToDouble();
}

// The cast to const selects the const form of ActiveCreditingMethod. The result can be null, so
// callers test it first, and they hold it as a pointer to const.
TDBCrediting* ActiveCrediting(TDBAccount* aAct)
{
    return const_cast<TDBCrediting*>(static_cast<const TDBAccount*>(aAct)->ActiveCreditingMethod());
}

}   // namespace

// FFedAct is initialised from FIsFederal, and members are initialised in the order of their
// declaration, so FIsFederal must stay declared before FFedAct. A null account can be constructed,
// but most getters dereference FAct and need a real one.
TDBActInfo::TDBActInfo(TDBAccount* aAct)
    : FAct(aAct), FIsFederal(aAct && aAct->HasDBPlan() && aAct->DBPlan().IsFederalPlan()),
      FFedAct(FIsFederal ? dynamic_cast<TFederalAccount*>(aAct) : nullptr)
{
    // A federal plan on an account that is not a TFederalAccount counts as not federal. This keeps
    // the rule that FIsFederal being true means FFedAct is not null, which FERSSuppActive relies
    // on.
    if (!FFedAct)
        FIsFederal = false;
}

// An account without a person is reported as the client's.
TClientSpouse TDBActInfo::CS() const
{
    return FAct->Person() ? FAct->Person()->ClientSpouse() : csClient;
}

// The plan's terms are read by position: 0 for this name, 1 for the FAS name and 2 for the percent
// crediting name. Without a plan all three are empty.
QString TDBActInfo::PrimaryOptionShortName() const
{
    return FAct->HasDBPlan() ? FAct->DBPlan().Terms().Term(0) : QString();
}

QString TDBActInfo::FASName() const
{
    return FAct->HasDBPlan() ? FAct->DBPlan().Terms().Term(1) : QString();
}

QString TDBActInfo::PercentCreditingName() const
{
    return FAct->HasDBPlan() ? FAct->DBPlan().Terms().Term(2) : QString();
}

double TDBActInfo::FAS() const
{
    return ActDollars(FAct->FAS());
}

double TDBActInfo::PercentCrediting() const
{
    return FAct->CreditingValue();
}

double TDBActInfo::PrePenaltyValue() const
{
    return ActDollars(FAct->PrePenaltyValue());
}

double TDBActInfo::PenaltyPercent() const
{
    return FAct->EarlyRetire().PenaltyPercent();
}

double TDBActInfo::PenaltyValue() const
{
    return ActDollars(FAct->EarlyRetire().PenaltyValue());
}

int TDBActInfo::MonthsEarly() const
{
    return FAct->EarlyRetire().MonthsEarly();
}

// A rule set that computes a crediting shows its calculation; the rule sets
// carry no separate switch for it.
bool TDBActInfo::ShowPrimaryCalcMethod() const
{
    const TDBCrediting* method = ActiveCrediting(FAct);
    return method && method->CreditingMethod != dbcmNone;
}

// Never true together with ShowPrimaryCalcMethod. As that one accepts every method other than
// dbcmNone, this line shows only for a dbcmNone method with ShowFAS set.
bool TDBActInfo::ShowDBFASLine() const
{
    const TDBCrediting* method = ActiveCrediting(FAct);
    return method && !ShowPrimaryCalcMethod() && method->ShowFAS;
}

// An annual amount, or zero when the account has no primary option.
double TDBActInfo::Value() const
{
    TDBActPrimaryOption* primary = FAct->PrimaryOption();
    return primary ? ActDollars(static_cast<TDBActBaseOption*>(primary)->AnnualValue()) : 0.0;
}

// Years of service belong in the calculation only when annual crediting is used and the crediting
// was not computed.
bool TDBActInfo::ShowYOSForCalc() const
{
    return FAct->UseAnnualCrediting() && !FAct->CreditingComputed();
}

bool TDBActInfo::ShowPenaltyLine() const
{
    return FAct->EarlyRetire().IsEarly();
}

bool TDBActInfo::ShowReductionLine() const
{
    return FAct->ReductionPrompt().Visible();
}

QString TDBActInfo::ReducePrompt() const
{
    return FAct->ReductionPrompt().Text();
}

double TDBActInfo::ReduceValue() const
{
    return ActDollars(FAct->ReductionPrompt().Value());
}

bool TDBActInfo::ShowDivorceReduct() const
{
    TDBActPrimaryOption* primary = FAct->PrimaryOption();
    return primary && static_cast<TDBActBaseOption*>(primary)->HasDivorceReduction();
}

Currency TDBActInfo::DivorceReduct() const
{
    TDBActPrimaryOption* primary = FAct->PrimaryOption();
    if (!primary)
        return Currency();
    // Rounds after multiplying by 12, so the cents of the monthly amount count: 123.45 a month
    // gives 1481.40 and then 1481, whereas rounding first would give 123 * 12 = 1476.
    const double annual = static_cast<TDBActBaseOption*>(primary)->MonthlyDivorceReduct().ToDouble() * 12;
    return Currency(std::round(annual));
}

double TDBActInfo::AnnualCrediting() const
{
    return FAct->AnnualCrediting();
}

double TDBActInfo::YOS() const
{
    return FAct->CreditingYOS();
}

// Asks the plan for the method that applies to the person's DOE instead of using the account's
// active method. It gates the SSIL amounts and percents below, which are zero when it is false.
bool TDBActInfo::UseSSIL() const
{
    if (!FAct->HasDBPlan() || !FAct->Person())
        return false;
    const TDBCrediting* method = FAct->DBPlan().Crediting().GetCreditingMethodForDOEDate(FAct->Person()->DOE());
    return method && method->CreditingMethod == dbcmISS;
}

double TDBActInfo::SSIL() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().SSIL()) : 0.0;
}

double TDBActInfo::SSILFASBelow() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().BelowIncome()) : 0.0;
}

double TDBActInfo::SSILFASAbove() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().AboveIncome()) : 0.0;
}

double TDBActInfo::SSILValueBelow() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().BelowValue()) : 0.0;
}

double TDBActInfo::SSILValueAbove() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().AboveValue()) : 0.0;
}

double TDBActInfo::SSILTotalValue() const
{
    return UseSSIL() ? ActDollars(FAct->SSIL().TotalValue()) : 0.0;
}

double TDBActInfo::SSILPercentBelow() const
{
    return UseSSIL() ? FAct->SSIL().BelowPercent() : 0.0;
}

double TDBActInfo::SSILPercentAbove() const
{
    return UseSSIL() ? FAct->SSIL().AbovePercent() : 0.0;
}

// Decides by the active crediting method and not by UseSSIL, so it returns a caption even where
// the SSIL amounts are zero. With the plan abbreviation "High-3" for term 1, the FAS case gives
// "Full High-3".
QString TDBActInfo::SSILFirstTierCaption() const
{
    const TDBCrediting* method = ActiveCrediting(FAct);
    if (method && method->SSIL.FirstTierMethod == dbssiftmFAS)
    {
        const QString abbr = FAct->HasDBPlan() ? FAct->DBPlan().Terms().TermAbbr(1) : QString();
        return QStringLiteral("Full [FAS]").replace(QStringLiteral("[FAS]"), abbr);
    }
    return QStringLiteral("Below SSIL");
}

bool TDBActInfo::FERSSuppActive() const
{
    // The order of the test matters: FFedAct may be null unless FIsFederal is true. The other
    // supplement getters call this first and return an empty result when it is false.
    return FIsFederal && FFedAct->Supplement().GetActive();
}

Currency TDBActInfo::FERSSuppSSAge62() const
{
    if (!FERSSuppActive())
        return Currency();
    return Currency(std::round(FFedAct->Supplement().SSAge62Value().ToDouble()));
}

Currency TDBActInfo::FERSSuppValue() const
{
    if (!FERSSuppActive())
        return Currency();
    // Stays a monthly amount, rounded to a whole number with halves going away from zero: 512.50
    // becomes 513.
    return Currency(std::round(FFedAct->Supplement().MonthlyValue().ToDouble()));
}

QString TDBActInfo::FERSSuppYOS() const
{
    if (!FERSSuppActive())
        return QString();
    return YearsMonthsDescription(true, false, true, FFedAct->Supplement().GetSuppYOS());
}

QString TDBActInfo::FERSSuppFootnote() const
{
    if (!FERSSuppActive())
        return QString();
    return FFedAct->Supplement().GetIncomePeriodDescrip();
}

// Does not look for an existing entry, so adding the same account twice gives two.
TDBActInfo* TDBActInfoList::Add(TDBAccount* aDBAct)
{
    auto* info = new TDBActInfo(aDBAct);
    Add(info);
    return info;
}

// ---------------------------------------------------------------- options

TDBOptionToPrint* TDBOptionToPrintList::Add(TClientSpouse aCS, bool aIsPrimary, const QString& aName,
                                            const QString& aShortName, const QString& aDescription,
                                            double aBothPercent, double aBothValue, double aInitialCost,
                                            double aLifetimeCost, double aClientPercent, double aClientValue,
                                            double aSpousePercent, double aSpouseValue)
{
    // The row is already in the list before its fields are filled; the empty Add below appends it.
    TDBOptionToPrint* row = Add();
    row->CS = aCS;
    row->IsPrimary = aIsPrimary;
    row->Name = aName;
    row->ShortName = aShortName;
    row->Description = aDescription;
    row->BothPercent = aBothPercent;
    row->BothValue = aBothValue;
    row->InitialCost = aInitialCost;
    row->LifetimeCost = aLifetimeCost;
    row->ClientPercent = aClientPercent;
    row->ClientValue = aClientValue;
    row->SpousePercent = aSpousePercent;
    row->SpouseValue = aSpouseValue;
    return row;
}

TDBOptionToPrint* TDBOptionToPrintList::Add()
{
    auto* row = new TDBOptionToPrint;
    // Names the base list's Add explicitly, as this class has Add overloads of its own.
    TObjectList<TDBOptionToPrint>::Add(row);
    return row;
}

TDBOptionGridRecord* TDBOptionGridRecords::Add(TClientSpouse aCS, int aClientAge, TDateTime aDate, int aSpouseAge,
                                               const QString& aOption, double aOptionValue)
{
    auto* row = new TDBOptionGridRecord;
    row->CS = aCS;
    row->ClientAge = aClientAge;
    row->Date = aDate;
    row->SpouseAge = aSpouseAge;
    row->Option = aOption;
    row->OptionValue = aOptionValue;
    TObjectList<TDBOptionGridRecord>::Add(row);
    return row;
}

// ---------------------------------------------------------------- DC rows

TDCData::TDCData(TGapDataGroup aCS, const QString& aHeader, const QString& aPrompt, const QStringList& aValues)
    : FHeader(aHeader), FPrompt(aPrompt), FCS(aCS)
{
    // Takes at most three values: a fourth is dropped, and a shorter list leaves the remaining
    // places unset. The value count is not updated here.
    for (int i = 0; i < 3 && i < aValues.size(); ++i)
        FValues[static_cast<std::size_t>(i)] = aValues[i];
}

// Counts the filled values from the front and stops at the first empty one, so "5%", "", "7%"
// counts as 1. The bound is tested before the index, which keeps a full row from reading past its
// third value.
void TDCData::UpdateValueCount()
{
    FValueCount = 0;
    while (FValueCount < 3 && !FValues[static_cast<std::size_t>(FValueCount)].isEmpty())
        ++FValueCount;
}

// A header row has a header text and no prompt; the Add below does the reverse.
TDCData* TDCDataList::AddHeader(TGapDataGroup aCS, const QString& aHeader, const QStringList& aValues)
{
    auto* row = new TDCData(aCS, aHeader, QString(), aValues);
    row->SetIsHeader(true);
    TObjectList<TDCData>::Add(row);
    return row;
}

TDCData* TDCDataList::Add(TGapDataGroup aCS, const QString& aPrompt, const QStringList& aValues)
{
    auto* row = new TDCData(aCS, QString(), aPrompt, aValues);
    TObjectList<TDCData>::Add(row);
    return row;
}

// Gives a blank client row for the caller to fill in.
TDCData* TDCDataList::Add()
{
    return Add(gdgClient, QString(), QStringList());
}

// Run this after the rows are complete: neither adding a row nor constructing it counts its
// values, and a later change to a value makes the count stale.
void TDCDataList::UpdateValueCounts()
{
    for (TDCData* row : *this)
        row->UpdateValueCount();
}

// ---------------------------------------------------------------- all

void TGAPrintData::Clear()
{
    // The Add methods append, so lists that were not emptied before a rebuild would print their
    // old rows ahead of the new ones.
    FPersonInfo.Clear();
    FDBOptionGrid.Clear();
    FDBPrimaryOption.Clear();
    FDBOptions.Clear();
    FDCData.Clear();
}
