// Schema upgrade steps 1098 to 1127 (1108 is not used): the binary agent
// settings, the pension-maximisation, settings, group-history, report-log
// and Social Security tables, the Roth side of the TSP data and the TSP
// allocations as shares of the whole contribution, the employer local-tax
// configuration text, and the first values of new person, paycheck and
// pension columns.
#include "database/upgrade/UpgradeSteps.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QMap>
#include <QScopeGuard>
#include <cmath>
#include <optional>

namespace {

// ---------------------------------------------------------------------------

class TStretchIRAActType : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // These three functions are static, so a step can be identified without an object of its
    // class. The number gives the step its place in the sequence: within this group it rises by
    // one from class to class, with 1108 left out.
    static int UpdateNumber() { return 1098; }
    static QString ClassName() { return QStringLiteral("TStretchIRAActType"); }
    static QString Description() { return QStringLiteral("Strech IRA Account Type"); }

    // The missing column is itself the mark that the step is still to be done. Once UpdateDB has
    // added ActTypeID this returns false, and many of the steps below use the same kind of test.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("StretchIRAInfo"), QStringLiteral("ActTypeID"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumn(QStringLiteral("StretchIRAInfo"), QStringLiteral("ActTypeID"), QStringLiteral("DM_INTEGER"));
        // The reconnect stands between the new column and the first statement that uses it. Steps
        // that add a column and then fill it keep this order: add, reconnect, update.
        ReConnect();
        // There is no WHERE, so each existing row gets the same type. That is right only while the
        // column is new; a second run would overwrite types chosen since.
        ExecSQL(QStringLiteral("UPDATE StretchIRAInfo SET ActTypeID = 9"));
    }
};

// Moves the agent settings into a column of the binary blob domain. The
// bytes are copied by the engine; before a column that held them is
// dropped, every agent's copy is compared with the bytes read at the start,
// and a difference stops the step with the data still in place.
class TAgentInfoSettingsToBinary : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1099; }
    static QString ClassName() { return QStringLiteral("TAgentInfoSettingsToBinary"); }
    static QString Description() { return QStringLiteral("Update Agent Settings"); }

    bool RequiresUpdate() override
    {
        // Without the domain no column can be declared with it, so the answer is already known and
        // the field test is not needed.
        if (!DomainExists(QStringLiteral("DM_BINARY")))
            return true;
        return !FieldHasDomain(QStringLiteral("AGENTINFO"), QStringLiteral("SETTINGS"), QStringLiteral("DM_BINARY"));
    }

    // The settings travel there and back: SETTINGS is copied to TEMP_SETTINGS, dropped, created
    // again with the binary domain and filled from TEMP_SETTINGS. The detour is needed because the
    // new column must carry the same name as the old one. Each of the two copies is checked before
    // the column it was taken from is dropped.
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!DomainExists(QStringLiteral("DM_BINARY")))
        {
            // The domain has to exist before a column can be declared with it. Step 1104 also uses
            // DM_BINARY for the GroupHist table, so this step has to run before that one.
            ExecSQL(QStringLiteral("CREATE DOMAIN DM_BINARY AS BLOB SUB_TYPE 0 SEGMENT SIZE 80;"));
            ReConnect();
        }
        const QString table = QStringLiteral("AGENTINFO");
        const QString settings = QStringLiteral("SETTINGS");
        const QString temp = QStringLiteral("TEMP_SETTINGS");
        if (FieldHasDomain(table, settings, QStringLiteral("DM_BINARY")))
            return;

        if (FieldExists(table, settings))
        {
            // Read before anything is changed, since this map is the reference for CheckCopy.
            // After the update below, the old column and the copy are compared through it.
            const TSettingsMap original = ReadSettings(settings);
            if (AddColumn(table, temp, QStringLiteral("DM_BINARY")))
                ReConnect();
            // This fills TEMP_SETTINGS for all agents, so contents left there by a run that
            // stopped before the drop do not matter.
            ExecSQL(QStringLiteral("UPDATE AgentInfo SET TEMP_SETTINGS = SETTINGS"));
            CheckCopy(original, temp, aStatus);
            // Reached only when CheckCopy returned normally. On a difference it throws, and
            // SETTINGS is still there with its bytes.
            ExecSQL(QStringLiteral("ALTER TABLE AgentInfo DROP settings"));
            ReConnect();
        }
        // From here the settings live in TEMP_SETTINGS (also when an earlier
        // run stopped after dropping the old column).
        if (!FieldExists(table, temp))
        {
            // Neither column exists here, so there is nothing to carry over: an empty SETTINGS
            // column completes the step.
            AddColumn(table, settings, QStringLiteral("DM_BINARY"));
            ReConnect();
            return;
        }
        // The reference is read again from TEMP_SETTINGS and not taken from the first map, because
        // a run that continues after the old column was dropped never had that map.
        const TSettingsMap saved = ReadSettings(temp);
        AddColumn(table, settings, QStringLiteral("DM_BINARY"));
        ReConnect();
        ExecSQL(QStringLiteral("UPDATE AgentInfo SET SETTINGS = TEMP_SETTINGS"));
        CheckCopy(saved, settings, aStatus);
        // TEMP_SETTINGS is the last place with the checked bytes until the comparison above has
        // passed, so the drop must stay after CheckCopy.
        ExecSQL(QStringLiteral("ALTER TABLE AgentInfo DROP Temp_settings"));
        ReConnect();
    }

private:
    // Agent id -> the column's bytes (no value for null).
    using TSettingsMap = QMap<int, std::optional<QByteArray>>;

    // Reads one column for all agents into memory. The field name is put straight into the SQL
    // text, so it has to be a column name fixed in the code, as the two used by UpdateDB are.
    TSettingsMap ReadSettings(const QString& aField)
    {
        TSettingsMap result;
        auto q = CreateCursorFmt(QStringLiteral("SELECT AGENT_ID, %1 FROM AgentInfo"), {aField});
        for (q->Open(); !q->Eof(); q->Next())
        {
            const TFBField& f = q->Field(1);
            // Null and an empty blob are kept apart by the optional: a null QByteArray and an
            // empty one compare as equal, so the bytes alone could not show that a null had turned
            // into an empty value.
            result.insert(q->Field(0).AsInteger(), f.IsNull() ? std::nullopt : std::optional<QByteArray>(f.AsBlob()));
        }
        return result;
    }

    // Compares the copy with the bytes read earlier, agent by agent, and collects all differing
    // ids before it fails, so that the message names the whole list and not just the first one.
    void CheckCopy(const TSettingsMap& aExpected, const QString& aField, const TDBUpdateStatusMsg& aStatus)
    {
        const TSettingsMap copied = ReadSettings(aField);
        QStringList differing;
        // The test with contains() is needed besides the comparison. For an id that is missing
        // from the copy, value() gives an optional without a value, which would equal an expected
        // null and hide the lost row.
        for (auto it = aExpected.cbegin(); it != aExpected.cend(); ++it)
            if (!copied.contains(it.key()) || copied.value(it.key()) != it.value())
                differing << QString::number(it.key());
        if (differing.isEmpty())
            return;
        const QString msg =
            QStringLiteral("The settings of agent(s) %1 could not be copied unchanged; the agent settings were left "
                           "where they are.")
                .arg(differing.join(QStringLiteral(", ")));
        // Reported before the throw, so the message reaches the status receiver even if the caller
        // handles the exception in its own way.
        Report(aStatus, msg, rlError);
        throw EPELXException(msg);
    }
};

class TDefaultPersonInfoValues : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1100; }
    static QString ClassName() { return QStringLiteral("TDefaultPersonInfoValues"); }
    static QString Description() { return QStringLiteral("Default Person Info Field Values"); }

    // There is no schema change to test for, so the step always asks to run. That does no harm on
    // repetition, because each update in UpdateDB touches only rows where its field is still null.
    bool RequiresUpdate() override { return true; }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Only nulls are replaced, so an answer already stored for a person stays. Three fields
        // start as 'F', but CalcYearsInPlan starts as 'T'. The first three statements pass false,
        // as do the statements of the one-transaction conversion in TTSPAllocationUpdate, and the
        // last one leaves that argument at its default; a new field belongs before the last
        // statement.
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET MilitarySvcDepMade = 'F' WHERE MilitarySvcDepMade IS NULL"),
                false);
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET DB_DROP_Balance_Known = 'F' WHERE DB_DROP_Balance_Known IS NULL"),
                false);
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET CalcYearsInPlan = 'T' WHERE CalcYearsInPlan IS NULL"), false);
        ExecSQL(QStringLiteral(
            "UPDATE PersonInfo SET FEDFERSVATitle38Worker = 'F' WHERE FEDFERSVATitle38Worker IS NULL"));
    }
};

class TClientFederalAddIncome : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1101; }
    static QString ClassName() { return QStringLiteral("TClientFederalAddIncome"); }
    static QString Description() { return QStringLiteral("Client Federal Add Incomes"); }

    // IncludeClientAnnual stands for the whole group of four client columns that UpdateDB adds.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("IncludeClientAnnual"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("PaycheckFederalInfo");
        // IncludeSpouseAnnual is not created by this step and has to be there already. Since it is
        // an existing column it can be filled before the schema change and needs no reconnect.
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET IncludeSpouseAnnual = 'F' WHERE IncludeSpouseAnnual IS NULL"));
        AddColumn(table, QStringLiteral("IncludeClientAnnual"), QStringLiteral("DM_TF"));
        AddColumn(table, QStringLiteral("ClientAnnualIncome"), QStringLiteral("DM_FLOAT"));
        AddColumn(table, QStringLiteral("ClientAnnualFedTaxes"), QStringLiteral("DM_FLOAT"));
        AddColumn(table, QStringLiteral("ClientAnnualStateTaxes"), QStringLiteral("DM_FLOAT"));
        ReConnect();
        // The flag is the one new column that gets a first value. The three amounts are left
        // without one by this step, so code reading them has to expect null for older rows.
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET IncludeClientAnnual = 'F' WHERE IncludeClientAnnual IS NULL"));
    }
};

// Key columns are declared NOT NULL where a primary key follows: a primary
// key needs it, and DM_KEY itself is NOT NULL only after the later one-time
// repair of domains and keys.
class TPensionMaxTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1102; }
    static QString ClassName() { return QStringLiteral("TPensionMaxTable"); }
    static QString Description() { return QStringLiteral("Add Pension Max table"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("PensionMaxInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("PensionMaxInfo");
        // The table, its keys, the generator and the trigger are each tested for separately, so
        // objects that already exist are left alone and the missing ones are still made. The order
        // matters: keys, generator and trigger all refer to the table.
        if (!TableExists(table))
            ExecSQL(QStringLiteral("CREATE TABLE PensionMaxInfo (") + CR +
                    QStringLiteral("  PENSIONMAX_ID DM_KEY NOT NULL,") + CR +
                    QStringLiteral("  CLIENT_ID DM_KEY NOT NULL,") + CR + QStringLiteral("  DATA DM_MEMO);"));
        AddPrimaryKeyIfMissing(table, QStringLiteral("PensionMaxInfo_PK"), QStringLiteral("PensionMax_ID"));
        // The foreign key needs CLIENT_ID to be a primary or unique key of CLIENTINFO, as the
        // engine refuses a reference to other columns.
        AddForeignKeyIfMissing(table, QStringLiteral("PensionMaxInfo_FK1"), QStringLiteral("CLIENT_ID"),
                               QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
        // The last argument carries the same ClientInfoChanged call that the update trigger below
        // makes, so that new rows as well as changed ones mark their client as changed.
        AddKeyGeneratorIfMissing(table, QStringLiteral("PensionMax_ID"), false,
                                 CR + QStringLiteral("  execute procedure ClientInfoChanged(new.CLIENT_ID);") + CR);
        // A BEFORE UPDATE trigger, so the call runs within the same transaction as the change of
        // the row and is undone with it. The procedure ClientInfoChanged must exist already, since
        // the engine resolves the name when the trigger is created.
        if (!TriggerExists(QStringLiteral("PensionMaxInfo_BU")))
            ExecSQL(QStringLiteral("CREATE TRIGGER PensionMaxInfo_BU FOR PensionMaxInfo") + CR +
                    QStringLiteral("ACTIVE BEFORE UPDATE POSITION 0") + CR + QStringLiteral("AS BEGIN") + CR +
                    QStringLiteral("  execute procedure ClientInfoChanged(new.CLIENT_ID);") + CR +
                    QStringLiteral("END;"));
        Commit();
    }
};

class TSettingsInfoTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1103; }
    static QString ClassName() { return QStringLiteral("TSettingsInfoTable"); }
    static QString Description() { return QStringLiteral("Create Settings Info Table"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("SettingsInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // This step gives the table a primary key but no generator, so whoever inserts a row has
        // to supply SETTINGS_ID. NOT NULL is written out because the primary key below requires
        // it.
        if (!TableExists(QStringLiteral("SettingsInfo")))
            ExecSQL(QStringLiteral("CREATE TABLE SettingsInfo (SETTINGS_ID DM_KEY NOT NULL, DATA DM_MEMO);"));
        AddPrimaryKeyIfMissing(QStringLiteral("SettingsInfo"), QStringLiteral("SettingsInfo_PK"),
                               QStringLiteral("Settings_ID"));
    }
};

class TGroupHistTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1104; }
    static QString ClassName() { return QStringLiteral("TGroupHistTable"); }
    static QString Description() { return QStringLiteral("Create Group Historical Table"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("GroupHist")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // DATA uses the domain DM_BINARY, which step 1099 creates when it is missing. Running this
        // step before that one would fail on an unknown domain.
        if (!TableExists(QStringLiteral("GroupHist")))
            ExecSQL(QStringLiteral("CREATE TABLE GroupHist (GROUPHIST_ID DM_KEY NOT NULL, DATA DM_BINARY);"));
        // The generator for this key is not made here but two steps later, in TGroupHistGenerator.
        AddPrimaryKeyIfMissing(QStringLiteral("GroupHist"), QStringLiteral("GroupHist_PK"),
                               QStringLiteral("GroupHist_ID"));
    }
};

class TGroupHistDescription : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1105; }
    static QString ClassName() { return QStringLiteral("TGroupHistDescription"); }
    static QString Description() { return QStringLiteral("Add Description to Group Historical Table"); }

    // The table itself comes from the step before, TGroupHistTable; this test and the column below
    // both rely on it.
    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("GroupHist"), QStringLiteral("Description")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // No value is written for existing rows, so no reconnect or update follows.
        AddColumn(QStringLiteral("GroupHist"), QStringLiteral("Description"), QStringLiteral("DM_VARCHAR50"));
    }
};

class TGroupHistGenerator : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1106; }
    static QString ClassName() { return QStringLiteral("TGroupHistGenerator"); }
    static QString Description() { return QStringLiteral("Add Generator to Group Historical Table"); }

    // The name tested here has to be the one under which AddKeyGeneratorIfMissing creates the
    // generator for GROUPHIST_ID. If the two differed, this test would still be true after
    // UpdateDB and the step would go on asking to run.
    bool RequiresUpdate() override { return !GeneratorExists(QStringLiteral("GEN_GROUPHIST_ID")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddKeyGeneratorIfMissing(QStringLiteral("GROUPHIST"), QStringLiteral("GROUPHIST_ID"), true);
    }
};

class TTSPRothAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1107; }
    static QString ClassName() { return QStringLiteral("TTSPRothAct"); }
    static QString Description() { return QStringLiteral("TSP Roth Account"); }

    // One column, RothAllocation, stands for all eleven that UpdateDB adds to the three tables.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("TSPAllocInfo"), QStringLiteral("RothAllocation"));
    }

    // Adds the Roth counterparts of the TSP data to the person, the fund rows and the custom rows.
    // TTSPAllocationUpdate later reads these columns by name, so renaming one here means changing
    // the names in its Convert as well.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString person = QStringLiteral("PersonInfo");
        const QString alloc = QStringLiteral("TSPAllocInfo");
        const QString custom = QStringLiteral("TSPCustomAllocInfo");
        const QString f = QStringLiteral("DM_FLOAT");
        AddColumn(person, QStringLiteral("FedTSPUseRothAct"), QStringLiteral("DM_TF"));
        AddColumn(person, QStringLiteral("FedTSPRothBalance"), f);
        AddColumn(person, QStringLiteral("FedTSPRothPercent"), f);
        AddColumn(person, QStringLiteral("FedTSPRothDollar"), f);
        AddColumn(alloc, QStringLiteral("RothAllocation"), f);
        AddColumn(alloc, QStringLiteral("RothBalance"), f);
        AddColumn(alloc, QStringLiteral("RothContribDollar"), f);
        AddColumn(alloc, QStringLiteral("RothContribPercent"), f);
        // The custom rows get a balance and two contribution columns but no allocation column;
        // that one, together with its regular counterpart, is added by step 1117.
        AddColumn(custom, QStringLiteral("RothBalance"), f);
        AddColumn(custom, QStringLiteral("RothContribDollar"), f);
        AddColumn(custom, QStringLiteral("RothContribPercent"), f);
        ReConnect();
        // None of the three updates has a WHERE: all rows start with the Roth account switched on
        // and with zero amounts. This is correct for columns just added, but a repeated run would
        // wipe out Roth amounts entered later, which the test in RequiresUpdate has to prevent.
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET FedTSPUseRothAct = 'T', FedTSPRothBalance = 0, "
                               "FedTSPRothPercent = 0, FedTSPRothDollar = 0"));
        ExecSQL(QStringLiteral("UPDATE TSPAllocInfo SET RothAllocation = 0, RothBalance = 0, RothContribDollar = 0, "
                               "RothContribPercent = 0"));
        ExecSQL(QStringLiteral("UPDATE TSPCustomAllocInfo SET RothBalance = 0, RothContribDollar = 0, "
                               "RothContribPercent = 0"));
    }
};

class TFed1040UseYTD : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1109; }
    static QString ClassName() { return QStringLiteral("TFed1040UseYTD"); }
    static QString Description() { return QStringLiteral("Federal 1040 YTD Option"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("UseYTDValues"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Rows with both flags empty are completed in a single write. After that at most one flag
        // of a row can be null, which the next two statements handle. The final values would be
        // the same without this first statement, but such rows would be written twice.
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET IncludeClientAnnual = 'F', IncludeSpouseAnnual = 'F' "
                               "WHERE IncludeClientAnnual IS NULL AND IncludeSpouseAnnual IS NULL"));
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET IncludeClientAnnual = 'F' WHERE IncludeClientAnnual IS NULL"));
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET IncludeSpouseAnnual = 'F' WHERE IncludeSpouseAnnual IS NULL"));
        // The flags filled above exist since step 1101 or earlier, while UseYTDValues is new, so
        // its own update has to wait until after the reconnect.
        AddColumn(QStringLiteral("PaycheckFederalInfo"), QStringLiteral("UseYTDValues"), QStringLiteral("DM_TF"));
        ReConnect();
        // All rows that exist at this moment are given 'T'. Step 1110 fills in 'F' for nulls, so
        // these rows keep their 'T' there.
        ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET UseYTDValues = 'T'"));
    }
};

class TFed1040UpdateClientSpouseAnnuals : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1110; }
    static QString ClassName() { return QStringLiteral("TFed1040UpdateClientSpouseAnnuals"); }
    static QString Description() { return QStringLiteral("Set default values for 1040 fields"); }

    // Looks at the data and not at the schema, since this step adds no column. A count above zero
    // means that at least one row still lacks one of the two flags.
    bool RequiresUpdate() override
    {
        return FirstValue(QStringLiteral("SELECT COUNT(*) FROM PaycheckFederalInfo "
                                         "WHERE IncludeClientAnnual IS NULL OR IncludeSpouseAnnual IS NULL"))
                   .toLongLong() > 0;
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString u = QStringLiteral("UseYTDValues");
        const QString c = QStringLiteral("IncludeClientAnnual");
        const QString s = QStringLiteral("IncludeSpouseAnnual");
        // The groups cover all combinations of the three fields and run from the largest to the
        // smallest. A row is therefore caught by the group that names exactly its null fields and
        // is written once. With only the two Include flags null, the first three groups do not
        // match because they ask for UseYTDValues, or for a field already set; {c, s} fills both
        // and the single groups then find nothing.
        const QList<QStringList> groups = {{u, c, s}, {u, c}, {u, s}, {c, s}, {u}, {c}, {s}};
        for (const QStringList& group : groups)
        {
            // The same names build both halves of the statement. For {c, s} the result is SET
            // IncludeClientAnnual = 'F', IncludeSpouseAnnual = 'F' WHERE both are null, so a field
            // that already holds a value is never overwritten.
            QStringList sets, conditions;
            for (const QString& name : group)
            {
                sets << name + QStringLiteral(" = 'F'");
                conditions << name + QStringLiteral(" IS NULL");
            }
            ExecSQL(QStringLiteral("UPDATE PaycheckFederalInfo SET ") + sets.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
        }
    }
};

class TGapAnalysisBudget : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1111; }
    static QString ClassName() { return QStringLiteral("TGapAnalysisBudget"); }
    static QString Description() { return QStringLiteral("Gap Analysis Budget"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PensionInfo"), QStringLiteral("RetireBudget"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The new text column gets no first value, so a pension row from before this step has no
        // budget text until one is stored.
        AddColumn(QStringLiteral("PensionInfo"), QStringLiteral("RetireBudget"), QStringLiteral("DM_MEMO"));
    }
};

// Gives the employers still without a configuration text their local-tax
// configuration from the old columns, then removes the last remains of the
// old paycheck local-tax and projection data.
class TFixERConfigMemoField : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1112; }
    static QString ClassName() { return QStringLiteral("TFixERConfigMemoField"); }
    static QString Description() { return QStringLiteral("Fix Employer Config"); }

    // True while any old remnant is left or any employer lacks a configuration. An employer whose
    // values were rejected by ReadRow keeps a null config and so is still counted here.
    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("Paycheckinfo"), QStringLiteral("stallow")) ||
               FieldExists(QStringLiteral("Paycheckinfo"), QStringLiteral("localtax")) ||
               FieldExists(QStringLiteral("altpaycheckinfo"), QStringLiteral("stallow")) ||
               TableExists(QStringLiteral("paycheckprojinfo")) || TableExists(QStringLiteral("paycheckprojyearsinfo")) ||
               GeneratorExists(QStringLiteral("GEN_PAYCHECKPROJ_ID")) ||
               GeneratorExists(QStringLiteral("GEN_PAYCHECKPROJYEARS_ID")) ||
               FirstValue(QStringLiteral("SELECT COUNT(*) FROM EmployerInfo WHERE config IS NULL")).toLongLong() > 0;
    }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        // This step does not drop the old local-tax columns of EmployerInfo that are read here. An
        // employer that could not be converted therefore still has its values to be corrected and
        // converted.
        WriteEmployerConfigs(aStatus);
        DropExistingColumns(QStringLiteral("paycheckinfo"), {QStringLiteral("stallow")});
        DropExistingColumns(QStringLiteral("paycheckinfo"), {QStringLiteral("localtax")});
        DropExistingColumns(QStringLiteral("altpaycheckinfo"), {QStringLiteral("stallow")});
        // The years table first: it may reference the projection table.
        DropTableIfExists(QStringLiteral("paycheckprojyearsinfo"));
        DropTableIfExists(QStringLiteral("paycheckprojinfo"));
        // The generators go after the tables. A trigger that draws on a generator keeps the engine
        // from dropping it, and the triggers of a table disappear together with the table.
        DropGeneratorIfExists(QStringLiteral("GEN_PAYCHECKPROJ_ID"));
        DropGeneratorIfExists(QStringLiteral("GEN_PAYCHECKPROJYEARS_ID"));
    }

private:
    // Carries the employer's key beside the tax values, so that the row can be written back after
    // the query that read it is gone.
    struct TLocalTax : TEmployerLocalTax
    {
        int EmployerID = 0;
    };

    // Only a trimmed capital T counts as set; 'F', a lower-case t or an empty text all give false.
    static bool Flag(const TFBField& aField) { return aField.AsTrimmedString() == QStringLiteral("T"); }

    // Works in two passes: first all employers without a configuration are read and checked, then
    // the accepted ones are written. The inner block ends the life of the query before the first
    // write, so the table is not changed under a query whose WHERE depends on the very column
    // being filled.
    void WriteEmployerConfigs(const TDBUpdateStatusMsg& aStatus)
    {
        std::vector<TLocalTax> rows;
        {
            // ReadRow takes the columns by position: 1 is the method, 2 the default value, 3 the
            // rounding and 4 to 7 the four flags. Changing the order of this list means changing
            // the indexes there.
            auto q = CreateCursor(QStringLiteral(
                "SELECT Employer_ID, LocalTaxMethod_ID, LocalTaxDefault, LocalTaxRounding_ID, SubtractLocalAfter125, "
                "SubtractLocalAfter457, SubtractLocalAfterPreTax, SubtractLocalAfterTSA, Hidden_Fields "
                "FROM EmployerInfo WHERE config IS NULL"));
            for (q->Open(); !q->Eof(); q->Next())
            {
                TLocalTax row;
                // Set before ReadRow is called, because the report about a rejected row has to
                // name the employer.
                row.EmployerID = q->Field(0).AsInteger();
                QString problem;
                if (!ReadRow(*q, row, problem))
                {
                    // A rejected row does not stop the step: it is reported and the remaining
                    // employers are still converted. Both texts are passed to a single arg() call,
                    // so a percent sign in the stored value quoted by the reason is not taken for
                    // another placeholder.
                    Report(aStatus,
                           QStringLiteral("Employer %1: the local tax settings were not converted (%2); "
                                          "the employer keeps them in the old columns.")
                               .arg(QString::number(row.EmployerID), problem),
                           rlError);
                    continue;
                }
                rows.push_back(row);
            }
        }
        for (const TLocalTax& row : rows)
            WriteBlobField(QStringLiteral("EmployerInfo"), QStringLiteral("Employer_ID"), row.EmployerID,
                           QStringLiteral("Config"), EmployerLocalTaxConfig(row), true);
    }

    // False, with the reason, for a row whose values do not make a
    // configuration the reader would take as it stands: a method outside 0
    // to 8 or not a whole number, or text that is not a number.
    static bool ReadRow(const TFBStatement& aQuery, TLocalTax& aRow, QString& aProblem)
    {
        const TFBField& method = aQuery.Field(1);
        const TFBField& value = aQuery.Field(2);
        const TFBField& rounding = aQuery.Field(3);
        try
        {
            // Read as a floating value so that a fraction is noticed and not cut off: 3 passes and
            // becomes 3, while 2.5 fails the floor test and -1 or 9 the range test. The tests must
            // precede the cast, since converting an infinite or far too large double to int is
            // undefined.
            const double m = method.AsDouble();
            if (!std::isfinite(m) || m != std::floor(m) || m < 0 || m > 8)
            {
                aProblem = QStringLiteral("local tax method %1").arg(method.AsString());
                return false;
            }
            aRow.Method = static_cast<int>(m);
        }
        catch (const Exception&)
        {
            aProblem = QStringLiteral("local tax method \"%1\"").arg(method.AsString());
            return false;
        }
        try
        {
            aRow.Value = value.AsDouble();
            // The exception is thrown into the handler just below, so a value that is not finite
            // ends with the same reason text as one that cannot be read as a number at all.
            if (!std::isfinite(aRow.Value))
                throw EConvertError(value.AsString());
        }
        catch (const Exception&)
        {
            aProblem = QStringLiteral("local tax default \"%1\"").arg(value.AsString());
            return false;
        }
        try
        {
            // The rounding id is reduced to yes or no: 0 gives false, and 1 or 2 both give true.
            aRow.Round = rounding.AsDouble() != 0;
        }
        catch (const Exception&)
        {
            aProblem = QStringLiteral("local tax rounding \"%1\"").arg(rounding.AsString());
            return false;
        }
        // The flags need no error path, because Flag turns any text into true or false.
        aRow.After125 = Flag(aQuery.Field(4));
        aRow.After457 = Flag(aQuery.Field(5));
        aRow.AfterPreTax = Flag(aQuery.Field(6));
        aRow.AfterTSA = Flag(aQuery.Field(7));
        return true;
    }
};

class TReportLogTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1113; }
    static QString ClassName() { return QStringLiteral("TReportLogTable"); }
    static QString Description() { return QStringLiteral("Report Log"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("ReportLogInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString table = QStringLiteral("ReportLogInfo");
        // ReportLog_ID is declared NOT NULL for the primary key that follows. Client_ID carries no
        // such clause in this statement; when it holds a value, the foreign key below demands that
        // the client exists.
        if (!TableExists(table))
            ExecSQL(QStringLiteral("CREATE TABLE ReportLogInfo (") + CR +
                    QStringLiteral("  ReportLog_ID DM_KEY NOT NULL,") + CR + QStringLiteral("  Client_ID DM_KEY,") +
                    CR + QStringLiteral("  Report_Timestamp DM_DATETIME,") + CR +
                    QStringLiteral("  ReportType DM_VARCHAR30);"));
        AddPrimaryKeyIfMissing(table, QStringLiteral("ReportLogInfo_PK"), QStringLiteral("ReportLog_ID"));
        AddForeignKeyIfMissing(table, QStringLiteral("ReportLogInfo_FK1"), QStringLiteral("CLIENT_ID"),
                               QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
        // Unlike the pension-maximisation table, the log passes no ClientInfoChanged call here and
        // gets no update trigger from this step.
        AddKeyGeneratorIfMissing(table, QStringLiteral("ReportLog_ID"), true);
    }
};

class TPersonFERSMilitarySvc : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1114; }
    static QString ClassName() { return QStringLiteral("TPersonFERSMilitarySvc"); }
    static QString Description() { return QStringLiteral("FERS Military Service"); }

    // Here the sign is reversed: the step is due while the old column name still exists, and the
    // rename in UpdateDB makes this false.
    bool RequiresUpdate() override { return FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("MilitaryYOS")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Renaming keeps the stored values, so the military years entered so far all count as
        // unpurchased from now on. The check guards against a second call, when the old name is
        // gone and the statement would fail.
        if (FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("MilitaryYOS")))
            ExecSQL(QStringLiteral("ALTER TABLE PersonInfo ALTER COLUMN MilitaryYOS TO MilitaryYOSUnpurchased"));
        // Added without a first value, so the purchased years of existing persons are not filled
        // by this step.
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("MilitaryYOSPurchased"), QStringLiteral("DM_FLOAT"));
    }
};

class TIntCalcDatesAndTaxes : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1115; }
    static QString ClassName() { return QStringLiteral("TIntCalcDatesAndTaxes"); }
    static QString Description() { return QStringLiteral("Interest Calculator Dates and Taxes"); }

    // All three columns are tested, so the step is also due when just one of them is missing.
    // UpdateDB then calls AddColumn for all three and relies on it to accept a column that is
    // already there.
    bool RequiresUpdate() override
    {
        const QString t = QStringLiteral("InterestCalcInfo");
        return !FieldExists(t, QStringLiteral("StartDate")) || !FieldExists(t, QStringLiteral("EndDate")) ||
               !FieldExists(t, QStringLiteral("TaxRate"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString t = QStringLiteral("InterestCalcInfo");
        // Both dates are stored in integer columns and not in a date domain, so a query cannot
        // compare them directly with a date column.
        AddColumn(t, QStringLiteral("StartDate"), QStringLiteral("DM_INTEGER"));
        AddColumn(t, QStringLiteral("EndDate"), QStringLiteral("DM_INTEGER"));
        AddColumn(t, QStringLiteral("TaxRate"), QStringLiteral("DM_FLOAT"));
    }
};

class TGapLifeExpectPercentileAndRothAct : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1116; }
    static QString ClassName() { return QStringLiteral("TGapLifeExpectPercentileAndRothAct"); }
    static QString Description() { return QStringLiteral("Life Expectancy Percentile Option and Roth Account"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("LifeExpectPercentile"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The test is repeated inside the step because the update at the end has no WHERE. Called
        // again on a finished database, it would set each person's percentile back to 60.
        if (!RequiresUpdate())
            return;
        const QString t = QStringLiteral("PersonInfo");
        const QString i = QStringLiteral("DM_INTEGER");
        const QString f = QStringLiteral("DM_FLOAT");
        AddColumn(t, QStringLiteral("LifeExpectPercentile"), f);
        AddColumn(t, QStringLiteral("DCEERothContribMethod_ID"), i);
        AddColumn(t, QStringLiteral("DCEERothElective"), f);
        AddColumn(t, QStringLiteral("DCEERothElectiveDollar"), f);
        AddColumn(t, QStringLiteral("DCEERothContribIncMethod_ID"), i);
        AddColumn(t, QStringLiteral("DCEERothContribIncTerm"), i);
        AddColumn(t, QStringLiteral("DCEERothContribIncPercent"), f);
        AddColumn(t, QStringLiteral("DCEERothContribIncDollar"), f);
        AddColumn(t, QStringLiteral("DCEERothContribIncPercentage"), f);
        AddColumn(t, QStringLiteral("DCEERothContribChangeType_ID"), i);
        AddColumn(t, QStringLiteral("DCEERothContribChangeDetails"), QStringLiteral("DM_MEMO"));
        ReConnect();
        // Of the eleven new columns only the percentile gets a first value. The ten columns of the
        // Roth contribution settings are left without one by this step, so readers have to cope
        // with null for existing persons.
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET LifeExpectPercentile = 60"));
    }
};

// Turns the TSP fund allocations of model-2 persons into shares of the
// person's whole contribution (regular and Roth), the custom rows included.
// The conversion runs in one transaction: when a statement fails it is
// rolled back and the columns the step added are removed again, so the
// step stays pending and runs in full next time instead of leaving a half
// converted person.
class TTSPAllocationUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1117; }
    static QString ClassName() { return QStringLiteral("TTSPAllocationUpdate"); }
    static QString Description() { return QStringLiteral("Update TSP Allocation"); }

    // The allocation column of the custom rows marks the step as done. The undo code in UpdateDB
    // drops it again, which is what makes a failed step due once more.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("tspcustomallocinfo"), QStringLiteral("allocation"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString custom = QStringLiteral("tspcustomallocinfo");
        const QString alloc = QStringLiteral("tspallocinfo");
        // A second conversion would treat the finished shares and totals as original input and
        // change them again, so the step leaves at once when the column exists.
        if (FieldExists(custom, QStringLiteral("allocation")))
            return;
        AddColumn(custom, QStringLiteral("allocation"), QStringLiteral("DM_FLOAT"));
        AddColumn(custom, QStringLiteral("rothallocation"), QStringLiteral("DM_FLOAT"));
        ReConnect();
        // Starts both shares at 0, so custom rows that the conversion passes over, such as those
        // of persons with another model, hold a number and not null.
        ExecSQL(QStringLiteral("UPDATE tspcustomallocinfo SET allocation = 0, rothallocation = 0"));
        // A scratch column that keeps the fund allocations as they were while the real column is
        // being rewritten. It exists only for the duration of this step.
        AddColumn(alloc, QStringLiteral("tempalloc"), QStringLiteral("DM_FLOAT"));
        ReConnect();
        // A conversion that fails takes the new columns away again.
        auto undo = qScopeGuard([&] {
            try
            {
                // The rollback comes first, so that none of the conversion's updates can be made
                // permanent along with the removal of the columns.
                DBAccess().IBConn().DefaultTransaction().Rollback();
                DropExistingColumns(alloc, {QStringLiteral("tempalloc")});
                DropExistingColumns(custom, {QStringLiteral("rothallocation")});
                DropExistingColumns(custom, {QStringLiteral("allocation")});
                ReConnect();
            }
            catch (const Exception& e)
            {
                // The guard runs while another exception is already on its way. An exception
                // leaving it here would end the program, so a failed clean-up is reported and the
                // original error goes on to the caller. The status is empty because UpdateDB does
                // not name its parameter.
                Report({}, e.Message(), rlError);
            }
        });
        // If a statement in here throws, the guard above runs as the function is left. On a normal
        // return the next line switches the guard off.
        Convert();
        undo.dismiss();
        // The one commit for all the updates of Convert: fund shares, custom shares and the new
        // totals of the persons become visible together.
        Commit();
        DropExistingColumns(alloc, {QStringLiteral("tempalloc")});
        ReConnect();
    }

private:
    // The sums over a person's rows (p is the person's alias).
    static QString CustomSum(const QString& aField)
    {
        return QStringLiteral("(SELECT SUM(c2.%1) FROM tspcustomallocinfo c2 WHERE c2.person_id = p.person_id)")
            .arg(aField);
    }

    // One kind of conversion: the person's own amount, the column of the
    // custom rows that adds to it, the fund column converted and the custom
    // column that receives the custom rows' share.
    struct TKind
    {
        const char* Method;      // condition on the person's method
        const char* Amount;      // fedtsppercent ...
        const char* CustomPart;  // contribpercent ...
    };

    // Example with percent as the method: own amount 5, funds split 60 and 40, custom rows of 3
    // and 2. The whole is 10, so the funds become 60 × 5 / 10 = 30 and 40 × 5 / 10 = 20, the
    // custom rows become 30 and 20, and the sum is 100. Last, the person's 5 becomes 10. Regular
    // and Roth are computed apart, each against its own amounts.
    void Convert()
    {
        // A person's contribution method: 0 (or none) is percent, any other value dollar.
        const char* percent = "COALESCE(p.tspcontribmethod_id, 0) = 0";
        // The two conditions exclude each other and cover null as well, so a person is handled by
        // exactly one of the two kinds.
        const char* dollar = "COALESCE(p.tspcontribmethod_id, 0) <> 0";
        const TKind regular[] = {{percent, "fedtsppercent", "contribpercent"},
                                 {dollar, "fedtspdollar", "contribdollar"}};
        const TKind roth[] = {{percent, "fedtsprothpercent", "rothcontribpercent"},
                              {dollar, "fedtsprothdollar", "rothcontribdollar"}};
        // Limits the fund rows copied to the scratch column; the conversion statements test the
        // model once more for themselves.
        const QString model2 = QStringLiteral("(SELECT p.person_id FROM personinfo p WHERE p.fedtspmodel_id = 2)");

        // These four calls must come before the update of the persons below, because they divide
        // by own amount plus custom sum and need the own amount unchanged. With the 5 already
        // raised to 10, the fund of 60 would become 60 × 10 / 15 = 40 and not 30.
        ConvertFunds(QStringLiteral("allocation"), regular, model2);
        ConvertFunds(QStringLiteral("rothallocation"), roth, model2);
        ConvertCustomRows(QStringLiteral("allocation"), regular);
        ConvertCustomRows(QStringLiteral("rothallocation"), roth);

        // The person's amounts become the whole contribution.
        const QString hasCustom =
            QStringLiteral("p.fedtspmodel_id = 2 AND EXISTS (SELECT 1 FROM tspcustomallocinfo c3 WHERE c3.person_id = "
                           "p.person_id)");
        // Own amount plus custom sum, for example 5 + (3 + 2) = 10; a missing own amount counts as
        // 0. Each of the four updates writes a different column and reads none written by the
        // others, so their order among themselves is free. Persons without custom rows are left
        // out and keep their amounts.
        for (const TKind& k : {regular[0], roth[0], regular[1], roth[1]})
            ExecSQL(QStringLiteral("UPDATE personinfo p SET p.%1 = COALESCE(p.%1, 0) + COALESCE(%2, 0) WHERE %3 AND %4")
                        .arg(QLatin1String(k.Amount), CustomSum(QLatin1String(k.CustomPart)), hasCustom,
                             QLatin1String(k.Method)),
                    false);
    }

    // The fund rows' share: allocation / Σt × 100 × amount / (amount + Σcustom).
    // A person without an own amount (0 or none) but with custom
    // contributions gets a fund share of 0, so that the shares still add up.
    void ConvertFunds(const QString& aColumn, const TKind (&aKinds)[2], const QString& aModel2)
    {
        // Clears what the previous call left behind. Without it, a fund with a regular allocation
        // but no Roth allocation would enter the Roth pass with the regular figure.
        ExecSQL(QStringLiteral("UPDATE tspallocinfo SET tempalloc = 0"), false);
        // Null and negative allocations fail the test and stay 0 in the scratch column. This is
        // what makes the divisor below positive: any row that is converted has a value above 0
        // itself and no other row can reduce the sum.
        ExecSQL(QStringLiteral("UPDATE tspallocinfo SET tempalloc = %1 WHERE %1 > 0 AND person_id IN %2")
                    .arg(aColumn, aModel2),
                false);
        for (const TKind& k : aKinds)
        {
            const QString amount = QStringLiteral("COALESCE(p.%1, 0)").arg(QLatin1String(k.Amount));
            const QString sum = CustomSum(QLatin1String(k.CustomPart));
            // The sum is taken over tempalloc and not over the column being written, so it stays
            // the same while the rows of a person are converted one after another. Dividing by it
            // also corrects allocations that do not add up to 100: 30 and 30 count as 50 each. The
            // conditions amount >= 0 and custom sum > 0 keep the second divisor above zero. With
            // an own amount of 0 and custom rows of 3 and 2, the fund share is 0 / 5 = 0.
            ExecSQL(QStringLiteral("UPDATE tspallocinfo a SET a.%1 = a.tempalloc / "
                                   "(SELECT SUM(t.tempalloc) FROM tspallocinfo t WHERE t.person_id = a.person_id) * 100 * "
                                   "(SELECT %2 / (%2 + %3) FROM personinfo p WHERE p.person_id = a.person_id) "
                                   "WHERE a.tempalloc > 0 AND EXISTS (SELECT 1 FROM personinfo p WHERE p.person_id = "
                                   "a.person_id AND p.fedtspmodel_id = 2 AND %4 AND %2 >= 0 AND %3 > 0)")
                        .arg(aColumn, amount, sum, QLatin1String(k.Method)),
                    false);
        }
    }

    // The custom rows' share: contribution × 100 / (Σcustom + amount).
    void ConvertCustomRows(const QString& aColumn, const TKind (&aKinds)[2])
    {
        for (const TKind& k : aKinds)
        {
            const QString amount = QStringLiteral("COALESCE(p.%1, 0)").arg(QLatin1String(k.Amount));
            const QString sum = CustomSum(QLatin1String(k.CustomPart));
            // A contribution of 3 beside one of 2, with an own amount of 5, becomes 3 × 100 / (5 +
            // 5) = 30. When the own amount is 0 the same row gets 3 × 100 / 5 = 60 and the other
            // 40, which together make up the 100 that the funds no longer hold. Rows with a null
            // or zero contribution are not touched and keep the 0 they started with.
            ExecSQL(QStringLiteral("UPDATE tspcustomallocinfo c SET c.%1 = c.%2 * 100 / "
                                   "(SELECT %3 + %4 FROM personinfo p WHERE p.person_id = c.person_id) "
                                   "WHERE c.%2 > 0 AND EXISTS (SELECT 1 FROM personinfo p WHERE p.person_id = "
                                   "c.person_id AND p.fedtspmodel_id = 2 AND %5 AND %4 >= 0 AND %3 > 0)")
                        .arg(aColumn, QLatin1String(k.CustomPart), sum, amount, QLatin1String(k.Method)),
                    false);
        }
    }
};

class TAddSocialSecurityCalcTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1118; }
    static QString ClassName() { return QStringLiteral("TAddSocialSecurityCalcTable"); }
    static QString Description() { return QStringLiteral("Create Social Security Calculation Table"); }

    bool RequiresUpdate() override { return !TableExists(QStringLiteral("SocialSecurityInfo")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Needed because the CREATE TABLE below is unconditional and would fail on an existing
        // table.
        if (!RequiresUpdate())
            return;
        const QString table = QStringLiteral("SocialSecurityInfo");
        // The last six columns, from IncludeCustom to CustomFileSuspendOption_ID, are short-lived:
        // step 1122 removes them again. The other columns are not touched by that step.
        ExecSQL(QStringLiteral(
            "CREATE TABLE SocialSecurityInfo (\r"
            "  SocialSecurity_ID DM_KEY NOT NULL,\r"
            "  Client_ID DM_KEY,\r"
            "  LifeExpectAge DM_FLOAT,\r"
            "  SSAge62 DM_FLOAT,\r"
            "  SSFRA DM_FLOAT,\r"
            "  SSAge70 DM_FLOAT,\r"
            "  IncludeSPouse DM_TF,\r"
            "  SpouseLifeExpectAge DM_FLOAT,\r"
            "  SpouseSSAge62 DM_FLOAT,\r"
            "  SpouseSSFRA DM_FLOAT,\r"
            "  SpouseSSAge70 DM_FLOAT,\r"
            "  SSInflationMethod_ID DM_INTEGER,\r"
            "  SSCustomInflation DM_FLOAT,\r"
            "  IncludeCustom DM_TF,\r"
            "  CustomClientStartFRA DM_TF,\r"
            "  CustomClientAge DM_FLOAT,\r"
            "  CustomSpouseStartFRA DM_TF,\r"
            "  CustomSpouseAge DM_FLOAT,\r"
            "  CustomFileSuspendOption_ID DM_INTEGER);"));
        AddPrimaryKeyIfMissing(table, QStringLiteral("SocialSecurityInfo_PK"), QStringLiteral("SocialSecurity_ID"));
        AddForeignKeyIfMissing(table, QStringLiteral("SocialSecurityInfo_FK1"), QStringLiteral("CLIENT_ID"),
                               QStringLiteral("CLIENTINFO"), QStringLiteral("CLIENT_ID"));
        // Comes after the primary key and takes the same key column, so that table, key and
        // generator all refer to SocialSecurity_ID.
        AddKeyGeneratorIfMissing(table, QStringLiteral("SocialSecurity_ID"), true);
    }
};

class TRemoveSplitAnnuityAnd9024Tables : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1119; }
    static QString ClassName() { return QStringLiteral("TRemoveSplitAnnuityAnd9024Tables"); }
    static QString Description() { return QStringLiteral("Remove old tables (Split Annuity and 90/24 Client Data)"); }

    // Either table is enough to make the step due, so a run that removed just one of them is
    // completed by the next.
    bool RequiresUpdate() override
    {
        return TableExists(QStringLiteral("SplitAnnuityInfo")) || TableExists(QStringLiteral("NINTY24INFO"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The data of both tables is given up: nothing is copied elsewhere before the drop.
        DropTableIfExists(QStringLiteral("SplitAnnuityInfo"));
        DropTableIfExists(QStringLiteral("NINTY24INFO"));
    }
};

// Describes one column to add, kept as plain C strings so that a whole table of them can be a
// compile-time constant.
struct TDBAddFieldRec
{
    const char* FieldName;
    const char* FieldType;
    // Holds the first value as an SQL literal, which is why a text value carries its own quotes
    // ('F') while a number stands bare (6).
    const char* Default;
};

class TGapAnalysisDefaultCashActOptions : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1120; }
    static QString ClassName() { return QStringLiteral("TGapAnalysisDefaultCashActOptions"); }
    static QString Description() { return QStringLiteral("Gap Analysis Default Distribution Otpions"); }

    // The one list behind both methods: RequiresUpdate looks for its names and UpdateDB adds and
    // fills them. A column entered here is thus tested, created and given its first value without
    // further changes.
    static constexpr TDBAddFieldRec Fields[] = {
        {"UseDefaultAccumRate", "DM_TF", "'F'"},   {"DefaultAccumRate", "DM_FLOAT", "6"},
        {"UseDefaultDistMethod", "DM_TF", "'F'"},  {"DefaultDistMethod_ID", "DM_INTEGER", "2"},
        {"UseDefaultDistRate", "DM_TF", "'F'"},    {"DefaultPayoutRate", "DM_FLOAT", "4"},
        {"DefaultPayoutPercent", "DM_FLOAT", "4"}, {"DefaultAnnuityRate", "DM_FLOAT", "5"},
        {"UseSlushFund", "DM_TF", "'T'"},          {"SlushfundThreshold", "DM_FLOAT", "2"},
        {"SlushfundROR", "DM_FLOAT", "2"}};

    // Due as soon as one column of the list is missing, even when the others are there.
    bool RequiresUpdate() override
    {
        for (const TDBAddFieldRec& f : Fields)
            if (!FieldExists(QStringLiteral("PensionInfo"), QLatin1String(f.FieldName)))
                return true;
        return false;
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        QList<TNewColumn> columns;
        for (const TDBAddFieldRec& f : Fields)
            columns << TNewColumn{QLatin1String(f.FieldName), QLatin1String(f.FieldType), QLatin1String(f.Default)};
        // Only the columns really added come back, and only those are filled below. If just
        // SlushfundROR was missing, it gets its 2 in the existing rows, while a DefaultAccumRate
        // changed by a user is not set back to 6.
        const QList<TNewColumn> added = AddMissingColumns(QStringLiteral("PensionInfo"), columns);
        if (added.isEmpty())
            return;
        ReConnect();
        FillFirstValues(QStringLiteral("PensionInfo"), added);
    }
};

class TKnownIncomePercentToSave : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1121; }
    static QString ClassName() { return QStringLiteral("TKnownIncomePercentToSave"); }
    static QString Description() { return QStringLiteral("Known Income Accounts--Save Percent"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("KnownIncomeInfo"), QStringLiteral("SavePercent"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddColumn(QStringLiteral("KnownIncomeInfo"), QStringLiteral("SavePercent"), QStringLiteral("DM_FLOAT"));
        ReConnect();
        // Existing accounts start with the full 100. The statement covers all rows and UpdateDB
        // makes no test of its own, so it must not be called again after other percentages have
        // been entered.
        ExecSQL(QStringLiteral("UPDATE KnownIncomeInfo SET SavePercent = 100"));
    }
};

class TSocialSecurityCalcTableUpdate : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1122; }
    static QString ClassName() { return QStringLiteral("TSocialSecurityCalcTableUpdate"); }
    static QString Description() { return QStringLiteral("Social Security Timing"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("SocialSecurityInfo"), QStringLiteral("ClientHasEarnings"));
    }

    // Removing the old columns and adding the new ones are tested separately. A run that stopped
    // after the removal finds IncludeCustom gone, skips the first part and goes on with the new
    // columns.
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        const QString t = QStringLiteral("SocialSecurityInfo");
        if (FieldExists(t, QStringLiteral("IncludeCustom")))
            DropExistingColumns(t, {QStringLiteral("IncludeCustom"), QStringLiteral("CustomClientStartFRA"),
                                    QStringLiteral("CustomClientAge"), QStringLiteral("CustomSpouseStartFRA"),
                                    QStringLiteral("CustomSpouseAge"), QStringLiteral("CustomFileSuspendOption_ID")});
        if (!FieldExists(t, QStringLiteral("ClientHasEarnings")))
            AddMissingColumns(t, {{QStringLiteral("ClientHasEarnings"), QStringLiteral("DM_TF")},
                                  {QStringLiteral("SpouseHasEarnings"), QStringLiteral("DM_TF")},
                                  {QStringLiteral("Storage"), QStringLiteral("DM_MEMO")}});
    }
};

class TFERSSuppHasCOLA : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1123; }
    static QString ClassName() { return QStringLiteral("TFERSSuppHasCOLA"); }
    static QString Description() { return QStringLiteral("FERS Supplement COLA"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("FERSSuppHasCOLA"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Guards the unconditional update below: on a finished database it would set the flag back
        // to 'F' for persons who have it switched on.
        if (!RequiresUpdate())
            return;
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("FERSSuppHasCOLA"), QStringLiteral("DM_TF"));
        ReConnect();
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET FERSSuppHasCOLA = 'F'"));
    }
};

// The owner of a known-income account becomes a coded column (0, 1 or 2).
// Existing values are kept as they are; one outside the list is reported,
// since the row can then only be saved again with a valid owner.
class TKnownIncomeActOwner : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1124; }
    static QString ClassName() { return QStringLiteral("TKnownIncomeActOwner"); }
    static QString Description() { return QStringLiteral("Known Income Account Owner"); }

    // The domain is the mark for this step, not the column, because the owner column may already
    // exist under its new name without the restriction.
    bool RequiresUpdate() override { return !DomainExists(QStringLiteral("DM_RETIREACTOWNER")); }

    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        if (!RequiresUpdate())
            return;
        const QString table = QStringLiteral("KNOWNINCOMEINFO");
        // Created before the column is switched to it. From the switch on, the engine checks each
        // value written to the column against this list.
        ExecSQL(QStringLiteral("CREATE DOMAIN DM_RETIREACTOWNER AS INTEGER CHECK (VALUE IN (0, 1, 2))"));
        // The rename keeps the stored owners. Both conditions are needed: the old name must exist,
        // and the new one must still be free, or the statement would fail.
        if (FieldExists(table, QStringLiteral("CLIENTSPOUSE_ID")) && !FieldExists(table, QStringLiteral("ACTOWNER_ID")))
            ExecSQL(QStringLiteral("ALTER TABLE KNOWNINCOMEINFO ALTER COLUMN CLIENTSPOUSE_ID TO ACTOWNER_ID"));
        // With neither name present there is no column to restrict, so just the domain is left
        // behind.
        if (!FieldExists(table, QStringLiteral("ACTOWNER_ID")))
            return;
        {
            // Run while the column still has its old domain. An owner of 3 is reported together
            // with its account, while 0, 1, 2 and null pass silently. The inner block ends the
            // query before the domain of the column it reads is changed.
            auto q = CreateCursor(QStringLiteral("SELECT KNOWNINCOME_ID, ACTOWNER_ID FROM KNOWNINCOMEINFO "
                                                 "WHERE ACTOWNER_ID IS NOT NULL AND ACTOWNER_ID NOT IN (0, 1, 2)"));
            for (q->Open(); !q->Eof(); q->Next())
                Report(aStatus,
                       QStringLiteral("Known income account %1: the owner %2 is not 0, 1 or 2; it was kept "
                                      "and must be corrected before the account is saved again.")
                           .arg(q->Field(0).AsString(), q->Field(1).AsString()),
                       rlError);
        }
        SwitchFieldDomain(table, QStringLiteral("ACTOWNER_ID"), QStringLiteral("DM_RETIREACTOWNER"));
        ReConnect();
    }
};

class TPersonSocialSecurityModel : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1125; }
    static QString ClassName() { return QStringLiteral("TPersonSocialSecurityModel"); }
    static QString Description() { return QStringLiteral("Social Security Model"); }

    bool RequiresUpdate() override { return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("SSModelID")); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Keeps a repeated call from resetting the model of each person to 0 in the update below.
        if (!RequiresUpdate())
            return;
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("SSModelID"), QStringLiteral("DM_INTEGER"));
        ReConnect();
        ExecSQL(QStringLiteral("UPDATE PersonInfo SET SSModelID = 0"));
    }
};

class TPersonDBDivorceReduction : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1126; }
    static QString ClassName() { return QStringLiteral("TPersonDBDivorceReduction"); }
    static QString Description() { return QStringLiteral("DB Plan Divorce Reduction"); }

    // The first of the three new columns answers for all of them.
    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("DBDivorceReduceMethod"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        const QString t = QStringLiteral("PersonInfo");
        AddColumn(t, QStringLiteral("DBDivorceReduceMethod"), QStringLiteral("DM_INTEGER"));
        AddColumn(t, QStringLiteral("DBDivorceReducePercent"), QStringLiteral("DM_FLOAT"));
        AddColumn(t, QStringLiteral("DBDivorceReduceDollar"), QStringLiteral("DM_FLOAT"));
        ReConnect();
        // All three start at 0 and not at null, so calculations on existing persons get numbers.
        // Without a WHERE the statement is fit only for new columns, which the test at the top
        // makes sure of.
        ExecSQL(QStringLiteral(
            "UPDATE PersonInfo SET DBDivorceReduceMethod = 0, DBDivorceReducePercent = 0, DBDivorceReduceDollar = 0"));
    }
};

class TPersonProfitSharingEmployeeClass : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1127; }
    static QString ClassName() { return QStringLiteral("TPersonProfitSharingEmployeeClass"); }
    static QString Description() { return QStringLiteral("Profit Sharing Employee Clsas"); }

    bool RequiresUpdate() override
    {
        return !FieldExists(QStringLiteral("PersonInfo"), QStringLiteral("ProfitSharingClassTSA"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        // Neither text column gets a first value, so no reconnect or update follows and existing
        // persons have no class stored by this step.
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("ProfitSharingClassTSA"),
                  QStringLiteral("DM_VARCHAR20"));
        AddColumn(QStringLiteral("PersonInfo"), QStringLiteral("ProfitSharingClass457"),
                  QStringLiteral("DM_VARCHAR20"));
    }
};

}

// The classes above are local to this source, so this list is the only way for the rest of the
// program to reach them; a step that is not entered here does not run. The entries follow the
// update numbers, and several steps build on earlier ones: 1104 needs the domain from 1099, 1109
// the column from 1101, 1110 the one from 1109, 1117 the Roth columns from 1107, and 1122 the
// table from 1118. Keep a new entry in the order of its number.
void AddDBUpdates1098To1127(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TStretchIRAActType>());
    aList.push_back(MakeDBUpgradeClass<TAgentInfoSettingsToBinary>());
    aList.push_back(MakeDBUpgradeClass<TDefaultPersonInfoValues>());
    aList.push_back(MakeDBUpgradeClass<TClientFederalAddIncome>());
    aList.push_back(MakeDBUpgradeClass<TPensionMaxTable>());
    aList.push_back(MakeDBUpgradeClass<TSettingsInfoTable>());
    aList.push_back(MakeDBUpgradeClass<TGroupHistTable>());
    aList.push_back(MakeDBUpgradeClass<TGroupHistDescription>());
    aList.push_back(MakeDBUpgradeClass<TGroupHistGenerator>());
    aList.push_back(MakeDBUpgradeClass<TTSPRothAct>());
    aList.push_back(MakeDBUpgradeClass<TFed1040UseYTD>());
    aList.push_back(MakeDBUpgradeClass<TFed1040UpdateClientSpouseAnnuals>());
    aList.push_back(MakeDBUpgradeClass<TGapAnalysisBudget>());
    aList.push_back(MakeDBUpgradeClass<TFixERConfigMemoField>());
    aList.push_back(MakeDBUpgradeClass<TReportLogTable>());
    aList.push_back(MakeDBUpgradeClass<TPersonFERSMilitarySvc>());
    aList.push_back(MakeDBUpgradeClass<TIntCalcDatesAndTaxes>());
    aList.push_back(MakeDBUpgradeClass<TGapLifeExpectPercentileAndRothAct>());
    aList.push_back(MakeDBUpgradeClass<TTSPAllocationUpdate>());
    aList.push_back(MakeDBUpgradeClass<TAddSocialSecurityCalcTable>());
    aList.push_back(MakeDBUpgradeClass<TRemoveSplitAnnuityAnd9024Tables>());
    aList.push_back(MakeDBUpgradeClass<TGapAnalysisDefaultCashActOptions>());
    aList.push_back(MakeDBUpgradeClass<TKnownIncomePercentToSave>());
    aList.push_back(MakeDBUpgradeClass<TSocialSecurityCalcTableUpdate>());
    aList.push_back(MakeDBUpgradeClass<TFERSSuppHasCOLA>());
    aList.push_back(MakeDBUpgradeClass<TKnownIncomeActOwner>());
    aList.push_back(MakeDBUpgradeClass<TPersonSocialSecurityModel>());
    aList.push_back(MakeDBUpgradeClass<TPersonDBDivorceReduction>());
    aList.push_back(MakeDBUpgradeClass<TPersonProfitSharingEmployeeClass>());
}
