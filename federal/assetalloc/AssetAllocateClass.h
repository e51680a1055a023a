#pragma once
// The asset-allocation model: a risk questionnaire with scored answers, the
// model portfolios its scores select (by their own score ranges or by a
// score grid), fund families and funds with their statistics, risk profiles
// that assign a portfolio to each number of years to retirement, and the
// texts and footnotes its report prints. A questionnaire is filled once by
// the database module (dmAllocationData.h) or from INI text (LoadFromFile,
// the LoadFromINIFile of every class) and then only read.
//
// Every list owns its items. Lists of sortable items keep SortOrder
// ascending where stated ("re-sorted after every addition"); items of equal
// SortOrder keep no defined order.
//
// INI text of a questionnaire, section by section: [Main]; [Portfolio] with
// the list's methods, the grid and "HasRiskProfile"; [PortfolioModel{i}];
// [PortfolioModel{i}_Family] and [PortfolioModel{i}_Family{j}];
// [<base>_Fund] and [<base>_Fund{k}]; [Questions], [Question{i}] and
// [Question{i}_{k}]; [ReportData], [ReportHeader], [ReportFooter],
// [Footers], [Footer{i}]; [RiskProfile], [RiskProfile{i}] and
// [RiskProfileGrid{i}]. Texts that may hold line breaks or punctuation are
// stored through EncodeINIValue; numbers that cannot be read take their
// defaults, out-of-range method ordinals read as 0.
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/ObjectList.h"
#include "core/types/Set.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TCustomIniFile;
class TMemIniFile;

// Misuse of the model (an unknown scoring method, copying a list onto itself).
PELX_DECLARE_EXCEPTION(EAssetAllocError, EPELXException)
// A questionnaire's INI text that cannot have been written by the model
// (a list's count beyond the sections of the text).
PELX_DECLARE_EXCEPTION(EAAQuestionnaireDamaged, EAssetAllocError)

enum TAAPortfolioType : int
{
    aapmtNormal = 0,       // funds directly under each portfolio
    aapmtFamilyFunds = 1   // funds grouped in fund families
};

enum TAAScoringMethod : int
{
    aasmStandard = 0,
    aasmTwoSeparateValues = 1,
    aasmLowestOfTwo = 2
};

// The level whose mean and standard deviation are shown.
enum TAAStatisticsMethod : int
{
    aasmNone = 0,
    aasmPortfolio = 1,
    aasmFamilyFund = 2,
    aasmFund = 3
};

enum TAAHeaderDisplayOption : int
{
    aahdoInLine = 0,
    aahdoSeparatePage = 1
};

enum TAssetAllocPartLoaded : int
{
    aapQanA = 0,      // questions and answers
    aaProfiles = 1,   // model portfolios
    aapReportData = 2,
    aapRiskProfile = 3
};
// The empty set stands for all four parts.
using TAssetAllocPartsLoaded = TSet<TAssetAllocPartLoaded, 4>;

enum TAAPortfolioScoreModel : int
{
    aapsmTraditional = 0,   // select by the portfolios' score ranges
    aapsmGrid = 1           // select by the score grid
};

enum TAAFamilyFundType : int
{
    aafftNone = 0,
    aafftDefault = 1,   // the family shown by default
    aafftRecommended = 2
};

// Display names for a window; "" for a value outside the enumeration.
QString AAScoringMethodName(int aMethod);
QString AAStatisticsMethodName(int aMethod);
QString AAHeaderDisplayOptionName(int aOption);

// The graphic class names an image may be stored as ("TBitmap",
// "TJPEGImage", "TMetafile"), compared without regard to case.
const QStringList& AAGraphicClasses();
bool IsAAGraphicClass(const QString& aClassName);

// A picture as the model keeps it: the graphic's class name and its bytes
// in the graphic's own stream form. Drawing it is the window's business.
class TAAPicture
{
public:
    bool IsEmpty() const { return FClassName.isEmpty(); }
    // "" when the picture is empty.
    const QString& ClassName() const { return FClassName; }
    const QByteArray& Data() const { return FData; }
    void SetGraphic(const QString& aClassName, const QByteArray& aData);
    void Clear();
    void Assign(const TAAPicture& aSource) { *this = aSource; }

private:
    QString FClassName;
    QByteArray FData;
};

// The base of every sortable model item.
class TAASortable
{
public:
    virtual ~TAASortable() = default;
    int SortOrder() const { return FSortOrder; }
    void SetSortOrder(int aValue) { FSortOrder = aValue; }

private:
    int FSortOrder = 0;
};

template <class T>
class TASSortableList : public TObjectList<T>
{
public:
    // Ascending by SortOrder.
    void SortList()
    {
        this->Sort([](const T& a, const T& b) { return a.SortOrder() < b.SortOrder(); });
    }
};

class TAAPortfolios;
class TAARiskProfiles;

// --------------------------------------------------------------- answers

class TAAAnswer : public TAASortable
{
public:
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& aValue) { FText = aValue; }
    double Value1() const { return FValue1; }
    void SetValue1(double aValue) { FValue1 = aValue; }
    double Value2() const { return FValue2; }
    void SetValue2(double aValue) { FValue2 = aValue; }

    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const;

private:
    int FID = 0;
    QString FText;
    double FValue1 = 0.0;
    double FValue2 = 0.0;
};

class TAAAnswers : public TASSortableList<TAAAnswer>
{
public:
    using TObjectList<TAAAnswer>::Add;
    TAAAnswer* Add();
    TAAAnswer* Add(int aID, const QString& aText, double aValue1, double aValue2, int aSortOrder);
    // Takes the answer; returns its index after the re-sort.
    int Add(std::unique_ptr<TAAAnswer> aAnswer);
    TAAAnswer* GetByID(int aID) const;
    // The largest Value1 (Value2), never below 0.
    double MaxScore1() const;
    double MaxScore2() const;
    // aBase is the question's section; answer k lives in [aBase_k].
    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const;
};

// ------------------------------------------------------------- questions

class TAAQuestion : public TAASortable
{
public:
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& aValue) { FNumber = aValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& aValue) { FText = aValue; }
    TAAAnswers& Answers() { return FAnswers; }
    const TAAAnswers& Answers() const { return FAnswers; }
    bool HasImage() const { return FHasImage; }
    void SetHasImage(bool aValue) { FHasImage = aValue; }
    TAAPicture& Picture() { return FPicture; }
    const TAAPicture& Picture() const { return FPicture; }
    // The picture's graphic class, "" when it is empty.
    QString ImageClassName() const { return FPicture.ClassName(); }
    int ImageMaxHeight() const { return FImageMaxHeight; }
    void SetImageMaxHeight(int aValue) { FImageMaxHeight = aValue; }
    double PrintHeight() const { return FPrintHeight; }
    void SetPrintHeight(double aValue) { FPrintHeight = aValue; }
    const QString& Header() const { return FHeader; }
    void SetHeader(const QString& aValue) { FHeader = aValue; }
    const QString& HeaderText() const { return FHeaderText; }
    void SetHeaderText(const QString& aValue) { FHeaderText = aValue; }

    void LoadFromINIFile(const TCustomIniFile& aINI, int aIndex);
    void SaveToINIFile(TCustomIniFile& aINI, int aIndex) const;

private:
    int FID = 0;
    QString FNumber;
    QString FText;
    TAAAnswers FAnswers;
    bool FHasImage = false;
    TAAPicture FPicture;
    int FImageMaxHeight = 0;
    double FPrintHeight = 0.0;
    QString FHeader;
    QString FHeaderText;
};

class TAAQuestions : public TASSortableList<TAAQuestion>
{
public:
    using TObjectList<TAAQuestion>::Add;
    TAAQuestion* Add();
    TAAQuestion* Add(int aID, const QString& aNumber, const QString& aText, int aSortOrder);
    int Add(std::unique_ptr<TAAQuestion> aQuestion);
    TAAQuestion* GetByID(int aID) const;
    int TotalAnswerCount() const;
    // The answers of all questions as one sequence from 0; both null when
    // aIndex is outside it.
    void GetAnswerByIdx(int aIndex, TAAQuestion*& aQuestion, TAAAnswer*& aAnswer) const;
    // Scores lines "questionID=answerID": unknown questions and lines
    // without "=" are skipped, an answer part that is negative or no number
    // ends the scoring there.
    void GetScore(const QStringList& aLines, double& aScore1, double& aScore2) const;
    void MaxScore(double& aMax1, double& aMax2) const;

    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI) const;
};

// ------------------------------------------------------------ report data

class TAAFootnote : public TAASortable
{
public:
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& aValue) { FNumber = aValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& aValue) { FText = aValue; }

    void LoadFromINIFile(const TCustomIniFile& aINI, int aIndex);
    void SaveToINIFile(TCustomIniFile& aINI, int aIndex) const;

private:
    int FID = 0;
    QString FNumber;
    QString FText;
};

class TAAFootnotes : public TASSortableList<TAAFootnote>
{
public:
    using TObjectList<TAAFootnote>::Add;
    TAAFootnote* Add();
    TAAFootnote* Add(int aID, int aSortOrder, const QString& aNumber, const QString& aText);
    int Add(std::unique_ptr<TAAFootnote> aFootnote);
    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI) const;
};

class TAAReportData
{
public:
    QStringList& Header() { return FHeader; }
    const QStringList& Header() const { return FHeader; }
    QStringList& BeforeFooter() { return FBeforeFooter; }
    const QStringList& BeforeFooter() const { return FBeforeFooter; }
    QStringList& AfterFooter() { return FAfterFooter; }
    const QStringList& AfterFooter() const { return FAfterFooter; }
    QStringList& PortfolioHeader() { return FPortfolioHeader; }
    const QStringList& PortfolioHeader() const { return FPortfolioHeader; }
    QStringList& PortfolioFooter() { return FPortfolioFooter; }
    const QStringList& PortfolioFooter() const { return FPortfolioFooter; }
    TAAPicture& HeaderPic() { return FHeaderPic; }
    const TAAPicture& HeaderPic() const { return FHeaderPic; }
    TAAPicture& FooterPic() { return FFooterPic; }
    const TAAPicture& FooterPic() const { return FFooterPic; }
    TAAFootnotes& Footers() { return FFooters; }
    const TAAFootnotes& Footers() const { return FFooters; }
    // Stored as read (an ordinal outside the enumeration included).
    TAAHeaderDisplayOption HeaderDisplayOption() const { return FHeaderDisplayOption; }
    void SetHeaderDisplayOption(TAAHeaderDisplayOption aValue) { FHeaderDisplayOption = aValue; }
    bool HeaderReportQsStartOnNextPage() const { return FHeaderReportQsStartOnNextPage; }
    void SetHeaderReportQsStartOnNextPage(bool aValue) { FHeaderReportQsStartOnNextPage = aValue; }
    // The header text holds more than blanks and control characters.
    bool HasHeader() const;

    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI) const;

private:
    QStringList FHeader, FBeforeFooter, FAfterFooter, FPortfolioHeader, FPortfolioFooter;
    TAAPicture FHeaderPic, FFooterPic;
    TAAFootnotes FFooters;
    TAAHeaderDisplayOption FHeaderDisplayOption = aahdoInLine;
    bool FHeaderReportQsStartOnNextPage = false;
};

// ------------------------------------------------------------ funds

class TAAFund : public TAASortable
{
public:
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    // The fund's share of its portfolio or family.
    double Weight() const { return FWeight; }
    void SetWeight(double aValue) { FWeight = aValue; }
    QStringList& Notes() { return FNotes; }
    const QStringList& Notes() const { return FNotes; }
    double Mean() const { return FMean; }
    void SetMean(double aValue) { FMean = aValue; }
    double StdDev() const { return FStdDev; }
    void SetStdDev(double aValue) { FStdDev = aValue; }
    // A drawing colour a window may set; not stored.
    unsigned Color() const { return FColor; }
    void SetColor(unsigned aValue) { FColor = aValue; }

    // Every field but SortOrder.
    void Assign(const TAAFund& aSource);
    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const;

private:
    int FID = 0;
    QString FName;
    double FWeight = 0.0;
    QStringList FNotes;
    double FMean = 0.0;
    double FStdDev = 0.0;
    unsigned FColor = 0;
};

class TAAFunds : public TASSortableList<TAAFund>
{
public:
    using TObjectList<TAAFund>::Add;
    TAAFund* Add();
    TAAFund* Add(int aID, const QString& aName, double aWeight, const QStringList& aNotes, double aMean,
                 double aStdDev);
    int Add(std::unique_ptr<TAAFund> aFund);
    double TotalWeight() const;
    void Assign(const TAAFunds& aSource);
    // The funds of base B live in [B_Fund] and [B_Fund{k}].
    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const;
};

class TAAFamilyFund : public TAASortable
{
public:
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    QStringList& Notes() { return FNotes; }
    const QStringList& Notes() const { return FNotes; }
    double Mean() const { return FMean; }
    void SetMean(double aValue) { FMean = aValue; }
    double StdDev() const { return FStdDev; }
    void SetStdDev(double aValue) { FStdDev = aValue; }
    TAAFunds& Funds() { return FFunds; }
    const TAAFunds& Funds() const { return FFunds; }
    TAAFamilyFundType FamilyFundType() const { return FType; }
    void SetFamilyFundType(TAAFamilyFundType aValue) { FType = aValue; }
    bool IsDefault() const { return FType == aafftDefault; }

    void Assign(const TAAFamilyFund& aSource);
    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const;

private:
    int FID = 0;
    QString FName;
    QStringList FNotes;
    double FMean = 0.0;
    double FStdDev = 0.0;
    TAAFunds FFunds;
    TAAFamilyFundType FType = aafftNone;
};

class TAAFamilyFunds : public TASSortableList<TAAFamilyFund>
{
public:
    using TObjectList<TAAFamilyFund>::Add;
    TAAFamilyFund* Add();
    TAAFamilyFund* Add(int aID, const QString& aName, const QStringList& aNotes, double aMean, double aStdDev,
                       int aSortOrder, TAAFamilyFundType aType);
    int Add(std::unique_ptr<TAAFamilyFund> aFamily);
    TAAFamilyFund* GetByID(int aID) const;
    TAAFamilyFund* GetByType(TAAFamilyFundType aType) const;
    TAAFamilyFund* DefaultFamily() const { return GetByType(aafftDefault); }
    int TotalFundCount() const;
    // Ascending by name, letter case ignored.
    void SortByName();
    void SortByOrder() { SortList(); }
    void Assign(const TAAFamilyFunds& aSource);
    // The families of base B live in [B_Family] and [B_Family{j}].
    void LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase);
    void SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const;
};

// ------------------------------------------------------------ portfolios

class TAAPortfolio : public TAASortable
{
public:
    TAAPortfolio();

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& aValue) { FDescription = aValue; }
    QStringList& Notes() { return FNotes; }
    const QStringList& Notes() const { return FNotes; }
    TAAPortfolioType PortfolioMethod() const { return FPortfolioMethod; }
    void SetPortfolioMethod(TAAPortfolioType aValue) { FPortfolioMethod = aValue; }
    TAAScoringMethod ScoringMethod() const { return FScoringMethod; }
    void SetScoringMethod(TAAScoringMethod aValue) { FScoringMethod = aValue; }
    double Low1() const { return FLow1; }
    void SetLow1(double aValue) { FLow1 = aValue; }
    double High1() const { return FHigh1; }
    void SetHigh1(double aValue) { FHigh1 = aValue; }
    double Low2() const { return FLow2; }
    void SetLow2(double aValue) { FLow2 = aValue; }
    double High2() const { return FHigh2; }
    void SetHigh2(double aValue) { FHigh2 = aValue; }
    double Mean() const { return FMean; }
    void SetMean(double aValue) { FMean = aValue; }
    double StdDev() const { return FStdDev; }
    void SetStdDev(double aValue) { FStdDev = aValue; }
    // Annual rate of return in percent; setting it sets the daily factors.
    double ROR() const { return FROR; }
    void SetROR(double aValue);
    // (1 + ROR/100)^(1/365) and ^(1/366).
    double DailyROR365() const { return FDailyROR365; }
    double DailyROR366() const { return FDailyROR366; }
    TAAFamilyFunds& Families() { return FFamilies; }
    const TAAFamilyFunds& Families() const { return FFamilies; }
    TAAFunds& Funds() { return FFunds; }
    const TAAFunds& Funds() const { return FFunds; }

    // By the portfolio's own scoring method; raises EAssetAllocError
    // "scoring method not implemented" for a value outside the three.
    bool ScoreInRange(double aScore1, double aScore2) const;
    QString FormattedScoreRange(const QString& aPrefix1, const QString& aPrefix2) const;
    // Every field, families, funds and notes, but SortOrder.
    void Assign(const TAAPortfolio& aSource);
    void LoadFromINIFile(const TCustomIniFile& aINI, int aIndex);
    void SaveToINIFile(TCustomIniFile& aINI, int aIndex) const;

private:
    int FID = 0;
    QString FName;
    QString FDescription;
    QStringList FNotes;
    TAAPortfolioType FPortfolioMethod = aapmtNormal;
    TAAScoringMethod FScoringMethod = aasmStandard;
    double FLow1 = 0.0, FHigh1 = 0.0, FLow2 = 0.0, FHigh2 = 0.0;
    double FMean = 0.0, FStdDev = 0.0, FROR = 0.0;
    double FDailyROR365 = 1.0, FDailyROR366 = 1.0;
    TAAFamilyFunds FFamilies;
    TAAFunds FFunds;
};

// A second-score bucket: its upper bound and description.
class TSecondScoreItem
{
public:
    double Value() const { return FValue; }
    void SetValue(double aValue) { FValue = aValue; }
    const QString& Descrip() const { return FDescrip; }
    void SetDescrip(const QString& aValue) { FDescrip = aValue; }

private:
    double FValue = 0.0;
    QString FDescrip;
};

class TSecondScoreItems : public TObjectList<TSecondScoreItem>
{
public:
    using TObjectList<TSecondScoreItem>::Add;
    TSecondScoreItem* Add();
    TSecondScoreItem* Add(double aValue);
    // The bucket of aScore (see TPortfolioGridData), -1 for none.
    int GetScoreIndex(double aScore) const;
    void Assign(const TSecondScoreItems& aSource);
    // The bounds trimmed to 4 decimals, joined by ",".
    QString CommaText() const;
    // One item per element, descriptions empty; an element that is no
    // number raises EConvertError, the items before it stay.
    void SetCommaText(const QString& aValue);
};

using TScoreTableArray = std::vector<std::vector<int>>;

// The bucket of a score in a list of upper bounds: the lower edge starts at
// 0; the first bound with edge <= score <= bound names the bucket, else the
// bound becomes the next edge. Below 0 or above the last bound: -1.
int AAScoreBucket(const std::vector<double>& aBounds, double aScore);

class TPortfolioGridData
{
public:
    TPortfolioGridData();

    TDoubleList& Score1List() { return FScore1List; }
    const TDoubleList& Score1List() const { return FScore1List; }
    TSecondScoreItems& Score2List() { return FScore2List; }
    const TSecondScoreItems& Score2List() const { return FScore2List; }
    TScoreTableArray& ScoreTable() { return FScoreTable; }
    const TScoreTableArray& ScoreTable() const { return FScoreTable; }
    bool UseDescripInSecondScore() const { return FUseDescripInSecondScore; }
    void SetUseDescripInSecondScore(bool aValue) { FUseDescripInSecondScore = aValue; }

    // Score1List count rows by Score2List count columns, every cell -1.
    void UpdateScoreGrid();
    // -1 when either score is in no bucket or the cell is outside the table.
    int GetPortfolioIDFromGrid(double aScore1, double aScore2) const;
    QString SecondScoreDescrip(double aScore2) const;
    void Assign(const TPortfolioGridData& aSource);
    // Keys of [Portfolio].
    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI) const;

private:
    TDoubleList FScore1List;
    TSecondScoreItems FScore2List;
    TScoreTableArray FScoreTable;
    bool FUseDescripInSecondScore = false;
};

class TAAPortfolios : public TASSortableList<TAAPortfolio>
{
public:
    TAAPortfolios(TAAPortfolioType aModelType, TAAStatisticsMethod aStatsMethod, TAAScoringMethod aScoringMethod);

    TAAPortfolioType ModelType() const { return FModelType; }
    void SetModelType(TAAPortfolioType aValue) { FModelType = aValue; }
    TAAScoringMethod ScoringMethod() const { return FScoringMethod; }
    void SetScoringMethod(TAAScoringMethod aValue) { FScoringMethod = aValue; }
    TAAStatisticsMethod StatsMethod() const { return FStatsMethod; }
    void SetStatsMethod(TAAStatisticsMethod aValue) { FStatsMethod = aValue; }
    TAAPortfolioScoreModel ScoreModel() const { return FScoreModel; }
    void SetScoreModel(TAAPortfolioScoreModel aValue) { FScoreModel = aValue; }
    bool UseDescrpAsPortName() const { return FUseDescrpAsPortName; }
    void SetUseDescrpAsPortName(bool aValue) { FUseDescrpAsPortName = aValue; }
    bool UseCustomSortOrder() const { return FUseCustomSortOrder; }
    void SetUseCustomSortOrder(bool aValue) { FUseCustomSortOrder = aValue; }
    TPortfolioGridData& GridData() { return FGridData; }
    const TPortfolioGridData& GridData() const { return FGridData; }

    using TObjectList<TAAPortfolio>::Add;
    // A blank portfolio (normal method, standard scoring, all 0).
    TAAPortfolio* Add();
    // A portfolio with the list's model type and scoring method.
    TAAPortfolio* Add(int aID, const QString& aName, const QString& aDescription, double aLow1, double aHigh1,
                      double aLow2, double aHigh2, double aMean, double aStdDev, double aROR, int aSortOrder);
    int Add(std::unique_ptr<TAAPortfolio> aPortfolio);

    TAAPortfolio* GetByID(int aID) const;
    bool GetIDExists(int aID) const { return GetByID(aID) != nullptr; }
    TAAFamilyFund* GetFamilyByID(int aFamilyID) const;
    // Appends (references) every portfolio whose ScoreInRange holds.
    void GetInRange(std::vector<TAAPortfolio*>& aTarget, double aScore1, double aScore2) const;

    // Whether the items a user picks are fund families (family model with
    // family or fund statistics) rather than portfolios.
    bool FamilySelection() const;
    bool ValidPortfolioID(int aID) const;
    int DefaultID() const;
    int TotalFundCount() const;

    void GetFamilyByIdx(int aIndex, TAAPortfolio*& aPortfolio, TAAFamilyFund*& aFamily) const;
    void GetFamilyFundByIdx(int aIndex, TAAPortfolio*& aPortfolio, TAAFamilyFund*& aFamily, TAAFund*& aFund) const;
    void GetPortfolioFundByIdx(int aIndex, int& aPortfolioIdx, TAAFund*& aFund) const;
    int GetFamilyIdx(const TAAFamilyFund* aFamily) const;
    int GetFundIdx(const TAAFund* aFund) const;

    // Deep copy; raises EAssetAllocError "unable to assign TAAPortfolios to
    // self" when aSource is this list.
    void Assign(const TAAPortfolios& aSource);
    // The two basic keys of [Portfolio] only.
    void LoadBasicData(const TCustomIniFile& aINI);
    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI) const;

private:
    TAAPortfolioType FModelType;
    TAAScoringMethod FScoringMethod;
    TAAStatisticsMethod FStatsMethod;
    TAAPortfolioScoreModel FScoreModel = aapsmTraditional;
    bool FUseDescrpAsPortName = false;
    bool FUseCustomSortOrder = false;
    TPortfolioGridData FGridData;
};

// ------------------------------------------------------------ risk profiles

class TAARiskPorfolioYearsOutPortfolio
{
public:
    TAARiskPorfolioYearsOutPortfolio(int aYearsOut, TAAPortfolio* aPortfolio)
        : FYearsOut(aYearsOut), FPortfolio(aPortfolio)
    {}
    int YearsOut() const { return FYearsOut; }
    void SetYearsOut(int aValue) { FYearsOut = aValue; }
    // Not owned.
    TAAPortfolio* Portfolio() const { return FPortfolio; }
    void SetPortfolio(TAAPortfolio* aValue) { FPortfolio = aValue; }

private:
    int FYearsOut = 0;
    TAAPortfolio* FPortfolio = nullptr;
};

class TAASRiskProfileYearsOutPortfolios : public TObjectList<TAARiskPorfolioYearsOutPortfolio>
{
public:
    using TObjectList<TAARiskPorfolioYearsOutPortfolio>::Add;
    TAARiskPorfolioYearsOutPortfolio* Add(int aYearsOut, TAAPortfolio* aPortfolio);
    TAAPortfolio* GetByYearsOut(int aYears) const;
    QString GetPreRetireRORDescrip(double aYearsToRetire) const;
    QString GetRetireRORDesrip(double aYearsToRetire) const;
};

class TAARiskProfile : public TAASortable
{
public:
    // aPortfolios is shared, not owned; it may be null.
    TAARiskProfile(TAAPortfolios* aPortfolios, int aID, const QString& aName, bool aDefault);
    ~TAARiskProfile() override;

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    bool DefaultProfile() const { return FDefaultProfile; }
    void SetDefaultProfile(bool aValue) { FDefaultProfile = aValue; }
    TAASRiskProfileYearsOutPortfolios& Profiles() { return FProfiles; }
    const TAASRiskProfileYearsOutPortfolios& Profiles() const { return FProfiles; }
    TAAPortfolios* Portfolios() const { return FPortfolios; }
    bool OwnsPortfolios() const { return FOwnedPortfolios != nullptr; }

    // "N/A" with no entries.
    QString PreRetireRORDescrip(double aYearsToRetire) const;
    QString RetireRORDescrip(double aYearsToRetire) const;
    // Copies ID, name, default and the entries; a target without a
    // portfolio list makes and owns one. A target sharing its
    // questionnaire's list is refused (EAssetAllocError): the copy would
    // replace the questionnaire's portfolios.
    void Assign(const TAARiskProfile& aSource);
    void Clear();

    void LoadFromINIFile(const TCustomIniFile& aINI, const TIntegerList& aYearsOut, int aIndex);
    void SaveToINIFile(TCustomIniFile& aINI, const TIntegerList& aYearsOut, int aIndex) const;

private:
    int FID = 0;
    QString FName;
    bool FDefaultProfile = false;
    TAASRiskProfileYearsOutPortfolios FProfiles;
    TAAPortfolios* FPortfolios = nullptr;
    std::unique_ptr<TAAPortfolios> FOwnedPortfolios;
};

// A name with its ID, an entry of GetRiskProfiles' output.
struct TAANameID
{
    QString Name;
    int ID = 0;
};
using TAANameIDList = std::vector<TAANameID>;

class TAARiskProfiles : public TASSortableList<TAARiskProfile>
{
public:
    explicit TAARiskProfiles(TAAPortfolios* aPortfolios);

    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    TIntegerList& YearsOut() { return FYearsOut; }
    const TIntegerList& YearsOut() const { return FYearsOut; }
    TAAPortfolios* Portfolios() const { return FPortfolios; }
    int DefaultID() const;

    using TObjectList<TAARiskProfile>::Add;
    TAARiskProfile* Add(int aID, const QString& aName, int aSortOrder, bool aDefault);
    int Add(std::unique_ptr<TAARiskProfile> aProfile);
    TAARiskProfile* GetByID(int aID) const;
    bool GetIDExists(int aID) const { return GetByID(aID) != nullptr; }
    // The profiles that fit a first score at aYearsToRetire (the second
    // score takes no part); appended to aOutput without duplicates.
    void GetRiskProfiles(TAANameIDList& aOutput, double aYearsToRetire, double aScore1, double aScore2) const;

    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI);

private:
    bool FActive = false;
    TIntegerList FYearsOut;
    TAAPortfolios* FPortfolios;
};

// ------------------------------------------------------------ questionnaire

class TAAQuestionnaire
{
public:
    TAAQuestionnaire(int aID, const QString& aName, TAAPortfolioType aPortfolioMethod, TAAStatisticsMethod aStatsMethod,
                     TAAScoringMethod aScoringMethod, const QString& aScore1Prefix, const QString& aScore2Prefix,
                     bool aHasQuestionnaire);
    ~TAAQuestionnaire();
    TAAQuestionnaire(const TAAQuestionnaire&) = delete;
    TAAQuestionnaire& operator=(const TAAQuestionnaire&) = delete;

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TAAPortfolioType PortfolioMethod() const { return FPortfolioMethod; }
    void SetPortfolioMethod(TAAPortfolioType aValue) { FPortfolioMethod = aValue; }
    TAAStatisticsMethod StatsMethod() const { return FStatsMethod; }
    void SetStatsMethod(TAAStatisticsMethod aValue) { FStatsMethod = aValue; }
    TAAScoringMethod ScoringMethod() const { return FScoringMethod; }
    void SetScoringMethod(TAAScoringMethod aValue) { FScoringMethod = aValue; }
    const QString& Score1Prefix() const { return FScore1Prefix; }
    void SetScore1Prefix(const QString& aValue) { FScore1Prefix = aValue; }
    const QString& Score2Prefix() const { return FScore2Prefix; }
    void SetScore2Prefix(const QString& aValue) { FScore2Prefix = aValue; }
    bool HasQuestionnaire() const { return FHasQuestionnaire; }
    void SetHasQuestionnaire(bool aValue) { FHasQuestionnaire = aValue; }
    TAssetAllocPartsLoaded PartsLoaded() const { return FPartsLoaded; }
    void SetPartsLoaded(TAssetAllocPartsLoaded aValue) { FPartsLoaded = aValue; }
    bool FullyLoaded() const;

    TAAPortfolios& Models() { return *FModels; }
    const TAAPortfolios& Models() const { return *FModels; }
    TAAQuestions& Questions() { return *FQuestions; }
    const TAAQuestions& Questions() const { return *FQuestions; }
    TAAReportData& ReportData() { return *FReportData; }
    const TAAReportData& ReportData() const { return *FReportData; }
    TAARiskProfiles& RiskProfiles() { return *FRiskProfiles; }
    const TAARiskProfiles& RiskProfiles() const { return *FRiskProfiles; }

    QString FormattedScore(double aScore1, double aScore2) const;
    // Appends the IDs of the portfolios whose ranges hold the scores, by the
    // questionnaire's scoring method.
    void GetIDsInRange(TIntegerList& aList, double aScore1, double aScore2) const;

    // [Main] of the text.
    void LoadMainFromINIFile(const TCustomIniFile& aINI);
    void SaveMainToINIFile(TCustomIniFile& aINI) const;
    // The whole questionnaire: Main, portfolios, questions, report data,
    // risk profiles.
    void LoadFromINIFile(const TCustomIniFile& aINI);
    void SaveToINIFile(TCustomIniFile& aINI);
    // A missing file reads as an empty text. Saving writes over what the
    // file holds (sections it does not write stay); file errors raise.
    void LoadFromFile(const QString& aFileName);
    void SaveToFile(const QString& aFileName);

private:
    int FID;
    QString FName;
    TAAPortfolioType FPortfolioMethod;
    TAAStatisticsMethod FStatsMethod;
    TAAScoringMethod FScoringMethod;
    QString FScore1Prefix;
    QString FScore2Prefix;
    bool FHasQuestionnaire;
    TAssetAllocPartsLoaded FPartsLoaded;
    std::unique_ptr<TAAPortfolios> FModels;
    std::unique_ptr<TAAQuestions> FQuestions;
    std::unique_ptr<TAAReportData> FReportData;
    std::unique_ptr<TAARiskProfiles> FRiskProfiles;
};

class TAAQuestionnaires : public TObjectList<TAAQuestionnaire>
{
public:
    using TObjectList<TAAQuestionnaire>::Add;
    TAAQuestionnaire* Add();
    TAAQuestionnaire* Add(int aID, const QString& aName, TAAPortfolioType aPortfolioMethod,
                          TAAStatisticsMethod aStatsMethod, TAAScoringMethod aScoringMethod,
                          const QString& aScore1Prefix, const QString& aScore2Prefix, bool aHasQuestionnaire);
    int Add(std::unique_ptr<TAAQuestionnaire> aQuestionnaire);
    TAAQuestionnaire* GetByID(int aID) const;
    bool GetIDExists(int aID) const { return GetByID(aID) != nullptr; }
    void DeleteByID(int aID);
    // Null for an empty list.
    TAAQuestionnaire* First() const { return IsEmpty() ? nullptr : TObjectList<TAAQuestionnaire>::First(); }
    static void GetIDAndNameFromINIFile(const QString& aFileName, int& aID, QString& aName);
};

// Text of a string list stored as one value: the lines joined by CR LF.
QString AAJoinLines(const QStringList& aLines);
QStringList AASplitLines(const QString& aText);

// The "Count" of a questionnaire list kept in aSection, each item in a
// section of its own (portfolios, families, funds, questions, answers,
// footnotes, risk profiles); 0 when missing or negative. A count beyond the
// sections of the text raises EAAQuestionnaireDamaged naming the section
// and both numbers, before a single item is read.
int ReadAAListCount(const TCustomIniFile& aINI, const QString& aSection);
