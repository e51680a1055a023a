// The parameters of page-note variables: what Parse takes out of a
// reference, and the article, possessive and decimals they put on a value.
#include "gap/VariableParams.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TParsed
{
    QString Param;
    TVariablePos Position;
    int Value;
    bool operator==(const TParsed&) const = default;
};

std::vector<TParsed> ParamsOf(const TVariableParameters& aParams)
{
    std::vector<TParsed> result;
    for (int i = 0; i < aParams.Count(); ++i)
        result.push_back({aParams[i].Param(), aParams[i].Position(), aParams[i].Value()});
    return result;
}

}   // namespace

TEST(VariableParameters, ParseTakesTheBracketsOutAndNotesTheirSide)
{
    struct TCase
    {
        QString Text;
        QString Name;
        std::vector<TParsed> Params;
    };
    const TCase cases[] = {
        {u"<a>Person"_s, u"Person"_s, {{u"a"_s, vpBefore, 0}}},
        {u"PlanName<'s>"_s, u"PlanName"_s, {{u"'s"_s, vpAfter, 0}}},
        {u"<a>PlanName<'s>"_s, u"PlanName"_s, {{u"a"_s, vpBefore, 0}, {u"'s"_s, vpAfter, 0}}},
        {u"InflationRate<d:1>"_s, u"InflationRate"_s, {{u"d"_s, vpAfter, 1}}},
        // A group that reaches the front once the one before it is gone
        // stands before the name as well.
        {u"<a><x>Name"_s, u"Name"_s, {{u"a"_s, vpBefore, 0}, {u"x"_s, vpBefore, 0}}},
        {u"Na<>me"_s, u"Name"_s, {{u""_s, vpAfter, 0}}},
        // An unclosed bracket ends the parsing and leaves the text as it is.
        {u"A<b"_s, u"A<b"_s, {}},
        {u"<a>B<c"_s, u"B<c"_s, {{u"a"_s, vpBefore, 0}}},
        {u"Plain"_s, u"Plain"_s, {}},
    };
    for (const TCase& c : cases)
    {
        TVariableParameters params;
        params.Add(vpAfter, u"left over"_s);   // Parse always starts empty
        EXPECT_EQ(params.Parse(c.Text), c.Name) << c.Text.toStdString();
        EXPECT_EQ(ParamsOf(params), c.Params) << c.Text.toStdString();
    }
}

TEST(VariableParameters, AddSplitsANumberAfterTheColon)
{
    struct TCase
    {
        QString Text;
        QString Name;
        int Value;
    };
    const TCase cases[] = {
        {u"d:1"_s, u"d"_s, 1}, {u"d:x"_s, u"d"_s, -1}, {u"d:"_s, u"d"_s, -1},
        {u":5"_s, u":5"_s, 0}, {u"d:2:3"_s, u"d"_s, -1}, {u"a"_s, u"a"_s, 0},
    };
    for (const TCase& c : cases)
    {
        TVariableParameters params;
        const TVariableParameter& p = params.Add(vpBefore, c.Text);
        EXPECT_EQ(p.Param(), c.Name) << c.Text.toStdString();
        EXPECT_EQ(p.Value(), c.Value) << c.Text.toStdString();
        EXPECT_EQ(p.Position(), vpBefore);
    }
}

TEST(VariableParameters, AddParamsPutsTheArticleAndThePossessiveOnTheValue)
{
    struct TCase
    {
        QString Reference;
        QString Value;
        QString Expected;
    };
    const TCase cases[] = {
        {u"<a>Person"_s, u"Ellen"_s, u"an Ellen"_s},
        {u"<a>Person"_s, u"John"_s, u"a John"_s},
        {u"<a>Person"_s, u"Yves"_s, u"an Yves"_s},
        {u"<a>Person"_s, u"ursula"_s, u"an ursula"_s},
        {u"<a>Person"_s, u""_s, u"a "_s},
        {u"PlanName<'s>"_s, u"Acme Plans"_s, u"Acme Plans\u2019"_s},
        {u"PlanName<'s>"_s, u"ACME PLANS"_s, u"ACME PLANS\u2019"_s},
        {u"PlanName<'s>"_s, u"Acme Plan"_s, u"Acme Plan\u2019s"_s},
        {u"PlanName<\u2019s>"_s, u"Acme Plan"_s, u"Acme Plan\u2019s"_s},
        {u"PlanName<'S>"_s, u"Acme Plan"_s, u"Acme Plan\u2019s"_s},
        {u"PlanName<'s>"_s, u""_s, u""_s},
        // Both decided on the value, not on the text built so far.
        {u"<a>Person<'s>"_s, u"Ellen"_s, u"an Ellen\u2019s"_s},
        // Written after the name the article goes behind, before it the
        // possessive goes in front.
        {u"Person<a>"_s, u"Ellen"_s, u"Ellenan "_s},
        {u"<'s>Person"_s, u"Ellen"_s, u"\u2019sEllen"_s},
        {u"<x>Person<d:2>"_s, u"Ellen"_s, u"Ellen"_s},
    };
    for (const TCase& c : cases)
    {
        TVariableParameters params;
        params.Parse(c.Reference);
        EXPECT_EQ(params.AddParams(c.Value), c.Expected) << c.Reference.toStdString() << " / " << c.Value.toStdString();
    }
}

TEST(VariableParameters, FormattedPercentChoosesTheArticleByHowTheNumberIsSaid)
{
    struct TCase
    {
        double Percent;
        QString Expected;
    };
    const TCase cases[] = {
        {8, u"an 8%"_s},      {11, u"an 11%"_s}, {11.5, u"an 11.5%"_s}, {18, u"an 18%"_s},
        {80.5, u"an 80.5%"_s}, {5, u"a 5%"_s},   {12, u"a 12%"_s},      {19, u"a 19%"_s},
        {3.25, u"a 3.25%"_s},
    };
    for (const TCase& c : cases)
    {
        TVariableParameters params;
        params.Parse(u"<a>InflationRate"_s);
        EXPECT_EQ(params.FormattedPercent(c.Percent, 2), c.Expected) << c.Percent;
        // The article is consumed: the value gets no second one.
        EXPECT_EQ(params.AddParams(c.Expected), c.Expected) << c.Percent;
    }
}

TEST(VariableParameters, TheLastDecimalsParameterOverridesTheDecimalsPassedIn)
{
    struct TCase
    {
        QString Reference;
        double Percent;
        QString Expected;
    };
    const TCase cases[] = {
        {u"InflationRate"_s, 3.256, u"3.26%"_s},
        {u"InflationRate<d:1>"_s, 3.256, u"3.3%"_s},
        {u"InflationRate<d:4><d:0>"_s, 3.256, u"3%"_s},
        {u"InflationRate<d:1>"_s, 3.0, u"3%"_s},
        // A decimals parameter that is no number keeps the page's decimals.
        {u"InflationRate<d:x>"_s, 3.256, u"3.26%"_s},
    };
    for (const TCase& c : cases)
    {
        TVariableParameters params;
        params.Parse(c.Reference);
        EXPECT_EQ(params.FormattedPercent(c.Percent, 2), c.Expected) << c.Reference.toStdString();
    }
}
