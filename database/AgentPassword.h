#pragma once
// The stored form of agent login passwords (AgentInfo.LoginPassword): a
// salted one-way hash, PBKDF2 with HMAC-SHA256, written as one text that
// names its own scheme and parameters:
//
//   $pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// (16 random salt bytes, 32 hash bytes; about 90 characters). Every writer
// of agent passwords stores this form (HashAgentPassword). An empty stored
// value means the agent has no password; a stored value that is not in
// this form is plain text from an older database and is compared exactly.
// Nothing here logs or keeps a password.
#include <QString>

#include <vector>

class TDBAccess;

// The iteration count of new hashes.
inline constexpr int AgentPasswordIterations = 600000;

// The stored form of aPassword with a new random salt; an empty password
// stays empty (no password). Raises EOSError when no random salt can be had.
QString HashAgentPassword(const QString& aPassword, int aIterations = AgentPasswordIterations);
// True when aStored is in the hashed form (a well-formed one).
bool IsAgentPasswordHash(const QString& aStored);
// Whether aPassword is the password aStored stands for: hashed with the
// stored salt and count and compared in constant time, or, for a value not
// in the hashed form, compared exactly (letter case counts).
bool AgentPasswordMatches(const QString& aStored, const QString& aPassword);

// An agent whose stored password is plain text (neither empty nor hashed).
struct TPlainAgentPassword
{
    int AgentID = 0;
    QString Password;
};

// The agents of aDB whose password is still stored as plain text; none
// when AgentInfo has no LoginPassword column.
std::vector<TPlainAgentPassword> PlainAgentPasswords(TDBAccess& aDB);
// Replaces each of aPlain by its hashed form, only where the stored value
// is still the one read (a row changed since keeps what it holds now).
// The number of passwords replaced.
int HashPlainAgentPasswords(TDBAccess& aDB, const std::vector<TPlainAgentPassword>& aPlain);
// Both at once: what is done at every start of the program, so that a
// plain-text password written into a database after its schema upgrade
// (by an older copy of the program, or by hand) does not stay readable
// until a login that may never ask for it.
int HashPlainAgentPasswords(TDBAccess& aDB);
