#include "shell/support/PELXRegLib.h"

#include "shell/support/ServerCommClass.h"

TRemoteRecord ExceptionInfoToRecord(const TPELXExceptionInfo& aInfo)
{
    TRemoteRecord R;
    R.Add("ExceptionID", TRemoteValue::Int32(aInfo.ExceptionID));
    R.Add("SourceIP", TRemoteValue::String(aInfo.SourceIP));
    R.Add("Header", TRemoteValue::String(aInfo.Header));
    R.Add("EventDateTime", TRemoteValue::DateTime(aInfo.EventDateTime));
    R.Add("ExeDateTime", TRemoteValue::DateTime(aInfo.ExeDateTime));
    R.Add("ExeName", TRemoteValue::String(aInfo.ExeName));
    R.Add("UserName", TRemoteValue::String(aInfo.UserName));
    R.Add("MachineName", TRemoteValue::String(aInfo.MachineName));
    R.Add("Details", TRemoteValue::Binary(aInfo.Details));
    R.Add("ScreenShot", TRemoteValue::Binary(aInfo.ScreenShot));
    return R;
}

TPELXExceptionInfo ExceptionInfoFromRecord(const TRemoteRecord& aRecord)
{
    TPELXExceptionInfo Info;
    Info.ExceptionID = aRecord.Field("ExceptionID").AsInt32();
    Info.SourceIP = aRecord.Field("SourceIP").AsString();
    Info.Header = aRecord.Field("Header").AsString();
    Info.EventDateTime = aRecord.Field("EventDateTime").AsDateTime();
    Info.ExeDateTime = aRecord.Field("ExeDateTime").AsDateTime();
    Info.ExeName = aRecord.Field("ExeName").AsString();
    Info.UserName = aRecord.Field("UserName").AsString();
    Info.MachineName = aRecord.Field("MachineName").AsString();
    Info.Details = aRecord.Field("Details").AsBinary();
    Info.ScreenShot = aRecord.Field("ScreenShot").AsBinary();
    return Info;
}

bool TPELXExceptionsSvc::UploadException(const TPELXExceptionInfo& aExceptionInfo, QString& aErrorMsg)
{
    TRemoteRecord Arguments;
    Arguments.Add("aExceptionInfo", TRemoteValue::Record(ExceptionInfoToRecord(aExceptionInfo)));
    const TRemoteRecord Answer = CallRemote(FComm.Channel(), PELXExceptionsServiceName, "UploadException", Arguments);
    aErrorMsg = Answer.Field("aErrorMsg").AsString();
    return Answer.Field("Result").AsBool();
}
