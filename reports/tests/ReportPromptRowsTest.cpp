// The row lists of print modules: each Add puts its texts into the fields its
// row kind prints and leaves the others empty; rows keep the order of adding.
#include "reports/ReportPromptRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct TPromptCase
{
    const char* Operation;
    std::function<TPromptItem*(TPromptItems&)> Add;
    TPromptRecType RecType;
    QString Prompt;
    QString Value;
};

TEST(PromptItems, EachAddSetsItsRecordTypeAndOnlyItsTexts)
{
    const std::vector<TPromptCase> cases = {
        {"Add", [](TPromptItems& l) { return l.Add("Name", "Jane"); }, prtPrompt, "Name", "Jane"},
        {"AddHeader", [](TPromptItems& l) { return l.AddHeader("Client"); }, prtHeader, "Client", ""},
        {"AddSubHeader", [](TPromptItems& l) { return l.AddSubHeader("Income", "$1,200"); }, prtSubHeader, "Income",
         "$1,200"},
        {"Add3rdHeader", [](TPromptItems& l) { return l.Add3rdHeader("Pension"); }, prt3rdHeader, "Pension", ""},
        {"Add4thdHeader", [](TPromptItems& l) { return l.Add4thdHeader("Plan", "B"); }, prt4thHeader, "Plan", "B"},
    };
    TPromptItems list;
    for (const TPromptCase& c : cases)
    {
        SCOPED_TRACE(c.Operation);
        TPromptItem* item = c.Add(list);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(list.Last(), item);
        EXPECT_EQ(item->RecType(), c.RecType);
        EXPECT_EQ(item->Prompt(), c.Prompt);
        EXPECT_EQ(item->Value(), c.Value);
    }
    EXPECT_EQ(list.Count(), static_cast<int>(cases.size()));
    EXPECT_EQ(list[0]->RecType(), prtPrompt);
    EXPECT_EQ(list[1]->RecType(), prtHeader);
}

struct TGridCase
{
    const char* Operation;
    std::function<TGrid4ColumnItem*(TGrid4ColumnItems&)> Add;
    TGrid4ColumnRecType RecType;
    // Caption, Value1..Value4, Left2ClmHeader, Right2ClmHeader
    std::vector<QString> Texts;
};

TEST(Grid4ColumnItems, EachAddSetsItsRecordTypeAndOnlyItsTexts)
{
    const std::vector<TGridCase> cases = {
        {"type only", [](TGrid4ColumnItems& l) { return l.Add(g4tMemo); }, g4tMemo, {"", "", "", "", "", "", ""}},
        {"caption",
         [](TGrid4ColumnItems& l) { return l.Add(QString("Assets")); },
         g4tCaption,
         {"Assets", "", "", "", "", "", ""}},
        {"two headers",
         [](TGrid4ColumnItems& l) { return l.Add("Client", "Spouse"); },
         g4t2ColumnHeaders,
         {"", "", "", "", "", "Client", "Spouse"}},
        {"four headers",
         [](TGrid4ColumnItems& l) { return l.Add("H1", "H2", "H3", "H4"); },
         g4tColumnHeader,
         {"", "H1", "H2", "H3", "H4", "", ""}},
        {"data",
         [](TGrid4ColumnItems& l) { return l.Add("IRA", "1", "2", "3", "4"); },
         g4tData,
         {"IRA", "1", "2", "3", "4", "", ""}},
        // The first text of the six-argument form is the caption, not Value1.
        {"typed row",
         [](TGrid4ColumnItems& l) { return l.Add(g4tTotal, "Total", "10", "20", "30", "40"); },
         g4tTotal,
         {"Total", "10", "20", "30", "40", "", ""}},
    };
    TGrid4ColumnItems list;
    for (const TGridCase& c : cases)
    {
        SCOPED_TRACE(c.Operation);
        TGrid4ColumnItem* item = c.Add(list);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(list.Last(), item);
        EXPECT_EQ(item->RecType(), c.RecType);
        const std::vector<QString> texts = {item->Caption(),        item->Value1(), item->Value2(),
                                            item->Value3(),         item->Value4(), item->Left2ClmHeader(),
                                            item->Right2ClmHeader()};
        EXPECT_EQ(texts, c.Texts);
    }
    EXPECT_EQ(list.Count(), static_cast<int>(cases.size()));
}

struct TTwoColumnCase
{
    const char* Operation;
    std::function<TTwoDataColumnItem*(TTwoDataColumnItems&)> Add;
    TPromptRecType RecType;
    QString Prompt;
    QString Value1;
    QString Value2;
};

TEST(TwoDataColumnItems, EachAddSetsItsRecordTypeAndOnlyItsTexts)
{
    const std::vector<TTwoColumnCase> cases = {
        {"type only", [](TTwoDataColumnItems& l) { return l.Add(prtNote); }, prtNote, "", "", ""},
        {"caption", [](TTwoDataColumnItems& l) { return l.Add(QString("Summary")); }, prtHeader, "Summary", "", ""},
        {"typed caption", [](TTwoDataColumnItems& l) { return l.Add(prt3rdHeader, "Detail"); }, prt3rdHeader, "Detail",
         "", ""},
        {"prompt", [](TTwoDataColumnItems& l) { return l.Add("Age", "65", "63"); }, prtPrompt, "Age", "65", "63"},
        // The two sub-headers are values: the prompt stays empty.
        {"sub-headers", [](TTwoDataColumnItems& l) { return l.Add("Client", "Spouse"); }, prtSubHeader, "", "Client",
         "Spouse"},
    };
    TTwoDataColumnItems list;
    for (const TTwoColumnCase& c : cases)
    {
        SCOPED_TRACE(c.Operation);
        TTwoDataColumnItem* item = c.Add(list);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(list.Last(), item);
        EXPECT_EQ(item->RecType(), c.RecType);
        EXPECT_EQ(item->Prompt(), c.Prompt);
        EXPECT_EQ(item->Value1(), c.Value1);
        EXPECT_EQ(item->Value2(), c.Value2);
    }
    EXPECT_EQ(list.Count(), static_cast<int>(cases.size()));
}

}   // namespace
