#pragma once
// Every (pipeline, field) a report template names: the data-aware objects'
// pipeline and field, and each "plName['Field']" its event code reads; and
// the pipelines whose record count the code reads ("plName.RecordCount").
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <set>
#include <utility>

inline void CollectTemplateFields(const QJsonValue& aValue, std::set<std::pair<QString, QString>>& aFields,
                                  std::set<QString>* aCounted = nullptr)
{
    if (aValue.isArray())
    {
        for (const QJsonValue& v : aValue.toArray())
            CollectTemplateFields(v, aFields, aCounted);
        return;
    }
    if (aValue.isString())
    {
        static const QRegularExpression field(QStringLiteral("(pl[A-Za-z0-9_]+)\\['([A-Za-z0-9_]+)'\\]"));
        static const QRegularExpression count(QStringLiteral("(pl[A-Za-z0-9_]+)\\.RecordCount"));
        for (const auto& m : field.globalMatch(aValue.toString()))
            aFields.insert({m.captured(1), m.captured(2)});
        if (aCounted)
            for (const auto& m : count.globalMatch(aValue.toString()))
                aCounted->insert(m.captured(1));
        return;
    }
    if (!aValue.isObject())
        return;
    const QJsonObject o = aValue.toObject();
    if (o.contains(QStringLiteral("pipeline")) && o.contains(QStringLiteral("field")))
        aFields.insert({o[QStringLiteral("pipeline")].toString(), o[QStringLiteral("field")].toString()});
    for (auto it = o.begin(); it != o.end(); ++it)
        CollectTemplateFields(it.value(), aFields, aCounted);
}
