#include "plans/accounts/DBCOLAConfig.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

class DBCOLAConfigTest : public ::testing::Test
{
protected:
    TDBCOLAConfig FCOLA{nullptr, [this](TDBCOLAConfig* aSender) {
                            ++FChanges;
                            FSender = aSender;
                        }};
    int FChanges = 0;
    TDBCOLAConfig* FSender = nullptr;
};

TEST_F(DBCOLAConfigTest, StartsAsAFullInflationCOLAThatIsNotOverridden)
{
    EXPECT_EQ(FCOLA.Method(), dbccmInflation);
    EXPECT_EQ(FCOLA.Frequency(), 0);
    EXPECT_DOUBLE_EQ(FCOLA.PercentOfCOLA(), 100);
    EXPECT_DOUBLE_EQ(FCOLA.EffectivePercentOfCOLA(), 1);
    EXPECT_DOUBLE_EQ(FCOLA.EffectiveFixedRate(), 1);
    EXPECT_DOUBLE_EQ(FCOLA.EffectiveMaxCOLA(), 1);
    EXPECT_FALSE(FCOLA.OverrideCOLA());
    // Without an account there is no plan to allow the override.
    FCOLA.SetOverrideCOLA(true);
    EXPECT_FALSE(FCOLA.OverrideCOLA());
}

TEST_F(DBCOLAConfigTest, PercentSettersKeepTheirEffectiveValueAndSignalRealChangesOnly)
{
    struct Case
    {
        const char* What;
        void (TDBCOLAConfig::*Set)(double);
        double (TDBCOLAConfig::*Effective)() const;
        double Value;
        double Expected;
    };
    const Case cases[] = {
        {"FixedRate", &TDBCOLAConfig::SetFixedRate, &TDBCOLAConfig::EffectiveFixedRate, 2.5, 1.025},
        {"MaxCOLA", &TDBCOLAConfig::SetMaxCOLA, &TDBCOLAConfig::EffectiveMaxCOLA, 3, 1.03},
        {"PercentOfCOLA", &TDBCOLAConfig::SetPercentOfCOLA, &TDBCOLAConfig::EffectivePercentOfCOLA, 75, 0.75},
    };
    for (const Case& c : cases)
    {
        FChanges = 0;
        FSender = nullptr;
        (FCOLA.*c.Set)(c.Value);
        EXPECT_DOUBLE_EQ((FCOLA.*c.Effective)(), c.Expected) << c.What;
        EXPECT_EQ(FChanges, 1) << c.What;
        EXPECT_EQ(FSender, &FCOLA) << c.What;
        // Within 0.0001 of the value held: nothing changes.
        (FCOLA.*c.Set)(c.Value + 0.00005);
        EXPECT_DOUBLE_EQ((FCOLA.*c.Effective)(), c.Expected) << c.What;
        EXPECT_EQ(FChanges, 1) << c.What;
    }
}

TEST_F(DBCOLAConfigTest, OrdinalSettersSignalRealChangesOnly)
{
    FCOLA.SetMethod(dbccmInflation);
    FCOLA.SetFrequency(0);
    FCOLA.SetOverrideCOLA(false);
    EXPECT_EQ(FChanges, 0);
    FCOLA.SetMethod(dbccmFixedRateSimple);
    FCOLA.SetFrequency(2);
    FCOLA.SetOverrideCOLA(true);
    EXPECT_EQ(FChanges, 3);
    EXPECT_EQ(FCOLA.Method(), dbccmFixedRateSimple);
    EXPECT_EQ(FCOLA.Frequency(), 2);
    // One byte each, as stored.
    FCOLA.SetFrequency(-1);
    EXPECT_EQ(FCOLA.Frequency(), 255);
    FCOLA.SetMethod(258);
    EXPECT_EQ(FCOLA.Method(), dbccmFixedRateSimple);
    EXPECT_EQ(FChanges, 4);
}

TEST_F(DBCOLAConfigTest, AssignCopiesValuesWithoutSignalling)
{
    int otherChanges = 0;
    TDBCOLAConfig other(nullptr, [&](TDBCOLAConfig*) { ++otherChanges; });
    other.SetMethod(dbccmFixedRateCompound);
    other.SetFrequency(1);
    other.SetFixedRate(3);
    other.SetMaxCOLA(4);
    other.SetPercentOfCOLA(80);
    FCOLA.Assign(other);
    EXPECT_EQ(FChanges, 0);
    EXPECT_EQ(FCOLA.Method(), dbccmFixedRateCompound);
    EXPECT_EQ(FCOLA.Frequency(), 1);
    EXPECT_DOUBLE_EQ(FCOLA.EffectiveFixedRate(), 1.03);
    EXPECT_DOUBLE_EQ(FCOLA.EffectiveMaxCOLA(), 1.04);
    EXPECT_DOUBLE_EQ(FCOLA.EffectivePercentOfCOLA(), 0.8);
    // The copy keeps its own callback.
    FCOLA.SetFixedRate(5);
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(otherChanges, 5);
}

TEST_F(DBCOLAConfigTest, ReportDescriptionNamesTheRule)
{
    const QString lead =
        u"The internally configured cost of living adjustment (COLA) was overridden for illustration purposes. "_s;
    struct Case
    {
        int Method;
        int Frequency;
        double FixedRate;
        double PercentOfCOLA;
        double MaxCOLA;
        QString Tail;
    };
    const Case cases[] = {
        {dbccmNoCOLA, 0, 0, 100, 0, u"No COLAs are applied during retirement."_s},
        {dbccmInflation, 0, 0, 100, 0, u"The COLA in retirement is 100% of inflation."_s},
        {dbccmInflation, 0, 0, 62.5, 3.25,
         u"The COLA in retirement is 62.5% of inflation but will not exceed 3.25%."_s},
        {dbccmFixedRateCompound, 1, 2.5, 100, 0, u"The COLA in retirement is 2.5% compounded every other year."_s},
        {dbccmFixedRateCompound, 0, 2, 100, 0, u"The COLA in retirement is 2% compounded annually."_s},
        {dbccmFixedRateCompound, 2, 1.12346, 100, 0,
         u"The COLA in retirement is 1.1235% compounded every third year."_s},
        {dbccmFixedRateCompound, 3, 2, 100, 0, u"The COLA in retirement is 2% compounded every 4 years."_s},
        {dbccmFixedRateSimple, 0, 1.5, 100, 0, u"The COLA in retirement is a non-compounding 1.5%."_s},
        {7, 0, 0, 100, 0, u"The COLA in retirement ; unknown COLA Method: 7"_s},
    };
    for (const Case& c : cases)
    {
        TDBCOLAConfig cola(nullptr, nullptr);
        cola.SetMethod(c.Method);
        cola.SetFrequency(c.Frequency);
        cola.SetFixedRate(c.FixedRate);
        cola.SetPercentOfCOLA(c.PercentOfCOLA);
        cola.SetMaxCOLA(c.MaxCOLA);
        EXPECT_EQ(cola.ReportDescription(), lead + c.Tail) << c.Method << " " << c.Frequency;
    }
}

}   // namespace
