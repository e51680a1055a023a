#pragma once
// Only one copy of the program runs per user. The check is made once at
// start-up, after tracing is set up and before any settings, window or
// database are touched: a later copy asks the running one to come to the
// front and ends with SecondInstanceExitCode.
#include <QString>
#include <functional>
#include <memory>

class TSingleInstance;

class TqvmOneInstanceApp
{
public:
    // The exit code of a copy that found another one running.
    static constexpr int SecondInstanceExitCode = 2;

    // Runs the check under GetMutexName. aOnActivate is called, in the first
    // copy, whenever a later copy asks it to come to the front; the main
    // window replaces it with SetOnActivate once it exists. A lock that
    // cannot be made at all (no writable runtime or temporary folder) does
    // not keep the program from running: it runs as the first copy,
    // unprotected, and says so in the trace.
    explicit TqvmOneInstanceApp(std::function<void()> aOnActivate = {});
    ~TqvmOneInstanceApp();
    TqvmOneInstanceApp(const TqvmOneInstanceApp&) = delete;
    TqvmOneInstanceApp& operator=(const TqvmOneInstanceApp&) = delete;

    // "APPLICATION-PELX".
    static QString GetMutexName();

    // Another copy is running; this one has asked it to come to the front
    // and must end with SecondInstanceExitCode without showing anything.
    bool IsSecondInstance() const { return FSecond; }
    // Whether the running copy acknowledged the request (a copy still
    // starting may not answer in time; the caller ends all the same).
    bool ActivationAcknowledged() const { return FAcknowledged; }
    void SetOnActivate(std::function<void()> aOnActivate);

private:
    std::unique_ptr<TSingleInstance> FInstance;
    std::function<void()> FOnActivate;
    bool FSecond = false;
    bool FAcknowledged = false;
};

// The program's one check, while it exists (null before start-up made it and
// after it was freed). The main window sets its activation handler here.
TqvmOneInstanceApp* OneInstanceApp();
