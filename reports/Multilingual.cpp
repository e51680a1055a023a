#include "reports/Multilingual.h"

#include "reports/dmLanguages.h"

namespace {

// The process's store with the languages database's module it reads
// through: the module goes after the store that points to it.
struct TProcessStore
{
    TdmLanguages DM;
    TMultilingual Texts;
};

std::unique_ptr<TProcessStore>& StoreInstance()
{
    static std::unique_ptr<TProcessStore> instance;
    return instance;
}

}   // namespace

TMultilingual::TMultilingual() : FBooks(&FLanguages)
{
    // The custom books are made with the store, from the classes registered
    // by then.
    CustomBooks();
}

TMultilingual::TMultilingual(TdmLanguages& aDM) : TMultilingual()
{
    Load(aDM);
}

TMultilingual::~TMultilingual() = default;

void TMultilingual::Load(TdmLanguages& aDM)
{
    FDM = &aDM;
    aDM.GetLanguages(FLanguages);
    aDM.GetBooks(FBooks, false);
    FActiveLanguageName = FLanguages.GetLanguageName(FActiveLanguage);
}

void TMultilingual::SetActiveLanguage(int aValue)
{
    if (aValue == FActiveLanguage)
        return;
    FActiveLanguage = aValue;
    FActiveLanguageName = FLanguages.GetLanguageName(aValue);
}

TBook& TMultilingual::GetBook(const QString& aBookType, const QString& aLanguage)
{
    TBook* book = FBooks.GetBook(aBookType, aLanguage);
    if (!book)
        return FBlankBook;
    if (!book->DataLoaded() && FDM)
        FDM->LoadBookData(*book);
    return *book;
}

TBook& TMultilingual::GetBook(const QString& aBookType)
{
    return GetBook(aBookType, FActiveLanguageName);
}

QString TMultilingual::GetValueInBook(const QString& aBookType, const QString& aKey)
{
    return GetBook(aBookType).GetValue(aKey);
}

TCustomBook* TMultilingual::GetCustomBook(const QString& aName)
{
    for (TCustomBook* book : CustomBooks())
        if (book->Name().compare(aName, Qt::CaseInsensitive) == 0)
        {
            book->SetLanguage(FActiveLanguage);
            return book;
        }
    return nullptr;
}

QString TMultilingual::GetLanguageName(int aID) const
{
    return FLanguages.GetLanguageName(aID);
}

TMultilingual& GetMultilingual()
{
    std::unique_ptr<TProcessStore>& instance = StoreInstance();
    if (!instance)
    {
        // The store exists before it reads: when the database cannot be
        // opened, this first call raises and later calls get the empty
        // store without repeating the message.
        instance = std::make_unique<TProcessStore>();
        instance->Texts.Load(instance->DM);
    }
    return instance->Texts;
}

void FreeMultilingual()
{
    StoreInstance().reset();
}
