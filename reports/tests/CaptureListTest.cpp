// The capture list keeps the offered areas in order and forgets nothing
// but the windows that were destroyed in between.
#include "reports/CaptureList.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

TEST(CaptureList, AddKeepsOrderAndAnswersIndexes)
{
    QObject panel;
    auto frame = std::make_unique<QObject>();
    TCaptureList cap;
    EXPECT_EQ(cap.Add(&panel, u"Duruz Edi"_s), 0);
    EXPECT_EQ(cap.Add(frame.get(), u"Duruz Edi Values"_s), 1);
    ASSERT_EQ(cap.Count(), 2);
    EXPECT_EQ(cap.Items(0).Handle.data(), &panel);
    EXPECT_EQ(cap.Items(1).Description, u"Duruz Edi Values"_s);

    frame.reset();
    EXPECT_EQ(cap.Items(1).Handle.data(), nullptr);   // a closed window is not dangling
    cap.Clear();
    EXPECT_EQ(cap.Count(), 0);
}
