#include "database/WordLists.h"

#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

using namespace Qt::Literals::StringLiterals;

void TPELXWord::SetWord(const QString& aValue)
{
    if (aValue == FWord)
        return;
    FWord = aValue;
    FChanged = true;
}

QString TBaseWords::IDField() const
{
    return CheckSQLName(FieldPrefix() + u"_ID"_s);
}

QString TBaseWords::NameField() const
{
    return CheckSQLName(FieldPrefix() + u"_Name"_s);
}

TPELXWord* TBaseWords::Add(int aID, const QString& aWord)
{
    return Items(Add(std::make_unique<TPELXWord>(aID, aWord)));
}

bool TBaseWords::IDExists(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ID() == aID)
            return true;
    return false;
}

void TBaseWords::Assign(const TBaseWords& aList)
{
    Clear();
    for (int i = 0; i < aList.Count(); ++i)
        Add(aList[i]->ID(), aList[i]->Word());
}

void TBaseWords::LoadWords()
{
    const QString select = u"select "_s + IDField() + u","_s + NameField() + u" from "_s + CheckSQLName(TableName());
    Clear();
    std::unique_ptr<TFBTransaction> tx = FDBAccess->CreateTransaction(true);
    std::unique_ptr<TFBStatement> q = FDBAccess->CreateCursor(tx.get(), select);
    for (q->Open(); !q->Eof(); q->Next())
        Add(q->Field(0).AsInteger(), q->Field(1).AsString());
    q->Close();
    tx->Commit();
}

void TBaseWords::SaveWords()
{
    const QString table = CheckSQLName(TableName());
    const QString idField = IDField();
    const QString nameField = NameField();
    const QString select = u"select "_s + idField + u","_s + nameField + u" from "_s + table;

    std::unique_ptr<TFBTransaction> tx = FDBAccess->CreateTransaction(false);

    // Rows of words no longer in the list go. The ids are gathered first so
    // that no row is deleted under the open cursor.
    std::vector<int> gone;
    {
        std::unique_ptr<TFBStatement> rows = FDBAccess->CreateCursor(tx.get(), select);
        for (rows->Open(); !rows->Eof(); rows->Next())
            if (const int id = rows->Field(0).AsInteger(); !IDExists(id))
                gone.push_back(id);
        rows->Close();
    }
    if (!gone.empty())
    {
        std::unique_ptr<TFBStatement> del =
            FDBAccess->CreateDSQL(tx.get(), u"delete from "_s + table + u" where "_s + idField + u"=:Id"_s);
        for (int id : gone)
        {
            del->ParamByName(u"Id"_s).SetInt(id);
            del->Execute();
        }
    }

    std::unique_ptr<TFBStatement> lookup =
        FDBAccess->CreateCursor(tx.get(), select + u" where "_s + idField + u"=:Id"_s);
    std::unique_ptr<TFBStatement> update =
        FDBAccess->CreateDSQL(tx.get(), TDBAccess::BuildUpdate(table, nameField, idField + u"=:Id"_s));
    std::unique_ptr<TFBStatement> insert =
        FDBAccess->CreateDSQL(tx.get(), TDBAccess::BuildInsert(table, idField + u","_s + nameField));
    std::vector<TPELXWord*> updated;
    for (int i = 0; i < Count(); ++i)
    {
        TPELXWord* word = Items(i);
        bool found = false;
        if (word->ID() != 0)
        {
            lookup->ParamByName(u"Id"_s).SetInt(word->ID());
            lookup->Open();
            found = !lookup->Eof();
            lookup->Close();
        }
        if (found)
        {
            if (word->Changed())
            {
                update->ParamByName(u"Id"_s).SetInt(word->ID());
                update->ParamByName(nameField).SetString(word->Word());
                update->Execute();
                updated.push_back(word);
            }
            continue;
        }
        word->SetID(FDBAccess->NextID(u"GEN_"_s + idField));
        insert->ParamByName(idField).SetInt(word->ID());
        insert->ParamByName(nameField).SetString(word->Word());
        insert->Execute();
    }
    tx->Commit();
    // Only what is stored counts as saved.
    for (TPELXWord* word : updated)
        word->FChanged = false;
}

// ---------------------------------------------------------------------------

const TBaseWordsClass* TWordListClasses::ClassByName(const QString& aName) const
{
    for (const TBaseWordsClass& c : FClasses)
        if (SameText(c.Description, aName))
            return &c;
    return nullptr;
}

void TWordTypesMgr::SetDBAccess(TDBAccess* aDBAccess)
{
    if (aDBAccess != FDBAccess)
        Clear();
    FDBAccess = aDBAccess;
}

TBaseWords* TWordTypesMgr::ListByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Description(), aName))
            return Items(i);
    return nullptr;
}

TBaseWords* TWordTypesMgr::GetWordList(const QString& aValue)
{
    if (TBaseWords* list = ListByName(aValue))
        return list;
    const TBaseWordsClass* cls = WordListClasses().ClassByName(aValue);
    if (!cls)
        return nullptr;
    if (!FDBAccess)
        throw EInvalidOperation(u"The word lists have no client database to read from."_s);
    std::unique_ptr<TBaseWords> list = cls->Create(*FDBAccess);
    list->LoadWords();
    return Items(Add(std::move(list)));
}

TWordListClasses& WordListClasses()
{
    static TWordListClasses classes;
    return classes;
}

TWordTypesMgr& WordTypesMgr()
{
    static TWordTypesMgr manager;
    return manager;
}

void RegisterWordListClasses(std::initializer_list<TBaseWordsClass> aClasses)
{
    for (const TBaseWordsClass& c : aClasses)
        WordListClasses().Add(c);
}

QList<QPair<QString, int>> WordItems(const TBaseWords* aList)
{
    QList<QPair<QString, int>> items;
    if (!aList)
        return items;
    for (int i = 0; i < aList->Count(); ++i)
        items.append({aList->Items(i)->Word(), aList->Items(i)->ID()});
    return items;
}
