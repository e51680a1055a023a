// Grid columns made from a field table: the table's captions, formats and
// kinds decide what a grid shows, how it sorts and what it lets the agent
// change.
#include "core/types/FieldColumns.h"

#include "core/types/DateTime.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum TPayee
{
    ppClient = 0,
    ppSpouse = 1,
    ppEstate = 5
};

struct TYearRow
{
    int Year = 0;
    double Factor = 0;
    Currency Balance;
    TDateTime Paid = 0;
    bool Taken = false;
    QString Note;
    TPayee Payee = ppClient;
    int Age() const { return Year - 1960; }

    static const TFields<TYearRow>& Fields();
};

const TFields<TYearRow>& TYearRow::Fields()
{
    static const TEnumNames<TPayee> payees{
        {ppClient, u"ppClient"_s, u"Client"_s},
        {ppSpouse, u"ppSpouse"_s, u"Spouse"_s},
        {ppEstate, u"ppEstate"_s, u"Estate"_s},
    };
    using F = TFieldRow<TYearRow>;
    static const TFields<TYearRow> fields{
        F{u"Year"_s, &TYearRow::Year},
        F{u"Age"_s, &TYearRow::Age, nullptr, u"Age at Year End"_s},
        F{u"Factor"_s, &TYearRow::Factor, u"Life Factor"_s, u"0.0"_s},
        F{u"Balance"_s, &TYearRow::Balance, u"Balance"_s, u"$,0.00"_s},
        F{u"Paid"_s, TFieldKind::Date, &TYearRow::Paid, &TYearRow::Paid, u"Paid On"_s, u"mm/dd/yyyy"_s},
        F{u"Taken"_s, &TYearRow::Taken},
        F{u"Note"_s, &TYearRow::Note},
        F{u"Payee"_s, &TYearRow::Payee, &TYearRow::Payee, payees},
    };
    return fields;
}

class FieldColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TYearRow row;
        row.Year = 2031;
        row.Factor = 26.46;
        row.Balance = Currency::FromRaw(123456700);   // 12,345.67
        row.Paid = EncodeDate(2031, 12, 1);
        row.Taken = true;
        row.Note = u"first"_s;
        row.Payee = ppEstate;
        FModel.Append(row);
    }
    QModelIndex At(int aColumn) const { return FModel.index(0, aColumn); }

    TColumnModel<TYearRow> FModel{ColumnsOf(
        TYearRow::Fields(),
        {u"Payee"_s, u"Year"_s, u"Age"_s, u"Factor"_s, u"Balance"_s, u"Paid"_s, u"Taken"_s, u"Note"_s}, true)};
};

TEST_F(FieldColumnsTest, EachColumnShowsItsRowAsTheTableSays)
{
    struct TCase
    {
        int Column;
        QString Caption;
        QString Text;
        QVariant Edit;
        Qt::Alignment Alignment;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const TCase cases[] = {
        {0, u"Payee"_s, u"Estate"_s, 5, left},
        {1, u"Year"_s, u"2031"_s, 2031, right},
        {2, u"Age at Year End"_s, u"71"_s, 71, right},
        {3, u"Life Factor"_s, u"26.5"_s, 26.46, right},
        {4, u"Balance"_s, u"$12,345.67"_s, 12345.67, right},
        {5, u"Paid On"_s, u"12/01/2031"_s, EncodeDate(2031, 12, 1), left},
        {7, u"Note"_s, u"first"_s, u"first"_s, left},
    };
    ASSERT_EQ(FModel.columnCount(), 8);
    for (const TCase& c : cases)
    {
        EXPECT_EQ(FModel.headerData(c.Column, Qt::Horizontal).toString(), c.Caption);
        EXPECT_EQ(At(c.Column).data().toString(), c.Text) << c.Column;
        EXPECT_EQ(At(c.Column).data(Qt::EditRole), c.Edit) << c.Column;
        EXPECT_EQ(At(c.Column).data(Qt::TextAlignmentRole).toInt(), int(c.Alignment)) << c.Column;
    }
    // A Bool is a check box without text.
    EXPECT_EQ(At(6).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(At(6).data().isValid());
}

TEST_F(FieldColumnsTest, EditsGoThroughTheTableAndItsChecks)
{
    EXPECT_TRUE(FModel.setData(At(4), 99.5));
    EXPECT_EQ(FModel.At(0).Balance, Currency::FromRaw(995000));
    EXPECT_TRUE(FModel.setData(At(0), int(ppSpouse)));
    EXPECT_EQ(FModel.At(0).Payee, ppSpouse);
    EXPECT_TRUE(FModel.setData(At(6), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(FModel.At(0).Taken);

    // An ordinal the names do not list, a null, a computed value: refused.
    EXPECT_FALSE(FModel.setData(At(0), 3));
    EXPECT_EQ(FModel.At(0).Payee, ppSpouse);
    EXPECT_FALSE(FModel.setData(At(1), QVariant()));
    EXPECT_EQ(FModel.At(0).Year, 2031);
    EXPECT_FALSE(FModel.setData(At(2), 80));
    EXPECT_FALSE(FModel.flags(At(2)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(FModel.flags(At(1)).testFlag(Qt::ItemIsEditable));
}

TEST(FieldColumns, ReadOnlyByDefaultAndAnUnknownNameIsAFault)
{
    TColumnModel<TYearRow> model(ColumnsOf(TYearRow::Fields(), {u"year"_s, u"Taken"_s}));
    model.Append(TYearRow{});
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Year"_s);
    EXPECT_FALSE(model.setData(model.index(0, 0), 1999));
    EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_THROW(ColumnsOf(TYearRow::Fields(), {u"Year"_s, u"Yaer"_s}), EFieldNotFound);
}

}   // namespace
