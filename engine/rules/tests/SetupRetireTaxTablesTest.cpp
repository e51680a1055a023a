// The agent's own tax tables without a store, and their Data text on its
// own (the client database's side is database/modules' RetireTaxTablesDM).
#include "engine/rules/SetupRetireTaxTables.h"

#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

// Checks the tax table lists with no store behind them, and the INI text that carries one table.
// Without a store, loading leaves the lists empty and saving raises. The text tests write a model
// with TableDataText, read it back with ReadTableData, and then feed ReadTableData broken texts to
// pin down its fallback values. The store is a shared setting, so the first test puts the previous
// one back at its end.
TEST(SetupRetireTaxTables, WithoutAStoreTheListsStayEmptyAndASaveRaises)
{
    // Setting a store hands back the one in place; it is kept so that the last line can restore it
    // for tests that run later in the same process.
    auto previous = SetRetireTaxTablesStore(nullptr);
    TSetupRetireTaxTables tables(nullptr);
    // The list starts with a table in it, so the emptiness checked after loading shows that
    // LoadSettings clears old entries.
    tables.FederalTables().Add();
    TMemIniFile ini;
    tables.LoadSettings(ini);
    EXPECT_TRUE(tables.FederalTables().IsEmpty());
    tables.StateTables().Add();
    EXPECT_THROW(tables.SaveSettingsToDB(), EInvalidOperation);
    // The failed save leaves the new table in the list with its temporary ID.
    EXPECT_EQ(tables.StateTables()[0]->ID(), -2);
    SetRetireTaxTablesStore(std::move(previous));
}

TEST(SetupRetireTaxTables, DataTextRoundTrips)
{
    TCustomTaxTableModel table;
    table.SetYear(2000);
    table.TaxTableTiers().Add(Money(26250.5), 15);
    // The open top tier is written as High=-1, and reading turns that back into an unbounded tier.
    table.TaxTableTiers().Add(TaxTierNoBound, 39.6);
    table.TaxTableTiers().Configure();

    const QString text = TSetupRetireTaxTables::TableDataText(table);
    const QStringList lines = SplitTextLines(text);
    for (const char* line : {"[Main]", "Year=2000", "Count=2", "[Tier1]", "High=26250.5", "Percent=15", "[Tier2]",
                             "High=-1", "Percent=39.6"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // The sections must come in tier order after [Main].
    EXPECT_LT(lines.indexOf(QStringLiteral("[Main]")), lines.indexOf(QStringLiteral("[Tier1]")));
    EXPECT_LT(lines.indexOf(QStringLiteral("[Tier1]")), lines.indexOf(QStringLiteral("[Tier2]")));

    TCustomTaxTableModel read;
    TSetupRetireTaxTables::ReadTableData(text, read);
    EXPECT_EQ(read.Year(), 2000);
    EXPECT_EQ(TierHighs(read), (std::vector<double>{26250.5, -1}));
    EXPECT_EQ(TierPercents(read), (std::vector<double>{15, 39.6}));
}

TEST(SetupRetireTaxTables, DamagedDataTextsReadSafely)
{
    // Pins the current year to 2026, which is the year expected wherever the text gives no usable
    // one.
    TFixedClock clock(EncodeDate(2026, 12, 16));
    // Highs and Percents hold one entry per tier, after sorting and with the last tier opened.
    // With Count=3 and one section, the two absent tiers read as 0 at 0%, sort before the 500
    // tier, and that one becomes the open top: {0, 0, -1} and {0, 0, 5}. A count of two billion
    // adds no such empty tiers, and numbers that are unreadable or too large become 0.
    struct
    {
        const char* Name;
        QString Data;
        int Year;
        std::vector<double> Highs;
        std::vector<double> Percents;
    } const cases[] = {
        {"empty", QString(), 2026, {}, {}},
        {"no Main section", QStringLiteral("[Tier1]\r\nHigh=1000\r\nPercent=10\r\n"), 2026, {}, {}},
        {"not INI text at all", QStringLiteral("\x01\x02garbage=\r\n[[["), 2026, {}, {}},
        {"text for numbers",
         QStringLiteral("[Main]\r\nYear=abc\r\nCount=2\r\n[Tier1]\r\nHigh=ten\r\nPercent=10\r\n[Tier2]\r\n"
                        "High=-1\r\nPercent=x\r\n"),
         2026,
         {0, -1},
         {10, 0}},
        {"count beyond the sections",
         QStringLiteral("[Main]\r\nCount=3\r\n[Tier1]\r\nHigh=500\r\nPercent=5\r\n"),
         2026,
         {0, 0, -1},
         {0, 0, 5}},
        {"negative count", QStringLiteral("[Main]\r\nYear=2020\r\nCount=-4\r\n"), 2020, {}, {}},
        {"absurd count",
         QStringLiteral("[Main]\r\nCount=2000000000\r\n[Tier1]\r\nHigh=500\r\nPercent=5\r\n[Tier2]\r\nHigh=-1\r\n"
                        "Percent=9\r\n"),
         2026,
         {500, -1},
         {5, 9}},
        {"numbers no amount can hold",
         QStringLiteral("[Main]\r\nCount=2\r\n[Tier1]\r\nHigh=1e300\r\nPercent=1e300\r\n[Tier2]\r\nHigh=-1\r\n"
                        "Percent=20\r\n"),
         2026,
         {0, -1},
         {0, 20}},
        {"year out of range", QStringLiteral("[Main]\r\nYear=99999\r\n"), 2026, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TCustomTaxTableModel table;
        table.TaxTableTiers().Add(Money(1), 1);   // replaced by what the text holds
        TSetupRetireTaxTables::ReadTableData(c.Data, table);
        EXPECT_EQ(table.Year(), c.Year);
        EXPECT_EQ(TierHighs(table), c.Highs);
        EXPECT_EQ(TierPercents(table), c.Percents);
    }
}
