// A thread's own script object table: what a worker thread registers is
// found there only, the program's table is untouched by it, and the
// program's table is the thread's again when the worker's table goes.
#include "platform/script/ScriptObjects.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace script;

namespace {

TEST(ThreadObjectTable, AWorkersObjectsLiveInItsOwnTableOnly)
{
    int programObject = 0;
    const ObjectHandle programHandle = ScriptObjects::Register(&programObject, QStringLiteral("TProgram"));
    const int programCount = ScriptObjects::Count();

    struct TSeen
    {
        bool ProgramFound = true;
        ObjectHandle Own = 0;
        bool OwnLookedUp = false;
        int CountInside = -1;
        int CountAfterUnregister = -1;
    };
    // Several workers at once, each registering many objects: their
    // handles may coincide, their tables never mix.
    constexpr int Workers = 6;
    std::vector<TSeen> seen(Workers);
    std::vector<std::vector<int>> objects(Workers, std::vector<int>(500));
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w)
        threads.emplace_back([&, w] {
            TThreadObjectTable table;
            TSeen& s = seen[std::size_t(w)];
            s.ProgramFound = ScriptObjects::Find(&programObject) != 0;
            for (int& o : objects[std::size_t(w)])
                ScriptObjects::Register(&o, QStringLiteral("TWorker"));
            s.Own = ScriptObjects::Find(&objects[std::size_t(w)][7]);
            const ScriptObjectEntry* entry = ScriptObjects::Lookup(s.Own);
            s.OwnLookedUp = entry && entry->Object == &objects[std::size_t(w)][7];
            s.CountInside = ScriptObjects::Count();
            for (int& o : objects[std::size_t(w)])
                ScriptObjects::Unregister(&o);
            s.CountAfterUnregister = ScriptObjects::Count();
        });
    for (std::thread& t : threads)
        t.join();

    for (int w = 0; w < Workers; ++w)
    {
        SCOPED_TRACE(w);
        const TSeen& s = seen[std::size_t(w)];
        EXPECT_FALSE(s.ProgramFound);
        EXPECT_NE(s.Own, 0);
        EXPECT_TRUE(s.OwnLookedUp);
        EXPECT_EQ(s.CountInside, 500);
        EXPECT_EQ(s.CountAfterUnregister, 0);
        // Nothing of the worker reached the program's table.
        EXPECT_EQ(ScriptObjects::Find(&objects[std::size_t(w)][7]), 0);
    }
    EXPECT_EQ(ScriptObjects::Count(), programCount);
    EXPECT_EQ(ScriptObjects::Find(&programObject), programHandle);

    // On the program's own thread a table of its own hides the program's
    // until it goes.
    {
        TThreadObjectTable table;
        EXPECT_EQ(ScriptObjects::Find(&programObject), 0);
        EXPECT_EQ(ScriptObjects::Count(), 0);
    }
    EXPECT_EQ(ScriptObjects::Find(&programObject), programHandle);
    ScriptObjects::Unregister(&programObject);
}

}   // namespace
