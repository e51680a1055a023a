#pragma once
// The tax-table store reads and writes its values with the binary stream
// helpers of core.
#include "core/StreamValues.h"
