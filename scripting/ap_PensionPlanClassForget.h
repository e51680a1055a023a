#pragma once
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

}   // namespace pension_plan_binding
