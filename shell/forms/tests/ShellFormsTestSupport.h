#pragma once
// Shared parts of the dialog tests: machine settings, folders and the
// protection key in a temporary folder, a scripted user answering the
// message boxes, and helpers that drive modal windows.
#include "core/CmdLine.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/UiMessages.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <functional>

// The first visible window named aName; null when there is none.
inline QWidget* FindWindow(const QString& aName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == aName && w->isVisible())
            return w;
    return nullptr;
}

// Runs aAction once the window aName is shown (within a few seconds of
// event processing); records a failure when it never is.
inline void WhenShown(const QString& aName, std::function<void(QWidget*)> aAction)
{
    auto tries = std::make_shared<int>(0);
    auto step = std::make_shared<std::function<void()>>();
    *step = [aName, aAction, tries, step] {
        if (QWidget* w = FindWindow(aName))
        {
            aAction(w);
            *step = nullptr;
            return;
        }
        if (++*tries > 500)
        {
            ADD_FAILURE() << "window " << aName.toStdString() << " was not shown";
            *step = nullptr;
            return;
        }
        QTimer::singleShot(10, [step] {
            if (*step)
                (*step)();
        });
    };
    QTimer::singleShot(0, [step] { (*step)(); });
}

template <class T>
T* Child(QWidget* aParent, const QString& aName)
{
    T* child = aParent->findChild<T*>(aName);
    EXPECT_NE(child, nullptr) << aName.toStdString();
    return child;
}

class IUi;
class TScriptedUi;

// Machine settings, the program's folders and the protection key in a
// temporary folder, an empty command line and a scripted user (the message
// boxes' modal results and the windows' are separate enumerations of the
// same names, so the user is reached through plain helpers here and
// through ScriptedUi.h in tests without windows of the base class).
class ShellFormsTest : public ::testing::Test
{
protected:
    ShellFormsTest();
    ~ShellFormsTest() override;

    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("user"));
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, FTemp.filePath("machine"));
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, FTemp.filePath("common"));
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, FTemp.filePath("local"));
        SetProtectKeyFolder(FTemp.filePath("key"));
        SetCommandLineArgs({});
        TracingOn = false;
        FOldHandler = SetShowMessageHandler([this](const QString& aText) { FMessages << aText; });
        InstallUi();
    }

    void TearDown() override
    {
        RemoveUi();
        FreeINIFileConfig();
        SetShowMessageHandler(FOldHandler);
        SetCommandLineArgs({});
        SetProtectKeyFolder(QString());
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, QString());
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, QString());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, QString());
    }

    // A file or folder below the temporary folder (made with its parents).
    QString MakeFolder(const QString& aRelative)
    {
        const QString path = FTemp.filePath(aRelative);
        QDir().mkpath(path);
        return path + "/";
    }
    QString MakeFile(const QString& aRelative)
    {
        const QString path = FTemp.filePath(aRelative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

    QTemporaryDir FTemp;
    QStringList FMessages;
    TShowMessageHandler FOldHandler;
    void InstallUi();
    void RemoveUi();
    // The next question is answered Yes or No.
    void AnswerNext(bool aYes);
    // "caption|text" of the error boxes, information boxes and questions.
    QStringList Errors() const;
    QStringList Informations() const;
    QStringList Questions() const;

    std::unique_ptr<TScriptedUi> FUi;
    IUi* FOldUi = nullptr;
};
