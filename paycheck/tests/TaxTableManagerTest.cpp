#include "paycheck/TaxTableManager.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "paycheck/TaxTableItems.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTableWriter.h"
#include "paycheck/TaxTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Replaces the manager's check for the embedded store while it lives.
class TResourceGuard
{
public:
    explicit TResourceGuard(bool aPresent) : FFormer(TTaxTableManager::ResourceCheck())
    {
        TTaxTableManager::ResourceCheck() = [aPresent] { return aPresent; };
    }
    ~TResourceGuard() { TTaxTableManager::ResourceCheck() = FFormer; }

private:
    std::function<bool()> FFormer;
};

TTaxTableItem* AddTableItem(TTaxTableItemList& aList, int aId, const QString& aName, bool aIsState, int aStateId,
                            bool aVisible = true, int aRedirect = 0)
{
    auto* t = new TTaxTableItem;
    t->SetTableId(aId);
    t->SetTableName(aName);
    t->SetIsState(aIsState);
    t->SetStateId(aStateId);
    t->SetVisible(aVisible);
    t->SetRedirectId(aRedirect);
    aList.Add(t);
    return t;
}

TTaxStatusItem* AddStatusItem(TTaxYearItem& aYear, const QString& aAbbr, const QString& aName, double aDeduction,
                              double aAllowance = 0)
{
    TTaxStatusItem* s = aYear.Statuses().Add();
    s->SetAbbr(aAbbr);
    s->SetName(aName);
    s->SetDeduction(Currency(aDeduction));
    s->SetAllowance(aAllowance);
    return s;
}

// A small store in the layout of the embedded one: tables in directory
// order, with the rows the manager's answers depend on.
QByteArray SampleStore(int aTaxYear = 2024)
{
    TTaxTableItemList tables;
    AddTableItem(tables, 88, u"Federal Withholding"_s, false, 0);
    TTaxTableItem* f1040 = AddTableItem(tables, 89, u"Federal 1040"_s, false, 0);
    // Two years: the default one (2) is found from the last year backwards.
    TTaxYearItem* old = f1040->Years().Add(1);
    old->SetDescription(u"2023"_s);
    AddStatusItem(*old, u"M"_s, u"Married, Joint"_s, 27700, 1);
    TTaxYearItem* year = f1040->Years().Add(2);
    year->SetDescription(u"2024"_s);
    AddStatusItem(*year, u"M"_s, u"Married, Joint"_s, 29200, 4300);
    AddStatusItem(*year, u"H"_s, u"Head of Household"_s, 21900);
    AddStatusItem(*year, u"E"_s, u"Married, Separate"_s, 14600);
    f1040->SetDefaultYearID(2);
    AddTableItem(tables, 116, u"Ohio"_s, true, 35);
    AddTableItem(tables, 120, u"Rhode Island: % of Federal"_s, false, 39);
    AddTableItem(tables, 121, u"Rhode Island"_s, true, 39);
    AddTableItem(tables, 127, u"Vermont: % of Federal"_s, false, 45);
    AddTableItem(tables, 136, u"Vermont"_s, true, 45);
    AddTableItem(tables, 142, u"Ohio: Percentage Method"_s, true, 35, false, 116);
    TTaxDataItem data;
    data.SetTaxYear(aTaxYear);
    data.SetLastUpdated(EncodeDate(2024, 12, 1));
    return TaxTableStore(tables, data);
}

class TaxTableManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FStore = WriteStore(u"TaxTables.dat"_s, SampleStore());
        FMissing = FDir.filePath(u"NoSuchStore.dat"_s);
    }
    QString WriteStore(const QString& aName, const QByteArray& aBytes)
    {
        const QString path = FDir.filePath(aName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aBytes);
        return path;
    }

    QTemporaryDir FDir;
    QString FStore;
    QString FMissing;
};

TEST_F(TaxTableManagerTest, GetReaderChoosesTheSourceByEveryRowOfItsTable)
{
    enum TReader
    {
        Res,
        File,
        Failure
    };
    struct Row
    {
        TTaxTableSource Before;
        bool Resource;
        bool FileFound;
        TReader Reader;
        TTaxTableSource After;
    };
    const Row rows[] = {
        {ttsAuto, true, true, Res, ttsRes},      {ttsAuto, true, false, Res, ttsRes},
        {ttsAuto, false, true, File, ttsFile},   {ttsAuto, false, false, Failure, ttsAuto},
        {ttsRes, true, true, Res, ttsRes},       {ttsRes, true, false, Res, ttsRes},
        {ttsRes, false, true, Failure, ttsRes},  {ttsRes, false, false, Failure, ttsRes},
        {ttsFile, true, true, File, ttsFile},    {ttsFile, false, true, File, ttsFile},
        {ttsFile, true, false, Res, ttsRes},     {ttsFile, false, false, Failure, ttsAuto},
        {ttsNone, true, true, Failure, ttsNone}, {ttsNone, false, false, Failure, ttsNone},
    };
    for (const Row& r : rows)
    {
        const TResourceGuard resource(r.Resource);
        TTaxTableManager m;
        m.SetTaxTableFile(r.FileFound ? FStore : FMissing);
        m.SetTaxTableSource(r.Before);
        const std::string label =
            std::to_string(r.Before) + (r.Resource ? " res" : " no-res") + (r.FileFound ? " file" : " no-file");
        TReader got = Failure;
        try
        {
            TTaxTableStreamReader& reader = m.Reader();
            got = dynamic_cast<TTaxTableResReader*>(&reader) ? Res : File;
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), u"Unable to Find Tax Table Resource"_s) << label;
        }
        EXPECT_EQ(got, r.Reader) << label;
        EXPECT_EQ(m.TaxTableSource(), r.After) << label;
    }
}

TEST_F(TaxTableManagerTest, TaxTableFileSwitchAndFileName)
{
    const TResourceGuard resource(true);
    TTaxTableManager m;
    EXPECT_EQ(m.TaxTableFile(), u"TaxTables.dat"_s);
    EXPECT_EQ(m.TaxTableSource(), ttsAuto);

    // Without a value nothing changes.
    m.ApplyTaxTableFileSwitch(QString());
    EXPECT_EQ(m.TaxTableSource(), ttsAuto);

    // A file that does not exist: the embedded store.
    m.ApplyTaxTableFileSwitch(FMissing);
    EXPECT_EQ(m.TaxTableSource(), ttsFile);
    EXPECT_NE(dynamic_cast<TTaxTableResReader*>(&m.Reader()), nullptr);
    EXPECT_EQ(m.TaxTableSource(), ttsRes);

    m.ApplyTaxTableFileSwitch(FStore);
    EXPECT_EQ(m.TaxYear(), 2024);
    EXPECT_EQ(m.TaxYearStr(), u"2024"_s);
    EXPECT_DOUBLE_EQ(m.LastUpdated(), EncodeDate(2024, 12, 1));

    // A new file name while reading a file: the next operation reads it.
    const QString other = WriteStore(u"Other.dat"_s, SampleStore(2026));
    m.SetTaxTableFile(other);
    EXPECT_EQ(m.TaxYear(), 2026);
    m.SetTaxTableFile(QString());
    EXPECT_EQ(m.TaxTableFile(), u"TaxTables.dat"_s);
}

TEST_F(TaxTableManagerTest, AboutBoxDateIsNoneWithoutAStore)
{
    const TResourceGuard resource(false);
    TTaxTableManager m;
    m.SetTaxTableFile(FMissing);
    EXPECT_DOUBLE_EQ(m.LastUpdatedOrNone(), 0);
    m.SetTaxTableFile(FStore);
    EXPECT_DOUBLE_EQ(m.LastUpdatedOrNone(), EncodeDate(2024, 12, 1));
}

TEST_F(TaxTableManagerTest, AnswersAboutTheWholeStore)
{
    const TResourceGuard resource(false);
    TTaxTableManager m;
    m.SetTaxTableFile(FStore);

    struct StateCase
    {
        int StateID;
        int TableID;
    };
    for (const StateCase& c : {StateCase{39, 120}, StateCase{45, 127}, StateCase{35, 116}, StateCase{77, 0}})
        EXPECT_EQ(m.IDFromStateId(c.StateID), c.TableID) << c.StateID;

    QStringList names;
    QList<int> ids;
    m.GetTaxTableNames(true, true, names, &ids);
    EXPECT_EQ(names, (QStringList{u"Ohio"_s, u"Rhode Island"_s, u"Vermont"_s}));
    EXPECT_EQ(ids, (QList<int>{116, 121, 136}));
    m.GetTaxTableNames(false, false, names, &ids);
    EXPECT_EQ(ids, (QList<int>{88, 89, 116, 120, 121, 127, 136, 142}));
    m.GetTaxTableNames(true, false, names);
    EXPECT_EQ(names.size(), 4);

    EXPECT_TRUE(m.GetStateIDValid(121));
    EXPECT_FALSE(m.GetStateIDValid(39));

    struct DeductionCase
    {
        QString Abbr;
        double Deduction;
    };
    for (const DeductionCase& c : {DeductionCase{u"M"_s, 29200}, DeductionCase{u"h"_s, 21900},
                                   DeductionCase{u"E"_s, 14600}, DeductionCase{u"X"_s, 0}})
        EXPECT_DOUBLE_EQ(m.GetFederalDeduction(c.Abbr), c.Deduction) << c.Abbr.toStdString();
    EXPECT_DOUBLE_EQ(m.FederalAllowance(), 4300);
}

TEST_F(TaxTableManagerTest, TheProgramsTablesLoadFromTheManager)
{
    const TResourceGuard resource(false);
    TTaxTableManager& m = TaxTableManager();
    m.SetTaxTableFile(FStore);
    m.SetTaxTableSource(ttsFile);
    TTaxTables tables;
    EXPECT_EQ(tables.ValidTaxTableID(142), 116);
    // An ID the store lacks: an empty, visible table that stays in the list.
    TTaxTable* missing = tables.GetTaxTableByID(4242);
    EXPECT_TRUE(missing->Years().IsEmpty());
    EXPECT_TRUE(missing->Visible);
    EXPECT_EQ(tables.ValidTaxTableID(4242), 4242);
    EXPECT_EQ(tables.GetTaxTableByID(4242), missing);
    EXPECT_EQ(tables.GetTaxTableByID(89)->Years().First()->TaxYearID(), 2);
    EXPECT_EQ(tables.GetStatusName(89, u"Head"_s), u"Head of Household"_s);
    QStringList names;
    tables.GetTaxTableNames(false, true, names);
    EXPECT_EQ(names.size(), 7);
    EXPECT_TRUE(tables.GetStateIDValid(88));
    m.Disconnect();
    m.SetTaxTableSource(ttsAuto);
    m.SetTaxTableFile(QString());
}

// ------------------------------------------------------ conversion routines

TEST(TaxTableConversion, BracketsComeInAscendingOrderWithTheirLowEnds)
{
    TTaxStatusItem item;
    item.SetAbbr(u"M1"_s);
    item.SetName(u"Married1"_s);
    item.SetVisible(false);
    for (double high : {110600.0, 747500.0, 217350.0, -1.0})
        item.TaxBrackets().Add(Currency(high), Currency(0), 10, Currency(0));
    TTaxStatus status(3);
    AssignTaxStatusItem(item, status, item.TaxBrackets());
    struct Row
    {
        double Low, High;
    };
    const Row expected[] = {{0, 110600}, {110600, 217350}, {217350, 747500}, {747500, -1}};
    ASSERT_EQ(status.TaxBrackets().Count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(status.TaxBrackets()[i]->Low(), Currency(expected[i].Low)) << i;
        EXPECT_EQ(status.TaxBrackets()[i]->High(), Currency(expected[i].High)) << i;
    }
    EXPECT_DOUBLE_EQ(status.TaxBrackets()[3]->BracketTaxable(), -1);
    EXPECT_EQ(status.StatusAbbr, u"M1"_s);
    EXPECT_FALSE(status.Visible);
    EXPECT_TRUE(status.ScriptText().isEmpty());
}

TEST(TaxTableConversion, YearsStatusesOtherBracketsAndScripts)
{
    TTaxTableItem item;
    item.SetTableId(75);
    item.SetTableName(u"Alaska"_s);
    item.SetRedirectId(0);
    item.SetDefaultYearID(1);
    TTaxYearItem* older = item.Years().Add(1);
    older->SetDescription(u"2023"_s);
    older->SetLastModified(EncodeDate(2023, 1, 1));
    TTaxYearItem* newer = item.Years().Add(2);
    newer->SetDescription(u"2024"_s);
    newer->SetLastModified(EncodeDate(2024, 1, 1));
    newer->SetStatusPrompt(u"  Filing Status  "_s);
    newer->SetTMSScript(u"   "_s);
    TTaxYearItem* newest = item.Years().Add(3);
    newest->SetDescription(u"2025"_s);
    newest->SetLastModified(EncodeDate(2025, 1, 1));
    newest->SetTMSScript(u"procedure BeforeCalculate;\nbegin\nend;\nbegin\nend."_s);

    TTaxStatusItem* all = AddStatusItem(*newer, u"A"_s, u"All"_s, 1500, 300);
    all->TaxBrackets().Add(Currency(-1), Currency(0), 5, Currency(0));
    TTaxStatusItem* borrows = AddStatusItem(*newer, u"B"_s, u"Borrower"_s, 0);
    borrows->SetUseOtherBracket(true);
    borrows->SetOtherBracket(u"ALL"_s);
    borrows->TaxBrackets().Add(Currency(100), Currency(0), 1, Currency(0));
    TTaxStatusItem* lost = AddStatusItem(*newer, u"L"_s, u"Lost"_s, 0);
    lost->SetUseOtherBracket(true);
    lost->SetOtherBracket(u"Nobody"_s);
    lost->TaxBrackets().Add(Currency(100), Currency(0), 1, Currency(0));
    lost->SetTMSScript(u"begin end."_s);

    TTaxTable table(75);
    AssignTaxTableItem(item, table);
    EXPECT_EQ(table.TableName, u"Alaska"_s);
    EXPECT_EQ(table.RetirectID, 0);
    QList<int> order;
    for (const TTaxYear* y : table.Years())
        order << y->TaxYearID();
    // The default year first, then the newest LastModified first.
    EXPECT_EQ(order, (QList<int>{1, 3, 2}));
    EXPECT_EQ(table.DefaultYear()->TaxYearID(), 1);

    TTaxYear* year = table.Years().GetYearByID(2);
    EXPECT_EQ(year->StatusPrompt(), u"Filing Status"_s);
    EXPECT_TRUE(year->ScriptText().isEmpty());
    EXPECT_FALSE(table.Years().GetYearByID(3)->ScriptText().isEmpty());
    ASSERT_EQ(year->Statuses().Count(), 3);
    const TTaxStatus* b = year->Statuses().GetStatusByAbbr(u"B"_s);
    ASSERT_EQ(b->TaxBrackets().Count(), 1);
    EXPECT_DOUBLE_EQ(b->TaxBrackets().First()->Percent(), 5);
    const TTaxStatus* l = year->Statuses().GetStatusByAbbr(u"L"_s);
    EXPECT_DOUBLE_EQ(l->TaxBrackets().First()->Percent(), 1);
    EXPECT_EQ(l->ScriptText().trimmed(), u"begin end."_s);
    EXPECT_EQ(year->Statuses().First()->Deduction, Currency(1500));
    EXPECT_DOUBLE_EQ(year->Statuses().First()->Allowance, 300);
    EXPECT_EQ(year->Statuses().First()->TaxYear(), year);
    EXPECT_FALSE(year->HasCustomPrompts());
}

}   // namespace
