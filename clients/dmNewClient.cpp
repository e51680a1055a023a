#include "clients/dmNewClient.h"

#include "core/DateRoutines.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "database/NameLength.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

const QString PaycheckOfPerson =
    QStringLiteral("from PaycheckInfo py join PersonInfo pi on pi.Person_Id=py.Person_Id where pi.Client_Id=:id and "
                   "pi.Person_Type_Id=:persontype");

QVariant DateParam(TDateTime aDate)
{
    return aDate <= NoDate ? QVariant() : QVariant(DateTimeToQDateTime(aDate).date());
}

TDateTime ClampDOB(TDateTime aDOB)
{
    return std::clamp(aDOB, MinValidDate, MaxValidDate);
}

// The columns of a person row this dialog writes, with their values.
struct TColumnValues
{
    QStringList Columns;
    QList<QVariant> Values;
    void Add(const QString& aColumn, const QVariant& aValue)
    {
        Columns << aColumn;
        Values << aValue;
    }
    TDBParams Params() const
    {
        TDBParams params;
        for (int i = 0; i < Columns.size(); ++i)
            params.emplace_back(Columns[i], Values[i]);
        return params;
    }
};

TColumnValues PersonColumns(const TNewNameData& aData, const TNewNamePerson& aPerson, TClientSpouse aCS,
                            const TNewNameOptions& aOptions, bool aFull)
{
    TColumnValues c;
    // An empty DOB cannot pass the validation; a stray one is kept in range.
    c.Add(QStringLiteral("DOB"), DateParam(ClampDOB(aPerson.DOB <= NoDate ? MinValidDate : aPerson.DOB)));
    c.Add(QStringLiteral("RetireAge"), aPerson.RetireAge);
    c.Add(QStringLiteral("RetireMonth"), ClampRetireMonth(aPerson.RetireMonth));
    c.Add(QStringLiteral("DOE"), DateParam(aPerson.DOE));
    c.Add(QStringLiteral("EnteredPlanDate"), DateParam(aPerson.DOE));
    if (aCS == csClient)
    {
        const TDateTime spouseDOB = aData.HasSpouse ? aData.Spouse.DOB : aData.ClientSpouseDOB;
        c.Add(QStringLiteral("SpouseDOB"), spouseDOB <= NoDate ? QVariant() : DateParam(ClampDOB(spouseDOB)));
    }
    if (aFull)
    {
        const bool detail = aOptions.Detail;
        c.Add(QStringLiteral("Middle_Initial"), aPerson.MiddleInitial);
        c.Add(QStringLiteral("Salutation"), detail ? aPerson.Salutation : QString());
        c.Add(QStringLiteral("Email"), detail ? aPerson.Email : QString());
        c.Add(QStringLiteral("CellPhone"), detail ? aPerson.CellPhone : QString());
        c.Add(QStringLiteral("WorkPhone"), detail ? aPerson.WorkPhone : QString());
        c.Add(QStringLiteral("WorkPhoneExt"), detail ? aPerson.WorkPhoneExt : QString());
        c.Add(QStringLiteral("PaycheckValue"), detail ? aPerson.PaycheckValue : 0.0);
        c.Add(QStringLiteral("PayPerYear"), detail ? aPerson.PayPerYear : aOptions.DefaultPayPerYear);
        c.Add(QStringLiteral("Gender_Id"), aPerson.Gender == geMale ? 1 : 0);
        if (aOptions.Forms)
        {
            c.Add(QStringLiteral("Citizenship"), aPerson.Citizenship);
            c.Add(QStringLiteral("Country_Of_Res"), aPerson.CountryOfRes);
        }
    }
    return c;
}

// Inserts or updates the person row of aCS; its Person_Id.
int SavePerson(TDBAccess& aDB, TFBTransaction* aTx, int aClientID, TClientSpouse aCS, const TColumnValues& aValues)
{
    const QVariant found = SelectValue(
        aDB.IBConn(), QStringLiteral("select person_Id from PersonInfo where client_Id=:id and Person_type_Id=:type"),
        {{QStringLiteral("id"), aClientID}, {QStringLiteral("type"), int(aCS)}}, aTx);
    if (!found.isNull())
    {
        const int personID = found.toInt();
        TDBParams params = aValues.Params();
        params.emplace_back(QStringLiteral("Person_Id"), personID);
        Exec(aDB.IBConn(),
             TDBAccess::BuildUpdate(QStringLiteral("PersonInfo"), aValues.Columns.join(','),
                                    QStringLiteral("Person_Id=:Person_Id")),
             params, aTx);
        return personID;
    }

    // A new row: the defaults of new persons, then the dialog's values.
    QStringList columns = TPersonInfoInit::Fields().split(QLatin1Char(','));
    for (const QString& column : aValues.Columns)
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    columns << QStringLiteral("PERSON_TYPE_ID") << QStringLiteral("CLIENT_ID") << QStringLiteral("PERSON_ID");
    auto st = aDB.CreateDSQL(aTx, TDBAccess::BuildInsert(QStringLiteral("PersonInfo"), columns.join(',')));
    TPersonInfoInit::Initialize(*st);
    const int personID = NextID(aDB.IBConn(), QStringLiteral("GEN_PERSON_ID"));
    for (int i = 0; i < aValues.Columns.size(); ++i)
    {
        const QString& column = aValues.Columns[i];
        const QVariant& value = aValues.Values[i];
        // An empty date of employment keeps the new row's default.
        const bool employment = column.compare(QStringLiteral("DOE"), Qt::CaseInsensitive) == 0 ||
                                column.compare(QStringLiteral("EnteredPlanDate"), Qt::CaseInsensitive) == 0;
        if (employment && value.isNull())
            continue;
        st->ParamByName(column).SetValue(value);
    }
    st->ParamByName(QStringLiteral("PERSON_TYPE_ID")).SetInt(int(aCS));
    st->ParamByName(QStringLiteral("CLIENT_ID")).SetInt(aClientID);
    st->ParamByName(QStringLiteral("PERSON_ID")).SetInt(personID);
    st->Execute();
    return personID;
}

void SaveEmployerPaycheck(TdmNewClient& aDM, int aClientID, TClientSpouse aCS, int aPersonID, int aEmployerID)
{
    if (aEmployerID == NoEmployerSelected)
        return;
    const int paycheckID = aDM.GetPaycheckID(aClientID, aCS);
    if (paycheckID > 0)
        aDM.UpdatePaycheckValues(paycheckID, aEmployerID);
    else
        aDM.AddPaycheck(aPersonID, aEmployerID);
}

void CheckClientNames(TDBAccess& aDB, TFBTransaction* aTx, const TNewNameData& aData)
{
    const QString table = QStringLiteral("ClientInfo");
    CheckNameFitsColumn(aDB, aTx, table, QStringLiteral("Firstname"), QStringLiteral("client's first name"),
                        aData.Client.FirstName);
    CheckNameFitsColumn(aDB, aTx, table, QStringLiteral("Lastname"), QStringLiteral("client's last name"),
                        aData.Client.LastName);
    if (aData.HasSpouse)
    {
        CheckNameFitsColumn(aDB, aTx, table, QStringLiteral("SpouseName"), QStringLiteral("spouse's first name"),
                            aData.Spouse.FirstName);
        CheckNameFitsColumn(aDB, aTx, table, QStringLiteral("Spouse_Lastname"), QStringLiteral("spouse's last name"),
                            aData.Spouse.LastName);
    }
}

TDateTime DateOf(const TFBField& aField)
{
    return aField.IsNull() ? NoDate : aField.AsDateTime();
}

void LoadPerson(const TDBRow& aRow, TNewNamePerson& aPerson)
{
    aPerson.MiddleInitial = ReadTrimmed(aRow.Field(QStringLiteral("Middle_Initial")).AsString());
    aPerson.DOB = DateOf(aRow.Field(QStringLiteral("Dob")));
    aPerson.RetireAge = aRow.Value(QStringLiteral("Retireage")).toInt();
    aPerson.RetireMonth = ClampRetireMonth(aRow.Value(QStringLiteral("Retiremonth")).toInt());
    aPerson.Salutation = ReadTrimmed(aRow.Field(QStringLiteral("Salutation")).AsString());
    aPerson.Email = ReadTrimmed(aRow.Field(QStringLiteral("Email")).AsString());
    aPerson.CellPhone = ReadTrimmed(aRow.Field(QStringLiteral("Cellphone")).AsString());
    aPerson.WorkPhone = ReadTrimmed(aRow.Field(QStringLiteral("Workphone")).AsString());
    aPerson.WorkPhoneExt = ReadTrimmed(aRow.Field(QStringLiteral("Workphoneext")).AsString());
    aPerson.PaycheckValue = aRow.Value(QStringLiteral("PaycheckValue")).toDouble();
    aPerson.PayPerYear = aRow.Value(QStringLiteral("Payperyear")).toInt();
    // Only 1 is male; anything else (a damaged value too) reads as female.
    aPerson.Gender = aRow.Value(QStringLiteral("Gender_Id")).toInt() == 1 ? geMale : geFemale;
    aPerson.Citizenship = ReadTrimmed(aRow.Field(QStringLiteral("Citizenship")).AsString());
    aPerson.CountryOfRes = ReadTrimmed(aRow.Field(QStringLiteral("Country_Of_Res")).AsString());
}

}   // namespace

int TdmNewClient::GetEmployerID(int aClientID, TClientSpouse aPersonType, int aDefault)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), FTx, true);
    const auto row = FDBAccess.SelectRow(
        QStringLiteral("select py.Employer_Id ") + PaycheckOfPerson,
        {{QStringLiteral("id"), aClientID}, {QStringLiteral("persontype"), int(aPersonType)}}, tx.Tx());
    tx.Done();
    return row ? row->value(0).toInt() : aDefault;
}

int TdmNewClient::GetPaycheckID(int aClientID, TClientSpouse aPersonType)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), FTx, true);
    const QVariant id = FDBAccess.SelectValue(
        QStringLiteral("select py.Paycheck_Id ") + PaycheckOfPerson,
        {{QStringLiteral("id"), aClientID}, {QStringLiteral("persontype"), int(aPersonType)}}, tx.Tx());
    tx.Done();
    return id.isNull() ? 0 : id.toInt();
}

void TdmNewClient::UpdatePaycheckValues(int aPaycheckID, int aEmployerID)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), FTx, false);
    FDBAccess.Exec(QStringLiteral("update PaycheckInfo set Employer_Id=:empid where Paycheck_Id=:id"),
                   {{QStringLiteral("empid"), aEmployerID > 0 ? QVariant(aEmployerID) : QVariant()},
                    {QStringLiteral("id"), aPaycheckID}},
                   tx.Tx());
    tx.Done();
}

int TdmNewClient::AddPaycheck(int aPersonID, int aEmployerID)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), FTx, false);
    QStringList columns = TPaycheckInfoInit::Fields().split(QLatin1Char(','));
    columns << QStringLiteral("PERSON_ID") << QStringLiteral("PAYCHECK_ID");
    auto st = FDBAccess.CreateDSQL(tx.Tx(), TDBAccess::BuildInsert(QStringLiteral("PaycheckInfo"), columns.join(',')));
    // Prepares the statement and writes the defaults of a new paycheck.
    TPaycheckInfoInit::Initialize(*st);
    const int id = FDBAccess.NextID(QStringLiteral("GEN_PAYCHECK_ID"));
    st->ParamByName(QStringLiteral("PERSON_ID")).SetInt(aPersonID);
    st->ParamByName(QStringLiteral("PAYCHECK_ID")).SetInt(id);
    if (aEmployerID > 0)
        st->ParamByName(QStringLiteral("EMPLOYER_ID")).SetInt(aEmployerID);
    st->Execute();
    tx.Done();
    return id;
}

void LoadNewNameData(TDBAccess& aDB, TdmNewClient& aDM, int aClientID, bool aShowSSN, const TDefaultSetup& aDefaults,
                     const TEmployerSetup& aEmployer, TDateTime aClientDOE, TDateTime aSpouseDOE, TNewNameData& aData)
{
    AssignNewNameDefaults(aData, aDefaults, aEmployer);
    // A stored client has the gender it was saved with (and a spouse added
    // later the other one): nothing waits for a choice.
    aData.Client.GenderChosen = true;
    aData.Spouse.GenderChosen = true;
    const int defaultER = DefaultEmployerOf(aEmployer);
    auto tx = aDB.CreateTransaction(true);
    const TDBParams id{{QStringLiteral("id"), aClientID}};
    TDateTime storedSpouseDOB = NoDate;
    QString spouseSSN;
    ForEachRow(
        aDB.IBConn(), QStringLiteral("select * from ClientInfo where client_Id=:id"), id,
        [&](const TDBRow& r) {
            auto text = [&r](const char* aName) { return r.Field(QString::fromLatin1(aName)).AsString(); };
            aData.Representative = ReadTrimmed(text("Representative"));
            aData.ClientNumber = ReadTrimmed(text("Client_Number"));
            aData.Client.FirstName = ReadTrimmed(text("Firstname"));
            aData.Client.LastName = ReadTrimmed(text("Lastname"));
            aData.Address = text("Address");
            aData.City = text("City");
            aData.State = text("State");
            aData.Zip = text("Zip");
            aData.HomePhone = text("HomePhone");
            aData.Fax = text("Fax");
            if (aShowSSN)
            {
                aData.Client.SSN = ReadTrimmed(text("SSN"));
                spouseSSN = ReadTrimmed(text("Spouse_SSN"));
            }
            aData.MaritalStatus = MaritalStatusOf(r.Value(QStringLiteral("Marital_Status")));
            aData.Spouse.FirstName = ReadTrimmed(text("Spousename"));
            aData.Spouse.LastName = ReadTrimmed(text("Spouse_Lastname"));
        },
        tx.get());
    bool hasClientRow = false;
    ForEachRow(
        aDB.IBConn(), QStringLiteral("select * from PersonInfo where client_Id=:id and person_Type_Id=0"), id,
        [&](const TDBRow& r) {
            if (hasClientRow)
                return;
            hasClientRow = true;
            LoadPerson(r, aData.Client);
            storedSpouseDOB = DateOf(r.Field(QStringLiteral("Spousedob")));
        },
        tx.get());
    bool hasSpouseRow = false;
    const QString spouseFirst = aData.Spouse.FirstName;
    const QString spouseLast = aData.Spouse.LastName;
    ForEachRow(
        aDB.IBConn(), QStringLiteral("select * from PersonInfo where client_Id=:id and person_Type_Id=1"), id,
        [&](const TDBRow& r) {
            if (hasSpouseRow)
                return;
            hasSpouseRow = true;
            LoadPerson(r, aData.Spouse);
        },
        tx.get());
    aData.Client.DOE = aClientDOE > 0 ? aClientDOE : NoDate;
    aData.Client.EmployerID = aDM.GetEmployerID(aClientID, csClient, defaultER);
    aData.HasSpouse = hasSpouseRow;
    if (hasSpouseRow)
    {
        aData.Spouse.FirstName = spouseFirst;
        aData.Spouse.LastName = spouseLast;
        aData.Spouse.SSN = spouseSSN;
        aData.Spouse.DOE = aSpouseDOE > 0 ? aSpouseDOE : NoDate;
        aData.Spouse.EmployerID = aDM.GetEmployerID(aClientID, csSpouse, defaultER);
        aData.ClientSpouseDOB = aData.Spouse.DOB;
    }
    else
    {
        aData.Spouse.DOB = storedSpouseDOB;
        aData.ClientSpouseDOB = storedSpouseDOB;
    }
    for (TNewNamePerson* person : {&aData.Client, &aData.Spouse})
        person->DOE = UpdateEmploymentDate(person->DOB, person->DOE).DOE;
    tx->Commit();
}

int SaveNewNameData(TDBAccess& aDB, TdmNewClient& aDM, const TNewNameData& aData, const TNewNameOptions& aOptions,
                    int aClientID, int aAgentID, TDateTime aNow)
{
    const bool full = aOptions.CAT == catNew || aOptions.Detail;
    auto tx = aDB.CreateTransaction(false);
    aDM.SetTx(tx.get());
    // The module goes back to transactions of its own however this ends;
    // an uncommitted transaction is freed without commit.
    struct TResetTx
    {
        TdmNewClient& DM;
        ~TResetTx() { DM.SetTx(nullptr); }
    } resetTx{aDM};

    CheckClientNames(aDB, tx.get(), aData);

    // 1. ClientInfo.
    TColumnValues client;
    client.Add(QStringLiteral("Firstname"), aData.Client.FirstName);
    client.Add(QStringLiteral("Lastname"), aData.Client.LastName);
    client.Add(QStringLiteral("Updated_DateTime"), DateTimeToQDateTime(aNow));
    client.Add(QStringLiteral("SpouseName"), aData.HasSpouse ? aData.Spouse.FirstName : QString());
    client.Add(QStringLiteral("Spouse_Lastname"), aData.HasSpouse ? aData.Spouse.LastName : QString());
    if (full)
    {
        client.Add(QStringLiteral("Address"), aData.Address);
        client.Add(QStringLiteral("City"), aData.City);
        client.Add(QStringLiteral("State"), aData.State);
        client.Add(QStringLiteral("Zip"), aData.Zip);
        client.Add(QStringLiteral("Marital_Status"), int(aData.MaritalStatus));
        client.Add(QStringLiteral("HomePhone"), aOptions.Detail ? aData.HomePhone : QString());
        client.Add(QStringLiteral("Fax"), aOptions.Detail ? aData.Fax : QString());
        if (aOptions.ShowSSN)
        {
            client.Add(QStringLiteral("SSN"), SSNIsEmpty(aData.Client.SSN) ? QString() : aData.Client.SSN);
            client.Add(QStringLiteral("Spouse_SSN"),
                       aData.HasSpouse && !SSNIsEmpty(aData.Spouse.SSN) ? aData.Spouse.SSN : QString());
        }
        else if (!aData.HasSpouse)
            client.Add(QStringLiteral("Spouse_SSN"), QString());
        if (aOptions.Forms)
        {
            client.Add(QStringLiteral("Representative"), aData.Representative);
            client.Add(QStringLiteral("Client_Number"), aData.ClientNumber);
        }
    }
    int clientID = aClientID;
    if (aOptions.CAT == catEdit)
    {
        TDBParams params = client.Params();
        params.emplace_back(QStringLiteral("Client_Id"), clientID);
        Exec(aDB.IBConn(),
             TDBAccess::BuildUpdate(QStringLiteral("ClientInfo"), client.Columns.join(','),
                                    QStringLiteral("Client_Id=:Client_Id")),
             params, tx.get());
    }
    else
    {
        clientID = NextID(aDB.IBConn(), QStringLiteral("GEN_CLIENT_ID"));
        client.Add(QStringLiteral("Agent_Id"), aAgentID);
        client.Add(QStringLiteral("Encrypted"), QStringLiteral("F"));
        client.Add(QStringLiteral("Client_Id"), clientID);
        Exec(aDB.IBConn(), TDBAccess::BuildInsert(QStringLiteral("ClientInfo"), client.Columns.join(',')),
             client.Params(), tx.get());
    }

    // 2. and 3. The client's person row and the paycheck with the employer.
    const int clientPerson =
        SavePerson(aDB, tx.get(), clientID, csClient, PersonColumns(aData, aData.Client, csClient, aOptions, full));
    SaveEmployerPaycheck(aDM, clientID, csClient, clientPerson, aData.Client.EmployerID);

    // 4. The spouse.
    if (aData.HasSpouse)
    {
        const int spousePerson =
            SavePerson(aDB, tx.get(), clientID, csSpouse, PersonColumns(aData, aData.Spouse, csSpouse, aOptions, full));
        SaveEmployerPaycheck(aDM, clientID, csSpouse, spousePerson, aData.Spouse.EmployerID);
    }
    else
        Exec(aDB.IBConn(), QStringLiteral("delete from PersonInfo where client_Id=:id and person_Type_id=1"),
             {{QStringLiteral("id"), clientID}}, tx.get());

    tx->Commit();
    return clientID;
}
