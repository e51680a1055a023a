#pragma once
// TRecordBlocks<T>: the records of one list of a projection (a month record
// per account and month, an income record per account and period) held
// inline in blocks the list owns, instead of one heap object per record.
// The blocks stay with the list when it is cleared, so the next run of the
// projection writes its records where the last run had them, without asking
// the heap; a record keeps its address until the list is cleared.
//
//     TRecordBlocks<TMonth> months;
//     TMonth* first = months.Emplace(2030, 6);     // constructs in place
//     months.Emplace(2030, 7);                     // first stays valid
//     months.Clear();                              // first is gone
//
// The interface is TObjectList's where the lists use it: Count, Items (a
// position out of range raises EListError), First, Last, IndexOf and
// iteration that yields T*. Under AddressSanitizer the room of a cleared
// record is poisoned, so a pointer kept past Clear is reported where it is
// used.
//
// A list made with KnowsList true can be found from any of its records
// (ListOf): each block starts with a pointer to its list and is aligned to
// its own size rounded up to a power of two, so a record's address leads
// to its block. The records then need no pointer to their list of their
// own. A record whose size is a multiple of a cache line starts a line.
#include "core/types/Exception.h"
#include "core/types/Sanitizers.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if PELX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define PELX_RECORD_POISON(aAddr, aSize) ASAN_POISON_MEMORY_REGION(aAddr, aSize)
#define PELX_RECORD_UNPOISON(aAddr, aSize) ASAN_UNPOISON_MEMORY_REGION(aAddr, aSize)
#else
#define PELX_RECORD_POISON(aAddr, aSize) ((void)(aAddr), (void)(aSize))
#define PELX_RECORD_UNPOISON(aAddr, aSize) ((void)(aAddr), (void)(aSize))
#endif

template <typename T, int BlockRecords = 64, bool KnowsList = false>
class TRecordBlocks
{
public:
    // The list whose block holds aRecord: only for a record this list type
    // made (Emplace) and has not cleared.
    static TRecordBlocks* ListOf(const T* aRecord) requires KnowsList
    {
        const auto address = reinterpret_cast<std::uintptr_t>(aRecord);
        return reinterpret_cast<const TBlock*>(address & ~(std::uintptr_t{BlockAlign} - 1))->List;
    }

    TRecordBlocks() = default;
    ~TRecordBlocks() { Clear(); }
    TRecordBlocks(const TRecordBlocks&) = delete;
    TRecordBlocks& operator=(const TRecordBlocks&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }

    T* Items(int aIndex) const
    {
        if (aIndex < 0 || aIndex >= Count())
            RaiseIndex(aIndex);
        return FItems[static_cast<std::size_t>(aIndex)];
    }
    T* operator[](int aIndex) const { return Items(aIndex); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int IndexOf(const T* aItem) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[static_cast<std::size_t>(i)] == aItem)
                return i;
        return -1;
    }

    // A new record at the end, built from aArgs.
    template <typename... TArgs>
    T* Emplace(TArgs&&... aArgs)
    {
        if (FRoomLeft == 0)
            StartBlock();
        unsigned char* room = FNextRoom;
        PELX_RECORD_UNPOISON(room, sizeof(T));
        T* item = ::new (static_cast<void*>(room)) T(std::forward<TArgs>(aArgs)...);
        FItems.push_back(item);   // room for the block's records is reserved
        FNextRoom = room + sizeof(T);
        --FRoomLeft;
        return item;
    }

    // Asks the processor to bring the room of the record Emplace makes
    // next into the cache, when that room is in a block already. For a list
    // that gets one record at a time between the records of many other
    // lists (an account's month records, a month at a time for every
    // account): the hardware follows a few such streams of writes, not a
    // hundred, and each record would otherwise wait for its lines.
    void PrefetchNext() const
    {
        const unsigned char* room = FNextRoom;
        if (FRoomLeft == 0)
        {
            const std::size_t block = FItems.size() / BlockRecords;
            if (block >= BlockCount())
                return;
            room = BlockAt(block)->Room;
        }
        for (std::size_t line = 0; line < sizeof(T); line += 64)
            Prefetch(room + line);
        if constexpr (sizeof(T) % 64 != 0)
            Prefetch(room + sizeof(T) - 1);
    }

    // Room for aCount records without growing while they are added.
    void Reserve(int aCount)
    {
        while (static_cast<int>(BlockCount()) * BlockRecords < aCount)
            AddBlock();
        FItems.reserve(BlockCount() * BlockRecords);
    }

    // Reordering moves the pointers; the records stay where they are.
    void Move(int aFrom, int aTo)
    {
        T* item = Items(aFrom);
        Items(aTo);
        FItems.erase(FItems.begin() + aFrom);
        FItems.insert(FItems.begin() + aTo, item);
    }
    template <typename TLess>
    void StableSort(TLess aLess)
    {
        std::stable_sort(FItems.begin(), FItems.end(), [&](const T* a, const T* b) { return aLess(*a, *b); });
    }

    // Destroys the records; the blocks are kept for the next ones.
    void Clear()
    {
        for (T* item : FItems)
        {
            item->~T();
            PELX_RECORD_POISON(item, sizeof(T));
        }
        FItems.clear();
        ReadyFirstBlock();
    }

    // Iteration yields T*.
    using const_iterator = typename std::vector<T*>::const_iterator;
    const_iterator begin() const { return FItems.cbegin(); }
    const_iterator end() const { return FItems.cend(); }

protected:
    // Empties the list without running the records' destructors: for a
    // list that knows none of its records holds anything a destructor would
    // free, so that a clear does not read every record once more.
    void ClearWithoutDestroying()
    {
#if PELX_ADDRESS_SANITIZER
        for (T* item : FItems)
            PELX_RECORD_POISON(item, sizeof(T));
#endif
        FItems.clear();
        ReadyFirstBlock();
    }

    // GCC drops a __builtin_prefetch under a condition; the instruction
    // itself stays.
    static void Prefetch(const unsigned char* aByte)
    {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        asm volatile("prefetcht0 %0" : : "m"(*aByte));
#else
        __builtin_prefetch(aByte, 0, 3);
#endif
    }

    // Out of line, so that Items stays small enough to be inlined.
    [[noreturn, gnu::noinline, gnu::cold]] static void RaiseIndex(int aIndex)
    {
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    }

    // The record Emplace made last: the last one in list order for a list
    // that is never reordered (Move, StableSort), read without the pointer
    // list. Only while the list is not empty.
    T* LastEmplaced() const
    {
        return std::launder(reinterpret_cast<T*>(FNextRoom - sizeof(T)));
    }

    // What an append reads and writes of the list (the pointers and where
    // the next record goes) comes first, together: a projection appends a
    // record to every account's list in turn, and with many accounts the
    // lists are cold each time.
    // The records in list order, for the lists' own unchecked reads.
    std::vector<T*> FItems;

private:
    // Where Emplace puts the next record, and how many more fit in its
    // block from there; 0 when the next one starts a block (the block is
    // full, or the list has none yet).
    unsigned char* FNextRoom = nullptr;
    int FRoomLeft = 0;

    struct TPlainBlock
    {
        alignas(T) unsigned char Room[sizeof(T) * BlockRecords];
    };
    // Records of whole cache lines start lines after the list's pointer,
    // so that writing one writes its own lines and no part of a neighbour's.
    static constexpr std::size_t ListedRoomAlign =
        sizeof(T) % 64 == 0 ? std::max<std::size_t>(alignof(T), 64) : alignof(T);
    struct TListedBlockLayout
    {
        TRecordBlocks* List;
        alignas(ListedRoomAlign) unsigned char Room[sizeof(T) * BlockRecords];
    };
    static constexpr std::size_t BlockAlign =
        KnowsList ? std::bit_ceil(sizeof(TListedBlockLayout)) : alignof(TPlainBlock);
    struct alignas(BlockAlign) TListedBlock : TListedBlockLayout
    {};
    using TBlock = std::conditional_t<KnowsList, TListedBlock, TPlainBlock>;

    std::size_t BlockCount() const { return FFirst ? 1 + FMore.size() : 0; }
    TBlock* BlockAt(std::size_t aIndex) const { return aIndex == 0 ? FFirst.get() : FMore[aIndex - 1].get(); }
    // The room of the record at FItems.size(), the first of its block,
    // for Emplace.
    void StartBlock()
    {
        const std::size_t block = FItems.size() / BlockRecords;
        if (block == BlockCount())
            AddBlock();
        FItems.reserve(BlockCount() * BlockRecords);
        FNextRoom = BlockAt(block)->Room;
        FRoomLeft = BlockRecords;
    }
    // After a clear the next record is the first of the first block: its
    // room is set up here, so that the first Emplace after a clear does not
    // go through StartBlock (the lists of a month's records are cleared and
    // filled again every month, a few records each). The pointers' room
    // for that block is there already (StartBlock and Reserve keep it for
    // every block), so this cannot fail. A list that has no block yet
    // leaves that to StartBlock.
    void ReadyFirstBlock()
    {
        if (FFirst)
        {
            FNextRoom = FFirst->Room;
            FRoomLeft = BlockRecords;
        }
        else
            FRoomLeft = 0;
    }
    void AddBlock()
    {
        std::unique_ptr<TBlock>& block = FFirst ? FMore.emplace_back() : FFirst;
        block.reset(new TBlock);
        if constexpr (KnowsList)
            block->List = this;
        PELX_RECORD_POISON(block->Room, sizeof(block->Room));
    }

    // The first block apart: most lists never need a second, and so make
    // one allocation for their records, not two.
    std::unique_ptr<TBlock> FFirst;
    std::vector<std::unique_ptr<TBlock>> FMore;
};
