#include "low/Low.h"
#include <QStringList>
#include "high/High.h"
