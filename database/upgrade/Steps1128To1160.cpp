// Schema upgrade steps 1128 to 1160: primary keys that older databases lack,
// the TSP allocations' unique key, asset-type, payout, asset-allocation and
// Social Security columns with their first values, time stamps and their
// triggers, custom plans tied to agents, the GUID columns, the configuration,
// usage-logging, annuity-account and paper-trail tables, the reshaped
// maximum-allowable-contribution table, and the removal of retired tables
// and generators.
//
// Every step tests its objects before it changes them, so that it can run
// again (the check-all mode of the runner) and so that a step cut short
// completes the rest when it runs again. First values go only into the
// columns a step has just added: a column that is already there keeps what
// it holds.
//
// Firebird 3 checks the stored rows when a column or domain becomes NOT NULL
// and refuses a primary key on a column that may be null. A key column that
// is not yet NOT NULL is made so before its primary key is added (rows
// without a key get one from the table's generator, and that is reported);
// a NOT NULL column is added to a table with rows with a default that is
// dropped again once the rows hold their value.
#include "database/upgrade/UpgradeSteps.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"

namespace {
// The foreign key from custom plans to their agent (steps 1137 and 1139).
const QString CustomPlanAgentKeySQL = QStringLiteral("ALTER TABLE CustomPlanInfo ADD CONSTRAINT CustomPlanInfo_FK1 "
                                                     "FOREIGN KEY (Agent_Id) REFERENCES AGENTINFO (AGENT_ID) "
                                                     "ON DELETE CASCADE");

// 1128 ----------------------------------------------------------------------

class TImportSettingsInfoPK : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // These three functions are static, so the number, the name and the description of a step can
    // be read without making an object of its class. The steps below follow the same pattern, and
    // no number is used twice.
    static int UpdateNumber() { return 1128; }
    static QString ClassName() { return QStringLiteral("TImportSettingsInfoPK"); }
    static QString Description() { return QStringLiteral("Add primary key to ImportSettingsInfo"); }

    // The test asks for a primary key of whatever name, not for IMPORTSETTINGSINFO_PK itself, so a
    // table that came by its key in another way counts as done.
    bool RequiresUpdate() override { return !HasPrimaryKey(QStringLiteral("ImportSettingsInfo")); }

    // The step tests again at its start because a table can have but one primary key: a second run
    // without this test would ask Firebird for another one and fail.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        // Committed before the re-connect: closing the connection rolls back
        // what is still open.
        AddPrimaryKey(QStringLiteral("ImportSettingsInfo"), QStringLiteral("IMPORTSETTINGSINFO_PK"),
                      QStringLiteral("IMPORTSETTINGS_ID"), QStringLiteral("GEN_IMPORTSETTINGS_ID"), aStatus, true);
        ReConnect();
    }
};

// 1129 ----------------------------------------------------------------------

class TSavingsInfoInheritedRMD : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1129; }
    static QString ClassName() { return QStringLiteral("TSavingsInfoInheritedRMD"); }
    static QString Description() { return QStringLiteral("Retirement Investments Inherited RMD"); }

    // RMDMethod_ID stands for the whole step. It is the first of the two columns that UpdateDB
    // adds, and it takes over what the old RMDRequired flag said.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("RMDMethod_ID"));
    }

    // Turns the yes/no column RMDRequired into the number RMDMethod_ID. The order is add, fill,
    // convert, drop: the old flag can go only after its value has been carried over, since nothing
    // else in the table holds it.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        const QString table = QStringLiteral("SavingsInfo");
        // Each entry gives a column's name, its declaration and its first value as SQL text.
        // YearInherited has no first value, because the old table has nothing to derive a year
        // from. The returned list names the columns that were really added, so that the fill
        // leaves a column alone that was there before.
        const QList<TNewColumn> added = AddMissingColumns(
            table, {{QStringLiteral("RMDMethod_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                    {QStringLiteral("YearInherited"), QStringLiteral("DM_INTEGER"), QString()}});
        // The statements below name the columns just added, so they run on a fresh connection that
        // knows the new shape of the table.
        ReConnect();
        // The zeros must go in before the conversion below. The other way round, they would wipe
        // out the 1 that the conversion sets.
        FillFirstValues(table, added, false);
        // A database without the old flag has nothing to convert, and an UPDATE that names a
        // missing column would fail, so both statements depend on this test.
        if (FieldExists(table, QStringLiteral("RMDRequired")))
        {
            // A row with RMDRequired = 'T' goes from 0 to 1. A row with 'F' or null does not match
            // and keeps the 0 from the fill.
            ExecSQL(QStringLiteral("UPDATE SavingsInfo SET RMDMethod_ID = 1 WHERE RMDRequired = 'T'"));
            ExecSQL(QStringLiteral("ALTER TABLE SavingsInfo DROP RMDRequired"));
        }
        // The commit has to come before the re-connect, because closing the connection rolls back
        // work that is still open.
        Commit();
        ReConnect();
    }
};

// 1130 ----------------------------------------------------------------------

class TRetireActsAssetType : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1130; }
    static QString ClassName() { return QStringLiteral("TRetireActsAssetType"); }
    static QString Description() { return QStringLiteral("Retire Account Income Type"); }

    // Five tables belong to this step, and each is tested by the first column of its section. A
    // database that has PensionInfo.TrackAssetTypes but not SavingsInfo.AccumAssetType_ID passes
    // the first section and answers true at the second.
    bool RequiresUpdate() override
    {
        for (const auto& section : Sections())
            if (!FieldExists(section.first, section.second.first().Name))
                return true;
        return false;
    }

    // Works table by table with the same test as RequiresUpdate, so the tables that already have
    // their probe column are passed over and the others are brought up to date. If a run ended
    // after two sections, the next one starts its work at the third.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        for (const auto& section : Sections())
            if (!FieldExists(section.first, section.second.first().Name))
                AddAndFillColumns(section.first, section.second);
    }

private:
    // The one list that both the test and the update read, so that they can't drift apart. The
    // first column of a section is its probe, so a section must not be empty (first() needs an
    // element), and putting another column in front changes what counts as done.
    static QList<QPair<QString, QList<TNewColumn>>> Sections()
    {
        const QString i = QStringLiteral("DM_INTEGER");
        const QString zero = QStringLiteral("0");
        // First values are written as SQL: a number stands as it is, while a flag brings its own
        // quotes, as in 'F'. The PensionInfo section has a flag; the other four have numbers that
        // start at 0.
        return {
            {QStringLiteral("PensionInfo"),
             {{QStringLiteral("TrackAssetTypes"), QStringLiteral("DM_TF"), QStringLiteral("'F'")}}},
            {QStringLiteral("SavingsInfo"),
             {{QStringLiteral("AccumAssetType_ID"), i, zero}, {QStringLiteral("DistAssetType_ID"), i, zero}}},
            {QStringLiteral("CashInfusionInfo"), {{QStringLiteral("DistAssetType_ID"), i, zero}}},
            {QStringLiteral("KnownIncomeInfo"), {{QStringLiteral("DistAssetType_ID"), i, zero}}},
            {QStringLiteral("PersonInfo"),
             {{QStringLiteral("DCPreTaxAccumAssetType_ID"), i, zero},
              {QStringLiteral("DCPreTaxDistAssetType_ID"), i, zero},
              {QStringLiteral("DCRothAccumAssetType_ID"), i, zero},
              {QStringLiteral("DCRothDistAssetType_ID"), i, zero}}},
        };
    }
};

// 1131 ----------------------------------------------------------------------

class TSocialSecurityGPOandWEP : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1131; }
    static QString ClassName() { return QStringLiteral("TSocialSecurityGPOandWEP"); }
    static QString Description() { return QStringLiteral("Added fields for GPO and WEP"); }

    // ClientHasWEP stands for the eight columns of this step. Steps 1143 and 1146 look for the
    // same column before they replace its nulls.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SocialSecurityInfo"), QStringLiteral("ClientHasWEP"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        const QString f = QStringLiteral("'F'");
        // The client and the spouse get the same four columns with the same first values: both
        // flags 'F', 30 for the WEP years and 0 for the pension. A change to one half normally
        // needs the same change in the other.
        AddAndFillColumns(QStringLiteral("SocialSecurityInfo"),
                          {{QStringLiteral("ClientHasWEP"), QStringLiteral("DM_TF"), f},
                           {QStringLiteral("ClientWEPYears"), QStringLiteral("DM_INTEGER"), QStringLiteral("30")},
                           {QStringLiteral("ClientHasGPO"), QStringLiteral("DM_TF"), f},
                           {QStringLiteral("ClientPension"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                           {QStringLiteral("SpouseHasWEP"), QStringLiteral("DM_TF"), f},
                           {QStringLiteral("SpouseWEPYears"), QStringLiteral("DM_INTEGER"), QStringLiteral("30")},
                           {QStringLiteral("SpouseHasGPO"), QStringLiteral("DM_TF"), f},
                           {QStringLiteral("SpousePension"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")}});
    }
};

// 1132 ----------------------------------------------------------------------

class TCashActPayoutOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1132; }
    static QString ClassName() { return QStringLiteral("TCashActPayoutOptions"); }
    static QString Description() { return QStringLiteral("New Cash Balance Account Distribiont Options"); }

    // The column is spelled TSPPreTaxAnnity_ID in the database. The test and the statement that
    // adds the column must share that spelling, or the step would look undone after it has run.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("TSPPreTaxAnnity_ID"));
    }

    // Adds the columns to the three tables first and re-connects once for all of them, then fills
    // them. With AddAndFillColumns per table, as in step 1130, the tables would be handled one
    // after the other instead.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString zero = QStringLiteral("0");
        // The three returned lists are kept apart because each holds only what was added to its
        // own table. Filling from them, and not from the full lists, protects amounts that users
        // have entered in a column that was already there.
        const QList<TNewColumn> person = AddMissingColumns(
            QStringLiteral("PersonInfo"), {{QStringLiteral("TSPPreTaxAnnity_ID"), QStringLiteral("DM_INTEGER"), zero},
                                           {QStringLiteral("TSPRothAnnity_ID"), QStringLiteral("DM_INTEGER"), zero},
                                           {QStringLiteral("DCPreTaxPayoutDollar"), QStringLiteral("DM_FLOAT"), zero},
                                           {QStringLiteral("DCRothPayoutDollar"), QStringLiteral("DM_FLOAT"), zero}});
        const QList<TNewColumn> savings = AddMissingColumns(
            QStringLiteral("SavingsInfo"), {{QStringLiteral("PayoutDollar"), QStringLiteral("DM_FLOAT"), zero}});
        const QList<TNewColumn> pension = AddMissingColumns(
            QStringLiteral("PensionInfo"), {{QStringLiteral("DefaultPayoutDollar"), QStringLiteral("DM_FLOAT"), zero}});
        // One re-connect serves all three fills below, since by now the columns of all three
        // tables have been added.
        ReConnect();
        FillFirstValues(QStringLiteral("PersonInfo"), person);
        FillFirstValues(QStringLiteral("SavingsInfo"), savings);
        FillFirstValues(QStringLiteral("PensionInfo"), pension);
    }
};

// 1133 ----------------------------------------------------------------------

class TRetireDBAddAnnuityIncomeAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1133; }
    static QString ClassName() { return QStringLiteral("TRetireDBAddAnnuityIncomeAct"); }
    static QString Description() { return QStringLiteral("Annuity Incomes Accounts"); }

    // Only the table is tested here. The generator has its own test in UpdateDB, because the two
    // are made by separate statements.
    bool RequiresUpdate() override { return !TableExists(QStringLiteral("AnnuityActInfo")); }

    // Table and generator are tested one by one, so that a run which finds the table but no
    // generator still makes the generator. The column ActType_ID is not part of this table yet;
    // step 1154 adds it.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Deleting a client also deletes its annuity accounts, through the cascading foreign key.
        // Owner_ID is a plain integer without a foreign key, so the database does not check that
        // it names an existing row.
        if (!TableExists(QStringLiteral("AnnuityActInfo")))
            // The key is declared NOT NULL itself: DM_KEY may still allow nulls.
            ExecSQL(QStringLiteral("CREATE TABLE AnnuityActInfo (") + CR +
                    QStringLiteral("  AnnuityAct_ID DM_KEY NOT NULL,") + CR + QStringLiteral("  Name DM_STR30,") + CR +
                    QStringLiteral("  Client_ID DM_KEY,") + CR + QStringLiteral("  Owner_ID DM_INTEGER,") + CR +
                    QStringLiteral("  Data DM_MEMO,") + CR +
                    QStringLiteral("  CONSTRAINT AnnuityActInfo_PK PRIMARY KEY (AnnuityAct_ID),") + CR +
                    QStringLiteral("  CONSTRAINT AnnuityActInfo_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES CLIENTINFO "
                                   "(CLIENT_ID) ON DELETE CASCADE)"));
        // The generator can only be set up once the table is there, because it serves the key
        // column AnnuityAct_ID of that table. The name tested is GEN_ followed by the name of that
        // column.
        if (!GeneratorExists(QStringLiteral("GEN_AnnuityAct_ID")))
            AddKeyGenerator(QStringLiteral("AnnuityActInfo"), QStringLiteral("AnnuityAct_ID"), true);
    }
};

// 1134 ----------------------------------------------------------------------

class TMarketResponsivePayoutOptionUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1134; }
    static QString ClassName() { return QStringLiteral("TMarketResponsivePayoutOptionUpdate"); }
    static QString Description() { return QStringLiteral("Market Responsive Payout Option"); }

    // DCPreTaxAssetAlloc_ID is the first of the eight columns that this step spreads over three
    // tables, and it stands for all of them.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DCPreTaxAssetAlloc_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // This step has the same course as step 1132, but leaves at once when its probe column
        // exists, so in that case the other two tables are not looked at either.
        if (!RequiresUpdate())
            return;
        const QString i = QStringLiteral("DM_INTEGER");
        const QString zero = QStringLiteral("0");
        // An allocation and a time horizon come as a pair: PersonInfo gets two pairs, for the
        // pre-tax and the Roth part, and SavingsInfo and PensionInfo get one pair each. The
        // numbers start at 0, so rows stored before hold a number and not null.
        const QList<TNewColumn> person =
            AddMissingColumns(QStringLiteral("PersonInfo"), {{QStringLiteral("DCPreTaxAssetAlloc_ID"), i, zero},
                                                             {QStringLiteral("DCRothAssetAlloc_ID"), i, zero},
                                                             {QStringLiteral("DCPreTaxTimeHorizon_ID"), i, zero},
                                                             {QStringLiteral("DCRothTimeHorizon_ID"), i, zero}});
        const QList<TNewColumn> savings =
            AddMissingColumns(QStringLiteral("SavingsInfo"), {{QStringLiteral("AssetAlloc_ID"), i, zero},
                                                              {QStringLiteral("TimeHorizon_ID"), i, zero}});
        const QList<TNewColumn> pension =
            AddMissingColumns(QStringLiteral("PensionInfo"), {{QStringLiteral("DefaultAssetAlloc_ID"), i, zero},
                                                              {QStringLiteral("DefaultTimeHorizon_ID"), i, zero}});
        // The columns of the three tables are in place now. The fills below name them and
        // therefore need the new connection.
        ReConnect();
        FillFirstValues(QStringLiteral("PersonInfo"), person);
        FillFirstValues(QStringLiteral("SavingsInfo"), savings);
        FillFirstValues(QStringLiteral("PensionInfo"), pension);
    }
};

// 1135 ----------------------------------------------------------------------

class TUpdatedFlagsUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1135; }
    static QString ClassName() { return QStringLiteral("TUpdatedFlagsUpdate"); }
    static QString Description()
    {
        return QStringLiteral("Update timestamp for Paychecks, Pension and Asset Alloc tables");
    }

    // PaycheckInfo is the first table that UpdateDB extends, and its Updated_DateTime stands for
    // the columns of all three tables.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PaycheckInfo"), QStringLiteral("Updated_DateTime"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The columns have to exist before the script runs, because Firebird compiles a trigger
        // when it is created and refuses one that names an unknown column. They get no first
        // value: rows stored before have a null Created_DateTime, which the update triggers below
        // leave alone, and get an Updated_DateTime with their next change.
        for (const QString& table :
             {QStringLiteral("PaycheckInfo"), QStringLiteral("PensionInfo"), QStringLiteral("AssetAllocInfo")})
            AddMissingColumns(table, {{QStringLiteral("Created_DateTime"), QStringLiteral("DM_DATETIME"), QString()},
                                      {QStringLiteral("Updated_DateTime"), QStringLiteral("DM_DATETIME"), QString()}});
        // CREATE OR ALTER replaces a trigger whole, so each body repeats the earlier duties, such
        // as drawing the key and calling ClientInfoChanged or PersonInfoChanged; leaving one out
        // would switch it off. The stamps overwrite what the caller sends. A paycheck whose
        // employer is null or unknown gets the smallest EMPLOYER_ID: with employers 3 and 7, a
        // paycheck for 5 is stored under 3, and with no employers it gets null. SET TERM makes ^
        // the end mark, since the bodies contain semicolons, and the last line restores it.
        DBAccess().ExecuteScript(
            QStringLiteral("SET TERM ^ ;\n"
                           "CREATE OR ALTER TRIGGER TRIG_ASSETALLOCINFO_BI FOR ASSETALLOCINFO\n"
                           "ACTIVE BEFORE INSERT POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  IF (NEW.ASSETALLOC_ID IS NULL) THEN NEW.ASSETALLOC_ID = GEN_ID(GEN_ASSETALLOC_ID, 1);\n"
                           "  NEW.Created_DateTime = CURRENT_TIMESTAMP;\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
                           "END^\n"
                           "CREATE OR ALTER TRIGGER TRIG_ASSETALLOCINFO_BU FOR ASSETALLOCINFO\n"
                           "ACTIVE BEFORE UPDATE POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
                           "END^\n"
                           "CREATE OR ALTER TRIGGER TRIG_PAYCHECKINFO_BI FOR PAYCHECKINFO\n"
                           "ACTIVE BEFORE INSERT POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  IF (NEW.PAYCHECK_ID IS NULL) THEN NEW.PAYCHECK_ID = GEN_ID(GEN_PAYCHECK_ID, 1);\n"
                           "  NEW.Created_DateTime = CURRENT_TIMESTAMP;\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  IF ((NEW.EMPLOYER_ID IS NULL) OR\n"
                           "      (NOT EXISTS (SELECT 1 FROM EMPLOYERINFO WHERE EMPLOYER_ID = NEW.EMPLOYER_ID))) THEN\n"
                           "    SELECT MIN(EMPLOYER_ID) FROM EMPLOYERINFO INTO NEW.EMPLOYER_ID;\n"
                           "  EXECUTE PROCEDURE PersonInfoChanged(NEW.Person_ID);\n"
                           "END^\n"
                           "CREATE OR ALTER TRIGGER TRIG_PAYCHECKINFO_BU FOR PAYCHECKINFO\n"
                           "ACTIVE BEFORE UPDATE POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  EXECUTE PROCEDURE PersonInfoChanged(NEW.Person_ID);\n"
                           "END^\n"
                           "CREATE OR ALTER TRIGGER TRIG_PENSIONINFO_BI FOR PENSIONINFO\n"
                           "ACTIVE BEFORE INSERT POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  NEW.Created_DateTime = CURRENT_TIMESTAMP;\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  IF (NEW.PENSION_ID IS NULL) THEN NEW.PENSION_ID = GEN_ID(GEN_PENSION_ID, 1);\n"
                           "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
                           "END^\n"
                           "CREATE OR ALTER TRIGGER TRIG_PENSIONINFO_BU FOR PENSIONINFO\n"
                           "ACTIVE BEFORE UPDATE POSITION 0\n"
                           "AS\n"
                           "BEGIN\n"
                           "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                           "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
                           "END^\n"
                           "SET TERM ; ^\n"));
    }
};

// 1136 ----------------------------------------------------------------------

class TArchiveErasedFlag : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1136; }
    static QString ClassName() { return QStringLiteral("TArchiveErasedFlag"); }
    static QString Description() { return QStringLiteral("Archive erased flag"); }

    // Tests for the column alone. The first values and the two triggers belong to the same step,
    // but are not looked at here.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("ReportArchive"), QStringLiteral("ArchiveErased"));
    }

    // Adds the flag, sets it in the stored rows and then installs the triggers that keep it in
    // step with Print_Archive from then on.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // No first value is given in this list, because the right one differs from row to row. The
        // two updates below set it from Print_Archive.
        AddMissingColumns(QStringLiteral("ReportArchive"),
                          {{QStringLiteral("ArchiveErased"), QStringLiteral("DM_TF"), QString()}});
        ReConnect();
        // The flag follows the archived print; setting it again changes nothing.
        ExecSQL(QStringLiteral("UPDATE ReportArchive SET ArchiveErased = 'F' WHERE Print_Archive IS NOT NULL"));
        // The two conditions are opposites, so together they reach every row, and none of them is
        // left with a null flag.
        ExecSQL(QStringLiteral("UPDATE ReportArchive SET ArchiveErased = 'T' WHERE Print_Archive IS NULL"));
        // The triggers make ArchiveErased a derived value: whatever a statement writes into it is
        // replaced. An update that sets it to 'T' while the print is still there stores 'F';
        // setting PRINT_ARCHIVE to null stores 'T'. Code that wants to change the flag must
        // therefore change the print. On insert, the key and PRINT_DATETIME are set only where the
        // caller left them null.
        DBAccess().ExecuteScript(QStringLiteral(
            "SET TERM ^ ;\n"
            "CREATE OR ALTER TRIGGER TRIG_REPORTARCHIVE_BU FOR REPORTARCHIVE\n"
            "ACTIVE BEFORE UPDATE POSITION 0\n"
            "AS\n"
            "BEGIN\n"
            "  IF (NEW.PRINT_ARCHIVE IS NULL) THEN NEW.ArchiveErased = 'T'; ELSE NEW.ArchiveErased = 'F';\n"
            "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
            "END^\n"
            "CREATE OR ALTER TRIGGER TRIG_REPORTARCHIVE_BI FOR REPORTARCHIVE\n"
            "ACTIVE BEFORE INSERT POSITION 0\n"
            "AS\n"
            "BEGIN\n"
            "  IF (NEW.REPORTARCHIVE_ID IS NULL) THEN NEW.REPORTARCHIVE_ID = GEN_ID(GEN_REPORTARCHIVE_ID, 1);\n"
            "  IF (NEW.PRINT_DATETIME IS NULL) THEN NEW.PRINT_DATETIME = CURRENT_TIMESTAMP;\n"
            "  IF (NEW.PRINT_ARCHIVE IS NULL) THEN NEW.ArchiveErased = 'T'; ELSE NEW.ArchiveErased = 'F';\n"
            "  EXECUTE PROCEDURE ClientInfoChanged(NEW.CLIENT_ID);\n"
            "END^\n"
            "SET TERM ; ^\n"));
    }
};

// 1137 ----------------------------------------------------------------------

class TCustomPlansAgentId : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1137; }
    static QString ClassName() { return QStringLiteral("TCustomPlansAgentId"); }
    static QString Description() { return QStringLiteral("Add Agent Id to CustomPlanInfo"); }

    // The foreign key is the last thing this step makes, so its presence shows that the column is
    // there too. The test also answers true for a database that has the column but has lost the
    // key.
    bool RequiresUpdate() override
    {
        return !ConstraintExists(QStringLiteral("CustomPlanInfo"), QStringLiteral("CustomPlanInfo_FK1"));
    }

    // Column and key are made separately. If only the key is missing, for instance because step
    // 1139 was cut short between dropping and restoring it, this step leaves the column as it is
    // and just adds the key.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        const QString table = QStringLiteral("CustomPlanInfo");
        // Firebird would refuse to add a column that exists, so this part is passed over when only
        // the foreign key is missing.
        if (!FieldExists(table, QStringLiteral("Agent_Id")))
        {
            // Where DM_KEY is already NOT NULL, plans stored before have no
            // agent to name and Firebird refuses the column; it then gets the
            // nullable integer domain that the next step gives it anyway.
            const bool keyNotNull = DomainIsNotNull(QStringLiteral("DM_KEY")) && TableHasRows(table);
            // With a NOT NULL DM_KEY and plans in the table the column becomes DM_INTEGER, and
            // step 1139 then finds nothing to do. With an empty table, or while DM_KEY allows
            // nulls, it becomes DM_KEY and step 1139 converts it later.
            ExecSQL(QStringLiteral("ALTER TABLE CustomPlanInfo ADD Agent_Id ") +
                    (keyNotNull ? QStringLiteral("DM_INTEGER") : QStringLiteral("DM_KEY")));
        }
        // The foreign key is built on the column just added, so the connection is renewed first.
        ReConnect();
        // Plans stored before have a null Agent_Id, and a foreign key does not check nulls, so
        // they stay valid. From now on deleting an agent deletes the plans that name it, while
        // plans without an agent stay.
        ExecSQL(CustomPlanAgentKeySQL);
    }
};

// 1138 ----------------------------------------------------------------------

class TEmployerSimpleMode : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1138; }
    static QString ClassName() { return QStringLiteral("TEmployerSimpleMode"); }
    static QString Description() { return QStringLiteral("Emloyer simple mode"); }

    // The step adds a single column, so this test covers it in full.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("EmployerInfo"), QStringLiteral("EmployerMode_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        // Unlike most numeric columns of these steps, this one starts at 1 and not at 0. The value
        // goes into the employers stored before.
        AddAndFillColumns(QStringLiteral("EmployerInfo"),
                          {{QStringLiteral("EmployerMode_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("1")}});
    }
};

// 1139 ----------------------------------------------------------------------

class TCustmPlanAgentIdMod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1139; }
    static QString ClassName() { return QStringLiteral("TCustmPlanAgentIdMod"); }
    static QString Description()
    {
        return QStringLiteral("Converts domain of AgentId in CustomPlanInfo from DM_KEY to Integer");
    }

    // Both conditions are needed: without the column there is nothing to convert, and a column
    // that is already DM_INTEGER is done. The second case arises when step 1137 had to choose
    // DM_INTEGER itself.
    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("CustomPlanInfo"), QStringLiteral("Agent_ID")) &&
               !FieldHasDomain(QStringLiteral("CustomPlanInfo"), QStringLiteral("Agent_ID"),
                               QStringLiteral("DM_INTEGER"));
    }

    // Takes the foreign key off, changes the domain of the column and puts the key back. The
    // domain changes from DM_KEY to DM_INTEGER because a plan may have no agent, which a NOT NULL
    // key domain would forbid.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        const QString table = QStringLiteral("CustomPlanInfo");
        const QString fk = QStringLiteral("CustomPlanInfo_FK1");
        // The key is dropped only if it is there, since dropping an unknown constraint is an
        // error. The re-connect comes right after, so that the column is changed on a connection
        // that no longer knows the key.
        if (ConstraintExists(table, fk))
        {
            ExecSQL(QStringLiteral("ALTER TABLE CustomPlanInfo DROP CONSTRAINT CustomPlanInfo_FK1"));
            ReConnect();
        }
        // The column is spelled Agent_Id here and Agent_ID in the test above. Firebird ignores the
        // case of unquoted names, so both mean the same column.
        SwitchFieldDomain(table, QStringLiteral("Agent_Id"), QStringLiteral("DM_INTEGER"));
        ReConnect();
        // Also adds the key when it was missing from the start, so the step ends with it in place
        // in either case. The shared constant keeps this key the same as the one from step 1137,
        // cascade included.
        if (!ConstraintExists(table, fk))
            ExecSQL(CustomPlanAgentKeySQL);
    }
};

// 1141 ----------------------------------------------------------------------

class TSavingsActRetireTx : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1141; }
    static QString ClassName() { return QStringLiteral("TSavingsActRetireTx"); }
    static QString Description() { return QStringLiteral("Savings Account Transfers"); }

    // RetireTransfer_ID is the first of four columns. A fifth one for the same transfers,
    // RetireTransferOccurs_ID, comes with step 1144 and has its own test there.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("RetireTransfer_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString zero = QStringLiteral("0");
        // The four columns start at 0, so accounts stored before hold numbers and not nulls in
        // their transfer fields.
        AddAndFillColumns(QStringLiteral("SavingsInfo"),
                          {{QStringLiteral("RetireTransfer_ID"), QStringLiteral("DM_INTEGER"), zero},
                           {QStringLiteral("RetireTransferSource_ID"), QStringLiteral("DM_INTEGER"), zero},
                           {QStringLiteral("RetireTransferDollar"), QStringLiteral("DM_FLOAT"), zero},
                           {QStringLiteral("RetireTransferPercent"), QStringLiteral("DM_FLOAT"), zero}});
    }
};

// 1142 ----------------------------------------------------------------------

class TRateOfReturnPrimaryKey : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1142; }
    static QString ClassName() { return QStringLiteral("TRateOfReturnPrimaryKey"); }
    static QString Description() { return QStringLiteral("Rate of Return Primary Key"); }

    // As in step 1128, a primary key of whatever name is enough, whether or not it is called
    // PK_RATEOFRETURNINFO.
    bool RequiresUpdate() override { return !HasPrimaryKey(QStringLiteral("RateOfReturnInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        // Domains and keys are seen to before the primary key is added, because Firebird accepts a
        // primary key only on a column that is NOT NULL. The status is handed on, so that this
        // part can report as well.
        FixDomainsAndKeys(aStatus);
        // ROR_ID becomes the key. Rows that have none get one from GEN_ROR_ID first, as a null
        // would make Firebird refuse the constraint.
        AddPrimaryKey(QStringLiteral("RATEOFRETURNINFO"), QStringLiteral("PK_RATEOFRETURNINFO"),
                      QStringLiteral("ROR_ID"), QStringLiteral("GEN_ROR_ID"), aStatus, true);
    }
};

// 1143 ----------------------------------------------------------------------

class TTableGuids : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1143; }
    static QString ClassName() { return QStringLiteral("TTableGuids"); }
    static QString Description() { return QStringLiteral("GUIDs for Clientinfo, Employerinfo, Customplaninfo"); }

    // The list is built on the first call and then shared, so callers get a reference to the same
    // strings. Each literal but the last must end with a blank: without the one after PensionInfo,
    // the next name would run into it as PensionInfoRetireDistInfo, and since there is no such
    // table, both tables would be passed over without an error.
    static const QStringList& Tables()
    {
        // In this order.
        static const QStringList tables =
            QStringLiteral(
                "ClientInfo EmployerInfo CustomPlaninfo PersonInfo ClientNotes InterestCalcInfo PensionInfo "
                "RetireDistInfo RetireIncomeInfo SocialSecurityInfo PaycheckInfo AnnuityCompInfo AssetAllocInfo "
                "CashInfusionInfo KnownIncomeInfo SavingsInfo IncomeChangeInfo CollegeInfo LifeInsNeedInfo "
                "LoanActInfo LoanInfo MeaInfo DN_InterestCalcInfo DN_TaxDeferralInfo NTierAnnuityInfo "
                "PaycheckFederalInfo AltPaycheckInfo PensionMaxInfo ProductCompareInfo RateOfReturnInfo "
                "ReportArchive ReportLogInfo RMDInfo RolloverInfo RothConversionInfo RothIraInfo "
                "StretchIraBeneInfo StretchIraEstateInfo StretchIraInfo Seventy2TInfo TaxDeferralInfo "
                "DBYosCostInfo EmploymentHistoryInfo FegliInfo TspAllocInfo TspContribTierInfo TspCustomAllocInfo")
                .split(QLatin1Char(' '));
        return tables;
    }

    // Tells only whether the column is there. It is not told apart from the case of a missing
    // table, which is why the callers also ask TableExists.
    bool HasGUID(const QString& aTablename) { return FieldExists(aTablename, QStringLiteral("GUID")); }

    // Tables that later steps remove (DN_InterestCalcInfo, DN_TaxDeferralInfo,
    // TspContribTierInfo) are passed over: a check-all run on a newer
    // database must not try to give a missing table a column.
    bool RequiresUpdate() override
    {
        // The domain is tested first because the columns are declared with it. If it is missing,
        // the step has work to do whatever the tables look like.
        if (!DomainExists(QStringLiteral("DM_VARCHAR40")))
            return true;
        // One table without the column is enough to answer true, and the search stops there.
        for (const QString& table : Tables())
            if (!HasGUID(table) && TableExists(table))
                return true;
        return false;
    }

    // Gives the listed tables a GUID column that starts out null; no values are made here.
    // DM_VARCHAR40 allows nulls, so the column can be added to tables with rows without a default.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString ss = QStringLiteral("SocialSecurityInfo");
        // The column comes from step 1131. The test keeps the update from failing on a database
        // that lacks it, and the WHERE leaves flags alone that already say 'T' or 'F'.
        if (FieldExists(ss, QStringLiteral("ClientHasWEP")))
            ExecSQL(QStringLiteral("UPDATE SocialSecurityInfo SET ClientHasWEP = 'F' WHERE ClientHasWEP IS NULL"));
        if (FieldExists(ss, QStringLiteral("SpouseHasWEP")))
            ExecSQL(QStringLiteral("UPDATE SocialSecurityInfo SET SpouseHasWEP = 'F' WHERE SpouseHasWEP IS NULL"));
        // Must run before the loop, since each ALTER TABLE names this domain. The text form of a
        // GUID has 36 characters, or 38 with braces, so 40 leaves room for either.
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR40"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40)"));
        // Repeats the test of RequiresUpdate for each table, so a run that was cut short goes on
        // with the tables still without the column. The table name is put into the statement as
        // text, since SQL takes no parameter in that place, and so goes through CheckSQLName.
        for (const QString& table : Tables())
            if (!HasGUID(table) && TableExists(table))
                ExecSQL(QStringLiteral("ALTER TABLE %1 ADD GUID DM_VARCHAR40").arg(CheckSQLName(table)));
    }
};

// 1144 ----------------------------------------------------------------------

class TSavingsActRetireTx2 : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1144; }
    static QString ClassName() { return QStringLiteral("TSavingsActRetireTx2"); }
    static QString Description() { return QStringLiteral("Savings Account Transfers Update"); }

    // Completes the transfer columns of step 1141 and has its own probe, because a database may
    // have the four earlier columns without this one.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SavingsInfo"), QStringLiteral("RetireTransferOccurs_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Starts at 0 like the transfer columns of step 1141, so the five columns agree in rows
        // stored before.
        AddAndFillColumns(QStringLiteral("SavingsInfo"), {{QStringLiteral("RetireTransferOccurs_ID"),
                                                           QStringLiteral("DM_INTEGER"), QStringLiteral("0")}});
    }
};

// 1145 ----------------------------------------------------------------------

class TSocialSecuritySurvivorBenes : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1145; }
    static QString ClassName() { return QStringLiteral("TSocialSecuritySurvivorBenes"); }
    static QString Description() { return QStringLiteral("Social Security Survivor Benefits"); }

    // The step adds a single column, so testing for it covers the whole step.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("SSIncludeSurvivor"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Persons stored before start with 'T', while the flags from steps 1130 and 1131 start
        // with 'F'. The value is SQL text and so carries its own quotes.
        AddAndFillColumns(QStringLiteral("PersonInfo"),
                          {{QStringLiteral("SSIncludeSurvivor"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}});
    }
};

// 1146 ----------------------------------------------------------------------

class TOSSPensionFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1146; }
    static QString ClassName() { return QStringLiteral("TOSSPensionFields"); }
    static QString Description()
    {
        return QStringLiteral("Orrivan Social Security fields for Pension start age and increase");
    }

    // ClientPensionStartAge stands for eight columns, four for the client and four for the spouse.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SocialSecurityInfo"), QStringLiteral("ClientPensionStartAge"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString ss = QStringLiteral("SocialSecurityInfo");
        // The null flags are replaced before the table is altered, as step 1143 does. Once no
        // nulls are left the update matches no row, so running it again does no harm.
        if (FieldExists(ss, QStringLiteral("ClientHasWEP")))
            ExecSQL(QStringLiteral("UPDATE SocialSecurityInfo SET ClientHasWEP = 'F' WHERE ClientHasWEP IS NULL"));
        if (FieldExists(ss, QStringLiteral("SpouseHasWEP")))
            ExecSQL(QStringLiteral("UPDATE SocialSecurityInfo SET SpouseHasWEP = 'F' WHERE SpouseHasWEP IS NULL"));
        // Client and spouse get the same four columns with the same first values: a start at age
        // 60 and month 1, no annual increase, and the compound flag off. Keep both halves alike
        // when changing one.
        AddAndFillColumns(
            ss, {{QStringLiteral("ClientPensionStartAge"), QStringLiteral("DM_INTEGER"), QStringLiteral("60")},
                 {QStringLiteral("ClientPensionStartMonth"), QStringLiteral("DM_INTEGER"), QStringLiteral("1")},
                 {QStringLiteral("ClientPensionAnnualInc"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                 {QStringLiteral("ClientPensionIncCompound"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
                 {QStringLiteral("SpousePensionStartAge"), QStringLiteral("DM_INTEGER"), QStringLiteral("60")},
                 {QStringLiteral("SpousePensionStartMonth"), QStringLiteral("DM_INTEGER"), QStringLiteral("1")},
                 {QStringLiteral("SpousePensionAnnualInc"), QStringLiteral("DM_FLOAT"), QStringLiteral("0")},
                 {QStringLiteral("SpousePensionIncCompound"), QStringLiteral("DM_TF"), QStringLiteral("'F'")}});
    }
};

// 1147 ----------------------------------------------------------------------

class TOSSUpdateFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1147; }
    static QString ClassName() { return QStringLiteral("TOSSUpdateFields"); }
    static QString Description() { return QStringLiteral("Social Security Features"); }

    // This test is the reverse of most others here: it looks for an old column. SSFRA is there
    // until the step renames it to CLIENTSSFRA, after which the answer is false.
    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("SocialSecurityInfo"), QStringLiteral("SSFRA"));
    }

    // Gathers renames, drops and additions into one ALTER TABLE, then fills the new columns,
    // carries the old earnings flags over into the status columns and drops those flags at the
    // end. Nothing is done without a test of its own, so the step picks up what remains.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("SocialSecurityInfo");
        const QString f = QStringLiteral("'F'");
        const QString zero = QStringLiteral("0");
        const QString dmFloat = QStringLiteral("DM_FLOAT");
        // Fifteen columns. The two earnings increases start at 3, the other numbers at 0 and the
        // two flags at 'F'; Data, a memo, has no first value.
        const QList<TNewColumn> columns = {
            {QStringLiteral("ClientBenefitStatus_ID"), QStringLiteral("DM_INTEGER"), zero},
            {QStringLiteral("SpouseBenefitStatus_ID"), QStringLiteral("DM_INTEGER"), zero},
            {QStringLiteral("ClientMonthlyBenefit"), dmFloat, zero},
            {QStringLiteral("SpouseMonthlyBenefit"), dmFloat, zero},
            {QStringLiteral("ClientHasExSpouseBenes"), QStringLiteral("DM_TF"), f},
            {QStringLiteral("ClientExSpousePIA"), dmFloat, zero},
            {QStringLiteral("ClientHasWidowBenes"), QStringLiteral("DM_TF"), f},
            {QStringLiteral("ClientWidowPIA"), dmFloat, zero},
            {QStringLiteral("ClientEarningsStartYear"), dmFloat, zero},
            {QStringLiteral("ClientEarningsEndYear"), dmFloat, zero},
            {QStringLiteral("ClientEarningsInc"), dmFloat, QStringLiteral("3")},
            {QStringLiteral("SpouseEarningsStartYear"), dmFloat, zero},
            {QStringLiteral("SpouseEarningsEndYear"), dmFloat, zero},
            {QStringLiteral("SpouseEarningsInc"), dmFloat, QStringLiteral("3")},
            {QStringLiteral("Data"), QStringLiteral("DM_MEMO"), QString()}};

        // One statement: the renames, the drops and the new columns, each
        // clause only while it is still to be made.
        QStringList clauses;
        // A rename keeps the stored values, which dropping and adding would lose. It is left out
        // when the old column is gone, which means that it is done, and also when the new name is
        // taken, since Firebird would then refuse the whole statement.
        const auto rename = [&](const QString& aOld, const QString& aNew) {
            if (FieldExists(table, aOld) && !FieldExists(table, aNew))
                clauses << QStringLiteral("ALTER COLUMN %1 TO %2").arg(aOld, aNew);
        };
        rename(QStringLiteral("SSFRA"), QStringLiteral("CLIENTSSFRA"));
        rename(QStringLiteral("LIFEEXPECTAGE"), QStringLiteral("CLIENTLIFEEXPECTAGE"));
        // These two columns are dropped without a successor, so their values are not carried over.
        for (const QString& old : {QStringLiteral("SSAGE62"), QStringLiteral("SSAGE70")})
            if (FieldExists(table, old))
                clauses << QStringLiteral("DROP %1").arg(old);
        // Collects the columns that really are to be added, so that the fill below does not touch
        // values in columns that were there before.
        QList<TNewColumn> added;
        for (const TNewColumn& c : columns)
            if (!FieldExists(table, c.Name))
            {
                clauses << QStringLiteral("ADD %1 %2").arg(c.Name, c.Declaration);
                added << c;
            }
        // With nothing left to change there would be only the bare start of an ALTER TABLE, which
        // is not valid SQL. Otherwise the clauses take effect together or not at all: on an old
        // table with none of the new columns, these are two renames, two drops and fifteen
        // additions in one statement.
        if (!clauses.isEmpty())
            ExecSQL(QStringLiteral("ALTER TABLE SocialSecurityInfo ") + clauses.join(QStringLiteral(", ")));

        // The zeros go in first, and the status 3 is then written over them. In the reverse order
        // the fill would reset the status to 0.
        FillFirstValues(table, added);
        // A row with ClientHasEarnings = 'F' gets status 3; one with 'T' or null keeps the 0 from
        // the fill. Once the old column has been dropped this is passed over, so a later run does
        // not overwrite a status that a user has chosen since.
        if (FieldExists(table, QStringLiteral("ClientHasEarnings")))
            ExecSQL(QStringLiteral(
                "UPDATE SocialSecurityInfo SET ClientBenefitStatus_ID = 3 WHERE ClientHasEarnings = 'F'"));
        if (FieldExists(table, QStringLiteral("SpouseHasEarnings")))
            ExecSQL(QStringLiteral(
                "UPDATE SocialSecurityInfo SET SpouseBenefitStatus_ID = 3 WHERE SpouseHasEarnings = 'F'"));
        // Comes last because the two updates above read these columns, and they are the only
        // source for the status.
        DropExistingColumns(table, {QStringLiteral("ClientHasEarnings"), QStringLiteral("SpouseHasEarnings")});
    }
};

// 1148 ----------------------------------------------------------------------

class TAddPELXConfigsTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1148; }
    static QString ClassName() { return QStringLiteral("TAddPELXConfigsTable"); }
    static QString Description() { return QStringLiteral("Configurations for various parts of PELX"); }

    // The table is made first and the rest follows from it, so its absence is what starts the
    // step.
    bool RequiresUpdate() override { return !TableExists(QStringLiteral("ConfigInfo")); }

    // Builds the table in stages: the bare table, its primary key, the key generator with the
    // insert stamps, the update trigger and the unique key. The later stages need the table and
    // can't change places with the first.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        // CONFIG_ID is declared NOT NULL here because Firebird refuses a primary key on a column
        // that may be null. DATA is a text blob (sub-type 1), so a configuration has no fixed
        // limit on its length.
        ExecSQL(QStringLiteral("CREATE TABLE ConfigInfo (") + CR + QStringLiteral("  CONFIG_ID DM_KEY NOT NULL,") + CR +
                QStringLiteral("  CONFIG_NAME VARCHAR(50),") + CR + QStringLiteral("  CREATED_DATETIME DM_DATETIME,") +
                CR + QStringLiteral("  UPDATED_DATETIME DM_DATETIME,") + CR +
                QStringLiteral("  CONFIG_TYPE_ID DM_KEY,") + CR + QStringLiteral("  DATA BLOB SUB_TYPE 1)"));
        // The table has just been created and is empty, so there is no row without a key to look
        // after.
        AddPrimaryKey(QStringLiteral("ConfigInfo"), QStringLiteral("ConfigInfo_PK"), QStringLiteral("Config_ID"),
                      QStringLiteral("GEN_CONFIG_ID"), aStatus, false);
        // The extra text goes into the insert trigger. It stamps a row only where the caller left
        // the time null, so a row can be stored with times of its own, unlike in the tables of
        // step 1135.
        AddKeyGenerator(
            QStringLiteral("ConfigInfo"), QStringLiteral("CONFIG_ID"), false,
            CR + QStringLiteral("  IF (NEW.CREATED_DATETIME IS NULL) THEN NEW.CREATED_DATETIME = CURRENT_TIMESTAMP;") +
                CR +
                QStringLiteral("  IF (NEW.UPDATED_DATETIME IS NULL) THEN NEW.UPDATED_DATETIME = CURRENT_TIMESTAMP;") +
                CR);
        // On an update the stamp is set without a test, so a caller can't keep or choose
        // UPDATED_DATETIME. CREATED_DATETIME is left to the caller's statement.
        ExecSQL(QStringLiteral("CREATE TRIGGER TRIG_ConfigInfo_BU FOR ConfigInfo BEFORE UPDATE") + CR +
                    QStringLiteral("AS BEGIN") + CR + QStringLiteral("  NEW.UPDATED_DATETIME = CURRENT_TIMESTAMP;") +
                    CR + QStringLiteral("END;"),
                false);
        // A name may occur once per type: 'A' with type 1 and 'A' with type 2 can stand side by
        // side, while a second 'A' with type 1 is refused. Code that saves a configuration must
        // update the row if the pair exists.
        ExecSQL(QStringLiteral(
            "ALTER TABLE ConfigInfo ADD CONSTRAINT UNQ1_CONFIGINFO UNIQUE (CONFIG_NAME, CONFIG_TYPE_ID)"));
    }
};

// 1150 ----------------------------------------------------------------------

class TIntCalcDistOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1150; }
    static QString ClassName() { return QStringLiteral("TIntCalcDistOptions"); }
    static QString Description()
    {
        return QStringLiteral("Interest Calculator Distribution Values for Accumulation & Distribution Option");
    }

    // The probe is PresentValueDist, the second column in the list. A table that has just
    // Calculation_ID therefore still counts as not updated.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("InterestCalcInfo"), QStringLiteral("PresentValueDist"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString i = QStringLiteral("DM_INTEGER");
        const QString fl = QStringLiteral("DM_FLOAT");
        // None of the twelve columns has a first value, so calculations stored before read as null
        // in them, and code that loads such a row has to allow for that. With nothing to fill, no
        // re-connect is needed here either.
        AddMissingColumns(QStringLiteral("InterestCalcInfo"), {{QStringLiteral("Calculation_ID"), i, QString()},
                                                               {QStringLiteral("PresentValueDist"), fl, QString()},
                                                               {QStringLiteral("InterestRateDist"), fl, QString()},
                                                               {QStringLiteral("NumberOfYearsDist"), fl, QString()},
                                                               {QStringLiteral("DepositsAYearDist"), i, QString()},
                                                               {QStringLiteral("DepositTypeDist_ID"), i, QString()},
                                                               {QStringLiteral("AmountOfDepositDist"), fl, QString()},
                                                               {QStringLiteral("PercentOfIncomeDist"), fl, QString()},
                                                               {QStringLiteral("DepositsOccurDist_ID"), i, QString()},
                                                               {QStringLiteral("FutureValueDist"), fl, QString()},
                                                               {QStringLiteral("IncreaseInDepositDist"), fl, QString()},
                                                               {QStringLiteral("TaxRateDist"), fl, QString()}});
    }
};

// 1151 ----------------------------------------------------------------------

class TMEAInfoUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1151; }
    static QString ClassName() { return QStringLiteral("TMEAInfoUpdate"); }
    static QString Description() { return QStringLiteral("Update Maximum Allowable Contribution table"); }

    // CalcType_ID is the first of the four new columns and stands for the step as a whole.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("MEAInfo"), QStringLiteral("CalcType_ID")); }

    // Reshapes the table in a fixed order: add the new columns, give them their general first
    // value, refine it from the old columns and the client's person row, and only then drop the
    // old columns. Moving the drops up would destroy the data that the refinement reads.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("MEAInfo");
        // The list of added columns governs the rest of the step. A value is derived from old data
        // only for a column in this list, so one that was there before keeps what the user has
        // entered.
        const QList<TNewColumn> added = AddMissingColumns(
            table, {{QStringLiteral("CalcType_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                    {QStringLiteral("NormalRetireAge"), QStringLiteral("DM_INTEGER"), QStringLiteral("65")},
                    {QStringLiteral("WorkStatus_ID"), QStringLiteral("DM_INTEGER"), QStringLiteral("0")},
                    {QStringLiteral("CalcYOS"), QStringLiteral("DM_TF"), QStringLiteral("'T'")}});
        ReConnect();
        FillFirstValues(table, added);
        // Two conditions: the target must be new, and the source must still exist. A row with
        // Is457Available = 'T' goes from 0 to 2; the rest keep the 0.
        if (HasColumn(added, QStringLiteral("CalcType_ID")) && FieldExists(table, QStringLiteral("Is457Available")))
            ExecSQL(QStringLiteral("UPDATE MEAInfo SET CalcType_ID = 2 WHERE Is457Available = 'T'"));
        // The client's own person row (type 0); the first by key should a
        // client have more than one.
        const QString clientRow = QStringLiteral("FROM PersonInfo p WHERE p.Client_ID = MEAInfo.Client_ID AND "
                                                 "p.Person_Type_ID = 0 ORDER BY p.PERSON_ID");
        // The 65 from the fill gives way to the client's own RetireAge: for a client whose person
        // row says 62, NormalRetireAge becomes 62.
        if (HasColumn(added, QStringLiteral("NormalRetireAge")))
            ExecSQL(QStringLiteral("UPDATE MEAInfo SET NormalRetireAge = (SELECT FIRST 1 p.RetireAge ") + clientRow +
                    QStringLiteral(")"));
        // The comparison is exact, upper and lower case included. 'Part-time' turns 0 into 1, and
        // another text or null leaves the 0.
        if (HasColumn(added, QStringLiteral("WorkStatus_ID")) && FieldExists(table, QStringLiteral("WorkStatus")))
            ExecSQL(QStringLiteral("UPDATE MEAInfo SET WorkStatus_ID = 1 WHERE WorkStatus = 'Part-time'"));
        // CalcYOS moves from PersonInfo to MEAInfo under the same name, so the source test has to
        // ask about the other table.
        if (HasColumn(added, QStringLiteral("CalcYOS")) &&
            FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("CalcYOS")))
            ExecSQL(QStringLiteral("UPDATE MEAInfo SET CalcYOS = (SELECT FIRST 1 p.CalcYOS ") + clientRow +
                    QStringLiteral(")"));
        // From here on the old values are gone. Is457Available and WorkStatus, which the updates
        // above read, are in this list.
        DropExistingColumns(table, DroppedColumns());
        // Removes the column for all persons, though only the value of the client's own row has
        // been carried over. It must stay behind the CalcYOS update above.
        DropExistingColumns(QStringLiteral("PersonInfo"), {QStringLiteral("CalcYOS")});
    }

    // The names are split at single blanks, so each literal but the last has to end with one.
    // Without the blank after ERCONTRIBYEAR the name would run into AFTERTAXTHROUGHLASTYEAR, and
    // neither column would be recognised.
    static QStringList DroppedColumns()
    {
        return QStringLiteral(
                   "Is457Available ADDITIONALINCOME ERCONTRIBTOTAL ERCONTRIB10YEAR THEBENEFIT ERCONTRIBYEAR "
                   "AFTERTAXTHROUGHLASTYEAR AFTERTAXLAST10YEARS EETHISYEAR125DOLLAR EETHISYEAR125PERCENT EETOTAL125 "
                   "EETOTALMN403B ERTOTAL125 ERTOTALMN403B EETENYEAR401K EETENYEAR457 EETENYEAR125 EETENYEAROP403B "
                   "EETENYEARMN403B EETENYEAROTHER ERTENYEAR401K ERTENYEAR457 ERTENYEAR125 ERTENYEAROP403B "
                   "ERTENYEARMN403B ERTENYEAROTHER ERDCCONTRIBHIRE EEDCCONTRIBHIRE EEDCCONTRIBTENYEAR "
                   "DCPERCENTVESTED ER125MAXMATCH LAST12MONTHSINCOME CHECKNUMBER YTDRETIRECONTRIB SELECTEDOPTION_ID "
                   "CUSTOMMEADATA MATURESAVER_ID PAYPERYEAR ERDCCONTRIBTENYEAR ERTotalOp403b ERTotal401k ERTotal457 "
                   "ERTotalOther WorkStatus")
            .split(QLatin1Char(' '));
    }
};

// 1152 ----------------------------------------------------------------------

class TPELXUsageLogging : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1152; }
    static QString ClassName() { return QStringLiteral("TPELXUsageLogging"); }
    static QString Description() { return QStringLiteral("Usage Logging"); }

    // PrintEventLog is the first table that UpdateDB creates, and it stands for the three tables
    // of this step.
    bool RequiresUpdate() override { return !TableExists(QStringLiteral("PrintEventLog")); }

    // PrintEventLog comes first because PrintEventLogReports refers to it by foreign key. The
    // first table is created without a further test, as RequiresUpdate has just found it missing;
    // the other tables and the generators have their own tests.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        // Trigger text for the two log tables whose time column is called Event_DateTime. It fills
        // in the time only if the caller gave none. The line breaks at both ends keep it apart
        // from the trigger text around it.
        const QString eventTime =
            CR + QStringLiteral("  IF (NEW.Event_DateTime IS NULL) THEN NEW.Event_DateTime = CURRENT_TIMESTAMP;") + CR;
        ExecSQL(QStringLiteral("CREATE TABLE PrintEventLog (") + CR +
                QStringLiteral("  PrintEvent_ID DM_KEY NOT NULL,") + CR +
                QStringLiteral("  Event_DateTime DM_DATETIME,") + CR + QStringLiteral("  ReportType DM_VARCHAR30,") +
                CR + QStringLiteral("  CoverID DM_VARCHAR30,") + CR +
                QStringLiteral("  CONSTRAINT PrintEventLog_PK PRIMARY KEY (PrintEvent_ID))"));
        if (!GeneratorExists(QStringLiteral("GEN_PrintEvent_ID")))
            AddKeyGenerator(QStringLiteral("PrintEventLog"), QStringLiteral("PrintEvent_ID"), true, eventTime);

        // One row per report of a print event, with its count. The rows hang on the event through
        // the cascading key: deleting the event deletes them, and a row that names an unknown
        // event is refused.
        if (!TableExists(QStringLiteral("PrintEventLogReports")))
            ExecSQL(QStringLiteral("CREATE TABLE PrintEventLogReports (") + CR +
                    QStringLiteral("  PrintEvent_ID DM_KEY,") + CR + QStringLiteral("  Report_ID DM_VARCHAR50,") + CR +
                    QStringLiteral("  PrintCount DM_INTEGER,") + CR +
                    QStringLiteral("  CONSTRAINT PrintLogReports_FK1 FOREIGN KEY (PrintEvent_ID) REFERENCES "
                                   "PrintEventLog (PrintEvent_ID) ON DELETE CASCADE)"));

        // Client_ID is a plain integer without a foreign key, so entries stay in the log when
        // their client is deleted. The column Calcualtor_ID is spelled that way in the database,
        // and queries have to use the same spelling.
        if (!TableExists(QStringLiteral("CalculatorUseLog")))
            ExecSQL(QStringLiteral("CREATE TABLE CalculatorUseLog (") + CR +
                    QStringLiteral("  CalculatorUse_ID DM_KEY NOT NULL,") + CR +
                    QStringLiteral("  Event_DateTime DM_DATETIME,") + CR +
                    QStringLiteral("  EventType_ID DM_INTEGER,") + CR + QStringLiteral("  Calcualtor_ID DM_INTEGER,") +
                    CR + QStringLiteral("  Client_ID DM_INTEGER,") + CR + QStringLiteral("  Details DM_MEMO,") + CR +
                    QStringLiteral("  CONSTRAINT CalculatorUseLog_PK PRIMARY KEY (CalculatorUse_ID))"));
        // The generator is made after its table, whose key column it serves and whose insert
        // trigger also gets the event time.
        if (!GeneratorExists(QStringLiteral("GEN_CalculatorUse_ID")))
        {
            AddKeyGenerator(QStringLiteral("CalculatorUseLog"), QStringLiteral("CalculatorUse_ID"), false, eventTime);
            // Nothing of the step is left open when it ends.
            Commit();
        }
    }
};

// 1153 ----------------------------------------------------------------------

class TRemoveDunmereTables : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1153; }
    static QString ClassName() { return QStringLiteral("TRemoveDunmereTables"); }
    static QString Description() { return QStringLiteral("Remove unused tables"); }

    // Either table is enough to start the step, so a run that has dropped just the first is
    // followed by one that drops the second.
    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("DN_InterestCalcInfo")) || TableExists(QStringLiteral("DN_TaxDeferralInfo"));
    }

    // Each drop tests for its own table, so it does not matter which of the two is left. Step 1143
    // lists both tables but passes over missing ones, so it does not stumble over them afterwards.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        DropTableIfExists(QStringLiteral("DN_InterestCalcInfo"));
        DropTableIfExists(QStringLiteral("DN_TaxDeferralInfo"));
    }
};

// 1154 ----------------------------------------------------------------------

class TUpdateAnnuityActInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1154; }
    static QString ClassName() { return QStringLiteral("TUpdateAnnuityActInfo"); }
    static QString Description() { return QStringLiteral("Update Annuity Account Info table"); }

    // The test is for the column alone. The table itself comes from step 1133, which has to run
    // before this one.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("AnnuityActInfo"), QStringLiteral("ActType_ID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (FieldExists(QStringLiteral("AnnuityActInfo"), QStringLiteral("ActType_ID")))
            return;
        // DM_KEY is NOT NULL by now, and Firebird adds a NOT NULL column to
        // stored rows only with a default; the default goes once every row
        // holds the value.
        ExecSQL(QStringLiteral("ALTER TABLE AnnuityActInfo ADD ActType_ID DM_KEY DEFAULT 1"));
        // The update below names the column just added and therefore runs on a new connection.
        ReConnect();
        // Has no WHERE on purpose of reaching the whole table: it writes the 1 into the rows
        // themselves, so that they no longer lean on the default, which the next statement
        // removes.
        ExecSQL(QStringLiteral("UPDATE AnnuityActInfo SET ActType_ID = 1"));
        // Without a default, an insert into AnnuityActInfo has to give an ActType_ID, since the
        // NOT NULL domain refuses the null that would otherwise be stored.
        ExecSQL(QStringLiteral("ALTER TABLE AnnuityActInfo ALTER ActType_ID DROP DEFAULT"));
    }
};

// 1155 ----------------------------------------------------------------------

class TCollegeFundngPrimaryKey : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1155; }
    static QString ClassName() { return QStringLiteral("TCollegeFundngPrimaryKey"); }
    static QString Description() { return QStringLiteral("Primary Key for College Funding"); }

    // A primary key of whatever name counts as done, as in steps 1128 and 1142.
    bool RequiresUpdate() override { return !HasPrimaryKey(QStringLiteral("COLLEGEINFO")); }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        // COLLEGE_ID becomes the key. Rows without a value draw one from GEN_COLLEGE_ID before the
        // constraint is added.
        AddPrimaryKey(QStringLiteral("COLLEGEINFO"), QStringLiteral("CollegeInfo_PK"), QStringLiteral("COLLEGE_ID"),
                      QStringLiteral("GEN_COLLEGE_ID"), aStatus, false);
        // Committed here as well: in a check-all run of a recorded step the
        // runner writes no VersionInfo row that would commit it.
        Commit();
    }
};

// 1156 ----------------------------------------------------------------------

class TPensionRetireAllocs : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1156; }
    static QString ClassName() { return QStringLiteral("TPensionRetireAllocs"); }
    static QString Description() { return QStringLiteral("Retire Income Bucket Data"); }

    // The probe is IncomeBuckets, the second column in the list, not the flag that goes with it.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("IncomeBuckets"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("PensionInfo");
        // Only the flag has a first value. IncomeBuckets stays null in pensions stored before,
        // which fits the flag's 'F' in the same rows.
        const QList<TNewColumn> added = AddMissingColumns(
            table, {{QStringLiteral("UseIncomeBuckets"), QStringLiteral("DM_TF"), QStringLiteral("'F'")},
                    {QStringLiteral("IncomeBuckets"), QStringLiteral("DM_MEMO"), QString()}});
        // Needed before the fill, because the update names UseIncomeBuckets, which this connection
        // has only just added.
        ReConnect();
        FillFirstValues(table, added);
    }
};

// 1157 ----------------------------------------------------------------------

class TRemoveUnneededGenerators : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1157; }
    static QString ClassName() { return QStringLiteral("TRemoveUnneededGenerators"); }
    static QString Description() { return QStringLiteral("Remove Unneeded Generators"); }

    // Answers true without looking at the database, so the decision is left to UpdateDB, which
    // tests each generator by itself and changes nothing once they are gone.
    bool RequiresUpdate() override { return true; }

    // Firebird refuses to drop a generator that a trigger still uses. Dropping a table removes its
    // triggers too, so this step belongs after step 1153, which removes the two DN_ tables.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        for (const QString& generator : {QStringLiteral("GEN_DN_INTEREST_ID"), QStringLiteral("GEN_DN_TAXDEFERRAL_ID"),
                                         QStringLiteral("GEN_NINTY24_ID"), QStringLiteral("GEN_SPLITANNUITY_ID")})
            DropGeneratorIfExists(generator);
    }
};

// 1158 ----------------------------------------------------------------------

class TClientInfoImportIDField : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1158; }
    static QString ClassName() { return QStringLiteral("TClientInfoImportIDField"); }
    static QString Description() { return QStringLiteral("Client Info Import ID Field"); }

    // The step adds this one column, so the test covers it in full.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("ImportID")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // There is no first value: clients stored before have a null ImportID, and a search by it
        // does not find them.
        AddMissingColumns(QStringLiteral("ClientInfo"),
                          {{QStringLiteral("ImportID"), QStringLiteral("DM_VARCHAR20"), QString()}});
    }
};

// 1159 ----------------------------------------------------------------------

class TPaperTrail : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1159; }
    static QString ClassName() { return QStringLiteral("TPaperTrail"); }
    static QString Description() { return QStringLiteral("Paper Trail"); }

    // Looks for the table only. UpdateDB goes by the same test and then checks the generator
    // separately.
    bool RequiresUpdate() override { return !TableExists(QStringLiteral("PaperTrailInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        // PaperTrail_Id is made NOT NULL in the declaration, as its primary key needs. Client_Id
        // has no foreign key, so deleting a client does not remove its entries here; code that
        // wants them gone has to delete them itself.
        ExecSQL(QStringLiteral("CREATE TABLE PaperTrailInfo (") + CR +
                QStringLiteral("  PaperTrail_Id DM_KEY NOT NULL,") + CR + QStringLiteral("  Client_Id DM_INTEGER,") +
                CR + QStringLiteral("  Created_Datetime DM_DATETIME,") + CR +
                QStringLiteral("  Description DM_VARCHAR50,") + CR + QStringLiteral("  Image DM_BINARY,") + CR +
                QStringLiteral("  Note DM_MEMO,") + CR +
                QStringLiteral("  CONSTRAINT PaperTrailInfo_PK PRIMARY KEY (PaperTrail_ID))"));
        // The added trigger text sets the creation time only when the caller left it null, so an
        // entry can be stored with an earlier time. No update trigger is made here, and the stamp
        // is not renewed by later changes.
        if (!GeneratorExists(QStringLiteral("GEN_PaperTrail_ID")))
            AddKeyGenerator(QStringLiteral("PaperTrailInfo"), QStringLiteral("PaperTrail_ID"), true,
                            CR +
                                QStringLiteral("  IF (NEW.Created_DateTime IS NULL) THEN NEW.Created_DateTime = "
                                               "CURRENT_TIMESTAMP;") +
                                CR);
    }
};

// 1160 ----------------------------------------------------------------------

class TFixTSPAllocInfo : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1160; }
    static QString ClassName() { return QStringLiteral("TFixTSPAllocInfo"); }
    static QString Description() { return QStringLiteral("Fix TSPAllocInfo table records"); }

    // The unique key is the last thing the step makes. As long as it is missing, for instance
    // because rows stood in its way, the answer stays true and a later check-all run tries again.
    bool RequiresUpdate() override
    {
        return !ConstraintExists(QStringLiteral("TSPAllocInfo"), QStringLiteral("TSPAllocInfo_CT1"));
    }

    // Removes duplicates, then adds the unique key that keeps new ones out; the key can't be added
    // while duplicates exist. With keys 5 and 8 for person 1 and type 2, row 5 goes, since 5 is
    // less than 8, and row 8 stays. Keys 9 and 10 for person 1 with a null type both stay, because
    // null = null is not true: the subquery finds no partner, and its max is null.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        // Of each group of rows of one person and TSP type only the newest
        // (largest key) stays; rows without a person or type are no group.
        auto del = CreateDSQL(QStringLiteral(
            "delete from tspallocinfo t where t.tspalloc_id < (select max(o.tspalloc_id) from tspallocinfo o "
            "where o.person_id = t.person_id and o.tsptype_id = t.tsptype_id and o.tspalloc_id <> t.tspalloc_id)"));
        del->Execute();
        // The count has to be read while the statement still exists. The statement is then
        // released before the commit.
        const qint64 removed = del->RowsAffected();
        del.reset();
        Commit();
        Report({}, QStringLiteral("TSPAllocInfo: %1 duplicate rows removed").arg(removed));
        // The delete above runs even if the key exists, and then finds nothing to remove. This
        // test keeps the step from adding the same constraint twice.
        if (ConstraintExists(QStringLiteral("TSPAllocInfo"), QStringLiteral("TSPAllocInfo_CT1")))
            return;
        // Firebird counts two keys that are alike but for a null in the same
        // place as equal, so rows kept above can stand in the way of the
        // unique key. They stay, and the key waits: the database is still
        // usable as before, and the reason is reported.
        if (HasRow(QStringLiteral(
                "select first 1 1 from tspallocinfo t where (t.person_id is not null or t.tsptype_id is not null) "
                "and exists (select 1 from tspallocinfo o where o.tspalloc_id <> t.tspalloc_id and "
                "o.person_id is not distinct from t.person_id and o.tsptype_id is not distinct from t.tsptype_id)")))
        {
            // Reported through the caller's status, whereas the count of removed rows above goes
            // out with an empty one. The step then ends normally, without an exception, so the
            // steps after it are not held up.
            Report(aStatus, QStringLiteral("TSPAllocInfo holds rows without a person or TSP type that repeat another "
                                           "row's; the unique key TSPAllocInfo_CT1 was not added."));
            return;
        }
        // From here on a person can have one row per TSP type, so code that stores an allocation
        // has to update the existing row and not insert a second one.
        ExecSQL(
            QStringLiteral("ALTER TABLE TSPAllocInfo ADD CONSTRAINT TSPAllocInfo_CT1 UNIQUE (Person_Id, TSPType_Id)"));
    }
};
}

// Appends the steps in rising order of their numbers; 1140 and 1149 have no class here. The order
// matters where steps build on each other: 1139 converts the column that 1137 adds, 1154 extends
// the table that 1133 creates, and 1157 follows the table removal of 1153. The classes are local
// to this file, so a new step takes part only once it has a line in this function.
void AddDBUpdates1128To1160(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TImportSettingsInfoPK>());
    aList.push_back(MakeDBUpgradeClass<TSavingsInfoInheritedRMD>());
    aList.push_back(MakeDBUpgradeClass<TRetireActsAssetType>());
    aList.push_back(MakeDBUpgradeClass<TSocialSecurityGPOandWEP>());
    aList.push_back(MakeDBUpgradeClass<TCashActPayoutOptions>());
    aList.push_back(MakeDBUpgradeClass<TRetireDBAddAnnuityIncomeAct>());
    aList.push_back(MakeDBUpgradeClass<TMarketResponsivePayoutOptionUpdate>());
    aList.push_back(MakeDBUpgradeClass<TUpdatedFlagsUpdate>());
    aList.push_back(MakeDBUpgradeClass<TArchiveErasedFlag>());
    aList.push_back(MakeDBUpgradeClass<TCustomPlansAgentId>());
    aList.push_back(MakeDBUpgradeClass<TEmployerSimpleMode>());
    aList.push_back(MakeDBUpgradeClass<TCustmPlanAgentIdMod>());
    aList.push_back(MakeDBUpgradeClass<TSavingsActRetireTx>());
    aList.push_back(MakeDBUpgradeClass<TRateOfReturnPrimaryKey>());
    aList.push_back(MakeDBUpgradeClass<TTableGuids>());
    aList.push_back(MakeDBUpgradeClass<TSavingsActRetireTx2>());
    aList.push_back(MakeDBUpgradeClass<TSocialSecuritySurvivorBenes>());
    aList.push_back(MakeDBUpgradeClass<TOSSPensionFields>());
    aList.push_back(MakeDBUpgradeClass<TOSSUpdateFields>());
    aList.push_back(MakeDBUpgradeClass<TAddPELXConfigsTable>());
    aList.push_back(MakeDBUpgradeClass<TIntCalcDistOptions>());
    aList.push_back(MakeDBUpgradeClass<TMEAInfoUpdate>());
    aList.push_back(MakeDBUpgradeClass<TPELXUsageLogging>());
    aList.push_back(MakeDBUpgradeClass<TRemoveDunmereTables>());
    aList.push_back(MakeDBUpgradeClass<TUpdateAnnuityActInfo>());
    aList.push_back(MakeDBUpgradeClass<TCollegeFundngPrimaryKey>());
    aList.push_back(MakeDBUpgradeClass<TPensionRetireAllocs>());
    aList.push_back(MakeDBUpgradeClass<TRemoveUnneededGenerators>());
    aList.push_back(MakeDBUpgradeClass<TClientInfoImportIDField>());
    aList.push_back(MakeDBUpgradeClass<TPaperTrail>());
    aList.push_back(MakeDBUpgradeClass<TFixTSPAllocInfo>());
}
