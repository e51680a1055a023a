#include "core/types/ColumnModel.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/RadioGroup.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TRowOfTwo
{
    QString A;
    QString B;
};

class FormHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWindow = std::make_unique<QWidget>();
        FLayout = new TLayoutControl(FWindow.get());
        FGroup = AddLayoutGroup(FLayout, "lgData", "Data");
    }

    // The control is named, sits in an item of the group under the
    // caption, and is the item's control.
    void ExpectPlaced(QWidget* aControl, const QString& aName, const QString& aItemName, const QString& aCaption)
    {
        ASSERT_NE(aControl, nullptr) << aName.toStdString();
        EXPECT_EQ(aControl->objectName(), aName);
        EXPECT_EQ(FWindow->findChild<QWidget*>(aName), aControl);
        TLayoutItem* item = LayoutItemOf(aControl);
        ASSERT_NE(item, nullptr) << aName.toStdString();
        EXPECT_EQ(item->objectName(), aItemName);
        EXPECT_EQ(item->Caption(), aCaption);
        EXPECT_EQ(item->Control(), aControl);
        EXPECT_EQ(item->CaptionLabel()->buddy(), aControl);
        EXPECT_EQ(item->parentWidget(), FGroup);
        EXPECT_GE(FGroup->ContentLayout()->indexOf(item), 0);
    }

    std::unique_ptr<QWidget> FWindow;
    TLayoutControl* FLayout = nullptr;
    TLayoutGroup* FGroup = nullptr;
};

TEST_F(FormHelpersTest, EveryEditorIsNamedCaptionedAndPlacedInOrder)
{
    TColumnModel<TRowOfTwo> rows({TextColumn<TRowOfTwo>("A", &TRowOfTwo::A)});
    struct Case
    {
        const char* Name;
        const char* Caption;
        const char* ItemName;
        std::function<QWidget*(TLayoutGroup*)> Make;
        const char* ClassName;
    };
    const Case cases[] = {
        {"cedBalance", "&Balance", "lliBalance",
         [](TLayoutGroup* g) { return AddCurrencyEdit(g, "cedBalance", "&Balance"); }, "TCurrencyEdit"},
        {"pedRate", "Rate", "lliRate", [](TLayoutGroup* g) { return AddPercentEdit(g, "pedRate", "Rate"); },
         "TPercentEdit"},
        {"spnYears", "Years", "lliYears", [](TLayoutGroup* g) { return AddSpinEdit(g, "spnYears", "Years", 1, 40); },
         "TSpinEdit"},
        {"dteBirth", "Birth Date", "lliBirth", [](TLayoutGroup* g) { return AddDateEdit(g, "dteBirth", "Birth Date"); },
         "TDateEdit"},
        {"icbKind", "Kind", "lliKind", [](TLayoutGroup* g) { return AddImageComboBox(g, "icbKind", "Kind"); },
         "TImageComboBox"},
        {"ccbOwners", "Owners", "lliOwners", [](TLayoutGroup* g) { return AddCheckComboBox(g, "ccbOwners", "Owners"); },
         "TCheckComboBox"},
        {"clbGroups", "Groups", "lliGroups", [](TLayoutGroup* g) { return AddCheckListBox(g, "clbGroups", "Groups"); },
         "TCheckListBox"},
        {"comState", "State", "lliState", [](TLayoutGroup* g) { return AddComboBox(g, "comState", "State"); },
         "QComboBox"},
        {"edtName", "Name", "lliName", [](TLayoutGroup* g) { return AddTextEdit(g, "edtName", "Name"); },
         "QLineEdit"},
        {"edtSecret", "Password", "lliSecret",
         [](TLayoutGroup* g) { return AddPasswordEdit(g, "edtSecret", "Password"); }, "QLineEdit"},
        {"memNotes", "Notes", "lliNotes", [](TLayoutGroup* g) { return AddMemo(g, "memNotes", "Notes"); },
         "QPlainTextEdit"},
        {"rgrPayee", "Payee", "lliPayee",
         [](TLayoutGroup* g) { return AddRadioGroup(g, "rgrPayee", "Payee", {"Client", "Spouse"}); }, "TRadioGroup"},
        {"tbvRows", "Rows", "lliRows", [&rows](TLayoutGroup* g) { return AddGrid(g, "tbvRows", "Rows", &rows); },
         "QTableView"},
        // An item name of the caller's own.
        {"spnCount", "Count", "liCount",
         [](TLayoutGroup* g) { return AddSpinEdit(g, "spnCount", "Count", 0, 10, "liCount"); }, "TSpinEdit"},
    };
    int previous = -1;
    for (const Case& c : cases)
    {
        QWidget* control = c.Make(FGroup);
        ExpectPlaced(control, c.Name, c.ItemName, c.Caption);
        EXPECT_STREQ(control->metaObject()->className(), c.ClassName) << c.Name;
        // Each lands after the one before.
        const int position = FGroup->ContentLayout()->indexOf(LayoutItemOf(control));
        EXPECT_GT(position, previous) << c.Name;
        previous = position;
    }
}

TEST_F(FormHelpersTest, EditorsComeSetUpAsTheirHelperSays)
{
    TSpinEdit* spin = AddSpinEdit(FGroup, "spnMRUNumber", "Number", 1, 18);
    EXPECT_EQ(spin->Properties().MinValue(), 1);
    EXPECT_EQ(spin->Properties().MaxValue(), 18);
    EXPECT_EQ(AddPasswordEdit(FGroup, "edtPassword", "Password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(AddTextEdit(FGroup, "edtUser", "User")->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(AddComboBox(FGroup, "comServer", "Server", true)->isEditable());
    EXPECT_FALSE(AddComboBox(FGroup, "comKind", "Kind")->isEditable());

    TRadioGroup* radios = AddRadioGroup(FGroup, "rgrSide", "Side", {"Left", "Right"});
    EXPECT_EQ(radios->Items(), QStringList({"Left", "Right"}));
    EXPECT_EQ(radios->ItemIndex(), -1);
    EXPECT_EQ(FWindow->findChild<QRadioButton*>("rgrSide1"), radios->Button(1));

    TColumnModel<TRowOfTwo> rows(
        {TextColumn<TRowOfTwo>("A", &TRowOfTwo::A), TextColumn<TRowOfTwo>("B", &TRowOfTwo::B)});
    rows.Append({"a", "b"});
    QTableView* grid = AddGrid(FGroup, "tbvwPairs", "Pairs", &rows);
    EXPECT_EQ(grid->model(), &rows);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection());
}

TEST_F(FormHelpersTest, ItemsWithoutAControlOrWithoutACaption)
{
    // A caption alone (a note or a warning line).
    TLayoutItem* note = AddLayoutItem(FGroup, "lliNote", "Read this");
    EXPECT_EQ(note->objectName(), "lliNote");
    EXPECT_EQ(note->Control(), nullptr);
    EXPECT_EQ(note->Caption(), "Read this");
    EXPECT_EQ(note->parentWidget(), FGroup);

    // A control made by the caller, and one shown without a caption.
    auto* own = new QLineEdit;
    own->setObjectName("edtOwn");
    TLayoutItem* item = AddLayoutItem(FGroup, "lliOwn", "Own", own);
    EXPECT_EQ(LayoutItemOf(own), item);
    QLineEdit* bare = AddTextEdit(FGroup, "edtBare", QString());
    FWindow->show();
    EXPECT_TRUE(LayoutItemOf(bare)->CaptionLabel()->isHidden());
    EXPECT_FALSE(item->CaptionLabel()->isHidden());

    EXPECT_EQ(DefaultLayoutItemName("comRemoteDBServer"), "lliRemoteDBServer");
    EXPECT_EQ(LayoutItemOf(nullptr), nullptr);
    EXPECT_EQ(LayoutItemOf(FGroup), nullptr);
}

}  // namespace
