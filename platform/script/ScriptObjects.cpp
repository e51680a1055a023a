/*
 * Keeps the objects scripts may hold in numbered slots and hands out handles in place of pointers.
 * Register finds or fills a slot and maps the object's address to its handle; Lookup, Free and
 * Rebind go through SlotOf, which accepts a handle only while its slot is live and its generation
 * still matches. Unregister raises the generation, so old handles fail once the slot is reused.
 * TheTable picks the table for the calling thread, so a handle has to be used where it was made.
 */
#include "platform/script/ScriptObjects.h"

#include <QHash>
#include <vector>

namespace script {

namespace {

// A slot is reused by later objects; Generation outlives each of them and tells their handles
// apart.
struct Slot
{
    ScriptObjectEntry Entry;
    std::uint32_t Generation = 1;
    bool Live = false;
};

struct Table
{
    std::vector<Slot> Slots;
    std::vector<std::uint32_t> FreeSlots;
    QHash<const void*, ObjectHandle> ByPointer;
    int Live = 0;
};

// The table of a thread that set one up (TThreadObjectTable), else the
// program's.
thread_local Table* ThreadTable = nullptr;

Table& TheTable()
{
    if (ThreadTable)
        return *ThreadTable;
    static Table t;
    return t;
}

// Handle = generation in the high half, slot index + 1 in the low half, so
// that 0 is never a live handle.
ObjectHandle MakeHandle(std::uint32_t aIndex, std::uint32_t aGeneration)
{
    // Index 0 with generation 1 gives 4294967297: 1 in the high half and 0 + 1 in the low half.
    return (static_cast<ObjectHandle>(aGeneration) << 32) | static_cast<ObjectHandle>(aIndex + 1);
}

// The pointer holds only until the next Register, which may grow Slots and move them.
Slot* SlotOf(ObjectHandle h)
{
    if (h <= 0)
        return nullptr;
    Table& t = TheTable();
    const std::uint64_t low = static_cast<std::uint64_t>(h) & 0xFFFFFFFFu;
    const std::uint32_t gen = static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> 32);
    if (low == 0 || low > t.Slots.size())
        return nullptr;
    Slot& s = t.Slots[low - 1];
    return s.Live && s.Generation == gen ? &s : nullptr;
}

}   // namespace

namespace ScriptObjects {

ObjectHandle Register(void* aObject, const QString& aClassName, std::function<void(void*)> aDeleter)
{
    return Register(aObject, aClassName, typeid(void), std::move(aDeleter));
}

ObjectHandle Register(void* aObject, const QString& aClassName, std::type_index aDynamicType,
                      std::function<void(void*)> aDeleter)
{
    if (!aObject)
        return 0;
    Table& t = TheTable();
    auto it = t.ByPointer.constFind(aObject);
    // typeid(void) means the class is unknown, so only two known classes that differ prove the
    // address was reused.
    if (it != t.ByPointer.constEnd() && aDynamicType != typeid(void))
        if (Slot* s = SlotOf(it.value());
            s && s->Entry.DynamicType != typeid(void) && s->Entry.DynamicType != aDynamicType)
        {
            // Another object lived here and was freed without a word: its
            // entry is not this object's.
            Unregister(aObject);
            it = t.ByPointer.constFind(aObject);
        }
    if (it != t.ByPointer.constEnd())
    {
        // A later registration only fills gaps: a known type or deleter is kept.
        Slot* s = SlotOf(it.value());
        if (s && s->Entry.DynamicType == typeid(void))
            s->Entry.DynamicType = aDynamicType;
        if (s && aDeleter && !s->Entry.Deleter)
            s->Entry.Deleter = std::move(aDeleter);
        if (s && !aClassName.isEmpty() && !s->Entry.ClassNames.contains(aClassName, Qt::CaseInsensitive))
        {
            s->Entry.ClassNames << aClassName;
            // The cached class was chosen without this name, so it has to be found again.
            s->Entry.CacheOwner = 0;
            s->Entry.CacheClass = nullptr;
        }
        return it.value();
    }
    std::uint32_t index;
    if (!t.FreeSlots.empty())
    {
        index = t.FreeSlots.back();
        t.FreeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(t.Slots.size());
        t.Slots.emplace_back();
    }
    Slot& s = t.Slots[index];
    s.Entry = ScriptObjectEntry{};
    s.Entry.Object = aObject;
    s.Entry.ClassName = aClassName;
    if (!aClassName.isEmpty())
        s.Entry.ClassNames << aClassName;
    s.Entry.Deleter = std::move(aDeleter);
    s.Entry.DynamicType = aDynamicType;
    s.Live = true;
    const ObjectHandle h = MakeHandle(index, s.Generation);
    t.ByPointer.insert(aObject, h);
    ++t.Live;
    return h;
}

ObjectHandle Find(const void* aObject)
{
    if (!aObject)
        return 0;
    return TheTable().ByPointer.value(aObject, 0);
}

void Unregister(const void* aObject)
{
    Table& t = TheTable();
    auto it = t.ByPointer.find(aObject);
    if (it == t.ByPointer.end())
        return;
    Slot* s = SlotOf(it.value());
    // Read the index before the erase below ends the iterator.
    const std::uint32_t index = static_cast<std::uint32_t>((static_cast<std::uint64_t>(it.value()) & 0xFFFFFFFFu) - 1);
    t.ByPointer.erase(it);
    if (!s)
        return;
    s->Live = false;
    s->Entry = ScriptObjectEntry{};
    if (++s->Generation == 0)
        s->Generation = 1;
    t.FreeSlots.push_back(index);
    --t.Live;
}

const ScriptObjectEntry* Lookup(ObjectHandle aHandle)
{
    Slot* s = SlotOf(aHandle);
    return s ? &s->Entry : nullptr;
}

bool Free(ObjectHandle aHandle)
{
    Slot* s = SlotOf(aHandle);
    if (!s || !s->Entry.Deleter)
        return false;
    void* obj = s->Entry.Object;
    // Move the deleter out first, since Unregister clears the entry, and unregister before it
    // runs, so an Unregister from the object's destructor finds nothing left to do.
    auto deleter = std::move(s->Entry.Deleter);
    Unregister(obj);
    deleter(obj);
    return true;
}

void Release(const void* aObject)
{
    if (Slot* s = SlotOf(Find(aObject)))
        s->Entry.Deleter = nullptr;
}

std::function<void(void*)> Rebind(ObjectHandle aHandle, void* aCopy)
{
    Table& t = TheTable();
    Slot* s = SlotOf(aHandle);
    if (!s || !aCopy || t.ByPointer.contains(aCopy))
        return {};
    // Only the address behind the slot changes; the generation stays, so handles scripts hold keep
    // working.
    t.ByPointer.remove(s->Entry.Object);
    t.ByPointer.insert(aCopy, aHandle);
    s->Entry.Object = aCopy;
    s->Entry.CacheOwner = 0;
    s->Entry.CacheClass = nullptr;
    std::function<void(void*)> deleter = std::move(s->Entry.Deleter);
    s->Entry.Deleter = nullptr;
    return deleter;
}

int Count()
{
    return TheTable().Live;
}

}   // namespace ScriptObjects
TThreadObjectTable::TThreadObjectTable() : FPrevious(ThreadTable), FTable(new Table)
{
    ThreadTable = static_cast<Table*>(FTable);
}

TThreadObjectTable::~TThreadObjectTable()
{
    // The earlier table comes back, so these objects nest and must end in reverse order.
    ThreadTable = static_cast<Table*>(FPrevious);
    delete static_cast<Table*>(FTable);
}

}   // namespace script
