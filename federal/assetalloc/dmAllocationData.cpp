/*
 * Reads questionnaires from the asset-allocation database and turns their rows into objects held
 * in memory. Opening the connection also fetches the release ID, which filters the list of
 * questionnaires, and the default questionnaire ID. A request for one questionnaire looks in the
 * cache first, then in the list, and then loads questions, portfolios, report data and risk
 * profiles within a single read-only transaction. The questionnaire's CONFIG text is parsed once
 * and handed to the loaders that need it. Loaded questionnaires are owned by the cache, so callers
 * hold plain pointers that end when their entry is cleared.
 */
#include "federal/assetalloc/dmAllocationData.h"

#include "core/INIFileConfig.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "database/DBQuery.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// The queries of one questionnaire's parts, each with the questionnaire ID
// as its one parameter.
const QString QuestionnaireSQL = QStringLiteral("select * from QuestionnaireInfo where Questionnaire_ID = :ID");
// Sort_Order decides the order in which the questions are added to the questionnaire.
const QString QuestionsSQL = QStringLiteral("select * from QuestionInfo\r\n"
                                            "where Questionnaire_ID = :Questionnaire_ID\r\n"
                                            "order by Sort_Order");
// Fetches the answers of all the questionnaire's questions in one query; LoadQuestions hands each
// row to its question by Question_ID.
const QString AnswersSQL = QStringLiteral(
    "select * from AnswerInfo where Question_ID in (select Question_ID from QuestionInfo where Questionnaire_ID = "
    ":ID)\r\n"
    "order by Question_ID, Sort_Order");
const QString PortfoliosSQL = QStringLiteral("select * from PortfolioInfo\r\n"
                                             "where Questionnaire_ID = :Questionnaire_ID\r\n"
                                             "order by Portfolio_ID");
const QString FamiliesSQL =
    QStringLiteral("select * from FamilyFundInfo\r\n"
                   "where (PORTFOLIO_ID in (Select Portfolio_ID from PortfolioInfo where Questionnaire_ID = :ID))\r\n"
                   "Order by  Portfolio_ID, SORT_ORDER");
// Funds reached through their family, for questionnaires that use fund families. Weight > 0 also
// drops rows whose weight is NULL, since that comparison is not true in SQL.
const QString FamilyFundsSQL = QStringLiteral(
    "select * from FundInfo \r\n"
    "where FamilyFund_ID in (select FamilyFund_ID from FamilyFundInfo where Portfolio_ID in (Select Portfolio_ID "
    "from PortfolioInfo where Questionnaire_ID = :Questionnaire_ID))\r\n"
    "  and Weight > 0\r\n"
    "Order by Portfolio_ID, FamilyFund_ID, Sort_order");
// Funds attached directly to a portfolio, for questionnaires without fund families.
const QString FundsSQL = QStringLiteral(
    "select * from FundInfo\r\n"
    "where Portfolio_ID in (Select Portfolio_ID from PortfolioInfo where Questionnaire_ID = :Questionnaire_ID)\r\n"
    "  and Weight > 0\r\n"
    "Order by Portfolio_ID");
const QString FootnotesSQL = QStringLiteral("select * from FootnoteInfo where Questionnaire_ID=:Questionnaire_ID\r\n"
                                            "Order by SORT_ORDER");

// A query of the questionnaire aID, opened.
std::unique_ptr<TFBStatement> OpenQuery(TFBConnection& aConn, TFBTransaction& aTx, const QString& aSQL, int aID)
{
    // The statement runs in the caller's transaction, so it must be gone before that transaction
    // is committed or destroyed. Callers keep it in a loop variable or an inner block for this.
    auto q = std::make_unique<TFBStatement>(aConn, &aTx, aSQL);
    // Bound by position, so it does not matter that some queries call the parameter :ID and others
    // :Questionnaire_ID; a query passed here must have the questionnaire ID as its first
    // parameter.
    q->Param(0).SetInt(aID);
    q->Open();
    return q;
}

int IntOf(const TFBStatement& aQ, const char* aName)
{
    // A column that is not in the result and a NULL both read as 0, so callers cannot tell either
    // from a stored 0. The three readers below follow the same rule with their own empty value.
    const TFBField* f = aQ.FindField(QLatin1String(aName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double FloatOf(const TFBStatement& aQ, const char* aName)
{
    const TFBField* f = aQ.FindField(QLatin1String(aName));
    return f && !f->IsNull() ? f->AsDouble() : 0.0;
}

QString TextOf(const TFBStatement& aQ, const char* aName)
{
    const TFBField* f = aQ.FindField(QLatin1String(aName));
    return f && !f->IsNull() ? f->AsTrimmedString() : QString();
}

QByteArray BytesOf(const TFBStatement& aQ, const char* aName)
{
    const TFBField* f = aQ.FindField(QLatin1String(aName));
    return f && !f->IsNull() ? f->AsBlob() : QByteArray();
}

// The graphic classes a stored image may name, as the user-interface
// library knows them, plus the JPEG class.
bool IsLoadableGraphicClass(const QString& aClassName)
{
    static const QStringList classes = {QStringLiteral("TBitmap"), QStringLiteral("TIcon"), QStringLiteral("TMetafile"),
                                        QStringLiteral("TPngImage"), QStringLiteral("TJPEGImage")};
    // Spaces around the name and its case are ignored, so " tbitmap " counts as TBitmap.
    return classes.contains(aClassName.trimmed(), Qt::CaseInsensitive);
}

// A class name that matches no graphic class leaves the picture unchanged.
void LoadGraphicFromField(const QByteArray& aBytes, const QString& aClassName, TAAPicture& aPicture)
{
    if (!IsLoadableGraphicClass(aClassName))
        return;
    // The bytes are passed on even when the field was empty; LoadQuestions therefore tests the
    // picture itself before it marks a question as having an image.
    aPicture.SetGraphic(aClassName.trimmed(), aBytes);
}

// Turns a stored number into an enumerator. aHigh is the highest value accepted, so it has to grow
// when the enumeration does. With aHigh 3, a stored 3 is cast, while 4 and -1 give aDefault.
template <class E>
E OrdinalOr(int aValue, int aHigh, E aDefault)
{
    return aValue >= 0 && aValue <= aHigh ? static_cast<E>(aValue) : aDefault;
}

// Halves to the even whole number.
double RoundToWhole(double aValue)
{
    // Follows the current rounding mode, which is to nearest even unless changed: 2.5 gives 2 and
    // 3.5 gives 4.
    return std::nearbyint(aValue);
}

// A fund row; the fund takes the row's Sort_Order, so that the list keeps
// the stored order.
void AddFund(TAAFunds& aFunds, const TFBStatement& aQ)
{
    // The same columns serve both fund queries, as each selects whole FundInfo rows; only the list
    // that receives the fund differs.
    auto fund = std::make_unique<TAAFund>();
    fund->SetID(IntOf(aQ, "FUND_ID"));
    fund->SetName(TextOf(aQ, "FUND_NAME"));
    fund->SetWeight(FloatOf(aQ, "WEIGHT"));
    fund->Notes() = AASplitLines(TextOf(aQ, "NOTES"));
    fund->SetMean(FloatOf(aQ, "MEAN"));
    fund->SetStdDev(FloatOf(aQ, "STDDEV"));
    fund->SetSortOrder(IntOf(aQ, "SORT_ORDER"));
    aFunds.Add(std::move(fund));
}

// Orders names by the user's locale and without regard to case, which the database's own ordering
// need not do.
bool NameLess(const TQuestionnaireName& a, const TQuestionnaireName& b)
{
    return QString::localeAwareCompare(a.Name.toLower(), b.Name.toLower()) < 0;
}

TFBTransactionOptions ReadOnlyOptions()
{
    // Loading changes nothing in the database, so the transactions opened here ask for read access
    // only.
    TFBTransactionOptions options;
    options.ReadOnly = true;
    return options;
}

void TraceSQL(const QString& aSQL)
{
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("aSQL"), aSQL);
}

}   // namespace

// ---------------------------------------------------------------- names

TQuestionnaireName* TQuestionnaireNames::Add()
{
    // An empty entry with ID 0, for the caller to fill through the returned pointer.
    return Add(aaqtDB, 0, QString(), QString(), false);
}

TQuestionnaireName* TQuestionnaireNames::Add(TAAQuestionnaireType aType, int aID, const QString& aName,
                                             const QString& aFileName, bool aHasQuestionnaire)
{
    auto name = std::make_unique<TQuestionnaireName>();
    name->QType = aType;
    name->ID = aID;
    name->Name = aName;
    name->FileName = aFileName;
    name->HasQuestionnaire = aHasQuestionnaire;
    // Taken before the move, after which name no longer holds the object. The list owns the entry;
    // the caller only borrows the pointer.
    TQuestionnaireName* result = name.get();
    // The base class is named because the Add methods of this class hide its Add.
    TObjectList<TQuestionnaireName>::Add(std::move(name));
    return result;
}

// Searches from the front and returns the first match, or nullptr when no entry has the ID.
TQuestionnaireName* TQuestionnaireNames::ByID(int aID) const
{
    for (TQuestionnaireName* name : *this)
        if (name->ID == aID)
            return name;
    return nullptr;
}

// Only the first letter after leading spaces counts: "T", "true" and " yes" are true, while "1",
// "F" and an empty text are false. NULL flags read through TextOf arrive empty and are therefore
// false.
bool AAFlagIsTrue(const QString& aText)
{
    const QString text = aText.trimmed();
    return text.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- module

TdmAssetAllocate::TdmAssetAllocate() : FConn(std::make_unique<TFBConnection>())
{
    FConn->SetSqlDialect(3);
    // A failed open is reported inside and not thrown on, so the module can exist without a
    // connection; Connected() tells which.
    OpenConnection(true);
}

TdmAssetAllocate::~TdmAssetAllocate()
{
    // The loaded objects go first, then the connection.
    FCache.Clear();
    FList.Clear();
    CloseConnection();
}

bool TdmAssetAllocate::Connected() const
{
    return FConn->Connected();
}

// With aReOpen false an open connection is kept as it is. With true it is dropped and opened
// again, so that the connection settings are read afresh.
void TdmAssetAllocate::OpenConnection(bool aReOpen)
{
    if (FConn->Connected())
    {
        if (!aReOpen)
            return;
        FConn->Disconnect();
    }
    try
    {
        TDBConnParams params;
        GetINIFileConfig()->ConfigSupportConn(params, tdbctAssetAlloc, QLatin1String(AssetAllocDBFileName));
        // The server is used only with TCP/IP and a name that is not blank. Server "host" and path
        // "/data/a.fdb" then give "host:/data/a.fdb"; in other cases the path stands alone.
        const bool remote = params.Protocol == dbpTCPIP && !params.Server.trimmed().isEmpty();
        FConn->SetDatabase(remote ? params.Server.trimmed() + QLatin1Char(':') + params.Path : params.Path);
        FConn->SetUserName(params.UserName.isEmpty() ? QStringLiteral("SYSDBA") : params.UserName);
        FConn->SetPassword(params.Password);
        FConn->Connect();
        // Needs the open connection, and must run before the questionnaire list is read, since
        // that is filtered by the release ID found here.
        InitValues();
    }
    catch (const Exception& e)
    {
        // InitValues can fail after the connection has succeeded. Closing it here means that an
        // open connection has its release values read.
        if (FConn->Connected())
            FConn->Disconnect();
        Ui().ShowMessage(QStringLiteral("Exception occurred trying to open AssetAllocation.FDB: ") + e.Message());
    }
}

void TdmAssetAllocate::CloseConnection()
{
    if (FConn->Connected())
        FConn->Disconnect();
}

// Finds this program's release by name. When the release is not in the table, both members keep
// the values they had.
void TdmAssetAllocate::InitValues()
{
    TFBTransaction tx(*FConn, ReadOnlyOptions());
    {
        TFBStatement q(*FConn, &tx,
                       QStringLiteral("Select First 1 RELEASE_ID, DEFAULT_QUESTIONNAIRE_ID from ReleaseInfo where "
                                      "Release_Name = :ReleaseName"));
        q.ParamByName(QStringLiteral("ReleaseName")).SetString(QLatin1String(AssetAllocReleaseName));
        q.Open();
        if (!q.Eof())
        {
            FReleaseID = q.Field(0).AsInteger();
            FDefaultQuestionnaireID = q.Field(1).AsInteger();
        }
    }
    // The inner block has already destroyed the statement, so none is open on the transaction when
    // it ends.
    tx.Commit();
}

void TdmAssetAllocate::LoadQuestionnaireList()
{
    // Emptied first, so that a reload, or a retry after a read that failed half way, does not list
    // a questionnaire twice.
    FList.Clear();
    // Only visible questionnaires assigned to the current release are listed. "Order by 2" means
    // the second column, the name.
    const QString sql = QStringLiteral(
        "Select QI.Questionnaire_ID, QI.Questionnaire_Name, Config from QuestionnaireInfo QI\r\n"
        "where (QI.Visible = 'T')\r\n"
        "and (Questionnaire_ID in (Select Questionnaire_ID from QuestionnaireReleaseList QLD where (QLD.Release_ID = "
        ":ReleaseID)))\r\n"
        "Order by 2");
    TraceSQL(sql);
    ForEachRow(*FConn, sql, {{QStringLiteral("ReleaseID"), FReleaseID}},
               [this](const TDBRow& aRow) { FList.Add(aaqtDB, aRow.Int(0), aRow.Trimmed(1), QString(), false); });
    // Replaces the order of the query with the locale's, and this is the order in which callers
    // see the list.
    FList.Sort(NameLess);
    // Set last: if the query throws, the flag stays false and the next request reads the list
    // again.
    FListLoaded = true;
}

void TdmAssetAllocate::GetQuestionnaireList(TQuestionnaireNames& aTarget)
{
    if (!FListLoaded)
        LoadQuestionnaireList();
    // The caller receives new entries, not pointers into FList, so its list stays valid when
    // ClearQuestionnaires empties this one.
    aTarget.Clear();
    for (TQuestionnaireName* name : FList)
        aTarget.Add(name->QType, name->ID, name->Name, name->FileName, name->HasQuestionnaire);
}

// True only for IDs in the list, so a questionnaire that is hidden or belongs to another release
// counts as absent even though its row exists.
bool TdmAssetAllocate::GetQuestionnaireExists(int aID)
{
    if (!FListLoaded)
        LoadQuestionnaireList();
    return FList.IDExists(aID);
}

TAAQuestionnaire* TdmAssetAllocate::GetQuestionnaire(int aID)
{
    // A cached questionnaire is returned with the parts it was loaded with; nothing is read again
    // until it is cleared.
    if (TAAQuestionnaire* cached = FCache.GetByID(aID))
        return cached;
    // An ID outside the list gives nullptr here, whereas LoadQuestionnaire throws for an ID
    // without a row.
    if (!GetQuestionnaireExists(aID))
        return nullptr;
    // The empty set of parts asks for all of them.
    return LoadQuestionnaire(aID, {});
}

// Asks the database directly, without loading the questionnaire or looking in the cache or the
// list, and throws when the ID has no row.
bool TdmAssetAllocate::GetUseFamilyFunds(int aID)
{
    const QString sql = QStringLiteral("Select Use_Fund_Families from QuestionnaireInfo where Questionnaire_ID = ") +
                        QString::number(aID);
    TraceSQL(sql);
    TFBTransaction tx(*FConn, ReadOnlyOptions());
    bool result = false;
    {
        TFBStatement q(*FConn, &tx, sql);
        q.Open();
        if (q.Eof())
            throw EAssetAllocError(QStringLiteral("Questionnaire not found + [%1]").arg(aID));
        result = AAFlagIsTrue(q.Field(0).AsString());
    }
    tx.Commit();
    return result;
}

// Drops one loaded questionnaire, so that the next request loads it anew. Pointers to it obtained
// earlier must not be used afterwards; the list of names stays.
void TdmAssetAllocate::ClearQuestionnaire(int aID)
{
    FCache.DeleteByID(aID);
}

void TdmAssetAllocate::ClearQuestionnaires()
{
    FCache.Clear();
    FList.Clear();
    // Without this the emptied list would pass for a loaded one, and no questionnaire would be
    // found.
    FListLoaded = false;
}

// Loads the wanted parts of one questionnaire, caches it and returns a pointer that the cache
// owns. It does not check visibility or release; GetQuestionnaire does that beforehand.
TAAQuestionnaire* TdmAssetAllocate::LoadQuestionnaire(int aID, TAssetAllocPartsLoaded aParts)
{
    TFBTransaction tx(*FConn, ReadOnlyOptions());
    TMemIniFile config;
    std::unique_ptr<TAAQuestionnaire> questionnaire;
    {
        auto q = OpenQuery(*FConn, tx, QuestionnaireSQL, aID);
        if (q->Eof())
            throw EAssetAllocError(QStringLiteral("Questionnaire not found + [%1]").arg(aID));
        // Parsed before the questionnaire is made, because the constructor needs HasQuestionnaire
        // from it; a text without that key gives true.
        config.SetText(TextOf(*q, "CONFIG"));
        const auto portfolioMethod = AAFlagIsTrue(TextOf(*q, "USE_FUND_FAMILIES")) ? aapmtFamilyFunds : aapmtNormal;
        questionnaire = std::make_unique<TAAQuestionnaire>(
            aID, TextOf(*q, "QUESTIONNAIRE_NAME"), portfolioMethod,
            OrdinalOr(IntOf(*q, "STATISTICSMETHOD_ID"), 3, aasmNone),
            OrdinalOr(IntOf(*q, "SCORINGMODEL_ID"), 2, aasmStandard), TextOf(*q, "SCORE1PREFIX").trimmed(),
            TextOf(*q, "SCORE2PREFIX").trimmed(),
            config.ReadBool(QStringLiteral("Main"), QStringLiteral("HasQuestionnaire"), true));
    }
    questionnaire->SetPartsLoaded(aParts);
    // An empty set means every part. A set of just aapRiskProfile loads the portfolios and the
    // risk profiles, but neither questions nor report data.
    const bool all = aParts.IsEmpty();
    if (all || aParts.Contains(aapQanA))
        LoadQuestions(*questionnaire, tx);
    if (all || aParts.Contains(aaProfiles) || aParts.Contains(aapRiskProfile))
        LoadPortfolios(aID, questionnaire->Models(), config, tx);
    if (all || aParts.Contains(aapReportData))
        LoadReportData(*questionnaire, config, tx);
    if (all || aParts.Contains(aapRiskProfile))
        questionnaire->RiskProfiles().LoadFromINIFile(config);
    tx.Commit();
    // Taken before the move into the cache. As caching comes after the commit, a load that throws
    // leaves no half-filled questionnaire behind.
    TAAQuestionnaire* result = questionnaire.get();
    FCache.Add(std::move(questionnaire));
    return result;
}

void TdmAssetAllocate::LoadQuestions(TAAQuestionnaire& aQuestionnaire, TFBTransaction& aTx)
{
    TAAQuestions& questions = aQuestionnaire.Questions();
    questions.Clear();
    for (auto q = OpenQuery(*FConn, aTx, QuestionsSQL, aQuestionnaire.ID()); !q->Eof(); q->Next())
    {
        TAAQuestion* question = questions.Add(IntOf(*q, "QUESTION_ID"), TextOf(*q, "QUESTION_NUMBER"),
                                              TextOf(*q, "QUESTION"), IntOf(*q, "SORT_ORDER"));
        question->SetHeader(TextOf(*q, "HEADER").trimmed());
        question->SetHeaderText(TextOf(*q, "HEADERDESCRIP").trimmed());
        LoadGraphicFromField(BytesOf(*q, "IMAGE"), TextOf(*q, "GRAPHICCLASSNAME"), question->Picture());
        // Without an image, or with an unknown graphic class, the picture stays empty and the
        // height columns are not read.
        if (!question->Picture().IsEmpty())
        {
            question->SetHasImage(true);
            question->SetImageMaxHeight(IntOf(*q, "MAXSCREENHEIGHT"));
            question->SetPrintHeight(FloatOf(*q, "PRINTHEIGHT"));
        }
    }
    // Runs after the questions are in place, as each answer is attached to its question by ID. An
    // answer whose question is not found is skipped. The second score is rounded to a whole
    // number, the first is kept as stored.
    for (auto q = OpenQuery(*FConn, aTx, AnswersSQL, aQuestionnaire.ID()); !q->Eof(); q->Next())
        if (TAAQuestion* question = questions.GetByID(IntOf(*q, "QUESTION_ID")))
            question->Answers().Add(IntOf(*q, "ANSWER_ID"), TextOf(*q, "ANSWER"), FloatOf(*q, "ANSWER_VALUE"),
                                    RoundToWhole(FloatOf(*q, "ANSWER_VALUE2")), IntOf(*q, "SORT_ORDER"));
}

// Builds the portfolios first, then the funds beneath them: through families when the model type
// is aapmtFamilyFunds, directly otherwise. Each level must exist before the next, because rows
// find their parent by ID and are skipped when it is missing.
void TdmAssetAllocate::LoadPortfolios(int aID, TAAPortfolios& aPortfolios, const TMemIniFile& aConfig,
                                      TFBTransaction& aTx)
{
    aPortfolios.Clear();
    for (auto q = OpenQuery(*FConn, aTx, PortfoliosSQL, aID); !q->Eof(); q->Next())
    {
        TAAPortfolio* portfolio = aPortfolios.Add(
            IntOf(*q, "PORTFOLIO_ID"), TextOf(*q, "PORTFOLIO_NAME"), TextOf(*q, "DESCRIPTION"), FloatOf(*q, "LO_RANGE"),
            FloatOf(*q, "HI_RANGE"), FloatOf(*q, "LO_RANGE2"), FloatOf(*q, "HI_RANGE2"), FloatOf(*q, "MEAN"),
            FloatOf(*q, "STDDEV"), FloatOf(*q, "RATEOFRETURN"), IntOf(*q, "SORT_ORDER"));
        portfolio->Notes() = AASplitLines(TextOf(*q, "NOTES"));
    }
    if (aPortfolios.ModelType() == aapmtFamilyFunds)
    {
        if (TracingOn)
            TTrace::Instance().SendValue(QStringLiteral("opening families"), FamiliesSQL);
        for (auto q = OpenQuery(*FConn, aTx, FamiliesSQL, aID); !q->Eof(); q->Next())
        {
            TAAPortfolio* portfolio = aPortfolios.GetByID(IntOf(*q, "PORTFOLIO_ID"));
            if (!portfolio)
                continue;
            // The recommended flag wins: a family with both flags set becomes aafftRecommended,
            // and DEFAULTFAMILY decides only when the first is false.
            const TAAFamilyFundType type = AAFlagIsTrue(TextOf(*q, "ISRECOMMENDED"))   ? aafftRecommended
                                           : AAFlagIsTrue(TextOf(*q, "DEFAULTFAMILY")) ? aafftDefault
                                                                                       : aafftNone;
            portfolio->Families().Add(IntOf(*q, "FAMILYFUND_ID"), TextOf(*q, "FAMILYFUND_NAME"),
                                      AASplitLines(TextOf(*q, "NOTES")), FloatOf(*q, "MEAN"), FloatOf(*q, "STDDEV"),
                                      IntOf(*q, "SORT_ORDER"), type);
        }
        if (TracingOn)
            TTrace::Instance().Send(QStringLiteral("Families opened"));
        // The lookup spans the families of all portfolios, so all of them have to be added before
        // the first fund is read.
        for (auto q = OpenQuery(*FConn, aTx, FamilyFundsSQL, aID); !q->Eof(); q->Next())
            if (TAAFamilyFund* family = aPortfolios.GetFamilyByID(IntOf(*q, "FAMILYFUND_ID")))
                AddFund(family->Funds(), *q);
    }
    else
    {
        for (auto q = OpenQuery(*FConn, aTx, FundsSQL, aID); !q->Eof(); q->Next())
            if (TAAPortfolio* portfolio = aPortfolios.GetByID(IntOf(*q, "PORTFOLIO_ID")))
                AddFund(portfolio->Funds(), *q);
    }
    aPortfolios.LoadBasicData(aConfig);
    const int scoreModel = aConfig.ReadInteger(QStringLiteral("Portfolio"), QStringLiteral("ScoreModel"), 0);
    // Accepts 0 and 1; a stored 5 becomes aapsmTraditional. The grid is read from the config only
    // once the model is known to be aapsmGrid.
    aPortfolios.SetScoreModel(OrdinalOr(scoreModel, 1, aapsmTraditional));
    if (aPortfolios.ScoreModel() == aapsmGrid)
        aPortfolios.GridData().LoadFromINIFile(aConfig);
}

// Takes the footnotes from their own table, the display options from the config, and the header,
// footer and graphics from the questionnaire's row.
void TdmAssetAllocate::LoadReportData(TAAQuestionnaire& aQuestionnaire, const TMemIniFile& aConfig, TFBTransaction& aTx)
{
    TAAReportData& data = aQuestionnaire.ReportData();
    TAAFootnotes& notes = data.Footers();
    notes.Clear();
    for (auto q = OpenQuery(*FConn, aTx, FootnotesSQL, aQuestionnaire.ID()); !q->Eof(); q->Next())
        notes.Add(IntOf(*q, "FOOTNOTE_ID"), IntOf(*q, "SORT_ORDER"), TextOf(*q, "FOOTNOTE_NUMBER"),
                  TextOf(*q, "FOOTNOTE"));
    data.SetHeaderDisplayOption(static_cast<TAAHeaderDisplayOption>(
        aConfig.ReadInteger(QStringLiteral("Main"), QStringLiteral("HeaderDisplayOption"), 0)));
    data.SetHeaderReportQsStartOnNextPage(
        aConfig.ReadBool(QStringLiteral("Main"), QStringLiteral("HeaderQsStartOnNextPage"), false));
    // The questionnaire's row (the module keeps no query open between loads).
    auto q = OpenQuery(*FConn, aTx, QuestionnaireSQL, aQuestionnaire.ID());
    // Without a row, the texts and graphics below stay as they were; the footnotes and options are
    // already set.
    if (q->Eof())
        return;
    data.Header() = AASplitLines(TextOf(*q, "QUESTIONNAIREHEADERNOTES"));
    data.BeforeFooter() = AASplitLines(TextOf(*q, "QUESTIONNAIREFOOTERNOTES1"));
    data.AfterFooter() = AASplitLines(TextOf(*q, "QUESTIONNAIREFOOTERNOTES2"));
    data.PortfolioHeader() = AASplitLines(TextOf(*q, "PORTFOLIOHEADER"));
    data.PortfolioFooter() = AASplitLines(TextOf(*q, "PORTFOLIOFOOTER"));
    LoadGraphicFromField(BytesOf(*q, "HEADERGRAPHIC"), TextOf(*q, "HEADERGRAPHICCLASS"), data.HeaderPic());
    LoadGraphicFromField(BytesOf(*q, "FOOTERGRAPHIC"), TextOf(*q, "FOOTERGRAPHICCLASS"), data.FooterPic());
}

// Goes through all questionnaires in the table, whatever their visibility or release, and appends
// those with an active risk profile to aTarget, which is not cleared first. Nothing is appended
// unless aParts names aapRiskProfile. The appended pointers remain owned by the cache.
void TdmAssetAllocate::LoadQuestionnaires(std::vector<TAAQuestionnaire*>& aTarget, TAssetAllocPartsLoaded aParts)
{
    // The IDs are collected first, so that the query over them has ended before each questionnaire
    // is loaded in its own transaction.
    std::vector<int> ids;
    {
        const QString sql = QStringLiteral("select Questionnaire_ID from QuestionnaireInfo");
        TraceSQL(sql);
        ForEachRow(*FConn, sql, {}, [&ids](const TDBRow& aRow) { ids.push_back(aRow.Int(0)); });
    }
    for (int id : ids)
    {
        TAAQuestionnaire* questionnaire = LoadQuestionnaire(id, aParts);
        if (aParts.Contains(aapRiskProfile) && questionnaire->RiskProfiles().Active())
            aTarget.push_back(questionnaire);
        else
            FCache.Remove(questionnaire);
    }
}
