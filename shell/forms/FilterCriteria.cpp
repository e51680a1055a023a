#include "shell/forms/FilterCriteria.h"

TFilterCriteriaSimple& TFilterCriteriaList::AddItem(int aColumn, TFilterOperatorKind aOperator, const QVariant& aValue)
{
    auto item = std::make_unique<TFilterCriteriaSimple>(aColumn, aOperator, aValue);
    TFilterCriteriaSimple& result = *item;
    Items.push_back(std::move(item));
    return result;
}

TFilterCriteriaList& TFilterCriteriaList::AddItemList(TFilterBoolOperatorKind aBoolOperator)
{
    auto list = std::make_unique<TFilterCriteriaList>(aBoolOperator);
    TFilterCriteriaList& result = *list;
    Items.push_back(std::move(list));
    return result;
}

void FindFilterColumnValue(const TFilterCriteriaList& aCriteria, int aColumn, QString& aValue)
{
    aValue.clear();
    for (const auto& item : aCriteria.Items)
    {
        if (const auto* list = dynamic_cast<const TFilterCriteriaList*>(item.get()))
        {
            FindFilterColumnValue(*list, aColumn, aValue);
            if (!aValue.isEmpty())
                return;
        }
        else if (const auto* simple = dynamic_cast<const TFilterCriteriaSimple*>(item.get()))
        {
            if (simple->Column != aColumn || simple->Value.isNull())
                continue;
            const QString text = simple->Value.toString();
            if (!text.isEmpty())
            {
                aValue = text;
                return;
            }
        }
    }
}
