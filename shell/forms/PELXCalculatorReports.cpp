#include "shell/forms/PELXCalculatorReports.h"
#include "core/types/SysUtils.h"

namespace {

bool IsNullID(const QVariant& aID)
{
    return !aID.isValid() || aID.isNull();
}

}  // namespace

// ---------------------------------------------------------------- TPELXReports

TCalculatorReport* TPELXReports::Add()
{
    return Add(new TCalculatorReport);
}

TCalculatorReport* TPELXReports::Add(TCalculatorReport* aItem)
{
    TObjectList<TCalculatorReport>::Add(aItem);
    return aItem;
}

TCalculatorReport* TPELXReports::Insert(int Index)
{
    auto report = std::make_unique<TCalculatorReport>();
    TObjectList<TCalculatorReport>::Insert(Index, report.get());
    return report.release();
}

void TPELXReports::Insert(int Index, TCalculatorReport* aReport)
{
    TObjectList<TCalculatorReport>::Insert(Index, aReport);
}

int TPELXReports::GetReportIdxByID(const QString& aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->ReportID(), aID))
            return i;
    return -1;
}

TCalculatorReport* TPELXReports::GetReportByID(const QString& aID) const
{
    const int i = GetReportIdxByID(aID);
    return i >= 0 ? Items(i) : nullptr;
}

bool TPELXReports::RemoveByID(const QString& aReportID)
{
    const int i = GetReportIdxByID(aReportID);
    if (i < 0)
        return false;
    Delete(i);
    return true;
}

bool TPELXReports::GetHasStandaloneReports() const
{
    for (const TCalculatorReport* r : *this)
        if (r->PrintStandalone())
            return true;
    return false;
}

// ---------------------------------------------------------------- TPELXReportCategory

bool TPELXReportCategory::OnlyRequiedReports() const
{
    for (const TCalculatorReport* r : FReports)
        if (!r->Required())
            return false;
    return true;
}

void TPELXReportCategory::SortReportList(const QStringList& aReportIDs)
{
    int next = 0;
    for (const QString& id : aReportIDs)
    {
        const int i = FReports.GetReportIdxByID(id);
        // An id given twice finds its report already placed in front; it
        // stays where the first mention put it.
        if (i < next)
            continue;
        FReports.Move(i, next);
        ++next;
    }
}

void TPELXReportCategory::GetRadioGroupNames(QStringList& aStrs) const
{
    for (const TCalculatorReport* r : FReports)
        if (!r->RadioGroup().isEmpty())
            aStrs << r->RadioGroup();
}

// ---------------------------------------------------------------- TPELXReportCategories

TPELXReportCategory* TPELXReportCategories::Add(const QString& aCategory)
{
    if (TPELXReportCategory* existing = ByName(aCategory))
        return existing;
    auto* category = new TPELXReportCategory(aCategory);
    TObjectList<TPELXReportCategory>::Add(category);
    return category;
}

TPELXReportCategory* TPELXReportCategories::ByName(const QString& aName) const
{
    const int i = IndexByName(aName);
    return i >= 0 ? Items(i) : nullptr;
}

int TPELXReportCategories::IndexByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), aName))
            return i;
    return -1;
}

TPELXReportCategory* TPELXReportCategories::Insert(int aIdx, const QString& aName)
{
    auto category = std::make_unique<TPELXReportCategory>(aName);
    TObjectList<TPELXReportCategory>::Insert(aIdx, category.get());
    return category.release();
}

// ---------------------------------------------------------------- TPELXCalculatorReport

TPELXCalculatorReport::TPELXCalculatorReport(TfrmPELXPrintable* aCalculator, const QString& aReportType,
                                             const QString& aDescription)
    : FCalculator(aCalculator), FReportType(aReportType), FDescription(aDescription)
{
}

TCalculatorReport* TPELXCalculatorReport::GetReportByID(const QString& aReportID) const
{
    for (const TPELXReportCategory* c : FCategories)
        if (TCalculatorReport* r = c->Reports().GetReportByID(aReportID))
            return r;
    return nullptr;
}

bool TPELXCalculatorReport::RemoveReportByID(const QString& aReportID)
{
    for (TPELXReportCategory* c : FCategories)
        if (c->Reports().RemoveByID(aReportID))
            return true;
    return false;
}

int TPELXCalculatorReport::ReportCount() const
{
    int count = 0;
    for (const TPELXReportCategory* c : FCategories)
        count += c->Reports().Count();
    return count;
}

bool TPELXCalculatorReport::HasReports() const
{
    for (const TPELXReportCategory* c : FCategories)
        if (c->HasReports())
            return true;
    return false;
}

int TPELXCalculatorReport::RadioGroupCount() const
{
    QStringList names;
    for (const TPELXReportCategory* c : FCategories)
        c->GetRadioGroupNames(names);
    return static_cast<int>(names.size());
}

TPrinterOrientation TPELXCalculatorReport::PrimaryOrientation() const
{
    int portrait = 0;
    int landscape = 0;
    for (const TPELXReportCategory* c : FCategories)
        for (const TCalculatorReport* r : c->Reports())
            (r->Orientation() == poPortrait ? portrait : landscape) += 1;
    return portrait > landscape ? poPortrait : poLandscape;
}

// ---------------------------------------------------------------- TPELXCalculatorReports

TPELXCalculatorReport* TPELXCalculatorReports::Add(TPELXCalculatorReport* aItem)
{
    TObjectList<TPELXCalculatorReport>::Add(aItem);
    return aItem;
}

TPELXCalculatorReport* TPELXCalculatorReports::Add(TfrmPELXPrintable* aCalculator, const QString& aReportType,
                                                   const QString& aDescription)
{
    return Add(new TPELXCalculatorReport(aCalculator, aReportType, aDescription));
}

TCalculatorReport* TPELXCalculatorReports::FindReportByID(const QString& aReportID) const
{
    for (const TPELXCalculatorReport* entry : *this)
        if (TCalculatorReport* r = entry->GetReportByID(aReportID))
            return r;
    return nullptr;
}

TPELXCalculatorReport* TPELXCalculatorReports::GetCalculatorByID(const QString& aReportID) const
{
    for (TPELXCalculatorReport* entry : *this)
        if (entry->GetReportByID(aReportID))
            return entry;
    return nullptr;
}

TPELXReportCategory* TPELXCalculatorReports::GetRptCategoryByID(const QString& aReportID) const
{
    for (const TPELXCalculatorReport* entry : *this)
        for (TPELXReportCategory* c : entry->Categories())
            if (c->Reports().GetReportIdxByID(aReportID) >= 0)
                return c;
    return nullptr;
}

bool TPELXCalculatorReports::HasRadioGroups() const
{
    for (const TPELXCalculatorReport* entry : *this)
        if (entry->RadioGroupCount() > 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- TSelectedReport(s)

TSelectedReport::TSelectedReport(const QVariant& aReportID, bool aSelected)
    : FReportID(aReportID), FReportIDVarType(aReportID.typeId()), FSelected(aSelected)
{
}

bool TSelectedReport::SameReportID(const QVariant& aReportID) const
{
    if (IsNullID(aReportID))
        return IsNullID(FReportID);
    const QString stored = IsNullID(FReportID) ? QString() : FReportID.toString();
    return SameText(stored, aReportID.toString());
}

TSelectedReport* TSelectedReports::Add(const QVariant& aReportID, bool aSelected)
{
    auto* report = new TSelectedReport(aReportID, aSelected);
    TObjectList<TSelectedReport>::Add(report);
    return report;
}
