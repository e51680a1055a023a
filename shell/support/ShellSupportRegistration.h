#pragma once
// Start-up registrations of shell/support: its settings pages and settings
// classes. The main routine calls RegisterShellSupportClasses once, with the
// other page registrations.

// "System:Bug Reporting" (TfrmSetupSystemBugReporting), then the pages and
// settings of the program update ("Updates").
void RegisterShellSupportClasses();
