// TdmFedPenData: the gap analysis's rows of the client database.
#include "database/modules/GapAnalysisDM.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/TSPSettings.h"
#include "core/types/Currency.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/DBEditDataSet.h"
#include "database/DBInit.h"
#include "database/DatasetFields.h"
#include "database/Masterdm.h"
#include "database/modules/EmploymentHistoryDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/rules/EmploymentHistory.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "platform/fb/FBTransaction.h"
#include "platform/report/ReportPipeline.h"

#include <QBuffer>
#include <QScopeGuard>
#include <cmath>

namespace {

const QString PersonIdParam = QStringLiteral("Person_Id");
const QString LifeCyclePersonParam = QStringLiteral("PersonID");
const QString ClientIdParam = QStringLiteral("ClientID");

const QString BISKey = QStringLiteral("EmploymentHistory_Id");
const QString TSPAllocKey = QStringLiteral("TSPALLOC_ID");
const QString TSPCustomAllocKey = QStringLiteral("TSPCUSTOMALLOC_ID");
const QString RetireIncomeKey = QStringLiteral("RetireIncome_ID");

// The plan type of a defined-benefit pension account (TRetireCasePersonKind).
constexpr int DefinedBenefitPlanType = 1;

// The distribution event types.
constexpr int EventTypeYearsAfterRetire = 1;
constexpr int EventTypeYears = 2;

// Counts the nesting of code that must not trigger the event-type rule.
class TInitializingScope
{
public:
    explicit TInitializingScope(int& aCounter) : FCounter(aCounter) { ++FCounter; }
    ~TInitializingScope() { --FCounter; }
    TInitializingScope(const TInitializingScope&) = delete;
    TInitializingScope& operator=(const TInitializingScope&) = delete;

private:
    int& FCounter;
};

void SetZero(TDBEditDataSet& aDS, std::initializer_list<const char*> aNames)
{
    for (const char* name : aNames)
        aDS.FieldByName(QString::fromLatin1(name)).SetAsFloat(0);
}

// The key of the row aDS stands on; null when closed or past the last row.
QVariant CurrentKey(TDBEditDataSet& aDS, const QString& aKeyField)
{
    if (!aDS.Active() || aDS.Eof())
        return QVariant();
    return aDS.FieldByName(aKeyField).Value();
}

// Back to the row with aKey, else to the first row.
void RestoreRow(TDBEditDataSet& aDS, const QString& aKeyField, const QVariant& aKey)
{
    if (aKey.isValid() && aDS.Locate(aKeyField, aKey))
        return;
    aDS.First();
}

// True when a row of aDS holds aValue in aField. Posts a pending change
// first and leaves the data set past its last row.
bool HasRowWith(TDBEditDataSet& aDS, const QString& aField, int aValue)
{
    PostIfEditing(aDS);
    for (aDS.First(); !aDS.Eof(); aDS.Next())
    {
        const TDBField& f = aDS.FieldByName(aField);
        if (!f.IsNull() && f.AsInteger() == aValue)
            return true;
    }
    return false;
}

// The ID of L Income, where the money of expired lifecycle funds goes.
int IncomeFundID()
{
    const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
    for (int i = 0; i < funds.Count(); ++i)
        if (dynamic_cast<const TTSPIncome*>(funds.Items(i)))
            return funds.Items(i)->ID();
    return 0;
}

}   // namespace

TdmFedPenData::TdmFedPenData(TdmMaster& aMaster, TRetireCalcs* aRetireCalcs, bool aAdvanced)
    : FMaster(aMaster), FRetireCalcs(aRetireCalcs), FAdvanced(aAdvanced)
{
    TDBAccess& db = DB();
    // A program without the settings registrations works with the classes'
    // defaults.
    FDefaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default"));
    if (!FDefaults)
    {
        FOwnDefaults = std::make_unique<TDefaultSetup>(nullptr);
        FDefaults = FOwnDefaults.get();
    }
    FTSPData = GetConfigAs<TTSPHistoricalData>(QStringLiteral("TSPHistoricalData"));
    if (!FTSPData)
    {
        FOwnTSPData = std::make_unique<TTSPHistoricalData>(nullptr);
        FTSPData = FOwnTSPData.get();
    }
    FOtherActs = std::make_unique<TdmOtherActs>(
        db, [this] { return FMaster.ClientID(); }, nullptr, aAdvanced);
    FSettings = std::make_unique<TMemIniFile>();
    FdmEmplHist = std::make_unique<TdmEmploymentHistory>(db);

    FGAEmployerAddress = std::make_unique<TppJITPipeline>(QStringLiteral("plGAEmployerAddress"), 99999999);
    FGAEmployerAddress->DefineField(QStringLiteral("Address"), dtMemo);
    FGAEmployerAddress->DefineField(QStringLiteral("Contact"));
    FGAEmployerAddress->OnGetFieldValue = [](const QString&) { return QVariant(QString()); };

    auto make = [&db](const QString& aName, const QString& aTable, const QString& aWhere) {
        auto ds = std::make_unique<TDBEditDataSet>(db, aTable, aWhere);
        ds->SetName(aName);
        return ds;
    };
    const QString personWhere = QStringLiteral("Person_ID = :Person_Id");
    const QString clientWhere = QStringLiteral("Client_ID = :ClientID");

    FPension = make(QStringLiteral("dsqPension"), QStringLiteral("PensionInfo"), clientWhere);
    const std::array<QString, 2> prefix = {QStringLiteral("Client"), QStringLiteral("Spouse")};
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        FBIS[cs] = make(QStringLiteral("dsq%1BIS").arg(prefix[cs]), QStringLiteral("EmploymentHistoryInfo"),
                        QStringLiteral("Person_ID = :Person_Id and HistoryKind_ID = 1"));
        FBIS[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewBISRecord(aDS, cs); };
        FTSPAlloc[cs] =
            make(QStringLiteral("dsq%1TSPAlloc").arg(prefix[cs]), QStringLiteral("TSPAllocInfo"), personWhere);
        FTSPAlloc[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewTSPAllocRecord(aDS, cs); };
        FTSPCustomAlloc[cs] = make(QStringLiteral("dsq%1TSPCustomAlloc").arg(prefix[cs]),
                                   QStringLiteral("TSPCustomAllocInfo"), QStringLiteral("Person_ID = :PersonID"));
        FTSPCustomAlloc[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewTSPCustomAllocRecord(aDS, cs); };
        TDBAccess::CreateCalculatedField(*FTSPCustomAlloc[cs], ftString, QStringLiteral("Name"), QString(), 40);
        FTSPCustomAlloc[cs]->OnCalcFields = [](TDBEditDataSet& aDS) {
            aDS.FieldByName(QStringLiteral("Name"))
                .SetAsString(LifeCycleFundName(aDS.FieldByName(QStringLiteral("LIFECYCLE_ID")).AsInteger()));
        };
    }
    FRetireIncomes = make(QStringLiteral("dsqRetireIncomes"), QStringLiteral("RetireIncomeInfo"), clientWhere);
    FRetireIncomes->OnNewRecord = [this](TDBEditDataSet& aDS) { NewRetireIncomeRecord(aDS); };
    FRetireDistInfo = make(QStringLiteral("dsqRetireDistInfo"), QStringLiteral("RetireDistInfo"), clientWhere);
    FRetireDistInfo->OnNewRecord = [this](TDBEditDataSet& aDS) { NewRetireDistRecord(aDS); };
    // Fields are made anew by every opening, so the handler is attached to
    // each new EVENTTYPE_ID field.
    FRetireDistInfo->AfterOpen = [this](TDBEditDataSet& aDS) {
        aDS.FieldByName(QStringLiteral("EVENTTYPE_ID")).OnChange = [this](TDBField& aField) {
            EventTypeChanged(aField);
        };
    };
    FIncomeChange = make(QStringLiteral("dsqIncomeChange"), QStringLiteral("IncomeChangeInfo"), clientWhere);
    FIncomeChange->OnNewRecord = [this](TDBEditDataSet& aDS) { NewIncomeChangeRecord(aDS); };

    FDatasets = {FPension.get(),
                 FBIS[csClient].get(),
                 FBIS[csSpouse].get(),
                 FTSPAlloc[csClient].get(),
                 FTSPAlloc[csSpouse].get(),
                 FRetireIncomes.get(),
                 FRetireDistInfo.get(),
                 FTSPCustomAlloc[csClient].get(),
                 FTSPCustomAlloc[csSpouse].get(),
                 FIncomeChange.get()};
}

TdmFedPenData::~TdmFedPenData() = default;

TDBAccess& TdmFedPenData::DB() const
{
    return FMaster.DBAccess();
}

int TdmFedPenData::ClientID() const
{
    return FMaster.ClientID();
}

int TdmFedPenData::PersonID(TClientSpouse aCS) const
{
    return FMaster.GetPersonID(aCS);
}

TRetirePersonBase* TdmFedPenData::Person(TClientSpouse aCS) const
{
    if (!FRetireCalcs)
        return nullptr;
    return aCS == csSpouse ? FRetireCalcs->Spouse() : FRetireCalcs->Client();
}

TDateTime TdmFedPenData::ClientRetireDate() const
{
    if (TRetirePersonBase* client = Person(csClient))
        return client->RetireDate();
    return FMaster.ClientRetireDate();
}

// ---------------------------------------------------------------------------
// loading and saving

void TdmFedPenData::LoadClient()
{
    // The lifecycle fund data sets close too: left open they would keep the
    // previous client's rows under the new client's person ids.
    for (TDBEditDataSet* ds : FDatasets)
        ds->Close();

    const int clientID = ClientID();
    FPension->SetParam(ClientIdParam, clientID);
    FPension->Open();
    if (FPension->IsEmpty())
    {
        FPension->Append();
        TPensionInfoInit::Initialize(*FPension);
        FPension->FieldByName(QStringLiteral("Pension_Id")).SetAsInteger(DB().NextID(QStringLiteral("GEN_PENSION_ID")));
        FPension->FieldByName(QStringLiteral("Client_ID")).SetAsInteger(clientID);
        FPension->Post();
    }

    for (TDBEditDataSet* ds : {FRetireIncomes.get(), FRetireDistInfo.get(), FIncomeChange.get()})
    {
        ds->SetParam(ClientIdParam, clientID);
        ds->Open();
    }

    for (TClientSpouse cs : {csClient, csSpouse})
    {
        FPersonIDs[cs] = PersonID(cs);
        FTSPCustomAlloc[cs]->SetParam(LifeCyclePersonParam, FPersonIDs[cs]);
    }
    UpdateClientSpouseDatasets(csClient);
    UpdateClientSpouseDatasets(csSpouse);

    if (FRetireCalcs)
    {
        TMemIniFile customValues;
        customValues.SetText(FPension->FieldByName(QStringLiteral("CustomValues")).AsString());
        FRetireCalcs->LoadDistPriority(customValues);
    }
    // A null column reads as an empty text.
    FSettings->SetText(FPension->FieldByName(QStringLiteral("Settings")).AsString());
}

void TdmFedPenData::UpdateClientSpouseDatasets(TClientSpouse aCS)
{
    FPersonIDs[aCS] = PersonID(aCS);
    for (TDBEditDataSet* ds : {FBIS[aCS].get(), FTSPAlloc[aCS].get()})
    {
        ds->Close();
        ds->SetParam(PersonIdParam, FPersonIDs[aCS]);
        ds->Open();
    }
}

void TdmFedPenData::SaveClient()
{
    // Nothing is loaded before LoadClient.
    if (!FPension->Active() || FPension->Eof())
        return;

    TMemIniFile customValues;
    TDBField& customField = FPension->FieldByName(QStringLiteral("CustomValues"));
    customValues.SetText(customField.AsString());
    if (FRetireCalcs)
        FRetireCalcs->SaveDistPriority(customValues);
    FPension->Edit();
    customField.SetAsString(customValues.Text());
    FPension->FieldByName(QStringLiteral("Settings")).SetAsString(FSettings->Text());

    for (TDBEditDataSet* ds : FDatasets)
        PostIfEditing(*ds);

    if (!FRetireCalcs)
        return;
    const TRetireCasePersonKind& kind = FRetireCalcs->PersonKind();
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        if (cs == csSpouse && !FRetireCalcs->HasSpouse())
            break;
        TRetirePersonBase* person = Person(cs);
        if (!person)
            continue;
        TRetireAccount* act = kind.PensionAct(person);
        if (!act)
            continue;
        TDBEditDataSet& personDS = FMaster.GetCSDataset(cs);
        if (!personDS.Active() || personDS.Eof())
            continue;
        if (kind.PensionActType(person) == DefinedBenefitPlanType)
            if (auto* dbAct = dynamic_cast<TDBAccount*>(act))
                SetFieldInteger(personDS.FieldByName(QStringLiteral("DB_Selected_Option")), dbAct->ActiveOptionIdx());
        if (auto* pensionAct = dynamic_cast<TPensionAccount*>(act))
        {
            QByteArray bytes;
            QBuffer stream(&bytes);
            stream.open(QIODevice::WriteOnly);
            pensionAct->SaveCustomValuesToStream(stream);
            personDS.Edit();
            personDS.FieldByName(QStringLiteral("PM_CustomPlanValues")).SetAsString(QString::fromUtf8(bytes));
        }
        PostIfEditing(personDS);
        FMaster.UpdateClientUpdateDateTime();
        SetPlanHistory(PersonID(cs), person->PlanHistory());
        // The stored tiers were replaced under new keys: the data set reads
        // them, so that a later edit does not go to rows that are gone.
        TDBEditDataSet& bis = *FBIS[cs];
        if (bis.Active())
        {
            bis.Close();
            bis.Open();
        }
    }
}

bool TdmFedPenData::DataChanged() const
{
    for (const TDBEditDataSet* ds : FDatasets)
    {
        const TDataSetState state = ds->State();
        if (state == dsEdit || state == dsInsert || state == dsSetKey)
            return true;
    }
    return false;
}

void TdmFedPenData::SetInputMode(TGapInputMode aValue)
{
    SetFieldInteger(FPension->FieldByName(QStringLiteral("INPUTMODE")), int(aValue));
}

int TdmFedPenData::MonthsToWait() const
{
    return FPension->FieldByName(QStringLiteral("MonthsToWait")).AsInteger();
}

void TdmFedPenData::SetMonthsToWait(int aValue)
{
    SetFieldInteger(FPension->FieldByName(QStringLiteral("MonthsToWait")), aValue);
}

void TdmFedPenData::GetPlanHistory(int aPersonID, TEmploymentHistory& aHistory)
{
    FdmEmplHist->GetPlanHistory(aPersonID, aHistory);
}

void TdmFedPenData::SetPlanHistory(int aPersonID, const TEmploymentHistory& aHistory)
{
    FdmEmplHist->SetPlanHistory(aPersonID, aHistory);
}

TRetireTaxTierInclusion TdmFedPenData::GetTaxDistExclusionMethod(int aValue)
{
    if (aValue < rtdmAllTiers || aValue > rtdmTiersAtBelow)
        return rtdmAllTiers;
    return static_cast<TRetireTaxTierInclusion>(aValue);
}

// ---------------------------------------------------------------------------
// new-record defaults

void TdmFedPenData::NewBISRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    aDS.FieldByName(BISKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_EMPLOYMENTHISTORY_ID")));
    aDS.FieldByName(QStringLiteral("PERSON_ID")).SetAsInteger(FPersonIDs[aCS]);
    aDS.FieldByName(QStringLiteral("PERCENTEMPLOYED")).SetAsFloat(100);
    aDS.FieldByName(QStringLiteral("HISTORYKIND_ID")).SetAsInteger(htPlan);
    // Without the person in the projection model the dates stay empty
    // (a history date not given).
    if (TRetirePersonBase* person = Person(aCS))
    {
        aDS.FieldByName(QStringLiteral("STARTINGDATE")).SetAsDateTime(person->DOE());
        aDS.FieldByName(QStringLiteral("ENDINGDATE")).SetAsDateTime(person->RetireDate());
    }
    aDS.FieldByName(QStringLiteral("TEMPORARYSVC")).SetAsString(QStringLiteral("F"));
    aDS.FieldByName(QStringLiteral("BUYBACKCOST")).SetAsFloat(0);
    // A new tier is stored at once.
    aDS.Post();
}

void TdmFedPenData::NewTSPAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    aDS.FieldByName(TSPAllocKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_TSPALLOC_ID")));
    aDS.FieldByName(QStringLiteral("PERSON_ID")).SetAsInteger(FPersonIDs[aCS]);
    SetZero(aDS, {"RATE", "ALLOCATION", "BALANCE", "CONTRIBDOLLAR", "CONTRIBPERCENT", "RothALLOCATION", "RothBALANCE",
                  "RothCONTRIBDOLLAR", "RothCONTRIBPERCENT"});
}

void TdmFedPenData::NewRetireIncomeRecord(TDBEditDataSet& aDS)
{
    aDS.FieldByName(QStringLiteral("CLIENT_ID")).SetAsInteger(ClientID());
    aDS.FieldByName(QStringLiteral("RETIREEVENT_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("CLIENTAGE")).SetAsFloat(70);
    aDS.FieldByName(QStringLiteral("YEARSAFTERRETIRE")).SetAsFloat(5);
    aDS.FieldByName(QStringLiteral("INCOMEPERCENT")).SetAsFloat(80);
}

void TdmFedPenData::NewRetireDistRecord(TDBEditDataSet& aDS)
{
    // The defaults give EVENTSTARTVALUE itself; the event-type rule stays
    // out of the way while they are written.
    TInitializingScope initializing(FInitializing);
    aDS.FieldByName(QStringLiteral("RetireDist_Id")).SetAsInteger(DB().NextID(QStringLiteral("GEN_RETIREDIST_ID")));
    aDS.FieldByName(QStringLiteral("CLIENT_ID")).SetAsInteger(ClientID());
    aDS.FieldByName(QStringLiteral("RETIREDISTNAME")).SetAsString(QStringLiteral("Event Name"));
    aDS.FieldByName(QStringLiteral("DISTTYPE_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("DISTVALUE")).SetAsFloat(0);
    aDS.FieldByName(QStringLiteral("EVENTTYPE_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("EVENTSTARTVALUE")).SetAsFloat(0);
    aDS.FieldByName(QStringLiteral("DISTLENGTH")).SetAsInteger(12);
    aDS.FieldByName(QStringLiteral("ANNUALINCREASE")).SetAsFloat(3);
    aDS.FieldByName(QStringLiteral("TAXABLE")).SetAsBoolean(true);
    aDS.FieldByName(QStringLiteral("IS_ACTIVE")).SetAsBoolean(true);
    aDS.FieldByName(QStringLiteral("PERSON_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("StartAge")).SetAsFloat(70);
    aDS.FieldByName(QStringLiteral("StartDate")).SetAsDateTime(EncodeDate(2050, 1, 1));
    aDS.FieldByName(QStringLiteral("StartYears")).SetAsFloat(10);
    aDS.FieldByName(QStringLiteral("EndMethod_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("EndAge")).SetAsFloat(80);
    aDS.FieldByName(QStringLiteral("EndDate")).SetAsDateTime(EncodeDate(2060, 1, 1));
    aDS.FieldByName(QStringLiteral("EndYears")).SetAsFloat(10);
    aDS.FieldByName(QStringLiteral("EndMonths")).SetAsInteger(120);
}

void TdmFedPenData::NewTSPCustomAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    aDS.FieldByName(QStringLiteral("PERSON_ID")).SetAsInteger(FPersonIDs[aCS]);
    SetZero(aDS, {"BALANCE", "CONTRIBPERCENT", "CONTRIBDOLLAR", "ROTHBALANCE", "ROTHCONTRIBDOLLAR",
                  "ROTHCONTRIBPERCENT", "ALLOCATION", "ROTHALLOCATION"});
}

void TdmFedPenData::NewIncomeChangeRecord(TDBEditDataSet& aDS)
{
    TInitializingScope initializing(FInitializing);
    aDS.FieldByName(QStringLiteral("IncomeChange_Id")).SetAsInteger(DB().NextID(QStringLiteral("GEN_INCOMECHANGE_ID")));
    aDS.FieldByName(QStringLiteral("CLIENT_ID")).SetAsInteger(ClientID());
    aDS.FieldByName(QStringLiteral("CHANGE_METHOD_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("EVENT_ID")).SetAsInteger(0);
    aDS.FieldByName(QStringLiteral("EVENTVALUE")).SetAsFloat(70);
    aDS.FieldByName(QStringLiteral("CHANGE_PERCENT")).SetAsFloat(-10);
    aDS.FieldByName(QStringLiteral("CHANGE_DOLLAR")).SetAsFloat(0);
}

double TdmFedPenData::EventStartValue(int aEventType, TDateTime aClientRetireDate)
{
    switch (aEventType)
    {
    case EventTypeYearsAfterRetire: return std::floor(LastDayOfMonthAfter(60, aClientRetireDate));
    case EventTypeYears: return 5;
    default: return 70;
    }
}

void TdmFedPenData::EventTypeChanged(TDBField& aField)
{
    if (FInitializing != 0)
        return;
    const int type = aField.AsInteger();
    const TDateTime retireDate = type == EventTypeYearsAfterRetire ? ClientRetireDate() : 0;
    aField.DataSet().FieldByName(QStringLiteral("EVENTSTARTVALUE")).SetAsFloat(EventStartValue(type, retireDate));
}

QString TdmFedPenData::LifeCycleFundName(int aID)
{
    if (const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFunds().ByID(aID))
        return fund->Name();
    return QStringLiteral("Unknown [%1]").arg(aID);
}

// ---------------------------------------------------------------------------
// maintenance

void TdmFedPenData::CheckTSPGFCSIAlloc(TClientSpouse aCS)
{
    TDBEditDataSet& ds = *FTSPAlloc[aCS];
    ds.Open();
    const QVariant current = CurrentKey(ds, TSPAllocKey);
    for (int type = tspG; type <= tspI; ++type)
    {
        if (HasRowWith(ds, QStringLiteral("TSPTYPE_ID"), type))
            continue;
        ds.Append();
        ds.FieldByName(QStringLiteral("PERSON_ID")).SetAsInteger(FPersonIDs[aCS]);
        ds.FieldByName(QStringLiteral("TSPTYPE_ID")).SetAsInteger(type);
        ds.FieldByName(QStringLiteral("RATE")).SetAsFloat(FDefaults->GetDefaultTSPFund(TGFCSIFundType(type)));
        ds.Post();
    }
    RestoreRow(ds, TSPAllocKey, current);
}

void TdmFedPenData::CheckTSPCustomAlloc(TClientSpouse aCS)
{
    TDBEditDataSet& ds = *FTSPCustomAlloc[aCS];
    ds.Open();
    const QVariant current = CurrentKey(ds, TSPCustomAllocKey);
    const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
    for (int i = 0; i < funds.Count(); ++i)
    {
        const TBaseTSPLifeCycleFund* fund = funds.Items(i);
        if (fund->IsCustom() || fund->IsMixed() || fund->HasExpired())
            continue;
        if (HasRowWith(ds, QStringLiteral("LIFECYCLE_ID"), fund->ID()))
            continue;
        ds.Append();
        ds.FieldByName(QStringLiteral("LIFECYCLE_ID")).SetAsInteger(fund->ID());
        ds.Post();
    }
    RestoreRow(ds, TSPCustomAllocKey, current);
}

void TdmFedPenData::MoveExpiredLCF(TClientSpouse aCS)
{
    TDBEditDataSet& ds = *FTSPCustomAlloc[aCS];
    ds.Open();
    PostIfEditing(ds);

    const int incomeID = IncomeFundID();
    QList<QVariant> expiredKeys;
    Currency balance;
    Currency rothBalance;
    double allocation = 0;
    double rothAllocation = 0;
    QVariant incomeKey;
    Currency incomeBalance;
    Currency incomeRothBalance;
    double incomeAllocation = 0;
    double incomeRothAllocation = 0;
    auto money = [&ds](const char* aName) { return Currency(ds.FieldByName(QString::fromLatin1(aName)).AsFloat()); };
    auto number = [&ds](const char* aName) { return ds.FieldByName(QString::fromLatin1(aName)).AsFloat(); };
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const int id = ds.FieldByName(QStringLiteral("LIFECYCLE_ID")).AsInteger();
        const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFunds().ByID(id);
        if (fund && fund->HasExpired())
        {
            expiredKeys << ds.FieldByName(TSPCustomAllocKey).Value();
            balance += money("BALANCE");
            rothBalance += money("ROTHBALANCE");
            allocation += number("ALLOCATION");
            rothAllocation += number("ROTHALLOCATION");
        }
        else if (id == incomeID && !incomeKey.isValid())
        {
            incomeKey = ds.FieldByName(TSPCustomAllocKey).Value();
            incomeBalance = money("BALANCE");
            incomeRothBalance = money("ROTHBALANCE");
            incomeAllocation = number("ALLOCATION");
            incomeRothAllocation = number("ROTHALLOCATION");
        }
    }
    if (expiredKeys.isEmpty())
    {
        ds.First();
        return;
    }

    // The deletes and the move into L Income commit together, so the money
    // of the expired funds is never gone from the stored rows.
    TDBAccess& db = DB();
    auto tx = db.CreateTransaction(false);
    TFBTransactionGuard guard(*tx);
    for (const QVariant& key : expiredKeys)
        db.Exec(QStringLiteral("delete from TSPCustomAllocInfo where TSPCUSTOMALLOC_ID = :Key"),
                {{QStringLiteral("Key"), key}}, tx.get());
    const bool anyPositive = balance > Currency() || rothBalance > Currency() || allocation > 0 || rothAllocation > 0;
    if (anyPositive)
    {
        const TDBParams sums = {TDBParam::Money(QStringLiteral("BALANCE"), incomeBalance + balance),
                                TDBParam::Money(QStringLiteral("ROTHBALANCE"), incomeRothBalance + rothBalance),
                                {QStringLiteral("ALLOCATION"), incomeAllocation + allocation},
                                {QStringLiteral("ROTHALLOCATION"), incomeRothAllocation + rothAllocation}};
        if (incomeKey.isValid())
        {
            TDBParams params = sums;
            params.push_back({QStringLiteral("Key"), incomeKey});
            db.Exec(TDBAccess::BuildUpdate(QStringLiteral("TSPCustomAllocInfo"),
                                           QStringLiteral("BALANCE,ROTHBALANCE,ALLOCATION,ROTHALLOCATION"),
                                           QStringLiteral("TSPCUSTOMALLOC_ID = :Key")),
                    params, tx.get());
        }
        else
        {
            // Without an L Income row the money would have nowhere to go:
            // the row is made with the new-row defaults and the sums.
            TDBParams params = sums;
            params.push_back(
                {QStringLiteral("TSPCUSTOMALLOC_ID"), db.NextID(QStringLiteral("GEN_TSPCUSTOMALLOC_ID"), tx.get())});
            params.push_back({QStringLiteral("PERSON_ID"), FPersonIDs[aCS]});
            params.push_back({QStringLiteral("LIFECYCLE_ID"), incomeID});
            params.push_back({QStringLiteral("CONTRIBPERCENT"), 0.0});
            params.push_back({QStringLiteral("CONTRIBDOLLAR"), 0.0});
            params.push_back({QStringLiteral("ROTHCONTRIBDOLLAR"), 0.0});
            params.push_back({QStringLiteral("ROTHCONTRIBPERCENT"), 0.0});
            db.Exec(TDBAccess::BuildInsert(QStringLiteral("TSPCustomAllocInfo"),
                                           QStringLiteral("BALANCE,ROTHBALANCE,ALLOCATION,ROTHALLOCATION,"
                                                          "TSPCUSTOMALLOC_ID,PERSON_ID,LIFECYCLE_ID,CONTRIBPERCENT,"
                                                          "CONTRIBDOLLAR,ROTHCONTRIBDOLLAR,ROTHCONTRIBPERCENT")),
                    params, tx.get());
        }
    }
    guard.Commit();
    ds.Close();
    ds.Open();
}

void TdmFedPenData::AssignTSPRates(TClientSpouse aCS, const std::function<double(int aFundType)>& aRate)
{
    TDBEditDataSet& ds = *FTSPAlloc[aCS];
    if (!ds.Active())
        return;
    const QVariant current = CurrentKey(ds, TSPAllocKey);
    PostIfEditing(ds);
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const TDBField& typeField = ds.FieldByName(QStringLiteral("TSPTYPE_ID"));
        const int type = typeField.AsInteger();
        if (typeField.IsNull() || type < tspG || type > tspI)
            continue;
        ds.Edit();
        ds.FieldByName(QStringLiteral("RATE")).SetAsFloat(aRate(type));
        ds.Post();
    }
    RestoreRow(ds, TSPAllocKey, current);
}

void TdmFedPenData::AssignDefaultTSPROR(TClientSpouse aCS)
{
    AssignTSPRates(aCS, [this](int aType) { return FDefaults->GetDefaultTSPFund(TGFCSIFundType(aType)); });
}

void TdmFedPenData::AssignHistoricalAverageROR(TClientSpouse aCS, int aYears)
{
    AssignTSPRates(aCS,
                   [this, aYears](int aType) { return FTSPData->GetHistoricalAverage(TGFCSIFundType(aType), aYears); });
}

void TdmFedPenData::AssignIncomeModel(const TPercentIncomeModel& aModel)
{
    const int clientID = ClientID();
    FRetireIncomes->Cancel();
    // The old rows go and the new ones come in one transaction: a failure
    // leaves the stored model as it was.
    TDBAccess& db = DB();
    auto tx = db.CreateTransaction(false);
    TFBTransactionGuard guard(*tx);
    db.Exec(QStringLiteral("delete from RetireIncomeInfo where CLIENT_ID = :ClientID"), {{ClientIdParam, clientID}},
            tx.get());
    const QString insert =
        TDBAccess::BuildInsert(QStringLiteral("RetireIncomeInfo"),
                               QStringLiteral("RetireIncome_ID,CLIENT_ID,RETIREEVENT_ID,CLIENTAGE,YEARSAFTERRETIRE,"
                                              "INCOMEPERCENT"));
    for (int i = 0; i < aModel.Events().Count(); ++i)
    {
        const TPercentIncomeLevelEvent* event = aModel.Events().Items(i);
        db.Exec(insert,
                {{RetireIncomeKey, db.NextID(QStringLiteral("GEN_RETIREINCOME_ID"), tx.get())},
                 {QStringLiteral("CLIENT_ID"), clientID},
                 {QStringLiteral("RETIREEVENT_ID"), int(event->EventType())},
                 {QStringLiteral("CLIENTAGE"), event->Age()},
                 {QStringLiteral("YEARSAFTERRETIRE"), event->Years()},
                 {QStringLiteral("INCOMEPERCENT"), event->Percent()}},
                tx.get());
    }
    guard.Commit();
    FRetireIncomes->Close();
    FRetireIncomes->SetParam(ClientIdParam, clientID);
    FRetireIncomes->Open();
}

void TdmFedPenData::CheckCustomIncomeModel()
{
    TDBEditDataSet& ds = *FRetireIncomes;
    if (!ds.Active())
        return;
    const QVariant current = CurrentKey(ds, RetireIncomeKey);
    if (!HasRowWith(ds, QStringLiteral("RETIREEVENT_ID"), 0))
    {
        ds.Append();
        ds.FieldByName(RetireIncomeKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_RETIREINCOME_ID")));
        ds.FieldByName(QStringLiteral("RETIREEVENT_ID")).SetAsInteger(0);
        ds.Post();
    }
    RestoreRow(ds, RetireIncomeKey, current);
}

void TdmFedPenData::SetNewBISDates(TDateTime aStartDate, TDateTime aEndDate, TDBEditDataSet& aDataSet)
{
    aDataSet.Edit();
    aDataSet.FieldByName(QStringLiteral("ENDINGDATE")).SetAsDateTime(aEndDate);
    if (aDataSet.RecNo() == 0 && aDataSet.RecordCount() > 1)
    {
        aDataSet.Post();
        aDataSet.Next();
        aDataSet.Edit();
    }
    aDataSet.FieldByName(QStringLiteral("STARTINGDATE")).SetAsDateTime(aStartDate);
}
