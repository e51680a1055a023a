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

#include <QFile>
#include <QFileInfo>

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

bool TPrintGenerator::Generate(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument)
{
    aDocument.Clear();
    if (aItems.empty())
        return true;
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetHeight(0);
    if (OnStatus)
        OnStatus(QStringLiteral("Loading Reports"));
    int index = 0;
    for (const TPrintItem& item : aItems)
    {
        TDateTime revised = 0;
        const QByteArray json = LoadReportToStream(item.Source, item.ReportID, revised);
        TppSubReport* sub = detail->Add<TppSubReport>(QStringLiteral("subReport%1").arg(++index));
        sub->SetPrintBehavior(pbSection);
        sub->SetResetPageNo(false);
        sub->SetText(item.Caption);
        TppChildReport& child = sub->ChildReport();
        try
        {
            LoadReportTemplate(json, child, item.ReportID);
        }
        catch (const Exception& e)
        {
            const QString what = item.Source == trsFileReport
                                     ? QStringLiteral("\"%1\"").arg(FCustomFolder + GetCustomFileName(item.ReportID))
                                     : item.ReportID;
            throw EPrintGenerateError(
                QStringLiteral("The report template %1 cannot be read: %2").arg(what, e.Message()));
        }
        // A section opens its page with its first band of the body: a
        // template of a title alone (the cover pages) gets an empty detail
        // band so that its title prints.
        if (!child.DetailBand())
            child.AddBand(btDetail)->SetHeight(0);
        if (item.Orientation == 0 || item.Orientation == 1)
            child.PrinterSetup().Orientation = item.Orientation == 1 ? poLandscape : poPortrait;
        // The report's own paper and orientation; its margins stay.
        if (!item.PrinterSettings.isEmpty())
            LoadPrinterSettings(child.PrinterSetup(), item.PrinterSettings);
        if (!AgentInfo.isEmpty())
        {
            // An invisible line that tells who printed the pages and when.
            TppBand* band = nullptr;
            for (TppBandType type : {btHeader, btTitle, btFooter, btPageStyle, btDetail})
                if ((band = child.Band(type)) != nullptr)
                    break;
            if (band)
            {
                auto* label = band->Add<TppLabel>(QStringLiteral("lblInvisibleAgentInfo"));
                label->SetCaption(AgentInfo);
                label->SetLeft(0);
                label->SetTop(0);
                TppFont font = label->Font();
                font.Size = 1;
                font.Color = QColor(Qt::white);
                label->SetFont(font);
            }
        }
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
    }
    catch (const EReportError& e)
    {
        aDocument.Clear();
        throw EPrintGenerateError(e.Message());
    }
    return true;
}
