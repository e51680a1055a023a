#pragma once
// Connects the dialog helpers to the agent's "System" settings: modal
// windows follow SetPopupMode and DimBackgroundForModals. The program calls
// it once at start, after the settings classes are registered.
void InstallModalSettingsFromSystemSetup();
