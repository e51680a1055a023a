#include "plans/custom/LanguagesCustomBooks.h"

#include "core/DateRoutines.h"
#include "core/SharedConsts.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Lower case, January first.
const std::array<const char*, 12> SpanishMonthNames = {"enero",      "febrero", "marzo",     "abril",
                                                       "mayo",       "junio",   "julio",     "agosto",
                                                       "septiembre", "octubre", "noviembre", "diciembre"};

struct TCustomBookRegistry
{
    TCustomBookClasses Classes;
    std::unique_ptr<TCustomBooks> Books;
};

TCustomBookRegistry& Registry()
{
    static TCustomBookRegistry registry;
    return registry;
}

// 1 January 0001 and 31 December 9999.
constexpr TDateTime MinDateTimeValue = -693593.0;
constexpr TDateTime MaxDateTimeValue = 2958465.0;

// Trunc of a finite value, held to the range of int so that a huge value
// cannot overflow the conversion.
int TruncToInt(double aValue)
{
    const double t = std::trunc(aValue);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}   // namespace

// ---------------------------------------------------------------- registry

TCustomBookClasses& CustomBookClasses()
{
    return Registry().Classes;
}

void RegisterCustomBookClasses(std::initializer_list<const TCustomBookClass*> aClasses)
{
    for (const TCustomBookClass* bookClass : aClasses)
        if (bookClass)
            Registry().Classes.append(bookClass);
}

TCustomBooks& CustomBooks()
{
    TCustomBookRegistry& registry = Registry();
    if (!registry.Books)
    {
        auto books = std::make_unique<TCustomBooks>();
        for (const TCustomBookClass* bookClass : registry.Classes)
            books->Add(bookClass->Create());
        registry.Books = std::move(books);
    }
    return *registry.Books;
}

void FreeCustomBooks()
{
    Registry().Books.reset();
    Registry().Classes.clear();
}

void RegisterLanguagesCustomBooks()
{
    RegisterCustomBookClasses({&TDateBook::Class(), &TYearsDescripBook::Class()});
}

// ---------------------------------------------------------------- dates

const TCustomBookClass& TDateBook::Class()
{
    static const TCustomBookClass bookClass{
        "TDateBook", []() -> std::unique_ptr<TCustomBook> { return std::make_unique<TDateBook>(); }};
    return bookClass;
}

QString TDateBook::GetLongDate(TDateTime aDate) const
{
    // Outside 1 January 0001 .. 31 December 9999 (or not a number) there is
    // no calendar date to word.
    if (!std::isfinite(aDate) || aDate < MinDateTimeValue || aDate >= MaxDateTimeValue + 1)
        return QString();
    int year = 0, month = 0, day = 0;
    DecodeDate(aDate, year, month, day);
    if (month < 1 || month > 12)
        return QString();
    if (Language() == SpanishLanguageID)
        return QStringLiteral("%1 de %2 de %3")
            .arg(day)
            .arg(QLatin1String(SpanishMonthNames[static_cast<std::size_t>(month - 1)]))
            .arg(year);
    return QStringLiteral("%1 %2, %3").arg(MonthNames[static_cast<std::size_t>(month - 1)]).arg(day).arg(year);
}

// ---------------------------------------------------------------- years

const TCustomBookClass& TYearsDescripBook::Class()
{
    static const TCustomBookClass bookClass{
        "TYearsDescripBook", []() -> std::unique_ptr<TCustomBook> { return std::make_unique<TYearsDescripBook>(); }};
    return bookClass;
}

QString TYearsDescripBook::GetYearsDescrip(double aYears) const
{
    if (!std::isfinite(aYears))
        aYears = 0;
    if (Language() != SpanishLanguageID)
        return YearsMonthsDescription(false, false, true, aYears);

    int years = TruncToInt(aYears);
    int months = TruncToInt((aYears - years) * 12);
    if (months == 12)
    {
        ++years;
        months = 0;
    }
    QString text = QString::number(years) + QStringLiteral(" año");
    if (years > 1)
        text += QLatin1Char('s');
    if (months > 0)
    {
        text = QStringLiteral("%1 y %2 mes").arg(text).arg(months);
        if (months > 1)
            text += QStringLiteral("es");
    }
    return text;
}
