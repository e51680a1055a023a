// The check list box, the memory table, grid bands and hints.
#include "platform/ui/CheckListBox.h"
#include "platform/ui/GridBand.h"
#include "platform/ui/HintStyle.h"
#include "platform/ui/MemData.h"

#include "core/types/Exception.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CheckListBox, ItemsCarryTextTagAndTick)
{
    TCheckListBox list;
    EXPECT_EQ(list.AddItem("Annuity", 4), 0);
    EXPECT_EQ(list.AddItem("Pension"), 1);
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.ItemText(0), "Annuity");
    EXPECT_EQ(list.Tag(0), 4);
    EXPECT_EQ(list.Tag(1), 0);
    EXPECT_FALSE(list.Checked(0));

    QSignalSpy changed(&list, &TCheckListBox::CheckChanged);
    list.SetChecked(1, true);
    list.SetChecked(1, true);   // no change, no signal
    EXPECT_TRUE(list.Checked(1));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    // The agent's tick counts the same.
    list.model()->setData(list.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(changed.count(), 2);

    // Positions out of range are harmless.
    EXPECT_EQ(list.ItemText(7), "");
    EXPECT_EQ(list.Tag(-1), 0);
    EXPECT_FALSE(list.Checked(7));
    list.SetChecked(7, true);

    list.ClearItems();
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST(MemData, RecordsAreAppendedPostedAndDroppedOnClose)
{
    TMemData data;
    data.AddField("ID");
    data.AddField("Index");
    data.AddField("Name");
    EXPECT_THROW(data.AddField("name"), EInvalidOperation);
    EXPECT_EQ(data.FieldIndex("NAME"), 2);
    EXPECT_EQ(data.FieldIndex("Other"), -1);

    // Closed: nothing can be appended.
    EXPECT_FALSE(data.Active());
    EXPECT_THROW(data.Append(), EInvalidOperation);
    EXPECT_THROW(data.AppendRecord({1}), EInvalidOperation);

    data.Open();
    EXPECT_THROW(data.AddField("Late"), EInvalidOperation);
    EXPECT_THROW(data.SetFieldValue(0, 1), EInvalidOperation);   // not appending
    data.Append();
    data.SetFieldValue("Name", "First");
    data.SetFieldValue(1, 7);
    EXPECT_THROW(data.SetFieldValue("Missing", 1), EInvalidOperation);
    EXPECT_THROW(data.SetFieldValue(3, 1), EInvalidOperation);
    EXPECT_EQ(data.RecordCount(), 0);   // not posted yet
    data.Post();
    ASSERT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(data.Value(0, "name"), "First");
    EXPECT_EQ(data.Value(0, 1), 7);
    EXPECT_TRUE(data.Value(0, 0).isNull());

    // A cancelled record is dropped; a pending one is kept by the next Append.
    data.Append();
    data.SetFieldValue(2, "Dropped");
    data.Cancel();
    data.Append();
    data.SetFieldValue(2, "Kept");
    data.Append();
    data.Cancel();
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.Value(1, 2), "Kept");

    // Too many values append nothing.
    EXPECT_THROW(data.AppendRecord({1, 2, 3, 4}), EInvalidOperation);
    EXPECT_EQ(data.RecordCount(), 2);
    data.AppendRecord({5, 6});
    EXPECT_EQ(data.Value(2, 1), 6);
    EXPECT_TRUE(data.Value(2, 2).isNull());
    EXPECT_THROW(data.Value(3, 0), EInvalidOperation);
    EXPECT_THROW(data.Value(0, "Missing"), EInvalidOperation);

    // A table model of the records.
    EXPECT_EQ(data.rowCount(), 3);
    EXPECT_EQ(data.columnCount(), 3);
    EXPECT_EQ(data.data(data.index(0, 2)), "First");
    EXPECT_EQ(data.headerData(1, Qt::Horizontal), "Index");

    data.Close();
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_EQ(data.rowCount(), 0);
    data.Open();
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_EQ(data.FieldCount(), 3);
}

TEST(GridBand, VisibleColumnsAreTheBandsShownColumns)
{
    QStandardItemModel model(2, 4);
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    auto* band = new TGridBand(view.get(), "Income");
    for (int column : {0, 2, 3, 2, 9, -1})
        band->AddColumn(column);
    EXPECT_EQ(band->Columns(), QList<int>({0, 2, 3, 9}));
    EXPECT_EQ(band->VisibleColumnCount(), 3);   // 9 is no column of the model
    view->setColumnHidden(2, true);
    view->setColumnHidden(1, true);             // not the band's
    EXPECT_EQ(band->VisibleColumnCount(), 2);
    QPointer<TGridBand> alive(band);
    view.reset();
    EXPECT_TRUE(alive.isNull());

    TGridBand loose(nullptr, "None");
    loose.AddColumn(0);
    EXPECT_EQ(loose.VisibleColumnCount(), 0);
}

TEST(HintStyle, TheCaptionIsTheBoldStartOfATip)
{
    struct TCase
    {
        QString Tip;
        QString Caption;
        QString Text;
    };
    const TCase cases[] = {
        {"Plain tip", "", "Plain tip"},
        {"<b>Database Connection</b><p>Opens the connection editor.</p>", "Database Connection",
         "<p>Opens the connection editor.</p>"},
        {"<B>A &amp; B</B>", "A & B", ""},
        {"<b>unclosed", "", "<b>unclosed"},
        {"Text with <b>bold</b> inside", "", "Text with <b>bold</b> inside"},
    };
    for (const TCase& c : cases)
    {
        QString caption;
        QString text;
        SplitHintText(c.Tip, caption, text);
        EXPECT_EQ(caption, c.Caption) << c.Tip.toStdString();
        EXPECT_EQ(text, c.Text) << c.Tip.toStdString();
    }
}

TEST(HintStyle, ControllerShowsToolTipsInItsStyleAndHidesThem)
{
    THintStyleController controller;
    controller.SetHintHidePause(1234);
    THintStyle& style = controller.HintStyle();
    style.CaptionFontBold = true;
    style.CaptionFontSize = 13;
    style.FontSize = 7;
    style.Rounded = true;
    style.IconType = hitInformation;
    style.IconSize = hisSmall;
    style.CallOutPosition = hcpBottomLeft;

    QWidget window;
    window.resize(200, 100);
    auto* tipped = new QWidget(&window);
    tipped->setToolTip("<b>Caption</b>Body text");
    auto* inner = new QWidget(tipped);   // no tip of its own: the parent's shows
    auto* bare = new QWidget(&window);
    window.show();

    const QPoint at(300, 300);
    QHelpEvent onInner(QEvent::ToolTip, QPoint(1, 1), at);
    QApplication::sendEvent(inner, &onInner);
    THintWindow* hint = controller.HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Caption(), "Caption");
    EXPECT_EQ(hint->Text(), "Body text");
    EXPECT_TRUE(hint->CaptionFont().bold());
    EXPECT_EQ(hint->CaptionFont().pointSize(), 13);
    EXPECT_FALSE(hint->TextFont().bold());
    EXPECT_EQ(hint->TextFont().pointSize(), 7);
    EXPECT_EQ(hint->IconExtent(), 16);
    EXPECT_GT(hint->CornerRadius(), 0);
    // The call-out at the bottom left points at the mouse: the balloon
    // stands above it and starts a little left of it.
    EXPECT_EQ(hint->geometry().bottom() + 1, at.y());
    EXPECT_LT(hint->geometry().left(), at.x());
    EXPECT_GT(hint->geometry().right(), at.x());
    EXPECT_TRUE(controller.HideTimer()->isActive());
    EXPECT_EQ(controller.HideTimer()->interval(), 1234);

    // A press hides it; a widget without any tip is left to Qt.
    QTest::mousePress(bare, Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(controller.HideTimer()->isActive());
    QHelpEvent onBare(QEvent::ToolTip, QPoint(1, 1), at);
    QApplication::sendEvent(bare, &onBare);
    EXPECT_FALSE(hint->isVisible());

    // The pause ends the hint.
    controller.SetHintHidePause(10);
    controller.ShowHint(at, "Short");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->Caption().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([hint] { return !hint->isVisible(); }, 5000));

    // A controller's balloon goes with it.
    QPointer<THintWindow> gone;
    {
        THintStyleController other;
        other.ShowHint(at, "Other");
        EXPECT_TRUE(other.HintWindow()->isVisible());
        gone = other.HintWindow();
    }
    EXPECT_TRUE(gone.isNull());
}

}  // namespace
