#include "DBTestSupport.h"

#include "database/WordListClass.h"

#include <QPair>

namespace {

using TRows = QList<QPair<int, QString>>;

class WordListsTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        WordListClasses().Clear();
        RegisterClientWordLists();
        ConnectOrFail();
        WordTypesMgr().SetDBAccess(FDB.get());
    }

    void TearDown() override
    {
        WordTypesMgr().SetDBAccess(nullptr);
        WordListClasses().Clear();
    }

    // The table's rows by id, read on another attachment.
    TRows Rows(const QString& aTable, const QString& aPrefix)
    {
        TFBConnection conn(FPath);
        conn.Connect();
        TFBStatement q(conn, nullptr,
                       QStringLiteral("select %1_ID, %1_Name from %2 order by %1_ID").arg(aPrefix, aTable));
        TRows rows;
        for (q.Open(); !q.Eof(); q.Next())
            rows << qMakePair(q.Field(0).AsInteger(), q.Field(1).AsString());
        return rows;
    }

    static TRows Words(const TBaseWords& aList)
    {
        TRows rows;
        for (int i = 0; i < aList.Count(); ++i)
            rows << qMakePair(aList[i]->ID(), aList[i]->Word());
        return rows;
    }
};

TEST_F(WordListsTest, WordIsChangedOnlyByAnotherText)
{
    TPELXWord word(3, "General");
    EXPECT_FALSE(word.Changed());
    word.SetWord("General");
    EXPECT_FALSE(word.Changed());
    word.SetWord("general");
    EXPECT_TRUE(word.Changed());
    EXPECT_EQ(word.Word(), "general");
    EXPECT_EQ(word.ID(), 3);
}

TEST_F(WordListsTest, TheFourListsAndTheirTables)
{
    struct TCase
    {
        const char* Name;
        const char* Description;
        const char* Prefix;
        const char* Table;
    };
    const std::vector<TCase> cases = {{"note types", "Note Types", "NoteType", "NoteTypes"},
                                      {"STATUS TYPE", "Status Type", "StatusType", "StatusTypes"},
                                      {"Keywords", "Keywords", "KeywordType", "KeywordTypes"},
                                      {"contact types", "Contact Types", "ContactType", "ContactTypes"}};
    ASSERT_EQ(WordListClasses().Count(), 4);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(WordListClasses()[int(i)].Description, c.Description);
        const TBaseWordsClass* cls = WordListClasses().ClassByName(c.Name);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<TBaseWords> list = cls->Create(*FDB);
        EXPECT_EQ(list->Description(), c.Description);
        EXPECT_EQ(list->FieldPrefix(), c.Prefix);
        EXPECT_EQ(list->TableName(), c.Table);
        // A new word goes into the list's own table under its generator.
        list->LoadWords();
        list->Add(list->NextAvailableID(), QStringLiteral("Word of %1").arg(c.Table));
        list->SaveWords();
        const TRows rows = Rows(c.Table, c.Prefix);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last().second, QStringLiteral("Word of %1").arg(c.Table));
        EXPECT_EQ(rows.last().first, list->Items(list->Count() - 1)->ID());
        EXPECT_EQ(rows.last().first, FDB->GeneratorValue(QStringLiteral("GEN_%1_ID").arg(c.Prefix), 0));
    }
    EXPECT_EQ(WordListClasses().ClassByName("Note Type"), nullptr);
}

TEST_F(WordListsTest, ListsLoadInTableOrder)
{
    TNoteTypes notes(*FDB);
    notes.Add(99, "stale");
    notes.LoadWords();
    EXPECT_EQ(Words(notes), Rows("NoteTypes", "NoteType"));
    ASSERT_EQ(notes.Count(), 3);
    EXPECT_EQ(notes[0]->Word(), "General");
    EXPECT_FALSE(notes[0]->Changed());
    TKeywordTypes keywords(*FDB);
    keywords.LoadWords();
    EXPECT_EQ(keywords.Count(), 0);
}

TEST_F(WordListsTest, ManagerSharesOneLoadedListPerName)
{
    TBaseWords* first = WordTypesMgr().GetWordList("Status Type");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count(), 2);
    // Read once: a row added afterwards is not seen by the shared list.
    Exec("insert into StatusTypes (StatusType_Name) values ('Prospect')");
    EXPECT_EQ(WordTypesMgr().GetWordList("status type"), first);
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(WordTypesMgr().ListByName("STATUS TYPE"), first);
    EXPECT_EQ(WordTypesMgr().Count(), 1);

    EXPECT_EQ(WordTypesMgr().GetWordList("Colours"), nullptr);
    EXPECT_EQ(WordTypesMgr().ListByName("Colours"), nullptr);
    EXPECT_EQ(WordTypesMgr().Count(), 1);

    // Another database: the lists of the previous one go.
    WordTypesMgr().SetDBAccess(nullptr);
    EXPECT_EQ(WordTypesMgr().Count(), 0);
    EXPECT_THROW(WordTypesMgr().GetWordList("Status Type"), EInvalidOperation);
    EXPECT_EQ(WordTypesMgr().GetWordList("Colours"), nullptr);
}

TEST_F(WordListsTest, ListThatCannotBeReadIsNotKept)
{
    Exec("drop table KeywordTypes");
    EXPECT_THROW(WordTypesMgr().GetWordList("Keywords"), EFBError);
    EXPECT_EQ(WordTypesMgr().ListByName("Keywords"), nullptr);
}

TEST_F(WordListsTest, SavingWritesExactlyTheEdits)
{
    // The editing page's way: a copy of the shared list, saved, then the
    // shared list reloaded.
    TBaseWords* shared = WordTypesMgr().GetWordList("Note Types");
    ASSERT_NE(shared, nullptr);
    const TRows before = Rows("NoteTypes", "NoteType");
    ASSERT_EQ(before.size(), 3);

    TNoteTypes copy(*FDB);
    copy.Assign(*shared);
    EXPECT_EQ(Words(copy), Words(*shared));
    copy[1]->SetWord("Private");   // "Personal" renamed
    copy.Delete(2);                 // "Transaction" removed
    const int provisional = copy.NextAvailableID();
    EXPECT_EQ(provisional, 0);
    copy.Add(provisional, "Meeting");
    copy.SaveWords();

    const TRows after = Rows("NoteTypes", "NoteType");
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], before[0]);                               // unchanged, same id
    EXPECT_EQ(after[1], qMakePair(before[1].first, QString("Private")));   // updated in place
    EXPECT_EQ(after[2].second, "Meeting");                        // inserted under a new id
    EXPECT_GT(after[2].first, before[2].first);
    EXPECT_EQ(copy[2]->ID(), after[2].first);
    EXPECT_FALSE(copy[1]->Changed());

    // The shared list shows the edits once reloaded.
    EXPECT_EQ(shared->Count(), 3);
    EXPECT_EQ(shared->Items(1)->Word(), "Personal");
    shared->LoadWords();
    EXPECT_EQ(Words(*shared), after);
}

TEST_F(WordListsTest, NewWordsGetDistinctIds)
{
    TContactTypes contacts(*FDB);
    contacts.LoadWords();
    const int first = contacts.NextAvailableID();
    const int second = contacts.NextAvailableID();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -1);
    contacts.Add(first, "Phone");
    contacts.Add(second, "Email");
    contacts.SaveWords();
    EXPECT_GT(contacts[0]->ID(), 0);
    EXPECT_GT(contacts[1]->ID(), 0);
    EXPECT_NE(contacts[0]->ID(), contacts[1]->ID());
    EXPECT_EQ(Rows("ContactTypes", "ContactType"), Words(contacts));
    // Saving again changes nothing.
    contacts.SaveWords();
    EXPECT_EQ(Rows("ContactTypes", "ContactType"), Words(contacts));
}

TEST_F(WordListsTest, AFailedSaveLosesNoEdit)
{
    TNoteTypes notes(*FDB);
    notes.LoadWords();
    const TRows before = Rows("NoteTypes", "NoteType");
    notes[0]->SetWord("Appointments");
    notes.Delete(2);
    // Longer than the name column holds.
    notes.Add(notes.NextAvailableID(), QString(80, QLatin1Char('x')));
    EXPECT_THROW(notes.SaveWords(), EFBError);
    // Nothing of it reached the table, and the edit is still pending.
    EXPECT_EQ(Rows("NoteTypes", "NoteType"), before);
    EXPECT_TRUE(notes[0]->Changed());

    notes[2]->SetWord("Reviews");
    notes.SaveWords();
    const TRows after = Rows("NoteTypes", "NoteType");
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], qMakePair(before[0].first, QString("Appointments")));
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2].second, "Reviews");
}

TEST_F(WordListsTest, AssignCopiesIdsAndTexts)
{
    TStatusTypes source(*FDB);
    source.Add(7, "Active");
    source.Add(9, "Closed")->SetWord("Closed Out");
    TStatusTypes copy(*FDB);
    copy.Add(1, "old");
    copy.Assign(source);
    EXPECT_EQ(Words(copy), Words(source));
    EXPECT_FALSE(copy[1]->Changed());
    EXPECT_TRUE(source[1]->Changed());
    EXPECT_TRUE(copy.IDExists(9));
    EXPECT_FALSE(copy.IDExists(1));
}

TEST_F(WordListsTest, WordItemsAreTheWordsAndIdsInListOrder)
{
    TKeywordTypes list(*FDB);
    list.Add(12, "Annual Review");
    list.Add(3, "Retired");
    list.Add(list.NextAvailableID(), "Prospect");
    using TItems = QList<QPair<QString, int>>;
    EXPECT_EQ(WordItems(&list), TItems({{"Annual Review", 12}, {"Retired", 3}, {"Prospect", 0}}));
    EXPECT_TRUE(WordItems(nullptr).isEmpty());
    list.Clear();
    EXPECT_TRUE(WordItems(&list).isEmpty());
}

}  // namespace
