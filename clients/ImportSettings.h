#pragma once
// The client data import's settings: every decision of the import wizard in
// one object (TSMImportSettings), its INI text (the form stored under a
// name in ImportSettingsInfo, in an ".INI" file or on the clipboard) and
// the stored-settings operations on the client database.
//
//     TSMImportSettings s;
//     s.FileType = teText;
//     const QString text = SettingsToText(s);      // INI text, CR LF
//     TSMImportSettings again;
//     SettingsFromText(text, again);                // the same decisions
//     TdmImportSettings dm(db);
//     SaveSettingsToDB(dm, "Payroll", text, false); // refused when the name exists
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "core/types/DateTime.h"

class TDBAccess;
class TMemIniFile;

enum TSMRecordSeparator { smrsCRLF = 0, smrsCR = 1, smrsLF = 2 };
enum TSMTextQualifier { smtqNone = 0, smtqSingleQuote = 1, smtqDoubleQuote = 2 };
enum TSMIImportActionType { iatAlwaysAdd = 0, iatUpdateAdd = 1, iatUpdateOnly = 2, iatAddDontUpdate = 3 };
enum TSMIImportRecordExists { ireUnassigned = 0, ireSSN = 1, ireFirstLastName = 2, ireFirstLastEmployer = 3 };
enum TSMIImportMergeFieldOption { imfoNone = 0, imfoAllFields = 1, imfoSelectedFields = 2 };
enum TSMAutoIncAct { smaiaPreTax = 0, smaiaRoth = 1, smaiaBoth = 2 };
enum TSMFedW4Option { smf4oAfter2019 = 0, smf4oPre2020 = 1, smf4oPerRecord = 2 };
enum TIncomeConvertMethod { icmNone = 0, icmPayPerYear = 1, icmCustom = 2 };
enum TImportZipCodeFormat { izcf5Digits = 0, izcfZipPlus4 = 1, izcfNoFormatting = 2 };
enum TImportNoteType { intRangeError = 0, intError = 1 };
enum TImportRecordAction { iraNoAction = 0, iraAdded = 1, iraUpdated = 2 };
enum TSMIImportPageType {
    ipWelcome = 0, ipFileType, ipFileName, ipTextFileSettings, ipDataFormat, ipEmployer, ipFixedWidthColumnDef,
    ipColumnAsso, ipDataConversion, ipDefaultValues, ipAutoInc, ipPreview, ipNameGroup, ipImportAction,
    ipMergeFields, ipFinished
};

// The reader's option types.
enum TSMImportType { teNone = -1, teText = 0, teXLS = 1 };
enum TSMCharacterSet { csiANSI_WINDOWS = 0, csiASCII_MSDOS = 1, csiEBCDIC = 2 };
enum TSMTrimSpaces { tsNoTrim = 0, tsTrimRight = 1, tsTrimLeft = 2, tsTrimLeftRight = 3 };
enum TSMDateOrder { doMDY = 0, doDMY = 1, doYMD = 2, doYDM = 3, doDYM = 4, doMYD = 5 };

// Display tables (index = ordinal).
const QStringList& SourceKindNames();          // "Text (ASCII) file", "Excel Spreadsheet"
const QStringList& RecordSeparatorNames();
const QStringList& TextQualifierNames();
const QStringList& FieldDelimiterNames();      // UNDEFINED, TAB, SEMI, COMMA, SPACE, OTHER
const QStringList& CharacterSetNames();
const QStringList& TrimNames();
const QStringList& DateOrderNames();           // MDY ... MYD
const QStringList& FieldCategoryNames();       // index 0 = tag 1 "Required"
const QStringList& ImportActionDescriptions();
const QStringList& RecordExistsDescriptions();
const QStringList& AutoIncActNames();
const QStringList& FedW4OptionNames();
const QStringList& RecordActionNames();
const QStringList& ZipFormatNames();
QString RecordSeparatorText(TSMRecordSeparator aSeparator);
QChar TextQualifierChar(TSMTextQualifier aQualifier);   // QChar(0) for none

class TSMIFieldConfig
{
public:
    QString FieldName;   // the source column
    QString PELXField;   // the target field of the row model; empty while not associated
};

class TSMIFieldConfigs
{
public:
    int Count() const { return int(FItems.size()); }
    TSMIFieldConfig* operator[](int aIndex) const { return FItems[size_t(aIndex)].get(); }
    TSMIFieldConfig* Add(const QString& aFieldName, const QString& aPELXField);
    void Clear() { FItems.clear(); }
    bool HasPELXField1(const QString& aFieldName) const;
    int IndexOf(const QString& aFieldName) const;
    int IndexOf(const TSMIFieldConfig* aItem) const;
    // Searching from the last item backwards, moves the first item whose
    // PELXField is aFieldName (no case) to aNewIdx; nothing when none is.
    void MoveFieldName(const QString& aFieldName, int aNewIdx);

private:
    std::vector<std::unique_ptr<TSMIFieldConfig>> FItems;
};

class TSMIImportDataConfig
{
public:
    int FieldNameRow = 0;   // 1-based; 0 = none
    int FirstDataRow = 1;
    int LastDataRow = 0;    // 0 = to the end
    QChar ThousandsSeparator = QLatin1Char(',');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar DateDelimiter = QLatin1Char('/');
    QChar TimeDelimiter = QLatin1Char(':');
    QString CurrencySymbol = QStringLiteral("$");
    bool LeadingZeroInDates = false;
    bool FourDigitYear = true;
    bool UseCustomDateFormat = false;
    TSMDateOrder DateFormat = doMDY;
    QString CustomDateFormat;
    TImportZipCodeFormat ZipFormat = izcf5Digits;
    // Kept for the stored text only.
    QString TrueValue = QStringLiteral("True");
    QString FalseValue = QStringLiteral("False");
};

class TSMITextFileSettings
{
public:
    bool FixedWidth = false;
    QChar FieldDelimiter = QLatin1Char(',');
    TSMRecordSeparator RecordSeparatorType = smrsCRLF;
    TSMTextQualifier TextQualifierType = smtqDoubleQuote;
    QString FirstRowCaptions;
    QVector<int> ColumnBreaks;   // end position of each fixed-width column, ascending
    TSMCharacterSet CharacterSet = csiANSI_WINDOWS;
    TSMTrimSpaces TrimSpaces = tsNoTrim;

    QString RecordSeparator() const { return RecordSeparatorText(RecordSeparatorType); }
    QChar TextQualifier() const { return TextQualifierChar(TextQualifierType); }
};

class TSMIDataConversion
{
public:
    TIncomeConvertMethod IncomeConvertMethod = icmNone;
    int ImportCustomNumChecks = 1;
    bool ConvertContribPercent = false;
    bool ConvertSec125 = false;
    bool AllowCustomStates = false;
    // Whether the pages offer the two conversions (stored text only).
    bool AllowSec125Convert = false;
    bool AllowContribConvert = false;

    int Sec125NumChecks() const { return FSec125NumChecks; }
    void SetSec125NumChecks(int aValue);
    double Sec125NumChecksInverse() const { return FSec125NumChecksInverse; }
    bool ConvertIncome() const { return IncomeConvertMethod != icmNone; }

private:
    int FSec125NumChecks = 1;
    double FSec125NumChecksInverse = 1;
};

class TSMImportSettings;

class TSMIAutoIncConfig
{
public:
    explicit TSMIAutoIncConfig(const TSMImportSettings& aOwner) : FOwner(aOwner) {}
    bool Active = false;
    TSMAutoIncAct Act = smaiaPreTax;
    double Percent = 1;
    bool OnlyIncActWithContribs = false;
    bool DoubleIncWhenOnlyOneAct = false;
    double MaxActContrib = 6;
    bool HasMaxInc = false;
    double MaxInc = 6;
    bool Allowed() const;

private:
    const TSMImportSettings& FOwner;
};

class TSMIGroupConfig
{
public:
    bool CreateNewGroup = false;
    QString NewGroupName;
    bool UseExistingGroup = false;
    int ExistingGroupID = 0;
};

class TSMImportSettings
{
public:
    TSMImportSettings() : AutoIncConfig(*this) {}
    TSMImportSettings(const TSMImportSettings&) = delete;
    TSMImportSettings& operator=(const TSMImportSettings&) = delete;

    TSMIFieldConfigs FieldConfigs;
    TSMIAutoIncConfig AutoIncConfig;
    TSMImportType FileType = teNone;
    QString FileName;
    TSMIImportDataConfig DataConfig;
    int EmployerID = 0;
    bool AllowDollarAndPercentContrib = false;
    TSMITextFileSettings TextFileSettings;
    QStringList DefaultValues;   // name=value lines
    TSMIDataConversion DataConversion;
    TSMIImportActionType ImportActionType = iatAlwaysAdd;
    TSMIImportRecordExists RecordExistsCondition = ireUnassigned;
    bool RecordExistsCaseSensitive = false;
    TSMIImportMergeFieldOption MergeFieldOption = imfoAllFields;
    QStringList MergeFields;
    QStringList UnmergedFields;   // the fields excluded from an update (stored form)
    QStringList ImportedFields;
    TSMIGroupConfig GroupConfig;
    TSMFedW4Option FedW4Method = smf4oAfter2019;
    // The closing page's choices.
    bool SaveSettings = false;
    QString SaveName;
    bool Overwrite = false;

    bool FieldUsed(const QString& aFieldName) const;
    // The value of the default-value line of aFieldName; a null string when none.
    QString DefaultValue(const QString& aFieldName) const;
    // ImportedFields = every associated target field, then every default's name.
    void FillImportedFields();
    // MergeFields = ImportedFields without UnmergedFields.
    void FillMergeFields();
};

// The INI text of every section in page order, and back. aBeforeColumns
// runs before the column associations are read with the employer id read
// (the row model adds that employer's local-tax fields then).
void SaveSettingsToIni(const TSMImportSettings& aSettings, TMemIniFile& aIni);
void LoadSettingsFromIni(const TMemIniFile& aIni, TSMImportSettings& aSettings,
                         const std::function<void(int aEmployerID)>& aBeforeColumns = {});
QString SettingsToText(const TSMImportSettings& aSettings);
void SettingsFromText(const QString& aText, TSMImportSettings& aSettings,
                      const std::function<void(int aEmployerID)>& aBeforeColumns = {});

// One stored setting as listed.
class TImportSettings
{
public:
    int ID = 0;
    QString Name;
    TDateTime UpdatedDateTime = 0;
};

class TImportSettingsList
{
public:
    int Count() const { return int(FItems.size()); }
    const TImportSettings& operator[](int aIndex) const { return FItems[size_t(aIndex)]; }
    void Add(int aID, const QString& aName, TDateTime aUpdatedDateTime);
    int IndexByID(int aID) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<TImportSettings> FItems;
};

// The stored settings (table ImportSettingsInfo); each operation in a
// transaction of its own, committed at its end; a database error reaches
// the caller with nothing committed.
class TdmImportSettings
{
public:
    explicit TdmImportSettings(TDBAccess& aDB) : FDB(aDB) {}
    void GetImportSettingsList(TImportSettingsList& aList);
    // The id of the setting named aName in any letter case; -1 when none.
    int ImportSettingsID(const QString& aName);
    // The stored text; false (aText untouched) when no row has aID.
    bool LoadImportSetting(int aID, QString& aText);
    int SaveImportSettings(const QString& aName, const QString& aText);
    void UpdateImportSettings(int aID, const QString& aText);
    void DeleteImportSettings(int aID);
    // Every group as (name, id), for the group page's choice.
    QVector<QPair<QString, int>> GetGroupList();

private:
    TDBAccess& FDB;
};

enum TSaveSettingsResult { ssrInserted, ssrUpdated, ssrRefused };
// Stores aText under aName: a new row, else (aOverwrite) the existing row of
// that name in any letter case, else nothing (ssrRefused: the caller shows
// ImportSettingsExistMessage()).
TSaveSettingsResult SaveSettingsToDB(TdmImportSettings& aDM, const QString& aName, const QString& aText,
                                     bool aOverwrite);
QString ImportSettingsExistMessage();
QString ImportSettingsExistTitle();
