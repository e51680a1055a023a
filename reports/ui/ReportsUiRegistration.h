#pragma once
// The printing windows' registrations made when the program starts.

// The printing settings pages, in this order: "Printing:Archiving",
// "Printing:File and Directory", "Printing:Custom Color Theme" (not listed)
// and "Printing:Disclaimer Options".
void RegisterReportsUiSetupPages();
