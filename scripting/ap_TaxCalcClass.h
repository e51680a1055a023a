#pragma once
// Binding library "TaxCalcClass": the withholding tax-table model
// (paycheck/TaxTables.h, paycheck/TaxedPaycheck.h) as tax-table scripts
// (script kind 1) see it: the tiers of a taxed paycheck, brackets, statuses,
// years, tables, the process-wide table list (routine TaxTables) and the
// taxed paycheck, which a calculation registers with its scripts as
// "Taxes". Also loads the engine's "Classes" library, whose TStrings the
// notations, the script lines and the status lists are.
//
// Lists that own their items take what a script hands them: a bracket as a
// copy (the script keeps and frees its own), a year by taking it over (the
// script's handle to it then no longer answers, so nothing has two owners).
#include "platform/script/Scripter.h"

class TatTaxCalcClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("TaxCalcClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterTaxCalcClassLibrary();
