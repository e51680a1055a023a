/*
 * Holds asset allocation questionnaires in memory, loads and saves them as INI text, and turns a
 * client's answers into scores and matching portfolios. A questionnaire owns its portfolios,
 * questions, report data and risk profiles, and passes loading and saving on to them in a fixed
 * order, since the risk profiles look up portfolios already loaded. The lists of answers,
 * questions and footnotes share one pattern: a checked count, one numbered section per item, then
 * a sort. Lists own their items and hand out plain pointers. Scoring sums the chosen answers in
 * the questions, and the questionnaire then compares the totals with the portfolios' score bands.
 */
#include "federal/assetalloc/AssetAllocateClass.h"

#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <algorithm>

namespace {

const QString MainSection = QStringLiteral("Main");

// An ordinal read from the text; outside 0..aHigh it reads as 0.
template <class E>
E ReadBoundedOrdinal(const TCustomIniFile& aINI, const QString& aSection, const QString& aKey, E aDefault, int aHigh)
{
    const int value = aINI.ReadInteger(aSection, aKey, static_cast<int>(aDefault));
    // Keeps a damaged number from being cast to an ordinal the enum lacks. With aHigh 3, both 4
    // and -1 become 0. aDefault goes through the same test.
    return static_cast<E>(value >= 0 && value <= aHigh ? value : 0);
}

// Pairs with WriteEncoded. A key must use both or neither, or its text may come back changed.
QString ReadEncoded(const TCustomIniFile& aINI, const QString& aSection, const QString& aKey)
{
    return DecodeINIValue(aINI.ReadString(aSection, aKey, QString()));
}

void WriteEncoded(TCustomIniFile& aINI, const QString& aSection, const QString& aKey, const QString& aValue)
{
    aINI.WriteString(aSection, aKey, EncodeINIValue(aValue));
}

// A picture stored as "ImageClass" and "Image" of a section: read only when
// both keys exist and the class is one of the image classes.
void ReadPicture(const TCustomIniFile& aINI, const QString& aSection, TAAPicture& aPicture)
{
    // Returning early leaves aPicture as it was, so a caller that reloads must clear it first, as
    // TAAReportData does.
    if (!aINI.ValueExists(aSection, QStringLiteral("ImageClass")) ||
        !aINI.ValueExists(aSection, QStringLiteral("Image")))
        return;
    const QString className = aINI.ReadString(aSection, QStringLiteral("ImageClass"), QString());
    if (!IsAAGraphicClass(className))
        return;
    aPicture.SetGraphic(className, aINI.ReadBinary(aSection, QStringLiteral("Image")));
}

void WritePicture(TCustomIniFile& aINI, const QString& aSection, const TAAPicture& aPicture)
{
    // Nothing is written for an empty picture; ReadPicture takes absent keys to mean that there is
    // none.
    if (aPicture.IsEmpty())
        return;
    aINI.WriteString(aSection, QStringLiteral("ImageClass"), aPicture.ClassName());
    aINI.WriteBinary(aSection, QStringLiteral("Image"), aPicture.Data());
}

QString LabelledScore(const QString& aPrefix, double aScore)
{
    // Trimming drops the blank that an empty prefix would leave in front of the number.
    return (aPrefix + QLatin1Char(' ') + FormatTrimmedValue(aScore, 4)).trimmed();
}

// Trims blanks and control characters, as the header test wants.
bool HasVisibleText(const QStringList& aLines)
{
    for (const QString& line : aLines)
        for (QChar c : line)
            if (c.unicode() > 32)
                return true;
    return false;
}

}   // namespace

// ---------------------------------------------------------------- helpers

QString AAScoringMethodName(int aMethod)
{
    // Indexed by the ordinal of the scoring method, so the order here must follow the enum and the
    // bound below must follow the array. Other ordinals give an empty name.
    static const char* const names[] = {"Standard", "Two Separate Scores", "Lower of Two Scores"};
    return aMethod >= 0 && aMethod < 3 ? QLatin1String(names[aMethod]) : QString();
}

QString AAStatisticsMethodName(int aMethod)
{
    // The bound 4 must grow with this array, and so must the upper ordinal that
    // LoadMainFromINIFile accepts for StatsMethod.
    static const char* const names[] = {"None", "Portfolio", "Family Fund", "Fund"};
    return aMethod >= 0 && aMethod < 4 ? QLatin1String(names[aMethod]) : QString();
}

QString AAHeaderDisplayOptionName(int aOption)
{
    static const char* const names[] = {"In Line", "Separate Page"};
    return aOption >= 0 && aOption < 2 ? QLatin1String(names[aOption]) : QString();
}

const QStringList& AAGraphicClasses()
{
    // Built once, on the first call, so the returned reference stays valid while the program runs.
    static const QStringList classes = {QStringLiteral("TBitmap"), QStringLiteral("TJPEGImage"),
                                        QStringLiteral("TMetafile")};
    return classes;
}

bool IsAAGraphicClass(const QString& aClassName)
{
    // Upper and lower case are treated alike, but callers store the name as it was spelled in the
    // text.
    return AAGraphicClasses().contains(aClassName, Qt::CaseInsensitive);
}

QString AAJoinLines(const QStringList& aLines)
{
    // Breaks go between lines and not after the last, so three lines give two breaks.
    return aLines.join(QLatin1String("\r\n"));
}

QStringList AASplitLines(const QString& aText)
{
    return SplitTextLines(aText);
}

// Gives the loop bound for the counted lists. The loaders create one item per number without
// testing that its section exists, so an inflated count would fill the list with blank items; this
// check stops that. An absent, zero or negative count means an empty list.
int ReadAAListCount(const TCustomIniFile& aINI, const QString& aSection)
{
    const int count = aINI.ReadInteger(aSection, QStringLiteral("Count"), 0);
    if (count <= 0)
        return 0;
    const int capacity = CountedListCapacity(aINI, aSection, ciSections);
    // This is an upper limit taken from the text as a whole. A count within it may still name a
    // section that is absent, and that item then loads with default values.
    if (count > capacity)
        throw EAAQuestionnaireDamaged(
            QStringLiteral("The questionnaire is damaged: \"Count\" of [%1] is %2, but its text holds only %3 "
                           "sections. Load the questionnaire again from a sound copy.")
                .arg(aSection)
                .arg(count)
                .arg(capacity));
    return count;
}

void TAAPicture::SetGraphic(const QString& aClassName, const QByteArray& aData)
{
    // The class name is taken as given; the loaders test it with IsAAGraphicClass beforehand.
    FClassName = aClassName;
    FData = aData;
}

void TAAPicture::Clear()
{
    FClassName.clear();
    FData.clear();
}

// ---------------------------------------------------------------- answers

void TAAAnswer::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aSection)
{
    // Absent keys do not fail: numbers become 0 and the text is decoded from an empty string.
    FID = aINI.ReadInteger(aSection, QStringLiteral("ID"), 0);
    FText = ReadEncoded(aINI, aSection, QStringLiteral("Text"));
    FValue1 = aINI.ReadFloat(aSection, QStringLiteral("Value1"), 0.0);
    FValue2 = aINI.ReadFloat(aSection, QStringLiteral("Value2"), 0.0);
    SetSortOrder(aINI.ReadInteger(aSection, QStringLiteral("SortOrder"), 0));
}

void TAAAnswer::SaveToINIFile(TCustomIniFile& aINI, const QString& aSection) const
{
    aINI.WriteInteger(aSection, QStringLiteral("ID"), FID);
    WriteEncoded(aINI, aSection, QStringLiteral("Text"), FText);
    aINI.WriteFloat(aSection, QStringLiteral("Value1"), FValue1);
    aINI.WriteFloat(aSection, QStringLiteral("Value2"), FValue2);
    aINI.WriteInteger(aSection, QStringLiteral("SortOrder"), SortOrder());
}

TAAAnswer* TAAAnswers::Add()
{
    auto answer = std::make_unique<TAAAnswer>();
    // The plain pointer is taken before the move, which leaves the unique_ptr null. The list then
    // owns the answer.
    TAAAnswer* result = answer.get();
    Add(std::move(answer));
    return result;
}

TAAAnswer* TAAAnswers::Add(int aID, const QString& aText, double aValue1, double aValue2, int aSortOrder)
{
    auto answer = std::make_unique<TAAAnswer>();
    answer->SetID(aID);
    answer->SetText(aText);
    answer->SetValue1(aValue1);
    answer->SetValue2(aValue2);
    // Must be set before Add, because Add sorts the list as soon as the answer is in it.
    answer->SetSortOrder(aSortOrder);
    TAAAnswer* result = answer.get();
    Add(std::move(answer));
    return result;
}

// Inserts and sorts again, so the index returned is where the sort put the answer, not the end of
// the list. Indexes obtained earlier may no longer fit.
int TAAAnswers::Add(std::unique_ptr<TAAAnswer> aAnswer)
{
    // Kept for IndexOf, since aAnswer is empty once it has been moved.
    const TAAAnswer* item = aAnswer.get();
    TObjectList<TAAAnswer>::Add(std::move(aAnswer));
    SortList();
    return IndexOf(item);
}

// IDs are not checked for duplicates when answers are added; the first match in list order wins.
TAAAnswer* TAAAnswers::GetByID(int aID) const
{
    for (TAAAnswer* answer : *this)
        if (answer->ID() == aID)
            return answer;
    return nullptr;
}

double TAAAnswers::MaxScore1() const
{
    // Starting from 0 means that an empty list, or one with nothing but negative values, has a
    // maximum of 0. Values of -5 and -2 give 0, not -2.
    double result = 0.0;
    for (TAAAnswer* answer : *this)
        result = std::max(result, answer->Value1());
    return result;
}

double TAAAnswers::MaxScore2() const
{
    double result = 0.0;
    for (TAAAnswer* answer : *this)
        result = std::max(result, answer->Value2());
    return result;
}

// aBase is the question's own section. For "Question2" the count is read there, and the answers
// come from "Question2_0", "Question2_1" and so on.
void TAAAnswers::LoadFromINIFile(const TCustomIniFile& aINI, const QString& aBase)
{
    // Cleared before the count is checked, so a damaged count leaves the list empty and not with
    // its old answers.
    Clear();
    const int count = ReadAAListCount(aINI, aBase);
    for (int k = 0; k < count; ++k)
    {
        auto answer = std::make_unique<TAAAnswer>();
        answer->LoadFromINIFile(aINI, QStringLiteral("%1_%2").arg(aBase).arg(k));
        // Calls the base Add to skip the sort on each insert; one sort after the loop is enough.
        TObjectList<TAAAnswer>::Add(std::move(answer));
    }
    SortList();
}

void TAAAnswers::SaveToINIFile(TCustomIniFile& aINI, const QString& aBase) const
{
    aINI.WriteInteger(aBase, QStringLiteral("Count"), Count());
    // Sections are numbered by present position, not by ID, so the numbers can change from one
    // save to the next.
    for (int k = 0; k < Count(); ++k)
        Items(k)->SaveToINIFile(aINI, QStringLiteral("%1_%2").arg(aBase).arg(k));
}

// ---------------------------------------------------------------- questions

void TAAQuestion::LoadFromINIFile(const TCustomIniFile& aINI, int aIndex)
{
    const QString section = QStringLiteral("Question%1").arg(aIndex);
    FText = ReadEncoded(aINI, section, QStringLiteral("Text"));
    // Stored as plain text, unlike Text and the two header values around it. Saving does the same,
    // and the two must stay in step.
    FNumber = aINI.ReadString(section, QStringLiteral("Number"), QString());
    FID = aINI.ReadInteger(section, QStringLiteral("ID"), 0);
    FHasImage = aINI.ReadBool(section, QStringLiteral("HasImage"), false);
    // Cleared even when no image follows, so a reload does not keep the previous picture.
    FPicture.Clear();
    if (FHasImage)
    {
        const QString className = aINI.ReadString(section, QStringLiteral("ImageClass"), QString());
        // With an unknown class the picture stays empty while FHasImage stays true. PrintHeight is
        // not read then either and keeps its value.
        if (IsAAGraphicClass(className))
        {
            FPrintHeight = aINI.ReadFloat(section, QStringLiteral("PrintHeight"), 0.0);
            FPicture.SetGraphic(className, aINI.ReadBinary(section, QStringLiteral("Image")));
        }
    }
    // The present value serves as the default, so a text without this key leaves the height
    // unchanged.
    FImageMaxHeight = aINI.ReadInteger(section, QStringLiteral("MaxHeight"), FImageMaxHeight);
    FHeaderText = ReadEncoded(aINI, section, QStringLiteral("HeaderText"));
    FHeader = ReadEncoded(aINI, section, QStringLiteral("Header"));
    SetSortOrder(aINI.ReadInteger(section, QStringLiteral("SortOrder"), 0));
    // The answers share the question's section, so "Count" in it is the number of answers.
    FAnswers.LoadFromINIFile(aINI, section);
}

void TAAQuestion::SaveToINIFile(TCustomIniFile& aINI, int aIndex) const
{
    const QString section = QStringLiteral("Question%1").arg(aIndex);
    WriteEncoded(aINI, section, QStringLiteral("Text"), FText);
    aINI.WriteString(section, QStringLiteral("Number"), FNumber);
    aINI.WriteInteger(section, QStringLiteral("ID"), FID);
    aINI.WriteBool(section, QStringLiteral("HasImage"), FHasImage);
    // The flag is saved above in any case, but the picture keys need both the flag and real data.
    // A question flagged without a picture therefore loads again as just that.
    if (FHasImage && !FPicture.IsEmpty())
    {
        aINI.WriteFloat(section, QStringLiteral("PrintHeight"), FPrintHeight);
        aINI.WriteString(section, QStringLiteral("ImageClass"), FPicture.ClassName());
        aINI.WriteBinary(section, QStringLiteral("Image"), FPicture.Data());
    }
    aINI.WriteInteger(section, QStringLiteral("MaxHeight"), FImageMaxHeight);
    WriteEncoded(aINI, section, QStringLiteral("HeaderText"), FHeaderText);
    WriteEncoded(aINI, section, QStringLiteral("Header"), FHeader);
    aINI.WriteInteger(section, QStringLiteral("SortOrder"), SortOrder());
    FAnswers.SaveToINIFile(aINI, section);
}

TAAQuestion* TAAQuestions::Add()
{
    auto question = std::make_unique<TAAQuestion>();
    // Taken before the move; it stays usable after the sort, since sorting changes positions and
    // not the question objects.
    TAAQuestion* result = question.get();
    Add(std::move(question));
    return result;
}

TAAQuestion* TAAQuestions::Add(int aID, const QString& aNumber, const QString& aText, int aSortOrder)
{
    auto question = std::make_unique<TAAQuestion>();
    question->SetID(aID);
    question->SetNumber(aNumber);
    question->SetText(aText);
    // Set ahead of Add, whose sort reads it.
    question->SetSortOrder(aSortOrder);
    TAAQuestion* result = question.get();
    Add(std::move(question));
    return result;
}

int TAAQuestions::Add(std::unique_ptr<TAAQuestion> aQuestion)
{
    const TAAQuestion* item = aQuestion.get();
    TObjectList<TAAQuestion>::Add(std::move(aQuestion));
    SortList();
    // Looked up after the sort, as the question may have moved from the end.
    return IndexOf(item);
}

TAAQuestion* TAAQuestions::GetByID(int aID) const
{
    for (TAAQuestion* question : *this)
        if (question->ID() == aID)
            return question;
    return nullptr;
}

// The sum is also the limit for GetAnswerByIdx, which accepts indexes from 0 up to one less than
// this.
int TAAQuestions::TotalAnswerCount() const
{
    int count = 0;
    for (TAAQuestion* question : *this)
        count += question->Answers().Count();
    return count;
}

// Treats the answers of all questions as one run, in list order. With questions of 3 and 2
// answers, index 4 passes the first question, becomes 4 - 3 = 1, and gives the second answer of
// the second question. Outside the range both results are null.
void TAAQuestions::GetAnswerByIdx(int aIndex, TAAQuestion*& aQuestion, TAAAnswer*& aAnswer) const
{
    aQuestion = nullptr;
    aAnswer = nullptr;
    // A negative index would pass the test index < count below and reach in front of the first
    // answer.
    if (aIndex < 0)
        return;
    int index = aIndex;
    for (TAAQuestion* question : *this)
    {
        const int count = question->Answers().Count();
        if (index < count)
        {
            aQuestion = question;
            aAnswer = question->Answers()[index];
            return;
        }
        index -= count;
    }
}

// Reads lines of the form "questionID=answerID" and adds up both values of the chosen answers.
// "3=7" adds the values of answer 7 of question 3. Lines are not checked for repeats, so a
// question listed twice counts twice.
void TAAQuestions::GetScore(const QStringList& aLines, double& aScore1, double& aScore2) const
{
    aScore1 = 0.0;
    aScore2 = 0.0;
    for (const QString& line : aLines)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Text that is not a number becomes -1 and the line is skipped, as are lines without "="
        // and those naming an unknown question.
        const int questionID = StrToIntDef(line.left(eq), -1);
        if (questionID < 0)
            continue;
        const TAAQuestion* question = GetByID(questionID);
        if (!question)
            continue;
        const int answerID = StrToIntDef(line.mid(eq + 1), -1);
        if (answerID < 0)
            return;
        // The answer is looked up within its question, so answer IDs need to be unique just there.
        // An unknown answer adds nothing.
        if (const TAAAnswer* answer = question->Answers().GetByID(answerID))
        {
            aScore1 += answer->Value1();
            aScore2 += answer->Value2();
        }
    }
}

// Adds up the best answer of each question, as one answer per question is assumed. Best values of
// 5 and 8 give 13. The two maxima are found separately and may come from different answers of the
// same question.
void TAAQuestions::MaxScore(double& aMax1, double& aMax2) const
{
    aMax1 = 0.0;
    aMax2 = 0.0;
    for (TAAQuestion* question : *this)
    {
        aMax1 += question->Answers().MaxScore1();
        aMax2 += question->Answers().MaxScore2();
    }
}

void TAAQuestions::LoadFromINIFile(const TCustomIniFile& aINI)
{
    // The old questions go before the count is checked, so an exception for a damaged count leaves
    // an empty list.
    Clear();
    const int count = ReadAAListCount(aINI, QStringLiteral("Questions"));
    for (int i = 0; i < count; ++i)
    {
        auto question = std::make_unique<TAAQuestion>();
        question->LoadFromINIFile(aINI, i);
        // The base Add leaves the order alone; the list is sorted once at the end.
        TObjectList<TAAQuestion>::Add(std::move(question));
    }
    SortList();
}

void TAAQuestions::SaveToINIFile(TCustomIniFile& aINI) const
{
    aINI.WriteInteger(QStringLiteral("Questions"), QStringLiteral("Count"), Count());
    // The position becomes the section number, which LoadFromINIFile counts up in the same way
    // from 0.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(aINI, i);
}

// ---------------------------------------------------------------- footnotes

void TAAFootnote::LoadFromINIFile(const TCustomIniFile& aINI, int aIndex)
{
    const QString section = QStringLiteral("Footer%1").arg(aIndex);
    // Encoded here, while a question's Number is plain text; SaveToINIFile matches this.
    FNumber = ReadEncoded(aINI, section, QStringLiteral("Number"));
    FText = ReadEncoded(aINI, section, QStringLiteral("Text"));
    SetSortOrder(aINI.ReadInteger(section, QStringLiteral("SortOrder"), 0));
}

void TAAFootnote::SaveToINIFile(TCustomIniFile& aINI, int aIndex) const
{
    const QString section = QStringLiteral("Footer%1").arg(aIndex);
    WriteEncoded(aINI, section, QStringLiteral("Number"), FNumber);
    WriteEncoded(aINI, section, QStringLiteral("Text"), FText);
    aINI.WriteInteger(section, QStringLiteral("SortOrder"), SortOrder());
}

TAAFootnote* TAAFootnotes::Add()
{
    auto note = std::make_unique<TAAFootnote>();
    TAAFootnote* result = note.get();
    Add(std::move(note));
    return result;
}

// The sort order comes second here, whereas for answers and questions it comes last. It and the ID
// are both integers, so swapping them would still compile.
TAAFootnote* TAAFootnotes::Add(int aID, int aSortOrder, const QString& aNumber, const QString& aText)
{
    auto note = std::make_unique<TAAFootnote>();
    note->SetID(aID);
    note->SetSortOrder(aSortOrder);
    note->SetNumber(aNumber);
    note->SetText(aText);
    TAAFootnote* result = note.get();
    Add(std::move(note));
    return result;
}

int TAAFootnotes::Add(std::unique_ptr<TAAFootnote> aFootnote)
{
    const TAAFootnote* item = aFootnote.get();
    TObjectList<TAAFootnote>::Add(std::move(aFootnote));
    SortList();
    // The position after sorting, which may lie before footnotes added earlier.
    return IndexOf(item);
}

void TAAFootnotes::LoadFromINIFile(const TCustomIniFile& aINI)
{
    Clear();
    // The count sits in "Footers", while the footnotes have sections of their own, "Footer0",
    // "Footer1" and so on.
    const int count = ReadAAListCount(aINI, QStringLiteral("Footers"));
    for (int i = 0; i < count; ++i)
    {
        auto note = std::make_unique<TAAFootnote>();
        note->LoadFromINIFile(aINI, i);
        TObjectList<TAAFootnote>::Add(std::move(note));
    }
    SortList();
}

void TAAFootnotes::SaveToINIFile(TCustomIniFile& aINI) const
{
    aINI.WriteInteger(QStringLiteral("Footers"), QStringLiteral("Count"), Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(aINI, i);
}

// ---------------------------------------------------------------- report data

bool TAAReportData::HasHeader() const
{
    // Looks at the text alone: a report with just a header picture has no header by this test.
    return HasVisibleText(FHeader);
}

void TAAReportData::LoadFromINIFile(const TCustomIniFile& aINI)
{
    const QString section = QStringLiteral("ReportData");
    // Each block of lines is stored as one encoded value and split again here; SaveToINIFile joins
    // it with AAJoinLines.
    FHeader = AASplitLines(ReadEncoded(aINI, section, QStringLiteral("Header")));
    FBeforeFooter = AASplitLines(ReadEncoded(aINI, section, QStringLiteral("BeforeFooter")));
    FAfterFooter = AASplitLines(ReadEncoded(aINI, section, QStringLiteral("AfterFooter")));
    FPortfolioHeader = AASplitLines(ReadEncoded(aINI, section, QStringLiteral("PortfolioHeader")));
    FPortfolioFooter = AASplitLines(ReadEncoded(aINI, section, QStringLiteral("PortfolioFooter")));
    // ReadPicture leaves its target untouched when the keys are absent or the class is unknown, so
    // old pictures must be removed first.
    FHeaderPic.Clear();
    FFooterPic.Clear();
    ReadPicture(aINI, QStringLiteral("ReportHeader"), FHeaderPic);
    ReadPicture(aINI, QStringLiteral("ReportFooter"), FFooterPic);
    FFooters.LoadFromINIFile(aINI);
}

void TAAReportData::SaveToINIFile(TCustomIniFile& aINI) const
{
    const QString section = QStringLiteral("ReportData");
    WriteEncoded(aINI, section, QStringLiteral("Header"), AAJoinLines(FHeader));
    WriteEncoded(aINI, section, QStringLiteral("BeforeFooter"), AAJoinLines(FBeforeFooter));
    WriteEncoded(aINI, section, QStringLiteral("AfterFooter"), AAJoinLines(FAfterFooter));
    WriteEncoded(aINI, section, QStringLiteral("PortfolioHeader"), AAJoinLines(FPortfolioHeader));
    WriteEncoded(aINI, section, QStringLiteral("PortfolioFooter"), AAJoinLines(FPortfolioFooter));
    WritePicture(aINI, QStringLiteral("ReportHeader"), FHeaderPic);
    WritePicture(aINI, QStringLiteral("ReportFooter"), FFooterPic);
    FFooters.SaveToINIFile(aINI);
}

// ---------------------------------------------------------------- questionnaire

TAAQuestionnaire::TAAQuestionnaire(int aID, const QString& aName, TAAPortfolioType aPortfolioMethod,
                                   TAAStatisticsMethod aStatsMethod, TAAScoringMethod aScoringMethod,
                                   const QString& aScore1Prefix, const QString& aScore2Prefix, bool aHasQuestionnaire)
    : FID(aID), FName(aName), FPortfolioMethod(aPortfolioMethod), FStatsMethod(aStatsMethod),
      FScoringMethod(aScoringMethod), FScore1Prefix(aScore1Prefix), FScore2Prefix(aScore2Prefix),
      FHasQuestionnaire(aHasQuestionnaire),
      FModels(std::make_unique<TAAPortfolios>(aPortfolioMethod, aStatsMethod, aScoringMethod)),
      FQuestions(std::make_unique<TAAQuestions>()), FReportData(std::make_unique<TAAReportData>()),
      FRiskProfiles(std::make_unique<TAARiskProfiles>(FModels.get()))
{}

// The constructor hands FModels.get() to the risk profiles. FModels must therefore be declared
// before FRiskProfiles in the class, or that pointer would be taken before the list exists.
TAAQuestionnaire::~TAAQuestionnaire()
{
    // The risk profiles refer to the portfolios: they go first.
    FRiskProfiles.reset();
    FReportData.reset();
    FQuestions.reset();
    FModels.reset();
}

// An empty FPartsLoaded counts as complete, so a questionnaire that does not track its parts
// passes. One to three parts mean that it is partly loaded.
bool TAAQuestionnaire::FullyLoaded() const
{
    return FPartsLoaded.IsEmpty() || FPartsLoaded.Count() == 4;
}

// Gives one of three forms. A grid with descriptions shows the second score in words and takes
// precedence over the scoring method. Otherwise any method but the standard one shows both scores,
// as in "Risk 12/Time 7" for the prefixes "Risk" and "Time". The standard method shows the first
// score alone.
QString TAAQuestionnaire::FormattedScore(double aScore1, double aScore2) const
{
    const QString first = LabelledScore(FScore1Prefix, aScore1);
    if (FModels->ScoreModel() == aapsmGrid && FModels->GridData().UseDescripInSecondScore())
        return first + QStringLiteral(", ") + FModels->GridData().SecondScoreDescrip(aScore2);
    if (FScoringMethod != aasmStandard)
        return first + QLatin1Char('/') + LabelledScore(FScore2Prefix, aScore2);
    return first;
}

// Adds the IDs of the portfolios whose score band holds the scores. aList is not cleared first.
// Both bounds are inside, so a score on a bound shared by two portfolios gives both, and a score
// in a gap gives none.
void TAAQuestionnaire::GetIDsInRange(TIntegerList& aList, double aScore1, double aScore2) const
{
    for (TAAPortfolio* portfolio : *FModels)
    {
        bool inRange = false;
        const auto inFirst = [portfolio](double aScore) {
            return aScore >= portfolio->Low1() && aScore <= portfolio->High1();
        };
        switch (FScoringMethod)
        {
        case aasmTwoSeparateValues:
            // Both scores must fit, each within its own band of the same portfolio.
            inRange = inFirst(aScore1) && aScore2 >= portfolio->Low2() && aScore2 <= portfolio->High2();
            break;
        // The lower score is tested against the first band: 30 and 18 are judged as 18. The second
        // band plays no part.
        case aasmLowestOfTwo: inRange = inFirst(std::min(aScore1, aScore2)); break;
        default: inRange = inFirst(aScore1); break;
        }
        if (inRange)
            aList.Add(portfolio->ID());
    }
}

void TAAQuestionnaire::LoadMainFromINIFile(const TCustomIniFile& aINI)
{
    // The ID, name and prefixes keep their present values when their keys are absent. The three
    // methods below fall back to fixed defaults instead.
    FID = aINI.ReadInteger(MainSection, QStringLiteral("ID"), FID);
    FName = aINI.ReadString(MainSection, QStringLiteral("Name"), FName);
    FScore1Prefix = aINI.ReadString(MainSection, QStringLiteral("Score1Prefix"), FScore1Prefix);
    FScore2Prefix = aINI.ReadString(MainSection, QStringLiteral("Score2Prefix"), FScore2Prefix);
    // The last argument is the highest ordinal accepted. It must be raised when the enum grows, or
    // the new value would load as 0.
    FPortfolioMethod = ReadBoundedOrdinal(aINI, MainSection, QStringLiteral("PortfolioMethod"), aapmtNormal, 1);
    FStatsMethod = ReadBoundedOrdinal(aINI, MainSection, QStringLiteral("StatsMethod"), aasmNone, 3);
    FScoringMethod = ReadBoundedOrdinal(aINI, MainSection, QStringLiteral("ScoringMethod"), aasmStandard, 2);
    FHasQuestionnaire = aINI.ReadBool(MainSection, QStringLiteral("HasQuestionnaire"), true);
}

void TAAQuestionnaire::SaveMainToINIFile(TCustomIniFile& aINI) const
{
    aINI.WriteInteger(MainSection, QStringLiteral("ID"), FID);
    aINI.WriteString(MainSection, QStringLiteral("Name"), FName);
    aINI.WriteString(MainSection, QStringLiteral("Score1Prefix"), FScore1Prefix);
    aINI.WriteString(MainSection, QStringLiteral("Score2Prefix"), FScore2Prefix);
    // Methods are stored as ordinals, so reordering the enums would change the meaning of
    // questionnaires already saved.
    aINI.WriteInteger(MainSection, QStringLiteral("PortfolioMethod"), FPortfolioMethod);
    aINI.WriteInteger(MainSection, QStringLiteral("StatsMethod"), FStatsMethod);
    aINI.WriteInteger(MainSection, QStringLiteral("ScoringMethod"), FScoringMethod);
    aINI.WriteBool(MainSection, QStringLiteral("HasQuestionnaire"), FHasQuestionnaire);
}

// Replaces the contents part by part with no way back: if a damaged count throws midway, the parts
// before it are already new and those after it still old.
void TAAQuestionnaire::LoadFromINIFile(const TCustomIniFile& aINI)
{
    LoadMainFromINIFile(aINI);
    FModels->LoadFromINIFile(aINI);
    FQuestions->LoadFromINIFile(aINI);
    FReportData->LoadFromINIFile(aINI);
    // Must follow the portfolios, because the profiles look them up by ID while loading. Run
    // earlier, it would search the old list.
    FRiskProfiles->LoadFromINIFile(aINI);
}

// Not const, because saving the risk profiles sorts them.
void TAAQuestionnaire::SaveToINIFile(TCustomIniFile& aINI)
{
    SaveMainToINIFile(aINI);
    FModels->SaveToINIFile(aINI);
    FQuestions->SaveToINIFile(aINI);
    FReportData->SaveToINIFile(aINI);
    FRiskProfiles->SaveToINIFile(aINI);
}

void TAAQuestionnaire::LoadFromFile(const QString& aFileName)
{
    const TMemIniFile ini(aFileName);
    LoadFromINIFile(ini);
}

void TAAQuestionnaire::SaveToFile(const QString& aFileName)
{
    TMemIniFile ini(aFileName);
    SaveToINIFile(ini);
    // The saved values are held in memory until this call writes them to disk. An exception while
    // saving therefore skips the write.
    ini.UpdateFile();
}

// ---------------------------------------------------------------- questionnaires

TAAQuestionnaire* TAAQuestionnaires::Add()
{
    // Starts blank with ID 0, so the caller has to set an ID before GetByID can tell it from other
    // new ones.
    return Add(0, QString(), aapmtNormal, aasmNone, aasmStandard, QString(), QString(), true);
}

TAAQuestionnaire* TAAQuestionnaires::Add(int aID, const QString& aName, TAAPortfolioType aPortfolioMethod,
                                         TAAStatisticsMethod aStatsMethod, TAAScoringMethod aScoringMethod,
                                         const QString& aScore1Prefix, const QString& aScore2Prefix,
                                         bool aHasQuestionnaire)
{
    auto questionnaire = std::make_unique<TAAQuestionnaire>(aID, aName, aPortfolioMethod, aStatsMethod, aScoringMethod,
                                                            aScore1Prefix, aScore2Prefix, aHasQuestionnaire);
    TAAQuestionnaire* result = questionnaire.get();
    // Questionnaires are not sorted, unlike questions and answers, and stay in the order they were
    // added.
    TObjectList<TAAQuestionnaire>::Add(std::move(questionnaire));
    return result;
}

int TAAQuestionnaires::Add(std::unique_ptr<TAAQuestionnaire> aQuestionnaire)
{
    return TObjectList<TAAQuestionnaire>::Add(std::move(aQuestionnaire));
}

TAAQuestionnaire* TAAQuestionnaires::GetByID(int aID) const
{
    for (TAAQuestionnaire* questionnaire : *this)
        if (questionnaire->ID() == aID)
            return questionnaire;
    return nullptr;
}

// Removes the first questionnaire with this ID; a second one with the same ID would stay. An
// unknown ID changes nothing.
void TAAQuestionnaires::DeleteByID(int aID)
{
    if (TAAQuestionnaire* questionnaire = GetByID(aID))
        Remove(questionnaire);
}

// Reads just the two values that identify a questionnaire, without building one. The list counts
// are not checked, so a questionnaire too damaged to load can still be named. Absent keys give ID
// 0 and an empty name.
void TAAQuestionnaires::GetIDAndNameFromINIFile(const QString& aFileName, int& aID, QString& aName)
{
    aName.clear();
    const TMemIniFile ini(aFileName);
    aID = ini.ReadInteger(MainSection, QStringLiteral("ID"), 0);
    aName = ini.ReadString(MainSection, QStringLiteral("Name"), QString());
}
