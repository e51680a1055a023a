#include "core/ShowDialogs.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

bool LoadedValue(const QString& aText)
{
    TShowDialogs s(nullptr);
    s.SetShortDateFormat(false);
    TMemIniFile ini;
    ini.SetText(aText);
    s.LoadSettings(ini);
    return s.ShortDateFormat();
}

TEST(ShowDialogs, MissingOrWrongTypedValueShowsTheMessage)
{
    EXPECT_TRUE(LoadedValue(QString()));
    EXPECT_TRUE(LoadedValue("[Dialogs]\r\nShortDateFormat=0"));   // not the section it is kept in
    EXPECT_TRUE(LoadedValue("[Diaglos]\r\nShortDateFormat=no"));
    EXPECT_FALSE(LoadedValue("[Diaglos]\r\nShortDateFormat=0"));
    EXPECT_TRUE(LoadedValue("[Diaglos]\r\nShortDateFormat=1"));
}

TEST(ShowDialogs, DefaultIsSavedInTheDiaglosSection)
{
    TShowDialogs s(nullptr);
    TMemIniFile ini;
    s.LoadSettings(ini);
    s.SaveSettings(ini);
    EXPECT_EQ(ini.Text(), JoinTextLines({"[Diaglos]", "ShortDateFormat=1", ""}));
}

TEST(ShowDialogs, HiddenMessageRoundTripsAndResetShowsItAgain)
{
    TShowDialogs s(nullptr);
    s.SetShortDateFormat(false);
    TMemIniFile ini;
    s.SaveSettings(ini);
    EXPECT_EQ(ini.Text(), JoinTextLines({"[Diaglos]", "ShortDateFormat=0", ""}));
    TShowDialogs t(nullptr);
    t.LoadSettings(ini);
    EXPECT_FALSE(t.ShortDateFormat());
    t.Reset();
    EXPECT_TRUE(t.ShortDateFormat());
}

}  // namespace
