#pragma once
// The printed columns of the monthly values reports (the wide detail report
// and the narrow summary): one object per printed column, with three header
// lines, a width in the report's unit (inches), a right-line flag, a
// column-group rule and a text per row. Row i of a column is period i of
// the period list the column stands on (annual totals, monthly averages or
// months of the projection's results).
//
//     TRetireRecordReportBaseColumnList rows;
//     rows.Add(new TRetireReportRecordYear(&values.AnnualValues()));
//     rows.Add(new TRetireReportRecordNeedPerson(&values.AnnualValues(), u"Ann"_s, rtvtClient));
//     rows.UpdateColumnWidths();          // "0,0.4,1.2"
//     rows[1]->GetValue(0);               // "84,000", empty for 0
//
// Also here: the page-group records and header cells the report data module
// (PensionMonthlyValuesPrintDM.h) arranges these columns into.
//
// Contract:
// - A column fills Header1..Header3 once, from GetHeader1..GetHeader3, when
//   it is made; the window may overwrite them afterwards.
// - Money values are rounded to whole dollars and written with thousands
//   separators; a value of 0 or below prints as an empty text. A row outside
//   the period list prints empty.
// - Lists own their items.
//
// Window thread only.
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <QStringList>

class TRetireAccount;
class TRetireValuesTimePeriod;
class TRetireValuesTimePeriods;

// The colour of a header cell, $00BBGGRR as the report definitions keep it.
using TReportColor = int;

// The group a detail report's value column belongs to, in print order.
enum TRetireGridReportActType
{
    rgratClient,
    rgratSpouse,
    rgratSavings,
    rgratKnownIncome,
    rgratLumpSum,
    rarSideFund,
    rgratTotals
};

// "Client", "Spouse", "Savings", "Known Income", "Lump Sum", "Side Fund",
// "Totals".
QString RetireGridReportActTypeCaption(TRetireGridReportActType aType);

// Whose need a need column prints.
// A fixed underlying type: a column made with a value outside the four
// prints an error text rather than misbehaving.
enum TRetireNeedValueType : int
{
    rtvtClient,
    rtvtSpouse,
    rtvtClientAndSpouse,
    rtvtAll
};

// The money text of a printed cell: whole dollars with thousands
// separators; empty for 0 or below.
QString RetireReportMoneyText(Currency aValue);

// ---------------------------------------------------------------------------
// columns

class TRetireRecordReportBaseColumn
{
public:
    explicit TRetireRecordReportBaseColumn(TRetireValuesTimePeriods* aValues);
    virtual ~TRetireRecordReportBaseColumn();
    TRetireRecordReportBaseColumn(const TRetireRecordReportBaseColumn&) = delete;
    TRetireRecordReportBaseColumn& operator=(const TRetireRecordReportBaseColumn&) = delete;

    // Not owned; the window may put another list of the same projection
    // behind the column.
    TRetireValuesTimePeriods* Values() const { return FValues; }
    void SetValues(TRetireValuesTimePeriods* aValue) { FValues = aValue; }

    bool RightLine() const { return FRightLine; }
    void SetRightLine(bool aValue) { FRightLine = aValue; }
    const QString& Header1() const { return FHeader1; }
    const QString& Header2() const { return FHeader2; }
    const QString& Header3() const { return FHeader3; }
    void SetHeader1(const QString& aValue) { FHeader1 = aValue; }
    void SetHeader2(const QString& aValue) { FHeader2 = aValue; }
    void SetHeader3(const QString& aValue) { FHeader3 = aValue; }
    double Width() const { return GetWidth(); }

    virtual QString GetHeader1() const { return QString(); }
    virtual QString GetHeader2() const { return QString(); }
    virtual QString GetHeader3() const { return QString(); }
    virtual double GetWidth() const = 0;
    // The text of row aIndex.
    virtual QString GetValue(int aIndex) const = 0;
    // Whether aColumn (the neighbour) shares this column's header cells.
    virtual bool HasSameClmGroup(bool aIsSummaryReport, const TRetireRecordReportBaseColumn* aColumn) const;

protected:
    // Header1..3 from the getters; every constructor ends with it, so the
    // most derived class's getters win.
    void InitHeaders();
    // Period aIndex of the list; null outside it or without a list.
    const TRetireValuesTimePeriod* Period(int aIndex) const;

private:
    TRetireValuesTimePeriods* FValues;
    bool FRightLine = false;
    QString FHeader1;
    QString FHeader2;
    QString FHeader3;
};

// ---- row descriptions (the left part of a detail row; the summary's columns)

class TRetireReportRecordHeaderColumn : public TRetireRecordReportBaseColumn
{
public:
    using TRetireRecordReportBaseColumn::TRetireRecordReportBaseColumn;
    bool RightAlign() const { return FRightAlign; }
    void SetRightAlign(bool aValue) { FRightAlign = aValue; }

protected:
    bool FRightAlign = false;
};

class TRetireReportRecordYear : public TRetireReportRecordHeaderColumn
{
public:
    explicit TRetireReportRecordYear(TRetireValuesTimePeriods* aValues);
    QString GetHeader3() const override;
    double GetWidth() const override { return 0.4; }
    QString GetValue(int aIndex) const override;
};

// "m/yyyy" of the period's date.
class TRetireReportRecordDate : public TRetireReportRecordHeaderColumn
{
public:
    explicit TRetireReportRecordDate(TRetireValuesTimePeriods* aValues);
    QString GetHeader3() const override;
    double GetWidth() const override { return 0.6; }
    QString GetValue(int aIndex) const override;
};

// The person's age in whole years while retired and alive; "--" otherwise.
class TRetireReportRecordClientAge : public TRetireReportRecordHeaderColumn
{
public:
    TRetireReportRecordClientAge(TRetireValuesTimePeriods* aValues, bool aRightLine, const QString& aFirstName);
    QString GetHeader2() const override;
    QString GetHeader3() const override;
    double GetWidth() const override { return 0.6; }
    QString GetValue(int aIndex) const override;
    TClientSpouse Person() const { return FCS; }

protected:
    TClientSpouse FCS = csClient;
    QString FFirstName;
};

class TRetireReportRecordSpouseAge : public TRetireReportRecordClientAge
{
public:
    TRetireReportRecordSpouseAge(TRetireValuesTimePeriods* aValues, const QString& aFirstName);
};

// "64/62": both ages in one column whenever the persons are alive.
class TRetireReportRecordClientSpouseAge : public TRetireReportRecordHeaderColumn
{
public:
    TRetireReportRecordClientSpouseAge(TRetireValuesTimePeriods* aValues, const QString& aSpouseFirstName,
                                       const QString& aClientFirstName);
    QString GetHeader1() const override;
    QString GetHeader2() const override;
    QString GetHeader3() const override;
    double GetWidth() const override { return 0.75; }
    QString GetValue(int aIndex) const override;

private:
    QString FSpouseFirstName;
    QString FClientFirstName;
};

// The need columns: headers by the money type of the period list.
class TRetireReportRecordNeedBase : public TRetireReportRecordHeaderColumn
{
public:
    TRetireReportRecordNeedBase(TRetireValuesTimePeriods* aValues, TRetireNeedValueType aNeedType);
    QString GetHeader1() const override;
    QString GetHeader2() const override;
    double GetWidth() const override { return 0.8; }
    bool HasSameClmGroup(bool aIsSummaryReport, const TRetireRecordReportBaseColumn* aColumn) const override;
    TRetireNeedValueType NeedType() const { return FNeedType; }

protected:
    TRetireNeedValueType FNeedType;
};

class TRetireReportRecordNeedPerson : public TRetireReportRecordNeedBase
{
public:
    // aNeedType outside the four values prints "Error: <row>:<type>".
    TRetireReportRecordNeedPerson(TRetireValuesTimePeriods* aValues, const QString& aName,
                                  TRetireNeedValueType aNeedType);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;

private:
    QString FName;
};

class TRetireReportRecordNeedSpecialTotal : public TRetireReportRecordNeedBase
{
public:
    explicit TRetireReportRecordNeedSpecialTotal(TRetireValuesTimePeriods* aValues);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;
};

class TRetireReportRecordNeedSpecialItem : public TRetireReportRecordNeedBase
{
public:
    TRetireReportRecordNeedSpecialItem(TRetireValuesTimePeriods* aValues, const QString& aName, int aID);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;
    const QString& Name() const { return FName; }
    int ID() const { return FID; }

private:
    QString FName;
    int FID;
};

// ---- value columns (accounts and totals of the detail report)

class TRetireRecordBaseActColumn : public TRetireRecordReportBaseColumn
{
public:
    TRetireRecordBaseActColumn(TRetireGridReportActType aActType, TRetireValuesTimePeriods* aValues);
    TRetireGridReportActType ActType() const { return FActType; }
    // The page group the data module put the column in; -1 until then.
    int GroupIdx() const { return FGroupIdx; }
    void SetGroupIdx(int aValue) { FGroupIdx = aValue; }
    // The name above the column's group; never empty (an account without
    // a name prints "Unnamed Account").
    QString ActName() const { return GetActName(); }
    virtual QString GetActName() const = 0;

private:
    TRetireGridReportActType FActType;
    int FGroupIdx = -1;
};

class TRetireRecordBaseAccountColumn : public TRetireRecordBaseActColumn
{
public:
    // aAccount is not owned.
    TRetireRecordBaseAccountColumn(TRetireGridReportActType aActType, TRetireValuesTimePeriods* aValues,
                                   TRetireAccount* aAccount);
    TRetireAccount* Account() const { return FAct; }
    QString GetActName() const override;
    double GetWidth() const override { return 0.8; }
    bool HasSameClmGroup(bool aIsSummaryReport, const TRetireRecordReportBaseColumn* aColumn) const override;

protected:
    TRetireAccount* FAct;
};

class TRetireReportRecordActIncome : public TRetireRecordBaseAccountColumn
{
public:
    TRetireReportRecordActIncome(TRetireGridReportActType aActType, bool aIncludeExcessIncome,
                                 TRetireValuesTimePeriods* aValues, bool aRightLine, TRetireAccount* aAccount);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;

    const QString& IncomeHeader() const { return FIncomeHeader; }
    void SetIncomeHeader(const QString& aValue) { FIncomeHeader = aValue; }
    const TRetireAccountRequestTypeSet& Include() const { return FInclude; }
    void SetInclude(const TRetireAccountRequestTypeSet& aValue) { FInclude = aValue; }
    const TRetireAccountRequestTypeSet& Exclude() const { return FExclude; }
    void SetExclude(const TRetireAccountRequestTypeSet& aValue) { FExclude = aValue; }
    bool IncludeExcessIncome() const { return FIncludeExcessIncome; }
    void SetIncludeExcessIncome(bool aValue) { FIncludeExcessIncome = aValue; }
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue) { FTaxType = aValue; }

private:
    QString FIncomeHeader = QStringLiteral("Income");
    TRetireAccountRequestTypeSet FInclude;
    TRetireAccountRequestTypeSet FExclude;
    bool FIncludeExcessIncome;
    TRetireIncomeTaxType FTaxType = rittAfterTax;
};

// The account's balance at the end of the period.
class TRetireReportRecordActBalance : public TRetireRecordBaseAccountColumn
{
public:
    TRetireReportRecordActBalance(TRetireGridReportActType aActType, TRetireValuesTimePeriods* aValues,
                                  TRetireAccount* aAccount);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;
};

class TRetireReportRecordBaseTotals : public TRetireRecordBaseActColumn
{
public:
    explicit TRetireReportRecordBaseTotals(TRetireValuesTimePeriods* aValues);
    QString GetActName() const override;
    double GetWidth() const override { return 0.8; }
    // Totals share their cells; in the summary also with the need columns.
    bool HasSameClmGroup(bool aIsSummaryReport, const TRetireRecordReportBaseColumn* aColumn) const override;
};

// The period's income of all accounts.
class TRetireReportRecordTotalIncome : public TRetireReportRecordBaseTotals
{
public:
    TRetireReportRecordTotalIncome(TRetireValuesTimePeriods* aValues, bool aIncludeExcessIncome,
                                   const TRetireAccountRequestTypeSet& aExclude = {},
                                   const TRetireAccountRequestTypeSet& aInclude = {});
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;

    const TRetireAccountRequestTypeSet& Include() const { return FInclude; }
    const TRetireAccountRequestTypeSet& Exclude() const { return FExclude; }
    bool IncludeExcessIncome() const { return FIncludeExcessIncome; }
    void SetIncludeExcessIncome(bool aValue) { FIncludeExcessIncome = aValue; }
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue) { FTaxType = aValue; }

private:
    TRetireAccountRequestTypeSet FInclude;
    TRetireAccountRequestTypeSet FExclude;
    bool FIncludeExcessIncome;
    TRetireIncomeTaxType FTaxType = rittAfterTax;
};

class TIgnoredIncome : public TRetireReportRecordBaseTotals
{
public:
    explicit TIgnoredIncome(TRetireValuesTimePeriods* aValues);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;
};

class TRetireReportRecordShortfall : public TRetireReportRecordBaseTotals
{
public:
    explicit TRetireReportRecordShortfall(TRetireValuesTimePeriods* aValues);
    QString GetHeader3() const override;
    QString GetValue(int aIndex) const override;
};

// ---------------------------------------------------------------------------
// lists and layout records

// "0" followed by the running sums of aWidths, each written with at most
// three decimals ("0,0.4,1,1.75").
QString RetireReportRunningWidths(const QList<double>& aWidths);

class TRetireRecordReportBaseColumnList : public TObjectList<TRetireRecordReportBaseColumn>
{
public:
    const QString& ColumnWidths() const { return FColumnWidths; }
    // ColumnWidths := the columns' left edges and the right edge of the last.
    void UpdateColumnWidths();

private:
    QString FColumnWidths;
};

class TRetireRecordBaseActColumns : public TObjectList<TRetireRecordBaseActColumn>
{};

// One page group of the detail report.
class TRetireActGroupRecordInfo
{
public:
    int ColumnCount = 0;
    // Value records of this and all earlier groups.
    int AccumValueCount() const { return FAccumValueCount; }
    int PrevRecordCount = 0;   // row records of the earlier groups
    int PrevColumnCount = 0;   // index of the group's first column
    double ClmsTotalWidth = 0;
    double LastColumnWidth = 0;
    QString ClmWidthsCommaText;   // the columns' left positions

private:
    friend class TRetireActGroupRecordInfoList;
    int FAccumValueCount = 0;
};

class TRetireActGroupRecordInfoList : public TObjectList<TRetireActGroupRecordInfo>
{
public:
    using TObjectList<TRetireActGroupRecordInfo>::Add;
    TRetireActGroupRecordInfo* Add(int aColumnCount, int aAccumValueCount, double aClmsLastWidth, double aClmTotalWidth,
                                   const QString& aClmCommaText, int aPrevRecordCount, int aPrevColumnCount);
    // The sum of the groups' column counts.
    int ColumnCount() const;
    // The sum of the groups' total widths.
    double TotalWidth() const;
};

// One header cell.
class TReirtActGroupHeaderInfo
{
public:
    TReirtActGroupHeaderInfo(int aGroupIdx, const QString& aCaption, float aWidth, TReportColor aFontColor,
                             bool aBottomLine)
        : FCaption(aCaption), FFontColor(aFontColor), FWidth(aWidth), FBottomLine(aBottomLine), FGroupIdx(aGroupIdx)
    {}
    const QString& Caption() const { return FCaption; }
    TReportColor FontColor() const { return FFontColor; }
    float Width() const { return FWidth; }
    bool BottomLine() const { return FBottomLine; }
    int GroupIdx() const { return FGroupIdx; }
    void SetGroupIdx(int aValue) { FGroupIdx = aValue; }
    bool IsFirstInRow() const { return FIsFirstInRow; }
    void SetIsFirstInRow(bool aValue) { FIsFirstInRow = aValue; }
    bool IsLastInRow() const { return FIsLastInRow; }
    void SetIsLastInRow(bool aValue) { FIsLastInRow = aValue; }
    int IncGroupIdx() { return ++FGroupIdx; }
    void IncWidth(double aWidth) { FWidth = static_cast<float>(FWidth + aWidth); }

private:
    QString FCaption;
    TReportColor FFontColor;
    float FWidth;
    bool FBottomLine;
    int FGroupIdx;
    bool FIsFirstInRow = false;
    bool FIsLastInRow = false;
};

class TRetireActBaseHeader : public TObjectList<TReirtActGroupHeaderInfo>
{
public:
    using TObjectList<TReirtActGroupHeaderInfo>::Add;
    TReirtActGroupHeaderInfo* Add(int aGroupIdx, const QString& aCaption, double aWidth, TReportColor aFontColor,
                                  bool aBottomLine);
    virtual void UpdateColumnWidths() = 0;
    // The sum of the cells' widths.
    double TotalWidth() const;
};

// A detail header line: GroupColumnWidths holds, per page group, "0" and
// the right edges of the group's cells.
class TReirtActGroupHeaderInfoList : public TRetireActBaseHeader
{
public:
    const QStringList& GroupColumnWidths() const { return FGroupColumnWidths; }
    void UpdateColumnWidths() override;
    // Entry aGroupIdx of GroupColumnWidths; "0" when there is none.
    QString GroupWidths(int aGroupIdx) const;

private:
    QStringList FGroupColumnWidths;
};

// A summary header line.
class TReirtActSummaryHeaderInfoList : public TRetireActBaseHeader
{
public:
    const QString& ColumnWidths() const { return FColumnWidths; }
    void UpdateColumnWidths() override;

private:
    QString FColumnWidths = QStringLiteral("0");
};
