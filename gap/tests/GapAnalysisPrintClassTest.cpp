// The gap report's print records: how lines take the header in force, what
// each adding operation fills, the defaults of a new line, and the
// defined-contribution rows' value counts.
#include "gap/GapAnalysisPrintClass.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(GapReportRecords, HeadersCreateNoLineAndTheNextLineCarriesThem)
{
    TGAClientReportRecords lines;
    EXPECT_EQ(lines.Add(gdgClient, gartHeader, u"Client Data"_s), nullptr);
    EXPECT_EQ(lines.Add(gdgClient, gartSubHeader, u"First"_s), nullptr);
    EXPECT_EQ(lines.Add(gdgClient, gartSubHeader, u"Second"_s), nullptr);
    EXPECT_EQ(lines.Count(), 0);

    TGAClientReportRecord* line = lines.Add(gdgSpouse, u"Name"_s, u"Ann"_s);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(line->Header(), u"Client Data"_s);
    EXPECT_EQ(line->SubHeader(), u"Second"_s);
    EXPECT_EQ(line->GDG(), gdgSpouse);
    EXPECT_EQ(line->RecordType(), gartData);

    lines.ClearSubHeader();
    EXPECT_TRUE(lines.Add(gdgClient, u"Age"_s, u"60"_s)->SubHeader().isEmpty());
    // The empty line takes neither.
    TGAClientReportRecord* empty = lines.Add();
    EXPECT_TRUE(empty->Header().isEmpty());
    EXPECT_EQ(empty->GDG(), gdgClient);
    EXPECT_EQ(empty->RecordType(), gartData);

    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_TRUE(lines.Header().isEmpty());
    EXPECT_TRUE(lines.Add(gdgClient, u"A"_s, u"B"_s)->Header().isEmpty());
}

TEST(GapReportRecords, TypedTextLinesFillTheirOneField)
{
    struct TCase
    {
        TGARecordType Type;
        bool MakesLine;
        QString TertiaryHeader, Notation, Column1;
    };
    const QString text = u"text"_s;
    const std::vector<TCase> cases = {
        {gartTertiaryHeader, true, text, {}, {}},
        {gartPrompt2DataClms, true, {}, text, {}},
        {gartNotation, true, {}, text, {}},
        {gart2TaxData, true, {}, {}, text},
        {gartData, false, {}, {}, {}},
        {gart3Column, false, {}, {}, {}},
        {gartBudgetItem, false, {}, {}, {}},
        {gartTSPContribData, false, {}, {}, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(int(c.Type));
        TGAClientReportRecords lines;
        lines.Add(gdgGeneral, gartHeader, u"H"_s);
        TGAClientReportRecord* line = lines.Add(gdgGeneral, c.Type, text);
        EXPECT_EQ(line != nullptr, c.MakesLine);
        EXPECT_EQ(lines.Count(), c.MakesLine ? 1 : 0);
        if (!line)
            continue;
        EXPECT_EQ(line->RecordType(), c.Type);
        EXPECT_EQ(line->Header(), u"H"_s);
        EXPECT_EQ(line->TertiaryHeader(), c.TertiaryHeader);
        EXPECT_EQ(line->Notation(), c.Notation);
        EXPECT_EQ(line->Column1(), c.Column1);
    }
}

TEST(GapReportRecords, ColumnLinesPlaceTheirTextsAndDrawNoBottomLine)
{
    TGAClientReportRecords lines;
    lines.Add(gdgClient, gartSubHeader, u"Sub"_s);
    auto* two = lines.Add(gdgClient, u"P"_s, u"D1"_s, u"D2"_s);
    auto* three = lines.Add3Column(gdgClient, u"a"_s, u"b"_s, u"c"_s);
    auto* four = lines.Add4Column(gdgClient, u"a"_s, u"b"_s, u"c"_s, u"d"_s);
    auto* five = lines.Add5Column(gdgCalcs, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s);
    auto* tsp = lines.AddTSPContribData(gdgSpouse, u"G Fund"_s, u"5%"_s, u"$1,000"_s);
    auto* budget = lines.AddBudgetItem(u"Housing"_s, u"Rent"_s, u"$900"_s, u"monthly"_s);

    struct TRow
    {
        TGAClientReportRecord* Line;
        TGARecordType Type;
        QString Prompt, Data, Data2, C1, C2, C3, Sub;
        bool Bottom;
    };
    const std::vector<TRow> rows = {
        {two, gartPrompt2DataClms, u"P"_s, u"D1"_s, u"D2"_s, {}, {}, {}, u"Sub"_s, true},
        {three, gart3Column, {}, {}, {}, u"a"_s, u"b"_s, u"c"_s, u"Sub"_s, false},
        {four, gart4Column, {}, u"c"_s, u"d"_s, u"a"_s, u"b"_s, {}, u"Sub"_s, false},
        {five, gart5Column, {}, u"d"_s, u"e"_s, u"a"_s, u"b"_s, u"c"_s, u"Sub"_s, false},
        {tsp, gartTSPContribData, {}, {}, {}, u"G Fund"_s, u"5%"_s, u"$1,000"_s, u"Sub"_s, false},
        {budget, gartBudgetItem, u"Rent"_s, u"$900"_s, u"monthly"_s, {}, u"Housing"_s, {}, u"Housing"_s, true},
    };
    for (const TRow& r : rows)
    {
        SCOPED_TRACE(int(r.Type));
        EXPECT_EQ(r.Line->RecordType(), r.Type);
        EXPECT_EQ(r.Line->Prompt(), r.Prompt);
        EXPECT_EQ(r.Line->Data(), r.Data);
        EXPECT_EQ(r.Line->Data2(), r.Data2);
        EXPECT_EQ(r.Line->Column1(), r.C1);
        EXPECT_EQ(r.Line->Column2(), r.C2);
        EXPECT_EQ(r.Line->Column3(), r.C3);
        EXPECT_EQ(r.Line->SubHeader(), r.Sub);
        EXPECT_EQ(r.Line->DrawBottomLine(), r.Bottom);
    }
    EXPECT_EQ(budget->GDG(), gdgGeneral);
    EXPECT_EQ(lines.SubHeader(), u"Sub"_s);   // the budget item's category stays its own
}

TEST(GapReportRecords, NewLineDefaults)
{
    const TGAClientReportRecord line(gdgCalcs, gartData);
    EXPECT_DOUBLE_EQ(line.PromptWidth(), 1.8025);
    EXPECT_TRUE(line.DrawBottomLine());
    EXPECT_TRUE(line.DrawLeftLine());
    EXPECT_TRUE(line.DrawRightLine());
    EXPECT_TRUE(line.InnerLines());
    EXPECT_FALSE(line.UnderlineValue());
    EXPECT_FALSE(line.IsHeaderRow());
    EXPECT_FALSE(line.NotationBold());
    EXPECT_EQ(line.ValueAlignment(), taLeftJustified);
    EXPECT_TRUE(line.Notation().isEmpty());
}

TEST(GapReportRecords, DCRowsKeepThreeValuesAndCountTheLeadingOnes)
{
    struct TCase
    {
        QStringList Values;
        QStringList Kept;
        int Count;
    };
    const std::vector<TCase> cases = {
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"a"_s, u"b"_s, u"c"_s}, 3},
        {{u"a"_s, u""_s, u"c"_s}, {u"a"_s, u""_s, u"c"_s}, 1},
        {{u""_s, u"b"_s}, {u""_s, u"b"_s, u""_s}, 0},
        {{u"a"_s, u"b"_s}, {u"a"_s, u"b"_s, u""_s}, 2},
        {{}, {u""_s, u""_s, u""_s}, 0},
    };
    TDCDataList list;
    for (const TCase& c : cases)
        list.Add(gdgSpouse, u"Balance"_s, c.Values);
    list.UpdateValueCounts();
    ASSERT_EQ(list.Count(), int(cases.size()));
    for (int i = 0; i < list.Count(); ++i)
    {
        SCOPED_TRACE(i);
        const TDCData& row = *list.Items(i);
        EXPECT_EQ(QStringList({row.Value1(), row.Value2(), row.Value3()}), cases[i].Kept);
        EXPECT_EQ(row.ValueCount(), cases[i].Count);
        EXPECT_FALSE(row.IsHeader());
        EXPECT_EQ(row.CS(), gdgSpouse);
    }
    TDCData* header = list.AddHeader(gdgClient, u"401(k)"_s, {u"Pre-Tax"_s, u"Roth"_s});
    EXPECT_TRUE(header->IsHeader());
    EXPECT_EQ(header->Header(), u"401(k)"_s);
    EXPECT_TRUE(header->Prompt().isEmpty());
    TDCData* empty = list.Add();
    EXPECT_EQ(empty->CS(), gdgClient);
    EXPECT_TRUE(empty->Value1().isEmpty());
}

TEST(GapReportRecords, OptionRowsAndPrintDataClear)
{
    TGAPrintData data;
    EXPECT_TRUE(data.DBOptions().CalcsUsePercentOfPrimary());
    TDBOptionToPrint* row = data.DBOptions().Add(csSpouse, false, u"Joint 50%"_s, u"J50"_s, u"Half to survivor"_s,
                                                 91.5, 1830, 170, 0, 91.5, 1830, 50, 915);
    EXPECT_EQ(row->CS, csSpouse);
    EXPECT_EQ(row->ShortName, u"J50"_s);
    EXPECT_DOUBLE_EQ(row->InitialCost, 170);
    EXPECT_DOUBLE_EQ(row->SpouseValue, 915);
    EXPECT_DOUBLE_EQ(row->MonthlySavings, 0);
    EXPECT_TRUE(row->OptionPopupText.isEmpty());
    TDBOptionGridRecord* grid = data.DBOptionGrid().Add(csClient, 62, 46000, 60, u"J50"_s, 1500);
    EXPECT_EQ(grid->ClientAge, 62);
    EXPECT_EQ(grid->SpouseAge, 60);
    EXPECT_DOUBLE_EQ(grid->Date, 46000);
    data.PersonInfo().Add(gdgClient, gartHeader, u"H"_s);
    data.PersonInfo().Add(gdgClient, u"P"_s, u"D"_s);
    data.DCData().Add(gdgClient, u"P"_s, {u"1"_s});

    data.Clear();
    EXPECT_EQ(data.PersonInfo().Count(), 0);
    EXPECT_TRUE(data.PersonInfo().Header().isEmpty());
    EXPECT_EQ(data.DBOptions().Count(), 0);
    EXPECT_EQ(data.DBOptionGrid().Count(), 0);
    EXPECT_EQ(data.DCData().Count(), 0);
    EXPECT_EQ(data.DBPrimaryOption().Count(), 0);
}
