#include "shell/forms/SetupBaseForm.h"

#include "platform/trace/Trace.h"
#include "shell/forms/FormHelpers.h"

namespace {

std::vector<TSetupFormClass>& SetupFormRegistry()
{
    static std::vector<TSetupFormClass> registry;
    return registry;
}

}   // namespace

TfrmSetupBase::TfrmSetupBase(QWidget* AOwner, const QString& aName) : TPELXBaseForm(AOwner, aName)
{
    if (isWindow())
        SetBorderStyle(bsNone);
    resize(312, 213);
    // The page's bound controls (AddBound…) load and save with its own.
    SetFormBinder(this, &FBindings);
}

void TfrmSetupBase::LoadSettings()
{
    FBindings.Load();
}

void TfrmSetupBase::SaveSettings()
{
    FBindings.Save();
}

void TfrmSetupBase::DoEmployerChanged()
{
    if (FOnEmployerChanged)
        FOnEmployerChanged(this);
}

void TfrmSetupBase::DoSetupDataChanged(TSetupChangedData aSetupData)
{
    if (FOnSetupDataChanged)
        FOnSetupDataChanged(this, aSetupData);
}

void RegisterSetupForm(const TSetupFormClass& aClass)
{
    if (TracingOn)
        TTrace::Instance().Send(QStringLiteral("RegisterSetupForm: ") + aClass.ClassName);
    SetupFormRegistry().push_back(aClass);
}

const std::vector<TSetupFormClass>& GetSetupFormClasses()
{
    return SetupFormRegistry();
}

const TSetupFormClass* FindSetupFormClass(const QString& aClassName)
{
    for (const TSetupFormClass& c : SetupFormRegistry())
        if (c.ClassName == aClassName)
            return &c;
    return nullptr;
}

void ClearSetupFormClasses()
{
    SetupFormRegistry().clear();
}
