#include "core/types/ColumnModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TAccountRow
{
    QString Name;
    double Balance = 0;
    bool Active = true;
    int Id = 0;
};

enum { colActive, colName, colBalance, colOwner };

// Active (ticked by the agent), Name (edited, refusing blank names),
// Balance (a read-only number), Owner (text from a getter only).
std::unique_ptr<TColumnModel<TAccountRow>> AccountModel()
{
    TColumn<TAccountRow> name = TextColumn<TAccountRow>("Name", &TAccountRow::Name, true);
    name.SetValue = [](TAccountRow& aRow, const QVariant& aValue) {
        if (aValue.toString().trimmed().isEmpty())
            return false;
        aRow.Name = aValue.toString();
        return true;
    };
    TColumn<TAccountRow> owner =
        Column<TAccountRow>("Owner", [](const TAccountRow& r) { return QStringLiteral("#%1").arg(r.Id); });
    owner.Data = [](const TAccountRow& r, int aRole) {
        return aRole == Qt::ToolTipRole ? QVariant(r.Name) : QVariant();
    };
    auto model = std::make_unique<TColumnModel<TAccountRow>>(std::vector<TColumn<TAccountRow>>{
        CheckColumn<TAccountRow>("Active", &TAccountRow::Active),
        name,
        NumberColumn<TAccountRow>("Balance", &TAccountRow::Balance),
        owner,
    });
    return model;
}

std::vector<TAccountRow> FourRows()
{
    return {{"IRA", 100.5, true, 1}, {"401(k)", 2000, false, 2}, {"Roth", 3.25, true, 3}, {"Cash", 0, true, 4}};
}

QStringList Names(const TColumnModel<TAccountRow>& aModel)
{
    QStringList names;
    for (const TAccountRow& row : aModel.Rows())
        names << row.Name;
    return names;
}

TEST(ColumnModel, CellsComeFromTheColumnDescriptors)
{
    auto model = AccountModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->Reset(FourRows());
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(colActive, Qt::Horizontal).toString(), "Active");
    EXPECT_EQ(model->headerData(colBalance, Qt::Horizontal).toString(), "Balance");

    struct Case
    {
        int Row;
        int Column;
        int Role;
        QVariant Expected;
    };
    const Case cases[] = {
        {0, colName, Qt::DisplayRole, QString("IRA")},
        {0, colName, Qt::EditRole, QString("IRA")},
        {0, colBalance, Qt::DisplayRole, QString("100.50")},
        {0, colBalance, Qt::EditRole, 100.5},
        {2, colBalance, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter)},
        {2, colName, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter)},
        {1, colActive, Qt::CheckStateRole, int(Qt::Unchecked)},
        {2, colActive, Qt::CheckStateRole, int(Qt::Checked)},
        {2, colActive, Qt::DisplayRole, QVariant()},       // a check box column has no text
        {2, colName, Qt::CheckStateRole, QVariant()},      // and a text column no check box
        {3, colOwner, Qt::DisplayRole, QString("#4")},
        {3, colOwner, Qt::ToolTipRole, QString("Cash")},
        {3, colName, Qt::ToolTipRole, QVariant()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model->index(c.Row, c.Column).data(c.Role), c.Expected)
            << "row " << c.Row << " column " << c.Column << " role " << c.Role;

    EXPECT_TRUE(model->flags(model->index(0, colName)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model->flags(model->index(0, colActive)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model->flags(model->index(0, colActive)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(model->index(0, colBalance)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(model->index(0, colOwner)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model->flags(model->index(0, colName)).testFlag(Qt::ItemIsDragEnabled));
    model->SetExtraFlags(Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model->flags(model->index(0, colBalance)).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(model->index(9, colName).data().isValid());
}

TEST(ColumnModel, RowsMoveInsertAndRemoveWithTheirSignals)
{
    auto model = AccountModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->Reset(FourRows());
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    // A persistent index (what a view's current cell is) follows its row.
    QPersistentModelIndex roth = model->index(2, colName);
    EXPECT_TRUE(model->Move(2, 0));
    EXPECT_EQ(Names(*model), QStringList({"Roth", "IRA", "401(k)", "Cash"}));
    EXPECT_EQ(roth.row(), 0);
    EXPECT_TRUE(model->Move(0, 3));
    EXPECT_EQ(Names(*model), QStringList({"IRA", "401(k)", "Cash", "Roth"}));
    EXPECT_EQ(roth.row(), 3);
    EXPECT_TRUE(model->Move(1, 2));
    EXPECT_EQ(Names(*model), QStringList({"IRA", "Cash", "401(k)", "Roth"}));
    EXPECT_EQ(moved.count(), 3);

    // Out of range or onto itself: nothing moves, nothing is sent.
    EXPECT_FALSE(model->Move(1, 1));
    EXPECT_FALSE(model->Move(-1, 2));
    EXPECT_FALSE(model->Move(0, 4));
    EXPECT_EQ(moved.count(), 3);

    EXPECT_EQ(model->Append({"HSA", 1, true, 5}), 4);
    EXPECT_TRUE(model->Insert(0, {"Bond", 2, true, 6}));
    EXPECT_FALSE(model->Insert(9, {"Lost", 0, true, 7}));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(Names(*model), QStringList({"Bond", "IRA", "Cash", "401(k)", "Roth", "HSA"}));
    EXPECT_EQ(roth.row(), 4);

    EXPECT_TRUE(model->Remove(1));
    EXPECT_FALSE(model->Remove(6));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(Names(*model), QStringList({"Bond", "Cash", "401(k)", "Roth", "HSA"}));
    EXPECT_EQ(model->FindRow([](const TAccountRow& r) { return r.Id == 3; }), 3);
    EXPECT_EQ(model->FindRow([](const TAccountRow& r) { return r.Id == 99; }), -1);
    EXPECT_THROW(model->At(5), std::out_of_range);

    model->Clear();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(roth.isValid());
}

TEST(ColumnModel, EditsGoThroughTheSettersAndReportTheWholeRow)
{
    auto model = AccountModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->Reset(FourRows());
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QList<QPair<int, int>> edited;
    model->OnEdited = [&](int aRow, int aColumn) { edited.append({aRow, aColumn}); };

    EXPECT_TRUE(model->setData(model->index(1, colName), "Traditional 401(k)"));
    EXPECT_EQ(model->At(1).Name, "Traditional 401(k)");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model->index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model->index(1, colOwner));

    // The setter refuses a blank name; read-only columns take nothing.
    EXPECT_FALSE(model->setData(model->index(1, colName), "  "));
    EXPECT_FALSE(model->setData(model->index(1, colBalance), 5.0));
    EXPECT_FALSE(model->setData(model->index(1, colOwner), "x"));
    EXPECT_FALSE(model->setData(model->index(1, colName), "x", Qt::ToolTipRole));
    EXPECT_EQ(model->At(1).Name, "Traditional 401(k)");
    EXPECT_EQ(model->At(1).Balance, 2000);
    EXPECT_EQ(changed.count(), 1);

    // A tick as the view sends it; the same state again sends nothing.
    EXPECT_TRUE(model->setData(model->index(1, colActive), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(model->At(1).Active);
    EXPECT_TRUE(model->setData(model->index(1, colActive), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(edited, (QList<QPair<int, int>>{{1, colName}, {1, colActive}}));

    // The program's own changes are announced too.
    EXPECT_TRUE(model->UpdateRow(3, [](TAccountRow& r) { r.Balance = 7; }));
    EXPECT_EQ(model->index(3, colBalance).data().toString(), "7.00");
    EXPECT_TRUE(model->SetRow(0, {"Annuity", 1, false, 9}));
    EXPECT_EQ(model->index(0, colOwner).data().toString(), "#9");
    EXPECT_FALSE(model->SetRow(4, {}));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(edited.size(), 2);
}

TEST(ColumnModel, AColumnMadeReadOnlyRefusesEditsAndTicks)
{
    struct TOption
    {
        QString Text;
        bool On = false;
    };
    TColumn<TOption> on = CheckColumn<TOption>("On", &TOption::On);
    on.Editable = false;
    TColumn<TOption> text = TextColumn<TOption>("Text", &TOption::Text, true);
    text.Editable = false;
    TColumnModel<TOption> model({on, text, CheckColumn<TOption>("Shown", &TOption::On, false)});
    model.Append({"a", false});
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsSelectable));
    text.Selectable = false;
    TColumnModel<TOption> unselectable({text});
    unselectable.Append({"b", true});
    EXPECT_FALSE(unselectable.flags(unselectable.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(unselectable.flags(unselectable.index(0, 0)).testFlag(Qt::ItemIsEnabled));
    for (int column = 0; column < 3; ++column)
    {
        EXPECT_FALSE(model.flags(model.index(0, column)).testFlag(Qt::ItemIsUserCheckable)) << column;
        EXPECT_FALSE(model.flags(model.index(0, column)).testFlag(Qt::ItemIsEditable)) << column;
    }
    EXPECT_FALSE(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(0, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(0, 1), "b"));
    EXPECT_FALSE(model.At(0).On);
    EXPECT_EQ(model.At(0).Text, "a");
    // The read-only check box still shows its state.
    EXPECT_EQ(model.index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

}  // namespace
