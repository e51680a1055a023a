// A fixture base for the tests that calculate with the program's own
// withholding store: the store is embedded, and the libraries its scripts use
// are registered.
#pragma once

#include "paycheck/TaxTableReaders.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"

#include <gtest/gtest.h>

class EmbeddedTaxTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScriptedFunctionsLibrary();
        RegisterPromptCustomValuesLibrary();
        RegisterTaxCalcClassLibrary();
        ASSERT_TRUE(TTaxTableResReader::HasResource());
    }
};
