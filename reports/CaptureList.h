#pragma once
// TCaptureList: the window areas a calculator or result page offers for a
// screen capture. Each window's GetCapture adds the areas it offers, each
// with a description ("Duruz Edi", "Retirement Years (Chart)"); the capture
// command then grabs the areas that still exist (reports/ui
// CaptureListImages). An area is kept as a guarded object pointer: a
// window closed in between is simply skipped, never dereferenced.
//
//   TCaptureList cap;
//   calc->GetCapture(cap);
//   for (const TCaptureInfo& info : cap.Items()) ...
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

struct TCaptureInfo
{
    // The area's widget (a QObject so that the model layers can hold it).
    QPointer<QObject> Handle;
    QString Description;
};

class TCaptureList
{
public:
    // Appends the area; its index.
    int Add(QObject* aHandle, const QString& aDescription);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TCaptureInfo& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    const std::vector<TCaptureInfo>& Items() const { return FItems; }
    void Clear() { FItems.clear(); }

private:
    std::vector<TCaptureInfo> FItems;
};
