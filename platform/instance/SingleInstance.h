#pragma once
// One running copy of a program per user.
//
// The first copy takes a lock file named after the instance name and runs a
// local server beside it; a later copy finds the lock taken, connects to the
// server and asks the first copy to come to the front. Both files live in the
// user's runtime folder (XDG_RUNTIME_DIR, private to the user), else in the
// temporary folder under a name that carries the user id. The server accepts
// connections from the same user only.
//
// A lock left behind by a copy that crashed does not block a new start: a
// lock whose process no longer runs is stale and is taken over, and a socket
// file left behind is replaced.
//
// The message on the wire is the line "activate"; the first copy answers
// "ok". Anything else is dropped without answer.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The outcome of TSingleInstance::TryBecomeFirst.
enum class TInstanceCheck
{
    First,         // this copy holds the lock (and, normally, serves requests)
    Second,        // another running copy holds the lock
    Unavailable    // the lock file cannot be made (folder missing or read only)
};

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* aParent = nullptr);
    // Releases the lock and stops the server (a first copy).
    ~TSingleInstance() override;

    // Where the lock and socket files go; empty (the default) is the user's
    // runtime folder. Takes effect at the next TryBecomeFirst.
    void SetFolder(const QString& aFolder);
    QString Folder() const;

    // Tries to become the first copy under aName (characters other than
    // letters, digits, '.', '_' and '-' become '_'). As the first copy it
    // starts the local server; ServerListening tells whether that worked
    // (activation requests cannot arrive otherwise, the lock is held all the
    // same). Calling it again after First changes nothing and answers First.
    TInstanceCheck TryBecomeFirst(const QString& aName);
    bool IsFirst() const;
    bool ServerListening() const;

    // A later copy: asks the first copy to come to the front. Waits at most
    // aTimeoutMs for the connection and for the answer; true when the first
    // copy acknowledged the request. Call it from any thread except the one
    // that runs the first copy's server (in the same process that would wait
    // for itself).
    bool ActivateFirst(int aTimeoutMs = 3000) const;

    // Called in the first copy, on its thread, for every activation request
    // (before ActivationRequested is emitted).
    void SetActivationHandler(std::function<void()> aHandler);

    // The full paths of the two files for the current name and folder.
    QString LockFilePath() const;
    QString ServerPath() const;

    // The wire texts.
    static const char* const ActivateMessage;   // "activate"
    static const char* const AckMessage;        // "ok"

signals:
    void ActivationRequested();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* aSocket);

    QString FFolder;
    QString FName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer* FServer = nullptr;
    std::function<void()> FHandler;
};
