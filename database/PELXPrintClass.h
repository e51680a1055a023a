#pragma once
// The small model classes of report printing: the description of one
// printable report of the catalogue (TCalculatorReport), and the report
// variables: named values that report templates and program code hand each
// other during one print. One list of variables serves the whole program;
// the main data module empties it before each report.
#include "core/types/ObjectList.h"

#include <QString>
#include <QVariant>

class TPELXReportVariable
{
public:
    explicit TPELXReportVariable(const QString& aName) : FName(aName) {}
    const QString& Name() const { return FName; }
    // Null until set.
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& aValue) { FValue = aValue; }

private:
    QString FName;
    QVariant FValue;
};

class TPELXReportVariables : public TObjectList<TPELXReportVariable>
{
public:
    // A new variable (null), appended without looking for one of that name.
    TPELXReportVariable* Add(const QString& aName);
    // The variable of that name (ignoring case), made when missing: never
    // null.
    TPELXReportVariable* GetByName(const QString& aName);
    // The variable of that name; null when none.
    TPELXReportVariable* FindByName(const QString& aName) const;
};

// The program's one list, made on first use and freed at program end.
TPELXReportVariables& GetReportVariables();

// A page orientation as printers and reports store it.
enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };

// One printable report of the catalogue: the report lists of the printable
// windows hold these. A new report is empty (no id, portrait, nothing
// required); the catalogue fills it.
class TCalculatorReport
{
public:
    TCalculatorReport() = default;

    // The report's identity: the catalogue's report id as text, or a custom
    // report's name.
    const QString& ReportID() const { return FReportID; }
    void SetReportID(const QString& aValue) { FReportID = aValue; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& aValue) { FCaption = aValue; }
    // Reports of one radio group exclude each other; empty: none.
    const QString& RadioGroup() const { return FRadioGroup; }
    void SetRadioGroup(const QString& aValue) { FRadioGroup = aValue; }
    // The report prints in a document of its own.
    bool PrintStandalone() const { return FPrintStandalone; }
    void SetPrintStandalone(bool aValue) { FPrintStandalone = aValue; }
    // The report is always printed.
    bool Required() const { return FRequired; }
    void SetRequired(bool aValue) { FRequired = aValue; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation aValue) { FOrientation = aValue; }

private:
    QString FRadioGroup;
    QString FCaption;
    QString FReportID;
    bool FPrintStandalone = false;
    bool FRequired = false;
    TPrinterOrientation FOrientation = poPortrait;
};
