#pragma once
// The main routine: the start-up registrations in the program's module
// order, the single-instance check, the splash screen, the main window and
// the message loop, and the orderly end. Returns the process exit code:
// 0 normal end (also after the login dialog was cancelled), 1 the database
// software cannot be reached, 2 another copy is running, 3 the database is
// encrypted or other users were connected during the schema upgrade.
//
// The command line is read through core/CmdLine.h (SetCommandLineArgs
// first). aUi answers the questions and messages of the run; null: the
// program's own message boxes.
class IUi;
class QApplication;
class TfrmMaster;

int PELXMain(QApplication& aApp, IUi* aUi = nullptr);

// The main window while the main routine runs (null before and after).
TfrmMaster* MainWindow();
