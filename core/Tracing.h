#pragma once
// The version text of the build and the switching on and configuring of
// the developer trace (platform/trace).
#include <QString>

class Exception;
class TTraceColor;
struct TTraceDestination;

// The edition suffix that follows the version number.
inline constexpr const char* AppEditionSuffix = "TZN";

// The program's version followed by the edition suffix without a blank
// ("24.1.0.12TZN"); "TZN" alone when the build carries no version.
QString GetAppVersionText();
// The version text for a version string: up to four numeric parts,
// missing ones counted as 0 ("24.1" gives "24.1.0.0TZN"); "TZN" alone when
// aVersion does not start with a number.
QString FormatAppVersionText(const QString& aVersion);

// TracingOn := "/CS" or "/CodeSite" on the command line; when on, the trace's
// destination is configured with ConfigCodeSiteTCP. Called once at start-up.
void InitTracing();
// Configures aDestination: the log file (always made active) in
// GetLogFilesFolder with GetLogFileName, 1000 KB a part, 5 parts; and the TCP
// host of "/CSTCP" when that switch has a value. The live viewer has no
// counterpart here and is never active. aForceLogFile is kept for the
// callers; the log file is configured in either case.
void ConfigCodeSiteTCP(TTraceDestination& aDestination, bool aForceLogFile);

// GetDocumentsMakerFolder2 + "LogFiles/", created with missing parents.
QString GetLogFilesFolder();
// The program file's name with its extension replaced by "LogFile.csl".
QString GetLogFileName();
// The same for a given program file ("/opt/pelx/PELX" gives "PELXLogFile.csl").
QString LogFileNameFor(const QString& aProgramFile);

// "Viewer: True; Log File: False [File: /folder/name.csl]".
QString CodeSiteDestinationText(const TTraceDestination& aDestination);

// When tracing is on, sends aMsg under the category and colour given; the
// trace's previous category and colour are restored afterwards, also when
// sending fails.
void SendCategoryLogMsg(const QString& aCategory, const TTraceColor& aColor, const QString& aMsg);
// Sends a name/value pair the same way, without testing TracingOn (its
// callers do).
void SendCategoryLogValue(const QString& aCategory, const TTraceColor& aColor, const QString& aName,
                          const QString& aValue);

// The class of an exception is for the developers: it goes to the trace
// (when tracing is on) with the message and where it was caught, never into
// a window the agent reads, which shows the message in words.
void TraceException(const QString& aWhere, const Exception& aError);
void TraceException(const QString& aWhere, const QString& aClassName, const QString& aMessage);
