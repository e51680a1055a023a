#include "core/types/FieldPrompts.h"

#include "core/types/FormatPictures.h"

QString PromptText(const TFieldDef& aField, const void* aObject, const QString& aFormat)
{
    const TFieldValue value = aField.Get(aObject);
    if (value.IsNull())
        return {};
    switch (aField.Kind())
    {
    case TFieldKind::Bool: return value.ToBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case TFieldKind::Date: return value.ToDouble() == 0 ? QString() : aField.DisplayText(aObject);
    case TFieldKind::Int:
    case TFieldKind::Double:
    case TFieldKind::Money:
        if (!aFormat.isEmpty())
            return FormatFloat(aFormat, value.ToDouble());
        break;
    case TFieldKind::String:
    case TFieldKind::Enum: break;
    }
    return aField.DisplayText(aObject);
}

std::vector<TPromptRow> PromptRows(const void* aObject, const TFieldList& aFields,
                                   const std::vector<TPromptGroup>& aGroups)
{
    std::vector<TPromptRow> rows;
    for (const TPromptGroup& group : aGroups)
    {
        if (!group.Header.isEmpty())
            rows.push_back({true, group.Header, QString()});
        for (const TPromptField& prompt : group.Fields)
        {
            if (prompt.Field.isEmpty())
            {
                rows.push_back({false, prompt.Caption, prompt.Value});
                continue;
            }
            const TFieldDef& field = aFields.Field(prompt.Field);
            rows.push_back({false, prompt.Caption.isEmpty() ? field.Caption() : prompt.Caption,
                            prompt.Text ? prompt.Text(field.Get(aObject)) : PromptText(field, aObject, prompt.Format)});
        }
    }
    return rows;
}
