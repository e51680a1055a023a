#pragma once
// The table of objects that scripts may hold. A script never sees a pointer:
// it holds a handle (slot index and a generation counter). A host registers
// an object before a script can reach it and unregisters it when the object
// is freed; a script that still holds the handle then gets a clear run-time
// error instead of touching freed memory. Scripts run on the window thread
// or on a worker thread with a table of its own (TThreadObjectTable), so a
// table is never shared between threads and is not locked.
#include "platform/script/ScriptValue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <typeindex>
#include <type_traits>
#include <typeinfo>

namespace script {

struct ScriptObjectEntry
{
    void* Object = nullptr;
    QString ClassName;                    // the object's own class as scripts name it
    // Every class name hosts registered the object under, ClassName first.
    // A scripter takes the most derived of them that it knows, so the class
    // a script sees does not depend on which host registered the object
    // first, nor on whether that host's scripter knew that class.
    QStringList ClassNames;
    std::function<void(void*)> Deleter;   // set for objects a script may free
    // The object's most derived C++ class when a typed registration knew it
    // (a polymorphic class), else void.
    std::type_index DynamicType = typeid(void);
    // The class the last scripter to look at the object found for it.
    mutable std::uint64_t CacheOwner = 0;
    mutable const void* CacheClass = nullptr;
};

namespace ScriptObjects {

// Registers aObject (or returns its handle when it is registered already;
// a class name not yet among the entry's ClassNames is added to them).
// Objects are known by address: a member at its owner's own address (its
// first member) is taken for the owner, so bound classes keep such parts
// away from offset 0.
// aDeleter, when given, lets scripts free the object with Free or Destroy.
ObjectHandle Register(void* aObject, const QString& aClassName, std::function<void(void*)> aDeleter = {});
// The same with the object's most derived C++ class. An entry at the
// address whose recorded class differs is a freed object's that nobody
// unregistered, and a new object now lives there: the old entry is dropped
// (its handles go stale) and the object is registered afresh.
ObjectHandle Register(void* aObject, const QString& aClassName, std::type_index aDynamicType,
                      std::function<void(void*)> aDeleter = {});
// Register with the most derived class of *aObject when it is polymorphic.
template <typename T>
ObjectHandle RegisterTyped(T* aObject, const QString& aClassName, std::function<void(void*)> aDeleter = {})
{
    using C = std::remove_cv_t<T>;
    std::type_index dynamic = typeid(void);
    if constexpr (std::is_polymorphic_v<C>)
        if (aObject)
            dynamic = typeid(*aObject);
    return Register(const_cast<C*>(aObject), aClassName, dynamic, std::move(aDeleter));
}
// The handle of a registered object, 0 for null or an unregistered object.
ObjectHandle Find(const void* aObject);
// Drops the object from the table; handles to it become stale.
void Unregister(const void* aObject);
// The entry of a live handle, nullptr for nil, a stale or a made-up handle.
const ScriptObjectEntry* Lookup(ObjectHandle aHandle);
// Frees a registered object through its deleter and unregisters it;
// false when the handle is stale or the object may not be freed by scripts.
bool Free(ObjectHandle aHandle);
// An owner in the model took the object a script made: scripts may no
// longer free it, and their handles to it stay valid.
void Release(const void* aObject);
// An owner took a copy of the object behind aHandle in its place (a list
// that keeps its items by value): the handle reaches aCopy from now on, with
// no deleter (the owner frees the copy), and the original is no longer in
// the table. Answers the original's deleter, for the caller to free it;
// empty when the handle is stale or aCopy is registered already (nothing
// changes then).
std::function<void(void*)> Rebind(ObjectHandle aHandle, void* aCopy);
// Number of live entries (for tests).
int Count();

}   // namespace ScriptObjects

// Registers an object for its lifetime: unregisters it on destruction.
template <typename T>
class TScriptObjectGuard
{
public:
    TScriptObjectGuard(T* aObject, const QString& aClassName) : FObject(aObject)
    {
        FHandle = ScriptObjects::RegisterTyped(aObject, aClassName);
    }
    ~TScriptObjectGuard() { ScriptObjects::Unregister(FObject); }
    TScriptObjectGuard(const TScriptObjectGuard&) = delete;
    TScriptObjectGuard& operator=(const TScriptObjectGuard&) = delete;
    ObjectHandle Handle() const { return FHandle; }

private:
    T* FObject;
    ObjectHandle FHandle = 0;
};

// Gives the calling thread a table of its own while the object lives: a
// worker thread that owns every object its scripts reach (its own tax
// tables, paychecks and engine objects) registers and looks them up there,
// never in the window thread's table. Objects registered in it must be
// freed before it goes. Made and destroyed on the same thread.
class TThreadObjectTable
{
public:
    TThreadObjectTable();
    ~TThreadObjectTable();
    TThreadObjectTable(const TThreadObjectTable&) = delete;
    TThreadObjectTable& operator=(const TThreadObjectTable&) = delete;

private:
    void* FPrevious;
    void* FTable;
};

}   // namespace script
