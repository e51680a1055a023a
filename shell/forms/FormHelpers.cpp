#include "shell/forms/FormHelpers.h"

#include "core/ui/ChartPictures.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ModalBackground.h"
#include "platform/ui/RadioGroup.h"
#include "shell/forms/PELXBaseForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

int ShowModalDimmed(TPELXBaseForm* aForm)
{
    if (!aForm)
        return mrCancel;
    TModalBackgroundScope background(aForm, ModalDisplaySettings());
    return aForm->ShowModal();
}

void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName)
{
    if (!aButton)
        return;
    // The name asked for, so that a look over the windows can tell a button
    // whose picture the program lacks.
    aButton->setProperty(ButtonPictureProperty, aResourceName);
    QPixmap glyph;
    LoadPngResource(glyph, aResourceName);
    if (!glyph.isNull())
        aButton->setIcon(glyph);
}

void CreateOKCancelButtons(QWidget* aParent, QPushButton*& aOK, QPushButton*& aCancel)
{
    aOK = new QPushButton(QStringLiteral("&OK"), aParent);
    aOK->setObjectName(QStringLiteral("btnOK"));
    aOK->setDefault(true);
    LoadGlyphFromResource(aOK, QStringLiteral("CHECK_24"));
    aCancel = new QPushButton(QStringLiteral("&Cancel"), aParent);
    aCancel->setObjectName(QStringLiteral("btnCancel"));
    LoadGlyphFromResource(aCancel, QStringLiteral("CANCEL_24"));
}

TLayoutControl* CreateDataLayout(QWidget* aOwner)
{
    auto* layout = new QVBoxLayout(aOwner);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window smaller than its form (a low screen) scrolls the form and
    // keeps what follows it (the OK and Cancel buttons) in view.
    auto* scroll = new TLayoutScrollArea(aOwner);
    scroll->setObjectName(QStringLiteral("scrData"));
    auto* lctrlData = new TLayoutControl;
    lctrlData->setObjectName(QStringLiteral("lctrlData"));
    lctrlData->SetLookAndFeel(LayoutLAF()->Skin());
    scroll->setWidget(lctrlData);
    layout->addWidget(scroll, 1);
    return lctrlData;
}

TLayoutGroup* AddLayoutGroup(TLayoutGroup* aParent, const QString& aName, const QString& aCaption)
{
    auto* group = new TLayoutGroup(aCaption, aParent);
    group->setObjectName(aName);
    group->SetShowCaption(!aCaption.isEmpty());
    aParent->Add(group);
    return group;
}

QCheckBox* AddLayoutCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* box = new QCheckBox(aCaption, aGroup);
    box->setObjectName(aName);
    aGroup->Add(box);
    return box;
}

void AddOKCancelFooter(QWidget* aParent, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel)
{
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    CreateOKCancelButtons(aParent, aOK, aCancel);
    footer->addWidget(aOK);
    footer->addWidget(aCancel);
    aLayout->addLayout(footer);
}

// ---------------------------------------------------------------- form builder

namespace {

// Names aControl, puts it into an item of aGroup and hands it back.
template <class T>
T* AddNamed(T* aControl, TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aItemName,
            TLayoutCaptionPosition aPosition = lcpLeft)
{
    aControl->setObjectName(aName);
    TLayoutItem* item =
        AddLayoutItem(aGroup, aItemName.isEmpty() ? DefaultLayoutItemName(aName) : aItemName, aCaption, aControl);
    item->SetCaptionPosition(aPosition);
    return aControl;
}

}   // namespace

QString DefaultLayoutItemName(const QString& aControlName)
{
    return QStringLiteral("lli") + aControlName.mid(3);
}

TLayoutItem* LayoutItemOf(const QWidget* aControl)
{
    for (QWidget* w = aControl ? aControl->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* item = qobject_cast<TLayoutItem*>(w))
            return item;
    return nullptr;
}

void KeepBesideCaption(QWidget* aControl)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    if (item && item->layout() && item->Control() == aControl)
        item->layout()->setAlignment(aControl, Qt::AlignLeft | Qt::AlignVCenter);
}

TLayoutItem* AddLayoutItem(TLayoutGroup* aGroup, const QString& aItemName, const QString& aCaption, QWidget* aControl)
{
    auto* item = new TLayoutItem(aCaption, aControl, aGroup);
    item->setObjectName(aItemName);
    if (aCaption.isEmpty() && aControl)
        item->CaptionLabel()->hide();
    aGroup->Add(item);
    return item;
}

TCurrencyEdit* AddCurrencyEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                               const QString& aItemName)
{
    return AddNamed(new TCurrencyEdit, aGroup, aName, aCaption, aItemName);
}

TPercentEdit* AddPercentEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                             const QString& aItemName)
{
    return AddNamed(new TPercentEdit, aGroup, aName, aCaption, aItemName);
}

TSpinEdit* AddSpinEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, double aMin, double aMax,
                       const QString& aItemName)
{
    auto* spin = new TSpinEdit;
    spin->Properties().SetMinValue(aMin);
    spin->Properties().SetMaxValue(aMax);
    return AddNamed(spin, aGroup, aName, aCaption, aItemName);
}

TDateEdit* AddDateEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aItemName)
{
    return AddNamed(new TDateEdit, aGroup, aName, aCaption, aItemName);
}

TImageComboBox* AddImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QString& aItemName)
{
    return AddNamed(new TImageComboBox, aGroup, aName, aCaption, aItemName);
}

TCheckComboBox* AddCheckComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QString& aItemName)
{
    return AddNamed(new TCheckComboBox, aGroup, aName, aCaption, aItemName);
}

TCheckListBox* AddCheckListBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                               const QString& aItemName)
{
    return AddNamed(new TCheckListBox, aGroup, aName, aCaption, aItemName, lcpTop);
}

QComboBox* AddComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, bool aEditable,
                       const QString& aItemName)
{
    auto* combo = new QComboBox;
    combo->setEditable(aEditable);
    return AddNamed(combo, aGroup, aName, aCaption, aItemName);
}

QLineEdit* AddTextEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aItemName)
{
    return AddNamed(new QLineEdit, aGroup, aName, aCaption, aItemName);
}

QLineEdit* AddPasswordEdit(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                           const QString& aItemName)
{
    auto* edit = new QLineEdit;
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return AddNamed(edit, aGroup, aName, aCaption, aItemName);
}

QPlainTextEdit* AddMemo(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aItemName)
{
    return AddNamed(new QPlainTextEdit, aGroup, aName, aCaption, aItemName, lcpTop);
}

TRadioGroup* AddRadioGroup(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                           const QStringList& aItems, const QString& aItemName)
{
    auto* radios = new TRadioGroup;
    // The buttons are named after the group.
    radios->setObjectName(aName);
    radios->SetItems(aItems);
    return AddNamed(radios, aGroup, aName, aCaption, aItemName, lcpTop);
}

QTableView* AddGrid(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, QAbstractItemModel* aModel,
                    const QString& aItemName)
{
    auto* grid = new QTableView;
    grid->setModel(aModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return AddNamed(grid, aGroup, aName, aCaption, aItemName, lcpTop);
}

TImageComboBox* AddImageComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const std::vector<std::pair<QString, int>>& aItems)
{
    TImageComboBox* combo = AddImageComboBox(aGroup, aName, aCaption);
    for (const auto& [description, value] : aItems)
        combo->AddItem(description, value);
    combo->setCurrentIndex(-1);
    return combo;
}

TCheckComboBox* AddCheckComboBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption,
                                 const QStringList& aItems)
{
    TCheckComboBox* combo = AddCheckComboBox(aGroup, aName, aCaption);
    for (const QString& item : aItems)
        combo->AddItem(item);
    return combo;
}

QStringList EnumTexts(const TFieldDef& aField)
{
    return aField.EnumNames() ? aField.EnumNames()->Texts() : QStringList();
}

std::vector<std::pair<QString, int>> EnumItems(const TFieldDef& aField)
{
    std::vector<std::pair<QString, int>> items;
    if (const TEnumNameList* names = aField.EnumNames())
        for (const TEnumName& name : *names)
            items.emplace_back(name.Text, name.Ordinal);
    return items;
}

// ------------------------------------------------------------ bound controls

namespace {

const char* const BinderProperty = "pelxFormBinder";

// The binder a window gets when nothing set one: a child of the window, so
// that it goes with the window and its controls.
class TOwnedFormBinder : public QObject
{
public:
    using QObject::QObject;
    TSettingsBinder Binder;
};

TSettingsBinder* BinderSetOn(const QWidget* aWidget)
{
    return static_cast<TSettingsBinder*>(aWidget->property(BinderProperty).value<void*>());
}

}   // namespace

TSettingsBinder& FormBinder(QWidget* aWidget)
{
    QWidget* top = aWidget;
    for (QWidget* w = aWidget; w; w = w->parentWidget())
    {
        if (TSettingsBinder* binder = BinderSetOn(w))
            return *binder;
        top = w;
    }
    auto* owned = new TOwnedFormBinder(top);
    SetFormBinder(top, &owned->Binder);
    return owned->Binder;
}

void SetFormBinder(QWidget* aOwner, TSettingsBinder* aBinder)
{
    aOwner->setProperty(BinderProperty, aBinder ? QVariant::fromValue(static_cast<void*>(aBinder)) : QVariant());
}

// ------------------------------------------------------ rows and columns

namespace {

template <class TNested>
TLayoutGroup* AddNestedGroup(TLayoutGroup* aParent, const TNested& aNested, TLayoutDirection aDirection)
{
    auto* group = new TLayoutGroup(QString(), aParent, aDirection);
    group->setObjectName(aNested.Name);
    group->SetShowCaption(false);
    aParent->Add(group);
    for (const TLayoutPart& part : aNested.Parts)
        part.AddTo(group);
    return group;
}

}   // namespace

TLayoutPart::TLayoutPart(TLayoutStretch) : FMake(AddStretch) {}

TLayoutPart::TLayoutPart(const Row& aRow) : FMake([aRow](TLayoutGroup* aGroup) { AddNested(aGroup, aRow); }) {}

TLayoutPart::TLayoutPart(const Col& aCol) : FMake([aCol](TLayoutGroup* aGroup) { AddNested(aGroup, aCol); }) {}

TLayoutGroup* AddNested(TLayoutGroup* aParent, const Row& aRow)
{
    return AddNestedGroup(aParent, aRow, ldHorizontal);
}

TLayoutGroup* AddNested(TLayoutGroup* aParent, const Col& aCol)
{
    return AddNestedGroup(aParent, aCol, ldVertical);
}

void AddStretch(TLayoutGroup* aGroup)
{
    aGroup->ContentLayout()->addStretch(1);
}

// ---------------------------------------------------------------- bound by a row

QString FieldCaption(const TFieldDef& aField, const QString& aCaption)
{
    return aCaption.isEmpty() ? aField.Caption() : aCaption;
}

void ApplyFieldLimits(TCurrencyEdit* aEdit, const TFieldDef& aField)
{
    if (!aField.Format().isEmpty())
        aEdit->Properties().SetDisplayFormat(aField.Format());
    if (aField.HasRange())
    {
        aEdit->Properties().SetMinValue(aField.Minimum());
        aEdit->Properties().SetMaxValue(aField.Maximum());
    }
    if (aField.Decimals() >= 0)
        aEdit->Properties().SetDecimalPlaces(aField.Decimals());
}

void ApplyFieldLimits(TDateEdit* aEdit, const TFieldDef& aField)
{
    if (aField.HasRange())
    {
        aEdit->Properties().SetMinDate(aField.Minimum());
        aEdit->Properties().SetMaxDate(aField.Maximum());
    }
}

EFieldRange::EFieldRange(const QString& aName)
    : std::invalid_argument((aName + QStringLiteral(": the row gives no range for its editor")).toStdString())
{}
