// Interim implementation: keeps the destination and category only.
// The log file and TCP destinations replace it.
#include "platform/trace/Trace.h"

bool TracingOn = false;

struct TTrace::Impl
{
    TTraceDestination Dest;
    QString Category;
    QColor Color;
};

TTrace::TTrace() : d(new Impl) {}
TTrace::~TTrace() { delete d; }
TTrace& TTrace::Instance() { static TTrace t; return t; }
const TTraceDestination& TTrace::Destination() const { return d->Dest; }
void TTrace::SetDestination(const TTraceDestination& aDest) { d->Dest = aDest; }
QString TTrace::Category() const { return d->Category; }
QColor TTrace::CategoryColor() const { return d->Color; }
void TTrace::SetCategory(const QString& aCategory, const QColor& aColor) { d->Category = aCategory; d->Color = aColor; }
void TTrace::Send(const QString&) {}
void TTrace::SendValue(const QString&, const QString&) {}
void TTrace::SendValue(const QString&, long long) {}
void TTrace::SendValue(const QString&, double) {}
void TTrace::SendValue(const QString&, bool) {}
void TTrace::SendLines(const QString&, const QStringList&) {}
void TTrace::SendError(const QString&) {}
void TTrace::EnterMethod(const QString&) {}
void TTrace::ExitMethod(const QString&) {}
void TTrace::Flush() {}
