#pragma once
// Command-line switches. A plain switch ("/debug") is a parameter of its
// own; a valued switch carries its value after a colon in the same
// parameter ("/DB:/data/PELXClientData.FDB"). Switch names are compared
// without regard to case; one %NAME% in a value is replaced by the
// environment variable NAME.
//
// The routines read a process-wide argument list without the program name.
// Until SetCommandLineArgs is called it is QCoreApplication::arguments()
// without its first entry (empty when there is no application object).
#include <QStringList>

// Replaces the argument list (program name excluded). The remembered
// results of DebugSwitchOn and ShowStartMsgsOn are forgotten, so their next
// calls read the new list.
void SetCommandLineArgs(const QStringList& aArgs);
QStringList CommandLineArgs();

// A parameter equals aParam, ignoring case (plain switches).
bool CmdLineParamExists(const QString& aParam);
// A parameter, without enclosing double quotes and trimmed, is aSwitch or
// starts with aSwitch followed by ':' (blanks before the colon allowed).
bool CmdLineSwitchExists(const QString& aSwitch);
// The value of the first parameter whose switch part is aSwitch, with one
// environment reference expanded, trimmed; empty when no parameter matches.
QString GetCmdLineSwitchValue(const QString& aSwitch);

// Clears aList (when given) and fills it with the process environment,
// "NAME=value" a line, in the order of the environment block. Returns the
// block's length in characters: every entry with its terminating zero,
// plus the zero that closes the block (0 when the environment cannot be
// read).
int GetEnvironmentList(QStringList* aList);

// "/debug" on the command line, read at the first call and remembered.
bool DebugSwitchOn();
// Replaces the remembered debug mode. The command line still counts as
// unread, so a first DebugSwitchOn afterwards reads it and replaces the value.
void SetDebugSwitch(bool aValue);
// "/ShowStartMsgs", read at the first call and remembered.
bool ShowStartMsgsOn();
// "/ShowStartMsgs" together with "/Details".
bool DetailsSwitchOn();
