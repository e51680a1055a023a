#include "reports/ui/PrintLogic.h"

#include "reports/CustomReportLists.h"
#include "reports/PELXPrintdm.h"
#include "shell/forms/PELXCalculatorReports.h"
#include "shell/forms/PELXPrintableForm.h"

#include <QSet>

namespace {

QString CategoryCaption(const QString& aName)
{
    return aName.isEmpty() ? QString::fromLatin1(GeneralReportsCategory) : aName;
}

void Walk(const std::vector<std::unique_ptr<TPrintNode>>& aNodes, std::vector<TPrintNode*>& aOut)
{
    for (const auto& node : aNodes)
    {
        aOut.push_back(node.get());
        Walk(node->Children, aOut);
    }
}

QStringList SplitIDs(const QString& aCommaText)
{
    QStringList ids;
    for (const QString& id : aCommaText.split(u','))
        if (!id.trimmed().isEmpty())
            ids << id.trimmed();
    return ids;
}

bool ContainsID(const QStringList& aIDs, const QString& aID)
{
    for (const QString& id : aIDs)
        if (id.trimmed().compare(aID, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsDisclaimerName(const QString& aName)
{
    return aName.contains(QStringLiteral("Disclosure")) || aName.contains(QStringLiteral("Disclaimer"));
}

}   // namespace

TfrmPELXPrintable* TPrintNode::Calculator() const
{
    return CalcReport ? CalcReport->Calculator() : nullptr;
}

TPrintTree::TPrintTree() = default;
TPrintTree::~TPrintTree() = default;

void TPrintTree::Clear()
{
    FTop.clear();
    FNextGroupID = -1000;
}

void TPrintTree::AddCalculator(TPELXCalculatorReport& aCalcReport, const TPrinterSettingsLookup& aPrinterSettings)
{
    if (!aCalcReport.HasReports())
        return;
    auto calc = std::make_unique<TPrintNode>();
    calc->Kind = pnkCalculator;
    calc->ReportID = QString::number(FNextGroupID--);
    calc->Name = aCalcReport.Description();
    calc->Source = trsReportCalculator;
    calc->ReportType = aCalcReport.ReportType();
    calc->CalcReport = &aCalcReport;

    auto addReports = [&](TPrintNode* aParent, const TPELXReportCategory& aCategory) {
        for (int i = 0; i < aCategory.Reports().Count(); ++i)
        {
            TCalculatorReport* report = aCategory.Reports()[i];
            auto node = std::make_unique<TPrintNode>();
            node->Kind = pnkReport;
            node->ReportID = report->ReportID();
            node->SetSelected(report->Required());
            node->Name = report->Caption();
            node->Source = report->ReportSource();
            node->ReportType = aCalcReport.ReportType();
            node->Visible = report->Visible();
            node->RadioGroup = report->RadioGroup();
            node->Required = report->Required();
            if (aPrinterSettings)
                aPrinterSettings(report->ReportID(), node->CustomPrinterCfg, node->PrinterSettings);
            node->ClearParentMargins = report->ClearParentMargins();
            node->Category = aCategory.Name();
            node->RevisedDate = report->RevisedDate();
            node->Orientation = report->Orientation();
            node->CalcReport = &aCalcReport;
            node->Report = report;
            node->Parent = aParent;
            aParent->Children.push_back(std::move(node));
        }
    };

    const TPELXReportCategories& categories = aCalcReport.Categories();
    if (categories.Count() < 2)
    {
        if (categories.Count() == 1)
            addReports(calc.get(), *categories[0]);
    }
    else
    {
        for (int c = 0; c < categories.Count(); ++c)
        {
            const TPELXReportCategory& category = *categories[c];
            if (category.OnlyRequiedReports())
                continue;
            auto group = std::make_unique<TPrintNode>();
            group->Kind = pnkCategory;
            group->ReportID = QString::number(FNextGroupID--);
            group->Selected = QStringLiteral("False");
            group->Name = CategoryCaption(category.Name());
            group->Source = trsReportGroup;
            group->ReportType = aCalcReport.ReportType();
            group->Category = category.Name();
            group->CalcReport = &aCalcReport;
            group->Parent = calc.get();
            addReports(group.get(), category);
            calc->Children.push_back(std::move(group));
        }
    }
    FTop.push_back(std::move(calc));
}

std::vector<TPrintNode*> TPrintTree::AllNodes() const
{
    std::vector<TPrintNode*> nodes;
    Walk(FTop, nodes);
    return nodes;
}

std::vector<TPrintNode*> TPrintTree::ReportNodes() const
{
    std::vector<TPrintNode*> nodes;
    for (TPrintNode* node : AllNodes())
        if (node->Kind == pnkReport)
            nodes.push_back(node);
    return nodes;
}

TPrintNode* TPrintTree::FindByID(const QString& aReportID) const
{
    for (TPrintNode* node : AllNodes())
        if (node->ReportID.compare(aReportID, Qt::CaseInsensitive) == 0)
            return node;
    return nullptr;
}

bool TPrintTree::HasCategoryNodes() const
{
    for (TPrintNode* node : AllNodes())
        if (node->Kind == pnkCategory)
            return true;
    return false;
}

QStringList TPrintTree::CheckDisclaimers() const
{
    // Category by category: a category node starts one; so does each
    // calculator node, whose reports right under it form one category.
    QStringList errors;
    QString current;
    bool open = false;
    bool passed = false;
    auto close = [&] {
        if (open && !passed)
            errors << QStringLiteral("No disclaimer/disclosure report found for reports in %1.").arg(current);
    };
    for (TPrintNode* node : AllNodes())
    {
        if (node->Kind == pnkCalculator || node->Kind == pnkCategory)
        {
            if (node->Kind == pnkCategory || !node->Children.empty())
            {
                const bool hasReportChildren = node->Kind == pnkCategory || node->Children.front()->Kind == pnkReport;
                if (!hasReportChildren)
                    continue;
                close();
                open = true;
                passed = false;
                current = node->Kind == pnkCategory ? node->Name : CategoryCaption(node->Children.front()->Category);
            }
            continue;
        }
        if (IsDisclaimerName(node->Name))
            passed = true;
    }
    close();
    return errors;
}

QString TPrintTree::AliasKey(TPrintNode* aNode, QString& aType, QString& aCategory) const
{
    aType = aNode->ReportType;
    aCategory = aNode->Category;
    if (FAlias)
        FAlias(aNode->CalcReport, aType, aCategory);
    return aType.toUpper() + QChar(1) + aCategory.toUpper();
}

void TPrintTree::SelectDefaultReports(const TCalculatorReportConfigs& aConfigs, const QString& aDefaultIDs)
{
    QString previous;
    bool first = true;
    const TCalculatorReportConfig* config = nullptr;
    TCalculatorReportConfig temporary{QString(), QString()};
    temporary.CheckedReportIDs() = SplitIDs(aDefaultIDs);
    for (TPrintNode* node : ReportNodes())
    {
        if (node->Required)
        {
            node->SetSelected(true);
            continue;
        }
        QString type, category;
        const QString key = AliasKey(node, type, category);
        if (first || key != previous)
        {
            first = false;
            previous = key;
            config = aConfigs.GetByTypeAndCat(type, category);
            if (!config && !temporary.CheckedReportIDs().isEmpty())
                config = &temporary;
        }
        node->SetSelected(config && ContainsID(config->CheckedReportIDs(), node->ReportID));
    }
    for (TPrintNode* node : AllNodes())
        if (node->Kind == pnkCategory)
            UpdateCategoryState(node);
}

void TPrintTree::SaveDefaultReportList(TCalculatorReportConfigs& aConfigs) const
{
    QString previous;
    bool first = true;
    TCalculatorReportConfig* config = nullptr;
    for (TPrintNode* node : ReportNodes())
    {
        if (node->Required)
            continue;
        QString type, category;
        const QString key = AliasKey(node, type, category);
        if (first || key != previous)
        {
            first = false;
            previous = key;
            config = aConfigs.Add(type, category);
            config->CheckedReportIDs().clear();
        }
        if (node->IsSelected())
            config->CheckedReportIDs() << node->ReportID;
    }
}

bool TPrintTree::HasDefaultSelection(const TCalculatorReportConfigs& aConfigs) const
{
    for (TPrintNode* node : ReportNodes())
    {
        QString type, category;
        AliasKey(node, type, category);
        const TCalculatorReportConfig* config = aConfigs.GetByTypeAndCat(type, category);
        if (config && config->HasSelectedReports())
            return true;
    }
    return false;
}

bool TPrintTree::HasCustomOrder(const TCalculatorReportConfigs& aConfigs) const
{
    for (TPrintNode* node : ReportNodes())
    {
        QString type, category;
        AliasKey(node, type, category);
        const TCalculatorReportConfig* config = aConfigs.GetByTypeAndCat(type, category);
        if (config && config->OrderSet())
            return true;
    }
    return false;
}

void TPrintTree::UpdateCategoryState(TPrintNode* aCategory)
{
    if (!aCategory || aCategory->Kind != pnkCategory || aCategory->Children.empty())
        return;
    const bool firstState = aCategory->Children.front()->IsSelected();
    for (const auto& child : aCategory->Children)
        if (child->IsSelected() != firstState)
        {
            aCategory->Selected = QStringLiteral("Gray");
            return;
        }
    aCategory->SetSelected(firstState);
}

void TPrintTree::Toggle(TPrintNode* aNode)
{
    if (!aNode || aNode->Kind == pnkCalculator)
        return;
    if (aNode->Kind == pnkReport)
    {
        aNode->SetSelected(!aNode->IsSelected() || aNode->Required);
        if (aNode->Parent && aNode->Parent->Kind == pnkCategory)
            UpdateCategoryState(aNode->Parent);
    }
    else
    {
        const bool selected = !aNode->IsSelected();
        aNode->SetSelected(selected);
        for (const auto& child : aNode->Children)
            child->SetSelected(selected || child->Required);
    }
    CheckReportSelection(aNode);
}

void TPrintTree::CheckReportSelection(TPrintNode* aNode)
{
    if (aNode->Kind == pnkReport && !aNode->RadioGroup.isEmpty() && aNode->IsSelected() && aNode->Parent)
    {
        for (const auto& sibling : aNode->Parent->Children)
            if (sibling.get() != aNode && sibling->Kind == pnkReport &&
                sibling->RadioGroup.compare(aNode->RadioGroup, Qt::CaseInsensitive) == 0)
                sibling->SetSelected(sibling->Required);
        if (aNode->Parent->Kind == pnkCategory)
            UpdateCategoryState(aNode->Parent);
    }
    if (FTop.empty())
        return;
    TfrmPELXPrintable* calculator = FTop.front()->Calculator();
    if (!calculator)
        return;
    TSelectedReport report(aNode->ReportID, aNode->IsSelected());
    TSelectedReports changes;
    calculator->CheckSelectedReports(nullptr, QString(), &report, changes);
    for (int i = 0; i < changes.Count(); ++i)
        if (TPrintNode* node = FindByID(changes[i]->ReportID().toString()))
        {
            node->SetSelected(changes[i]->Selected());
            if (node->Parent && node->Parent->Kind == pnkCategory)
                UpdateCategoryState(node->Parent);
        }
}

void TPrintTree::SelectAll()
{
    for (TPrintNode* node : AllNodes())
        if (node->Kind != pnkCalculator)
            node->SetSelected(true);
}

void TPrintTree::ClearAll()
{
    for (TPrintNode* node : AllNodes())
        if (node->Kind == pnkCategory || (node->Kind == pnkReport && !node->Required))
            node->SetSelected(false);
    for (TPrintNode* node : AllNodes())
        if (node->Kind == pnkCategory)
            UpdateCategoryState(node);
}

bool TPrintTree::CanSelectAll() const
{
    for (TPrintNode* node : ReportNodes())
        if (node->CalcReport && node->CalcReport->RadioGroupCount() > 0)
            return false;
    for (TPrintNode* node : ReportNodes())
        if (!node->IsSelected())
            return true;
    return false;
}

bool TPrintTree::CanClearAll() const
{
    return HasSelection();
}

bool TPrintTree::HasSelection() const
{
    for (TPrintNode* node : ReportNodes())
        if (!node->Required && node->IsSelected())
            return true;
    return false;
}

void TPrintTree::ReorderReportTree(const QString& aReportType, const QString& aCategory, const QStringList& aOrder,
                                   const QString& aDisclaimerID, TDisclaimerPageOption aInclusion,
                                   TDisclaimerPageLocation aLocation)
{
    if (FTop.empty())
        return;
    // The calculator of that report type; the first one when none matches.
    TPrintNode* parent = FTop.front().get();
    for (const auto& top : FTop)
        if (top->ReportType.compare(aReportType, Qt::CaseInsensitive) == 0)
        {
            parent = top.get();
            break;
        }
    if (!parent->Children.empty() && parent->Children.front()->Kind == pnkCategory)
    {
        const QString wanted = CategoryCaption(aCategory);
        TPrintNode* found = nullptr;
        for (const auto& child : parent->Children)
            if (child->Kind == pnkCategory && child->Name.compare(wanted, Qt::CaseInsensitive) == 0)
            {
                found = child.get();
                break;
            }
        if (!found)
            return;
        parent = found;
    }
    auto& children = parent->Children;
    size_t position = 0;
    for (const QString& id : aOrder)
    {
        for (size_t i = position; i < children.size(); ++i)
            if (children[i]->ReportID.compare(id.trimmed(), Qt::CaseInsensitive) == 0)
            {
                std::unique_ptr<TPrintNode> moved = std::move(children[i]);
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
                children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), std::move(moved));
                ++position;
                break;
            }
    }
    if (aInclusion == dpoDoNotShow || aDisclaimerID.isEmpty())
        return;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->ReportID.compare(aDisclaimerID, Qt::CaseInsensitive) == 0)
        {
            std::unique_ptr<TPrintNode> moved = std::move(children[i]);
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            if (aLocation == dplFirst)
                children.insert(children.begin(), std::move(moved));
            else
                children.push_back(std::move(moved));
            break;
        }
}

TPrinterOrientation TPrintTree::CoverOrientation(TReportCoverPageLayout aLayout) const
{
    if (aLayout == rcplLandscape)
        return poLandscape;
    if (aLayout == rcplPortrait)
        return poPortrait;
    int portrait = 0;
    int landscape = 0;
    for (TPrintNode* node : ReportNodes())
        if (node->IsSelected())
            (node->Orientation == poLandscape ? landscape : portrait)++;
    return landscape >= portrait ? poLandscape : poPortrait;
}

std::vector<TPrintNode*> TPrintTree::ReportsToPrint() const
{
    std::vector<TPrintNode*> result;
    QSet<QString> ids;
    for (TPrintNode* node : ReportNodes())
    {
        if (!node->IsSelected() || (node->Report && node->Report->PrintStandalone()))
            continue;
        if (node->Required)
        {
            bool siblingSelected = false;
            if (node->Parent)
                for (const auto& sibling : node->Parent->Children)
                    if (sibling->Kind == pnkReport && !sibling->Required && sibling->IsSelected())
                        siblingSelected = true;
            if (!siblingSelected)
                continue;
        }
        const QString key = node->ReportID.toUpper();
        if (ids.contains(key))
            continue;
        ids.insert(key);
        result.push_back(node);
    }
    return result;
}

std::vector<TPrintNode*> TPrintTree::StandaloneReportsToPrint() const
{
    std::vector<TPrintNode*> result;
    for (TPrintNode* node : ReportNodes())
        if (node->IsSelected() && node->Report && node->Report->PrintStandalone())
            result.push_back(node);
    return result;
}

std::vector<TPrintNode*> TPrintTree::SelectedReports() const
{
    std::vector<TPrintNode*> result;
    for (TPrintNode* node : ReportNodes())
        if (node->IsSelected())
            result.push_back(node);
    return result;
}

void SortCalculatorReports(TPELXCalculatorReport& aCalcReport, const TCalculatorReportConfigs& aConfigs,
                           const TConfigAlias& aAlias)
{
    for (int c = 0; c < aCalcReport.Categories().Count(); ++c)
    {
        TPELXReportCategory& category = *aCalcReport.Categories()[c];
        QString type = aCalcReport.ReportType();
        QString name = category.Name();
        if (aAlias)
            aAlias(&aCalcReport, type, name);
        const TCalculatorReportConfig* config = aConfigs.GetByTypeAndCat(type, name);
        if (config && config->OrderSet())
        {
            QStringList order;
            for (const QString& id : config->ReportIdOrder())
                order << id.trimmed();
            category.SortReportList(order);
        }
    }
}

QString LoadCalculatorReports(TPELXCalculatorReport& aCalcReport, TdmPELXPrint* aCatalogue,
                              TCustomReportListLoader* aLoader, TCalculatorReport* aCover, const TReportsSetup& aSetup,
                              const TConfigAlias& aAlias)
{
    aCalcReport.Categories().Clear();
    TfrmPELXPrintable* calculator = aCalcReport.Calculator();
    if (aCatalogue)
    {
        TPELXReportListOf<TPELXCalculatorReport> list(aCalcReport);
        TPELXEnableReport enable;
        if (calculator)
            enable = [calculator](const QString& aType, const QString& aCategory, QString& aName, QStringList& aProps) {
                return calculator->GetEnableReport(aType, aCategory, aName, aProps) == treTrue;
            };
        aCatalogue->LoadDBReports(list, enable, false, aCalcReport.ReportType());
    }
    if (aLoader)
    {
        TCustomReportListOf<TPELXCalculatorReport> list(aCalcReport);
        aLoader->LoadCustomReportList(list, aCover);
    }
    SortCalculatorReports(aCalcReport, aSetup.DefaultConfigs(), aAlias);
    if (aSetup.DisclaimerPageInclusion() == dpoDoNotShow || !aCatalogue)
        return QString();
    const int orientation = aCalcReport.PrimaryOrientation() == poLandscape ? 1 : 0;
    TPELXReportListOf<TPELXCalculatorReport> list(aCalcReport);
    aCatalogue->LoadCustomDisclaimer(list, orientation);
    return QString::fromLatin1(DisclaimerPageReportIDs[orientation]);
}
