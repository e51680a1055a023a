#include "shell/forms/PELXBaseFrame.h"
#include "core/types/Currency.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/PELXBaseForm.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int BalanceCaptionWidth = 135;
constexpr int BalanceItemOffset = 10;

}  // namespace

TPELXBaseFrame::TPELXBaseFrame(QWidget* aOwner, const QString& aName) : QWidget(aOwner)
{
    if (!aName.isEmpty())
        setObjectName(aName);
    setProperty(ComponentOwnerProperty, true);
    resize(320, 240);
    // A frame destroyed before the event loop gets there takes the queued
    // call with it.
    QMetaObject::invokeMethod(this, [this] { AfterCreate(); }, Qt::QueuedConnection);
}

void TPELXBaseFrame::AfterCreate() {}

double TPELXBaseFrame::GetScaleFactor() const
{
    return WidgetPPI(this) / 96.0;
}

int TPELXBaseFrame::ScaleByFactor(int aValue) const
{
    return static_cast<int>(RoundHalfEven(static_cast<long double>(aValue) * GetScaleFactor()));
}

// ---------------------------------------------------------------- TQGRetireBalances

TLayoutGroup* TQGRetireBalances::CreateGroup(TLayoutGroup* aParent)
{
    lgRetireBalance = new TLayoutGroup(QString(), aParent, ldHorizontal);
    lgRetireBalance->SetShowCaption(false);
    lgRetireBalance->ContentLayout()->setSpacing(BalanceItemOffset);
    aParent->Add(lgRetireBalance);

    liBalanceCaption = new TLayoutItem(QString(), nullptr, lgRetireBalance);
    liBalanceCaption->CaptionLabel()->setFixedWidth(BalanceCaptionWidth);
    lgRetireBalance->Add(liBalanceCaption);

    liValue = new TLayoutItem(QString(), nullptr, lgRetireBalance);
    liValue->CaptionLabel()->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lgRetireBalance->ContentLayout()->addWidget(liValue, 1, Qt::AlignRight | Qt::AlignBottom);
    return lgRetireBalance;
}

void TQGRetireBalances::UpdateValues(const QString& aCaption, const QString& aValue)
{
    liBalanceCaption->SetCaption(aCaption);
    liValue->SetCaption(aValue);
}

void TQGRetireBalances::Remove()
{
    delete lgRetireBalance;
    lgRetireBalance = nullptr;
    liBalanceCaption = nullptr;
    liValue = nullptr;
}
