#include "database/PELXPrintClass.h"

#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------------------
// Report variables

TPELXReportVariable* TPELXReportVariables::Add(const QString& aName)
{
    auto* v = new TPELXReportVariable(aName);
    TObjectList<TPELXReportVariable>::Add(v);
    return v;
}

TPELXReportVariable* TPELXReportVariables::FindByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TPELXReportVariable* TPELXReportVariables::GetByName(const QString& aName)
{
    TPELXReportVariable* v = FindByName(aName);
    return v ? v : Add(aName);
}

TPELXReportVariables& GetReportVariables()
{
    static TPELXReportVariables variables;
    return variables;
}

// ---------------------------------------------------------------------------
// TCalculatorReport

namespace {

// The caption without its first braced part (the braces hold text for the
// catalogue's own use), trimmed at both ends.
QString CaptionWithoutBraces(const QString& aCaption)
{
    const qsizetype open = aCaption.indexOf(u'{');
    if (open < 0)
        return aCaption;
    const qsizetype close = aCaption.indexOf(u'}', open + 1);
    if (close < 0)
        return aCaption;
    return Trim(aCaption.left(open) + aCaption.mid(close + 1));
}

}   // namespace

void TCalculatorReport::Assign(const TCalculatorReport& aReport)
{
    if (&aReport != this)
        *this = aReport;
}

void TCalculatorReport::SetValues(const QString& aReportID, const QString& aProperties, const QString& aCaption,
                                  const QString& aParams, TDateTime aRevisedDate, bool aRequired, bool aPrintStandalone,
                                  const QString& aRadioGroup, TPELXReportSource aReportSource, bool aVisible,
                                  bool aClearParentMargins, bool aIsParentReport, const QString& aParentReportID,
                                  bool aFixedOrientation, TPrinterOrientation aOrientation, bool aAllowTOC)
{
    FReportID = aReportID;
    FProperties = aProperties;
    if (!aCaption.isEmpty())
        FCaption = CaptionWithoutBraces(aCaption);
    FParams = aParams;
    FRevisedDate = aRevisedDate;
    FRequired = aRequired;
    FPrintStandalone = aPrintStandalone;
    FRadioGroup = aRadioGroup;
    FReportSource = aReportSource;
    FVisible = aVisible;
    FClearParentMargins = aClearParentMargins;
    FIsParentReport = aIsParentReport;
    FParentReportID = aParentReportID;
    FFixedOrientation = aFixedOrientation;
    FOrientation = aOrientation;
    FAllowTOC = aAllowTOC;
}

// ---------------------------------------------------------------------------
// TReportPrinterSettingsList

namespace {

const QString PrinterDefaultValue = u"Default"_s;
// Earlier versions kept the cover page's printer here; it is not a report.
const QString PrinterCoverValue = u"Cover"_s;

}   // namespace

TReportPrinterSettings* TReportPrinterSettingsList::Add(const QString& aReportID, bool aActive,
                                                        const QString& aPrinterSettings)
{
    TReportPrinterSettings* entry = ByID(aReportID);
    if (!entry)
    {
        entry = new TReportPrinterSettings(aReportID);
        TObjectList<TReportPrinterSettings>::Add(entry);
    }
    entry->SetActive(aActive);
    entry->SetPrinterSettings1(aPrinterSettings);
    return entry;
}

int TReportPrinterSettingsList::IndexByID(const QString& aReportID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ReportID().compare(aReportID, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TReportPrinterSettings* TReportPrinterSettingsList::ByID(const QString& aReportID) const
{
    const int i = IndexByID(aReportID);
    return i >= 0 ? Items(i) : nullptr;
}

void TReportPrinterSettingsList::LoadSettings(bool aDefault, bool aList)
{
    FDefaultPrinterName.clear();
    FDefaultPrinterSettings.clear();
    Clear();
    if (!aDefault && !aList)
        return;
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(QLatin1String(PrinterRegistryKey)))
        return;
    QStringList names;
    reg.GetValueNames(names);
    for (const QString& name : names)
    {
        QString text = reg.ReadStringDef(name, QString());
        if (text.isEmpty())
            continue;
        bool active = true;
        if (text.indexOf(u',') == 1)
        {
            const QChar c = text[0];
            const int number = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
            active = number > 0;
            if (number >= 0)
                text = DecodeINIValue(text.mid(2));
        }
        if (name.compare(PrinterDefaultValue, Qt::CaseInsensitive) == 0)
        {
            if (!aDefault)
                continue;
            // The whole value: the name and the settings as the print window
            // gave them.
            const QString whole = reg.ReadStringDef(name, QString());
            const qsizetype comma = whole.indexOf(u',');
            if (comma < 0)
            {
                FDefaultPrinterName.clear();
                FDefaultPrinterSettings.clear();
            }
            else
            {
                FDefaultPrinterName = DecodeINIValue(whole.left(comma));
                FDefaultPrinterSettings = whole.mid(comma + 1);
            }
        }
        else if (aList && name.compare(PrinterCoverValue, Qt::CaseInsensitive) != 0)
            Add(name, active, text);
    }
}

void TReportPrinterSettingsList::SaveSettings(bool aDefault, bool aList) const
{
    TRegistry reg(KEY_ALL_ACCESS);
    if (!reg.OpenKey(QLatin1String(PrinterRegistryKey), aDefault || aList))
        return;
    // The values go to the file once, at the end.
    TRegistryUpdate update;
    QStringList names;
    reg.GetValueNames(names);
    for (const QString& name : names)
        reg.DeleteValue(name);
    auto write = [&reg](const QString& aName, const QString& aValue) {
        try
        {
            reg.WriteString(aName, aValue);
        }
        catch (const ERegistryException& e)
        {
            // A report id the registry cannot hold as a value name: that
            // report's printer is not remembered.
            if (TracingOn)
                TTrace::Instance().SendError(u"Printer settings of \"%1\" not saved: %2"_s.arg(aName, e.Message()));
        }
    };
    if (aDefault && !FDefaultPrinterName.isEmpty())
        write(PrinterDefaultValue, EncodeINIValue(FDefaultPrinterName) + u',' + FDefaultPrinterSettings);
    if (aList)
        for (const TReportPrinterSettings* entry : *this)
            write(entry->ReportID(),
                  u"%1,%2"_s.arg(entry->Active() ? 1 : 0).arg(EncodeINIValue(entry->PrinterSettings1())));
    try
    {
        update.Finish();
    }
    catch (const ERegistryException& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(u"Printer settings not saved: %1"_s.arg(e.Message()));
    }
}

// ---------------------------------------------------------------------------
// TPELXReportFont

TPELXReportFont::TPELXReportFont(const QString& aSection, const TPELXReportFontInfo& aFontInfo)
    : FSection(aSection), FFontInfo(aFontInfo)
{}

void TPELXReportFont::LoadFromINIFile(const TCustomIniFile& aIF)
{
    const QString& p = FFontInfo.Indent;
    FName = aIF.ReadString(FSection, p + u"_Name"_s, FFontInfo.Name);
    FSize = aIF.ReadInteger(FSection, p + u"_Size"_s, FFontInfo.Size);
    FColor = aIF.ReadInteger(FSection, p + u"_Color"_s, FFontInfo.Color);
    FBold = aIF.ReadBool(FSection, p + u"_Bold"_s, FFontInfo.Bold);
}

void TPELXReportFont::SaveToINIFile(TCustomIniFile& aIF) const
{
    const QString& p = FFontInfo.Indent;
    // A key left from an earlier value would outlive a return to the default.
    auto keep = [&](const QString& aKey, bool aDiffers, auto aWrite) {
        if (aDiffers)
            aWrite(aKey);
        else if (aIF.ValueExists(FSection, aKey))
            aIF.DeleteKey(FSection, aKey);
    };
    keep(p + u"_Name"_s, FName != FFontInfo.Name, [&](const QString& k) { aIF.WriteString(FSection, k, FName); });
    keep(p + u"_Size"_s, FSize != FFontInfo.Size, [&](const QString& k) { aIF.WriteInteger(FSection, k, FSize); });
    keep(p + u"_Color"_s, FColor != FFontInfo.Color, [&](const QString& k) { aIF.WriteInteger(FSection, k, FColor); });
    keep(p + u"_Bold"_s, FBold != FFontInfo.Bold, [&](const QString& k) { aIF.WriteBool(FSection, k, FBold); });
}

// ---------------------------------------------------------------------------
// Report icons

TPELXReportIcon::TPELXReportIcon(const QString& aReportID, TPELXReportIconSource aSource,
                                 TPrinterOrientation aOrientation)
    : FReportID(aReportID), FIconSource(aSource), FOrientation(aOrientation)
{}

void TPELXReportIcon::LoadIcon(QIODevice* aStream)
{
    FIconStream.clear();
    if (!aStream)
        return;
    if (!aStream->isOpen())
        aStream->open(QIODevice::ReadOnly);
    if (!aStream->isSequential())
        aStream->seek(0);
    FIconStream = aStream->readAll();
}

int TPELXReportIcons::Add(TPELXReportIcon* aItem)
{
    TObjectList<TPELXReportIcon>::Add(aItem);
    Sort([](const TPELXReportIcon& a, const TPELXReportIcon& b) {
        return a.ReportID().compare(b.ReportID(), Qt::CaseSensitive) < 0;
    });
    return IndexOf(aItem);
}

TPELXReportIcon* TPELXReportIcons::AddOrUpdate(const QString& aID, QIODevice* aStream, TPrinterOrientation aOrientation,
                                               TPELXReportIconSource aSource)
{
    TPELXReportIcon* icon = GetByID(aID);
    if (!icon)
    {
        icon = new TPELXReportIcon(aID, aSource, aOrientation);
        Add(icon);
    }
    icon->LoadIcon(aStream);
    return icon;
}

TPELXReportIcon* TPELXReportIcons::Add(const QString& aID, QIODevice* aStream, TPrinterOrientation aOrientation)
{
    return AddOrUpdate(aID, aStream, aOrientation, trisDB);
}

TPELXReportIcon* TPELXReportIcons::Add2(const QString& aID, const QString& aReportFileName,
                                        const QString& aIconFileName, QIODevice* aStream,
                                        TPrinterOrientation aOrientation)
{
    TPELXReportIcon* icon = AddOrUpdate(aID, aStream, aOrientation, trisFile);
    icon->SetReportFileName(aReportFileName);
    icon->SetIconFileName(aIconFileName);
    return icon;
}

int TPELXReportIcons::IndexByID(const QString& aID) const
{
    // The list is sorted by id: a binary search.
    int low = 0;
    int high = Count() - 1;
    while (low <= high)
    {
        const int mid = (low + high) / 2;
        const int c = Items(mid)->ReportID().compare(aID, Qt::CaseSensitive);
        if (c == 0)
            return mid;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

TPELXReportIcon* TPELXReportIcons::GetByID(const QString& aID) const
{
    const int i = IndexByID(aID);
    return i >= 0 ? Items(i) : nullptr;
}

// ---------------------------------------------------------------------------
// Prompt lines

TPELXReportPrompt::TPELXReportPrompt(bool aBelongsToSection, const QString& aHeader, const QString& aPrompt,
                                     const QString& aValue, bool aIsHeader, bool aIsNotation)
    : FBelongsToSection(aBelongsToSection), FHeader(aHeader), FPrompt(aBelongsToSection ? QString() : aPrompt),
      FIndentedPrompt(aBelongsToSection ? aPrompt : QString()), FValue(aValue), FIsHeader(aIsHeader),
      FIsNotation(aIsNotation)
{}

int TPELXReportPromptList::Add(TPELXReportPrompt* aItem)
{
    return TObjectList<TPELXReportPrompt>::Add(aItem);
}

TPELXReportPrompt* TPELXReportPromptList::Add(bool aBelongsToSection, const QString& aPrompt, const QString& aValue)
{
    auto* line = new TPELXReportPrompt(aBelongsToSection, QString(), aPrompt, aValue, false);
    Add(line);
    return line;
}

TPELXReportPrompt* TPELXReportPromptList::Add(int aID, bool aBelongsToSection, const QString& aPrompt,
                                              const QString& aValue)
{
    TPELXReportPrompt* line = Add(aBelongsToSection, aPrompt, aValue);
    line->SetID(aID);
    return line;
}

TPELXReportPrompt* TPELXReportPromptList::Add(const QString& aHeader)
{
    auto* line = new TPELXReportPrompt(false, aHeader, QString(), QString(), true);
    Add(line);
    return line;
}

TPELXReportPrompt* TPELXReportPromptList::Add(int aHeaderID, const QString& aHeader)
{
    TPELXReportPrompt* line = Add(aHeader);
    line->SetID(aHeaderID);
    return line;
}

TPELXReportPrompt* TPELXReportPromptList::AddNotation(bool aBelongsToSection, const QString& aNotation)
{
    auto* line = new TPELXReportPrompt(aBelongsToSection, aNotation, QString(), QString(), false, true);
    Add(line);
    return line;
}

int TPELXReportPromptList::TwoClmRowCount() const
{
    const int count = Count();
    if (count < 6)
        return count;
    int index = (count + 1) / 2;
    // A section's data lines stay in the column of their header.
    while (index < count && Items(index)->BelongsToSection())
        ++index;
    return index > count - 2 ? count : index;
}

// ---------------------------------------------------------------------------

QString GetPDFFileFilter()
{
    const QString description = u"PDF File"_s;
    const QString extension = u"pdf"_s;
    return u"%1 (*.%2)|*.%3|"_s.arg(description, extension, extension);
}
