// A fixture base for the tests that calculate with the program's own
// withholding store: the store is embedded, and the libraries its scripts use
// are registered.
#pragma once

#include "paycheck/TaxTableReaders.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"

#include <gtest/gtest.h>

// The libraries the store's scripts use, registered, and the store there;
// call it under ASSERT_NO_FATAL_FAILURE.
inline void RegisterEmbeddedTaxTableLibraries()
{
    RegisterScriptedFunctionsLibrary();
    RegisterPromptCustomValuesLibrary();
    RegisterTaxCalcClassLibrary();
    ASSERT_TRUE(TTaxTableResReader::HasResource());
}

class EmbeddedTaxTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries()); }
};
