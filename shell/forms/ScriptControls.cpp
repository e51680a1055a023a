#include "shell/forms/ScriptControls.h"

#include "platform/script/ScriptObjects.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/PromptEditValues.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

using namespace Qt::StringLiterals;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace {

const QString ScriptControlClassName = u"TControl"_s;
constexpr char ScriptGuardProperty[] = "pelxScriptRegistered";

QWidget* ScriptedControlOf(TatVirtualMachine& aMachine)
{
    auto* object = static_cast<QObject*>(aMachine.CurrentObject());
    auto* control = qobject_cast<QWidget*>(object);
    if (!control)
        throw script::EScriptError(u"The control is no longer available"_s, 0, 0);
    return control;
}

QString ScriptControlCaption(const QWidget* aControl)
{
    if (auto* label = qobject_cast<const QLabel*>(aControl))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(aControl))
        return button->text();
    if (auto* item = qobject_cast<const TLayoutItem*>(aControl))
        return item->Caption();
    if (auto* group = qobject_cast<const TLayoutGroup*>(aControl))
        return group->Caption();
    return QString();
}

void SetScriptControlCaption(QWidget* aControl, const QString& aCaption)
{
    if (auto* label = qobject_cast<QLabel*>(aControl))
        label->setText(aCaption);
    else if (auto* button = qobject_cast<QAbstractButton*>(aControl))
        button->setText(aCaption);
    else if (auto* item = qobject_cast<TLayoutItem*>(aControl))
        item->SetCaption(aCaption);
    else if (auto* group = qobject_cast<TLayoutGroup*>(aControl))
        group->SetCaption(aCaption);
}

QString ScriptControlText(const QWidget* aControl)
{
    if (auto* combo = qobject_cast<const QComboBox*>(aControl))
        return combo->currentText();
    if (auto* edit = qobject_cast<const TCustomEdit*>(aControl))
        return edit->Text();
    if (auto* line = qobject_cast<const QLineEdit*>(aControl))
        return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(aControl))
        return memo->toPlainText();
    return ScriptControlCaption(aControl);
}

void SetScriptControlText(QWidget* aControl, const QString& aText)
{
    if (auto* combo = qobject_cast<QComboBox*>(aControl))
    {
        if (combo->isEditable())
            combo->setEditText(aText);
        else
            combo->setCurrentIndex(combo->findText(aText, Qt::MatchFixedString));
    }
    else if (auto* edit = qobject_cast<TCustomEdit*>(aControl))
    {
        edit->SetText(aText);
        edit->ValidateEdit();
    }
    else if (auto* line = qobject_cast<QLineEdit*>(aControl))
        line->setText(aText);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(aControl))
        memo->setPlainText(aText);
    else
        SetScriptControlCaption(aControl, aText);
}

using TControlGetter = Value (*)(QWidget*);
using TControlSetter = void (*)(QWidget*, const Value&);

void AddControlProperty(TatClass& aClass, const QString& aName, TControlGetter aGet, TControlSetter aSet)
{
    aClass.DefineProp(
        aName, [aGet](TatVirtualMachine& vm) { vm.ReturnOutputArg(aGet(ScriptedControlOf(vm))); },
        aSet ? script::TMachineProc([aSet](TatVirtualMachine& vm) { aSet(ScriptedControlOf(vm), vm.GetInputArg(0)); })
             : script::TMachineProc());
}

}   // namespace

void TatControlsLibrary::Init()
{
    TatClass& c = FScripter->DefineClass(ScriptControlClassName, u"TObject"_s);
    AddControlProperty(
        c, u"Name"_s, [](QWidget* w) { return Value(w->objectName()); }, nullptr);
    AddControlProperty(
        c, u"Visible"_s, [](QWidget* w) { return Value(!w->isHidden()); },
        [](QWidget* w, const Value& v) { SetScriptControlVisible(w, v.ToBool()); });
    AddControlProperty(
        c, u"Enabled"_s, [](QWidget* w) { return Value(w->isEnabled()); },
        [](QWidget* w, const Value& v) { w->setEnabled(v.ToBool()); });
    AddControlProperty(
        c, u"Hint"_s, [](QWidget* w) { return Value(w->toolTip()); },
        [](QWidget* w, const Value& v) { w->setToolTip(v.ToString()); });
    AddControlProperty(
        c, u"Caption"_s, [](QWidget* w) { return Value(ScriptControlCaption(w)); },
        [](QWidget* w, const Value& v) { SetScriptControlCaption(w, v.ToString()); });
    AddControlProperty(
        c, u"Text"_s, [](QWidget* w) { return Value(ScriptControlText(w)); },
        [](QWidget* w, const Value& v) { SetScriptControlText(w, v.ToString()); });
    AddControlProperty(
        c, u"Value"_s, [](QWidget* w) { return GetEditValue(w); },
        [](QWidget* w, const Value& v) { SetEditValue(w, v); });
    AddControlProperty(
        c, u"Checked"_s,
        [](QWidget* w) {
            auto* check = qobject_cast<QCheckBox*>(w);
            return Value(check && check->isChecked());
        },
        [](QWidget* w, const Value& v) {
            if (auto* check = qobject_cast<QCheckBox*>(w))
                check->setChecked(v.ToBool());
        });
    AddControlProperty(
        c, u"ItemIndex"_s,
        [](QWidget* w) {
            auto* combo = qobject_cast<QComboBox*>(w);
            return Value(combo ? combo->currentIndex() : -1);
        },
        [](QWidget* w, const Value& v) {
            if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->setCurrentIndex(static_cast<int>(v.ToInt()));
        });
    AddControlProperty(
        c, u"Left"_s, [](QWidget* w) { return Value(w->x()); },
        [](QWidget* w, const Value& v) { w->move(static_cast<int>(v.ToInt()), w->y()); });
    AddControlProperty(
        c, u"Top"_s, [](QWidget* w) { return Value(w->y()); },
        [](QWidget* w, const Value& v) { w->move(w->x(), static_cast<int>(v.ToInt())); });
    AddControlProperty(
        c, u"Width"_s, [](QWidget* w) { return Value(w->width()); },
        [](QWidget* w, const Value& v) { w->setFixedWidth(static_cast<int>(v.ToInt())); });
    AddControlProperty(
        c, u"Height"_s, [](QWidget* w) { return Value(w->height()); },
        [](QWidget* w, const Value& v) { w->setFixedHeight(static_cast<int>(v.ToInt())); });
}

void SetScriptControlVisible(QWidget* aControl, bool aVisible)
{
    aControl->setVisible(aVisible);
    if (auto* item = qobject_cast<TLayoutItem*>(aControl->parentWidget()); item && item->Control() == aControl)
        item->setVisible(aVisible);
}

void RegisterControlsLibrary()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    script::TatLibraryList::Global().Add<TatControlsLibrary>();
}

namespace {

script::ObjectHandle RegisterScriptWidget(QWidget* aWidget, const QString& aClassName)
{
    QObject* object = aWidget;
    const script::ObjectHandle handle = script::ScriptObjects::Register(object, aClassName);
    // A freed control leaves scripts a stale handle, never a dangling one.
    if (!aWidget->property(ScriptGuardProperty).toBool())
    {
        aWidget->setProperty(ScriptGuardProperty, true);
        QObject::connect(aWidget, &QObject::destroyed,
                         [object] { script::ScriptObjects::Unregister(static_cast<const void*>(object)); });
    }
    return handle;
}

}   // namespace

script::ObjectHandle ScriptControlHandle(QWidget* aControl)
{
    return RegisterScriptWidget(aControl, ScriptControlClassName);
}

void AddFormToScripter(script::TatScripter& aScripter, QWidget* aForm, const QList<QWidget*>& aComponents)
{
    if (!aScripter.FindLibrary(u"Controls"_s))
        aScripter.AddLibrary(std::make_unique<TatControlsLibrary>(&aScripter));
    const QString formName = aForm->objectName();
    TatClass& formClass =
        aScripter.DefineClass(QString::fromLatin1(aForm->metaObject()->className()), ScriptControlClassName);
    for (QWidget* control : aForm->findChildren<QWidget*>() + aComponents)
    {
        const QString name = control->objectName();
        // Qt's own inner widgets are named "qt_..."; unnamed ones have no
        // name a script could use.
        if (name.isEmpty() || name.startsWith(u"qt_"_s) || formClass.FindProperty(name))
            continue;
        const script::ObjectHandle handle = ScriptControlHandle(control);
        formClass.DefineProp(name, [handle](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value::Object(handle)); }, {});
        aScripter.AddObject(name, handle);
    }
    const script::ObjectHandle form = RegisterScriptWidget(aForm, formClass.Name());
    if (!formName.isEmpty())
        aScripter.AddObject(formName, form);
}
