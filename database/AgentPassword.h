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
