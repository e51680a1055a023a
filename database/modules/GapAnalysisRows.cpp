// The field tables of the gap analysis's rows.
#include "database/modules/GapAnalysisRows.h"

#include "database/DBRecord.h"

using namespace Qt::Literals::StringLiterals;

// Ties the members of eight row structs to their database column names and hands those tables to
// the stored-table registration. An entry pairs a column name with a pointer to member, and may
// add a caption and a display pattern for the screen. Each Fields() builds its table on its first
// call, in a function-local static, and later calls return the same object, so callers share one
// read-only table per row type. RegisterGapAnalysisStoredTables passes each row type through
// Stored, which packs the table name, access to Fields() and an empty set of defaults into one
// descriptor.
const TFields<TPensionInfoRow>& TPensionInfoRow::Fields()
{
    using F = TFieldRow<TPensionInfoRow>;
    using R = TPensionInfoRow;
    // Both keys are NotStored here, the client's included, so a write has to get them from
    // elsewhere than this table. In each entry the text must match the database column exactly,
    // including irregular names such as TaxWisePriorityMethodID, which has no underscore before
    // ID. The compiler checks the member but not its pairing with the text: NeedAfterTaxFirst and
    // NeedAfterTaxBoth are both double, so swapping their pointers would still build and would
    // exchange the two values on reading and writing. A new column needs a member in the struct
    // and an entry here.
    static const TFields<TPensionInfoRow> fields{
        F{u"Pension_ID"_s, &R::Pension_ID}.NotStored(),
        F{u"Client_ID"_s, &R::Client_ID}.NotStored(),
        F{u"Inflation"_s, &R::Inflation},
        F{u"PreRetSideFundInt"_s, &R::PreRetSideFundInt},
        F{u"PostRetSideFundInt"_s, &R::PostRetSideFundInt},
        F{u"SpouseSetup_ID"_s, &R::SpouseSetup_ID},
        F{u"MonthsToWait"_s, &R::MonthsToWait},
        F{u"Client_Need"_s, &R::Client_Need},
        F{u"FirstRetireNeed"_s, &R::FirstRetireNeed},
        F{u"BothRetireNeed"_s, &R::BothRetireNeed},
        F{u"LastSurvivorNeed"_s, &R::LastSurvivorNeed},
        F{u"SavingsActive"_s, &R::SavingsActive},
        F{u"KnownIncomeActive"_s, &R::KnownIncomeActive},
        F{u"CashInfusionActive"_s, &R::CashInfusionActive},
        F{u"LifeExpectBalance"_s, &R::LifeExpectBalance},
        F{u"SpouseMethod_ID"_s, &R::SpouseMethod_ID},
        F{u"IncomeNeedsMethod_ID"_s, &R::IncomeNeedsMethod_ID},
        F{u"IncomeModel_ID"_s, &R::IncomeModel_ID},
        F{u"IncomeAdjPercent"_s, &R::IncomeAdjPercent},
        F{u"IncMonthlySavings"_s, &R::IncMonthlySavings},
        F{u"PreRetireInflation"_s, &R::PreRetireInflation},
        F{u"RetireIncomeMethod_ID"_s, &R::RetireIncomeMethod_ID},
        F{u"FedTaxMethod_ID"_s, &R::FedTaxMethod_ID},
        F{u"FedTaxModel_ID"_s, &R::FedTaxModel_ID},
        F{u"FedTaxCustomTable_ID"_s, &R::FedTaxCustomTable_ID},
        F{u"FedTaxDeductions"_s, &R::FedTaxDeductions},
        F{u"StateTaxMethod_ID"_s, &R::StateTaxMethod_ID},
        F{u"StateTaxCustomTable_ID"_s, &R::StateTaxCustomTable_ID},
        F{u"StateTaxRate"_s, &R::StateTaxRate},
        F{u"StateTaxDeductions"_s, &R::StateTaxDeductions},
        F{u"NeedAfterTaxClient"_s, &R::NeedAfterTaxClient},
        F{u"NeedAfterTaxFirst"_s, &R::NeedAfterTaxFirst},
        F{u"NeedAfterTaxBoth"_s, &R::NeedAfterTaxBoth},
        F{u"NeedAfterTaxSurvivor"_s, &R::NeedAfterTaxSurvivor},
        F{u"RestrictedFundsDistMethod_ID"_s, &R::RestrictedFundsDistMethod_ID},
        F{u"RestrictedFundsTaxMethod_ID"_s, &R::RestrictedFundsTaxMethod_ID},
        F{u"FedStCapitalGainsBracket"_s, &R::FedStCapitalGainsBracket},
        F{u"CustomValues"_s, &R::CustomValues},
        F{u"TaxNeutralIncomeNeedsMethod_ID"_s, &R::TaxNeutralIncomeNeedsMethod_ID},
        F{u"NeedDollarClient"_s, &R::NeedDollarClient},
        F{u"NeedDollarFirst"_s, &R::NeedDollarFirst},
        F{u"NeedDollarBoth"_s, &R::NeedDollarBoth},
        F{u"NeedDollarSurvivor"_s, &R::NeedDollarSurvivor},
        F{u"SideFundTaxDistModel_ID"_s, &R::SideFundTaxDistModel_ID},
        F{u"SideFundTaxDistTierCount"_s, &R::SideFundTaxDistTierCount},
        F{u"SideFundTaxDistTierValue"_s, &R::SideFundTaxDistTierValue},
        F{u"MarginalTaxBracket"_s, &R::MarginalTaxBracket},
        F{u"Settings"_s, &R::Settings},
        F{u"OneInflation"_s, &R::OneInflation},
        F{u"InputMode"_s, &R::InputMode},
        F{u"RetireBudget"_s, &R::RetireBudget},
        F{u"UseDefaultAccumRate"_s, &R::UseDefaultAccumRate},
        F{u"DefaultAccumRate"_s, &R::DefaultAccumRate},
        F{u"UseDefaultDistMethod"_s, &R::UseDefaultDistMethod},
        F{u"DefaultDistMethod_ID"_s, &R::DefaultDistMethod_ID},
        F{u"UseDefaultDistRate"_s, &R::UseDefaultDistRate},
        F{u"DefaultPayoutRate"_s, &R::DefaultPayoutRate},
        F{u"DefaultPayoutPercent"_s, &R::DefaultPayoutPercent},
        F{u"DefaultAnnuityRate"_s, &R::DefaultAnnuityRate},
        F{u"UseSlushFund"_s, &R::UseSlushFund},
        F{u"SlushFundThreshold"_s, &R::SlushFundThreshold},
        F{u"SlushFundROR"_s, &R::SlushFundROR},
        F{u"TrackAssetTypes"_s, &R::TrackAssetTypes},
        F{u"DefaultPayoutDollar"_s, &R::DefaultPayoutDollar},
        F{u"DefaultAssetAlloc_ID"_s, &R::DefaultAssetAlloc_ID},
        F{u"DefaultTimeHorizon_ID"_s, &R::DefaultTimeHorizon_ID},
        F{u"UseIncomeBuckets"_s, &R::UseIncomeBuckets},
        F{u"IncomeBuckets"_s, &R::IncomeBuckets},
        F{u"SelectedProgram_ID"_s, &R::SelectedProgram_ID},
        F{u"UsesGlidePath"_s, &R::UsesGlidePath},
        F{u"GlidePath_ID"_s, &R::GlidePath_ID},
        F{u"SideFundUsesGlidePath"_s, &R::SideFundUsesGlidePath},
        F{u"SideFundGlidePath_ID"_s, &R::SideFundGlidePath_ID},
        F{u"TaxWisePriorityMethodID"_s, &R::TaxWisePriorityMethodID},
        F{u"TaxWiseBracketThresh"_s, &R::TaxWiseBracketThresh},
        F{u"TaxRateFactor"_s, &R::TaxRateFactor},
        F{u"QuickGapUseFlatTax"_s, &R::QuickGapUseFlatTax},
        F{u"FlatTaxPercent"_s, &R::FlatTaxPercent},
        F{u"TaxRateFactorYear"_s, &R::TaxRateFactorYear},
        F{u"AdjustTaxThresholdWithRate"_s, &R::AdjustTaxThresholdWithRate},
        F{u"DefaultAnnuityReduceMethod"_s, &R::DefaultAnnuityReduceMethod},
        F{u"DefaultAnnuityReduceValue"_s, &R::DefaultAnnuityReduceValue},
        F{u"HandleExcessIncome_ID"_s, &R::HandleExcessIncome_ID},
    };
    // Returning a reference is sound because the static outlives the call. Building it on first
    // use also lets code that runs during static initialization call Fields() without depending on
    // the order in which source files are initialized.
    return fields;
}

const TFields<TEmploymentTierRow>& TEmploymentTierRow::Fields()
{
    using F = TFieldRow<TEmploymentTierRow>;
    using R = TEmploymentTierRow;
    // Person_ID is an ordinary entry, unlike the row's own key, so it travels with the row: a new
    // row holds 0 there until the caller sets it. The date entries state their kind explicitly and
    // take the member twice; both pointers must name the same member, or the column would work
    // with two different dates. PercentEmployed is a percent, not a fraction: full time is 100,
    // which the pattern 0.00 shows as 100.00.
    static const TFields<TEmploymentTierRow> fields{
        F{u"EmploymentHistory_ID"_s, &R::EmploymentHistory_ID}.NotStored(),
        F{u"Person_ID"_s, &R::Person_ID},
        F{u"HistoryKind_ID"_s, &R::HistoryKind_ID},
        F{u"StartingDate"_s, TFieldKind::Date, &R::StartingDate, &R::StartingDate, u"Start"_s, u"mm/dd/yyyy"_s},
        F{u"EndingDate"_s, TFieldKind::Date, &R::EndingDate, &R::EndingDate, u"End"_s, u"mm/dd/yyyy"_s},
        F{u"PercentEmployed"_s, &R::PercentEmployed, u"Percent employed"_s, u"0.00"_s},
        F{u"TemporarySvc"_s, &R::TemporarySvc, u"Temporary service"_s},
        F{u"BuyBackCost"_s, &R::BuyBackCost, u"Buy-back cost"_s, u"$,0.00"_s},
    };
    return fields;
}

const TFields<TTSPAllocRow>& TTSPAllocRow::Fields()
{
    using F = TFieldRow<TTSPAllocRow>;
    using R = TTSPAllocRow;
    // The Roth columns mirror the plain allocation, balance and contribution columns, and their
    // captions carry the word Roth to tell the two sets apart. Rate has no Roth twin, so one rate
    // serves the whole fund row. Contributions are kept both as dollars and as a percent in
    // separate columns; nothing here derives one from the other, so code that changes one must
    // decide what happens to the other.
    static const TFields<TTSPAllocRow> fields{
        F{u"TSPAlloc_ID"_s, &R::TSPAlloc_ID}.NotStored(),
        F{u"Person_ID"_s, &R::Person_ID},
        F{u"TSPType_ID"_s, &R::TSPType_ID},
        F{u"Rate"_s, &R::Rate, u"Rate of return"_s, u"0.00"_s},
        F{u"Allocation"_s, &R::Allocation, u"Allocation"_s, u"0.00"_s},
        F{u"Balance"_s, &R::Balance, u"Balance"_s, u"$,0.00"_s},
        F{u"ContribDollar"_s, &R::ContribDollar, u"Contribution"_s, u"$,0.00"_s},
        F{u"ContribPercent"_s, &R::ContribPercent, u"Contribution %"_s, u"0.00"_s},
        F{u"RothAllocation"_s, &R::RothAllocation, u"Roth allocation"_s, u"0.00"_s},
        F{u"RothBalance"_s, &R::RothBalance, u"Roth balance"_s, u"$,0.00"_s},
        F{u"RothContribDollar"_s, &R::RothContribDollar, u"Roth contribution"_s, u"$,0.00"_s},
        F{u"RothContribPercent"_s, &R::RothContribPercent, u"Roth contribution %"_s, u"0.00"_s},
    };
    return fields;
}

const TFields<TTSPCustomAllocRow>& TTSPCustomAllocRow::Fields()
{
    using F = TFieldRow<TTSPCustomAllocRow>;
    using R = TTSPCustomAllocRow;
    // Much the same columns as TTSPAllocRow, but keyed by Lifecycle_ID instead of TSPType_ID and
    // with no Rate entry, so code shared between the two row types can't count on a rate being
    // there.
    static const TFields<TTSPCustomAllocRow> fields{
        F{u"TSPCustomAlloc_ID"_s, &R::TSPCustomAlloc_ID}.NotStored(),
        F{u"Person_ID"_s, &R::Person_ID},
        F{u"Lifecycle_ID"_s, &R::Lifecycle_ID},
        F{u"Balance"_s, &R::Balance, u"Balance"_s, u"$,0.00"_s},
        F{u"Allocation"_s, &R::Allocation, u"Allocation"_s, u"0.00"_s},
        F{u"RothBalance"_s, &R::RothBalance, u"Roth balance"_s, u"$,0.00"_s},
        F{u"RothAllocation"_s, &R::RothAllocation, u"Roth allocation"_s, u"0.00"_s},
        F{u"ContribPercent"_s, &R::ContribPercent, u"Contribution %"_s, u"0.00"_s},
        F{u"ContribDollar"_s, &R::ContribDollar, u"Contribution"_s, u"$,0.00"_s},
        F{u"RothContribDollar"_s, &R::RothContribDollar, u"Roth contribution"_s, u"$,0.00"_s},
        F{u"RothContribPercent"_s, &R::RothContribPercent, u"Roth contribution %"_s, u"0.00"_s},
    };
    return fields;
}

const TFields<TRetireIncomeRow>& TRetireIncomeRow::Fields()
{
    using F = TFieldRow<TRetireIncomeRow>;
    using R = TRetireIncomeRow;
    // Age and years use the pattern 0.##, which drops unused decimals: the initial 70 shows as 70
    // and 70.5 as 70.5. The percent uses 0.00, so the initial 80 shows as 80.00. RetireEvent_ID
    // has no caption, as it holds an ID and not a value to read.
    static const TFields<TRetireIncomeRow> fields{
        F{u"RetireIncome_ID"_s, &R::RetireIncome_ID}.NotStored(),
        F{u"Client_ID"_s, &R::Client_ID},
        F{u"RetireEvent_ID"_s, &R::RetireEvent_ID},
        F{u"ClientAge"_s, &R::ClientAge, u"Age"_s, u"0.##"_s},
        F{u"YearsAfterRetire"_s, &R::YearsAfterRetire, u"Years after retirement"_s, u"0.##"_s},
        F{u"IncomePercent"_s, &R::IncomePercent, u"Percent of income"_s, u"0.00"_s},
    };
    return fields;
}

const TFields<TRetireDistRow>& TRetireDistRow::Fields()
{
    using F = TFieldRow<TRetireDistRow>;
    using R = TRetireDistRow;
    // Start and end are each stored in several forms side by side (age, date, years, and months
    // for the end), and nothing here keeps them in step. The initial values of a new row do agree
    // on ten years: age 70 to 80, EndYears 10, EndMonths 120, and dates 54789 to 58441, which is
    // 3652 days, or ten years with two leap days. EventStartValue, Taxable and Data have no
    // caption although they are stored like the others.
    static const TFields<TRetireDistRow> fields{
        F{u"RetireDist_ID"_s, &R::RetireDist_ID}.NotStored(),
        F{u"Client_ID"_s, &R::Client_ID},
        F{u"RetireDistName"_s, &R::RetireDistName, u"Name"_s},
        F{u"DistType_ID"_s, &R::DistType_ID},
        F{u"DistValue"_s, &R::DistValue, u"Amount"_s, u"$,0.00"_s},
        F{u"EventType_ID"_s, &R::EventType_ID},
        F{u"EventStartValue"_s, &R::EventStartValue},
        F{u"DistLength"_s, &R::DistLength, u"Months"_s},
        F{u"AnnualIncrease"_s, &R::AnnualIncrease, u"Annual increase"_s, u"0.00"_s},
        F{u"Taxable"_s, &R::Taxable},
        F{u"Is_Active"_s, &R::Is_Active, u"Active"_s},
        F{u"Person_ID"_s, &R::Person_ID},
        F{u"StartAge"_s, &R::StartAge, u"Start age"_s, u"0.##"_s},
        F{u"StartDate"_s, TFieldKind::Date, &R::StartDate, &R::StartDate, u"Start date"_s, u"mm/dd/yyyy"_s},
        F{u"StartYears"_s, &R::StartYears, u"Start years"_s, u"0.##"_s},
        F{u"EndMethod_ID"_s, &R::EndMethod_ID},
        F{u"EndAge"_s, &R::EndAge, u"End age"_s, u"0.##"_s},
        F{u"EndDate"_s, TFieldKind::Date, &R::EndDate, &R::EndDate, u"End date"_s, u"mm/dd/yyyy"_s},
        F{u"EndYears"_s, &R::EndYears, u"End years"_s, u"0.##"_s},
        F{u"EndMonths"_s, &R::EndMonths, u"End months"_s},
        F{u"Data"_s, &R::Data},
    };
    return fields;
}

const TFields<TIncomeChangeRow>& TIncomeChangeRow::Fields()
{
    using F = TFieldRow<TIncomeChangeRow>;
    using R = TIncomeChangeRow;
    // The percent and the dollar amount are separate columns and both are stored, whatever
    // Change_Method_ID holds. A cut is a negative number: the initial Change_Percent of -10 means
    // ten percent less.
    static const TFields<TIncomeChangeRow> fields{
        F{u"IncomeChange_ID"_s, &R::IncomeChange_ID}.NotStored(),
        F{u"Client_ID"_s, &R::Client_ID},
        F{u"Change_Method_ID"_s, &R::Change_Method_ID},
        F{u"Event_ID"_s, &R::Event_ID},
        F{u"EventValue"_s, &R::EventValue, u"Event value"_s, u"0.##"_s},
        F{u"Change_Percent"_s, &R::Change_Percent, u"Change %"_s, u"0.00"_s},
        F{u"Change_Dollar"_s, &R::Change_Dollar, u"Change"_s, u"$,0.00"_s},
    };
    return fields;
}

const TFields<TPersonPlanValuesRow>& TPersonPlanValuesRow::Fields()
{
    using F = TFieldRow<TPersonPlanValuesRow>;
    using R = TPersonPlanValuesRow;
    // Neither entry is a key and the struct has no key member, so the caller must already have the
    // right person's row selected before reading or writing through this table.
    static const TFields<TPersonPlanValuesRow> fields{
        F{u"DB_Selected_Option"_s, &R::DB_Selected_Option},
        F{u"PM_CustomPlanValues"_s, &R::PM_CustomPlanValues},
    };
    return fields;
}

namespace {

// Shared by every descriptor that Stored makes. It is handed over as a function pointer, so the
// set is created when first asked for and not at registration.
const TDBDefaults& NoDefaults()
{
    static const TDBDefaults defaults;
    return defaults;
}

// R must offer a static Fields() whose result can be returned as a const TFieldList&; a type
// without one fails to compile at the call.
template <class R>
TStoredTable Stored(const QString& aTable)
{
    // The lambda is needed because Fields() returns the row's own TFields type: a pointer to it is
    // not a pointer to a function returning const TFieldList&, even though the reference itself
    // converts. It captures nothing, and the table is not built until the lambda is called.
    return {aTable, []() -> const TFieldList& { return R::Fields(); }, &NoDefaults};
}

}   // namespace

void RegisterGapAnalysisStoredTables()
{
    // These calls are where a row type meets its database table name. The compiler can't check
    // that pairing, so a wrong name would set one row's columns against another table. A new row
    // type needs its own line here to be registered.
    RegisterStoredTable(Stored<TPensionInfoRow>(u"PensionInfo"_s));
    RegisterStoredTable(Stored<TEmploymentTierRow>(u"EmploymentHistoryInfo"_s));
    RegisterStoredTable(Stored<TTSPAllocRow>(u"TSPAllocInfo"_s));
    RegisterStoredTable(Stored<TTSPCustomAllocRow>(u"TSPCustomAllocInfo"_s));
    RegisterStoredTable(Stored<TRetireIncomeRow>(u"RetireIncomeInfo"_s));
    RegisterStoredTable(Stored<TRetireDistRow>(u"RetireDistInfo"_s));
    RegisterStoredTable(Stored<TIncomeChangeRow>(u"IncomeChangeInfo"_s));
    // Registers two columns of PersonInfo, not the whole table.
    RegisterStoredTable(Stored<TPersonPlanValuesRow>(u"PersonInfo"_s));
}
