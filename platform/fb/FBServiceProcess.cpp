#include "platform/fb/FBServiceProcess.h"

#include "platform/fb/FBError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

// The line protocol between the program and the child. Every field is
// percent-encoded, so a value can hold any character.
//   request (to the child), one field a line:
//     "backup" | "restore", server, user name, password, source, target,
//     replace (0/1), page size, verbose (0/1)
//   answer (from the child), one message a line:
//     "L <text>"   a line of the service's output
//     "OK"         the work is done
//     "C"          the work stopped early (not used by the child today)
//     "E <text> <SQL code> <GDS codes, comma-separated>"
//                  the work failed with that message and those codes
namespace FBServiceProcess {

QByteArray Encode(const QString& aText)
{
    return aText.toUtf8().toPercentEncoding();
}

QString Decode(const QByteArray& aText)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(aText));
}

void WriteAnswer(const char* aTag, const QString& aText = QString())
{
    std::string line(aTag);
    if (!aText.isNull())
    {
        line += ' ';
        line += Encode(aText).toStdString();
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void WriteFailure(const QString& aMessage, int aSQLCode, const QString& aCodes)
{
    const std::string line =
        "E " + Encode(aMessage).toStdString() + ' ' + std::to_string(aSQLCode) + ' ' + aCodes.toStdString() + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// The readable end of a failed child: what it last wrote on its error
// output, shortened.
QString ErrorTail(QProcess& aProcess)
{
    QString text = QString::fromLocal8Bit(aProcess.readAllStandardError()).trimmed();
    if (text.size() > 2000)
        text = QStringLiteral("...") + text.right(2000);
    return text;
}

}   // namespace FBServiceProcess

using namespace FBServiceProcess;

TFBServiceProcess::TFBServiceProcess(const TFBServiceLogin& aLogin, const QString& aProgram)
    : FLogin(aLogin), FProgram(aProgram)
{}

QString TFBServiceProcess::WorkerProgram()
{
    QString program = qEnvironmentVariable("PELX_FBSERVICE_WORKER");
    if (program.isEmpty() && QCoreApplication::instance())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/pelx-fbservice");
    const QFileInfo info(program);
    return !program.isEmpty() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool TFBServiceProcess::Backup(const QString& aDatabase, const QString& aBackupFile, const TFBServiceOutput& aOutput)
{
    return Run({QStringLiteral("backup"), FLogin.Server, FLogin.UserName, FLogin.Password, aDatabase, aBackupFile,
                QStringLiteral("0"), QStringLiteral("0"), aOutput ? QStringLiteral("1") : QStringLiteral("0")},
               aOutput);
}

bool TFBServiceProcess::Restore(const QString& aBackupFile, const QString& aDatabase, const TFBRestoreOptions& aOptions,
                                const TFBServiceOutput& aOutput)
{
    return Run({QStringLiteral("restore"), FLogin.Server, FLogin.UserName, FLogin.Password, aBackupFile, aDatabase,
                aOptions.Replace ? QStringLiteral("1") : QStringLiteral("0"), QString::number(aOptions.PageSize),
                aOutput ? QStringLiteral("1") : QStringLiteral("0")},
               aOutput);
}

bool TFBServiceProcess::Run(const QStringList& aRequest, const TFBServiceOutput& aOutput)
{
    QProcess child;
    child.setProgram(FProgram);
    child.start(QIODevice::ReadWrite);
    if (!child.waitForStarted(30000))
        throw EFBError(QStringLiteral("The database service program \"%1\" could not be started: %2")
                           .arg(FProgram, child.errorString()),
                       0, {});
    QByteArray request;
    for (const QString& field : aRequest)
        request += Encode(field) + '\n';
    child.write(request);
    child.closeWriteChannel();

    QString failure;
    int failureSQLCode = 0;
    QList<qint64> failureCodes;
    bool done = false;
    bool cancelled = false;
    QByteArray pending;
    auto readLines = [&] {
        pending += child.readAllStandardOutput();
        qsizetype end;
        while (!cancelled && (end = pending.indexOf('\n')) >= 0)
        {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("L "))
            {
                if (aOutput)
                    aOutput(Decode(line.mid(2)), cancelled);
            }
            else if (line == "OK")
                done = true;
            else if (line.startsWith("E "))
            {
                const QList<QByteArray> parts = line.mid(2).split(' ');
                failure = Decode(parts.value(0));
                failureSQLCode = parts.value(1).toInt();
                for (const QByteArray& code : parts.value(2).split(','))
                    if (!code.isEmpty())
                        failureCodes << code.toLongLong();
            }
        }
    };
    while (child.state() != QProcess::NotRunning && !cancelled)
    {
        child.waitForReadyRead(100);
        readLines();
    }
    if (cancelled)
    {
        // The partial file is the caller's; the child's work ends with it.
        child.kill();
        child.waitForFinished(30000);
        return false;
    }
    child.waitForFinished(30000);
    readLines();
    if (done)
        return true;
    if (!failure.isEmpty())
        throw EFBError(failure, failureSQLCode, failureCodes);
    const QString detail = ErrorTail(child);
    const QString how = child.exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("it was ended by the system")
                            : QStringLiteral("exit code %1").arg(child.exitCode());
    throw EFBError(QStringLiteral("The database engine stopped unexpectedly (%1); the work was not finished.%2")
                       .arg(how, detail.isEmpty() ? QString() : QStringLiteral("\n") + detail),
                   0, {});
}

int FBServiceWorkerMain()
{
    // Work whose program has gone is of no use to anybody: the child ends
    // with it, and the next start removes what it had begun.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QStringList fields;
    std::string line;
    while (fields.size() < 9 && std::getline(std::cin, line))
        fields << Decode(QByteArray::fromStdString(line));
    if (fields.size() < 9 || (fields[0] != QLatin1String("backup") && fields[0] != QLatin1String("restore")))
    {
        WriteFailure(QStringLiteral("The database service program received an incomplete request."), 0, QString());
        return 2;
    }
    TFBServiceLogin login;
    login.Server = fields[1];
    login.UserName = fields[2];
    login.Password = fields[3];
    const bool verbose = fields[8] == QLatin1String("1");
    const TFBServiceOutput output = [](const QString& aLine, bool&) { WriteAnswer("L", aLine); };
    try
    {
        TFBServices services(login);
        if (fields[0] == QLatin1String("backup"))
            services.Backup(fields[4], fields[5], verbose ? output : TFBServiceOutput());
        else
        {
            TFBRestoreOptions options;
            options.Replace = fields[6] == QLatin1String("1");
            options.PageSize = fields[7].toInt();
            services.Restore(fields[4], fields[5], options, verbose ? output : TFBServiceOutput());
        }
    }
    catch (const EFBError& e)
    {
        QStringList codes;
        for (qint64 code : e.ErrorCodes())
            codes << QString::number(code);
        WriteFailure(e.Message(), e.SQLCode(), codes.join(QLatin1Char(',')));
        return 1;
    }
    catch (const Exception& e)
    {
        WriteFailure(e.Message(), 0, QString());
        return 1;
    }
    WriteAnswer("OK");
    return 0;
}
