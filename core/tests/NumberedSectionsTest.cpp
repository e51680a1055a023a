// Counts of lists kept in INI text, held to what the text can hold.
#include "core/NumberedSections.h"

#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberedSections, CountsAreHeldToTheSectionsOrKeysOfTheText)
{
    // Three sections; [List] has three keys, Count included.
    const QString text = "[List]\r\nCount=%1\r\nItem_0=a\r\nItem_1=b\r\n[List_1]\r\nName=x\r\n[Other]\r\nKey=y\r\n";
    struct
    {
        const char* Count;
        TCountedItems Items;
        int Default;
        int Expected;
    } cases[] = {
        {"2", ciKeys, 0, 2},                // a sound count stays
        {"2000000000", ciKeys, 0, 3},       // damaged: at most the section's keys
        {"2000000000", ciSections, 0, 3},   // damaged: at most the text's sections
        {"3", ciSections, 0, 3},            // as many as there are sections
        {"-5", ciSections, 0, 0},
        {"x", ciKeys, 7, 3},   // unreadable: the default, held too
        {"", ciKeys, 2, 2},
    };
    for (const auto& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(text.arg(c.Count));
        EXPECT_EQ(ReadBoundedCount(ini, "List", "Count", c.Items, c.Default), c.Expected)
            << c.Count << " " << (c.Items == ciKeys ? "keys" : "sections");
    }
    // A missing section holds no items, whatever the default.
    TMemIniFile empty;
    EXPECT_EQ(ReadBoundedCount(empty, "List", "Count", ciKeys, 4), 0);
    EXPECT_EQ(CountedListCapacity(empty, "List", ciSections), 0);
}

}   // namespace
