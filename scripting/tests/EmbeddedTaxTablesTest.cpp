// The embedded withholding store as the program reads it: the manager's
// answers on its 61 tables, and federal withholding computed end to end
// with the stored rows and year scripts, each year against values worked by
// hand from that year's Publication 15-T.
#include "core/types/DateTime.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class EmbeddedTaxTables : public EmbeddedTaxTablesTest
{};

TEST_F(EmbeddedTaxTables, TheManagerReadsTheEmbeddedStoreByDefault)
{
    TTaxTableManager m;
    EXPECT_EQ(m.TaxYear(), 2024);
    EXPECT_EQ(m.TaxTableSource(), ttsRes);
    EXPECT_DOUBLE_EQ(m.LastUpdatedOrNone(), EncodeDate(2026, 2, 16));

    // The first table in directory order with a state number wins.
    struct StateCase
    {
        int StateID;
        int TableID;
    };
    for (const StateCase& c : {StateCase{39, 120}, StateCase{45, 127}, StateCase{35, 116}, StateCase{99, 0}})
        EXPECT_EQ(m.IDFromStateId(c.StateID), c.TableID) << c.StateID;

    QStringList names;
    QList<int> ids;
    m.GetTaxTableNames(false, false, names, &ids);
    EXPECT_EQ(ids.size(), 61);
    m.GetTaxTableNames(true, true, names, &ids);
    for (int left : {83, 84, 85, 86, 88, 89, 120, 127, 142})
        EXPECT_FALSE(ids.contains(left)) << left;
    EXPECT_EQ(ids.size(), 52);
    EXPECT_TRUE(names.contains(u"Rhode Island"_s));

    EXPECT_DOUBLE_EQ(m.GetFederalDeduction(u"M"_s), 29200);
    EXPECT_DOUBLE_EQ(m.GetFederalDeduction(u"h"_s), 21900);
}

TEST_F(EmbeddedTaxTables, AMissingStoreFileFallsBackToTheEmbeddedStore)
{
    QTemporaryDir dir;
    TTaxTableManager m;
    m.ApplyTaxTableFileSwitch(dir.filePath(u"TaxTables.dat"_s));
    EXPECT_EQ(m.TaxYear(), 2024);
    EXPECT_EQ(m.TaxTableSource(), ttsRes);
}

TEST_F(EmbeddedTaxTables, HiddenTableRedirectsAndMissingTableIsEmpty)
{
    TTaxTables tables;
    EXPECT_EQ(tables.ValidTaxTableID(142), 116);
    EXPECT_EQ(tables.ValidTaxTableID(4242), 4242);
    EXPECT_TRUE(tables.GetTaxTableByID(4242)->Years().IsEmpty());
    TTaxTable* fed = tables.FederalTable();
    EXPECT_EQ(fed->TableName, u"Federal Withholding"_s);
    EXPECT_EQ(fed->DefaultYear()->Description(), u"2024"_s);
    QStringList abbrs;
    fed->DefaultYear()->Statuses().GetStatusAbbrList(abbrs);
    EXPECT_EQ(abbrs, (QStringList{u"M"_s, u"S"_s, u"H"_s}));
    fed->DefaultYear()->Statuses().GetStatusAbbrList(abbrs, true);
    EXPECT_EQ(abbrs, (QStringList{u"M"_s, u"S"_s, u"H"_s, u"M1"_s, u"S1"_s, u"H1"_s}));
}

TEST_F(EmbeddedTaxTables, FederalWithholdingByTheYearOfThePaycheck)
{
    enum TPath
    {
        Pre2020,
        NoCheckbox,
        Checkbox
    };
    struct Case
    {
        int PaycheckYear;
        QString Block;   // the year's description that applies
        TPath Path;
        QString Status;
        int Allowances;
        double Wages;
        double TaxDue;
    };
    const Case cases[] = {
        // 2024: 2,320 + 12% x (71,400 - 39,500); 1,160 + 12% x (51,400 - 17,600);
        // 27,839.25 + 35% x (140,000 - 129,163); 1,655 + 12% x (61,400 - 29,850)
        {2024, u"2024"_s, Pre2020, u"M"_s, 2, 80000, 6148},
        {2024, u"2024"_s, NoCheckbox, u"S"_s, 0, 60000, 5216},
        {2024, u"2024"_s, Checkbox, u"S"_s, 0, 140000, 31632.20},
        {2024, u"2024"_s, NoCheckbox, u"H"_s, 0, 70000, 5441},
        // 2025: 2,385 + 12% x (87,100 - 40,950); 1,192.50 + 12% x (30,000 - 26,925)
        {2025, u"2025"_s, NoCheckbox, u"M"_s, 0, 100000, 7923},
        {2025, u"2025"_s, Checkbox, u"M"_s, 0, 30000, 1561.5},
        // 2026: 1,240 + 12% x (51,400 - 19,900); 2,480 + 12% x (71,400 - 44,100)
        {2026, u"2026"_s, NoCheckbox, u"S"_s, 0, 60000, 5020},
        {2026, u"2026"_s, Pre2020, u"M"_s, 2, 80000, 5756},
        // A later date takes the latest block.
        {2031, u"2026"_s, Checkbox, u"M"_s, 0, 30000, 1420},
    };
    TTaxTables tables;
    TTaxTable* fed = tables.FederalTable();
    for (const Case& c : cases)
    {
        const QString label = QString::number(c.PaycheckYear) + u" "_s + c.Status + u" "_s + QString::number(c.Wages);
        const TTaxYear* year = fed->Years().YearForCalendarYear(c.PaycheckYear);
        ASSERT_NE(year, nullptr) << label.toStdString();
        EXPECT_EQ(year->Description(), c.Block) << label.toStdString();
        TTaxedPaycheck p(tables);
        p.SetValues(88, Currency(c.Wages), c.Status, c.Path == Pre2020, c.Path == Checkbox, {}, {}, {}, c.Allowances, 0,
                    26, nullptr);
        p.SetTaxYearID(year->TaxYearID());
        EXPECT_EQ(p.TaxDue(), Currency(c.TaxDue)) << label.toStdString();
        EXPECT_EQ(p.TaxYear(), year) << label.toStdString();
        EXPECT_FALSE(p.Error()) << p.ErrorMsg().toStdString();
    }
}

}   // namespace
