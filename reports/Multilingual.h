#pragma once
// TMultilingual: the program's text store for report wording that exists in
// several languages. It holds the languages and the visible books of the
// languages database (reports/dmLanguages.h), the active language (ID 16
// after creation) and the custom books computed in code
// (plans/custom/LanguagesCustomBooks.h). A book's texts are read the first
// time the book is handed out and then kept.
//
//   // a report template's "GetValueInBook('General', 'Copyright')":
//   const QString text = GetMultilingual().GetValueInBook("General", "Copyright");
//
// Contract:
// - Book types and language names compare without regard to case, keys
//   exactly. When several books match, the last one counts. Missing books,
//   languages or keys never fail: they give the blank book (ID 0, no texts)
//   and empty text.
// - GetMultilingual makes the store on its first call and reads the
//   languages and books then. When the languages database cannot be opened,
//   that first call raises ELanguagesDBError with the connection's message;
//   the store stays, empty, and every later call returns it without a
//   message, so a missing database is reported once and every lookup then
//   gives empty text.
// - Window thread only.
#include "plans/custom/LanguagesClass.h"
#include "plans/custom/LanguagesCustomBooks.h"

#include <QString>

class TdmLanguages;

// The language ID that is active when the store is made.
inline constexpr int DefaultLanguageID = 16;

class TMultilingual
{
public:
    // Empty lists, language 16 and the process-wide custom books; nothing
    // read yet.
    TMultilingual();
    // The same, then Load(aDM).
    explicit TMultilingual(TdmLanguages& aDM);
    ~TMultilingual();
    TMultilingual(const TMultilingual&) = delete;
    TMultilingual& operator=(const TMultilingual&) = delete;

    // Reads every language and the visible books (not their texts) through
    // aDM, which later reads the books' texts; the active language's name
    // follows. Raises ELanguagesDBError when the database cannot be opened.
    void Load(TdmLanguages& aDM);

    TBooks& Books() { return FBooks; }
    TLanguageList& Languages() { return FLanguages; }
    // The process-wide custom books (not owned; made with the store).
    TCustomBooks& CustomBookList() const { return CustomBooks(); }

    int ActiveLanguage() const { return FActiveLanguage; }
    // A different ID also sets the active language's name (empty for an
    // unknown ID, and then every book lookup gives the blank book); the same
    // ID changes nothing.
    void SetActiveLanguage(int aValue);
    const QString& ActiveLanguageName() const { return FActiveLanguageName; }

    // The book of that type in the language named aLanguage, its texts read
    // on first use; the blank book when there is none.
    TBook& GetBook(const QString& aBookType, const QString& aLanguage);
    // The same in the active language.
    TBook& GetBook(const QString& aBookType);
    // The text of aKey in the active language's book of that type; empty
    // when the book or the key is missing.
    QString GetValueInBook(const QString& aBookType, const QString& aKey);
    // The first custom book named aName (without regard to case), its
    // language set to the active one; null when there is none. Names used:
    // "Dates", "YearsDescrip", "ERContribDescrip".
    TCustomBook* GetCustomBook(const QString& aName);
    // The language's name; empty when unknown.
    QString GetLanguageName(int aID) const;

private:
    TBooks FBooks;
    TBook FBlankBook;
    TLanguageList FLanguages;
    int FActiveLanguage = DefaultLanguageID;
    QString FActiveLanguageName;
    TdmLanguages* FDM = nullptr;
};

// The process-wide store, made on first use (see the contract above), with
// the languages database's module it reads through.
TMultilingual& GetMultilingual();
// Program end (and tests): frees the store and its module; the next
// GetMultilingual makes and reads a new one.
void FreeMultilingual();
