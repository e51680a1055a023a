#include "engine/needs/BadDataMsgs.h"

TBadDataMsg* TBadDataMsgs::Add(int aID, TBadDataType aMsgType, const QString& aDescription)
{
    auto* msg = new TBadDataMsg(aID, aMsgType, aDescription);
    Add(msg);
    return msg;
}

TBadDataMsg* TBadDataMsgs::Add(TBadDataType aMsgType, const QString& aDescription)
{
    return Add(0, aMsgType, aDescription);
}
