#pragma once
// Helpers the units of the library "PensionPlanClass" share.
//
// The handles scripts hold to the parts of a plan definition go stale
// before the model frees those parts (a list's Clear or Assign, an object a
// script frees), so that a later use fails clearly instead of reaching freed
// memory or a record reused in place. Each Forget drops what the object
// owns; aSelf: the object's own handle too.
#include "scripting/ap_RetireBaseClass.h"

class TDBCreditingAge;
class TDBCreditingAges;
class TDBCreditingAgeTable;
class TDBCrediting;
class TDBCreditingList;
class TEarlyRetireYOSItem;
class TEarlyRetireYOSItems;
class TEarlyRetire;
class TDBCOLA;
class TDCERBaseMatchingContrib;
class TCustomPensionCalcMgr;
class TPensionPlan;
class TDBPlanOptions;
class TDBPlanBaseOption;
class TDBPrintingCfg;
class QIODevice;
namespace script {
class Value;
}

namespace pension_plan_binding {

using retire_base_binding::ForgetItems;

void Forget(const TDBCreditingAge& aAge, bool aSelf);
void Forget(const TDBCreditingAges& aAges, bool aSelf);
void Forget(const TDBCreditingAgeTable& aGrid, bool aSelf);
void Forget(const TDBCrediting& aCrediting, bool aSelf);
void Forget(const TDBCreditingList& aList, bool aSelf);
void Forget(const TEarlyRetireYOSItem& aItem, bool aSelf);
void Forget(const TEarlyRetireYOSItems& aItems, bool aSelf);
void Forget(const TEarlyRetire& aRules, bool aSelf);
void Forget(const TDBCOLA& aCOLA, bool aSelf);
void Forget(const TDCERBaseMatchingContrib& aContrib, bool aSelf);
void Forget(const TCustomPensionCalcMgr& aMgr, bool aSelf);
void Forget(const TDBPrintingCfg& aPrinting, bool aSelf);
void Forget(const TDBPlanBaseOption& aOption, bool aSelf);
void Forget(const TDBPlanOptions& aOptions, bool aSelf);
// Every part of a plan of any kind.
void ForgetPlan(const TPensionPlan& aPlan, bool aSelf);

// The stream a script passed: nil for none. The script engine has no
// stream classes of its own, so a host hands a QIODevice to scripts under a
// stream class name ("TStream", "TMemoryStream" ...); any other object is
// refused with a run-time error naming aArgument.
QIODevice* StreamOf(const script::Value& aStream, const QString& aArgument);

}   // namespace pension_plan_binding
