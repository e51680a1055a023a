// The MAC calculator's report option as stored in the agent's settings
// text: its default, what a stored value reads as, and the key it is
// written under.
#include "calculators/MEASetup.h"

#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(MEASetupTest, TheSignatureBlockOptionIsReadFromItsKey)
{
    struct Case
    {
        const char* Text;
        bool Include;
    };
    const Case cases[] = {
        {"", true},
        {"[MEA]\r\nIncludeSignatureBlock=0\r\n", false},
        {"[MEA]\r\nIncludeSignatureBlock=1\r\n", true},
        // Another section's key of the same name is not ours.
        {"[RMD]\r\nIncludeSignatureBlock=0\r\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        TMemIniFile ini;
        ini.SetText(QString::fromLatin1(c.Text));
        TMEASetup setup(&ini);
        setup.LoadSettings(ini);
        EXPECT_EQ(setup.IncludeSignatureBlocks(), c.Include);
    }
}

TEST(MEASetupTest, TurnedOffItIsWrittenAndReadBack)
{
    TMemIniFile ini;
    TMEASetup setup(&ini);
    setup.LoadSettings(ini);
    setup.SetIncludeSignatureBlocks(false);
    setup.SaveSettings(ini);
    EXPECT_FALSE(ini.ReadBool(u"MEA"_s, u"IncludeSignatureBlock"_s, true));

    TMemIniFile again;
    again.SetText(ini.Text());
    TMEASetup read(&again);
    read.LoadSettings(again);
    EXPECT_FALSE(read.IncludeSignatureBlocks());
}
