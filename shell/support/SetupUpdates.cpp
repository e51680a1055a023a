#include "shell/support/SetupUpdates.h"

#include "core/ConfigFields.h"
#include "core/NumberRoutines.h"
#include "core/StateTable.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionAppUpdates = u"AppUpdates"_s;
const QString SectionMain = u"Main"_s;
const QString LastCheckUpdateValue = u"LastCheckUpdate"_s;

// The last day a TDateTime can hold (31 December 9999).
constexpr int MaxDayNumber = 2958465;

// The ids of a stored list: whole numbers above 0, others skipped.
void ReadStateIds(const QString& aText, TIntegerList& aList)
{
    aList.Clear();
    for (const QString& piece : aText.split(QLatin1Char(',')))
    {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok && id > 0)
            aList.Add(id);
    }
}

QString StateIdsText(const TIntegerList& aList)
{
    QStringList ids;
    for (int i = 0; i < aList.Count(); ++i)
        ids << QString::number(aList[i]);
    return ids.join(QLatin1Char(','));
}

}   // namespace

int CheckForUpdateFrequencyDays(TCheckForUpdateFrequency aFrequency)
{
    switch (aFrequency)
    {
    case cfufWeekly: return 7;
    case cfufMonthly: return 30;
    default: return 1;
    }
}

QString CheckForUpdateFrequencyName(TCheckForUpdateFrequency aFrequency)
{
    switch (aFrequency)
    {
    case cfufWeekly: return u"Weekly"_s;
    case cfufMonthly: return u"Monthly"_s;
    default: return u"Daily"_s;
    }
}

// ---------------------------------------------------------------- TSetupUpdates

TSetupUpdates::TSetupUpdates(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TSetupUpdates::~TSetupUpdates() = default;

void TSetupUpdates::SetFrequency(TCheckForUpdateFrequency aValue)
{
    FFrequency = (aValue >= cfufDaily && aValue <= cfufMonthly) ? aValue : cfufDaily;
}

void TSetupUpdates::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TSetupUpdates.LoadSettings"_s);
    // Settings of versions before the section "AppUpdates" kept the two
    // values in "Main".
    const QString section = aINIFile.SectionExists(SectionAppUpdates) ? SectionAppUpdates : SectionMain;
    TConfigFields{
        {section, u"CheckForUpdates"_s, FActive, true},
        {section, u"CheckForUpdateFreq"_s, FFrequency, cfufDaily, cfufMonthly},
    }
        .Load(aINIFile);
    ReadStateIds(aINIFile.ReadString(SectionAppUpdates, u"StateIds"_s, QString()), FStateIDs);

    FLastChecked = 0;
    std::unique_ptr<TRegistry> reg = OpenMakerRegistryKey();
    if (reg->HasCurrentKey())
    {
        const int day = reg->ReadIntegerDef(LastCheckUpdateValue, 0);
        // A hand-edited value that is no day number means "never".
        FLastChecked = (day < 0 || day > MaxDayNumber) ? 0 : day;
    }
}

TConfigFields TSetupUpdates::Fields()
{
    return {
        {SectionAppUpdates, u"CheckForUpdates"_s, FActive, true},
        {SectionAppUpdates, u"CheckForUpdateFreq"_s, FFrequency, cfufDaily, cfufMonthly},
        TConfigField::Custom(SectionAppUpdates, u"StateIDs"_s, {},
                             [this](TCustomIniFile& aIF) {
                                 aIF.WriteString(SectionAppUpdates, u"StateIDs"_s, StateIdsText(FStateIDs));
                             }),
    };
}

void TSetupUpdates::SaveSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TSetupUpdates.SaveSettings"_s);
    Fields().Save(aINIFile);
    std::unique_ptr<TRegistry> reg = OpenMakerRegistryKey();
    if (!reg->HasCurrentKey())
        throw ERegistryException(u"Failed to set data for '%1'"_s.arg(LastCheckUpdateValue));
    reg->WriteInteger(LastCheckUpdateValue, FLastChecked);
}

QString TSetupUpdates::StateAbbrs() const
{
    QStringList abbrs;
    for (int i = 0; i < FStateIDs.Count(); ++i)
    {
        const QString abbr = GetStateAbbreviation(FStateIDs[i]);
        if (!abbr.isEmpty())
            abbrs << abbr;
    }
    return abbrs.join(QLatin1Char(','));
}

bool TSetupUpdates::CheckForUpdate() const
{
    if (!FActive)
        return false;
    const long long today = static_cast<long long>(std::floor(Date()));
    return today >= static_cast<long long>(FLastChecked) + CheckForUpdateFrequencyDays(FFrequency);
}

TSettingsRegistration SetupUpdatesRegistration()
{
    return {u"Updates"_s, ConfigClassOf<TSetupUpdates>()};
}

QString SelectedStatesText(const QStringList& aCheckedNames)
{
    return aCheckedNames.isEmpty() ? u"None"_s : aCheckedNames.join(u", "_s);
}

// ---------------------------------------------------------------- TfrmSetupUpdates

TfrmSetupUpdates::TfrmSetupUpdates(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupUpdates"_s)
{
    FSetup = GetConfigAs<TSetupUpdates>(u"Updates"_s);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgOptions = AddLayoutGroup(lctrlData, u"lgOptions"_s, QString());
    chkActive = AddLayoutCheckBox(lgOptions, u"chkActive"_s, u"Automatically Check for Updates"_s);
    cbFrequency = AddComboBox(lgOptions, u"cbFrequency"_s, u"Frequency"_s);
    for (TCheckForUpdateFrequency f : {cfufDaily, cfufWeekly, cfufMonthly})
        cbFrequency->addItem(CheckForUpdateFrequencyName(f));
    if (TLayoutItem* item = LayoutItemOf(cbFrequency))
        item->setMaximumWidth(260);
    // The options keep their height; the list of states takes the rest.
    lgOptions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    lgStates = AddLayoutGroup(lctrlData, u"lgStates"_s, QString());
    lblStatesHeader =
        new QLabel(u"Select which state(s) you would like to be notified when an update occurs"_s, lgStates);
    lblStatesHeader->setObjectName(u"lblStatesHeader"_s);
    lblStatesHeader->setWordWrap(true);
    lgStates->Add(lblStatesHeader);
    clbStates = AddCheckListBox(lgStates, u"clbStates"_s, QString());
    for (const TPELXStates& s : StateTable)
        if (s.IsState && s.StateID > 0)
            clbStates->AddItem(s.Name, s.StateID);

    auto* buttons = new QWidget(lgStates);
    buttons->setObjectName(u"pnlStateButtons"_s);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btnSelectAll = new QPushButton(u"Select &All"_s, buttons);
    btnSelectAll->setObjectName(u"btnSelectAll"_s);
    btnSelectNone = new QPushButton(u"Select &None"_s, buttons);
    btnSelectNone->setObjectName(u"btnSelectNone"_s);
    btnInvert = new QPushButton(u"Invert &Selection"_s, buttons);
    btnInvert->setObjectName(u"btnInvert"_s);
    row->addWidget(btnSelectAll);
    row->addWidget(btnSelectNone);
    row->addWidget(btnInvert);
    row->addStretch(1);
    lgStates->Add(buttons);

    auto* selected = new QWidget(lgStates);
    selected->setObjectName(u"pnlSelectedStates"_s);
    auto* selectedRow = new QHBoxLayout(selected);
    selectedRow->setContentsMargins(0, 0, 0, 0);
    lblSelectedCaption = new QLabel(u"Selected States:"_s, selected);
    lblSelectedCaption->setObjectName(u"lblSelectedCaption"_s);
    lblSelectedCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSelectedStates = new QLabel(selected);
    lblSelectedStates->setObjectName(u"lblSelectedStates"_s);
    lblSelectedStates->setWordWrap(true);
    lblSelectedStates->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSelectedStates->setFixedWidth(250);
    selectedRow->addWidget(lblSelectedCaption);
    selectedRow->addWidget(lblSelectedStates);
    selectedRow->addStretch(1);
    lgStates->Add(selected);

    using S = TSetupUpdates;
    Bind(chkActive, FSetup, &S::Active, &S::SetActive);
    Bind(cbFrequency, FSetup, &S::Frequency, &S::SetFrequency);

    connect(chkActive, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(clbStates, &TCheckListBox::CheckChanged, this, [this] {
        if (!FLoading)
            UpdateControls();
    });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAllChecked(1); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { SetAllChecked(0); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { SetAllChecked(2); });
    UpdateControls();
}

QList<int> TfrmSetupUpdates::CheckedStateIds() const
{
    QList<int> ids;
    for (int i = 0; i < clbStates->ItemCount(); ++i)
        if (clbStates->Checked(i))
            ids << clbStates->Tag(i);
    return ids;
}

void TfrmSetupUpdates::SetAllChecked(int aMode)
{
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        for (int i = 0; i < clbStates->ItemCount(); ++i)
            clbStates->SetChecked(i, aMode == 2 ? !clbStates->Checked(i) : aMode == 1);
    }
    UpdateControls();
}

void TfrmSetupUpdates::UpdateControls()
{
    const bool active = chkActive->isChecked();
    cbFrequency->setEnabled(active);
    if (TLayoutItem* item = LayoutItemOf(cbFrequency))
        item->setEnabled(active);
    lgStates->setEnabled(active);

    QStringList names;
    int checked = 0;
    for (int i = 0; i < clbStates->ItemCount(); ++i)
        if (clbStates->Checked(i))
        {
            names << clbStates->ItemText(i);
            ++checked;
        }
    btnSelectAll->setEnabled(checked < clbStates->ItemCount());
    btnSelectNone->setEnabled(checked > 0);
    lblSelectedStates->setText(SelectedStatesText(names));
    UpdateSelectedStatesWidth();
}

void TfrmSetupUpdates::UpdateSelectedStatesWidth()
{
    const int groupWidth = lgStates->contentsRect().width();
    const int captionWidth = lblSelectedCaption->sizeHint().width();
    // Before the first layout the group has no size yet.
    const int width = (groupWidth <= 0 || !lgStates->isVisible()) ? 250 : groupWidth - captionWidth - 20;
    lblSelectedStates->setFixedWidth(std::max(width, 50));
}

void TfrmSetupUpdates::resizeEvent(QResizeEvent* aEvent)
{
    TfrmSetupBase::resizeEvent(aEvent);
    UpdateSelectedStatesWidth();
}

void TfrmSetupUpdates::LoadSettings()
{
    if (!FSetup)
        return;
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        TfrmSetupBase::LoadSettings();
        for (int i = 0; i < clbStates->ItemCount(); ++i)
            clbStates->SetChecked(i, FSetup->StateIds().ValueExists(clbStates->Tag(i)));
    }
    UpdateControls();
}

void TfrmSetupUpdates::SaveSettings()
{
    if (!FSetup)
        return;
    TfrmSetupBase::SaveSettings();
    TIntegerList& ids = FSetup->StateIds();
    ids.Clear();
    for (int id : CheckedStateIds())
        ids.Add(id);
}

void RegisterSetupUpdates()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupUpdates>());
}
