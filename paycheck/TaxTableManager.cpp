#include "paycheck/TaxTableManager.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "paycheck/TaxTableItems.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTables.h"
#include "plans/PromptCustomDefine.h"
#include "platform/script/StdLibraries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString DefaultFile = QString::fromLatin1(TaxTableFileName);

}   // namespace

// ------------------------------------------------------ conversion routines

void AssignTaxStatusItem(const TTaxStatusItem& aItem, TTaxStatus& aStatus, const TTaxBracketItems& aBrackets)
{
    aStatus.StatusAbbr = aItem.Abbr();
    aStatus.StatusName = aItem.Name();
    aStatus.Deduction = aItem.Deduction();
    aStatus.Allowance = aItem.Allowance();
    aStatus.AddAllow = aItem.AddAllow();
    aStatus.Visible = aItem.Visible();
    if (!aItem.TMSScript().trimmed().isEmpty())
        aStatus.SetScriptText(aItem.TMSScript());

    // The store lists brackets in any order: take them by ascending top,
    // unlimited ones last, so that each one's low end is the top before it.
    std::vector<const TTaxBracketItem*> ordered;
    for (const TTaxBracketItem* b : aBrackets)
        ordered.push_back(b);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TTaxBracketItem* a, const TTaxBracketItem* b) {
        return TaxBracketHighBefore(a->HighIncome(), b->HighIncome());
    });
    Currency low;
    for (const TTaxBracketItem* b : ordered)
    {
        aStatus.TaxBrackets().Add(b->BracketId(), low, b->HighIncome(), b->SubtractIncome(), b->Percent(),
                                  b->BaseTax());
        low = b->HighIncome();
    }
}

void AssignTaxYearItem(const TTaxYearItem& aItem, TTaxYear& aYear)
{
    aYear.AfterDeduction = aItem.AfterTaxDeduction();
    aYear.AfterCredit = aItem.AfterTaxCredit();
    aYear.SetStatusPrompt(aItem.StatusPrompt());
    aYear.SetStatusHeader(aItem.StatusHeader());
    aYear.SetStatusAllowPrompt(aItem.StatusAllowPrompt());
    aYear.SetAllowPrompt(aItem.AllowPrompt());
    aYear.SetAddAllowPrompt(aItem.AddAllowPrompt());
    aYear.AddAllow = aItem.HasAddAllow();
    aYear.HasCalcs = aItem.HasCalcs();
    aYear.ShowStatusPrompt = aItem.ShowStatusPrompt();
    aYear.ShowAllowPrompt = aItem.ShowAllowPrompt();
    aYear.LastModified = aItem.LastModified();
    if (!aItem.TMSScript().trimmed().isEmpty())
        aYear.SetScriptText(aItem.TMSScript());
    for (const TTaxStatusItem* s : aItem.Statuses())
    {
        TTaxStatus* status = aYear.Statuses().Add(s->StatusId());
        const TTaxStatusItem* source = s;
        if (s->UseOtherBracket())
            if (const TTaxStatusItem* other = aItem.Statuses().ByName(s->OtherBracket()))
                source = other;
        AssignTaxStatusItem(*s, *status, source->TaxBrackets());
    }
    aYear.CustomPromptsActive = aItem.CustomPromptsActive();
    if (aYear.CustomPromptsActive)
    {
        TMemIniFile ini;
        ini.SetText(aItem.CustomPromptsData());
        aYear.CustomPrompts().LoadFromINIFile(ini);
    }
    else
        aYear.CustomPrompts().Clear();
}

void AssignTaxTableItem(const TTaxTableItem& aItem, TTaxTable& aTable)
{
    aTable.TableName = aItem.TableName();
    aTable.TableAbbr = aItem.TableAbbr();
    aTable.IsState = aItem.IsState();
    aTable.StateID = aItem.StateId();
    aTable.Visible = aItem.Visible();
    aTable.RetirectID = aItem.RedirectId();
    aTable.DefaultYearID = aItem.DefaultYearID();
    for (const TTaxYearItem* y : aItem.Years())
    {
        TTaxYear* year = aTable.Years().Add(y->YearId(), y->Description());
        if (y->YearId() == aTable.DefaultYearID)
            aTable.Years().SetDefaultYear(year);
        AssignTaxYearItem(*y, *year);
    }
    TTaxYear* def = aTable.Years().DefaultYear();
    aTable.Years().Sort([def](const TTaxYear& a, const TTaxYear& b) {
        if ((&a == def) != (&b == def))
            return &a == def;
        return a.LastModified > b.LastModified;
    });
}

// -------------------------------------------------------- TTaxTableManager

TTaxTableManager::TTaxTableManager() : FFile(DefaultFile) {}

TTaxTableManager::~TTaxTableManager() = default;

std::function<bool()>& TTaxTableManager::ResourceCheck()
{
    static std::function<bool()> check = [] { return TTaxTableResReader::HasResource(); };
    return check;
}

void TTaxTableManager::Disconnect()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    FReader.reset();
}

void TTaxTableManager::SetTaxTableSource(TTaxTableSource aSource)
{
    if (aSource == FSource)
        return;
    Disconnect();
    FSource = aSource;
}

void TTaxTableManager::SetTaxTableFile(const QString& aFile)
{
    if (aFile == FFile)
        return;
    if (FSource == ttsFile)
        Disconnect();
    FFile = aFile.isEmpty() ? DefaultFile : aFile;
}

void TTaxTableManager::GetReader()
{
    FReader.reset();
    bool fileTried = false;
    while (!FReader)
    {
        if (ResourceCheck()() && (FSource == ttsAuto || FSource == ttsRes))
        {
            FReader = std::make_unique<TTaxTableResReader>();
            FSource = ttsRes;
        }
        else if (FSource == ttsAuto || FSource == ttsFile)
        {
            if (fileTried)
                break;
            QString path = FFile;
            if (!QFileInfo::exists(path))
                path = QDir(QCoreApplication::applicationDirPath()).filePath(FFile);
            if (QFileInfo::exists(path))
            {
                FReader = std::make_unique<TTaxTableFileReader>(QFileInfo(path).absoluteFilePath());
                FSource = ttsFile;
            }
            else
            {
                FSource = ttsAuto;
                fileTried = true;
            }
        }
        else
            break;
    }
    if (!FReader)
        throw Exception(u"Unable to Find Tax Table Resource"_s);
}

TTaxTableStreamReader& TTaxTableManager::Reader()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    if (!FReader)
        GetReader();
    return *FReader;
}

void TTaxTableManager::GetTaxTable(TTaxTable& aTable)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    if (std::unique_ptr<TTaxTableItem> item = Reader().ReadTaxTable(aTable.TaxTableID()))
        AssignTaxTableItem(*item, aTable);
}

void TTaxTableManager::GetTaxTableNames(bool aOnlyStates, bool aOnlyVisible, QStringList& aStrs, QList<int>* aIDs)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    TTaxTableStreamReader& reader = Reader();
    aStrs.clear();
    if (aIDs)
        aIDs->clear();
    const std::vector<int> ids = reader.Directory();
    for (int id : ids)
    {
        const std::unique_ptr<TTaxTableItem> item = reader.ReadTaxTable(id);
        if (!item || (aOnlyStates && !item->IsState()) || (aOnlyVisible && !item->Visible()))
            continue;
        aStrs << item->TableName();
        if (aIDs)
            *aIDs << item->TableId();
    }
}

int TTaxTableManager::IDFromStateId(int aStateID)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    TTaxTableStreamReader& reader = Reader();
    const std::vector<int> ids = reader.Directory();
    for (int id : ids)
        if (const std::unique_ptr<TTaxTableItem> item = reader.ReadTaxTable(id))
            if (item->StateId() == aStateID)
                return item->TableId();
    return 0;
}

bool TTaxTableManager::GetStateIDValid(int aStateID)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    for (int id : Reader().Directory())
        if (id == aStateID)
            return true;
    return false;
}

const TTaxYearItem* TTaxTableManager::FederalYear(const TTaxTableItem& aTable) const
{
    const TTaxYearItems& years = aTable.Years();
    for (int i = years.Count() - 1; i >= 0; --i)
        if (years[i]->YearId() == aTable.DefaultYearID())
            return years[i];
    return years.IsEmpty() ? nullptr : years.Last();
}

double TTaxTableManager::GetFederalDeduction(const QString& aStatusAbbr)
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::unique_ptr<TTaxTableItem> table = Reader().ReadTaxTable(89);
    const TTaxYearItem* year = table ? FederalYear(*table) : nullptr;
    const TTaxStatusItem* status = year ? year->Statuses().ByAbbr(aStatusAbbr) : nullptr;
    return status ? status->Deduction().ToDouble() : 0;
}

double TTaxTableManager::FederalAllowance()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::unique_ptr<TTaxTableItem> table = Reader().ReadTaxTable(89);
    const TTaxYearItem* year = table ? FederalYear(*table) : nullptr;
    return year && !year->Statuses().IsEmpty() ? year->Statuses().First()->Allowance() : 0;
}

int TTaxTableManager::TaxYear()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    const TTaxDataItem* data = Reader().TaxData();
    return data ? data->TaxYear() : 0;
}

TDateTime TTaxTableManager::LastUpdated()
{
    const std::lock_guard<std::recursive_mutex> guard(FLock);
    const TTaxDataItem* data = Reader().TaxData();
    return data ? data->LastUpdated() : 0;
}

void TTaxTableManager::ApplyTaxTableFileSwitch(const QString& aValue)
{
    if (aValue.isEmpty())
        return;
    SetTaxTableFile(aValue);
    SetTaxTableSource(ttsFile);
}

TDateTime TTaxTableManager::LastUpdatedOrNone()
{
    try
    {
        return LastUpdated();
    }
    catch (const Exception&)
    {
        return 0;
    }
}

TTaxTableManager& TaxTableManager()
{
    static TTaxTableManager manager;
    return manager;
}
