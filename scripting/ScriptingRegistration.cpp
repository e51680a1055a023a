#include "scripting/ScriptingRegistration.h"

#include "scripting/ap_CustomCalcTableClass.h"
#include "scripting/ap_CustomCalcVariables.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionFunctions.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanEEContrib.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireAccumDBCashAct.h"
#include "scripting/ap_RetireActSocialSecurity.h"
#include "scripting/ap_RetireBaseAccum.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireCalcClass.h"
#include "scripting/ap_RetireCashValueCalc.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"
#include "scripting/ap_RetirePerson.h"
#include "scripting/ap_RetireSettingsClass.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_SocialSecurityTypes.h"
#include "scripting/ap_TaxCalcClass.h"

void RegisterModelScriptLibraries()
{
    RegisterScriptedFunctionsLibrary();
    RegisterPensionTypesLibrary();
    RegisterRetireBaseClassLibrary();
    RegisterRetireEEContribYOSIncomeTierLibrary();
    RegisterPensionPlanEEContribLibrary();
    RegisterPensionPlanClassLibrary();
    RegisterPensionFunctionsLibrary();
    RegisterPensionAccountClassLibrary();
    RegisterRetirePersonLibrary();
    RegisterRetireActSocialSecurityLibrary();
    RegisterSocialSecurityTypesLibrary();
    RegisterCustomCalcTableClassLibrary();
    RegisterCustomCalcVariablesLibrary();
    RegisterPromptCustomDefineLibrary();
    RegisterPromptCustomValuesLibrary();
    RegisterTaxCalcClassLibrary();
    RegisterRetireSettingsClassLibrary();
    RegisterRetireCalcClassLibrary();
    RegisterRetireBaseAccumLibrary();
    RegisterRetireCashValueCalcLibrary();
    RegisterRetireAccumDBCashActLibrary();
}
