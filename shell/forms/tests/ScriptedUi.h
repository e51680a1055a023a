#pragma once
// The scripted user of the dialog tests: the tests' one scripted IUi.
#include "tests/support/ScriptedUi.h"
