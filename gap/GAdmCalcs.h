#pragma once
// TdmDBCalcs: the report data of the Gap Analysis calculator. The Duruz Edi
// window makes one over its projection case and hands it to every result
// page; before the templates run, the print path calls each page's
// PreparePrint and then this module's, which rebuilds every print list from
// the (already calculated) projection and sets every pipeline's record
// count. The templates then read the thirteen pipelines by name.
//
//   TdmDBCalcs dm(calcs, &master);
//   dm.PreparePrint();
//   generator.SetPipelines(dm.Pipelines());
//
// Contract:
// - Print lists and counts describe the projection as it was at the last
//   PreparePrint.
// - A pipeline asked for a record outside its list, or for a field it does
//   not know, answers null (plNotations answers 1 for an unknown field).
// - UpdateOptionsGrid changes the case while it evaluates the options and
//   restores the active option, the retirement age, the federal age switch
//   and the person's change event, also when it fails.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "gap/GapAnalysisPrintClass.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TAfterTaxIncomeTiers;
class TDBAccount;
class TPensionConfig;
class TRetireCalcs;
class TRetirePerson;
class TRetirePersonBase;
class TRetireValuesTimePeriods;
class TdmMaster;
class TppDataPipeline;
class TppJITPipeline;

class TdmDBCalcs
{
public:
    // aMaster gives the persons' names and the client row (may be null:
    // "Client" and "Spouse"); neither is owned.
    explicit TdmDBCalcs(TRetireCalcs& aRetireCalcs, TdmMaster* aMaster = nullptr);
    ~TdmDBCalcs();
    TdmDBCalcs(const TdmDBCalcs&) = delete;
    TdmDBCalcs& operator=(const TdmDBCalcs&) = delete;

    void PreparePrint();
    // The record counts of the pipelines over the print lists, from the
    // lists as they stand (PreparePrint ends with them).
    void UpdateRecordCounts();
    // Every displayed benefit option of aCS's defined-benefit plan into
    // DBOptions and DBOptionGrid.
    void UpdateOptionsGrid(TClientSpouse aCS);
    // The person's "Retirement Plan Data" lines into aRecords; with
    // aAddPrintData also the print data of the plan (AddRetirePlanPrintData).
    void AddRetirePlanInfo(TRetirePerson& aPerson, TGAClientReportRecords& aRecords, bool aAddPrintData);
    // A defined-benefit person's options (UpdateOptionsGrid), TDBActInfo and
    // cost pipelines' counts; a defined-contribution person's summary rows.
    void AddRetirePlanPrintData(TRetirePerson& aPerson);

    // The pipelines the templates read, by their names: this module's own
    // (owned), then those other report data modules added.
    std::vector<TppDataPipeline*> Pipelines() const;
    TppDataPipeline* Pipeline(const QString& aName) const;
    // Pipelines of another report data module that print with the gap
    // reports (the savings solutions' module adds its own when it is made
    // over this one), so that whoever hands Pipelines() to a report
    // generator hands them too. They are listed for as long as their owner
    // keeps the list alive; neither module has to outlive the other.
    void AddPipelines(const std::shared_ptr<const std::vector<TppDataPipeline*>>& aPipelines);

    TRetireCalcs& RetireCalcs() const { return FRetireCalcs; }
    TGAPrintData& PrintData() { return FPrintData; }
    const TGAPrintData& PrintData() const { return FPrintData; }
    TAfterTaxIncomeTiers& AfterTaxIncomeTiers() const { return *FAfterTaxIncomeTiers; }
    const QStringList& Notations() const { return FNotations; }
    int ClientNotationCount() const { return FClientNotationCount; }
    const QString& ReportDisclaimer() const { return FReportDisclaimer; }

    void SetMonthsToWait(int aValue) { FMonthsToWait = aValue; }
    int MonthsToWait() const { return FMonthsToWait; }
    TRetireGridDisplayValues GridDisplayValues() const { return FGridDisplayValues; }
    // Stores the choice and selects its period list at once.
    void SetGridDisplayValues(TRetireGridDisplayValues aValue);
    bool RetireYearsChartShowIncomeAboveNeed() const { return FRetireYearsChartShowIncomeAboveNeed; }
    void SetRetireYearsChartShowIncomeAboveNeed(bool aValue) { FRetireYearsChartShowIncomeAboveNeed = aValue; }
    void SetTopTaxTierCount(int aValue) { FTopTaxTierCount = aValue; }
    void SetTaxWiseUnderstandingClosing(const QString& aValue) { FTaxWiseUnderstandingClosing = aValue; }
    void SetOverviewHeader(const QString& aValue) { FOverviewHeader = aValue; }

    // The name of a pay frequency ("Bi-Weekly" for 26); empty for a count
    // the table lacks.
    static QString PayFrequencyName(int aPaysPerYear);
    // The annuity reduction format of a payout's reduction kind (0 none,
    // 1 "%s at First Death", 2 "%s at Owner's Death"); empty outside.
    static QString AnnuityReductionFormat(int aKind);

private:
    void CreatePipelines();
    void UpdateGridMonthlyValues();
    QString PersonName(int aCS) const;
    TRetirePersonBase* Person(int aCS) const;
    // The person when it carries a pension plan (a TRetirePerson); else null.
    TRetirePerson* PlanPerson(int aCS) const;
    int PlanType(int aCS) const;
    // The person and indexes a cost record stands for; false when none.
    bool GetDBCostIndexes(int& aCS, int& aOptionIdx, int& aYearIdx) const;
    void UpdateNotations();
    void AddDCSummaryRows(TRetirePerson& aPerson);

    QVariant GapClientSpouseField(const QString& aField);
    QVariant GapPersonInfoField(const QString& aField);
    QVariant DBNormalDataField(const QString& aField);
    QVariant DBOptionsField(const QString& aField);
    QVariant DBOptionsGridField(const QString& aField);
    QVariant DCValuesField(const QString& aField);
    QVariant NotationsField(const QString& aField);
    QVariant RetireYearsField(const QString& aField);
    QVariant DBCostYearsField(const QString& aField);
    QVariant DBCostOptionsField(const QString& aField);
    QVariant TaxBracketsField(const QString& aField);
    QVariant TaxValuesField(const QString& aField);
    QVariant GapConfigField(const QString& aField);

    TRetireCalcs& FRetireCalcs;
    TdmMaster* FMaster;
    TPensionConfig* FPensionConfig = nullptr;
    TGAPrintData FPrintData;
    std::unique_ptr<TAfterTaxIncomeTiers> FAfterTaxIncomeTiers;
    QStringList FNotations;
    std::vector<int> FNotationPersons;
    int FClientNotationCount = 0;
    TRetireValuesTimePeriods* FGridMonthlyValues = nullptr;
    TRetireGridDisplayValues FGridDisplayValues = rgdvMonthlyAvgs;
    int FMonthsToWait = 12;
    QString FReportDisclaimer;
    QString FOverviewHeader;
    bool FRetireYearsChartShowIncomeAboveNeed = false;
    int FTopTaxTierCount = 0;
    QString FTaxWiseUnderstandingClosing;

    std::vector<std::unique_ptr<TppJITPipeline>> FPipelines;
    std::vector<std::weak_ptr<const std::vector<TppDataPipeline*>>> FAddedPipelines;
    TppJITPipeline* FplDBNormalData = nullptr;
    TppJITPipeline* FplRetireYears = nullptr;
    TppJITPipeline* FplNotations = nullptr;
    TppJITPipeline* FplDBCostYears = nullptr;
    TppJITPipeline* FplDBCostOptions = nullptr;
    TppJITPipeline* FplGapPersonInfo = nullptr;
    TppJITPipeline* FplGapClientSpouse = nullptr;
    TppJITPipeline* FplDBOptionsGrid = nullptr;
    TppJITPipeline* FplDBOptions = nullptr;
    TppJITPipeline* FplDCValues = nullptr;
    TppJITPipeline* FplTaxBracketsThisYear = nullptr;
    TppJITPipeline* FplTaxValuesThisYear = nullptr;
    TppJITPipeline* FplGapConfig = nullptr;
};

// The answers of the client-data pipeline for one line (any client-data
// list prints through the same fields); null for an unknown field.
QVariant GapPersonInfoValue(const TGAClientReportRecord& aRecord, const QString& aField);
