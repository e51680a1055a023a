// TdmMaster: operations on many client files or on the whole database:
// deleting clients, Social Security numbers, anonymising, encryption flag,
// schema version and the program's usage log.
#include "database/Masterdm.h"

#include "core/IUi.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QMap>

void TdmMaster::DeleteClients(const TIntegerList& aClientIDs)
{
    const int count = aClientIDs.Count();
    if (count == 0)
        return;
    // The question names the clients (a few at most, as "Last, First") so
    // that the agent sees whom the irreversible step removes, and its button
    // says what it does.
    constexpr int NamedAtMost = 5;
    QStringList names;
    if (count <= NamedAtMost)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(aClientIDs[i]);
        QMap<int, QString> byID;
        FDBAccess.ForEachRow(
            QStringLiteral("select Client_Id, FirstName, LastName from ClientInfo "
                           "where Client_Id in (:IDs)"),
            {{QStringLiteral("IDs"), TDBIdList(ids)}}, [&](const TDBRow& aRow) {
                byID.insert(aRow.Value(0).toInt(),
                            QStringLiteral("\"%1, %2\"").arg(aRow.String(2).trimmed(), aRow.String(1).trimmed()));
            });
        for (const int id : ids)
            if (byID.contains(id))
                names << byID.value(id);
    }
    TUiQuestion question;
    question.Caption = QStringLiteral("Delete Clients");
    question.Kind = mtWarning;
    question.Buttons = mbYesNo;
    question.YesCaption = QStringLiteral("&Delete");
    // Enter keeps the clients: deleting takes a deliberate click.
    question.DefaultButton = mbNo;
    if (names.size() == 1 && count == 1)
        question.Text = QStringLiteral("Do you want to delete the client file %1? Warning: Process is not reversible.")
                            .arg(names.first());
    else if (names.size() == count)
        question.Text = QStringLiteral("Do you want to delete %1 client files: %2? Warning: Process is not reversible.")
                            .arg(count)
                            .arg(names.join(QStringLiteral(", ")));
    else
        question.Text = QStringLiteral("Do you want to delete %1 client file(s)? Warning: Process is not reversible.")
                            .arg(FormatNumberText(count, 0));
    if (Ui().MessageDlg(question) != mrYes)
        return;
    try
    {
        TUiBusy busy;
        auto tx = FDBAccess.CreateTransaction(false);
        auto progress = Ui().BeginProgress(QStringLiteral("Deleting Clients"));
        progress->SetStatus(QStringLiteral("Deleting Client %1 of %2").arg(1).arg(count));
        progress->SetProgress(0);
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << aClientIDs[i];
        int n = 0;
        FDBAccess.DeleteRecords(tx.get(), QStringLiteral("ClientInfo"), QStringLiteral("Client_Id"), ids, [&](int) {
            ++n;
            progress->SetProgress(int(double(n) / count * 100));
            progress->SetStatus(QStringLiteral("Deleting Client %1 of %2").arg(n).arg(count));
        });
        tx->Commit();
    }
    catch (const Exception& e)
    {
        TraceException(QStringLiteral("Deleting clients"), e);
        Ui().ShowError(QStringLiteral("Client files not deleted"),
                       QStringLiteral("An exception occurred deleting the client file(s): ") + e.Message() +
                           QStringLiteral("\r\rClient files not deleted."));
    }
}

void TdmMaster::DeleteClient(int aClientID)
{
    if (aClientID == FClientID)
    {
        Ui().ShowMessage(QStringLiteral("Can not delete the active file."));
        return;
    }
    auto tx = FDBAccess.CreateTransaction(false);
    if (FDBAccess.GetRecordCount(tx.get(), QStringLiteral("ClientInfo"), QString()) <= 1)
    {
        Ui().ShowMessage(QStringLiteral("Unable to delete record. Database must contain at least one client."));
        return;
    }
    QString first;
    QString last;
    QString spouse;
    {
        auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Firstname,Lastname,spousename from ClientInfo "
                                                                 "where Client_Id=:clientid"));
        q->ParamByName(QStringLiteral("clientid")).SetInt(aClientID);
        q->Open();
        if (q->Eof())
            throw EPELXException(QStringLiteral("Unable to locate client file id %1").arg(aClientID));
        first = q->Field(0).AsString();
        last = q->Field(1).AsString();
        spouse = q->Field(2).AsString();
        q->Close();
    }
    QString text = QStringLiteral("Do you want to delete \r\"") + last + QStringLiteral(", ") + first;
    if (!spouse.trimmed().isEmpty())
        text += QStringLiteral(", ") + spouse;
    text += QStringLiteral("\"?");
    if (MessageDlg(text, mtInformation, mbYesNo) != mrYes)
        return;
    FDBAccess.DeleteRecord(tx.get(), QStringLiteral("ClientInfo"), QStringLiteral("Client_Id"), aClientID);
    tx->Commit();
}

int TdmMaster::SSNExists(const QString& aSSN)
{
    if (aSSN.isEmpty())
        return -1;
    TUiBusy busy;
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(
        tx.get(), QStringLiteral("select Client_Id from ClientInfo where SSN=:ssn or Spouse_SSN=:ssn"));
    q->ParamByName(QStringLiteral("ssn")).SetString(aSSN);
    q->Open();
    const int result = q->Eof() ? 0 : q->Field(0).AsInteger();
    q->Close();
    tx->Commit();
    return result;
}

bool TdmMaster::HasSSNumbers()
{
    TUiBusy busy;
    auto tx = FDBAccess.CreateTransaction(true);
    const auto any = [&](const QString& aSQL) {
        auto q = FDBAccess.CreateCursor(tx.get(), aSQL);
        q->Open();
        const bool found = !q->Eof();
        q->Close();
        return found;
    };
    const bool result =
        any(QStringLiteral("select first 1 Client_Id from ClientInfo where SSN is not null and SSN <> ''")) ||
        any(QStringLiteral(
            "select first 1 Client_Id from ClientInfo where Spouse_SSN is not null and Spouse_SSN <> ''"));
    tx->Commit();
    return result;
}

void TdmMaster::EraseSSNs()
{
    TUiBusy busy;
    auto tx = FDBAccess.CreateTransaction(false);
    FDBAccess.CreateDSQL(tx.get(), QStringLiteral("update Clientinfo set SSN=NULL,Spouse_SSN=NULL"))->Execute();
    tx->Commit();
}

void TdmMaster::ClearPersonalData()
{
    TUiBusy busy;
    auto tx = FDBAccess.CreateTransaction(false);
    {
        auto st = FDBAccess.CreateDSQL(
            tx.get(),
            QStringLiteral("update Personinfo set Email=:email,CellPhone=:cellphone,WorkPhone=:workphone,"
                           "WorkPhoneExt=:workphoneext,Country_Of_Res=:countryofres,Citizenship=:citizenship"));
        for (const char* p : {"email", "cellphone", "workphone", "workphoneext", "countryofres", "citizenship"})
            st->ParamByName(QLatin1String(p)).SetString(QString());
        st->Execute();
    }
    struct TRow
    {
        int ID;
        bool HasSpouseName;
        bool HasSpouseLastName;
    };
    std::vector<TRow> rows;
    {
        auto q = FDBAccess.CreateCursor(tx.get(),
                                        QStringLiteral("select Client_Id,SpouseName,Spouse_LastName from Clientinfo"));
        for (q->Open(); !q->Eof(); q->Next())
            rows.push_back({q->Field(0).AsInteger(), !q->Field(1).AsString().trimmed().isEmpty(),
                            !q->Field(2).AsString().trimmed().isEmpty()});
        q->Close();
    }
    const auto pick = [this](const QStringList& aNames) {
        const int i = RandomIndex ? RandomIndex(int(aNames.size())) : 0;
        return aNames.at(qBound(0, i, int(aNames.size()) - 1));
    };
    auto up = FDBAccess.CreateDSQL(
        tx.get(), QStringLiteral("update Clientinfo set SSN=:ssn,Spouse_SSN=:spousessn,Address=:address,City=:city,"
                                 "State=:state,Zip=:zip,Fax=:fax,HomePhone=:homephone,WorkPhone=:workphone,"
                                 "FirstName=:firstname,LastName=:lastname,SpouseName=:spousename,"
                                 "Spouse_LastName=:spouselastname where Client_Id=:Client_Id"));
    for (const TRow& r : rows)
    {
        for (const char* p : {"ssn", "spousessn", "address", "city", "state", "zip", "fax", "homephone", "workphone"})
            up->ParamByName(QLatin1String(p)).SetString(QString());
        up->ParamByName(QStringLiteral("firstname")).SetString(pick(FirstNames()));
        up->ParamByName(QStringLiteral("lastname")).SetString(pick(LastNames()));
        up->ParamByName(QStringLiteral("spousename")).SetString(r.HasSpouseName ? pick(FirstNames()) : QString());
        up->ParamByName(QStringLiteral("spouselastname"))
            .SetString(r.HasSpouseLastName ? pick(LastNames()) : QString());
        up->ParamByName(QStringLiteral("Client_Id")).SetInt(r.ID);
        up->Execute();
    }
    tx->Commit();
}

bool TdmMaster::CheckDBEncrypted()
{
    auto tx = FDBAccess.CreateTransaction(true);
    const auto marked = [&](const QString& aSQL) {
        auto q = FDBAccess.CreateCursor(tx.get(), aSQL);
        q->ParamByName(QStringLiteral("encrypted")).SetString(QStringLiteral("T"));
        q->Open();
        const bool found = !q->Eof();
        q->Close();
        return found;
    };
    const bool result = marked(QStringLiteral("select Encrypted from ClientInfo where Encrypted=:encrypted")) ||
                        marked(QStringLiteral("select Encrypted from PersonInfo where Encrypted=:encrypted"));
    tx->Commit();
    return result;
}

int TdmMaster::DBVersion()
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("Select Max(Version_ID) from VersionInfo"));
    q->Open();
    const int result = q->Eof() || q->Field(0).IsNull() ? 0 : q->Field(0).AsInteger();
    q->Close();
    tx->Commit();
    return result;
}

void TdmMaster::LogProgramEvent(int aEventType, int aCalculatorID, int aClientID, const QString& aDetails)
{
    auto tx = FDBAccess.CreateTransaction(false);
    auto ins = FDBAccess.CreateDSQL(
        tx.get(), TDBAccess::BuildInsert(QStringLiteral("CalculatorUseLog"),
                                         QStringLiteral("EventType_Id,Calcualtor_Id,Client_Id,Details")));
    ins->ParamByName(QStringLiteral("EventType_Id")).SetInt(aEventType);
    ins->ParamByName(QStringLiteral("Calcualtor_Id")).SetInt(aCalculatorID);
    ins->ParamByName(QStringLiteral("Client_Id")).SetInt(aClientID);
    if (aDetails.isEmpty())
        ins->ParamByName(QStringLiteral("Details")).SetNull();
    else
        ins->ParamByName(QStringLiteral("Details")).SetString(aDetails);
    ins->Execute();
    tx->Commit();
}

const QStringList& TdmMaster::FirstNames()
{
    static const QStringList names = {
        "Mary",      "Patricia",  "Jennifer",  "Linda",     "Elizabeth",  "Barbara",     "Susan",     "Jessica",
        "Sarah",     "Karen",     "Nancy",     "Lisa",      "Betty",      "Margaret",    "Sandra",    "Ashley",
        "Kimberly",  "Emily",     "Donna",     "Michelle",  "Dorothy",    "Carol",       "Amanda",    "Melissa",
        "Deborah",   "Stephanie", "Rebecca",   "Sharon",    "Laura",      "Cynthia",     "Kathleen",  "Amy",
        "Shirley",   "Angela",    "Helen",     "Anna",      "Brenda",     "Pamela",      "Nicole",    "Emma",
        "Samantha",  "Katherine", "Christine", "Debra",     "Rachel",     "Catherine",   "Carolyn",   "Janet",
        "Ruth",      "Maria",     "Heather",   "Diane",     "Virginia",   "Julie",       "Joyce",     "Victoria",
        "Olivia",    "Kelly",     "Christina", "Lauren",    "Joan",       "Evelyn",      "Judith",    "Megan",
        "Cheryl",    "Andrea",    "Hannah",    "Martha",    "Jacqueline", "Frances",     "Gloria",    "Ann",
        "Teresa",    "Kathryn",   "Sara",      "Janice",    "Jean",       "Alice",       "Madison",   "Doris",
        "Abigail",   "Julia",     "Judy",      "Grace",     "Denise",     "Amber",       "Marilyn",   "Beverly",
        "Danielle",  "Theresa",   "Sophia",    "Marie",     "Diana",      "Brittany",    "Natalie",   "Isabella",
        "Charlotte", "Rose",      "Alexis",    "James",     "John",       "Robert",      "Michael",   "William",
        "David",     "Richard",   "Joseph",    "Thomas",    "Charles",    "Christopher", "Daniel",    "Matthew",
        "Anthony",   "Mark",      "Donald",    "Steven",    "Paul",       "Andrew",      "Joshua",    "Kenneth",
        "Kevin",     "Brian",     "George",    "Timothy",   "Ronald",     "Edward",      "Jason",     "Jeffrey",
        "Ryan",      "Jacob",     "Gary",      "Nicholas",  "Eric",       "Jonathan",    "Stephen",   "Larry",
        "Justin",    "Scott",     "Brandon",   "Benjamin",  "Samuel",     "Gregory",     "Alexander", "Frank",
        "Patrick",   "Raymond",   "Jack",      "Dennis",    "Jerry",      "Tyler",       "Aaron",     "Jose",
        "Adam",      "Nathan",    "Henry",     "Douglas",   "Zachary",    "Peter",       "Kyle",      "Ethan",
        "Walter",    "Noah",      "Jeremy",    "Christian", "Keith",      "Roger",       "Terry",     "Gerald",
        "Harold",    "Sean",      "Austin",    "Carl",      "Arthur",     "Lawrence",    "Dylan",     "Jesse",
        "Jordan",    "Bryan",     "Billy",     "Joe",       "Bruce",      "Gabriel",     "Logan",     "Albert",
        "Willie",    "Alan",      "Juan",      "Wayne",     "Elijah",     "Randy",       "Roy",       "Vincent",
        "Ralph",     "Eugene",    "Russell",   "Bobby",     "Mason",      "Philip",      "Louis",     "Harry",
        "Kayla",
    };
    return names;
}

const QStringList& TdmMaster::LastNames()
{
    static const QStringList names = {
        "Smith",     "Johnson",    "Williams", "Brown",    "Jones",     "Miller",   "Davis",     "Garcia",
        "Rodriguez", "Wilson",     "Martinez", "Anderson", "Taylor",    "Thomas",   "Hernandez", "Moore",
        "Martin",    "Jackson",    "Thompson", "White",    "Lopez",     "Lee",      "Gonzalez",  "Harris",
        "Clark",     "Lewis",      "Robinson", "Walker",   "Perez",     "Hall",     "Young",     "Allen",
        "Sanchez",   "Wright",     "King",     "Scott",    "Green",     "Baker",    "Adams",     "Nelson",
        "Hill",      "Ramirez",    "Campbell", "Mitchell", "Roberts",   "Carter",   "Phillips",  "Evans",
        "Turner",    "Torres",     "Parker",   "Collins",  "Edwards",   "Stewart",  "Flores",    "Morris",
        "Nguyen",    "Murphy",     "Rivera",   "Cook",     "Rogers",    "Morgan",   "Peterson",  "Cooper",
        "Reed",      "Bailey",     "Bell",     "Gomez",    "Kelly",     "Howard",   "Ward",      "Cox",
        "Diaz",      "Richardson", "Wood",     "Watson",   "Brooks",    "Bennett",  "Gray",      "James",
        "Reyes",     "Cruz",       "Hughes",   "Price",    "Myers",     "Long",     "Foster",    "Sanders",
        "Ross",      "Morales",    "Powell",   "Sullivan", "Russell",   "Ortiz",    "Jenkins",   "Gutierrez",
        "Perry",     "Butler",     "Barnes",   "Fisher",   "Henderson", "Coleman",  "Simmons",   "Patterson",
        "Jordan",    "Reynolds",   "Hamilton", "Graham",   "Kim",       "Gonzales", "Alexander", "Ramos",
        "Wallace",   "Griffin",    "West",     "Cole",     "Hayes",     "Chavez",   "Gibson",    "Bryant",
        "Ellis",     "Stevens",    "Murray",   "Ford",     "Marshall",  "Owens",    "Mcdonald",  "Harrison",
        "Ruiz",      "Kennedy",    "Wells",    "Alvarez",  "Woods",     "Mendoza",  "Castillo",  "Olson",
        "Webb",      "Washington", "Tucker",   "Freeman",  "Burns",     "Henry",    "Vasquez",   "Snyder",
        "Simpson",   "Crawford",   "Jimenez",  "Porter",   "Mason",     "Shaw",     "Gordon",    "Wagner",
        "Hunter",    "Romero",     "Hicks",    "Dixon",    "Hunt",      "Palmer",   "Robertson", "Black",
        "Holmes",    "Stone",      "Meyer",    "Boyd",     "Mills",     "Warren",   "Fox",       "Rose",
        "Rice",      "Moreno",     "Schmidt",  "Patel",    "Ferguson",  "Nichols",  "Herrera",   "Medina",
        "Ryan",      "Fernandez",  "Weaver",   "Daniels",  "Stephens",  "Gardner",  "Payne",     "Kelley",
        "Dunn",      "Pierce",     "Arnold",   "Tran",     "Spencer",   "Peters",   "Lane",      "Riley",
        "Carpenter", "Perkins",    "Aguilar",  "Silva",    "Richards",  "Willis",   "Matthews",  "Hawkins",
    };
    return names;
}
