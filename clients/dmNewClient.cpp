#include "clients/dmNewClient.h"

#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QStringList>
#include <memory>

namespace {

const QString PaycheckOfPerson =
    QStringLiteral("from PaycheckInfo py join PersonInfo pi on pi.Person_Id=py.Person_Id where pi.Client_Id=:id and "
                   "pi.Person_Type_Id=:persontype");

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
