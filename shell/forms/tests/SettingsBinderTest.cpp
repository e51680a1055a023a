// The binder of settings pages: each kind of control with its value, and a
// page that loads and saves its bindings through the page base.
#include "shell/forms/SettingsBinder.h"
#include "shell/forms/SetupBaseForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

enum TSize { szSmall = 0, szMedium = 1, szLarge = 2 };

// A settings object as pages see one: values behind getters and setters.
class TSampleSettings
{
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool aValue) { FEnabled = aValue; }
    int Count() const { return FCount; }
    void SetCount(int aValue) { FCount = aValue; }
    double Rate() const { return FRate; }
    void SetRate(double aValue) { FRate = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    const QString& Notes() const { return FNotes; }
    void SetNotes(const QString& aValue) { FNotes = aValue; }
    TSize Size() const { return FSize; }
    void SetSize(TSize aValue) { FSize = aValue; }
    const QString& Colour() const { return FColour; }
    void SetColour(const QString& aValue) { FColour = aValue; }

private:
    bool FEnabled = false;
    int FCount = 0;
    double FRate = 0.0;
    QString FName;
    QString FNotes;
    TSize FSize = szSmall;
    QString FColour;
};

// One control of every kind, each bound to its value.
struct TControls
{
    QCheckBox Check;
    QSpinBox Spin;
    QDoubleSpinBox DoubleSpin;
    QLineEdit Line;
    QPlainTextEdit Memo;
    QComboBox Sizes;
    QComboBox Colours;

    TControls()
    {
        Spin.setRange(-100, 100);
        DoubleSpin.setRange(0.0, 100.0);
        DoubleSpin.setDecimals(3);
        Sizes.addItems({"Small", "Medium", "Large"});
        Colours.addItems({"Red", "Green", "Blue"});
    }

    void BindTo(TSettingsBinder& aBinder, TSampleSettings* aSettings)
    {
        using S = TSampleSettings;
        aBinder.Bind(&Check, aSettings, &S::Enabled, &S::SetEnabled);
        aBinder.Bind(&Spin, aSettings, &S::Count, &S::SetCount);
        aBinder.Bind(&DoubleSpin, aSettings, &S::Rate, &S::SetRate);
        aBinder.Bind(&Line, aSettings, &S::Name, &S::SetName);
        aBinder.Bind(&Memo, aSettings, &S::Notes, &S::SetNotes);
        aBinder.Bind(&Sizes, aSettings, &S::Size, &S::SetSize);
        aBinder.Bind(&Colours, aSettings, &S::Colour, &S::SetColour);
    }
};

TEST(SettingsBinder, LoadShowsEveryValueInItsControl)
{
    TSampleSettings settings;
    settings.SetEnabled(true);
    settings.SetCount(-42);
    settings.SetRate(12.375);
    settings.SetName("Ann Lee");
    settings.SetNotes("two\nlines");
    settings.SetSize(szLarge);
    settings.SetColour("Green");
    TControls c;
    TSettingsBinder binder;
    c.BindTo(binder, &settings);
    EXPECT_EQ(binder.Count(), 7);

    binder.Load();
    EXPECT_TRUE(c.Check.isChecked());
    EXPECT_EQ(c.Spin.value(), -42);
    EXPECT_DOUBLE_EQ(c.DoubleSpin.value(), 12.375);
    EXPECT_EQ(c.Line.text(), "Ann Lee");
    EXPECT_EQ(c.Memo.toPlainText(), "two\nlines");
    EXPECT_EQ(c.Sizes.currentIndex(), 2);
    EXPECT_EQ(c.Colours.currentText(), "Green");
}

TEST(SettingsBinder, SaveHandsEveryControlsValueToItsSetter)
{
    TSampleSettings settings;
    TControls c;
    TSettingsBinder binder;
    c.BindTo(binder, &settings);
    binder.Load();

    c.Check.setChecked(true);
    c.Spin.setValue(17);
    c.DoubleSpin.setValue(3.5);
    c.Line.setText("Bo");
    c.Memo.setPlainText("note");
    c.Sizes.setCurrentIndex(1);
    c.Colours.setCurrentIndex(2);
    binder.Save();
    EXPECT_TRUE(settings.Enabled());
    EXPECT_EQ(settings.Count(), 17);
    EXPECT_DOUBLE_EQ(settings.Rate(), 3.5);
    EXPECT_EQ(settings.Name(), "Bo");
    EXPECT_EQ(settings.Notes(), "note");
    EXPECT_EQ(settings.Size(), szMedium);
    EXPECT_EQ(settings.Colour(), "Blue");

    // Saving what was loaded changes nothing.
    TSampleSettings copy = settings;
    binder.Load();
    binder.Save();
    EXPECT_EQ(settings.Count(), copy.Count());
    EXPECT_EQ(settings.Size(), copy.Size());
    EXPECT_EQ(settings.Colour(), copy.Colour());
    EXPECT_EQ(settings.Notes(), copy.Notes());
}

TEST(SettingsBinder, AnEditableComboKeepsAnyTextAFixedOneOnlyItsItems)
{
    TSampleSettings settings;
    settings.SetColour("Purple");
    QComboBox fixed;
    fixed.addItems({"Red", "Green"});
    fixed.setCurrentIndex(1);
    QComboBox editable;
    editable.setEditable(true);
    editable.addItems({"Red", "Green"});
    TSettingsBinder fixedBinder;
    fixedBinder.Bind(&fixed, &settings, &TSampleSettings::Colour, &TSampleSettings::SetColour);
    TSettingsBinder editableBinder;
    editableBinder.Bind(&editable, &settings, &TSampleSettings::Colour, &TSampleSettings::SetColour);

    fixedBinder.Load();
    EXPECT_EQ(fixed.currentText(), "Green");
    editableBinder.Load();
    EXPECT_EQ(editable.currentText(), "Purple");
    editableBinder.Save();
    EXPECT_EQ(settings.Colour(), "Purple");
}

TEST(SettingsBinder, BindingsRunInOrderAndNullPartsMakeNone)
{
    TSampleSettings settings;
    QStringList order;
    TSettingsBinder binder;
    binder.Bind([&] { order << "load 1"; }, [&] { order << "save 1"; });
    QCheckBox box;
    binder.Bind(static_cast<QCheckBox*>(nullptr), &settings, &TSampleSettings::Enabled, &TSampleSettings::SetEnabled);
    binder.Bind(&box, static_cast<TSampleSettings*>(nullptr), &TSampleSettings::Enabled,
                &TSampleSettings::SetEnabled);
    binder.Bind([&] { order << "load 2"; }, [&] { order << "save 2"; });
    EXPECT_EQ(binder.Count(), 2);
    binder.Load();
    binder.Save();
    EXPECT_EQ(order, QStringList({"load 1", "load 2", "save 1", "save 2"}));
}

TEST(SettingsBinder, ASetterMayBeAnyCallable)
{
    TSampleSettings settings;
    QCheckBox box;
    QStringList calls;
    TSettingsBinder binder;
    binder.Bind(&box, &settings, &TSampleSettings::Enabled, [&](TSampleSettings* aSettings, bool aValue) {
        calls << (aValue ? "on" : "off");
        aSettings->SetEnabled(aValue);
    });
    box.setChecked(true);
    binder.Save();
    EXPECT_EQ(calls, QStringList({"on"}));
    EXPECT_TRUE(settings.Enabled());
}

TEST(SettingsBinder, ALabelOnlyShowsAndAComboWithoutSelectionSavesNothing)
{
    TSampleSettings settings;
    settings.SetName("Ann");
    settings.SetSize(szLarge);
    QLabel label;
    QComboBox sizes;
    sizes.addItems({"Small", "Medium", "Large"});
    TSettingsBinder binder;
    binder.Bind(&label, &settings, &TSampleSettings::Name, nullptr);
    binder.Bind(&sizes, &settings, &TSampleSettings::Size, &TSampleSettings::SetSize);
    binder.Load();
    EXPECT_EQ(label.text(), "Ann");
    EXPECT_EQ(sizes.currentIndex(), 2);

    label.setText("Bo");
    sizes.setCurrentIndex(-1);
    binder.Save();
    EXPECT_EQ(settings.Name(), "Ann");
    EXPECT_EQ(settings.Size(), szLarge);
}

// A page with bindings only, and one that adds a special case.
class TSamplePage : public TfrmSetupBase
{
public:
    explicit TSamplePage(TSampleSettings* aSettings) : TfrmSetupBase(nullptr, QStringLiteral("frmSample"))
    {
        Box = new QCheckBox(this);
        Sizes = new QComboBox(this);
        Sizes->addItems({"Small", "Medium", "Large"});
        Bind(Box, aSettings, &TSampleSettings::Enabled, &TSampleSettings::SetEnabled);
        Bind(Sizes, aSettings, &TSampleSettings::Size, &TSampleSettings::SetSize);
    }
    QCheckBox* Box;
    QComboBox* Sizes;
};

class TSpecialPage : public TSamplePage
{
public:
    using TSamplePage::TSamplePage;
    void SaveSettings() override
    {
        TSamplePage::SaveSettings();
        ++Saves;
    }
    int Saves = 0;
};

TEST(SettingsBinder, ThePageBaseLoadsAndSavesEveryBinding)
{
    TSampleSettings settings;
    settings.SetEnabled(true);
    settings.SetSize(szMedium);
    TSamplePage page(&settings);
    EXPECT_EQ(page.Bindings().Count(), 2);
    page.LoadSettings();
    EXPECT_TRUE(page.Box->isChecked());
    EXPECT_EQ(page.Sizes->currentIndex(), 1);

    page.Box->setChecked(false);
    page.Sizes->setCurrentIndex(2);
    page.SaveSettings();
    EXPECT_FALSE(settings.Enabled());
    EXPECT_EQ(settings.Size(), szLarge);

    TSpecialPage special(&settings);
    special.LoadSettings();
    special.Box->setChecked(true);
    special.SaveSettings();
    EXPECT_TRUE(settings.Enabled());
    EXPECT_EQ(special.Saves, 1);
}

TEST(SettingsBinder, APageWithoutItsSettingsObjectShowsAndSavesNothing)
{
    TSamplePage page(nullptr);
    EXPECT_EQ(page.Bindings().Count(), 0);
    page.Box->setChecked(true);
    page.LoadSettings();
    page.SaveSettings();
    EXPECT_TRUE(page.Box->isChecked());
}

}  // namespace
