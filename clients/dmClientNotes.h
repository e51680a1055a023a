#pragma once
// The quick note's data module: writes a note of a client to ClientNotes.
#include "core/types/DateTime.h"

#include <QString>

class TDBAccess;

// Inserts one ClientNotes row for aClientID in a write transaction of its
// own (the key from GEN_CLIENTNOTE_ID, both timestamps aNow); an empty
// aNoteType leaves NoteType null. A failure stores nothing.
void InsertClientNote(TDBAccess& aDBAccess, int aClientID, const QString& aNote, const QString& aNoteType,
                      TDateTime aNow);
