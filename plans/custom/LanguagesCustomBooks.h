#pragma once
// Custom books: text books whose wording is computed in code rather than
// stored in the languages database. Each class has a name under which the
// text store (reports/Multilingual.h, GetCustomBook) hands its one instance
// out, after setting the book's language to the active one.
//
// The classes are registered once at start-up, in order: this module's
// RegisterLanguagesCustomBooks registers "Dates" (TDateBook) and then
// "YearsDescrip" (TYearsDescripBook); the employer-contribution book
// "ERContribDescrip" is registered by its own module after them.
// CustomBooks() makes one instance of every class registered by then, in
// registration order; the list lives until FreeCustomBooks (program end).
//
// Language ID 13 is Spanish; every other ID, an unknown one or 0 included,
// gets the English wording. Window thread only.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>

// The language ID whose custom wording is Spanish.
inline constexpr int SpanishLanguageID = 13;

class TCustomBook
{
public:
    TCustomBook() = default;
    virtual ~TCustomBook() = default;
    TCustomBook(const TCustomBook&) = delete;
    TCustomBook& operator=(const TCustomBook&) = delete;

    // A language ID; 0 when created. The text store sets it to the active
    // language each time it hands the book out.
    int Language() const { return FLanguage; }
    void SetLanguage(int aValue) { FLanguage = aValue; }
    // The name callers ask for the book by.
    virtual QString Name() const = 0;

private:
    int FLanguage = 0;
};

// A custom book class: its name and how to make an instance.
struct TCustomBookClass
{
    const char* ClassName;
    std::unique_ptr<TCustomBook> (*Create)();
};

// The registry of custom book classes, in registration order.
using TCustomBookClasses = QList<const TCustomBookClass*>;
// The custom book instances (owned).
using TCustomBooks = TObjectList<TCustomBook>;

// The registry, created empty on first use.
TCustomBookClasses& CustomBookClasses();
// Appends each class, in the order given; a class registered twice gets two
// entries. A null entry is ignored.
void RegisterCustomBookClasses(std::initializer_list<const TCustomBookClass*> aClasses);
// The first call makes the list with one instance of every registered
// class, in registration order; later calls return the same list, so a
// class registered after the first call gets no instance.
TCustomBooks& CustomBooks();
// Program end (and tests): frees the instances and empties the registry.
void FreeCustomBooks();

// Long dates: "5 de enero de 2024" in Spanish, "January 5, 2024" otherwise
// (the program's English month names). A value that is no calendar date
// (before the year 1, after 9999, not a number) gives empty text.
class TDateBook : public TCustomBook
{
public:
    static const TCustomBookClass& Class();
    QString Name() const override { return QStringLiteral("Dates"); }
    QString GetLongDate(TDateTime aDate) const;
};

// Years and months: "2 años y 6 meses" in Spanish, "2 Years, 6 Months"
// otherwise (the long form of the program's years-and-months text, zero
// years shown, no tenths of months). A value that is not a finite number
// is worded as 0 years.
class TYearsDescripBook : public TCustomBook
{
public:
    static const TCustomBookClass& Class();
    QString Name() const override { return QStringLiteral("YearsDescrip"); }
    QString GetYearsDescrip(double aYears) const;
};

// The module's start-up: registers TDateBook, then TYearsDescripBook.
void RegisterLanguagesCustomBooks();
