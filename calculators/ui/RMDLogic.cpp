#include "calculators/ui/RMDLogic.h"

#include "calculators/RMDResults.h"
#include "core/types/ColumnModel.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TRMDInputStates RMDInputStates(bool aIs403bAct, Word aClientBirthYear, double aClientEOYAge)
{
    TRMDInputStates states;
    states.Dec311986BalanceEnabled = aIs403bAct;
    states.YTDDistributionsEnabled = HasReachedRMDAge(aClientBirthYear, aClientEOYAge);
    states.DepositsEnabled = !states.YTDDistributionsEnabled;
    return states;
}

TIncreaseEditorSetup IncreaseEditorSetup(TIncreaseMethod aMethod)
{
    TIncreaseEditorSetup setup;
    setup.DisplayFormat = QString::fromLatin1(IncreaseMethodFormats[aMethod]);
    switch (aMethod)
    {
    case imPercent: return {true, setup.DisplayFormat, 4, 19.9999};
    case imDollar: return {true, setup.DisplayFormat, 2, 9999.99};
    case imNone: break;
    }
    return setup;
}

const QStringList& RMDGridColumnNames()
{
    static const QStringList names{u"ClientBene"_s,
                                   u"Year"_s,
                                   u"ClientAge"_s,
                                   u"BeneAge"_s,
                                   u"StartOfYearBalance"_s,
                                   u"AnnualDeposit"_s,
                                   u"RequiredDistribution"_s,
                                   u"RMDFactor"_s,
                                   u"InterestEarned"_s,
                                   u"EndOfYearBalance"_s,
                                   u"CompareDist"_s,
                                   u"CompareEOYBalance"_s};
    return names;
}

int RMDGridColumn(const QString& aName)
{
    return static_cast<int>(RMDGridColumnNames().indexOf(aName));
}

std::vector<TColumn<TRMDYearRow>> RMDGridColumns()
{
    std::vector<TColumn<TRMDYearRow>> columns;
    for (const QString& name : RMDGridColumnNames())
        columns.push_back(FieldColumn<TRMDYearRow>(TRMDYearRow::Fields().Field(name)));
    return columns;
}

const QStringList& RMDBeneficiaryColumnNames()
{
    static const QStringList names{u"ClientBene"_s, u"BeneAge"_s};
    return names;
}

const QStringList& RMDCompareColumnNames()
{
    static const QStringList names{u"CompareDist"_s, u"CompareEOYBalance"_s};
    return names;
}

QString RMDTotalDistributionText(const std::vector<TRMDYearRow>& aYears)
{
    Currency total;
    for (const TRMDYearRow& year : aYears)
        total += year.RequiredDistribution;
    return FormatFloat(u"$#,0"_s, total.ToDouble());
}

TRMDChartPoint RMDChartPoint(const TRMDYearRow& aYear, const QString& aAgeLabel, const QString& aMarkText)
{
    TRMDChartPoint point;
    point.Balance = aYear.EndOfYearBalance.ToDouble();
    if (aYear.RequiredDistribution > Currency())
        point.Distribution = aYear.RequiredDistribution.ToDouble();
    point.CompareBalance = aYear.CompareEOYBalance;
    if (aYear.CompareDist > 0)
        point.CompareDistribution = aYear.CompareDist;
    point.AgeLabel = aAgeLabel;
    point.MarkText = aMarkText;
    return point;
}

std::optional<TRMDChartSeries> RMDGraphicSeries(const QString& aBaseName, const QString& aSubName,
                                                TRMDChartSeries aShown)
{
    if (aBaseName.compare(u"imgRMDChart"_s, Qt::CaseInsensitive) == 0)
        return aShown;
    if (aBaseName.compare(u"imgRMD"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (aSubName.compare(u"Balances"_s, Qt::CaseInsensitive) == 0)
        return rcsBalance;
    if (aSubName.compare(u"Dist"_s, Qt::CaseInsensitive) == 0)
        return rcsDistributions;
    return std::nullopt;
}

namespace {

// The text an editor shows.
QString EditorText(const QWidget* aControl)
{
    if (const auto* edit = qobject_cast<const TCustomEdit*>(aControl))
        return edit->Text();
    if (const auto* combo = qobject_cast<const QComboBox*>(aControl))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(aControl))
        return line->text();
    return QString();
}

void AddPromptItems(const QLayout* aLayout, const TLayoutGroup* aGroup, std::vector<TRMDPromptItem>& aItems)
{
    for (int i = 0; i < aLayout->count(); ++i)
    {
        QWidget* widget = aLayout->itemAt(i)->widget();
        if (!widget || !widget->isVisibleTo(aGroup) || !widget->isEnabled() || qobject_cast<QRadioButton*>(widget))
            continue;
        if (const auto* box = qobject_cast<const QCheckBox*>(widget))
            aItems.push_back({box->text(), box->isChecked() ? u"Yes"_s : u"No"_s});
        else if (const auto* item = qobject_cast<const TLayoutItem*>(widget); item && item->Control())
        {
            if (const auto* box = qobject_cast<const QCheckBox*>(item->Control()))
                aItems.push_back({box->text(), box->isChecked() ? u"Yes"_s : u"No"_s});
            else
                aItems.push_back({item->Caption(), EditorText(item->Control()).trimmed()});
        }
        else if (const auto* group = qobject_cast<const TLayoutGroup*>(widget))
            AddPromptItems(group->ContentLayout(), aGroup, aItems);
    }
}

}   // namespace

std::vector<TRMDPromptItem> RMDGroupPromptItems(const TLayoutGroup* aGroup)
{
    std::vector<TRMDPromptItem> items;
    AddPromptItems(aGroup->ContentLayout(), aGroup, items);
    return items;
}
