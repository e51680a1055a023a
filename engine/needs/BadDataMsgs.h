#pragma once
// Data-quality messages that the need inputs (special expenses, need
// models) raise for the agent: a warning or an error, with the text to
// show and the identifier of the item it is about (0 when none).
//
//     TBadDataMsgs msgs;
//     item.GetErrors(hasSpouse, msgs);   // adds an error text per bad item
//     for (TBadDataMsg* m : msgs) ...   // m->MsgType(), m->Description()
#include "core/types/ObjectList.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>

class TBadDataMsg
{
public:
    TBadDataMsg(int aID, TBadDataType aMsgType, const QString& aDescription)
        : FDescription(aDescription), FMsgType(aMsgType), FID(aID)
    {}

    const QString& Description() const { return FDescription; }
    TBadDataType MsgType() const { return FMsgType; }
    int ID() const { return FID; }

private:
    QString FDescription;
    TBadDataType FMsgType;
    int FID;
};

class TBadDataMsgs : public TObjectList<TBadDataMsg>
{
public:
    // Appends aItem (taking ownership); its position.
    int Add(TBadDataMsg* aItem) { return TObjectList<TBadDataMsg>::Add(aItem); }
    TBadDataMsg* Add(int aID, TBadDataType aMsgType, const QString& aDescription);
    // The same with ID 0.
    TBadDataMsg* Add(TBadDataType aMsgType, const QString& aDescription);
};
