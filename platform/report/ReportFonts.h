#pragma once
// The faces reports name and the faces this system draws them with.
// Templates and rich texts name Windows faces ("Segoe UI", "Arial",
// "Times New Roman", "Courier New"); these are not installed here, so a
// report draws them with the DejaVu faces that are (and that a PDF embeds):
// sans-serif faces with DejaVu Sans, serif faces with DejaVu Serif,
// fixed-pitch faces with DejaVu Sans Mono. A face not in the table is used
// as named.
#include <QFont>
#include <QString>

// The family drawn for aFamily (matched without regard to case).
QString ReportFontFamily(const QString& aFamily);
// aFont with its family substituted; every other attribute kept.
QFont ReportFont(const QFont& aFont);
// Registers the table with QFont's substitutions, so that text documents
// and fonts built from a Windows face's name resolve to its DejaVu face.
// Idempotent and safe to call from every output.
void InstallReportFontSubstitutions();
