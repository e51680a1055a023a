#pragma once
// Custom logs: diagnostic texts that parts of the program collect while they
// run and that are appended to every stored bug report (see
// PELXExceptHandling.h). The one list of them (GetCustomLogs) owns its logs
// and keeps them in registration order; the list is made on first use
// together with the log of the diagnostics lines (TDiagnosticsLog), and the
// other logs register themselves on first use of their getters.
//
// Main thread only: the logs are filled by windows and read by the
// exception handler on the window thread.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCustomLog
{
public:
    virtual ~TCustomLog() = default;
    // The log's text.
    virtual QString Log() const = 0;
    // True when there is something to report.
    virtual bool HasLog() const = 0;
};

class TCustomLogs
{
public:
    // Takes aLog into the list (last place) and returns it.
    template <class T>
    T* Add(std::unique_ptr<T> aLog)
    {
        T* log = aLog.get();
        FLogs.push_back(std::move(aLog));
        return log;
    }
    int Count() const { return static_cast<int>(FLogs.size()); }
    TCustomLog* Items(int aIndex) const { return FLogs.at(aIndex).get(); }

    // True when any registered log has something to report.
    bool HasLog() const;
    // Starting from an empty text, for every log in registration order that
    // has something to report: text + line break + that log's text. The
    // result therefore begins with a line break ("" when no log reports).
    QString Log() const;

private:
    std::vector<std::unique_ptr<TCustomLog>> FLogs;
};

// The lines of the program's diagnostics log (GetDiagnostic), joined by line
// breaks; something to report when there is at least one line.
class TDiagnosticsLog : public TCustomLog
{
public:
    QString Log() const override;
    bool HasLog() const override;
};

// What the pension monthly-values window of the Gap Analysis results was
// doing: its status, band count and column count texts ("Status: Creating
// Columsn", "Band Count: 0", "Column Count: 0"). The texts start empty;
// something to report unless all three read "Unassigned".
class TPensionMVLog : public TCustomLog
{
public:
    QString Log() const override;
    bool HasLog() const override;

    const QString& Status() const { return FStatus; }
    void SetStatus(const QString& aValue) { FStatus = aValue; }
    const QString& ClmCount() const { return FClmCount; }
    void SetClmCount(const QString& aValue) { FClmCount = aValue; }
    const QString& BandCount() const { return FBandCount; }
    void SetBandCount(const QString& aValue) { FBandCount = aValue; }

private:
    QString FStatus;
    QString FClmCount;
    QString FBandCount;
};

// The rendering-context steps of the OpenGL canvas of the Roth conversion
// calculator: one line each; something to report when it has lines.
class TOpenGLLog : public TCustomLog
{
public:
    QString Log() const override;
    bool HasLog() const override;
    void Add(const QString& aVal) { FLogList.append(aVal); }

private:
    QStringList FLogList;
};

// The one list, made on first use with its TDiagnosticsLog.
TCustomLogs* GetCustomLogs();
// The single instances, made and registered on first use.
TPensionMVLog* GetPensionMVLog();
TOpenGLLog* GetOpenGLLog();
// Frees the list with its logs (program end; tests start afresh with it).
void FreeCustomLogs();
