#include "shell/forms/SetupCalculatorClasses.h"

#include "shell/forms/CalcFormClasses.h"

#include <algorithm>

namespace {

TSetupCalculatorSource& Source()
{
    static TSetupCalculatorSource source;
    return source;
}

}  // namespace

void SetSetupCalculatorSource(TSetupCalculatorSource aSource)
{
    Source() = std::move(aSource);
}

void UseCalculatorRegistryForSetup()
{
    SetSetupCalculatorSource([] {
        TSetupCalculatorClasses result;
        for (const TCalculateFormClass* cls : *GetCalculateFormClasses())
        {
            TSetupCalculatorClass c;
            c.ClassName = cls->ClassName;
            c.Name = cls->ClassGetName();
            c.GroupCalculator = cls->ClassCalcGroup() == tcgGroup;
            c.VisibleOnRibbon = cls->ClassVisibleOnRibbon();
            c.Archived = cls->ClassArchived();
            c.CalculatorOrder = cls->ClassCalculatorOrder();
            result.push_back(c);
        }
        return result;
    });
}

TSetupCalculatorClasses GetSetupCalculatorClasses()
{
    return Source() ? Source()() : TSetupCalculatorClasses();
}

TSetupCalculatorClasses GetIndividualCalculatorClasses()
{
    TSetupCalculatorClasses result;
    for (const TSetupCalculatorClass& c : GetSetupCalculatorClasses())
        if (!c.GroupCalculator)
            result.push_back(c);
    return result;
}

TSetupCalculatorClasses GetSortedIndividualCalculatorClasses()
{
    TSetupCalculatorClasses result = GetIndividualCalculatorClasses();
    std::stable_sort(result.begin(), result.end(), [](const TSetupCalculatorClass& a, const TSetupCalculatorClass& b) {
        return a.CalculatorOrder < b.CalculatorOrder;
    });
    return result;
}

int IndexOfCalculatorClass(const TSetupCalculatorClasses& aClasses, const QString& aClassName)
{
    for (std::size_t i = 0; i < aClasses.size(); ++i)
        if (aClasses[i].ClassName.compare(aClassName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}
