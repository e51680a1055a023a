#include "shell/forms/CustomPromptBaseForm.h"

#include "core/Config.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/SystemFolders.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/EditHelpers.h"
#include "platform/script/Scripter.h"
#include "platform/script/StdLibraries.h"
#include "platform/trace/Trace.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "shell/forms/PromptEditValues.h"
#include "shell/forms/ScriptControls.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDevice>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString CustomPromptsFormName = u"frmCustomPrompts"_s;

bool PromptOffersMaxValue(const TCustomPromptDef* aDef)
{
    return aDef && aDef->AllowMaxValueSelection && PROMPT_TYPE_ALLOW_MAX_VALUE_SELECTION().Contains(aDef->PromptType);
}

// A saved value as text: numbers (dates too) so that they read back exactly.
QString PromptSaveText(const script::Value& aValue)
{
    if (aValue.IsNumber())
        return QString::number(aValue.ToDouble(), 'g', 17);
    return aValue.IsNull() || aValue.IsEmpty() ? QString() : aValue.ToString();
}

double ReadPromptFloat(const TMemIniFile& aIF, const QString& aSection, const QString& aKey, double aDefault)
{
    double value = 0;
    return TryStrToFloat(aIF.ReadString(aSection, aKey, QString()).trimmed(), value) ? value : aDefault;
}

QString PromptTypeName(TCustomEditorType aType)
{
    const TEnumName* name = CustomEditorTypeNames().Find(static_cast<int>(aType));
    return name ? name->Identifier : QString::number(static_cast<int>(aType));
}

constexpr char TextAreaWidthProperty[] = "pelxPromptTextWidth";
// On an editor's text field: the editor whose pop-up the calculator key
// opens, and whether it is the contribution pop-up.
constexpr char PopupEditorProperty[] = "pelxPromptPopupEditor";
constexpr char ContribPopupProperty[] = "pelxPromptContribPopup";

// aText broken at blanks into lines no wider than aWidth (a word wider
// than that stands on its own line).
QString WrapPromptCaption(const QFontMetrics& aMetrics, const QString& aText, int aWidth)
{
    QStringList lines;
    QString line;
    for (const QString& word : aText.split(u' ', Qt::SkipEmptyParts))
    {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && aMetrics.horizontalAdvance(candidate) > aWidth)
        {
            lines << line;
            line = word;
        }
        else
            line = candidate;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(u'\n');
}

}   // namespace

void FitPromptLabelHeight(QLabel* aLabel)
{
    aLabel->setMinimumHeight(
        aLabel->heightForWidth(aLabel->width() - aLabel->contentsMargins().left() - aLabel->contentsMargins().right()));
}

// The text shown in place of a numeric editor while the agent chose the
// maximum value, with a drop-down button of its own at the right.
class TMaxValueLabel : public QLabel
{
public:
    explicit TMaxValueLabel(QWidget* aParent = nullptr) : QLabel(aParent), FButton(new QToolButton(this))
    {
        FButton->setObjectName(u"btnDropDown"_s);
        FButton->setArrowType(Qt::DownArrow);
        FButton->setAutoRaise(true);
        FButton->setFocusPolicy(Qt::NoFocus);
        setContentsMargins(0, 0, FButton->sizeHint().width(), 0);
    }
    QToolButton* Button() const { return FButton; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override
    {
        QLabel::resizeEvent(aEvent);
        const int side = std::min(height(), FButton->sizeHint().width());
        FButton->setGeometry(width() - side, (height() - side) / 2, side, side);
    }

private:
    QToolButton* FButton;
};

TfrmCustomPromptBaseForm::TfrmCustomPromptBaseForm(QWidget* aOwner, const QString& aName)
    : TPELXBaseForm(aOwner, aName), FCustomPromptAssns(std::make_unique<TPromptAndControlAssns>())
{
    TLoadingScope loading(*this);
    CreateComponents();
    for (QObject* comp : findChildren<QObject*>())
        FProtectedComps.append(comp);
}

TfrmCustomPromptBaseForm::~TfrmCustomPromptBaseForm()
{
    // The editors may live in another window's layout: they go with this
    // window, their owner.
    FCustomPromptAssns->Clear();
    FScripter.reset();
    FreeOwnedComponents();
}

void TfrmCustomPromptBaseForm::OwnComponent(QObject* aComp)
{
    FOwnedComps.append(aComp);
}

void TfrmCustomPromptBaseForm::FreeOwnedComponents()
{
    // Last first; a control freed with its layout item drops out by itself.
    for (qsizetype i = FOwnedComps.size() - 1; i >= 0; --i)
        delete FOwnedComps[i].data();
    FOwnedComps.clear();
}

void TfrmCustomPromptBaseForm::CreateComponents()
{
    FRepository = new TEditRepository(this);
    FRepository->setObjectName(u"EditRepository"_s);
    FContribPercent = FRepository->CreateItem<TEditRepositoryCurrencyItem>(u"eriContribPercent"_s);
    FContribDollar = FRepository->CreateItem<TEditRepositoryCurrencyItem>(u"eriContribDollar"_s);
    TCurrencyEditProperties& percent = FContribPercent->Properties();
    percent.SetMinValue(0);
    percent.SetMaxValue(ContribPercentMax);
    percent.SetDisplayFormat(u"0.00%"_s);
    TCurrencyEditProperties& dollar = FContribDollar->Properties();
    dollar.SetMinValue(0);
    dollar.SetMaxValue(ContribDollarMax);
    for (TCurrencyEditProperties* props : {&percent, &dollar})
        AddEditButton(*props, bkDown,
                      [this](QObject* Sender, int) { OpenContribPopup(qobject_cast<QWidget*>(Sender)); });

    FContribMenu = new QMenu(this);
    FContribMenu->setObjectName(u"dxbpumContribMethod"_s);
    FContribMenu->setTitle(u"Contribution Method"_s);
    FContribMenu->addSection(u"Contribution Method"_s);
    FContribDollarAction =
        AddPopupChoice(FContribMenu, u"&Dollar"_s, u"dxbbContribDollar"_s, [this] { ContribMethodClick(ccmDollar); });
    FContribPercentAction = AddPopupChoice(FContribMenu, u"&Percent"_s, u"dxbbContribPercent"_s,
                                           [this] { ContribMethodClick(ccmPercent); });

    FRolloverMenu = new QMenu(this);
    FRolloverMenu->setObjectName(u"dxbpumRolloverMethod"_s);
    FRolloverEnterValueAction =
        AddPopupChoice(FRolloverMenu, u"&Enter Value"_s, u"dxbbRolloverEnterValue"_s, [this] { MaxValueClick(false); });
    FRolloverMaxAction =
        AddPopupChoice(FRolloverMenu, u"Maximum Value"_s, u"dxbbRolloverMax"_s, [this] { MaxValueClick(true); });
}

QAction* TfrmCustomPromptBaseForm::AddPopupChoice(QMenu* aMenu, const QString& aCaption, const QString& aName,
                                                  std::function<void()> aChosen)
{
    QAction* action = aMenu->addAction(aCaption);
    action->setObjectName(aName);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, std::move(aChosen));
    return action;
}

bool TfrmCustomPromptBaseForm::IsProtected(const QObject* aComp) const
{
    return std::any_of(FProtectedComps.begin(), FProtectedComps.end(),
                       [aComp](const QPointer<QObject>& p) { return p.data() == aComp; });
}

// ------------------------------------------------------------------ script

void TfrmCustomPromptBaseForm::AddScriptObject(const QString& aName, script::ObjectHandle aObject)
{
    for (auto& entry : FScriptObjects)
        if (entry.first.compare(aName, Qt::CaseInsensitive) == 0)
        {
            entry.second = aObject;
            return;
        }
    FScriptObjects.append({aName, aObject});
}

void TfrmCustomPromptBaseForm::LoadScript(const QStringList& aScript)
{
    QString text = aScript.join(u"\r\n"_s);
    FHasScript = !text.trimmed().isEmpty();
    if (!FHasScript)
        return;
    if (!FScripter)
    {
        FScripter = std::make_unique<script::TatScripter>();
        FScripter->OnCompileError = [this](const script::TatScriptErrorInfo& e) {
            ScriptCompileError(e.Row, e.Col, e.Message);
        };
        FScripter->OnRuntimeError = [this](const script::TatScriptErrorInfo& e) {
            ScriptRuntimeError(e.Row, e.Col, e.Message);
        };
        script::AddScriptLibraries(*FScripter, script::skCustomPrompt);
    }
    // The controls of this build of the window (made again after a Reset).
    QList<QWidget*> controls;
    for (const TPromptAndControlAssn* assn : *FCustomPromptAssns)
    {
        if (auto* control = qobject_cast<QWidget*>(assn->Control()))
            controls << control;
        for (int i = 0; i < assn->AddControls.Count(); ++i)
            if (auto* extra = qobject_cast<QWidget*>(assn->AddControls.Items(i)))
                controls << extra;
    }
    AddFormToScripter(*FScripter, this, controls);
    for (const auto& [name, handle] : FScriptObjects)
        FScripter->AddObject(name, handle);

    if (objectName().compare(CustomPromptsFormName, Qt::CaseInsensitive) != 0 &&
        text.contains(CustomPromptsFormName, Qt::CaseInsensitive))
        text.replace(CustomPromptsFormName, objectName(), Qt::CaseInsensitive);
    if (TracingOn)
        TTrace::Instance().SendLines(u"Custom prompts FScripter.SourceCode.Text"_s, text.split(u"\r\n"_s));
    FScriptErrorOccurred = false;
    FScripter->SetSourceCode(text);
    FScripter->Compile();
}

void TfrmCustomPromptBaseForm::RunScript()
{
    if (!FHasScript || !FScripter || !FScripter->Compiled())
        return;
    // What the script writes into the editors is no entry of the agent's.
    TLoadingScope loading(*this);
    try
    {
        FScripter->Execute();
    }
    catch (const script::EScriptError&)
    {
        // Reported through OnRuntimeError.
    }
    catch (const Exception& e)
    {
        ScriptRuntimeError(0, 0, e.Message());
    }
}

void TfrmCustomPromptBaseForm::ClearScript()
{
    FScriptErrorOccurred = false;
    FHasScript = false;
    if (FScripter)
        FScripter->SetSourceCode(QString());
}

// The texts are filled in one pass: a "%1" in a plan's name or an error
// message stays as it is.
void TfrmCustomPromptBaseForm::ScriptCompileError(int aRow, int aCol, const QString& aMessage)
{
    const QString text =
        u"%1 [ID: %2] GUI Script Compile Time Error\n\nLine %3, Column %4: %5. Calculation Canceled. (%6)"_s.arg(
            FProductName, QString::number(FProductID), QString::number(aRow), QString::number(aCol), aMessage,
            QString::fromLatin1(metaObject()->className()));
    bool show = true;
    if (OnCompileException)
        OnCompileException(this, aRow, aCol, text, show);
    if (show)
        MessageDlg(text, mtError, mbOK);
}

void TfrmCustomPromptBaseForm::ScriptRuntimeError(int aRow, int aCol, const QString& aMessage)
{
    const QString text =
        u"%1 [ID: %2] GUI Script Run Time Error\n\n%3Line %4, Character %5: %6. Calculation Canceled. (%7)"_s.arg(
            FProductName, QString::number(FProductID), FRunTimeErrorMsg, QString::number(aRow), QString::number(aCol),
            aMessage, QString::fromLatin1(metaObject()->className()));
    MessageDlg(text, mtError, mbOK);
    // The message and the script go to the script-errors folder for support.
    QFile log(GetUniqueFileName(GetScriptErrorsFolder() + u"ScriptError%d.txt"_s));
    if (log.open(QIODevice::WriteOnly))
        log.write((text + u"\r\n\r\n"_s + (FScripter ? FScripter->SourceCode() : QString())).toUtf8());
    FScriptErrorOccurred = true;
}

void TfrmCustomPromptBaseForm::AfterCalcUpdateControls()
{
    if (FHasScript)
        RunScript();
}

// ---------------------------------------------------------------- editors

QWidget* TfrmCustomPromptBaseForm::CreatePromptEditor(const TCustomPromptDef& aDef, TAddControls& aAddControls)
{
    QWidget* editor = nullptr;
    const auto currency = [this](const TCustomPromptDef& aDef, bool aBounds) {
        auto* edit = new TCurrencyEdit;
        TCurrencyEditProperties& props = edit->Properties();
        if (aBounds && aDef.HasMinValue)
            props.SetMinValue(aDef.MinValue);
        if (aBounds && aDef.HasMaxValue)
            props.SetMaxValue(aDef.MaxValue);
        edit->SetValue(PromptNumberOrZero(script::Value(aDef.DefaultValue())));
        return edit;
    };
    switch (aDef.PromptType)
    {
    case cetComboBox: {
        auto* combo = new QComboBox;
        script::TStringList list;
        list.SetCommaText(aDef.Details);
        combo->addItems(list.Items);
        combo->setCurrentIndex(combo->findText(aDef.DefaultValue(), Qt::MatchFixedString));
        editor = combo;
        break;
    }
    case cetCheckbox: {
        auto* check = new QCheckBox(aDef.Caption);
        check->setChecked(aDef.DefaultValue().compare(u"1"_s, Qt::CaseInsensitive) == 0);
        const int textWidth = check->fontMetrics().horizontalAdvance(aDef.Caption);
        if (textWidth > ScaleByPPI(220))
        {
            // A check box has no word wrap of its own: the caption is
            // broken into lines that fit beside the box.
            check->setText(WrapPromptCaption(check->fontMetrics(), aDef.Caption, ScaleByPPI(220 - 25)));
            check->setFixedWidth(ScaleByPPI(220));
        }
        else
            check->setFixedWidth(textWidth + ScaleByPPI(25));
        editor = check;
        break;
    }
    case cetInteger: {
        const double value = PromptNumberOrZero(script::Value(aDef.DefaultValue()));
        if (PromptOffersMaxValue(&aDef))
        {
            auto* spin = new TSpinEditMaxValue;
            if (aDef.HasMinValue)
                spin->SetMinValue(aDef.MinValue);
            if (aDef.HasMaxValue)
                spin->SetMaxValue(aDef.MaxValue);
            spin->SetValue(value);
            spin->SetOnDropDownMenu([this](QObject* Sender) { OpenMaxValuePopup(qobject_cast<QWidget*>(Sender)); });
            editor = spin;
        }
        else
        {
            auto* spin = new TSpinEdit;
            if (aDef.HasMinValue)
                spin->Properties().SetMinValue(aDef.MinValue);
            if (aDef.HasMaxValue)
                spin->Properties().SetMaxValue(aDef.MaxValue);
            spin->SetValue(value);
            editor = spin;
        }
        break;
    }
    case cetFloat: {
        TCurrencyEdit* edit = currency(aDef, true);
        if (!aDef.DisplayFormat.isEmpty())
            edit->Properties().SetDisplayFormat(aDef.DisplayFormat);
        edit->Properties().SetDecimalPlaces(aDef.DecimalPlaces);
        edit->SetValue(edit->Value());
        editor = edit;
        break;
    }
    case cetLabel: {
        auto* label = new QLabel(aDef.DefaultValue());
        label->setWordWrap(true);
        label->setFixedWidth(ScaleByPPI(100));
        FitPromptLabelHeight(label);
        editor = label;
        break;
    }
    case cetNotation:
    case cetPrintNotation: return nullptr;
    case cetDateEdit: {
        auto* date = new TDateEdit;
        if (aDef.HasMinValue)
            date->Properties().SetMinDate(aDef.MinValue);
        if (aDef.HasMaxValue)
            date->Properties().SetMaxDate(aDef.MaxValue);
        // The display format follows the program's short date format.
        date->SetDate(PromptNumberOrZero(script::Value(aDef.DefaultValue())));
        editor = date;
        break;
    }
    case cetRateOfReturn: {
        TCurrencyEdit* edit = currency(aDef, false);
        TCurrencyEditProperties& props = edit->Properties();
        props.SetMinValue(0);
        props.SetMaxValue(12);
        props.SetDecimalPlaces(aDef.DecimalPlaces);
        props.SetDisplayFormat(aDef.DecimalPlaces < 1 ? u"0%"_s
                                                      : u",0."_s + QString(aDef.DecimalPlaces, u'0') + u"%"_s);
        edit->SetValue(edit->Value());
        editor = edit;
        break;
    }
    case cetActBalance:
    case cetSSIncome: {
        const bool balance = aDef.PromptType == cetActBalance;
        TCurrencyEdit* edit = currency(aDef, false);
        TCurrencyEditProperties& props = edit->Properties();
        props.SetMinValue(balance ? CUSTOM_FIELD_BALANCE_MIN : CUSTOM_FIELD_SS_INCOME_MIN);
        props.SetMaxValue(balance ? CUSTOM_FIELD_BALANCE_MAX : CUSTOM_FIELD_SS_INCOME_MAX);
        props.SetDisplayFormat(
            QString::fromUtf16(balance ? CUSTOM_FIELD_BALANCE_DISPLAY_FORMAT : CUSTOM_FIELD_SS_INCOME_DISPLAY_FORMAT));
        props.SetDecimalPlaces(balance ? CUSTOM_FIELD_BALANCE_NUM_DECIMALS : CUSTOM_FIELD_SS_INCOME_NUM_DECIMALS);
        edit->setProperty(TextAreaWidthProperty,
                          ScaleByPPI(balance ? CUSTOM_FIELD_BALANCE_WIDTH : CUSTOM_FIELD_SS_INCOME_WIDTH));
        edit->SetValue(edit->Value());
        editor = edit;
        break;
    }
    case cetContrib: {
        auto* edit = new TCurrencyEdit;
        edit->SetRepositoryItem(FContribPercent);
        edit->SetValue(std::clamp(PromptNumberOrZero(script::Value(aDef.DefaultValue())), 0.0, ContribPercentMax));
        editor = edit;
        break;
    }
    case cetCheckComboBox: {
        auto* box = new TCheckComboBox;
        FillPromptCheckCombo(box, aDef);
        // Wide enough for "None selected" and the longest item.
        int text = box->fontMetrics().horizontalAdvance(box->EmptySelectionText());
        for (int i = 0; i < box->ItemCount(); ++i)
            text = std::max(text, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        box->setMinimumWidth(text + ScaleByPPI(32));
        editor = box;
        break;
    }
    default: throw Exception(u"Custom Prompt Type not defined: "_s + PromptTypeName(aDef.PromptType));
    }
    editor->setObjectName(aDef.Name);
    OwnComponent(editor);

    if (PromptOffersMaxValue(&aDef))
    {
        if (auto* edit = qobject_cast<TCurrencyEdit*>(editor))
        {
            AddEditButton(edit->Properties(), bkDown,
                          [this](QObject* Sender, int) { OpenMaxValuePopup(qobject_cast<QWidget*>(Sender)); });
        }
        auto* label = new TMaxValueLabel;
        label->setObjectName(aDef.Name + QString::fromUtf16(CustomPromptMaxSuffix));
        label->setText(aDef.MaxValueText + u"  "_s);
        label->setWordWrap(true);
        label->setFixedWidth(ScaleByPPI(100));
        FitPromptLabelHeight(label);
        connect(label->Button(), &QToolButton::clicked, this, [this, label] { OpenMaxValuePopup(label); });
        OwnComponent(label);
        aAddControls.Add(label);
    }
    // A fixed width for the text, as the table gives it, keeps the editor's
    // buttons beside it: a figure is never cut by its own drop-down button.
    if (const QVariant textWidth = editor->property(TextAreaWidthProperty); textWidth.isValid())
    {
        int buttons = 0;
        if (auto* edit = qobject_cast<TCustomEdit*>(editor))
            for (const QToolButton* button : edit->EditButtons())
                buttons += button->sizeHint().width();
        editor->setFixedWidth(textWidth.toInt() + buttons);
    }
    if (aDef.CustomizableWidth() && aDef.EditorWidth > 0)
    {
        const auto* spinMax = qobject_cast<TSpinEditMaxValue*>(editor);
        editor->setFixedWidth(ScaleByPPI(aDef.EditorWidth + (spinMax ? spinMax->ButtonWidth() : 0)));
    }
    WireChangeEvents(editor);
    // The calculator key opens the editor's pop-up.
    const bool contrib = aDef.PromptType == cetContrib;
    if (contrib || PromptOffersMaxValue(&aDef))
    {
        QWidget* field = nullptr;
        if (auto* spinMax = qobject_cast<TSpinEditMaxValue*>(editor))
            field = spinMax->SpinEdit()->InnerEdit();
        else if (auto* edit = qobject_cast<TCustomEdit*>(editor))
            field = edit->InnerEdit();
        if (field)
        {
            field->setProperty(PopupEditorProperty, QVariant::fromValue<QObject*>(editor));
            field->setProperty(ContribPopupProperty, contrib);
            field->installEventFilter(this);
        }
    }
    return editor;
}

bool TfrmCustomPromptBaseForm::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        auto* editor = qobject_cast<QWidget*>(aWatched->property(PopupEditorProperty).value<QObject*>());
        if (editor && IsCalcKey(key->key(), key->modifiers()))
        {
            if (aWatched->property(ContribPopupProperty).toBool())
                OpenContribPopup(editor);
            else
                OpenMaxValuePopup(editor);
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

void TfrmCustomPromptBaseForm::WireChangeEvents(QWidget* aEditor)
{
    const auto changed = [this] {
        if (!Loading())
            DoDataChanged();
    };
    const auto beingModified = [this] {
        if (!Loading() && OnDataBeingModifed)
            OnDataBeingModifed(this);
    };
    if (auto* box = qobject_cast<TCheckComboBox*>(aEditor))
        connect(box, &TCheckComboBox::EditValueChanged, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(aEditor))
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* check = qobject_cast<QCheckBox*>(aEditor))
        connect(check, &QCheckBox::clicked, this, changed);
    else if (auto* spinMax = qobject_cast<TSpinEditMaxValue*>(aEditor))
    {
        connect(spinMax->SpinEdit(), &TCustomEdit::EditValueChanged, this,
                [this, spinMax] { EditorValueChanged(spinMax); });
        connect(spinMax->SpinEdit()->InnerEdit(), &QLineEdit::textEdited, this, beingModified);
    }
    else if (auto* edit = qobject_cast<TCustomEdit*>(aEditor))
    {
        // A value the agent confirmed (left the editor, chose a date);
        // values put in while loading or by the script are quiet.
        connect(edit, &TCustomEdit::EditValueChanged, this, [this, edit] { EditorValueChanged(edit); });
        if (!qobject_cast<TDateEdit*>(edit))
            connect(edit->InnerEdit(), &QLineEdit::textEdited, this, beingModified);
    }
}

void TfrmCustomPromptBaseForm::DoDataChanged()
{
    if (OnDataChanged)
        OnDataChanged(this);
}

void TfrmCustomPromptBaseForm::EditorValueChanged(QObject* Sender)
{
    if (!Loading() && Sender)
        DoDataChanged();
}

void TfrmCustomPromptBaseForm::Reset()
{
    FCustomPromptAssns->Clear();
    FreeOwnedComponents();
    // Components made on this window since it was created, last first.
    const QList<QObject*> comps = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = comps.size() - 1; i >= 0; --i)
        if (!IsProtected(comps[i]))
            delete comps[i];
    ClearScript();
}

void TfrmCustomPromptBaseForm::UpdateControls()
{
    for (const TPromptAndControlAssn* assn : *FCustomPromptAssns)
    {
        const TCustomPromptData* data = assn->Prompt();
        if (!data || !PromptOffersMaxValue(data->PromptDef()))
            continue;
        // Without an owner's handler the controls are shown or hidden here.
        const auto setVisible = [this](QWidget* aControl, bool aVisible) {
            if (OnSetControlVisible)
                OnSetControlVisible(this, aControl, aVisible);
            else
                SetScriptControlVisible(aControl, aVisible);
        };
        if (auto* label = qobject_cast<QWidget*>(
                assn->AddControls.ByName(data->Name() + QString::fromUtf16(CustomPromptMaxSuffix))))
            setVisible(label, data->MaxValue);
        if (auto* editor = qobject_cast<QWidget*>(assn->Control()))
            setVisible(editor, !data->MaxValue);
    }
}

QWidget* TfrmCustomPromptBaseForm::GetPromptByName(const QString& aName) const
{
    const TPromptAndControlAssn* assn = FCustomPromptAssns->ByPromptName(aName);
    return assn ? qobject_cast<QWidget*>(assn->Control()) : nullptr;
}

TPromptAndControlAssn* TfrmCustomPromptBaseForm::AssnOfControl(const QObject* aControl) const
{
    for (TPromptAndControlAssn* assn : *FCustomPromptAssns)
        if (aControl && assn->Control() == aControl)
            return assn;
    return nullptr;
}

// ----------------------------------------------------------- contribution

TCurrencyEdit* TfrmCustomPromptBaseForm::ManagedContribEditor(QWidget* aControl, const QString& aVerb) const
{
    const QString cls = aControl ? QString::fromLatin1(aControl->metaObject()->className()) : u"nil"_s;
    const QString name = aControl ? aControl->objectName() : QString();
    if (!AssnOfControl(aControl))
        throw Exception(
            u"Control not owned by manager. Unable to %1 contribution method for %2 [%3]."_s.arg(aVerb, cls, name));
    auto* edit = qobject_cast<TCurrencyEdit*>(aControl);
    if (!edit)
        throw Exception(u"Unable to %1 contribution method for %2 [%3]."_s.arg(aVerb, cls, name));
    return edit;
}

TCustomContribMethod TfrmCustomPromptBaseForm::GetContribMethod(QWidget* aControl) const
{
    return ManagedContribEditor(aControl, u"access"_s)->RepositoryItem() == FContribDollar ? ccmDollar : ccmPercent;
}

void TfrmCustomPromptBaseForm::SetContribMethod(QWidget* aControl, TCustomContribMethod aValue)
{
    ManagedContribEditor(aControl, u"set"_s)->SetRepositoryItem(aValue == ccmDollar ? FContribDollar : FContribPercent);
}

void TfrmCustomPromptBaseForm::SetContribEditor(bool aForce, TCurrencyEdit* aEdit, double& aValue, bool aDollar)
{
    TEditRepositoryCurrencyItem* item = ContribItem(aDollar);
    const bool assigned = std::any_of(FContribEditorsAssigned.begin(), FContribEditorsAssigned.end(),
                                      [aEdit](const QPointer<QObject>& p) { return p.data() == aEdit; });
    if (aForce || !assigned || aEdit->RepositoryItem() != item)
    {
        if (assigned)
            FContribMethodChanged = true;
        else
            FContribEditorsAssigned.append(aEdit);
        aEdit->SetRepositoryItem(item);
        aEdit->setFixedWidth(ScaleByPPI(75));
    }
    const TCurrencyEditProperties& props = item->Properties();
    aValue = std::clamp(aValue, props.MinValue(), props.MaxValue());
    aEdit->SetValue(aValue);
}

TPromptAndControlAssn* TfrmCustomPromptBaseForm::PopupAssn() const
{
    return FPopupControlName.isEmpty() ? nullptr : FCustomPromptAssns->ByControlName(FPopupControlName);
}

void TfrmCustomPromptBaseForm::PrepareContribPopup(QWidget* aEditor)
{
    auto* edit = qobject_cast<TCurrencyEdit*>(aEditor);
    FPopupControlName = aEditor ? aEditor->objectName() : QString();
    FContribDollarAction->setChecked(edit && edit->RepositoryItem() == FContribDollar);
    FContribPercentAction->setChecked(edit && edit->RepositoryItem() != FContribDollar);
}

void TfrmCustomPromptBaseForm::OpenContribPopup(QWidget* aEditor)
{
    if (!aEditor)
        return;
    PrepareContribPopup(aEditor);
    PopupUnder(FContribMenu, aEditor);
}

void TfrmCustomPromptBaseForm::PopupUnder(QMenu* aMenu, QWidget* aControl)
{
    aMenu->popup(aControl->mapToGlobal(QPoint(0, aControl->height())));
}

void TfrmCustomPromptBaseForm::ContribMethodClick(TCustomContribMethod aMethod)
{
    TPromptAndControlAssn* assn = PopupAssn();
    auto* edit = assn ? qobject_cast<TCurrencyEdit*>(assn->Control()) : nullptr;
    TCustomPromptData* data = assn ? assn->Prompt() : nullptr;
    if (!edit || !data)
        return;
    const bool dollar = aMethod == ccmDollar;
    {
        // One change for the owner, after the editor shows the new amount.
        TLoadingScope quiet(*this);
        data->SetContribMethod(aMethod);
        const double stored = dollar ? data->ContribDollar().ToDouble() : data->ContribPercent();
        double amount = stored;
        SetContribEditor(false, edit, amount, dollar);
        if (dollar && CurrencyValuesDiffer(Currency(amount), Currency(stored)))
            data->SetContribDollar(Currency(amount));
        else if (!dollar && DoubleValuesDiffer(amount, stored))
            data->SetContribPercent(amount);
    }
    DoDataChanged();
}

// ---------------------------------------------------------- maximum value

void TfrmCustomPromptBaseForm::PrepareMaxValuePopup(QWidget* aControl)
{
    QString name = aControl ? aControl->objectName() : QString();
    const QString suffix = QString::fromUtf16(CustomPromptMaxSuffix);
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    FPopupControlName = name;
    const TPromptAndControlAssn* assn = PopupAssn();
    const TCustomPromptData* data = assn ? assn->Prompt() : nullptr;
    const bool max = data && data->MaxValue;
    if (data && data->PromptDef())
        FRolloverMaxAction->setText(data->PromptDef()->MaxValueText);
    FRolloverMaxAction->setChecked(max);
    FRolloverEnterValueAction->setChecked(!max);
}

void TfrmCustomPromptBaseForm::OpenMaxValuePopup(QWidget* aControl)
{
    if (!aControl)
        return;
    PrepareMaxValuePopup(aControl);
    PopupUnder(FRolloverMenu, aControl);
}

void TfrmCustomPromptBaseForm::MaxValueClick(bool aMax)
{
    TPromptAndControlAssn* assn = PopupAssn();
    if (!assn || !assn->Prompt())
        return;
    assn->Prompt()->MaxValue = aMax;
    DoDataChanged();
}

// ------------------------------------------------------------ saved values

bool TfrmCustomPromptBaseForm::SaveData(TMemIniFile& aIF, const QString& aSection)
{
    bool written = false;
    for (const TPromptAndControlAssn* assn : *FCustomPromptAssns)
    {
        const TCustomPromptData* data = assn->Prompt();
        const TCustomPromptDef* def = data ? data->PromptDef() : nullptr;
        if (!assn->HasData() || !def || !assn->Control())
            continue;
        const QString name = data->Name();
        if (def->PromptType == cetContrib)
        {
            aIF.WriteInteger(aSection, name + QString::fromUtf16(CustomPromptMethodSuffix), data->ContribMethod());
            aIF.WriteString(aSection, name + QString::fromUtf16(CustomPromptPercentSuffix),
                            QString::number(data->ContribPercent(), 'g', 17));
            aIF.WriteString(aSection, name + QString::fromUtf16(CustomPromptDollarSuffix),
                            QString::number(data->ContribDollar().ToDouble(), 'g', 17));
        }
        else
            aIF.WriteString(aSection, name, EncodeINIValue(PromptSaveText(GetEditValue(assn->Control()))));
        if (PromptOffersMaxValue(def))
            aIF.WriteBool(aSection, name + QString::fromUtf16(CustomPromptMaxSuffix), data->MaxValue);
        written = true;
    }
    return written;
}

bool TfrmCustomPromptBaseForm::SaveData(QIODevice& aStream, const QString& aSection)
{
    TMemIniFile ini;
    LoadINIFromStream(ini, aStream);
    if (!SaveData(ini, aSection))
        return false;
    if (auto* buffer = qobject_cast<QBuffer*>(&aStream))
        buffer->buffer().clear();
    else if (auto* file = qobject_cast<QFileDevice*>(&aStream))
        file->resize(0);
    aStream.seek(0);
    SaveINIToStream(ini, aStream);
    return true;
}

void TfrmCustomPromptBaseForm::LoadData(TMemIniFile& aIF, const QString& aSection)
{
    TLoadingScope loading(*this);
    FContribEditorsAssigned.clear();
    for (const TPromptAndControlAssn* assn : *FCustomPromptAssns)
    {
        TCustomPromptData* data = assn->Prompt();
        const TCustomPromptDef* def = data ? data->PromptDef() : nullptr;
        QObject* control = assn->Control();
        if (!assn->HasData() || !def || !control)
            continue;
        const QString name = data->Name();
        if (def->PromptType == cetContrib)
        {
            int method = aIF.ReadInteger(aSection, name + QString::fromUtf16(CustomPromptMethodSuffix),
                                         def->DefaultContribMethod);
            if (method < ccmPercent || method > ccmDollar)
                method = ccmPercent;
            const double percent = ReadPromptFloat(aIF, aSection, name + QString::fromUtf16(CustomPromptPercentSuffix),
                                                   def->DefaultContribPercent);
            // Dollars are kept with four decimals.
            const Currency dollar(ReadPromptFloat(aIF, aSection, name + QString::fromUtf16(CustomPromptDollarSuffix),
                                                  def->DefaultContribDollar.ToDouble()));
            data->SetContribPercent(percent);
            data->SetContribDollar(dollar);
            data->SetContribMethod(static_cast<TCustomContribMethod>(method));
            const double value = method == ccmDollar ? dollar.ToDouble() : percent;
            data->SetValue(script::Value(value));
            double placed = value;
            if (auto* edit = qobject_cast<TCurrencyEdit*>(control))
                SetContribEditor(false, edit, placed, method == ccmDollar);
            if (std::fabs(placed - value) > 0.0001)
                data->SetValue(script::Value(placed));
        }
        else
        {
            const QString text = aIF.ValueExists(aSection, name)
                                     ? DecodeINIValue(aIF.ReadString(aSection, name, QString()))
                                     : def->DefaultValue();
            SetEditValue(control, script::Value(text), def);
            data->SetValue(GetEditValue(control));
        }
        data->MaxValue = PromptOffersMaxValue(def) &&
                         aIF.ReadBool(aSection, name + QString::fromUtf16(CustomPromptMaxSuffix), false);
    }
}

void TfrmCustomPromptBaseForm::LoadData(QIODevice& aStream, const QString& aSection)
{
    TMemIniFile ini;
    LoadINIFromStream(ini, aStream);
    LoadData(ini, aSection);
}
