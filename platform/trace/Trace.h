#pragma once
// Developer trace. When TracingOn is set (switch /CS or /CodeSite) the
// program's classes send method entries, messages and name/value pairs
// here; the destinations are a log file in parts (the live viewer has no
// counterpart here) and, with /CSTCP, a TCP host.
//
// Every entry becomes one text line:
//   <yyyy-MM-dd hh:mm:ss.zzz> TAB <kind> TAB <category> TAB <text>
// kind is one of Msg, Value, Lines, Error, Enter, Exit. The category is its
// name followed by a blank and the colour as #rrggbb when a colour is set.
// Line breaks inside the text are written as the two characters "\n" and
// tabs as blanks, so an entry never spans lines. Method entries and exits
// are indented two blanks per nesting level of the calling thread.
//
// Log file: written to LogFileFolder + LogFileName, flushed after every
// line. When a line would take the file beyond LogFileMaxSizeKB, the file
// becomes part 1 ("<name>.1<ext>", older parts move up by one) and a new
// file is started; the live file and its numbered parts are at most
// LogFileMaxParts files, the oldest beyond that is deleted.
//
// TCP: the lines go to TcpHost ("name" or "name:port", port 3434 when
// none is given) from a background thread, so the caller never waits for
// the network. When the host cannot be reached, output for it is dropped
// until the destination is set again. The connection is made once the
// application object exists and is closed when it is destroyed.
//
// All members may be called from any thread.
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

// A category's colour: red, green and blue, or none. Written after the
// category's name as #rrggbb (lower-case hexadecimal digits).
class TTraceColor
{
public:
    // No colour.
    constexpr TTraceColor() = default;
    constexpr TTraceColor(quint8 aRed, quint8 aGreen, quint8 aBlue)
        : FRgb((quint32(aRed) << 16) | (quint32(aGreen) << 8) | aBlue), FValid(true)
    {
    }

    constexpr bool IsValid() const { return FValid; }
    // 0xRRGGBB; 0 for no colour.
    constexpr quint32 Rgb() const { return FRgb; }
    // "#rrggbb"; empty for no colour.
    QString Name() const;

    friend constexpr bool operator==(const TTraceColor&, const TTraceColor&) = default;

private:
    quint32 FRgb = 0;
    bool FValid = false;
};

class TTrace
{
public:
    static constexpr quint16 DefaultTcpPort = 3434;

    static TTrace& Instance();

    const TTraceDestination& Destination() const;
    // Takes effect for the next entry: the log file is reopened and the TCP
    // connection made again when they changed.
    void SetDestination(const TTraceDestination& aDest);

    QString Category() const;
    TTraceColor CategoryColor() const;
    void SetCategory(const QString& aCategory, const TTraceColor& aColor);

    void Send(const QString& aMsg);
    void SendValue(const QString& aName, const QString& aValue);
    void SendValue(const QString& aName, long long aValue);
    void SendValue(const QString& aName, double aValue);
    void SendValue(const QString& aName, bool aValue);
    void SendLines(const QString& aName, const QStringList& aLines);
    void SendError(const QString& aMsg);
    void EnterMethod(const QString& aName);
    void ExitMethod(const QString& aName);
    // Pending output written out: the log file is flushed; the TCP thread is
    // woken to send what is queued (without waiting for the network).
    void Flush();

    // True once a connection to the TCP host failed; output for it is then
    // dropped until SetDestination is called again.
    bool TcpFailed() const;

    // The file name of numbered part aPart (1 = the newest) of a log file:
    // "PELXLogFile.csl" gives "PELXLogFile.1.csl".
    static QString LogFilePartName(const QString& aFileName, int aPart);
    // Splits "name[:port]" into host and port; false when the port is not
    // a number from 1 to 65535 or the name is empty.
    static bool ParseTcpHost(const QString& aText, QString& aHost, quint16& aPort);

private:
    TTrace();
    ~TTrace();
    void Write(const QString& aKind, const QString& aText);
    struct Impl;
    Impl* d;
};

#include <exception>

// Method trace for a scope: enter on construction, exit on destruction,
// only when tracing is on. A scope left by an exception first sends an
// Error entry, "<name> left by an exception", so a method need not catch a
// failure only to trace it.
class TTraceMethod
{
public:
    explicit TTraceMethod(const QString& aName)
        : FActive(TracingOn), FUncaught(std::uncaught_exceptions()), FName(aName)
    {
        if (FActive)
            TTrace::Instance().EnterMethod(FName);
    }
    ~TTraceMethod();
    TTraceMethod(const TTraceMethod&) = delete;
    TTraceMethod& operator=(const TTraceMethod&) = delete;
private:
    bool FActive;
    // Failures in flight when the scope began: more of them at its end
    // means this scope is being unwound.
    int FUncaught;
    QString FName;
};

// Sends a caught failure to the trace as an error (its message for the
// program's own exceptions), only when tracing is on.
void TraceError(const std::exception& aError);
