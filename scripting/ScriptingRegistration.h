#pragma once
// Enters every script library of the model in the engine's global list, in
// the order the program loads them ("PensionTypes" before the libraries
// whose classes derive from its TRetireBaseAct). Repeated calls do nothing.
void RegisterModelScriptLibraries();
