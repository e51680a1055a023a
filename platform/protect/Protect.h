#pragma once
// Per-user protection of stored secrets (passwords kept in the registry).
//
// Each user has one random 256-bit key in a file only that user may read:
// "<GenericConfigLocation>/Fenwold, Inc./protect.key", mode 0600, made on the
// first ProtectText. A value is sealed with AES-256-GCM under that key and
// kept as printable text:
//
//     "PXP1:" + base64(nonce (12 bytes) + ciphertext + tag (16 bytes))
//
// The prefix names the format's version and is authenticated with the
// value. Another user, another computer's key or any change to the text
// makes the value unreadable: UnprotectText then answers ok = false and the
// caller falls back to its default. Nothing here ever logs a secret.
//
// All functions may be called from any thread.
#include "core/types/Exception.h"

#include <QString>

PELX_DECLARE_EXCEPTION(EProtectError, Exception)

// The prefix that marks a sealed value (and its format version).
inline constexpr char ProtectedTextPrefix[] = "PXP1:";

// Keeps the key file in aFolder instead of the user's configuration folder
// (tests, portable set-ups); an empty folder restores the standard one. The
// key held in memory is forgotten either way.
void SetProtectKeyFolder(const QString& aFolder);
// The folder and the file of the key as currently configured.
QString ProtectKeyFolder();
QString ProtectKeyFileName();

// The text carries the sealed-value prefix (it may still be damaged).
bool IsProtectedText(const QString& aText);

// Seals aText. Creates the key file when there is none; a key file of the
// wrong size (damaged) is kept beside it as "protect.key.damaged" and a new
// key made. Raises EProtectError when no key can be read or made, or the
// key file belongs to another user.
QString ProtectText(const QString& aText);

// Opens a sealed value. A text that is not a sealed value, is damaged, was
// sealed under another key, or when the user has no key, gives ok = false
// and an empty text. Never creates a key and never raises.
QString UnprotectText(const QString& aSealed, bool& aOk);
