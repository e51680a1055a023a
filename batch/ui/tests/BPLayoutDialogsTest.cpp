// The layout editor's two dialogs offscreen: the new-layout dialog for both
// kinds of configuration, and the Roth tier dialog's count, rows and
// repeated values.
#include "batch/ui/BPRothIncTiers.h"
#include "batch/ui/NewBPConfig.h"

#include "core/types/Exception.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Converts to double so that whole lists can be compared with plain number literals in one
// EXPECT_EQ.
std::vector<double> DialogValues(const TfrmBPRothIncTiers& aDialog)
{
    std::vector<double> values;
    for (Currency value : aDialog.TierValues())
        values.push_back(value.ToDouble());
    return values;
}

}   // namespace

TEST(NewBPConfigDialog, LayoutsOfferTheDefaultTypesOrALayoutToCopy)
{
    TfrmNewBPConfig dialog;
    TPELXConfigItems layouts(pcitContribAnalysis);
    layouts.Add(11, u"Teachers"_s);
    layouts.Add(12, u"Drivers"_s);
    // The list goes in before show(), and the checks follow once the events are processed.
    // isVisible() also needs a shown window, as it is false for any child of a hidden one.
    dialog.Configs().Assign(layouts);
    dialog.SetLayoutName(u"New Layout"_s);
    dialog.show();
    QApplication::processEvents();

    EXPECT_EQ(dialog.windowTitle(), u"New Batch Paycheck Layout Name"_s);
    EXPECT_EQ(dialog.edtLayoutName->maxLength(), 50);
    EXPECT_EQ(dialog.LayoutName(), u"New Layout"_s);
    EXPECT_TRUE(dialog.rbDefaultSettings->isVisible());
    EXPECT_EQ(dialog.lblCopyFrom->text(), u"Copy Initial Settings From..."_s);
    // Default settings of the first type to begin with.
    EXPECT_EQ(dialog.CopyFrom(), nbldsDefault);
    EXPECT_EQ(dialog.BPDefaultLayout(), rdtNormal);
    EXPECT_EQ(dialog.icbDefaultType->ItemCount(), 5);
    EXPECT_EQ(dialog.icbDefaultType->Item(4).Description, u"Short"_s);
    // The two boxes are enabled in turn: the type box while default settings are chosen, the
    // layout box once rbCurrentLayout is checked below.
    EXPECT_TRUE(dialog.icbDefaultType->isEnabled());
    EXPECT_FALSE(dialog.icbLayouts->isEnabled());
    EXPECT_EQ(dialog.icbLayouts->ItemCount(), 2);

    dialog.rbCurrentLayout->setChecked(true);
    EXPECT_EQ(dialog.CopyFrom(), nbldsLayout);
    EXPECT_FALSE(dialog.icbDefaultType->isEnabled());
    EXPECT_TRUE(dialog.icbLayouts->isEnabled());
    // 12 is the ID of the second entry, not a position in the box, so the text "Drivers" shows
    // that the selection goes by ID.
    dialog.SetSourceLayoutID(12);
    EXPECT_EQ(dialog.SourceLayoutID(), 12);
    EXPECT_EQ(dialog.icbLayouts->currentText(), u"Drivers"_s);
}

TEST(NewBPConfigDialog, BatchGapConfigurationsAreAlwaysCopied)
{
    TfrmNewBPConfig dialog;
    // The kind given here is the sole difference in setup from a layout dialog; it reaches the
    // form through Assign.
    TPELXConfigItems configs(pcitBatchGap);
    configs.Add(21, u"Federal"_s);
    dialog.Configs().Assign(configs);
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.rbDefaultSettings->isVisible());
    EXPECT_FALSE(dialog.icbDefaultType->isVisible());
    EXPECT_EQ(dialog.lblCopyFrom->text(), u"Copy Inital Settings From:"_s);
    // "Default Settings" is still checked underneath: it does not count here.
    EXPECT_EQ(dialog.CopyFrom(), nbldsLayout);
    EXPECT_TRUE(dialog.icbLayouts->isEnabled());
    // Nothing was selected by the test, so the first configuration must be preselected.
    EXPECT_EQ(dialog.SourceLayoutID(), 21);
}

// Without tiers of its own, the dialog starts with two default tiers for its type. The income
// default 9999999 lies above the limit of 999999, which is possible because the last row is
// open-ended and its value is not entered by the user.
TEST(RothTierDialog, TheTierTypeSetsCaptionsAndLimits)
{
    struct Case
    {
        TBPRothContribChangeBasis Type;
        QString Title;
        QString Column;
        std::vector<double> Defaults;
        double Min, Max;
        QString FirstText;
    };
    const std::vector<Case> cases = {
        {bgrciIncome,
         u"Annual  Income Tier Editor"_s,
         u"Annual Income Tiers"_s,
         {5000, 9999999},
         1000,
         999999,
         u"$5,000"_s},
        {bgrciAge, u"Age Tier Editor"_s, u"Age Tiers"_s, {50, 99}, 2, 99, u"50"_s},
    };
    for (const Case& c : cases)
    {
        TfrmBPRothIncTiers dialog;
        dialog.SetTierType(c.Type);
        dialog.InitDisplay();
        TRothTiersDataSource* rows = dialog.DataSource();
        EXPECT_EQ(dialog.windowTitle(), c.Title);
        EXPECT_EQ(rows->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), c.Column);
        EXPECT_EQ(rows->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Max Value"_s);
        EXPECT_EQ(DialogValues(dialog), c.Defaults) << c.Title.toStdString();
        EXPECT_EQ(dialog.spnNumTiers->Value(), 2);
        EXPECT_EQ(rows->index(0, 1).data().toString(), c.FirstText);
        EXPECT_EQ(rows->MinValue(), c.Min);
        EXPECT_EQ(rows->MaxValue(), c.Max);
        // Below, above and the open-ended last row are refused.
        EXPECT_FALSE(rows->setData(rows->index(0, 1), c.Min - 1, Qt::EditRole));
        EXPECT_FALSE(rows->setData(rows->index(0, 1), c.Max + 1, Qt::EditRole));
        EXPECT_FALSE(rows->flags(rows->index(1, 1)).testFlag(Qt::ItemIsEditable));
        // The value is within the limits, so it is the row that causes the refusal.
        EXPECT_FALSE(rows->setData(rows->index(1, 1), c.Min + 1, Qt::EditRole));
        EXPECT_TRUE(rows->setData(rows->index(0, 1), c.Min + 1, Qt::EditRole));
        EXPECT_EQ(dialog.TierValues().front().ToDouble(), c.Min + 1);
    }

    // This type has no tiers to edit, so InitDisplay must throw; ADD_FAILURE catches the case
    // where it returns normally.
    TfrmBPRothIncTiers same;
    same.SetTierType(bgrcibAllSame);
    try
    {
        same.InitDisplay();
        ADD_FAILURE() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Access denied when contributions are all the same"_s);
    }
}

TEST(RothTierDialog, RowsNameTheirRangeAndTheCountGrowsAndShrinks)
{
    TfrmBPRothIncTiers dialog;
    dialog.SetTierType(bgrciAge);
    dialog.Tiers().Add(Currency(40));
    dialog.Tiers().Add(Currency(99));
    dialog.InitDisplay();
    // Setting the count is enough to resize the list. The new age tiers go before the last one in
    // steps of 5, so {40, 99} becomes {40, 45, 50, 99}.
    dialog.spnNumTiers->SetValue(4);
    EXPECT_EQ(DialogValues(dialog), (std::vector<double>{40, 45, 50, 99}));
    TRothTiersDataSource* rows = dialog.DataSource();
    EXPECT_EQ(rows->rowCount(), 4);
    // The first row is described by its own value, a middle row by the value before it and its own
    // (45 and 50), and the last row by the value before it, 50, as it has no upper end.
    EXPECT_EQ(rows->RowText(0), ContribTierFirstItemDescrip(bgrciAge, Currency(40)));
    EXPECT_EQ(rows->RowText(2), ContribTierMidItemDescrip(bgrciAge, Currency(45), Currency(50)));
    EXPECT_EQ(rows->RowText(3), ContribTierLastItemDescrip(bgrciAge, Currency(50)));
    // A row number past the end gives a text instead of an error.
    EXPECT_EQ(rows->RowText(7), u"none"_s);

    // Shrinking cuts from the end, so 50 and 99 go and the first two values stay.
    dialog.spnNumTiers->SetValue(2);
    EXPECT_EQ(DialogValues(dialog), (std::vector<double>{40, 45}));
    EXPECT_EQ(rows->rowCount(), 2);
}

TEST(RothTierDialog, TheSameValueInTwoRowsRemovesTheEarlierRow)
{
    TfrmBPRothIncTiers dialog;
    dialog.SetTierType(bgrciIncome);
    for (int v : {5000, 20000, 40000, 9999999})
        dialog.Tiers().Add(Currency(v));
    dialog.InitDisplay();
    EXPECT_EQ(dialog.spnNumTiers->Value(), 4);
    TRothTiersDataSource* rows = dialog.DataSource();
    // The edit gives {40000, 20000, 40000, 9999999} for a moment. The edited row is the earlier of
    // the two equal ones and is dropped, yet setData still reports success.
    ASSERT_TRUE(rows->setData(rows->index(0, 1), 40000, Qt::EditRole));
    EXPECT_EQ(DialogValues(dialog), (std::vector<double>{20000, 40000, 9999999}));
    // The count box must follow a removal that did not start from it.
    EXPECT_EQ(dialog.spnNumTiers->Value(), 3);
    EXPECT_EQ(rows->rowCount(), 3);
}
