#pragma once
// The print records of the gap report: what the gap report data module
// (TdmDBCalcs) fills before printing and its pipelines hand to the report
// templates.
// - TGAClientReportRecords: the client data lines. A header or sub-header
//   "line" creates no record; it is copied into every line added after it.
// - TDBActInfo: one defined-benefit account as the report prints it; every
//   value is read from the account when asked, so it shows the account as
//   it stands at print time (never keep one past its projection case).
// - TDBOptionToPrintList, TDBOptionGridRecords: the benefit options and
//   their values at retirement ages.
// - TDCDataList: the defined-contribution summary rows (three values each).
// - TGAPrintData: the five lists together.
//
//   TGAClientReportRecords lines;
//   lines.Add(gdgClient, gartHeader, u"Client Data"_s);      // no line
//   lines.Add(gdgClient, u"Name"_s, u"Ann"_s)->Header();      // "Client Data"
//
// Lists keep insertion order; the pipelines address rows by position.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "platform/report/ReportObjects.h"

#include <QString>
#include <QStringList>
#include <array>

class TDBAccount;
class TFederalAccount;

enum TGARecordType
{
    gartHeader = 0,
    gartSubHeader = 1,
    gartTertiaryHeader = 2,
    gartData = 3,
    gartPrompt2DataClms = 4,
    gartNotation = 5,
    gart3Column = 6,
    gart4Column = 7,
    gart5Column = 8,
    gartBudgetPriority = 9,
    gartBudgetCategory = 10,
    gartBudgetItem = 11,
    gartTSPContribData = 12,
    gart2TaxData = 13
};

enum TGapDataGroup
{
    gdgClient = 0,
    gdgSpouse = 1,
    gdgGeneral = 2,
    gdgCalcs = 3
};

// One line of the client data.
class TGAClientReportRecord
{
public:
    TGAClientReportRecord(TGapDataGroup aGDG, TGARecordType aRT);

    // The prompt column width a new line gets (report units, inches).
    static constexpr double DefaultPromptWidth = 1.8025;

    const QString& Data() const { return FData; }
    void SetData(const QString& aValue) { FData = aValue; }
    const QString& Prompt() const { return FPrompt; }
    void SetPrompt(const QString& aValue) { FPrompt = aValue; }
    const QString& Header() const { return FHeader; }
    void SetHeader(const QString& aValue) { FHeader = aValue; }
    const QString& SubHeader() const { return FSubHeader; }
    void SetSubHeader(const QString& aValue) { FSubHeader = aValue; }
    TGapDataGroup GDG() const { return FGDG; }
    void SetGDG(TGapDataGroup aValue) { FGDG = aValue; }
    TGARecordType RecordType() const { return FRecordType; }
    void SetRecordType(TGARecordType aValue) { FRecordType = aValue; }
    const QString& Notation() const { return FNotation; }
    void SetNotation(const QString& aValue) { FNotation = aValue; }
    const QString& Data2() const { return FData2; }
    void SetData2(const QString& aValue) { FData2 = aValue; }
    const QString& TertiaryHeader() const { return FTertiaryHeader; }
    void SetTertiaryHeader(const QString& aValue) { FTertiaryHeader = aValue; }
    bool IsHeaderRow() const { return FIsHeaderRow; }
    void SetIsHeaderRow(bool aValue) { FIsHeaderRow = aValue; }
    bool DrawBottomLine() const { return FDrawBottomLine; }
    void SetDrawBottomLine(bool aValue) { FDrawBottomLine = aValue; }
    const QString& Column1() const { return FColumn1; }
    void SetColumn1(const QString& aValue) { FColumn1 = aValue; }
    const QString& Column2() const { return FColumn2; }
    void SetColumn2(const QString& aValue) { FColumn2 = aValue; }
    const QString& Column3() const { return FColumn3; }
    void SetColumn3(const QString& aValue) { FColumn3 = aValue; }
    bool NotationBold() const { return FNotationBold; }
    void SetNotationBold(bool aValue) { FNotationBold = aValue; }
    bool DrawRightLine() const { return FDrawRightLine; }
    void SetDrawRightLine(bool aValue) { FDrawRightLine = aValue; }
    bool DrawLeftLine() const { return FDrawLeftLine; }
    void SetDrawLeftLine(bool aValue) { FDrawLeftLine = aValue; }
    bool InnerLines() const { return FInnerLines; }
    void SetInnerLines(bool aValue) { FInnerLines = aValue; }
    bool UnderlineValue() const { return FUnderlineValue; }
    void SetUnderlineValue(bool aValue) { FUnderlineValue = aValue; }
    TppTextAlignment ValueAlignment() const { return FValueAlignment; }
    void SetValueAlignment(TppTextAlignment aValue) { FValueAlignment = aValue; }
    double PromptWidth() const { return FPromptWidth; }
    void SetPromptWidth(double aValue) { FPromptWidth = aValue; }

private:
    QString FData;
    QString FPrompt;
    QString FHeader;
    QString FSubHeader;
    TGapDataGroup FGDG;
    TGARecordType FRecordType;
    QString FNotation;
    QString FData2;
    QString FTertiaryHeader;
    bool FIsHeaderRow = false;
    bool FDrawBottomLine = true;
    QString FColumn1;
    QString FColumn2;
    QString FColumn3;
    bool FNotationBold = false;
    bool FDrawRightLine = true;
    bool FDrawLeftLine = true;
    bool FInnerLines = true;
    bool FUnderlineValue = false;
    TppTextAlignment FValueAlignment = taLeftJustified;
    double FPromptWidth = DefaultPromptWidth;
};

class TGAClientReportRecords : public TObjectList<TGAClientReportRecord>
{
public:
    // The header and sub-header in force: copied into every line added
    // after them (except by the empty Add()).
    const QString& Header() const { return FHeader; }
    void SetHeader(const QString& aValue) { FHeader = aValue; }
    const QString& SubHeader() const { return FSubHeader; }
    void SetSubHeader(const QString& aValue) { FSubHeader = aValue; }

    // Appends an existing line (owned from now on); its index.
    int Add(TGAClientReportRecord* aItem) { return TObjectList<TGAClientReportRecord>::Add(aItem); }
    // An empty gartData line of gdgClient, without header.
    TGAClientReportRecord* Add();
    // gartHeader / gartSubHeader set the header in force and return null;
    // gartTertiaryHeader makes a line with TertiaryHeader, gartPrompt2DataClms
    // and gartNotation one with Notation, gart2TaxData one with Column1; any
    // other type makes nothing and returns null.
    TGAClientReportRecord* Add(TGapDataGroup aGDG, TGARecordType aRT, const QString& aText);
    // A gartData line.
    TGAClientReportRecord* Add(TGapDataGroup aGDG, const QString& aPrompt, const QString& aData);
    // A gartPrompt2DataClms line.
    TGAClientReportRecord* Add(TGapDataGroup aGDG, const QString& aPrompt, const QString& aData1,
                               const QString& aData2);
    TGAClientReportRecord* Add3Column(TGapDataGroup aGDG, const QString& aColumn1, const QString& aColumn2,
                                      const QString& aColumn3);
    // Column1, Column2, then Data and Data2.
    TGAClientReportRecord* Add4Column(TGapDataGroup aGDG, const QString& aColumn1, const QString& aColumn2,
                                      const QString& aColumn3, const QString& aColumn4);
    // Column1..Column3, then Data and Data2.
    TGAClientReportRecord* Add5Column(TGapDataGroup aGDG, const QString& aClm1, const QString& aClm2,
                                      const QString& aClm3, const QString& aClm4, const QString& aClm5);
    // A gdgGeneral line whose sub-header is the category (not the list's).
    TGAClientReportRecord* AddBudgetItem(const QString& aCategory, const QString& aItem, const QString& aValues,
                                         const QString& aDetails);
    TGAClientReportRecord* AddTSPContribData(TGapDataGroup aGDG, const QString& aAccount, const QString& aContrib,
                                             const QString& aBalance);
    // All lines, the header and the sub-header.
    void Clear();
    void ClearSubHeader() { FSubHeader.clear(); }

private:
    TGAClientReportRecord* NewLine(TGapDataGroup aGDG, TGARecordType aRT);

    QString FHeader;
    QString FSubHeader;
};

// One defined-benefit account for printing. Values in dollars unless the
// type is Currency.
class TDBActInfo
{
public:
    explicit TDBActInfo(TDBAccount* aAct);

    TDBAccount* Act() const { return FAct; }
    bool IsFederal() const { return FIsFederal; }
    TFederalAccount* FedAct() const { return FFedAct; }

    TClientSpouse CS() const;
    QString PrimaryOptionShortName() const;
    QString FASName() const;
    QString PercentCreditingName() const;
    double FAS() const;
    double PercentCrediting() const;
    double PrePenaltyValue() const;
    double PenaltyPercent() const;
    double PenaltyValue() const;
    int MonthsEarly() const;
    bool ShowPrimaryCalcMethod() const;
    bool ShowDBFASLine() const;
    double Value() const;
    bool ShowYOSForCalc() const;
    bool ShowPenaltyLine() const;
    bool ShowReductionLine() const;
    QString ReducePrompt() const;
    double ReduceValue() const;
    bool ShowDivorceReduct() const;
    Currency DivorceReduct() const;
    double AnnualCrediting() const;
    double YOS() const;
    bool UseSSIL() const;
    double SSIL() const;
    double SSILFASBelow() const;
    double SSILFASAbove() const;
    double SSILValueBelow() const;
    double SSILValueAbove() const;
    double SSILTotalValue() const;
    double SSILPercentBelow() const;
    double SSILPercentAbove() const;
    QString SSILFirstTierCaption() const;
    bool FERSSuppActive() const;
    Currency FERSSuppSSAge62() const;
    Currency FERSSuppValue() const;
    QString FERSSuppYOS() const;
    QString FERSSuppFootnote() const;

private:
    TDBAccount* FAct;
    bool FIsFederal;
    TFederalAccount* FFedAct;
};

class TDBActInfoList : public TObjectList<TDBActInfo>
{
public:
    int Add(TDBActInfo* aItem) { return TObjectList<TDBActInfo>::Add(aItem); }
    TDBActInfo* Add(TDBAccount* aDBAct);
};

// One row of the benefit-option comparison; money in dollars.
class TDBOptionToPrint
{
public:
    QString Description;
    QString Name;
    QString ShortName;
    TClientSpouse CS = csClient;
    bool IsPrimary = false;
    double BothPercent = 0;
    double BothValue = 0;
    double InitialCost = 0;
    double LifetimeCost = 0;
    double ClientPercent = 0;
    double ClientValue = 0;
    double SpousePercent = 0;
    double SpouseValue = 0;
    double MonthlySavings = 0;
    double MonthlySavingsInMonths = 0;
    double MonthlySavingsPreTax = 0;
    double MonthlySavingsAfterTax = 0;
    double MonthlySavingsInMonthsPreTax = 0;
    double MonthlySavingsInMonthsAfterTax = 0;
    QString OptionPopupText;
};

class TDBOptionToPrintList : public TObjectList<TDBOptionToPrint>
{
public:
    bool CalcsUsePercentOfPrimary() const { return FCalcsUsePercentOfPrimary; }
    void SetCalcsUsePercentOfPrimary(bool aValue) { FCalcsUsePercentOfPrimary = aValue; }

    // A filled row (savings 0, no popup text).
    TDBOptionToPrint* Add(TClientSpouse aCS, bool aIsPrimary, const QString& aName, const QString& aShortName,
                          const QString& aDescription, double aBothPercent, double aBothValue, double aInitialCost,
                          double aLifetimeCost, double aClientPercent, double aClientValue, double aSpousePercent,
                          double aSpouseValue);
    TDBOptionToPrint* Add();

private:
    bool FCalcsUsePercentOfPrimary = true;
};

// An option's monthly value (dollars) at one retirement age.
class TDBOptionGridRecord
{
public:
    TClientSpouse CS = csClient;
    TDateTime Date = 0;
    int ClientAge = 0;
    int SpouseAge = 0;
    QString Option;
    double OptionValue = 0;
};

class TDBOptionGridRecords : public TObjectList<TDBOptionGridRecord>
{
public:
    TDBOptionGridRecord* Add(TClientSpouse aCS, int aClientAge, TDateTime aDate, int aSpouseAge,
                             const QString& aOption, double aOptionValue);
};

// One row of the defined-contribution summary: a header or a prompt with
// up to three values.
class TDCData
{
public:
    // The first three of aValues (fewer when the list is shorter).
    TDCData(TGapDataGroup aCS, const QString& aHeader, const QString& aPrompt, const QStringList& aValues);

    bool IsHeader() const { return FIsHeader; }
    void SetIsHeader(bool aValue) { FIsHeader = aValue; }
    const QString& Header() const { return FHeader; }
    const QString& Prompt() const { return FPrompt; }
    const QString& Value1() const { return FValues[0]; }
    const QString& Value2() const { return FValues[1]; }
    const QString& Value3() const { return FValues[2]; }
    const QString& Value(int aIndex) const { return FValues[static_cast<std::size_t>(aIndex)]; }
    TGapDataGroup CS() const { return FCS; }
    int ValueCount() const { return FValueCount; }
    // The number of leading non-empty values (counting stops at the first
    // empty one).
    void UpdateValueCount();

private:
    bool FIsHeader = false;
    QString FHeader;
    QString FPrompt;
    std::array<QString, 3> FValues;
    TGapDataGroup FCS;
    int FValueCount = 0;
};

class TDCDataList : public TObjectList<TDCData>
{
public:
    TDCData* AddHeader(TGapDataGroup aCS, const QString& aHeader, const QStringList& aValues);
    TDCData* Add(TGapDataGroup aCS, const QString& aPrompt, const QStringList& aValues);
    TDCData* Add();
    void UpdateValueCounts();
};

// The five print lists of the gap report.
class TGAPrintData
{
public:
    TGAClientReportRecords& PersonInfo() { return FPersonInfo; }
    const TGAClientReportRecords& PersonInfo() const { return FPersonInfo; }
    TDBOptionGridRecords& DBOptionGrid() { return FDBOptionGrid; }
    const TDBOptionGridRecords& DBOptionGrid() const { return FDBOptionGrid; }
    TDBActInfoList& DBPrimaryOption() { return FDBPrimaryOption; }
    const TDBActInfoList& DBPrimaryOption() const { return FDBPrimaryOption; }
    TDBOptionToPrintList& DBOptions() { return FDBOptions; }
    const TDBOptionToPrintList& DBOptions() const { return FDBOptions; }
    TDCDataList& DCData() { return FDCData; }
    const TDCDataList& DCData() const { return FDCData; }

    // Every list emptied; the client data's header and sub-header cleared.
    void Clear();

private:
    TGAClientReportRecords FPersonInfo;
    TDBOptionGridRecords FDBOptionGrid;
    TDBActInfoList FDBPrimaryOption;
    TDBOptionToPrintList FDBOptions;
    TDCDataList FDCData;
};
