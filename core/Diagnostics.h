#pragma once
// The diagnostics log: the last lines the program noted about its own state,
// kept in memory for bug reports and the connection information; with the
// "/debug" switch the main window also saves them to a file when it closes.
#include <QString>
#include <QStringList>

class TDiagnostic
{
public:
    static constexpr int DefaultMaxEntries = 200;

    // Appends a line; the oldest lines go while there are more than
    // MaxEntries.
    void Add(const QString& aMsg);
    int MaxEntries() const { return FMaxEntries; }
    void SetMaxEntries(int aValue);
    const QStringList& Lines() const { return FLog; }

private:
    void Trim();

    QStringList FLog;
    int FMaxEntries = DefaultMaxEntries;
};

// The program's one diagnostics log, made on first use.
TDiagnostic* GetDiagnostic();

// Saves the lines of GetDiagnostic as "Diagnostic.txt" in the folder
// "Diagnostics/" under aMakerFolder, made when missing. Returns the file
// written, or an empty text when it could not be written.
QString SaveDiagnosticFile(const QString& aMakerFolder);
