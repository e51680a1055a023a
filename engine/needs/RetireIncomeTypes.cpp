#include "engine/needs/RetireIncomeTypes.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"

#include <QDate>
#include <QLocale>

namespace {

// "Mar, 2035": the program's short month name, a comma, the year.
QString MonthYearText(TDateTime aDate)
{
    return QLocale::c().toString(DateTimeToQDate(aDate), QStringLiteral("MMM, yyyy"));
}

// Null, empty or not a number read as ordinal 0.
int StoredOrdinal(const QVariant& aValue)
{
    return VariantToIntDef(aValue, 0);
}

}   // namespace

void GetEventDescription(TRetireIncomeChangeEvent aEvent, QString& aText, double aValue)
{
    switch (aEvent)
    {
    case riceAge: aText = QStringLiteral("At age %1").arg(FormatTrimmedValue(aValue, 2)); return;
    case riceDate: aText = QStringLiteral("On ") + MonthYearText(aValue); return;
    case riceYearsAfterRetire:
        aText = QStringLiteral("%1 years after retirement").arg(FormatTrimmedValue(aValue, 2));
        return;
    }
    throw Exception(QStringLiteral("GetEventDescription: value undefined (%1)").arg(static_cast<int>(aEvent)));
}

QString GetEventDescription(TRetireIncomeChangeEvent aEvent, double aValue)
{
    QString text;
    GetEventDescription(aEvent, text, aValue);
    return text;
}

TSpecialExpenseFreq VarToSpecialExpenseFreq(const QVariant& aValue)
{
    return static_cast<TSpecialExpenseFreq>(StoredOrdinal(aValue));
}

TSpecialExpenseStartMethod VarToSpecialExpenseStartMethod(const QVariant& aValue)
{
    return static_cast<TSpecialExpenseStartMethod>(StoredOrdinal(aValue));
}

TSpecialExpenseEndMethod VarToSpecialExpenseEndMethod(const QVariant& aValue)
{
    return static_cast<TSpecialExpenseEndMethod>(StoredOrdinal(aValue));
}
