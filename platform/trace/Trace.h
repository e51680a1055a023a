#pragma once
// Developer trace. When TracingOn is set (switch /CS or /CodeSite) the
// program's classes send method entries, messages and name/value pairs
// here; the destinations are a log file in parts (the live viewer has no
// counterpart here) and, with /CSTCP, a TCP host.
#include <QColor>
#include <QString>
#include <QStringList>

// Set once at start-up by InitTracing; tested wherever something happens
// only "when tracing is on".
extern bool TracingOn;

// Where trace output goes.
struct TTraceDestination
{
    bool ViewerActive = false;
    bool LogFileActive = false;
    QString LogFileFolder;      // with a trailing '/'
    QString LogFileName;
    int LogFileMaxSizeKB = 1000;
    int LogFileMaxParts = 5;
    bool TcpActive = false;
    QString TcpHost;            // "host" or "host:port"
};

class TTrace
{
public:
    static TTrace& Instance();

    const TTraceDestination& Destination() const;
    void SetDestination(const TTraceDestination& aDest);

    QString Category() const;
    QColor CategoryColor() const;
    void SetCategory(const QString& aCategory, const QColor& aColor);

    void Send(const QString& aMsg);
    void SendValue(const QString& aName, const QString& aValue);
    void SendValue(const QString& aName, long long aValue);
    void SendValue(const QString& aName, double aValue);
    void SendValue(const QString& aName, bool aValue);
    void SendLines(const QString& aName, const QStringList& aLines);
    void SendError(const QString& aMsg);
    void EnterMethod(const QString& aName);
    void ExitMethod(const QString& aName);
    // Pending output written out (log file flushed, TCP sent).
    void Flush();

private:
    TTrace();
    ~TTrace();
    struct Impl;
    Impl* d;
};

// Method trace for a scope: enter on construction, exit on destruction,
// only when tracing is on.
class TTraceMethod
{
public:
    explicit TTraceMethod(const QString& aName) : FActive(TracingOn), FName(aName)
    {
        if (FActive)
            TTrace::Instance().EnterMethod(FName);
    }
    ~TTraceMethod()
    {
        if (FActive)
            TTrace::Instance().ExitMethod(FName);
    }
    TTraceMethod(const TTraceMethod&) = delete;
    TTraceMethod& operator=(const TTraceMethod&) = delete;
private:
    bool FActive;
    QString FName;
};
