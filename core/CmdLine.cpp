#include "core/CmdLine.h"

#include "core/types/SysUtils.h"

#include <QCoreApplication>

extern char** environ;

namespace {

bool gArgsSet = false;
QStringList gArgs;

bool gDebugRead = false;
bool gDebugValue = false;
bool gStartMsgsRead = false;
bool gStartMsgsValue = false;

QString Dequoted(const QString& aText)
{
    QString s = aText.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// A parameter split at its first colon. Without a colon the whole
// parameter is the name and there is no value.
struct TSwitchParam
{
    QString Name;
    QString Value;
    bool HasColon = false;
};

TSwitchParam SplitParam(const QString& aParam)
{
    TSwitchParam p;
    const QString s = Dequoted(aParam);
    const int colon = s.indexOf(QLatin1Char(':'));
    if (colon < 0)
    {
        p.Name = s;
        return p;
    }
    p.HasColon = true;
    p.Name = s.left(colon).trimmed();
    // A value may carry its own quotes (/DB:"/my data/x.fdb").
    p.Value = Dequoted(s.mid(colon + 1));
    return p;
}

QString EnvironmentValue(const QString& aName)
{
    QStringList env;
    GetEnvironmentList(&env);
    for (const QString& line : env)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && SameText(line.left(eq), aName))
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace

void SetCommandLineArgs(const QStringList& aArgs)
{
    gArgs = aArgs;
    gArgsSet = true;
    gDebugRead = false;
    gStartMsgsRead = false;
}

QStringList CommandLineArgs()
{
    if (gArgsSet)
        return gArgs;
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::arguments().mid(1);
}

bool CmdLineParamExists(const QString& aParam)
{
    const QStringList args = CommandLineArgs();
    return std::any_of(args.begin(), args.end(), [&](const QString& a) { return SameText(a, aParam); });
}

bool CmdLineSwitchExists(const QString& aSwitch)
{
    const QStringList args = CommandLineArgs();
    return std::any_of(args.begin(), args.end(), [&](const QString& a) { return SameText(SplitParam(a).Name, aSwitch); });
}

QString GetCmdLineSwitchValue(const QString& aSwitch)
{
    for (const QString& arg : CommandLineArgs())
    {
        const TSwitchParam p = SplitParam(arg);
        if (!SameText(p.Name, aSwitch))
            continue;
        QString value = p.Value;
        if (p.HasColon)
        {
            const int first = value.indexOf(QLatin1Char('%'));
            const int second = first < 0 ? -1 : value.indexOf(QLatin1Char('%'), first + 1);
            if (second > first)
            {
                const QString name = value.mid(first + 1, second - first - 1);
                value = value.left(first) + EnvironmentValue(name) + value.mid(second + 1);
            }
        }
        return value.trimmed();
    }
    return QString();
}

int GetEnvironmentList(QStringList* aList)
{
    if (aList)
        aList->clear();
    if (!environ)
        return 0;
    int length = 1;   // the zero that closes the block
    for (char** e = environ; *e; ++e)
    {
        const QString entry = QString::fromLocal8Bit(*e);
        length += entry.size() + 1;
        if (aList)
            aList->append(entry);
    }
    return length;
}

bool DebugSwitchOn()
{
    if (!gDebugRead)
    {
        gDebugValue = CmdLineParamExists(QStringLiteral("/debug"));
        gDebugRead = true;
    }
    return gDebugValue;
}

void SetDebugSwitch(bool aValue)
{
    gDebugValue = aValue;
}

bool ShowStartMsgsOn()
{
    if (!gStartMsgsRead)
    {
        gStartMsgsValue = CmdLineParamExists(QStringLiteral("/ShowStartMsgs"));
        gStartMsgsRead = true;
    }
    return gStartMsgsValue;
}

bool DetailsSwitchOn()
{
    return ShowStartMsgsOn() && CmdLineParamExists(QStringLiteral("/Details"));
}
