#pragma once
// The facts the on-disk-structure update needs, taken from the open client
// database and the client-library settings.
#include "database/UpdateFBDatabase.h"

class TDBAccess;

TODSUpdateContext MakeODSUpdateContext(const TDBAccess& aDBAccess);
