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
#include "database/DBRecord.h"
#include "database/DatasetFields.h"
#include "database/Masterdm.h"
#include "database/modules/EmploymentHistoryDM.h"
#include "database/modules/GapAnalysisRows.h"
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

// The names must match the where texts built in the constructor letter for letter: the plan
// history and TSP allocation data sets ask for :Person_Id, the lifecycle fund ones for :PersonID,
// and the client-wide ones for :ClientID.
const QString PersonIdParam = QStringLiteral("Person_Id");
const QString LifeCyclePersonParam = QStringLiteral("PersonID");
const QString ClientIdParam = QStringLiteral("ClientID");

// These key columns serve two ends: the maintenance operations remember the current row by them
// across a scan, and new rows get generator values in them.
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
    // The destructor also runs when a database error leaves the block, so the count cannot stay
    // raised. A count instead of a flag lets one scope sit inside another: the rule is back in
    // force when the outermost one ends and the count is 0 again.
    explicit TInitializingScope(int& aCounter) : FCounter(aCounter) { ++FCounter; }
    ~TInitializingScope() { --FCounter; }
    TInitializingScope(const TInitializingScope&) = delete;
    TInitializingScope& operator=(const TInitializingScope&) = delete;

private:
    int& FCounter;
};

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
    // The lookup fails when the remembered row has been deleted meanwhile; an invalid key, as
    // CurrentKey returns for an empty data set, skips the lookup.
    if (aKey.isValid() && aDS.Locate(aKeyField, aKey))
        return;
    aDS.First();
}

// The current row of aDS as an object of its row class; a NULL column reads
// as zero, and WriteRecord leaves it NULL unless the value changed.
template <class R>
R CurrentRow(TDBEditDataSet& aDS)
{
    R row;
    ReadRecord(aDS, row, R::Fields(), TNullValues::AsZero);
    return row;
}

// True when a row of aDS answers aMatch. Posts a pending change first and
// leaves the data set past its last row.
template <class R, class P>
bool HasRow(TDBEditDataSet& aDS, P aMatch)
{
    // Scanning moves the cursor, so a pending change is stored before the first move. On a match
    // the loop returns with the cursor on the matching row; a false result ends past the last row.
    // Callers therefore take CurrentKey before the scan and call RestoreRow after it.
    PostIfEditing(aDS);
    for (aDS.First(); !aDS.Eof(); aDS.Next())
        if (aMatch(CurrentRow<R>(aDS)))
            return true;
    return false;
}

// The stored column of a row class's field.
template <class R>
const QString& ColumnOf(const QString& aField)
{
    // Going through the field list lets the code name the member of the row class while the
    // column's spelling stays in one place.
    return R::Fields().Field(aField).Column();
}

// The ID of L Income, where the money of expired lifecycle funds goes.
int IncomeFundID()
{
    // The fund is recognised by its class, not by its name or position in the list. The result is
    // 0 when the list holds no such fund.
    const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
    for (int i = 0; i < funds.Count(); ++i)
        if (dynamic_cast<const TTSPIncome*>(funds.Items(i)))
            return funds.Items(i)->ID();
    return 0;
}

}   // namespace

// The data sets are only set up here; no client rows are read until LoadClient opens them. The
// main data module is held by reference and the projection model by plain pointer, so both must
// outlive this object.
TdmFedPenData::TdmFedPenData(TdmMaster& aMaster, TRetireCalcs* aRetireCalcs, bool aAdvanced)
    : FMaster(aMaster), FRetireCalcs(aRetireCalcs), FAdvanced(aAdvanced)
{
    TDBAccess& db = DB();
    // A program without the settings registrations works with the classes'
    // defaults.
    FDefaults = GetConfigAs<TDefaultSetup>(QStringLiteral("Default"));
    // FDefaults and FTSPData are plain pointers used by the rest of the class. Each points either
    // to the registered object, which is not owned here, or to the private copy held by its FOwn
    // member.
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
    // The client id is passed as a function, so it is asked for at the moment of use and follows a
    // change of client; a plain number would stay that of the moment of construction.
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
    // The enumeration values index the two-element arrays directly, so csClient and csSpouse have
    // to stay 0 and 1.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        // The data set reads tiers of kind 1 alone. NewBISRecord sets the kind of a new tier, and
        // the two must agree, or a new tier would be missing after the next opening.
        FBIS[cs] = make(QStringLiteral("dsq%1BIS").arg(prefix[cs]), QStringLiteral("EmploymentHistoryInfo"),
                        QStringLiteral("Person_ID = :Person_Id and HistoryKind_ID = 1"));
        // The person is captured by value because the loop variable is gone by the time the
        // handler runs. Capturing this is possible because the class cannot be copied, so the
        // address stays good.
        FBIS[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewBISRecord(aDS, cs); };
        FTSPAlloc[cs] =
            make(QStringLiteral("dsq%1TSPAlloc").arg(prefix[cs]), QStringLiteral("TSPAllocInfo"), personWhere);
        FTSPAlloc[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewTSPAllocRecord(aDS, cs); };
        FTSPCustomAlloc[cs] = make(QStringLiteral("dsq%1TSPCustomAlloc").arg(prefix[cs]),
                                   QStringLiteral("TSPCustomAllocInfo"), QStringLiteral("Person_ID = :PersonID"));
        FTSPCustomAlloc[cs]->OnNewRecord = [this, cs](TDBEditDataSet& aDS) { NewTSPCustomAllocRecord(aDS, cs); };
        // The fund name is worked out from the row's Lifecycle_ID whenever fields are calculated.
        // An empty ID reads as 0 there, so such a row shows "Unknown [0]" unless the fund list has
        // a fund with that ID.
        TDBAccess::CreateCalculatedField(*FTSPCustomAlloc[cs], ftString, QStringLiteral("Name"), QString(), 40);
        FTSPCustomAlloc[cs]->OnCalcFields = [](TDBEditDataSet& aDS) {
            aDS.FieldByName(QStringLiteral("Name"))
                .SetAsString(LifeCycleFundName(CurrentRow<TTSPCustomAllocRow>(aDS).Lifecycle_ID));
        };
    }
    FRetireIncomes = make(QStringLiteral("dsqRetireIncomes"), QStringLiteral("RetireIncomeInfo"), clientWhere);
    FRetireIncomes->OnNewRecord = [this](TDBEditDataSet& aDS) { NewRetireIncomeRecord(aDS); };
    FRetireDistInfo = make(QStringLiteral("dsqRetireDistInfo"), QStringLiteral("RetireDistInfo"), clientWhere);
    FRetireDistInfo->OnNewRecord = [this](TDBEditDataSet& aDS) { NewRetireDistRecord(aDS); };
    // Fields are made anew by every opening, so the handler is attached to
    // each new EVENTTYPE_ID field.
    FRetireDistInfo->AfterOpen = [this](TDBEditDataSet& aDS) {
        aDS.FieldByName(ColumnOf<TRetireDistRow>(QStringLiteral("EventType_ID"))).OnChange = [this](TDBField& aField) {
            EventTypeChanged(aField);
        };
    };
    FIncomeChange = make(QStringLiteral("dsqIncomeChange"), QStringLiteral("IncomeChangeInfo"), clientWhere);
    FIncomeChange->OnNewRecord = [this](TDBEditDataSet& aDS) { NewIncomeChangeRecord(aDS); };

    // LoadClient closes, SaveClient posts and DataChanged inspects the data sets through this
    // list. A data set added to the class has to be entered here too, and the array's size raised,
    // or its edits would be left out of all three.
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

// The destructor is defined here because the header only forward-declares the classes behind the
// unique pointers, and deleting them needs their full definitions.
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
    // The projection model's date takes precedence, so the start value of a distribution follows
    // the date the analysis is calculating with; the main data module's date is used when there is
    // no model or no client in it.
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
        // The key and the client id are set after the defaults, so nothing Initialize writes can
        // replace them. The row is posted at once, which means that merely opening a client
        // without a PensionInfo row stores one.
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

    // The lifecycle fund data sets get their person here but stay closed. CheckTSPCustomAlloc and
    // MoveExpiredLCF open them when they are needed, and so must other users of their rows.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        FPersonIDs[cs] = PersonID(cs);
        FTSPCustomAlloc[cs]->SetParam(LifeCyclePersonParam, FPersonIDs[cs]);
    }
    UpdateClientSpouseDatasets(csClient);
    UpdateClientSpouseDatasets(csSpouse);

    // A null column reads as an empty text.
    const TPensionInfoRow pension = CurrentRow<TPensionInfoRow>(*FPension);
    if (FRetireCalcs)
    {
        TMemIniFile customValues;
        customValues.SetText(pension.CustomValues);
        FRetireCalcs->LoadDistPriority(customValues);
    }
    FSettings->SetText(pension.Settings);
}

void TdmFedPenData::UpdateClientSpouseDatasets(TClientSpouse aCS)
{
    // The id is remembered because the new-record handlers put it into the rows they fill. The
    // data sets are closed before the parameter changes, so that opening them runs the query for
    // the new person.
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

    TPensionInfoRow pension = CurrentRow<TPensionInfoRow>(*FPension);
    // The stored text is loaded first and the priorities are written into it, so that entries
    // belonging to something else are carried over instead of being lost with a text built from
    // nothing.
    TMemIniFile customValues;
    customValues.SetText(pension.CustomValues);
    if (FRetireCalcs)
        FRetireCalcs->SaveDistPriority(customValues);
    FPension->Edit();
    pension.CustomValues = customValues.Text();
    pension.Settings = FSettings->Text();
    // Both texts are stored, an empty one too (a NULL is written over).
    const TFieldList& all = TPensionInfoRow::Fields();
    // Restricting the write to these two columns keeps it away from the rest of the row, such as a
    // percentage the user is editing at the same time.
    static const TFieldList texts({all.Field(QStringLiteral("CustomValues")), all.Field(QStringLiteral("Settings"))});
    WriteRecord(*FPension, &pension, texts, TNullColumns::Written);

    // The PensionInfo row was put into edit above and is the first in this list, so this loop is
    // also what posts the two texts.
    for (TDBEditDataSet* ds : FDatasets)
        PostIfEditing(*ds);

    if (!FRetireCalcs)
        return;
    const TRetireCasePersonKind& kind = FRetireCalcs->PersonKind();
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        // The spouse comes last in the loop, so leaving it here skips nobody else.
        if (cs == csSpouse && !FRetireCalcs->HasSpouse())
            break;
        TRetirePersonBase* person = Person(cs);
        if (!person)
            continue;
        // A person without a pension account is passed over as a whole: neither the plan values
        // nor the plan history below are written.
        TRetireAccount* act = kind.PensionAct(person);
        if (!act)
            continue;
        // This row belongs to the main data module's data set. Posting it further down therefore
        // also stores other changes that were already pending on the same row.
        TDBEditDataSet& personDS = FMaster.GetCSDataset(cs);
        if (!personDS.Active() || personDS.Eof())
            continue;
        // The option of a defined-benefit account (only then) and the
        // account's custom values, each written when it differs.
        TPersonPlanValuesRow values = CurrentRow<TPersonPlanValuesRow>(personDS);
        const TFieldList& all = TPersonPlanValuesRow::Fields();
        static const TFieldList option({all.Field(QStringLiteral("DB_Selected_Option"))});
        static const TFieldList custom({all.Field(QStringLiteral("PM_CustomPlanValues"))});
        // Both tests have to hold: the plan type decides whether the option applies, and the cast
        // finds the class that has one. In other cases the stored option is left as it is.
        if (kind.PensionActType(person) == DefinedBenefitPlanType)
            if (auto* dbAct = dynamic_cast<TDBAccount*>(act))
            {
                values.DB_Selected_Option = dbAct->ActiveOptionIdx();
                WriteRecord(personDS, &values, option, TNullColumns::Written);
            }
        if (auto* pensionAct = dynamic_cast<TPensionAccount*>(act))
        {
            QByteArray bytes;
            // The account writes into a memory buffer, whose bytes are then read as UTF-8 to fill
            // a text column.
            QBuffer stream(&bytes);
            stream.open(QIODevice::WriteOnly);
            pensionAct->SaveCustomValuesToStream(stream);
            values.PM_CustomPlanValues = QString::fromUtf8(bytes);
            WriteRecord(personDS, &values, custom, TNullColumns::Written);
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
    // The answer comes from the data sets' states, not from comparing values: a row opened for
    // editing counts even when nothing in it was changed, and a change that has been posted no
    // longer counts.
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
    // The whole row is read and written back with one member changed. The others come back equal
    // to what is stored, so their columns are left alone.
    TPensionInfoRow pension = CurrentRow<TPensionInfoRow>(*FPension);
    pension.InputMode = int(aValue);
    WriteRecord(*FPension, pension, TPensionInfoRow::Fields());
}

int TdmFedPenData::MonthsToWait() const
{
    return CurrentRow<TPensionInfoRow>(*FPension).MonthsToWait;
}

void TdmFedPenData::SetMonthsToWait(int aValue)
{
    // A NULL column reads as 0 here. Setting 0 on such a row changes nothing and leaves the column
    // NULL, while setting 6 stores 6.
    TPensionInfoRow pension = CurrentRow<TPensionInfoRow>(*FPension);
    pension.MonthsToWait = aValue;
    WriteRecord(*FPension, pension, TPensionInfoRow::Fields());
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
    // The test uses the first and last accepted values as bounds. An enumerator added after
    // rtdmTiersAtBelow would read as rtdmAllTiers until the upper bound is moved.
    if (aValue < rtdmAllTiers || aValue > rtdmTiersAtBelow)
        return rtdmAllTiers;
    return static_cast<TRetireTaxTierInclusion>(aValue);
}

// ---------------------------------------------------------------------------
// new-record defaults

void TdmFedPenData::NewBISRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    // Because this handler ends by posting, an appended tier is no longer in insert state when the
    // append returns. Code that wants to fill in more has to call Edit first, as SetNewBISDates
    // does.
    aDS.FieldByName(BISKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_EMPLOYMENTHISTORY_ID")));
    TEmploymentTierRow tier;
    tier.Person_ID = FPersonIDs[aCS];
    tier.HistoryKind_ID = htPlan;
    // Without the person in the projection model the dates stay empty
    // (a history date not given).
    if (TRetirePersonBase* person = Person(aCS))
    {
        tier.StartingDate = person->DOE();
        tier.EndingDate = person->RetireDate();
    }
    WriteRecord(aDS, tier, TEmploymentTierRow::Fields(), TNullColumns::ZeroIsNull, TZeroDates::AsNull);
    // A new tier is stored at once.
    aDS.Post();
}

void TdmFedPenData::NewTSPAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    aDS.FieldByName(TSPAllocKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_TSPALLOC_ID")));
    TTSPAllocRow fund;
    fund.Person_ID = FPersonIDs[aCS];
    // This writes the row class's initial fund type along with the rest, which is why the column
    // is cleared afterwards: the row must not pass for one of a real fund.
    WriteRecord(aDS, fund, TTSPAllocRow::Fields());
    // The fund type is the adviser's to choose.
    aDS.FieldByName(ColumnOf<TTSPAllocRow>(QStringLiteral("TSPType_ID"))).Clear();
}

void TdmFedPenData::NewRetireIncomeRecord(TDBEditDataSet& aDS)
{
    // The handler fills in no key. Whoever appends a row has to set RETIREINCOME_ID before
    // posting, as CheckCustomIncomeModel does.
    TRetireIncomeRow event;
    event.Client_ID = ClientID();
    WriteRecord(aDS, event, TRetireIncomeRow::Fields());
}

void TdmFedPenData::NewRetireDistRecord(TDBEditDataSet& aDS)
{
    // The defaults give EVENTSTARTVALUE itself; the event-type rule stays
    // out of the way while they are written.
    TInitializingScope initializing(FInitializing);
    aDS.FieldByName(QStringLiteral("RetireDist_Id")).SetAsInteger(DB().NextID(QStringLiteral("GEN_RETIREDIST_ID")));
    TRetireDistRow dist;
    dist.Client_ID = ClientID();
    WriteRecord(aDS, dist, TRetireDistRow::Fields());
}

void TdmFedPenData::NewTSPCustomAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS)
{
    TTSPCustomAllocRow fund;
    fund.Person_ID = FPersonIDs[aCS];
    WriteRecord(aDS, fund, TTSPCustomAllocRow::Fields());
    // The fund is the adviser's (or CheckTSPCustomAlloc's) to choose.
    aDS.FieldByName(ColumnOf<TTSPCustomAllocRow>(QStringLiteral("Lifecycle_ID"))).Clear();
}

void TdmFedPenData::NewIncomeChangeRecord(TDBEditDataSet& aDS)
{
    TInitializingScope initializing(FInitializing);
    aDS.FieldByName(QStringLiteral("IncomeChange_Id")).SetAsInteger(DB().NextID(QStringLiteral("GEN_INCOMECHANGE_ID")));
    TIncomeChangeRow change;
    change.Client_ID = ClientID();
    WriteRecord(aDS, change, TIncomeChangeRow::Fields());
}

double TdmFedPenData::EventStartValue(int aEventType, TDateTime aClientRetireDate)
{
    // The one number has three meanings, depending on the type: a date as a day number, a count of
    // years, or an age. For type 1 and a retirement on 15 March 2030, 60 months later is March
    // 2035 and the result is the day number of 31 March 2035; floor drops any time of day.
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
    // The retirement date is looked up just for the type that needs it; the 0 passed otherwise is
    // not used by EventStartValue.
    const TDateTime retireDate = type == EventTypeYearsAfterRetire ? ClientRetireDate() : 0;
    // The start value is replaced without regard to what was entered before, since a number meant
    // as an age would make no sense as a date or a count of years.
    aField.DataSet()
        .FieldByName(ColumnOf<TRetireDistRow>(QStringLiteral("EventStartValue")))
        .SetAsFloat(EventStartValue(type, retireDate));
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
    // The key is taken before the first HasRow call, which moves the cursor.
    const QVariant current = CurrentKey(ds, TSPAllocKey);
    // Counting from tspG to tspI relies on the five fund types being consecutive in the
    // enumeration. A person who has rows for G and C gets three new ones, for F, S and I.
    for (int type = tspG; type <= tspI; ++type)
    {
        if (HasRow<TTSPAllocRow>(ds, [type](const TTSPAllocRow& aRow) { return aRow.TSPType_ID == type; }))
            continue;
        ds.Append();
        // Appending has already run NewTSPAllocRecord, so the row is read back with its person id
        // and then completed. Starting from an empty row object would write the person id back to
        // its initial value.
        TTSPAllocRow fund = CurrentRow<TTSPAllocRow>(ds);
        fund.TSPType_ID = type;
        fund.Rate = FDefaults->GetDefaultTSPFund(TGFCSIFundType(type));
        WriteRecord(ds, fund, TTSPAllocRow::Fields());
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
        // Expired funds have to be left out: otherwise the rows MoveExpiredLCF deletes would be
        // made again by the next call.
        if (fund->IsCustom() || fund->IsMixed() || fund->HasExpired())
            continue;
        const int id = fund->ID();
        if (HasRow<TTSPCustomAllocRow>(ds, [id](const TTSPCustomAllocRow& aRow) { return aRow.Lifecycle_ID == id; }))
            continue;
        ds.Append();
        TTSPCustomAllocRow row = CurrentRow<TTSPCustomAllocRow>(ds);
        row.Lifecycle_ID = id;
        WriteRecord(ds, row, TTSPCustomAllocRow::Fields());
        ds.Post();
    }
    RestoreRow(ds, TSPCustomAllocKey, current);
}

void TdmFedPenData::MoveExpiredLCF(TClientSpouse aCS)
{
    TDBEditDataSet& ds = *FTSPCustomAlloc[aCS];
    ds.Open();
    // The deletes and the update below work on the stored rows, so a pending change is stored
    // first; its amounts are then part of the sums.
    PostIfEditing(ds);

    const int incomeID = IncomeFundID();
    QList<QVariant> expiredKeys;
    // The expired funds' money, summed in one row.
    TTSPCustomAllocRow expired;
    QVariant incomeKey;
    TTSPCustomAllocRow income;
    for (ds.First(); !ds.Eof(); ds.Next())
    {
        const TTSPCustomAllocRow row = CurrentRow<TTSPCustomAllocRow>(ds);
        const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFunds().ByID(row.Lifecycle_ID);
        // A row whose ID is not in the fund list gives a null fund and is not treated as expired,
        // so its money stays where it is.
        if (fund && fund->HasExpired())
        {
            expiredKeys << CurrentKey(ds, TSPCustomAllocKey);
            expired.Balance += row.Balance;
            expired.RothBalance += row.RothBalance;
            expired.Allocation += row.Allocation;
            expired.RothAllocation += row.RothAllocation;
        }
        else if (row.Lifecycle_ID == incomeID && !incomeKey.isValid())
        {
            incomeKey = CurrentKey(ds, TSPCustomAllocKey);
            income = row;
        }
    }
    // With nothing expired the database is not touched, but the scan has moved the cursor, so it
    // is set to the first row.
    if (expiredKeys.isEmpty())
    {
        ds.First();
        return;
    }

    // The deletes and the move into L Income commit together, so the money
    // of the expired funds is never gone from the stored rows.
    TDBAccess& db = DB();
    auto tx = db.CreateTransaction(false);
    // Leaving the function through an exception before Commit undoes the deletes along with
    // whatever followed them.
    TFBTransactionGuard guard(*tx);
    for (const QVariant& key : expiredKeys)
        db.Exec(QStringLiteral("delete from TSPCustomAllocInfo where TSPCUSTOMALLOC_ID = :Key"),
                {{QStringLiteral("Key"), key}}, tx.get());
    // One positive sum out of the four is enough to touch the L Income row. When none is positive,
    // the expired rows are deleted and no L Income row is made or changed.
    const bool anyPositive = expired.Balance > Currency() || expired.RothBalance > Currency() ||
                             expired.Allocation > 0 || expired.RothAllocation > 0;
    if (anyPositive)
    {
        // Two expired rows with balances of 1000 and 500 and an L Income row of 200 give 1700; the
        // Roth balance and the two allocations are added in the same way. Without an L Income row
        // the object still has its initial values, and the sums are added to those.
        income.Balance += expired.Balance;
        income.RothBalance += expired.RothBalance;
        income.Allocation += expired.Allocation;
        income.RothAllocation += expired.RothAllocation;
        const QString table = QStringLiteral("TSPCustomAllocInfo");
        if (incomeKey.isValid())
            UpdateRecord(db.IBConn(), table, income, TTSPCustomAllocRow::Fields(), {}, {{TSPCustomAllocKey, incomeKey}},
                         tx.get());
        else
        {
            // Without an L Income row the money would have nowhere to go:
            // the row is made with the new-row values and the sums.
            income.Person_ID = FPersonIDs[aCS];
            income.Lifecycle_ID = incomeID;
            InsertRecord(db.IBConn(), table, income, TTSPCustomAllocRow::Fields(), {},
                         {{TSPCustomAllocKey, db.NextID(QStringLiteral("GEN_TSPCUSTOMALLOC_ID"), tx.get())}}, tx.get());
        }
    }
    guard.Commit();
    // The statements above went past the data set, which still holds the deleted rows and the old
    // L Income amounts until it is opened again.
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
        TTSPAllocRow fund;
        fund.TSPType_ID = -1;   // a row without a fund type keeps its rate
        // Unlike CurrentRow, this reading leaves a member untouched where the column is NULL, so
        // the -1 set above survives and the range test skips the row. Read as zero, a missing type
        // could not be told from a fund type of 0.
        ReadRecord(ds, fund, TTSPAllocRow::Fields());
        if (fund.TSPType_ID < tspG || fund.TSPType_ID > tspI)
            continue;
        ds.Edit();
        fund.Rate = aRate(fund.TSPType_ID);
        WriteRecord(ds, fund, TTSPAllocRow::Fields());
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
    // A pending edit is dropped rather than posted, because the rows it belongs to are about to be
    // deleted.
    FRetireIncomes->Cancel();
    // The old rows go and the new ones come in one transaction: a failure
    // leaves the stored model as it was.
    TDBAccess& db = DB();
    auto tx = db.CreateTransaction(false);
    TFBTransactionGuard guard(*tx);
    db.Exec(QStringLiteral("delete from RetireIncomeInfo where CLIENT_ID = :ClientID"), {{ClientIdParam, clientID}},
            tx.get());
    // A model without events leaves the client with no income model rows, as the delete has
    // already covered the old ones.
    for (int i = 0; i < aModel.Events().Count(); ++i)
    {
        const TPercentIncomeLevelEvent* event = aModel.Events().Items(i);
        TRetireIncomeRow row;
        row.Client_ID = clientID;
        row.RetireEvent_ID = int(event->EventType());
        row.ClientAge = event->Age();
        row.YearsAfterRetire = event->Years();
        row.IncomePercent = event->Percent();
        InsertRecord(db.IBConn(), QStringLiteral("RetireIncomeInfo"), row, TRetireIncomeRow::Fields(), {},
                     {{RetireIncomeKey, db.NextID(QStringLiteral("GEN_RETIREINCOME_ID"), tx.get())}}, tx.get());
    }
    guard.Commit();
    // The rows were replaced by direct statements, so the data set has to read them again. The
    // client id is set anew, which makes this work even when the data set had not been opened for
    // this client before.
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
    // A row with an empty event column also reads as event 0 and so counts as present.
    if (!HasRow<TRetireIncomeRow>(ds, [](const TRetireIncomeRow& aRow) { return aRow.RetireEvent_ID == 0; }))
    {
        // Appending runs NewRetireIncomeRecord, which gives the client id and the initial event
        // values; the key is added here because that handler leaves it out.
        ds.Append();
        ds.FieldByName(RetireIncomeKey).SetAsInteger(DB().NextID(QStringLiteral("GEN_RETIREINCOME_ID")));
        ds.Post();
    }
    RestoreRow(ds, RetireIncomeKey, current);
}

void TdmFedPenData::SetNewBISDates(TDateTime aStartDate, TDateTime aEndDate, TDBEditDataSet& aDataSet)
{
    aDataSet.Edit();
    TEmploymentTierRow tier = CurrentRow<TEmploymentTierRow>(aDataSet);
    tier.EndingDate = aEndDate;
    WriteRecord(aDataSet, tier, TEmploymentTierRow::Fields());
    // RecNo counts from 0, so this is the first row. With two tiers and the cursor on the first,
    // an end and a start of 1 June 2015 close the first tier and open the second on that day. On a
    // later row, or with a single tier, both dates go into the same row.
    if (aDataSet.RecNo() == 0 && aDataSet.RecordCount() > 1)
    {
        aDataSet.Post();
        aDataSet.Next();
        aDataSet.Edit();
        // The object must be read again after the move; otherwise the first tier's values, its new
        // ending date among them, would be written over the second tier.
        tier = CurrentRow<TEmploymentTierRow>(aDataSet);
    }
    tier.StartingDate = aStartDate;
    WriteRecord(aDataSet, tier, TEmploymentTierRow::Fields());
}
