#pragma once
// A disk that fills up, for as long as the object lives: files of this
// process cannot grow beyond aBytes (the kernel's file-size limit), so a
// write past it is cut short and the next one fails with "File too large",
// as writes do on a full file system. It works for any user, root included,
// and needs no file system of its own. Nothing may be written to a file
// meanwhile that has to reach its end (the test's own output among them):
// keep the scope to the write under test and check afterwards.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t aBytes)
    {
        // Without this, crossing the limit ends the process (SIGXFSZ).
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = aBytes;
        FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // The limit is in force.
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FActive = false;
};

// The file a failed save must leave as it was: written before the save,
// read back after it ("<missing>" when it is gone).
inline bool WriteTestFile(const QString& aPath, const QByteArray& aBytes)
{
    QFile file(aPath);
    return file.open(QIODevice::WriteOnly) && file.write(aBytes) == aBytes.size();
}
inline QByteArray TestFileBytes(const QString& aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
