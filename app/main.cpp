#include "core/Config.h"
#include "core/ConfigRegistration.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterSettingsClasses();
    FreeConfig();
    return 0;
}
