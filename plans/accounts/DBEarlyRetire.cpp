#include "plans/accounts/DBEarlyRetire.h"
