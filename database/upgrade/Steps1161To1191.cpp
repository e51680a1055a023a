// Schema upgrade steps 1161 to 1191: the account-information table,
// paychecks without an employer, the start and end fields of the special
// expenses, the letter code of the federal filing status, the FEGLI
// reduction methods, and the columns (with their first values) of federal
// deposits, glide paths, future and increasing contributions, the Social
// Security retirement COLA, loans, the tax-wise priority and the print
// event version.
//
// The pattern for new steps: one class per step, derived from
// TBasePELXDBUpgrade, with its facts (number, class name, description), a
// catalogue test in RequiresUpdate and the work in UpdateDB, written with
// the step services of the base (AddMissingColumns, AddColumns and
// FillColumns, ExecSQL, Exec with ':Name' parameters, FirstValue,
// ForEachRow, the ...IfMissing services). Each object a step makes is
// tested on its own, so that a step run again completes what is missing;
// ReConnect before filling columns added in the same step.
#include "database/upgrade/UpgradeSteps.h"

#include "core/types/DateTime.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---------------------------------------------------------------- 1161
class TRiskProfileSelectedProgramID : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // These three facts are static, so they can be read from the class type without making a step
    // object; MakeDBUpgradeClass at the end is handed nothing but the type. They override nothing:
    // each step class brings its own set, under the same three names and signatures.
    static int UpdateNumber() { return 1161; }
    static QString ClassName() { return u"TRiskProfileSelectedProgramID"_s; }
    static QString Description() { return u"Risk Profile Selected Program ID"_s; }

    // The presence of the new column is the record that the step has run. The name tested here has
    // to match the one UpdateDB adds; if the two drifted apart, the answer would stay true after
    // the work was done.
    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"SelectedProgram_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PensionInfo"_s, {{u"SelectedProgram_ID"_s, u"DM_INTEGER"_s}});
        // With no WHERE clause, 0 goes into every pension row, including a row that already has a
        // value. That fits a column which has only just arrived, and it is the test in
        // RequiresUpdate that tells the two situations apart.
        ExecSQL(u"UPDATE PensionInfo SET SelectedProgram_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1162
class TLumpSumMovePreRetireEvent : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1162; }
    static QString ClassName() { return u"TLumpSumMovePreRetireEvent"_s; }
    static QString Description() { return u"Allow Lump Sum Event to Move"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"CashInfusionInfo"_s, u"MovePreRetireEventToStart"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"CashInfusionInfo"_s, {{u"MovePreRetireEventToStart"_s, u"DM_TF"_s}});
        // Flags are stored as the letters 'T' and 'F', so they are quoted in the SQL. Cash
        // infusions that exist at the time of the upgrade start with the move switched off.
        ExecSQL(u"UPDATE CashInfusionInfo SET MovePreRetireEventToStart = 'F'"_s);
    }
};

// ---------------------------------------------------------------- 1164
class TSavingsActMaxActBalanceCOLA : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1164; }
    static QString ClassName() { return u"TSavingsActMaxActBalanceCOLA"_s; }
    static QString Description() { return u"Savings Info: Cash Balance Field"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"SavingsInfo"_s, u"MaxActBalanceCOLA"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"SavingsInfo"_s, {{u"MaxActBalanceCOLA"_s, u"DM_FLOAT"_s}});
        // Only rows without a value are filled, so a second run leaves a balance COLA that has
        // been entered since as it is. The other steps that fill whole tables, such as 1161, set
        // the value in all rows instead.
        ExecSQL(u"UPDATE SavingsInfo SET MaxActBalanceCOLA = 0 WHERE MaxActBalanceCOLA IS NULL"_s);
    }
};

// ---------------------------------------------------------------- 1165
class TActInfoTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1165; }
    static QString ClassName() { return u"TActInfoTable"_s; }
    static QString Description() { return u"Add Account Info Table"_s; }

    bool RequiresUpdate() override { return !TableExists(u"ActInfo"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Each object on its own test, so that a run broken off half way
        // can be completed by running the step again.
        if (!TableExists(u"ActInfo"_s))
            ExecSQL(u"CREATE TABLE ActInfo (\n"
                    "  Act_Id DM_KEY,\n"
                    "  Client_Id DM_INTEGER,\n"
                    "  Created_Datetime DM_DATETIME,\n"
                    "  Updated_Datetime DM_DATETIME,\n"
                    "  ActType_ID DM_INTEGER NOT NULL,\n"
                    "  ActName DM_VARCHAR30,\n"
                    "  Data DM_MEMO)"_s);
        // The key, the generator and the triggers all refer to the table and its columns, so they
        // come after the CREATE TABLE above. Each of them is skipped when it is already there,
        // which lets a second run pick up at the first object that is lacking.
        AddPrimaryKeyIfMissing(u"ActInfo"_s, u"ActInfo_PK"_s, u"Act_ID"_s);
        // These statements use NEW and so only have meaning inside a trigger body; they are handed
        // to AddKeyGeneratorIfMissing below. A row inserted without stamps gets the current time
        // in both columns, while a stamp supplied by the writer is kept. The spelling
        // Created_DateTime differs from Created_Datetime in the table definition, but Firebird
        // ignores case in unquoted names, so both mean the same column.
        const QString stamps = u"\r  IF (NEW.Created_DateTime IS NULL) THEN NEW.Created_DateTime = CURRENT_TIMESTAMP;"
                               "\r  IF (NEW.Updated_DateTime IS NULL) THEN NEW.Updated_DateTime = CURRENT_TIMESTAMP;\r"_s;
        AddKeyGeneratorIfMissing(u"ActInfo"_s, u"Act_ID"_s, true, stamps);
        // On update the trigger acts on a null only: a writer that sets Updated_DateTime to null
        // gets the current time, and one that supplies a time keeps it. Created_DateTime is not
        // touched here, so the time of the insert survives later updates unless a statement
        // changes it.
        if (!TriggerExists(u"TRIG_ACTINFO_BU"_s))
            ExecSQL(u"CREATE TRIGGER TRIG_ACTINFO_BU FOR ACTINFO BEFORE UPDATE\rAS BEGIN\r"
                    "  IF (NEW.Updated_DateTime IS NULL) THEN NEW.Updated_DateTime = CURRENT_TIMESTAMP;\rEND;"_s);
    }
};

// ---------------------------------------------------------------- 1166
class TPMaxAnnuityProductID : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1166; }
    static QString ClassName() { return u"TPMaxAnnuityProductID"_s; }
    static QString Description() { return u"Pension Max Features"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"PM_AnnuityProduct_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Asking the test again here makes a direct call harmless to a database that already has
        // the column: the method returns before any DDL is run.
        if (!RequiresUpdate())
            return;
        // No UPDATE follows, so the step gives persons saved before it no first values. Code that
        // reads these four columns has to be ready for null.
        AddMissingColumns(u"PersonInfo"_s, {{u"PM_AnnuityProduct_ID"_s, u"DM_INTEGER"_s},
                                            {u"SPOUSE_GENDER_ID"_s, u"DM_INTEGER"_s},
                                            {u"SPOUSE_LIFEEXPECTMETHOD"_s, u"DM_INTEGER"_s},
                                            {u"SPOUSE_LIFEEXPECTVALUE"_s, u"DM_FLOAT"_s}});
    }
};

// ---------------------------------------------------------------- 1167
class TMEA457HasCatchUp : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1167; }
    static QString ClassName() { return u"TMEA457HasCatchUp"_s; }
    static QString Description() { return u"Allow 457 Catchup Opt-Out"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"MEAInfo"_s, u"Four57HasCatchUp"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // This guard protects data, not just time. The UPDATE below has no WHERE clause, so
        // without the guard a second call would set rows that have since been switched to 'F' back
        // to 'T'.
        if (!RequiresUpdate())
            return;
        // The domain is DM_TF_T here, where the other flag columns of these steps use DM_TF. The
        // existing rows are set to 'T' as well, so the catch-up starts switched on and has to be
        // turned off on purpose.
        AddMissingColumns(u"MEAInfo"_s, {{u"Four57HasCatchUp"_s, u"DM_TF_T"_s}});
        ExecSQL(u"UPDATE MEAInfo SET Four57HasCatchUp = 'T'"_s);
    }
};

// ---------------------------------------------------------------- 1168
class TIntCalcDistCalcFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1168; }
    static QString ClassName() { return u"TIntCalcDistCalcFields"_s; }
    static QString Description() { return u"Interest Calculator - Distribution Options"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"InterestCalcInfo"_s, u"DistCalcField_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"InterestCalcInfo"_s, {{u"DistCalcField_ID"_s, u"DM_INTEGER"_s}});
        // Zero becomes the distribution choice of all calculators stored so far. The step adds a
        // plain integer column and no foreign key, so the database itself does not check which ids
        // are written to it later.
        ExecSQL(u"UPDATE InterestCalcInfo SET DistCalcField_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1169
// A paycheck may exist without an employer: the employer key becomes a
// plain integer, references to employers that are gone are cleared, and the
// insert trigger no longer picks an employer of its own.
class TAllowNoERFile : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1169; }
    static QString ClassName() { return u"TAllowNoERFile"_s; }
    static QString Description() { return u"Allow No Employer File"_s; }

    // This test runs the other way round from the usual one: it is true while the old state is
    // still there, that is, while Employer_ID has the domain DM_KEY. SwitchFieldDomain below is
    // the statement that turns it false.
    bool RequiresUpdate() override { return FieldHasDomain(u"PaycheckInfo"_s, u"Employer_ID"_s, u"DM_KEY"_s); }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The trigger, the constraint and the column are all rebuilt below, so a call on a column
        // that has already left DM_KEY stops here.
        if (!RequiresUpdate())
            return;
        // The body of the trigger contains semicolons, so SET TERM makes ^ the end of a statement
        // while it is defined and puts the semicolon back afterwards. CREATE OR ALTER works
        // whether or not the trigger exists. A supplied PAYCHECK_ID is kept and a missing one
        // comes from the generator, but the two time stamps are overwritten on every insert,
        // whatever the caller passed.
        DBAccess().ExecuteScript(u"SET TERM ^ ;\n"
                                 "CREATE OR ALTER TRIGGER trig_paycheckinfo_bi FOR paycheckinfo\n"
                                 "ACTIVE BEFORE INSERT POSITION 0\n"
                                 "AS\n"
                                 "BEGIN\n"
                                 "  IF (NEW.PAYCHECK_ID IS NULL) THEN NEW.PAYCHECK_ID = GEN_ID(GEN_PAYCHECK_ID, 1);\n"
                                 "  NEW.Created_DateTime = CURRENT_TIMESTAMP;\n"
                                 "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
                                 "  EXECUTE PROCEDURE PersonInfoChanged(NEW.Person_ID);\n"
                                 "END^\n"
                                 "SET TERM ; ^\n"_s);
        // Raises for an on-disk structure other than 10.1 or 12.0.
        const TFBLibFileType ods = DBAccess().DatabaseODSFileType();
        // The foreign key covers the column whose domain is about to change, so it is taken off
        // first and put back at the end. Both ends of this pair depend on the same structure test;
        // on a 10.1 file the step neither drops nor adds the constraint.
        if (ods == flft12 && FKExists(u"PAYCHECKINFO"_s, u"PAYCHECKINFO_FK2"_s))
            ExecSQL(u"ALTER TABLE PAYCHECKINFO DROP CONSTRAINT PAYCHECKINFO_FK2"_s);
        // The engine refuses writes to the system tables, so the domain is
        // switched with DDL on either structure.
        SwitchFieldDomain(u"PAYCHECKINFO"_s, u"EMPLOYER_ID"_s, u"DM_INTEGER"_s);
        // DM_INTEGER defaults to 0, which names no employer: a paycheck
        // written without one must hold null.
        ExecSQL(u"ALTER TABLE PAYCHECKINFO ALTER EMPLOYER_ID SET DEFAULT NULL"_s);
        // This has to come after the domain switch, when the column may hold null, and before the
        // foreign key is added, because Firebird refuses a foreign key over values that have no
        // parent row. With employers 3 and 5, paychecks holding 3, 9 and null end up with 3, null
        // and null. A 0 is cleared in the same way unless an employer has that key.
        ExecSQL(u"UPDATE PaycheckInfo SET Employer_ID = NULL WHERE Employer_ID IS NOT NULL AND NOT EXISTS "
                "(SELECT 1 FROM EmployerInfo E WHERE E.Employer_ID = PaycheckInfo.Employer_ID)"_s);
        // A null in a foreign key column refers to nothing and passes the check, so paychecks
        // without an employer are compatible with the constraint. From here on an Employer_ID that
        // is not null must name an existing employer, and the paychecks cleared above satisfy
        // that.
        if (ods == flft12 && !FKExists(u"PAYCHECKINFO"_s, u"PAYCHECKINFO_FK2"_s))
            ExecSQL(u"ALTER TABLE PAYCHECKINFO ADD CONSTRAINT PAYCHECKINFO_FK2 FOREIGN KEY (EMPLOYER_ID) "
                    "REFERENCES EMPLOYERINFO (EMPLOYER_ID)"_s);
    }
};

// ---------------------------------------------------------------- 1171
class TFedDepositRedeposit : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1171; }
    static QString ClassName() { return u"TFedDepositRedeposit"_s; }
    static QString Description() { return u"Federal Deposit & Redeposit"_s; }

    // FedRedepositStartDate answers for the whole group of deposit and redeposit columns, although
    // it is not the first in the list below.
    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"FedRedepositStartDate"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The redeposit and the deposit have separate sets of columns and can be active
        // independently. The sets are not mirror images: the redeposit has a refund amount and a
        // deposit date, while the deposit has a refund owed and no deposit date.
        AddMissingColumns(u"PersonInfo"_s, {{u"FedRedepositActive"_s, u"DM_TF"_s},
                                            {u"FedRedepositStartDate"_s, u"DM_DATETIME"_s},
                                            {u"FedRedepositEndDate"_s, u"DM_DATETIME"_s},
                                            {u"FedRedepositRefundAmt"_s, u"DM_FLOAT"_s},
                                            {u"FedRedepositRefundDate"_s, u"DM_DATETIME"_s},
                                            {u"FedRedepositDepositDate"_s, u"DM_DATETIME"_s},
                                            {u"FedRedepositMade"_s, u"DM_TF"_s},
                                            {u"FedDepositActive"_s, u"DM_TF"_s},
                                            {u"FedDepositStartDate"_s, u"DM_DATETIME"_s},
                                            {u"FedDepositEndDate"_s, u"DM_DATETIME"_s},
                                            {u"FedDepositRefundOwed"_s, u"DM_FLOAT"_s},
                                            {u"FedDepositRefundDate"_s, u"DM_DATETIME"_s},
                                            {u"FedDepositMade"_s, u"DM_TF"_s}});
        ReConnect();
        // Only the four flags get a first value. The dates and amounts are left as the ALTER made
        // them, so code should look at the active flag before relying on them.
        ExecSQL(u"UPDATE PersonInfo SET FedRedepositActive = 'F', FedRedepositMade = 'F', FedDepositActive = 'F', "
                "FedDepositMade = 'F'"_s);
    }
};

// ---------------------------------------------------------------- 1172
class TFedDepositAddFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1172; }
    static QString ClassName() { return u"TFedDepositAddFields"_s; }
    static QString Description() { return u"Federal Deposit Additional Fields"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"FedDepositRORMethod_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s,
                          {{u"FedDepositRORMethod_ID"_s, u"DM_INTEGER"_s}, {u"FedDepositROR"_s, u"DM_FLOAT"_s}});
        // The method id and the rate start at 0 together, so existing persons have a defined
        // method from the start instead of a null that readers would have to interpret.
        ExecSQL(u"UPDATE PersonInfo SET FedDepositRORMethod_ID = 0, FedDepositROR = 0"_s);
    }
};

// ---------------------------------------------------------------- 1173
class TSavingsSourceActUniqueName : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1173; }
    static QString ClassName() { return u"TSavingsSourceActUniqueName"_s; }
    static QString Description() { return u"Savings Transfer Account Name"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"SavingsInfo"_s, u"RetireTransSourceUniqueName"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // No name is filled in for existing accounts. A null here means that no source account has
        // been recorded, which is different from an account whose name is an empty text.
        AddMissingColumns(u"SavingsInfo"_s, {{u"RetireTransSourceUniqueName"_s, u"DM_VARCHAR50"_s}});
    }
};

// ---------------------------------------------------------------- 1174
// The special expenses get start and end fields of their own; the old
// event start value and length move into them by event and distribution
// type.
class TGapSpecialExpenseFields : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1174; }
    static QString ClassName() { return u"TGapSpecialExpenseFields"_s; }
    static QString Description() { return u"Retirement Speical Expense Fields"_s; }

    // IS_ACTIVE is the first column that UpdateDB adds, and it stands for the whole set. The moves
    // from the old fields below are therefore meant to run once, at the time when these columns
    // arrive.
    bool RequiresUpdate() override { return !FieldExists(u"RETIREDISTINFO"_s, u"IS_ACTIVE"_s); }
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        // The last part of each pair is type text for the DDL, not merely a domain name: PERSON_ID
        // uses that to bring a DEFAULT clause with it. Start and end get separate columns for age,
        // date and years, where the old layout kept one number whose meaning depended on the event
        // type.
        AddMissingColumns(u"RETIREDISTINFO"_s, {{u"IS_ACTIVE"_s, u"DM_TF"_s},
                                                {u"PERSON_ID"_s, u"DM_PERSONTYPE DEFAULT 0"_s},
                                                {u"StartAge"_s, u"DM_FLOAT"_s},
                                                {u"StartDate"_s, u"DM_DATE"_s},
                                                {u"StartYears"_s, u"DM_FLOAT"_s},
                                                {u"EndMethod_ID"_s, u"DM_INTEGER"_s},
                                                {u"EndAge"_s, u"DM_FLOAT"_s},
                                                {u"EndDate"_s, u"DM_DATE"_s},
                                                {u"EndYears"_s, u"DM_FLOAT"_s},
                                                {u"EndMonths"_s, u"DM_INTEGER"_s}});
        // Expenses that are already stored had no such switch, so all of them are marked active
        // and stay in use after the upgrade.
        ExecSQL(u"UPDATE RETIREDISTINFO SET IS_Active = 'T'"_s);
        // EventType_ID says what the one old number means: 0 an age, 1 a date, 2 a number of
        // years. A row of type 0 with the value 62 gets StartAge 62, and a row of type 2 with the
        // value 5 gets StartYears 5. Type 1 needs a conversion and is handled row by row below.
        // Rows of another type match none of these and get no start field. EventStartValue itself
        // is not dropped.
        ExecSQL(u"UPDATE RETIREDISTINFO SET StartAge = EventStartValue WHERE EventType_ID = 0"_s);
        ExecSQL(u"UPDATE RETIREDISTINFO SET StartYears = EventStartValue WHERE EventType_ID = 2"_s);
        // The distribution type decides the unit of DistLength. Type 1 counts months: a length of
        // 18 gives EndMonths 18 and EndMethod_ID 2. Type 2, in the next statement, counts years: a
        // length of 5 gives EndYears 5 and EndMethod_ID 3. The method number is therefore not the
        // old type number. Rows of other types are given no end method by these statements.
        ExecSQL(u"UPDATE RETIREDISTINFO SET EndMonths = DistLength, EndMethod_ID = 2 WHERE DistType_ID = 1"_s);
        ExecSQL(u"UPDATE RETIREDISTINFO SET EndYears = DistLength, EndMethod_ID = 3 WHERE DistType_ID = 2"_s);

        // A date event holds its date as a day count.
        struct TRow
        {
            int Id;
            bool Null;
            double Days;
        };
        std::vector<TRow> rows;
        // The rows are collected first and updated afterwards, so the table is not changed while
        // the select is still reading it. The null flag is kept beside the number because the
        // number alone could not say it: 0 is a valid day count, 30 December 1899.
        ForEachRow(u"SELECT RetireDist_ID, EventStartValue FROM RETIREDISTINFO WHERE EventType_ID = 1"_s, {},
                   [&rows](const TDBRow& aRow) { rows.push_back({aRow.Int(0), aRow.IsNull(1), aRow.Double(1)}); });
        // The range of the engine's dates: 1 January 1 to 31 December 9999.
        constexpr double FirstDay = -693593.0;
        constexpr double LastDay = 2958465.0;
        // One statement is created for the whole loop and executed again with new parameter values
        // for each row.
        auto update = CreateDSQL(u"UPDATE RETIREDISTINFO SET StartDate = :StartDate WHERE RetireDist_ID = :Id"_s);
        for (const TRow& row : rows)
        {
            if (row.Null)
                continue;
            // NaN would slip through the two comparisons, since each comparison with it is false,
            // so finiteness is tested on its own. The upper limit is LastDay + 1, exclusive,
            // because a day count may have a time of day as its fraction: 2958465.75 is still 31
            // December 9999 and passes, while 2958466 is refused. A value of 36526 passes and
            // stands for 1 January 2000.
            if (!std::isfinite(row.Days) || row.Days < FirstDay || row.Days >= LastDay + 1)
            {
                // A value out of range is reported as an error but does not stop the step; the
                // loop goes on with the next row. The message names the row and the number, and
                // since EventStartValue is not changed, the date can still be entered by hand
                // later.
                Report(aStatus,
                       u"Special expense %1: the start value %2 is not a date; its start date is left "
                       "empty and the start value kept."_s.arg(row.Id).arg(row.Days),
                       rlError);
                continue;
            }
            update->ParamByName(u"StartDate"_s).SetDate(row.Days);
            update->ParamByName(u"Id"_s).SetInt(row.Id);
            update->Execute();
        }
        // The row updates went through a statement of our own and not through ExecSQL, so the step
        // commits them itself, once, after the loop. Step 1175 does the same with its statement.
        Commit();
    }
};

// ---------------------------------------------------------------- 1175
class TRetirePlanYOSDateMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1175; }
    static QString ClassName() { return u"TRetirePlanYOSDateMethod"_s; }
    static QString Description() { return u"Retire Plan YOS Date Method"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"PlanYOSMethod_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // PlanYOSThroughDate is a DM_FLOAT in spite of its name and gets the number 0 below;
        // PlanYOSDate is the column that holds a real date.
        AddMissingColumns(u"PersonInfo"_s, {{u"PlanYOSMethod_ID"_s, u"DM_INTEGER"_s},
                                            {u"PlanYOSThroughDate"_s, u"DM_FLOAT"_s},
                                            {u"PlanYOSDate"_s, u"DM_DATE"_s}});
        // The day of the upgrade, as a date parameter.
        auto update = CreateDSQL(
            u"UPDATE PersonInfo SET PlanYOSMethod_ID = 0, PlanYOSThroughDate = 0, PlanYOSDate = :Today"_s);
        // Date() is read once and a single UPDATE covers the table, so all persons receive the
        // same day, even if the upgrade runs past midnight.
        update->ParamByName(u"Today"_s).SetDate(Date());
        update->Execute();
        Commit();
    }
};

// ---------------------------------------------------------------- 1176
class TPaycheckOverridePayPerYear : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1176; }
    static QString ClassName() { return u"TPaycheckOverridePayPerYear"_s; }
    static QString Description() { return u"Paycheck: Override pay per year"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PaycheckInfo"_s, u"OverridePayPerYear"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PaycheckInfo"_s, {{u"OverridePayPerYear"_s, u"DM_TF"_s}});
        // With the override off, existing paychecks make no claim to a pay frequency of their own.
        // The column is only the switch; no column for the overriding number is added in this
        // step.
        ExecSQL(u"UPDATE PaycheckInfo SET OverridePayPerYear = 'F'"_s);
    }
};

// ---------------------------------------------------------------- 1177
class TEmployerConfigMatchingRothContrib : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1177; }
    static QString ClassName() { return u"TEmployerConfigMatchingRothContrib"_s; }
    static QString Description() { return u"Employer File: Configure Matcing Roth Contribution"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"EmployerInfo"_s, u"RothERMatchesEETSAContrib"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"EmployerInfo"_s, {{u"RothERMatchesEETSAContrib"_s, u"DM_TF"_s},
                                              {u"RothERMatchesEE457Contrib"_s, u"DM_TF"_s}});
        // Both flags start as 'T', unlike most flags in these steps. An employer that should not
        // match Roth contributions, in the TSA or in the 457 plan, has to be switched to 'F'
        // afterwards.
        ExecSQL(u"UPDATE EmployerInfo SET RothERMatchesEETSAContrib = 'T', RothERMatchesEE457Contrib = 'T'"_s);
    }
};

// ---------------------------------------------------------------- 1178
class TGapDCMaxContribPercent : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1178; }
    static QString ClassName() { return u"TGapDCMaxContribPercent"_s; }
    static QString Description() { return u"Maximum Contribution Percent to Pre-Tax"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DCMaxContribPercentPerTax"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The spelling PerTax belongs to the name of the column in the database. The test, this
        // list and the UPDATE below must agree on it, and changing it in these strings would
        // create a second column instead of renaming the first.
        AddMissingColumns(u"PersonInfo"_s, {{u"DCMaxContribPercentPerTax"_s, u"DM_FLOAT"_s}});
        // The limit is held as a whole percentage, so 100 means the full contribution and not a
        // hundredfold. Existing persons thus start without a restriction on the pre-tax share.
        ExecSQL(u"UPDATE PersonInfo SET DCMaxContribPercentPerTax = 100"_s);
    }
};

// ---------------------------------------------------------------- 1179
class TGapDCChagneFutureContrib : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1179; }
    static QString ClassName() { return u"TGapDCChagneFutureContrib"_s; }
    static QString Description() { return u"Change DC Future Contrib"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DCPreTaxChangeContrib"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // PersonInfo carries this group twice, once for the pre-tax and once for the Roth
        // contribution, and SavingsInfo once for each account. In each group a flag switches the
        // change on, a number of years says when, and a method id goes with a dollar amount and a
        // percentage that are stored side by side.
        AddMissingColumns(u"PersonInfo"_s, {{u"DCPreTaxChangeContrib"_s, u"DM_TF"_s},
                                            {u"DCPreTaxChangeContribYears"_s, u"DM_FLOAT"_s},
                                            {u"DCPreTaxNewContribMethod"_s, u"DM_INTEGER"_s},
                                            {u"DCPreTaxNewContribDollar"_s, u"DM_FLOAT"_s},
                                            {u"DCPreTaxNewContribPercent"_s, u"DM_FLOAT"_s},
                                            {u"DCRothChangeContrib"_s, u"DM_TF"_s},
                                            {u"DCRothChangeContribYears"_s, u"DM_FLOAT"_s},
                                            {u"DCRothNewContribMethod"_s, u"DM_INTEGER"_s},
                                            {u"DCRothNewContribDollar"_s, u"DM_FLOAT"_s},
                                            {u"DCRothNewContribPercent"_s, u"DM_FLOAT"_s}});
        AddMissingColumns(u"SavingsInfo"_s, {{u"ChangeContrib"_s, u"DM_TF"_s},
                                             {u"ChangeContribYears"_s, u"DM_FLOAT"_s},
                                             {u"NewContribMethod"_s, u"DM_INTEGER"_s},
                                             {u"NewContribDollar"_s, u"DM_FLOAT"_s},
                                             {u"NewContribPercent"_s, u"DM_FLOAT"_s}});
        // One reconnect after both sets of columns is enough for the two UPDATE statements that
        // follow. A column added to this step later should go above this line.
        ReConnect();
        // The change is off in all existing rows, yet the years start at 1 and not at 0, so a
        // person who switches the flag on begins with a change one year ahead.
        ExecSQL(u"UPDATE PersonInfo SET DCPreTaxChangeContrib = 'F', DCPreTaxChangeContribYears = 1, "
                "DCPreTaxNewContribMethod = 0, DCPreTaxNewContribDollar = 0, DCPreTaxNewContribPercent = 0, "
                "DCRothChangeContrib = 'F', DCRothChangeContribYears = 1, DCRothNewContribMethod = 0, "
                "DCRothNewContribDollar = 0, DCRothNewContribPercent = 0"_s);
        ExecSQL(u"UPDATE SavingsInfo SET ChangeContrib = 'F', ChangeContribYears = 1, NewContribMethod = 0, "
                "NewContribDollar = 0, NewContribPercent = 0"_s);
    }
};

// ---------------------------------------------------------------- 1180
// The two reduction flags become reduction methods with their own
// multipliers.
class TGapDCFEGLIOptionBMutlipliers : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1180; }
    static QString ClassName() { return u"TGapDCFEGLIOptionBMutlipliers"_s; }
    static QString Description() { return u"FEGLI Option B Multipliers"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"FEGLIInfo"_s, u"OptionBAge65ReduceMethod"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"FEGLIInfo"_s, {{u"OptionBAge65ReduceMethod"_s, u"DM_INTEGER"_s},
                                           {u"OptionBAge65MultiReduce"_s, u"DM_INTEGER"_s},
                                           {u"OptionCAge65ReduceMethod"_s, u"DM_INTEGER"_s},
                                           {u"OptionCAge65MultiReduce"_s, u"DM_INTEGER"_s}});
        ReConnect();
        // All rows first get method 0 and a copy of their present multiplier, so the new
        // multiplier starts out equal to the old one. A row with OptionBMultiplier 5 and
        // OptionBReduction 'T' has method 0 and multiplier 5 after this statement, and method 2
        // with multiplier 5 after the next. The order matters: run later, this statement would
        // wipe out the 2.
        ExecSQL(u"UPDATE FEGLIInfo SET OptionBAge65ReduceMethod = 0, OptionBAge65MultiReduce = OptionBMultiplier, "
                "OptionCAge65ReduceMethod = 0, OptionCAge65MultiReduce = OptionCMultiplier"_s);
        // An UPDATE that names a column which is no longer there would fail, so each old flag is
        // looked up before it is read. Rows in which the flag is 'F' or null do not match and keep
        // method 0.
        if (FieldExists(u"FEGLIInfo"_s, u"OptionBReduction"_s))
            ExecSQL(u"UPDATE FEGLIInfo SET OptionBAge65ReduceMethod = 2 WHERE OptionBReduction = 'T'"_s);
        if (FieldExists(u"FEGLIInfo"_s, u"OptionCReduction"_s))
            ExecSQL(u"UPDATE FEGLIInfo SET OptionCAge65ReduceMethod = 2 WHERE OptionCReduction = 'T'"_s);
        // The flags are dropped last because the statements above still read them; after this line
        // the methods are the only record of that choice.
        DropExistingColumns(u"FEGLIInfo"_s, {u"OptionBReduction"_s, u"OptionCReduction"_s});
    }
};

// ---------------------------------------------------------------- 1181
class TPaycheckActContribChanges : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1181; }
    static QString ClassName() { return u"TPaycheckActContribChanges"_s; }
    static QString Description() { return u"Paycheck Accounts Contribution Changes"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"AltPaycheckInfo"_s, u"Data"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The memo is left without content for existing rows. Readers have to treat a null as no
        // stored contribution changes.
        AddMissingColumns(u"AltPaycheckInfo"_s, {{u"Data"_s, u"DM_MEMO"_s}});
    }
};

// ---------------------------------------------------------------- 1182
class TGlidePathsUpdates : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1182; }
    static QString ClassName() { return u"TGlidePathsUpdates"_s; }
    static QString Description() { return u"Adding Glide Path Fields"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"SavingsInfo"_s, u"UsesGlidePath"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // The three tables are looked at separately, so a table that already has its glide path
        // columns is passed over while the others are still extended.
        if (!FieldExists(u"SavingsInfo"_s, u"UsesGlidePath"_s))
            AddMissingColumns(u"SavingsInfo"_s,
                              {{u"UsesGlidePath"_s, u"DM_TF"_s}, {u"GlidePath_ID"_s, u"DM_INTEGER"_s}});
        if (!FieldExists(u"PersonInfo"_s, u"DCUsesGlidePath"_s))
            AddMissingColumns(u"PersonInfo"_s, {{u"DCUsesGlidePath"_s, u"DM_TF"_s},
                                                {u"DCGlidePath_ID"_s, u"DM_INTEGER"_s},
                                                {u"DCRothUsesGlidePath"_s, u"DM_TF"_s},
                                                {u"DCRothGlidePath_ID"_s, u"DM_INTEGER"_s}});
        if (!FieldExists(u"PensionInfo"_s, u"UsesGlidePath"_s))
            AddMissingColumns(u"PensionInfo"_s, {{u"UsesGlidePath"_s, u"DM_TF"_s},
                                                 {u"GlidePath_ID"_s, u"DM_INTEGER"_s},
                                                 {u"SideFundUsesGlidePath"_s, u"DM_TF"_s},
                                                 {u"SideFundGlidePath_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        // Only the flags are filled. The GlidePath_ID columns are given no value by the step, so
        // an id has meaning only where the flag beside it is 'T'.
        ExecSQL(u"UPDATE SavingsInfo SET UsesGlidePath = 'F'"_s);
        ExecSQL(u"UPDATE PersonInfo SET DCUsesGlidePath = 'F', DCRothUsesGlidePath = 'F'"_s);
        ExecSQL(u"UPDATE PensionInfo SET UsesGlidePath = 'F', SideFundUsesGlidePath = 'F'"_s);
    }
};

// ---------------------------------------------------------------- 1183
// The numeric federal filing status becomes a letter code.
class TFederal1040Status : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1183; }
    static QString ClassName() { return u"TFederal1040Status"_s; }
    static QString Description() { return u"Federal 1040 Status"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PaycheckFederalInfo"_s, u"FedStatusAbbr"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PaycheckFederalInfo"_s, {{u"FedStatusAbbr"_s, u"DM_VARCHAR10"_s}});
        ReConnect();
        // The letter M is the general case, written to all rows first; the statements below then
        // overwrite the two codes that differ. Status 1 becomes S and status 2 becomes H, while 0,
        // null and any other number stay M.
        ExecSQL(u"UPDATE PaycheckFederalInfo SET FedStatusAbbr = 'M'"_s);
        // Without the old numeric column there is nothing to translate, and the statements that
        // name it would fail, so the step ends with M in all rows.
        if (!FieldExists(u"PaycheckFederalInfo"_s, u"FederalStatus_Id"_s))
            return;
        ExecSQL(u"UPDATE PaycheckFederalInfo SET FedStatusAbbr = 'S' WHERE FederalStatus_Id = 1"_s);
        ExecSQL(u"UPDATE PaycheckFederalInfo SET FedStatusAbbr = 'H' WHERE FederalStatus_Id = 2"_s);
        // The numeric column goes only after both of its codes have been carried over, since they
        // cannot be read back once it has been dropped. From then on the letter is the only form
        // of the status in this table.
        ExecSQL(u"ALTER TABLE PaycheckFederalInfo DROP FederalStatus_Id"_s);
    }
};

// ---------------------------------------------------------------- 1184
class TTSPGlidePathMethod : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1184; }
    static QString ClassName() { return u"TTSPGlidePathMethod"_s; }
    static QString Description() { return u"TSP Glide Path Method"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"TSPGlidePathMethod_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"TSPGlidePathMethod_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        // Method 0 applies to all existing persons. The glide path flags and ids that step 1182
        // added to the same table are left as they are.
        ExecSQL(u"UPDATE PersonInfo SET TSPGlidePathMethod_ID = 0"_s);
    }
};

// ---------------------------------------------------------------- 1185
class TTaxWiseActBracketPriority : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1185; }
    static QString ClassName() { return u"TTaxWiseActBracketPriority"_s; }
    static QString Description() { return u"Tax Wise Account Type-Bracket Priority"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PensionInfo"_s, u"TaxWisePriorityMethodID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PensionInfo"_s, {{u"TaxWisePriorityMethodID"_s, u"DM_INTEGER"_s},
                                             {u"TaxWiseBracketThresh"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The threshold is given a usable number even though the method starts at 0, so that a
        // later change of method does not meet a null. It is written as 20, not 0.20.
        ExecSQL(u"UPDATE PensionInfo SET TaxWisePriorityMethodID = 0, TaxWiseBracketThresh = 20"_s);
    }
};

// ---------------------------------------------------------------- 1186
class TDCContribIncContribMaxPercent : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1186; }
    static QString ClassName() { return u"TDCContribIncContribMaxPercent"_s; }
    static QString Description() { return u"Increase Contribution to Maximum Percent"_s; }

    // Two tables are extended, and the step is due as long as either lacks its leading column. If
    // a run stopped after PersonInfo was finished, the second half of the test still brings the
    // step back for SavingsInfo.
    bool RequiresUpdate() override
    {
        return !FieldExists(u"PersonInfo"_s, u"DCEEContribIncTermMethod_ID"_s) ||
               !FieldExists(u"SavingsInfo"_s, u"ContribIncTermMethod_ID"_s);
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Adding and filling are under one test, table by table. When a second run is needed only
        // for SavingsInfo, this block is skipped as a whole, and limits entered for persons in the
        // meantime are not set back to 0.
        if (!FieldExists(u"PersonInfo"_s, u"DCEEContribIncTermMethod_ID"_s))
        {
            AddMissingColumns(u"PersonInfo"_s, {{u"DCEEContribIncTermMethod_ID"_s, u"DM_INTEGER"_s},
                                                {u"DCEEContribIncMaxIncPercent"_s, u"DM_FLOAT"_s},
                                                {u"DCEEContribIncMaxIncDollar"_s, u"DM_FLOAT"_s},
                                                {u"DCEEContribIncHasMaxContrib"_s, u"DM_TF"_s},
                                                {u"DCEEContribIncMaxDollar"_s, u"DM_FLOAT"_s},
                                                {u"DCEEContribIncMaxPercent"_s, u"DM_FLOAT"_s},
                                                {u"DCEERothContribIncTermMethod_ID"_s, u"DM_INTEGER"_s},
                                                {u"DCEERothContribIncMaxIncPercent"_s, u"DM_FLOAT"_s},
                                                {u"DCEERothContribIncMaxIncDollar"_s, u"DM_FLOAT"_s},
                                                {u"DCEERothContribIncHasMaxContrib"_s, u"DM_TF"_s},
                                                {u"DCEERothContribIncMaxDollar"_s, u"DM_FLOAT"_s},
                                                {u"DCEERothContribIncMaxPercent"_s, u"DM_FLOAT"_s}});
            ReConnect();
            ExecSQL(u"UPDATE PersonInfo SET DCEEContribIncTermMethod_ID = 0, DCEEContribIncMaxIncPercent = 0, "
                    "DCEEContribIncMaxIncDollar = 0, DCEEContribIncHasMaxContrib = 'F', DCEEContribIncMaxDollar = 0, "
                    "DCEEContribIncMaxPercent = 0, DCEERothContribIncTermMethod_ID = 0, "
                    "DCEERothContribIncMaxIncPercent = 0, DCEERothContribIncMaxIncDollar = 0, "
                    "DCEERothContribIncHasMaxContrib = 'F', DCEERothContribIncMaxDollar = 0, "
                    "DCEERothContribIncMaxPercent = 0"_s);
        }
        // Accounts have a single ContribIncMaxInc and a single ContribIncMax, where PersonInfo
        // keeps separate dollar and percent columns for each limit, so the two UPDATE statements
        // cannot share a column list.
        if (!FieldExists(u"SavingsInfo"_s, u"ContribIncTermMethod_ID"_s))
        {
            AddMissingColumns(u"SavingsInfo"_s, {{u"ContribIncTermMethod_ID"_s, u"DM_INTEGER"_s},
                                                 {u"ContribIncMaxInc"_s, u"DM_FLOAT"_s},
                                                 {u"ContribIncHasMaxContrib"_s, u"DM_TF"_s},
                                                 {u"ContribIncMax"_s, u"DM_FLOAT"_s}});
            ReConnect();
            ExecSQL(u"UPDATE SavingsInfo SET ContribIncTermMethod_ID = 0, ContribIncMaxInc = 0, "
                    "ContribIncHasMaxContrib = 'F', ContribIncMax = 0"_s);
        }
    }
};

// ---------------------------------------------------------------- 1187
class TSocialSecurityRetireCOLA : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1187; }
    static QString ClassName() { return u"TSocialSecurityRetireCOLA"_s; }
    static QString Description() { return u"Social Security Retire COLA"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"SSHasMaxRetireCOLA"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s,
                          {{u"SSHasMaxRetireCOLA"_s, u"DM_TF"_s}, {u"SSMaxRetireCOLA"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // The limit is switched on for existing persons too, with a maximum of 2, so this step
        // fills in an active setting and not a neutral one. Setting the flag to 'F' is the way to
        // turn the limit off.
        ExecSQL(u"UPDATE PersonInfo SET SSHasMaxRetireCOLA = 'T', SSMaxRetireCOLA = 2"_s);
    }
};

// ---------------------------------------------------------------- 1188
// First values for the pension columns of Social Security rows that lack
// them.
class TOrrivanSocialSecurityData : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1188; }
    static QString ClassName() { return u"TOrrivanSocialSecurityData"_s; }
    static QString Description() { return u"Update Orrivan Social Security Data"_s; }

    // This step adds no columns, so the catalogue cannot tell whether it is needed; the data is
    // asked instead. The loop stops at the first column in which some row holds null, and FIRST 1
    // keeps each query from returning more than one row. An empty table needs no update. Since it
    // is the data that counts, the answer can become true again if rows with nulls are written
    // later.
    bool RequiresUpdate() override
    {
        for (const auto& column : Columns())
            if (HasRow(u"SELECT FIRST 1 Client_ID FROM SocialSecurityInfo WHERE %1 IS NULL"_s.arg(column.first)))
                return true;
        return false;
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Each column is filled by a statement of its own, because a row may lack some values and
        // have others. A row with a null start age and a start month of 7 gets age 60 and keeps
        // month 7. Afterwards no listed column holds a null, so RequiresUpdate turns false. The
        // names are put into the text because SQL does not accept a parameter in place of a column
        // name; %1 occurs twice, and arg replaces both.
        for (const auto& column : Columns())
            ExecSQL(u"UPDATE SocialSecurityInfo SET %1 = %2 WHERE %1 IS NULL"_s.arg(column.first, column.second));
    }

private:
    // Each column with its first value, in the order of the test.
    static const QList<QPair<QString, QString>>& Columns()
    {
        // The second part of each pair is a piece of SQL and not a plain value, which is why the
        // flags carry their own quotes: 'F' has to arrive in the statement as a text literal. The
        // test and the fill both read this list, so a column added here is covered by both. It is
        // built at the first call and shared by all later ones.
        static const QList<QPair<QString, QString>> columns = {
            {u"ClientPensionStartAge"_s, u"60"_s},    {u"ClientPensionStartMonth"_s, u"1"_s},
            {u"ClientPensionAnnualInc"_s, u"0"_s},    {u"ClientPensionIncCompound"_s, u"'F'"_s},
            {u"SpousePensionStartAge"_s, u"60"_s},    {u"SpousePensionStartMonth"_s, u"1"_s},
            {u"SpousePensionAnnualInc"_s, u"0"_s},    {u"SpousePensionIncCompound"_s, u"'F'"_s}};
        return columns;
    }
};

// ---------------------------------------------------------------- 1189
class TTSPLoans : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1189; }
    static QString ClassName() { return u"TTSPLoans"_s; }
    static QString Description() { return u"TSP Loan Payments"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"HasTSPLoan"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PersonInfo"_s, {{u"HasTSPLoan"_s, u"DM_TF"_s},
                                            {u"TSPLoanRothPercent"_s, u"DM_FLOAT"_s},
                                            {u"TSPLoanPaymentValue"_s, u"DM_FLOAT"_s},
                                            {u"TSPLoanNumPayments"_s, u"DM_INTEGER"_s}});
        ReConnect();
        // Unlike the loan counts of step 1190, which start at 0, the number of payments starts at
        // 1 here, while the payment itself is 0. With the flag at 'F' neither stands for an actual
        // loan.
        ExecSQL(u"UPDATE PersonInfo SET HasTSPLoan = 'F', TSPLoanRothPercent = 0, TSPLoanPaymentValue = 0, "
                "TSPLoanNumPayments = 1"_s);
    }
};

// ---------------------------------------------------------------- 1190
class T401kLoans : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1190; }
    static QString ClassName() { return u"T401kLoans"_s; }
    static QString Description() { return u"401(k) Loans"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PersonInfo"_s, u"DCPreTaxLoan"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        // Pre-tax and Roth loans each have a flag, a count and a payment of their own. Step 1189
        // stores one TSP loan with a Roth percentage instead, so the two layouts are not
        // interchangeable.
        AddMissingColumns(u"PersonInfo"_s, {{u"DCPreTaxLoan"_s, u"DM_TF"_s},
                                            {u"DCPreTaxLoanNumPayments"_s, u"DM_INTEGER"_s},
                                            {u"DCPreTaxLoanPayment"_s, u"DM_FLOAT"_s},
                                            {u"DCRothLoan"_s, u"DM_TF"_s},
                                            {u"DCRothLoanNumPayments"_s, u"DM_INTEGER"_s},
                                            {u"DCRothLoanPayment"_s, u"DM_FLOAT"_s}});
        ReConnect();
        // All six columns are filled, so code that computes with the counts and payments finds a 0
        // instead of a null in persons that existed before the step.
        ExecSQL(u"UPDATE PersonInfo SET DCPreTaxLoan = 'F', DCPreTaxLoanNumPayments = 0, DCPreTaxLoanPayment = 0, "
                "DCRothLoan = 'F', DCRothLoanNumPayments = 0, DCRothLoanPayment = 0"_s);
    }
};

// ---------------------------------------------------------------- 1191
// The print event log starts again: the rows written before the version
// column existed go, their report rows with them (cascading foreign key).
class TPrintEventLog : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1191; }
    static QString ClassName() { return u"TPrintEventLog"_s; }
    static QString Description() { return u"Update Print Event Log"_s; }

    bool RequiresUpdate() override { return !FieldExists(u"PrintEventLog"_s, u"Version_ID"_s); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddMissingColumns(u"PrintEventLog"_s, {{u"VERSION_ID"_s, u"DM_INTEGER"_s}});
        ReConnect();
        // The condition relies on the new column having no value in rows that were there before
        // it, so the step must not fill VERSION_ID before this line. The default of the domain
        // does not interfere, because Firebird applies it to inserted rows and leaves a nullable
        // column null in existing ones. Rows that carry a version are kept if the statement is run
        // again.
        ExecSQL(u"DELETE FROM PrintEventLog WHERE VERSION_ID IS NULL"_s);
    }
};

}

// The step classes are in an unnamed namespace, so this function is the only way to reach them
// from outside. A new class has no effect until it has a line here. The entries are appended to
// whatever the list already holds, in rising order of their numbers; the numbers are not
// consecutive, as 1162 is followed by 1164 and 1169 by 1171, so a position in the list must not be
// used to work out a number.
void AddDBUpdates1161To1191(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TRiskProfileSelectedProgramID>());
    aList.push_back(MakeDBUpgradeClass<TLumpSumMovePreRetireEvent>());
    aList.push_back(MakeDBUpgradeClass<TSavingsActMaxActBalanceCOLA>());
    aList.push_back(MakeDBUpgradeClass<TActInfoTable>());
    aList.push_back(MakeDBUpgradeClass<TPMaxAnnuityProductID>());
    aList.push_back(MakeDBUpgradeClass<TMEA457HasCatchUp>());
    aList.push_back(MakeDBUpgradeClass<TIntCalcDistCalcFields>());
    aList.push_back(MakeDBUpgradeClass<TAllowNoERFile>());
    aList.push_back(MakeDBUpgradeClass<TFedDepositRedeposit>());
    aList.push_back(MakeDBUpgradeClass<TFedDepositAddFields>());
    aList.push_back(MakeDBUpgradeClass<TSavingsSourceActUniqueName>());
    aList.push_back(MakeDBUpgradeClass<TGapSpecialExpenseFields>());
    aList.push_back(MakeDBUpgradeClass<TRetirePlanYOSDateMethod>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckOverridePayPerYear>());
    aList.push_back(MakeDBUpgradeClass<TEmployerConfigMatchingRothContrib>());
    aList.push_back(MakeDBUpgradeClass<TGapDCMaxContribPercent>());
    aList.push_back(MakeDBUpgradeClass<TGapDCChagneFutureContrib>());
    aList.push_back(MakeDBUpgradeClass<TGapDCFEGLIOptionBMutlipliers>());
    aList.push_back(MakeDBUpgradeClass<TPaycheckActContribChanges>());
    aList.push_back(MakeDBUpgradeClass<TGlidePathsUpdates>());
    aList.push_back(MakeDBUpgradeClass<TFederal1040Status>());
    aList.push_back(MakeDBUpgradeClass<TTSPGlidePathMethod>());
    aList.push_back(MakeDBUpgradeClass<TTaxWiseActBracketPriority>());
    aList.push_back(MakeDBUpgradeClass<TDCContribIncContribMaxPercent>());
    aList.push_back(MakeDBUpgradeClass<TSocialSecurityRetireCOLA>());
    aList.push_back(MakeDBUpgradeClass<TOrrivanSocialSecurityData>());
    aList.push_back(MakeDBUpgradeClass<TTSPLoans>());
    aList.push_back(MakeDBUpgradeClass<T401kLoans>());
    aList.push_back(MakeDBUpgradeClass<TPrintEventLog>());
}
