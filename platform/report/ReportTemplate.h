#pragma once
// Report templates as JSON documents (docs/report-templates.md): loading
// into a report and writing a report back.
//
//   TppReport report;
//   LoadReportTemplate(blob, report, "2001");   // EReportError "Report 2001: ..." on a fault
//   QByteArray again = SaveReportTemplate(report);
//
// Loading clears the report first (TppCustomReport::Clear) and builds it
// anew; on a fault the report is left empty, so a half-loaded template is
// never printed. Every fault names the item: the band by its type, the
// object by its name (or its position when it has none) and the key.
#include "platform/report/ReportObjects.h"

#include <QByteArray>
#include <QString>

// Loads aJson into aReport. aReportID only names the report in messages.
void LoadReportTemplate(const QByteArray& aJson, TppCustomReport& aReport, const QString& aReportID);
// The template of aReport, indented, keys in the documented order; values
// at their defaults are left out.
QByteArray SaveReportTemplate(const TppCustomReport& aReport);
