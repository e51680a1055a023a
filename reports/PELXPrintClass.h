#pragma once
// The report variables: named values that report templates and program code
// hand each other during one print. One list serves the whole program; the
// main data module empties it before each report.
#include "core/types/ObjectList.h"

#include <QString>
#include <QVariant>

class TPELXReportVariable
{
public:
    explicit TPELXReportVariable(const QString& aName) : FName(aName) {}
    const QString& Name() const { return FName; }
    // Null until set.
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& aValue) { FValue = aValue; }

private:
    QString FName;
    QVariant FValue;
};

class TPELXReportVariables : public TObjectList<TPELXReportVariable>
{
public:
    // A new variable (null), appended without looking for one of that name.
    TPELXReportVariable* Add(const QString& aName);
    // The variable of that name (ignoring case), made when missing: never
    // null.
    TPELXReportVariable* GetByName(const QString& aName);
    // The variable of that name; null when none.
    TPELXReportVariable* FindByName(const QString& aName) const;
};

// The program's one list, made on first use and freed at program end.
TPELXReportVariables& GetReportVariables();
