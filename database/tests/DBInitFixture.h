#pragma once
// New-record defaults on a copy of the baseline database: the program's
// settings registered, a client to own the rows, and helpers that insert a
// row through a class's Fields and Initialize and read it back.
#include "DBTestSupport.h"

#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/EmployerSetup.h"
#include "core/SetupPensionClass.h"
#include "database/DBInit.h"

#include <QMap>
#include <cmath>
#include <functional>

// What a column of a new row must hold: a text, a number (dates as day
// numbers) or null.
using TExpectedRow = QMap<QString, QVariant>;

class DBInitTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        FreeConfig();
        // The gap analysis settings the new-record defaults read, registered
        // under their keys as the program's gap analysis registers them.
        RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
        ASSERT_NE(GetConfig(), nullptr);
        SetLibraryPlanIdExists({});
        SetPaycheckEmployerLoader({});
        ConnectOrFail();
        FClientID = FDB->GeneratorValue("GEN_CLIENT_ID", 1);
        Exec(QStringLiteral("insert into ClientInfo (CLIENT_ID, LASTNAME) values (%1, 'Client')").arg(FClientID));
        FPersonID = FDB->GeneratorValue("GEN_PERSON_ID", 1);
        Exec(QStringLiteral("insert into PersonInfo (PERSON_ID, CLIENT_ID, PERSON_TYPE_ID) values (%1, %2, 0)")
                 .arg(FPersonID)
                 .arg(FClientID));
    }

    void TearDown() override
    {
        FDB.reset();
        FreeConfig();
        SetLibraryPlanIdExists({});
        SetPaycheckEmployerLoader({});
    }

    static TDefaultSetup& Defaults() { return *GetConfigAs<TDefaultSetup>("Default"); }
    static TPensionConfig& Pension() { return *GetConfigAs<TPensionConfig>("PENSION_CONFIG"); }
    static TEmployerSetup& Employer() { return *GetConfigAs<TEmployerSetup>("Employer"); }

    // Inserts a row over aFields plus the key and owner columns the way the
    // data modules do: Initialize first, then key and owner. Returns the key.
    int InsertRow(const QString& aTable, const QString& aFields, const QString& aKey, const QString& aOwner,
                  int aOwnerID, const std::function<void(TFBStatement&)>& aInitialize)
    {
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), TDBAccess::BuildInsert(aTable, aFields + ',' + aKey + ',' + aOwner));
        st->Prepare();
        aInitialize(*st);
        const int id = FDB->GeneratorValue(QStringLiteral("GEN_") + aKey, 1);
        st->ParamByName(aKey).SetInt(id);
        st->ParamByName(aOwner).SetInt(aOwnerID);
        st->Execute();
        tx->Commit();
        return id;
    }

    // The row as column (upper case) to value, on a separate attachment.
    QVariantMap ReadRow(const QString& aTable, const QString& aKey, int aID)
    {
        TFBConnection conn(FPath);
        conn.Connect();
        TFBStatement q(conn, nullptr, QStringLiteral("select * from %1 where %2 = %3").arg(aTable, aKey).arg(aID));
        q.Open();
        QVariantMap row;
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                row.insert(q.Field(i).Name().toUpper(), q.Field(i).AsVariant());
        return row;
    }

    static QStringList FieldList(const QString& aFields)
    {
        QStringList names;
        for (const QString& n : aFields.split(','))
            names << n.trimmed();
        return names;
    }

    // Every column of aFields holds its expected value: aExpected where it
    // names the column (an invalid value meaning null), else 0. Columns in
    // aSkip (filled by triggers) are not looked at.
    static void ExpectRow(const QVariantMap& aRow, const QString& aFields, const TExpectedRow& aExpected,
                          const QStringList& aSkip = {})
    {
        ASSERT_FALSE(aRow.isEmpty()) << "no row";
        TExpectedRow expected;
        for (auto it = aExpected.begin(); it != aExpected.end(); ++it)
            expected.insert(it.key().toUpper(), it.value());
        for (const QString& name : FieldList(aFields))
        {
            const QString column = name.toUpper();
            if (aSkip.contains(column, Qt::CaseInsensitive))
                continue;
            ASSERT_TRUE(aRow.contains(column)) << column.toStdString();
            const QVariant want = expected.value(column, QVariant(0));
            const QVariant have = aRow.value(column);
            if (!want.isValid())
                EXPECT_FALSE(have.isValid()) << column.toStdString() << " holds " << have.toString().toStdString();
            else if (want.typeId() == QMetaType::QString)
                EXPECT_EQ(have.toString().trimmed(), want.toString().trimmed()) << column.toStdString();
            else
            {
                ASSERT_TRUE(have.isValid()) << column.toStdString() << " is null";
                EXPECT_NEAR(have.toDouble(), want.toDouble(), 1e-9) << column.toStdString();
            }
        }
    }

    int FClientID = 0;
    int FPersonID = 0;
};
