/*
 * Holds one process-wide record of the main printer and the per-report settings list, and copies
 * report nodes' settings into that list. A print window marks its creation, may load the list, and
 * hands over its two options when it goes. Finalize() relies on those marks to decide what is
 * stored, then resets everything. The free functions at the end work only on the tree, node and
 * list passed to them.
 */
#include "reports/ui/PrinterMemory.h"

#include "reports/ui/PrintLogic.h"

TPrinterMemory& TPrinterMemory::Instance()
{
    static TPrinterMemory memory;
    return memory;
}

void TPrinterMemory::SetMainPrinter(const QString& aName, const QString& aSettings)
{
    FMainPrinterName = aName;
    FMainPrinterSettings = aSettings;
}

TReportPrinterSettingsList& TPrinterMemory::List()
{
    // Made on demand, so a null FList tells Lookup() that there is nothing to search yet.
    if (!FList)
        FList = std::make_unique<TReportPrinterSettingsList>();
    return *FList;
}

void TPrinterMemory::LoadList(bool aMainPrinter, bool aReportSettings)
{
    TReportPrinterSettingsList& list = List();
    list.LoadSettings(aMainPrinter, aReportSettings);
    FListLoaded = true;
    // This replaces a main printer set earlier in the run, so callers test ListLoaded() before
    // loading.
    FMainPrinterName = list.DefaultPrinterName();
    FMainPrinterSettings = list.DefaultPrinterSettings();
}

void TPrinterMemory::Lookup(const QString& aReportID, bool& aActive, QVariant& aSettings)
{
    aActive = false;
    aSettings = QVariant();
    if (!FList)
        return;
    if (const TReportPrinterSettings* entry = FList->ByID(aReportID))
    {
        aActive = entry->Active();
        // An entry with an empty text still passes on its flag, but leaves aSettings null.
        if (!entry->PrinterSettings1().isEmpty())
            aSettings = entry->PrinterSettings1();
    }
}

void TPrinterMemory::WindowDestroyed(bool aRememberMain, bool aRememberEach)
{
    FRememberMain = aRememberMain;
    FRememberEach = aRememberEach;
}

void TPrinterMemory::Finalize()
{
    if (FWindowExisted)
    {
        TReportPrinterSettingsList& list = List();
        // Without the option or a main printer, blanks are set, so a default read by LoadList() is
        // not written back.
        if (FRememberMain && HasMainPrinter())
        {
            list.SetDefaultPrinterName(FMainPrinterName);
            list.SetDefaultPrinterSettings(FMainPrinterSettings);
        }
        else
        {
            list.SetDefaultPrinterName(QString());
            list.SetDefaultPrinterSettings(QString());
        }
        list.SaveSettings(FRememberMain, FRememberEach);
    }
    // From here on the object is as new: a second call finds FWindowExisted false and stores
    // nothing.
    FList.reset();
    FListLoaded = false;
    FWindowExisted = false;
    FRememberMain = false;
    FRememberEach = true;
    FMainPrinterName.clear();
    FMainPrinterSettings.clear();
}

void FinalizePrinterMemory()
{
    TPrinterMemory::Instance().Finalize();
}

void SaveCustomReportPrinterSettings(const TPrintNode& aNode, TReportPrinterSettingsList& aList)
{
    const QString settings = aNode.PrinterSettings.isNull() ? QString() : aNode.PrinterSettings.toString();
    if (settings.isEmpty())
    {
        if (const int index = aList.IndexByID(aNode.ReportID); index >= 0)
            aList.Delete(index);
        return;
    }
    aList.Add(aNode.ReportID, aNode.CustomPrinterCfg, settings);
}

void SaveAllCustomReportPrinterSettings(const TPrintTree& aTree, TReportPrinterSettingsList& aList)
{
    for (const TPrintNode* node : aTree.ReportNodes())
        SaveCustomReportPrinterSettings(*node, aList);
}

bool HasActiveCustomPrinterSettings(const TPrintTree& aTree)
{
    // A flag without a text does not count, nor does a text whose flag is off.
    for (const TPrintNode* node : aTree.ReportNodes())
        if (node->CustomPrinterCfg && !node->PrinterSettings.toString().isEmpty())
            return true;
    return false;
}

void ClearAllCustomPrinterSettings(TPrintTree& aTree, TReportPrinterSettingsList& aList)
{
    for (TPrintNode* node : aTree.ReportNodes())
        if (node->CustomPrinterCfg || !node->PrinterSettings.isNull())
        {
            node->CustomPrinterCfg = false;
            node->PrinterSettings = QVariant();
            // The report carries the same two values as its node and has to be reset with it.
            if (node->Report)
            {
                node->Report->SetCustomPrinterCfg(false);
                node->Report->SetCustomReportSettings(QString());
            }
        }
    aList.Clear();
}
