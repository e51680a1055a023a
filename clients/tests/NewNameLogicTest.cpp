#include "DialogsTestSupport.h"
#include "NewNameTestSupport.h"

#include "clients/NewNameLogic.h"
#include "clients/dmNewClient.h"
#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/EmployerSetup.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/NameLength.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TNewNameData ValidClient()
{
    TNewNameData data;
    data.Client.FirstName = QStringLiteral("Ann");
    data.Client.LastName = QStringLiteral("Smith");
    data.Client.DOB = D(1970, 5, 10);
    return data;
}

// --- the decisions without a database -------------------------------------

TEST(NewNameLogic, ValidationShowsTheFirstFailingRuleAndMarksEveryFailure)
{
    struct Case
    {
        const char* Name;
        std::function<void(TNewNameData&)> Edit;
        QString Message;
        QStringList Items;
    };
    const QStringList none;
    const std::vector<Case> cases = {
        {"new dialog",
         [](TNewNameData& d) { d = TNewNameData(); },
         "Client's First Name must be entered.",
         {NewNameItem::ClientFirstName, NewNameItem::ClientLastName, NewNameItem::ClientDOB}},
        {"first name typed",
         [](TNewNameData& d) {
             d = TNewNameData();
             d.Client.FirstName = "Ann";
         },
         "Client's Last Name must be entered.",
         {NewNameItem::ClientLastName, NewNameItem::ClientDOB}},
        {"names typed, no DOB",
         [](TNewNameData& d) { d.Client.DOB = NoDate; },
         "A valid client's date of birth (DOB) must be entered.",
         {NewNameItem::ClientDOB}},
        {"DOB 1 January 2007 valid", [](TNewNameData& d) { d.Client.DOB = D(2007, 1, 1); }, "", none},
        {"DOB 2 January 2007 invalid",
         [](TNewNameData& d) { d.Client.DOB = D(2007, 1, 2); },
         "A valid client's date of birth (DOB) must be entered.",
         {NewNameItem::ClientDOB}},
        {"DOB 1 January 1920 valid", [](TNewNameData& d) { d.Client.DOB = D(1920, 1, 1); }, "", none},
        {"DOB 31 December 1919 invalid",
         [](TNewNameData& d) { d.Client.DOB = D(1919, 12, 31); },
         "A valid client's date of birth (DOB) must be entered.",
         {NewNameItem::ClientDOB}},
        {"employment before DOB + 180 months",
         [](TNewNameData& d) { d.Client.DOE = D(1985, 5, 9); },
         "The employment date for the client is invalid.",
         {NewNameItem::ClientDOE}},
        {"employment at DOB + 180 months", [](TNewNameData& d) { d.Client.DOE = D(1985, 5, 10); }, "", none},
        {"employment after DOB + 1080 months",
         [](TNewNameData& d) { d.Client.DOE = D(2060, 5, 11); },
         "The employment date for the client is invalid.",
         {NewNameItem::ClientDOE}},
        {"spouse without names or DOB",
         [](TNewNameData& d) { d.HasSpouse = true; },
         "Spouse's First Name must be entered.",
         {NewNameItem::SpouseFirstName, NewNameItem::SpouseLastName, NewNameItem::SpouseDOB}},
        {"spouse DOB empty",
         [](TNewNameData& d) {
             d.HasSpouse = true;
             d.Spouse.FirstName = "Bob";
             d.Spouse.LastName = "Smith";
         },
         "The Spouse's date of birth (DOB) must be entered.",
         {NewNameItem::SpouseDOB}},
        {"spouse employment out of range",
         [](TNewNameData& d) {
             d.HasSpouse = true;
             d.Spouse.FirstName = "Bob";
             d.Spouse.LastName = "Smith";
             d.Spouse.DOB = D(1968, 1, 1);
             d.Spouse.DOE = D(1970, 1, 1);
         },
         "The employment date for the spouse is invalid",
         {NewNameItem::SpouseDOE}},
        {"unchecked spouse is not checked", [](TNewNameData& d) { d.Spouse = TNewNamePerson(); }, "", none},
        {"client rules come before spouse rules",
         [](TNewNameData& d) {
             d.Client.LastName.clear();
             d.HasSpouse = true;
         },
         "Client's Last Name must be entered.",
         {NewNameItem::ClientLastName, NewNameItem::SpouseFirstName, NewNameItem::SpouseLastName,
          NewNameItem::SpouseDOB}},
    };
    for (const Case& c : cases)
    {
        TNewNameData data = ValidClient();
        c.Edit(data);
        const TNewNameValidation v = ValidateNewName(data, 0, [](const QString&) { return 0; });
        EXPECT_EQ(v.Message, c.Message) << c.Name;
        EXPECT_EQ(v.ErrorItems, c.Items) << c.Name;
    }
}

TEST(NewNameLogic, SSNInUseOnlyWhenAnotherClientHasIt)
{
    // Client 7 holds 111 - 11 - 1111 (as its own or its spouse's number).
    const TSSNExists owners = [](const QString& aSSN) { return aSSN == "111 - 11 - 1111" ? 7 : 0; };
    struct Case
    {
        QString ClientSSN, SpouseSSN;
        int EditedClient;
        QString Message;
    };
    const std::vector<Case> cases = {
        {"111 - 11 - 1111", "", 0, "Client's Social Security Number already in use."},
        {"111 - 11 - 1111", "", 7, ""},   // the client's own number on modify
        {"222 - 22 - 2222", "", 0, ""},
        {"   -    -     ", "", 0, ""},   // the mask alone is no number
        {"", "111 - 11 - 1111", 0, "Spouse's Social Security Number already in use."},
        {"", "111 - 11 - 1111", 7, ""},
        // The client's and the spouse's number of the dialog are not compared.
        {"222 - 22 - 2222", "222 - 22 - 2222", 0, ""},
    };
    for (const Case& c : cases)
    {
        TNewNameData data = ValidClient();
        data.HasSpouse = true;
        data.Spouse.FirstName = "Bob";
        data.Spouse.LastName = "Smith";
        data.Spouse.DOB = D(1969, 1, 1);
        data.Client.SSN = c.ClientSSN;
        data.Spouse.SSN = c.SpouseSSN;
        EXPECT_EQ(ValidateNewName(data, c.EditedClient, owners).Message, c.Message)
            << c.ClientSSN.toStdString() << "/" << c.SpouseSSN.toStdString();
    }
}

TEST(NewNameLogic, EmploymentDateFollowsTheDOB)
{
    struct Case
    {
        TDateTime DOB, DOE;
        bool Enabled, HasRange;
        TDateTime NewDOE;
    };
    const TDateTime dob = D(1970, 5, 10);
    const std::vector<Case> cases = {
        {NoDate, D(1950, 1, 1), true, false, D(1950, 1, 1)},           // no DOB: nothing changes
        {D(1900, 1, 1), D(1950, 1, 1), false, false, D(1950, 1, 1)},   // DOB out of range: disabled
        {dob, D(1980, 1, 1), true, true, D(1985, 5, 10)},              // raised to DOB + 180 months
        {dob, D(2070, 1, 1), true, true, D(2060, 5, 10)},              // lowered to DOB + 1080 months
        {dob, D(2000, 2, 3), true, true, D(2000, 2, 3)},
        {dob, NoDate, true, true, NoDate},   // an empty one stays empty
        {D(2000, 2, 29), NoDate, true, true, NoDate},
    };
    for (const Case& c : cases)
    {
        const TEmploymentDateState s = UpdateEmploymentDate(c.DOB, c.DOE);
        EXPECT_EQ(s.Enabled, c.Enabled) << c.DOB;
        EXPECT_EQ(s.HasRange, c.HasRange) << c.DOB;
        EXPECT_EQ(s.DOE, c.NewDOE) << c.DOB;
    }
    // A 29 February birthday: the range ends keep the day where the month has it.
    const TDateRange leap = EmploymentDateRange(D(2000, 2, 29));
    EXPECT_EQ(leap.Min, D(2015, 2, 28));
    EXPECT_EQ(leap.Max, D(2090, 2, 28));
}

TEST(NewNameLogic, QuickFillKeysAreCtrlQAndCtrlSpaceOnly)
{
    struct Case
    {
        int Key;
        Qt::KeyboardModifiers Mods;
        bool Fills;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Q, Qt::ControlModifier, true},
        {Qt::Key_Space, Qt::ControlModifier, true},
        {Qt::Key_Q, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_Q, Qt::NoModifier, false},
        {Qt::Key_Space, Qt::NoModifier, false},
        {Qt::Key_W, Qt::ControlModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsQuickFillKey(c.Key, c.Mods), c.Fills) << c.Key << " " << int(c.Mods);

    TNewNameData data;
    QuickFill(data, "VA", "Pat Agent");
    EXPECT_EQ(data.State, "VA");
    EXPECT_EQ(data.Representative, "Pat Agent");
    EXPECT_EQ(data.Client.Citizenship, "U.S. Citizen");
    EXPECT_EQ(data.Spouse.Citizenship, "U.S. Citizen");
    EXPECT_EQ(data.Client.CountryOfRes, "United States");
    EXPECT_EQ(data.Spouse.CountryOfRes, "United States");
}

TEST(NewNameLogic, TrimmingAndQuestions)
{
    EXPECT_EQ(ReadTrimmed(QStringLiteral(" \t Ann\x01 \r\n")), "Ann");
    EXPECT_EQ(ReadTrimmed(QStringLiteral("Mary Ann")), "Mary Ann");
    EXPECT_EQ(ReadTrimmed(QStringLiteral(" \x02 ")), "");
    EXPECT_EQ(NewNameCancelQuestion(catEdit),
              "The new client data has changed. Do you want to cancel modifying the client?");
    EXPECT_EQ(NewNameCancelQuestion(catNew),
              "The new client data has changed. Do you want to cancel creating a new client?");
}

// --- defaults, loading and saving on the database ----------------------------

class NewNameSaveTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        RegisterNewNameSettings(*FDB, FDM);
        FDefaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default"));
        FEmployer = GetConfigAs<TEmployerSetup>(QStringLiteral("Employer"));
        ASSERT_NE(FDefaults, nullptr);
        ASSERT_NE(FEmployer, nullptr);
        FEmployer->SetUseDefaultER(false);
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name) values (501, 'North School')");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name) values (502, 'South School')");
    }

    TNewNameData NewData()
    {
        TNewNameData data;
        AssignNewNameDefaults(data, *FDefaults, *FEmployer);
        data.Client.FirstName = "Ann";
        data.Client.LastName = "Smith";
        data.Client.DOB = D(1970, 5, 10);
        return data;
    }

    int Save(const TNewNameData& aData, const TNewNameOptions& aOptions, int aClientID = 0)
    {
        TdmNewClient dm(*FDB);
        const int id = SaveNewNameData(*FDB, dm, aData, aOptions, aClientID, 3, EncodeDate(2026, 1, 2));
        EXPECT_EQ(dm.Tx(), nullptr);
        return id;
    }

    TNewNameData Load(int aClientID, bool aShowSSN = true)
    {
        TNewNameData data;
        TdmNewClient dm(*FDB);
        LoadNewNameData(*FDB, dm, aClientID, aShowSSN, *FDefaults, *FEmployer, NoDate, NoDate, data);
        return data;
    }

    TDefaultSetup* FDefaults = nullptr;
    TEmployerSetup* FEmployer = nullptr;
};

TEST_F(NewNameSaveTest, NewClientWithSpouseWritesAllRowsAndReadsBack)
{
    TNewNameData data = NewData();
    data.Client.SSN = "123 - 45 - 6789";
    data.Client.Email = "ann@example.com";
    data.Client.PaycheckValue = 1234.5;
    data.Client.PayPerYear = 24;
    data.Client.Gender = geFemale;
    data.Client.EmployerID = 501;
    data.Client.DOE = D(1995, 3, 1);
    data.Address = "1 Main St";
    data.Representative = "Rep";
    data.HasSpouse = true;
    data.Spouse.FirstName = "Bob";
    data.Spouse.LastName = "Smith";
    data.Spouse.SSN = "987 - 65 - 4321";
    data.Spouse.DOB = D(1968, 2, 3);
    data.Spouse.Gender = geMale;
    data.Spouse.EmployerID = NoneEmployerID;
    const TNewNameOptions options{catNew, true, true, true, 26};
    const int id = Save(data, options);
    ASSERT_GT(id, 0);

    EXPECT_EQ(Rows(QString("select Agent_Id, Encrypted, SSN, Spouse_SSN, SpouseName, Representative from ClientInfo "
                           "where Client_Id=%1")
                       .arg(id)),
              QStringList{"3|F|123 - 45 - 6789|987 - 65 - 4321|Bob|Rep"});
    EXPECT_EQ(Count(QString("select count(*) from PersonInfo where Client_Id=%1").arg(id)), 2);
    EXPECT_EQ(Rows(QString("select py.Employer_Id from PaycheckInfo py join PersonInfo pi on pi.Person_Id=py.Person_Id "
                           "where pi.Client_Id=%1 order by pi.Person_Type_Id")
                       .arg(id)),
              (QStringList{"501", "<null>"}));

    const TNewNameData back = Load(id);
    EXPECT_EQ(back.Client.FirstName, "Ann");
    EXPECT_EQ(back.Client.SSN, "123 - 45 - 6789");
    EXPECT_EQ(back.Client.DOB, D(1970, 5, 10));
    EXPECT_EQ(back.Client.Email, "ann@example.com");
    EXPECT_DOUBLE_EQ(back.Client.PaycheckValue, 1234.5);
    EXPECT_EQ(back.Client.PayPerYear, 24);
    EXPECT_EQ(back.Client.Gender, geFemale);
    EXPECT_EQ(back.Client.EmployerID, 501);
    EXPECT_TRUE(back.HasSpouse);
    EXPECT_EQ(back.Spouse.FirstName, "Bob");
    EXPECT_EQ(back.Spouse.SSN, "987 - 65 - 4321");
    EXPECT_EQ(back.Spouse.DOB, D(1968, 2, 3));
    EXPECT_EQ(back.ClientSpouseDOB, D(1968, 2, 3));
    EXPECT_EQ(back.Spouse.EmployerID, NoneEmployerID);
    EXPECT_EQ(back.Address, "1 Main St");
}

TEST_F(NewNameSaveTest, SimpleModeRenameKeepsStoredDetailFields)
{
    TNewNameData data = NewData();
    data.Client.Email = "ann@example.com";
    data.Client.Salutation = "Dr.";
    data.Client.CellPhone = "555-1";
    data.Client.PaycheckValue = 900;
    data.Client.PayPerYear = 52;
    data.Client.Gender = geFemale;
    data.Address = "1 Main St";
    data.HomePhone = "555-2";
    data.MaritalStatus = msSingle;
    const int id = Save(data, {catNew, true, false, true, 26});

    TNewNameData renamed = Load(id);
    renamed.Client.LastName = "Jones";
    // What a simple-mode dialog would hold in its hidden editors.
    renamed.Client.Email.clear();
    renamed.Client.PaycheckValue = 0;
    renamed.Address.clear();
    renamed.HomePhone.clear();
    renamed.Client.Gender = geMale;
    Save(renamed, {catEdit, false, false, true, 26}, id);

    EXPECT_EQ(
        Rows(QString("select Lastname, Address, HomePhone, Marital_Status from ClientInfo where Client_Id=%1").arg(id)),
        QStringList{"Jones|1 Main St|555-2|1"});
    EXPECT_EQ(Rows(QString("select Email, Salutation, CellPhone, PaycheckValue, PayPerYear, Gender_Id from PersonInfo "
                           "where Client_Id=%1 and Person_Type_Id=0")
                       .arg(id)),
              QStringList{"ann@example.com|Dr.|555-1|900|52|0"});
}

TEST_F(NewNameSaveTest, StoredOddCodesLoadAsMarriedAndFemale)
{
    const int id = InsertClient("Odd", "Codes");
    Exec(QString("update ClientInfo set Marital_Status=5 where Client_Id=%1").arg(id));
    InsertPerson(id, csClient, "DOB, Gender_Id", "'1960-01-01', 2");
    const TNewNameData data = Load(id);
    EXPECT_EQ(data.MaritalStatus, msMarried);
    EXPECT_EQ(data.Client.Gender, geFemale);
    EXPECT_TRUE(data.Client.GenderChosen);   // a stored client has the gender it was saved with
    EXPECT_FALSE(data.HasSpouse);
}

// Every status the dialog offers is stored and read back as itself.
TEST_F(NewNameSaveTest, WidowedAndDivorcedAreStoredAndReadBack)
{
    for (const TMaritalStatus status : {msMarried, msSingle, msWidowed, msDivorced})
    {
        TNewNameData data = NewData();
        data.MaritalStatus = status;
        const int id = Save(data, {catNew, true, true, true, 26});
        EXPECT_EQ(Rows(QString("select Marital_Status from ClientInfo where Client_Id=%1").arg(id)),
                  QStringList{QString::number(int(status))});
        EXPECT_EQ(Load(id).MaritalStatus, status) << MaritalStatusText[status].data();
    }
}

TEST(NewNameLogic, HasSpouseSetsTheMaritalStatus)
{
    struct
    {
        bool HasSpouse;
        TMaritalStatus Now, Expected;
    } cases[] = {
        {true, msSingle, msMarried},    {true, msWidowed, msMarried},  {true, msMarried, msMarried},
        {false, msMarried, msSingle},   {false, msWidowed, msWidowed}, {false, msDivorced, msDivorced},
        {false, msSingle, msSingle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaritalStatusForSpouse(c.HasSpouse, c.Now), c.Expected) << c.HasSpouse << " " << int(c.Now);
    EXPECT_EQ(MaritalStatusOf(QVariant()), msMarried);
    EXPECT_EQ(MaritalStatusOf(QVariant(3)), msDivorced);
}

TEST_F(NewNameSaveTest, EmployerNoneClearsAPaycheckAndAClientWithoutOneGetsOne)
{
    const int withPaycheck = InsertClient("Has", "Paycheck");
    const int person = InsertPerson(withPaycheck, csClient, "DOB", "'1960-01-01'");
    Exec(QString("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (7001, %1, 501)").arg(person));
    TNewNameData data = Load(withPaycheck);
    EXPECT_EQ(data.Client.EmployerID, 501);
    data.Client.EmployerID = NoneEmployerID;
    Save(data, {catEdit, true, false, false, 26}, withPaycheck);
    EXPECT_EQ(Rows("select Employer_Id from PaycheckInfo where Paycheck_Id=7001"), QStringList{"<null>"});

    const int without = InsertClient("No", "Paycheck");
    InsertPerson(without, csClient, "DOB", "'1960-01-01'");
    data = Load(without);
    EXPECT_EQ(data.Client.EmployerID, NoneEmployerID);   // the default without a paycheck
    data.Client.EmployerID = 502;
    Save(data, {catEdit, true, false, false, 26}, without);
    EXPECT_EQ(Rows(QString("select py.Employer_Id from PaycheckInfo py join PersonInfo pi on pi.Person_Id=py.Person_Id "
                           "where pi.Client_Id=%1")
                       .arg(without)),
              QStringList{"502"});
}

TEST_F(NewNameSaveTest, RemovingTheSpouseDeletesItsRowAndNames)
{
    TNewNameData data = NewData();
    data.HasSpouse = true;
    data.Spouse.FirstName = "Bob";
    data.Spouse.LastName = "Smith";
    data.Spouse.SSN = "987 - 65 - 4321";
    data.Spouse.DOB = D(1968, 2, 3);
    const int id = Save(data, {catNew, true, false, true, 26});

    // SSN items hidden: a detail-mode save keeps the client's number but
    // empties the spouse's once there is no spouse.
    TNewNameData edited = Load(id, false);
    EXPECT_TRUE(edited.Client.SSN.isEmpty());
    ClearSpouseData(edited, *FDefaults);
    edited.HasSpouse = false;
    Exec(QString("update ClientInfo set SSN='123 - 45 - 6789' where Client_Id=%1").arg(id));
    Save(edited, {catEdit, true, false, false, 26}, id);
    EXPECT_EQ(
        Rows(QString("select SpouseName, Spouse_Lastname, SSN, Spouse_SSN from ClientInfo where Client_Id=%1").arg(id)),
        QStringList{"||123 - 45 - 6789|"});
    EXPECT_EQ(Count(QString("select count(*) from PersonInfo where Client_Id=%1 and Person_Type_Id=1").arg(id)), 0);
}

TEST_F(NewNameSaveTest, AFailureHalfWayLeavesNoRow)
{
    const int clients = Count("select count(*) from ClientInfo");
    const int persons = Count("select count(*) from PersonInfo");
    const int paychecks = Count("select count(*) from PaycheckInfo");
    // The spouse's person row is the last insert of the save.
    FailInsertWhen("PersonInfo", "Email", "fail@example.com");
    TNewNameData data = NewData();
    data.Client.EmployerID = 501;
    data.HasSpouse = true;
    data.Spouse.FirstName = "Bob";
    data.Spouse.LastName = "Smith";
    data.Spouse.DOB = D(1968, 2, 3);
    data.Spouse.Email = "fail@example.com";
    TdmNewClient dm(*FDB);
    EXPECT_FALSE(ExceptionOf([&] {
                     SaveNewNameData(*FDB, dm, data, {catNew, true, false, false, 26}, 0, 3, Now());
                 }).isEmpty());
    EXPECT_EQ(dm.Tx(), nullptr);
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
    EXPECT_EQ(Count("select count(*) from PersonInfo"), persons);
    EXPECT_EQ(Count("select count(*) from PaycheckInfo"), paychecks);
}

TEST_F(NewNameSaveTest, ANameLongerThanItsColumnIsRefusedByName)
{
    TNewNameData data = NewData();
    const int width = ColumnCharLength(*FDB, "ClientInfo", "Lastname");
    ASSERT_GT(width, 0);
    data.Client.LastName = QString(width + 1, QLatin1Char('x'));
    const int clients = Count("select count(*) from ClientInfo");
    TdmNewClient dm(*FDB);
    const QString message = ExceptionOf([&] {
        SaveNewNameData(*FDB, dm, data, {catNew, false, false, false, 26}, 0, 3, Now());
    });
    EXPECT_TRUE(message.contains("client's last name")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(width + 1))) << message.toStdString();
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
}

TEST_F(NewNameSaveTest, DefaultsComeFromTheSettings)
{
    FDefaults->SetUseNullDOB(false);
    FDefaults->SetDOB(D(1965, 7, 1));
    FDefaults->SetRetireAge(62);
    FDefaults->SetRetireMonth(9);
    FDefaults->SetPayPerYear(24);
    FDefaults->SetGender(geFemale);
    FEmployer->SetUseDefaultER(true);
    FEmployer->SetDefaultEmployer(502);
    TNewNameData data;
    AssignNewNameDefaults(data, *FDefaults, *FEmployer);
    EXPECT_EQ(data.Client.DOB, D(1965, 7, 1));
    EXPECT_EQ(data.Client.RetireAge, 62);
    EXPECT_EQ(data.Client.RetireMonth, 9);
    EXPECT_EQ(data.Client.PayPerYear, 24);
    EXPECT_EQ(data.Client.Gender, geFemale);
    EXPECT_EQ(data.Client.EmployerID, 502);
    EXPECT_EQ(data.Spouse.Gender, geMale);
    EXPECT_EQ(data.Spouse.EmployerID, NoEmployerSelected);
    EXPECT_EQ(data.Client.Citizenship, "U.S. Citizen");
    EXPECT_EQ(data.Spouse.CountryOfRes, "United States");
    EXPECT_FALSE(data.HasSpouse);
    // No gender is preset: the settings' gender only seeds the editors, and
    // the new client is single until a spouse is added.
    EXPECT_FALSE(data.Client.GenderChosen);
    EXPECT_FALSE(data.Spouse.GenderChosen);
    EXPECT_EQ(data.MaritalStatus, msSingle);
    const TNewNameValidation v = ValidateNewName(data, 0, {});
    EXPECT_TRUE(v.ErrorItems.contains(NewNameItem::ClientGender));

    FDefaults->SetUseNullDOB(true);
    AssignNewNameDefaults(data, *FDefaults, *FEmployer);
    EXPECT_EQ(data.Client.DOB, NoDate);
}

}   // namespace
