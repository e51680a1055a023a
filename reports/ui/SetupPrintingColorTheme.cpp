#include "reports/ui/SetupPrintingColorTheme.h"

#include "core/Config.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

struct TColorField
{
    const char* Name;
    const char* Caption;
    TColor TReportDef::*Member;
};

const TColorField ColorFields[] = {
    {"CaptionFontColor", "Caption Font", &TReportDef::CaptionFontColor},
    {"TitleFontColor", "Title Font", &TReportDef::TitleFontColor},
    {"TitleLineColor", "Title Line", &TReportDef::TitleLineColor},
    {"HeaderFontColor", "Header Font", &TReportDef::HeaderFontColor},
    {"SubHeaderFontColor", "Sub-Header Font", &TReportDef::SubHeaderFontColor},
    {"TeriaryFontColor", "Tertiary Font", &TReportDef::TeriaryFontColor},
    {"CaptionLineColor", "Caption Line", &TReportDef::CaptionLineColor},
    {"VertLineColor", "Vertical Line", &TReportDef::VertLineColor},
    {"HorzLineColor", "Horizontal Line", &TReportDef::HorzLineColor},
    {"FooterLineColor", "Footer Line", &TReportDef::FooterLineColor},
    {"FooterFontColor", "Footer Font", &TReportDef::FooterFontColor},
    {"ShadePrimaryColor", "Primary Shade", &TReportDef::ShadePrimaryColor},
    {"ShadeSecondaryColor", "Secondary Shade", &TReportDef::ShadeSecondaryColor},
    {"GridGroupHeaderFontColor", "Grid Group Header Font", &TReportDef::GridGroupHeaderFontColor},
    {"GridHeaderFontColor", "Grid Header Font", &TReportDef::GridHeaderFontColor},
    {"GridAltRowBackColor", "Grid Alternate Row", &TReportDef::GridAltRowBackColor},
    {"TeriaryGradiantStart", "Tertiary Gradient Start", &TReportDef::TeriaryGradiantStart},
};

struct TOffsetField
{
    const char* Name;
    const char* Caption;
    float TReportDef::*Member;
};

const TOffsetField OffsetFields[] = {
    {"TitleBottomOffset", "Title Bottom Offset", &TReportDef::TitleBottomOffset},
    {"ContentBtmOffset", "Content Bottom Offset", &TReportDef::ContentBtmOffset},
    {"HorzLineBtmOffset", "Horizontal Line Bottom Offset", &TReportDef::HorzLineBtmOffset},
};

QColor ToQColor(TColor aColor)
{
    return QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF);
}

TColor FromQColor(const QColor& aColor)
{
    return aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16);
}

}   // namespace

TReportColorBox::TReportColorBox(QWidget* aParent) : QComboBox(aParent)
{
    const std::pair<TColor, const char*> basic[] = {
        {0x000000, "Black"},  {0x000080, "Maroon"},  {0x008000, "Green"}, {0x008080, "Olive"},
        {0x800000, "Navy"},   {0x800080, "Purple"},  {0x808000, "Teal"},  {0x808080, "Gray"},
        {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},     {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
        {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
    };
    for (const auto& [color, name] : basic)
        AddColor(color, QString::fromLatin1(name));
    addItem(u"Custom..."_s, QVariant());
    connect(this, &QComboBox::activated, this, [this](int aIndex) {
        if (itemData(aIndex).isValid())
        {
            FLastIndex = aIndex;
            return;
        }
        const QColor chosen = QColorDialog::getColor(ToQColor(itemData(FLastIndex).toInt()), this);
        if (chosen.isValid())
            SetColor(FromQColor(chosen));
        else
            setCurrentIndex(FLastIndex);
    });
    setCurrentIndex(0);
}

int TReportColorBox::AddColor(TColor aColor, const QString& aName)
{
    QPixmap swatch(14, 14);
    swatch.fill(ToQColor(aColor));
    QPainter(&swatch).drawRect(0, 0, 13, 13);
    const int at = std::max(0, count() - (count() > 0 && !itemData(count() - 1).isValid() ? 1 : 0));
    insertItem(at, QIcon(swatch), aName, aColor);
    return at;
}

TColor TReportColorBox::Color() const
{
    return itemData(currentIndex()).toInt();
}

void TReportColorBox::SetColor(TColor aColor)
{
    int index = findData(aColor);
    if (index < 0)
        index = AddColor(aColor, u"$%1"_s.arg(aColor, 8, 16, QLatin1Char('0')).toUpper());
    setCurrentIndex(index);
    FLastIndex = index;
}

TfrmSetupCustomThemeColor::TfrmSetupCustomThemeColor(QWidget* AOwner)
    : TfrmSetupBase(AOwner, u"frmSetupCustomThemeColor"_s)
{
    FLoading = 1;
    FSetup = GetConfigAs<TReportsSetup>(u"Reports"_s);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgTheme = AddLayoutGroup(lctrlData, u"lgTheme"_s, QString());
    lcbCustomReportDefActive =
        AddLayoutCheckBox(lgTheme, u"lcbCustomReportDefActive"_s, u"Custom Report Definition Active"_s);
    auto* lgColors = AddLayoutGroup(lctrlData, u"lgColors"_s, QString());
    for (const TColorField& f : ColorFields)
    {
        auto* box = new TReportColorBox;
        box->setFixedWidth(ScaleByPPI(130));
        box->setObjectName(u"cb"_s + QString::fromLatin1(f.Name));
        AddLayoutItem(lgColors, u"li"_s + QString::fromLatin1(f.Name), QString::fromLatin1(f.Caption), box);
        FColorBoxes.push_back(box);
    }
    for (const TOffsetField& f : OffsetFields)
    {
        auto* edit = new QDoubleSpinBox;
        edit->setObjectName(u"se"_s + QString::fromLatin1(f.Name));
        edit->setRange(0, 0.5);
        edit->setDecimals(3);
        edit->setSingleStep(0.01);
        AddLayoutItem(lgColors, u"li"_s + QString::fromLatin1(f.Name), QString::fromLatin1(f.Caption), edit);
        FOffsets.push_back(edit);
    }
    btnAssignFromTheme = new QToolButton;
    btnAssignFromTheme->setObjectName(u"btnAssignFromTheme"_s);
    btnAssignFromTheme->setText(u"&Assign from Theme"_s);
    btnAssignFromTheme->setPopupMode(QToolButton::InstantPopup);
    pmThemes = new QMenu(btnAssignFromTheme);
    for (TReportDefType type : {rdtGreen, rdtOrange, rdtBlue, rdbDeepBlue})
    {
        QAction* a = pmThemes->addAction(QString::fromLatin1(ReportDefTypeNames[type]));
        connect(a, &QAction::triggered, this, [this, type] { AssignFromTheme(type); });
    }
    btnAssignFromTheme->setMenu(pmThemes);
    AddLayoutItem(lgColors, u"liAssignFromTheme"_s, QString(), btnAssignFromTheme);
    lctrlData->ContentLayout()->addStretch(1);

    connect(lcbCustomReportDefActive, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0)
            UpdateControls();
    });
    FLoading = 0;
    UpdateControls();
}

void TfrmSetupCustomThemeColor::ShowDef(const TReportDef& aDef)
{
    for (size_t i = 0; i < FColorBoxes.size(); ++i)
        FColorBoxes[i]->SetColor(aDef.*(ColorFields[i].Member));
    for (size_t i = 0; i < FOffsets.size(); ++i)
        FOffsets[i]->setValue(aDef.*(OffsetFields[i].Member));
}

TReportDef TfrmSetupCustomThemeColor::EditedDef() const
{
    TReportDef def;
    for (size_t i = 0; i < FColorBoxes.size(); ++i)
        def.*(ColorFields[i].Member) = FColorBoxes[i]->Color();
    for (size_t i = 0; i < FOffsets.size(); ++i)
        def.*(OffsetFields[i].Member) = static_cast<float>(FOffsets[i]->value());
    return def;
}

void TfrmSetupCustomThemeColor::AssignFromTheme(TReportDefType aType)
{
    if (aType == rdtCustom1)
        return;
    ShowDef(BuiltInReportDef(aType));
}

void TfrmSetupCustomThemeColor::UpdateControls()
{
    const bool active = lcbCustomReportDefActive->isChecked();
    for (TReportColorBox* box : FColorBoxes)
        LayoutItemOf(box)->setEnabled(active);
    for (QDoubleSpinBox* edit : FOffsets)
        LayoutItemOf(edit)->setEnabled(active);
    btnAssignFromTheme->setEnabled(active);
}

void TfrmSetupCustomThemeColor::LoadSettings()
{
    if (!FSetup)
        return;
    {
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TfrmSetupBase::LoadSettings();
        lcbCustomReportDefActive->setChecked(FSetup->ReportDefs().CustomReportDefActive());
        ShowDef(FSetup->ReportDefs().CustomReportDef());
    }
    UpdateControls();
}

void TfrmSetupCustomThemeColor::SaveSettings()
{
    if (!FSetup)
        return;
    TfrmSetupBase::SaveSettings();
    FSetup->ReportDefs().SetCustomReportDefActive(lcbCustomReportDefActive->isChecked());
    FSetup->ReportDefs().SetCustomReportDef(EditedDef());
}
