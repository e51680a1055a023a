// The printed General Overview's lines and pipelines: the plus sign and the
// total rule of the last line, what a notation line and an indented line
// answer, records outside the lists, the single-value pipeline, clearing,
// and the pipelines listed with the gap module's while the module lives.
#include "gap/GeneralOverviewPrint.h"

#include "../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Goes back to the first record and steps forward, so the calls can be made in any order of
// records. The pipeline is left on the record that was read.
QVariant At(TppDataPipeline& aPipeline, int aRecord, const QString& aField)
{
    aPipeline.First();
    for (int i = 0; i < aRecord; ++i)
        aPipeline.Next();
    return aPipeline.GetFieldValue(aField);
}

TEST(GeneralOverviewPrint, ThePlusAndTheTotalRuleGoOnlyToTheLastOfSeveralLines)
{
    // Lines is how many lines a list gets, and Marked says whether its last one should then carry
    // the plus sign and the total rule.
    struct TCase
    {
        int Lines;
        bool Marked;
    };
    // An empty list must accept both calls without gaining a line, and a single line stays
    // unmarked because there is nothing to add up. With three lines only the one at index 2 is
    // marked.
    for (const TCase c : {TCase{0, false}, TCase{1, false}, TCase{2, true}, TCase{3, true}})
        for (TGeneralValueType type : {gvtIncomeNeeded, gvtIncomeSource, gvtSavingsSolution})
        {
            SCOPED_TRACE(testing::Message() << c.Lines << " lines, list " << int(type));
            // A new module for each case, made without a gap module, so no lines are carried over
            // from the case before.
            TdmRetireGeneralOverview dm;
            for (int i = 0; i < c.Lines; ++i)
                dm.AddLine(type, false, u"Line %1"_s.arg(i), u"$1"_s, u"$2"_s);
            dm.AddPlusToLastLine(type);
            dm.AddTotalLineToLastLine(type);
            const TGeneralReportLines& lines = dm.GetLines(type);
            ASSERT_EQ(lines.Count(), c.Lines);
            for (int i = 0; i < lines.Count(); ++i)
            {
                const bool last = i == lines.Count() - 1;
                EXPECT_EQ(lines.Items(i)->FShowPlusSign, c.Marked && last) << i;
                EXPECT_EQ(lines.Items(i)->FShowTotalLine, c.Marked && last) << i;
            }
            // The other lists are left alone.
            for (TGeneralValueType other : {gvtIncomeNeeded, gvtIncomeSource, gvtSavingsSolution})
                if (other != type)
                    EXPECT_EQ(dm.GetLines(other).Count(), 0);
        }
}

TEST(GeneralOverviewPrint, ANotationAndAnIndentedLineAnswerTheirOwnFields)
{
    TdmRetireGeneralOverview dm;
    // Three income records follow: a notation, an indented line and a plain one. They are read
    // below as records 0, 1 and 2, so their order here matters.
    dm.AddNotation(gvtIncomeSource, u"Ann"_s);
    // AddLine returns the line it added, which lets the bold flag be set on it. With the second
    // argument true the text is served under Indent and Caption stays empty.
    dm.AddLine(gvtIncomeSource, true, u"Ann IRA"_s, u"$1,200"_s, u"$1,350"_s)->FBoldLine = true;
    dm.AddLine(gvtIncomeSource, false, u"Total Income"_s, u"$5,000"_s, u"$5,400"_s);
    dm.AddNotation(gvtSavingsSolution, u"Earliest Fully Funded Retirement Date"_s);
    dm.AddLine(gvtSavingsSolution, true, u"Client"_s, u"3/31/2031"_s);
    // The lists are complete before BeforePrint, and the pipelines are read after it.
    dm.BeforePrint();
    TppJITPipeline& incomes = dm.plGOIncomes();
    ASSERT_EQ(incomes.RecordCount(), 3);
    EXPECT_EQ(At(incomes, 0, u"Notation"_s).toString(), u"Ann"_s);
    // A notation line answers its other text fields with no text. QString treats null and empty as
    // equal, so this doesn't tell which of the two is served.
    for (const char16_t* field : {u"Caption", u"Indent", u"Value1", u"Value2"})
        EXPECT_EQ(At(incomes, 0, QString::fromUtf16(field)).toString(), QString()) << QString::fromUtf16(field).toStdString();
    for (const char16_t* field : {u"ShowTotalLine", u"ShowPlusSign", u"BoldLine"})
        EXPECT_FALSE(At(incomes, 0, QString::fromUtf16(field)).toBool()) << QString::fromUtf16(field).toStdString();
    // The field names are written in lower and upper case here on purpose: the lookup doesn't
    // depend on case.
    EXPECT_EQ(At(incomes, 1, u"caption"_s).toString(), QString());
    EXPECT_EQ(At(incomes, 1, u"INDENT"_s).toString(), u"Ann IRA"_s);
    EXPECT_EQ(At(incomes, 1, u"Value1"_s).toString(), u"$1,200"_s);
    EXPECT_EQ(At(incomes, 1, u"Value2"_s).toString(), u"$1,350"_s);
    EXPECT_TRUE(At(incomes, 1, u"BoldLine"_s).toBool());
    EXPECT_EQ(At(incomes, 2, u"Caption"_s).toString(), u"Total Income"_s);
    EXPECT_EQ(At(incomes, 2, u"Indent"_s).toString(), QString());

    // The solutions' single value, under "Value"; no second value there.
    TppJITPipeline& solutions = dm.plGOSolutions();
    ASSERT_EQ(solutions.RecordCount(), 2);
    EXPECT_EQ(At(solutions, 0, u"Notation"_s).toString(), u"Earliest Fully Funded Retirement Date"_s);
    EXPECT_EQ(At(solutions, 1, u"Indent"_s).toString(), u"Client"_s);
    EXPECT_EQ(At(solutions, 1, u"Value"_s).toString(), u"3/31/2031"_s);
    // isNull is the stricter question: the solutions serve their amount under "Value", and
    // "Value2" is no field of theirs rather than an empty one.
    EXPECT_TRUE(At(solutions, 1, u"Value2"_s).isNull());
    EXPECT_TRUE(At(dm.plGONeeds(), 0, u"Notation"_s).isNull()) << "the needs have no notation field";
}

TEST(GeneralOverviewPrint, ARecordBeyondTheListAndAnUnknownFieldAnswerNothing)
{
    TdmRetireGeneralOverview dm;
    // One line in each list, so that record 0 exists and the next step leads past the end.
    dm.AddLine(gvtIncomeNeeded, false, u"Income Needed"_s, u"$6,000"_s, u"$7,000"_s);
    dm.AddLine(gvtIncomeSource, false, u"Known Income(s)"_s, u"$800"_s, u"$900"_s);
    dm.AddLine(gvtSavingsSolution, false, u"Additional Lump Sum Today"_s, u"$12,000"_s);
    dm.BeforePrint();
    for (TppJITPipeline* p : {&dm.plGONeeds(), &dm.plGOIncomes(), &dm.plGOSolutions()})
    {
        SCOPED_TRACE(p->UserName().toStdString());
        // Shows first that the record does answer, so the nulls further down come from the
        // position and not from a pipeline that never had data.
        EXPECT_FALSE(At(*p, 0, u"Caption"_s).toString().isEmpty());
        EXPECT_TRUE(At(*p, 0, u"NoSuchField"_s).isNull());
        p->First();
        p->Next();   // past the only record
        // The same names are asked of all three pipelines, including some that one or another
        // doesn't have. Both a field past the end and an unknown field answer null, so one list
        // serves for all.
        for (const char16_t* field : {u"Notation", u"Caption", u"Indent", u"ShowTotalLine", u"ShowPlusSign",
                                      u"Value1", u"Value2", u"Value", u"BoldLine"})
            EXPECT_TRUE(p->GetFieldValue(QString::fromUtf16(field)).isNull()) << QString::fromUtf16(field).toStdString();
    }
    // These texts are set after BeforePrint and still read back below, so the data pipeline takes
    // them from the module at the time of asking. FIncomeNeedAllYears is served under the name
    // AvgMonthlyNeed.
    dm.FIncomeNeedAllYears = u"$7,000"_s;
    dm.FAvgShortfallFirstYear = u"$150"_s;
    dm.FAvgShortfallAllYears = u"$275"_s;
    EXPECT_EQ(At(dm.plGOData(), 0, u"AvgMonthlyNeed"_s).toString(), u"$7,000"_s);
    EXPECT_EQ(At(dm.plGOData(), 0, u"avgshortfallfirstyear"_s).toString(), u"$150"_s);
    EXPECT_EQ(At(dm.plGOData(), 0, u"AvgShortfallAllYears"_s).toString(), u"$275"_s);
    EXPECT_TRUE(At(dm.plGOData(), 0, u"Caption"_s).isNull());
    EXPECT_EQ(dm.plGOData().RecordCount(), 1);
}

TEST(GeneralOverviewPrint, ClearingEmptiesTheListsAndKeepsTheShortfalls)
{
    TdmRetireGeneralOverview dm;
    // "N/A" is the value before anything is filled in, and Clear must bring it back.
    EXPECT_EQ(dm.FIncomeNeedAllYears, u"N/A"_s);
    dm.AddLine(gvtIncomeNeeded, false, u"Client"_s, u"$1"_s, u"$2"_s);
    dm.AddNotation(gvtIncomeSource, u"Ben"_s);
    dm.AddLine(gvtSavingsSolution, false, u"Additional Monthly Savings"_s, u"$3"_s);
    dm.FIncomeNeedAllYears = u"$2"_s;
    dm.FAvgShortfallAllYears = u"$9"_s;
    dm.Clear();
    for (TGeneralValueType type : {gvtIncomeNeeded, gvtIncomeSource, gvtSavingsSolution})
        EXPECT_EQ(dm.GetLines(type).Count(), 0);
    // Clear treats the two texts differently: the need returns to its starting value, while the
    // average shortfall keeps what was last set. Code that uses a module again must therefore set
    // the shortfalls anew.
    EXPECT_EQ(dm.FIncomeNeedAllYears, u"N/A"_s);
    EXPECT_EQ(dm.FAvgShortfallAllYears, u"$9"_s);
    dm.BeforePrint();
    // The pipeline must follow the emptied list once BeforePrint has run again.
    EXPECT_EQ(dm.plGONeeds().RecordCount(), 0);
}

// Whether the shortfall prints as a percent follows the agent's setting.
TEST(GeneralOverviewPrint, TheShortfallPrintsAsAPercentOnlyInThePercentFundedMode)
{
    // The configuration is shared by the whole process, so what an earlier test left is dropped
    // before this test registers its own section.
    FreeConfig();
    RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
    // A reference into the shared configuration, good only until the FreeConfig at the end. The
    // inner block ends the module's life before that call.
    TPensionConfig& config = *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    {
        TdmRetireGeneralOverview dm;
        // One module serves both settings, which shows that the field follows the setting when it
        // is read and doesn't keep the value from the module's creation.
        for (const auto& [method, percent] : {std::pair{gscmPercentFunded, true}, std::pair{gscmFundingAvailable, false}})
        {
            config.SetShortfallCalcMethod(method);
            EXPECT_EQ(At(dm.plGOData(), 0, u"ShowShortfallPercent"_s).toBool(), percent) << int(method);
        }
    }
    // Leaves no configuration behind for the tests that run later in the same process.
    FreeConfig();
}

TEST(GeneralOverviewPrint, OverTheGapModuleItsPipelinesPrintWithTheGapReportsWhileItLives)
{
    // The household is declared before the gap module and the gap module before the overview, so
    // each outlives what is built on it.
    THouseholdFixture home;
    TdmDBCalcs gap(home.Calcs());
    // Taken before the overview exists; the later counts are measured against it, whatever number
    // of pipelines the gap module has itself.
    const std::size_t before = gap.Pipelines().size();
    {
        TdmRetireGeneralOverview dm(&gap);
        for (const char* name : {"plGONeeds", "plGOIncomes", "plGOSolutions", "plGOData"})
            EXPECT_NE(gap.Pipeline(QString::fromLatin1(name)), nullptr) << name;
        // Compared by address, so the gap module must list the overview's own pipeline and not
        // another of the same name.
        EXPECT_EQ(gap.Pipeline(u"plGOData"_s), &dm.plGOData());
        EXPECT_EQ(gap.Pipelines().size(), before + 4);
    }
    // The overview went out of scope at the closing brace, and its four pipelines must have left
    // the gap module's list with it.
    EXPECT_EQ(gap.Pipeline(u"plGONeeds"_s), nullptr);
    EXPECT_EQ(gap.Pipelines().size(), before);
}

}   // namespace
