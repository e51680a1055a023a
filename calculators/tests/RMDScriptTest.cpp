// The RMD inputs and results bound for scripts through their field tables.
#include "RMDTestSupport.h"

#include "calculators/RMDdm.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"

#include <gtest/gtest.h>

using script::TatScripter;
using script::Value;

TEST(RMDScript, ScriptsReadAndWriteTheInputsByTheirNames)
{
    RegisterRMDSetup();
    TRMDInfo info = RMDTestInfo(Currency(100000));
    TRMDSummary summary;
    summary.CurrentRMD = "$4,065";
    TatScripter s;
    ASSERT_TRUE(s.AddLibrary("RMD"));
    s.AddObject("Info", &info, "TRMDInfo");
    s.AddObject("Summary", &summary, "TRMDSummary");
    s.AddVariable("R", Value());
    s.AddVariable("Rate", Value());
    s.SetSourceCode("begin\n"
                    "  Info.ActValue := Info.ActValue + 2500.5;\n"
                    "  Info.ActDepIncMethod := imDollar;\n"
                    "  Info.HasBene := True;\n"
                    "  R := Summary.CurrentRMD;\n"
                    "  Rate := Info.ActPreRetireIntRate;\n"
                    "end.");
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    s.Execute();
    EXPECT_EQ(info.ActValue, Currency(102500.5));
    EXPECT_EQ(info.ActDepIncMethod, imDollar);
    EXPECT_TRUE(info.HasBene);
    EXPECT_EQ(s.GetVariable("R").ToString(), "$4,065");
    EXPECT_EQ(s.GetVariable("Rate").ToDouble(), 6);
    script::ScriptObjects::Unregister(&info);
    script::ScriptObjects::Unregister(&summary);
}
