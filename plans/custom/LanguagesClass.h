#pragma once
// The text books of the reports: the languages a book can be written in
// and the stored books themselves. A book is a set of named texts of one
// book type (what it words, the name under which reports ask for it) in one
// language. The books and languages come from the languages database
// (reports/dmLanguages.h reads them, reports/Multilingual.h keeps them);
// this unit only holds them in memory and finds them.
//
// Book types and language names compare without regard to case; when
// several entries match, the last one counts. Keys of a book's texts
// compare exactly (case matters).
#include "core/types/ObjectList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TLanguage
{
public:
    TLanguage(int aID, const QString& aName) : FID(aID), FName(aName) {}

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }

private:
    int FID = 0;
    QString FName;
};

// A text with the integer a list entry carries beside it (a language's
// name with its ID, as a choice box shows the names and keeps the IDs).
struct TTextWithID
{
    QString Text;
    int ID = 0;
    bool operator==(const TTextWithID&) const = default;
};
using TTextsWithIDs = QList<TTextWithID>;

// The languages in the order in which they were added.
class TLanguageList : public TObjectList<TLanguage>
{
public:
    TLanguage* Add(int aID, const QString& aName);
    // The name of the last language with that ID; empty when none.
    QString GetLanguageName(int aID) const;
    // The ID of the last language whose name equals aLangName without
    // regard to case; -1 when none.
    int GetLanguageID(const QString& aLangName) const;
    // Empties aStrs, then adds every language's name with its ID, in list
    // order.
    void GetLanguageNames(TTextsWithIDs& aStrs) const;
};

// The named texts of a book.
using TBookData = QHash<QString, QString>;

class TBook
{
public:
    // An empty book: ID 0, no type, language 0, not visible. The text store
    // answers with such a blank book when no book matches a request, so
    // that callers always get a book.
    TBook() = default;
    TBook(int aID, const QString& aBookType, int aLanguage, bool aVisible);
    TBook(const TBook&) = delete;
    TBook& operator=(const TBook&) = delete;

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& BookType() const { return FBookType; }
    void SetBookType(const QString& aValue) { FBookType = aValue; }
    // The ID of the book's language.
    int Language() const { return FLanguage; }
    void SetLanguage(int aValue) { FLanguage = aValue; }
    // The book is offered for use.
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue) { FVisible = aValue; }
    // The texts have been read from the languages database (set by the
    // loader, TdmLanguages::LoadBookData).
    bool DataLoaded() const { return FDataLoaded; }
    void SetDataLoaded(bool aValue) { FDataLoaded = aValue; }

    // The named texts, created empty on the first call.
    TBookData& Data();
    // True once Data() was called.
    bool HasData() const { return FData != nullptr; }
    // The text stored under aKey (exact case); empty when the key is absent
    // or the texts were never created. Does not create them.
    QString GetValue(const QString& aKey) const;

private:
    int FID = 0;
    QString FBookType;
    int FLanguage = 0;
    bool FVisible = false;
    bool FDataLoaded = false;
    std::unique_ptr<TBookData> FData;
};

// The stored books. Languages is the text store's language list (not
// owned): it turns a language name into its ID.
class TBooks : public TObjectList<TBook>
{
public:
    TBooks() = default;
    explicit TBooks(TLanguageList* aLanguages) : FLanguages(aLanguages) {}

    TLanguageList* Languages() const { return FLanguages; }
    void SetLanguages(TLanguageList* aValue) { FLanguages = aValue; }

    TBook* Add(int aID, const QString& aBookType, int aLanguage, bool aVisible);
    // The last book whose type equals aType without regard to case and whose
    // language is the one named aLanguage (Languages->GetLanguageID); null
    // when the language name is unknown, there is no language list or no
    // book matches. The book's texts are not read here.
    TBook* GetBook(const QString& aType, const QString& aLanguage) const;
    // The ID of that book; -1 when there is none.
    int GetBookID(const QString& aType, const QString& aLanguage) const;
    // Empties aList, then adds each book's type unless aList already holds
    // it without regard to case, in list order.
    void GetBookTypes(QStringList& aList) const;
    // Empties aStrs, then adds for every book of type aType (without regard
    // to case), in list order, the name of its language; a language with two
    // books of that type is added twice.
    void GetLanguagesForBookType(const QString& aType, QStringList& aStrs) const;

private:
    TLanguageList* FLanguages = nullptr;
};
