// The custom prompt windows: editor values by kind, a prompt list made into
// editors in their groups, the entered values as INI text, contribution and
// maximum-value choices, and the screen script run against the controls.
#include "ScriptedUi.h"
#include "ShellFormsTestSupport.h"

#include "core/Config.h"
#include "core/SystemFolders.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/ui/EditHelpers.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_PromptCustomValues.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PromptEditValues.h"
#include "shell/forms/PromptsCustomGUI.h"
#include "shell/forms/ScriptControls.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ------------------------------------------------------------ editor values

struct TEditValueCase
{
    const char* Label;
    std::function<QWidget*()> Make;
    script::Value In;
    QString Expected;   // the value read back as text; "<null>" for null
    QString Default;    // the prompt's default value
};

QString ValueShown(const script::Value& aValue)
{
    if (aValue.IsNull())
        return u"<null>"_s;
    return aValue.IsNumber() ? QString::number(aValue.ToDouble(), 'g', 12) : aValue.ToString();
}

TCustomPromptDef* CheckComboDef(TCustomPromptDefMgr& aMgr)
{
    TCustomPromptDef* def = aMgr.PromptDefs.Add();
    def->PromptType = cetCheckComboBox;
    def->Name = u"Options"_s;
    def->DetailItems.Add(u"A"_s, u"Alpha"_s);
    def->DetailItems.Add(u"B"_s, u"Beta"_s);
    def->DetailItems.Add(u"C"_s, u"Gamma"_s);
    return def;
}

TEST(PromptEditValues, EachEditorKindWritesAndReadsItsValue)
{
    TCustomPromptDefMgr mgr;
    TCustomPromptDef* options = CheckComboDef(mgr);
    const auto combo = [] {
        auto* box = new QComboBox;
        box->addItems({u"Alpha"_s, u"Beta"_s});
        return box;
    };
    const auto checkCombo = [options] {
        auto* box = new TCheckComboBox;
        FillPromptCheckCombo(box, *options);
        return box;
    };
    const auto spinMax = [] {
        auto* spin = new TSpinEditMaxValue;
        spin->SetMaxValue(50);
        return spin;
    };
    const std::vector<TEditValueCase> cases{
        {"currency from text", [] { return new TCurrencyEdit; }, script::Value(u"1234.5"_s), u"1234.5"_s},
        {"currency from junk", [] { return new TCurrencyEdit; }, script::Value(u"abc"_s), u"0"_s},
        {"currency from junk, the default", [] { return new TCurrencyEdit; }, script::Value(u"abc"_s), u"250"_s,
         u"250"_s},
        {"currency with a thousands comma", [] { return new TCurrencyEdit; }, script::Value(u"$1,000"_s), u"75"_s,
         u"75"_s},
        {"currency with its signs", [] { return new TCurrencyEdit; }, script::Value(u"$12.5%"_s), u"12.5"_s,
         u"75"_s},
        {"currency negative", [] { return new TCurrencyEdit; }, script::Value(u"-3.25"_s), u"-3.25"_s, u"75"_s},
        {"percent from number", [] { return new TPercentEdit; }, script::Value(5.25), u"5.25"_s},
        {"spin from text", [] { return new TSpinEdit; }, script::Value(u"7"_s), u"7"_s},
        {"spin from null", [] { return new TSpinEdit; }, script::Value::Null(), u"0"_s},
        {"spin with maximum button", spinMax, script::Value(u"12"_s), u"12"_s},
        {"date from serial", [] { return new TDateEdit; }, script::Value(u"45000"_s), u"45000"_s},
        {"date from the date format", [] { return new TDateEdit; }, script::Value(DateToStr(45000)), u"45000"_s},
        {"combo item", combo, script::Value(u"beta"_s), u"Beta"_s},
        {"combo text not listed, the default", combo, script::Value(u"Delta"_s), u"Beta"_s, u"beta"_s},
        {"combo text and default not listed", combo, script::Value(u"Delta"_s), u"Alpha"_s, u"Omega"_s},
        {"check box 1", [] { return new QCheckBox; }, script::Value(u"1"_s), u"1"_s},
        {"check box True", [] { return new QCheckBox; }, script::Value(u"TRUE"_s), u"1"_s},
        {"check box Boolean", [] { return new QCheckBox; }, script::Value(true), u"1"_s},
        {"check box 0", [] { return new QCheckBox; }, script::Value(u"0"_s), u"0"_s},
        {"check box other text", [] { return new QCheckBox; }, script::Value(u"yes"_s), u"0"_s},
        {"label", [] { return new QLabel; }, script::Value(u"Tier 2"_s), u"Tier 2"_s},
        {"label empty, the default", [] { return new QLabel; }, script::Value(QString()), u"Tier 1"_s, u"Tier 1"_s},
        {"memo", [] { return new QPlainTextEdit; }, script::Value(u"line 1\nline 2"_s), u"line 1\nline 2"_s},
        {"line editor", [] { return new QLineEdit; }, script::Value(u"x"_s), u"x"_s},
        {"check combo ids", checkCombo, script::Value(u"<C><a>"_s), u"<A><C>"_s},
        {"check combo unknown id", checkCombo, script::Value(u"<X>"_s), u"<null>"_s},
        {"check combo empty", checkCombo, script::Value(QString()), u"<null>"_s, u"<B>"_s},
        {"check combo not a list, the default", checkCombo, script::Value(u"A,C"_s), u"<B>"_s, u"<B>"_s},
        {"check combo not a list, what the default gives", checkCombo, script::Value(u"A,C"_s), u"<C>"_s,
         u"x<C>"_s},
    };
    for (const TEditValueCase& c : cases)
    {
        std::unique_ptr<QWidget> editor(c.Make());
        options->SetDefaultValue(c.Default);
        SetEditValue(editor.get(), c.In, options);
        EXPECT_EQ(ValueShown(GetEditValue(editor.get())), c.Expected) << c.Label;
    }
}

TEST(PromptEditValues, TheCheckComboValueIsWhatThePromptCaptionReads)
{
    TCustomPromptDefMgr mgr;
    const TCustomPromptDef* def = CheckComboDef(mgr);
    TCheckComboBox box;
    FillPromptCheckCombo(&box, *def);
    box.SetChecked(0, true);
    box.SetChecked(2, true);
    TCustomPromptData data(def);
    data.SetValue(GetEditValue(&box));
    EXPECT_EQ(data.DisplayValue(), u"Alpha, Gamma"_s);
}

TEST(PromptEditValues, AnEditorOfAnotherClassRaisesTheMessagesNamingIt)
{
    QPushButton button;
    try
    {
        SetEditValue(&button, script::Value(1));
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to set classes value: [QPushButton]"_s);
    }
    try
    {
        GetEditValue(&button);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to access classes value. [QPushButton]"_s);
    }
}

// -------------------------------------------------------------- the window

// A host page with the layout group that receives the prompts.
class CustomPromptFormsTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        // Script error logs go to the documents folder.
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FTemp.filePath("documents"));
        RegisterControlsLibrary();
        // The skinned layout of an input page, with the prompts' group at
        // its top.
        FHost = std::make_unique<QWidget>();
        FHost->setObjectName(u"frmHost"_s);
        TLayoutControl* control = CreateDataLayout(FHost.get());
        FGroup = AddLayoutGroup(control, u"grpCustom"_s, QString());
        control->ContentLayout()->addStretch(1);
        FForm = std::make_unique<TfrmCustomGUIPrompts>(FHost.get(), FGroup);
    }
    void TearDown() override
    {
        FForm.reset();
        FHost.reset();
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        ShellFormsTest::TearDown();
    }

    TCustomPromptDef* AddDef(TCustomEditorType aType, const QString& aName, const QString& aCaption, int aGroupID = 1,
                             const QString& aDefault = QString())
    {
        TCustomPromptDef* def = FDefs.PromptDefs.Add();
        def->PromptType = aType;
        def->Name = aName;
        def->Caption = aCaption;
        def->GroupID = aGroupID;
        def->SetDefaultValue(aDefault);
        return def;
    }

    // The plan's prompts: one of each kind in two groups.
    void AddPlanPrompts()
    {
        FDefs.Groups.Add(1, u"Benefit"_s, u"Benefit Formula"_s);
        FDefs.Groups.Add(2, u"Service"_s, u"Service and Salary"_s);
        TCustomPromptDef* tier = AddDef(cetComboBox, u"Tier"_s, u"Tier"_s, 1, u"Tier 2"_s);
        tier->Details = u"\"Tier 1\",\"Tier 2\",\"Tier 3\""_s;
        AddDef(cetCheckbox, u"COLA"_s, u"Include cost-of-living adjustments"_s, 1, u"1"_s);
        TCustomPromptDef* years = AddDef(cetInteger, u"Years"_s, u"Years of service"_s, 2, u"20"_s);
        years->HasMaxValue = true;
        years->MaxValue = 45;
        TCustomPromptDef* salary = AddDef(cetFloat, u"Salary"_s, u"High-3 salary"_s, 2, u"85000"_s);
        salary->DisplayFormat = u"$,0.00"_s;
        salary->DecimalPlaces = 2;
        AddDef(cetLabel, u"Note"_s, u"Note"_s, 1, u"Figures as of 2024"_s);
        AddDef(cetNotation, u"Heading"_s, u"Enter the figures of the last statement"_s, 2);
        AddDef(cetPrintNotation, u"PrintOnly"_s, u"Printed only"_s, 2);
        AddDef(cetDateEdit, u"Hired"_s, u"Date hired"_s, 2, u"36526"_s);
        AddDef(cetRateOfReturn, u"ROR"_s, u"Rate of return"_s, 1, u"6"_s)->DecimalPlaces = 2;
        TCustomPromptDef* balance = AddDef(cetActBalance, u"Balance"_s, u"Account balance"_s, 2, u"125000"_s);
        balance->AllowMaxValueSelection = true;
        balance->MaxValueText = u"Maximum Allowed"_s;
        TCustomPromptDef* contrib = AddDef(cetContrib, u"Contrib"_s, u"Contribution"_s, 2);
        contrib->DefaultContribPercent = 5;
        contrib->DefaultContribDollar = Currency(2400);
        AddDef(cetSSIncome, u"SSIncome"_s, u"Social Security income"_s, 2, u"1800"_s);
        TCustomPromptDef* options = AddDef(cetCheckComboBox, u"Options"_s, u"Survivor options"_s, 1);
        options->DetailItems.Add(u"J50"_s, u"Joint 50%"_s);
        options->DetailItems.Add(u"J100"_s, u"Joint 100%"_s);
        AddDef(cetFloat, u"Bonus"_s, u"Bonus"_s, 1, u"0"_s)->Hint = u"A yearly bonus counted in the formula."_s;
    }

    void Configure()
    {
        FData.LoadPrompts(FDefs.PromptDefs);
        ConfigureCustomPrompts(&FDefs, FForm.get(), &FData);
    }

    template <class T>
    T* Editor(const QString& aName)
    {
        auto* editor = qobject_cast<T*>(FForm->GetPromptByName(aName));
        EXPECT_NE(editor, nullptr) << aName.toStdString();
        return editor;
    }

    std::unique_ptr<QWidget> FHost;
    TLayoutGroup* FGroup = nullptr;
    std::unique_ptr<TfrmCustomGUIPrompts> FForm;
    TCustomPromptDefMgr FDefs;
    TCustomPromptDataMgr FData;
};

TEST_F(CustomPromptFormsTest, APromptListBecomesNamedEditorsInTheirGroups)
{
    AddPlanPrompts();
    Configure();

    struct TKind
    {
        const char* Name;
        const char* Class;
    };
    for (const TKind& k :
         {TKind{"Tier", "QComboBox"}, TKind{"COLA", "QCheckBox"}, TKind{"Years", "TSpinEdit"},
          TKind{"Salary", "TCurrencyEdit"}, TKind{"Note", "QLabel"}, TKind{"Hired", "TDateEdit"},
          TKind{"ROR", "TCurrencyEdit"}, TKind{"Balance", "TCurrencyEdit"}, TKind{"Contrib", "TCurrencyEdit"},
          TKind{"SSIncome", "TCurrencyEdit"}, TKind{"Options", "TCheckComboBox"}})
    {
        QWidget* editor = FForm->GetPromptByName(QString::fromLatin1(k.Name));
        ASSERT_NE(editor, nullptr) << k.Name;
        EXPECT_STREQ(editor->metaObject()->className(), k.Class) << k.Name;
        EXPECT_EQ(editor->objectName(), QString::fromLatin1(k.Name));
    }
    // Notations have no editor; print notations are not shown at all.
    EXPECT_EQ(FForm->GetPromptByName(u"Heading"_s), nullptr);
    EXPECT_NE(FForm->CustomPromptAssns().ByPromptName(u"Heading"_s), nullptr);
    EXPECT_EQ(FForm->CustomPromptAssns().ByPromptName(u"PrintOnly"_s), nullptr);
    EXPECT_EQ(FForm->CustomPromptAssns().Count(), 13);

    // Defaults and settings of the editor table.
    EXPECT_EQ(Editor<QComboBox>(u"Tier"_s)->currentText(), u"Tier 2"_s);
    EXPECT_EQ(Editor<QComboBox>(u"Tier"_s)->count(), 3);
    EXPECT_TRUE(Editor<QCheckBox>(u"COLA"_s)->isChecked());
    EXPECT_EQ(Editor<QCheckBox>(u"COLA"_s)->text(), u"Include cost-of-living adjustments"_s);
    EXPECT_EQ(Editor<TSpinEdit>(u"Years"_s)->Value(), 20);
    EXPECT_DOUBLE_EQ(Editor<TSpinEdit>(u"Years"_s)->Properties().MaxValue(), 45);
    EXPECT_EQ(Editor<QLabel>(u"Note"_s)->text(), u"Figures as of 2024"_s);
    EXPECT_DOUBLE_EQ(Editor<TDateEdit>(u"Hired"_s)->Date(), 36526);
    EXPECT_EQ(Editor<TCurrencyEdit>(u"ROR"_s)->Properties().DisplayFormat(), u",0.00%"_s);
    EXPECT_DOUBLE_EQ(Editor<TCurrencyEdit>(u"ROR"_s)->Properties().MaxValue(), 12);
    EXPECT_EQ(Editor<TCurrencyEdit>(u"Balance"_s)->Properties().DisplayFormat(), u"$,0"_s);
    EXPECT_DOUBLE_EQ(Editor<TCurrencyEdit>(u"SSIncome"_s)->Properties().MaxValue(), 9999);
    EXPECT_EQ(Editor<TCheckComboBox>(u"Options"_s)->ItemCount(), 2);
    EXPECT_EQ(FForm->GetContribMethod(Editor<TCurrencyEdit>(u"Contrib"_s)), ccmPercent);

    // The maximum choice brings its "_Max" label along.
    const TPromptAndControlAssn* balance = FForm->CustomPromptAssns().ByPromptName(u"Balance"_s);
    auto* maxLabel = qobject_cast<QLabel*>(balance->AddControls.ByName(u"Balance_Max"_s));
    ASSERT_NE(maxLabel, nullptr);
    EXPECT_EQ(maxLabel->text(), u"Maximum Allowed  "_s);

    // Groups in the parent group, captioned by the plan.
    TLayoutGroup* benefit = FForm->PromptGroup(1);
    TLayoutGroup* service = FForm->PromptGroup(2);
    ASSERT_TRUE(benefit && service);
    EXPECT_EQ(benefit->Caption(), u"Benefit Formula"_s);
    EXPECT_EQ(service->Caption(), u"Service and Salary"_s);
    EXPECT_TRUE(benefit->isAncestorOf(FForm->GetPromptByName(u"Tier"_s)));
    EXPECT_TRUE(service->isAncestorOf(FForm->GetPromptByName(u"Years"_s)));
    EXPECT_FALSE(FGroup->isHidden());
    // A hint shows as an image with the hint as its tip, in the prompt's row.
    QWidget* bonusRow = FForm->PromptRow(u"Bonus"_s);
    ASSERT_NE(bonusRow, nullptr);
    bool hintShown = false;
    for (QLabel* label : bonusRow->findChildren<QLabel*>())
        hintShown = hintShown || label->toolTip() == u"A yearly bonus counted in the formula."_s;
    EXPECT_TRUE(hintShown);
}

TEST_F(CustomPromptFormsTest, ACheckBoxCaptionWiderThanItsRoomIsBrokenIntoLines)
{
    const QString longCaption =
        u"Include the cost-of-living adjustment granted each January after the first full year of retirement"_s;
    AddDef(cetCheckbox, u"Short"_s, u"COLA"_s);
    AddDef(cetCheckbox, u"Long"_s, longCaption);
    Configure();
    auto* shortBox = Editor<QCheckBox>(u"Short"_s);
    EXPECT_EQ(shortBox->text(), u"COLA"_s);
    EXPECT_EQ(shortBox->width(), shortBox->fontMetrics().horizontalAdvance(u"COLA"_s) + FForm->ScaleByPPI(25));
    auto* longBox = Editor<QCheckBox>(u"Long"_s);
    EXPECT_EQ(longBox->width(), FForm->ScaleByPPI(220));
    const QStringList lines = longBox->text().split(u'\n');
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(u' '), longCaption) << "no word is lost";
    for (const QString& line : lines)
        EXPECT_LE(longBox->fontMetrics().horizontalAdvance(line), FForm->ScaleByPPI(195)) << line.toStdString();
}

TEST_F(CustomPromptFormsTest, TheCalculatorKeyOpensTheEditorsPopup)
{
    AddDef(cetContrib, u"Contrib"_s, u"Contribution"_s);
    TCustomPromptDef* years = AddDef(cetInteger, u"Years"_s, u"Years"_s, 1, u"10"_s);
    years->AllowMaxValueSelection = true;
    years->MaxValueText = u"All Years"_s;
    Configure();
    FHost->show();
    QTest::keyClick(Editor<TCurrencyEdit>(u"Contrib"_s)->InnerEdit(), Qt::Key_ParenLeft);
    EXPECT_TRUE(FForm->ContribMethodMenu()->isVisible());
    EXPECT_EQ(FForm->PopupControlName(), u"Contrib"_s);
    FForm->ContribMethodMenu()->hide();
    QTest::keyClick(Editor<TSpinEditMaxValue>(u"Years"_s)->SpinEdit()->InnerEdit(), Qt::Key_ParenLeft);
    EXPECT_TRUE(FForm->RolloverMethodMenu()->isVisible());
    EXPECT_EQ(FForm->PopupControlName(), u"Years"_s);
    EXPECT_EQ(FForm->RolloverMethodMenu()->findChild<QAction*>(u"dxbbRolloverMax"_s)->text(), u"All Years"_s);
    FForm->RolloverMethodMenu()->hide();
}

TEST_F(CustomPromptFormsTest, UpdatingFollowsTheDefinitionsVisibility)
{
    AddPlanPrompts();
    Configure();
    // The plan hides a prompt, and every prompt of the second group.
    FDefs.PromptDefs.ByName(u"Tier"_s)->Visible = false;
    for (TCustomPromptDef* def : FDefs.PromptDefs)
        if (def->GroupID == 2)
            def->Visible = false;
    FForm->UpdateCustomPrompts(FDefs);
    EXPECT_TRUE(FForm->PromptRow(u"Tier"_s)->isHidden());
    EXPECT_FALSE(FForm->PromptRow(u"COLA"_s)->isHidden());
    EXPECT_TRUE(FForm->PromptGroup(2)->isHidden());
    EXPECT_FALSE(FForm->PromptGroup(1)->isHidden());
    // And shows them again.
    for (TCustomPromptDef* def : FDefs.PromptDefs)
        def->Visible = true;
    FForm->UpdateCustomPrompts(FDefs);
    EXPECT_FALSE(FForm->PromptRow(u"Tier"_s)->isHidden());
    EXPECT_FALSE(FForm->PromptGroup(2)->isHidden());
}

TEST_F(CustomPromptFormsTest, TheHostWindowMayGoFirst)
{
    AddPlanPrompts();
    auto host = std::make_unique<QWidget>();
    TLayoutControl* control = CreateDataLayout(host.get());
    TLayoutGroup* group = AddLayoutGroup(control, u"grpCustom"_s, QString());
    // The window belongs to the host, as on an input page.
    auto* form = new TfrmCustomGUIPrompts(host.get(), group);
    FData.LoadPrompts(FDefs.PromptDefs);
    ConfigureCustomPrompts(&FDefs, form, &FData);
    QPointer<QWidget> tier = form->GetPromptByName(u"Tier"_s);
    QPointer<TfrmCustomGUIPrompts> guard(form);
    host.reset();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(tier.isNull());
}

TEST_F(CustomPromptFormsTest, ThePartsEdgeCases)
{
    // A list of print notations only: no editors, the parent group stays hidden.
    AddDef(cetPrintNotation, u"P1"_s, u"Printed"_s);
    Configure();
    EXPECT_EQ(FForm->CustomPromptAssns().Count(), 0);
    EXPECT_TRUE(FGroup->isHidden());

    // A group ID the plan does not define is captioned "Unassigned".
    FDefs.Clear();
    FDefs.Groups.Add(1, u"Benefit"_s, u"Benefit Formula"_s);
    AddDef(cetFloat, u"Orphan"_s, u"Orphan"_s, 7);
    Configure();
    ASSERT_NE(FForm->PromptGroup(7), nullptr);
    EXPECT_EQ(FForm->PromptGroup(7)->Caption(), u"Unassigned"_s);
    EXPECT_FALSE(FGroup->isHidden());
}

TEST_F(CustomPromptFormsTest, LoadingContributionsKeepsThemWithinRangeAndReadsABadMethodAsPercent)
{
    TCustomPromptDef* contrib = AddDef(cetContrib, u"Contrib"_s, u"Contribution"_s);
    contrib->DefaultContribMethod = ccmDollar;
    contrib->DefaultContribDollar = Currency(1000);
    contrib->DefaultContribPercent = 4;
    Configure();
    auto* edit = Editor<TCurrencyEdit>(u"Contrib"_s);
    TCustomPromptData* data = FData.Prompts.ByName(u"Contrib"_s);

    struct TCase
    {
        const char* Label;
        QString Text;
        TCustomContribMethod Method;
        double Value;
    };
    const std::vector<TCase> cases{
        {"dollars above the range", u"[C]\r\nContrib_Method=1\r\nContrib_Dollar=1500000\r\n"_s, ccmDollar, 999999},
        {"method 5", u"[C]\r\nContrib_Method=5\r\nContrib_Percent=7.5\r\nContrib_Dollar=300\r\n"_s, ccmPercent, 7.5},
        {"percent above the range", u"[C]\r\nContrib_Method=0\r\nContrib_Percent=120\r\n"_s, ccmPercent, 90},
        {"nothing stored: the definition's defaults", QString(), ccmDollar, 1000},
        {"dollars with more than four decimals", u"[C]\r\nContrib_Method=1\r\nContrib_Dollar=12.345678\r\n"_s,
         ccmDollar, 12.3457},
    };
    for (const TCase& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(c.Text);
        FForm->LoadData(ini, u"C"_s);
        EXPECT_EQ(data->ContribMethod(), c.Method) << c.Label;
        EXPECT_EQ(FForm->GetContribMethod(edit), c.Method) << c.Label;
        EXPECT_NEAR(data->Value().ToDouble(), c.Value, 1e-9) << c.Label;
        EXPECT_NEAR(edit->Value(), c.Value, 1e-9) << c.Label;
    }
}

TEST_F(CustomPromptFormsTest, EnteredValuesRoundTripAsINIText)
{
    AddPlanPrompts();
    // What the account stored.
    TCustomPromptDataMgr stored;
    stored.LoadPrompts(FDefs.PromptDefs);
    stored.Prompts.ByName(u"Tier"_s)->SetValue(script::Value(u"Tier 3"_s));
    stored.Prompts.ByName(u"COLA"_s)->SetValue(script::Value(u"0"_s));
    stored.Prompts.ByName(u"Years"_s)->SetValue(script::Value(31));
    stored.Prompts.ByName(u"Salary"_s)->SetValue(script::Value(91234.56));
    stored.Prompts.ByName(u"Hired"_s)->SetValue(script::Value::Date(40179));
    stored.Prompts.ByName(u"Options"_s)->SetValue(script::Value(u"<J100>"_s));
    TCustomPromptData* contrib = stored.Prompts.ByName(u"Contrib"_s);
    contrib->SetContribDollar(Currency(3100.25));
    contrib->SetContribPercent(6);
    contrib->SetContribMethod(ccmDollar);
    stored.Prompts.ByName(u"Balance"_s)->MaxValue = true;
    TMemIniFile ini;
    stored.SaveValuesToINI(ini, u"Custom"_s);

    Configure();
    FForm->LoadData(ini, u"Custom"_s);
    EXPECT_EQ(Editor<QComboBox>(u"Tier"_s)->currentText(), u"Tier 3"_s);
    EXPECT_FALSE(Editor<QCheckBox>(u"COLA"_s)->isChecked());
    EXPECT_EQ(Editor<TSpinEdit>(u"Years"_s)->Value(), 31);
    EXPECT_DOUBLE_EQ(Editor<TCurrencyEdit>(u"Salary"_s)->Value(), 91234.56);
    EXPECT_DOUBLE_EQ(Editor<TDateEdit>(u"Hired"_s)->Date(), 40179);
    EXPECT_TRUE(Editor<TCheckComboBox>(u"Options"_s)->Checked(1));
    EXPECT_FALSE(Editor<TCheckComboBox>(u"Options"_s)->Checked(0));
    EXPECT_DOUBLE_EQ(Editor<TCurrencyEdit>(u"Contrib"_s)->Value(), 3100.25);
    EXPECT_TRUE(FData.Prompts.ByName(u"Balance"_s)->MaxValue);

    // The agent changes two values; what the window saves reads back.
    SetEditValue(Editor<QComboBox>(u"Tier"_s), script::Value(u"Tier 1"_s));
    SetEditValue(Editor<TSpinEdit>(u"Years"_s), script::Value(33));
    FForm->DoDataChanged();
    TMemIniFile saved;
    ASSERT_TRUE(FForm->SaveData(saved, u"Custom"_s));
    EXPECT_EQ(saved.ReadString(u"Custom"_s, u"Contrib_Method"_s, QString()), u"1"_s);
    EXPECT_TRUE(saved.ReadBool(u"Custom"_s, u"Balance_Max"_s, false));
    EXPECT_FALSE(saved.ValueExists(u"Custom"_s, u"Note"_s)) << "labels hold no data";

    TCustomPromptDataMgr reread;
    reread.LoadPrompts(FDefs.PromptDefs);
    reread.LoadValuesFromINI(saved, u"Custom"_s);
    EXPECT_EQ(reread.Prompts.ByName(u"Tier"_s)->Value().ToString(), u"Tier 1"_s);
    EXPECT_EQ(reread.Prompts.ByName(u"Years"_s)->Value().ToInt(), 33);
    EXPECT_EQ(reread.Prompts.ByName(u"COLA"_s)->DisplayValue(), u"False"_s);
    EXPECT_DOUBLE_EQ(reread.Prompts.ByName(u"Salary"_s)->Value().ToDouble(), 91234.56);
    EXPECT_DOUBLE_EQ(reread.Prompts.ByName(u"Hired"_s)->Value().ToDouble(), 40179);
    EXPECT_EQ(reread.Prompts.ByName(u"Options"_s)->DisplayValue(), u"Joint 100%"_s);
    EXPECT_EQ(reread.Prompts.ByName(u"Contrib"_s)->ContribDollar(), Currency(3100.25));
    EXPECT_EQ(reread.Prompts.ByName(u"Contrib"_s)->ContribMethod(), ccmDollar);
    EXPECT_TRUE(reread.Prompts.ByName(u"Balance"_s)->MaxValue);
}

TEST_F(CustomPromptFormsTest, SavingToAStreamReplacesItOnlyWhenSomethingWasWritten)
{
    const QByteArray before = "[Other]\r\nKey=1\r\n";
    // Only a label and a notation: no association has data.
    AddDef(cetLabel, u"Note"_s, u"Note"_s, 1, u"text"_s);
    AddDef(cetNotation, u"Heading"_s, u"Heading"_s);
    Configure();
    QBuffer stream;
    stream.setData(before);
    stream.open(QIODevice::ReadWrite);
    EXPECT_FALSE(FForm->SaveData(stream, u"Custom"_s));
    EXPECT_EQ(stream.data(), before);

    AddDef(cetInteger, u"Years"_s, u"Years"_s, 1, u"12"_s);
    Configure();
    EXPECT_TRUE(FForm->SaveData(stream, u"Custom"_s));
    TMemIniFile ini;
    LoadINIFromStream(ini, stream);
    EXPECT_EQ(ini.ReadString(u"Custom"_s, u"Years"_s, QString()), u"12"_s);
    EXPECT_EQ(ini.ReadString(u"Other"_s, u"Key"_s, QString()), u"1"_s) << "the rest of the text is kept";
}

TEST_F(CustomPromptFormsTest, ChangesReachThePromptValuesAndTheOwnerButNotWhileLoading)
{
    AddPlanPrompts();
    Configure();
    int changes = 0;
    FForm->OnDataChanged = [&changes](QObject*) { ++changes; };
    TMemIniFile ini;
    FForm->LoadData(ini, u"Custom"_s);
    EXPECT_EQ(changes, 0);

    Editor<QComboBox>(u"Tier"_s)->setCurrentIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FData.Prompts.ByName(u"Tier"_s)->Value().ToString(), u"Tier 1"_s);
    Editor<QCheckBox>(u"COLA"_s)->click();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(FData.Prompts.ByName(u"COLA"_s)->Value().ToString(), u"0"_s);
    auto* salary = Editor<TCurrencyEdit>(u"Salary"_s);
    int modifying = 0;
    FForm->OnDataBeingModifed = [&modifying](QObject*) { ++modifying; };
    QTest::keyClicks(salary->InnerEdit(), u"12"_s);
    EXPECT_EQ(modifying, 2) << "each keystroke";
    EXPECT_EQ(changes, 2) << "not before the entry is confirmed";
    salary->SetText(u"99000"_s);
    salary->ValidateEdit();
    EXPECT_EQ(changes, 3);
    EXPECT_DOUBLE_EQ(FData.Prompts.ByName(u"Salary"_s)->Value().ToDouble(), 99000);
}

TEST_F(CustomPromptFormsTest, TheContributionPopupSwitchesBetweenDollarsAndPercent)
{
    TCustomPromptDef* def = AddDef(cetContrib, u"Contrib"_s, u"Contribution"_s);
    def->DefaultContribPercent = 5;
    Configure();
    TMemIniFile ini;
    ini.SetText(u"[C]\r\nContrib_Method=0\r\nContrib_Percent=5\r\nContrib_Dollar=2400\r\n"_s);
    FForm->LoadData(ini, u"C"_s);
    auto* edit = Editor<TCurrencyEdit>(u"Contrib"_s);
    int changes = 0;
    FForm->OnDataChanged = [&changes](QObject*) { ++changes; };

    FForm->PrepareContribPopup(edit);
    auto* dollar = FForm->ContribMethodMenu()->findChild<QAction*>(u"dxbbContribDollar"_s);
    auto* percent = FForm->ContribMethodMenu()->findChild<QAction*>(u"dxbbContribPercent"_s);
    ASSERT_TRUE(dollar && percent);
    EXPECT_TRUE(percent->isChecked());
    dollar->trigger();
    TCustomPromptData* data = FData.Prompts.ByName(u"Contrib"_s);
    EXPECT_EQ(data->ContribMethod(), ccmDollar);
    EXPECT_EQ(FForm->GetContribMethod(edit), ccmDollar);
    EXPECT_DOUBLE_EQ(edit->Value(), 2400);
    EXPECT_DOUBLE_EQ(data->Value().ToDouble(), 2400);
    EXPECT_TRUE(FForm->ContribMethodChanged());
    EXPECT_EQ(changes, 1);

    FForm->PrepareContribPopup(edit);
    EXPECT_TRUE(dollar->isChecked());
    percent->trigger();
    EXPECT_EQ(FForm->GetContribMethod(edit), ccmPercent);
    EXPECT_DOUBLE_EQ(data->Value().ToDouble(), 5);
}

TEST_F(CustomPromptFormsTest, ContributionMethodAccessRefusesForeignAndNonCurrencyControls)
{
    AddDef(cetContrib, u"Contrib"_s, u"Contribution"_s);
    AddDef(cetCheckbox, u"COLA"_s, u"COLA"_s);
    Configure();
    TCurrencyEdit foreign;
    foreign.setObjectName(u"edtForeign"_s);
    struct TCase
    {
        QWidget* Control;
        bool Set;
        QString Message;
    };
    QWidget* cola = FForm->GetPromptByName(u"COLA"_s);
    const std::vector<TCase> cases{
        {&foreign, false,
         u"Control not owned by manager. Unable to access contribution method for TCurrencyEdit [edtForeign]."_s},
        {&foreign, true,
         u"Control not owned by manager. Unable to set contribution method for TCurrencyEdit [edtForeign]."_s},
        {cola, false, u"Unable to access contribution method for QCheckBox [COLA]."_s},
        {cola, true, u"Unable to set contribution method for QCheckBox [COLA]."_s},
    };
    for (const TCase& c : cases)
    {
        try
        {
            if (c.Set)
                FForm->SetContribMethod(c.Control, ccmDollar);
            else
                FForm->GetContribMethod(c.Control);
            ADD_FAILURE() << "no exception: " << c.Message.toStdString();
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST_F(CustomPromptFormsTest, TheMaximumValueChoiceIsKeptSavedAndShownByTheOwner)
{
    TCustomPromptDef* def = AddDef(cetActBalance, u"Balance"_s, u"Balance"_s, 1, u"1000"_s);
    def->AllowMaxValueSelection = true;
    def->MaxValueText = u"Plan Maximum"_s;
    Configure();
    QStringList shown;
    FForm->OnSetControlVisible = [&shown](QObject*, QWidget* aControl, bool aVisible) {
        shown << aControl->objectName() + (aVisible ? u"+"_s : u"-"_s);
    };
    const TPromptAndControlAssn* assn = FForm->CustomPromptAssns().ByPromptName(u"Balance"_s);
    auto* label = qobject_cast<QWidget*>(assn->AddControls.ByName(u"Balance_Max"_s));
    ASSERT_NE(label, nullptr);

    FForm->PrepareMaxValuePopup(label);
    auto* max = FForm->RolloverMethodMenu()->findChild<QAction*>(u"dxbbRolloverMax"_s);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->text(), u"Plan Maximum"_s);
    EXPECT_FALSE(max->isChecked());
    max->trigger();
    EXPECT_TRUE(FData.Prompts.ByName(u"Balance"_s)->MaxValue);
    FForm->UpdateControls();
    EXPECT_EQ(shown, (QStringList{u"Balance_Max+"_s, u"Balance-"_s}));

    TMemIniFile ini;
    FForm->SaveData(ini, u"C"_s);
    EXPECT_TRUE(ini.ReadBool(u"C"_s, u"Balance_Max"_s, false));
    FForm->PrepareMaxValuePopup(FForm->GetPromptByName(u"Balance"_s));
    FForm->RolloverMethodMenu()->findChild<QAction*>(u"dxbbRolloverEnterValue"_s)->trigger();
    EXPECT_FALSE(FData.Prompts.ByName(u"Balance"_s)->MaxValue);
}

// ------------------------------------------------------------------ script

TEST_F(CustomPromptFormsTest, TheScreenScriptHidesAControlAndItsRow)
{
    AddPlanPrompts();
    FDefs.GUIScript = QStringList{u"begin"_s, u"  if frmCustomPrompts.Tier.Text = 'Tier 2' then"_s,
                                  u"    Salary.Visible := False;"_s, u"  Note.Caption := 'Checked';"_s, u"end."_s};
    Configure();
    ASSERT_TRUE(FForm->HasScript());
    QWidget* salary = FForm->GetPromptByName(u"Salary"_s);
    FForm->AfterCalcUpdateControls();
    EXPECT_TRUE(Questions().isEmpty()) << Questions().join(u"\n"_s).toStdString();
    EXPECT_TRUE(salary->isHidden());
    EXPECT_TRUE(FForm->PromptRow(u"Salary"_s)->isHidden()) << "the caption goes with the editor";
    EXPECT_FALSE(FForm->GetPromptByName(u"Years"_s)->isHidden());
    // The label's text is the prompt value again after the script.
    EXPECT_EQ(Editor<QLabel>(u"Note"_s)->text(), u"Figures as of 2024"_s);
}

TEST_F(CustomPromptFormsTest, TheScriptReadsAndWritesTheControlsProperties)
{
    AddPlanPrompts();
    FDefs.GUIScript = QStringList{
        u"var R1, R2, R3, R4, R5, R6, R7;"_s,
        u"begin"_s,
        u"  R1 := Tier.Text;"_s,
        u"  Tier.ItemIndex := 0;"_s,
        u"  R2 := Tier.Text;"_s,
        u"  R3 := COLA.Checked;"_s,
        u"  COLA.Checked := False;"_s,
        u"  Years.Value := 33;"_s,
        u"  R4 := Years.Value;"_s,
        u"  R5 := frmCustomPrompts.Salary.Name;"_s,
        u"  Salary.Enabled := False;"_s,
        u"  R6 := Salary.Enabled;"_s,
        u"  R7 := Note.Caption;"_s,
        u"end."_s,
    };
    Configure();
    int changes = 0;
    FForm->OnDataChanged = [&changes](QObject*) { ++changes; };
    FForm->RunScript();
    ASSERT_TRUE(Questions().isEmpty()) << Questions().join(u"\n"_s).toStdString();
    script::TatScripter* s = FForm->Scripter();
    struct TRead
    {
        const char* Name;
        QString Expected;
    };
    for (const TRead& r :
         {TRead{"R1", u"Tier 2"_s}, TRead{"R2", u"Tier 1"_s}, TRead{"R3", u"True"_s}, TRead{"R4", u"33"_s},
          TRead{"R5", u"Salary"_s}, TRead{"R6", u"False"_s}, TRead{"R7", u"Figures as of 2024"_s}})
        EXPECT_EQ(s->GetVariable(QString::fromLatin1(r.Name)).ToString(), r.Expected) << r.Name;
    EXPECT_EQ(Editor<QComboBox>(u"Tier"_s)->currentText(), u"Tier 1"_s);
    EXPECT_FALSE(Editor<QCheckBox>(u"COLA"_s)->isChecked());
    EXPECT_EQ(Editor<TSpinEdit>(u"Years"_s)->Value(), 33);
    EXPECT_FALSE(Editor<TCurrencyEdit>(u"Salary"_s)->isEnabled());
    EXPECT_EQ(changes, 0) << "what the script writes is no entry of the agent's";
}

TEST_F(CustomPromptFormsTest, AScriptForTheDefaultNameRunsOnAWindowWithAnother)
{
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s);
    Configure();
    FForm->setObjectName(u"frmSpousePrompts"_s);
    FForm->LoadScript({u"begin FRMCUSTOMPROMPTS.Salary.Visible := False; end."_s});
    FForm->RunScript();
    EXPECT_TRUE(Questions().isEmpty()) << Questions().join(u"\n"_s).toStdString();
    EXPECT_TRUE(FForm->GetPromptByName(u"Salary"_s)->isHidden());
    EXPECT_TRUE(FForm->Scripter()->SourceCode().contains(u"frmSpousePrompts.Salary"_s));
}

TEST_F(CustomPromptFormsTest, ACompileErrorReachesOnCompileExceptionAndTheScriptDoesNotRun)
{
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s);
    FDefs.GUIScript = QStringList{u"begin"_s, u"  Salary.Visible := False;"_s, u"  Salary.Visible := ;"_s, u"end."_s};
    FForm->SetProductName(u"County Plan"_s);
    FForm->SetProductID(42);
    struct TSeen
    {
        int Row = 0;
        int Col = 0;
        QString Text;
    } seen;
    for (const bool keepFromBox : {true, false})
    {
        FUi->Questions.clear();
        FForm->OnCompileException = [&seen, keepFromBox](QObject*, int aRow, int aCol, const QString& aText,
                                                         bool& aShow) {
            seen = {aRow, aCol, aText};
            aShow = !keepFromBox;
        };
        Configure();
        EXPECT_EQ(seen.Row, 3);
        EXPECT_GT(seen.Col, 0);
        EXPECT_TRUE(seen.Text.startsWith(u"County Plan [ID: 42] GUI Script Compile Time Error\n\nLine 3, Column "_s))
            << seen.Text.toStdString();
        EXPECT_TRUE(seen.Text.endsWith(u". Calculation Canceled. (TfrmCustomGUIPrompts)"_s)) << seen.Text.toStdString();
        EXPECT_EQ(Questions().size(), keepFromBox ? 0 : 1);
        FForm->AfterCalcUpdateControls();
        EXPECT_FALSE(FForm->GetPromptByName(u"Salary"_s)->isHidden()) << "a script that did not compile never runs";
    }
}

TEST_F(CustomPromptFormsTest, ARunTimeErrorIsShownAndStopsTheScript)
{
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s);
    AddDef(cetFloat, u"Bonus"_s, u"Bonus"_s);
    FDefs.GUIScript =
        QStringList{u"begin"_s, u"  Salary.Visible := False;"_s, u"  raise Exception.Create('No tier chosen (%1)');"_s,
                    u"  Bonus.Visible := False;"_s, u"end."_s};
    FForm->SetProductName(u"County Plan"_s);
    FForm->SetProductID(42);
    Configure();
    FForm->AfterCalcUpdateControls();
    EXPECT_TRUE(FForm->ScriptErrorOccurred());
    ASSERT_EQ(Questions().size(), 1);
    EXPECT_TRUE(Questions()[0].contains(u"County Plan [ID: 42] GUI Script Run Time Error\n\nLine 3, Character "_s))
        << Questions()[0].toStdString();
    EXPECT_TRUE(Questions()[0].contains(u"No tier chosen (%1)"_s)) << "texts are taken as they are";
    EXPECT_TRUE(FForm->GetPromptByName(u"Salary"_s)->isHidden());
    EXPECT_FALSE(FForm->GetPromptByName(u"Bonus"_s)->isHidden());

    // The message and the script are kept for support, each run in a file
    // of its own.
    FForm->AfterCalcUpdateControls();
    const QString folder = GetScriptErrorsFolder();
    EXPECT_TRUE(folder.startsWith(FTemp.path()));
    QFile second(folder + u"ScriptError2.txt"_s);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly)) << folder.toStdString();
    const QString logged = QString::fromUtf8(second.readAll());
    EXPECT_TRUE(logged.contains(u"No tier chosen"_s));
    EXPECT_TRUE(logged.contains(u"raise Exception.Create('No tier chosen (%1)');"_s));
}

TEST_F(CustomPromptFormsTest, TheScreenScriptReadsThePromptValuesItIsGiven)
{
    RegisterPromptCustomDefineLibrary();
    RegisterPromptCustomValuesLibrary();
    AddDef(cetInteger, u"Years"_s, u"Years"_s, 1, u"20"_s);
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s);
    FDefs.GUIScript =
        QStringList{u"begin"_s, u"  Salary.Visible := CustomPrompts.Prompts.ByName('Years').Value < 25;"_s, u"end."_s};
    {
        script::TScriptObjectGuard<TCustomPromptDataMgr> values(&FData, u"TCustomPromptDataMgr"_s);
        FForm->AddScriptObject(u"CustomPrompts"_s, values.Handle());
        Configure();
        QWidget* salary = FForm->GetPromptByName(u"Salary"_s);
        for (const int years : {20, 30, 24})
        {
            SetEditValue(FForm->GetPromptByName(u"Years"_s), script::Value(years));
            FForm->DoDataChanged();
            FForm->AfterCalcUpdateControls();
            EXPECT_EQ(salary->isHidden(), years >= 25) << years;
        }
        EXPECT_TRUE(Questions().isEmpty()) << Questions().join(u"\n"_s).toStdString();
    }
    // The objects the script reached are not kept past their life.
    script::ScriptObjects::Unregister(&FData.Prompts);
    for (const TCustomPromptData* data : FData.Prompts)
        script::ScriptObjects::Unregister(data);
}

// --------------------------------------------------------------- bad input

TEST_F(CustomPromptFormsTest, APromptTypeOutsideTheTableIsNamedInTheMessage)
{
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s);
    AddDef(static_cast<TCustomEditorType>(13), u"Odd"_s, u"Odd"_s);
    FData.LoadPrompts(FDefs.PromptDefs);
    try
    {
        ConfigureCustomPrompts(&FDefs, FForm.get(), &FData);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Custom Prompt Type not defined: 13"_s);
    }
    // The window can be built again from good definitions.
    FDefs.PromptDefs.Delete(1);
    Configure();
    EXPECT_NE(FForm->GetPromptByName(u"Salary"_s), nullptr);
}

TEST_F(CustomPromptFormsTest, APromptWithoutAValueIsLeftOutOfLoadingAndSaving)
{
    AddDef(cetFloat, u"Salary"_s, u"Salary"_s, 1, u"10"_s);
    AddDef(cetFloat, u"Bonus"_s, u"Bonus"_s, 1, u"20"_s);
    TCustomPromptDataMgr partial;
    partial.LoadPrompts(FDefs.PromptDefs);
    partial.Prompts.Delete(1);
    ConfigureCustomPrompts(&FDefs, FForm.get(), &partial);
    TMemIniFile ini;
    ini.SetText(u"[C]\r\nSalary=11\r\nBonus=21\r\n"_s);
    FForm->LoadData(ini, u"C"_s);
    EXPECT_DOUBLE_EQ(partial.Prompts.ByName(u"Salary"_s)->Value().ToDouble(), 11);
    TMemIniFile saved;
    FForm->SaveData(saved, u"C"_s);
    EXPECT_TRUE(saved.ValueExists(u"C"_s, u"Salary"_s));
    EXPECT_FALSE(saved.ValueExists(u"C"_s, u"Bonus"_s));
}

TEST_F(CustomPromptFormsTest, ResetFreesTheEditorsAndHidesTheGroup)
{
    AddPlanPrompts();
    Configure();
    QPointer<QWidget> tier = FForm->GetPromptByName(u"Tier"_s);
    QPointer<TLayoutGroup> benefit = FForm->PromptGroup(1);
    QStringList removed;
    FForm->OnRemoveComp = [&removed](QObject*, QObject* aComp) { removed << aComp->objectName(); };
    FForm->Reset();
    EXPECT_TRUE(tier.isNull());
    EXPECT_TRUE(benefit.isNull());
    EXPECT_TRUE(FGroup->isHidden());
    EXPECT_EQ(FForm->CustomPromptAssns().Count(), 0);
    EXPECT_FALSE(FForm->HasScript());
    EXPECT_TRUE(removed.contains(u"Tier"_s));
}

TEST_F(CustomPromptFormsTest, PictureOfThePrompts)
{
    AddPlanPrompts();
    FDefs.ShowGroupCaption = true;
    FDefs.GroupCaption = u"Pension Plan Inputs"_s;
    Configure();
    TMemIniFile ini;
    FForm->LoadData(ini, u"Custom"_s);
    FForm->AfterCalcUpdateControls();
    FForm->UpdateControls();
    FHost->resize(520, 700);
    FHost->show();
    QApplication::processEvents();
    const QImage image = FHost->grab().toImage();
    EXPECT_FALSE(image.isNull());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(PELX_ARTIFACTS_DIR)));
    EXPECT_TRUE(image.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/custom-prompts.png"_s));
}

}   // namespace
