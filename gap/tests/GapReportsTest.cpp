// The gap reports of the shipped catalogue printed for a married household
// (the client with a defined-benefit plan of three options, the spouse with
// a defined-contribution plan) through the gap report data module and the
// main data module's pipelines, read back from the PDF; and every field a
// gap template names, checked against the pipelines that serve it.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/GAdmCalcs.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DCAccount.h"
#include "GapReportTestSupport.h"
#include "plans/model/PensionPlan.h"
#include "reports/ReportsDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The gap reports the catalogue lists: its rows of report type "PENSION".
std::vector<TReportsSourceRow> GapCatalogueRows()
{
    std::vector<TReportsSourceRow> result;
    for (const TReportsSourceRow& row : ReadReportsSource(ShippedReportsFolder()))
        if (row.TypeOfReport.compare(u"PENSION"_s, Qt::CaseInsensitive) == 0)
            result.push_back(row);
    return result;
}

// Every (pipeline, field) a template's objects name, and the report
// definition fields its event code reads.
void CollectFields(const QJsonValue& aValue, std::set<std::pair<QString, QString>>& aFields)
{
    if (aValue.isArray())
    {
        for (const QJsonValue& v : aValue.toArray())
            CollectFields(v, aFields);
        return;
    }
    if (!aValue.isObject())
        return;
    const QJsonObject o = aValue.toObject();
    if (o.contains(u"pipeline"_s) && o.contains(u"field"_s))
        aFields.insert({o[u"pipeline"_s].toString(), o[u"field"_s].toString()});
    if (o.contains(u"OnPrint"_s))
    {
        static const QRegularExpression ref(u"(pl[A-Za-z]+)\\['([A-Za-z0-9_]+)'\\]"_s);
        for (const auto& m : ref.globalMatch(o[u"OnPrint"_s].toString()))
            aFields.insert({m.captured(1), m.captured(2)});
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        CollectFields(it.value(), aFields);
}

class GapReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FMaster->LoadFile(FClientID);
        FCalcs = std::make_unique<TRetireCalcs>(false);
        GapDBHousehold(*FCalcs);
        GapGivePlan(*FCalcs, FCalcs->Spouse(), pptDC, u"County 457 Plan"_s);
        FModule = std::make_unique<TdmDBCalcs>(*FCalcs, FMaster.get());
        FModule->PreparePrint();
    }

    void TearDown() override
    {
        FModule.reset();
        FCalcs.reset();
        CatalogueReportTest::TearDown();
    }

    QString Render(int aReportID)
    {
        QStringList faults;
        const QString text =
            CatalogueReportTest::Render(aReportID, FModule->Pipelines(), u"gap"_s, nullptr, nullptr, nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        // pdftotext gives the font's ligatures as such.
        return QString(text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    QVariant Value(const char* aPipeline, int aRecord, const char* aField)
    {
        TppDataPipeline* p = FModule->Pipeline(QString::fromLatin1(aPipeline));
        p->First();
        for (int i = 0; i < aRecord; ++i)
            p->Next();
        return p->GetFieldValue(QString::fromLatin1(aField));
    }

    static QString Dollars(double aValue) { return FormatCurrencyText(aValue, 0); }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TdmDBCalcs> FModule;
};

TEST_F(GapReports, TheCatalogueListsTheGapReports)
{
    std::vector<int> ids;
    for (const TReportsSourceRow& row : GapCatalogueRows())
        ids.push_back(row.ReportID);
    EXPECT_EQ(ids, (std::vector<int>{1175, 1178, 1182, 1327, 1362}));
    for (int id : ids)
    {
        TDateTime revised = 0;
        EXPECT_FALSE(FCatalogue->LoadDBReport(id, revised).isEmpty()) << id;
    }
}

TEST_F(GapReports, EveryFieldAGapTemplateNamesIsServed)
{
    std::vector<TppDataPipeline*> pipelines = FModule->Pipelines();
    const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
    pipelines.insert(pipelines.end(), master.begin(), master.end());
    const std::vector<TReportsSourceRow> rows = GapCatalogueRows();
    ASSERT_FALSE(rows.empty());
    for (const TReportsSourceRow& row : rows)
    {
        SCOPED_TRACE(row.ReportID);
        std::set<std::pair<QString, QString>> fields;
        CollectFields(QJsonDocument::fromJson(row.TheReport).object(), fields);
        EXPECT_GT(fields.size(), 3u);
        for (const auto& [pipelineName, field] : fields)
        {
            TppDataPipeline* pipeline = FindPipeline(pipelines, pipelineName);
            ASSERT_NE(pipeline, nullptr) << pipelineName.toStdString();
            EXPECT_GE(pipeline->IndexOfField(field), 0) << pipelineName.toStdString() << "." << field.toStdString();
        }
    }
}

TEST_F(GapReports, TheClientDataPrintsThePersonsTheirLinesAndTheDefinedContributionSummary)
{
    const QString text = Render(1175);
    for (const QString& expected :
         {u"Retirement Gap: Client Data"_s, Value("plGapClientSpouse", 0, "Name").toString(),
          Value("plGapClientSpouse", 1, "Name").toString(), u"Lakeside County Retirement"_s, u"County 457 Plan"_s,
          Value("plGapClientSpouse", 0, "CurrAge").toString(), u"Page 1"_s, u"Date of Birth 5/31/1966"_s,
          u"Date of Birth 5/31/1968"_s, u"Estimated \"County 457 Plan\" Account Values"_s,
          u"Balance at Retirement"_s, u"Additional Monthly Savings Needed Starting in 12 Months"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Every line of the client data prints its prompt once.
    const TGAClientReportRecords& lines = FModule->PrintData().PersonInfo();
    ASSERT_GT(lines.Count(), 20);
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines[i]->Prompt().isEmpty())
            EXPECT_TRUE(text.contains(lines[i]->Prompt().simplified())) << lines[i]->Prompt().toStdString();
}

TEST_F(GapReports, TheIncomeByYearPrintsEveryPeriodsNeedAndShortfall)
{
    const QString text = Render(1178);
    TRetireValuesTimePeriods& periods = FCalcs->RetireValues().MonthlyAvgs();
    ASSERT_GT(periods.Count(), 2);
    EXPECT_TRUE(text.contains(u"Income by Year"_s)) << text.toStdString();
    for (int i : {0, periods.Count() - 1})
    {
        const QString year = QString::number(periods.Items(i)->Year());
        const QString need = Dollars(std::round(periods.Items(i)->TotalNeed().ToDouble()));
        EXPECT_TRUE(text.contains(year + u' ' + need)) << year.toStdString() << " " << need.toStdString() << "\n"
                                                       << text.toStdString();
    }
}

TEST_F(GapReports, TheDefinedBenefitOptionsPrintTheOptionsAndTheirValuesAtLaterAges)
{
    const QString text = Render(1182);
    const TDBOptionToPrintList& options = FModule->PrintData().DBOptions();
    ASSERT_EQ(options.Count(), 3);
    for (const QString& expected :
         {u"Retirement Gap: Defined Benefit Options"_s, u"Single Life"_s, u"Joint and 50% Survivor"_s,
          u"Joint and 100% Survivor"_s, u"N/A"_s, Dollars(std::round(options[0]->BothValue)),
          Dollars(options[1]->LifetimeCost), Dollars(options[2]->LifetimeCost), u"5/2027"_s, u"5/2036"_s,
          Dollars(80000)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(GapReports, TheSavingsNeededPrintsTheCaseTotals)
{
    const QString text = Render(1327);
    TRetireSavingValues& values = FCalcs->RetireValues();
    for (const QString& expected :
         {u"Savings Needed"_s, u"Savings balance at retirement"_s,
          Dollars(std::round(values.RetireBalance().ToDouble())),
          Value("plGapConfig", 0, "AddMonthlySavingsOneYear").toString(),
          Value("plGapConfig", 0, "RetireInflation").toString()})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(GapReports, TheNotesAndDisclosurePrintTheDisclaimerWithTheDefinedBenefitSentence)
{
    const QString text = Render(1362);
    for (const QString& expected :
         {u"Plan Notes"_s, u"Rates of return are hypothetical"_s, u"all available income options."_s,
          u"Calculated values from defined benefit plans are estimates only."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (int i = 0; i < int(FModule->Notations().size()); ++i)
        EXPECT_TRUE(text.contains(FModule->Notations()[i].left(30).simplified()))
            << FModule->Notations()[i].toStdString();
}

}   // namespace
