#pragma once
// Small plan libraries for the reader and manager tests: catalogue entries
// made in the test, written with WritePensionLibrary into a temporary folder.
#include "core/types/DateTime.h"
#include "plans/library/DataTemplates.h"
#include "plans/library/PensionFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct TTestPlan
{
    int ID;
    const char* Name;
    TPensionPlanType Type = pptDB;
    int State = 0;
    bool Visible = true;
    TPensionPlanCountry Country = ppcUS;
    TPensionPlanCategory Category = ppcState;
    TDateTime Updated = 46000;
    const char* Data = "";
};

class TTestLibrary
{
public:
    TPensionPlanAbstracts Plans;
    TDataTemplates Templates;
    TPensionPlanGroups Groups;
    TPensionLibraryContent Content;

    explicit TTestLibrary(std::initializer_list<TTestPlan> aPlans = {})
    {
        for (const TTestPlan& p : aPlans)
            Add(p);
    }

    TPensionPlanAbstract* Add(const TTestPlan& p)
    {
        TPensionPlanAbstract* plan = Plans.Add(p.ID, QString::fromUtf8(p.Name), QString(), 0, 0, 0, p.Type, p.State,
                                               p.Category, p.Country, p.Visible);
        plan->SetUpdateDateTime(p.Updated);
        plan->SetData(QString::fromUtf8(p.Data));
        return plan;
    }

    QByteArray Bytes(int aBlockType = 1, const QByteArray& aKey = QByteArray())
    {
        Content.Plans.clear();
        for (const TPensionPlanAbstract* plan : Plans)
            Content.Plans.push_back(plan);
        Content.Templates.clear();
        for (const TDataTemplate* item : Templates)
            Content.Templates.push_back(item);
        Content.Groups.clear();
        for (const TPensionPlanGroup* group : Groups)
            Content.Groups.push_back(group);
        return WritePensionLibrary(Content, aBlockType, aKey);
    }

    // Writes aBytes (the library by default) as aName in the temporary folder
    // and returns its path.
    QString Write(const QString& aName = QStringLiteral("PensionData.dat"), int aBlockType = 1)
    {
        return WriteBytes(Bytes(aBlockType), aName);
    }

    QString WriteBytes(const QByteArray& aBytes, const QString& aName = QStringLiteral("PensionData.dat"))
    {
        const QString path = Dir.filePath(aName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(aBytes);
        return path;
    }

    QString Folder() const { return Dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir Dir;
};
