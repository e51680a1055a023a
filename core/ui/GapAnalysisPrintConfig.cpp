#include "core/ui/GapAnalysisPrintConfig.h"

#include "core/Config.h"
#include "core/types/Exception.h"
#include "core/ui/EditHelpers.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"

#include <QStringList>

namespace {

constexpr int VertLayoutBoxWidth = 120;

}   // namespace

TBaseGapPrintConfig::TBaseGapPrintConfig(QWidget* aOwner) : FOwner(aOwner)
{
    FPensionConfig = GetConfigAs<TPensionConfig>(QStringLiteral("PENSION_CONFIG"));
    if (!FPensionConfig)
        throw EPELXException(QStringLiteral("The Gap Analysis settings (PENSION_CONFIG) are not available."));
    EnsureBox();
}

void TBaseGapPrintConfig::EnsureBox()
{
    // The print window's options group owns the box once it is laid there,
    // and frees it with the group: the next print window gets a new one.
    if (FicbRptVertLayout || !FOwner)
        return;
    FicbRptVertLayout = new TImageComboBox(FOwner);
    FicbRptVertLayout->setObjectName(QStringLiteral("icbRptVertLayout"));
    FicbRptVertLayout->setFixedWidth(VertLayoutBoxWidth);
    QStringList texts;
    for (const QLatin1String text : GapReportVertLayoutText)
        texts << text;
    FillImageComboBoxItems(FicbRptVertLayout, texts, false, grvlNormal);
    SelectStoredLayout();
    TPensionConfig* config = FPensionConfig;
    TImageComboBox* box = FicbRptVertLayout;
    QObject::connect(box, &TImageComboBox::EditValueChanged, box, [config, box] {
        const QVariant value = box->EditValue();
        if (value.isValid())
            config->SetReportVerticalLayout(static_cast<TGapReportVertLayout>(value.toInt()));
    });
}

TBaseGapPrintConfig::~TBaseGapPrintConfig() = default;

void TBaseGapPrintConfig::UpdateControls() {}

void TBaseGapPrintConfig::SelectStoredLayout()
{
    if (FicbRptVertLayout)
        FicbRptVertLayout->SetEditValue(static_cast<int>(FPensionConfig->ReportVerticalLayout()));
}

void TQuickGapPrintConfig::PrepareLayout(TLayoutGroup* aParentGroup)
{
    EnsureBox();
    if (aParentGroup && FicbRptVertLayout)
    {
        auto* item = new TLayoutItem(QStringLiteral("Vertical Spacing"), FicbRptVertLayout, aParentGroup);
        item->setObjectName(QStringLiteral("lliRptVertLayout"));
        aParentGroup->Add(item);
    }
    SelectStoredLayout();
}
