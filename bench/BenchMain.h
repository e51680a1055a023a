#pragma once
// The main routine the benchmark programs that need a Qt application share:
// the application of the kind the measured code needs (QCoreApplication,
// QGuiApplication or QApplication), pictures and windows drawn offscreen
// unless a platform is named, then every benchmark the command line asks
// for. aAtEnd runs while the application still exists.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>

template <typename TApplication = QCoreApplication>
int RunBenchmarks(int& argc, char** argv, const std::function<void()>& aAtEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (aAtEnd)
        aAtEnd();
    return 0;
}
