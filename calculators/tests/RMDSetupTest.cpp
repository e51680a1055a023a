// The RMD calculator's display options in the agent's settings text.
#include "calculators/RMDSetup.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

TEST(RMDSetup, ReadsItsKeysAndTakesCalendarYearsForAnUnknownYearType)
{
    struct Case
    {
        const char* Text;
        TRMDYearType YearType;
        bool Fractional;
    };
    const Case cases[] = {
        {"", rytCalendar, false},
        {"[RMDCalc]\r\nYearType=1\r\nShowFractionalAges=1\r\n", rytSequential, true},
        {"[RMDCalc]\r\nYearType=5\r\n", rytCalendar, false},
        {"[RMDCalc]\r\nYearType=-1\r\nShowFractionalAges=0\r\n", rytCalendar, false},
        {"[RMDCalc]\r\nYearType=abc\r\n", rytCalendar, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        TMemIniFile ini;
        ini.SetText(QString::fromLatin1(c.Text));
        TRMDSetup setup(&ini);
        setup.SetYearType(rytSequential);
        setup.SetShowFactionalAges(true);
        setup.LoadSettings(ini);
        EXPECT_EQ(setup.YearType(), c.YearType);
        EXPECT_EQ(setup.ShowFactionalAges(), c.Fractional);
    }
}

TEST(RMDSetup, WritesBothKeysUnderRMDCalc)
{
    TMemIniFile ini;
    TRMDSetup setup(&ini);
    setup.SetYearType(rytSequential);
    setup.SetShowFactionalAges(true);
    setup.SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger("RMDCalc", "YearType", -1), 1);
    EXPECT_TRUE(ini.ReadBool("RMDCalc", "ShowFractionalAges", false));

    TRMDSetup loaded(&ini);
    loaded.LoadSettings(ini);
    EXPECT_EQ(loaded.YearType(), rytSequential);
    EXPECT_TRUE(loaded.ShowFactionalAges());
}
