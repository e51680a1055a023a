#pragma once
// The main data module's tests: a copy of the baseline database, the
// program's settings classes, a scripted user (IUi) and a TdmMaster.
#include "DBTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/IUi.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"

#include <deque>

// Answers questions from a script (the default button when the script is
// empty) and records everything it was shown.
class TScriptedUi : public IUi
{
public:
    struct TProgressEvent
    {
        QString Kind;   // "title", "status", "progress", "progress2", "close"
        QString Text;
        int Value = 0;
    };

    TModalResult MessageDlg(const TUiQuestion& aQuestion) override
    {
        Questions.push_back(aQuestion);
        if (Answers.empty())
            return DefaultAnswer(aQuestion);
        const TModalResult a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowMessage(const QString& aText) override { Messages << aText; }
    void ShowError(const QString& aCaption, const QString& aText) override { Errors << aCaption + "|" + aText; }
    std::unique_ptr<IUiProgress> BeginProgress(const QString& aTitle) override
    {
        Progress.push_back({"title", aTitle, 0});
        return std::make_unique<TProgress>(*this);
    }
    void BeginBusy() override { ++BusyDepth; ++BusyCalls; }
    void EndBusy() override { --BusyDepth; }

    // The status texts shown, in order.
    QStringList Statuses() const
    {
        QStringList s;
        for (const auto& e : Progress)
            if (e.Kind == "status")
                s << e.Text;
        return s;
    }

    std::deque<TModalResult> Answers;
    std::vector<TUiQuestion> Questions;
    QStringList Messages;
    QStringList Errors;
    std::vector<TProgressEvent> Progress;
    int BusyDepth = 0;
    int BusyCalls = 0;

private:
    class TProgress : public IUiProgress
    {
    public:
        explicit TProgress(TScriptedUi& aUi) : FUi(aUi) {}
        ~TProgress() override { FUi.Progress.push_back({"close", QString(), 0}); }
        void SetStatus(const QString& aText) override { FUi.Progress.push_back({"status", aText, 0}); }
        void SetProgress(int aValue) override { FUi.Progress.push_back({"progress", QString(), aValue}); }
        void SetProgress2(int aValue) override { FUi.Progress.push_back({"progress2", QString(), aValue}); }

    private:
        TScriptedUi& FUi;
    };
};

class MasterdmTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FreeConfig();
        RegisterSettingsClasses();
        FPreviousUi = SetUi(&FUi);
        FDM = std::make_unique<TdmMaster>(*FDB);
    }

    void TearDown() override
    {
        FDM.reset();
        SetUi(FPreviousUi);
        FreeConfig();
    }

    // A client row with the given names; its id.
    int InsertClient(const QString& aFirst, const QString& aLast, const QString& aSpouse = QString(),
                     const QString& aSpouseLast = QString())
    {
        const int id = FDB->GeneratorValue("GEN_CLIENT_ID", 1);
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), "insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, "
                                            "Spouse_LastName, Encrypted) values (:id, :f, :l, :s, :sl, 'F')");
        st->ParamByName("id").SetInt(id);
        st->ParamByName("f").SetString(aFirst);
        st->ParamByName("l").SetString(aLast);
        if (aSpouse.isNull())
            st->ParamByName("s").SetNull();
        else
            st->ParamByName("s").SetString(aSpouse);
        if (aSpouseLast.isNull())
            st->ParamByName("sl").SetNull();
        else
            st->ParamByName("sl").SetString(aSpouseLast);
        st->Execute();
        tx->Commit();
        return id;
    }

    // A person row of the client; its id.
    int InsertPerson(int aClientID, TClientSpouse aCS, const QString& aExtraColumns = QString(),
                     const QString& aExtraValues = QString())
    {
        const int id = FDB->GeneratorValue("GEN_PERSON_ID", 1);
        FDB->ExecuteSQL(QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id%1) values (%2, %3, %4%5)")
                            .arg(aExtraColumns.isEmpty() ? QString() : "," + aExtraColumns)
                            .arg(id)
                            .arg(aClientID)
                            .arg(int(aCS))
                            .arg(aExtraValues.isEmpty() ? QString() : "," + aExtraValues),
                        true);
        return id;
    }

    int Count(const QString& aSQL) { return Value(aSQL).toInt(); }

    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    std::unique_ptr<TdmMaster> FDM;
};
