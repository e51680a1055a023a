#pragma once
// The program's application object. Its notify catches whatever an event
// handler, a slot, a timer or a queued call throws, on any thread, and hands
// it to the crash reporter (CrashReport.h) with a description of the
// receiver and the event; the event then counts as not handled. app/main.cpp
// and the test programs' main() make their application object of this class.
#include <QApplication>

class QEvent;
class QObject;

class TPELXApplication : public QApplication
{
    Q_OBJECT
public:
    TPELXApplication(int& argc, char** argv);
    ~TPELXApplication() override;

    bool notify(QObject* aReceiver, QEvent* aEvent) override;

    // "QPushButton "btnOk" in TfrmX "frmX" / MouseButtonRelease": the
    // receiver's class and object name, those of its window when it has one,
    // and the event's type.
    static QString DescribeReceiverAndEvent(const QObject* aReceiver, int aEventType);
};
