#pragma once
// The client file dialog's tests: the baseline's EmployerInfo lacks the
// name column the employer lists read; it is added until the schema has it.
#include "database/DBAccess.h"

inline void EnsureEmployerNameColumn(TDBAccess& aDB)
{
    if (aDB.SelectValue(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where "
                                       "RDB$RELATION_NAME='EMPLOYERINFO' and RDB$FIELD_NAME='EMPLOYER_NAME'"))
            .toInt() == 0)
        aDB.ExecuteSQL(QStringLiteral("alter table EmployerInfo add Employer_Name varchar(30)"), true);
}

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "database/Masterdm.h"

#include <memory>

// The program's settings with the gap analysis ones ("Default",
// "PENSION_CONFIG") that the dialog's defaults read; aMaster is made anew
// on them.
inline void RegisterNewNameSettings(TDBAccess& aDB, std::unique_ptr<TdmMaster>& aMaster)
{
    aMaster.reset();
    FreeConfig();
    RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    aMaster = std::make_unique<TdmMaster>(aDB);
}
