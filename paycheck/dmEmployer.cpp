#include "paycheck/dmEmployer.h"

#include "database/DBAccess.h"
#include "database/DBQuery.h"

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
