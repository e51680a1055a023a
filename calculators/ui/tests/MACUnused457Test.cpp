// The unused 457(b) contributions dialog on its own: the years it lists for
// a calculation year, the compensation column of the years before 2002, the
// unused amounts and their total as the agent edits them, and what goes
// back into the stored history.
#include "calculators/MEAInput.h"
#include "calculators/ui/MACUnused457.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList Years(TfrmMEAUnused457Contrib& aDialog)
{
    QStringList years;
    QAbstractItemModel* model = aDialog.Grid()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        years << model->index(r, hcYear).data().toString();
    return years;
}

QString Cell(TfrmMEAUnused457Contrib& aDialog, int aYear, int aColumn)
{
    const int row = aDialog.Data().IndexOfYear(aYear);
    return aDialog.Grid()->model()->index(row, aColumn).data().toString();
}

bool SetCell(TfrmMEAUnused457Contrib& aDialog, int aYear, int aColumn, const QVariant& aValue)
{
    QAbstractItemModel* model = aDialog.Grid()->model();
    return model->setData(model->index(aDialog.Data().IndexOfYear(aYear), aColumn), aValue, Qt::EditRole);
}

} // namespace

TEST(MACUnused457Test, TheHistoryEndsTheYearBeforeTheCalculationYear)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 2020, 2024);
    dlg.LoadFromText(QString());
    EXPECT_EQ(Years(dlg), (QStringList{u"2020"_s, u"2021"_s, u"2022"_s, u"2023"_s}));
    EXPECT_EQ(dlg.FirstYearEditor()->maximum(), 2023);
    dlg.FirstYearEditor()->setValue(2030);
    EXPECT_EQ(dlg.Start457Year(), 2023);
    EXPECT_EQ(Years(dlg), QStringList{u"2023"_s});
    // 2023's limit (IRS): 22,500, nothing contributed.
    EXPECT_EQ(Cell(dlg, 2023, hcLimit), u"$22,500"_s);
    EXPECT_DOUBLE_EQ(dlg.TotalUnused(), 22500);
}

TEST(MACUnused457Test, AFirstYearBeforeTheEarliestHistoryIsRaisedToIt)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 1980, 2000);
    dlg.LoadFromText(QString());
    EXPECT_EQ(dlg.Start457Year(), TMEA457HistoricComps::EarliestYear);
    EXPECT_EQ(Years(dlg), (QStringList{u"1997"_s, u"1998"_s, u"1999"_s}));
}

TEST(MACUnused457Test, TheCompensationColumnBelongsToTheYearsBefore2002)
{
    struct Case
    {
        int FirstYear;
        bool CompShown;
        int Width;
    };
    const Case cases[] = {{2002, false, 250}, {2004, false, 250}, {2001, true, 340}, {2000, true, 340}};
    TfrmMEAUnused457Contrib dlg(nullptr, 2005, 2024);
    dlg.LoadFromText(u"Year2005=1000"_s);
    for (const Case& c : cases)
    {
        dlg.FirstYearEditor()->setValue(c.FirstYear);
        EXPECT_EQ(!dlg.Grid()->isColumnHidden(hcComp), c.CompShown) << c.FirstYear;
        EXPECT_EQ(dlg.Grid()->width(), c.Width) << c.FirstYear;
    }
    // Back to 2000: the years added have no compensation; from 2002 on the
    // compensation is not asked for.
    EXPECT_EQ(Cell(dlg, 2000, hcComp), u"$0"_s);
    EXPECT_EQ(Cell(dlg, 2002, hcComp), u"N/A"_s);
    QAbstractItemModel* model = dlg.Grid()->model();
    EXPECT_FALSE(model->flags(model->index(dlg.Data().IndexOfYear(2002), hcComp)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(dlg.Data().IndexOfYear(2001), hcComp)) & Qt::ItemIsEditable);
    for (int column : {hcYear, hcLimit, hcUnused})
        EXPECT_FALSE(model->flags(model->index(0, column)) & Qt::ItemIsEditable) << column;
    EXPECT_FALSE(SetCell(dlg, 2002, hcComp, 50000));
    // The stored contribution of 2005 survived the moves of the first year.
    EXPECT_EQ(Cell(dlg, 2005, hcContrib), u"$1,000"_s);
}

TEST(MACUnused457Test, LoweringTheFirstYearAddsTheEarlierYearsLimits)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 2022, 2024);
    dlg.LoadFromText(u"Year2022=20500\nYear2023=10000"_s);
    // 2022 fully used, 2023: 22,500 - 10,000.
    EXPECT_DOUBLE_EQ(dlg.TotalUnused(), 12500);
    EXPECT_EQ(dlg.TotalLabel()->text(), u"Total unused: $12,500"_s);
    dlg.FirstYearEditor()->setValue(2020);
    // 2020 and 2021: 19,500 each (IRS), nothing contributed.
    EXPECT_DOUBLE_EQ(dlg.TotalUnused(), 12500 + 19500 + 19500);
    EXPECT_EQ(dlg.TotalLabel()->text(), u"Total unused: $51,500"_s);
}

TEST(MACUnused457Test, Before2002TheLimitIsAQuarterOfCompensation)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 1999, 2001);
    dlg.LoadFromText(QString());
    ASSERT_TRUE(SetCell(dlg, 1999, hcComp, 24000));
    EXPECT_EQ(Cell(dlg, 1999, hcLimit), u"$8,000"_s);
    EXPECT_EQ(Cell(dlg, 1999, hcUnused), u"$6,000"_s);
    // A contribution over the year's limit leaves nothing unused, never less.
    ASSERT_TRUE(SetCell(dlg, 2000, hcContrib, 9000));
    EXPECT_EQ(Cell(dlg, 2000, hcUnused), u"$0"_s);
    EXPECT_DOUBLE_EQ(dlg.TotalUnused(), 6000);
}

TEST(MACUnused457Test, BadFiguresAreRefusedAndTheYearKeepsItsValue)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 2020, 2022);
    dlg.LoadFromText(u"Year2020=5000"_s);
    for (const QVariant& bad : {QVariant(u"abc"_s), QVariant(-100.0), QVariant(std::nan(""))})
    {
        EXPECT_FALSE(SetCell(dlg, 2020, hcContrib, bad)) << bad.toString().toStdString();
        EXPECT_EQ(Cell(dlg, 2020, hcContrib), u"$5,000"_s);
    }
}

TEST(MACUnused457Test, TheEditedHistoryIsSavedAsTextAndReadBack)
{
    TfrmMEAUnused457Contrib dlg(nullptr, 2000, 2004);
    dlg.LoadFromText(QString());
    ASSERT_TRUE(SetCell(dlg, 2000, hcComp, 40000));
    ASSERT_TRUE(SetCell(dlg, 2000, hcContrib, 3000));
    ASSERT_TRUE(SetCell(dlg, 2003, hcContrib, 12000));
    const QString text = dlg.SaveToText();

    TfrmMEAUnused457Contrib again(nullptr, 2000, 2004);
    again.LoadFromText(text);
    EXPECT_EQ(Cell(again, 2000, hcComp), u"$40,000"_s);
    EXPECT_EQ(Cell(again, 2000, hcContrib), u"$3,000"_s);
    EXPECT_EQ(Cell(again, 2003, hcContrib), u"$12,000"_s);
    EXPECT_DOUBLE_EQ(again.TotalUnused(), dlg.TotalUnused());
}
