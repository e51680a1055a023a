// The printed account accumulation table's data: the bands and columns an
// account's flags give, the captions and heavy lines, the cells of each
// row, the running record numbers over several accounts and what a record
// outside the accounts reads.
#include "AccumTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "gap/RetireAccumPrint.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accumprint {

// Picks what Account() writes. Loan and RMD become amounts in the entries, the other five are set
// as flags on the values. Everything starts false, so a case names only what it needs, in the
// order declared here, as designated initializers require.
struct TFlags
{
    bool EE = false;
    bool ER = false;
    bool Contrib = false;
    bool Loan = false;   // a loan payment on the second entry
    bool RMD = false;    // a required distribution on the last entry
    bool ShowContribBalance = false;
    bool ShowBalanceAccum = false;
};

// Accounts are filled by hand through Account(), handed to a fresh print module by Prepared(), and
// read back record by record through At(). The column tests skip the module and ask
// AccumActColumns and AccumActCounts directly.
class AccumPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration is global, so whatever an earlier test left is dropped before this
        // fixture registers its own.
        FreeConfig();
        RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        Config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
        // The lines below dereference the pointer, so a failed lookup has to end the set-up here.
        ASSERT_NE(Config, nullptr);
        // Itemized rows without detail are the starting point; a test that wants annual rows
        // switches the type before it calls Prepared().
        Config->SetAccumPreRetireValueType(aprvtItemized);
        Config->SetShowDetailAccum(false);
    }
    void TearDown() override
    {
        // The module goes first, while the configuration and the accounts in Home that it points
        // to still exist.
        Module.reset();
        FreeConfig();
    }

    // An account of aRows itemized entries a year apart, from 2027.
    TSavingsAct& Account(const QString& aName, const TFlags& aFlags, int aRows)
    {
        // Home owns the account, so a test can hold references to several of them at once. The
        // values it comes with are cleared below, leaving only the entries written here.
        TSavingsAct& act = Home.AddSavings(aName, Currency(1000), 5, 0);
        TPreRetireValues& v = act.PreRetireValues();
        v.Clear();
        for (int i = 0; i < aRows; ++i)
        {
            // Only the last entry carries the distribution: with three rows that is i = 2, and the
            // first two keep a zero amount, which the cell test expects to print as empty.
            const Currency rmd = aFlags.RMD && i == aRows - 1 ? Currency(321) : Currency();
            // The loan sits on the second entry, so an account of one row never gets one, whatever
            // the flag says.
            const Currency loan = aFlags.Loan && i == 1 ? Currency(75) : Currency();
            // The amounts grow with the row, so that a cell read from the wrong row shows up: the
            // total balance argument aside, the 100 of the first row is 300 in the third. The
            // dates run from 31 December 2027, one year apart.
            v.ItemizedValues().AddEntry(EncodeDate(2027 + i, 12, 31), 0.05, Currency(100 * (i + 1)), Currency(),
                                        Currency(1000 * (i + 1)), Currency(50 * (i + 1)), Currency(),
                                        Currency(500 * (i + 1)), loan, Currency(), Currency(10 * (i + 1)), Currency(),
                                        rmd);
        }
        // Comes after the last entry is added, since the annual list has to reflect all of them.
        // The flags follow it, so the case's own choice is what stands when the columns are worked
        // out.
        v.UpdateAnnualizedList(12);
        v.SetHasEEContrib(aFlags.EE);
        v.SetHasERContrib(aFlags.ER);
        v.SetHasContrib(aFlags.Contrib);
        v.SetShowContribBalance(aFlags.ShowContribBalance);
        v.SetShowBalanceAccum(aFlags.ShowBalanceAccum);
        return act;
    }
    // Each call replaces the module, so a reference from an earlier call is dead afterwards. All
    // accounts are added before PreparePrint(), which fixes the record counts the pipelines then
    // report.
    TdmRetireAccumActs& Prepared(const std::vector<TRetireAccount*>& aActs)
    {
        Module = std::make_unique<TdmRetireAccumActs>();
        for (TRetireAccount* a : aActs)
            Module->Acts().AddAct(a);
        Module->PreparePrint();
        return *Module;
    }
    // Rewinds and steps forward on each call, so aRecord counts from zero and no read depends on
    // the one before. Passing the record count itself steps just past the last record, which the
    // numbering test uses on purpose.
    static QVariant At(TppDataPipeline& aPipeline, int aRecord, const QString& aField)
    {
        aPipeline.First();
        for (int i = 0; i < aRecord; ++i)
            aPipeline.Next();
        return aPipeline.GetFieldValue(aField);
    }
    static QStringList Captions(const TActColumnHeaders& aColumns)
    {
        QStringList result;
        for (const TActColumnHeader& c : aColumns)
            result << c.Caption;
        return result;
    }
    static QList<bool> Heavy(const TActColumnHeaders& aColumns)
    {
        QList<bool> result;
        for (const TActColumnHeader& c : aColumns)
            result << c.HeavyLeftLine;
        return result;
    }

    TAccumHousehold Home;
    // Borrowed from the global configuration, so it is good only between SetUp() and TearDown().
    TPensionConfig* Config = nullptr;
    std::unique_ptr<TdmRetireAccumActs> Module;
};

TEST_F(AccumPrint, TheFlagsGiveTheColumnsTheirCaptionsAndHeavyLines)
{
    struct Case
    {
        const char* Name;
        TFlags Flags;
        bool Detail;
        QStringList Captions;
        // True where a band begins: the date, the first contribution, the distribution and the
        // first balance. Further columns of the same band are false.
        QList<bool> Heavy;
        // Columns per band, without the date. Dep takes in the loan payment and the total as well:
        // loan plus employee gives 2, employee plus employer plus total gives 3.
        int Dep, RMD, Balance;
    };
    // A total of contributions appears only when employee and employer are both there. With detail
    // on, the balance band repeats those captions for their balances, so "Employee" can occur
    // twice in one row of headers.
    const std::vector<Case> cases{
        {"no contributions, detail off", {}, false, {u"Date"_s, u"Balance"_s}, {true, true}, 0, 0, 1},
        {"no contributions with a distribution",
         {.RMD = true}, false, {u"Date"_s, u"RMD"_s, u"Balance"_s}, {true, true, true}, 0, 1, 1},
        {"employee and employer",
         {.EE = true, .ER = true}, false,
         {u"Date"_s, u"Employee"_s, u"Employer"_s, u"Total"_s, u"Balance"_s},
         {true, true, false, false, true}, 3, 0, 1},
        {"a loan payment leads the contributions",
         {.EE = true, .Loan = true}, false,
         {u"Date"_s, u"Loan Pmt."_s, u"Employee"_s, u"Balance"_s}, {true, true, false, true}, 2, 0, 1},
        {"detail: one detail balance keeps \"Balance\"",
         {.EE = true}, true, {u"Date"_s, u"Employee"_s, u"Employee"_s, u"Balance"_s}, {true, true, true, false}, 1, 0, 2},
        {"detail: two detail balances make \"Total Balance\"",
         {.EE = true, .ER = true, .ShowBalanceAccum = true}, true,
         {u"Date"_s, u"Employee"_s, u"Employer"_s, u"Total"_s, u"Employee"_s, u"Employer"_s, u"Balance Accum."_s,
          u"Total Balance"_s},
         {true, true, false, false, true, false, false, false}, 3, 0, 4},
        {"detail: the own contributions' balance",
         {.Contrib = true, .ShowContribBalance = true}, true,
         {u"Date"_s, u"Contributions"_s, u"Contrib. Balance"_s, u"Balance"_s}, {true, true, true, false}, 1, 0, 2},
        {"detail without any detail column",
         {}, true, {u"Date"_s, u"Balance"_s}, {true, true}, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Three rows are enough to place the loan on the second entry and the distribution on the
        // third.
        TSavingsAct& act = Account(QString::fromLatin1(c.Name), c.Flags, 3);
        const TActColumnHeaders columns = AccumActColumns(act, c.Detail);
        EXPECT_EQ(Captions(columns), c.Captions);
        EXPECT_EQ(Heavy(columns), c.Heavy);
        const TAccumActCounts counts = AccumActCounts(act, c.Detail);
        EXPECT_EQ(counts.DepClmCount, c.Dep);
        EXPECT_EQ(counts.RMDClmCount, c.RMD);
        EXPECT_EQ(counts.BalanceClmCount, c.Balance);
        // The captions and the counts come from two functions that must stay in step: one date
        // column plus the three bands. For employee and employer that is 1 + 3 + 0 + 1 = 5.
        EXPECT_EQ(counts.ColumnCount, static_cast<int>(columns.size())) << "captions and counts agree";
    }
}

TEST_F(AccumPrint, ARequiredDistributionAddsTheDistributionsBand)
{
    struct Case
    {
        TFlags Flags;
        QStringList Captions;
        // Columns under each band, the untitled date band first. Their sum is the account's column
        // count, so a band of no column adds 0.
        QList<int> Columns;
    };
    for (const Case& c : {Case{{.EE = true, .RMD = true},
                               {QString(), u"Contributions"_s, u"Distributions"_s, u"Balances"_s},
                               {1, 1, 1, 1}},
                          Case{{.EE = true, .ER = true}, {QString(), u"Contributions"_s, u"Balances"_s}, {1, 3, 1}},
                          // No contribution at all: the band stays, of no column.
                          Case{{}, {QString(), u"Contributions"_s, u"Balances"_s}, {1, 0, 1}}})
    {
        TSavingsAct& act = Account(u"Banded"_s, c.Flags, 2);
        TdmRetireAccumActs& dm = Prepared({&act});
        SCOPED_TRACE(c.Captions.join(u'|').toStdString());
        // Stops the case on a mismatch, because the loop below indexes the expected lists by band.
        ASSERT_EQ(dm.plAccumActBandHeaders().RecordCount(), c.Captions.size());
        for (int b = 0; b < c.Captions.size(); ++b)
        {
            EXPECT_EQ(At(dm.plAccumActBandHeaders(), b, u"Caption"_s).toString(), c.Captions[b]);
            EXPECT_EQ(At(dm.plAccumActBandHeaders(), b, u"ColumnCount"_s).toInt(), c.Columns[b]);
            // Account numbers start at zero, and each module here holds a single account.
            EXPECT_EQ(At(dm.plAccumActBandHeaders(), b, u"Act_ID"_s).toInt(), 0);
        }
        // The contributions band has both lines; the others the right one.
        EXPECT_TRUE(At(dm.plAccumActBandHeaders(), 1, u"LeftLine"_s).toBool());
        // Band 2 is the distributions in the first case and the balances in the other two, so
        // these checks cover both kinds.
        EXPECT_FALSE(At(dm.plAccumActBandHeaders(), 2, u"LeftLine"_s).toBool());
        EXPECT_TRUE(At(dm.plAccumActBandHeaders(), 2, u"RightLine"_s).toBool());
    }
    // The account's own captions replace the built-in ones; annual rows
    // have their own contributions caption.
    TSavingsAct& named = Account(u"Named"_s, {.EE = true}, 2);
    // The padding is deliberate: the band is expected to print the caption trimmed.
    named.PreRetireValues().SetBalanceGroupHeader(u"  Account Value  "_s);
    named.PreRetireValues().SetContribGroupAnnualHeader(u"Yearly Deposits"_s);
    // Set before the module is prepared. With annual rows the contributions band takes the annual
    // header set above instead of the plain "Contributions".
    Config->SetAccumPreRetireValueType(aprvtAnnualized);
    TdmRetireAccumActs& dm = Prepared({&named});
    EXPECT_EQ(At(dm.plAccumActBandHeaders(), 1, u"Caption"_s).toString(), u"Yearly Deposits"_s);
    EXPECT_EQ(At(dm.plAccumActBandHeaders(), 2, u"Caption"_s).toString(), u"Account Value"_s);
}

TEST_F(AccumPrint, TheCellsPrintTheEntriesAndARequiredDistributionOfNothingIsEmpty)
{
    TSavingsAct& act = Account(u"Cells"_s, {.EE = true, .ER = true, .RMD = true}, 3);
    TdmRetireAccumActs& dm = Prepared({&act});
    // Date, Employee, Employer, Total, RMD, Balance: 6 columns, 3 rows.
    ASSERT_EQ(dm.plAccumActRecClms().RecordCount(), 18);
    const TPreRetireBalances& rows = act.PreRetireValues().ItemizedValues();
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        const TPreRetireBalance& e = *rows.Items(r);
        // The expected texts are built from the entries themselves, in column order. Only the
        // distribution has a special case: zero gives an empty text, not a formatted zero.
        const QStringList expected{DateToStr(e.Date()),
                                   FormatCurrencyText(e.EEContrib().ToDouble(), 0),
                                   FormatCurrencyText(e.ERContrib().ToDouble(), 0),
                                   FormatCurrencyText(e.TotalContrib().ToDouble(), 0),
                                   e.RMD() > Currency() ? FormatCurrencyText(e.RMD().ToDouble(), 0) : QString(),
                                   FormatCurrencyText(e.TotalBalance().ToDouble(), 0)};
        for (int c = 0; c < 6; ++c)
        {
            // Cells are numbered row by row, so row r and column c is record r * 6 + c. The last
            // row's distribution, r = 2 and c = 4, is record 16.
            EXPECT_EQ(At(dm.plAccumActRecClms(), r * 6 + c, u"Value"_s).toString(), expected[c]) << c;
            // The line on the right closes the table, so only the sixth cell of a row has it; the
            // last-line flag below holds for all six cells of the final row.
            EXPECT_EQ(At(dm.plAccumActRecClms(), r * 6 + c, u"LineRight"_s).toBool(), c == 5);
            EXPECT_EQ(At(dm.plAccumActRecClms(), r * 6 + c, u"IsLastLine"_s).toBool(), r == 2);
            // The rows pipeline gives the same cells for the whole-table template.
            EXPECT_EQ(At(dm.plAccumActRecords(), r, u"Cell"_s + QString::number(c + 1)).toString(), expected[c]);
        }
        // The cell fields are numbered from 1, so Cell7 is the first one this six-column account
        // leaves unused, and it reads as an empty text.
        EXPECT_EQ(At(dm.plAccumActRecords(), r, u"Cell7"_s).toString(), QString()) << "past the account's columns";
    }
    // The bands end at the contributions' last column, the distribution's
    // and the balance's.
    const QStringList bands{QString(), QString(), QString(), u"Contributions"_s, u"Distributions"_s, u"Balances"_s};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(At(dm.plAccumActRecords(), 1, u"Band"_s + QString::number(c + 1)).toString(), bands[c]) << c;
    // Records 4 and 16 are the distribution column of the first and the last row: nothing there,
    // then the 321 that Account() wrote.
    EXPECT_EQ(At(dm.plAccumActRecClms(), 4, u"Value"_s).toString(), QString());
    EXPECT_EQ(At(dm.plAccumActRecClms(), 16, u"Value"_s).toString(), FormatCurrencyText(321, 0));
}

// A loan payment counts only on the second itemized entry.
TEST_F(AccumPrint, TheLoanPaymentColumnFollowsTheSecondItemizedEntry)
{
    // The last case has one row, so the column decision must cope with a list that has no second
    // entry to look at.
    struct Case
    {
        int Rows;
        bool Loan;
        bool Column;
    };
    for (const Case& c : {Case{3, true, true}, Case{3, false, false}, Case{1, false, false}})
    {
        // Packs both inputs into one number for the trace: 31, 30 and 10.
        SCOPED_TRACE(c.Rows * 10 + c.Loan);
        TSavingsAct& act = Account(u"Loan"_s, {.EE = true, .Loan = c.Loan}, c.Rows);
        EXPECT_EQ(Captions(AccumActColumns(act, false)).contains(u"Loan Pmt."_s), c.Column);
    }
}

TEST_F(AccumPrint, RecordsAreNumberedOverAllAccountsAndOutsideTheyReadNullOrInaccessible)
{
    // 3 rows of 6 columns, then 5 rows of 4 columns.
    TSavingsAct& first = Account(u"First"_s, {.EE = true, .ER = true, .RMD = true}, 3);
    TSavingsAct& second = Account(u"Second"_s, {.EE = true, .Contrib = true}, 5);
    TdmRetireAccumActs& dm = Prepared({&first, &second});
    EXPECT_EQ(dm.plAccumActs().RecordCount(), 2);
    // Each total is a sum over the accounts: 4 + 3 bands, 6 + 4 column headers, 3 + 5 rows and 3 *
    // 6 + 5 * 4 = 38 cells.
    EXPECT_EQ(dm.plAccumActBandHeaders().RecordCount(), 4 + 3);
    EXPECT_EQ(dm.plAccumActClmHeader().RecordCount(), 10);
    EXPECT_EQ(dm.plAccumActRecords().RecordCount(), 8);
    EXPECT_EQ(dm.plAccumActRecClms().RecordCount(), 38);
    EXPECT_EQ(At(dm.plAccumActs(), 1, u"ColumnCount"_s).toInt(), 4);
    EXPECT_EQ(At(dm.plAccumActs(), 1, u"ActName"_s).toString(), u"Second"_s);
    // Cell 18 is the date of the second account's first row.
    EXPECT_EQ(At(dm.plAccumActRecClms(), 18, u"Value"_s).toString(),
              DateToStr(second.PreRetireValues().ItemizedValues().Items(0)->Date()));
    // Row numbers run on across accounts as well: the first account has rows 0 to 2, so the second
    // one starts at 3.
    EXPECT_EQ(At(dm.plAccumActRecClms(), 18, u"ActRec_ID"_s).toInt(), 3);
    EXPECT_EQ(At(dm.plAccumActClmHeader(), 6, u"Caption"_s).toString(), u"Date"_s);
    EXPECT_EQ(At(dm.plAccumActClmHeader(), 6, u"Act_ID"_s).toInt(), 1);
    // Header 5 is the last column of the first account, and header 6 already belongs to the
    // second.
    EXPECT_TRUE(At(dm.plAccumActClmHeader(), 5, u"RightLine"_s).toBool());
    EXPECT_EQ(At(dm.plAccumActRecords(), 3, u"Act_ID"_s).toInt(), 1);
    EXPECT_EQ(At(dm.plAccumActRecords(), 3, u"Caption2"_s).toString(), u"Employee"_s);
    // Past the last record: Null.
    EXPECT_FALSE(At(dm.plAccumActs(), 2, u"ActName"_s).isValid());
    EXPECT_FALSE(At(dm.plAccumActRecClms(), 38, u"Value"_s).isValid());
    // An unknown field name reads the same way as a record past the end: an invalid variant.
    EXPECT_FALSE(dm.plAccumActs().GetFieldValue(u"NoSuchField"_s).isValid());
    // The accounts changed after PreparePrint: the cells past them are
    // inaccessible, not a crash.
    second.PreRetireValues().ItemizedValues().Clear();
    // Cell 20 is the third cell of the second account's first row (20 - 18 = 2). The pipeline
    // still steps to it because the counts date from PreparePrint(), but the entry behind it is
    // gone.
    EXPECT_EQ(At(dm.plAccumActRecClms(), 20, u"Value"_s).toString(), u"Inaccessible"_s);
}

}   // namespace accumprint
