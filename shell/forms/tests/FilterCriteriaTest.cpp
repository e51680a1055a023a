#include "shell/forms/FilterCriteria.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterCriteria, FirstNonEmptyValueOnTheColumnInOrderIncludingNestedLists)
{
    TFilterCriteriaList root;
    root.AddItem(1, foEqual, "other column");
    root.AddItem(2, foEqual, QVariant());   // empty values are passed over
    root.AddItem(2, foLike, QString());
    TFilterCriteriaList& nested = root.AddItemList(fboOr);
    nested.AddItem(3, foEqual, "not this column");
    TFilterCriteriaList& deeper = nested.AddItemList(fboAnd);
    deeper.AddItem(2, foEqual, 42);
    root.AddItem(2, foEqual, "later");

    QString value = "previous";
    FindFilterColumnValue(root, 2, value);
    EXPECT_EQ(value.toStdString(), "42");
    FindFilterColumnValue(root, 1, value);
    EXPECT_EQ(value.toStdString(), "other column");
    FindFilterColumnValue(root, 3, value);
    EXPECT_EQ(value.toStdString(), "not this column");
}

TEST(FilterCriteria, NoCriterionOnTheColumnLeavesTheValueEmpty)
{
    TFilterCriteriaList root;
    root.AddItem(1, foEqual, "a");
    root.AddItemList(fboOr).AddItem(2, foEqual, QString());
    QString value = "previous";
    FindFilterColumnValue(root, 2, value);
    EXPECT_TRUE(value.isEmpty());
    FindFilterColumnValue(TFilterCriteriaList(), 1, value);
    EXPECT_TRUE(value.isEmpty());
}

}  // namespace
