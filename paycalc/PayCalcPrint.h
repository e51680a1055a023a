#pragma once
// TdmPayPrint: the paycheck reports' data. Before each print run the
// Paycheck calculator window calls PreparePrint, which turns the paychecks
// of the paycheck data module into rows:
// - the paycheck data section (the current paycheck's inputs, two columns);
// - the paycheck comparison (one value per scenario, bold and colour marks,
//   the footnote);
// - with the Form 1040 flag, the Form 1040 comparison and its detail lists
//   (additional income, adjustments, Schedule A, year-to-date values).
// Fourteen just-in-time pipelines answer the report templates from those
// rows (PayCalcReports.cpp).
//
//   TdmPayPrint print(dmPayCalc);
//   print.PreparePrint(csClient, pitProposed1, pitMaximum, pitProposed2, false, ptdmDetails);
//   generator.SetPipelines(print.Pipelines());
//
// Contract:
// - Every PreparePrint rebuilds every list from scratch; between calls the
//   lists keep the last print's rows, which the pipelines read.
// - Record indexes outside the rows answer null; plPaycheckConfig and
//   plPaycheckPrompts raise an exception for a field they do not know (a
//   misspelt template field must not print blank unnoticed), every other
//   pipeline answers null.
// - Money is "%.2m" in the paycheck sections and "%.0m" in the Form 1040
//   detail lists; percentages are trimmed to 4 decimals.
//
// Window thread only; no widgets.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "database/PELXPrintClass.h"
#include "paycheck/PaySetup.h"
#include "paycheck/PaycheckPrompts.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

class TEmployer;
class TFed1040Return;
class TdmMaster;
class TdmPayCalc;
class TPaycheck;
class TppDataPipeline;
class TppJITPipeline;

// ---------------------------------------------------------------- 1040 lists

enum T1040RecordType
{
    trtTitle = 0,
    trtPrompt = 1,
    trtNotation = 2
};

class T1040Record
{
public:
    T1040Record(T1040RecordType aType, const QString& aPrompt, const QString& aValue)
        : FRecType(aType), FPrompt(aPrompt), FValue(aValue)
    {}
    T1040RecordType RecType() const { return FRecType; }
    const QString& Prompt() const { return FPrompt; }
    const QString& Value() const { return FValue; }

private:
    T1040RecordType FRecType;
    QString FPrompt;
    QString FValue;
};

class T1040Records : public TObjectList<T1040Record>
{
public:
    using TObjectList<T1040Record>::Add;
    // A prompt with its value text.
    T1040Record* Add(const QString& aPrompt, const QString& aValue);
    // A title or a notation: the text in Prompt, no value.
    T1040Record* Add(T1040RecordType aType, const QString& aText);
    // A prompt with an amount in dollars, "%.0m".
    T1040Record* Add(const QString& aPrompt, double aAmount);
};

class T1040AnalysisRecord
{
public:
    explicit T1040AnalysisRecord(const QString& aCaption) : FCaption(aCaption) {}
    const QString& Caption() const { return FCaption; }
    QString GetValues(TPaycheckIllustrationType aType) const { return FValues[aType]; }
    void SetValues(TPaycheckIllustrationType aType, const QString& aValue) { FValues[aType] = aValue; }
    // By a plain index; outside 0..5 raises an exception naming the range.
    QString Value(int aIndex) const;

private:
    QString FCaption;
    std::array<QString, PaycheckIllustrationTypeCount> FValues;
};

class T1040AnalysisRecords : public TObjectList<T1040AnalysisRecord>
{
public:
    using TObjectList<T1040AnalysisRecord>::Add;
    T1040AnalysisRecord* Add(const QString& aCaption);
};

// ------------------------------------------------------------ report choice

// The property words of the paycheck reports, which the catalogue stores
// with each report.
struct TPayReportView
{
    bool Showing1040 = false;
    bool ShowingProjections = false;
    bool ProjectionsHaveCostToWait = false;
    // The 1040 editor was the paycheck editor used last.
    bool Last1040Editor = false;
    int VisiblePaycheckCount = 1;
    TPaycheckIllustrationType Active = pitCurrent;
    TPaycheckIllustrationType Secondary = pitCurrent;
    TPaycheckIllustrationType Tertiary = pitCurrent;
};

// Whether a report of the catalogue is offered in that view, and, when it
// is, its name with the first "%FOCUSED%", "%SECONDARY%" and "%TERTIARY%"
// replaced by the scenarios' names. treUnassigned for another report type.
TPELXReportEnabled PaycheckReportEnabled(const TPayReportView& aView, const QString& aReportType,
                                         const QStringList& aProperties, QString& aReportName);

// ---------------------------------------------------------------- the module

class TdmPayPrint
{
public:
    // aPayCalcs holds the paychecks (not owned); aMaster answers the printed
    // person's name (may be null: no name).
    explicit TdmPayPrint(TdmPayCalc& aPayCalcs, TdmMaster* aMaster = nullptr);
    ~TdmPayPrint();
    TdmPayPrint(const TdmPayPrint&) = delete;
    TdmPayPrint& operator=(const TdmPayPrint&) = delete;

    void PreparePrint(TClientSpouse aPerson, TPaycheckIllustrationType aFocused, TPaycheckIllustrationType aSecondary,
                      TPaycheckIllustrationType aTertiary, bool a1040, TPaycheckTaxDisplayMethod aTaxDisplayMethod);

    // The chart legend: texts with their colours (0x00BBGGRR), copied in by
    // the window before PreparePrint.
    QList<QPair<QString, unsigned>>& ChartLegend() { return FPaycheckChartLegend; }

    // ---- what PreparePrint made ----
    const QString& PaycheckDisclaimer() const { return FPaycheckDisclaimer; }
    const QString& PaycheckCalcsFootnote() const { return FPaycheckCalcsFootnote; }
    const TPELXReportPromptList& PaycheckPrompts() const { return FPaycheckPrompts; }
    const TPaycheckValuePrompts& PaycheckValues() const { return FPaycheckValues; }
    const TPaycheckValuePrompts& Fed1040Values() const { return F1040Values; }
    const T1040Records& Fed1040AddIncome() const { return F1040AddIncome; }
    const T1040Records& Fed1040AdjIncome() const { return F1040AdjIncome; }
    const T1040Records& Fed1040SchedA() const { return F1040SchedA; }
    const T1040Records& Fed1040ClientYTD() const { return F1040ClientYTD; }
    const T1040Records& Fed1040SpouseYTD() const { return F1040SpouseYTD; }
    const T1040AnalysisRecords& Fed1040Analysis() const { return F1040Analysis; }
    // The scenarios of report columns 2, 3 and 4.
    TPaycheckIllustrationType ColumnScenario(int aColumn) const;
    TPaycheckIllustrationType SecondaryScenario() const { return F2ndScenario; }
    TPaycheckIllustrationType TertiaryScenario() const { return F3rdScenario; }
    TPaycheckIllustrationType LastScenario() const { return FLastScenario; }

    // The fourteen pipelines (owned), in a fixed order.
    std::vector<TppDataPipeline*> Pipelines() const;
    TppJITPipeline* Pipeline(const QString& aUserName) const;

private:
    TPaycheck& Paycheck(TPaycheckIllustrationType aType) const;
    TEmployer* Employer() const;
    TPaySetup& Setup() const;
    void UpdateDisclaimer();
    void UpdatePaycheckPrompts();
    void AddFundNotation(int aPlan, int aFundRow);
    void AddItemizedPrompts(const QString& aHeader, TPaycheckDeductItems& aItems);
    void UpdatePaycheckValues(bool a1040, TPaycheckTaxDisplayMethod aTaxDisplayMethod);
    bool AddItemizedValues(const QString& aHeader, bool aSec125);
    void UpdateFootnote();
    void Update1040Values();
    void Update1040Lists();
    void UpdateYTDList(T1040Records& aList, TClientSpouse aPerson);
    void UpdateRecordCounts();
    void CreatePipelines();
    QVariant CalcsField(const QString& aField, int aIndex);
    QVariant Fed1040CalcsField(const QString& aField, int aIndex);

    TdmPayCalc& FdmPayCalcs;
    TdmMaster* FMaster;
    std::unique_ptr<TPaySetup> FOwnSetup;
    TPaySetup* FPaySetup = nullptr;
    TClientSpouse FActivePerson = csClient;
    TPaycheckIllustrationType FActiveScenario = pitCurrent;
    TPaycheckIllustrationType FClm2Scenario = pitMaximum;
    TPaycheckIllustrationType FClm3Scenario = pitProposed1;
    TPaycheckIllustrationType FClm4Scenario = pitProposed2;
    TPaycheckIllustrationType F2ndScenario = pitCurrent;
    TPaycheckIllustrationType F3rdScenario = pitCurrent;
    TPaycheckIllustrationType FLastScenario = pitProposed2;
    QString FPaycheckDisclaimer;
    QString FPaycheckCalcsFootnote;
    TPELXReportPromptList FPaycheckPrompts;
    TPaycheckValuePrompts FPaycheckValues;
    TPaycheckValuePrompts F1040Values;
    QList<QPair<QString, unsigned>> FPaycheckChartLegend;
    T1040Records F1040AddIncome;
    T1040Records F1040AdjIncome;
    T1040Records F1040SchedA;
    T1040Records F1040ClientYTD;
    T1040Records F1040SpouseYTD;
    T1040AnalysisRecords F1040Analysis;
    // Data rows 23 (state withholding) of the last preparation.
    bool FHasStateRows = false;

    std::vector<std::unique_ptr<TppJITPipeline>> FPipelines;
};
