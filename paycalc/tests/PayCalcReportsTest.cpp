// The paycheck reports of the shipped catalogue printed for a married
// couple through the paycheck pipelines and read back from the PDF, and
// every field a shipped paycheck template names answered by its pipeline.
#include "PayCalcPrintFixture.h"
#include "paycalc/tests/PayProjFixture.h"

#include "core/types/Exception.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Prints paycheck reports for each spouse, compares the text of the PDF with figures read straight
// from the calculator, and checks that the pipelines answer the fields the templates name.
// Printing keeps a fixed order: Prepare takes the person and a 1040 flag, Render prints through
// the pipelines of FPrint, and ExpectFigures looks the amounts up in the text. The field walk
// prints nothing: it collects names from the template JSON and asks the pipelines for each one.
// These four IDs are the printed reports; the walk has a longer list of its own.
constexpr int PaycheckReportIDs[] = {1335, 1341, 1358, 1359};

class PayCalcReports : public PayCalcPrintTest
{
protected:
    // Wraps the base Render with this fixture's pipelines. Faults gathered while printing fail the
    // check under the report ID but do not stop it, so the caller still gets the text for its own
    // checks.
    QString Render(int aReportID, const QString& aName)
    {
        QStringList faults;
        const QString text = CatalogueReportTest::Render(aReportID, FPrint->Pipelines(), aName, nullptr, nullptr,
                                                         nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        // Line breaks and runs of spaces become single spaces, so a title wrapped over two lines
        // is still found as one phrase.
        return text.simplified();
    }

    // The figures of the printed person's paychecks each report shows.
    void ExpectFigures(const QString& aText, TClientSpouse aCS, std::initializer_list<TPaycheckIllustrationType> aTypes)
    {
        for (TPaycheckIllustrationType t : aTypes)
        {
            SCOPED_TRACE(PaycheckScenarioName(t).toStdString());
            // The column titles print above the rows also when another
            // report has walked the rows before.
            EXPECT_TRUE(aText.contains(PaycheckScenarioName(t))) << aText.toStdString();
            // The expected amounts come from the live paycheck and not from constants: what is
            // checked is that print and calculator agree.
            TPaycheck& p = Pay(t, aCS);
            for (const QString& figure : {Money(p.THP()), Money(p.NetTaxableCalc()), Money(p.FedTaxCalc()),
                                          Money(p.TSADollarCalc())})
                EXPECT_TRUE(aText.contains(figure)) << figure.toStdString() << "\n" << aText.toStdString();
        }
    }
};

TEST_F(PayCalcReports, TheCatalogueListsThemAsPaycheckReports)
{
    for (int id : PaycheckReportIDs)
    {
        SCOPED_TRACE(id);
        TDateTime revised = 0;
        EXPECT_FALSE(FCatalogue->LoadDBReport(id, revised).isEmpty());
    }
}

TEST_F(PayCalcReports, EachPaycheckReportPrintsBothSpousesFiguresToTheCent)
{
    struct TCase
    {
        int ID;
        bool Fed1040;
        // An initializer_list does not own its elements. They live as long as the cases array
        // because they are braced in place there; a copy kept beyond it would dangle.
        std::initializer_list<TPaycheckIllustrationType> Columns;
        const char* Title;
    };
    const TCase cases[] = {
        {1335, false, {pitCurrent, pitMaximum, pitProposed1, pitProposed2}, "Paycheck Comparison"},
        {1341, false, {pitCurrent, pitMaximum, pitProposed2}, "Three Paychecks"},
        {1358, false, {pitCurrent, pitProposed1}, "Current and Focused Paycheck"},
        {1359, true, {pitCurrent, pitProposed1, pitWholeYear, pitPartialYear}, "Form 1040 Comparison"},
    };
    // Two persons times four reports make eight prints, each with its own Prepare because person
    // and 1040 flag change between rounds.
    for (TClientSpouse cs : {csClient, csSpouse})
        for (const TCase& c : cases)
        {
            SCOPED_TRACE(c.ID);
            SCOPED_TRACE(int(cs));
            Prepare(cs, c.Fed1040);
            const QString text =
                Render(c.ID, cs == csClient ? u"paycheck-report"_s : u"paycheck-report-spouse"_s);
            EXPECT_TRUE(text.contains(QLatin1String(c.Title))) << text.toStdString();
            EXPECT_TRUE(text.contains(FMaster->GetPersonName(cs))) << text.toStdString();
            EXPECT_TRUE(text.contains(u"For illustrative purposes only."_s)) << text.toStdString();
            ExpectFigures(text, cs, c.Columns);
            if (c.Fed1040)
            {
                // Only 1359 sets the flag. Its amounts are looked up for the Proposed #1 return
                // alone, though it prints four columns.
                TFed1040Return& focused = FPayCalc->Federal().Returns(pitProposed1);
                for (const QString& figure : {Money(focused.TotalWages()), Money(focused.NetTaxable()),
                                              Money(focused.TaxDue()), u"Schedule A"_s, u"Adjustments to Income"_s})
                    EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
            }
        }
}

// ------------------------------------------------------------ field walk

// The (pipeline, field) pairs a template names: its data-aware objects and
// the pipeline['field'] reads of its event code.
void CollectFields(const QJsonValue& aValue, QSet<QPair<QString, QString>>& aFields)
{
    // Matches a name starting with pl and a single-quoted field: plPay['THP'] would give the pair
    // (plPay, THP). Static, so the recursion compiles it once.
    static const QRegularExpression read(uR"((pl\w+)\['(\w+)'\])"_s);
    if (aValue.isObject())
    {
        const QJsonObject o = aValue.toObject();
        if (o.contains(u"pipeline"_s) && o.contains(u"field"_s))
            aFields.insert({o[u"pipeline"_s].toString(), o[u"field"_s].toString()});
        for (auto it = o.begin(); it != o.end(); ++it)
        {
            // Strings are searched for reads in event code; other values recurse, and numbers,
            // booleans and nulls end there. The set drops repeated pairs.
            if (it.value().isString())
                for (auto m = read.globalMatch(it.value().toString()); m.hasNext();)
                {
                    const auto match = m.next();
                    aFields.insert({match.captured(1), match.captured(2)});
                }
            else
                CollectFields(it.value(), aFields);
        }
    }
    else if (aValue.isArray())
        for (const QJsonValue& v : aValue.toArray())
            CollectFields(v, aFields);
}

TEST_F(PayCalcReports, EveryFieldAShippedPaycheckTemplateNamesAnswers)
{
    Prepare(csClient, true);
    TPayProjFixture projection;
    projection.Assign(pitProposed1);
    projection.Print().PreparePrint(pitProposed1);
    // A copy of the list, so the pipelines appended below do not reach FPrint. It holds bare
    // pointers: projection has to outlive the walk.
    std::vector<TppDataPipeline*> pipelines = FPrint->Pipelines();
    for (TppDataPipeline* p : projection.Print().Pipelines())
        pipelines.push_back(p);
    for (TppDataPipeline* p : FMaster->Reports().Pipelines())
        pipelines.push_back(p);

    int checked = 0;
    for (int id : {1335, 1341, 1346, 1347, 1348, 1358, 1359})
    {
        SCOPED_TRACE(id);
        TDateTime revised = 0;
        const QJsonDocument doc = QJsonDocument::fromJson(FCatalogue->LoadDBReport(id, revised));
        ASSERT_TRUE(doc.isObject());
        QSet<QPair<QString, QString>> fields;
        CollectFields(doc.object(), fields);
        EXPECT_FALSE(fields.isEmpty());
        for (const auto& [pipelineName, field] : fields)
        {
            SCOPED_TRACE((pipelineName + u'.' + field).toStdString());
            TppDataPipeline* p = FindPipeline(pipelines, pipelineName);
            // Must be an ASSERT, since the lines below dereference p.
            ASSERT_NE(p, nullptr);
            EXPECT_GE(p->IndexOfField(field), 0) << "not declared";
            // Moves to the first row before the value is read.
            p->First();
            EXPECT_NO_THROW(p->GetFieldValue(field));
            ++checked;
        }
    }
    // Keeps the walk from passing on next to nothing. Pairs are counted per report, so a field
    // named by two templates counts twice.
    EXPECT_GT(checked, 50);
}

}   // namespace
