// TdmMaster: look-ups of the open client's persons, names and pronouns.
#include "database/Masterdm.h"

#include "core/SystemSetup.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBEditDataSet.h"
#include "database/MasterPlanServices.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <cmath>

bool TdmMaster::PersonRow(TClientSpouse aCS, const QString& aColumns, QVariantList& aValues)
{
    aValues.clear();
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select ") + aColumns +
                                                  QStringLiteral(" from PersonInfo where client_Id=:clientid and "
                                                                 "person_type_id=:persontype"));
    q->ParamByName(QStringLiteral("clientid")).SetInt(FClientID);
    q->ParamByName(QStringLiteral("persontype")).SetInt(aCS);
    q->Open();
    const bool found = !q->Eof();
    if (found)
        for (int i = 0; i < q->FieldCount(); ++i)
            aValues << q->Field(i).AsVariant();
    q->Close();
    tx->Commit();
    return found;
}

TDateTime TdmMaster::GetDOB(TClientSpouse aIndex)
{
    QVariantList v;
    return PersonRow(aIndex, QStringLiteral("DOB"), v) && v.at(0).isValid() ? v.at(0).toDouble() : 0.0;
}

int TdmMaster::GetPersonDOB(TClientSpouse aCS)
{
    return static_cast<int>(std::trunc(GetDOB(aCS)));
}

TDateTime TdmMaster::GetPersonDOE(TClientSpouse aCS)
{
    QVariantList v;
    return PersonRow(aCS, QStringLiteral("DOE"), v) && v.at(0).isValid() ? v.at(0).toDouble() : 0.0;
}

int TdmMaster::GetPersonRetireAge(TClientSpouse aCS)
{
    QVariantList v;
    if (!PersonRow(aCS, QStringLiteral("RetireAge"), v))
        return 65;
    return v.at(0).isValid() ? v.at(0).toInt() : 0;
}

TMonth TdmMaster::GetPersonRetireMonth(TClientSpouse aCS)
{
    QVariantList v;
    if (!PersonRow(aCS, QStringLiteral("RetireMonth"), v) || !v.at(0).isValid())
        return moJanuary;
    const int month = v.at(0).toInt() - 1;
    return month >= moJanuary && month <= moDecember ? static_cast<TMonth>(month) : moJanuary;
}

QString TdmMaster::GetPersonSalutation(TClientSpouse aCS)
{
    QVariantList v;
    return PersonRow(aCS, QStringLiteral("Salutation"), v) ? v.at(0).toString().trimmed() : QString();
}

int TdmMaster::GetPersonID(TClientSpouse aCS)
{
    QVariantList v;
    return PersonRow(aCS, QStringLiteral("person_id"), v) ? v.at(0).toInt() : 0;
}

TGender TdmMaster::GetGender(TClientSpouse aCS)
{
    QVariantList v;
    if (PersonRow(aCS, QStringLiteral("Gender_Id"), v))
        return v.at(0).toInt() == geMale ? geMale : geFemale;
    if (aCS == csClient)
        return geFemale;
    return GetGender(csClient) == geFemale ? geMale : geFemale;
}

TClientSpouse TdmMaster::GetPersonTypeByID(int aID)
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Person_Type_Id from PersonInfo where person_Id=:personid"));
    q->ParamByName(QStringLiteral("personid")).SetInt(aID);
    q->Open();
    const TClientSpouse result = !q->Eof() && q->Field(0).AsInteger() == csSpouse ? csSpouse : csClient;
    q->Close();
    tx->Commit();
    return result;
}

QString TdmMaster::GetPersonName(TClientSpouse aCS)
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select firstname,lastname,spousename from clientinfo "
                                                             "where client_Id=:clientid"));
    q->ParamByName(QStringLiteral("clientid")).SetInt(FClientID);
    q->Open();
    QString result;
    if (!q->Eof())
    {
        const QString first = q->Field(0).AsString();
        const QString last = q->Field(1).AsString();
        const QString spouse = q->Field(2).AsString();
        if (aCS == csClient)
            result = (first + QStringLiteral(" ") + last).trimmed();
        else if (!spouse.trimmed().isEmpty())
            result = (spouse + QStringLiteral(" ") + last).trimmed();
        else
            result = last + QStringLiteral(" (Spouse)");
    }
    q->Close();
    tx->Commit();
    return result;
}

bool TdmMaster::ClientNames(QString& aFirst, QString& aSpouse)
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select firstname,spousename from clientinfo "
                                                             "where client_Id=:clientid"));
    q->ParamByName(QStringLiteral("clientid")).SetInt(FClientID);
    q->Open();
    const bool found = !q->Eof();
    if (found)
    {
        aFirst = q->Field(0).AsString().trimmed();
        aSpouse = q->Field(1).AsString().trimmed();
    }
    q->Close();
    tx->Commit();
    return found;
}

QString TdmMaster::GetPersonsFirstName(TClientSpouse aCS, const QString& aDefault)
{
    const QString def = !aDefault.isEmpty() ? aDefault : QString(ClientSpouseText[aCS == csSpouse ? 1 : 0]);
    QString first;
    QString spouse;
    if (!ClientNames(first, spouse))
        return def;
    const QString name = aCS == csSpouse ? spouse : first;
    if (name.isEmpty() || SameText(first, spouse))
        return def;
    return name;
}

QString TdmMaster::GetPersonsLastName(TClientSpouse aCS)
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select LastName, Spouse_Lastname from clientinfo "
                                                             "where client_Id=:clientid"));
    q->ParamByName(QStringLiteral("clientid")).SetInt(FClientID);
    q->Open();
    const QString result = q->Eof() ? QString() : q->Field(aCS == csSpouse ? 1 : 0).AsString();
    q->Close();
    tx->Commit();
    return result;
}

void TdmMaster::GetClientNames(const TIntegerArray& aClientIDArray, TClientNameList& aStrs)
{
    aStrs.clear();
    if (aClientIDArray.empty())
        return;
    {
        auto tx = FDBAccess.CreateTransaction(true);
        auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Client_id,Firstname,Spousename,Lastname from clientinfo"));
        for (q->Open(); !q->Eof(); q->Next())
        {
            const int id = q->Field(0).AsInteger();
            if (std::find(aClientIDArray.begin(), aClientIDArray.end(), id) == aClientIDArray.end())
                continue;
            const QString first = q->Field(1).AsString();
            const QString spouse = q->Field(2).AsString();
            const QString last = q->Field(3).AsString();
            const QString name = !spouse.isEmpty()
                                     ? (first + QStringLiteral(" & ") + spouse + QStringLiteral(" ") + last).trimmed()
                                     : (first + QStringLiteral(" ") + last).trimmed();
            if (!name.isEmpty())
                aStrs.append({name, id});
        }
        q->Close();
        tx->Commit();
    }
    // The array's order; ids without a name are skipped.
    for (int i = 0; i < static_cast<int>(aClientIDArray.size()) && i < aStrs.size(); ++i)
        for (int j = i + 1; j < aStrs.size(); ++j)
            if (aStrs[j].second == aClientIDArray[i])
            {
                aStrs.move(j, i);
                break;
            }
}

bool TdmMaster::AllowGenderPronouns() const
{
    return FSystemSetup && FSystemSetup->AllowGenderPronouns();
}

QString TdmMaster::GetPersonHisHer(TClientSpouse aCS, const QString& aDefault)
{
    if (AllowGenderPronouns())
        return HisHerText[GetGender(aCS)];
    return GetPersonsFirstName(aCS, aDefault);
}

QString TdmMaster::GetPersonHimHer(TClientSpouse aCS)
{
    if (AllowGenderPronouns())
        return HimHerText[GetGender(aCS)];
    return GetPersonsFirstName(aCS, QString(ClientSpouseText[aCS == csSpouse ? 1 : 0]));
}

QString TdmMaster::GetPersonHeShe(TClientSpouse aCS, const QString& aDefault)
{
    if (AllowGenderPronouns())
        return HeSheText[GetGender(aCS)];
    return GetPersonsFirstName(aCS, aDefault);
}

QString TdmMaster::GetRetirePlanName(TClientSpouse aCS)
{
    TDBEditDataSet& ds = GetCSDataset(aCS);
    IMasterPlanServices* plans = MasterPlanServices();
    if (!plans || !ds.Active() || ds.Eof())
        return QString();
    const int id = ds.FieldByName(QStringLiteral("PensionPlan_ID")).AsInteger();
    return (IMasterPlanServices::IsCustomPlanID(id) ? plans->GetCustomPlanName(id) : plans->GetLibraryPlanName(id)).trimmed();
}
