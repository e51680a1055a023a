#include "core/RegistryLists.h"

#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryLists, SaveWritesCountAndItemsInOrder)
{
    TMemIniFile ini;
    ini.WriteString("Recent", "Item7", "left over");
    ini.WriteString("Other", "Count", "9");
    SaveStringsToRegIni(ini, "Recent", {"/data/a.fdb", "/data/b.fdb", "c"});
    QStringList values;
    ini.ReadSectionValues("Recent", values);
    EXPECT_EQ(values, (QStringList{"Count=3", "Item0=/data/a.fdb", "Item1=/data/b.fdb", "Item2=c"}));
    EXPECT_EQ(ini.ReadString("Other", "Count", ""), "9");
}

TEST(RegistryLists, RoundTripThroughText)
{
    TMemIniFile ini;
    const QStringList list{"one", "two = with equals", "three"};
    SaveStringsToRegIni(ini, "Servers", list);
    TMemIniFile again;
    again.SetText(ini.Text());
    QStringList loaded{"stale"};
    LoadStringsFromRegIni(again, "servers", loaded);
    EXPECT_EQ(loaded, list);
}

TEST(RegistryLists, LoadSkipsEmptyAndMissingItems)
{
    struct Case { const char* text; QStringList expected; };
    const Case cases[] = {
        {"[L]\nCount=4\nItem0=a\nItem1=\nItem3=d\n", {"a", "d"}},
        {"[L]\nItem0=a\n", {}},                          // no count
        {"[L]\nCount=-3\nItem0=a\n", {}},
        {"[L]\nCount=2000000000\nItem0=a\nItem1=b\n", {"a", "b"}},   // damaged count
        {"[L]\nCount=x\nItem0=a\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(c.text);
        QStringList loaded{"stale"};
        LoadStringsFromRegIni(ini, "L", loaded);
        EXPECT_EQ(loaded, c.expected) << c.text;
    }
}

} // namespace
