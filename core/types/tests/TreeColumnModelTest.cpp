// The tree model over a tree it does not own: Qt's model checker watches
// every change, and the columns behave as a flat grid's do.
#include "core/types/TreeColumnModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TFolder
{
    QString Title;
    int Size = 0;
    bool Shared = false;
    TFolder* Parent = nullptr;
    std::vector<std::unique_ptr<TFolder>> Children;

    TFolder* Add(const QString& aTitle, int aSize = 0, int aAt = -1)
    {
        auto child = std::make_unique<TFolder>();
        child->Title = aTitle;
        child->Size = aSize;
        child->Parent = this;
        TFolder* result = child.get();
        Children.insert(aAt < 0 ? Children.end() : Children.begin() + aAt, std::move(child));
        return result;
    }
};

class TreeColumnModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FDocs = FRoot.Add("Docs", 10);
        FDocs->Add("Letters", 3);
        FDocs->Add("Forms", 7);
        FRoot.Add("Pictures", 20);
        TColumn<TFolder> shared;
        shared.Caption = "Shared";
        shared.Checked = [](const TFolder& f) { return f.Shared; };
        shared.SetChecked = [](TFolder& f, bool aOn) { f.Shared = aOn; };
        FModel = std::make_unique<TTreeColumnModel<TFolder>>(
            std::vector<TColumn<TFolder>>{TextColumn<TFolder>("Folder", &TFolder::Title, true),
                                          NumberColumn<TFolder>("Size", &TFolder::Size), shared},
            TTreeAccess<TFolder>{
                [this](const TFolder* f) { return int((f ? f : &FRoot)->Children.size()); },
                [this](const TFolder* f, int i) { return (f ? f : &FRoot)->Children[size_t(i)].get(); },
                [this](const TFolder* f) { return f->Parent == &FRoot ? nullptr : f->Parent; }});
        FTester = std::make_unique<QAbstractItemModelTester>(FModel.get(),
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QString Title(int aRow, const QModelIndex& aParent = {}) const
    {
        return FModel->index(aRow, 0, aParent).data().toString();
    }

    TFolder FRoot;
    TFolder* FDocs = nullptr;
    std::unique_ptr<TTreeColumnModel<TFolder>> FModel;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

TEST_F(TreeColumnModelTest, ShowsTheTreeWithItsColumns)
{
    ASSERT_EQ(FModel->rowCount(), 2);
    EXPECT_EQ(FModel->columnCount(), 3);
    const QModelIndex docs = FModel->index(0, 0);
    EXPECT_EQ(FModel->rowCount(docs), 2);
    EXPECT_EQ(Title(1, docs), "Forms");
    EXPECT_EQ(FModel->index(1, 1, docs).data().toString(), "7");
    EXPECT_EQ(FModel->index(1, 1, docs).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(FModel->parent(FModel->index(1, 2, docs)), docs);
    EXPECT_FALSE(FModel->parent(docs).isValid());
    EXPECT_EQ(FModel->NodeAt(FModel->index(0, 1, docs)), FDocs->Children[0].get());
    EXPECT_EQ(FModel->IndexOf(FDocs->Children[1].get()), FModel->index(1, 0, docs));
    EXPECT_EQ(FModel->headerData(2, Qt::Horizontal).toString(), "Shared");
    // Only the first column has children; nothing past the ends.
    EXPECT_EQ(FModel->rowCount(FModel->index(0, 1)), 0);
    EXPECT_FALSE(FModel->index(2, 0).isValid());
    EXPECT_FALSE(FModel->index(0, 3).isValid());
    TFolder stranger;
    EXPECT_FALSE(FModel->IndexOf(&stranger).isValid());
}

TEST_F(TreeColumnModelTest, EditsAndTicksReachTheNodeAndTellTheViews)
{
    QSignalSpy changed(FModel.get(), &QAbstractItemModel::dataChanged);
    std::vector<int> edited;
    FModel->OnEdited = [&](TFolder&, int aColumn) { edited.push_back(aColumn); };
    const QModelIndex letters = FModel->index(0, 0, FModel->index(0, 0));

    EXPECT_TRUE(FModel->setData(letters, "Mail"));
    EXPECT_EQ(FDocs->Children[0]->Title, "Mail");
    EXPECT_TRUE(FModel->setData(letters.siblingAtColumn(2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(FDocs->Children[0]->Shared);
    // The same state again changes nothing and tells nobody.
    EXPECT_TRUE(FModel->setData(letters.siblingAtColumn(2), Qt::Checked, Qt::CheckStateRole));
    // A read-only column refuses.
    EXPECT_FALSE(FModel->setData(letters.siblingAtColumn(1), 99));
    EXPECT_EQ(FDocs->Children[0]->Size, 3);
    EXPECT_FALSE(FModel->flags(letters.siblingAtColumn(1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(FModel->flags(letters).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(FModel->flags(letters.siblingAtColumn(2)).testFlag(Qt::ItemIsUserCheckable));

    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), letters);
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), letters.siblingAtColumn(2));
    EXPECT_EQ(edited, (std::vector<int>{0, 2}));
}

TEST_F(TreeColumnModelTest, InsertsRemovesAndResetsThroughTheModel)
{
    QSignalSpy inserted(FModel.get(), &QAbstractItemModel::rowsInserted);
    EXPECT_TRUE(FModel->Insert(FDocs, 1, [this] { FDocs->Add("Bills", 1, 1); }));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), FModel->index(0, 0));
    EXPECT_EQ(Title(1, FModel->index(0, 0)), "Bills");
    EXPECT_TRUE(FModel->Insert(nullptr, 2, [this] { FRoot.Add("Music"); }));
    EXPECT_EQ(Title(2), "Music");

    EXPECT_TRUE(FModel->Remove(FDocs, 0, [this] { FDocs->Children.erase(FDocs->Children.begin()); }));
    EXPECT_EQ(Title(0, FModel->index(0, 0)), "Bills");
    EXPECT_TRUE(FModel->Remove(
        nullptr, 0, [this] { FRoot.Children.erase(FRoot.Children.begin(), FRoot.Children.begin() + 2); }, 2));
    ASSERT_EQ(FModel->rowCount(), 1);
    EXPECT_EQ(Title(0), "Music");

    FModel->Reset([this] { FRoot.Children.clear(); });
    EXPECT_EQ(FModel->rowCount(), 0);
}

TEST_F(TreeColumnModelTest, APositionOutOfRangeChangesNothing)
{
    bool called = false;
    const auto change = [&] { called = true; };
    TFolder stranger;
    EXPECT_FALSE(FModel->Insert(FDocs, 3, change));
    EXPECT_FALSE(FModel->Insert(FDocs, -1, change));
    EXPECT_FALSE(FModel->Insert(&stranger, 0, change));
    EXPECT_FALSE(FModel->Remove(FDocs, 2, change));
    EXPECT_FALSE(FModel->Remove(nullptr, 1, change, 2));
    EXPECT_FALSE(FModel->Remove(FDocs, 0, change, 0));
    EXPECT_FALSE(called);
    EXPECT_EQ(FModel->rowCount(FModel->index(0, 0)), 2);
}

}   // namespace
