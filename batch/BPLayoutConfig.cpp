/*
 * Turns the saved batch choices into members and back by means of one field table, which loading
 * and saving both walk after the base class has done its part. Two lists do not fit a single key,
 * so their rows carry their own read and write functions, storing a count followed by numbered
 * keys. Lists of lists go through the text form of TBPGroups, which ParseGroup reads and Text
 * writes.
 */
#include "batch/BPLayoutConfig.h"

#include "batch/SetupBP.h"
#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

using namespace Qt::Literals::StringLiterals;

// ------------------------------------------------------------------- TBPGroups

TIntegerList* TBPGroups::AddGroup(const std::vector<int>& aArray)
{
    auto* group = new TIntegerList(false);
    // Comes before the ids go in, so that a group given as 12,12 keeps both entries.
    group->SetAllowDuplicates(true);
    for (int id : aArray)
        group->Add(id);
    Add(group);
    return group;
}

// Scans once, collecting characters in part until a separator ends it. For "12, 15" the comma
// stores 12, the blank finds nothing collected and adds nothing, and 15 is stored after the loop.
// Runs of separators therefore yield no empty parts, and empty text yields an empty group.
std::vector<int> TBPGroups::ParseGroup(const QString& aText)
{
    // The parts of comma text: commas and blanks separate, a double-quoted
    // part may hold either ("" stands for one quote).
    QStringList parts;
    QString part;
    bool quoted = false;
    bool hasPart = false;
    for (int i = 0; i < aText.size(); ++i)
    {
        const QChar c = aText[i];
        if (quoted)
        {
            // The doubled quote has to be tested before the closing one, or its first half would
            // end the quoted part.
            if (c == u'"' && i + 1 < aText.size() && aText[i + 1] == u'"')
            {
                part += c;
                ++i;
            }
            else if (c == u'"')
                quoted = false;
            else
                part += c;
        }
        else if (c == u'"')
        {
            quoted = true;
            // Makes an empty quoted part count as a part, which then fails the integer conversion
            // instead of vanishing.
            hasPart = true;
        }
        else if (c == u',' || c <= u' ')
        {
            if (hasPart || !part.isEmpty())
                parts << part;
            part.clear();
            hasPart = false;
        }
        else
        {
            part += c;
            hasPart = true;
        }
    }
    // The last part has no separator behind it. An unclosed quote also ends here, with what was
    // collected so far.
    if (hasPart || !part.isEmpty())
        parts << part;
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(parts.size()));
    // A failing conversion leaves by exception before anything is returned, so the caller gets the
    // whole group or nothing.
    for (const QString& p : parts)
        ids.push_back(StrToInt(p));
    return ids;
}

QString TBPGroups::Text(int aIndex) const
{
    QStringList ids;
    for (int id : *Items(aIndex))
        ids << QString::number(id);
    return ids.join(u',');
}

// ------------------------------------------------------------- TBPLayoutConfig

namespace {

// These names are part of the stored format: after a rename, values saved under the old name are
// no longer found.
const QString SectionPaycheck = u"BatchPaycheck"_s;
const QString SectionProcessing = u"BatchProcessing"_s;
const QString SectionGap = u"BatchGap"_s;
const QString SectionPrinting = u"Batch Paycheck Printing"_s;

}   // namespace

TBPLayoutConfig::TBPLayoutConfig(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TBPLayoutConfig::~TBPLayoutConfig() = default;

// The table is built anew on each call and its custom rows capture this, so it must not outlive
// the object. Defaults repeat the member initialisers in the header and have to change together
// with them. ReportLayoutID occurs twice and is told apart by its section alone.
TConfigFields TBPLayoutConfig::Fields()
{
    const QString& s = SectionPaycheck;
    return {
        {s, u"ClientListType"_s, FClientListType, biltAll, biltClient},
        {s, u"EmployerID"_s, FEmployerID, 0},
        {s, u"GroupID"_s, FGroupID, 0},
        {s, u"ClientID"_s, FClientID, 0},
        TConfigField::Custom(
            s, u"GroupIDCount"_s,
            [this, s](const TCustomIniFile& aINIFile) {
                // Cleared first, so that loading again replaces the ids instead of appending to
                // them.
                FGroupIDs.Clear();
                const int count = aINIFile.ReadInteger(s, u"GroupIDCount"_s, 0);
                for (int i = 0; i < count; ++i)
                    FGroupIDs.Add(aINIFile.ReadInteger(s, u"GroupID"_s + QString::number(i), 0));
            },
            [this, s](TCustomIniFile& aINIFile) {
                // The count bounds the next read: with a count of 2, a GroupID2 key remaining from
                // a longer list is ignored.
                aINIFile.WriteInteger(s, u"GroupIDCount"_s, FGroupIDs.Count());
                for (int i = 0; i < FGroupIDs.Count(); ++i)
                    aINIFile.WriteInteger(s, u"GroupID"_s + QString::number(i), FGroupIDs[i]);
            }),
        TConfigField::Custom(
            s, u"GroupListCount"_s,
            [this, s](const TCustomIniFile& aINIFile) {
                FGroupLists.Clear();
                const int count = aINIFile.ReadInteger(s, u"GroupListCount"_s, 0);
                for (int i = 0; i < count; ++i)
                {
                    const QString key = u"GroupList"_s + QString::number(i);
                    const QString text = aINIFile.ReadString(s, key, QString());
                    // An entry that is no list of ids is left out: the
                    // agent's settings load at login, and one garbled key
                    // must not stop the settings after it from loading.
                    try
                    {
                        // Parsing finishes before AddGroup runs, so a bad entry leaves no
                        // half-filled group. Later entries move up: if entry 1 of 0 to 2 fails,
                        // the former entry 2 gets index 1.
                        FGroupLists.AddGroup(TBPGroups::ParseGroup(text));
                    }
                    catch (const EConvertError& e)
                    {
                        if (TracingOn)
                            TTrace::Instance().SendError(u"%1 %2 left out: %3"_s.arg(s, key, e.Message()));
                    }
                }
            },
            [this, s](TCustomIniFile& aINIFile) {
                aINIFile.WriteInteger(s, u"GroupListCount"_s, FGroupLists.Count());
                for (int i = 0; i < FGroupLists.Count(); ++i)
                    aINIFile.WriteString(s, u"GroupList"_s + QString::number(i), FGroupLists.Text(i));
            }),
        {s, u"IncludeSpouse"_s, FIncludeSpouse, false},
        {s, u"RemoveNoIncomeChecks"_s, FRemoveNoIncomeChecks, true},
        {s, u"ExcludeClientWithSpouse"_s, FExcludeClientWithSpouse, false},
        {s, u"ExcludeClientWithAccount"_s, FExcludeClientWithAccount, false},
        {s, u"ExcludeClientWithGapReport"_s, FExcludeClientWithGapReport, false},
        {s, u"ExcludeClientWithGapReportMonths"_s, FExcludeClientWithGapReportMonths, 6},
        {SectionProcessing, u"SortOrder"_s, FSortOrder, bpsoNone, bpsoID},
        {s, u"ReportLayoutID"_s, FBatchPayReportLayoutID, 0},
        {SectionGap, u"ReportLayoutID"_s, FBatchGapReportLayoutID, 0},
        {s, u"ReportOutputConfig"_s, FClientsPerFileMethod, bprocManyPerFile, bprocOnePerFile},
        {s, u"ClientsPerFile"_s, FMaxClientsPerFile, 100},
        {SectionPrinting, u"AlwaysUseFileStream"_s, FAlwaysUseFileStream, false},
        {SectionPrinting, u"MemoryStreamReportMaxThreshold"_s, FMemoryStreamReportMaxThreshold, 100},
    };
}

void TBPLayoutConfig::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
    Fields().Load(aINIFile);
}

void TBPLayoutConfig::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}

std::vector<TSettingsRegistration> BatchSettingsRegistrations()
{
    return {
        {u"BP_PRINTING"_s, ConfigClassOf<TBPPrintingConfig>()},
        {u"BP_LAYOUT"_s, ConfigClassOf<TBPLayoutConfig>()},
    };
}
