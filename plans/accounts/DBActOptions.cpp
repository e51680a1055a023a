#include "plans/accounts/DBActOptions.h"
