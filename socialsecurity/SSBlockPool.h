#pragma once
// Blocks of one size that each thread keeps for its next objects of a
// kind. A claiming grid frees the previous run's scenarios and their
// actions while it builds as many new ones, a few at a time on every pool
// thread, and mostly on a thread other than the one that made them: the
// allocator takes every such block back to the arena it came from under
// that arena's lock, where the threads queue on one another. Kept here,
// a block freed on a thread serves that thread's next object, without a
// lock and while still in its cache.
//
//   class TThing {
//   public:
//       static void* operator new(std::size_t aSize) { return TPool::Allocate(aSize); }
//       static void operator delete(void* aBlock, std::size_t aSize) { TPool::Free(aBlock, aSize); }
//   };
//
// An object larger than kSize goes to the allocator. A thread keeps at
// most kKept blocks (the rest go back to the allocator) and gives back all
// it keeps when it ends; an object freed after that goes to the allocator.
// Under the address sanitizer a kept block is poisoned, so that a use
// after free is still reported.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SS_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SS_BLOCK_POOL_ASAN 1
#endif
#endif
#ifdef SS_BLOCK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

template <class TKind, std::size_t kSize, std::size_t kKept>
class TSSBlockPool
{
    static_assert(kSize >= sizeof(void*));

public:
    static void* Allocate(std::size_t aSize)
    {
        if (aSize <= kSize)
            if (TList* list = Live(); list && list->Head)
            {
                TNode* node = list->Head;
                Unpoison(node);
                list->Head = node->Next;
                --list->Count;
                return node;
            }
        return ::operator new(aSize <= kSize ? kSize : aSize);
    }

    static void Free(void* aBlock, std::size_t aSize) noexcept
    {
        if (!aBlock)
            return;
        if (aSize <= kSize)
            if (TList* list = Live(); list && list->Count < kKept)
            {
                auto* node = static_cast<TNode*>(aBlock);
                node->Next = list->Head;
                Poison(node);
                list->Head = node;
                ++list->Count;
                return;
            }
        ::operator delete(aBlock);
    }

    // The blocks the calling thread keeps (tests).
    static std::size_t KeptHere()
    {
        const TList* list = Live();
        return list ? list->Count : 0;
    }

private:
    struct TNode
    {
        TNode* Next;
    };
    // Trivially destructible: still there for objects freed while the
    // thread's other objects are destroyed as it ends.
    struct TList
    {
        TNode* Head = nullptr;
        std::size_t Count = 0;
        bool Ended = false;
    };
    static TList& Slot()
    {
        thread_local TList list;
        return list;
    }
    // Gives the thread's blocks back as it ends.
    struct TKeeper
    {
        ~TKeeper()
        {
            TList& list = Slot();
            list.Ended = true;
            while (TNode* node = list.Head)
            {
                Unpoison(node);
                list.Head = node->Next;
                ::operator delete(node);
            }
            list.Count = 0;
        }
    };
    // The thread's list, nullptr once the thread has given its blocks back.
    static TList* Live()
    {
        TList& list = Slot();
        if (list.Ended)
            return nullptr;
        thread_local TKeeper keeper;
        (void)keeper;
        return &list;
    }
    static void Poison([[maybe_unused]] TNode* aNode)
    {
#ifdef SS_BLOCK_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(aNode, kSize);
#endif
    }
    static void Unpoison([[maybe_unused]] TNode* aNode)
    {
#ifdef SS_BLOCK_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(aNode, kSize);
#endif
    }
};
