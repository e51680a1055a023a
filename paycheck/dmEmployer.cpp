#include "paycheck/dmEmployer.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/NameLength.h"

void TdmEmployer::GetEmployerNames(TEmployerNameList& aStrs, bool aOnlyUsedEmployers)
{
    QString sql = QStringLiteral("select ei.Employer_Id,ei.Employer_Name from EmployerInfo ei");
    if (aOnlyUsedEmployers)
        sql += QStringLiteral(" where exists (select pi.paycheck_id from PaycheckInfo pi where "
                              "pi.employer_id=ei.employer_id)");
    // Filled aside, so that a failed read leaves the caller's list as it was.
    TEmployerNameList names;
    FDBAccess.ForEachRow(sql, {}, [&names](const TDBRow& aRow) { names.append({aRow.String(1), aRow.Int(0)}); });
    aStrs = std::move(names);
}

void TdmEmployer::GetEmployerNames(TEmployerNames& aEmployerNames)
{
    TEmployerNames names;
    FDBAccess.ForEachRow(QStringLiteral("select Employer_Id,Employer_Name from EmployerInfo"), {},
                         [&names](const TDBRow& aRow) { names.insert(aRow.Int(0), aRow.String(1)); });
    aEmployerNames = std::move(names);
}

QString TdmEmployer::CopiedColumns()
{
    return QStringLiteral(
        "PAYPERYEAR,FICA,MEDICARE,STATE_ID,LOCALTAXDEFAULT,SP_ACTIVE,SP_NUMCHECKS,SP_AFTERCHECK,SP_METHOD,"
        "SP_VALUE,SP_ADDINCOMESUBJECT,SP_AFTERFICA,SP_AFTERTAXES,SP_AFTERLOCALTAXES,SP_AFTERPRETAXRET,SP_AFTER125,"
        "SP_AFTERTSA,SP_WITHHOLD125,SP_WITHHOLDTSA,SP_WITHHOLDPRETAXRET,ADDINCOMESUBTORETIRECONT,ADDINCOMESUBTOFICA,"
        "ADDINCOMESUBTOTAXES,ADDINCOMEFEDERAL,ADDINCOMESTATE,ADDINCOMELOCAL,RAISEPERCENT,RAISECHECKNU,PENSIONPLAN_ID,"
        "TSAERMATCHPERCENT,TSAERMAXPERCENT,SUBTRACTSTATEAFTER125,SUBTRACTSTATEAFTERTSA,SUBTRACTSTATEAFTERPRETAX,"
        "SUBTRACTLOCALAFTER125,SUBTRACTLOCALAFTERTSA,SUBTRACTLOCALAFTERPRETAX,ADDPAYSCHEDULE,ONE25SCHEDULE,"
        "TSASCHEDULE,RETIREMENTSCHEDULE,FOUR57SCHEDULE,RETIREFUNDDOLLAR,RETIREFUNDPERCENT,EMPLOYERTYPE_ID,"
        "WITHHOLDINGTABLE_ID,LOCALTAXMETHOD_ID,RETIRECALCMETHOD_ID,SUBTRACTSTATEAFTER457,SUBTRACTLOCALAFTER457,"
        "SP_AFTER457,SP_WITHHOLD457,TSAERMAXDOLLAR,TSAERDOLLAR,TSAERPERCENT,FOUR57ERDOLLAR,FOUR57ERPERCENT,"
        "FOUR57ERMATCHPERCENT,FOUR57ERMAXPERCENT,FOUR57ERMAXDOLLAR,EETSAMETHOD_ID,EE457METHOD_ID,HIDDEN_FIELDS,"
        "PRIMARYTSATYPE,SECONDARYTSATYPE,ROTHEETSAMETHOD,ROTHEE457METHOD,CUSTOMTSAPLAN_ID,CUSTOM457PLAN_ID,"
        "SP_AFTERAFTERTAX,ADDRESS,CITY,STATE,ZIPCODE,CONTACTNAME,CONTACTPHONE,CONTACTPHONEEXT,NOTES,"
        "STATETAXROUNDING_ID,LOCALTAXROUNDING_ID,USEDEFAULTFICAMEDICARERATE,CONFIG,PENSIONPLANPROMPT,"
        "PENSIONVALUEOVERRIDE,EMPLOYERMODE_ID,RothERMatchesEETSAContrib,RothERMatchesEE457Contrib");
}

int TdmEmployer::CreateNewEmployer(const QString& aName, int aSourceID)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    // The insert copies from the source's row: without it the copy would
    // insert nothing and the new id would name no employer.
    if (!FDBAccess.SelectRow(QStringLiteral("select employer_Id from EmployerInfo where Employer_Id=:id"),
                             {{QStringLiteral("id"), aSourceID}}, tx.Tx()))
        throw EPELXException(QStringLiteral("The employer to copy (ID %1) no longer exists.").arg(aSourceID));
    CheckNameFitsColumn(FDBAccess, tx.Tx(), QStringLiteral("EmployerInfo"), QStringLiteral("Employer_Name"),
                        QStringLiteral("employer name"), aName);
    const int id = FDBAccess.NextID(QStringLiteral("GEN_EMPLOYER_ID"));
    const QString columns = CopiedColumns();
    FDBAccess.Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name,") + columns +
                       QStringLiteral(") select :employer_Id,:employer_Name,") + columns +
                       QStringLiteral(" from EmployerInfo where Employer_Id=:sourceid"),
                   {{QStringLiteral("employer_Id"), id},
                    {QStringLiteral("employer_Name"), aName},
                    {QStringLiteral("sourceid"), aSourceID}},
                   tx.Tx());
    tx.Done();
    return id;
}
