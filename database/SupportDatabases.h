#pragma once
// The support databases the program reads beside the client database: the
// report catalogue "KTWReports.FDB", the report texts "KTWLanguages.FDB"
// and the questionnaires of "AssetAllocation.FDB". The build makes them
// from data/ ("make run" runs the tools when one is missing or older than
// its text). A missing or damaged one used to go unnoticed until the agent
// printed; the main window checks the three once after the first login
// (each exists, opens and has its main table) and tells the agent in one
// message what is unavailable and how to rebuild it. Nothing is changed or
// kept open: the program goes on, and printing simply is unavailable.
//
// The connections are configured by the machine settings
// (TINIFileConfig::ConfigSupportConn), as the modules that use the
// databases configure theirs.
#include <QString>

#include <vector>

struct TSupportDatabaseProblem
{
    QString FileName;   // "KTWReports.FDB"
    QString Location;   // the path (with the server, when on one)
    QString Use;        // what needs it: "printing" ...
    QString Problem;    // "the file is missing" ...
};

// The support databases that cannot be used, in the order above; none when
// all three can. Needs the machine settings (GetINIFileConfig); without
// them nothing is checked.
std::vector<TSupportDatabaseProblem> CheckSupportDatabases();

// The one message for aProblems (not empty): each database with where it
// was looked for and why it is unusable, what is unavailable without it,
// and how to rebuild it.
QString SupportDatabasesMessage(const std::vector<TSupportDatabaseProblem>& aProblems);
inline constexpr char SupportDatabasesCaption[] = "Support Databases Unavailable";
