#pragma once
// The service library of the web service: the bug-report record and the
// proxy of the service "PELXExceptionsSvc".
//
// UploadException on the wire (platform/remoting/RemoteMessage.h): service
// "PELXExceptionsSvc", method "UploadException"; the request's field
// "aExceptionInfo" is a record of the fields of TPELXExceptionInfo in their
// order and with their names (ExceptionID int32, SourceIP string, Header
// string, EventDateTime datetime, ExeDateTime datetime, ExeName string,
// UserName string, MachineName string, Details binary, ScreenShot binary);
// the answer has "Result" (bool) and "aErrorMsg" (string).
#include "core/types/DateTime.h"
#include "platform/remoting/RemoteMessage.h"

#include <QByteArray>
#include <QString>

class TFWServerComm;

inline constexpr const char* PELXExceptionsServiceName = "PELXExceptionsSvc";

struct TPELXExceptionInfo
{
    std::int32_t ExceptionID = 0;
    QString SourceIP;
    QString Header;
    TDateTime EventDateTime = 0;
    TDateTime ExeDateTime = 0;
    QString ExeName;
    QString UserName;
    QString MachineName;
    QByteArray Details;
    QByteArray ScreenShot;
};

// The record as sent, and read back (the service's side, used by tests).
TRemoteRecord ExceptionInfoToRecord(const TPELXExceptionInfo& aInfo);
TPELXExceptionInfo ExceptionInfoFromRecord(const TRemoteRecord& aRecord);

// The proxy of "PELXExceptionsSvc" on a conversation's channel.
class TPELXExceptionsSvc
{
public:
    explicit TPELXExceptionsSvc(TFWServerComm& aComm) : FComm(aComm) {}
    // True when the service accepted the report; false with its error text
    // in aErrorMsg. A failure of the channel or a fault of the service raises
    // (ERemotingError, ERemoteFault).
    bool UploadException(const TPELXExceptionInfo& aExceptionInfo, QString& aErrorMsg);

private:
    TFWServerComm& FComm;
};
