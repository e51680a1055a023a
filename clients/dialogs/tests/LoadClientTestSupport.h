#pragma once
// Helpers of the load and delete dialog tests.
#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// The client database script of this tree has no EmployerInfo.Employer_Name
// although the employer data module and the load dialog read it: the tests
// add it to their copy of the database when it is missing.
inline void AddEmployerNameColumn(TDBAccess& aDB)
{
    const int present = aDB.SelectValue(QStringLiteral("select count(*) from rdb$relation_fields "
                                                       "where rdb$relation_name='EMPLOYERINFO' "
                                                       "and rdb$field_name='EMPLOYER_NAME'"))
                            .toInt();
    if (present == 0)
        aDB.ExecuteSQL(QStringLiteral("alter table EmployerInfo add Employer_Name varchar(30)"), true);
}

// Processes events until aDone holds or aMs milliseconds passed; whether it
// holds.
inline bool WaitFor(const std::function<bool()>& aDone, int aMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!aDone() && timer.elapsed() < aMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return aDone();
}
