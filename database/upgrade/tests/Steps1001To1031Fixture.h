#pragma once
// Fixture pieces of the oldest schema shape, for the tests of steps 1001 to
// 1031: the domains a database had before them (DM_KEY still nullable) and
// the base tables the steps alter, with just the columns the steps and the
// tests name. A test joins the pieces it needs (OldSchema) and adds rows.
#include "UpgradeTestSupport.h"

#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QVariant>
#include <vector>

namespace Old1001 {
inline const char* const Domains1001 = "CREATE DOMAIN DM_KEY AS INTEGER;\n"
                                       "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                                       "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                                       "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
                                       "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n"
                                       "CREATE DOMAIN DM_NAME AS VARCHAR(50);\n"
                                       "CREATE DOMAIN DM_SSMETHOD AS INTEGER;\n"
                                       "CREATE DOMAIN DM_RETIREMONTH AS INTEGER CHECK (VALUE BETWEEN 0 AND 11);\n"
                                       "CREATE DOMAIN DM_ERRETIREPLANMETHOD AS INTEGER CHECK (VALUE IN (0, 1));\n";

// The domains that steps of this run create, for a test of a later step alone.
inline const char* const StepDomains =
    "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
    "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
    "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
    "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n";

inline const char* const ClientInfo =
    "CREATE TABLE ClientInfo (CLIENT_ID DM_KEY NOT NULL, UPDATED_DATETIME TIMESTAMP, LASTNAME VARCHAR(50), "
    "CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n";
inline const char* const AgentInfo =
    "CREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, AGENTNAME VARCHAR(50), "
    "CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));\n";
inline const char* const EmployerInfo =
    "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY NOT NULL, EMPLOYERNAME VARCHAR(50), "
    "SUBTRACTLOCALAFTER125 CHAR(1), SUBTRACTLOCALAFTER457 CHAR(1), SUBTRACTLOCALAFTERPRETAX CHAR(1), "
    "SUBTRACTLOCALAFTERTSA CHAR(1), SUBTRACTSTATEAFTER125 CHAR(1), SUBTRACTSTATEAFTER457 CHAR(1), "
    "SUBTRACTSTATEAFTERPRETAX CHAR(1), SUBTRACTSTATEAFTERTSA CHAR(1), "
    "CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n";
inline const char* const PersonInfo =
    "CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, PERSON_TYPE_ID INTEGER, "
    "ANNUALINCOME DM_FLOAT, RETIREMONTH INTEGER, SSMETHOD_ID DM_SSMETHOD, "
    "CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));\n";
inline const char* const PensionInfo =
    "CREATE TABLE PensionInfo (PENSION_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, INFLATION DM_FLOAT, "
    "CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n";
inline const char* const EmploymentHistoryInfo =
    "CREATE TABLE EmploymentHistoryInfo (EMPLOYMENTHISTORY_ID DM_KEY NOT NULL, PERSON_ID INTEGER, "
    "CONSTRAINT EmploymentHistoryInfo_PK PRIMARY KEY (EMPLOYMENTHISTORY_ID));\n";
inline const char* const SavingsInfo =
    "CREATE TABLE SavingsInfo (SAVINGS_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, BALANCE DM_FLOAT, "
    "CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n";
inline const char* const SplitAnnuityInfo =
    "CREATE TABLE SplitAnnuityInfo (SPLITANNUITY_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
    "CONSTRAINT SplitAnnuityInfo_PK PRIMARY KEY (SPLITANNUITY_ID));\n";
inline const char* const PaycheckInfo =
    "CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY NOT NULL, INCOME DM_FLOAT, "
    "CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));\n";
inline const char* const AltPaycheckInfo =
    "CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY NOT NULL, PAYCHECK_ID INTEGER, "
    "CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));\n";
inline const char* const MEAInfo =
    "CREATE TABLE MEAInfo (MEA_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
    "CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n";
inline const char* const StretchIRAInfo =
    "CREATE TABLE StretchIRAInfo (STRETCHIRA_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
    "CONSTRAINT StretchIRAInfo_PK PRIMARY KEY (STRETCHIRA_ID));\n";
inline const char* const PaycheckProjInfo =
    "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
    "CONSTRAINT PaycheckProjInfo_PK PRIMARY KEY (PAYCHECKPROJ_ID));\n"
    "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\n";

// Every base table above.
inline const std::vector<const char*> AllTables = {
    ClientInfo,   AgentInfo,        EmployerInfo,   PersonInfo,   PensionInfo,    EmploymentHistoryInfo,
    SavingsInfo,  SplitAnnuityInfo, PaycheckInfo,   AltPaycheckInfo, MEAInfo,     StretchIRAInfo,
    PaycheckProjInfo};

// The old domains, the pieces, and a COMMIT so that rows can follow.
inline QString OldSchema(const std::vector<const char*>& aPieces, bool aStepDomains = false)
{
    QString sql = QString::fromLatin1(Domains1001);
    if (aStepDomains)
        sql += QString::fromLatin1(StepDomains);
    for (const char* piece : aPieces)
        sql += QString::fromLatin1(piece);
    return sql + QStringLiteral("COMMIT;\n");
}
}

class Steps1001Test : public UpgradeStepTest
{
protected:
    // A value as text; "<null>" for null.
    static QString Text(const QVariant& aValue)
    {
        return aValue.isValid() && !aValue.isNull() ? aValue.toString().trimmed() : QStringLiteral("<null>");
    }
    // The first row of a query, its values as text joined by '/'; "<null>"
    // when there is no row.
    QString TextOf(const QString& aSQL)
    {
        QStringList values;
        {
            auto q = FDB->CreateCursor(nullptr, aSQL);
            q->Open();
            if (!q->Eof())
                for (int i = 0; i < q->FieldCount(); ++i)
                    values << Text(q->Field(i).AsVariant());
        }
        FDB->IBConn().DefaultTransaction().Commit();
        return values.isEmpty() ? QStringLiteral("<null>") : values.join(QLatin1Char('/'));
    }
    // The first column of every row as text.
    QStringList TextsOf(const QString& aSQL)
    {
        QStringList texts;
        for (const QVariant& v : Column(aSQL))
            texts << Text(v);
        return texts;
    }

    // The CHECK text of a domain, trimmed.
    QString DomainCheck(const QString& aDomain)
    {
        return TextOf(QStringLiteral("select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = '%1'")
                          .arg(aDomain.toUpper()));
    }
    QString DomainDefault(const QString& aDomain)
    {
        return TextOf(QStringLiteral("select RDB$DEFAULT_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = '%1'")
                          .arg(aDomain.toUpper()));
    }
    // The type of a constraint of a table ("PRIMARY KEY", "FOREIGN KEY", "UNIQUE"), "<null>" when none.
    QString ConstraintType(const QString& aTable, const QString& aName)
    {
        return TextOf(QStringLiteral("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where "
                                     "RDB$RELATION_NAME = '%1' and RDB$CONSTRAINT_NAME = '%2'")
                          .arg(aTable.toUpper(), aName.toUpper()));
    }
    // The delete rule of the foreign key of aTable that references aTarget.
    QString DeleteRule(const QString& aTable, const QString& aTarget)
    {
        return TextOf(QStringLiteral("select rc.RDB$DELETE_RULE from RDB$RELATION_CONSTRAINTS c "
                                     "join RDB$REF_CONSTRAINTS rc on rc.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
                                     "join RDB$RELATION_CONSTRAINTS p on p.RDB$CONSTRAINT_NAME = rc.RDB$CONST_NAME_UQ "
                                     "where c.RDB$RELATION_NAME = '%1' and p.RDB$RELATION_NAME = '%2'")
                          .arg(aTable.toUpper(), aTarget.toUpper()));
    }
    bool GeneratorExists(const QString& aName) { return FDB->GeneratorExists(aName); }
    bool TriggerExists(const QString& aName) { return FDB->TriggerExists(aName); }
};
