#pragma once
// The print window's report tree without widgets: the calculator, category
// and report nodes built from the print job's report registry, the
// agent's selection (required reports, radio groups, categories), the
// default and saved selections and orders, the disclaimer check and the
// cover page's orientation. The window shows these nodes in its tree and
// calls these operations from its clicks and menus.
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TfrmPELXPrintable;
class TPELXCalculatorReport;
class TPELXCalculatorReports;
class TdmPELXPrint;
class TCustomReportListLoader;

// The name shown for a category without a name.
inline constexpr const char* GeneralReportsCategory = "General Reports";

enum TPrintNodeKind
{
    pnkCalculator,
    pnkCategory,
    pnkReport
};

struct TPrintNode
{
    TPrintNodeKind Kind = pnkReport;
    QString ReportID;
    // "True", "False", "Gray"; empty for a calculator node.
    QString Selected;
    QString Name;
    TPELXReportSource Source = trsReportCalculator;
    QString ReportType;
    bool Visible = true;
    QString RadioGroup;
    bool Required = false;
    bool CustomPrinterCfg = false;
    // The printer settings text; null when there are none.
    QVariant PrinterSettings;
    bool ClearParentMargins = false;
    QString Category;
    TDateTime RevisedDate = 0;
    TPrinterOrientation Orientation = poPortrait;
    // The registry entry of the node's calculator and, for a report, its
    // report (neither owned).
    TPELXCalculatorReport* CalcReport = nullptr;
    TCalculatorReport* Report = nullptr;

    TPrintNode* Parent = nullptr;
    std::vector<std::unique_ptr<TPrintNode>> Children;

    // Column 1 begins with "T" (either case).
    bool IsSelected() const { return Selected.startsWith(u'T', Qt::CaseInsensitive); }
    void SetSelected(bool aValue) { Selected = aValue ? QStringLiteral("True") : QStringLiteral("False"); }
    bool IsLeafReport() const { return Kind == pnkReport; }
    TfrmPELXPrintable* Calculator() const;
};

// The remembered printer settings of a report id: (active, text); a null
// text when none are remembered.
using TPrinterSettingsLookup = std::function<void(const QString& aReportID, bool& aActive, QVariant& aSettings)>;
// A calculator's mapping of (report type, category) to the configuration
// it shares; null: none.
using TConfigAlias = std::function<void(TPELXCalculatorReport* aCalcReport, QString& aType, QString& aCategory)>;

class TPrintTree
{
public:
    TPrintTree();
    ~TPrintTree();

    void Clear();
    // Adds the nodes of one filled registry entry (nothing when it has no
    // reports): a calculator node; the only category's reports right under
    // it, or a category node per category that does not hold only required
    // reports. A report starts selected when required.
    void AddCalculator(TPELXCalculatorReport& aCalcReport, const TPrinterSettingsLookup& aPrinterSettings = {});

    const std::vector<std::unique_ptr<TPrintNode>>& TopNodes() const { return FTop; }
    // Every node in tree order (depth first).
    std::vector<TPrintNode*> AllNodes() const;
    std::vector<TPrintNode*> ReportNodes() const;
    TPrintNode* FindByID(const QString& aReportID) const;
    bool HasCategoryNodes() const;

    // The calculator's alias applied to (type, category).
    void SetConfigAlias(TConfigAlias aAlias) { FAlias = std::move(aAlias); }

    // One line per category without a report whose name holds "Disclosure"
    // or "Disclaimer".
    QStringList CheckDisclaimers() const;

    // aDefaultIDs: the comma text a calculator offers when no configuration
    // is saved and the agent asked for it (empty: none).
    void SelectDefaultReports(const TCalculatorReportConfigs& aConfigs, const QString& aDefaultIDs = QString());
    void SaveDefaultReportList(TCalculatorReportConfigs& aConfigs) const;
    // Some configuration of the listed calculators' categories has selected
    // reports.
    bool HasDefaultSelection(const TCalculatorReportConfigs& aConfigs) const;
    // Some configuration of the listed calculators' categories has an order.
    bool HasCustomOrder(const TCalculatorReportConfigs& aConfigs) const;

    // A click on a node (nothing for a calculator node); the radio group
    // and the calculator's adjustment (CheckSelectedReports) follow.
    void Toggle(TPrintNode* aNode);
    void SelectAll();
    void ClearAll();
    bool CanSelectAll() const;
    bool CanClearAll() const;
    // Some non-required report is selected.
    bool HasSelection() const;

    // Moves the nodes of the category (of the calculator of aReportType) to
    // the order given; unknown ids are skipped. The disclaimer then goes
    // first or last unless it is not shown.
    void ReorderReportTree(const QString& aReportType, const QString& aCategory, const QStringList& aOrder,
                           const QString& aDisclaimerID, TDisclaimerPageOption aInclusion,
                           TDisclaimerPageLocation aLocation);

    TPrinterOrientation CoverOrientation(TReportCoverPageLayout aLayout) const;

    // The reports to put into the combined report, in tree order, each id
    // once: not stand-alone; a required one only when a non-required report
    // under the same parent is selected.
    std::vector<TPrintNode*> ReportsToPrint() const;
    // The selected stand-alone reports in tree order.
    std::vector<TPrintNode*> StandaloneReportsToPrint() const;
    // The selected reports (required ones included) in tree order.
    std::vector<TPrintNode*> SelectedReports() const;

private:
    void UpdateCategoryState(TPrintNode* aCategory);
    void CheckReportSelection(TPrintNode* aNode);
    QString AliasKey(TPrintNode* aNode, QString& aType, QString& aCategory) const;

    std::vector<std::unique_ptr<TPrintNode>> FTop;
    int FNextGroupID = -1000;
    TConfigAlias FAlias;
};

// Fills one registry entry for the tree: its catalogue reports (those its
// calculator enables), the custom report list files, the saved order of
// each category and, unless not shown, the disclaimer page.
// aCatalogue may be null (no catalogue reports); aLoader may be null.
// Returns the disclaimer id placed ("1450"/"1393"), or empty.
QString LoadCalculatorReports(TPELXCalculatorReport& aCalcReport, TdmPELXPrint* aCatalogue,
                              TCustomReportListLoader* aLoader, TCalculatorReport* aCover, const TReportsSetup& aSetup,
                              const TConfigAlias& aAlias);
// Sorts each category by its configuration's order.
void SortCalculatorReports(TPELXCalculatorReport& aCalcReport, const TCalculatorReportConfigs& aConfigs,
                           const TConfigAlias& aAlias);
