#pragma once
// The scripted user of the program tests, as a text script (the tests' one
// scripted IUi behind it).
#include "tests/support/UiScript.h"
