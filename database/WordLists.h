#pragma once
// Lookup word lists: short lists the agent edits (note types, status
// types, keywords, contact types) from which client fields take their
// values. Each list is a table of the client database with an id column
// (prefix + "_ID") and a name column (prefix + "_Name"); new ids come from
// the generator "GEN_" + prefix + "_ID". The concrete lists register their
// classes at start-up (RegisterWordListClasses); the manager keeps one
// loaded instance of each list, shared by every user, and editing pages
// work on a copy (Assign) that they save and then reload the shared list.
#include "core/types/ObjectList.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TDBAccess;

// One word: an id and a text; the changed flag tells a save to update it.
class TPELXWord
{
public:
    TPELXWord(int aID, const QString& aWord) : FID(aID), FWord(aWord) {}

    bool Changed() const { return FChanged; }
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Word() const { return FWord; }
    // A different text (compared with case) is stored and marks the word
    // changed; the same text changes nothing.
    void SetWord(const QString& aValue);

private:
    friend class TBaseWords;
    bool FChanged = false;
    int FID;
    QString FWord;
};

// An owning list of words in load order, over one table.
class TBaseWords : public TObjectList<TPELXWord>
{
public:
    explicit TBaseWords(TDBAccess& aDBAccess) : FDBAccess(&aDBAccess) {}
    ~TBaseWords() override = default;

    // The table's columns are FieldPrefix() + "_ID" and + "_Name".
    virtual QString FieldPrefix() const = 0;
    virtual QString TableName() const = 0;
    // The list's name, by which it is found (the class's Description).
    virtual QString Description() const = 0;

    // Empties the list and reads the table's rows in the order the
    // database returns them, in a read-only transaction.
    virtual void LoadWords();
    // In one read-write transaction leaves the table with exactly the
    // list's words: rows whose id the list lacks are deleted, changed words
    // updated in place (their ids stay valid), words with a provisional id
    // (0 or below, or an id the table lacks) inserted under a new
    // generator id, which the word then takes. On an error the transaction
    // is rolled back and the words keep their changed flags, so a later
    // save writes them again.
    virtual void SaveWords();

    // Appends a new word and returns it.
    TPELXWord* Add(int aID, const QString& aWord);
    using TObjectList<TPELXWord>::Add;
    bool IDExists(int aID) const;
    // Empties the list, then adds a copy (id and text) of every word of aList.
    void Assign(const TBaseWords& aList);
    // The provisional id of a new word: 0, then -1, -2 and so on; a save
    // replaces it by a generator value.
    int NextAvailableID() { return FNextID--; }

    TDBAccess& DBAccess() const { return *FDBAccess; }

private:
    QString IDField() const;
    QString NameField() const;

    TDBAccess* FDBAccess;
    int FNextID = 0;
};

// A word list class: its description and how to make an instance.
struct TBaseWordsClass
{
    QString Description;
    std::function<std::unique_ptr<TBaseWords>(TDBAccess&)> Create;
};

template <class T>
TBaseWordsClass WordsClassOf()
{
    return TBaseWordsClass{T::ClassDescription(),
                           [](TDBAccess& aDB) -> std::unique_ptr<TBaseWords> { return std::make_unique<T>(aDB); }};
}

// The registered word list classes, in registration order.
class TWordListClasses
{
public:
    void Add(const TBaseWordsClass& aClass) { FClasses.push_back(aClass); }
    int Count() const { return static_cast<int>(FClasses.size()); }
    const TBaseWordsClass& operator[](int aIndex) const { return FClasses.at(static_cast<std::size_t>(aIndex)); }
    // The first class whose description equals aName without regard to
    // case; null when none.
    const TBaseWordsClass* ClassByName(const QString& aName) const;
    void Clear() { FClasses.clear(); }

private:
    std::vector<TBaseWordsClass> FClasses;
};

// The loaded lists, one per list name, owned here.
class TWordTypesMgr : public TObjectList<TBaseWords>
{
public:
    // The database the lists are read from. Another database drops the
    // lists loaded from the previous one.
    void SetDBAccess(TDBAccess* aDBAccess);
    TDBAccess* DBAccess() const { return FDBAccess; }
    // The first loaded list whose description equals aName without regard
    // to case; null when none.
    TBaseWords* ListByName(const QString& aName) const;
    // The loaded list of that name; otherwise the first registered class of
    // that name is made, loaded and kept, so that every later call shares
    // it. Null when no class has the name. A list that cannot be read is
    // not kept (the error reaches the caller). Raises EInvalidOperation when
    // no database was given.
    TBaseWords* GetWordList(const QString& aValue);

private:
    TDBAccess* FDBAccess = nullptr;
};

// The program's registry of word list classes and its manager of loaded
// lists, made on first use.
TWordListClasses& WordListClasses();
TWordTypesMgr& WordTypesMgr();
void RegisterWordListClasses(std::initializer_list<TBaseWordsClass> aClasses);

// The words of a list as (word, id) pairs in list order, as check lists
// and check combo boxes are filled from them; none for a missing list.
QList<QPair<QString, int>> WordItems(const TBaseWords* aList);
