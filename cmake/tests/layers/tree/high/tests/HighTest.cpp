#include "high/High.h"
#include "Helper.h"
