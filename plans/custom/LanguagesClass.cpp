#include "plans/custom/LanguagesClass.h"

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}   // namespace

// ---------------------------------------------------------------- languages

TLanguage* TLanguageList::Add(int aID, const QString& aName)
{
    auto* language = new TLanguage(aID, aName);
    TObjectList<TLanguage>::Add(language);
    return language;
}

QString TLanguageList::GetLanguageName(int aID) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ID() == aID)
            return Items(i)->Name();
    return QString();
}

int TLanguageList::GetLanguageID(const QString& aLangName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameName(Items(i)->Name(), aLangName))
            return Items(i)->ID();
    return -1;
}

void TLanguageList::GetLanguageNames(TTextsWithIDs& aStrs) const
{
    aStrs.clear();
    for (const TLanguage* language : *this)
        aStrs.append({language->Name(), language->ID()});
}

// ---------------------------------------------------------------- books

TBook::TBook(int aID, const QString& aBookType, int aLanguage, bool aVisible)
    : FID(aID), FBookType(aBookType), FLanguage(aLanguage), FVisible(aVisible)
{}

TBookData& TBook::Data()
{
    if (!FData)
        FData = std::make_unique<TBookData>();
    return *FData;
}

QString TBook::GetValue(const QString& aKey) const
{
    if (!FData)
        return QString();
    return FData->value(aKey);
}

TBook* TBooks::Add(int aID, const QString& aBookType, int aLanguage, bool aVisible)
{
    auto* book = new TBook(aID, aBookType, aLanguage, aVisible);
    TObjectList<TBook>::Add(book);
    return book;
}

TBook* TBooks::GetBook(const QString& aType, const QString& aLanguage) const
{
    if (!FLanguages)
        return nullptr;
    const int language = FLanguages->GetLanguageID(aLanguage);
    if (language == -1)
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i)
    {
        TBook* book = Items(i);
        if (book->Language() == language && SameName(book->BookType(), aType))
            return book;
    }
    return nullptr;
}

int TBooks::GetBookID(const QString& aType, const QString& aLanguage) const
{
    const TBook* book = GetBook(aType, aLanguage);
    return book ? book->ID() : -1;
}

void TBooks::GetBookTypes(QStringList& aList) const
{
    aList.clear();
    for (const TBook* book : *this)
        if (!aList.contains(book->BookType(), Qt::CaseInsensitive))
            aList.append(book->BookType());
}

void TBooks::GetLanguagesForBookType(const QString& aType, QStringList& aStrs) const
{
    aStrs.clear();
    for (const TBook* book : *this)
        if (SameName(book->BookType(), aType))
            aStrs.append(FLanguages ? FLanguages->GetLanguageName(book->Language()) : QString());
}
