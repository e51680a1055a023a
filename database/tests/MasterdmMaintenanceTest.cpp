// TdmMaster: deleting client files, Social Security numbers, anonymising,
// the encryption flag, the schema version and the usage log.
#include "MasterdmTestSupport.h"

namespace {

class MasterdmMaintenanceTest : public MasterdmTest
{
protected:
    int Clients() { return Count("select count(*) from ClientInfo"); }
};

}   // namespace

TEST_F(MasterdmMaintenanceTest, DeleteClientsAsksOnceThenDeletesWithProgress)
{
    const int a = InsertClient("Ann", "Lee");
    const int b = InsertClient("Bob", "Ray");
    const int c = InsertClient("Cy", "Do");
    InsertPerson(b, csClient);
    FDM->DeleteClients(IdList({}));
    EXPECT_TRUE(FUi.Questions.empty());

    FUi.Answers = {mrNo};
    FDM->DeleteClients(IdList({b, c}));
    EXPECT_EQ(Clients(), 3);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text,
              "Do you want to delete 2 client files: \"Ray, Bob\", \"Do, Cy\"? Warning: Process is not reversible.");
    EXPECT_EQ(FUi.Questions[0].Kind, mtWarning);
    EXPECT_EQ(FUi.Questions[0].Buttons, mbYesNo);
    EXPECT_EQ(FUi.Questions[0].YesCaption, "&Delete");
    EXPECT_EQ(FUi.Questions[0].Caption, "Delete Clients");
    EXPECT_EQ(FUi.Questions[0].DefaultButton, mbNo);   // Enter keeps them

    // Unanswered (Enter on the default button) keeps every client.
    FUi.Answers = {};
    FDM->DeleteClients(IdList({b}));
    EXPECT_EQ(Clients(), 3);
    FUi.Questions.clear();

    FUi.Answers = {mrYes};
    FDM->DeleteClients(IdList({c, b}));
    EXPECT_EQ(Clients(), 1);
    EXPECT_EQ(Count(QString("select count(*) from PersonInfo where Client_Id = %1").arg(b)), 0);   // cascaded
    EXPECT_EQ(Value("select Client_Id from ClientInfo").toInt(), a);
    EXPECT_EQ(FUi.Progress.front().Text, "Deleting Clients");
    EXPECT_EQ(FUi.Statuses(),
              QStringList({"Deleting Client 1 of 2", "Deleting Client 1 of 2", "Deleting Client 2 of 2"}));
    EXPECT_EQ(FUi.Progress.back().Kind, "close");
    EXPECT_TRUE(FUi.Errors.isEmpty());
}

// The question names the clients it removes while they are few; a long
// list is counted instead.
TEST_F(MasterdmMaintenanceTest, DeleteClientsQuestionNamesTheClients)
{
    std::vector<int> ids;
    for (const char* last : {"Lee", "Ray", "Do", "Kim", "Orr", "Ng"})
        ids.push_back(InsertClient("Ann", last));
    struct
    {
        std::vector<int> IDs;
        const char* Text;
    } cases[] = {
        {{ids[0]}, "Do you want to delete the client file \"Lee, Ann\"? Warning: Process is not reversible."},
        {{ids[2], ids[1]},
         "Do you want to delete 2 client files: \"Do, Ann\", \"Ray, Ann\"? Warning: Process is not reversible."},
        {ids, "Do you want to delete 6 client file(s)? Warning: Process is not reversible."},
        // A client no longer there leaves the count to speak.
        {{ids[0], 999999}, "Do you want to delete 2 client file(s)? Warning: Process is not reversible."},
    };
    for (const auto& c : cases)
    {
        FUi.Questions.clear();
        FUi.Answers = {mrNo};
        TIntegerList list;
        for (int id : c.IDs)
            list.Add(id);
        FDM->DeleteClients(list);
        ASSERT_EQ(FUi.Questions.size(), 1u);
        EXPECT_EQ(FUi.Questions[0].Text, c.Text);
    }
    EXPECT_EQ(Clients(), 6);
}

TEST_F(MasterdmMaintenanceTest, DeleteClientsQuestionGroupsThousands)
{
    TIntegerList ids;
    for (int i = 1; i <= 1234; ++i)
        ids.Add(1000000 + i);
    FUi.Answers = {mrNo};
    FDM->DeleteClients(ids);
    EXPECT_EQ(FUi.Questions.at(0).Text,
              "Do you want to delete 1,234 client file(s)? Warning: Process is not reversible.");
}

TEST_F(MasterdmMaintenanceTest, DeleteClientsFailureIsReportedAndNothingIsDeleted)
{
    const int a = InsertClient("Ann", "Lee");
    const int b = InsertClient("Bob", "Ray");
    // A row that refuses to go: the whole deletion is rolled back.
    Exec("create exception E_KEEP 'kept'");
    Exec(QString("create trigger T_KEEP for ClientInfo before delete as begin if (old.Client_Id = %1) then exception "
                 "E_KEEP; end")
             .arg(b));
    FUi.Answers = {mrYes};
    FDM->DeleteClients(IdList({a, b}));
    EXPECT_EQ(Clients(), 2);
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(
        FUi.Errors[0].startsWith("Client files not deleted|An exception occurred deleting the client file(s): "))
        << FUi.Errors[0].toStdString();
    EXPECT_TRUE(FUi.Errors[0].endsWith("\r\rClient files not deleted.")) << FUi.Errors[0].toStdString();
    EXPECT_FALSE(FUi.Errors[0].contains("EFBError")) << FUi.Errors[0].toStdString();
    EXPECT_EQ(FUi.Progress.back().Kind, "close");
}

TEST_F(MasterdmMaintenanceTest, DeleteClientRefusesTheOpenAndTheLastFile)
{
    const int a = InsertClient("Ann", "Lee", "Bob");
    FDM->LoadFile(a);
    FDM->DeleteClient(a);
    EXPECT_EQ(FUi.Messages, QStringList({"Can not delete the active file."}));
    FDM->DeleteClient(a + 1);
    EXPECT_EQ(FUi.Messages.last(), "Unable to delete record. Database must contain at least one client.");
    EXPECT_TRUE(FUi.Questions.empty());

    const int b = InsertClient("Cy", "Do", "Di");
    const int c = InsertClient("Ed", "Fo", " ");
    EXPECT_THROW(FDM->DeleteClient(987654), EPELXException);
    try
    {
        FDM->DeleteClient(987654);
    }
    catch (const EPELXException& e)
    {
        EXPECT_EQ(e.Message(), "Unable to locate client file id 987654");
    }
    FUi.Answers = {mrNo, mrYes};
    FDM->DeleteClient(b);
    EXPECT_EQ(FUi.Questions.back().Text, "Do you want to delete \r\"Do, Cy, Di\"?");
    EXPECT_EQ(FUi.Questions.back().Kind, mtInformation);
    EXPECT_EQ(Clients(), 3);
    FDM->DeleteClient(c);
    EXPECT_EQ(FUi.Questions.back().Text, "Do you want to delete \r\"Fo, Ed\"?");
    EXPECT_EQ(Clients(), 2);
}

TEST_F(MasterdmMaintenanceTest, SocialSecurityNumbers)
{
    EXPECT_EQ(FDM->SSNExists(""), -1);
    Exec("insert into ClientInfo (Client_Id, SSN, Spouse_SSN) values (12, '', '222-22-2222')");
    Exec("insert into ClientInfo (Client_Id, SSN, Spouse_SSN) values (13, '', null)");
    EXPECT_EQ(FDM->SSNExists("222-22-2222"), 12);
    EXPECT_EQ(FDM->SSNExists("333-33-3333"), 0);
    EXPECT_TRUE(FDM->HasSSNumbers());
    Exec("update ClientInfo set Spouse_SSN = '' where Client_Id = 12");
    EXPECT_FALSE(FDM->HasSSNumbers());   // only empty strings stored
    Exec("update ClientInfo set SSN = '111-11-1111' where Client_Id = 13");
    EXPECT_TRUE(FDM->HasSSNumbers());
    EXPECT_EQ(FDM->SSNExists("111-11-1111"), 13);
    FDM->EraseSSNs();
    EXPECT_FALSE(FDM->HasSSNumbers());
    EXPECT_EQ(Count("select count(*) from ClientInfo where SSN is null and Spouse_SSN is null"), 2);
    EXPECT_GT(FUi.BusyCalls, 0);
    EXPECT_EQ(FUi.BusyDepth, 0);
}

TEST_F(MasterdmMaintenanceTest, ClearPersonalDataReplacesNamesAndEmptiesContactData)
{
    Exec(
        "insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, Spouse_LastName, SSN, Spouse_SSN, Address, "
        "City, State, Zip, Fax, HomePhone, WorkPhone, MobilePhone) values (1, 'Ann', 'Lee', 'Bob', 'Kim', '1', '2', 'a', "
        "'c', 'OR', '9', 'f', 'h', 'w', 'm')");
    Exec("insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, Spouse_LastName) values (2, 'Cy', 'Do', "
         "'Di', null)");
    Exec("insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, Spouse_LastName) values (3, 'Ed', 'Fo', "
         "null, null)");
    InsertPerson(1, csClient, "Email, CellPhone, WorkPhone, WorkPhoneExt, Country_Of_Res, Citizenship, DOB",
                 "'e@x', 'c', 'w', 'x', 'US', 'US', '1-JAN-1960'");
    int next = 0;
    FDM->RandomIndex = [&](int aCount) {
        EXPECT_TRUE(aCount == 201 || aCount == 200) << aCount;
        return next++ % aCount;
    };
    FDM->ClearPersonalData();

    const auto row = [&](int aID, const char* aColumn) {
        return Value(QString("select %1 from ClientInfo where Client_Id = %2").arg(aColumn).arg(aID));
    };
    for (const char* c : {"SSN", "Spouse_SSN", "Address", "City", "State", "Zip", "Fax", "HomePhone", "WorkPhone"})
        EXPECT_EQ(row(1, c).toString(), "") << c;
    EXPECT_TRUE(TdmMaster::FirstNames().contains(row(1, "FirstName").toString()));
    EXPECT_TRUE(TdmMaster::LastNames().contains(row(1, "LastName").toString()));
    EXPECT_TRUE(TdmMaster::FirstNames().contains(row(1, "SpouseName").toString()));
    EXPECT_TRUE(TdmMaster::LastNames().contains(row(1, "Spouse_LastName").toString()));
    EXPECT_NE(row(1, "FirstName").toString(), "Ann");
    EXPECT_TRUE(TdmMaster::FirstNames().contains(row(2, "SpouseName").toString()));
    EXPECT_EQ(row(2, "Spouse_LastName").toString(), "");
    EXPECT_EQ(row(3, "SpouseName").toString(), "");
    EXPECT_EQ(row(3, "Spouse_LastName").toString(), "");
    EXPECT_EQ(row(1, "MobilePhone").toString(), "m");   // not among the cleared columns
    for (const char* c : {"Email", "CellPhone", "WorkPhone", "WorkPhoneExt", "Country_Of_Res", "Citizenship"})
        EXPECT_EQ(Value(QString("select %1 from PersonInfo where Client_Id = 1").arg(c)).toString(), "") << c;
    EXPECT_GT(Value("select DOB from PersonInfo where Client_Id = 1").toDouble(), 0.0);

    EXPECT_EQ(TdmMaster::FirstNames().size(), 201);
    EXPECT_EQ(TdmMaster::LastNames().size(), 200);
    EXPECT_EQ(TdmMaster::FirstNames().first(), "Mary");
    EXPECT_EQ(TdmMaster::FirstNames().last(), "Kayla");
    EXPECT_EQ(TdmMaster::LastNames().first(), "Smith");
    EXPECT_EQ(TdmMaster::LastNames().last(), "Hawkins");
}

TEST_F(MasterdmMaintenanceTest, EncryptionFlagAndSchemaVersion)
{
    EXPECT_FALSE(FDM->CheckDBEncrypted());
    EXPECT_EQ(FDM->DBVersion(), 1234);
    Exec("insert into ClientInfo (Client_Id, Encrypted) values (1, 'F')");
    InsertPerson(1, csClient, "Encrypted", "'T'");
    EXPECT_TRUE(FDM->CheckDBEncrypted());
    Exec("update PersonInfo set Encrypted = 'F'");
    EXPECT_FALSE(FDM->CheckDBEncrypted());
    Exec("update ClientInfo set Encrypted = 'T'");
    EXPECT_TRUE(FDM->CheckDBEncrypted());
    Exec("delete from VersionInfo");
    EXPECT_EQ(FDM->DBVersion(), 0);
}

TEST_F(MasterdmMaintenanceTest, ProgramEventsAreLogged)
{
    FDM->LogProgramEvent(0, 17, 0, "");
    FDM->LogProgramEvent(3, 4, 5, "opened");
    EXPECT_EQ(Count("select count(*) from CalculatorUseLog"), 2);
    EXPECT_TRUE(Value("select Details from CalculatorUseLog where Calcualtor_Id = 17").isNull());
    EXPECT_GT(Value("select Event_DateTime from CalculatorUseLog where Calcualtor_Id = 17").toDouble(),
              EncodeDate(2020, 1, 1));
    EXPECT_GT(Value("select CalculatorUse_ID from CalculatorUseLog where Calcualtor_Id = 17").toInt(), 0);
    EXPECT_EQ(Value("select EventType_Id from CalculatorUseLog where Calcualtor_Id = 4").toInt(), 3);
    EXPECT_EQ(Value("select Client_Id from CalculatorUseLog where Calcualtor_Id = 4").toInt(), 5);
    EXPECT_EQ(Value("select Details from CalculatorUseLog where Calcualtor_Id = 4").toString(), "opened");
}
