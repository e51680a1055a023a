#include "reports/ui/PELXPrintGenerate.h"

#include "core/types/DateTime.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/PELXPrintdm.h"
#include "reports/ui/PrinterSettings.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString SectionNamePrefix = QStringLiteral("subReport");

// Item k's section is "subReport<k + 1>"; a section nested in another
// starts later and so wins for its pages.
std::vector<int> SectionPageItems(const TppReportGenerator& aGenerator, std::size_t aItemCount)
{
    std::vector<int> items(aGenerator.Pages().size(), -1);
    for (const TppLayoutSection& section : aGenerator.Sections())
    {
        if (!section.UserName.startsWith(SectionNamePrefix))
            continue;
        bool ok = false;
        const int item = section.UserName.mid(SectionNamePrefix.size()).toInt(&ok) - 1;
        if (!ok || item < 0 || static_cast<std::size_t>(item) >= aItemCount)
            continue;
        for (int page = section.FirstPage; page < section.EndPage && page < static_cast<int>(items.size()); ++page)
            items[static_cast<std::size_t>(page)] = item;
    }
    return items;
}

}   // namespace

QStringList PagePrinters(const std::vector<TPrintItem>& aItems, const std::vector<int>& aPageItems,
                         const QStringList& aPrinterNames)
{
    QStringList printers;
    for (int item : aPageItems)
    {
        QString printer;
        if (item >= 0 && static_cast<std::size_t>(item) < aItems.size())
        {
            int orientation = 1;
            QString paper;
            if (!ParsePrinterSettings(aItems[static_cast<std::size_t>(item)].PrinterSettings, orientation, paper,
                                      printer, aPrinterNames, QString(), QString()))
                printer.clear();
        }
        printers << printer;
    }
    return printers;
}

bool IsCatalogueReportID(const QString& aReportID)
{
    bool ok = false;
    const qlonglong value = aReportID.trimmed().toLongLong(&ok);
    return ok && value >= 0 && value < 1000000;
}

TPrintGenerator::TPrintGenerator(TdmPELXPrint* aCatalogue, const QString& aCustomFolder)
    : FCatalogue(aCatalogue), FCustomFolder(aCustomFolder)
{
    if (!FCustomFolder.isEmpty() && !FCustomFolder.endsWith(u'/') && !FCustomFolder.endsWith(u'\\'))
        FCustomFolder += u'/';
}

QString TPrintGenerator::GetCustomFileName(const QString& aReportID) const
{
    if (!IsCatalogueReportID(aReportID))
        return aReportID;
    if (!FCatalogue)
        return QString();
    const std::unique_ptr<TPELXReportIcon> cover = FCatalogue->GetCoverPageProp(aReportID);
    return cover ? cover->ReportFileName() : QString();
}

QByteArray TPrintGenerator::LoadReportToStream(TPELXReportSource aSource, const QString& aReportID,
                                               TDateTime& aRevisedDate) const
{
    aRevisedDate = -1;
    if (aSource == trsDBReport)
    {
        if (!FCatalogue)
            throw EPrintGenerateError(
                QStringLiteral("The report %1 cannot be loaded: no reports database.").arg(aReportID));
        bool ok = false;
        const int id = aReportID.toInt(&ok);
        if (!ok)
            throw EPrintGenerateError(QStringLiteral("The report id \"%1\" is not a number.").arg(aReportID));
        try
        {
            return FCatalogue->LoadDBReport(id, aRevisedDate);
        }
        catch (const Exception& e)
        {
            throw EPrintGenerateError(QStringLiteral("The report %1 cannot be loaded: %2").arg(aReportID, e.Message()));
        }
    }
    if (aSource == trsFileReport)
    {
        const QString path = FCustomFolder + GetCustomFileName(aReportID);
        QFile file(path);
        if (GetCustomFileName(aReportID).isEmpty() || !file.open(QIODevice::ReadOnly))
            throw EPrintGenerateError(
                QStringLiteral("The report template \"%1\" cannot be opened: %2").arg(path, file.errorString()));
        const QFileInfo dated(FCustomFolder + aReportID);
        if (dated.exists())
            aRevisedDate = QDateTimeToDateTime(dated.lastModified());
        return file.readAll();
    }
    throw EPrintGenerateError(QStringLiteral("Report type not supported"));
}

void TPrintGenerator::LoadTemplate(const TPrintItem& aItem, const QByteArray& aJson, TppChildReport& aChild) const
{
    try
    {
        LoadReportTemplate(aJson, aChild, aItem.ReportID);
    }
    catch (const Exception& e)
    {
        const QString what = aItem.Source == trsFileReport
                                 ? QStringLiteral("\"%1\"").arg(FCustomFolder + GetCustomFileName(aItem.ReportID))
                                 : aItem.ReportID;
        throw EPrintGenerateError(QStringLiteral("The report template %1 cannot be read: %2").arg(what, e.Message()));
    }
}

void TPrintGenerator::ApplyPageStyle(TppCustomReport& aReport, double aPrintableHeight) const
{
    if (PageStyle.isNull())
        return;
    // What would hide the background lets it show through.
    aReport.ForEachComponent([this](TppComponent& aComponent) {
        if (dynamic_cast<TppCustomMemo*>(&aComponent) ||
            (AllowTransparentImages && dynamic_cast<TppCustomImage*>(&aComponent)))
            aComponent.SetTransparent(true);
        else if (dynamic_cast<TppCustomText*>(&aComponent) && aComponent.Font().Size < 13 &&
                 aComponent.Color() == QColor(Qt::white))
            aComponent.SetTransparent(true);
    });
    if (aReport.Band(btPageStyle))
        return;
    TppBand* band = aReport.AddBand(btPageStyle);
    band->SetHeight(aPrintableHeight);
    const TppPrinterSetup& setup = aReport.PrinterSetup();
    auto* image = band->Add<TppImage>(QStringLiteral("imgPageStyle"));
    image->SetPicture(PageStyle);
    // At the picture's own size, centred on the paper (the page-style band
    // starts at the paper's top left).
    const double width = aReport.FromUnits(PageStyle.width(), utScreenPixels);
    const double height = aReport.FromUnits(PageStyle.height(), utScreenPixels);
    image->SetStretchPicture(false);
    image->SetBounds((setup.PageWidth() - width) / 2, (setup.PageHeight() - height) / 2, width, height);
}

void TPrintGenerator::ApplyPageSetup(const TPrintItem& aItem, TppChildReport& aChild, bool aStandalone,
                                     bool aClearParent) const
{
    TppPrinterSetup& setup = aChild.PrinterSetup();
    if (aItem.Orientation == 0 || aItem.Orientation == 1)
        setup.Orientation = aItem.Orientation == 1 ? poLandscape : poPortrait;
    // The report's own paper and orientation; its margins stay.
    if (!aItem.PrinterSettings.isEmpty())
        LoadPrinterSettings(setup, aItem.PrinterSettings);
    if (aStandalone && aItem.ClearParentMargins)
    {
        setup.MarginLeft = 0;
        setup.MarginTop = 0;
        setup.MarginRight = 0;
        setup.MarginBottom = 0;
    }
    else if (aClearParent && !aItem.ClearParentMargins)
    {
        setup.MarginLeft += aChild.FromUnits(MainMargins[0], utInches);
        setup.MarginTop += aChild.FromUnits(MainMargins[1], utInches);
        setup.MarginRight += aChild.FromUnits(MainMargins[2], utInches);
        setup.MarginBottom += aChild.FromUnits(MainMargins[3], utInches);
    }
}

bool TPrintGenerator::PrintableSize(const std::vector<TPrintItem>& aItems, const QString& aReportID, double& aHeight,
                                    double& aWidth) const
{
    aHeight = -1;
    aWidth = -1;
    const auto item =
        std::find_if(aItems.begin(), aItems.end(), [&](const TPrintItem& a) { return a.ReportID == aReportID; });
    if (item == aItems.end())
        return false;
    const bool clearParent =
        std::any_of(aItems.begin(), aItems.end(), [](const TPrintItem& a) { return a.ClearParentMargins; });
    TDateTime revised = 0;
    TppSubReport sub;
    TppChildReport& child = sub.ChildReport();
    LoadTemplate(*item, LoadReportToStream(item->Source, item->ReportID, revised), child);
    ApplyPageSetup(*item, child, false, clearParent);
    aHeight = child.PrintableHeight();
    aWidth = child.PrintableWidth();
    return true;
}

bool TPrintGenerator::Generate(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument)
{
    return GenerateItems(aItems, aDocument, false);
}

bool TPrintGenerator::GenerateStandalone(const TPrintItem& aItem, TReportDocument& aDocument)
{
    return GenerateItems({aItem}, aDocument, true);
}

bool TPrintGenerator::GenerateItems(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument, bool aStandalone)
{
    aDocument.Clear();
    FPageItems.clear();
    if (aItems.empty())
        return true;
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetHeight(0);
    TppPrinterSetup& mainSetup = report.PrinterSetup();
    mainSetup.MarginLeft = MainMargins[0];
    mainSetup.MarginTop = MainMargins[1];
    mainSetup.MarginRight = MainMargins[2];
    mainSetup.MarginBottom = MainMargins[3];
    // Reports printed to the paper's edges: the main margins go to 0 and
    // move into the other reports.
    const bool clearParent = !aStandalone && std::any_of(aItems.begin(), aItems.end(),
                                                         [](const TPrintItem& a) { return a.ClearParentMargins; });
    if (clearParent)
    {
        mainSetup.MarginLeft = 0;
        mainSetup.MarginTop = 0;
        mainSetup.MarginRight = 0;
        mainSetup.MarginBottom = 0;
    }
    if (OnStatus)
        OnStatus(QStringLiteral("Loading Reports"));
    int index = 0;
    for (const TPrintItem& item : aItems)
    {
        TDateTime revised = 0;
        const QByteArray json = LoadReportToStream(item.Source, item.ReportID, revised);
        // The section goes on the main detail band, or into the parent's
        // section: one per parent, from the catalogue's template of the
        // parent, its detail band holding the children's sections.
        TppBand* target = detail;
        if (!aStandalone && !item.ParentReportID.isEmpty())
        {
            const QString name = QStringLiteral("ppParentBand_") + item.ParentReportID;
            TppSubReport* parent = nullptr;
            for (int i = 0; i < detail->ObjectCount() && !parent; ++i)
                if (detail->Object(i)->UserName() == name)
                    parent = dynamic_cast<TppSubReport*>(detail->Object(i));
            if (!parent)
            {
                TDateTime parentRevised = 0;
                const QByteArray parentJson = LoadReportToStream(trsDBReport, item.ParentReportID, parentRevised);
                parent = detail->Add<TppSubReport>(name);
                parent->SetPrintBehavior(pbSection);
                parent->SetResetPageNo(false);
                TPrintItem parentItem;
                parentItem.ReportID = item.ParentReportID;
                TppChildReport& parentReport = parent->ChildReport();
                LoadTemplate(parentItem, parentJson, parentReport);
                const bool hasTitle = parentReport.Band(btTitle) != nullptr;
                TppBand* parentDetail = parentReport.AddBand(btDetail);
                parentDetail->SetPrintHeight(phDynamic);
                // A section whose body holds nothing but the children's
                // sections opens no page of its own: with a title, an
                // empty line on the detail band opens the parent's page
                // for the title ahead of the children.
                if (hasTitle)
                {
                    auto* opener = parentDetail->Add<TppLabel>(QStringLiteral("lblParentPage"));
                    opener->SetHeight(parentReport.FromUnits(1, utPoints));
                }
            }
            target = parent->ChildReport().DetailBand();
        }
        TppSubReport* sub = target->Add<TppSubReport>(SectionNamePrefix + QString::number(++index));
        sub->SetPrintBehavior(pbSection);
        sub->SetResetPageNo(false);
        sub->SetText(item.Caption);
        TppChildReport& child = sub->ChildReport();
        LoadTemplate(item, json, child);
        // A section opens its page with its first band of the body: a
        // template of a title alone (the cover pages) gets an empty detail
        // band so that its title prints.
        if (!child.DetailBand())
            child.AddBand(btDetail)->SetHeight(0);
        ApplyPageSetup(item, child, aStandalone, clearParent);
        ApplyPageStyle(child,
                       child.FromUnits(report.ToUnits(report.PrintableHeight(), utMMThousandths), utMMThousandths));
    }
    if (OnStatus)
        OnStatus(QStringLiteral("Preparing Data"));
    TppReportGenerator generator(report, aItems.size() == 1 ? aItems.front().ReportID : QStringLiteral("Report"));
    generator.SetPipelines(Pipelines);
    TReportScriptHost host(QStringLiteral("Report"), GetReportFunctions());
    generator.SetEventHost(&host);
    generator.OnCancel = OnCancel;
    generator.OnGetReportGraphics = OnGetReportGraphics;
    int pages = 0;
    generator.OnPageLaidOut = [&](int aPage) {
        pages = aPage + 1;
        if (OnStatus)
            OnStatus(QStringLiteral("Pass 1 of 2: Page %1...Calculating").arg(pages));
    };
    try
    {
        generator.LayOut();
        if (generator.Cancelled())
            return false;
        if (OnStatus)
            OnStatus(QStringLiteral("Pass 2 of 2: %1 pages...Complete").arg(generator.Pages().size()));
        generator.WriteDocument(aDocument);
        FPageItems = SectionPageItems(generator, aItems.size());
    }
    catch (const EReportError& e)
    {
        aDocument.Clear();
        throw EPrintGenerateError(e.Message());
    }
    return true;
}
