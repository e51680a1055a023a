#pragma once
// One participant's contribution-analysis report data: the tree that the
// batch run fills and the report pipelines (BPdmPrinting) read. Nothing of
// it is stored; it lives while the participant's report is produced.
//
//   TBPClient client;
//   client.AssignFacts(facts);                        // from the preparation
//   client.SetToday(today);                           // ages count from here
//   TBPFootnote* note = client.AddFootnote(u"Includes the catch-up."_s);   // "1"
//   TPaycheckContribColumn* c = client.Columns().Add(u"Current"_s, 6, 6, 0, bpptCurrent);
//   c->SetFootnote(note);
//   client.AccumGroup().Add(true, client.YearsUntilRetirement());
//
// Contract:
// - Most cells carry their final display text next to the number behind
//   it; the pipelines only copy text.
// - Every Footnote reference points into the client's own Footnotes list
//   (never owned); one footnote may be referenced from many cells.
// - Each client counts its own footnote marks from 1, in creation order;
//   a mark is never handed out twice.
// - The retirement figures (date, exact age, life-expectancy date, age,
//   years and months) are computed on the first read after the birth date,
//   the retirement age or month or a life-expectancy setting changed.
// - Model code: "today" is given (SetToday), never read from the clock.
#include "batch/BPConfig.h"
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/ContribConfig.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TLifeExpectancyValues;
struct TBPClientFacts;
struct TBPStoredAutoInc;

enum TFootnoteNumberingMethod
{
    fnmNumber,
    fnmUpperCaseLetters
};
enum TBPActType
{
    bpatNA,
    bpatPreTax,
    bpatRoth
};
enum TBPReportHeaderType
{
    bprhtHeader,
    bprhtSubHeader,
    bprht2Clm,
    bprhtNotation
};
enum TBPPaycheckType
{
    bpptNormal,
    bpptCurrent,
    bpptMax,
    bpptIncrease
};
enum TPaycheckRecordType
{
    prtHeader,
    prtColumnHeader,
    prtSectionHeader,
    prtOddSection,
    prtEvenSection
};

// The captions the layout editor and the payout groups show, by value.
extern const std::array<const char*, 2> BPRothAccumBalanceCaptions;
extern const std::array<const char*, 3> BPReportDisplayMethodCaptions;
extern const std::array<const char*, 2> CostToWaitDisplayMethodCaptions;
extern const std::array<const char*, BPPayoutMethodCount> BPPayoutMethodTitles;
// The two inflation methods hold one %s for the yearly increase.
extern const std::array<const char*, BPPayoutMethodCount> BPPayoutMethodDescriptions;

// The display format of an accumulation or cost-of-waiting money cell:
// only the first value row of a block shows the currency sign.
QString BPCellFormat(bool aFirstRow);

// Footnote marks: 1, 2, 3 ... or A, B, C ...
class TFootnoteNumbering
{
public:
    TFootnoteNumberingMethod Method() const { return FMethod; }
    void SetMethod(TFootnoteNumberingMethod aValue) { FMethod = aValue; }
    int Index() const { return FIndex; }
    void Clear() { FIndex = 0; }
    // The next mark; the letter method continues past Z in character-code
    // order (the run never uses letters).
    QString NextNumber();

private:
    TFootnoteNumberingMethod FMethod = fnmNumber;
    int FIndex = 0;
};

// The automatic yearly increase of a contribution as the illustration
// assumes it.
class TRetireActAutoInc
{
public:
    TSavingsActDepIncMethod Method() const { return FMethod; }
    void SetMethod(TSavingsActDepIncMethod aValue) { FMethod = aValue; }
    int MethodID() const { return int(FMethod); }
    // 0 to 3; anything else is no increase.
    void SetMethodID(int aValue);
    TSavingsActIncLimiitMethod LimitMethod() const { return FLimitMethod; }
    void SetLimitMethod(TSavingsActIncLimiitMethod aValue) { FLimitMethod = aValue; }
    int LimitMethodID() const { return int(FLimitMethod); }
    // 0 or 1; anything else limits by a maximum increase and switches the
    // increase off.
    void SetLimitMethodID(int aValue);

    double IncPercent1 = 0;
    Currency IncDollar;
    double IncPercentage = 0;
    int IncYears = 0;
    Currency MaxIncDollar;
    double MaxIncPercent = 0;
    bool HasMaxContrib = false;
    Currency MaxContribDollar;
    double MaxContribPercent = 0;

    // The stored increase of a participant, codes checked as above.
    void Assign(const TBPStoredAutoInc& aStored);
    // The two describe the same increase (one footnote words both); a
    // customised increase never matches.
    bool ValuesMatch(const TRetireActAutoInc& aItem) const;

private:
    TSavingsActDepIncMethod FMethod = sadimNone;
    TSavingsActIncLimiitMethod FLimitMethod = saditYears;
};

// ----------------------------------------------------------------- headers

class TBPReportHeader
{
public:
    TBPReportHeader(TBPReportHeaderType aHeaderType, const QString& aClm1, const QString& aClm2)
        : FHeaderType(aHeaderType), FClm1(aClm1), FClm2(aClm2)
    {}
    TBPReportHeaderType HeaderType() const { return FHeaderType; }
    const QString& Clm1() const { return FClm1; }
    const QString& Clm2() const { return FClm2; }

private:
    TBPReportHeaderType FHeaderType;
    QString FClm1;
    QString FClm2;
};

class TBPReportHeaders : public TObjectList<TBPReportHeader>
{
public:
    using TObjectList::Add;
    // A two-column line.
    TBPReportHeader* Add(const QString& aClm1, const QString& aClm2);
    TBPReportHeader* AddHeader(const QString& aCaption);
    TBPReportHeader* AddSubHeader(const QString& aCaption);
    TBPReportHeader* AddNotation(const QString& aNotation);

private:
    TBPReportHeader* AddLine(TBPReportHeaderType aType, const QString& aClm1, const QString& aClm2);
};

// --------------------------------------------------------------- footnotes

class TBPFootnote
{
public:
    TBPFootnote(const QString& aNumber, const QString& aText) : FNumber(aNumber), FText(aText) {}
    const QString& Number() const { return FNumber; }
    const QString& Text() const { return FText; }
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }

private:
    QString FNumber;
    QString FText;
    int FID = 0;
};

class TBPFootnotes : public TObjectList<TBPFootnote>
{
public:
    using TObjectList::Add;
    TBPFootnote* Add(const QString& aNumber, const QString& aText);
};

// The mark of a footnote reference, empty for none.
QString FootnoteMark(const TBPFootnote* aNote);

// ---------------------------------------------------- paycheck illustration

// One column of the illustration: one contribution level.
class TPaycheckContribColumn
{
public:
    TPaycheckContribColumn(const QString& aDisplayText, double aValue, double aPreTaxValue, double aRothValue,
                           TBPPaycheckType aCheckType)
        : FPreTaxValue(aPreTaxValue), FRothValue(aRothValue), FDisplayText(aDisplayText), FValue(aValue),
          FCheckType(aCheckType)
    {}
    double PreTaxValue() const { return FPreTaxValue; }
    double RothValue() const { return FRothValue; }
    const QString& DisplayText() const { return FDisplayText; }
    double Value() const { return FValue; }
    TBPPaycheckType CheckType() const { return FCheckType; }
    TBPFootnote* Footnote() const { return FFootnote; }
    void SetFootnote(TBPFootnote* aValue) { FFootnote = aValue; }

    double TotalContrib() const { return FPreTaxValue + FRothValue; }
    // The pre-tax share of the total (1 without a total), and the Roth share.
    double PreTaxMaxContribPercent() const;
    double RothMaxContribPercent() const { return 1 - PreTaxMaxContribPercent(); }

private:
    double FPreTaxValue;
    double FRothValue;
    QString FDisplayText;
    double FValue;
    TBPPaycheckType FCheckType;
    TBPFootnote* FFootnote = nullptr;
};

class TPaycheckContribColumns : public TObjectList<TPaycheckContribColumn>
{
public:
    using TObjectList::Add;
    using TObjectList::IndexOf;
    using TObjectList::Insert;
    TPaycheckContribColumn* Add(const QString& aDisplayText, double aValue, double aPreTaxValue, double aRothValue,
                                TBPPaycheckType aCheckType);
    // At aIdx, with Value 0.
    TPaycheckContribColumn* Insert(int aIdx, const QString& aDisplayText, double aPreTaxValue, double aRothValue,
                                   TBPPaycheckType aCheckType);
    // The first column whose pre-tax value is aValue within aTolerance (0:
    // the default tolerance of equal doubles); -1 when none.
    int IndexOf(double aValue, double aTolerance) const;
    int IndexOfContribs(double aPreTaxValue, double aRothValue, double aTolerance) const;
    // By pre-tax value, then Roth value.
    void Sort();
    // The first current-contribution column; null when none.
    TPaycheckContribColumn* CurrentContrib() const;
};

class TBPPaycheckFieldValue
{
public:
    QString Text;
    // 0 is black.
    unsigned FontColor = 0;
    TBPFootnote* Footnote = nullptr;
};

class TBPPaycheckFieldValues : public TObjectList<TBPPaycheckFieldValue>
{
public:
    using TObjectList::Add;
    TBPPaycheckFieldValue* Add();
};

// One row of the illustration.
class TBPPaycheckRecord
{
public:
    bool CenterText = false;
    QString RightText;
    QString LeftText;
    QString IndentText;
    bool FontBold = false;
    QString StdText;
    TPaycheckRecordType RecordType = prtHeader;
    TBPFootnote* Footnote = nullptr;

    TBPPaycheckFieldValues& Values() { return FValues; }
    const TBPPaycheckFieldValues& Values() const { return FValues; }

private:
    TBPPaycheckFieldValues FValues;
};

class TBPPaycheckRecords : public TObjectList<TBPPaycheckRecord>
{
public:
    using TObjectList::Add;
    TBPPaycheckRecord* Add();
};

// ------------------------------------------ accumulation, waiting, payouts

// One cell of an accumulation, cost-of-waiting or payout table.
class TBPRecordValue
{
public:
    QString DisplayValue;
    double Value = -1;
    TBPFootnote* FootNote = nullptr;

    const QString& Data() const { return DisplayValue; }
    void SetValues(double aValue, const QString& aDisplayValue)
    {
        Value = aValue;
        DisplayValue = aDisplayValue;
    }
};

class TBPRecordValues : public TObjectList<TBPRecordValue>
{
public:
    using TObjectList::Add;
    TBPRecordValue* Add();
    TBPRecordValue* Add(double aValue, const QString& aTitle);
};

// One row of such a table. RecordValue is its key (a rate, years or years
// to wait), -1 on a caption row.
class TBPRecord
{
public:
    virtual ~TBPRecord() = default;
    TBPRecordValues& Values() { return FValues; }
    const TBPRecordValues& Values() const { return FValues; }
    QString Title;
    int Tag = 0;
    double RecordValue = 0;
    bool IsHeader = false;

    void SetValues(const QString& aTitle, bool aIsHeader, double aRecordValue)
    {
        Title = aTitle;
        IsHeader = aIsHeader;
        RecordValue = aRecordValue;
    }

private:
    TBPRecordValues FValues;
};

class TBPRecords : public TObjectList<TBPRecord>
{
public:
    using TObjectList::Add;
    using TObjectList::IndexOf;
    TBPRecord* Add();
    int IndexOf(const QString& aTitle) const;
    // Within 0.02.
    int IndexOf(double aValue) const;
};

class TBPAccumRecord : public TBPRecord
{
public:
    // False for the Roth line of a rate printed below its pre-tax line.
    bool ShowTitle = true;
    TBPActType ActType = bpatNA;
    // "Pre-Tax", "Roth" or empty.
    QString SubTitle() const;
};

class TBPAccumRecords : public TObjectList<TBPAccumRecord>
{
public:
    using TObjectList::Add;
    TBPAccumRecord* Add();
    // Of that account type, key within 0.02; null when none.
    TBPAccumRecord* Find(double aValue, TBPActType aActType) const;
};

// One payout table: one pre-retirement accumulation rate.
class TBPPayoutRate
{
public:
    TBPPayoutRate(double aRate, const QString& aRateDescrip);
    TBPRecords& Records() { return FGroups; }
    const TBPRecords& Records() const { return FGroups; }
    double Rate1() const { return FRate; }
    const QString& SubTitle() const { return FSubTitle; }
    const QString& RateDescrip() const { return FRateDescrip; }
    QString Description() const;

private:
    TBPRecords FGroups;
    double FRate;
    QString FSubTitle;
    QString FRateDescrip;
};

class TBPPayoutRates : public TObjectList<TBPPayoutRate>
{
public:
    using TObjectList::Add;
    using TObjectList::IndexOf;
    TBPPayoutRate* Add(double aRate, const QString& aRateDescrip);
    TBPPayoutRate* FindRate(double aRate) const;
    int IndexOf(const QString& aRate) const;
};

class TBPPayoutColumnHeader
{
public:
    TBPPayoutColumnHeader(const QString& aPaycheckContrib, double aActValue)
        : ActValue(aActValue), PaycheckContrib(aPaycheckContrib)
    {}
    double ActValue;
    QString PaycheckContrib;
};
using TBPPayoutColumnHeaders = TObjectList<TBPPayoutColumnHeader>;

// The payout tables of one payout method.
class TBPPayoutMethodGroup
{
public:
    // aCOLA: the yearly increase in percent, for the inflation methods'
    // description.
    TBPPayoutMethodGroup(TBPPayoutMethod aPM, double aCOLA);
    TBPPayoutRates& Rates() { return FRates; }
    const TBPPayoutRates& Rates() const { return FRates; }
    TBPPayoutMethod PayoutMethod() const { return FPM; }
    const TBPPayoutColumnHeaders& ColumnHeaders() const { return FColumnHeaders; }
    const QString& Title() const { return FTitle; }
    const QString& Description() const { return FDescription; }

private:
    TBPPayoutRates FRates;
    TBPPayoutMethod FPM;
    TBPPayoutColumnHeaders FColumnHeaders;
    QString FTitle;
    QString FDescription;
};

class TBPPayoutMethodGroups : public TObjectList<TBPPayoutMethodGroup>
{
public:
    using TObjectList::Add;
    TBPPayoutMethodGroup* Add(TBPPayoutMethod aPayoutMethod, double aCOLA);
    TBPPayoutMethodGroup* FindGroup(TBPPayoutMethod aPayoutMethod) const;
    TBPPayoutMethodGroup* GetItemByMethod(TBPPayoutMethod aPayoutMethod) const { return FindGroup(aPayoutMethod); }
};

class TBPAccumGroups;

// One accumulation block: a projection point in time, or inside the cost
// of waiting one pre-retirement rate.
class TBPAccumGroup
{
public:
    explicit TBPAccumGroup(double aYears);
    virtual ~TBPAccumGroup();
    virtual bool IsRetireYear() const { return false; }

    QString Title;
    QString Description;
    QString SubTitle;
    TBPAccumRecords& Records() { return FRecords; }
    const TBPAccumRecords& Records() const { return FRecords; }
    TBPPayoutMethodGroups& PayoutMethods() { return FPayoutMethods; }
    const TBPPayoutMethodGroups& PayoutMethods() const { return FPayoutMethods; }
    double Years() const { return FYears; }

private:
    TBPAccumRecords FRecords;
    TBPPayoutMethodGroups FPayoutMethods;
    double FYears;
};

class TBPAccumGroups : public TObjectList<TBPAccumGroup>
{
public:
    using TObjectList::IndexOf;
    // A retirement block also becomes Retirement (a later one replaces it).
    int Add(TBPAccumGroup* aItem) { return TObjectList::Add(aItem); }
    TBPAccumGroup* Add(bool aIsRetirement, double aYears);
    TBPAccumGroup* Add(double aYears) { return Add(false, aYears); }
    // Within 0.02.
    TBPAccumGroup* FindGroup(double aYears) const;
    TBPAccumGroup* FindGroup(bool aIsRetirement, double aYears) const;
    int IndexOf(const QString& aTitle) const;
    // The retirement block added last; null when none. Found in the list,
    // so that a block removed from it is never answered.
    TBPAccumGroup* Retirement() const;
    // The first retirement block; -1 when none.
    int IndexOfRetirement() const;
};

// The block at retirement, with the cost-of-waiting blocks.
class TBPRetireAccumGroup : public TBPAccumGroup
{
public:
    using TBPAccumGroup::TBPAccumGroup;
    bool IsRetireYear() const override { return true; }
    TBPAccumGroups& CostToWait() { return FCostToWait; }
    const TBPAccumGroups& CostToWait() const { return FCostToWait; }

private:
    TBPAccumGroups FCostToWait;
};

// ---------------------------------------------------------------- the root

class TBPClient
{
public:
    TBPClient();
    ~TBPClient();
    TBPClient(const TBPClient&) = delete;
    TBPClient& operator=(const TBPClient&) = delete;

    // The last day of month aRetireMonth (1 to 12) in the year of birth plus
    // aRetireAge, one year later when the birth month comes after it.
    static TDateTime CalcRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth);
    static double CalcRetireAge(TDateTime aDOB, int aRetireAge, int aRetireMonth);

    // Everything the preparation found for the participant.
    void AssignFacts(const TBPClientFacts& aFacts);

    // The day ages and years until retirement count from.
    TDateTime Today() const { return FToday; }
    void SetToday(TDateTime aValue) { FToday = aValue; }

    TBPReportHeaders& HeadersLeft() { return FHeadersLeft; }
    const TBPReportHeaders& HeadersLeft() const { return FHeadersLeft; }
    TBPReportHeaders& HeadersRight() { return FHeadersRight; }
    const TBPReportHeaders& HeadersRight() const { return FHeadersRight; }
    TPaycheckContribColumns& Columns() { return FColumns1; }
    const TPaycheckContribColumns& Columns() const { return FColumns1; }
    QStringList& Warnings() { return FWarnings; }
    const QStringList& Warnings() const { return FWarnings; }
    TBPPaycheckRecords& PaycheckFields() { return FPaycheckFields; }
    const TBPPaycheckRecords& PaycheckFields() const { return FPaycheckFields; }
    TBPAccumGroups& AccumGroup() { return FAccumGroup; }
    const TBPAccumGroups& AccumGroup() const { return FAccumGroup; }
    TBPFootnotes& Footnotes() { return FFootnotes; }
    const TBPFootnotes& Footnotes() const { return FFootnotes; }
    TFootnoteNumbering& FootNoteNumbering() { return FFootNoteNumbering; }
    TRetireActAutoInc& PreTaxAutoInc() { return FPreTaxAutoInc; }
    const TRetireActAutoInc& PreTaxAutoInc() const { return FPreTaxAutoInc; }
    TRetireActAutoInc& RothAutoInc() { return FRothAutoInc; }
    const TRetireActAutoInc& RothAutoInc() const { return FRothAutoInc; }

    // The next mark and a footnote with it.
    TBPFootnote* AddFootnote(const QString& aText);

    // ---- the facts that mark the retirement figures stale
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    int RetireAgeInt() const { return FRetireAgeInt; }
    void SetRetireAgeInt(int aValue);
    TMonth RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(TMonth aValue);
    TBPLifeExpectMethod LifeExpectMethod() const { return FLifeExpectMethod; }
    void SetLifeExpectMethod(TBPLifeExpectMethod aValue);
    double LifeExpectAge() const { return FLifeExpectAge; }
    void SetLifeExpectAge(double aValue);
    double LifeExpectYears() const { return FLifeExpectYears; }
    void SetLifeExpectYears(double aValue);

    // ---- the retirement figures
    TDateTime RetireDate();
    // The retirement age in whole years and the month of aValue.
    void SetRetireDate(TDateTime aValue);
    double RetireAgeDbl();
    double RetireLifeExpectYears();
    double RetireLifeExpectAge();
    TDateTime RetireLifeExpectDate();
    int RetireMonthCount();

    // ---- derived
    // First and last name, trimmed of blanks and control characters.
    QString Name() const;
    double Age() const;
    // The age on 31 December of Today's year.
    double EOYAge() const;
    // Years from Today to retirement to two decimals (half to even); 0 when
    // retirement is today or earlier.
    double YearsUntilRetirement();
    bool HasCurrContrib() const;
    bool ShowSubMatchingWarning() const { return !SubMatchingWarning.isEmpty(); }

    // ---- plain facts
    QString ID;
    QString SSN;
    int PELX_ID = 0;
    TDateTime DOE = 0;
    QString StateName;
    int FederalAllow = 0;
    QString StateAllow = QStringLiteral("N/A");
    QString StateStatus = QStringLiteral("N/A");
    QString FederalStatus;
    Currency FederalAddTax;
    Currency StateAddTax;
    QString ERContribDescrip;
    QString ERContribDescripFormatted;
    Currency CurrTSABalance;
    bool RothActAvailable = false;
    Currency CurrRothBalance;
    Currency CurrTSADollar;
    double CurrTSAPercent = 0;
    QString LastName;
    QString FirstName;
    Currency AnnualIncome;
    double Raises = 0;
    // -1: none given.
    Currency RetireMonthlyIncome = Currency(-1);
    int TSADepsUntilRetire = 0;
    QString ERFundType;
    Currency DBAccountIncome;
    int PayPerYear = 0;
    int RaiseCheckNo = 0;
    double CurrRothTSAPercent = 0;
    Currency CurrRothTSADollar;
    bool RothIncludeProj = false;
    QString ERContribHeader;
    QString SubMatchingWarning;

private:
    void CalcRetireInfo();
    void NeedRetireInfo()
    {
        if (FRecalcRetireInfo)
            CalcRetireInfo();
    }

    TBPReportHeaders FHeadersLeft;
    TBPReportHeaders FHeadersRight;
    int FRetireMonthCount = 0;
    double FRetireLifeExpectAge = 0;
    double FRetireLifeExpectYears = 0;
    TDateTime FRetireLifeExpectDate = 0;
    double FRetireAgeDbl = 0;
    bool FRecalcRetireInfo = true;
    TDateTime FRetireDate = 0;
    TPaycheckContribColumns FColumns1;
    QStringList FWarnings;
    TBPPaycheckRecords FPaycheckFields;
    TBPAccumGroups FAccumGroup;
    TDateTime FDOB = 0;
    int FRetireAgeInt = 0;
    TMonth FRetireMonth = moJanuary;
    std::unique_ptr<TLifeExpectancyValues> FLifeExpect;
    TBPLifeExpectMethod FLifeExpectMethod = bplemIRSTables;
    double FLifeExpectAge = 0;
    double FLifeExpectYears = 0;
    TBPFootnotes FFootnotes;
    TRetireActAutoInc FPreTaxAutoInc;
    TRetireActAutoInc FRothAutoInc;
    TFootnoteNumbering FFootNoteNumbering;
    TDateTime FToday = 0;
};
