#pragma once
// The other-accounts tab's tests: a married client on a copy of the
// baseline client database, the projection case and the gap analysis data
// module the Duruz Edi window gives the tab, the scripted user, and
// helpers that edit a control as the agent does (focus in, a new value,
// focus out) and read a stored row back.
#include "MasterdmTestSupport.h"

#include "core/GapSettingsRegistration.h"
#include "core/types/DateTime.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

class OtherActsTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        FClientID = InsertClient(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Bo"));
        InsertPerson(FClientID, csClient, QStringLiteral("DOB, RetireAge, RetireMonth"),
                     QStringLiteral("'1965-03-14', 65, 6"));
        InsertPerson(FClientID, csSpouse, QStringLiteral("DOB, RetireAge, RetireMonth"),
                     QStringLiteral("'1967-08-20', 62, 1"));
        FDM->LoadFile(FClientID);
        FHome = std::make_unique<THome>(*FDM);
    }
    void TearDown() override
    {
        FHome.reset();
        MasterdmTest::TearDown();
    }

    struct THome
    {
        explicit THome(TdmMaster& aMaster) : Calcs(false, &Kind), Module(aMaster, &Calcs, false)
        {
            Module.LoadClient();
            Calcs.Client()->SetDOB(EncodeDate(1965, 3, 14));
            Calcs.Client()->SetRetireAgeInt(65);
            Calcs.Client()->SetRetireMonth(6);
            Calcs.SetHasSpouse(true);
            Calcs.Spouse()->SetDOB(EncodeDate(1967, 8, 20));
            Calcs.Spouse()->SetRetireAgeInt(62);
            Calcs.Spouse()->SetRetireMonth(1);
        }
        TRetirePersonKind Kind;
        TRetireCalcs Calcs;
        TdmFedPenData Module;
    };

    TRetireCalcs& Calcs() const { return FHome->Calcs; }
    TdmFedPenData& Module() const { return FHome->Module; }
    TdmOtherActs& OtherActs() const { return FHome->Module.OtherActs(); }

    // The agent leaves an editor after typing a value into it.
    static void Enter(TCustomEdit* aEditor, const QVariant& aValue)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor->InnerEdit(), &in);
        aEditor->SetEditValue(aValue);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor->InnerEdit(), &out);
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    // The agent types aText over an editor's entry and leaves it; the
    // editor checks the entry as it is left.
    static void Type(TCustomEdit* aEditor, const QString& aText)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor->InnerEdit(), &in);
        aEditor->InnerEdit()->selectAll();
        QTest::keyClicks(aEditor->InnerEdit(), aText);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor->InnerEdit(), &out);
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    static void Choose(TImageComboBox* aCombo, const QVariant& aValue)
    {
        aCombo->SetEditValue(aValue);
        QCoreApplication::processEvents();
    }
    // The agent renames: the name editor gets the focus, the text, loses it.
    static void Rename(QLineEdit* aEditor, const QString& aText)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor, &in);
        aEditor->setText(aText);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(aEditor, &out);
        QCoreApplication::processEvents();
    }

    // One column of one stored row as text.
    QString Stored(const QString& aTable, const QString& aKey, int aID, const QString& aColumn) const
    {
        QString value;
        FDB->ForEachRow(QStringLiteral("select %1 from %2 where %3 = %4").arg(aColumn, aTable, aKey).arg(aID), {},
                        [&](const TDBRow& aRow) { value = aRow.String(0); });
        return value;
    }
    // Writes to the table fail from now on, as on a database file that
    // has become read-only.
    void RefuseWrites(const QString& aTable)
    {
        FDB->ExecuteSQL(QStringLiteral("create exception E_%1_READONLY 'attempted update during read-only "
                                       "transaction'")
                            .arg(aTable.left(20)),
                        true);
        FDB->ExecuteSQL(QStringLiteral("create trigger T_%1_READONLY for %1 before update as begin "
                                       "exception E_%1_READONLY; end")
                            .arg(aTable.left(20)),
                        true);
    }

    std::unique_ptr<THome> FHome;
    int FClientID = 0;
};
