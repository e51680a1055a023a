// The records of a list held inline in its blocks: addresses that stay put
// while the list grows, the blocks used again after Clear, a destructor run
// for every record, the index error of an object list, reordering that
// leaves the records where they are, and (under AddressSanitizer) a cleared
// record's room poisoned; a list that knows its records found from any of
// them.
#include "engine/accounts/RecordBlocks.h"
#include "core/types/Sanitizers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if PELX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct TRecord
{
    TRecord(int aValue, int* aDestroyed) : Value(aValue), Destroyed(aDestroyed) {}
    ~TRecord() { ++*Destroyed; }
    long long Value;
    int* Destroyed;
    // A member that owns heap memory: its destructor must run.
    std::string Name = std::string(40, 'x');
};

using TRecords = TRecordBlocks<TRecord, 4>;

// aCount records of the values aFirst, aFirst + 1, ... appended to aList.
std::vector<TRecord*> Fill(TRecords& aList, int aCount, int aFirst, int* aDestroyed)
{
    std::vector<TRecord*> made;
    for (int i = 0; i < aCount; ++i)
        made.push_back(aList.Emplace(aFirst + i, aDestroyed));
    return made;
}

}   // namespace

TEST(RecordBlocks, RecordsKeepTheirAddressesWhileTheListGrows)
{
    int destroyed = 0;
    TRecords list;
    const std::vector<TRecord*> made = Fill(list, 50, 0, &destroyed);
    ASSERT_EQ(list.Count(), 50);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(list.Items(i), made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(made[static_cast<std::size_t>(i)]->Value, i);
    }
    EXPECT_EQ(list.First()->Value, 0);
    EXPECT_EQ(list.Last()->Value, 49);
    EXPECT_EQ(list.IndexOf(made[17]), 17);
    long long sum = 0;
    for (const TRecord* record : list)
        sum += record->Value;
    EXPECT_EQ(sum, 49 * 50 / 2);
}

TEST(RecordBlocks, ClearDestroysEveryRecordAndTheNextRunUsesTheSameRoom)
{
    int destroyed = 0;
    TRecords list;
    const std::vector<TRecord*> first = Fill(list, 10, 0, &destroyed);
    list.Clear();
    EXPECT_EQ(destroyed, 10);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(Fill(list, 10, 100, &destroyed), first);
    EXPECT_EQ(list.Items(9)->Value, 109);
    {
        TRecords other;
        other.Emplace(1, &destroyed);
        other.Emplace(2, &destroyed);
    }
    EXPECT_EQ(destroyed, 12);   // the list's end destroys what it holds
}

TEST(RecordBlocks, APositionOutOfRangeRaisesTheListError)
{
    int destroyed = 0;
    TRecords list;
    EXPECT_THROW(list.First(), EListError);
    list.Emplace(1, &destroyed);
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
    EXPECT_THROW(list.Move(0, 1), EListError);
    EXPECT_EQ(list.Count(), 1);
}

TEST(RecordBlocks, ReorderingMovesPositionsNotRecords)
{
    int destroyed = 0;
    TRecords list;
    TRecord* records[5];
    const int values[5] = {30, 10, 20, 10, 0};
    for (int i = 0; i < 5; ++i)
        records[i] = list.Emplace(values[i], &destroyed);

    list.Move(3, 0);
    EXPECT_EQ(list.Items(0), records[3]);
    EXPECT_EQ(list.Items(1), records[0]);
    EXPECT_EQ(list.Items(4), records[4]);

    // Stable: the two records of 10 keep their order (3 before 1 now).
    list.StableSort([](const TRecord& a, const TRecord& b) { return a.Value < b.Value; });
    const TRecord* expected[5] = {records[4], records[3], records[1], records[2], records[0]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.Items(i), expected[i]) << i;
    EXPECT_EQ(records[2]->Value, 20);
}

// Every record of a list that knows its records leads back to that list,
// whichever block holds it (records of several sizes, so that a block's
// alignment and its first record's place differ), and records of two lists
// lead each to their own; after a Clear the new records do again.
template <typename TRec, int BlockRecords>
void ExpectEveryRecordFindsItsList()
{
    using TList = TRecordBlocks<TRec, BlockRecords, true>;
    TList one;
    TList two;
    std::vector<const TRec*> ofOne;
    std::vector<const TRec*> ofTwo;
    for (int run = 0; run < 2; ++run)
    {
        ofOne.clear();
        ofTwo.clear();
        for (int i = 0; i < 5 * BlockRecords + 3; ++i)
        {
            ofOne.push_back(one.Emplace());
            if (i % 2 == 0)
                ofTwo.push_back(two.Emplace());
        }
        for (std::size_t i = 0; i < ofOne.size(); ++i)
            ASSERT_EQ(TList::ListOf(ofOne[i]), &one) << "record " << i << ", run " << run;
        for (std::size_t i = 0; i < ofTwo.size(); ++i)
            ASSERT_EQ(TList::ListOf(ofTwo[i]), &two) << "record " << i << ", run " << run;
        one.Clear();
        two.Clear();
    }
}

struct alignas(64) TLineRecord
{
    unsigned char Bytes[128];
};
struct TOddRecord
{
    long long Values[20];   // 160 bytes, 8-aligned
};
struct TSmallRecord
{
    int Value = 0;
};

TEST(RecordBlocks, AListThatKnowsItsRecordsIsFoundFromEachOfThem)
{
    ExpectEveryRecordFindsItsList<TLineRecord, 15>();
    ExpectEveryRecordFindsItsList<TOddRecord, 64>();
    ExpectEveryRecordFindsItsList<TSmallRecord, 3>();
}

// A list that knows its records hold nothing to free, clearing them
// without their destructors.
struct TPlainRecords : TRecordBlocks<TSmallRecord, 4>
{
    using TRecordBlocks<TSmallRecord, 4>::ClearWithoutDestroying;
};

// Whichever way a list is cleared, part way through a block or at a block's
// end, the records that follow fill its blocks from the first room again,
// each in a room of its own.
TEST(RecordBlocks, AfterEitherClearTheRecordsFillTheBlocksFromTheFirstRoom)
{
    for (bool destroying : {true, false})
        for (int before : {1, 3, 4, 6, 8, 11})
        {
            TPlainRecords list;
            std::vector<TSmallRecord*> rooms;
            for (int i = 0; i < 12; ++i)
                rooms.push_back(list.Emplace());
            list.Clear();
            for (int i = 0; i < before; ++i)
                list.Emplace();
            if (destroying)
                list.Clear();
            else
                list.ClearWithoutDestroying();
            for (int i = 0; i < 14; ++i)
                list.Emplace()->Value = i;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(list.Items(i), rooms[static_cast<std::size_t>(i)])
                    << i << " after " << before << (destroying ? ", cleared" : ", forgotten");
            for (int i = 0; i < 14; ++i)
                EXPECT_EQ(list.Items(i)->Value, i) << i << " after " << before;
        }
}

// A clear readies the first block for the next record: whether the list
// had no block yet, only blocks Reserve made, or records, each record after
// the clear is built afresh (none of the old values shows through) in a
// room of its own, the first in the first block's first room.
TEST(RecordBlocks, RecordsAfterAClearAreBuiltAfreshFromTheFirstBlock)
{
    struct TCase
    {
        int Reserved;   // Reserve before any record
        int Filled;     // records made before the clear
    };
    const TCase cases[] = {{0, 0}, {3, 0}, {9, 0}, {0, 2}, {0, 5}, {3, 4}, {9, 9}};
    for (bool destroying : {true, false})
        for (const TCase& c : cases)
        {
            const auto where = [&] {
                return ::testing::Message() << "reserved " << c.Reserved << ", filled " << c.Filled
                                            << (destroying ? ", cleared" : ", forgotten");
            };
            TPlainRecords list;
            if (c.Reserved > 0)
                list.Reserve(c.Reserved);
            TSmallRecord* firstBefore = nullptr;
            for (int i = 0; i < c.Filled; ++i)
            {
                TSmallRecord* made = list.Emplace();
                made->Value = 100 + i;
                if (i == 0)
                    firstBefore = made;
            }
            if (destroying)
                list.Clear();
            else
                list.ClearWithoutDestroying();
            ASSERT_EQ(list.Count(), 0) << where();
            EXPECT_THROW(list.First(), EListError) << where();

            std::vector<TSmallRecord*> rooms;
            for (int i = 0; i < 10; ++i)
            {
                TSmallRecord* made = list.Emplace();
                ASSERT_EQ(made->Value, 0) << i << ", " << where();
                made->Value = i;
                rooms.push_back(made);
            }
            if (firstBefore)
                EXPECT_EQ(rooms[0], firstBefore) << where();
            for (std::size_t i = 0; i < rooms.size(); ++i)
            {
                EXPECT_EQ(rooms[i], rooms[i - i % 4] + i % 4) << i << ", " << where();
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_NE(rooms[i], rooms[j]) << i << " and " << j << ", " << where();
                EXPECT_EQ(list.Items(static_cast<int>(i))->Value, static_cast<int>(i)) << where();
            }
        }
}

#if PELX_ADDRESS_SANITIZER
TEST(RecordBlocks, ARecordClearedIsPoisonedForAddressSanitizer)
{
    int destroyed = 0;
    TRecords list;
    TRecord* kept = list.Emplace(7, &destroyed);
    EXPECT_FALSE(__asan_address_is_poisoned(&kept->Value));
    list.Clear();
    EXPECT_TRUE(__asan_address_is_poisoned(&kept->Value));
    // The room not yet used is poisoned as well.
    EXPECT_TRUE(__asan_address_is_poisoned(reinterpret_cast<char*>(kept) + sizeof(TRecord)));
    EXPECT_EQ(list.Emplace(8, &destroyed), kept);
    EXPECT_FALSE(__asan_address_is_poisoned(&kept->Value));
}
#endif
