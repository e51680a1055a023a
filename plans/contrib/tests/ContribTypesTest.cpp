// The employer tier editor's column captions by tier method.
#include "plans/contrib/ContribTypes.h"

#include <gtest/gtest.h>

namespace {

struct TCaptionCase
{
    TEmployerTierMethod Method;
    const char* First;
    const char* Second;
    const char* Third;
};

TEST(ContribTypes, TierColumnCaptionsFollowTheMethod)
{
    // clang-format off
    const TCaptionCase cases[] = {
        {etmNone,               "",                      "",                  ""},
        {etmSalary,             "Salary Range",          "Percent of Income", ""},
        {etmAge,                "Age",                   "Percent of Income", ""},
        {etmYOS,                "Years of Service",      "Percent of Income", ""},
        {etmPercentMatching,    "Employee Contribution", "Percent Matching",  ""},
        {etmYOSPercentMatching, "Years of Service",      "Percent Matching",  "Maximum Percent of Salary"},
    };
    // clang-format on
    for (const TCaptionCase& c : cases)
    {
        const char* expected[] = {c.First, c.Second, c.Third};
        int count = 0;
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_EQ(EmployerTierColumnCaption(c.Method, column), QString::fromUtf8(expected[column]))
                << c.Method << " column " << column;
            count += *expected[column] != '\0';
        }
        EXPECT_EQ(EmployerTierColumnCount(c.Method), count) << c.Method;
        EXPECT_TRUE(EmployerTierColumnCaption(c.Method, -1).isEmpty());
    }
}

}   // namespace
