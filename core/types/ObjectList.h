#pragma once
// TObjectList<T>: a list that owns its items. Removing or clearing frees
// them; Extract hands one back to the caller. Positions out of range raise
// EListError with the runtime library's text.
#include "core/types/Exception.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <typename T>
class TObjectList
{
public:
    TObjectList() = default;
    virtual ~TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }

    // Takes ownership; returns the new position.
    int Add(T* aItem)
    {
        FItems.emplace_back(aItem);
        return Count() - 1;
    }
    int Add(std::unique_ptr<T> aItem)
    {
        FItems.push_back(std::move(aItem));
        return Count() - 1;
    }
    void Insert(int aIndex, T* aItem)
    {
        if (aIndex < 0 || aIndex > Count())
            RaiseIndex(aIndex);
        FItems.emplace(FItems.begin() + aIndex, aItem);
    }

    T* Items(int aIndex) const
    {
        Check(aIndex);
        return FItems[static_cast<std::size_t>(aIndex)].get();
    }
    T* operator[](int aIndex) const { return Items(aIndex); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int IndexOf(const T* aItem) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[static_cast<std::size_t>(i)].get() == aItem)
                return i;
        return -1;
    }

    // Frees the item at aIndex.
    void Delete(int aIndex)
    {
        Check(aIndex);
        FItems.erase(FItems.begin() + aIndex);
    }
    // Frees aItem when the list holds it; returns its former position or -1.
    int Remove(const T* aItem)
    {
        int i = IndexOf(aItem);
        if (i >= 0)
            Delete(i);
        return i;
    }
    // Takes aItem out of the list without freeing it.
    std::unique_ptr<T> Extract(const T* aItem)
    {
        int i = IndexOf(aItem);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> p = std::move(FItems[static_cast<std::size_t>(i)]);
        FItems.erase(FItems.begin() + i);
        return p;
    }
    // Takes the last item out of the list without freeing it; nullptr when
    // the list is empty.
    std::unique_ptr<T> ExtractLast()
    {
        if (FItems.empty())
            return nullptr;
        std::unique_ptr<T> p = std::move(FItems.back());
        FItems.pop_back();
        return p;
    }
    void Exchange(int a, int b)
    {
        Check(a);
        Check(b);
        std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
    }
    void Move(int aFrom, int aTo)
    {
        Check(aFrom);
        Check(aTo);
        auto p = std::move(FItems[static_cast<std::size_t>(aFrom)]);
        FItems.erase(FItems.begin() + aFrom);
        FItems.insert(FItems.begin() + aTo, std::move(p));
    }
    void Clear() { FItems.clear(); }
    void Reserve(int aCapacity) { FItems.reserve(static_cast<std::size_t>(std::max(0, aCapacity))); }

    // Sorts by a "less than" comparison of two items.
    void Sort(const std::function<bool(const T&, const T&)>& aLess)
    {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return aLess(*a, *b); });
    }

    // Iteration yields T*.
    class const_iterator
    {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Inner i) : FIt(i) {}
        T* operator*() const { return FIt->get(); }
        const_iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return FIt != o.FIt; }
        bool operator==(const const_iterator& o) const { return FIt == o.FIt; }

    private:
        Inner FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.cbegin()); }
    const_iterator end() const { return const_iterator(FItems.cend()); }

protected:
    void Check(int aIndex) const
    {
        if (aIndex < 0 || aIndex >= Count())
            RaiseIndex(aIndex);
    }
    [[noreturn]] static void RaiseIndex(int aIndex)
    {
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    }
    std::vector<std::unique_ptr<T>> FItems;
};
