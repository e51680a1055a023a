#pragma once
// What the print window remembers of printers during one program run: the
// main printer (its name and device settings, from "Setup Printer") and the
// run's per-report printer settings list with its registry store.
//
// The list is created on first use. At program end the main program calls
// FinalizePrinterMemory() once: when a print window existed during the run
// the list (and, if the agent asked for it, the main printer as its
// default) is written to the registry; otherwise the registry is left
// alone.
#include "database/PELXPrintClass.h"

#include <QString>

#include <memory>

class TPrintTree;
struct TPrintNode;

class TPrinterMemory
{
public:
    // The one of the program run.
    static TPrinterMemory& Instance();

    // The remembered main printer; an empty settings text: none.
    const QString& MainPrinterName() const { return FMainPrinterName; }
    const QString& MainPrinterSettings() const { return FMainPrinterSettings; }
    bool HasMainPrinter() const { return !FMainPrinterSettings.isEmpty(); }
    void SetMainPrinter(const QString& aName, const QString& aSettings);

    // The run's list (created on first use).
    TReportPrinterSettingsList& List();
    bool ListLoaded() const { return FListLoaded; }
    // Loads the list from the registry (what the two flags ask for) and
    // takes the main printer from it.
    void LoadList(bool aMainPrinter, bool aReportSettings);
    // The entry of a report id as the tree's columns 9 and 10 (a null text
    // when none).
    void Lookup(const QString& aReportID, bool& aActive, QVariant& aSettings);

    // A print window was created / destroyed (with its two "Remember"
    // options at that moment).
    void WindowCreated() { FWindowExisted = true; }
    void WindowDestroyed(bool aRememberMain, bool aRememberEach);
    bool WindowExisted() const { return FWindowExisted; }
    bool RememberMain() const { return FRememberMain; }
    bool RememberEach() const { return FRememberEach; }

    // The end of the run: the registry store (only when a window existed),
    // then everything is forgotten.
    void Finalize();

private:
    QString FMainPrinterName;
    QString FMainPrinterSettings;
    std::unique_ptr<TReportPrinterSettingsList> FList;
    bool FListLoaded = false;
    bool FWindowExisted = false;
    bool FRememberMain = false;
    bool FRememberEach = true;
};

inline TPrinterMemory& PrinterMemory()
{
    return TPrinterMemory::Instance();
}

// Called by the main program once at exit, after the print window is gone.
void FinalizePrinterMemory();

// Copies a report node's columns 9 and 10 into the list: an empty text
// removes the report's entry, otherwise the entry takes Active (column 9)
// and the text.
void SaveCustomReportPrinterSettings(const TPrintNode& aNode, TReportPrinterSettingsList& aList);
// The same for every report node of the tree.
void SaveAllCustomReportPrinterSettings(const TPrintTree& aTree, TReportPrinterSettingsList& aList);
// Some report node has column 9 on and a settings text.
bool HasActiveCustomPrinterSettings(const TPrintTree& aTree);
// "Clear All Custom Printer Settings": columns 9 off and 10 null on every
// node with settings, and the list emptied (the main printer stays).
void ClearAllCustomPrinterSettings(TPrintTree& aTree, TReportPrinterSettingsList& aList);
