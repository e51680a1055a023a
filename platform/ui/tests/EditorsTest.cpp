#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include "core/types/DateTime.h"

#include <QCalendarWidget>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects the errors editors show instead of opening message boxes.
class EditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEditErrorDisplay([this](QWidget* aEditor, const QString& aText) { FShown << aText; });
    }
    void TearDown() override { SetEditErrorDisplay({}); }
    QStringList FShown;
};

TEST_F(EditorsTest, CurrencyEntryConfirmedWithEnterBecomesTheValue)
{
    TCurrencyEdit edit;
    QSignalSpy changed(&edit, &TCustomEdit::EditValueChanged);
    QTest::keyClicks(edit.InnerEdit(), "1234.5");
    EXPECT_TRUE(edit.ModifiedAfterEnter());
    QTest::keyClick(edit.InnerEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(edit.ModifiedAfterEnter());
    EXPECT_EQ(edit.FormatValue(edit.Value()), "$1,234.50");
    // A text in the display format is read back.
    edit.SetText("$2,000.25");
    EXPECT_TRUE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Value(), 2000.25);
    // An empty entry empties the editor.
    edit.SetText("");
    EXPECT_TRUE(edit.ValidateEdit());
    EXPECT_FALSE(edit.HasValue());
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(EditorsTest, PercentEditorShowsPercentages)
{
    TPercentEdit edit;
    edit.SetText("5.25%");
    EXPECT_TRUE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Value(), 5.25);
    EXPECT_EQ(edit.FormatValue(edit.Value()), "5.25%");
}

TEST_F(EditorsTest, OutOfRangeWithoutRaiseIsKeptInBoundsSilently)
{
    TCurrencyEdit currency;
    currency.Properties().SetMinValue(0);
    currency.Properties().SetMaxValue(500);
    currency.SetText("900");
    EXPECT_FALSE(currency.ValidateEdit());
    EXPECT_DOUBLE_EQ(currency.Value(), 500);

    TSpinEdit spin;
    spin.Properties().SetMinValue(1);
    spin.Properties().SetMaxValue(10);
    // The spin editor corrects the entry before anything sees an error.
    bool errorSeen = true;
    spin.Properties().SetOnValidate([&](QObject*, QVariant&, QString&, bool& aError) { errorSeen = aError; });
    spin.SetText("-4");
    EXPECT_TRUE(spin.ValidateEdit());
    EXPECT_FALSE(errorSeen);
    EXPECT_DOUBLE_EQ(spin.Value(), 1);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(EditorsTest, ValidateEventSeesTheEntryAndDecidesWhatIsShown)
{
    TCurrencyEdit edit;
    edit.setObjectName("cxCurrencyEdit1");
    edit.Properties().SetMaxValue(500);
    edit.Properties().SetValidationOptions({evoRaiseException});
    edit.SetValue(100);
    QObject* sender = nullptr;
    QVariant seen;
    bool errorSeen = false;
    edit.Properties().SetOnValidate([&](QObject* aSender, QVariant& aDisplay, QString& aText, bool& aError) {
        sender = aSender;
        seen = aDisplay;
        errorSeen = aError;
        aText = "Too much";
        aDisplay = QStringLiteral("250");
    });
    QSignalSpy errors(&edit, &TCustomEdit::ValidationError);
    edit.SetText("900");
    EXPECT_FALSE(edit.ValidateEdit());
    EXPECT_EQ(sender, &edit);
    EXPECT_EQ(seen.toString(), "900");
    EXPECT_TRUE(errorSeen);   // the editor's own verdict: above the maximum
    EXPECT_EQ(FShown, QStringList{"Too much"});
    EXPECT_EQ(errors.count(), 1);
    EXPECT_DOUBLE_EQ(edit.Value(), 250);   // what the event left in the display value

    // An event that leaves the entry as it was lets the editor show its value.
    edit.Properties().SetOnValidate([](QObject*, QVariant&, QString& aText, bool&) { aText = "No"; });
    edit.SetText("700");
    EXPECT_FALSE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Value(), 250);
    EXPECT_FALSE(edit.ModifiedAfterEnter());

    // The event may also accept an entry the editor found in error.
    edit.Properties().SetOnValidate([](QObject*, QVariant&, QString& aText, bool& aError) {
        aText.clear();
        aError = false;
    });
    edit.SetText("600");
    EXPECT_TRUE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Value(), 600);
}

TEST_F(EditorsTest, RepositoryItemPropertiesReplaceTheEditorsOwn)
{
    TEditRepository repository;
    auto* item = repository.CreateItem<TEditRepositoryCurrencyItem>("CurrencyItem");
    item->Properties().SetMaxValue(10);
    item->Properties().SetDisplayFormat("0.0");
    TCurrencyEdit edit;
    edit.Properties().SetMaxValue(1000);
    edit.SetRepositoryItem(item);
    EXPECT_EQ(&edit.ActiveProperties(), &item->Properties());
    EXPECT_EQ(edit.FormatValue(3), "3.0");
    edit.SetText("50");
    EXPECT_FALSE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Value(), 10);
    // An item of another kind is not used.
    auto* dateItem = repository.CreateItem<TEditRepositoryDateItem>("DateItem");
    edit.SetRepositoryItem(dateItem);
    EXPECT_EQ(&edit.ActiveProperties(), &edit.Properties());
    delete item;
}

TEST_F(EditorsTest, SpinStepsStayWithinBoundsAndStartFromTheMinimum)
{
    TSpinEdit spin;
    spin.Properties().SetMinValue(5);
    spin.Properties().SetMaxValue(7);
    EXPECT_FALSE(spin.HasValue());
    QToolButton* up = spin.findChild<QToolButton*>("btnUp");
    ASSERT_NE(up, nullptr);
    up->click();
    EXPECT_DOUBLE_EQ(spin.Value(), 5);   // an empty editor starts at the minimum
    up->click();
    up->click();
    up->click();
    EXPECT_DOUBLE_EQ(spin.Value(), 7);
    QTest::keyClick(spin.InnerEdit(), Qt::Key_Down);
    EXPECT_DOUBLE_EQ(spin.Value(), 6);
    // Whole numbers only: 6.5 is no entry for an integer spin editor.
    spin.Properties().SetExceptionOnInvalidInput(true);
    spin.SetText("6.5");
    EXPECT_FALSE(spin.ValidateEdit());
    EXPECT_DOUBLE_EQ(spin.Value(), 6);
    spin.Properties().SetValueType(svtFloat);
    spin.SetText("6.5");
    EXPECT_TRUE(spin.ValidateEdit());
    EXPECT_DOUBLE_EQ(spin.Value(), 6.5);
    EXPECT_EQ(spin.Text(), "6.5");
}

TEST_F(EditorsTest, DateEntriesInvalidDatesAndTheClearButton)
{
    TDateEdit edit;
    QVariant v;
    edit.PrepareEditValue(QStringLiteral("3/15/2025"), v);
    EXPECT_DOUBLE_EQ(v.toDouble(), EncodeDate(2025, 3, 15));
    edit.PrepareEditValue(QStringLiteral("13/45/2025"), v);
    EXPECT_DOUBLE_EQ(v.toDouble(), InvalidDateValue);
    edit.PrepareEditValue(QVariant(), v);
    EXPECT_TRUE(v.isNull());

    edit.SetDate(EncodeDate(2020, 1, 2));
    EXPECT_EQ(edit.Text(), "1/2/2020");
    // Without the event an invalid entry returns to the previous date.
    edit.SetText("not a date");
    EXPECT_FALSE(edit.ValidateEdit());
    EXPECT_DOUBLE_EQ(edit.Date(), EncodeDate(2020, 1, 2));

    QToolButton* clear = edit.findChild<QToolButton*>("btnClear");
    ASSERT_NE(clear, nullptr);
    edit.show();
    EXPECT_FALSE(clear->isVisible());
    edit.Properties().SetClearButton(true);
    edit.UpdateButtons();
    EXPECT_TRUE(clear->isVisible());
    clear->click();
    EXPECT_FALSE(edit.HasValue());
    EXPECT_EQ(edit.Text(), "");
}

TEST_F(EditorsTest, ADayChosenInTheCalendarIsEnteredAndValidated)
{
    TDateEdit edit;
    int validations = 0;
    edit.Properties().SetOnValidate([&](QObject*, QVariant&, QString&, bool&) { ++validations; });
    edit.show();
    edit.DropDown();
    QCalendarWidget* calendar = edit.Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    emit calendar->clicked(QDate(2024, 2, 29));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(validations, 1);
    EXPECT_DOUBLE_EQ(edit.Date(), EncodeDate(2024, 2, 29));
}

TEST_F(EditorsTest, DateOutsideTheAssignedRangeIsAnError)
{
    TDateEdit edit;
    edit.Properties().SetMinDate(EncodeDate(2000, 1, 1));
    edit.SetText("12/31/1999");
    QString text;
    bool error = false;
    edit.Properties().SetOnValidate([&](QObject*, QVariant&, QString& aText, bool& aError) {
        text = aText;
        error = aError;
    });
    EXPECT_FALSE(edit.ValidateEdit());
    EXPECT_TRUE(error);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(edit.HasValue());
}

// The clicks that reached a properties' button handler: (editor, index).
using TClicks = QList<QPair<QObject*, int>>;

TEST_F(EditorsTest, ExtraButtonsFollowTheEditorsOwnAndReportTheirPosition)
{
    TDateEdit edit;
    TClicks clicks;
    edit.Properties().SetOnButtonClick([&clicks](QObject* aSender, int aIndex) { clicks.append({aSender, aIndex}); });
    EXPECT_TRUE(edit.EditButtons().isEmpty());

    // Buttons added to the properties of an existing editor show at once.
    edit.Properties().AddButton(bkEllipsis);
    edit.Properties().AddButton(bkDown);
    TEditButton* text = edit.Properties().AddButton(bkText);
    text->SetCaption("Go");
    TEditButton* glyph = edit.Properties().AddButton(bkGlyph);
    EXPECT_EQ(glyph->Index(), 3);
    const QList<QToolButton*> buttons = edit.EditButtons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0]->objectName(), "EditButton0");
    EXPECT_EQ(buttons[3]->objectName(), "EditButton3");
    EXPECT_EQ(buttons[0]->text(), "...");
    EXPECT_EQ(buttons[1]->arrowType(), Qt::DownArrow);
    EXPECT_EQ(buttons[2]->text(), "Go");
    EXPECT_TRUE(buttons[3]->icon().isNull());
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    glyph->SetGlyph(picture);
    EXPECT_FALSE(buttons[3]->icon().isNull());
    // A changed kind shows too.
    text->SetKind(bkEllipsis);
    EXPECT_EQ(buttons[2]->text(), "...");

    // They sit after the editor's own buttons.
    QLayout* row = edit.layout();
    const int own = row->indexOf(edit.findChild<QToolButton*>("btnDropDown"));
    const int extra = row->indexOf(buttons[0]->parentWidget());
    EXPECT_GT(own, 0);
    EXPECT_GT(extra, own);

    buttons[2]->click();
    buttons[0]->click();
    EXPECT_EQ(clicks, TClicks({{&edit, 2}, {&edit, 0}}));
    // The editor's own buttons are none of them.
    edit.findChild<QToolButton*>("btnDropDown")->click();
    edit.CloseUp();
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(EditorsTest, AButtonAddedByItsOwnClickHandlerShows)
{
    TCurrencyEdit edit;
    TCustomEditProperties& props = edit.Properties();
    int clicked = -1;
    props.SetOnButtonClick([&](QObject*, int aIndex) {
        clicked = aIndex;
        props.AddButton(bkEllipsis);
    });
    props.AddButton(bkDown);
    edit.EditButtons().at(0)->click();
    EXPECT_EQ(clicked, 0);
    ASSERT_EQ(edit.EditButtons().size(), 2);
    edit.EditButtons().at(1)->click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(props.ButtonCount(), 3);
}

TEST_F(EditorsTest, RepositoryItemButtonsShowOnEveryEditorThatUsesIt)
{
    TEditRepository repository;
    auto* item = repository.CreateItem<TEditRepositoryCurrencyItem>("CurrencyItem");
    TClicks clicks;
    item->Properties().SetOnButtonClick([&clicks](QObject* aSender, int aIndex) { clicks.append({aSender, aIndex}); });
    item->Properties().AddButton(bkEllipsis);
    TCurrencyEdit first;
    first.Properties().AddButton(bkDown);
    first.Properties().AddButton(bkDown);
    first.SetRepositoryItem(item);
    auto second = std::make_unique<TCurrencyEdit>();
    second->SetRepositoryItem(item);
    ASSERT_EQ(first.EditButtons().size(), 1);
    EXPECT_EQ(first.EditButtons().at(0)->text(), "...");
    ASSERT_EQ(second->EditButtons().size(), 1);
    second->EditButtons().at(0)->click();
    first.EditButtons().at(0)->click();
    EXPECT_EQ(clicks, TClicks({{second.get(), 0}, {&first, 0}}));

    item->Properties().AddButton(bkText);
    EXPECT_EQ(first.EditButtons().size(), 2);
    EXPECT_EQ(second->EditButtons().size(), 2);
    // An editor gone first stops listening; one whose item goes shows its
    // own buttons again.
    second.reset();
    item->Properties().AddButton(bkText);
    EXPECT_EQ(first.EditButtons().size(), 3);
    delete item;
    ASSERT_EQ(first.EditButtons().size(), 2);
    EXPECT_EQ(first.EditButtons().at(0)->arrowType(), Qt::DownArrow);
    first.EditButtons().at(1)->click();   // own properties: no handler
    EXPECT_EQ(clicks.size(), 2);
}

TEST(ImageComboBox, ValuesChooseItems)
{
    TImageComboBox combo;
    combo.SetImages({QPixmap(16, 16), QPixmap(16, 16)});
    combo.AddItem("Monthly", 12, 0);
    combo.AddItem("Weekly", 52, 1);
    combo.AddItem("None", 0);
    EXPECT_TRUE(combo.EditValue().isNull());
    QSignalSpy changed(&combo, &TImageComboBox::EditValueChanged);
    combo.SetEditValue(52);
    EXPECT_EQ(combo.currentText(), "Weekly");
    EXPECT_EQ(combo.EditValue().toInt(), 52);
    EXPECT_FALSE(combo.itemIcon(1).isNull());
    EXPECT_TRUE(combo.itemIcon(2).isNull());
    EXPECT_EQ(combo.Item(0).ImageIndex, 0);
    combo.SetEditValue(99);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changed.count(), 2);
}

TEST(CheckComboBox, MaskAndText)
{
    TCheckComboBox combo;
    for (const char* s : {"Client", "Spouse", "Both"})
        combo.AddItem(s);
    EXPECT_EQ(combo.DisplayText(), "None selected");
    QSignalSpy changed(&combo, &TCheckComboBox::EditValueChanged);
    combo.SetEditValue(0b101);
    EXPECT_TRUE(combo.Checked(0));
    EXPECT_FALSE(combo.Checked(1));
    EXPECT_EQ(combo.DisplayText(), "Client;Both");
    EXPECT_EQ(changed.count(), 2);
    combo.SetChecked(1, true);
    EXPECT_EQ(combo.EditValue(), 0b111u);
    combo.SetDelimiter(", ");
    EXPECT_EQ(combo.DisplayText(), "Client, Spouse, Both");
}

TEST(CheckComboBox, ItemsKeepTheirTags)
{
    TCheckComboBox combo;
    combo.AddItem("Client", 17);
    combo.AddItem("Spouse");
    EXPECT_EQ(combo.Tag(0), 17);
    EXPECT_EQ(combo.Tag(1), 0);
    EXPECT_EQ(combo.Tag(5), 0);
    combo.SetChecked(0, true);
    EXPECT_EQ(combo.Tag(0), 17);
    EXPECT_EQ(combo.DisplayText(), "Client");
}

}  // namespace
