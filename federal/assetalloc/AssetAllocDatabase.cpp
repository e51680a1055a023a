#include "federal/assetalloc/AssetAllocDatabase.h"

#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <map>

namespace {

[[noreturn]] void SourceError(const QString& aFile, const QString& aMessage)
{
    throw EAssetAllocSourceError(QStringLiteral("%1: %2").arg(aFile, aMessage));
}

QString ReadUtf8(const QString& aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        SourceError(aFileName, QStringLiteral("cannot be read: ") + file.errorString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

const char* const SeriesNames[3] = {"Stocks", "Bonds", "Bills"};

int SeriesKindOf(const QString& aName)
{
    for (int k = 0; k < 3; ++k)
        if (aName.trimmed().compare(QLatin1String(SeriesNames[k]), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

double Round2(double aValue)
{
    return RoundMoney(aValue);
}

// The statistics of a list of funds, by the series each fund follows.
TAAMixStatistics FundsStatistics(const TAAFunds& aFunds, const QHash<int, int>& aSeriesOf,
                                 const TAAReturnSeries& aSeries)
{
    double weights[3] = {0.0, 0.0, 0.0};
    const double total = aFunds.TotalWeight();
    if (total <= 0.0)
        return {};
    for (TAAFund* fund : aFunds)
        weights[aSeriesOf.value(fund->ID())] += fund->Weight() / total;
    return AAMixStatistics(aSeries, weights);
}

void FillFundStatistics(TAAFunds& aFunds, const QHash<int, int>& aSeriesOf, const TAAReturnSeries& aSeries,
                        const QString& aFile)
{
    for (TAAFund* fund : aFunds)
    {
        if (!aSeriesOf.contains(fund->ID()))
            SourceError(aFile, QStringLiteral("fund %1 (%2) has no return series in [ReturnSeries]")
                                   .arg(fund->ID())
                                   .arg(fund->Name()));
        double weights[3] = {0.0, 0.0, 0.0};
        weights[aSeriesOf.value(fund->ID())] = 1.0;
        const TAAMixStatistics stats = AAMixStatistics(aSeries, weights);
        fund->SetMean(Round2(stats.Mean));
        fund->SetStdDev(Round2(stats.StdDev));
    }
    if (!aFunds.IsEmpty() && std::fabs(aFunds.TotalWeight() - 100.0) > 1e-9)
        SourceError(aFile, QStringLiteral("the weights of the funds of \"%1\" sum to %2, not 100")
                               .arg(aFunds.First()->Name())
                               .arg(aFunds.TotalWeight()));
}

QString BlobText(const QStringList& aLines)
{
    return AAJoinLines(aLines);
}

// Makes aTarget's folder, builds into "<target>.building" and moves it over
// aTarget only when complete.
template <class F>
void BuildBeside(const QString& aTarget, F aBuild)
{
    const QFileInfo info(aTarget);
    if (!QDir().mkpath(info.absolutePath()))
        throw EAssetAllocSourceError(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    const QString building = aTarget + QStringLiteral(".building");
    QFile::remove(building);
    // A build that fails or cannot be moved over leaves no half-built file.
    auto removeBuilding = qScopeGuard([&building] { QFile::remove(building); });
    aBuild(building);
    QFile::remove(aTarget);
    if (!QFile::rename(building, aTarget))
        throw EAssetAllocSourceError(QStringLiteral("Cannot replace %1").arg(aTarget));
    removeBuilding.dismiss();
}

const char* const Schema[] = {
    "create table QuestionnaireInfo (\n"
    "  Questionnaire_ID integer not null primary key,\n"
    "  Questionnaire_Name varchar(100) not null,\n"
    "  Visible char(1) default 'T' not null,\n"
    "  Config blob sub_type 1,\n"
    "  USE_FUND_FAMILIES char(1) default 'F' not null,\n"
    "  STATISTICSMETHOD_ID integer default 0 not null,\n"
    "  SCORINGMODEL_ID integer default 0 not null,\n"
    "  SCORE1PREFIX varchar(30),\n"
    "  SCORE2PREFIX varchar(30),\n"
    "  QuestionnaireHEADERNOTES blob sub_type 1,\n"
    "  QuestionnaireFOOTERNOTES1 blob sub_type 1,\n"
    "  QuestionnaireFOOTERNOTES2 blob sub_type 1,\n"
    "  PORTFOLIOHeader blob sub_type 1,\n"
    "  PORTFOLIOFOOTER blob sub_type 1,\n"
    "  HEADERGRAPHICClass varchar(30),\n"
    "  FooterGRAPHICClass varchar(30),\n"
    "  HEADERGRAPHIC blob sub_type 0,\n"
    "  FooterGRAPHIC blob sub_type 0)",
    "create table QuestionInfo (\n"
    "  QUESTION_ID integer not null primary key,\n"
    "  QUESTIONNAIRE_ID integer not null references QuestionnaireInfo (Questionnaire_ID),\n"
    "  SORT_ORDER integer default 0 not null,\n"
    "  QUESTION varchar(1000),\n"
    "  QUESTION_NUMBER varchar(5),\n"
    "  HEADER varchar(200),\n"
    "  HEADERDESCRIP varchar(1000),\n"
    "  IMAGE blob sub_type 0,\n"
    "  GRAPHICCLASSNAME varchar(30),\n"
    "  PRINTHEIGHT double precision,\n"
    "  MAXSCREENHEIGHT integer)",
    "create table AnswerInfo (\n"
    "  ANSWER_ID integer not null primary key,\n"
    "  QUESTION_ID integer not null references QuestionInfo (QUESTION_ID),\n"
    "  SORT_ORDER integer default 0 not null,\n"
    "  ANSWER varchar(500),\n"
    "  ANSWER_VALUE double precision default 0 not null,\n"
    "  ANSWER_VALUE2 double precision default 0 not null)",
    "create table PortfolioInfo (\n"
    "  PORTFOLIO_ID integer not null primary key,\n"
    "  Questionnaire_ID integer not null references QuestionnaireInfo (Questionnaire_ID),\n"
    "  SORT_ORDER integer default 0 not null,\n"
    "  Lo_Range double precision, Hi_Range double precision,\n"
    "  Lo_Range2 double precision, Hi_Range2 double precision,\n"
    "  MEAN double precision, STDDEV double precision, RATEOFRETURN double precision,\n"
    "  Portfolio_Name varchar(100),\n"
    "  DESCRIPTION varchar(100),\n"
    "  Notes varchar(2000))",
    "create table FamilyFundInfo (\n"
    "  FAMILYFUND_ID integer not null primary key,\n"
    "  PORTFOLIO_ID integer not null references PortfolioInfo (PORTFOLIO_ID),\n"
    "  SORT_ORDER integer default 0 not null,\n"
    "  FAMILYFUND_NAME varchar(100),\n"
    "  NOTES varchar(2000),\n"
    "  MEAN double precision, STDDEV double precision,\n"
    "  DEFAULTFAMILY char(1) default 'F' not null,\n"
    "  IsRecommended char(1) default 'F' not null)",
    "create table FundInfo (\n"
    "  FUND_ID integer not null primary key,\n"
    "  PORTFOLIO_ID integer,\n"
    "  FAMILYFUND_ID integer,\n"
    "  Fund_Name varchar(100),\n"
    "  Weight double precision default 0 not null,\n"
    "  Notes varchar(2000),\n"
    "  Sort_Order integer default 0 not null,\n"
    "  MEAN double precision, STDDEV double precision)",
    "create table FootnoteInfo (\n"
    "  FOOTNOTE_ID integer not null primary key,\n"
    "  Questionnaire_ID integer not null references QuestionnaireInfo (Questionnaire_ID),\n"
    "  SORT_ORDER integer default 0 not null,\n"
    "  FOOTNOTE_NUMBER varchar(5),\n"
    "  FOOTNOTE varchar(1000))",
    "create table ReleaseInfo (\n"
    "  RELEASE_ID integer not null primary key,\n"
    "  Release_Name varchar(30) not null,\n"
    "  DEFAULT_QUESTIONNAIRE_ID integer)",
    "create table QuestionnaireReleaseList (\n"
    "  Release_ID integer not null references ReleaseInfo (RELEASE_ID),\n"
    "  Questionnaire_ID integer not null references QuestionnaireInfo (Questionnaire_ID),\n"
    "  primary key (Release_ID, Questionnaire_ID))",
};

struct TSourceQuestionnaire
{
    QString File;
    std::unique_ptr<TAAQuestionnaire> Model;
    bool Visible = true;
    bool Released = true;
    int HeaderDisplayOption = 0;
    bool HeaderQsStartOnNextPage = false;
};

// An ID the database keeps unique, checked across all questionnaires.
class TUniqueIDs
{
public:
    explicit TUniqueIDs(const char* aWhat) : FWhat(aWhat) {}
    void Take(int aID, const QString& aFile)
    {
        if (FIDs.contains(aID))
            SourceError(aFile, QStringLiteral("%1 ID %2 is used twice").arg(QLatin1String(FWhat)).arg(aID));
        FIDs.insert(aID);
    }

private:
    const char* FWhat;
    QSet<int> FIDs;
};

QString Flag(bool aValue)
{
    return aValue ? QStringLiteral("T") : QStringLiteral("F");
}

class TRowWriter
{
public:
    TRowWriter(TFBConnection& aConn, TFBTransaction& aTx) : FConn(aConn), FTx(aTx) {}

    // Runs an insert with the named values in column order.
    void Insert(const QString& aTable, const std::vector<std::pair<QString, QVariant>>& aValues)
    {
        QStringList columns, params;
        for (const auto& [column, value] : aValues)
        {
            columns << column;
            params << QLatin1Char(':') + column;
        }
        TFBStatement q(FConn, &FTx,
                       QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(aTable, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        for (const auto& [column, value] : aValues)
            q.ParamByName(column).SetValue(value);
        q.Execute();
    }

private:
    TFBConnection& FConn;
    TFBTransaction& FTx;
};

void WriteQuestionnaire(TRowWriter& aRows, const TSourceQuestionnaire& aSource, int& aFootnoteID,
                        TAssetAllocDBCounts& aCounts)
{
    TAAQuestionnaire& q = *aSource.Model;
    TMemIniFile config;
    q.SaveToINIFile(config);
    config.WriteInteger(QStringLiteral("Main"), QStringLiteral("HeaderDisplayOption"), aSource.HeaderDisplayOption);
    config.WriteBool(QStringLiteral("Main"), QStringLiteral("HeaderQsStartOnNextPage"),
                     aSource.HeaderQsStartOnNextPage);
    const TAAReportData& report = q.ReportData();
    aRows.Insert(QStringLiteral("QuestionnaireInfo"),
                 {{QStringLiteral("Questionnaire_ID"), q.ID()},
                  {QStringLiteral("Questionnaire_Name"), q.Name()},
                  {QStringLiteral("Visible"), Flag(aSource.Visible)},
                  {QStringLiteral("Config"), config.Text()},
                  {QStringLiteral("USE_FUND_FAMILIES"), Flag(q.PortfolioMethod() == aapmtFamilyFunds)},
                  {QStringLiteral("STATISTICSMETHOD_ID"), static_cast<int>(q.StatsMethod())},
                  {QStringLiteral("SCORINGMODEL_ID"), static_cast<int>(q.ScoringMethod())},
                  {QStringLiteral("SCORE1PREFIX"), q.Score1Prefix()},
                  {QStringLiteral("SCORE2PREFIX"), q.Score2Prefix()},
                  {QStringLiteral("QuestionnaireHEADERNOTES"), BlobText(report.Header())},
                  {QStringLiteral("QuestionnaireFOOTERNOTES1"), BlobText(report.BeforeFooter())},
                  {QStringLiteral("QuestionnaireFOOTERNOTES2"), BlobText(report.AfterFooter())},
                  {QStringLiteral("PORTFOLIOHeader"), BlobText(report.PortfolioHeader())},
                  {QStringLiteral("PORTFOLIOFOOTER"), BlobText(report.PortfolioFooter())}});
    ++aCounts.Questionnaires;
    for (TAAQuestion* question : q.Questions())
    {
        aRows.Insert(QStringLiteral("QuestionInfo"), {{QStringLiteral("QUESTION_ID"), question->ID()},
                                                      {QStringLiteral("QUESTIONNAIRE_ID"), q.ID()},
                                                      {QStringLiteral("SORT_ORDER"), question->SortOrder()},
                                                      {QStringLiteral("QUESTION"), question->Text()},
                                                      {QStringLiteral("QUESTION_NUMBER"), question->Number()},
                                                      {QStringLiteral("HEADER"), question->Header()},
                                                      {QStringLiteral("HEADERDESCRIP"), question->HeaderText()},
                                                      {QStringLiteral("PRINTHEIGHT"), question->PrintHeight()},
                                                      {QStringLiteral("MAXSCREENHEIGHT"), question->ImageMaxHeight()}});
        ++aCounts.Questions;
        for (TAAAnswer* answer : question->Answers())
            aRows.Insert(QStringLiteral("AnswerInfo"), {{QStringLiteral("ANSWER_ID"), answer->ID()},
                                                        {QStringLiteral("QUESTION_ID"), question->ID()},
                                                        {QStringLiteral("SORT_ORDER"), answer->SortOrder()},
                                                        {QStringLiteral("ANSWER"), answer->Text()},
                                                        {QStringLiteral("ANSWER_VALUE"), answer->Value1()},
                                                        {QStringLiteral("ANSWER_VALUE2"), answer->Value2()}});
    }
    const auto writeFund = [&](const TAAFund* aFund, int aPortfolioID, const QVariant& aFamilyID) {
        aRows.Insert(QStringLiteral("FundInfo"), {{QStringLiteral("FUND_ID"), aFund->ID()},
                                                  {QStringLiteral("PORTFOLIO_ID"), aPortfolioID},
                                                  {QStringLiteral("FAMILYFUND_ID"), aFamilyID},
                                                  {QStringLiteral("Fund_Name"), aFund->Name()},
                                                  {QStringLiteral("Weight"), aFund->Weight()},
                                                  {QStringLiteral("Notes"), BlobText(aFund->Notes())},
                                                  {QStringLiteral("Sort_Order"), aFund->SortOrder()},
                                                  {QStringLiteral("MEAN"), aFund->Mean()},
                                                  {QStringLiteral("STDDEV"), aFund->StdDev()}});
        ++aCounts.Funds;
    };
    for (TAAPortfolio* portfolio : q.Models())
    {
        aRows.Insert(QStringLiteral("PortfolioInfo"), {{QStringLiteral("PORTFOLIO_ID"), portfolio->ID()},
                                                       {QStringLiteral("Questionnaire_ID"), q.ID()},
                                                       {QStringLiteral("SORT_ORDER"), portfolio->SortOrder()},
                                                       {QStringLiteral("Lo_Range"), portfolio->Low1()},
                                                       {QStringLiteral("Hi_Range"), portfolio->High1()},
                                                       {QStringLiteral("Lo_Range2"), portfolio->Low2()},
                                                       {QStringLiteral("Hi_Range2"), portfolio->High2()},
                                                       {QStringLiteral("MEAN"), portfolio->Mean()},
                                                       {QStringLiteral("STDDEV"), portfolio->StdDev()},
                                                       {QStringLiteral("RATEOFRETURN"), portfolio->ROR()},
                                                       {QStringLiteral("Portfolio_Name"), portfolio->Name()},
                                                       {QStringLiteral("DESCRIPTION"), portfolio->Description()},
                                                       {QStringLiteral("Notes"), BlobText(portfolio->Notes())}});
        ++aCounts.Portfolios;
        if (q.PortfolioMethod() == aapmtFamilyFunds)
            for (TAAFamilyFund* family : portfolio->Families())
            {
                aRows.Insert(QStringLiteral("FamilyFundInfo"),
                             {{QStringLiteral("FAMILYFUND_ID"), family->ID()},
                              {QStringLiteral("PORTFOLIO_ID"), portfolio->ID()},
                              {QStringLiteral("SORT_ORDER"), family->SortOrder()},
                              {QStringLiteral("FAMILYFUND_NAME"), family->Name()},
                              {QStringLiteral("NOTES"), BlobText(family->Notes())},
                              {QStringLiteral("MEAN"), family->Mean()},
                              {QStringLiteral("STDDEV"), family->StdDev()},
                              {QStringLiteral("DEFAULTFAMILY"), Flag(family->FamilyFundType() == aafftDefault)},
                              {QStringLiteral("IsRecommended"), Flag(family->FamilyFundType() == aafftRecommended)}});
                for (TAAFund* fund : family->Funds())
                    writeFund(fund, portfolio->ID(), family->ID());
            }
        else
            for (TAAFund* fund : portfolio->Funds())
                writeFund(fund, portfolio->ID(), QVariant());
    }
    for (TAAFootnote* note : report.Footers())
        aRows.Insert(QStringLiteral("FootnoteInfo"), {{QStringLiteral("FOOTNOTE_ID"), ++aFootnoteID},
                                                      {QStringLiteral("Questionnaire_ID"), q.ID()},
                                                      {QStringLiteral("SORT_ORDER"), note->SortOrder()},
                                                      {QStringLiteral("FOOTNOTE_NUMBER"), note->Number()},
                                                      {QStringLiteral("FOOTNOTE"), note->Text()}});
}

}   // namespace

TAAReturnSeries ReadAAReturnSeries(const QString& aFileName)
{
    TAAReturnSeries series;
    const QStringList lines = SplitTextLines(ReadUtf8(aFileName));
    for (int i = 0; i < lines.size(); ++i)
    {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        TAAReturnYear year;
        bool ok = parts.size() == 4;
        if (ok)
            year.Year = parts[0].toInt(&ok);
        for (int k = 0; ok && k < 3; ++k)
            year.Returns[k] = parts[k + 1].toDouble(&ok);
        if (!ok)
            SourceError(aFileName, QStringLiteral("line %1: a year line is Year Stocks Bonds Bills").arg(i + 1));
        if (!series.empty() && year.Year != series.back().Year + 1)
            SourceError(aFileName, QStringLiteral("line %1: year %2 does not follow %3")
                                       .arg(i + 1)
                                       .arg(year.Year)
                                       .arg(series.back().Year));
        series.push_back(year);
    }
    if (series.size() < 2)
        SourceError(aFileName, QStringLiteral("fewer than two years of returns"));
    return series;
}

TAAMixStatistics AAMixStatistics(const TAAReturnSeries& aSeries, const double (&aWeights)[3])
{
    TAAMixStatistics stats;
    if (aSeries.empty())
        return stats;
    std::vector<double> returns;
    returns.reserve(aSeries.size());
    for (const TAAReturnYear& year : aSeries)
        returns.push_back(aWeights[0] * year.Returns[0] + aWeights[1] * year.Returns[1] +
                          aWeights[2] * year.Returns[2]);
    const double n = static_cast<double>(returns.size());
    double sum = 0.0;
    double logGrowth = 0.0;
    for (double r : returns)
    {
        sum += r;
        logGrowth += std::log1p(r / 100.0);
    }
    stats.Mean = sum / n;
    double squares = 0.0;
    for (double r : returns)
        squares += (r - stats.Mean) * (r - stats.Mean);
    stats.StdDev = returns.size() > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;
    stats.ROR = std::expm1(logGrowth / n) * 100.0;
    return stats;
}

std::unique_ptr<TAAQuestionnaire> LoadAAQuestionnaireSource(const QString& aFileName, const TAAReturnSeries& aSeries)
{
    if (!QFileInfo::exists(aFileName))
        SourceError(aFileName, QStringLiteral("is missing"));
    TMemIniFile ini;
    ini.SetText(ReadUtf8(aFileName));
    auto q = std::make_unique<TAAQuestionnaire>(0, QString(), aapmtNormal, aasmNone, aasmStandard, QString(), QString(),
                                                true);
    q->LoadFromINIFile(ini);
    if (q->ID() <= 0 || q->Name().trimmed().isEmpty())
        SourceError(aFileName, QStringLiteral("[Main] needs an ID above 0 and a Name"));
    q->Models().SetModelType(q->PortfolioMethod());

    QHash<int, int> seriesOf;
    QStringList keys;
    ini.ReadSection(QStringLiteral("ReturnSeries"), keys);
    for (const QString& key : keys)
    {
        bool ok = false;
        const int id = key.toInt(&ok);
        const int kind = SeriesKindOf(ini.ReadString(QStringLiteral("ReturnSeries"), key, QString()));
        if (!ok || kind < 0)
            SourceError(aFileName, QStringLiteral("[ReturnSeries] %1: a fund ID = Stocks, Bonds or Bills").arg(key));
        seriesOf.insert(id, kind);
    }

    for (TAAPortfolio* portfolio : q->Models())
    {
        if (portfolio->PortfolioMethod() != q->PortfolioMethod())
            SourceError(
                aFileName,
                QStringLiteral("portfolio %1 does not hold its funds as the questionnaire says").arg(portfolio->ID()));
        TAAMixStatistics stats;
        if (q->PortfolioMethod() == aapmtFamilyFunds)
        {
            if (portfolio->Families().IsEmpty())
                SourceError(aFileName, QStringLiteral("portfolio %1 has no fund family").arg(portfolio->ID()));
            for (TAAFamilyFund* family : portfolio->Families())
            {
                FillFundStatistics(family->Funds(), seriesOf, aSeries, aFileName);
                const TAAMixStatistics familyStats = FundsStatistics(family->Funds(), seriesOf, aSeries);
                family->SetMean(Round2(familyStats.Mean));
                family->SetStdDev(Round2(familyStats.StdDev));
            }
            const TAAFamilyFund* main = portfolio->Families().DefaultFamily();
            stats = FundsStatistics((main ? main : portfolio->Families().First())->Funds(), seriesOf, aSeries);
        }
        else
        {
            if (portfolio->Funds().IsEmpty())
                SourceError(aFileName, QStringLiteral("portfolio %1 has no funds").arg(portfolio->ID()));
            FillFundStatistics(portfolio->Funds(), seriesOf, aSeries, aFileName);
            stats = FundsStatistics(portfolio->Funds(), seriesOf, aSeries);
        }
        portfolio->SetMean(Round2(stats.Mean));
        portfolio->SetStdDev(Round2(stats.StdDev));
        portfolio->SetROR(Round2(stats.ROR));
    }
    return q;
}

TAssetAllocDBCounts BuildAssetAllocDatabase(const QString& aSourceFolder, const QString& aDatabasePath)
{
    const QDir source(aSourceFolder);
    const QString releaseFile = source.filePath(QStringLiteral("release.ini"));
    if (!QFileInfo::exists(releaseFile))
        SourceError(releaseFile, QStringLiteral("is missing"));
    TMemIniFile release;
    release.SetText(ReadUtf8(releaseFile));
    const int releaseID = release.ReadInteger(QStringLiteral("Release"), QStringLiteral("ID"), 0);
    const QString releaseName = release.ReadString(QStringLiteral("Release"), QStringLiteral("Name"), QString());
    const int defaultID = release.ReadInteger(QStringLiteral("Release"), QStringLiteral("DefaultQuestionnaire"), -1);
    if (releaseID <= 0 || releaseName.isEmpty())
        SourceError(releaseFile, QStringLiteral("[Release] needs an ID above 0 and a Name"));

    const TAAReturnSeries series = ReadAAReturnSeries(source.filePath(QStringLiteral("returns.txt")));

    const QDir folder(source.filePath(QStringLiteral("questionnaires")));
    const QStringList files = folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        SourceError(folder.path(), QStringLiteral("holds no questionnaire (*.ini)"));
    std::vector<TSourceQuestionnaire> questionnaires;
    TUniqueIDs questionnaireIDs("questionnaire"), questionIDs("question"), answerIDs("answer"),
        portfolioIDs("portfolio"), familyIDs("fund family"), fundIDs("fund");
    for (const QString& name : files)
    {
        TSourceQuestionnaire item;
        item.File = folder.filePath(name);
        item.Model = LoadAAQuestionnaireSource(item.File, series);
        TMemIniFile ini;
        ini.SetText(ReadUtf8(item.File));
        item.Visible = ini.ReadBool(QStringLiteral("Database"), QStringLiteral("Visible"), true);
        item.Released = ini.ReadBool(QStringLiteral("Database"), QStringLiteral("Released"), true);
        item.HeaderDisplayOption = ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("HeaderDisplayOption"), 0);
        item.HeaderQsStartOnNextPage =
            ini.ReadBool(QStringLiteral("Main"), QStringLiteral("HeaderQsStartOnNextPage"), false);
        const TAAQuestionnaire& q = *item.Model;
        questionnaireIDs.Take(q.ID(), item.File);
        for (TAAQuestion* question : q.Questions())
        {
            questionIDs.Take(question->ID(), item.File);
            for (TAAAnswer* answer : question->Answers())
                answerIDs.Take(answer->ID(), item.File);
        }
        for (TAAPortfolio* portfolio : q.Models())
        {
            portfolioIDs.Take(portfolio->ID(), item.File);
            for (TAAFamilyFund* family : portfolio->Families())
            {
                familyIDs.Take(family->ID(), item.File);
                for (TAAFund* fund : family->Funds())
                    fundIDs.Take(fund->ID(), item.File);
            }
            for (TAAFund* fund : portfolio->Funds())
                fundIDs.Take(fund->ID(), item.File);
        }
        questionnaires.push_back(std::move(item));
    }

    TAssetAllocDBCounts counts;
    BuildBeside(aDatabasePath, [&](const QString& building) {
        TFBConnection conn(building);
        conn.SetSqlDialect(3);
        conn.CreateDatabase();
        try
        {
            for (const char* ddl : Schema)
                conn.ExecuteImmediate(QString::fromLatin1(ddl));
            conn.DefaultTransaction().Commit();

            TFBTransaction tx(conn);
            TRowWriter rows(conn, tx);
            rows.Insert(QStringLiteral("ReleaseInfo"), {{QStringLiteral("RELEASE_ID"), releaseID},
                                                        {QStringLiteral("Release_Name"), releaseName},
                                                        {QStringLiteral("DEFAULT_QUESTIONNAIRE_ID"), defaultID}});
            int footnoteID = 0;
            for (const TSourceQuestionnaire& item : questionnaires)
            {
                WriteQuestionnaire(rows, item, footnoteID, counts);
                if (item.Released)
                    rows.Insert(QStringLiteral("QuestionnaireReleaseList"),
                                {{QStringLiteral("Release_ID"), releaseID},
                                 {QStringLiteral("Questionnaire_ID"), item.Model->ID()}});
            }
            tx.Commit();
            conn.Disconnect();
        }
        catch (...)
        {
            conn.Disconnect();
            throw;
        }
    });
    return counts;
}
