#pragma once
// The numbered schema upgrade steps, one source file per run of numbers.
// Each function appends the descriptors of its steps
// (MakeDBUpgradeClass<TStep>()); TRegisteredDBUpdates::GetDBUpdates
// collects them all and the list sorts them by number.
#include "database/DBUpdateBase.h"

#include <vector>

using TDBUpgradeClassList = std::vector<TBasePELXDBUpgradeClass>;

void AddDBUpdates1001To1031(TDBUpgradeClassList& aList);
void AddDBUpdates1032To1058(TDBUpgradeClassList& aList);
void AddDBUpdates1059To1097(TDBUpgradeClassList& aList);
void AddDBUpdates1098To1127(TDBUpgradeClassList& aList);
void AddDBUpdates1128To1160(TDBUpgradeClassList& aList);
void AddDBUpdates1161To1191(TDBUpgradeClassList& aList);
void AddDBUpdates1193To1224(TDBUpgradeClassList& aList);
void AddDBUpdates1225Up(TDBUpgradeClassList& aList);
