/*
 * Supplies the settings of a client import: the display names of their choices, small rules over
 * them, their conversion to and from ini text, and their storage in the ImportSettingsInfo table.
 * Saving goes from TSMImportSettings through SaveSettingsToIni and SettingsToText to text, which
 * SaveSettingsToDB inserts or updates by name; loading runs the other way through
 * LoadImportSetting and SettingsFromText. Both directions share the section and key names, and
 * some enum values are stored as entries of the name lists, so these strings are part of the saved
 * format. LoadSettingsFromIni rebuilds the derived field lists last, once columns, defaults and
 * unmerged fields are in place.
 */
#include "clients/ImportSettings.h"

#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBTransaction.h"

#include <algorithm>

namespace {

// Turns a stored number into an enum value, falling back to the default when it lies outside aLow
// to aHigh, both ends included. The bounds are passed by hand, so an enum that gains a value needs
// its upper bound raised at the call, or the new value loads as the default.
template <class E>
E ImportOrdinalOr(int aValue, int aLow, int aHigh, E aDefault)
{
    // With the range 0 to 2, a stored 2 is cast to the enum, while 3 or -1 gives aDefault.
    return aValue < aLow || aValue > aHigh ? aDefault : E(aValue);
}

// Only the first character of the text counts; the empty check is needed because at(0) requires a
// non-empty string.
QChar ImportFirstCharOr(const QString& aText, QChar aDefault)
{
    return aText.isEmpty() ? aDefault : aText.at(0);
}

// Section names of the saved ini text. Renaming one makes settings stored earlier read as defaults
// for that whole section.
const QString SDataFormat = QStringLiteral("Data Format");
const QString SFileName = QStringLiteral("File Name");
const QString STextFile = QStringLiteral("Text File Settings");
const QString SDataFormats = QStringLiteral("Data Formats");
const QString SEmployer = QStringLiteral("Employer");
const QString SColumns = QStringLiteral("Column Settings");
const QString SAssociations = QStringLiteral("Column Associations");
const QString SConversion = QStringLiteral("DataConversion");
const QString SDefaults = QStringLiteral("Default Values");
const QString SAutoInc = QStringLiteral("AutoIncContrib");
const QString SGroup = QStringLiteral("Named Group");
const QString SAction = QStringLiteral("Import Action");
const QString SMerge = QStringLiteral("MergeAction");
const QString SUnmerged = QStringLiteral("UnmergedFields");
const QString SFinished = QStringLiteral("Import Finished");

// The delimiter flags of the text file section, in the order of their
// characters.
struct TImportDelimiterKey
{
    // The ini key of the delimiter's own yes/no flag.
    const char* Key;
    char Char;
};
// Saving and loading both walk this table, so a delimiter added here is written and read without
// further changes. On loading, a later entry wins over an earlier one when several flags are set.
constexpr TImportDelimiterKey ImportDelimiterKeys[] = {
    {"Tab Delimited", '\t'}, {"SemiColon Delimited", ';'}, {"Comma Delimited", ','}, {"Space Delimited", ' '}};

// Writes Count and then one numbered key per item, such as Item0 and Item1. Nothing is erased
// here, so keys left from a longer list would stay unless the caller clears the section first.
void WriteImportList(TMemIniFile& aIni, const QString& aSection, const QStringList& aItems, const QString& aPrefix)
{
    aIni.WriteInteger(aSection, QStringLiteral("Count"), int(aItems.size()));
    // Numbering starts at 0, and the loading loop counts the same way.
    for (int i = 0; i < aItems.size(); ++i)
        aIni.WriteString(aSection, aPrefix + QString::number(i), aItems[i]);
}

}   // namespace

// The position of a name is the TSMImportType value it stands for. The text itself is stored as
// the file format, so a reworded entry no longer matches settings saved before and they load as
// teNone.
const QStringList& SourceKindNames()
{
    static const QStringList n{QStringLiteral("Text (ASCII) file"), QStringLiteral("Excel Spreadsheet")};
    return n;
}
// Three entries, matching the range 0 to 2 that loading accepts for the record separator.
const QStringList& RecordSeparatorNames()
{
    static const QStringList n{QStringLiteral("CR-LF"), QStringLiteral("CR"), QStringLiteral("LF")};
    return n;
}
// Display texts only; the character that goes with a qualifier comes from TextQualifierChar.
const QStringList& TextQualifierNames()
{
    static const QStringList n{QStringLiteral("None"), QStringLiteral("'"), QStringLiteral("\"")};
    return n;
}
// After the leading UNDEFINED, the next four entries follow the order of ImportDelimiterKeys, so
// TAB is 1 here and 0 there.
const QStringList& FieldDelimiterNames()
{
    static const QStringList n{QStringLiteral("UNDEFINED"), QStringLiteral("TAB"),   QStringLiteral("SEMI"),
                               QStringLiteral("COMMA"),     QStringLiteral("SPACE"), QStringLiteral("OTHER")};
    return n;
}
// The character set is stored as a number from 0 to 2, so these texts can change without touching
// saved settings, but their order can't.
const QStringList& CharacterSetNames()
{
    static const QStringList n{QStringLiteral("ANSI Windows"), QStringLiteral("ANSI MS DOS"),
                               QStringLiteral("IBM mainframe")};
    return n;
}
// Four entries, for the stored values 0 to 3.
const QStringList& TrimNames()
{
    static const QStringList n{QStringLiteral("None"), QStringLiteral("Right Trim"), QStringLiteral("Left Trim"),
                               QStringLiteral("Both Sides")};
    return n;
}
// Indexed by TSMDateOrder and stored as text: saving writes the name at the enum's position and
// loading turns a matching position back into the enum. Both the order and the spelling must
// therefore stay in step with the enum.
const QStringList& DateOrderNames()
{
    static const QStringList n{QStringLiteral("MDY"), QStringLiteral("DMY"), QStringLiteral("YMD"),
                               QStringLiteral("YDM"), QStringLiteral("DYM"), QStringLiteral("MYD")};
    return n;
}
// The order follows TImportField::Tag less one: Tag 1 is Required at index 0 and Tag 3 is
// Information at index 2.
const QStringList& FieldCategoryNames()
{
    static const QStringList n{QStringLiteral("Required"), QStringLiteral("Calculation"),
                               QStringLiteral("Information")};
    return n;
}
// One sentence for each stored import action, 0 to 3.
const QStringList& ImportActionDescriptions()
{
    static const QStringList n{
        QStringLiteral("Add all data to the PELX client data file."),
        QStringLiteral("If the client exists, update the record, otherwise add as a new client."),
        QStringLiteral("If the client exists, update the record, otherwise do NOT add as a new client"),
        QStringLiteral("If the client exists, do not update record, otherwise add record.")};
    return n;
}
// One text for each stored match condition, 0 to 3, with the unassigned state first.
const QStringList& RecordExistsDescriptions()
{
    static const QStringList n{QStringLiteral("Unassigned"), QStringLiteral("Social Security numbers match."),
                               QStringLiteral("First Name and Last Name match."),
                               QStringLiteral("First Name, Last Name and Employer File match.")};
    return n;
}
// Three entries, for the account values 0 to 2 kept under AutoIncAct.
const QStringList& AutoIncActNames()
{
    static const QStringList n{QStringLiteral("Pre-Tax Account"), QStringLiteral("Roth Account"),
                               QStringLiteral("Both Accounts")};
    return n;
}
// Three entries, for the filing values 0 to 2 kept under FedW4Filing.
const QStringList& FedW4OptionNames()
{
    static const QStringList n{QStringLiteral("After 2019"), QStringLiteral("Before 2020"),
                               QStringLiteral("Per Record")};
    return n;
}
const QStringList& RecordActionNames()
{
    static const QStringList n{QStringLiteral("No action"), QStringLiteral("Added"), QStringLiteral("Updated")};
    return n;
}
// Three entries, for the ZipFormat values 0 to 2.
const QStringList& ZipFormatNames()
{
    static const QStringList n{QStringLiteral("5 Digits"), QStringLiteral("Zip + 4"), QStringLiteral("No Formatting")};
    return n;
}

// Gives the actual line-ending characters. Anything other than the single CR or LF choices yields
// the pair, which is also the fallback when a stored separator is out of range.
QString RecordSeparatorText(TSMRecordSeparator aSeparator)
{
    switch (aSeparator)
    {
    case smrsCR: return QStringLiteral("\r");
    case smrsLF: return QStringLiteral("\n");
    default: return QStringLiteral("\r\n");
    }
}

// Returns the null character when there is no qualifier, so a caller must test for it before
// comparing text with the result.
QChar TextQualifierChar(TSMTextQualifier aQualifier)
{
    switch (aQualifier)
    {
    case smtqSingleQuote: return QLatin1Char('\'');
    case smtqDoubleQuote: return QLatin1Char('"');
    default: return QChar(0);
    }
}

// The list owns the new item and the caller gets a plain pointer to it. Each item is a separate
// heap object, so the pointer survives growth of the list and MoveFieldName, but not the removal
// of the item.
TSMIFieldConfig* TSMIFieldConfigs::Add(const QString& aFieldName, const QString& aPELXField)
{
    auto item = std::make_unique<TSMIFieldConfig>();
    item->FieldName = aFieldName;
    item->PELXField = aPELXField;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

// Looks at the PELX side of the associations, ignoring case, whereas IndexOf by name looks at the
// source column's name.
bool TSMIFieldConfigs::HasPELXField1(const QString& aFieldName) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& i) {
        return i->PELXField.compare(aFieldName, Qt::CaseInsensitive) == 0;
    });
}

// Finds the first item with this source column name, ignoring case, or returns -1.
int TSMIFieldConfigs::IndexOf(const QString& aFieldName) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Compares addresses, not contents, so two items with equal names are still told apart. A pointer
// that isn't in the list, null included, gives -1.
int TSMIFieldConfigs::IndexOf(const TSMIFieldConfig* aItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == aItem)
            return i;
    return -1;
}

// Moves the association whose PELXField, not FieldName, matches aFieldName. The search runs from
// the end, so with duplicates the last one moves; without a match the list stays as it is.
void TSMIFieldConfigs::MoveFieldName(const QString& aFieldName, int aNewIdx)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[size_t(i)]->PELXField.compare(aFieldName, Qt::CaseInsensitive) == 0)
        {
            // Ownership is taken out first, which leaves a null slot that the erase removes at
            // once; the object itself is kept.
            auto item = std::move(FItems[size_t(i)]);
            FItems.erase(FItems.begin() + i);
            // The target counts positions in the list after removal, and clamping keeps the insert
            // within bounds. Moving A to 2 in A, B, C leaves B, C, clamps 2 to the range 0 to 2
            // and gives B, C, A; a target of 9 gives the same.
            const int at = std::clamp(aNewIdx, 0, Count());
            FItems.insert(FItems.begin() + at, std::move(item));
            return;
        }
}

// Sets the count and its inverse together, so they can't drift apart. The count is kept as given,
// even below 1.
void TSMIDataConversion::SetSec125NumChecks(int aValue)
{
    FSec125NumChecks = aValue;
    // A count of 24 gives about 0.0417 as the factor per check. Counts below 1 give the neutral
    // factor 1.0, which also avoids dividing by zero.
    FSec125NumChecksInverse = aValue < 1 ? 1.0 : 1.0 / aValue;
}

// Being switched on isn't enough: the AutoInc field must also come from a column or a default
// value, and the percentage must be above zero.
bool TSMIAutoIncConfig::Allowed() const
{
    return Active && FOwner.FieldUsed(QStringLiteral("AutoInc")) && Percent > 0;
}

// A field is in use when a column is associated with it or a default line names it. The test is
// for null, not empty, so a default line with nothing after the equals sign still counts.
bool TSMImportSettings::FieldUsed(const QString& aFieldName) const
{
    return FieldConfigs.HasPELXField1(aFieldName) || !DefaultValue(aFieldName).isNull();
}

// Default lines have the form Name=Value, and the first line with the name wins, ignoring case. A
// null result means that no line names the field, and FieldUsed depends on that.
QString TSMImportSettings::DefaultValue(const QString& aFieldName) const
{
    for (const QString& line : DefaultValues)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        // Only the first equals sign splits the line, so "Note=a=b" gives the value "a=b".
        if (name.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QStringLiteral("") : line.mid(eq + 1);
    }
    return QString();
}

// Collects the PELX fields of the columns in column order, skipping columns without an association
// and repeats, and then appends the names from the default lines. It must run again after either
// source changes.
void TSMImportSettings::FillImportedFields()
{
    ImportedFields.clear();
    for (int i = 0; i < FieldConfigs.Count(); ++i)
        if (!FieldConfigs[i]->PELXField.isEmpty() && !ImportedFields.contains(FieldConfigs[i]->PELXField))
            ImportedFields << FieldConfigs[i]->PELXField;
    // Takes the text before the first equals sign, or the whole line when there is none.
    for (const QString& line : DefaultValues)
        ImportedFields << line.section(QLatin1Char('='), 0, 0);
}

// Keeps the imported fields that aren't listed as unmerged, ignoring case and preserving their
// order. It reads ImportedFields, so FillImportedFields has to run first.
void TSMImportSettings::FillMergeFields()
{
    MergeFields.clear();
    for (const QString& f : ImportedFields)
        if (!UnmergedFields.contains(f, Qt::CaseInsensitive))
            MergeFields << f;
}

// Writes each group of settings to its own section. An ini that already holds settings may be
// passed in, which is why sections with a varying number of keys are erased or limited by a Count.
void SaveSettingsToIni(const TSMImportSettings& s, TMemIniFile& aIni)
{
    // The check keeps teNone from being used as an index into the names; it is stored as blank
    // text, which loads as teNone again.
    aIni.WriteString(SDataFormat, QStringLiteral("Format"),
                     s.FileType == teText || s.FileType == teXLS ? SourceKindNames()[s.FileType] : QString());
    aIni.WriteString(SFileName, QStringLiteral("File Name"), s.FileName);

    const TSMITextFileSettings& t = s.TextFileSettings;
    aIni.WriteBool(STextFile, QStringLiteral("Delimited"), !t.FixedWidth);
    aIni.WriteBool(STextFile, QStringLiteral("Fixed Width"), t.FixedWidth);
    bool known = false;
    for (const TImportDelimiterKey& d : ImportDelimiterKeys)
    {
        // The table's characters differ, so at most one flag is on, and none is for fixed width
        // files.
        const bool on = !t.FixedWidth && t.FieldDelimiter == QLatin1Char(d.Char);
        known = known || on;
        aIni.WriteBool(STextFile, QString::fromLatin1(d.Key), on);
    }
    // A delimiter without a flag of its own goes here. With '|' all four flags are off and this
    // key holds "|". A fixed width file also lands here whatever its delimiter, so the character
    // survives a save and load.
    aIni.WriteString(STextFile, QStringLiteral("Other Delimiter"),
                     known || t.FieldDelimiter.isNull() ? QString() : QString(t.FieldDelimiter));
    aIni.WriteInteger(STextFile, QStringLiteral("Record Separator"), t.RecordSeparatorType);
    aIni.WriteInteger(STextFile, QStringLiteral("Text Qualifier"), t.TextQualifierType);
    aIni.WriteInteger(STextFile, QStringLiteral("Character Set"), t.CharacterSet);
    aIni.WriteInteger(STextFile, QStringLiteral("Trim Spaces"), t.TrimSpaces);

    const TSMIImportDataConfig& d = s.DataConfig;
    // Rows count from 1 here, so a smaller first row is stored as 1; loading applies the same
    // floor.
    aIni.WriteInteger(SDataFormats, QStringLiteral("First Row"), std::max(1, d.FirstDataRow));
    aIni.WriteInteger(SDataFormats, QStringLiteral("Last Row"), d.LastDataRow);
    aIni.WriteInteger(SDataFormats, QStringLiteral("Field Name Row"), d.FieldNameRow);
    aIni.WriteInteger(SDataFormats, QStringLiteral("Add Act Count"), 0);
    aIni.WriteInteger(SDataFormats, QStringLiteral("ZipFormat"), d.ZipFormat);
    // One key holds either the word Custom or the name of an order. With a custom format the order
    // itself isn't stored, and loading sets it to MDY.
    aIni.WriteString(SDataFormats, QStringLiteral("Date Format"),
                     d.UseCustomDateFormat ? QStringLiteral("Custom") : DateOrderNames()[d.DateFormat]);
    aIni.WriteString(SDataFormats, QStringLiteral("True Value"), d.TrueValue);
    aIni.WriteString(SDataFormats, QStringLiteral("False Value"), d.FalseValue);
    aIni.WriteString(SDataFormats, QStringLiteral("Custom Date Format"), d.CustomDateFormat);
    aIni.WriteBool(SDataFormats, QStringLiteral("Four Digit Years"), d.FourDigitYear);
    aIni.WriteBool(SDataFormats, QStringLiteral("Dates Have Leading Zeros"), d.LeadingZeroInDates);
    aIni.WriteString(SDataFormats, QStringLiteral("Decimal Symbol"), QString(d.DecimalSeparator));
    aIni.WriteString(SDataFormats, QStringLiteral("Thousand Separator"), QString(d.ThousandsSeparator));
    aIni.WriteString(SDataFormats, QStringLiteral("Currency Symbol"), d.CurrencySymbol);
    aIni.WriteString(SDataFormats, QStringLiteral("Date Delimiter"), QString(d.DateDelimiter));
    aIni.WriteString(SDataFormats, QStringLiteral("Time Delimiter"), QString(d.TimeDelimiter));

    aIni.WriteInteger(SEmployer, QStringLiteral("Default ID"), s.EmployerID);
    aIni.WriteInteger(SEmployer, QStringLiteral("FedW4Filing"), s.FedW4Method);
    aIni.WriteBool(SEmployer, QStringLiteral("PercentAndDollar"), s.AllowDollarAndPercentContrib);

    // Clears numbered items left from a longer list before the current breaks are written.
    aIni.EraseSection(SColumns);
    aIni.WriteInteger(SColumns, QStringLiteral("Count"), int(t.ColumnBreaks.size()));
    for (int i = 0; i < t.ColumnBreaks.size(); ++i)
        aIni.WriteInteger(SColumns, QStringLiteral("Item") + QString::number(i), t.ColumnBreaks[i]);

    // This section isn't erased; Count limits what loading reads. If five associations shrink to
    // three, FieldName3 and FieldName4 may stay behind but are ignored.
    aIni.WriteInteger(SAssociations, QStringLiteral("Count"), s.FieldConfigs.Count());
    for (int i = 0; i < s.FieldConfigs.Count(); ++i)
    {
        aIni.WriteString(SAssociations, QStringLiteral("FieldName") + QString::number(i),
                         s.FieldConfigs[i]->FieldName);
        aIni.WriteString(SAssociations, QStringLiteral("PELXField") + QString::number(i),
                         s.FieldConfigs[i]->PELXField);
    }

    const TSMIDataConversion& c = s.DataConversion;
    aIni.WriteBool(SConversion, QStringLiteral("AllowCustomState"), c.AllowCustomStates);
    aIni.WriteInteger(SConversion, QStringLiteral("IncomeConversionMethod"), c.IncomeConvertMethod);
    aIni.WriteInteger(SConversion, QStringLiteral("IncomeCustomChecks"), c.ImportCustomNumChecks);
    // Stored as 2 for converting and 1 for not converting, and loading tests for exactly 2.
    aIni.WriteInteger(SConversion, QStringLiteral("QualifiedPlanConversion"), c.ConvertContribPercent ? 2 : 1);
    aIni.WriteInteger(SConversion, QStringLiteral("Sec125NumChecks"), c.Sec125NumChecks());
    aIni.WriteBool(SConversion, QStringLiteral("AllowSec125Convert"), c.ConvertSec125);
    aIni.WriteBool(SConversion, QStringLiteral("AllowContribConvert"), c.AllowContribConvert);

    // The keys here are field names and there is no Count, so loading takes every line it finds.
    // Without the erase, a default the user removed would come back.
    aIni.EraseSection(SDefaults);
    for (const QString& line : s.DefaultValues)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        // Splits at the first equals sign, as DefaultValue does, so values may contain further
        // ones.
        aIni.WriteString(SDefaults, eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1));
    }

    const TSMIAutoIncConfig& a = s.AutoIncConfig;
    aIni.WriteBool(SAutoInc, QStringLiteral("AllowAutoInc"), a.Active);
    aIni.WriteInteger(SAutoInc, QStringLiteral("AutoIncAct"), a.Act);
    aIni.WriteFloat(SAutoInc, QStringLiteral("AutoIncPercent"), a.Percent);
    aIni.WriteBool(SAutoInc, QStringLiteral("IncreaseOnlyActWithContribs"), a.OnlyIncActWithContribs);
    aIni.WriteBool(SAutoInc, QStringLiteral("DoubleIncreaseWhenOnlyOneAct"), a.DoubleIncWhenOnlyOneAct);
    aIni.WriteFloat(SAutoInc, QStringLiteral("MaxActContrib"), a.MaxActContrib);
    aIni.WriteBool(SAutoInc, QStringLiteral("LimitActInc"), a.HasMaxInc);
    aIni.WriteFloat(SAutoInc, QStringLiteral("MaxActInc"), a.MaxInc);

    const TSMIGroupConfig& g = s.GroupConfig;
    // A summary flag that loading requires before it looks at either group choice.
    aIni.WriteBool(SGroup, QStringLiteral("Name Group"), g.CreateNewGroup || g.UseExistingGroup);
    aIni.WriteString(SGroup, QStringLiteral("Group Name"), g.NewGroupName);
    aIni.WriteBool(SGroup, QStringLiteral("New Group"), g.CreateNewGroup);
    aIni.WriteBool(SGroup, QStringLiteral("Existing Group"), g.UseExistingGroup);
    // The group's ID is kept only when an existing group is chosen; otherwise -1 is stored.
    aIni.WriteInteger(SGroup, QStringLiteral("Selected Group"), g.UseExistingGroup ? g.ExistingGroupID : -1);

    aIni.WriteInteger(SAction, QStringLiteral("Type"), s.ImportActionType);
    aIni.WriteInteger(SAction, QStringLiteral("Record Exists Condition"), s.RecordExistsCondition);
    aIni.WriteBool(SAction, QStringLiteral("Case Sensitive Names"), s.RecordExistsCaseSensitive);

    aIni.WriteInteger(SMerge, QStringLiteral("Type"), s.MergeFieldOption);
    // WriteImportList doesn't clear old items, so the section is emptied first.
    aIni.EraseSection(SUnmerged);
    WriteImportList(aIni, SUnmerged, s.UnmergedFields, QStringLiteral("Item"));

    aIni.WriteBool(SFinished, QStringLiteral("Save Settings"), s.SaveSettings);
    aIni.WriteString(SFinished, QStringLiteral("Name"), s.SaveName);
    aIni.WriteBool(SFinished, QStringLiteral("Overwrite"), s.Overwrite);
}

// Fills the settings from the ini, using a default for a missing key and for an enum number out of
// range. Column breaks, associations and unmerged fields are emptied before they are read, so
// loading into used settings doesn't append to them.
void LoadSettingsFromIni(const TMemIniFile& aIni, TSMImportSettings& s,
                         const std::function<void(int aEmployerID)>& aBeforeColumns)
{
    const QString format = aIni.ReadString(SDataFormat, QStringLiteral("Format"), QString());
    // Set before the search so that an unknown or blank format ends as teNone instead of keeping
    // the previous value.
    s.FileType = teNone;
    for (int i = 0; i < SourceKindNames().size(); ++i)
        if (format.compare(SourceKindNames()[i], Qt::CaseInsensitive) == 0)
            s.FileType = TSMImportType(i);
    s.FileName = aIni.ReadString(SFileName, QStringLiteral("File Name"), QString());

    TSMITextFileSettings& t = s.TextFileSettings;
    // Both flags are stored, and Delimited wins: with both on, or neither, the file is treated as
    // delimited.
    t.FixedWidth = aIni.ReadBool(STextFile, QStringLiteral("Fixed Width"), false) &&
                   !aIni.ReadBool(STextFile, QStringLiteral("Delimited"), false);
    // Without a delimiter flag the agent's own character is used, else a comma.
    const QString other = aIni.ReadString(STextFile, QStringLiteral("Other Delimiter"), QString());
    t.FieldDelimiter = ImportFirstCharOr(other, QLatin1Char(','));
    // A set flag overrides the Other Delimiter character read just before, so the order of these
    // two steps matters. With Comma and Space both on, the loop ends with a space.
    for (const TImportDelimiterKey& d : ImportDelimiterKeys)
        if (aIni.ReadBool(STextFile, QString::fromLatin1(d.Key), false))
            t.FieldDelimiter = QLatin1Char(d.Char);
    t.RecordSeparatorType =
        ImportOrdinalOr(aIni.ReadInteger(STextFile, QStringLiteral("Record Separator"), 0), 0, 2, smrsCRLF);
    t.TextQualifierType = ImportOrdinalOr(aIni.ReadInteger(STextFile, QStringLiteral("Text Qualifier"), 0), 0, 2, smtqNone);
    t.CharacterSet = ImportOrdinalOr(aIni.ReadInteger(STextFile, QStringLiteral("Character Set"), 0), 0, 2, csiANSI_WINDOWS);
    t.TrimSpaces = ImportOrdinalOr(aIni.ReadInteger(STextFile, QStringLiteral("Trim Spaces"), 0), 0, 3, tsNoTrim);

    TSMIImportDataConfig& d = s.DataConfig;
    d.FirstDataRow = std::max(1, aIni.ReadInteger(SDataFormats, QStringLiteral("First Row"), 1));
    // Negative last rows are raised to 0, the same value a missing key gives.
    d.LastDataRow = std::max(0, aIni.ReadInteger(SDataFormats, QStringLiteral("Last Row"), 0));
    d.FieldNameRow = aIni.ReadInteger(SDataFormats, QStringLiteral("Field Name Row"), 0);
    d.ZipFormat = ImportOrdinalOr(aIni.ReadInteger(SDataFormats, QStringLiteral("ZipFormat"), 0), 0, 2, izcf5Digits);
    const QString dateFormat = aIni.ReadString(SDataFormats, QStringLiteral("Date Format"), QStringLiteral("MDY"));
    d.UseCustomDateFormat = dateFormat.compare(QStringLiteral("Custom"), Qt::CaseInsensitive) == 0;
    // Stays in force for Custom and for unknown text, since neither matches an order name.
    d.DateFormat = doMDY;
    for (int i = 0; i < DateOrderNames().size(); ++i)
        if (dateFormat.compare(DateOrderNames()[i], Qt::CaseInsensitive) == 0)
            d.DateFormat = TSMDateOrder(i);
    d.TrueValue = aIni.ReadString(SDataFormats, QStringLiteral("True Value"), QStringLiteral("True"));
    d.FalseValue = aIni.ReadString(SDataFormats, QStringLiteral("False Value"), QStringLiteral("False"));
    d.CustomDateFormat = aIni.ReadString(SDataFormats, QStringLiteral("Custom Date Format"), QString());
    d.FourDigitYear = aIni.ReadBool(SDataFormats, QStringLiteral("Four Digit Years"), true);
    d.LeadingZeroInDates = aIni.ReadBool(SDataFormats, QStringLiteral("Dates Have Leading Zeros"), false);
    // Reads a one-character setting. A missing key and an empty value both give the default, and
    // longer text is cut to its first character.
    auto symbol = [&](const char* aKey, char aDefault) {
        return ImportFirstCharOr(aIni.ReadString(SDataFormats, QString::fromLatin1(aKey), QString(QLatin1Char(aDefault))),
                           QLatin1Char(aDefault));
    };
    d.DecimalSeparator = symbol("Decimal Symbol", '.');
    d.ThousandsSeparator = symbol("Thousand Separator", ',');
    d.CurrencySymbol = QString(symbol("Currency Symbol", '$'));
    d.DateDelimiter = symbol("Date Delimiter", '/');
    d.TimeDelimiter = symbol("Time Delimiter", ':');

    s.EmployerID = aIni.ReadInteger(SEmployer, QStringLiteral("Default ID"), 0);
    s.FedW4Method = ImportOrdinalOr(aIni.ReadInteger(SEmployer, QStringLiteral("FedW4Filing"), 0), 0, 2, smf4oAfter2019);
    s.AllowDollarAndPercentContrib = aIni.ReadBool(SEmployer, QStringLiteral("PercentAndDollar"), false);

    t.ColumnBreaks.clear();
    // A missing or zero Count gives no breaks.
    const int breaks = aIni.ReadInteger(SColumns, QStringLiteral("Count"), 0);
    for (int i = 0; i < breaks; ++i)
    {
        // The default of -1 marks a missing item, which is then dropped along with negative
        // positions. Count 3 with Item0=10 and Item2=25 gives the breaks 10 and 25.
        const int at = aIni.ReadInteger(SColumns, QStringLiteral("Item") + QString::number(i), -1);
        if (at >= 0)
            t.ColumnBreaks << at;
    }

    // Lets the caller react to the employer ID before any association is added, for instance to
    // make that employer's own fields available. The employer must therefore be read before this
    // point; an empty function is skipped.
    if (aBeforeColumns)
        aBeforeColumns(s.EmployerID);
    s.FieldConfigs.Clear();
    // Entries with missing names are kept as blanks, so later associations hold their positions;
    // FillImportedFields skips those without a PELX field.
    const int columns = aIni.ReadInteger(SAssociations, QStringLiteral("Count"), 0);
    for (int i = 0; i < columns; ++i)
        s.FieldConfigs.Add(aIni.ReadString(SAssociations, QStringLiteral("FieldName") + QString::number(i), QString()),
                           aIni.ReadString(SAssociations, QStringLiteral("PELXField") + QString::number(i), QString()));

    TSMIDataConversion& c = s.DataConversion;
    c.AllowCustomStates = aIni.ReadBool(SConversion, QStringLiteral("AllowCustomState"), false);
    if (aIni.ValueExists(SConversion, QStringLiteral("NumChecks")))
    {
        // The older form kept only a custom pay count.
        c.ImportCustomNumChecks = std::max(1, aIni.ReadInteger(SConversion, QStringLiteral("NumChecks"), 1));
        // An old count of 26 becomes the custom method with 26 checks. A count of 1, or anything
        // lower raised to 1, means no conversion.
        c.IncomeConvertMethod = c.ImportCustomNumChecks != 1 ? icmCustom : icmNone;
    }
    else
    {
        c.IncomeConvertMethod =
            ImportOrdinalOr(aIni.ReadInteger(SConversion, QStringLiteral("IncomeConversionMethod"), 0), 0, 2, icmNone);
        // In the newer form the method is stored separately, so the count has a floor of 2 and a
        // stored 1 loads as 2.
        c.ImportCustomNumChecks = std::max(2, aIni.ReadInteger(SConversion, QStringLiteral("IncomeCustomChecks"), 2));
    }
    c.ConvertContribPercent = aIni.ReadInteger(SConversion, QStringLiteral("QualifiedPlanConversion"), 1) == 2;
    // Goes through the setter so that the inverse factor is recalculated with the count.
    c.SetSec125NumChecks(aIni.ReadInteger(SConversion, QStringLiteral("Sec125NumChecks"), 1));
    c.AllowSec125Convert = aIni.ReadBool(SConversion, QStringLiteral("AllowSec125Convert"), false);
    c.ConvertSec125 = c.AllowSec125Convert;
    c.AllowContribConvert = aIni.ReadBool(SConversion, QStringLiteral("AllowContribConvert"), false);

    aIni.ReadSectionValues(SDefaults, s.DefaultValues);

    TSMIAutoIncConfig& a = s.AutoIncConfig;
    // Text without this section leaves the feature off, so Allowed() is false whatever the
    // percentage.
    a.Active = aIni.ReadBool(SAutoInc, QStringLiteral("AllowAutoInc"), false);
    a.Act = ImportOrdinalOr(aIni.ReadInteger(SAutoInc, QStringLiteral("AutoIncAct"), 0), 0, 2, smaiaPreTax);
    a.Percent = aIni.ReadFloat(SAutoInc, QStringLiteral("AutoIncPercent"), 1);
    a.OnlyIncActWithContribs = aIni.ReadBool(SAutoInc, QStringLiteral("IncreaseOnlyActWithContribs"), false);
    a.DoubleIncWhenOnlyOneAct = aIni.ReadBool(SAutoInc, QStringLiteral("DoubleIncreaseWhenOnlyOneAct"), false);
    a.MaxActContrib = aIni.ReadFloat(SAutoInc, QStringLiteral("MaxActContrib"), 6);
    a.HasMaxInc = aIni.ReadBool(SAutoInc, QStringLiteral("LimitActInc"), false);
    a.MaxInc = aIni.ReadFloat(SAutoInc, QStringLiteral("MaxActInc"), 6);

    TSMIGroupConfig& g = s.GroupConfig;
    const bool named = aIni.ReadBool(SGroup, QStringLiteral("Name Group"), false);
    g.NewGroupName = aIni.ReadString(SGroup, QStringLiteral("Group Name"), QString());
    // The two group choices exclude each other: both need Name Group, and New Group wins if both
    // flags are set.
    g.CreateNewGroup = named && aIni.ReadBool(SGroup, QStringLiteral("New Group"), false);
    g.UseExistingGroup = named && !g.CreateNewGroup && aIni.ReadBool(SGroup, QStringLiteral("Existing Group"), false);
    g.ExistingGroupID = aIni.ReadInteger(SGroup, QStringLiteral("Selected Group"), 0);

    s.ImportActionType = ImportOrdinalOr(aIni.ReadInteger(SAction, QStringLiteral("Type"), 0), 0, 3, iatAlwaysAdd);
    s.RecordExistsCondition =
        ImportOrdinalOr(aIni.ReadInteger(SAction, QStringLiteral("Record Exists Condition"), 0), 0, 3, ireUnassigned);
    s.RecordExistsCaseSensitive = aIni.ReadBool(SAction, QStringLiteral("Case Sensitive Names"), false);

    // A missing key reads as 1, while a number outside 0 to 2 becomes imfoAllFields.
    s.MergeFieldOption = ImportOrdinalOr(aIni.ReadInteger(SMerge, QStringLiteral("Type"), 1), 0, 2, imfoAllFields);
    s.UnmergedFields.clear();
    const int unmerged = aIni.ReadInteger(SUnmerged, QStringLiteral("Count"), 0);
    for (int i = 0; i < unmerged; ++i)
    {
        // Blank or missing items are dropped, so the list can end up shorter than Count.
        const QString f = aIni.ReadString(SUnmerged, QStringLiteral("Item") + QString::number(i), QString());
        if (!f.isEmpty())
            s.UnmergedFields << f;
    }

    s.SaveSettings = aIni.ReadBool(SFinished, QStringLiteral("Save Settings"), false);
    s.SaveName = aIni.ReadString(SFinished, QStringLiteral("Name"), QString());
    s.Overwrite = aIni.ReadBool(SFinished, QStringLiteral("Overwrite"), false);

    // These lists aren't stored but derived. They come last because they need the associations,
    // defaults and unmerged fields, and the merge list is built from the imported one.
    s.FillImportedFields();
    s.FillMergeFields();
}

// Starts from an empty ini, so the text holds only the current settings and no leftovers from an
// earlier save.
QString SettingsToText(const TSMImportSettings& aSettings)
{
    TMemIniFile ini;
    SaveSettingsToIni(aSettings, ini);
    return ini.Text();
}

// The hook is passed through to LoadSettingsFromIni and runs in the middle of the load, when the
// associations and everything after them haven't been read yet.
void SettingsFromText(const QString& aText, TSMImportSettings& aSettings,
                      const std::function<void(int aEmployerID)>& aBeforeColumns)
{
    TMemIniFile ini;
    ini.SetText(aText);
    LoadSettingsFromIni(ini, aSettings, aBeforeColumns);
}

void TImportSettingsList::Add(int aID, const QString& aName, TDateTime aUpdatedDateTime)
{
    FItems.push_back(TImportSettings{aID, aName, aUpdatedDateTime});
}

// Returns the list position of the record with this ID, not the ID itself, or -1 when it isn't
// there.
int TImportSettingsList::IndexByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].ID == aID)
            return i;
    return -1;
}

// Replaces the list's contents with the stored settings in name order, without their text;
// LoadImportSetting fetches that for a single ID.
void TdmImportSettings::GetImportSettingsList(TImportSettingsList& aList)
{
    aList.Clear();
    // The reading methods pass true here and the writing ones pass false.
    auto tx = FDB.CreateTransaction(true);
    FDB.ForEachRow(
        QStringLiteral("select ImportSettings_Id,Name,Updated_Datetime from ImportSettingsInfo order by Name"), {},
        [&](const TDBRow& r) {
            // The column numbers follow the select list: 0 is the ID, 1 the name and 2 the time of
            // the last update.
            aList.Add(r.Int(0), r.Trimmed(1), r.Date(2));
        },
        tx.get());
    tx->Commit();
}

// Finds settings by name regardless of case, by comparing both sides in upper case. It returns -1
// when there are none, and SaveSettingsToDB tests for that value.
int TdmImportSettings::ImportSettingsID(const QString& aName)
{
    auto tx = FDB.CreateTransaction(true);
    const QVariant id =
        FDB.SelectValue(QStringLiteral("select ImportSettings_Id from ImportSettingsInfo where Upper(Name)=:Name"),
                        {{QStringLiteral("Name"), aName.toUpper()}}, tx.get());
    tx->Commit();
    return id.isNull() ? -1 : id.toInt();
}

// Returns false when the ID has no record and leaves aText untouched, so a caller must check the
// result before using the text.
bool TdmImportSettings::LoadImportSetting(int aID, QString& aText)
{
    auto tx = FDB.CreateTransaction(true);
    const auto row = FDB.SelectRow(
        QStringLiteral("select Settings from ImportSettingsInfo where ImportSettings_Id=:ImportSettings_Id"),
        {{QStringLiteral("ImportSettings_Id"), aID}}, tx.get());
    tx->Commit();
    if (!row)
        return false;
    aText = row->value(0).toString();
    return true;
}

// Always inserts a new record and returns its ID; whether the name is taken is checked by
// SaveSettingsToDB beforehand.
int TdmImportSettings::SaveImportSettings(const QString& aName, const QString& aText)
{
    auto tx = FDB.CreateTransaction(false);
    // The ID is drawn before the insert because it is both a column value and the return value.
    const int id = FDB.NextID(QStringLiteral("GEN_IMPORTSETTINGS_ID"), tx.get());
    // Read once so that the created and updated times of a new record are equal.
    const TDateTime now = Now();
    FDB.Exec(TDBAccess::BuildInsert(QStringLiteral("ImportSettingsInfo"),
                                    QStringLiteral("Name,Settings,Created_Datetime,Updated_Datetime,ImportSettings_Id")),
             {{QStringLiteral("Name"), aName},
              {QStringLiteral("Settings"), aText},
              TDBParam::Date(QStringLiteral("Created_Datetime"), now),
              TDBParam::Date(QStringLiteral("Updated_Datetime"), now),
              {QStringLiteral("ImportSettings_Id"), id}},
             tx.get());
    tx->Commit();
    return id;
}

// Replaces the text and the update time only; the name and the creation time stay as first stored.
void TdmImportSettings::UpdateImportSettings(int aID, const QString& aText)
{
    auto tx = FDB.CreateTransaction(false);
    FDB.Exec(TDBAccess::BuildUpdate(QStringLiteral("ImportSettingsInfo"), QStringLiteral("Settings,Updated_Datetime"),
                                    QStringLiteral("ImportSettings_Id=:ImportSettings_Id")),
             {{QStringLiteral("Settings"), aText},
              TDBParam::Date(QStringLiteral("Updated_Datetime"), Now()),
              {QStringLiteral("ImportSettings_Id"), aID}},
             tx.get());
    tx->Commit();
}

void TdmImportSettings::DeleteImportSettings(int aID)
{
    auto tx = FDB.CreateTransaction(false);
    FDB.DeleteRecord(tx.get(), QStringLiteral("ImportSettingsInfo"), QStringLiteral("ImportSettings_Id"), aID);
    tx->Commit();
}

// Returns pairs of group name and ID. The query has no order by, so a caller that needs a sorted
// list must sort it.
QVector<QPair<QString, int>> TdmImportSettings::GetGroupList()
{
    QVector<QPair<QString, int>> groups;
    auto tx = FDB.CreateTransaction(true);
    FDB.ForEachRow(QStringLiteral("select Group_Name,Group_Id from GroupInfo"), {},
                   [&](const TDBRow& r) { groups.append({r.Trimmed(0), r.Int(1)}); }, tx.get());
    tx->Commit();
    return groups;
}

// Inserts under an unused name, and otherwise updates or refuses depending on aOverwrite; a
// refusal writes nothing. Names match regardless of case, so saving "PAYROLL" over "Payroll"
// updates that record, which keeps its stored spelling.
TSaveSettingsResult SaveSettingsToDB(TdmImportSettings& aDM, const QString& aName, const QString& aText,
                                     bool aOverwrite)
{
    const int id = aDM.ImportSettingsID(aName);
    if (id == -1)
    {
        aDM.SaveImportSettings(aName, aText);
        return ssrInserted;
    }
    if (!aOverwrite)
        return ssrRefused;
    aDM.UpdateImportSettings(id, aText);
    return ssrUpdated;
}

// Explains the situation SaveSettingsToDB reports as ssrRefused. The check box caption is inserted
// through the %1 placeholder, which must stay in the sentence if it is reworded.
QString ImportSettingsExistMessage()
{
    return QStringLiteral("Unable to save settings--import settings already exist. Check the \"%1\" check box or "
                          "change the name of the import settings.")
        .arg(QStringLiteral("Overwrite Existing Import Settings if it Exist"));
}

QString ImportSettingsExistTitle()
{
    return QStringLiteral("Import Settings Exists");
}
